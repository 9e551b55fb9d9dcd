#pragma once
// "List Analysis": the one window in which the trader follows an order list
// live - a bold tree row per item with its targets, committed and executed
// quantities, prices, benchmark and profit and loss, a row under it per
// order and one for prior executions, and the list's totals by side. From it
// the trader chooses the list, sets benchmarks, filters the main blotter by
// the list, selects items, sends the list's parent orders and their child
// orders, and works the orders of the selected items.
//
// The window keeps no pointer into the day's lists: it names its list by
// key and its items by symbol and finds them again on every use, so a list
// reloaded or dropped under it (a folder rescan, the close) is never read
// through a stale pointer. An order row's order is used only while the
// item still holds it. User-interface thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/foundation/windows/SizingDialog.h"
#include "app/tools/windows/LiztAnalysisViews.h"
#include "app/ui/context/WindowRequest.h"
#include "app/ui/controls/ColumnLayout.h"
#include "app/ui/controls/SendOrderButton.h"
#include "app/ui/controls/TreeCtrlEx.h"
#include "platform/core/Types.h"

namespace qel {

class DotOrder;
class Lizt;
class LiztItem;
class WindowKinds;
struct WindowContext;

class CLiztAnalysis;

// The one open window, which its openers (the document's command, the
// blotter's list row, the neutralize export) reach; the frame keeps it.
class LiztAnalysisSlot {
public:
  CLiztAnalysis *window = nullptr;
};

class CLiztAnalysis : public CSizingDialog {
public:
  enum : int {
    kIdd = 207,
    kTimer = 450,
    kTimerPeriodMs = 3000,
    // List identification.
    kListCombo = 1303,
    kFileName = 1185,
    kBranch = 1130,
    kStationId = 1747,
    kListId = 1242,
    kAccount = 1535,
    kTotalIssues = 2007,
    kTab = 1253,
    // Totals.
    kTotalsGroup = 1136,
    kFillCost = 1496,
    kBenchmarkValue = 1400,
    kGain = 1411,
    kProjectedPnL = 1420,
    kExecutedPnL = 1418,
    kVersusVwap = 1425,
    // Status: money, then shares.
    kStatusGroup = 1137,
    kTargetedMoney = 1718,
    kTargetedShares = 1720,
    kCommittedMoney = 1532,
    kCommittedShares = 1533,
    kExecutedMoney = 1530,
    kExecutedShares = 1531,
    kTargetedCompleteMoney = 1717,
    kTargetedCompleteShares = 1722,
    kCommittedPctMoney = 1537,
    kCommittedPctShares = 1539,
    kCommittedCompleteMoney = 1534,
    kCommittedCompleteShares = 1536,
    // Analysis tab.
    kMoneyGroup = 1233,
    kBuysLabel = 1140,
    kSellsLabel = 1141,
    kCombinedLabel = 1139,
    kLastBuys = 1699,
    kBidBuys = 1707,
    kAskBuys = 1723,
    kLastSells = 1724,
    kBidSells = 1725,
    kAskSells = 1726,
    kLastCombined = 1698,
    kBidCombined = 1696,
    kAskCombined = 1697,
    kBenchGroup = 1234,
    kBenchBuy = 1243,
    kBenchSell = 1244,
    kBenchReset = 1319,
    // Filter Main Screen.
    kFilterNone = 1235,
    kFilterEntire = 1227,
    kFilterSelected = 1228,
    // Select.
    kSelectAll = 1229,
    kSelectOtc = 2036,
    kSelectListed = 2037,
    kSelectOption = 3852,
    kSelectReset = 1649,
    kBuys = 2205,
    kSells = 2206,
    kSend = 1259,
    kHideCompleted = 1122,
    kExpandAll = 1997,
    kCollapseAll = 1998,
    kSideConflict = 1322,
    kCurrencyNote = 2614,
    kTree = 1252,
    // The labels and frames the layout names for the tabs and the anchors.
    kFilterGroup = 4001,
    kSelectGroup = 4002,
    kFirstTabLabel = 4010,
    kFirstAnalysisLabel = 4024,
    kLastTabLabel = 4027,
    // Commands.
    kCmdCancelOrder = 20015,
    kCmdChangeQuantity = 20016,
    kCmdChangePrice = 20017,
    kCmdStockPnc = 20258,
    kCmdApplyExecute = 20232,
    kCmdApplyPause = 20216,
    kCmdApplyExecutePartial = 20430,
    kCmdApplyPausePartial = 20428,
    kCmdExecuteStrategy = 20231,
    kCmdPauseStrategy = 20217,
    kCmdCancelOpen = 20244,
    kCmdCancelOpenComplete = 20262,
    kCmdCancelOpenPause = 20326,
    kCmdCancelOpenRemove = 20229,
    kCmdRemoveStrategy = 20230,
    kCmdAdjustStrategy = 20241,
    kCmdSendManualChild = 20240,
    kCmdSendManualChildStreet = 20249,
    kCmdCopy = 57634,
    kCmdPrint = 20183,
  };
  enum : uint32_t { kMsgQuoteChanged = 0x802A, kMsgListChanged = 0x8031 };
  enum Column : int {
    kSymbolColumn,
    kStateColumn,
    kInstrColumn,
    kTargetQuanColumn,
    kCommQuanColumn,
    kExQuanColumn,
    kPendExQuanColumn,
    kCxlQuanColumn,
    kCurrencyColumn,
    kAvgExPriceColumn,
    kCompleteColumn,
    kLastColumn,
    kBidColumn,
    kAskColumn,
    kSizeColumn,
    kVwapColumn,
    kBenchmarkColumn,
    kFillCostColumn,
    kTentLimitColumn,
    kGainColumn,
    kProjPnLColumn,
    kExecPnLColumn,
    kExchRateColumn,
    kProjPnLBaseColumn,
    kExecPnLBaseColumn,
    kVsVwapColumn,
    kUnExecMktValColumn,
    kColumnCount
  };
  static constexpr const char *kKind = kLiztAnalysisKind.text;
  static constexpr const char *kTitle = "List Analysis";
  static constexpr const char *kPlacementSection = "ListAnalysis";
  static constexpr const char *kLayout = "CLiztAnalysis";
  static constexpr const char *kSideConflictText =
      "* SIDE CONFLICT! Trades entered on the opposite side of the market for symbols with instructions marked "
      "with an asterisk.  List Totals will NOT be correct as a result!";
  static constexpr const char *kCopyHeader =
      "Symbol\tInstr\tTarget Quan\tComm Quan\tEx Quan\tPend. Ex Quan\tAvg Ex Price\t% Complete\tLast\tBid\tAsk\t"
      "Size\tVWAP\tBenchmark\tFill Cost\tTent. Limit\tGain (Slippage)\tProj P&L\tExec P&L\tVs VWAP\t\r\n";
  static constexpr const char *kPrintNote =
      "This report is not to be relied upon as an official confirmation of any trade.";

  // baseCurrency empty: the document's at initialisation; slot (may be
  // null) holds the window while it lives.
  CLiztAnalysis(plat::WindowServices &services, const LiztAnalysisRoles &view, std::string baseCurrency,
                LiztAnalysisSlot *slot = nullptr);
  ~CLiztAnalysis() override;
  static const plat::DialogTemplate &Template();
  // The controls of the Totals and Status tabs, or of the Analysis tab.
  static const std::vector<int> &TabControls(bool analysis);
  std::string Kind() const override { return kKind; }

  // Raises the visible "List Analysis" window (its list chooser refilled for
  // the document's current list) or makes one; null when none could be
  // made.
  static CLiztAnalysis *Open(const WindowContext &context);

  // ---- the list and its display
  void FillListCombo();
  void SetBaseCurrency(const std::string &currency, bool refreshNow);
  void OnSelchangeComboLizt();
  void OnSelchangeTab();
  void UpdateDisplay();
  void OnQuoteChanged();
  void OnListChanged();
  void OnTimerStep();
  void OnHideCompleted();
  void OnFilterChanged();
  // The selection buttons; 0: the Buys and Sells boxes (deselects all).
  void OnSelect(int button);
  void OnSelectReset();
  // The benchmark menu's choice for buy or sell items.
  void OnBench(bool buys, int command);
  void OnBenchReset();

  // ---- sending
  bool SendAllOrdersToMaster();
  void OnButtonSend();
  void OnTreeCtrlDblClick();
  void OnSendManualSlaveorder();
  void ProcessMultiOrder();
  bool m_bAutoSendChildOrders = false;

  // ---- commands on the selected items
  // The menu of the right click (243 or 247, with what is greyed); empty
  // without a list.
  std::vector<plat::PopupMenuItem> RightClickMenu();
  void OnTreeCtrlRClick();
  void OnListCommand(int command);
  // The plain or the parent orders behind the selected rows, each once.
  LiztOrderSet CollectSelectedOrders(bool parents);
  // The copy's text; empty without a list or rows.
  std::string CopyText();
  void OnCopy();
  void OnPrint();

  // ---- reads for the tests and the gallery
  Lizt *CurrentList() const;
  CTreeCtrlEx &Tree() { return m_treeFrame.m_tree; }
  const std::vector<std::string> &DisplayOrder() const { return m_displayOrder; }
  // The item row of the symbol; kNoTreeItem when none.
  TreeItem RowOf(const std::string &symbol) const;
  const std::string &DisplayCurrency() const { return m_baseCurrency; }

protected:
  bool OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override;
  void OnDestroy() override;
  void OnTimer(uintptr_t id) override;
  void PostNcDestroy() override;
  bool PreTranslateMessage(const plat::KeyMessage &message) override;

private:
  LiztItem *ItemOf(const std::string &symbol) const;
  void ClearDisplay();
  void Unregister();
  TreeItem FindOrAddItemRow(const LiztItem &item);
  void AddToDisplayOrder(LiztItem &item, Lizt &list);
  void WriteQuantityCells(TreeItem row, LiztItem &item);
  void WriteOrderRows(TreeItem row, LiztItem &item);
  void WritePriceCells(TreeItem row, LiztItem &item);
  void ShowTotals(const Lizt &list);
  void ShowStatus(const Lizt &list);
  void ShowAnalysis(const Lizt &list);
  void ApplyMainScreenFilter();
  void SortTree();
  // The symbol of a row: its own for an item row, its parent's for an order
  // or "PRIOR" row.
  std::string SymbolOfRow(TreeItem row) const;
  bool IsItemRow(TreeItem row) const;
  std::vector<TreeItem> SelectedRows() const;
  void SingleItemSend();
  void RunParentCommand(int command);
  void ApplyStrategy(bool run, bool partial);
  void ChangePrice();
  void SaveList(Lizt &list);
  plat::FileTime Now() const;

  LiztAnalysisRoles m_view;
  LiztAnalysisSlot *m_slot;
  std::string m_baseCurrency;
  std::vector<std::string> m_comboKeys;
  std::string m_listKey; // the current list's collection key; empty: none
  std::vector<std::string> m_displayOrder;
  std::map<std::string, TreeItem> m_rowMap;
  // The securities advised, by symbol, to be unadvised by the same key.
  std::vector<std::string> m_advised;
  plat::FileTime m_newestChange = 0;
  bool m_priceChangePending = false;
  bool m_listChangePending = false;
  bool m_hideCompleted = false;
  bool m_changeLiztOpen = false;
  // A refresh or an automatic send started inside a modal loop of another
  // is dropped.
  bool m_updating = false;
  bool m_autoSending = false;
  bool m_closing = false;
  CTreeFrameEx m_treeFrame;
  std::unique_ptr<ColumnLayout> m_layout;
  CMenuButton m_benchBuy;
  CMenuButton m_benchSell;
};

// The kind "LiztAnalysis": shows the visible window or makes one, for the
// list and the send a LiztAnalysisRequest (WindowRequest.h) asks.
void RegisterLiztAnalysisWindow(WindowKinds &kinds);

} // namespace qel
