// The Qt host gives a control's keys, characters, mouse presses and
// notifications to the control's own model before the widget acts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QToolButton>

#include <algorithm>

#include "platform/qt/QtLoop.h"
#include "platform/qt/QtSurface.h"
#include "platform/qt/QtWindowHost.h"
#include "platform/ui/kernel/ControlModel.h"

namespace plat {
namespace {
namespace controlkit {

enum { kQty = 1201, kSpin = 1202, kSymbol = 1203, kNote = 1204 };

const DialogTemplate &KitTemplate() {
  static const DialogTemplate tmpl = [] {
    DialogTemplate t;
    t.id = 920;
    t.caption = "Kit";
    t.cx = 200;
    t.cy = 60;
    t.controls = {
        Ctl(kQty, ControlKind::kEdit, "", 5, 5, 60, 12),
        UpDownCtl(kSpin, kQty, 65, 5, 8, 12),
        Ctl(kSymbol, ControlKind::kCombo, "", 80, 5, 60, 60, kCsUpper),
        Ctl(kNote, ControlKind::kEdit, "", 5, 25, 60, 12),
    };
    return t;
  }();
  return tmpl;
}

// The user at a widget: a key press and release, as the window system sends
// them (the text is what the key types).
void Key(QWidget *w, int key, const QString &text = {}, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QKeyEvent press(QEvent::KeyPress, key, mods, text);
  QApplication::sendEvent(w, &press);
  QKeyEvent release(QEvent::KeyRelease, key, mods, text);
  QApplication::sendEvent(w, &release);
}

void Keys(QWidget *w, const QString &text) {
  for (const QChar c : text) {
    const int key = c.isDigit()    ? Qt::Key_0 + c.digitValue()
                    : c.isLetter() ? Qt::Key_A + (c.toUpper().unicode() - 'A')
                                   : 0;
    Key(w, key, QString(c));
  }
}

void Mouse(QWidget *w, QEvent::Type type, Qt::MouseButton button) {
  const QPointF at(w->width() / 2.0, w->height() / 2.0);
  QMouseEvent event(type, at, w->mapToGlobal(at), button, type == QEvent::MouseButtonRelease ? Qt::NoButton : button,
                    Qt::NoModifier);
  QApplication::sendEvent(w, &event);
}

void Click(QWidget *w) {
  Mouse(w, QEvent::MouseButtonPress, Qt::LeftButton);
  Mouse(w, QEvent::MouseButtonRelease, Qt::LeftButton);
}

// Digits are typed by the model at the caret; anything else goes on to the
// next field. Ctrl+F2 doubles the number; a right press is swallowed.
class DigitsModel : public CControlModel {
public:
  bool OnKeyDown(const ControlKey &key) override {
    if (key.virtual_key != kVkF1 + 1 || !key.ctrl)
      return false;
    SetWindowText(std::to_string(2 * std::stoi("0" + GetWindowText())));
    return true;
  }
  bool OnChar(uint32_t ch, uint32_t key_data) override {
    chars.push_back(ch);
    if (ch == 0x01) { // Ctrl+A selects the whole number, as the number fields do
      SetSel(0, -1);
      return true;
    }
    if (ch >= '0' && ch <= '9') {
      std::string text = GetWindowText();
      const int caret = GetSel().start;
      text.insert(text.begin() + caret, static_cast<char>(ch));
      SetWindowText(text);
      SetSel(caret + 1, caret + 1);
      return true;
    }
    ForwardChar(Window()->GetNextTabStop(GetDlgCtrlID()), ch, key_data);
    return true;
  }
  bool OnRButtonDown() override { return ++right_presses, true; }
  bool OnContextMenu() override { return true; }
  bool OnLButtonDblClk() override { return ++double_clicks, true; }
  bool OnRButtonDblClk() override { return ++right_double_clicks, true; }
  std::vector<uint32_t> chars;
  int right_presses = 0;
  int double_clicks = 0;
  int right_double_clicks = 0;
};

// Steps its buddy by 25 itself.
class QuarterSpin : public CControlModel {
public:
  bool OnReflectedNotify(const NotifyHeader &header, LParam lparam, LResult &result) override {
    if (header.code != kUdnDeltaPos)
      return false;
    const int delta = reinterpret_cast<const NmUpDown *>(lparam)->delta;
    Surface().SetText(kQty, std::to_string(std::stoi("0" + Surface().GetText(kQty)) - 25 * delta));
    result = 0;
    return true;
  }
};

class KitDialog : public CDialogModel {
public:
  explicit KitDialog(WindowServices &services) : CDialogModel(services, KitTemplate()) {
    OnCommand(
        kSymbol, [this] { ++symbol_changes; }, kCbnEditChange);
    OnCommand(
        kQty, [this] { ++qty_changes; }, kEnChange);
  }
  bool PreTranslateMessage(const KeyMessage &message) override {
    seen.push_back(message.virtual_key);
    return false;
  }
  bool OnInitDialog() override {
    qty.Attach(*this, kQty);
    spin.Attach(*this, kSpin);
    return true;
  }
  DigitsModel qty;
  QuarterSpin spin;
  int symbol_changes = 0;
  int qty_changes = 0;
  std::vector<int> seen;
};

class ControlKitQtTest : public ::testing::Test {
protected:
  ControlKitQtTest() { SetLoop(&loop); }
  ~ControlKitQtTest() override {
    if (dialog.HasSurface())
      dialog.DestroyWindow();
    SetLoop(nullptr);
  }
  void Open() {
    ASSERT_TRUE(dialog.Create());
    surface = dynamic_cast<QtSurface *>(&dialog.Surface());
    ASSERT_NE(surface, nullptr);
    qty = qobject_cast<QLineEdit *>(surface->Widget(kQty));
    symbol = qobject_cast<QComboBox *>(surface->Widget(kSymbol));
    ASSERT_TRUE(qty && symbol && symbol->lineEdit());
  }
  QtLoop loop;
  QtWindowHost host{&loop};
  KitDialog dialog{host.services()};
  QtSurface *surface = nullptr;
  QLineEdit *qty = nullptr;
  QComboBox *symbol = nullptr;
};

TEST_F(ControlKitQtTest, TypedKeysReachTheModelAndALetterLandsInTheNextField) {
  Open();
  Keys(qty, "42");
  EXPECT_EQ(surface->GetText(kQty), "42"); // the widget typed nothing itself
  EXPECT_EQ(surface->GetCaret(kQty), 2);
  EXPECT_EQ(dialog.qty_changes, 2); // one change told per typed key
  Key(qty, Qt::Key_Home);
  Keys(qty, "1");
  EXPECT_EQ(surface->GetText(kQty), "142");
  EXPECT_EQ(surface->GetSel(kQty), (Selection{1, 1}));
  // A letter: the combo takes the focus now and the letter when the post
  // arrives, typed by the platform (upper-cased by the combo's style).
  Keys(qty, "m");
  EXPECT_EQ(surface->GetFocus(), kSymbol);
  EXPECT_EQ(surface->GetText(kSymbol), "");
  QApplication::processEvents();
  EXPECT_EQ(surface->GetText(kSymbol), "M");
  EXPECT_EQ(surface->GetText(kQty), "142");
  EXPECT_EQ(dialog.symbol_changes, 1);
  EXPECT_EQ(dialog.qty.chars, (std::vector<uint32_t>{'4', '2', '1', 'm'}));
}

// Ctrl+A reaches the field's model as its control character, also where the
// window system gives the key no text; the model selects the text and the
// typing stays in the field.
TEST_F(ControlKitQtTest, CtrlAReachesTheModelAsAKeyAndTheTypingStays) {
  Open();
  for (const QString &text : {QStringLiteral("\x01"), QString()}) {
    surface->SetText(kQty, "150");
    qty->setFocus();
    surface->SetSel(kQty, 1, 1);
    dialog.qty.chars.clear();
    Key(qty, Qt::Key_A, text, Qt::ControlModifier);
    EXPECT_EQ(surface->GetSel(kQty), (Selection{0, 3}));
    EXPECT_EQ(surface->GetFocus(), kQty);
    EXPECT_EQ(dialog.qty.chars, std::vector<uint32_t>{0x01});
    Keys(qty, "2");
    QApplication::processEvents();
    EXPECT_EQ(surface->GetFocus(), kQty);
    EXPECT_EQ(surface->GetText(kSymbol), "");
  }
}

TEST_F(ControlKitQtTest, KeyDownsReachTheModelAndTheWindowOnce) {
  Open();
  surface->SetText(kQty, "21");
  Key(qty, Qt::Key_F2, {}, Qt::ControlModifier);
  EXPECT_EQ(surface->GetText(kQty), "42");
  // A key nobody takes reaches the window's PreTranslateMessage once, though
  // the edit passes it on to the dialog.
  Key(qty, Qt::Key_F5);
  EXPECT_EQ(std::count(dialog.seen.begin(), dialog.seen.end(), kVkF1 + 4), 1);
  // Backspace is a character the model sees (and forwards here).
  Key(qty, Qt::Key_Backspace, QStringLiteral("\b"));
  EXPECT_EQ(dialog.qty.chars, (std::vector<uint32_t>{0x08}));
  EXPECT_EQ(surface->GetText(kQty), "42");
  // Mouse presses go to the model; the edit's own menu never opens.
  Mouse(qty, QEvent::MouseButtonDblClick, Qt::LeftButton);
  Mouse(qty, QEvent::MouseButtonPress, Qt::RightButton);
  Mouse(qty, QEvent::MouseButtonRelease, Qt::RightButton);
  EXPECT_EQ(dialog.qty.double_clicks, 1);
  EXPECT_EQ(dialog.qty.right_presses, 1);
  // The right button's second press of a double click is its own message.
  Mouse(qty, QEvent::MouseButtonDblClick, Qt::RightButton);
  EXPECT_EQ(dialog.qty.right_double_clicks, 1);
  EXPECT_EQ(dialog.qty.double_clicks, 1);
  EXPECT_EQ(dialog.qty.right_presses, 1);
}

TEST_F(ControlKitQtTest, AKeyAComboLeavesIsToldOnce) {
  struct Counter : CControlModel {
    bool OnKeyDown(const ControlKey &key) override { return keys += key.virtual_key == kVkF1 + 4, false; }
    int keys = 0;
  } counter;
  Open();
  counter.Attach(dialog, kSymbol);
  Key(symbol->lineEdit(), Qt::Key_F5); // the edit leaves it to the combo
  EXPECT_EQ(counter.keys, 1);
  EXPECT_EQ(std::count(dialog.seen.begin(), dialog.seen.end(), kVkF1 + 4), 1);
}

TEST_F(ControlKitQtTest, SelectionAndCaretAsTheKernelDefinesThem) {
  Open();
  surface->SetText(kNote, "ABCDE");
  EXPECT_EQ(surface->GetSel(kNote), (Selection{0, 0}));
  surface->SetSel(kNote, 3, 1);
  EXPECT_EQ(surface->GetSel(kNote), (Selection{1, 3}));
  EXPECT_EQ(surface->GetCaret(kNote), 1);
  surface->SetSel(kNote, 0, -1);
  EXPECT_EQ(surface->GetSel(kNote), (Selection{0, 5}));
  // The platform's typing replaces the selection and tells the window once.
  surface->SetSel(kNote, 1, 4);
  surface->TypeChar(kNote, 'x');
  EXPECT_EQ(surface->GetText(kNote), "AxE");
  EXPECT_EQ(surface->GetCaret(kNote), 2);
  surface->TypeChar(kNote, 0x08);
  EXPECT_EQ(surface->GetText(kNote), "AE");
}

TEST_F(ControlKitQtTest, AnUpDownClickStepsItsBuddyThroughTheSpinsModel) {
  Open();
  surface->SetText(kQty, "100");
  auto *up = surface->Widget(kSpin)->findChild<QToolButton *>(QStringLiteral("up"));
  auto *down = surface->Widget(kSpin)->findChild<QToolButton *>(QStringLiteral("down"));
  ASSERT_TRUE(up && down);
  Click(up);
  Click(up);
  Click(down);
  EXPECT_EQ(surface->GetText(kQty), "125");
}

} // namespace controlkit
} // namespace
} // namespace plat
