// How the blotter answers the user: clicks and double clicks on rows, the
// expand button, the row context menu (which menu, what is added, what is
// greyed), sorting by a header click, the keys and the selection notices.
#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "app/blotter/GroupRows.h"
#include "app/blotter/olvItem.h"
#include "app/blotter/olvItemManager.h"
#include "app/blotter/windows/OrderListView.h"
#include "app/orders/DotOrder.h"
#include "app/ui/controls/ColumnLayout.h"
#include "libdov/log/BugOut.h"
#include "libdov/settings/IniSettings.h"
#include "libdov/text/NewYorkTime.h"
#include "platform/ui/controls/TreeSelection.h"
#include "platform/ui/kernel/WindowServices.h"

namespace qel {

namespace {

using ClkEntry = COrderListView::MenuEntry;

ClkEntry ClkItem(int id, const char *label) { return ClkEntry{id, label, false, {}}; }
ClkEntry ClkSeparator() { return ClkEntry{}; }
// A popup carries id 0 and is recognised by its non-empty entry list, so it can't be chosen or
// greyed as a command itself.
ClkEntry ClkPopup(const char *label, std::vector<ClkEntry> entries) {
  return ClkEntry{0, label, false, std::move(entries)};
}

// The eight cent steps of "Change Limit".
constexpr int kClkCentSteps[] = {20343, 20337, 20344, 20338, 20339, 20340, 20341, 20342};

// The eight ids here are the ones in kClkCentSteps. ChooseContextMenu greys the steps through that
// table, so a step added here has to be added there too.
ClkEntry ClkChangeLimit() {
  return ClkPopup("Change Limit",
                  {ClkItem(20343, "Up 1 Cent"), ClkItem(20337, "Up 2 Cents"), ClkItem(20344, "Up 5 Cents"),
                   ClkItem(20338, "Up 10 Cents"), ClkSeparator(), ClkItem(20339, "Down 1 Cent"),
                   ClkItem(20340, "Down 2 Cents"), ClkItem(20341, "Down 5 Cents"), ClkItem(20342, "Down 10 Cents")});
}

// Menus 241 (sells) and 242 (buys) differ only in the two quote entries.
std::vector<ClkEntry> ClkOpenOrderMenu(bool buy) {
  // The two quote commands go by the side of the quote, not by the action: 20222 is "Join the Bid"
  // for a buy but "Hit the Bid" for a sell, and 20223 is the offer in both. The label changes with
  // the side while the id keeps its quote.
  return {ClkItem(20016, "Change Quantity..."),
          ClkSeparator(),
          ClkItem(20017, "Change Price..."),
          ClkChangeLimit(),
          buy ? ClkItem(20222, "Join the Bid") : ClkItem(20223, "Join the Offer"),
          buy ? ClkItem(20223, "Take the Offer") : ClkItem(20222, "Hit the Bid"),
          ClkItem(20220, "Go to Market"),
          ClkSeparator(),
          ClkItem(20015, "Cancel Order"),
          ClkSeparator(),
          ClkItem(20077, "Change Customer..."),
          ClkItem(20331, "Change Order Details...")};
}

bool ClkIsOneOf(int value, std::initializer_list<int> values) {
  for (int v : values)
    if (v == value)
      return true;
  return false;
}

// The entries are copied out of the list behind a new separator, so the caller must have something
// in the menu already or it would open with a separator.
void ClkAppendSeparatorAnd(std::vector<ClkEntry> &menu, std::initializer_list<ClkEntry> entries) {
  menu.push_back(ClkSeparator());
  menu.insert(menu.end(), entries);
}

// The result of GrayMenuCommand is dropped on purpose: a command the menu does not hold is passed
// over, so one list of ids can serve menus that contain only part of it.
void ClkGrayAll(std::vector<ClkEntry> &menu, std::initializer_list<int> commands) {
  for (int command : commands)
    COrderListView::GrayMenuCommand(menu, command);
}

} // namespace

// Builds a fresh vector on each call, so the caller can grey and append without changing what the
// next right click gets. An unknown number gives an empty menu, which ChooseContextMenu treats as
// no menu.
std::vector<COrderListView::MenuEntry> COrderListView::LoadContextMenu(int menuId) {
  switch (menuId) {
  case 171:
    return {ClkItem(20077, "Change Customer..."), ClkItem(20029, "Allocate Orders..."), ClkSeparator(),
            ClkItem(21157, "Mark Order"), ClkItem(20035, "Move Order")};
  case 182:
    return {ClkItem(184, "Cancel Spray")};
  case 241:
    return ClkOpenOrderMenu(false);
  case 242:
    return ClkOpenOrderMenu(true);
  case 243:
    return {ClkItem(20016, "Change Quantity..."), ClkItem(20017, "Change Price..."),
            ClkItem(20015, "Cancel Order"),       ClkSeparator(),
            ClkItem(20077, "Change Customer..."), ClkItem(20331, "Change Order Details...")};
  // Menus 244, 246 and 452 get no PNC or detail entries: ChooseContextMenu returns before it adds
  // them.
  case 244:
    return {ClkItem(20046, "Change Basket..."), ClkItem(20047, "Back Out Basket..."),
            ClkItem(20044, "Cancel Basket...")};
  case 246:
    return {ClkItem(20061, "Change List..."),
            ClkItem(20060, "Cancel List..."),
            ClkSeparator(),
            ClkItem(20366, "Apply && Execute Strategy..."),
            ClkItem(20367, "Apply && Pause Strategy..."),
            ClkItem(20368, "Execute Strategy"),
            ClkItem(20369, "Pause Strategy"),
            ClkItem(20370, "Cancel Open Orders"),
            ClkItem(20371, "Cancel Open Orders && Remove Strategy"),
            ClkItem(20372, "Cancel Open Orders  && Mark Strategy Complete"),
            ClkItem(20307, "Cancel Open Orders && Pause Strategy"),
            ClkItem(20374, "Remove Strategy"),
            ClkSeparator(),
            ClkItem(20375, "Send Manual Child Order..."),
            ClkItem(20376, "Send Manual Child Order on the Street...")};
  // Many labels match those of menu 246 but the ids differ, for example "Execute Strategy" is
  // 20231 here and 20368 there. The list rules and the parent rules in ChooseContextMenu therefore
  // each grey their own set of ids.
  case 247:
    return {ClkItem(20232, "Apply && Execute Strategy..."),
            ClkItem(20216, "Apply && Pause Strategy..."),
            ClkItem(20231, "Execute Strategy"),
            ClkItem(20217, "Pause Strategy"),
            ClkItem(20244, "Cancel Open Orders"),
            ClkItem(20229, "Cancel Open Orders && Remove Strategy"),
            ClkItem(20262, "Cancel Open Orders && Mark Strategy Complete"),
            ClkItem(20326, "Cancel Open Orders && Pause Strategy"),
            ClkItem(20241, "Adjust Strategy..."),
            ClkItem(20230, "Remove Strategy"),
            ClkSeparator(),
            ClkItem(20430, "Apply && Execute Strategy for Partial Quantity..."),
            ClkItem(20428, "Apply && Pause Strategy for Partial Quantity..."),
            ClkItem(21099, "Apply && Execute Strategy for Partial Percent..."),
            ClkItem(21100, "Apply && Pause Strategy for Partial Percent..."),
            ClkSeparator(),
            ClkItem(20240, "Send Manual Child Order..."),
            ClkItem(20249, "Send Manual Child Order on the Street..."),
            ClkSeparator(),
            ClkItem(20016, "Change Quantity..."),
            ClkItem(20017, "Change Price..."),
            ClkItem(20015, "Cancel Order"),
            ClkSeparator(),
            ClkItem(20077, "Change Customer..."),
            ClkItem(20331, "Change Order Details..."),
            ClkItem(21069, "Assign as Driver..."),
            ClkItem(21074, "Remove as Driver...")};
  case 309:
    return {ClkItem(20350, "Cancel Spread..."), ClkSeparator(), ClkItem(20017, "Change Price..."),   ClkChangeLimit(),
            ClkItem(20220, "Go to Market"),     ClkSeparator(), ClkItem(20077, "Change Customer...")};
  // A single & in a label marks the access key and && shows one ampersand, so the last entry reads
  // P&L.
  case 335:
    return {ClkItem(20416, "&Pause"), ClkItem(20417, "&Unpause"), ClkItem(20418, "&Stop"), ClkItem(20419, "P&&L...")};
  case 417:
    return {ClkItem(20015, "Cancel Order")};
  case 446:
    return {ClkItem(21157, "Mark Order"), ClkItem(20035, "Move Order")};
  case 452:
    return {ClkItem(21225, "Cancel Order List...")};
  case 483:
    return {ClkItem(20062, "Cancel Cross"), ClkItem(20077, "Change Customer...")};
  case 1011:
    return {ClkItem(191, "Cancel Ping")};
  default:
    return {};
  }
}

// Searches depth first and returns the first match, going into popups but not returning a popup
// itself. The pointer refers into the menu passed in and is good only while that vector lives and
// is not changed. Id 0 is refused, since a popup without entries would otherwise match it.
const COrderListView::MenuEntry *COrderListView::FindMenuCommand(const std::vector<MenuEntry> &menu, int command) {
  for (const MenuEntry &entry : menu) {
    if (!entry.popup.empty()) {
      if (const MenuEntry *found = FindMenuCommand(entry.popup, command))
        return found;
    } else if (entry.id == command && command != 0) {
      return &entry;
    }
  }
  return nullptr;
}

// Greys every entry with this id, in popups too, and tells whether there was one. Greying is one
// way: nothing in this code clears the mark again, so several rules can hit the same entry in any
// order.
bool COrderListView::GrayMenuCommand(std::vector<MenuEntry> &menu, int command) {
  bool any = false;
  for (MenuEntry &entry : menu) {
    // The recursive call stands before "|| any" so that it runs even when an earlier entry has
    // matched; the other way round, later popups would be skipped.
    if (!entry.popup.empty())
      any = GrayMenuCommand(entry.popup, command) || any;
    else if (entry.id == command && command != 0) {
      entry.grayed = true;
      any = true;
    }
  }
  return any;
}

// Works from the facts alone, which OnRClick gathers beforehand. It picks a base menu, then
// appends and greys by the selection flags, then adds the common tail. An entry can be greyed only
// once it is in the menu, so a rule that greys must come after the one that appends. A result with
// menuId 0 means that no menu is shown.
COrderListView::MenuChoice COrderListView::ChooseContextMenu(const MenuChoiceFacts &facts) {
  const SelectionFlags &f = facts.flags;
  const bool sprayOrPing = facts.rowKind == kOlvSpray || facts.rowKind == kOlvPing;
  // A row of another kind still counts as a cross when its side text contains CROSS in capitals,
  // anywhere in the text.
  const bool cross = facts.rowKind == kOlvCrossOrder || facts.rowSide.find("CROSS") != std::string::npos;

  MenuChoice choice;
  // With several rows the clicked row's own menu number is ignored and the first matching flag
  // wins, so the order of the tests matters: open rows that are parents get 247 before the spread
  // test is reached. Rows that are neither all done nor all open, and do not qualify for 171, get
  // no menu.
  if (facts.selected > 1) {
    if (f.m_bSelAllExecuted && !f.m_bSelAnyOpen)
      choice.menuId = 171;
    else if (f.m_bSelAllDone)
      choice.menuId = 446;
    else if (!f.m_bSelAllOpen)
      return {};
    else if (f.m_bSelAllParent)
      choice.menuId = 247;
    else if (f.m_bSelAllSpread)
      choice.menuId = 309;
    else
      choice.menuId = f.m_bSelAnyCrossLeg ? 483 : 243;
  } else if (cross) {
    // An open cross gets 483. One that is no longer open gets 171 if something was executed, say
    // 100 shares, and 446 if the executed quantity is 0.
    choice.menuId = facts.rowOpen ? 483 : (facts.rowExecuted > 0 ? 171 : 446);
  } else {
    choice.menuId = facts.rowMenu;
  }
  if (choice.menuId == 0)
    return {};
  // A reference into the result, so each change below lands in what is returned.
  std::vector<MenuEntry> &menu = choice.entries;
  menu = LoadContextMenu(choice.menuId);
  // A row may name a menu number that LoadContextMenu does not know; that ends like number 0, with
  // no menu.
  if (menu.empty())
    return {};

  // Of the menus a single cross can get, 446 is the one without "Change Customer...", so it is
  // added here. A cross order row sends its own command, 20319, while a row known as a cross by
  // its side text sends the usual 20077.
  if (cross && choice.menuId == 446)
    menu.push_back(ClkItem(facts.rowKind == kOlvCrossOrder ? 20319 : 20077, "Change Customer..."));
  if (sprayOrPing)
    menu.push_back(ClkItem(20077, "Change Customer..."));
  if (f.m_bSelAllBasket)
    ClkAppendSeparatorAnd(menu, {ClkItem(20046, "Change Basket..."), ClkItem(20044, "Cancel Basket...")});
  // With a parent among the orders the quantity command is greyed, if the base menu has it at all.
  if (f.m_bSelAllList) {
    ClkAppendSeparatorAnd(menu, {ClkItem(20061, "Change List..."), ClkItem(20060, "Cancel List...")});
    if (f.m_bSelAnyParent)
      GrayMenuCommand(menu, 20016);
  }
  // Pause, unpause and stop are greyed for pairs that are not active; the P&L entry stays usable.
  if (f.m_bSelAllPair && !f.m_bSelPairsActive)
    ClkGrayAll(menu, {20416, 20417, 20418});
  if (f.m_bSelAllListRows) {
    // A single list row that is not ready gets no menu at all, even though one has been built by
    // now. With several rows this test is skipped and the greying below decides.
    if (facts.selected <= 1 && !facts.listRowReady)
      return {};
    if (!facts.listCanApply)
      ClkGrayAll(menu, {20366, 20367});
    if (!facts.listAllHaveStrategy)
      ClkGrayAll(menu, {20369, 20368, 20374, 20371, 20372, 20307});
    // The two states exclude each other: while all strategies run, execute and "Cancel Open
    // Orders" are greyed, otherwise pause is. Without a strategy pause may already be grey from
    // the rule above, which does no harm.
    if (facts.listAllRunning)
      ClkGrayAll(menu, {20368, 20370});
    else
      GrayMenuCommand(menu, 20369);
    // After the close nothing can be started from here, but pause, cancel and remove keep the
    // state they got above.
    if (facts.afterMarketClose)
      ClkGrayAll(menu, {20366, 20367, 20368});
  }
  // The same pattern as for lists, with the ids of menu 247. The flag can also be set for a single
  // row whose own menu is another one; commands missing there are simply not greyed, while the
  // short locate and cross entries are still appended.
  if (f.m_bSelAllParent) {
    if (!f.m_bSelAllStrategyReady)
      ClkGrayAll(menu, {20232, 20216, 20428, 20430, 21100, 21099});
    if (!f.m_bSelAllHaveStrategy)
      ClkGrayAll(menu, {20217, 20231, 20230, 20229, 20262, 20326, 20241});
    if (f.m_bSelAllStrategyRunning)
      ClkGrayAll(menu, {20231, 20244});
    else
      GrayMenuCommand(menu, 20217);
    if (facts.afterMarketClose)
      ClkGrayAll(menu, {20232, 20216, 20231});
    if (f.m_bSelAllShortSale)
      ClkAppendSeparatorAnd(menu, {ClkItem(20381, "Apply Short Locate Code...")});
    if (f.m_bSelCrossable)
      ClkAppendSeparatorAnd(menu, {ClkItem(21238, "Cross Selected Orders...")});
  }
  if (f.m_bSelAllManual) {
    // Both entries are appended first and then greyed by state. A selection flagged both all
    // executed and all open keeps both usable; one with nothing executed can be filled but not
    // busted.
    ClkAppendSeparatorAnd(
        menu, {ClkItem(20084, "Fi&ll Order on the Street..."), ClkItem(20083, "Bust Order on the Street...")});
    if (f.m_bSelAllExecuted && !f.m_bSelAllOpen)
      GrayMenuCommand(menu, 20084);
    if (!f.m_bSelAllExecuted)
      GrayMenuCommand(menu, 20083);
  }
  // One child order in the selection is enough to grey the quantity change for the whole
  // selection.
  if (f.m_bSelAnyChild)
    GrayMenuCommand(menu, 20016);
  if (f.m_bSelAllInChain)
    ClkAppendSeparatorAnd(menu, {ClkItem(20259, "Cancel Replace Chain...")});
  // The cent steps need either plain limit orders that are all stocks or options, or exactly one
  // spread that is flagged as executed. Otherwise the steps are greyed and the "Change Limit"
  // popup still opens.
  const bool stepsAllowed = (f.m_bSelAllPlainLimit && f.m_bSelAllStockOrOption) ||
                            (facts.selected == 1 && f.m_bSelAllSpread && f.m_bSelAllExecuted);
  if (!stepsAllowed)
    for (int step : kClkCentSteps)
      GrayMenuCommand(menu, step);

  // Basket and list menus end here. Whatever should appear in them has to be added above this
  // line.
  if (ClkIsOneOf(choice.menuId, {244, 246, 452}))
    return choice;
  menu.push_back(ClkSeparator());
  // Crosses, sprays and pings are tested by kind as well as by menu number, because a cross can
  // carry a menu that ordinary orders share, such as 171 or 446.
  if (!ClkIsOneOf(choice.menuId, {335, 417, 1011, 182}) && !cross && !sprayOrPing)
    menu.push_back(ClkItem(20336, "Copy Order to PNC..."));
  menu.push_back(ClkItem(20312, "Launch PNC..."));
  menu.push_back(ClkItem(21070, "Launch Option PNC Lite..."));
  if (choice.menuId != 335)
    menu.push_back(ClkItem(20302, "Launch Stock Order Bar..."));
  // makeSpread is read from the settings by OnRClick only when the selection shares one
  // underlying, so the two conditions go together.
  if (f.m_bSelSameUnderlying && facts.makeSpread)
    menu.push_back(ClkItem(21078, "Make Spread..."));
  if (!ClkIsOneOf(choice.menuId, {182, 1011}) && !sprayOrPing)
    menu.push_back(ClkItem(20359, "Show Order Details..."));
  // The stock order bar stays usable if a stock is selected or the clicked row's security type
  // contains a capital S. Menu 335 has no such entry, and there the call changes nothing.
  if (!f.m_bSelAnyStock && facts.rowSecType.find('S') == std::string::npos)
    GrayMenuCommand(menu, 20302);
  return choice;
}

// --- Clicks.

namespace {

constexpr int kClkVkPrior = 0x21; // Page Up
constexpr int kClkVkNext = 0x22;  // Page Down
// The highest tab that Ctrl+Page Down can reach in OnKeyDown.
constexpr int kClkMessagesTab = 4;
// A "Tree" column this narrow or narrower is sized to its contents.
constexpr int kClkNarrowTreeWidth = 70;

// The keys after which OnKeyDown marks the visible page stale and OnKeyUp reports the security of
// the selected row.
bool ClkIsPagingKey(int key) {
  return key == kClkVkPrior || key == kClkVkNext || key == plat::kVkEnd || key == plat::kVkHome || key == plat::kVkUp ||
         key == plat::kVkDown;
}

} // namespace

void COrderListView::OnClick(int row, int column, int x) {
  SetCurrentGroupsFromSelection();
  olvItem *item = SelectionItemAtRow(row);
  if (!item)
    return;
  // Needs column 0, a row with children and an x on the expand box for that depth. The selection
  // is kept as row numbers, and opening or closing a branch moves the rows below it, so the old
  // numbers would stand for other items; hence the DeselectAll after the toggle.
  if (column == 0 && item->GetChildCount() > 0 && IsOnExpandButton(item->GetDepth(), x)) {
    ToggleExpand(row);
    DeselectAll();
  }
  if (DotOrder *order = item->GetOrder())
    m_selection.m_pSelectionHost->SetCurrentSecurity(order->GetSymbol());
  m_selection.m_bSelStale = true;
}

// A double click on the account opens the customer's P&L and one on the symbol the point and click
// window, but the latter only if the order has a master order. An empty account or any other
// column falls through to the item's own handling.
void COrderListView::OnDblClick(int row, int column) {
  olvItem *item = SelectionItemAtRow(row);
  if (!item)
    return;
  if (DotOrder *order = item->GetOrder()) {
    if (column == olvColumn::kAcct && !order->GetAccount().empty()) {
      m_selection.m_pSelectionHost->OpenCustomerPL(order->GetAccount());
      return;
    }
    if (column == olvColumn::kSymbol && order->GetMasterOrder()) {
      m_selection.m_pSelectionHost->OpenPointAndClickForItem(*item);
      return;
    }
  }
  item->OnDoubleClick();
}

void COrderListView::LaunchPointNClickForRow(olvItem &row) {
  if (m_parts.m_pBusinessLogic)
    m_parts.m_pBusinessLogic->LaunchPointNClick({&row});
}

// The desk's rows (crosses, sprays, pings) move themselves; any other row
// is moved by the blotter logic. stay keeps it on the tab in view.
void COrderListView::MoveRowByHand(olvItem &item, bool stay) {
  // For these three kinds a right click means stay and a right double click means move, so stay is
  // turned into the matching call on the item. Other rows stay where they are if there is no
  // blotter logic.
  const int kind = item.GetKind();
  if (kind == kOlvCrossOrder || kind == kOlvSpray || kind == kOlvPing) {
    if (stay)
      item.OnRightClick();
    else
      item.OnRightDoubleClick();
  } else if (m_parts.m_pBusinessLogic) {
    m_parts.m_pBusinessLogic->MoveItem(&item, stay);
  }
}

// Moves a row only if it is the one selected row and its kLvsQuan is 0 or less. Anything still
// above 0 is refused.
void COrderListView::OnRDblClick(int row) {
  olvItem *item = SelectionItemAtRow(row);
  if (!item || m_list.m_selectedRows.size() != 1 || item->GetInt(olvColumn::kLvsQuan) > 0)
    return;
  MoveRowByHand(*item, false);
}

// Returns the number of the menu that was shown, even when the user picks nothing from it, and 0
// when there was no row or no menu.
int COrderListView::OnRClick(int row, int x, int y) {
  olvItem *item = SelectionItemAtRow(row);
  if (!item)
    return 0;
  m_selection.m_bSelStale = true;
  if (m_list.m_selectedRows.size() == 1 && item->GetInt(olvColumn::kLvsQuan) <= 0)
    MoveRowByHand(*item, true); // a finished row stays on the tab it is shown on

  // Everything the choice depends on is collected here, so that ChooseContextMenu needs neither
  // the rows nor the clock nor the settings.
  MenuChoiceFacts facts;
  facts.flags = GetSelectionFlags();
  facts.selected = m_list.m_selectedRows.size();
  facts.rowKind = item->GetKind();
  facts.rowOpen = item->IsOpen();
  facts.rowExecuted = item->GetInt(olvColumn::kExQuan);
  facts.rowSide = item->GetText(olvColumn::kSide);
  facts.rowSecType = item->GetText(olvColumn::kSecType);
  facts.rowMenu = item->GetContextMenu();
  // The list facts are worked out only if every selected row is a list. listRowReady speaks for
  // the clicked row alone, the other three for the orders of all selected lists together.
  if (facts.flags.m_bSelAllListRows) {
    if (auto *list = dynamic_cast<olvLizt *>(item))
      facts.listRowReady = list->AllOrdersAreParentOrders();
    // A set, so an order reached through more than one selected list is checked once.
    std::set<DotOrder *> listOrders;
    GetOrdersOfSelectedLists(listOrders);
    const std::vector<DotOrder *> orders(listOrders.begin(), listOrders.end());
    facts.listCanApply = CanApplyStrategy(&orders);
    facts.listAllHaveStrategy = AllOrdersHaveStrategy(&orders);
    facts.listAllRunning = AllStrategiesRunning(&orders);
  }
  facts.afterMarketClose = dov::IsAfterMarketClose();
  if (facts.flags.m_bSelSameUnderlying) {
    // Read and written back: anything but 1 is stored as 0.
    const int makeSpread = dov::GetIniInt("OptionPointNClick", "MakeSpread", 0);
    // Opening the menu thus writes the setting: a stored 2 becomes 0, and so does a missing key,
    // which reads as the default 0.
    dov::WriteIniInt("OptionPointNClick", "MakeSpread", makeSpread == 1 ? 1 : 0);
    facts.makeSpread = makeSpread == 1;
  }
  // Done before the menu goes up and before its command runs; it also happens when no menu
  // follows.
  SetCurrentGroupsFromSelection();
  const MenuChoice choice = ChooseContextMenu(facts);
  if (choice.menuId == 0)
    return 0;
  // A command of 0 means nothing was picked. The pick is looked up again in the menu, so an id
  // that is greyed or not in it is dropped. OnSelectionCommand gets the command first, and the
  // host receives it only if that returns false.
  if (const int command = m_selection.m_pSelectionHost->TrackPopupMenu(choice.entries, x, y)) {
    const MenuEntry *entry = FindMenuCommand(choice.entries, command);
    if (entry && !entry->grayed && !OnSelectionCommand(command))
      m_selection.m_pSelectionHost->RouteCommand(command);
  }
  return choice.menuId;
}

void COrderListView::OnHeaderRClick(int column, int x, int y) {
  // Cleared first, so that a click outside the columns does not leave the column of an earlier
  // menu behind. The real column is set before HeaderMenu is called and is still there when
  // OnHeaderMenuCommand runs.
  m_marks.m_nHeaderMenuColumn = -1;
  if (column < 0 || column >= ColumnCount())
    return;
  m_marks.m_nHeaderMenuColumn = column;
  std::vector<MenuEntry> menu;
  for (const plat::ListMenuItem &entry : HeaderMenu())
    menu.push_back(MenuEntry{entry.id, entry.label, false, {}});
  if (menu.empty())
    return;
  if (const int command = m_selection.m_pSelectionHost->TrackPopupMenu(menu, x, y))
    OnHeaderMenuCommand(command);
}

// Returns true only if the click led to a sort; a disabled header, a sort under way or a missing
// item manager gives false.
bool COrderListView::OnHeaderItemClick(int column) {
  if (m_parts.m_host.DisableViewHeaderLClick())
    return false;
  // One sort at a time: a click from a nested loop during a sort or a
  // relayout is dropped, not queued.
  if (m_view.m_nSortBusy > 0 || !m_parts.m_pItemManager)
    return false;
  // Raised by hand and lowered at the end, so no return may be put in between, or later header
  // clicks would be refused for good. RelayoutRows counts on top of it: 0, 1, 2 during the
  // relayout, back to 1, then 0.
  ++m_view.m_nSortBusy;
  m_view.m_nLastSortedColumn = column;
  m_parts.m_pItemManager->SetSortColumn(column);
  // Kept in the layout; written with its next storing.
  if (m_parts.m_pColumnLayout)
    for (int key = 0; key < 3; ++key) {
      // Copied after SetSortColumn, so the layout gets the keys with this click already in them.
      m_parts.m_pColumnLayout->m_nSortColumn[key] = m_parts.m_pItemManager->GetSortColumns()[static_cast<size_t>(key)];
      m_parts.m_pColumnLayout->m_bSortAscending[key] =
          m_parts.m_pItemManager->GetSortAscending()[static_cast<size_t>(key)];
    }
  m_parts.m_pItemManager->Sort();
  // Without a document or during start-up the items are sorted but the rows are not laid out here.
  if (m_parts.m_host.HasDocument() && !m_parts.m_host.IsStartUpMode()) {
    RelayoutRows(true);
    UpdateItemCount();
  }
  --m_view.m_nSortBusy;
  return true;
}

void COrderListView::OnHeaderReleasedCapture() {
  StoreHeaderInLayout();
  plat::ListHeaderItem *tree = m_parts.m_header.GetItem(olvColumn::kTree);
  // A width of 70 is refitted, 71 is left as the user set it. With no nested rows the new width is
  // 21 plus the image size, and each further level adds one indent.
  if (tree && tree->width <= kClkNarrowTreeWidth && m_parts.m_pItemManager) {
    // The deepest row laid out sets the width its expand box and image need.
    int deepest = 0;
    for (int row = 0; row < m_parts.m_pItemManager->GetRowCount(); ++row)
      if (olvItem *item = SelectionItemAtRow(row))
        deepest = std::max(deepest, item->GetDepth());
    tree->width = deepest * olvview::kExpandIndent + 21 + ImageSize();
    // Stored a second time because the first call ran before the width was changed.
    StoreHeaderInLayout();
  }
  NotifyHeaderChanged();
  CaptureColumnSelection();
}

// When several rows change at once, the first one decides which security becomes current.
// Deselecting marks the selection stale and reports nothing.
void COrderListView::OnODStateChanged(int firstRow, bool selected) {
  m_selection.m_bSelStale = true;
  if (!selected)
    return;
  olvItem *item = SelectionItemAtRow(firstRow);
  if (DotOrder *order = item ? item->GetOrder() : nullptr)
    m_selection.m_pSelectionHost->SetCurrentSecurity(order->GetSymbol());
}

// Finds the first row from the top whose order name equals the text exactly, case included, and
// gives -1 if there is none. A row without an item ends the search at once.
int COrderListView::OnODFindItem(const std::string &text) const {
  if (text.empty() || !m_parts.m_pItemManager)
    return -1;
  const int rows = static_cast<int>(m_parts.m_pItemManager->GetRows().size());
  for (int row = 0; row < rows; ++row) {
    olvItem *item = SelectionItemAtRow(row);
    if (!item)
      return -1;
    if (item->GetText(olvColumn::kOrderName) == text)
      return row;
  }
  return -1;
}

void COrderListView::OnKeyDown(int virtualKey, bool ctrlDown) {
  if (ctrlDown && (virtualKey == kClkVkPrior || virtualKey == kClkVkNext)) {
    // The tab is clamped at both ends: Page Down on tab 4 gives 5 and is brought back to 4, so at
    // the end SelectTab is called with the tab already in view. The row keys below are not handled
    // in this case.
    const int tab = m_view.m_nTab + (virtualKey == kClkVkNext ? 1 : -1);
    m_parts.m_host.SelectTab(tab < kTabOpen ? kTabOpen : (tab > kClkMessagesTab ? kClkMessagesTab : tab));
    return;
  }
  if (ClkIsPagingKey(virtualKey))
    m_marks.m_bVisiblePageStale = true;
  // The set is ordered, so with several rows selected Enter toggles the topmost one.
  if (virtualKey == plat::kVkReturn && !m_list.m_selectedRows.empty())
    ToggleExpand(*m_list.m_selectedRows.begin());
}

// Reports the security on release of the key, and only for a single selected row, so extended
// selections do not switch it.
void COrderListView::OnKeyUp(int virtualKey) {
  if (!ClkIsPagingKey(virtualKey) || m_list.m_selectedRows.size() != 1)
    return;
  olvItem *item = SelectionItemAtRow(*m_list.m_selectedRows.begin());
  if (DotOrder *order = item ? item->GetOrder() : nullptr)
    m_selection.m_pSelectionHost->SetCurrentSecurity(order->GetSymbol());
}

// --- The list's gestures.

void COrderListView::RepaintSelectionChange(const std::set<int> &before) {
  // Called after the selection has been changed, with a copy of it from before. It repaints one
  // span that covers every row whose state differs: from {2, 5} to {5, 9} the rows 2 and 9 differ,
  // so 2 to 9 is notified, the unchanged row 5 included.
  if (before == m_list.m_selectedRows)
    return;
  m_selection.m_bSelStale = true;
  int first = -1;
  int last = -1;
  const auto note = [&](const std::set<int> &rows, const std::set<int> &other) {
    for (int row : rows)
      if (!other.count(row)) {
        first = first < 0 ? row : std::min(first, row);
        last = std::max(last, row);
      }
  };
  // Run both ways round, once for the rows that left the selection and once for those that joined
  // it.
  note(before, m_list.m_selectedRows);
  note(m_list.m_selectedRows, before);
  if (first >= 0)
    NotifyRowsChanged(first, last);
}

// Only the selection and the focus row change on the press; clicks and menus follow in
// OnRowRelease. A right press inside the selection leaves it whole, so the menu applies to all its
// rows.
void COrderListView::OnRowPress(int row, bool left, unsigned keys) {
  if (!SelectionItemAtRow(row))
    return;
  const std::set<int> before = m_list.m_selectedRows;
  const bool ctrl = (keys & plat::kMkControl) != 0;
  const bool shift = (keys & plat::kMkShift) != 0;
  if (!left) {
    // A right press on a row outside the selection selects it alone.
    if (!m_list.m_selectedRows.count(row)) {
      m_list.m_selectedRows.clear();
      m_list.m_selectedRows.insert(row);
      m_list.m_nFocusRow = row;
    }
  } else if (shift && m_list.m_nFocusRow >= 0) {
    // The focus row is the anchor and does not move here. With the focus on 3, Shift on 7 selects
    // 3 to 7, and Shift on 1 after that selects 1 to 3. With Ctrl held as well the range is added
    // to what was selected.
    if (!ctrl)
      m_list.m_selectedRows.clear();
    for (int r = std::min(m_list.m_nFocusRow, row); r <= std::max(m_list.m_nFocusRow, row); ++r)
      if (SelectionItemAtRow(r))
        m_list.m_selectedRows.insert(r);
  } else if (ctrl) {
    // erase returns 0 if the row was not selected, and then it is inserted: a toggle. The row
    // becomes the anchor for a later Shift press either way, even when it has just been
    // deselected.
    if (!m_list.m_selectedRows.erase(row))
      m_list.m_selectedRows.insert(row);
    m_list.m_nFocusRow = row;
  } else {
    m_list.m_selectedRows.clear();
    m_list.m_selectedRows.insert(row);
    m_list.m_nFocusRow = row;
  }
  RepaintSelectionChange(before);
}

void COrderListView::OnRowRelease(int row, bool left, unsigned /*keys*/, bool dragged, int x, int y) {
  // A release that ends a drag is no click, so neither the current security nor a menu follows
  // from it.
  if (dragged)
    return;
  // Column -1 keeps OnClick out of its expand branch, which needs column 0.
  if (left)
    OnClick(row, -1, x);
  else
    OnRClick(row, x, y);
}

void COrderListView::OnRowDoubleClick(int row, int column, bool onExpander) {
  if (!onExpander)
    OnDblClick(row, column);
}

// Moves a single selection with Up and Down, then runs the key down and key up handling in one go.
// The move has to come first, so that OnKeyUp reports the security of the new row.
void COrderListView::OnRowKey(int virtualKey, unsigned keys) {
  const bool ctrl = (keys & plat::kMkControl) != 0;
  if (!ctrl && (virtualKey == plat::kVkUp || virtualKey == plat::kVkDown) && m_parts.m_pItemManager) {
    const int rows = static_cast<int>(m_parts.m_pItemManager->GetRows().size());
    // Without a focus row the move starts from row 0: Down goes to row 1, while Up would give -1
    // and is refused.
    const int from = m_list.m_nFocusRow >= 0 ? m_list.m_nFocusRow : 0;
    const int to = virtualKey == plat::kVkUp ? from - 1 : from + 1;
    if (to >= 0 && to < rows && SelectionItemAtRow(to)) {
      const std::set<int> before = m_list.m_selectedRows;
      m_list.m_selectedRows.clear();
      m_list.m_selectedRows.insert(to);
      m_list.m_nFocusRow = to;
      RepaintSelectionChange(before);
    }
  }
  OnKeyDown(virtualKey, ctrl);
  OnKeyUp(virtualKey);
}

// --- Rows, selection and filters.

namespace {

using ClkLock = std::lock_guard<plat::CriticalSection>;

// The trace level for the duration of a scope, put back on every way out.
class ClkTraceLevel {
public:
  explicit ClkTraceLevel(int level) : m_saved(dov::GetBugOutTraceLevel()) { dov::SetBugOutTraceLevel(level); }
  ~ClkTraceLevel() { dov::SetBugOutTraceLevel(m_saved); }
  // A copy would put the saved level back a second time, possibly after someone else had changed
  // it.
  ClkTraceLevel(const ClkTraceLevel &) = delete;
  ClkTraceLevel &operator=(const ClkTraceLevel &) = delete;

private:
  int m_saved;
};

constexpr int kClkExpandTraceLevel = 20;
constexpr size_t kClkMaxFilterText = 63;
// The columns a filter can name: the fixed ones and the extra fields.
constexpr int kClkFilterColumns = olvColumn::kFirstExtraField + olvColumn::kMaxExtraFields;

// Counts a sort or relayout under way, so that a click from a nested loop
// is refused meanwhile.
class ClkBusy {
public:
  // Holds a reference, so the counter must outlive the object. Nested use is fine, since each
  // object takes back only its own step.
  explicit ClkBusy(int &counter) : m_counter(counter) { ++m_counter; }
  ~ClkBusy() { --m_counter; }
  ClkBusy(const ClkBusy &) = delete;
  ClkBusy &operator=(const ClkBusy &) = delete;

private:
  int &m_counter;
};

} // namespace

void COrderListView::OnHeaderFilterChange(int column, const std::string &text) {
  // Changes that arrive while the columns are being set up are not filters typed by the user and
  // are ignored.
  if (m_marks.m_bSettingUpColumns || !m_parts.m_pItemManager || column < 0)
    return;
  // Cut to 63 characters first, then stripped of white space at the end only: "AB  " becomes "AB",
  // " AB" keeps its leading blank, and a text of blanks becomes an empty filter. The cast is
  // needed because isspace is undefined for negative char values.
  std::string filter = text.substr(0, kClkMaxFilterText);
  while (!filter.empty() && std::isspace(static_cast<unsigned char>(filter.back())))
    filter.pop_back();
  m_parts.m_pItemManager->SetColumnFilter(filter, column);
  StoreHeaderInLayout();
  m_marks.m_bShownSetChanged = true;
  m_marks.m_bTotalsStale = true;
  m_marks.m_bFilterStateStale = true;
  // Looks through all columns, not just the changed one, since another column may still carry a
  // filter after this one is cleared.
  bool anyEntry = false;
  for (int c = 0; c < kClkFilterColumns && !anyEntry; ++c)
    anyEntry = m_parts.m_pItemManager->GetColumnFilter(c) != nullptr;
  // The report window follows the filter either way: the reports the last
  // filter hid come back once it is cleared.
  m_parts.m_host.PostToReporter(nullptr, {});
  if (!anyEntry)
    return;
  DeselectAll();
  m_view.m_nToolTipRow = -1;
  UpdateItemCount();
}

void COrderListView::ClearFilters() {
  for (int i = 0; i < m_parts.m_header.GetItemCount(); ++i) {
    plat::ListHeaderItem *item = m_parts.m_header.GetItem(i);
    if (!item || item->filter.empty())
      continue;
    // The header's text is emptied here, and the call below passes the empty filter on to the item
    // manager and the layout. That call does its full work for each column that had a filter.
    item->filter.clear();
    OnHeaderFilterChange(i, {});
  }
  m_columns.m_bColumnsCacheStale = true;
  DeselectAll();
  m_marks.m_bShownSetChanged = true;
  m_marks.m_bTotalsStale = true;
  m_marks.m_bFilterStateStale = true;
}

void COrderListView::RefreshAfterSettings(bool startupMode) {
  InvalidateAll();
  // A tab outside the range from kTabOpen to kTabCancelled is set to 0, for which no view filter
  // is applied; the method then ends after the repaint.
  if (m_view.m_nTab < kTabOpen || m_view.m_nTab > kTabCancelled)
    m_view.m_nTab = 0;
  if (m_view.m_nTab == 0 || startupMode || !m_parts.m_pItemManager)
    return;
  m_parts.m_pItemManager->SetViewFilter(static_cast<int16_t>(m_view.m_nTab));
  UpdateItemCount();
  DeselectAll();
  m_marks.m_bVisiblePageStale = true;
  m_marks.m_bTotalsStale = true;
  m_marks.m_bShownSetChanged = true;
}

void COrderListView::DeselectAll() {
  m_selection.m_bSelStale = true;
  if (m_list.m_selectedRows.empty())
    return;
  // The ends are read before the set is cleared, and the rows are notified after it, so that a
  // repaint finds them unselected. Rows between the two that were not selected are repainted as
  // well.
  const int first = *m_list.m_selectedRows.begin();
  const int last = *m_list.m_selectedRows.rbegin();
  m_list.m_selectedRows.clear();
  NotifyRowsChanged(first, last);
}

void COrderListView::RestoreSelection(const std::vector<olvItem *> &items) {
  // Nothing selected and nothing to select: the selection stands.
  if (items.empty() && m_list.m_selectedRows.empty())
    return;
  // If the same items are already selected in the same order, the selection is left alone and
  // nothing is repainted.
  if (GetSelectedItems() == items)
    return;
  DeselectAll();
  for (olvItem *item : items)
    if (item && item->GetDisplayLine() >= 0)
      SetRowSelected(item->GetDisplayLine(), true);
  m_selection.m_bSelStale = true;
}

void COrderListView::RelayoutRows(bool keepSelection) {
  if (!m_parts.m_pItemManager)
    return;
  ClkBusy busy(m_view.m_nSortBusy);
  // The items are remembered, not their row numbers, because the relayout gives them new numbers.
  // RestoreSelection then looks up each item's new line.
  const olvRowList selected = keepSelection ? GetSelectedItems() : olvRowList();
  m_parts.m_pItemManager->GetRoot().SetDisplayLine(kLineRelayout, false);
  if (keepSelection)
    RestoreSelection(selected);
}

// Flips the row's branch, lays it out again, recounts the rows and then updates the item count, in
// that order, since the count depends on the layout. Row 0 is the root and takes its direct
// children along. The raised trace level is put back on the early return too.
void COrderListView::ToggleExpand(int row) {
  ClkTraceLevel trace(kClkExpandTraceLevel);
  olvItem *item = SelectionItemAtRow(row);
  if (!item)
    return;
  if (row == 0) {
    olvItem &root = *item;
    const bool expanded = !root.IsExpanded();
    root.SetExpanded(expanded);
    for (int i = 0; i < root.GetChildCount(); ++i) {
      olvItem *child = root.GetChild(i);
      if (!child || child->GetChildCount() == 0)
        continue;
      const int kind = child->GetKind();
      // Opening the root leaves orders, executions and busts as they are, so their details do not
      // unfold; closing it closes every child that has children of its own.
      if (expanded &&
          (kind == kOlvStandAloneOrder || kind == kOlvSlaveOrder || kind == kOlvExecution || kind == kOlvBust))
        continue;
      // Its branch is laid out again with the root's, below.
      child->SetExpanded(expanded);
    }
    root.SetDisplayLine(0, false);
  } else {
    item->SetExpanded(!item->IsExpanded());
    item->SetDisplayLine(kLineRelayout, false);
  }
  {
    // The lock covers just the recount and is released before UpdateItemCount.
    ClkLock lock(m_parts.m_pItemManager->GetLock());
    m_parts.m_pItemManager->RecountRows();
  }
  UpdateItemCount();
}

void COrderListView::OnSortOrders() {
  if (!m_parts.m_pItemManager || !m_parts.m_pColumnLayout || m_view.m_nSortBusy > 0)
    return;
  // The dialog works on the column layout itself. If it is cancelled, the method ends before
  // anything is sorted or counted as busy.
  if (!m_parts.m_host.RunSortDialog(*m_parts.m_pColumnLayout, m_parts.m_header))
    return;
  ClkBusy busy(m_view.m_nSortBusy);
  // Taken before the sort and put back at the very end, because the relayout that would otherwise
  // keep the selection is skipped without a document or during start-up.
  const olvRowList saved = GetSelectedItems();
  // The keys are pushed from the last to the first: the dialog's first key
  // ends as the primary one. A key pushed twice turns descending.
  std::vector<int> pushes = {olvColumn::kSubAcct, olvColumn::kBoothID, olvColumn::kSubAcct};
  // With the dialog's keys 5 ascending, 8 descending and none (-1), the pushes after the three
  // fixed ones are 8, 8, 5: column 5 sorts first, then 8 descending. The fixed pushes come before
  // these and so rank behind whatever the user chose.
  for (int key = 2; key >= 0; --key) {
    const int column = m_parts.m_pColumnLayout->m_nSortColumn[key];
    if (column < 0)
      continue;
    pushes.push_back(column);
    if (!m_parts.m_pColumnLayout->m_bSortAscending[key])
      pushes.push_back(column);
  }
  for (int column : pushes)
    m_parts.m_pItemManager->SetSortColumn(column);
  StoreHeaderInLayout();
  m_parts.m_pItemManager->Sort();
  if (m_parts.m_host.HasDocument() && !m_parts.m_host.IsStartUpMode()) {
    RelayoutRows(true);
    UpdateItemCount();
  }
  RestoreSelection(saved);
}

} // namespace qel
