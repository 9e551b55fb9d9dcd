/*
 * Drives the main-window host through its public calls and through the Qt widgets behind it, then
 * checks what came back through the surface or reached the model's counters. The fixture creates
 * the frame before each test body and destroys the window afterwards. As the host shows no Qt
 * types, tests find its menus, bars and tabs by walking the application's widget lists and
 * matching a type, title or object name. Order strip tests also send synthetic keys, which try the
 * window's shortcuts before the focused field.
 */
#include "platform/qt/QtFrameHost.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QTabBar>
#include <QTableView>
#include <QToolBar>

#include <filesystem>

#include "platform/qt/QtLoop.h"
#include "platform/qt/QtSurface.h"
#include "platform/ui/controls/ListSource.h"
#include "platform/ui/kernel/ControlModel.h"
#include "platform/ui/kernel/WndModel.h"

// Qt's own hook for a key's shortcut pass (as its test library declares it).
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject *o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString &text = QString(), bool autorep = false, ushort count = 1);

namespace plat {
namespace {

enum { kTabs = 10, kLine = 11, kListA = 12, kListB = 13, kPane1 = 20, kPane2 = 21 };
// The last two are command ids, not controls. The menu tests reuse 78 as a plain item, so
// triggering that item would also add "DAY" to the model's sends.
enum { kSide = 30, kSymbol = 31, kPrice = 32, kSend = 78, kSendNh = 79 };

// The static local outlives each fixture's host, as MakeOrderBar requires of its template.
const DialogTemplate &StripTemplate() {
  static const DialogTemplate tmpl = [] {
    DialogTemplate t;
    t.id = 3;
    // The fields stand side by side with a gap of 2: 0 + 30 + 2 = 32 for the combo, then 32 + 40 +
    // 2 = 74 for the last edit.
    t.controls = {Ctl(kSide, ControlKind::kEdit, "", 0, 0, 30, 12),
                  Ctl(kSymbol, ControlKind::kCombo, "", 32, 0, 40, 60),
                  Ctl(kPrice, ControlKind::kEdit, "", 74, 0, 30, 12)};
    return t;
  }();
  return tmpl;
}

const DialogTemplate &FrameTemplate() {
  static const DialogTemplate tmpl = [] {
    DialogTemplate t;
    t.id = 2;
    t.caption = "Frame";
    // The order matters: the line must be the first static after the drop-down list, ahead of the
    // panes, or a pane would be taken for it. The rectangles are all alike because no test here
    // reads a position.
    t.controls = {
        Ctl(kTabs, ControlKind::kDropList, "", 0, 0, 10, 10),  Ctl(kLine, ControlKind::kStatic, "", 0, 0, 10, 10),
        Ctl(kListA, ControlKind::kListView, "", 0, 0, 10, 10), Ctl(kListB, ControlKind::kListView, "", 0, 0, 10, 10),
        Ctl(kPane1, ControlKind::kStatic, "", 0, 0, 10, 10),   Ctl(kPane2, ControlKind::kStatic, "", 0, 0, 10, 10)};
    return t;
  }();
  return tmpl;
}

// Records what arrives from the window and does nothing else, so a test can tell one notification
// from two or from none.
class FrameModel : public CWndModel {
public:
  explicit FrameModel(WindowServices &services) : CWndModel(services) {
    OnCommand(
        kTabs, [this] { ++tab_changes; }, kCbnSelChange);
    OnCommand(77, [this] { ++command77; });
    OnCommand(
        kSymbol, [this] { ++symbol_edits; }, kCbnEditChange);
    OnCommand(
        kSide, [this] { ++side_edits; }, kEnChange);
    OnCommand(kSend, [this] { sends.push_back("DAY"); });
    OnCommand(kSendNh, [this] { sends.push_back("NH"); });
  }
  int symbol_edits = 0;
  int side_edits = 0;
  std::vector<std::string> sends;
  // Only counts and leaves the window up; the close test relies on this when it finds the window
  // still visible.
  void OnClose() override { ++close_requests; }
  int tab_changes = 0;
  int command77 = 0;
  int close_requests = 0;
};

class Rows : public ListSource {
public:
  int RowCount() const override { return 2; }
  const std::vector<ListColumn> &Columns() const override {
    // Static because the caller gets a reference that must stay valid after the return.
    static const std::vector<ListColumn> columns = {{"A", 50}};
    return columns;
  }
  std::string CellText(int row, int) const override { return row == 0 ? "one" : "two"; }
};

class QtFrameHostTest : public ::testing::Test {
protected:
  QtFrameHostTest() {
    // The loop is set both for the platform layer and for the services before the frame is
    // created.
    SetLoop(&loop);
    services.SetLoop(&loop);
    // EXPECT and not ASSERT, since a fatal assertion returns from its function and can't be used
    // in a constructor. The test body therefore still runs after a failure here.
    EXPECT_TRUE(host.CreateFrame(model, FrameTemplate(), {kPane1, kPane2}));
  }
  ~QtFrameHostTest() override {
    // The window goes while model and host are both alive, and only if a surface is still
    // attached. Later tests search widgets across the whole process, so a leftover window could be
    // matched by mistake.
    if (host.Surface() && model.HasSurface())
      host.Surface()->DestroyWindow();
    SetLoop(nullptr);
  }
  // Members are destroyed in reverse order: host, model, services, then loop. The model is built
  // on a reference to services, so services must stay declared before it.
  QtLoop loop;
  WindowServices services;
  FrameModel model{services};
  QtFrameHost host;
};

TEST_F(QtFrameHostTest, TabsListsAndPanesAreTheModelsControls) {
  ControlSurface &s = *host.Surface();
  for (const char *text : {"Open", "Done", "Cancel", "Messages"})
    s.AddString(kTabs, text);
  s.SetCurSel(kTabs, 0);
  EXPECT_EQ(model.tab_changes, 0); // set from code: no notification
  EXPECT_EQ(s.GetCount(kTabs), 4);
  Rows rows;
  s.AttachList(kListA, &rows);
  // The lists are stacked, so showing the second one must hide the first without a call for it.
  s.Show(kListB, true);
  EXPECT_TRUE(s.IsVisible(kListB));
  EXPECT_FALSE(s.IsVisible(kListA));
  s.SetText(kPane1, "Orders");
  s.SetImage(kPane1, 160);
  EXPECT_EQ(s.GetText(kPane1), "Orders"); // the light keeps the text beside it
  s.SetText(kPane1, "Orders");
  EXPECT_EQ(s.GetText(kPane1), "Orders");
  EXPECT_GT(s.MeasureText(kPane1, "Orders", 1000).cx, 0);
  // The user picks a tab.
  for (QWidget *w : QApplication::allWidgets())
    if (auto *tabs = qobject_cast<QTabBar *>(w))
      tabs->setCurrentIndex(3);
  // Moving from index 0 to 3 is a real change; Qt signals nothing when the index set is already
  // current.
  EXPECT_EQ(model.tab_changes, 1);
  EXPECT_EQ(s.GetCurSel(kTabs), 3);
  // The rows live on this test's stack while the window lasts until the fixture's end, so the list
  // lets go of them first.
  s.AttachList(kListA, nullptr);
}

TEST_F(QtFrameHostTest, AMenusTailIsReplacedAfterItsOwnItems) {
  host.SetMenus({{"&P/L", {{76, "Own"}}}}, [](int) { return true; });
  QMenu *menu = nullptr;
  for (QWidget *w : QApplication::allWidgets())
    if (auto *m = qobject_cast<QMenu *>(w); m && m->title() == "&P/L")
      menu = m;
  // This pointer is used across every tail below, so the host has to refill the same QMenu rather
  // than build a new one.
  ASSERT_NE(menu, nullptr);
  const auto texts = [menu] {
    std::vector<std::string> out;
    for (QAction *a : menu->actions())
      out.push_back(a->isSeparator() ? "-" : a->text().toStdString());
    return out;
  };
  host.SetMenuTail(0, {{0, ""}, {77, "ACC2..."}, {78, "ACC1..."}});
  EXPECT_EQ(texts(), (std::vector<std::string>{"Own", "-", "ACC2...", "ACC1..."}));
  // Index 2 is the first account item: "Own" is 0 and the separator is 1. Its command is 77.
  menu->actions()[2]->trigger();
  EXPECT_EQ(model.command77, 1);
  // The next tail replaces the last, never the menu's own items.
  host.SetMenuTail(0, {{0, ""}, {77, "ACC3..."}});
  EXPECT_EQ(texts(), (std::vector<std::string>{"Own", "-", "ACC3..."}));
  host.SetMenuTail(0, {});
  EXPECT_EQ(texts(), std::vector<std::string>{"Own"});
  host.SetMenuTail(5, {{77, "nowhere"}}); // no such menu: nothing
}

TEST_F(QtFrameHostTest, BandsComeBackAsApplied) {
  host.SetToolBars({{0, "First", {{77, "Go"}}}, {1, "Second", {{78, "Stay"}}}, {2, "Third", {}}});
  // Row order differs from creation order: bar 1 comes first, then the hidden bar 0, and bar 2
  // starts a new row. All three are locked.
  std::vector<FrameBand> bands = {{1, 0, false, false, true}, {0, 0, false, true, true}, {2, 0, true, false, true}};
  host.ApplyBands(bands);
  host.Surface()->ShowWindow(kSwShowNormal);
  // Lets Qt finish showing and laying out the window before the bands are read.
  QApplication::processEvents();
  std::vector<FrameBand> read = host.ReadBands();
  ASSERT_EQ(read.size(), 3u);
  EXPECT_EQ(read[0].id, 1);
  // Only the first place in the row order is checked; the other bands are looked up by id, so the
  // hidden bar's place is left open.
  std::map<int, FrameBand> by_id;
  for (const FrameBand &b : read)
    by_id[b.id] = b;
  EXPECT_TRUE(by_id[0].hidden);
  EXPECT_TRUE(by_id[2].locked);
  EXPECT_FALSE(by_id[1].hidden);
  // A tool bar button sends its command once the bar is enabled.
  host.EnableToolBar(0, true);
  for (QWidget *w : QApplication::allWidgets())
    if (auto *bar = qobject_cast<QToolBar *>(w); bar && bar->windowTitle() == "First")
      bar->actions().front()->trigger();
  // Bar 0 is still hidden, but trigger() works on the action itself and needs only that to be
  // enabled. No SetMenus call was made, so the button has to work without an enabled check.
  EXPECT_EQ(model.command77, 1);
}

// A tool bar button follows its command without a menu being opened: a
// command the station gains later (a route, a grant) lights its button.
TEST_F(QtFrameHostTest, AToolBarButtonLightsWhenItsCommandComesLater) {
  bool allowed = false;
  host.SetMenus({{"&P/L", {{76, "Own"}}}}, [&allowed](int) { return allowed; });
  host.SetToolBars({{0, "First", {{77, "Go"}}}});
  host.EnableToolBar(0, true);
  QAction *go = nullptr;
  for (QWidget *w : QApplication::allWidgets())
    if (auto *bar = qobject_cast<QToolBar *>(w); bar && bar->windowTitle() == "First")
      go = bar->actions().front();
  ASSERT_NE(go, nullptr);
  // The bar is enabled, yet the button stays grey because its command is refused.
  EXPECT_FALSE(go->isEnabled());
  allowed = true;
  QElapsedTimer waited;
  waited.start();
  // Nothing is called on the host after the flag flips, so the change must come from work done in
  // the event loop. The wait ends as soon as the button lights, or after 5 seconds.
  while (!go->isEnabled() && waited.elapsed() < 5000)
    QApplication::processEvents(QEventLoop::AllEvents, 50);
  EXPECT_TRUE(go->isEnabled());
}

TEST_F(QtFrameHostTest, CloseBoxAsksTheModelAndSnapshotIsAPicture) {
  host.Surface()->ShowWindow(kSwShowNormal);
  for (QWidget *w : QApplication::topLevelWidgets())
    if (w->windowTitle() == "Frame")
      w->close();
  EXPECT_EQ(model.close_requests, 1);
  EXPECT_TRUE(host.Surface()->IsWindowVisible());
  const std::string path = (std::filesystem::temp_directory_path() / "qel-frame-host-test.png").string();
  ASSERT_TRUE(host.SaveSnapshot(path));
  EXPECT_GT(QFileInfo(QString::fromStdString(path)).size(), 0);
  std::filesystem::remove(path);
}

TEST_F(QtFrameHostTest, SplashShowsAndTakesItsOpacity) {
  Size size;
  ASSERT_TRUE(host.ShowSplash(152, size));
  EXPECT_GT(size.cx, 0);
  EXPECT_TRUE(host.SetSplashOpacity(128));
  host.CloseSplash();
  // With no splash left there is nothing to fade, so the call reports false.
  EXPECT_FALSE(host.SetSplashOpacity(128));
}

// A key as the keyboard gives it: the window's shortcuts first, then the
// widget with the focus.
void Press(QWidget *w, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString &text = {}) {
  // True means a shortcut took the key, and the widget must then see neither press nor release.
  if (qt_sendShortcutOverrideEvent(w, 0, key, mods, text))
    return;
  // sendEvent delivers at once and doesn't take ownership, so the events can live on the stack.
  QKeyEvent press(QEvent::KeyPress, key, mods, text);
  QApplication::sendEvent(w, &press);
  QKeyEvent release(QEvent::KeyRelease, key, mods, text);
  QApplication::sendEvent(w, &release);
}

TEST_F(QtFrameHostTest, OrderStripHostsItsControlsAndEnterReachesTheOwner) {
  host.AddShortcut("Return", kSend);
  host.AddShortcut("Shift+Return", kSendNh);
  // Shown greyed while still empty; the check below finds that filling the strip leaves it greyed.
  host.ShowOrderBar(true, false);
  ControlSurface *strip = host.MakeOrderBar(model, StripTemplate());
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(host.MakeOrderBar(model, StripTemplate()), strip);
  // The cast gives access to the Qt widgets, which the ControlSurface interface doesn't show.
  auto &qt = static_cast<QtSurface &>(*strip);
  QToolBar *bar = nullptr;
  for (QWidget *w : QApplication::allWidgets())
    if (w->objectName() == "OrderEntryBar")
      bar = qobject_cast<QToolBar *>(w);
  ASSERT_NE(bar, nullptr);
  for (int id : {kSide, kSymbol, kPrice}) {
    ASSERT_NE(qt.Widget(id), nullptr) << id;
    EXPECT_TRUE(bar->isAncestorOf(qt.Widget(id))) << id;
  }
  EXPECT_FALSE(qt.dialog()->isWindow());
  EXPECT_FALSE(bar->isEnabled());
  host.ShowOrderBar(true, true);
  EXPECT_TRUE(bar->isEnabled());

  host.Surface()->ShowWindow(kSwShowNormal);
  QMainWindow *window = qobject_cast<QMainWindow *>(bar->window());
  ASSERT_NE(window, nullptr);
  window->activateWindow();
  // Qt matches a window's shortcuts only while that window is active, and the window system may
  // not grant activateWindow in time.
  QApplication::setActiveWindow(window);
  QLineEdit *symbol = qobject_cast<QComboBox *>(qt.Widget(kSymbol))->lineEdit();
  ASSERT_NE(symbol, nullptr);
  symbol->setFocus();
  // Qt's key codes for A to Z equal the capital letters' character codes, e.g. 'I' is 73 in both,
  // so the cast holds for capitals only.
  for (QChar c : QStringLiteral("IBM"))
    Press(symbol, Qt::Key(c.unicode()), Qt::NoModifier, QString(c));
  EXPECT_EQ(strip->GetText(kSymbol), "IBM");
  EXPECT_GT(model.symbol_edits, 0);
  auto *side = qobject_cast<QLineEdit *>(qt.Widget(kSide));
  ASSERT_NE(side, nullptr);
  side->setFocus();
  Press(side, Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
  EXPECT_GT(model.side_edits, 0);
  // Enter in the editable combo goes to the window's send key, once, and the
  // combo keeps its text (no entry added, nothing closed).
  Press(symbol, Qt::Key_Return);
  Press(symbol, Qt::Key_Return, Qt::ShiftModifier);
  EXPECT_EQ(model.sends, (std::vector<std::string>{"DAY", "NH"}));
  EXPECT_EQ(strip->GetText(kSymbol), "IBM");
  EXPECT_TRUE(qt.dialog()->isVisible());
}

// What the owner binds to a strip field's id hears the keys typed there:
// what it takes the widget never types.
class TakesLetters : public CControlModel {
public:
  bool OnChar(uint32_t ch, uint32_t) override {
    // Takes 'A' (65) and above and leaves the rest to the widget: 'b' (98) is kept here, '1' (49)
    // passes through.
    if (ch < 'A')
      return false;
    chars += static_cast<char>(ch);
    return true;
  }
  std::string chars;
};

TEST_F(QtFrameHostTest, OrderStripHandsItsKeysToTheOwnersControlModels) {
  host.ShowOrderBar(true, true);
  ControlSurface *strip = host.MakeOrderBar(model, StripTemplate());
  ASSERT_NE(strip, nullptr);
  TakesLetters keys;
  keys.Attach(model, kSide);
  host.Surface()->ShowWindow(kSwShowNormal);
  auto *side = qobject_cast<QLineEdit *>(static_cast<QtSurface &>(*strip).Widget(kSide));
  ASSERT_NE(side, nullptr);
  QApplication::setActiveWindow(side->window());
  side->setFocus();
  strip->SetText(kSide, "BUY");
  Press(side, Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
  EXPECT_EQ(keys.chars, "b");
  EXPECT_EQ(strip->GetText(kSide), "BUY");
  Press(side, Qt::Key_1, Qt::NoModifier, QStringLiteral("1"));
  // "BUY" plus one digit makes 4, so the text was added to and not replaced. Where the digit lands
  // is not checked.
  EXPECT_EQ(strip->GetText(kSide).size(), 4u); // the widget typed the digit
  // The model outlives this local object, so the binding is undone before the object goes.
  keys.Detach();
}

} // namespace
} // namespace plat
