// The option windows in the running program: the option chain windows and
// the ladders opened by kind through the document's window port, their ports
// filled by the program, the routes the router files joining them, the desk
// book's option orders coming into the chain, the settings pages reloading
// them, their time-and-sales and analytics windows, and the option order
// ticket opened from its command.
#include "tests/testkit/program/ProgramOnTestPlatform.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/DocumentSettings.h"
#include "app/document/DocumentWindows.h"
#include "app/document/commands/WindowOpenerCommands.h"
#include "app/foundation/DocumentModule.h"
#include "app/marketdata/windows/TimeAndSalesDlg.h"
#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/OrderDesk.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/positions/options/OptionPositions.h"
#include "app/positions/windows/OptionAnalyticsCalculatorDlg.h"
#include "app/positions/windows/OptionAnalyticsChartsDlg.h"
#include "app/tools/windows/BookOrders.h"
#include "app/tools/windows/DeskBookNotifyStation.h"
#include "app/trading/windows/OptionOrder.h"
#include "app/trading/windows/OptionPointNClick.h"
#include "app/trading/windows/OptionPointNClickLite.h"
#include "app/trading/windows/OptionSpreadOrder.h"
#include "app/ui/context/LayoutEntries.h"
#include "app/ui/context/OptionLadderRequest.h"
#include "app/ui/context/PointNClickOpening.h"
#include "app/ui/frame/FrameDocumentRoles.h"
#include "app/ui/frame/MainFrame.h"
#include "app/ui/windows/OptionPncPage.h"
#include "app/ui/windows/OrderBar.h"
#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeSurface.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "platform/ui/testing/ScriptedPrompt.h"

namespace qel {
namespace {

// The Option PNC and Input pages have the open option chain windows read
// their settings again: an idle ticket starts from the new initial quantity.
TEST_F(BarAppTest, TheOptionSettingsPagesReloadTheOpenOptionChainWindows) {
  dov::WriteIniString("Debug", "Trader", "jdoe");
  env_password = "s3cret";
  ASSERT_TRUE(Start());
  DocumentWindows *windows = app->Document()->Ports().windows;
  ASSERT_TRUE(windows->Open(kOptionPointNClickKind, std::string("IBM")).opened);
  auto *open = FindWindowView<COptionPointNClickVector>(windows);
  ASSERT_TRUE(open && open->size() == 1u);
  plat::ControlSurface &ticket = open->Windows()[0]->Surface();

  app->Frame()->Dispatch(plat::kWmCommand, plat::MakeWParam(kCmdOptionPncSettings, 0), 0);
  plat::FakeSurface *pnc = fakes.dialogs.OpenSurface(CPageOptionPointNClick::kIdd);
  ASSERT_NE(pnc, nullptr);
  pnc->Type(CPageOptionPointNClick::kInitialQuantity, "30");
  pnc->Click(plat::kIdOk);
  ASSERT_TRUE(pnc->destroyed());
  EXPECT_EQ(ticket.GetText(COptionPointNClick::kQuantity), "30");

  dov::WriteIniString("OptionPointNClick", "InitialQuantity", "45");
  plat::FakeSurface *input = OpenInputPage();
  ASSERT_NE(input, nullptr);
  input->Click(plat::kIdOk);
  ASSERT_TRUE(input->destroyed());
  EXPECT_EQ(ticket.GetText(COptionPointNClick::kQuantity), "45");
}

// The option chain window opens by kind through the document's window port:
// the frame answers its view and keeps its window set, and the window's line
// is written under its key.
TEST_F(BarAppTest, TheOptionChainWindowOpensThroughTheWindowPort) {
  dov::WriteIniString("Debug", "Trader", "jdoe");
  env_password = "s3cret";
  ASSERT_TRUE(Start());
  DocumentWindows *windows = app->Document()->Ports().windows;
  ASSERT_TRUE(windows->Open(kOptionPointNClickKind, std::string("IBM")).opened);
  auto *open = FindWindowView<COptionPointNClickVector>(windows);
  ASSERT_NE(open, nullptr);
  ASSERT_EQ(open->size(), 1u);
  EXPECT_EQ(open->Windows()[0]->SubscribedSymbol(), "IBM");
  EXPECT_EQ(ParseOptionPointNClickEntry(dov::GetIniString("OptionPointNClick", "Window0", "")).symbol, "IBM");
  // The document's openers choose among the open windows through the frame:
  // another underlying opens a second window on it.
  auto *opening = app->Document()->Modules().Find<PointNClickOpening>();
  ASSERT_NE(opening, nullptr);
  EXPECT_TRUE(opening->OpenOptionPointNClick({.underlying = "MSFT", .optionSymbol = "MSFT_CALL_20MAR26_50"}));
  ASSERT_EQ(open->size(), 2u);
  EXPECT_EQ(open->Windows()[1]->SubscribedSymbol(), "MSFT");
  EXPECT_EQ(open->Windows()[1]->OptionSymbol(), "MSFT_CALL_20MAR26_50");
}

// The option chain window's tools open through the program's wiring: its
// calculator and risk charts are the analytics windows of their kinds, and
// both go when the window closes.
TEST_F(BarAppTest, TheOptionChainWindowsToolsOpenTheAnalyticsWindows) {
  dov::WriteIniString("Debug", "Trader", "jdoe");
  env_password = "s3cret";
  ASSERT_TRUE(Start());
  DocumentWindows *windows = app->Document()->Ports().windows;
  ASSERT_TRUE(windows->Open(kOptionPointNClickKind, std::string("IBM")).opened);
  auto *open = FindWindowView<COptionPointNClickVector>(windows);
  ASSERT_TRUE(open && open->size() == 1u);
  ASSERT_NE(open->Analytics(), nullptr);
  ASSERT_NE(open->Tools(), nullptr);
  COptionPointNClick &w = *open->Windows()[0];
  w.Dispatch(plat::kWmCommand, static_cast<plat::WParam>(COptionPointNClick::kCmdCalculator), 0);
  plat::FakeSurface *calculator = fakes.dialogs.OpenSurface(COptionAnalyticsCalculatorDlg::kIdd);
  ASSERT_NE(calculator, nullptr);
  w.Dispatch(plat::kWmCommand, static_cast<plat::WParam>(COptionPointNClick::kCmdProfitLoss), 0);
  plat::FakeSurface *charts = fakes.dialogs.OpenSurface(COptionAnalyticsChartsDlg::kIdd);
  ASSERT_NE(charts, nullptr);
  EXPECT_NE(w.Charts().Charts(), nullptr);
  w.Close();
  EXPECT_TRUE(calculator->destroyed());
  EXPECT_TRUE(charts->destroyed());
}

// The router files an option route (twice, under two queues) and a stock
// route: the box lists the option route once and the stock one never, and
// keeps "DEFAULT" chosen.
void ExpectOptionRoutesJoinTheBox(CBarDoc &doc, const plat::ControlSurface &s, int box, const std::string &route) {
  const auto listed = [&s, box](const std::string &name) {
    int count = 0;
    for (int i = 0; i < s.GetCount(box); ++i)
      count += s.GetItemText(box, i) == name ? 1 : 0;
    return count;
  };
  const struct {
    std::string line;
    std::string route;
    int listed;
  } cases[] = {{"OUTQ_LCL_MSG NY1 " + route + " " + route + " O", route, 1},
               {"OUTQ_LCL_MSG NY1 " + route + " " + route + "2 O", route, 1},
               {"OUTQ_LCL_MSG NY1 ARCA ARCA S", "ARCA", 0}};
  for (const auto &c : cases) {
    ASSERT_TRUE(doc.Appliers().UpdateOutQueues(c.line)) << c.line;
    EXPECT_EQ(listed(c.route), c.listed) << c.line;
  }
  EXPECT_EQ(s.GetText(box), "DEFAULT");
}

// A route the router files for option orders joins the open chain windows'
// route boxes, once; one for stock orders only does not.
TEST_F(BarAppTest, AnOptionRouteTheRouterFilesJoinsTheOpenChainWindows) {
  dov::WriteIniString("Debug", "Trader", "jdoe");
  env_password = "s3cret";
  platform.init_from_debug_file = [](CBarDoc &doc, const std::string &) { doc.Session().SetBranch("NY1"); };
  ASSERT_TRUE(Start());
  DocumentWindows *windows = app->Document()->Ports().windows;
  ASSERT_TRUE(windows->Open(kOptionPointNClickKind, std::string("IBM")).opened);
  auto *open = FindWindowView<COptionPointNClickVector>(windows);
  ASSERT_TRUE(open && open->size() == 1u);
  const plat::ControlSurface &s = open->Windows()[0]->Surface();
  ExpectOptionRoutesJoinTheBox(*app->Document(), s, COptionPointNClick::kRoute, "XPHL");
}

// A worked option order comes into the chain's ticket on the desk book's
// option queue (out-queue class BOOKOPTION), in the route that goes there.
TEST_F(BarAppTest, AWorkedOptionOrderTakesTheDeskBooksOptionQueue) {
  dov::WriteIniString("Debug", "Trader", "jdoe");
  env_password = "s3cret";
  platform.init_from_debug_file = [](CBarDoc &doc, const std::string &) { doc.Session().SetBranch("NY1"); };
  ASSERT_TRUE(Start());
  for (const char *line :
       {"OUTQ_LCL_MSG NY1 XDESK XDESKQ O", "OUTQ_LCL_MSG NY1 XCBO XCBOQ O", "OUTQ_LCL_MSG NY1 BOOKOPTION XDESKQ"})
    ASSERT_TRUE(app->Document()->Appliers().UpdateOutQueues(line)) << line;
  DocumentWindows *windows = app->Document()->Ports().windows;
  ASSERT_TRUE(windows->Open(kOptionPointNClickKind, std::string("IBM")).opened);
  auto *open = FindWindowView<COptionPointNClickVector>(windows);
  auto *opening = app->Document()->Modules().Find<PointNClickOpening>();
  ASSERT_TRUE(open && open->size() == 1u && opening);
  DotOrder *order = app->Document()->Desk().MainOrders().AddNewOrder("NY1", 43, 260105, "DAY", nullptr);
  order->SetSide("BUY");
  order->SetQuantity(5);
  order->SetSymbol("IBM");
  order->SetInstrumentLetter('C');
  order->SetStrike(100);
  order->SetExpiryDay(20);
  order->SetExpiryMonth(3);
  order->SetExpiryYear(26);
  order->SetPriceText("2.50");
  order->SetRoute("XCBOQ");
  const plat::ControlSurface &ticket = open->Windows()[0]->Surface();
  opening->OpenPointNClickForSymbol(order, "", false);
  EXPECT_EQ(ticket.GetText(COptionPointNClick::kRoute), "XCBO");
  opening->OpenPointNClickForSymbol(order, "", true);
  EXPECT_EQ(ticket.GetText(COptionPointNClick::kRoute), "XDESK");
}

// An option order the desk accepts opens the chain window on its underlying
// with what is left of the order, on the desk book's option queue and the
// desk's own option account, through the request list the program makes.
TEST_F(BarAppTest, AnAcceptedOptionOrderOpensTheChainOnTheDeskBooksOptionQueue) {
  dov::WriteIniString("Debug", "Trader", "jdoe");
  dov::WriteIniInt("Tip", "StartUp", 1);
  env_password = "s3cret";
  platform.init_from_debug_file = [](CBarDoc &doc, const std::string &) { doc.Session().SetBranch("NY1"); };
  ASSERT_TRUE(Start());
  // As the Customer page sets it.
  FindFrameDocumentRoles(*app->Document()).settings.defaultOptionCustomer = "DESKOPT";
  for (const char *line :
       {"OUTQ_LCL_MSG NY1 XDESK XDESKQ O", "OUTQ_LCL_MSG NY1 XCBO XCBOQ O", "OUTQ_LCL_MSG NY1 BOOKOPTION XDESKQ"})
    ASSERT_TRUE(app->Document()->Appliers().UpdateOutQueues(line)) << line;
  DocumentWindows *windows = app->Document()->Ports().windows;
  auto *requests = dynamic_cast<DeskBookNotifyStation *>(windows->Find<BookRequestList>());
  ASSERT_NE(requests, nullptr) << "the list the book window takes";
  DotOrder *order = app->Document()->Desk().MainOrders().AddNewOrder("NY1", 44, 260105, "DAY", nullptr);
  order->SetSide("BUY");
  order->SetQuantity(5);
  order->SetExecutedQuantity(2);
  order->SetSymbol("IBM");
  order->SetInstrumentLetter('C');
  order->SetStrike(100);
  order->SetExpiryDay(20);
  order->SetExpiryMonth(3);
  order->SetExpiryYear(26);
  order->SetPriceText("2.50");
  order->SetRoute("XCBOQ");
  order->SetAccount("CUST1");

  requests->OpenOptionPointNClick(requests->ViewOf(*order));
  auto *open = FindWindowView<COptionPointNClickVector>(windows);
  ASSERT_TRUE(open && open->size() == 1u) << "a chain window, not the order bar";
  COptionPointNClick &chain = *open->Windows()[0];
  EXPECT_EQ(chain.SubscribedSymbol(), "IBM");
  const plat::ControlSurface &ticket = chain.Surface();
  EXPECT_EQ(ticket.GetText(COptionPointNClick::kRoute), "XDESK");
  EXPECT_EQ(ticket.GetText(COptionPointNClick::kQuantity), "3");
  EXPECT_EQ(ticket.GetText(COptionPointNClick::kAccount), "DESKOPT");
}

// The chain window marked for reuse shows another underlying when the desk
// accepts an option order: it goes over to the order's underlying, which
// clears its ticket, and then takes the order.
TEST_F(BarAppTest, AnAcceptedOptionOrderFillsTheReuseWindowAfterItChangesUnderlying) {
  dov::WriteIniString("Debug", "Trader", "jdoe");
  dov::WriteIniInt("Tip", "StartUp", 1);
  env_password = "s3cret";
  platform.init_from_debug_file = [](CBarDoc &doc, const std::string &) { doc.Session().SetBranch("NY1"); };
  ASSERT_TRUE(Start());
  FindFrameDocumentRoles(*app->Document()).settings.defaultOptionCustomer = "DESKOPT";
  for (const char *line :
       {"OUTQ_LCL_MSG NY1 XDESK XDESKQ O", "OUTQ_LCL_MSG NY1 XCBO XCBOQ O", "OUTQ_LCL_MSG NY1 BOOKOPTION XDESKQ"})
    ASSERT_TRUE(app->Document()->Appliers().UpdateOutQueues(line)) << line;
  DocumentWindows *windows = app->Document()->Ports().windows;
  ASSERT_TRUE(windows->Open(kOptionPointNClickKind, std::string("MSFT")).opened);
  auto *open = FindWindowView<COptionPointNClickVector>(windows);
  ASSERT_TRUE(open && open->size() == 1u);
  COptionPointNClick &chain = *open->Windows()[0];
  chain.SetReuseWindow(true);
  plat::ControlSurface &ticket = chain.Surface();
  ticket.SetText(COptionPointNClick::kPrice, "9.99");
  DotOrder *order = app->Document()->Desk().MainOrders().AddNewOrder("NY1", 45, 260105, "DAY", nullptr);
  order->SetSide("BUY");
  order->SetQuantity(5);
  order->SetExecutedQuantity(2);
  order->SetSymbol("IBM");
  order->SetInstrumentLetter('C');
  order->SetStrike(100);
  order->SetExpiryDay(20);
  order->SetExpiryMonth(3);
  order->SetExpiryYear(26);
  order->SetOptionDescription("CALL 20MAR26 100");
  order->SetPriceText("2.50");
  order->SetRoute("XCBOQ");
  order->SetAccount("CUST1");

  auto *requests = dynamic_cast<DeskBookNotifyStation *>(app->Document()->Ports().windows->Find<BookRequestList>());
  ASSERT_NE(requests, nullptr);
  requests->OpenOptionPointNClick(requests->ViewOf(*order));
  ASSERT_EQ(open->size(), 1u) << "the reuse window takes it";
  EXPECT_EQ(chain.SubscribedSymbol(), "IBM");
  EXPECT_EQ(chain.OptionSymbol(), "IBM_CALL_20MAR26_100");
  EXPECT_EQ(ticket.GetText(COptionPointNClick::kPrice), "2.50");
  EXPECT_EQ(ticket.GetText(COptionPointNClick::kRoute), "XDESK");
  EXPECT_EQ(ticket.GetText(COptionPointNClick::kQuantity), "3");
  EXPECT_EQ(ticket.GetText(COptionPointNClick::kAccount), "DESKOPT");
}

// A chain window that shows positions registers with the account's option
// positions; the store's changed mark (new inputs, new positions) is taken
// up by the window's next timer work.
TEST_F(BarAppTest, AChainWindowTakesUpTheOptionStoresChangedMark) {
  dov::WriteIniString("Debug", "Trader", "jdoe");
  dov::WriteIniInt("Tip", "StartUp", 1);
  env_password = "s3cret";
  ASSERT_TRUE(Start());
  auto *store = app->Document()->Modules().Find<COptionPositions>();
  ASSERT_NE(store, nullptr);
  DocumentWindows *windows = app->Document()->Ports().windows;
  ASSERT_TRUE(windows->Open(kOptionPointNClickKind, std::string("IBM")).opened);
  auto *open = FindWindowView<COptionPointNClickVector>(windows);
  ASSERT_TRUE(open && open->size() == 1u);
  COptionPointNClick &chain = *open->Windows()[0];
  static_cast<plat::FakeSurface &>(chain.Surface()).Type(COptionPointNClick::kAccount, "ACC1");
  chain.Dispatch(plat::kWmCommand, static_cast<plat::WParam>(COptionPointNClick::kCmdPosition), 0);
  CCustOptionPositions *positions = store->FindCustOptionPositions("ACC1");
  ASSERT_NE(positions, nullptr);
  const auto mark = [&] {
    const auto found = positions->m_optionChainWindows.find(&chain);
    return found == positions->m_optionChainWindows.end() ? -1 : int{found->second};
  };
  EXPECT_EQ(mark(), 1);
  store->NotifyOptionPositionListeners();
  EXPECT_EQ(mark(), 2);
  loop.AdvanceMs(600);
  EXPECT_EQ(mark(), 0) << "taken up by the timer";
}

// A route the router files for option orders joins the open ladders'
// destinations, once; one for stock orders only does not.
TEST_F(BarAppTest, AnOptionRouteTheRouterFilesJoinsTheOpenLadders) {
  dov::WriteIniString("Debug", "Trader", "jdoe");
  env_password = "s3cret";
  // The routes the router files are those of the branch the logon gives.
  platform.init_from_debug_file = [](CBarDoc &doc, const std::string &) { doc.Session().SetBranch("NY1"); };
  ASSERT_TRUE(Start());
  DocumentWindows *windows = app->Document()->Ports().windows;
  ASSERT_TRUE(windows->Open(kOptionPointNClickLiteKind, NoWindowRecord{}).opened);
  auto *ladders = FindWindowView<COptionPointNClickLiteSet>(windows);
  ASSERT_NE(ladders, nullptr);
  ASSERT_EQ(ladders->size(), 1u);
  plat::ControlSurface &s = ladders->Windows()[0]->Surface();
  ExpectOptionRoutesJoinTheBox(*app->Document(), s, COptionPointNClickLite::kDestination, "XCBO");
}

// The ladders' tickets link to the program's master orders, and a fill in
// an account builds that account's ladders again.
TEST_F(BarAppTest, TheLaddersLinkToMastersAndAFillRebuildsTheAccountsLadders) {
  dov::WriteIniString("Debug", "Trader", "jdoe");
  env_password = "s3cret";
  ASSERT_TRUE(Start());
  CBarDoc &doc = *app->Document();
  DocumentWindows *windows = doc.Ports().windows;
  ASSERT_TRUE(windows->Open(kOptionPointNClickLiteKind, NoWindowRecord{}).opened);
  auto *ladders = FindWindowView<COptionPointNClickLiteSet>(windows);
  ASSERT_NE(ladders, nullptr);
  EXPECT_NE(ladders->Masters(), nullptr);
  ASSERT_EQ(ladders->size(), 1u);
  COptionPointNClickLite &ladder = *ladders->Windows()[0];
  ladder.SetAccount("ACC9");
  plat::ControlSurface &s = ladder.Surface();
  // With no quotes of a series a build empties the status line, so a line
  // left there tells whether the ladder was built again.
  const struct {
    const char *account;
    bool rebuilt;
  } fills[] = {{"ACC8", false}, {"ACC9", true}};
  int32_t sequence = 70;
  for (const auto &fill : fills) {
    SCOPED_TRACE(fill.account);
    s.SetText(COptionPointNClickLite::kStatus, "before the fill");
    DotOrder *order = doc.Desk().MainOrders().AddNewOrder("ABC", sequence++, 260313, "DAY", nullptr);
    ASSERT_NE(order, nullptr);
    order->SetSide("BUY");
    order->SetQuantity(5);
    order->SetSymbol("IBM");
    order->SetAccount(fill.account);
    doc.UpdatePositionWindows(order);
    EXPECT_EQ(s.GetText(COptionPointNClickLite::kStatus), fill.rebuilt ? "" : "before the fill");
  }
}

// A ladder's T&S button opens a time-and-sales window linked to it, which
// follows the ladder's series.
TEST_F(BarAppTest, TheLaddersTimeAndSalesWindowIsLinkedToItAndFollowsTheSeries) {
  dov::WriteIniString("Debug", "Trader", "jdoe");
  env_password = "s3cret";
  ASSERT_TRUE(Start());
  DocumentWindows *windows = app->Document()->Ports().windows;
  ASSERT_TRUE(windows->Open(kOptionPointNClickLiteKind, NoWindowRecord{}).opened);
  auto *ladders = FindWindowView<COptionPointNClickLiteSet>(windows);
  auto *timeAndSales = FindWindowView<CTimeAndSalesDlgVector>(windows);
  ASSERT_NE(ladders, nullptr);
  ASSERT_NE(timeAndSales, nullptr);
  COptionPointNClickLite &ladder = *ladders->Windows()[0];
  ladder.SetSeries("IBM", "IBM", "IBM_CALL_20MAR26_150");
  auto &s = dynamic_cast<plat::FakeSurface &>(ladder.Surface());
  s.Click(COptionPointNClickLite::kTimeAndSales);
  const CTimeAndSalesDlg *linked = timeAndSales->FindByLinkId("Window0 OPNCLite");
  ASSERT_NE(linked, nullptr);
  EXPECT_EQ(linked->Symbol(), "IBM_CALL_20MAR26_150");
  EXPECT_EQ(s.GetTitle(), "IBM - IBM CALL 20MAR26 150 - Linked ID 0");
  s.Choose(COptionPointNClickLite::kPutCall, s.SelectString(COptionPointNClickLite::kPutCall, "PUT"));
  EXPECT_EQ(linked->Symbol(), "IBM_PUT_20MAR26_150");
}

// Through the program: the option chain's account box shows the document's
// account for its underlying, its T&S button opens the picked option's time
// and sales, and an underlying handed to it waits while its symbol list is
// dropped down.
TEST_F(BarAppTest, TheOptionChainOpensTheOptionsTimeAndSales) {
  dov::WriteIniString("Debug", "Trader", "jdoe");
  env_password = "s3cret";
  ASSERT_TRUE(Start());
  DocumentWindows *windows = app->Document()->Ports().windows;
  ASSERT_TRUE(windows->Open(kOptionPointNClickKind, std::string("IBM")).opened);
  auto *open = FindWindowView<COptionPointNClickVector>(windows);
  auto *timeAndSales = FindWindowView<CTimeAndSalesDlgVector>(windows);
  ASSERT_TRUE(open && open->size() == 1u);
  ASSERT_NE(timeAndSales, nullptr);
  COptionPointNClick &chain = *open->Windows()[0];
  auto &s = dynamic_cast<plat::FakeSurface &>(chain.Surface());
  EXPECT_EQ(s.GetText(COptionPointNClick::kAccount), app->Document()->GetDefaultCustomerForSymbol("IBM", true));

  EXPECT_FALSE(s.IsEnabled(COptionPointNClick::kTimeAndSales));
  chain.SetOptionSymbol("IBM_CALL_20MAR26_150");
  const size_t before = timeAndSales->size();
  s.Click(COptionPointNClick::kTimeAndSales);
  ASSERT_EQ(timeAndSales->size(), before + 1);
  EXPECT_EQ(timeAndSales->Windows().back()->Symbol(), "IBM_CALL_20MAR26_150");

  s.DropDown(COptionPointNClick::kSymbol, true);
  EXPECT_FALSE(chain.SetUnderlying("MSFT"));
  EXPECT_EQ(chain.SubscribedSymbol(), "IBM");
  s.DropDown(COptionPointNClick::kSymbol, false);
  EXPECT_TRUE(chain.SetUnderlying("MSFT"));
  EXPECT_EQ(chain.SubscribedSymbol(), "MSFT");
}

// The program fills every port of the option chain windows: the send path,
// the sweeps, the master orders, the delta-neutral trade, the launches, the
// saved quote watches and the embedded spread ticket's roles.
TEST_F(BarAppTest, TheOptionChainWindowsPortsAreFilled) {
  dov::WriteIniString("Debug", "Trader", "jdoe");
  env_password = "s3cret";
  ASSERT_TRUE(Start());
  auto *open = FindWindowView<COptionPointNClickVector>(app->Document()->Ports().windows);
  ASSERT_NE(open, nullptr);
  EXPECT_NE(open->Orders(), nullptr);
  EXPECT_NE(open->Sweeps(), nullptr);
  EXPECT_NE(open->Masters(), nullptr);
  EXPECT_NE(open->DeltaNeutral(), nullptr);
  EXPECT_NE(open->Launches(), nullptr);
  EXPECT_NE(open->QuoteWatches(), nullptr);
  EXPECT_NE(open->SpreadTickets(), nullptr);
  // The positions come from the option position store, and a
  // high-frequency sweep takes its list id from the day's order lists (made
  // by their start-up step).
  ASSERT_NE(open->Positions(), nullptr);
  EXPECT_NE(open->Positions()->PositionStore(), nullptr);
  ASSERT_NE(open->Sweeps(), nullptr);
  EXPECT_FALSE(open->Sweeps()->HighFrequencySweep()); // no high-frequency routes announced
  app->Document()->Modules().RunStep(StartupStep::kOrderLists);
  EXPECT_EQ(open->Sweeps()->MakeOrderListId(), "IAAA");
  // A window the program opens has its spread ticket, on its underlying.
  ASSERT_TRUE(app->Document()->Ports().windows->Open(kOptionPointNClickKind, std::string("IBM")).opened);
  ASSERT_EQ(open->size(), 1u);
  COptionSpreadOrder *ticket = open->Windows()[0]->SpreadTicket();
  ASSERT_NE(ticket, nullptr);
  EXPECT_EQ(ticket->Model().m_strUnderlying, "IBM");
}

// The option ticket opens from its command over the document: the order bar
// is off while it is open, a second command brings it forward, and it closes
// with the program.
TEST_F(BarAppTest, TheOptionOrderTicketOpensFromItsCommandOverTheDocument) {
  plat::ScopedPromptService scopedPrompts{fakes.prompt};
  platform.init_from_debug_file = [](CBarDoc &doc, const std::string &) { doc.SetHomeBranch("BQZ"); };
  dov::WriteIniString("Debug", "Trader", "jdoe");
  env_password = "pw";
  ASSERT_TRUE(Start());
  ASSERT_TRUE(app->Frame()->IsCommandEnabled(kCmdOptionOrder));
  app->Frame()->Dispatch(plat::kWmCommand, plat::MakeWParam(kCmdOptionOrder, 0), 0);
  plat::FakeSurface *ticket = fakes.dialogs.OpenSurface(COptionOrder::kIdd);
  ASSERT_NE(ticket, nullptr);
  EXPECT_EQ(ticket->GetTitle(), "Option Order");
  EXPECT_EQ(ticket->GetText(COptionOrder::kRoute), "DEFAULT");
  EXPECT_FALSE(app->Frame()->OrderBar().IsEnabled());
  const size_t open = fakes.dialogs.OpenCount();
  app->Frame()->Dispatch(plat::kWmCommand, plat::MakeWParam(kCmdOptionOrder, 0), 0);
  EXPECT_EQ(fakes.dialogs.OpenCount(), open);
  // Empty, it refuses with its first check and sends nothing.
  ticket->Click(COptionOrder::kSend);
  EXPECT_EQ(fakes.prompt.last().text, "Missing Instruction");
  ticket->Click(plat::kIdCancel);
  EXPECT_TRUE(app->Frame()->OrderBar().IsEnabled());
  app->Frame()->Dispatch(plat::kWmCommand, plat::MakeWParam(kCmdOptionOrder, 0), 0);
  ASSERT_NE(fakes.dialogs.OpenSurface(COptionOrder::kIdd), nullptr);
  app->ExitInstance();
  EXPECT_EQ(fakes.dialogs.OpenSurface(COptionOrder::kIdd), nullptr);
  app.reset();
}

} // namespace
} // namespace qel
