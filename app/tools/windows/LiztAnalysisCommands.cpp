// The List Analysis window's commands on the orders behind the selected
// rows (the right click's menus), and its copy and print of the list.
#include <algorithm>
#include <ctime>
#include <set>

#include <fmt/printf.h>

#include "app/marketdata/securities/Security.h"
#include "app/orders/DotOrder.h"
#include "app/orders/MasterOrder.h"
#include "app/tools/lists/Lizt.h"
#include "app/tools/windows/LiztAnalysis.h"
#include "app/ui/controls/ListCtrlPrint.h"
#include "libdov/log/BugOut.h"
#include "platform/core/Clock.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

// Turns a right click in the tree into work on the orders behind the selected rows, and writes the
// list out as text or as a print job. A click builds a fresh menu, shows it and passes the chosen
// id to OnListCommand, which handles copy, print and plain orders and hands the remaining ids to
// RunParentCommand for parent orders. CollectSelectedOrders feeds both paths and the greying of
// the menu, so what is offered and what is acted on come from the same selection. Cancel, change
// and strategy commands fetch their orders again after a dialog has run.
constexpr const char *kLiztAnalysisCommandsSource = "LiztDisplay";

// The shared menus' entries this window has no handler for: hidden here.
constexpr int kLiztAnalysisHiddenEntries[] = {20077, 20331, 21099, 21100, 21069, 21074};

using LiztMenu = std::vector<plat::PopupMenuItem>;

// The menu for an order row, or for a focus without an item. An entry left as {} has id 0 and
// stands for a separator. The list is built on the first call and shared afterwards, so callers
// work on the copy that LiztAnalysisShownEntries makes.
const LiztMenu &LiztAnalysisMenu243() {
  static const LiztMenu menu = {
      {.id = CLiztAnalysis::kCmdChangeQuantity, .label = "Change Quantity..."},
      {.id = CLiztAnalysis::kCmdChangePrice, .label = "Change Price..."},
      {.id = CLiztAnalysis::kCmdCancelOrder, .label = "Cancel Order"},
      {},
      {.id = 20077, .label = "Change Customer..."},
      {.id = 20331, .label = "Change Order Details..."},
  };
  return menu;
}

// The menu for an item row, where the strategy commands act on the item's parent orders. A doubled
// ampersand in a label shows as one, while a single one would underline the next letter.
const LiztMenu &LiztAnalysisMenu247() {
  static const LiztMenu menu = {
      {.id = CLiztAnalysis::kCmdApplyExecute, .label = "Apply && Execute Strategy..."},
      {.id = CLiztAnalysis::kCmdApplyPause, .label = "Apply && Pause Strategy..."},
      {.id = CLiztAnalysis::kCmdExecuteStrategy, .label = "Execute Strategy"},
      {.id = CLiztAnalysis::kCmdPauseStrategy, .label = "Pause Strategy"},
      {.id = CLiztAnalysis::kCmdCancelOpen, .label = "Cancel Open Orders"},
      {.id = CLiztAnalysis::kCmdCancelOpenRemove, .label = "Cancel Open Orders && Remove Strategy"},
      {.id = CLiztAnalysis::kCmdCancelOpenComplete, .label = "Cancel Open Orders && Mark Strategy Complete"},
      {.id = CLiztAnalysis::kCmdCancelOpenPause, .label = "Cancel Open Orders && Pause Strategy"},
      {.id = CLiztAnalysis::kCmdAdjustStrategy, .label = "Adjust Strategy..."},
      {.id = CLiztAnalysis::kCmdRemoveStrategy, .label = "Remove Strategy"},
      {},
      {.id = CLiztAnalysis::kCmdApplyExecutePartial, .label = "Apply && Execute Strategy for Partial Quantity..."},
      {.id = CLiztAnalysis::kCmdApplyPausePartial, .label = "Apply && Pause Strategy for Partial Quantity..."},
      {.id = 21099, .label = "Apply && Execute Strategy for Partial Percent..."},
      {.id = 21100, .label = "Apply && Pause Strategy for Partial Percent..."},
      {},
      {.id = CLiztAnalysis::kCmdSendManualChild, .label = "Send Manual Child Order..."},
      {.id = CLiztAnalysis::kCmdSendManualChildStreet, .label = "Send Manual Child Order on the Street..."},
      {},
      {.id = CLiztAnalysis::kCmdChangeQuantity, .label = "Change Quantity..."},
      {.id = CLiztAnalysis::kCmdChangePrice, .label = "Change Price..."},
      {.id = CLiztAnalysis::kCmdCancelOrder, .label = "Cancel Order"},
      {},
      {.id = 20077, .label = "Change Customer..."},
      {.id = 20331, .label = "Change Order Details..."},
      {.id = 21069, .label = "Assign as Driver..."},
      {.id = 21074, .label = "Remove as Driver..."},
  };
  return menu;
}

// The menu without the hidden entries, and without a separator that would
// then stand first, last or beside another.
LiztMenu LiztAnalysisShownEntries(const LiztMenu &menu) {
  LiztMenu shown;
  for (const plat::PopupMenuItem &entry : menu) {
    if (std::find(std::begin(kLiztAnalysisHiddenEntries), std::end(kLiztAnalysisHiddenEntries), entry.id) !=
        std::end(kLiztAnalysisHiddenEntries))
      continue;
    // Hidden entries are skipped before this test, so a separator is compared with the last entry
    // really shown. Two separators with only hidden entries between them therefore become one.
    if (entry.id == 0 && (shown.empty() || shown.back().id == 0))
      continue;
    shown.push_back(entry);
  }
  // Needed when the hidden entries end the menu: in menu 247 the last four are all hidden, which
  // leaves their separator at the end. RightClickMenu adds its own separator next, and the two
  // would stand together without this.
  while (!shown.empty() && shown.back().id == 0)
    shown.pop_back();
  return shown;
}

// Only sets the grey mark and never clears it, so successive calls add up and their order does not
// matter. An id the menu does not hold is ignored.
void LiztAnalysisGrey(LiztMenu &menu, std::initializer_list<int> ids) {
  for (plat::PopupMenuItem &entry : menu)
    if (std::find(ids.begin(), ids.end(), entry.id) != ids.end())
      entry.grayed = true;
}

// The C library's asctime form of the local time, line end included.
std::string LiztAnalysisAscTime() {
  plat::SystemTime now;
  plat::GetLocalTime(now);
  static const char *const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char *const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // wMonth counts from 1, so adding 11 modulo 12 gives the index: 1 becomes 0 (Jan) and 12 becomes
  // 11 (Dec). The modulo also keeps a zero month or an odd weekday inside the tables. The day is
  // padded with a blank, not a zero, as asctime does.
  return fmt::sprintf("%s %s %2d %02d:%02d:%02d %d\n", kDays[now.wDayOfWeek % 7], kMonths[(now.wMonth + 11) % 12],
                      now.wDay, now.wHour, now.wMinute, now.wSecond, now.wYear);
}

} // namespace

// The flag picks one of two sets that never overlap: true takes orders that have a MasterOrder,
// false those that have none. Orders of the other sort are dropped silently, so the result can be
// empty although rows are selected, and callers must test for that.
LiztOrderSet CLiztAnalysis::CollectSelectedOrders(bool parents) {
  LiztOrderSet orders;
  Lizt *list = CurrentList();
  if (!list)
    return orders;
  std::set<DotOrder *> seen;
  const auto take = [&](DotOrder *order) {
    // The insert stands last so that only an order that passed the other tests is marked as seen.
    // With an item row holding A and B selected together with B's own row, the result is A, B and
    // not A, B, B.
    if (!order || (order->GetMasterOrder() != nullptr) != parents || !seen.insert(order).second)
      return;
    orders.push_back(order);
  };
  CTreeCtrlEx &tree = Tree();
  for (const TreeItem row : SelectedRows()) {
    LiztItem *item = list->FindItem(SymbolOfRow(row));
    if (!item)
      continue;
    if (IsItemRow(row)) {
      for (DotOrder *order : item->m_orders)
        take(order);
      continue;
    }
    // An order row's order counts while its item still holds it.
    auto *linked = static_cast<DotOrder *>(tree.GetItemUserData(row));
    // Until the item's list is found to hold it, the pointer is only compared, never followed,
    // because the order may be gone while its row remains. A row without user data adds nothing.
    if (linked && std::find(item->m_orders.begin(), item->m_orders.end(), linked) != item->m_orders.end())
      take(linked);
  }
  return orders;
}

LiztMenu CLiztAnalysis::RightClickMenu() {
  Lizt *list = CurrentList();
  if (!list)
    return {};
  // Only the focused row decides which menu appears, while the greying and the commands look at
  // all the selected rows.
  const TreeItem focused = Tree().Tree().GetSelectedItem();
  bool itemMenu = false;
  if (IsItemRow(focused)) {
    const std::string symbol = SymbolOfRow(focused);
    itemMenu = !symbol.empty() && list->FindOrAddItem(symbol) != nullptr;
  }
  LiztMenu menu = LiztAnalysisShownEntries(itemMenu ? LiztAnalysisMenu247() : LiztAnalysisMenu243());
  menu.push_back({});
  menu.push_back({.id = kCmdStockPnc, .label = "&Stock PNC..."});
  menu.push_back({.id = kCmdPrint, .label = "&Print..."});
  if (!itemMenu)
    return menu;
  // On an item row the plain order commands stay visible but greyed; they are offered on order
  // rows, through menu 243.
  LiztAnalysisGrey(menu, {kCmdCancelOrder, kCmdChangeQuantity, kCmdChangePrice});
  const LiztOrderSet parents = CollectSelectedOrders(true);
  if (!m_view.strategies.CanApplyStrategy(parents))
    LiztAnalysisGrey(menu, {kCmdApplyExecute, kCmdApplyPause});
  // Every command here needs a strategy already in place, so a single selected parent without one
  // greys them all. Cancel Open Orders is not in the set and depends on the running test below.
  if (!m_view.strategies.AllOrdersHaveStrategy(parents))
    LiztAnalysisGrey(menu, {kCmdPauseStrategy, kCmdExecuteStrategy, kCmdRemoveStrategy, kCmdCancelOpenRemove,
                            kCmdCancelOpenComplete, kCmdCancelOpenPause, kCmdAdjustStrategy});
  // Execute and Pause exclude each other: if all strategies run, there is nothing to execute,
  // otherwise Pause is greyed. A mix of running and paused parents counts as not running, so
  // Execute stays open unless another test has greyed it.
  if (m_view.strategies.AllStrategiesRunning(parents))
    LiztAnalysisGrey(menu, {kCmdExecuteStrategy, kCmdCancelOpen});
  else
    LiztAnalysisGrey(menu, {kCmdPauseStrategy});
  if (m_view.lists.IsAfterMarketClose())
    LiztAnalysisGrey(menu, {kCmdApplyExecute, kCmdApplyPause, kCmdExecuteStrategy});
  return menu;
}

void CLiztAnalysis::OnTreeCtrlRClick() {
  Lizt *list = CurrentList();
  if (!list)
    return;
  BugOutLog(3, kLiztAnalysisCommandsSource, __LINE__, "CLiztAnalysis::OnTreeCtrlRClick() %s", list->m_ListID.c_str());
  const LiztMenu menu = RightClickMenu();
  // At the click: the tree's point on the screen.
  const plat::Rect tree = Surface().GetControlScreenRect(kTree);
  // The stored click point is relative to the tree, so the tree's screen corner is added to it.
  // The call returns the chosen id, and 0 means the menu was closed without a choice.
  const int command = Services().menus().TrackPopupMenu(menu, tree.left + Tree().m_rightClickX,
                                                        tree.top + Tree().m_rightClickY, GetSafeHwnd());
  if (command != 0)
    OnListCommand(command);
}

void CLiztAnalysis::OnListCommand(int command) {
  switch (command) {
  case kCmdCopy:
    OnCopy();
    return;
  case kCmdPrint:
    OnPrint();
    return;
  case kCmdChangePrice:
    ChangePrice();
    return;
  case kCmdCancelOrder:
  case kCmdChangeQuantity: {
    if (!CurrentList())
      return;
    // Each cancel or change may run boxes: the orders are found again by
    // key, and one gone meanwhile is passed over.
    std::vector<std::string> keys;
    // Only keys are kept here, because a box run for one order can let another be removed, and a
    // stored pointer to that one would then dangle.
    for (DotOrder *order : CollectSelectedOrders(false))
      keys.push_back(order->GetOrderKey());
    if (keys.empty()) {
      MessageBox(command == kCmdCancelOrder ? "No orders to cancel." : "No orders to change.", "", plat::kMbOk);
      return;
    }
    // Settled once before the loop, so the same answer goes with each cancel. For a quantity
    // change the left side is false and ConfirmCancel is not called.
    const bool confirm = command == kCmdCancelOrder && m_view.orders.ConfirmCancel();
    for (const std::string &key : keys) {
      DotOrder *order = m_view.orders.FindOrder(key);
      if (!order)
        continue;
      if (command == kCmdCancelOrder)
        m_view.orders.CancelOrder(*order, confirm, GetSafeHwnd());
      else
        m_view.orders.ChangeOrder(*order, GetSafeHwnd());
    }
    return;
  }
  case kCmdStockPnc: {
    std::vector<std::string> symbols;
    for (DotOrder *order : CollectSelectedOrders(false))
      symbols.push_back(order->GetDisplaySymbol());
    // The symbols were copied as strings first, so no order pointer is held while the windows
    // open.
    for (const std::string &symbol : symbols)
      m_view.orders.OpenStockPointNClick(symbol);
    return;
  }
  default:
    RunParentCommand(command);
  }
}

void CLiztAnalysis::ChangePrice() {
  Lizt *list = CurrentList();
  if (!list)
    return;
  const ListTotals &totals = list->Totals();
  const LiztOrderSet orders = CollectSelectedOrders(false);
  // The zero test must come first, since it keeps the division from running with a zero target. A
  // list with nothing committed gets the same message as an empty selection.
  if (totals.targetQuanTotal == 0 || !(totals.committedQuanTotal / totals.targetQuanTotal > 0) || orders.empty()) {
    MessageBox("No orders to change.", "", plat::kMbOk);
    return;
  }
  m_view.lists.SetCurrentList(list->m_Branch, list->m_StationID, list->m_ListID);
  // The flag is up exactly while the change dialog runs its own loop, so code entered from that
  // loop can tell that it is open.
  m_changeLiztOpen = true;
  const bool opened = m_view.orders.RunChangeLizt(orders, GetSafeHwnd());
  m_changeLiztOpen = false;
  if (!opened)
    MessageBox("No orders to change.", "", plat::kMbOk);
}

void CLiztAnalysis::RunParentCommand(int command) {
  if (!CurrentList())
    return;
  const LiztOrderSet parents = CollectSelectedOrders(true);
  // An item whose orders are all plain ones gives no parents, so the message can appear even with
  // rows selected.
  if (parents.empty()) {
    MessageBox("No orders selected.", "", plat::kMbOk);
    return;
  }
  switch (command) {
  case kCmdApplyExecute:
  case kCmdApplyPause:
  case kCmdApplyExecutePartial:
  case kCmdApplyPausePartial:
    ApplyStrategy(command == kCmdApplyExecute || command == kCmdApplyExecutePartial,
                  command == kCmdApplyExecutePartial || command == kCmdApplyPausePartial);
    return;
  case kCmdExecuteStrategy:
  case kCmdPauseStrategy:
    m_view.strategies.SetStrategyState(command == kCmdExecuteStrategy, parents);
    return;
  case kCmdCancelOpen:
  case kCmdCancelOpenComplete:
    m_view.strategies.ResetStrategy(command == kCmdCancelOpenComplete, parents);
    return;
  case kCmdCancelOpenPause:
    // Pausing comes before the reset, so the strategy is already told to stop when its open orders
    // are cancelled. The false passed to ResetStrategy leaves out the marking as complete.
    m_view.strategies.SetStrategyState(false, parents);
    m_view.strategies.ResetStrategy(false, parents);
    return;
  case kCmdCancelOpenRemove:
  case kCmdRemoveStrategy:
    m_view.strategies.RemoveStrategy(command == kCmdCancelOpenRemove, parents);
    return;
  case kCmdAdjustStrategy:
    m_view.strategies.AdjustStrategy(parents);
    return;
  case kCmdSendManualChild:
    OnSendManualSlaveorder();
    return;
  case kCmdSendManualChildStreet:
    m_view.strategies.SendManualChildOrders(true, parents, false, GetSafeHwnd());
    return;
  default:
    BugOutLog(1, kLiztAnalysisCommandsSource, __LINE__, "CLiztAnalysis: command %d has no handler here", command);
  }
}

// A partial quantity of -1 means that no partial amount was asked for. The quantity is asked
// before the strategy, and leaving either dialog ends the command with nothing applied.
void CLiztAnalysis::ApplyStrategy(bool run, bool partial) {
  int32_t partialQuantity = -1;
  if (partial) {
    int32_t available = -1;
    int32_t lot = -1;
    for (DotOrder *order : CollectSelectedOrders(true)) {
      MasterOrder *master = order->GetMasterOrder();
      const int32_t free = master ? master->GetAvailableQuantity() : 0;
      // One typed quantity serves all the parents, so the smallest available amount is the limit;
      // -1 marks that none has been read yet. With 500 and 300 available and lots of 100 and 10,
      // the dialog gets a limit of 300 and a lot of 10.
      available = available < 0 ? free : std::min(available, free);
      const Security *security = order->GetSecurity();
      const int32_t unit = security && security->GetLotSize() > 0 ? security->GetLotSize() : 100;
      lot = lot < 0 ? unit : std::min(lot, unit);
    }
    // The lower bounds replace the -1 marks if no parent was found, giving a lot of 1 and nothing
    // available.
    const std::optional<int32_t> typed = m_view.orders.AskPartialQuantity(std::max(lot, 1), std::max(available, 0));
    if (!typed)
      return;
    partialQuantity = *typed;
  }
  const std::optional<StrategyApplyChoice> choice = m_view.orders.ChooseStrategy(GetSafeHwnd());
  if (!choice || !choice->ok || !choice->strategyTemplate)
    return;
  // The dialogs ran the loop: the selection's orders are taken afresh.
  const LiztOrderSet parents = CollectSelectedOrders(true);
  if (!parents.empty())
    m_view.strategies.ApplyStrategy(*choice, run, parents, partialQuantity);
}

// ---- copy and print

std::string CLiztAnalysis::CopyText() {
  Lizt *list = CurrentList();
  if (!list || list->Items().empty())
    return {};
  static constexpr int kCopied[] = {
      kSymbolColumn,     kInstrColumn,     kTargetQuanColumn,  kCommQuanColumn,  kExQuanColumn, kPendExQuanColumn,
      kAvgExPriceColumn, kCompleteColumn,  kLastColumn,        kBidColumn,       kAskColumn,    kSizeColumn,
      kVwapColumn,       kBenchmarkColumn, kFillCostColumn,    kTentLimitColumn, kGainColumn,   kProjPnLColumn,
      kExecPnLColumn,    kVsVwapColumn,    kUnExecMktValColumn};
  std::string text = kCopyHeader;
  CTreeCtrlEx &tree = Tree();
  // Rows follow the window's display order and cover items only, without the order rows under
  // them. A symbol whose item has left the list is skipped.
  for (const std::string &symbol : m_displayOrder) {
    LiztItem *item = list->FindItem(symbol);
    if (!item)
      continue;
    const TreeItem row = FindOrAddItemRow(*item);
    text += '\n';
    // The cells follow kCopied, which must keep the order of the names in kCopyHeader; a column
    // added to one needs its place in the other. State, cancelled quantity, currency, exchange
    // rate and the two base currency results are left out.
    for (size_t i = 0; i < std::size(kCopied); ++i) {
      if (i > 0)
        text += '\t';
      text += tree.GetItemColumnText(row, kCopied[i]);
    }
  }
  return text;
}

void CLiztAnalysis::OnCopy() {
  Lizt *list = CurrentList();
  if (!list)
    return;
  // Tested here as well as in CopyText, so that the trader gets a message and the clipboard is not
  // overwritten with empty text.
  if (list->Items().empty()) {
    MessageBox("No items in this list to copy.", "", plat::kMbOk);
    return;
  }
  if (!Services().clipboard().SetText(CopyText()))
    BugOutLog(1, kLiztAnalysisCommandsSource, __LINE__, "CLiztAnalysis::OnCopy() the clipboard took nothing");
}

void CLiztAnalysis::OnPrint() {
  Lizt *list = CurrentList();
  if (!list)
    return;
  CListCtrlPrint job(Services(), GetSafeHwnd());
  job.m_strJobName = kTitle;
  job.m_pList = &Tree();
  job.m_strTitle = fmt::sprintf("List Name = %s            \r\n\r\n", list->m_ListName);
  // The time text ends with a line break, which puts the note on a footer line of its own.
  job.m_strFooter = LiztAnalysisAscTime() + kPrintNote;
  job.m_strPageFormat = "Page %d of %d";
  job.Print();
}

} // namespace qel
