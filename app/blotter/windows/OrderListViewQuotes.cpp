// The blotter's visible page, its quote cells and its row tips. Only the
// rows on the page listen to their security; a quote change repaints only
// the cells whose value moved.
#include <fmt/printf.h>

#include <cmath>

#include "app/blotter/olvItem.h"
#include "app/blotter/olvItemManager.h"
#include "app/blotter/windows/OrderListView.h"

namespace qel {

namespace {

// Cleared on every way out of the handler.
class OlvQuoteGuard {
public:
  // The flag is held by reference, so it has to outlive the guard. Copies are ruled out because a
  // second guard's end would clear the flag while the first still stands.
  explicit OlvQuoteGuard(bool &flag) : m_flag(flag) { m_flag = true; }
  ~OlvQuoteGuard() { m_flag = false; }
  OlvQuoteGuard(const OlvQuoteGuard &) = delete;
  OlvQuoteGuard &operator=(const OlvQuoteGuard &) = delete;

private:
  bool &m_flag;
};

} // namespace

// The last row is inclusive, so the page spans one row more than the count per page: top row 10
// with 20 per page gives 10 to 30.
void COrderListView::RecomputePage() {
  m_view.m_nFirstVisibleRow = m_list.m_nTopIndex;
  m_view.m_nLastVisibleRow = m_list.m_nTopIndex + m_list.m_nCountPerPage;
  m_marks.m_bVisiblePageStale = false;
}

// Only rows that enter or leave the page are told. Going from 0..20 to 5..25, rows 21 to 25 are
// told true and rows 0 to 4 false; rows 5 to 20 hear nothing. The old bounds are saved first
// because RecomputePage overwrites them.
void COrderListView::UpdateVisiblePage() {
  if (!m_parts.m_pItemManager || !m_parts.m_host.HasDocument() || m_parts.m_host.IsStartUpMode())
    return;
  const int oldFirst = m_view.m_nFirstVisibleRow;
  const int oldLast = m_view.m_nLastVisibleRow;
  RecomputePage();
  if (oldFirst == m_view.m_nFirstVisibleRow && oldLast == m_view.m_nLastVisibleRow)
    return;
  for (int row = m_view.m_nFirstVisibleRow; row <= m_view.m_nLastVisibleRow; ++row)
    if (row < oldFirst || row > oldLast)
      if (olvItem *item = ItemAtRow(row))
        item->OnPageVisibilityChanged(true);
  for (int row = oldFirst; row <= oldLast; ++row)
    if (!RowOnPage(row))
      if (olvItem *item = ItemAtRow(row))
        item->OnPageVisibilityChanged(false);
}

// Unlike UpdateVisiblePage, this tells every row on the page even when the bounds did not move,
// which matters when other items now sit on the same row numbers.
void COrderListView::RefreshVisibleRows() {
  if (!m_parts.m_pItemManager || !m_parts.m_host.HasDocument() || m_parts.m_host.IsStartUpMode() ||
      m_parts.m_window == 0)
    return;
  RecomputePage();
  if (m_view.m_nLastVisibleRow < m_view.m_nFirstVisibleRow)
    return;
  for (int row = m_view.m_nFirstVisibleRow; row <= m_view.m_nLastVisibleRow; ++row) {
    olvItem *item = ItemAtRow(row);
    if (!item)
      continue;
    item->OnPageVisibilityChanged(true);
    if (item->GetKind() == kOlvBasket)
      item->Refresh();
  }
}

void COrderListView::OnVScroll() {
  m_marks.m_bVisiblePageStale = true;
  UpdateVisiblePage();
}

void COrderListView::OnMouseWheel() {
  m_marks.m_bVisiblePageStale = true;
  UpdateVisiblePage();
}

// A negative count becomes 0, which leaves a page of the top row alone.
void COrderListView::OnSize(int rowsPerPage) {
  m_list.m_nCountPerPage = rowsPerPage < 0 ? 0 : rowsPerPage;
  m_marks.m_bVisiblePageStale = true;
  UpdateVisiblePage();
}

// The row key is the item's serial, looked up afresh on each notice, so a notice for an item the
// manager no longer finds ends quietly. A cell is stored and repainted only when QuoteCellMoved
// tells its value from the cached text.
plat::LResult COrderListView::OnSecurityChanged(int32_t securityIndex, int64_t rowKey) {
  // A nested notice (a message loop run inside the handling) is dropped: the
  // security's next change repaints the cells.
  if (m_marks.m_bInSecurityChange || !m_parts.m_pItemManager)
    return 0;
  OlvQuoteGuard guard(m_marks.m_bInSecurityChange);
  if (m_view.m_nTab < kTabOpen || m_view.m_nTab > kTabCancelled || rowKey < 0)
    return 0;
  olvItem *item = m_parts.m_pItemManager->FindItemBySerial(static_cast<uint64_t>(rowKey));
  if (!item)
    return 0;
  DotOrder *order = item->GetOrder();
  const int row = item->GetDisplayLine();
  if (row < 0)
    return 0;

  static constexpr int kQuoteColumns[] = {olvColumn::kLastPrice, olvColumn::kAskPrice, olvColumn::kBidPrice,
                                          olvColumn::kMoney};
  for (int column : kQuoteColumns) {
    const std::optional<BlotterQuote> quote = m_parts.m_host.QuoteByIndex(securityIndex);
    if (!quote)
      continue;
    double value = 0;
    switch (column) {
    case olvColumn::kLastPrice:
      value = quote->last;
      break;
    case olvColumn::kAskPrice:
      value = quote->ask;
      break;
    case olvColumn::kBidPrice:
      value = quote->bid;
      break;
    default:
      value = olvview::MoneyValue(quote->mark, item->GetInt(olvColumn::kLvsQuan), item->GetInt(olvColumn::kExQuan),
                                  item->GetDouble(olvColumn::kExPrice));
      break;
    }
    if (!olvview::QuoteCellMoved(m_parts.m_pItemManager->GetCachedCell(item, column), value))
      continue;
    // The page is worked out again only once a cell has moved and the page is marked stale; quotes
    // that move nothing cost no such work.
    if (m_marks.m_bVisiblePageStale)
      RecomputePage();
    if (!RowOnPage(row)) {
      // Scrolled away since the page was last looked at: the row stops
      // listening until it comes back.
      m_parts.m_host.UnadviseQuotes(securityIndex, m_parts.m_window, rowKey);
      m_parts.m_pItemManager->ClearCachedCells(item);
      // This leaves the column loop only. The VWAP check below still runs, and its own RowOnPage
      // test keeps the row from being repainted.
      break;
    }
    m_parts.m_pItemManager->SetCachedCell(item, column, fmt::sprintf("%.4f", value));
    const plat::ListHeaderItem *header = m_parts.m_header.GetItem(column);
    if (header && header->width > 0)
      InvalidateCell(row, column);
    if (item->GetKind() == kOlvConditionalOrder)
      InvalidateCell(row, olvColumn::kPrice);
  }

  if (order) {
    const std::optional<double> vwap = m_parts.m_host.StrategyValueOf(*order);
    // Written as a negated less-than so that a NaN on either side counts as a change: the
    // comparison is false and the cell is repainted.
    if (vwap && !(std::abs(*vwap - item->GetDouble(olvColumn::kMktVWAP)) < olvview::kVwapThreshold)) {
      if (m_marks.m_bVisiblePageStale)
        RecomputePage();
      if (RowOnPage(row))
        InvalidateCell(row, olvColumn::kMktVWAP);
    }
  }
  return 0;
}

void COrderListView::OnMouseMove(int row) {
  if (row == m_view.m_nToolTipRow)
    return;
  // The shown tip goes; the next one asks for its text again.
  m_view.m_nToolTipRow = row;
  m_view.m_szToolTipText.clear();
}

// The text is built on request from the row under the mouse and is empty when there is no such
// row. A quote is asked for only when the row has a security key.
std::string COrderListView::OnNeedText() {
  m_view.m_szToolTipText.clear();
  olvItem *item = m_view.m_nToolTipRow >= 0 ? ItemAtRow(m_view.m_nToolTipRow) : nullptr;
  if (!item)
    return {};
  const std::string symbol = item->GetText(olvColumn::kSecurityKey);
  const std::string quote = symbol.empty() ? std::string() : m_parts.m_host.QuoteTextOf(symbol);
  m_view.m_szToolTipText = olvview::ToolTipText(item->GetSummary(), quote);
  return m_view.m_szToolTipText;
}

} // namespace qel
