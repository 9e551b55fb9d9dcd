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
  void AddHeld(ps4Subscription *subscription) { held_.insert(subscription); }
  void ForgetHeld(ps4Subscription *subscription);

  // ---- called by the manager ----------------------------------------------------------
  void SendQuotesCosts();
  void SendCosts(const std::string &name, uint32_t bits);
  void SendQueuedTopics();
  bool IsDead();
  void ReportSessionInfo();
  int ReleaseAllTopics();
  void MarkClosedByManager() { closed_ = true; }
  int Send(std::string_view bytes);

  bool IsListener() const { return listener_; }
  bool IsConnected() const { return GetState() == Connected; }
  bool IsClosed() const { return closed_; }
  bool IsClosedByManager() const { return closed_; }
  bool IsDown() const { return down_; }
  bool IsLogonPending() const { return auth_pending_; }
  bool IsDistributionPeer() const { return peer_; }
  void SetDistributionPeer(bool on) { peer_ = on; }
  int GetZiruVersion() const { return ziru_version_; }
  bool IsKeyReady() const { return key_ready_; }
  const std::string &GetChallenge() const { return challenge_; }
  const std::string &GetUserId() const { return user_; }
  const std::string &GetIdentityText() const { return identity_; }
  const std::string &GetEntitlements() const { return entitlements_; }
  uint32_t GetGrantedMask() const { return granted_; }
  // The bits of a topic this client may be given.
  uint32_t GetEntitledMask(const std::string &name) const;
  unsigned long GetSessionIndex() const { return session_index_; }
  uint32_t GetClientVersion() const { return client_version_; }
  int GetHeartbeatsSent() const { return heartbeats_sent_; }
  int GetHeldCount() const { return static_cast<int>(held_.size()); }

  // ---- ps4Session ----------------------------------------------------------------------
  std::string GetStateText() const override { return GetStateName(GetState()); }
  int64_t GetMessagesSent64() const override { return messages_sent_; }
  int64_t GetMessagesReceived64() const override { return messages_received_; }
  int GetActiveSubscriptionCount() override { return static_cast<int>(held_.size()); }
  size_t GetQueuedCount() const override { return queue_.size(); }
  plat::FileTime GetLastActivityTime() const override { return last_send_time_; }
  bool IsPublisher() const override { return false; }
  int64_t GetBytesSent64() const override { return bytes_sent_; }
  int64_t GetBytesReceived64() const override { return bytes_received_; }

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
  void OnSessionKey(std::string_view message);
  void OnResponse(std::string_view message);
  void OnIdentity(std::string text, bool accepted);
  void SendLogonData();
  void OnSubscribeRequest(const std::string &name, uint32_t bits);
  void OnUnSubscribeRequest(const std::string &name, uint32_t bits);
  void Post();
  void TakeInstrumentFlags(CTarv4Data *data);

  std::set<ps4Subscription *> held_;
  std::deque<ps4Subscription *> queue_;
  std::set<ps4Subscription *> pending_;
  std::atomic<uint32_t> posted_{0};
  bool report_written_ = false;
  bool auth_pending_ = true;
  bool down_ = false;
  bool peer_ = false;
  bool limit_logged_ = false;
  ps4wire::ReportFacts facts_;
  std::string challenge_;
  std::string user_;
  std::string branch_ = "DURUZ4";
  std::string authorised_user_;
  std::string application_;
  std::string identity_;
  std::string entitlements_;
  ReapClock reap_;
  int64_t heartbeat_time_ = 0;
  int64_t connect_time_ = 0;
  plat::FileTime last_send_time_ = 0;
  int ziru_version_ = 0;
  uint32_t message_count_ = 0;
  uint32_t client_version_ = 1;
  unsigned long session_index_ = 0;
  uint32_t granted_ = 0;
  int64_t messages_sent_ = 0;
  int64_t messages_received_ = 0;
  int64_t bytes_sent_ = 0;
  int64_t bytes_received_ = 0;
  int heartbeats_sent_ = 0;
  uint32_t acks_received_ = 0;
};

extern template class ServingSubscriberSession<ps4Subscriber, ps4SubscriberTraits>;

} // namespace dov
