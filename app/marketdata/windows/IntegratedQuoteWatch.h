#pragma once
// "Quote Watch - <name>": an integrated quote watch, one of up to fifteen
// numbered watches ("IQW1" to "IQW15") that show stocks, currency pairs,
// options, multilegs and indexes side by side with separator rows between
// groups. The rows live in the window's own vector; the list formats a cell
// only when it is drawn, and only the rows on screen listen to their
// securities: they are advised as they scroll into view and withdrawn as
// they leave it. Every change of the rows withdraws the advised rows,
// renumbers, advises the visible rows again and saves the symbol list.
// User-interface thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/foundation/windows/SizingDialog.h"
#include "app/marketdata/IntegratedQuoteWatchRows.h"
#include "app/marketdata/windows/QuoteWatchLook.h"
#include "app/ui/context/ToolWindowKinds.h"
#include "app/ui/controls/ListCtrlEx.h"
#include "platform/core/Types.h"

namespace qel {

class CIntegratedQuoteWatch;
class IntegratedQuoteWatchDialogs;
class IntegratedQuoteWatchStation;
class Security;
class WindowKinds;
struct WindowContext;

// One row of the list. A row without a security (a separator, or a symbol
// the securities refused) reads every value as 0 or empty.
struct IntegratedQuoteWatchRow {
  std::string symbol; // empty for a separator
  Security *security = nullptr;
  int32_t index = 0;
  std::string description;
  double bid = 0;
  double ask = 0;
  double last = 0;
  double netChange = 0;
  double netChangePercent = 0;
  int32_t incrementalVolume = 0;
  std::string bidMarketCenter;
  std::string askMarketCenter;
  std::string size;
  double vwap = 0;
  int32_t volume = 0;
  double high = 0;
  double low = 0;
  double prevClose = 0;
  std::string remarks;
  double close = 0;
  double open = 0;
  int32_t openInterest = 0;
  std::string prevCloseMarketCenter;
  std::string tier;
  int32_t adv = 0;
  int32_t tickDirection = 255;
};

// The open integrated watches, oldest first. The frame keeps one; a watch
// is in it while its window lives.
class CIntegratedQuoteWatchVector final : public IntegratedQuoteWatchRows {
public:
  CIntegratedQuoteWatchVector() = default;
  ~CIntegratedQuoteWatchVector() override;
  CIntegratedQuoteWatchVector(const CIntegratedQuoteWatchVector &) = delete;
  CIntegratedQuoteWatchVector &operator=(const CIntegratedQuoteWatchVector &) = delete;

  CIntegratedQuoteWatch *FindBySection(const std::string &section) const;
  CIntegratedQuoteWatch *FindByTitle(const std::string &title) const;
  bool AddRowToOpenWatch(const std::string &title, const std::string &symbol) override;
  // Whether an open watch shows the symbol (or an option of it).
  bool AnyContains(const std::string &symbol) const;
  // Closes every open watch as its close box would.
  void CloseAll();
  const std::vector<CIntegratedQuoteWatch *> &Watches() const { return m_watches; }
  size_t size() const { return m_watches.size(); }

private:
  friend class CIntegratedQuoteWatch;
  std::vector<CIntegratedQuoteWatch *> m_watches;
};

class CIntegratedQuoteWatch : public CSizingDialog {
public:
  enum : int {
    kIdd = 387,
    kIcon = 4,
    kList = 1760,
    // The menu bar's two menus, shown as buttons above the list.
    kEditMenu = 1761,
    kToolsMenu = 1762,
    kCmdAddStockOrFx = 20531,
    kCmdAddOption = 20532,
    kCmdAddSeparator = 20549,
    kCmdDeleteItem = 20528,
    kCmdRenameWindow = 20529,
    kCmdDeleteWindow = 20999,
    kCmdAlwaysOnTop = 21000,
    kCmdSetColor = 20114,
    kCmdSetFont = 20113,
    kCmdSelectColumns = 20530,
    kCmdShowAllColumns = 20323,
    kCmdCopySymbols = 21138,
    kCmdCopyAll = 21139,
    kCmdStockPnc = 20258,
    kCmdStockPncChart = 20357,
    kCmdOptionPnc = 20257,
    kCmdSetAlert = 20332,
    kCmdShowCaption = 21140,
    // The document's "New..." command; the saved watches follow from
    // kFirstWatchCommand + 1 (watch 1) on.
    kNewWatchCommand = 20525,
    kFirstWatchCommand = 20533,
    kMaxWatches = 15,
  };
  // The columns in the order they are added.
  enum Column : int {
    kColSymbol = 0,
    kColDescription = 1,
    kColBid = 2,
    kColAsk = 3,
    kColLast = 4,
    kColNetChange = 5,
    kColNetChangePercent = 6,
    kColIncrVolume = 7,
    kColBidMarket = 8,
    kColAskMarket = 9,
    kColSize = 10,
    kColVwap = 11,
    kColVolume = 12,
    kColHigh = 13,
    kColLow = 14,
    kColPrevClose = 15,
    kColRemarks = 16,
    kColClose = 17,
    kColOpen = 18,
    kColOpenInterest = 19,
    kColPrevCloseMarket = 20,
    kColTier = 21,
    kColAdv = 22,
    kColumnCount = 23,
  };
  static constexpr const char *kKind = kIntegratedQuoteWatchKind.text;
  static constexpr const char *kTitlePrefix = "Quote Watch - ";
  static constexpr const char *kSharedSection = "IntegratedQuoteWatch";
  // The watch's own colours when its section has none.
  static QuoteWatchColors DefaultColors();

  CIntegratedQuoteWatch(plat::WindowServices &services, IntegratedQuoteWatchStation &station,
                        IntegratedQuoteWatchDialogs *dialogs, CIntegratedQuoteWatchVector &open, std::string section);
  ~CIntegratedQuoteWatch() override;
  static const plat::DialogTemplate &Template();
  std::string Kind() const override { return kKind; }

  const std::string &Section() const { return m_section; }
  const std::string &DisplayName() const { return m_displayName; }
  std::string Title() const { return kTitlePrefix + m_displayName; }
  const std::vector<IntegratedQuoteWatchRow> &Rows() const { return m_rows; }
  const std::set<int32_t> &AdvisedSet() const { return m_advised; }
  int VisibleTop() const { return m_visibleTop; }
  int VisibleBottom() const { return m_visibleBottom; }
  const QuoteWatchColors &Colors() const { return m_colors; }
  const QuoteWatchFont &Font() const { return m_font; }
  bool CaptionShown() const { return m_showCaption; }
  bool AlwaysOnTop() const { return m_alwaysOnTop; }
  CListCtrlEx &List() { return m_list; }
  const CListCtrlEx &List() const { return m_list; }
  int SelectedRow() const { return m_selected; }
  void SelectRow(int row);

  // The text the list shows in a cell, and its look.
  std::string CellText(int row, int column) const;
  plat::CellLook CellLook(int row, int column) const;

  // Appends a row for the symbol (a change of the rows).
  void AddSymbol(const std::string &symbol);
  bool ContainsSymbol(const std::string &symbol) const;

  // The list shows rows top to top + rowsPerPage - 1 in full.
  void OnPageShown(int top, int rowsPerPage);
  void UpdateVisibleRange();
  // A quote notice for the row advised under the index.
  void OnPriceChange(int64_t index);
  void OnSortColumn(int column, bool ascending);
  void ShowAndRaise();

  // ---- The menus' commands.
  void OnAddStockOrFx();
  void OnAddOption();
  void OnAddIndex(int command);
  void OnAddSeparator();
  void OnEditDelete();
  void OnRenameWindow();
  void OnDeleteWindow();
  void OnAlwaysOnTop();
  void OnSetColor();
  void OnSetFont();
  void OnSelectColumns();
  void OnShowAllColumns();
  void OnCopySymbols();
  void OnCopyAll();
  void OnStockPnc(bool withChart);
  void OnLaunchOptionPnc();
  void OnSetAlert();
  void OnShowCaption();
  void OnDoubleClick(int row, int column);
  // The right-click menu as it stands for the item (-1: empty space).
  std::vector<plat::PopupMenuItem> RightClickMenu(int row) const;
  void OnRightClick(int row);
  std::vector<plat::PopupMenuItem> EditMenu() const;
  std::vector<plat::PopupMenuItem> ToolsMenu() const;
  // A key in the list outside an in-place edit; true when taken.
  bool OnListKey(int virtualKey, bool ctrlOrAlt);
  // The in-place edit of a row's symbol.
  void OnBeginLabelEdit(int row);
  void OnEndLabelEdit(int row, const std::string &text);
  // A row dragged and let go over the drop row (the row count: the end).
  void MoveDraggedRow(int from, int drop);

protected:
  bool OnInitDialog() override;
  void OnOK() override {} // Enter outside an edit leaves the watch as it is.
  void OnCancel() override { OnClose(); }
  void OnClose() override;
  void OnSize(int type, int cx, int cy) override;
  void PostNcDestroy() override;

private:
  class ListRows final : public CListCtrlEx {
  public:
    ListRows(plat::WindowServices &services, CIntegratedQuoteWatch &owner) : CListCtrlEx(services), m_owner(owner) {}
    int RowCount() const override { return static_cast<int>(m_owner.m_rows.size()); }
    std::string CellText(int row, int column) const override { return m_owner.CellText(row, column); }
    plat::CellLook CellLookOf(int row, int column) const override { return m_owner.CellLook(row, column); }
    plat::ColorRef BackColor() const override { return m_owner.m_colors.background; }
    int ImageStrip() const override;
    int ImageSize() const override { return 16; }
    CellEditor CellEditorOf(int row, int column) const override;
    std::string OnCellEditBegin(int row, int column) override;
    void OnCellEditEnd(int row, int column, const std::string &text, bool cancelled) override;
    void OnRowPress(int row, bool left, unsigned keys) override;
    void OnRowRelease(int row, bool left, unsigned keys, bool dragged, int x, int y) override;
    void OnRowDoubleClick(int row, int column, bool onExpander) override;
    void OnRowKey(int virtualKey, unsigned keys) override;
    void OnPageShown(int top, int rowsPerPage) override { m_owner.OnPageShown(top, rowsPerPage); }
    void RowsChanged(int first, int last) { NotifyRowsChanged(first, last); }
    void Reset() { NotifyReset(); }

  private:
    CIntegratedQuoteWatch &m_owner;
    int m_pressed = -1;
  };
  friend class CIntegratedQuoteWatchVector;

  void CreateColumns();
  void ApplyLook();
  void LoadRows();
  std::vector<std::string> StoredSymbols() const;
  Security *FindSecurity(const std::string &storedSymbol, const char *requester, int kind = 0) const;
  IntegratedQuoteWatchRow MakeRow(const std::string &symbol, Security *security) const;
  bool IsRow(int64_t index) const { return index >= 0 && index < static_cast<int64_t>(m_rows.size()); }
  // The first selected row, else the end.
  int InsertPosition() const;
  // Changing the rows: withdraw, change, renumber, advise the visible rows,
  // repaint, save.
  void ChangeRows(const std::function<void()> &change);
  void Advise(int index);
  void Unadvise(int index);
  void UnadviseAll();
  void AdviseVisibleRows();
  void SaveSymbols();
  // A symbol the trader gave: false (with a box) when it holds "," or "|".
  bool AcceptSymbolText(const std::string &text);
  void InsertSymbolRow(int at, const std::string &given, int kind);
  void RunMenu(const std::vector<plat::PopupMenuItem> &menu, int button);
  void LetGo();

  IntegratedQuoteWatchStation &m_station;
  IntegratedQuoteWatchDialogs *m_dialogs;
  CIntegratedQuoteWatchVector *m_open;
  const std::string m_section;
  std::string m_displayName;
  std::vector<IntegratedQuoteWatchRow> m_rows;
  std::set<int32_t> m_advised;
  int m_visibleTop = -1;
  int m_visibleBottom = -1;
  // The page the list last reported: its top row and full rows.
  int m_pageTop = 0;
  int m_pageRows = 20;
  QuoteWatchColors m_colors;
  QuoteWatchFont m_font;
  bool m_showCaption = true;
  bool m_alwaysOnTop = false;
  bool m_closing = false;
  int m_selected = -1;
  ListRows m_list;
};

// The kind "IntegratedQuoteWatch" (IntegratedQuoteWatchOpen): the section
// ("IQW1"...) and the command that opens it: the saved watch's (20534 +
// n - 1), or "New..." (20525), which takes the first free number when no
// section is named and sizes and centres the new window. A
// watch already open comes to the front. Needs the station view and the
// list of open watches.
void RegisterIntegratedQuoteWatchWindow(WindowKinds &kinds);

} // namespace qel
