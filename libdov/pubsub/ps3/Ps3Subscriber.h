#pragma once
// The server's end of one connection from a downstream station, when the
// manager serves its topics to others; one more serves only as the listening
// socket. A session serves nothing before its client has logged on with the
// encrypted handshake. It takes subscription, removal and cost-query
// requests, sends the updates of its topics as they change (a topic that
// changes several times before the drain is sent once), and leaves one
// session record when it ends.
#include <atomic>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "libdov/crypto/QelEncryptionAlgorithms.h"
#include "libdov/net/Sockit2me.h"
#include "libdov/pubsub/common/ServingSupport.h"
#include "libdov/pubsub/ps3/Ps3Types.h"

namespace dov {

class ps3Subscriber : public Sockit2me_Base, public ps3Session {
public:
  // Before logon: the most messages, the largest frame and the longest wait.
  static constexpr int kLogonMessageLimit = 35;
  static constexpr size_t kMaxFrameBeforeLogon = 4096;
  static constexpr int kLogonTimeoutSeconds = 60;
  static constexpr int kReapAfterSeconds = 300;

  ps3Subscriber(ps3Manager *manager, bool listener);
  ~ps3Subscriber() override;

  // ---- called by topics ----------------------------------------------------------
  void OnTopicUpdate(TopicSubscription *record);
  void OnTopicUpdateNow(TopicSubscription *record);
  void AddRecord(TopicSubscription *record) { subscriptions_.push_back(record); }
  void ForgetRecord(TopicSubscription *record);

  // ---- called by the manager -------------------------------------------------------
  void SendCostRefresh();
  void KillSession();
  int DropAllSubscriptions();
  bool Matches(std::string_view branch, std::string_view user) const { return branch == branch_ && user == au_; }
  bool IsReapable();
  void ReportSessionInfo();
  void SendPendingUpdates();
  void NotifyPleaseSend();
  void Report_QSSP_Version_2_Problem();
  void AnswerQuery(const std::string &name, uint32_t mask);
  int Send(std::string_view bytes);
  int SendOwned(std::unique_ptr<char[]> &buffer, size_t size);

  bool IsListener() const { return listener_; }
  bool IsConnected() const { return GetState() == Connected; }
  bool IsKilled() const { return killed_; }
  bool IsEnded() const { return ended_; }
  bool InFirstMessage() const { return first_message_; }
  bool SendsAccessData() const { return send_access_data_; }
  bool IsExempt() const { return exempt_; }
  int GetConnectionVersion() const { return auth_version_; }
  bool IsSessionKeyReady() const { return key_ready_; }
  const std::string &GetChallenge() const { return challenge_; }
  unsigned long GetSessionNumber() const { return session_number_; }
  const std::string &GetUserId() const { return user_; }
  uint32_t GetMaskUnion() const { return mask_union_; }
  bool Bit14Rule() const { return bit14_rule_; }
  const std::string &GetIdentityText() const { return identity_; }
  const std::vector<TopicSubscription *> &SubscriptionRecords() const { return subscriptions_; }
  bool Encipher(std::string_view plain, std::string &out);

  // ---- ps3Session -------------------------------------------------------------------
  std::string GetName() const override;
  std::string GetStateText() const override { return GetStateName(GetState()); }
  int64_t GetMessagesSent() const override { return messages_sent_; }
  int64_t GetMessagesReceived() const override { return messages_received_; }
  int64_t GetBytesSent() const override { return bytes_sent_; }
  int64_t GetBytesReceived() const override { return bytes_received_; }
  int GetSubscribedTopicCount() override { return static_cast<int>(subscriptions_.size()); }
  size_t GetQueuedCount() const override { return ring_.size(); }
  plat::FileTime GetLastUpdateTime() const override { return last_drain_; }
  bool IsPublisher() const override { return false; }
  std::string GetRemoteHostName() const override;

  // The receive step, for the tests and the fuzz target.
  void Receive(const char *bytes, size_t length) { OnReceive(bytes, length); }
  using Sockit2me_Base::ProcessRecv;

protected:
  void OnSessionTimer(int timer_kind) override;
  void OnStateChange(int new_state) override;
  int OnAcceptRequest(plat::Socket listening) override;
  int OnAcceptRequestWithNewSocket(plat::Socket accepted, const plat::SockAddrIn &peer) override;
  void OnReceive(const char *bytes, size_t length) override;
  void OnUserMessage(plat::WParam wparam, plat::LParam lparam) override;
  void OnSendQueueEmpty() override;
  void SendAck() override {}

private:
  void OnLogonMessage(std::string_view message);
  void OnVersion2Message(std::string_view message);
  void OnSessionKey(std::string_view payload);
  void OnResponse(std::string_view payload);
  void OnSessionData(std::string_view payload);
  void RelaySessionData(const std::string &text, uint32_t version, uint8_t type);
  void SendLogonData();
  void OnSubscribeRequest(std::string_view text);
  void OnUnSubscribeRequest(std::string_view text);
  void OnQuery(std::string_view text);
  void Queue(TopicSubscription *record, bool now);
  void Refuse(const char *why);
  bool CheckMessageLimit(const char *text);
  const char *Name() const;

  ps3Manager *manager_;
  bool listener_;
  std::vector<TopicSubscription *> subscriptions_;
  std::deque<TopicSubscription *> ring_;
  std::unordered_set<TopicSubscription *> pending_;
  plat::FileTime last_drain_ = 0;
  uint32_t mask_union_ = 0;
  bool bit14_rule_ = true;
  bool first_message_ = true;
  bool killed_ = false;
  bool ended_ = false;
  bool send_access_data_ = false;
  bool exempt_ = false;
  bool all_topics_ = false;
  bool record_written_ = false;
  bool cipher_initialised_ = false;
  bool key_ready_ = false;
  bool kind800_ = false;
  ReapClock reap_;
  int64_t send_clock_ = 0;
  int64_t connect_time_ = 0;
  std::string user_;
  std::string branch_ = "QUOTE3";
  std::string au_;
  std::string identity_;
  std::string challenge_;
  int auth_version_ = 0;
  int message_count_ = 0;
  unsigned long session_number_ = 0;
  std::atomic<uint32_t> posted_{0};
  CQelEncryptionAlgorithms cipher_;
  int64_t messages_sent_ = 0;
  int64_t messages_received_ = 0;
  int64_t bytes_sent_ = 0;
  int64_t bytes_received_ = 0;
};

} // namespace dov
