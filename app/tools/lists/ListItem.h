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

class ListItem {
public:
  ListItem() { SetListSymbol(m_forms, {}); }
  virtual ~ListItem() = default;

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

// The date, hour and minute of an order (its date and HHMMSS time fields);
// 0 when it has no readable date.
plat::FileTime ListTimeOfOrder(DotOrder &order);

// "branch-sequence", and " *" for a parent order: how list windows name an
// order.
std::string FormatListOrderLabel(DotOrder &order);

} // namespace qel
