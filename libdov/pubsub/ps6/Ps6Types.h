#pragma once
// What the parts of the credit-limit server link see of one another: the
// owner's callbacks, the session interface, the request handed over from
// other threads and the record that joins a topic to the session that
// supplies it.
#include <array>
#include <cstdint>
#include <string>

#include "platform/core/Types.h"

namespace dov {

class CTarv6Data;
class ps6Manager;
class ps6Publisher;
class ps6TopicImpl;

inline constexpr char kTarv6AllTopics[] = "!Quotes!*";
inline constexpr char kTarv6ProbeTopic[] = "XYZ";
// Cost scale: lower is better; 800 and above cannot supply; 999 no supplier.
inline constexpr int16_t kTarv6CostUnusable = 800;
inline constexpr int16_t kTarv6CostNone = 999;

// A session as the owner and the manager see it.
class ps6Session {
public:
  virtual ~ps6Session() = default;
  virtual std::string GetName() const = 0;
  virtual bool IsConnected() const = 0;
  virtual int GetActiveSubscriptionCount() = 0;
  virtual size_t GetQueuedCount() const = 0;
  virtual plat::FileTime GetLastActivityTime() const = 0;
  virtual bool IsPublisher() const { return true; }
};

// The owner of a manager (the credit quote client). Every operation runs on
// the credit worker thread. GetTopicData must give a record for every name
// it is asked for; a null answer makes no topic and the data is dropped.
class ps6ApplicationMaster {
public:
  virtual ~ps6ApplicationMaster() = default;
  virtual CTarv6Data *GetTopicData(const std::string &name) = 0;
  virtual void OnTopicUpdate(CTarv6Data *data) = 0;
  virtual void OnSessionStateChange(ps6Session *session) = 0;
  virtual void OnClientLogon(const std::string &text) { (void)text; }
  virtual void OnServerText(const void *a, const void *b, const void *c) {
    (void)a;
    (void)b;
    (void)c;
  }
  virtual void OnAllFeedsDown() {}
  virtual void OnMasterEvent(const void *a, const void *b, const void *c) {
    (void)a;
    (void)b;
    (void)c;
  }
  // Every timer tick of the session.
  virtual void OnTimer() = 0;
  // The server's named values and symbol lists (message types 4 to 11 and
  // 20 and their batches).
  virtual void OnNumberValueA(std::string name, double number) = 0;
  virtual void OnNumberValueB(std::string name, double number) = 0;
  virtual void OnTextValueA(std::string name, std::string text) = 0;
  virtual void OnNumberValueC(std::string name, double number) = 0;
  virtual void OnNumberValueD(std::string name, double number) = 0;
  virtual void OnNumberValueE(std::string name, double number) = 0;
  virtual void OnTextValueB(std::string name, std::string text) = 0;
  virtual void OnNumberValueF(std::string name, double number) = 0;
  // operation 'A' adds, 'R' removes.
  virtual void OnSetChange(char operation, std::string text) = 0;
  virtual void OnMapChange(char operation, std::string key, std::string value) = 0;
};

// Another source of credit-server data that stands in for a socket session
// (a feed adaptor): its publisher subscribes, releases and asks costs
// through it and never opens a socket. It tells the manager of its state
// changes (ps6Manager::OnStateChange). Used on the credit worker thread.
class ps6ExternalFeed {
public:
  virtual ~ps6ExternalFeed() = default;
  // The state it reports as a socket state (5 connected); -1 for none.
  virtual int GetState() const = 0;
  virtual bool Subscribe(const std::string &name, uint32_t bits) = 0;
  virtual bool Unsubscribe(const std::string &name, uint32_t bits) = 0;
  // Its cost of a topic's bits (of the bits alone when name is null).
  virtual int16_t GetCost(const std::string *name, uint32_t mask) = 0;
  virtual std::string GetName() const = 0;
};

// A subscription asked for from another thread.
struct ps6Request {
  std::string name;
  uint32_t mask = 0;
  bool operator==(const ps6Request &) const = default;
};

// Flags and request kinds of a publisher link.
enum : uint16_t { kTarv6LinkQueued = 1, kTarv6LinkSubscribePending = 2, kTarv6LinkUnsubscribePending = 4 };
enum : uint32_t { kTarv6LinkSubscribeSent = 4, kTarv6LinkUnsubscribeSent = 5 };

// The session's supply of some bits of one topic.
struct ps6PublisherLink {
  ps6Publisher *publisher = nullptr;
  ps6TopicImpl *topic = nullptr;
  uint32_t subscribed = 0;          // bits supplied or about to be
  uint32_t pending_subscribe = 0;   // bits still to request
  uint32_t pending_unsubscribe = 0; // bits whose withdrawal is still to send
  plat::FileTime request_time = 0;
  uint16_t flags = kTarv6LinkQueued;
  std::array<int16_t, 32> costs{};
  bool active = false;
  uint32_t last_request = 0;
};

} // namespace dov
