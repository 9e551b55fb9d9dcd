// The chain's rows: feed forms and series texts, the strike range and its 2 %
// rule, the two sorts, the filters and colour groups, and the cell texts.
#include "app/trading/options/OptionChainRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/foundation/OptionUtil.h"
#include "libdov/text/OleDate.h"
#include "platform/core/Clock.h"

namespace qel {
namespace {

TEST(OptionChainRowsTest, FeedFormAndSeriesTexts) {
  // The form hangs on the character after the second underscore. In "IBM_CALL_18JAN19_150" it is
  // the digit 1, so the form is 2; in "IBM_CALL_JAN19_150" it is J, so the form is 1. The last
  // four symbols have no such character and fall to form 2.
  const struct {
    const char *symbol;
    int form;
  } forms[] = {
      {"IBM_CALL_18JAN19_150", 2}, {"IBM_CALL_JAN19_150", 1}, {"IBM_CALL", 2}, {"IBM_CALL_", 2}, {"IBM", 2}, {"", 2}};
  for (const auto &c : forms)
    EXPECT_EQ(OptionFeedSymbolForm(c.symbol), c.form) << c.symbol;

  // The arguments run month, day, year, so 1, 8, 19 is 8 January 2019. Form 2 pads the day to two
  // digits, which keeps the keys of one expiry alike.
  EXPECT_EQ(FormatChainSeriesText("IBM", 2, 1, 8, 19, 150), "IBM 08JAN19 150");
  // Form 1 leaves the day out of the key even when one is passed, so two days of the same month
  // share a key in this form.
  EXPECT_EQ(FormatChainSeriesText("IBM", 1, 1, 8, 19, 152.5), "IBM JAN19 152.5");
  // Month 13 has an empty month text, so the year stands alone between root and strike; the call
  // still yields a text rather than an empty one.
  EXPECT_EQ(FormatChainSeriesText("IBM", 1, 13, 8, 19, 1.25), "IBM 19 1.25");
  EXPECT_EQ(FormatChainLongSeriesText("IBM", 3, 15, 19, 12.5), "IBM MAR 15 2019 12.5");
  EXPECT_EQ(FormatChainLongSeriesText("IBM", 3, 0, 19, 12.5), "");
  EXPECT_EQ(FormatChainShortSeriesText("IBM", 3, 15, 100), "IBM MAR 100");
  // The short text never prints the day, yet a day of 0 still makes it empty, as it does for the
  // long one.
  EXPECT_EQ(FormatChainShortSeriesText("IBM", 3, 0, 100), "");
  for (const auto &[strike, text] : std::vector<std::pair<double, std::string>>{
           {150, "150"}, {100, "100"}, {12.5, "12.5"}, {0.0001, "0.0001"}, {7.125, "7.125"}})
    EXPECT_EQ(FormatChainStrikeText(strike), text) << strike;
}

OptionStrikeSet OptionChainRowsStrikes(std::vector<double> strikes) {
  OptionStrikeSet set;
  for (double strike : strikes)
    set.Add(strike);
  return set;
}

TEST(OptionChainRowsTest, StrikeRangeAroundThePrice) {
  // 101 is both a strike and the price in the first cases. With two up and two down the set keeps
  // 105 and 110 above, 95 and 100 below, and 101 itself on top of those, five in all. At 102 no
  // strike equals the price, so one each way leaves two.
  const std::vector<double> all = {90, 95, 100, 101, 105, 110, 115};
  const struct {
    const char *what;
    double price;
    int up, down;
    std::vector<double> kept;
  } cases[] = {
      {"two each side, the price itself not counted", 101, 2, 2, {95, 100, 101, 105, 110}},
      {"all up", 101, -1, 1, {100, 101, 105, 110, 115}},
      {"all down", 101, 1, -1, {90, 95, 100, 101, 105}},
      {"a price between strikes", 102, 1, 1, {101, 105}},
      {"more asked than there are", 101, 20, 20, all},
      {"below every strike", 50, 2, 2, {90, 95}},
  };
  for (const auto &c : cases) {
    OptionStrikeSet set = OptionChainRowsStrikes(all);
    set.KeepRange(c.price, c.up, c.down);
    EXPECT_EQ(set.Values(), c.kept) << c.what;
  }

  // Both later strikes lie 0.00005 from 100, inside the tolerance, so the first one added stands
  // for all three. Contains uses the same tolerance: 100.00009 matches and 100.001 does not.
  OptionStrikeSet set = OptionChainRowsStrikes({100, 100.00005, 99.99995});
  EXPECT_EQ(set.Values().size(), 1u);
  EXPECT_TRUE(set.Contains(100.00009));
  EXPECT_FALSE(set.Contains(100.001));
}

TEST(OptionChainRowsTest, StrikeSetIsRebuiltOnATwoPercentMove) {
  // The move is measured against the price at the build, and exactly 2 % counts. From 100 to 102
  // is 2 / 100, so the set is rebuilt, though it would be under 2 % of the new price; 98.01 is a
  // move of 1.99 % and keeps the set. A price falling to 0 is a full move and also rebuilds.
  const struct {
    bool forced, empty;
    double atBuild, price;
    bool rebuild;
  } cases[] = {
      {false, false, 100, 101.99, false}, {false, false, 100, 102, true}, {false, false, 100, 98, true},
      {false, false, 100, 98.01, false},  {true, false, 100, 100, true},  {false, true, 100, 100, true},
      {false, false, 0, 100, true},       {false, false, 100, 0, true},
  };
  for (const auto &c : cases)
    EXPECT_EQ(StrikeSetNeedsRebuild(c.forced, c.empty, c.atBuild, c.price), c.rebuild)
        << c.forced << c.empty << " " << c.atBuild << " -> " << c.price;
}

class OptionChainRowsBuilt : public ::testing::Test {
protected:
  // Adds a row under its form 2 key and its strike to the set. FindOrAdd is given just the key, so
  // the date and strike that sorting and filtering read must be filled in here. The returned
  // pointer stays good while more rows are added, because the chain holds each row by unique_ptr.
  OptionChainRow *Add(const std::string &root, int year, int month, int day, double strike) {
    auto [row, made] = m_rows.FindOrAdd(FormatChainSeriesText(root, 2, month, day, year, strike));
    // A series added twice would return the existing row, and the lines below would overwrite it.
    EXPECT_TRUE(made);
    row->year = year;
    row->month = month;
    row->day = day;
    row->strike = strike;
    m_strikes.Add(strike);
    return row;
  }
  // Reads through size and At, so it lists the shown rows in display order; hidden rows do not
  // appear.
  std::vector<std::string> Series() const {
    std::vector<std::string> out;
    for (size_t i = 0; i < m_rows.size(); ++i)
      out.push_back(m_rows.At(static_cast<int64_t>(i))->series);
    return out;
  }
  std::vector<int> Colours() const {
    std::vector<int> out;
    for (size_t i = 0; i < m_rows.size(); ++i)
      out.push_back(m_rows.At(static_cast<int64_t>(i))->colourIndex);
    return out;
  }

  // Declaration order matters: m_scoped takes a reference to m_clock, so the clock must be built
  // first and destroyed last, and m_classes is built while both exist.
  plat::FakeClock m_clock; // New York date in January 2026
  plat::ScopedClock m_scoped{m_clock};
  ExpiryClassification m_classes;
  OptionChainRows m_rows;
  OptionStrikeSet m_strikes;
  OptionChainFilter m_filter{.symbol = "IBM"};
};

TEST_F(OptionChainRowsBuilt, SortsAndColoursByMonthAndByStrike) {
  // The strikes go in unsorted and the months alternate, so neither expected order can come from
  // insertion order alone.
  for (double strike : {110.0, 100.0, 105.0}) {
    Add("IBM", 26, 3, 20, strike);
    Add("IBM", 26, 2, 20, strike);
  }
  m_rows.Sort(OptionChainSort::kByMonth);
  m_rows.FilterAndColour(m_strikes, m_filter, m_classes, OptionChainSort::kByMonth);
  EXPECT_EQ(Series(), (std::vector<std::string>{"IBM 20FEB26 100", "IBM 20FEB26 105", "IBM 20FEB26 110",
                                                "IBM 20MAR26 100", "IBM 20MAR26 105", "IBM 20MAR26 110"}));
  // The index is group times two plus shade. February is group 0 and March group 1; within each
  // the shade flips at every new strike, giving 0, 1, 0 and then 2, 3, 2.
  EXPECT_EQ(Colours(), (std::vector<int>{0, 1, 0, 2, 3, 2}));

  m_rows.Sort(OptionChainSort::kByStrike);
  m_rows.FilterAndColour(m_strikes, m_filter, m_classes, OptionChainSort::kByStrike);
  EXPECT_EQ(Series(), (std::vector<std::string>{"IBM 20FEB26 100", "IBM 20MAR26 100", "IBM 20FEB26 105",
                                                "IBM 20MAR26 105", "IBM 20FEB26 110", "IBM 20MAR26 110"}));
  // Here each strike is a group and the two expiries are its shades, so 105 takes 2 for February
  // and 3 for March.
  EXPECT_EQ(Colours(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

// No call to Sort is made here: FilterAndColour puts the rows in the order it is given.
TEST_F(OptionChainRowsBuilt, EachRebuildSortsByTheRowsAsTheyStandNow) {
  // Rebuilds keep the last sort while it holds: the same rows again, a row
  // whose expiry day moved, a row more, and the other order.
  OptionChainRow *march = nullptr;
  for (double strike : {110.0, 100.0, 105.0}) {
    march = Add("IBM", 26, 3, 20, strike);
    Add("IBM", 26, 2, 20, strike);
  }
  const std::vector<std::string> byMonth = {"IBM 20FEB26 100", "IBM 20FEB26 105", "IBM 20FEB26 110",
                                            "IBM 20MAR26 100", "IBM 20MAR26 105", "IBM 20MAR26 110"};
  m_rows.FilterAndColour(m_strikes, m_filter, m_classes, OptionChainSort::kByMonth);
  ASSERT_EQ(Series(), byMonth);
  m_rows.FilterAndColour(m_strikes, m_filter, m_classes, OptionChainSort::kByMonth);
  EXPECT_EQ(Series(), byMonth);

  // The row pointers are the same as at the last sort and just a field differs, so comparing
  // pointers would not notice. The key is left as it was, which is why the row is still found by
  // its March series text.
  march->month = 1; // the March 105 row now expires in January: it leads
  m_rows.FilterAndColour(m_strikes, m_filter, m_classes, OptionChainSort::kByMonth);
  EXPECT_EQ(Series().front(), march->series);
  EXPECT_EQ(Series().size(), 6u);
  march->month = 3;

  Add("IBM", 26, 2, 20, 95);
  m_rows.FilterAndColour(m_strikes, m_filter, m_classes, OptionChainSort::kByMonth);
  EXPECT_EQ(Series().front(), "IBM 20FEB26 95");
  EXPECT_EQ(Series().size(), 7u);

  m_rows.FilterAndColour(m_strikes, m_filter, m_classes, OptionChainSort::kByStrike);
  EXPECT_EQ(Series(),
            (std::vector<std::string>{"IBM 20FEB26 95", "IBM 20FEB26 100", "IBM 20MAR26 100", "IBM 20FEB26 105",
                                      "IBM 20MAR26 105", "IBM 20FEB26 110", "IBM 20MAR26 110"}));
}

TEST_F(OptionChainRowsBuilt, ASeventhGroupStartsAgainWithTheFirstColour) {
  for (int strike = 1; strike <= 7; ++strike)
    Add("IBM", 26, 3, 20, strike);
  m_rows.Sort(OptionChainSort::kByStrike);
  m_rows.FilterAndColour(m_strikes, m_filter, m_classes, OptionChainSort::kByStrike);
  // With one expiry per strike the second shade is never reached, so the indices step by two.
  // Group 5 takes 10, and the seventh strike wraps to 0.
  EXPECT_EQ(Colours(), (std::vector<int>{0, 2, 4, 6, 8, 10, 0}));
}

TEST_F(OptionChainRowsBuilt, FiltersDropRowsAndTheirKeys) {
  // Fills any chain with the same four rows. The strikes go to the fixture's set, where repeated
  // fills and the second 100 add nothing.
  const auto fill = [this](OptionChainRows &rows) {
    const struct {
      const char *root;
      // The IBM and IBM1 rows at 100 have the same date and strike, and no underlying or option
      // symbols are set, so the standard-only case can tell them apart by root through the series
      // text. The -2 puts are a short position, which counts as held just as a positive quantity
      // does.
      double strike;
      std::optional<OptionChainPosition> position;
    } made[] = {{"IBM", 100, OptionChainPosition{.callQuantity = 5, .putQuantity = 0}},
                {"IBM", 105, OptionChainPosition{.callQuantity = 0, .putQuantity = -2}},
                {"IBM", 110, std::nullopt},
                {"IBM1", 100, std::nullopt}};
    for (const auto &m : made) {
      OptionChainRow *row = rows.FindOrAdd(FormatChainSeriesText(m.root, 2, 3, 20, 26, m.strike)).first;
      row->year = 26;
      row->month = 3;
      row->day = 20;
      row->strike = m.strike;
      row->position = m.position;
      m_strikes.Add(m.strike);
    }
  };
  const std::vector<std::string> all = {"IBM 20MAR26 100", "IBM 20MAR26 105", "IBM 20MAR26 110", "IBM1 20MAR26 100"};

  const struct {
    const char *what;
    OptionChainFilter filter;
    std::vector<std::string> kept;
  } cases[] = {
      {"standard delivery only",
       {.standardOnly = true, .symbol = "IBM"},
       {"IBM 20MAR26 100", "IBM 20MAR26 105", "IBM 20MAR26 110"}},
      {"positions, calls only",
       {.positionsOnly = true, .calls = true, .puts = false, .symbol = "IBM"},
       {"IBM 20MAR26 100"}},
      {"positions, puts only",
       {.positionsOnly = true, .calls = false, .puts = true, .symbol = "IBM"},
       {"IBM 20MAR26 105"}},
      {"positions, both", {.positionsOnly = true, .symbol = "IBM"}, {"IBM 20MAR26 100", "IBM 20MAR26 105"}},
      {"no expiry class shown",
       {.leaps = false, .monthly = false, .quarterly = false, .weekly = false, .otherExpiries = false, .symbol = "IBM"},
       {}},
  };
  for (const auto &c : cases) {
    OptionChainRows rows;
    fill(rows);
    rows.FilterAndColour(m_strikes, c.filter, m_classes, OptionChainSort::kByMonth);
    std::vector<std::string> kept;
    for (size_t i = 0; i < rows.size(); ++i)
      kept.push_back(rows.At(static_cast<int64_t>(i))->series);
    EXPECT_EQ(kept, c.kept) << c.what;
    // A filtered row must be gone from lookup as well as from the display, so that Find does not
    // hand out a row the chain is not showing.
    for (const std::string &series : all)
      if (std::find(kept.begin(), kept.end(), series) == kept.end())
        EXPECT_EQ(rows.Find(series), nullptr) << c.what << ": " << series;
  }

  fill(m_rows);
  OptionStrikeSet narrow = OptionChainRowsStrikes({105});
  m_rows.FilterAndColour(narrow, m_filter, m_classes, OptionChainSort::kByMonth);
  EXPECT_EQ(Series(), (std::vector<std::string>{"IBM 20MAR26 105"}));
  // One row is shown, so index 1 is already past the end; negative indices give no row either.
  EXPECT_EQ(m_rows.At(1), nullptr);
  EXPECT_EQ(m_rows.At(-1), nullptr);
  EXPECT_NE(m_rows.Find("IBM 20MAR26 105"), nullptr);
  EXPECT_EQ(m_rows.Find("IBM 20MAR26 100"), nullptr);
  // A row out of the range comes back with its strike, as it was.
  m_rows.FilterAndColour(m_strikes, m_filter, m_classes, OptionChainSort::kByMonth);
  ASSERT_NE(m_rows.Find("IBM 20MAR26 100"), nullptr);
  // The position survives because the row was hidden, not erased and made anew.
  EXPECT_EQ(m_rows.Find("IBM 20MAR26 100")->position->callQuantity, 5);
}

TEST(OptionChainRowsTest, CellTexts) {
  // -1 marks a missing value and 0 is a real one: the put bid prints "0.00" and the put volume
  // "0", while the call ask and call volume print a blank.
  OptionChainRow row;
  row.series = "IBM 20MAR26 100";
  row.longSeries = "IBM MAR 20 2026 100";
  row.strike = 100;
  row.callBid = 2.5;
  row.callAsk = -1;
  row.putBid = 0;
  row.putAsk = 1234.5;
  row.callBidSize = 10;
  row.callAskSize = -1;
  row.putBidSize = 7;
  row.putAskSize = 3;
  row.callOpenInterest = 12345;
  row.callVolume = -1;
  row.putVolume = 0;
  row.underlyingBid = 101;
  row.underlyingAsk = 101.5;
  const OptionChainDisplay shown{.openInterest = true, .volume = true, .conversionPrice = true};
  const OptionChainDisplay hidden{.openInterest = false, .volume = false, .conversionPrice = false};
  const struct {
    int column;
    // A reference, so the display objects must outlive the table; both are declared before it in
    // this test.
    const OptionChainDisplay &display;
    const char *text;
  } cases[] = {
      {3, shown, "2.50"},
      {4, shown, " "},
      {16, shown, "0.00"},
      {17, shown, "1,234.50"},
      {7, shown, "12,345"},
      {8, shown, " "},
      {21, shown, "0"},
      {7, hidden, ""},
      {8, hidden, ""},
      {9, shown, "10x - "},
      {22, shown, "7x3"},
      {2, shown, " - x3"},
      {1, shown, "2.00 / 1,233.50"},
      {1, hidden, ""},
      {13, shown, "IBM 20MAR26 100"},
      {14, shown, "IBM MAR 20 2026 100"},
      {15, shown, "IBM 20MAR26 100"},
      {0, shown, ""},
      {26, shown, ""},
  };
  for (const auto &c : cases)
    EXPECT_EQ(OptionChainCellText(row, c.column, c.display), c.text) << c.column;
}

} // namespace
} // namespace qel

namespace qel {

// The models price to an OLE date: a two-digit year is this century's, and
// a series without its day of the month has none.
TEST(OptionChainRowsTest, ARowsExpiryDate) {
  OptionChainRow row;
  row.month = 3;
  row.day = 20;
  // The two results are kept apart so that 26 and 2026 can be compared with each other before
  // either is checked against the calendar date.
  double twoDigits = 0, fourDigits = 0;
  row.year = 26;
  ASSERT_TRUE(ChainRowExpiryDate(row, twoDigits));
  row.year = 2026;
  ASSERT_TRUE(ChainRowExpiryDate(row, fourDigits));
  EXPECT_DOUBLE_EQ(twoDigits, fourDigits);
  double expected = 0;
  ASSERT_TRUE(dov::OleDateFromCalendar(2026, 3, 20, expected));
  EXPECT_DOUBLE_EQ(fourDigits, expected);
  row.day = 0;
  EXPECT_FALSE(ChainRowExpiryDate(row, twoDigits));
}

} // namespace qel
