/*
 * Drives the checkpoint readers and writers against a store built over fake securities and a fake
 * host, and checks both the store's contents and the exact text written. Most reader tests hand a
 * text to a store and look at the curve, dividend slots or rows it leaves. The round-trip tests
 * write a store out, read the text into a second store and write that out again, so a change to
 * one side of a format shows up as a difference. The last group goes through real files and
 * depends on the order load, change, save, because a store that was not loaded leaves its files
 * alone.
 */
#include "app/positions/options/OptionCheckpoints.h"

#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

#include "app/marketdata/securities/testing/FakeSecurities.h"
#include "app/positions/options/OptionPositions.h"
#include "app/positions/options/testing/FakeOptionAnalyticsHost.h"
#include "libdov/log/testing/ScopedTraceLines.h"
#include "libdov/text/OleDate.h"
#include "platform/core/Clock.h"
#include "tests/testkit/TempDir.h"

namespace qel {
namespace {

// EXPECT_TRUE records a refused date and carries on, so a mistyped date marks the calling test as
// failed without stopping it.
double CheckpointOle(int year, int month, int day) {
  double date = 0;
  EXPECT_TRUE(dov::OleDateFromCalendar(year, month, day, date));
  return date;
}

// Members are built in the order they are declared: the clock before the scope that installs it,
// the host before the descriptions, and both before the store that keeps references to them.
// Moving the store up would hand it objects that do not exist yet.
class OptionCheckpointsTest : public ::testing::Test {
protected:
  // This body runs after the members are built, so the store is constructed while the host has no
  // securities yet. That works because the store's constructor keeps the host reference without
  // asking it for anything.
  OptionCheckpointsTest() {
    securities.stocks = true;
    host.securities = &securities;
  }

  // Goes down through the find calls, which create nothing, so a null answer proves that the
  // reader made no such row. The creating calls would add the row that a test wants to see
  // missing.
  CPositionEntry *Row(COptionPositions &in, const std::string &key, const std::string &underlying,
                      const std::string &rowKey) {
    CCustOptionPositions *customer = in.FindCustOptionPositions(key);
    COptionPositionEntries *entries = customer ? customer->FindOptionPositionEntries(underlying) : nullptr;
    if (!entries)
      return nullptr;
    auto found = entries->m_rowsByKey.find(rowKey);
    return found == entries->m_rowsByKey.end() ? nullptr : found->second;
  }

  plat::FakeClock clock; // 2026-01-05 14:30 UTC: 9:30 in New York
  plat::ScopedClock scopedClock{clock};
  FakeSecurities securities;
  FakeOptionAnalyticsHost host;
  OptionSymbolDescriptions descriptions{host};
  COptionPositions store{host, descriptions, "", 1000};
  // Midnight of the fake clock's New York day, the cutoff the dividend reader gets.
  const double today = CheckpointOle(2026, 1, 5);
};

// --- interest rates and dividends

TEST_F(OptionCheckpointsTest, RatesLineSetsPointsAndTheDefaultRatesFlagLeftToRight) {
  // The number of points is the number of different days in the curve; the flag is the state after
  // the whole line was read.
  struct Case {
    const char *line;
    size_t points;
    bool useDefaults;
  };
  // The last accepted item decides the flag: a point turns the defaults off and the keyword turns
  // them on, so the same two items give true or false by their order. In the fourth line the days
  // 30, 60 and 90 make the three points, while a leading blank or a missing rate spoils an item.
  // The last line has no usable item, so the flag keeps its starting value of true.
  const Case cases[] = {
      {"30 5.250000|90 5.500000|USE_DEFAULT_INTEREST_RATES", 2, true},
      {"USE_DEFAULT_INTEREST_RATES|30 5.250000", 1, false},
      {"|USE_DEFAULT_INTEREST_RATES", 0, true},
      // No days is no point; a rate at or below zero is one.
      {"30 5.25|0 4|60 -1|90 0|OTHER| 7 1|8 ", 3, false},
      {"30 x|45 2.5.0|-3 1", 0, true}, // no number: skipped
  };
  for (const Case &c : cases) {
    // Points pile up in a store and the flag outlives a read, so each case needs a store of its
    // own.
    COptionPositions fresh{host, descriptions, "", 1000};
    ReadRatesAndDividendsText(fresh, c.line, today);
    EXPECT_EQ(fresh.InterestRateCurve().size(), c.points) << c.line;
    EXPECT_EQ(fresh.UsesDefaultInterestRates(), c.useDefaults) << c.line;
  }
  ReadRatesAndDividendsText(store, "30 5.250000|90 5.500000", today);
  EXPECT_DOUBLE_EQ(store.InterestRateCurve().at(90), 5.5);
}

TEST_F(OptionCheckpointsTest, DividendLinesKeepTodayAndLaterInOrderOfAcceptance) {
  dov::ScopedTraceLines trace;
  // The first line of the file belongs to the rates, so the text opens with an empty one to put
  // IBM on a dividend line.
  ReadRatesAndDividendsText(store,
                            "\n"
                            "IBM|12/1/2025 0.400000|3/15/2026 0.500000|1/5/2026 0.100000\n"
                            "MSFT|13/1/2026 1|2/30/2026 1|6/1/2026 x|6/1/2026 -1|7/1/2026 0.250000\n"
                            "AAPL\n",
                            today);
  EXPECT_TRUE(store.UsesDefaultInterestRates()) << "an empty first line leaves the flag";
  C_Dividends *ibm = store.FindStockDividends("IBM");
  ASSERT_NE(ibm, nullptr);
  // The December date lies before today and takes no slot, so the March dividend, second in the
  // text, lands in slot 0. Slots follow acceptance and not date: 1/5/2026 comes after it in slot
  // 1.
  EXPECT_DOUBLE_EQ(ibm->m_slots[0].date, CheckpointOle(2026, 3, 15));
  EXPECT_DOUBLE_EQ(ibm->m_slots[0].amount, 0.5);
  EXPECT_DOUBLE_EQ(ibm->m_slots[1].date, today) << "today counts";
  C_Dividends *msft = store.FindStockDividends("MSFT");
  ASSERT_NE(msft, nullptr);
  EXPECT_DOUBLE_EQ(msft->m_slots[0].date, CheckpointOle(2026, 7, 1));
  // Four of the five MSFT items are refused: month 13, 30 February, an amount that is no number
  // and a negative one. Date 0 marks the slot after the single accepted item as empty.
  EXPECT_DOUBLE_EQ(msft->m_slots[1].date, 0);
  // A line with nothing but a symbol still makes a record, which the writer puts out again as a
  // bare line.
  EXPECT_NE(store.FindStockDividends("AAPL"), nullptr);
  EXPECT_TRUE(trace.Has("dividend '6/1/2026 x' skipped"));
}

TEST_F(OptionCheckpointsTest, AThirteenthDividendIsIgnored) {
  std::string line = "IBM";
  // The twelve dates run from 20 January to 20 December 2026, all after today, so they fill every
  // slot before the 2027 item arrives.
  for (int month = 1; month <= 12; ++month)
    line += "|" + std::to_string(month) + "/20/2026 0.1";
  line += "|1/21/2027 0.2";
  ReadRatesAndDividendsText(store, "\n" + line, today);
  C_Dividends *ibm = store.FindStockDividends("IBM");
  ASSERT_NE(ibm, nullptr);
  // The last slot still holds December, so the extra item neither replaced it nor wrote past the
  // array.
  EXPECT_DOUBLE_EQ(ibm->m_slots[11].date, CheckpointOle(2026, 12, 20));
}

TEST_F(OptionCheckpointsTest, LineEndingsReadAlike) {
  for (const char *end : {"\n", "\r\n", "\r\r\n"}) {
    COptionPositions fresh{host, descriptions, "", 1000};
    // The blank after the amount and the doubled ending, which adds an empty line, must not
    // disturb the dividend either.
    const std::string text = std::string("30 5.250000") + end + "IBM|3/15/2026 0.500000 " + end + end;
    ReadRatesAndDividendsText(fresh, text, today);
    EXPECT_EQ(fresh.InterestRateCurve().size(), 1u);
    ASSERT_NE(fresh.FindStockDividends("IBM"), nullptr);
    EXPECT_DOUBLE_EQ(fresh.FindStockDividends("IBM")->m_slots[0].amount, 0.5);
  }
}

TEST_F(OptionCheckpointsTest, RatesAndDividendsWrittenAsTheyAreRead) {
  // Set in falling order on purpose: the expected text has 30 before 90.
  store.SetInterestRatePoint(90, 5.5);
  store.SetInterestRatePoint(30, 5.25);
  C_Dividends *ibm = store.Get_StockDividends("IBM");
  ibm->SetDividend(0, CheckpointOle(2026, 3, 15), 0.5);
  // Slots 1 and 2 stay empty. The writer passes over them, so after reading the text back this
  // dividend sits in slot 1, yet the second text is the same.
  ibm->SetDividend(3, CheckpointOle(2026, 6, 15), 0.5);
  ibm->SetDividend(4, CheckpointOle(2026, 7, 15), 0); // no amount: left out
  ibm->m_defaultVolatility = 30;                      // not saved
  store.Get_StockDividends("AAPL");
  store.Get_StockDividends("FEED")->SetDividend(0, CheckpointOle(2026, 3, 1), 1);
  // Dividends marked as coming from the feed are left out of the file; the store takes them from
  // the security's own text.
  store.MarkFeedDividends("FEED");
  const std::string text = FormatRatesAndDividendsText(store);
  EXPECT_EQ(text, "30 5.250000|90 5.500000|USE_DEFAULT_INTEREST_RATES\r\n"
                  "AAPL\r\n"
                  "IBM|3/15/2026 0.500000|6/15/2026 0.500000\r\n");

  COptionPositions again{host, descriptions, "", 1000};
  // Starting with the flag off shows that the keyword in the text turned it on.
  again.SetUseDefaultInterestRates(false);
  ReadRatesAndDividendsText(again, text, today);
  EXPECT_EQ(FormatRatesAndDividendsText(again), text);

  COptionPositions empty{host, descriptions, "", 1000};
  // With no points the keyword still follows a bar, and with the flag off the line is empty but
  // written, so the dividends keep starting on the second line.
  EXPECT_EQ(FormatRatesAndDividendsText(empty), "|USE_DEFAULT_INTEREST_RATES\r\n");
  empty.SetUseDefaultInterestRates(false);
  EXPECT_EQ(FormatRatesAndDividendsText(empty), "\r\n");
}

// --- row volatilities

TEST_F(OptionCheckpointsTest, VolatilityGroupsGoTwentyRowsALineAfterNineteen) {
  COptionPositionEntries *entries = store.CustOptionPositions("A1")->OptionPositionEntries("XYZ");
  // Strikes 100 to 144 are 45 rows with a volatility of their own, which split into lines of 19,
  // 20 and 6.
  for (int strike = 100; strike < 145; ++strike)
    entries->PositionEntry("XYZ_JAN30_" + std::to_string(strike))->SetOwnVolatility(20);
  entries->PositionEntry("XYZ_JAN30_99"); // the stock's volatility: not written
  // This customer has just a row that follows the stock's volatility, so it gets no line at all.
  store.CustOptionPositions("B1")->OptionPositionEntries("ABC")->PositionEntry("ABC_FEB30_5");
  const std::string text = FormatVolatilityText(store);
  std::vector<std::string> lines;
  for (size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  ASSERT_EQ(lines.size(), 3u) << text;
  // A line is account, underlying and rows joined by bars, so it has one bar more than it has
  // rows: 20 bars mean 19 rows.
  auto rows = [](const std::string &line) { return std::count(line.begin(), line.end(), '|') - 1; };
  EXPECT_EQ(rows(lines[0]), 19);
  EXPECT_EQ(rows(lines[1]), 20);
  EXPECT_EQ(rows(lines[2]), 6);
  EXPECT_EQ(lines[0].substr(0, 35), "A1|XYZ|XYZ_JAN30_100 20.000000|XYZ_");

  CheckpointDay day;
  ASSERT_TRUE(MakeCheckpointDay(2026, 1, 5, day));
  COptionPositions again{host, descriptions, "", 1000};
  ReadVolatilityText(again, text, day);
  // Equal texts show that continuation lines are read into the same group as the first line.
  EXPECT_EQ(FormatVolatilityText(again), text);
  CPositionEntry *row = Row(again, "A1", "XYZ", "XYZ_JAN30_144");
  ASSERT_NE(row, nullptr);
  EXPECT_DOUBLE_EQ(row->m_volatility, 20);
  EXPECT_FALSE(row->m_defaultVolatility);
  EXPECT_EQ(Row(again, "A1", "XYZ", "XYZ_JAN30_99"), nullptr);
}

TEST_F(OptionCheckpointsTest, ThirdFridayOfTheMonth) {
  // March 2024: the third Friday is the 15th.
  EXPECT_FALSE(IsPastThirdFriday(2024, 3, 1));
  // The third Friday itself still counts as not past; the change comes with Saturday the 16th.
  EXPECT_FALSE(IsPastThirdFriday(2024, 3, 15));
  EXPECT_TRUE(IsPastThirdFriday(2024, 3, 16));
  EXPECT_TRUE(IsPastThirdFriday(2024, 3, 31));
  // November 2024 starts on a Friday: the third is the 15th as well.
  EXPECT_FALSE(IsPastThirdFriday(2024, 11, 15));
  EXPECT_TRUE(IsPastThirdFriday(2024, 11, 16));
  CheckpointDay day;
  ASSERT_TRUE(MakeCheckpointDay(2024, 3, 18, day));
  EXPECT_EQ(day.monthPrefix, "MAR24_");
  EXPECT_FALSE(MakeCheckpointDay(2024, 2, 30, day));
}

TEST_F(OptionCheckpointsTest, ExpiredSeriesAreDroppedAsTheVolatilitiesAreRead) {
  // Expiry dates the fake quotes report, as year, month and day run together.
  host.expirations["XYZ_MAR24_150"] = 20240315;
  host.expirations["XYZ_MAR24_160"] = 20240322;
  const std::string text = "A1|XYZ|XYZ_MAR24_150 20|XYZ_MAR24_160 21|XYZ_FEB24_150 22|XYZ_JAN25_150 23|"
                           "XYZ_FEB23_150 24|XYZ_ABC24_150 25|XYZ_01FEB24_150 26|XYZ_MAR24_170 27\n";
  CheckpointDay before;
  // On the 14th the March series are all kept and the February ones dropped by their month alone.
  // An unknown month name and a seven-character date such as 01FEB24 are not judged and stay.
  ASSERT_TRUE(MakeCheckpointDay(2024, 3, 14, before));
  ReadVolatilityText(store, text, before);
  for (const char *kept :
       {"XYZ_MAR24_150", "XYZ_MAR24_160", "XYZ_JAN25_150", "XYZ_ABC24_150", "XYZ_01FEB24_150", "XYZ_MAR24_170"})
    EXPECT_NE(Row(store, "A1", "XYZ", kept), nullptr) << kept;
  for (const char *dropped : {"XYZ_FEB24_150", "XYZ_FEB23_150"})
    EXPECT_EQ(Row(store, "A1", "XYZ", dropped), nullptr) << dropped;

  COptionPositions after{host, descriptions, "", 1000};
  CheckpointDay past;
  // On the 18th the third Friday is past, so the quotes decide about the March series: 150 expired
  // on the 15th and goes, 160 runs to the 22nd and stays.
  ASSERT_TRUE(MakeCheckpointDay(2024, 3, 18, past));
  ReadVolatilityText(after, text, past);
  EXPECT_EQ(Row(after, "A1", "XYZ", "XYZ_MAR24_150"), nullptr) << "its quote shows the 15th";
  EXPECT_NE(Row(after, "A1", "XYZ", "XYZ_MAR24_160"), nullptr) << "its quote shows the 22nd";
  EXPECT_NE(Row(after, "A1", "XYZ", "XYZ_MAR24_170"), nullptr) << "no quote record";
  // Without option quotes nothing shows that a March series has expired, so it is kept.
  host.optionQuotes = false;
  COptionPositions noQuotes{host, descriptions, "", 1000};
  ReadVolatilityText(noQuotes, text, past);
  EXPECT_NE(Row(noQuotes, "A1", "XYZ", "XYZ_MAR24_150"), nullptr);
}

TEST_F(OptionCheckpointsTest, BadVolatilityLinesAndItemsAreSkipped) {
  dov::ScopedTraceLines trace;
  CheckpointDay day;
  ASSERT_TRUE(MakeCheckpointDay(2026, 1, 5, day));
  // The first three lines lack an account, an underlying and any row. In the fourth, no number,
  // zero, a missing value and nan are each refused, which leaves the one row with 31.5.
  ReadVolatilityText(store,
                     "|XYZ|XYZ_JAN30_1 20\n"
                     "A1||XYZ_JAN30_2 20\n"
                     "A1|XYZ\n"
                     "A1|XYZ|XYZ_JAN30_3 x|XYZ_JAN30_4 0|XYZ_JAN30_5|XYZ_JAN30_6 nan|XYZ_JAN30_7 31.5\n" +
                         std::string(5000, 'A') + "|XYZ|XYZ_JAN30_8 20\n",
                     day);
  COptionPositionEntries *entries = store.FindCustOptionPositions("A1")->FindOptionPositionEntries("XYZ");
  ASSERT_NE(entries, nullptr);
  ASSERT_EQ(entries->m_rows.size(), 1u);
  EXPECT_EQ(entries->m_rows[0]->m_key, "XYZ_JAN30_7");
  // The refused lines made no customer either, not even the one with the overlong account.
  EXPECT_EQ(store.Customers().size(), 1u);
  EXPECT_TRUE(trace.Has("volatility line '|XYZ|XYZ_JAN30_1 20' skipped"));
  EXPECT_TRUE(trace.Has("a line of 5019 characters skipped"));
}

// --- the two files that are only read

TEST_F(OptionCheckpointsTest, BidAskValuesSizesAndSettings) {
  // An item holds four volatilities, where D means the default, then four sizes and two settings,
  // and it may stop early. In the third item x uses up the fourth volatility's place, so 5 is the
  // first size.
  ReadBidAskSizeText(store, "A1|XYZ|XYZ_JAN30_1 10.5 D 11 D 1 2 3 4 7 8|XYZ_JAN30_2 9 D|XYZ_JAN30_3 1 2 3 x 5\n");
  CPositionEntry *full = Row(store, "A1", "XYZ", "XYZ_JAN30_1");
  ASSERT_NE(full, nullptr);
  EXPECT_DOUBLE_EQ(full->m_bidAskVolatility[0], 10.5);
  EXPECT_FALSE(full->m_bidAskDefault[0]);
  EXPECT_TRUE(full->m_bidAskDefault[1]);
  EXPECT_DOUBLE_EQ(full->m_bidAskVolatility[2], 11);
  EXPECT_EQ(full->m_sizes[3], 4);
  // Each size goes into both arrays.
  EXPECT_EQ(full->m_sizesCopy[0], 1);
  EXPECT_EQ(full->m_settings[0], 7);
  EXPECT_EQ(full->m_settings[1], 8);
  EXPECT_TRUE(full->m_defaultVolatility) << "the row's own volatility is another file's";
  CPositionEntry *shortItem = Row(store, "A1", "XYZ", "XYZ_JAN30_2");
  ASSERT_NE(shortItem, nullptr);
  EXPECT_DOUBLE_EQ(shortItem->m_bidAskVolatility[0], 9);
  EXPECT_TRUE(shortItem->m_bidAskDefault[1]);
  EXPECT_EQ(shortItem->m_settings[0], 1) << "the item ended before it";
  CPositionEntry *bad = Row(store, "A1", "XYZ", "XYZ_JAN30_3");
  ASSERT_NE(bad, nullptr);
  EXPECT_TRUE(bad->m_bidAskDefault[3]) << "a value that is no number is passed over";
  EXPECT_EQ(bad->m_sizes[0], 5);
}

TEST_F(OptionCheckpointsTest, FormulaLinesNeedAGroupASlotUpToThreeAndTheFourthBar) {
  // The first line comes before any group header and is skipped. After the header, slots 2 and 3
  // are taken; the lines between them fail by a slot outside 0 to 3, a missing last bar, an empty
  // formula or a size that is no number.
  ReadQuoteFormulaText(store, "XYZ_JAN30_1|0|BID+1|10|\n"
                              "|A1|XYZ|\n"
                              "XYZ_JAN30_1|2|ASK-0.05|20|\n"
                              "XYZ_JAN30_1|4|X|1|\n"
                              "XYZ_JAN30_1|-1|X|1|\n"
                              "XYZ_JAN30_1|1|X|1\n"
                              "XYZ_JAN30_1|1||1|\n"
                              "XYZ_JAN30_1|1|X|big|\n"
                              "|A1||\n"
                              "XYZ_JAN30_1|3|LAST|30|\n");
  COptionPositionEntries *entries = store.FindCustOptionPositions("A1")->FindOptionPositionEntries("XYZ");
  ASSERT_NE(entries, nullptr);
  ASSERT_EQ(entries->m_rows.size(), 1u);
  const CPositionEntry &row = *entries->m_rows[0];
  // The line before the header was dropped, not held back for the group that followed.
  EXPECT_EQ(row.m_formulas[0], "");
  EXPECT_EQ(row.m_formulas[1], "");
  EXPECT_EQ(row.m_formulas[2], "ASK-0.05");
  EXPECT_EQ(row.m_sizes[2], 20);
  EXPECT_EQ(row.m_sizesCopy[2], 20);
  EXPECT_EQ(row.m_formulas[3], "LAST") << "a header without an underlying keeps the group";
}

// --- load and save of the files

class OptionCheckpointFilesTest : public OptionCheckpointsTest {
protected:
  // gtest builds a new fixture for each test, so no files carry over; the tests open their own
  // stores on this path.
  testkit::TempDir dir;
};

TEST_F(OptionCheckpointFilesTest, SavedFilesAreReadByTheNextRun) {
  {
    COptionPositions first{host, descriptions, dir.path(), 1000};
    // Loading first is what allows the save below to write; here there are no files to read yet.
    first.EnsureLoaded();
    EXPECT_EQ(securities.asked.size(), 9u) << "the rate symbols are subscribed";
    first.SetInterestRatePoint(30, 4.5);
    first.Get_StockDividends("IBM")->SetDividend(0, CheckpointOle(2026, 2, 1), 0.3);
    COptionPositionEntries *entries = first.CustOptionPositions("A1")->OptionPositionEntries("XYZ");
    entries->PositionEntry("XYZ_JAN30_100")->SetOwnVolatility(22.5);
    entries->PositionEntry("XYZ_JAN30_110");
    first.SaveCheckpoints();
    // Saving also empties the store, so the values can be checked from here on just through the
    // files.
    EXPECT_TRUE(first.Dividends().empty());
    EXPECT_TRUE(first.InterestRateCurve().empty());
  }
  // The keyword is still there because setting a point directly leaves the flag alone, unlike
  // reading one from a line.
  EXPECT_EQ(testkit::ReadAll(dir.File(COptionPositions::kRatesFile)),
            "30 4.500000|USE_DEFAULT_INTEREST_RATES\r\nIBM|2/1/2026 0.300000\r\n");
  EXPECT_EQ(testkit::ReadAll(dir.File(COptionPositions::kVolatilityFile)), "A1|XYZ|XYZ_JAN30_100 22.500000\r\n");

  COptionPositions second{host, descriptions, dir.path(), 1000};
  // This call has to come first: asking for the version is what loads the files, and the next line
  // checks that it did. One rate change plus one dividend change make 2.
  EXPECT_EQ(second.GetInputsVersion("IBM"), 2u) << "one rate point and one dividend";
  EXPECT_TRUE(second.IsLoaded());
  EXPECT_DOUBLE_EQ(second.InterestRateCurve().at(30), 4.5);
  CPositionEntry *row = Row(second, "A1", "XYZ", "XYZ_JAN30_100");
  ASSERT_NE(row, nullptr);
  EXPECT_DOUBLE_EQ(row->m_volatility, 22.5);
  EXPECT_EQ(Row(second, "A1", "XYZ", "XYZ_JAN30_110"), nullptr) << "it takes the stock's volatility again";
}

TEST_F(OptionCheckpointFilesTest, ARunThatNeverUsedTheAnalyticsLeavesTheFiles) {
  testkit::WriteAll(dir.File(COptionPositions::kRatesFile), "earlier\r\n");
  testkit::WriteAll(dir.File(COptionPositions::kVolatilityFile), "earlier\r\n");
  COptionPositions unused{host, descriptions, dir.path(), 1000};
  // Setting a rate does not load the store, so the save leaves both files as they were and still
  // clears the curve.
  unused.SetInterestRatePoint(30, 4.5);
  unused.SaveCheckpoints();
  EXPECT_EQ(testkit::ReadAll(dir.File(COptionPositions::kRatesFile)), "earlier\r\n");
  EXPECT_EQ(testkit::ReadAll(dir.File(COptionPositions::kVolatilityFile)), "earlier\r\n");
  EXPECT_TRUE(unused.InterestRateCurve().empty());
}

TEST_F(OptionCheckpointFilesTest, AFailedWriteIsLoggedAndKeepsWhatWasThere) {
  dov::ScopedTraceLines trace;
  // A folder where the file belongs cannot be replaced.
  ASSERT_EQ(::mkdir(dir.File(COptionPositions::kRatesFile).c_str(), 0755), 0);
  // The file inside lets the test see afterwards that the folder was left whole.
  testkit::WriteAll(dir.File(COptionPositions::kRatesFile) + "/inside", "kept");
  COptionPositions run{host, descriptions, dir.path(), 1000};
  run.EnsureLoaded();
  run.CustOptionPositions("A1")->OptionPositionEntries("XYZ")->PositionEntry("XYZ_JAN30_1")->SetOwnVolatility(20);
  run.SaveCheckpoints();
  EXPECT_TRUE(trace.Has("Cannot write"));
  EXPECT_EQ(testkit::ReadAll(dir.File(COptionPositions::kRatesFile) + "/inside"), "kept");
  // The failed rates file does not keep the volatility file from being written.
  EXPECT_EQ(testkit::ReadAll(dir.File(COptionPositions::kVolatilityFile)), "A1|XYZ|XYZ_JAN30_1 20.000000\r\n");
}

} // namespace
} // namespace qel
