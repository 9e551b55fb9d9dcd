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
  ps3ExternalPublisher *GetExternal() const { return external_; }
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
  void SetCostBias(int16_t bias) { cost_bias_ = bias; }
  void SetUseSecondUserId(bool on) { use_second_user_id_ = on; }
  void RegisterPublication(TopicPublication *publication);
  void UnregisterPublication(TopicPublication *publication);
  bool HasPublications() const { return !publications_.empty(); }
  int GetPublicationCount() const { return static_cast<int>(publications_.size()); }

  // ---- logon --------------------------------------------------------------------
  bool Logon(bool version2);
  bool LogonChallenge(std::string_view challenge);
  bool IsLoggedOn() const { return logon_sent_; }
  int GetAuthenticationVersion() const { return auth_version_; }
  CQelEncryptionAlgorithms &Cipher() { return cipher_; }
  bool IsSessionKeyReady() const { return key_ready_; }
  bool Encipher(std::string_view plain, std::string &out);
  bool Decipher(std::string_view cipher, std::string &out);

  // ---- state the manager reads ---------------------------------------------------
  bool IsConnected() const { return CurrentState() == Connected; }
  bool WasConnected() const { return was_connected_; }
  void SetWasConnected(bool on) { was_connected_ = on; }
  bool ClosedByManager() const { return closed_by_manager_; }
  void MarkClosedByManager();
  bool LeftConnected() const { return left_connected_; }
  const std::array<int16_t, 32> &AllTopicsCosts() const { return costs_; }
  bool HasProviders() const { return !providers_.empty(); }
  const std::string &GetServerInfoName() const { return server_info_name_; }
  const std::string &GetSessionInfo() const { return session_info_; }
  int GetHeartbeatsSent() const { return heartbeats_sent_; }

  // ---- ps3Session -------------------------------------------------------------------
  std::string GetName() const override;
  std::string GetStateText() const override { return GetStateName(CurrentState()); }
  int64_t GetMessagesSent() const override { return external_ ? external_->GetMessagesSent() : messages_sent_; }
  int64_t GetMessagesReceived() const override {
    return external_ ? external_->GetMessagesReceived() : messages_received_;
  }
  int64_t GetBytesSent() const override { return external_ ? external_->GetBytesSent() : bytes_sent_; }
  int64_t GetBytesReceived() const override { return external_ ? external_->GetBytesReceived() : bytes_received_; }
  int GetSubscribedTopicCount() override;
  size_t GetQueuedCount() const override { return SendRingCount(); }
  plat::FileTime GetLastUpdateTime() const override { return last_update_time_; }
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

  ps3Manager *manager_;
  ps3ExternalPublisher *external_ = nullptr;
  std::vector<TopicPublication *> publications_;
  std::map<const ps3TopicImpl *, TopicPublication *> index_;
  std::deque<TopicPublication *> ring_;
  std::string user_[2];
  std::string password_[2];
  std::string branch_;
  std::string trader_;
  std::map<std::string, uint32_t, std::less<>> providers_;
  std::array<int16_t, 32> costs_{};
  int16_t cost_bias_ = 0;
  CQelEncryptionAlgorithms cipher_;
  bool cipher_initialised_ = false;
  bool key_ready_ = false;
  bool key_wrap_failed_ = false;
  int auth_version_ = 0;
  bool logon_sent_ = false;
  bool sent_version1_ = false;
  std::string identity_;
  bool use_second_user_id_ = false;
  std::atomic<uint32_t> posted_{0};
  bool closed_by_manager_ = false;
  bool left_connected_ = false;
  bool was_connected_ = false;
  int previous_state_ = Uninitialized;
  bool reopen_pending_ = false;
  int64_t reopen_at_ = 0;
  int64_t send_clock_ = 0;
  int64_t count_clock_ = 0;
  int cached_count_ = 0;
  plat::FileTime last_update_time_ = 0;
  std::string session_info_;
  std::string server_info_name_;
  int64_t messages_sent_ = 0;
  int64_t messages_received_ = 0;
  int64_t bytes_sent_ = 0;
  int64_t bytes_received_ = 0;
  int heartbeats_sent_ = 0;
};

} // namespace dov
