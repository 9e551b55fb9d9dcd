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
  explicit StateLock(const CActivQuoteGwyObj &owner) : lock_((AssertNoGatewayLockHeld(), owner.stateMutex_)) {
    ++t_gatewayLocksHeld;
  }
  ~StateLock() { --t_gatewayLocksHeld; }
  StateLock(const StateLock &) = delete;
  StateLock &operator=(const StateLock &) = delete;

private:
  std::lock_guard<std::mutex> lock_;
};

class CActivQuoteGwyObj::QueueLock {
public:
  explicit QueueLock(CActivQuoteGwyObj &owner) : lock_((AssertNoGatewayLockHeld(), owner.queueMutex_)) {
    ++t_gatewayLocksHeld;
  }
  ~QueueLock() { --t_gatewayLocksHeld; }
  QueueLock(const QueueLock &) = delete;
  QueueLock &operator=(const QueueLock &) = delete;
  std::unique_lock<std::mutex> &Get() { return lock_; }

private:
  std::unique_lock<std::mutex> lock_;
};

CActivQuoteGwyObj::CActivQuoteGwyObj(ActivGatewayFactory factory, GatewayReplyTarget target)
    : factory_(std::move(factory)), target_(target) {}

CActivQuoteGwyObj::~CActivQuoteGwyObj() {
  if (thread_.joinable()) {
    PostQuit();
    Join();
  }
  Wipe(password_);
}

bool CActivQuoteGwyObj::Start() {
  if (started_.exchange(true))
    return false;
  try {
    thread_ = std::thread([this] { ThreadMain(); });
  } catch (const std::exception &e) {
    BugOutLog(1, kSource, __LINE__, "CActivQuoteGwyObj::Start() cannot start the thread: %s", e.what());
    ended_.store(true, std::memory_order_release);
    return false;
  }
  return true;
}

void CActivQuoteGwyObj::Join() {
  if (thread_.joinable() && std::this_thread::get_id() != thread_.get_id())
    thread_.join();
}

bool CActivQuoteGwyObj::OnGatewayThread() const {
  return threadId_.load(std::memory_order_acquire) == std::this_thread::get_id();
}

bool CActivQuoteGwyObj::Enqueue(ThreadMessage message) {
  {
    QueueLock lock(*this);
    if (!accepting_)
      return false;
    queue_.push_back(std::move(message));
  }
  queueReady_.notify_one();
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
  if (!target_.loop || !target_.loop->PostMessage(target_.window, kMsgQuoteGateway, static_cast<plat::WParam>(code),
                                                  static_cast<plat::LParam>(value)))
    BugOutLog(2, kSource, __LINE__, "CActivQuoteGwyObj::PostToMain(%d, %lld) no main window to post to", code,
              static_cast<long long>(value));
}

// ---- the thread ----

void CActivQuoteGwyObj::ThreadMain() {
  threadId_.store(std::this_thread::get_id(), std::memory_order_release);
  InitInstance();
  for (;;) {
    ThreadMessage message;
    {
      QueueLock lock(*this);
      queueReady_.wait(lock.Get(), [this] { return !queue_.empty(); });
      message = std::move(queue_.front());
      queue_.pop_front();
      if (message.message == kMsgGatewayQuit) {
        // Nothing queued after the quit is handled; later posts fail.
        accepting_ = false;
        queue_.clear();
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
  ended_.store(true, std::memory_order_release);
  PostToMain(kGatewayThreadEnded, 0);
}

bool CActivQuoteGwyObj::InitInstance() {
  int32_t result = 0;
  int32_t status = kGatewayStatusFailed;
  try {
    gateway_ = factory_ ? factory_() : nullptr;
  } catch (const std::exception &e) {
    BugOutLog(1, kSource, __LINE__, "CActivQuoteGwyObj::InitInstance %s", e.what());
    gateway_.reset();
  }
  if (!gateway_) {
    BugOutLog(1, kSource, __LINE__, "CActivQuoteGwyObj::InitInstanceFailed to create ActivQuoteGwyObj");
  } else {
    gateway_->LoadServiceLocations(kServiceLocationFile, 1, result);
    advised_ = gateway_->Advise(this);
    status = kGatewayStatusCreated;
  }
  StateLock lock(*this);
  result_ = result;
  status_ = status;
  return true;
}

int CActivQuoteGwyObj::ExitInstance() {
  if (gateway_) {
    if (advised_)
      gateway_->Unadvise();
    advised_ = false;
    gateway_.reset();
  }
  return 0;
}

// ---- requests ----

void CActivQuoteGwyObj::OnGatewayRequest(int code, int64_t value) {
  // The gateway is called with no lock held.
  AssertNoGatewayLockHeld();
  switch (code) {
  case kGatewayLogin: {
    std::string location, userName, password;
    {
      StateLock lock(*this);
      location = location_;
      userName = userName_;
      password = password_;
    }
    LoginToActiv(location, userName, password);
    Wipe(password);
    break;
  }
  case kGatewaySetPort:
    OpenLocalPort(static_cast<int32_t>(value));
    break;
  case kGatewayLogout:
    if (OnGatewayThread() && gateway_)
      gateway_->Logout();
    break;
  default:
    break;
  }
}

void CActivQuoteGwyObj::LoginToActiv(const std::string &location, const std::string &userName,
                                     const std::string &password) {
  if (!OnGatewayThread())
    return;
  if (gateway_) {
    int32_t result = 0;
    const int32_t hr = gateway_->Login(location, userName, password, result);
    if (hr < 0) {
      BugOutLog(2, kSource, __LINE__, "CActivQuoteGwyObj::LoginToActiv Failed to Login to Activ, hr=%d", hr);
    } else {
      std::string list, current;
      const bool haveList = gateway_->GetServiceLocations(list) >= 0;
      const bool haveCurrent = gateway_->GetCurrentServiceLocation(current) >= 0;
      StateLock lock(*this);
      if (haveList)
        locationList_ = std::move(list);
      if (haveCurrent)
        location_ = std::move(current);
    }
  }
  PostToMain(kGatewayLoginDone, 0);
}

void CActivQuoteGwyObj::OpenLocalPort(int32_t port) {
  if (!OnGatewayThread())
    return;
  if (gateway_) {
    gateway_->SetLocalPort(port);
    int32_t inUse = 0;
    if (gateway_->GetLocalPort(inUse) >= 0) {
      StateLock lock(*this);
      localPort_ = inUse;
    }
  }
  PostToMain(kGatewayPortReady, 0);
}

int32_t CActivQuoteGwyObj::StatusOf(const GatewayStatusValue &status) {
  if (const int32_t *v = std::get_if<int32_t>(&status))
    return *v;
  if (const int64_t *v = std::get_if<int64_t>(&status))
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(*v) & 0xFFFFFFFFu));
  return kGatewayStatusFailed;
}

void CActivQuoteGwyObj::OnStatusChanged(const GatewayStatusValue &status) {
  if (!OnGatewayThread())
    return;
  const int32_t value = StatusOf(status);
  {
    StateLock lock(*this);
    status_ = value;
  }
  PostToMain(kGatewayStatus, value);
}

// The gateway may raise its event on any thread; the status is handled on
// the gateway thread, in order with the requests.
void CActivQuoteGwyObj::StatusChanged(const GatewayStatusValue &status) {
  ThreadMessage m;
  m.message = 0;
  m.status = status;
  Enqueue(std::move(m));
}

// ---- shared values ----

void CActivQuoteGwyObj::SetLocation(const std::string &location) {
  StateLock lock(*this);
  location_ = location;
}

void CActivQuoteGwyObj::SetUserName(const std::string &userName) {
  StateLock lock(*this);
  userName_ = userName;
}

void CActivQuoteGwyObj::SetPassword(const std::string &password) {
  StateLock lock(*this);
  Wipe(password_);
  password_ = password;
}

std::string CActivQuoteGwyObj::GetLocation() const {
  StateLock lock(*this);
  return location_;
}

std::string CActivQuoteGwyObj::GetLocationList() const {
  StateLock lock(*this);
  return locationList_;
}

int32_t CActivQuoteGwyObj::GetStatus() const {
  StateLock lock(*this);
  return status_;
}

int32_t CActivQuoteGwyObj::GetLocalPort() const {
  StateLock lock(*this);
  return localPort_;
}

int32_t CActivQuoteGwyObj::GetResult() const {
  StateLock lock(*this);
  return result_;
}

ActivGatewayState::~ActivGatewayState() {
  Wipe(password);
  if (ownWindow && reply.loop)
    reply.loop->DestroyWindow(ownWindow);
}

} // namespace qel
