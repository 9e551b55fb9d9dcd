#pragma once
// A list view in report style whose rows its owner gives on demand (a
// virtual list) and whose header the user arranges: columns dragged, sized,
// hidden, emboldened and justified from the header's menu, all kept in a
// saved ColumnLayout so they survive restarts. The execution reporter and
// the messages pane are built on it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/foundation/windows/ColorSettings.h"
#include "app/ui/controls/ColumnLayout.h"
#include "app/ui/controls/ListCtrlPrint.h"
#include "platform/ui/controls/ListHeader.h"
#include "platform/ui/controls/ListSource.h"
#include "platform/ui/kernel/WindowServices.h"

namespace qel {

class CCustomDrawHeaderCtrl;

// Posted to the view by a header click when m_bPostSortMessage is set:
// wparam the column, lparam 1 ascending or 0 descending.
inline constexpr uint32_t kMsgSortReports = 0x8033;

class CListViewEx : public plat::ListSource, public PrintableListView {
public:
  enum : int { kShowAllWidth = 70 };
  enum : int {
    kCmdHideColumn = 20148,
    kCmdShowAllColumns = 20103,
    kCmdToggleBoldFont = 20102,
    kCmdJustifyLeft = 20149,
    kCmdJustifyCenter = 20150,
    kCmdJustifyRight = 20151,
  };

  explicit CListViewEx(plat::WindowServices &services) : m_services(services) {}
  ~CListViewEx() override;
  CListViewEx(const CListViewEx &) = delete;
  CListViewEx &operator=(const CListViewEx &) = delete;

  // The window 0x8033 is posted to (the view's own window in the program).
  void SetWindow(plat::WindowId window) { m_window = window; }
  plat::WindowId Window() const { return m_window; }

  // Header drag-and-drop on; the layout of that settings name when there is
  // none yet.
  void EnsureColumnLayout(const std::string &name = "Reporter");
  // The list's columns from the layout: caption, format, width, the saved
  // display order and filters, the primary sort key. Returns how many.
  int InsertLayoutColumns();

  // ---- Header notifications, as the host reports them.
  void OnHeaderReleasedCapture();
  // Left button only (button 0); any other does nothing.
  virtual void OnHeaderItemClick(int column, int button = 0);
  // The item under the right click, -1 for none: remembered for the menu.
  void OnHeaderRightClick(int column) { m_nMenuColumn = column; }
  // The header's filter edit of a column after the typing pause.
  virtual void OnHeaderFilterChanged(int column, const std::string &text);

  // ---- Header-menu commands on m_nMenuColumn (nothing while it is -1).
  void OnHeaderCommand(int id);
  void OnHideColumn();
  virtual void OnShowAllColumns();
  virtual void OnToggleBoldFont();
  void OnJustifyLeft();
  void OnJustifyCenter();
  void OnJustifyRight();

  plat::ListHeader &GetHeaderCtrl() { return m_header; }
  const plat::ListHeader &GetHeaderCtrl() const { return m_header; }
  // The header that marks filtered captions (not owned), or none.
  void SetCustomHeader(CCustomDrawHeaderCtrl *header) { m_pCustomHeader = header; }
  // Primary sort key of the layout: -1 without a layout or key.
  int PrimarySortColumn() const;
  bool PrimarySortAscending() const;
  // Off, changes reach the viewers once, when it is turned on again.
  void SetRedraw(bool redraw);
  void Repaint();
  // Grid lines between the cells (the Display page's switch); on by default.
  void SetGridlines(bool on);
  bool ShowsGridlines() const { return m_gridlines; }

  // ---- ListSource: header and menu; rows are the derived view's.
  const std::vector<plat::ListColumn> &Columns() const override;
  plat::ListHeaderLook HeaderLook() const override;
  std::vector<plat::ListMenuItem> HeaderMenu() const override;
  void OnListEvent(const plat::ListEvent &event) override;

  // ---- PrintableListView: columns in header order, rows as shown.
  std::vector<PrintableListView::Column> PrintColumns() const override;
  int PrintRowCount() const override { return RowCount(); }
  std::string PrintCellText(int row, int column) const override;

  int m_nMenuColumn = -1;
  std::unique_ptr<ColumnLayout> m_pColumnLayout;
  bool m_bPostSortMessage = false;

protected:
  plat::WindowServices &Services() const { return m_services; }
  // The row count changed, or everything.
  void RowsReset();
  void RowsChanged(int first, int last);
  bool FilterBar() const { return m_filterBar; }
  void SetFilterBar(bool on, bool clickable) {
    m_filterBar = on;
    m_clickable = clickable;
  }
  // Header changes are not reported while the columns are being set up.
  bool m_settingUp = false;

private:
  plat::WindowServices &m_services;
  plat::WindowId m_window = 0;
  plat::ListHeader m_header;
  CCustomDrawHeaderCtrl *m_pCustomHeader = nullptr;
  bool m_movable = false;
  bool m_filterBar = false;
  bool m_clickable = true;
  bool m_redraw = true;
  bool m_resetPending = false;
  bool m_gridlines = true;
  mutable std::vector<plat::ListColumn> m_columns;
};

} // namespace qel
