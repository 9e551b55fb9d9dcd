/*
 * Shows one order list at a time as a tree of symbols with their orders beneath, plus totals in
 * the base currency. The list is held as a key, and CurrentList looks it up anew at each use.
 * Choosing a list clears the old display, registers the window with the new list and its
 * securities, and draws it. Change messages redraw at once or set a flag for the timer, and
 * UpdateDisplay rewrites cells changed since m_newestChange, where 0 forces a full rewrite.
 * Registrations have to be undone before the window goes.
 */
#include "app/tools/windows/LiztAnalysis.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <set>

#include <fmt/printf.h>

#include "app/foundation/SymbolUtil.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/orders/DotOrder.h"
#include "app/orders/MasterOrder.h"
#include "app/tools/lists/Lizt.h"
#include "app/tools/lists/LiztCollection.h"
#include "app/ui/context/WindowContext.h"
#include "app/ui/context/WindowKinds.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberText.h"
#include "platform/core/Clock.h"
#include "platform/loop/MessageLoop.h"
#include "platform/ui/controls/CopyKey.h"
#include "platform/ui/kernel/WindowServices.h"

namespace qel {

namespace {

constexpr const char *kLiztAnalysisSource = "LiztDisplay";
// File times count in units of 100 nanoseconds, so this is half a second. UpdateDisplay still
// rewrites the quantities of an item whose last change is up to this much older than the newest
// one drawn.
constexpr plat::FileTime kLiztAnalysisQuantitySlack = 5'000'000;
// Three seconds for quotes, against one second for list changes below, so a change in the orders
// reaches the screen sooner than a price tick.
constexpr plat::FileTime kLiztAnalysisQuoteWait = 30'000'000;
constexpr plat::FileTime kLiztAnalysisListWait = 10'000'000;
// A color value holds blue, green and red from the high byte down, so red is the lowest byte.
constexpr plat::ColorRef kLiztAnalysisRed = 0x0000FF;

// The format is the alignment given to the layout, and the type is what SetColumnTypes receives
// for the column.
struct LiztAnalysisColumnDef {
  const char *title;
  int width;
  int format;
  uint8_t type;
};

// Entry n describes column n, since the types are handed to the tree by position. The title is
// also the key by which OnInitDialog looks for a column in a saved layout, so a changed title
// counts there as a missing column.
constexpr LiztAnalysisColumnDef kLiztAnalysisColumns[CLiztAnalysis::kColumnCount] = {
    {"Symbol", 120, kTreeAlignLeft, kTreeTypeTextNoCase},
    {"State", 120, kTreeAlignLeft, kTreeTypeTextNoCase},
    {"Instr", 80, kTreeAlignLeft, kTreeTypeTextNoCase},
    {"Target Quan", 80, kTreeAlignRight, kTreeTypeDecimal},
    {"Comm Quan", 80, kTreeAlignRight, kTreeTypeWhole},
    {"Ex Quan", 80, kTreeAlignRight, kTreeTypeWhole},
    {"Pend. Ex Quan", 85, kTreeAlignRight, kTreeTypeWhole},
    {"Cxl Quan", 85, kTreeAlignRight, kTreeTypeWhole},
    {"Currency", 80, kTreeAlignLeft, kTreeTypeTextNoCase},
    {"Avg Ex Price", 80, kTreeAlignRight, kTreeTypeDecimal},
    {"% Complete", 85, kTreeAlignRight, kTreeTypeDecimal},
    {"Last", 105, kTreeAlignRight, kTreeTypeDecimal},
    {"Bid", 105, kTreeAlignRight, kTreeTypeDecimal},
    {"Ask", 105, kTreeAlignRight, kTreeTypeDecimal},
    {"Size", 85, kTreeAlignRight, kTreeTypeTextNoCase},
    {"VWAP", 90, kTreeAlignRight, kTreeTypeDecimal},
    {"Benchmark", 80, kTreeAlignRight, kTreeTypeDecimal},
    {"Fill Cost", 80, kTreeAlignRight, kTreeTypeDecimal},
    {"Tent. Limit", 90, kTreeAlignRight, kTreeTypeDecimal},
    {"Gain (Slippage)", 80, kTreeAlignRight, kTreeTypeDecimal},
    {"Proj P&L", 80, kTreeAlignRight, kTreeTypeDecimal},
    {"Exec P&L", 80, kTreeAlignRight, kTreeTypeDecimal},
    {"Exch Rate", 80, kTreeAlignRight, kTreeTypeDecimal},
    {"Proj P&L (Base)", 80, kTreeAlignRight, kTreeTypeDecimal},
    {"Exec P&L (Base)", 80, kTreeAlignRight, kTreeTypeDecimal},
    {"Vs VWAP", 80, kTreeAlignRight, kTreeTypeDecimal},
    {"UnExec MktVal", 80, kTreeAlignRight, kTreeTypeDecimal},
};

// The position is the tab number used throughout: 0 Net, 1 Buy, 2 Sell, 3 both and 4 Analysis. The
// doubled ampersand shows as a single one, because a lone one would mark a shortcut letter.
constexpr const char *kLiztAnalysisTabs[] = {"Net", "Buy", "Sell", "Buy && Sell", "Analysis"};

std::string LiztAnalysisMoney(double value) { return dov::FormatWholeNumber(value, true); }
std::string LiztAnalysisPrice(double value) { return dov::FormatPrice4(value, true); }
// A zero whole gives 0 in place of a division by zero. Equal signs cancel, so -50 of -200 is 25
// percent, just like 50 of 200.
std::string LiztAnalysisPercent(double part, double whole) {
  return dov::FormatMoney2(whole == 0 ? 0 : part / whole * 100, true);
}

// A side outside B, C, S and H, such as X, is neither buy nor sell; OnSelect lets such an item
// pass whatever the two side boxes say.
bool LiztAnalysisIsBuySide(char side) { return side == 'B' || side == 'C'; }
bool LiztAnalysisIsSellSide(char side) { return side == 'S' || side == 'H'; }

// The item's currency: its security's, "USD" when none or blank.
std::string LiztAnalysisCurrencyOf(const LiztItem &item) {
  std::string currency = item.m_security ? item.m_security->GetCurrencyText() : std::string();
  // An empty text counts as blank too, because all_of is true for an empty range. The cast is
  // needed since isspace is undefined for negative char values.
  const bool blank = std::all_of(currency.begin(), currency.end(),
                                 [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; });
  return blank ? std::string("USD") : currency;
}

// The result is a fraction, not a percentage: 300 today and 200 before, of a target of 1000, give
// 0.5. A zero target gives 0, so such an item never counts as completed and is not hidden.
double LiztAnalysisCompletion(const LiztItem &item) {
  if (item.m_targetQuantity == 0)
    return 0;
  return (item.m_todayQuanExec + item.m_priorQuanExec) / item.m_targetQuantity;
}

} // namespace

CLiztAnalysis::CLiztAnalysis(plat::WindowServices &services, const LiztAnalysisRoles &view, std::string baseCurrency,
                             LiztAnalysisSlot *slot)
    : CSizingDialog(services, Template()), m_view(view), m_slot(slot), m_baseCurrency(std::move(baseCurrency)),
      m_benchBuy(), m_benchSell() {
  // Publishes the window in the shared slot, where Open finds it instead of making a second one.
  if (m_slot)
    m_slot->window = this;
  OnCommand(
      kListCombo, [this] { OnSelchangeComboLizt(); }, plat::kCbnSelChange);
  OnCommand(
      kTab, [this] { OnSelchangeTab(); }, plat::kCbnSelChange);
  for (const int radio : {int(kFilterNone), int(kFilterEntire), int(kFilterSelected)})
    OnCommand(radio, [this] { OnFilterChanged(); });
  for (const int button : {int(kSelectAll), int(kSelectOtc), int(kSelectListed), int(kSelectOption)})
    OnCommand(button, [this, button] { OnSelect(button); });
  // The side boxes pass button 0, which picks no row: toggling a side clears the selection, and
  // the new setting counts from the next select button on.
  OnCommand(kBuys, [this] { OnSelect(0); });
  OnCommand(kSells, [this] { OnSelect(0); });
  OnCommand(kSelectReset, [this] { OnSelectReset(); });
  OnCommand(kSend, [this] { OnButtonSend(); });
  OnCommand(kHideCompleted, [this] { OnHideCompleted(); });
  OnCommand(kExpandAll, [this] {
    Tree().ExpandAll();
    Tree().RowsChanged();
  });
  OnCommand(kCollapseAll, [this] {
    Tree().CollapseAll();
    Tree().RowsChanged();
  });
  // The menu runs first and its answer becomes the command. An answer that names no benchmark
  // source ends in the default branch of OnBench and changes nothing.
  OnCommand(kBenchBuy, [this] { OnBench(true, m_benchBuy.ShowMenu()); });
  OnCommand(kBenchSell, [this] { OnBench(false, m_benchSell.ShowMenu()); });
  m_benchBuy.Attach(*this, kBenchBuy);
  m_benchSell.Attach(*this, kBenchSell);
  OnCommand(kBenchReset, [this] { OnBenchReset(); });
  // These commands share one handler, which tells them apart by number; a new list command has to
  // be added here to reach it.
  for (const int command : {int(kCmdCancelOrder),
                            int(kCmdChangeQuantity),
                            int(kCmdChangePrice),
                            int(kCmdStockPnc),
                            int(kCmdApplyExecute),
                            int(kCmdApplyPause),
                            int(kCmdApplyExecutePartial),
                            int(kCmdApplyPausePartial),
                            int(kCmdExecuteStrategy),
                            int(kCmdPauseStrategy),
                            int(kCmdCancelOpen),
                            int(kCmdCancelOpenComplete),
                            int(kCmdCancelOpenPause),
                            int(kCmdCancelOpenRemove),
                            int(kCmdRemoveStrategy),
                            int(kCmdAdjustStrategy),
                            int(kCmdSendManualChild),
                            int(kCmdSendManualChildStreet),
                            int(kCmdCopy),
                            int(kCmdPrint)})
    OnCommand(command, [this, command] { OnListCommand(command); });
  OnMessage(kMsgQuoteChanged, [this](plat::WParam, plat::LParam) -> plat::LResult {
    OnQuoteChanged();
    return 0;
  });
  OnMessage(kMsgListChanged, [this](plat::WParam, plat::LParam) -> plat::LResult {
    OnListChanged();
    return 0;
  });
  OnMessage(kTreeDoubleClickMessage, [this](plat::WParam, plat::LParam) -> plat::LResult {
    OnTreeCtrlDblClick();
    return 0;
  });
  OnMessage(kTreeRightClickMessage, [this](plat::WParam, plat::LParam) -> plat::LResult {
    OnTreeCtrlRClick();
    return 0;
  });
}

CLiztAnalysis::~CLiztAnalysis() {
  // The slot is cleared only while it still names this window, because a later window may have put
  // itself there.
  if (m_slot && m_slot->window == this)
    m_slot->window = nullptr;
  // OnDestroy has already unregistered when m_closing is set. This covers a window deleted without
  // passing through it, whose handle would otherwise stay registered.
  if (!m_closing)
    Unregister();
}

void CLiztAnalysis::PostNcDestroy() {
  if (m_slot && m_slot->window == this)
    m_slot->window = nullptr;
  // Forgetting the slot keeps the destructor from touching it later. This is done before the base
  // call, since Open makes the window auto-delete and the object must not be used once the base
  // has finished with it.
  m_slot = nullptr;
  CSizingDialog::PostNcDestroy();
}

// Null when no list is chosen, there is no collection, or the key is no longer in it. The
// collection owns the list, so callers look it up again each time and do not keep the pointer.
Lizt *CLiztAnalysis::CurrentList() const {
  if (m_listKey.empty())
    return nullptr;
  LiztCollection *lizts = m_view.lists.Lizts();
  if (!lizts)
    return nullptr;
  const auto found = lizts->Lists().find(m_listKey);
  return found == lizts->Lists().end() ? nullptr : found->second.get();
}

LiztItem *CLiztAnalysis::ItemOf(const std::string &symbol) const {
  Lizt *list = CurrentList();
  return list ? list->FindItem(symbol) : nullptr;
}

// A symbol without a row, for example a completed item that is hidden, gives kNoTreeItem.
TreeItem CLiztAnalysis::RowOf(const std::string &symbol) const {
  const auto found = m_rowMap.find(symbol);
  return found == m_rowMap.end() ? plat::kNoTreeItem : found->second;
}

plat::FileTime CLiztAnalysis::Now() const { return plat::GetSystemTimeAsFileTime(); }

bool CLiztAnalysis::OnInitDialog() {
  CSizingDialog::OnInitDialog();
  plat::ControlSurface &s = Surface();
  s.SetTitle(kTitle);
  s.SetIcon(4);
  s.ResetContent(kTab);
  for (const char *tab : kLiztAnalysisTabs)
    s.AddString(kTab, tab);
  s.SetCurSel(kTab, 0);
  // Tab 0 is Net, so the controls of the Analysis tab start hidden, the same state OnSelchangeTab
  // leaves for that tab.
  for (const int id : TabControls(true))
    s.Show(id, false);
  s.SetTextColor(kSideConflict, kLiztAnalysisRed);
  s.SetText(kSideConflict, kSideConflictText);
  s.Show(kSideConflict, false);
  s.SetCheck(kBuys, 1);
  s.SetCheck(kSells, 1);
  SizingHeader().AddControl(kTree, 0, 100, 0, 100);
  // The filter, selection and send controls keep to the right edge.
  for (const int id : {int(kFilterGroup), int(kFilterNone), int(kFilterEntire), int(kFilterSelected), int(kSelectGroup),
                       int(kSelectAll), int(kSelectOtc), int(kSelectListed), int(kSelectOption), int(kSelectReset),
                       int(kBuys), int(kSells), int(kSend)})
    SizingHeader().AddControl(id, 100, 100, 0, 0);
  SizingHeader().AddControl(kCurrencyNote, 0, 0, 100, 100);

  CTreeCtrlEx &tree = Tree();
  m_treeFrame.Attach(plat::GetLoop(), GetSafeHwnd(), kTree);
  m_layout = std::make_unique<ColumnLayout>(kLayout);
  // When the column count differs, the layout is loaded afresh and the columns it lacks are added
  // with their default widths. Columns found by title are left alone, so they keep their saved
  // settings.
  if (m_layout->GetColumnCount() != kColumnCount) {
    m_layout = std::make_unique<ColumnLayout>(kLayout);
    for (const LiztAnalysisColumnDef &column : kLiztAnalysisColumns)
      if (!m_layout->FindColumn(column.title))
        m_layout->AddColumn(column.title, column.width, column.format);
  }
  tree.m_pLayout = m_layout.get();
  tree.CreateColumns();
  std::vector<uint8_t> types;
  for (const LiztAnalysisColumnDef &column : kLiztAnalysisColumns)
    types.push_back(column.type);
  // The types go in by column position, so this follows CreateColumns.
  tree.SetColumnTypes(types);
  // The surface now refers to a tree that belongs to this window; OnDestroy detaches it again.
  s.AttachList(kTree, &tree);

  // This may choose and draw a list at once, so the tree's columns and the controls have to be
  // ready before it.
  FillListCombo();
  LoadWindowPlacement(kPlacementSection);
  SetTimer(kTimer, kTimerPeriodMs);
  s.SetFont(kCurrencyNote, plat::FontSpec{.face = "Small Fonts", .height = plat::PointFontPixels(70)});
  // A currency given to the constructor wins. Open passes an empty one, so the document's base
  // currency is taken here.
  if (m_baseCurrency.empty())
    m_baseCurrency = m_view.lists.BaseCurrency();
  SetBaseCurrency(m_baseCurrency, false);
  return true;
}

// ---- the list chooser

void CLiztAnalysis::FillListCombo() {
  // A price change still open is ended before the lists are refreshed and the combo is rebuilt.
  if (m_changeLiztOpen)
    m_view.orders.EndChangeLizt();
  plat::ControlSurface &s = Surface();
  s.ResetContent(kListCombo);
  // Entry n of m_comboKeys is the key of combo line n, so the two are emptied and filled together;
  // a sorted combo would break the match.
  m_comboKeys.clear();
  LiztCollection *lizts = m_view.lists.Lizts();
  if (!lizts)
    return;
  const std::string current = m_view.lists.CurrentListKey();
  int chosen = -1;
  for (const auto &[key, list] : lizts->Lists()) {
    list->RefreshItems();
    list->RecalculateTotals();
    list->ComputeTargetValues();
    const int at = s.AddString(kListCombo, fmt::sprintf("%s - %s", list->m_Description, list->m_ListName));
    m_comboKeys.push_back(key);
    if (key == current)
      chosen = at;
  }
  // The handler is called directly because selecting a line from code sends no change
  // notification. When the document's current list is not among the lists, nothing is selected and
  // the display stays as it was.
  if (chosen >= 0) {
    s.SetCurSel(kListCombo, chosen);
    OnSelchangeComboLizt();
  }
}

void CLiztAnalysis::OnSelchangeComboLizt() {
  BugOutLog(3, kLiztAnalysisSource, __LINE__, "CLiztAnalysis::OnSelchangeComboLizt()");
  plat::ControlSurface &s = Surface();
  const int chosen = s.GetCurSel(kListCombo);
  // No selection is -1. The upper bound guards the index into m_comboKeys below.
  if (chosen < 0 || chosen >= static_cast<int>(m_comboKeys.size()))
    return;
  // Done while m_listKey still names the old list. A list whose save time is 0 is not written to
  // disk by a mere change of selection.
  if (Lizt *shown = CurrentList(); shown && shown->m_lastSaved != 0)
    SaveList(*shown);
  // This has to come before the key changes, because Unregister finds the list to sign off from
  // through CurrentList. With the new key already set, the old list and its securities would keep
  // sending to this window.
  ClearDisplay();
  m_listKey = m_comboKeys[static_cast<size_t>(chosen)];
  Lizt *list = CurrentList();
  // The combo may be older than the collection, so the chosen key can be gone. The empty key then
  // leaves the window without a list, and the refresh methods return early.
  if (!list) {
    m_listKey.clear();
    return;
  }
  if (!s.GetCheck(kFilterNone) && !s.GetCheck(kFilterEntire) && !s.GetCheck(kFilterSelected))
    s.SetCheck(kFilterNone, 1);
  // The rows that were selected belonged to the old list and are gone, so the filter on the
  // selection widens to the entire new list.
  if (s.GetCheck(kFilterSelected)) {
    s.SetCheck(kFilterSelected, 0);
    s.SetCheck(kFilterEntire, 1);
  }
  // Zero makes UpdateDisplay write all cells of the new rows, however old their last change is.
  m_newestChange = 0;
  s.SetText(kFileName, list->m_ListName);
  s.SetText(kBranch, list->m_Branch);
  s.SetText(kStationId, list->m_StationID);
  s.SetText(kListId, list->m_ListID);
  s.SetText(kAccount, list->m_Customer);

  Securities *securities = m_view.lists.ListSecurities();
  list->AttachSecurities(securities);
  list->RefreshItems();
  // The advised symbols are recorded so that Unregister can undo these same registrations. Items
  // still without a security get one, and their registration, in AddToDisplayOrder.
  for (const auto &[key, item] : list->Items())
    if (item->m_security) {
      item->m_security->Advise(GetSafeHwnd(), 0);
      m_advised.push_back(key);
    }
  list->RegisterWindow(GetSafeHwnd());
  UpdateDisplay();
  ApplyMainScreenFilter();
}

void CLiztAnalysis::Unregister() {
  // When the list itself is gone, there is nothing left to sign off from and just the record is
  // dropped. Emptying m_advised also means that a second call unadvises no security twice.
  Lizt *list = CurrentList();
  if (list) {
    list->RemoveWindow(GetSafeHwnd());
    for (const std::string &symbol : m_advised)
      if (LiztItem *item = list->FindItem(symbol); item && item->m_security)
        item->m_security->Unadvise(GetSafeHwnd(), 0);
  }
  m_advised.clear();
}

void CLiztAnalysis::ClearDisplay() {
  if (HasSurface()) {
    plat::ControlSurface &s = Surface();
    for (const int id : {int(kFileName),
                         int(kBranch),
                         int(kStationId),
                         int(kListId),
                         int(kAccount),
                         int(kTotalIssues),
                         int(kFillCost),
                         int(kBenchmarkValue),
                         int(kGain),
                         int(kProjectedPnL),
                         int(kExecutedPnL),
                         int(kVersusVwap),
                         int(kTargetedMoney),
                         int(kTargetedShares),
                         int(kCommittedMoney),
                         int(kCommittedShares),
                         int(kExecutedMoney),
                         int(kExecutedShares),
                         int(kTargetedCompleteMoney),
                         int(kTargetedCompleteShares),
                         int(kCommittedPctMoney),
                         int(kCommittedPctShares),
                         int(kCommittedCompleteMoney),
                         int(kCommittedCompleteShares),
                         int(kLastBuys),
                         int(kBidBuys),
                         int(kAskBuys),
                         int(kLastSells),
                         int(kBidSells),
                         int(kAskSells),
                         int(kLastCombined),
                         int(kBidCombined),
                         int(kAskCombined)})
      s.SetText(id, "");
    s.Show(kSideConflict, false);
  }
  // The key is left alone here, since Unregister still needs it. OnSelchangeComboLizt sets the new
  // one afterwards.
  Unregister();
  Tree().DeleteAllItems();
  Tree().RowsChanged();
  // The map holds handles of rows just deleted, so it must be emptied with the tree. An empty
  // display order makes the next UpdateDisplay build the rows again.
  m_rowMap.clear();
  m_displayOrder.clear();
}

void CLiztAnalysis::OnSelchangeTab() {
  Lizt *list = CurrentList();
  if (!list)
    return;
  BugOutLog(3, kLiztAnalysisSource, __LINE__, "CLiztAnalysis::OnSelchangeTab() %s", list->m_ListID.c_str());
  plat::ControlSurface &s = Surface();
  // Tab 4 is Analysis. Exactly one of the two control sets is shown, and UpdateDisplay below fills
  // that one, because the hidden set is not kept up to date.
  const bool analysis = s.GetCurSel(kTab) == 4;
  for (const int id : TabControls(false))
    s.Show(id, !analysis);
  for (const int id : TabControls(true))
    s.Show(id, analysis);
  UpdateDisplay();
}

void CLiztAnalysis::SetBaseCurrency(const std::string &currency, bool refreshNow) {
  m_baseCurrency = currency;
  if (HasSurface())
    Surface().SetText(kCurrencyNote, "Positions expressed in currency of trade, totals in " + currency +
                                         ", except where noted.  Go to Help | About Currency on the main window for "
                                         "more on currency and exchange rates.");
  if (m_layout) {
    // With EUR the two captions read "Proj P&L (EUR)" and "Exec P&L (EUR)"; the other columns keep
    // theirs.
    CTreeHeaderCtrlEx &header = Tree().m_header;
    for (const auto &[column, title] :
         {std::pair{int(kProjPnLBaseColumn), "Proj P&L ("}, std::pair{int(kExecPnLBaseColumn), "Exec P&L ("}})
      header.SetItemCaption(column, title + currency + ")");
    Tree().HeaderChanged();
  }
  if (refreshNow) {
    // Both settings are needed: zero has unchanged items rewritten at the new rate, and the
    // pending flag keeps OnTimerStep from returning at once.
    m_newestChange = 0;
    m_listChangePending = true;
    OnTimerStep();
  }
}

// ---- refresh

void CLiztAnalysis::SaveList(Lizt &list) {
  LiztCollection *lizts = m_view.lists.Lizts();
  // A nonzero result means the save failed. It is logged and the window carries on with the list
  // in memory.
  if (lizts && list.Save(lizts->Folder()) != 0)
    BugOutLog(1, kLiztAnalysisSource, __LINE__, "CLiztAnalysis: list %s could not be saved", list.m_ListName.c_str());
}

TreeItem CLiztAnalysis::FindOrAddItemRow(const LiztItem &item) {
  const std::string &symbol = item.GetSecuritySymbol();
  // The map decides whether a row exists, so a row deleted from the tree has to leave the map as
  // well, as UpdateDisplay does when it hides a completed item.
  if (const TreeItem row = RowOf(symbol))
    return row;
  CTreeCtrlEx &tree = Tree();
  const TreeItem row = tree.InsertItem(symbol);
  if (row == plat::kNoTreeItem)
    return row;
  tree.SetItemBold(row);
  m_rowMap[symbol] = row;
  return row;
}

void CLiztAnalysis::AddToDisplayOrder(LiztItem &item, Lizt &list) {
  const std::string &symbol = item.GetSecuritySymbol();
  // Each symbol is entered once, so a repeated pass over the items neither doubles a row nor
  // advises a security again.
  if (std::find(m_displayOrder.begin(), m_displayOrder.end(), symbol) != m_displayOrder.end())
    return;
  m_displayOrder.push_back(symbol);
  // An item that had no security when its list was chosen gets one now, and with it the quote
  // registration it missed in OnSelchangeComboLizt.
  if (!item.m_security)
    if (Securities *securities = m_view.lists.ListSecurities()) {
      item.m_security = securities->FindOrAdd(symbol, list.GetListID().c_str(), 0, false);
      if (item.m_security) {
        item.m_security->Advise(GetSafeHwnd(), 0);
        m_advised.push_back(symbol);
      }
    }
}

void CLiztAnalysis::UpdateDisplay() {
  // Keeps a change that arrives while the window is drawing from starting a second pass over the
  // same rows.
  if (m_updating)
    return;
  Lizt *list = CurrentList();
  if (!list || !HasSurface())
    return;
  // No path from here to the reset at the end may return early, or the flag would stay set and the
  // window would never refresh again.
  m_updating = true;
  plat::ControlSurface &s = Surface();
  // The totals are computed before the tabs below read them; the window itself only formats them.
  list->RecalculateTotals();
  list->ComputeTargetValues();
  const int tab = s.GetCurSel(kTab);
  if (tab == 4)
    ShowAnalysis(*list);
  else {
    ShowTotals(*list);
    ShowStatus(*list);
  }
  // Sending is open only while all items of the list are master orders.
  s.Enable(kSend, list->AreAllItemsMasterOrders());
  s.SetText(kTotalIssues, std::to_string(list->Items().size()));
  s.Show(kSideConflict, list->m_sideConflict);
  // Rows are added when the counts differ, as after ClearDisplay, which leaves the order empty.
  // Known symbols keep their place and new ones go to the end.
  if (m_displayOrder.size() != list->Items().size())
    for (const auto &[key, item] : list->Items()) {
      FindOrAddItemRow(*item);
      AddToDisplayOrder(*item, *list);
    }
  plat::FileTime newest = 0;
  for (const std::string &symbol : m_displayOrder) {
    LiztItem *item = list->FindItem(symbol);
    // A symbol may outlive its item in the display order; it is passed over.
    if (!item)
      continue;
    const double ratio = LiztAnalysisCompletion(*item);
    // The row leaves both the tree and the map, so that it is created anew when the item is shown
    // again. OnHideCompleted then zeroes m_newestChange to have its cells filled.
    if (ratio >= 1 && m_hideCompleted) {
      if (const TreeItem row = RowOf(symbol)) {
        Tree().DeleteItem(row);
        m_rowMap.erase(symbol);
      }
      continue;
    }
    const TreeItem row = FindOrAddItemRow(*item);
    if (row == plat::kNoTreeItem) {
      BugOutLog(1, kLiztAnalysisSource, __LINE__, "CLiztAnalysis::UpdateDisplay() No item");
      continue;
    }
    const plat::FileTime securityChange = item->m_security ? item->m_security->GetChangeTime() : 0;
    // With the newest change at 100,000,000 the limit is 95,000,000: an item changed at 96,000,000
    // is written again, one changed at 94,000,000 is not. This catches order changes stamped
    // slightly before the newest time.
    if (m_newestChange == 0 || item->m_lastChange > m_newestChange - kLiztAnalysisQuantitySlack) {
      WriteQuantityCells(row, *item);
      WriteOrderRows(row, *item);
    }
    // Prices are compared without that slack, but a change of the security counts here as well as
    // one of the item.
    if (m_newestChange == 0 || item->m_lastChange > m_newestChange || securityChange > m_newestChange)
      WritePriceCells(row, *item);
    newest = std::max({newest, item->m_lastChange, securityChange});
  }
  // Stored after the loop, because the tests inside compare with the time of the previous pass. It
  // is the time of the newest data drawn, not of the drawing.
  m_newestChange = newest;
  Tree().RowsChanged();
  m_updating = false;
}

void CLiztAnalysis::WriteQuantityCells(TreeItem row, LiztItem &item) {
  CTreeCtrlEx &tree = Tree();
  const int32_t executed = item.m_todayQuanExec + item.m_priorQuanExec;
  const double value = item.m_todayValueExec + item.m_priorValExec;
  const std::string side = SideToOrderText(item.m_side);
  // A star after the side marks an item with a side conflict.
  tree.SetItemText(row, kInstrColumn, item.m_sideConflict ? side + "*" : side);
  tree.SetItemText(row, kBenchmarkColumn, LiztAnalysisPrice(item.m_benchPrice));
  // The limit comes from the first master order. Its price text may be empty and then stays so;
  // the item's own target price is used only when there is no master order at all.
  std::string limit;
  for (DotOrder *order : item.m_orders)
    if (order->GetMasterOrder()) {
      limit = order->GetPriceText();
      break;
    }
  if (limit.empty() && !std::any_of(item.m_orders.begin(), item.m_orders.end(),
                                    [](DotOrder *order) { return order->GetMasterOrder() != nullptr; })) {
    // A target price of -1 stands for a market order, so with the on-close flag set the cell reads
    // "MKT CLO".
    limit = item.m_targetPrice == -1 ? std::string("MKT") : LiztAnalysisPrice(item.m_targetPrice);
    if (item.m_targetOnClose)
      limit += " CLO";
  }
  tree.SetItemText(row, kTentLimitColumn, limit);
  tree.SetItemText(row, kTargetQuanColumn,
                   item.m_targetQuantity == 0 ? std::string("0") : fmt::sprintf("%.0f", item.m_targetQuantity));
  // Committed is sent less cancelled plus the prior days' executions: 1000 sent, 200 cancelled and
  // 300 before give 1100. The first operand is widened so that the sum is done in 64 bits.
  tree.SetItemText(row, kCommQuanColumn,
                   std::to_string(int64_t{item.m_todayQuanSent} - item.m_QuanCan + item.m_priorQuanExec));
  tree.SetItemText(row, kExQuanColumn, std::to_string(executed));
  tree.SetItemText(row, kPendExQuanColumn, std::to_string(item.m_openQuan));
  tree.SetItemText(row, kCxlQuanColumn, "");
  // The average is value over shares, so 5000 for 200 shares gives 25; with nothing executed it is
  // 0 and not a division by zero.
  tree.SetItemText(row, kAvgExPriceColumn, LiztAnalysisPrice(executed == 0 ? 0 : value / executed));
  const double ratio = LiztAnalysisCompletion(item);
  tree.SetItemText(row, kCompleteColumn, ratio == 0 ? std::string("0") : dov::FormatMoney2(ratio * 100, true));

  // The prior days' executions.
  const std::vector<TreeItem> &children = tree.Tree().Children(row);
  // The row is recognised by its first column, so the text here and in the insert below must stay
  // the same, or each refresh would add another row.
  TreeItem prior = plat::kNoTreeItem;
  for (const TreeItem child : children)
    if (tree.GetItemColumnText(child, 0) == "PRIOR")
      prior = child;
  // The children are held by reference, so they are not read again once InsertItem may have
  // changed them.
  if (item.m_priorQuanExec != 0 || item.m_priorValExec != 0) {
    if (prior == plat::kNoTreeItem)
      prior = tree.InsertItem("PRIOR", row);
    tree.SetItemText(prior, kInstrColumn, side);
    // What was executed on prior days is committed and executed in full, hence the same number in
    // both cells and the fixed 100.0 below.
    tree.SetItemText(prior, kCommQuanColumn, std::to_string(item.m_priorQuanExec));
    tree.SetItemText(prior, kExQuanColumn, std::to_string(item.m_priorQuanExec));
    tree.SetItemText(prior, kPendExQuanColumn, "");
    tree.SetItemText(prior, kCxlQuanColumn, "");
    tree.SetItemText(prior, kAvgExPriceColumn,
                     LiztAnalysisPrice(item.m_priorQuanExec == 0 ? 0 : item.m_priorValExec / item.m_priorQuanExec));
    tree.SetItemText(prior, kCompleteColumn, "100.0");
  }
}

void CLiztAnalysis::WriteOrderRows(TreeItem row, LiztItem &item) {
  CTreeCtrlEx &tree = Tree();
  for (DotOrder *order : item.m_orders) {
    if (!order) {
      BugOutLog(1, kLiztAnalysisSource, __LINE__, "CLiztAnalysis::UpdateDisplay() No dotorder");
      continue;
    }
    // A master order is represented by the item's own row, so it gets none beneath it.
    if (order->GetMasterOrder())
      continue;
    TreeItem orderRow = plat::kNoTreeItem;
    // Orders are matched by pointer and not by label, so two orders with the same label keep
    // separate rows.
    for (const TreeItem child : tree.Tree().Children(row))
      if (tree.GetItemUserData(child) == order)
        orderRow = child;
    if (orderRow == plat::kNoTreeItem) {
      orderRow = tree.InsertItem(FormatListOrderLabel(*order), row);
      if (orderRow == plat::kNoTreeItem) {
        BugOutLog(1, kLiztAnalysisSource, __LINE__, "CLiztAnalysis::UpdateDisplay() No item");
        continue;
      }
      // This pointer is what the search above finds at the next refresh; a row without it would be
      // added again.
      if (TreeItemData *data = tree.GetItemData(orderRow))
        data->user = order;
    }
    const int64_t quantity = order->GetQuantity();
    const int64_t executed = order->GetExecutedQuantity();
    const int64_t cancelled = order->GetCancelledQuantity();
    tree.SetItemText(orderRow, kInstrColumn, order->GetSide());
    tree.SetItemText(orderRow, kCommQuanColumn, std::to_string(quantity - cancelled));
    tree.SetItemText(orderRow, kExQuanColumn, std::to_string(executed));
    tree.SetItemText(orderRow, kPendExQuanColumn, std::to_string(order->GetLeavesQuantity()));
    tree.SetItemText(orderRow, kCxlQuanColumn, std::to_string(cancelled));
    tree.SetItemText(orderRow, kAvgExPriceColumn, LiztAnalysisPrice(order->GetAveragePrice()));
    // The share is of the full quantity, cancelled shares included: 600 executed of 1000 with 400
    // cancelled shows 60 percent. The casts avoid an integer division, which would give 0 there.
    const double percent = quantity == 0 ? 0 : static_cast<double>(executed) / static_cast<double>(quantity) * 100;
    tree.SetItemText(orderRow, kCompleteColumn, percent == 0 ? std::string("_") : dov::FormatMoney2(percent, true));
  }
}

void CLiztAnalysis::WritePriceCells(TreeItem row, LiztItem &item) {
  CTreeCtrlEx &tree = Tree();
  const std::string currency = LiztAnalysisCurrencyOf(item);
  // Converts from the currency of trade to the base currency. It is applied to the two Base
  // columns alone: a P&L of 1000 at a rate of 1.25 shows as 1000 and 1250.
  const double rate = m_view.lists.CurrencyRate(currency, m_baseCurrency);
  const ListItemMoney &money = item.m_money;
  tree.SetItemText(row, kCurrencyColumn, currency);
  tree.SetItemText(row, kFillCostColumn, LiztAnalysisMoney(money.targetCost));
  // Slippage is a cost, so its sign is turned to show a gain: a slippage of 150 reads as -150.
  tree.SetItemText(row, kGainColumn, LiztAnalysisMoney(-money.targetSlippage));
  tree.SetItemText(row, kProjPnLColumn, LiztAnalysisMoney(money.targetPnL));
  tree.SetItemText(row, kExecPnLColumn, LiztAnalysisMoney(money.execPnL));
  tree.SetItemText(row, kExchRateColumn, m_view.lists.FormatRate(currency, m_baseCurrency));
  tree.SetItemText(row, kProjPnLBaseColumn, LiztAnalysisMoney(rate * money.targetPnL));
  tree.SetItemText(row, kExecPnLBaseColumn, LiztAnalysisMoney(rate * money.execPnL));
  tree.SetItemText(row, kVsVwapColumn, LiztAnalysisMoney(money.targetVsVwap));
  // What is left to execute, in money: a target cost of 50000 with 20000 executed today and before
  // leaves 30000.
  tree.SetItemText(row, kUnExecMktValColumn,
                   LiztAnalysisMoney(money.targetCost - (item.m_todayValueExec + item.m_priorValExec)));
  // Without a security the quote cells are left as they are.
  if (const Security *security = item.m_security) {
    tree.SetItemText(row, kBidColumn, LiztAnalysisPrice(security->GetBid()));
    tree.SetItemText(row, kAskColumn, LiztAnalysisPrice(security->GetAsk()));
    tree.SetItemText(row, kLastColumn, LiztAnalysisPrice(security->GetLast()));
    tree.SetItemText(row, kVwapColumn, LiztAnalysisPrice(security->GetVwap()));
    // The casts match the %ld of the format, whatever integer type the sizes have.
    tree.SetItemText(
        row, kSizeColumn,
        fmt::sprintf("%ldx%ld", static_cast<long>(security->GetBidSize()), static_cast<long>(security->GetAskSize())));
  }
  // The state: a running strategy or an open plain order is active.
  std::string state;
  bool open = false;
  int32_t strategyState = 0;
  for (DotOrder *order : item.m_orders) {
    if (MasterOrder *master = order->GetMasterOrder()) {
      if (const ParentStrategy *strategy = master->zget_pStrategy())
        strategyState = strategy->GetState();
    } else if (order->GetLeavesQuantity() > 0) {
      open = true;
    }
  }
  // An open plain order makes the item active even while its strategy is paused. With neither an
  // open order nor a strategy in one of these two states the cell is empty.
  if (strategyState == 2 || open)
    state = "Active";
  else if (strategyState == ParentStrategy::kPaused)
    state = "Paused";
  tree.SetItemText(row, kStateColumn, state);
}

void CLiztAnalysis::ShowTotals(const Lizt &list) {
  plat::ControlSurface &s = Surface();
  const ListTotals &t = list.Totals();
  // The rate runs from USD, so the totals are treated as dollar amounts here, unlike the items'
  // cells, which are in the currency of trade.
  const double r = m_view.lists.CurrencyRate("USD", m_baseCurrency);
  struct Row {
    int id;
    double net, buy, sell, both;
  };
  // The four values of a row follow the order of tabs 0 to 3 and are picked by the tab number
  // below. Gain, P&L and the VWAP comparison have no separate net figure, so Net and the combined
  // tab show the same total.
  const Row rows[] = {
      {kFillCost, t.targetCostNet, t.targetCostBuyNeg, t.targetCostSell, t.targetCostTotal},
      {kBenchmarkValue, t.benchTargetNet, t.benchTargetBuyNeg, t.benchTargetSell, t.benchTargetTotal},
      {kGain, -t.targetSlippageTotal, -t.targetSlippageBuy, -t.targetSlippageSell, -t.targetSlippageTotal},
      {kProjectedPnL, t.targetPnLTotal, t.targetPnLBuy, t.targetPnLSell, t.targetPnLTotal},
      {kExecutedPnL, t.execPnLTotal, t.execPnLBuy, t.execPnLSell, t.execPnLTotal},
      {kVersusVwap, t.targetVsVwapTotal, t.targetVsVwapBuy, t.targetVsVwapSell, t.targetVsVwapTotal},
  };
  // No selected tab, -1, is treated as Net, which also keeps the index within the four values.
  const int tab = std::clamp(s.GetCurSel(kTab), 0, 3);
  for (const Row &row : rows) {
    const double values[] = {row.net, row.buy, row.sell, row.both};
    s.SetText(row.id, LiztAnalysisMoney(r * values[tab]));
  }
}

void CLiztAnalysis::ShowStatus(const Lizt &list) {
  plat::ControlSurface &s = Surface();
  const ListTotals &t = list.Totals();
  const double r = m_view.lists.CurrencyRate("USD", m_baseCurrency);
  const int tab = std::clamp(s.GetCurSel(kTab), 0, 3);
  // These arrays use the tab order again, so the same index picks matching targeted, committed and
  // executed figures.
  const double targetedMoney[] = {t.targetCostNet2, t.targetCostBuyNeg2, t.targetCostSell2, t.targetCostAll};
  const double committedMoney[] = {t.commitCostNet, t.commitCostBuyNeg, t.commitCostSell, t.commitCostAll};
  const double executedMoney[] = {t.execValueNet, t.execValueBuyNeg, t.execValueSell, t.execValueTotal};
  const double targetedShares[] = {t.targetQuanNet, t.targetQuanBuy, t.targetQuanSellNeg, t.targetQuanTotal};
  const double committedShares[] = {t.committedQuanNet, t.committedQuanBuy, t.committedQuanSellNeg,
                                    t.committedQuanTotal};
  const double executedShares[] = {static_cast<double>(t.execQuanNet), static_cast<double>(t.execQuanBuy),
                                   static_cast<double>(t.execQuanSellNeg), static_cast<double>(t.execQuanTotal)};
  s.SetText(kTargetedMoney, LiztAnalysisMoney(r * targetedMoney[tab]));
  s.SetText(kCommittedMoney, LiztAnalysisMoney(r * committedMoney[tab]));
  s.SetText(kExecutedMoney, LiztAnalysisMoney(r * executedMoney[tab]));
  // Shares carry no currency, so the rate is left out of these three.
  s.SetText(kTargetedShares, LiztAnalysisMoney(targetedShares[tab]));
  s.SetText(kCommittedShares, LiztAnalysisMoney(committedShares[tab]));
  s.SetText(kExecutedShares, LiztAnalysisMoney(executedShares[tab]));
  const int percents[] = {kTargetedCompleteMoney, kTargetedCompleteShares, kCommittedPctMoney,
                          kCommittedPctShares,    kCommittedCompleteMoney, kCommittedCompleteShares};
  // On Net, buys and sells offset each other and a ratio would say nothing about progress: 1000
  // bought against 1000 sold nets to 0.
  if (tab == 0) {
    for (const int id : percents)
      s.SetText(id, "N/A");
    return;
  }
  // The unconverted amounts are enough here, since the rate would cancel out of the ratio. The
  // negative sign of the buy amounts cancels in the same way.
  s.SetText(kTargetedCompleteMoney, LiztAnalysisPercent(executedMoney[tab], targetedMoney[tab]));
  s.SetText(kCommittedPctMoney, LiztAnalysisPercent(committedMoney[tab], targetedMoney[tab]));
  s.SetText(kCommittedCompleteMoney, LiztAnalysisPercent(executedMoney[tab], committedMoney[tab]));
  s.SetText(kTargetedCompleteShares, LiztAnalysisPercent(executedShares[tab], targetedShares[tab]));
  s.SetText(kCommittedPctShares, LiztAnalysisPercent(committedShares[tab], targetedShares[tab]));
  s.SetText(kCommittedCompleteShares, LiztAnalysisPercent(executedShares[tab], committedShares[tab]));
}

void CLiztAnalysis::ShowAnalysis(const Lizt &list) {
  plat::ControlSurface &s = Surface();
  const ListTotals &t = list.Totals();
  const double r = m_view.lists.CurrencyRate("USD", m_baseCurrency);
  // The targets valued at last, bid and ask, for buys, sells and both together.
  const std::pair<int, double> cells[] = {
      {kLastBuys, t.targetAtLastBuy}, {kLastSells, t.targetAtLastSell}, {kLastCombined, t.targetAtLast},
      {kBidBuys, t.targetAtBidBuy},   {kBidSells, t.targetAtBidSell},   {kBidCombined, t.targetAtBid},
      {kAskBuys, t.targetAtAskBuy},   {kAskSells, t.targetAtAskSell},   {kAskCombined, t.targetAtAsk},
  };
  for (const auto &[id, value] : cells)
    s.SetText(id, dov::FormatMoney2(r * value, true));
}

// ---- changes and the timer

void CLiztAnalysis::OnQuoteChanged() {
  // Redraws at once only when the newest data drawn is over three seconds old; otherwise the next
  // timer step does it, so a burst of quotes costs one redraw. With m_newestChange at 0 the redraw
  // is immediate.
  if (Now() - m_newestChange > kLiztAnalysisQuoteWait)
    UpdateDisplay();
  else
    m_priceChangePending = true;
}

void CLiztAnalysis::OnListChanged() {
  // The same scheme as for quotes with a wait of one second.
  if (Now() - m_newestChange > kLiztAnalysisListWait)
    UpdateDisplay();
  else
    m_listChangePending = true;
}

void CLiztAnalysis::OnTimerStep() {
  // With nothing pending a timer step does no work. A waiting automatic send counts as work even
  // when no price or order has changed.
  if (!m_priceChangePending && !m_listChangePending && !m_bAutoSendChildOrders)
    return;
  // The flags are cleared before the drawing, so a change that arrives meanwhile sets them again
  // and is picked up at the next step.
  m_priceChangePending = false;
  m_listChangePending = false;
  UpdateDisplay();
  // The send requested by OpenLiztAnalysisKind runs once, on the first step after it.
  // m_autoSending keeps a timer step that fires during ProcessMultiOrder from starting the send
  // again.
  if (m_bAutoSendChildOrders && !m_autoSending) {
    m_autoSending = true;
    CTreeCtrlEx &tree = Tree();
    for (const TreeItem row : tree.Tree().VisibleItems())
      tree.SelectItem(row, plat::kTvisSelected, plat::kTvisSelected);
    ProcessMultiOrder();
    m_bAutoSendChildOrders = false;
    m_autoSending = false;
  }
}

void CLiztAnalysis::OnTimer(uintptr_t id) {
  if (id == kTimer)
    OnTimerStep();
}

void CLiztAnalysis::SortTree() {
  CTreeCtrlEx &tree = Tree();
  const int column = tree.m_nSortColumn;
  // Image 1 in the sorted column's header marks a descending order; any other image sorts
  // ascending.
  const bool ascending = tree.m_header.GetColumnImage(column) != 1;
  tree.SortChildren(column, ascending, plat::kNoTreeItem);
  m_treeFrame.SortRecursive(column, ascending, plat::kNoTreeItem);
  tree.RowsChanged();
}

void CLiztAnalysis::OnHideCompleted() {
  m_hideCompleted = Surface().GetCheck(kHideCompleted) != 0;
  // Rows that come back are created empty, so all cells have to be written. They are also added at
  // the end, which is why the tree is sorted again below.
  m_newestChange = 0;
  UpdateDisplay();
  SortTree();
}

// ---- the main screen's filter and the selection

bool CLiztAnalysis::IsItemRow(TreeItem row) const {
  // Items are the top-level rows; their orders and the PRIOR row lie beneath them.
  return row != plat::kNoTreeItem && m_treeFrame.m_tree.Tree().GetParentItem(row) == plat::kNoTreeItem;
}

std::string CLiztAnalysis::SymbolOfRow(TreeItem row) const {
  const plat::TreeControl &control = m_treeFrame.m_tree.Tree();
  // Climbs to the top-level row, so an order row yields the symbol of the item it belongs to.
  while (row != plat::kNoTreeItem && control.GetParentItem(row) != plat::kNoTreeItem)
    row = control.GetParentItem(row);
  return row == plat::kNoTreeItem ? std::string() : m_treeFrame.m_tree.GetItemColumnText(row, 0);
}

std::vector<TreeItem> CLiztAnalysis::SelectedRows() const {
  std::vector<TreeItem> rows;
  const CTreeCtrlEx &tree = m_treeFrame.m_tree;
  for (TreeItem row = tree.GetFirstSelectedItem(); row != plat::kNoTreeItem; row = tree.GetNextSelectedItem(row))
    rows.push_back(row);
  return rows;
}

void CLiztAnalysis::OnFilterChanged() { ApplyMainScreenFilter(); }

void CLiztAnalysis::ApplyMainScreenFilter() {
  Lizt *list = CurrentList();
  if (!list)
    return;
  plat::ControlSurface &s = Surface();
  // An empty symbol text with the list id filters the blotter to the whole list. With neither this
  // box nor the selection box checked, the method leaves the blotter's filters as they are.
  if (s.GetCheck(kFilterEntire)) {
    m_view.lists.SetBlotterFilters("", list->m_ListID);
    return;
  }
  if (!s.GetCheck(kFilterSelected))
    return;
  std::vector<std::string> symbols;
  for (const TreeItem row : SelectedRows()) {
    std::string symbol = SymbolOfRow(row);
    // An option symbol gets spaces for its underscores and a star at its end, so AB_C taken as an
    // option becomes "AB C*".
    if (IsOptionSymbol(symbol.c_str())) {
      std::replace(symbol.begin(), symbol.end(), '_', ' ');
      symbol += "*";
    }
    // An item and its orders may be selected together and give the same symbol, which is entered
    // once.
    if (!symbol.empty() && std::find(symbols.begin(), symbols.end(), symbol) == symbols.end())
      symbols.push_back(symbol);
  }
  // The symbols are joined by commas. With no row selected the text stays empty, which is the same
  // filter as for the entire list.
  std::string joined;
  for (const std::string &symbol : symbols)
    joined += (joined.empty() ? "" : ",") + symbol;
  m_view.lists.SetBlotterFilters(joined, list->m_ListID);
}

void CLiztAnalysis::OnSelect(int button) {
  Lizt *list = CurrentList();
  if (!list)
    return;
  plat::ControlSurface &s = Surface();
  const bool buys = s.GetCheck(kBuys) != 0;
  const bool sells = s.GetCheck(kSells) != 0;
  CTreeCtrlEx &tree = Tree();
  long selected = 0;
  // Goes over the items only; with button 0 none is picked, which clears the selection.
  for (const TreeItem row : tree.Tree().Children(plat::kNoTreeItem)) {
    const std::string symbol = tree.GetItemColumnText(row, 0);
    const LiztItem *item = list->FindItem(symbol);
    bool pick = false;
    if (item && button != 0) {
      const bool sidePasses = LiztAnalysisIsBuySide(item->m_side)    ? buys
                              : LiztAnalysisIsSellSide(item->m_side) ? sells
                                                                     : true;
      const bool option = IsOptionSymbol(symbol.c_str());
      switch (button) {
      case kSelectAll:
        pick = sidePasses;
        break;
      case kSelectOtc:
        pick = sidePasses && !option && m_view.lists.IsNasdaqSymbol(symbol);
        break;
      case kSelectListed:
        // What is left after options, Nasdaq symbols and symbols with a hyphen. A symbol such as
        // AB-C that is neither an option nor on Nasdaq is thus reached by Select All alone.
        pick = sidePasses && !option && !m_view.lists.IsNasdaqSymbol(symbol) && symbol.find('-') == std::string::npos;
        break;
      case kSelectOption:
        pick = sidePasses && option;
        break;
      default:
        break;
      }
    }
    // The state is set for picked and unpicked rows alike, so each button replaces the selection
    // and does not add to it.
    tree.SelectItem(row, pick ? unsigned{plat::kTvisSelected} : 0u, plat::kTvisSelected);
    selected += pick;
  }
  // Order and prior rows leave the selection too.
  for (const TreeItem row : SelectedRows())
    if (!IsItemRow(row))
      tree.SelectItem(row, 0, plat::kTvisSelected);
  tree.RowsChanged();
  if (button == kSelectAll)
    BugOutLog(3, kLiztAnalysisSource, __LINE__, "CLiztAnalysis::OnButtonSelectAll() Selected '%ld orders.", selected);
}

void CLiztAnalysis::OnSelectReset() {
  plat::ControlSurface &s = Surface();
  // The boxes are set before the call, though button 0 clears the selection whatever they say;
  // they count for the next select button.
  s.SetCheck(kBuys, 1);
  s.SetCheck(kSells, 1);
  OnSelect(0);
}

// ---- benchmarks

void CLiztAnalysis::OnBench(bool buys, int command) {
  Lizt *list = CurrentList();
  if (!list)
    return;
  int source = 0;
  // Turns the menu command into the source number that SetBenchmarks takes. A closed menu or an
  // unknown command is logged, and the list is neither changed nor saved.
  switch (command) {
  case CMenuButton::kFromBid:
    source = 2;
    break;
  case CMenuButton::kFromAsk:
    source = 3;
    break;
  case CMenuButton::kFromLast:
    source = 4;
    break;
  case CMenuButton::kFromPrevClose:
    source = 5;
    break;
  case CMenuButton::kFromMidpoint:
    source = 6;
    break;
  default:
    BugOutLog(1, kLiztAnalysisSource, __LINE__, "CLiztAnalysis[%s]::OnBench() called but no benchmark selection. (%d)",
              list->m_ListName.c_str(), command);
    return;
  }
  list->SetBenchmarks(buys ? 'B' : 'S', source);
  SaveList(*list);
  // A new benchmark concerns items whose change time may be old, so all cells are written again.
  m_newestChange = 0;
  UpdateDisplay();
}

void CLiztAnalysis::OnBenchReset() {
  Lizt *list = CurrentList();
  if (!list)
    return;
  list->SetBenchmarks(0, 1);
  SaveList(*list);
  m_newestChange = 0;
  UpdateDisplay();
}

// ---- closing

void CLiztAnalysis::OnCancel() {
  // The steps follow an order: the list is saved while its key still finds it, and the placement
  // and the column layout are read while the window and its header still exist.
  if (Lizt *list = CurrentList())
    SaveList(*list);
  ClearDisplay();
  // Puts the two base currency captions back to "(Base)" before the layout is read from the
  // header, so that it holds the titles of kLiztAnalysisColumns and not one such as "Proj P&L
  // (EUR)".
  SetBaseCurrency("Base", true);
  SaveWindowPlacement(kPlacementSection);
  if (m_layout) {
    m_layout->ReadFromHeader(&Tree().m_header.Items());
    m_layout->Save();
  }
  KillTimer(kTimer);
  DestroyWindow();
}

void CLiztAnalysis::OnDestroy() {
  // Also reached when the window is destroyed without OnCancel, so the timer and the registrations
  // are ended here. The flag makes this run once and tells the destructor that it is done.
  if (!m_closing) {
    m_closing = true;
    KillTimer(kTimer);
    Unregister();
    if (HasSurface())
      Surface().AttachList(kTree, nullptr);
  }
  CSizingDialog::OnDestroy();
}

bool CLiztAnalysis::PreTranslateMessage(const plat::KeyMessage &message) {
  // Accelerators 5: Ctrl+C copies the list.
  if (plat::IsCopyKeystroke(message, Services().keyboard())) {
    OnCopy();
    return true;
  }
  return CSizingDialog::PreTranslateMessage(message);
}

// ---- opening

namespace {

// The window's roles as the window port offers them, each apart; none while
// one is missing.
std::optional<LiztAnalysisRoles> LiztAnalysisRolesOffered(const WindowContext &context) {
  auto *lists = context.Find<LiztAnalysisLists>();
  auto *sends = context.Find<LiztAnalysisSends>();
  auto *orders = context.Find<LiztAnalysisOrderActions>();
  auto *strategies = context.Find<LiztAnalysisStrategyActions>();
  // LiztAnalysisRoles holds all four views together, so there is no half-filled set: one missing
  // view means no roles.
  if (!lists || !sends || !orders || !strategies)
    return std::nullopt;
  return LiztAnalysisRoles{.lists = *lists, .sends = *sends, .orders = *orders, .strategies = *strategies};
}

} // namespace

CLiztAnalysis *CLiztAnalysis::Open(const WindowContext &context) {
  plat::WindowRegistry &windows = context.services.windows();
  const std::optional<LiztAnalysisRoles> roles = LiztAnalysisRolesOffered(context);
  LiztAnalysisSlot *slot = context.Find<LiztAnalysisSlot>();
  if (!roles || !slot)
    return nullptr;
  // A window that is visible is raised and reused. One that has no handle or is hidden does not
  // count, and a new window is made.
  if (CLiztAnalysis *shown = slot->window;
      shown && shown->GetSafeHwnd() != 0 && windows.IsVisible(shown->GetSafeHwnd())) {
    windows.Show(shown->GetSafeHwnd(), plat::kSwShow);
    windows.BringToTop(shown->GetSafeHwnd());
    // Filling the combo reads the document's current list key again, which is how a window already
    // open changes to the list just asked for.
    shown->FillListCombo();
    return shown;
  }
  auto *window = new CLiztAnalysis(context.services, *roles, std::string(), slot);
  // The window frees itself when it is destroyed, so callers must not delete the returned pointer.
  window->SetAutoDelete(true);
  if (!window->Create(0))
    return nullptr;
  window->ShowWindow(plat::kSwShow);
  return window;
}

namespace {

WindowAnswer<> OpenLiztAnalysisKind(WindowContext &context, const LiztAnalysisRequest &request) {
  const LiztAnalysisRequest *asked = &request;
  // The list asked for becomes the document's current list, which the
  // window shows.
  if (!asked->listKey.empty())
    if (LiztAnalysisLists *view = context.Find<LiztAnalysisLists>())
      if (LiztCollection *lizts = view->Lizts()) {
        const auto found = lizts->Lists().find(asked->listKey);
        // An unknown key stops the opening, so the window never shows some other list in its
        // place. An empty key skips this block and keeps the current list.
        if (found == lizts->Lists().end()) {
          BugOutLog(1, kLiztAnalysisSource, __LINE__, "CLiztAnalysis: no list %s to show", asked->listKey.c_str());
          return {.opened = false, .code = 0, .output = {}};
        }
        const Lizt &list = *found->second;
        // This has to happen before Open, since FillListCombo picks the list to show from the
        // document's current key.
        view->SetCurrentList(list.m_Branch, list.m_StationID, list.m_ListID);
      }
  CLiztAnalysis *window = CLiztAnalysis::Open(context);
  if (!window)
    return {.opened = false, .code = 0, .output = {}};
  // The code is 1 only when a send was asked for and SendAllOrdersToMaster succeeded; 0 covers
  // both no request and a failed send, while opened is true in each case.
  int code = 0;
  if (asked->sendAll) {
    code = window->SendAllOrdersToMaster() ? 1 : 0;
    // The child orders wait for the master orders: the flag is set only after those went out, and
    // OnTimerStep does the sending.
    if (code == 1 && asked->autoSendChildOrders)
      window->m_bAutoSendChildOrders = true;
  }
  return {.opened = true, .code = code, .output = {}};
}

} // namespace

void RegisterLiztAnalysisWindow(WindowKinds &kinds) {
  // The five views named here are the ones Open looks for, so the two places have to change
  // together.
  kinds.Add(kLiztAnalysisKind, {.open = &OpenLiztAnalysisKind,
                                .needs = NeedsViews<LiztAnalysisLists, LiztAnalysisSends, LiztAnalysisOrderActions,
                                                    LiztAnalysisStrategyActions, LiztAnalysisSlot>()});
}

} // namespace qel
