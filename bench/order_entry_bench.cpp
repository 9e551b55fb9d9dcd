// Order entry: the request a trader's order becomes, as a hot-key template
// is stored and read back; a filled order-entry bar's Enter, through the
// document's send path, to the message handed to a counting router link (no
// session, journal or socket); and the same Enter through a document logged
// on over loopback to the local test router, until the router has the order.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/document/DocumentRouter.h"
#include "app/document/DocumentSide.h"
#include "app/document/UserSession.h"
#include "app/foundation/DocAccess.h"
#include "app/foundation/NewOrderRequest.h"
#include "app/marketdata/QuoteProcessorsModule.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/OrderRouterLink.h"
#include "app/orders/transmission/OrderTransmission.h"
#include "app/orders/transmission/testing/FakeOrderCommands.h"
#include "app/orders/transmission/testing/FakeTransmissionHost.h"
#include "app/orders/transmission/testing/ScriptedSendSteps.h"
#include "app/positions/CreditSessionModule.h"
#include "app/positions/testing/FakeCreditLimitSession.h"
#include "app/positions/testing/FakeSecurityFacts.h"
#include "app/trading/windows/OrderEntryStation.h"
#include "app/trading/windows/testing/OrderBarViewOver.h"
#include "app/ui/frame/ProgramWindowAreas.h"
#include "app/ui/windows/OrderBar.h"
#include "bench/RunFolder.h"
#include "bench/SendingDocument.h"
#include "libdov/dialect/Tags.h"
#include "libdov/dialect/ZovevFix.h"
#include "libdov/log/BugOut.h"
#include "libdov/session/RouterClient.h"
#include "libdov/settings/IniSettings.h"
#include "platform/core/testing/ScopedProcessFacts.h"
#include "platform/loop/ManualLoop.h"
#include "tools/peers/quote3/QuoteServer.h"
#include "tools/peers/router/TestRouter.h"

namespace {

// A filled hot-key template: an option buy with its instructions and items.
qel::NewOrderRequest FilledTemplate() {
  qel::NewOrderRequest request;
  request.SetBranch("BR1");
  request.SetSideText("BUY");
  request.SetQuantity(500);
  request.SetSymbol("IBM");
  request.SetCall(1);
  request.SetMaturity(17, 1, 2027);
  request.SetStrike(150);
  request.SetTimeInForce("DAY");
  request.SetCapacity('A');
  request.SetCustomer("ACCOUNT1");
  request.SetTrader("TRADER1");
  request.SetRoute("DEFAULT");
  request.SetPriceText("2.35");
  request.SetLocate("SELFLOC");
  request.SetMinQuantity("100");
  request.SetOrderTextField8("200");
  request.SetAllOrNone(1);
  request.SetStation("ST42");
  request.FormatCustomerExtra("ST42");
  return request;
}

// Written to its stored image and read back into another request, as the
// hot-key settings do for every key.
void BM_RequestImageWrittenAndReadBack(benchmark::State &state) {
  const qel::NewOrderRequest source = FilledTemplate();
  qel::NewOrderRequest back;
  for (auto _ : state) {
    const qel::NewOrderRequest::Image image = source.ToImage();
    benchmark::DoNotOptimize(image.data());
    if (!back.FromImage(image.data(), image.size()))
      std::abort();
    benchmark::ClobberMemory();
  }
  if (back.ToImage() != source.ToImage() || back.GetQuantity() != 500 || back.GetMinQuantity() != "100")
    state.SkipWithError("the image did not read back to the same request");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RequestImageWrittenAndReadBack);

// Enter on a filled bar (Retain Order Data checked, so the fields stay for
// the next Enter) with the confirmation off and the credit server up: the
// bar's checks, the request, the send path and the dialect message; the six
// send checks real (scripted:0: ACC1 is the trader's own account) or
// scripted to pass (scripted:1). The trader's pace (600 ms between two
// Enters, outside the timing) keeps the rate limit out of the figure; only
// new orders count.
void BM_OrderBarEnterToACountingLink(benchmark::State &state) {
  // The run's own folder: the router messages a run received are remembered
  // there, and a later or a parallel run would take them as repeats.
  const qel::RunFolder folder("qel_order_entry_bench");
  dov::CreateBugFileIfMissing();
  dov::WriteIniInt("Rir", "ConfirmOrderTransmit", 0);
  {
    qel::NewOrderTally link;
    qel::TraderPace pace;
    qel::SendingDocument sending(link, state.range(0) ? qel::SendChecks::kScriptedToPass : qel::SendChecks::kReal);
    std::unique_ptr<qel::CBarDoc> &doc = sending.doc;
    qel::ScriptedOrderCommandDialogs dialogs;
    qel::ScriptedOrderEntryDialogs entryDialogs;

    qel::COrderBar bar;
    qel::OrderBarViewOver barView(bar);
    qel::OrderEntryStation view(
        qel::OrderEntryStation::FindRoles(qel::FindWindowAreaRoles(*doc)),
        qel::OrderEntryStation::Links{.entryDialogs = &entryDialogs, .commandDialogs = &dialogs, .bar = &barView});
    bar.SetView(&view);
    view.AddRoute("NYSE");
    bar.SelectRoute("NYSE");
    bar.SetChecked(qel::COrderBar::kRetainOrderData, true);
    bar.TypeChar(qel::COrderBar::kSideWord, 'B', 0);
    bar.SetFieldText(qel::COrderBar::kQuantity, "300");
    bar.SetFieldText(qel::COrderBar::kSymbol, "IBM");
    bar.OnKillFocusSymbol();
    bar.SetFieldText(qel::COrderBar::kPrice, "25.5");
    bar.OnSelChangeAccount("ACC1");
    bar.SelectRoute("NYSE");
    bar.OnSelChangeRoute();

    for (auto _ : state) {
      state.PauseTiming();
      pace.Next();
      state.ResumeTiming();
      bar.m_strTif = "DAY ";
      bar.SendOrder();
    }
    if (link.orders != static_cast<int64_t>(state.iterations()) || link.others != 0 || !dialogs.confirmed.empty())
      state.SkipWithError("an Enter did not hand exactly one order to the router client");
    state.SetItemsProcessed(state.iterations());
    bar.SetView(nullptr);
    doc.reset();
    qel::SetActiveDocumentSource({});
  }
}
BENCHMARK(BM_OrderBarEnterToACountingLink)->ArgName("scripted")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

const char *const kBranch = "AB";
const char *const kTrader = "TR1";
const char *const kPassword = "entry-bench-pw";
// The station's trace level when its settings name none ("DebugAppEx").
constexpr int kDefaultTraceLevel = 3;

// A station of its own: a fresh working folder (settings, log, the router
// client's journal) and registry hives, so that runs at once do not share
// them; the working folder and the facts are put back at the end.
class ScratchStation {
public:
  ScratchStation() : m_before(std::filesystem::current_path()) {
    std::string folder = (std::filesystem::temp_directory_path() / "qel_order_entry_router_XXXXXX").string();
    if (!mkdtemp(folder.data()))
      return;
    m_folder = folder;
    std::filesystem::current_path(m_folder);
    m_facts = std::make_unique<plat::ScopedProcessFacts>(
        plat::ProcessFactsOverride{.module_file_name = (m_folder / "qel").string(),
                                   .computer_name = "BENCHPC",
                                   .user_name = "trader",
                                   .remote_session = 0,
                                   .machine_hive = (m_folder / "machine.reg").string(),
                                   .user_hive = (m_folder / "user.reg").string()});
    dov::CreateBugFileIfMissing();
    dov::SetBugOutTraceLevel(kDefaultTraceLevel);
  }
  ~ScratchStation() {
    dov::SetBugOutTraceLevel(m_level);
    m_facts.reset();
    std::filesystem::current_path(m_before);
    if (!m_folder.empty())
      std::filesystem::remove_all(m_folder);
  }
  ScratchStation(const ScratchStation &) = delete;
  ScratchStation &operator=(const ScratchStation &) = delete;
  bool Made() const { return !m_folder.empty(); }

private:
  std::filesystem::path m_folder;
  std::filesystem::path m_before;
  std::unique_ptr<plat::ScopedProcessFacts> m_facts;
  const int m_level = dov::GetBugOutTraceLevel();
};

// A document started from its settings (Init), logged on over loopback to
// the local test router (enciphered logon) and its stock quote processor to
// the local quote server, on one loop. The router's morning makes ACC1 the
// trader's account and NYSE a route; IBM is quoted 25.40 / 25.50 by the
// quote server; the credit-limit server is taken as up (a session that says
// connected, the document's own credit engine behind it). An order bar is
// filled as a trader fills it, with Retain Order Data checked.
class RouterStation {
public:
  RouterStation() {
    plat::SetLoop(&m_loop);
    m_window =
        m_loop.CreateWindow([](plat::WindowId, uint32_t, plat::WParam, plat::LParam) { return plat::LResult{0}; });
  }
  ~RouterStation() {
    m_bar.SetView(nullptr);
    m_view.reset();
    m_doc.reset();
    qel::SetActiveDocumentSource({});
    m_quotes.reset();
    m_router.reset();
    m_loop.DestroyWindow(m_window);
    m_loop.RunPending();
    plat::SetLoop(nullptr);
  }
  RouterStation(const RouterStation &) = delete;
  RouterStation &operator=(const RouterStation &) = delete;

  // The peers up, the document logged on and out of start-up mode, IBM's
  // quote in and the bar filled; "" when all went so, else what did not.
  std::string Open() {
    qel::tools::TestRouterOptions options;
    options.user = std::string(kTrader) + "_" + kBranch;
    options.password = kPassword;
    options.enciphered_logon = true;
    m_router = std::make_unique<qel::tools::TestRouter>(options);
    if (m_router->Start(0) != 0)
      return "the router did not start";
    m_quotes = std::make_unique<qel::tools::QuoteServer>(qel::tools::QuoteServerOptions{});
    m_quotes->AddUser("LSR7639", "HB8TN4KM");
    if (m_quotes->Start(0) != 0)
      return "the quote server did not start";
    m_router->Publish(
        m_router->MakeMessage("ORDERS", "RTR", 'L', std::string("TC_LCL_MSG ") + kBranch + " " + kTrader + " ACC1"));
    m_router->Publish(
        m_router->MakeMessage("ORDERS", "RTR", 'L', std::string("OUTQ_LCL_MSG ") + kBranch + " NYSE NYSE S"));
    m_router->Publish(m_router->MakeMessage("ORDERS", "RTR", 'X',
                                            std::string("<QuoteAuth><User Br=\"") + kBranch + "\" Tr=\"" + kTrader +
                                                "\" QF=\"0S\"/></QuoteAuth>"));

    dov::WriteIniString("Router", "RTR_MACHINE", "127.0.0.1");
    dov::WriteIniString("Router", "BACKUP_RTR_MACHINE", "127.0.0.2");
    dov::WriteIniInt("Router", "OrderRtrPortNumber", m_router->GetPort());
    dov::WriteIniString("Router", "QUOTE_MACHINE", "127.0.0.1");
    dov::WriteIniInt("Router", "StockQuotePortNumber", m_quotes->GetPort());
    dov::WriteIniInt("Rir", "ShowQuotes", 1);
    dov::WriteIniString("Rir", "Branch", kBranch);
    dov::WriteIniString("Rir", "QueToView", "ORDERS");
    dov::WriteIniInt("Rir", "ConfirmOrderTransmit", 0);
    m_doc = std::make_unique<qel::CBarDoc>();
    qel::SetActiveDocumentSource([this]() -> qel::FoundationHost * { return &m_doc->Foundation(); },
                                 [this] { return m_doc.get(); });
    m_doc->Session().SetTraderName(kTrader);
    m_doc->Session().SetStationId("STA1");
    m_doc->Router().SetPassword(kPassword);
    if (!m_doc->Init())
      return "the document's start-up failed";
    m_doc->Router().StartTimers();
    auto live = [] {
      auto session = std::make_unique<qel::FakeCreditLimitSession>();
      session->connected = true;
      return std::unique_ptr<qel::CreditLimitSession>(std::move(session));
    };
    m_doc->Credit().SetFactory(live);
    m_doc->Credit().AdoptSession(live());
    if (!m_loop.RunUntil([&] { return !m_doc->Router().IsStartupMode(); }, 120'000, 10))
      return "the document never left start-up mode";
    qel::CStockQuoteProcessor *stock = m_doc->Quotes().Stock();
    if (!m_loop.RunUntil([&] { return stock && stock->IsConnected(); }, 120'000, 10))
      return "the stock quote feed never came up";
    qel::Security *ibm = m_doc->Quotes().GetSecurities()->FindOrAdd("IBM", nullptr, 0, false);
    if (!ibm)
      return "no security for IBM";
    ibm->Advise(m_window, 0);
    if (!m_loop.RunUntil([&] { return !m_quotes->SessionSubscriptions().empty(); }, 120'000, 10))
      return "IBM was not subscribed";
    m_quotes->Publish("IBM={vBp=25.40|vAp=25.50|vLp=25.45|vBz=10|vAz=12|}");
    if (!m_loop.RunUntil([&] { return ibm->GetAsk() == 25.50 && ibm->GetBid() == 25.40; }, 60'000, 10))
      return "IBM's quote did not arrive";
    // The morning's messages were all read before the first Enter.
    m_router->TakeReceived();

    m_view = std::make_unique<qel::OrderEntryStation>(
        qel::OrderEntryStation::FindRoles(qel::FindWindowAreaRoles(*m_doc)),
        qel::OrderEntryStation::Links{
            .entryDialogs = &m_entryDialogs, .commandDialogs = &m_dialogs, .bar = &m_barView});
    m_bar.SetView(m_view.get());
    m_view->AddRoute("NYSE");
    m_bar.SelectRoute("NYSE");
    m_bar.SetChecked(qel::COrderBar::kRetainOrderData, true);
    m_bar.TypeChar(qel::COrderBar::kSideWord, 'B', 0);
    m_bar.SetFieldText(qel::COrderBar::kQuantity, "300");
    m_bar.SetFieldText(qel::COrderBar::kSymbol, "IBM");
    m_bar.OnKillFocusSymbol();
    m_bar.SetFieldText(qel::COrderBar::kPrice, "25.5");
    m_bar.OnSelChangeAccount("ACC1");
    m_bar.SelectRoute("NYSE");
    m_bar.OnSelChangeRoute();
    return {};
  }

  // The trader's pace: 600 ms of the station's clock between two Enters
  // (outside the timing; the loop's timers due meanwhile fire), so the
  // trader's limit of four orders in two seconds is never what a run
  // measures.
  void Pace() { m_loop.AdvanceMs(600); }

  // The measured step: Enter on the bar, the send path with its checks, the
  // dialect message, the router client's session (its send window, the link
  // cipher), the socket write, and the router's read of it, until the router
  // has the order; what the router's session answers meanwhile is read in
  // the step too. False when the order did not arrive within five seconds.
  [[gnu::noinline]] bool EnterToTheRouter() {
    m_bar.m_strTif = "DAY ";
    m_bar.SendOrder();
    return m_loop.RunUntil([&] { return !m_router->Received().empty(); }, 5'000, 1);
  }

  // What the router received since the last call: orders for IBM on NYSE
  // of 300 at 25.5 for ACC1 are counted, anything else apart.
  void TallyReceived() {
    for (const qel::tools::StationMessage &m : m_router->TakeReceived()) {
      dov::CZovevFIX order(dov::CZovevFIX::kOrder);
      if (m.destination == "NYSE" && order.Parse(m.body, false) > 0 &&
          std::string(order.GetFieldText(dov::tag::kMsgType)) == "D" &&
          std::string(order.GetFieldText(dov::tag::kSymbol)) == "IBM" &&
          std::string(order.GetFieldText(dov::tag::kOrderQty)) == "300" &&
          std::stod(order.GetFieldText(dov::tag::kPrice)) == 25.5)
        ++orders;
      else
        ++others;
    }
  }
  bool Refused() const { return !m_dialogs.confirmed.empty(); }

  int64_t orders = 0;
  int64_t others = 0;

private:
  plat::ManualLoop m_loop;
  std::unique_ptr<qel::tools::TestRouter> m_router;
  std::unique_ptr<qel::tools::QuoteServer> m_quotes;
  std::unique_ptr<qel::CBarDoc> m_doc;
  plat::WindowId m_window = 0;
  qel::ScriptedOrderCommandDialogs m_dialogs;
  qel::ScriptedOrderEntryDialogs m_entryDialogs;
  qel::COrderBar m_bar;
  qel::OrderBarViewOver m_barView{m_bar};
  std::unique_ptr<qel::OrderEntryStation> m_view;
};

// Enter on a filled bar to the router's read of the order, every check real
// and the document logged on to the local test router over loopback (the
// router client's enciphered session with its journal live, a real socket).
// At the end the
// router must have received exactly one order for each Enter. The station
// traces at its default level (3, its settings naming none), its log
// written in its own folder.
void BM_OrderBarEnterToTheRouterOnLoopback(benchmark::State &state) {
  ScratchStation scratch;
  if (!scratch.Made()) {
    state.SkipWithError("no working folder");
    return;
  }
  {
    RouterStation station;
    const std::string wrong = station.Open();
    if (!wrong.empty()) {
      state.SkipWithError(wrong.c_str());
      return;
    }
    for (auto _ : state) {
      state.PauseTiming();
      station.Pace();
      station.TallyReceived();
      state.ResumeTiming();
      if (!station.EnterToTheRouter()) {
        state.SkipWithError("an Enter's order did not reach the router");
        break;
      }
    }
    station.TallyReceived();
    if (station.orders != static_cast<int64_t>(state.iterations()) || station.others != 0 || station.Refused())
      state.SkipWithError("the router did not receive exactly one order an Enter");
    state.SetItemsProcessed(state.iterations());
    state.counters["router_orders"] = static_cast<double>(station.orders);
  }
}
BENCHMARK(BM_OrderBarEnterToTheRouterOnLoopback)->Unit(benchmark::kMicrosecond);

} // namespace
