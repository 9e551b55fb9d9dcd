// The sample day replayed by the test router to the whole program logged on
// to it, with its main frame, its ports and the report window its blotter
// area makes: the reporter files each execution of the day once, in time
// order, coloured by side; a live fill sounds its beep and the title follows
// the selection; the filter command rebuilds the list; the messages pane
// shows, filters, sorts and copies the day's notices.
#include "tests/testkit/program/ProgramOnRouterDay.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/blotter/windows/MainWindowListPorts.h"
#include "app/blotter/windows/NoticesListView.h"
#include "app/blotter/windows/OrderListView.h"
#include "app/blotter/windows/ReporterFrame.h"
#include "app/blotter/windows/ReporterStation.h"
#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/DocumentRouter.h"
#include "app/document/DocumentWindows.h"
#include "app/document/commands/LayoutCommands.h"
#include "app/orders/DotNoticeCollection.h"
#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/OrderDesk.h"
#include "app/ui/frame/BarApp.h"
#include "app/ui/frame/BarDocFrame.h"
#include "app/ui/frame/MainFrame.h"
#include "libdov/log/BugOut.h"
#include "libdov/session/RouterClient.h"
#include "libdov/settings/IniSettings.h"
#include "libdov/text/NewYorkTime.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/controls/TreeSelection.h"
#include "platform/ui/testing/FakeSurface.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/document/RouterDay.h"
#include "tools/peers/router/TestRouter.h"

namespace blotter_reports {

using namespace qel;

// A day of branch QX with the trader's customer DEMO01: IBM bought in two
// fills and one of them busted, MSFT partly sold, F filled for an account
// that is not the trader's, station texts, a reject and the desk's notices
// for the trader's customer.
const char kBlotterReportsDay[] =
    "ORDERS RTR 1 L 121426 093000\\nTC_LCL_MSG QX DEMO DEMO01\n"
    "ORDERS RTR 2 J 121426 093001\\nGood morning from the desk.\\n\n"
    "ORDERS RTR 3 O 121426 093002\\nNYSE RTR 3 O 121426 093002\\nNYSE\\nQX 1\\nDEMO\\n\\nBUY\\n500 IBM 150.25\\nDAY "
    "A\\n\\nDEMO01.DEMO S-DEMO\\n\n"
    "ORDERS RTR 4 S 121426 093003\\nNYSE RTR 4 S 121426 093003\\nORDER ACK\\nQX 1\\nDEMO\\n\\nBUY\\n500 IBM "
    "150.25\\nDAY A\\n\\nDEMO01.DEMO S-DEMO\\n\n"
    "ORDERS RTR 5 O 121426 093004\\nNYSE RTR 5 O 121426 093004\\nNYSE\\nQX 2\\nDEMO\\n\\nSL\\n1000 MSFT 410.5\\nDAY "
    "A\\n\\nDEMO01.DEMO S-DEMO\\n\n"
    "ORDERS RTR 6 S 121426 093005\\nNYSE RTR 6 S 121426 093005\\nORDER ACK\\nQX 2\\nDEMO\\n\\nSL\\n1000 MSFT "
    "410.5\\nDAY A\\n\\nDEMO01.DEMO S-DEMO\\n\n"
    "ORDERS RTR 7 R 121426 093008\\nNYSE RTR 7 R 121426 093008\\nNYSE\\nQX 1\\nBOT\\n200 IBM 150.25\\nDAY\\n\n"
    "ORDERS RTR 8 R 121426 093011\\nNYSE RTR 8 R 121426 093011\\nNYSE\\nQX 2\\nSLD\\n400 MSFT 410.5\\nDAY\\n\n"
    "ORDERS RTR 9 R 121426 093012\\nNYSE RTR 9 R 121426 093012\\nNYSE\\nQX 1\\nBOT\\n300 IBM 150.5\\nDAY\\n\n"
    "ORDERS RTR 10 A 121426 093015\\nNYSE RTR 10 A 121426 093015\\nQX 1\\nBUSTED BOT\\n200 IBM 150.25\\nDAY\\n\n"
    "ORDERS RTR 11 O 121426 093016\\nNYSE RTR 11 O 121426 093016\\nNYSE\\nQX 3\\nDEMO\\n\\nBUY\\n100 F 12\\nDAY "
    "A\\n\\nOTHER01.DEMO S-DEMO\\n\n"
    "ORDERS RTR 12 R 121426 093017\\nNYSE RTR 12 R 121426 093017\\nNYSE\\nQX 3\\nBOT\\n100 F 12\\nDAY\\n\n"
    "ORDERS RTR 13 S 121426 093018\\nNYSE RTR 13 S 121426 093018\\nREJ-From NYSE: UNKNOWN SYMBOL\\nNYSE\\nQX "
    "4\\nDEMO\\n\\nBUY\\n100 XYZQ 10\\nDAY A\\n\\nDEMO01.DEMO S-DEMO\\n\n"
    "ORDERS RTR 14 J 121426 093019\\nDemo notice: the market closes early.\\n\n"
    "ORDERS RTR 15 X 121426 093020\\n<QelNotice Cust=\"DEMO01\" Notice=\"Good morning from the desk.\"/>\n"
    "ORDERS RTR 16 X 121426 093021\\n<QelNotice Cust=\"DEMO01\" Notice=\"Demo notice: the market closes "
    "early.\"/>\n";

class BlotterReportsDayTest : public ProgramOnRouterDayTest {
protected:
  // The sample day as today's, for branch QX, trader and station DEMO, in
  // the program logged on to the router; true once start-up mode is over.
  bool Replay() {
    dov::SetBugOutTraceLevel(1);
    for (const char *key : {"BuySound", "SellSound", "BuyForeignSound", "SellForeignSound"})
      dov::WriteIniString("Input", key, std::string(key) + ".WAV");
    const ::testing::AssertionResult started = StartOnRouterDay(kBlotterReportsDay);
    EXPECT_EQ(day_records, 16);
    if (!started) {
      ADD_FAILURE() << started.message();
      return false;
    }
    m_date = testkit::TodayDateKey();
    if (!RunUntil([&] { return Order(3) != nullptr; }, 60'000))
      return false;
    if (!RunUntil([&] { return !Doc().Router().IsStartupMode(); }, 60'000))
      return false;
    RunFor(1'000);
    return Reporter() != nullptr;
  }
  CBarDoc &Doc() { return *app->Document(); }
  CMainFrame &Frame() { return *app->Frame(); }
  // The report window's station, as the blotter's window area made it.
  ReporterStation *Reporter() { return app->Reporter(); }
  DotOrder *Order(int sequence) { return Doc().Desk().MainOrders().FindOrderByDateKey(m_date, "QX", sequence); }
  CReporterListView &Reports() { return Reporter()->Window()->List(); }
  std::vector<std::string> Column(CListViewEx &list, int column) {
    std::vector<std::string> cells;
    for (int row = 0; row < list.RowCount(); ++row)
      cells.push_back(list.CellText(row, column));
    return cells;
  }
  std::string Rows(CListViewEx &list) {
    std::string all;
    for (int row = 0; row < list.RowCount(); ++row) {
      for (int column = 0; column < list.ColumnCount(); ++column)
        all += list.CellText(row, column) + "|";
      all += "\n";
    }
    return all;
  }
  // A live fill of the day's order QX `sequence`.
  void PublishFill(int number, int sequence, const std::string &side, const std::string &fill) {
    plat::SystemTime now;
    dov::GetNewYorkSystemTime(now);
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%02d%02d%02d 1000%02d", now.wMonth, now.wDay, now.wYear % 100, number % 60);
    const std::string header = "NYSE RTR " + std::to_string(number) + " R " + stamp;
    router->Publish(
        router->MakeMessage("ORDERS", "RTR", 'R',
                            header + "\nNYSE\nQX " + std::to_string(sequence) + "\n" + side + "\n" + fill + "\nDAY\n"));
  }

  int m_date = 0;
};

TEST_F(BlotterReportsDayTest, EveryExecutionOfTheDayIsFiledOnceInTimeOrderWithItsColours) {
  ASSERT_TRUE(Replay());
  CReporterListView &reports = Reports();
  // Four reports and the bust of the day's own orders, and the fill of an
  // account that is not the trader's: filed, not shown.
  ASSERT_EQ(reports.AllTickets().size(), 5u) << Rows(reports);
  EXPECT_EQ(std::set<const ReporterTicket *>(reports.AllTickets().begin(), reports.AllTickets().end()).size(), 5u);
  ASSERT_EQ(reports.RowCount(), 4) << Rows(reports);
  // Without a sort column the newest is on top; sorted by Time, in time
  // order.
  EXPECT_EQ(Column(reports, 0), (std::vector<std::string>{"09:30:15", "09:30:12", "09:30:11", "09:30:08"}));
  reports.OnListEvent(plat::ListEvent{.kind = plat::ListEvent::kHeaderClick, .column = 0});
  loop.RunPending();
  EXPECT_EQ(Column(reports, 0), (std::vector<std::string>{"09:30:08", "09:30:11", "09:30:12", "09:30:15"}));
  EXPECT_EQ(Column(reports, 4), (std::vector<std::string>{"200", "400", "300", "-200"}));
  EXPECT_EQ(Column(reports, 3), (std::vector<std::string>{"BOT", "SLD", "BOT", "BOT"}));
  // Buys blue, sells red, the bust's negative quantity black.
  const plat::ColorRef colours[] = {CReporterListView::kBuyColor, CReporterListView::kSellColor,
                                    CReporterListView::kBuyColor, 0};
  for (int row = 0; row < 4; ++row)
    EXPECT_EQ(reports.CellLookOf(row, 0).text, colours[row]) << row;
  // The replay is start-up mode: nothing sounded.
  EXPECT_TRUE(fakes.sound.waves.empty());

  // Timer 121 titles the window after the selection changed.
  plat::FakeSurface *window = fakes.dialogs.OpenSurface(CReporterFrame::kIdd);
  ASSERT_NE(window, nullptr);
  reports.OnRowPress(0, true, 0);
  reports.OnRowPress(2, true, plat::kMkControl);
  app->FrameDocumentOf()->OnTimer(CMainFrame::kTimerSmall);
  EXPECT_EQ(window->GetTitle(), "Reporter  -  BOT 500 IBM @ 150.4000");
  reports.OnRowPress(1, true, plat::kMkControl);
  app->FrameDocumentOf()->OnTimer(CMainFrame::kTimerSmall);
  EXPECT_EQ(window->GetTitle(), "Reporter");

  // Copied in row order with the header line.
  reports.CopyToClipboard();
  std::string copied;
  ASSERT_TRUE(fakes.clipboard.GetText(copied));
  EXPECT_EQ(copied.substr(0, copied.find('\n')),
            "Time\tBranch\tSeq\tInstr\tExQuan\tSymbol\tExPrice\tLvsQuan\tCustomer\tTrader\tOrder Time\tDestination");
  // The fill of 400 on the 1,000 MSFT names no leaves: the order's 600 show.
  EXPECT_NE(copied.find("\n09:30:11\tQX\t2\tSLD\t400\tMSFT\t410.5000\t600\t"), std::string::npos) << copied;
}

// The destination column names the route the router serves by the order's
// queue; a queue it never named shows as it stands.
TEST_F(BlotterReportsDayTest, DestinationColumnNamesTheRouteOfTheQueue) {
  ASSERT_TRUE(Replay());
  CReporterListView &reports = Reports();
  plat::SystemTime now;
  dov::GetNewYorkSystemTime(now);
  char date[8];
  std::snprintf(date, sizeof date, "%02d%02d%02d", now.wMonth, now.wDay, now.wYear % 100);
  // An order the queue's router sent, and its fill.
  const auto orderAndFill = [&](const std::string &queue, int sequence, int number) {
    const std::string seq = std::to_string(sequence);
    const auto header = [&](int n, char type) {
      return queue + " RTR " + std::to_string(n) + " " + type + " " + date + " 100000\n" + queue + "\nQX " + seq + "\n";
    };
    router->Publish(router->MakeMessage(
        "ORDERS", queue, 'O', header(number, 'O') + "DEMO\n\nBUY\n100 IBM 150\nDAY A\n\nDEMO01.DEMO S-DEMO\n"));
    router->Publish(router->MakeMessage("ORDERS", queue, 'R', header(number + 1, 'R') + "BOT\n100 IBM 150\nDAY\n"));
  };
  router->Publish(router->MakeMessage("ORDERS", "RTR", 'L', "OUTQ_LCL_MSG QX ARCA ARCAQ S\n"));
  orderAndFill("ARCAQ", 7, 20);
  orderAndFill("BOXQ", 8, 22);
  ASSERT_TRUE(loop.RunUntil([&] { return reports.AllTickets().size() == 7; }, 30'000, 10)) << Rows(reports);
  ASSERT_TRUE(Order(7) && Order(8));
  EXPECT_EQ(Order(7)->GetRoute(), "ARCAQ");
  EXPECT_EQ(Order(8)->GetRoute(), "BOXQ");
  EXPECT_EQ(reports.CellText(0, 2), "8") << Rows(reports);
  EXPECT_EQ(reports.CellText(0, 11), "BOXQ") << Rows(reports);
  EXPECT_EQ(reports.CellText(1, 2), "7") << Rows(reports);
  EXPECT_EQ(reports.CellText(1, 11), "ARCA") << Rows(reports);

  // An option order names, after its route, the routing code of its order
  // text.
  const std::string seq = "9";
  const auto header = [&](int n, char type) {
    return std::string("ARCAQ RTR ") + std::to_string(n) + " " + type + " " + date + " 100001\nARCAQ\nQX " + seq + "\n";
  };
  router->Publish(router->MakeMessage(
      "ORDERS", "ARCAQ", 'O',
      header(24, 'O') + "DEMO OPX1\n\nBUY CALL\n10 IBM 15JAN27 150 2.5\nDAY A\n\nDEMO01.DEMO S-DEMO\n"));
  router->Publish(
      router->MakeMessage("ORDERS", "ARCAQ", 'R', header(25, 'R') + "BOT CALL\n10 IBM 15JAN27 150 2.5\nDAY\n"));
  ASSERT_TRUE(loop.RunUntil([&] { return reports.AllTickets().size() == 8; }, 30'000, 10)) << Rows(reports);
  ASSERT_NE(Order(9), nullptr);
  EXPECT_EQ(reports.CellText(0, 2), "9") << Rows(reports);
  EXPECT_EQ(reports.CellText(0, 11), "ARCA:OPX1") << Rows(reports);
}

TEST_F(BlotterReportsDayTest, LiveFillsSoundAndFilterAndPermissionChangesRebuildTheList) {
  ASSERT_TRUE(Replay());
  CReporterListView &reports = Reports();
  PublishFill(15, 2, "SLD", "100 MSFT 410.5");
  ASSERT_TRUE(loop.RunUntil([&] { return reports.AllTickets().size() == 6; }, 30'000, 10)) << Rows(reports);
  EXPECT_EQ(fakes.sound.waves, (std::vector<std::string>{"SellSound.WAV"}));
  EXPECT_EQ(reports.CellText(0, 4), "100");
  // A change to one order of the trader's own account keeps its reports.
  Reporter()->PostFilterOrPermissionChange(Order(2));
  loop.RunPending();
  EXPECT_EQ(reports.RowCount(), 5) << Rows(reports);
  PublishFill(16, 3, "BOT", "50 F 12");
  ASSERT_TRUE(loop.RunUntil([&] { return reports.AllTickets().size() == 7; }, 30'000, 10)) << Rows(reports);
  EXPECT_EQ(fakes.sound.waves.size(), 1u); // not the trader's account: filed silently
  EXPECT_EQ(reports.RowCount(), 5);

  // With the main window minimised a shown report flashes the main window
  // once, through the one flash service.
  fakes.alert.flashed.clear();
  surface->ShowWindow(plat::kSwShowMinimized);
  PublishFill(17, 2, "SLD", "50 MSFT 410.5");
  ASSERT_TRUE(loop.RunUntil([&] { return reports.AllTickets().size() == 8; }, 30'000, 10)) << Rows(reports);
  EXPECT_EQ(fakes.alert.flashed, (std::vector<plat::WindowId>{Frame().GetSafeHwnd()}));
  EXPECT_EQ(surface->flashes(), 1);
  surface->ShowWindow(plat::kSwShowNormal);

  // The account becomes the trader's: its reports show.
  Reporter()->PostFilterOrPermissionChange(nullptr, "OTHER01");
  loop.RunPending();
  EXPECT_EQ(reports.RowCount(), 8) << Rows(reports);

  // The filter command flips the setting and rebuilds the list from the
  // day's tickets (the blotter lets every order through).
  const bool filter = reports.m_bFilter;
  Reporter()->OnReporterFilter();
  loop.RunPending();
  EXPECT_NE(reports.m_bFilter, filter);
  EXPECT_EQ(dov::GetIniInt("Reporter", "Filter", -1), reports.m_bFilter ? 1 : 0);
  EXPECT_EQ(reports.RowCount(), 6) << Rows(reports); // the rebuild keeps the trader's customers only
  EXPECT_EQ(reports.AllTickets().size(), 8u);
  // Hide and show through the frame's command.
  Reporter()->OnReporterHide();
  EXPECT_TRUE(Frame().ReporterHidden());
  EXPECT_EQ(dov::GetIniInt("Reporter", "Hide", -1), 1);
  Reporter()->OnReporterHide();
  EXPECT_FALSE(Frame().ReporterHidden());
  // Always on top flips the frame's flag.
  Reporter()->OnReporterAlwaysOnTop();
  EXPECT_TRUE(Frame().ReporterOnTop());

  // The typeface command: the font dialog opens on the list's font; OK sets
  // the chosen one, a cancelled dialog changes nothing.
  struct ChosenFont : plat::FontService {
    bool ChooseFont(plat::FontChoice &font, plat::WindowId) override {
      shown.push_back(font);
      if (!answer)
        return false;
      font = *answer;
      return true;
    }
    std::optional<plat::FontChoice> answer;
    std::vector<plat::FontChoice> shown;
  } fonts;
  fakes.services.SetFonts(&fonts);
  Reporter()->OnReporterTypeface();
  fonts.answer = plat::FontChoice{"Arial", 12};
  Reporter()->OnReporterTypeface();
  ASSERT_EQ(fonts.shown.size(), 2u);
  EXPECT_EQ(fonts.shown[0], (plat::FontChoice{"MS Sans Serif", 10}));
  EXPECT_EQ(reports.FontFace(), "Arial");
  EXPECT_EQ(dov::GetIniInt("Reporter", "PointSize", 0), 12);
  fakes.services.SetFonts(nullptr);
}

TEST_F(BlotterReportsDayTest, TheMessagesPaneShowsFiltersSortsAndCopiesTheDaysNotices) {
  ASSERT_TRUE(Replay());
  Frame().UpdateStatusPanes();
  Frame().ShowNoticesView();
  CNoticesListView &pane = Frame().NoticesView();
  ASSERT_GE(pane.RowCount(), 3) << Rows(pane);
  const std::vector<std::string> texts = Column(pane, 0);
  auto shown = [&](const std::string &part) {
    for (const std::string &text : Column(pane, 0))
      if (text.find(part) != std::string::npos)
        return true;
    return false;
  };
  EXPECT_TRUE(shown("Good morning from the desk.")) << Rows(pane);
  EXPECT_TRUE(shown("Demo notice: the market closes early.")) << Rows(pane);
  // Newest first.
  EXPECT_NE(texts.front().find("Demo notice"), std::string::npos) << Rows(pane);

  pane.OnListEvent(plat::ListEvent{.kind = plat::ListEvent::kFilterChanged, .column = 0, .text = "^Demo*"});
  EXPECT_FALSE(shown("Demo notice"));
  EXPECT_TRUE(shown("Good morning"));
  pane.OnListEvent(plat::ListEvent{.kind = plat::ListEvent::kFilterChanged, .column = 0, .text = "*desk*,*early*"});
  EXPECT_EQ(pane.RowCount(), 2) << Rows(pane);
  pane.OnListEvent(plat::ListEvent{.kind = plat::ListEvent::kHeaderClick, .column = 0});
  EXPECT_EQ(Column(pane, 0),
            (std::vector<std::string>{"Demo notice: the market closes early.", "Good morning from the desk."}));
  // A router notice carries its message's number and time, and the account
  // it names.
  EXPECT_EQ(pane.CopyShownTextWithHeader(), "Reason\tBranch\tSeq\tTime\tSymbol\tAcct\tCount\n\n"
                                            "Demo notice: the market closes early.\tSYSTEM\t16\t93021\t\tDEMO01\t1\t\n"
                                            "Good morning from the desk.\tSYSTEM\t15\t93020\t\tDEMO01\t1\t\n");
  // The document's "Orders Shown" copy reaches the pane through the frame's
  // window port while the pane is in front.
  ASSERT_TRUE(Doc().Modules().IsCommandEnabled(kCmdCopyOrdersShown));
  ASSERT_TRUE(Doc().Modules().OnCommand(kCmdCopyOrdersShown));
  std::string copied;
  ASSERT_TRUE(fakes.clipboard.GetText(copied));
  EXPECT_EQ(copied, pane.CopyShownTextWithHeader());
  EXPECT_TRUE(pane.HasFilters());
  pane.ClearAllFilters();
  EXPECT_EQ(pane.RowCount(), static_cast<int>(texts.size()));
  // The reporter's copy and print are the report window's, found through the
  // same port.
  ASSERT_NE(windows->Find<ReporterListPort>(), nullptr);
  EXPECT_EQ(windows->Find<ReporterListPort>()->GetRowCount(), Reports().RowCount());
}

// The appliers file the router's notices through the frame: the trader's
// accounts only, once per message, each in its kind's colour. The replay is
// start-up mode, so the day's notices reach the pane when it ends.
TEST_F(BlotterReportsDayTest, RouterNoticesAreFiledForTheTradersAccountsOnceInTheirKindsColour) {
  ASSERT_TRUE(Replay());
  Frame().UpdateStatusPanes();
  CNoticesListView &pane = Frame().NoticesView();
  DotNoticeCollection &kept = Doc().Desk().Notices();
  const auto rowsOf = [&](const DotNotice *notice) {
    std::vector<int> rows;
    for (int row = 0; row < pane.RowCount(); ++row)
      if (pane.ShownAt(row) == notice)
        rows.push_back(row);
    return rows;
  };
  // The day's reject of DEMO01 (message 13).
  const DotNotice *reject = kept.FindNotice("ORDERS", 13);
  ASSERT_NE(reject, nullptr) << Rows(pane);
  EXPECT_NE(reject->noticeText.find("UNKNOWN SYMBOL"), std::string::npos) << reject->noticeText;
  EXPECT_EQ(reject->kind, kNoticeOther);
  const std::vector<int> rejectRows = rowsOf(reject);
  ASSERT_EQ(rejectRows.size(), 1u) << Rows(pane);
  EXPECT_EQ(pane.CellLookOf(rejectRows[0], 0).text, CNoticesListView::KindColor(kNoticeOther));
  // The bust of the trader's order, with its admin record.
  EXPECT_NE(kept.FindNotice("ORDERS", 10), nullptr) << Rows(pane);
  // Station texts name no account: only a trader who sees every customer
  // has them.
  EXPECT_EQ(kept.FindNotice("ORDERS", 2), nullptr);
  EXPECT_EQ(kept.FindNotice("ORDERS", 14), nullptr);

  // Live: a reject of an account that is not the trader's is not filed.
  const int count = kept.GetNoticeCount();
  const int rows = pane.RowCount();
  const int other = router->Publish(router->MakeMessage(
      "ORDERS", "RTR", 'S',
      "NYSE RTR 30 S 121426 100000\nREJ-From NYSE: UNKNOWN SYMBOL\nNYSE\nQX 5\nDEMO\n\nBUY\n100 XYZQ "
      "10\nDAY A\n\nOTHER01.DEMO S-DEMO\n"));
  // A notice of the trader's account, and the same message once more.
  const std::string notice =
      router->MakeMessage("ORDERS", "RTR", 'X', "<QelNotice Cust=\"DEMO01\" Notice=\"Desk closes at four.\"/>");
  const int first = router->Publish(notice);
  const int again = router->Publish(notice);
  ASSERT_TRUE(loop.RunUntil([&] { return kept.FindNotice("ORDERS", first) != nullptr; }, 30'000, 10)) << Rows(pane);
  loop.RunUntil([] { return false; }, 500, 10);
  EXPECT_EQ(kept.FindNotice("ORDERS", other), nullptr);
  EXPECT_EQ(kept.FindNotice("ORDERS", again), nullptr);
  EXPECT_EQ(kept.GetNoticeCount(), count + 1);
  EXPECT_EQ(pane.RowCount(), rows + 1) << Rows(pane);
  const DotNotice *desk = kept.FindNotice("ORDERS", first);
  EXPECT_EQ(rowsOf(desk).size(), 1u);
  EXPECT_EQ(desk->noticeText, "Desk closes at four.");
  EXPECT_EQ(desk->account, "DEMO01");
}

// Notices of every kind filed through the frame (the collection keeps them,
// the pane shows them in their kind's colour); a repeat counts, not adds.
TEST_F(BlotterReportsDayTest, NoticesOfEveryKindFiledByTheFrameShowInTheirColours) {
  ASSERT_TRUE(Replay());
  Frame().UpdateStatusPanes();
  CNoticesListView &pane = Frame().NoticesView();
  const int before = pane.RowCount();
  struct Case {
    char type;
    const char *text;
    int kind;
  } cases[] = {
      {'J', "QX Station notice", kNoticeStation},  {'X', "Router notice", kNoticeSystem},
      {'A', "Busted BOT 100 F", kNoticeBust},      {'A', "Corrected Price 12.2", kNoticeCorrectedPrice},
      {'A', "Too Late to cancel", kNoticeTooLate}, {'A', "Poss Dupe of 9", kNoticePossDupe},
      {'L', "List PQ allocated", kNoticeTypeL},    {'A', "Held by the exchange", kNoticeAdminText},
  };
  int number = 500;
  for (const Case &c : cases) {
    dov::RouterMessageHeader header;
    header.queue_name = "ORDERS";
    header.number = ++number;
    header.type = c.type;
    header.hour = 10;
    RouterNotice args;
    args.header = &header;
    args.message = c.text;
    args.noticeText = c.text;
    args.account = "DEMO01";
    Frame().AddNotice(args);
    ASSERT_EQ(pane.RowCount(), before + (number - 500)) << c.text;
    const DotNotice *top = pane.ShownAt(0);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->kind, c.kind) << c.text;
    EXPECT_EQ(pane.CellLookOf(0, 0).text, CNoticesListView::KindColor(c.kind)) << c.text;
  }
  // The same message again files nothing new.
  dov::RouterMessageHeader again;
  again.queue_name = "ORDERS";
  again.number = 501;
  again.type = 'J';
  RouterNotice repeat;
  repeat.header = &again;
  repeat.message = "QX Station notice";
  repeat.noticeText = "QX Station notice";
  repeat.account = "DEMO01";
  Frame().AddNotice(repeat);
  EXPECT_EQ(pane.RowCount(), before + 8);
  // An account that is not the trader's files nothing.
  again.number = 600;
  repeat.account = "OTHER01";
  Frame().AddNotice(repeat);
  EXPECT_EQ(pane.RowCount(), before + 8);
}

} // namespace blotter_reports
