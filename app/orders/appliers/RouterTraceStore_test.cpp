#include "app/orders/appliers/RouterTraceStore.h"

#include <gtest/gtest.h>

#include "app/foundation/DataFileStore.h"
#include "libdov/log/testing/ScopedBugOut.h"
#include "libdov/session/RouterClient.h"
#include "tests/testkit/TempDir.h"

namespace qel {
namespace {

dov::RouterMessageHeader Header() {
  dov::RouterMessageHeader h;
  h.queue_name = "QUE1";
  h.number = 42;
  h.hour = 9;
  h.minute = 5;
  h.second = 7;
  h.millisecond = 12;
  return h;
}

TEST(RouterTraceStoreTest, OrderKindsAndOrderElementsKeepTheRouterHeaderLine) {
  const std::string line = "RTR HDR:  QUE1-42,  9:05:07.012\r\n";
  struct Case {
    const char *text;
    char kind;
    bool withHeader;
  } cases[] = {
      {"ORDER x", 'O', true},        {"ACK", 'K', true},
      {"REPORT", 'R', true},         {"ADMIN", 'A', true},
      {"REJ", 'E', false},           {"<cross a=1/>", 'X', true},
      {"<DOVFIX 35=8/>", 'X', true}, {"<BASKET Id=1/>", 'X', false},
      {"<Allocation/>", 'X', false}, {"<Allocation a/>", 'X', true},
  };
  for (const Case &c : cases) {
    const std::string stored = RouterTraceStore::StoredText(c.text, c.kind, Header());
    EXPECT_EQ(stored, c.withHeader ? line + c.text : std::string(c.text)) << c.text;
  }
}

// Each element tag that keeps the header line, in any case, and texts that
// only begin like one, are shorter than one or are no element.
TEST(RouterTraceStoreTest, EachElementTagKeepsTheHeaderLineInAnyCase) {
  const std::string line = "RTR HDR:  QUE1-42,  9:05:07.012\r\n";
  const struct {
    const char *text;
    bool withHeader;
  } cases[] = {
      {"<QelNotice a/>", true},
      {"<qelnotice", true},
      {"<QELNOTICE", true},
      {"<QelNotic", false},
      {"<DovFix 35=8/>", true},
      {"<dovfix ", true},
      {"<DovFix", false},
      {"<DovFix/>", false},
      {"<DOVFIXX 35=8/>", false},
      {"<ALLOCATION a", true},
      {"<Allocation", false},
      {"<CUSTCHG a/>", true},
      {"<custchg", true},
      {"<CUSTCH", false},
      {"<Spread a/>", true},
      {"<SPREADSHEET/>", true},
      {"<Sprea", false},
      {"<Cross a/>", true},
      {"<CROSS", true},
      {"<Cros", false},
      {"<Custom a/>", false},
      {"<", false},
      {"", false},
      {"QelNotice", false},
      {" <Cross a/>", false},
      {"<<Cross", false},
      {"<Basket a/>", false},
      {"<Quote a/>", false},
  };
  for (const auto &c : cases) {
    const std::string stored = RouterTraceStore::StoredText(c.text, 'X', Header());
    EXPECT_EQ(stored, c.withHeader ? line + c.text : std::string(c.text)) << c.text;
  }
}

TEST(RouterTraceStoreTest, HeaderLinePadsAndCutsItsFields) {
  struct Case {
    std::string queue;
    int32_t number, hour, minute, second, millisecond;
    std::string line;
  } cases[] = {
      {"QUE1", 0, 0, 0, 0, 0, "RTR HDR:  QUE1-0,  0:00:00.000\r\n"},
      {"Q", -7, 23, 59, 59, 999, "RTR HDR:  Q--7, 23:59:59.999\r\n"},
      {"SIXTEEN_CHARS_Q1", 2147483647, 99, 9, 10, 100, "RTR HDR:  SIXTEEN_CHARS_Q-2147483647, 99:09:10.100\r\n"},
      {std::string("AB\0CD", 5), 1, 1, 2, 3, 4, "RTR HDR:  AB-1,  1:02:03.004\r\n"},
      // Out of their columns: as wide as they need, signs kept.
      {"QUE1", 1, 100, -1, 7, 1000, "RTR HDR:  QUE1-1, 100:-1:07.1000\r\n"},
      {"QUE1", 1, -3, 0, -12, -5, "RTR HDR:  QUE1-1, -3:00:-12.-05\r\n"},
  };
  for (const Case &c : cases) {
    dov::RouterMessageHeader h;
    h.queue_name = c.queue;
    h.number = c.number;
    h.hour = c.hour;
    h.minute = c.minute;
    h.second = c.second;
    h.millisecond = c.millisecond;
    EXPECT_EQ(RouterTraceStore::StoredText("ACK", 'K', h), c.line + "ACK") << c.line;
  }
}

TEST(RouterTraceStoreTest, GoodTillCancelledNeedsABlankOrLineEndAfterIt) {
  struct Case {
    const char *text;
    bool gtc;
  } cases[] = {{"BUY 100 GTC LMT", true}, {"GTC\r\n", true}, {"GTC\n", true},        {"GTCX GTC", false},
               {"ends GTC", false},       {"GTCGTC ", true}, {"no such word", false}};
  for (const Case &c : cases)
    EXPECT_EQ(RouterTraceStore::MentionsGoodTillCancelled(c.text), c.gtc) << c.text;
}

TEST(RouterTraceStoreTest, RecordsAreNumberedAndReadBack) {
  dov::ScopedBugOut bugOut;
  testkit::TempDir dir(true);
  CDataFileStore files;
  ASSERT_TRUE(files.IsOpen() || files.Open());
  RouterTraceStore store(&files);
  const dov::RouterMessageHeader header = Header();
  EXPECT_EQ(store.TraceRouterMessage("ACK", 'K', &header), nullptr); // storing is off
  store.SetEnabled(true);
  EXPECT_EQ(store.TraceRouterMessage("ACK", 'K', nullptr), nullptr);
  const auto first = store.TraceRouterMessage("BUY 1 GTC\n", 'O', &header);
  const auto second = store.TraceRouterMessage("<Ignores/>", 'X', &header);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(*first, (RouterTraceRecord{0, 'O', true}));
  EXPECT_EQ(*second, (RouterTraceRecord{1, 'X', false}));
  EXPECT_EQ(store.ReadBack(1), "<Ignores/>");
  EXPECT_EQ(store.ReadBack(7), "");

  RouterTraceStore none(nullptr);
  none.SetEnabled(true);
  EXPECT_EQ(none.TraceRouterMessage("ACK", 'K', &header), nullptr);
}

} // namespace
} // namespace qel
