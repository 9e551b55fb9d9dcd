/*
 * Builds the plain rows and answers their cells as text, numbers, images and comparisons. The
 * factory makes order rows around an order pointer, and execution rows that reach the order
 * through their parent's link plus a fill index; group rows carry only a kind and a key. The
 * comparisons settle ties and simple numbers directly from the records and leave the rest to
 * olvItem, so a shortcut must give the same answer the base would give from the cells. A change to
 * a cell's text therefore needs a look at Compare and CompareOnKeys too.
 */
#include "app/blotter/olvBasicItems.h"

#include <fmt/printf.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <span>
#include <string_view>
#include <typeinfo>

#include "app/blotter/olvItemManager.h"
#include "app/orders/DotOrder.h"
#include "app/orders/OrderFills.h"
#include "libdov/text/NumberText.h"

namespace qel {

// The order may be null for a parent order's row; GetOrderLink then answers null until LinkOrder
// sets it.
olvPlainOrderRow::olvPlainOrderRow(olvItemManager &manager, olvItem *parent, DotOrder *order, int kind)
    : olvParentItem(manager, parent), m_kind(kind) {
  m_link.order = order;
  ShowsOrdersOwnAccount();
  if (kind == kOlvMasterOrder)
    SetExpanded(true);
}

// The texts are stored after the delegated constructor has finished, so nothing called in there
// can see them.
olvPlainOrderRow::olvPlainOrderRow(olvItemManager &manager, olvItem *parent, DotOrder *order, int kind,
                                   std::string name, std::string symbol, std::string side)
    : olvPlainOrderRow(manager, parent, order, kind) {
  m_name = std::move(name);
  m_symbol = std::move(symbol);
  m_side = std::move(side);
}

// The first order stays: a later call with another order changes nothing. Kept values are dropped
// because the cells were answered from the stored name, symbol and side until now.
void olvPlainOrderRow::LinkOrder(DotOrder &order) {
  if (!m_link.order) {
    m_link.order = &order;
    DropKeptValues();
  }
}

int olvPlainOrderRow::GetImage() {
  if (m_kind == kOlvSlaveOrder)
    return 12;
  if (m_kind == kOlvMasterOrder)
    return 1;
  // A stand-alone order directly under a basket or lizt row gets the child image 12; elsewhere, or
  // without a parent, it gets 0.
  const olvItem *parent = GetParent();
  return parent && (parent->GetKind() == kOlvBasket || parent->GetKind() == kOlvLizt) ? 12 : 0;
}

std::string olvPlainOrderRow::GetText(int column) {
  DotOrder *order = m_link.order;
  // Without an order just the name, symbol and side given at construction can be shown; the other
  // cells stay empty.
  if (!order) {
    switch (column) {
    case olvColumn::kOrderName:
      return m_name;
    case olvColumn::kSymbol:
    case olvColumn::kSecurityKey:
    case olvColumn::kNameKey:
      return m_symbol;
    case olvColumn::kSide:
    case olvColumn::kInstr:
      return m_side;
    default:
      return {};
    }
  }
  switch (column) {
  case olvColumn::kOrderName:
    // A parent order's row keeps the name it was made with even after its order is linked; the
    // order key is the fallback for an empty name.
    return m_kind == kOlvMasterOrder && !m_name.empty() ? m_name : order->GetOrderKey();
  case olvColumn::kDest:
    return order->GetRoute();
  case olvColumn::kBranch:
    return order->GetBranch();
  case olvColumn::kSeq:
    return std::to_string(order->GetSequence());
  case olvColumn::kTime:
    return order->GetTimeText();
  case olvColumn::kInstr:
  case olvColumn::kSide:
    return order->GetSide();
  case olvColumn::kQuan:
    return std::to_string(order->GetQuantity());
  case olvColumn::kSymbol:
  case olvColumn::kNameKey:
    return order->GetSymbol();
  case olvColumn::kSecurityKey:
    return order->GetQuoteSymbol();
  case olvColumn::kPrice:
    return order->GetPriceText();
  case olvColumn::kTIF:
    return order->GetTimeInForce();
  case olvColumn::kAcct:
    return order->GetAccount();
  case olvColumn::kLvsQuan:
    return std::to_string(order->GetLeavesQuantity());
  case olvColumn::kExQuan:
    return std::to_string(order->GetExecutedQuantity());
  case olvColumn::kExPrice:
    // Empty until something has executed, so an unfilled order shows no average price.
    return order->GetExecutedQuantity() > 0 ? dov::FormatPriceText(order->GetAveragePrice()) : std::string();
  case olvColumn::kCxlQuan:
    return std::to_string(order->GetCancelledQuantity());
  case olvColumn::kDateKey:
    return std::to_string(order->GetDateYyyymmdd());
  case olvColumn::kEnteringStation:
  case olvColumn::kStation:
    return order->GetStationID();
  default:
    return {};
  }
}

// Only these columns bypass the text; the others, the leaves quantity among them, go through the
// base.
int32_t olvPlainOrderRow::GetInt(int column) {
  DotOrder *order = m_link.order;
  if (!order)
    return olvItem::GetInt(column);
  switch (column) {
  case olvColumn::kSeq:
    return order->GetSequence();
  case olvColumn::kQuan:
    return order->GetQuantity();
  case olvColumn::kExQuan:
    return order->GetExecutedQuantity();
  case olvColumn::kCxlQuan:
    return order->GetCancelledQuantity();
  default:
    return olvItem::GetInt(column);
  }
}

// The link is taken once, here. A parent that has no order yet gives null, and this row then stays
// without an order even if the parent is linked later. The pointer leads into the parent's data,
// so the parent must outlive the row.
olvPlainExecutionRow::olvPlainExecutionRow(olvItemManager &manager, olvItem &parent, int kind, int32_t index)
    : olvItem(manager, &parent), m_kind(kind), m_index(index), m_link(parent.GetOrderLink()) {
  ShowsOrdersOwnAccount();
  MarkComparesOnKeys();
}

std::string olvPlainExecutionRow::GetText(int column) {
  DotOrder *order = m_link ? m_link->order : nullptr;
  if (!order)
    return {};
  switch (column) {
  case olvColumn::kTime:
    return order->GetFillTimeText(m_index);
  case olvColumn::kInstr:
  case olvColumn::kSide:
    return std::string(order->GetFillStatusView(m_index));
  case olvColumn::kQuan:
  case olvColumn::kExQuan:
    return std::to_string(order->GetFillQuantity(m_index));
  case olvColumn::kSymbol:
    return order->GetSymbol();
  case olvColumn::kExPrice:
  case olvColumn::kPrice:
    return dov::FormatPriceText(order->GetFillPrice(m_index));
  case olvColumn::kAcct:
    return order->GetAccount();
  default:
    return {};
  }
}

// Returns a view, not a copy, so use it at once and don't store it.
std::string_view olvPlainExecutionRow::FillVerb() const {
  DotOrder *order = m_link ? m_link->order : nullptr;
  return order ? order->GetFillStatusView(m_index) : std::string_view();
}

int32_t olvPlainExecutionRow::FillQuantity() const {
  DotOrder *order = m_link ? m_link->order : nullptr;
  return order ? order->GetFillQuantity(m_index) : 0;
}

int32_t olvPlainExecutionRow::GetInt(int column) {
  DotOrder *order = m_link ? m_link->order : nullptr;
  if (order && (column == olvColumn::kQuan || column == olvColumn::kExQuan))
    return order->GetFillQuantity(m_index);
  return olvItem::GetInt(column);
}

int olvPlainExecutionRow::Compare(olvItem &other, int column) {
  // Asks for the exact type, since a derived row could answer its cells differently and the
  // shortcuts below would no longer match them.
  if (typeid(other) != typeid(olvPlainExecutionRow))
    return olvItem::Compare(other, column);
  const auto &row = static_cast<olvPlainExecutionRow &>(other);
  DotOrder *order = m_link ? m_link->order : nullptr;
  // Two rows without a link have equal null pointers, so the order is tested as well before
  // anything is read through it.
  const bool sameOrder = row.m_link == m_link && order;
  switch (column) {
  // The time cell is the order's entry time, once it has one.
  case olvColumn::kTime:
    if (sameOrder && order->GetEntryTime() > 0)
      return 0;
    return olvItem::Compare(other, column);
  // Fills at one price (the same number, not a NaN) show one price text,
  // which reads as one number.
  case olvColumn::kExPrice:
  case olvColumn::kPrice:
    if (sameOrder) {
      const double price = order->GetFillPrice(m_index);
      // Comparing bits keeps 0.0 and -0.0 apart, which == would call equal; those, like NaN and
      // differing prices, go on to the base comparison.
      if (!std::isnan(price) &&
          std::bit_cast<uint64_t>(price) == std::bit_cast<uint64_t>(order->GetFillPrice(row.m_index)))
        return 0;
    }
    return olvItem::Compare(other, column);
  // The fill's verb, compared where it lies (as the base compares the two
  // texts: alike, or in case-blind order).
  case olvColumn::kInstr:
  case olvColumn::kSide: {
    const std::string_view a = FillVerb();
    const std::string_view b = row.FillVerb();
    return a == b ? 0 : olvCompareNoCase(a, b);
  }
  // The fill's quantity, the number GetInt gives.
  case olvColumn::kQuan:
  case olvColumn::kExQuan: {
    const int32_t a = FillQuantity();
    const int32_t b = row.FillQuantity();
    // Compared rather than subtracted, so extreme quantities can't overflow: 100 against 300 gives
    // -1.
    return a == b ? 0 : (a < b ? -1 : 1);
  }
  // The order's own cells: alike for two fills of one order.
  case olvColumn::kSymbol:
  case olvColumn::kAcct:
    // Needs no order: two rows that both lack a link have empty cells here and tie as well.
    if (row.m_link == m_link)
      return 0;
    return olvItem::Compare(other, column);
  // Every other cell is empty in both (its number 0).
  default:
    return 0;
  }
}

// Walks the keys in order and the first difference decides. The shortcut needs both rows to share
// one link with an order and both fills to have a record; otherwise the base does the whole
// comparison.
int olvPlainExecutionRow::CompareOnKeys(olvItem &other, std::span<const olvSortKey> keys) {
  DotOrder *order = m_link ? m_link->order : nullptr;
  if (!order || typeid(other) != typeid(olvPlainExecutionRow) ||
      static_cast<olvPlainExecutionRow &>(other).m_link != m_link)
    return olvItem::CompareOnKeys(other, keys);
  const auto &row = static_cast<olvPlainExecutionRow &>(other);
  const OrderFill *mine = order->GetFill(m_index);
  const OrderFill *theirs = order->GetFill(row.m_index);
  if (!mine || !theirs)
    return olvItem::CompareOnKeys(other, keys);
  // A fill of no kind of its own reads as the execution form of the
  // order's side, as every such fill of the order does.
  constexpr uint8_t kOwnVerb = kFillNextDay | kFillOut | kFillStopped | kFillBusted;
  const auto sideVerb = [](const OrderFill &fill) {
    return (fill.flags & kOwnVerb) == 0 && fill.correctedPrice == 0 && !fill.fromAdmin;
  };
  // False doesn't mean the verbs differ, only that Compare has to look at them.
  const bool oneVerb = sideVerb(*mine) && sideVerb(*theirs);
  // Worked out once before the loop, as both price columns can be among the keys.
  const bool onePrice =
      !std::isnan(mine->price) && std::bit_cast<uint64_t>(mine->price) == std::bit_cast<uint64_t>(theirs->price);
  for (const olvSortKey &key : keys) {
    int result = 0;
    switch (key.column) {
    case olvColumn::kQuan:
    case olvColumn::kExQuan:
      result = mine->quantity == theirs->quantity ? 0 : (mine->quantity < theirs->quantity ? -1 : 1);
      break;
    case olvColumn::kInstr:
    case olvColumn::kSide:
      result = oneVerb ? 0 : Compare(other, key.column);
      break;
    case olvColumn::kExPrice:
    case olvColumn::kPrice:
      result = onePrice ? 0 : Compare(other, key.column);
      break;
    case olvColumn::kTime:
      result = Compare(other, key.column);
      break;
    // The order's own cells, and the cells this kind leaves empty.
    default:
      break;
    }
    if (result != 0)
      return key.ascending ? result : -result;
  }
  // Reached when all keys tie, and also when there are no keys.
  return 0;
}

// Both price columns show the same text, so one kept value serves them both. It is read again when
// the fill's price changes.
double olvPlainExecutionRow::GetDouble(int column) {
  DotOrder *order = m_link ? m_link->order : nullptr;
  if (!order || (column != olvColumn::kPrice && column != olvColumn::kExPrice))
    return olvItem::GetDouble(column);
  const uint64_t price = std::bit_cast<uint64_t>(order->GetFillPrice(m_index));
  // m_priceRead is needed because m_readPrice starts at 0, which is also the bit pattern of 0.0;
  // without the flag a first price of 0.0 would pass for one already read.
  if (!m_priceRead || price != m_readPrice) {
    m_readValue = olvItem::GetDouble(column);
    m_readPrice = price;
    m_priceRead = true;
  }
  return m_readValue;
}

// Group rows always hang directly under the manager's root.
olvPlainGroupRow::olvPlainGroupRow(olvItemManager &manager, int kind, std::string key)
    : olvParentItem(manager, &manager.GetRoot()), m_kind(kind), m_key(std::move(key)) {}

// Both types are checked, as a derived row on either side may fill more cells than the name. The
// kinds aren't compared: a basket and a pair with equal keys tie.
int olvPlainGroupRow::Compare(olvItem &other, int column) {
  if (typeid(*this) != typeid(olvPlainGroupRow) || typeid(other) != typeid(olvPlainGroupRow))
    return olvItem::Compare(other, column);
  if (column != olvColumn::kOrderName)
    return 0;
  const std::string &a = m_key;
  const std::string &b = static_cast<olvPlainGroupRow &>(other).m_key;
  if (a == b)
    return 0;
  return olvCompareNoCase(a, b);
}

int olvPlainGroupRow::GetImage() {
  switch (m_kind) {
  case kOlvBasket:
    return 13;
  case kOlvLizt:
    return 4;
  case kOlvSpreadOrder:
    return 20;
  case kOlvPair:
    return 21;
  case kOlvConditionalOrder:
    return 2;
  case kOlvOrderList:
    return 22;
  case kOlvCrossOrder:
    return 23;
  case kOlvSpray:
    return 24;
  case kOlvPing:
    return 25;
  // Other kinds share image 1 with the parent order's row.
  default:
    return 1;
  }
}

std::unique_ptr<olvItem> olvBasicItemFactory::MakeStandAloneOrder(olvItemManager &manager, olvItem *parent,
                                                                  DotOrder &order) {
  // The row is built in memory from the manager's RowMemory(), which make_unique has no way to
  // pass on; hence the explicit new.
  return std::unique_ptr<olvItem>(new (manager.RowMemory())
                                      olvPlainOrderRow(manager, parent, &order, kOlvStandAloneOrder));
}

std::unique_ptr<olvItem> olvBasicItemFactory::MakeMasterOrder(olvItemManager &manager, olvItem *parent, DotOrder *order,
                                                              const std::string &name, const std::string &symbol,
                                                              const std::string &sideText) {
  return std::unique_ptr<olvItem>(
      new (manager.RowMemory()) olvPlainOrderRow(manager, parent, order, kOlvMasterOrder, name, symbol, sideText));
}

// A row of another type is left alone without any report, and a row that already has an order
// keeps it.
void olvBasicItemFactory::AttachMasterOrder(olvItem &masterItem, DotOrder &order) {
  if (auto *row = dynamic_cast<olvPlainOrderRow *>(&masterItem))
    row->LinkOrder(order);
}

std::unique_ptr<olvItem> olvBasicItemFactory::MakeSlaveOrder(olvItemManager &manager, olvItem &masterItem,
                                                             DotOrder &order) {
  return std::unique_ptr<olvItem>(new (manager.RowMemory())
                                      olvPlainOrderRow(manager, &masterItem, &order, kOlvSlaveOrder));
}

// Link the parent's order before calling this, because the new row takes the parent's link as it
// is at this moment.
std::unique_ptr<olvItem> olvBasicItemFactory::MakeExecution(olvItemManager &manager, olvItem &parent, int kind,
                                                            int32_t executionIndex) {
  return std::unique_ptr<olvItem>(new (manager.RowMemory())
                                      olvPlainExecutionRow(manager, parent, kind, executionIndex));
}

olvItemFactory::GroupItem olvBasicItemFactory::MakeGroupItem(olvItemManager &manager, int kind, DotOrder &order) {
  const std::string key = manager.GroupKeyForOrder(kind, order);
  // An empty GroupItem means no row: either the order has no key for this kind, or the predicate
  // says the group doesn't exist. The predicate is tested before the call because calling an empty
  // std::function throws.
  if (key.empty() || (m_groupExists && !m_groupExists(kind, key)))
    return {};
  // The row keeps its own copy of the key, and the caller gets another beside it. Plain
  // make_unique serves here, as this row type isn't a PooledRow.
  return {std::make_unique<olvPlainGroupRow>(manager, kind, key), key};
}

} // namespace qel
