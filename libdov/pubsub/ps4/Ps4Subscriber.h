#pragma once
// The server's end of one connection from a downstream station, when the
// manager serves its topics to others; one more serves only as the listening
// socket. A session serves nothing before its client has completed the
// encrypted logon: it takes subscribe, unsubscribe and cost requests after
// that, sends each topic's changes since the client's last send (a topic that
// changes several times before the drain goes out once), keeps the link alive
// with heartbeats, applies the per-user subscription limit and at its end
// passes on a report of the session.
#include <atomic>
#include <cstdint>
#include <deque>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "libdov/crypto/QelEncryptionAlgorithms.h"
#include "libdov/net/Sockit2me.h"
#include "libdov/pubsub/common/ServingSession.h"
#include "libdov/pubsub/common/ServingSupport.h"
#include "libdov/pubsub/ps4/Ps4Types.h"
#include "libdov/pubsub/ps4/Ps4Wire.h"

namespace dov {

struct ps4SubscriberTraits {
  using Session = ps4Session;
  using Manager = ps4Manager_base;
  static constexpr const char *kSource = "Shared\\DovCPlusPlus\\PubSub4";
  static constexpr const char *kName = "ps4Subscriber";
  static constexpr uint8_t kVersion2Problem = ps4wire::kVersion2Problem;
  static constexpr size_t kMaxTopicName = ps4wire::kMaxTopicName;
};

class ps4Subscriber : public ServingSubscriberSession<ps4Subscriber, ps4SubscriberTraits> {
  friend class ServingSubscriberSession<ps4Subscriber, ps4SubscriberTraits>;

public:
  static constexpr int kHeartbeatSeconds = 30;
  static constexpr size_t kBatch = 100;

  ps4Subscriber(ps4Manager_base *manager, bool listener);
  ~ps4Subscriber() override;

  // ---- called by topics -----------------------------------------------------------
  void QueueTopicUpdate(ps4Subscription *subscription);
  void AddHeld(ps4Subscription *subscription) { m_held.insert(subscription); }
  void ForgetHeld(ps4Subscription *subscription);

  // ---- called by the manager ----------------------------------------------------------
  void SendQuotesCosts();
  void SendCosts(const std::string &name, uint32_t bits);
  void SendQueuedTopics();
  bool IsDead();
  void ReportSessionInfo();
  int ReleaseAllTopics();
  void MarkClosedByManager() { m_closed = true; }
  int Send(std::string_view bytes);

  bool IsListener() const { return m_listener; }
  bool IsConnected() const { return GetState() == Connected; }
  bool IsClosed() const { return m_closed; }
  bool IsClosedByManager() const { return m_closed; }
  bool IsDown() const { return m_down; }
  void SetDistributionPeer(bool on) { m_peer = on; }
  bool IsKeyReady() const { return m_keyReady; }
  const std::string &GetUserId() const { return m_user; }
  const std::string &GetIdentityText() const { return m_identity; }
  const std::string &GetEntitlements() const { return m_entitlements; }
  uint32_t GetGrantedMask() const { return m_granted; }
  // The bits of a topic this client may be given.
  uint32_t GetEntitledMask(const std::string &name) const;
  unsigned long GetSessionIndex() const { return m_sessionIndex; }
  uint32_t GetClientVersion() const { return m_clientVersion; }
  int GetHeartbeatsSent() const { return m_heartbeatsSent; }
  int GetHeldCount() const { return static_cast<int>(m_held.size()); }

  // ---- ps4Session ----------------------------------------------------------------------
  std::string GetStateText() const override { return GetStateName(GetState()); }
  int64_t GetMessagesSent64() const override { return m_messagesSent; }
  int64_t GetMessagesReceived64() const override { return m_messagesReceived; }
  int GetActiveSubscriptionCount() override { return static_cast<int>(m_held.size()); }
  size_t GetQueuedCount() const override { return m_queue.size(); }
  plat::FileTime GetLastActivityTime() const override { return m_lastSendTime; }
  bool IsPublisher() const override { return false; }
  int64_t GetBytesSent64() const override { return m_bytesSent; }
  int64_t GetBytesReceived64() const override { return m_bytesReceived; }

  // The receive step, for the tests and the fuzz target.
  void Receive(const char *bytes, size_t length) { OnReceive(bytes, length); }
  using Sockit2me_Base::ProcessRecv;

protected:
  void OnSessionTimer(int timer_kind) override;
  void OnStateChange(int new_state) override;
  void OnReceive(const char *bytes, size_t length) override;
  void OnUserMessage(plat::WParam wparam, plat::LParam lparam) override;
  void OnSendQueueEmpty() override;
  // Generation-4 links carry no acknowledgements.
  void SendAck() override {}

private:
  void Dispatch(std::string_view message, uint8_t type);
  void Refuse(const char *why);
  void OnLogon(std::string_view message);
  void OnLogonResponse(v2logon::Response &response);
  void OnPeerClientText(std::string text);
  void OnIdentity(std::string text, bool accepted);
  void SendLogonData();
  void OnSubscribeRequest(const std::string &name, uint32_t bits);
  void OnUnSubscribeRequest(const std::string &name, uint32_t bits);
  void Post();
  void TakeInstrumentFlags(CTarv4Data *data);

  std::set<ps4Subscription *> m_held;
  std::deque<ps4Subscription *> m_queue;
  std::set<ps4Subscription *> m_pending;
  std::atomic<uint32_t> m_posted{0};
  bool m_reportWritten = false;
  bool m_down = false;
  bool m_limitLogged = false;
  ps4wire::ReportFacts m_facts;
  std::string m_user;
  std::string m_branch = "DURUZ4";
  std::string m_authorisedUser;
  std::string m_application;
  std::string m_identity;
  std::string m_entitlements;
  ReapClock m_reap;
  int64_t m_heartbeatTime = 0;
  int64_t m_connectTime = 0;
  plat::FileTime m_lastSendTime = 0;
  uint32_t m_messageCount = 0;
  uint32_t m_clientVersion = 1;
  unsigned long m_sessionIndex = 0;
  uint32_t m_granted = 0;
  int64_t m_messagesSent = 0;
  int64_t m_messagesReceived = 0;
  int64_t m_bytesSent = 0;
  int64_t m_bytesReceived = 0;
  int m_heartbeatsSent = 0;
  uint32_t m_acksReceived = 0;
};

extern template class ServingSubscriberSession<ps4Subscriber, ps4SubscriberTraits>;

} // namespace dov
