/*
 * Keeps windows, messages, timers and socket watches in tables under one mutex and calls their
 * handlers with that mutex released. Messages pass through a queue to DeliverOne, due timers are
 * picked by FireNextDueTimerAt, and both end in CallProc; ready sockets go through DispatchSocket.
 * Each of these copies the handler's shared pointer under the lock, so a handler can be removed or
 * replaced while it still runs. Code that removes a handler moves it into a local that outlives
 * the lock, because destroying its captures may re-enter the loop and the mutex is not recursive.
 */
#include "platform/loop/LoopCore.h"

#include <algorithm>
#include <time.h>

#include <condition_variable>
#include <exception>

#include "platform/core/Clock.h"
#include "platform/loop/HandlerRuns.h"

namespace plat {

// A message sent from another thread: the sender blocks on it until the loop
// thread has run the procedure (or the window or the loop went away). It has
// its own lock so that a sender never touches a loop that died meanwhile.
struct LoopCore::SentCall {
  Posted message;
  std::mutex mutex;
  std::condition_variable done_cv;
  bool done = false;
  LResult result = 0;

  // Called once the call has left m_sent, with the caller still holding a shared pointer to it.
  // That reference keeps done_cv alive for the notify, even if the sender has already woken and
  // dropped its own.
  void Complete(LResult value) {
    {
      std::lock_guard<std::mutex> lock(mutex);
      result = value;
      done = true;
    }
    done_cv.notify_all();
  }
  LResult Wait() {
    std::unique_lock<std::mutex> lock(mutex);
    // The predicate covers a Complete that came before the wait began, as well as spurious
    // wake-ups.
    done_cv.wait(lock, [this] { return done; });
    return result;
  }
};

LoopCore::LoopCore() : m_loopThread(std::this_thread::get_id()) {}

LoopCore::~LoopCore() {
  // Procedures and callbacks die here, outside the lock and while every
  // member is still alive: their captures may well call back into the loop.
  std::unordered_map<WindowId, Window> windows;
  std::map<int, Watch> watches;
  std::deque<std::shared_ptr<SentCall>> sent;
  LoopFaultHandler handler;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    windows.swap(m_windows);
    watches.swap(m_watches);
    m_realWorkWatches = 0;
    sent.swap(m_sent);
    handler.swap(m_faultHandler);
    m_posted.clear();
    m_dueIndex.clear();
    m_timers.clear();
  }
  // Threads blocked in SendMessage would otherwise wait forever; they get 0, the same result as
  // for a window that does not exist.
  for (auto &call : sent)
    call->Complete(0);
  ClearLoop(this);
}

WindowId LoopCore::CreateWindow(WindowProc proc, const std::string &name) {
  // 0 is never a valid window, as ids start at 1, so it can stand for failure here and for "not
  // found" in FindWindow.
  if (!proc)
    return 0;
  auto shared = std::make_shared<WindowProc>(std::move(proc));
  std::lock_guard<std::mutex> lock(m_mutex);
  WindowId id = m_nextWindow++;
  m_windows.emplace(id, Window{std::move(shared), name, OwnerHere()});
  return id;
}

bool LoopCore::DestroyWindow(WindowId window) {
  std::shared_ptr<WindowProc> dying; // released after the lock
  std::vector<std::shared_ptr<SentCall>> orphans;
  bool had_timers = false;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_windows.find(window);
    if (it == m_windows.end())
      return false;
    dying = std::move(it->second.proc);
    m_windows.erase(it);
    // Messages still queued for the window vanish with it and are never delivered.
    std::erase_if(m_posted, [window](const Posted &p) { return p.window == window; });
    had_timers = EraseTimersOf(window);
    for (auto sit = m_sent.begin(); sit != m_sent.end();) {
      if ((*sit)->message.window != window) {
        ++sit;
        continue;
      }
      // Only calls still waiting in the queue are found here. One that DeliverOne has already
      // taken out is completed there, after its procedure returns, even if that procedure destroys
      // its own window.
      orphans.push_back(std::move(*sit));
      sit = m_sent.erase(sit);
    }
  }
  for (auto &call : orphans)
    call->Complete(0);
  // The hook runs after the lock is released, so an override may call NextDueMs or TimerCount,
  // which take the same mutex.
  if (had_timers)
    OnTimersChanged();
  return true;
}

bool LoopCore::IsWindow(WindowId window) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_windows.count(window) != 0;
}

WindowId LoopCore::FindWindow(const std::string &name) const {
  if (name.empty())
    return 0;
  std::lock_guard<std::mutex> lock(m_mutex);
  // The oldest window of that name (ids only grow).
  WindowId found = 0;
  // The table is unordered, so the whole of it has to be searched before the smallest matching id
  // is known.
  for (const auto &[id, window] : m_windows) {
    if (window.name == name && (found == 0 || id < found))
      found = id;
  }
  return found;
}

bool LoopCore::PostMessage(WindowId window, uint32_t message, WParam wparam, LParam lparam) {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_windows.count(window) == 0)
      return false;
    m_posted.push_back(Posted{window, message, wparam, lparam});
  }
  RequestWake();
  return true;
}

LResult LoopCore::SendMessage(WindowId window, uint32_t message, WParam wparam, LParam lparam) {
  // On the loop thread the procedure runs at once, ahead of everything queued. Queuing and waiting
  // here would deadlock, since this thread is the one that empties the queue. A missing window and
  // a procedure that threw both give 0.
  if (IsLoopThread()) {
    std::shared_ptr<WindowProc> proc;
    int owner = 0;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      proc = ProcOf(window, &owner);
    }
    return proc ? CallProc(*proc, owner, window, message, wparam, lparam) : 0;
  }
  auto call = std::make_shared<SentCall>();
  call->message = Posted{window, message, wparam, lparam};
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_windows.count(window) == 0)
      return 0;
    m_sent.push_back(call);
  }
  RequestWake();
  return call->Wait();
}

bool LoopCore::SetTimer(WindowId window, uintptr_t timer_id, uint32_t period_ms) {
  // A period of 0 or 5 becomes 10 ms; the first tick comes one full period after now, not at once.
  const uint32_t period = std::clamp(period_ms, kTimerMinimumMs, kTimerMaximumMs);
  const uint64_t now = GetClock().TickMs();
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_windows.count(window) == 0)
      return false;
    StartTimer(TimerKey{window, timer_id}, period, now);
  }
  OnTimersChanged();
  return true;
}

bool LoopCore::KillTimer(WindowId window, uintptr_t timer_id) {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_timers.find(TimerKey{window, timer_id});
    if (it == m_timers.end())
      return false;
    EraseTimer(it);
  }
  OnTimersChanged();
  return true;
}

bool LoopCore::WatchSocket(int fd, uint32_t events, SocketCallback callback) {
  if (fd < 0 || !callback)
    return false;
  const bool real_work = (events & kSocketRealWork) != 0;
  events &= kSocketReadable | kSocketWritable;
  // Asking for no readable or writable events ends the watch, even when kSocketRealWork was passed
  // along.
  if (events == 0) {
    UnwatchSocket(fd);
    return true;
  }
  auto shared = std::make_shared<SocketCallback>(std::move(callback));
  std::shared_ptr<SocketCallback> replaced; // released after the lock
  std::lock_guard<std::mutex> lock(m_mutex);
  auto [it, inserted] = m_watches.try_emplace(fd);
  Watch &watch = it->second;
  // The old watch is taken off the count before the new one is added, so replacing one real-work
  // watch with another leaves the total unchanged.
  if (!inserted && watch.real_work)
    --m_realWorkWatches;
  if (real_work)
    ++m_realWorkWatches;
  replaced = std::move(watch.callback);
  // Every call takes a new generation, even for the same descriptor and events, so readiness
  // gathered for the old watch cannot reach the new callback.
  watch = Watch{events, std::move(shared), m_nextGeneration++, real_work, OwnerHere()};
  return true;
}

void LoopCore::UnwatchSocket(int fd) {
  std::shared_ptr<SocketCallback> removed;
  std::lock_guard<std::mutex> lock(m_mutex);
  auto it = m_watches.find(fd);
  if (it == m_watches.end())
    return;
  removed = std::move(it->second.callback);
  if (it->second.real_work)
    --m_realWorkWatches;
  m_watches.erase(it);
}

void LoopCore::SetFaultHandler(LoopFaultHandler handler) {
  std::lock_guard<std::mutex> lock(m_mutex);
  // The previous handler ends up in the parameter, which is destroyed after the lock has been
  // released.
  m_faultHandler.swap(handler);
}

size_t LoopCore::PendingCount() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_posted.size() + m_sent.size();
}

size_t LoopCore::ProcessPosted(size_t max) {
  // Cleared first: anything queued from here on either is delivered by this
  // call or finds the flag clear and asks for a wake-up of its own.
  m_wakePending.store(false);
  size_t delivered = 0;
  // The limit counts messages taken from the queue, the return value only those whose procedure
  // ran. Stopping at the limit leaves the rest queued without asking for another wake-up;
  // PendingCount shows them.
  for (size_t taken = 0; taken < max; ++taken) {
    const int outcome = DeliverOne();
    if (outcome < 0)
      break;
    delivered += static_cast<size_t>(outcome);
  }
  return delivered;
}

// -1 when the queue was empty, 0 when the message's window had gone, 1 when
// a procedure ran.
int LoopCore::DeliverOne() {
  std::shared_ptr<SentCall> call;
  Posted message{};
  std::shared_ptr<WindowProc> proc;
  int owner = 0;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_sent.empty()) {
      call = std::move(m_sent.front());
      m_sent.pop_front();
      message = call->message;
    } else if (!m_posted.empty()) {
      message = m_posted.front();
      m_posted.pop_front();
    } else {
      return -1;
    }
    proc = ProcOf(message.window, &owner);
  }
  LResult result = 0;
  if (proc)
    result = CallProc(*proc, owner, message.window, message.message, message.wparam, message.lparam);
  // A sender is released even when the window was gone or the procedure threw; it then receives 0.
  if (call)
    call->Complete(result);
  return proc ? 1 : 0;
}

bool LoopCore::FireNextDueTimer() { return FireNextDueTimerAt(GetClock().TickMs()); }

size_t LoopCore::FireDueTimers() {
  // One reading of the clock: a handler slower than its period must not make
  // its timer fire again in the same round.
  const uint64_t now = GetClock().TickMs();
  size_t fired = 0;
  // The loop ends because every fired timer is moved to a tick later than now.
  while (FireNextDueTimerAt(now))
    ++fired;
  return fired;
}

bool LoopCore::FireNextDueTimerAt(uint64_t now) {
  TimerKey key{};
  std::shared_ptr<WindowProc> proc;
  int owner = 0;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto due = EarliestDue(now);
    if (due == m_dueIndex.end())
      return false;
    key = due->second->first;
    const Timer &timer = due->second->second;
    // Ticks missed by a late loop are not made up: one tick, then back on
    // the period, as with Windows timers.
    const uint64_t next = timer.due_ms + timer.period_ms;
    // With a period of 100 and a due tick of 1000, firing at 1030 gives 1100, while firing at 1350
    // skips the missed ticks and gives 1450. The timer is moved before its procedure runs, since
    // the procedure may kill or restart it and leave this iterator invalid.
    RescheduleTimer(due, next > now ? next : now + timer.period_ms);
    proc = ProcOf(key.first, &owner);
  }
  if (proc)
    CallProc(*proc, owner, key.first, kWmTimer, key.second, 0);
  return true;
}

std::optional<uint64_t> LoopCore::NextDueMs() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_dueIndex.empty())
    return std::nullopt;
  // The tick may already lie in the past when the loop is late.
  return m_dueIndex.begin()->first.first;
}

size_t LoopCore::TimerCount() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_timers.size();
}

bool LoopCore::HasRealWork() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_realWorkWatches > 0;
}

uint32_t LoopCore::WatchedEvents(int fd) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  auto it = m_watches.find(fd);
  return it == m_watches.end() ? 0 : it->second.events;
}

// A copy, so the caller can wait on the descriptors without the lock and hand each generation back
// to DispatchSocket or DropSocketWatch.
std::vector<LoopCore::SocketWatch> LoopCore::SocketWatches() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  std::vector<SocketWatch> out;
  out.reserve(m_watches.size());
  for (const auto &[fd, watch] : m_watches)
    out.push_back(SocketWatch{fd, watch.events, watch.generation, watch.real_work});
  return out;
}

bool LoopCore::DispatchSocket(int fd, uint32_t ready, std::optional<uint64_t> generation) {
  std::shared_ptr<SocketCallback> callback;
  uint32_t events = 0;
  int owner = 0;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_watches.find(fd);
    if (it == m_watches.end())
      return false;
    if (generation && it->second.generation != *generation)
      return false;
    // A socket ready for both reading and writing but watched only for reading reports just the
    // read event; if nothing watched is left, the callback is not called.
    events = ready & it->second.events;
    if (events == 0)
      return false;
    callback = it->second.callback;
    owner = it->second.owner;
  }
  CountHandlerRun();
  const int previous = SwitchOwner(owner);
  try {
    (*callback)(fd, events);
  } catch (const std::exception &e) {
    ReportFault(LoopFault{0, 0, fd, e.what()});
  } catch (...) {
    ReportFault(LoopFault{0, 0, fd, "unknown exception"});
  }
  SwitchOwner(previous);
  return true;
}

void LoopCore::DropSocketWatch(int fd, uint64_t generation) {
  std::shared_ptr<SocketCallback> removed;
  std::lock_guard<std::mutex> lock(m_mutex);
  auto it = m_watches.find(fd);
  // A descriptor number can be reused after closing, so a late report about the old one must not
  // remove a newer watch.
  if (it == m_watches.end() || it->second.generation != generation)
    return;
  removed = std::move(it->second.callback);
  if (it->second.real_work)
    --m_realWorkWatches;
  m_watches.erase(it);
}

void LoopCore::RequestWake() {
  // Only the caller that turns the flag from false to true triggers the hook; later ones rely on
  // that wake-up until ProcessPosted clears the flag.
  if (!m_wakePending.exchange(true))
    OnWakeNeeded();
}

LResult LoopCore::CallProc(const WindowProc &proc, int owner, WindowId window, uint32_t message, WParam wparam,
                           LParam lparam) {
  CountHandlerRun();
  const int previous = SwitchOwner(owner);
  LResult result = 0;
  try {
    result = proc(window, message, wparam, lparam);
  } catch (const std::exception &e) {
    ReportFault(LoopFault{window, message, -1, e.what()});
  } catch (...) {
    ReportFault(LoopFault{window, message, -1, "unknown exception"});
  }
  // Reached after a throw as well, since both catch blocks fall through to it; the fault handler
  // therefore still runs under the procedure's owner.
  SwitchOwner(previous);
  return result;
}

namespace {

uint64_t ThreadCpuNs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<uint64_t>(now.tv_sec) * 1'000'000'000u + static_cast<uint64_t>(now.tv_nsec);
}

} // namespace

int LoopCore::SwitchOwner(int owner) {
  const int previous = m_owner;
  if (owner == previous || !IsLoopThread())
    return previous;
  if (m_metering) {
    const uint64_t now = ThreadCpuNs();
    // The time since the last mark goes to the outgoing owner. If owner 0 is marked at 1000 ns, a
    // switch to 2 at 1600 credits 600 to owner 0, and a switch back at 2000 credits 400 to owner
    // 2.
    m_ownerCpuNs[previous] += now - m_meterMarkNs;
    m_meterMarkNs = now;
  }
  m_owner = owner;
  return previous;
}

void LoopCore::SetOwnerCpuMetering(bool on) {
  if (!IsLoopThread() || on == m_metering)
    return;
  const uint64_t now = ThreadCpuNs();
  // Switching off books the span still open; totals are kept, so metering switched on again adds
  // to them.
  if (m_metering)
    m_ownerCpuNs[m_owner] += now - m_meterMarkNs;
  m_meterMarkNs = now;
  m_metering = on;
}

double LoopCore::OwnerCpuSeconds(int owner) const {
  uint64_t ns = 0;
  if (auto it = m_ownerCpuNs.find(owner); it != m_ownerCpuNs.end())
    ns = it->second;
  // Adds the running span of the current owner, which is not booked until the next switch.
  if (m_metering && owner == m_owner && IsLoopThread())
    ns += ThreadCpuNs() - m_meterMarkNs;
  return static_cast<double>(ns) / 1e9;
}

void LoopCore::ReportFault(LoopFault fault) {
  m_faultCount.fetch_add(1);
  LoopFaultHandler handler;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Copied so that the handler runs unlocked and may itself use the loop or install another
    // handler. The fault is counted even when none is set.
    handler = m_faultHandler;
  }
  if (!handler)
    return;
  try {
    handler(fault);
  } catch (...) {
    // The handler is the last resort; nothing is left to tell.
  }
}

// Leaves *owner untouched when the window is missing, so callers set it beforehand.
std::shared_ptr<WindowProc> LoopCore::ProcOf(WindowId window, int *owner) const {
  auto it = m_windows.find(window);
  if (it == m_windows.end())
    return nullptr;
  if (owner)
    *owner = it->second.owner;
  return it->second.proc;
}

LoopCore::DueIndex::iterator LoopCore::EarliestDue(uint64_t now) {
  const auto first = m_dueIndex.begin();
  if (first == m_dueIndex.end() || first->first.first > now)
    return m_dueIndex.end();
  return first;
}

void LoopCore::StartTimer(const TimerKey &key, uint32_t period_ms, uint64_t now) {
  auto [it, inserted] = m_timers.try_emplace(key);
  if (!inserted)
    m_dueIndex.erase(DueKeyOf(it->second));
  // A timer set again starts afresh: a new due time and, among timers due
  // at once, its place after every timer set before it.
  it->second = Timer{period_ms, now + period_ms, m_nextTimerOrder++};
  m_dueIndex.emplace(DueKeyOf(it->second), it);
}

void LoopCore::RescheduleTimer(DueIndex::iterator entry, uint64_t due_ms) {
  // The index entry is moved, not made again: a tick allocates nothing.
  auto node = m_dueIndex.extract(entry);
  Timer &timer = node.mapped()->second;
  // The start order stays as it was, so the new key is still unique and timers due at the same
  // tick keep their sequence.
  timer.due_ms = due_ms;
  node.key() = DueKeyOf(timer);
  m_dueIndex.insert(std::move(node));
}

void LoopCore::EraseTimer(TimerTable::iterator timer) {
  m_dueIndex.erase(DueKeyOf(timer->second));
  m_timers.erase(timer);
}

bool LoopCore::EraseTimersOf(WindowId window) {
  // The table is ordered by window first: its timers are one run.
  const auto first = m_timers.lower_bound(TimerKey{window, 0});
  auto last = first;
  for (; last != m_timers.end() && last->first.first == window; ++last)
    m_dueIndex.erase(DueKeyOf(last->second));
  const bool any = first != last;
  m_timers.erase(first, last);
  return any;
}

bool LoopCore::PumpWaiting(size_t max) {
  if (!IsLoopThread())
    return false;
  return ProcessPosted(max) > 0;
}

} // namespace plat
