#pragma once
// One symbol of an order list or an order-list group: its side and target,
// the orders sent for it and the figures counted from them, and the money
// figures the list's totals are made of. The windows of both read and set
// the fields directly, as the list editor and the price change do.
// User-interface thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "app/tools/lists/ListItemForms.h"
#include "platform/core/Types.h"

namespace qel {

class DotOrder;
class Security;

// The money figures of one item, in the security's currency.
struct ListItemMoney {
  double commitCost = 0;
  double commitSlippage = 0;
  double execPnL = 0;
  double commitPnL = 0;
  double commitVsVwap = 0;
  double commitMktValue = 0;
  double targetCost = 0;
  double targetSlippage = 0;
  double targetPnL = 0;
  double targetVsVwap = 0;
  double targetMktValue = 0;
  bool operator==(const ListItemMoney &) const = default;
};

// What sets the items of an order list and of an order-list group apart
// when they count their orders, and the names their trace lines carry.
struct ListItemKind {
  const char *traceSource = "";
  const char *className = "";
  // A group counts a child order like any other; a list leaves it to its
  // master order's figures.
  bool countsChildOrders = false;
  // A group item whose side is unset (zero or blank) takes every order with
  // +1; a list item's blank side matches no order.
  bool unsetSideMatchesAll = false;
};

class ListItem {
public:
  explicit ListItem(const ListItemKind &kind) : m_kind(&kind) { SetListSymbol(m_forms, {}); }
  virtual ~ListItem() = default;

  // A failed option text is logged; the item keeps its other forms.
  void SetSymbol(const std::string &text);

  bool IsBuy() const { return m_side == 'B'; }
  bool IsBuyToCover() const { return m_side == 'C'; }
  const std::string &GetSymbol() const { return m_forms.symbol; }
  const std::string &GetSecuritySymbol() const { return m_forms.securitySymbol; }
  const std::string &GetRootSymbol() const { return m_forms.rootSymbol; }

  int32_t m_netOrderedQuan = 0;
  int32_t m_openQuan = 0;
  plat::FileTime m_lastChange = 0;
  ListItemMoney m_money;
  Security *m_security = nullptr;   // not owned
  std::vector<DotOrder *> m_orders; // not owned, in attach order
  ListSymbolForms m_forms;
  char m_side = kNoListSide;
  bool m_sideConflict = false;
  std::string m_ClOrdId;
  double m_targetQuantity = 0;
  int32_t m_todayQuanSent = 0;
  int32_t m_QuanCan = 0;
  int32_t m_todayQuanExec = 0;
  double m_todayValueExec = 0;
  std::string m_priceText;

protected:
  // Whether the order figures count the order, and with which sign.
  bool Counts(DotOrder &order) const;
  int64_t SignOf(DotOrder &order) const;
  // Attaches the order (once) and sums the counted orders into
  // m_netOrderedQuan, setting the item's and the owner's side conflict for
  // an order on the other side; a sum past 32 bits is logged and the
  // quantity kept. The fresh quantity: the counted orders that neither
  // replace nor relate to another order.
  int64_t AttachOrder(DotOrder &order, bool &ownerSideConflict);

  const ListItemKind *m_kind; // a constant of the item type, never null
};

// Quotes of an item's security as its money figures use them: a bid or ask
// of exactly 0 is the last price; all 0 without a security.
struct ListItemPrices {
  double bid = 0;
  double ask = 0;
  double last = 0;
  double vwap = 0;
};
ListItemPrices PricesOf(const Security *security);

// What an item adds to its money figures besides its own counts: the prior
// days' execution and the benchmark (both 0 for a group item).
struct ListItemExtras {
  int32_t priorQuanExec = 0;
  double priorValExec = 0;
  double benchPrice = 0;
};
ListItemMoney ComputeItemMoney(const ListItem &item, const ListItemPrices &prices, const ListItemExtras &extras);

// What an order has done, counted through its master order when it has
// one: the executed and cancelled quantities and the executions' average
// price.
struct ListOrderDone {
  int64_t executed = 0;
  int64_t cancelled = 0;
  double averagePrice = 0;
};
ListOrderDone ListOrderDoneOf(DotOrder &order);

class ListStation;
// Units of US dollars per unit of the security's currency: 1 without a
// security, a currency or a station.
double ListRateToUsd(ListStation *station, const Security *security);

// The date, hour and minute of an order (its date and HHMMSS time fields);
// 0 when it has no readable date.
plat::FileTime ListTimeOfOrder(DotOrder &order);

// "branch-sequence", and " *" for a parent order: how list windows name an
// order.
std::string FormatListOrderLabel(DotOrder &order);

} // namespace qel
