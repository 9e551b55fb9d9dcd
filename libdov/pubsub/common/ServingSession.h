#pragma once
// What the upstream (publisher) and downstream (subscriber) sessions of
// generations 4 and 5 keep alike: the socket set-up, the name and counters
// the owner shows, sending with counting, the session cipher once its key is
// agreed, closing on purpose or to reconnect, and the handling of a malformed
// message. A session derives from ServingPublisherSession<its traits> or
// ServingSubscriberSession<itself, its traits>; the traits name the generation's
// types and texts:
//   Session (the interface the owner sees), ExternalFeed (publishers),
//   Manager (subscribers: what CreateSubscriber is asked of);
//   kSource (the log source), kName ("ps4Publisher", "ps4Subscriber"),
//   kMaxTopicName (the longest topic name a cost or a request may name),
//   kVersion2Problem (subscribers: the message type that reports a failed
//   version-2 logon).
// The bodies are in ServingSessionImpl.h; each session's source
// instantiates its skeleton.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "libdov/crypto/QelEncryptionAlgorithms.h"
#include "libdov/net/Sockit2me.h"
#include "libdov/pubsub/common/Version2Logon.h"
#include "platform/core/Types.h"

namespace dov {

// Seconds of the system clock, as the sessions time heartbeats and retries.
int64_t ServingNowSeconds();

template <class Traits> class ServingPublisherSession : public Sockit2me_Base, public Traits::Session {
public:
  using Feed = typename Traits::ExternalFeed;
  // Seconds a connection closed by this end (a failed logon, a malformed
  // message) waits before it tries again.
  static constexpr int kReconnectSeconds = 15;

  ~ServingPublisherSession() override;

  // ---- set-up by the manager ------------------------------------------------------------
  void SetCredentials(const std::string &user, const std::string &password);

  // ---- cipher -----------------------------------------------------------------------------
  bool Encipher(std::string_view plain, std::string &out);
  bool Decipher(std::string_view enciphered, std::string &out);
  bool IsKeyReady() const { return m_keyReady; }

  // ---- state the manager reads --------------------------------------------------------------
  bool IsConnected() const { return GetState() == Connected; }
  // Connected, or an external feed that reports it is.
  bool IsConnectedForSupply() const;
  Feed *GetExternalFeed() const { return m_feed; }
  const std::array<int16_t, 32> &Costs() const { return m_costs; }
  bool ClosedByManager() const { return m_closedByManager; }
  void CloseByManager();
  const char *NameText() const;

  // ---- the session as the owner sees it ----------------------------------------------------
  std::string GetName() const override;
  std::string GetStateText() const override;
  int64_t GetMessagesSent64() const override;
  int64_t GetMessagesReceived64() const override;
  int64_t GetBytesSent64() const override;
  int64_t GetBytesReceived64() const override;
  std::string GetRemoteHostName() const override;

  int Send(std::string_view bytes);

  // ---- logon: the client's end, alike in every serving generation -------------------------
  // Sends the logon: version 2 (the credential block without the password;
  // the key exchange and the challenge follow) while the cipher can, else
  // the plain one where the settings allow it, else a close and a later
  // retry. False when no logon message went out.
  bool Logon(bool version2);
  // Answers the server's enciphered challenge; the logon is complete once
  // the response is sent. False when it cannot be answered.
  bool LogonChallenge(std::string_view enciphered);
  bool IsLoggedOn() const { return m_loggedOn; }
  int GetZiruVersion() const { return m_ziruVersion; }

protected:
  // One message from the server, counted: the session's own messages and
  // the topic data are read here or by the hooks below, the rest by the
  // generation. A fault in its handling is logged and the message dropped;
  // it never ends the program.
  void ReceiveMessage(std::string_view message);
  // The messages of the session itself that every serving generation reads
  // alike: costs, access data, the logon's key exchange and challenge, the
  // server's report of a failed version-2 logon. False for a type the
  // generation reads itself.
  bool OnSessionMessage(uint8_t type, std::string_view message);
  // The server's public key: a fresh session key wrapped with it goes back.
  void OnPublicKey(std::string_view payload);
  // A new connection: its logon starts over, with a fresh session key.
  void StartLogon();
  // The session is down: no logon holds.
  void EndLogon() {
    m_loggedOn = false;
    m_keyReady = false;
  }
  // The timer's step while not connected for supply: no heartbeat is due,
  // and a session this end closed reopens once its wait is over. False
  // while connected.
  bool TickWhileDown(int64_t now);

  // ---- what the generation adds to the logon (its policy) --------------------------------
  // Scrambles the credential block with the manager's start word.
  virtual bool ScrambleLogonBlock(std::string_view block, std::string &scrambled) = 0;
  // The identification text of the logon message, or (response) of the
  // challenge's response.
  virtual std::string LogonIdentity(bool response) const = 0;
  // What follows a completed logon (version2: the response went out; else
  // the plain logon did) after the cost queries, before the upstream
  // requests held back meanwhile are flushed.
  virtual void AfterLogon(bool version2) = 0;
  virtual void FlushPendingUpstream() = 0;
  // The access data the server sent (version 1: the whole message; 2: the
  // enciphered text) and a topic's cost, for the generation's manager.
  virtual void OnAccessData(std::string_view data, int version) = 0;
  virtual void OnCostMessage(const std::string &name, uint32_t bits, int16_t cost) = 0;
  virtual void OnTopicData(std::string_view message) = 0;
  // A message of a type only the generation speaks.
  virtual void OnGenerationMessage(uint8_t type, std::string_view message) = 0;

  // Buffers, retry ticks, no raw trace (logon messages carry credentials)
  // and the cipher toolbox as a client.
  explicit ServingPublisherSession(Feed *feed);

  // Closes; unless the manager closed it, the session reopens after
  // kReconnectSeconds.
  void CloseAndRetry();
  // A message a length, count or field runs past: logged without its
  // bytes, and the session closed.
  void Malformed(uint8_t type, size_t offset);
  // A version-2 logon that failed: the plain logon when the settings allow
  // it, else a close and a later retry.
  void LogonFailed(const char *why);
  // Asks the cost of every bit for all topics.
  void SendCostQueries(uint8_t type);

  Feed *m_feed;
  std::string m_user;
  std::string m_password;
  std::string m_secret;
  int64_t m_lastSend = 0;
  std::array<int16_t, 32> m_costs{};
  bool m_closedByManager = false;
  bool m_cipherReady = false;
  bool m_keyReady = false;
  bool m_reopenPending = false;
  int64_t m_reopenAt = 0;
  // The logon of the current connection (reset by the generation's state
  // change): the version that completed or is under way (0 none yet), the
  // plain logon sent, a key wrap the provider refused.
  bool m_loggedOn = false;
  bool m_sentVersion1 = false;
  bool m_keyWrapFailed = false;
  int m_ziruVersion = 0;
  CQelEncryptionAlgorithms m_cipher;
  int64_t m_messagesSent = 0;
  int64_t m_messagesReceived = 0;
  int64_t m_bytesSent = 0;
  int64_t m_bytesReceived = 0;
};

// Derived supplies ReleaseAllTopics() (a close lets go of every
// subscription) and Send(bytes).
template <class Derived, class Traits> class ServingSubscriberSession : public Sockit2me_Base, public Traits::Session {
public:
  using Manager = typename Traits::Manager;

  // ---- the session as the owner sees it ----------------------------------------------------
  // "?" until the session has a name.
  std::string GetName() const override;
  // The resolved host, else the name it was reached by, else "?".
  std::string GetRemoteHostName() const override;

  bool Encipher(std::string_view plain, std::string &out);
  // Closes and lets go of every subscription, once.
  void CloseOnce();

  // ---- logon: the server's end, alike in every serving generation -------------------------
  bool IsLogonPending() const { return m_awaitingLogon; }
  bool IsDistributionPeer() const { return m_peer; }
  int GetZiruVersion() const { return m_ziruVersion; }
  const std::string &GetChallenge() const { return m_challenge; }

protected:
  // Buffers, no retry, abrupt close, retry ticks, no raw trace (logon
  // messages carry credentials).
  ServingSubscriberSession(Manager *manager, bool listener);

  // A listening session hands every connection to a new session of the
  // manager.
  int OnAcceptRequest(plat::Socket listening) override;
  int OnAcceptRequestWithNewSocket(plat::Socket accepted, const plat::SockAddrIn &peer) override;
  // A message a length, count or field runs past: logged without its
  // bytes, and the session closed.
  void Malformed(uint8_t type, size_t offset);
  void Report_ZIRU_Version_2_Problem();
  // A client's logon while none holds: one that asks for version 2 (and a
  // cipher to answer with) gets the public key; anything else is version 1,
  // whose credentials cannot be read here, so the session closes.
  void StartLogon(std::string_view message);
  // The client's wrapped session key: the enciphered challenge goes back.
  // One key per logon, and only after the public key went out.
  void OnSessionKey(std::string_view message);
  // The client's enciphered response to the challenge, read into its texts;
  // false (the problem reported, the session closed) when it cannot be.
  bool ReadLogonResponse(std::string_view enciphered, v2logon::Response &response);
  // The client's response (message type 5): while no logon holds, the
  // checked response goes to Derived::OnLogonResponse(response); after it, a
  // distribution peer's text of one of its own clients, deciphered and cut
  // at its first zero byte, to Derived::OnPeerClientText(text) (not when
  // empty).
  void OnResponse(std::string_view message);
  // A topic request or cost query (counted name, u32 bits). False when it
  // is malformed (the session closed), ends early or names a topic longer
  // than Traits::kMaxTopicName (logged).
  bool ReadTopicRequest(uint8_t type, std::string_view message, std::string &name, uint32_t &bits);

  // The longest text relayed for a distribution peer's own client.
  static constexpr size_t kMaxRelayedText = 1024;

  Manager *m_manager;
  bool m_listener;
  bool m_closed = false;
  bool m_cipherReady = false;
  bool m_keyReady = false;
  // No logon holds yet; the version the client logs on with (0 none yet);
  // the challenge sent, until the response is checked.
  bool m_awaitingLogon = true;
  // A distribution server below logged on (it relays its own clients' texts).
  bool m_peer = false;
  int m_ziruVersion = 0;
  std::string m_challenge;
  CQelEncryptionAlgorithms m_cipher;

private:
  Derived &self() { return static_cast<Derived &>(*this); }
};

} // namespace dov
