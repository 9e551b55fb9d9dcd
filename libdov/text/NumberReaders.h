#pragma once
// Range-checked readers of the numbers the station takes from outside: router
// and quote messages, files it loads, what the trader types.
//
// Every reader names the field it reads. A text that is no number of the
// field's kind (empty, letters, two decimal points, trailing junk in a whole
// read), a negative count, or a value past the field's type is refused: the
// result carries the field, the text and the reason, and the caller logs that
// one line and changes nothing. No reader clamps, wraps or narrows.
//
// This library sits below the trace log, so the readers only describe the
// refusal (NumberError::Describe); logging is the caller's.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace dov {

enum class NumberFault {
  kEmpty,      // nothing but blanks
  kNotANumber, // no digits where the number starts
  kTrailing,   // characters after the number in a whole read
  kNegative,   // a sign where a count or quantity is meant
  kOutOfRange, // past the field's type or its bounds
  kTwoPoints,  // a second decimal point
  kNotFinite,  // a decimal too large for a double
};

struct NumberError {
  std::string field;
  std::string text; // the text as read, cut to 40 characters
  NumberFault fault = NumberFault::kNotANumber;

  // "quantity "-100" refused: negative" - one line for the trace.
  std::string Describe() const;
  bool operator==(const NumberError &) const = default;
};

const char *NumberFaultText(NumberFault fault);

// A number, or why the text held none. `used()` is how many characters the
// number took (the whole text in a whole read).
template <typename T> class [[nodiscard]] NumberOr {
public:
  NumberOr(T value, size_t used) : m_value(value), m_used(used) {}
  NumberOr(NumberError error) : m_value(std::move(error)) {}

  explicit operator bool() const { return std::holds_alternative<T>(m_value); }
  bool ok() const { return std::holds_alternative<T>(m_value); }
  T operator*() const { return std::get<T>(m_value); }
  T value() const { return std::get<T>(m_value); }
  const NumberError &error() const { return std::get<NumberError>(m_value); }
  size_t used() const { return m_used; }

private:
  std::variant<T, NumberError> m_value;
  size_t m_used = 0;
};

// Whole: blanks around the number are allowed, anything else after it is
// refused. Prefix: the number at the start (after blanks) is read and the rest
// left to the caller, as atol/strtod read; a text with no number is refused.
enum class ReadMode { kWhole, kPrefix };

// Whole numbers in [min, max]; an optional sign, decimal digits only.
NumberOr<int64_t> ReadInt64InRange(std::string_view text, std::string_view field, int64_t min, int64_t max,
                                   ReadMode mode = ReadMode::kWhole);

inline NumberOr<int64_t> ReadInt64(std::string_view text, std::string_view field, ReadMode mode = ReadMode::kWhole) {
  return ReadInt64InRange(text, field, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(), mode);
}

NumberOr<int32_t> ReadInt32InRange(std::string_view text, std::string_view field, int32_t min, int32_t max,
                                   ReadMode mode = ReadMode::kWhole);

inline NumberOr<int32_t> ReadInt32(std::string_view text, std::string_view field, ReadMode mode = ReadMode::kWhole) {
  return ReadInt32InRange(text, field, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), mode);
}

// No sign allowed but '+'; up to 4294967295.
NumberOr<uint32_t> ReadUInt32(std::string_view text, std::string_view field, ReadMode mode = ReadMode::kWhole);

// Quantities and counts: 0 .. INT32_MAX (the width of an order's quantity).
inline NumberOr<int32_t> ReadQuantity32(std::string_view text, std::string_view field,
                                        ReadMode mode = ReadMode::kWhole) {
  return ReadInt32InRange(text, field, 0, std::numeric_limits<int32_t>::max(), mode);
}

// Counts that may pass 32 bits (totals, volumes): 0 .. INT64_MAX.
inline NumberOr<int64_t> ReadCount64(std::string_view text, std::string_view field, ReadMode mode = ReadMode::kWhole) {
  return ReadInt64InRange(text, field, 0, std::numeric_limits<int64_t>::max(), mode);
}

// Sequence and list numbers: 1 .. INT32_MAX.
inline NumberOr<int32_t> ReadSequenceNumber(std::string_view text, std::string_view field,
                                            ReadMode mode = ReadMode::kWhole) {
  return ReadInt32InRange(text, field, 1, std::numeric_limits<int32_t>::max(), mode);
}

// Prices and money: an optional sign, digits with at most one decimal point
// (".5" and "5." read), no exponent, no "inf"/"nan"/hexadecimal; the value
// must be a finite double.
NumberOr<double> ReadPrice(std::string_view text, std::string_view field, ReadMode mode = ReadMode::kWhole);
inline NumberOr<double> ReadMoney(std::string_view text, std::string_view field, ReadMode mode = ReadMode::kWhole) {
  return ReadPrice(text, field, mode);
}
// The same, refusing a sign (a price that cannot be below zero: a limit or a
// strike).
NumberOr<double> ReadNonNegativePrice(std::string_view text, std::string_view field, ReadMode mode = ReadMode::kWhole);

// A price a quote feed carries in binary (a bid, an ask, a print, an open or
// a close): 0 for none up to a billion. No share, option, index or currency
// rate the station quotes comes near a billion, and every price up to it
// prints whole in the price texts; a negative bid or a 1e308 is a peer's fault.
constexpr double kMaxQuotePrice = 1e9;
NumberOr<double> CheckQuotePrice(double value, std::string_view field);

} // namespace dov
