#pragma once
// What the one-click currency order window of a pair opens with (the kind
// "FxTrade", the pair as the request's argument): an account from the quote
// watch, or a currency order of the day the blotter's ticket action loads.
#include <cstdint>
#include <string>

namespace qel {

inline constexpr const char *kFxTradeWindowKind = "FxTrade";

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

} // namespace qel
