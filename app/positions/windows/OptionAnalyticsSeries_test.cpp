// The series an option position analytics window shows: the strikes its
// ranges keep around the price, the 2 % rule of the gathering, the two sort
// orders and their colour groups, and what is subscribed.
#include "app/positions/windows/OptionAnalyticsSeries.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/positions/options/OptionPositions.h"
#include "app/positions/options/testing/FakeOptionAnalyticsHost.h"
#include "platform/core/Clock.h"

namespace qel {
namespace {

// Stands in for the option feed with plain maps: a name missing from a map answers nothing, just
// as a missing chain record would. Subscriptions are logged in call order as "symbol/subscriber",
// so a test can check both which symbols were asked for and how often. The window id is ignored.
class OptionAnalyticsSeriesFakeChain : public OptionAnalyticsChain {
public:
  std::optional<std::vector<std::string>> ChainRoots(const std::string &underlying) override {
    const auto found = roots.find(underlying);
    return found == roots.end() ? std::nullopt : std::optional(found->second);
  }
  std::optional<std::vector<std::string>> ChainOptions(const std::string &root) override {
    const auto found = options.find(root);
    return found == options.end() ? std::nullopt : std::optional(found->second);
  }
  bool SubscribeOption(const std::string &symbol, const std::string &subscriber, plat::WindowId) override {
    subscribed.push_back(symbol + "/" + subscriber);
    return true;
  }
  // Calls and puts of the expiry at each strike.
  void List(const std::string &expiry, const std::vector<int> &strikes) {
    // Appends to what is already listed, so several expiries can be built up under the root XYZ.
    // One strike gives two symbols: JAN27 at 100 adds XYZ_CALL_JAN27_100 and XYZ_PUT_JAN27_100.
    for (int strike : strikes)
      for (const char *side : {"CALL", "PUT"})
        options["XYZ"].push_back("XYZ_" + std::string(side) + "_" + expiry + "_" + std::to_string(strike));
  }

  std::map<std::string, std::vector<std::string>> roots{{"XYZ", {"XYZ"}}};
  std::map<std::string, std::vector<std::string>> options;
  std::vector<std::string> subscribed;
};

class OptionAnalyticsSeriesTest : public ::testing::Test {
protected:
  // Looked up afresh at each call; the tests rely on getting the same entries back, since they set
  // contracts between two builds.
  COptionPositionEntries &Entries() { return *store.CustOptionPositions("ACC1")->OptionPositionEntries("XYZ"); }
  void Build(bool force, double price) {
    // The series outlives each call, so strikes, subscriptions and the last gathering price carry
    // over from one build to the next within a test.
    series.BuildRows(
        force,
        {.feed = &chain, .descriptions = &descriptions, .underlying = "XYZ", .subscriber = "Window0", .window = 7},
        price, Entries(), kColors);
  }
  std::vector<double> Strikes() const { return {series.Strikes().begin(), series.Strikes().end()}; }
  std::vector<std::string> RowKeys() const {
    std::vector<std::string> keys;
    for (const CPositionEntry *row : series.Rows())
      keys.push_back(row->m_key);
    return keys;
  }
  std::vector<uint32_t> RowColors() const {
    std::vector<uint32_t> colors;
    for (const CPositionEntry *row : series.Rows())
      colors.push_back(row->m_color);
    return colors;
  }

  static constexpr OptionAnalyticsRowColors kColors = {0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5};
  plat::FakeClock clock;
  // Members are constructed in the order declared: the fake clock is in place before the host,
  // descriptions and store are made, and is taken away only after they are gone.
  plat::ScopedClock scopedClock{clock};
  FakeOptionAnalyticsHost host;
  OptionSymbolDescriptions descriptions{host};
  COptionPositions store{host, descriptions, "", 1000};
  OptionAnalyticsSeriesFakeChain chain;
  OptionAnalyticsSeries series;
};

TEST_F(OptionAnalyticsSeriesTest, RangesKeepStrikesAroundThePrice) {
  chain.List("JAN27", {90, 95, 100, 102, 105, 110});
  struct Case {
    int16_t up, down;
    double price;
    std::vector<double> strikes;
  };
  // At 101 with one each way, 100 and 102 are the neighbours and the rest go. At 102 that strike
  // stays besides its neighbours 100 and 105. At 200 six strikes lie below, so a down range of 5
  // drops the farthest, 90.
  const Case cases[] = {
      {1, 1, 0, {90, 95, 100, 102, 105, 110}}, // no price: both ranges act as all
      {1, 1, 101, {100, 102}},
      {1, 1, 102, {100, 102, 105}}, // the strike at the price is neither counted nor removed
      {2, -1, 97, {90, 95, 100, 102}},
      {-1, 1, 97, {95, 100, 102, 105, 110}},
      {5, 5, 200, {95, 100, 102, 105, 110}}, // the five nearest below
  };
  for (const Case &c : cases) {
    series.m_upRange = c.up;
    series.m_downRange = c.down;
    // Forced, because 101 to 102 is a move of under 2 % and would otherwise leave the previous
    // case's strikes in place.
    Build(true, c.price);
    EXPECT_EQ(Strikes(), c.strikes) << c.up << " " << c.down << " at " << c.price;
  }
}

TEST_F(OptionAnalyticsSeriesTest, RowsAreTheKeptStrikesAndEveryPositionAndCallAndPutShareARow) {
  chain.List("JAN27", {90, 100, 105, 110});
  series.m_upRange = 1;
  series.m_downRange = 1;
  Build(true, 101);
  // One strike each way around 101 keeps only 100 and 105, so the row at 90 can come only from
  // this short put position.
  Entries().PositionEntry("XYZ_JAN27_90")->m_putContracts = -3;
  Build(true, 101);
  EXPECT_EQ(RowKeys(), (std::vector<std::string>{"XYZ_JAN27_90", "XYZ_JAN27_100", "XYZ_JAN27_105"}));
  // The series at 110 has its entry although it has no row: eight listed symbols make four
  // entries, of which three are shown.
  EXPECT_EQ(Entries().m_rows.size(), 4u);
}

TEST_F(OptionAnalyticsSeriesTest, AMoveBelowTwoPerCentKeepsTheStrikesAndTwoPerCentGathersAgain) {
  chain.List("JAN27", {90, 95, 100, 105, 110});
  series.m_upRange = 1;
  series.m_downRange = 1;
  Build(false, 100);
  EXPECT_EQ(Strikes(), (std::vector<double>{95, 100, 105}));
  // A gathering at 101.9 would have dropped 95, because 100 would then be the nearest strike
  // below. Seeing 95 still there proves that none took place.
  Build(false, 101.9);
  EXPECT_EQ(Strikes(), (std::vector<double>{95, 100, 105}));
  EXPECT_EQ(series.LastGatherPrice(), 100);
  // Exactly 2 % from 100 already gathers. The move is measured from the last gathering price, not
  // from the 101.9 of the build in between.
  Build(false, 102);
  EXPECT_EQ(Strikes(), (std::vector<double>{100, 105}));
  EXPECT_EQ(series.LastGatherPrice(), 102);
  // Forced, the smallest move gathers again.
  Build(true, 102.1);
  EXPECT_EQ(series.LastGatherPrice(), 102.1);
}

TEST_F(OptionAnalyticsSeriesTest, SortByMonthGroupsExpiriesAndTheMonthAloneDecidesTheColour) {
  // Months and strikes are listed out of order on purpose, so the expected rows can come only from
  // sorting.
  chain.List("FEB27", {105, 100});
  chain.List("JAN27", {110, 100});
  chain.List("JAN28", {100});
  series.m_upRange = OptionAnalyticsSeries::kAllStrikes;
  series.m_downRange = OptionAnalyticsSeries::kAllStrikes;
  Build(true, 100);
  EXPECT_EQ(RowKeys(), (std::vector<std::string>{"XYZ_JAN27_100", "XYZ_JAN27_110", "XYZ_FEB27_100", "XYZ_FEB27_105",
                                                 "XYZ_JAN28_100"}));
  // January of the next year follows February: a new month, a new colour.
  EXPECT_EQ(RowColors(), (std::vector<uint32_t>{0xA0, 0xA0, 0xA1, 0xA1, 0xA2}));
}

TEST_F(OptionAnalyticsSeriesTest, TwoExpiriesOfOneMonthInTwoYearsShareAColourGroup) {
  chain.List("JAN27", {100});
  chain.List("JAN28", {100});
  series.m_upRange = OptionAnalyticsSeries::kAllStrikes;
  series.m_downRange = OptionAnalyticsSeries::kAllStrikes;
  Build(true, 100);
  EXPECT_EQ(RowKeys(), (std::vector<std::string>{"XYZ_JAN27_100", "XYZ_JAN28_100"}));
  // The two Januaries are neighbours here, so no change of month separates them. In the test
  // before, February stood between them and JAN28 got a new colour.
  EXPECT_EQ(RowColors(), (std::vector<uint32_t>{0xA0, 0xA0}));
}

TEST_F(OptionAnalyticsSeriesTest, SortByStrikeGivesEachStrikeAColourAndTheSeventhTakesTheFirstAgain) {
  chain.List("FEB27", {10, 20, 30, 40, 50, 60, 70});
  chain.List("JAN27", {10});
  series.m_upRange = OptionAnalyticsSeries::kAllStrikes;
  series.m_downRange = OptionAnalyticsSeries::kAllStrikes;
  series.m_sortMode = OptionAnalyticsSeries::kSortByStrike;
  Build(true, 40);
  // Within one strike the earlier expiry comes first, although FEB27 was listed before JAN27.
  EXPECT_EQ(RowKeys(), (std::vector<std::string>{"XYZ_JAN27_10", "XYZ_FEB27_10", "XYZ_FEB27_20", "XYZ_FEB27_30",
                                                 "XYZ_FEB27_40", "XYZ_FEB27_50", "XYZ_FEB27_60", "XYZ_FEB27_70"}));
  // Both rows at strike 10 share the first colour, 60 takes the sixth, and 70, the seventh strike,
  // starts over at 0xA0.
  EXPECT_EQ(RowColors(), (std::vector<uint32_t>{0xA0, 0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA0}));
}

TEST_F(OptionAnalyticsSeriesTest, RootsOnceAndOnlyUnconfirmedOptionsAreSubscribed) {
  chain.List("JAN27", {100});
  chain.options["XYZ"].push_back("XYZ_WHAT_JAN27_120"); // no call or put: a strike, no row
  // A known expiry confirms the call, so only the put and the odd symbol are left to subscribe.
  host.expirations["XYZ_CALL_JAN27_100"] = 20270115;
  series.m_upRange = OptionAnalyticsSeries::kAllStrikes;
  Build(true, 100);
  // The second forced walk must add nothing to the log: what is already subscribed is not asked
  // for again.
  Build(true, 100);
  EXPECT_EQ(chain.subscribed,
            (std::vector<std::string>{"XYZ/Window0", "XYZ_PUT_JAN27_100/Window0", "XYZ_WHAT_JAN27_120/Window0"}));
  EXPECT_EQ(series.ConfirmedOptions(), (std::set<std::string>{"XYZ_CALL_JAN27_100"}));
  EXPECT_EQ(Strikes(), (std::vector<double>{100, 120}));
  EXPECT_EQ(Entries().m_rows.size(), 1u);
  EXPECT_EQ(OptionAnalyticsSeries::SeriesKey("XYZ_PUT_JAN24_150"), "XYZ_JAN24_150");
  EXPECT_EQ(OptionAnalyticsSeries::SeriesKey("XYZ_CALL_JAN24_150"), "XYZ_JAN24_150");
}

TEST_F(OptionAnalyticsSeriesTest, NoChainLeavesTheStrikesButStillBuildsRowsFromTheEntries) {
  chain.List("JAN27", {100, 110});
  series.m_upRange = OptionAnalyticsSeries::kAllStrikes;
  Build(true, 100);
  // The feed itself is still passed in; it just has no record to give for the underlying any more.
  chain.roots.clear();
  chain.options.clear();
  Entries().PositionEntry("XYZ_JAN27_130")->m_callContracts = 2;
  Build(true, 120);
  EXPECT_EQ(Strikes(), (std::vector<double>{100, 110}));
  // 130 is not among the strikes and has its row through the two calls held there.
  EXPECT_EQ(RowKeys(), (std::vector<std::string>{"XYZ_JAN27_100", "XYZ_JAN27_110", "XYZ_JAN27_130"}));
}

TEST(OptionAnalyticsSeriesColors, TheSchemeSettingPicksThePastelOrTheBrightColours) {
  EXPECT_EQ(OptionAnalyticsRowColorsOf(0),
            (OptionAnalyticsRowColors{0xFFDEC0, 0xC0FFFF, 0xE0E0E0, 0xC0FFE0, 0xFFCCCC, 0xFFE0FF}));
  EXPECT_EQ(OptionAnalyticsRowColorsOf(1),
            (OptionAnalyticsRowColors{0x00FFFF, 0x00FF00, 0xFFFF00, 0x0000FF, 0xC0C0C0, 0xFFFFFF}));
  // A negative setting counts as any other non-zero value.
  EXPECT_EQ(OptionAnalyticsRowColorsOf(-1), OptionAnalyticsRowColorsOf(1));
}

} // namespace
} // namespace qel
