#pragma once
// The capacity an outgoing order carries, checked before it leaves: a letter
// the router does not know would book the trade under a capacity nobody
// chose, so such an order stays here.
#include <optional>
#include <string>
#include <string_view>

namespace qel {

// The first capacity of the message (the order's, then a change's) that is
// not an order capacity letter, as written; none when every capacity given
// is one or the message gives none. The message is the router text of type
// 'X' (the order dialect) or 'O' (a text order); a message that does not
// read as an order gives none (the router judges it).
std::optional<std::string> FindUnknownCapacity(std::string_view message, char type);

// The capacities a dialect message carries (Rule80A and the change's), as
// the message that was just written holds them.
struct MessageCapacities {
  std::string order;
  std::string change;
};
// The same judgement of capacities already read.
std::optional<std::string> FindUnknownCapacity(const MessageCapacities &capacities);

// The capacity text for a log line or a box: printable characters as they
// are, others as \xNN.
std::string ShowCapacity(std::string_view capacity);

} // namespace qel
