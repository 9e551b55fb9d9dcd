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
    for (const VwapTrackedEntry &entry : entries)
      if (entry.liztId == liztId)
        return entry.text;
    return {};
  }
  std::vector<VwapRouteName> StockRoutes() override { return routes; }
  int32_t LocalSecondsNow() override { return localNow; }

  std::map<int32_t, Strategy_VWAP *> strategies;
  std::vector<VwapTrackedEntry> entries{{"BR   ST1 AB", std::string("AB")}, {"BR   ST1 GONE", std::nullopt}};
  std::vector<VwapRouteName> routes{{"ARCA", "ARCA"}, {"NYSE", "NYSE"}};
  // The test clock stands at 10:00:00 New York; the computer keeps New York
  // time unless a test moves it.
  int32_t localNow = 36000;
};

class VwapAdjustTest : public testing_strategy::VwapStrategyTest {
protected:
  // A Go-Along strategy of 10 percent, priced at the last sale.
  NamingVwap &GoAlong(std::map<std::string, std::string> settings = {}) {
    settings.emplace("PercentGoAlong", "10");
    settings.emplace("Price_Mkt_Based_or_Pegged", "1");
    settings.emplace("Price_BidAskLastMid", "2");
    NamingVwap &strategy = Make<NamingVwap>(settings);
    strategy.named.clear();
    return strategy;
  }
  // The form of the strategy as shown, which passes the checks.
  static VwapAdjustForm Shown(Strategy_VWAP &strategy) { return VwapAdjustShowSettings(strategy); }
  bool Write(const VwapAdjustForm &form, NamingVwap &strategy, bool listWindow = false) {
    return VwapAdjustWrite(form, strategy, &strategy, view.entries, listWindow,
                           [this](const std::string &text) { errors.push_back(text); });
  }

  AdjustTestView view;
  std::vector<std::string> errors;
};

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
    VwapAdjustForm form = Shown(strategy);
    ASSERT_EQ(VwapAdjustCheck(form, 0), std::nullopt) << pegged;
    EXPECT_TRUE(Write(form, strategy));
    EXPECT_EQ(strategy.named, std::vector<std::string>{}) << pegged;
  }
}

TEST_F(VwapAdjustTest, EachRowWritesItsSettingUnderItsName) {
  struct Case {
    const char *name;
    void (*change)(VwapAdjustForm &);
    std::vector<std::string> named;
    bool (*holds)(const Strategy_VWAP &);
  };
  const Case cases[] = {
      {"go-along percent",
       [](VwapAdjustForm &f) { f.percentGoAlong = 12; },
       {"PercentGoAlong", "IncreaseParticipationBecauseOfGoodPrice_ParticipationRateChange_Percent"},
       [](const Strategy_VWAP &s) { return s.m_firstSettings.PercentGoAlong == 12; }},
      {"3136 at 20 of 10 is a rate change of 100",
       [](VwapAdjustForm &f) { f.goodPriceMaxPercent = 20; },
       {"IncreaseParticipationBecauseOfGoodPrice_ParticipationRateChange_Percent"},
       [](const Strategy_VWAP &s) {
         return s.m_firstSettings.IncreaseParticipationBecauseOfGoodPrice_ParticipationRateChange_Percent == 100;
       }},
      {"time slice leaves the good-price settings",
       [](VwapAdjustForm &f) {
         f.balance = Adjust::kTimeSlice;
         f.goodPriceMaxPercent = 50;
       },
       {"PercentGoAlong", "TimeSlice"},
       [](const Strategy_VWAP &s) {
         return s.m_firstSettings.PercentGoAlong == 0 && s.m_firstSettings.TimeSlice &&
                s.m_secondSettings.MaxPercentOfMarketVolume == 0;
       }},
      {"sizes without a maximum take the minimum",
       [](VwapAdjustForm &f) {
         f.sizes = true;
         f.quantityMinimum = 200;
       },
       {"QuantityMinimumPerOrder", "QuantityMaximumPerOrder"},
       [](const Strategy_VWAP &s) {
         return s.m_firstSettings.QuantityMinimum == 200 && s.m_firstSettings.QuantityMaximum == 200;
       }},
      {"a blank-padded 0 is a hidden order",
       [](VwapAdjustForm &f) { f.maxShowChild = " 0 "; },
       {"HiddenOrder"},
       [](const Strategy_VWAP &s) {
         return s.m_secondSettings.HiddenOrder && s.m_secondSettings.MaxShowForSlaves == 0;
       }},
      {"500 shown on children",
       [](VwapAdjustForm &f) { f.maxShowChild = "500"; },
       {"MaxShowForSlaves"},
       [](const Strategy_VWAP &s) {
         return !s.m_secondSettings.HiddenOrder && s.m_secondSettings.MaxShowForSlaves == 500;
       }},
      {"destinations through their setters",
       [](VwapAdjustForm &f) {
         f.destinations = "NYSE;";
         f.removeLiquidityDestinations = "ARCA*;";
       },
       {"Destination", "Destinations4RemovingLiquidity"},
       [](const Strategy_VWAP &s) {
         return s.m_Destination == "NYSE;" && s.m_secondSettings.Destinations4RemovingLiquidity == "ARCA*;";
       }},
      {"midpoint, more by 2 cents",
       [](VwapAdjustForm &f) {
         f.priceRadio = Adjust::kMidpoint;
         f.more = true;
         f.cents = 2;
       },
       {"Price_BidAskLastMid", "Price_MoreOrLessAgressive", "Price_MoreOrLessAgressive_Cents"},
       [](const Strategy_VWAP &s) {
         return s.m_firstSettings.Price_BidAskLastMid == 3 && s.m_firstSettings.Price_MoreOrLessAgressive == 'M';
       }},
      {"a weight out of range is written, then 5",
       [](VwapAdjustForm &f) {
         f.dynamic = true;
         f.weight = 12;
       },
       {"DynamicAggressivenessAdjustment", "DynamicAggressivenessWeight", "DynamicAggressivenessWeight"},
       [](const Strategy_VWAP &s) { return s.m_secondSettings.DynamicAggressivenessWeight == 5; }},
      {"randomized by 3 cents within the quote",
       [](VwapAdjustForm &f) {
         f.randomizePrice = true;
         f.randomCents = 3;
         f.stayWithinBidAsk = true;
       },
       {"RandomizePrice_CentsBelow", "StayWithinBidAsk"},
       [](const Strategy_VWAP &s) {
         return s.m_firstSettings.RandomizePriceCentsBelow == 3 && s.m_firstSettings.StayWithinBidAsk;
       }},
      {"cancel and redo after 30 to 60 seconds",
       [](VwapAdjustForm &f) {
         f.convertAction = Adjust::kCancelAndRedo;
         f.convertFrom = 30;
         f.convertTo = 60;
       },
       {"Convert2MktOrCxl_CXL", "Convert2MktOrCxl_From", "Convert2MktOrCxl_To"},
       [](const Strategy_VWAP &s) { return s.m_firstSettings.Convert2MktOrCxl_CXL; }},
      {"start and finish as HHMMSS",
       [](VwapAdjustForm &f) {
         f.startOn = f.finishOn = true;
         f.startSeconds = 36000 + 5 * 60 + 7;
         f.finishSeconds = 57600;
       },
       {"StartTimeMinimum_HHMMSS", "FinishTimeMaximum_HHMMSS"},
       [](const Strategy_VWAP &s) {
         return s.m_firstSettings.StartTimeMinimum_HHMMSS == 100507 &&
                s.m_firstSettings.FinishTimeMaximum_HHMMSS == 160000;
       }},
      {"the increment is never written back",
       [](VwapAdjustForm &f) { f.increment = 7; },
       {},
       [](const Strategy_VWAP &s) { return s.m_secondSettings.AggressivenessAdjustment_PriceIncrement != 7; }},
      {"ignore volume delta below 1 is 0",
       [](VwapAdjustForm &f) {
         f.ignoreDelta = true;
         f.ignoreDeltaText = "2500";
       },
       {"VolumeIncrementToIgnore"},
       [](const Strategy_VWAP &s) { return s.m_secondSettings.VolumeIncrementToIgnore == 2500; }},
  };
  for (const Case &c : cases) {
    NamingVwap &strategy = GoAlong();
    VwapAdjustForm form = Shown(strategy);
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
    VwapAdjustForm form = Shown(strategy);
    form.balance = Adjust::kTrackList;
    form.trackedEntry = c.entry;
    EXPECT_EQ(Write(form, strategy, c.listWindow), c.answer) << c.name;
    EXPECT_EQ(errors, c.error ? std::vector<std::string>{c.error} : std::vector<std::string>{}) << c.name;
    EXPECT_EQ(strategy.m_firstSettings.m_TrackLizt_ID, c.liztId) << c.name;
    // The rows before the choice are written either way.
    EXPECT_TRUE(strategy.m_firstSettings.TrackLizt) << c.name;
    EXPECT_EQ(strategy.m_firstSettings.PercentGoAlong, 0) << c.name;
    // The rows before the choice are named; the stopped ones name nothing
    // after it.
    std::vector<std::string> named{"PercentGoAlong", "TrackLizt"};
    if (c.error == nullptr)
      named.push_back("Lizt_ID");
    EXPECT_EQ(strategy.named, named) << c.name;
  }
}

TEST_F(VwapAdjustTest, ChecksRefuseWithTextAndFocus) {
  struct Case {
    void (*change)(VwapAdjustForm &);
    const char *message;
    int focus;
  };
  const Case cases[] = {
      {[](VwapAdjustForm &f) { f.balance = 0; }, "You need to select how to handle the balance of the order.",
       Adjust::kMatch},
      {[](VwapAdjustForm &f) { f.percentGoAlong = 0; }, "You need to enter a percentage to send.",
       Adjust::kPercentGoAlong},
      {[](VwapAdjustForm &f) { f.percentGoAlong = 100.5; }, "Percent must be less than or equal to 100.",
       Adjust::kPercentGoAlong},
      {[](VwapAdjustForm &f) { f.goodPriceMaxPercent = 5; },
       "Max Percent of Market can't be less than Go Along Percent.", Adjust::kGoodPriceMaxPercent},
      {[](VwapAdjustForm &f) {
         f.sizes = true;
         f.quantityMinimum = 50;
       },
       "Minimum shares may be less than 100 only when \"Use odd lots for small orders\" is checked.", Adjust::kOddLots},
      {[](VwapAdjustForm &f) {
         f.sizes = f.oddLots = true;
         f.quantityMinimum = 0;
       },
       "Minimum shares amount must be greater than or equal to 1.", Adjust::kQuantityMinimum},
      {[](VwapAdjustForm &f) {
         f.startOn = f.finishOn = f.durationOn = true;
         f.startSeconds = 36000;
         f.finishSeconds = 50000;
         f.duration = 5;
       },
       "Please select at most 2 of these 3 completion options.", Adjust::kStartOn},
      {[](VwapAdjustForm &f) {
         f.finishOn = true;
         f.finishSeconds = 57601;
       },
       "Strategy must end during market hours.", Adjust::kFinish},
      {[](VwapAdjustForm &f) {
         f.startOn = true;
         f.startSeconds = 34199;
       },
       "Strategy must start during market hours.", Adjust::kStart},
      {[](VwapAdjustForm &f) { f.maxShowChild = "50"; },
       "Max Show Shares on Child must be greater than or equal to 100.", Adjust::kMaxShowChild},
      {[](VwapAdjustForm &f) { f.maxShowChild = "99999999999"; }, "Max Show Shares on Child is too large.",
       Adjust::kMaxShowChild},
      {[](VwapAdjustForm &f) {
         f.wait = true;
         f.waitLow = 5;
         f.waitHigh = 2;
       },
       "Maximum random wait seconds must be greater than or equal to minimum random wait seconds.", Adjust::kWaitHigh},
      {[](VwapAdjustForm &f) { f.more = true; }, "Enter cents or percent.", Adjust::kCents},
      {[](VwapAdjustForm &f) { f.priceRadio = 0; }, "Select a price basis.", Adjust::kMarket},
      {[](VwapAdjustForm &f) {
         f.priceRadio = Adjust::kMarket;
         f.dynamic = true;
       },
       "Please select a price type for random adjustment.", Adjust::kLast},
      {[](VwapAdjustForm &f) { f.randomizePrice = true; }, "Enter range for Randomized Price.", Adjust::kRandomCents},
      {[](VwapAdjustForm &f) { f.convertAction = Adjust::kToMarket; }, "Enter conversion seconds or conversion cents.",
       Adjust::kConvertFrom},
      {[](VwapAdjustForm &f) {
         f.convertAction = Adjust::kToMarket;
         f.convertFrom = 60;
         f.convertTo = 30;
       },
       "Maximum conversion seconds must be greater than or equal to minimum conversion seconds.", Adjust::kConvertTo},
      {[](VwapAdjustForm &f) {
         f.ignoreDelta = true;
         f.ignoreDeltaText = "abc";
       },
       "Value for \"Ignore volume delta greater than\" must be numeric and positive when checked.",
       Adjust::kIgnoreDeltaText},
      {[](VwapAdjustForm &f) {
         f.avoid = true;
         f.avoidSeconds = 57601;
       },
       "Avoid Removing Liquidity Time must be before market hours end.", Adjust::kAvoidUntil},
      {[](VwapAdjustForm &f) { f.sharesMaxShow = 1e12; }, "This number is too large.", Adjust::kSharesMaxShow},
  };
  NamingVwap &strategy = GoAlong();
  const VwapAdjustForm shown = Shown(strategy);
  for (const Case &c : cases) {
    VwapAdjustForm form = shown;
    c.change(form);
    const std::optional<VwapAdjustRefusal> refusal = VwapAdjustCheck(form, 0);
    ASSERT_TRUE(refusal.has_value()) << c.message;
    EXPECT_EQ(refusal->message, c.message);
    EXPECT_EQ(refusal->focus, c.focus) << c.message;
  }
}

TEST_F(VwapAdjustTest, TimesAreBroughtToNewYorkButTheAvoidTimeIsNot) {
  // A computer an hour behind New York (Chicago): 15:30 local is 16:30 there.
  const int32_t offset = VwapAdjustLocalToNewYork(36000, 32400);
  EXPECT_EQ(offset, 3600);
  EXPECT_EQ(VwapAdjustLocalToNewYork(60, 86340), 120); // across midnight
  NamingVwap &strategy = GoAlong();
  VwapAdjustForm form = Shown(strategy);
  form.finishOn = true;
  form.finishSeconds = 55800;
  ASSERT_TRUE(VwapAdjustCheck(form, offset).has_value());
  form.finishSeconds = 54000;
  EXPECT_EQ(VwapAdjustCheck(form, offset), std::nullopt);
  form.avoid = true;
  form.avoidSeconds = 57600;
  EXPECT_EQ(VwapAdjustCheck(form, offset), std::nullopt);
  // 3136 and 3137 both 0: the go-along percent fills 3136, and stays.
  form.goodPriceMaxPercent = form.goodPricePriceRange = 0;
  EXPECT_EQ(VwapAdjustCheck(form, offset), std::nullopt);
  EXPECT_EQ(form.goodPriceMaxPercent, 10);
  EXPECT_TRUE(Write(form, strategy));
  EXPECT_EQ(strategy.m_firstSettings.IncreaseParticipationBecauseOfGoodPrice_ParticipationRateChange_Percent, 0);
}

TEST_F(VwapAdjustTest, ShowingTheSettings) {
  NamingVwap &rate = GoAlong({{"IncreaseParticipationBecauseOfGoodPrice_ParticipationRateChange_Percent", "50"}});
  EXPECT_DOUBLE_EQ(Shown(rate).goodPriceMaxPercent, 15);
  EXPECT_EQ(Shown(rate).balance, Adjust::kParticipate);

  NamingVwap &pegged = GoAlong({{"Price_Mkt_Based_or_Pegged", "2"}});
  EXPECT_EQ(Shown(pegged).priceRadio, 0);

  NamingVwap &heavy = GoAlong({{"DynamicAggressivenessAdjustment", "Y"},
                               {"DynamicAggressivenessWeight", "12"},
                               {"AggressivenessAdjustment_PriceIncrement", "0.01"}});
  const VwapAdjustForm form = Shown(heavy);
  EXPECT_EQ(form.weight, 5);
  EXPECT_EQ(form.increment, 1);
  EXPECT_EQ(heavy.named,
            (std::vector<std::string>{"DynamicAggressivenessWeight", "AggressivenessAdjustment_PriceIncrement"}));

  NamingVwap &hidden = GoAlong({{"HiddenOrder", "Y"}, {"MinQuantityForSlaves", "300"}});
  EXPECT_EQ(Shown(hidden).maxShowChild, "0");
  EXPECT_EQ(Shown(hidden).minFillChild, "300");
}

TEST(VwapAdjustRulesTest, RoutesAndDestinationLists) {
  EXPECT_EQ(VwapAdjustRouteChoices({{"ARCA", "ARCA"},
                                    {"XMASTER", "X"},
                                    {"Ping-A", "A"},
                                    {"Spray-B", "B"},
                                    {"DEFAULT", "RMASTER"},
                                    {"NYSE", "NYSE"}}),
            (std::vector<std::string>{"ARCA", "NYSE"}));
  EXPECT_EQ(VwapAddDestination("", "ARCA", false), "ARCA;");
  EXPECT_EQ(VwapAddDestination("ARCA", "NYSE", true), "ARCA;NYSE*;");
  EXPECT_EQ(VwapAddDestination("ARCA;NYSE*;", "NYSE", false), std::nullopt);
}

// ---- The window

class VwapAdjustWindowTest : public VwapAdjustTest {
protected:
  VwapAdjustWindowTest() {
    fakes.services.SetLoop(&m_loop);
    RegisterVwapAdjustWindow(kinds);
    context.Offer<VwapAdjustView>(&view);
  }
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
  ASSERT_TRUE(kinds.Open("VwapAdjust", context, {.argument = std::to_string(strategy.GetKey())}).opened);
  plat::FakeSurface *s = Surface();
  ASSERT_NE(s, nullptr);
  EXPECT_NE(strategy.m_pOpenDialog, 0u);
  EXPECT_EQ(s->GetText(Adjust::kPercentGoAlong), "10.00");
  s->Type(Adjust::kPercentGoAlong, "12");
  // Leaving the box raises 3136 to the new percent.
  s->LeaveFocus(Adjust::kPercentGoAlong);
  EXPECT_EQ(s->GetText(Adjust::kGoodPriceMaxPercent), "12.00");
  s->Click(Adjust::kAdjust);
  EXPECT_TRUE(fakes.prompt.shown().empty());
  EXPECT_EQ(Surface(), nullptr);
  EXPECT_EQ(strategy.m_pOpenDialog, 0u);
  EXPECT_EQ(strategy.m_firstSettings.PercentGoAlong, 12);
  EXPECT_TRUE(strategy.m_secondSettings.m_PendingAdjustmentAttributes.empty());
}

TEST_F(VwapAdjustWindowTest, ARefusalKeepsTheWindowAndWritesNothing) {
  NamingVwap &strategy = Held();
  ASSERT_TRUE(kinds.Open("VwapAdjust", context, {.argument = std::to_string(strategy.GetKey())}).opened);
  plat::FakeSurface *s = Surface();
  s->Type(Adjust::kPercentGoAlong, "0");
  s->Click(Adjust::kAdjust);
  EXPECT_EQ(fakes.prompt.last().text, "You need to enter a percentage to send.");
  EXPECT_EQ(s->GetFocus(), Adjust::kPercentGoAlong);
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
  ASSERT_TRUE(kinds.Open("VwapAdjust", context, {.input = ids}).opened);
  EXPECT_NE(first.m_pOpenDialog, 0u);
  EXPECT_EQ(second.m_pOpenDialog, first.m_pOpenDialog);
  EXPECT_EQ(third.m_pOpenDialog, first.m_pOpenDialog);
  // The second goes: dropped, the others are adjusted.
  view.strategies.erase(second.GetKey());
  kinds.Notify("VwapAdjust", context, WindowNote::kStrategyGone, std::to_string(second.GetKey()));
  ASSERT_NE(Surface(), nullptr);
  Surface()->Type(Adjust::kPercentGoAlong, "11");
  Surface()->LeaveFocus(Adjust::kPercentGoAlong);
  Surface()->Click(Adjust::kAdjust);
  EXPECT_EQ(Surface(), nullptr);
  EXPECT_EQ(first.m_firstSettings.PercentGoAlong, 11);
  EXPECT_EQ(second.m_firstSettings.PercentGoAlong, 10);
  EXPECT_EQ(third.m_firstSettings.PercentGoAlong, 11);

  // The primary goes: the window closes without writing.
  ASSERT_TRUE(
      kinds.Open("VwapAdjust", context, {.input = std::vector<int32_t>{first.GetKey(), third.GetKey()}}).opened);
  Surface()->Type(Adjust::kPercentGoAlong, "13");
  view.strategies.erase(first.GetKey());
  kinds.Notify("VwapAdjust", context, WindowNote::kStrategyGone, std::to_string(first.GetKey()));
  EXPECT_EQ(Surface(), nullptr);
  EXPECT_EQ(third.m_firstSettings.PercentGoAlong, 11);
  EXPECT_EQ(third.m_pOpenDialog, 0u);
}

TEST_F(VwapAdjustWindowTest, ControlRules) {
  NamingVwap &strategy = Held({{"RandomizePriceCentsBelow", "4"}, {"StayWithinBidAsk", "Y"}});
  ASSERT_TRUE(kinds.Open("VwapAdjust", context, {.argument = std::to_string(strategy.GetKey())}).opened);
  plat::FakeSurface &s = *Surface();
  // More and Less: at most one.
  s.Click(Adjust::kMore);
  s.Click(Adjust::kLess);
  EXPECT_EQ(s.GetCheck(Adjust::kMore), plat::kBstUnchecked);
  EXPECT_EQ(s.GetCheck(Adjust::kLess), plat::kBstChecked);
  // Randomizing off clears, on takes the primary's settings back.
  s.Click(Adjust::kRandomizePrice);
  EXPECT_EQ(s.GetText(Adjust::kRandomCents), "0");
  EXPECT_EQ(s.GetCheck(Adjust::kStayWithinBidAsk), plat::kBstUnchecked);
  s.Click(Adjust::kRandomizePrice);
  EXPECT_EQ(s.GetText(Adjust::kRandomCents), "4");
  EXPECT_EQ(s.GetCheck(Adjust::kStayWithinBidAsk), plat::kBstChecked);
  // Destination lists.
  s.Choose(Adjust::kRoute, 1);
  s.Click(Adjust::kAddDefault);
  s.Click(Adjust::kAddDefault);
  EXPECT_EQ(fakes.prompt.last().text, "Destination already added.");
  EXPECT_EQ(s.GetText(Adjust::kDestinations), "ARCA;");
  // The tracked-list box shows only for its radio.
  EXPECT_FALSE(s.IsVisible(Adjust::kTrackedList));
  s.Click(Adjust::kTrackList);
  EXPECT_TRUE(s.IsVisible(Adjust::kTrackedList));
  EXPECT_FALSE(s.IsEnabled(Adjust::kIgnoreOutsideLimit));
  s.Click(Adjust::kMatch);
  EXPECT_FALSE(s.IsVisible(Adjust::kTrackedList));
  EXPECT_TRUE(s.IsEnabled(Adjust::kIgnoreOutsideLimit));
  s.Click(plat::kIdCancel);
}

} // namespace
} // namespace qel
