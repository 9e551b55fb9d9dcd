#pragma once
// "Flex P/L": the day's profit and loss over a slice of the station's
// business the trader picks with six filters (branch, trader, account,
// symbol, owner id, introducing broker id) and a grouping grain (each
// position, order, execution price, or the pairs of conditional orders).
// Rows are grouped by a text key built from the grain and the switches;
// each row keeps its cash flow and open quantity and is valued at the
// security's mark price, in the currency of trade and in the base currency.
//
// Fills mark a rebuild pending, which the window's timer runs; price
// notices re-price only the rows of the changed symbols, at once when the
// last pass is more than 3 seconds old, else on the timer. The station
// keeps at most one window (CFlexPLHolder). User-interface thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/foundation/windows/SizingDialog.h"
#include "app/positions/windows/CustomerPLViews.h"
#include "app/positions/windows/FlexPLViews.h"
#include "app/positions/windows/ListCtrlEx2.h"
#include "platform/core/Types.h"

namespace qel {

class CFlexPL;
class CustomerPLLinkDesk;
class CustomerPLOrderDesk;
class CustomerPLStation;
class CustomerPositionCollection;
class Security;
class WindowKinds;
struct WindowContext;

// One row of the window.
struct FlexPLRow {
  explicit FlexPLRow(std::string rowSymbol) : symbol(std::move(rowSymbol)) {}
  std::string symbol;
  std::string quoteSymbol{};
  std::string displaySymbol{};
  std::string instruction{};
  std::string orderName{};
  std::string account{};
  std::string sequence{};
  std::string currencyCode{};
  std::string currencyText{};
  double quantity = 0;
  double money = 0;
  double multiplier = 1.0;
  double profitLoss = 0;
  double profitLossBase = 0;
  double averagePrice = 0;
  double conversionRate = 0;
  std::string conversionText{};
  std::string ownerId{};
  std::string brokerId{};
  Security *security = nullptr;
  double secondQuantity = 0;
  double secondMoney = 0;
  double secondMultiplier = 1.0;
  double secondProfitLoss = 0;
  double secondProfitLossBase = 0;
  double secondConversionRate = 0;
  Security *secondSecurity = nullptr;
};

// The station's one flexible P/L window: the document's notices reach it
// through here while it is open. The frame keeps one.
class CFlexPLHolder {
public:
  CFlexPLHolder() = default;
  // A window still open forgets the holder.
  ~CFlexPLHolder();
  CFlexPLHolder(const CFlexPLHolder &) = delete;
  CFlexPLHolder &operator=(const CFlexPLHolder &) = delete;

  CFlexPL *Window() const { return m_window; }
  // A fill changed a position (the second account may be empty).
  void OnOrderPositionChange(const FlexPLOrder &order, const std::string &secondAccount);
  // An allocation was applied or deleted: the window rebuilds on its timer.
  void OnAllocationsChanged();
  void OnBaseCurrencyChanged(const std::string &code);
  // The station left its start-up replay.
  void OnStartupEnded();
  bool IsSymbolListed(const std::string &symbol) const;
  // The frame's teardown.
  void CloseAll();

private:
  friend class CFlexPL;
  CFlexPL *m_window = nullptr;
};

class CFlexPL : public CSizingDialog {
public:
  enum : int {
    kIdd = 291,
    kIcon = 4,
    kFilterBox = 2248,
    kBranchLabel = 1130,
    kBranch = 1133,
    kTraderLabel = 2353,
    kTrader = 2355,
    kAccountLabel = 3261,
    kAccount = 1282,
    kChooseAccounts = 2987,
    kSymbolLabel = 1905,
    kSymbol = 1001,
    kOwnerIdLabel = 3942,
    kOwnerId = 3939,
    kBrokerIdLabel = 3941,
    kBrokerId = 3940,
    kModeBox = 1665,
    kShowEachPosition = 1277,
    kShowEachExPrice = 2611,
    kShowEachOrder = 1226,
    kShowConditional = 1538,
    kPositionsChoice = 3595,
    kSwitchBox = 2249,
    kShowEachInstruction = 2631,
    kShowEachAccount = 1245,
    kShowOpenClose = 3191,
    kHideFlat = 2583,
    kShowAllocations = 3680,
    kGo = 2610,
    kEntriesLabel = 3115,
    kEntries = 3116,
    kHint = 3262,
    kList = 2051,
    kNote = 1132,
    // The menu bar's drop-downs and the fields switch.
    kFileMenu = 3970,
    kToolsMenu = 3971,
    kToggleFields = 20517,
    kTimer = 557,
    kMaxRows = 5000,
  };
  enum : int {
    kCmdPrint = 20156,
    kCmdRound2 = 20252,
    kCmdRound6 = 20256,
    kCmdSetColor = 20114,
    kCmdSetFont = 20113,
    kCmdCopy = 57634,
    kCmdShowAllColumns = 20323,
    kCmdCopyLine = 21039,
    kCmdCloseOutStock = 20052,
    kCmdCloseOutOption = 20435,
    kCmdAllocate = 20024,
    kCmdOptionPnc = 20257,
    kCmdStockPnc = 20258,
    kCmdOptionPncLite = 21102,
  };
  enum Column : int {
    kColSymbol,
    kColInstr,
    kColExQuan,
    kColExPrice,
    kColExMoney,
    kColOrderName,
    kColCust,
    kColSeq,
    kColSymbolQuotes,
    kColPL,
    kColVwap,
    kColPLBase,
    kColCurrency,
    kColFxRate,
    kColOwnerId,
    kColIbId,
    kColumns,
  };
  enum class Mode { kEachPosition, kEachExPrice, kEachOrder, kConditional };
  enum Filter : int { kFBranch, kFTrader, kFAccount, kFSymbol, kFOwner, kFBroker, kFilters };
  static constexpr const char *kTitle = "Flex P/L";

  // An empty currency: the station's base currency. `holder` (may be null)
  // keeps the window while it lives.
  CFlexPL(plat::WindowServices &services, CustomerPLStation &station, FlexPLOrderSource &orders,
          std::string currency = {}, CFlexPLHolder *holder = nullptr);
  ~CFlexPL() override;
  static const plat::DialogTemplate &Template();
  std::string Kind() const override;
  // Shows and raises the open window, or makes one; null when none could be
  // made.
  static CFlexPL *Open(const WindowContext &context);
  // The row actions' desks and the go button's; each may be null.
  void SetDesks(FlexPLFilterDesk *filters, CustomerPLOrderDesk *orders, CustomerPLLinkDesk *links,
                CustomerPLCommandView *commands);

  // ---- rows and figures (FlexPL.cpp)
  void BuildRows();
  bool MatchesFilters(const std::string &branch, const std::string &trader, const std::string &account,
                      const std::string &symbol, const std::string *ownerId, const std::string *brokerId,
                      const std::string &otherAccount, const FlexPLPairLeg *tracked) const;
  void UpdateDisplay(bool warn);
  void UpdatePandL();
  void UpdateRowMultipliers(FlexPLRow &row) const;
  void CalculateRowPL(FlexPLRow &row) const;
  void ClearRows();
  bool OnOrderPositionChange(const FlexPLOrder &order, const std::string &otherAccount);
  // 0x802A: the security's index in the securities' main list.
  void OnSecurityPriceChange(plat::WParam index);
  // The symbol's price changed: its rows are re-priced now or on the timer.
  void OnSymbolPriceChange(const std::string &symbol);
  void OnSortRequest(int column, bool ascending);
  static bool RowLess(const FlexPLRow &a, const FlexPLRow &b, int column, bool ascending);
  int FindDisplayIndex(const FlexPLRow *row) const;
  void RedrawRow(int index);
  bool IsSymbolListed(const std::string &symbol) const;
  std::string GetCellText(const FlexPLRow &row, int column) const;
  // The allocation refresh: a rebuild on the next tick.
  void MarkRebuild() { m_rebuildPending = true; }

  // ---- the window (FlexPLWindow.cpp)
  void OnGo();
  void OnBaseCurrencyChanged(const std::string &currency, bool refresh);
  void OnModeButton(int id);
  void OnSwitch(int id);
  void OnPositionsChoice();
  void ApplyColumnWidths();
  void SaveDisplayMode();
  void OnRoundAvgPrice(int decimals);
  void OnSetFont();
  void OnSetColor();
  void OnShowAllColumns();
  void OnShowAllColumnsRequest();
  void OnToggleFields();
  std::vector<plat::PopupMenuItem> FileMenu() const;
  std::vector<plat::PopupMenuItem> ToolsMenu() const;
  void OnTimerTick();

  // ---- row actions and outputs (FlexPLActions.cpp)
  void OnEditCopy();
  void OnEditCopyLine();
  void OnPrint();
  std::string CopyAllText() const;
  std::string CopyLinesText(const std::vector<int> &rows) const;
  std::string PrintHeaderText() const;
  std::vector<plat::PopupMenuItem> RowMenu(int row) const;
  void OnRowRightClick(int row, int x, int y);
  void OnRowDoubleClick(int row, int column);
  void OnCloseOutStockPosition();
  void OnCloseOutOptionPosition();
  void OnAllocate();
  void OnOptionPointNClick();
  void OnStockPointNClick();
  void OnChooseAccounts();
  // The chooser's selection made a filter text: groups expanded into their
  // members (each account once), joined by commas.
  static std::string AccountsFromSelection(const std::string &selection, const CustomerPositionCollection *positions);
  // The ExQuan text as a signed number ("(1,500)" is -1500).
  static int32_t QuantityFromText(const std::string &text);

  // ---- reads
  CListCtrlEx2 &List() { return m_list; }
  const std::vector<FlexPLRow *> &DisplayList() const { return m_display; }
  size_t RowMapSize() const { return m_rows.size(); }
  Mode DisplayMode() const { return m_mode; }
  int AverageDecimals() const { return m_avgDecimals; }
  bool IsRebuildPending() const { return m_rebuildPending; }
  bool IsPandLPending() const { return m_pandlPending; }
  const std::set<std::string> &ChangedSymbols() const { return m_changedSymbols; }
  const std::string &BaseCurrencyName() const { return m_baseCurrency; }
  const std::string &FilterText(Filter filter) const { return m_filterText[filter]; }
  bool IsAllocationAccount() const { return m_allocationAccount; }
  bool FieldsHidden() const { return m_fieldsHidden; }
  const CustomerPLColorSet &Colors() const { return m_colors; }
  int TimerPeriod() const { return m_timerPeriod; }
  struct Switches {
    bool eachInstruction = false;
    bool eachAccount = false;
    bool openClose = false;
    bool hideFlat = false;
    bool newAllocations = false;
  };
  const Switches &GetSwitches() const { return m_switches; }

protected:
  bool OnInitDialog() override;
  void OnOK() override { OnGo(); }
  void OnCancel() override { OnClose(); }
  void OnClose() override;
  void OnDestroy() override;
  void OnTimer(uintptr_t id) override;
  void OnSize(int type, int cx, int cy) override;
  void PostNcDestroy() override;
  bool PreTranslateMessage(const plat::KeyMessage &message) override;

private:
  friend class CFlexPLHolder;
  using RowMap = std::map<std::string, std::unique_ptr<FlexPLRow>>;
  void BindHandlers();
  // The placement and column layout saved, the timer and the rows let go.
  void SaveAndLetGo();
  void ReadFilters();
  void ApplyFilterTexts(const std::string (&texts)[kFilters]);
  void AddStartRows();
  void AddOrderRows(int count);
  void AddOrderContribution(const FlexPLOrder &order, const std::string &account, const FlexPLCustomerIds *ids,
                            const FlexPLPairLeg *tracked, const std::string &orderKey);
  FlexPLRow &FindOrMakeRow(const std::string &key, const std::string &symbol, bool &made);
  void SetCurrency(FlexPLRow &row) const;
  Security *SecurityOf(const std::string &quoteSymbol) const;
  void ListRows();
  void ShowRows();
  void WriteRow(int index, const FlexPLRow &row);
  void LetGoOfRows();
  void SetColumnWidth(int column, int width);
  void RenameBaseColumn();
  void ShowEntries();
  bool IsVisible() const;
  int SingleSelectedRow() const;
  std::string CellOf(int row, int column) const;
  bool Active(Filter filter) const { return m_filterActive[filter]; }
  bool AnyMatch(Filter filter, const std::string &text) const;

  CustomerPLStation &m_station;
  FlexPLOrderSource &m_orders;
  CFlexPLHolder *m_holder;
  FlexPLFilterDesk *m_filterDesk = nullptr;
  CustomerPLOrderDesk *m_orderDesk = nullptr;
  CustomerPLLinkDesk *m_linkDesk = nullptr;
  CustomerPLCommandView *m_commandView = nullptr;
  std::string m_baseCurrency;
  CListCtrlEx2 m_list;
  // Filters as the last Go kept them.
  std::string m_filterText[kFilters];
  std::vector<std::string> m_patterns[kFilters];
  bool m_filterActive[kFilters] = {};
  bool m_allocationAccount = false;
  bool m_startPositions = false;
  bool m_intradayOrders = true;
  Mode m_mode = Mode::kEachPosition;
  Switches m_switches;
  int m_avgDecimals = 4;
  RowMap m_rows;
  std::vector<FlexPLRow *> m_display;
  std::set<std::string> m_changedSymbols;
  std::set<Security *> m_advised;
  plat::FileTime m_lastPandL = 0;
  bool m_rebuildPending = false;
  bool m_pandlPending = false;
  bool m_renamePending = false;
  bool m_fieldsHidden = false;
  bool m_displayRunning = false;
  bool m_pandlRunning = false;
  bool m_closed = false;
  int m_timerPeriod = 3000;
  int64_t m_updateCount = 0;
  int64_t m_passCount = 0;
  int m_noteOrders = 0;
  CustomerPLColorSet m_colors;
  plat::FontSpec m_listFont;
};

void RegisterFlexPLWindow(WindowKinds &kinds);

} // namespace qel
