/*
 * Checks the parser of captured records on its own, then a document's whole start-up from a
 * capture file. The parser test is a table of texts padded to full records and the header, text
 * and key each must give. The start-up tests share a fixture that builds a document, puts
 * recording appliers behind its router and writes the capture into the test's own directory. The
 * last test fills the manual loop's queue beforehand, so the number of messages delivered shows
 * where a pump stopped.
 */
#include "app/document/DebugFileReplay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/document/DocumentRouter.h"
#include "app/document/DocumentSide.h"
#include "app/document/testing/FakeDocumentPorts.h"
#include "app/foundation/ProgramUtil.h"
#include "app/orders/appliers/testing/RecordingAppliers.h"
#include "libdov/text/NewYorkTime.h"
#include "platform/loop/ManualLoop.h"
#include "tests/testkit/TempDir.h"
#include "tests/testkit/document/DocumentFixture.h"

namespace qel {
namespace {

// One 256-byte record: the text, then zero padding.
std::string Record(const std::string &text) {
  // A longer text is cut, so that records written one after another keep their 256-byte
  // boundaries.
  std::string record = text.substr(0, kDebugRecordSize);
  record.resize(kDebugRecordSize, '\0');
  return record;
}

TEST(DebugRecordTest, HeaderWordsTextAndKey) {
  struct Case {
    std::string record;
    std::string queue, sender;
    int32_t number;
    char type;
    int hour, minute, second;
    std::string text, key;
  };
  // The expected time is the sixth word, so the first row gives 9:30:05 and not 9:30:01. The key
  // pads the number to five places: 12 gets three blanks before it, while 123456 is wider and
  // stays whole.
  const Case cases[] = {
      {"ORDERS RTR 12 X 093001 093005\n<DOVFIX 35=\"D\"/>", "ORDERS", "RTR", 12, 'X', 9, 30, 5, "<DOVFIX 35=\"D\"/>",
       "RTR~   12"},
      // No line end: the whole record is the text.
      {"ORDERS RTR 7 J 100000 100001 hello", "ORDERS", "RTR", 7, 'J', 10, 0, 1, "ORDERS RTR 7 J 100000 100001 hello",
       "RTR~    7"},
      // Queue names are cut to 7 characters; the type is the first letter.
      {"ORDERSQUEUE SENDERNAME 123456 Report 235959 235958\r\nbody", "ORDERSQ", "SENDERN", 123456, 'R', 23, 59, 58,
       "body", "SENDERN~123456"},
      // Missing words leave the fields empty.
      {"ORDERS\nbody", "ORDERS", "", 0, 0, 0, 0, 0, "body", "~    0"},
      // Words after the 64th character are not header words.
      {std::string(64, ' ') + "Q S 1 X 010101 010101\nbody", "", "", 0, 0, 0, 0, 0, "body", "~    0"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.record);
    const DebugRecord r = ParseDebugRecord(Record(c.record), 26, 3, 9);
    EXPECT_EQ(r.header.queue_name, c.queue);
    EXPECT_EQ(r.header.sender_name, c.sender);
    EXPECT_EQ(r.header.number, c.number);
    EXPECT_EQ(r.header.type, c.type);
    EXPECT_EQ(r.header.hour * 10000 + r.header.minute * 100 + r.header.second,
              c.hour * 10000 + c.minute * 100 + c.second);
    EXPECT_EQ(r.header.year * 10000 + r.header.month * 100 + r.header.day, 260309);
    EXPECT_EQ(r.text, c.text);
    EXPECT_EQ(r.key, c.key);
  }
}

class InitFromDebugFileTest : public testkit::DocumentFixture {
protected:
  // The appliers are set before any replay, because InitFromDebugFile installs the document's own
  // when none have been chosen.
  InitFromDebugFileTest() {
    MakeDocument();
    m_doc->Side().SetRouterAppliers(&m_appliers);
  }
  // The document goes before the appliers it hands the messages to.
  ~InitFromDebugFileTest() override { m_doc.reset(); }

  // The tail is written without padding, so a short one leaves the file ending in an incomplete
  // record.
  void WriteFile(const std::vector<std::string> &texts, const std::string &tail = {}) {
    std::string bytes;
    for (const std::string &text : texts)
      bytes += Record(text);
    testkit::WriteAll(m_env.File("capture.dbg"), bytes + tail);
  }

  // Members of this class are destroyed before those of the base fixture, which is why the
  // destructor resets m_doc by hand.
  RecordingAppliers m_appliers;
};

TEST_F(InitFromDebugFileTest, ReplaysWholeRecordsAsTodaysRouterMessagesWithoutLoggingOn) {
  // The third record repeats the source and number of the second, so both have the key "RTR~
  // 2". The count of 3 is of records handed to the router, while the appliers see two messages.
  // The 19-byte tail is not counted.
  WriteFile({"ORDERS RTR 1 J 093000 093000\nfirst notice", "ORDERS RTR 2 J 093001 093001\nsecond notice",
             "ORDERS RTR 2 J 093001 093001\nthe same message again"},
            "ORDERS RTR 3 J 0930"); // a cut last record
  long replayed = -1;
  ASSERT_TRUE(m_doc->InitFromDebugFile(m_env.File("capture.dbg"), &replayed));
  EXPECT_EQ(replayed, 3);
  EXPECT_EQ(m_appliers.Keys(), (std::vector<std::string>{"ORDERS-1", "ORDERS-2"}));
  ASSERT_FALSE(m_appliers.calls.empty());
  EXPECT_EQ(m_appliers.calls[0].full, "first notice");
  // The capture has no date; replayed as today's it raises no date question.
  EXPECT_TRUE(m_ports.notifier.boxes.empty());
  EXPECT_EQ(m_ports.frame.CountPosts(kMsgCloseProgram), 0u);
  EXPECT_EQ(m_doc->Router().FromServer(), nullptr);
}

TEST_F(InitFromDebugFileTest, MissingFileSaysSoAndStartsAsUsual) {
  // With no file to read, the result is that of the usual Init, which fails here because its
  // question is cancelled.
  EXPECT_FALSE(m_doc->InitFromDebugFile(m_env.File("none.dbg")));
  ASSERT_FALSE(m_ports.notifier.boxes.empty());
  EXPECT_EQ(m_ports.notifier.boxes[0].text, "Can't find " + m_env.File("none.dbg") + " starting as usual");
  EXPECT_NE(m_ports.notifier.boxes[0].kind & plat::kMbSystemModal, 0u);
  // The usual start asked for what it misses (and the test cancelled).
  EXPECT_FALSE(m_ports.notifier.questions.empty());
}

TEST_F(InitFromDebugFileTest, LoopIsPumpedEveryQuarterThousandRecordsWithinItsBounds) {
  int delivered = 0;
  const plat::WindowId window = m_loop.CreateWindow([&](plat::WindowId, uint32_t, plat::WParam, plat::LParam) {
    ++delivered;
    return plat::LResult{0};
  });
  // More messages than one pump may take: 300 records reach a multiple of 250 once, so 1000 are
  // delivered and 500 stay queued.
  for (int i = 0; i < 1500; ++i)
    m_loop.PostMessage(window, plat::kWmUser, 0, 0);
  std::vector<std::string> texts;
  for (int n = 1; n <= 300; ++n)
    texts.push_back("ORDERS RTR " + std::to_string(n) + " J 093000 093000\nnotice");
  WriteFile(texts);
  ASSERT_TRUE(m_doc->InitFromDebugFile(m_env.File("capture.dbg")));
  EXPECT_EQ(delivered, static_cast<int>(kDebugPumpMaxMessages)); // one pump, at record 250

  // The time bound: each message here takes 20 ms.
  m_loop.RunPending();
  // The 500 left over have just been run, so the count restarts with none of them pending.
  delivered = 0;
  const plat::WindowId slow = m_loop.CreateWindow([&](plat::WindowId, uint32_t, plat::WParam, plat::LParam) {
    ++delivered;
    m_loop.VirtualClock().AdvanceMs(20);
    return plat::LResult{0};
  });
  for (int i = 0; i < 10; ++i)
    m_loop.PostMessage(slow, plat::kWmUser, 0, 0);
  // The clock stands at 20, 40 and then 60 ms, so the 50 ms bound is passed after the third
  // message.
  EXPECT_EQ(PumpMessages(kDebugPumpMaxMessages, kDebugPumpMaxMs), 3u);
  // Seven messages still wait, but the stop condition holds from the start and none is taken.
  EXPECT_EQ(PumpMessages(2, kDebugPumpMaxMs, [] { return true; }), 0u);
}

} // namespace
} // namespace qel
