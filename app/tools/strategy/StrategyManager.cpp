/*
 * Runs the station's strategies from a single window timer, and keeps their list, the ownership of
 * the adopted ones and the queue of their router messages. A timer message enters at WindowProc
 * and goes to OnTimer, which takes the tick guard; OnTimer2 then sends one queued message, checks
 * the clocks, measures the load and runs the next strategies of a rotation. m_Strategies holds
 * what is run and m_Owned what the manager destroys, so a listed strategy may belong to someone
 * else. A strategy's own code can change the list or destroy strategies, so loops that call it go
 * by ids or copies, or end after the call. Teardown pauses first, while queue, router and window
 * still work, and only then frees the strategies, the time-and-sales client and the window.
 */
#include "app/tools/strategy/StrategyManager.h"

#include <fmt/printf.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <limits>
#include <system_error>
#include <utility>

#include "app/foundation/SettingsTable.h"
#include "app/marketdata/timesales/TimeAndSalesProcessor.h"
#include "app/orders/MasterOrder.h"
#include "app/tools/strategy/Strategy.h"
#include "app/tools/strategy/StrategyHost.h"
#include "app/tools/strategy/Strategy_TimeAndSales.h"
#include "libdov/log/BugOut.h"
#include "libdov/settings/IniSettings.h"
#include "libdov/text/NewYorkTime.h"
#include "platform/core/Clock.h"
#include "platform/core/File.h"

namespace qel {

namespace {

// The manager's settings; a missing key is written with its default so that
// support finds it. The debug level is read at each timer report, so that a
// level set while strategies run holds at the next.
constexpr NumberSettingRow kAlwaysRecordCpuAndMemoryRow = NumberRow(
    "StrategyManager", "AlwaysRecordCPUAndMemory", "0", 0, std::numeric_limits<int32_t>::max(), WriteBack::kValue);
// Seconds after the start before hosted strategies run; a negative delay is
// no number of seconds and is refused.
constexpr NumberSettingRow kHostedStartDelayRow =
    NumberRow("Strategy", "Hosted_Start_Delay_sec", "15", 0, std::numeric_limits<int32_t>::max(), WriteBack::kValue);
// Not above 0: the trace level's.
constexpr NumberSettingRow kStrategyDebugLevelRow =
    NumberRow("StrategyManager", "StrategyDebugLevel", "0", std::numeric_limits<int32_t>::min(),
              std::numeric_limits<int32_t>::max(), WriteBack::kValue);

constexpr const char *kStrategyManagerSource = "StrategyManager";
constexpr int kFirstTimerIntervalMs = 300;
constexpr int kSecondsPerDay = 86400;
// How long the quote link may be down before running strategies are paused: 60 seconds, held in
// file-time units because it is compared with differences of m_LastTickTime.
constexpr int64_t kQuoteLinkGraceFileTime = 60 * plat::kFileTimePerSecond;
// A wall-clock step of more than this against the monotonic clock between
// two ticks is a change of the system time, not a late timer.
constexpr int64_t kTimeChangeFileTime = 2 * plat::kFileTimePerSecond;
constexpr int64_t kLogFileMaxAgeSeconds = 8 * 86400;
constexpr uint64_t kLoadLogEveryMs = 4000;
// Rounds of the wait in PauseAllRunningStrategies: the first 200 are run whatever the router's
// state, and up to 10000 more follow until the outgoing messages are gone.
constexpr int kPauseFirstPumps = 200;
constexpr int kPauseMaxWaitPumps = 10000;
// Refusals one message may meet before it is dropped: the 51st in a row discards it, see
// SendTypeXmsg_fromQueue.
constexpr int kTypeXMaxRetries = 50;
constexpr size_t kTypeXNameWidth = 15;
constexpr const char *kQuoteLinkDownText =
    "Connection to stock quote server is down.  All running strategies have been paused.";
// Desk branches: every strategy writes its strategy log.
constexpr const char *kLoggingBranches[] = {"BQZ", "JVK", "HWQ", "ZMY", "QWD"};

bool EqualsIgnoringCase(const std::string &a, const char *b) {
  const std::string_view other(b);
  if (a.size() != other.size())
    return false;
  // The casts matter: std::toupper is undefined for a negative char, which a byte above 127 is
  // where char is signed.
  for (size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(other[i])))
      return false;
  return true;
}

// Seconds past midnight as a padded clock: 34205 gives 34205 / 3600 = 9, 570 % 60 = 30 and 34205 %
// 60 = 5, so "09:30:05".
std::string ClockText(int seconds) {
  return fmt::sprintf("%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

// New York hours, minutes and seconds of a UTC file time.
std::string NewYorkClockText(plat::FileTime utc) {
  // The offset is looked up for this very instant, so two times on either side of a
  // daylight-saving change each show their own hour. The remainder by kSecondsPerDay then drops
  // the date.
  const plat::FileTime ny = utc + dov::GetNewYorkUtcOffsetAt(utc) * plat::kFileTimePerHour;
  const int seconds = static_cast<int>((ny / plat::kFileTimePerSecond) % kSecondsPerDay);
  return fmt::sprintf("%d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

// Writes the framed block that WindowProc leaves in the log for an exception; where names the
// handler that was running, and description is the exception's text.
void LogManagerExceptionBlock(const char *where, const char *description) {
  const char *bang = "!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?";
  const char *frame = "------                                                                -------";
  BugOutLog(1, kStrategyManagerSource, __LINE__, "%s", bang);
  BugOutLog(1, kStrategyManagerSource, __LINE__, "%s", frame);
  BugOutLog(1, kStrategyManagerSource, __LINE__,
            "------ an unexpected error condition has occurred in the strategy manager -------");
  BugOutLog(1, kStrategyManagerSource, __LINE__, "%s", frame);
  BugOutLog(1, kStrategyManagerSource, __LINE__, "------ the Exception was caught in %s", where);
  BugOutLog(1, kStrategyManagerSource, __LINE__, "------ the Exception description is: %s                    -------",
            description);
  BugOutLog(1, kStrategyManagerSource, __LINE__, "%s", frame);
  BugOutLog(1, kStrategyManagerSource, __LINE__, "%s", bang);
  BugOutLog(1, kStrategyManagerSource, __LINE__, "%s", bang);
}

// Seconds since the file's last write by the program's clock; nullopt when
// the file cannot be read.
std::optional<int64_t> FileAgeSeconds(const std::string &path) {
  std::error_code error;
  const auto written = std::filesystem::last_write_time(path, error);
  if (error)
    return std::nullopt;
  // The file clock may count from an epoch of its own, so the stamp is moved to the system clock
  // before it is taken as Unix seconds. A stamp in the future gives a negative age.
  const auto sys = std::chrono::file_clock::to_sys(written);
  const int64_t writtenUnix = std::chrono::duration_cast<std::chrono::seconds>(sys.time_since_epoch()).count();
  return plat::UnixSecondsFromFileTime(plat::GetSystemTimeAsFileTime()) - writtenUnix;
}

} // namespace

// ---------------------------------------------------------------- life

StrategyManager::StrategyManager(const StrategyRoles &roles) : m_roles(roles) {
  // Settings come before Start, and Start last, because it opens the window whose timer begins to
  // deliver ticks.
  m_AlwaysRecordCPUAndMemory = ReadSetting(kAlwaysRecordCpuAndMemoryRow);
  GetCurrentCPULoadPercent();
  Start();
}

// Does nothing more when DestroyMembers has already torn the manager down, as Teardown runs once.
StrategyManager::~StrategyManager() { Teardown(); }

// Opens the window when there is none yet, then reads the hosted delay, clears old logs and loads
// the hosted branches. A failed window does not stop the rest, but then no tick comes.
void StrategyManager::Start() {
  if (m_hWnd == 0)
    CreateMyWindow();
  BugOutLog(2, kStrategyManagerSource, __LINE__,
            "StrategyManager::Start() ================================================================");
  BugOutLog(2, kStrategyManagerSource, __LINE__, "StrategyManager::Start() strategy manager %s starting",
            "$Revision: 161 $");
  BugOutLog(2, kStrategyManagerSource, __LINE__,
            "StrategyManager::Start() ================================================================");
  m_HostedStartDelay = ReadSetting(kHostedStartDelayRow);
  BugOutLog(2, kStrategyManagerSource, __LINE__,
            "StrategyManager::Start() Hosted Strategy Start-up Delay is %d seconds.", m_HostedStartDelay);
  // Logs of the days before go at start as well as at the end, so a station
  // that is never closed cleanly does not fill its disk.
  DeleteOldLogFiles();
  LoadHostedBranches();
}

// Returns 0 when the window is there or has been made, -1 when it cannot be made. The window keeps
// this manager as the owner it hands to WindowProc, so it must be destroyed before the manager
// goes; Teardown does that. A refused timer is logged by StartTimer and does not change the
// result.
int StrategyManager::CreateMyWindow() {
  if (m_hWnd != 0)
    return 0;
  // CreateMyWindow logs its own failures; without a window no strategy runs.
  if (::qel::CreateMyWindow(m_windowClass, "StrategyManager", this, &StrategyManager::WindowProc, &m_hWnd) != 0)
    return -1;
  // A starting rate only: the first Add or Remove sets the interval that suits the number of
  // strategies.
  StartTimer(kFirstTimerIntervalMs);
  return 0;
}

void StrategyManager::StartTimer(int intervalMs) {
  plat::MessageLoop *loop = plat::GetLoop();
  // Kept even when the timer is refused. OnTimer2 divides the measured interval by this target to
  // see how late the ticks are, so each change of the timer has to pass through here.
  m_TargetIntervalMs = intervalMs;
  m_TimerId = loop && m_hWnd != 0 && intervalMs > 0 &&
              loop->SetTimer(m_hWnd, kStrategyTimerId, static_cast<uint32_t>(intervalMs));
  if (!m_TimerId)
    BugOutLog(1, kStrategyManagerSource, __LINE__, "StrategyManager::StartTimer(%d) rc=%d,  error='%s'", intervalMs, 0,
              m_hWnd == 0 ? "no window" : "the loop refused the timer");
}

// Milliseconds between ticks, shorter as strategies are added so that each still gets its turn.
// One strategy gives 500 / 3 = 166 ms, three give 500 / 5 = 100 ms, and from eight on the floor of
// 50 ms holds. No strategies count as one, and the cap of 1000 keeps the conversion to int in
// range.
int StrategyManager::TimerIntervalFor(size_t strategyCount) {
  const int n = static_cast<int>(std::min<size_t>(std::max<size_t>(strategyCount, 1), 1000));
  return std::max(50, 500 / (n + 2));
}

plat::LResult StrategyManager::WindowProc(void *owner, plat::WindowId, uint32_t message, plat::WParam wparam,
                                          plat::LParam lparam) {
  // The window hands back the pointer given to CreateMyWindow. The variable where is set before
  // each handler is called, so the exception block can name the one that failed.
  auto *manager = static_cast<StrategyManager *>(owner);
  if (!manager)
    return 0;
  const char *where = "StrategyManager::WindowProc()";
  // No handler of a timer, clock change or price alert takes the program down.
  try {
    if (message == plat::kWmTimer) {
      if (wparam != kStrategyTimerId)
        return 0;
      where = "StrategyManager::OnTimer()";
      manager->OnTimer();
    } else if (message == kWmTimeChange) {
      where = "StrategyManager::OnTimeChange()";
      manager->OnTimeChange();
    } else if (message == kStrategyPriceAlertMessage) {
      where = "StrategyManager::OnSecurityPriceChange()";
      // The alert carries a strategy's id in lparam, which can be wider than the id; the range is
      // checked before the value is narrowed, or a large number could turn into some other
      // strategy's id.
      if (lparam < 1 || lparam > std::numeric_limits<int32_t>::max()) {
        BugOutLog(1, kStrategyManagerSource, __LINE__,
                  "StrategyManager::OnSecurityPriceChange(..) Bad Strategy id in lParam: %lld",
                  static_cast<long long>(lparam));
        return 0;
      }
      manager->OnSecurityPriceChange(static_cast<int32_t>(lparam));
    }
  } catch (const std::exception &error) {
    // Exceptions end here and do not go on into the message loop. Those thrown by a strategy's
    // work are normally caught earlier, in OnTimer or RunGuarded, where the strategy at fault is
    // known and can be halted.
    LogManagerExceptionBlock(where, error.what());
  } catch (...) {
    LogManagerExceptionBlock(where, "unknown exception");
  }
  return 0;
}

// Teardown comes first because it still needs the strategies, the queue and the branch name; what
// is left is emptied afterwards. m_Destroyed stays set, so the destructor that follows does not
// repeat the work.
void StrategyManager::DestroyMembers() {
  Teardown();
  m_Strategies.clear();
  m_Strategies.shrink_to_fit();
  m_AutoStrategyInfos.clear();
  m_HostedBranches.clear();
  m_TypeXQueue.clear();
  m_MyBranch.clear();
  m_MyTrader.clear();
}

void StrategyManager::Teardown() {
  if (m_Destroyed)
    return;
  // Set before anything else: the pause below pumps messages, and a handler that leads back here
  // must find the teardown already begun.
  m_Destroyed = true;
  // Has to come before strategies, queue and window are freed, since pausing changes the
  // strategies' states and then waits for the messages this queues to go out.
  PauseAllRunningStrategies();

  // Each strategy leaves the list as it is destroyed (RemoveFromManager).
  std::map<int32_t, std::unique_ptr<Strategy>> owned = std::move(m_Owned);
  // A moved-from map is valid but its content is unspecified, so it is emptied outright.
  // Destructors that call back then find no entry, and the loop below walks a map that no callback
  // can change.
  m_Owned.clear();
  const size_t initial = owned.size();
  size_t left = initial;
  for (auto &entry : owned) {
    std::unique_ptr<Strategy> strategy = std::move(entry.second);
    try {
      strategy.reset();
    } catch (...) {
      BugOutLog(1, kStrategyManagerSource, __LINE__,
                "StrategyManager::~StrategyManager() !!!  ERROR !!!! m_Strategies (%d of %d left hanging around)   %d",
                static_cast<int>(left), static_cast<int>(initial), entry.first);
    }
    // Counts the strategies not yet destroyed, which the error line above reports against the
    // initial number.
    --left;
  }
  // Strategies someone else still owns must not call back into a manager
  // that is gone.
  for (Strategy *strategy : m_Strategies)
    strategy->m_pManager = nullptr;
  // What remains here is listed but not owned by the manager: those strategies live on, cut loose
  // from it.
  m_Strategies.clear();
  m_pStrategyBeingRun = nullptr;

  m_AutoStrategyInfos.clear();
  if (!m_TypeXQueue.empty())
    BugOutLog(2, kStrategyManagerSource, __LINE__,
              "StrategyManager::~StrategyManager() %d strategy messages dropped unsent",
              static_cast<int>(m_TypeXQueue.size()));
  m_TypeXQueue.clear();

  // The client leaves the processor before it is freed, and the manager's own processor is freed
  // after that, because RemoveClient is called on it. When the processor is the document's, only
  // the pointer is dropped.
  if (m_pTimeAndSalesClient) {
    if (m_pTimeAndSalesProcessor)
      m_pTimeAndSalesProcessor->RemoveClient(m_pTimeAndSalesClient.get());
    m_pTimeAndSalesClient.reset();
  }
  m_pTimeAndSalesProcessor = nullptr;
  m_OwnTimeAndSalesProcessor.reset();

  if (plat::MessageLoop *loop = plat::GetLoop(); loop && m_hWnd != 0)
    loop->DestroyWindow(m_hWnd); // and its timer
  // Zero marks that there is no window, which keeps Remove from starting a timer and lets Start
  // make a new window.
  m_hWnd = 0;
  m_TimerId = false;

  DeleteOldLogFiles();
}

// Looks at the text files of the strategy log folder only. It runs at start and again at teardown,
// and a file that cannot be deleted is logged and left for the next run.
void StrategyManager::DeleteOldLogFiles() {
  const std::string folder = GetLogFolder();
  for (const plat::FindData &file : plat::FindFiles(folder + "*.txt")) {
    if (file.is_directory)
      continue;
    const std::string path = folder + file.name;
    const std::optional<int64_t> age = FileAgeSeconds(path);
    // The limit is 8 * 86400 = 691200 seconds and a file of exactly that age stays. A file whose
    // age cannot be read, or whose stamp lies in the future, stays as well.
    if (!age || *age <= kLogFileMaxAgeSeconds)
      continue;
    if (plat::DeleteFile(path))
      BugOutLog(2, kStrategyManagerSource, __LINE__, "StrategyManager::DeleteOldLogFiles() deleted %s, %lld days old",
                path.c_str(), static_cast<long long>(*age / 86400));
    else
      BugOutLog(1, kStrategyManagerSource, __LINE__, "StrategyManager::DeleteOldLogFiles() cannot delete %s",
                path.c_str());
  }
}

// ---------------------------------------------------------------- strategies

int32_t StrategyManager::NextSerialNumber() {
  // New keys must lie above those the day's child orders carry, or a new strategy would share a
  // key with an earlier one. With the counter at 12 and a floor of 40 the next key is 41, and the
  // one after it 42.
  const int32_t floor = m_roles.station.GetStrategyKeyFloor();
  int32_t current = m_SerialCounter.load();
  int32_t next = 0;
  do {
    // When the exchange fails, current is loaded with the counter's present value, so the next
    // round counts on from there and no two callers get the same number.
    next = std::max(current, floor) + 1;
  } while (!m_SerialCounter.compare_exchange_weak(current, next));
  // The limit is reported, not enforced: the number is returned all the same.
  if (next > kMaxStrategyKey)
    BugOutLog(1, kStrategyManagerSource, __LINE__,
              "StrategyManager::NextSerialNumber() %d is past the last key a child order can carry (%d)", next,
              kMaxStrategyKey);
  return next;
}

// Puts a strategy on the list that the tick runs; it does not take ownership, which is what Adopt
// is for. Null is ignored, and a strategy already listed is not added twice.
void StrategyManager::Add(Strategy *strategy) {
  if (!strategy)
    return;
  // Done before the check for duplicates, so adding a listed strategy again still turns its log
  // on. The flag is only switched on here; for other branches it stays as it was.
  const std::string branch = GetMyBranch();
  for (const char *desk : kLoggingBranches)
    if (EqualsIgnoringCase(branch, desk))
      strategy->m_LogRequested = true;
  if (std::find(m_Strategies.begin(), m_Strategies.end(), strategy) != m_Strategies.end())
    return;
  GetTimeAndSalesClient();
  LoadHostedBranches();
  // New strategies go to the end, so those already in the rotation keep their places.
  m_Strategies.push_back(strategy);
  const int interval = TimerIntervalFor(m_Strategies.size());
  BugOutLog(2, kStrategyManagerSource, __LINE__, "StrategyManager::Add(%d)[%s]  timer interval: %d", strategy->GetKey(),
            strategy->m_Name.c_str(), interval);
  StartTimer(interval);
}

// Takes a strategy off the list without destroying it. One that is not listed is ignored, so a
// second call, for instance from a destructor after DeleteStrategy, does no harm.
void StrategyManager::Remove(Strategy *strategy) {
  auto at = std::find(m_Strategies.begin(), m_Strategies.end(), strategy);
  if (at == m_Strategies.end())
    return;
  m_Strategies.erase(at);
  // Tells RunOneStrategy and OnTimer that the strategy they were running may be gone, so that
  // neither touches it after its own OnTimer has returned or thrown.
  if (m_pStrategyBeingRun == strategy)
    m_pStrategyBeingRun = nullptr;
  if (m_hWnd != 0)
    StartTimer(TimerIntervalFor(m_Strategies.size()));
}

// Takes ownership under the strategy's key and returns the bare pointer, which stays good until
// DeleteStrategy or Teardown. Keys must be unique: adopting a second strategy under a key already
// held destroys the first. The strategy is not run until Add lists it.
Strategy *StrategyManager::Adopt(std::unique_ptr<Strategy> strategy) {
  if (!strategy)
    return nullptr;
  Strategy *raw = strategy.get();
  m_Owned[raw->GetKey()] = std::move(strategy);
  return raw;
}

// Ends a strategy for good: state first, then its ties to the parent order, then the list, then
// the object. Null and strategies in the foreign state are left alone. After the call the pointer
// must not be used if the manager owned the strategy.
void StrategyManager::DeleteStrategy(Strategy *strategy, bool cancelChildren) {
  if (!strategy || strategy->GetState() == Strategy::kForeignState)
    return;
  // Read now, because the key is still needed when the strategy is already off the list.
  const int32_t id = strategy->GetKey();
  strategy->ChangeState(Strategy::kRemovedState);
  if (MasterOrder *parent = strategy->GetMasterOrder()) {
    if (cancelChildren)
      parent->CancelAllSlaves();
    // Happens whether or not the children are cancelled, so the parent does not keep the key of a
    // strategy that is gone.
    parent->RemoveStrategyKey(id);
  }
  strategy->RemoveFromManager();
  auto owned = m_Owned.find(id);
  // The pointer is compared as well as the key: an entry under the same key that holds another
  // object must not be destroyed in this one's place.
  if (owned == m_Owned.end() || owned->second.get() != strategy) {
    BugOutLog(2, kStrategyManagerSource, __LINE__, "StrategyManager::DeleteStrategy(%d) removed; its owner deletes it",
              id);
    return;
  }
  // Out of the map first: the destructor calls back into the manager.
  std::unique_ptr<Strategy> doomed = std::move(owned->second);
  m_Owned.erase(owned);
  doomed.reset();
}

// Null when no listed strategy has the id. Price alerts, the pause and the clock change carry ids
// and ask here at the last moment, so a strategy that has left meanwhile is passed over and no
// stale pointer is used.
Strategy *StrategyManager::FindStrategyById(int32_t id) const {
  for (Strategy *strategy : m_Strategies)
    if (strategy->GetKey() == id)
      return strategy;
  return nullptr;
}

// Where several strategies belong to one parent order, the first in list order is returned.
// Strategies without a parent are passed over, and a null name finds nothing.
Strategy *StrategyManager::FindStrategyByMasterOrderName(const char *name) const {
  if (!name)
    return nullptr;
  for (Strategy *strategy : m_Strategies) {
    const MasterOrder *parent = strategy->GetMasterOrder();
    if (parent && parent->GetName() == name)
      return strategy;
  }
  return nullptr;
}

// Runnable means waiting to start or running. The rotation in OnTimer2 picks by the same two
// states, and both must be changed together, as m_RunCursor is an index among exactly these
// strategies.
int StrategyManager::CountRunnableStrategies() const {
  int count = 0;
  for (const Strategy *strategy : m_Strategies) {
    const int32_t state = strategy->GetState();
    if (state == Strategy::kStartPending || state == Strategy::kRunning)
      ++count;
  }
  return count;
}

// Narrower than CountRunnableStrategies: a strategy still waiting to start does not count.
bool StrategyManager::AnyRunning() const {
  return std::any_of(m_Strategies.begin(), m_Strategies.end(),
                     [](const Strategy *strategy) { return strategy->GetState() == Strategy::kRunning; });
}

// ---------------------------------------------------------------- services

std::string StrategyManager::GetMyBranch() {
  // Asked of the station until a name comes back and then kept, so an empty answer early in the
  // start is not remembered.
  if (m_MyBranch.empty())
    m_MyBranch = m_roles.station.GetBranch();
  return m_MyBranch;
}

std::string StrategyManager::GetMyTrader() {
  if (m_MyTrader.empty())
    m_MyTrader = m_roles.station.GetTrader();
  return m_MyTrader;
}

std::string StrategyManager::GetLogFolder() {
  // The path is kept even when the folder cannot be made, so creation is tried and reported once.
  // It ends in "/", and callers append the file name directly.
  if (m_StrategyLogFolder.empty()) {
    const std::string folder = m_roles.machine.GetProgramFolder() + "StrategyLogs";
    if (!plat::CreateDirectory(folder))
      BugOutLog(1, kStrategyManagerSource, __LINE__, "StrategyManager::GetLogFolder() cannot create %s",
                folder.c_str());
    m_StrategyLogFolder = folder + "/";
  }
  return m_StrategyLogFolder;
}

// The document's processor is preferred and asked for again at each call while there is none,
// since it may appear later. Only when it is missing do the strategies get one of their own.
// OnTimer2 calls this at the ticks, so it must stay cheap once a processor is there.
void StrategyManager::StartTimeAndSalesSessionIfNeeded() {
  if (m_pTimeAndSalesProcessor)
    return;
  m_pTimeAndSalesProcessor = m_roles.marketData.GetTimeAndSalesProcessor();
  if (m_pTimeAndSalesProcessor || m_OwnTimeAndSalesProcessorTried)
    return;
  // Making a processor connects to the quote machines: once a run.
  m_OwnTimeAndSalesProcessorTried = true;
  m_OwnTimeAndSalesProcessor = m_roles.marketData.MakeTimeAndSalesProcessor();
  m_pTimeAndSalesProcessor = m_OwnTimeAndSalesProcessor.get();
  if (!m_pTimeAndSalesProcessor)
    BugOutLog(1, kStrategyManagerSource, __LINE__,
              "StrategyManager::StartTimeAndSalesSessionIfNeeded() no time-and-sales processor for the strategies");
}

// Makes the client at the first call that finds a processor. Null while there is none, which
// callers have to allow for.
Strategy_TimeAndSales *StrategyManager::GetTimeAndSalesClient() {
  StartTimeAndSalesSessionIfNeeded();
  if (!m_pTimeAndSalesClient && m_pTimeAndSalesProcessor)
    m_pTimeAndSalesClient = std::make_unique<Strategy_TimeAndSales>(m_pTimeAndSalesProcessor, m_roles.station);
  return m_pTimeAndSalesClient.get();
}

int StrategyManager::GetCurrentCPULoadPercent() {
  const std::optional<double> percent = m_roles.machine.GetProbe().GetMachineProcessorPercent();
  // The fraction is cut off. An unreadable load also comes back as 0, so 0 does not prove an idle
  // machine.
  return percent ? static_cast<int>(*percent) : 0;
}

// The program's own processor share, smoothed, measured between this call and the last. With no
// earlier sample, or when the probe fails, the result is -1 as an unsigned number, the largest
// value there is, and means unknown. The share may pass 100 on several processors.
unsigned StrategyManager::GetCurrentCPULoadPercentForMyProcess() {
  StrategyMachineProbe &probe = m_roles.machine.GetProbe();
  const plat::FileTime now = plat::GetSystemTimeAsFileTime();
  int64_t kernel = 0;
  int64_t user = 0;
  if (!probe.GetProcessTimes(kernel, user))
    return static_cast<unsigned>(-1);
  double raw = -1;
  double smooth = -1;
  if (m_LastCPUSampleTime != 0) {
    const int64_t span = now - m_LastCPUSampleTime;
    if (span <= 0) // no time has passed: nothing to measure yet
      return static_cast<unsigned>(static_cast<int>(m_SmoothedCPUPercent));
    // Processor time used over wall time passed, both in 100-ns units: 1.5 s used within 1 s is
    // 150 percent. Each part counts as at least one unit, so equal or falling times cannot make
    // the sum zero or negative.
    const double used = static_cast<double>(std::max<int64_t>(1, kernel - m_LastKernelTime) +
                                            std::max<int64_t>(1, user - m_LastUserTime));
    raw = std::clamp(used / static_cast<double>(span) * 100.0, 0.0, 3200.0);
    // The first measurement seeds the average, so it does not have to climb from the -1 of the
    // call before it.
    if (m_SmoothedCPUPercent <= 0)
      m_SmoothedCPUPercent = raw;
    // The newest value weighs one fifth: after 20, a raw 45 gives (80 + 45) / 5 = 25.
    smooth = (m_SmoothedCPUPercent * 4 + raw) / 5;
  }
  const uint64_t nowMs = plat::GetTickCount64();
  if (m_LastCPULogMs == 0)
    m_LastCPULogMs = nowMs;
  const int level = dov::GetBugOutTraceLevel();
  // The more detailed the trace level, the lower the load that is reported: over 5 percent above
  // level 19, over 50 above level 4, over 80 above level 2. At least 4 seconds lie between two
  // lines.
  if (nowMs - m_LastCPULogMs > kLoadLogEveryMs &&
      ((level > 19 && smooth > 5) || (level > 4 && smooth > 50) || (level > 2 && smooth > 80))) {
    m_LastCPULogMs = nowMs;
    BugOutLog(4, kStrategyManagerSource, __LINE__,
              "StrategyManager::GetCurrentCPULoadPercentForMyProcess() CPU usage raw: %.1f  CPU usage smooth: %.1f   "
              "Memory usage: %d%%",
              raw, smooth, probe.GetMemoryLoadPercent());
  }
  m_LastCPUSampleTime = now;
  m_LastKernelTime = kernel;
  m_LastUserTime = user;
  m_SmoothedCPUPercent = smooth;
  // Goes through int because converting a negative floating-point value straight to unsigned is
  // undefined, and smooth is -1 after the first sample.
  return static_cast<unsigned>(static_cast<int>(smooth));
}

// Runs all three checks, so the caller learns each limit that failed and not just the first. The
// names are joined with a tab after each, as in "Quantity Limit\tDollar Limit\t"; nullopt means
// the order may go. An empty account skips the permission check only, and the two unnamed texts
// play no part.
std::optional<std::string> StrategyManager::CheckChildOrderLimits(const std::string &account, int32_t quantity,
                                                                  const std::string &instrument,
                                                                  const std::string &symbol, const std::string &,
                                                                  const std::string &, double value) {
  std::string failed;
  if (!account.empty() && !m_roles.limits.IsMyCustomer(account))
    failed += "Account Permission\t";
  if (!m_roles.limits.CheckShareLimit(quantity, account, instrument, symbol))
    failed += "Quantity Limit\t";
  if (!m_roles.limits.CheckDollarLimits(value, account, quantity, symbol))
    failed += "Dollar Limit\t";
  if (failed.empty())
    return std::nullopt;
  return failed;
}

MasterOrder *StrategyManager::FindDriverOrder(const std::string &name) { return m_roles.parents.FindDriverOrder(name); }

// Lays windows out in steps from a fifth into the first view, eleven to a run, each run starting a
// little further on. In a view of 1000 by 800 at the origin the first window is at (200, 160), the
// eleventh at (400, 910) and the twelfth at (240, 230). Without a view the start is (0, 0).
void StrategyManager::GetNextWindowPosition(int &x, int &y) {
  const StrategyScreenRect view = m_roles.screens.GetFirstViewRect().value_or(StrategyScreenRect{});
  const int k = m_CommentaryWindowCount;
  const int step = k % 11;
  const int cycle = k / 11;
  x = view.left + view.width / 5 + 20 * step + 40 * cycle;
  y = view.top + view.height / 5 + 75 * step + 70 * cycle;
  ++m_CommentaryWindowCount;
}

int StrategyManager::GetNewYorkSecondsPastMidnight() {
  // The offset by the United States rule at this very instant, so a run over
  // a daylight-saving change keeps the right hour.
  const plat::FileTime ny = dov::GetLocalNewYorkFileTime();
  // In the range 0 to 86399; half past nine in the morning is 34200. The value starts again at
  // midnight.
  return static_cast<int>((ny / plat::kFileTimePerSecond) % kSecondsPerDay);
}

// ---------------------------------------------------------------- the tick

void StrategyManager::TakeTickGuard(int now) {
  // A nested take, such as a pause called from inside a tick, only raises the count: the time
  // stays that of the first holder, against which OnTimer judges how long the guard has been held.
  if (++m_OnTimerLock == 1)
    m_OnTimerLockTime = now;
}

void StrategyManager::ReleaseTickGuard() {
  // Lowers the count but not below zero. OnTimer may have set it to zero while a holder was still
  // at work; that holder's release would otherwise leave -1, and a later nested tick would be let
  // in.
  int32_t held = m_OnTimerLock.load();
  while (held > 0 && !m_OnTimerLock.compare_exchange_weak(held, held - 1)) {
  }
}

// A tick can arrive while another is still running, because a pause or a box inside it can pump
// messages. The guard turns such a tick away, so strategies are not run inside one another.
void StrategyManager::OnTimer() {
  const int now = GetNewYorkSecondsPastMidnight();
  const int32_t lock = ++m_OnTimerLock;
  if (lock > 1) {
    // Gives back only the count this call added; the tick that holds the guard keeps its own.
    ReleaseTickGuard();
    BugOutLog(2, kStrategyManagerSource, __LINE__,
              "StrategyManager::OnTimer() ReEntry.. skipping this OnTimer() call,  lock=%d   lock time=%s", lock,
              ClockText(m_OnTimerLockTime).c_str());
    // A guard held for over 60 seconds is taken as left behind, for example by an exception that
    // skipped its release. Clearing it lets the next tick run, while this one is still skipped.
    if (now - m_OnTimerLockTime > 60) {
      m_OnTimerLock = 0;
      m_OnTimerLockTime = now;
    }
    return;
  }
  m_OnTimerLockTime = now;
  // A trace of the step in progress, set before each one through OnTimer2 and RunOneStrategy, so
  // the failure line below can say where the tick broke off.
  m_WhereAmI = "StrategyManager::OnTimer()";
  std::string failure;
  try {
    OnTimer2();
    // Comes after OnTimer2 here and not inside it, so it is reached even when OnTimer2 returns
    // early for want of runnable strategies or of a quote link. An exception from OnTimer2 does
    // skip it for this tick.
    TickPendingBenchmarks();
  } catch (const std::exception &error) {
    failure = error.what();
  } catch (...) {
    failure = "unknown exception";
  }
  if (!failure.empty()) {
    BugOutLog(2, kStrategyManagerSource, __LINE__, "StrategyManager::OnTimer()  Crash Recovery being attempted");
    BugOutLog(1, kStrategyManagerSource, __LINE__, "StrategyManager::OnTimer() %s failed: %s", m_WhereAmI.c_str(),
              failure.c_str());
  }
  // RunOneStrategy clears the pointer when a strategy returns normally, so one still set belongs
  // to the strategy that threw. It is cleared before the halt, and a failure elsewhere in the tick
  // halts no one.
  if (Strategy *failed = std::exchange(m_pStrategyBeingRun, nullptr))
    failed->HaltAfterException(failure.empty() ? "unknown exception" : failure.c_str());
  ReleaseTickGuard();
}

void StrategyManager::OnTimer2() {
  m_WhereAmI = "StrategyManager::OnTimer2() SendTypeXmsg_fromQueue();";
  // First in the tick, ahead of the early returns, so messages go out even when no strategy is
  // runnable. One message is sent per tick.
  SendTypeXmsg_fromQueue();

  m_WhereAmI = "StrategyManager::OnTimer2() clocks";
  const plat::FileTime wall = plat::GetSystemTimeAsFileTime();
  const uint64_t counter = plat::GetTickCount64();
  // Predicts the wall time from the monotonic counter. If the counter moved 200 ms while the wall
  // clock moved 3600.2 s, the step is 3600 s and the clock was set; a tick that is merely late
  // moves both alike and gives a step near 0.
  if (m_LastTickTime != 0 && m_LastTickCounter != 0) {
    const plat::FileTime expected =
        m_LastTickTime + static_cast<plat::FileTime>(counter - m_LastTickCounter) * plat::kFileTimePerMs;
    const plat::FileTime step = wall - expected;
    if (step > kTimeChangeFileTime || step < -kTimeChangeFileTime) {
      m_WhereAmI = "StrategyManager::OnTimer2() OnTimeChange()";
      // Must run before m_LastTickTime is overwritten below, since OnTimeChange measures the shift
      // from it.
      OnTimeChange();
    }
  }
  m_LastTickTime = wall;
  // Real seconds since the last tick, taken from the counter so that a changed clock does not
  // distort it. It is 0 at the first tick.
  double elapsed = 0;
  if (m_LastTickCounter != 0 && counter > m_LastTickCounter)
    elapsed = static_cast<double>(counter - m_LastTickCounter) / 1000.0;
  m_LastTickCounter = counter;

  m_WhereAmI = "StrategyManager::OnTimer2() load";
  const int machineCPU = GetCurrentCPULoadPercent();
  // The result is not used here; the call keeps the smoothed share up to date and writes its log
  // line when the load is high.
  GetCurrentCPULoadPercentForMyProcess();
  const int memoryLoad = m_roles.machine.GetProbe().GetMemoryLoadPercent();

  // The newest tick weighs 1/25: an average of 0.20 s and a tick of 0.45 s give (4.8 + 0.45) / 25
  // = 0.21 s. Gaps of 30 seconds or more, as after a suspended machine, are left out. The floor of
  // 0.01 s keeps the interval above zero for the division below.
  if (elapsed < 30)
    m_AvgTickSeconds = (m_AvgTickSeconds * 24 + elapsed) / 25;
  m_AvgTickSeconds = std::max(m_AvgTickSeconds, 0.01);
  const int runnable = CountRunnableStrategies();
  int intervalMs = static_cast<int>(m_AvgTickSeconds * 1000);
  if (intervalMs == 0)
    intervalMs = 1;
  // At an average of 200 ms this is 150 ticks, which spaces the settings block below about 30
  // seconds apart.
  const int ticksPer30s = 30000 / intervalMs;

  // With nothing to run and no recording asked for, the tick ends here. Queue, clocks and averages
  // have been served by then, while m_TickCount stands still.
  if (m_AlwaysRecordCPUAndMemory == 0 && runnable == 0)
    return;

  if (m_TickCount > ticksPer30s) {
    m_WhereAmI = "StrategyManager::OnTimer2() settings";
    if (std::abs(m_TargetIntervalMs - intervalMs) > 100)
      BugOutLog(2, kStrategyManagerSource, __LINE__,
                "StrategyManager::OnTimer2() target timer interval: %d ms.    actual timer interval: %d ms.    Avg "
                "Strategy Run Interval: %d ms. CPU load: %d%%  Memory load: %d%%",
                m_TargetIntervalMs, intervalMs, static_cast<int>(m_AvgStrategyRunSeconds * 1000), machineCPU,
                memoryLoad);
    const int level = ReadSetting(kStrategyDebugLevelRow);
    // A positive setting becomes the strategies' level; otherwise they take the program's trace
    // level as it stands now.
    m_StrategyDebugLevel = level > 0 ? level : dov::GetBugOutTraceLevel();
    m_TickCount = 0;
  }

  // The strategy trace level holds for the rest of the tick only.
  const int rememberedLevel = dov::GetBugOutTraceLevel();
  // Restores the level in its destructor, so the early returns below and an exception from a
  // strategy put it back too.
  struct RestoreLevel {
    int level;
    ~RestoreLevel() { dov::SetBugOutTraceLevel(level); }
  } restore{rememberedLevel};
  ++m_TickCount;
  // Can only raise the level: a program already tracing in more detail keeps its own.
  dov::SetBugOutTraceLevel(std::max(rememberedLevel, m_StrategyDebugLevel));

  if (!m_Strategies.empty()) {
    m_WhereAmI = "StrategyManager::OnTimer2() StartTimeAndSalesSessionIfNeeded();";
    StartTimeAndSalesSessionIfNeeded();
    // A history request whose answer never came stops holding its record.
    if (m_pTimeAndSalesClient)
      m_pTimeAndSalesClient->ExpireStaleRequests();
  }

  // How many target intervals fit in the measured one, and so how many strategies are due: at a
  // target of 100 ms and a measured 250 ms it is 2. Ticks that come faster than the target give 0.
  const int lateness = m_TargetIntervalMs > 0 ? intervalMs / m_TargetIntervalMs : 0;
  const double load = std::max(m_OnTimer_Percent_Utilization, static_cast<double>(memoryLoad));
  // Takes turns away as the load nears 100. With 5 due, a load of 50 takes off 0 (0.065 * 5 =
  // 0.33), a load of 90 takes off 2 (0.457 * 5 = 2.29) and a load of 100 takes off 4 (0.98 * 5 =
  // 4.9).
  const int adjustment = static_cast<int>((1.4712 - std::atan(10 - load / 10)) / 1.5 * lateness);

  const uint64_t nowMs = plat::GetTickCount64();
  if (m_LastUtilizationLogMs == 0)
    m_LastUtilizationLogMs = nowMs;
  if ((dov::GetBugOutTraceLevel() > 8 || m_AlwaysRecordCPUAndMemory > 0) &&
      nowMs - m_LastUtilizationLogMs > kLoadLogEveryMs) {
    m_LastUtilizationLogMs = nowMs;
    BugOutLog(4, kStrategyManagerSource, __LINE__,
              "StrategyManager::OnTimer2()  m_OnTimer_Percent_Utilization=%.1f   currentMemoryLoadPercent=%.1f  "
              "countOfStrategiesToBeRun=%d  countOfStrategiesToBeRun_adjustment=%d",
              m_OnTimer_Percent_Utilization, static_cast<double>(memoryLoad), lateness, adjustment);
  }

  // Reached with nothing runnable only when the load is being recorded; the figures above are
  // logged and the tick ends.
  if (runnable == 0)
    return;

  m_WhereAmI = "StrategyManager::OnTimer2() IsStockQuoteConnected()";
  if (!m_roles.marketData.IsStockQuoteConnected()) {
    // Zero stands for a link that was up at the last check. The first tick without it notes the
    // time; until the grace is over, ticks run no strategy but leave their states alone, so a
    // short break needs no restart.
    if (m_QuoteLinkDownSince == 0) {
      m_QuoteLinkDownSince = m_LastTickTime;
      BugOutLog(2, kStrategyManagerSource, __LINE__, "StrategyManager::OnTimer2: StockQuoteProcessor is down.");
      return;
    }
    if (m_LastTickTime - m_QuoteLinkDownSince > kQuoteLinkGraceFileTime) {
      m_WhereAmI = "StrategyManager::OnTimer2() PauseAllRunningStrategies();";
      PauseAllRunningStrategies();
      BugOutLog(2, kStrategyManagerSource, __LINE__,
                "StrategyManager::OnTimer2: StockQuoteProcessor is still down. All running strategies have been "
                "paused.");
      StrategyNotice notice;
      notice.text = kQuoteLinkDownText;
      notice.errorLevel = 3;
      notice.branch = GetMyBranch();
      notice.station = m_roles.station.GetStationId();
      m_roles.notices.SendNotice(notice);
      m_roles.notices.ShowWarningBox(kQuoteLinkDownText);
    }
    return;
  }
  // The link is back, so a later break gets its full 60 seconds.
  m_QuoteLinkDownSince = 0;

  // At least one strategy runs however high the load, so the rotation does not stand still. With 5
  // due and 2 taken off, 3 turns are run; a strategy may get more than one when few are runnable.
  const int toRun = std::max(1, lateness - adjustment);
  const uint64_t runStartMs = plat::GetTickCount64();
  int run = 0;
  for (int walk = 0; walk < toRun; ++walk) {
    int number = 0;
    for (Strategy *strategy : m_Strategies) {
      const int32_t state = strategy->GetState();
      if (state != Strategy::kStartPending && state != Strategy::kRunning)
        continue;
      // Counts runnable strategies only, so m_RunCursor is a place among these and not in
      // m_Strategies.
      if (number++ != m_RunCursor)
        continue;
      // The strategy may add or remove strategies: the walk ends here.
      RunOneStrategy(*strategy);
      ++run;
      // Needed, not just quicker: the strategy may have changed m_Strategies, which makes the
      // loop's iterator invalid. The next turn starts again at the front of the list.
      break;
    }
    // Counted afresh, because the run may have changed states. With three runnable, cursor 2 goes
    // back to 0; a cursor past the end after strategies have left runs nothing in its turn and
    // also returns to 0.
    const int next = m_RunCursor + 1;
    m_RunCursor = next < CountRunnableStrategies() ? next : 0;
  }

  const double runSeconds = static_cast<double>(plat::GetTickCount64() - runStartMs) / 1000.0;
  if (run > 0) {
    const double each = runSeconds / run;
    // A run too short for the millisecond counter measures 0 and is left out, so it does not pull
    // the average towards zero.
    if (each > 0 && each < 30)
      m_AvgStrategyRunSeconds = (m_AvgStrategyRunSeconds * 24 + each) / 25;
  }
  if (elapsed > 0 && elapsed < 30) {
    double share = runSeconds / elapsed * 100;
    if (share > 100)
      share = 99.88;
    if (share < 0)
      share = 0.03;
    // Starts the average at 40 percent, since at 1/500 per tick it would need a long time to rise
    // from 0.
    if (m_OnTimer_Percent_Utilization == 0)
      m_OnTimer_Percent_Utilization = 40;
    // The share of time spent running strategies, which the next tick uses as its load. From 40, a
    // share of 90 gives (40 * 499 + 90) / 500 = 40.1, so a single slow tick hardly counts.
    m_OnTimer_Percent_Utilization = (m_OnTimer_Percent_Utilization * 499 + share) / 500;
    // m_TickCount is 1 only in the tick that has just reset it, which holds this line to about one
    // in 30 seconds.
    if (m_OnTimer_Percent_Utilization > 40 && m_TickCount == 1)
      BugOutLog(2, kStrategyManagerSource, __LINE__,
                "StrategyManager::OnTimer2() OnTimer_Percent_Utilization = %.4f%%    %d runable, %d to be run, %d "
                "actually run, Avg run interval %.5f sec.  adj: %d   FullCycle: %.1f sec.",
                m_OnTimer_Percent_Utilization, runnable, lateness, run, m_AvgStrategyRunSeconds, adjustment,
                runnable * m_AvgStrategyRunSeconds);
  }

  const int level = dov::GetBugOutTraceLevel();
  // With more than five runnable strategies a level above 7 is passed on as 7. The level read here
  // is still the raised one, because RestoreLevel acts only when the function is left.
  dov::SetBugOutDebugLevel(runnable > 5 && level > 7 ? 7 : level);
}

// Runs strategies that are done but still have a benchmark to finish, which the rotation no longer
// picks. If one throws, OnTimer halts it and the others wait for the next tick.
void StrategyManager::TickPendingBenchmarks() {
  // Outside the rotation: these are not runnable and their ticks stay out of
  // the load figures. A tick may change the list, so each is looked up again.
  std::vector<Strategy *> pending;
  for (Strategy *strategy : m_Strategies)
    if (strategy->GetState() == Strategy::kDoneState && strategy->HasPendingBenchmark())
      pending.push_back(strategy);
  for (Strategy *strategy : pending)
    if (std::find(m_Strategies.begin(), m_Strategies.end(), strategy) != m_Strategies.end())
      RunOneStrategy(*strategy);
}

// Does not catch anything: an exception leaves m_pStrategyBeingRun set, which is how OnTimer knows
// whom to halt. It must therefore be called from within OnTimer.
void StrategyManager::RunOneStrategy(Strategy &strategy) {
  m_pStrategyBeingRun = &strategy;
  m_WhereAmI = "StrategyManager::OnTimer2() " + strategy.m_Name + "->OnTimer()";
  if (dov::GetBugOutTraceLevel() > 55)
    BugOutLog(2, kStrategyManagerSource, __LINE__, "StrategyManager::OnTimer2() calling %s->OnTimer()",
              strategy.m_Name.c_str());
  // From here on the reference may point to a destroyed strategy, so nothing may use it unless
  // m_pStrategyBeingRun is still set.
  strategy.OnTimer();
  // The strategy may have gone inside its own OnTimer (Remove clears this).
  if (m_pStrategyBeingRun && dov::GetBugOutTraceLevel() > 55)
    BugOutLog(2, kStrategyManagerSource, __LINE__, "StrategyManager::OnTimer2() called  %s->OnTimer()",
              strategy.m_Name.c_str());
  m_pStrategyBeingRun = nullptr;
}

// Tells the strategies by how many seconds the wall clock moved. It is reached from the system's
// message and from the step check in OnTimer2; both measure from m_LastTickTime, and moving that
// at the end keeps one change from being passed on twice.
void StrategyManager::OnTimeChange() {
  const plat::FileTime now = plat::GetSystemTimeAsFileTime();
  if (m_LastTickTime == 0) {
    // No tick yet: there is nothing the strategies measured against.
    m_LastTickTime = now;
    return;
  }
  // Whole seconds, with the fraction cut off towards zero, so 1.9 s counts as no change. The time
  // since the last tick is part of the figure.
  const int64_t shift = (now - m_LastTickTime) / plat::kFileTimePerSecond;
  if (shift == 0)
    return;
  // The strategies take the shift as a 32-bit number. A larger one is dropped, yet the base time
  // still moves, so the next tick does not meet the same jump again.
  if (shift > std::numeric_limits<int32_t>::max() || shift < std::numeric_limits<int32_t>::min()) {
    BugOutLog(1, kStrategyManagerSource, __LINE__,
              "StrategyManager::OnTimeChange(..) a shift of %lld seconds is not passed on",
              static_cast<long long>(shift));
    m_LastTickTime = now;
    return;
  }
  BugOutLog(2, kStrategyManagerSource, __LINE__,
            "StrategyManager::OnTimeChange(..)   time in New York City changed from  %s  to  %s",
            NewYorkClockText(m_LastTickTime).c_str(), NewYorkClockText(now).c_str());
  // By id: a strategy may take itself or another off the list meanwhile.
  std::vector<int32_t> ids;
  ids.reserve(m_Strategies.size());
  for (const Strategy *strategy : m_Strategies)
    ids.push_back(strategy->GetKey());
  for (int32_t id : ids)
    if (Strategy *strategy = FindStrategyById(id))
      RunGuarded(*strategy, "OnTimeChange()", [&] { strategy->OnTimeChange(static_cast<int32_t>(shift)); });
  m_LastTickTime = now;
}

// The alert comes as a message, so the strategy it names may have left since it was sent; that is
// logged and otherwise ignored.
void StrategyManager::OnSecurityPriceChange(int32_t strategyId) {
  Strategy *strategy = FindStrategyById(strategyId);
  if (!strategy) {
    BugOutLog(1, kStrategyManagerSource, __LINE__,
              "StrategyManager::OnSecurityPriceChange(..) Bad Strategy id in lParam: %d", strategyId);
    return;
  }
  RunGuarded(*strategy, "OnSecurityPriceChange()", [strategy] { strategy->OnSecurityPriceChange(); });
}

void StrategyManager::RunGuarded(Strategy &strategy, const char *where, const std::function<void()> &work) {
  // As in the tick: the strategy whose work failed halts, the others go on.
  const int32_t id = strategy.GetKey();
  // Holds a copy of the text, because the exception object is gone once its handler ends and the
  // halt comes after that.
  std::string failure;
  try {
    work();
    return;
  } catch (const std::exception &error) {
    failure = error.what();
  } catch (...) {
    failure = "unknown exception";
  }
  BugOutLog(1, kStrategyManagerSource, __LINE__, "StrategyManager::%s strategy %d failed: %s", where, id,
            failure.c_str());
  // Looked up again by id: the work may have removed or destroyed the strategy before it threw,
  // and the reference could then be dangling.
  if (Strategy *still = FindStrategyById(id))
    still->HaltAfterException(failure.c_str());
}

// ---------------------------------------------------------------- pause

void StrategyManager::PumpOnce() {
  // Lets waiting messages be handled, and yields the processor when there is no loop or the pump
  // reports nothing done, so the wait in PauseAllRunningStrategies does not hold it.
  plat::MessageLoop *loop = plat::GetLoop();
  // A quit request is the loop's own state, never a queued message: the
  // pump leaves it for the loop to act on.
  if (!loop || !loop->PumpWaiting(std::numeric_limits<size_t>::max()))
    plat::Sleep(0);
}

void StrategyManager::PauseAllRunningStrategies() {
  BugOutLog(2, kStrategyManagerSource, __LINE__, "StrategyManager::PauseAllRunningStrategies() called..");
  // Ids are gathered first because ChangeState can alter the list. Only running strategies are
  // taken; those waiting to start keep their state.
  std::vector<int32_t> running;
  for (const Strategy *strategy : m_Strategies)
    if (strategy->GetState() == Strategy::kRunning)
      running.push_back(strategy->GetKey());
  int paused = 0;
  for (int32_t id : running) {
    Strategy *strategy = FindStrategyById(id);
    // Asked again, since pausing an earlier strategy may have removed or stopped this one. Such a
    // strategy does not count towards the wait.
    if (!strategy || strategy->GetState() != Strategy::kRunning)
      continue;
    strategy->ChangeState(Strategy::kPausedState);
    ++paused;
  }
  // Nothing was paused, so there are no messages to wait for and no pumping.
  if (paused == 0)
    return;

  BugOutLog(2, kStrategyManagerSource, __LINE__,
            "StrategyManager::PauseAllRunningStrategies() starting wait for %d messages to go out", paused);
  // The tick stays out while the pump runs; the state messages and notices
  // the pauses queued go out here, one a round, as long as the router takes
  // them (one it refuses is left to the ticks and their retries).
  TakeTickGuard(GetNewYorkSecondsPastMidnight());
  // After the first refusal this call sends no more. These rounds follow each other quickly, and
  // going on would use up a message's 50 retries and drop it within moments.
  bool queueStalled = false;
  auto sendQueued = [&] {
    if (queueStalled || m_TypeXQueue.empty() || !m_roles.router.HasRouterClient())
      return;
    if (!SendTypeXmsg_fromQueue())
      queueStalled = true;
  };
  int loops = 0;
  for (int i = 0; i < kPauseFirstPumps; ++i, ++loops) {
    sendQueued();
    PumpOnce();
  }
  // Ends when the router client has written out all it holds and our queue is empty or stalled.
  // While there is no router client the condition is not met, and the limit on rounds ends the
  // wait.
  for (int i = 0; i < kPauseMaxWaitPumps; ++i, ++loops) {
    if (m_roles.router.HasRouterClient() && m_roles.router.GetRouterOutgoingCount() == 0 &&
        (queueStalled || m_TypeXQueue.empty()))
      break;
    sendQueued();
    PumpOnce();
  }
  ReleaseTickGuard();
  BugOutLog(2, kStrategyManagerSource, __LINE__,
            "StrategyManager::PauseAllRunningStrategies() waited %d loops for %d messages to go out", loops, paused);
}

// ---------------------------------------------------------------- strategy messages

bool StrategyManager::SendTypeXmsg(const std::string &name, const std::string &text) {
  // Only puts the message in the queue and returns true; a later tick or a pause sends it. The
  // name is cut to 15 characters, and the sequence number serves the log lines.
  TypeXMessage message;
  message.name = name.substr(0, std::min(name.size(), kTypeXNameWidth));
  message.type = 'Z';
  message.sequence = ++m_TypeXSequence;
  message.text = text;
  m_TypeXQueue.push_back(std::move(message));
  return true;
}

// Sends the message at the front. False means either an empty queue or a refusal, so a caller who
// needs to tell them apart checks the queue first, as the pause does. A refused message stays in
// front and holds back those behind it, which keeps their order.
bool StrategyManager::SendTypeXmsg_fromQueue() {
  if (m_TypeXQueue.empty())
    return false;
  const TypeXMessage &front = m_TypeXQueue.front();
  const int rc = m_roles.router.SendStrategyMessage({.queue = front.name, .text = front.text});
  if (rc == 0) {
    m_TypeXQueue.pop_front();
    // The count belongs to the message in front, so it starts again whenever that message leaves,
    // sent or discarded.
    m_TypeXRetryCount = 0;
    return true;
  }
  BugOutLog(1, kStrategyManagerSource, __LINE__,
            "StrategyManager[%s]::SendTypeXmsg(..) [Seq=%d] !!! Failed becuase SendRtrMsg(..) rc = %d,  I will retry "
            "later...",
            "Me", front.sequence, rc);
  if (++m_TypeXRetryCount > kTypeXMaxRetries) {
    m_TypeXRetryCount = 0;
    BugOutLog(1, kStrategyManagerSource, __LINE__,
              "StrategyManager[%s]::SendTypeXmsg(..) !!! retry count exceeded. msg discarded: %s", "Me",
              front.text.c_str());
    // Must come before pop_front, because front is a reference into the queue and dies with the
    // element.
    NoteDroppedTypeXmsg(front);
    m_TypeXQueue.pop_front();
  }
  return false;
}

std::string StrategyManager::GetTypeXDestination() {
  // Asks for the destination with all five flags off: not an option, basket, child, pair or spread
  // order.
  return m_roles.routes.ResolveDestination("MASTER", "IBM", false, false, false, false, false);
}

void StrategyManager::RequestMasterOrderReportGeneration(MasterOrder &parent) {
  // Queued like other strategy messages, so the request leaves with a later tick and this call
  // does not report a refusal.
  SendTypeXmsg("MASTER",
               fmt::sprintf("<RequestMasterOrderReportGeneration MasterOrderName=\"%s\" />\r\n x", parent.GetName()));
}

} // namespace qel
