#include "app/marketdata/alerts/SecurityStatusRow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/marketdata/alerts/testing/AlertsDay.h"
#include "libdov/log/testing/ScopedTraceLines.h"
#include "libdov/pubsub/common/PackedTimestamp.h"
#include "libdov/pubsub/common/Tarv3Records.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

// A status text of the stock feed: volumes and the UTC time of tag "Xotb".
std::string Status(const char *key, const std::string &buy, const std::string &sell, int hour, int minute, int second) {
  dov::PackedTimestamp at;
  at.year = 2026;
  at.month = 1;
  at.day = 27;
  at.hour = static_cast<uint8_t>(hour);
  at.minute = static_cast<uint8_t>(minute);
  at.second = static_cast<uint8_t>(second);
  return std::string(key) + "={Xbvl=" + buy + "|Xsvl=" + sell + "|Xotb=" + dov::EncodeCompactTimestamp(at) + "|}";
}

class SecurityStatusRowTest : public ::testing::Test {
protected:
  void SetNewYork(int hour, int minute) { SetAlertsDayInNewYork(env.clock, hour, minute); }
  SecurityStatusRow Row(const std::string &symbol, const std::string &remark, int32_t volume, int hour = 0,
                        int minute = 0, int second = 0) {
    SecurityStatusRow row;
    row.symbol = symbol;
    row.remark = remark;
    row.mdx2Volume = volume;
    row.mdx2Time.wHour = static_cast<uint16_t>(hour);
    row.mdx2Time.wMinute = static_cast<uint16_t>(minute);
    row.mdx2Time.wSecond = static_cast<uint16_t>(second);
    return row;
  }
  static std::vector<std::string> Symbols(const SecurityStatusRows &rows) {
    std::vector<std::string> out;
    for (size_t i = 0; i < rows.Size(); ++i)
      out.push_back(rows.Shown(i)->symbol);
    return out;
  }

  testkit::StationEnv env;
  dov::ScopedTraceLines traceLines;
};

TEST_F(SecurityStatusRowTest, FillTakesFreshVolumesInNewYorkTime) {
  struct Case {
    const char *name;
    int nyHour, nyMinute; // now
    std::string mdx2;     // the MDX2 status text, empty for none
    int32_t volume;
    const char *side, *shownVolume, *shownTime;
  };
  const Case cases[] = {
      {"sell replaces buy", 10, 0, Status("MDX2", "1500", "300", 14, 55, 1), -300, "SELL", "300", "09:55:01"},
      {"whole part of a buy", 10, 0, Status("MDX2", "1500.9", "0", 14, 50, 0), 1500, "BUY", "1500", "09:50:00"},
      {"older than 15 minutes", 10, 0, Status("MDX2", "1500", "0", 14, 45, 0), 0, "", "", ""},
      {"any age before the open", 9, 0, Status("MDX2", "700", "0", 3, 0, 0), 700, "BUY", "700", "22:00:00"},
      {"no volume", 10, 0, Status("MDX2", "0", "0", 14, 59, 0), 0, "", "", ""},
      {"past 32 bits", 10, 0, Status("MDX2", "3000000000", "0", 14, 59, 0), 0, "", "", ""},
      {"none at MDX2", 10, 0, "", 0, "", "", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    SetNewYork(c.nyHour, c.nyMinute);
    dov::Tarv3Security record("IBM");
    if (!c.mdx2.empty())
      record.Statuses().FindOrCreate("MDX2")->DecodeText(c.mdx2, 1);
    record.Statuses().FindOrCreate("ARCA")->DecodeText(Status("ARCA", "0", "42", 14, 59, 30), 1);
    record.NasdaqStatus().DecodeText(Status("QSS", "9", "0", 14, 59, 7), 1);
    SecurityStatusRow row;
    row.symbol = "IBM";
    row.Fill(&record);
    EXPECT_EQ(c.volume, row.mdx2Volume);
    EXPECT_EQ(c.side, SecurityStatusCellText(row, 2));
    EXPECT_EQ(c.shownVolume, SecurityStatusCellText(row, 3));
    EXPECT_EQ(c.shownTime, SecurityStatusCellText(row, 4));
    EXPECT_EQ(-42, row.arcaVolume);
    EXPECT_EQ(9, row.ownVolume);
    EXPECT_EQ(9, row.ownTime.wHour) << "New York time";
    EXPECT_EQ(7, row.ownTime.wSecond);
    EXPECT_EQ(2, row.ownTime.wDayOfWeek) << "a Tuesday";
  }
  std::string trace;
  for (const std::string &l : traceLines.Lines())
    trace += l;
  EXPECT_NE(trace.find("SecurityStatusRow::Fill() [IBM] MDX2 status refused"), std::string::npos);
  SecurityStatusRow none;
  none.mdx2Volume = 5;
  none.Fill(nullptr);
  EXPECT_EQ(0, none.mdx2Volume);
}

TEST_F(SecurityStatusRowTest, RowsCompareByTheSortColumnThenBySymbol) {
  const SecurityStatusRow a = Row("AAA", "Halt", -500, 10, 0, 5);
  const SecurityStatusRow b = Row("BBB", "Halt", 500, 10, 0, 5);
  const SecurityStatusRow c = Row("CCC", "Imbalance", 200, 9, 59, 59);
  struct Case {
    int column;
    bool ascending;
    std::vector<std::string> order;
  };
  const Case cases[] = {
      {0, true, {"AAA", "BBB", "CCC"}},  {0, false, {"CCC", "BBB", "AAA"}}, {1, true, {"AAA", "BBB", "CCC"}},
      {1, false, {"CCC", "AAA", "BBB"}}, {2, true, {"AAA", "CCC", "BBB"}},  {2, false, {"BBB", "CCC", "AAA"}},
      {3, true, {"CCC", "AAA", "BBB"}},  {3, false, {"AAA", "BBB", "CCC"}}, {4, false, {"AAA", "BBB", "CCC"}},
      {4, true, {"CCC", "AAA", "BBB"}},  {9, false, {"CCC", "BBB", "AAA"}},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(testing::Message() << "column " << k.column << (k.ascending ? " up" : " down"));
    SecurityStatusRows rows;
    for (const SecurityStatusRow &r : {c, a, b})
      rows.Update(r);
    rows.Sort(k.column, k.ascending);
    EXPECT_EQ(k.order, Symbols(rows));
  }
  // Texts compare byte by byte, the shorter first on a common start.
  EXPECT_TRUE(SecurityStatusRowLess(Row("AB", "", 0), Row("ABC", "", 0), 0, true));
  EXPECT_TRUE(SecurityStatusRowLess(Row("Z", "", 0), Row("\xC3", "", 0), 0, true));
}

TEST_F(SecurityStatusRowTest, ChangesKeepTheListSortedOrAppendInScrollMode) {
  SecurityStatusRows rows;
  rows.Sort(3, false); // "NYSE Vol" descending
  using K = SecurityStatusChange;
  EXPECT_EQ((K{}), rows.Update(Row("IBM", "", 900))) << "not shown before it has a remark";
  EXPECT_EQ((K{K::kInserted, 0, 0}), rows.Update(Row("IBM", "Imbalance", 900, 10, 0, 0)));
  EXPECT_EQ((K{K::kInserted, 1, 1}), rows.Update(Row("GE", "Imbalance", 100, 10, 0, 0)));
  EXPECT_EQ((K{K::kInserted, 1, 1}), rows.Update(Row("AA", "Halt", -100, 10, 0, 0))) << "equal volumes by symbol";
  // Only the milliseconds changed: nothing shown or compared did.
  SecurityStatusRow ms = Row("GE", "Imbalance", 100, 10, 0, 0);
  ms.mdx2Time.wMilliseconds = 500;
  EXPECT_EQ((K{}), rows.Update(ms));
  EXPECT_EQ((K{K::kRepainted, 2, 2}), rows.Update(Row("GE", "Imbalance", 100, 10, 0, 1)));
  EXPECT_EQ((K{K::kMoved, 2, 0}), rows.Update(Row("GE", "Imbalance", -2000, 10, 0, 2)));
  EXPECT_EQ((K{K::kMoved, 0, 2}), rows.Update(Row("GE", "Imbalance", 50, 10, 0, 3)));
  EXPECT_EQ((std::vector<std::string>{"IBM", "AA", "GE"}), Symbols(rows));
  // The remark going away keeps the row, with its remark empty.
  EXPECT_EQ((K{K::kRepainted, 1, 1}), rows.Update(Row("AA", "", -100, 10, 0, 0)));
  EXPECT_EQ(3u, rows.Size());

  // Scroll mode: every change a new row, the newest shown first.
  rows.Reset();
  rows.SetScrollUpdates(true);
  for (int32_t volume : {100, 200, 300})
    EXPECT_EQ(K::kAppended, rows.Update(Row("IBM", "Halt", volume)).kind);
  ASSERT_EQ(3u, rows.Size());
  EXPECT_EQ(300, rows.Shown(0)->mdx2Volume);
  EXPECT_EQ(100, rows.Shown(2)->mdx2Volume);
  EXPECT_EQ(nullptr, rows.Shown(3));
}

} // namespace
} // namespace qel
