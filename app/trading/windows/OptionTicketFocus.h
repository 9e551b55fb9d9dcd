#pragma once

// Where the option tickets put the focus when a check refuses the order:
// each ticket gives its own box for each field the checks name.

#include "app/trading/OptionOrderChecks.h"

namespace qel {

// A ticket's box per field (0: the ticket has no such box; the focus stays
// where it is).
struct OptionTicketFocusIds {
  int branch = 0;
  int quantity = 0;
  int symbol = 0;
  int strike = 0;
  int account = 0;
  int extra = 0;
  int tif = 0;
  int minutes = 0;
  int time = 0;
  int price = 0;
  int maxShow = 0;
  int minQuantity = 0;
  int description = 0;
};

constexpr int OptionTicketFocusId(const OptionTicketFocusIds &ids, OptionOrderFocus focus) {
  switch (focus) {
  case OptionOrderFocus::kNone:
    return 0;
  case OptionOrderFocus::kBranch:
    return ids.branch;
  case OptionOrderFocus::kQuantity:
    return ids.quantity;
  case OptionOrderFocus::kSymbol:
    return ids.symbol;
  case OptionOrderFocus::kStrike:
    return ids.strike;
  case OptionOrderFocus::kAccount:
    return ids.account;
  case OptionOrderFocus::kExtra:
    return ids.extra;
  case OptionOrderFocus::kTif:
    return ids.tif;
  case OptionOrderFocus::kMinutes:
    return ids.minutes;
  case OptionOrderFocus::kTime:
    return ids.time;
  case OptionOrderFocus::kPrice:
    return ids.price;
  case OptionOrderFocus::kMaxShow:
    return ids.maxShow;
  case OptionOrderFocus::kMinQuantity:
    return ids.minQuantity;
  case OptionOrderFocus::kDescription:
    return ids.description;
  }
  return 0;
}

} // namespace qel
