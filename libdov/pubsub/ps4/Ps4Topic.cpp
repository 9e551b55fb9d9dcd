/*
 * Keeps one topic's downstream subscriptions matched with upstream links that supply its interest
 * bits. An upstream payload goes through Update into the record, and OnUpdate then queues the
 * topic on its subscribers, which can fetch what changed through GetChanges. Adding a subscription
 * widens m_interest and runs AssureDataSupply, which picks a publisher per bit; removing one
 * recomputes the interest and gives back the bits nobody else wants. The topic owns its
 * subscriptions and links, while sessions hold raw pointers to them, so both sides must be told
 * before one is destroyed.
 */
#include "libdov/pubsub/ps4/Ps4Topic.h"

#include <algorithm>
#include <map>
#include <strings.h>

#include "libdov/log/BugOut.h"
#include "libdov/pubsub/ps4/Ps4Manager.h"
#include "libdov/pubsub/ps4/Ps4Publisher.h"
#include "libdov/pubsub/ps4/Ps4Subscriber.h"
#include "platform/core/Clock.h"

namespace dov {

namespace {

constexpr const char *kPs4TopicSource = "Shared\\DovCPlusPlus\\PubSub4";
// A link whose recorded cost is at most this keeps its bits however cheap another publisher is,
// which stops supply from moving between good links.
constexpr int16_t kKeepCeiling = 198;
// Above the ceiling a rival must be cheaper by more than this: from 250 a bit stays against 220
// and moves for 219.
constexpr int16_t kMoveMargin = 30;

const char *NameOf(const ps4Publisher *p) { return p ? p->NameText() : "?"; }

// One counter for the whole program: every generation-4 record stamps its
// fields from it. Used on the loop thread only.
uint32_t &Tarv4UpdateCounterRef() {
  static uint32_t counter = 0;
  return counter;
}

} // namespace

// Increments before returning, so the first number handed out is 1 and a since of 0 lies before
// it.
uint32_t NextTarv4UpdateNumber() { return ++Tarv4UpdateCounterRef(); }
uint32_t CurrentTarv4UpdateNumber() { return Tarv4UpdateCounterRef(); }

ps4TopicImpl::ps4TopicImpl(ps4Manager_base *manager, CTarv4Data *data)
    : m_manager(manager), m_data(data), m_name(data->GetName()) {
  // The probe name matches in any letter case; the result is fixed here because the name never
  // changes afterwards.
  m_isProbe = strcasecmp(m_name.c_str(), kTarv4ProbeTopic) == 0;
  m_lastUpdateTime = plat::GetTickCount64();
}

ps4TopicImpl::~ps4TopicImpl() {
  // RemoveSubscription erases the entry, so the loop takes the front each time; entries it cannot
  // remove are erased here to guarantee an end. This runs before the links are forgotten because
  // removing the last subscriber still needs them to withdraw supply.
  while (!m_subscriptions.empty()) {
    ps4Subscriber *s = m_subscriptions.front()->subscriber;
    if (!s || !RemoveSubscription(s))
      m_subscriptions.erase(m_subscriptions.begin());
  }
  for (auto &link : m_links)
    if (link->publisher)
      link->publisher->ForgetLink(link.get());
  m_links.clear();
}

uint32_t ps4TopicImpl::GetChanges(std::string &out, uint32_t &since, uint32_t mask) {
  const uint32_t newest = m_data->Encode(out, since, mask);
  // The caller's mark only moves forward; when nothing newer was encoded it stays where it was.
  if (newest > since)
    since = newest;
  return newest;
}

bool ps4TopicImpl::Update(std::string_view payload, size_t &bad_offset) {
  // One number is drawn per payload and handed to Decode, so fields from the same payload share a
  // stamp. A malformed payload is still counted and announced before false is returned.
  const uint32_t number = NextTarv4UpdateNumber();
  const bool ok = m_data->Decode(payload, number, bad_offset);
  ++m_updateCount;
  m_updatedBytes += payload.size();
  m_manager->CountTopicUpdate(this, payload.size());
  OnUpdate();
  return ok;
}

void ps4TopicImpl::CountSent(size_t bytes) {
  ++m_sentCount;
  m_sentBytes += bytes;
  m_manager->CountTopicSent(this, bytes);
}

void ps4TopicImpl::ReassureSupply() {
  if (m_interest != 0)
    AssureDataSupply(m_interest);
}

int ps4TopicImpl::CountSuppliers(uint32_t mask) const {
  int n = 0;
  // A link counts once however many bits of the mask it carries, and only while its publisher is
  // connected for supply.
  for (const auto &link : m_links)
    if (link->publisher && link->publisher->IsConnectedForSupply() && (link->subscribed & mask))
      ++n;
  return n;
}

void ps4TopicImpl::OnUpdate() {
  ++m_notificationCount;
  ++m_notificationCount2;
  if (m_deferred) {
    m_deferred = false;
    m_manager->UndeferUpdate(this);
  }
  m_lastUpdateTime = plat::GetTickCount64();
  // A subscriber may drop its subscription while it queues; walk a copy.
  std::vector<ps4Subscription *> subs;
  subs.reserve(m_subscriptions.size());
  for (auto &s : m_subscriptions)
    subs.push_back(s.get());
  for (ps4Subscription *s : subs)
    if (s->subscriber)
      s->subscriber->QueueTopicUpdate(s);
  m_manager->OnTopicData(this);
  if (m_isProbe)
    m_manager->MeasureLatency();
}

void ps4TopicImpl::SendToSubscribers(uint32_t mask, std::string_view message) {
  // Receivers are collected first so that a Send which changes m_subscriptions cannot invalidate
  // the loop. The connection is tested just before each send, since an earlier one may have
  // altered it.
  std::vector<ps4Subscriber *> receivers;
  for (auto &s : m_subscriptions)
    if ((s->mask & mask) && s->subscriber)
      receivers.push_back(s->subscriber);
  for (ps4Subscriber *r : receivers)
    if (r->IsConnected())
      r->Send(message);
}

void ps4TopicImpl::ResendAll(bool flag) {
  if (!flag)
    return;
  std::vector<ps4Subscription *> subs;
  for (auto &s : m_subscriptions)
    subs.push_back(s.get());
  for (ps4Subscription *s : subs) {
    // Set before queueing, so the flag is already in place whenever the subscriber handles the
    // entry.
    s->resend_all = true;
    if (s->subscriber)
      s->subscriber->QueueTopicUpdate(s);
  }
}

int16_t ps4TopicImpl::AverageCost(uint32_t mask) {
  // Each link with any bit of the mask weighs the same, and the division truncates: costs 100 and
  // 201 give 150. No matching link gives 0, which therefore does not prove a cheap supply.
  int sum = 0;
  int n = 0;
  for (auto &link : m_links) {
    if (!(link->subscribed & mask) || !link->publisher)
      continue;
    sum += link->publisher->GetCost(&m_name, mask);
    ++n;
  }
  return static_cast<int16_t>(n ? sum / n : 0);
}

ps4Subscription *ps4TopicImpl::AddSubscription(ps4Subscriber *subscriber, uint32_t mask) {
  ps4Subscription *s = FindSubscription(subscriber);
  if (s) {
    // A newly added bit may cover fields stamped long ago, which a mark advanced under the old
    // mask would skip. Going from 0x1 to 0x3 adds 0x2 and resets the mark; asking for 0x1 again
    // leaves it alone.
    if (mask & ~s->mask)
      s->last_sent = 0;
    s->mask |= mask;
  } else {
    auto owned = std::make_unique<ps4Subscription>();
    owned->subscriber = subscriber;
    owned->topic = this;
    owned->mask = mask;
    s = owned.get();
    m_subscriptions.push_back(std::move(owned));
    subscriber->AddHeld(s);
  }
  AssureDataSupply(mask);
  // A topic that has already been updated is queued at once, so a late subscriber need not wait
  // for the next change.
  if (m_notificationCount > 0)
    subscriber->QueueTopicUpdate(s);
  return s;
}

void ps4TopicImpl::ReleaseFromLinks(uint32_t released) {
  if (released == 0)
    return;
  // Works on a copy of the list because Unsubscribe calls back into the publisher. Only the
  // overlap is given up: releasing 0x2 from a link subscribed to 0x3 asks the publisher to drop
  // 0x2 alone.
  std::vector<ps4PublisherLink *> links;
  for (auto &link : m_links)
    links.push_back(link.get());
  for (ps4PublisherLink *link : links)
    if (link->active && (link->subscribed & released) && link->publisher)
      link->publisher->Unsubscribe(link, link->subscribed & released);
}

void ps4TopicImpl::WithdrawAllLinks() {
  std::vector<ps4PublisherLink *> links;
  for (auto &link : m_links)
    links.push_back(link.get());
  for (ps4PublisherLink *link : links) {
    ps4Publisher *p = link->publisher;
    if (!p)
      continue;
    if (ps4ExternalFeed *feed = p->GetExternalFeed()) {
      // An external feed may refuse, and then the link keeps its active state and bits; an
      // ordinary publisher's link is cleared unconditionally.
      if (feed->Unsubscribe(m_name, link->subscribed)) {
        link->active = false;
        link->subscribed = 0;
      }
    } else {
      p->UnsubscribeAll(link);
      link->subscribed = 0;
    }
  }
  m_interest = 0;
}

bool ps4TopicImpl::RemoveSubscription(ps4Subscriber *subscriber) {
  const auto it = std::find_if(m_subscriptions.begin(), m_subscriptions.end(),
                               [&](const auto &s) { return s->subscriber == subscriber; });
  if (it == m_subscriptions.end())
    return false;
  // Ownership leaves the vector first, so the subscriber's ForgetHeld gets a live object that the
  // list no longer contains; it is destroyed on return.
  std::unique_ptr<ps4Subscription> gone = std::move(*it);
  m_subscriptions.erase(it);
  if (subscriber)
    subscriber->ForgetHeld(gone.get());
  // The probe stays supplied whoever watches it.
  if (!m_isProbe) {
    if (!m_subscriptions.empty()) {
      // The old interest must be read before RecomputeInterest overwrites it. With 0x7 before and
      // 0x5 after, only 0x2 is released, as other subscribers still need the rest.
      const uint32_t before = m_interest;
      const uint32_t after = RecomputeInterest();
      ReleaseFromLinks(before & ~after);
    } else {
      WithdrawAllLinks();
    }
  }
  return true;
}

ps4Subscription *ps4TopicImpl::FindSubscription(const ps4Subscriber *subscriber) const {
  for (const auto &s : m_subscriptions)
    if (s->subscriber == subscriber)
      return s.get();
  return nullptr;
}

ps4PublisherLink *ps4TopicImpl::AddPublisherLink(ps4Publisher *publisher, uint32_t mask) {
  if (ps4PublisherLink *link = FindPublisherLink(publisher)) {
    // An existing link only collects the bits as pending; subscribing is left to the caller. The
    // queued flag is set when the link already carries bits outside the mask, such as 0x3 against
    // 0x1.
    link->pending_subscribe |= mask;
    if (link->subscribed & ~mask)
      link->flags |= kLinkQueued;
    return link;
  }
  auto owned = std::make_unique<ps4PublisherLink>();
  owned->publisher = publisher;
  owned->topic = this;
  owned->pending_subscribe = mask;
  owned->request_time = plat::GetSystemTimeAsFileTime();
  ps4PublisherLink *link = owned.get();
  m_links.push_back(std::move(owned));
  publisher->AddLink(link);
  return link;
}

bool ps4TopicImpl::RemovePublisherLink(ps4Publisher *publisher) {
  const auto it =
      std::find_if(m_links.begin(), m_links.end(), [&](const auto &link) { return link->publisher == publisher; });
  if (it == m_links.end())
    return false;
  std::unique_ptr<ps4PublisherLink> gone = std::move(*it);
  m_links.erase(it);
  if (publisher)
    publisher->ForgetLink(gone.get());
  return true;
}

ps4PublisherLink *ps4TopicImpl::FindPublisherLink(const ps4Publisher *publisher) const {
  for (const auto &link : m_links)
    if (link->publisher == publisher)
      return link.get();
  return nullptr;
}

void ps4TopicImpl::ResubscribeLink(ps4Publisher *publisher) {
  if (ps4PublisherLink *link = FindPublisherLink(publisher))
    publisher->Subscribe(link);
}

uint32_t ps4TopicImpl::RecomputeInterest() {
  // Rebuilt from subscriptions alone, so bits put into m_interest by SetInterestMask or
  // AssureDataSupply without a subscriber are lost.
  uint32_t mask = 0;
  for (const auto &s : m_subscriptions)
    mask |= s->mask;
  m_interest = mask;
  return mask;
}

bool ps4TopicImpl::AssureDataSupplyFor(uint32_t mask) {
  // Bits nobody wants are dropped first, because AssureDataSupply would otherwise add them to the
  // interest.
  mask &= m_interest;
  if (mask == 0)
    return false;
  AssureDataSupply(mask);
  return true;
}

void ps4TopicImpl::ReleaseUnneeded(ps4Subscriber *subscriber) {
  if (m_isProbe)
    return;
  for (const auto &s : m_subscriptions) {
    if (s->subscriber != subscriber)
      continue;
    // Has an effect once the subscription's mask has been narrowed: the stored interest still
    // shows the old bits, and the difference is what can be released.
    const uint32_t before = m_interest;
    const uint32_t after = RecomputeInterest();
    ReleaseFromLinks(before & ~after);
  }
}

void ps4TopicImpl::AssureDataSupply(uint32_t mask) {
  m_interest |= mask;
  const bool logging = m_manager->IsFeedRoutingMode();
  struct Candidate {
    ps4Publisher *publisher = nullptr;
    int16_t cost = 0;
  };
  std::array<Candidate, 32> candidates{};
  for (int b = 0; b < 32; ++b) {
    const uint32_t bit = 1u << b;
    if (!(mask & bit))
      continue;
    // A reference into the manager's per-bit table, so a supplier chosen below is reused by later
    // calls, including its cost at that time. An unusable one is not stored, and the next call
    // selects again.
    ps4Manager_base::Supplier &entry = m_manager->DefaultSupplier(b);
    if (entry.publisher) {
      candidates[static_cast<size_t>(b)] = {entry.publisher, entry.cost};
      continue;
    }
    ps4Publisher *p = m_manager->SelectPublisher(nullptr, bit);
    if (p) {
      const int16_t cost = p->GetCost(nullptr, bit);
      if (cost < kTarv4CostUnusable) {
        entry = {p, cost};
        candidates[static_cast<size_t>(b)] = {p, cost};
      }
    }
  }
  bool routed = false;
  if (m_manager->IsFeedRoutingMode() || m_manager->IsOptionSymbolMappingActive()) {
    for (int b = 0; b < 8; ++b) {
      if (!(mask & (1u << b)))
        continue;
      bool claimed = false;
      int16_t cost = kTarv4CostUnusable;
      ps4Publisher *p = m_manager->OverridePublisher(m_name, b, claimed, cost);
      if (p) {
        candidates[static_cast<size_t>(b)] = {p, cost};
        routed = true;
      } else {
        // With no override publisher the default candidate is cleared too, so a bit under routing
        // is left unsupplied rather than taken from the default.
        candidates[static_cast<size_t>(b)] = {};
      }
    }
  }
  uint32_t supplied = 0;
  // Releases are grouped by publisher and sent after the loop, giving one Unsubscribe per
  // publisher and leaving m_links undisturbed during the walk.
  std::map<ps4Publisher *, std::pair<uint32_t, ps4PublisherLink *>> release;
  for (auto &link : m_links) {
    if (!link->active || !(link->subscribed & mask))
      continue;
    for (int b = 0; b < 32; ++b) {
      const uint32_t bit = 1u << b;
      if (!(link->subscribed & mask & bit))
        continue;
      const Candidate &c = candidates[static_cast<size_t>(b)];
      const int16_t own = link->costs[static_cast<size_t>(b)];
      const bool other = c.publisher && c.publisher != link->publisher;
      // Once any bit was routed, every examined bit must already sit with its exact candidate, and
      // the cost margin no longer protects it. A bit without a candidate is released as well.
      const bool keep = c.publisher && own < kTarv4CostUnusable && (!routed || c.publisher == link->publisher) &&
                        !(other && own > kKeepCeiling && own - c.cost > kMoveMargin);
      if (keep) {
        supplied |= bit;
        if (logging && routed && c.publisher == link->publisher)
          BugOutLog(4, kPs4TopicSource, __LINE__,
                    "ps4TopicImpl[%s]::AssureDataSupply(0x%X) Publisher '%s' already supplying data for mask 0x%X",
                    m_name.c_str(), mask, NameOf(link->publisher), bit);
      } else {
        auto &r = release[link->publisher];
        r.first |= bit;
        r.second = link.get();
      }
    }
  }
  for (auto &[publisher, what] : release)
    if (publisher)
      publisher->Unsubscribe(what.second, what.first);
  if ((mask & ~supplied) == 0) {
    if (logging)
      BugOutLog(4, kPs4TopicSource, __LINE__,
                "ps4TopicImpl[%s]::AssureDataSupply(0x%X) All interests are already being supplied", m_name.c_str(),
                mask);
    return;
  }
  std::map<ps4Publisher *, uint32_t> supply;
  // Keeps publishers in order of their lowest bit; iterating the map would follow pointer values
  // instead.
  std::vector<ps4Publisher *> order;
  for (int b = 0; b < 32; ++b) {
    const uint32_t bit = 1u << b;
    if (!(mask & bit) || (supplied & bit))
      continue;
    const Candidate &c = candidates[static_cast<size_t>(b)];
    if (c.publisher) {
      if (!supply.count(c.publisher))
        order.push_back(c.publisher);
      supply[c.publisher] |= bit;
      if (logging)
        BugOutLog(4, kPs4TopicSource, __LINE__,
                  "ps4TopicImpl[%s]::AssureDataSupply(0x%X) Selected publisher %s for mask 0x%X", m_name.c_str(), mask,
                  NameOf(c.publisher), bit);
    } else if (logging) {
      BugOutLog(4, kPs4TopicSource, __LINE__,
                "ps4TopicImpl[%s]::AssureDataSupply(0x%X) NO Publisher available to supply data for mask 0x%X",
                m_name.c_str(), mask, bit);
    }
  }
  for (ps4Publisher *p : order) {
    const uint32_t bits = supply[p];
    // The cost is asked again for the whole group of bits, and an unusable answer leaves the group
    // without a link in this pass.
    const int16_t cost = p->GetCost(nullptr, bits);
    if (cost >= kTarv4CostUnusable)
      continue;
    ps4PublisherLink *link = AddPublisherLink(p, bits);
    // Bits and costs are recorded before Subscribe is called with the link. The group's cost is
    // stored for each bit and becomes the cost compared in the next call.
    link->subscribed |= bits;
    for (int b = 0; b < 32; ++b)
      if (bits & (1u << b))
        link->costs[static_cast<size_t>(b)] = cost;
    p->Subscribe(link);
    if (logging)
      BugOutLog(4, kPs4TopicSource, __LINE__,
                "ps4TopicImpl[%s]::AssureDataSupply(0x%X) Publish Selected publisher %s to supply data for mask 0x%X",
                m_name.c_str(), mask, NameOf(p), bits);
  }
}

} // namespace dov
