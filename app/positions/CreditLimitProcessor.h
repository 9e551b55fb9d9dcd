#pragma once
// The station's session with the credit-limit and risk server. One worker
// thread owns the credit engine for the session's life: it creates the
// engine with its quote client, opens the generation-6 publisher on the
// client's manager and runs the publisher's select loop until the processor
// is destroyed. Everything else here runs on the user-interface thread and
// reads the engine through the engine's own locks.
//
// Threads: the engine pointer and the flags shared with the worker are
// atomics; the publisher pointer is guarded by a lock of its own so that a
// stop request never reaches a publisher the worker has already freed.
// Destruction asks the worker to stop, wakes its select loop and joins it.
//
// Sinks are told of account changes on the worker thread. They are called
// on a copy of the subscriber set, outside the sink lock, and may
// unsubscribe from inside their call; an unsubscribe from another thread
// returns only once a call in progress to that sink has ended.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/positions/CreditLimitSession.h"
#include "libdov/credit/CreditEngineServices.h"
#include "libdov/credit/CreditLimitCheck.h"
#include "libdov/options/MinimumMarginOptimiser.h"
#include "libdov/pubsub/ps6/Ps6Types.h"
#include "platform/core/Types.h"

namespace dov {
class ps6Manager;
class ps6Publisher;
class CTarv6Account;
} // namespace dov

namespace qel {

class CCreditLimitProcessor;

// The link between a processor and the sinks subscribed to it. The
// processor owns it and hands it to each sink it subscribes; a sink
// destroyed while the processor goes waits on its lock, so it never reaches
// a freed processor.
struct CreditSinkLink {
  std::mutex lock;
  CCreditLimitProcessor *processor = nullptr;
};

// A window told (on the credit worker thread) that a credit-limit account
// record changed. It does no window work there: it marks itself and lets
// its own timer pick the change up. Destroying a sink unsubscribes it from
// the processors it was subscribed to that still run.
class QelCreditLimitAccountUpdateSink {
public:
  QelCreditLimitAccountUpdateSink() = default;
  virtual ~QelCreditLimitAccountUpdateSink();
  QelCreditLimitAccountUpdateSink(const QelCreditLimitAccountUpdateSink &) = delete;
  QelCreditLimitAccountUpdateSink &operator=(const QelCreditLimitAccountUpdateSink &) = delete;
  virtual void OnAccountUpdate(dov::CTarv6Account *account) = 0;

  // The processor the sink was last subscribed to; null once it is gone.
  CCreditLimitProcessor *GetSinkProcessor() const;

private:
  friend class CCreditLimitProcessor;
  // Subscribing and destroying a sink happen on the thread that owns it.
  std::vector<std::shared_ptr<CreditSinkLink>> m_links;
};

// What the processor needs of its maker.
// The check switches a group check adds.
enum GroupCheckFlag : uint32_t {
  kGroupAllToMaster = 0x4,   // every order of the group goes to the parent-order route
  kGroupStreetMarket = 0x40, // the account sends a market order to a route off the desk
  kGroupReplacing = 0x2000,  // the group replaces orders already out
};

// One account of a group check and the switches added to its own.
struct GroupCheckAccount {
  std::string account;
  uint32_t extraFlags = 0;
  bool operator==(const GroupCheckAccount &) const = default;
};

// The accounts of a group in the order first met, each with the switches
// its group lines call for (none for a batch without group lines).
std::vector<GroupCheckAccount> PlanGroupCheck(const dov::CreditCheckBatch &batch);

struct CreditProcessorSetup {
  std::string primaryHost;
  std::string backupHost;
  std::string tertiaryHost;
  std::string traderId;
  std::string branch;
  // Read when the session starts; the processor keeps no copy beyond it.
  std::function<std::string()> password;
  // Made on the worker thread, inside the engine; the engine deletes it.
  using ClientFactory = std::function<std::unique_ptr<dov::CreditQuoteClient>(dov::CCreditLimitCheck &engine)>;
  ClientFactory makeClient;
  // Outlive the processor; null: the station's exposure arithmetic and its
  // minimum-margin optimiser (lp_solve).
  dov::CreditExposureModel *exposure = nullptr;
  dov::MinimumMarginOptimiser *optimiser = nullptr;
  // The select loop's pass and the wait before a reconnect.
  int selectTimeoutMs = 250;
  int retryAfterSeconds = 30;
  // The utilisation (whole percent) from which the engine warns: the
  // station's credit warning setting when the session starts
  // (SetWarningLimitPercent changes it later).
  int warningPercent = 80;
};

// What an order does to a server position, by the station's exposure and
// stress arithmetic (sides 'B' and 'S').
class StationExposureModel : public dov::CreditExposureModel {
public:
  double GetBuyMarginRequirement(const dov::CTarv6PositionData &p, int32_t quantity, double money) override;
  double GetSellMarginRequirement(const dov::CTarv6PositionData &p, int32_t quantity, double money) override;
  bool AddsToBucket(const dov::CTarv6PositionData &p, int bucket, char side, int32_t quantity) override;
  double GetScenarioValue(const dov::CTarv6PositionData &p, int bucket, char side, int32_t quantity, double price,
                          int count, double money_price, bool ignore_cost_only) override;
  void ComputeOrderExposure(dov::CTarv6Account &account, dov::CTarv6PositionData *p, char side, int32_t quantity,
                            double price, bool accumulate, int count, double money_price) override;
};

// The section and key of the server's port, and its default.
inline constexpr char kCreditPortSection[] = "Router";
inline constexpr char kCreditPortKey[] = "Tarv6QuotePortNumber";
inline constexpr int kDefaultCreditPort = 2360;
// The credit server's port from the settings ("Router" "Tarv6QuotePortNumber",
// written back); one that is no port (outside 1..65535, no number) is
// refused with a log line and the default used.
int ReadCreditPort();

class CCreditLimitProcessor : public CreditLimitSession, public dov::CreditEngineHost {
public:
  // Reads the port setting (and writes it back so that the key exists);
  // does not connect.
  explicit CCreditLimitProcessor(CreditProcessorSetup setup);
  ~CCreditLimitProcessor() override;
  CCreditLimitProcessor(const CCreditLimitProcessor &) = delete;
  CCreditLimitProcessor &operator=(const CCreditLimitProcessor &) = delete;

  // ---- the session -------------------------------------------------------------
  // Logs on as "<trader>_<branch>" with the trader's password. An exception
  // is logged and swallowed; the processor then stays idle.
  void ConnectToQuoteServer();
  // True when the worker was started: it needs a primary host, a user, a
  // password and a port above 0.
  bool StartSession(const std::string &primary, const std::string &backup, const std::string &tertiary, int port,
                    const std::string &user, const std::string &password);
  bool IsConnected() const;
  bool IsWorkerRunning() const { return m_workerRunning.load(); }
  int GetPort() const { return m_port; }
  const std::string &GetPrimaryHost() const { return m_setup.primaryHost; }
  dov::CCreditLimitCheck *GetEngine() const { return m_engine.load(); }
  // When the server's latest account update arrived (written by the
  // worker); 0 before the first.
  plat::FileTime GetServerTimeStamp() const { return m_serverStamp.load(std::memory_order_relaxed); }

  // ---- accounts and their server records -----------------------------------------
  // The server record of the account (made when missing), with a new
  // request for its data; null without an engine or for an empty name.
  dov::CTarv6Account *FindAccount(const std::string &account);
  dov::StockAndOptionPositions *GetStockAndOptionPositions(const std::string &account, const std::string &underlying);
  // 'O' opening, 'C' closing, 0 when the engine does not know the account.
  char GetOpenCloseIndicator(const std::string &account, const std::string &symbol, char side, int32_t quantity);

  void AddStoppedAccount(const std::string &account);
  void RemoveStoppedAccount(const std::string &account);
  // True and the account's own flags when it has some.
  bool FindAccountCheckFlags(const std::string &account, uint32_t &flags) const;

  // ---- sinks ---------------------------------------------------------------------------
  bool SubscribeAccountSink(QelCreditLimitAccountUpdateSink *sink, dov::CTarv6Account *account);
  // A null account removes every subscription of the sink.
  bool UnsubscribeAccountSink(QelCreditLimitAccountUpdateSink *sink, dov::CTarv6Account *account);

  // ---- CreditEngineHost (worker thread) ------------------------------------------------
  void OnAccountUpdate(dov::CTarv6Data *record, uint32_t a, uint32_t b) override;
  bool IsStopping() const override { return m_stopRequested.load(); }

  // ---- CreditLimitSession -------------------------------------------------------------
  void ConnectToServer() override { ConnectToQuoteServer(); }
  bool IsServerConnected() const override { return IsConnected(); }
  bool HasServerSession() const override;
  // The primary machine the processor was given (the publisher's current
  // host is the worker's to change).
  std::string GetServerName() const override { return m_setup.primaryHost; }
  // Counted by the worker as the server accepts each logon.
  uint64_t GetLogonCount() const override { return m_logons.load(); }
  bool FindAccount(const std::string &account, std::string &name) override;
  int IsOrderAllowed(const std::string &account, const std::string &symbol, char side, int32_t quantity) override;
  bool CheckGroupOrders(const dov::CreditCheckBatch &batch, std::string &error) override;
  void ClearStoppedAccounts() override { m_stopped.clear(); }
  void SetAccountStopped(const std::string &account, bool stopped) override;
  uint32_t GetAccountCheckFlags(const std::string &account) const override;
  void SetAccountCheckFlags(const std::string &account, uint32_t flags) override;
  uint32_t GetGlobalCheckFlags() const override { return m_defaultFlags; }
  void SetGlobalCheckFlags(uint32_t flags) override { m_defaultFlags = flags; }
  // Kept for the engine the worker makes, and handed to the one it runs.
  void SetWarningLimitPercent(int percent) override;
  int GetWarningLimitPercent() const { return m_warningPercent.load(); }
  char ResolveOrderSide(const std::string &account, const std::string &symbol, char side, int32_t quantity) override;
  bool IsAccountStopped(const std::string &account) const override;
  int CheckOrder(const OrderCheck &order, dov::CreditCheckResult &result, std::string &text) override;
  int CheckOrders(const dov::CreditCheckBatch &batch, uint32_t flags, std::string &text) override;
  void SetLastPrice(const std::string &symbol, double price) override;
  void SetReferencePrice(const std::string &symbol, double volatility) override;
  void SetSymbolPrices(const std::string &root, const std::string &underlying, double contractSize,
                       double stockValue) override;

private:
  // The session's logon, wiped when it goes.
  struct SessionLogon {
    std::string user;
    std::string password;
    ~SessionLogon();
  };
  void Worker(std::unique_ptr<SessionLogon> logon);
  void RequestStop();
  void WipeCredentials();
  dov::CreditQuoteClient *Client() const;

  CreditProcessorSetup m_setup;
  int m_port = 0;
  StationExposureModel m_stationExposure;
  dov::LpMinimumMarginOptimiser m_stationOptimiser;

  // Shared with the worker.
  std::atomic<dov::CCreditLimitCheck *> m_engine{nullptr};
  std::atomic<dov::CreditQuoteClient *> m_client{nullptr};
  std::atomic<bool> m_workerRunning{false};
  std::atomic<bool> m_stopRequested{false};
  std::atomic<plat::FileTime> m_serverStamp{0};
  std::atomic<uint64_t> m_logons{0};
  // The warning level: set on the user-interface thread, read by the worker
  // as it makes its engine.
  std::atomic<int> m_warningPercent;
  mutable std::mutex m_publisherLock; // guards m_publisher; stands apart from every other lock
  std::condition_variable m_stopSignal;
  dov::ps6Publisher *m_publisher = nullptr;
  std::thread m_worker;

  // The session's user; the password lives only in the worker's copy.
  std::string m_user;
  bool m_keepUnknownOut = true;

  // User-interface thread only.
  uint32_t m_defaultFlags = 0;
  std::set<std::string> m_stopped;
  std::map<std::string, uint32_t> m_accountFlags;

  // Handed to every sink subscribed; cleared when the processor goes.
  std::shared_ptr<CreditSinkLink> m_sinkLink = std::make_shared<CreditSinkLink>();
  // Sinks: the sink lock guards the two maps and the call in progress.
  mutable std::mutex m_sinkLock;
  std::condition_variable m_sinkIdle;
  std::map<dov::CTarv6Account *, std::set<QelCreditLimitAccountUpdateSink *>> m_sinksByAccount;
  std::map<QelCreditLimitAccountUpdateSink *, std::set<dov::CTarv6Account *>> m_accountsBySink;
  QelCreditLimitAccountUpdateSink *m_inCall = nullptr;
  std::thread::id m_notifier;
};

// The station's own quote client joins the processor here.
std::unique_ptr<dov::CreditQuoteClient> MakeStationCreditClient(dov::CCreditLimitCheck &engine);

} // namespace qel
