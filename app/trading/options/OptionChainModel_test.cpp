// The chain of one underlying built from a feed in memory: rows and their
// quotes, the strike range and its 2 % rule, the selected series, the
// exchange rows in Best and All, the subscribed range and the shared throttle.
#include "app/trading/options/OptionChainModel.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/foundation/OptionUtil.h"
#include "app/trading/options/testing/FakeOptionChainFeed.h"
#include "platform/core/Clock.h"

namespace qel {
namespace {

class OptionChainModelTest : public ::testing::Test {
protected:
  void SetUp() override {
    m_feed.underlyings["IBM"] = {.last = 101, .bid = 100.9, .ask = 101.1};
    for (double strike : {90.0, 95.0, 100.0, 101.0, 105.0, 110.0, 115.0}) {
      const std::string text = FormatChainStrikeText(strike);
      for (bool call : {true, false}) {
        OptionChainQuote &q = m_feed.AddSeries("IBM", "IBM", call, 20, 3, 26, strike, text.c_str());
        q.bid = 1.0;
        q.ask = 1.2;
        q.openInterest = 100;
        q.exchanges = {{.exchange = "CBOE", .bid = 1.0, .bidSize = 5, .ask = 1.2, .askSize = 7},
                       {.exchange = "ISE", .bid = 0.95, .bidSize = 9, .ask = 1.2, .askSize = 4}};
      }
    }
    m_model.SetUnderlying("IBM");
    m_model.Settings().rangeUp = 2;
    m_model.Settings().rangeDown = 2;
  }
  std::vector<std::string> Series() const {
    std::vector<std::string> out;
    for (size_t i = 0; i < m_model.Rows().size(); ++i)
      out.push_back(m_model.Rows().At(static_cast<int64_t>(i))->series);
    return out;
  }

  plat::FakeClock m_clock;
  plat::ScopedClock m_scoped{m_clock};
  ExpiryClassification m_classes;
  FakeOptionChainFeed m_feed;
  OptionChainModel m_model{m_feed, m_classes};
};

TEST_F(OptionChainModelTest, BuildsRowsWithinTheRangeWithBothSides) {
  ASSERT_TRUE(m_model.Rebuild(true));
  EXPECT_EQ(Series(), (std::vector<std::string>{"IBM 20MAR26 95", "IBM 20MAR26 100", "IBM 20MAR26 101",
                                                "IBM 20MAR26 105", "IBM 20MAR26 110"}));
  const OptionChainRow &row = *m_model.Rows().At(1);
  EXPECT_EQ(row.callSymbol, "IBM_CALL_20MAR26_100");
  EXPECT_EQ(row.putSymbol, "IBM_PUT_20MAR26_100");
  EXPECT_EQ(row.longSeries, "IBM MAR 20 2026 100");
  EXPECT_EQ(row.callBidSize, 5); // only the exchange at the best bid counts
  EXPECT_EQ(row.callAskSize, 11);
  EXPECT_EQ(row.putOpenInterest, 100);
  EXPECT_DOUBLE_EQ(row.underlyingBid, 100.9);
  EXPECT_EQ(m_model.FeedSymbolForm(), 2);

  // Sizes are counted again, not added to the last rebuild's.
  ASSERT_TRUE(m_model.Rebuild(false));
  EXPECT_EQ(m_model.Rows().At(1)->callAskSize, 11);
}

TEST_F(OptionChainModelTest, TheStrikesFollowATwoPercentMoveOnly) {
  ASSERT_TRUE(m_model.Rebuild(true));
  m_feed.underlyings["IBM"] = {.last = 102.9, .bid = 102.8, .ask = 103};
  ASSERT_TRUE(m_model.Rebuild(false));
  EXPECT_EQ(m_model.Rows().At(0)->series, "IBM 20MAR26 95"); // 1.9 %: the range stays
  m_feed.underlyings["IBM"] = {.last = 103.1, .bid = 103, .ask = 103.2};
  ASSERT_TRUE(m_model.Rebuild(false));
  EXPECT_EQ(Series(),
            (std::vector<std::string>{"IBM 20MAR26 100", "IBM 20MAR26 101", "IBM 20MAR26 105", "IBM 20MAR26 110"}));

  m_feed.underlyings["IBM"] = {};
  ASSERT_TRUE(m_model.Rebuild(true));
  EXPECT_EQ(m_model.Rows().size(), 7u); // no price: every strike
}

TEST_F(OptionChainModelTest, ASelectedSeriesKeepsItsRowOutsideTheRange) {
  m_model.SelectOption("IBM_CALL_20MAR26_90");
  m_model.KeepSelected("IBM 20MAR26 90");
  ASSERT_TRUE(m_model.Rebuild(true));
  EXPECT_EQ(m_model.Rows().At(0)->series, "IBM 20MAR26 90");
  EXPECT_EQ(m_model.SelectIndex(), 0);
  ASSERT_TRUE(m_model.Rebuild(false));
  EXPECT_EQ(m_model.SelectIndex(), -1); // kept once, then the list's own selection
}

TEST_F(OptionChainModelTest, ExchangeRowsInBestAndAll) {
  m_model.SelectOption("IBM_CALL_20MAR26_100");
  m_model.Settings().bestOnly = true;
  ASSERT_TRUE(m_model.Rebuild(true));
  const auto &best = m_model.ExchangeRows();
  ASSERT_EQ(best.size(), 2u);
  EXPECT_EQ(best.at("ISE").bid, "");
  EXPECT_EQ(best.at("ISE").bidSize, "");
  EXPECT_EQ(best.at("ISE").ask, "1.20");
  EXPECT_EQ(best.at("CBOE").bid, "1.00");

  m_model.Settings().bestOnly = false;
  m_model.Settings().showLast = true;
  ASSERT_TRUE(m_model.Rebuild(false));
  EXPECT_EQ(m_model.ExchangeRows().at("ISE").bid, "0.95");
  EXPECT_EQ(m_model.ExchangeRows().at("ISE").last, "0.00 0   [0] ");
}

TEST_F(OptionChainModelTest, NothingIsBuiltWithoutTheFeedOrTheUnderlyingsRecord) {
  ASSERT_TRUE(m_model.Rebuild(true));
  const size_t rows = m_model.Rows().size();
  m_feed.up = false;
  EXPECT_FALSE(m_model.Rebuild(true));
  EXPECT_EQ(m_model.Rows().size(), rows);
  m_feed.up = true;
  m_model.SetUnderlying("MSFT");
  EXPECT_FALSE(m_model.Rebuild(true));
  EXPECT_EQ(m_model.Rows().size(), 0u);
}

TEST_F(OptionChainModelTest, AFormSwitchKeepsTheFirstForm) {
  OptionChainQuote &q = m_feed.AddSeries("IBM", "IBM", true, 0, 3, 26, 100, "100");
  q.bid = 1;
  // The feed's day-less symbol of the same series lands in the day form's row.
  m_feed.topics["IBM"].options.back() = "IBM_CALL_MAR26_100";
  m_feed.quotes["IBM_CALL_MAR26_100"] = q;
  ASSERT_TRUE(m_model.Rebuild(true));
  EXPECT_EQ(m_model.FeedSymbolForm(), 2);
  EXPECT_NE(m_model.Rows().Find("IBM 00MAR26 100"), nullptr);
}

TEST_F(OptionChainModelTest, ASeriesListedButNotYetQuotedHasARowWithoutValues) {
  m_feed.quotes.erase("IBM_CALL_20MAR26_105");
  m_feed.quotes.erase("IBM_PUT_20MAR26_105");
  ASSERT_TRUE(m_model.Rebuild(true));
  const OptionChainRow *row = m_model.Rows().Find("IBM 20MAR26 105");
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->callSymbol, "IBM_CALL_20MAR26_105");
  const OptionChainDisplay display{};
  EXPECT_EQ(OptionChainCellText(*row, 3, display), " ");
  EXPECT_EQ(OptionChainCellText(*row, 7, display), " ");
  EXPECT_TRUE(m_model.NoteQuote("IBM_CALL_20MAR26_105"));
  // Once quoted, the row shows the quotes.
  OptionChainQuote &q = m_feed.quotes["IBM_CALL_20MAR26_105"];
  q = {.kind = 1, .month = 3, .day = 20, .year = 26, .strike = 105, .bid = 0.5, .ask = 0.6};
  ASSERT_TRUE(m_model.Rebuild(false));
  EXPECT_EQ(OptionChainCellText(*m_model.Rows().Find("IBM 20MAR26 105"), 3, display), "0.50");
}

TEST_F(OptionChainModelTest, NoticesMarkTheChainForItsOwnOptionsOnly) {
  EXPECT_FALSE(m_model.NoteQuote("IBM_CALL_20MAR26_100")); // nothing built yet
  ASSERT_TRUE(m_model.Rebuild(true));
  EXPECT_FALSE(m_model.TakeDirty());
  EXPECT_FALSE(m_model.NoteQuote("MSFT_CALL_20MAR26_100"));
  EXPECT_FALSE(m_model.TakeDirty());
  EXPECT_TRUE(m_model.NoteQuote("IBM_PUT_20MAR26_100"));
  EXPECT_TRUE(m_model.TakeDirty());
  EXPECT_FALSE(m_model.TakeDirty());
  m_model.SetUnderlying("MSFT");
  EXPECT_FALSE(m_model.NoteQuote("IBM_PUT_20MAR26_100"));
}

// Positions only: each build asks the account's position of every row in
// the strikes before it filters, so a row the filter hid comes back the
// build its series is held, and goes the build it is no longer held.
TEST_F(OptionChainModelTest, ThePositionsOnlyFilterReadsThePositionsOfTheBuild) {
  std::map<std::string, OptionChainPosition> held;
  int asked = 0;
  m_model.SetPositionSource([&](const OptionChainRow &row) -> std::optional<OptionChainPosition> {
    ++asked;
    const auto found = held.find(row.series);
    return found == held.end() ? std::nullopt : std::optional(found->second);
  });
  m_model.Settings().filter.positionsOnly = true;
  const struct {
    const char *what;
    std::map<std::string, OptionChainPosition> held;
    bool calls, puts;
    std::vector<std::string> rows;
  } steps[] = {
      {"no positions", {}, true, true, {}},
      {"a call comes in on a hidden row", {{"IBM 20MAR26 100", {5, 0}}}, true, true, {"IBM 20MAR26 100"}},
      {"calls only", {{"IBM 20MAR26 100", {5, 0}}, {"IBM 20MAR26 105", {0, -2}}}, true, false, {"IBM 20MAR26 100"}},
      {"puts only", {{"IBM 20MAR26 100", {5, 0}}, {"IBM 20MAR26 105", {0, -2}}}, false, true, {"IBM 20MAR26 105"}},
      {"both",
       {{"IBM 20MAR26 100", {5, 0}}, {"IBM 20MAR26 105", {0, -2}}},
       true,
       true,
       {"IBM 20MAR26 100", "IBM 20MAR26 105"}},
      {"the call goes to zero",
       {{"IBM 20MAR26 100", {0, 0}}, {"IBM 20MAR26 105", {0, -2}}},
       true,
       true,
       {"IBM 20MAR26 105"}},
      {"only a put elsewhere", {{"IBM 20MAR26 95", {0, 1}}}, true, true, {"IBM 20MAR26 95"}},
      // A series outside the strikes has no row to show.
      {"outside the strikes", {{"IBM 20MAR26 90", {3, 0}}}, true, true, {}},
  };
  for (const auto &step : steps) {
    held = step.held;
    m_model.Settings().filter.calls = step.calls;
    m_model.Settings().filter.puts = step.puts;
    asked = 0;
    ASSERT_TRUE(m_model.Rebuild(false)) << step.what;
    EXPECT_EQ(Series(), step.rows) << step.what;
    EXPECT_EQ(asked, 5) << step.what; // every row of the five strikes, shown or not
  }
  // Without the source the rows carry nothing held.
  held = {{"IBM 20MAR26 100", {5, 0}}};
  m_model.SetPositionSource(nullptr);
  ASSERT_TRUE(m_model.Rebuild(false));
  EXPECT_EQ(Series(), std::vector<std::string>{});
  m_model.Settings().filter.positionsOnly = false;
  ASSERT_TRUE(m_model.Rebuild(false));
  EXPECT_EQ(Series().size(), 5u);
  EXPECT_FALSE(m_model.Rows().At(1)->position.has_value());
}

// A rebuild keeps what it found of each listed option (its form, its row,
// whether its strike is shown) beside the option's symbol: an option list
// that changes under it, a quote whose strike moves and a strike set built
// again are followed all the same.
TEST_F(OptionChainModelTest, WhatARebuildKeepsOfEachOptionFollowsTheListAndTheStrikes) {
  ASSERT_TRUE(m_model.Rebuild(true));
  // The list's first option is another one now.
  OptionChainTopic &topic = m_feed.topics["IBM"];
  const std::string moved = FakeOptionChainFeed::Symbol("IBM", true, 20, 3, 26, "103");
  OptionChainQuote &quote = m_feed.quotes[moved];
  quote = m_feed.quotes[topic.options[0]];
  quote.strike = 103;
  topic.options[0] = moved;
  m_model.BuildStrikeSet(true);
  ASSERT_TRUE(m_model.Rebuild(false));
  EXPECT_EQ(Series(), (std::vector<std::string>{"IBM 20MAR26 95", "IBM 20MAR26 100", "IBM 20MAR26 101",
                                                "IBM 20MAR26 103", "IBM 20MAR26 105"}));
  ASSERT_EQ(m_model.Rows().At(3)->callSymbol, moved);
  EXPECT_EQ(m_model.Rows().At(3)->callBidSize, 5) << "the best bid's exchange alone";
  EXPECT_EQ(m_model.Rows().At(3)->callAskSize, 11) << "both exchanges at the best ask";

  // A strike the set no longer holds drops its row.
  m_model.Settings().rangeUp = 1;
  m_model.BuildStrikeSet(true);
  ASSERT_TRUE(m_model.Rebuild(false));
  const std::vector<std::string> narrower{"IBM 20MAR26 95", "IBM 20MAR26 100", "IBM 20MAR26 101", "IBM 20MAR26 103"};
  EXPECT_EQ(Series(), narrower);
  EXPECT_EQ(m_model.Rows().At(3)->callBidSize, 5);

  // The quote's strike leaves the set, the set unchanged: the option is not
  // merged into its row any more.
  quote.strike = 105;
  ASSERT_TRUE(m_model.Rebuild(false));
  EXPECT_EQ(Series(), narrower);
  EXPECT_EQ(m_model.Rows().At(3)->callBidSize, 0);
  EXPECT_EQ(m_model.Rows().At(3)->callAskSize, 0);
}

// The sizes a row shows of a series' exchange quotes: among several, those
// at the best bid and ask; alone, both whatever its prices; unnamed, none.
TEST(OptionChainModelFigures, SizesAtTheBestOverTheExchangeQuotes) {
  const struct {
    std::vector<OptionChainExchangeQuote> exchanges;
    int32_t bidSize, askSize;
  } cases[] = {
      {{}, 0, 0},
      {{{.exchange = "CBOE", .bid = 0.9, .bidSize = 5, .ask = 1.3, .askSize = 7}}, 5, 7},
      {{{.exchange = "CBOE", .bid = 1.0, .bidSize = 5, .ask = 1.2, .askSize = 7},
        {.exchange = "ISE", .bid = 0.95, .bidSize = 9, .ask = 1.2, .askSize = 4},
        {.exchange = "", .bid = 1.0, .bidSize = 100, .ask = 1.2, .askSize = 100}},
       5,
       11},
      {{{.exchange = "", .bid = 1.0, .bidSize = 3, .ask = 1.2, .askSize = 4}}, 0, 0},
  };
  for (const auto &c : cases) {
    OptionChainQuote quote;
    quote.kind = 2;
    quote.strike = 100;
    quote.bid = 1.0;
    quote.ask = 1.2;
    quote.exchanges = c.exchanges;
    const OptionChainSeriesFigures figures = OptionChainSeriesFigures::Of(quote);
    EXPECT_EQ(figures.bidSize, c.bidSize) << c.exchanges.size();
    EXPECT_EQ(figures.askSize, c.askSize) << c.exchanges.size();
    EXPECT_EQ(figures.kind, 2);
    EXPECT_EQ(figures.strike, 100);
  }
}

TEST(OptionChainModelRange, SubscribedRangeIsThePageAndOneEachSide) {
  const struct {
    int64_t first, perPage, rows, from, to;
  } cases[] = {
      {0, 40, 2000, 0, 79}, {100, 40, 2000, 60, 179}, {1990, 40, 2000, 1950, 1999},
      {0, 40, 10, 0, 9},    {5000, 40, 100, 59, 99},  {0, 0, 5, 0, 1},
  };
  for (const auto &c : cases) {
    const auto range = OptionChainModel::SubscribedRange(c.first, c.perPage, c.rows);
    EXPECT_EQ(range.first, c.from) << c.first;
    EXPECT_EQ(range.second, c.to) << c.first;
  }
  EXPECT_GT(OptionChainModel::SubscribedRange(0, 40, 0).first, OptionChainModel::SubscribedRange(0, 40, 0).second);
}

TEST(OptionChainModelThrottle, OneRebuildPerHalfSecondAcrossWindows) {
  OptionChainThrottle shared;
  EXPECT_TRUE(shared.TakeRebuild(1'000'000'000));
  EXPECT_FALSE(shared.TakeRebuild(1'000'000'000 + 5'000'000)); // exactly half a second: still marked
  EXPECT_TRUE(shared.TakeRebuild(1'000'000'000 + 5'000'001));
  EXPECT_FALSE(shared.TakeRebuild(1'000'000'000 + 6'000'000));
}

} // namespace
} // namespace qel
