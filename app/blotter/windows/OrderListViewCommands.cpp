// The blotter's verbs on the selected rows, or on the orders another window
// hands in: each takes its rows and hands them to the blotter logic or to
// the document. Every command does nothing without rows (Allocate Orders
// excepted), whichever way it was reached.
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/blotter/logic/OlvBusinessLogic.h"
#include "app/blotter/olvItem.h"
#include "app/blotter/olvItemManager.h"
#include "app/blotter/windows/OrderListView.h"
#include "app/orders/DotOrder.h"
#include "app/orders/MasterOrder.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberText.h"

namespace qel {

namespace {

constexpr const char *kCmdNoPriceText = "Order not sent.  Could not obtain real-time price.";
constexpr const char *kCmdPercentText = "Enter a percent between 1 and 100.";
constexpr size_t kCmdMaxDetailWindows = 10;
constexpr size_t kCmdMaxPriceText = 255;

// The view's own commands (the rest go to the document's handlers).
constexpr int kCmdCancelOrder = 20015;
constexpr int kCmdChangeQuantity = 20016;
constexpr int kCmdChangePrice = 20017;
constexpr int kCmdGoToMarket = 20220;
constexpr int kCmdHitTheBid = 20222;
constexpr int kCmdJoinTheOffer = 20223;
constexpr int kCmdChangeOrderDetails = 20331;
constexpr int kCmdCancelSpread = 20350;

// A negative display line means that the row is not on display, so there is nothing to redraw.
void CmdRedrawRow(olvItem &row) {
  if (BlotterView *view = row.GetManager().GetView(); view && row.GetDisplayLine() >= 0)
    view->RedrawRow(row.GetDisplayLine());
}

} // namespace

// False means that the id is not one of the view's own and may go elsewhere. A disabled command
// still returns true: it is used up here without effect.
bool COrderListView::OnSelectionCommand(int command) {
  // This first pass only settles whose command it is, so a foreign id neither marks the selection
  // stale nor costs an enabled check.
  switch (command) {
  case kCmdCancelOrder:
  case kCmdChangeQuantity:
  case kCmdChangePrice:
  case kCmdGoToMarket:
  case kCmdHitTheBid:
  case kCmdJoinTheOffer:
  case kCmdChangeOrderDetails:
  case kCmdCancelSpread:
    break;
  default:
    return false;
  }
  // A greyed command stays off when reached by its accelerator; the table
  // is read afresh for it.
  m_selection.m_bSelStale = true;
  if (!IsCommandEnabled(command))
    return true;
  switch (command) {
  case kCmdCancelOrder:
    OnCancelOrder();
    break;
  case kCmdCancelSpread:
    OnCancelSpread();
    break;
  // The price, quantity and details operations leave the selection alone, so it is cleared here.
  case kCmdChangeQuantity:
    ChangeQuantityOfSelectedOrders();
    DeselectAll();
    break;
  case kCmdChangePrice:
    ChangePriceOfSelectedOrders();
    DeselectAll();
    break;
  case kCmdChangeOrderDetails:
    ChangeOrderDetailsOnSelectedOrders(nullptr, nullptr);
    DeselectAll();
    break;
  // The three market commands clear the selection themselves. Clearing it here as well would undo
  // the bid and offer commands' rule of keeping the rows they could not price selected.
  case kCmdGoToMarket:
    GoToMarket(nullptr);
    break;
  case kCmdHitTheBid:
    HitTheBid(nullptr, m_selection.m_pSelectionHost->ConfirmOrderTransmit());
    break;
  case kCmdJoinTheOffer:
    JoinTheOffer(nullptr, m_selection.m_pSelectionHost->ConfirmOrderTransmit());
    break;
  default:
    break;
  }
  // The command may have changed orders or the selection, so the state computed for the enabled
  // check no longer holds.
  m_selection.m_bSelStale = true;
  return true;
}

void COrderListView::OnCancelOrder() {
  CancelSelectedOrders();
  DeselectAll();
  m_selection.m_bSelStale = true;
}

void COrderListView::OnCancelSpread() {
  CancelSelectedSpreads();
  DeselectAll();
  m_selection.m_bSelStale = true;
}

// --- The send path's port (the document's menu commands).

BlotterSelection COrderListView::GetSelection() {
  const CommandState state = GetCommandState();
  BlotterSelection s;
  // Both ends count: the view is active on the tabs from kTabOpen through kTabCancelled and on no
  // other.
  s.isActiveView = m_view.m_nTab >= kTabOpen && m_view.m_nTab <= kTabCancelled;
  s.selectedRows = static_cast<int>(state.commandRows);
  // Uses the rule that enables the menu command, fed with the same state, so the two answers
  // cannot drift apart.
  s.canCancel = IsCommandEnabledFor(kCmdCancelOrder, state);
  s.allOpen = state.flags.m_bSelAllOpen;
  s.childSelected = state.flags.m_bSelAnyChild;
  s.spreadRowSelected = state.oneSpreadRow;
  s.crossSelected = state.flags.m_bSelAnyCrossLeg;
  s.crossableParents = state.flags.m_bSelCrossable;
  s.allPlainLimit = state.flags.m_bSelAllPlainLimit;
  s.allStockOrOption = state.flags.m_bSelAllStockOrOption;
  return s;
}

// Leaves the selection as it is; OnCancelOrder, which serves the view's own command, clears it
// afterwards.
void COrderListView::CancelSelectedOrders() {
  const olvRowList rows = GetSelectedOrderItems();
  if (!rows.empty() && m_parts.m_pBusinessLogic)
    m_parts.m_pBusinessLogic->CancelOrders(rows);
}

// These forwards give the document's port the same operations that the view's own commands use.
// They do not clear the selection, which OnSelectionCommand does for its own calls.
void COrderListView::ChangePriceOnSelectedOrders() { ChangePriceOfSelectedOrders(); }
void COrderListView::ChangeQuantityOnSelectedOrders() { ChangeQuantityOfSelectedOrders(); }
void COrderListView::ChangeOrderDetailsOnSelectedOrders() { ChangeOrderDetailsOnSelectedOrders(nullptr, nullptr); }
void COrderListView::CopySelectedOrderToPnc() { CopySelectedOrdersToPointNClick(); }
void COrderListView::CrossSelectedParentOrders() { CrossSelectedOrders(); }

// The selection stays, so a second step acts on the same rows again.
void COrderListView::StepPriceOnSelectedOrders(int cents, bool confirm) {
  const olvRowList rows = GetSelectedOrderItems();
  if (!rows.empty() && m_parts.m_pBusinessLogic)
    m_parts.m_pBusinessLogic->StepPrice(rows, cents, confirm);
}

// The null order set stands for the selected rows. Unlike the menu command, which asks the host,
// this path takes the confirm choice from its caller.
void COrderListView::HitTheBid(bool confirm) { HitTheBid(nullptr, confirm); }
void COrderListView::JoinTheOffer(bool confirm) { JoinTheOffer(nullptr, confirm); }

// Acts on the given order whatever is selected. An order with no row in the blotter is not
// changed, but the selection is cleared either way.
void COrderListView::ShowChangePrice(DotOrder &order) {
  olvItem *row = order.GetBlotterItem();
  if (row && m_parts.m_pBusinessLogic)
    m_parts.m_pBusinessLogic->ChangePrice({row});
  DeselectAll();
}

// --- Operations on the selection.

void COrderListView::CancelSelectedSpreads() {
  const olvRowList rows = GetSelectedOrderItems();
  if (!rows.empty() && m_parts.m_pBusinessLogic)
    m_parts.m_pBusinessLogic->CancelSpreadOrders(rows, true);
}

void COrderListView::ChangePriceOfSelectedOrders() {
  const olvRowList rows = GetSelectedOrderItems();
  if (!rows.empty() && m_parts.m_pBusinessLogic)
    m_parts.m_pBusinessLogic->ChangePrice(rows);
}

// Goes through the host one order at a time, not through the business logic in one batch. Rows
// without an order are skipped.
void COrderListView::ChangeQuantityOfSelectedOrders() {
  for (olvItem *row : GetSelectedOrderItems())
    if (DotOrder *order = row->GetOrder())
      m_selection.m_pSelectionHost->ChangeOrderQuantity(*order);
}

void COrderListView::ApplyShortLocateCodeToSelectedOrders() {
  const olvRowList rows = GetSelectedOrderItems();
  if (!rows.empty() && m_parts.m_pBusinessLogic)
    m_parts.m_pBusinessLogic->ApplyShortLocateCode(rows);
}

void COrderListView::CopySelectedOrdersToPointNClick() {
  const olvRowList rows = GetSelectedOrderItems();
  if (!rows.empty() && m_parts.m_pBusinessLogic)
    m_parts.m_pBusinessLogic->CopyOrderToPointNClick(rows);
}

void COrderListView::CrossSelectedOrders() {
  const olvRowList rows = GetSelectedOrderItems();
  if (!rows.empty() && m_parts.m_pBusinessLogic)
    m_parts.m_pBusinessLogic->CrossSelectedOrders(rows);
}

void COrderListView::ShowCancelReplaceChain() {
  const olvRowList rows = GetSelectedOrderItems();
  if (!rows.empty() && m_parts.m_pBusinessLogic)
    m_parts.m_pBusinessLogic->ShowOrderDetails(rows);
}

void COrderListView::ShowSelectedOrderDetails() {
  size_t opened = 0;
  for (olvItem *row : GetSelectedOrderItems()) {
    // Counts windows opened, not rows visited, so a row without an order does not use up the
    // limit. With 12 orders selected, the first 10 open and the loop stops at the eleventh.
    if (opened == kCmdMaxDetailWindows)
      break;
    if (DotOrder *order = row->GetOrder()) {
      m_selection.m_pSelectionHost->OpenOrderDetails(*order);
      ++opened;
    }
  }
}

void COrderListView::ActOnSelectedPairs(int action) {
  const olvRowList rows = GetSelectedOrderItems();
  if (!rows.empty() && m_parts.m_pBusinessLogic)
    m_parts.m_pBusinessLogic->PairsCommand(rows, action);
}

void COrderListView::OpenSelectedOrderInPointNClick(bool flag) {
  const olvRowList rows = GetSelectedOrderItems();
  if (!rows.empty() && m_parts.m_pBusinessLogic)
    m_parts.m_pBusinessLogic->FillOrderInPointNClick(rows, flag ? 1 : 0);
}

// Takes its rows from GetSelectedItems, as MoveSelectedOrders does, and not from
// GetSelectedOrderItems like the cancel and price commands. The selection is cleared even when
// nothing was handed on.
void COrderListView::MarkSelectedOrders() {
  const olvRowList rows = GetSelectedItems();
  if (!rows.empty() && m_parts.m_pBusinessLogic)
    m_parts.m_pBusinessLogic->TicketOrders(rows);
  DeselectAll();
}

void COrderListView::MoveSelectedOrders() {
  const olvRowList rows = GetSelectedItems();
  if (!rows.empty() && m_parts.m_pBusinessLogic)
    m_parts.m_pBusinessLogic->MoveOrders(rows);
  DeselectAll();
  // A move can change which orders the totals cover, so they are marked for a recount.
  m_marks.m_bTotalsStale = true;
}

void COrderListView::FillSelectedOrdersOnTheStreet() {
  const olvRowList rows = GetSelectedOrderItems();
  // The Shift key is read once, so one answer holds for the whole batch.
  if (!rows.empty() && m_parts.m_pBusinessLogic)
    m_parts.m_pBusinessLogic->FillOrdersOnTheStreet(rows, m_selection.m_pSelectionHost->IsShiftDown());
}

void COrderListView::BustSelectedOrdersOnTheStreet() {
  for (olvItem *row : GetSelectedOrderItems())
    if (DotOrder *order = row->GetOrder())
      m_selection.m_pSelectionHost->SendBustOnTheStreet(*order);
}

void COrderListView::LaunchPointNClickForSelection() {
  const olvRowList rows = GetSelectedOrderItems();
  if (!rows.empty() && m_parts.m_pBusinessLogic)
    m_parts.m_pBusinessLogic->LaunchPointNClick(rows);
}

void COrderListView::LaunchOptionPointNClickLiteForSelection() {
  const olvRowList rows = GetSelectedOrderItems();
  if (!rows.empty() && m_parts.m_pBusinessLogic)
    m_parts.m_pBusinessLogic->LaunchOptionPointNClickLite(rows);
}

void COrderListView::LaunchStockOrderBarForSelection() {
  const olvRowList rows = GetSelectedOrderItems();
  if (!rows.empty() && m_parts.m_pBusinessLogic)
    m_parts.m_pBusinessLogic->LaunchStockOrderBar(rows);
}

void COrderListView::MakeSpreadOfSelectedOrders() {
  const olvRowList rows = GetSelectedOrderItems();
  if (!rows.empty() && m_parts.m_pBusinessLogic)
    m_parts.m_pBusinessLogic->MakeSpread(rows);
}

void COrderListView::AllocateSelectedOrders() {
  // The one command that also runs without rows: the allocation then
  // starts without presets.
  if (m_parts.m_pBusinessLogic)
    m_parts.m_pBusinessLogic->AllocateSelectedOrders(GetSelectedOrderItems());
}

// Passes the row itself and not its order, so a row without an order is handed over as well.
void COrderListView::ShowStrategyAnalysis() {
  for (olvItem *row : GetSelectedOrderItems())
    m_selection.m_pSelectionHost->ShowStrategyStatus(*row);
}

void COrderListView::ShowStrategyCommentary() {
  const olvRowList rows = GetSelectedOrderItems();
  if (!rows.empty() && m_parts.m_pBusinessLogic)
    m_parts.m_pBusinessLogic->ShowStrategyCommentary(rows);
}

// --- Operations with an optional set of orders.

void COrderListView::ChangeCustomerOnSelectedOrders(const std::vector<DotOrder *> *orders, void *context) {
  // Tested before any rows are gathered: without a router client the command does nothing at all.
  if (!m_selection.m_pSelectionHost->HasOrderRouterClient())
    return;
  const olvRowList rows = RowsOf(orders);
  // Only whether a context was given matters here; its content is not passed on.
  if (!rows.empty() && m_parts.m_pBusinessLogic)
    m_parts.m_pBusinessLogic->ChangeCustomerOnOrders(rows, context != nullptr);
}

// The selection's commands pass null for both arguments. The context goes unchanged to the host
// with each order.
void COrderListView::ChangeOrderDetailsOnSelectedOrders(const std::vector<DotOrder *> *orders, void *context) {
  for (olvItem *row : RowsOf(orders))
    if (DotOrder *order = row->GetOrder())
      m_selection.m_pSelectionHost->ChangeOrderDetails(*order, context);
}

void COrderListView::ApplyStrategyToSelectedOrders(StrategyTemplate *strategyTemplate, bool run,
                                                   const std::vector<DotOrder *> *orders, const std::string *name,
                                                   int partialQuantity, int partialPercent) {
  if (!strategyTemplate || !m_parts.m_pBusinessLogic)
    return;
  // -1 is "not partial"; any other percent must be a share of the order.
  if (partialPercent != -1 && (partialPercent < 1 || partialPercent > 100)) {
    BugOutLog(2, "COrderListView", __LINE__, "partial percent %d refused", partialPercent);
    m_selection.m_pSelectionHost->ShowError(kCmdPercentText);
    return;
  }
  const olvRowList rows = RowsOf(orders);
  if (!rows.empty())
    m_parts.m_pBusinessLogic->ApplyStrategyToOrders(rows, *strategyTemplate, run, name, partialQuantity,
                                                    partialPercent);
}

// Works only on master order rows whose parent has a strategy; the others are passed over without
// a message. Each changed row is redrawn by itself.
void COrderListView::RemoveStrategyFromSelectedOrders(bool cancelOpenOrders, const std::vector<DotOrder *> *orders) {
  for (olvItem *row : RowsOf(orders)) {
    if (row->GetKind() != kOlvMasterOrder)
      continue;
    DotOrder *order = row->GetOrder();
    // Both the order and its parent may be missing, and each is checked before the strategy count
    // is read.
    MasterOrder *parent = order ? order->GetMasterOrder() : nullptr;
    if (!parent || parent->GetStrategyCount() == 0)
      continue;
    parent->RemoveStrategy(cancelOpenOrders);
    CmdRedrawRow(*row);
  }
}

void COrderListView::AdjustStrategyOnSelectedOrders(const std::vector<DotOrder *> *orders) {
  const olvRowList rows = RowsOf(orders);
  if (!rows.empty() && m_parts.m_pBusinessLogic)
    m_parts.m_pBusinessLogic->AdjustStrategyOnOrders(rows, m_selection.m_pSelectionHost->IsShiftDown());
}

void COrderListView::SendManualSlaveOnSelectedOrders(bool onTheStreet, const std::vector<DotOrder *> *orders,
                                                     int mode) {
  const olvRowList rows = RowsOf(orders);
  // Logged only when the orders were handed in, not for a plain selection. The count is of the
  // rows found for them, and the cast makes it fit the %ld format.
  if (orders)
    BugOutLog(3, "COrderListView", __LINE__,
              "COrderListView::SendManualSlaveOnSelectedOrders().  Processing request to send %ld orders.",
              static_cast<long>(rows.size()));
  if (!rows.empty() && m_parts.m_pBusinessLogic)
    m_parts.m_pBusinessLogic->SendManualSlaveOnOrders(rows, onTheStreet, mode);
}

void COrderListView::ResetStrategyOnSelectedOrders(bool markComplete, const std::vector<DotOrder *> *orders) {
  // Checked once ahead of the loop, since each row below is handed to the logic separately.
  if (!m_parts.m_pBusinessLogic)
    return;
  for (olvItem *row : RowsOf(orders))
    m_parts.m_pBusinessLogic->CancelOpenSlaveOrders(row, markComplete);
}

void COrderListView::SetStateOfStrategyOnSelectedOrders(bool run, const std::vector<DotOrder *> *orders) {
  const olvRowList rows = RowsOf(orders);
  if (!rows.empty() && m_parts.m_pBusinessLogic)
    m_parts.m_pBusinessLogic->SetStateOfCurrentStrategy(rows, run);
}

void COrderListView::GoToMarket(const std::vector<DotOrder *> *orders) {
  const olvRowList rows = RowsOf(orders);
  if (m_parts.m_pBusinessLogic) {
    // Asked once, so every row in the batch is treated alike.
    const bool confirm = m_selection.m_pSelectionHost->ConfirmOrderTransmit();
    // The market price travels as the text "MKT" through the same call that takes numeric prices.
    // The result is not looked at, so a row that could not be changed does not stop the rest.
    for (olvItem *row : rows)
      m_parts.m_pBusinessLogic->ChangeItemPrice(row, "MKT", confirm);
  }
  // Runs even when there were no rows or no logic, so the selection is gone after this command in
  // every case.
  DeselectAll();
  m_selection.m_bSelStale = true;
}

void COrderListView::HitTheBid(const std::vector<DotOrder *> *orders, bool confirm) {
  RunHitOrJoin(orders, confirm, true);
}

void COrderListView::JoinTheOffer(const std::vector<DotOrder *> *orders, bool confirm) {
  RunHitOrJoin(orders, confirm, false);
}

// Prices each row from its own quote and stops at the first one without a usable price. Rows
// before that point have already been sent and are not taken back. The last argument picks the
// side: true asks for the bid, false for the ask.
void COrderListView::RunHitOrJoin(const std::vector<DotOrder *> *orders, bool confirm, bool bid) {
  const olvRowList rows = RowsOf(orders);
  if (rows.empty() || !m_parts.m_pBusinessLogic)
    return;
  // Remembers the rows already passed on, so that a stop halfway can take just those out of the
  // selection.
  std::set<olvItem *> handled;
  for (olvItem *row : rows) {
    // A stock row's security-key cell may be empty: its order's quote
    // symbol names the same security.
    std::string symbol = row->GetText(olvColumn::kSecurityKey);
    if (DotOrder *order = row->GetOrder(); symbol.empty() && order)
      symbol = order->GetQuoteSymbol();
    // Fetched for each row just before it is sent. The test below is written as "not above zero"
    // so that a NaN stops the run as well, which a "zero or less" test would let through.
    const std::optional<double> price = m_selection.m_pSelectionHost->RealTimePrice(symbol, bid);
    // No security, or one without a price: a re-price to nothing is never
    // sent, and the rows from here on keep their price and their selection.
    if (!price || !(*price > 0)) {
      BugOutLog(2, "COrderListView", __LINE__, "%s: no real-time %s for %s; stopped",
                bid ? "Hit the Bid" : "Join the Offer", bid ? "bid" : "ask", symbol.c_str());
      m_selection.m_pSelectionHost->ShowError(kCmdNoPriceText);
      // With rows A, B and C and no price for B, A leaves the selection while B and C stay, so
      // repeating the command does not send A again. The loop steps on with erase's result,
      // because the erased iterator can no longer be advanced.
      for (auto it = m_list.m_selectedRows.begin(); it != m_list.m_selectedRows.end();)
        it = handled.count(SelectionItemAtRow(*it)) ? m_list.m_selectedRows.erase(it) : std::next(it);
      // The rows were taken out of the set directly, so the state derived from the selection has
      // to be rebuilt.
      m_selection.m_bSelStale = true;
      return;
    }
    std::string text = dov::FormatPriceText(*price);
    if (text.size() > kCmdMaxPriceText)
      text.resize(kCmdMaxPriceText);
    // The row counts as handled once this call has been made, whatever the call returns.
    m_parts.m_pBusinessLogic->ChangeItemPrice(row, text, confirm);
    handled.insert(row);
  }
  DeselectAll();
  m_selection.m_bSelStale = true;
}

// --- Operations on one given order.

bool COrderListView::ChangeOrderPrice(DotOrder *order, const std::string &priceText, bool confirm) {
  olvItem *row = order ? order->GetBlotterItem() : nullptr;
  if (!row || priceText.empty() || !m_parts.m_pBusinessLogic)
    return false;
  const bool changed = m_parts.m_pBusinessLogic->ChangeItemPrice(row, priceText, confirm);
  DeselectAll();
  return changed;
}

// The checks run left to right, so the order is dereferenced only when it and the logic are both
// present.
bool COrderListView::SendChangePrice(NewOrderRequest &request, DotOrder *order) {
  return order && m_parts.m_pBusinessLogic && m_parts.m_pBusinessLogic->SendChangePrice(request, *order);
}

// Works on the given order's row, not on the selection, and asks the host whether to confirm.
// Unlike ChangeOrderPrice, it clears the selection even when nothing could be stepped.
void COrderListView::StepOrderPrice(DotOrder *order, int cents) {
  olvItem *row = order ? order->GetBlotterItem() : nullptr;
  if (row && m_parts.m_pBusinessLogic)
    m_parts.m_pBusinessLogic->StepPrice({row}, cents, m_selection.m_pSelectionHost->ConfirmOrderTransmit());
  DeselectAll();
}

} // namespace qel
