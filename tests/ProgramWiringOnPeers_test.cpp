// The started program's wiring on its local peers, port by port: for each
// port of the program's table, one operation of it called on the running
// station, and what it answers checked against what the peers told the
// station. A port without a probe yet is named in one list, which may only
// shrink; a probe for a port the table does not know is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/document/DocumentPorts.h"
#include "app/document/DocumentWindows.h"
#include "app/document/commands/ListCommands.h"
#include "app/document/commands/PairCommands.h"
#include "app/document/commands/SupportCommands.h"
#include "app/foundation/DocAccess.h"
#include "app/foundation/FoundationHost.h"
#include "app/foundation/NewOrderRequest.h"
#include "app/foundation/UserNotifier.h"
#include "app/marketdata/QuoteLinksView.h"
#include "app/marketdata/QuoteProcessorsModule.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/orders/transmission/HotKeyOrderChoices.h"
#include "app/orders/transmission/NewOrderArgs.h"
#include "app/positions/CreditLimitProcessor.h"
#include "app/positions/CreditLinkView.h"
#include "app/positions/CreditSessionModule.h"
#include "app/tools/baskets/StreamingQuoteManager.h"
#include "app/tools/windows/BasketCreateModify.h"
#include "app/trading/hotkeys/HotKeyTemplateTable.h"
#include "app/trading/windows/TradingWindowKinds.h"
#include "app/ui/context/DialogKinds.h"
#include "app/ui/context/FxTradeFill.h"
#include "app/ui/context/OrderDialogRequests.h"
#include "app/ui/context/ToolWindowKinds.h"
#include "app/ui/context/WindowContext.h"
#include "app/ui/context/WindowRequest.h"
#include "app/ui/frame/MainFrame.h"
#include "app/ui/frame/ProgramWiring.h"
#include "app/ui/windows/Diagnostics.h"
#include "libdov/credit/CreditCheckAccount.h"
#include "libdov/credit/CreditLimitCheck.h"
#include "libdov/credit/ServerRecordReaders.h"
#include "libdov/session/RouterLinkView.h"
#include "platform/ui/kernel/Prompt.h"
#include "tests/ProgramOnPeers.h"

namespace program_wiring_on_peers_test {

using namespace qel;

using testkit::Answer;
using testkit::ProgramWiringOnPeers;

bool Has(const std::vector<std::string> &list, const std::string &item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

using Probe = testkit::PortProbe;

// The ports whose answers no probe checks yet; each is still checked to be
// filled by the frame's own wiring test.
const std::set<std::string> &NotProbedYet() {
  static const std::set<std::string> ports = {};
  return ports;
}

// A window kind the window port opens as the document's commands open it
// (a modeless one is closed again; a dialog has run and ended).
// A typed kind, opened with its request as the command fills it by
// default (a kind that takes a text: none).
template <class Request, class Result> Probe Opens(const WindowKind<Request, Result> &kind) {
  const WindowKind<Request, Result> *opening = &kind;
  return [opening](ProgramWiringOnPeers &t) {
    DocumentWindows *windows = t.m_doc->Ports().windows;
    if (!windows)
      return Answer(false, "no window port");
    bool opened = false;
    if constexpr (std::is_constructible_v<Request, std::string>)
      opened = windows->Open(*opening, Request(std::string())).opened;
    else
      opened = windows->Open(*opening, Request{}).opened;
    windows->CloseByKind(opening->text);
    return Answer(opened, "not opened");
  };
}

// One probe per port: what the port answers on the running station.
const std::map<std::string, Probe> &Probes() {
  using T = ProgramWiringOnPeers;
  static const std::map<std::string, Probe> probes = {
      {"DocumentWindows kind ImportCross", Opens(kImportCrossKind)},
      {"DocumentWindows kind ImportOrder", Opens(kImportOrderKind)},
      {"DocumentWindows kind ScaleOrder", Opens(kScaleOrderKind)},
      {"DocumentWindows kind BookFxTrade", Opens(kBookFxTradeKind)},
      {"DocumentWindows kind FxTrade", Opens(kFxTradeWindowKind)},
      {"DocumentWindows kind TradeInForeignCurrency", Opens(kTradeInForeignCurrencyWindowKind)},
      {"DocumentWindows kind BasketCreateModify", Opens(kBasketTemplateEditorKind)},
      {"DocumentWindows kind StreamingQuoteManager", Opens(kStreamingQuoteManagerKind)},
      {"DocumentWindows kind AllocationManager", Opens(kAllocationManagerKind)},
      {"DocumentWindows kind AllocationImport", Opens(kAllocationImportKind)},
      {"DocumentWindows kind CancelBasket", Opens(kCancelBasketKind)},
      {"DocumentWindows kind CancelLizt", Opens(kCancelLiztKind)},
      // The List Analysis window, the pairs manager and the list price
      // change show when the document's commands ask for them.
      {"DocumentWindows as LiztAnalysisWindow",
       [](T &t) {
         auto *window = t.PortView<LiztAnalysisWindow>();
         return Answer(window && window->ShowLiztAnalysis().shown, "not shown");
       }},
      {"DocumentWindows as PairsManagerWindow",
       [](T &t) {
         auto *window = t.PortView<PairsManagerWindow>();
         return Answer(window && window->ShowPairsManager().shown, "not shown");
       }},
      {"DocumentWindows as ChangeLiztWindow",
       [](T &t) {
         auto *window = t.PortView<ChangeLiztWindow>();
         return Answer(window && window->RunChangeLizt().shown, "not shown");
       }},
      // The hot-key window opens for the hot-key command.
      {"FramePorts view HotKeyOrderWindows",
       [](T &t) {
         auto *windows = t.PortView<HotKeyOrderWindows>();
         return Answer(windows && windows->Open() && windows->BringToTop(), "not opened");
       }},
      // The document's own router link carries an order the send path let
      // go, priced against the quote the program's own feed brought and
      // checked against the account's limits the credit server sent.
      {"DocumentSide::SetOrderRouter",
       [](T &t) {
         Securities *securities = t.m_doc->Quotes().GetSecurities();
         Security *ibm = securities ? securities->FindOrAdd("IBM", "QEL", 0, false) : nullptr;
         if (!ibm || !t.RunUntil([&] { return t.ServerHolds("IBM"); }))
           return Answer(false, "IBM never subscribed");
         t.m_peers.Quotes().Publish("IBM={vBp=25.40|vAp=25.50|vLp=25.45|}");
         if (!t.RunUntil([&] { return ibm->GetBid() == 25.40; }))
           return Answer(false, "IBM's quote never came");
         // The trader adds the account to the customer lists; its records
         // come on the credit worker, in real time.
         t.m_doc->AddCustomerToLists("ACC1", false);
         auto *processor = dynamic_cast<CCreditLimitProcessor *>(t.m_doc->Credit().Session());
         const auto profiled = [&] {
           dov::CCreditLimitCheck *engine = processor ? processor->GetEngine() : nullptr;
           dov::CreditCheckAccount *account = engine ? engine->FindAccount("ACC1") : nullptr;
           if (account && account->GetServerAccount() && dov::tarv6read::HasServerData(*account->GetServerAccount()))
             return true;
           std::this_thread::sleep_for(std::chrono::milliseconds(1));
           return false;
         };
         if (!t.RunUntil(profiled, 60'000))
           return Answer(false, "the account's limits never came");
         NewOrderRequest request;
         request.SetSideText("BUY");
         request.SetQuantity(100);
         request.SetSymbol("IBM");
         request.SetPriceText("25.45");
         request.SetCustomer("ACC1");
         request.SetTimeInForce("DAY");
         request.SetStation("ST1");
         request.SetBranch("BQZ");
         if (!t.m_doc->SendNewOrder(&request, {.route = "INET", .rateLimitFlag = 1, .creditCheck = true}))
           return Answer(false, "refused: " + t.m_fakes.prompt.last().text);
         const auto atRouter = [&] {
           for (const tools::StationMessage &message : t.m_peers.Router().Received())
             if (message.destination == "INET" && message.body.find("55=\"IBM\"") != std::string::npos)
               return true;
           return false;
         };
         return Answer(t.RunUntil(atRouter), "the router never received it");
       }},
      // The document's boxes go through the program's window services.
      {"DocumentPorts.notifier",
       [](T &t) {
         UserNotifier *notifier = t.m_doc->Ports().notifier;
         if (!notifier)
           return Answer(false, "no notifier");
         notifier->MessageBox("The wiring asks", "QEL", plat::kMbOk);
         return Answer(t.m_fakes.prompt.last().text == "The wiring asks", "shown: " + t.m_fakes.prompt.last().text);
       }},
      // The order router's session is open at the test router.
      {"FramePorts view dov::RouterLinksView",
       [](T &t) {
         auto *routers = t.PortView<dov::RouterLinksView>();
         if (!routers)
           return Answer(false, "no view");
         const dov::RouterLinkState order = routers->OrderRouter();
         return Answer(order.open && order.current_host == "127.0.0.1" && !routers->InStartupMode(),
                       "the order router at '" + order.current_host + "'");
       }},
      // The router's grant connected the stock feed to the local server.
      {"FramePorts view QuoteLinksView",
       [](T &t) {
         auto *quotes = t.PortView<QuoteLinksView>();
         if (!quotes)
           return Answer(false, "no view");
         return Answer(quotes->StockQuoteConnected() && quotes->StockQuoteMachine() == "127.0.0.1",
                       "the stock feed on '" + quotes->StockQuoteMachine() + "'");
       }},
      // The credit link is logged on to the local credit server, which is
      // live.
      {"FramePorts view CreditLinkView",
       [](T &t) {
         auto *credit = t.PortView<CreditLinkView>();
         if (!credit)
           return Answer(false, "no view");
         const bool up = t.RunUntil([&] { return credit->CreditConnected(); });
         return Answer(up && credit->HasCreditSession() && Has(credit->CreditLimitMachines(), "127.0.0.1"),
                       "the credit link is down: server '" + credit->CreditServerName() + "' machines " +
                           ::testing::PrintToString(credit->CreditLimitMachines()));
       }},
      // Who is logged on: the settings' station and branch, the trader.
      {"FramePorts::SetIdentity",
       [](T &t) {
         auto *identity = t.PortView<LogonIdentity>();
         if (!identity)
           return Answer(false, "no view");
         return Answer(identity->GetStationId() == "ST1" && identity->GetBranch() == "BQZ" &&
                           identity->GetTraderName() == "TR1" && identity->GetQueToView() == "ORDERS",
                       identity->GetStationId() + " " + identity->GetBranch() + " " + identity->GetTraderName());
       }},
      // The network page's probe reaches the router's port.
      {"FramePorts::SetNetworkProbe",
       [](T &t) {
         auto *probe = t.PortView<NetworkProbe>();
         if (!probe)
           return Answer(false, "no view");
         std::string error;
         const bool reached = probe->CanConnect("127.0.0.1", t.m_peers.Router().GetPort(), &error);
         return Answer(probe->GetIPFromName("127.0.0.1") == "127.0.0.1" && reached, "not reached: " + error);
       }},
      // The hot-key window's table knows the branch and trader of the logon.
      {"FramePorts view HotKeyTemplateTable",
       [](T &t) {
         auto *table = t.PortView<HotKeyTemplateTable>();
         if (!table)
           return Answer(false, "no view");
         return Answer(table->GetBranch() == "BQZ" && table->TraderId() == "TR1",
                       table->GetBranch() + " " + table->TraderId());
       }},
      // The hot keys' route choices are the routes the router announced.
      {"FramePorts view HotKeyRouteChoices",
       [](T &t) {
         auto *routes = t.PortView<HotKeyRouteChoices>();
         if (!routes)
           return Answer(false, "no view");
         const std::vector<std::string> names = routes->StockRouteNames();
         return Answer(Has(names, "INET") && Has(names, "ARCA") && routes->ResolveDestination("DEFAULT") == "INET",
                       ::testing::PrintToString(names));
       }},
      // The main window's order bar offers the announced routes.
      {"COrderBar::SetView",
       [](T &t) {
         const std::vector<std::string> &routes = t.m_app->Frame()->OrderBar().Routes();
         return Answer(Has(routes, "INET") && Has(routes, "ARCA"), ::testing::PrintToString(routes));
       }},
      // The order of the day the router booked before the logon came with
      // the replay while start-up went on, and the blotter laid out no row
      // of it; the trader ended start-up from the Help menu, and the blotter
      // showed it at once, before the next beat of the program's timers.
      {"DocumentBlotterRows::SetStartupEndedListener",
       [](T &t) {
         const T::StartupBlotter &seen = t.m_startupBlotter;
         return Answer(seen.replayedInStartup && !seen.shownInStartup && seen.endOffered && seen.shownAtEnd &&
                           !seen.endOfferedAfter,
                       std::string(seen.replayedInStartup ? "replayed in start-up" : "replayed after start-up") +
                           (seen.shownInStartup ? ", shown before its end" : ", not shown before its end") +
                           (seen.endOffered ? ", its end offered" : ", its end not offered") +
                           (seen.shownAtEnd ? ", shown at its end" : ", not shown at its end") +
                           (seen.endOfferedAfter ? ", its end still offered" : ""));
       }},
      // The station's document is the one the program's windows find.
      {"SetActiveDocumentSource",
       [](T &t) { return Answer(GetActiveRegisteredDocument() == t.m_doc, "another document is active"); }},
      // The window port opens a window the document asks for by its kind.
      {"DocumentPorts.windows",
       [](T &t) {
         DocumentWindows *windows = t.m_doc->Ports().windows;
         return Answer(windows && windows->HasKind("ScaleOrder"), "no scale order window");
       }},
      // The support commands put their text on the desktop's clipboard.
      {"DocumentWindows as SupportDesktop",
       [](T &t) {
         auto *desktop = t.PortView<SupportDesktop>();
         if (!desktop)
           return Answer(false, "no view");
         std::string text;
         const bool put = desktop->PutClipboardText("QEL support 42");
         return Answer(put && t.m_fakes.clipboard.GetText(text) && text == "QEL support 42", "clipboard: " + text);
       }},
  };
  return probes;
}

TEST_F(ProgramWiringOnPeers, EachPortAnswersWithWhatThePeersToldTheStation) {
  ASSERT_NO_FATAL_FAILURE(Start());
  // Each family's probes; a port probed twice is refused.
  std::map<std::string, Probe> probes = Probes();
  for (const testkit::PortProbes *family : {&testkit::OrderFollowerProbes(), &testkit::WindowPortProbes(),
                                            &testkit::RefreshProbes(), &testkit::OptionProbes()})
    for (const auto &[port, probe] : *family)
      EXPECT_TRUE(probes.emplace(port, probe).second) << port << ": probed twice";
  std::set<std::string> table;
  for (const PortRow &row : ProgramPortTable()) {
    table.insert(row.port);
    SCOPED_TRACE(row.port);
    const auto probe = probes.find(row.port);
    if (probe == probes.end()) {
      EXPECT_TRUE(NotProbedYet().contains(row.port)) << "a port without a probe";
      continue;
    }
    EXPECT_FALSE(NotProbedYet().contains(row.port)) << "probed: out of the list";
    EXPECT_TRUE(probe->second(*this));
  }
  for (const auto &[port, probe] : probes)
    EXPECT_TRUE(table.contains(port)) << port << ": a probe for a port the table does not know";
  for (const std::string &port : NotProbedYet())
    EXPECT_TRUE(table.contains(port)) << port << ": listed, but not in the table";
}

} // namespace program_wiring_on_peers_test
