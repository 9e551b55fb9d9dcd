#pragma once
// The server's end of one connection from a downstream station when the
// manager serves time and sales to others; one more serves only as the
// listening socket. A session acts on nothing before its client has
// completed the encrypted logon: after that it applies subscribe and
// unsubscribe requests (within the manager's subscription limit), answers
// cost queries and passes on the listed-symbol sets; topic data reaches it
// through the topics it subscribed.
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "libdov/crypto/QelEncryptionAlgorithms.h"
#include "libdov/net/Sockit2me.h"
#include "libdov/pubsub/common/ServingSession.h"
#include "libdov/pubsub/common/ServingSupport.h"
#include "libdov/pubsub/ps5/Ps5Query.h"
#include "libdov/pubsub/ps5/Ps5Types.h"
#include "libdov/pubsub/ps5/Ps5Wire.h"

namespace dov {

struct ps5SubscriberTraits {
  using Session = ps5Session;
  using Manager = ps5Manager;
  static constexpr const char *kSource = "Shared\\DovCPlusPlus\\PubSub5";
  static constexpr const char *kName = "ps5Subscriber";
  static constexpr uint8_t kVersion2Problem = ps5wire::kVersion2Problem;
  static constexpr size_t kMaxTopicName = kTarv5MaxTopicName;
};

class ps5Subscriber : public ServingSubscriberSession<ps5Subscriber, ps5SubscriberTraits> {
  friend class ServingSubscriberSession<ps5Subscriber, ps5SubscriberTraits>;

public:
  static constexpr int kHeartbeatSeconds = 30;

  ps5Subscriber(ps5Manager *manager, bool listener);
  ~ps5Subscriber() override;

  // ---- called by topics and the manager -------------------------------------------------
  void AddLink(ps5SubscriberLink *link) { m_links.insert(link); }
  void ForgetLink(ps5SubscriberLink *link) { m_links.erase(link); }
  void SendCosts(const std::string &name, uint32_t bits);
  void SendQuotesCosts();
  bool IsDead();
  int ReleaseAllTopics();
  void MarkClosedByManager() { m_closedByManager = true; }
  bool IsClosedByManager() const { return m_closedByManager; }
  int Send(std::string_view bytes);
  bool IsListener() const { return m_listener; }
  bool IsConnected() const { return GetState() == Connected; }
  // Connected and logged on: topic data may go to it.
  bool IsReadyForData() const { return !m_awaitingLogon && GetState() == Connected; }
  bool IsClosed() const { return m_closed; }
  bool IsKeyReady() const { return m_keyReady; }
  const std::string &GetUserId() const { return m_user; }

  // ---- ps5Session ----------------------------------------------------------------------
  std::string GetStateText() const override { return GetStateName(GetState()); }
  int64_t GetMessagesSent64() const override { return m_messagesSent; }
  int64_t GetMessagesReceived64() const override { return m_messagesReceived; }
  int GetActiveSubscriptionCount() override { return static_cast<int>(m_links.size()); }
  size_t GetQueuedCount() const override { return SendRingCount(); }
  plat::FileTime GetLastActivityTime() const override { return 0; }
  bool IsPublisher() const override { return false; }
  int64_t GetBytesSent64() const override { return m_bytesSent; }
  int64_t GetBytesReceived64() const override { return m_bytesReceived; }

  // The receive step, for the tests and the fuzz target.
  void Receive(const char *bytes, size_t length) { OnReceive(bytes, length); }
  void Tick() { OnSessionTimer(0); }
  // The framed stream as the socket delivers it, for the fuzz target.
  using Sockit2me_Base::ProcessRecv;

protected:
  void OnSessionTimer(int timer_kind) override;
  void OnStateChange(int new_state) override;
  void OnReceive(const char *bytes, size_t length) override;
  void OnUserMessage(plat::WParam, plat::LParam) override {}
  // Generation-5 links carry no acknowledgements.
  void SendAck() override {}

private:
  void Dispatch(std::string_view message, uint8_t type);
  void OnLogon(std::string_view message);
  void OnLogonResponse(v2logon::Response &response);
  void OnPeerClientText(std::string text);
  void LogonSucceeded();
  void OnSubscribeRequest(const std::string &name, uint32_t bits);
  void OnUnSubscribeRequest(const std::string &name, uint32_t bits);
  uint32_t AdjustRequestMask(const std::string &name, uint32_t bits) const;

  std::set<ps5SubscriberLink *> m_links;
  bool m_closedByManager = false;
  bool m_down = false;
  ReapClock m_reap;
  int64_t m_lastSend = 0;
  int64_t m_connectTime = 0;
  std::string m_user;
  uint32_t m_messageCount = 0;
  int64_t m_messagesSent = 0;
  int64_t m_messagesReceived = 0;
  int64_t m_bytesSent = 0;
  int64_t m_bytesReceived = 0;
};

extern template class ServingSubscriberSession<ps5Subscriber, ps5SubscriberTraits>;

} // namespace dov
