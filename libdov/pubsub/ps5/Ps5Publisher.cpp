/*
 * Turns the interest of topics into subscribe and unsubscribe requests to one upstream station,
 * and passes what comes back to the manager. Each topic served has a link that carries its bits,
 * costs and flags. With an external feed the requests are direct calls; without one, links wait in
 * a queue that SendPendingRequests empties into the socket. Finished query topics are put on a
 * removal list and deleted in the session timer, not while a request is being handled. A lost
 * connection marks the costs unusable and has the topics supplied anew.
 */
#include "libdov/pubsub/ps5/Ps5Publisher.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "libdov/log/BugOut.h"
#include "libdov/pubsub/common/BinaryMessage.h"
#include "libdov/pubsub/common/PubSubSettings.h"
#include "libdov/pubsub/common/PublisherCosts.h"
#include "libdov/pubsub/common/ServingSessionImpl.h"
#include "libdov/pubsub/common/ServingSupport.h"
#include "libdov/pubsub/common/Version2Logon.h"
#include "libdov/pubsub/ps5/Ps5Manager.h"
#include "libdov/pubsub/ps5/Ps5Topic.h"
#include "libdov/pubsub/ps5/Ps5Wire.h"
#include "libdov/session/QelIdUserInfo.h"
#include "platform/core/Clock.h"

namespace dov {

// An explicit instantiation generates the members of the shared session base whose bodies are
// visible here, which is why ServingSessionImpl.h has to be included above.
template class ServingPublisherSession<ps5PublisherTraits>;

namespace {

constexpr const char *kPs5PublisherSource = "Shared\\DovCPlusPlus\\PubSub5";
constexpr int kCountCacheSeconds = 16;
constexpr uint32_t kPleaseSend = 1;
// Part of what a lost publisher announces, whichever costs it had.
constexpr uint32_t kBit31 = 0x80000000u;

int64_t NowSeconds() { return plat::UnixSecondsFromFileTime(plat::GetSystemTimeAsFileTime()); }

// A query text such as "IBM|id|100|5" contains a bar. Topics named like this are deleted once they
// are unsubscribed, while those of plain symbols stay.
bool IsQueryName(const std::string &name) { return name.find('|') != std::string::npos; }

} // namespace

ps5Publisher::ps5Publisher(ps5Manager *manager, ps5ExternalFeed *feed)
    : ServingPublisherSession(feed), m_manager(manager) {
  m_countTime = m_lastSend;
}

ps5Publisher::~ps5Publisher() {
  // Both lists hold plain pointers to links, so they are emptied before the topics are told to
  // remove those links.
  m_queue.clear();
  m_removal.clear();
  // Iterates over a copy, because removing a link on the topic's side may change m_links during
  // the walk.
  const std::vector<ps5PublisherLink *> links(m_links.begin(), m_links.end());
  for (ps5PublisherLink *link : links)
    if (link->topic)
      link->topic->RemovePublisherLink(this);
  m_links.clear();
}

int ps5Publisher::GetActiveSubscriptionCount() {
  const int64_t now = NowSeconds();
  // The count may be up to 15 seconds old: taken at second 100 it serves until 115 and is redone
  // at 116. The absolute difference also forces a recount when the clock has been set back far
  // enough.
  if (!m_countValid || std::llabs(now - m_countTime) >= kCountCacheSeconds) {
    m_cachedCount = static_cast<int>(std::count_if(m_links.begin(), m_links.end(), [](auto *l) { return l->active; }));
    m_countTime = now;
    m_countValid = true;
  }
  return m_cachedCount;
}

// An upstream session takes no incoming connections, so both accept handlers log the attempt and
// refuse it with -1.
int ps5Publisher::OnAcceptRequest(plat::Socket s) {
  BugOutLog(1, kPs5PublisherSource, __LINE__, "OnAcceptRequest(%d) OnNewSession() returned NULL", static_cast<int>(s));
  return -1;
}

int ps5Publisher::OnAcceptRequestWithNewSocket(plat::Socket s, const plat::SockAddrIn &) {
  BugOutLog(1, kPs5PublisherSource, __LINE__, "OnAcceptRequestWithNewSocket(%d) OnNewSession() returned NULL",
            static_cast<int>(s));
  return -1;
}

// ---- requests ----------------------------------------------------------------------------

void ps5Publisher::ForgetLink(ps5PublisherLink *link) {
  // The pointer has to leave all three containers, or a later send or removal would follow a link
  // that is gone.
  m_links.erase(link);
  std::erase(m_queue, link);
  std::erase(m_removal, link);
}

void ps5Publisher::QueueLink(ps5PublisherLink *link) {
  // A link stands in the queue at most once. Further requests gather in its pending bits and go
  // out together.
  if (std::find(m_queue.begin(), m_queue.end(), link) == m_queue.end())
    m_queue.push_back(link);
}

void ps5Publisher::ResetTopicData(ps5PublisherLink *link) {
  if (link->topic && link->topic->GetData())
    link->topic->GetData()->Reset();
}

void ps5Publisher::ZeroCosts(ps5PublisherLink *link, uint32_t bits) { pubcost::SetCosts(link->costs, bits, 0); }

int ps5Publisher::Subscribe(ps5PublisherLink *link) {
  // With a feed, the pending bits are cleared only if it is connected and takes them; otherwise
  // they stay for a later attempt. Without a connected socket nothing is queued either, but the
  // link becomes active in each case.
  if (m_feed) {
    if (m_feed->GetState() == kTarv5Connected && link->topic && link->pending_subscribe &&
        m_feed->Subscribe(link->topic->GetName(), link->pending_subscribe))
      link->pending_subscribe = 0;
  } else if (IsConnected()) {
    link->flags |= kTarv5LinkQueued | kTarv5LinkSubscribePending;
    QueueLink(link);
    SendPendingRequests();
  }
  link->active = true;
  return 0;
}

int ps5Publisher::UnsubscribeAll(ps5PublisherLink *link) {
  link->pending_unsubscribe = link->subscribed;
  if (link->pending_unsubscribe == 0)
    return -1;
  const std::string name = link->topic ? link->topic->GetName() : std::string();
  if (m_feed) {
    m_feed->Unsubscribe(name, link->pending_unsubscribe);
    // The link of a query leaves its topic in place for now, because the caller may still be using
    // it; the timer deletes both. For a plain symbol the link is emptied at once and can be used
    // again.
    if (IsQueryName(name)) {
      m_removal.push_back(link);
    } else {
      // The costs go first, since the bits to clear are read from the subscribed field that the
      // next line empties.
      ZeroCosts(link, link->subscribed);
      link->subscribed = 0;
      link->pending_unsubscribe = 0;
      link->active = false;
    }
    return 0;
  }
  link->flags |= kTarv5LinkUnsubscribePending;
  if (link->active)
    ResetTopicData(link);
  // Has to happen before the request is sent, as sending takes the bits out of the subscribed
  // field.
  ZeroCosts(link, link->subscribed);
  QueueLink(link);
  if (IsConnected())
    SendPendingRequests();
  link->active = false;
  return 0;
}

int ps5Publisher::Unsubscribe(ps5PublisherLink *link, uint32_t bits) {
  // Bits that are not subscribed are ignored: with 0x9 subscribed, a request for 0xC leaves 0x8
  // pending. If nothing is pending after that, the caller gets -1.
  link->pending_unsubscribe |= bits & link->subscribed;
  if (link->pending_unsubscribe == 0)
    return -1;
  const std::string name = link->topic ? link->topic->GetName() : std::string();
  if (m_feed) {
    // The mask is kept in a local because the link is brought up to date before the feed is
    // called, so that anything the call sets off already sees these bits gone.
    const uint32_t pending = link->pending_unsubscribe;
    ZeroCosts(link, pending);
    link->subscribed &= ~pending;
    link->pending_unsubscribe = 0;
    // A link that keeps bits, or belongs to a plain symbol, turns inactive only when the feed
    // agrees and nothing is left. A query without bits goes to the removal list whatever the feed
    // answers.
    if (!IsQueryName(name) || link->subscribed != 0) {
      if (m_feed->Unsubscribe(name, pending) && link->subscribed == 0)
        link->active = false;
    } else {
      m_feed->Unsubscribe(name, pending);
      m_removal.push_back(link);
    }
    return 0;
  }
  link->flags |= kTarv5LinkUnsubscribePending;
  if (link->active)
    ResetTopicData(link);
  ZeroCosts(link, link->pending_unsubscribe ? link->pending_unsubscribe : link->subscribed);
  // True if the pending bits cover everything subscribed: 0x9 of 0x9 leaves nothing, 0x8 of 0x9
  // leaves 0x1 and the link stays active.
  const bool none_left = (link->subscribed & ~link->pending_unsubscribe) == 0;
  QueueLink(link);
  if (IsConnected())
    SendPendingRequests();
  if (none_left)
    link->active = false;
  return 0;
}

void ps5Publisher::DropTopic(ps5PublisherLink *link) {
  if (!m_feed) {
    UnsubscribeAll(link);
    link->subscribed = 0;
    return;
  }
  const std::string name = link->topic ? link->topic->GetName() : std::string();
  // If the feed refuses, the link keeps its state unchanged. If it agrees, a query's topic follows
  // in the next timer call.
  if (m_feed->Drop(name)) {
    link->subscribed = 0;
    link->active = false;
    if (IsQueryName(name))
      m_removal.push_back(link);
  }
}

void ps5Publisher::SendPendingRequests() {
  while (!m_queue.empty()) {
    ps5PublisherLink *link = m_queue.front();
    // Taken off the queue before it is handled, so that the link can be queued again from here on.
    m_queue.pop_front();
    if (!link || !link->topic)
      continue;
    const std::string &name = link->topic->GetName();
    link->flags &= static_cast<uint16_t>(~kTarv5LinkQueued);
    // The subscribe goes out before the unsubscribe of the same link. A flag without pending bits
    // sends nothing.
    if (link->flags & kTarv5LinkSubscribePending) {
      link->flags &= static_cast<uint16_t>(~kTarv5LinkSubscribePending);
      if (link->pending_subscribe) {
        link->last_request = kTarv5SubscribeSent;
        link->request_time = plat::GetSystemTimeAsFileTime();
        const std::string message = ps5wire::MakeTopicRequest(ps5wire::kSubscribe, name, link->pending_subscribe);
        Send(message);
        m_manager->CountSent(this, message.size());
        link->pending_subscribe = 0;
      }
    }
    if (link->flags & kTarv5LinkUnsubscribePending) {
      link->flags &= static_cast<uint16_t>(~kTarv5LinkUnsubscribePending);
      if (link->pending_unsubscribe) {
        link->last_request = kTarv5UnsubscribeSent;
        link->request_time = plat::GetSystemTimeAsFileTime();
        // With 0x9 subscribed and 0x8 pending, 0x1 remains. This is where an unsubscribe over the
        // socket takes effect on the subscribed field.
        link->subscribed &= ~link->pending_unsubscribe;
        const std::string message = ps5wire::MakeTopicRequest(ps5wire::kUnsubscribe, name, link->pending_unsubscribe);
        Send(message);
        m_manager->CountSent(this, message.size());
        link->pending_unsubscribe = 0;
        // The topic is not deleted here, since name still refers into it. The search keeps a link
        // from being listed twice.
        if (IsQueryName(name) && std::find(m_removal.begin(), m_removal.end(), link) == m_removal.end())
          m_removal.push_back(link);
      }
    }
  }
}

void ps5Publisher::OnUserMessage(plat::WParam wparam, plat::LParam) {
  if (wparam != kPleaseSend)
    return;
  // An exception must not leave the message handler. It is logged and the session carries on, and
  // links still in the queue wait for the next call.
  try {
    SendPendingRequests();
  } catch (...) {
    BugOutLog(1, kPs5PublisherSource, __LINE__, "ps5Publisher[%s]::OnPostedNotification() failed; the session goes on",
              NameText());
  }
}

// ---- costs ------------------------------------------------------------------------------

int16_t ps5Publisher::GetCost(const std::string *name, uint32_t mask) {
  return pubcost::LinkCost(*m_manager, this, m_feed, m_costs, name, mask, kTarv5CostNone);
}

void ps5Publisher::OnCostMessage(const std::string &name, uint32_t bits, int16_t cost) {
  if (bits == 0 || name.empty())
    return;
  // A cost for all topics goes into the table of the session, while one for a named topic goes
  // into the costs of its link.
  if (name == kTarv5AllTopics) {
    pubcost::ApplyAllTopicsCost(*m_manager, this, m_costs, bits, cost);
    return;
  }
  ps5TopicImpl *topic = m_manager->FindTopic(name);
  if (!topic)
    return;
  ps5PublisherLink *link = topic->FindPublisherLink(this);
  if (!link)
    return;
  // A cost answer for a topic also shows that upstream serves these bits, so they count as
  // subscribed from now on.
  link->subscribed |= bits;
  pubcost::SetCosts(link->costs, bits, cost);
  // The new cost is stored first because both the choice of supplier and the best cost depend on
  // it. Downstream gets the best cost among the publishers: if this one now says 300 and another
  // offers 120, then 120 is sent.
  topic->ResupplyBits(bits);
  m_manager->SendTopicCost(name, bits, m_manager->GetBestCost(bits, &name));
}

// ---- state --------------------------------------------------------------------------------

void ps5Publisher::OnLost() {
  // Gathers the bits whose cost was usable until now. If those were bits 0 and 3, the broadcast
  // covers 0x80000009.
  uint32_t collected = kBit31;
  for (int b = 0; b < 32; ++b)
    if (m_costs[static_cast<size_t>(b)] < kTarv5CostUnusable) {
      m_costs[static_cast<size_t>(b)] = kTarv5CostUnusable;
      collected |= 1u << b;
    }
  // The publisher is taken out of the supplier table before costs are announced and topics are
  // supplied again, so that neither step relies on the lost connection.
  m_manager->ForgetSupplier(this, 0xFFFFFFFFu);
  m_manager->BroadcastCost(collected);
  const std::vector<ps5PublisherLink *> links(m_links.begin(), m_links.end());
  for (ps5PublisherLink *link : links) {
    // Supplying one topic anew can remove other links, so a link from the copy is checked before
    // it is touched.
    if (m_links.count(link) == 0)
      continue;
    if (link->active) {
      // Saved because the subscribed field is emptied below, and these are the bits that another
      // publisher has to take over.
      const uint32_t former = link->subscribed;
      ResetTopicData(link);
      UnsubscribeAll(link);
      ZeroCosts(link, former);
      // Undoes the unsubscribe request that UnsubscribeAll has just marked, as there is no
      // connection left to send it on.
      link->flags = 0;
      link->subscribed = link->pending_subscribe = link->pending_unsubscribe = 0;
      if (link->topic)
        link->topic->ResupplyBits(former);
    } else {
      ZeroCosts(link, link->subscribed);
      link->flags = 0;
    }
  }
  // UnsubscribeAll has queued links again during the loop, so the queue is emptied once more.
  m_queue.clear();
  m_letterMask = 0;
}

void ps5Publisher::OnStateChange(int new_state) {
  if (new_state == Connected) {
    m_wentDown = false;
    m_reopenPending = false;
    StartLogon();
  } else {
    m_queue.clear();
    // An attempt that did not get as far as connected has nothing to lose, so the clearing is done
    // only when a working connection ends.
    if (m_previousState == Connected)
      OnLost();
    EndLogon();
  }
  m_manager->OnPublisherStateChange(this);
  // Comes after the manager has been told, so that links it queues in response go out as well.
  if (new_state == Connected)
    SendPendingRequests();
  m_previousState = new_state;
  if (new_state != Connected)
    m_wentDown = true;
}

void ps5Publisher::OnSessionTimer(int) {
  const int64_t now = NowSeconds();
  // A heartbeat is sent only over a socket that is up and has been silent long enough. Query
  // topics are removed on each tick regardless.
  if (!TickWhileDown(now) && !m_feed && std::llabs(now - m_lastSend) >= kHeartbeatSeconds) {
    Send(std::string(1, static_cast<char>(ps5wire::kHeartbeat)));
  }
  RemoveQueryTopics();
}

void ps5Publisher::RemoveQueryTopics() {
  // Removing a topic can lead back into this function. The outer loop then finishes the list
  // alone.
  if (m_removing)
    return;
  m_removing = true;
  while (!m_removal.empty()) {
    ps5PublisherLink *link = m_removal.front();
    m_removal.pop_front();
    // The lookup must come first: the link may have been deleted since it was listed, and then its
    // pointer may be compared but not followed. A link listed twice is skipped here the second
    // time.
    if (m_links.count(link) == 0 || !link->topic)
      continue;
    // A copy, because the topic that holds the name is deleted by the call below.
    const std::string name = link->topic->GetName();
    m_links.erase(link);
    // The manager deletes the topic (and with it its links) and tells the
    // owner the record may go.
    m_manager->RemoveTopic(name);
  }
  m_removing = false;
}

// ---- logon ------------------------------------------------------------------------------

bool ps5Publisher::ScrambleLogonBlock(std::string_view block, std::string &scrambled) {
  return m_manager->ScrambleLogonBlock(block, logonwire::kScrambledBlockSize, scrambled);
}

std::string ps5Publisher::LogonIdentity(bool) const {
  std::string identity;
  QelID::MakeLogonIdText(ps5wire::kApplicationName, m_user.c_str(), identity, ps5wire::kMaxIdentityText + 1, nullptr,
                         nullptr);
  return identity;
}

void ps5Publisher::AfterLogon(bool version2) {
  // In feed routing mode this station sends its own symbol lists upstream, and OnGenerationMessage
  // ignores lists that arrive. A list goes out only if it has symbols and a stored message.
  if (!version2 || !m_manager->IsFeedRoutingMode())
    return;
  const ListedSymbolSets &sets = m_manager->ListedSymbols();
  if (!sets.Short().empty() && !sets.ShortMessage().empty())
    Send(sets.ShortMessage());
  if (!sets.Long().empty() && !sets.LongMessage().empty())
    Send(sets.LongMessage());
}

void ps5Publisher::FlushPendingUpstream() { m_manager->FlushPendingUpstream(this); }

void ps5Publisher::OnAccessData(std::string_view data, int version) { m_manager->OnAccessData(data, version, this); }

// ---- receiving --------------------------------------------------------------------------------

void ps5Publisher::OnReceive(const char *bytes, size_t length) { ReceiveMessage(std::string_view(bytes, length)); }

void ps5Publisher::OnTopicData(std::string_view message) {
  size_t bad = 0;
  const auto result = m_manager->ApplyTopicData(message, bad, NameText());
  // Dropped data is no error but does not move the time of last data, so that time shows when
  // something of use arrived.
  if (result == ps5Manager::kDataMalformed)
    return Malformed(ps5wire::kTopicData, bad);
  if (result == ps5Manager::kDataApplied)
    m_lastDataTime = plat::GetSystemTimeAsFileTime();
}

void ps5Publisher::OnGenerationMessage(uint8_t type, std::string_view message) {
  ps5wire::Reader reader(message, 1);
  std::string text;
  switch (type) {
  case ps5wire::kShortRoots:
  case ps5wire::kLongRoots: {
    if (m_manager->IsFeedRoutingMode())
      return;
    size_t bad = 0;
    // The list is replaced as a whole or reported as malformed. Subscribers get the message
    // unchanged, and only after it was accepted here.
    if (!m_manager->ListedSymbols().Replace(message, bad))
      return Malformed(type, bad);
    m_manager->ForwardToAllSubscribers(message);
    return;
  }
  case ps5wire::kServerText: {
    const auto r = reader.ReadCounted(text);
    if (r == ps5wire::Reader::kMalformed)
      return Malformed(type, reader.Position());
    if (r != ps5wire::Reader::kOk)
      return;
    BugOutLog(3, kPs5PublisherSource, __LINE__, "ps5Publisher[%s] ::OnReceive() %s", NameText(), text.c_str());
    m_manager->ForwardTextToMaster(text, this);
    return;
  }
  case ps5wire::kLetterMask:
  case ps5wire::kStockRange:
  case ps5wire::kDefaultFeedGroup:
  case ps5wire::kFeedGroup:
  case ps5wire::kOptionRange:
    return OnRouting(type, message);
  default:
    return;
  }
}

void ps5Publisher::OnRouting(uint8_t type, std::string_view message) {
  if (!m_manager->IsFeedRoutingMode())
    return;
  ps5wire::Reader reader(message, 1);
  switch (type) {
  case ps5wire::kLetterMask: {
    uint32_t mask = 0;
    // A message too short for its fixed fields is ignored in this function, while a counted text
    // that runs past the end is reported as malformed.
    if (!reader.ReadU32(mask))
      return;
    m_letterMask = mask;
    BugOutLog(3, kPs5PublisherSource, __LINE__, "ps5Publisher[%s]::OnReceive() Symbol mask set to 0x%X", NameText(),
              mask);
    return;
  }
  case ps5wire::kStockRange:
  case ps5wire::kOptionRange: {
    uint32_t index = 0, begin = 0, end = 0;
    uint16_t b16 = 0, e16 = 0;
    const bool stock = type == ps5wire::kStockRange;
    if (!reader.ReadU32(index))
      return;
    if (stock ? !(reader.ReadU16(b16) && reader.ReadU16(e16)) : !(reader.ReadU32(begin) && reader.ReadU32(end)))
      return;
    std::string first, last;
    if (reader.ReadCounted(first) == ps5wire::Reader::kMalformed ||
        reader.ReadCounted(last) == ps5wire::Reader::kMalformed)
      return Malformed(type, reader.Position());
    // The two symbols serve the log line alone, so overlong ones are blanked and the range still
    // counts.
    if (first.size() > kTarv5MaxSymbol || last.size() > kTarv5MaxSymbol)
      first.clear(), last.clear();
    bool changed = false;
    if (stock) {
      auto it = m_stockRanges.find(index);
      if (it == m_stockRanges.end()) {
        if (m_stockRanges.size() >= kMaxRanges)
          return;
        // A new index starts as the empty range 0xFFFF to 0, so its first message will normally
        // register as a change. At the limit new indexes are refused, but known ones can still be
        // updated.
        it = m_stockRanges.emplace(index, std::make_pair(uint16_t{0xFFFF}, uint16_t{0})).first;
      }
      changed = it->second.first != b16 || it->second.second != e16;
      it->second = {b16, e16};
      begin = b16;
      end = e16;
    } else {
      auto it = m_optionRanges.find(index);
      if (it == m_optionRanges.end()) {
        if (m_optionRanges.size() >= kMaxRanges)
          return;
        it = m_optionRanges.emplace(index, std::make_pair(0xFFFFFFFFu, 0u)).first;
      }
      const auto old = it->second;
      // Option ranges grow, whereas stock ranges are replaced. With 0x100 to 0x200 stored, 0x180
      // to 0x300 gives 0x100 to 0x300, and 0x120 to 0x180 changes nothing.
      it->second = {std::min(old.first, begin), std::max(old.second, end)};
      changed = it->second != old;
      begin = it->second.first;
      end = it->second.second;
    }
    // A repeated range does not set off a new search for suppliers over the topics.
    if (changed) {
      m_manager->AssureDataSupply();
      BugOutLog(3, kPs5PublisherSource, __LINE__,
                "ps5Publisher[%s]::OnReceive() Index %d Symbol begin code range set to 0x%lX end code range set to "
                "0x%lX begin symbol '%s' end symbol '%s' symbol range update AssureDataSupply",
                NameText(), static_cast<int>(index), static_cast<unsigned long>(begin), static_cast<unsigned long>(end),
                first.c_str(), last.c_str());
    }
    return;
  }
  case ps5wire::kDefaultFeedGroup:
  case ps5wire::kFeedGroup: {
    // The default message falls back to 3 if its group is absent or out of range; the plain one
    // keeps the group it had.
    if (type == ps5wire::kDefaultFeedGroup)
      m_feedGroup = 3;
    uint8_t group = 0;
    if (reader.ReadU8(group))
      m_feedGroup = group < kTarv5FeedGroups ? group : m_feedGroup;
    return;
  }
  default:
    return;
  }
}

} // namespace dov
