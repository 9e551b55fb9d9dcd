#pragma once
// The one host of every strategy of the session. It drives the runnable
// strategies from one timer of a hidden window (a share of them per tick,
// round-robin), pauses them all when the stock quote link stays down,
// passes clock changes and price alerts on, queues the strategy messages for
// the router, starts strategies for new orders (a pre-assigned template,
// automatic rules, hosted branches) and serves the strategies (log folder,
// child-order limits, the shared time-and-sales client, the clock skew).
// User-interface thread only.
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/foundation/HiddenWindow.h"
#include "app/tools/strategy/StrategyHost.h"
#include "platform/loop/MessageLoop.h"

namespace dov {
class XmlElement;
}

namespace qel {

class CTimeAndSalesProcessor;
class DotOrder;
class MasterOrder;
class Strategy;
class StrategyTemplate;
class StrategyTemplateManager;
class Strategy_TimeAndSales;

inline constexpr uintptr_t kStrategyTimerId = 388;
// A security's price changed; lParam: the strategy id.
inline constexpr uint32_t kStrategyPriceAlertMessage = 0x802A;
inline constexpr uint32_t kWmTimeChange = 0x001E;

// One automatic-start rule ("AutoStrategy_%02d").
struct AutoStrategyInfo {
  std::string Branch;
  std::string StrategyName;
  std::string Benchmark;
  StrategyTemplate *pTemplate = nullptr;
  std::string Flags;
};

// What a hosted order's customer-extra items ask of its strategy.
struct HostedStrategyRequest {
  StrategyTemplate *pTemplate = nullptr;
  int32_t startTime = 0; // HHMMSS
  int32_t endTime = 0;
  double maxPercentOfVolume = 0;
  double minPercentOfVolume = 0;
  int32_t executionStyle = 0;
  int32_t displaySize = 0;
  int32_t minQuantity = 0;
  bool avoidRemovingLiquidity = false;
  double scalePriceIncrement = 0;
  double scalePriceRangePercent = 0;
  int32_t scaleTierCount = 0;
  int32_t scaleTierAllocMethod = 0;
  double percentMarketOnOpen = 0;
};

// One queued outgoing strategy message.
struct TypeXMessage {
  std::string name; // the destination, at most 15 characters
  char type = 'Z';
  int32_t sequence = 0;
  std::string text;
};

class StrategyManager {
public:
  // The host outlives the manager. Reads its settings and starts itself
  // (hidden window, 300 ms timer).
  explicit StrategyManager(const StrategyRoles &roles);
  ~StrategyManager();
  StrategyManager(const StrategyManager &) = delete;
  StrategyManager &operator=(const StrategyManager &) = delete;

  // What the manager and its strategies ask of the station, role by role.
  const StrategyRoles &Roles() const { return m_roles; }
  void SetTemplateManager(StrategyTemplateManager *templates) { m_pTemplates = templates; }
  StrategyTemplateManager *GetTemplateManager() const { return m_pTemplates; }

  void Start();
  int CreateMyWindow();
  void StartTimer(int intervalMs);
  plat::WindowId GetWindow() const { return m_hWnd; }
  // The interval last given to the timer (ms).
  int GetTargetIntervalMs() const { return m_TargetIntervalMs; }
  // The timer's interval for n registered strategies.
  static int TimerIntervalFor(size_t strategyCount);

  // --- strategies
  // The next strategy serial number (also the strategy key of its children),
  // above every key the day's children carry.
  int32_t NextSerialNumber();
  // Registration (the Strategy constructors) and its counterpart.
  void Add(Strategy *strategy);
  void Remove(Strategy *strategy);
  // The manager owns the strategy from here on; returns it.
  Strategy *Adopt(std::unique_ptr<Strategy> strategy);
  // Sets the strategy Removed, cancels its children when asked, takes it off
  // its parent and the manager and deletes it. Nothing for a Foreign one.
  void DeleteStrategy(Strategy *strategy, bool cancelChildren);
  const std::vector<Strategy *> &GetStrategies() const { return m_Strategies; }
  Strategy *FindStrategyById(int32_t id) const;
  Strategy *FindStrategyByMasterOrderName(const char *name) const;
  int CountRunnableStrategies() const;
  bool AnyRunning() const;
  void PauseAllRunningStrategies();

  // --- services to strategies
  std::string GetMyBranch();
  std::string GetMyTrader();
  std::string GetLogFolder();
  Strategy_TimeAndSales *GetTimeAndSalesClient();
  void StartTimeAndSalesSessionIfNeeded();
  int GetCurrentCPULoadPercent();
  unsigned GetCurrentCPULoadPercentForMyProcess();
  // The names of the failed checks ("Account Permission\t"...), or nullopt.
  std::optional<std::string> CheckChildOrderLimits(const std::string &account, int32_t quantity,
                                                   const std::string &instrument, const std::string &symbol,
                                                   const std::string &priceText, const std::string &orderText,
                                                   double value);
  MasterOrder *FindDriverOrder(const std::string &name);
  void GetNextWindowPosition(int &x, int &y);
  static int GetNewYorkSecondsPastMidnight();
  int GetStrategyDebugLevel() const { return m_StrategyDebugLevel; }
  const std::string &GetOtcMarketOnOpenDest() const { return m_OtcMarketOnOpenDest; }
  const std::string &GetOtcMarketOnCloseDest() const { return m_OtcMarketOnCloseDest; }
  void SetOtcMarketOnOpenDest(std::string dest) { m_OtcMarketOnOpenDest = std::move(dest); }
  void SetOtcMarketOnCloseDest(std::string dest) { m_OtcMarketOnCloseDest = std::move(dest); }

  // --- the clock correction every strategy shares: seconds to add to the
  // local clock by the document's skew, and the consensus of the strategies'
  // own estimates (kept by the VWAP kind); -9999 while unknown.
  int32_t m_AdjustmentForClockSkew_secondsPastMidnight = -9999;
  int32_t m_AdjustmentForClockSkew_fromMySlaves_Consensus = -9999;

  // --- the hidden window's messages
  void OnTimer();
  void OnTimer2();
  void OnTimeChange();
  void OnSecurityPriceChange(int32_t strategyId);

  // --- strategy messages
  bool SendTypeXmsg(const std::string &name, const std::string &text);
  bool SendTypeXmsg_fromQueue();
  std::string GetTypeXDestination();
  void RequestMasterOrderReportGeneration(MasterOrder &parent);
  // Messages of other stations ("<Strategy_...") and this station's own
  // replayed ones; false when not taken. Never throws.
  bool OnRecvMessageTypeX(const std::string &text);
  // The handlers of the root's "Settings", "NewState", "Adjust" and
  // "Control" children; false when the message was not for them.
  bool OnRecvMessageTypeX_StrategySettings(dov::XmlElement &root);
  bool OnRecvMessageTypeX_StrategyState(dov::XmlElement &root);
  bool OnRecvMessageTypeX_StrategyAdjust(dov::XmlElement &root);
  bool OnRecvMessageTypeX_StrategyControl(dov::XmlElement &root);
  const std::deque<TypeXMessage> &GetTypeXQueue() const { return m_TypeXQueue; }

  // --- automatic and hosted starts
  void StartPreassignedStrategy(DotOrder &order, StrategyTemplate *strategyTemplate, int32_t state);
  void OnRecvNewOrder(DotOrder &order);
  void LoadAutoStrategyInfos();
  void LoadHostedBranches();
  bool StratgeyHost_OnRecvNewOrder(DotOrder &order);
  bool StratgeyHost_ParseCustomerExtra(DotOrder &order, HostedStrategyRequest &request);
  void StratgeyHost_ModifyStrategy(Strategy &strategy, HostedStrategyRequest &request, const std::string &orderName,
                                   DotOrder &order);
  void StratgeyHost_ReportError(DotOrder &order, const std::string &text);
  const std::vector<std::unique_ptr<AutoStrategyInfo>> &GetAutoStrategyInfos() const { return m_AutoStrategyInfos; }
  const std::set<std::string> &GetHostedBranches() const { return m_HostedBranches; }
  int GetHostedStartDelay() const { return m_HostedStartDelay; }

  // The teardown: pauses, deletes every strategy and queued message, closes
  // the window; a second call finds nothing left.
  void DestroyMembers();

private:
  static plat::LResult WindowProc(void *owner, plat::WindowId window, uint32_t message, plat::WParam wparam,
                                  plat::LParam lparam);
  void Teardown();
  // Sent by this very station (branch and trader both match).
  bool IsOwnStrategyMessage(const dov::XmlElement &root);
  // The template of a strategy of another branch is kept as "Br__Name".
  std::string RemoteTemplateName(const dov::XmlElement &root);
  // A record given up after its retries: its strategy's commentary says so.
  void NoteDroppedTypeXmsg(const TypeXMessage &message);
  void DeleteOldLogFiles();
  void RunOneStrategy(Strategy &strategy);
  // Done strategies still working out their benchmark.
  void TickPendingBenchmarks();
  // A strategy's handler of a clock step or price alert; an exception halts it.
  void RunGuarded(Strategy &strategy, const char *where, const std::function<void()> &work);
  // Takes the tick's guard for a stretch that pumps messages; the release
  // never drives the counter below 0 (a stale lock may have been cleared).
  void TakeTickGuard(int now);
  void ReleaseTickGuard();
  // One round of the pause's wait: every waiting message of the thread.
  void PumpOnce();

  StrategyRoles m_roles;
  StrategyTemplateManager *m_pTemplates = nullptr;
  std::vector<Strategy *> m_Strategies;
  std::map<int32_t, std::unique_ptr<Strategy>> m_Owned;
  std::atomic<int32_t> m_SerialCounter{0};
  std::string m_MyBranch;
  std::string m_MyTrader;
  std::string m_OtcMarketOnOpenDest;
  std::string m_OtcMarketOnCloseDest;
  std::string m_StrategyLogFolder;
  CTimeAndSalesProcessor *m_pTimeAndSalesProcessor = nullptr;
  std::unique_ptr<CTimeAndSalesProcessor> m_OwnTimeAndSalesProcessor;
  std::unique_ptr<Strategy_TimeAndSales> m_pTimeAndSalesClient;
  int m_CommentaryWindowCount = 0;
  int m_StrategyDebugLevel = 0;
  int m_AlwaysRecordCPUAndMemory = 0;
  std::vector<std::unique_ptr<AutoStrategyInfo>> m_AutoStrategyInfos;
  std::set<std::string> m_HostedBranches;
  bool m_Destroyed = false;
  std::atomic<int32_t> m_OnTimerLock{0};
  int m_OnTimerLockTime = 0;
  std::string m_WhereAmI;
  int m_RunCursor = 0;
  Strategy *m_pStrategyBeingRun = nullptr;
  std::deque<TypeXMessage> m_TypeXQueue;
  int m_TypeXRetryCount = 0;
  int32_t m_TypeXSequence = 0;
  int m_HostedStartDelay = 15;
  int64_t m_LastCPUSampleTime = 0;
  int64_t m_LastKernelTime = 0;
  int64_t m_LastUserTime = 0;
  double m_SmoothedCPUPercent = -123;
  int64_t m_QuoteLinkDownSince = 0;
  plat::WindowId m_hWnd = 0;
  MyWindowClass m_windowClass;
  bool m_OwnTimeAndSalesProcessorTried = false;
  // Throttles of the load log lines (monotonic ms; 0: not yet written).
  uint64_t m_LastUtilizationLogMs = 0;
  uint64_t m_LastCPULogMs = 0;
  bool m_TimerId = false;
  int m_TickCount = 0;
  int m_TargetIntervalMs = 0;
  double m_AvgStrategyRunSeconds = 0;
  double m_AvgTickSeconds = 0;
  double m_OnTimer_Percent_Utilization = 0;
  int64_t m_LastTickTime = 0;
  // The monotonic clock (ms) at the last tick; 0 before the first. A step of
  // the wall clock against it is a change of the system time.
  uint64_t m_LastTickCounter = 0;
};

// Seconds past midnight of an "h:m:s" text (missing parts 0; hours above 23
// are 23, minutes and seconds above 59 are 59, negatives 0); 0 for null.
int ParseTimeToSeconds(const char *text);

} // namespace qel
