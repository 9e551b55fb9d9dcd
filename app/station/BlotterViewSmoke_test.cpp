// The station on Qt without a display, over the demo day: the main window's
// blotter shows the day's rows with their struck-out and bold cells, the
// expand boxes and the filter bar, and a click on an expand box opens the
// row's executions.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QTableView>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "app/document/BarDoc.h"
#include "app/document/DebugFileReplay.h"
#include "app/document/DocumentRouter.h"
#include "app/document/UserSession.h"
#include "app/station/QtStation.h"
#include "app/ui/frame/MainFrame.h"
#include "libdov/settings/IniSettings.h"
#include "libdov/text/NewYorkTime.h"
#include "platform/core/Clock.h"
#include "platform/qt/ListHeaderView.h"
#include "platform/qt/TreeListView.h"
#include "tests/testkit/StationEnv.h"
#include "tests/testkit/document/DebugDay.h"

namespace qel {
namespace {

// Blotter columns (the row registry's numbers; its header is not included
// beside the main window's, whose tab bar names the same tabs).
constexpr int kOlvSmokeQuan = 7;
constexpr int kOlvSmokeSymbol = 8;

QTableView *OlvSmokeBlotterTable(QMainWindow &window) {
  for (QTableView *table : window.findChildren<QTableView *>())
    if (table->isVisible() && table->model() && table->model()->columnCount() >= 48)
      return table;
  return nullptr;
}

// The model row whose Symbol cell reads symbol; -1 for none.
int OlvSmokeRowOf(QTableView &table, const char *symbol) {
  for (int row = 0; row < table.model()->rowCount(); ++row)
    if (table.model()->index(row, kOlvSmokeSymbol).data().toString() == symbol)
      return row;
  return -1;
}

TEST(BlotterViewSmoke, MainWindowShowsTheDemoDayInTheBlotter) {
  char pattern[] = "/tmp/qel-blotter-smoke-XXXXXX";
  const std::string runtime = mkdtemp(pattern);
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  testkit::StationEnv env;
  plat::SetClock(nullptr);
  const std::string debugFile = env.File("day.dbg");
  plat::SystemTime now{};
  dov::GetNewYorkSystemTime(now);
  char today[8];
  std::snprintf(today, sizeof today, "%02d%02d%02d", now.wMonth % 100, now.wDay % 100, now.wYear % 100);
  ASSERT_TRUE(testkit::WriteDebugDay(QEL_SAMPLE_DAY_DIR "/day.txt", debugFile, today));
  dov::WriteIniInt("Rir", "NewUserSettingsShown", 1);
  dov::WriteIniString("Rir", "Branch", "QX");
  dov::WriteIniInt("Rir", "Splash_Delay", 0);
  dov::WriteIniString("Debug", "DebugFile", debugFile);
  dov::WriteIniString("Debug", "Trader", "DEMO");

  plat::QtLoop loop;
  plat::SetLoop(&loop);
  plat::QtWindowHost host(&loop);
  QtStation station(loop, host);
  long replayed = 0;
  station.Platform().init_from_debug_file = [&](CBarDoc &doc, const std::string &file) {
    // A replay signs nobody on: the demo trader's branch, as the logon gives it.
    doc.Session().SetBranch("QX");
    doc.InitFromDebugFile(file, &replayed);
    doc.EndStartupMode();
  };
  station.Platform().logon_password_from_environment = [] { return std::string("pw"); };
  CBarApp app(station.Platform());
  ASSERT_TRUE(app.InitInstance({}));
  EXPECT_EQ(replayed, 24);
  QMainWindow *window = nullptr;
  for (QWidget *w : QApplication::topLevelWidgets())
    if (auto *main = qobject_cast<QMainWindow *>(w); main && main->isVisible())
      window = main;
  ASSERT_NE(window, nullptr);
  QApplication::processEvents();

  QTableView *table = OlvSmokeBlotterTable(*window);
  ASSERT_NE(table, nullptr);
  COrderListView &blotter = app.Frame()->Blotter();
  // No router answers here, so the frame's status tick would blank the rows
  // on the link-down colour whenever it came (on a loaded machine, in the
  // middle of the clicks below): the tick stops, and the list shows the rows
  // as on a running link.
  app.Frame()->KillTimer(CMainFrame::kTimerFrame);
  blotter.SetLinkStateBackground(olvview::kLinkRunning);
  // The rows are laid out, and their cells filled, on the document's timer
  // (a loaded machine takes a while).
  for (int waited = 0; waited < 60000 && (table->model()->rowCount() < 7 || OlvSmokeRowOf(*table, "IBM") < 1 ||
                                          OlvSmokeRowOf(*table, "GE") < 1);
       waited += 50) {
    QTimer pause;
    pause.setSingleShot(true);
    QObject::connect(&pause, &QTimer::timeout, &pause, [&] { loop.Quit(0); });
    pause.start(50);
    loop.Run();
  }
  // The root and the six orders, collapsed.
  EXPECT_EQ(table->model()->rowCount(), 7);
  const int ibm = OlvSmokeRowOf(*table, "IBM");
  const int ge = OlvSmokeRowOf(*table, "GE");
  ASSERT_GE(ibm, 1);
  ASSERT_GE(ge, 1);
  // A cancelled order without a fill is struck out in every cell.
  EXPECT_TRUE(table->model()->index(ge, kOlvSmokeQuan).data(Qt::FontRole).value<QFont>().strikeOut());
  EXPECT_FALSE(table->model()->index(ibm, kOlvSmokeQuan).data(Qt::FontRole).value<QFont>().strikeOut());
  // A column marked bold from the header menu.
  blotter.SetHeaderMenuColumn(kOlvSmokeSymbol);
  blotter.OnHeaderMenuCommand(olvview::kIdToggleBoldFont);
  QApplication::processEvents();
  EXPECT_TRUE(table->model()->index(ibm, kOlvSmokeSymbol).data(Qt::FontRole).value<QFont>().bold());
  EXPECT_FALSE(table->model()->index(ibm, kOlvSmokeQuan).data(Qt::FontRole).value<QFont>().bold());
  // A row's tip, built when the pointer rests on it: its summary and quote.
  EXPECT_TRUE(table->model()->index(ibm, kOlvSmokeQuan).data(Qt::ToolTipRole).toString().contains("IBM"));
  // The filter bar under the captions.
  auto *header = dynamic_cast<plat::ListHeaderView *>(table->horizontalHeader());
  ASSERT_NE(header, nullptr);
  EXPECT_NE(header->FilterEdit(kOlvSmokeSymbol), nullptr);

  // The expand box of the IBM row opens its two executions.
  table->scrollTo(table->model()->index(ibm, 0));
  const QRect cell = table->visualRect(table->model()->index(ibm, 0));
  const QPoint box(cell.left() + blotter.TreeRowOf(ibm).level * plat::kTreeIndent + plat::kTreeIndent / 2,
                   cell.center().y());
  QMouseEvent press(QEvent::MouseButtonPress, box, table->viewport()->mapToGlobal(box), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(table->viewport(), &press);
  QMouseEvent release(QEvent::MouseButtonRelease, box, table->viewport()->mapToGlobal(box), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(table->viewport(), &release);
  QApplication::processEvents();
  EXPECT_EQ(table->model()->rowCount(), 9);
  EXPECT_TRUE(blotter.TreeRowOf(ibm).expanded);
  EXPECT_EQ(blotter.TreeRowOf(ibm + 1).level, 2);

  // A right click on the open AAPL order gives its menu, with "Cancel Order"
  // to pick (the menu is dismissed here).
  const int aapl = OlvSmokeRowOf(*table, "AAPL");
  ASSERT_GE(aapl, 1);
  QStringList entries;
  bool cancelEnabled = false;
  QTimer::singleShot(0, [&] {
    if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
      for (QAction *action : menu->actions()) {
        entries << action->text();
        if (action->text() == "Cancel Order")
          cancelEnabled = action->isEnabled();
      }
      menu->close();
    }
  });
  const QPoint at = table->visualRect(table->model()->index(aapl, kOlvSmokeSymbol)).center();
  QMouseEvent rightPress(QEvent::MouseButtonPress, at, table->viewport()->mapToGlobal(at), Qt::RightButton,
                         Qt::RightButton, Qt::NoModifier);
  QApplication::sendEvent(table->viewport(), &rightPress);
  QMouseEvent rightRelease(QEvent::MouseButtonRelease, at, table->viewport()->mapToGlobal(at), Qt::RightButton,
                           Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(table->viewport(), &rightRelease);
  EXPECT_TRUE(entries.contains("Cancel Order")) << entries.join(", ").toStdString();
  EXPECT_TRUE(cancelEnabled);

  // The selection shows: a left click on the GE row selects it alone, and
  // its background is the selection colour while the others keep theirs.
  const QPoint onGe = table->visualRect(table->model()->index(ge, kOlvSmokeQuan)).center();
  QMouseEvent pressGe(QEvent::MouseButtonPress, onGe, table->viewport()->mapToGlobal(onGe), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(table->viewport(), &pressGe);
  QMouseEvent releaseGe(QEvent::MouseButtonRelease, onGe, table->viewport()->mapToGlobal(onGe), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(table->viewport(), &releaseGe);
  QApplication::processEvents();
  ASSERT_EQ(blotter.GetSelectedRowSet(), (std::set<int>{ge}));
  // A point of the row's Symbol cell right of its text.
  const auto rowPixel = [&](int row) {
    const QRect cell = table->visualRect(table->model()->index(row, kOlvSmokeSymbol));
    return table->viewport()->grab().toImage().pixelColor(cell.right() - 3, cell.center().y());
  };
  const auto rgb = [](plat::ColorRef c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); };
  EXPECT_EQ(rowPixel(ge), rgb(plat::kSelectionBack));
  EXPECT_NE(rowPixel(ibm), rgb(plat::kSelectionBack));

  // The order link drops: the rows go blank on the link-down colour, the
  // list's background below them too; the link back gives the user's colour.
  blotter.SetLinkStateBackground(7);
  const QRect lastRow = table->visualRect(table->model()->index(table->model()->rowCount() - 1, kOlvSmokeSymbol));
  ASSERT_LT(lastRow.bottom() + 5, table->viewport()->height());
  const QImage down = table->viewport()->grab().toImage();
  EXPECT_EQ(down.pixelColor(lastRow.center().x(), lastRow.bottom() + 5), rgb(olvview::kRed));
  EXPECT_EQ(rowPixel(ibm), rgb(olvview::kRed));
  EXPECT_TRUE(table->model()->index(ibm, kOlvSmokeSymbol).data().toString().isEmpty());
  blotter.SetLinkStateBackground(olvview::kLinkRunning);
  EXPECT_NE(table->viewport()->grab().toImage().pixelColor(lastRow.center().x(), lastRow.bottom() + 5),
            rgb(olvview::kRed));
  EXPECT_EQ(table->model()->index(ibm, kOlvSmokeSymbol).data().toString(), "IBM");

  // The columns' widths follow the font: every caption that fits its column
  // under a small font fits under a large one, the usual ones among them.
  const auto fittingCaptions = [&](int points) {
    QFont font = table->font();
    font.setPointSize(points);
    table->setFont(font);
    QApplication::processEvents();
    const QFontMetrics metrics(header->font());
    std::set<std::string> fitting;
    for (int column = 0; column < table->model()->columnCount(); ++column) {
      const QString title = table->model()->headerData(column, Qt::Horizontal).toString();
      // The caption's text room: the section less 4 pixels each side.
      if (!header->isSectionHidden(column) && metrics.horizontalAdvance(title) <= header->sectionSize(column) - 8)
        fitting.insert(title.toStdString());
    }
    return fitting;
  };
  const std::set<std::string> small = fittingCaptions(8);
  const std::set<std::string> large = fittingCaptions(16);
  EXPECT_TRUE(std::includes(large.begin(), large.end(), small.begin(), small.end()));
  for (const char *title : {"Dest", "Time", "Quan", "Symbol", "Price", "Acct", "LvsQuan", "ExQuan", "ExPrice"})
    EXPECT_TRUE(large.count(title)) << title;

  app.Frame()->PostMessage(kMsgCloseProgramFrame, 0, 0);
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, &guard, [&] { loop.Quit(-1); });
  guard.start(20000);
  EXPECT_EQ(loop.Run(), 0);
  app.ExitInstance();
  plat::SetLoop(nullptr);
  std::filesystem::remove_all(runtime);
}

} // namespace
} // namespace qel
