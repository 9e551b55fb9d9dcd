/*
 * Finds the first capacity in an outgoing order that is not a known letter. The overload for a
 * text parses it into a MessageCapacities and passes that to the other overload, which makes the
 * decision; ShowCapacity makes the result fit to print.
 */
#include "app/orders/transmission/OrderCapacity.h"

#include <fmt/printf.h>

#include "app/foundation/OrderCodeTables.h"
#include "libdov/dialect/Tags.h"
#include "libdov/dialect/ZovevFix.h"
#include "libdov/ordertext/ZovevText.h"

namespace qel {

namespace {

// A blank is what a record built from a report holds for no capacity.
bool IsNoCapacity(std::string_view capacity) { return capacity.empty() || capacity == " "; }

bool IsKnown(std::string_view capacity) { return capacity.size() == 1 && IsOrderCapacityLetter(capacity[0]); }

} // namespace

std::optional<std::string> FindUnknownCapacity(std::string_view message, char type) {
  MessageCapacities given;
  if (type == 'X') {
    dov::CZovevFIX order(dov::CZovevFIX::kOrder);
    if (order.Parse(message, false) <= 0)
      return std::nullopt;
    given.order = order.GetFieldText(dov::tag::kRule80A);
    given.change = order.GetFieldText(dov::tag::kChangedRule80A);
  } else if (type == 'O') {
    dov::ZovevOrder order;
    // Success is 0 here, while the dialect's Parse above reports it with a value above 0.
    if (dov::ParseZovevOrder(message, order) != 0)
      return std::nullopt;
    // 0 means none was given. Copied as it is, it would make a one-character text that is neither
    // empty nor a blank, and so be judged as a capacity.
    if (order.capacity != 0)
      given.order = std::string(1, order.capacity);
    if (order.changedCapacity != 0)
      given.change = std::string(1, order.changedCapacity);
  } else {
    return std::nullopt;
  }
  return FindUnknownCapacity(given);
}

std::optional<std::string> FindUnknownCapacity(const MessageCapacities &capacities) {
  for (const std::string *capacity : {&capacities.order, &capacities.change}) {
    if (!IsNoCapacity(*capacity) && !IsKnown(*capacity))
      return *capacity;
  }
  return std::nullopt;
}

std::string ShowCapacity(std::string_view capacity) {
  std::string shown;
  for (char c : capacity) {
    // Without the cast a signed 0xC3 would widen to FFFFFFC3 and print eight digits.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7f)
      shown += c;
    else
      shown += fmt::sprintf("\\x%02X", static_cast<unsigned>(byte));
  }
  return shown;
}

} // namespace qel
