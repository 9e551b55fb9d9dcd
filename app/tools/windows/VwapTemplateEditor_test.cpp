/*
 * Drives the strategy template editor through its registered window kind, with a real template
 * manager writing into a temporary folder and fakes for the dialog surface, the prompts and the
 * station. A test queues a script and then opens the window; the script runs inside the modal
 * call, where it types, clicks and looks at the controls. After the call returns, the test reads
 * the answer code, the manager's templates and the files on disk. The tables of cases share one
 * manager and one folder within a test, so their loops clear prompts or remove templates where an
 * earlier case would disturb the next.
 */
#include "app/tools/windows/StrategyTemplateDesk.h"
#include "app/tools/windows/VwapTemplateEditor.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/tools/strategy/StrategyTemplateManager.h"
#include "app/tools/testing/FakeVwapEditorViews.h"
#include "app/ui/context/WindowKinds.h"
#include "libdov/log/testing/ScopedTraceLines.h"
#include "platform/core/File.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/TempDir.h"

namespace qel {
namespace {

using D = CStrategyVwap;
using Props = std::map<std::string, std::string>;
using Script = std::function<void(plat::FakeSurface &)>;

// GoogleTest builds a new fixture for each test, so templates, files and prompts do not carry over
// between tests, only between the cases looped over inside one.
class VwapTemplateEditorTest : public ::testing::Test {
protected:
  // One fake answers both interfaces, and the window kind finds them through the context. The view
  // hands out whatever manager pointer it holds when asked, which lets a test swap in another
  // manager later.
  VwapTemplateEditorTest() {
    views.manager = &manager;
    context.Offer<VwapTemplateEditorView>(&views).Offer<VwapRouteView>(&views);
    RegisterVwapTemplateEditor(kinds);
  }

  // A VWAP template in the manager (not yet on disk) with the settings given.
  StrategyTemplate &AddTemplate(const std::string &name, const Props &props) {
    // The reference is taken before the pointer is moved away. It stays good because moving a
    // unique_ptr changes the owner, not the address of the template.
    auto made = std::make_unique<StrategyTemplate_VWAP>(&manager);
    StrategyTemplate &t = *made;
    t.SetName(name);
    for (const auto &[key, value] : props)
      t.m_Properties.SetProperty(key, value);
    manager.AddTemplate(std::move(made));
    return t;
  }

  // Opens the editor on a template (empty: a new one) and runs the script.
  WindowAnswer<std::string> Open(const std::string &name, const Script &script) {
    // The script has to be queued before the window opens, since the modal call runs it and
    // returns only when the dialog is done. Capturing it by reference is enough for the same
    // reason.
    fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) { script(s); });
    return kinds.Open(kVwapTemplateEditorKind, context, StrategyEditorRequest{.name = name});
  }

  std::string Value(const std::string &name, const std::string &key) {
    StrategyTemplate *t = manager.FindTemplate(name);
    return t ? t->m_Properties.GetProperty(key).Value : "<none>";
  }

  // Looks at the disk and not at the manager's list; a template can be in the list without a file,
  // as after AddTemplate.
  bool FileOf(const std::string &name) { return plat::FileExists(dir.File(name + ".StrategyTemplate")); }

  // Declared ahead of the manager, which takes its path on construction. Members are destroyed in
  // reverse order, so the folder also outlasts the manager.
  testkit::TempDir dir;
  StrategyTemplateManager manager{nullptr, dir.path()};
  FakeVwapEditorViews views;
  plat::FakeWindowServices fakes;
  WindowContext context{fakes.services};
  WindowKinds kinds;
};

// A form the checks accept: participation of 10%, market pricing.
void VwapEdFillGood(plat::FakeSurface &s, const std::string &name) {
  // Callers may type over any of these values afterwards. The focus is taken off the percent box
  // as a trader would do, so that the rate depending on it can follow the 10.
  s.Type(D::kName, name);
  s.Click(vwapctl::kParticipationMode);
  s.Type(vwapctl::kPercentGoAlong, "10");
  s.LeaveFocus(vwapctl::kPercentGoAlong);
  s.Click(vwapctl::kPriceMarket);
}

// Every case starts from the accepted form and then spoils one thing, so the refusal can be put
// down to that change alone. The template A_B exists only for the case of the taken name.
TEST_F(VwapTemplateEditorTest, EachRefusalShowsItsTextFocusesItsControlAndSavesNothing) {
  AddTemplate("A_B", {});
  // The change runs after the good values were typed; the focus is the control expected to hold it
  // once the refusal was shown.
  struct Case {
    const char *name;
    Script change;
    const char *message;
    int focus;
  };
  using namespace vwapctl;
  // The name "a:b" passes the name rule's place in the order but is stored in upper case with '_'
  // for ':', which gives A_B, so the comparison must use the stored form and not the typed one.
  const Case cases[] = {
      {"empty name", [](auto &s) { s.Type(D::kName, "   "); }, vwaptext::kEnterFileName, D::kName},
      {"name outside the rule", [](auto &s) { s.Type(D::kName, "a/b"); }, vwaptext::kNameRule, D::kName},
      {"name stored like another's", [](auto &s) { s.Type(D::kName, "a:b"); }, vwaptext::kNameTaken, D::kName},
      {"description with angles", [](auto &s) { s.Type(D::kDescription, "x<y"); }, vwaptext::kDescriptionAngles,
       D::kDescription},
      {"open and close above 100",
       [](auto &s) {
         // Each share is fine by itself; only the sum, 60 + 41 = 101, goes over 100.
         s.Type(D::kMarketOnOpen, "60");
         s.Type(D::kMarketOnClose, "41");
       },
       vwaptext::kTotalPercent, D::kMarketOnOpen},
      {"three completion options",
       [](auto &s) {
         s.Click(kStartChecked);
         s.Click(kFinishChecked);
         s.Click(kDurationChecked);
       },
       vwaptext::kTwoOfThree, kStartChecked},
      {"sizes past the single-order limit",
       [](auto &s) {
         // The large number goes into the minimum, yet the focus is expected on the maximum.
         s.Click(kSizes);
         s.Type(kQuantityMinimum, "20000");
       },
       vwaptext::kSingleOrderLimit, kQuantityMaximum},
      {"market-based without a basis", [](auto &s) { s.Click(D::kPriceMarketBased); }, vwaptext::kSelectRealTimeBasis,
       kPriceLast},
      {"child show as letters", [](auto &s) { s.Type(kMaxShowForSlaves, "lots"); }, vwaptext::kChildShowWhole,
       kMaxShowForSlaves},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Without clearing, refusals of earlier cases would still be counted by the size check below.
    fakes.prompt.Clear();
    const auto result = Open("", [&](plat::FakeSurface &s) {
      VwapEdFillGood(s, "GOOD");
      c.change(s);
      s.Click(D::kSave);
      EXPECT_EQ(s.GetFocus(), c.focus);
      // A refused save leaves the dialog open, so the script has to end it itself. The cancel code
      // checked afterwards also shows that the save did not close the window with OK.
      s.Click(plat::kIdCancel);
    });
    EXPECT_EQ(result.code, plat::kIdCancel);
    ASSERT_EQ(fakes.prompt.shown().size(), 1u);
    EXPECT_EQ(fakes.prompt.last().text, c.message);
    // The one template left is A_B: a refused new template must reach neither the manager's list
    // nor the folder.
    EXPECT_EQ(manager.Templates().size(), 1u);
    EXPECT_FALSE(FileOf("GOOD"));
  }
}

TEST_F(VwapTemplateEditorTest, ANewTemplateIsStampedUpperCasedAndWritten) {
  const auto result = Open("", [&](plat::FakeSurface &s) {
    // Blanks at both ends and small letters are typed on purpose; the stored name loses the blanks
    // and is upper-cased, and the file carries that form.
    VwapEdFillGood(s, "  new one ");
    s.Type(D::kDescription, "desc");
    s.Click(vwapctl::kDurationChecked); // refused first: no minutes
    s.Click(D::kSave);
    EXPECT_EQ(s.GetText(D::kName), "NEW ONE") << "the stored form shows from the first attempt on";
    // Only the missing minutes are added before the second save, so the form must have kept
    // everything else through the refusal.
    s.Type(vwapctl::kDurationMinutes, "30");
    s.Click(D::kSave);
  });
  EXPECT_EQ(result.code, plat::kIdOk);
  EXPECT_EQ(result.output, "NEW ONE");
  EXPECT_TRUE(FileOf("NEW ONE"));
  // The stamp is the branch code and the trader id of the fake view, joined by '_'.
  EXPECT_EQ(Value("NEW ONE", "$AuthoredBy"), "BR1_T7");
  EXPECT_EQ(Value("NEW ONE", "$Description"), "desc");
  EXPECT_EQ(Value("NEW ONE", "$ClassName"), "VWAP");
  EXPECT_EQ(Value("NEW ONE", "DurationMinutes"), "30.");
}

// The old file may go only if the stored name really changed. Typing "old" for OLD gives the same
// stored name, and deleting then would remove the file just written.
TEST_F(VwapTemplateEditorTest, RenamingWritesTheNewFileAndDeletesTheOldOneOnly) {
  struct Case {
    const char *name;
    const char *typed;
    std::vector<std::string> files;
  };
  const Case cases[] = {
      {"own name", "old", {"OLD"}},
      {"new name", "newer", {"NEWER"}},
      // ':' stores as '_': a different stored name, so the old file goes.
      {"name the setter changes", "new:er", {"NEW_ER"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share a manager and a folder, so templates of the previous case are removed
    // together with their files; otherwise a name could be taken or an old file be mistaken for a
    // new one.
    for (const std::string &stale : {"OLD", "NEWER", "NEW_ER"})
      if (StrategyTemplate *t = manager.FindTemplate(stale))
        manager.RemoveAndDeleteFile(*t, nullptr);
    StrategyTemplate &t = AddTemplate("OLD", {{"PercentGoAlong", "10."}, {"$AuthoredBy", ""}});
    // Writes OLD to disk first, so that a rename has a file to delete. AddTemplate alone would
    // leave nothing there.
    ASSERT_EQ(manager.SaveTemplate(t), 0);
    Open("OLD", [&](plat::FakeSurface &s) {
      s.Type(D::kName, c.typed);
      s.Click(vwapctl::kPriceMarket);
      s.Click(D::kSave);
    });
    for (const std::string &name : {"OLD", "NEWER", "NEW_ER"}) {
      // All three names are looked up in each case, which catches a missing new file as well as an
      // old one left behind.
      const bool wanted = std::find(c.files.begin(), c.files.end(), name) != c.files.end();
      EXPECT_EQ(FileOf(name), wanted) << name;
    }
    ASSERT_EQ(manager.Templates().size(), 1u);
    // Comparing addresses shows that the editor changed the manager's own template and did not
    // replace it by a copy, so references held elsewhere stay good.
    EXPECT_EQ(manager.Templates()[0].get(), &t);
    EXPECT_EQ(t.GetAuthoredBy(), "") << "an empty author stays empty";
  }
}

// Two separate points: the stamp is written to the template even if the save is then refused, and
// a failed write is reported without closing the dialog.
TEST_F(VwapTemplateEditorTest, TheAuthorStampChangesBeforeTheChecksAndAFailedWriteKeepsTheWindowOpen) {
  // A price basis of neither kind: the save is refused.
  StrategyTemplate &t =
      AddTemplate("MINE", {{"$AuthoredBy", "XX_YY"}, {"PercentGoAlong", "10."}, {"Price_Mkt_Based_or_Pegged", "2"}});
  Open("MINE", [&](plat::FakeSurface &s) {
    s.Click(D::kSave); // refused: no price basis
    EXPECT_EQ(fakes.prompt.last().text, vwaptext::kSelectPriceBasis);
    s.Click(plat::kIdCancel);
  });
  // The dialog was cancelled after a refusal, and still XX_YY has become BR1_T7 in the manager's
  // template. The stamp is therefore not undone by Cancel.
  EXPECT_EQ(t.GetAuthoredBy(), "BR1_T7");

  // A folder that cannot be made: every write fails.
  plat::FakeWindowServices other;
  testkit::TempDir blocked;
  const std::string file = blocked.File("file");
  // A plain file now sits where the manager would need a folder, so "file/sub" cannot be created
  // whatever rights the test runs with.
  testkit::WriteAll(file, "x");
  StrategyTemplateManager broken(nullptr, file + "/sub");
  // The editor asks the view for the manager, so changing the pointer here is enough to make the
  // next window use the failing one.
  views.manager = &broken;
  const auto result = Open("", [&](plat::FakeSurface &s) {
    VwapEdFillGood(s, "NEVER");
    s.Click(D::kSave);
    EXPECT_EQ(fakes.prompt.last().text, vwaptext::kNotSaved);
    EXPECT_EQ(fakes.prompt.last().caption, "QEL");
    s.Click(plat::kIdCancel);
  });
  EXPECT_EQ(result.code, plat::kIdCancel);
  // The manager took the new template before the write was tried, and the failure does not take it
  // out again.
  ASSERT_EQ(broken.Templates().size(), 1u) << "the template stays in the list";
  EXPECT_EQ(broken.Templates()[0]->GetName(), "NEVER");
}

TEST_F(VwapTemplateEditorTest, EachSettingShowsAndSavesAsTheTemplateHoldsIt) {
  using namespace vwapctl;
  // The props are the stored settings before opening, and seeAndChange checks what the dialog
  // shows before it edits. Only the keys in saved are compared afterwards, so a change to some
  // other key would pass unnoticed here.
  struct Case {
    const char *name;
    Props props;
    std::function<void(plat::FakeSurface &)> seeAndChange;
    Props saved;
  };
  // Values are compared as exact text: "10." and "10" differ, so a case must spell a number as the
  // template stores it.
  const Case cases[] = {
      {"participation rate as market percent",
       {{"PercentGoAlong", "10."}, {"IncreaseParticipationBecauseOfGoodPrice_ParticipationRateChange_Percent", "50."}},
       [](auto &s) {
         // The stored change is relative to the go-along rate, but the box shows the resulting
         // rate: 10 * (1 + 50 / 100) = 15. Typing 20 goes the other way, (20 / 10 - 1) * 100 =
         // 100, which is the value saved.
         EXPECT_EQ(s.GetCheck(kParticipationMode), plat::kBstChecked);
         EXPECT_EQ(s.GetText(kRateAsMarketPercent), "15.00");
         EXPECT_EQ(s.GetText(kRateLabel), "% price change needed to reach 15% of market volume:");
         s.Type(kRateAsMarketPercent, "20");
       },
       {{"IncreaseParticipationBecauseOfGoodPrice_ParticipationRateChange_Percent", "100."}}},
      {"empty rate takes the go-along",
       {{"PercentGoAlong", "10."}, {"IncreaseParticipationBecauseOfGoodPrice_ParticipationRateChange_Percent", "50."}},
       [](auto &s) { s.Type(kRateAsMarketPercent, "0"); },
       {{"IncreaseParticipationBecauseOfGoodPrice_ParticipationRateChange_Percent", "0."}}},
      {"time slice leaves the rates",
       {{"PercentGoAlong", "10."},
        {"IncreaseParticipationBecauseOfGoodPrice_ParticipationRateChange_Percent", "50."},
        {"IncreaseParticipationBecauseOfGoodPrice_PriceRange_Percent", "2."},
        {"MinDurationMinutes", "5"}},
       [](auto &s) { s.Click(kTimeSlice); },
       {{"PercentGoAlong", "0."},
        {"MinDurationMinutes", "0"},
        {"TimeSlice", "Y"},
        {"IncreaseParticipationBecauseOfGoodPrice_ParticipationRateChange_Percent", "50."},
        {"IncreaseParticipationBecauseOfGoodPrice_PriceRange_Percent", "2."}}},
      {"sizes with a maximum of 0",
       {{"PercentGoAlong", "10."}},
       [](auto &s) {
         // A maximum of 0 is not saved as 0 but takes the minimum, here 200, so the saved range is
         // never upside down in this case.
         EXPECT_EQ(s.GetCheck(kSizes), plat::kBstUnchecked);
         s.Click(kSizes);
         s.Type(kQuantityMinimum, "200");
         s.Type(kQuantityMaximum, "0");
       },
       {{"QuantityMinimum", "200"}, {"QuantityMaximum", "200"}}},
      {"hidden children show 0 and save 500",
       {{"PercentGoAlong", "10."}, {"HiddenOrder", "Y"}, {"MaxShowForSlaves", "300"}},
       [](auto &s) {
         // The stored 300 is not shown while the order is hidden, because 0 in this box means
         // hidden. Typing 500 must therefore do two things, save the number and switch HiddenOrder
         // off.
         EXPECT_EQ(s.GetText(kMaxShowForSlaves), "0");
         s.Type(kMaxShowForSlaves, "500");
       },
       {{"MaxShowForSlaves", "500"}, {"HiddenOrder", "N"}}},
      {"a typed 0 hides the children",
       {{"PercentGoAlong", "10."}},
       [](auto &s) { s.Type(kMaxShowForSlaves, " 0 "); },
       {{"HiddenOrder", "Y"}}},
      {"weight out of range opens as 5",
       {{"PercentGoAlong", "10."},
        {"Price_Mkt_Based_or_Pegged", "1"},
        {"Price_BidAskLastMid", "3"},
        {"DynamicAggressivenessAdjustment", "Y"},
        {"DynamicAggressivenessWeight", "11"},
        {"AggressivenessAdjustment_PriceIncrement", "0."}},
       [](auto &s) {
         // The stored weight 11 and increment 0 are both replaced on opening, by 5 and 1.00.
         // Saving without touching them writes the replacements, so just opening and saving
         // changes such a template.
         EXPECT_EQ(s.GetCheck(kPriceMid), plat::kBstChecked);
         EXPECT_EQ(s.GetText(kWeight), "5");
         EXPECT_EQ(s.GetText(kIncrement), "1.00");
         EXPECT_TRUE(s.control(kAvoidLiquidity).enabled);
       },
       {{"DynamicAggressivenessWeight", "5"}, {"AggressivenessAdjustment_PriceIncrement", "1."}}},
      {"unchecked randomizing saves -1",
       {{"PercentGoAlong", "10."},
        {"Price_Mkt_Based_or_Pegged", "1"},
        {"Price_BidAskLastMid", "2"},
        {"RandomizePriceCentsBelow", "3"},
        {"StayWithinBidAsk", "Y"}},
       [](auto &s) {
         // Unchecking shows 0 in the box but must save -1, the value that stands for no
         // randomizing; StayWithinBidAsk goes off along with it.
         EXPECT_EQ(s.GetText(kRandomizeCents), "3");
         EXPECT_EQ(s.GetCheck(kStayWithinBidAsk), plat::kBstChecked);
         s.Click(kRandomizePrice);
         EXPECT_EQ(GetWindowDouble(s, kRandomizeCents), 0);
       },
       {{"RandomizePriceCentsBelow", "-1"}, {"StayWithinBidAsk", "N"}}},
      {"market pricing clears the price settings",
       {{"PercentGoAlong", "10."},
        {"Price_Mkt_Based_or_Pegged", "0"},
        {"DynamicAggressivenessAdjustment", "Y"},
        {"DynamicAggressivenessWeight", "7"},
        {"AvoidRemovingLiquidity", "Y"},
        {"RandomizePriceCentsBelow", "4"},
        {"StayWithinBidAsk", "Y"},
        {"Convert2MktOrCxl_From", "30"},
        {"Convert2MktOrCxl_MKT", "Y"}},
       [](auto &s) {
         // Market pricing resets the randomizing, aggressiveness and liquidity settings on save,
         // whereas the values for unexecuted orders survive although their controls are disabled.
         // A disabled control therefore does not always mean a cleared setting.
         EXPECT_EQ(s.GetCheck(kPriceMarket), plat::kBstChecked);
         EXPECT_FALSE(s.control(kDynamicAggressiveness).enabled);
         EXPECT_FALSE(s.control(kConvertFrom).enabled);
         EXPECT_EQ(s.GetText(kConvertFrom), "30") << "the unexecuted-order values show, disabled";
         EXPECT_EQ(s.GetCheck(kChangeToMarket), plat::kBstChecked);
       },
       {{"Price_Mkt_Based_or_Pegged", "0"},
        {"RandomizePriceCentsBelow", "-1"},
        {"StayWithinBidAsk", "N"},
        {"DynamicAggressivenessAdjustment", "N"},
        {"AvoidRemovingLiquidity", "N"},
        {"DynamicAggressivenessWeight", "0"},
        {"AggressivenessAdjustment_PriceIncrement", "1."},
        {"Convert2MktOrCxl_From", "30"},
        {"Convert2MktOrCxl_MKT", "Y"}}},
      {"start time and odd lots",
       {{"PercentGoAlong", "10."}, {"StartTimeMinimum_HHMMSS", "100000"}, {"UseOddLotSizes", "Y"}},
       [](auto &s) {
         // The property holds only a time of day, 100000 for 10:00:00, so the day 17 in the picker
         // has to come from the view's New York date.
         EXPECT_EQ(s.GetCheck(kStartChecked), plat::kBstChecked);
         plat::SystemTime time;
         ASSERT_TRUE(s.GetDateTime(kStartTime, time));
         EXPECT_EQ(time.wHour, 10);
         EXPECT_EQ(time.wDay, 17);
         EXPECT_EQ(s.GetCheck(kUseOddLots), plat::kBstChecked);
       },
       {{"StartTimeMinimum_HHMMSS", "100000"}, {"UseOddLotSizes", "Y"}}},
      {"volume delta",
       {{"PercentGoAlong", "10."}, {"VolumeIncrementToIgnore", "0"}},
       [](auto &s) {
         // A stored 0 means that nothing is ignored, and it shows as an empty box and not as "0".
         EXPECT_EQ(s.GetText(kIgnoreDeltaText), "");
         s.Click(kIgnoreDelta);
         s.Type(kIgnoreDeltaText, "2500");
       },
       {{"VolumeIncrementToIgnore", "2500"}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Every case uses the name T, so the previous one is removed first; FindTemplate in Value
    // would otherwise have two to choose from.
    if (StrategyTemplate *old = manager.FindTemplate("T"))
      manager.RemoveAndDeleteFile(*old, nullptr);
    AddTemplate("T", c.props);
    const auto result = Open("T", [&](plat::FakeSurface &s) {
      c.seeAndChange(s);
      s.Click(D::kSave);
      // Saving is expected to succeed in all cases, so the text of an unexpected refusal is
      // reported; the wrong answer code alone would not tell the reason.
      if (!fakes.prompt.shown().empty())
        ADD_FAILURE() << fakes.prompt.last().text;
    });
    EXPECT_EQ(result.code, plat::kIdOk);
    // Reads the template in the manager, not the text of its file.
    for (const auto &[key, value] : c.saved)
      EXPECT_EQ(Value("T", key), value) << key;
  }
}

TEST_F(VwapTemplateEditorTest, RulesKeepTheControlsConsistent) {
  using namespace vwapctl;
  // One dialog is used from start to end, so each block begins with what the blocks before it left
  // in the controls. Inserting a step can change what later ones see.
  Open("", [&](plat::FakeSurface &s) {
    // The route list: an empty entry first, no Ping-, MASTER routes.
    std::vector<std::string> items;
    for (int i = 0; i < s.GetCount(kRoute); ++i)
      items.push_back(s.GetItemText(kRoute, i));
    // The positions matter below: Choose with 3 picks NYSE and with 1 picks ARCA.
    EXPECT_EQ(items, (std::vector<std::string>{"", "ARCA", "DEFAULT", "NYSE"}));
    // The balance text.
    s.Type(D::kMarketOnOpen, "10");
    s.Type(D::kMarketOnClose, "15");
    EXPECT_EQ(s.GetText(D::kBalanceGroup), "The balance of the order, 75 percent should be handled as follows:");
    s.Type(D::kMarketOnOpen, "60");
    s.Type(D::kMarketOnClose, "40");
    EXPECT_EQ(s.GetText(D::kBalanceGroup), "The balance of the order, 25 percent should be handled as follows:")
        << "no balance left keeps the text of 60 and 15";
    // The fraction is cut off and not rounded: 10.9 counts as 10, which leaves 90, where rounding
    // to 11 would leave 89.
    s.Type(D::kMarketOnOpen, "10.9");
    s.Type(D::kMarketOnClose, "0");
    EXPECT_EQ(s.GetText(D::kBalanceGroup), "The balance of the order, 90 percent should be handled as follows:");
    // Destination lists: an exchange route offers No Route Away.
    s.Click(kAddDefault);
    EXPECT_EQ(s.GetText(kDestination), "") << "the empty entry adds nothing";
    s.Choose(kRoute, 3);
    EXPECT_TRUE(s.control(kNoRouteAway).visible);
    EXPECT_EQ(s.GetCheck(kNoRouteAway), plat::kBstChecked);
    s.Click(kAddDefault);
    s.Choose(kRoute, 1);
    EXPECT_FALSE(s.control(kNoRouteAway).visible);
    s.Click(kAddDefault);
    // The '*' marks an entry added while No Route Away was checked. ARCA has none, since the box
    // is hidden for it, even though it was checked for NYSE just before.
    EXPECT_EQ(s.GetText(kDestination), "NYSE*;ARCA;");
    s.Click(kAddDefault);
    EXPECT_EQ(fakes.prompt.last().text, vwaptext::kDestinationAdded);
    EXPECT_EQ(s.GetText(kDestination), "NYSE*;ARCA;");
    // The two lists are separate: ARCA is refused a second time as a destination but can still be
    // added for removing liquidity, and deleting the defaults clears only the first list.
    s.Click(kAddRemoveLiquidity);
    EXPECT_EQ(s.GetText(kRemoveLiquidity), "ARCA;");
    s.Click(kDeleteDefaults);
    EXPECT_EQ(s.GetText(kDestination), "");
    // More and Less exclude each other; both may be off.
    s.Click(D::kPriceMarketBased);
    s.Click(kMore);
    s.Click(kLess);
    EXPECT_EQ(s.GetCheck(kMore), plat::kBstUnchecked);
    EXPECT_EQ(s.GetCheck(kLess), plat::kBstChecked);
    s.Click(kLess);
    EXPECT_EQ(s.GetCheck(kLess), plat::kBstUnchecked);
    // Dynamic aggressiveness opens its controls with 5 and 1.
    EXPECT_FALSE(s.control(kWeight).enabled);
    s.Click(kDynamicAggressiveness);
    EXPECT_TRUE(s.control(kWeight).enabled);
    EXPECT_EQ(s.GetText(kWeight), "5");
    s.Click(kAvoidLiquidity);
    EXPECT_TRUE(s.control(kAvoidUntil).enabled);
    s.Click(kDynamicAggressiveness);
    // Switching the parent box off must also uncheck the box under it and disable that box's own
    // field, or a setting could stay on where the trader can no longer reach it.
    EXPECT_EQ(s.GetCheck(kAvoidLiquidity), plat::kBstUnchecked);
    EXPECT_FALSE(s.control(kAvoidUntil).enabled);
    // Balance modes: the outside-limit box only outside match mode.
    s.Click(kMatchMode);
    EXPECT_FALSE(s.control(kIgnoreOutsideLimit).enabled);
    EXPECT_TRUE(s.control(kRateChangeMatch).enabled);
    s.Type(kRateChangeMatch, "50");
    // The label gives normal volume plus the change, 100 + 50 = 150, whereas in participation mode
    // the box itself holds the resulting rate.
    EXPECT_EQ(s.GetText(kRateChangeLabel), "% price change needed to reach 150.00 of normal volume:");
    s.Click(kParticipationMode);
    EXPECT_TRUE(s.control(kIgnoreOutsideLimit).enabled);
    // Leaving match mode zeroes its rate, so the 50 typed there cannot be carried into the
    // participation settings.
    EXPECT_EQ(GetWindowDouble(s, kRateChangeMatch), 0);
    s.Type(kPercentGoAlong, "12");
    s.LeaveFocus(kPercentGoAlong);
    EXPECT_EQ(s.GetText(kRateAsMarketPercent), "12.00");
    // Unexecuted-order actions exclude each other; Clear Screen resets.
    s.Click(kChangeToMarket);
    EXPECT_EQ(s.GetCheck(kDoNothing), plat::kBstUnchecked);
    // The form is cancelled and never saved, so the '?' does not meet the name rule.
    s.Type(D::kName, "KEEP?");
    s.Click(D::kClearScreen);
    EXPECT_EQ(s.GetText(D::kName), "") << "a new template's name is cleared";
    EXPECT_EQ(s.GetCheck(kDoNothing), plat::kBstChecked);
    EXPECT_EQ(s.GetText(kQuantityMinimum), "100");
    s.Click(plat::kIdCancel);
  });
}

TEST_F(VwapTemplateEditorTest, OnlyAVwapTemplateOpensByName) {
  // Has to exist before the windows are opened, as it collects the trace lines written during its
  // lifetime.
  dov::ScopedTraceLines trace;
  auto maxShow = std::make_unique<StrategyTemplate_MaxShow>(&manager);
  maxShow->SetName("MS");
  manager.AddTemplate(std::move(maxShow));
  // No script is queued, because the request must be turned down before a dialog is shown. A
  // template of another kind and an unknown name are treated alike.
  EXPECT_FALSE(kinds.Open(kVwapTemplateEditorKind, context, StrategyEditorRequest{.name = "MS"}).opened);
  EXPECT_FALSE(kinds.Open(kVwapTemplateEditorKind, context, StrategyEditorRequest{.name = "NONE"}).opened);
  EXPECT_TRUE(trace.Has("CStrategyVwap: no VWAP template named 'MS'"));
}

TEST_F(VwapTemplateEditorTest, APastedCopyIsTheEditorsUntilSaved) {
  StrategyTemplate &original = AddTemplate("ORIG", {{"PercentGoAlong", "12."}});
  StrategyPropertyMap copy;
  // The editor gets the properties alone, with no link to the template they came from; the map
  // must live until Open returns because the request holds its address.
  original.m_Properties.CopyInto(copy);
  fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    EXPECT_EQ(s.GetText(D::kName), "");
    EXPECT_EQ(s.GetText(vwapctl::kPercentGoAlong), "12.00");
    // ORIG is refused here although the settings came from it. A pasted copy is a new template, so
    // the name of its source counts as taken like that of any other.
    s.Type(D::kName, "ORIG");
    s.Click(vwapctl::kPriceMarket);
    s.Click(D::kSave);
    EXPECT_EQ(fakes.prompt.last().text, vwaptext::kNameTaken);
    s.Type(D::kName, "COPY");
    s.Click(D::kSave);
  });
  const auto result = kinds.Open(kVwapTemplateEditorKind, context, StrategyEditorRequest{.copy = &copy});
  EXPECT_EQ(result.code, plat::kIdOk);
  // The original stays in the list beside the copy, which joined it only with the successful save.
  EXPECT_EQ(manager.Templates().size(), 2u);
  EXPECT_EQ(Value("COPY", "PercentGoAlong"), "12.");
  EXPECT_TRUE(FileOf("COPY"));
}

} // namespace
} // namespace qel
