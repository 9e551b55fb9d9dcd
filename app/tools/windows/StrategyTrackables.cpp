/*
 * Builds a flat StrategyTrackable record for an order list, a basket or a driver order, and turns
 * a record into the id a strategy tracks or an id back into a record. Entries gathers records
 * without filtering, and Offered is the separate test a caller applies to each one. TrackedId and
 * EntryOf look the object up again through the roles instead of relying on the record, so an
 * object dropped in between gives none. A missing role or manager is treated like an empty
 * collection.
 */
#include "app/tools/windows/StrategyTrackables.h"

#include "app/foundation/BranchOwnership.h"
#include "app/foundation/TraderRights.h"
#include "app/orders/DotOrder.h"
#include "app/orders/MasterOrder.h"
#include "app/tools/baskets/Basket.h"
#include "app/tools/baskets/BasketCollection.h"
#include "app/tools/baskets/BasketEngineSource.h"
#include "app/tools/baskets/DocumentBaskets.h"
#include "app/tools/lists/CurrentListChoice.h"
#include "app/tools/lists/ListBooks.h"
#include "app/tools/lists/Lizt.h"
#include "app/tools/lists/LiztCollection.h"
#include "app/tools/strategy/StrategyManager.h"
#include "app/tools/strategy/StrategyManagerSource.h"

namespace qel {

StrategyTrackables::StrategyTrackables(const Roles &roles)
    : m_lists(roles.lists), m_baskets(roles.baskets), m_currentList(roles.currentList), m_strategies(roles.strategies),
      m_drivers(roles.drivers), m_branches(roles.branches), m_rights(roles.rights) {}

LiztCollection *StrategyTrackables::Lists() const { return m_lists ? m_lists->Lizts() : nullptr; }

BasketCollection *StrategyTrackables::Baskets() const {
  DocumentBaskets *engine = m_baskets ? m_baskets->Engine() : nullptr;
  return engine ? engine->Collection() : nullptr;
}

std::vector<std::string> StrategyTrackables::DriverNames() {
  return m_drivers ? m_drivers->Names() : std::vector<std::string>{};
}

// Through the strategies' own look-up, the one a strategy tracking the
// order uses.
MasterOrder *StrategyTrackables::FindDriver(const std::string &name) const {
  StrategyManager *manager = m_strategies ? m_strategies->Manager() : nullptr;
  // An empty name gives null without the manager being asked.
  return manager && !name.empty() ? manager->FindDriverOrder(name) : nullptr;
}

StrategyTrackable StrategyTrackables::ListEntry(const Lizt &list) {
  StrategyTrackable entry;
  entry.kind = StrategyTrackable::Kind::kList;
  entry.branch = list.m_Branch;
  entry.station = list.m_StationID;
  entry.code = list.m_ListID;
  entry.key = list.m_key;
  // The mark needs branch, station and list id to match together, so a list with the same list id
  // at another station is not marked. With no current list chosen, the flag keeps its default.
  if (m_currentList && m_currentList->CurrentList()) {
    const ListKey &current = *m_currentList->CurrentList();
    entry.current =
        current.branch == list.m_Branch && current.station == list.m_StationID && current.listId == list.m_ListID;
  }
  return entry;
}

StrategyTrackable StrategyTrackables::BasketEntry(const std::string &key, const Basket &basket) {
  StrategyTrackable entry;
  entry.kind = StrategyTrackable::Kind::kBasket;
  entry.branch = basket.GetBranch();
  entry.station = basket.GetStationId();
  entry.code = basket.GetBasketId();
  entry.key = key;
  DocumentBaskets *engine = m_baskets ? m_baskets->Engine() : nullptr;
  // Compares addresses, not ids: only the very object the book holds as current is marked.
  entry.current = engine && engine->Book().GetCurrentBasket() == &basket;
  return entry;
}

std::optional<StrategyTrackable> StrategyTrackables::DriverEntry(const std::string &name) {
  MasterOrder *parent = FindDriver(name);
  if (!parent)
    return std::nullopt;
  StrategyTrackable entry;
  entry.kind = StrategyTrackable::Kind::kParent;
  entry.branch = parent->GetBranch();
  // A parent without an order still gives an entry; its station just keeps the default value.
  if (DotOrder *order = parent->GetOrder())
    entry.station = order->GetStationID();
  entry.code = parent->GetName();
  // The key is what TrackedId and EntryOf pass back to FindDriver, so for a parent it has to be
  // the name.
  entry.key = parent->GetName();
  entry.side = parent->GetSide();
  entry.totalQuantity = parent->GetTotalQuantity();
  entry.cancelledQuantity = parent->GetCancelledQuantity();
  entry.executedQuantity = parent->GetExecutedQuantity();
  entry.symbol = parent->GetSymbol();
  entry.priceText = parent->GetPriceText();
  return entry;
}

std::vector<StrategyTrackable> StrategyTrackables::Entries(const std::vector<std::string> &drivers) {
  std::vector<StrategyTrackable> entries;
  if (LiztCollection *lists = Lists())
    for (const auto &[key, list] : lists->Lists())
      if (list)
        entries.push_back(ListEntry(*list));
  if (BasketCollection *baskets = Baskets())
    for (const auto &[key, basket] : baskets->Baskets())
      if (basket)
        entries.push_back(BasketEntry(key, *basket));
  // A name that finds no order is passed over. A name given twice gives two entries, since nothing
  // here removes duplicates.
  for (const std::string &name : drivers)
    if (std::optional<StrategyTrackable> entry = DriverEntry(name))
      entries.push_back(std::move(*entry));
  return entries;
}

std::optional<std::string> StrategyTrackables::TrackedId(const StrategyTrackable &entry) {
  switch (entry.kind) {
  case StrategyTrackable::Kind::kList: {
    LiztCollection *lists = Lists();
    Lizt *list = lists ? lists->FindByName(entry.key) : nullptr;
    if (!list)
      return std::nullopt;
    // Asked of the list itself, not copied from the entry's code, which may have been read before
    // the list had an id. A list whose id is still empty cannot be followed and gives none.
    std::string id = list->GetListID();
    return id.empty() ? std::nullopt : std::optional<std::string>(std::move(id));
  }
  case StrategyTrackable::Kind::kBasket: {
    BasketCollection *baskets = Baskets();
    // The key already is the id to follow; the search only confirms that the basket is still
    // there.
    return baskets && baskets->Find(entry.key) ? std::optional<std::string>(entry.key) : std::nullopt;
  }
  case StrategyTrackable::Kind::kParent:
    return DriverEntry(entry.key) ? std::optional<std::string>(entry.key) : std::nullopt;
  }
  return std::nullopt;
}

std::optional<StrategyTrackable> StrategyTrackables::EntryOf(const std::string &trackedId) {
  if (trackedId.empty())
    return std::nullopt;
  // A list is found by the id's text before its first ".", as the strategy
  // finds it.
  LiztCollection *lists = Lists();
  if (const Lizt *list = lists ? lists->FindByName(trackedId) : nullptr)
    return ListEntry(*list);
  BasketCollection *baskets = Baskets();
  // Reached only when no list answers to the id, so a list hides a basket or driver order of the
  // same name. The tracked id becomes the entry's key, which lets TrackedId find the same basket
  // again.
  if (const Basket *basket = baskets ? baskets->Find(trackedId) : nullptr)
    return BasketEntry(trackedId, *basket);
  return DriverEntry(trackedId);
}

bool StrategyTrackables::Offered(const StrategyTrackable &entry) {
  if (!m_branches.IsMyBranch(entry.branch) && !m_rights.CanTradeAccount(""))
    return false;
  // Lists and baskets pass on the branch rule alone. For a parent, 1000 total with 200 cancelled
  // and 700 executed leaves 100 and is offered; with 800 executed nothing is left and it is
  // refused.
  return entry.kind != StrategyTrackable::Kind::kParent ||
         entry.totalQuantity - entry.cancelledQuantity - entry.executedQuantity > 0;
}

} // namespace qel
