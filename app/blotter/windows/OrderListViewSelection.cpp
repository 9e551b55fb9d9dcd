// The blotter's selection: the rows the user selected, the rows of orders
// another window hands in, and the flags that decide which commands on them
// are enabled. The flags are recomputed on first use after every change of
// the selection, never on a guess.
#include <cctype>
#include <cstring>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/blotter/logic/OlvBusinessLogic.h"
#include "app/blotter/olvItem.h"
#include "app/blotter/olvItemManager.h"
#include "app/blotter/windows/OrderListView.h"
#include "app/orders/DotOrder.h"
#include "libdov/dialect/DovFix.h"
#include "libdov/dialect/ZovevFix.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"

namespace qel {

namespace {

// Only the text is upper-cased, so the word must be given in capitals: "man" matches "MAN", while
// "MANX" fails on its length before a letter is compared.
bool SelEqualsNoCase(const std::string &text, const char *word) {
  const size_t n = std::strlen(word);
  if (text.size() != n)
    return false;
  for (size_t i = 0; i < n; ++i)
    if (std::toupper(static_cast<unsigned char>(text[i])) != static_cast<unsigned char>(word[i]))
      return false;
  return true;
}

// The id compared as three bytes with "NA" and its terminator: below is a
// basket, at or above a list.
bool SelIsBasketId(const std::string &id) { return std::strncmp(id.c_str(), "NA", 3) < 0; }

// A leg inside a spread or pair counts as that kind through its direct parent; a grandparent is
// not looked at.
bool SelIsRowOrParentOfKind(olvItem &row, int kind) {
  if (row.GetKind() == kind)
    return true;
  olvItem *parent = row.GetParent();
  return parent && parent->GetKind() == kind;
}

// Every row with an order passes (rows without one are skipped); false when
// none was counted.
template <typename Test> bool SelEveryOrder(const olvRowList &rows, Test test) {
  // Without this mark a selection of group rows alone, none with an order, would pass every test
  // and switch commands on.
  bool counted = false;
  for (olvItem *row : rows) {
    DotOrder *order = row ? row->GetOrder() : nullptr;
    if (!order)
      continue;
    if (!test(*order))
      return false;
    counted = true;
  }
  return counted;
}

// Rows without an order are tested here too, so one group row can make this false where
// SelEveryOrder would skip it.
template <typename Test> bool SelEveryRow(const olvRowList &rows, Test test) {
  bool counted = false;
  for (olvItem *row : rows) {
    if (!row)
      continue;
    if (!test(*row))
      return false;
    counted = true;
  }
  return counted;
}

template <typename Test> bool SelAnyOrder(const olvRowList &rows, Test test) {
  for (olvItem *row : rows)
    if (DotOrder *order = row ? row->GetOrder() : nullptr; order && test(*order))
      return true;
  return false;
}

template <typename Test> bool SelAnyRow(const olvRowList &rows, Test test) {
  for (olvItem *row : rows)
    if (row && test(*row))
      return true;
  return false;
}

bool SelIsPlainLimit(DotOrder &order) {
  const std::string text = order.GetPriceText();
  if (text.empty())
    return true;
  constexpr int32_t kNotPlain = dov::kPriceMkt | dov::kPriceClo | dov::kPriceOb | dov::kPriceWow | dov::kPriceBas |
                                dov::kPriceCab | dov::kPriceSpread;
  // Only the words and the stop count: the reader does not know a limit
  // followed by "EXCZ", which is still a plain limit.
  dov::OrderPriceType type;
  (void)dov::ParseOrderTypeWords(type, text.c_str());
  // Of "12.50", "12.50 STP 12.00" and "MKT" only the first passes: the second fails on its stop,
  // the third on the market flag.
  return (type.flags & kNotPlain) == 0 && type.stop == 0;
}

// Every row has an order (a row without one fails), a stock order with a
// parent-order object.
bool SelAllStockParents(const olvRowList &rows) {
  // Stricter than SelEveryOrder, which steps over a null row or one without an order; here either
  // one fails the whole selection. An empty list fails too.
  for (olvItem *row : rows) {
    DotOrder *order = row ? row->GetOrder() : nullptr;
    if (!order || order->GetInstrumentLetter() != 'S' || !order->GetMasterOrder())
      return false;
  }
  return !rows.empty();
}

// A cross leg carries its cross's group id, which begins with 'C'.
bool SelIsCrossLeg(DotOrder &order) { return order.GetExtraItemG().starts_with("C"); }

} // namespace

// Works from the given rows and logic alone and touches no view state, so the tests can call it
// without a selection. The "all" flags need at least one counted row: an empty list gives no flag
// at all.
COrderListView::SelectionFlags COrderListView::ComputeSelectionFlags(const olvRowList &rows, olvBusinessLogic *logic) {
  SelectionFlags f;
  f.m_bSelAllManual = SelEveryOrder(rows, [](DotOrder &o) { return SelEqualsNoCase(o.GetRoute(), "MAN"); });
  // Read from the row's leaves cell, not from an order, so a group row such as a basket or spread
  // takes part as well.
  f.m_bSelAllOpen = SelEveryRow(rows, [](olvItem &r) { return r.GetInt(olvColumn::kLvsQuan) > 0; });
  f.m_bSelAllExecuted = SelEveryOrder(rows, [](DotOrder &o) { return o.GetExecutedQuantity() > 0; });
  // Done means nothing left and nothing executed. Of 100 shares, 100 cancelled is done; 100
  // executed is not, and falls under the executed flag instead.
  f.m_bSelAllDone =
      SelEveryOrder(rows, [](DotOrder &o) { return o.GetLeavesQuantity() <= 0 && o.GetExecutedQuantity() <= 0; });
  // A non-empty id is either a basket or a list, so this flag and the next split on the first
  // bytes: "M12" sorts below "NA" and is a basket, "NA1" and "Q07" sort above it and are lists. An
  // empty id in one order turns both flags off.
  f.m_bSelAllBasket = SelEveryOrder(rows, [](DotOrder &o) {
    const std::string &id = o.GetClearingCode();
    return !id.empty() && SelIsBasketId(id);
  });
  f.m_bSelAllList = SelEveryOrder(rows, [](DotOrder &o) {
    const std::string &id = o.GetClearingCode();
    return !id.empty() && !SelIsBasketId(id);
  });
  f.m_bSelAllListRows = SelEveryRow(rows, [](olvItem &r) { return r.GetKind() == kOlvLizt; });
  f.m_bSelAllParent = SelEveryOrder(rows, [](DotOrder &o) { return o.GetMasterOrder() != nullptr; });
  f.m_bSelAllShortSale =
      SelEveryOrder(rows, [](DotOrder &o) { return o.GetSide().find("SSHRT") != std::string::npos; });
  f.m_bSelAllSpread = SelEveryRow(rows, [](olvItem &r) { return SelIsRowOrParentOfKind(r, kOlvSpreadOrder); });
  f.m_bSelAllPair = SelEveryRow(rows, [](olvItem &r) { return SelIsRowOrParentOfKind(r, kOlvPair); });
  // With no logic object these flags stay off. Whether strategies run is asked only once every
  // order is known to have one, and readiness only for stock orders with a parent order.
  if (logic) {
    f.m_bSelAllHaveStrategy = logic->AllHaveStrategy(rows);
    f.m_bSelAllStrategyRunning = f.m_bSelAllHaveStrategy && logic->AllStrategiesRunning(rows);
    f.m_bSelPairsActive = logic->AnyActivePair(rows);
    f.m_bSelPairsKnown = logic->AnyKnownPair(rows);
    f.m_bSelAllStrategyReady = SelAllStockParents(rows) && logic->AllReadyForStrategy(rows);
  }
  f.m_bSelAnyOpen = SelAnyRow(rows, [](olvItem &r) { return r.GetInt(olvColumn::kLvsQuan) > 0; });
  f.m_bSelAnyMarket = SelAnyOrder(rows, [](DotOrder &o) { return o.GetPriceText().starts_with("MKT"); });
  f.m_bSelAnyChild = SelAnyOrder(rows, [](DotOrder &o) { return o.HasSlaveOrder(); });
  f.m_bSelAnyParent = SelAnyOrder(rows, [](DotOrder &o) { return o.GetMasterOrder() != nullptr; });
  f.m_bSelAnySpread = SelAnyRow(rows, [](olvItem &r) { return SelIsRowOrParentOfKind(r, kOlvSpreadOrder); });
  f.m_bSelAnyCrossLeg = SelAnyOrder(rows, SelIsCrossLeg);
  // Exactly two rows have to be there before the logic is asked; a third row turns the flag off
  // even if two of them would cross.
  f.m_bSelCrossable = rows.size() == 2 && logic && logic->CanCrossTwoOrders(rows);
  f.m_bSelAnyStock = SelAnyOrder(rows, [](DotOrder &o) { return o.GetInstrumentLetter() == 'S'; });
  f.m_bSelAllInChain = SelEveryOrder(
      rows, [](DotOrder &o) { return o.GetReplacedOrder() != nullptr || o.GetReplacingOrder() != nullptr; });
  f.m_bSelAllPlainLimit = SelEveryOrder(rows, SelIsPlainLimit);
  f.m_bSelAllStockOrOption = SelEveryOrder(rows, [](DotOrder &o) {
    const char letter = o.GetInstrumentLetter();
    return letter == 'S' || letter == 'C' || letter == 'P';
  });
  f.m_bSelSameUnderlying = logic && logic->AllOnOneUnderlying(rows);
  return f;
}

namespace {

using SelFlags = COrderListView::SelectionFlags;
using SelState = COrderListView::CommandState;

// A plain function pointer keeps the table constexpr; the lambdas in it capture nothing and
// therefore convert. A rule sees the state alone and is called only when the command selection has
// rows.
struct SelEnableRule {
  int command;
  bool (*enabled)(const SelState &);
};

bool SelOpen(const SelState &s) { return s.flags.m_bSelAllOpen; }
bool SelParentWithStrategy(const SelState &s) { return s.flags.m_bSelAllParent && s.flags.m_bSelAllHaveStrategy; }
bool SelParentReady(const SelState &s) { return s.flags.m_bSelAllParent && s.flags.m_bSelAllStrategyReady; }
bool SelParent(const SelState &s) { return s.flags.m_bSelAllParent; }
// When duplicate cancels are allowed, the cancel commands stay on for finished rows as well.
bool SelCancel(const SelState &s) { return s.flags.m_bSelAllOpen || s.allowDuplicateCancels; }
// A lone spread row passes whatever its flags say; otherwise all rows must be open plain limits on
// stocks or options.
bool SelPriceStep(const SelState &s) {
  return (s.flags.m_bSelAllOpen && s.flags.m_bSelAllPlainLimit && s.flags.m_bSelAllStockOrOption) ||
         (s.commandRows == 1 && s.oneSpreadRow);
}
bool SelPairsActive(const SelState &s) { return s.flags.m_bSelPairsActive; }
bool SelAny(const SelState &) { return true; }

// The rules of the commands on the selection; each needs a selection first.
constexpr SelEnableRule kSelEnableRules[] = {
    {20084, [](const SelState &s) { return s.flags.m_bSelAllManual && s.flags.m_bSelAllOpen; }},
    {20083, [](const SelState &s) { return s.flags.m_bSelAllManual && s.flags.m_bSelAllExecuted; }},
    {20259, [](const SelState &s) { return s.flags.m_bSelAllInChain; }},
    {20381, [](const SelState &s) { return s.flags.m_bSelAllParent && s.flags.m_bSelAllShortSale; }},
    {20230, SelParentWithStrategy},
    {20217, SelParentWithStrategy},
    {20231, SelParentWithStrategy},
    {20229, SelParentWithStrategy},
    {20326, SelParentWithStrategy},
    {20262, SelParentWithStrategy},
    {20241, SelParentWithStrategy},
    {20232, SelParentReady},
    {20216, SelParentReady},
    {20428, SelParentReady},
    {20430, SelParentReady},
    {21100, SelParentReady},
    {21099, SelParentReady},
    {20240, SelParent},
    {20249, SelParent},
    {21069, SelParent},
    {21074, SelParent},
    {20244, [](const SelState &s) { return s.flags.m_bSelAllParent && !s.flags.m_bSelAllStrategyRunning; }},
    {20015, SelCancel},
    {20042, SelCancel},
    {20017, SelOpen},
    {20331, SelOpen},
    {20505, SelPriceStep},
    {20506, SelPriceStep},
    {20507, SelPriceStep},
    {20508, SelPriceStep},
    {20509, SelPriceStep},
    {20510, SelPriceStep},
    {20511, SelPriceStep},
    {20512, SelPriceStep},
    {20513, SelPriceStep},
    {20514, SelPriceStep},
    {21238, [](const SelState &s) { return s.flags.m_bSelCrossable; }},
    {20336, [](const SelState &s) { return !s.flags.m_bSelAnyCrossLeg; }},
    {20016,
     [](const SelState &s) { return s.flags.m_bSelAllOpen && !s.flags.m_bSelAnyChild && !s.flags.m_bSelAnySpread; }},
    {20416, SelPairsActive},
    {20417, SelPairsActive},
    {20418, SelPairsActive},
    {20419, [](const SelState &s) { return s.flags.m_bSelPairsKnown; }},
    // No rule of their own: a selection is enough.
    {20062, SelAny},
    {184, SelAny},
    {191, SelAny},
    {20350, SelAny},
    {20343, SelAny},
    {20337, SelAny},
    {20344, SelAny},
    {20338, SelAny},
    {20339, SelAny},
    {20340, SelAny},
    {20341, SelAny},
    {20342, SelAny},
    {20220, SelAny},
    {20222, SelAny},
    {20223, SelAny},
    {20443, SelAny},
    {20444, SelAny},
    {20077, SelAny},
    {20359, SelAny},
    {20312, SelAny},
    {21070, SelAny},
    {20302, SelAny},
    {21078, SelAny},
    {21052, SelAny},
    {21057, SelAny},
    {20243, SelAny},
    {20221, SelAny},
    {20366, SelAny},
    {20367, SelAny},
    {20368, SelAny},
    {20369, SelAny},
    {20370, SelAny},
    {20371, SelAny},
    {20372, SelAny},
    {20307, SelAny},
    {20374, SelAny},
    {20375, SelAny},
    {20376, SelAny},
};

// Mark and Move work on the plain selection; Allocate runs without one.
constexpr int kSelPlainSelectionCommands[] = {21157, 20035};
constexpr int kSelAllocateOrders = 20029;

// A linear scan where the first match wins, so a second entry for the same id would have no
// effect. Null means the table has no rule for the command.
const SelEnableRule *SelFindRule(int command) {
  for (const SelEnableRule &rule : kSelEnableRules)
    if (rule.command == command)
      return &rule;
  return nullptr;
}

} // namespace

// True for a command that IsCommandEnabledFor has an answer for, whether or not it is enabled now.
// A new command has to be entered in the table, or both methods turn it down.
bool COrderListView::IsSelectionCommand(int command) {
  if (command == kSelAllocateOrders || SelFindRule(command))
    return true;
  for (int plain : kSelPlainSelectionCommands)
    if (plain == command)
      return true;
  return false;
}

// The order of the tests matters: Allocate passes with no selection, Mark and Move look at the
// plain row count, and the rest fail on an empty command selection before their rule runs. Without
// that check 20336, whose rule only asks that no cross leg is selected, would be on with nothing
// selected.
bool COrderListView::IsCommandEnabledFor(int command, const CommandState &state) {
  if (command == kSelAllocateOrders)
    return true;
  for (int plain : kSelPlainSelectionCommands)
    if (plain == command)
      return state.plainRows > 0;
  const SelEnableRule *rule = SelFindRule(command);
  if (!rule || state.commandRows == 0)
    return false;
  return rule->enabled(state);
}

std::vector<std::string> COrderListView::SelectionFlagNames(const SelectionFlags &f) {
  // A flag missing from this table is also missing from the names and from PrintTo. The names come
  // out in table order, and the tests compare against that order.
  static constexpr std::pair<const char *, bool SelectionFlags::*> kFlags[] = {
      {"AllManual", &SelectionFlags::m_bSelAllManual},
      {"AllOpen", &SelectionFlags::m_bSelAllOpen},
      {"AllExecuted", &SelectionFlags::m_bSelAllExecuted},
      {"AllDone", &SelectionFlags::m_bSelAllDone},
      {"AllBasket", &SelectionFlags::m_bSelAllBasket},
      {"AllList", &SelectionFlags::m_bSelAllList},
      {"AllListRows", &SelectionFlags::m_bSelAllListRows},
      {"AllParent", &SelectionFlags::m_bSelAllParent},
      {"AllShortSale", &SelectionFlags::m_bSelAllShortSale},
      {"AllSpread", &SelectionFlags::m_bSelAllSpread},
      {"AllPair", &SelectionFlags::m_bSelAllPair},
      {"AllHaveStrategy", &SelectionFlags::m_bSelAllHaveStrategy},
      {"AllStrategyRunning", &SelectionFlags::m_bSelAllStrategyRunning},
      {"PairsActive", &SelectionFlags::m_bSelPairsActive},
      {"PairsKnown", &SelectionFlags::m_bSelPairsKnown},
      {"AllStrategyReady", &SelectionFlags::m_bSelAllStrategyReady},
      {"AnyOpen", &SelectionFlags::m_bSelAnyOpen},
      {"AnyMarket", &SelectionFlags::m_bSelAnyMarket},
      {"AnyChild", &SelectionFlags::m_bSelAnyChild},
      {"AnyParent", &SelectionFlags::m_bSelAnyParent},
      {"AnySpread", &SelectionFlags::m_bSelAnySpread},
      {"AnyCrossLeg", &SelectionFlags::m_bSelAnyCrossLeg},
      {"Crossable", &SelectionFlags::m_bSelCrossable},
      {"AnyStock", &SelectionFlags::m_bSelAnyStock},
      {"AllInChain", &SelectionFlags::m_bSelAllInChain},
      {"AllPlainLimit", &SelectionFlags::m_bSelAllPlainLimit},
      {"AllStockOrOption", &SelectionFlags::m_bSelAllStockOrOption},
      {"SameUnderlying", &SelectionFlags::m_bSelSameUnderlying},
  };
  std::vector<std::string> names;
  for (const auto &[name, member] : kFlags)
    if (f.*member)
      names.push_back(name);
  return names;
}

// GoogleTest finds this by argument-dependent lookup and uses it to show flags in a failed check,
// such as {AllOpen AnyOpen}.
void PrintTo(const COrderListView::SelectionFlags &f, std::ostream *out) {
  *out << "{";
  const char *separator = "";
  for (const std::string &name : COrderListView::SelectionFlagNames(f)) {
    *out << separator << name;
    separator = " ";
  }
  *out << "}";
}

// --- Reading the selection.

olvItem *COrderListView::SelectionItemAtRow(int row) const {
  return m_parts.m_pItemManager && row >= 0 ? m_parts.m_pItemManager->GetRowItem(row) : nullptr;
}

// Row numbers with no item behind them are skipped, so the result can be shorter than the set of
// selected rows.
olvRowList COrderListView::GetSelectedItems() const {
  olvRowList rows;
  for (int row : m_list.m_selectedRows)
    if (olvItem *item = SelectionItemAtRow(row))
      rows.push_back(item);
  return rows;
}

// This is the selection that commands work on: with executions and busts left out, selecting only
// an execution leaves them no rows.
olvRowList COrderListView::GetSelectedOrderItems() const {
  olvRowList rows;
  for (olvItem *item : GetSelectedItems())
    if (item->GetKind() != kOlvExecution && item->GetKind() != kOlvBust)
      rows.push_back(item);
  return rows;
}

// Execution rows are kept here if they carry an order, so an order selected together with its
// execution appears twice.
std::vector<DotOrder *> COrderListView::GetSelectedOrders() const {
  std::vector<DotOrder *> orders;
  for (olvItem *item : GetSelectedItems())
    if (DotOrder *order = item->GetOrder())
      orders.push_back(order);
  return orders;
}

// Null stands for the current selection; a list, even an empty one, replaces it. Orders that are
// null or have no blotter row are dropped, and the sequence of the list is kept.
olvRowList COrderListView::RowsOf(const std::vector<DotOrder *> *orders) const {
  if (!orders)
    return GetSelectedOrderItems();
  olvRowList rows;
  for (DotOrder *order : *orders)
    if (olvItem *item = order ? order->GetBlotterItem() : nullptr)
      rows.push_back(item);
  return rows;
}

// The set is emptied first, so a missing logic object gives 0 whatever the caller passed in. An
// order reached through two rows is counted once.
int COrderListView::GetOrdersOfSelectedLists(std::set<DotOrder *> &orders) {
  orders.clear();
  if (m_parts.m_pBusinessLogic)
    m_parts.m_pBusinessLogic->CollectListOrders(GetSelectedItems(), orders);
  return static_cast<int>(orders.size());
}

// --- The flags.

void COrderListView::UpdateSelectionState() {
  m_selection.m_selFlags = ComputeSelectionFlags(GetSelectedOrderItems(), m_parts.m_pBusinessLogic);
  m_selection.m_bSelStale = false;
}

// The reference points at the view's stored flags, which the next recomputation overwrites; copy
// them to keep them, as GetCommandState does.
const COrderListView::SelectionFlags &COrderListView::GetSelectionFlags() {
  if (m_selection.m_bSelStale)
    UpdateSelectionState();
  return m_selection.m_selFlags;
}

COrderListView::CommandState COrderListView::GetCommandState() {
  // Stale after every change of the selection or of a row's order, and
  // marked stale by the frame before a menu or tool bar shows the table.
  CommandState state;
  state.flags = GetSelectionFlags();
  const olvRowList rows = GetSelectedOrderItems();
  state.commandRows = rows.size();
  // Counts execution and bust rows as well: an order selected with one of its executions gives 2
  // here and 1 in commandRows.
  state.plainRows = GetSelectedItems().size();
  state.oneSpreadRow = rows.size() == 1 && rows.front()->GetKind() == kOlvSpreadOrder;
  state.allowDuplicateCancels = m_selection.m_pSelectionHost->AllowDuplicateCancels();
  return state;
}

// With no list given the cached flag answers, which also demands stock orders with a parent order.
// A given list goes straight to the logic, and the answer is false when there is no logic.
bool COrderListView::CanApplyStrategy(const std::vector<DotOrder *> *orders) {
  if (!orders)
    return GetSelectionFlags().m_bSelAllStrategyReady;
  return m_parts.m_pBusinessLogic && m_parts.m_pBusinessLogic->AllReadyForStrategy(RowsOf(orders));
}

bool COrderListView::AllOrdersHaveStrategy(const std::vector<DotOrder *> *orders) {
  if (!orders)
    return GetSelectionFlags().m_bSelAllHaveStrategy;
  return m_parts.m_pBusinessLogic && m_parts.m_pBusinessLogic->AllHaveStrategy(RowsOf(orders));
}

bool COrderListView::AllStrategiesRunning(const std::vector<DotOrder *> *orders) {
  if (!orders)
    return GetSelectionFlags().m_bSelAllStrategyRunning;
  const olvRowList rows = RowsOf(orders);
  return m_parts.m_pBusinessLogic && m_parts.m_pBusinessLogic->AllHaveStrategy(rows) &&
         m_parts.m_pBusinessLogic->AllStrategiesRunning(rows);
}

// --- The document's current groups.

void COrderListView::SetCurrentGroupsFromSelection() {
  // Old groups go first, so they are cleared even when no selected row yields a new one. The first
  // row whose key the host accepts ends the search; later rows are not tried.
  m_selection.m_pSelectionHost->ClearCurrentGroups();
  for (olvItem *row : GetSelectedItems()) {
    const std::string id = row->GetText(olvColumn::kID);
    if (id.empty())
      continue;
    GroupKey key;
    key.branch = row->GetText(olvColumn::kBranch);
    key.station = row->GetText(olvColumn::kStation);
    key.id = id;
    // Each id is offered as an order list first. Only when the host refuses that does the form of
    // the id decide the second kind to try.
    key.kind = kOlvOrderList;
    if (m_selection.m_pSelectionHost->SetCurrentGroup(key))
      return;
    // Ids under four characters belong to baskets or lists, longer ones are told apart by their
    // first letter: "M12" is tried as a basket, "NA1" as a list, "A0001" as a pair.
    if (id.size() < 4) {
      if (SelIsBasketId(id)) {
        const std::string dateText = row->GetText(olvColumn::kDateKey);
        const dov::NumberOr<int32_t> date = dov::ReadInt32(dateText, "basket date key");
        // A basket key needs its date, so an unreadable one is logged and the row skipped, leaving
        // the next rows their turn.
        if (!date) {
          BugOutLog(1, "COrderListView", __LINE__, "basket id %s: date key '%s' refused (%s); row skipped", id.c_str(),
                    dateText.c_str(), dov::NumberFaultText(date.error().fault));
          continue;
        }
        key.kind = kOlvBasket;
        key.dateKey = *date;
      } else {
        key.kind = kOlvLizt;
      }
    } else if (id[0] == 'A') {
      key.kind = kOlvPair;
    } else if (id[0] == 'B') {
      key.kind = kOlvSpreadOrder;
    } else if (id[0] == 'C') {
      key.kind = kOlvCrossOrder;
      key.branch.clear(); // crosses are found by station and id
    } else {
      continue;
    }
    if (m_selection.m_pSelectionHost->SetCurrentGroup(key))
      return;
  }
}

} // namespace qel
