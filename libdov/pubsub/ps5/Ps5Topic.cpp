/*
 * Keeps one symbol supplied and passes its data on. AddSubscriber records which interest bits a
 * downstream session wants and asks AssureDataSupply for them, which picks feed groups;
 * AssureGroup then chooses publishers from the manager's supplier table and subscribes to them
 * through publisher links. Items come back through OnData, which relays the frame to the
 * interested sessions and then hands the item to the manager. When subscribers leave or want less,
 * RecomputeInterest rebuilds the combined mask and the bits nobody wants any more are released
 * upstream. Links are owned here by unique_ptr while sessions are given raw pointers, so a session
 * has to forget a link before it is erased.
 */
#include "libdov/pubsub/ps5/Ps5Topic.h"

#include <algorithm>
#include <map>
#include <strings.h>

#include "libdov/pubsub/ps5/Ps5Manager.h"
#include "libdov/pubsub/ps5/Ps5Publisher.h"
#include "libdov/pubsub/ps5/Ps5Subscriber.h"
#include "platform/core/Clock.h"

namespace dov {

namespace {

constexpr uint32_t kBit30 = 0x40000000u;
// Bits a query topic never asks of groups 1 and 2.
constexpr uint32_t kNotGroup1 = 0x2B6;
constexpr uint32_t kNotGroup2 = 0x7F000149;

// True only when the letter ends the name or is followed by the query separator: with T and V,
// "ABC-T" and "ABC-T|x" match, "ABC-TX" does not. A dash at the very end has no letter to test.
bool SuffixLetter(std::string_view name, size_t dash, char a, char b) {
  if (dash + 1 >= name.size())
    return false;
  const char c = name[dash + 1];
  if (c != a && c != b)
    return false;
  return dash + 2 == name.size() || name[dash + 2] == '|';
}

} // namespace

// An item passes a link that has at least one of these bits. A quote gives 0x12, so bit 1 or bit 4
// is enough. The 0 of an unknown type matches no link.
uint32_t Tarv5DataTypeInterestMask(uint8_t data_type) {
  switch (data_type) {
  case kTarv5Trade:
  case kTarv5TradeSummary:
  case kTarv5Summary:
  case kTarv5Cancel:
  case kTarv5Correction:
    return 0x40000009u;
  case kTarv5Quote:
    return 0x12u;
  case kTarv5BestQuoteA:
  case kTarv5BestQuoteB:
  case kTarv5BestQuoteBoth:
    return 0x24u;
  default:
    return 0;
  }
}

// Each result includes 0xC00, so a link with bit 10 or 11 takes items of every market center. The
// other bits narrow by center: 'N' gives 0x4C00, which adds bit 14, and 'I' gives 0x8C00, which
// adds bit 15.
uint32_t Tarv5MarketCenterInterestMask(char market_center) {
  switch (market_center) {
  case 'A':
    return 0x3C00u;
  case 'B':
  case 'C':
  case 'M':
  case 'X':
    return 0x600C00u;
  case 'D':
  case 'E':
  case 'Q':
    return 0x180C00u;
  case 'I':
    return 0x8C00u;
  case 'N':
    return 0x4C00u;
  case 'P':
    return 0x30C00u;
  case 'T':
    return 0x40C00u;
  case 'W':
    return 0x800C00u;
  default:
    return 0xC00u;
  }
}

// The name is copied from the record, and a null record leaves it empty. The suffix flags are
// fixed here and later decide the feed group.
ps5TopicImpl::ps5TopicImpl(ps5Manager *manager, CTarv5Data *data)
    : m_manager(manager), m_data(data), m_name(data ? data->Symbol : std::string()) {
  const size_t dash = m_name.rfind('-');
  if (dash != std::string::npos) {
    m_suffix = true;
    m_tvSuffix = SuffixLetter(m_name, dash, 'T', 'V');
    m_mSuffix = SuffixLetter(m_name, dash, 'M', 'M');
  }
  m_isProbe = strcasecmp(m_name.c_str(), kTarv5ProbeTopic) == 0;
}

ps5TopicImpl::~ps5TopicImpl() {
  // Subscribers go before publisher links, because removing the last subscriber calls DropTopic on
  // links that must still exist. The loop looks at the front again each time, since
  // RemoveSubscriber erases from the same vector.
  while (!m_subscribers.empty()) {
    ps5Subscriber *session = m_subscribers.front()->session;
    if (session)
      session->ForgetLink(m_subscribers.front().get());
    if (!session || !RemoveSubscriber(session))
      m_subscribers.erase(m_subscribers.begin());
  }
  while (!m_links.empty()) {
    ps5PublisherLink *link = m_links.front().get();
    if (link->publisher)
      link->publisher->ForgetLink(link);
    m_links.erase(m_links.begin());
  }
  m_data = nullptr;
}

bool ps5TopicImpl::Decode(uint8_t data_type, uint8_t market_center, const BinaryMessageReader &reader) {
  // The signed cast refuses 0 and everything from 128 up: type 136 becomes -120. Reply items
  // therefore never change the symbol's record.
  if (!m_data || static_cast<int8_t>(data_type) <= 0)
    return false;
  // Decoding from a copy leaves the caller's reader at the item's first field.
  BinaryMessageReader copy = reader;
  return m_data->Decode(data_type, market_center, copy);
}

void ps5TopicImpl::CountSent(size_t bytes) {
  ++m_sentCount;
  m_sentBytes += bytes;
  m_manager->CountTopicSent(this, bytes);
}

void ps5TopicImpl::Resupply() {
  if (m_interest != 0)
    AssureDataSupply(m_interest, -1);
}

int ps5TopicImpl::CountSupplyingPublishers(uint32_t bits) const {
  int n = 0;
  // One shared bit is enough here, whereas GetSupplierName wants a link that holds all the bits.
  for (auto &link : m_links)
    if (link->publisher && link->publisher->IsConnectedForSupply() && (link->subscribed & bits))
      ++n;
  return n;
}

void ps5TopicImpl::OnData(uint8_t data_type, uint8_t market_center, std::string_view message,
                          BinaryMessageReader &reader, const std::string &extra) {
  ++m_updateCount;
  m_manager->CountTopicUpdate(this, message.size());
  // The relay sends the raw frame and does not touch the reader, so the manager still gets it at
  // the first field.
  if (!m_subscribers.empty())
    RelayToSubscribers(data_type, market_center, message);
  m_manager->OnTopicData(this, data_type, market_center, reader, extra);
  if (m_isProbe)
    m_manager->MeasureLatency();
}

void ps5TopicImpl::RelayToSubscribers(uint8_t data_type, uint8_t market_center, std::string_view message) {
  const bool reply = data_type >= kTarv5HistoricalTrades;
  const uint32_t kind = Tarv5DataTypeInterestMask(data_type);
  const uint32_t centers = Tarv5MarketCenterInterestMask(static_cast<char>(market_center));
  const bool option = m_data && m_data->IsOption;
  for (auto &link : m_subscribers) {
    // Replies skip both filters. Other items need a kind bit and, unless the symbol is an option,
    // a center bit. A quote (0x12) from 'N' (0x4C00) reaches a link with mask 0x4002; a link with
    // 0x8002 gets it only for an option.
    if (!reply && (!(link->mask & kind) || (!(link->mask & centers) && !option)))
      continue;
    // Only a Send that returns 0 enters the sent counters.
    if (link->session && link->session->IsReadyForData() && link->session->Send(message) == 0)
      CountSent(message.size());
  }
}

void ps5TopicImpl::Replay() {
  if (!m_data || m_data->LastType == 0)
    return;
  // The leading zero byte is the message type of a topic data frame; Encode appends the rest. The
  // last item thus runs through OnData as if it had just arrived.
  std::string message(1, '\0');
  if (!m_data->Encode(message))
    return;
  BinaryMessageReader reader(message);
  // Skipping the type byte and reading name, type and center brings the reader to the first field,
  // where OnData expects it.
  reader.Seek(1);
  std::string symbol;
  uint8_t type = 0, center = 0;
  if (reader.ReadString(symbol) && reader.ReadByte(type) && reader.ReadByte(center))
    OnData(type, center, message, reader, std::string());
  if (m_data) {
    // With LastType at 0 a second Replay does nothing until another item has been decoded.
    m_data->LastType = 0;
    m_data->LastQuoteKey = 0;
  }
}

void ps5TopicImpl::SendToSubscribers(uint32_t bits, std::string_view message) {
  for (auto &link : m_subscribers)
    if ((link->mask & bits) && link->session && link->session->IsConnected())
      link->session->Send(message);
}

void ps5TopicImpl::SendCostsToSubscribers(const void *marker) {
  // The pointer serves only as a switch: null means no costs are sent.
  if (!marker)
    return;
  for (auto &link : m_subscribers)
    if (link->session && link->session->IsConnected())
      link->session->SendCosts(m_name, link->mask);
}

// Integer mean over the links that supply at least one of the bits: costs 100 and 151 give 125.
// The result is also 0 when no link supplies them.
int16_t ps5TopicImpl::GetAverageCost(uint32_t bits) {
  int sum = 0, n = 0;
  for (auto &link : m_links)
    if (link->publisher && (link->subscribed & bits)) {
      sum += link->publisher->GetCost(&m_name, bits);
      ++n;
    }
  return static_cast<int16_t>(n ? sum / n : 0);
}

ps5SubscriberLink *ps5TopicImpl::AddSubscriber(ps5Subscriber *session, uint32_t bits) {
  ps5SubscriberLink *link = FindSubscriberLink(session);
  if (link) {
    // New bits put the link's state back to 0; asking again for bits it already has leaves the
    // state alone. The mask only grows here: 0x9 asked for 0x12 becomes 0x1B.
    if ((bits & ~link->mask) != 0)
      link->state = 0;
    link->mask |= bits;
  } else {
    m_subscribers.push_back(std::make_unique<ps5SubscriberLink>(ps5SubscriberLink{session, this, bits, 0, 0}));
    link = m_subscribers.back().get();
    if (session)
      session->AddLink(link);
  }
  AssureDataSupply(bits, -1);
  return link;
}

void ps5TopicImpl::ReleaseDropped(uint32_t dropped) {
  if (dropped == 0)
    return;
  // The walk uses copied pointers, so it does not depend on the m_links vector staying unchanged
  // while publishers are called.
  std::vector<ps5PublisherLink *> links;
  for (auto &l : m_links)
    links.push_back(l.get());
  for (ps5PublisherLink *link : links)
    if (link->active && link->publisher && (link->subscribed & dropped))
      link->publisher->Unsubscribe(link, dropped);
}

// The session is not told, so a caller that keeps it alive must have it forget the link first, as
// the destructor does.
bool ps5TopicImpl::RemoveSubscriber(ps5Subscriber *session) {
  const auto it =
      std::find_if(m_subscribers.begin(), m_subscribers.end(), [&](const auto &l) { return l->session == session; });
  if (it == m_subscribers.end())
    return false;
  m_subscribers.erase(it);
  if (m_subscribers.empty()) {
    // With the last subscriber gone each publisher drops the whole topic instead of single bits.
    std::vector<ps5PublisherLink *> links;
    for (auto &l : m_links)
      links.push_back(l.get());
    for (ps5PublisherLink *link : links)
      if (link->publisher)
        link->publisher->DropTopic(link);
    m_interest = 0;
  } else {
    // The old mask is saved because RecomputeInterest overwrites m_interest. If 0x1B shrinks to
    // 0x9, the bits 0x12 are released.
    const uint32_t old = m_interest;
    ReleaseDropped(old & ~RecomputeInterest());
  }
  return true;
}

ps5SubscriberLink *ps5TopicImpl::FindSubscriberLink(const ps5Subscriber *session) const {
  for (auto &l : m_subscribers)
    if (l->session == session)
      return l.get();
  return nullptr;
}

ps5PublisherLink *ps5TopicImpl::AddPublisherLink(ps5Publisher *publisher, uint32_t bits, int group) {
  // There is one link per publisher: a second request adds its bits to the existing link, which
  // keeps its first feed group. It is queued again only for bits not yet in subscribed.
  if (ps5PublisherLink *link = FindPublisherLink(publisher)) {
    link->pending_subscribe |= bits;
    if ((bits & ~link->subscribed) != 0)
      link->flags |= kTarv5LinkQueued;
    return link;
  }
  auto link = std::make_unique<ps5PublisherLink>();
  link->publisher = publisher;
  link->topic = this;
  link->pending_subscribe = bits;
  link->request_time = plat::GetSystemTimeAsFileTime();
  link->flags = kTarv5LinkQueued;
  link->feed_group = group;
  m_links.push_back(std::move(link));
  ps5PublisherLink *raw = m_links.back().get();
  if (publisher)
    publisher->AddLink(raw);
  return raw;
}

void ps5TopicImpl::RemovePublisherLink(ps5Publisher *publisher) {
  const auto it =
      std::find_if(m_links.begin(), m_links.end(), [&](const auto &l) { return l->publisher == publisher; });
  if (it == m_links.end())
    return;
  // The publisher lets go of the link first, because the erase below frees it.
  if (publisher)
    publisher->ForgetLink(it->get());
  m_links.erase(it);
}

ps5PublisherLink *ps5TopicImpl::FindPublisherLink(const ps5Publisher *publisher) const {
  for (auto &l : m_links)
    if (l->publisher == publisher)
      return l.get();
  return nullptr;
}

void ps5TopicImpl::RequestPublisherBits(ps5Publisher *publisher, uint32_t bits) {
  if (ps5PublisherLink *link = FindPublisherLink(publisher)) {
    link->pending_subscribe |= bits;
    publisher->Subscribe(link);
  }
}

// The mask is rebuilt from the subscriber links alone, so bits put into m_interest by other means
// disappear.
uint32_t ps5TopicImpl::RecomputeInterest() {
  uint32_t mask = 0;
  for (auto &l : m_subscribers)
    mask |= l->mask;
  m_interest = mask;
  return mask;
}

bool ps5TopicImpl::ResupplyBits(uint32_t bits) {
  // Bits that nobody wants are cut away, and false tells the caller that nothing was requested.
  bits &= m_interest;
  if (bits == 0)
    return false;
  AssureDataSupply(bits, -1);
  return true;
}

void ps5TopicImpl::OnSubscriberChange(ps5Subscriber *session) {
  if (!FindSubscriberLink(session))
    return;
  // Meant for a link whose mask has already been changed by the caller. It only releases what fell
  // away; supply for added bits is requested by AddSubscriber.
  const uint32_t old = m_interest;
  ReleaseDropped(old & ~RecomputeInterest());
}

bool ps5TopicImpl::GetSupplierName(uint32_t bits, std::string &out) const {
  for (auto &l : m_links)
    if (l->publisher && (l->subscribed & bits) == bits) {
      out = l->publisher->GetName();
      if (out.empty())
        out = "?";
      return true;
    }
  return false;
}

bool ps5TopicImpl::HasQuery(const std::string &id) const { return !id.empty() && m_queries.count(id) > 0; }

bool ps5TopicImpl::AddQuery(std::string &id) {
  const bool added = !id.empty() && m_queries.insert(id).second;
  // The caller's id is emptied even when it was a duplicate, so a caller that still needs it must
  // keep a copy.
  id.clear();
  return added;
}

void ps5TopicImpl::RemoveQuery(std::string &id) {
  m_queries.erase(id);
  id.clear();
}

// ---- supply ------------------------------------------------------------------------------------

void ps5TopicImpl::AssureDataSupply(uint32_t bits, int group) {
  if (group < 0) {
    group = 0;
    if (m_manager->IsFeedRoutingMode()) {
      // m_suffix is also set for the T, V and M names, so it has to be tested last.
      if (m_tvSuffix)
        group = 3;
      else if (m_mSuffix)
        group = 5;
      else if (m_suffix)
        group = 4;
      else {
        // A name without a suffix is asked of groups 1 and 2 and then, through the last call
        // below, of group 0 as well. For a query, trade bits (0x40000009) go to group 1 but not 2,
        // and quote bits (0x12) to group 2 but not 1.
        const bool query = m_name.find('|') != std::string::npos;
        if (!(query && (bits & kNotGroup1)))
          AssureGroup(bits, 1);
        if (!(query && (bits & kNotGroup2)))
          AssureGroup(bits, 2);
      }
    }
  }
  if (group >= kTarv5FeedGroups)
    return;
  AssureGroup(bits, group);
}

void ps5TopicImpl::AssureGroup(uint32_t bits, int group) {
  if (group < 0 || group >= kTarv5FeedGroups)
    return;
  // The interest is noted before a supplier is sought, so Resupply can ask again for bits that
  // find none now.
  m_interest |= bits;
  // Fill the supplier table for the bits that have no supplier yet.
  std::vector<ps5Publisher *> known;
  for (int b = 0; b < 32; ++b)
    if (ps5Publisher *p = m_manager->SupplierEntry(group, b).publisher)
      if (std::find(known.begin(), known.end(), p) == known.end())
        known.push_back(p);
  for (int b = 0; b < 32; ++b) {
    const uint32_t bit = 1u << b;
    if (!(bits & bit))
      continue;
    ps5Manager::Supplier &entry = m_manager->SupplierEntry(group, b);
    // The table belongs to the manager, and a supplier already entered for this group and bit is
    // kept.
    if (entry.publisher)
      continue;
    ps5Publisher *p = m_manager->SelectPublisher(nullptr, bit, true, group);
    if (!p)
      continue;
    int16_t cost = p->GetCost(nullptr, bit);
    if (cost >= kTarv5CostUnusable)
      continue;
    // A publisher new to the group gives way to one already in its table that is connected and
    // usable, even at a higher cost: a connected one at 300 is taken over a newcomer at 50.
    if (!known.empty() && std::find(known.begin(), known.end(), p) == known.end()) {
      for (ps5Publisher *k : known) {
        const int16_t c = k->GetCost(nullptr, bit);
        if (k->IsConnectedForSupply() && c < kTarv5CostUnusable) {
          p = k;
          cost = c;
          break;
        }
      }
    }
    entry = ps5Manager::Supplier{p, cost};
    if (std::find(known.begin(), known.end(), p) == known.end())
      known.push_back(p);
  }
  // The option override of a distribution tree.
  bool override_on = false;
  if (m_manager->IsFeedRoutingMode() && (bits & kBit30)) {
    bool claimed = false;
    int16_t cost = kTarv5CostUnusable;
    if (ps5Publisher *p = m_manager->OverridePublisher(m_name, kBit30, claimed, cost)) {
      m_manager->SupplierEntry(group, 30) = ps5Manager::Supplier{p, cost};
      override_on = true;
    } else if (claimed) {
      // The name is claimed but has no publisher, so bit 30 loses its supplier; links then give
      // the bit up below and it is not placed again in this pass.
      m_manager->SupplierEntry(group, 30).publisher = nullptr;
    }
  }
  // Which bits the links keep.
  uint32_t kept = 0;
  // Bits to give up are collected first and unsubscribed after the loop, so publishers are not
  // called while m_links is being walked.
  std::vector<std::pair<ps5PublisherLink *, uint32_t>> give_up;
  for (auto &l : m_links) {
    ps5PublisherLink *link = l.get();
    // Bits on an inactive link do not count as kept, so they are requested again below.
    if (link->feed_group != group || !link->active || !(link->subscribed & bits))
      continue;
    uint32_t gone = 0;
    for (int b = 0; b < 32; ++b) {
      const uint32_t bit = 1u << b;
      if (!(link->subscribed & bits & bit))
        continue;
      const ps5Manager::Supplier &t = m_manager->SupplierEntry(group, b);
      const int c = link->costs[static_cast<size_t>(b)];
      // The link's stored cost is compared with the table's. At 230 against 190 the bit moves; at
      // 230 against 205 the gap is too small, and at 190 against 100 the current cost is low
      // enough to stay.
      const bool give = !t.publisher || c >= kTarv5CostUnusable ||
                        (b == 30 && override_on && t.publisher != link->publisher) ||
                        (t.publisher != link->publisher && c > 198 && c - t.cost > 30);
      if (give)
        gone |= bit;
      else
        kept |= bit;
    }
    if (gone)
      give_up.emplace_back(link, gone);
  }
  for (auto &[link, gone] : give_up)
    if (link->publisher)
      link->publisher->Unsubscribe(link, gone);
  if (override_on && m_name.find('|') != std::string::npos)
    return;
  const uint32_t missing = bits & ~kept;
  if (missing == 0)
    return;
  // Missing bits are gathered so that each publisher gets one request: 0x1B may split into 0x9 for
  // one and 0x12 for another.
  std::map<ps5Publisher *, uint32_t> by_publisher;
  for (int b = 0; b < 32; ++b)
    if (missing & (1u << b))
      if (ps5Publisher *p = m_manager->SupplierEntry(group, b).publisher)
        by_publisher[p] |= 1u << b;
  for (auto &[p, pbits] : by_publisher) {
    const int16_t cost = p->GetCost(nullptr, pbits);
    if (cost >= kTarv5CostUnusable)
      continue;
    ps5PublisherLink *link = AddPublisherLink(p, pbits, group);
    // This must follow AddPublisherLink, which compares the new bits with subscribed to decide
    // whether the link is queued.
    link->subscribed |= pbits;
    for (int b = 0; b < 32; ++b)
      if (pbits & (1u << b))
        link->costs[static_cast<size_t>(b)] = cost;
    p->Subscribe(link);
  }
}

} // namespace dov
