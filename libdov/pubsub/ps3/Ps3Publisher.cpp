/*
 * Keeps one upstream source of quotes: it logs on, asks for topics by interest mask, tracks what
 * each bit costs and passes updates to the topics. Requests are marked in publication records,
 * queued in a ring and sent later from the message loop; incoming messages are sorted by prefix
 * and type and lead to topic updates, cost changes or logon steps. With an external adaptor the
 * same records are used, but requests go straight to the adaptor and there is neither ring, logon
 * nor heartbeat. On a lost connection the supplied fields are emptied and each topic is asked to
 * find its data elsewhere. For a record, requested holds bits still to be asked for, mask those
 * held, and releasing those to be given up.
 */
#include "libdov/pubsub/ps3/Ps3Publisher.h"

#include <algorithm>
#include <cstdlib>

#include "libdov/log/BugOut.h"
#include "libdov/pubsub/common/BinaryMessage.h"
#include "libdov/pubsub/common/PubSubSettings.h"
#include "libdov/pubsub/common/Version2Logon.h"
#include "libdov/pubsub/ps3/Ps3Access.h"
#include "libdov/pubsub/ps3/Ps3Manager.h"
#include "libdov/pubsub/ps3/Ps3Topic.h"
#include "libdov/pubsub/ps3/Ps3Wire.h"
#include "libdov/session/QelIdUserInfo.h"
#include "libdov/settings/SessionKeys.h"
#include "libdov/text/XmlElement.h"
#include "platform/core/Clock.h"

namespace dov {

namespace {

constexpr const char *kPs3PublisherSource = "Shared\\DovCPlusPlus\\PubSub3";
// Compared with "greater than" on whole seconds, so a heartbeat goes out once more than 30 seconds
// have passed on the send clock.
constexpr int kHeartbeatSeconds = 30;
constexpr int kCountCacheSeconds = 16;
constexpr int kMaxTopicNameOnUpdate = 127;
// Tells the posted request to send apart from other user messages that reach the same window.
constexpr uint32_t kPleaseSend = 1;

int64_t NowSeconds() { return plat::UnixSecondsFromFileTime(plat::GetSystemTimeAsFileTime()); }

// Bias plus cost can leave the 16-bit range. 40000 becomes 32767, where a bare cast would turn it
// into -25536 and make an expensive source look unknown.
int16_t Saturate(int v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); }

} // namespace

ps3Publisher::ps3Publisher(ps3Manager *manager) : m_manager(manager) {
  SetBufferFactor(100);
  SetWriteRetryTicks(3);
  SetReadPollTicks(3);
  SetRawDataTrace(false);
  BugOutLog(2, kPs3PublisherSource, __LINE__, "Sockit2me_Base::SetSendWouldBlockRetrySecs[%s] %lu", Name(), 3ul);
  BugOutLog(2, kPs3PublisherSource, __LINE__, "Sockit2me_Base::SetNo_FD_READ_RetrySecs[%s] %lu", Name(), 3ul);
  // The result is kept because Logon uses the encrypted version only if the cipher could be set
  // up.
  m_cipherInitialised = m_cipher.Init(false);
  m_sendClock = m_countClock = NowSeconds();
}

ps3Publisher::ps3Publisher(ps3Manager *manager, ps3ExternalPublisher *external) : ps3Publisher(manager) {
  // From here on m_external decides which path the methods take; it is null for a publisher with a
  // socket of its own.
  m_external = external;
}

ps3Publisher::~ps3Publisher() {
  m_index.clear();
  // Works on a copy, so that records may leave m_publications while the topics are told to drop
  // this publisher.
  std::vector<TopicPublication *> records = m_publications;
  for (TopicPublication *p : records)
    if (p->topic)
      p->topic->RemovePublication(this);
  for (auto &s : m_password)
    ps3access::Wipe(s);
}

const char *ps3Publisher::Name() const {
  const std::string &n = GetSessionName();
  return n.empty() ? "?" : n.c_str();
}

// Prefers the adaptor's name; Name() knows just the session's own name and shows "?" when that is
// empty.
std::string ps3Publisher::GetName() const { return m_external ? m_external->GetName() : std::string(Name()); }

int ps3Publisher::CurrentState() const {
  if (m_external) {
    // An adaptor may answer -1 for "no state of its own", and then the session's state is used.
    const int state = m_external->GetState();
    if (state != -1)
      return state;
  }
  return GetState();
}

std::string ps3Publisher::GetRemoteHostName() const {
  const std::string &r = GetResolvedRemoteHost();
  return r.empty() ? "?" : r;
}

void ps3Publisher::SetCredentials(const std::string &user, const std::string &password) {
  // Both slots get the same values. Logon and LogonChallenge choose the user by m_useSecondUserId,
  // while the version 1 block takes password 0 and the challenge takes password 1.
  m_user[0] = m_user[1] = user;
  m_password[0] = m_password[1] = password;
}

void ps3Publisher::SetIdentity(const std::string &branch, const std::string &trader) {
  m_branch = branch;
  m_trader = trader;
}

void ps3Publisher::MarkClosedByManager() {
  // Together these two flags keep OnSessionTimer from opening the session again. The next
  // successful connection clears the first one.
  m_closedByManager = true;
  m_reopenPending = false;
}

int ps3Publisher::Send(std::string_view bytes) {
  const int rc = SendData(bytes.data(), bytes.size());
  // Only data accepted with result 0 enters the counters.
  if (rc == 0) {
    ++m_messagesSent;
    m_bytesSent += static_cast<int64_t>(bytes.size());
  }
  return rc;
}

// ---- publications ----------------------------------------------------------------

void ps3Publisher::RegisterPublication(TopicPublication *publication) {
  // The record belongs to someone else and is merely referred to here: the list allows walking
  // over all records, the index finds the one for a topic.
  m_publications.push_back(publication);
  m_index[publication->topic] = publication;
}

void ps3Publisher::UnregisterPublication(TopicPublication *publication) {
  m_publications.erase(std::remove(m_publications.begin(), m_publications.end(), publication), m_publications.end());
  const auto it = m_index.find(publication->topic);
  // The index entry is removed only if it still points to this record, so that another record
  // registered for the same topic stays reachable.
  if (it != m_index.end() && it->second == publication)
    m_index.erase(it);
  // Queued entries are set to null rather than erased, and SendQueuedRequests skips them. Without
  // this the ring would keep a pointer to a record that may no longer exist.
  std::replace(m_ring.begin(), m_ring.end(), publication, static_cast<TopicPublication *>(nullptr));
}

int ps3Publisher::Subscribe(TopicPublication *publication) {
  if (m_external) {
    // Asked while the adaptor is away, the bits wait in requested until it
    // is back (OnExternalStateChange).
    if (IsConnected() && publication->requested) {
      m_external->Subscribe(publication->topic->GetName(), publication->requested);
      publication->mask |= publication->requested;
      publication->requested = 0;
    }
  } else if (IsConnected()) {
    // A release still waiting for this record must go out first. Sending handles a record in the
    // order query, subscribe, remove, so with bit 1 both releasing and requested the new
    // subscription would be undone at once.
    if (publication->flags & kRemovePending)
      SendQueuedRequests();
    publication->flags |= kQueryPending | kSubscribePending;
    m_ring.push_back(publication);
    NotifyPleaseSend();
  }
  // Set even while disconnected. For an adaptor, OnExternalStateChange looks for records that are
  // published and still have requested bits, and asks for them on its return.
  publication->published = true;
  return 0;
}

// Empties the fields that the remaining interest doesn't cover and publishes the result. With 7
// requested and 3 released, whatever bit 4 doesn't supply is cleared.
void ps3Publisher::ClearAndPublish(TopicPublication *publication, uint32_t released) {
  ps3TopicImpl *topic = publication->topic;
  const uint32_t cycle = m_manager->NextCycle();
  topic->GetData()->ClearUnsuppliedFields(topic->GetRequestedMask() & ~released, cycle);
  topic->PublishUpdate();
}

int ps3Publisher::Unsubscribe(TopicPublication *publication) { return UnsubscribeMask(publication, publication->mask); }

int ps3Publisher::UnsubscribeMask(TopicPublication *publication, uint32_t mask) {
  // Bits enter mask only when their subscription is sent. Sending it first lets the next step see
  // them; otherwise they wouldn't count as held and the release would miss them.
  if (!m_external && IsConnected() && (publication->flags & kSubscribePending))
    SendQueuedRequests();
  // Limited to bits actually held, plus those already waiting: asking for 7 while holding 5
  // releases 5. Nothing to release gives -1.
  const uint32_t releasing = (mask & publication->mask) | publication->releasing;
  if (releasing == 0)
    return -1;
  if (m_external) {
    // The adaptor answers at once: nothing waits in the ring.
    for (int k = 0; k < 32; ++k)
      if (releasing & (1u << k))
        publication->cost[static_cast<size_t>(k)] = 0;
    publication->mask &= ~releasing;
    publication->releasing = 0;
    // The adaptor's answer decides whether the record stops being published; if it returns false
    // the record stays published.
    if (m_external->Release(publication->topic->GetName(), releasing))
      publication->published = false;
    return 0;
  }
  publication->releasing = releasing;
  publication->flags |= kRemovePending;
  // The fields are cleared right away, before the server has been told, so that subscribers don't
  // go on seeing values that are being given up.
  if (publication->published)
    ClearAndPublish(publication, releasing);
  for (int k = 0; k < 32; ++k)
    if (releasing & (1u << k))
      publication->cost[static_cast<size_t>(k)] = 0;
  m_ring.push_back(publication);
  if (IsConnected())
    NotifyPleaseSend();
  // The mask keeps the released bits until the remove line is sent, so they are left out here to
  // tell whether anything remains.
  if ((publication->mask & ~releasing) == 0)
    publication->published = false;
  return 0;
}

void ps3Publisher::NotifyPleaseSend() {
  // Moving m_posted from 0 to 1 lets one caller post and turns the others away, so many requests
  // made in a row share a single message and go out together.
  uint32_t expected = 0;
  if (!m_posted.compare_exchange_strong(expected, 1))
    return;
  plat::MessageLoop *loop = plat::GetLoop();
  if (!loop || !GetWindow() || !loop->PostMessage(GetWindow(), kUserMessage, kPleaseSend, 0)) {
    BugOutLog(2, kPs3PublisherSource, __LINE__, "%s", "ps3Publisher::NotifyPleaseSend: NotifyApp returned FALSE!");
    // Without this reset the flag would stay at 1 after a failed post, and later requests would
    // not be posted.
    m_posted.store(0);
  }
}

void ps3Publisher::OnUserMessage(plat::WParam wparam, plat::LParam) {
  if (wparam != kPleaseSend)
    return;
  uint32_t expected = 1;
  // Cleared before sending, so that a request queued during the work below can post a message of
  // its own.
  m_posted.compare_exchange_strong(expected, 0);
  // A fault while sending must not end the program; the session goes on.
  try {
    SendQueuedRequests();
  } catch (...) {
    BugOutLog(1, kPs3PublisherSource, __LINE__, "ps3Publisher[%s]::OnNotify() !!!Catch In OnNotify()!!!", Name());
  }
}

// Empties the ring in order of entry. A record can stand in it more than once: the first visit
// does all its pending work and clears the flags, so a later visit finds nothing to do.
void ps3Publisher::SendQueuedRequests() {
  while (!m_ring.empty()) {
    TopicPublication *p = m_ring.front();
    m_ring.pop_front();
    if (!p || !p->topic)
      continue;
    const std::string &name = p->topic->GetName();
    size_t last = 0;
    if (p->flags & kQueryPending) {
      p->flags &= static_cast<uint8_t>(~kQueryPending);
      // The query leaves requested untouched because the subscription after it sends the same
      // bits; they are moved into mask there.
      if (p->requested) {
        p->state = kRequestQuerySent;
        p->request_time = plat::GetSystemTimeAsFileTime();
        const std::string line = ps3wire::FormatQuery(name, p->requested);
        Send(line);
        last = line.size();
        m_sendClock = NowSeconds();
      }
    }
    if (p->flags & kSubscribePending) {
      p->flags &= static_cast<uint8_t>(~kSubscribePending);
      if (p->requested) {
        p->state = kRequestSubscribeSent;
        p->request_time = plat::GetSystemTimeAsFileTime();
        const std::string line = ps3wire::FormatSubscription(name, p->requested, false);
        Send(line);
        last = line.size();
        m_sendClock = NowSeconds();
        p->mask |= p->requested;
        p->requested = 0;
      }
    }
    if (p->flags & kRemovePending) {
      p->flags &= static_cast<uint8_t>(~kRemovePending);
      if (p->releasing) {
        p->state = kRequestRemoveSent;
        p->request_time = plat::GetSystemTimeAsFileTime();
        const std::string line = ps3wire::FormatSubscription(name, p->releasing, true);
        Send(line);
        last = line.size();
        // Only now do the bits leave mask. Any that were not released stay: 7 without 3 leaves 4.
        p->mask &= ~p->releasing;
        m_sendClock = NowSeconds();
        p->releasing = 0;
      }
    }
    if (last)
      m_manager->CountSent(this, last);
  }
}

// ---- costs -----------------------------------------------------------------------------

bool ps3Publisher::IsProvidedBySelf(std::string_view symbol, uint32_t mask) const {
  if (symbol.empty())
    return false;
  const auto it = m_providers.find(symbol);
  // One shared bit is enough, so a symbol provided with mask 4 matches a question for 6.
  return it != m_providers.end() && (it->second & mask);
}

int16_t ps3Publisher::GetCost(const std::string *topic_name, uint32_t mask) {
  // At the root, a topic that some publisher has declared as its own is priced out of reach for
  // the others, whatever their costs say.
  if (m_manager->IsRoot() && topic_name && m_manager->IsSymbolMaskProvided(*topic_name, mask) &&
      !IsProvidedBySelf(*topic_name, mask))
    return kCostNone;
  if (m_external) {
    const int16_t cost = m_external->GetCost(topic_name, mask);
    if (topic_name) {
      if (ps3TopicImpl *topic = m_manager->FindTopic(*topic_name)) {
        const auto it = m_index.find(topic);
        if (it != m_index.end()) {
          TopicPublication *p = it->second;
          // A mask of 0 stands for the bits this record holds at present.
          const uint32_t bits = mask ? mask : p->mask;
          for (int k = 0; k < 32; ++k)
            if (bits & (1u << k))
              p->cost[static_cast<size_t>(k)] = cost;
        }
      }
      return cost;
    }
    for (int k = 0; k < 32; ++k)
      if ((mask & (1u << k)) && m_costs[static_cast<size_t>(k)] < cost)
        m_costs[static_cast<size_t>(k)] = cost;
    return cost;
  }
  if (topic_name) {
    if (ps3TopicImpl *topic = m_manager->FindTopic(*topic_name)) {
      const auto it = m_index.find(topic);
      // A published topic's own costs take precedence over the general ones. The highest among the
      // asked bits counts, so 100 and 300 give 300; values of 0 or from 32000 up are passed over,
      // and if nothing is left the general costs below decide.
      if (it != m_index.end() && it->second->published) {
        const TopicPublication *p = it->second;
        const uint32_t bits = mask ? mask : p->mask;
        int highest = 0;
        for (int k = 0; k < 32; ++k) {
          const int c = p->cost[static_cast<size_t>(k)];
          if ((bits & (1u << k)) && c > 0 && c < 32000 && c > highest)
            highest = c;
        }
        if (highest != 0)
          return static_cast<int16_t>(highest);
      }
    }
  }
  // Unknown costs (0) do not count: a publisher with none is never chosen.
  int highest = 0;
  for (int k = 0; k < 32; ++k) {
    const int c = m_costs[static_cast<size_t>(k)];
    if ((mask & (1u << k)) && c > 0 && c < kCostNone && c > highest)
      highest = c;
  }
  // No usable value, including a mask of 0, gives kCostNone, which is not the same as being free.
  return static_cast<int16_t>(highest ? highest : kCostNone);
}

int ps3Publisher::GetSubscribedTopicCount() {
  const int64_t now = NowSeconds();
  // The count is refreshed at most every 16 seconds, so it can lag behind recent changes. The
  // absolute difference also lets it refresh after the clock has been set back.
  if (std::llabs(now - m_countClock) < kCountCacheSeconds)
    return m_cachedCount;
  m_countClock = now;
  m_cachedCount = static_cast<int>(std::count_if(m_publications.begin(), m_publications.end(),
                                                 [](const TopicPublication *p) { return p->published; }));
  return m_cachedCount;
}

// ---- state and timer ----------------------------------------------------------------------

void ps3Publisher::ClearLostPublications() {
  // A copy is walked because looking for new supply below can add or remove records of this
  // publisher.
  std::vector<TopicPublication *> records = m_publications;
  for (TopicPublication *p : records) {
    ps3TopicImpl *topic = p->topic;
    // Remembered because mask is cleared below, while the topic must still be told which bits it
    // has lost.
    const uint32_t former = p->mask;
    if (p->published) {
      // Subscribers get the emptied fields first, before another source is looked for and can fill
      // them again.
      ClearAndPublish(p, former);
      if (topic->IsProbe())
        m_manager->ResetProbeSubscription();
    }
    for (int k = 0; k < 32; ++k)
      if (former & (1u << k))
        p->cost[static_cast<size_t>(k)] = 0;
    const bool was_published = p->published;
    // The record is reset before AssureDataSupply, so that the topic doesn't take the lost bits as
    // still supplied here.
    p->mask = p->requested = p->releasing = 0;
    p->flags = 0;
    p->published = false;
    if (was_published && former)
      topic->AssureDataSupply(former);
  }
}

void ps3Publisher::OnStateChange(int new_state) {
  const std::string state_name = GetStateName(new_state);
  BugOutLog(3, kPs3PublisherSource, __LINE__, "ps3Publisher[%s]::OnStateChange(%s) Begin", Name(), state_name.c_str());
  const uint64_t started = plat::GetTickCount64();
  if (new_state == Connected) {
    m_closedByManager = false;
    m_leftConnected = false;
    m_sendClock = NowSeconds();
    // What was learned in an earlier logon is void for a new connection. m_keyWrapFailed is not
    // reset, so once wrapping has failed, later logons also go without encryption or are refused.
    m_authVersion = 0;
    m_logonSent = false;
    m_keyReady = false;
    m_sentVersion1 = false;
    // A fresh session key for every connection.
    m_cipherInitialised = m_cipher.Init(false);
    m_cipher.SetInstanceName(Name());
    Logon(true);
  } else {
    // Requests queued so far were meant for a connection that is not there. The topics ask again
    // through their own supply logic.
    m_ring.clear();
    if (m_previousState == Connected) {
      // Costs are raised before the publications are cleared; otherwise the topics looking for a
      // new source could choose this one again. Unknown costs of 0 are raised too.
      for (auto &c : m_costs)
        if (c < kCostUnusable)
          c = kCostUnusable;
      ClearLostPublications();
    }
    m_keyReady = false;
    m_logonSent = false;
  }
  // The manager comes before SendQueuedRequests, so that what it asks for on a new connection goes
  // out in the same step.
  m_manager->OnPublisherStateChange(this);
  if (new_state == Connected)
    SendQueuedRequests();
  // Updated late because the branch above needs the former state to tell a lost connection from an
  // attempt that never succeeded.
  m_previousState = new_state;
  if (new_state != Connected)
    m_leftConnected = true;
  const double elapsed = static_cast<double>(plat::GetTickCount64() - started) / 1000.0;
  BugOutLog(3, kPs3PublisherSource, __LINE__, "ps3Publisher[%s]::OnStateChange(%s) Elapse time %lf seconds End", Name(),
            state_name.c_str(), elapsed);
}

void ps3Publisher::OnExternalStateChange() {
  const int state = CurrentState();
  BugOutLog(3, kPs3PublisherSource, __LINE__, "ps3Publisher[%s]::OnStateChange(%s) external", GetName().c_str(),
            GetStateName(state).c_str());
  if (state != Connected) {
    m_leftConnected = true;
    // What the adaptor supplied is gone: the topics clear it and look for
    // another supplier, as after the loss of a quote server.
    if (m_previousState == Connected)
      ClearLostPublications();
  } else {
    m_leftConnected = false;
  }
  // True just on the change to Connected; a repeated report of the same state doesn't ask for
  // everything again.
  const bool connected_now = state == Connected && m_previousState != Connected;
  m_previousState = state;
  if (connected_now) {
    // What the topics asked of the adaptor while it was away.
    for (TopicPublication *p : std::vector<TopicPublication *>(m_publications))
      if (p->published && p->requested)
        Subscribe(p);
  }
  m_manager->OnPublisherStateChange(this);
  // Bits nobody supplied while the adaptor was away are asked of it now.
  if (connected_now)
    m_manager->ReassureAllTopics();
}

void ps3Publisher::OnSessionTimer(int) {
  if (m_external)
    return; // no socket, no heartbeat
  const int64_t now = NowSeconds();
  if (GetState() != Connected) {
    // Keeps the clock current while disconnected, so that the waiting time isn't counted as
    // silence.
    m_sendClock = now;
    // Reopens after a failed logon once the wait is over, unless the manager closed the session or
    // the session is already in a retry wait of its own.
    if (m_reopenPending && !m_closedByManager && GetState() != ConnectRetryWait && now >= m_reopenAt) {
      m_reopenPending = false;
      SetRetryDelay(kReconnectSeconds);
      SetGracefulClose(true);
      OpenSession(nullptr, 0);
    }
    return;
  }
  // Requests reset the send clock as well, so a heartbeat fills pauses only. The absolute value
  // keeps a clock that was set back from silencing it for long.
  if (std::llabs(now - m_sendClock) > kHeartbeatSeconds) {
    Send(ps3wire::kHeartbeat);
    ++m_heartbeatsSent;
    m_sendClock = now;
  }
}

// ---- logon ---------------------------------------------------------------------------------

void ps3Publisher::LogonFailed(const char *why) {
  BugOutLog(1, kPs3PublisherSource, __LINE__, "ps3Publisher[%s]::Logon() QSSP version 2 failed: %s", Name(), why);
  // Falls back to the unencrypted logon on the same connection if the settings allow it; otherwise
  // the session closes and the timer reopens it.
  if (AllowQsspVersion1Logon()) {
    Logon(false);
    return;
  }
  // No unencrypted logon: close and try again after the reconnect wait.
  m_reopenPending = true;
  m_reopenAt = NowSeconds() + kReconnectSeconds;
  SetGracefulClose(false);
  DoClose();
}

bool ps3Publisher::Logon(bool version2) {
  BugOutLog(3, kPs3PublisherSource, __LINE__, "ps3Publisher[%s]::Logon(bQSSP_Version2=%s)", Name(),
            version2 ? "true" : "false");
  m_authVersion = 0;
  // All three must hold: version 2 was asked for, the cipher was set up, and the server's key has
  // not failed before.
  const bool use_v2 = version2 && m_cipherInitialised && !m_keyWrapFailed;
  if (!use_v2 && !AllowQsspVersion1Logon()) {
    BugOutLog(1, kPs3PublisherSource, __LINE__, "ps3Publisher[%s]::Logon() unencrypted logon not allowed, closing",
              Name());
    m_reopenPending = true;
    m_reopenAt = NowSeconds() + kReconnectSeconds;
    SetGracefulClose(false);
    DoClose();
    return false;
  }
  const std::string &user = m_useSecondUserId ? m_user[1] : m_user[0];
  // The encrypted logon proves the password by the challenge; the block
  // then carries no password at all.
  std::string block = MakeLogonBlock(user, use_v2 ? std::string_view() : std::string_view(m_password[0]));
  std::string letters;
  const bool encoded = m_manager->EncodeAccessData(block, ps3wire::kLogonLettersSize, letters);
  // Wiped before the result is looked at, so the plain block is cleared on failure too.
  ps3access::Wipe(block);
  if (!encoded)
    return false;
  // Built once and then kept, so that LogonChallenge later sends the same identity as this
  // message.
  if (m_identity.empty()) {
    const std::string &app = m_manager->GetApplicationName();
    QelID::MakeLogonIdText(app.empty() ? "Tarv3Client" : app.c_str(), m_trader.c_str(), m_identity,
                           ps3wire::kMaxIdentityText + 1, nullptr, m_branch.empty() ? nullptr : m_branch.c_str());
  }
  std::string message = ps3wire::BuildLogonMessage(letters, m_identity, use_v2);
  ps3access::Wipe(letters);
  if (message.empty()) {
    BugOutLog(1, kPs3PublisherSource, __LINE__, "ps3Publisher[%s]::Logon() logon message too long, not sent", Name());
    return false;
  }
  Send(message);
  ps3access::Wipe(message);
  if (use_v2) {
    BugOutLog(3, kPs3PublisherSource, __LINE__,
              "ps3Publisher[%s]::Logon(bQSSP_Version2=%s) Sent Logon via QSSP Version 2", Name(),
              version2 ? "true" : "false");
  } else {
    // A version 1 logon counts as done once it is sent, so costs are asked for and waiting
    // messages flushed here. Version 2 leaves both until the challenge is answered.
    m_sentVersion1 = true;
    m_logonSent = true;
    BugOutLog(3, kPs3PublisherSource, __LINE__,
              "ps3Publisher[%s]::Logon(bQSSP_Version2=%s) Sent Logon via QSSP Version 1", Name(),
              version2 ? "true" : "false");
    SendCostQueries();
    m_manager->FlushPendingUpstream(this);
  }
  m_sendClock = NowSeconds();
  return true;
}

void ps3Publisher::SendCostQueries() {
  // One query per bit, from 1 up to 0x80000000, so that each bit gets its own cost. The highest
  // comes last, and OnQueryResponse takes its answer as the end of the series.
  for (int k = 0; k < 32; ++k)
    Send(ps3wire::FormatQuery(kAllTopicsName, 1u << k));
}

void ps3Publisher::OnPublicKey(std::string_view payload) {
  BugOutLog(3, kPs3PublisherSource, __LINE__, "ps3Publisher[%s]::OnReceive() msg type 3 RSA Public Key for QSSP",
            Name());
  if (m_authVersion == 0)
    m_authVersion = 2;
  std::string out;
  const char *why = "";
  bool wrap_failed = false;
  if (!v2logon::WrapSessionKey(m_cipher, payload, out, why, wrap_failed)) {
    // A key that couldn't be used is remembered, so that LogonFailed and later connections don't
    // try version 2 again; other failures affect just this attempt.
    if (wrap_failed) {
      BugOutLog(1, kPs3PublisherSource, __LINE__, "%s", "ps3Publisher::OnReceive() Import_RSA_Key error");
      m_keyWrapFailed = true;
    }
    LogonFailed(why);
    return;
  }
  BugOutLog(3, kPs3PublisherSource, __LINE__, "ps3Publisher[%s]::OnReceive() imported RSA key", Name());
  const std::string message = ps3wire::MakeClientBinary(ps3wire::kTypeSessionKey, out);
  Send(message);
  // Set after the session key has been sent. Until then Encipher, Decipher and LogonChallenge all
  // return false.
  m_keyReady = true;
  BugOutLog(3, kPs3PublisherSource, __LINE__, "ps3Publisher::OnReceive() Sent msg type 6 size %lu",
            static_cast<unsigned long>(message.size()));
}

bool ps3Publisher::Encipher(std::string_view plain, std::string &out) {
  // An algorithm number outside 1 to 5 gives false without touching the cipher.
  const uint32_t id = m_cipher.GetAlgorithm();
  return m_keyReady && id >= 1 && id <= 5 && m_cipher.Encrypt(plain, out);
}

bool ps3Publisher::Decipher(std::string_view cipher, std::string &out) {
  const uint32_t id = m_cipher.GetAlgorithm();
  return m_keyReady && id >= 1 && id <= 5 && m_cipher.Decrypt(cipher, out);
}

bool ps3Publisher::LogonChallenge(std::string_view challenge) {
  BugOutLog(3, kPs3PublisherSource, __LINE__, "ps3Publisher[%s]::LogonChallenge()", Name());
  const std::string &user = m_useSecondUserId ? m_user[1] : m_user[0];
  std::string payload;
  // False here makes OnBinary treat the logon as failed. Costs are asked for only after the answer
  // has been sent without error.
  if (!m_keyReady || !v2logon::AnswerChallenge(m_cipher, challenge, user, m_password[1], m_identity, payload))
    return false;
  const std::string message = ps3wire::MakeClientBinary(ps3wire::kTypeChallenge, payload);
  if (Send(message) != 0)
    return false;
  BugOutLog(3, kPs3PublisherSource, __LINE__,
            "ps3Publisher[%s]::LogonChallenge() Sent logon challenge response msg size %lu", Name(),
            static_cast<unsigned long>(message.size()));
  SendCostQueries();
  BugOutLog(3, kPs3PublisherSource, __LINE__,
            "ps3Publisher[%s]::LogonChallenge() requested costs from upstream supplier", Name());
  m_sendClock = NowSeconds();
  return true;
}

// ---- receiving -----------------------------------------------------------------------------

void ps3Publisher::OnReceive(const char *bytes, size_t length) {
  ++m_messagesReceived;
  m_bytesReceived += static_cast<int64_t>(length);
  m_manager->CountReceived(this, length);
  const std::string_view message(bytes, length);
  // Queries are by far the simplest "~~" lines and must be tested first, since the general test
  // for "~~" below would take them as well and return.
  if (message.compare(0, ps3wire::kQueryPrefix.size(), ps3wire::kQueryPrefix) == 0) {
    OnQueryResponse(message);
    return;
  }
  if (message.size() >= 2 && message[0] == '~' && message[1] == '~') {
    if (message.size() > ps3wire::kAccessDataPrefix.size() &&
        message.compare(0, ps3wire::kAccessDataPrefix.size(), ps3wire::kAccessDataPrefix) == 0) {
      // Only an answer to our own unencrypted logon; its content cannot be read.
      if (m_sentVersion1) {
        BugOutLog(3, kPs3PublisherSource, __LINE__,
                  "ps3Publisher[%s]::OnReceive() received ~~CONNECTION_ACCESS_DATA size %lu", Name(),
                  static_cast<unsigned long>(length));
        if (m_authVersion == 0)
          m_authVersion = 1;
        m_manager->OnAccessData(message, 1, this);
        m_logonSent = true;
      }
      return;
    }
    if (message.size() > ps3wire::kLimitPrefix.size() &&
        message.compare(0, ps3wire::kLimitPrefix.size(), ps3wire::kLimitPrefix) == 0) {
      BugOutLog(3, kPs3PublisherSource, __LINE__, "ps3Publisher[%s] ::OnReceive() %.*s", Name(),
                static_cast<int>(std::min<size_t>(message.size(), 400)), message.data());
      m_manager->OnSubscriptionLimitExceeded(std::string(message.substr(0, 400)));
      return;
    }
    uint8_t type = 0;
    std::string_view payload;
    // A "~~" message that can't be split is dropped and doesn't reach the quote path.
    if (ps3wire::SplitServerBinary(message, type, payload))
      OnBinary(type, payload);
    return;
  }
  OnQuoteUpdate(message);
}

void ps3Publisher::OnQuoteUpdate(std::string_view message) {
  // The first equals sign ends the topic name: "IBM=Bp=1.5|Hi=2" belongs to IBM. The name must
  // have 1 to 127 characters.
  const size_t eq = message.find('=');
  if (eq == std::string_view::npos || eq == 0 || eq > static_cast<size_t>(kMaxTopicNameOnUpdate)) {
    BugOutLog(1, kPs3PublisherSource, __LINE__,
              "ps3Publisher[%s]::OnReceive(..) Error, can't find topic name in '%.*s'", Name(),
              static_cast<int>(std::min<size_t>(message.size(), 200)), message.data());
    return;
  }
  m_lastUpdateTime = plat::GetSystemTimeAsFileTime();
  // Makes the topic if it is unknown, so an update nobody asked for still finds a place.
  ps3TopicImpl *topic = m_manager->GetTopic(message.substr(0, eq));
  if (!topic)
    return;
  topic->ApplyUpdate(message);
}

void ps3Publisher::OnQueryResponse(std::string_view line) {
  ps3wire::QueryLine q;
  if (line.size() > 128 || !ps3wire::ParseQuery(line, true, q))
    return;
  // The bias shifts every cost from this server: with a bias of 50 an answer of 300 is stored as
  // 350.
  const int16_t cost = Saturate(m_costBias + q.cost);
  if (q.topic == kAllTopicsName) {
    uint32_t changed = 0;
    for (int k = 0; k < 32; ++k) {
      const uint32_t bit = 1u << k;
      // Just the bits whose cost really changed are reported, so a repeated answer causes no work
      // in the manager.
      if ((q.mask & bit) && m_costs[static_cast<size_t>(k)] != cost) {
        m_costs[static_cast<size_t>(k)] = cost;
        changed |= bit;
      }
    }
    if (changed)
      m_manager->OnCostsChanged(changed);
    // The highest bit closes the series sent by SendCostQueries. Topics are reconsidered here,
    // when the other costs have normally arrived, rather than after each of 32 answers.
    if (q.mask & 0x80000000u) {
      m_manager->ReassureAllTopics();
      m_manager->OnCostsChanged(0x80000000u);
      m_manager->DisconnectClientsIfAllFeedsAreDown();
    }
    return;
  }
  ps3TopicImpl *topic = m_manager->GetTopic(q.topic);
  if (!topic)
    return;
  const auto it = m_index.find(topic);
  // A cost is stored only for a publication that is live and holds at least one of the bits.
  if (it != m_index.end() && it->second->published && (it->second->mask & q.mask)) {
    for (int k = 0; k < 32; ++k)
      if (q.mask & (1u << k))
        it->second->cost[static_cast<size_t>(k)] = cost;
  }
  // The topic may change its supplier here, so the cost reported in the next step is asked for
  // afterwards.
  topic->ReassureMask(q.mask);
  m_manager->OnTopicCostChanged(q.topic, q.mask, m_manager->GetCost(q.mask, &topic->GetName()));
}

// The payload is one mask followed by symbols up to its end; the mask applies to each of them. A
// mask of 0 or a missing one drops the message, and an invalid name ends the list, keeping what
// came before it.
void ps3Publisher::OnTopicList(uint8_t type, std::string_view payload) {
  BinaryMessageReader reader(payload);
  uint32_t mask = 0;
  if (!reader.ReadInt32(mask) || mask == 0)
    return;
  std::string symbol;
  unsigned long count = 0;
  while (reader.ReadString(symbol)) {
    if (!ps3wire::IsValidTopicName(symbol))
      break;
    ++count;
    if (type == ps3wire::kTypeProvides) {
      m_providers[symbol] = mask;
      m_manager->AddSymbolMaskProvider(symbol, mask);
      // A symbol that was earlier marked as not found has a provider now, so the bits that
      // subscribers still want are asked for again.
      if (m_manager->IsSymbolMaskNotFound(symbol, mask)) {
        if (ps3TopicImpl *topic = m_manager->GetTopic(symbol)) {
          const uint32_t wanted = topic->GetSubscribedMask(mask);
          if (wanted)
            topic->AssureDataSupply(wanted);
        }
      }
    } else {
      m_manager->ClearSymbolMaskProviders(symbol, mask);
      const auto it = m_providers.find(symbol);
      if (it != m_providers.end()) {
        // An exact match removes the entry; otherwise just the given bits go, so 7 without 3
        // leaves 4.
        if (it->second == mask)
          m_providers.erase(it);
        else
          it->second &= ~mask;
      }
    }
  }
  BugOutLog(3, kPs3PublisherSource, __LINE__, "ps3Publisher::OnReceive(%s) msg type %u - symbol count %lu End", Name(),
            static_cast<unsigned>(type), count);
}

void ps3Publisher::OnBinary(uint8_t type, std::string_view payload) {
  BinaryMessageReader reader(payload);
  std::string value;
  switch (type) {
  case ps3wire::kTypePublicKey:
    OnPublicKey(payload);
    return;
  case ps3wire::kTypeChallenge:
    BugOutLog(3, kPs3PublisherSource, __LINE__,
              "ps3Publisher[%s]::OnReceive() msg type 5 Challenge for Challenge/Response Authentication", Name());
    // The order matters: the logon is marked as sent before the waiting messages are flushed. A
    // further challenge on the same connection is ignored, and an unreadable one counts as a
    // failed logon.
    if (!m_logonSent && reader.ReadString(value) && LogonChallenge(value)) {
      m_logonSent = true;
      m_manager->FlushPendingUpstream(this);
    } else if (!m_logonSent) {
      LogonFailed("challenge");
    }
    return;
  case ps3wire::kTypeSessionKey:
    BugOutLog(1, kPs3PublisherSource, __LINE__,
              "ps3Publisher[%s]::OnReceive() Subscriber reported QSSP Version 2 problem, logon with QSSP version 1",
              Name());
    LogonFailed("server reported a problem");
    return;
  case ps3wire::kTypeAccessData:
    BugOutLog(3, kPs3PublisherSource, __LINE__, "ps3Publisher[%s]::OnReceive() Connection Access Data Update version 2",
              Name());
    if (reader.ReadString(value))
      m_manager->OnAccessData(value, 2, this);
    ps3access::Wipe(value);
    return;
  case ps3wire::kTypeAssureSupply:
  case ps3wire::kTypeProvides:
  case ps3wire::kTypeNoLongerProvides:
  case ps3wire::kTypeProvidesNothing:
    // Messages about who provides which symbol concern the root manager alone; elsewhere they are
    // ignored.
    if (!m_manager->IsRoot())
      return;
    if (type == ps3wire::kTypeAssureSupply) {
      uint32_t mask = 0;
      if (reader.ReadString(value) && ps3wire::IsValidTopicName(value) && reader.ReadInt32(mask)) {
        if (ps3TopicImpl *topic = m_manager->GetTopic(value)) {
          // Reduced to the bits that have subscribers, so the server can't cause requests for data
          // nobody wants.
          const uint32_t wanted = topic->GetSubscribedMask(mask);
          if (wanted)
            topic->AssureDataSupply(wanted);
        }
      }
    } else if (type == ps3wire::kTypeProvidesNothing) {
      const size_t cleared = m_manager->ClearSymbolMaskProviders();
      BugOutLog(3, kPs3PublisherSource, __LINE__,
                "ps3Publisher::OnReceive(%s) msg type 10 - Clear All PubManager SymbolMaskProviders() count of symbols "
                "cleared %lu",
                Name(), static_cast<unsigned long>(cleared));
      // The publisher's own list has to go along with the manager's, because GetCost compares the
      // two.
      m_providers.clear();
    } else {
      OnTopicList(type, payload);
    }
    return;
  case ps3wire::kTypeEntitlements:
    BugOutLog(3, kPs3PublisherSource, __LINE__, "ps3Publisher[%s]::OnReceive() Trader Quote Entitlements version 2",
              Name());
    if (reader.ReadString(value)) {
      std::string plain;
      // Text that can't be deciphered is dropped and the entitlements stay as they were; the
      // buffer is wiped either way.
      if (Decipher(value, plain)) {
        ParseKeyValueList(plain, m_manager->TraderQuoteEntitlements());
        m_manager->BroadcastTraderQuoteEntitlements();
      }
      ps3access::Wipe(plain);
    }
    return;
  case ps3wire::kTypeSessionInfo:
    if (reader.ReadString(value) && value.size() <= ps3wire::kMaxSessionInfo) {
      m_sessionInfo = value;
      // The raw text is kept even if it doesn't parse; the server name then retains its earlier
      // value.
      if (auto element = XmlElement::Parse(value))
        if (const std::string *name = element->GetAttribute("Name"))
          m_serverInfoName = *name;
    }
    return;
  case ps3wire::kTypeTickTables:
    BugOutLog(3, kPs3PublisherSource, __LINE__, "ps3Publisher[%s]::OnReceive() Quote Tick Size Tables version 2",
              Name());
    if (reader.ReadString(value)) {
      std::string plain;
      if (Decipher(value, plain))
        m_manager->OnTickSizeTables(plain);
    }
    return;
  case ps3wire::kTypeRemoteDisconnect:
    if (reader.ReadString(value)) {
      BugOutLog(2, kPs3PublisherSource, __LINE__, "ps3Publisher[%s]::OnReceive() Received remote disconnect: %.*s",
                Name(), static_cast<int>(std::min<size_t>(value.size(), 200)), value.data());
    } else {
      BugOutLog(2, kPs3PublisherSource, __LINE__, "ps3Publisher[%s]::OnReceive() Received remote disconnect", Name());
    }
    // The server asked for the disconnect, so a reopening still pending from a failed logon is
    // cancelled before closing.
    m_reopenPending = false;
    DoClose();
    return;
  default:
    // An unknown type is logged and passed over, and the connection stays open.
    BugOutLog(3, kPs3PublisherSource, __LINE__, "ps3Publisher[%s]::OnReceive() Unknown msg type %u", Name(),
              static_cast<unsigned>(type));
    return;
  }
}

} // namespace dov
