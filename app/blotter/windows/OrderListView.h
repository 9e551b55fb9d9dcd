#pragma once
// The blotter: the main view of the document, a virtual report list in which
// every row is a row item of the blotter's registry. The view keeps no cell
// texts of its own: the list asks for the cells it paints and the view
// answers from the row's item. It shapes the columns (the layout entries of
// section "COrderListView", "SelectedCols", "HiddenCols", the extra fields),
// the fonts and backgrounds, keeps the visible page listening to quotes, and
// offers the upkeep operations the document and the frame call.
//
// The registry and the blotter logic belong to the document's modules; the
// view is handed them in its initial update and never deletes them.
//
// Other names for the view's operations, as other parts of the station call
// them (one name in code, the left one):
//   GetSelectedItemsText - CopySelectedRows
//   GetShownOrdersText   - CopyShownRows
//   RestoreFilterText    - ApplyFilterText
//   olvBusinessLogic::LaunchOptionPointNClickLite - LaunchOptionPNCLite
//
// Everything here runs on the user-interface thread.
#include <array>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/blotter/BlotterPorts.h"
#include "app/blotter/logic/BlotterGroups.h"
#include "app/blotter/logic/OlvBusinessLogic.h"
#include "app/orders/transmission/OrderCommandPorts.h"
#include "app/tools/strategy/StrategySelectionFacts.h"
#include "app/ui/context/BlotterOrderFilters.h"
#include "app/ui/context/BlotterOrderOperations.h"
#include "app/ui/controls/CustomDrawHeaderCtrl.h"
#include "platform/loop/MessageLoop.h"
#include "platform/ui/controls/ListHeader.h"
#include "platform/ui/controls/ListSource.h"
#include "platform/ui/kernel/ControlSurface.h"

namespace qel {

class ColumnLayout;
class DotOrder;
class olvItem;
class olvItemManager;
class COrderListView;

namespace olvview {

// Messages the view's window takes.
inline constexpr uint32_t kMsgSecurityChanged = 0x802A; // wparam the security's index, lparam the row's serial
inline constexpr uint32_t kMsgReporterFilter = 0x802D;

// The header menu (menu 172).
inline constexpr int kMenuHeader = 172;
inline constexpr int kIdSelectColumns = 21160;
inline constexpr int kIdHideColumn = 20148;
inline constexpr int kIdShowAllColumns = 20103;
inline constexpr int kIdResetColumns = 21161;
inline constexpr int kIdToggleBoldFont = 20102;
inline constexpr int kIdJustifyLeft = 20149;
inline constexpr int kIdJustifyCenter = 20150;
inline constexpr int kIdJustifyRight = 20151;

// Image strips of the rows: the normal images and the state images.
inline constexpr int kBitmapNormal = 236;
inline constexpr int kBitmapState = 237;

// The list's pane id in the main frame.
inline constexpr int kBlotterPaneId = 59648;

// Order link states of the main frame and their backgrounds.
inline constexpr int kLinkRunning = 2;
inline constexpr plat::ColorRef kGrey = 0x808080;
inline constexpr plat::ColorRef kLightYellow = 0x80FFFF;
inline constexpr plat::ColorRef kLightBlue = 0xE6D8AD;
inline constexpr plat::ColorRef kPink = 0xCBC0FF;
inline constexpr plat::ColorRef kRed = 0x0000FF;
inline constexpr plat::ColorRef kOrange = 0x5BADFF;
inline constexpr plat::ColorRef kButtonFace = 0xF0F0F0;

// The expand box of a tree row: a click strictly between level x 14 + 5 and
// level x 14 + 21 pixels of column 0.
inline constexpr int kExpandIndent = 14;

// Tool tip texts are at most this long.
inline constexpr size_t kMaxTipText = 511;

// A quote cell repaints when its value moved at least this much.
inline constexpr double kQuoteThreshold = 0.0001;
inline constexpr double kVwapThreshold = 0.00001;

// A column of the fixed table.
struct ColumnDef {
  const char *title;
  int width;
  int format; // 0 left, 1 right
};

// The 48 fixed columns in index order.
const std::array<ColumnDef, 48> &FixedColumns();
// "SelectedCols"' default: every title the column picker offers.
const std::string &DefaultSelectedCols();
// The titles of a "|"-separated list, empty ones left out.
std::vector<std::string> SplitTitles(const std::string &list);

// The background of an order-link state; `colorBackground` is the setting's
// text (empty: the button face). Unknown states are taken as running; a
// setting that is no colour is logged and read as the button face.
plat::ColorRef LinkStateBackground(int state, const std::string &colorBackground);

// The list's font from section "Input" ("TypeFace", "PointSize" in tenths
// of a point, "isBold", "isItalic").
struct ListFont {
  std::string face = "Arial";
  int pointSizeTenths = 100;
  bool bold = false;
  bool italic = false;
  bool strike = false;
  bool operator==(const ListFont &) const = default;
};
ListFont ReadListFont();

// Whether a quote cell showing `cached` moves to `value` (by the threshold);
// an empty or unreadable cache always moves.
bool QuoteCellMoved(const std::string &cached, double value, double threshold = kQuoteThreshold);
// "Money": the valuation price times the leaves plus the executed quantity
// times the average executed price.
double MoneyValue(double markPrice, int32_t leaves, int32_t executed, double averagePrice);
// The tip of a row: its summary, cut to 511, with " [" quote "]" appended
// when the quote is longer than one character and everything fits.
std::string ToolTipText(const std::string &summary, const std::string &quoteText);

} // namespace olvview

using olvview::ListFont;

// One quote as the view's cells need it.
struct BlotterQuote {
  double last = 0;
  double ask = 0;
  double bid = 0;
  double mark = 0;
};

// What the view asks of the station beyond its rows. The frame implements it
// over the document; tests use a fake.
class OrderListViewHost {
public:
  virtual ~OrderListViewHost() = default;
  virtual bool HasDocument() = 0;
  virtual bool IsStartUpMode() = 0;
  // "Display" / "DisableViewHeaderLClick".
  virtual bool DisableViewHeaderLClick() = 0;
  // The security of that index in the document's list; nullopt when gone.
  virtual std::optional<BlotterQuote> QuoteByIndex(int32_t index) = 0;
  // Takes the row's registration (window, row serial) off the security.
  virtual void UnadviseQuotes(int32_t securityIndex, plat::WindowId window, int64_t rowKey) = 0;
  // The quote text of a symbol ("last  bid-ask"), found or added under the
  // subscriber "QEL"; empty when there is no security.
  virtual std::string QuoteTextOf(const std::string &symbol) = 0;
  // The strategy value of a parent order that runs a strategy, else nullopt.
  virtual std::optional<double> StrategyValueOf(DotOrder &order) = 0;
  // The document's copied-order list (what the clipboard copy names).
  virtual void SetCopiedOrders(const std::vector<DotOrder *> &orders) = 0;
  // Posts 0x802D to the execution reporter; false when there is none.
  virtual bool PostToReporter(DotOrder *order, const std::string &account) = 0;
  // The order of the day with the key; null when unknown.
  virtual DotOrder *FindOrderByKey(const std::string &key) = 0;
  // Every order of the day's order collection.
  virtual std::vector<DotOrder *> AllOrders() = 0;
  // The column picker: the chosen and available titles in; on OK true with
  // the new selection and available texts ("|"-separated).
  virtual bool RunColumnPicker(const std::vector<std::string> &available, const std::vector<std::string> &chosen,
                               std::string &selectionText, std::string &availableText) = 0;
  // The sort dialog on the layout; true on OK (the layout then holds the
  // keys and directions).
  virtual bool RunSortDialog(ColumnLayout &layout, const plat::ListHeader &header) = 0;
  // The main frame's tab bar selects the tab (1..4).
  virtual void SelectTab(int tab) = 0;
};

class COrderListView final : public plat::ListSource,
                             public BlotterView,
                             public BlotterSelectionSource,
                             public OrderBlotter,
                             public BlotterTabView,
                             public BlotterRowActions,
                             public StrategySelectionFacts,
                             public BlotterOrderFilters,
                             public BlotterColumnFilters,
                             public BlotterOrderOperations {
public:
  // Registers the view's loop window; no rows before OnInitialUpdate.
  explicit COrderListView(OrderListViewHost &host);
  ~COrderListView() override;
  COrderListView(const COrderListView &) = delete;
  COrderListView &operator=(const COrderListView &) = delete;

  // The registry and the logic of the document (neither owned); the logic
  // may be null (a view without actions).
  void OnInitialUpdate(olvItemManager *manager, olvBusinessLogic *logic);
  // Lets go of the registry before it goes (no rows until the next initial
  // update).
  void ReleaseRegistry();
  bool IsInitialized() const { return m_parts.m_pItemManager != nullptr; }
  plat::WindowId GetSafeHwnd() const { return m_parts.m_window; }
  // Handles a message posted to the view's window; never throws.
  plat::LResult WindowProc(uint32_t message, plat::WParam wparam, plat::LParam lparam);

  // ---- Columns (header menu 172 and the settings page "Display").
  void OnSelectColumns();
  void OnHideColumn();
  void OnShowAllColumns();
  void OnResetColumns();
  void OnToggleBoldFont();
  void OnJustifyLeft();
  void OnJustifyCenter();
  void OnJustifyRight();
  void LoadColumnSelection();
  void CaptureColumnSelection();
  bool PickColumns();
  void SaveColumnSelection();
  void ResetColumns();
  void ShowColumnByTitle(const std::string &title, int position);
  void HideColumnByTitle(const std::string &title, int position);
  // The header item under the last header right-click; -1 for none.
  void SetHeaderMenuColumn(int column) { m_marks.m_nHeaderMenuColumn = column; }
  int GetHeaderMenuColumn() const { return m_marks.m_nHeaderMenuColumn; }
  // Runs a header menu command; false for an id that is none of them.
  bool OnHeaderMenuCommand(int id);
  const std::string &GetSelectedColsText() const { return m_columns.m_strSelectedCols; }
  const std::string &GetHiddenColsText() const { return m_columns.m_strHiddenCols; }

  // ---- Look.
  void SetListFont(const ListFont &font);
  void SetBackgroundColor(plat::ColorRef color);
  void SetLinkStateBackground(int state);
  const ListFont &GetListFont() const { return m_columns.m_Font; }
  const ListFont &GetStrikeFont() const { return m_columns.m_FontStrike; }
  const ListFont &GetBoldFont() const { return m_columns.m_FontBold; }
  const ListFont &GetBoldStrikeFont() const { return m_columns.m_FontBoldStrike; }
  plat::ColorRef GetBackgroundColor() const { return m_list.m_back; }
  int GetLinkState() const { return m_list.m_nLinkState; }
  bool ShowsGridlines() const { return m_list.m_bGridlines; }
  // The display settings' grid lines and header buttons (a header without
  // buttons does not sort on clicks), taken at once.
  void SetGridlines(bool on);
  void SetHeaderButtons(bool on);

  // ---- Display answers.
  // What the list asks of one cell.
  struct DispInfo {
    bool given = false;
    std::string text;
    int indent = 0;
    int image = -1;
    int stateImage = 0;
    int overlayImage = 0;
    olvItem *item = nullptr;
  };
  DispInfo OnGetDispInfo(int row, int column) const;
  // The look of a row, or one of its cells (paint).
  plat::CellLook OnCustomDraw(int row, int column) const;

  // ---- Clipboard texts.
  std::string GetSelectedItemsText() override;
  std::string GetShownOrdersText() override;

  // ---- Visible page, quote cells and tool tips.
  plat::LResult OnSecurityChanged(int32_t securityIndex, int64_t rowKey);
  void UpdateVisiblePage();
  void RefreshVisibleRows();
  // The list scrolled, sized or the wheel turned: the page is stale.
  void OnVScroll();
  void OnMouseWheel();
  void OnSize(int rowsPerPage);
  // The row under the mouse (hit-tested by the host).
  void OnMouseMove(int row);
  // The tip of the row under the mouse; empty for none.
  std::string OnNeedText();
  int GetFirstVisibleRow() const { return m_view.m_nFirstVisibleRow; }
  int GetLastVisibleRow() const { return m_view.m_nLastVisibleRow; }
  int GetToolTipRow() const { return m_view.m_nToolTipRow; }

  // ---- Upkeep.
  void AddOrder(DotOrder *order);
  void RefreshOrder(DotOrder *order);
  bool RefreshGroupItem(const std::string *basket, const std::string *list, const std::string *spread,
                        const std::string *pair, const std::string *cross);
  void OnCustomerAdded(const std::string &account);
  void RefreshAllRows();
  void UpdateItemCount();
  void RedrawRow(int32_t row) override;
  // Defined with the sorting (OrderListViewClicks.cpp).
  void OnSortOrders() override;
  bool HasColumnFilter();
  void SetColumnFilters(const std::string *symbol, const std::string *id, const std::string *trader,
                        const std::string *branch, const std::string *account) override;
  std::string GetFilterText() const override;
  void RestoreFilterText(const std::string &text) override;
  std::string GetExecutedTotalsText();
  std::string GetOpenTotalsText();
  uint32_t GetCountedOrders();
  std::string FormatRowText(olvItem *item) const;

  // ---- Rows, filters and the list's own selection.
  // Defined with the clicks, sorting and filters (OrderListViewClicks.cpp):
  // the header's filter change, and the row operations the upkeep shares
  // with them.
  void OnHeaderFilterChange(int column, const std::string &text);
  void ClearFilters() override;
  void RefreshAfterSettings(bool startupMode) override;
  void DeselectAll();
  void RestoreSelection(const std::vector<olvItem *> &items);
  void RelayoutRows(bool keepSelection);
  void ToggleExpand(int row);
  // The list control's selection, by row.
  bool IsRowSelected(int row) const { return m_list.m_selectedRows.count(row) != 0; }
  void SetRowSelected(int row, bool selected);
  const std::set<int> &GetSelectedRowSet() const { return m_list.m_selectedRows; }
  // The items of the selected rows, in row order.
  std::vector<olvItem *> SelectedRowItems() const;
  // --- BlotterOrderFilters
  void FilterOrders(const std::string &symbol, const std::string &branch, const std::string &account) override;
  void ClearOrderFilters() override { ClearFilters(); }
  std::vector<DotOrder *> SelectedOrders() const override;
  // Shows the tab (1 open, 2 done, 3 cancelled; 0 while "Messages" shows).
  void SetTab(int tab);
  int GetTab() const { return m_view.m_nTab; }

  // ---- The list control, as the host reports it.
  void SetPage(int topIndex, int rowsPerPage);
  int GetTopIndex() const { return m_list.m_nTopIndex; }
  int GetCountPerPage() const { return m_list.m_nCountPerPage; }
  int GetListItemCount() const { return m_list.m_nListItemCount; }
  // Cells invalidated since the host last took them (row, column; column -1
  // for the whole row).
  std::vector<std::pair<int, int>> TakeInvalidatedCells();
  const plat::ListHeader &Header() const { return m_parts.m_header; }
  plat::ListHeader &Header() { return m_parts.m_header; }
  ColumnLayout *GetColumnLayout() const { return m_parts.m_pColumnLayout.get(); }
  olvItemManager *GetItemManager() const { return m_parts.m_pItemManager; }
  olvBusinessLogic *GetBusinessLogic() const { return m_parts.m_pBusinessLogic; }
  OrderListViewHost &Host() const { return m_parts.m_host; }
  // ---- BlotterTabView: the rows the blotter logic counts on the tab shown;
  // none before the initial update.
  bool IsOrderOnCurrentTab(DotOrder *order) override;
  // The order's row passes the column filters; an order without a row (or
  // a view without rows) counts as shown, as the report window reads it.
  bool IsShownInBlotter(const DotOrder &order) const;

  // ---- plat::ListSource
  int RowCount() const override;
  const std::vector<plat::ListColumn> &Columns() const override;
  std::string CellText(int row, int column) const override;
  plat::CellLook CellLookOf(int row, int column) const override;
  // The order-link state's colour or the user's (SetLinkStateBackground).
  plat::ColorRef BackColor() const override { return m_list.m_back; }
  int ImageStrip() const override { return olvview::kBitmapNormal; }
  int ImageSize() const override { return 16; }
  plat::ListHeaderLook HeaderLook() const override;
  std::vector<plat::ListMenuItem> HeaderMenu() const override;
  void OnListEvent(const plat::ListEvent &event) override;
  bool IsTree() const override { return true; }
  plat::TreeRowState TreeRowOf(int row) const override;
  void OnExpanderClicked(int row) override;
  void OnPageShown(int top, int rowsPerPage) override { SetPage(top, rowsPerPage); }
  // The pointer rests on the row: its tip, built now.
  std::string RowToolTip(int row) override {
    OnMouseMove(row);
    return OnNeedText();
  }

  // ---- BlotterView
  void GetPageLines(int32_t &first, int32_t &last) override;
  int32_t GetItemCount() override { return m_list.m_nListItemCount; }
  void SetItemCount(int32_t count) override;
  int GetTabSelection() override { return m_view.m_nTab; }
  void SaveSelection() override;
  void RestoreSelection() override;
  void OnOrderRowRefreshed() override;

  // ---- BlotterSelectionSource
  olvRowList GetActionSelection() override { return SelectedRowItems(); }

  // ---- OrderBlotter (the send path's commands on the selection). The
  // commands and GetSelection are defined with the commands on the selection
  // (OrderListViewCommands.cpp); AddOrder and RedrawRow here.
  BlotterSelection GetSelection() override;
  void CancelSelectedOrders() override;
  void ChangePriceOnSelectedOrders() override;
  void ChangeQuantityOnSelectedOrders() override;
  void ChangeOrderDetailsOnSelectedOrders() override;
  void CopySelectedOrderToPnc() override;
  void CrossSelectedParentOrders() override;
  void StepPriceOnSelectedOrders(int cents, bool confirm) override;
  void HitTheBid(bool confirm) override;
  void JoinTheOffer(bool confirm) override;
  void RedrawRow(DotOrder &order) override;
  void ShowChangePrice(DotOrder &order) override;
  void AddOrder(DotOrder &order) override { AddOrder(&order); }
  // Every row is drawn again; the host paints whole rows, so an erased
  // background needs nothing more.
  void Invalidate(bool erase) override;

  // ---- selection state, commands on the selection, clicks and menus ----
  // Yes/no answers about the command selection (GetSelectedOrderItems):
  // they enable the commands and choose the row context menu. "All" needs
  // at least one counted row and no failing one.
  struct SelectionFlags {
    bool m_bSelAllManual = false;
    bool m_bSelAllOpen = false;
    bool m_bSelAllExecuted = false;
    bool m_bSelAllDone = false;
    bool m_bSelAllBasket = false;
    bool m_bSelAllList = false;
    bool m_bSelAllListRows = false;
    bool m_bSelAllParent = false;
    bool m_bSelAllShortSale = false;
    bool m_bSelAllSpread = false;
    bool m_bSelAllPair = false;
    bool m_bSelAllHaveStrategy = false;
    bool m_bSelAllStrategyRunning = false;
    bool m_bSelPairsActive = false;
    bool m_bSelPairsKnown = false;
    bool m_bSelAllStrategyReady = false;
    bool m_bSelAnyOpen = false;
    bool m_bSelAnyMarket = false;
    bool m_bSelAnyChild = false;
    bool m_bSelAnyParent = false;
    bool m_bSelAnySpread = false;
    bool m_bSelAnyCrossLeg = false;
    bool m_bSelCrossable = false;
    bool m_bSelAnyStock = false;
    bool m_bSelAllInChain = false;
    bool m_bSelAllPlainLimit = false;
    bool m_bSelAllStockOrOption = false;
    bool m_bSelSameUnderlying = false;
    bool operator==(const SelectionFlags &) const = default;
    // The names of the flags that are set.
    friend void PrintTo(const SelectionFlags &flags, std::ostream *out);
  };
  // The flags of rows; logic answers the strategy, pair, cross and
  // underlying questions (null: those flags stay false).
  static SelectionFlags ComputeSelectionFlags(const olvRowList &rows, olvBusinessLogic *logic);
  // The names of the flags that are set, in declaration order.
  static std::vector<std::string> SelectionFlagNames(const SelectionFlags &flags);

  // What the enabling table reads besides the flags.
  struct CommandState {
    SelectionFlags flags;
    size_t commandRows = 0; // GetSelectedOrderItems
    size_t plainRows = 0;   // GetSelectedItems
    bool oneSpreadRow = false;
    bool allowDuplicateCancels = false; // "Input" / "AllowDuplicateCancels"
  };
  // Whether a command on the selection may run, from a menu, the tool bar or
  // an accelerator alike; false for a command the table does not know.
  static bool IsCommandEnabledFor(int command, const CommandState &state);
  static bool IsSelectionCommand(int command);

  // A menu entry; id 0 without a popup is a separator.
  struct MenuEntry {
    int id = 0;
    std::string label;
    bool grayed = false;
    std::vector<MenuEntry> popup;
    bool operator==(const MenuEntry &) const = default;
  };
  // The row context menus by resource id; empty for an unknown id.
  static std::vector<MenuEntry> LoadContextMenu(int menuId);
  // Greys every entry with the command, popups included; false for none.
  static bool GrayMenuCommand(std::vector<MenuEntry> &menu, int command);
  static const MenuEntry *FindMenuCommand(const std::vector<MenuEntry> &menu, int command);

  // What a right click knows when it chooses and dresses the menu.
  struct MenuChoiceFacts {
    SelectionFlags flags;
    size_t selected = 0; // rows selected in the list
    int rowKind = 0;
    bool rowOpen = false;
    int32_t rowExecuted = 0; // cell 14
    std::string rowSide;     // cell -4
    std::string rowSecType;  // cell 27
    int rowMenu = 0;         // the row's own menu
    bool listRowReady = true;
    // The strategy tests over the orders of the selected lists.
    bool listCanApply = false;
    bool listAllHaveStrategy = false;
    bool listAllRunning = false;
    bool afterMarketClose = false;
    bool makeSpread = false; // "OptionPointNClick" / "MakeSpread" was 1
  };
  struct MenuChoice {
    int menuId = 0; // 0: no menu
    std::vector<MenuEntry> entries;
  };
  static MenuChoice ChooseContextMenu(const MenuChoiceFacts &facts);
  // A click at x (list client coordinates) in column 0 of a row with level
  // ancestors lies on the row's expand button.
  static bool IsOnExpandButton(int level, int x) {
    return x > level * olvview::kExpandIndent + 5 && x < level * olvview::kExpandIndent + 21;
  }

  // What the clicks, menus and commands reach beyond the rows and the
  // logic: the frame's popup menu and command routing and the document's
  // answers. The frame implements it; the defaults are a station without.
  class SelectionHost {
  public:
    virtual ~SelectionHost() = default;
    // Shows the menu at the screen point; the command picked, 0 for none.
    virtual int TrackPopupMenu(const std::vector<MenuEntry> & /*menu*/, int /*x*/, int /*y*/) { return 0; }
    // A command the view does not handle itself, to the document's handlers.
    virtual void RouteCommand(int /*command*/) {}
    virtual void SetCurrentSecurity(const std::string & /*symbol*/) {}
    virtual void OpenCustomerPL(const std::string & /*account*/) {}
    virtual void OpenPointAndClickForItem(olvItem & /*item*/) {}
    // The document's current groups: all cleared, or the group found by key
    // made current (false: not found, or no collection of that kind; kind
    // 19 is an order list).
    virtual void ClearCurrentGroups() {}
    virtual bool SetCurrentGroup(const GroupKey & /*key*/) { return false; }
    // The document's change of quantity and of details, the street bust and
    // the order details window of one order.
    virtual void ChangeOrderQuantity(DotOrder & /*order*/) {}
    virtual void ChangeOrderDetails(DotOrder & /*order*/, void * /*context*/) {}
    virtual void SendBustOnTheStreet(DotOrder & /*order*/) {}
    virtual void OpenOrderDetails(DotOrder & /*order*/) {}
    virtual void ShowStrategyStatus(olvItem & /*row*/) {}
    virtual bool HasOrderRouterClient() { return true; }
    // The bid (bid true) or ask of the symbol's security, found or added
    // under "QEL"; nullopt without a security or a price.
    virtual std::optional<double> RealTimePrice(const std::string & /*symbol*/, bool /*bid*/) { return std::nullopt; }
    virtual void ShowError(const std::string & /*text*/) {}
    // Settings "AllowDuplicateCancels" ("Input"), "ConfirmOrderTransmit"
    // and "ConfirmOrderChangeTB" ("Rir").
    virtual bool AllowDuplicateCancels() { return false; }
    virtual bool ConfirmOrderTransmit() { return true; }
    virtual bool ConfirmOrderChangeTB() { return ConfirmOrderTransmit(); }
    virtual bool IsShiftDown() { return false; }
  };
  void SetSelectionHost(SelectionHost *host) {
    m_selection.m_pSelectionHost = host ? host : &m_selection.m_noSelectionHost;
  }

  // --- Reading the selection; none changes it.
  olvRowList GetSelectedItems() const;
  olvRowList GetSelectedOrderItems() const;
  std::vector<DotOrder *> GetSelectedOrders() const override;
  // The rows of given orders (orders without a row dropped, in the given
  // order), or the command selection for null.
  olvRowList RowsOf(const std::vector<DotOrder *> *orders) const;
  int GetOrdersOfSelectedLists(std::set<DotOrder *> &orders) override;
  void UpdateSelectionState();
  const SelectionFlags &GetSelectionFlags();
  CommandState GetCommandState();
  bool IsCommandEnabled(int command) { return IsCommandEnabledFor(command, GetCommandState()); }
  bool IsSelectionAllOpen() override { return GetSelectionFlags().m_bSelAllOpen; }
  bool IsSelectionAllExecuted() override { return GetSelectionFlags().m_bSelAllExecuted; }
  bool IsSelectionAllParent() override { return GetSelectionFlags().m_bSelAllParent; }
  bool IsSelectionAllManual() override { return GetSelectionFlags().m_bSelAllManual; }
  bool IsSelectionAllShortSale() override { return GetSelectionFlags().m_bSelAllShortSale; }
  bool IsSelectionAllInChain() override { return GetSelectionFlags().m_bSelAllInChain; }
  bool IsSelectionPairsActive() { return GetSelectionFlags().m_bSelPairsActive; }
  bool IsSelectionPairsKnown() { return GetSelectionFlags().m_bSelPairsKnown; }
  bool SelectionHasMarketOrder() override { return GetSelectionFlags().m_bSelAnyMarket; }
  bool CanApplyStrategy(const std::vector<DotOrder *> *orders = nullptr) override;
  bool AllOrdersHaveStrategy(const std::vector<DotOrder *> *orders = nullptr) override;
  bool AllStrategiesRunning(const std::vector<DotOrder *> *orders = nullptr) override;
  void SetCurrentGroupsFromSelection();
  void MarkSelectionStale() { m_selection.m_bSelStale = true; }
  bool IsSelectionStale() const { return m_selection.m_bSelStale; }

  // --- Commands on the selection, or on given orders (null: the
  // selection). OnSelectionCommand runs a command id from a menu, the tool
  // bar or an accelerator when the enabling table allows it; true when the
  // view handles the id.
  bool OnSelectionCommand(int command);
  void CancelSelectedSpreads();
  void ChangePriceOfSelectedOrders();
  void ChangeQuantityOfSelectedOrders();
  void ApplyShortLocateCodeToSelectedOrders() override;
  void CopySelectedOrdersToPointNClick();
  void CrossSelectedOrders();
  void ShowCancelReplaceChain() override;
  void ShowSelectedOrderDetails() override;
  void ActOnSelectedPairs(int action);
  void OpenSelectedOrderInPointNClick(bool flag);
  void MarkSelectedOrders() override;
  void MoveSelectedOrders() override;
  void FillSelectedOrdersOnTheStreet() override;
  void BustSelectedOrdersOnTheStreet() override;
  void LaunchPointNClickForSelection() override;
  void LaunchOptionPointNClickLiteForSelection() override;
  void LaunchStockOrderBarForSelection() override;
  void MakeSpreadOfSelectedOrders() override;
  void AllocateSelectedOrders() override;
  void ShowStrategyAnalysis() override;
  void ShowStrategyCommentary() override;
  void ChangeCustomerOnSelectedOrders(const std::vector<DotOrder *> *orders, void *context) override;
  void ChangeOrderDetailsOnSelectedOrders(const std::vector<DotOrder *> *orders, void *context);
  void ApplyStrategyToSelectedOrders(StrategyTemplate *strategyTemplate, bool run,
                                     const std::vector<DotOrder *> *orders, const std::string *name,
                                     int partialQuantity, int partialPercent) override;
  void RemoveStrategyFromSelectedOrders(bool cancelOpenOrders, const std::vector<DotOrder *> *orders) override;
  void AdjustStrategyOnSelectedOrders(const std::vector<DotOrder *> *orders) override;
  void SendManualSlaveOnSelectedOrders(bool onTheStreet, const std::vector<DotOrder *> *orders, int mode) override;
  void ResetStrategyOnSelectedOrders(bool markComplete, const std::vector<DotOrder *> *orders) override;
  void SetStateOfStrategyOnSelectedOrders(bool run, const std::vector<DotOrder *> *orders) override;
  void GoToMarket(const std::vector<DotOrder *> *orders) override;
  // Both stop at the first row whose security has no price, say so and
  // leave the rows not handled selected.
  void HitTheBid(const std::vector<DotOrder *> *orders, bool confirm) override;
  void JoinTheOffer(const std::vector<DotOrder *> *orders, bool confirm) override;
  bool ChangeOrderPrice(DotOrder *order, const std::string &priceText, bool confirm) override;
  void StepOrderPrice(DotOrder *order, int cents) override;
  // The change-price window's send of one checked change.
  bool SendChangePrice(NewOrderRequest &request, DotOrder *order);

  // --- Clicks, keys, menus and notices. Rows are list rows; x and y are
  // list client coordinates, a menu point is a screen point.
  void OnClick(int row, int column, int x);
  void OnDblClick(int row, int column);
  void OnRDblClick(int row);
  // Chooses, dresses and tracks the row's menu and runs the command picked;
  // the menu id shown, 0 for none.
  int OnRClick(int row, int x, int y);
  void OnCancelOrder();
  void OnCancelSpread();
  void OnHeaderRClick(int column, int x, int y);
  // A left click on a header item: sorts, unless another sort is under way
  // or "DisableViewHeaderLClick" is on. False when refused.
  bool OnHeaderItemClick(int column);
  static bool OnHeaderDrag(int column, int targetPosition) { return column != 0 && targetPosition != 0; }
  // The header let go of the mouse after a resize or a drag: the layout
  // keeps it; a "Tree" column of 70 pixels or less takes its contents' width.
  void OnHeaderReleasedCapture();
  void OnItemChanged() { m_selection.m_bSelStale = true; }
  void OnODStateChanged(int firstRow, bool selected);
  int OnODFindItem(const std::string &text) const;
  void OnKeyDown(int virtualKey, bool ctrlDown);
  void OnKeyUp(int virtualKey);
  // The list's gestures (ListSource): a press selects as a list does
  // (Ctrl toggles, Shift extends from the focus row).
  void OnRowPress(int row, bool left, unsigned keys) override;
  void OnRowRelease(int row, bool left, unsigned keys, bool dragged, int x, int y) override;
  void OnRowDoubleClick(int row, int column, bool onExpander) override;
  void OnRowKey(int virtualKey, unsigned keys) override;

  // --- What a row's double click opens (BlotterRowActions), through the
  // selection host and the logic.
  bool IsShiftDown() override { return m_selection.m_pSelectionHost->IsShiftDown(); }
  void LaunchPointNClickForRow(olvItem &row) override;
  void OpenOrderDetails(DotOrder &order) override { m_selection.m_pSelectionHost->OpenOrderDetails(order); }
  void ShowStrategyStatus(olvItem &row) override { m_selection.m_pSelectionHost->ShowStrategyStatus(row); }

private:
  void RunHitOrJoin(const std::vector<DotOrder *> *orders, bool confirm, bool bid);
  olvItem *SelectionItemAtRow(int row) const;
  void MoveRowByHand(olvItem &item, bool stay);
  // Marks the flags stale and repaints the rows whose selection changed.
  void RepaintSelectionChange(const std::set<int> &before);
  // The command selection's flags, and who is told of the selection.
  struct SelectionState {
    SelectionFlags m_selFlags;
    bool m_bSelStale = true;
    SelectionHost m_noSelectionHost;
    SelectionHost *m_pSelectionHost = &m_noSelectionHost;
  };
  SelectionState m_selection;

public:
  // ---- end of the selection section ----

private:
  void BuildColumns();
  void BuildFonts(const ListFont &font);
  void ApplySavedColumns();
  void StoreHeaderInLayout();
  void RebuildColumnsCache() const;
  void RecomputePage();
  bool RowOnPage(int row) const { return row >= m_view.m_nFirstVisibleRow && row <= m_view.m_nLastVisibleRow; }
  void InvalidateCell(int row, int column);
  void InvalidateRow(int row);
  void InvalidateAll();
  olvItem *ItemAtRow(int row) const;
  bool LinkBlanksRows() const { return m_list.m_nLinkState >= 0 && m_list.m_nLinkState != olvview::kLinkRunning; }
  // The columns a copied row shows: the shown ones in display order but the
  // tree column.
  std::vector<int> CopyColumns() const;
  static void AppendRowText(std::string &text, olvItem &item, const std::vector<int> &columns);
  void LayOutTab(int tab);
  std::string TotalsText(bool executed);

  // The view's parts: its host and window, the header, and the column
  // layout, business logic and item registry it owns once set up.
  struct ViewParts {
    OrderListViewHost &m_host;
    plat::WindowId m_window = 0;
    CCustomDrawHeaderCtrl m_HeaderCtrl{};
    plat::ListHeader m_header{};
    std::unique_ptr<ColumnLayout> m_pColumnLayout{};
    olvBusinessLogic *m_pBusinessLogic = nullptr;
    olvItemManager *m_pItemManager = nullptr;
  };
  // The shown tab, the sort, the tooltip and the visible page.
  struct ViewState {
    int m_nToolTipRow = -1;
    std::string m_szToolTipText;
    int m_nSortBusy = 0;
    int m_nTab = 0;
    int m_nLastSortedColumn = -1;
    int m_nFirstVisibleRow = 0;
    int m_nLastVisibleRow = 0;
  };
  // The column selection lists, the fonts, and the columns as last built.
  struct ColumnsAndFonts {
    std::string m_strSelectedCols;
    std::string m_strHiddenCols;
    ListFont m_Font;
    ListFont m_FontStrike;
    ListFont m_FontBold;
    ListFont m_FontBoldStrike;
    mutable std::vector<plat::ListColumn> m_columnsCache;
    mutable bool m_bColumnsCacheStale = true;
  };
  // The blotter's shared refresh marks.
  struct RefreshMarks {
    int m_nHeaderMenuColumn = -1;
    bool m_bSettingUpColumns = false;
    bool m_bTotalsStale = false;
    bool m_bShownSetChanged = false;
    bool m_bFilterStateStale = true;
    bool m_bVisiblePageStale = true;
    bool m_bInSecurityChange = false;
    bool m_bHasColumnFilter = false;
  };
  // The list control.
  struct ListControl {
    int m_nTopIndex = 0;
    int m_nCountPerPage = 0;
    int32_t m_nListItemCount = 0;
    std::set<int> m_selectedRows;
    int m_nFocusRow = -1;
    std::vector<olvItem *> m_savedSelection;
    std::vector<std::pair<int, int>> m_invalidCells;
    plat::ColorRef m_back = plat::kDefaultColor;
    plat::ColorRef m_userBack = plat::kDefaultColor;
    int m_nLinkState = -1; // -1 until the frame tells it
    bool m_bGridlines = true;
    bool m_bHeaderButtons = true;
  };

  ViewParts m_parts;
  ViewState m_view;
  ColumnsAndFonts m_columns;
  RefreshMarks m_marks;
  ListControl m_list;
};

} // namespace qel
