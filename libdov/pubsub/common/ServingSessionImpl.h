/*
 * Runs both ends of the logon handshake for serving sessions and keeps the counters, closing rules
 * and cipher gate around it. The publisher sends a logon, answers the server's public key with a
 * wrapped session key, answers the challenge that follows, and only then sends its cost queries
 * and held-back requests. The subscriber mirrors this as the server: public key out, session key
 * in, challenge out, response in. Both sides share the order through m_ziruVersion, m_keyReady and
 * a logon flag, so a message arriving out of turn is ignored or treated as a failed logon.
 * Publisher failures funnel into a plain logon or a timed reopen, while a subscriber closes once
 * and releases its topics.
 */
#pragma once
// The bodies of the session skeletons; only a session's own source includes
// this and instantiates its skeleton there.
#include "libdov/log/BugOut.h"
#include "libdov/pubsub/common/BinaryMessage.h"
#include "libdov/pubsub/common/FrameWire.h"
#include "libdov/pubsub/common/PubSubSettings.h"
#include "libdov/pubsub/common/ServingSession.h"
#include "libdov/pubsub/common/ServingSupport.h"
#include "libdov/pubsub/common/Version2Logon.h"

namespace dov {

// ---- publisher ----------------------------------------------------------------------------

template <class Traits> ServingPublisherSession<Traits>::ServingPublisherSession(Feed *feed) : m_feed(feed) {
  // The numbers in the two log lines below are literals of their own, so a change to either tick
  // setting must be repeated there.
  SetBufferFactor(100);
  SetWriteRetryTicks(3);
  SetReadPollTicks(3);
  // Logon messages carry credentials: never trace raw data.
  SetRawDataTrace(false);
  BugOutLog(2, Traits::kSource, __LINE__, "Sockit2me_Base::SetSendWouldBlockRetrySecs[%s] %lu", NameText(), 3ul);
  BugOutLog(2, Traits::kSource, __LINE__, "Sockit2me_Base::SetNo_FD_READ_RetrySecs[%s] %lu", NameText(), 3ul);
  // Init can fail; the session still works then, but Logon() takes the plain path or closes, and
  // OnPublicKey() reports "no cipher".
  m_cipherReady = m_cipher.Init(false);
  m_lastSend = ServingNowSeconds();
}

// Both copies of the password live as long as the session, because a reconnect logs on again with
// them; they are wiped here.
template <class Traits> ServingPublisherSession<Traits>::~ServingPublisherSession() {
  v2logon::Wipe(m_password);
  v2logon::Wipe(m_secret);
}

template <class Traits> const char *ServingPublisherSession<Traits>::NameText() const {
  // Relies on GetSessionName() returning a reference: with a temporary, the pointer from c_str()
  // would dangle after the return. Callers should use the text at once rather than keep the
  // pointer across a rename.
  const std::string &n = GetSessionName();
  return n.empty() ? "?" : n.c_str();
}

template <class Traits> std::string ServingPublisherSession<Traits>::GetName() const {
  return m_feed ? m_feed->GetName() : std::string(NameText());
}

template <class Traits> std::string ServingPublisherSession<Traits>::GetStateText() const {
  if (m_feed) {
    const int state = m_feed->GetState();
    // A feed state of -1 means the feed has none to show, so the socket's own state is used
    // instead.
    if (state != -1)
      return GetStateName(state);
  }
  return GetStateName(GetState());
}

// With an external feed the four counters are the feed's alone; what this session counted itself
// is not added to them.
template <class Traits> int64_t ServingPublisherSession<Traits>::GetMessagesSent64() const {
  return m_feed ? m_feed->GetMessagesSent() : m_messagesSent;
}

template <class Traits> int64_t ServingPublisherSession<Traits>::GetMessagesReceived64() const {
  return m_feed ? m_feed->GetMessagesReceived() : m_messagesReceived;
}

template <class Traits> int64_t ServingPublisherSession<Traits>::GetBytesSent64() const {
  return m_feed ? m_feed->GetBytesSent() : m_bytesSent;
}

template <class Traits> int64_t ServingPublisherSession<Traits>::GetBytesReceived64() const {
  return m_feed ? m_feed->GetBytesReceived() : m_bytesReceived;
}

template <class Traits> std::string ServingPublisherSession<Traits>::GetRemoteHostName() const {
  const std::string &r = GetResolvedRemoteHost();
  return r.empty() ? "?" : r;
}

template <class Traits> bool ServingPublisherSession<Traits>::IsConnectedForSupply() const {
  // The feed's state is compared with the traits' constant and the socket's with the socket base's
  // own. With a feed, the socket state plays no part.
  return m_feed ? m_feed->GetState() == Traits::kConnected : GetState() == Connected;
}

template <class Traits>
void ServingPublisherSession<Traits>::SetCredentials(const std::string &user, const std::string &password) {
  // The password is kept twice because the two logons use it differently: m_password goes into the
  // plain credential block, m_secret answers the version 2 challenge.
  m_user = user;
  m_password = password;
  m_secret = password;
}

template <class Traits> void ServingPublisherSession<Traits>::CloseByManager() {
  // The flags are set before DoClose() so that nothing run by the close finds a reopen still
  // pending. TickWhileDown() then leaves the session down, and the flag holds until StartLogon()
  // clears it on a new connection.
  m_closedByManager = true;
  m_reopenPending = false;
  SetRetryDelay(0);
  DoClose();
}

template <class Traits> int ServingPublisherSession<Traits>::Send(std::string_view bytes) {
  // Only a return of 0 counts as sent. A 40-byte message that fails leaves both counters alone,
  // yet still moves m_lastSend, so the time of the last send is really that of the last attempt.
  const int rc = SendData(bytes.data(), bytes.size());
  if (rc == 0) {
    ++m_messagesSent;
    m_bytesSent += static_cast<int64_t>(bytes.size());
  }
  m_lastSend = ServingNowSeconds();
  return rc;
}

// ---- publisher logon ------------------------------------------------------------------------

template <class Traits> bool ServingPublisherSession<Traits>::Logon(bool version2) {
  BugOutLog(3, Traits::kSource, __LINE__, "%s[%s]::Logon(bZIRU_Version2=%s)", Traits::kName, NameText(),
            version2 ? "true" : "false");
  // Forgets the version of an earlier attempt. After a failed version 2 logon the value may be 2,
  // and version 1 access data can record itself as 1 only when it finds 0 here.
  m_ziruVersion = 0;
  m_cipher.SetInstanceName(NameText());
  // Version 2 needs a working cipher and no earlier refused key wrap. StartLogon() does not reset
  // m_keyWrapFailed, so one refusal also rules version 2 out for later connections of this
  // session.
  const bool use_v2 = version2 && m_cipherReady && !m_cipher.HasFailed() && !m_keyWrapFailed;
  // Reached with version2 true as well, when the cipher cannot serve. The request is then
  // downgraded to a plain logon only if the setting permits one.
  if (!use_v2 && !AllowQsspVersion1Logon()) {
    BugOutLog(1, Traits::kSource, __LINE__, "%s[%s]::Logon() unencrypted logon not allowed, closing", Traits::kName,
              NameText());
    CloseAndRetry();
    return false;
  }
  // The encrypted logon proves the password by the challenge: its block
  // carries none.
  std::string block =
      logonwire::MakeCredentialBlock(m_user, use_v2 ? std::string_view() : std::string_view(m_password));
  std::string scrambled;
  const bool scrambledOk = ScrambleLogonBlock(block, scrambled);
  // The plain block may hold the password, so it is wiped as soon as the scrambled copy exists,
  // whether or not scrambling worked. The scrambled text and the finished message get the same
  // treatment below.
  v2logon::Wipe(block);
  std::string message;
  if (scrambledOk)
    message = logonwire::BuildLogonMessage(scrambled, LogonIdentity(false), use_v2);
  v2logon::Wipe(scrambled);
  // Without a logon the server acts on nothing: no requests follow.
  if (message.empty()) {
    BugOutLog(1, Traits::kSource, __LINE__, "%s[%s]::Logon() logon message not built, not sent", Traits::kName,
              NameText());
    // Unlike the refusal above, this path leaves the connection open and schedules no retry.
    return false;
  }
  Send(message);
  v2logon::Wipe(message);
  if (use_v2) {
    BugOutLog(3, Traits::kSource, __LINE__, "%s[%s]::Logon(bZIRU_Version2=%s) Sent Logon via ZIRU Version 2",
              Traits::kName, NameText(), version2 ? "true" : "false");
    // An encrypted logon asks for costs once it has completed: a server
    // drops requests that come before.
    return true;
  }
  // Both flags must be set before the calls below: m_sentVersion1 is what lets OnSessionMessage()
  // accept the server's version 1 access data. The plain logon counts as complete on sending, with
  // no answer awaited.
  m_sentVersion1 = true;
  m_loggedOn = true;
  BugOutLog(3, Traits::kSource, __LINE__, "%s[%s]::Logon(bZIRU_Version2=%s) Sent Logon via ZIRU Version 1",
            Traits::kName, NameText(), version2 ? "true" : "false");
  // AfterLogon() comes before the cost queries here, but after them in LogonChallenge(). In both
  // cases the held-back requests go out last.
  AfterLogon(false);
  SendCostQueries(framewire::kCostQueryV1);
  FlushPendingUpstream();
  return true;
}

template <class Traits> void ServingPublisherSession<Traits>::OnPublicKey(std::string_view payload) {
  BugOutLog(3, Traits::kSource, __LINE__, "%s::OnReceive(%s) received msg type 3 RSA Public Key for ZIRU",
            Traits::kName, NameText());
  if (m_ziruVersion == 0)
    m_ziruVersion = 2;
  // A repeated public key, or one that comes after a plain logon, must not replace the session key
  // already agreed.
  if (m_loggedOn || m_keyReady)
    return;
  std::string out;
  const char *why = "";
  bool wrap_failed = false;
  if (!m_cipherReady || !v2logon::WrapSessionKey(m_cipher, payload, out, why, wrap_failed)) {
    // wrap_failed separates a wrap that was refused from other failures, such as an unusable
    // payload. It has to be stored before LogonFailed(), which may start another Logon() that
    // reads it.
    m_keyWrapFailed = wrap_failed;
    LogonFailed(m_cipherReady ? why : "no cipher");
    return;
  }
  std::string message;
  AppendByte(message, framewire::kSessionKey);
  message += out;
  Send(message);
  // Set only once the key message has gone to Send(): from here Encipher() and Decipher() work,
  // and LogonChallenge() will accept a challenge.
  m_keyReady = true;
}

template <class Traits> bool ServingPublisherSession<Traits>::LogonChallenge(std::string_view enciphered) {
  BugOutLog(3, Traits::kSource, __LINE__,
            "%s::OnReceive(%s) received msg type 5 Challenge for Challenge/Response Authentication", Traits::kName,
            NameText());
  std::string out;
  // Without an agreed key the challenge is not even looked at. The caller turns the false result
  // into LogonFailed("challenge").
  if (!m_keyReady || !v2logon::AnswerChallenge(m_cipher, enciphered, m_user, m_secret, LogonIdentity(true), out))
    return false;
  std::string message;
  AppendByte(message, framewire::kResponse);
  message += out;
  // An unsent response must not count as a logon, since the server would drop the requests that
  // follow. A result of 0 completes the logon on this side without waiting for a confirmation.
  if (Send(message) != 0)
    return false;
  m_ziruVersion = 2;
  m_loggedOn = true;
  SendCostQueries(framewire::kCostQuery);
  AfterLogon(true);
  FlushPendingUpstream();
  return true;
}

template <class Traits> void ServingPublisherSession<Traits>::StartLogon() {
  // A connection that has come up again ends an earlier close by the manager, so later failures
  // may schedule a reopen.
  m_closedByManager = false;
  m_lastSend = ServingNowSeconds();
  m_ziruVersion = 0;
  m_loggedOn = false;
  m_keyReady = false;
  m_sentVersion1 = false;
  // A fresh session key for every connection.
  m_cipherReady = m_cipher.Init(false);
  m_cipher.SetInstanceName(NameText());
  Logon(true);
}

template <class Traits> bool ServingPublisherSession<Traits>::TickWhileDown(int64_t now) {
  if (IsConnectedForSupply())
    return false;
  // Moving the last send time along while down keeps a heartbeat from falling due the moment the
  // connection returns.
  m_lastSend = now;
  // ConnectRetryWait means the socket base is already waiting to retry, so a second open is not
  // started. For example, a close at second 1000 sets m_reopenAt to 1015: a tick at 1014 does
  // nothing, one at 1015 opens the session.
  if (m_reopenPending && !m_closedByManager && GetState() != ConnectRetryWait && now >= m_reopenAt) {
    // Cleared before OpenSession() so that one close leads to one reopen. The retry delay is set
    // again because CloseByManager() may have left it at 0.
    m_reopenPending = false;
    SetRetryDelay(kReconnectSeconds);
    OpenSession(nullptr, 0);
  }
  return true;
}

template <class Traits> void ServingPublisherSession<Traits>::ReceiveMessage(std::string_view message) {
  // Empty messages are counted too, then dropped, because there is no type byte to read.
  ++m_messagesReceived;
  m_bytesReceived += static_cast<int64_t>(message.size());
  if (message.empty())
    return;
  const uint8_t type = static_cast<uint8_t>(message[0]);
  try {
    if (type == framewire::kTopicData)
      OnTopicData(message);
    else if (!OnSessionMessage(type, message))
      OnGenerationMessage(type, message);
  } catch (...) {
    BugOutLog(1, Traits::kSource, __LINE__, "%s[%s]::OnReceive() failed; message dropped", Traits::kName, NameText());
  }
}

template <class Traits> bool ServingPublisherSession<Traits>::OnSessionMessage(uint8_t type, std::string_view message) {
  // Reading starts at offset 1, just after the type byte. A counted read has three outcomes of
  // interest: complete, malformed (the session closes), and anything else, which most cases below
  // quietly drop.
  framewire::Reader reader(message, 1);
  std::string text;
  switch (type) {
  case framewire::kCost: {
    uint32_t bits = 0;
    uint16_t cost = 0;
    const auto r = reader.ReadCounted(text);
    // The fixed fields are read only after a complete name, in wire order: bits, then cost. A name
    // without both behind it is malformed, while a complete message with too long a name is
    // skipped and the session stays open. The cost travels unsigned and is reinterpreted as
    // signed, so 0xFFFF arrives as -1.
    if (r == framewire::Reader::kMalformed ||
        (r == framewire::Reader::kOk && (!reader.ReadU32(bits) || !reader.ReadU16(cost))))
      Malformed(type, reader.Position());
    else if (r == framewire::Reader::kOk && text.size() <= Traits::kMaxTopicName)
      OnCostMessage(text, bits, static_cast<int16_t>(cost));
    return true;
  }
  case framewire::kAccessDataV1:
    // Only an answer to our own unencrypted logon, which a setting must allow.
    if (!m_sentVersion1 || !AllowQsspVersion1Logon()) {
      BugOutLog(3, Traits::kSource, __LINE__, "%s[%s]::OnReceive() version 1 access data ignored", Traits::kName,
                NameText());
      return true;
    }
    // Logon(false) left the version at 0, so this answer is what marks the session as version 1.
    if (m_ziruVersion == 0)
      m_ziruVersion = 1;
    OnAccessData(message, 1);
    // Logon(false) has normally set m_loggedOn already, so AfterLogon() is not run twice for one
    // plain logon.
    if (!m_loggedOn) {
      m_loggedOn = true;
      AfterLogon(false);
    }
    return true;
  case framewire::kPublicKey:
    OnPublicKey(message.substr(1));
    return true;
  case framewire::kAccessData: {
    const auto r = reader.ReadCounted(text);
    // Version 2 access data counts only after the logon has completed; before that it is read,
    // wiped and dropped without closing the session.
    if (r == framewire::Reader::kMalformed)
      Malformed(type, reader.Position());
    else if (r == framewire::Reader::kOk && m_loggedOn)
      OnAccessData(text, 2);
    v2logon::Wipe(text);
    return true;
  }
  case framewire::kChallenge: {
    const auto r = reader.ReadCounted(text);
    // A challenge after the logon is ignored. Before it, one that ends early counts as a failed
    // logon, just like one that cannot be answered.
    if (r == framewire::Reader::kMalformed)
      Malformed(type, reader.Position());
    else if (!m_loggedOn && (r != framewire::Reader::kOk || !LogonChallenge(text)))
      LogonFailed("challenge");
    return true;
  }
  case framewire::kVersion2Problem:
    BugOutLog(3, Traits::kSource, __LINE__,
              "%s[%s]::OnReceive() Subscriber reported ZIRU Version 2 problem, logon with ZIRU version 1",
              Traits::kName, NameText());
    // A late report must not undo a logon that holds, so it is only logged then.
    if (!m_loggedOn)
      LogonFailed("server reported a problem");
    return true;
  default:
    return false;
  }
}

template <class Traits> void ServingPublisherSession<Traits>::LogonFailed(const char *why) {
  BugOutLog(1, Traits::kSource, __LINE__, "%s[%s]::Logon() ZIRU version 2 failed: %s", Traits::kName, NameText(), why);
  if (AllowQsspVersion1Logon()) {
    // This cannot loop: with version2 false and the setting on, Logon() does not try version 2
    // again and does not come back here.
    Logon(false);
    return;
  }
  // No unencrypted logon unless asked for: close and try again later.
  CloseAndRetry();
}

template <class Traits> void ServingPublisherSession<Traits>::SendCostQueries(uint8_t type) {
  // Sends 32 requests, one per bit, with masks running from 0x00000001 to 0x80000000. The shifted
  // 1 is unsigned so that bit 31 is well defined.
  for (int b = 0; b < 32; ++b)
    Send(framewire::MakeTopicRequest(type, Traits::kAllTopics, 1u << b));
  m_lastSend = ServingNowSeconds();
}

template <class Traits> void ServingPublisherSession<Traits>::CloseAndRetry() {
  // The reopen is noted before DoClose(), so it is already in place for whatever the close
  // triggers. A session the manager closed stays down.
  m_reopenPending = !m_closedByManager;
  m_reopenAt = ServingNowSeconds() + kReconnectSeconds;
  SetGracefulClose(false);
  DoClose();
}

template <class Traits> bool ServingPublisherSession<Traits>::Encipher(std::string_view plain, std::string &out) {
  // The key check comes first, so before the key is agreed this returns false and leaves out
  // untouched; Decipher() does the same.
  return m_keyReady && v2logon::Encipher(m_cipher, plain, out);
}

template <class Traits> bool ServingPublisherSession<Traits>::Decipher(std::string_view enciphered, std::string &out) {
  return m_keyReady && v2logon::Decipher(m_cipher, enciphered, out);
}

template <class Traits> void ServingPublisherSession<Traits>::Malformed(uint8_t type, size_t offset) {
  BugOutLog(1, Traits::kSource, __LINE__,
            "%s[%s]::OnReceive() malformed msg type %u at offset %lu dropped, session closed", Traits::kName,
            NameText(), static_cast<unsigned>(type), static_cast<unsigned long>(offset));
  CloseAndRetry();
}

// ---- subscriber ---------------------------------------------------------------------------

template <class Derived, class Traits>
ServingSubscriberSession<Derived, Traits>::ServingSubscriberSession(Manager *manager, bool listener)
    : m_manager(manager), m_listener(listener) {
  SetBufferFactor(100);
  // An accepted connection cannot be reopened from this end, so no retry is wanted; the client is
  // the one that reconnects.
  SetRetryDelay(0);
  SetGracefulClose(false);
  SetWriteRetryTicks(3);
  SetReadPollTicks(3);
  SetRawDataTrace(false);
}

template <class Derived, class Traits> std::string ServingSubscriberSession<Derived, Traits>::GetName() const {
  const std::string &n = GetSessionName();
  return n.empty() ? "?" : n;
}

template <class Derived, class Traits>
std::string ServingSubscriberSession<Derived, Traits>::GetRemoteHostName() const {
  const std::string &r = GetResolvedRemoteHost();
  if (!r.empty())
    return r;
  const std::string &n = GetRemoteName();
  return n.empty() ? "?" : n;
}

template <class Derived, class Traits>
bool ServingSubscriberSession<Derived, Traits>::Encipher(std::string_view plain, std::string &out) {
  return m_keyReady && v2logon::Encipher(m_cipher, plain, out);
}

template <class Derived, class Traits> void ServingSubscriberSession<Derived, Traits>::CloseOnce() {
  if (m_closed)
    return;
  // Set before the close and the release, so that a call back into CloseOnce() from either returns
  // at once and topics are released a single time.
  m_closed = true;
  DoClose();
  self().ReleaseAllTopics();
}

template <class Derived, class Traits>
int ServingSubscriberSession<Derived, Traits>::OnAcceptRequest(plat::Socket listening) {
  // The new session, not the listener, performs the accept, so the listener stays free for the
  // next connection. A null from the manager gives -1.
  Derived *s = m_manager->CreateSubscriber();
  if (!s) {
    BugOutLog(1, Traits::kSource, __LINE__, "OnAcceptRequest(%d) OnNewSession() returned NULL",
              static_cast<int>(listening));
    return -1;
  }
  return s->DoAccept(listening);
}

template <class Derived, class Traits>
int ServingSubscriberSession<Derived, Traits>::OnAcceptRequestWithNewSocket(plat::Socket accepted,
                                                                            const plat::SockAddrIn &peer) {
  Derived *s = m_manager->CreateSubscriber();
  if (!s) {
    BugOutLog(1, Traits::kSource, __LINE__, "OnAcceptRequestWithNewSocket(%d) OnNewSession() returned NULL",
              static_cast<int>(accepted));
    return -1;
  }
  return s->DoAcceptWithNewSocket(accepted, peer);
}

template <class Derived, class Traits>
void ServingSubscriberSession<Derived, Traits>::Malformed(uint8_t type, size_t offset) {
  BugOutLog(1, Traits::kSource, __LINE__,
            "%s[%s]::OnReceive() malformed msg type %u at offset %lu dropped, session will be disconnected",
            Traits::kName, GetName().c_str(), static_cast<unsigned>(type), static_cast<unsigned long>(offset));
  CloseOnce();
}

template <class Derived, class Traits>
void ServingSubscriberSession<Derived, Traits>::StartLogon(std::string_view message) {
  bool key_problem = false;
  // Version 2 can be chosen only by the first logon message. A repeat while m_ziruVersion is 2
  // matches none of the branches here and is ignored, so the public key is not sent again.
  if (m_ziruVersion == 0 && logonwire::IsVersion2Logon(message) && m_cipherReady) {
    BugOutLog(3, Traits::kSource, __LINE__, "%s::OnReceive(%s) received msg type 2 ZIRU version 2 logon", Traits::kName,
              GetName().c_str());
    m_ziruVersion = 2;
    if (!m_cipher.GetPublicKeyBlob().empty()) {
      std::string out;
      AppendByte(out, framewire::kPublicKey);
      out += v2logon::PublicKeyPayload(m_cipher);
      self().Send(out);
      return;
    }
    BugOutLog(3, Traits::kSource, __LINE__, "%s::OnReceive(%s) RSA Public Key problem", Traits::kName,
              GetName().c_str());
    // The version is already 2 at this point, so this flag is needed to reach the version 1 branch
    // below, which ends in a close.
    key_problem = true;
  }
  if (m_ziruVersion == 0 || key_problem) {
    BugOutLog(3, Traits::kSource, __LINE__, "%s::OnReceive(%s) received msg type 2 version 1 logon", Traits::kName,
              GetName().c_str());
    m_ziruVersion = 1;
  }
  // Version-1 credentials cannot be read here: nobody logs on that way.
  if (m_ziruVersion == 1) {
    BugOutLog(1, Traits::kSource, __LINE__, "%s[%s]::OnReceive() version 1 logon invalid", Traits::kName,
              GetName().c_str());
    CloseOnce();
  }
}

template <class Derived, class Traits>
void ServingSubscriberSession<Derived, Traits>::OnSessionKey(std::string_view message) {
  BugOutLog(3, Traits::kSource, __LINE__, "%s::OnReceive(%s) received msg type 6 Encrypted Session Key", Traits::kName,
            GetName().c_str());
  // The key is refused after a completed logon, before a version 2 logon, or when one has already
  // been accepted. The client is told of the problem, but the connection stays open.
  if (!m_awaitingLogon || m_ziruVersion != 2 || m_keyReady) {
    Report_ZIRU_Version_2_Problem();
    return;
  }
  std::string out;
  const char *why = "";
  // message must still hold its type byte, since substr(1) throws on an empty view. The call fills
  // m_challenge, which ReadLogonResponse() needs later, and out with the enciphered form for the
  // client.
  if (!v2logon::AcceptSessionKey(m_cipher, message.substr(1), m_challenge, out, why)) {
    BugOutLog(1, Traits::kSource, __LINE__, "%s[%s]::OnReceive() session key refused: %s", Traits::kName,
              GetName().c_str(), why);
    Report_ZIRU_Version_2_Problem();
    return;
  }
  m_keyReady = true;
  std::string challenge;
  AppendByte(challenge, framewire::kChallenge);
  challenge += out;
  self().Send(challenge);
}

template <class Derived, class Traits>
bool ServingSubscriberSession<Derived, Traits>::ReadLogonResponse(std::string_view enciphered,
                                                                  v2logon::Response &response) {
  // The size test ensures a challenge of 8 bytes was really issued. True means the response could
  // be read; no comparison with m_challenge is made here.
  if (m_keyReady && m_challenge.size() == 8 && v2logon::ReadResponse(m_cipher, enciphered, response))
    return true;
  // The report has to go out before CloseOnce(), as nothing can be sent on the closed connection.
  Report_ZIRU_Version_2_Problem();
  BugOutLog(1, Traits::kSource, __LINE__, "%s[%s]::OnReceive() version 2 logon invalid", Traits::kName,
            GetName().c_str());
  CloseOnce();
  return false;
}

template <class Derived, class Traits>
void ServingSubscriberSession<Derived, Traits>::OnResponse(std::string_view message) {
  BugOutLog(3, Traits::kSource, __LINE__,
            "%s::OnReceive(%s) received msg type 5 Connection Authentication Challenge/Response - Process Response",
            Traits::kName, GetName().c_str());
  framewire::Reader reader(message, 1);
  std::string enciphered;
  const auto r = reader.ReadCounted(enciphered);
  if (r == framewire::Reader::kMalformed)
    return Malformed(framewire::kResponse, reader.Position());
  // A response that ends early is dropped without closing the session or failing the logon.
  if (r != framewire::Reader::kOk)
    return;
  if (!m_awaitingLogon) {
    std::string text;
    // After the logon this message type carries relayed text, accepted only from a distribution
    // peer. The limit applies to the whole deciphered text, before the cut: 1025 bytes are dropped
    // even if a zero byte stands at position 3.
    if (!m_peer || !m_keyReady || !v2logon::Decipher(m_cipher, enciphered, text) || text.size() > kMaxRelayedText)
      return;
    // With no zero byte, find() gives npos and the whole text stays; "ab", a zero byte and "cd"
    // become "ab".
    text = text.substr(0, text.find('\0'));
    if (!text.empty())
      self().OnPeerClientText(std::move(text));
    return;
  }
  v2logon::Response response;
  if (ReadLogonResponse(enciphered, response))
    self().OnLogonResponse(response);
}

template <class Derived, class Traits>
bool ServingSubscriberSession<Derived, Traits>::ReadTopicRequest(uint8_t type, std::string_view message,
                                                                 std::string &name, uint32_t &bits) {
  framewire::Reader reader(message, 1);
  const auto r = reader.ReadCounted(name);
  // A complete name without its four bytes of bits is malformed and closes the session, while a
  // name that ends early only returns false.
  if (r == framewire::Reader::kMalformed || (r == framewire::Reader::kOk && !reader.ReadU32(bits))) {
    Malformed(type, reader.Position());
    return false;
  }
  if (r != framewire::Reader::kOk)
    return false;
  // Too long a name costs the client this request but not its session. name and bits may already
  // be filled by now, so callers must use them only when the result is true.
  if (name.size() > Traits::kMaxTopicName) {
    BugOutLog(1, Traits::kSource, __LINE__, "%s[%s]::OnReceive() msg type %u topic name of %lu bytes dropped",
              Traits::kName, GetName().c_str(), static_cast<unsigned>(type), static_cast<unsigned long>(name.size()));
    return false;
  }
  return true;
}

template <class Derived, class Traits> void ServingSubscriberSession<Derived, Traits>::Report_ZIRU_Version_2_Problem() {
  BugOutLog(1, Traits::kSource, __LINE__, "%s[%s]::Report_ZIRU_Version_2_Problem()", Traits::kName, GetName().c_str());
  // The message is the type byte alone, with no payload; a publisher that is not yet logged on
  // reacts to it with LogonFailed().
  self().Send(std::string(1, static_cast<char>(Traits::kVersion2Problem)));
}

} // namespace dov
