/*
 * Exercises the Qt window host from the outside: dialogs are created from layout tables through
 * the host's services, Qt widgets are clicked, edited or resized, and the effects are read back
 * from the dialog model or its surface. The fixture owns a loop and a host and makes that loop
 * current for the length of a test. Calls that block, such as a modal run, a prompt, a menu or the
 * font dialog, are preceded by a queued timer that plays the user from inside the nested event
 * loop. The RadioSets tests do without the host and check the grouping rule itself.
 */
#include "platform/qt/QtWindowHost.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

#include "platform/qt/ListSourceModel.h"
#include "platform/qt/QtLoop.h"
#include "platform/qt/QtSurface.h"
#include "platform/ui/kernel/WndModel.h"
#include "platform/ui/testing/FakeSurface.h"

// Qt's own hook for a key's shortcut pass (as its test library declares it;
// no default arguments here, as another test of the target declares them).
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject *o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString &text, bool autorep, ushort count);

namespace plat {
namespace {

enum { kName = 1001, kAgree = 1002, kApply = 1003, kList = 1004, kNote = 1005 };

// Built once on first use and handed out by reference, so every SampleDialog shares one table that
// must stay unchanged. The texts and flags are test input: "&&" and the angle brackets show that a
// label is neither a mnemonic nor rich text, and kCsUpper is why a typed "abc" reads back as
// "ABC". No control carries kCsGroup, which the group count test relies on.
const DialogTemplate &SampleTemplate() {
  static const DialogTemplate tmpl = [] {
    DialogTemplate t;
    t.id = 901;
    t.caption = "Host Sample";
    t.cx = 220;
    t.cy = 140;
    t.style = kDsResizable;
    t.controls = {
        Ctl(kNote, ControlKind::kStatic, "Toronto && Venture <b>Books</b>", 5, 5, 150, 8),
        Ctl(kName, ControlKind::kEdit, "", 5, 16, 80, 12, kCsUpper, 8),
        Ctl(kAgree, ControlKind::kCheck, "&Agree", 90, 16, 60, 10),
        Ctl(kList, ControlKind::kListView, "", 5, 32, 210, 80),
        Ctl(kApply, ControlKind::kButton, "&Apply", 5, 120, 50, 14),
        Ctl(kIdOk, ControlKind::kButton, "OK", 110, 120, 50, 14, kCsDefault),
        Ctl(kIdCancel, ControlKind::kButton, "Cancel", 165, 120, 50, 14),
    };
    return t;
  }();
  return tmpl;
}

// A small list source whose rows are the entries of servers, so the row count follows that vector.
// The Type column carries an image and the Server column a drop-down; the last flag of a column
// entry is where they differ, and the list test expects just the Server cell to be editable.
class HostRows : public ListSource {
public:
  int RowCount() const override { return static_cast<int>(servers.size()); }
  const std::vector<ListColumn> &Columns() const override {
    static const std::vector<ListColumn> columns = {{"Type", 100, ColumnAlign::kCenter, false},
                                                    {"Server", 100, ColumnAlign::kCenter, true}};
    return columns;
  }
  // Row numbers are used as an index without a check, so a caller must stay within 0 to RowCount()
  // - 1. Column 0 is computed from the row number and never changes when a server is edited.
  std::string CellText(int row, int column) const override {
    return column == 0 ? "Row" + std::to_string(row) : servers[row];
  }
  // Column 0 asks for image 1, which the list test expects back as a pixmap; the other column
  // passes -1 in place of an image number.
  CellLook CellLookOf(int, int column) const override {
    CellLook look;
    look.image = column == 0 ? 1 : -1;
    return look;
  }
  std::vector<std::string> DropDownItems(int, int) override { return {"alpha", "beta"}; }
  // Stores the text before it notifies, because a listener may read CellText again at once and
  // must get the new value. The range names the edited row as both its first and last, so one edit
  // reports one row.
  void OnDropDownEnd(int row, int, const std::string &text) override {
    servers[row] = text;
    NotifyRowsChanged(row, row);
  }
  void Change(int row, const std::string &text) {
    servers[row] = text;
    NotifyRowsChanged(row, row);
  }
  std::vector<std::string> servers = {"alpha", "gamma"};
};

// A dialog that records what reaches it: command handlers raise counters and OnSize keeps the
// client sizes, so a test can compare them with what it did to the widgets.
class SampleDialog : public CDialogModel {
public:
  // Handlers are registered in the constructor, before Create() or DoModal() builds the controls,
  // so even a notice raised during set-up would be counted.
  explicit SampleDialog(WindowServices &services) : CDialogModel(services, SampleTemplate()) {
    OnCommand(kApply, [this] { ++applied; });
    // The comparison adds 1 or 0, so the counter rises just for clicks that leave the box checked.
    // This also requires the surface to report the new state by the time the command arrives.
    OnCommand(kAgree, [this] { agree_clicks += Surface().GetCheck(kAgree) == kBstChecked; });
    OnCommand(
        kName, [this] { ++edits; }, kEnChange);
  }
  int applied = 0;
  int agree_clicks = 0;
  int edits = 0;
  std::vector<Size> sizes;
  // Attached to the list by address, so it lives in the dialog object and must stay alive as long
  // as the list may read from it.
  HostRows rows;

protected:
  // Setting the text here is itself a test case: edits must still be 0 after Create(), so a text
  // set from code may not be reported as a change by the user.
  bool OnInitDialog() override {
    Surface().SetText(kName, "PRESET"); // raises nothing
    Surface().AttachList(kList, &rows);
    return true;
  }
  // Keeps sizes of the restored state alone; a notice of another type, such as minimizing, would
  // otherwise become the last entry that tests compare with.
  void OnSize(int type, int cx, int cy) override {
    if (type == kSizeRestored)
      sizes.push_back({cx, cy});
  }
};

class QtWindowHostTest : public ::testing::Test {
protected:
  // The constructor body runs after both members are built, and the destructor body before either
  // is destroyed, so the current loop is never a dead or half-built object.
  QtWindowHostTest() { SetLoop(&loop); }
  ~QtWindowHostTest() override { SetLoop(nullptr); }
  // Needs a model whose surface exists, that is, after Create() or while DoModal() runs. The cast
  // yields null for another kind of surface, which is why callers assert on the result before
  // using widgets.
  QtSurface *SurfaceOf(CWndModel &model) {
    // The surface is the parent of every control; reach it through a widget.
    return dynamic_cast<QtSurface *>(&model.Surface());
  }
  // Declared before host, which keeps a pointer to it: members are destroyed in reverse order, so
  // the loop outlives the host.
  QtLoop loop;
  QtWindowHost host{&loop};
};

TEST_F(QtWindowHostTest, DialogOpensFromItsTableAndUserActionsReachTheHandlers) {
  SampleDialog dialog(host.services());
  ASSERT_TRUE(dialog.Create());
  QtSurface *surface = SurfaceOf(dialog);
  ASSERT_NE(surface, nullptr);
  dialog.ShowWindow(kSwShowNormal);
  EXPECT_EQ(surface->GetTitle(), "Host Sample");
  // Plain text only; "&&" is one "&".
  auto *note = qobject_cast<QLabel *>(surface->Widget(kNote));
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->textFormat(), Qt::PlainText);
  EXPECT_EQ(note->text().toStdString(), "Toronto & Venture <b>Books</b>");
  EXPECT_EQ(dialog.edits, 0);
  EXPECT_EQ(surface->GetText(kName), "PRESET");

  // click() emits its signals before it returns, so the counter can be checked on the next line
  // without running the event loop.
  qobject_cast<QPushButton *>(surface->Widget(kApply))->click();
  EXPECT_EQ(dialog.applied, 1);
  qobject_cast<QCheckBox *>(surface->Widget(kAgree))->click();
  EXPECT_EQ(dialog.agree_clicks, 1);
  auto *edit = qobject_cast<QLineEdit *>(surface->Widget(kName));
  // QLineEdit raises textEdited for typing but not for setText, so clearing the box adds no edit.
  // The signal is then raised by hand with "abc", and the single edit and the text "ABC" show that
  // the host's slot changes case as well as reporting.
  edit->setText("");
  Q_EMIT edit->textEdited("abc"); // what typing raises
  EXPECT_EQ(dialog.edits, 1);
  EXPECT_EQ(surface->GetText(kName), "ABC");

  // With no scroll bars shown the client area is the whole dialog, so growing the dialog by 40 and
  // 20 must be reported as exactly that much more client size.
  const Size before = surface->GetClientSize();
  surface->dialog()->resize(before.cx + 40, before.cy + 20);
  ASSERT_FALSE(dialog.sizes.empty());
  EXPECT_EQ(dialog.sizes.back(), (Size{before.cx + 40, before.cy + 20}));

  const WindowId id = host.windows().FindByTitle("Host Sample", true);
  ASSERT_NE(id, 0u);
  // Closing through the registry has to end the dialog completely: its title is no longer found
  // and the model has let go of its surface, so no DestroyWindow call follows.
  EXPECT_TRUE(host.windows().Close(id)); // the close box: Cancel
  EXPECT_EQ(host.windows().FindByTitle("Host Sample"), 0u);
  EXPECT_FALSE(dialog.HasSurface());
}

// What the pop-up, the window manager and the feedback window ask of the
// host: a bare pop-up that takes no focus, several chosen lines, a tool tip,
// no close box, and the desktop's work area.
TEST_F(QtWindowHostTest, PopUpsPickedLinesToolTipsAndTheDesktop) {
  enum { kLines = 2001, kGo = 2002 };
  DialogTemplate popTemplate;
  popTemplate.id = 902;
  popTemplate.caption = "";
  popTemplate.cx = 120;
  popTemplate.cy = 80;
  popTemplate.style = kDsPopup;
  popTemplate.controls = {Ctl(kLines, ControlKind::kListBox, "", 2, 2, 80, 60, kCsExtendedSel),
                          Ctl(kGo, ControlKind::kButton, "Go", 85, 2, 30, 14)};
  CDialogModel pop(host.services(), popTemplate);
  ASSERT_TRUE(pop.Create());
  QtSurface *surface = SurfaceOf(pop);
  ASSERT_NE(surface, nullptr);
  // The kDsPopup style alone must yield both flags: no frame, and no focus taken from the window
  // the user is working in.
  const Qt::WindowFlags flags = surface->dialog()->windowFlags();
  EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowDoesNotAcceptFocus));
  EXPECT_TRUE(surface->Widget(kGo)->hasMouseTracking()); // the hover look
  for (const char *line : {"alpha", "beta", "gamma"})
    surface->AddString(kLines, line);
  auto *list = qobject_cast<QListWidget *>(surface->Widget(kLines));
  ASSERT_NE(list, nullptr);
  // Selected in the order 2, then 0, while the expected answer is {0, 2}: selected lines are
  // reported by position, not in the order they were picked.
  list->item(2)->setSelected(true);
  list->item(0)->setSelected(true);
  EXPECT_EQ(surface->GetSelItems(kLines), (std::vector<int>{0, 2}));
  surface->SetToolTip(kGo, "http://desk");
  EXPECT_EQ(surface->Widget(kGo)->toolTip().toStdString(), "http://desk");
  surface->FlashWindow(); // the desktop's business: nothing to see offscreen
  pop.DestroyWindow();

  // A copy with its style replaced, not added to, so this box is no pop-up any more and the
  // missing close button comes from kDsNoSysMenu.
  DialogTemplate noClose = popTemplate;
  noClose.style = kDsNoSysMenu;
  CDialogModel box(host.services(), noClose);
  ASSERT_TRUE(box.Create());
  EXPECT_FALSE(SurfaceOf(box)->dialog()->windowFlags().testFlag(Qt::WindowCloseButtonHint));
  box.DestroyWindow();

  const DesktopArea desktop = host.services().desktop();
  EXPECT_GT(desktop.screen.Width(), 0);
  // The work area may equal the screen where no panel takes room, so equality has to pass.
  EXPECT_LE(desktop.work.Width(), desktop.screen.Width());
}

TEST_F(QtWindowHostTest, PlacementRoundTripsAndALostWindowComesBackOnScreen) {
  SampleDialog dialog(host.services());
  ASSERT_TRUE(dialog.Create());
  QtSurface *surface = SurfaceOf(dialog);
  dialog.ShowWindow(kSwShowNormal);
  // Edges, not a size: 540 - 40 and 450 - 50 make a window 500 wide and 400 high, which must come
  // back unchanged since it needs no correction.
  const Rect where{40, 50, 540, 450};
  surface->SetPlacement({where, kSwShowNormal});
  WindowPlacement placement;
  ASSERT_TRUE(surface->GetPlacement(placement));
  EXPECT_EQ(placement.normal, where);
  // Also 500 by 400 but far off any screen. The host must move it back to coordinates of 0 or more
  // and keep its width; the exact spot depends on the desktop, so it is not compared.
  surface->MoveWindow({-90000, -90000, -89500, -89600});
  ASSERT_TRUE(surface->GetPlacement(placement));
  EXPECT_GE(placement.normal.left, 0);
  EXPECT_GE(placement.normal.top, 0);
  EXPECT_EQ(placement.normal.Width(), 500);
  dialog.DestroyWindow();
}

TEST_F(QtWindowHostTest, PrintJobToAFile) {
  const std::string file = ::testing::TempDir() + "qt_host_print.pdf";
  PrintJob job;
  job.document_name = "Reports";
  job.output_file = file;
  // 200 lines, priced 100 to 299, are more than one page holds, so the job also has to go through
  // page breaks.
  for (int i = 0; i < 200; ++i) // several pages
    job.lines.push_back("BUY 100 IBM @ " + std::to_string(100 + i));
  ASSERT_TRUE(host.services().print().Print(job, 0));
  // QFileInfo gives size 0 for a file that does not exist, so this one check covers both a missing
  // and an empty output.
  EXPECT_GT(QFileInfo(QString::fromStdString(file)).size(), 0);
  QFile::remove(QString::fromStdString(file));
}

TEST_F(QtWindowHostTest, ModalRunEndsWithTheButtonTheUserPressed) {
  SampleDialog dialog(host.services());
  // Queued before DoModal() because that call blocks. The timer fires once the modal run processes
  // events, when the surface and its OK button exist.
  QTimer::singleShot(0, [&] {
    QtSurface *surface = SurfaceOf(dialog);
    qobject_cast<QPushButton *>(surface->Widget(kIdOk))->click();
  });
  EXPECT_EQ(dialog.DoModal(), kIdOk);
}

TEST_F(QtWindowHostTest, PromptIsClosedThroughTheRegistry) {
  struct Case {
    uint32_t kind;
    int answer;
  };
  // The answer to a closed box depends on its buttons: OK where that is the sole button, No for
  // Yes/No, and Cancel where there is one. The system modal flag is combined with Yes/No to show
  // that it does not disturb the choice.
  const Case cases[] = {{kMbOk, kIdOk}, {kMbYesNo | kMbSystemModal, kIdNo}, {kMbYesNoCancel, kIdCancel}};
  for (const Case &c : cases) {
    // Runs inside the prompt's own event loop, since MessageBox returns no sooner than the box is
    // closed. "#32770" is the class name Windows gives its dialogs, and the registry must report
    // it for the prompt.
    QTimer::singleShot(10, [&] {
      const WindowId id = host.windows().FindByTitle("QEL");
      ASSERT_NE(id, 0u);
      EXPECT_EQ(host.windows().ClassOf(id), "#32770");
      host.windows().Close(id);
    });
    EXPECT_EQ(host.services().prompt().MessageBox(0, "<b>text</b>", "QEL", c.kind), c.answer);
  }
  // Each prompt must have left the registry on closing, or a later search by title would find a
  // box that is gone.
  EXPECT_EQ(host.windows().FindByTitle("QEL"), 0u);
}

TEST_F(QtWindowHostTest, ListRowsShowTheirImagesAndADropDownEditsACell) {
  SampleDialog dialog(host.services());
  ASSERT_TRUE(dialog.Create());
  QtSurface *surface = SurfaceOf(dialog);
  // The model exists already because OnInitDialog attached the rows during Create().
  ListSourceModel *model = surface->ListModel(kList);
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->rowCount(), 2);
  EXPECT_EQ(model->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString().toStdString(), "Server");
  const QVariant image = model->data(model->index(0, 0), Qt::DecorationRole);
  ASSERT_TRUE(image.canConvert<QPixmap>());
  EXPECT_EQ(image.value<QPixmap>().width(), 12);
  EXPECT_FALSE(model->flags(model->index(0, 0)) & Qt::ItemIsEditable);
  ASSERT_TRUE(model->flags(model->index(0, 1)) & Qt::ItemIsEditable);

  int changed = 0;
  // Connected after the list is filled, so the count covers nothing but the edit below. The
  // expected 1 is the notice from OnDropDownEnd; a second dataChanged from the delegate or model
  // would fail the test.
  QObject::connect(model, &QAbstractItemModel::dataChanged, [&] { ++changed; });
  ListSourceDelegate delegate;
  const QModelIndex cell = model->index(1, 1);
  // The editor is made without a parent, so the unique_ptr is its sole owner and deletes it.
  std::unique_ptr<QWidget> editor(delegate.createEditor(nullptr, QStyleOptionViewItem(), cell));
  auto *combo = qobject_cast<QComboBox *>(editor.get());
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->count(), 2);
  delegate.setEditorData(combo, cell);
  // Entry 1 of {"alpha", "beta"} is "beta". setModelData passes it on to OnDropDownEnd, which
  // turns row 1 from "gamma" to "beta", and the model then reads the new text from the source.
  combo->setCurrentIndex(1);
  delegate.setModelData(combo, model, cell);
  EXPECT_EQ(dialog.rows.servers[1], "beta");
  EXPECT_EQ(model->data(cell, Qt::DisplayRole).toString().toStdString(), "beta");
  EXPECT_EQ(changed, 1);
  dialog.DestroyWindow();
}

// A cell's look is drawn over the list's own font: the host sets only the
// styles the look asks for, so the list's face and its bold stay.
TEST_F(QtWindowHostTest, CellLooksDrawItalicBoldAndUnderlineOverTheListsFont) {
  // One row per entry of looks, with underline, bold plus italic, italic plus underline, and a
  // plain look last. Declared ahead of the dialog, so the rows are destroyed after the list that
  // points to them.
  class StyledRows : public ListSource {
  public:
    int RowCount() const override { return static_cast<int>(looks.size()); }
    const std::vector<ListColumn> &Columns() const override {
      static const std::vector<ListColumn> columns = {{"Status", 100, ColumnAlign::kLeft, false}};
      return columns;
    }
    std::string CellText(int row, int) const override { return "Row" + std::to_string(row); }
    CellLook CellLookOf(int row, int) const override { return looks[row]; }
    std::vector<CellLook> looks = {CellLook{.underline = true}, CellLook{.bold = true, .italic = true},
                                   CellLook{.italic = true, .underline = true}, CellLook{}};
  } rows;
  SampleDialog dialog(host.services());
  ASSERT_TRUE(dialog.Create());
  QtSurface *surface = SurfaceOf(dialog);
  // The list font is bold on purpose: rows 0 and 2 do not ask for bold, so if the host wrote "not
  // bold" into their fonts, the bold check below would fail.
  surface->SetFont(kList, FontSpec{.face = "Courier", .height = 14, .bold = true});
  // Replaces the source that OnInitDialog attached, so the model must be fetched after this call.
  surface->AttachList(kList, &rows);
  ListSourceModel *model = surface->ListModel(kList);
  ASSERT_NE(model, nullptr);
  auto *view = qobject_cast<QTableView *>(surface->Widget(kList));
  ASSERT_NE(view, nullptr);
  struct Expected {
    bool italic;
    bool underline;
  };
  // Covers rows 0 to 2; row 3 has the plain look and is checked after the loop, as it must give no
  // font at all.
  const Expected expected[] = {{false, true}, {true, false}, {true, true}};
  for (int row = 0; row < 3; ++row) {
    SCOPED_TRACE(row);
    const QVariant value = model->data(model->index(row, 0), Qt::FontRole);
    ASSERT_TRUE(value.canConvert<QFont>());
    // As the view's delegate resolves it against the list's font.
    const QFont drawn = value.value<QFont>().resolve(view->font());
    EXPECT_EQ(drawn.italic(), expected[row].italic);
    EXPECT_EQ(drawn.underline(), expected[row].underline);
    EXPECT_TRUE(drawn.bold()) << "the list's bold font stays bold";
    EXPECT_EQ(drawn.family(), view->font().family());
    EXPECT_EQ(drawn.pixelSize(), view->font().pixelSize());
  }
  EXPECT_FALSE(model->data(model->index(3, 0), Qt::FontRole).isValid()) << "a plain cell keeps the list's font";
  dialog.DestroyWindow();
}

// A pop-up menu shows its checked entries with a check mark, the others
// without, and the entry the user picks comes back.
TEST_F(QtWindowHostTest, APopUpMenuShowsItsCheckedEntries) {
  // The empty entry stands for a separator. The last entry is both grayed and checked, to show
  // that an entry that cannot be picked still keeps its mark.
  const std::vector<PopupMenuItem> menu = {
      {.id = 21146, .label = "Hide Canceled Orders", .checked = true},
      {.id = 21147, .label = "Hide Executed Orders"},
      {},
      {.id = 21149, .label = "Filter by Symbol", .grayed = true, .checked = true},
  };
  std::vector<std::pair<std::string, bool>> shown;
  std::vector<bool> checkable;
  // TrackPopupMenu blocks until the menu closes, so the menu is inspected and operated from this
  // timer. What it finds goes into vectors and is compared after the call has returned.
  QTimer::singleShot(0, [&] {
    auto *popup = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    ASSERT_NE(popup, nullptr);
    for (QAction *action : popup->actions()) {
      if (action->isSeparator())
        continue;
      shown.emplace_back(action->text().toStdString(), action->isChecked());
      checkable.push_back(action->isCheckable());
    }
    // The user moves to an entry and presses Enter.
    for (QAction *action : popup->actions())
      if (action->text() == "Hide Executed Orders")
        popup->setActiveAction(action);
    // Return triggers the active action and closes the menu, which lets TrackPopupMenu return that
    // entry's id, 21147.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(popup, &enter);
  });
  EXPECT_EQ(host.services().menus().TrackPopupMenu(menu, 10, 10, 0), 21147);
  EXPECT_EQ(shown, (std::vector<std::pair<std::string, bool>>{
                       {"Hide Canceled Orders", true}, {"Hide Executed Orders", false}, {"Filter by Symbol", true}}));
  // The unchecked entry must not even be checkable, rather than checkable and off.
  EXPECT_EQ(checkable, (std::vector<bool>{true, false, true}));
}

// The font dialog opens on the window's font with its style and gives back
// the face, the size, bold (the bold weight only) and italic, for every
// style of an installed family that has a bold face.
TEST_F(QtWindowHostTest, TheFontDialogOpensOnTheStyleAndGivesItBack) {
  // Takes the first family with at least three styles and one called "Bold", so the loop sees more
  // than a regular and bold pair. Without such a family the test is skipped, not failed.
  QString family;
  for (const QString &candidate : QFontDatabase::families())
    if (QFontDatabase::styles(candidate).size() > 2 && QFontDatabase::bold(candidate, "Bold")) {
      family = candidate;
      break;
    }
  if (family.isEmpty())
    GTEST_SKIP() << "no installed family with a bold face and further styles";
  int upright = 0;
  for (const QString &style : QFontDatabase::styles(family)) {
    SCOPED_TRACE(style.toStdString());
    const QFont chosen = QFontDatabase::font(family, style, 12);
    // Counts the styles that are neither italic nor of bold weight. The check after the loop fails
    // if there were none, since the case where both flags must come back false would then be
    // untested.
    upright += !chosen.italic() && chosen.weight() != QFont::Bold;
    // Starts afresh for every style at 9 points, bold and upright, so values left over from the
    // previous pass cannot make a check succeed.
    FontChoice font{.face = family.toStdString(), .points = 9, .bold = true, .italic = false};
    QFont opened;
    QTimer::singleShot(0, [&] {
      auto *dialog = qobject_cast<QFontDialog *>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      // Read before the dialog's font is replaced, to catch what the host opened it with.
      opened = dialog->currentFont();
      dialog->setCurrentFont(chosen);
      dialog->accept();
    });
    ASSERT_TRUE(host.services().fonts().ChooseFont(font, 0));
    EXPECT_TRUE(opened.bold()) << "opened on the window's bold font";
    EXPECT_EQ(opened.pointSize(), 9);
    EXPECT_EQ(font.face, family.toStdString());
    EXPECT_EQ(font.points, 12);
    // Compares the weight instead of calling bold(), which Qt also answers with true for a
    // DemiBold font. Such a style must come back as not bold.
    EXPECT_EQ(font.bold, chosen.weight() == QFont::Bold);
    EXPECT_EQ(font.italic, chosen.italic());
  }
  EXPECT_GT(upright, 0) << "a style that is neither bold nor italic was chosen too";
}

// The window's own scroll bars are not client area: a window that counts
// the rows its client holds sees its last counted row whole, above the
// horizontal bar and left of the vertical one.
TEST_F(QtWindowHostTest, ClientAreaLeavesTheShownScrollBarsOut) {
  SampleDialog dialog(host.services());
  ASSERT_TRUE(dialog.Create());
  QtSurface *surface = SurfaceOf(dialog);
  surface->dialog()->show();
  surface->dialog()->resize(400, 300);
  // Lets pending resize and layout events run, so that the sizes read next are settled ones.
  QApplication::processEvents();
  EXPECT_EQ(surface->GetClientSize(), (Size{400, 300}));

  surface->SetScrollInfo(kSbVert, ScrollInfo{0, 200, 20, 0, true});
  surface->SetScrollInfo(kSbHorz, ScrollInfo{0, 100, 10, 0, true});
  QScrollBar *vertical = surface->ScrollBar(kSbVert);
  QScrollBar *horizontal = surface->ScrollBar(kSbHorz);
  ASSERT_TRUE(vertical && vertical->isVisible());
  ASSERT_TRUE(horizontal && horizontal->isVisible());
  const Size client = surface->GetClientSize();
  // A bar's thickness depends on the widget style, so it is read from the widget. The client
  // starts at 0, so its width is also the x position where the vertical bar begins.
  EXPECT_EQ(client.cx, 400 - vertical->width());
  EXPECT_EQ(client.cx, vertical->geometry().left());
  EXPECT_EQ(client.cy, horizontal->geometry().top());
  constexpr int kRowHeight = 17;
  // Whole rows only, by integer division. With a bar 15 pixels high the client is 285, giving 16
  // rows that end at 272. Counting with the full 300 would give 17 rows ending at 289, under the
  // bar.
  const int rows = client.cy / kRowHeight;
  EXPECT_LE(rows * kRowHeight, horizontal->geometry().top()); // the last counted row's bottom

  // A resize tells the window its client size, the bars left out too.
  dialog.sizes.clear();
  // The recorded sizes were cleared first, so the last entry must come from this resize and not
  // from a bar being shown.
  surface->dialog()->resize(420, 310);
  QApplication::processEvents();
  ASSERT_FALSE(dialog.sizes.empty());
  EXPECT_EQ(dialog.sizes.back(), (Size{420 - vertical->width(), 310 - horizontal->height()}));

  // A bar hidden again gives its room back.
  surface->SetScrollInfo(kSbHorz, ScrollInfo{0, 0, 0, 0, false});
  EXPECT_FALSE(horizontal->isVisible());
  // The vertical bar is still shown, so the width stays reduced while the height returns to the
  // full 310.
  EXPECT_EQ(surface->GetClientSize(), (Size{420 - vertical->width(), 310}));
  dialog.DestroyWindow();
}

// The arrows of an up-down tell the window first, then step the buddy.
TEST_F(QtWindowHostTest, UpDownArrowsStepTheirBuddy) {
  enum { kValue = 1010, kSpin = 1011 };
  DialogTemplate tmpl;
  tmpl.id = 902;
  tmpl.caption = "Spin Sample";
  tmpl.cx = 100;
  tmpl.cy = 30;
  tmpl.controls = {Ctl(kValue, ControlKind::kEdit, "", 5, 5, 40, 12),
                   UpDownCtl(kSpin, kValue, 45, 5, 8, 12, kCsSetBuddyInt, 0, 5)};
  // Records the step announced by each arrow click. The handler returns 0, after which the host
  // goes on to change the buddy; the payload arrives as a pointer packed into the LParam.
  struct Spinner : CDialogModel {
    Spinner(WindowServices &services, const DialogTemplate &t) : CDialogModel(services, t) {
      OnNotify(kSpin, kUdnDeltaPos, [this](const NotifyHeader &, LParam l) {
        deltas.push_back(reinterpret_cast<const NmUpDown *>(l)->delta);
        return LResult{0};
      });
    }
    std::vector<int> deltas;
  } dialog(host.services(), tmpl);
  ASSERT_TRUE(dialog.Create());
  QtSurface *surface = SurfaceOf(dialog);
  QWidget *spin = surface->Widget(kSpin);
  ASSERT_NE(spin, nullptr);
  // The arrows have no control ids of their own, so they are found by object name; renaming them
  // in the host breaks this lookup.
  auto *up = spin->findChild<QToolButton *>(QStringLiteral("up"));
  auto *down = spin->findChild<QToolButton *>(QStringLiteral("down"));
  ASSERT_TRUE(up && down);
  up->click();
  up->click();
  down->click();
  EXPECT_EQ(dialog.deltas, (std::vector<int>{1, 1, -1}));
  // The edit starts empty, which counts as 0: two steps up and one down give 0 + 1 + 1 - 1 = 1.
  EXPECT_EQ(surface->GetText(kValue), "1");
  dialog.DestroyWindow();
}

// Two radio sets, each started by a group control: a click checks one radio
// of its own set and leaves the other set alone; a check set from code
// touches only its own button.
const DialogTemplate &RadioTemplate() {
  static const DialogTemplate tmpl = [] {
    DialogTemplate t;
    t.id = 902;
    t.caption = "Radio Sets";
    t.cx = 120;
    t.cy = 80;
    t.controls = {
        Ctl(-1, ControlKind::kStatic, "Side", 5, 5, 40, 8, kCsGroup),
        Ctl(2001, ControlKind::kRadio, "Buy", 5, 15, 40, 10),
        Ctl(2002, ControlKind::kRadio, "Sell", 5, 27, 40, 10),
        Ctl(-1, ControlKind::kStatic, "Order", 60, 5, 40, 8, kCsGroup),
        Ctl(2003, ControlKind::kRadio, "Up", 60, 15, 40, 10),
        Ctl(2004, ControlKind::kRadio, "Down", 60, 27, 40, 10),
        Ctl(kIdOk, ControlKind::kButton, "OK", 5, 60, 50, 14, kCsDefault | kCsGroup),
    };
    return t;
  }();
  return tmpl;
}

// Adds no handlers, so the checks seen in the tests come from the surface alone.
class RadioDialog : public CDialogModel {
public:
  explicit RadioDialog(WindowServices &services) : CDialogModel(services, RadioTemplate()) {}
};

// Takes the expected states in id order, 2001 to 2004, and needs four of them. It accepts the base
// surface type, so the fake and the Qt surface are held to the same results.
void ExpectChecks(ControlSurface &s, std::vector<int> want) {
  const int ids[] = {2001, 2002, 2003, 2004};
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(s.GetCheck(ids[i]), want[i]) << ids[i];
}

TEST(RadioSets, TemplateGroupsCountGroupStarts) {
  // Every control flagged kCsGroup after the first one raises the number, and the flag on the very
  // first control still gives group 0. The OK button is flagged too, so it falls into group 2 and
  // ends the second radio set. A table without flags is one group.
  EXPECT_EQ(RadioGroups(RadioTemplate().controls), (std::vector<int>{0, 0, 0, 1, 1, 1, 2}));
  EXPECT_EQ(RadioGroups(SampleTemplate().controls), std::vector<int>(SampleTemplate().controls.size(), 0));
}

// Runs the same clicks as the Qt test below, so that tests written against the fake see the same
// grouping: choosing 2002 clears 2001 and leaves 2004 checked.
TEST(RadioSets, FakeSurfaceClickStaysInItsSet) {
  FakeSurface s(RadioTemplate());
  s.Click(2001);
  s.Click(2004);
  ExpectChecks(s, {1, 0, 0, 1});
  s.Click(2002);
  ExpectChecks(s, {0, 1, 0, 1});
}

TEST_F(QtWindowHostTest, RadioClickStaysInItsSetAndCodeSetsOneButton) {
  RadioDialog dialog(host.services());
  ASSERT_TRUE(dialog.Create());
  QtSurface *surface = SurfaceOf(dialog);
  ASSERT_NE(surface, nullptr);
  qobject_cast<QRadioButton *>(surface->Widget(2001))->click();
  qobject_cast<QRadioButton *>(surface->Widget(2004))->click();
  ExpectChecks(*surface, {1, 0, 0, 1});
  qobject_cast<QRadioButton *>(surface->Widget(2002))->click();
  ExpectChecks(*surface, {0, 1, 0, 1});
  // From code, as the dialogs restore saved choices: one button at a time,
  // and a checked one can be cleared.
  surface->SetCheck(2002, kBstUnchecked);
  // 2004 is still checked when 2003 is set, and both must stay so. Buttons that excluded each
  // other automatically would clear 2004 here, and would also have refused to uncheck 2002 just
  // before.
  surface->SetCheck(2003, kBstChecked);
  ExpectChecks(*surface, {0, 0, 1, 1});
  dialog.DestroyWindow();
}

// A window that takes Alt with a letter and F10 as system keys, as a trading
// window takes its hot keys.
class SystemKeyDialog : public SampleDialog {
public:
  using SampleDialog::SampleDialog;
  // A system key is recorded and answered with take, where true claims the key and keeps it from
  // the base class. A plain key is recorded but still passed on, so ordinary dialog handling goes
  // ahead.
  bool PreTranslateMessage(const KeyMessage &message) override {
    if (message.message == 0x0104) { // WM_SYSKEYDOWN
      systemKeys.push_back(message.virtual_key);
      return take;
    }
    if (message.message == kWmKeyDown)
      plainKeys.push_back(message.virtual_key);
    return SampleDialog::PreTranslateMessage(message);
  }
  std::vector<int> systemKeys;
  std::vector<int> plainKeys;
  bool take = true;
};

// The key as the keyboard gives it: the shortcut pass, then the press.
void PressSystemKeyForTest(QWidget *w, Qt::Key key, Qt::KeyboardModifiers mods) {
  // True means that a shortcut used the key, in which case no press follows. Sending one anyway
  // would let a key count twice.
  if (qt_sendShortcutOverrideEvent(w, 0, key, mods, QString(), false, 1))
    return;
  QKeyEvent press(QEvent::KeyPress, key, mods);
  QApplication::sendEvent(w, &press);
  QKeyEvent release(QEvent::KeyRelease, key, mods);
  QApplication::sendEvent(w, &release);
}

TEST_F(QtWindowHostTest, AltKeysAndF10ReachTheWindowBeforeMnemonicsAndMenus) {
  SystemKeyDialog dialog(host.services());
  ASSERT_TRUE(dialog.Create());
  QtSurface *surface = SurfaceOf(dialog);
  ASSERT_NE(surface, nullptr);
  dialog.ShowWindow(kSwShowNormal);
  QWidget *edit = surface->Widget(kName);
  // Alt+A is also the "&Agree" box's mnemonic: the window takes it first,
  // once, as a system key, and the box stays as it was.
  PressSystemKeyForTest(edit, Qt::Key_A, Qt::AltModifier);
  // F10 is a system key even without Alt; 0x79 in the expected list is its virtual key code.
  PressSystemKeyForTest(edit, Qt::Key_F10, Qt::NoModifier);
  PressSystemKeyForTest(edit, Qt::Key_7, Qt::AltModifier);
  // Each key shows up once, although it may be offered both in the shortcut pass and as a press.
  EXPECT_EQ(dialog.systemKeys, (std::vector<int>{'A', 0x79, '7'}));
  EXPECT_TRUE(dialog.plainKeys.empty());
  // Gives a mnemonic's click that is still queued the chance to arrive, so that the unchecked box
  // below really proves that Alt+A did not reach it.
  QApplication::processEvents();
  EXPECT_EQ(surface->GetCheck(kAgree), kBstUnchecked);
  EXPECT_EQ(dialog.agree_clicks, 0);
  // Keys without Alt stay plain keys.
  PressSystemKeyForTest(edit, Qt::Key_B, Qt::NoModifier);
  EXPECT_EQ(dialog.systemKeys.size(), 3u);
  EXPECT_EQ(dialog.plainKeys, std::vector<int>{'B'});
  dialog.DestroyWindow();
}

} // namespace
} // namespace plat
