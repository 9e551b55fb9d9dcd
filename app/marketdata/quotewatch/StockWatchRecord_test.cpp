#include "app/marketdata/quotewatch/StockWatchRecord.h"

#include <gtest/gtest.h>

#include "libdov/log/testing/ScopedTraceLines.h"
#include "libdov/settings/IniSettings.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

using Rows = std::vector<std::string>;

TEST(StockWatchListTest, ReadingKeepsOnlyWholeShortNewEntries) {
  const struct {
    const char *stored;
    Rows rows;
  } cases[] = {
      {"IBM|ibm|MSFT| |VERYLONGSYMBOL|SPY", {"IBM", "MSFT", " "}},
      {"IBM|MSFT| |SPY|", {"IBM", "MSFT", " ", "SPY"}},
      {"ABCDEFGHIJK|ABCDEFGHIJKL|", {"ABCDEFGHIJK"}}, // 11 kept, 12 skipped
      {" | |A|", {" ", " ", "A"}},                    // separators repeat freely
      {"A||B||", {"A", "", "B"}},                     // an empty entry stands once, as a repeat would
      {"BAD,ONE|OK|", {"OK"}},
      {"", {}},
      {"NOBAR", {}},
  };
  dov::ScopedTraceLines trace;
  for (const auto &c : cases)
    EXPECT_EQ(ParseStockWatchList(c.stored), c.rows) << c.stored;
  EXPECT_TRUE(trace.Has("skipped 'BAD,ONE'"));
}

TEST(StockWatchListTest, WritingRefusesSeparatorsAndKeepsCleanRowsByteForByte) {
  EXPECT_EQ(BuildStockWatchList({"IBM", "MSFT", " ", "SPY"}), "IBM|MSFT| |SPY|");
  EXPECT_EQ(BuildStockWatchList({}), "");
  dov::ScopedTraceLines trace;
  EXPECT_EQ(BuildStockWatchList({"IBM", "A|B"}), std::nullopt);
  EXPECT_EQ(BuildStockWatchList({"A,B"}), std::nullopt);
  EXPECT_TRUE(trace.Has("refused 'A|B'"));
  for (const char *text : {"A,B", "A|B", ",", "|"})
    EXPECT_TRUE(HoldsRecordSeparator(text)) << text;
  EXPECT_FALSE(HoldsRecordSeparator("BRK B"));
}

TEST(StockWatchRecordTest, RecordsRoundTrip) {
  const StockWatchRecord record{.left = -10,
                                .top = 20,
                                .right = 300,
                                .bottom = 400,
                                .name = "Tech",
                                .storedList = "IBM|MSFT| |",
                                .visible = false};
  const std::optional<std::string> text = FormatStockWatchRecord(record);
  ASSERT_TRUE(text);
  EXPECT_EQ(*text, "-10,20,300,400,Tech,IBM|MSFT| |,0,");
  EXPECT_EQ(ParseStockWatchRecord(*text), record);
  EXPECT_EQ(StockWatchKey(14), "Window14");
  EXPECT_EQ(DefaultStockWatchName("Window0"), "QuoteWatch Window0");
}

TEST(StockWatchRecordTest, ReadingRulesOfTheRestore) {
  const StockWatchRecord shown{.left = 1, .top = 2, .right = 3, .bottom = 4, .name = "N", .storedList = "A|"};
  const struct {
    const char *value;
    std::optional<StockWatchRecord> record;
  } cases[] = {
      {"1,2,3,4,N,A|,1,", shown},
      {"1,2,3,4,N,A|", shown}, // visibility absent: shown
      {"1,2,3,4,N,A|,,", shown},
      {"1,2,3,4,N,A|,x,", shown}, // no number: shown, logged
      {"1,2,3,4,,A|,1,", std::nullopt},
      {"1,2,3,4,N,,1,", std::nullopt},
      {"1,2,3,N,A|,1,", std::nullopt},
      {"1,2,3,four,N,A|,1,", std::nullopt},
      {"1,2,3,99999999999,N,A|,1,", std::nullopt}, // past 32 bits: refused, never wrapped
      {"", std::nullopt},
  };
  dov::ScopedTraceLines trace;
  for (const auto &c : cases)
    EXPECT_EQ(ParseStockWatchRecord(c.value), c.record) << c.value;
  EXPECT_TRUE(trace.Has("99999999999"));

  const std::optional<StockWatchRecord> longName = ParseStockWatchRecord("0,0,0,0," + std::string(40, 'n') + ",A|,1,");
  ASSERT_TRUE(longName);
  EXPECT_EQ(longName->name, std::string(31, 'n'));
}

TEST(StockWatchRecordTest, WritersRefuseSeparatorsInTheNameAndList) {
  dov::ScopedTraceLines trace;
  EXPECT_EQ(FormatStockWatchRecord({.name = "a,b", .storedList = "A|"}), std::nullopt);
  EXPECT_EQ(FormatStockWatchRecord({.name = "a|b", .storedList = "A|"}), std::nullopt);
  EXPECT_EQ(FormatStockWatchRecord({.name = "ab", .storedList = "A,B|"}), std::nullopt);
  EXPECT_TRUE(trace.Has("refused the record of 'a,b'"));
}

TEST(StockWatchRecordTest, ALongListIsCutAtTheLimitAndTheLostEntriesLogged) {
  Rows rows;
  for (int i = 0; i < 1500; ++i)
    rows.push_back("S" + std::to_string(i));
  const std::string list = *BuildStockWatchList(rows);
  dov::ScopedTraceLines trace;
  const std::optional<std::string> text =
      FormatStockWatchRecord({.left = 1, .top = 2, .right = 3, .bottom = 4, .name = "Big", .storedList = list});
  ASSERT_TRUE(text);
  EXPECT_EQ(text->size(), 5095u);
  EXPECT_EQ(text->substr(5092), ",1,");

  const std::optional<StockWatchRecord> back = ParseStockWatchRecord(*text);
  ASSERT_TRUE(back);
  const Rows kept = ParseStockWatchList(back->storedList);
  ASSERT_FALSE(kept.empty());
  EXPECT_EQ(kept, Rows(rows.begin(), rows.begin() + static_cast<long>(kept.size()))); // no symbol loses its tail
  EXPECT_TRUE(trace.Has(std::to_string(rows.size() - kept.size()) + " of 1500 entries dropped"));
}

class StockWatchSettingsTest : public ::testing::Test {
protected:
  testkit::StationEnv m_env;
};

TEST_F(StockWatchSettingsTest, ALongRecordComesBackWholeAndABadOneIsKept) {
  Rows rows;
  for (int i = 0; i < 800; ++i) // past the 3071 characters of a plain read
    rows.push_back("T" + std::to_string(i));
  const StockWatchRecord record{
      .left = 5, .top = 6, .right = 7, .bottom = 8, .name = "Long", .storedList = *BuildStockWatchList(rows)};
  ASSERT_TRUE(SaveStockWatchRecord("Window3", record));
  EXPECT_GT(record.storedList.size(), 3071u);
  EXPECT_EQ(RestoreStockWatchRecord("Window3"), record);

  EXPECT_FALSE(SaveStockWatchRecord("Window3", {.name = "x,y", .storedList = "A|"}));
  EXPECT_EQ(RestoreStockWatchRecord("Window3"), record); // the refused save left it alone

  ASSERT_TRUE(dov::WriteIniString("QuoteWatch", "Window4", "a,b,c,d,Name,IBM|,1,"));
  dov::ScopedTraceLines trace;
  EXPECT_EQ(RestoreStockWatchRecord("Window4"), std::nullopt);
  EXPECT_EQ(dov::GetIniString("QuoteWatch", "Window4", ""), "a,b,c,d,Name,IBM|,1,");
  EXPECT_TRUE(trace.Has("Window4"));

  ASSERT_TRUE(dov::WriteIniString("QuoteWatch", "Window5", "1,2,3,4,,,1,"));
  EXPECT_EQ(RestoreStockWatchRecord("Window5"), std::nullopt);
  EXPECT_EQ(dov::GetIniString("QuoteWatch", "Window5", "absent"), ""); // nothing in it to keep
  EXPECT_TRUE(EmptyStockWatchRecord("Window3"));
  EXPECT_EQ(dov::GetIniString("QuoteWatch", "Window3", "absent"), "");
}

TEST_F(StockWatchSettingsTest, AnOnlyWatchStartsFromTheInputLists) {
  EXPECT_EQ(StartingStockWatchList(), "");
  ASSERT_TRUE(dov::WriteIniString("Input", "Stocks", " IBM|T| "));
  EXPECT_EQ(StartingStockWatchList(), "IBM|T|");
  ASSERT_TRUE(dov::WriteIniString("Input", "QuoteWatchList", "SPY|"));
  EXPECT_EQ(StartingStockWatchList(), "SPY|");
}

} // namespace
} // namespace qel
