#pragma once
// The blotter's allocation and change-of-account texts carry a trader's
// fields as they are: a field the router-safe rule refuses is named to the
// trader, never escaped.
#include <string>

#include "app/foundation/RouterSafeText.h"

namespace qel {

// The refusal shown to the trader, naming the order and the field.
inline std::string RefusedFieldText(const std::string &order, const std::string &field) {
  return "Order " + order + ": the " + field +
         " holds a character the router does not take (a quote, '<', '>', '&', a control character or a "
         "blank). Nothing was sent.";
}

} // namespace qel
