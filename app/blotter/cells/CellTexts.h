#pragma once
// Texts and colour classes the order-row cells share.
#include <cstdint>
#include <string>

#include "libdov/text/NumberText.h"

namespace qel {

// Colour classes of the manager's colour table that order rows choose.
inline constexpr int kColorClassOpen = 0;
inline constexpr int kColorClassOpenSell = 1;
inline constexpr int kColorClassDone = 2;
inline constexpr int kColorClassCancelled = 3;
inline constexpr int kColorClassTicketed = 4;
inline constexpr int kColorClassAllocated = 6;
inline constexpr int kColorClassUnacknowledged = 7;
inline constexpr int kColorClassLastOfText = 16;

// A quantity with separators; empty for 0. Sums wider than a quantity are
// shown whole rather than wrapped.
inline std::string CountCellText(int64_t value) {
  if (value == 0)
    return {};
  if (value >= INT32_MIN && value <= INT32_MAX)
    return dov::FormatInteger(static_cast<int32_t>(value), false);
  std::string text = std::to_string(value);
  dov::InsertThousandsSeparators(text);
  return text;
}

} // namespace qel
