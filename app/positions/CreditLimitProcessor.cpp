/*
 * Runs the credit-limit engine on a worker thread and answers questions about accounts, orders and
 * stops from it. The worker makes the engine and its quote client, publishes them through atomic
 * pointers, runs the publisher's loop, and then keeps the engine alive until a stop is requested.
 * Callers load the engine pointer on each call and must expect null before the worker has
 * published it. Account updates go out to the subscribed sinks. m_publisherLock guards the
 * session's publisher and the stop, and m_sinkLock guards the sink maps.
 */
#include "app/positions/CreditLimitProcessor.h"

#include "app/marketdata/exposure/PositionExposure.h"

#include <fmt/printf.h>

#include <exception>
#include <vector>

#include "app/foundation/RouteTables.h"
#include "app/foundation/SettingsTable.h"
#include "libdov/credit/CreditCheckRecords.h"
#include "libdov/credit/QuoteCli6.h"
#include "libdov/log/BugOut.h"
#include "libdov/pubsub/ps6/Ps6Manager.h"
#include "libdov/pubsub/ps6/Ps6Publisher.h"
#include "libdov/pubsub/ps6/Tarv6Account.h"
#include "platform/core/Clock.h"
#include "platform/crypto/Crypt.h"

namespace qel {

namespace {

constexpr const char *kSource = "CreditLimitProcessor.cpp";

void Wipe(std::string &text) {
  if (!text.empty())
    plat::CryptWipe(text.data(), text.size());
  // clear() alone sets the length to zero and may leave the characters in the buffer, so the bytes
  // are overwritten first.
  text.clear();
}

// Both warning codes let the order through as a pass does; CheckGroupOrders refuses on any other
// code.
bool LetsOrderGo(int code) {
  return code == dov::creditcode::kPassed || code == dov::creditcode::kWarnInclOpen ||
         code == dov::creditcode::kWarnExclOpen;
}

} // namespace

// This model hands the engine's questions to the station's own exposure functions. Worker uses it
// when the setup brings no model.
double StationExposureModel::GetBuyMarginRequirement(const dov::CTarv6PositionData &p, int32_t quantity, double money) {
  return ExposureWithBuy(p, quantity, money);
}

double StationExposureModel::GetSellMarginRequirement(const dov::CTarv6PositionData &p, int32_t quantity,
                                                      double money) {
  return ExposureWithSell(p, quantity, money);
}

bool StationExposureModel::AddsToBucket(const dov::CTarv6PositionData &p, int bucket, char side, int32_t quantity) {
  return IsOrderExposedToMove(p, bucket, side, quantity);
}

double StationExposureModel::GetScenarioValue(const dov::CTarv6PositionData &p, int bucket, char side, int32_t quantity,
                                              double price, int count, double money_price, bool ignore_cost_only) {
  return StressedOrderValue(p, bucket, side, quantity, price, count, money_price, ignore_cost_only);
}

void StationExposureModel::ComputeOrderExposure(dov::CTarv6Account &account, dov::CTarv6PositionData *p, char side,
                                                int32_t quantity, double price, bool accumulate, int count,
                                                double money_price) {
  AddScenarioTotals(account, p, side, quantity, price, accumulate, count, money_price);
}

QelCreditLimitAccountUpdateSink::~QelCreditLimitAccountUpdateSink() {
  for (const std::shared_ptr<CreditSinkLink> &link : m_links) {
    // Held across the call so that the processor cannot go away during it: its destructor needs
    // this same lock to clear the pointer.
    std::lock_guard<std::mutex> hold(link->lock);
    if (link->processor)
      link->processor->UnsubscribeAccountSink(this, nullptr);
  }
}

// The last link belongs to the processor the sink subscribed to most recently. The lock covers the
// read alone, so the caller must know that the processor outlives its use of the pointer.
CCreditLimitProcessor *QelCreditLimitAccountUpdateSink::GetSinkProcessor() const {
  if (m_links.empty())
    return nullptr;
  CreditSinkLink &link = *m_links.back();
  std::lock_guard<std::mutex> hold(link.lock);
  return link.processor;
}

namespace {

struct CreditLinkSettings {
  int32_t port = kDefaultCreditPort;
};

// A port outside 1..65535 is refused: the link keeps its default and the
// file keeps what it holds for the user to mend.
void CreditPortInRange(SettingValue &v, const CreditLinkSettings &) {
  // Both ends are allowed: 1 and 65535 pass, while 0, 70000 or text that is no number go on to the
  // default.
  if (v.held.empty() || (!v.unreadable && v.number >= 1 && v.number <= 65535))
    return; // a port, or no value yet (the default, written back)
  BugOutLog(1, "CreditLimitProcessor", __LINE__, "[%s] %s=\"%s\" is no port: %d used", kCreditPortSection,
            kCreditPortKey, v.held.c_str(), kDefaultCreditPort);
  v.number = kDefaultCreditPort;
  v.keepFile = true;
}

} // namespace

int ReadCreditPort() {
  static constexpr SettingRowOf<CreditLinkSettings> kPortRow{
      kCreditPortSection, kCreditPortKey, SettingType::kInt, "2360", WriteBack::kValue, &CreditLinkSettings::port,
      &CreditPortInRange, nullptr};
  CreditLinkSettings settings;
  ReadSettingRow(kPortRow, settings);
  return settings.port;
}

std::unique_ptr<dov::CreditQuoteClient> MakeStationCreditClient(dov::CCreditLimitCheck &engine) {
  return std::make_unique<dov::CQuoteCli6>(engine);
}

CCreditLimitProcessor::CCreditLimitProcessor(CreditProcessorSetup setup)
    : m_setup(std::move(setup)), m_warningPercent(m_setup.warningPercent) {
  m_port = ReadCreditPort();
  // Sinks hold this shared link and not the processor itself, so a sink that outlives the
  // processor finds null in it.
  m_sinkLink->processor = this;
}

// The order matters. The link is cleared first so that no sink's destructor calls in any more; the
// stop comes before the join because the worker waits for it before it frees the engine. Without a
// started session there is no thread to join.
CCreditLimitProcessor::~CCreditLimitProcessor() {
  {
    // The sinks of this processor are dropped with it.
    std::lock_guard<std::mutex> hold(m_sinkLink->lock);
    m_sinkLink->processor = nullptr;
  }
  RequestStop();
  if (m_worker.joinable())
    m_worker.join();
  WipeCredentials();
}

void CCreditLimitProcessor::RequestStop() {
  std::lock_guard<std::mutex> hold(m_publisherLock);
  // Set under the lock, so the worker either sees the flag when it hands over its publisher, or
  // has already handed it over and the publisher is stopped below. The lock also keeps the
  // worker's final wait from missing the notification.
  m_stopRequested.store(true);
  if (dov::CreditQuoteClient *client = m_client.load())
    client->SetSession(nullptr);
  if (m_publisher)
    m_publisher->RequestStop();
  m_stopSignal.notify_all();
}

// The user name is the processor's own copy; the worker's copies of the name and password are
// wiped by SessionLogon.
void CCreditLimitProcessor::WipeCredentials() { Wipe(m_user); }

void CCreditLimitProcessor::ConnectToQuoteServer() {
  try {
    // Trader T1 at branch ABC logs on as "T1_ABC".
    const std::string user = fmt::sprintf("%s_%s", m_setup.traderId, m_setup.branch);
    // Without a password source the password is empty, and StartSession refuses it without
    // starting a thread.
    std::string password = m_setup.password ? m_setup.password() : std::string();
    StartSession(m_setup.primaryHost, m_setup.backupHost, m_setup.tertiaryHost, m_port, user, password);
    Wipe(password);
  } catch (...) {
    BugOutLog(4, kSource, __LINE__, "CCreditLimitProcessor::ConnectToQuoteServer Catch");
  }
}

bool CCreditLimitProcessor::StartSession(const std::string &primary, const std::string &backup,
                                         const std::string &tertiary, int port, const std::string &user,
                                         const std::string &password) {
  // The thread stays joinable until the destructor joins it, so a second start is refused even
  // after the first session's loop has ended.
  if (m_worker.joinable() || m_stopRequested.load())
    return false; // one session per processor
  // Stored before the checks below. A start refused for an empty or invalid value leaves no thread
  // behind, so it can be tried again with other values.
  m_setup.primaryHost = primary;
  m_setup.backupHost = backup;
  m_setup.tertiaryHost = tertiary;
  m_port = port;
  m_keepUnknownOut = false;
  if (primary.empty() || user.empty() || password.empty() || port <= 0)
    return false;
  m_user = user;
  // The worker's copy is the session's; it is wiped when the session ends.
  auto logon = std::make_unique<SessionLogon>();
  logon->user = user;
  logon->password = password;
  m_worker = std::thread(&CCreditLimitProcessor::Worker, this, std::move(logon));
  return true;
}

CCreditLimitProcessor::SessionLogon::~SessionLogon() {
  Wipe(user);
  Wipe(password);
}

// True from the moment the worker hands over its publisher until the select loop ends. It does not
// tell whether the server answers; IsConnected asks the engine that.
bool CCreditLimitProcessor::HasServerSession() const {
  std::lock_guard<std::mutex> hold(m_publisherLock);
  return m_publisher != nullptr;
}

// Works in three steps: make the engine and client, open the publisher and run its loop, then wait
// for the stop. A std::exception in the first two is logged and the worker still goes on to the
// wait, so an engine already published stays valid for its callers.
void CCreditLimitProcessor::Worker(std::unique_ptr<SessionLogon> logon) {
  std::unique_ptr<dov::CCreditLimitCheck> engine;
  try {
    dov::CreditExposureModel &exposure = m_setup.exposure ? *m_setup.exposure : m_stationExposure;
    engine = std::make_unique<dov::CCreditLimitCheck>(
        this,
        [this](dov::CCreditLimitCheck &e) -> std::unique_ptr<dov::CreditQuoteClient> {
          std::unique_ptr<dov::CreditQuoteClient> client = m_setup.makeClient ? m_setup.makeClient(e) : nullptr;
          // The engine's constructor calls this and takes the client over; the raw pointer kept
          // here is how the worker and RequestStop reach it.
          m_client.store(client.get());
          return client;
        },
        exposure, m_setup.optimiser ? m_setup.optimiser : &m_stationOptimiser);
    engine->SetWarningLimitPercentOverride(m_warningPercent.load());
  } catch (const std::exception &e) {
    BugOutLog(1, kSource, __LINE__, "CreditWorkerThread() the credit engine was not made: %s", e.what());
  }
  dov::CreditQuoteClient *client = m_client.load();
  if (engine && client) {
    client->SetKeepUnknownAccountsOut(m_keepUnknownOut);
    // Other threads can use the engine from here on, so the client's unknown-account rule is set
    // before it. Client() also gives null until this store.
    m_engine.store(engine.get());
    // A level set while the engine was being made may have missed it: once
    // the engine is published every new level reaches it from the setter,
    // and the loop makes the last one stand.
    for (int level = m_warningPercent.load();; level = m_warningPercent.load()) {
      // If 80 was loaded and a setter stores 90 before the check below, 90 differs from 80 and the
      // next round sets 90.
      engine->SetWarningLimitPercentOverride(level);
      if (m_warningPercent.load() == level)
        break;
    }
    m_workerRunning.store(true);
    dov::ps6Publisher *publisher = nullptr;
    try {
      if (dov::ps6Manager *manager = client->GetManager())
        publisher = manager->OpenPublisher(m_setup.primaryHost, m_setup.backupHost, m_setup.tertiaryHost, m_port,
                                           logon->user, logon->password, 0);
    } catch (const std::exception &e) {
      BugOutLog(1, kSource, __LINE__, "CreditWorkerThread() the publisher was not opened: %s", e.what());
    }
    if (publisher) {
      publisher->SetSelectTimeoutMs(m_setup.selectTimeoutMs);
      publisher->SetRetryAfterSeconds(m_setup.retryAfterSeconds);
      publisher->SetEncryptionWanted(true);
      publisher->SetLogonFollower([this] { m_logons.fetch_add(1); });
      {
        std::lock_guard<std::mutex> hold(m_publisherLock);
        m_publisher = publisher;
        // A stop asked for while the publisher was being opened found m_publisher null and could
        // not reach it. It is passed on here, before the loop starts.
        if (m_stopRequested.load())
          publisher->RequestStop();
        else
          client->SetSession(publisher);
      }
      try {
        // Runs without m_publisherLock, so that RequestStop can take the lock and reach the
        // publisher while the loop is going.
        publisher->Poll();
      } catch (const std::exception &e) {
        BugOutLog(1, kSource, __LINE__, "CreditWorkerThread() the select loop ended: %s", e.what());
      }
      // The publisher is withdrawn under the lock, so a later RequestStop finds null and does not
      // call one whose loop is over.
      std::lock_guard<std::mutex> hold(m_publisherLock);
      m_publisher = nullptr;
      client->SetSession(nullptr);
    }
  } else if (engine) {
    BugOutLog(1, kSource, __LINE__, "CreditWorkerThread() no quote client: the credit-limit server stays down");
  }
  // Wipes the worker's name and password now, since the wait below can last as long as the
  // processor does.
  logon.reset();
  {
    // The user-interface thread reads the engine without a lock: it goes
    // only once the processor is being destroyed.
    std::unique_lock<std::mutex> hold(m_publisherLock);
    // The condition is tested before sleeping, so a stop that came earlier ends the wait at once.
    m_stopSignal.wait(hold, [&] { return m_stopRequested.load(); });
    m_client.store(nullptr);
  }
  // The pointer goes before the engine, so a call that loads it from now on finds null.
  m_engine.store(nullptr);
  engine.reset();
  m_workerRunning.store(false);
}

// The worker stores m_client while the engine is still being built; testing m_engine keeps callers
// away from it until the engine is ready.
dov::CreditQuoteClient *CCreditLimitProcessor::Client() const { return m_engine.load() ? m_client.load() : nullptr; }

void CCreditLimitProcessor::SetWarningLimitPercent(int percent) {
  // Stored before the engine is looked up. The other way round, a setter could find no engine
  // while the worker had already read the old level for the last time.
  m_warningPercent.store(percent);
  if (dov::CCreditLimitCheck *engine = m_engine.load())
    engine->SetWarningLimitPercentOverride(percent);
}

bool CCreditLimitProcessor::IsConnected() const {
  const dov::CCreditLimitCheck *engine = m_engine.load();
  return engine && engine->IsConnected();
}

// ---- accounts ------------------------------------------------------------------------

dov::CTarv6Account *CCreditLimitProcessor::FindAccount(const std::string &account) {
  dov::CCreditLimitCheck *engine = m_engine.load();
  if (!engine || account.empty())
    return nullptr;
  // A new check account asks for its record's data itself; a known one is
  // asked for again, and the server answers with the current data.
  if (engine->FindAccount(account))
    return engine->AddAccountTopic(account);
  // Asking for an account the engine does not hold adds it, so a record returned here does not
  // mean that the account was known before.
  dov::CreditCheckAccount *made = engine->GetOrAddCheckAccount(account);
  return made ? made->GetServerAccount() : nullptr;
}

// The name is written only when a record is found; on false the caller's string is unchanged.
bool CCreditLimitProcessor::FindAccount(const std::string &account, std::string &name) {
  const dov::CTarv6Account *record = FindAccount(account);
  if (!record)
    return false;
  name = record->GetName();
  return true;
}

dov::StockAndOptionPositions *CCreditLimitProcessor::GetStockAndOptionPositions(const std::string &account,
                                                                                const std::string &underlying) {
  dov::CCreditLimitCheck *engine = m_engine.load();
  return engine ? engine->GetStockAndOptionPositions(account, underlying) : nullptr;
}

char CCreditLimitProcessor::GetOpenCloseIndicator(const std::string &account, const std::string &symbol, char side,
                                                  int32_t quantity) {
  // Looks in the engine directly and not through this class's FindAccount, so asking does not add
  // the account. The answer is 0 without an engine or for an unknown account.
  dov::CCreditLimitCheck *engine = m_engine.load();
  dov::CreditCheckAccount *found = engine ? engine->FindAccount(account) : nullptr;
  return found ? found->GetOpenCloseIndicator(symbol, side, quantity) : 0;
}

// Gives the open/close indicator as an int and checks no limit; 0 covers a missing engine and an
// unknown account too.
int CCreditLimitProcessor::IsOrderAllowed(const std::string &account, const std::string &symbol, char side,
                                          int32_t quantity) {
  return GetOpenCloseIndicator(account, symbol, side, quantity);
}

char CCreditLimitProcessor::ResolveOrderSide(const std::string &account, const std::string &symbol, char side,
                                             int32_t quantity) {
  dov::CCreditLimitCheck *engine = m_engine.load();
  dov::CreditCheckAccount *found = engine ? engine->FindAccount(account) : nullptr;
  // The side comes back as given when there is no engine or the account is unknown.
  return found ? found->ResolveSellSide(symbol, side, quantity) : side;
}

void CCreditLimitProcessor::AddStoppedAccount(const std::string &account) {
  if (!account.empty())
    m_stopped.insert(account);
}

void CCreditLimitProcessor::RemoveStoppedAccount(const std::string &account) {
  if (!account.empty())
    m_stopped.erase(account);
}

void CCreditLimitProcessor::SetAccountStopped(const std::string &account, bool stopped) {
  if (stopped)
    AddStoppedAccount(account);
  else
    RemoveStoppedAccount(account);
}

bool CCreditLimitProcessor::IsAccountStopped(const std::string &account) const {
  // The station's own stops count without an engine. The server's stops are asked separately, so
  // RemoveStoppedAccount does not lift one of those.
  if (!m_stopped.empty() && m_stopped.count(account))
    return true;
  dov::CCreditLimitCheck *engine = m_engine.load();
  return engine && engine->IsAccountStoppedByServer(account);
}

// flags is left alone when the account has no entry; CheckGroupOrders relies on this to keep its
// default.
bool CCreditLimitProcessor::FindAccountCheckFlags(const std::string &account, uint32_t &flags) const {
  if (account.empty())
    return false;
  const auto it = m_accountFlags.find(account);
  if (it == m_accountFlags.end())
    return false;
  flags = it->second;
  return true;
}

uint32_t CCreditLimitProcessor::GetAccountCheckFlags(const std::string &account) const {
  uint32_t flags = 0;
  // An account without an entry and one set to 0 both give 0; FindAccountCheckFlags tells them
  // apart.
  return FindAccountCheckFlags(account, flags) ? flags : 0;
}

// Setting 0 still makes an entry, and that entry then replaces the default flags in a group check.
void CCreditLimitProcessor::SetAccountCheckFlags(const std::string &account, uint32_t flags) {
  if (!account.empty())
    m_accountFlags[account] = flags;
}

// ---- checks ------------------------------------------------------------------------------

int CCreditLimitProcessor::CheckOrder(const OrderCheck &order, dov::CreditCheckResult &result, std::string &text) {
  try {
    return dov::CheckOrderOnEngine(m_engine.load(), order.account, order.symbol, order.route.c_str(), order.quantity,
                                   order.side, order.priceInDollars, result, text, order.flags,
                                   static_cast<float>(order.tierValue), order.tierNumber, order.openClose);
  } catch (const std::exception &e) {
    BugOutLog(1, kSource, __LINE__, "CCreditLimitProcessor::CheckOrder() %s %s: %s", order.account.c_str(),
              order.symbol.c_str(), e.what());
  }
  // A check that threw must not read as a pass, so the caller gets the issue code with a general
  // text and the log has the details.
  text = "Credit Limit Issue";
  return dov::creditcode::kIssue;
}

int CCreditLimitProcessor::CheckOrders(const dov::CreditCheckBatch &batch, uint32_t flags, std::string &text) {
  try {
    // The detailed result is dropped here; callers get the code and the text.
    dov::CreditCheckResult result;
    return dov::CheckOrdersOnEngine(m_engine.load(), batch, result, text, flags);
  } catch (const std::exception &e) {
    BugOutLog(1, kSource, __LINE__, "CCreditLimitProcessor::CheckOrders() %zu orders: %s", batch.size(), e.what());
  }
  text = "Credit Limit Issue";
  return dov::creditcode::kIssue;
}

// Gives one entry per account in the order they first appear: lines for A, B and A give A, then B.
// A batch without group lines takes its accounts from the orders, and the replacing flag is the
// only one they can get.
std::vector<GroupCheckAccount> PlanGroupCheck(const dov::CreditCheckBatch &batch) {
  std::vector<GroupCheckAccount> plan;
  // The pointer returned is good until the next push_back, which may move the entries, so the loop
  // below asks again for each line.
  auto find = [&plan](const std::string &account) {
    for (GroupCheckAccount &entry : plan)
      if (entry.account == account)
        return &entry;
    plan.push_back(GroupCheckAccount{account, 0});
    return &plan.back();
  };
  const std::vector<dov::CreditCheckBatch::GroupLine> &lines = batch.GroupLines();
  if (lines.empty()) {
    for (const auto &[customer, order] : batch.ByCustomer()) {
      (void)order;
      find(customer);
    }
  }
  // False for a batch without lines; otherwise the loop below, having nothing to look at, would
  // leave it as all to MASTER.
  bool allToMaster = !lines.empty();
  for (const dov::CreditCheckBatch::GroupLine &line : lines) {
    GroupCheckAccount *entry = find(line.customer);
    // One such line marks the account for the whole batch, whatever its other lines hold.
    if (line.priceText == "MKT" && !IsDeskRoute(line.route, 0))
      entry->extraFlags |= kGroupStreetMarket;
    if (line.route != "MASTER")
      allToMaster = false;
  }
  // A second pass is needed because whether all lines go to MASTER is known only after the last
  // one.
  for (GroupCheckAccount &entry : plan) {
    if (allToMaster)
      entry.extraFlags |= kGroupAllToMaster;
    if (batch.IsReplacing())
      entry.extraFlags |= kGroupReplacing;
  }
  return plan;
}

bool CCreditLimitProcessor::CheckGroupOrders(const dov::CreditCheckBatch &batch, std::string &error) {
  error.clear();
  if (!IsConnected()) {
    error = "Tarv6 connection is down.  Order not allowed.";
    return false;
  }
  // Returns false with the error still empty, unlike the refusals, which all bring a text.
  if (batch.empty())
    return false;
  // The whole batch is checked once per account, with that account's flags.
  for (const GroupCheckAccount &entry : PlanGroupCheck(batch)) {
    // The account's own flags replace the default and are not added to it; the plan's extra flags
    // are then added to whichever stands.
    uint32_t flags = m_defaultFlags;
    FindAccountCheckFlags(entry.account, flags);
    std::string message;
    const int code = CheckOrders(batch, flags | entry.extraFlags, message);
    // The first refusal ends the check. A warning lets the loop go on, and its message is not
    // passed to the caller.
    if (!LetsOrderGo(code)) {
      error = "Tarv6 (QEL) GROUP ORDER Credit Check Error " + entry.account + " " + message;
      return false;
    }
  }
  return true;
}

// ---- the engine's quote memory ------------------------------------------------------------

void CCreditLimitProcessor::SetLastPrice(const std::string &symbol, double price) {
  // Without a published client the value is dropped and not kept for later; the two setters below
  // do the same.
  if (dov::CreditQuoteClient *client = Client())
    client->SetLastPrice(symbol, price);
}

void CCreditLimitProcessor::SetReferencePrice(const std::string &symbol, double volatility) {
  // The value goes to the client as the symbol's volatility, whatever the method's name suggests.
  if (dov::CreditQuoteClient *client = Client())
    client->SetVolatility(symbol, volatility);
}

void CCreditLimitProcessor::SetSymbolPrices(const std::string &root, const std::string &underlying, double contractSize,
                                            double stockValue) {
  if (dov::CreditQuoteClient *client = Client())
    client->SetSymbolTerms(root, underlying, contractSize, stockValue);
}

// ---- sinks ---------------------------------------------------------------------------------

bool CCreditLimitProcessor::SubscribeAccountSink(QelCreditLimitAccountUpdateSink *sink, dov::CTarv6Account *account) {
  if (!sink || !account)
    return false;
  std::vector<std::shared_ptr<CreditSinkLink>> &links = sink->m_links;
  // Moves this processor's link to the end without doubling it, because GetSinkProcessor takes the
  // last one.
  if (links.empty() || links.back() != m_sinkLink) {
    std::erase(links, m_sinkLink);
    links.push_back(m_sinkLink);
  }
  std::lock_guard<std::mutex> hold(m_sinkLock);
  // The two maps mirror each other and must change together: updates look up by account, and
  // dropping a whole sink looks up by sink. Subscribing twice adds nothing.
  m_sinksByAccount[account].insert(sink);
  m_accountsBySink[sink].insert(account);
  return true;
}

// A null account drops the sink from all its accounts. The answer is true even when nothing was
// subscribed.
bool CCreditLimitProcessor::UnsubscribeAccountSink(QelCreditLimitAccountUpdateSink *sink, dov::CTarv6Account *account) {
  if (!sink)
    return false;
  std::unique_lock<std::mutex> hold(m_sinkLock);
  auto drop = [&](dov::CTarv6Account *record) {
    const auto it = m_sinksByAccount.find(record);
    if (it == m_sinksByAccount.end())
      return;
    it->second.erase(sink);
    if (it->second.empty())
      m_sinksByAccount.erase(it);
  };
  const auto mine = m_accountsBySink.find(sink);
  if (account) {
    drop(account);
    if (mine != m_accountsBySink.end()) {
      mine->second.erase(account);
      if (mine->second.empty())
        m_accountsBySink.erase(mine);
    }
  } else if (mine != m_accountsBySink.end()) {
    // drop changes only the map by account, so the set walked here stays intact until it is erased
    // below.
    for (dov::CTarv6Account *record : mine->second)
      drop(record);
    m_accountsBySink.erase(mine);
  }
  // A sink may unsubscribe inside its own call; any other thread waits for
  // that call to end so that the sink can be freed once this returns.
  if (std::this_thread::get_id() != m_notifier)
    m_sinkIdle.wait(hold, [&] { return m_inCall != sink; });
  return true;
}

void CCreditLimitProcessor::OnAccountUpdate(dov::CTarv6Data *record, uint32_t, uint32_t) {
  // Records of other types are ignored and do not move the server stamp.
  auto *account = dynamic_cast<dov::CTarv6Account *>(record);
  if (!account)
    return;
  m_serverStamp.store(plat::GetSystemTimeAsFileTime(), std::memory_order_relaxed);
  std::unique_lock<std::mutex> hold(m_sinkLock);
  const auto it = m_sinksByAccount.find(account);
  if (it == m_sinksByAccount.end())
    return;
  // A copy, because the lock is released during each call and sinks may subscribe or unsubscribe
  // meanwhile, which would upset a walk over the live set.
  const std::set<QelCreditLimitAccountUpdateSink *> sinks = it->second;
  // Lets UnsubscribeAccountSink recognise a call made from inside a sink, which would otherwise
  // wait for its own call to end.
  m_notifier = std::this_thread::get_id();
  for (QelCreditLimitAccountUpdateSink *sink : sinks) {
    // Skip a sink that an earlier call of this round unsubscribed.
    const auto now = m_sinksByAccount.find(account);
    if (now == m_sinksByAccount.end() || !now->second.count(sink))
      continue;
    // Set before the lock is released, so another thread that unsubscribes this sink sees the call
    // and waits for it. The release lets the sink itself subscribe or unsubscribe, since both take
    // m_sinkLock.
    m_inCall = sink;
    hold.unlock();
    try {
      sink->OnAccountUpdate(account);
    } catch (const std::exception &e) {
      // One sink's std::exception is logged and the remaining sinks still get the update.
      BugOutLog(1, kSource, __LINE__, "CCreditLimitProcessor::OnAccountUpdate() a sink of %s failed: %s",
                account->GetName().c_str(), e.what());
    }
    hold.lock();
    m_inCall = nullptr;
    // Wakes threads in UnsubscribeAccountSink that are waiting for this sink's call to end.
    m_sinkIdle.notify_all();
  }
  m_notifier = std::thread::id();
}

} // namespace qel
