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
  void AddRecord(TopicSubscription *record) { m_subscriptions.push_back(record); }
  void ForgetRecord(TopicSubscription *record);

  // ---- called by the manager -------------------------------------------------------
  void SendCostRefresh();
  void KillSession();
  int DropAllSubscriptions();
  bool Matches(std::string_view branch, std::string_view user) const { return branch == m_branch && user == m_au; }
  bool IsReapable();
  void ReportSessionInfo();
  void SendPendingUpdates();
  void NotifyPleaseSend();
  void Report_QSSP_Version_2_Problem();
  void AnswerQuery(const std::string &name, uint32_t mask);
  int Send(std::string_view bytes);
  int SendOwned(std::unique_ptr<char[]> &buffer, size_t size);

  bool IsListener() const { return m_listener; }
  bool IsConnected() const { return GetState() == Connected; }
  bool IsKilled() const { return m_killed; }
  bool IsEnded() const { return m_ended; }
  bool InFirstMessage() const { return m_firstMessage; }
  bool SendsAccessData() const { return m_sendAccessData; }
  bool IsExempt() const { return m_exempt; }
  int GetConnectionVersion() const { return m_authVersion; }
  bool IsSessionKeyReady() const { return m_keyReady; }
  const std::string &GetChallenge() const { return m_challenge; }
  unsigned long GetSessionNumber() const { return m_sessionNumber; }
  const std::string &GetUserId() const { return m_user; }
  uint32_t GetMaskUnion() const { return m_maskUnion; }
  bool Bit14Rule() const { return m_bit14Rule; }
  const std::string &GetIdentityText() const { return m_identity; }
  const std::vector<TopicSubscription *> &SubscriptionRecords() const { return m_subscriptions; }
  bool Encipher(std::string_view plain, std::string &out);

  // ---- ps3Session -------------------------------------------------------------------
  std::string GetName() const override;
  std::string GetStateText() const override { return GetStateName(GetState()); }
  int64_t GetMessagesSent() const override { return m_messagesSent; }
  int64_t GetMessagesReceived() const override { return m_messagesReceived; }
  int64_t GetBytesSent() const override { return m_bytesSent; }
  int64_t GetBytesReceived() const override { return m_bytesReceived; }
  int GetSubscribedTopicCount() override { return static_cast<int>(m_subscriptions.size()); }
  size_t GetQueuedCount() const override { return m_ring.size(); }
  plat::FileTime GetLastUpdateTime() const override { return m_lastDrain; }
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
  // Empties the send ring and clears its records' marks.
  void ClearRing();
  void Refuse(const char *why);
  bool CheckMessageLimit(const char *text);
  const char *Name() const;

  ps3Manager *m_manager;
  bool m_listener;
  std::vector<TopicSubscription *> m_subscriptions;
  std::deque<TopicSubscription *> m_ring;
  // The texts of the batch being sent, kept from batch to batch.
  std::vector<std::string> m_batch;
  plat::FileTime m_lastDrain = 0;
  uint32_t m_maskUnion = 0;
  bool m_bit14Rule = true;
  bool m_firstMessage = true;
  bool m_killed = false;
  bool m_ended = false;
  bool m_sendAccessData = false;
  bool m_exempt = false;
  bool m_allTopics = false;
  bool m_recordWritten = false;
  bool m_cipherInitialised = false;
  bool m_keyReady = false;
  bool m_kind800 = false;
  ReapClock m_reap;
  int64_t m_sendClock = 0;
  int64_t m_connectTime = 0;
  std::string m_user;
  std::string m_branch = "QUOTE3";
  std::string m_au;
  std::string m_identity;
  std::string m_challenge;
  int m_authVersion = 0;
  int m_messageCount = 0;
  unsigned long m_sessionNumber = 0;
  std::atomic<uint32_t> m_posted{0};
  CQelEncryptionAlgorithms m_cipher;
  int64_t m_messagesSent = 0;
  int64_t m_messagesReceived = 0;
  int64_t m_bytesSent = 0;
  int64_t m_bytesReceived = 0;
};

} // namespace dov
