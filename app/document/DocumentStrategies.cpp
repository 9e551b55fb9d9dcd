/*
 * Gives the strategies their access to the station: identity, router sends, limits, securities,
 * parent orders, message boxes and the load of the machine. Connect fills the role pointers,
 * HandOver adds the list and basket books, and Attach brings in the manager with its templates.
 * Attaching is also what hooks this object into the appliers and the order commands, so new orders
 * travel from those hooks to the manager, while the strategies' questions travel out through the
 * roles. Forwards test their role pointer first and answer false, null, empty, zero or the
 * outbox's no-session code when it is missing.
 */
#include "app/document/DocumentStrategies.h"

#include <sys/resource.h>
#include <sys/statvfs.h>

#include <chrono>
#include <fstream>
#include <sstream>

#include "app/document/DocumentPorts.h"
#include "app/document/DocumentRouter.h"
#include "app/document/DocumentWindows.h"
#include "app/document/FromServer.h"
#include "app/document/OrderClassification.h"
#include "app/document/UserSession.h"
#include "app/foundation/DocumentRoles.h"
#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/feeds/QuoteProcessor.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/timesales/TimeAndSalesProcessor.h"
#include "app/orders/DotOrder.h"
#include "app/orders/MasterOrder.h"
#include "app/orders/appliers/ApplierSlots.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/appliers/StationAppliers.h"
#include "app/orders/parents/MasterSlaveManager.h"
#include "app/orders/parents/ParentOrderManagerSource.h"
#include "app/orders/transmission/AccountChecks.h"
#include "app/orders/transmission/OrderCommandHooks.h"
#include "app/orders/transmission/OrderMessages.h"
#include "app/orders/transmission/OrderTransmission.h"
#include "app/orders/transmission/RouterOutbox.h"
#include "app/orders/transmission/StrategyNotices.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "app/positions/StationMessages.h"
#include "app/tools/baskets/Basket.h"
#include "app/tools/baskets/BasketCollection.h"
#include "app/tools/baskets/BasketEngineSource.h"
#include "app/tools/baskets/DocumentBaskets.h"
#include "app/tools/lists/ListBooks.h"
#include "app/tools/lists/Lizt.h"
#include "app/tools/lists/LiztCollection.h"
#include "app/tools/strategy/Strategy.h"
#include "app/tools/strategy/StrategyManager.h"
#include "app/tools/strategy/StrategyTemplateManager.h"
#include "libdov/log/BugOut.h"
#include "libdov/session/HomeOffice.h"
#include "libdov/text/NumberReaders.h"
#include "platform/core/Process.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

// Source name passed to the log with each line written from here.
constexpr const char *kDocumentStrategiesSource = "DocumentStrategies";
// The subscriber name the strategies' securities are asked under.
constexpr const char *kStrategySubscriber = "StrategyManager";

// The completion notice's view of a parent order.
class NoticeParent final : public StrategyParent {
public:
  // Keeps a reference, so the parent order must outlive the view; OnStrategyDoneNotice builds one
  // on the stack for the length of a single call.
  explicit NoticeParent(MasterOrder &parent) : m_parent(parent) {}
  DotOrder *GetOrder() override { return m_parent.GetOrder(); }
  std::string GetBaseName() const override { return m_parent.GetBranch(); }
  std::string GetCustomer() const override { return m_parent.GetCustomer(); }

private:
  MasterOrder &m_parent;
};

// One generator for the run, seeded from the low 15 bits of the
// high-resolution clock.
unsigned SeedFromClock() {
  // The mask leaves 0 to 32767 and the added 1 moves that to 1 to 32768, so a clock whose low 15
  // bits are zero gives seed 1. Runs can therefore start from at most 32768 different seeds.
  const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
  return static_cast<unsigned>(ticks & 0x7FFF) + 1; // minstd refuses a zero seed
}

// 100-ns units of a rusage time.
int64_t HundredNanoseconds(const timeval &time) {
  // A second holds 10,000,000 units and a microsecond 10: 2 s and 500,000 us give 20,000,000 +
  // 5,000,000 = 25,000,000. Both parts are widened before the multiplication, so the products are
  // formed in 64 bits.
  return static_cast<int64_t>(time.tv_sec) * 10000000 + static_cast<int64_t>(time.tv_usec) * 10;
}

} // namespace

// --- the machine probe

ProcStrategyProbe::ProcStrategyProbe(std::string procFolder, std::chrono::milliseconds refresh)
    : m_procFolder(std::move(procFolder)), m_refresh(refresh) {}

// Answers from the last reading while it is younger than the refresh interval, so frequent callers
// do not reopen the proc file each time.
int ProcStrategyProbe::GetMemoryLoadPercent() {
  const auto now = std::chrono::steady_clock::now();
  // The flag forces a real read on the first call, when the time stamp does not yet belong to a
  // reading. A reading exactly as old as the interval is already replaced. The steady clock keeps
  // changes of the wall clock from stretching or cutting the interval.
  if (m_haveMemory && now - m_memoryReadAt < m_refresh)
    return m_memoryLoad;
  // Stamped before the read and whatever its result, so the 0 that stands for an unreadable
  // machine is also kept for a full interval.
  m_haveMemory = true;
  m_memoryReadAt = now;
  m_memoryLoad = ReadMemoryLoadPercent();
  return m_memoryLoad;
}

// Scans the whole of meminfo for two keys and works out the share of memory that is not available.
// The values stay in the file's own unit, which cancels out in the ratio.
int ProcStrategyProbe::ReadMemoryLoadPercent() const {
  std::ifstream in(m_procFolder + "meminfo");
  std::string key;
  uint64_t value = 0;
  std::string unit;
  uint64_t total = 0;
  std::optional<uint64_t> available;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    // Each line gets a stream of its own, so one that does not read as a key and a number is
    // skipped without spoiling the lines after it.
    if (!(words >> key >> value))
      continue;
    if (key == "MemTotal:")
      total = value;
    else if (key == "MemAvailable:")
      available = value;
  }
  // Unknown reads as no load: a strategy is not held back by a probe that
  // cannot read the machine.
  if (total == 0 || !available || *available > total)
    return 0;
  // With 16,000,000 in total and 4,000,000 available this is 12,000,000 * 100 / 16,000,000 = 75.
  // The division drops the fraction, so 99.9 reads as 99. The checks above rule out a zero divisor
  // and an unsigned subtraction below zero.
  return static_cast<int>((total - *available) * 100 / total);
}

// Reports the processor time this process has used since it started, in 100-ns units. On failure
// the two outputs are left untouched, so they may be used only after true.
bool ProcStrategyProbe::GetProcessTimes(int64_t &kernel, int64_t &user) {
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) != 0)
    return false;
  kernel = HundredNanoseconds(usage.ru_stime);
  user = HundredNanoseconds(usage.ru_utime);
  return true;
}

// Cached like the memory load, but here the interval also matters to the figure itself: each fresh
// read measures the time since the previous one, so reads close together would average over a very
// short span. An empty result is cached too and returned until the interval has passed.
std::optional<double> ProcStrategyProbe::GetMachineProcessorPercent() {
  const auto now = std::chrono::steady_clock::now();
  if (m_haveMachinePercent && now - m_machinePercentReadAt < m_refresh)
    return m_machinePercent;
  m_haveMachinePercent = true;
  m_machinePercentReadAt = now;
  m_machinePercent = ReadMachineProcessorPercent();
  return m_machinePercent;
}

// The first line of the stat file sums up all processors in counters that grow from system start,
// so a current percentage needs the difference between two reads. The previous counters are kept
// in members, which is why this method is not const.
std::optional<double> ProcStrategyProbe::ReadMachineProcessorPercent() {
  std::ifstream in(m_procFolder + "stat");
  std::string label;
  if (!(in >> label) || label != "cpu")
    return std::nullopt;
  // user nice system idle iowait irq softirq steal
  uint64_t fields[8] = {};
  // Counts the columns really read. Fewer than eight are accepted and the rest stay 0, but the
  // first four are required because idle is the fourth.
  int read = 0;
  for (uint64_t &field : fields) {
    if (!(in >> field))
      break;
    ++read;
  }
  if (read < 4)
    return std::nullopt;
  uint64_t total = 0;
  for (uint64_t field : fields)
    total += field;
  // Waiting for input or output counts as idle, so a machine held up by its disk does not look
  // busy.
  const uint64_t idle = fields[3] + fields[4];
  const uint64_t busy = total - idle;
  // Since the last read; the first read gives the average since start.
  uint64_t busyDelta = busy;
  uint64_t totalDelta = total;
  // Example: the last read had total 1000 and busy 400, this one has 1200 and 450, so the deltas
  // are 200 and 50 and the result is 25 percent. If either counter went backwards, the subtraction
  // would wrap to a huge unsigned number; the averages since start are used instead.
  if (m_haveLast && total >= m_lastTotal && busy >= m_lastBusy) {
    busyDelta = busy - m_lastBusy;
    totalDelta = total - m_lastTotal;
  }
  // Remembered before the zero check below, so the next read always measures from this one, even
  // when this one gives no percentage.
  m_lastBusy = busy;
  m_lastTotal = total;
  m_haveLast = true;
  // Two reads within one tick of the counters show no progress; without this the division would be
  // zero by zero.
  if (totalDelta == 0)
    return std::nullopt;
  return 100.0 * static_cast<double>(busyDelta) / static_cast<double>(totalDelta);
}

// An empty folder means the current directory. A path that cannot be examined gives no value,
// which callers can tell apart from a full disk's 0.
std::optional<uint64_t> ProcStrategyProbe::GetFreeDiskBytes(const std::string &folder) {
  struct statvfs facts {};
  if (statvfs(folder.empty() ? "." : folder.c_str(), &facts) != 0)
    return std::nullopt;
  // f_bavail counts the blocks open to ordinary users, leaving out those reserved for root, and
  // its unit is f_frsize: 1000 blocks of 4096 bytes are 4,096,000 bytes. Both are widened first so
  // that large disks do not overflow.
  return static_cast<uint64_t>(facts.f_bavail) * static_cast<uint64_t>(facts.f_frsize);
}

// --- the window recorder

void RecordingStrategyWindowOpener::ShowCommentary(int32_t strategyId, const std::string &title) {
  // Opens nothing: the request is counted, together with those for the VWAP status, and logged.
  ++m_shown;
  BugOutLog(3, kDocumentStrategiesSource, __LINE__, "StrategyWindows::ShowCommentary() strategy %d [%s]",
            static_cast<int>(strategyId), title.c_str());
}
// No commentary window was opened, so there is nothing to refresh here or to close when a strategy
// goes.
void RecordingStrategyWindowOpener::RefreshCommentary(int32_t) {}
void RecordingStrategyWindowOpener::OnStrategyGone(int32_t) {}
void RecordingStrategyWindowOpener::ShowVwapStatus(int32_t strategyId) {
  ++m_shown;
  BugOutLog(3, kDocumentStrategiesSource, __LINE__, "StrategyWindows::ShowVwapStatus() strategy %d",
            static_cast<int>(strategyId));
}
void RecordingStrategyWindowOpener::DoAdjustStrategy2(const std::vector<int32_t> &strategyIds) {
  // Logged as a failed dialog and not added to the count of shown windows.
  BugOutLog(1, kDocumentStrategiesSource, __LINE__,
            "olvBusinessLogic::DoAdjustStrategy2 - Could not create dialog (%zu strategies): no adjust window yet",
            strategyIds.size());
}

// --- the side

DocumentStrategies::DocumentStrategies(const UserSession &session) : m_session(session), m_random(SeedFromClock()) {}

// Detaching takes back the hooks, which hold a raw pointer to this object and would otherwise be
// called after it is gone. The appliers and the command hooks must therefore still be alive here
// if a manager is attached.
DocumentStrategies::~DocumentStrategies() { Attach(nullptr, nullptr); }

ModuleDeclaration DocumentStrategies::Declare() const {
  // Names under needs what Connect looks up. The list books and the basket engine are declared
  // late and are looked up in HandOver instead. A new lookup in either method belongs in the
  // matching list here.
  return {.needs = Interfaces<StationRole, ApplierRole, DocumentRouter, OrderClassification, OrderTransmission,
                              OrderAppliers, ApplierSlots, StationAppliers, OrderCommandHooks, AccountChecks,
                              StrategyNotices, ParentOrderManagerSource, QuoteSources, TimeAndSalesHost>(),
          .optional = {},
          .offers = {},
          .late = Interfaces<ListBooks, BasketEngineSource>()};
}

void DocumentStrategies::Connect(ModuleContext &context) {
  // The pointers are borrowed, not owned. This has to run before Attach: InstallHooks skips
  // targets that are still null, and a later Attach with another manager would not install them
  // again.
  m_station = context.Find<StationRole>();
  m_appliers = context.Find<ApplierRole>();
  m_orderAppliers = context.Find<OrderAppliers>();
  m_applierSlots = context.Find<ApplierSlots>();
  m_stationAppliers = context.Find<StationAppliers>();
  m_commandHooks = context.Find<OrderCommandHooks>();
  m_checks = context.Find<AccountChecks>();
  m_router = context.Find<DocumentRouter>();
  m_classification = context.Find<OrderClassification>();
  m_messages = context.Find<StrategyNotices>();
  m_transmission = context.Find<OrderTransmission>();
  m_parents = context.Find<ParentOrderManagerSource>();
  m_quotes = context.Find<QuoteSources>();
  m_timeAndSalesHost = context.Find<TimeAndSalesHost>();
}

void DocumentStrategies::HandOver(const ModuleContext &context) {
  // Until this has run both pointers lack their books, and FindTrackedListOrBasket finds nothing.
  m_lists = context.Find<ListBooks>();
  m_baskets = context.Find<BasketEngineSource>();
}

void DocumentStrategies::Attach(StrategyManager *manager, StrategyTemplateManager *templates) {
  // Hooks are touched only when the side goes from no manager to one or back. Swapping one manager
  // for another, or changing the templates alone, needs no new hooks, because the installed ones
  // read m_manager and m_templates at each call.
  const bool wasOn = m_manager != nullptr;
  m_manager = manager;
  m_templates = templates;
  if ((m_manager != nullptr) != wasOn)
    InstallHooks(m_manager != nullptr);
}

// The appliers start strategies through this side while a manager exists;
// the hot keys know the templates while they are loaded.
void DocumentStrategies::InstallHooks(bool on) {
  if (m_orderAppliers && m_applierSlots) {
    // The current set is read, two of its entries are changed and the whole is written back, so
    // hooks installed by others survive.
    OrderGroupHooks hooks = m_orderAppliers->GetOrderGroupHooks();
    hooks.strategies = on ? static_cast<StrategyStarter *>(this) : nullptr;
    // A pre-assigned template leaves the send path's table only for a
    // manager that starts it; otherwise it stays filed.
    OrderTransmission *transmission = m_transmission;
    // Looks before it takes, because taking removes the entry from the table: a number that is not
    // filed, a missing manager or an unknown template name returns null and leaves the table as it
    // was.
    hooks.takePreassigned = [this, transmission](int32_t number) -> std::shared_ptr<const PreassignedStrategy> {
      if (!transmission)
        return nullptr;
      const PreassignedStrategy *filed = transmission->FindPreassignedStrategy(number);
      if (!filed || !m_manager || !m_templates || !m_templates->FindTemplate(filed->GetName()))
        return nullptr;
      return transmission->TakePreassignedStrategy(number);
    };
    if (!on)
      hooks.takePreassigned = nullptr; // the appliers' own: the send path's table
    m_applierSlots->SetOrderGroupHooks(hooks);
  }
  if (m_commandHooks) {
    // The check looks the name up when it is asked, so templates loaded or replaced later count
    // without a new installation.
    if (on)
      m_commandHooks->SetStrategyTemplateCheck(
          [this](const std::string &name) { return m_templates && m_templates->FindTemplate(name) != nullptr; });
    else
      m_commandHooks->SetStrategyTemplateCheck(nullptr);
  }
}

// --- the station

std::string DocumentStrategies::GetBranch() const { return m_session.GetBranch(); }
std::string DocumentStrategies::GetTrader() const { return m_session.GetTraderName(); }
std::string DocumentStrategies::GetStationId() const { return m_session.GetStationId(); }
bool DocumentStrategies::IsStartupMode() const { return m_router && m_router->IsStartupMode(); }
bool DocumentStrategies::IsMyBranch(const std::string &branch) const {
  return m_classification && m_classification->IsMyBranch(branch);
}
bool DocumentStrategies::IsNasdaqSymbol(const std::string &symbol) {
  return m_classification && m_classification->IsNasdaqSymbol(symbol);
}
bool DocumentStrategies::IsExchangeListedSymbol(const std::string &symbol) {
  return m_classification && m_classification->IsExchangeListedSymbol(symbol);
}

std::optional<int64_t> DocumentStrategies::GetClockSkew() const {
  // The measured skew wins over the configured one, and -1 marks either as not set: measured -1
  // with configured 250 gives 250. With both at -1 there is no value, which differs from a skew of
  // 0.
  if (m_session.GetMeasuredSkew() != -1)
    return m_session.GetMeasuredSkew();
  if (m_session.GetConfiguredSkew() != -1)
    return m_session.GetConfiguredSkew();
  return std::nullopt;
}

int32_t DocumentStrategies::GetStrategyKeyFloor() const {
  // The manager is asked for at each call rather than kept, as it may be absent while its source
  // exists; the floor is then 0.
  MasterSlaveManager *parents = m_parents ? m_parents->Manager() : nullptr;
  return parents ? parents->GetStrategyKeyFloor() : 0;
}

// --- the order router

int DocumentStrategies::SendStrategyMessage(const RouterStrategyMessage &message) {
  // Without a router the result is the same code the outbox uses for no session, so callers handle
  // both cases alike.
  return m_router ? m_router->Outbox().StrategyMessage(message) : RouterOutbox::kNoSession;
}

int DocumentStrategies::SendRouterNotice(dov::NoticeMessage &notice) {
  return m_router ? m_router->Outbox().Notice(notice) : RouterOutbox::kNoSession;
}

std::string DocumentStrategies::UploadFileHome(const std::string &path) {
  // Success is the empty string and anything else is the reason, so every failing path has to
  // return some text.
  if (m_uploads == nullptr)
    return "upload service not available";
  // The file is sent under its bare name: "/tmp/out/a.csv" becomes "a.csv". A path without a slash
  // also works, since npos + 1 wraps to 0 and the whole path is taken.
  const std::string name = path.substr(path.find_last_of('/') + 1);
  if (m_uploads->SendFileToHomeOffice(path, name, nullptr) == dov::kUploadOk)
    return {};
  const std::string error = m_uploads->GetLastUploadError();
  // The service may fail without giving a text; an empty one would read as success, so a message
  // is made up from the file name.
  return error.empty() ? "upload of " + name + " failed" : error;
}

void DocumentStrategies::UploadTraceLogHome() {
  if (m_uploads != nullptr)
    m_uploads->SendFilesToHomeOffice("Qel.Bug", nullptr);
}

void DocumentStrategies::SetTraceLogUploadAtExit() {
  if (m_uploads != nullptr)
    m_uploads->SetUploadAtExit(true);
}

bool DocumentStrategies::HasRouterClient() const { return m_router && m_router->FromServer(); }

size_t DocumentStrategies::GetRouterOutgoingCount() const {
  // The client can be missing while the router exists, so both are tested; nothing is waiting to
  // go out in either case.
  CFromServer *client = m_router ? m_router->FromServer() : nullptr;
  return client ? client->GetPendingCount() : 0;
}

void DocumentStrategies::SendNotice(const StrategyNotice &notice) {
  if (!m_stationAppliers)
    return;
  // An empty text is normal and means quantity 0. A text that does not read as a 32-bit number
  // also becomes 0 and is logged, but the notice still goes out, since its text matters more than
  // the number.
  int32_t quantity = 0;
  if (!notice.quantity.empty()) {
    const dov::NumberOr<int32_t> read = dov::ReadInt32(notice.quantity, "strategy notice quantity");
    if (read)
      quantity = *read;
    else
      BugOutLog(1, kDocumentStrategiesSource, __LINE__,
                "DocumentStrategies::SendNotice() quantity [%s] left out of the notice", notice.quantity.c_str());
  }
  m_stationAppliers->SendNotice(NoticeArgs{.text = notice.text,
                                           .errorLevel = notice.errorLevel,
                                           .branch = notice.branch,
                                           .station = notice.station,
                                           .groupId = notice.group,
                                           .customer = notice.customer,
                                           .type = notice.type,
                                           .beep = notice.beep,
                                           .symbol = notice.symbol,
                                           .price = notice.price,
                                           .quantity = quantity});
}

std::string DocumentStrategies::ResolveDestination(const std::string &route, const std::string &symbol, bool option,
                                                   bool basket, bool child, bool pair, bool spread) {
  // The destinations are reached through the applier role, so without it the route cannot be
  // resolved and comes back empty.
  if (!m_appliers)
    return {};
  return m_appliers->Appliers().Destinations().ResolveDestination(
      route, symbol, {.option = option, .basket = basket, .child = child, .pair = pair, .spread = spread});
}

std::string DocumentStrategies::GetBestExchangeRoute(const std::string &side, const std::string &symbol) {
  return m_transmission ? m_transmission->GetBestExchangeRoute(side, symbol) : std::string();
}

// --- limits: silent, the strategy reports what failed

bool DocumentStrategies::IsMyCustomer(const std::string &account) {
  return m_checks && m_checks->IsMyCustomer(account);
}

bool DocumentStrategies::CheckShareLimit(int32_t quantity, const std::string &, const std::string &,
                                         const std::string &symbol) {
  // The check demands a place to report an override, but the strategy is not told of it. Without
  // the account checks the answer is false, so a missing service never lets a quantity through.
  bool overridden = false;
  return m_checks && m_checks->CheckShareLimit(quantity, overridden, {}, symbol, {}, {}, {}, true);
}

bool DocumentStrategies::CheckDollarLimits(double value, const std::string &account, int32_t quantity,
                                           const std::string &symbol) {
  // Answers false without the account checks, as the share limit does.
  return m_checks && m_checks->CheckDollarLimits(value, {}, quantity, symbol, {}, {}, true, account);
}

// --- securities and quotes

Security *DocumentStrategies::FindOrAddSecurity(const std::string &symbol) {
  Securities *securities = m_station ? m_station->GetSecurities() : nullptr;
  // An empty symbol is refused here, before it could add a nameless entry to the collection.
  if (!securities || symbol.empty())
    return nullptr;
  return securities->FindOrAdd(symbol, kStrategySubscriber, 0, false);
}

const dov::Tarv3Security *DocumentStrategies::FindQuoteRecord(const std::string &symbol) {
  CStockQuoteProcessor *stock = m_quotes ? m_quotes->Stock() : nullptr;
  // The record belongs to the quote processor's table; null means no processor or no record for
  // the symbol.
  return stock ? stock->Quotes().Find(symbol) : nullptr;
}

void DocumentStrategies::SubscribeQuotes(const std::string &symbol, uint32_t mask) {
  CStockQuoteProcessor *stock = m_quotes ? m_quotes->Stock() : nullptr;
  if (!stock || symbol.empty())
    return;
  // Mask 0 asks for the station's entitlement default.
  if (mask == 0)
    stock->SubscribeWithEntitlements(symbol.c_str());
  else
    stock->SubscribeSymbol(symbol.c_str(), mask);
}

bool DocumentStrategies::IsStockQuoteConnected() {
  CStockQuoteProcessor *stock = m_quotes ? m_quotes->Stock() : nullptr;
  return stock && stock->IsConnected();
}

CTimeAndSalesProcessor *DocumentStrategies::GetTimeAndSalesProcessor() {
  // This is the document's own processor, merely lent; MakeTimeAndSalesProcessor below gives the
  // caller one of its own.
  return m_quotes ? m_quotes->TimeAndSales() : nullptr;
}

// The strategies' own processor asks the same host as the document's, so
// both follow one connect state.
std::unique_ptr<CTimeAndSalesProcessor> DocumentStrategies::MakeTimeAndSalesProcessor() {
  if (!m_timeAndSalesHost)
    return nullptr;
  // The processor keeps to the host it is given, so the host has to outlive it. The connection is
  // started before the caller receives it.
  auto processor = std::make_unique<CTimeAndSalesProcessor>(*m_timeAndSalesHost);
  processor->ConnectToQuoteServer();
  return processor;
}

// --- parent orders

MasterOrder *DocumentStrategies::FindMasterOrder(const std::string &name, const std::string &symbol,
                                                 const std::string &instrument) {
  MasterSlaveManager *parents = m_parents ? m_parents->Manager() : nullptr;
  return parents ? parents->FindMasterOrder(name, symbol, instrument) : nullptr;
}

// The driver orders are the strategy commands' ("Assign as Driver...").
MasterOrder *DocumentStrategies::FindDriverOrder(const std::string &name) {
  return m_findDriver ? m_findDriver(name) : nullptr;
}

// The list's or basket's totals are worked out afresh: they are otherwise
// brought up to date only while a window shows the list or basket, and a
// strategy must not follow figures that stopped moving.
std::optional<StrategyTrackedTotals> DocumentStrategies::FindTrackedListOrBasket(const std::string &key,
                                                                                 const std::string &symbol) {
  // Lists are searched before baskets, so a list hides a basket of the same name.
  if (key.empty())
    return std::nullopt;
  if (LiztCollection *lists = m_lists ? m_lists->Lizts() : nullptr) {
    if (Lizt *list = lists->FindByName(key)) {
      // Must come before the totals are read, or the figures could be those of the last time a
      // window was open.
      list->RecalculateTotals();
      const ListTotals &totals = list->Totals();
      return StrategyTrackedTotals{.executedMoney = totals.execValueTotal,
                                   .totalMoney = totals.targetCostAll,
                                   .holdsSymbol = list->FindItem(symbol) != nullptr};
    }
  }
  DocumentBaskets *engine = m_baskets ? m_baskets->Engine() : nullptr;
  if (BasketCollection *baskets = engine ? engine->Collection() : nullptr) {
    if (Basket *basket = baskets->Find(key)) {
      basket->Recalculate();
      const BasketTotals &totals = basket->Totals();
      // Baskets have no target cost of their own in this view: their projected cost takes the
      // place of the list's target cost.
      return StrategyTrackedTotals{.executedMoney = totals.executedMoney,
                                   .totalMoney = totals.money.projectedCost,
                                   .holdsSymbol = basket->FindItem(symbol) != nullptr};
    }
  }
  return std::nullopt;
}

void DocumentStrategies::OnStrategyDoneNotice(Strategy &strategy, MasterOrder *parent, int state) {
  // A strategy without a parent order sends no completion notice, as the notice is built around
  // the parent.
  if (!m_messages || !parent)
    return;
  // Lives on the stack, so the receiver may use the view during the call but must not keep its
  // address.
  NoticeParent view(*parent);
  m_messages->OnStrategyDoneNotice(&strategy, &view, state);
}

// --- the user

std::optional<StrategyScreenRect> DocumentStrategies::GetFirstViewRect() {
  MainFrameSink *frame = m_station ? m_station->Ports().frame : nullptr;
  const std::optional<plat::Rect> view = frame ? frame->FirstViewRect() : std::nullopt;
  if (!view)
    return std::nullopt;
  // Turns edges into a position and a size: left 100 and right 500 become left 100 and width 400.
  return StrategyScreenRect{
      .left = view->left, .top = view->top, .width = view->right - view->left, .height = view->bottom - view->top};
}

void DocumentStrategies::ShowWarningBox(const std::string &text) {
  UserNotifier *notifier = m_station ? m_station->Ports().notifier : nullptr;
  // Logged before the box is shown, so the text is recorded even with no notifier to show it.
  BugOutLog(3, kDocumentStrategiesSource, __LINE__, "DocumentStrategies::ShowWarningBox() %s", text.c_str());
  if (notifier)
    notifier->MessageBox(text, "QEL", plat::kMbOk | plat::kMbIconWarning);
}

void DocumentStrategies::ErrBox(const std::string &message, const std::string &title) {
  BugOutLog(4, kDocumentStrategiesSource, __LINE__, "ErrBox Title[%s]message:%s", title.c_str(), message.c_str());
  UserNotifier *notifier = m_station ? m_station->Ports().notifier : nullptr;
  // Modeless, unlike the warning box above, so the caller goes on without waiting for an answer.
  if (notifier)
    notifier->ShowModelessBox(message, title, plat::kMbOk | plat::kMbIconError);
}

void DocumentStrategies::OnTemplateSetChanged() {
  if (!m_station)
    return;
  // The frame and the windows are separate ports and either may be null, so each is tested by
  // itself.
  const DocumentPorts &ports = m_station->Ports();
  if (ports.frame)
    ports.frame->FillStrategyList();
  // The hot-key window fills its template choices from the same set, so it is told of the change,
  // but only while it is open.
  if (ports.windows && ports.windows->FindByTitle("Hot Keys"))
    ports.windows->NotifyKind(DialogKind(DocumentDialog::kHotKeyOrder), WindowNote::kStrategyListChanged);
}

// --- the machine

std::string DocumentStrategies::GetProgramFolder() const {
  const std::string program = plat::GetModuleFileName();
  const size_t slash = program.find_last_of("/\\");
  // The slash is kept so that a file name can be appended directly: "/opt/app/station" gives
  // "/opt/app/". A program name without a slash gives the current directory.
  return slash == std::string::npos ? std::string("./") : program.substr(0, slash + 1);
}

// Drops the lowest 8 bits of the generator's output and keeps the next 15, so the result runs from
// 0 to 32767.
int DocumentStrategies::Random15() { return static_cast<int>((m_random() >> 8) & 0x7FFF); }

// -- child orders (Strategy_VWAP_Orders.cpp)

std::optional<int64_t> DocumentStrategies::GetSingleOrderShareLimit() {
  // No value means the limit is unknown, not that there is none; a caller must not read it as
  // unlimited.
  if (!m_checks)
    return std::nullopt;
  return m_checks->Settings().singleOrderLimit;
}

std::optional<double> DocumentStrategies::GetDollarLimitInCurrency(const std::string &currency) {
  if (!m_checks)
    return std::nullopt;
  return m_checks->GetDollarLimitInCurrency(currency);
}

// The qualifier is required: the plain name would find this member first and call itself without
// end. The same holds for RouteSupportsMinQuantity below.
bool DocumentStrategies::IsPingCapableRoute(const std::string &route) { return qel::IsPingCapableRoute(route); }

bool DocumentStrategies::RouteSupportsMinQuantity(const std::string &destination) {
  return qel::RouteSupportsMinQuantity(destination);
}

// --- the appliers' new-order hooks

bool DocumentStrategies::HasStrategy(DotOrder &parent) {
  // An order that is no parent has no master order and so counts as having no strategy.
  MasterOrder *master = parent.GetMasterOrder();
  return master && master->zget_pStrategy() != nullptr;
}

void DocumentStrategies::StartPreassignedStrategy(DotOrder &order, const PreassignedStrategy &strategy, int mode) {
  if (!m_manager)
    return;
  // A template gone since the order was sent reaches the manager as none:
  // it tells the router why nothing started.
  StrategyTemplate *found = m_templates ? m_templates->FindTemplate(strategy.GetName()) : nullptr;
  // mode 2 starts it Running, 3 (a parent of a list) Paused.
  m_manager->StartPreassignedStrategy(order, found, mode == 3 ? Strategy::kPausedState : Strategy::kRunning);
}

void DocumentStrategies::OnRecvNewOrder(DotOrder &order) {
  // Between detaching and the next Attach new orders pass by without reaching a strategy.
  if (m_manager)
    m_manager->OnRecvNewOrder(order);
}

} // namespace qel
