// The trading dialogs' window area in the program: the send path, the
// order commands and the foundation's services ask through the dialogs it
// offers (the booth routing, the limit price, the transmit confirmation and
// its route names, the QVR information, the number prompt); the group
// cancels and the spread dialogs open over its choosers; the stop dialogs
// open by kind over the document's securities; and the cancel and
// change-customer dialogs read the station through its views.
#include "app/trading/windows/TradingDialogsWindowArea.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/blotter/document/DocumentBlotterLogic.h"
#include "app/blotter/logic/BlotterGroups.h"
#include "app/blotter/logic/BlotterLogicSource.h"
#include "app/blotter/logic/OlvBusinessLogic.h"
#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/DocumentSide.h"
#include "app/document/DocumentWindows.h"
#include "app/document/UserSession.h"
#include "app/document/commands/CancelGroupCommands.h"
#include "app/document/commands/ListCommands.h"
#include "app/foundation/NewOrderRequest.h"
#include "app/foundation/QvrDialog.h"
#include "app/foundation/windows/CustomerAccountCheck.h"
#include "app/marketdata/QuoteProcessorsModule.h"
#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/OrderCommandPorts.h"
#include "app/orders/transmission/OrderCommands.h"
#include "app/orders/transmission/OrderEntryDialogs.h"
#include "app/orders/transmission/SendPathState.h"
#include "app/orders/windows/StopOrderDialogs.h"
#include "app/trading/windows/CancelDialogs.h"
#include "app/trading/windows/OrderInstructionDialogs.h"
#include "app/trading/windows/QVRDialog.h"
#include "app/trading/windows/SpreadDialogs.h"
#include "app/trading/windows/TradingDialogs.h"
#include "app/trading/windows/TradingWindowKinds.h"
#include "app/trading/windows/TransmitOrder.h"
#include "app/trading/windows/UserInputDlg.h"
#include "app/ui/frame/BarApp.h"
#include "app/ui/frame/ProgramWiring.h"
#include "app/ui/frame/testing/FakeFramePlatform.h"
#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeSurface.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/TradingDialogRolesOf.h"
#include "tests/testkit/StationEnv.h"
#include "tests/testkit/program/ProgramWindows.h"

namespace qel {
namespace {

// The whole program over fake window services, logged on as jdoe at NY1.
class TradingDialogsWindowAreaTest : public ProgramWindowsTest {
protected:
  TradingDialogsWindowAreaTest() : ProgramWindowsTest({.branch = "NY1", .debug_file = "day.txt"}) {
    env_password.clear();
  }
  bool Start() { return Launch(); }
  // A view the program's window port offers; null when none.
  template <class View> View *Offered() { return FindWindowView<View>(app->Document()->Ports().windows); }
};

// The program connects the trading dialogs' area before the order entry's,
// which asks through its dialogs; the document has them before it starts.
TEST_F(TradingDialogsWindowAreaTest, TheAreaConnectsBeforeTheOrderEntrysAndHandsTheDocumentItsDialogs) {
  dov::WriteIniString("Debug", "Trader", "jdoe");
  env_password = "pw";
  ASSERT_TRUE(Start());
  ASSERT_NE(app->Areas(), nullptr);
  const std::string graph = app->Areas()->Graph();
  const size_t dialogs = graph.find("Trading dialogs");
  const size_t tools = graph.find("Tool dialogs");
  const size_t entry = graph.find("Order entry");
  ASSERT_NE(dialogs, std::string::npos) << graph;
  ASSERT_NE(tools, std::string::npos) << graph;
  ASSERT_NE(entry, std::string::npos) << graph;
  EXPECT_LT(dialogs, entry) << graph;
  EXPECT_LT(dialogs, tools) << graph;
  CBarDoc &doc = *app->Document();
  OrderCommandDialogs *commands = Offered<OrderCommandDialogs>();
  ASSERT_NE(commands, nullptr);
  EXPECT_EQ(doc.Commands().Ports().dialogs, commands) << "kept through the frame's later order command ports";
  EXPECT_NE(doc.Messages().Dialogs(), nullptr);
  EXPECT_NE(doc.Side().GetDialogs(), nullptr);
  for (const char *port :
       {"DocumentSide::SetOrderEntryDialogs", "DocumentSide::SetDialogs", "OrderMessages::SetDialogs",
        "OrderCommandPorts.dialogs", "olvBusinessLogic::SetActionDialogs", "DocumentBlotterLogic::SetSpreadPriceSlot",
        "DocumentBlotterLogic::SetOrderPriceSlot", "DocumentBlotterLogic::SetChangePriceExSlot",
        "DocumentWindows as CancelSpreadWindow", "DocumentWindows as LiztChangeCustWindow",
        "DocumentWindows as StreetFillWindow", "FramePorts view OrderEntryDialogs"})
    for (const ProgramPort &wired : app->Wiring())
      if (wired.port == port)
        EXPECT_TRUE(wired.filled) << port;
  for (const std::string &fault : WiringFaults(app->Wiring()))
    EXPECT_EQ(fault.find("TradingDialogs"), std::string::npos) << fault;
  // At the close the document and the blotter let go of them: nothing
  // keeps a dialog the area frees.
  app->Areas()->Close();
  EXPECT_EQ(doc.Commands().Ports().dialogs, nullptr);
  EXPECT_EQ(doc.Messages().Dialogs(), nullptr);
  EXPECT_EQ(doc.Side().GetDialogs(), nullptr);
  EXPECT_EQ(Offered<OrderEntryDialogs>(), nullptr);
  DocumentBlotterLogic *blotter = doc.Modules().Find<DocumentBlotterLogic>();
  ASSERT_NE(blotter, nullptr);
  EXPECT_FALSE(blotter->HasSpreadPriceSlot());
  EXPECT_FALSE(blotter->HasOrderPriceSlot());
  EXPECT_FALSE(blotter->HasChangePriceExSlot());
  BlotterLogicSource *logic = doc.Modules().Find<BlotterLogicSource>();
  ASSERT_NE(logic, nullptr);
  ASSERT_NE(logic->Logic(), nullptr);
  EXPECT_EQ(logic->Logic()->ActionDialogs(), nullptr);
}

// The send path's questions are the trading windows, over the station's own
// document: its booth table, its settings and its securities.
TEST_F(TradingDialogsWindowAreaTest, TheSendPathAsksThroughTheTradingWindows) {
  dov::WriteIniString("Debug", "Trader", "jdoe");
  env_password = "pw";
  ASSERT_TRUE(Start());
  CBarDoc &doc = *app->Document();
  ASSERT_NE(doc.Side().GetDialogs(), nullptr);
  fakes.dialogs.QueueScript([](plat::FakeSurface &s, plat::CDialogModel &) {
    EXPECT_EQ(s.GetTitle(), "QVR Additional Information");
    s.SelectString(QVRDialog::kSource, "Email");
    s.Click(plat::kIdOk);
  });
  const QvrDialogResult qvr = RunQvrDialog(doc.Foundation(), app->Frame()->GetSafeHwnd(),
                                           QvrDialogSetup{.title = "QVR Additional Information",
                                                          .timeLabel = "Info Time",
                                                          .sourceLabel = "Info Source",
                                                          .sourceChoices = {"Chat", "Email", "Phone"},
                                                          .checkLabel = "Discretionary",
                                                          .showCheck = true});
  EXPECT_TRUE(qvr.ok);
  EXPECT_EQ(qvr.source, "Email");
  EXPECT_EQ(qvr.time.size(), 6u);

  // The program's trading dialogs, as the window port offers them.
  OrderEntryDialogs *entry = Offered<OrderEntryDialogs>();
  OrderCommandDialogs *commands = Offered<OrderCommandDialogs>();
  ASSERT_NE(entry, nullptr);
  ASSERT_NE(commands, nullptr);
  doc.SendState().booths["FLOOR1"] = {"F1", "N"};
  doc.SendState().booths["NOWHERE"] = {"X1", ""};
  fakes.dialogs.QueueScript([](plat::FakeSurface &s, plat::CDialogModel &) {
    EXPECT_EQ(s.GetCount(CRoutingCode::kList), 1);
    s.Click(plat::kIdOk);
  });
  const RoutingCodeResult routing = entry->RunRoutingCode();
  EXPECT_TRUE(routing.Ok());
  EXPECT_EQ(routing.code, "F1");
  EXPECT_EQ(routing.exchange, "N");

  fakes.dialogs.QueueScript([](plat::FakeSurface &s, plat::CDialogModel &) {
    s.Click(1094); // AON
    s.Click(plat::kIdOk);
  });
  EXPECT_EQ(entry->RunBoothMessage().message, "//AON ");

  fakes.dialogs.QueueScript([](plat::FakeSurface &s, plat::CDialogModel &) {
    s.Click(CLimitEntry::kMarket);
    s.Click(plat::kIdOk);
  });
  const LimitEntryResult limit = entry->RunLimitEntry("Bid for IBM");
  EXPECT_TRUE(limit.Ok());
  EXPECT_EQ(limit.priceText, "MKT");

  NewOrderRequest request;
  request.SetSideText("BUY");
  request.SetQuantity(100);
  request.SetSymbol("IBM");
  request.SetPriceText("20");
  request.SetRoute("MAN");
  request.SetCustomer("ACC1");
  fakes.dialogs.QueueScript([](plat::FakeSurface &s, plat::CDialogModel &) {
    EXPECT_EQ(s.GetTitle(), "Send order to ORDER ON THE STREET ");
    EXPECT_EQ(s.GetText(CTransmitOrder::kMessage), "BUY 100 IBM at 20 for ACC1");
    s.Click(CTransmitOrder::kSend);
  });
  EXPECT_TRUE(commands->RunTransmitOrderEx(request).Ok());
  fakes.dialogs.QueueScript([](plat::FakeSurface &s, plat::CDialogModel &) { s.Click(plat::kIdCancel); });
  EXPECT_FALSE(commands->RunTransmitOrderEx(request).Ok());
  // A route the router announced is named by its queue; any other by itself.
  doc.Session().SetBranch("NY1");
  OrderAppliers &appliers = *doc.Modules().Find<OrderAppliers>();
  ASSERT_TRUE(appliers.UpdateOutQueues("OUTQ_LCL_MSG NY1 NSDQ Q12 S"));
  ASSERT_TRUE(appliers.UpdateOutQueues("OUTQ_LCL_MSG NY1 CBOE ORS O"));
  for (const auto &[route, title] :
       {std::pair{"NSDQ", "Send order to Q12 (NSDQ) "}, std::pair{"CBOE", "Send order to ORS (CBOE) "},
        std::pair{"ARCA", "Send order to ARCA "}}) {
    request.SetRoute(route);
    std::string shown;
    fakes.dialogs.QueueScript([&shown](plat::FakeSurface &s, plat::CDialogModel &) {
      shown = s.GetTitle();
      s.Click(plat::kIdCancel);
    });
    commands->RunTransmitOrderEx(request);
    EXPECT_EQ(shown, title) << route;
  }
  // Closed without OK: cancelled.
  EXPECT_FALSE(entry->RunPandLAdjust("ACC1", "IBM", "100").Ok());
  EXPECT_FALSE(commands->RunCancelAll().Ok());

  // The blotter's spread re-price asks the station's spread price window: a
  // debit spread opens as a debit and comes back with its '-'.
  DocumentBlotterLogic *blotterHost = doc.Modules().Find<DocumentBlotterLogic>();
  ASSERT_NE(blotterHost, nullptr);
  SpreadRowFacts spread;
  spread.key = "ST1_SP1";
  spread.symbol = "IBM";
  spread.priceText = "-0.25";
  fakes.dialogs.QueueScript([](plat::FakeSurface &s, plat::CDialogModel &) {
    EXPECT_EQ(s.GetCheck(CChangeSpreadPrice::kDebit), plat::kBstChecked);
    s.SetText(CChangeSpreadPrice::kPrice, "0.3");
    s.Click(plat::kIdOk);
  });
  EXPECT_EQ(blotterHost->AskSpreadPrice(spread), "-0.3");
  fakes.dialogs.QueueScript([](plat::FakeSurface &s, plat::CDialogModel &) { s.Click(plat::kIdCancel); });
  EXPECT_EQ(blotterHost->AskSpreadPrice(spread), std::nullopt);
}

// The strategy commands' number prompt is the one-line input dialog in its
// number form.
TEST_F(TradingDialogsWindowAreaTest, TheNumberPromptIsTheUserInputDialog) {
  dov::WriteIniString("Debug", "Trader", "jdoe");
  env_password = "pw";
  ASSERT_TRUE(Start());
  OrderEntryDialogs *offered = Offered<OrderEntryDialogs>();
  ASSERT_NE(offered, nullptr);
  OrderEntryDialogs &dialogs = *offered;
  fakes.dialogs.QueueScript([](plat::FakeSurface &s, plat::CDialogModel &) {
    EXPECT_EQ(s.GetTitle(), "Strategy");
    EXPECT_EQ(s.GetText(CUserInputDlg::kPrompt), "Enter Partial Percent, Hit ESC to cancel update.");
    s.SetText(CUserInputDlg::kEdit, " 40 ");
    s.Click(plat::kIdOk);
  });
  UserNumberResult typed =
      dialogs.RunUserNumberInput("Strategy", "Enter Partial Percent, Hit ESC to cancel update.", "", 100, 1);
  EXPECT_TRUE(typed.Ok());
  EXPECT_EQ(typed.text, "40");
  // Escape, then Cancel: the dialog ends without OK.
  fakes.dialogs.QueueScript([](plat::FakeSurface &s, plat::CDialogModel &) { s.SetText(CUserInputDlg::kEdit, "40"); });
  fakes.dialogs.QueueScript([](plat::FakeSurface &s, plat::CDialogModel &) {
    s.SetText(CUserInputDlg::kEdit, "40");
    s.Click(plat::kIdCancel);
  });
  for (int run = 0; run < 2; ++run) {
    typed = dialogs.RunUserNumberInput("Strategy", "Enter Partial Percent, Hit ESC to cancel update.", "", 100, 1);
    EXPECT_FALSE(typed.Ok());
    EXPECT_EQ(typed.text, "");
  }
}

// The group cancels' windows open by kind through the program's own window
// port, over the frame's basket and list choosers: the commands are enabled
// and each runs its dialog.
TEST_F(TradingDialogsWindowAreaTest, TheGroupCancelWindowsOpenByKindThroughTheProgramsPort) {
  dov::WriteIniString("Debug", "Trader", "jdoe");
  env_password = "pw";
  ASSERT_TRUE(Start());
  DocumentModules &modules = app->Document()->Modules();
  for (const int command : {static_cast<int>(kCmdCancelBasket), static_cast<int>(kCmdCancelList)}) {
    SCOPED_TRACE(command);
    EXPECT_TRUE(modules.IsCommandEnabled(command));
    const size_t runs = fakes.dialogs.runs().size();
    fakes.dialogs.QueueScript([](plat::FakeSurface &s, plat::CDialogModel &) { s.Click(plat::kIdCancel); });
    EXPECT_TRUE(modules.OnCommand(command));
    ASSERT_EQ(fakes.dialogs.runs().size(), runs + 1);
    EXPECT_EQ(fakes.dialogs.runs().back().template_id,
              command == kCmdCancelBasket ? int{CCancelBasket::kIdd} : int{CCancelLizt::kIdd});
  }
}

// The day's spreads for the spread dialogs: one open spread of the
// trader's branch.
class TradingDialogsTestSpreads : public SpreadDialogSource {
public:
  std::vector<SpreadListing> ListSpreads() override {
    return {{.key = "ST1_BAAA",
             .branch = "BR1",
             .station = "ST1",
             .groupId = "BAAA",
             .customer = "ACC1",
             .leaves = 10,
             .current = true,
             .legs = {{.symbol = "IBM CALL 19JAN18 150", .openClose = 'O', .option = true},
                      {.symbol = "IBM CALL 19JAN18 160", .openClose = 'C', .option = true},
                      {.symbol = "IBM", .openClose = 'O', .option = false}}}};
  }
  bool IsMyBranch(const std::string &) override { return true; }
  bool CanTradeAccount(const std::string &) override { return true; }
  AccountChangeSpread *FindAccountChange(const std::string &) override { return nullptr; }
};

// The spread dialogs read the document's spreads from the start; without
// any spreads the cancel-spread window is not offered (its command greyed)
// and the account change answers "cancelled" without a dialog.
TEST_F(TradingDialogsWindowAreaTest, TheSpreadDialogsRunOnceTheSpreadsAreSet) {
  dov::WriteIniString("Debug", "Trader", "jdoe");
  env_password = "pw";
  ASSERT_TRUE(Start());
  // The program's area offers the cancel-spread window over the document's
  // spreads.
  EXPECT_NE(Offered<CancelSpreadWindow>(), nullptr);
  TradingDialogs dialogs(fakes.services, TradingDialogRolesOf(*app->Document()), app->Frame()->GetSafeHwnd());
  EXPECT_TRUE(dialogs.HasSpreads());
  dialogs.SetSpreads(nullptr);
  EXPECT_FALSE(dialogs.HasSpreads()) << "the area offers no cancel-spread window over these dialogs";
  EXPECT_FALSE(dialogs.RunSpreadChangeCust().Ok());
  EXPECT_FALSE(dialogs.RunCancelSpreadOrder().ok);

  TradingDialogsTestSpreads spreads;
  dialogs.SetSpreads(&spreads);
  ASSERT_TRUE(dialogs.HasSpreads());
  CancelSpreadWindow *window = &dialogs;
  fakes.dialogs.QueueScript([](plat::FakeSurface &s, plat::CDialogModel &) {
    EXPECT_EQ(s.GetCurSel(CCancelSpreadOrder::kSpreadList), 0);
    s.Click(plat::kIdOk);
  });
  const CancelSpreadChoice cancel = window->RunCancelSpreadOrder();
  EXPECT_TRUE(cancel.ok);
  EXPECT_EQ(cancel.branch, "BR1");
  EXPECT_EQ(cancel.station, "ST1");
  EXPECT_EQ(cancel.groupId, "BAAA");
}

// The stop dialogs open by kind over the document once the order entry's
// window area is connected: the security they listen to is the document's,
// and it lets the dialog go when it closes; with the areas closed the kinds
// are gone.
TEST_F(TradingDialogsWindowAreaTest, TheStopDialogsOpenByKindOverTheDocumentsSecurities) {
  dov::WriteIniString("Debug", "Trader", "jdoe");
  env_password = "pw";
  ASSERT_TRUE(Start());
  DocumentWindows *ports = app->Document()->Ports().windows;
  ASSERT_NE(ports, nullptr);
  EXPECT_NE(ports->Find<StopOrderDialogView>(), nullptr);
  EXPECT_TRUE(ports->HasKind(kTrailingStopInputKind.text));
  EXPECT_TRUE(ports->HasKind(kStopOrderInputKind.text));
  Securities *securities = app->Document()->Quotes().GetSecurities();
  ASSERT_NE(securities, nullptr);
  Security *listened = nullptr;
  fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &dialog) {
    listened = static_cast<StopInputDialog &>(dialog).WatchedSecurity();
    EXPECT_EQ(s.GetItemText(StopInputDialog::kRoute, s.GetCurSel(StopInputDialog::kRoute)), "DEFAULT");
    s.Click(plat::kIdCancel);
  });
  const auto result = ports->Open(kStopOrderInputKind, {.side = "Sell", .quantity = 100, .symbol = "IBM"});
  EXPECT_TRUE(result.opened);
  EXPECT_EQ(result.code, plat::kIdCancel);
  ASSERT_NE(listened, nullptr);
  EXPECT_EQ(listened, securities->Find("IBM", 0));
  EXPECT_TRUE(listened->Listeners().empty());
  ASSERT_NE(app->Areas(), nullptr);
  app->Areas()->Close();
  EXPECT_EQ(ports->Find<StopOrderDialogView>(), nullptr);
  EXPECT_FALSE(ports->HasKind(kStopOrderInputKind.text));
}

} // namespace
} // namespace qel

// The program's change-customer dialogs' view, as its trading dialogs' area
// offers it, in a suite of the views' own name.
namespace station_action_dialog_views_test {

class StationActionDialogViews : public qel::ProgramWindowsTest {
protected:
  StationActionDialogViews() : ProgramWindowsTest({.branch = "AB", .trader = "TR1"}) {}
};

// The change-customer dialogs may name every account while the router's
// customer list of this trader holds "ALLALLOC".
TEST_F(StationActionDialogViews, AllocationAllFollowsTheRoutersCustomerList) {
  ASSERT_TRUE(Start());
  qel::CBarDoc &doc = *app->Document();
  doc.Session().SetBranch("AB");
  doc.Session().SetTraderName("TR1");
  qel::CustomerDialogView *views = Offered<qel::CustomerDialogView>();
  ASSERT_NE(views, nullptr);
  EXPECT_FALSE(views->AllocationAll());
  doc.Appliers().OnTraderCustomerListMessage("TC_LCL_MSG AB TR1 ALLALLOC");
  EXPECT_TRUE(views->AllocationAll());
  doc.Appliers().OnTraderCustomerListMessage("TC_LCL_MSG AB TR1 !ALLALLOC");
  EXPECT_FALSE(views->AllocationAll());
}

} // namespace station_action_dialog_views_test
