#pragma once
// The reading of an inbound "<Cross" element. The station's own new-cross
// and cancel elements are written by the router's outbox from their records
// (RouterNewCross, RouterCrossCancel).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/orders/transmission/RouterRecords.h"

namespace qel {

// What the model reads of an inbound element; the other attributes are
// ignored.
struct InboundCross {
  char type = 0; // 'N' new, 'X' cancel
  std::string station{};
  std::string group{};
  std::optional<int32_t> quantity{};
  std::optional<std::string> priceText{};
  std::optional<std::string> timeInForce{};
};

// Nullopt when the text is not a "<Cross" element the model takes: it does
// not parse, lacks MTy, Sta or Grp (or holds them empty), or its MTy begins
// with neither 'N' nor 'X'. A quantity that is not a whole number in range is
// logged and left out; the rest of the element is still taken, so the legs it
// carries are not lost.
std::optional<InboundCross> ReadCrossElement(std::string_view text);

} // namespace qel
