#pragma once
// The outside quote gateway: a service outside the program logs in to the
// Activ market-data service, runs a local relay that speaks the
// generation-3 quote protocol and reports its status by events. The station
// drives it from a thread of its own (CActivQuoteGwyObj) that owns the
// gateway object, takes requests as thread message 0x1400 and answers the
// user-interface thread with the same message. The stock quote processor
// starts and stops the thread and connects its manager to the relay.
//
// Threads and locks. Two threads share only the object's texts, status,
// result and port, each read or written under the state lock. The request
// queue has a lock of its own. Lock order: both locks are leaves — neither
// is taken while the other is held, and nothing is called out (the gateway,
// the loop, the log) while either is held. Debug builds assert it.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "platform/loop/MessageLoop.h"

namespace qel {

class CStockQuoteProcessor;

// Thread message of the gateway in both directions (WM_USER + 0x1000).
inline constexpr uint32_t kMsgQuoteGateway = plat::kWmUser + 0x1000;
// Ends the gateway thread (the thread's WM_QUIT).
inline constexpr uint32_t kMsgGatewayQuit = 0x0012;

// Codes of kMsgQuoteGateway: wparam is the code, lparam the value.
enum GatewayCode : int {
  kGatewayLogin = 0,       // to the thread: log in with the stored texts
  kGatewayLoginDone = 1,   // to the main thread: location list and location stored
  kGatewaySetPort = 2,     // to the thread: ask for this relay port
  kGatewayPortReady = 3,   // to the main thread: the relay port is stored
  kGatewayLogout = 4,      // to the thread: log out
  kGatewayStatus = 5,      // to the main thread: the gateway reported a status
  kGatewayThreadEnded = 6, // to the main thread: the thread has ended
};

// Statuses the station acts on; creation failure and a status that is no
// number count as kGatewayStatusFailed.
enum GatewayStatus : int32_t {
  kGatewayStatusNone = 0,
  kGatewayStatusCreated = 1,
  kGatewayStatusLoggedIn = 10,
  kGatewayStatusLoginAgain = 32,
  kGatewayStatusFailed = 33,
};

// The value a status event carries, as loosely typed as the gateway's own.
using GatewayStatusValue = std::variant<std::monostate, int32_t, int64_t, double, std::string>;

// Where the gateway's events go. The gateway may raise them on any thread.
class ActivGatewayEvents {
public:
  virtual ~ActivGatewayEvents() = default;
  virtual void StatusChanged(const GatewayStatusValue &status) = 0;
};

// The gateway object, by the roles of its methods. Each call answers a
// result code: 0 or above success, below 0 failure. Texts are UTF-8.
class IActivQuoteGateway {
public:
  virtual ~IActivQuoteGateway() = default;
  virtual int32_t LoadServiceLocations(const std::string &fileName, int32_t flag, int32_t &result) = 0;
  virtual int32_t Login(const std::string &location, const std::string &userName, const std::string &password,
                        int32_t &result) = 0;
  virtual int32_t Logout() = 0;
  virtual int32_t GetLocalPort(int32_t &port) = 0;
  virtual int32_t SetLocalPort(int32_t port) = 0;
  // The locations, ',' between entries.
  virtual int32_t GetServiceLocations(std::string &locations) = 0;
  virtual int32_t GetCurrentServiceLocation(std::string &location) = 0;
  // Connects the event sink; the sink stays valid until Unadvise.
  virtual bool Advise(ActivGatewayEvents *sink) = 0;
  virtual void Unadvise() = 0;
};

// Makes the gateway object on the gateway thread; null when it cannot be
// made. The program has no gateway on this platform, so its factory is null
// and the thread runs its failure path (status 33, answers at once).
using ActivGatewayFactory = std::function<std::unique_ptr<IActivQuoteGateway>()>;

// Where the gateway thread posts its answers: the application's window on
// the user-interface thread's loop.
struct GatewayReplyTarget {
  plat::MessageLoop *loop = nullptr;
  plat::WindowId window = 0;
};

class CActivQuoteGwyObj final : private ActivGatewayEvents {
public:
  CActivQuoteGwyObj(ActivGatewayFactory factory, GatewayReplyTarget target);
  // Ends the thread (quit, then waits for it) when it still runs.
  ~CActivQuoteGwyObj() override;
  CActivQuoteGwyObj(const CActivQuoteGwyObj &) = delete;
  CActivQuoteGwyObj &operator=(const CActivQuoteGwyObj &) = delete;

  // Starts the thread; false when it runs already or could not start.
  bool Start();
  // Queues a thread message (kMsgQuoteGateway or kMsgGatewayQuit); false
  // once the thread has stopped taking messages.
  bool PostThreadMessage(uint32_t message, int code, int64_t value);
  bool PostQuit() { return PostThreadMessage(kMsgGatewayQuit, 0, 0); }
  // The thread has left its message loop and posted its end.
  bool HasEnded() const { return m_ended.load(std::memory_order_acquire); }
  // Waits for the thread; not on the thread itself.
  void Join();

  // ---- shared values, each under the state lock; any thread ----
  void SetLocation(const std::string &location);
  void SetUserName(const std::string &userName);
  void SetPassword(const std::string &password);
  std::string GetLocation() const;
  std::string GetLocationList() const;
  int32_t GetStatus() const;
  int32_t GetLocalPort() const;
  int32_t GetResult() const;

  // ---- the thread's handlers; called on another thread they do nothing ----
  void OnGatewayRequest(int code, int64_t value);
  void LoginToActiv(const std::string &location, const std::string &userName, const std::string &password);
  void OpenLocalPort(int32_t port);
  void OnStatusChanged(const GatewayStatusValue &status);

  // The status a status event stands for: the low 32 bits of a 32- or
  // 64-bit integer, otherwise kGatewayStatusFailed.
  static int32_t StatusOf(const GatewayStatusValue &status);

private:
  struct ThreadMessage {
    uint32_t message = 0;
    int code = 0;
    int64_t value = 0;
    GatewayStatusValue status; // the status event's value (internal message)
  };
  class StateLock;
  class QueueLock;

  void ThreadMain();
  bool InitInstance();
  int ExitInstance();
  bool OnGatewayThread() const;
  bool Enqueue(ThreadMessage message);
  void PostToMain(int code, int64_t value);
  void StatusChanged(const GatewayStatusValue &status) override;

  ActivGatewayFactory m_factory;
  GatewayReplyTarget m_target;
  std::thread m_thread;
  std::atomic<std::thread::id> m_threadId{};
  std::atomic<bool> m_started{false};
  std::atomic<bool> m_ended{false};

  // Gateway thread only.
  std::unique_ptr<IActivQuoteGateway> m_gateway;
  bool m_advised = false;

  // The request queue and its lock.
  std::mutex m_queueMutex;
  std::condition_variable m_queueReady;
  std::deque<ThreadMessage> m_queue;
  bool m_accepting = true;

  // Shared with the user-interface thread, under the state lock.
  mutable std::mutex m_stateMutex;
  int32_t m_result = 0;
  int32_t m_status = kGatewayStatusNone;
  int32_t m_localPort = 0;
  std::string m_location;
  std::string m_locationList;
  std::string m_userName;
  std::string m_password;
};

// The gateway side of the stock quote processor: settings, the thread, the
// relay session and the credentials and locations the document keeps.
struct ActivGatewayState {
  ActivGatewayFactory factory;
  GatewayReplyTarget reply;
  // A window of the processor's own, made when no reply target was given.
  plat::WindowId ownWindow = 0;
  std::unique_ptr<CActivQuoteGwyObj> gateway;
  // Threads told to end, kept until they have.
  std::vector<std::unique_ptr<CActivQuoteGwyObj>> ending;
  std::string location;
  std::string userName;
  std::string password;
  std::vector<std::string> locations;
  bool restart = true;
  bool strategyApplied = false;
  int32_t state = 0;

  ActivGatewayState() = default;
  ~ActivGatewayState();
  ActivGatewayState(const ActivGatewayState &) = delete;
  ActivGatewayState &operator=(const ActivGatewayState &) = delete;
};

// The application's handler of kMsgQuoteGateway: passes the message to the
// stock quote processor of the open document (none: nothing). The program's
// app object calls it from its window procedure.
plat::LResult OnQuoteProcessorMessage(CStockQuoteProcessor *processor, plat::WParam code, plat::LParam value);

} // namespace qel
