#include "libdov/text/NumberReaders.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <system_error>

namespace dov {

namespace {

constexpr size_t kShownText = 40;

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Up to 15 decimal digits make a whole number below 2^53, which a double
// holds exactly, as it holds every power of ten up to 10^22.
constexpr size_t kExactDigits = 15;
constexpr std::array<double, kExactDigits + 1> kPowersOfTen = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                               1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

size_t SkipBlanks(std::string_view text, size_t i) {
  while (i < text.size() && IsBlank(text[i]))
    ++i;
  return i;
}

NumberError Refuse(std::string_view text, std::string_view field, NumberFault fault) {
  return NumberError{.field = std::string(field), .text = std::string(text.substr(0, kShownText)), .fault = fault};
}

// Whole reads allow trailing blanks and nothing else. A prefix read stops at
// the first character that is no part of the number, but not inside what
// still reads as one: "1e5", "0x10" or (for a whole number) "100.5" would be
// cut to a different value, so they are refused.
bool EndsCleanly(std::string_view text, size_t end, ReadMode mode, bool whole_number) {
  if (mode == ReadMode::kWhole)
    return SkipBlanks(text, end) == text.size();
  if (end == text.size())
    return true;
  const char next = text[end];
  if (whole_number && next == '.')
    return false;
  // "0x10": a hex prefix after a lone zero; "42x" is 42 and a word.
  if ((next == 'x' || next == 'X') && end >= 1 && text[end - 1] == '0' && (end == 1 || !IsDigit(text[end - 2])))
    return false;
  // "1e5", "2E-3": an exponent; "42east" is 42 and a word.
  if (next == 'e' || next == 'E') {
    size_t i = end + 1;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
      ++i;
    if (i < text.size() && IsDigit(text[i]))
      return false;
  }
  return true;
}

struct Digits {
  bool negative = false;
  bool overflow = false; // the magnitude passed 2^64 - 1
  uint64_t magnitude = 0;
  size_t end = 0; // one past the last digit
};

// The sign and digits of a whole number at the start of the text.
std::variant<Digits, NumberFault> ScanWhole(std::string_view text) {
  size_t i = SkipBlanks(text, 0);
  if (i == text.size())
    return NumberFault::kEmpty;
  Digits d;
  if (text[i] == '+' || text[i] == '-')
    d.negative = text[i++] == '-';
  const size_t first = i;
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    const auto digit = static_cast<uint64_t>(text[i] - '0');
    if (d.magnitude > (UINT64_MAX - digit) / 10)
      d.overflow = true;
    else
      d.magnitude = d.magnitude * 10 + digit;
  }
  if (i == first)
    return NumberFault::kNotANumber;
  d.end = i;
  return d;
}

} // namespace

const char *NumberFaultText(NumberFault fault) {
  switch (fault) {
  case NumberFault::kEmpty:
    return "empty";
  case NumberFault::kNotANumber:
    return "not a number";
  case NumberFault::kTrailing:
    return "characters after the number";
  case NumberFault::kNegative:
    return "negative";
  case NumberFault::kOutOfRange:
    return "out of range";
  case NumberFault::kTwoPoints:
    return "more than one decimal point";
  case NumberFault::kNotFinite:
    return "past the range of a number";
  }
  return "unreadable";
}

std::string NumberError::Describe() const { return field + " \"" + text + "\" refused: " + NumberFaultText(fault); }

NumberOr<int64_t> ReadInt64InRange(std::string_view text, std::string_view field, int64_t min, int64_t max,
                                   ReadMode mode) {
  const auto scanned = ScanWhole(text);
  if (const auto *fault = std::get_if<NumberFault>(&scanned))
    return Refuse(text, field, *fault);
  const Digits &d = std::get<Digits>(scanned);
  if (!EndsCleanly(text, d.end, mode, true))
    return Refuse(text, field, NumberFault::kTrailing);
  if (d.negative && d.magnitude != 0 && min >= 0)
    return Refuse(text, field, NumberFault::kNegative);
  constexpr uint64_t kMaxMagnitude = uint64_t{1} << 63; // |INT64_MIN|
  if (d.overflow || d.magnitude > kMaxMagnitude || (!d.negative && d.magnitude == kMaxMagnitude))
    return Refuse(text, field, NumberFault::kOutOfRange);
  const int64_t value = d.negative ? static_cast<int64_t>(0 - d.magnitude) : static_cast<int64_t>(d.magnitude);
  if (value < min || value > max)
    return Refuse(text, field, NumberFault::kOutOfRange);
  return NumberOr<int64_t>(value, d.end);
}

NumberOr<int32_t> ReadInt32InRange(std::string_view text, std::string_view field, int32_t min, int32_t max,
                                   ReadMode mode) {
  const auto wide = ReadInt64InRange(text, field, min, max, mode);
  if (!wide)
    return wide.error();
  return NumberOr<int32_t>(static_cast<int32_t>(*wide), wide.used());
}

NumberOr<uint32_t> ReadUInt32(std::string_view text, std::string_view field, ReadMode mode) {
  const auto wide = ReadInt64InRange(text, field, 0, UINT32_MAX, mode);
  if (!wide)
    return wide.error();
  return NumberOr<uint32_t>(static_cast<uint32_t>(*wide), wide.used());
}

NumberOr<double> ReadPrice(std::string_view text, std::string_view field, ReadMode mode) {
  // Most prices are digits with at most one point and nothing around them:
  // read in one pass, as the full reader below reads them.
  if (text.size() <= kExactDigits) {
    uint64_t sum = 0;
    size_t decimals = 0;
    size_t digits = 0;
    bool point = false;
    size_t i = 0;
    for (; i < text.size(); ++i) {
      const unsigned digit = static_cast<unsigned>(static_cast<unsigned char>(text[i])) - '0';
      if (digit < 10) {
        sum = sum * 10 + digit;
        ++digits;
        decimals += point ? 1 : 0;
      } else if (text[i] == '.' && !point) {
        point = true;
      } else {
        break;
      }
    }
    if (i == text.size() && digits != 0)
      return NumberOr<double>(static_cast<double>(sum) / kPowersOfTen[decimals], i);
  }
  size_t i = SkipBlanks(text, 0);
  if (i == text.size())
    return Refuse(text, field, NumberFault::kEmpty);
  bool negative = false;
  if (text[i] == '+' || text[i] == '-')
    negative = text[i++] == '-';
  const size_t body = i;
  size_t digits = 0;
  bool point = false;
  // The digits added up as they are passed, and those after the point
  // counted: a price of at most kExactDigits digits is their sum divided by
  // the power of ten (both exact doubles, so the one rounding of the
  // division gives the nearest double, as from_chars does); a longer one
  // goes to from_chars.
  uint64_t sum = 0;
  size_t decimals = 0;
  for (; i < text.size(); ++i) {
    if (IsDigit(text[i])) {
      ++digits;
      sum = sum * 10 + static_cast<uint64_t>(text[i] - '0');
      decimals += point ? 1 : 0;
    } else if (text[i] == '.') {
      // A second point is refused even in a prefix read: "12.5.3" is no
      // price with junk after it, it is no price.
      if (point)
        return Refuse(text, field, NumberFault::kTwoPoints);
      point = true;
    } else {
      break;
    }
  }
  if (digits == 0)
    return Refuse(text, field, NumberFault::kNotANumber);
  if (!EndsCleanly(text, i, mode, false))
    return Refuse(text, field, NumberFault::kTrailing);
  if (digits <= kExactDigits) {
    const double exact = static_cast<double>(sum) / kPowersOfTen[decimals];
    return NumberOr<double>(negative ? -exact : exact, i);
  }
  double magnitude = 0;
  const auto [stop, error] = std::from_chars(text.data() + body, text.data() + i, magnitude, std::chars_format::fixed);
  if (error == std::errc::result_out_of_range || !std::isfinite(magnitude))
    return Refuse(text, field, NumberFault::kNotFinite);
  if (error != std::errc() || stop != text.data() + i)
    return Refuse(text, field, NumberFault::kNotANumber);
  return NumberOr<double>(negative ? -magnitude : magnitude, i);
}

NumberOr<double> ReadNonNegativePrice(std::string_view text, std::string_view field, ReadMode mode) {
  auto price = ReadPrice(text, field, mode);
  if (price && *price < 0)
    return Refuse(text, field, NumberFault::kNegative);
  return price;
}

NumberOr<double> CheckQuotePrice(double value, std::string_view field) {
  if (value >= 0 && value <= kMaxQuotePrice)
    return {value, 0};
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  const NumberFault fault = std::isnan(value) || std::isinf(value) ? NumberFault::kNotFinite
                            : value < 0                            ? NumberFault::kNegative
                                                                   : NumberFault::kOutOfRange;
  return Refuse(text, field, fault);
}

} // namespace dov
