// The trader's own working orders worked from the point-and-click window's
// book: the order menus of a right click, the cancel buttons and the drag of
// an order's row to another price level. Everything goes through the
// station's working-order view, as the blotter's own commands do.
#include <string>
#include <vector>

#include "app/trading/windows/StockPncWorkingOrdersView.h"
#include "app/trading/windows/StockPointNClick.h"
#include "libdov/text/NumberText.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

using Cmd = CStockPointNClick::OrderCommand;

// An item left at its defaults has id 0 and no label, and it stands for the dividing line between
// groups of commands.
plat::PopupMenuItem StockPncMenuSeparator() { return {}; }

// Built as a popup for OrderMenu. The ids must stay in step with StockPncStepCents, which turns a
// picked id back into its cents: an id listed here but without a case there would count as 0
// cents, and OnOrderMenuCommand would then look for it in its own switch and drop it in the
// default branch.
std::vector<plat::PopupMenuItem> StockPncChangeLimitMenu() {
  return {{.id = Cmd::kUp1Cent, .label = "Up 1 Cent"},
          {.id = Cmd::kUp2Cents, .label = "Up 2 Cents"},
          {.id = Cmd::kUp5Cents, .label = "Up 5 Cents"},
          {.id = Cmd::kUp10Cents, .label = "Up 10 Cents"},
          StockPncMenuSeparator(),
          {.id = Cmd::kDown1Cent, .label = "Down 1 Cent"},
          {.id = Cmd::kDown2Cents, .label = "Down 2 Cents"},
          {.id = Cmd::kDown5Cents, .label = "Down 5 Cents"},
          {.id = Cmd::kDown10Cents, .label = "Down 10 Cents"}};
}

// The price step of a Change Limit command; 0 for any other command.
int StockPncStepCents(int command) {
  // The sign carries the direction, so a single call serves both halves of the submenu: kUp5Cents
  // gives 5 and kDown5Cents gives -5.
  switch (command) {
  case Cmd::kUp1Cent:
    return 1;
  case Cmd::kUp2Cents:
    return 2;
  case Cmd::kUp5Cents:
    return 5;
  case Cmd::kUp10Cents:
    return 10;
  case Cmd::kDown1Cent:
    return -1;
  case Cmd::kDown2Cents:
    return -2;
  case Cmd::kDown5Cents:
    return -5;
  case Cmd::kDown10Cents:
    return -10;
  default:
    return 0;
  }
}

} // namespace

// A menu number other than the sell and buy ones gets the short form, without price steps, joins,
// hits or market. The sell and buy menus share their items except for the pair in the middle,
// whose labels and order depend on the side.
std::vector<plat::PopupMenuItem> CStockPointNClick::OrderMenu(int menu) {
  const plat::PopupMenuItem quantity{.id = Cmd::kChangeQuantity, .label = "Change Quantity..."};
  const plat::PopupMenuItem price{.id = Cmd::kChangePrice, .label = "Change Price..."};
  const plat::PopupMenuItem cancel{.id = Cmd::kCancelOrder, .label = "Cancel Order"};
  const plat::PopupMenuItem customer{.id = Cmd::kChangeCustomer, .label = "Change Customer..."};
  const plat::PopupMenuItem details{.id = Cmd::kChangeOrderDetails, .label = "Change Order Details..."};
  if (menu != kStockPncSellOrderMenu && menu != kStockPncBuyOrderMenu)
    return {quantity, price, cancel, StockPncMenuSeparator(), customer, details};
  // The parent of the submenu has id 0 because it is no command itself; ShowOrderMenu takes 0 as
  // nothing picked.
  const plat::PopupMenuItem limit{.id = 0, .label = "Change Limit", .popup = StockPncChangeLimitMenu()};
  const plat::PopupMenuItem market{.id = Cmd::kGoToMarket, .label = "Go to Market"};
  std::vector<plat::PopupMenuItem> items{quantity, StockPncMenuSeparator(), price, limit, StockPncMenuSeparator()};
  if (menu == kStockPncSellOrderMenu) {
    items.push_back({.id = Cmd::kJoinTheOffer, .label = "Join the Offer"});
    items.push_back({.id = Cmd::kHitTheBid, .label = "Hit the Bid"});
  } else {
    // The command ids name the side of the quote, not the label: for a buy order the bid is its
    // own side, so kHitTheBid reads "Join the Bid" and kJoinTheOffer reads "Take the Offer".
    // OnOrderMenuCommand can therefore handle both menus without knowing the order's side.
    items.push_back({.id = Cmd::kHitTheBid, .label = "Join the Bid"});
    items.push_back({.id = Cmd::kJoinTheOffer, .label = "Take the Offer"});
  }
  items.push_back(market);
  items.push_back(StockPncMenuSeparator());
  items.push_back(cancel);
  items.push_back(StockPncMenuSeparator());
  items.push_back(customer);
  items.push_back(details);
  return items;
}

// The menu opens at the top left corner of the clicked list's control, not at the mouse position.
// The order it will act on is not passed along: OnOrderMenuCommand reads it from
// m_oneClick.menuOrder, which must be set before this call.
void CStockPointNClick::ShowOrderMenu(int menu, StockPncClickList list) {
  const int control = list == StockPncClickList::kAsk      ? kAskList
                      : list == StockPncClickList::kLadder ? kLadderList
                                                           : kBidList;
  const plat::Rect at = Surface().GetControlScreenRect(control);
  const int picked = Services().menus().TrackPopupMenu(OrderMenu(menu), at.left, at.top, GetSafeHwnd());
  // Zero means the menu was dismissed.
  if (picked != 0)
    OnOrderMenuCommand(picked);
}

// Acts on the order remembered for the menu, and does nothing without a working-order view or a
// remembered key. The key is copied, so the command keeps its order even if menuOrder changes
// while it runs.
void CStockPointNClick::OnOrderMenuCommand(int id) {
  StockPncWorkingOrdersView *orders = m_view.WorkingOrders();
  const std::string key = m_oneClick.menuOrder;
  if (!orders || key.empty())
    return;
  // Price steps are handled ahead of the switch. As 0 is the answer for other commands, a real
  // step must never be 0 cents.
  if (const int cents = StockPncStepCents(id); cents != 0) {
    orders->StepOrderPrice(key, cents);
    return;
  }
  switch (id) {
  case Cmd::kChangeQuantity:
    orders->ChangeQuantity(key);
    return;
  case Cmd::kChangePrice:
    orders->ShowChangePrice(key);
    return;
  case Cmd::kJoinTheOffer:
    // The transmit setting is read when the command runs, so a change to it counts from the next
    // pick.
    orders->JoinTheOffer(key, orders->ConfirmOrderTransmit());
    return;
  case Cmd::kHitTheBid:
    orders->HitTheBid(key, orders->ConfirmOrderTransmit());
    return;
  case Cmd::kGoToMarket:
    orders->GoToMarket(key);
    return;
  case Cmd::kCancelOrder:
    orders->CancelOrder(key, orders->ConfirmCancel());
    return;
  case Cmd::kChangeCustomer:
    orders->ChangeCustomer(key);
    return;
  case Cmd::kChangeOrderDetails:
    orders->ChangeOrderDetails(key);
    return;
  default:
    return;
  }
}

// Tries three things in turn: a selected order, then the first own order found on each side, then
// a message that there is nothing to cancel.
void CStockPointNClick::OnCancelOrders() {
  StockPncWorkingOrdersView *orders = m_view.WorkingOrders();
  if (!orders)
    return;
  // A selected order goes alone, the ask side's first.
  for (std::string *selected : {&m_oneClick.askOrder, &m_oneClick.bidOrder}) {
    if (selected->empty())
      continue;
    // The pointer refers to the selection itself, so the key has to be copied before the clear or
    // an empty key would be cancelled. The selection is gone even if the user then declines, and
    // the next press moves on to the other orders.
    const std::string key = *selected;
    selected->clear();
    orders->CancelOrder(key, orders->ConfirmCancel());
    return;
  }
  // Rows without an order key are passed over; an empty string means that the side holds no own
  // order.
  const auto firstOwn = [](const std::vector<BookRow> &rows) {
    for (const BookRow &row : rows)
      if (!row.orderKey.empty())
        return row.orderKey;
    return std::string();
  };
  const std::string bid = firstOwn(m_sides.bids);
  const std::string ask = firstOwn(m_sides.asks);
  if (bid.empty() && ask.empty()) {
    MessageBox("There aren't any orders to cancel.", kStockPncBoxCaption,
               plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
    return;
  }
  // With an order on one side only, the question is left to CancelOrder.
  if (bid.empty() || ask.empty()) {
    orders->CancelOrder(bid.empty() ? ask : bid, orders->ConfirmCancel());
    return;
  }
  // With two orders, one joint question replaces two separate ones. CancelDescription leaves its
  // bracket open, which is why a ")" is added after each text. If either order has gone in the
  // meantime, neither is cancelled.
  if (orders->ConfirmCancel()) {
    const std::optional<std::string> bidText = orders->CancelDescription(bid);
    const std::optional<std::string> askText = orders->CancelDescription(ask);
    if (!bidText || !askText)
      return;
    const std::string question =
        "Do you want to cancel the following orders?\n\n" + *bidText + ")\nand\n" + *askText + ")";
    if (MessageBox(question, kStockPncBoxCaption, plat::kMbYesNo | plat::kMbIconWarning) == plat::kIdNo)
      return;
  }
  // The confirmation is passed as false because the joint question was already answered, or the
  // setting asks for none.
  orders->CancelOrder(bid, false);
  orders->CancelOrder(ask, false);
}

void CStockPointNClick::OnCancelAll() {
  StockPncWorkingOrdersView *orders = m_view.WorkingOrders();
  if (!orders)
    return;
  if (m_subscribed.empty()) {
    MessageBox("No Symbol inputted - No orders to cancel.", kStockPncBoxCaption, plat::kMbOk);
    return;
  }
  const std::string account = Surface().GetText(StockPncTicketPane::kAccount);
  if (account.empty()) {
    MessageBox("No Customer inputted - No orders to cancel.", kStockPncBoxCaption, plat::kMbOk);
    return;
  }
  // The setting is tested first, so with confirmation off the box is not shown and the cancels go
  // straight out.
  if (orders->ConfirmCancel() && MessageBox("Do you want to cancel all the orders for Symbol '" + m_subscribed +
                                                "' on the Customer Account '" + account + "'?",
                                            kStockPncBoxCaption, plat::kMbYesNo | plat::kMbIconWarning) == plat::kIdNo)
    return;
  // The keys first: a cancel may rebuild the book under the walk.
  std::vector<std::string> keys;
  // Bids come before asks, and that is the order in which the cancels are sent.
  for (const std::vector<BookRow> *rows : {&m_sides.bids, &m_sides.asks})
    for (const BookRow &row : *rows)
      if (!row.orderKey.empty())
        keys.push_back(row.orderKey);
  for (const std::string &key : keys)
    orders->CancelOrder(key, false);
}

// The old drag is dropped before the checks, so a refused start cannot leave an earlier order to
// be moved by the next drop. The ladder and rows without an own order start no drag.
void CStockPointNClick::OnBeginDragBook(StockPncClickList list, int row) {
  m_drag = {};
  if (list == StockPncClickList::kLadder)
    return;
  const std::vector<BookRow> &rows = list == StockPncClickList::kBid ? m_sides.bids : m_sides.asks;
  if (row < 0 || row >= static_cast<int>(rows.size()) || rows[static_cast<size_t>(row)].orderKey.empty())
    return;
  // The key is kept beside the row number because the book can be redrawn before the drop, leaving
  // another order in that row.
  m_drag = {.dragging = true, .list = list, .row = row, .key = rows[static_cast<size_t>(row)].orderKey};
}

// The drag is taken and cleared up front, so each one is used up by a single drop whichever way
// the method leaves.
void CStockPointNClick::DropOrderOnLevel(StockPncClickList list, int dropRow) {
  const OrderDrag drag = m_drag;
  m_drag = {};
  StockPncWorkingOrdersView *orders = m_view.WorkingOrders();
  // A drop on the other list, or outside the lists, is ignored.
  if (!drag.dragging || list != drag.list || !orders)
    return;
  const std::vector<BookRow> &rows = list == StockPncClickList::kBid ? m_sides.bids : m_sides.asks;
  // The dragged row must still hold the order it held when the drag began.
  if (drag.row >= static_cast<int>(rows.size()) || rows[static_cast<size_t>(drag.row)].orderKey != drag.key)
    return;
  // A row outside the list yields 0.0, as does a row with no price, and both lead to the price
  // dialog. A drop on a row priced 19.90 sends the text "19.90" without it.
  const double price =
      dropRow >= 0 && dropRow < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(dropRow)].price : 0.0;
  if (price > 0.0)
    orders->ChangeOrderPrice(drag.key, dov::FormatPriceText(price), orders->ConfirmOrderTransmit());
  else
    orders->ShowChangePrice(drag.key);
}

} // namespace qel
