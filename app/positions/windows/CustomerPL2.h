#pragma once
// "Customer P/L": the live positions of one account, several accounts or one
// account group ("GROUP-" and its name), every figure recomputed from the
// customer positions and the live prices. The "Position" tab lists one row
// per symbol (or per symbol and side) and one per underlying; the "Account"
// tab one row per account. A window rebuilds when the positions mark it
// (CCustomerPL2Vector::SetRefreshFlag), on price changes at most every 2
// seconds, and on its 3-second timer, never while the station starts up.
//
// The window reads the station through CustomerPLStation, which the frame
// answers; the set of open windows is the frame's CCustomerPL2Vector, which
// the positions and the allocations mark through CustomerPLRefresh.
// User-interface thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/foundation/windows/SizingDialog.h"
#include "app/foundation/windows/WindowList.h"
#include "app/positions/windows/CustomerPLOrderViews.h"
#include "app/positions/windows/CustomerPLViews.h"
#include "app/positions/windows/ListCtrlEx2.h"
#include "app/tools/allocations/CustomerPLRefresh.h"
#include "app/ui/context/CustomerPLRequest.h"
#include "platform/core/Types.h"

namespace qel {

class CCustomerPL2;
class CFlexPLHolder;
class CustomerGroup;
class CustomerPLLinkDesk;
class CustomerPLOrderDesk;
class CustomerPLOwnedWindows;
class CustomerPosition;
class CustomerPositionCollection;
class CustomerPositionItem;
class Securities;
class Security;
class WindowKinds;
struct WindowContext;

// What a customer P/L window reads of the station.
class CustomerPLStation {
public:
  virtual ~CustomerPLStation() = default;
  // Null while the station has none.
  virtual CustomerPositionCollection *PLPositions() = 0;
  virtual Securities *PLSecurities() = 0;
  virtual bool IsMyCustomer(const std::string &account) = 0;
  virtual bool IsMyAllocationAccount(const std::string &account) = 0;
  // The station replays the day: windows do not rebuild on their timer.
  virtual bool IsStartupMode() = 0;
  // The document's base currency (empty: US dollars).
  virtual std::string BaseCurrency() = 0;
  // Units of `to` per unit of `from`; 0 when no rate is known.
  virtual double CurrencyRate(const std::string &from, const std::string &to) = 0;
  // The rate as the station writes it ("_" for none, "*" for marked pairs).
  virtual std::string FormatRate(const std::string &from, const std::string &to) = 0;
  // The cost per unit the starting positions gave the symbol (0: none).
  virtual double CostPerUnit(const std::string &symbol) = 0;
  // "PLWindow"/"CostOfPositionEnabled" as the document read it.
  virtual bool CostOfPositionEnabled() = 0;
  virtual bool IsHouseDeskBranch() = 0;
  virtual std::string Branch() = 0;
  // The trader may trade some account (CanTradeAccount of an empty account).
  virtual bool CanTradeAnyAccount() = 0;
};

// What the layout's restore asks of the document: the same opener as every
// other, with the restoring flag (the frame answers it).
class CustomerPLOpener {
public:
  virtual ~CustomerPLOpener() = default;
  virtual void OpenCustomerPLWindow(const PlWindowEntry &saved) = 0;
};

// The open customer P/L windows in the order they opened; the windows enter
// and leave it themselves. The frame keeps one and offers it to the windows.
class CCustomerPL2Vector final : public CustomerPLRefresh, public SelfListedWindows<CCustomerPL2, CCustomerPL2Vector> {
public:
  CCustomerPL2Vector() = default;

  // Creates the window modeless over the desktop and shows it; null (and
  // the window deleted) when it could not be created.
  CCustomerPL2 *Add(std::unique_ptr<CCustomerPL2> window) { return AddListed(std::move(window)); }
  // The first window whose selection text is the text exactly; null for none.
  CCustomerPL2 *Find(const std::string &selection) const;

  // CustomerPLRefresh: every window that shows the account is marked dirty,
  // and for a full refresh also for a full rebuild.
  void SetRefreshFlag(const std::string &account, bool full) override;
  // Every window: allocation changed and full rebuild; the flexible P/L
  // window rebuilds on its next tick.
  void OnAllocationsChanged() override;
  // The station's flexible P/L window (null: none).
  void SetFlexPL(CFlexPLHolder *flex) { m_flex = flex; }
  // Every window's lists in the main frame's fixed colours.
  void ApplyListColors();
  void OnBaseCurrencyChanged(const std::string &code);
  // Closes every open window (the frame's teardown).
  void CloseAll();
  // "Show New Allocations" of one window reaches every other.
  void SetShowAllocations(CCustomerPL2 *from, bool on);
  // The chooser's pin: every window topmost or not.
  void SetTopMost(bool on);

  // One rebuild at a time over all windows: a rebuild that starts while
  // another runs (a message handled during it) returns at once.
  bool m_rebuilding = false;

private:
  CFlexPLHolder *m_flex = nullptr;
};

// The figures the rebuild gathers for the panels under the lists.
struct CustomerPLTotals {
  double beginEquity = 0;
  double change = 0;
  double profitLoss = 0;
  double currentEquity = 0;
  double beginPlusPL = 0;
  double longMarketValue = 0;
  double shortMarketValue = 0;
  double cash = 0;
  double buyingPower = 0;
  bool excludesOpenOrders = false;
  bool operator==(const CustomerPLTotals &) const = default;
};

class CCustomerPL2 : public CSizingDialog {
public:
  enum : int {
    kIdd = 425,
    kIcon = 4,
    kDetail = 2051,
    kSummary = 3667,
    kAccounts = 1098,
    kTab = 2062,
    kDisplayTypeLabel = 3750,
    kDisplayType = 3749,
    kAccountLabel = 2745,
    kAccount = 1249,
    kPrev = 3042,
    kCloseout = 2741,
    kBranch = 1133,
    kAllPositions = 3670,
    kTarv6Risk = 3712,
    kQelRisk = 2951,
    kOriginalPL = 3666,
    kHideNoTrades = 3591,
    kCurrencyLabel = 3361,
    kNoteLine = 1132,
    kNoteLine2 = 3151,
    kSeparator = 3590,
    kNet = 1561,
    kBuys = 1562,
    kSells = 1564,
    kBuysAndSells = 1541,
    kCalcRegT = 3826,
    kTimer = 556,
    kTimerPeriodMs = 3000,
  };
  // Detail list columns.
  enum DetailColumn : int {
    kColSymbolQuotes,
    kColSymbol,
    kColInstr,
    kColStartPos,
    kColTodayPos,
    kColTotalPos,
    kColPrevPrice,
    kColTodayAvg,
    kColTotalAvg,
    kColStartValue,
    kColTodayCash,
    kColTotalCash,
    kColCurrentPrice,
    kColVwap,
    kColPL,
    kColCostVsVwap,
    kColCurrency,
    kColPLBase,
    kColFxRate,
    kColCostOfPos,
    kColGps,
    kColUnrealized,
    kColRealized,
    kColSellLimit,
    kDetailColumns,
  };
  // Account list columns.
  enum AccountColumn : int {
    kColAccount,
    kColBeginEq,
    kColAccountPL,
    kColCurrEq,
    kColPctChange,
    kColLong,
    kColShort,
    kColTotal,
    kColBuyingPower,
    kColPmaMoney,
    kColLmv,
    kColSmv,
    kColCashBalance,
    kColGrossLimit,
    kColGrossPos,
    kColRemLimit,
    kColStartAdj,
    kColLossLimit,
    kColSharesTraded,
    kAccountColumns,
  };
  enum View : int { kViewNet, kViewBuys, kViewSells, kViewBuysAndSells };
  static constexpr const char *kSection = "PLWindow";
  static constexpr const char *kTitleTail = " - Customer P/L";

  // An empty base currency: the document's. `open` (may be null) keeps the
  // window in the station's list while it lives.
  CCustomerPL2(plat::WindowServices &services, CustomerPLStation &station, std::string selection,
               std::string baseCurrency = {}, CCustomerPL2Vector *open = nullptr);
  ~CCustomerPL2() override;
  static const plat::DialogTemplate &Template();
  std::string Kind() const override { return kCustomerPLKind.text; }

  // Raises the visible window of the request's accounts (marked dirty), or
  // opens one; then its placement and values as the request gives them.
  // Null when none could be made.
  static CCustomerPL2 *Open(const WindowContext &context, const CustomerPLOpenRequest &request);

  // ---- what the rebuild shows
  void RebuildPositions(bool full);
  // The credit-limit server's panels; they follow every rebuild.
  void RebuildCreditServerPanel();
  // 0x802A from a listed symbol's security.
  void OnPriceChange();
  // The timer's work (any timer id).
  void OnTimerTick();
  void OnBaseCurrencyChanged(const std::string &code);
  // The security's price for P/L; without one, the accounts' own average
  // price, which the security then keeps as its fallback.
  double GetCurrentPrice(CustomerPositionItem &item);
  bool HasAccount(const std::string &account) const;
  bool HasSymbol(const std::string &symbol) const;
  // Marked by the positions (CCustomerPL2Vector::SetRefreshFlag) and by the
  // opener raising the window.
  void MarkDirty(bool full);
  void MarkAllocationsChanged();

  // ---- selection, views and display types
  // The title, the accounts and the group from the selection text, then a
  // full rebuild.
  void ApplySelection();
  // Display type 1 intraday, 2 starting, 3 total (breakdown 0 without, 1
  // with; any other value keeps the combo); view 0..3; then a full rebuild.
  void SetPositionBreakdown(int displayType, int breakdown, int view);
  void ShowPositionPage(bool positions);
  void SetAverageDecimals(int decimals);
  void ApplyListColors();
  PlWindowEntry LayoutEntry() const;

  // ---- reads
  const std::string &Selection() const { return m_selection; }
  const std::set<std::string> &Accounts() const { return m_accounts; }
  CustomerGroup *Group() const { return m_group; }
  int DisplayType() const { return m_displayType; }
  int Breakdown() const { return m_breakdown; }
  int GetView() const { return m_view; }
  const std::string &BaseCurrencyCode() const { return m_baseCurrency; }
  int AverageDecimals() const { return m_avgDecimals; }
  bool IsDirty() const { return m_dirty; }
  bool IsFullRequested() const { return m_fullRequested; }
  bool IsPricePending() const { return m_pricePending; }
  bool IsAllocationChanged() const { return m_allocationChanged; }
  bool IsAllocationAccount() const { return m_allocationAccount; }
  plat::FileTime LastRebuild() const { return m_lastRebuild; }
  const CustomerPLTotals &Totals() const { return m_totals; }
  CListCtrlEx2 &DetailList() { return m_detail; }
  CListCtrlEx2 &SummaryList() { return m_summary; }
  CListCtrlEx2 &AccountList() { return m_accountList; }

  // The switches of section "PLWindow" the rebuild reads.
  struct Switches {
    bool hideFlatPosDetails = false;
    bool hideFlatPosSummary = false;
    bool hideAdjustments = false;
    bool hidePositionSummary = false;
    bool showAllocations = false;
    bool hideAccountsWithNoTrades = false;
    bool priceOptionsAtBuyBidSellOffer = false;
    bool originalPandLDisplay = false;
    bool alwaysOnTop = false;
  };
  Switches &GetSwitches() { return m_switches; }
  struct Colors {
    plat::ColorRef list = 0xE1FFFF;
    plat::ColorRef longPos = 0xFF0000;
    plat::ColorRef shortPos = 0x0000FF;
    plat::ColorRef flatPos = 0;
    plat::ColorRef customer = 0;
  };
  const Colors &GetColors() const { return m_colors; }

  // ---- orders and linked windows from the rows
  enum : int {
    kCmdStockPnc = 20258,
    kCmdOptionPnc = 20257,
    kCmdOptionPncLite = 21102,
    kCmdCopyLine = 21039,
    kCmdAllocate = 20024,
    kCmdCloseOutStock = 20052,
    kCmdCloseOutOption = 20435,
    kCmdStopOrder = 21073,
    kCmdTrailingStop = 21040,
    kCmdExercise = 20412,
  };
  // The station's order and link desks and the windows it keeps for this
  // window; each may be null (its commands then do nothing).
  void SetOrderDesks(CustomerPLOrderDesk *orders, CustomerPLLinkDesk *links, CustomerPLOwnedWindows *owned);
  void OnExportForCloseout();
  void OnCloseOutStock();
  void OnOpenOptionPointNClick();
  void OnStopOrder();
  void OnTrailingStop();
  void OnAllocate();
  void OnExerciseOption();
  // The row menu of the detail list's row (x, y: where it opens); the
  // entries it offers for the row.
  void OnPositionRightClick(int row, int x, int y);
  std::vector<plat::PopupMenuItem> PositionMenu(int row) const;
  void OnPositionDoubleClick(int row);
  void OnAccountDoubleClick(int row);
  void OnStockPNC();
  void OnOptionPNC();
  void OnOptionPNCLite();
  void OnQelRiskAnalysis();
  void OnTarv6RiskAnalysis();
  void OnCashBalanceDetails();
  void RefreshCashBalances();
  void RefreshMarginRequirements();
  // The "Total Position" of a detail row as a whole number: ',' dropped,
  // "(n)" read as -n; 0 for a text that is no number ("_").
  int32_t PositionOf(int row) const;
  // ---- commands: the account combo and "Prev", the detail filter, the
  // switches of the "&Tools" and "&File" menus, colours, font, columns and
  // the splitter (CustomerPL2Commands.cpp)
  enum : int {
    kFileMenu = 3964,
    kToolsMenu = 3965,
    kCmdRound2 = 20252,
    kCmdRound6 = 20256,
    kCmdPrint = 20156,
    kCmdSetColor = 20114,
    kCmdSetFont = 20113,
    kCmdCopy = 57634,
    kCmdShowAllColumns = 20323,
    kCmdHideSummaryGrid = 21106,
    kCmdHideFlatDetails = 21110,
    kCmdHideFlatSummary = 21109,
    kCmdHideAdjustments = 21108,
    kCmdShowNewAllocations = 21144,
  };
  // The views the commands and panels read; null: what they feed stays.
  void SetPLViews(CustomerPLCommandView *commands, CustomerPLCreditView *credit);
  void OnAccountSelected();
  void OnAccountDropDown();
  void OnPrev();
  void ShowAllPositions();
  void FilterByUnderlying(const std::string &text);
  // A click in the summary list (row -1: outside any row).
  void OnSummaryClick(int row, int column);
  // A summary row became selected (the keyboard too).
  void OnSummaryItemChanged(int row);
  void OnOriginalPandL();
  void OnHideAccountsWithNoTrades();
  void OnHideFlatPosDetails();
  void OnHideFlatPosSummary();
  void OnHideAdjustments();
  void OnShowNewAllocations();
  // The value another window's "Show New Allocations" chose.
  void TakeShowAllocations(bool on);
  void ApplyShowAllocations();
  void InitShowAllocations();
  void SetRoundAvgPriceTo(int command, int decimals);
  void OnSetColor();
  void ApplyColors(const CustomerPLColorSet &colors);
  void OnSetFont();
  void OnShowAllColumns();
  void OnHideSummaryGrid();
  // The menus dropped from the "&File" and "&Tools" buttons.
  void OnFileMenu();
  void OnToolsMenu();
  std::vector<plat::PopupMenuItem> FileMenu() const;
  std::vector<plat::PopupMenuItem> ToolsMenu() const;
  // The summary list, the separator and the detail list share the row.
  void PlaceDetailBesideSummary();
  // The splitter, in client coordinates.
  void OnLButtonDown(int x, int y);
  void OnMouseMove(int x, int y);
  void OnLButtonUp(int x, int y);
  bool IsSplitterDragging() const { return m_splitterDrag; }
  const std::string &PreviousSelection() const { return m_previousSelection; }
  int FilterMode() const { return m_filterMode; }
  const std::string &FilterText() const { return m_filterText; }

  // ---- panels under the lists (CustomerPL2Panels.cpp)
  enum : int {
    kAccountDetailsBox = 3966,
    kTarv6CreditBox = 3967,
    kStressBox = 3968,
    kQelCreditBox = 3969,
    kBeginEquityLabel = 2090,
    kBeginEquityValue = 2040,
    kCurrentPLLabel = 2052,
    kCurrentPLValue = 1811,
    kCurrentEquityLabel = 2053,
    kCurrentEquityValue = 1812,
    kPctChangeLabel = 2054,
    kPctChangeValue = 1813,
    kDeliveryLabel = 3912,
    kDeliveryValue = 3911,
    kLmvLabel = 3149,
    kLmvValue = 3148,
    kSmvLabel = 3150,
    kSmvValue = 3147,
    kCashLabel = 3602,
    kCashValue = 3603,
    kCashBalDetails = 3771,
    kInclOpenLabel = 3746,
    kExclOpenLabel = 3745,
    kDayBPLabel = 3724,
    kDayBPIncl = 3725,
    kDayBPExcl = 3732,
    kBPUsedLabel = 3726,
    kBPUsedIncl = 3727,
    kBPUsedExcl = 3733,
    kBPRemainingLabel = 3728,
    kBPRemainingIncl = 3729,
    kBPRemainingExcl = 3734,
    kBPPctLabel = 3730,
    kBPPctIncl = 3731,
    kBPPctExcl = 3735,
    kRegTValue = 2916,
    kStressEquityLabel = 3736,
    kStressEquityValue = 3737,
    kNetMarketRiskLabel = 3738,
    kNetMarketRiskValue = 3739,
    kNetMarketRiskPct = 3809,
    kConcentrationLabel = 3740,
    kConcentrationValue = 3741,
    kConcentrationPct = 3808,
    kConcentrationSymbolsLabel = 3742,
    kConcentrationSymbols = 3743,
    kBuyingPowerLabel = 2059,
    kBuyingPowerValue = 1587,
    kGrossPosLabel = 2080,
    kGrossPosValue = 1510,
    kRemainingLabel = 2061,
    kRemainingValue = 1503,
    kStartAdjLabel = 2658,
    kStartAdjValue = 2657,
  };
  void FillCreditServerPanel(const std::string &account, bool hideNoTrades);

  // ---- copy and print (CustomerPL2Copy.cpp)
  void OnEditCopy();
  // The rows of the detail list to copy, in list order; none: the focused
  // row.
  void OnEditCopyLine(const std::vector<int> &rows = {});
  void OnFilePrint();
  std::string CopyListText() const;
  std::string CopyLinesText(const std::vector<int> &rows) const;
  std::string PrintHeaderText() const;

protected:
  bool OnInitDialog() override;
  void OnOK() override {} // Enter does not close the window.
  void OnCancel() override { OnClose(); }
  void OnClose() override;
  void OnTimer(uintptr_t id) override;
  void PostNcDestroy() override;
  void OnSize(int type, int cx, int cy) override;
  bool PreTranslateMessage(const plat::KeyMessage &message) override;

private:
  friend class CCustomerPL2Vector;
  friend class SelfListedWindows<CCustomerPL2, CCustomerPL2Vector>;
  void JoinList(CCustomerPL2Vector *open) { m_open = open; }
  void ForgetList() { m_open = nullptr; }
  struct RowRecord;
  struct SummaryEntry {
    double profitLoss = 0;
    int16_t optionRows = 0;
    int64_t position = 0;
  };
  struct AccountFigures;

  double CurrentPriceOf(CustomerPositionItem &item, Security *security);
  void ReadSettings();
  void CreateLists();
  void ParseSelection();
  void UpdateViewControls();
  void UpdateBreakdownColumns();
  void OnViewChange();
  void OnDisplayTypeChange();
  void OnTabChange();
  void FillAccountCombo();
  void MakeRows(CustomerPositionItem &item, std::map<std::string, std::unique_ptr<RowRecord>> &records);
  // Returns the row written, -1 for none.
  int WriteDetailRow(const RowRecord &record, int64_t chosen, bool oneAccountOrGroup);
  void WriteAccountRow(const std::string &account, const AccountFigures &figures);
  int FindOrInsertDetailRow(const RowRecord &record, int64_t total);
  int FindOrInsertSummaryRow(const std::string &underlying);
  int FindOrInsertAccountRow(const std::string &account);
  void SetColumnWidth(CListCtrlEx2 &list, int column, int width);
  void SetColumnTitle(CListCtrlEx2 &list, int column, const std::string &title);
  void Watch(const std::string &symbol);
  void LetGo();
  bool Rebuilding() const;
  void SetRebuilding(bool on);
  int64_t Chosen(int64_t start, int64_t today, int64_t total) const;

  CustomerPLStation &m_station;
  CCustomerPL2Vector *m_open = nullptr;
  std::string m_selection;
  std::set<std::string> m_accounts;
  CustomerGroup *m_group = nullptr;
  std::string m_baseCurrency;
  int m_displayType = 0;
  int m_breakdown = 0;
  int m_view = 0;
  int m_avgDecimals = 4;
  bool m_allocationAccount = false;
  bool m_positionPage = true;
  // Refresh flags.
  bool m_pricePending = false;
  bool m_dirty = false;
  bool m_allocationChanged = false;
  bool m_fullRequested = false;
  plat::FileTime m_lastRebuild = 0;
  bool m_ownRebuilding = false; // the guard of a window outside any list
  Switches m_switches;
  Colors m_colors;
  bool m_showGridlines = true;
  CustomerPLTotals m_totals;
  // Detail filter: 1 all rows, 2 one underlying, 3 one symbol.
  int m_filterMode = 1;
  std::string m_filterText;
  std::map<std::string, SummaryEntry> m_summaryEntries;
  std::set<std::string> m_watched;
  CListCtrlEx2 m_detail;
  CListCtrlEx2 m_summary;
  CListCtrlEx2 m_accountList;
  bool m_closed = false;
  // Orders and linked windows from the rows.
  void BindRowCommands();
  // The one selected detail row; -1 unless exactly one is.
  int SingleSelectedRow() const;
  std::string FirstAccount() const;
  CustomerPLCloseout CloseoutOf(int row) const;
  void RunStop(bool trailing);
  // "Reuse" of section "OptionPointNClick".
  bool ReusesOptionPointNClick() const;
  CustomerPLOrderDesk *m_orderDesk = nullptr;
  CustomerPLLinkDesk *m_linkDesk = nullptr;
  CustomerPLOwnedWindows *m_ownedWindows = nullptr;
  // ---- commands and panels
  void RegisterCommandHandlers();
  void ApplyInHouseDisplay(bool allInHouse);
  void DumpRiskCacheOfSelection();
  // The limits' figures are worked out again unless they are in calculated.
  void UpdateEquityPanels(const CustomerPLTotals &totals, const std::vector<const CustomerPosition *> &calculated);
  // The panels move with the bottom edge.
  void AnchorPanels();
  void FlipToolsSwitch(bool &value, int command);
  std::vector<std::string> ComboEntries() const;
  CustomerPLCommandView *m_commandView = nullptr;
  CustomerPLCreditView *m_creditView = nullptr;
  std::string m_previousSelection;
  std::string m_openingSelection;
  bool m_splitterDrag = false;
  plat::FontSpec m_listFont;
};

void RegisterCustomerPLWindow(WindowKinds &kinds);

} // namespace qel
