/*
 * Tests the Input page at two levels: the first four cases call InputPageModel on a field struct,
 * the last two click and type on CPageInput's fake surface. Both levels share one fixture, whose
 * fake station hands out the document values, takes them back and logs what it is told in order.
 * Settings pass through the ini store, so a test seeds its keys before Load or Open and reads them
 * again after Apply.
 */
#include "app/ui/windows/InputPage.h"

#include <gtest/gtest.h>

#include "app/ui/windows/SettingsPageOpen.h"
#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "platform/ui/testing/ScriptedPrompt.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

// Plays the station. Notifications append a short word to calls, with + or - for the switch state,
// so one vector comparison checks order, arguments and the absence of extra calls.
class InputPageFakeStation final : public InputPageView {
public:
  bool FxTradingEnabled() override { return fxTrading; }
  std::string BaseCurrency() override { return "CHF"; }
  InputLocateCustomers LocateCustomers() override { return locate; }
  void EditPrimaryExchange(plat::WindowId) override { calls.push_back("exchange"); }
  InputDocumentValues DocumentValues() override { return values; }
  // Keeps the whole struct, so the next DocumentValues returns what the last Apply handed over. A
  // test that applies repeatedly carries values from round to round unless it resets them.
  void SetDocumentValues(const InputDocumentValues &given) override {
    values = given;
    calls.push_back("values");
  }
  void SetTabByDefault(bool on) override { calls.push_back(on ? "tab+" : "tab-"); }
  void SetExtraCustomerField(bool shown) override { calls.push_back(shown ? "extra+" : "extra-"); }
  void SetCompetingMarketMaker(bool on) override { calls.push_back(on ? "cmm+" : "cmm-"); }
  void ReloadOptionPointNClicks() override { calls.push_back("options"); }

  bool fxTrading = true;
  // Both kinds of customer exist unless a test says otherwise; turning selfLocate off is what
  // takes two locate boxes off the page below.
  InputLocateCustomers locate{.selfLocate = true, .inHouse = true};
  InputDocumentValues values;
  std::vector<std::string> calls;
};

class InputPageTest : public ::testing::Test {
protected:
  InputPageTest() { fakes.services.SetLoop(&loop); }
  // Seed ini keys and station flags before calling this: the page fills its fields and decides
  // what to show while it opens.
  void Open() {
    page = MakeSettingsPage<CPageInput>(context);
    ASSERT_NE(page, nullptr);
    surface = fakes.dialogs.OpenSurface(CPageInput::kIdd);
    ASSERT_NE(surface, nullptr);
  }
  // Finds a combo entry by its text, so tests don't depend on the list order. Gives the first
  // match, or -1 when the text isn't listed.
  int IndexOf(int id, const std::string &text) const {
    for (int i = 0; i < surface->GetCount(id); ++i)
      if (surface->GetItemText(id, i) == text)
        return i;
    return -1;
  }

  // Declaration order matters here: loop is built on env's clock, prompts and context on fakes,
  // and context also takes station's address. Destruction runs in reverse, so the users go before
  // what they refer to.
  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  plat::ScopedPromptService prompts{fakes.prompt};
  InputPageFakeStation station;
  const WindowContext context = WindowContext(fakes.services).Offer<InputPageView>(&station);
  // Both stay null in the tests that use the model alone; Open sets them.
  plat::FakeSurface *surface = nullptr;
  CPageInput *page = nullptr;
};

TEST_F(InputPageTest, LoadShowsTheDefaultsAndQuantitiesAsNumbers) {
  const InputFields f = InputPageModel::Load();
  EXPECT_TRUE(f.tabByDefault);
  EXPECT_TRUE(f.showExtraCustomerField);
  EXPECT_TRUE(f.allowChangeCustomer);
  EXPECT_TRUE(f.allowAllocAcross);
  EXPECT_TRUE(f.quantityCalc);
  EXPECT_TRUE(f.priceFilterOn);
  EXPECT_TRUE(f.showLocateOnReject);
  EXPECT_FALSE(f.supervisor);
  EXPECT_EQ(f.singleOrderLimit, "10000");
  EXPECT_EQ(f.singleOrderDollarLimit, "500000");
  EXPECT_EQ(f.assignmentDollarLimit, "500000");
  EXPECT_EQ(f.fxDollarLimit, "1000000");
  EXPECT_EQ(f.firm, "DOV");
  EXPECT_EQ(f.extraDescription, "Extra");
  EXPECT_EQ(f.optionTif, "DAY");
  EXPECT_EQ(f.openClose, "None");
  EXPECT_EQ(f.maxShow, "100");
  // An unset quantity stays blank instead of turning into 0.
  EXPECT_EQ(f.minQuantityStock, "");
  // Money ranges show two decimals, percents only the digits they need: 0.00 against 1.5 and 2.
  EXPECT_EQ(f.range, "0.00");
  EXPECT_EQ(f.percent, "1.5");
  EXPECT_EQ(f.percentOther, "2");

  // Grouping commas go, whole numbers get no decimals and fractions get two, so 100.5 shows as
  // 100.50. Text that reads as no number comes back unchanged.
  const std::pair<const char *, const char *> shown[] = {
      {"", ""}, {"0", "0"}, {"1,500", "1500"}, {"100.5", "100.50"}, {"abc", "abc"}};
  for (const auto &[stored, expected] : shown)
    EXPECT_EQ(InputPageModel::QuantityShown(stored), expected) << stored;
}

TEST_F(InputPageTest, ApplyWritesInOrderTellsTheBarAndHandsTheDocumentItsValues) {
  InputFields f = InputPageModel::Load();
  f.competingMarketMaker = true;
  f.tabByDefault = false;
  f.singleOrderLimit = "2,500";
  f.singleOrderDollarLimit = "125000.75";
  f.maxShow = "1,000";
  f.maxShowOption = "0";
  // A blank range counts as zero and is stored as "0"; it isn't refused.
  f.range = " ";
  // 0 and 100 sit on the two ends of the accepted percent range, and both must pass.
  f.percent = "0";
  f.percentOther = "100";
  f.autoCancelOrChange = true;
  const InputPageModel::ApplyResult result = InputPageModel::Apply(f, station);
  ASSERT_FALSE(result.refusal) << result.refusal->text;
  // The document's values come last and once, after the order bar and the option windows were
  // told.
  EXPECT_EQ(station.calls, (std::vector<std::string>{"tab-", "extra+", "cmm+", "options", "values"}));
  // A setting added to Apply changes this count, and the two checks after it if it is written
  // first or last.
  EXPECT_EQ(result.keysWritten.size(), 33u);
  EXPECT_EQ(result.keysWritten.front(), "Rir/TabByDefault");
  EXPECT_EQ(result.keysWritten.back(), "Input/ShowLocateOnReject");
  EXPECT_EQ(dov::GetIniString("Input", "SingleOrderLimit", ""), "2500");
  EXPECT_EQ(dov::GetIniString("Input", "SingleOrderDollarLimit", ""), "125000.75");
  EXPECT_EQ(dov::GetIniString("Input", "DefaultMaxShow", ""), "1000");
  EXPECT_EQ(dov::GetIniString("Input", "DefaultMaxShowOption", ""), "0");
  EXPECT_EQ(dov::GetIniString("Input", "PriceFilterRange", ""), "0");
  EXPECT_EQ(dov::GetIniString("Input", "PriceFilterRangePercent", ""), "0");
  EXPECT_EQ(station.values.singleOrderLimit, 2500);
  // The ini keeps the cents, the document gets whole dollars: 125000.75 is stored and 125000
  // handed over, cut rather than rounded.
  EXPECT_EQ(station.values.singleOrderDollarLimit, 125000);
  EXPECT_TRUE(station.values.autoCancelOrChange);
  EXPECT_EQ(station.values.priceFilterRangePercent, 0);
  EXPECT_EQ(station.values.priceFilterRangePercentOther, 100);
}

// The code is trimmed and capitalised, then kept only at a length of three: "xyz" gives XYZ and "
// K2W " gives K2W, digit included. A wrong length falls back to DOV without a refusal.
TEST_F(InputPageTest, FirmCodesAreThreeCapitalsOrTheDefault) {
  const std::pair<const char *, const char *> firms[] = {
      {"ab", "DOV"}, {"abcd", "DOV"}, {"xyz", "XYZ"}, {" K2W ", "K2W"}, {"", "DOV"}};
  for (const auto &[typed, stored] : firms) {
    InputFields f = InputPageModel::Load();
    f.firm = typed;
    ASSERT_FALSE(InputPageModel::Apply(f, station).refusal);
    EXPECT_EQ(dov::GetIniString("Rir", "Firm", ""), stored) << typed;
    EXPECT_EQ(station.values.firm, stored);
  }
}

TEST_F(InputPageTest, ARefusedNumberKeepsWhatWasWrittenBeforeItAndTheDocumentTakesExactlyThat) {
  // One row per refused field. The lambdas capture nothing, so they convert to the plain function
  // pointer in change.
  struct Case {
    const char *name;
    void (*change)(InputFields &);
    int focus;
    const char *text;
    const char *lastKey; // the last key written before the refusal
  };
  // lastKey pins the moment of each check: a number is checked just before its own write, not up
  // front with the others. A bad percent therefore fails with PriceFilterRangeOther already
  // stored, a bad other percent with PriceFilterRangePercent stored too.
  const Case cases[] = {
      {"percent above 100", [](InputFields &f) { f.percent = "101"; }, CPageInput::kPercent,
       "Please enter a number between 1 and 100.", "Input/PriceFilterRangeOther"},
      {"negative other percent", [](InputFields &f) { f.percentOther = "-1"; }, CPageInput::kPercentOther,
       "Please enter a number between 1 and 100.", "Input/PriceFilterRangePercent"},
      {"percent no number", [](InputFields &f) { f.percent = "abc"; }, CPageInput::kPercent,
       "Please enter a number between 1 and 100.", "Input/PriceFilterRangeOther"},
      {"negative share limit", [](InputFields &f) { f.singleOrderLimit = "-5"; }, CPageInput::kShareLimit,
       "\"Single Order Share Limit :\" must be a number of 0 or more.", "Input/RouteAwayByDefault"},
      {"fx limit no number", [](InputFields &f) { f.fxDollarLimit = "lots"; }, CPageInput::kFxLimit,
       "\"FX Money Limit :\" must be a number of 0 or more.", "Input/AssignmentDollarLimit"},
      {"money range no number", [](InputFields &f) { f.rangeOther = "1.2.3"; }, CPageInput::kRangeOther,
       "\"$ Range (+/-) :\" must be a number of 0 or more.", "Input/PriceFilterRange"},
  };
  for (const Case &c : cases) {
    InputFields f = InputPageModel::Load();
    f.range = "0.25";
    f.singleOrderLimit = "7000";
    // Serves as the marker for the document check below: it is written ahead of even the earliest
    // refusal here, the share limit.
    f.disallowAboveLimit = true;
    // Runs after the shared values so that a row can replace them, as the share limit row does
    // with 7000.
    c.change(f);
    // Without this reset, a true left by the previous row would satisfy the check on
    // disallowAboveLimit.
    station.values = {};
    const InputPageModel::ApplyResult result = InputPageModel::Apply(f, station);
    ASSERT_TRUE(result.refusal) << c.name;
    EXPECT_EQ(result.refusal->text, c.text) << c.name;
    EXPECT_EQ(result.refusal->focus, c.focus) << c.name;
    EXPECT_EQ(result.keysWritten.back(), c.lastKey) << c.name;
    // Written before the refusal, so the document has it too.
    EXPECT_TRUE(station.values.disallowAboveLimit) << c.name;
  }
  // The percent refusal comes after the money ranges: those reached the
  // document, the locate switches did not.
  InputFields f = InputPageModel::Load();
  f.range = "0.25";
  f.percent = "101";
  station.values = {};
  // The document starts at false while the fields ask for true, so a value still false afterwards
  // proves the switch was not handed over.
  station.values.showLocateOnReject = false;
  f.showLocateOnReject = true;
  ASSERT_TRUE(InputPageModel::Apply(f, station).refusal);
  EXPECT_EQ(station.values.priceFilterRange, 0.25);
  EXPECT_FALSE(station.values.showLocateOnReject);
  // No Apply in this test gets as far as this key, so the "?" fallback comes back; a key stored
  // empty would give "".
  EXPECT_EQ(dov::GetIniString("Input", "ShowLocateOnReject", "?"), "?");
}

TEST_F(InputPageTest, HiddenBoxesKeepTheirStoredValuesAndTheFilterSwitchEnablesItsRanges) {
  // Three of the boxes hidden below are seeded with the opposite of their defaults, so an OK that
  // wrote defaults for hidden boxes would be noticed.
  dov::WriteIniString("Input", "DisallowAboveLimit", "1");
  dov::WriteIniString("Input", "AllowChangeCustomer", "0");
  dov::WriteIniString("Input", "DefaultToLocated", "1");
  dov::WriteIniString("Input", "PriceFilterOn", "0");
  dov::WriteIniString("Input", "FxDollarLimit", "2,000,000");
  station.locate = {.selfLocate = false, .inHouse = true};
  station.fxTrading = false;
  Open();
  for (int hidden : {CPageInput::kDisallowAboveLimit, CPageInput::kAllowChangeCustomer, CPageInput::kDefaultToLocated,
                     CPageInput::kBlockNoLocate})
    EXPECT_FALSE(surface->IsVisible(hidden)) << hidden;
  EXPECT_TRUE(surface->IsVisible(CPageInput::kLocateOnReject));
  // Without FX trading the limit is disabled but still on the page, and its unit still shows the
  // base currency.
  EXPECT_FALSE(surface->IsEnabled(CPageInput::kFxLimit));
  EXPECT_EQ(surface->GetText(CPageInput::kFxUnit), "CHF");
  EXPECT_FALSE(surface->IsEnabled(CPageInput::kPercent));
  EXPECT_FALSE(surface->IsEnabled(CPageInput::kDisallowAboveFilter));
  surface->Click(CPageInput::kFilterOn);
  EXPECT_TRUE(surface->IsEnabled(CPageInput::kPercent));
  // Switching the filter doesn't mark the page modified, yet OK stores the new "1" below: the
  // write doesn't depend on this flag.
  EXPECT_FALSE(page->IsModified());

  surface->Click(plat::kIdOk);
  EXPECT_TRUE(surface->destroyed());
  EXPECT_EQ(dov::GetIniString("Input", "DisallowAboveLimit", ""), "1");
  EXPECT_EQ(dov::GetIniString("Input", "AllowChangeCustomer", ""), "0");
  EXPECT_EQ(dov::GetIniString("Input", "DefaultToLocated", ""), "1");
  // The disabled FX field is still read and written, which drops the commas of the seeded text.
  EXPECT_EQ(dov::GetIniString("Input", "FxDollarLimit", ""), "2000000");
  EXPECT_EQ(dov::GetIniString("Input", "PriceFilterOn", ""), "1");
}

TEST_F(InputPageTest, TheCancelDelayShowsOnlyForGoodForTimeAndIsStoredAsTyped) {
  // A stored "gf" is shown as GFT, and Apply later writes the shown text back, so the key changes
  // form.
  dov::WriteIniString("Input", "OptionTif", "gf");
  dov::WriteIniString("Input", "OptionTifCxlMin", "5");
  Open();
  ASSERT_EQ(surface->GetText(CPageInput::kOptionTif), "GFT");
  EXPECT_TRUE(surface->IsVisible(CPageInput::kCancelMinutes));
  EXPECT_EQ(surface->GetText(CPageInput::kCancelMinutes), "5");

  // Leaving GFT hides the delay fields and also clears them: back on GFT, the seeded 5 minutes are
  // gone.
  surface->Choose(CPageInput::kOptionTif, IndexOf(CPageInput::kOptionTif, "DAY"));
  EXPECT_FALSE(surface->IsVisible(CPageInput::kCancelSeconds));
  EXPECT_TRUE(page->IsModified());
  surface->Choose(CPageInput::kOptionTif, IndexOf(CPageInput::kOptionTif, "GFT"));
  EXPECT_TRUE(surface->IsVisible(CPageInput::kCancelSeconds));
  EXPECT_EQ(surface->GetText(CPageInput::kCancelMinutes), "");
  surface->Type(CPageInput::kCancelSeconds, "30");
  surface->Choose(CPageInput::kOpenClose, IndexOf(CPageInput::kOpenClose, "Close"));
  // Apply, unlike OK, leaves the page open, which the refused range further down relies on.
  surface->Click(CPageInput::kApply);
  EXPECT_EQ(dov::GetIniString("Input", "OptionTif", ""), "GFT");
  // The key was seeded with 5, so "" means the cleared field was written over it; "?" would mean
  // there is no key.
  EXPECT_EQ(dov::GetIniString("Input", "OptionTifCxlMin", "?"), "");
  EXPECT_EQ(dov::GetIniString("Input", "OptionTifCxlSec", ""), "30");
  EXPECT_EQ(dov::GetIniString("Input", "OptionOpenClose", ""), "Close");

  // A refused range shows the box and keeps the page open on the field.
  surface->Type(CPageInput::kPercentOther, "150");
  surface->Click(plat::kIdOk);
  EXPECT_FALSE(surface->destroyed());
  EXPECT_EQ(fakes.prompt.last().text, "Please enter a number between 1 and 100.");
  EXPECT_EQ(surface->GetFocus(), CPageInput::kPercentOther);
  // The page still works after a refusal, and this button reaches the station directly, without an
  // Apply.
  surface->Click(CPageInput::kChangeExchange);
  EXPECT_EQ(station.calls.back(), "exchange");
}

} // namespace
} // namespace qel
