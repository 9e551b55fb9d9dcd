#pragma once
// How the document asks for a customer P/L window (kind "PLWindow"): the
// accounts as the opener wrote them (sorted, one blank apart, a group as
// "GROUP-" and its name), where to put the window and which positions to
// show; the accounts alone open the window with its own place and display.
// Its layout channel (kCustomerPlLayout) takes the layout's PlWindowEntry,
// which it hands back to the document's opener, and lists the open windows'.
#include <string>
#include <variant>

#include "app/ui/context/LayoutEntries.h"

namespace qel {

struct CustomerPLOpenRequest {
  std::string accounts;
  // The window's normal rectangle; all zero: where the window opens.
  LayoutRect placement{};
  // Applied to the window found or made when applyValues is set: display
  // type 1 intraday, 2 starting, 3 total (with or without the break-down),
  // view 0 net, 1 buys, 2 sells, 3 buys and sells.
  bool applyValues = false;
  int displayType = 1;
  int breakdown = 0;
  int view = 0;
  bool operator==(const CustomerPLOpenRequest &) const = default;
};

inline constexpr WindowKind<std::variant<std::string, CustomerPLOpenRequest>> kCustomerPLKind{"PLWindow"};

} // namespace qel
