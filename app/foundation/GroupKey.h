#pragma once
// The key of a group of orders: a pair (branch, station id, pair id), a list,
// an order list and the blotter's group rows all join their three texts the
// same way, so one group is found under one key wherever it is looked up.
#include <string>

namespace qel {

inline constexpr size_t kGroupKeyMax = 127;

// "%s_%s_%s" of the three texts. A key longer than 127 characters is refused:
// logged, and the result is empty (no group is filed or found under it), so
// two long keys cut to the same text can never name one group.
std::string FormatGroupKey(const std::string &first, const std::string &second, const std::string &third);

} // namespace qel
