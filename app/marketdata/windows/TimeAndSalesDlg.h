#pragma once
// "Time And Sales": every trade and quote of one stock or option symbol over
// a chosen day and time range, newest on top, with the symbol's quote line,
// a running VWAP, the total volume and a chosen share of it. The Show query
// loads the range's history; with "Keep Current" the window then stays live.
// The rows, totals, query checks, trade filter and export are the engine's
// (TimeAndSalesEngine); the window owns one and shows what it holds.
//
// At most "Expire" of section "TimeAndSalesDlg" (5, at most 10) are open,
// each under its key "Window0"... where it keeps its record (place, symbol,
// link id) so that the layout reopens it. User-interface thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/foundation/windows/SizingDialog.h"
#include "app/marketdata/timesales/TimeAndSalesEngine.h"
#include "app/marketdata/windows/QuoteWatchLook.h"
#include "app/ui/context/ToolWindowKinds.h"
#include "app/ui/controls/SourceColumnLayout.h"
#include "platform/core/Types.h"
#include "platform/ui/controls/ListSource.h"

namespace qel {

class CTimeAndSalesDlg;
class QuoteWatchKindsDialogs;
class Security;
class TimeAndSalesStation;
class WindowKinds;

// The open time-and-sales windows in opening order. The frame keeps one; a
// window is in it from its opening until its window is gone.
class CTimeAndSalesDlgVector {
public:
  CTimeAndSalesDlgVector() = default;
  ~CTimeAndSalesDlgVector();
  CTimeAndSalesDlgVector(const CTimeAndSalesDlgVector &) = delete;
  CTimeAndSalesDlgVector &operator=(const CTimeAndSalesDlgVector &) = delete;

  // "Expire" of "TimeAndSalesDlg", at most 10; 0 or below opens none.
  static int GetLimit();
  // The first "Window%ld" below the limit no open window has; empty when
  // all are taken.
  std::string GetFreeWindowKey() const;
  // Appends the window, creates it over the desktop and shows it; null
  // (the window deleted) when it could not be made.
  CTimeAndSalesDlg *OpenWindow(std::unique_ptr<CTimeAndSalesDlg> window);
  CTimeAndSalesDlg *FindByKey(const std::string &key) const;
  CTimeAndSalesDlg *FindByLinkId(const std::string &linkId) const;
  // The program's end: a window without a symbol clears its record, every
  // window stops its feeds and closes (keeping its record for the next start).
  void CloseAll();
  // The service reconnected: each window shows its own symbol again and runs
  // its Show query at its next 5-second tick.
  void RequeryAll();
  const std::vector<CTimeAndSalesDlg *> &Windows() const { return m_windows; }
  size_t size() const { return m_windows.size(); }

private:
  friend class CTimeAndSalesDlg;
  void Remove(CTimeAndSalesDlg *window);
  std::vector<CTimeAndSalesDlg *> m_windows;
};

// What a window is made from: its key, symbol (may be empty), normal
// rectangle (all 0: none), link id, and whether it runs its Show query at
// its first 5-second tick.
struct TimeAndSalesSetup {
  std::string key{};
  std::string symbol{};
  plat::Rect rect{};
  std::string linkId{};
  bool autoShow = false;
};

// The window's rows as its owner-data list shows them: list row 0 is the
// newest row.
class TimeAndSalesDlgRows final : public plat::ListSource {
public:
  explicit TimeAndSalesDlgRows(const TimeAndSalesEngine &engine);
  int RowCount() const override;
  const std::vector<plat::ListColumn> &Columns() const override { return m_columns; }
  std::string CellText(int row, int column) const override;
  plat::CellLook CellLookOf(int row, int column) const override;
  plat::ColorRef BackColor() const override { return kTimeAndSalesGray; }
  plat::ListHeaderLook HeaderLook() const override;
  void OnPageShown(int top, int) override { m_topRow = top; }
  void OnListEvent(const plat::ListEvent &event) override;

  // The saved column layout under `name`, and grid lines or none; at open,
  // before the list is shown.
  void EnableColumnLayout(const std::string &name, bool gridLines);

  // Column 2 "Price" or "Option Price"; column 3 shown 90 wide for options.
  void SetPriceColumn(bool option);
  bool IsOption() const { return m_option; }
  int TopRow() const { return m_topRow; }
  void Refresh() { NotifyReset(); }

private:
  const TimeAndSalesEngine &m_engine;
  std::vector<plat::ListColumn> m_columns;
  std::unique_ptr<SourceColumnLayout> m_layout;
  bool m_gridLines = true;
  bool m_option = false;
  int m_topRow = 0;
};

class CTimeAndSalesDlg : public CSizingDialog, private TimeAndSalesView {
public:
  enum : int {
    kIdd = 253,
    kIcon = 4,
    kSymbol = 2272,
    kStockCenter = 2279,
    kOptionCenter = 2687,
    kDate = 2275,
    kStart = 2282,
    kEnd = 2283,
    kKeepCurrent = 2270,
    kTrades = 2267,
    kQuotes = 2268,
    kQuotesNote = 3287,
    kShowButton = 2305,
    kQuoteLine = 2273,
    kTickPicture = 2269,
    kVwap = 2285,
    kVwapLabel = 2284,
    kTotalVolume = 2287,
    kTotalVolumeLabel = 2286,
    kVolumePercent = 2271,
    kPercentVolume = 2289,
    kPercentVolumeLabel = 2288,
    kList = 2277,
    kGroup = 2278,
    kStartLabel = 2276,
    kCenterLabel = 2280,
    kDateLabel = 2281,
    kEndLabel = 2290,
    // The menu bar's drop-downs (menu 254).
    kMenuTimeAndSales = 4101,
    kMenuSave = 4102,
    kMenuStockOrOption = 4103,
    kMenuTradeFilter = 4104,
    kMenuTools = 4105,
    kMenuHelp = 4106,
    // Menu 254's commands.
    kCmdShow = 20235,
    kCmdSaveClipboard = 20234,
    kCmdSaveFile = 20236,
    kCmdStockMode = 20345,
    kCmdOptionMode = 20346,
    kCmdConfigureFilter = 20348,
    kCmdClearFilter = 20347,
    kCmdSetColor = 20114,
    kCmdSetFont = 20113,
    kCmdExchangeCodes = 20237,
    // The Alt hot keys of accelerator table 3.
    kCmdHotKeyFirst = 20265,
    kCmdHotKeyLast = 20301,
    kCmdOptionCross = 20272,
    kTimer = 1,
    kTimerPeriodMs = 100,
  };
  enum Column : int { kColTime, kColExch, kColPrice, kColUnderlying, kColSize, kColCond, kColumnCount };
  static constexpr const char *kKind = kTimeAndSalesKind.text;
  static constexpr const char *kSection = "TimeAndSalesDlg";
  static constexpr const char *kCaption = "Time And Sales";
  // Posted to show the boxes the timer raised once its pass is over.
  static constexpr uint32_t kWmShowQueuedBoxes = plat::kWmApp + 0x0C21;

  // dialogs (may be null) holds the option symbol entry and the colour
  // dialog.
  CTimeAndSalesDlg(plat::WindowServices &services, TimeAndSalesStation &station, QuoteWatchKindsDialogs *dialogs,
                   CTimeAndSalesDlgVector &open, TimeAndSalesSetup setup);
  ~CTimeAndSalesDlg() override;
  static const plat::DialogTemplate &Template();
  std::string Kind() const override { return kKind; }
  bool PreTranslateMessage(const plat::KeyMessage &message) override;

  // A symbol from elsewhere (the document's commands): for an option symbol
  // "Keep Current" is checked; the symbol is applied and, unless the window
  // waits for its automatic Show, queried.
  void ShowSymbol(const std::string &symbol);
  // The same for a window opened linked to another: keeps the link id and
  // checks "Keep Current" for any symbol.
  void ShowSymbolEx(const std::string &linkId, const std::string &symbol);
  // The linked window changed its symbol; false while the trader edits the
  // symbol box.
  bool ShowLinkedSymbol(const std::string &symbol);
  // The link id went to a newer window.
  void Unlink();
  // The Show query (button, menu, Enter and the callers above).
  void OnShow();
  // Runs the Show query at the next 5-second tick.
  void SetAutoShowPending() { m_autoShowPending = true; }
  void StopFeeds();

  const std::string &Key() const { return m_key; }
  const std::string &Symbol() const { return m_symbol; }
  const std::string &LinkId() const { return m_linkId; }
  bool IsOptionMode() const { return m_optionMode; }
  const TimeAndSalesEngine &Engine() const { return *m_engine; }
  TimeAndSalesEngine &Engine() { return *m_engine; }
  TimeAndSalesDlgRows &Rows() { return m_rows; }
  const std::string &Title() const { return m_title; }
  // The "Window%ld" record: "left,top,right,bottom,symbol,linkId".
  std::string WindowRecord() const;

protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnTimer(uintptr_t id) override;
  void OnSize(int type, int cx, int cy) override;
  void OnDestroy() override;
  void PostNcDestroy() override;

private:
  friend class CTimeAndSalesDlgVector;

  // TimeAndSalesView
  void RefreshList(bool relayout) override;
  void EnableQueryControls(bool enable) override;
  void ShowTotals(const std::string &vwap, const std::string &total, const std::string &percent) override;
  bool IsListAtTop() override;
  bool IsKeepCurrent() override;
  void ShowStartTime(const plat::SystemTime &start) override;
  void MessageBox(const std::string &title, const std::string &text, Box box) override;
  bool AskYesNo(const std::string &title, const std::string &text) override;
  bool PutClipboardText(const std::string &text) override;
  bool ChooseExportFile(const std::string &defaultName, std::string &path) override;
  void RememberMarketCenter(bool option, const std::string &name) override;
  std::string FindOptionUnderlying(const std::string &option) override;

  void ApplySymbol();
  void OnSymbolKillFocus();
  void OnSymbolChosen();
  void OnSymbolEdited() { m_symbolEditing = true; }
  // The symbol box's text, as leaving it takes it.
  void TakeSymbolBox();
  void SetModeControls();
  void SetTitle();
  void SaveWindowRecord();
  void UpdateQuoteLine();
  void OnSecurityChanged();
  void OnKeepCurrent();
  void OnVolumePercentChange();
  void OnStockMode();
  void OnOptionMode();
  void OnConfigureTradeFilter();
  void OnClearTradeFilter();
  void ResetTradeFilter();
  void ResetStartTime();
  void OnSetColor();
  void OnSetFont();
  void OnExchangeCodes();
  void OnHotKeyCommand(int id);
  void OnDateChanged();
  void RegisterHandlers();
  void ShowMenu(int button, const std::vector<plat::PopupMenuItem> &menu);
  void ShowQueuedBoxes();
  bool IsQueryToday() const;
  Security *FindSecurity(const std::string &symbol);
  void StopListening();
  void FillCenters();

  TimeAndSalesStation &m_station;
  QuoteWatchKindsDialogs *m_dialogs;
  CTimeAndSalesDlgVector &m_open;
  std::unique_ptr<TimeAndSalesEngine> m_engine;
  TimeAndSalesDlgRows m_rows;

  std::string m_key;
  std::string m_initialSymbol;
  std::string m_symbol;
  std::string m_prevSymbol;
  std::string m_linkId;
  std::string m_title;
  plat::Rect m_rect{};
  plat::SystemTime m_queryDate{};
  bool m_optionMode = false;
  bool m_optionSymbol = false;
  bool m_torontoOrVenture = false;
  bool m_symbolEditing = false;
  bool m_autoShowPending = false;
  bool m_closing = false;
  bool m_inTimer = false;
  bool m_queryControlsEnabled = true;
  bool m_quoteLinePending = false;
  plat::FileTime m_lastQuoteLineTime = 0;
  plat::FileTime m_lastPeriodicTime = 0;
  std::string m_stockCenterText;
  std::string m_optionCenterText;
  QuoteWatchFont m_gridFont;
  uint32_t m_backColor = kTimeAndSalesGray;
  struct QueuedBox {
    std::string title, text;
    uint32_t kind;
  };
  std::vector<QueuedBox> m_queuedBoxes;
};

// The kind "TimeAndSalesDlg" (kTimeAndSalesKind) opens a window of a symbol
// (or shows it in the window of its link id); its layout channel reopens a
// window from its entry under its key.
// The note the open windows get after the service reconnected.
void RegisterTimeAndSalesWindow(WindowKinds &kinds);

} // namespace qel
