/*
 * Opens every gallery entry on a real Qt host and checks what comes up: widgets, texts, row
 * counts, resizing, captions and rendered pictures. One QApplication, set up before the first
 * test, serves the whole run, while each test gets a fresh loop and host from the fixture. Dialogs
 * come from Open and are closed by DestroyWindow, after which their pointer must not be used; bars
 * come from OpenBar and go with their unique_ptr. One test opens no window: it reads the headers
 * under app/ and compares the classes declared there with the entry list.
 */
#include "tools/window-gallery/Gallery.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <QApplication>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>

#include "app/foundation/windows/NewUserSettings.h"
#include "app/tools/windows/MaxShowTemplateEditor.h"
#include "app/tools/windows/StrategyCommentary.h"
#include "app/tools/windows/StrategyMessageBox.h"
#include "app/tools/windows/StrategyTemplateList.h"
#include "app/tools/windows/VwapAdjust.h"
#include "app/tools/windows/VwapSettingControls.h"
#include "app/tools/windows/VwapStatus.h"
#include "app/tools/windows/VwapTemplateEditor.h"
#include "app/ui/windows/Diagnostics.h"
#include "app/ui/windows/StatusPanes.h"
#include "app/ui/windows/TabsAndQuoteLineBar.h"
#include "app/ui/windows/ToolBars.h"
#include "platform/qt/CaptionFit.h"
#include "platform/qt/QtLoop.h"
#include "platform/qt/QtSurface.h"
#include "platform/qt/QtWindowHost.h"
#include "tests/testkit/StationEnv.h"
#include "tests/testkit/TempDir.h"
#include "tools/window-gallery/Snapshot.h"

namespace qel::gallery {
namespace {

// Holds the one QApplication that every widget in these tests needs. Creating it in SetUp puts it
// before the first fixture, and dropping it in TearDown destroys it inside the test run rather
// than during static destruction.
class QtApplicationEnvironment : public ::testing::Environment {
public:
  void SetUp() override {
    // QApplication keeps a reference to argc and uses argv for its whole life, so these must
    // outlive SetUp; as plain locals they would dangle once it returns.
    static int argc = 1;
    static char name[] = "window_gallery_tests";
    static char *argv[] = {name, nullptr};
    m_app = std::make_unique<QApplication>(argc, argv);
  }
  void TearDown() override { m_app.reset(); }

private:
  std::unique_ptr<QApplication> m_app;
};

// Registered by a static initializer, so it is in place before the tests are run from main. The
// pointer exists only to make that call happen.
[[maybe_unused]] const auto *const kQtEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment); // owned by GoogleTest

// Gives each test its own environment, loop and host. Members are built before the constructor
// body and destroyed after the destructor body, so the global loop pointer is set only while the
// loop exists.
class GalleryTest : public ::testing::Test {
protected:
  GalleryTest() { plat::SetLoop(&loop); }
  ~GalleryTest() override { plat::SetLoop(nullptr); }
  // Gives null both for a dialog that could not be made and for a surface that is not a Qt one, so
  // a single ASSERT_NE on the result also guards the later uses of the dialog.
  static plat::QtSurface *SurfaceOf(plat::CDialogModel *dialog) {
    return dialog ? dynamic_cast<plat::QtSurface *>(&dialog->Surface()) : nullptr;
  }

  testkit::StationEnv env;
  plat::QtLoop loop;
  // Takes the address of the loop, so it must stay declared after it: it is then built later and
  // destroyed first.
  plat::QtWindowHost host{&loop};
};

TEST_F(GalleryTest, EveryDialogOpensFromItsLayoutTable) {
  for (const Entry &entry : Entries()) {
    if (entry.IsBar())
      continue;
    plat::CDialogModel *dialog = Open(entry, host.services());
    plat::QtSurface *surface = SurfaceOf(dialog);
    ASSERT_NE(surface, nullptr) << entry.name;
    EXPECT_EQ(dialog->Template().id, entry.template_id);
    // Controls with id -1 are passed over, as they cannot be looked up one by one. Each other id
    // of the template must have a widget.
    for (const plat::ControlTemplate &c : dialog->Template().controls)
      if (c.id != -1) {
        EXPECT_NE(surface->Widget(c.id), nullptr) << entry.name << " control " << c.id;
      }
    EXPECT_TRUE(surface->dialog()->isVisible());
    // The model deletes itself with its window, so this is the last use of the pointer in the
    // round.
    dialog->DestroyWindow();
  }
  QApplication::processEvents();
}

TEST_F(GalleryTest, EveryBarOfTheMainWindowOpensFromItsLayout) {
  // Band ids of the tool bars that were opened. As a set it counts a band once however many
  // entries show it, so its size equals the number of specs only if each spec's band was reached.
  std::set<int> tool_bars;
  for (const Entry &entry : Entries()) {
    if (!entry.IsBar())
      continue;
    std::unique_ptr<BarWindow> bar = OpenBar(entry, host.services());
    ASSERT_NE(bar, nullptr) << entry.name;
    EXPECT_EQ(bar->Layout().id, entry.template_id) << entry.name;
    for (const plat::ControlTemplate &c : bar->Layout().controls)
      EXPECT_TRUE(bar->Surface().HasControl(c.id)) << entry.name << " control " << c.id;
    EXPECT_TRUE(bar->Surface().IsWindowVisible()) << entry.name;
    // A tool bar sits alone and shown in the band of its id.
    for (const ToolBarSpec &spec : ToolBarSpecs())
      if (spec.resource == entry.template_id && entry.class_name == "CToolBar") {
        // The asserted size protects the bands[0] reads below: with an empty list the test returns
        // here instead of indexing past the end.
        const std::vector<plat::FrameBand> bands = bar->Host().ReadBands();
        ASSERT_EQ(bands.size(), 1u) << entry.name;
        EXPECT_EQ(bands[0].id, spec.band_id);
        EXPECT_FALSE(bands[0].hidden);
        tool_bars.insert(spec.band_id);
      }
  }
  EXPECT_EQ(tool_bars.size(), ToolBarSpecs().size());
  QApplication::processEvents();
}

// The bars show what the frame would draw from the same facts.
TEST_F(GalleryTest, TheBarsShowTheirStandInState) {
  std::unique_ptr<BarWindow> tabs = OpenBar(*FindEntry("tab-bar"), host.services());
  ASSERT_NE(tabs, nullptr);
  EXPECT_EQ(tabs->Surface().GetCount(CTabsAndQuoteLineBar::kTab), 4);
  EXPECT_EQ(tabs->Surface().GetCurSel(CTabsAndQuoteLineBar::kTab), CTabsAndQuoteLineBar::kTabOpen);
  std::unique_ptr<BarWindow> status = OpenBar(*FindEntry("status-bar"), host.services());
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(status->Surface().GetText(kPaneRouter), "Orders");
  EXPECT_EQ(status->Surface().GetText(kPaneShown), "Orders Shown: 1,250");
  EXPECT_FALSE(status->Surface().IsVisible(kPaneGateway)); // no outside gateway
  QApplication::processEvents();
}

// Whether anything was painted on the picture: a blank one is one colour.
bool Painted(const QImage &picture) {
  // A null picture has no pixel to read, so it counts as blank before pixel(0, 0) is asked for.
  if (picture.isNull())
    return false;
  // The top left pixel is the reference and the comparison is exact: in a 200 by 100 picture, one
  // pixel that differs by one shade is enough for true.
  const QRgb first = picture.pixel(0, 0);
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if (picture.pixel(x, y) != first)
        return true;
  return false;
}

// The strategy windows over their stand-in strategies and templates: each
// opens on the Qt host from its layout, under its caption, and paints what
// the stand-in gives it into its main control.
TEST_F(GalleryTest, TheStrategyWindowsShowTheirStandIns) {
  // One row per window. A text makes the test compare the control's text and ignore rows, which is
  // why those rows carry 0; a null text makes it compare the row count instead.
  struct Case {
    const char *entry;
    const char *caption; // the start of the window's caption
    int control;
    const char *text; // null: the control's rows are counted
    int rows;
  };
  const Case cases[] = {
      {"vwap-template-editor", "Go Along Strategy", CStrategyVwap::kName, "GO ALONG 10", 0},
      {"vwap-template-editor-new", "Go Along Strategy", CStrategyVwap::kBalanceGroup,
       "The balance of the order, 100 percent should be handled as follows:", 0},
      {"strategy-manager", "Strategy Manager", CStrategyManager::kList, nullptr, 4},
      {"strategy-template-apply", "Apply Strategy Template", CStrategyTemplateApply::kList, nullptr, 4},
      {"strategy-message-box", "Price Change Error", CStrategyMessageBox::kText,
       "Price must be different than order price.", 0},
      {"max-show-template-editor", "QEL Max Show", CStrategyMaxShow::kName, "SHOW 500", 0},
      {"vwap-status", "S1Q-NYC-7_using_DAY VWAP", CStrategyVwapStatus::kOrderDetails, "Buy  20,000  IBM  141.50", 0},
      {"strategy-commentary", "Strategy Commentary", CStrategyCommentaryDisplay::kList, nullptr, 4},
      {"vwap-adjust", "Adjust QX-7_using_ALONG10", vwapctl::kDestination, "ARCA;NSDQ*;", 0},
  };
  for (const Case &c : cases) {
    // Adds the entry's name to each failure in this round, since the checks below mostly do not
    // print it.
    SCOPED_TRACE(c.entry);
    const Entry *entry = FindEntry(c.entry);
    ASSERT_NE(entry, nullptr);
    plat::CDialogModel *dialog = Open(*entry, host.services());
    plat::QtSurface *surface = SurfaceOf(dialog);
    ASSERT_NE(surface, nullptr);
    // Lets events posted while opening run first, so that title, visibility and contents are read
    // from a settled window.
    QApplication::processEvents();
    EXPECT_EQ(dialog->Template().id, entry->template_id);
    EXPECT_TRUE(surface->dialog()->isVisible());
    EXPECT_TRUE(surface->dialog()->windowTitle().startsWith(QString::fromUtf8(c.caption)))
        << surface->dialog()->windowTitle().toStdString();
    QWidget *main = surface->Widget(c.control);
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->isVisible());
    if (c.text) {
      EXPECT_EQ(surface->GetText(c.control), c.text);
    } else {
      // The cast gives null for a control that is not an item view. Rows then come from the
      // surface's own count; otherwise they come from the view's model.
      auto *view = qobject_cast<QAbstractItemView *>(main);
      const int rows = view && view->model() ? view->model()->rowCount() : surface->GetCount(c.control);
      EXPECT_EQ(rows, c.rows);
    }
    // The control is grabbed apart from its dialog, because a dialog with a painted frame and
    // buttons would pass even if its main control stayed blank.
    EXPECT_TRUE(Painted(main->grab().toImage()));
    EXPECT_TRUE(Painted(surface->dialog()->grab().toImage()));
    dialog->DestroyWindow();
    QApplication::processEvents();
  }
}

TEST_F(GalleryTest, AClickReachesItsHandlerAndItsBoxClosesThroughTheRegistry) {
  plat::CDialogModel *dialog = Open(*FindEntry("new-user-settings"), host.services());
  plat::QtSurface *surface = SurfaceOf(dialog);
  ASSERT_NE(surface, nullptr);
  bool asked = false;
  // Must be armed before the click. The test runs no events between click() and the check of
  // asked, so the timer has to fire while click() is still running, in the loop that waits on the
  // box.
  QTimer::singleShot(10, [&] {
    const plat::WindowId box = host.windows().FindByTitle("QEL");
    asked = box != 0;
    host.windows().Close(box); // the agreement box answers Cancel
  });
  auto *box = qobject_cast<QCheckBox *>(surface->Widget(qel::CNewUserSettings::kLevel1Us));
  // click() first toggles the box to checked and then runs the handler, so the unchecked state
  // expected below shows that the handler put it back.
  box->click();
  EXPECT_TRUE(asked);
  EXPECT_FALSE(box->isChecked()); // declined: cleared again
  dialog->DestroyWindow();
}

TEST_F(GalleryTest, AResizeMovesTheAnchoredControls) {
  plat::CDialogModel *dialog = Open(*FindEntry("diagnostics"), host.services());
  plat::QtSurface *surface = SurfaceOf(dialog);
  ASSERT_NE(surface, nullptr);
  using D = qel::CDiagnostics;
  // The four rectangles are copies taken before the resize; afterwards the widgets report only
  // their new places.
  const QRect report = surface->Widget(D::kReport)->geometry();
  const QRect email = surface->Widget(D::kEmail)->geometry();
  const QRect close = surface->Widget(plat::kIdOk)->geometry();
  const QRect copy = surface->Widget(D::kCopy)->geometry();
  // A visible widget gets its resize event at once, so the new geometry can be read without
  // processing events.
  surface->dialog()->resize(surface->dialog()->width() + 100, surface->dialog()->height() + 50);
  // The report takes up all the growth: its top left corner stays and its size grows by 100 by 50.
  EXPECT_EQ(surface->Widget(D::kReport)->geometry(), report.adjusted(0, 0, 100, 50));
  // Keeps its size and moves by half the added width and all the added height: from x 40, y 200 it
  // would go to x 90, y 250. The next two move by the full width and by none of it.
  EXPECT_EQ(surface->Widget(D::kEmail)->geometry(), email.translated(50, 50));
  EXPECT_EQ(surface->Widget(plat::kIdOk)->geometry(), close.translated(100, 50));
  EXPECT_EQ(surface->Widget(D::kCopy)->geometry(), copy.translated(0, 50));
  dialog->DestroyWindow();
  QApplication::processEvents();
}

// A new dialog or bar in a window folder gets its gallery entry: the gallery
// is where every window is looked at and rendered.
TEST(GalleryEntries, ListEveryDialogAndBarOfTheWindowFolders) {
  std::set<std::string> listed;
  for (const Entry &entry : Entries())
    listed.insert(entry.class_name);
  // Bases that are never opened alone.
  const std::set<std::string> bases = {"CSizingDialog", "CDovScrollDialog",       "CStreetBookingTicket",
                                       "CCrossTicket",  "CQuoteWatchKindsDialog", "ColorChoiceDialog",
                                       "CRiskReportDlg"};
  // Applied to one line at a time, so the class name and its base must stand on the same
  // unindented line. "class CFoo final : public CSizingDialog {" yields CFoo; a class derived from
  // a base not named here is not matched.
  const std::regex dialog_class(
      R"(^class (C\w+)(?: final)? : public (?:plat::CDialogModel|CSizingDialog|CStockAlertMessageBox|CStreetBookingTicket)\b)");
  // A bar is a class with a layout of its own that is not a dialog.
  const std::regex any_class(R"(^class (C\w+)\b[^;]*$)");
  // The class pattern above refuses a line with a semicolon, so forward declarations do not count,
  // nor do indented nested classes. This one wants the indented declaration exactly as spelled,
  // and it is credited to the last class line seen.
  const std::regex layout(R"(^\s+static const plat::DialogTemplate &Template\(\);)");
  namespace fs = std::filesystem;
  // These two counters keep the scan from passing on nothing: if the folders moved or the patterns
  // stopped matching, no class would be reported missing, but the counts would fall to 10 or
  // below.
  int seen = 0;
  int with_layout = 0;
  // Looks exactly one level down, at the headers directly in app/<area>/windows; areas without
  // such a folder are skipped.
  for (const fs::directory_entry &area : fs::directory_iterator(fs::path(QEL_SOURCE_DIR) / "app")) {
    const fs::path windows = area.path() / "windows";
    if (!fs::is_directory(windows))
      continue;
    for (const fs::directory_entry &file : fs::directory_iterator(windows)) {
      if (file.path().extension() != ".h")
        continue;
      std::ifstream in(file.path());
      // Starts empty for each file, so a layout line before the first class is not charged to a
      // class of the previous header.
      std::string current;
      for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (std::regex_search(line, m, any_class))
          current = m[1];
        // Finds a class by its layout, which covers bars; the dialog pattern below finds one by
        // its base, which covers dialogs that declare no layout of their own. A class can be
        // reported by both.
        if (std::regex_search(line, layout) && !current.empty() && !listed.count(current) && !bases.count(current)) {
          ADD_FAILURE() << current << " (" << file.path().filename() << ") has a layout and no gallery entry";
        } else if (std::regex_search(line, layout) && !current.empty()) {
          ++with_layout;
        }
        // The search overwrites m, so from here m[1] is the dialog's name and no longer the one
        // stored in current.
        if (!std::regex_search(line, m, dialog_class) || bases.count(m[1]))
          continue;
        ++seen;
        EXPECT_TRUE(listed.count(m[1])) << m[1] << " (" << file.path().filename() << ") has no gallery entry";
      }
    }
  }
  EXPECT_GT(seen, 10);
  EXPECT_GT(with_layout, 10);
  // Every tool bar of the frame has its own entry.
  for (const ToolBarSpec &spec : ToolBarSpecs()) {
    // All tool bars share one class name, so the listed set cannot tell them apart; the template
    // id has to match as well.
    const auto found = std::find_if(Entries().begin(), Entries().end(), [&](const Entry &entry) {
      return entry.class_name == "CToolBar" && entry.template_id == spec.resource;
    });
    EXPECT_NE(found, Entries().end()) << spec.text << " has no gallery entry";
  }
}

// Under the desktop's own fonts every caption of every window fits its box:
// its labels, buttons, check boxes and radios, and its lists' titles.
TEST_F(GalleryTest, EveryCaptionFitsItsBoxUnderTheDesktopsFonts) {
  // Collects the cut captions of all windows, so one run reports them together instead of stopping
  // at the first.
  std::vector<std::string> cut;
  // Walks every visible top-level window, not just the one opened last. Each window must therefore
  // be gone before the next entry is checked, or its captions would be reported again under the
  // wrong name.
  const auto check = [&cut](const std::string &name) {
    for (const QWidget *window : QApplication::topLevelWidgets())
      if (window->isVisible())
        for (const plat::CutCaption &c : plat::FindCutCaptions(*window))
          cut.push_back(fmt::format("{}: {} \"{}\" needs {} px, has {}", name, c.kind, c.text, c.need, c.room));
  };
  for (const Entry &entry : Entries()) {
    if (entry.IsBar()) {
      std::unique_ptr<BarWindow> bar = OpenBar(entry, host.services());
      ASSERT_NE(bar, nullptr) << entry.name;
      // Has to run while bar is in scope, as the window goes away when the round ends.
      check(entry.name);
      continue;
    }
    plat::CDialogModel *dialog = Open(entry, host.services());
    ASSERT_NE(SurfaceOf(dialog), nullptr) << entry.name;
    check(entry.name);
    dialog->DestroyWindow();
  }
  QApplication::processEvents();
  // Comparing with an empty list, rather than testing empty(), makes a failure print the captions
  // themselves.
  EXPECT_EQ(cut, std::vector<std::string>{}) << cut.size() << " captions cut";
}

TEST_F(GalleryTest, SnapshotRendersEveryDialogAndBar) {
  testkit::TempDir dir;
  std::string error;
  ASSERT_TRUE(SnapshotAll(host.services(), dir.File("shots"), error)) << error;
  // One picture per entry: variants of one window do not overwrite each other.
  const std::vector<std::string> names = SnapshotFileNames(Entries());
  // Duplicates collapse in the set: three names of which two are equal give a size of 2 against 3
  // entries.
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), Entries().size());
  // The names run parallel to the entries, so names[n] belongs to Entries()[n]; they carry no
  // extension, which is added here.
  for (size_t n = 0; n < Entries().size(); ++n) {
    const QFileInfo file(QString::fromStdString(dir.File("shots/" + names[n] + ".png")));
    EXPECT_TRUE(file.exists() && file.size() > 0) << Entries()[n].name;
  }
  // The exact count also catches extra pictures, which the loop above would not notice.
  EXPECT_EQ(QDir(QString::fromStdString(dir.File("shots"))).entryList({"*.png"}, QDir::Files).size(),
            static_cast<qsizetype>(Entries().size()));
  // The control kit's pictures, by the names the reviews look for.
  for (const char *name :
       {"119-CQuantEntryCalc", "9122-CFloatEdit", "9123-CPriceSpin", "9124-CSendOrderButton", "9124-CMenuButton",
        "9131-CSymbolCombo", "9133-CQuoteInfo", "9125-CMagDialog", "9000-DateTimePicker", "9141-CListCtrlEx",
        "9142-CTreeCtrlEx", "9143-CEmbedCtrlsListCtrl", "192-CSortOrders"}) {
    // A file can exist and still be empty after a failed write, so its size is checked too.
    const QFileInfo file(QString::fromStdString(dir.File(std::string("shots/") + name + ".png")));
    EXPECT_TRUE(file.exists() && file.size() > 0) << name;
  }
}

} // namespace
} // namespace qel::gallery
