/*
 * Turns a group of related orders into one parent row of the blotter and works out that row's
 * cells, colour and tab moves from its children and its model object. olvDeskRowFactory looks the
 * model object up in the source by the order's group key; a cross, spray or ping row then keeps
 * raw pointers to both, so both must outlive it. Data is pulled on demand: GetText reads the model
 * or a child at each call, and GetColorClass applies the kind's own rule unless the row is
 * ticketed. GetTextColor does more than answer, since it also passes the ticket mark down to the
 * children.
 */
#include "app/blotter/DeskRows.h"

#include <fmt/printf.h>

#include <cmath>

#include "app/blotter/ConditionalRows.h"
#include "app/blotter/GroupRows.h"
#include "app/blotter/olvItemManager.h"
#include "app/orders/DotOrder.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"
#include "platform/core/Clock.h"

namespace qel {

namespace {

constexpr const char *kGroupRowsSource = "olvGroupRows";
constexpr size_t kDeskSummaryLimit = 127;

// The columns a cross row takes from its last child.
bool IsCrossChildColumn(int column) {
  // Column 14 matters beyond display: the cross's GroupColorClass reads the executed quantity
  // through the row's own cell, so without it a filled cross would not take the done colour. A
  // column named neither here nor in olvCrossOrder::GetText stays blank even when a child has text
  // there.
  switch (column) {
  case 14:
  case 15:
  case 17:
  case 18:
  case 25:
  case 28:
  case 29:
  case 31:
  case 32:
  case 35:
  case 37:
  case 38:
  case 39:
  case 41:
  case 42:
  case 43:
  case 44:
  case 45:
  case 47:
    return true;
  default:
    return false;
  }
}

// The columns a spray or ping row takes from its last child.
bool IsSprayChildColumn(int column) {
  // The quantity columns 13, 14, 16 and 24 are absent, so these rows show them blank, and the
  // colour rules of both kinds have to ask the children instead of the row's own cells.
  switch (column) {
  case 3:
  case 8:
  case 9:
  case 10:
  case 11:
  case 18:
  case 19:
  case 25:
  case 28:
  case 31:
  case 32:
  case 35:
  case 37:
  case 38:
  case 41:
  case 42:
  case 43:
  case 44:
  case 45:
  case olvColumn::kStation:
  case olvColumn::kSecurityKey:
  case olvColumn::kNameKey:
  case olvColumn::kDateKey:
    return true;
  default:
    return false;
  }
}

std::string FinishedStatus(olvItem &row) {
  if (row.IsDone())
    return "Done";
  if (row.IsCancelled())
    return "Cxl";
  return "Open";
}

// With no children the index is -1, and the blank result depends on GetChild answering null for
// it.
std::string LastChildCell(const olvItem &row, int column) {
  olvItem *last = row.GetChild(row.GetChildCount() - 1);
  return last ? last->GetText(column) : std::string();
}

// The cells a spray and a ping row show alike: the kind's name, the last
// child's side, station and the columns it lends them, the state word, and
// a stock's security type.
std::string SprayFamilyCell(olvItem &row, const char *name, int column) {
  switch (column) {
  case olvColumn::kOrderName:
    return name;
  // Both columns show the side of the last child, so a group that bought first and sold last reads
  // SELL.
  case olvColumn::kInstr:
  case olvColumn::kSide:
    return LastChildCell(row, olvColumn::kSide);
  case olvColumn::kTrader:
  case olvColumn::kEnteringStation:
    return LastChildCell(row, olvColumn::kEnteringStation);
  case olvColumn::kStatus:
    return FinishedStatus(row);
  case olvColumn::kSecType:
    return "S";
  default:
    return IsSprayChildColumn(column) ? LastChildCell(row, column) : std::string();
  }
}

} // namespace

// --- olvGroupOfOrders

std::string olvGroupOfOrders::LastChildText(int column) {
  olvItem *last = LastChild();
  return last ? last->GetText(column) : std::string();
}

uint32_t olvGroupOfOrders::GetBackColor() { return FirstDifferentChildBackColor(*this); }

bool olvGroupOfOrders::IsStruckOut() { return AllChildrenStruckOut(*this); }

void olvGroupOfOrders::OnDoubleClick() {
  for (int i = 0; i < GetChildCount(); ++i)
    if (olvItem *child = GetChild(i))
      child->OnDoubleClick();
}

// The ticket mark outranks the kind's rule. Code that needs to know whether the group is finished
// must call GroupColorClass, because a ticketed row hides that here.
int olvGroupOfOrders::GetColorClass() {
  return IsTicketed() ? static_cast<int>(kColorTicketedOrder) : GroupColorClass();
}

// The row's own mark is the master: a child marked differently is overwritten the next time the
// colour is asked for. Skipping children that already agree keeps a redraw from requesting further
// redraws without end, and a child with a negative display line is marked but not repainted.
uint32_t olvGroupOfOrders::GetTextColor() {
  const bool ticketed = IsTicketed();
  BlotterView *view = GetManager().GetView();
  for (int i = 0; i < GetChildCount(); ++i) {
    olvItem *child = GetChild(i);
    if (!child || child->IsTicketed() == ticketed)
      continue;
    child->SetTicketed(ticketed);
    if (view && child->GetDisplayLine() >= 0)
      view->RedrawRow(child->GetDisplayLine());
  }
  return GetManager().GetColor(GetColorClass());
}

void olvGroupOfOrders::MoveAndMarkTotals(bool stay) {
  if (!m_source)
    return;
  m_source->MoveItem(*this, stay);
  m_source->SetShareTotalsStale();
}

// --- olvCrossOrder

std::string olvCrossOrder::GetKey() { return m_cross ? m_cross->GetKey() : std::string(); }

// Reads m_cross without a check, so the caller must have ruled out null, as GetText does. Zero,
// negative and unconvertible times all give the same placeholder.
std::string olvCrossOrder::TimeCell() {
  const int64_t time = m_cross->GetTime();
  if (time == 0)
    return "0/0/0";
  plat::SystemTime when{};
  if (time < 0 || !plat::FileTimeToSystemTime(static_cast<plat::FileTime>(time), when))
    return "0/0/0";
  // A time before the start of today shows its date, one at or after it the hour and minute. With
  // today starting on 5 January 2026, 31 December 2025 15:00 gives 12/31/25 and 5 January 09:35
  // gives 09:35.
  if (time < m_context.todayStart)
    return fmt::sprintf("%02d/%02d/%02d", when.wMonth, when.wDay, when.wYear % 100);
  return fmt::sprintf("%02d:%02d", when.wHour, when.wMinute);
}

std::string olvCrossOrder::GetText(int column) {
  if (!m_cross)
    return {};
  BlotterCross &cross = *m_cross;
  const bool hasChildren = GetChildCount() > 0;
  switch (column) {
  case olvColumn::kOrderName:
    return cross.GetBranch() + "-" + cross.GetStation() + "-" + cross.GetGroup();
  case olvColumn::kDest:
    return hasChildren && FirstChild() ? FirstChild()->GetText(olvColumn::kDest) : std::string();
  case olvColumn::kBranch:
    return cross.GetBranch();
  case olvColumn::kTime:
    return TimeCell();
  case olvColumn::kInstr:
  case olvColumn::kSide:
    return "CROSS";
  case olvColumn::kQuan:
    // Children of 200 and 300 give 300, the last one's quantity and not the sum; the cross's own
    // figure serves only until a child arrives.
    return hasChildren ? LastChildText(olvColumn::kQuan) : fmt::sprintf("%d", cross.GetQuantity());
  case olvColumn::kSymbol:
  case olvColumn::kSecurityKey:
    return cross.GetSymbol();
  case olvColumn::kPrice: {
    const std::string price = cross.GetPriceText();
    // MKT is a valid price without a number, so it returns before the reader could fail on it and
    // write a log entry.
    if (price == "MKT")
      return price;
    auto value = dov::ReadPrice(price, "cross price", dov::ReadMode::kPrefix);
    if (!value) {
      // Text that is no number is shown as it stands and logged; an empty price is ordinary and
      // passes without a log entry.
      if (!price.empty())
        BugOutLog(4, kGroupRowsSource, __LINE__, "olvCrossOrder[%s] price %s", cross.GetKey().c_str(),
                  value.error().Describe().c_str());
      return price;
    }
    if (*value == 0)
      return price;
    // The sign is dropped, so -10.5 shows as 10.50, while a zero price has already returned in its
    // original spelling.
    return dov::FormatPriceText(std::fabs(*value));
  }
  case olvColumn::kTIF:
    return cross.GetTimeInForce();
  case olvColumn::kAcct:
    return cross.GetCustomerText();
  case olvColumn::kTrader:
  case olvColumn::kEnteringStation:
  case olvColumn::kStation:
    return cross.GetStation();
  case olvColumn::kLvsQuan:
  case olvColumn::kWorkingQuan:
    return LastChildText(olvColumn::kLvsQuan);
  case olvColumn::kCxlQuan: {
    // What is neither left nor executed counts as cancelled: 500 with 200 left and 100 executed
    // gives 200. Widening to 64 bits before subtracting keeps extreme values from overflowing, and
    // a zero rest shows as blank.
    const int64_t rest =
        int64_t{cross.GetQuantity()} - int64_t{cross.GetCrossLeaves()} - int64_t{cross.GetCrossQuanDone()};
    return rest != 0 ? std::to_string(rest) : std::string();
  }
  case olvColumn::kID:
    return cross.GetGroup();
  case olvColumn::kStatus:
    if (IsDone())
      return "Done";
    if (IsCancelled())
      return "Cxl";
    // Done and cancelled come from the row's state, but Partial comes from the cross's own
    // executed count, so one executed unit is enough even without children.
    return cross.GetCrossQuanDone() >= 1 ? "Partial" : "Open";
  case olvColumn::kSecType:
    // One stock child anywhere makes the whole cross S; without children it is O.
    for (int i = 0; i < GetChildCount(); ++i)
      if (olvItem *child = GetChild(i); child && child->GetText(olvColumn::kSecType) == "S")
        return "S";
    return "O";
  case olvColumn::kNameKey:
    return fmt::sprintf("Cross_%s_%s", cross.GetGroup(), cross.GetStation());
  case olvColumn::kDateKey: {
    const int64_t time = cross.GetTime();
    plat::SystemTime when{};
    // The placeholder has eight digits like a real date, so compared as text an undated cross
    // comes before the dated ones.
    if (time <= 0 || !plat::FileTimeToSystemTime(static_cast<plat::FileTime>(time), when))
      return "00000000";
    return fmt::sprintf("%04d%02d%02d", when.wYear, when.wMonth, when.wDay);
  }
  default:
    return IsCrossChildColumn(column) ? LastChildText(column) : std::string();
  }
}

// The first two tests see only the last child, through the row's cells, while the cancelled test
// uses the cross's own figures. The order matters: a cross with a working last child stays open
// even if part of it was cancelled.
int olvCrossOrder::GroupColorClass() {
  if (GetInt(olvColumn::kWorkingQuan) > 0)
    return kColorOpenCrossOrder;
  if (GetInt(olvColumn::kExQuan) >= 1)
    return kColorDoneOrder;
  if (GetInt(olvColumn::kCxlQuan) > 0)
    return kColorCxlOrder;
  return kColorOpenOrder;
}

std::string olvCrossOrder::GetSummary() {
  if (!m_cross)
    return {};
  std::string text = fmt::sprintf("Cross: %s for %s", m_cross->GetKey(), m_cross->GetCustomerText());
  if (const int32_t quantity = m_cross->GetQuantity(); quantity != 0)
    text += fmt::sprintf("  %d crosses", quantity);
  if (text.size() > kDeskSummaryLimit)
    text.resize(kDeskSummaryLimit);
  return text;
}

void olvCrossOrder::OnRightDoubleClick() {
  MoveAndMarkTotals(false);
  GetManager().SetRedraw();
}

void olvCrossOrder::OnRightClick() { MoveAndMarkTotals(true); }

COrderDetails *olvCrossOrder::GetOrderDetails() { return m_cross ? m_cross->GetOrderDetails() : nullptr; }

// --- olvSpray

std::string olvSpray::GetSprayId() { return m_spray ? m_spray->GetOrderID() : std::string(); }

std::string olvSpray::GetText(int column) {
  if (!LastChild())
    return {};
  switch (column) {
  // The time is the first child's, while most other borrowed cells follow the last child.
  case olvColumn::kTime:
    return FirstChild() ? FirstChild()->GetText(olvColumn::kTime) : std::string();
  case olvColumn::kQuan:
    return m_spray ? fmt::sprintf("%d", m_spray->GetQuantity()) : std::string();
  default:
    return SprayFamilyCell(*this, "Spray", column);
  }
}

// Each child counts once, under the first test it meets, so a partly filled and then cancelled
// child counts as executed. All children are then weighed together: a single working one keeps the
// spray open, one fill among cancels makes it done, and no activity at all leaves it open.
int olvSpray::GroupColorClass() {
  bool working = false;
  bool executed = false;
  bool cancelled = false;
  for (int i = 0; i < GetChildCount(); ++i) {
    olvItem *child = GetChild(i);
    if (!child)
      continue;
    if (child->GetInt(olvColumn::kWorkingQuan) > 0)
      working = true;
    else if (child->GetInt(olvColumn::kExQuan) >= 1)
      executed = true;
    else if (child->GetInt(olvColumn::kCxlQuan) > 0)
      cancelled = true;
  }
  if (working || (!executed && !cancelled))
    return kColorOpenSpray;
  return executed ? kColorDoneOrder : kColorCxlOrder;
}

void olvSpray::OnRightClick() {
  // Asks the kind's own rule and not GetColorClass, so a finished spray can still be moved after
  // it was ticketed.
  const int colorClass = GroupColorClass();
  if (colorClass == kColorDoneOrder || colorClass == kColorCxlOrder)
    MoveAndMarkTotals(true);
}

// --- olvPing

std::string olvPing::GetText(int column) {
  if (!LastChild())
    return {};
  switch (column) {
  case olvColumn::kDest:
  case olvColumn::kTime:
  case olvColumn::kExPrice:
    return LastChildText(column);
  default:
    return SprayFamilyCell(*this, "Ping", column);
  }
}

// Unlike the spray's rule, the first working or executed child decides and the later ones are not
// looked at: filled then working is done, working then filled is open. A cancelled child is only
// remembered, so a later fill still overrides it.
int olvPing::GroupColorClass() {
  int colorClass = kColorOpenPing;
  for (int i = 0; i < GetChildCount(); ++i) {
    olvItem *child = GetChild(i);
    if (!child)
      continue;
    if (child->GetInt(olvColumn::kWorkingQuan) > 0)
      return kColorOpenPing;
    if (child->GetInt(olvColumn::kExQuan) > 0)
      return kColorDoneOrder;
    if (child->GetInt(olvColumn::kCxlQuan) > 0)
      colorClass = kColorCxlOrder;
  }
  return colorClass;
}

// --- olvDeskRowFactory

olvItemFactory::GroupItem olvDeskRowFactory::MakeGroupItem(olvItemManager &manager, int kind, DotOrder &order) {
  olvItem *root = &manager.GetRoot();
  switch (kind) {
  case kOlvCrossOrder: {
    BlotterCross *cross = m_source.FindCross(manager.GroupKeyForOrder(kind, order));
    if (!cross)
      return {};
    return {std::make_unique<olvCrossOrder>(manager, root, cross, m_context, &m_source), cross->GetKey()};
  }
  case kOlvSpray: {
    BlotterSpray *spray = m_source.FindSpray(manager.GroupKeyForOrder(kind, order));
    if (!spray)
      return {};
    return {std::make_unique<olvSpray>(manager, root, spray, &m_source), spray->GetOrderID()};
  }
  case kOlvPing: {
    BlotterPing *ping = m_source.FindPing(manager.GroupKeyForOrder(kind, order));
    if (!ping)
      return {};
    return {std::make_unique<olvPing>(manager, root, ping, &m_source), ping->GetOrderID()};
  }
  case kOlvConditionalOrder: {
    BlotterConditionalOrder *conditional = m_source.FindConditionalOrder(manager.GroupKeyForOrder(kind, order));
    if (!conditional)
      return {};
    std::unique_ptr<olvItem> row = MakeConditionalRow(manager, *conditional);
    if (!row)
      return {};
    return {std::move(row), conditional->GetName()};
  }
  default:
    return m_next ? m_next->MakeGroupItem(manager, kind, order) : GroupItem{};
  }
}

std::unique_ptr<olvItem> olvDeskRowFactory::MakeConditionalRow(olvItemManager &manager,
                                                               BlotterConditionalOrder &order) {
  olvItem *root = &manager.GetRoot();
  const ConditionalRowDeps deps{m_context, m_source, m_quotes};
  switch (order.GetKind()) {
  case olvConditionalKind::kTrailingStop:
    return std::make_unique<olvCOTrailingStop>(manager, root, order, deps);
  case olvConditionalKind::kStopOrder:
    return std::make_unique<olvCOStopOrder>(manager, root, order, deps);
  case olvConditionalKind::kDeltaNeutral:
    return std::make_unique<olvCODeltaNeutral>(manager, root, order, deps);
  case olvConditionalKind::kFloatingOrder:
    return std::make_unique<olvCOFloatingOrder>(manager, root, order, deps);
  case olvConditionalKind::kFloatingOrderWithAutoFX:
    return std::make_unique<olvCOFloatingOrderWithAutoFX>(manager, root, order, deps);
  }
  // Reached only when no case returned, so a kind added to the enum without a case ends as a log
  // entry and a null row.
  BugOutLog(3, kGroupRowsSource, __LINE__, "olvDeskRowFactory conditional order %s of kind %d has no row",
            order.GetName().c_str(), static_cast<int>(order.GetKind()));
  return nullptr;
}

// Looking the key up first makes repeated calls harmless: the second returns the existing row.
// Ownership of a new row passes to the registry, and the caller gets a plain pointer.
olvItem *olvDeskRowFactory::AddCross(olvItemManager &manager, BlotterCross &cross) {
  const std::string key = cross.GetKey();
  if (olvItem *found = manager.FindGroupItem(kOlvCrossOrder, key))
    return found;
  return manager.AddGroupRow(
      kOlvCrossOrder, key, std::make_unique<olvCrossOrder>(manager, &manager.GetRoot(), &cross, m_context, &m_source));
}

olvItem *olvDeskRowFactory::AddConditionalOrder(olvItemManager &manager, BlotterConditionalOrder &order) {
  const std::string name = order.GetName();
  if (olvItem *found = manager.FindGroupItem(kOlvConditionalOrder, name))
    return found;
  std::unique_ptr<olvItem> row = MakeConditionalRow(manager, order);
  // A kind without a row gives null here, and nothing is filed under the name.
  return row ? manager.AddGroupRow(kOlvConditionalOrder, name, std::move(row)) : nullptr;
}

} // namespace qel
