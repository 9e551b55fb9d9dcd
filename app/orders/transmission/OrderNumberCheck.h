#pragma once
// The numbers of an order about to be sent: its quantity is given and every
// number in its price text reads as one. The other checks of the send path
// read the price text leniently (its leading number); this one runs first so
// that "12.5.3" is refused instead of going out as a limit of 12.5.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qel {

// The refusal text (without "  Order discarded."), or nothing when the
// numbers read.
std::optional<std::string> CheckOrderNumbers(int32_t quantity, std::string_view priceText);

} // namespace qel
