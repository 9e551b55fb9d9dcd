#pragma once
// "Stock Quote Watch": a named, free-floating list of stock symbols with
// one line of live quote data each and blank separator lines between
// groups. Up to fifteen are open at once, each under its key "Window0" to
// "Window14" of section "QuoteWatch", where it stores its record (name,
// place, symbol list, visibility) so that the layout reopens it.
//
// A shown watch listens to its symbols' securities; a hidden one does not.
// All stock watches together refresh at once at most every 2 seconds; a
// change within that time waits for the watch's own 3-second timer.
// User-interface thread only.
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/foundation/windows/SizingDialog.h"
#include "app/marketdata/quotewatch/StockWatchRecord.h"
#include "app/marketdata/windows/QuoteWatchLook.h"
#include "app/ui/context/ToolWindowKinds.h"
#include "app/ui/controls/ListCtrlEx.h"
#include "platform/core/Types.h"

namespace qel {

class CStockQuoteWatch;
class QuoteWatchPrompts;
class Security;
class StockQuoteWatchStation;
class WindowKinds;
struct WindowContext;

// The open stock watches in opening order, at most fifteen. The frame keeps
// one; a watch is in it from its creation until it is closed for good.
class CStockQuoteWatchVector {
public:
  CStockQuoteWatchVector() = default;
  ~CStockQuoteWatchVector();
  CStockQuoteWatchVector(const CStockQuoteWatchVector &) = delete;
  CStockQuoteWatchVector &operator=(const CStockQuoteWatchVector &) = delete;

  // The first of "Window0" … "Window14" no watch uses; empty when all are.
  std::string GetFreeWindowKey() const;
  // Appends the watch, creates its window over the desktop and shows or
  // hides it by its visible flag; null (the watch deleted) when the window
  // could not be made.
  CStockQuoteWatch *AddWatch(std::unique_ptr<CStockQuoteWatch> watch);
  CStockQuoteWatch *FindByKey(const std::string &key) const;
  CStockQuoteWatch *FindByName(const std::string &name) const;
  // Saves the watch's record, closes it for good and takes it out of the
  // list, the others keeping their order.
  void CloseWatch(CStockQuoteWatch *watch);
  // The program's end: every watch writes its record and closes.
  void SaveAndCloseAll();
  // The layout's save: every watch writes its record.
  void SaveAll() const;
  const std::vector<CStockQuoteWatch *> &Watches() const { return m_watches; }
  size_t size() const { return m_watches.size(); }

  // The moment of the last immediate refresh of any stock watch.
  plat::FileTime m_lastImmediateRefresh = 0;

private:
  friend class CStockQuoteWatch;
  std::vector<CStockQuoteWatch *> m_watches;
};

// What a watch is made from: its key, its name (empty: asked while it
// opens), its stored list, its normal rectangle (all 0: none) and whether it
// shows.
struct StockQuoteWatchSetup {
  std::string key;
  std::string name;
  std::string storedList;
  plat::Rect rect{};
  bool visible = true;
};

class CStockQuoteWatch : public CSizingDialog {
public:
  enum : int {
    kIdd = 471,
    kIcon = 4,
    kGroup = 1761,
    kList = 1760,
    kAddLabel = 2586,
    kInsertSymbolButton = 1318,
    kInsertSeparatorButton = 2588,
    kDeleteButton = 1320,
    kRenameButton = 2403,
    kHiddenDefault = 1391,
    kToolsMenu = 2587,
    // Menu 222, the right click's.
    kCmdStockPnc = 20258,
    kCmdStockPncChart = 20357,
    kCmdOptionPnc = 20257,
    kCmdSetAlert = 20332,
    kCmdInsertSymbol = 20384,
    kCmdInsertSeparator = 20385,
    kCmdDeleteItem = 20386,
    kCmdShowCaption = 21140,
    // The "&Tools" menu.
    kCmdSetColor = 20114,
    kCmdSetFont = 20113,
    kCmdShowAllColumns = 20323,
    kCmdCopySymbols = 21138,
    kCmdCopyAll = 21139,
    kTimer = 446,
    kTimerPeriodMs = 3000,
  };
  enum Column : int {
    kColSymbol,
    kColLast,
    kColNetChange,
    kColNetChangePercent,
    kColIncrVolume,
    kColBid,
    kColBidMarket,
    kColAsk,
    kColAskMarket,
    kColSize,
    kColVwap,
    kColVolume,
    kColHigh,
    kColLow,
    kColPrevClose,
    kColRemarks,
    kColClose,
    kColOpen,
    kColTier,
    kColAdv,
    kColumnCount,
  };
  static constexpr const char *kKind = kStockQuoteWatchKind.text;
  static constexpr const char *kLayout = "QuoteWatch";
  static constexpr const char *kCaptionSection = "StockQuoteWatch";
  static constexpr const char *kNamePromptTitle = "Enter Name";
  static constexpr const char *kNamePromptText = "Enter name for this Quote Watch, Hit ENTER to accept Default Name.";

  CStockQuoteWatch(plat::WindowServices &services, StockQuoteWatchStation &station, QuoteWatchPrompts *prompts,
                   CStockQuoteWatchVector &open, StockQuoteWatchSetup setup);
  ~CStockQuoteWatch() override;
  static const plat::DialogTemplate &Template();
  std::string Kind() const override { return kKind; }

  const std::string &Key() const { return m_key; }
  const std::string &Name() const { return m_name; }
  void GetSymbols(std::set<std::string> &symbols) const { symbols = m_symbols; }
  const std::string &StoredList() const { return m_storedList; }
  const QuoteWatchColors &Colors() const { return m_colors; }
  bool CaptionShown() const { return m_showCaption; }
  CListCtrlEx &List() { return m_list; }
  int SelectedRow() const { return m_selected; }
  void SelectRow(int row);
  bool RefreshPending() const { return m_refreshPending; }
  bool IsVisible() const;

  // The record as it stands now (the visibility the window's).
  StockWatchRecord Record() const;
  void SaveWatch();
  // Closes for good: stops the timer, stops listening, destroys the window
  // (the object deletes itself). The caller takes it out of the list.
  void CloseWatch();
  void ShowAndRaise();
  // The layout's record of an open watch: its normal rectangle (an empty
  // one keeps the place) and whether it shows.
  void ApplyPlacement(const plat::Rect &normal, bool visible);

  // Commands and notifications, as the window's handlers run them.
  void OnPriceChange();
  void OnTimerStep();
  void RefreshRows();
  void OnInsertSymbol(const std::string &typed = {});
  void OnInsertSeparator();
  void OnDeleteItem();
  void OnRename();
  // A label edit ended with the text (cancelled: the row keeps its text).
  void OnEndLabelEdit(int row, const std::string &text, bool cancelled);
  void OnBeginLabelEdit(int row);
  void OnDoubleClick(int row, int column);
  void OnContextMenu(int row);
  void OnSelectedSymbolCommand(int command);
  void OnShowCaption();
  void OnToolsMenu();
  void OnSetColor();
  void OnSetFont();
  void OnShowAllColumns();
  void OnCopySymbols();
  void OnCopyAll();
  // Moves a row before the drop row (the row count: to the end).
  void MoveRow(int from, int drop);
  void RebuildSymbolList();

protected:
  bool OnInitDialog() override;
  void OnOK() override {} // Enter outside a label edit does nothing.
  void OnCancel() override;
  void OnTimer(uintptr_t id) override;
  void OnDestroy() override;
  void PostNcDestroy() override;
  // The list's keys (outside a label edit): Delete deletes the selected
  // row; a letter, or a key of the number pad, without Ctrl or Alt starts a
  // new symbol with it.
  bool PreTranslateMessage(const plat::KeyMessage &message) override;

private:
  friend class CStockQuoteWatchVector;
  // A key on the list; true when the watch took it.
  bool OnListKey(int virtualKey, bool ctrlOrAlt);
  class Rows final : public CListCtrlEx {
  public:
    Rows(plat::WindowServices &services, CStockQuoteWatch &owner) : CListCtrlEx(services), m_owner(owner) {}
    plat::CellLook CellLookOf(int row, int column) const override;
    plat::ColorRef BackColor() const override { return m_owner.m_colors.background; }
    // The tick arrows: none, red down, blue up, black left.
    int ImageStrip() const override;
    int ImageSize() const override { return 16; }
    CellEditor CellEditorOf(int row, int column) const override;
    std::string OnCellEditBegin(int row, int column) override;
    void OnCellEditEnd(int row, int column, const std::string &text, bool cancelled) override;
    void OnRowPress(int row, bool left, unsigned keys) override;
    void OnRowDoubleClick(int row, int column, bool onExpander) override;
    void OnRowKey(int virtualKey, unsigned keys) override;
    void OnRowRelease(int row, bool left, unsigned keys, bool dragged, int x, int y) override;

  private:
    CStockQuoteWatch &m_owner;
    int m_pressed = -1;
  };

  void CreateColumns();
  void ApplyLook();
  void LoadSymbolList();
  void SubscribeRows(bool on);
  void WriteRow(int row, const Security &security);
  Security *FindSecurity(const std::string &symbol, bool withRequester) const;
  bool IsSeparatorRow(int row) const;
  std::string RowSymbol(int row) const;
  void AskName(const std::string &initial);
  void InsertRow(int at, const std::string &text, bool separator);
  void LetGo();

  StockQuoteWatchStation &m_station;
  QuoteWatchPrompts *m_prompts;
  CStockQuoteWatchVector &m_open;
  std::string m_key;
  std::string m_name;
  std::string m_storedList;
  plat::Rect m_normal{};
  bool m_visible = true;
  bool m_showCaption = true;
  bool m_refreshPending = true;
  bool m_firstShow = true;
  bool m_subscribed = false;
  bool m_closed = false;
  int m_selected = -1;
  int m_editRow = -1;
  QuoteWatchColors m_colors;
  QuoteWatchFont m_font;
  std::set<std::string> m_symbols;
  Rows m_list;
};

// The kind "QuoteWatch" brings the open watch of a key to the front; its
// layout channel reopens the layout's entries under their keys, saves the
// open watches and counts them; needs the station view and the list.
void RegisterStockQuoteWatchWindow(WindowKinds &kinds);

// A new watch made from the setup and added to the list; null when none
// could be made. The prompts may be null (a watch made without a name then
// takes the default name).
CStockQuoteWatch *MakeStockQuoteWatch(const WindowContext &context, StockQuoteWatchSetup setup);
// The same with the views named (the manager's own opener). A setup without
// key takes the first free one; null when none is free.
CStockQuoteWatch *MakeStockQuoteWatch(plat::WindowServices &services, StockQuoteWatchStation &station,
                                      QuoteWatchPrompts *prompts, CStockQuoteWatchVector &open,
                                      StockQuoteWatchSetup setup);

} // namespace qel
