/*
 * Builds the cell context for order rows and implements the blotter's rows for stand-alone, parent
 * and child orders, with their executions and busts. A factory creates the rows in the manager's
 * row memory and hands them its own cell context; order rows also get the host. An order row keeps
 * a link to its order, and an execution borrows its parent row's link, so cells are read through
 * that link by the shared cell functions. A parent row may exist before its order or parent order
 * is known and is completed later by an attach step. Executions carry their own comparison code,
 * which takes a short cut between fills of one order.
 */
#include "app/blotter/OrderRows.h"

#include <charconv>
#include <iterator>
#include <span>
#include <string_view>
#include <typeinfo>

#include "app/blotter/OrderRowHost.h"
#include "app/blotter/cells/ExecutionCells.h"
#include "app/blotter/cells/OrderRowCells.h"
#include "app/blotter/cells/RowDescription.h"
#include "app/blotter/olvItemManager.h"
#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/MasterOrder.h"
#include "app/tools/strategy/Strategy.h"
#include "libdov/text/NewYorkTime.h"

namespace qel {

OrderCellContext MakeOrderCellContext(const BlotterSettings &settings, bool abbreviateInstruction,
                                      bool autoExpandMasterOrders) {
  OrderCellContext context;
  context.today = NewYorkTradeDate();
  // Order times are New York times; a day has this many file-time units.
  constexpr int64_t kDay = 864'000'000'000LL;
  const int64_t now = static_cast<int64_t>(dov::GetNewYorkTimeAsFileTime());
  // File time counts from a midnight, so dropping the remainder of a whole day leaves the last
  // midnight in New York time: five days and 100 units becomes exactly five days.
  context.todayStart = now - now % kDay;
  context.abbreviateInstruction = abbreviateInstruction;
  context.autoExpandMasterOrders = autoExpandMasterOrders;
  for (const olvExtraField &field : settings.extraFields)
    context.extraFieldTags.push_back(field.tag);
  return context;
}

namespace {

// Two positive numbers' decimal texts in text order ("10" before "9", a
// text before the longer ones it starts), without making them: the shorter
// number's digits, shifted up to the other's length, are compared with it.
int CompareDecimalTexts(uint64_t a, uint64_t b) {
  if (a == b)
    return 0;
  const auto digits = [](uint64_t n) {
    int count = 1;
    for (; n >= 10; n /= 10)
      ++count;
    return count;
  };
  const int digitsA = digits(a);
  const int digitsB = digits(b);
  // At most one of the two loops runs. For 9 and 10, a becomes 90 and 90 > 10 gives 1, so "10"
  // sorts first. Fill numbers have at most ten digits, so the shifted value stays far inside 64
  // bits.
  for (int i = digitsA; i < digitsB; ++i)
    a *= 10;
  for (int i = digitsB; i < digitsA; ++i)
    b *= 10;
  if (a != b)
    return a < b ? -1 : 1;
  // Equal after shifting means that one text starts the other, as with 1 and 10 (both 10 here),
  // and the shorter goes first. Equal numbers have already returned, so the lengths must differ.
  return digitsA < digitsB ? -1 : 1;
}

// The double click of a row that stands for one order (the order row itself,
// or one of its executions and busts).
void DoubleClickOrderRow(olvItem &row, DotOrder *order) {
  // Without row actions the double click does nothing at all. A plain one opens point and click
  // even for a row with no order; with Shift held the order's details open, which needs an order.
  BlotterRowActions *actions = row.GetManager().GetRowActions();
  if (!actions)
    return;
  if (!actions->IsShiftDown()) {
    row.GetManager().OpenPointAndClickForItem(row);
    return;
  }
  if (order)
    actions->OpenOrderDetails(*order);
}

} // namespace

// --- olvOrderRow

olvOrderRow::olvOrderRow(olvItemManager &manager, olvItem *parent, DotOrder *order, const OrderCellContext &context,
                         OrderRowHost *host)
    : olvParentItem(manager, parent), m_context(context), m_host(host) {
  // May be null: a parent-order row can be made by name before any order is known, so the methods
  // below test the link's order before they use it.
  m_link.order = order;
}

void olvOrderRow::OnDoubleClick() { DoubleClickOrderRow(*this, m_link.order); }

uint32_t olvOrderRow::GetBackColor() {
  const uint32_t own = m_link.GetBackColor();
  return own == kNoOwnColor ? GetManager().GetColor(kColorBackground) : own;
}

std::string olvOrderRow::GetDescription() {
  // The cells are read through the virtual GetText, so each derived row is described by its own
  // texts.
  return DescribeRow(
      IsExpanded(), [this](int column) { return GetText(column); }, m_link.order);
}

void olvOrderRow::Subscribe(bool visible, const char *listenerName) {
  // A row without an order or a host has no quotes to follow, so it is never registered and has
  // nothing to take off.
  if (!m_link.order || !m_host)
    return;
  if (visible) {
    m_host->AdviseQuotes(*m_link.order, listenerName, GetSerial());
    return;
  }
  // The listener name and the serial must be the same as when the row was advised, as they
  // identify the registration. The cached cells are dropped because quotes no longer reach the row
  // through it, and old texts could otherwise show when it becomes visible again.
  m_host->UnadviseQuotes(*m_link.order, listenerName, GetSerial());
  GetManager().ClearCachedCells(this);
}

// --- olvStandAloneOrder

std::string olvStandAloneOrder::GetText(int column) {
  return StandAloneOrderCellText(m_link, GetState(), column, m_context);
}

int olvStandAloneOrder::GetImage() {
  // The picture depends on the direct parent only: 12 under a basket or a lizt, 0 under another
  // kind and for a row without a parent.
  const olvItem *parent = GetParent();
  const int kind = parent ? parent->GetKind() : kOlvNone;
  return kind == kOlvBasket || kind == kOlvLizt ? 12 : 0;
}

bool olvStandAloneOrder::IsBold() {
  // The host answers for pair legs only.
  if (!m_link.order || !m_host)
    return false;
  const std::string lead = m_host->GetLeadLegSymbol(*m_link.order);
  // The lead leg of a pair is the bold one. The test for empty comes first because an order that
  // is no pair leg gets an empty symbol, which would equal an empty quote symbol.
  return !lead.empty() && m_link.order->GetQuoteSymbol() == lead;
}

// --- olvSlaveOrder

olvSlaveOrder::olvSlaveOrder(olvItemManager &manager, olvItem *parent, DotOrder &order, SlaveOrder *child,
                             const OrderCellContext &context, OrderRowHost *host)
    : olvOrderRow(manager, parent, &order, context, host), m_child(child) {
  // The account cell is the order's, as a plain order row's.
  ShowsOrdersAccount();
}

std::string olvSlaveOrder::GetText(int column) { return SlaveOrderCellText(m_link, GetState(), column, m_context); }

bool olvSlaveOrder::ChangeSlavePrice(const std::string &priceText) {
  MasterOrder *parent = m_child ? m_child->GetMaster() : nullptr;
  if (!parent)
    return false;
  // True means only that the change was handed to the parent order, not that it was accepted. The
  // child's cached quantities are cleared after the call, so that they are worked out anew.
  parent->ChangeSlavePrice(*m_child, priceText);
  m_child->ClearCachedQuantities();
  return true;
}

bool olvSlaveOrder::ChangePriceWithDialog(const MasterOrder::PricePrompt &ask) {
  MasterOrder *parent = m_child ? m_child->GetMaster() : nullptr;
  if (!parent)
    return false;
  // Unlike ChangeSlavePrice, the result here depends on the parent: a null answer gives false. The
  // cached quantities are cleared in either case.
  const bool sent = parent->AskAndChangeSlavePrice(*m_child, ask) != nullptr;
  m_child->ClearCachedQuantities();
  return sent;
}

// --- olvMasterOrder

olvMasterOrder::olvMasterOrder(olvItemManager &manager, olvItem *parent, MasterOrder *masterOrder, DotOrder *order,
                               const OrderCellContext &context, OrderRowHost *host, std::string name,
                               std::string symbol, std::string sideText)
    : olvOrderRow(manager, parent, order, context, host), m_masterOrder(masterOrder), m_name(std::move(name)),
      m_symbol(std::move(symbol)), m_sideText(std::move(sideText)) {
  // The account cell is the parent order's own order's (empty without one).
  ShowsOrdersAccount();
}

// Read anew at each call, so cells, colours and state follow the parent order as it is now.
// Without a parent order only the name, symbol and side given at creation are filled in.
ParentOrderFigures olvMasterOrder::Figures() const {
  if (m_masterOrder)
    return ReadParentOrderFigures(*m_masterOrder);
  ParentOrderFigures figures;
  figures.name = m_name;
  figures.symbol = m_symbol;
  figures.side = m_sideText;
  return figures;
}

std::string olvMasterOrder::FirstChildTime() {
  // The first child in row order that has an order decides, not the earliest time; children
  // without an order are passed over.
  for (int i = 0; i < GetChildCount(); ++i) {
    olvItem *child = GetChild(i);
    if (child && child->GetOrder())
      return child->GetText(olvColumn::kTime);
  }
  return {};
}

std::string olvMasterOrder::GetText(int column) {
  if (!m_masterOrder && column == olvColumn::kStatus) {
    // A row filed by name before its parent order is known has no figures
    // of its own: its state says what it is.
    if (IsDone() || IsCancelled())
      return IsDone() ? "Done" : "Cxl";
    // Pending needs a linked order that is not yet acknowledged. A row with no order at all reads
    // Open.
    return m_link.order && !IsOrderAcknowledged(*m_link.order) ? "Pending" : "Open";
  }
  const ParentOrderFigures figures = Figures();
  // The order link is passed as null when it holds no order. The first child's time stays empty
  // except for the time column, which spares the other columns the walk over the children.
  ParentCellInputs in{figures, m_link.order ? &m_link : nullptr, m_context, {}, m_context.todayStart};
  if (column == olvColumn::kTime)
    in.firstChildTime = FirstChildTime();
  return ParentOrderCellText(column, in);
}

int32_t olvMasterOrder::GetInt(int column) {
  const ParentOrderFigures figures = Figures();
  ParentCellInputs in{figures, m_link.order ? &m_link : nullptr, m_context, {}, m_context.todayStart};
  return ParentOrderInt(column, in);
}

double olvMasterOrder::GetDouble(int column) {
  const ParentOrderFigures figures = Figures();
  ParentCellInputs in{figures, m_link.order ? &m_link : nullptr, m_context, {}, m_context.todayStart};
  return ParentOrderDouble(column, in);
}

void olvMasterOrder::UpdateState() {
  // The base works out a state first and the parent order's own state then replaces it. The base's
  // result stands when there is no parent order or its state is none of the three below.
  olvItem::UpdateState();
  if (!m_masterOrder)
    return;
  switch (Figures().State()) {
  case kRowStateOpen:
    SetState(kOpen);
    break;
  case kRowStateDone:
    SetState(kDone);
    break;
  case kRowStateCancelled:
    SetState(kCancelled);
    break;
  default:
    break;
  }
}

uint32_t olvMasterOrder::GetTextColor() {
  const int colorClass = ParentOrderColorClass(Figures(), m_link.order, IsTicketed());
  // A negative class means no colour of its own and gives 0; it must not reach GetColor as an
  // index.
  return colorClass < 0 ? 0 : GetManager().GetColor(colorClass);
}

uint32_t olvMasterOrder::GetBackColor() {
  // Three things are combined: the row's own colour (or the plain background), the colours of the
  // children, asked virtually, and whether the host holds a pending change for the parent order.
  const uint32_t own = olvOrderRow::GetBackColor();
  std::vector<uint32_t> children;
  for (int i = 0; i < GetChildCount(); ++i)
    if (olvItem *child = GetChild(i))
      children.push_back(child->GetBackColor());
  const bool pending = m_masterOrder && m_host && m_host->HasPendingMasterChange(*m_masterOrder);
  return ParentOrderBackColor(own, children, pending);
}

int olvMasterOrder::GetImage() {
  ParentStrategy *strategy = m_masterOrder ? m_masterOrder->zget_pStrategy() : nullptr;
  // The cast of a null pointer gives null, so no test is needed before it. A strategy that is not
  // of class Strategy still counts as present, but with type 0.
  const auto *kind = dynamic_cast<const Strategy *>(strategy);
  return ParentOrderImage(m_masterOrder != nullptr, strategy != nullptr, kind ? kind->GetStrategyType() : 0);
}

std::string olvMasterOrder::GetSummary() {
  // A strategy speaks for the row only when it is the single one and its text is not empty; in
  // every other case the ordinary summary is used.
  if (m_masterOrder && m_masterOrder->GetStrategyCount() == 1)
    if (auto *strategy = dynamic_cast<Strategy *>(m_masterOrder->zget_pStrategy()))
      if (std::string text = strategy->GetDescriptionText(); !text.empty())
        return text;
  return olvOrderRow::GetSummary();
}

bool olvMasterOrder::IsStruckOut() {
  if (!m_link.order || !m_link.IsStruckOut())
    return false;
  // The row's own order being struck out is not enough: one child order that is not struck out
  // keeps the parent row plain. Executions and other kinds of children have no say.
  for (int i = 0; i < GetChildCount(); ++i)
    if (olvItem *child = GetChild(i); child && child->GetKind() == kOlvSlaveOrder && !child->IsStruckOut())
      return false;
  return true;
}

int olvMasterOrder::GetContextMenu() {
  // Open is tested before done, and 446 goes to every row that is neither.
  if (IsOpen())
    return 247;
  return IsDone() ? 171 : 446;
}

void olvMasterOrder::OnPageVisibilityChanged(bool visible) { Subscribe(visible, "OlvMasterOrder"); }

void olvMasterOrder::OnDoubleClick() {
  BlotterRowActions *actions = GetManager().GetRowActions();
  // A parent with strategies shows their status whether or not Shift is held; the order row's
  // double click applies only without them.
  if (actions && m_masterOrder && m_masterOrder->GetStrategyCount() > 0) {
    actions->ShowStrategyStatus(*this);
    return;
  }
  olvOrderRow::OnDoubleClick();
}

// --- olvExecution and olvBust

olvExecution::olvExecution(olvItemManager &manager, olvItem &parent, int32_t index, const OrderCellContext &context)
    : olvItem(manager, &parent), m_link(parent.GetOrderLink()), m_index(index), m_context(context),
      m_time(m_link ? ExecutionRowTime(*m_link, index) : 0) {
  // An execution's account cell is its order's (a bust's as well); its state
  // is fixed and its tab its order row's.
  ShowsOrdersAccount();
  MarkFollowsParent();
  MarkComparesOnKeys();
}

std::string olvExecution::GetText(int column) {
  return m_link ? ExecutionCellText(*m_link, m_index, column, m_context) : std::string();
}

uint32_t olvExecution::GetTextColor() {
  return m_link ? GetManager().GetColor(ExecutionColorClass(*m_link)) : GetManager().GetColor(kColorDoneOrder);
}

int32_t olvExecution::GetInt(int column) { return m_link ? ExecutionCellInt(*m_link, m_index, column) : 0; }

// The time was read once in the constructor, so sorting by time costs a field read and not a
// lookup in the order.
int64_t olvExecution::GetTime(int) { return m_time; }

int olvExecution::Compare(olvItem &other, int column) {
  // The base's comparison of each cell type, but for the cells two fill
  // rows of one order read alike.
  switch (GetColumnCellType(column)) {
  case olvCellType::kNone:
    return 0;
  case olvCellType::kTime: {
    const int64_t a = GetTime(column);
    const int64_t b = other.GetTime(column);
    return a == b ? 0 : (a < b ? -1 : 1);
  }
  case olvCellType::kNumber: {
    const double a = GetDouble(column);
    const double b = other.GetDouble(column);
    if (a == b)
      return 0;
    return a < b ? -1 : 1;
  }
  case olvCellType::kInteger:
    // Between two fills of one order, most cells come from the same order and must tie, so the
    // helper compares only what can differ and makes no cell texts.
    if (m_link && m_link->order && IsFillRowOfMyOrder(other))
      return CompareWithFillRowOfMyOrder(static_cast<const olvExecution &>(other), column, olvCellType::kInteger);
    {
      const int32_t a = GetInt(column);
      const int32_t b = other.GetInt(column);
      return a == b ? 0 : (a < b ? -1 : 1);
    }
  case olvCellType::kText:
    if (m_link && m_link->order && IsFillRowOfMyOrder(other))
      return CompareWithFillRowOfMyOrder(static_cast<const olvExecution &>(other), column, olvCellType::kText);
    return olvItem::Compare(other, column);
  }
  return 0;
}

int olvExecution::CompareOnKeys(olvItem &other, std::span<const olvSortKey> keys) {
  // The base's walk of the keys over Compare's cells, with the question
  // whether other is a fill row of this row's order asked once, at the first
  // key that needs it, not at every key: a fill row is compared with the
  // fill rows beside it at each sorted insert, where they mostly tie on
  // their order's cells (a day's fills share their seconds) and part on the
  // time or the name.
  int mine = -1;
  // The variable mine has three values: -1 not asked yet, 0 no, 1 yes. The first key with a
  // difference decides; for a descending key the sign is turned, so times 5 and 7 give -1 and then
  // 1.
  for (const olvSortKey &key : keys) {
    int result = 0;
    switch (const olvCellType type = GetColumnCellType(key.column)) {
    case olvCellType::kNone:
      continue;
    case olvCellType::kTime: {
      const int64_t a = GetTime(key.column);
      const int64_t b = other.GetTime(key.column);
      result = a == b ? 0 : (a < b ? -1 : 1);
      break;
    }
    case olvCellType::kNumber:
      // The class name in the call bypasses virtual dispatch, so the comparison is the one above
      // even if a derived row overrides Compare.
      result = olvExecution::Compare(other, key.column);
      break;
    case olvCellType::kInteger:
    case olvCellType::kText:
      if (mine < 0)
        mine = m_link && m_link->order && IsFillRowOfMyOrder(other) ? 1 : 0;
      result = mine != 0 ? CompareWithFillRowOfMyOrder(static_cast<const olvExecution &>(other), key.column, type)
                         : olvExecution::Compare(other, key.column);
      break;
    }
    if (result != 0)
      return key.ascending ? result : -result;
  }
  return 0;
}

bool olvExecution::IsFillRowOfMyOrder(const olvItem &other) const {
  // Exact types are compared, so a class derived further is not taken for a fill row. This check
  // is also what makes the static casts here and in the callers valid.
  const std::type_info &kind = typeid(other);
  if (kind != typeid(olvExecution) && kind != typeid(olvBust))
    return false;
  const auto &row = static_cast<const olvExecution &>(other);
  // Addresses are compared, not contents: one link means one order, and one context means the same
  // settings for the texts. It needs rows that refer to a shared context; with a copy in each, the
  // addresses would differ and the short cut would never be taken.
  return row.m_link == m_link && &row.m_context == &m_context;
}

int olvExecution::CompareWithFillRowOfMyOrder(const olvExecution &row, int column, olvCellType type) const {
  if (type == olvCellType::kInteger) {
    // The fill's own numbers; the others are the order's or 0 in both.
    if (column == olvColumn::kLvsQuan || column == olvColumn::kExQuan || column == olvColumn::kWorkingQuan) {
      // Both numbers are read through this row's link, since the two rows share it. Callers must
      // have checked that the link is not null.
      const int32_t a = ExecutionCellInt(*m_link, m_index, column);
      const int32_t b = ExecutionCellInt(*m_link, row.m_index, column);
      return a == b ? 0 : (a < b ? -1 : 1);
    }
    return 0;
  }
  if (column != olvColumn::kOrderName)
    return 0;
  // The order's key, a dot and the fill's number from one: the numbers'
  // texts decide, as the whole texts would.
  if (m_index >= 0 && row.m_index >= 0)
    return CompareDecimalTexts(uint64_t{static_cast<uint32_t>(m_index)} + 1,
                               uint64_t{static_cast<uint32_t>(row.m_index)} + 1);
  // Reached only when an index is negative: -1 gives "0" and -5 gives "-4". The sum is made in 64
  // bits, and 24 characters hold any such number with its sign (20 at most), so the conversion
  // cannot run out of room.
  char mine[24];
  char theirs[24];
  const auto a = std::to_chars(std::begin(mine), std::end(mine), int64_t{m_index} + 1);
  const auto b = std::to_chars(std::begin(theirs), std::end(theirs), int64_t{row.m_index} + 1);
  const std::string_view textA(mine, static_cast<size_t>(a.ptr - mine));
  const std::string_view textB(theirs, static_cast<size_t>(b.ptr - theirs));
  return textA == textB ? 0 : olvCompareNoCase(textA, textB);
}

void olvExecution::UpdateState() { SetState(kDone); }

void olvExecution::OnDoubleClick() { DoubleClickOrderRow(*this, m_link ? m_link->order : nullptr); }

void olvExecution::UpdateTab() {
  // The execution stays on its order row's tab; only a row without a parent works out a tab for
  // itself.
  if (olvItem *parent = GetParent())
    SetTab(parent->GetTab());
  else
    olvItem::UpdateTab();
}

void olvBust::UpdateState() {
  // A bust is neither open, done nor cancelled, so all three flags are cleared, in contrast to the
  // execution it derives from, which is always done.
  Set(kOpen, false);
  Set(kDone, false);
  Set(kCancelled, false);
}

std::string olvBust::GetText(int column) {
  return m_link ? BustCellText(*m_link, m_index, column, m_context) : std::string();
}

uint32_t olvBust::GetTextColor() { return GetManager().GetColor(kBustColorClass); }

// Looked up at each call; the time kept by the base class was read as an execution's, not as a
// bust's.
int64_t olvBust::GetTime(int) { return m_link ? BustRowTime(*m_link, m_index) : 0; }

// --- olvOrderRowFactory

std::unique_ptr<olvItem> olvOrderRowFactory::MakeStandAloneOrder(olvItemManager &manager, olvItem *parent,
                                                                 DotOrder &order) {
  return std::unique_ptr<olvItem>(new (manager.RowMemory())
                                      olvStandAloneOrder(manager, parent, &order, m_context, m_host));
}

std::unique_ptr<olvItem> olvOrderRowFactory::MakeMasterOrder(olvItemManager &manager, olvItem *parent, DotOrder *order,
                                                             const std::string &name, const std::string &symbol,
                                                             const std::string &sideText) {
  // The order's own parent order comes first, and the host is asked by name, symbol and side only
  // when there is none. Both may fail; the row is then made by name alone and can be completed by
  // AttachMasterOrder.
  MasterOrder *masterOrder = order ? order->GetMasterOrder() : nullptr;
  if (!masterOrder && m_host)
    masterOrder = m_host->FindMasterOrder(name, symbol, sideText);
  std::unique_ptr<olvMasterOrder> row(new (manager.RowMemory()) olvMasterOrder(
      manager, parent, masterOrder, order, m_context, m_host, name, symbol, sideText));
  row->SetExpanded(m_context.autoExpandMasterOrders);
  return row;
}

void olvOrderRowFactory::AttachMasterOrder(olvItem &masterItem, DotOrder &order) {
  auto *row = dynamic_cast<olvMasterOrder *>(&masterItem);
  if (!row)
    return;
  // Only what is missing is filled in: the row's parent order, that parent's own order and the
  // row's order. Attaching a second order therefore replaces nothing, and an item that is not a
  // parent-order row is left untouched.
  MasterOrder *masterOrder = row->GetMasterOrder();
  if (!masterOrder)
    row->SetMasterOrder(masterOrder = order.GetMasterOrder());
  if (masterOrder && !masterOrder->GetOrder())
    masterOrder->SetOrder(&order);
  if (!row->GetOrder())
    row->LinkOrder(&order);
}

std::unique_ptr<olvItem> olvOrderRowFactory::MakeSlaveOrder(olvItemManager &manager, olvItem &masterItem,
                                                            DotOrder &order) {
  // The order may have no child record; the row is still made, and its two price changes then
  // return false.
  return std::unique_ptr<olvItem>(
      new (manager.RowMemory()) olvSlaveOrder(manager, &masterItem, order, order.GetSlaveOrder(), m_context, m_host));
}

std::unique_ptr<olvItem> olvOrderRowFactory::MakeExecution(olvItemManager &manager, olvItem &parent, int kind,
                                                           int32_t executionIndex) {
  // A row a fill, from the registry's pool.
  if (kind == kOlvBust)
    return std::unique_ptr<olvItem>(new (manager.RowMemory()) olvBust(manager, parent, executionIndex, m_context));
  return std::unique_ptr<olvItem>(new (manager.RowMemory()) olvExecution(manager, parent, executionIndex, m_context));
}

olvItemFactory::GroupItem olvOrderRowFactory::MakeGroupItem(olvItemManager &manager, int kind, DotOrder &order) {
  // Without a group factory the result is an empty GroupItem, which callers must be ready for.
  return m_groups ? m_groups->MakeGroupItem(manager, kind, order) : GroupItem{};
}

} // namespace qel
