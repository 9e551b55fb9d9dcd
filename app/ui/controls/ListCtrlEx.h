#pragma once
// The station's report list: rows with their cells, item data and check
// boxes, a header the user arranges (kept in a ColumnLayout), typed sorting
// by a click on a caption, the header's context menu and row colours from
// the item data. Windows own one per list and attach it to their list
// control; the host shows it and reports the user's actions.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/controls/ColumnLayout.h"
#include "app/ui/controls/ListCtrlPrint.h"
#include "platform/ui/controls/ListHeader.h"
#include "platform/ui/controls/ListSource.h"
#include "platform/ui/kernel/WindowServices.h"

namespace qel {

class CCustomDrawHeaderCtrl;

// Messages to the parent window.
enum : uint32_t {
  kWmOwnerSort = 0x8033,      // posted: wparam the sort column, lparam 1 ascending
  kWmShowAllColumns = 0x8037, // posted
  kWmListVScroll = 0x040D,    // sent before the rows scroll
  kWmListWheel = 0x040E,      // sent before the wheel scrolls the rows
};

// The header's context menu.
enum : int {
  kIdHideColumn = 20148,
  kIdShowAllColumns = 20103,
  kIdToggleBold = 20102,
  kIdJustifyLeft = 20149,
  kIdJustifyCenter = 20150,
  kIdJustifyRight = 20151,
};
const std::vector<plat::ListMenuItem> &HeaderMenu475();

class CListCtrlEx : public plat::ListSource, public PrintableListView {
public:
  enum : int { kShowAllWidth = 70, kFilterTimeoutMs = 1000, kFullRowSelect = 0x20 };

  // Posts and sends go to the parent window through the services' loop.
  explicit CListCtrlEx(plat::WindowServices &services, plat::WindowId parent = 0);
  ~CListCtrlEx() override;
  CListCtrlEx(const CListCtrlEx &) = delete;
  CListCtrlEx &operator=(const CListCtrlEx &) = delete;

  void SetParent(plat::WindowId parent) { m_parent = parent; }

  // ---- The list itself.
  int InsertColumn(int column, const std::string &caption, int format = plat::kHdfLeft, int width = 100);
  int GetColumnCount() const { return m_header.GetItemCount(); }
  int InsertItem(int row, const std::string &text);
  bool DeleteItem(int row);
  virtual void DeleteAllItems();
  int GetItemCount() const { return static_cast<int>(m_rows.size()); }
  bool SetItemText(int row, int column, const std::string &text);
  std::string GetItemText(int row, int column) const;
  bool SetItemData(int row, uint32_t data);
  uint32_t GetItemData(int row) const;
  // The check box: state image 1 unchecked, 2 checked (0 none).
  bool SetStateImage(int row, int image);
  // A click on the row's state icon: unchecked becomes checked, anything
  // else unchecked. False when there is no such row.
  bool ToggleStateImage(int row);
  int GetStateImage(int row) const;
  bool GetCheck(int row) const { return GetStateImage(row) == plat::kStateChecked; }
  // Rows show their state images as check boxes.
  void EnableCheckBoxes() { m_checkBoxes = true; }
  plat::ListHeader &GetHeaderCtrl() { return m_header; }
  const plat::ListHeader &GetHeaderCtrl() const { return m_header; }
  // The list was changed from code: its viewers redraw.
  void Invalidate() { Redraw(); }
  // Off, changes reach the viewers once, when it is turned on again (a
  // window filling thousands of rows).
  void SetRedraw(bool redraw);

  // ---- Layout and sorting.
  bool EnableColumnLayout(const std::string &name);
  int CreateColumns();
  bool SetColumnTypes(const uint8_t *types, uint32_t count);
  bool SetColumnTypes(const std::vector<uint8_t> &types) {
    return SetColumnTypes(types.data(), static_cast<uint32_t>(types.size()));
  }
  void ReverseSort();
  virtual uint32_t EnableFullRowSelect(int unused);
  virtual bool EnableFilterBar();
  // A click on a caption (button 0 the left one).
  virtual void OnHeaderClick(int column, int button = 0);
  // A header context-menu command on m_nMenuColumn.
  void OnHeaderCommand(int id);
  // The header let go of the mouse: the layout takes the header and saves.
  void OnHeaderReleaseCapture();
  bool IsSorting() const { return m_sorting; }
  // The header that marks filtered captions (not owned), or none.
  void SetCustomHeader(CCustomDrawHeaderCtrl *header) { m_pCustomHeader = header; }

  // ---- The user on the rows, as the host reports it.
  // A left click on a row (item -1: below the rows): the clicked row
  // becomes the focused one. A click on a check box comes as kStateClick.
  virtual void OnLButtonDown(int item, int column, bool shift, bool ctrl);
  // Before the rows scroll: a vertical scroll sends 0x040D to the parent,
  // a wheel 0x040E.
  virtual void OnScroll(bool vertical);
  virtual void OnMouseWheel();

  // ---- ListSource.
  int RowCount() const override { return GetItemCount(); }
  const std::vector<plat::ListColumn> &Columns() const override;
  std::string CellText(int row, int column) const override { return GetItemText(row, column); }
  plat::CellLook CellLookOf(int row, int column) const override;
  plat::ListHeaderLook HeaderLook() const override;
  std::vector<plat::ListMenuItem> HeaderMenu() const override { return HeaderMenu475(); }
  int RowStateImage(int row) const override { return GetStateImage(row); }
  void OnListEvent(const plat::ListEvent &event) override;

  // ---- PrintableListView: the columns in the order the header shows them
  // (hidden ones 0 wide), the rows in their sorted order.
  std::vector<PrintableListView::Column> PrintColumns() const override;
  int PrintRowCount() const override { return GetItemCount(); }
  std::string PrintCellText(int row, int column) const override;

  // Members the owning windows set.
  std::unique_ptr<ColumnLayout> m_pLayout;
  int m_nColorMode = -1;
  plat::ColorRef m_crSeparator = 0x808080;
  int m_bCustomDraw = 1;
  int m_nHeaderLines = 1;
  int m_nMenuColumn = -1;
  bool m_bParentShowsAll = false;
  bool m_bParentSorts = false;
  bool m_bSortable = false;
  std::vector<uint8_t> m_pColumnTypes;
  int m_nSortColumn = -1;
  int m_bSortAscending = 1;
  // Cells of columns whose layout record is bold are drawn bold (the
  // blotter's views); off, the list only keeps the flag.
  bool m_bBoldCells = false;
  // The platform's label-editing style: only then are cells edited (lists
  // with in-place editors).
  bool m_bEditLabels = false;
  // The focused row; -1 for none.
  int m_nFocusedItem = -1;
  // Where the rows stand on screen: row height, the client area's right
  // edge, the sideways scroll (pixels).
  int m_nRowHeight = 18;
  int m_nClientRight = 600;
  int m_nScrollX = 0;

protected:
  // The window posts and sends go to.
  virtual plat::WindowId ParentWindow() const { return m_parent; }
  plat::WindowServices &Services() const { return m_services; }

private:
  struct Row {
    std::vector<std::string> cells;
    uint32_t data = 0;
    int state = plat::kStateNone;
  };
  void SortRows();
  void Redraw();
  void RedrawRow(int row);
  void RedrawHeader();
  void HeaderChanged();
  void PostToParent(uint32_t message, plat::WParam wparam, plat::LParam lparam);
  void SendToParent(uint32_t message);

  plat::WindowServices &m_services;
  plat::WindowId m_parent = 0;
  std::vector<Row> m_rows;
  plat::ListHeader m_header;
  CCustomDrawHeaderCtrl *m_pCustomHeader = nullptr;
  bool m_movable = false;
  bool m_filterBar = false;
  bool m_checkBoxes = false;
  bool m_sorting = false;
  bool m_redraw = true;
  bool m_redrawPending = false;
  mutable std::vector<plat::ListColumn> m_columns;
};

} // namespace qel
