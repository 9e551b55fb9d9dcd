#pragma once
// What a new stock order bar opens with (the request of its window kind):
// an order to close or neutralize that the trader sends from the bar; an
// empty fill opens an empty bar.
#include <cstdint>
#include <string>

#include "app/foundation/WindowKind.h"
#include "platform/loop/MessageLoop.h"

namespace qel {

struct StockOrderBarFill {
  std::string side{};
  std::string symbol{};
  int32_t quantity = 0;
  std::string account{};
  // The text the bar shows as the order's reference (a basket's underlying).
  std::string reference{};
  // An order of the day the bar opens on (the blotter's "order bar for the
  // order"): its side, price, branch and cover instruction come with it and
  // the bar stays open after sends.
  bool fromOrder = false;
  std::string priceText{};
  std::string branch{};
  bool cover = false;
  // The parent-order manager's key when the order is a parent order: the
  // bar is then linked to it and sends its manual children.
  std::string parentKey{};
  // The window that asked for the bar, to centre the bar over (0: the bar's
  // own place).
  plat::WindowId beside = 0;
  bool operator==(const StockOrderBarFill &) const = default;
};

inline constexpr WindowKind<StockOrderBarFill> kStockOrderBarWindowKind{"StockOrderBar"};

} // namespace qel
