#include "platform/ui/kernel/ControlModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeSurface.h"
#include "platform/ui/testing/FakeWindowServices.h"

namespace plat {
namespace {

enum { kQty = 1101, kHidden = 1102, kSymbol = 1103, kNote = 1104, kGo = 1105, kUpper = 1106, kSpin = 1107 };

const DialogTemplate &KeysTemplate() {
  static const DialogTemplate tmpl = [] {
    DialogTemplate t;
    t.id = 910;
    t.caption = "Keys";
    t.cx = 200;
    t.cy = 80;
    t.controls = {
        Ctl(-1, ControlKind::kStatic, "Qty", 5, 5, 20, 8),
        Ctl(kQty, ControlKind::kEdit, "", 30, 5, 60, 12),
        Ctl(kHidden, ControlKind::kEdit, "", 30, 20, 60, 12, kCsHidden),
        Ctl(kNote, ControlKind::kStatic, "", 30, 35, 60, 8),
        Ctl(kSymbol, ControlKind::kCombo, "", 100, 5, 60, 60, 0, 5),
        Ctl(kUpper, ControlKind::kEdit, "", 100, 20, 60, 12, kCsUpper),
        Ctl(kGo, ControlKind::kButton, "Go", 100, 50, 40, 14, kCsDefault),
        UpDownCtl(kSpin, kQty, 90, 5, 8, 12),
    };
    return t;
  }();
  return tmpl;
}

// A control that types digits itself, sends anything else on to the next
// field, clears on Delete before the window sees it and counts the keys.
class DigitsModel : public CControlModel {
public:
  bool PreTranslateKey(const ControlKey &key) override {
    if (key.virtual_key != kVkDelete)
      return false;
    SetWindowText("");
    return true;
  }
  bool OnKeyDown(const ControlKey &key) override {
    keys.push_back(key.ctrl ? -key.virtual_key : key.virtual_key);
    return key.virtual_key == kVkF1 + 1; // F2 is taken and types nothing
  }
  bool OnChar(uint32_t ch, uint32_t key_data) override {
    if (throw_on_char)
      throw std::runtime_error("bad key");
    if (ch >= '0' && ch <= '9') {
      std::string text = GetWindowText();
      const int caret = GetSel().start;
      text.insert(text.begin() + caret, static_cast<char>(ch));
      SetWindowText(text);
      SetSel(caret + 1, caret + 1);
      return true;
    }
    const int next = Window()->GetNextTabStop(GetDlgCtrlID());
    if (next != 0)
      ForwardChar(next, ch, key_data);
    return true;
  }
  bool OnLButtonDblClk() override { return ++double_clicks, true; }
  bool OnRButtonDown() override { return true; }
  bool OnRButtonDblClk() override { return ++right_double_clicks, true; }
  void PreSubclassWindow() override { ++subclassed; }

  std::vector<int> keys;
  int double_clicks = 0;
  int right_double_clicks = 0;
  int subclassed = 0;
  bool throw_on_char = false;
};

class KeysDialog : public CDialogModel {
public:
  explicit KeysDialog(WindowServices &services) : CDialogModel(services, KeysTemplate()) {
    OnCommand(kGo, [this] { ++go; });
    OnCommand(
        kQty, [this] { ++qty_changes; }, kEnChange);
    OnCommand(
        kSymbol, [this] { ++symbol_changes; }, kCbnEditChange);
  }
  bool PreTranslateMessage(const KeyMessage &message) override {
    seen.push_back(message.virtual_key);
    return message.virtual_key == kVkF1 + 2; // F3 is the window's
  }
  DigitsModel qty;
  int go = 0;
  int qty_changes = 0;
  int symbol_changes = 0;
  std::vector<int> seen;
};

class ControlModelTest : public ::testing::Test {
protected:
  ControlModelTest() {
    fakes.services.SetLoop(&loop);
    surface.Bind(&dialog);
    dialog.qty.Attach(dialog, kQty); // before the window has its controls
    dialog.AttachSurface(&surface, 0);
    dialog.RunInitDialog();
  }
  ~ControlModelTest() override { surface.DestroyWindow(); }
  ManualLoop loop;
  FakeWindowServices fakes;
  KeysDialog dialog{fakes.services};
  FakeSurface surface{KeysTemplate()};
};

TEST_F(ControlModelTest, TheBoundModelTypesAndStrayCharactersLandInTheNextField) {
  EXPECT_EQ(dialog.qty.subclassed, 1);
  surface.TypeChars(kQty, "12");
  EXPECT_EQ(surface.GetText(kQty), "12");
  EXPECT_EQ(surface.GetCaret(kQty), 2);
  EXPECT_EQ(dialog.qty_changes, 2); // the model's text for the user's keys is the user's change
  EXPECT_EQ(dialog.qty.keys, (std::vector<int>{'1', '2'}));
  // A letter goes past the hidden edit and the label to the combo, which
  // types it itself; the following keys reach the combo as the user types on.
  surface.TypeChars(kQty, "ib");
  EXPECT_EQ(surface.GetText(kQty), "12");
  EXPECT_EQ(surface.GetFocus(), kSymbol);
  EXPECT_EQ(surface.GetText(kSymbol), "ib");
  EXPECT_EQ(dialog.symbol_changes, 2);
  EXPECT_TRUE(fakes.errors.empty());
}

TEST_F(ControlModelTest, KeysPassTheControlThenTheWindowAndATakenKeyTypesNothing) {
  surface.TypeChars(kQty, "5");
  surface.PressKey(kVkF1 + 1, kModCtrl);                             // F2, taken by the control
  EXPECT_TRUE(surface.PressKey(kVkF1 + 2));                          // F3, taken by the window
  EXPECT_EQ(dialog.qty.keys, (std::vector<int>{'5', -(kVkF1 + 1)})); // F3 never reached the control
  EXPECT_TRUE(surface.PressKey(kVkDelete));                          // the control's PreTranslateKey
  EXPECT_EQ(surface.GetText(kQty), "");
  EXPECT_EQ(std::count(dialog.seen.begin(), dialog.seen.end(), kVkDelete), 0);
  surface.PressKey(kVkReturn); // the control leaves Enter to the dialog
  EXPECT_EQ(dialog.go, 1);
  surface.DoubleClick(kQty);
  EXPECT_EQ(dialog.qty.double_clicks, 1);
  // A right double click is its own message, not a left one.
  surface.RightDoubleClick(kQty);
  EXPECT_EQ(dialog.qty.right_double_clicks, 1);
  EXPECT_EQ(dialog.qty.double_clicks, 1);
}

TEST_F(ControlModelTest, AFailingHandlerIsReportedAndTypesNothing) {
  dialog.qty.throw_on_char = true;
  surface.TypeChars(kQty, "7");
  EXPECT_EQ(surface.GetText(kQty), "");
  ASSERT_EQ(fakes.errors.size(), 1u);
  EXPECT_NE(fakes.errors[0].find("bad key"), std::string::npos);
}

TEST_F(ControlModelTest, AnUnboundEditTypesAsThePlatformEditDoes) {
  struct Case {
    int id;
    std::string text;
    int start, end; // the selection before
    std::string keys;
    std::string after;
    int caret;
  };
  const Case cases[] = {
      {kUpper, "AC", 1, 1, "b", "ABC", 2},       // at the caret, upper-cased by the style
      {kUpper, "ABCD", 1, 3, "x", "AXD", 2},     // replaces the selection
      {kUpper, "ABCD", 3, 1, "\b", "AD", 1},     // Backspace deletes a backward selection
      {kUpper, "AB", 2, 2, "\b\b\b", "", 0},     // and stops at the start
      {kSymbol, "ABCD", 4, 4, "EF", "ABCDE", 5}, // the limit of 5 refuses the rest
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.keys + " into " + c.text);
    surface.SetText(c.id, c.text);
    surface.SetSel(c.id, c.start, c.end);
    surface.TypeChars(c.id, c.keys);
    EXPECT_EQ(surface.GetText(c.id), c.after);
    EXPECT_EQ(surface.GetCaret(c.id), c.caret);
  }
}

TEST_F(ControlModelTest, SelectionIsKeptWithinTheText) {
  struct Case {
    int start, end;
    Selection sel;
    int caret;
  };
  const Case cases[] = {
      {1, 3, {1, 3}, 3}, {3, 1, {1, 3}, 1}, {0, -1, {0, 5}, 5}, {-1, 2, {2, 2}, 2}, {9, 99, {5, 5}, 5},
  };
  for (const Case &c : cases) {
    surface.SetText(kUpper, "ABCDE");
    EXPECT_EQ(surface.GetSel(kUpper), (Selection{0, 0})); // setting the text puts the caret first
    surface.SetSel(kUpper, c.start, c.end);
    EXPECT_EQ(surface.GetSel(kUpper), c.sel) << c.start << "," << c.end;
    EXPECT_EQ(surface.GetCaret(kUpper), c.caret) << c.start << "," << c.end;
  }
  surface.SetSel(kUpper, 1, 4);
  surface.PressKey(kVkDelete); // the focus is not on it: nothing happens
  EXPECT_EQ(surface.GetText(kUpper), "ABCDE");
  surface.SetFocus(kUpper);
  surface.PressKey(kVkDelete);
  surface.PressKey(kVkHome);
  surface.PressKey(kVkDelete);
  EXPECT_EQ(surface.GetText(kUpper), "E");
}

TEST_F(ControlModelTest, TabOrderSkipsWhatCannotTakeTheFocusAndWrapsRound) {
  EXPECT_EQ(dialog.GetNextTabStop(kQty), kSymbol);
  EXPECT_EQ(dialog.GetNextTabStop(kGo), kQty);
  surface.Enable(kSymbol, false);
  EXPECT_EQ(dialog.GetNextTabStop(kQty), kUpper);
  EXPECT_EQ(dialog.GetNextTabStop(9999), 0);
}

// A spin that steps its buddy by ten itself, as the order windows' spins do.
class TenSpin : public CControlModel {
public:
  bool OnReflectedNotify(const NotifyHeader &header, LParam lparam, LResult &result) override {
    if (header.code != kUdnDeltaPos)
      return false;
    const auto &notice = *reinterpret_cast<const NmUpDown *>(lparam);
    const int buddy = kQty;
    const std::string text = Surface().GetText(buddy);
    Surface().SetText(buddy, std::to_string((text.empty() ? 0 : std::stoi(text)) - 10 * notice.delta));
    Surface().SetFocus(buddy);
    result = 0;
    return true;
  }
  bool OnReflectedCommand(int code) override { return code == kEnChange && ++changes; }
  int changes = 0;
};

TEST_F(ControlModelTest, NotificationsComeBackToTheControlsOwnModelFirst) {
  int table_saw = 0;
  struct Spy : KeysDialog {
    Spy(WindowServices &services, int &count) : KeysDialog(services) {
      OnNotify(kSpin, kUdnDeltaPos, [&count](const NotifyHeader &, LParam) { return ++count, LResult{0}; });
    }
  };
  Spy spy(fakes.services, table_saw);
  FakeSurface s(KeysTemplate());
  s.Bind(&spy);
  spy.AttachSurface(&s, 0);
  TenSpin spin;
  spin.Attach(spy, kSpin);
  s.Spin(kSpin, true); // the default range's up arrow proposes -1: raise
  s.Spin(kSpin, true);
  s.Spin(kSpin, false);
  EXPECT_EQ(s.GetText(kQty), "10");
  EXPECT_EQ(s.GetFocus(), kQty);
  EXPECT_EQ(table_saw, 0);
  // An edit's change goes to its model, not to the window's table.
  TenSpin edit;
  edit.Attach(spy, kQty);
  s.Type(kQty, "5");
  EXPECT_EQ(edit.changes, 1);
  EXPECT_EQ(spy.qty_changes, 0);
  s.DestroyWindow();
}

TEST_F(ControlModelTest, FocusChangesReachBothControlsTheLosingOneFirst) {
  struct Recorder : CControlModel {
    Recorder(std::vector<std::string> &to, std::string called) : log(to), name(std::move(called)) {}
    void OnSetFocus() override { log.push_back(name + " gained"); }
    void OnKillFocus() override { log.push_back(name + " lost"); }
    std::vector<std::string> &log;
    std::string name;
  };
  std::vector<std::string> log;
  Recorder upper(log, "upper"), go(log, "go");
  upper.Attach(dialog, kUpper);
  go.Attach(dialog, kGo);
  surface.SetFocus(kUpper);
  surface.Click(kGo);
  surface.SetFocus(kGo); // no change: nothing told
  EXPECT_EQ(log, (std::vector<std::string>{"upper gained", "upper lost", "go gained"}));
}

TEST_F(ControlModelTest, PostedCharactersSurviveTheirTargetsAndModelsTheirWindows) {
  // A character posted to a control that a model takes goes to the model.
  ASSERT_TRUE(dialog.PostChar(kQty, '4'));
  loop.RunPending();
  EXPECT_EQ(surface.GetText(kQty), "4");
  // A model that dies first lets go of its control: the platform types.
  auto extra = std::make_unique<DigitsModel>();
  extra->Attach(dialog, kUpper);
  EXPECT_EQ(extra->subclassed, 1); // the window had its controls already
  extra.reset();
  EXPECT_EQ(dialog.BoundControl(kUpper), nullptr);
  ASSERT_TRUE(dialog.PostChar(kUpper, 'q'));
  loop.RunPending();
  EXPECT_EQ(surface.GetText(kUpper), "Q");
  // A model that outlives its window is left unattached.
  DigitsModel survivor;
  {
    KeysDialog other(fakes.services);
    survivor.Attach(other, kQty);
  }
  EXPECT_FALSE(survivor.IsAttached());
  EXPECT_THROW(survivor.Surface(), std::logic_error);
}

} // namespace
} // namespace plat
