// A long trading day with no faults, through the station as it runs: a
// headless document started from its settings file (Init), logged on over
// loopback to the local test router (enciphered logon, the router's book of
// the day), and its stock quote processor logged on to the local
// generation-3 quote server on loopback. The day sends orders through the
// real send path (the document's own checks, the order dialect, the
// session); the router books each one and answers it with the order's copy,
// the acknowledgement and two fills, which come back through the session,
// the intake and the appliers. Quotes stream all day: every symbol of the
// day changes once a round, and the processor's updates go to the
// securities and to a window listening to each of them.
//
// The orders go out as a program sends them (not counted by the trader's
// rate limit of four orders in two seconds). No credit server runs here: the
// document is told its credit-limit server is up and the credit step is not
// asked (the credit engine has its own benchmark).
//
// At the end every order must be filled at the average of its two fills,
// every account's position must equal its fills and every security must
// show the last quote sent; a day that ends otherwise fails, however fast.
//
// The benchmark process also holds both peers on the same loop and thread:
// the process's CPU time and peak resident size (VmHWM) are the station's
// and the peers' together. The loop meters its thread's CPU by owner: the
// peers' sockets and windows, and what the benchmark does to the peers
// directly (publishing quotes, booking and answering orders), are the
// peers'; the rest of the process is the station's. Counters: the day's CPU
// (day_cpu_s, the whole process; station_cpu_s and peers_cpu_s its parts),
// which day of the process it was (day_of_process: the program runs one
// day, a fresh process's), the resident size once the day is open and at
// its peak, the text the router peer keeps (its book of the day: part of
// the peak that is not the station's) and the order-record pool.
// Arguments: orders, quote updates (CI's unoptimised run takes a smaller
// day).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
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
#include "app/orders/DotOrderCollection.h"
#include "app/orders/OrderData.h"
#include "app/orders/OrderDesk.h"
#include "app/orders/transmission/NewOrderArgs.h"
#include "app/orders/transmission/SendPathState.h"
#include "app/positions/CreditSessionModule.h"
#include "app/positions/CustomerPosition.h"
#include "app/positions/testing/FakeCreditLimitSession.h"
#include "libdov/dialect/Tags.h"
#include "libdov/dialect/ZovevFix.h"
#include "libdov/log/BugOut.h"
#include "libdov/log/ProgramFiles.h"
#include "libdov/session/RouterClient.h"
#include "libdov/settings/IniSettings.h"
#include "libdov/text/DateLetters.h"
#include "libdov/text/NewYorkTime.h"
#include "platform/core/Clock.h"
#include "platform/core/testing/ScopedProcessFacts.h"
#include "platform/loop/ManualLoop.h"
#include "tools/peers/quote3/QuoteServer.h"
#include "tools/peers/router/TestRouter.h"

namespace {

constexpr int kSymbols = 500;
// The loop owner of everything the peers do.
constexpr int kPeers = 1;
constexpr int kAccounts = 40;
// The station's trace level when its settings name none ("DebugAppEx").
constexpr int kDefaultTraceLevel = 3;
const char *const kBranch = "AB";
const char *const kTrader = "TR1";
const char *const kPassword = "day-bench-pw";

// The peak resident size of the process so far, in MB (VmHWM).
double PeakResidentMb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0)
      return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

double ProcessCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

std::string Symbol(int i) {
  // Four letters, all different: SAAA, SAAB, ...
  std::string s = "S";
  s += static_cast<char>('A' + i / 676 % 26);
  s += static_cast<char>('A' + i / 26 % 26);
  s += static_cast<char>('A' + i % 26);
  return s;
}

// The quote of symbol i in round r; every field moves from round to round.
struct Quote {
  int bidCents;
  int askCents;
  int lastCents;
  int bidSize;
  int askSize;
};
Quote QuoteOf(int i, int r) {
  const int base = 1000 + (i % 90) * 100 + r % 97;
  return {base, base + 2, base + 1, 1 + r % 50, 2 + (r + i) % 50};
}
std::string Price(int cents) {
  char text[32];
  std::snprintf(text, sizeof text, "%d.%02d", cents / 100, cents % 100);
  return text;
}
bool SamePrice(double value, int cents) { return std::fabs(value * 100 - cents) < 1e-6; }

// The order i of the day, sent in round r once that round's quotes are in:
// side, symbol, account, and a limit at the symbol's ask (buy) or bid (sell)
// of the round, as the price filter wants it.
struct OrderPlan {
  bool buy;
  int symbol;
  int account;
  int cents;
};
OrderPlan PlanOf(int i, int r) {
  const bool buy = i % 3 != 0;
  const int symbol = (i * 7) % kSymbols;
  const Quote q = QuoteOf(symbol, r);
  return {buy, symbol, i % kAccounts, buy ? q.askCents : q.bidCents};
}
constexpr int32_t kOrderQuantity = 100;
// Two fills: 60 at the limit, 40 a cent better.
constexpr int32_t kFirstFill = 60;

// The router's side: books each order the station sends and answers it.
class RouterDesk {
public:
  RouterDesk(qel::tools::TestRouter &router, std::string letters, std::string date)
      : m_router(router), m_letters(std::move(letters)), m_date(std::move(date)) {}

  // Whether orders came since the last answers.
  bool HasNewOrders() const { return !m_router.Received().empty(); }
  // Answers every order received since the last call; the orders answered.
  // The router forgets what it received once answered (the desk reads each
  // order once), and the answers go out together, as a router hands on a
  // burst.
  int AnswerNewOrders() {
    const std::vector<qel::tools::StationMessage> got = m_router.TakeReceived();
    qel::tools::TestRouter::Burst burst(m_router);
    int answered = 0;
    for (const qel::tools::StationMessage &m : got) {
      if (m.destination != "NYSE")
        continue;
      dov::CZovevFIX order(dov::CZovevFIX::kOrder);
      if (order.Parse(m.body, false) <= 0) {
        m_wrong = "the router could not read an order: " + m.body;
        continue;
      }
      Answer(order);
      ++answered;
    }
    return answered;
  }
  int Booked() const { return m_sequence; }
  const std::string &Wrong() const { return m_wrong; }

private:
  void Publish(const std::string &body) { m_router.Publish(m_router.MakeMessage("ORDERS", "RTR", 'X', body)); }
  void Answer(dov::CZovevFIX &order) {
    const int sequence = ++m_sequence;
    const std::string id = m_letters + "-" + kBranch + "-" + std::to_string(sequence);
    const std::string quantity = order.GetFieldText(dov::tag::kOrderQty);
    const std::string price = order.GetFieldText(dov::tag::kPrice);
    const std::string common = std::string(" 54=\"") + order.GetFieldText(dov::tag::kSide) + "\" 55=\"" +
                               order.GetFieldText(dov::tag::kSymbol) + "\" 40=\"2\" 44=\"" + price + "\" 38=\"" +
                               quantity + "\" 59=\"0\" 115=\"" + order.GetFieldText(dov::tag::kOnBehalfOfCompID) +
                               "\" 116=\"" + kTrader + "\" 60=\"" + m_date + "-10:00:00\" 11=\"" + id + "\"";
    Publish("<DOVFIX 35=\"D\"" + common + "/>");
    Publish("<DOVFIX 35=\"8\" 150=\"0\" 39=\"0\"" + common + "/>");
    const double limit = std::stod(price);
    const bool buy = std::strcmp(order.GetFieldText(dov::tag::kSide), "1") == 0;
    const std::string better = Price(static_cast<int>(std::lround(limit * 100)) + (buy ? -1 : 1));
    const int32_t total = std::stoi(quantity);
    Publish("<DOVFIX 35=\"8\" 150=\"1\" 39=\"1\" 32=\"" + std::to_string(kFirstFill) + "\" 31=\"" + price +
            "\" 17=\"E" + std::to_string(sequence) + "-1\"" + common + "/>");
    Publish("<DOVFIX 35=\"8\" 150=\"2\" 39=\"2\" 32=\"" + std::to_string(total - kFirstFill) + "\" 31=\"" + better +
            "\" 17=\"E" + std::to_string(sequence) + "-2\"" + common + "/>");
  }

  qel::tools::TestRouter &m_router;
  std::string m_letters;
  std::string m_date; // YYYYMMDD
  int m_sequence = 0;
  std::string m_wrong;
};

// A scratch station: a working folder of its own (settings, log, journal),
// made with a name no other run is given so that two runs at once never share
// one, and registry hives in it; the working folder and the facts are put
// back at the end.
class ScratchStation {
public:
  ScratchStation() : m_before(std::filesystem::current_path()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "qel_trading_day_bench-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
      throw std::filesystem::filesystem_error("mkdtemp", pattern, std::error_code(errno, std::generic_category()));
    m_folder = pattern;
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
    dov::RouterClient::DeleteOldRtrQueueMsgFiles();
  }
  ~ScratchStation() {
    dov::SetBugOutTraceLevel(0);
    m_facts.reset();
    std::error_code ignored;
    std::filesystem::current_path(m_before, ignored);
    // A failed day's folder stays: its log tells what the day did.
    if (!m_keep)
      std::filesystem::remove_all(m_folder, ignored);
  }
  // Keeps the folder after the run; returns its path for the error text.
  std::string Keep() {
    m_keep = true;
    return m_folder.string();
  }
  ScratchStation(const ScratchStation &) = delete;
  ScratchStation &operator=(const ScratchStation &) = delete;

private:
  std::filesystem::path m_folder;
  std::filesystem::path m_before;
  std::unique_ptr<plat::ScopedProcessFacts> m_facts;
  bool m_keep = false;
};

// The whole day; Run returns "" when it ended as planned, else what was
// wrong first.
class TradingDay {
public:
  // Every round changes each symbol's quote once and sends an equal share
  // of the orders.
  TradingDay(int orders, int quotes)
      : m_orders(orders), m_rounds(std::max(quotes / kSymbols, 1)),
        m_ordersPerRound((orders + m_rounds - 1) / m_rounds) {
    plat::SetLoop(&m_loop);
    plat::SystemTime now;
    dov::GetNewYorkSystemTime(now);
    char date[16];
    std::snprintf(date, sizeof date, "%04u%02u%02u", now.wYear, now.wMonth, now.wDay);
    m_date = (now.wYear % 100) * 10000 + now.wMonth * 100 + now.wDay;
    AsPeers([&] {
      qel::tools::TestRouterOptions options;
      options.user = std::string(kTrader) + "_" + kBranch;
      options.password = kPassword;
      options.enciphered_logon = true;
      options.window = 50;
      m_router = std::make_unique<qel::tools::TestRouter>(options);
      m_desk = std::make_unique<RouterDesk>(*m_router, dov::EncodeDateLetters(now.wYear, now.wMonth, now.wDay), date);
      m_quotes = std::make_unique<qel::tools::QuoteServer>(qel::tools::QuoteServerOptions{});
    });
    m_window = m_loop.CreateWindow([this](plat::WindowId, uint32_t message, plat::WParam, plat::LParam) {
      if (message == qel::kMsgSecurityChanged)
        ++m_windowPosts;
      return plat::LResult{0};
    });
  }
  ~TradingDay() {
    m_doc.reset();
    qel::SetActiveDocumentSource({});
    m_quotes.reset();
    m_router.reset();
    m_loop.DestroyWindow(m_window);
    m_loop.RunPending();
    plat::SetLoop(nullptr);
  }
  TradingDay(const TradingDay &) = delete;
  TradingDay &operator=(const TradingDay &) = delete;

  // The peers up, the document started, logged on, out of start-up mode,
  // its quote feed up and every symbol subscribed.
  std::string Open() {
    std::string wrong;
    AsPeers([&] {
      if (m_router->Start(0) != 0) {
        wrong = "the router did not start";
        return;
      }
      m_quotes->AddUser("LSR7639", "HB8TN4KM");
      if (m_quotes->Start(0) != 0) {
        wrong = "the quote server did not start";
        return;
      }
      // The router's morning: the desk's accounts and the quote grant.
      for (int a = 0; a < kAccounts; ++a)
        m_router->Publish(m_router->MakeMessage(
            "ORDERS", "RTR", 'L', std::string("TC_LCL_MSG ") + kBranch + " " + kTrader + " " + Account(a)));
      m_router->Publish(m_router->MakeMessage("ORDERS", "RTR", 'X',
                                              std::string("<QuoteAuth><User Br=\"") + kBranch + "\" Tr=\"" + kTrader +
                                                  "\" QF=\"0S\"/></QuoteAuth>"));
    });
    if (!wrong.empty())
      return wrong;

    dov::WriteIniString("Router", "RTR_MACHINE", "127.0.0.1");
    dov::WriteIniString("Router", "BACKUP_RTR_MACHINE", "127.0.0.2");
    dov::WriteIniInt("Router", "OrderRtrPortNumber", m_router->GetPort());
    dov::WriteIniString("Router", "QUOTE_MACHINE", "127.0.0.1");
    dov::WriteIniInt("Router", "StockQuotePortNumber", m_quotes->GetPort());
    dov::WriteIniInt("Rir", "ShowQuotes", 1);
    dov::WriteIniString("Rir", "Branch", kBranch);
    dov::WriteIniString("Rir", "QueToView", "ORDERS");
    m_doc = std::make_unique<qel::CBarDoc>();
    qel::SetActiveDocumentSource([this]() -> qel::FoundationHost * { return &m_doc->Foundation(); },
                                 [this] { return m_doc.get(); });
    m_doc->Session().SetTraderName(kTrader);
    m_doc->Session().SetStationId("STA1");
    m_doc->Router().SetPassword(kPassword);
    if (!m_doc->Init())
      return "the document's start-up failed";
    m_doc->Router().StartTimers();
    // The credit-limit server is taken as up: a session that says
    // connected and knows the desk's accounts, made again whenever the
    // document reconnects it. A server that knew none would leave every
    // account waiting to register, asked again on each order.
    auto live = [] {
      auto session = std::make_unique<qel::FakeCreditLimitSession>();
      session->connected = true;
      for (int a = 0; a < kAccounts; ++a)
        session->known[Account(a)] = std::string();
      return std::unique_ptr<qel::CreditLimitSession>(std::move(session));
    };
    m_doc->Credit().SetFactory(live);
    m_doc->Credit().AdoptSession(live());
    if (!m_loop.RunUntil([&] { return !m_doc->Router().IsStartupMode(); }, 120'000, 10))
      return "the document never left start-up mode";
    if (!m_loop.RunUntil([&] { return Stock() && Stock()->IsConnected(); }, 120'000, 10))
      return "the stock quote feed never came up";
    qel::Securities *securities = m_doc->Quotes().GetSecurities();
    for (int i = 0; i < kSymbols; ++i) {
      qel::Security *security = securities->FindOrAdd(Symbol(i), nullptr, 0, false);
      if (!security)
        return "no security for " + Symbol(i);
      security->Advise(m_window, i);
      m_securities.push_back(security);
    }
    if (!m_loop.RunUntil([&] { return m_quotes->SessionSubscriptions().size() >= kSymbols; }, 120'000, 10))
      return "the symbols were not all subscribed: " + std::to_string(m_quotes->SessionSubscriptions().size());
    return {};
  }

  std::string Run() {
    int sent = 0;
    for (int r = 0; r < Rounds(); ++r) {
      // The round's quotes first: its orders are priced on them.
      AsPeers([&] {
        for (int i = 0; i < kSymbols; ++i)
          Publish(i, r);
      });
      m_published += kSymbols;
      size_t cursor = 0;
      if (!m_loop.RunUntil(
              [&] {
                AnswerNewOrders();
                for (; cursor < m_securities.size(); ++cursor)
                  if (!HasQuote(static_cast<int>(cursor), r))
                    return false;
                return true;
              },
              60'000, 1))
        return "the quotes of round " + std::to_string(r) + " did not all arrive: " + std::to_string(cursor);
      for (int n = 0; n < m_ordersPerRound && sent < m_orders; ++n, ++sent)
        if (!Send(sent, r))
          return "order " + std::to_string(sent + 1) + " was refused by the send path";
    }
    // The router books the last orders; its answers reach the station.
    if (!m_loop.RunUntil(
            [&] {
              AnswerNewOrders();
              return m_desk->Booked() >= sent;
            },
            120'000, 1))
      return "the router booked " + std::to_string(m_desk->Booked()) + " of " + std::to_string(sent) + " orders";
    if (!m_desk->Wrong().empty())
      return m_desk->Wrong();
    const size_t book = m_router->TodaysBook().size();
    if (!m_loop.RunUntil(
            [&] {
              qel::tools::RouterSideSession *session = m_router->Session(0);
              return session && static_cast<size_t>(session->GetAcknowledged()) >= book;
            },
            120'000, 1))
      return "the station did not take the router's whole day";
    return {};
  }

  std::string Check() {
    qel::DotOrderCollection &orders = m_doc->Desk().MainOrders();
    if (orders.GetOrderCount() != m_orders)
      return "the station holds " + std::to_string(orders.GetOrderCount()) + " orders, not " + std::to_string(m_orders);
    std::vector<std::vector<int64_t>> positions(kAccounts, std::vector<int64_t>(kSymbols, 0));
    for (int i = 0; i < m_orders; ++i) {
      const OrderPlan plan = PlanOf(i, i / m_ordersPerRound);
      qel::DotOrder *order = orders.FindOrderByDateKey(m_date, kBranch, i + 1);
      const double average =
          (kFirstFill * plan.cents + (kOrderQuantity - kFirstFill) * (plan.cents + (plan.buy ? -1 : 1))) / 100.0 /
          kOrderQuantity;
      if (!order || order->GetExecutedQuantity() != kOrderQuantity || order->GetLeavesQuantity() != 0 ||
          std::fabs(order->GetAveragePrice() - average) > 1e-9 || order->GetSymbol() != Symbol(plan.symbol))
        return "order " + std::to_string(i + 1) + " did not end filled at " + std::to_string(average) +
               (order ? ": " + std::to_string(order->GetExecutedQuantity()) + " at " +
                            std::to_string(order->GetAveragePrice()) + " " + order->GetSymbol()
                      : ": missing");
      positions[plan.account][plan.symbol] += plan.buy ? kOrderQuantity : -kOrderQuantity;
    }
    for (int a = 0; a < kAccounts; ++a) {
      qel::CustomerPosition *account = m_doc->Positions().FindCustomer(Account(a).c_str());
      for (int s = 0; s < kSymbols; ++s) {
        if (positions[a][s] == 0)
          continue;
        qel::CustomerPositionItem *item = account ? account->FindItem(Symbol(s)) : nullptr;
        const int64_t held = item ? item->GetTodayNetQuantity() : 0;
        if (held != positions[a][s])
          return Account(a) + " holds " + std::to_string(held) + " " + Symbol(s) + ", not " +
                 std::to_string(positions[a][s]);
      }
    }
    for (int i = 0; i < kSymbols; ++i) {
      const Quote q = QuoteOf(i, m_rounds - 1);
      const qel::Security *s = m_securities[i];
      if (!SamePrice(s->GetBid(), q.bidCents) || !SamePrice(s->GetAsk(), q.askCents) ||
          !SamePrice(s->GetLast(), q.lastCents) || s->GetBidSize() != q.bidSize || s->GetAskSize() != q.askSize)
        return Symbol(i) + " does not show the last quote sent";
    }
    return {};
  }

  // The loop's CPU metering by owner, from the start of the day.
  void StartMetering() { m_loop.SetOwnerCpuMetering(true); }
  double PeersCpuSeconds() const { return m_loop.OwnerCpuSeconds(kPeers); }

  int64_t QuotesPublished() const { return m_published; }
  int64_t WindowPosts() const { return m_windowPosts; }
  size_t RouterMessages() const { return m_router->TodaysBook().size(); }
  // The text the router peer keeps: its book of the day and what the
  // station sent it.
  double RouterTextMb() const {
    size_t bytes = m_router->TodaysBook().StoredBytes();
    for (const qel::tools::StationMessage &message : m_router->Received())
      bytes += message.body.capacity() + sizeof message;
    return static_cast<double>(bytes) / 1e6;
  }

private:
  static std::string Account(int a) { return "ACC" + std::to_string(a); }
  // What the benchmark does to the peers is the peers' work, and what they
  // make meanwhile (windows, listening sockets) belongs to them.
  template <typename Work> void AsPeers(Work &&work) {
    plat::ScopedLoopOwner peers(m_loop, kPeers);
    work();
  }
  qel::CStockQuoteProcessor *Stock() { return m_doc->Quotes().Stock(); }
  // The loop asks after every step; the owner is switched (a clock read
  // each way) only when there is something to answer.
  void AnswerNewOrders() {
    if (m_desk->HasNewOrders())
      AsPeers([&] { m_desk->AnswerNewOrders(); });
  }

  int Rounds() const { return m_rounds; }
  bool Send(int i, int r) {
    const OrderPlan plan = PlanOf(i, r);
    qel::NewOrderRequest request;
    request.SetSideText(plan.buy ? "BUY" : "SL");
    request.SetQuantity(kOrderQuantity);
    request.SetSymbol(Symbol(plan.symbol));
    request.SetPriceText(Price(plan.cents).c_str());
    request.SetCustomer(Account(plan.account));
    request.SetTimeInForce("DAY");
    request.SetStation("STA1");
    request.SetBranch(kBranch);
    return m_doc->SendNewOrder(&request,
                               {.route = "NYSE", .rateLimitFlag = 0, .creditCheck = false, .limitCheck = true});
  }
  void Publish(int i, int r) {
    const Quote q = QuoteOf(i, r);
    m_quotes->Publish(Symbol(i) + "={vBp=" + Price(q.bidCents) + "|vAp=" + Price(q.askCents) +
                      "|vLp=" + Price(q.lastCents) + "|vBz=" + std::to_string(q.bidSize) +
                      "|vAz=" + std::to_string(q.askSize) + "|}");
  }
  bool HasQuote(int i, int r) const {
    const Quote q = QuoteOf(i, r);
    const qel::Security *s = m_securities[i];
    return SamePrice(s->GetBid(), q.bidCents) && SamePrice(s->GetAsk(), q.askCents) &&
           SamePrice(s->GetLast(), q.lastCents) && s->GetBidSize() == q.bidSize && s->GetAskSize() == q.askSize;
  }

  const int m_orders;
  const int m_rounds;
  const int m_ordersPerRound;
  int m_date = 0; // YYMMDD
  plat::ManualLoop m_loop;
  std::unique_ptr<qel::tools::TestRouter> m_router;
  std::unique_ptr<RouterDesk> m_desk;
  std::unique_ptr<qel::tools::QuoteServer> m_quotes;
  std::unique_ptr<qel::CBarDoc> m_doc;
  std::vector<qel::Security *> m_securities;
  plat::WindowId m_window = 0;
  int64_t m_published = 0;
  int64_t m_windowPosts = 0;
};

void BM_TradingDay(benchmark::State &state) {
  const int orders = static_cast<int>(state.range(0));
  const int quotes = static_cast<int>(state.range(1));
  // Later days of one process run with warm caches and a grown heap.
  static int daysInProcess = 0;
  double cpuBefore = 0;
  double cpuDay = 0;
  double peersBefore = 0;
  double peersDay = 0;
  double residentBefore = 0;
  int64_t published = 0;
  int64_t posts = 0;
  size_t routerMessages = 0;
  double routerText = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ScratchStation station;
    auto day = std::make_unique<TradingDay>(orders, quotes);
    std::string wrong = day->Open();
    residentBefore = PeakResidentMb();
    ++daysInProcess;
    day->StartMetering();
    peersBefore = day->PeersCpuSeconds();
    cpuBefore = ProcessCpuSeconds();
    state.ResumeTiming();
    if (wrong.empty())
      wrong = day->Run();
    state.PauseTiming();
    cpuDay = ProcessCpuSeconds() - cpuBefore;
    peersDay = day->PeersCpuSeconds() - peersBefore;
    if (wrong.empty())
      wrong = day->Check();
    published = day->QuotesPublished();
    posts = day->WindowPosts();
    routerMessages = day->RouterMessages();
    routerText = day->RouterTextMb();
    day.reset();
    state.ResumeTiming();
    if (!wrong.empty()) {
      wrong += " (the day's folder, kept: " + station.Keep() + ")";
      state.SkipWithError(wrong.c_str());
      break;
    }
  }
  state.counters["orders"] = orders;
  state.counters["quotes"] = static_cast<double>(published);
  state.counters["router_msgs"] = static_cast<double>(routerMessages);
  state.counters["window_posts"] = static_cast<double>(posts);
  state.counters["day_cpu_s"] = cpuDay;
  state.counters["station_cpu_s"] = cpuDay - peersDay;
  state.counters["peers_cpu_s"] = peersDay;
  state.counters["day_of_process"] = daysInProcess;
  state.counters["rss_at_open_MB"] = residentBefore;
  state.counters["peak_rss_MB"] = PeakResidentMb();
  state.counters["router_text_MB"] = routerText;
  // The order-record pool keeps the day's peak.
  state.counters["order_pool_MB"] = static_cast<double>(qel::OrderData::PooledRecords() * sizeof(qel::OrderData)) / 1e6;
}
// One day a process, whatever repetitions the command line asks for: a
// second day in the same process runs with warm caches and a grown heap,
// and is not the day a trader's station has. Rounds are runs of the
// program. Unoptimised builds (CI runs each benchmark once) take a
// twentieth of the day. Optimised builds have the twentieth too, for
// callgrind (--benchmark_filter=orders:5000): it is registered after the
// whole day, so a run without a filter still measures the whole day in a
// fresh process.
void OneDayAProcess(benchmark::internal::Benchmark *day) {
  day->ArgNames({"orders", "quotes"})->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(1);
}
#if defined(__OPTIMIZE__)
BENCHMARK(BM_TradingDay)->Apply(OneDayAProcess)->Args({100'000, 1'000'000});
#endif
BENCHMARK(BM_TradingDay)->Apply(OneDayAProcess)->Args({5'000, 50'000});

} // namespace
