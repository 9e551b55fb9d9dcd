// The action object's shared pieces: group keys of rows, the selection text
// of the logs, the credit-server gate and the selection tests the view
// enables its commands by.
#include <string_view>

#include "app/blotter/logic/BlotterLogicHost.h"
#include "app/blotter/logic/OlvBusinessLogic.h"
#include "app/blotter/olvItem.h"
#include "app/orders/DotOrder.h"
#include "libdov/dialect/DovFix.h"
#include "libdov/dialect/ZovevFix.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"

namespace qel {

namespace {

constexpr const char *kSelectionSource = "olvBusinessLogic";
// The selection text fills one 128-character buffer: names are appended
// while the text is shorter than this.
constexpr size_t kSelectionAppendBelow = 113;
// One character of the 128 is left for the terminating zero.
constexpr size_t kSelectionTextMax = 127;

} // namespace

// Builds the key by which the group collections are searched, from the texts of the row. Kinds
// that form no group give nullopt, and so does a row whose key would be incomplete; callers skip
// such rows.
std::optional<GroupKey> GroupKeyOf(olvItem &row) {
  const int kind = row.GetKind();
  if (kind != kOlvBasket && kind != kOlvLizt && kind != kOlvPair && kind != kOlvSpreadOrder && kind != kOlvCrossOrder)
    return std::nullopt;
  GroupKey key;
  key.kind = kind;
  key.branch = row.GetText(olvColumn::kBranch);
  key.station = row.GetText(olvColumn::kStation);
  key.id = row.GetText(olvColumn::kID);
  // Only basket keys hold a date, so an unreadable date text refuses baskets alone. The refusal is
  // logged because a visible row then drops out of the operation.
  if (kind == kOlvBasket) {
    const std::string dateText = row.GetText(olvColumn::kDateKey);
    const dov::NumberOr<int32_t> date = dov::ReadInt32(dateText, "basket date key");
    if (!date) {
      BugOutLog(1, kSelectionSource, __LINE__, "basket row %s: date key '%s' refused (%s); row skipped", key.id.c_str(),
                dateText.c_str(), dov::NumberFaultText(date.error().fault));
      return std::nullopt;
    }
    key.dateKey = *date;
  }
  // A spread can't be looked up without its branch, so an empty one gives no key. For the other
  // kinds an empty branch is let through.
  if (kind == kOlvSpreadOrder && key.branch.empty())
    return std::nullopt;
  if (kind == kOlvCrossOrder)
    key.branch.clear(); // crosses are found by station and id
  return key;
}

std::string olvBusinessLogic::FormatSelectionNames(const olvRowList &rows) {
  std::string text;
  for (olvItem *row : rows) {
    // The length is tested before a name is added, so the last one may run past the limit. With
    // 112 characters in place, a name of 30 still goes in and makes 144 with its separator;
    // dropping the separator leaves 142, and the final cut brings it to 127.
    if (text.size() >= kSelectionAppendBelow)
      break;
    text += row->GetText(olvColumn::kOrderName);
    text += ", ";
  }
  // Each name is followed by ", ", so the last separator has to go: "A, B, " becomes "A, B". The
  // size test comes first because an empty selection leaves nothing to compare.
  if (text.size() >= 2 && text.compare(text.size() - 2, 2, ", ") == 0)
    text.resize(text.size() - 2);
  // A long last name is cut to the buffer.
  if (text.size() > kSelectionTextMax)
    text.resize(kSelectionTextMax);
  return text;
}

// The set is emptied first, so results of an earlier call never mix in. An order reached through
// two list rows is held once, and the returned count is of distinct orders. Lists that can't be
// found add nothing.
size_t olvBusinessLogic::CollectListOrders(const olvRowList &rows, std::set<DotOrder *> &orders) {
  orders.clear();
  for (olvItem *row : rows) {
    if (row->GetKind() != kOlvLizt)
      continue;
    const std::optional<GroupKey> key = GroupKeyOf(*row);
    if (const auto listOrders = key ? m_groups.FindListOrders(*key) : std::nullopt)
      orders.insert(listOrders->begin(), listOrders->end());
  }
  return orders.size();
}

// The user is told here when the connection is down, so a caller just has to stop on false. The
// text names the action that did not take place.
bool olvBusinessLogic::PassesTarv6Gate(const std::string &text) {
  if (m_trader.IsTarv6Available())
    return true;
  m_trader.ReportTarv6Down(text);
  return false;
}

namespace {

// Walks the rows with orders: the first failing one answers false, else
// true when one passed.
template <typename Test> bool EveryOrder(const olvRowList &rows, Test test) {
  bool passed = false;
  for (olvItem *row : rows) {
    DotOrder *order = row->GetOrder();
    if (!order)
      continue;
    if (!test(*order))
      return false;
    passed = true;
  }
  return passed;
}

bool IsOptionOrderLetter(char letter) { return letter == 'C' || letter == 'P'; }

} // namespace

// The codes are compared as text and "NA" is the dividing line: "M99" sorts below it and counts as
// a basket, while "NA" and "NA1" belong to AllListOrders. An empty code fails both tests.
bool olvBusinessLogic::AllBasketOrders(const olvRowList &rows) {
  return EveryOrder(rows, [](DotOrder &order) {
    const std::string &id = order.GetClearingCode();
    return !id.empty() && id < "NA";
  });
}

bool olvBusinessLogic::AllListOrders(const olvRowList &rows) {
  return EveryOrder(rows, [](DotOrder &order) {
    const std::string &id = order.GetClearingCode();
    return !id.empty() && id >= "NA";
  });
}

bool olvBusinessLogic::AllOnOneUnderlying(const olvRowList &rows) {
  // Shared by the calls of the test: the first order sets the underlying and the later ones must
  // equal it. The optional tells "not set yet" apart from an underlying that is an empty text.
  std::optional<std::string> first;
  return EveryOrder(rows, [&](DotOrder &order) {
    const char letter = order.GetInstrumentLetter();
    if (letter != 'S' && !IsOptionOrderLetter(letter))
      return false;
    const std::string underlying = m_facts.UnderlyingOf(order);
    if (!first)
      first = underlying;
    return underlying == *first;
  });
}

bool olvBusinessLogic::AllPlainLimitOrders(const olvRowList &rows) {
  // Any one of these flags makes an order not plain. A stop price is tested separately below
  // because it is a value of its own, and a text the parser refuses counts as not plain too.
  constexpr int32_t kNotPlain = dov::kPriceMkt | dov::kPriceClo | dov::kPriceOb | dov::kPriceWow | dov::kPriceBas |
                                dov::kPriceCab | dov::kPriceSpread;
  return EveryOrder(rows, [](DotOrder &order) {
    dov::OrderPriceType type;
    const std::string text = order.GetPriceText();
    if (dov::ParseOrderTypeWords(type, text.c_str()) != 0)
      return false;
    return (type.flags & kNotPlain) == 0 && type.stop == 0;
  });
}

bool olvBusinessLogic::AllReadyForStrategy(const olvRowList &rows) {
  // This loop does not use EveryOrder because a row without an order must fail here, not be
  // skipped. Each row has to be a stock parent order that is ready.
  bool passed = false;
  for (olvItem *row : rows) {
    DotOrder *order = row->GetOrder();
    if (!order || order->GetInstrumentLetter() != 'S' || !m_facts.IsParentOrder(*order) ||
        !m_facts.IsReadyForStrategy(*order))
      return false;
    passed = true;
  }
  return passed;
}

bool olvBusinessLogic::AllHaveStrategy(const olvRowList &rows) {
  // A state below 0 stands for no strategy, so 0 already counts as having one.
  return EveryOrder(rows, [this](DotOrder &order) { return m_facts.StrategyStateOf(order) >= 0; });
}

bool olvBusinessLogic::AllStrategiesRunning(const olvRowList &rows) {
  constexpr int kRunning = 2;
  return EveryOrder(rows, [this](DotOrder &order) { return m_facts.StrategyStateOf(order) == kRunning; });
}

// A row of another kind, or a pair outside the collection, makes the answer false at once. A pair
// that isn't found is passed over. So one missing and one active pair pass both tests, one missing
// pair alone passes neither, and a found but inactive pair passes kKnown alone.
bool olvBusinessLogic::PairTestOf(const olvRowList &rows, PairTest test) {
  bool any = false;
  for (olvItem *row : rows) {
    if (row->GetKind() != kOlvPair)
      return false;
    const std::optional<GroupKey> key = GroupKeyOf(*row);
    const PairFound found = key ? m_groups.FindPair(*key) : PairFound::kNotFound;
    if (found == PairFound::kNotFound)
      continue;
    if (found == PairFound::kOutsideCollection)
      return false;
    if (test == PairTest::kKnown || found == PairFound::kActive)
      any = true;
  }
  return any;
}

bool olvBusinessLogic::AnyActivePair(const olvRowList &rows) { return PairTestOf(rows, PairTest::kActive); }
bool olvBusinessLogic::AnyKnownPair(const olvRowList &rows) { return PairTestOf(rows, PairTest::kKnown); }

bool olvBusinessLogic::CanCrossTwoOrders(const olvRowList &rows) {
  if (rows.size() != 2)
    return false;
  DotOrder *first = rows[0]->GetOrder();
  DotOrder *second = rows[1]->GetOrder();
  if (!first || !second || !m_facts.IsParentOrder(*first) || !m_facts.IsParentOrder(*second))
    return false;
  // Both orders must be in the same security. An empty key is refused first, since two orders
  // without a key would otherwise match each other.
  const std::string firstKey = m_facts.SecurityKeyOf(*first);
  if (firstKey.empty() || firstKey != m_facts.SecurityKeyOf(*second))
    return false;
  const auto startsWith = [](const std::string &text, char c) { return !text.empty() && text.front() == c; };
  const std::string firstSide = first->GetSide();
  const std::string secondSide = second->GetSide();
  // Only the first letters count. "B" against "S" is opposite in either order, while "S" against
  // "SS" is not, because both begin with 'S'.
  const bool opposite = (startsWith(firstSide, 'B') && !startsWith(secondSide, 'B')) ||
                        (startsWith(firstSide, 'S') && !startsWith(secondSide, 'S'));
  if (!opposite)
    return false;
  // Both orders must be open and wholly unfilled. An order for 100 with 40 executed still has 60
  // open but can't be crossed.
  for (DotOrder *order : {first, second})
    if (order->GetLeavesQuantity() <= 0 || order->GetExecutedQuantity() >= 1)
      return false;
  return true;
}

} // namespace qel
