#include "app/positions/CreditLimitProcessor.h"

#include "app/marketdata/exposure/PositionExposure.h"

#include <fmt/printf.h>

#include <exception>
#include <vector>

#include "libdov/credit/CreditCheckRecords.h"
#include "libdov/credit/QuoteCli6.h"
#include "libdov/log/BugOut.h"
#include "libdov/pubsub/ps6/Ps6Manager.h"
#include "libdov/pubsub/ps6/Ps6Publisher.h"
#include "libdov/pubsub/ps6/Tarv6Account.h"
#include "libdov/settings/IniSettings.h"
#include "platform/crypto/Crypt.h"

namespace qel {

namespace {

constexpr const char *kSource = "CreditLimitProcessor.cpp";

// The one link from sinks to the running processor. A sink destroyed while
// the processor goes waits on this lock, so it never reaches a freed one.
struct SinkLink {
  std::mutex lock;
  CCreditLimitProcessor *processor = nullptr;
};

SinkLink &GetSinkLink() {
  static SinkLink link;
  return link;
}

void Wipe(std::string &text) {
  if (!text.empty())
    plat::CryptWipe(text.data(), text.size());
  text.clear();
}

bool LetsOrderGo(int code) {
  return code == dov::creditcode::kPassed || code == dov::creditcode::kWarnInclOpen ||
         code == dov::creditcode::kWarnExclOpen;
}

} // namespace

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
  SinkLink &link = GetSinkLink();
  std::lock_guard<std::mutex> hold(link.lock);
  if (link.processor)
    link.processor->UnsubscribeAccountSink(this, nullptr);
}

std::unique_ptr<dov::CreditQuoteClient> MakeStationCreditClient(dov::CCreditLimitCheck &engine) {
  return std::make_unique<dov::CQuoteCli6>(engine);
}

CCreditLimitProcessor::CCreditLimitProcessor(CreditProcessorSetup setup) : setup_(std::move(setup)) {
  port_ = dov::GetIniInt(kCreditPortSection, kCreditPortKey, kDefaultCreditPort);
  dov::WriteIniInt(kCreditPortSection, kCreditPortKey, port_);
  SinkLink &link = GetSinkLink();
  std::lock_guard<std::mutex> hold(link.lock);
  link.processor = this;
}

CCreditLimitProcessor::~CCreditLimitProcessor() {
  {
    // The sinks of this processor are dropped with it.
    SinkLink &link = GetSinkLink();
    std::lock_guard<std::mutex> hold(link.lock);
    if (link.processor == this)
      link.processor = nullptr;
  }
  RequestStop();
  if (worker_.joinable())
    worker_.join();
  WipeCredentials();
}

CCreditLimitProcessor *CCreditLimitProcessor::GetSinkProcessor() {
  SinkLink &link = GetSinkLink();
  std::lock_guard<std::mutex> hold(link.lock);
  return link.processor;
}

void CCreditLimitProcessor::RequestStop() {
  std::lock_guard<std::mutex> hold(publisher_lock_);
  stop_requested_.store(true);
  if (dov::CreditQuoteClient *client = client_.load())
    client->SetSession(nullptr);
  if (publisher_)
    publisher_->RequestStop();
  stop_signal_.notify_all();
}

void CCreditLimitProcessor::WipeCredentials() { Wipe(user_); }

void CCreditLimitProcessor::ConnectToQuoteServer() {
  try {
    const std::string user = fmt::sprintf("%s_%s", setup_.traderId, setup_.branch);
    std::string password = setup_.password ? setup_.password() : std::string();
    StartSession(setup_.primaryHost, setup_.backupHost, setup_.tertiaryHost, port_, user, password);
    Wipe(password);
  } catch (...) {
    BugOutLog(4, kSource, __LINE__, "CCreditLimitProcessor::ConnectToQuoteServer Catch");
  }
}

bool CCreditLimitProcessor::StartSession(const std::string &primary, const std::string &backup,
                                         const std::string &tertiary, int port, const std::string &user,
                                         const std::string &password) {
  if (worker_.joinable() || stop_requested_.load())
    return false; // one session per processor
  setup_.primaryHost = primary;
  setup_.backupHost = backup;
  setup_.tertiaryHost = tertiary;
  port_ = port;
  keep_unknown_out_ = false;
  if (primary.empty() || user.empty() || password.empty() || port <= 0)
    return false;
  user_ = user;
  // The worker's copy is the session's; it is wiped when the session ends.
  auto logon = std::make_unique<SessionLogon>();
  logon->user = user;
  logon->password = password;
  worker_ = std::thread(&CCreditLimitProcessor::Worker, this, std::move(logon));
  return true;
}

CCreditLimitProcessor::SessionLogon::~SessionLogon() {
  Wipe(user);
  Wipe(password);
}

void CCreditLimitProcessor::Worker(std::unique_ptr<SessionLogon> logon) {
  std::unique_ptr<dov::CCreditLimitCheck> engine;
  try {
    dov::CreditExposureModel &exposure = setup_.exposure ? *setup_.exposure : station_exposure_;
    engine = std::make_unique<dov::CCreditLimitCheck>(
        this,
        [this](dov::CCreditLimitCheck &e) -> std::unique_ptr<dov::CreditQuoteClient> {
          std::unique_ptr<dov::CreditQuoteClient> client = setup_.makeClient ? setup_.makeClient(e) : nullptr;
          client_.store(client.get());
          return client;
        },
        exposure, setup_.optimiser);
  } catch (const std::exception &e) {
    BugOutLog(1, kSource, __LINE__, "CreditWorkerThread() the credit engine was not made: %s", e.what());
  }
  dov::CreditQuoteClient *client = client_.load();
  if (engine && client) {
    client->SetKeepUnknownAccountsOut(keep_unknown_out_);
    engine_.store(engine.get());
    worker_running_.store(true);
    dov::ps6Publisher *publisher = nullptr;
    try {
      if (dov::ps6Manager *manager = client->GetManager())
        publisher = manager->OpenPublisher(setup_.primaryHost, setup_.backupHost, setup_.tertiaryHost, port_,
                                           logon->user, logon->password, 0);
    } catch (const std::exception &e) {
      BugOutLog(1, kSource, __LINE__, "CreditWorkerThread() the publisher was not opened: %s", e.what());
    }
    if (publisher) {
      publisher->SetSelectTimeoutMs(setup_.selectTimeoutMs);
      publisher->SetRetryAfterSeconds(setup_.retryAfterSeconds);
      publisher->SetEncryptionWanted(true);
      {
        std::lock_guard<std::mutex> hold(publisher_lock_);
        publisher_ = publisher;
        if (stop_requested_.load())
          publisher->RequestStop();
        else
          client->SetSession(publisher);
      }
      try {
        publisher->Poll();
      } catch (const std::exception &e) {
        BugOutLog(1, kSource, __LINE__, "CreditWorkerThread() the select loop ended: %s", e.what());
      }
      std::lock_guard<std::mutex> hold(publisher_lock_);
      publisher_ = nullptr;
      client->SetSession(nullptr);
    }
  } else if (engine) {
    BugOutLog(1, kSource, __LINE__, "CreditWorkerThread() no quote client: the credit-limit server stays down");
  }
  logon.reset();
  {
    // The user-interface thread reads the engine without a lock: it goes
    // only once the processor is being destroyed.
    std::unique_lock<std::mutex> hold(publisher_lock_);
    stop_signal_.wait(hold, [&] { return stop_requested_.load(); });
    client_.store(nullptr);
  }
  engine_.store(nullptr);
  engine.reset();
  worker_running_.store(false);
}

dov::CreditQuoteClient *CCreditLimitProcessor::Client() const { return engine_.load() ? client_.load() : nullptr; }

bool CCreditLimitProcessor::IsConnected() const {
  const dov::CCreditLimitCheck *engine = engine_.load();
  return engine && engine->IsConnected();
}

// ---- accounts ------------------------------------------------------------------------

dov::CTarv6Account *CCreditLimitProcessor::FindAccount(const std::string &account) {
  dov::CCreditLimitCheck *engine = engine_.load();
  if (!engine || account.empty())
    return nullptr;
  // A new check account asks for its record's data itself; a known one is
  // asked for again, and the server answers with the current data.
  if (engine->FindAccount(account))
    return engine->AddAccountTopic(account);
  dov::CreditCheckAccount *made = engine->GetOrAddCheckAccount(account);
  return made ? made->GetServerAccount() : nullptr;
}

bool CCreditLimitProcessor::FindAccount(const std::string &account, std::string &name) {
  const dov::CTarv6Account *record = FindAccount(account);
  if (!record)
    return false;
  name = record->GetName();
  return true;
}

dov::StockAndOptionPositions *CCreditLimitProcessor::GetStockAndOptionPositions(const std::string &account,
                                                                                const std::string &underlying) {
  dov::CCreditLimitCheck *engine = engine_.load();
  return engine ? engine->GetStockAndOptionPositions(account, underlying) : nullptr;
}

char CCreditLimitProcessor::GetOpenCloseIndicator(const std::string &account, const std::string &symbol, char side,
                                                  int32_t quantity) {
  dov::CCreditLimitCheck *engine = engine_.load();
  dov::CreditCheckAccount *found = engine ? engine->FindAccount(account) : nullptr;
  return found ? found->GetOpenCloseIndicator(symbol, side, quantity) : 0;
}

int CCreditLimitProcessor::IsOrderAllowed(const std::string &account, const std::string &symbol, char side,
                                          int32_t quantity) {
  return GetOpenCloseIndicator(account, symbol, side, quantity);
}

char CCreditLimitProcessor::ResolveOrderSide(const std::string &account, const std::string &symbol, char side,
                                             int32_t quantity) {
  dov::CCreditLimitCheck *engine = engine_.load();
  dov::CreditCheckAccount *found = engine ? engine->FindAccount(account) : nullptr;
  return found ? found->ResolveSellSide(symbol, side, quantity) : side;
}

void CCreditLimitProcessor::AddStoppedAccount(const std::string &account) {
  if (!account.empty())
    stopped_.insert(account);
}

void CCreditLimitProcessor::RemoveStoppedAccount(const std::string &account) {
  if (!account.empty())
    stopped_.erase(account);
}

void CCreditLimitProcessor::SetAccountStopped(const std::string &account, bool stopped) {
  if (stopped)
    AddStoppedAccount(account);
  else
    RemoveStoppedAccount(account);
}

bool CCreditLimitProcessor::IsAccountStopped(const std::string &account) const {
  if (!stopped_.empty() && stopped_.count(account))
    return true;
  dov::CCreditLimitCheck *engine = engine_.load();
  return engine && engine->IsAccountStoppedByServer(account);
}

bool CCreditLimitProcessor::FindAccountCheckFlags(const std::string &account, uint32_t &flags) const {
  if (account.empty())
    return false;
  const auto it = account_flags_.find(account);
  if (it == account_flags_.end())
    return false;
  flags = it->second;
  return true;
}

uint32_t CCreditLimitProcessor::GetAccountCheckFlags(const std::string &account) const {
  uint32_t flags = 0;
  return FindAccountCheckFlags(account, flags) ? flags : 0;
}

void CCreditLimitProcessor::SetAccountCheckFlags(const std::string &account, uint32_t flags) {
  if (!account.empty())
    account_flags_[account] = flags;
}

// ---- checks ------------------------------------------------------------------------------

int CCreditLimitProcessor::CheckOrder(const OrderCheck &order, dov::CreditCheckResult &result, std::string &text) {
  try {
    return dov::CheckOrderOnEngine(engine_.load(), order.account, order.symbol, order.route.c_str(), order.quantity,
                                   order.side, order.priceInDollars, result, text, order.flags,
                                   static_cast<float>(order.tierValue), order.tierNumber, order.openClose);
  } catch (const std::exception &e) {
    BugOutLog(1, kSource, __LINE__, "CCreditLimitProcessor::CheckOrder() %s %s: %s", order.account.c_str(),
              order.symbol.c_str(), e.what());
  }
  text = "Credit Limit Issue";
  return dov::creditcode::kIssue;
}

int CCreditLimitProcessor::CheckOrders(const dov::CreditCheckBatch &batch, uint32_t flags, std::string &text) {
  try {
    dov::CreditCheckResult result;
    return dov::CheckOrdersOnEngine(engine_.load(), batch, result, text, flags);
  } catch (const std::exception &e) {
    BugOutLog(1, kSource, __LINE__, "CCreditLimitProcessor::CheckOrders() %zu orders: %s", batch.size(), e.what());
  }
  text = "Credit Limit Issue";
  return dov::creditcode::kIssue;
}

bool CCreditLimitProcessor::CheckGroupOrders(const dov::CreditCheckBatch &batch, std::string &error) {
  error.clear();
  if (!IsConnected()) {
    error = "Tarv6 connection is down.  Order not allowed.";
    return false;
  }
  if (batch.empty())
    return false;
  std::vector<std::string> accounts;
  for (const auto &[customer, order] : batch.ByCustomer()) {
    (void)order;
    if (accounts.empty() || accounts.back() != customer)
      accounts.push_back(customer);
  }
  for (const std::string &account : accounts) {
    uint32_t flags = default_flags_;
    FindAccountCheckFlags(account, flags);
    std::string message;
    const int code = CheckOrders(batch, flags, message);
    if (!LetsOrderGo(code)) {
      error = "Tarv6 (QEL) GROUP ORDER Credit Check Error " + account + " " + message;
      return false;
    }
  }
  return true;
}

// ---- the engine's quote memory ------------------------------------------------------------

void CCreditLimitProcessor::SetLastPrice(const std::string &symbol, double price) {
  if (dov::CreditQuoteClient *client = Client())
    client->SetLastPrice(symbol, price);
}

void CCreditLimitProcessor::SetReferencePrice(const std::string &symbol, double volatility) {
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
  std::lock_guard<std::mutex> hold(sink_lock_);
  sinks_by_account_[account].insert(sink);
  accounts_by_sink_[sink].insert(account);
  return true;
}

bool CCreditLimitProcessor::UnsubscribeAccountSink(QelCreditLimitAccountUpdateSink *sink, dov::CTarv6Account *account) {
  if (!sink)
    return false;
  std::unique_lock<std::mutex> hold(sink_lock_);
  auto drop = [&](dov::CTarv6Account *record) {
    const auto it = sinks_by_account_.find(record);
    if (it == sinks_by_account_.end())
      return;
    it->second.erase(sink);
    if (it->second.empty())
      sinks_by_account_.erase(it);
  };
  const auto mine = accounts_by_sink_.find(sink);
  if (account) {
    drop(account);
    if (mine != accounts_by_sink_.end()) {
      mine->second.erase(account);
      if (mine->second.empty())
        accounts_by_sink_.erase(mine);
    }
  } else if (mine != accounts_by_sink_.end()) {
    for (dov::CTarv6Account *record : mine->second)
      drop(record);
    accounts_by_sink_.erase(mine);
  }
  // A sink may unsubscribe inside its own call; any other thread waits for
  // that call to end so that the sink can be freed once this returns.
  if (std::this_thread::get_id() != notifier_)
    sink_idle_.wait(hold, [&] { return in_call_ != sink; });
  return true;
}

void CCreditLimitProcessor::OnAccountUpdate(dov::CTarv6Data *record, uint32_t, uint32_t) {
  auto *account = dynamic_cast<dov::CTarv6Account *>(record);
  if (!account)
    return;
  std::unique_lock<std::mutex> hold(sink_lock_);
  const auto it = sinks_by_account_.find(account);
  if (it == sinks_by_account_.end())
    return;
  const std::set<QelCreditLimitAccountUpdateSink *> sinks = it->second;
  notifier_ = std::this_thread::get_id();
  for (QelCreditLimitAccountUpdateSink *sink : sinks) {
    // Skip a sink that an earlier call of this round unsubscribed.
    const auto now = sinks_by_account_.find(account);
    if (now == sinks_by_account_.end() || !now->second.count(sink))
      continue;
    in_call_ = sink;
    hold.unlock();
    try {
      sink->OnAccountUpdate(account);
    } catch (const std::exception &e) {
      BugOutLog(1, kSource, __LINE__, "CCreditLimitProcessor::OnAccountUpdate() a sink of %s failed: %s",
                account->GetName().c_str(), e.what());
    }
    hold.lock();
    in_call_ = nullptr;
    sink_idle_.notify_all();
  }
  notifier_ = std::thread::id();
}

} // namespace qel
