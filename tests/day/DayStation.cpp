/*
 * Runs a real station document against local test routers and quote servers, with one virtual
 * clock and one manual loop behind them all. The constructor sets the clock to New York midnight;
 * the routers must be up before the station starts, because their port goes into the settings the
 * document starts from. A station can end and start again within the day: quotes, messages of
 * killed routers and apply faults live in this object, not in the document. Waits run the loop
 * until a condition holds, and most steps report trouble as a text, with an empty one for success.
 */
#include "tests/day/DayStation.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/DocumentRouter.h"
#include "app/document/DocumentSettings.h"
#include "app/document/DocumentSide.h"
#include "app/document/FromServer.h"
#include "app/document/UserSession.h"
#include "app/document/testing/FakeDocumentPorts.h"
#include "app/foundation/DocAccess.h"
#include "app/foundation/DocumentRoles.h"
#include "app/marketdata/QuoteDisplaySettings.h"
#include "app/marketdata/QuoteProcessorsModule.h"
#include "app/marketdata/feeds/QuoteProcessor.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/OrderDesk.h"
#include "app/orders/appliers/RouterAppliers.h"
#include "app/orders/appliers/StationAppliers.h"
#include "app/orders/transmission/OrderCommandPorts.h"
#include "app/orders/transmission/testing/FakeOrderCommands.h"
#include "app/positions/CreditSessionModule.h"
#include "app/positions/CustomerPosition.h"
#include "app/positions/testing/FakeCreditLimitSession.h"
#include "app/tools/strategy/StrategiesModule.h"
#include "libdov/log/BugOut.h"
#include "libdov/session/RouterClient.h"
#include "libdov/settings/IniSettings.h"
#include "platform/core/Clock.h"
#include "platform/crypto/testing/ScopedCryptContainers.h"
#include "platform/loop/ManualLoop.h"
#include "tests/day/DayQuotes.h"
#include "tests/testkit/StationEnv.h"
#include "tools/peers/quote3/QuoteServer.h"
#include "tools/peers/router/TestRouter.h"

namespace day {
namespace {

constexpr uint32_t kBackupAddress = 0x7F000002; // 127.0.0.2
// New York in winter: the day's clock is five hours behind UTC. The trading
// day is chosen in winter so the offset holds from morning to the day
// change.
constexpr int64_t kNewYorkBehindUtcMs = 5 * 3600 * 1000;

// Queue and number of a router message, after its day: the router numbers
// each day's messages from 1.
std::string HeaderKey(const dov::RouterMessageHeader &header) {
  // The key for message 7 of queue QUE1 on 15 January 2025 is "250115 QUE1-7". The day has to be
  // in it: without it, message 7 of the next day would look like a second apply of the same
  // message.
  char day[16];
  snprintf(day, sizeof day, "%02d%02d%02d ", header.year % 100, header.month % 100, header.day % 100);
  return day + header.queue_name + "-" + std::to_string(header.number);
}

// A credit-limit session that says the server is up.
std::unique_ptr<qel::CreditLimitSession> LiveCreditSession() {
  auto session = std::make_unique<qel::FakeCreditLimitSession>();
  session->connected = true;
  return session;
}

} // namespace

// The document's own router appliers, with a count of the router messages
// each run applied (by queue and number).
class CountingAppliers : public qel::RouterAppliers {
public:
  // The outbox is looked up through the document at each call, so the document must outlive any
  // use of these appliers. The document in turn gets a plain pointer to this object, which is why
  // EndStation frees the document first.
  explicit CountingAppliers(qel::CBarDoc &doc)
      : m_inner(doc.Appliers(), qel::StationAppliers::Callbacks{.outbox = [&doc] { return &doc.Router().Outbox(); }}) {}

  char ClassifyRouterText(std::string_view copy, char type) override { return m_inner.ClassifyRouterText(copy, type); }
  void ApplyLocalLine(char kind, const qel::RouterMessage &message) override {
    Count(message);
    m_inner.ApplyLocalLine(kind, message);
  }
  void ApplyText(char kind, const qel::RouterMessage &message, qel::TraceHandle &handle) override {
    Count(message);
    m_inner.ApplyText(kind, message, handle);
  }
  bool ApplyElement(const qel::RouterElementRow &row, const qel::RouterMessage &message,
                    qel::TraceHandle &handle) override {
    // A refused element was not applied, so it is counted after the inner applier has answered,
    // unlike lines and texts, which are counted before they are passed on.
    const bool taken = m_inner.ApplyElement(row, message, handle);
    if (taken)
      Count(message);
    return taken;
  }
  // Book messages are passed on without a count, so they play no part in the check for repeated
  // applies.
  void ApplyBookMessage(const qel::RouterMessage &message) override { m_inner.ApplyBookMessage(message); }
  void SendNotice(const std::string &text, int errorLevel) override { m_inner.SendNotice(text, errorLevel); }

  // A count above 1 becomes a fault in CheckRun, and the size of the map is the number of
  // different messages the run applied.
  std::map<std::string, int> applied;

private:
  void Count(const qel::RouterMessage &message) { ++applied[HeaderKey(message.header)]; }

  qel::StationAppliers m_inner;
};

// The date must hold eight digits, since std::stoi throws on a part that does not start with a
// number. The environment comes first because the clock, the loop and the log path are taken from
// it.
DayStation::DayStation(const std::string &date) : m_date(date) {
  m_env = std::make_unique<testkit::StationEnv>();
  m_containers = std::make_unique<plat::ScopedCryptContainers>();
  plat::SystemTime midnight{};
  midnight.wYear = static_cast<uint16_t>(std::stoi(date.substr(0, 4)));
  midnight.wMonth = static_cast<uint16_t>(std::stoi(date.substr(4, 2)));
  midnight.wDay = static_cast<uint16_t>(std::stoi(date.substr(6, 2)));
  plat::FileTime utc = 0;
  plat::SystemTimeToFileTime(midnight, utc);
  // The date was converted as if it were UTC, so five hours are added to reach New York midnight:
  // for 20250115 that is 05:00 UTC on 15 January.
  m_dayStartUtcMs = utc / plat::kFileTimePerMs + kNewYorkBehindUtcMs;
  m_env->clock.SetUtc(m_dayStartUtcMs * plat::kFileTimePerMs);
  // The trader's computer keeps New York time.
  m_env->clock.SetLocalOffset(-kNewYorkBehindUtcMs * plat::kFileTimePerMs);
  m_loop = std::make_unique<plat::ManualLoop>(m_env->clock);
  // The loop is installed for the whole process, through a plain pointer that the destructor has
  // to take back.
  plat::SetLoop(m_loop.get());
  m_ports = std::make_unique<qel::FakeDocumentPorts>();
  m_dialogs = std::make_unique<qel::ScriptedOrderCommandDialogs>();
  m_logPath = m_env->File("day.log");
  dov::SetBugOutTraceLevel(2);
  dov::CreateBugFileIfMissing();
  dov::RouterClient::DeleteOldRtrQueueMsgFiles();
}

// The station goes first, while the routers, the quote server and the loop it uses still exist.
// Work the servers left behind then runs on the loop, and the process-wide pointer is cleared
// before the members, the loop among them, are destroyed.
DayStation::~DayStation() {
  EndStation();
  m_stockQuotes.reset();
  m_primary.reset();
  m_backup.reset();
  m_loop->RunPending();
  plat::SetLoop(nullptr);
}

plat::ManualLoop &DayStation::Loop() { return *m_loop; }
testkit::StationEnv &DayStation::Env() { return *m_env; }
std::string DayStation::SettingsFile() const { return m_env->File("qel.INI"); }

bool DayStation::RunUntil(const std::function<bool()> &done, uint64_t max_ms) {
  // Time moves in steps of 10 ms here, much finer than the long steps of AdvanceTo, so a wait ends
  // close to the moment its condition comes true.
  return m_loop->RunUntil(done, max_ms, 10);
}

void DayStation::Log(const std::string &text) {
  // The file is opened to append and closed again for each line, so the log is complete up to the
  // last event even when a test aborts.
  std::ofstream out(m_logPath, std::ios::app);
  // Each line carries both times: the virtual time of the day and, in brackets, the wall seconds
  // since this object was made, so 1,500 ms shows as 1.5s.
  const auto real =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - m_realStart);
  out << DayTimeText(NowMs()) << " [" << real.count() / 1000.0 << "s] " << text << "\n";
}

// At 14:30 UTC on the trading day this gives 34,200,000, which is 09:30 in New York. It does not
// wrap at midnight: 01:00 of the next day is 90,000,000.
int64_t DayStation::NowMs() const { return m_env->clock.UtcNow() / plat::kFileTimePerMs - m_dayStartUtcMs; }

void DayStation::AdvanceTo(int64_t at) {
  // Quiet time goes in long steps: each step still fires every timer due in
  // it and serves the sockets between steps. One wait gives up after a
  // minute of real time; a long quiet stretch (the night between two days)
  // on a busy machine may need more, so the walk goes on while the clock
  // moves.
  for (;;) {
    const int64_t gap = at - NowMs();
    if (gap <= 0)
      return;
    // A hundredth of the gap, held between 20 ms and 15 s: ten minutes go in steps of 6 s, an hour
    // would give 36 s and is held to 15 s, and one second would give 10 ms and is raised to 20 ms.
    const auto step = static_cast<uint32_t>(std::clamp<int64_t>(gap / 100, 20, 15'000));
    const int64_t before = NowMs();
    // A pass in which the clock did not move at all ends the walk, as the loop would otherwise
    // spin forever.
    if (m_loop->RunUntil([&] { return NowMs() >= at; }, static_cast<uint64_t>(gap), step) || NowMs() == before)
      return;
  }
}

// A single jump: the loop is not run on the way as it is in AdvanceTo, so this belongs before
// there are timers to fire.
void DayStation::StartAt(int64_t at) { m_env->clock.SetUtc((m_dayStartUtcMs + at) * plat::kFileTimePerMs); }

std::string DayStation::NewYorkDay() const { return qel::tools::TestRouter::NewYorkDay(); }

qel::tools::TestRouterOptions DayStation::RouterOptions() const {
  qel::tools::TestRouterOptions options;
  options.enciphered_logon = true;
  // With the default identity the logon name is "TRADER1_ABC".
  options.user = m_identity.trader + "_" + m_identity.branch;
  options.password = m_identity.password;
  options.window = 20;
  options.answer_branch = m_identity.branch;
  // A live router's heartbeat.
  options.ping_seconds = 30;
  return options;
}

bool DayStation::OpenTraderDay(int64_t openAtMs) {
  StartRouters();
  if (Router(false) == nullptr)
    return false;
  StartAt(openAtMs);
  // These texts spell out the branch, trader and account of the default identity; they do not
  // follow SetIdentity.
  Publish('L', "TC_LCL_MSG ABC TRADER1 ACC1");
  Publish('X', "<LCL_Custs><C Acct=\"ACC1\" Options=\"Y\"/></LCL_Custs>");
  return true;
}

void DayStation::StartRouters() {
  const qel::tools::TestRouterOptions options = RouterOptions();
  m_primary = std::make_unique<qel::tools::TestRouter>(options);
  // On the first start m_port is 0, which asks the system for a free port. The port it gave is
  // then kept, because the backup listens on the same number at its own address and a restarted
  // router has to come back on it.
  if (m_primary->Start(m_port) != 0)
    return;
  m_port = m_primary->GetPort();
  m_backup = std::make_unique<qel::tools::TestRouter>(options);
  m_backup->Start(m_port, kBackupAddress);
  m_backup->MirrorOf(*m_primary);
}

void DayStation::KillRouter(bool backup) {
  std::unique_ptr<qel::tools::TestRouter> &router = backup ? m_backup : m_primary;
  if (!router)
    return;
  std::vector<qel::tools::StationMessage> &kept = backup ? m_receivedBackup : m_receivedPrimary;
  // Messages and books belong to the router object, so both are copied out before it is freed.
  // Messages are appended, since the same router may be killed and restarted several times in a
  // day.
  kept.insert(kept.end(), router->Received().begin(), router->Received().end());
  m_killedBooks[backup] = router->Books();
  router.reset();
}

std::string DayStation::RestartRouter(bool backup) {
  std::unique_ptr<qel::tools::TestRouter> &router = backup ? m_backup : m_primary;
  if (router)
    return "the router is still up";
  router = std::make_unique<qel::tools::TestRouter>(RouterOptions());
  // The old port is used again because the station's settings still name it, and a running station
  // reconnects there.
  const int rc = router->Start(m_port, backup ? kBackupAddress : plat::kInaddrLoopback);
  if (rc != 0)
    return "the router cannot listen on its port again (error " + std::to_string(rc) + ")";
  // The day lives on in the other router when it is up; else in what the
  // killed one had.
  if (qel::tools::TestRouter *other = backup ? m_primary.get() : m_backup.get())
    router->MirrorOf(*other);
  else
    router->SetBooks(m_killedBooks[backup]);
  return {};
}

int32_t DayStation::Publish(char type, const std::string &body) {
  // The primary publishes while it exists and the backup stands in once it is killed; with
  // neither, the result is 0.
  qel::tools::TestRouter *router = m_primary ? m_primary.get() : m_backup.get();
  return router ? router->Publish(router->MakeMessage(m_identity.queue, "RTR", type, body)) : 0;
}

// The order matters: settings first, then the quote server, then the document with its ports, then
// timers, logon and quotes. The steps that wait run the loop, so virtual time moves on during a
// start.
std::string DayStation::StartStation() {
  if (m_doc)
    return "the station is already running";
  dov::WriteIniString("Router", "RTR_MACHINE", "127.0.0.1");
  dov::WriteIniString("Router", "BACKUP_RTR_MACHINE", "127.0.0.2");
  dov::WriteIniInt("Router", "OrderRtrPortNumber", m_port);
  dov::WriteIniString("Rir", "Branch", m_identity.branch);
  dov::WriteIniString("Rir", "QueToView", m_identity.queue);
  dov::WriteIniString("Rir", "StationID", m_identity.station);
  // The hooks run after the settings above are written and before the document exists, so an area
  // can still add to or replace what the document will start from.
  if (m_areas)
    for (const auto &area : *m_areas)
      area->BeforeStationStart(*this);
  // The quote server has to be up before the document is made, because starting it writes its
  // address and port into the settings.
  if (!m_quotes.empty() && QuoteArea() == nullptr)
    if (std::string error = StartOwnStockQuotes(); !error.empty())
      return error;

  m_doc = std::make_unique<qel::CBarDoc>();
  qel::CBarDoc *doc = m_doc.get();
  // The raw pointer is captured rather than m_doc: while m_doc.reset() runs, m_doc is already
  // null, but code in the document's destructor can still reach the document through this source.
  qel::SetActiveDocumentSource([doc]() -> qel::FoundationHost * { return &doc->Foundation(); }, [doc] { return doc; });
  m_appliers = std::make_unique<CountingAppliers>(*m_doc);
  m_doc->Side().SetPorts(m_ports->Ports());
  m_doc->Side().SetApplierPorts(m_ports->Ports());
  // The ports and the counting appliers are set before Init, so that nothing the document does
  // from its start on goes past them.
  m_doc->Side().SetRouterAppliers(m_appliers.get());
  qel::OrderCommandPorts commands;
  commands.dialogs = m_dialogs.get();
  m_doc->Side().SetOrderCommandPorts(commands);
  m_doc->Session().SetTraderName(m_identity.trader);
  m_doc->Router().SetPassword(m_identity.password);
  // From here on m_doc is set, so after an error the station has to be ended before another start;
  // until then a start answers that it is already running.
  if (!m_doc->Init())
    return "the document did not start";
  m_machine = std::make_unique<qel::FakeStrategyProbe>();
  if (auto *strategies = m_doc->Modules().Find<qel::StrategiesModule>())
    strategies->Side().UseMachineProbe(m_machine.get());
  // The routes of the day, as the router's "Update OutQue" lines name them.
  for (const char *route :
       {"DEFAULT NYSE S", "NYSE NYSE S", "ARCA ARCA S", "DATK DATK S", "EDGX EDGX S", "INET INET S"})
    m_doc->UpdateOutQueues("OUTQ_LCL_MSG " + m_identity.branch + " " + route);
  // Without a credit area the credit-limit server is taken as up: a session
  // that says connected, made again whenever the document reconnects it; with
  // one, the station's own credit session says.
  if (m_credit == nullptr) {
    m_doc->Credit().SetFactory(LiveCreditSession);
    m_doc->Credit().AdoptSession(LiveCreditSession());
  }
  m_doc->Positions().ParseCreditLimit("<CreditLimit ACCT=\"" + m_identity.account +
                                      "\" GL=\"100000000\" LL=\"-100000000\"/>");
  // The logon is awaited after the hooks, so an area's AfterStationStart may see a document that
  // is not logged on yet.
  m_doc->Router().StartTimers();
  if (m_areas)
    for (const auto &area : *m_areas)
      area->AfterStationStart(*this);
  if (!RunUntil([&] { return IsLoggedOn(); }, 60'000))
    return "the station did not log on to the router";
  Log("station up, logged on to " + m_doc->Router().FromServer()->GetHost());
  if (m_stockQuotes && QuoteArea() == nullptr)
    if (std::string error = ConnectOwnStockFeed(); !error.empty())
      return error;
  // A quote already served in an earlier run is waited for, while one kept before the station ran
  // is published now.
  for (const auto &[symbol, kept] : m_quotes)
    if (std::string error = kept.served ? HeldAgain(symbol) : ServeQuote(symbol); !error.empty())
      return error;
  return {};
}

bool DayStation::IsLoggedOn() const {
  if (!m_doc || !m_doc->Router().FromServer())
    return false;
  qel::CFromServer &client = *m_doc->Router().FromServer();
  // Both are needed: the connection can be up while the session on it is not open yet.
  return client.GetState() == dov::RouterClient::kConnected && client.GetSessionState() == dov::RouterClient::kOpen;
}

// Does nothing without a station, so the destructor can call it after a test has already ended its
// own.
void DayStation::EndStation() {
  if (!m_doc)
    return;
  if (m_areas)
    for (const auto &area : *m_areas)
      area->BeforeStationEnd(*this);
  // The counts are read before the appliers that hold them are freed.
  CheckRun();
  // The document goes before the appliers it points to, and the active source is cleared once the
  // document is gone. The loop then runs what the document left pending.
  m_doc.reset();
  m_appliers.reset();
  qel::SetActiveDocumentSource({});
  m_loop->RunPending();
  Log("station ended");
}

void DayStation::CheckRun() {
  if (!m_appliers)
    return;
  for (const auto &[key, count] : m_appliers->applied)
    if (count > 1)
      m_applyFaults.push_back("router message " + key + " applied " + std::to_string(count) + " times in one run");
  // The largest run counts, not the sum: a restarted station is given the day's messages again, so
  // runs of 5 and then 8 messages mean 8 taken, not 13.
  m_mostTaken = std::max(m_mostTaken, m_appliers->applied.size());
}

std::vector<std::string> DayStation::TakeApplyFaults() {
  // Brings in the run still going on, whose counts EndStation has not collected yet.
  CheckRun();
  std::vector<std::string> faults;
  faults.swap(m_applyFaults);
  return faults;
}

const std::map<std::string, int> &DayStation::AppliedThisRun() const {
  // An empty map that lives as long as the program, so a reference can be returned without a
  // station. The reference to a running station's map ends with EndStation.
  static const std::map<std::string, int> kNone;
  return m_appliers ? m_appliers->applied : kNone;
}

size_t DayStation::MessagesTaken() const {
  // The current run is weighed in without being stored, which keeps this const and right in the
  // middle of a run.
  return std::max(m_mostTaken, m_appliers ? m_appliers->applied.size() : size_t{0});
}

std::vector<qel::tools::StationMessage> DayStation::ReceivedBy(bool backup) const {
  // Messages from killed routers come first and those of the live one after them, so the list
  // stays in the order of arrival.
  std::vector<qel::tools::StationMessage> all = backup ? m_receivedBackup : m_receivedPrimary;
  const qel::tools::TestRouter *router = backup ? m_backup.get() : m_primary.get();
  if (router)
    all.insert(all.end(), router->Received().begin(), router->Received().end());
  return all;
}

qel::DotOrder *DayStation::FindOrder(int32_t number, bool nextDay) {
  if (!m_doc)
    return nullptr;
  plat::SystemTime day{};
  // Noon lies well inside the calendar day: 12 hours after New York midnight is 17:00 UTC of the
  // same date, and 36 hours is 17:00 UTC of the next. Going through the calendar also carries over
  // a month's end, so the day after 31 January 2025 gives the key 250201.
  const int64_t noon = m_dayStartUtcMs + (nextDay ? 36 : 12) * 3600 * int64_t{1000};
  if (!plat::FileTimeToSystemTime(noon * plat::kFileTimePerMs, day))
    return nullptr;
  const int32_t key = (day.wYear % 100) * 10000 + day.wMonth * 100 + day.wDay;
  return m_doc->Desk().MainOrders().FindOrderByDateKey(key, m_identity.branch.c_str(), number);
}

std::vector<std::string> DayStation::DayFiles() const {
  std::vector<std::string> files;
  // With an error code the walk does not throw: a folder that cannot be opened gives an empty
  // list, and an error on the way ends the list with what was found so far.
  std::error_code error;
  for (auto it = std::filesystem::recursive_directory_iterator(m_env->path(), error);
       it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    if (error)
      break;
    if (it->is_regular_file(error))
      files.push_back(it->path().string());
  }
  return files;
}

DayQuotes *DayStation::QuoteArea() const {
  if (m_areas)
    for (const auto &area : *m_areas)
      if (auto *quotes = dynamic_cast<DayQuotes *>(area.get()))
        return quotes;
  return nullptr;
}

std::string DayStation::Quote(const std::string &symbol, const std::string &kind, double bid, double ask,
                              std::optional<double> last) {
  if (kind != "stock" && kind != "option" && kind != "fx")
    return "no quote kind '" + kind + "'";
  // A new quote replaces the old one whole, and served starts as false again. Without a logged-on
  // station nothing is sent and the empty result means it is kept; StartStation serves it later.
  m_quotes[symbol] = {.kind = kind, .bid = bid, .ask = ask, .last = last};
  return m_doc && IsLoggedOn() ? ServeQuote(symbol) : std::string();
}

std::string DayStation::HeldAgain(const std::string &symbol) {
  const KeptQuote &kept = m_quotes.at(symbol);
  qel::Securities *securities = m_doc->Quotes().GetSecurities();
  const int kind = kept.kind == "option" ? qel::kKindOption : kept.kind == "fx" ? qel::kKindCurrency : qel::kKindStock;
  // Filing the symbol is what makes the new station's feed ask for it; the wait below would
  // otherwise have nothing to wait for.
  qel::Security *security = securities ? securities->FindOrAdd(symbol, "QEL", kind, false) : nullptr;
  if (!security)
    return "the station has no security for " + symbol;
  // The day's quote machines have moved on since, and the area watches
  // what it served again once the feed is back.
  if (QuoteArea() != nullptr)
    return {};
  // The server kept the record; the new station's subscription brings it.
  if (!RunUntil([&] { return security->GetBid() == kept.bid && security->GetAsk() == kept.ask; }, 20'000))
    return "the restarted station never took the quote of " + symbol + " again";
  return {};
}

std::string DayStation::UseOwnStockQuotes() {
  if (QuoteArea() != nullptr)
    return "the day's quote area serves the station";
  if (std::string error = StartOwnStockQuotes(); !error.empty())
    return error;
  // Before the logon the server is just started; StartStation sees that it exists and connects the
  // feed itself.
  return m_doc && IsLoggedOn() ? ConnectOwnStockFeed() : std::string();
}

std::string DayStation::ServeQuote(const std::string &symbol) {
  // The symbol must have been kept by Quote first, since at() throws for an unknown one.
  KeptQuote &kept = m_quotes.at(symbol);
  kept.served = true;
  if (DayQuotes *area = QuoteArea()) {
    // The quote machines serve it as an event of their own would.
    DayLine event;
    event.area = "quote";
    event.verb = kept.kind;
    event.words = {symbol};
    char price[32];
    for (const auto &[key, value] :
         {std::pair<const char *, std::optional<double>>{"bid", kept.bid}, {"ask", kept.ask}, {"last", kept.last}}) {
      // A missing last is left out of the event rather than sent as zero, so the last the station
      // has stays as it is.
      if (!value)
        continue;
      snprintf(price, sizeof price, "%.6g", *value);
      event.named[key] = price;
    }
    event.text = "station quote " + symbol;
    return area->Run(event, *this);
  }
  if (kept.kind != "stock")
    return "the station's own quote server serves stocks only (" + symbol + ")";
  // Both steps return at once when their work is done, so each quote can call them.
  if (std::string error = StartOwnStockQuotes(); !error.empty())
    return error;
  if (std::string error = ConnectOwnStockFeed(); !error.empty())
    return error;
  qel::Securities *securities = m_doc->Quotes().GetSecurities();
  qel::Security *security = securities ? securities->FindOrAdd(symbol, "QEL", 0, false) : nullptr;
  if (!security)
    return "the station has no security for " + symbol;
  // The record goes out once the server holds the station's subscription.
  const bool held = RunUntil(
      [&] {
        // The blank before the symbol and the comma after it keep a search for IBM from matching a
        // subscription to IBMX.
        for (const std::string &line : m_stockQuotes->SessionSubscriptions())
          if (line.find(": " + symbol + ",") != std::string::npos)
            return true;
        return false;
      },
      20'000);
  if (!held)
    return "the station's stock feed never subscribed " + symbol;
  char record[160];
  // A bid of 187.25, an ask of 187.27 and a last of 187.26 for IBM make
  // "IBM={vBp=187.25|vAp=187.27|vLp=187.26|}". Prices need to fit in six significant digits,
  // because the wait below compares the station's values with the kept ones exactly.
  snprintf(record, sizeof record, "={vBp=%.6g|vAp=%.6g|", kept.bid, kept.ask);
  std::string line = symbol + record;
  if (kept.last) {
    snprintf(record, sizeof record, "vLp=%.6g|", *kept.last);
    line += record;
  }
  if (!m_stockQuotes->Publish(line + "}"))
    return "the station's stock quote server refused " + line;
  const bool taken = RunUntil(
      [&] {
        return security->GetBid() == kept.bid && security->GetAsk() == kept.ask &&
               (!kept.last || security->GetLast() == *kept.last);
      },
      20'000);
  return taken ? std::string() : "the station never took " + line;
}

std::string DayStation::StartOwnStockQuotes() {
  if (m_stockQuotes)
    return {};
  m_stockQuotes = std::make_unique<qel::tools::QuoteServer>(qel::tools::QuoteServerOptions{});
  // The station's application logon, as a quote machine knows it.
  const std::string users = m_env->File("station-quote-users.txt");
  std::ofstream(users) << "LSR7639 HB8TN4KM\n";
  chmod(users.c_str(), 0600);
  std::string error;
  if (m_stockQuotes->LoadUsersFile(users, error) != 1 || m_stockQuotes->Start(0) != 0) {
    // Dropped on failure, so that a server that exists is one that started; the checks of
    // m_stockQuotes elsewhere rely on this.
    m_stockQuotes.reset();
    return "the station's stock quote server did not start " + error;
  }
  // The settings serve the next document to start. One that is already running gets the machine
  // and port in ConnectOwnStockFeed.
  dov::WriteIniString("Router", "QUOTE_MACHINE", "127.0.0.1");
  dov::WriteIniInt("Router", "StockQuotePortNumber", m_stockQuotes->GetPort());
  return {};
}

// Needs a document and a started server. The connection data, port and display rights are set
// first, and the connect comes after them because it uses them.
std::string DayStation::ConnectOwnStockFeed() {
  qel::QuoteProcessorsModule &quotes = m_doc->Quotes();
  if (quotes.Stock() && quotes.Stock()->IsConnected())
    return {};
  // As the router's stock grant connects it; no time-and-sales machine here
  // (its processor would call round for one).
  m_doc->EditConnection().quoteMachines = {"127.0.0.1"};
  if (qel::StationRole *station = m_doc->Modules().Find<qel::StationRole>())
    station->Settings().stockQuotePortNumber = m_stockQuotes->GetPort();
  qel::QuoteDisplaySettings &display = m_doc->QuoteDisplay();
  display.ApplyQuoteAuthorization("0S");
  display.SetShowQuotes(true);
  quotes.DropTimeAndSales();
  quotes.FeedSecurities(true);
  quotes.ConnectQuoteServers();
  // The credit session follows the quote connection, and none is made
  // while the router replays the day: the taken-as-live one comes back.
  if (m_credit == nullptr && m_doc->Credit().Session() == nullptr)
    m_doc->Credit().AdoptSession(LiveCreditSession());
  // Stock() is asked again on each check instead of being held, so the wait follows the processor
  // the module has at that moment.
  if (!quotes.Stock() || !RunUntil([&] { return quotes.Stock()->IsConnected(); }, 20'000))
    return "the station's stock feed did not connect to its own server";
  return {};
}

} // namespace day
