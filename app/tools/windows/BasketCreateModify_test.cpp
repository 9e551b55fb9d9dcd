/*
 * Drives the basket template editor with scripted users on fake windows and checks what it shows,
 * stores and writes. A test queues a script, DoModal runs it, and the script types, clicks and
 * checks until a Cancel or an accepted Save ends the dialog. The fixture holds the fake services,
 * a temporary basket folder and a view that plays the station and records what the editor asks of
 * it. Checks after the run look at the dialog's result, the edited template and the files on disk.
 * The last two tests go through the window kinds and the opener instead of building the dialog
 * themselves.
 */
#include "app/tools/windows/BasketCreateModify.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "app/ui/context/WindowKinds.h"
#include "libdov/settings/IniSettings.h"
#include "platform/core/File.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/kernel/Prompt.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

using BCM = CBasketCreateModify;

// Plays the station behind the editor. A test sets the answers in the public fields before it runs
// the dialog, and reads the records in made and madeFrom afterwards.
class EditorTestView : public BasketTemplateEditorView {
public:
  std::string BasketFilesFolder() const override { return folder; }
  std::shared_ptr<const BasketTemplate> FindTemplate(const std::string &name) const override {
    // The hook runs before the answer is given, so a test can call back into the editor while a
    // save is still waiting for this lookup.
    if (onFind)
      onFind();
    // The match is exact, so storedName needs the form the editor looks up: upper case with its
    // extension, as in TECH.BSK.
    return name == storedName ? stored : nullptr;
  }
  bool EditFillAdjustments(std::vector<FillAdjustment> &adjustments) override {
    // The line goes straight into the list the editor passes. If that were the stored template's
    // own list, the cancel test would find it changed.
    adjustments.push_back({.amount = 5, .operation = 'A', .comment = "fee", .currency = "USD"});
    return adjustOk;
  }
  std::optional<BenchmarkedBasket> MakeBenchmarkedBasket(std::shared_ptr<const BasketTemplate> saved,
                                                         const std::vector<BasketBenchmarkRow> &rows) override {
    // One entry is added per call, so an empty list proves that no basket was asked for, and a
    // size of 1 that it was asked for once.
    made.push_back(rows);
    // Keeps the shared pointer itself, so a test can check that the editor passed its own template
    // object and not a copy.
    madeFrom = saved;
    return BenchmarkedBasket{.name = saved->m_name, .description = saved->m_description, .basketId = "B0001"};
  }

  std::string folder;
  std::string storedName;
  std::shared_ptr<const BasketTemplate> stored;
  std::function<void()> onFind;
  bool adjustOk = true;
  std::vector<std::vector<BasketBenchmarkRow>> made;
  std::shared_ptr<const BasketTemplate> madeFrom;
};

class BasketCreateModifyTest : public ::testing::Test {
protected:
  BasketCreateModifyTest() {
    // The services keep only a pointer to the loop, which therefore has to outlive them.
    fakes.services.SetLoop(&loop);
    view.folder = env.File("baskets");
    // The editor does not make a missing folder: saving into one is refused, as a test below
    // shows.
    std::filesystem::create_directories(view.folder);
  }

  // Reads the lines from the list on the screen, not from the template, so tests can compare the
  // two. A row reads "200 IBM", or "30 IBM 119" when the benchmark column is there.
  static std::vector<std::string> Rows(BCM &d) {
    std::vector<std::string> rows;
    for (int i = 0; i < d.List().GetItemCount(); ++i) {
      std::string row =
          d.List().GetItemText(i, BCM::kQuantityColumn) + " " + d.List().GetItemText(i, BCM::kSymbolColumn);
      if (d.HasBenchmarkColumn())
        row += " " + d.List().GetItemText(i, BCM::kBenchmarkColumn);
      rows.push_back(row);
    }
    return rows;
  }
  // Enters a line as a user would. Nothing is checked here: a refused line shows only in the
  // prompt, the focus and the rows.
  static void AddLine(plat::FakeSurface &s, const std::string &quantity, const std::string &symbol) {
    s.Type(BCM::kQuantity, quantity);
    s.Type(BCM::kSymbol, symbol);
    s.Click(BCM::kAdd);
  }
  // Runs the dialog with the script; the dialog's result.
  int Run(BCM &dialog, std::function<void(plat::FakeSurface &, BCM &)> script) {
    // The script has to be queued before DoModal, which runs it. Capturing by reference is fine
    // because the script is used up before Run returns. The cast holds because the model handed to
    // the script is the dialog started just below.
    fakes.dialogs.QueueScript(
        [&](plat::FakeSurface &s, plat::CDialogModel &model) { script(s, static_cast<BCM &>(model)); });
    return dialog.DoModal();
  }
  // Gives the file's bytes unchanged. A file that cannot be opened gives an empty text, so a
  // search in it finds nothing.
  std::string FileText(const std::string &name) {
    std::ifstream in(view.folder + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // The order of the members matters: the loop takes the clock of env, and the services point to
  // the loop. Members are destroyed in reverse, so each one goes before what it uses.
  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  EditorTestView view;
};

// The cases share one dialog, so the lines added by earlier cases are still there for the later
// ones.
TEST_F(BasketCreateModifyTest, AddRefusesBadLinesAndKeepsOneLinePerSymbol) {
  struct Case {
    const char *quantity;
    std::string symbol;
    std::string refusal; // empty: added
    // Where the focus has to be afterwards: on the field at fault after a refusal, and back on the
    // quantity after an added line, ready for the next.
    int focus;
  };
  const std::string invalid = basketedit::kInvalidSymbol;
  // The pair of 19 and 20 letters marks the limit: 19 is the longest symbol taken. BRK.B and
  // AB.C-T show that a dot is not refused in itself, since the second one passes.
  const Case cases[] = {
      {"0", "IBM", basketedit::kBadQuantity, BCM::kQuantity},
      {"100", "  ", basketedit::kMissingSymbol, BCM::kSymbol},
      {"100", std::string(19, 'A'), "", BCM::kQuantity},
      {"100", std::string(20, 'B'), basketedit::kSymbolTooLong, BCM::kSymbol},
      {"100", "BRK.B", invalid, BCM::kSymbol},
      {"100", "AB.C-T", "", BCM::kQuantity},
      {"100", "A$-B", invalid + basketedit::kInvalidForeign, BCM::kSymbol},
      {"100", "IBM", "", BCM::kQuantity},
      {"200", "IBM", "", BCM::kQuantity},
  };
  BCM dialog(fakes.services, view);
  Run(dialog, [&](plat::FakeSurface &s, BCM &d) {
    for (const Case &c : cases) {
      SCOPED_TRACE(c.symbol);
      // An added line must leave no message. Without the clearing, last() would still give the
      // refusal of the case before.
      fakes.prompt.Clear();
      AddLine(s, c.quantity, c.symbol);
      EXPECT_EQ(fakes.prompt.last().text, c.refusal);
      if (!c.refusal.empty())
        EXPECT_EQ(fakes.prompt.last().kind, plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
      EXPECT_EQ(s.GetFocus(), c.focus);
    }
    // IBM was added with 100 and then with 200. The second replaces the first, so there is one row
    // with 200, not two rows and not 300.
    EXPECT_EQ(Rows(d), (std::vector<std::string>{"100 " + std::string(19, 'A'), "100 AB.C-T", "200 IBM"}));
    EXPECT_EQ(d.Edited()->m_items.size(), 3u);
    s.Click(plat::kIdCancel);
  });
}

TEST_F(BasketCreateModifyTest, ImportedCellsGiveLinesWithBenchmarks) {
  using V = BasketImportValue;
  // The first cell of a row is not used; quantity, symbol and benchmark follow it. A row may stop
  // early, and a benchmark that is not there counts as 0. No row is passed over as a heading:
  // other tests put data into the first one.
  const BasketImportArray cells = {
      {V{}, V{}, V{}, V{}},
      {V{}, V{100.0}, V{std::string("IBM")}, V{120.5}},
      {V{}, V{100.0}, V{}, V{std::string("MSFT")}}, // the empty cell clears the quantity
      {V{}, V{50.0}, V{std::string(" BRK/B ")}},
      {V{}, V{70.0}, V{std::string("AB.C-T")}},
      {V{}, V{10.0}, V{std::string("BRK.B-X$")}}, // refused by the symbol rule
      {V{}, V{-5.0}, V{std::string("NEG")}},
      {V{}, V{30.0}, V{std::string("IBM")}, V{119.0}}, // IBM again: its line takes the quantity
  };
  // The reader drops rows without a usable quantity and symbol, but does not merge: both IBM rows
  // come out. " BRK/B " loses its outer blanks and its slash becomes a blank.
  EXPECT_EQ(
      ReadBasketEditorCells(cells),
      (std::vector<BasketBenchmarkRow>{{"IBM", 100, 120.5}, {"BRK B", 50, 0}, {"AB.C-T", 70, 0}, {"IBM", 30, 119}}));
  // A pointer to cells opens the editor for an import, which is what brings in the benchmark
  // column.
  BCM dialog(fakes.services, view, &cells);
  Run(dialog, [&](plat::FakeSurface &s, BCM &d) {
    EXPECT_TRUE(d.HasBenchmarkColumn());
    EXPECT_TRUE(s.IsVisible(BCM::kBenchmark));
    EXPECT_TRUE(s.IsEnabled(BCM::kFileName));
    EXPECT_EQ(s.GetFocus(), BCM::kFileName);
    // Merging happens in the dialog. IBM keeps its first place but takes the values of its later
    // row, 30 and 119 instead of 100 and 120.5.
    EXPECT_EQ(Rows(d), (std::vector<std::string>{"30 IBM 119", "50 BRK B 0", "70 AB.C-T 0"}));
    s.Click(plat::kIdCancel);
  });
}

// Follows the basket type through the dialog: which fields it enables, what it fills in and which
// typed texts reach the template.
TEST_F(BasketCreateModifyTest, PriceWeightedTakesTheFirstLineAsBaseShares) {
  BCM dialog(fakes.services, view);
  Run(dialog, [&](plat::FakeSurface &s, BCM &d) {
    EXPECT_FALSE(s.IsEnabled(BCM::kDivisor));
    EXPECT_FALSE(s.IsEnabled(BCM::kUnderlying));
    AddLine(s, "500", "IBM");
    // The line has to be there before the choice, because choosing price weighting copies the
    // first line's quantity, 500, into the base shares.
    s.Choose(BCM::kBasketType, 2);
    EXPECT_EQ(s.GetText(BCM::kBaseShares), "500.000000");
    EXPECT_EQ(d.Edited()->m_baseShares, 500);
    EXPECT_EQ(d.Edited()->m_weighting, kPriceWeighted);
    EXPECT_EQ(s.GetFocus(), BCM::kDivisor);
    EXPECT_FALSE(s.IsEnabled(BCM::kDeltas));
    // Typing stores only into the fields the weighting uses.
    s.Type(BCM::kDivisor, "12.5");
    // The fake types into a disabled edit as well, so the unchanged m_delta shows that the editor
    // itself ignores a field the weighting does not use.
    s.Type(BCM::kDeltas, "3");
    EXPECT_EQ(d.Edited()->m_divisor, 12.5);
    EXPECT_EQ(d.Edited()->m_delta, 0);
    s.Choose(BCM::kBasketType, 1);
    s.Type(BCM::kDeltas, "abc");
    EXPECT_EQ(d.Edited()->m_delta, 0) << "a text that is no number is 0";
    // Two blanks and twelve letters and digits make up the 14 characters; the blanks are trimmed
    // only after the cut. Trimming first would have given ACCOUNT1234567.
    s.Type(BCM::kSpecialAccount, "  ACCOUNT123456789  ");
    // The first 14 characters count, blanks in front of the account among them.
    EXPECT_EQ(d.Edited()->m_customer, "ACCOUNT12345");
    s.Click(plat::kIdCancel);
  });
}

// Three saves in one dialog: the first two are refused and leave it open with the focus on the
// field at fault, the third ends it.
TEST_F(BasketCreateModifyTest, SaveWritesTheNamedFileInsideTheFolder) {
  BCM dialog(fakes.services, view);
  const int result = Run(dialog, [&](plat::FakeSurface &s, BCM &) {
    s.Click(BCM::kSave);
    EXPECT_EQ(fakes.prompt.last().text, basketedit::kNameBlank);
    EXPECT_EQ(s.GetFocus(), BCM::kFileName);
    s.Type(BCM::kFileName, "TECH");
    // The type comes before the underlying symbol, whose edit is disabled while no type has been
    // chosen.
    s.Choose(BCM::kBasketType, 1);
    s.Type(BCM::kUnderlying, "BRK.B");
    s.Click(BCM::kSave);
    EXPECT_EQ(fakes.prompt.last().text, basketedit::kInvalidSymbol);
    EXPECT_EQ(s.GetFocus(), BCM::kUnderlying);
    s.Type(BCM::kUnderlying, " SPX ");
    AddLine(s, "100", "IBM");
    s.Choose(BCM::kCurrency, 1);
    // An accepted Save ends the dialog, so no Cancel follows as it does in other scripts.
    s.Click(BCM::kSave);
  });
  EXPECT_EQ(result, plat::kIdOk);
  // The template can still be read after the run, as it lives on with the dialog object.
  const BasketTemplate &saved = *dialog.Edited();
  // The extension is added by the editor; only TECH was typed.
  EXPECT_EQ(saved.m_name, "TECH.BSK");
  EXPECT_EQ(saved.m_description, "TECH.BSK") << "an empty description is the file name";
  EXPECT_EQ(saved.m_underlying, "SPX");
  EXPECT_EQ(saved.m_currency, "CAD");
  EXPECT_NE(FileText("TECH.BSK").find("IBM"), std::string::npos);
}

TEST_F(BasketCreateModifyTest, NamesOutsideTheRuleAreRefusedAndNothingIsWritten) {
  struct Case {
    const char *name;
    const char *refusal;
  };
  // "../OUT" breaks both rules and gets the message about the dot, so the dot is checked first.
  // "SUB/OUT" has no dot and reaches the check of the characters.
  const Case cases[] = {
      {"../OUT", basketedit::kNameWithDot},
      {"A.B", basketedit::kNameWithDot},
      {"SUB/OUT", basketedit::kNameCharacters},
      {"TE$T", basketedit::kNameCharacters},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    BCM dialog(fakes.services, view);
    // The refused Save must leave the dialog open: only then can the Cancel that follows supply
    // the result.
    EXPECT_EQ(Run(dialog,
                  [&](plat::FakeSurface &s, BCM &) {
                    s.Type(BCM::kFileName, c.name);
                    s.Click(BCM::kSave);
                    EXPECT_EQ(fakes.prompt.last().text, c.refusal);
                    EXPECT_EQ(s.GetFocus(), BCM::kFileName);
                    s.Click(plat::kIdCancel);
                  }),
              plat::kIdCancel);
  }
  // The name edit refuses a '.' as soon as it loses the focus.
  BCM dialog(fakes.services, view);
  Run(dialog, [&](plat::FakeSurface &s, BCM &) {
    fakes.prompt.Clear();
    s.Type(BCM::kFileName, "TECH.X");
    // No Save is clicked here; leaving the field alone brings the message and puts the focus back.
    s.LeaveFocus(BCM::kFileName);
    EXPECT_EQ(fakes.prompt.last().text, basketedit::kNameWithDot);
    EXPECT_EQ(s.GetFocus(), BCM::kFileName);
    s.Click(plat::kIdCancel);
  });
  // Both places are checked: the basket folder itself, and the folder above it, where "../OUT"
  // would have ended up.
  EXPECT_TRUE(std::filesystem::is_empty(view.folder));
  EXPECT_FALSE(plat::FileExists(env.File("OUT.BSK")));
}

TEST_F(BasketCreateModifyTest, ALinkOfTheNameLeadingOutOfTheFolderIsNotWrittenThrough) {
  const std::string outside = env.File("outside.BSK");
  // The link's target does not exist yet. A save that followed the link would create it, which is
  // what the last check looks for.
  std::filesystem::create_symlink(outside, view.folder + "/LINK.BSK");
  BCM dialog(fakes.services, view);
  Run(dialog, [&](plat::FakeSurface &s, BCM &) {
    s.Type(BCM::kFileName, "LINK");
    // A Yes is ready in case the editor asks about replacing the name, so the refusal cannot come
    // from the user's answer.
    fakes.prompt.QueueAnswer(plat::kIdYes);
    s.Click(BCM::kSave);
    EXPECT_EQ(fakes.prompt.last().text, basketedit::kCannotSave);
    EXPECT_FALSE(s.modal_ended());
    s.Click(plat::kIdCancel);
  });
  EXPECT_FALSE(std::filesystem::exists(outside));
}

TEST_F(BasketCreateModifyTest, AnExistingNameIsReplacedOnlyAfterYes) {
  BasketTemplate old;
  old.AddItem("OLD", 1);
  // Save answers 0 when the file was written.
  ASSERT_EQ(old.Save(view.folder + "/TECH.BSK"), 0);
  view.storedName = "TECH.BSK";
  view.stored = std::make_shared<BasketTemplate>(old);
  // No has to come first. After the Yes round the file contains NEW, and a No round after it could
  // no longer show that the file was left alone.
  for (const int answer : {plat::kIdNo, plat::kIdYes}) {
    SCOPED_TRACE(answer);
    BCM dialog(fakes.services, view);
    const int result = Run(dialog, [&](plat::FakeSurface &s, BCM &) {
      // Typed in lower case on purpose: the view knows only TECH.BSK, so the question appears only
      // if the name is raised to upper case before the lookup.
      s.Type(BCM::kFileName, "tech");
      AddLine(s, "100", "NEW");
      fakes.prompt.QueueAnswer(answer);
      s.Click(BCM::kSave);
      EXPECT_EQ(fakes.prompt.last().kind, plat::kMbYesNo | plat::kMbIconQuestion);
      // After No the dialog is still open and has to be cancelled; after Yes it has already ended.
      if (!s.modal_ended())
        s.Click(plat::kIdCancel);
    });
    const bool replaced = answer == plat::kIdYes;
    EXPECT_EQ(result, replaced ? plat::kIdOk : plat::kIdCancel);
    EXPECT_EQ(FileText("TECH.BSK").find("NEW") != std::string::npos, replaced);
  }
}

// Calls OnSave again from inside the lookup of a save that is still running, as a second click
// could while the first one waits.
TEST_F(BasketCreateModifyTest, ASecondSaveWhileTheFirstAsksIsRefused) {
  view.storedName = "TECH.BSK";
  view.stored = std::make_shared<BasketTemplate>();
  BCM *running = nullptr;
  int finds = 0;
  view.onFind = [&] {
    // Only the first lookup calls back. If the inner save were let through, it would look up the
    // name too, finds would reach 2, and this condition would stop the recursion there.
    if (++finds == 1)
      running->OnSave();
  };
  BCM dialog(fakes.services, view);
  // Set after the dialog is built and before it runs, since the hook uses the pointer during the
  // run.
  running = &dialog;
  Run(dialog, [&](plat::FakeSurface &s, BCM &) {
    s.Type(BCM::kFileName, "TECH");
    fakes.prompt.QueueAnswer(plat::kIdNo);
    s.Click(BCM::kSave);
    s.Click(plat::kIdCancel);
  });
  EXPECT_EQ(finds, 1);
  // The one message is the outer save's question about replacing. The inner save is turned away
  // without a message.
  EXPECT_EQ(fakes.prompt.shown().size(), 1u);
}

TEST_F(BasketCreateModifyTest, AFileThatCannotBeWrittenKeepsTheDialogOpen) {
  // Points the view at a folder that was never made, so the name passes the checks and the writing
  // itself fails. The dialog must stay open, or the user's entries would be lost.
  view.folder = env.File("missing/folder");
  BCM dialog(fakes.services, view);
  Run(dialog, [&](plat::FakeSurface &s, BCM &) {
    s.Type(BCM::kFileName, "TECH");
    s.Click(BCM::kSave);
    EXPECT_EQ(fakes.prompt.last().text, basketedit::kCannotSave);
    EXPECT_FALSE(s.modal_ended());
    s.Click(plat::kIdCancel);
  });
}

TEST_F(BasketCreateModifyTest, ModifyWorksOnACopyUntilSaved) {
  BasketTemplate stored;
  stored.m_name = "TECH.BSK";
  stored.m_path = view.folder + "/TECH.BSK";
  stored.m_weighting = kCapWeighted;
  stored.m_delta = 2;
  stored.m_currency = "EUR";
  stored.AddItem("IBM", 100);
  stored.AddItem("MSFT", 200);
  ASSERT_EQ(stored.Save(stored.m_path), 0);
  // A full copy to compare with after the cancelled run.
  const BasketTemplate before = stored;

  // Passing a template opens the editor for a change: the fields start with its values and the
  // file name can no longer be edited.
  BCM cancelled(fakes.services, view, stored);
  Run(cancelled, [&](plat::FakeSurface &s, BCM &d) {
    EXPECT_FALSE(s.IsEnabled(BCM::kFileName));
    EXPECT_EQ(s.GetText(BCM::kFileName), "TECH.BSK");
    EXPECT_EQ(s.GetCurSel(BCM::kBasketType), 1);
    EXPECT_EQ(s.GetText(BCM::kDeltas), "2.000000");
    EXPECT_EQ(s.GetItemText(BCM::kCurrency, s.GetCurSel(BCM::kCurrency)), "EUR");
    d.SelectRow(0);
    s.Click(BCM::kDelete);
    // The view adds a fee line to the list it is given. It must land in the editor's copy, as the
    // check after the cancel shows.
    s.Click(BCM::kAdjustFillCost);
    EXPECT_EQ(Rows(d), std::vector<std::string>{"200 MSFT"});
    s.Click(plat::kIdCancel);
  });
  EXPECT_EQ(stored.m_items, before.m_items) << "cancel leaves the stored lines";
  EXPECT_TRUE(stored.m_fillAdjustments.empty());

  // Starts from the same stored template, which still has both lines because the first dialog was
  // cancelled.
  BCM changed(fakes.services, view, stored);
  EXPECT_EQ(Run(changed,
                [&](plat::FakeSurface &s, BCM &d) {
                  fakes.prompt.Clear();
                  // No row is chosen yet, so Modify only shows a message. It is the one message
                  // counted after the run.
                  s.Click(BCM::kModify);
                  EXPECT_EQ(fakes.prompt.last().text, basketedit::kSelectToModify);
                  d.SelectRow(1);
                  s.Click(BCM::kModify);
                  EXPECT_EQ(s.GetText(BCM::kSymbol), "MSFT");
                  s.Type(BCM::kQuantity, "250");
                  // Modify only loads the row into the edits; Add stores it. As MSFT is already
                  // listed, its line takes 250 and keeps its place after IBM.
                  s.Click(BCM::kAdd);
                  s.Click(BCM::kSave);
                }),
            plat::kIdOk);
  EXPECT_TRUE(fakes.prompt.shown().size() == 1u) << "no question over its own file";
  EXPECT_EQ(changed.Edited()->m_items,
            (std::vector<BasketTemplateItem>{{.quantity = 100, .symbol = "IBM"}, {.quantity = 250, .symbol = "MSFT"}}));
  EXPECT_NE(FileText("TECH.BSK").find("250"), std::string::npos);
}

TEST_F(BasketCreateModifyTest, DeleteTakesTheLineOfTheChosenRowWhenASymbolStandsTwice) {
  BasketTemplate stored;
  stored.m_name = "TWICE.BSK";
  stored.AddItem("IBM", 100);
  stored.AddItem("MSFT", 10);
  // Added to the template directly, which allows a symbol twice; entered in the dialog, this line
  // would have replaced the first IBM.
  stored.AddItem("IBM", 50);
  BCM dialog(fakes.services, view, stored);
  Run(dialog, [&](plat::FakeSurface &s, BCM &d) {
    fakes.prompt.Clear();
    s.Click(BCM::kDelete);
    EXPECT_EQ(fakes.prompt.last().text, basketedit::kSelectToDelete);
    // Row 2 is the IBM line with 50. A delete that searched by symbol would take the line with 100
    // instead, and the rows below would show 50.
    d.SelectRow(2);
    s.Click(BCM::kDelete);
    EXPECT_EQ(Rows(d), (std::vector<std::string>{"100 IBM", "10 MSFT"}));
    EXPECT_EQ(d.Edited()->m_items, (std::vector<BasketTemplateItem>{{.quantity = 100, .symbol = "IBM"},
                                                                    {.quantity = 10, .symbol = "MSFT"}}));
    s.Click(plat::kIdCancel);
  });
}

TEST_F(BasketCreateModifyTest, ImportSaveMakesABasketOnlyWithABenchmark) {
  using V = BasketImportValue;
  const BasketImportArray noBenchmarks = {{V{}, V{100.0}, V{std::string("IBM")}}};
  const BasketImportArray withBenchmark = {{V{}, V{100.0}, V{std::string("IBM")}},
                                           {V{}, V{200.0}, V{std::string("MSFT")}, V{31.25}}};
  for (const BasketImportArray *cells : {&noBenchmarks, &withBenchmark}) {
    // The view and the prompt are shared by both rounds, so what the round before left has to go.
    view.made.clear();
    fakes.prompt.Clear();
    BCM dialog(fakes.services, view, cells);
    EXPECT_EQ(Run(dialog,
                  [&](plat::FakeSurface &s, BCM &) {
                    s.Type(BCM::kFileName, cells == &noBenchmarks ? "PLAIN" : "BENCH");
                    s.Click(BCM::kSave);
                  }),
              plat::kIdOk);
    if (cells == &noBenchmarks) {
      EXPECT_TRUE(view.made.empty());
      continue;
    }
    ASSERT_EQ(view.made.size(), 1u);
    // One benchmark is enough to ask for a basket, and then all lines are passed on, IBM with 0
    // because its row has none.
    EXPECT_EQ(view.made[0], (std::vector<BasketBenchmarkRow>{{"IBM", 100, 0}, {"MSFT", 200, 31.25}}));
    // Compares pointers: the basket is made from the very template the editor holds.
    EXPECT_EQ(view.madeFrom, dialog.Edited());
    EXPECT_EQ(fakes.prompt.last().text, "Basket File: BENCH.BSK ('BENCH.BSK - B0001') Created");
  }
}

// Enter acts on the field that has the focus, so each step first puts the focus or text where the
// key is to work.
TEST_F(BasketCreateModifyTest, EnterMovesThroughTheLineAndNeverEndsTheDialog) {
  BCM dialog(fakes.services, view);
  Run(dialog, [&](plat::FakeSurface &s, BCM &d) {
    s.SetFocus(BCM::kQuantity);
    s.PressKey(plat::kVkReturn);
    EXPECT_EQ(s.GetFocus(), BCM::kQuantity) << "no quantity: stays";
    s.Type(BCM::kQuantity, "100");
    s.PressKey(plat::kVkReturn);
    EXPECT_EQ(s.GetFocus(), BCM::kSymbol);
    s.Type(BCM::kSymbol, "IBM");
    // In the symbol field Enter does what Add does: the line is stored and the focus returns to
    // the quantity for the next one.
    s.PressKey(plat::kVkReturn);
    EXPECT_EQ(Rows(d), std::vector<std::string>{"100 IBM"});
    EXPECT_EQ(s.GetFocus(), BCM::kQuantity);
    s.SetFocus(BCM::kDescription);
    // Outside the line editor Enter must not act as a default button and close the dialog.
    s.PressKey(plat::kVkReturn);
    EXPECT_FALSE(s.modal_ended());
    s.Click(plat::kIdCancel);
  });
}

TEST_F(BasketCreateModifyTest, BenchmarkEditTakesOnlyNumbers) {
  using V = BasketImportValue;
  // The benchmark edit belongs to the import, so the dialog needs cells even though their values
  // do not matter here.
  const BasketImportArray cells = {{V{}, V{100.0}, V{std::string("IBM")}}};
  BCM dialog(fakes.services, view, &cells);
  Run(dialog, [&](plat::FakeSurface &s, BCM &) {
    s.Type(BCM::kBenchmark, "12a");
    s.LeaveFocus(BCM::kBenchmark);
    EXPECT_EQ(fakes.prompt.last().text, basketedit::kBenchmarkNumbers);
    EXPECT_EQ(fakes.prompt.last().kind, plat::kMbOk);
    // The whole text goes; the 12 in front of the letter is not kept.
    EXPECT_EQ(s.GetText(BCM::kBenchmark), "");
    EXPECT_EQ(s.GetFocus(), BCM::kBenchmark);
    s.Click(plat::kIdCancel);
  });
}

TEST_F(BasketCreateModifyTest, ShowUnderlyingSymbolsHidesTheLineEditorAndIsKept) {
  BCM dialog(fakes.services, view);
  Run(dialog, [&](plat::FakeSurface &s, BCM &) {
    // The caption names what the next click does, so it reads Hide while the lines are shown. The
    // layout's own caption is replaced when the dialog opens.
    EXPECT_EQ(s.GetText(BCM::kShowUnderlying), "Hide Underlying Symbols");
    const int tall = s.GetWindowRect().Height();
    s.Click(BCM::kShowUnderlying);
    EXPECT_EQ(s.GetText(BCM::kShowUnderlying), "Show Underlying Symbols");
    EXPECT_FALSE(s.IsVisible(BCM::kList));
    EXPECT_FALSE(s.IsVisible(BCM::kAdd));
    EXPECT_LT(s.GetWindowRect().Height(), tall);
    s.Click(plat::kIdCancel);
  });
  // The default passed here is 1, so a 0 can only come from the stored setting. It was stored
  // although the dialog was cancelled.
  EXPECT_EQ(dov::GetIniInt(basketedit::kSection, basketedit::kShowUnderlyingKey, 1), 0);
}

TEST_F(BasketCreateModifyTest, TheKindOpensModalAndAnswersTheSavedTemplate) {
  WindowKinds kinds;
  RegisterBasketTemplateEditor(kinds);
  WindowContext context(fakes.services);
  // The kind depends on a view in the context; before one is offered it reports that it cannot
  // open.
  EXPECT_FALSE(kinds.CanOpen(BCM::kKind, context)) << "not without its view";
  context.views.Offer<BasketTemplateEditorView>(&view);
  fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    s.Type(BCM::kFileName, "KIND");
    s.Click(BCM::kSave);
  });
  // An empty request opens the editor for a new template, so the script has to type a name.
  const auto result = kinds.Open(kBasketTemplateEditorKind, context, BasketTemplateEditRequest{});
  EXPECT_EQ(result.code, plat::kIdOk);
  const std::shared_ptr<BasketTemplate> *saved = &result.output;
  // Asserted, since the next line reads through the pointer and an empty result would crash the
  // test.
  ASSERT_TRUE(*saved);
  EXPECT_EQ((*saved)->m_name, "KIND.BSK");
}

TEST_F(BasketCreateModifyTest, TheOpenerAnswersThePortsWithTheSavedTemplateOnly) {
  WindowKinds kinds;
  RegisterBasketTemplateEditor(kinds);
  WindowContext context(fakes.services);
  context.views.Offer<BasketTemplateEditorView>(&view);
  // The station's window port, answered from the kinds.
  struct KindsPort : TypedWindowOpening {
    KindsPort(WindowKinds &k, WindowContext &c) : kinds(k), context(c) {}
    // Returns nothing, so the opener gets its answer by way of the call it passed in.
    void OpenCall(const WindowCall &call) override { kinds.Open(call, context); }
    WindowKinds &kinds;
    WindowContext &context;
  } port(kinds, context);
  const BasketTemplateEditorOpener opener(port);
  BasketTemplate stored;
  stored.m_name = "OLD.BSK";
  stored.AddItem("IBM", 100);
  // Modify: the editor shows the stored lines; Save hands back a new
  // template, the stored one untouched.
  fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &model) {
    EXPECT_EQ(Rows(static_cast<BCM &>(model)), std::vector<std::string>{"100 IBM"});
    AddLine(s, "5", "MSFT");
    s.Click(BCM::kSave);
  });
  // The result is a separate template: it has two lines while the stored one still has one.
  const std::shared_ptr<BasketTemplate> changed = opener.EditTemplate(stored);
  ASSERT_NE(changed, nullptr);
  EXPECT_EQ(changed->m_items.size(), 2u);
  EXPECT_EQ(stored.m_items.size(), 1u);
  // Import, cancelled: nothing.
  using V = BasketImportValue;
  fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &model) {
    EXPECT_TRUE(static_cast<BCM &>(model).HasBenchmarkColumn());
    s.Click(plat::kIdCancel);
  });
  EXPECT_EQ(opener.EditNewTemplate({{V{}, V{1.0}, V{std::string("IBM")}}}), nullptr);
  // A station without the editor's view opens nothing.
  context.views.Offer<BasketTemplateEditorView>(nullptr);
  // No script is queued for this call, because no dialog may run.
  EXPECT_EQ(opener.EditNewTemplate({}), nullptr);
}

} // namespace
} // namespace qel
