#include "libdov/session/SessionNumber.h"

#include <algorithm>
#include <cstring>

#include "libdov/log/BugOut.h"

namespace dov {
namespace {

const char *const kSessionNumberSource = "Shared\\DovCPlusPlus\\FLIPFLOP";
// Beyond this the value is out of every range; counting stops so that a run
// of digits of any length cannot overflow.
constexpr uint64_t kSaturated = uint64_t{1} << 40;

} // namespace

namespace {

bool IsLeadingBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The number at p, read up to end (a text's terminating NUL stops it as any
// other character that is not a digit).
SessionNumberRead ReadBounded(const char *text, const char *end, int32_t low, int32_t high) {
  SessionNumberRead read;
  read.end = text;
  const char *p = text;
  while (p != end && IsLeadingBlank(*p))
    ++p;
  bool negative = false;
  if (p != end && (*p == '+' || *p == '-'))
    negative = *p++ == '-';
  if (p == end || !IsDigit(*p))
    return read;
  uint64_t magnitude = 0;
  for (; p != end && IsDigit(*p); ++p) {
    if (magnitude < kSaturated)
      magnitude = magnitude * 10 + static_cast<uint64_t>(*p - '0');
  }
  read.digits = true;
  read.end = p;
  const int64_t value = negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
  if (value < low || value > high) {
    read.out_of_range = true;
    return read;
  }
  read.value = static_cast<int32_t>(value);
  return read;
}

} // namespace

SessionNumberRead ReadSessionNumber(const char *text, int32_t low, int32_t high) {
  if (text == nullptr) {
    SessionNumberRead read;
    read.end = text;
    return read;
  }
  return ReadBounded(text, nullptr, low, high);
}

SessionNumberRead ReadSessionNumber(std::string_view text, int32_t low, int32_t high) {
  return ReadBounded(text.data(), text.data() + text.size(), low, high);
}

int32_t SessionNumber(const char *text, const char *field, const std::string &peer, const char **end, int32_t low,
                      int32_t high) {
  const SessionNumberRead read = ReadSessionNumber(text, low, high);
  if (end != nullptr)
    *end = read.end;
  if (read.out_of_range) {
    // Only the digits' start: the peer chose their length.
    const size_t shown = std::min<size_t>(static_cast<size_t>(read.end - text), 24);
    BugOutLog(1, kSessionNumberSource, __LINE__, "Session number out of range: %s '%.*s' from '%s' read as 0", field,
              static_cast<int>(shown), text, peer.c_str());
  }
  return read.value;
}

int32_t NextSessionNumber(int64_t n) {
  const int64_t next = n + 1;
  return next > kMaxSessionNumber || next < 0 ? 0 : static_cast<int32_t>(next);
}

} // namespace dov
