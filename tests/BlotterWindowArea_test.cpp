// The blotter's window area in the program: started as the station starts,
// it wires the main window's blotter (its tab keys, its redraw, "Save
// Executions..." by its tab), makes the report window with its commands,
// offers the blotter's filters and verbs, the report and messages lists and
// the order colours' view, and lets go of the report window and the
// document's timers when it closes.
#include "app/blotter/windows/BlotterWindowArea.h"
#include "app/ui/frame/BarApp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/blotter/document/BlotterRowsListeners.h"
#include "app/blotter/olvItem.h"
#include "app/blotter/windows/BlotterMainWindow.h"
#include "app/blotter/windows/BlotterOrderColors.h"
#include "app/blotter/windows/MainBlotterStation.h"
#include "app/blotter/windows/NoticesListView.h"
#include "app/blotter/windows/OrderListView.h"
#include "app/blotter/windows/ReporterFrame.h"
#include "app/blotter/windows/ReporterListView.h"
#include "app/blotter/windows/ReporterStation.h"
#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/DocumentTimersModule.h"
#include "app/document/DocumentWindows.h"
#include "app/document/UserSession.h"
#include "app/document/commands/ExecutionExportModule.h"
#include "app/document/commands/StrategyCommands.h"
#include "app/document/testing/FakeDocumentPorts.h"
#include "app/orders/transmission/OrderCommands.h"
#include "app/positions/windows/CustomerPLViews.h"
#include "app/ui/context/BlotterOrderFilters.h"
#include "app/ui/context/BlotterOrderOperations.h"
#include "app/ui/context/ColorChoiceRequests.h"
#include "app/ui/context/MainWindowLists.h"
#include "app/ui/frame/BarDocFrame.h"
#include "app/ui/frame/ProgramWindowAreas.h"
#include "app/ui/frame/testing/AreaHostOverPort.h"
#include "app/ui/frame/testing/FakeFramePlatform.h"
#include "app/ui/windows/TabsAndQuoteLineBar.h"
#include "libdov/settings/IniSettings.h"
#include "libdov/text/NewYorkTime.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeSurface.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"
#include "tests/testkit/document/DebugDay.h"
#include "tests/testkit/program/ProgramWindows.h"

namespace qel {
namespace {

class BlotterWindowAreaTest : public ProgramWindowsTest {
protected:
  BlotterWindowAreaTest() : ProgramWindowsTest({.branch = "NY1", .debug_file = "day.txt", .trader = "jdoe"}) {}
  void Command(int id) { app->Frame()->Dispatch(plat::kWmCommand, plat::MakeWParam(id, 0), 0); }
};

// The station started over the demo day, replayed from a debug file as
// today's by the real document, with the rows laid out by its timer.
class BlotterWindowAreaDayTest : public BlotterWindowAreaTest {
protected:
  bool StartOnTheDemoDay() { return StartOnDay(QEL_SAMPLE_DAY_DIR "/day.txt"); }
  static std::string ReadFile(const std::string &path) { return ReadWholeFile(path); }
};

// "Save Executions..." is served once the blotter shows the document's rows,
// and writes the executed orders of the tab the blotter shows.
TEST_F(BlotterWindowAreaDayTest, SaveExecutionsWritesTheExecutedOrdersOfTheBlottersTab) {
  dov::WriteIniInt("Input", "AutoMoveToDone", 1);
  dov::WriteIniString("COrderListView", "SaveExecSelectedCols", "Seq|ExQuan");
  ASSERT_TRUE(StartOnTheDemoDay());
  const int save = ExecutionExportModule::kCmdSaveExecutions;
  EXPECT_TRUE(app->Frame()->IsCommandEnabled(save));
  // The open tab: MSFT partly sold and F with a busted fill; IBM, filled,
  // moved to the done tab; nothing else executed.
  app->Frame()->Dispatch(plat::kWmCommand, plat::MakeWParam(save, 0), 0);
  const std::string saved = dov::GetIniString("Rir", "RecentlySavedFile", "");
  ASSERT_FALSE(saved.empty());
  EXPECT_EQ(ReadFile(saved), "Seq,ExQuan\r\n2,400\r\n4,200\r\n");
  app->Frame()->Blotter().SetTab(kTabDone);
  app->Frame()->Dispatch(plat::kWmCommand, plat::MakeWParam(save, 0), 0);
  EXPECT_EQ(ReadFile(saved), "Seq,ExQuan\r\n1,500\r\n");
}

TEST_F(BlotterWindowAreaTest, TheColourDialogsAreKindsTheWindowsReach) {
  ASSERT_TRUE(Start());
  for (const char *kind : {kCustPlColorKind.text, kQuoteWatchColorKind.text, kBackgroundColorKind.text})
    EXPECT_TRUE(windows->HasKind(kind)) << kind;
  auto *plCommands = FindWindowView<CustomerPLCommandView>(windows);
  ASSERT_NE(plCommands, nullptr);
  EXPECT_TRUE(plCommands->HasColorDialog());
}

// Ctrl+Page Down in the blotter picks the next tab on the main window's tab
// bar, and "Pause All Strategies" draws the blotter's rows again.
class BlotterAreaListResets final : public plat::ListSourceViewer {
public:
  explicit BlotterAreaListResets(COrderListView &view) : m_view(view) { m_view.AddViewer(this); }
  ~BlotterAreaListResets() override { m_view.RemoveViewer(this); }
  void OnListReset() override { ++resets; }
  void OnRowsChanged(int, int) override {}
  int resets = 0;

private:
  COrderListView &m_view;
};

TEST_F(BlotterWindowAreaTest, TheBlottersTabKeysAndPauseAllReachTheMainWindow) {
  ASSERT_TRUE(Start());
  COrderListView &blotter = app->Frame()->Blotter();
  const int before = blotter.GetTab();
  blotter.OnKeyDown(0x22, true); // Ctrl+Page Down
  // The bar shows tabs 1 to 4 from index 0; in start-up mode the blotter
  // keeps its own tab until the mode ends.
  EXPECT_EQ(surface->GetCurSel(CTabsAndQuoteLineBar::kTab), std::max(before + 1, 1) - 1);

  BlotterAreaListResets list(blotter);
  app->Frame()->RunCommandHandler(kCmdPauseAllStrategies);
  EXPECT_GT(list.resets, 0) << "the whole list is drawn again";
}

// The program's area offers the main window's blotter under each of its
// interfaces and the report window's and messages' lists, and the report
// window stands beside the main window from start-up.
TEST_F(BlotterWindowAreaTest, TheProgramsAreaOffersTheBlotterAndTheReportWindow) {
  ASSERT_TRUE(Start());
  COrderListView &blotter = app->Frame()->Blotter();
  EXPECT_EQ(Offered<BlotterOrderFilters>(), static_cast<BlotterOrderFilters *>(&blotter));
  EXPECT_EQ(Offered<BlotterColumnFilters>(), static_cast<BlotterColumnFilters *>(&blotter));
  EXPECT_EQ(Offered<OrderBlotter>(), static_cast<OrderBlotter *>(&blotter));
  EXPECT_EQ(Offered<BlotterOrderOperations>(), static_cast<BlotterOrderOperations *>(&blotter));
  // The document's order commands act on the same blotter.
  EXPECT_EQ(app->Document()->Commands().Ports().blotter, static_cast<OrderBlotter *>(&blotter));
  ReporterStation *reporter = app->Reporter();
  ASSERT_NE(reporter, nullptr);
  ASSERT_NE(reporter->Window(), nullptr);
  EXPECT_EQ(Offered<ExecutionReportsPort>(), static_cast<ExecutionReportsPort *>(reporter));
  auto *reports = Offered<ReporterListPort>();
  ASSERT_NE(reports, nullptr);
  EXPECT_EQ(reports->GetRowCount(), reporter->Window()->List().RowCount());
  auto *notices = Offered<NoticesListPort>();
  ASSERT_NE(notices, nullptr);
  EXPECT_EQ(notices->GetRowCount(), app->Frame()->NoticesView().RowCount());
  EXPECT_EQ(notices->IsActiveView(), app->Frame()->IsNoticesPaneActive());
  // The rows' quote notices go to the blotter's window, and the document's
  // timers reach the report window and the blotter.
  const DocumentTimerClients &timers = app->Document()->Modules().Find<DocumentTimersModule>()->Clients();
  EXPECT_TRUE(timers.reporterTitle);
  EXPECT_TRUE(timers.refreshVisibleRows);
}

// The report commands work the report window: hide and show it again (the
// main window keeps the flag), keep it on top, switch its filter.
TEST_F(BlotterWindowAreaTest, TheReportCommandsWorkTheReportWindow) {
  ASSERT_TRUE(Start());
  ReporterStation *reporter = app->Reporter();
  ASSERT_NE(reporter, nullptr);
  ASSERT_NE(reporter->Window(), nullptr);
  for (int command : {kCmdReporterTypeface, kCmdReporterAlwaysOnTop, kCmdReporterHide, kCmdReporterFilter})
    EXPECT_TRUE(app->Frame()->IsCommandEnabled(command)) << command;
  const bool hidden = app->Frame()->ReporterHidden();
  Command(kCmdReporterHide);
  EXPECT_EQ(app->Frame()->ReporterHidden(), !hidden);
  Command(kCmdReporterHide);
  EXPECT_EQ(app->Frame()->ReporterHidden(), hidden);
  const bool onTop = app->Frame()->ReporterOnTop();
  Command(kCmdReporterAlwaysOnTop);
  EXPECT_EQ(app->Frame()->ReporterOnTop(), !onTop);
  const bool filter = reporter->Window()->List().m_bFilter;
  Command(kCmdReporterFilter);
  EXPECT_EQ(reporter->Window()->List().m_bFilter, !filter);
  EXPECT_EQ(dov::GetIniInt("Reporter", "Filter", -1), filter ? 0 : 1);
}

// The order colours dialog's view, as the area offers it: the blotter's
// background, and the report window's and messages' lists.
TEST_F(BlotterWindowAreaTest, TheOrderColoursReachTheBlotterAndBothLists) {
  ASSERT_TRUE(Start());
  auto *colours = Offered<OrderColorsView>();
  ASSERT_NE(colours, nullptr);
  ASSERT_TRUE(colours->HasBlotterView());
  colours->SetBlotterBackground(0x00123456);
  EXPECT_EQ(app->Frame()->Blotter().GetBackgroundColor(), 0x00123456u);
  colours->SetReporterBackground(0x00ABCDEF);
  EXPECT_EQ(app->Frame()->NoticesView().BackColor(), 0x00ABCDEFu);
  ASSERT_NE(app->Reporter()->Window(), nullptr);
  EXPECT_EQ(app->Reporter()->Window()->List().BackColor(), 0x00ABCDEFu);
}

// Once the areas close, the report window is gone, its views and commands
// are taken back and the document's timers reach neither it nor the
// blotter.
TEST_F(BlotterWindowAreaTest, ClosingTheAreaTakesBackTheReportWindowAndTheTimers) {
  ASSERT_TRUE(Start());
  ASSERT_NE(app->Reporter(), nullptr);
  app->Areas()->Close();
  EXPECT_EQ(app->Reporter(), nullptr);
  EXPECT_EQ(Offered<ExecutionReportsPort>(), nullptr);
  EXPECT_EQ(Offered<ReporterListPort>(), nullptr);
  EXPECT_EQ(Offered<OrderBlotter>(), nullptr);
  EXPECT_FALSE(app->Frame()->IsCommandEnabled(kCmdReporterHide));
  const DocumentTimerClients &timers = app->Document()->Modules().Find<DocumentTimersModule>()->Clients();
  EXPECT_FALSE(timers.reporterTitle);
  EXPECT_FALSE(timers.refreshVisibleRows);
}

// The main window as a test stands for it: its panes, its flags and what it
// was asked.
class BlotterAreaMainWindow final : public BlotterMainWindow {
public:
  BlotterAreaMainWindow(COrderListView &blotter, CNoticesListView &notices) : m_blotter(blotter), m_notices(notices) {}
  plat::WindowId MainWindowId() const override { return 0; }
  bool IsMainWindowMinimized() const override { return false; }
  COrderListView &Blotter() override { return m_blotter; }
  CNoticesListView &NoticesView() override { return m_notices; }
  bool IsNoticesPaneActive() const override { return noticesActive; }
  bool ReporterHidden() const override { return hidden; }
  bool ReporterOnTop() const override { return onTop; }
  void SetReporterFlags(bool hiddenNow, bool onTopNow) override {
    hidden = hiddenNow;
    onTop = onTopNow;
  }
  void FlashMainWindow() override {}
  void ShowReportNotifier(const std::string &, plat::ColorRef) override {}
  ReporterSound ReportSound(bool, bool) override { return {}; }
  bool RunCommandHandler(int id) override {
    commands.push_back(id);
    return true;
  }
  void SelectTab(int tab) override { tabs.push_back(tab); }

  bool noticesActive = false;
  bool hidden = false;
  bool onTop = false;
  std::vector<int> commands;
  std::vector<int> tabs;

private:
  COrderListView &m_blotter;
  CNoticesListView &m_notices;
};

// The builder of the main blotter refuses a composition without the
// document's core roles, naming what it missed.
TEST(BlotterWindowAreaWiring, TheMainBlotterIsNotBuiltWithoutTheDocumentsRoles) {
  plat::FakeWindowServices fakes;
  try {
    BuildMainBlotter(fakes.services, ViewSet{});
    FAIL() << "built without roles";
  } catch (const std::logic_error &error) {
    EXPECT_NE(std::string(error.what()).find("the main blotter finds no"), std::string::npos) << error.what();
  }
}

// Without the main blotter or the main window (a miswired program) the area
// wires nothing, offers nothing and adds no command.
TEST(BlotterWindowAreaWiring, WithoutTheMainBlotterTheAreaOffersNothing) {
  testkit::StationEnv env;
  CBarDoc doc;
  FakeDocumentWindows port;
  AreaHostOverPort host(FindWindowAreaRoles(doc), port);
  WindowAreas areas;
  areas.Add(std::make_unique<BlotterWindowArea>());
  ASSERT_TRUE(areas.Connect(host)) << areas.Fault();
  EXPECT_EQ(host.views.Find<OrderBlotter>(), nullptr);
  EXPECT_EQ(host.views.Find<ReporterStation>(), nullptr);
  EXPECT_EQ(host.views.Find<ExecutionReportsPort>(), nullptr);
  EXPECT_TRUE(host.commands.empty());
  EXPECT_FALSE(doc.Modules().Find<BlotterRowsListeners>()->HasRegistryListener());
  areas.Close();
}

// Over the document's roles and a main window of the test's, the area hands
// the blotter the document's rows and timers and the main window's commands
// and tabs, adds the four report commands and offers the lists; the report
// window's list is found only once its window is made. Closed, it takes the
// rows' listeners, the timers and its offers back, and the blotter passes
// nothing on (the blotter may then go before the document).
TEST(BlotterWindowAreaWiring, TheAreaWiresTheMainBlotterAndTakesItBackAsItCloses) {
  testkit::StationEnv env;
  CBarDoc doc;
  FakeDocumentWindows port;
  const ViewSet roles = FindWindowAreaRoles(doc);
  AreaHostOverPort host(roles, port);
  std::unique_ptr<MainBlotter> blotter = BuildMainBlotter(host.fakes.services, roles);
  CNoticesListView notices(host.fakes.services, nullptr);
  BlotterAreaMainWindow main(blotter->View(), notices);
  host.views.Offer<MainBlotter>(blotter.get()).Offer<BlotterMainWindow>(&main);
  WindowAreas areas;
  areas.Add(std::make_unique<BlotterWindowArea>());
  ASSERT_TRUE(areas.Connect(host)) << areas.Fault();

  EXPECT_EQ(host.views.Find<OrderBlotter>(), static_cast<OrderBlotter *>(&blotter->View()));
  for (int command : {kCmdReporterTypeface, kCmdReporterAlwaysOnTop, kCmdReporterHide, kCmdReporterFilter})
    EXPECT_TRUE(host.commands[command]) << command;
  auto *rows = doc.Modules().Find<BlotterRowsListeners>();
  EXPECT_TRUE(rows->HasRegistryListener());
  EXPECT_TRUE(rows->HasStartupEndedListener());
  const DocumentTimerClients &timers = doc.Modules().Find<DocumentTimersModule>()->Clients();
  EXPECT_TRUE(timers.reporterTitle);
  EXPECT_TRUE(timers.refreshVisibleRows);
  // The report window's list answers only while the window is open.
  auto *reports = host.views.Find<ReporterListPort>();
  ASSERT_NE(reports, nullptr);
  EXPECT_FALSE(reports->HasList());
  EXPECT_EQ(reports->GetRowCount(), 0);
  auto *noticesList = host.views.Find<NoticesListPort>();
  ASSERT_NE(noticesList, nullptr);
  main.noticesActive = true;
  EXPECT_TRUE(noticesList->IsActiveView());
  // The report window's hidden flag is the main window's.
  ReporterStation *reporter = host.views.Find<ReporterStation>();
  ASSERT_NE(reporter, nullptr);
  reporter->SetReporterHidden(true);
  EXPECT_TRUE(main.hidden);
  // The blotter's commands and tab keys reach the main window.
  blotter->Station().RouteCommand(21052);
  blotter->Station().SelectTab(2);
  EXPECT_EQ(main.commands, std::vector<int>{21052});
  EXPECT_EQ(main.tabs, std::vector<int>{2});

  areas.Close();
  EXPECT_EQ(host.views.Find<ReporterStation>(), nullptr);
  EXPECT_EQ(host.views.Find<OrderBlotter>(), nullptr);
  EXPECT_FALSE(rows->HasRegistryListener());
  EXPECT_FALSE(rows->HasStartupEndedListener());
  EXPECT_FALSE(timers.reporterTitle);
  EXPECT_FALSE(timers.refreshVisibleRows);
  blotter->Station().RouteCommand(21057);
  blotter->Station().SelectTab(3);
  EXPECT_EQ(main.commands, std::vector<int>{21052});
  EXPECT_EQ(main.tabs, std::vector<int>{2});
}

} // namespace
} // namespace qel
