#pragma once
// What an order list and an order-list group do alike with their items,
// whatever the item type: look an item up by its symbol, add one, and count
// the money figures and totals. Included by the sources of the two owners
// only, so that their headers stay light. User-interface thread only.
#include <map>
#include <memory>
#include <string>

#include "app/tools/lists/ListItem.h"
#include "app/tools/lists/ListTotals.h"
#include "platform/core/Clock.h"

namespace qel {

class ListStation;

template <class Item> using ListItemMap = std::map<std::string, std::unique_ptr<Item>>;

// The item keyed by the text, or, for an option text, by the text without
// its open or close words; null when none.
template <class Item> Item *FindListItem(const ListItemMap<Item> &items, const std::string &symbol) {
  auto it = items.find(symbol);
  if (it != items.end())
    return it->second.get();
  const std::string stripped = ListSymbolWithoutOpenClose(symbol);
  if (stripped.empty())
    return nullptr;
  it = items.find(stripped);
  return it == items.end() ? nullptr : it->second.get();
}

// The item found for the text, else a new one under its security symbol;
// null when the text gives no security symbol.
template <class Item> Item *AddListItem(ListItemMap<Item> &items, const std::string &symbol, double targetQuantity) {
  if (Item *found = FindListItem(items, symbol))
    return found;
  auto item = std::make_unique<Item>();
  item->SetSymbol(symbol);
  if (item->GetSecuritySymbol().empty())
    return nullptr;
  item->m_targetQuantity = targetQuantity;
  item->m_lastChange = plat::GetSystemTimeAsFileTime();
  Item *added = item.get();
  const std::string key = added->GetSecuritySymbol();
  items.emplace(key, std::move(item));
  return added;
}

// Every item's money figures, then the totals from scratch. An item type
// answers Extras(): what it adds besides its own counts.
template <class Item>
void RecalculateListTotals(const ListItemMap<Item> &items, ListTotals &totals, ListStation *station) {
  totals = ListTotals{};
  for (const auto &[key, item] : items) {
    const ListItemPrices prices = PricesOf(item->m_security);
    const ListItemExtras extras = item->Extras();
    item->m_money = ComputeItemMoney(*item, prices, extras);
    AddItemToTotals(totals, *item, extras, prices, ListRateToUsd(station, item->m_security));
  }
  FinishTotals(totals);
}

// The target quantities valued at bid, ask and last, over the items with a
// security.
template <class Item>
void ComputeListTargetValues(const ListItemMap<Item> &items, ListTotals &totals, ListStation *station) {
  totals.targetValueBid = totals.targetValueAsk = totals.targetValueLast = 0;
  for (const auto &[key, item] : items) {
    if (!item->m_security)
      continue;
    const ListItemPrices prices = PricesOf(item->m_security);
    const double rate = ListRateToUsd(station, item->m_security);
    totals.targetValueBid += item->m_targetQuantity * prices.bid * rate;
    totals.targetValueAsk += item->m_targetQuantity * prices.ask * rate;
    totals.targetValueLast += item->m_targetQuantity * prices.last * rate;
  }
}

} // namespace qel
