#include "app/blotter/windows/OrderListView.h"

#include "app/blotter/olvItem.h"
#include "app/blotter/olvItemManager.h"
#include "app/ui/controls/ColumnLayout.h"

namespace qel {

COrderListView::COrderListView(OrderListViewHost &host) : m_host(host) {
  if (plat::MessageLoop *loop = plat::GetLoop())
    m_window = loop->CreateWindow([this](plat::WindowId, uint32_t message, plat::WParam wparam,
                                         plat::LParam lparam) { return WindowProc(message, wparam, lparam); },
                                  "COrderListView");
}

COrderListView::~COrderListView() {
  if (plat::MessageLoop *loop = plat::GetLoop(); loop && m_window != 0)
    loop->DestroyWindow(m_window);
}

plat::LResult COrderListView::WindowProc(uint32_t, plat::WParam, plat::LParam) { return 0; }

// Bodies that land with the rest of the view.
void COrderListView::OnInitialUpdate(olvItemManager *manager, olvBusinessLogic *logic) {
  m_pItemManager = manager;
  m_pBusinessLogic = logic;
  m_nTab = kTabOpen;
}
void COrderListView::OnSelectColumns() {}
void COrderListView::OnHideColumn() {}
void COrderListView::OnShowAllColumns() {}
void COrderListView::OnResetColumns() {}
void COrderListView::OnToggleBoldFont() {}
void COrderListView::OnJustifyLeft() {}
void COrderListView::OnJustifyCenter() {}
void COrderListView::OnJustifyRight() {}
void COrderListView::LoadColumnSelection() {}
void COrderListView::CaptureColumnSelection() {}
bool COrderListView::PickColumns() { return false; }
void COrderListView::SaveColumnSelection() {}
void COrderListView::ResetColumns() {}
void COrderListView::ShowColumnByTitle(const std::string &, int) {}
void COrderListView::HideColumnByTitle(const std::string &, int) {}
bool COrderListView::OnHeaderMenuCommand(int) { return false; }
void COrderListView::SetListFont(const ListFont &) {}
void COrderListView::SetBackgroundColor(plat::ColorRef) {}
void COrderListView::SetLinkStateBackground(int) {}
COrderListView::DispInfo COrderListView::OnGetDispInfo(int, int) const { return {}; }
plat::CellLook COrderListView::OnCustomDraw(int, int) const { return {}; }
std::string COrderListView::GetSelectedItemsText() { return {}; }
std::string COrderListView::GetShownOrdersText() { return {}; }
plat::LResult COrderListView::OnSecurityChanged(int32_t, int64_t) { return 0; }
void COrderListView::UpdateVisiblePage() {}
void COrderListView::RefreshVisibleRows() {}
void COrderListView::OnVScroll() {}
void COrderListView::OnMouseWheel() {}
void COrderListView::OnSize(int) {}
void COrderListView::OnMouseMove(int) {}
std::string COrderListView::OnNeedText() { return {}; }
void COrderListView::AddOrder(DotOrder *) {}
void COrderListView::RefreshOrder(DotOrder *) {}
bool COrderListView::RefreshGroupItem(const std::string *, const std::string *, const std::string *,
                                      const std::string *, const std::string *) {
  return false;
}
void COrderListView::OnCustomerAdded(const std::string &) {}
void COrderListView::RefreshAllRows() {}
void COrderListView::UpdateItemCount() {}
void COrderListView::RedrawRow(int32_t) {}
void COrderListView::OnSortOrders() {}
bool COrderListView::HasColumnFilter() { return false; }
void COrderListView::SetColumnFilters(const std::string *, const std::string *, const std::string *,
                                      const std::string *, const std::string *) {}
std::string COrderListView::GetFilterText() const { return {}; }
void COrderListView::RestoreFilterText(const std::string &) {}
std::string COrderListView::GetExecutedTotalsText() { return {}; }
std::string COrderListView::GetOpenTotalsText() { return {}; }
uint32_t COrderListView::GetCountedOrders() { return 0; }
std::string COrderListView::FormatRowText(olvItem *) const { return {}; }
void COrderListView::OnOrderChanged(const std::string &) {}
bool COrderListView::PostOrderChanged(const DotOrder &) { return false; }
void COrderListView::OnHeaderFilterChange(int, const std::string &) {}
void COrderListView::ClearFilters() {}
void COrderListView::DeselectAll() { m_selectedRows.clear(); }
void COrderListView::RestoreSelection(const std::vector<olvItem *> &) {}
void COrderListView::RelayoutRows(bool) {}
void COrderListView::ToggleExpand(int) {}
void COrderListView::SetRowSelected(int row, bool selected) {
  if (selected)
    m_selectedRows.insert(row);
  else
    m_selectedRows.erase(row);
}
std::vector<olvItem *> COrderListView::SelectedRowItems() const { return {}; }
void COrderListView::SetTab(int tab) { m_nTab = tab; }
void COrderListView::SetPage(int topIndex, int rowsPerPage) {
  m_nTopIndex = topIndex;
  m_nCountPerPage = rowsPerPage;
}
std::vector<std::pair<int, int>> COrderListView::TakeInvalidatedCells() { return std::move(m_invalidCells); }
int COrderListView::RowCount() const { return m_nListItemCount; }
const std::vector<plat::ListColumn> &COrderListView::Columns() const { return m_columnsCache; }
std::string COrderListView::CellText(int, int) const { return {}; }
plat::CellLook COrderListView::CellLookOf(int, int) const { return {}; }
plat::ListHeaderLook COrderListView::HeaderLook() const { return {}; }
std::vector<plat::ListMenuItem> COrderListView::HeaderMenu() const { return {}; }
void COrderListView::OnListEvent(const plat::ListEvent &) {}
plat::TreeRowState COrderListView::TreeRowOf(int) const { return {}; }
void COrderListView::OnExpanderClicked(int) {}
void COrderListView::GetPageLines(int32_t &first, int32_t &last) {
  first = m_nFirstVisibleRow;
  last = m_nLastVisibleRow;
}
void COrderListView::SetItemCount(int32_t count) { m_nListItemCount = count; }
void COrderListView::SaveSelection() {}
void COrderListView::RestoreSelection() {}
void COrderListView::RedrawRow(DotOrder &) {}

} // namespace qel
