/*
 * Turns an order key into the live order and hands that order to the code that does the work. Each
 * command looks its key up afresh through Find, so no order pointer is kept between calls and a
 * key whose order has gone leads to no action. Cancels, quantity and details go to the order
 * commands; price changes, joins, hits, market and customer go to the blotter and also need it to
 * be present. The two confirmation settings are only reported here, and the caller passes its
 * choice back in with the command.
 */
#include "app/trading/windows/StockPncWorkingOrdersStation.h"

#include <cstdint>
#include <limits>
#include <vector>

#include "app/foundation/DocumentSettingsValue.h"
#include "app/foundation/SettingsTable.h"
#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/MainOrderBook.h"
#include "app/orders/transmission/OrderCommands.h"
#include "app/ui/context/BlotterOrderOperations.h"

namespace qel {

namespace {

// The bounds span the whole int32_t range, and ConfirmOrderTransmit treats every value except 0 as
// on.
constexpr NumberSettingRow kStockPncWorkingConfirmTransmitRow = NumberRow(
    "Rir", "ConfirmOrderTransmit", "1", std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());

} // namespace

// An empty key is answered with null without searching the book. Callers must test the result
// before use.
DotOrder *StockPncWorkingOrdersStation::Find(const std::string &key) {
  return key.empty() ? nullptr : m_roles.orders.MainOrders().FindOrderByKey(key.c_str());
}

bool StockPncWorkingOrdersStation::ConfirmCancel() { return m_roles.settings.confirmCancel != 0; }

bool StockPncWorkingOrdersStation::ConfirmOrderTransmit() {
  return ReadSetting(kStockPncWorkingConfirmTransmitRow) != 0;
}

std::optional<std::string> StockPncWorkingOrdersStation::CancelDescription(const std::string &key) {
  DotOrder *order = Find(key);
  if (!order)
    return std::nullopt;
  const std::string id = order->GetOrderKey();
  // The first four characters of the id are cut off, so "ABCD0012" starts the text as "0012 ("; an
  // id of four characters or fewer leaves that part empty. The bracket stays open for the caller
  // to close.
  return (id.size() > 4 ? id.substr(4) : std::string()) + " (" + order->GetSideTextWithCover() + " " +
         std::to_string(order->GetQuantity()) + " " + order->GetSymbol() + " " + order->GetPriceText();
}

void StockPncWorkingOrdersStation::CancelOrder(const std::string &key, bool confirm) {
  if (DotOrder *order = Find(key))
    m_roles.commands.CancelOrder(order, confirm);
}

void StockPncWorkingOrdersStation::ChangeQuantity(const std::string &key) {
  if (DotOrder *order = Find(key))
    m_roles.commands.ChangeOrder(order);
}

void StockPncWorkingOrdersStation::ChangeOrderDetails(const std::string &key) {
  if (DotOrder *order = Find(key))
    m_roles.commands.ChangeOrderDetails(order);
}

void StockPncWorkingOrdersStation::ShowChangePrice(const std::string &key) {
  if (DotOrder *order = Find(key); order && m_roles.blotter)
    m_roles.blotter->ShowChangePrice(*order);
}

void StockPncWorkingOrdersStation::StepOrderPrice(const std::string &key, int cents) {
  // Both the order and the blotter are tested, since either may be null.
  if (DotOrder *order = Find(key); order && m_roles.blotter)
    m_roles.blotter->StepOrderPrice(order, cents);
}

void StockPncWorkingOrdersStation::JoinTheOffer(const std::string &key, bool confirm) {
  if (DotOrder *order = Find(key); order && m_roles.blotter) {
    // The blotter works on a set of orders, so the single order is wrapped in one. The vector is
    // local and its address is valid only during the call.
    const std::vector<DotOrder *> set{order};
    m_roles.blotter->JoinTheOffer(&set, confirm);
  }
}

void StockPncWorkingOrdersStation::HitTheBid(const std::string &key, bool confirm) {
  if (DotOrder *order = Find(key); order && m_roles.blotter) {
    const std::vector<DotOrder *> set{order};
    m_roles.blotter->HitTheBid(&set, confirm);
  }
}

void StockPncWorkingOrdersStation::GoToMarket(const std::string &key) {
  if (DotOrder *order = Find(key); order && m_roles.blotter) {
    const std::vector<DotOrder *> set{order};
    m_roles.blotter->GoToMarket(&set);
  }
}

void StockPncWorkingOrdersStation::ChangeCustomer(const std::string &key) {
  if (DotOrder *order = Find(key); order && m_roles.blotter) {
    const std::vector<DotOrder *> set{order};
    // The box belongs to the window that asked, not the blotter.
    m_roles.blotter->ChangeCustomerOnSelectedOrders(&set, nullptr);
  }
}

void StockPncWorkingOrdersStation::ChangeOrderPrice(const std::string &key, const std::string &priceText,
                                                    bool confirm) {
  if (DotOrder *order = Find(key); order && m_roles.blotter)
    m_roles.blotter->ChangeOrderPrice(order, priceText, confirm);
}

} // namespace qel
