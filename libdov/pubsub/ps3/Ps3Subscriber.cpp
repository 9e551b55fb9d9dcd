/*
 * Runs one subscriber connection: accepting it, an encrypted logon, subscribe and unsubscribe
 * requests, cost queries, and sending topic updates. OnReceive keeps requests shut out while
 * m_firstMessage is set; OnLogonMessage, OnSessionKey and OnResponse must succeed in that order to
 * clear it. Afterwards topics report changes through Queue, which puts their records in m_ring,
 * and SendPendingUpdates drains that ring when a posted window message arrives or the socket queue
 * empties. The topics and this session share the TopicSubscription records, so removal goes
 * through the topic while ForgetRecord and ClearRing keep the session's own lists consistent. One
 * session record is reported when the session closes or is destroyed.
 */
#include "libdov/pubsub/ps3/Ps3Subscriber.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <span>
#include <string>
#include <strings.h>
#include <vector>

#include "libdov/log/BugOut.h"
#include "libdov/pubsub/common/BinaryMessage.h"
#include "libdov/pubsub/common/PubSubSettings.h"
#include "libdov/pubsub/common/Version2Logon.h"
#include "libdov/pubsub/ps3/Ps3Access.h"
#include "libdov/pubsub/ps3/Ps3Manager.h"
#include "libdov/pubsub/ps3/Ps3Topic.h"
#include "libdov/pubsub/ps3/Ps3Wire.h"
#include "libdov/settings/SessionKeys.h"
#include "platform/core/Clock.h"

namespace dov {

namespace {

constexpr const char *kPs3SubscriberSource = "Shared\\DovCPlusPlus\\PubSub3";
constexpr int kSubscriberHeartbeatSeconds = 30;
// The wparam that NotifyPleaseSend posts and OnUserMessage checks; messages with another value are
// ignored.
constexpr uint32_t kSubscriberPleaseSend = 1;
// Equal to 1 << 14. While m_bit14Rule is set, OnUnSubscribeRequest treats a record left with only
// this bit as fully unsubscribed.
constexpr uint32_t kBit14 = 16384;
// Longest decrypted session text, in bytes, that OnSessionData relays; a longer one is dropped
// without a reply.
constexpr size_t kMaxSessionDataText = 1024;

int64_t SubscriberNowSeconds() { return plat::UnixSecondsFromFileTime(plat::GetSystemTimeAsFileTime()); }

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

} // namespace

ps3Subscriber::ps3Subscriber(ps3Manager *manager, bool listener) : m_manager(manager), m_listener(listener) {
  SetBufferFactor(100);
  SetRetryDelay(0);
  SetGracefulClose(false);
  SetWriteRetryTicks(3);
  SetReadPollTicks(3);
  SetRawDataTrace(false);
  m_sessionNumber = m_manager->NextSessionNumber();
  m_sendClock = SubscriberNowSeconds();
  // A listener holds no logon itself, so it gets no cipher. Both Init and a non-empty public key
  // are required, because OnLogonMessage sends that key as the first reply and tests
  // m_cipherInitialised before offering version 2.
  if (!m_listener)
    m_cipherInitialised = m_cipher.Init(true) && !m_cipher.GetPublicKeyBlob().empty();
}

ps3Subscriber::~ps3Subscriber() {
  ReportSessionInfo();
  // The loop walks a copy, since ForgetRecord erases from m_subscriptions and would otherwise
  // invalidate the iteration. After shutdown the topic is told to forget the record instead of
  // going through the normal removal.
  std::vector<TopicSubscription *> records = m_subscriptions;
  for (TopicSubscription *r : records) {
    if (m_manager->IsShutDown())
      r->topic->ForgetSubscription(r);
    else
      r->topic->RemoveSubscription(this);
  }
  m_subscriptions.clear();
  ps3access::Wipe(m_challenge);
}

const char *ps3Subscriber::Name() const {
  const std::string &n = GetSessionName();
  return n.empty() ? "?" : n.c_str();
}

std::string ps3Subscriber::GetName() const { return Name(); }

std::string ps3Subscriber::GetRemoteHostName() const {
  const std::string &r = GetResolvedRemoteHost();
  if (!r.empty())
    return r;
  const std::string &n = GetRemoteName();
  return n.empty() ? "?" : n;
}

int ps3Subscriber::Send(std::string_view bytes) {
  // A result of 0 counts as success, and the counters move only then. m_sendClock is left alone,
  // so a caller that wants to put off the next heartbeat must set it.
  const int rc = SendData(bytes.data(), bytes.size());
  if (rc == 0) {
    ++m_messagesSent;
    m_bytesSent += static_cast<int64_t>(bytes.size());
  }
  return rc;
}

int ps3Subscriber::SendOwned(std::unique_ptr<char[]> &buffer, size_t size) {
  const int rc = SendData(buffer, size);
  if (rc == 0) {
    ++m_messagesSent;
    m_bytesSent += static_cast<int64_t>(size);
  }
  return rc;
}

// Returns false until OnSessionKey has accepted a key, and also for an algorithm id outside 1 to
// 5; in those cases Encrypt is not called and out keeps its old content.
bool ps3Subscriber::Encipher(std::string_view plain, std::string &out) {
  const uint32_t id = m_cipher.GetAlgorithm();
  return m_keyReady && id >= 1 && id <= 5 && m_cipher.Encrypt(plain, out);
}

// ---- accepting ----------------------------------------------------------------------

int ps3Subscriber::OnAcceptRequest(plat::Socket listening) {
  // The listening object does not take the connection itself. The manager supplies a second
  // subscriber, and the accept is carried out on that one; -1 means none could be had.
  ps3Subscriber *s = m_manager->CreateSubscriber();
  if (!s) {
    BugOutLog(1, kPs3SubscriberSource, __LINE__, "OnAcceptRequest(%d) OnNewSession() returned NULL",
              static_cast<int>(listening));
    return -1;
  }
  return s->DoAccept(listening);
}

int ps3Subscriber::OnAcceptRequestWithNewSocket(plat::Socket accepted, const plat::SockAddrIn &peer) {
  ps3Subscriber *s = m_manager->CreateSubscriber();
  if (!s) {
    BugOutLog(1, kPs3SubscriberSource, __LINE__, "OnAcceptRequestWithNewSocket(%d) OnNewSession() returned NULL",
              static_cast<int>(accepted));
    return -1;
  }
  return s->DoAcceptWithNewSocket(accepted, peer);
}

// ---- state -------------------------------------------------------------------------------

void ps3Subscriber::OnStateChange(int new_state) {
  BugOutLog(3, kPs3SubscriberSource, __LINE__, "ps3Subscriber[%s]::OnStateChange(%s)", Name(),
            GetStateName(new_state).c_str());
  if (new_state == Connected) {
    // A new connection starts as not logged on: m_firstMessage blocks requests, m_authVersion 0
    // means no logon message has been handled yet, and m_connectTime starts the logon timeout.
    m_firstMessage = true;
    m_killed = m_ended = false;
    m_reap.Reset();
    m_sendClock = m_connectTime = SubscriberNowSeconds();
    m_authVersion = 0;
    m_messageCount = 0;
    ps3access::Wipe(m_challenge);
    m_cipher.SetInstanceName(Name());
  } else {
    // Subscriptions go before the manager is notified, so its handler sees a session that holds no
    // topics.
    DropAllSubscriptions();
    if (m_allTopics) {
      m_manager->UnsubscribeAllTopics(this);
      m_allTopics = false;
    }
    if (new_state == Closed)
      ReportSessionInfo();
  }
  // m_ended is set after this call, so IsReapable does not report the session as ended while the
  // manager is still handling the change.
  m_manager->OnSubscriberStateChange(this);
  if (new_state != Connected)
    m_ended = true;
}

void ps3Subscriber::OnSessionTimer(int) {
  const int64_t now = SubscriberNowSeconds();
  if (GetState() != Connected) {
    m_sendClock = now;
    return;
  }
  // The absolute difference also catches a system clock set backwards. Listeners are left out
  // because they never log on.
  if (m_firstMessage && !m_listener && std::llabs(now - m_connectTime) > kLogonTimeoutSeconds) {
    Refuse("no logon within 60 seconds");
    return;
  }
  // Heartbeats fill quiet periods after logon. With m_sendClock at 100, a timer call at 130 gives
  // 30 and sends nothing, while one at 131 gives 31 and sends. Query answers and update drains
  // move the clock too, so a busy session needs few heartbeats.
  if (!m_firstMessage && std::llabs(now - m_sendClock) > kSubscriberHeartbeatSeconds) {
    Send(ps3wire::kHeartbeat);
    m_sendClock = now;
  }
}

void ps3Subscriber::KillSession() {
  if (m_killed)
    return;
  // Set before DoClose, so that a nested call returns at once and OnReceive drops whatever data
  // still arrives.
  m_killed = true;
  DoClose();
  DropAllSubscriptions();
}

void ps3Subscriber::Refuse(const char *why) {
  BugOutLog(1, kPs3SubscriberSource, __LINE__,
            "ps3Subscriber[%s]::OnReceive() %s, Client '%s' session will be disconnected", Name(), why,
            GetRemoteName().c_str());
  KillSession();
}

int ps3Subscriber::DropAllSubscriptions() {
  // Clearing the ring first resets the queued flags, which spares ForgetRecord a search through
  // the ring for each record removed below.
  ClearRing();
  std::vector<TopicSubscription *> records = m_subscriptions;
  for (TopicSubscription *r : records) {
    // Noted before the record goes away, because ReportSessionInfo needs the fact later, when
    // m_subscriptions is already empty.
    if (r->topic->GetData()->GetDataKind() & kDataKind800)
      m_kind800 = true;
    r->topic->RemoveSubscription(this);
  }
  m_subscriptions.clear();
  return static_cast<int>(records.size());
}

void ps3Subscriber::ForgetRecord(TopicSubscription *record) {
  m_subscriptions.erase(std::remove(m_subscriptions.begin(), m_subscriptions.end(), record), m_subscriptions.end());
  // A queued record is replaced by null rather than erased, so the ring keeps its order and no
  // pointer to the forgotten record stays behind. With A, B, C waiting, forgetting B leaves A,
  // null, C, and SendPendingUpdates skips the null.
  if (record->queued) {
    record->queued = false;
    std::replace(m_ring.begin(), m_ring.end(), record, static_cast<TopicSubscription *>(nullptr));
  }
}

// The flags must be reset along with the ring: Queue ignores a record marked as queued, so one
// left marked would never be sent again.
void ps3Subscriber::ClearRing() {
  for (TopicSubscription *record : m_ring)
    if (record)
      record->queued = false;
  m_ring.clear();
}

bool ps3Subscriber::IsReapable() {
  return m_reap.IsDead(IsConnected(), m_ended, false, m_killed, m_listener, SubscriberNowSeconds(), kReapAfterSeconds);
}

// ---- receiving ------------------------------------------------------------------------------

bool ps3Subscriber::CheckMessageLimit(const char *text) {
  // Applies only before logon and returns true when the session may go on. OnReceive counts the
  // message first, so with a limit of N the Nth message passes and the next one closes the
  // session.
  if (!m_firstMessage || m_messageCount <= kLogonMessageLimit)
    return true;
  BugOutLog(1, kPs3SubscriberSource, __LINE__,
            "ps3Subscriber[%s]::OnReceive() %s, exceeded msg count limit %lu message count %lu Client '%s' session "
            "will be disconnected",
            Name(), text, static_cast<unsigned long>(kLogonMessageLimit), static_cast<unsigned long>(m_messageCount),
            GetRemoteName().c_str());
  KillSession();
  return false;
}

void ps3Subscriber::OnReceive(const char *bytes, size_t length) {
  if (m_killed || length == 0)
    return;
  ++m_messageCount;
  ++m_messagesReceived;
  m_bytesReceived += static_cast<int64_t>(length);
  m_manager->CountReceived(this, length);
  const std::string_view message(bytes, length);
  if (m_firstMessage) {
    if (length > kMaxFrameBeforeLogon) {
      Refuse("message too large before logon");
      return;
    }
    if (!CheckMessageLimit("Logon/Authentication"))
      return;
    // Session data that arrives before logon is logged and dropped, but it has already counted
    // towards the message limit above.
    if (length >= 16 && StartsWith(message, ps3wire::kSessionDataPrefix)) {
      BugOutLog(3, kPs3SubscriberSource, __LINE__, "ps3Subscriber[%s]::OnReceive(%lu) Session data", Name(),
                static_cast<unsigned long>(length));
      return;
    }
  }
  // Both handshake forms are tested ahead of the m_firstMessage gate below, since they are the way
  // to get past it. Version 2 messages are also accepted after logon, where they carry session
  // data.
  if (length >= 24 && StartsWith(message, ps3wire::kVersion2Prefix)) {
    OnVersion2Message(message);
    return;
  }
  if (length >= 29 && StartsWith(message, ps3wire::kLogonPrefix)) {
    OnLogonMessage(message);
    return;
  }
  if (m_firstMessage) {
    // Nothing is served before a completed encrypted logon.
    Refuse("request before logon");
    return;
  }
  // The leading tildes choose the request: none subscribes, one unsubscribes, two ask for costs.
  // The unsubscribe handler gets the text without its tilde, while OnQuery gets the whole line.
  // Reading the first byte is valid because empty messages returned at the top.
  if (message[0] != '~')
    OnSubscribeRequest(message);
  else if (length >= 2 && message[1] == '~')
    OnQuery(message);
  else
    OnUnSubscribeRequest(message.substr(1));
}

void ps3Subscriber::OnLogonMessage(std::string_view message) {
  BugOutLog(3, kPs3SubscriberSource, __LINE__, "ps3Subscriber[%s]::OnReceive() ~~CONNECTION_AUTHENTICATION", Name());
  if (!m_firstMessage) {
    BugOutLog(3, kPs3SubscriberSource, __LINE__, "ps3Subscriber[%s]::OnReceive() repeated logon ignored", Name());
    return;
  }
  // This branch works once per connection, because m_authVersion moves from 0 to 2 here. A second
  // logon message before the handshake is complete, a client that does not offer version 2, or a
  // cipher that did not initialise all fall through to the closing code below.
  if (m_authVersion == 0 && ps3wire::IsVersion2Logon(message) && m_cipherInitialised) {
    BugOutLog(3, kPs3SubscriberSource, __LINE__,
              "ps3Subscriber[%s]::OnReceive() Connection Authentication RSA Session Key establishment "
              "Challenge/Response",
              Name());
    // OnSessionKey accepts a key only while this is 2, which ties the client's session key to the
    // public key sent next.
    m_authVersion = 2;
    const std::string out = ps3wire::MakeServerBinary(ps3wire::kTypePublicKey, v2logon::PublicKeyPayload(m_cipher));
    Send(out);
    BugOutLog(3, kPs3SubscriberSource, __LINE__,
              "ps3Subscriber[%s]::OnReceive() Sent RSA public key size %lu, msg type 3", Name(),
              static_cast<unsigned long>(out.size()));
    return;
  }
  // The unencrypted logon cannot be read here: it never logs anyone on.
  if (m_authVersion == 0 || m_authVersion == 2) {
    m_authVersion = 1;
    BugOutLog(3, kPs3SubscriberSource, __LINE__, "ps3Subscriber[%s]::OnReceive() Authentication version set to 1",
              Name());
  }
  BugOutLog(1, kPs3SubscriberSource, __LINE__,
            "ps3Subscriber[%s]::OnReceive() Version 1 Invalid Logon from Client '%s'", Name(), GetRemoteName().c_str());
  KillSession();
}

// Tells the client of a handshake problem with an empty session key message and leaves the
// connection open. The client may try again, but each try counts, so CheckMessageLimit bounds
// them.
void ps3Subscriber::Report_QSSP_Version_2_Problem() { Send(ps3wire::MakeServerBinary(ps3wire::kTypeSessionKey, {})); }

void ps3Subscriber::OnVersion2Message(std::string_view message) {
  BugOutLog(3, kPs3SubscriberSource, __LINE__, "ps3Subscriber[%s]::OnReceive() ~~VERSION_2_CONNECTION", Name());
  uint8_t type = 0;
  std::string_view payload;
  if (!ps3wire::SplitClientBinary(message, type, payload)) {
    BugOutLog(1, kPs3SubscriberSource, __LINE__, "ps3Subscriber[%s]::OnReceive() malformed version 2 message", Name());
  } else if (type == ps3wire::kTypeSessionKey) {
    OnSessionKey(payload);
  } else if (type == ps3wire::kTypeChallenge) {
    // One message type has two meanings: before logon it is the answer to the challenge,
    // afterwards it is further session data.
    if (m_firstMessage)
      OnResponse(payload);
    else
      OnSessionData(payload);
  } else {
    BugOutLog(1, kPs3SubscriberSource, __LINE__, "ps3Subscriber[%s]::OnReceive() Unknown msg type %u", Name(),
              static_cast<unsigned>(type));
  }
  if (!m_killed)
    CheckMessageLimit("Version 2 Logon");
}

void ps3Subscriber::OnSessionKey(std::string_view payload) {
  BugOutLog(3, kPs3SubscriberSource, __LINE__, "ps3Subscriber[%s]::OnReceive() msg type 6 Encrypted Session Key",
            Name());
  // One key per logon, and only after our public key went out.
  if (!m_firstMessage || m_authVersion != 2 || m_keyReady) {
    Report_QSSP_Version_2_Problem();
    return;
  }
  std::string out;
  const char *why = "";
  if (!v2logon::AcceptSessionKey(m_cipher, payload, m_challenge, out, why)) {
    BugOutLog(1, kPs3SubscriberSource, __LINE__, "ps3Subscriber[%s]::OnReceive() session key refused: %s", Name(), why);
    Report_QSSP_Version_2_Problem();
    return;
  }
  // From here Encipher can work and OnResponse will go on, provided m_challenge is 8 bytes long.
  // It also makes a second session key on this connection an error.
  m_keyReady = true;
  Send(ps3wire::MakeServerBinary(ps3wire::kTypeChallenge, out));
  BugOutLog(3, kPs3SubscriberSource, __LINE__, "ps3Subscriber[%s]::OnReceive() sent encrypted msg type 5", Name());
}

void ps3Subscriber::OnResponse(std::string_view payload) {
  BugOutLog(3, kPs3SubscriberSource, __LINE__,
            "ps3Subscriber[%s]::OnReceive() msg type 5 Connection Authentication Challenge/Response - Process "
            "Response",
            Name());
  // An answer that comes out of order closes the session, whereas one that cannot be decrypted or
  // split is only reported back.
  if (!m_keyReady || m_challenge.size() != 8) {
    Refuse("response without a challenge");
    return;
  }
  BinaryMessageReader reader(payload);
  std::string cipher, plain;
  if (!reader.ReadString(cipher) || !m_cipher.Decrypt(cipher, plain)) {
    Report_QSSP_Version_2_Problem();
    return;
  }
  BugOutLog(3, kPs3SubscriberSource, __LINE__, "ps3Subscriber[%s]::OnReceive() Decrypted ciphertext", Name());
  std::string user, digest, identity;
  // The decrypted block holds three strings in a fixed order: user, digest, identity. Each read
  // depends on the one before, so the order cannot be changed.
  BinaryMessageReader block(plain);
  if (!block.ReadString(user)) {
    BugOutLog(1, kPs3SubscriberSource, __LINE__, "ps3Subscriber[%s]::OnReceive() Could not extract userid", Name());
    Report_QSSP_Version_2_Problem();
    return;
  }
  if (!block.ReadString(digest)) {
    BugOutLog(1, kPs3SubscriberSource, __LINE__, "ps3Subscriber[%s]::OnReceive() Could not extract passwordhash",
              Name());
    Report_QSSP_Version_2_Problem();
    return;
  }
  if (!block.ReadString(identity)) {
    BugOutLog(1, kPs3SubscriberSource, __LINE__, "ps3Subscriber[%s]::OnReceive() Could not extract qelid", Name());
    Report_QSSP_Version_2_Problem();
    return;
  }
  // The fields have been copied out, so the block with the digest in it is wiped early; the digest
  // itself is wiped on both the reject and the accept path below.
  ps3access::Wipe(plain);
  // The digest must be exactly 16 bytes, while a user name may be shorter than its limit. A 20
  // character name is refused, and m_user then keeps its first 16 characters.
  const bool within_limits =
      user.size() <= 16 && digest.size() == 16 && identity.size() <= ps3wire::kMaxResponseIdentity;
  const ps3wire::ClientIdentity id = ps3wire::ParseIdentityText(identity);
  if (!within_limits || ps3wire::IsRefusedIdentity(id)) {
    BugOutLog(1, kPs3SubscriberSource, __LINE__,
              "ps3Subscriber[%s]::OnReceive() Received invalid qelID '%.*s' RemoteHostName '%s' UserId '%.*s'", Name(),
              static_cast<int>(std::min<size_t>(identity.size(), 254)), identity.data(), GetRemoteHostName().c_str(),
              static_cast<int>(std::min<size_t>(user.size(), 16)), user.data());
    BugOutLog(1, kPs3SubscriberSource, __LINE__,
              "ps3Subscriber[%s]::OnReceive() Version 2 Logon rejected from RemoteHostName '%s' UserId '%.*s'", Name(),
              GetRemoteHostName().c_str(), static_cast<int>(std::min<size_t>(user.size(), 16)), user.data());
    // Stored before KillSession, because closing can lead to ReportSessionInfo, which compares
    // m_user with the exempt ids.
    m_user = user.substr(0, 16);
    ps3access::Wipe(digest);
    KillSession();
    return;
  }
  if (id.structured) {
    // With the rule off, a record left with only bit 14 stays subscribed. An empty Vp leaves the
    // rule as it was.
    if (ps3wire::IsQelProgram(id) && !id.Vp.empty() && ps3wire::IsClientVersionAtLeast10_7(id.Vp))
      m_bit14Rule = false;
    if (!id.Au.empty()) {
      // Br is used only when Au is present, and "QUOTE3" takes its place when it is empty.
      m_branch = id.Br.empty() ? "QUOTE3" : id.Br;
      m_au = id.Au;
    }
  }
  bool send_access = false;
  bool exempt = false;
  // send_access and exempt are filled by this call and copied to the members only on success, so a
  // rejected user gains neither.
  const bool ok = m_manager->AuthenticateUser(user, digest, send_access, exempt, 2, this);
  ps3access::Wipe(digest);
  ps3access::Wipe(m_challenge);
  m_user = user;
  if (!ok) {
    BugOutLog(1, kPs3SubscriberSource, __LINE__,
              "ps3Subscriber[%s]::OnReceive() Version 2 Logon rejected from RemoteHostName '%s' UserId '%s'", Name(),
              GetRemoteHostName().c_str(), m_user.c_str());
    KillSession();
    return;
  }
  m_sendAccessData = send_access;
  m_exempt = exempt;
  BugOutLog(2, kPs3SubscriberSource, __LINE__,
            "RemoteHostName '%s' UserId '%s' authenticated on '%s' via QSSP version 2", GetRemoteHostName().c_str(),
            m_user.c_str(), m_manager->GetServerName().c_str());
  RelaySessionData(identity, 2, ps3wire::kTypeChallenge);
  // This opens the session: OnReceive starts to serve requests, and the timer changes from the
  // logon timeout to heartbeats. It comes before OnSubscriberLogon, so the manager deals with a
  // session already logged on.
  m_firstMessage = false;
  m_manager->OnSubscriberLogon(this);
  BugOutLog(3, kPs3SubscriberSource, __LINE__, "ps3Subscriber[%s]::OnReceive() blogonok", Name());
  SendLogonData();
}

void ps3Subscriber::OnSessionData(std::string_view payload) {
  BinaryMessageReader reader(payload);
  std::string cipher, plain;
  // Text that cannot be read, decrypted or is too long is ignored, and the session stays open.
  if (!reader.ReadString(cipher) || !m_cipher.Decrypt(cipher, plain) || plain.size() > kMaxSessionDataText)
    return;
  RelaySessionData(plain, 2, ps3wire::kTypeChallenge);
}

void ps3Subscriber::RelaySessionData(const std::string &text, uint32_t version, uint8_t type) {
  // Each relay replaces m_identity, so the final session record is built from the latest text the
  // client sent.
  m_identity = ps3wire::AddSessionFields(text, m_manager->GetServerName(), m_sessionNumber);
  // A root manager records the text itself; any other passes it up to its publishers.
  if (m_manager->IsRoot())
    m_manager->WriteLogonStats(m_identity, 2);
  else
    m_manager->ForwardToPublishers(m_identity, version, type);
}

void ps3Subscriber::SendLogonData() {
  // Access data and entitlements depend on this user's rights and on the relay not being blocked,
  // while the tick size tables below go to each session that logs on. A missing access list is
  // logged and does not hold back the rest.
  if (m_sendAccessData && !m_manager->IsRelayBlocked()) {
    std::string access = m_manager->GetAccessData(2);
    if (access.empty()) {
      BugOutLog(1, kPs3SubscriberSource, __LINE__, "ps3Subscriber[%s]::OnReceive() Missing access list version 2",
                Name());
    } else {
      m_manager->ForwardToSubscribers(this, access, 2, ps3wire::kTypeAccessData);
    }
    ps3access::Wipe(access);
    const std::string entitlements = FormatKeyValueList(m_manager->TraderQuoteEntitlements());
    if (!entitlements.empty())
      m_manager->ForwardToSubscribers(this, entitlements, 2, ps3wire::kTypeEntitlements);
  }
  const std::string tables = m_manager->GetTickSizeTablesText();
  if (!tables.empty())
    m_manager->ForwardToSubscribers(this, tables, 2, ps3wire::kTypeTickTables);
}

// ---- requests ------------------------------------------------------------------------------

void ps3Subscriber::OnSubscribeRequest(std::string_view text) {
  const ps3wire::SubscriptionText request = ps3wire::ParseSubscription(text);
  // Cut to 300 characters before the length check, so the log line for an oversized topic works on
  // a bounded copy.
  const std::string name(request.topic.substr(0, 300));
  if (request.topic.size() > ps3wire::kMaxTopicName) {
    BugOutLog(1, kPs3SubscriberSource, __LINE__,
              "ps3Subscriber[%s]::OnSubscribeRequest('%.40s...',%ld) Invalid Message", Name(), name.c_str(),
              static_cast<long>(request.mask));
    return;
  }
  if (ps3wire::IsOptionTopicName(request.topic))
    return;
  const int limit = m_manager->GetSubscriptionLimit();
  // A limit of 0 means no limit, and exempt users skip the test. With a limit of 500, a session
  // holding 499 records may add one more, and at 500 it is denied. This refusal is sent to the
  // client, while an invalid request is only logged.
  if (!m_exempt && limit != 0 && static_cast<int>(m_subscriptions.size()) >= limit) {
    Send("~~Subscription Count Exceeds Limit. Subscribe request for '" + name + "' denied.");
    return;
  }
  // The mask must be present, well formed and non-zero, since a record without bits would have
  // nothing to receive.
  if (!request.has_mask || !request.mask_ok || request.mask == 0) {
    BugOutLog(1, kPs3SubscriberSource, __LINE__, "ps3Subscriber[%s]::OnSubscribeRequest('%s',%ld) Invalid Message",
              Name(), name.c_str(), static_cast<long>(request.mask));
    return;
  }
  // The all-topics name is matched without regard to case and is registered with the manager, not
  // as a single topic. It returns before m_maskUnion is touched.
  if (strcasecmp(name.c_str(), kAllTopicsName) == 0) {
    m_manager->SubscribeAllTopics(this, request.mask);
    m_allTopics = true;
    return;
  }
  ps3TopicImpl *topic = m_manager->GetTopic(name);
  if (!topic) {
    BugOutLog(1, kPs3SubscriberSource, __LINE__, "ps3Subscriber[%s]::OnSubscribeRequest('%s',%ld) Invalid Message",
              Name(), name.c_str(), static_cast<long>(request.mask));
    return;
  }
  topic->AddSubscription(this, request.mask);
  // Collects the bits asked for over the whole session. Unsubscribing does not take them out, so
  // the session record shows what was ever requested by topic.
  m_maskUnion |= request.mask;
  // Sessions that follow all topics are added to this topic with the same mask. This session is
  // skipped because it was added just above.
  for (int i = 0; i < m_manager->GetAllTopicsSessionCount(); ++i) {
    ps3Subscriber *other = m_manager->GetAllTopicsSession(i);
    if (other && other != this)
      topic->AddSubscription(other, request.mask);
  }
}

void ps3Subscriber::OnUnSubscribeRequest(std::string_view text) {
  const ps3wire::SubscriptionText request = ps3wire::ParseSubscription(text);
  const std::string name(request.topic.substr(0, 300));
  if (text.size() >= 256 || (request.has_mask && !request.mask_ok)) {
    BugOutLog(1, kPs3SubscriberSource, __LINE__, "ps3Subscriber[%s]::OnUnSubscribeRequest('%.40s',%d) Topic not found",
              Name(), name.c_str(), static_cast<int>(request.mask));
    return;
  }
  if (ps3wire::IsOptionTopicName(request.topic))
    return;
  ps3TopicImpl *topic = m_manager->FindTopic(request.topic);
  if (!topic) {
    BugOutLog(1, kPs3SubscriberSource, __LINE__, "ps3Subscriber[%s]::OnUnSubscribeRequest('%s',%d) Topic not found",
              Name(), name.c_str(), static_cast<int>(request.mask));
    return;
  }
  // Remembered before a possible removal, for the same later use as in DropAllSubscriptions.
  if (topic->GetData()->GetDataKind() & kDataKind800)
    m_kind800 = true;
  TopicSubscription *record = nullptr;
  for (TopicSubscription *r : m_subscriptions)
    if (r->topic == topic)
      record = r;
  if (record) {
    // Only the bits named are dropped, and the record survives if others remain. With mask 0x4003,
    // a request for 0x3 leaves 0x4000, which is bit 14 alone: with m_bit14Rule set the topic is
    // removed, otherwise the record stays with 0x4000.
    const uint32_t left = record->mask & ~request.mask;
    if (left != 0 && !(m_bit14Rule && left == kBit14)) {
      // The mask must be narrowed before ReleaseUnneededBits, so that the topic sees what this
      // session still wants.
      record->mask = left;
      topic->ReleaseUnneededBits(this);
      return;
    }
  }
  topic->RemoveSubscription(this);
}

void ps3Subscriber::OnQuery(std::string_view text) {
  ps3wire::QueryLine q;
  if (!ps3wire::ParseQuery(text, false, q))
    return;
  AnswerQuery(q.topic, q.mask);
}

void ps3Subscriber::AnswerQuery(const std::string &name, uint32_t mask) {
  if (ps3wire::IsOptionTopicName(name) || mask == 0)
    return;
  const bool all = strcasecmp(name.c_str(), kAllTopicsName) == 0;
  ps3TopicImpl *topic = all ? nullptr : m_manager->FindTopic(name);
  // Bits of equal cost share one answer line. If bits 0 and 1 cost 5 and bit 2 costs 9, two lines
  // go out: mask 3 with cost 5, then mask 4 with cost 9. The map sends them in rising order of
  // cost.
  std::map<int, uint32_t> by_cost;
  for (int k = 0; k < 32; ++k) {
    const uint32_t bit = 1u << k;
    if (!(mask & bit))
      continue;
    int cost = 0;
    // The topic's own average is preferred; 0 counts as unknown and falls back to the manager's
    // cost. Costs above kCostHighestSent are lowered to it, which can merge groups.
    if (topic)
      cost = topic->GetAverageCost(bit);
    if (cost == 0)
      cost = m_manager->GetCost(bit, all ? nullptr : &name);
    by_cost[std::min(cost, kCostHighestSent)] |= bit;
  }
  for (const auto &[cost, bits] : by_cost)
    Send(ps3wire::FormatQueryAnswer(name, bits, cost));
  m_sendClock = SubscriberNowSeconds();
}

// ---- updates --------------------------------------------------------------------------------

void ps3Subscriber::Queue(TopicSubscription *record, bool now) {
  if (!IsConnected())
    return;
  // A pending cost request is answered in place of this update, once, and the record is not queued
  // by this call.
  if (record->answer_cost) {
    record->answer_cost = false;
    AnswerQuery(record->topic->GetName(), record->mask);
    return;
  }
  // A record waits in the ring at most once. Its text is built when it is taken out, so several
  // changes before the next drain lead to one entry, not one each.
  if (record->queued)
    return;
  m_ring.push_back(record);
  record->queued = true;
  if (now)
    SendPendingUpdates();
  else
    NotifyPleaseSend();
}

void ps3Subscriber::OnTopicUpdate(TopicSubscription *record) { Queue(record, false); }

void ps3Subscriber::OnTopicUpdateNow(TopicSubscription *record) { Queue(record, true); }

void ps3Subscriber::SendPendingUpdates() {
  // While the socket still has unsent data the ring is left as it is; OnSendQueueEmpty asks for
  // another drain later.
  if (SendRingCount() != 0)
    return;
  // The updates waiting go out in batches of one write each: a write for
  // every update was most of the cost of a frame passed downstream.
  constexpr size_t kBatchUpdates = 64;
  // Tested before each update, so a batch may pass the limit by one text: at 32,000 bytes a
  // further text of 2,000 is still added, giving 34,000.
  constexpr size_t kBatchBytes = 32 * 1024;
  // The texts are written into the same strings batch after batch, so that
  // an update sent costs no allocation of its own.
  if (m_batch.size() < kBatchUpdates)
    m_batch.resize(kBatchUpdates);
  while (!m_ring.empty() && IsConnected()) {
    size_t count = 0;
    size_t bytes = 0;
    while (!m_ring.empty() && count < kBatchUpdates && bytes < kBatchBytes) {
      TopicSubscription *record = m_ring.front();
      m_ring.pop_front();
      // Skips the nulls that ForgetRecord leaves behind.
      if (!record || !record->queued)
        continue;
      // Cleared before the text is built, so a later change to the topic can queue the record
      // again.
      record->queued = false;
      ps3TopicImpl *topic = record->topic;
      std::string &text = m_batch[count];
      text.clear();
      // With nothing to send, count stays put and the next record reuses the same string.
      if (!topic->AppendUpdateText(record->last_cycle, record->mask, text) || text.empty())
        continue;
      topic->CountBytesSent(text.size());
      bytes += text.size();
      ++count;
    }
    // The inner loop stops with no texts only when the ring has run out, so there is nothing to
    // write.
    if (count == 0)
      break;
    const std::span<const std::string> batch(m_batch.data(), count);
    if (SendDataBatch(batch) == 0) {
      m_messagesSent += static_cast<int64_t>(batch.size());
      m_bytesSent += static_cast<int64_t>(bytes);
    }
    for (const std::string &text : batch)
      m_manager->CountSent(this, text.size());
    // A socket that would block keeps the rest for the next turn.
    if (SendRingCount() != 0)
      break;
  }
  // Kept for ReportSessionInfo, which uses the last drain as the time of the session record.
  m_lastDrain = plat::GetSystemTimeAsFileTime();
  m_sendClock = SubscriberNowSeconds();
}

void ps3Subscriber::NotifyPleaseSend() {
  uint32_t expected = 0;
  // Moving m_posted from 0 to 1 lets one caller post and turns the others away, so at most one
  // request is outstanding however many updates are queued.
  if (!m_posted.compare_exchange_strong(expected, 1))
    return;
  plat::MessageLoop *loop = plat::GetLoop();
  if (!loop || !GetWindow() || !loop->PostMessage(GetWindow(), kUserMessage, kSubscriberPleaseSend, 0)) {
    BugOutLog(2, kPs3SubscriberSource, __LINE__, "%s", "ps3Subscriber::NotifyPleaseSend: NotifyApp returned FALSE!");
    // Without this reset a failed post would block all later ones, and the ring would wait for a
    // message that never comes.
    m_posted.store(0);
  }
}

void ps3Subscriber::OnUserMessage(plat::WParam wparam, plat::LParam) {
  if (wparam != kSubscriberPleaseSend)
    return;
  uint32_t expected = 1;
  // Released before sending, so that an update queued during the drain can post a new message
  // instead of being left in the ring.
  m_posted.compare_exchange_strong(expected, 0);
  // A fault while sending must not end the program; the session goes on.
  try {
    SendPendingUpdates();
  } catch (...) {
    BugOutLog(1, kPs3SubscriberSource, __LINE__, "ps3Subscriber[%s]::OnNotify() !!!Catch In OnNotify()!!!", Name());
  }
}

// Restarts a drain that SendPendingUpdates stopped because the socket was busy.
void ps3Subscriber::OnSendQueueEmpty() {
  if (!m_ring.empty())
    NotifyPleaseSend();
}

void ps3Subscriber::SendCostRefresh() {
  // General costs go first, one line for each of the 32 bits, followed by the lines for each topic
  // held.
  for (int k = 0; k < 32 && IsConnected(); ++k) {
    const uint32_t bit = 1u << k;
    Send(ps3wire::FormatQueryAnswer(kAllTopicsName, bit, std::min(m_manager->GetCost(bit, nullptr), kCostHighestSent)));
  }
  const std::vector<TopicSubscription *> records = m_subscriptions;
  size_t done = 0;
  for (TopicSubscription *r : records) {
    if (!IsConnected())
      return;
    std::map<int, uint32_t> by_cost;
    const std::string &name = r->topic->GetName();
    // Groups bits by cost as AnswerQuery does, but takes the manager's cost alone and does not
    // look at the topic's average.
    for (int k = 0; k < 32; ++k)
      if (r->mask & (1u << k))
        by_cost[std::min(m_manager->GetCost(1u << k, &name), kCostHighestSent)] |= 1u << k;
    for (const auto &[cost, bits] : by_cost)
      Send(ps3wire::FormatQueryAnswer(name, bits, cost));
    // Pumps after 500, 1000 and so on, so that a session with many topics does not hold up the
    // message loop for the whole refresh.
    if (++done % 500 == 0)
      m_manager->PumpMessages();
  }
  m_sendClock = SubscriberNowSeconds();
}

// ---- session record -------------------------------------------------------------------------

void ps3Subscriber::ReportSessionInfo() {
  if (m_recordWritten || m_listener)
    return;
  // Set before the exemption test and the empty record test, so the closing state change and the
  // destructor together produce at most one record.
  m_recordWritten = true;
  for (const std::string &id : GetSessionRecordExemptIds())
    if (m_user == id)
      return;
  plat::SystemTime local{};
  // A session that never drained has no last time, so the present time is used. The local offset
  // is looked up for that same moment and added before the split into hours, minutes and seconds.
  const plat::FileTime drain = m_lastDrain ? m_lastDrain : plat::GetSystemTimeAsFileTime();
  plat::FileTimeToSystemTime(drain + plat::GetClock().LocalOffset(drain), local);
  const std::string record =
      ps3wire::BuildSessionRecord(m_identity, m_maskUnion, m_kind800, GetRemoteHostName(), GetState() == Closed,
                                  local.wHour, local.wMinute, local.wSecond);
  if (record.empty())
    return;
  if (m_manager->IsRoot())
    m_manager->WriteLogonStats(record, 2);
  else
    m_manager->ForwardToPublishers(record, 2, ps3wire::kTypeChallenge);
}

} // namespace dov
