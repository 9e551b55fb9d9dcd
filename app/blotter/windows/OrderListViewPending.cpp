// Interim bodies of the row operations shared with the clicks, sorting and
// filters, and of the commands on the selection, until those land in their
// own files (OrderListViewClicks.cpp, OrderListViewCommands.cpp); this file
// then goes.
#include <mutex>

#include "app/blotter/olvItem.h"
#include "app/blotter/olvItemManager.h"
#include "app/blotter/windows/OrderListView.h"
#include "app/orders/DotOrder.h"

namespace qel {

namespace {

using OlvPendingLock = std::lock_guard<plat::CriticalSection>;

} // namespace

void COrderListView::OnOrderChanged(const std::string &orderKey) {
  DotOrder *order = m_host.FindOrderByKey(orderKey);
  olvItem *item = order ? order->GetBlotterItem() : nullptr;
  if (!item)
    return;
  // The selection is stored by row number, and a refresh may move rows. The items are therefore
  // noted first and selected again at the end by their new lines.
  const std::vector<olvItem *> selected = SelectedRowItems();
  // Without a document or during start-up the row is not refreshed, but the totals are still
  // marked stale. The lock covers the refresh alone and is released before the selection is
  // restored.
  if (m_host.HasDocument() && !m_host.IsStartUpMode()) {
    OlvPendingLock lock(m_pItemManager->GetLock());
    item->Refresh();
  }
  m_bTotalsStale = true;
  RestoreSelection(selected);
}

void COrderListView::OnHeaderFilterChange(int column, const std::string &text) {
  if (m_bSettingUpColumns || !m_pItemManager)
    return;
  // Cut to 63 characters first, then stripped of trailing blanks and tabs: "ABC  " filters as
  // "ABC", and blanks alone give an empty filter. Leading blanks are kept.
  std::string filter = text.substr(0, 63);
  while (!filter.empty() && (filter.back() == ' ' || filter.back() == '\t'))
    filter.pop_back();
  m_pItemManager->SetColumnFilter(filter, column);
  StoreHeaderInLayout();
  m_bShownSetChanged = true;
  m_bTotalsStale = true;
  m_bFilterStateStale = true;
  // Row numbers mean other orders once the filter has changed, so the selection and the tooltip
  // row are dropped before the new count is set.
  DeselectAll();
  m_nToolTipRow = -1;
  UpdateItemCount();
  m_host.PostToReporter(nullptr, {});
}

void COrderListView::ClearFilters() {
  for (int i = 0; i < m_header.GetItemCount(); ++i) {
    plat::ListHeaderItem *item = m_header.GetItem(i);
    if (item->filter.empty())
      continue;
    // Cleared before the call because OnHeaderFilterChange copies the header into the layout,
    // which would otherwise still see the old text.
    item->filter.clear();
    OnHeaderFilterChange(i, {});
  }
  m_bColumnsCacheStale = true;
  DeselectAll();
  m_bShownSetChanged = true;
  m_bTotalsStale = true;
  m_bFilterStateStale = true;
}

void COrderListView::DeselectAll() {
  if (m_selectedRows.empty())
    return;
  // The ends are read before the set is emptied. One notice covers the whole span: for rows 2, 5
  // and 9 it reports 2 to 9.
  const int first = *m_selectedRows.begin();
  const int last = *m_selectedRows.rbegin();
  m_selectedRows.clear();
  NotifyRowsChanged(first, last);
}

void COrderListView::RestoreSelection(const std::vector<olvItem *> &items) {
  // An unchanged selection returns here, so no rows are reported as changed for nothing. Below,
  // items no longer on display are left out.
  if (SelectedRowItems() == items)
    return;
  DeselectAll();
  for (olvItem *item : items)
    if (item && item->GetDisplayLine() >= 0)
      SetRowSelected(item->GetDisplayLine(), true);
}

void COrderListView::RelayoutRows(bool keepSelection) {
  if (!m_pItemManager)
    return;
  // Noted as items, because the relayout from the root may give them other row numbers.
  const std::vector<olvItem *> selected = keepSelection ? SelectedRowItems() : std::vector<olvItem *>();
  m_pItemManager->GetRoot().SetDisplayLine(kLineRelayout, false);
  if (keepSelection)
    RestoreSelection(selected);
}

void COrderListView::ToggleExpand(int row) {
  olvItem *item = ItemAtRow(row);
  if (!item)
    return;
  item->SetExpanded(!item->IsExpanded());
  item->SetDisplayLine(row == 0 ? 0 : kLineRelayout, false);
  {
    OlvPendingLock lock(m_pItemManager->GetLock());
    m_pItemManager->RecountRows();
  }
  // Comes after the recount, so that the list takes its length from the new number of rows.
  UpdateItemCount();
}

void COrderListView::OnSortOrders() {}

// Fills in only the active flag and the row count; the other fields keep their defaults.
BlotterSelection COrderListView::GetSelection() {
  BlotterSelection selection;
  selection.isActiveView = true;
  selection.selectedRows = static_cast<int>(m_selectedRows.size());
  return selection;
}

// The bodies from here on are empty, so these calls return without touching an order or the
// selection.
void COrderListView::CancelSelectedOrders() {}
void COrderListView::ChangePriceOnSelectedOrders() {}
void COrderListView::ChangeQuantityOnSelectedOrders() {}
void COrderListView::ChangeOrderDetailsOnSelectedOrders() {}
void COrderListView::CopySelectedOrderToPnc() {}
void COrderListView::CrossSelectedParentOrders() {}
void COrderListView::StepPriceOnSelectedOrders(int, bool) {}
void COrderListView::HitTheBid(bool) {}
void COrderListView::JoinTheOffer(bool) {}
void COrderListView::ShowChangePrice(DotOrder &) {}

} // namespace qel
