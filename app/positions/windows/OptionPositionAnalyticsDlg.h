#pragma once
// "Option Analytics": the option positions of one customer (optionally with
// an equity customer's stock) in one underlying, one grid row per series
// with its call and put side, the underlying's quote line above and the
// totals, the customer choices and the dividends below. The trader edits a
// series' volatility and the positions in place, narrows the strikes shown
// and sorts by expiry or by strike. Several windows can be open, each on its
// own customer and underlying; the frame's COptionPositionAnalyticsDlgVector
// keeps them, names each one's slot in section "OptionPositionAnalyticsDlg"
// ("Window0"...) and closes them at the end of the day, leaving the lines
// of the windows that show an underlying for the next start.
//
// The window keeps no data of its own beyond its choices: positions,
// volatilities, rates and dividends live in the option position store,
// quotes in the securities. User-interface thread only.
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "app/foundation/windows/SizingDialog.h"
#include "app/positions/options/OptionChartData.h"
#include "app/positions/windows/OptionAnalyticsSeries.h"
#include "app/ui/context/LayoutEntries.h"
#include "platform/core/Types.h"
#include "platform/ui/controls/ListSource.h"

namespace qel {

class COptionPositionAnalyticsDlg;
class COptionPositionAnalyticsDlgVector;
class COptionPositions;
class CTimeAndSalesProcessor;
class OptionVolatilityHistory;
class CCustOptionPositions;
class COptionPositionEntries;
class Security;
class WindowKinds;
struct WindowContext;

// The window kind and its settings section.
inline constexpr char kOptionPositionAnalyticsKind[] = "OptionPositionAnalyticsDlg";

// What an analytics window reads of the station and asks of it.
class OptionAnalyticsStation {
public:
  virtual ~OptionAnalyticsStation() = default;
  // Null while the station has no option analytics.
  virtual COptionPositions *AnalyticsStore() = 0;
  // Null without an option feed.
  virtual OptionAnalyticsChain *AnalyticsChain() = 0;
  // The account names of the customer positions.
  virtual std::vector<std::string> CustomerAccounts() = 0;
  // "Input" "DefaultOptionCustomer".
  virtual std::string DefaultOptionCustomer() = 0;
  virtual OptionAnalyticsRowColors RowColors() = 0;
  // The trader's typed position of a customer in an option or a stock.
  virtual void AdjustCustomerPosition(const std::string &customer, const std::string &symbol, int32_t quantity) = 0;
  virtual void AddToSymbolHistory(const std::string &symbol) = 0;
  // A window of another kind shows the symbol (its subscription stays).
  virtual bool IsSymbolInUseElsewhere(const std::string &symbol) = 0;
  // The quote server's history of an underlying (its 62 bars measure the
  // volatility); null without one.
  virtual CTimeAndSalesProcessor *HistoryService() { return nullptr; }
};

// The securities an analytics window shows and follows.
class OptionAnalyticsQuotes {
public:
  virtual ~OptionAnalyticsQuotes() = default;
  // The underlying's point-and-click security when it has a price, else
  // its ordinary one, subscribed under the window's name; null for none.
  virtual Security *UnderlyingSecurity(const std::string &symbol, const std::string &subscriber) = 0;
  // The option-kind point-and-click security, made when missing.
  virtual Security *PointAndClickSecurity(const std::string &symbol, const std::string &subscriber) = 0;
  virtual Security *FindPointAndClick(const std::string &symbol) = 0;
  // Ends the option positions' subscription of the security.
  virtual void UnsubscribeOptionPositions(Security &security) = 0;
};

// The windows the analytics window opens from its menu (each false when
// the station has none to open).
class OptionAnalyticsOpeners {
public:
  virtual ~OptionAnalyticsOpeners() = default;
  // The interest-rate and dividends dialogs, modal.
  virtual bool RunInterestRates() = 0;
  virtual bool RunDividends(const std::string &underlying) = 0;
  // The calculator, one per analytics window
  // (named by its settings key).
  virtual bool OpenCalculator(const std::string &window, const std::string &underlying, double price,
                              double volatility) = 0;
  // The analytics window goes: the windows it opened go with it.
  virtual void CloseOwnedWindows(const std::string &window) = 0;
};

class COptionPositionAnalyticsDlg : public CSizingDialog, private OptionChartSource {
public:
  enum : int {
    kIdd = 234,
    kUnderlying = 2168,
    kTick = 2175,
    kQuoteLine = 2170,
    kGrid = 2148,
    kTotalsGroup = 2188,
    kNetDeltaLabel = 2144,
    kNetDelta = 2153,
    kNetCallsLabel = 2146,
    kNetCalls = 2156,
    kNetPutsLabel = 2150,
    kNetPuts = 2159,
    kOptionCustomerLabel = 2162,
    kOptionCustomer = 2177,
    kEquityCustomerLabel = 2331,
    kEquityCustomer = 2330,
    kStockPositionLabel = 2179,
    kStockPosition = 2181,
    kAdjustStock = 2186,
    kStockEdit = 2134,
    kPositionEdit = 2132,
    kVolatilityNote = 2167,
    kDividends = 2173,
    kDisclaimer = 2212,
    // The menu's buttons (the kernel has no menu bar).
    kSettingsMenu = 2401,
    kRangeMenu = 2402,
    kChartsMenu = 2403,
    kToolsMenu = 2404,
    // Menu commands.
    kSortByMonth = 20197,
    kSortByStrike = 20198,
    kUpFirst = 20199, // "&1" to "&5": 20199..20203, "&All" 20204
    kUpAll = 20204,
    kDownFirst = 20205, // 20205..20209, "&All" 20210
    kDownAll = 20210,
    kInterestRates = 20213,
    kDividendsDialog = 20214,
    kProfitLoss = 20308,
    kCalculator = 20309,
  };
  static constexpr uintptr_t kTimerId = 1;
  static constexpr uint32_t kTimerMs = 100;
  static constexpr uint32_t kMsgContinueChart = 0x8226;
  static constexpr const char *kCaption = "Option Analytics";
  static constexpr const char *kNoteText = "* Non-default volatility";
  static constexpr const char *kDisclaimerText =
      "We have taken reasonable efforts to calculate the shown theoretical values, however they are not to be "
      "relied upon and we make no warranty as to their accuracy.";
  static constexpr const char *kNoDividendsText = "No Dividends For Stock";

  struct Links {
    OptionAnalyticsStation &station;
    OptionAnalyticsQuotes &quotes;
    OptionAnalyticsOpeners *openers = nullptr;
    COptionPositionAnalyticsDlgVector *list = nullptr;
    // The risk charts window's opener (null: no charts in the station).
    OptionChartsOpener *charts = nullptr;
  };
  // `entry`: the window's placement (all 0: none), sort, ranges and its
  // initial underlying and customers, as a saved line gives them.
  COptionPositionAnalyticsDlg(plat::WindowServices &services, Links links, std::string key,
                              const AnalyticsEntry &entry);
  ~COptionPositionAnalyticsDlg() override;
  static const plat::DialogTemplate &Template();
  std::string Kind() const override { return kOptionPositionAnalyticsKind; }

  // ---- what other windows and the list call
  void ApplyUnderlying();
  void Refresh(bool forceGather, bool startChart, bool chartNow);
  void UnsubscribeUnadvise();
  void Detach();
  // Writes the window's layout line under its key.
  void SaveSettings();
  bool IsSubscribedOption(const std::string &symbol) const { return m_series.SubscribedOptions().count(symbol) != 0; }
  // The line SaveSettings writes.
  AnalyticsEntry LayoutEntry() const;
  const std::string &Key() const { return m_key; }
  const std::string &AppliedUnderlying() const { return m_appliedUnderlying; }
  // The window's list closes it (the program's end): its line stays when
  // it shows an underlying.
  void CloseFromList();
  // Puts the saved underlying into the box and applies it, unless the user
  // is choosing or typing one.
  void RestoreUnderlying(const std::string &underlying);

  // ---- the grid and the edits, as the user works them
  plat::ListSource &Grid() { return m_grid; }
  void OnGridDoubleClick(int row, int column);
  void CommitPositionEdit();
  void CommitStockEdit();
  void OnVolatilityEdited(int row, const std::string &text);
  void OnOptionCustomerChange();
  void OnEquityCustomerChange();
  void OnUnderlyingChange();
  void OnUnderlyingKillFocus();
  void FillCustomerLists();
  // The menu as it stands (checks of the sort and range items).
  std::vector<plat::PopupMenuItem> Menu(int menuButton) const;

  const OptionAnalyticsSeries &Series() const { return m_series; }
  COptionPositionEntries *Entries() const { return m_entries; }
  double ModelPrice() const { return m_modelPrice; }
  bool IsEditActive() const { return m_editActive; }
  const std::string &PositionsKey() const { return m_positionsKey; }

protected:
  bool OnInitDialog() override;
  bool PreTranslateMessage(const plat::KeyMessage &message) override;
  void OnTimer(uintptr_t timerId) override;
  void OnSize(int type, int cx, int cy) override;
  void OnClose() override;
  void OnOK() override;
  void OnCancel() override { OnClose(); }
  void PostNcDestroy() override;

private:
  // ---- OptionChartSource: what the risk charts' curves are computed from
  std::string ChartUnderlying() override { return m_appliedUnderlying; }
  std::string ChartOptionCustomer() override { return m_appliedOptionCustomer; }
  std::string ChartEquityCustomer() override { return m_equityCustomer; }
  double ChartModelPrice() override { return m_modelPrice; }
  C_Dividends *ChartDividends() override;
  double ChartPositionValueAt(double price, double volatilityShift, int32_t dayOffset, double &delta) override;
  int32_t GetVolatilityStep() override { return m_volatilityStep; }
  void SetVolatilityStep(int32_t step) override { m_volatilityStep = step; }
  void PostChartStep() override;
  void RefreshForCharts() override { Refresh(false, true, true); }

  friend class COptionPositionAnalyticsDlgVector;
  class GridSource final : public plat::ListSource {
  public:
    explicit GridSource(COptionPositionAnalyticsDlg &owner);
    int RowCount() const override;
    const std::vector<plat::ListColumn> &Columns() const override { return m_columns; }
    std::string CellText(int row, int column) const override;
    plat::CellLook CellLookOf(int row, int column) const override;
    plat::ColorRef BackColor() const override { return m_back; }
    // The widths are shared out of the grid's own pixels.
    plat::ListHeaderLook HeaderLook() const override { return {.view_pixels = true}; }
    CellEditor CellEditorOf(int row, int column) const override;
    void OnCellEditEnd(int row, int column, const std::string &text, bool cancelled) override;
    void OnRowDoubleClick(int row, int column, bool onExpander) override;
    void Reset() { NotifyReset(); }
    void SetWidths(const std::vector<int> &widths);

    plat::ColorRef m_back = 0xE1FFFF;

  private:
    COptionPositionAnalyticsDlg &m_owner;
    std::vector<plat::ListColumn> m_columns;
  };

  void BindHandlers();
  void OnQuoteChanged();
  void UpdateQuoteLine();
  void UpdateDividendsText(bool always);
  void UpdateList();
  void SetTotal(int id, double value);
  void OnRange(int command);
  void OnSort(int command);
  void OnRatesOrDividends(bool dividends);
  void OnProfitLoss();
  void OnCalculator();
  void ShowMenu(int button);
  void FillUnderlyingList();
  void ChooseCustomerPositions();
  void TakeUnderlying(const std::string &text);
  void StopListening();
  Security *GetUnderlyingSecurity();
  std::string CellText(const CPositionEntry &row, int column) const;
  double DefaultVolatility() const;

  Links m_links;
  std::string m_key;
  // Choices.
  std::string m_appliedUnderlying;
  std::string m_appliedOptionCustomer;
  std::string m_optionCustomer;
  std::string m_equityCustomer;
  std::string m_positionsKey;
  std::string m_initialUnderlying;
  std::string m_initialOptionCustomer;
  std::string m_initialEquityCustomer;
  CCustOptionPositions *m_positions = nullptr;
  COptionPositionEntries *m_entries = nullptr;
  OptionAnalyticsSeries m_series;
  // Display state.
  LayoutPosition m_normal;
  double m_modelPrice = 0;
  int32_t m_dividendsVersion = 0;
  int32_t m_editRow = -1;
  int32_t m_editColumn = -1;
  int32_t m_volatilityStep = 1;
  int m_shownRows = 0;
  // Flags.
  bool m_refreshWanted = false;
  bool m_quoteUpdatePending = false;
  bool m_pncChanged = false;
  bool m_editActive = false;
  bool m_adjusting = false;
  bool m_typing = false;
  bool m_noteShown = false;
  bool m_initialising = false;
  // Timing (New York file times).
  plat::FileTime m_lastStep = 0;
  plat::FileTime m_lastChart = 0;
  GridSource m_grid{*this};
  // The risk charts' curves, computed in portions of four on this window.
  OptionChartComputation m_chart{*this};
  // The underlying's history when it has no default volatility (made on
  // first use).
  std::unique_ptr<OptionVolatilityHistory> m_history;
  Security *m_advised = nullptr;           // the underlying's security told to post to the window
  std::set<std::string> m_listedCustomers; // the station's accounts already in the boxes
};

// The open analytics windows in opening order; the windows leave it
// themselves when destroyed.
class COptionPositionAnalyticsDlgVector {
public:
  COptionPositionAnalyticsDlgVector() = default;
  ~COptionPositionAnalyticsDlgVector();
  COptionPositionAnalyticsDlgVector(const COptionPositionAnalyticsDlgVector &) = delete;
  COptionPositionAnalyticsDlgVector &operator=(const COptionPositionAnalyticsDlgVector &) = delete;

  // "Expire" of "OptionPositionAnalyticsDlg", at most 10.
  static int GetMaxOptionPositionAnalyticsWindows();
  // The first "Window%ld" below the limit no open window uses; empty when
  // all are taken.
  std::string GetFreeWindowName() const;
  // Appends, creates and shows the window; null when there is none or it
  // could not be created.
  COptionPositionAnalyticsDlg *OpenOptionPositionAnalyticsWindow(std::unique_ptr<COptionPositionAnalyticsDlg> window);
  int CountWindowsForSymbol(const std::string &symbol) const;
  void CloseAll();
  const std::vector<COptionPositionAnalyticsDlg *> &Windows() const { return m_windows; }
  COptionPositionAnalyticsDlg *FindByKey(const std::string &key) const;

  // One time of the last immediate quote-line update for all windows, and
  // one open flag per settings dialog.
  plat::FileTime m_lastImmediateQuoteUpdate = 0;
  bool m_ratesDialogOpen = false;
  bool m_dividendsDialogOpen = false;

private:
  friend class COptionPositionAnalyticsDlg;
  void Remove(COptionPositionAnalyticsDlg *window);
  std::vector<COptionPositionAnalyticsDlg *> m_windows;
};

// What opening from another window asks: the underlying and customers (the
// settings key is the list's first free one).
struct OptionAnalyticsOpenRequest {
  std::string underlying;
  std::string optionCustomer;
  std::string equityCustomer;
};
// The kind: an OptionAnalyticsOpenRequest, or an option customer alone,
// opens a new window with ranges of 2 sorted by month; the answer's code is
// 2 when the limit of open windows is reached. Its layout channel reopens a
// saved line's window under its key.
inline constexpr WindowKind<std::variant<std::string, OptionAnalyticsOpenRequest>> kOptionAnalyticsWindowKind{
    kOptionPositionAnalyticsKind};
void RegisterOptionAnalyticsWindow(WindowKinds &kinds);

} // namespace qel
