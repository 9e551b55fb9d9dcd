/*
 * Serves one client connection of a ps4 manager: until a logon is accepted it handles nothing but
 * the handshake, afterwards it turns requests into subscriptions and sends out changed topic data.
 * Messages enter at OnReceive(), which applies the rules before logon and passes the rest to
 * Dispatch(). A completed logon runs through OnLogonResponse(), OnIdentity() and SendLogonData().
 * Changed topics come in by QueueTopicUpdate() and wait in m_queue and m_pending until a posted
 * notice has SendQueuedTopics() drain them. When the connection ends, the session report must be
 * made before the topics are released, because it reads them.
 */
#include "libdov/pubsub/ps4/Ps4Subscriber.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

#include "libdov/log/BugOut.h"
#include "libdov/pubsub/common/BinaryMessage.h"
#include "libdov/pubsub/common/PubSubSettings.h"
#include "libdov/pubsub/common/ServingSessionImpl.h"
#include "libdov/pubsub/common/Version2Logon.h"
#include "libdov/pubsub/ps4/Ps4Manager.h"
#include "libdov/pubsub/ps4/Ps4Topic.h"
#include "platform/core/Clock.h"
#include "platform/core/Process.h"

namespace dov {

// Generates the common session's member functions for this class here, where their definitions are
// included.
template class ServingSubscriberSession<ps4Subscriber, ps4SubscriberTraits>;

namespace {

constexpr const char *kPs4SubscriberSource = "Shared\\DovCPlusPlus\\PubSub4";
// The value that marks the posted notice to drain the queue; OnUserMessage() ignores other values.
constexpr uint32_t kSubscriberPleaseSend = 1;

int64_t SubscriberNowSeconds() { return plat::UnixSecondsFromFileTime(plat::GetSystemTimeAsFileTime()); }

// The name is looked up and logged on the first call and then kept for the life of the program. It
// goes into the suffix added to logon texts.
const std::string &ComputerName() {
  static const std::string name = [] {
    std::string n = plat::GetComputerName();
    BugOutLog(2, kPs4SubscriberSource, __LINE__, "ps4Subscriber::ps4Subscriber() ServerName '%s'", n.c_str());
    return n;
  }();
  return name;
}

// Counts through the whole process and starts at 1. The atomic increment gives two sessions made
// at the same time different numbers.
unsigned long NextSessionIndex() {
  static std::atomic<unsigned long> counter{0};
  return ++counter;
}

} // namespace

ps4Subscriber::ps4Subscriber(ps4Manager_base *manager, bool listener) : ServingSubscriberSession(manager, listener) {
  ComputerName();
  m_sessionIndex = NextSessionIndex();
  m_heartbeatTime = SubscriberNowSeconds();
  // A listener takes no logon itself and needs no key. For the others the cipher counts as ready
  // only if it could be set up and yields a public key.
  if (!m_listener)
    m_cipherReady = m_cipher.Init(true) && !m_cipher.GetPublicKeyBlob().empty();
  BugOutLog(2, kPs4SubscriberSource, __LINE__, "Sockit2me_Base::SetSendWouldBlockRetrySecs[%s] %lu", GetName().c_str(),
            3ul);
  BugOutLog(2, kPs4SubscriberSource, __LINE__, "Sockit2me_Base::SetNo_FD_READ_RetrySecs[%s] %lu", GetName().c_str(),
            3ul);
}

// The report comes first because it reads the topics still held. If the end of the connection has
// already written it, the call does nothing.
ps4Subscriber::~ps4Subscriber() {
  ReportSessionInfo();
  ReleaseAllTopics();
  v2logon::Wipe(m_challenge);
}

// Bytes and messages are counted only when the send succeeds; the result code goes back to the
// caller unchanged.
int ps4Subscriber::Send(std::string_view bytes) {
  const int rc = SendData(bytes.data(), bytes.size());
  if (rc == 0) {
    ++m_messagesSent;
    m_bytesSent += static_cast<int64_t>(bytes.size());
  }
  return rc;
}

// ---- accepting and state ----------------------------------------------------------------

void ps4Subscriber::OnStateChange(int new_state) {
  const std::string &name = GetSessionName();
  // A session with no name yet, or with one that starts with '?', is passed over: no reset, no
  // release and no notice to the manager.
  if (name.empty() || name[0] == '?')
    return;
  // A new connection starts from nothing: the logon is due again, the message count and handshake
  // version return to 0, and an old challenge is wiped.
  if (new_state == Connected) {
    m_awaitingLogon = true;
    m_closed = m_down = false;
    m_heartbeatTime = m_connectTime = SubscriberNowSeconds();
    m_ziruVersion = 0;
    m_messageCount = 0;
    v2logon::Wipe(m_challenge);
    m_cipher.SetInstanceName(name);
  } else {
    // Reported before the release, since the report still takes instrument flags from the held
    // topics.
    ReportSessionInfo();
    ReleaseAllTopics();
  }
  m_manager->NotifySessionState(this);
  // Set last, so that IsDead() does not see the session as down before its report, release and
  // notice are done.
  if (new_state != Connected)
    m_down = true;
}

void ps4Subscriber::OnSessionTimer(int) {
  const int64_t now = SubscriberNowSeconds();
  if (GetState() != Connected) {
    // Moved along while there is no connection, so that a new one does not begin with an overdue
    // heartbeat.
    m_heartbeatTime = now;
    return;
  }
  // Times are whole seconds and the comparison is strict, so with a limit of 60 the session is
  // refused at 61. The absolute value makes a clock set back by more than the limit count as well.
  if (m_awaitingLogon && !m_listener && std::llabs(now - m_connectTime) > v2logon::kLogonTimeoutSeconds) {
    Refuse("no logon within 60 seconds");
    return;
  }
  // Nothing, not even a heartbeat, goes to a client before its logon.
  if (!m_awaitingLogon && std::llabs(now - m_heartbeatTime) > kHeartbeatSeconds) {
    Send(std::string(1, static_cast<char>(ps4wire::kHeartbeat)));
    ++m_heartbeatsSent;
    // Topic data and cost messages move this time too, so a heartbeat goes out only on a link that
    // has otherwise been quiet.
    m_heartbeatTime = now;
  }
}

void ps4Subscriber::Refuse(const char *why) {
  BugOutLog(1, kPs4SubscriberSource, __LINE__, "ps4Subscriber[%s]::OnReceive() %s, session will be disconnected",
            GetName().c_str(), why);
  CloseOnce();
}

int ps4Subscriber::ReleaseAllTopics() {
  m_queue.clear();
  m_pending.clear();
  // The loop runs over a copy, because m_held loses its entries on the way.
  const std::vector<ps4Subscription *> held(m_held.begin(), m_held.end());
  for (ps4Subscription *s : held) {
    // Taken out before the topic removes the subscription, so that the pointer is not needed after
    // that call.
    m_held.erase(s);
    if (s->topic)
      s->topic->RemoveSubscription(this);
  }
  return static_cast<int>(held.size());
}

// Clears the places where this session keeps the pointer. A queued entry becomes null instead of
// being cut out: from a, b, c, forgetting b leaves a, null, c, and SendQueuedTopics() skips the
// null. The queue is searched only if the subscription was pending.
void ps4Subscriber::ForgetHeld(ps4Subscription *subscription) {
  m_held.erase(subscription);
  if (m_pending.erase(subscription))
    std::replace(m_queue.begin(), m_queue.end(), subscription, static_cast<ps4Subscription *>(nullptr));
}

// Gives m_reap the state of the connection and the time; it decides when an ended session may go,
// with kReapAfterSeconds as the waiting time.
bool ps4Subscriber::IsDead() {
  return m_reap.IsDead(IsConnected(), m_down, GetState() == Connecting, m_closed, m_listener, SubscriberNowSeconds(),
                       ps4Manager_base::kReapAfterSeconds);
}

// ---- receiving -------------------------------------------------------------------------------

void ps4Subscriber::OnReceive(const char *bytes, size_t length) {
  // Messages that still arrive after the close are neither handled nor counted.
  if (m_closed)
    return;
  ++m_messageCount;
  ++m_messagesReceived;
  m_bytesReceived += static_cast<int64_t>(length);
  m_manager->CountReceived(this, length);
  const std::string_view message(bytes, length);
  // An empty message gets type 254, so that its missing first byte is not read.
  const uint8_t type = length == 0 ? 254 : static_cast<uint8_t>(bytes[0]);
  // A fault in a message's handling must not end the program.
  try {
    if (message == ps4wire::kAck) {
      // Generation 4 has no acknowledgements; one that comes is only counted.
      ++m_acksReceived;
    } else if (!m_awaitingLogon) {
      // What waited for the upstream logon of a station below comes with
      // the relay prefix and a zero byte before its type.
      if (message.size() > ps4wire::kRelayPrefix.size() + 1 &&
          message.substr(0, ps4wire::kRelayPrefix.size()) == ps4wire::kRelayPrefix &&
          message[ps4wire::kRelayPrefix.size()] == '\0') {
        // The size check above requires at least one byte after the prefix and the zero, so
        // inner[0] exists. The inner message is then handled as if it had come directly.
        const std::string_view inner = message.substr(ps4wire::kRelayPrefix.size() + 1);
        Dispatch(inner, static_cast<uint8_t>(inner[0]));
      } else {
        Dispatch(message, type);
      }
      // Leaves before the message limit below, which applies only until the logon.
      return;
    } else if (length > v2logon::kMaxFrameBeforeLogon) {
      Refuse("message too large before logon");
      return;
    } else if (type == ps4wire::kLogon || type == ps4wire::kResponse || type == ps4wire::kSessionKey) {
      // This may complete the logon and clear m_awaitingLogon; the check after the try block then
      // ends the method.
      Dispatch(message, type);
    } else if (type == ps4wire::kSubscribe || type == ps4wire::kUnsubscribe) {
      Refuse("subscription request before logon");
      return;
    }
    // Anything else before the logon (cost queries among them) is dropped.
  } catch (...) {
    BugOutLog(1, kPs4SubscriberSource, __LINE__, "ps4Subscriber[%s]::OnReceive() failed; message dropped",
              GetName().c_str());
  }
  if (!m_awaitingLogon || m_closed)
    return;
  // m_ziruVersion is 0 from the connect on. Unless the message just handled has begun a version 2
  // handshake, the session is therefore closed at once, even if the message was merely dropped.
  // Within the handshake, dropped messages still count towards the limit.
  if (m_ziruVersion == 2) {
    if (m_messageCount > static_cast<uint32_t>(v2logon::kMaxMessagesBeforeLogon)) {
      BugOutLog(1, kPs4SubscriberSource, __LINE__,
                "ps4Subscriber[%s]::OnReceive() Session will be disconnected, Version = 2 msgcount %lu MsgType %u "
                "MsgSize %ld",
                GetName().c_str(), static_cast<unsigned long>(m_messageCount), static_cast<unsigned>(type),
                static_cast<long>(length));
      CloseOnce();
    }
  } else {
    BugOutLog(1, kPs4SubscriberSource, __LINE__,
              "ps4Subscriber[%s]::OnReceive() Session will be disconnected, msgcount %lu MsgType %u version %lu "
              "MsgSize %ld",
              GetName().c_str(), static_cast<unsigned long>(m_messageCount), static_cast<unsigned>(type),
              static_cast<unsigned long>(m_ziruVersion), static_cast<long>(length));
    CloseOnce();
  }
}

// Routes a message by its type byte; unknown types are ignored without closing the session. Before
// the logon OnReceive() lets only the three handshake types come here.
void ps4Subscriber::Dispatch(std::string_view message, uint8_t type) {
  switch (type) {
  case ps4wire::kSubscribe:
  case ps4wire::kUnsubscribe:
  case ps4wire::kCostQueryV1:
  case ps4wire::kCostQuery: {
    std::string name;
    uint32_t bits = 0;
    if (!ReadTopicRequest(type, message, name, bits))
      return;
    if (type == ps4wire::kSubscribe) {
      OnSubscribeRequest(name, bits);
      // These facts for the session report follow from the request itself, so they are set even
      // when the limit or the entitlements refused it.
      if (bits & (0x200 | 0x800)) {
        // The prefix is 14 characters long, so at least one more must follow it.
        if (name.size() > 14 && name.compare(0, 14, "CFE_CFE_VX_CF_") == 0)
          m_facts.vix_subscribed = true;
        if (name.find("C_FUTURE_") != std::string::npos)
          m_facts.c_future_subscribed = true;
      }
      if ((bits & 0x40) && (name == "SPX" || m_manager->IsOtherIndexSymbol(name)))
        m_facts.index_subscribed = true;
    } else if (type == ps4wire::kUnsubscribe) {
      OnUnSubscribeRequest(name, bits);
    } else if (type == ps4wire::kCostQuery || m_ziruVersion == 1) {
      // The older query type is answered only after a version 1 logon; from other clients it is
      // dropped without a reply.
      SendCosts(name, bits);
    }
    return;
  }
  case ps4wire::kLogon:
    return OnLogon(message);
  case ps4wire::kResponse:
    return OnResponse(message);
  case ps4wire::kSessionKey:
    return OnSessionKey(message);
  case ps4wire::kClientVersion: {
    // Reading starts at 1, behind the type byte. A message of four bytes in all leaves three for
    // the 32-bit number and is treated as malformed.
    ps4wire::Reader reader(message, 1);
    uint32_t version = 0;
    if (!reader.ReadU32(version))
      return Malformed(type, reader.Position());
    m_clientVersion = version;
    BugOutLog(2, kPs4SubscriberSource, __LINE__, "ps4Subscriber::OnReceive(%s) Client Version %lu", GetName().c_str(),
              static_cast<unsigned long>(version));
    return;
  }
  default:
    return;
  }
}

void ps4Subscriber::OnLogon(std::string_view message) {
  BugOutLog(3, kPs4SubscriberSource, __LINE__,
            "ps4Subscriber::OnReceive(%s) received msg type 2 Legacy Connection Authentication", GetName().c_str());
  // After the logon this message type has another use: a distribution peer hands on a logon of its
  // own client. From others, or without any text behind the block, it is ignored.
  if (!m_awaitingLogon) {
    // A distribution peer passes on a version-1 logon of one of its clients.
    if (!m_peer || message.size() <= ps4wire::kScrambledBlockSize)
      return;
    std::string_view text = message.substr(1 + ps4wire::kScrambledBlockSize);
    // The text ends at the first zero byte or at kMaxRelayedText, whichever comes first. With no
    // zero byte, find() gives the largest value and the maximum decides.
    text = text.substr(0, std::min(text.find('\0'), kMaxRelayedText));
    // The type byte and the scrambled block are passed on unchanged; only the text behind them
    // gets this server's suffix.
    std::string relayed(message.substr(0, 1 + ps4wire::kScrambledBlockSize));
    relayed += ps4wire::AddServerSuffix(text, ComputerName(), m_manager->GetProcessTag(), m_sessionIndex, true);
    // A manager in feed routing mode records the logon itself, without the type byte; otherwise it
    // goes on to the publishers.
    if (m_manager->IsFeedRoutingMode())
      m_manager->RecordLogonStats(std::string_view(relayed).substr(1), 1);
    else
      m_manager->ForwardToPublishers(relayed, 1, ps4wire::kAccessDataV1Relay);
    // The copy holds the client's logon block, so it is erased before the memory is released.
    v2logon::Wipe(relayed);
    return;
  }
  StartLogon(message);
}

// The text belongs to a client of the peer, so it is only recorded or passed on and does not
// change this session's own logon.
void ps4Subscriber::OnPeerClientText(std::string text) { OnIdentity(std::move(text), false); }

void ps4Subscriber::OnLogonResponse(v2logon::Response &response) {
  bool peer = false;
  const bool ok = m_manager->ValidateLogon(response.user, response.digest, peer, 2, this);
  // Wiped before the result is looked at, so a challenge serves for one response, accepted or not.
  v2logon::Wipe(m_challenge);
  if (!ok) {
    BugOutLog(1, kPs4SubscriberSource, __LINE__, "ps4Subscriber[%s]::OnReceive() version 2 logon rejected, Id '%s'",
              GetName().c_str(), response.user.c_str());
    m_user = response.user;
    CloseOnce();
    return;
  }
  m_peer = peer;
  // For a peer the user is not set here, and without a user OnSubscribeRequest() applies no
  // subscription limit.
  if (!m_peer)
    m_user = response.user;
  BugOutLog(3, kPs4SubscriberSource, __LINE__,
            "Client '%s' authenticated on '%s' via ZIRU version 2 userid '%s' mUserId '%s'",
            GetRemoteHostName().c_str(), GetName().c_str(), response.user.c_str(), m_user.c_str());
  OnIdentity(response.identity, true);
}

// With accepted true the text is this session's own identity and completes its logon; with false
// it is only handed on. In both cases this server's suffix is added first.
void ps4Subscriber::OnIdentity(std::string text, bool accepted) {
  text = ps4wire::AddServerSuffix(text, ComputerName(), m_manager->GetProcessTag(), m_sessionIndex, false);
  if (accepted && !m_peer) {
    const auto fields = ps4wire::ParseQelIdText(text);
    const auto au = fields.find("Au");
    const auto an = fields.find("An");
    // Both items must be present; otherwise user, application, branch and entitlements stay as
    // they were.
    if (au != fields.end() && an != fields.end()) {
      m_authorisedUser = au->second;
      m_application = an->second;
      const auto br = fields.find("Br");
      // A missing Br item and an empty one both lead to the branch DURUZ4.
      m_branch = br != fields.end() && !br->second.empty() ? br->second : "DURUZ4";
      m_entitlements = m_manager->QuoteEntitlements().LookupTraderQuoteEntitlement(m_branch, m_authorisedUser);
    }
  }
  if (m_manager->IsFeedRoutingMode())
    m_manager->RecordLogonStats(text, 2);
  else
    m_manager->ForwardToPublishers(text, 2, ps4wire::kResponse);
  if (!accepted)
    return;
  m_identity = text;
  // From here on requests are accepted, and heartbeats and topic updates may go out.
  m_awaitingLogon = false;
  SendLogonData();
}

// The access list and the entitlements go to distribution peers only. Symbol ranges and override
// symbols go to any client, but only from a manager in feed routing mode.
void ps4Subscriber::SendLogonData() {
  if (m_peer) {
    std::string access = m_manager->GetAccessDataMessage(2);
    if (access.empty())
      BugOutLog(1, kPs4SubscriberSource, __LINE__, "ps4Subscriber[%s]::OnReceive() Missing version 2 access list",
                GetName().c_str());
    else
      m_manager->ForwardToSubscriber(this, access, 2, ps4wire::kAccessData);
    // The list carries the accounts' passwords, so this copy is erased after use.
    v2logon::Wipe(access);
    const std::string entitlements = m_manager->QuoteEntitlements().FormatTraderQuoteEntitlements();
    if (!entitlements.empty())
      m_manager->ForwardToSubscriber(this, entitlements, 2, ps4wire::kEntitlements);
  }
  if (m_manager->IsFeedRoutingMode()) {
    m_manager->SendSymbolRanges(this);
    m_manager->SendOverrideSymbols(this);
  }
}

// ---- requests ---------------------------------------------------------------------------------

void ps4Subscriber::OnSubscribeRequest(const std::string &name, uint32_t bits) {
  if (name.empty() || bits == 0) {
    BugOutLog(1, kPs4SubscriberSource, __LINE__,
              "ps4Subscriber[%s]::OnSubscribeRequest('%s',%X) Invalid Subscribe Request", GetName().c_str(),
              name.c_str(), bits);
    return;
  }
  if (!m_user.empty()) {
    const int limit = m_manager->GetClientSubscriptionLimit(m_user);
    // The limit counts topics, not bits: with a limit of 2 and two topics held, the next request
    // is dropped. A limit of 0 means none. The client gets no answer, and the log is written once
    // per session object.
    if (limit > 0 && static_cast<int>(m_held.size()) >= limit) {
      if (!m_limitLogged) {
        m_limitLogged = true;
        BugOutLog(3, kPs4SubscriberSource, __LINE__,
                  "ps4Subscriber::OnSubscribeRequest(%s) UserId '%s' Subscription Limit Exceeded %lu",
                  GetName().c_str(), m_user.c_str(), static_cast<unsigned long>(limit));
      }
      return;
    }
  }
  // A request may be granted in part: 0x240 with an entitlement to 0x40 alone subscribes 0x40.
  const uint32_t granted = bits & GetEntitledMask(name);
  if (granted == 0) {
    BugOutLog(3, kPs4SubscriberSource, __LINE__, "ps4Subscriber[%s]::OnSubscribeRequest('%s',%X) not entitled",
              GetName().c_str(), name.c_str(), bits);
    return;
  }
  ps4Topic *topic = m_manager->GetTopic(name);
  if (!topic)
    return;
  topic->AddSubscription(this, granted);
  // Gathers what was granted over the whole session and is not reduced by an unsubscribe, so 0x200
  // and 0x40 appear in the report as 576.
  m_granted |= granted;
}

// Gives the bits this client may have of a topic. A peer, the probe topic and clients to whom the
// check does not apply get the full mask.
uint32_t ps4Subscriber::GetEntitledMask(const std::string &name) const {
  if (m_peer || name == kTarv4ProbeTopic ||
      !ps4wire::EntitlementCheckApplies(m_manager->GetEntitlementCheckMode(), m_branch, m_authorisedUser))
    return 0xFFFFFFFFu;
  // The table as it is now: a new table from upstream applies to the next
  // request without a new logon.
  return ps4wire::EntitledMask(m_manager->QuoteEntitlements().LookupTraderQuoteEntitlement(m_branch, m_authorisedUser),
                               m_manager->IsOtherIndexSymbol(name), m_manager->IsNasdaqIndexSymbol(name));
}

// Adds the seven flags the session report uses to those already seen; topics without data add
// nothing.
void ps4Subscriber::TakeInstrumentFlags(CTarv4Data *data) {
  if (data)
    m_facts.instrument_flags |= data->GetInstrumentFlags() & (0x40 | 0x80 | 0x100 | 0x200 | 0x400 | 0x800 | 0x1000);
}

void ps4Subscriber::OnUnSubscribeRequest(const std::string &name, uint32_t bits) {
  if (name.empty() || bits == 0) {
    BugOutLog(1, kPs4SubscriberSource, __LINE__,
              "ps4Subscriber[%s]::OnUnSubscribeRequest('%s',%X) Invalid UnSubscribe Request", GetName().c_str(),
              name.c_str(), bits);
    return;
  }
  // A topic that does not exist holds no subscription of this session.
  ps4Topic *topic = m_manager->FindTopic(name);
  if (!topic)
    return;
  // Taken now, because once the subscription is gone the report no longer finds this topic among
  // the held ones.
  TakeInstrumentFlags(topic->GetData());
  ps4Subscription *s = topic->FindSubscription(this);
  if (!s)
    return;
  // From a mask of 0x240, releasing 0x40 leaves 0x200: the subscription stays with the smaller
  // mask, and the topic is told to give up what is no longer needed. Only when nothing is left is
  // it removed.
  const uint32_t left = s->mask & ~bits;
  if (left != 0) {
    s->mask = left;
    topic->ReleaseUnneeded(this);
    return;
  }
  topic->RemoveSubscription(this);
}

void ps4Subscriber::SendCosts(const std::string &name, uint32_t bits) {
  const bool all = name == kTarv4AllTopics;
  ps4Topic *topic = all ? nullptr : m_manager->FindTopic(name);
  // Bits with the same cost share one message. If bits 0x1 and 0x2 cost 50 and 0x4 costs 70, the
  // client gets mask 0x3 with 50 and mask 0x4 with 70.
  std::map<int16_t, uint32_t> by_cost;
  for (int b = 0; b < 32; ++b) {
    const uint32_t bit = 1u << b;
    if (!(bits & bit))
      continue;
    int16_t cost = 0;
    if (topic)
      cost = topic->AverageCost(bit);
    // A cost of 0 means the topic has none to offer, so the manager's best cost is used. The name
    // for all topics has no topic of its own and is asked for with null.
    if (cost == 0)
      cost = m_manager->GetBestCost(bit, all ? nullptr : &name);
    by_cost[cost] |= bit;
  }
  for (const auto &[cost, group] : by_cost)
    Send(ps4wire::MakeCostMessage(name, group, cost));
  if (!by_cost.empty())
    m_heartbeatTime = SubscriberNowSeconds();
}

// Sends one message per bit from 0 to 31, even when costs are equal, and stops if the connection
// is lost on the way.
void ps4Subscriber::SendQuotesCosts() {
  for (int b = 0; b < 32 && IsConnected(); ++b)
    Send(ps4wire::MakeCostMessage(kTarv4AllTopics, 1u << b, m_manager->GetBestCost(1u << b, nullptr)));
  m_heartbeatTime = SubscriberNowSeconds();
}

// ---- topic data -------------------------------------------------------------------------------

void ps4Subscriber::Post() {
  // At most one notice is on its way: the step from 0 to 1 succeeds for the first caller, and
  // later ones rely on the notice already posted.
  uint32_t expected = 0;
  if (!m_posted.compare_exchange_strong(expected, 1))
    return;
  plat::MessageLoop *loop = plat::GetLoop();
  if (!loop || !GetWindow() || !loop->PostMessage(GetWindow(), kUserMessage, kSubscriberPleaseSend, 0)) {
    BugOutLog(2, kPs4SubscriberSource, __LINE__, "%s", "ps4Subscriber::Post: NotifyApp returned FALSE!");
    // Without this reset a failed post would block all later ones. The queue keeps its entries for
    // the next attempt.
    m_posted.store(0);
  }
}

void ps4Subscriber::QueueTopicUpdate(ps4Subscription *subscription) {
  if (!IsConnected() || m_awaitingLogon)
    return;
  // The flag asks for the costs to be sent again; it is cleared, and this call queues no topic
  // data.
  if (subscription->resend_all) {
    subscription->resend_all = false;
    SendCosts(subscription->topic->GetName(), subscription->mask);
    return;
  }
  // A subscription is queued once however often its topic changes. The data is read only when it
  // is sent, so later changes travel with it.
  if (!m_pending.insert(subscription).second)
    return;
  m_queue.push_back(subscription);
  Post();
}

void ps4Subscriber::SendQueuedTopics() {
  // Earlier data has not left yet, so nothing is added; OnSendQueueEmpty() posts a new notice when
  // it has.
  if (SendRingCount() != 0)
    return;
  size_t taken = 0;
  while (!m_queue.empty() && taken < kBatch) {
    ps4Subscription *s = m_queue.front();
    m_queue.pop_front();
    // Skips entries that ForgetHeld() turned into null or that are no longer pending; they do not
    // count towards the batch.
    if (!s || m_pending.erase(s) == 0)
      continue;
    ++taken;
    std::string out;
    // Collects what changed since last_sent within the subscribed bits. If nothing did, no message
    // goes out.
    s->topic->GetChanges(out, s->last_sent, s->mask);
    if (out.empty())
      continue;
    const size_t size = out.size();
    auto buffer = std::make_unique<char[]>(size + 1);
    std::memcpy(buffer.get(), out.data(), size);
    // The closing zero byte is not part of the size that is sent and counted.
    buffer[size] = 0;
    s->topic->CountSent(size);
    if (SendData(buffer, size) == 0) {
      ++m_messagesSent;
      m_bytesSent += static_cast<int64_t>(size);
    }
    m_manager->CountSent(this, size);
  }
  // A longer queue is sent in several batches, each with its own notice, so the loop can handle
  // other messages in between.
  if (!m_queue.empty())
    Post();
  if (taken) {
    m_lastSendTime = plat::GetSystemTimeAsFileTime();
    m_heartbeatTime = SubscriberNowSeconds();
  }
}

void ps4Subscriber::OnUserMessage(plat::WParam wparam, plat::LParam) {
  if (wparam != kSubscriberPleaseSend)
    return;
  // Cleared before the sending starts. Otherwise the Post() at the end of a full batch would find
  // the flag still set and the rest of the queue would wait.
  uint32_t expected = 1;
  m_posted.compare_exchange_strong(expected, 0);
  try {
    SendQueuedTopics();
  } catch (...) {
    BugOutLog(1, kPs4SubscriberSource, __LINE__,
              "ps4Subscriber[%s]::OnPostedNotification() failed; the session goes on", GetName().c_str());
  }
}

// Takes up the work that SendQueuedTopics() put off while data was still waiting to leave.
void ps4Subscriber::OnSendQueueEmpty() {
  if (!m_queue.empty())
    Post();
}

// ---- session report -------------------------------------------------------------------------------

void ps4Subscriber::ReportSessionInfo() {
  // One report at most per session object, and none for a listener or a session that was never
  // granted anything.
  if (m_reportWritten || m_listener || m_granted == 0)
    return;
  m_reportWritten = true;
  for (const std::string &id : GetTarv4ReportExemptIds())
    if (m_user == id)
      return;
  // Covers the topics still held; those unsubscribed earlier left their flags in
  // OnUnSubscribeRequest().
  for (ps4Subscription *s : m_held)
    if (s->topic)
      TakeInstrumentFlags(s->topic->GetData());
  m_facts.granted = m_granted;
  plat::SystemTime local{};
  // The report carries the time of the last topic data sent, or the present time if none was. The
  // local offset is taken for that moment, so 14:30 with one hour added is reported as 15:30.
  const plat::FileTime sent = m_lastSendTime ? m_lastSendTime : plat::GetSystemTimeAsFileTime();
  plat::FileTimeToSystemTime(sent + plat::GetClock().LocalOffset(sent), local);
  const std::string report = ps4wire::BuildSessionReport(m_identity, m_facts, GetRemoteHostName(), GetState() == Closed,
                                                         local.wHour, local.wMinute, local.wSecond);
  if (report.empty())
    return;
  // As with logon texts, a manager in feed routing mode keeps the report, and others pass it to
  // their publishers.
  if (m_manager->IsFeedRoutingMode())
    m_manager->RecordLogonStats(report, 2);
  else
    m_manager->ForwardToPublishers(report, 2, ps4wire::kResponse);
}

} // namespace dov
