#pragma once
// How an upstream session of generations 4 and 5 prices interest bits. Its
// server announces a cost per bit for all topics ("!Quotes!*") and per topic
// link; an external feed object quotes its own. Lower is better; 0 is not
// announced yet and never beats an announced cost.
#include <array>
#include <cstdint>
#include <string>

namespace dov::pubcost {

using CostTable = std::array<int16_t, 32>;

// Stores the cost in every bit of bits.
inline void SetCosts(CostTable &table, uint32_t bits, int16_t cost) {
  for (int b = 0; b < 32; ++b)
    if (bits & (1u << b))
      table[static_cast<size_t>(b)] = cost;
}

// Sets the all-topics cost of the bits; returns the bits whose cost changed.
inline uint32_t SetAllTopicsCost(CostTable &table, uint32_t bits, int16_t cost) {
  uint32_t changed = 0;
  for (int b = 0; b < 32; ++b) {
    const uint32_t bit = 1u << b;
    if ((bits & bit) && table[static_cast<size_t>(b)] != cost) {
      table[static_cast<size_t>(b)] = cost;
      changed |= bit;
    }
  }
  return changed;
}

// The dearest announced cost of the mask's bits in the all-topics table;
// none when no bit has one.
inline int16_t TableCost(const CostTable &table, uint32_t mask, int16_t none) {
  int highest = 0;
  for (int b = 0; b < 32; ++b) {
    const int c = table[static_cast<size_t>(b)];
    if ((mask & (1u << b)) && c > 0 && c < none && c > highest)
      highest = c;
  }
  return static_cast<int16_t>(highest ? highest : none);
}

// The cost of the mask's bits (a link's subscribed bits without a mask):
// an external feed's quote, kept in the link and, asked for no topic, as
// the floor of the session's table; else the dearest cost the active link
// was given; else the dearest of the table.
template <class Feed, class Link>
int16_t PublisherCost(Feed *feed, Link *link, CostTable &table, const std::string *name, uint32_t mask, int16_t none) {
  if (feed) {
    const int16_t cost = feed->GetCost(name, mask);
    if (link)
      SetCosts(link->costs, mask ? mask : link->subscribed, cost);
    if (!name)
      for (int b = 0; b < 32; ++b)
        if ((mask & (1u << b)) && table[static_cast<size_t>(b)] < cost)
          table[static_cast<size_t>(b)] = cost;
    return cost;
  }
  if (link && link->active) {
    const uint32_t bits = mask ? mask : link->subscribed;
    int highest = 0;
    for (int b = 0; b < 32; ++b) {
      const int c = link->costs[static_cast<size_t>(b)];
      if ((bits & (1u << b)) && c < 32000 && c > highest)
        highest = c;
    }
    if (highest != 0)
      return static_cast<int16_t>(highest);
  }
  return TableCost(table, mask, none);
}

// The cost of a publisher's link to the named topic (none named: its
// table), as PublisherCost prices it.
template <class Manager, class Publisher, class Feed>
int16_t LinkCost(Manager &manager, Publisher *publisher, Feed *feed, CostTable &table, const std::string *name,
                 uint32_t mask, int16_t none) {
  decltype(manager.FindTopic(*name)->FindPublisherLink(publisher)) link = nullptr;
  if (name)
    if (auto *topic = manager.FindTopic(*name))
      link = topic->FindPublisherLink(publisher);
  return PublisherCost(feed, link, table, name, mask, none);
}

// A cost the server announced for all topics: the bits whose cost changed
// lose their supplier (forgotten for the named publisher, or whoever holds
// them) and are announced downstream; bit 31 (a feed went up or down) also
// asks for supply again, announces itself and may drop the clients when
// every feed is down.
template <class Manager, class Publisher>
void ApplyAllTopicsCost(Manager &manager, Publisher *forget, CostTable &table, uint32_t bits, int16_t cost) {
  constexpr uint32_t kFeedBit = 0x80000000u;
  const uint32_t changed = SetAllTopicsCost(table, bits, cost);
  manager.ForgetSupplier(forget, changed);
  if (changed)
    manager.BroadcastCost(changed);
  if (bits & kFeedBit) {
    manager.AssureDataSupply();
    manager.BroadcastCost(kFeedBit);
    manager.DisconnectClientsIfAllFeedsAreDown();
  }
}

} // namespace dov::pubcost
