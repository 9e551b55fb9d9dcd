/*
 * Checks how the VWAP adjust window shows a running strategy's settings, refuses bad entries and
 * writes accepted ones back. The first tests need no window: GoAlong makes a strategy,
 * VwapAdjustShowSettings turns it into a form, the test changes that form, and the check or the
 * write gives the result. NamingVwap records the names passed to SettingAdjustment, so a test can
 * compare which settings changed and in what order. The later tests open the window over fake
 * window services, drive it by control id, and let it find strategies through the map in
 * AdjustTestView.
 */
#include "app/tools/windows/VwapAdjust.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/tools/strategy/Strategy_VWAP.h"
#include "app/tools/testing/VwapStrategyTest.h"
#include "app/ui/context/WindowKinds.h"
#include "platform/ui/testing/FakeWindowServices.h"

namespace qel {
namespace {

using Adjust = CStrategyVwapAdjust;

// A strategy that keeps the names its settings were changed under.
class NamingVwap : public Strategy_VWAP {
public:
  using Strategy_VWAP::Strategy_VWAP;
  // Records the name before handing it on, so the list keeps call order and duplicates while the
  // base class still does its own work.
  void SettingAdjustment(const std::string &key) override {
    named.push_back(key);
    Strategy_VWAP::SettingAdjustment(key);
  }
  std::vector<std::string> named;
};

class AdjustTestView : public VwapAdjustView {
public:
  Strategy_VWAP *FindVwapStrategy(int32_t id) override {
    const auto found = strategies.find(id);
    return found == strategies.end() ? nullptr : found->second;
  }
  std::vector<VwapTrackedEntry> TrackedEntries() override { return entries; }
  std::string TrackedEntryTextOf(const std::string &liztId) override {
    // liztId is optional: an entry holding nullopt is unequal to any string, so the GONE entry
    // can't be found this way, not even by an empty id.
    for (const VwapTrackedEntry &entry : entries)
      if (entry.liztId == liztId)
        return entry.text;
    return {};
  }
  int32_t LocalSecondsNow() override { return localNow; }
  std::vector<std::string> StockRouteNames() override { return {"ARCA", "NYSE"}; }
  std::string ResolveDestination(const std::string &route, bool) override { return route; }
  bool IsExchangeRoute(const std::string &) override { return false; }
  bool RouteAwayByDefault() override { return false; }

  std::map<int32_t, Strategy_VWAP *> strategies;
  // Position 0 has an id and position 1 has none; TheTrackedListChoice picks between them by
  // position.
  std::vector<VwapTrackedEntry> entries{{"BR   ST1 AB", std::string("AB")}, {"BR   ST1 GONE", std::nullopt}};
  // The test clock stands at 10:00:00 New York; the computer keeps New York
  // time unless a test moves it.
  int32_t localNow = 36000;
};

class VwapAdjustTest : public testing_strategy::VwapStrategyTest {
protected:
  // A Go-Along strategy of 10 percent, priced at the last sale.
  NamingVwap &GoAlong(std::map<std::string, std::string> settings = {}) {
    // emplace leaves a key that is already present alone, so the caller's values win over these
    // three defaults: a call with Price_Mkt_Based_or_Pegged set to "0" keeps "0".
    settings.emplace("PercentGoAlong", "10");
    settings.emplace("Price_Mkt_Based_or_Pegged", "1");
    settings.emplace("Price_BidAskLastMid", "2");
    NamingVwap &strategy = Make<NamingVwap>(settings);
    // Names recorded while the strategy was being made are dropped, so the list holds just what
    // showing and writing add.
    strategy.named.clear();
    return strategy;
  }
  // The form of the strategy as shown, which passes the checks.
  static VwapSettingEntries Shown(Strategy_VWAP &strategy) { return VwapAdjustShowSettings(strategy); }
  // Writes straight from the form without running the checks; a test that wants them calls
  // CheckVwapAdjustSettings first. A trackedEntry of -1 means no list entry is chosen. Error texts
  // land in errors instead of a message box.
  bool Write(const VwapSettingEntries &form, NamingVwap &strategy, bool listWindow = false, int trackedEntry = -1) {
    return VwapAdjustWrite(form, trackedEntry, strategy, &strategy, view.entries, listWindow,
                           [this](const std::string &text) { errors.push_back(text); });
  }
  // Equal clocks make VwapLocalToNewYorkOffset 0, so a time in a form is already New York time:
  // 36000 is 10:00:00.
  static constexpr VwapCheckClock kNewYorkClock{.localSeconds = 36000, .newYorkSeconds = 36000};

  AdjustTestView view;
  std::vector<std::string> errors;
};

// Showing and then writing must be a round trip: a setting that came back different, say through a
// rounding step, would be named here though nobody touched it.
TEST_F(VwapAdjustTest, TheFormAsShownWritesAndNamesNothing) {
  for (const char *pegged : {"0", "1"}) {
    NamingVwap &strategy = GoAlong({{"Price_Mkt_Based_or_Pegged", pegged},
                                    {"QuantityMinimum", "200"},
                                    {"Destination", "ARCA;"},
                                    {"ReloadAfterDelay_Low", "2"},
                                    {"ReloadAfterDelay_High", "5"},
                                    {"Convert2MktOrCxl_MKT", "Y"},
                                    {"Convert2MktOrCxl_From", "30"},
                                    {"VolumeIncrementToIgnore", "5000"}});
    VwapSettingEntries form = Shown(strategy);
    ASSERT_EQ(CheckVwapAdjustSettings(form, kNewYorkClock), std::nullopt) << pegged;
    EXPECT_TRUE(Write(form, strategy));
    EXPECT_EQ(strategy.named, std::vector<std::string>{}) << pegged;
  }
}

// One row per setting: change edits a shown form, named is the exact list of names the write must
// report, in order, and holds looks at the stored value afterwards.
TEST_F(VwapAdjustTest, EachRowWritesItsSettingUnderItsName) {
  struct Case {
    const char *name;
    void (*change)(VwapSettingEntries &);
    std::vector<std::string> named;
    bool (*holds)(const Strategy_VWAP &);
  };
  // In the first row the rate box still holds 10 while go-along becomes 12. By
  // VwapRateChangeOfMarketPercent that is (10 / 12 - 1) * 100, about -16.7 rather than 0, so the
  // rate change is named as well.
  const Case cases[] = {
      {"go-along percent",
       [](VwapSettingEntries &f) { f.percentGoAlong = 12; },
       {"PercentGoAlong", "IncreaseParticipationBecauseOfGoodPrice_ParticipationRateChange_Percent"},
       [](const Strategy_VWAP &s) { return s.m_firstSettings.PercentGoAlong == 12; }},
      {"3136 at 20 of 10 is a rate change of 100",
       [](VwapSettingEntries &f) { f.rateAsMarketPercent = 20; },
       {"IncreaseParticipationBecauseOfGoodPrice_ParticipationRateChange_Percent"},
       [](const Strategy_VWAP &s) {
         // (20 / 10 - 1) * 100 = 100: the box holds a percentage of market volume, the setting a
         // change relative to the go-along percent.
         return s.m_firstSettings.IncreaseParticipationBecauseOfGoodPrice_ParticipationRateChange_Percent == 100;
       }},
      {"time slice leaves the good-price settings",
       [](VwapSettingEntries &f) {
         f.participationMode = false;
         f.timeSlice = true;
         // The 50 is there to be ignored: outside participation mode the rate change must not
         // appear among the names.
         f.rateAsMarketPercent = 50;
       },
       {"PercentGoAlong", "TimeSlice"},
       [](const Strategy_VWAP &s) {
         return s.m_firstSettings.PercentGoAlong == 0 && s.m_firstSettings.TimeSlice &&
                s.m_secondSettings.MaxPercentOfMarketVolume == 0;
       }},
      {"sizes without a maximum take the minimum",
       [](VwapSettingEntries &f) {
         f.sizes = true;
         f.quantityMinimum = 200;
       },
       {"QuantityMinimumPerOrder", "QuantityMaximumPerOrder"},
       [](const Strategy_VWAP &s) {
         return s.m_firstSettings.QuantityMinimum == 200 && s.m_firstSettings.QuantityMaximum == 200;
       }},
      {"a blank-padded 0 is a hidden order",
       [](VwapSettingEntries &f) { f.maxShowForSlaves = " 0 "; },
       {"HiddenOrder"},
       [](const Strategy_VWAP &s) {
         // A typed zero differs from a blank box: it turns on HiddenOrder, and the show size stays
         // 0 without being named.
         return s.m_secondSettings.HiddenOrder && s.m_secondSettings.MaxShowForSlaves == 0;
       }},
      {"500 shown on children",
       [](VwapSettingEntries &f) { f.maxShowForSlaves = "500"; },
       {"MaxShowForSlaves"},
       [](const Strategy_VWAP &s) {
         return !s.m_secondSettings.HiddenOrder && s.m_secondSettings.MaxShowForSlaves == 500;
       }},
      {"destinations through their setters",
       [](VwapSettingEntries &f) {
         f.destination = "NYSE;";
         f.removeLiquidity = "ARCA*;";
       },
       {"Destination", "Destinations4RemovingLiquidity"},
       [](const Strategy_VWAP &s) {
         return s.m_Destination == "NYSE;" && s.m_secondSettings.Destinations4RemovingLiquidity == "ARCA*;";
       }},
      {"midpoint, more by 2 cents",
       [](VwapSettingEntries &f) {
         // The form holds the control id of the price radio, the strategy a small code: kPriceMid
         // is stored as 3, while the 2 set by GoAlong is the last sale.
         f.priceBasis = vwapctl::kPriceMid;
         f.more = true;
         f.cents = 2;
       },
       {"Price_BidAskLastMid", "Price_MoreOrLessAgressive", "Price_MoreOrLessAgressive_Cents"},
       [](const Strategy_VWAP &s) {
         return s.m_firstSettings.Price_BidAskLastMid == 3 && s.m_firstSettings.Price_MoreOrLessAgressive == 'M';
       }},
      {"a weight out of range is written, then 5",
       [](VwapSettingEntries &f) {
         f.dynamicAggressiveness = true;
         // 12 lies outside 1 to 10, the range OnDynamicAggressiveness gives the spin control. The
         // name is expected twice, once for the 12 and once for the 5 that replaces it.
         f.weight = 12;
       },
       {"DynamicAggressivenessAdjustment", "DynamicAggressivenessWeight", "DynamicAggressivenessWeight"},
       [](const Strategy_VWAP &s) { return s.m_secondSettings.DynamicAggressivenessWeight == 5; }},
      {"randomized by 3 cents within the quote",
       [](VwapSettingEntries &f) {
         f.randomizePrice = true;
         f.randomizeCents = 3;
         f.stayWithinBidAsk = true;
       },
       {"RandomizePrice_CentsBelow", "StayWithinBidAsk"},
       [](const Strategy_VWAP &s) {
         return s.m_firstSettings.RandomizePriceCentsBelow == 3 && s.m_firstSettings.StayWithinBidAsk;
       }},
      {"cancel and redo after 30 to 60 seconds",
       [](VwapSettingEntries &f) {
         f.unexecutedAction = vwapctl::kCancelOrder;
         f.convertFrom = 30;
         f.convertTo = 60;
       },
       {"Convert2MktOrCxl_CXL", "Convert2MktOrCxl_From", "Convert2MktOrCxl_To"},
       [](const Strategy_VWAP &s) { return s.m_firstSettings.Convert2MktOrCxl_CXL; }},
      {"start and finish as HHMMSS",
       [](VwapSettingEntries &f) {
         f.startChecked = f.finishChecked = true;
         // 36000 + 300 + 7 is 10:05:07, stored as the decimal digits 100507; 57600 is 16:00:00,
         // stored as 160000.
         f.startTime = 36000 + 5 * 60 + 7;
         f.finishTime = 57600;
       },
       {"StartTimeMinimum_HHMMSS", "FinishTimeMaximum_HHMMSS"},
       [](const Strategy_VWAP &s) {
         return s.m_firstSettings.StartTimeMinimum_HHMMSS == 100507 &&
                s.m_firstSettings.FinishTimeMaximum_HHMMSS == 160000;
       }},
      {"the increment is never written back",
       [](VwapSettingEntries &f) { f.increment = 7; },
       {},
       [](const Strategy_VWAP &s) { return s.m_secondSettings.AggressivenessAdjustment_PriceIncrement != 7; }},
      {"ignore volume delta below 1 is 0",
       [](VwapSettingEntries &f) {
         f.ignoreDelta = true;
         f.ignoreDeltaText = "2500";
       },
       {"VolumeIncrementToIgnore"},
       [](const Strategy_VWAP &s) { return s.m_secondSettings.VolumeIncrementToIgnore == 2500; }},
  };
  for (const Case &c : cases) {
    NamingVwap &strategy = GoAlong();
    VwapSettingEntries form = Shown(strategy);
    c.change(form);
    EXPECT_TRUE(Write(form, strategy)) << c.name;
    EXPECT_EQ(strategy.named, c.named) << c.name;
    EXPECT_TRUE(c.holds(strategy)) << c.name;
  }
}

TEST_F(VwapAdjustTest, TheTrackedListChoice) {
  struct Case {
    const char *name;
    int entry;
    bool listWindow;
    bool answer;
    const char *error;
    const char *liztId;
  };
  // The two rows with entry 1 differ in listWindow alone: without it the write reports the error
  // and still answers true, with it the write reports the same error and answers false.
  const Case cases[] = {
      {"chosen", 0, false, true, nullptr, "AB"},
      {"none chosen stops", -1, false, false,
       "To apply this strategy type, please select a List that you want to Track.", ""},
      {"no object goes on alone", 1, false, true, "Unable to assign from this List, please select a list item.", ""},
      {"no object stops a list", 1, true, false, "Unable to assign from this List, please select a list item.", ""},
  };
  for (const Case &c : cases) {
    errors.clear();
    NamingVwap &strategy = GoAlong();
    VwapSettingEntries form = Shown(strategy);
    // The form holds the modes as separate flags, so the shown mode has to be cleared by hand when
    // another is set.
    form.participationMode = false;
    form.trackList = true;
    EXPECT_EQ(Write(form, strategy, c.listWindow, c.entry), c.answer) << c.name;
    EXPECT_EQ(errors, c.error ? std::vector<std::string>{c.error} : std::vector<std::string>{}) << c.name;
    EXPECT_EQ(strategy.m_firstSettings.m_TrackLizt_ID, c.liztId) << c.name;
    // The rows before the choice are written either way.
    EXPECT_TRUE(strategy.m_firstSettings.TrackLizt) << c.name;
    EXPECT_EQ(strategy.m_firstSettings.PercentGoAlong, 0) << c.name;
    // The rows before the choice are named; the stopped ones name nothing
    // after it.
    std::vector<std::string> named{"PercentGoAlong", "TrackLizt"};
    // An entry without an id leaves Lizt_ID unnamed even in the row where the write goes on and
    // answers true.
    if (c.error == nullptr)
      named.push_back("Lizt_ID");
    EXPECT_EQ(strategy.named, named) << c.name;
  }
}

// The adjust window's own order and texts over the shared checks.
TEST_F(VwapAdjustTest, ChecksInTheAdjustWindowsOrder) {
  struct Case {
    void (*change)(VwapSettingEntries &);
    const char *message;
    int focus;
  };
  const Case cases[] = {
      // The waits come before the aggressiveness here.
      {[](VwapSettingEntries &f) {
         f.wait = true;
         f.more = true;
       },
       "Enter minimum random wait seconds.", vwapctl::kWaitLow},
      {[](VwapSettingEntries &f) { f.priceBasis = 0; }, "Select a price basis.", vwapctl::kPriceMarket},
      {[](VwapSettingEntries &f) {
         // With priceMarket on, a basis of 0 passes the price-basis check; the refusal comes from
         // the later rule that randomizing needs a price type.
         f.priceBasis = 0;
         f.priceMarket = true;
         f.randomizePrice = true;
       },
       "Please select a price type for random adjustment.", vwapctl::kPriceLast},
      {[](VwapSettingEntries &f) { f.randomizePrice = true; }, "Enter range for Randomized Price.",
       vwapctl::kRandomizeCents},
      {[](VwapSettingEntries &f) {
         f.finishChecked = true;
         f.finishTime = 57601;
       },
       "Strategy must end during market hours.", vwapctl::kFinishTime},
  };
  NamingVwap &strategy = GoAlong();
  const VwapSettingEntries shown = Shown(strategy);
  for (const Case &c : cases) {
    // A copy per row, because the row's change and the check itself can both write into the form.
    VwapSettingEntries form = shown;
    c.change(form);
    const std::optional<VwapRefusal> refusal = CheckVwapAdjustSettings(form, kNewYorkClock);
    ASSERT_TRUE(refusal.has_value()) << c.message;
    EXPECT_EQ(refusal->message, c.message);
    EXPECT_EQ(refusal->control, c.focus) << c.message;
  }
}

TEST_F(VwapAdjustTest, AnEmptyIncreaseTakesTheGoAlongPercentAndWritesNoRateChange) {
  NamingVwap &strategy = GoAlong({{"IncreaseParticipationBecauseOfGoodPrice_ParticipationRateChange_Percent", "50"}});
  VwapSettingEntries form = Shown(strategy);
  // Both boxes must be 0 for the check to fill in the rate; with either one set, CheckVwapBalance
  // leaves the rate as it is.
  form.rateAsMarketPercent = form.priceRangeParticipation = 0;
  EXPECT_EQ(CheckVwapAdjustSettings(form, kNewYorkClock), std::nullopt);
  EXPECT_EQ(form.rateAsMarketPercent, 10);
  EXPECT_TRUE(Write(form, strategy));
  // The filled-in 10 equals the go-along percent, and (10 / 10 - 1) * 100 = 0, so the stored 50 is
  // overwritten with 0.
  EXPECT_EQ(strategy.m_firstSettings.IncreaseParticipationBecauseOfGoodPrice_ParticipationRateChange_Percent, 0);
}

TEST_F(VwapAdjustTest, ShowingTheSettings) {
  NamingVwap &rate = GoAlong({{"IncreaseParticipationBecauseOfGoodPrice_ParticipationRateChange_Percent", "50"}});
  // 10 * (1 + 50 / 100) = 15.
  EXPECT_DOUBLE_EQ(Shown(rate).rateAsMarketPercent, 15);
  EXPECT_TRUE(Shown(rate).participationMode);

  NamingVwap &pegged = GoAlong({{"Price_Mkt_Based_or_Pegged", "2"}});
  // With 2 here the form shows neither a price basis nor the market choice, though
  // Price_BidAskLastMid still holds the 2 from GoAlong.
  EXPECT_EQ(Shown(pegged).priceBasis, 0);
  EXPECT_FALSE(Shown(pegged).priceMarket);

  NamingVwap &heavy = GoAlong({{"DynamicAggressivenessAdjustment", "Y"},
                               {"DynamicAggressivenessWeight", "12"},
                               {"AggressivenessAdjustment_PriceIncrement", "0.01"}});
  const VwapSettingEntries form = Shown(heavy);
  // Showing can name settings too: the weight of 12 is shown as 5, the increment of 0.01 as 1, and
  // both names are reported before any write.
  EXPECT_EQ(form.weight, 5);
  EXPECT_EQ(form.increment, 1);
  EXPECT_EQ(heavy.named,
            (std::vector<std::string>{"DynamicAggressivenessWeight", "AggressivenessAdjustment_PriceIncrement"}));

  NamingVwap &hidden = GoAlong({{"HiddenOrder", "Y"}, {"MinQuantityForSlaves", "300"}});
  // The reverse of the blank-padded 0 row above: a hidden order is shown as the digit 0, not as a
  // blank box.
  EXPECT_EQ(Shown(hidden).maxShowForSlaves, "0");
  EXPECT_EQ(Shown(hidden).minQuantityForSlaves, "300");
}

// ---- The window

class VwapAdjustWindowTest : public VwapAdjustTest {
protected:
  // The view lives in the base fixture, so it is built before context is given its address and
  // destroyed after context is gone.
  VwapAdjustWindowTest() {
    fakes.services.SetLoop(&m_loop);
    RegisterVwapAdjustWindow(kinds);
    context.Offer<VwapAdjustView>(&view);
  }
  // Also enters the strategy in the view's map under its key, which is how the window looks it up;
  // one made by GoAlong alone would not be found.
  NamingVwap &Held(std::map<std::string, std::string> settings = {}) {
    NamingVwap &strategy = GoAlong(std::move(settings));
    view.strategies[strategy.GetKey()] = &strategy;
    return strategy;
  }
  plat::FakeSurface *Surface() { return fakes.dialogs.OpenSurface(Adjust::kIdd); }

  plat::FakeWindowServices fakes;
  WindowKinds kinds;
  WindowContext context{fakes.services};
};

TEST_F(VwapAdjustWindowTest, OneStrategyAdjustedClosesAndReports) {
  NamingVwap &strategy = Held();
  ASSERT_TRUE(kinds.Open(kVwapAdjustKind, context, std::to_string(strategy.GetKey())).opened);
  plat::FakeSurface *s = Surface();
  ASSERT_NE(s, nullptr);
  // Nonzero while a window holds the strategy. It must be 0 again after each way out tested here:
  // adjusting, cancelling and losing the primary.
  EXPECT_NE(strategy.m_pOpenDialog, 0u);
  EXPECT_EQ(s->GetText(vwapctl::kPercentGoAlong), "10.00");
  s->Type(vwapctl::kPercentGoAlong, "12");
  // Leaving the box raises 3136 to the new percent.
  s->LeaveFocus(vwapctl::kPercentGoAlong);
  // Without this raise the click below would be refused: CheckVwapBalance does not accept a
  // go-along of 12 above a rate of 10.
  EXPECT_EQ(s->GetText(vwapctl::kRateAsMarketPercent), "12.00");
  s->Click(Adjust::kAdjust);
  EXPECT_TRUE(fakes.prompt.shown().empty());
  EXPECT_EQ(Surface(), nullptr);
  EXPECT_EQ(strategy.m_pOpenDialog, 0u);
  EXPECT_EQ(strategy.m_firstSettings.PercentGoAlong, 12);
  EXPECT_TRUE(strategy.m_secondSettings.m_PendingAdjustmentAttributes.empty());
}

TEST_F(VwapAdjustWindowTest, ARefusalKeepsTheWindowAndWritesNothing) {
  NamingVwap &strategy = Held();
  ASSERT_TRUE(kinds.Open(kVwapAdjustKind, context, std::to_string(strategy.GetKey())).opened);
  plat::FakeSurface *s = Surface();
  // No focus loss is simulated, so the rate box keeps its value and the 0 is caught by the check
  // for a go-along of 0 or less.
  s->Type(vwapctl::kPercentGoAlong, "0");
  s->Click(Adjust::kAdjust);
  EXPECT_EQ(fakes.prompt.last().text, "You need to enter a percentage to send.");
  EXPECT_EQ(s->GetFocus(), vwapctl::kPercentGoAlong);
  EXPECT_NE(Surface(), nullptr);
  EXPECT_TRUE(strategy.named.empty());
  s->Click(plat::kIdCancel);
  EXPECT_EQ(Surface(), nullptr);
  EXPECT_EQ(strategy.m_pOpenDialog, 0u);
  EXPECT_EQ(strategy.m_firstSettings.PercentGoAlong, 10);
}

TEST_F(VwapAdjustWindowTest, AGroupWindowLetsGoOfStrategiesThatGo) {
  NamingVwap &first = Held();
  NamingVwap &second = Held();
  NamingVwap &third = Held();
  const std::vector<int32_t> ids{first.GetKey(), second.GetKey(), third.GetKey()};
  ASSERT_TRUE(kinds.Open(kVwapAdjustKind, context, ids).opened);
  EXPECT_NE(first.m_pOpenDialog, 0u);
  EXPECT_EQ(second.m_pOpenDialog, first.m_pOpenDialog);
  EXPECT_EQ(third.m_pOpenDialog, first.m_pOpenDialog);
  // The second goes: dropped, the others are adjusted.
  view.strategies.erase(second.GetKey());
  kinds.Notify("VwapAdjust", context, WindowNote::kStrategyGone, std::to_string(second.GetKey()));
  ASSERT_NE(Surface(), nullptr);
  Surface()->Type(vwapctl::kPercentGoAlong, "11");
  // Raises the rate box to 11 as well; otherwise the check would refuse the adjustment.
  Surface()->LeaveFocus(vwapctl::kPercentGoAlong);
  Surface()->Click(Adjust::kAdjust);
  EXPECT_EQ(Surface(), nullptr);
  EXPECT_EQ(first.m_firstSettings.PercentGoAlong, 11);
  // The second strategy still exists in the test, so its untouched 10 shows that the window really
  // dropped it.
  EXPECT_EQ(second.m_firstSettings.PercentGoAlong, 10);
  EXPECT_EQ(third.m_firstSettings.PercentGoAlong, 11);

  // The primary goes: the window closes without writing.
  ASSERT_TRUE(kinds.Open(kVwapAdjustKind, context, std::vector<int32_t>{first.GetKey(), third.GetKey()}).opened);
  Surface()->Type(vwapctl::kPercentGoAlong, "13");
  view.strategies.erase(first.GetKey());
  kinds.Notify("VwapAdjust", context, WindowNote::kStrategyGone, std::to_string(first.GetKey()));
  EXPECT_EQ(Surface(), nullptr);
  EXPECT_EQ(third.m_firstSettings.PercentGoAlong, 11);
  EXPECT_EQ(third.m_pOpenDialog, 0u);
}

TEST_F(VwapAdjustWindowTest, ControlRules) {
  // The stored 4 cents makes the randomize box start out checked, so the first click on it below
  // turns it off.
  NamingVwap &strategy = Held({{"RandomizePriceCentsBelow", "4"}, {"StayWithinBidAsk", "Y"}});
  ASSERT_TRUE(kinds.Open(kVwapAdjustKind, context, std::to_string(strategy.GetKey())).opened);
  plat::FakeSurface &s = *Surface();
  // More and Less: at most one.
  s.Click(vwapctl::kMore);
  s.Click(vwapctl::kLess);
  EXPECT_EQ(s.GetCheck(vwapctl::kMore), plat::kBstUnchecked);
  EXPECT_EQ(s.GetCheck(vwapctl::kLess), plat::kBstChecked);
  // Randomizing off clears, on takes the primary's settings back.
  s.Click(vwapctl::kRandomizePrice);
  EXPECT_EQ(s.GetText(vwapctl::kRandomizeCents), ""); // a zero quantity shows blank
  EXPECT_EQ(s.GetCheck(vwapctl::kStayWithinBidAsk), plat::kBstUnchecked);
  s.Click(vwapctl::kRandomizePrice);
  // The 4 comes from the strategy, not from the box, which the click before had cleared; nothing
  // was written in between.
  EXPECT_EQ(s.GetText(vwapctl::kRandomizeCents), "4");
  EXPECT_EQ(s.GetCheck(vwapctl::kStayWithinBidAsk), plat::kBstChecked);
  // Destination lists.
  s.Choose(vwapctl::kRoute, 1);
  s.Click(vwapctl::kAddDefault);
  s.Click(vwapctl::kAddDefault);
  EXPECT_EQ(fakes.prompt.last().text, "Destination already added.");
  EXPECT_EQ(s.GetText(vwapctl::kDestination), "ARCA;");
  // The tracked-list box shows only for its radio.
  EXPECT_FALSE(s.IsVisible(Adjust::kTrackedList));
  s.Click(vwapctl::kTrackList);
  EXPECT_TRUE(s.IsVisible(Adjust::kTrackedList));
  // The box follows OnBalanceMode for the adjust window: disabled for tracking a list, enabled
  // again for match mode.
  EXPECT_FALSE(s.IsEnabled(vwapctl::kIgnoreOutsideLimit));
  s.Click(vwapctl::kMatchMode);
  EXPECT_FALSE(s.IsVisible(Adjust::kTrackedList));
  EXPECT_TRUE(s.IsEnabled(vwapctl::kIgnoreOutsideLimit));
  s.Click(plat::kIdCancel);
}

} // namespace
} // namespace qel
