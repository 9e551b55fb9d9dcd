/*
 * Runs one downstream connection from accept to reaping. Every message enters through OnReceive,
 * which counts it and hands it to Dispatch; while m_awaitingLogon is set only the logon kinds get
 * that far, and LogonSucceeded clears the flag. Subscriptions are links known both to m_links here
 * and to the manager's topics, so the two sides have to be changed together. The timer closes
 * sessions that do not log on and sends heartbeats, and m_closed and m_down tell IsDead when the
 * session may go.
 */
#include "libdov/pubsub/ps5/Ps5Subscriber.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <vector>

#include "libdov/log/BugOut.h"
#include "libdov/pubsub/common/BinaryMessage.h"
#include "libdov/pubsub/common/ServingSessionImpl.h"
#include "libdov/pubsub/common/Version2Logon.h"
#include "libdov/pubsub/ps5/Ps5Manager.h"
#include "libdov/pubsub/ps5/Ps5Topic.h"
#include "libdov/pubsub/ps5/Ps5Wire.h"
#include "platform/core/Clock.h"

namespace dov {

// The header declares this instantiation extern, so the base class's members are generated here,
// where ServingSessionImpl.h is included. Without this line the program would not link.
template class ServingSubscriberSession<ps5Subscriber, ps5SubscriberTraits>;

namespace {

constexpr const char *kPs5SubscriberSource = "Shared\\DovCPlusPlus\\PubSub5";

// This is wall-clock time and can be set back while running, which is why the timer compares
// absolute differences.
int64_t SubscriberNowSeconds() { return plat::UnixSecondsFromFileTime(plat::GetSystemTimeAsFileTime()); }

// A name with a bar, such as IBM|id|01022018:0930|01022018:1600, counts as a query only if the
// mask has a time-range or count bit as well. With options_too an option symbol passes without
// those bits.
bool IsQueryRequest(const std::string &name, uint32_t bits, bool options_too) {
  return name.find('|') != std::string::npos &&
         ((bits & (kTarv5TimeRangeQueryMask | kTarv5CountQueryMask)) || (options_too && IsTarv5OptionSymbol(name)));
}

// The desktop program of major version 8 may not take time and sales from
// a distribution server.
bool IsVersion8Desktop(const std::string &identity) {
  // The first seven characters must be the opening qelID={ and something must follow; any other
  // identity is not this program.
  if (identity.size() < 8 || identity.compare(0, 7, "qelID={") != 0)
    return false;
  const auto items = logonwire::ParseQelIdText(identity);
  const auto is = [&](const char *key, const char *value) {
    const auto it = items.find(key);
    return it != items.end() && it->second == value;
  };
  const auto vp = items.find("Vp");
  // All five items must match, and of Vp only the first character is compared: 8.1 matches, 9.1
  // does not.
  return is("An", "RizedAdoziv5") && is("Au", "LSR7639") && is("Vfn", "QEL.EXE") && is("Vpn", "QEL") &&
         vp != items.end() && !vp->second.empty() && vp->second[0] == '8';
}

} // namespace

ps5Subscriber::ps5Subscriber(ps5Manager *manager, bool listener) : ServingSubscriberSession(manager, listener) {
  m_lastSend = SubscriberNowSeconds();
  // A listening socket goes through no logon and so gets no key pair. An empty public key counts
  // as a failed start of the cipher, since the handshake would have nothing to offer.
  if (!m_listener)
    m_cipherReady = m_cipher.Init(true) && !m_cipher.GetPublicKeyBlob().empty();
  BugOutLog(2, kPs5SubscriberSource, __LINE__, "Sockit2me_Base::SetSendWouldBlockRetrySecs[%s] %lu", GetName().c_str(),
            3ul);
  BugOutLog(2, kPs5SubscriberSource, __LINE__, "Sockit2me_Base::SetNo_FD_READ_RetrySecs[%s] %lu", GetName().c_str(),
            3ul);
}

ps5Subscriber::~ps5Subscriber() {
  // The topics keep pointers to this session and must drop them before it is gone.
  ReleaseAllTopics();
  v2logon::Wipe(m_challenge);
}

int ps5Subscriber::Send(std::string_view bytes) {
  const int rc = SendData(bytes.data(), bytes.size());
  // Only a send that returned 0 is counted, here and in the manager. m_lastSend is left alone, so
  // callers that want to postpone the heartbeat set it themselves.
  if (rc == 0) {
    ++m_messagesSent;
    m_bytesSent += static_cast<int64_t>(bytes.size());
    m_manager->CountSent(this, bytes.size());
  }
  return rc;
}

// ---- accepting and state ---------------------------------------------------------------------

void ps5Subscriber::OnStateChange(int new_state) {
  // While the name is empty or starts with a question mark, state changes are ignored and the
  // manager hears nothing of them.
  const std::string &name = GetSessionName();
  if (name.empty() || name[0] == '?')
    return;
  if (new_state == Connected) {
    // Each connection starts over as not logged on, with no version, key or challenge carried over
    // from an earlier one. The byte and message totals are kept.
    m_awaitingLogon = true;
    m_closed = m_down = false;
    m_lastSend = m_connectTime = SubscriberNowSeconds();
    m_ziruVersion = 0;
    m_messageCount = 0;
    m_keyReady = false;
    v2logon::Wipe(m_challenge);
    m_cipher.SetInstanceName(name);
  } else {
    ReleaseAllTopics();
  }
  // The topics are already released when the manager hears of a lost connection, but m_down is set
  // only after the call, so during it this loss has not yet marked the session as down.
  m_manager->NotifySessionState(this);
  if (new_state != Connected)
    m_down = true;
}

void ps5Subscriber::OnSessionTimer(int) {
  const int64_t now = SubscriberNowSeconds();
  if (GetState() != Connected) {
    // Idle time without a connection does not count towards the heartbeat.
    m_lastSend = now;
    return;
  }
  // Listeners are exempt because they never log on. The time runs from the moment of connecting,
  // so a client that keeps sending without finishing the logon gains nothing.
  if (m_awaitingLogon && !m_listener && std::llabs(now - m_connectTime) > v2logon::kLogonTimeoutSeconds) {
    BugOutLog(1, kPs5SubscriberSource, __LINE__,
              "ps5Subscriber[%s]::OnTimer() no logon within %d seconds, session closed", GetName().c_str(),
              v2logon::kLogonTimeoutSeconds);
    CloseOnce();
    return;
  }
  // The interval must be exceeded: after a send at second 100 nothing happens at 130, and the
  // heartbeat goes out at 131. m_lastSend moves on even if the send fails, so a failure is not
  // retried on each tick.
  if (std::llabs(now - m_lastSend) > kHeartbeatSeconds) {
    Send(std::string(1, static_cast<char>(ps5wire::kHeartbeat)));
    m_lastSend = now;
  }
}

bool ps5Subscriber::IsDead() {
  // A close by the session and one by the manager count alike. The reap clock gets the current
  // time and the waiting period and makes the decision.
  return m_reap.IsDead(IsConnected(), m_down, GetState() == Connecting, m_closed || m_closedByManager, m_listener,
                       SubscriberNowSeconds(), ps5Manager::kReapAfterSeconds);
}

int ps5Subscriber::ReleaseAllTopics() {
  int n = 0;
  // Starts from the beginning each time instead of walking an iterator, because RemoveSubscriber
  // may call back and change m_links. The link leaves the set first and is not touched after the
  // topic has been told.
  while (!m_links.empty()) {
    ps5SubscriberLink *link = *m_links.begin();
    m_links.erase(m_links.begin());
    if (link->topic)
      link->topic->RemoveSubscriber(this);
    ++n;
  }
  return n;
}

// ---- receiving ---------------------------------------------------------------------------------

void ps5Subscriber::OnReceive(const char *bytes, size_t length) {
  // Messages already received when the session was closed are dropped uncounted.
  if (m_closed)
    return;
  // This count starts at zero with each connection and limits the logon phase; the ones below are
  // running totals.
  ++m_messageCount;
  ++m_messagesReceived;
  m_bytesReceived += static_cast<int64_t>(length);
  m_manager->CountReceived(this, length);
  const std::string_view message(bytes, length);
  // An empty message has no type byte to read, so 254 takes its place.
  const uint8_t type = length == 0 ? 254 : static_cast<uint8_t>(bytes[0]);
  // A fault in a message's handling must not end the program.
  try {
    if (!m_awaitingLogon) {
      if (length > 0)
        Dispatch(message, type);
      return;
    }
    // The size is checked before anything is parsed, so a client that has not logged on cannot
    // make the session work through a large message.
    if (length > v2logon::kMaxFrameBeforeLogon) {
      BugOutLog(1, kPs5SubscriberSource, __LINE__, "ps5Subscriber[%s]::OnReceive() message too large before logon",
                GetName().c_str());
      CloseOnce();
      return;
    }
    // Before the logon only its own steps are acted on.
    if (type == ps5wire::kLogon || type == ps5wire::kResponse || type == ps5wire::kSessionKey)
      Dispatch(message, type);
  } catch (...) {
    BugOutLog(1, kPs5SubscriberSource, __LINE__, "ps5Subscriber[%s]::OnReceive() failed; message dropped",
              GetName().c_str());
  }
  // Reached after a caught exception too, so a message that failed still counts against the logon
  // limit. A message that completed the logon or closed the session ends here.
  if (!m_awaitingLogon || m_closed)
    return;
  // A version 2 handshake takes several messages and may go on until the count exceeds the limit.
  // With any other version the session closes after its first message.
  if (m_ziruVersion == 2) {
    if (m_messageCount > static_cast<uint32_t>(v2logon::kMaxMessagesBeforeLogon)) {
      BugOutLog(1, kPs5SubscriberSource, __LINE__,
                "ps5Subscriber[%s]::OnReceive() Session will be disconnected, Version = 2 msgcount %lu MsgType %u",
                GetName().c_str(), static_cast<unsigned long>(m_messageCount), static_cast<unsigned>(type));
      CloseOnce();
    }
  } else {
    BugOutLog(1, kPs5SubscriberSource, __LINE__,
              "ps5Subscriber[%s]::OnReceive() Session will be disconnected, msgcount %lu MsgType %u version %d",
              GetName().c_str(), static_cast<unsigned long>(m_messageCount), static_cast<unsigned>(type),
              m_ziruVersion);
    CloseOnce();
  }
}

void ps5Subscriber::Dispatch(std::string_view message, uint8_t type) {
  switch (type) {
  case ps5wire::kSubscribe:
  case ps5wire::kUnsubscribe:
  case ps5wire::kCostQueryV1:
  case ps5wire::kCostQuery: {
    std::string name;
    uint32_t bits = 0;
    // The four topic requests share one layout; one that cannot be read is dropped and the session
    // goes on.
    if (!ReadTopicRequest(type, message, name, bits))
      return;
    if (type == ps5wire::kSubscribe)
      OnSubscribeRequest(name, bits);
    else if (type == ps5wire::kUnsubscribe)
      OnUnSubscribeRequest(name, bits);
    else if (type == ps5wire::kCostQuery || m_ziruVersion == 1)
      SendCosts(name, bits);
    return;
  }
  case ps5wire::kLogon:
    return OnLogon(message);
  case ps5wire::kResponse:
    return OnResponse(message);
  case ps5wire::kSessionKey:
    return OnSessionKey(message);
  default:
    return;
  }
}

void ps5Subscriber::OnLogon(std::string_view message) {
  BugOutLog(3, kPs5SubscriberSource, __LINE__, "ps5Subscriber::OnReceive(%s) msg type 2 Connection Authentication",
            GetName().c_str());
  // The same message type has two uses: before the logon it starts this session's own handshake,
  // afterwards it can only be a relayed client logon. Ordinary stations, and texts too short to
  // hold a scrambled block or too long to relay, are ignored.
  if (!m_awaitingLogon) {
    // A distribution peer passes on a logon of one of its own clients.
    if (!m_peer || message.size() <= logonwire::kScrambledBlockSize + 1 || message.size() > kMaxRelayedText)
      return;
    // The statistics get the text without its type byte, while publishers receive the whole
    // message, type byte included.
    if (m_manager->IsFeedRoutingMode())
      m_manager->RecordLogonStats(message.substr(1), 1);
    else
      m_manager->ForwardToPublishers(message, 1, 255);
    return;
  }
  StartLogon(message);
}

// The version 2 counterpart of the relayed logon in OnLogon: in feed routing mode the text is
// recorded here, otherwise it goes upstream.
void ps5Subscriber::OnPeerClientText(std::string text) {
  if (m_manager->IsFeedRoutingMode())
    m_manager->RecordLogonStats(text, 2);
  else
    m_manager->ForwardToPublishers(text, 2, ps5wire::kResponse);
}

void ps5Subscriber::OnLogonResponse(v2logon::Response &response) {
  // The identity is checked before the password, so this program is turned away even with valid
  // credentials.
  if (IsVersion8Desktop(response.identity)) {
    BugOutLog(1, kPs5SubscriberSource, __LINE__,
              "ps5Subscriber[%s]::OnReceive() Received invalid qelID '%s' RemoteHostName '%s' UserId '%s'",
              GetName().c_str(), response.identity.c_str(), GetRemoteHostName().c_str(), response.user.c_str());
    CloseOnce();
    return;
  }
  bool peer = false;
  const bool ok = m_manager->ValidateLogon(response.user, response.digest, peer, 2, this);
  // The challenge has served its purpose once the digest is checked, so it is wiped whether the
  // logon succeeded or not.
  v2logon::Wipe(m_challenge);
  if (!ok) {
    BugOutLog(1, kPs5SubscriberSource, __LINE__, "ps5Subscriber[%s]::OnReceive() version 2 logon rejected, Id '%s'",
              GetName().c_str(), response.user.c_str());
    CloseOnce();
    return;
  }
  // User and peer status are taken over only after validation. From here m_peer lifts the
  // subscription limit and allows relaying.
  m_peer = peer;
  m_user = response.user;
  BugOutLog(3, kPs5SubscriberSource, __LINE__, "Client '%s' authenticated on '%s' via ZIRU version 2",
            GetRemoteHostName().c_str(), GetName().c_str());
  if (!response.identity.empty()) {
    if (m_manager->IsFeedRoutingMode())
      m_manager->RecordLogonStats(response.identity, 2);
    else
      m_manager->ForwardToPublishers(response.identity, 2, ps5wire::kResponse);
  }
  LogonSucceeded();
}

void ps5Subscriber::LogonSucceeded() {
  // Cleared first: until then IsReadyForData is false and OnReceive accepts only logon steps.
  m_awaitingLogon = false;
  if (m_peer) {
    // Only peers receive the access list. If there is none the fact is logged and the logon still
    // stands. The local copy is wiped after use.
    std::string access = m_manager->GetAccessDataMessage(2);
    if (access.empty())
      BugOutLog(1, kPs5SubscriberSource, __LINE__, "ps5Subscriber[%s]::OnReceive() Missing version 2 access list",
                GetName().c_str());
    else
      m_manager->ForwardToSubscriber(this, access, 2, ps5wire::kAccessData);
    v2logon::Wipe(access);
  }
  const ListedSymbolSets &sets = m_manager->ListedSymbols();
  if (!sets.Short().empty() && !sets.ShortMessage().empty())
    Send(sets.ShortMessage());
  if (!sets.Long().empty() && !sets.LongMessage().empty())
    Send(sets.LongMessage());
}

// ---- requests -----------------------------------------------------------------------------------

uint32_t ps5Subscriber::AdjustRequestMask(const std::string &name, uint32_t bits) const {
  // Subscribe, unsubscribe and cost requests all pass through here, so a later unsubscribe names
  // the same bits the subscription was stored with, provided the mode and listing have not
  // changed.
  return m_manager->IsFeedRoutingMode() ? m_manager->ListedSymbols().AdjustRequestMask(name, bits) : bits;
}

void ps5Subscriber::SendCosts(const std::string &name, uint32_t bits) {
  bits = AdjustRequestMask(name, bits);
  const bool all = name == kTarv5AllTopics;
  // Bits with equal cost share one message. If bits 0 and 1 cost 50 and bit 2 costs 20, the client
  // gets 0x4 at 20 and then 0x3 at 50, as the map is ordered by cost.
  std::map<int16_t, uint32_t> groups;
  for (int b = 0; b < 32; ++b) {
    const uint32_t bit = 1u << b;
    if (!(bits & bit))
      continue;
    int16_t cost = 0;
    if (!all)
      if (ps5TopicImpl *topic = m_manager->FindTopic(name))
        cost = topic->GetAverageCost(bit);
    // Zero means the topic has no average of its own for this bit, or that all topics were asked
    // for, so the manager's best cost is used.
    if (cost == 0)
      cost = m_manager->GetBestCost(bit, all ? nullptr : &name);
    groups[cost] |= bit;
  }
  for (auto &[cost, group] : groups)
    Send(ps5wire::MakeCostMessage(name, group, cost));
  if (!groups.empty())
    m_lastSend = SubscriberNowSeconds();
}

void ps5Subscriber::SendQuotesCosts() {
  for (int b = 0; b < 32; ++b) {
    // Checked before each of the 32 messages, so a connection lost midway ends the run.
    if (GetState() != Connected)
      return;
    Send(ps5wire::MakeCostMessage(kTarv5AllTopics, 1u << b, m_manager->GetBestCost(1u << b, nullptr)));
  }
  m_lastSend = SubscriberNowSeconds();
}

void ps5Subscriber::OnSubscribeRequest(const std::string &name, uint32_t bits) {
  if (name.empty() || bits == 0) {
    BugOutLog(1, kPs5SubscriberSource, __LINE__,
              "ps5Subscriber[%s]::OnSubscribeRequest('%s',%X) Invalid Subscribe Request", GetName().c_str(),
              name.c_str(), bits);
    return;
  }
  bits = AdjustRequestMask(name, bits);
  ps5TopicImpl *topic = m_manager->GetTopic(name);
  if (!topic)
    return;
  // A limit of 0 means no limit, and peers are exempt. With a limit of 2 and two topics held, a
  // third is refused, but more bits for a held one are accepted. The refusal is sent as text and
  // the session stays open.
  const uint32_t limit = m_manager->GetSubscriptionLimit();
  // A topic the session already holds is not a new subscription.
  if (!m_peer && limit != 0 && m_links.size() >= limit && !topic->FindSubscriberLink(this)) {
    std::string message;
    AppendByte(message, ps5wire::kServerText);
    AppendLengthPrefixed(message, "Subscription Count Exceeds Limit. Subscribe request for " + name + " denied");
    Send(message);
    return;
  }
  topic->AddSubscriber(this, bits);
  // A query has a topic of its own, but its id is also registered with the plain symbol:
  // IBM|id|... adds the id to IBM.
  if (IsQueryRequest(name, bits, true)) {
    QueryTopicName q;
    if (ParseQueryTopicName(q, name))
      if (ps5TopicImpl *symbol = m_manager->GetTopic(q.symbol))
        symbol->AddQuery(q.request_id);
  }
}

void ps5Subscriber::OnUnSubscribeRequest(const std::string &name, uint32_t bits) {
  if (name.empty() || bits == 0) {
    BugOutLog(1, kPs5SubscriberSource, __LINE__,
              "ps5Subscriber[%s]::OnUnSubscribeRequest('%s',%X) Invalid UnSubscribe Request", GetName().c_str(),
              name.c_str(), bits);
    return;
  }
  bits = AdjustRequestMask(name, bits);
  ps5TopicImpl *topic = m_manager->FindTopic(name);
  ps5SubscriberLink *link = topic ? topic->FindSubscriberLink(this) : nullptr;
  if (!link)
    return;
  // With a mask of 0x4001, giving up 0x4000 leaves 0x1, so the link stays and the topic is told of
  // the smaller mask. Giving up 0x4001 leaves nothing and the link goes.
  if ((link->mask & ~bits) != 0) {
    link->mask &= ~bits;
    topic->OnSubscriberChange(this);
    return;
  }
  // The session forgets the link before the topic removes it, in the same order as
  // ReleaseAllTopics.
  m_links.erase(link);
  topic->RemoveSubscriber(this);
  if (IsQueryRequest(name, bits, false)) {
    QueryTopicName q;
    if (ParseQueryTopicName(q, name))
      if (ps5TopicImpl *symbol = m_manager->FindTopic(q.symbol)) {
        // Undoes the registration made on subscribing. If this session also holds the plain
        // symbol, that topic is told to look at it again now that the query is gone.
        symbol->RemoveQuery(q.request_id);
        if (symbol->FindSubscriberLink(this))
          symbol->OnSubscriberChange(this);
      }
  }
}

} // namespace dov
