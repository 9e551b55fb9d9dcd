// What the document, the frame and other windows ask of the blotter when
// orders, customers or filters change: new rows, re-checks, the row count,
// saved header filters and the status bar's totals.
#include <map>
#include <mutex>
#include <set>

#include "app/blotter/olvItem.h"
#include "app/blotter/olvItemManager.h"
#include "app/blotter/windows/OrderListView.h"
#include "app/orders/DotOrder.h"
#include "app/ui/controls/ColumnLayout.h"
#include "libdov/log/BugOut.h"

namespace qel {

namespace {

constexpr const char *kOlvUpkeepSource = "COrderListView";
// Captions and values are cut to this length both when the filter text is built and when it is
// read back, so a caption over 127 characters still matches its own saved entry.
constexpr size_t kOlvFilterTextLimit = 127;
// Cuts only what SetColumnFilters puts in a header item; RestoreFilterText allows up to 127
// characters.
constexpr size_t kOlvColumnFilterLimit = 64;

using OlvUpkeepLock = std::lock_guard<plat::CriticalSection>;

void OlvTraceTree(olvItem &item, int depth) {
  // "%*s" with an empty string prints depth * 2 spaces, so an item at depth 3 is indented by six.
  BugOutLog(50, kOlvUpkeepSource, __LINE__, "%*s%d line %d %s", depth * 2, "", item.GetKind(), item.GetDisplayLine(),
            item.GetText(olvColumn::kNameKey).c_str());
  for (int i = 0; i < item.GetChildCount(); ++i)
    if (olvItem *child = item.GetChild(i))
      OlvTraceTree(*child, depth + 1);
}

} // namespace

void COrderListView::AddOrder(DotOrder *order) {
  if (!order || !m_parts.m_pItemManager)
    return;
  // An order that already has an item gets no second one. Its line is marked for relayout before
  // the rows are recounted.
  if (olvItem *item = order->GetBlotterItem()) {
    item->SetDisplayLine(kLineRelayout, false);
    m_parts.m_pItemManager->RecountRows();
    return;
  }
  // The selection is kept as items and not as row numbers, since a new row can shift the lines of
  // those below it. It has to be taken before AddOrder and put back afterwards.
  const std::vector<olvItem *> saved = SelectedRowItems();
  olvItem *item = m_parts.m_pItemManager->AddOrder(*order);
  // During start-up, or without a document, the new item is added but not refreshed here. The lock
  // covers the refresh alone.
  if (item && m_parts.m_host.HasDocument() && !m_parts.m_host.IsStartUpMode()) {
    OlvUpkeepLock lock(m_parts.m_pItemManager->GetLock());
    item->Refresh();
  }
  m_marks.m_bTotalsStale = true;
  RestoreSelection(saved);
}

// An order without a row ends here, so nothing is posted to the reporter for it either.
void COrderListView::RefreshOrder(DotOrder *order) {
  olvItem *item = order && m_parts.m_pItemManager ? order->GetBlotterItem() : nullptr;
  if (!item)
    return;
  m_parts.m_pItemManager->RecheckAccountFilter(item);
  m_parts.m_host.PostToReporter(order, {});
}

// A null key skips its kind. The groups are tried in the order of the table and the last match
// wins: if both a basket and a cross are found, the cross alone is checked again. False means that
// no key matched.
bool COrderListView::RefreshGroupItem(const std::string *basket, const std::string *list, const std::string *spread,
                                      const std::string *pair, const std::string *cross) {
  if (!m_parts.m_pItemManager)
    return false;
  const std::pair<int, const std::string *> groups[] = {
      {kOlvBasket, basket}, {kOlvLizt, list}, {kOlvSpreadOrder, spread}, {kOlvPair, pair}, {kOlvCrossOrder, cross}};
  olvItem *found = nullptr;
  for (const auto &[kind, key] : groups)
    if (key)
      if (olvItem *item = m_parts.m_pItemManager->FindGroupItem(kind, *key))
        found = item;
  if (!found)
    return false;
  m_parts.m_pItemManager->RecheckAccountFilter(found);
  return true;
}

void COrderListView::OnCustomerAdded(const std::string &account) {
  if (m_parts.m_pItemManager)
    m_parts.m_pItemManager->RecheckAccountRows(account);
  // Posted even while there is no item manager. The null order marks this as an account's message,
  // where RefreshOrder sends an order and an empty account.
  m_parts.m_host.PostToReporter(nullptr, account);
}

void COrderListView::RefreshAllRows() {
  if (!m_parts.m_pItemManager)
    return;
  m_marks.m_bVisiblePageStale = true;
  for (DotOrder *order : m_parts.m_host.AllOrders())
    if (olvItem *item = order ? order->GetBlotterItem() : nullptr) {
      // Taken anew for each order, so other users of the lock can get in between two refreshes.
      OlvUpkeepLock lock(m_parts.m_pItemManager->GetLock());
      item->Refresh();
    }
  // Tabs below kTabOpen get their items refreshed but no view filter, row count or repaint.
  if (m_view.m_nTab < kTabOpen)
    return;
  {
    OlvUpkeepLock lock(m_parts.m_pItemManager->GetLock());
    m_parts.m_pItemManager->SetViewFilter(static_cast<int16_t>(m_view.m_nTab));
  }
  m_parts.m_pItemManager->SetRowCount(m_parts.m_pItemManager->GetRowCount());
  if (m_list.m_nListItemCount != m_parts.m_pItemManager->GetRowCount())
    SetItemCount(m_parts.m_pItemManager->GetRowCount());
  InvalidateAll();
  m_marks.m_bTotalsStale = true;
  // The tree is walked only when its level 50 lines would be wanted.
  if (dov::GetBugOutTraceLevel() >= 50)
    OlvTraceTree(m_parts.m_pItemManager->GetRoot(), 0);
}

void COrderListView::UpdateItemCount() {
  if (!m_parts.m_pItemManager)
    return;
  const auto rows = static_cast<int32_t>(m_parts.m_pItemManager->GetRows().size());
  if (m_list.m_nListItemCount != rows)
    SetItemCount(rows);
  // Repainted even when the count is unchanged, because different rows may now stand on the same
  // lines.
  InvalidateAll();
}

void COrderListView::RedrawRow(int32_t row) {
  if (m_view.m_nTab < kTabOpen || m_view.m_nTab > kTabCancelled || row < 0)
    return;
  // The page limits must be up to date before RowOnPage tests the row against them.
  if (m_marks.m_bVisiblePageStale)
    RecomputePage();
  if (RowOnPage(row))
    InvalidateRow(row);
}

bool COrderListView::HasColumnFilter() {
  // The columns are scanned only after the state was marked stale; otherwise the remembered answer
  // is returned. Without a column layout the mark stays set, so a later call can still do the
  // scan.
  if (m_marks.m_bFilterStateStale && m_parts.m_pColumnLayout) {
    m_marks.m_bHasColumnFilter = false;
    for (int i = 0; i < m_parts.m_pColumnLayout->GetColumnCount(); ++i)
      if (!m_parts.m_pColumnLayout->GetColumn(i)->filter.empty())
        m_marks.m_bHasColumnFilter = true;
    m_marks.m_bFilterStateStale = false;
  }
  return m_marks.m_bHasColumnFilter;
}

void COrderListView::SetColumnFilters(const std::string *symbol, const std::string *id, const std::string *trader,
                                      const std::string *branch, const std::string *account) {
  // Clearing first drops the filters of columns outside the five below as well.
  ClearFilters();
  const std::pair<int, const std::string *> filters[] = {{olvColumn::kSymbol, symbol},
                                                         {olvColumn::kID, id},
                                                         {olvColumn::kTrader, trader},
                                                         {olvColumn::kBranch, branch},
                                                         {olvColumn::kAcct, account}};
  for (const auto &[column, text] : filters) {
    plat::ListHeaderItem *item = m_parts.m_header.GetItem(column);
    if (!item)
      continue;
    // A null text becomes an empty filter, which is reported like any other value.
    item->filter = text ? text->substr(0, kOlvColumnFilterLimit) : std::string();
    // What the header reports after its filter edit changed.
    OnHeaderFilterChange(column, item->filter);
  }
  m_columns.m_bColumnsCacheStale = true;
  UpdateItemCount();
}

void COrderListView::FilterOrders(const std::string &symbol, const std::string &branch, const std::string &account) {
  SetColumnFilters(&symbol, nullptr, nullptr, &branch, account.empty() ? nullptr : &account);
}

std::vector<DotOrder *> COrderListView::SelectedOrders() const {
  std::vector<DotOrder *> orders;
  // Rows without an order, such as groups, are left out, so the result can be shorter than the
  // selection.
  for (olvItem *item : SelectedRowItems())
    if (item != nullptr)
      if (DotOrder *order = item->GetOrder())
        orders.push_back(order);
  return orders;
}

std::string COrderListView::GetFilterText() const {
  std::string text;
  // Goes by column number and not by display position, so dragging columns about does not change
  // the text. Filters on Symbol and Acct give "Symbol=IBM|Acct=A1".
  for (int i = 0; i < m_parts.m_header.GetItemCount(); ++i) {
    const plat::ListHeaderItem *item = m_parts.m_header.GetItem(i);
    const std::string title = item->caption.substr(0, kOlvFilterTextLimit);
    const std::string filter = item->filter.substr(0, kOlvFilterTextLimit);
    if (title.empty() || filter.empty())
      continue;
    if (!text.empty())
      text += '|';
    text += title + "=" + filter;
  }
  return text;
}

void COrderListView::RestoreFilterText(const std::string &text) {
  std::map<std::string, std::string> pairs;
  for (const std::string &piece : olvview::SplitTitles(text)) {
    // Splits at the first equals sign, so "Symbol=A=B" gives the value "A=B". A piece without one
    // is dropped, and a title that comes twice keeps its last value.
    const size_t equals = piece.find('=');
    if (equals != std::string::npos)
      pairs[piece.substr(0, equals)] = piece.substr(equals + 1);
  }
  ClearFilters();
  std::set<std::string> used;
  for (int i = 0; i < m_parts.m_header.GetItemCount(); ++i) {
    plat::ListHeaderItem *item = m_parts.m_header.GetItem(i);
    // The match is exact: "symbol" does not find the Symbol column.
    const auto found = pairs.find(item->caption.substr(0, kOlvFilterTextLimit));
    if (found == pairs.end())
      continue;
    item->filter = found->second.substr(0, kOlvFilterTextLimit);
    OnHeaderFilterChange(i, item->filter);
    used.insert(found->first);
  }
  // What no column took up is logged and otherwise ignored.
  for (const auto &[title, value] : pairs)
    if (!used.count(title))
      BugOutLog(1, kOlvUpkeepSource, __LINE__, "COrderListView: the saved filter names no column \"%s\"; ignored",
                title.c_str());
  m_columns.m_bColumnsCacheStale = true;
  UpdateItemCount();
}

std::string COrderListView::TotalsText(bool executed) {
  if (!m_parts.m_pBusinessLogic)
    return {};
  // The stale marks are handed on before the refresh and cleared after it, so asking for the
  // executed and then the open totals passes them on once. The argument tells whether the set of
  // shown orders changed or just their figures.
  if (m_marks.m_bTotalsStale || m_marks.m_bShownSetChanged)
    m_parts.m_pBusinessLogic->SetShareTotalsStale(m_marks.m_bShownSetChanged);
  const ShareTotals totals = m_parts.m_pBusinessLogic->RefreshShareTotals();
  m_marks.m_bTotalsStale = false;
  m_marks.m_bShownSetChanged = false;
  return executed ? totals.traded : totals.open;
}

std::string COrderListView::GetExecutedTotalsText() { return TotalsText(true); }

std::string COrderListView::GetOpenTotalsText() { return TotalsText(false); }

// Takes the same steps as TotalsText, clearing the same marks, so the texts and the count can be
// asked for in either order.
uint32_t COrderListView::GetCountedOrders() {
  if (!m_parts.m_pBusinessLogic)
    return 0;
  if (m_marks.m_bTotalsStale || m_marks.m_bShownSetChanged)
    m_parts.m_pBusinessLogic->SetShareTotalsStale(m_marks.m_bShownSetChanged);
  const ShareTotals totals = m_parts.m_pBusinessLogic->RefreshShareTotals();
  m_marks.m_bTotalsStale = false;
  m_marks.m_bShownSetChanged = false;
  return totals.orders;
}

} // namespace qel
