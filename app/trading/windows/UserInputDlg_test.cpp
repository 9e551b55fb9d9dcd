/*
 * Runs the input, drop-down and selector dialogs against fake window services and checks what they
 * show and return. In the dialog tests a script is queued first; DoModal then runs it on a fake
 * surface, where it plays the user and clicks OK or Cancel. What a script can see is checked
 * inside it, and the dialog's results are checked once DoModal has returned. The selector's move
 * functions are also tested directly on plain vectors, without a window.
 */
#include "app/trading/windows/UserInputDlg.h"

#include <gtest/gtest.h>

#include "app/foundation/windows/DialogPosition.h"

#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

class UserInputDlgTest : public ::testing::Test {
protected:
  // The body runs after the members are built, so the services receive the address of a live loop.
  UserInputDlgTest() { fakes.services.SetLoop(&loop); }

  testkit::StationEnv env;
  // Built from env's clock, so env has to stay declared above it.
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
};

// A spin press moves the value by the step and then holds it to the bounds: 450 up by 100 would be
// 550 and becomes 500, and 50 down by 100 would be -50 and becomes 0 unless negatives are allowed.
// A maximum of 0 sets no upper bound. In decimal mode a step of 1 is one hundredth, so 0.00 goes
// down to -0.01, and 1.495 up would pass 1.5 and shows as 1.50.
TEST_F(UserInputDlgTest, SpinStepsWithinItsBounds) {
  struct Case {
    const char *name;
    int mode;
    bool negatives;
    double max;
    int step;
    std::string start;
    bool up;
    std::string expected;
  };
  // 99999999999 does not fit a 32-bit int, and 2147483647 is the largest one, so adding 5 would
  // overflow. Both rows expect the text to stay exactly as it was rather than wrap or be clamped.
  const Case cases[] = {
      {"up to the maximum", CUserInputDlg::kWholeNumber, false, 500, 100, "450", true, "500"},
      {"down by the step", CUserInputDlg::kWholeNumber, false, 500, 100, "450", false, "350"},
      {"never below 0", CUserInputDlg::kWholeNumber, false, 500, 100, "50", false, "0"},
      {"below 0 when allowed", CUserInputDlg::kWholeNumber, true, 0, 100, "50", false, "-50"},
      {"empty counts as 0", CUserInputDlg::kWholeNumber, false, 0, 5, "", true, "5"},
      {"no number: nothing changes", CUserInputDlg::kWholeNumber, false, 0, 5, "ABC", true, "ABC"},
      {"past a whole number: nothing changes", CUserInputDlg::kWholeNumber, false, 0, 5, "99999999999", true,
       "99999999999"},
      {"stepping past a whole number: nothing changes", CUserInputDlg::kWholeNumber, true, 0, 5, "2147483647", true,
       "2147483647"},
      {"decimal floor", CUserInputDlg::kDecimal, false, 0, 1, "0.00", false, "0.00"},
      {"decimal negative", CUserInputDlg::kDecimal, true, 0, 1, "0.00", false, "-0.01"},
      {"decimal up to the maximum", CUserInputDlg::kDecimal, false, 1.5, 1, "1.495", true, "1.50"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    CUserInputDlg dialog(fakes.services, "Partial", "Enter Partial Quantity, Hit ESC to cancel update.", c.start, false,
                         c.mode, c.negatives);
    // The bound and the step are public members, not constructor arguments, so they are set
    // between construction and DoModal.
    dialog.m_dMaxValue = c.max;
    dialog.m_nStep = c.step;
    fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
      EXPECT_TRUE(s.IsVisible(CUserInputDlg::kSpin));
      s.Spin(CUserInputDlg::kSpin, c.up);
      EXPECT_EQ(s.GetText(CUserInputDlg::kEdit), c.expected);
      // After a press the focus is in the edit, so the user can go on typing there.
      EXPECT_EQ(s.GetFocus(), CUserInputDlg::kEdit);
      s.Click(plat::kIdOk);
    });
    EXPECT_EQ(dialog.DoModal(), plat::kIdOk);
    // OK returns the text as it stands in the edit. This holds for "ABC" in whole-number mode too,
    // so a caller that needs a number must still parse the result.
    EXPECT_EQ(dialog.m_strInput, c.expected);
  }
}

// Checks which controls each mode and flag brings up, and how OK turns the typed text into
// m_strInput: trimmed, in upper case unless mixedCase is set, and cut to kMaxInput, so 70 letters
// come back as 64.
TEST_F(UserInputDlgTest, ModesButtonsAndTheResult) {
  struct Case {
    const char *name;
    bool mixedCase;
    int mode;
    bool check;
    int buttons;
    std::string typed; // empty: nothing typed
    bool tick;
    std::string input;
  };
  const Case cases[] = {
      {"text trimmed and upper", false, CUserInputDlg::kText, false, 1, "  nyc  ", false, "NYC"},
      {"mixed case kept", true, CUserInputDlg::kText, false, 2, " Firm A ", false, "Firm A"},
      {"at most 64 characters", false, CUserInputDlg::kText, false, 1, std::string(70, 'a'), false,
       std::string(64, 'A')},
      {"message only gives the initial text", false, CUserInputDlg::kMessageOnly, true, 1, "", true, "START"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    CUserInputDlg dialog(fakes.services, "Title", "Prompt", "START", c.mixedCase, c.mode, false, c.check, c.buttons);
    fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
      EXPECT_EQ(s.GetTitle(), "Title");
      EXPECT_EQ(s.GetText(CUserInputDlg::kPrompt), "Prompt");
      EXPECT_EQ(s.IsVisible(CUserInputDlg::kEdit), c.mode != CUserInputDlg::kMessageOnly);
      EXPECT_FALSE(s.IsVisible(CUserInputDlg::kSpin));
      EXPECT_EQ(s.IsVisible(CUserInputDlg::kDontShow), c.check);
      EXPECT_EQ(s.IsVisible(plat::kIdCancel), c.buttons == 2);
      // With a single button Cancel is hidden and its place does not matter; with two, OK must lie
      // wholly to the left of it.
      if (c.buttons == 2) {
        EXPECT_LT(s.GetControlRect(plat::kIdOk).right, s.GetControlRect(plat::kIdCancel).left);
      }
      // The prompt takes the edit's room.
      const plat::Rect prompt = s.GetControlRect(CUserInputDlg::kPrompt);
      // The hidden edit still reports its rectangle, so its height can be added to the 20 dialog
      // units the prompt has otherwise. The check below allows one pixel for rounding in the unit
      // conversion.
      const int grown = c.mode == CUserInputDlg::kMessageOnly ? s.GetControlRect(CUserInputDlg::kEdit).Height() : 0;
      EXPECT_NEAR(prompt.Height(), plat::DluToPixelsY(20, s.GetBaseUnits()) + grown, 1);
      if (!c.typed.empty())
        s.Type(CUserInputDlg::kEdit, c.typed);
      // One click is enough to set the box because m_bDontShowAgain starts out false.
      if (c.tick)
        s.Click(CUserInputDlg::kDontShow);
      s.Click(plat::kIdOk);
    });
    EXPECT_EQ(dialog.DoModal(), plat::kIdOk);
    EXPECT_EQ(dialog.m_strInput, c.input);
    EXPECT_EQ(dialog.m_bDontShowAgain, c.tick);
  }
}

// The initial text is looked up without regard to case: "host2" finds "Host2" and the list keeps
// its order. A text that is not found goes in at the top, even in a sorted list, where ZED stands
// above HOST2 and HOST3. An empty text is treated as not found and gets a line of its own.
TEST_F(UserInputDlgTest, DropdownSelectsOrInsertsTheInitialText) {
  struct Case {
    const char *name;
    std::string initial;
    bool sorted;
    bool mixed;
    std::vector<std::string> shown;
    std::string selection;
  };
  const Case cases[] = {
      {"found", "host2", false, false, {"HOST3", "HOST2"}, "HOST2"},
      {"not found: first", "other", false, false, {"OTHER", "HOST3", "HOST2"}, "OTHER"},
      {"sorted, not found: still first", "zed", true, false, {"ZED", "HOST2", "HOST3"}, "ZED"},
      {"empty inserted too", "", false, true, {"", "host3", "Host2"}, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    CUserInputDropdownDlg dialog(fakes.services, "Router", "Choose the router", {"host3", "Host2"}, c.initial);
    dialog.m_bSorted = c.sorted;
    dialog.m_bMixedCase = c.mixed;
    fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
      std::vector<std::string> shown;
      for (int i = 0; i < s.GetCount(CUserInputDropdownDlg::kCombo); ++i)
        shown.push_back(s.GetItemText(CUserInputDropdownDlg::kCombo, i));
      EXPECT_EQ(shown, c.shown);
      EXPECT_EQ(s.GetFocus(), CUserInputDropdownDlg::kCombo);
      // The script picks nothing itself, so the selection returned is the one the dialog made when
      // it opened.
      s.Click(plat::kIdOk);
    });
    EXPECT_EQ(dialog.DoModal(), plat::kIdOk);
    EXPECT_EQ(dialog.m_strSelection, c.selection);
  }
}

// A run of neighbouring chosen items moves as one block. For up with {1, 2, 4} on A to E, B and C
// pass A, then E passes D, giving B C A E D. For down with {0, 2, 3}, C and D pass E first, then A
// passes B, giving B A E C D. A run already at the edge, or one blocked by Tree, stays put.
TEST(SelectorMoves, KeepOrderAndTheFixedItem) {
  using V = std::vector<std::string>;
  struct Case {
    const char *name;
    char op; // '>' move chosen left to right, '<' back, '^' up, 'v' down
    V left;
    V right;
    // Indices into the list the items start from: the left one for '>', the right one for the
    // other three.
    std::vector<int> chosen;
    V leftAfter;
    V rightAfter;
  };
  const Case cases[] = {
      {"> keeps the chosen order",
       '>',
       {"A", "B", "C", "D", "E", "F"},
       {"X"},
       {2, 5},
       {"A", "B", "D", "E"},
       {"X", "C", "F"}},
      {"<< leaves Tree", '<', {"A"}, {"Tree", "B", "C"}, {0, 1, 2}, {"A", "B", "C"}, {"Tree"}},
      {"^ under Tree stays", '^', {}, {"Tree", "B", "C"}, {1}, {}, {"Tree", "B", "C"}},
      {"^ at the top does nothing", '^', {}, {"A", "B"}, {0, 1}, {}, {"A", "B"}},
      {"^ moves each run", '^', {}, {"A", "B", "C", "D", "E"}, {1, 2, 4}, {}, {"B", "C", "A", "E", "D"}},
      {"v moves each run, the lowest first",
       'v',
       {},
       {"A", "B", "C", "D", "E"},
       {0, 2, 3},
       {},
       {"B", "A", "E", "C", "D"}},
      {"v at the bottom does nothing", 'v', {}, {"A", "B"}, {1}, {}, {"A", "B"}},
      {"v of Tree stays", 'v', {}, {"Tree", "B"}, {0}, {}, {"Tree", "B"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    V left = c.left;
    V right = c.right;
    switch (c.op) {
    case '>':
      selector::MoveChosen(left, right, c.chosen, false);
      break;
    case '<':
      // Moving back swaps the two lists' roles and sets keepFixed, so Tree stays on the right even
      // when its index is among the chosen.
      selector::MoveChosen(right, left, c.chosen, true);
      break;
    case '^':
      selector::MoveUp(right, c.chosen);
      break;
    default:
      selector::MoveDown(right, c.chosen);
      break;
    }
    EXPECT_EQ(left, c.leftAfter);
    EXPECT_EQ(right, c.rightAfter);
  }
}

// Follows one selection through the buttons: Symbol is added after Price, moved up to stand under
// Tree, and Account is then added by a double click. That leaves Side as the only available item,
// and the result texts join the items with "|".
TEST_F(UserInputDlgTest, SelectorMovesThroughItsButtonsAndGivesItsLists) {
  CSelectorDialog dialog(fakes.services, {"Side", "Account", "Symbol"}, {"Tree", "Price"}, "Available Routes",
                         "Route Order");
  fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    // It keeps its template size.
    EXPECT_EQ(s.window_rect().Width(), DialogFrameSize(CSelectorDialog::Template(), s.GetBaseUnits()).cx);
    EXPECT_EQ(s.GetText(CSelectorDialog::kAvailableLabel), "Available Routes");
    EXPECT_EQ(s.GetText(CSelectorDialog::kSelectedLabel), "Route Order");
    EXPECT_EQ(s.GetItemText(CSelectorDialog::kAvailable, 0), "Account"); // sorted
    s.SetCurSel(CSelectorDialog::kAvailable, 2);                         // Symbol
    s.Click(CSelectorDialog::kAdd);
    EXPECT_EQ(s.GetItemText(CSelectorDialog::kSelected, 2), "Symbol");
    EXPECT_EQ(s.GetCurSel(CSelectorDialog::kSelected), -1);
    s.SetCurSel(CSelectorDialog::kSelected, 2);
    s.Click(CSelectorDialog::kUp);
    EXPECT_EQ(s.GetItemText(CSelectorDialog::kSelected, 1), "Symbol");
    // The selection has to follow Symbol to index 1. Had it stayed at index 2, this click would
    // lift Price above Symbol.
    s.Click(CSelectorDialog::kUp); // Tree above stays
    EXPECT_EQ(s.GetItemText(CSelectorDialog::kSelected, 1), "Symbol");
    s.SetCurSel(CSelectorDialog::kAvailable, 0);
    s.DoubleClick(CSelectorDialog::kAvailable);
    s.Click(plat::kIdOk);
  });
  EXPECT_EQ(dialog.DoModal(), plat::kIdOk);
  EXPECT_EQ(dialog.GetSelectionText(), "Tree|Symbol|Price|Account");
  EXPECT_EQ(dialog.GetAvailableText(), "Side");

  // No labels are passed, so the default one appears. "A" is not the fixed item, so Remove All can
  // empty the right list.
  CSelectorDialog emptied(fakes.services, {}, {"A"});
  fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    EXPECT_EQ(s.GetText(CSelectorDialog::kAvailableLabel), "Available");
    s.Click(CSelectorDialog::kRemoveAll);
    s.Click(plat::kIdOk);
  });
  EXPECT_EQ(emptied.DoModal(), plat::kIdOk);
  EXPECT_EQ(emptied.GetSelectionText(), "");
  EXPECT_EQ(emptied.GetAvailableItems(), std::vector<std::string>{"A"});

  CSelectorDialog cancelled(fakes.services, {}, {"A", "B"});
  fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) { s.Click(plat::kIdCancel); });
  EXPECT_EQ(cancelled.DoModal(), plat::kIdCancel);
  // After Cancel the result is empty, not the starting {"A", "B"}, so callers should look at
  // DoModal's answer before using the lists.
  EXPECT_TRUE(cancelled.GetSelectedItems().empty());
}

} // namespace
} // namespace qel
