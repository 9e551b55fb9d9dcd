#pragma once
// The station's end of one connection to an upstream quote server: it
// connects, logs on with the encrypted handshake, learns the server's costs,
// sends the query, subscription and removal requests of the topics, applies
// the quote updates it receives and follows the server's announcements.
#include <array>
#include <atomic>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "libdov/crypto/QelEncryptionAlgorithms.h"
#include "libdov/net/Sockit2me.h"
#include "libdov/pubsub/ps3/Ps3External.h"
#include "libdov/pubsub/ps3/Ps3Types.h"

namespace dov {

class ps3Publisher : public Sockit2me_Base, public ps3Session {
public:
  // Seconds a connection closed after a failed logon waits before it tries again.
  static constexpr int kReconnectSeconds = 15;

  explicit ps3Publisher(ps3Manager *manager);
  // The wrapper of a feed adaptor: everything goes through the adaptor and
  // the socket is never used.
  ps3Publisher(ps3Manager *manager, ps3ExternalPublisher *external);
  ~ps3Publisher() override;
  ps3ExternalPublisher *GetExternal() const { return m_external; }
  // The adaptor's state changed (the manager's OnStateChange).
  void OnExternalStateChange();

  // ---- requests of the topics -------------------------------------------------
  int Subscribe(TopicPublication *publication);
  int Unsubscribe(TopicPublication *publication);
  int UnsubscribeMask(TopicPublication *publication, uint32_t mask);
  int16_t GetCost(const std::string *topic_name, uint32_t mask);
  bool IsProvidedBySelf(std::string_view symbol, uint32_t mask) const;
  void SendQueuedRequests();
  void NotifyPleaseSend();

  // ---- set-up by the manager --------------------------------------------------
  void SetCredentials(const std::string &user, const std::string &password);
  void SetIdentity(const std::string &branch, const std::string &trader);
  void SetCostBias(int16_t bias) { m_costBias = bias; }
  void SetUseSecondUserId(bool on) { m_useSecondUserId = on; }
  void RegisterPublication(TopicPublication *publication);
  void UnregisterPublication(TopicPublication *publication);
  bool HasPublications() const { return !m_publications.empty(); }
  int GetPublicationCount() const { return static_cast<int>(m_publications.size()); }

  // ---- logon --------------------------------------------------------------------
  bool Logon(bool version2);
  bool LogonChallenge(std::string_view challenge);
  bool IsLoggedOn() const { return m_logonSent; }
  int GetAuthenticationVersion() const { return m_authVersion; }
  CQelEncryptionAlgorithms &Cipher() { return m_cipher; }
  bool IsSessionKeyReady() const { return m_keyReady; }
  bool Encipher(std::string_view plain, std::string &out);
  bool Decipher(std::string_view cipher, std::string &out);

  // ---- state the manager reads ---------------------------------------------------
  bool IsConnected() const { return CurrentState() == Connected; }
  bool WasConnected() const { return m_wasConnected; }
  void SetWasConnected(bool on) { m_wasConnected = on; }
  bool ClosedByManager() const { return m_closedByManager; }
  void MarkClosedByManager();
  bool LeftConnected() const { return m_leftConnected; }
  const std::array<int16_t, 32> &AllTopicsCosts() const { return m_costs; }
  bool HasProviders() const { return !m_providers.empty(); }
  const std::string &GetServerInfoName() const { return m_serverInfoName; }
  const std::string &GetSessionInfo() const { return m_sessionInfo; }
  int GetHeartbeatsSent() const { return m_heartbeatsSent; }

  // ---- ps3Session -------------------------------------------------------------------
  std::string GetName() const override;
  std::string GetStateText() const override { return GetStateName(CurrentState()); }
  int64_t GetMessagesSent() const override { return m_external ? m_external->GetMessagesSent() : m_messagesSent; }
  int64_t GetMessagesReceived() const override {
    return m_external ? m_external->GetMessagesReceived() : m_messagesReceived;
  }
  int64_t GetBytesSent() const override { return m_external ? m_external->GetBytesSent() : m_bytesSent; }
  int64_t GetBytesReceived() const override { return m_external ? m_external->GetBytesReceived() : m_bytesReceived; }
  int GetSubscribedTopicCount() override;
  size_t GetQueuedCount() const override { return SendRingCount(); }
  plat::FileTime GetLastUpdateTime() const override { return m_lastUpdateTime; }
  bool IsPublisher() const override { return true; }
  std::string GetRemoteHostName() const override;

  // The receive step, for the tests and the benchmark.
  void Receive(const char *bytes, size_t length) { OnReceive(bytes, length); }

protected:
  void OnSessionTimer(int timer_kind) override;
  void OnStateChange(int new_state) override;
  int OnAcceptRequest(plat::Socket) override { return -1; }
  int OnAcceptRequestWithNewSocket(plat::Socket, const plat::SockAddrIn &) override { return -1; }
  void OnReceive(const char *bytes, size_t length) override;
  void OnUserMessage(plat::WParam wparam, plat::LParam lparam) override;
  void SendAck() override {}

private:
  // The adaptor's state when there is one (its own when it reports none),
  // else the socket's.
  int CurrentState() const;
  int Send(std::string_view bytes);
  void SendCostQueries();
  void OnQueryResponse(std::string_view line);
  void OnBinary(uint8_t type, std::string_view payload);
  void OnPublicKey(std::string_view payload);
  void OnTopicList(uint8_t type, std::string_view payload);
  void OnQuoteUpdate(std::string_view message);
  // A version-2 step failed: fall back when the setting allows, else close
  // and let the reconnect timer try again.
  void LogonFailed(const char *why);
  void ClearLostPublications();
  void ClearAndPublish(TopicPublication *publication, uint32_t released);
  const char *Name() const;

  ps3Manager *m_manager;
  ps3ExternalPublisher *m_external = nullptr;
  std::vector<TopicPublication *> m_publications;
  std::map<const ps3TopicImpl *, TopicPublication *> m_index;
  std::deque<TopicPublication *> m_ring;
  std::string m_user[2];
  std::string m_password[2];
  std::string m_branch;
  std::string m_trader;
  std::map<std::string, uint32_t, std::less<>> m_providers;
  std::array<int16_t, 32> m_costs{};
  int16_t m_costBias = 0;
  CQelEncryptionAlgorithms m_cipher;
  bool m_cipherInitialised = false;
  bool m_keyReady = false;
  bool m_keyWrapFailed = false;
  int m_authVersion = 0;
  bool m_logonSent = false;
  bool m_sentVersion1 = false;
  std::string m_identity;
  bool m_useSecondUserId = false;
  std::atomic<uint32_t> m_posted{0};
  bool m_closedByManager = false;
  bool m_leftConnected = false;
  bool m_wasConnected = false;
  int m_previousState = Uninitialized;
  bool m_reopenPending = false;
  int64_t m_reopenAt = 0;
  int64_t m_sendClock = 0;
  int64_t m_countClock = 0;
  int m_cachedCount = 0;
  plat::FileTime m_lastUpdateTime = 0;
  std::string m_sessionInfo;
  std::string m_serverInfoName;
  int64_t m_messagesSent = 0;
  int64_t m_messagesReceived = 0;
  int64_t m_bytesSent = 0;
  int64_t m_bytesReceived = 0;
  int m_heartbeatsSent = 0;
};

} // namespace dov
