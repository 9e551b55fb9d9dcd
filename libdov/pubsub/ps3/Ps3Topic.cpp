/*
 * Connects the sessions that want a symbol with the publishers that supply it. Updates flow down:
 * ApplyUpdate merges the text into the shared record under a fresh number, and PublishUpdate
 * queues the topic with its sessions, whose next text is built from that number onward. Demand
 * flows up: a subscription's mask goes to AssureDataSupply, which picks publishers per bit and
 * subscribes through publication records. The topic owns both kinds of record while sessions and
 * publishers hold plain pointers to them, so the other side has to be told before a record is
 * destroyed.
 */
#include "libdov/pubsub/ps3/Ps3Topic.h"

#include <algorithm>
#include <cstdlib>
#include <strings.h>

#include "libdov/log/BugOut.h"
#include "libdov/pubsub/ps3/Ps3Manager.h"
#include "libdov/pubsub/ps3/Ps3Publisher.h"
#include "libdov/pubsub/ps3/Ps3Subscriber.h"
#include "platform/core/Clock.h"

namespace dov {

namespace {

constexpr const char *kPs3TopicSource = "Shared\\DovCPlusPlus\\PubSub3";
constexpr int kMoveAbove = 198;
constexpr int kMoveMargin = 30;
constexpr int kChoiceHoldSeconds = 15;

int64_t TopicNowSeconds() { return plat::UnixSecondsFromFileTime(plat::GetSystemTimeAsFileTime()); }

} // namespace

ps3TopicImpl::ps3TopicImpl(ps3Manager *manager, ps3TopicData *data) : m_manager(manager), m_data(data) {
  m_data->AddRef();
  m_name = m_data->GetName();
  m_isProbe = strcasecmp(m_name.c_str(), kProbeTopicName) == 0;
}

// Sessions and publishers are told while the records still exist, and the data reference taken in
// the constructor is given back last.
ps3TopicImpl::~ps3TopicImpl() {
  for (auto &s : m_subscriptions)
    if (s->session)
      s->session->ForgetRecord(s.get());
  for (auto &p : m_publications)
    if (p->publisher)
      p->publisher->UnregisterPublication(p.get());
  m_subscriptions.clear();
  m_publications.clear();
  m_data->Release();
}

// The cycle only moves forward. With cycle 40 and fields stamped 42 and 45, the text holds both
// and cycle becomes 45; a second call then finds nothing new, and cycle stays at 45.
std::string ps3TopicImpl::GetUpdateText(uint32_t &cycle, uint32_t mask) {
  uint32_t newest = cycle;
  std::string text = m_data->GetUpdateText(mask, cycle, newest);
  if (newest > cycle)
    cycle = newest;
  return text;
}

bool ps3TopicImpl::AppendUpdateText(uint32_t &cycle, uint32_t mask, std::string &out) {
  uint32_t newest = cycle;
  const bool appended = m_data->AppendUpdateText(mask, cycle, newest, out);
  if (newest > cycle)
    cycle = newest;
  return appended;
}

void ps3TopicImpl::ApplyUpdate(std::string_view keyed_text) {
  // The merge below mostly waits on a cold record: what the update reads
  // after it (its counters, the list of its subscriptions and the first of
  // them) is asked for now and arrives meanwhile.
  __builtin_prefetch(&m_appliedCount, 1);
  if (m_firstSubscription) {
    __builtin_prefetch(m_subscriptions.data());
    __builtin_prefetch(m_firstSubscription, 1);
  }
  const size_t message_bytes = keyed_text.size();
  // The number is taken before the merge because DecodeText stamps the changed fields with it. A
  // session whose last_cycle is lower will then find them.
  const uint32_t cycle = m_manager->NextCycle();
  m_data->DecodeText(keyed_text, cycle);
  ++m_appliedCount;
  m_appliedBytes += message_bytes;
  m_manager->CountTopicUpdate(this, message_bytes);
  PublishUpdate();
}

void ps3TopicImpl::CountBytesSent(size_t bytes) {
  ++m_sentCount;
  m_sentBytes += bytes;
  m_manager->CountTopicBytesSent(this, bytes);
}

// One shared bit is enough to count, so the result does not say that the whole mask is supplied.
int ps3TopicImpl::CountSuppliers(uint32_t mask) const {
  int n = 0;
  for (const auto &p : m_publications)
    if (p->publisher && p->publisher->IsConnected() && (p->mask & mask))
      ++n;
  return n;
}

void ps3TopicImpl::QueueAll(bool now) {
  // A session that fails while queueing may drop its records: walk by index
  // and look again at the size every time.
  for (size_t i = 0; i < m_subscriptions.size(); ++i) {
    TopicSubscription *s = m_subscriptions[i].get();
    // AddSubscription accepts a null session, so a record can hold bits with nobody to notify.
    if (!s->session)
      continue;
    if (now)
      s->session->OnTopicUpdateNow(s);
    else
      s->session->OnTopicUpdate(s);
  }
}

void ps3TopicImpl::PublishUpdate() {
  // AddSubscription tests this count to decide whether a new subscriber can be sent data at once.
  ++m_updateCount;
  ++m_publicationCount;
  m_lastPublicationTick = plat::GetTickCount64();
  QueueAll(false);
  m_manager->OnTopicUpdated(this);
  if (m_isProbe)
    m_manager->OnProbeUpdate(this);
}

// Differs from PublishUpdate in asking the sessions for immediate handling and in leaving the
// publication count and tick alone.
void ps3TopicImpl::PublishUpdateNow() {
  ++m_updateCount;
  QueueAll(true);
  m_manager->OnTopicUpdated(this);
  if (m_isProbe)
    m_manager->OnProbeUpdate(this);
}

// Goes straight to the sessions and leaves last_cycle untouched, so the next update still carries
// every field changed since the last one sent.
void ps3TopicImpl::SendText(uint32_t mask, const std::string &text) {
  if (text.empty())
    return;
  for (auto &s : m_subscriptions)
    if ((s->mask & mask) && s->session && s->session->IsConnected())
      s->session->Send(text);
}

void ps3TopicImpl::QueueCostAnswers(bool flag) {
  if (!flag)
    return;
  for (auto &s : m_subscriptions) {
    s->answer_cost = true;
    if (s->session)
      s->session->OnTopicUpdate(s.get());
  }
}

// The division drops the fraction: costs 100 and 151 give 125. A result of 0 means that no
// publication holds a bit of the mask.
int ps3TopicImpl::GetAverageCost(uint32_t mask) {
  long sum = 0;
  int n = 0;
  for (auto &p : m_publications) {
    if (!p->publisher || !(p->mask & mask))
      continue;
    sum += p->publisher->GetCost(&m_name, mask);
    ++n;
  }
  return n ? static_cast<int>(sum / n) : 0;
}

TopicSubscription *ps3TopicImpl::FindSubscription(const ps3Subscriber *session) const {
  for (auto &s : m_subscriptions)
    if (s->session == session)
      return s.get();
  return nullptr;
}

TopicSubscription *ps3TopicImpl::AddSubscription(ps3Subscriber *session, uint32_t mask) {
  TopicSubscription *record = FindSubscription(session);
  if (record) {
    // A new bit's fields may carry stamps older than last_cycle. If a session at cycle 50 adds a
    // bit whose field changed at 30, that field would be left out, so the count restarts at 0 and
    // everything is sent.
    if ((mask & ~record->mask) != 0)
      record->last_cycle = 0;
    record->mask |= mask;
  } else {
    auto owned = std::make_unique<TopicSubscription>();
    owned->session = session;
    owned->topic = this;
    owned->mask = mask;
    // The record lives on the heap, so this pointer, which the session also keeps, stays valid
    // when the vector grows.
    record = owned.get();
    m_subscriptions.push_back(std::move(owned));
    NoteFirstSubscription();
    if (session)
      session->AddRecord(record);
  }
  AssureDataSupply(mask);
  if (m_updateCount > 0 && session)
    session->OnTopicUpdate(record);
  return record;
}

// Destroys the record without telling the session, and leaves the requested mask and the
// publications as they are.
void ps3TopicImpl::ForgetSubscription(TopicSubscription *record) {
  const auto it =
      std::find_if(m_subscriptions.begin(), m_subscriptions.end(), [&](const auto &s) { return s.get() == record; });
  if (it != m_subscriptions.end())
    m_subscriptions.erase(it);
  NoteFirstSubscription();
}

void ps3TopicImpl::RemoveSubscription(ps3Subscriber *session) {
  const auto it = std::find_if(m_subscriptions.begin(), m_subscriptions.end(),
                               [&](const auto &s) { return s->session == session; });
  if (it == m_subscriptions.end())
    return;
  // Taken out of the list first so that the recomputed mask no longer counts it, yet kept alive
  // until the session has forgotten it at the end.
  std::unique_ptr<TopicSubscription> record = std::move(*it);
  m_subscriptions.erase(it);
  NoteFirstSubscription();
  if (!m_isProbe) {
    if (!m_subscriptions.empty()) {
      // Read before the recomputation overwrites it. If 0x7 was requested and the remaining
      // sessions want 0x5, 0x2 is released.
      const uint32_t old = m_requestedMask;
      const uint32_t released = old & ~RecomputeRequestedMask();
      for (auto &p : m_publications)
        if (p->published && p->publisher && (p->mask & released))
          p->publisher->UnsubscribeMask(p.get(), released);
    } else {
      for (auto &p : m_publications) {
        if (p->publisher)
          p->publisher->Unsubscribe(p.get());
        p->mask = 0;
        m_requestedMask = 0;
      }
      m_requestedMask = 0;
    }
  }
  if (record->session)
    record->session->ForgetRecord(record.get());
}

TopicPublication *ps3TopicImpl::AddPublication(ps3Publisher *publisher, uint32_t bits) {
  if (TopicPublication *p = FindPublication(publisher)) {
    // A known publisher only gathers the bits; a new query is flagged only if some bit is not yet
    // in its mask.
    p->requested |= bits;
    if ((bits & ~p->mask) != 0)
      p->flags |= kQueryPending;
    return p;
  }
  auto owned = std::make_unique<TopicPublication>();
  owned->publisher = publisher;
  owned->topic = this;
  owned->requested = bits;
  owned->request_time = plat::GetSystemTimeAsFileTime();
  owned->flags = kQueryPending;
  TopicPublication *p = owned.get();
  m_publications.push_back(std::move(owned));
  publisher->RegisterPublication(p);
  return p;
}

// The requested mask keeps its bits, so ReassureMask can still look for another supplier.
void ps3TopicImpl::RemovePublication(ps3Publisher *publisher) {
  const auto it = std::find_if(m_publications.begin(), m_publications.end(),
                               [&](const auto &p) { return p->publisher == publisher; });
  if (it == m_publications.end())
    return;
  publisher->UnregisterPublication(it->get());
  m_publications.erase(it);
}

TopicPublication *ps3TopicImpl::FindPublication(const ps3Publisher *publisher) const {
  for (auto &p : m_publications)
    if (p->publisher == publisher)
      return p.get();
  return nullptr;
}

void ps3TopicImpl::ResendPublication(ps3Publisher *publisher) {
  if (TopicPublication *p = FindPublication(publisher))
    publisher->Subscribe(p);
}

// AssureDataSupply only adds bits, so a bit that no subscription holds any longer is dropped here.
uint32_t ps3TopicImpl::RecomputeRequestedMask() {
  uint32_t mask = 0;
  for (auto &s : m_subscriptions)
    mask |= s->mask;
  m_requestedMask = mask;
  return mask;
}

// True means that some of the bits are wanted and were looked at, not that a supplier was found.
bool ps3TopicImpl::ReassureMask(uint32_t mask) {
  const uint32_t common = mask & m_requestedMask;
  if (common == 0)
    return false;
  AssureDataSupply(common);
  return true;
}

// Works from the masks as they stand, so the session's record must already be narrowed and still
// be in the list.
void ps3TopicImpl::ReleaseUnneededBits(ps3Subscriber *session) {
  if (m_isProbe)
    return;
  for (auto &s : m_subscriptions) {
    if (s->session != session)
      continue;
    const uint32_t old = m_requestedMask;
    const uint32_t released = old & ~RecomputeRequestedMask();
    if (released == 0)
      continue;
    for (auto &p : m_publications)
      if (p->published && p->publisher && (p->mask & released))
        p->publisher->UnsubscribeMask(p.get(), released);
  }
}

// Keeps a bit from bouncing between publishers. If A was chosen at second 100 and B at 105, A is
// refused until 115 and B until 120. With fewer than two publishers remembered there is no hold.
bool ps3TopicImpl::MaySelectPublisher(const ps3Publisher *publisher, int bit_index) const {
  if (!publisher || bit_index < 0 || bit_index > 31)
    return false;
  const auto &memory = m_chosen[static_cast<size_t>(bit_index)];
  if (memory.size() < 2)
    return true;
  const auto it = memory.find(publisher);
  if (it == memory.end())
    return true;
  return std::llabs(TopicNowSeconds() - it->second) >= kChoiceHoldSeconds;
}

uint32_t ps3TopicImpl::GetSubscribedMask(uint32_t mask) const {
  uint32_t out = 0;
  for (auto &s : m_subscriptions)
    out |= s->mask & mask;
  return out;
}

void ps3TopicImpl::ClearChoiceMemory() {
  for (auto &m : m_chosen)
    m.clear();
}

void ps3TopicImpl::AssureDataSupply(uint32_t m) {
  m_requestedMask |= m;
  std::array<ps3Publisher *, 32> best{};
  std::array<int, 32> best_cost{};
  for (int k = 0; k < 32; ++k) {
    best_cost[static_cast<size_t>(k)] = kCostNone;
    const uint32_t bit = 1u << k;
    if (!(m & bit))
      continue;
    // Starts above the usable range, so a selection that leaves the cost unset counts as no offer.
    int cost = 9999;
    ps3Publisher *p = m_manager->SelectPublisher(this, bit, cost, k);
    if (p && cost < kCostUnusable) {
      best[static_cast<size_t>(k)] = p;
      best_cost[static_cast<size_t>(k)] = cost;
    }
  }

  // Review the current supply: which bits each publication keeps or drops.
  std::vector<std::pair<TopicPublication *, uint32_t>> dropped;
  uint32_t kept = 0;
  for (auto &owned : m_publications) {
    TopicPublication *p = owned.get();
    if (!p->published || !(p->mask & m))
      continue;
    uint32_t drop = 0;
    for (int k = 0; k < 32; ++k) {
      const uint32_t bit = 1u << k;
      if (!(p->mask & m & bit))
        continue;
      const int c = p->cost[static_cast<size_t>(k)];
      ps3Publisher *b = best[static_cast<size_t>(k)];
      bool lose = false;
      // An unusable supply is dropped even when nobody better is on offer.
      if (c >= kCostUnusable) {
        lose = true;
      } else if (b && b != p->publisher) {
        // At cost 240 a bit moves to an offer of 205 but not to one of 210, since the gap must
        // exceed 30. At 190 it stays whatever the offer.
        if (c > kMoveAbove && c - best_cost[static_cast<size_t>(k)] > kMoveMargin)
          lose = true;
        else if (m_manager->IsRoot() && m_manager->IsSymbolMaskProvided(m_name, bit) &&
                 b->IsProvidedBySelf(m_name, bit))
          lose = true;
      }
      if (lose)
        drop |= bit;
      else
        kept |= bit;
    }
    // Drops wait until the review is over, so every publication is judged on the supply as it
    // stood.
    if (drop)
      dropped.emplace_back(p, drop);
  }
  for (auto &[p, bits] : dropped)
    p->publisher->UnsubscribeMask(p, bits);

  if ((kept & m) == m)
    return;
  // Collect the unsupplied bits per chosen publisher, in publisher order.
  std::vector<std::pair<ps3Publisher *, uint32_t>> collected;
  const int64_t now = TopicNowSeconds();
  for (int k = 0; k < 32; ++k) {
    const uint32_t bit = 1u << k;
    ps3Publisher *b = best[static_cast<size_t>(k)];
    if (!(m & bit) || (kept & bit) || !b)
      continue;
    auto it = std::find_if(collected.begin(), collected.end(), [&](const auto &e) { return e.first == b; });
    if (it == collected.end())
      collected.emplace_back(b, bit);
    else
      it->second |= bit;
    // Only bits that need a new supplier are stamped; kept bits do not renew the hold.
    m_chosen[static_cast<size_t>(k)][b] = now;
  }
  const auto &order = m_manager->Publishers();
  // A publisher missing from the manager's list gets the end position and sorts last.
  std::stable_sort(collected.begin(), collected.end(), [&](const auto &a, const auto &b) {
    const auto pos = [&](ps3Publisher *p) {
      return std::find_if(order.begin(), order.end(), [&](const auto &o) { return o.get() == p; }) - order.begin();
    };
    return pos(a.first) < pos(b.first);
  });
  for (auto &[publisher, bits] : collected) {
    // Asked again for the collected bits together. If the answer is unusable, they stay requested
    // but unsupplied until a later call.
    const int cost = publisher->GetCost(&m_name, bits);
    if (cost >= kCostUnusable)
      continue;
    TopicPublication *p = AddPublication(publisher, bits);
    // Raised only after AddPublication, which compares the bits with the old mask to decide
    // whether a query is due.
    p->mask |= bits;
    for (int k = 0; k < 32; ++k)
      if (bits & (1u << k))
        p->cost[static_cast<size_t>(k)] = static_cast<int16_t>(cost);
    publisher->Subscribe(p);
  }
}

void ps3TopicImpl::DumpTopicInfo() const {
  const char *n = m_name.c_str();
  BugOutLog(2, kPs3TopicSource, __LINE__, "ps3TopicImpl::DumpTopicInfo(%s): requestedMask=0x%X, updateCount=%u", n,
            m_requestedMask, m_updateCount);
  BugOutLog(2, kPs3TopicSource, __LINE__, "ps3TopicImpl::DumpTopicInfo(%s): Subscriber\tMask\tLastCycle", n);
  for (auto &s : m_subscriptions)
    BugOutLog(2, kPs3TopicSource, __LINE__, "%s\t0x%X\t%u", s->session ? s->session->GetName().c_str() : "?", s->mask,
              s->last_cycle);
  BugOutLog(2, kPs3TopicSource, __LINE__, "ps3TopicImpl::DumpTopicInfo(%s): Subscription Count = %d", n,
            static_cast<int>(m_subscriptions.size()));
  BugOutLog(2, kPs3TopicSource, __LINE__, "ps3TopicImpl::DumpTopicInfo(%s): Publisher\tState\tMask\tCost\tPublished",
            n);
  for (auto &p : m_publications) {
    // The lowest known cost over the publication's bits.
    unsigned lowest = 0;
    // A cost of 0 counts as unknown: costs 0, 120 and 90 give 90, and 0 is logged only when no
    // cost is known.
    for (int k = 0; k < 32; ++k)
      if ((p->mask & (1u << k)) && p->cost[static_cast<size_t>(k)] > 0 &&
          (lowest == 0 || static_cast<unsigned>(p->cost[static_cast<size_t>(k)]) < lowest))
        lowest = static_cast<unsigned>(p->cost[static_cast<size_t>(k)]);
    BugOutLog(2, kPs3TopicSource, __LINE__, "%s\t%d\t0x%X\t%u\t%d",
              p->publisher ? p->publisher->GetName().c_str() : "?", p->state, p->mask, lowest, p->published ? 1 : 0);
  }
  BugOutLog(2, kPs3TopicSource, __LINE__, "ps3TopicImpl::DumpTopicInfo(%s): Publication Count = %d", n,
            static_cast<int>(m_publications.size()));
}

} // namespace dov
