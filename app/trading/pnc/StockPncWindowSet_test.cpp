// The stock point-and-click window set without windows: the window maximum,
// the free slot keys, the panel mask a window starts with, and the day's
// sweep ids shared with the option windows.
#include "app/trading/pnc/StockPncWindowSet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/orders/DotOrderImpl.h"
#include "app/orders/OrderData.h"
#include "libdov/settings/IniSettings.h"
#include "platform/core/Clock.h"
#include "tests/testkit/TempDir.h"

namespace qel {
namespace {

class StockPncWindowSetTest : public ::testing::Test {
protected:
  static void Store(const std::string &date, const std::string &id) {
    dov::WriteIniString("OptionPointNClick", "GroupIDDate", date);
    dov::WriteIniString("OptionPointNClick", "GroupID", id);
  }
  static std::string Stored(const char *key) { return dov::GetIniString("OptionPointNClick", key, "?"); }

  testkit::TempDir m_dir{true};
  plat::FakeClock m_clock; // local date 01/05/26
  plat::ScopedClock m_scoped{m_clock};
  const std::string m_today = "01/05/26";
};

TEST(StockPncQuoteLineTest, TheChoiceSaysWhichFiguresAndRows) {
  const StockPncQuoteFigures q{.symbol = "IBM",
                               .last = 20.05,
                               .change = -0.15,
                               .bid = 20.0,
                               .ask = 20.1,
                               .high = 20.5,
                               .low = 19.8,
                               .bidSize = 5,
                               .askSize = 1200,
                               .volume = 1234567};
  const struct {
    bool abbreviated;
    int32_t version;
    const char *line;
  } cases[] = {
      {true, 1, "IBM  Last 20.05  Bid 20  Ask 20.10"},
      {true, 2, "IBM  Last 20.05  Bid 20  Ask 20.10"},
      {false, 1, "IBM  Last 20.05  Chg -0.15  Bid 20 x 5  Ask 20.10 x 1,200  Vol 1,234,567  Hi 20.50  Lo 19.80"},
      {false, 0, "IBM  Last 20.05  Chg -0.15  Bid 20 x 5  Ask 20.10 x 1,200  Vol 1,234,567  Hi 20.50  Lo 19.80"},
      {false, 2,
       "IBM  Last 20.05  Chg -0.15  Bid 20  Ask 20.10\nBid Size 5  Ask Size 1,200  Vol 1,234,567  Hi 20.50  Lo 19.80"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(FormatStockPncQuoteLine(q, {.abbreviated = c.abbreviated, .version = c.version}), c.line)
        << c.abbreviated << " " << c.version;
}

TEST_F(StockPncWindowSetTest, ExpireLimitsTheWindowsToFifteen) {
  const struct {
    const char *stored;
    int maximum;
    size_t open;
    bool another;
  } cases[] = {
      // Above 15 counts as 15; 0 or below opens none; no number keeps the default.
      {nullptr, 10, 9, true},
      {"15", 15, 14, true},
      {"15", 15, 15, false},
      {"20", 15, 14, true},
      {"20", 15, 15, false},
      {"3", 3, 2, true},
      {"3", 3, 3, false},
      {"0", 0, 0, false},
      {"-4", -4, 0, false},
      {"ten", 10, 9, true},
      {"99999999999", 10, 10, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "(none)");
    if (c.stored)
      dov::WriteIniString("PointNClick", "Expire", c.stored);
    EXPECT_EQ(GetMaxStockPointNClickWindows(), c.maximum);
    EXPECT_EQ(StockPncMayOpenAnother(c.open, c.maximum), c.another);
  }
}

TEST_F(StockPncWindowSetTest, TheFirstFreeSlotKeyIsHandedOut) {
  EXPECT_EQ(StockPncFreeWindowKey({"Window0", "Window2"}, 10), "Window1");
  EXPECT_EQ(StockPncFreeWindowKey({}, 10), "Window0");
  EXPECT_EQ(StockPncFreeWindowKey({"Window0", "Window1", "Window2"}, 3), "");
  EXPECT_EQ(StockPncFreeWindowKey({}, 0), "");
  // A news link id takes no slot.
  EXPECT_EQ(StockPncFreeWindowKey({"LINK77", "Window0"}, 2), "Window1");
  std::vector<std::string> all;
  for (int slot = 0; slot < 15; ++slot)
    all.push_back(StockPncWindowKey(slot));
  EXPECT_EQ(all.back(), "Window14");
  EXPECT_EQ(StockPncFreeWindowKey(all, 99), "");
}

TEST_F(StockPncWindowSetTest, PanelMaskFallsBackToDefaultFormat) {
  // Not set: "1100", written back.
  EXPECT_EQ(StockPncPanelMask("", false), "1100");
  EXPECT_EQ(dov::GetIniString("PointNClick", "DefaultFormat", "?"), "1100");
  const struct {
    const char *mask;
    const char *defaultFormat;
    bool master;
    const char *result;
    const char *stored; // after the call
  } cases[] = {
      {"", "110", false, "1100", "1100"},
      {"", "1010", false, "1010", "1010"},
      {"", "1111", true, "1100", "1111"},
      {"11", "0101", false, "0101", "0101"},
      // A window's own four characters: the setting is not read.
      {"1111", "0000", false, "1111", "0000"},
      {"1111", "0000", true, "1100", "0000"},
      {"0110", "abcde", false, "0110", "abcde"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.mask) + "/" + c.defaultFormat);
    dov::WriteIniString("PointNClick", "DefaultFormat", c.defaultFormat);
    EXPECT_EQ(StockPncPanelMask(c.mask, c.master), c.result);
    EXPECT_EQ(dov::GetIniString("PointNClick", "DefaultFormat", "?"), c.stored);
  }
}

TEST_F(StockPncWindowSetTest, SweepIdsRunThroughTheDay) {
  const struct {
    const char *date, *id;
    std::vector<std::string> used;
    const char *result, *next;
  } cases[] = {
      // First of the day, and a stale day.
      {"", "", {}, "DAAA", "DAAB"},
      {"01/04/26", "DAQQ", {}, "DAAA", "DAAB"},
      {"01/05/26", "DAAB", {}, "DAAB", "DAAC"},
      // Carries.
      {"01/05/26", "DAAZ", {}, "DAAZ", "DABA"},
      {"01/05/26", "DAZZ", {}, "DAZZ", "DBAA"},
      // Replayed orders of this station are passed over.
      {"01/05/26", "DAAC", {"DAAC", "DAAD"}, "DAAE", "DAAF"},
      // Used up for the day, not for the next.
      {"01/05/26", "DZZZ", {}, "", "DZZZ"},
      {"01/04/26", "DZZZ", {}, "DAAA", "DAAB"},
      // A malformed stored id starts over.
      {"01/05/26", "DAB", {}, "DAAA", "DAAB"},
      // The search ends at the last id rather than going round.
      {"01/05/26", "DZZX", {"DZZX", "DZZY"}, "", "DZZX"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.date) + " " + c.id);
    Store(c.date, c.id);
    StockPncHitBidIds ids([] { return std::string("S1"); });
    for (const std::string &id : c.used)
      ids.Record(id);
    const std::string id = ids.MakeHitBidTakeOfferID();
    EXPECT_EQ(id, c.result);
    EXPECT_EQ(Stored("GroupID"), c.next);
    if (!id.empty()) {
      EXPECT_EQ(Stored("GroupIDDate"), m_today);
      EXPECT_TRUE(ids.IsUsed(id));
    }
  }
}

TEST_F(StockPncWindowSetTest, OnlyThisStationsSweepOrdersAreRecorded) {
  const struct {
    const char *station, *group;
    bool recorded;
  } cases[] = {
      {"S1", "DAAC", true}, {"S2", "DAAD", false}, {"S1", "BAAC", false}, {"S1", "DAA", false}, {"S1", "", false},
  };
  StockPncHitBidIds ids([] { return std::string("S1"); });
  for (const auto &c : cases) {
    OrderData record;
    record.itemS = c.station;
    record.itemG = c.group;
    DotOrderImpl order(&record);
    ids.RecordOrder(order);
    if (*c.group)
      EXPECT_EQ(ids.IsUsed(c.group), c.recorded) << c.station << " " << c.group;
  }
  // The option windows share the series: an id the stock side recorded is
  // never handed out again.
  Store(m_today, "DAAC");
  EXPECT_EQ(ids.MakeHitBidTakeOfferID(), "DAAD");
}

} // namespace
} // namespace qel
