#pragma once
// The numbers a peer sends in session messages: data message numbers, OK,
// SYNC, CLOSE, VERSION and its window, and the numbers of a router message's
// header line. Each is read once, as a decimal number (leading blanks, a sign,
// digits, as strtol reads it) that must lie in its range, by default
// 0..2147483647. A number outside its range is read as 0, as a text without
// a number is, and the refusal is logged with the peer: nothing a peer sends
// is ever stored wrapped.
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace dov {

constexpr int32_t kMaxSessionNumber = std::numeric_limits<int32_t>::max();

struct SessionNumberRead {
  int32_t value = 0;         // 0 without digits or out of range
  bool digits = false;       // the text held digits where a number belongs
  bool out_of_range = false; // ... but their value lies outside the range
  const char *end = nullptr; // first character after the number (text itself without digits)
};

SessionNumberRead ReadSessionNumber(const char *text, int32_t low = 0, int32_t high = kMaxSessionNumber);
// The same read of a text that need not end in a NUL: it stops at the view's
// end as at any character that is not a digit.
SessionNumberRead ReadSessionNumber(std::string_view text, int32_t low = 0, int32_t high = kMaxSessionNumber);

// As ReadSessionNumber; an out-of-range number is logged at level 1 with the
// field's name and the peer.
int32_t SessionNumber(const char *text, const char *field, const std::string &peer, const char **end = nullptr,
                      int32_t low = 0, int32_t high = kMaxSessionNumber);

// The number after n, or 0 when it is beyond the session's numbers (so the
// callers' "not a positive number" rules apply).
int32_t NextSessionNumber(int64_t n);

} // namespace dov
