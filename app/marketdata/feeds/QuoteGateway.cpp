/*
 * Runs the outside quote gateway on a thread of its own and carries requests, events and answers
 * between it and the user-interface thread. Requests and status events go through one queue, which
 * ThreadMain empties in order, so the gateway object is created, called and released on that one
 * thread. Handlers store what they learn under the state lock first and post a code to the main
 * window afterwards; the receiver then reads the values through the getters. The quit message
 * closes the queue, and the thread's end is posted last.
 */
#include "app/marketdata/feeds/QuoteGateway.h"

#include <exception>
#include <utility>

#include "libdov/log/BugOut.h"
#include "libdov/log/QelAssert.h"

namespace qel {
namespace {

constexpr const char *kSource = "ActivQuoteGwyObj";
constexpr const char *kServiceLocationFile = "ServiceLocation.ini";

// How many gateway locks this thread holds: both are leaves and nothing is
// called out while one is held (see the header).
thread_local int t_gatewayLocksHeld = 0;

void AssertNoGatewayLockHeld() { QEL_ASSERT(t_gatewayLocksHeld == 0 && "gateway lock held across a call out", {}); }

// Overwrites a secret before its memory goes back.
void Wipe(std::string &text) {
  // The volatile writes keep the compiler from dropping stores to memory that is about to be
  // freed. The clear comes last because size() bounds the loop.
  volatile char *p = text.data();
  for (size_t i = 0; i < text.size(); ++i)
    p[i] = 0;
  text.clear();
}

} // namespace

// The two locks record themselves so that the trace reports a second lock
// taken inside the first, or a call out under either.
class CActivQuoteGwyObj::StateLock {
public:
  // The comma expression runs the check before the mutex is locked, so a nested lock is reported
  // instead of silently deadlocking.
  explicit StateLock(const CActivQuoteGwyObj &owner) : m_lock((AssertNoGatewayLockHeld(), owner.m_stateMutex)) {
    ++t_gatewayLocksHeld;
  }
  ~StateLock() { --t_gatewayLocksHeld; }
  StateLock(const StateLock &) = delete;
  StateLock &operator=(const StateLock &) = delete;

private:
  std::lock_guard<std::mutex> m_lock;
};

class CActivQuoteGwyObj::QueueLock {
public:
  explicit QueueLock(CActivQuoteGwyObj &owner) : m_lock((AssertNoGatewayLockHeld(), owner.m_queueMutex)) {
    ++t_gatewayLocksHeld;
  }
  ~QueueLock() { --t_gatewayLocksHeld; }
  QueueLock(const QueueLock &) = delete;
  QueueLock &operator=(const QueueLock &) = delete;
  // The condition variable needs the unique_lock itself, to release the mutex while it waits. The
  // count stays at 1 meanwhile, which does no harm because the thread is blocked.
  std::unique_lock<std::mutex> &Get() { return m_lock; }

private:
  std::unique_lock<std::mutex> m_lock;
};

CActivQuoteGwyObj::CActivQuoteGwyObj(ActivGatewayFactory factory, GatewayReplyTarget target)
    : m_factory(std::move(factory)), m_target(target) {}

CActivQuoteGwyObj::~CActivQuoteGwyObj() {
  // A thread that has ended but was not joined is still joinable: PostQuit then returns false and
  // Join returns at once.
  if (m_thread.joinable()) {
    PostQuit();
    Join();
  }
  Wipe(m_password);
}

bool CActivQuoteGwyObj::Start() {
  // The flag is never reset, so one object runs at most one thread, and a restart needs a new
  // object.
  if (m_started.exchange(true))
    return false;
  try {
    m_thread = std::thread([this] { ThreadMain(); });
  } catch (const std::exception &e) {
    BugOutLog(1, kSource, __LINE__, "CActivQuoteGwyObj::Start() cannot start the thread: %s", e.what());
    m_ended.store(true, std::memory_order_release);
    return false;
  }
  return true;
}

void CActivQuoteGwyObj::Join() {
  // Joining itself or a thread that was never started would throw, so both cases return quietly.
  if (m_thread.joinable() && std::this_thread::get_id() != m_thread.get_id())
    m_thread.join();
}

bool CActivQuoteGwyObj::OnGatewayThread() const {
  return m_threadId.load(std::memory_order_acquire) == std::this_thread::get_id();
}

bool CActivQuoteGwyObj::Enqueue(ThreadMessage message) {
  {
    QueueLock lock(*this);
    // Messages posted before Start are accepted and wait in the queue; refusal begins when the
    // thread takes the quit message.
    if (!m_accepting)
      return false;
    m_queue.push_back(std::move(message));
  }
  m_queueReady.notify_one();
  return true;
}

bool CActivQuoteGwyObj::PostThreadMessage(uint32_t message, int code, int64_t value) {
  ThreadMessage m;
  m.message = message;
  m.code = code;
  m.value = value;
  return Enqueue(std::move(m));
}

void CActivQuoteGwyObj::PostToMain(int code, int64_t value) {
  AssertNoGatewayLockHeld();
  if (!m_target.loop || !m_target.loop->PostMessage(m_target.window, kMsgQuoteGateway, static_cast<plat::WParam>(code),
                                                    static_cast<plat::LParam>(value)))
    BugOutLog(2, kSource, __LINE__, "CActivQuoteGwyObj::PostToMain(%d, %lld) no main window to post to", code,
              static_cast<long long>(value));
}

// ---- the thread ----

void CActivQuoteGwyObj::ThreadMain() {
  // Stored before anything else because the handlers compare against it. Start may still be
  // assigning m_thread at this moment, so the thread cannot rely on that member for its own id.
  m_threadId.store(std::this_thread::get_id(), std::memory_order_release);
  InitInstance();
  for (;;) {
    ThreadMessage message;
    {
      QueueLock lock(*this);
      // The predicate covers spurious wakeups and messages queued before the wait began.
      m_queueReady.wait(lock.Get(), [this] { return !m_queue.empty(); });
      message = std::move(m_queue.front());
      m_queue.pop_front();
      if (message.message == kMsgGatewayQuit) {
        // Nothing queued after the quit is handled; later posts fail.
        m_accepting = false;
        m_queue.clear();
      }
    }
    if (message.message == kMsgGatewayQuit)
      break;
    // A handler never takes the thread down: the thread must live to post
    // its end, or the processor would wait for a gateway that is gone.
    try {
      if (message.message == kMsgQuoteGateway)
        OnGatewayRequest(message.code, message.value);
      else if (message.message == 0)
        OnStatusChanged(message.status);
    } catch (const std::exception &e) {
      BugOutLog(1, kSource, __LINE__, "!!!Catch In CActivQuoteGwyObj message %u code %d!!! %s", message.message,
                message.code, e.what());
    } catch (...) {
      BugOutLog(1, kSource, __LINE__, "!!!Catch In CActivQuoteGwyObj message %u code %d!!!", message.message,
                message.code);
    }
  }
  ExitInstance();
  // Set before the post: on kGatewayThreadEnded the processor asks HasEnded to tell whether its
  // current gateway is the one that ended, and must not read false there.
  m_ended.store(true, std::memory_order_release);
  PostToMain(kGatewayThreadEnded, 0);
}

bool CActivQuoteGwyObj::InitInstance() {
  int32_t result = 0;
  int32_t status = kGatewayStatusFailed;
  try {
    m_gateway = m_factory ? m_factory() : nullptr;
  } catch (const std::exception &e) {
    BugOutLog(1, kSource, __LINE__, "CActivQuoteGwyObj::InitInstance %s", e.what());
    m_gateway.reset();
  }
  // Without a gateway the thread keeps running, so login and port requests still get their
  // answers.
  if (!m_gateway) {
    BugOutLog(1, kSource, __LINE__, "CActivQuoteGwyObj::InitInstanceFailed to create ActivQuoteGwyObj");
  } else {
    m_gateway->LoadServiceLocations(kServiceLocationFile, 1, result);
    // An event raised from here on is only queued, so its status is handled after the created
    // status below is stored and is not overwritten by it.
    m_advised = m_gateway->Advise(this);
    status = kGatewayStatusCreated;
  }
  StateLock lock(*this);
  m_result = result;
  m_status = status;
  return true;
}

int CActivQuoteGwyObj::ExitInstance() {
  if (m_gateway) {
    // The sink is disconnected before the gateway is released, since Advise handed out a pointer
    // to this object.
    if (m_advised)
      m_gateway->Unadvise();
    m_advised = false;
    m_gateway.reset();
  }
  return 0;
}

// ---- requests ----

void CActivQuoteGwyObj::OnGatewayRequest(int code, int64_t value) {
  // The gateway is called with no lock held.
  AssertNoGatewayLockHeld();
  switch (code) {
  case kGatewayLogin: {
    // Copies are taken so that the lock is released before the login call, which may be slow.
    std::string location, userName, password;
    {
      StateLock lock(*this);
      location = m_location;
      userName = m_userName;
      password = m_password;
    }
    LoginToActiv(location, userName, password);
    Wipe(password);
    break;
  }
  case kGatewaySetPort:
    OpenLocalPort(static_cast<int32_t>(value));
    break;
  case kGatewayLogout:
    if (OnGatewayThread() && m_gateway)
      m_gateway->Logout();
    break;
  default:
    break;
  }
}

void CActivQuoteGwyObj::LoginToActiv(const std::string &location, const std::string &userName,
                                     const std::string &password) {
  if (!OnGatewayThread())
    return;
  if (m_gateway) {
    int32_t result = 0;
    const int32_t hr = m_gateway->Login(location, userName, password, result);
    if (hr < 0) {
      BugOutLog(2, kSource, __LINE__, "CActivQuoteGwyObj::LoginToActiv Failed to Login to Activ, hr=%d", hr);
    } else {
      std::string list, current;
      // Both texts are fetched before the lock is taken; one that cannot be fetched keeps its
      // earlier value.
      const bool haveList = m_gateway->GetServiceLocations(list) >= 0;
      const bool haveCurrent = m_gateway->GetCurrentServiceLocation(current) >= 0;
      StateLock lock(*this);
      if (haveList)
        m_locationList = std::move(list);
      if (haveCurrent)
        m_location = std::move(current);
    }
  }
  // Posted after a failed login too, so it means the attempt is over; being logged in is reported
  // by status 10.
  PostToMain(kGatewayLoginDone, 0);
}

void CActivQuoteGwyObj::OpenLocalPort(int32_t port) {
  if (!OnGatewayThread())
    return;
  if (m_gateway) {
    m_gateway->SetLocalPort(port);
    // The port is read back because the relay may use another: if 2457 is asked for and 2458
    // reported, 2458 is stored.
    int32_t inUse = 0;
    if (m_gateway->GetLocalPort(inUse) >= 0) {
      StateLock lock(*this);
      m_localPort = inUse;
    }
  }
  PostToMain(kGatewayPortReady, 0);
}

int32_t CActivQuoteGwyObj::StatusOf(const GatewayStatusValue &status) {
  if (const int32_t *v = std::get_if<int32_t>(&status))
    return *v;
  // Going through unsigned keeps the low 32 bits: 0x10000000A gives 10, and 0xFFFFFFFF gives -1.
  if (const int64_t *v = std::get_if<int64_t>(&status))
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(*v) & 0xFFFFFFFFu));
  // A double 10.0 or the text "10" also ends here and counts as 33.
  return kGatewayStatusFailed;
}

void CActivQuoteGwyObj::OnStatusChanged(const GatewayStatusValue &status) {
  if (!OnGatewayThread())
    return;
  const int32_t value = StatusOf(status);
  {
    // Stored before the post, so the main thread finds this status or a newer one in GetStatus.
    StateLock lock(*this);
    m_status = value;
  }
  PostToMain(kGatewayStatus, value);
}

// The gateway may raise its event on any thread; the status is handled on
// the gateway thread, in order with the requests.
void CActivQuoteGwyObj::StatusChanged(const GatewayStatusValue &status) {
  ThreadMessage m;
  // Message 0 marks a status event in the queue. Once the queue is closed, the event is dropped.
  m.message = 0;
  m.status = status;
  Enqueue(std::move(m));
}

// ---- shared values ----

void CActivQuoteGwyObj::SetLocation(const std::string &location) {
  StateLock lock(*this);
  m_location = location;
}

void CActivQuoteGwyObj::SetUserName(const std::string &userName) {
  StateLock lock(*this);
  m_userName = userName;
}

void CActivQuoteGwyObj::SetPassword(const std::string &password) {
  StateLock lock(*this);
  // Wiped first because the assignment may move to a new buffer and free the old one with its
  // text.
  Wipe(m_password);
  m_password = password;
}

std::string CActivQuoteGwyObj::GetLocation() const {
  StateLock lock(*this);
  // Returned as a copy, since the gateway thread may replace the text once the lock is released.
  return m_location;
}

std::string CActivQuoteGwyObj::GetLocationList() const {
  StateLock lock(*this);
  return m_locationList;
}

int32_t CActivQuoteGwyObj::GetStatus() const {
  StateLock lock(*this);
  return m_status;
}

int32_t CActivQuoteGwyObj::GetLocalPort() const {
  StateLock lock(*this);
  return m_localPort;
}

int32_t CActivQuoteGwyObj::GetResult() const {
  StateLock lock(*this);
  return m_result;
}

ActivGatewayState::~ActivGatewayState() {
  Wipe(password);
  // Zero means the processor made no window of its own; a supplied one is left to its owner.
  if (ownWindow && reply.loop)
    reply.loop->DestroyWindow(ownWindow);
}

} // namespace qel
