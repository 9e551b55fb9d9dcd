/*
 * Drives the strategy manager and the apply dialog through fake window services, so the rules of
 * the lists, the prompts and the results can be checked without a real window. A test adds
 * templates to the shared manager, queues a script for each dialog it expects, then opens the
 * first one; the script runs while that dialog is modal and clicks its controls. Checks inside a
 * script see the dialog's live state, and those after it see what outlives the dialog: prompts,
 * editors asked for, the manager's templates and the returned choice. Options on the desk or the
 * manager have to be set before the dialog opens, since the lists are filled at that point.
 */
#include "app/tools/windows/StrategyTemplateList.h"

#include <gtest/gtest.h>

#include <any>
#include <filesystem>

#include "app/tools/testing/FakeStrategyWindowViews.h"
#include "app/tools/testing/StrategyEngineTest.h"
#include "app/tools/windows/MaxShowTemplateEditor.h"
#include "app/ui/context/DialogKinds.h"
#include "app/ui/context/WindowKinds.h"
#include "platform/ui/testing/FakeWindowServices.h"

namespace qel {
namespace {

TEST(StrategyTemplateRulesTest, AuthorBranchAndThousands) {
  // The cut falls at the first "_", so "BR_A_B" gives "BR" and not "BR_A", while a leading "_"
  // gives an empty branch just as an empty author does.
  const std::pair<const char *, const char *> authors[] = {
      {"BRA_TRD", "BRA"}, {"BRA", "BRA"}, {"", ""}, {"_TRD", ""}, {"BR_A_B", "BR"}};
  for (const auto &[text, branch] : authors)
    EXPECT_EQ(StrategyAuthorBranch(text), branch) << text;
  // 999 and 1000 sit on either side of the first separator. INT64_MIN has no positive int64_t
  // counterpart, so a formatter that negates the value before printing its digits would overflow
  // on it.
  const std::pair<int64_t, const char *> numbers[] = {
      {0, "0"}, {999, "999"}, {1000, "1,000"}, {-1234567, "(1,234,567)"}, {INT64_MIN, "(9,223,372,036,854,775,808)"}};
  for (const auto &[value, text] : numbers)
    EXPECT_EQ(StrategyThousands(value), text) << value;
  // "BR" is padded on the right to four and "S1" on the left to four. With the space between the
  // two fields that makes five blanks: two, one and two.
  EXPECT_EQ(
      StrategyTrackableText({.kind = StrategyTrackable::Kind::kList, .branch = "BR", .station = "S1", .code = "NA"}),
      "BR     S1 NA");
  // The branch field is "BRA" plus one blank of padding, then the separating space, hence two
  // blanks before "ST01". "BRA_P1" is longer than its two-character field and is printed whole,
  // because a printf width is a minimum.
  EXPECT_EQ(StrategyTrackableText({.kind = StrategyTrackable::Kind::kParent,
                                   .branch = "BRA",
                                   .station = "ST01",
                                   .code = "BRA_P1",
                                   .side = "Buy",
                                   .totalQuantity = 12500,
                                   .symbol = "IBM",
                                   .priceText = "41.5"}),
            "Buy 12,500 IBM 41.5     BRA  ST01 BRA_P1");
  EXPECT_EQ(KindOfTemplateClass("MaxShow"), StrategyTemplateKind::kMaxShow);
  EXPECT_EQ(KindOfTemplateClass("VWAP"), StrategyTemplateKind::kVwap);
  // The class name is compared with regard to case, unlike template names in the list, so "vwap"
  // falls through to the kind that the manager refuses to edit.
  EXPECT_EQ(KindOfTemplateClass("vwap"), StrategyTemplateKind::kOther);
}

// Shared set-up for both dialogs. The Max Show editor is registered here and the VWAP editor is
// not, so a VWAP open is recorded by the desk but shows no dialog and uses up no queued script.
class StrategyTemplateListTest : public StrategyEngineTest {
protected:
  StrategyTemplateListTest() {
    fakes.services.SetLoop(&m_loop);
    RegisterStrategyTemplateListWindows(kinds);
    RegisterMaxShowTemplateEditorWindows(kinds);
    desk.OfferTo(context);
    desk.kinds = &kinds;
    desk.context = &context;
  }

  // Builds a template of the wanted class and hands it to the manager. The default author belongs
  // to branch "BRA", the branch that counts as the user's own in these tests.
  StrategyTemplate &Add(const std::string &name, bool vwap, const std::string &author = "BRA_TRD",
                        const std::string &description = "") {
    std::unique_ptr<StrategyTemplate> made;
    if (vwap)
      made = std::make_unique<StrategyTemplate_VWAP>(templates.get());
    else
      made = std::make_unique<StrategyTemplate_MaxShow>(templates.get());
    made->SetName(name);
    made->SetAuthoredBy(author);
    made->SetDescription(description);
    // The reference is taken before the move because the unique_ptr is null afterwards. It stays
    // usable only as long as the manager keeps the template.
    StrategyTemplate &added = *made;
    templates->AddTemplate(std::move(made));
    return added;
  }

  // Reads the name column from top to bottom, so comparing the result with a vector checks the row
  // order as well as the names.
  static std::vector<std::string> Names(const StrategyTemplateRows &rows) {
    std::vector<std::string> names;
    for (int row = 0; row < rows.GetItemCount(); ++row)
      names.push_back(rows.GetItemText(row, StrategyTemplateRows::kName));
    return names;
  }

  // Gathers the prompts since the fixture was built, in the order shown. Comparing the whole
  // vector therefore also proves that no further prompt appeared.
  std::vector<std::string> Prompts() const {
    std::vector<std::string> texts;
    for (const auto &shown : fakes.prompt.shown())
      texts.push_back(shown.text);
    return texts;
  }

  // Declaration order matters from here on: context is built from fakes.services, and desk keeps a
  // pointer to kinds, which is declared earlier and so is destroyed later. The initializer of desk
  // reads templates right after the base constructor, before any SetUp would run.
  plat::FakeWindowServices fakes;
  WindowKinds kinds;
  FakeStrategyTemplateDesk desk{templates.get()};
  WindowContext context{fakes.services};
};

// With hiding on, the author's branch must equal "BRA" exactly: "BRAX", "BR", "bra" and an empty
// author are all refused. "WHOLE" stays because an author without "_" is all branch. Seven
// templates are added but at most six rows appear, as "own" shares the row of "OWN".
TEST_F(StrategyTemplateListTest, HideAwayListsOnlyTheBranchsOwnAuthorsAndOneRowPerName) {
  Add("OWN", false, "BRA_TRD", "first");
  Add("LONGER", false, "BRAX_TRD");
  Add("SHORTER", true, "BR_TRD");
  Add("CASE", true, "bra_TRD");
  Add("WHOLE", true, "BRA");
  Add("NOAUTHOR", true, "");
  Add("own", true, "BRA_X", "second");
  struct Case {
    bool hide;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {false, {"OWN", "LONGER", "SHORTER", "CASE", "WHOLE", "NOAUTHOR"}},
      {true, {"OWN", "WHOLE"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.hide);
    templates->SetHideAwayBranchStrategies(c.hide);
    CStrategyManager dialog(fakes.services, desk);
    fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
      EXPECT_EQ(Names(dialog.List()), c.names);
      // The count shows rows, not templates: "6" with hiding off and "2" with it on.
      EXPECT_EQ(s.GetText(CStrategyManager::kCount), std::to_string(c.names.size()));
      // The later template of a name shows its type and description.
      EXPECT_EQ(dialog.List().GetItemText(0, StrategyTemplateRows::kType), "VWAP");
      EXPECT_EQ(dialog.List().GetItemText(0, StrategyTemplateRows::kDesc), "second");
      EXPECT_EQ(s.GetCheck(CStrategyManager::kHideAway) == plat::kBstChecked, c.hide);
      s.Click(plat::kIdCancel);
    });
    EXPECT_EQ(dialog.DoModal(), plat::kIdCancel);
  }
}

// Both templates are saved first so that there is a real file for Delete to remove, and the file's
// existence is asserted beforehand so that the later check cannot pass for want of a file.
TEST_F(StrategyTemplateListTest, ActionsWithoutASelectionAreRefusedAndDeleteRemovesTheFileAtOnce) {
  StrategyTemplate &kept = Add("KEPT", false);
  ASSERT_EQ(templates->SaveTemplate(kept), 0);
  StrategyTemplate &gone = Add("GONE", true);
  ASSERT_EQ(templates->SaveTemplate(gone), 0);
  const std::string goneFile = templates->GetFolder() + "GONE.StrategyTemplate";
  ASSERT_TRUE(std::filesystem::exists(goneFile));
  desk.anyAccount = false;
  CStrategyManager dialog(fakes.services, desk);
  fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    EXPECT_FALSE(s.control(CStrategyManager::kHideAway).visible);
    // No row has been pressed yet, so the first three buttons are refused for lack of a selection.
    // Paste does not look at the selection; it is refused because nothing has been copied.
    for (int id :
         {CStrategyManager::kModify, CStrategyManager::kDelete, CStrategyManager::kCopy, CStrategyManager::kPaste})
      s.Click(id);
    dialog.List().OnRowPress(dialog.List().FindName("GONE"), true, 0);
    s.Click(CStrategyManager::kDelete);
    EXPECT_EQ(Names(dialog.List()), std::vector<std::string>{"KEPT"});
    EXPECT_EQ(s.GetText(CStrategyManager::kCount), "1");
    s.Click(plat::kIdCancel);
  });
  dialog.DoModal();
  // These four texts are the refusals from the loop. The Delete of "GONE" adds none, which shows
  // that it goes ahead without asking for confirmation.
  EXPECT_EQ(Prompts(), (std::vector<std::string>{CStrategyManager::kSelectForModify, CStrategyManager::kSelectForDelete,
                                                 CStrategyManager::kSelectForCopy, CStrategyManager::kNothingToPaste}));
  EXPECT_EQ(fakes.prompt.last().kind, plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
  EXPECT_EQ(templates->FindTemplate("GONE"), nullptr);
  EXPECT_FALSE(std::filesystem::exists(goneFile));
  EXPECT_TRUE(desk.openedKinds.empty());
}

TEST_F(StrategyTemplateListTest, ModifyAndCreateOpenTheEditorOfTheKindByName) {
  Add("SHOW", false);
  Add("ALONG", true);
  StrategyTemplate &odd = Add("ODD", true);
  // The object is still a VWAP template, but the kind is chosen by the class name, so "Other"
  // makes Modify refuse it instead of opening an editor.
  odd.SetClassName("Other");
  CStrategyManager dialog(fakes.services, desk);
  // Queued scripts are used in the order the dialogs open: this one for the manager, the next for
  // the editor of "SHOW", the last for the new Max Show template. Adding an action that opens
  // another editor needs a script at the matching place.
  fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    // No press comes first, so the double click itself has to settle the row that is opened.
    dialog.List().OnRowDoubleClick(dialog.List().FindName("SHOW"), 0, false);
    dialog.List().OnRowPress(dialog.List().FindName("ALONG"), true, 0);
    s.Click(CStrategyManager::kModify);
    dialog.List().OnRowPress(dialog.List().FindName("ODD"), true, 0);
    s.Click(CStrategyManager::kModify);
    s.Click(CStrategyManager::kCreateMaxShow);
    s.Click(CStrategyManager::kCreateGoAlong);
    s.Click(plat::kIdCancel);
  });
  // The Max Show editor runs twice and is cancelled; the VWAP editor is no
  // kind of this test's station.
  fakes.dialogs.QueueScript([](plat::FakeSurface &s, plat::CDialogModel &) {
    EXPECT_EQ(s.GetText(CStrategyMaxShow::kName), "SHOW");
    s.Click(plat::kIdCancel);
  });
  fakes.dialogs.QueueScript([](plat::FakeSurface &s, plat::CDialogModel &) {
    // Create passes an empty name even though "ODD" is still the selected row, so the selection
    // must not leak into a new template.
    EXPECT_EQ(s.GetText(CStrategyMaxShow::kName), "");
    s.Click(plat::kIdCancel);
  });
  dialog.DoModal();
  EXPECT_EQ(desk.openedKinds,
            (std::vector<std::pair<std::string, std::string>>{{kMaxShowTemplateEditorKind.text, "SHOW"},
                                                              {kVwapTemplateEditorKind.text, "ALONG"},
                                                              {kMaxShowTemplateEditorKind.text, ""},
                                                              {kVwapTemplateEditorKind.text, ""}}));
  // Only "ODD" raises a prompt; the two VWAP opens that found no registered editor pass without
  // one.
  EXPECT_EQ(Prompts(), std::vector<std::string>{CStrategyManager::kUnknownModify});
}

// Follows one copy through two pastes. The first editor is cancelled and the manager keeps the
// copy; the second saves it, which empties the manager's copy, so a third Paste would need a new
// Copy.
TEST_F(StrategyTemplateListTest, PasteOpensTheCopyUnnamedKeepsItOnCancelAndHandsItOverOnSave) {
  StrategyTemplate &source = Add("SOURCE", false, "OTH_X", "the source");
  source.SetIntProperty("FixedQuantityToShow", 300);
  source.SetYesNoProperty("ReloadAfterEveryExecution", true);
  CStrategyManager dialog(fakes.services, desk);
  fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    dialog.List().OnRowPress(dialog.List().FindName("SOURCE"), true, 0);
    s.Click(CStrategyManager::kCopy);
    ASSERT_NE(dialog.CopiedTemplate(), nullptr);
    // The copy carries every setting of the source, its author included.
    EXPECT_EQ(dialog.CopiedTemplate()->GetAuthoredBy(), "OTH_X");
    // The click returns only after the editor it opened has ended, so the next line already sees
    // the outcome of the cancelled paste.
    s.Click(CStrategyManager::kPaste);
    EXPECT_NE(dialog.CopiedTemplate(), nullptr) << "a cancelled paste keeps the copy";
    s.Click(CStrategyManager::kPaste);
    EXPECT_EQ(dialog.CopiedTemplate(), nullptr);
    EXPECT_EQ(Names(dialog.List()), (std::vector<std::string>{"SOURCE", "PASTED"}));
    s.Click(plat::kIdCancel);
  });
  fakes.dialogs.QueueScript([](plat::FakeSurface &s, plat::CDialogModel &) {
    EXPECT_EQ(s.GetText(CStrategyMaxShow::kName), "");
    EXPECT_EQ(s.GetText(CStrategyMaxShow::kDescription), "the source");
    s.Click(plat::kIdCancel);
  });
  fakes.dialogs.QueueScript([](plat::FakeSurface &s, plat::CDialogModel &) {
    // Typed in lower case, the name is listed and found as "PASTED".
    s.Type(CStrategyMaxShow::kName, "pasted");
    s.Click(CStrategyMaxShow::kSave);
  });
  dialog.DoModal();
  StrategyTemplate *pasted = templates->FindTemplate("PASTED");
  ASSERT_NE(pasted, nullptr);
  EXPECT_EQ(pasted->m_Properties.GetProperty("FixedQuantityToShow").Value, "300");
  // The editor's stamp replaces the copied author.
  EXPECT_EQ(pasted->GetAuthoredBy(), "BRA_TRD");
  // The paste started without a name and was given its own, and neither step reached the source,
  // so the copy is a separate object.
  EXPECT_EQ(source.GetName(), "SOURCE");
}

// Opens the apply dialog by its registered kind instead of constructing it, so the tests also
// cover how the driver names go in and how the choice comes out.
class StrategyTemplateApplyTest : public StrategyTemplateListTest {
protected:
  StrategyApplyChoice Run(const std::function<void(plat::FakeSurface &, CStrategyTemplateApply &)> &script,
                          std::vector<std::string> drivers = {}) {
    // The script is captured by reference, which holds because the dialog runs it before Open
    // returns. The cast relies on the apply dialog being the next one to open, so no older script
    // may still be queued.
    fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &model) {
      script(s, static_cast<CStrategyTemplateApply &>(model));
    });
    const auto result = kinds.Open(kStrategyTemplateApplyKind, context, drivers);
    EXPECT_TRUE(result.opened);
    return result.output;
  }
  // A parent is found again and tracked by its name, so the name serves as both code and key.
  // Total less cancelled less executed is what is left of the order, and a parent with nothing
  // left is not offered.
  static StrategyTrackable Parent(const std::string &name, int64_t total, int64_t cancelled, int64_t executed,
                                  const std::string &branch = "BRA") {
    return {.kind = StrategyTrackable::Kind::kParent,
            .branch = branch,
            .station = "ST",
            .code = name,
            .side = "Buy",
            .totalQuantity = total,
            .cancelledQuantity = cancelled,
            .executedQuantity = executed,
            .symbol = "IBM",
            .priceText = "40",
            .key = name};
  }
};

TEST_F(StrategyTemplateApplyTest, AMarketOrderLeavesMaxShowOutAndAPlainTemplateClosesAtOnce) {
  Add("SHOW", false);
  StrategyTemplate &lower = Add("LOWER", true);
  lower.SetTextProperty("TrackLizt", "y");
  desk.marketSelected = true;
  const StrategyApplyChoice choice = Run([](plat::FakeSurface &s, CStrategyTemplateApply &dialog) {
    EXPECT_EQ(Names(dialog.List()), std::vector<std::string>{"LOWER"});
    EXPECT_FALSE(s.control(CStrategyTemplateApply::kTrackList).visible);
    // Without a selected template OK prompts and leaves the dialog open, which is why the script
    // can go on.
    s.Click(plat::kIdOk);
    EXPECT_FALSE(dialog.Ended());
    dialog.List().OnRowPress(0, true, 0);
    // "y" is no yes: nothing to track is asked for.
    EXPECT_FALSE(s.control(CStrategyTemplateApply::kTrackList).visible);
    // The double click acts as OK: no further click follows, yet the dialog closes with ok set.
    dialog.List().OnRowDoubleClick(0, 0, false);
  });
  EXPECT_EQ(Prompts(), std::vector<std::string>{CStrategyTemplateApply::kSelectTemplate});
  EXPECT_TRUE(choice.ok);
  EXPECT_EQ(choice.strategyTemplate, &lower);
  EXPECT_FALSE(choice.driver.has_value());
}

// The parents test what is left: "BRA_DONE" has 500 - 200 - 300 = 0 and is dropped, "BRA_OPEN" has
// 500 - 200 - 200 = 100 and is offered.
TEST_F(StrategyTemplateApplyTest, ATrackingTemplateAsksForAnEntryAndReturnsItsId) {
  StrategyTemplate &tracking = Add("TRACK", true);
  tracking.SetTextProperty("TrackLizt", "Y");
  desk.anyAccount = false;
  desk.trackables = {
      {.kind = StrategyTrackable::Kind::kList, .branch = "BRA", .station = "S1", .code = "NA", .key = "L1"},
      {.kind = StrategyTrackable::Kind::kBasket, .branch = "OTH", .station = "S1", .code = "NB", .key = "B9"},
      {.kind = StrategyTrackable::Kind::kBasket,
       .branch = "BRA",
       .station = "S2",
       .code = "NC",
       .current = true,
       .key = "B1"},
      Parent("BRA_DONE", 500, 200, 300),
      Parent("BRA_OPEN", 500, 200, 200),
      Parent("BRA_NOTDRIVER", 500, 0, 0),
  };
  // The list is still offered, but asking for its id yields none, as if it had been removed while
  // the dialog was open.
  desk.gone = {"L1"};
  const StrategyApplyChoice basket = Run(
      [&](plat::FakeSurface &s, CStrategyTemplateApply &dialog) {
        using Apply = CStrategyTemplateApply;
        // Another branch's basket, a parent with nothing left and a parent
        // that is no driver are not offered; the current basket is chosen.
        ASSERT_EQ(dialog.Offered().size(), 3u);
        // The offered entries are "L1", "B1" and "BRA_OPEN" in that order, so index 1 is the
        // basket marked current.
        EXPECT_EQ(s.GetCurSel(Apply::kTrackList), 1);
        // The text shows the total of 500, not the 100 that are left.
        EXPECT_EQ(s.GetItemText(Apply::kTrackList, 2), "Buy 500 IBM 40     BRA    ST BRA_OPEN");
        dialog.List().OnRowPress(0, true, 0);
        EXPECT_TRUE(s.control(Apply::kTrackList).visible);
        EXPECT_TRUE(s.control(Apply::kTrackGroup).visible);
        s.Choose(Apply::kTrackList, 0);
        s.Click(plat::kIdOk); // the list went away meanwhile
        EXPECT_FALSE(dialog.Ended());
        // Index -1 clears the choice, so this OK meets the other refusal: nothing chosen, as
        // opposed to a chosen entry that is gone.
        s.SetCurSel(Apply::kTrackList, -1);
        s.Click(plat::kIdOk);
        s.Choose(Apply::kTrackList, 1);
        s.Click(plat::kIdOk);
      },
      {"BRA_DONE", "BRA_OPEN"});
  EXPECT_EQ(desk.askedDrivers, (std::vector<std::string>{"BRA_DONE", "BRA_OPEN"}));
  EXPECT_EQ(Prompts(), (std::vector<std::string>{CStrategyTemplateApply::kNoTrackObject,
                                                 CStrategyTemplateApply::kSelectTrackList}));
  EXPECT_TRUE(basket.ok);
  EXPECT_EQ(basket.strategyTemplate, &tracking);
  // The result carries the id the desk gave for the entry, "ID_B1", and not the key "B1" it was
  // looked up by.
  EXPECT_EQ(basket.driver, "ID_B1");
  EXPECT_TRUE(basket.tracksCollection);

  const StrategyApplyChoice parent = Run(
      [](plat::FakeSurface &s, CStrategyTemplateApply &dialog) {
        dialog.List().OnRowPress(0, true, 0);
        s.Choose(CStrategyTemplateApply::kTrackList, 2);
        s.Click(plat::kIdOk);
      },
      {"BRA_DONE", "BRA_OPEN"});
  // For a parent the id is its name, and tracksCollection is false so that the caller does not
  // take the name for the id of a list or basket.
  EXPECT_EQ(parent.driver, "BRA_OPEN");
  EXPECT_FALSE(parent.tracksCollection);

  // Cancel returns a choice with no template, so a caller has to look at ok before using the
  // pointer.
  const StrategyApplyChoice cancelled =
      Run([](plat::FakeSurface &s, CStrategyTemplateApply &) { s.Click(plat::kIdCancel); });
  EXPECT_FALSE(cancelled.ok);
  EXPECT_EQ(cancelled.strategyTemplate, nullptr);
}

} // namespace
} // namespace qel
