/*
 * Carries out commands on one working order named by its key. Each command looks the order up
 * afresh through Find, so no order pointer is held between calls, and a key that finds nothing
 * makes the command do nothing. Cancels and the quantity and details changes go to the order
 * commands, while price and customer changes go to the blotter and also need a blotter to be
 * present. The two confirmation questions are answered from settings and touch no order.
 */
#include "app/ui/frame/FrameStockPncWorkingOrders.h"

#include <vector>

#include "app/blotter/windows/OrderListView.h"
#include "app/document/DocumentSettings.h"
#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/transmission/OrderCommands.h"
#include "app/ui/frame/FrameSettings.h"

namespace qel {

// An empty key is answered with null before the collection is searched, so callers have one null
// check for both an empty and an unknown key.
DotOrder *FrameStockPncWorkingOrders::Find(const std::string &key) {
  return key.empty() ? nullptr : m_orders.FindOrderByKey(key.c_str());
}

bool FrameStockPncWorkingOrders::ConfirmCancel() { return m_settings.confirmCancel != 0; }

bool FrameStockPncWorkingOrders::ConfirmOrderTransmit() { return ReadSetting(kConfirmOrderTransmitRow) != 0; }

// No value means the order was not found, which a caller can tell apart from an order whose text
// is short.
std::optional<std::string> FrameStockPncWorkingOrders::CancelDescription(const std::string &key) {
  DotOrder *order = Find(key);
  if (!order)
    return std::nullopt;
  const std::string id = order->GetOrderKey();
  // The first four characters of the order key are left out: "ABCD123" shows as "123". The size
  // check matters because substr throws when its start lies past the end; a key of four characters
  // or fewer shows as nothing.
  return (id.size() > 4 ? id.substr(4) : std::string()) + " (" + order->GetSideTextWithCover() + " " +
         std::to_string(order->GetQuantity()) + " " + order->GetSymbol() + " " + order->GetPriceText();
}

void FrameStockPncWorkingOrders::CancelOrder(const std::string &key, bool confirm) {
  if (DotOrder *order = Find(key))
    m_commands.CancelOrder(order, confirm);
}

void FrameStockPncWorkingOrders::ChangeQuantity(const std::string &key) {
  if (DotOrder *order = Find(key))
    m_commands.ChangeOrder(order);
}

void FrameStockPncWorkingOrders::ChangeOrderDetails(const std::string &key) {
  if (DotOrder *order = Find(key))
    m_commands.ChangeOrderDetails(order);
}

void FrameStockPncWorkingOrders::ShowChangePrice(const std::string &key) {
  if (DotOrder *order = Find(key); order && m_blotter)
    m_blotter->ShowChangePrice(*order);
}

void FrameStockPncWorkingOrders::StepOrderPrice(const std::string &key, int cents) {
  if (DotOrder *order = Find(key); order && m_blotter)
    m_blotter->StepOrderPrice(order, cents);
}

void FrameStockPncWorkingOrders::JoinTheOffer(const std::string &key, bool confirm) {
  if (DotOrder *order = Find(key); order && m_blotter) {
    // The blotter takes a set of orders by pointer, so the single order is wrapped in a local
    // vector that lives only until this call returns.
    const std::vector<DotOrder *> set{order};
    m_blotter->JoinTheOffer(&set, confirm);
  }
}

void FrameStockPncWorkingOrders::HitTheBid(const std::string &key, bool confirm) {
  if (DotOrder *order = Find(key); order && m_blotter) {
    const std::vector<DotOrder *> set{order};
    m_blotter->HitTheBid(&set, confirm);
  }
}

void FrameStockPncWorkingOrders::GoToMarket(const std::string &key) {
  if (DotOrder *order = Find(key); order && m_blotter) {
    const std::vector<DotOrder *> set{order};
    m_blotter->GoToMarket(&set);
  }
}

void FrameStockPncWorkingOrders::ChangeCustomer(const std::string &key) {
  if (DotOrder *order = Find(key); order && m_blotter) {
    const std::vector<DotOrder *> set{order};
    // The box belongs to the window that asked, not the blotter.
    m_blotter->ChangeCustomerOnSelectedOrders(&set, nullptr);
  }
}

void FrameStockPncWorkingOrders::ChangeOrderPrice(const std::string &key, const std::string &priceText, bool confirm) {
  if (DotOrder *order = Find(key); order && m_blotter)
    m_blotter->ChangeOrderPrice(order, priceText, confirm);
}

} // namespace qel
