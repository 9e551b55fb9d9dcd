#pragma once
// What the one-click currency order window of a pair opens with (the kind
// "FxTrade", opened with the pair alone or with a fill): an account from the
// quote watch, or a currency order of the day the blotter's ticket action
// loads.
#include <cstdint>
#include <string>
#include <variant>

#include "app/foundation/WindowKind.h"

namespace qel {

struct FxTradeFill {
  std::string account{};
  // An order of the day: its entered amount ("FQ-"), whether it was for
  // value in three days ("Z-" holding W), its symbol, quantity, route and
  // branch.
  bool fromOrder = false;
  double enteredQuantity = 0;
  bool tPlus3 = false;
  std::string symbol{};
  int32_t quantity = 0;
  std::string route{};
  std::string branch{};
  bool operator==(const FxTradeFill &) const = default;
};

// The pair (an order's symbol may carry its kind: "EUR/USD CURRENCY") and
// what the window is filled with.
struct FxTradeRequest {
  std::string pair{};
  FxTradeFill fill{};
  const std::string *Text() const { return &pair; }
  bool operator==(const FxTradeRequest &) const = default;
};

inline constexpr WindowKind<std::variant<std::string, FxTradeRequest>> kFxTradeWindowKind{"FxTrade"};

} // namespace qel
