#include "tests/day/DayStation.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/DocumentRouter.h"
#include "app/document/DocumentSide.h"
#include "app/document/FromServer.h"
#include "app/document/UserSession.h"
#include "app/document/testing/FakeDocumentPorts.h"
#include "app/foundation/DocAccess.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/OrderDesk.h"
#include "app/orders/appliers/RouterAppliers.h"
#include "app/orders/appliers/StationAppliers.h"
#include "app/orders/transmission/OrderCommandPorts.h"
#include "app/orders/transmission/testing/FakeOrderCommands.h"
#include "app/positions/CreditSessionModule.h"
#include "app/positions/CustomerPosition.h"
#include "app/positions/testing/FakeCreditLimitSession.h"
#include "app/positions/testing/FakeSecurityFacts.h"
#include "app/tools/strategy/StrategiesModule.h"
#include "libdov/log/BugOut.h"
#include "libdov/session/RouterClient.h"
#include "libdov/settings/IniSettings.h"
#include "platform/core/Clock.h"
#include "platform/crypto/testing/ScopedCryptContainers.h"
#include "platform/loop/ManualLoop.h"
#include "tests/testkit/StationEnv.h"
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
  char day[16];
  snprintf(day, sizeof day, "%02d%02d%02d ", header.year % 100, header.month % 100, header.day % 100);
  return day + header.queue_name + "-" + std::to_string(header.number);
}

} // namespace

// The document's own router appliers, with a count of the router messages
// each run applied (by queue and number).
class CountingAppliers : public qel::RouterAppliers {
public:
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
    const bool taken = m_inner.ApplyElement(row, message, handle);
    if (taken)
      Count(message);
    return taken;
  }
  void ApplyBookMessage(const qel::RouterMessage &message) override { m_inner.ApplyBookMessage(message); }
  void SendNotice(const std::string &text, int errorLevel) override { m_inner.SendNotice(text, errorLevel); }

  std::map<std::string, int> applied;

private:
  void Count(const qel::RouterMessage &message) { ++applied[HeaderKey(message.header)]; }

  qel::StationAppliers m_inner;
};

DayStation::DayStation(const std::string &date) : m_date(date) {
  m_env = std::make_unique<testkit::StationEnv>();
  m_containers = std::make_unique<plat::ScopedCryptContainers>();
  plat::SystemTime midnight{};
  midnight.wYear = static_cast<uint16_t>(std::stoi(date.substr(0, 4)));
  midnight.wMonth = static_cast<uint16_t>(std::stoi(date.substr(4, 2)));
  midnight.wDay = static_cast<uint16_t>(std::stoi(date.substr(6, 2)));
  plat::FileTime utc = 0;
  plat::SystemTimeToFileTime(midnight, utc);
  m_dayStartUtcMs = utc / plat::kFileTimePerMs + kNewYorkBehindUtcMs;
  m_env->clock.SetUtc(m_dayStartUtcMs * plat::kFileTimePerMs);
  // The trader's computer keeps New York time.
  m_env->clock.SetLocalOffset(-kNewYorkBehindUtcMs * plat::kFileTimePerMs);
  m_loop = std::make_unique<plat::ManualLoop>(m_env->clock);
  plat::SetLoop(m_loop.get());
  m_ports = std::make_unique<qel::FakeDocumentPorts>();
  m_facts = std::make_unique<qel::FakeSecurityFacts>();
  m_dialogs = std::make_unique<qel::ScriptedOrderCommandDialogs>();
  m_logPath = m_env->File("day.log");
  dov::SetBugOutTraceLevel(2);
  dov::CreateBugFileIfMissing();
  dov::RouterClient::DeleteOldRtrQueueMsgFiles();
}

DayStation::~DayStation() {
  EndStation();
  m_primary.reset();
  m_backup.reset();
  m_loop->RunPending();
  plat::SetLoop(nullptr);
}

plat::ManualLoop &DayStation::Loop() { return *m_loop; }
testkit::StationEnv &DayStation::Env() { return *m_env; }
std::string DayStation::SettingsFile() const { return m_env->File("qel.INI"); }

bool DayStation::RunUntil(const std::function<bool()> &done, uint64_t max_ms) {
  return m_loop->RunUntil(done, max_ms, 10);
}

void DayStation::Log(const std::string &text) {
  std::ofstream out(m_logPath, std::ios::app);
  const auto real =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - m_realStart);
  out << DayTimeText(NowMs()) << " [" << real.count() / 1000.0 << "s] " << text << "\n";
}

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
    const auto step = static_cast<uint32_t>(std::clamp<int64_t>(gap / 100, 20, 15'000));
    const int64_t before = NowMs();
    if (m_loop->RunUntil([&] { return NowMs() >= at; }, static_cast<uint64_t>(gap), step) || NowMs() == before)
      return;
  }
}

void DayStation::StartAt(int64_t at) { m_env->clock.SetUtc((m_dayStartUtcMs + at) * plat::kFileTimePerMs); }

std::string DayStation::NewYorkDay() const { return qel::tools::TestRouter::NewYorkDay(); }

qel::tools::TestRouterOptions DayStation::RouterOptions() const {
  qel::tools::TestRouterOptions options;
  options.enciphered_logon = true;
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
  Publish('L', "TC_LCL_MSG ABC TRADER1 ACC1");
  Publish('X', "<LCL_Custs><C Acct=\"ACC1\" Options=\"Y\"/></LCL_Custs>");
  return true;
}

void DayStation::StartRouters() {
  const qel::tools::TestRouterOptions options = RouterOptions();
  m_primary = std::make_unique<qel::tools::TestRouter>(options);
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
  kept.insert(kept.end(), router->Received().begin(), router->Received().end());
  m_killedBooks[backup] = router->Books();
  router.reset();
}

std::string DayStation::RestartRouter(bool backup) {
  std::unique_ptr<qel::tools::TestRouter> &router = backup ? m_backup : m_primary;
  if (router)
    return "the router is still up";
  router = std::make_unique<qel::tools::TestRouter>(RouterOptions());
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
  qel::tools::TestRouter *router = m_primary ? m_primary.get() : m_backup.get();
  return router ? router->Publish(router->MakeMessage(m_identity.queue, "RTR", type, body)) : 0;
}

std::string DayStation::StartStation() {
  if (m_doc)
    return "the station is already running";
  dov::WriteIniString("Router", "RTR_MACHINE", "127.0.0.1");
  dov::WriteIniString("Router", "BACKUP_RTR_MACHINE", "127.0.0.2");
  dov::WriteIniInt("Router", "OrderRtrPortNumber", m_port);
  dov::WriteIniString("Rir", "Branch", m_identity.branch);
  dov::WriteIniString("Rir", "QueToView", m_identity.queue);
  dov::WriteIniString("Rir", "StationID", m_identity.station);
  if (m_areas)
    for (const auto &area : *m_areas)
      area->BeforeStationStart(*this);

  m_doc = std::make_unique<qel::CBarDoc>();
  qel::CBarDoc *doc = m_doc.get();
  qel::SetActiveDocumentSource([doc]() -> qel::FoundationHost * { return &doc->Foundation(); }, [doc] { return doc; });
  m_appliers = std::make_unique<CountingAppliers>(*m_doc);
  m_doc->Side().SetPorts(m_ports->Ports());
  m_doc->Side().SetApplierPorts(m_ports->Ports());
  m_doc->Side().SetRouterAppliers(m_appliers.get());
  m_doc->Side().SetSecurityFacts(m_facts.get());
  qel::OrderCommandPorts commands;
  commands.dialogs = m_dialogs.get();
  m_doc->Side().SetOrderCommandPorts(commands);
  m_doc->Session().SetTraderName(m_identity.trader);
  m_doc->Router().SetPassword(m_identity.password);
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
    auto live = [] {
      auto session = std::make_unique<qel::FakeCreditLimitSession>();
      session->connected = true;
      return std::unique_ptr<qel::CreditLimitSession>(std::move(session));
    };
    m_doc->Credit().SetFactory(live);
    m_doc->Credit().AdoptSession(live());
  }
  m_doc->Positions().ParseCreditLimit("<CreditLimit ACCT=\"" + m_identity.account +
                                      "\" GL=\"100000000\" LL=\"-100000000\"/>");
  m_doc->Router().StartTimers();
  if (m_areas)
    for (const auto &area : *m_areas)
      area->AfterStationStart(*this);
  if (!RunUntil([&] { return IsLoggedOn(); }, 60'000))
    return "the station did not log on to the router";
  Log("station up, logged on to " + m_doc->Router().FromServer()->GetHost());
  return {};
}

bool DayStation::IsLoggedOn() const {
  if (!m_doc || !m_doc->Router().FromServer())
    return false;
  qel::CFromServer &client = *m_doc->Router().FromServer();
  return client.GetState() == dov::RouterClient::kConnected && client.GetSessionState() == dov::RouterClient::kOpen;
}

void DayStation::EndStation() {
  if (!m_doc)
    return;
  if (m_areas)
    for (const auto &area : *m_areas)
      area->BeforeStationEnd(*this);
  CheckRun();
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
  m_mostTaken = std::max(m_mostTaken, m_appliers->applied.size());
}

std::vector<std::string> DayStation::TakeApplyFaults() {
  CheckRun();
  std::vector<std::string> faults;
  faults.swap(m_applyFaults);
  return faults;
}

const std::map<std::string, int> &DayStation::AppliedThisRun() const {
  static const std::map<std::string, int> kNone;
  return m_appliers ? m_appliers->applied : kNone;
}

size_t DayStation::MessagesTaken() const {
  return std::max(m_mostTaken, m_appliers ? m_appliers->applied.size() : size_t{0});
}

std::vector<qel::tools::StationMessage> DayStation::ReceivedBy(bool backup) const {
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
  const int64_t noon = m_dayStartUtcMs + (nextDay ? 36 : 12) * 3600 * int64_t{1000};
  if (!plat::FileTimeToSystemTime(noon * plat::kFileTimePerMs, day))
    return nullptr;
  const int32_t key = (day.wYear % 100) * 10000 + day.wMonth * 100 + day.wDay;
  return m_doc->Desk().MainOrders().FindOrderByDateKey(key, m_identity.branch.c_str(), number);
}

std::vector<std::string> DayStation::DayFiles() const {
  std::vector<std::string> files;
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

void DayStation::PriceStock(const std::string &symbol, double bid, double ask, double last) {
  qel::SecurityFacts &facts = m_facts->Add(symbol);
  facts.bid = bid;
  facts.ask = ask;
  facts.last = facts.mark = last;
  facts.roundLot = 100;
}

} // namespace day
