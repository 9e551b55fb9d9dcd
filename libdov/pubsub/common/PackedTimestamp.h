#pragma once
// The 8-byte UTC date-time of the stock quote records, its 7-character code
// in the record text and its display and parse forms.
//
// Year 1947 marks a time of day without a date; a value whose hour, minute and
// second are all zero is a date without a time and is never shifted between
// time zones. All zero means no time.
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include "platform/core/Types.h"

namespace dov {

struct PackedTimestamp {
  uint16_t year = 0;
  uint8_t month = 0;
  uint8_t day = 0;
  uint8_t hour = 0;
  uint8_t minute = 0;
  uint8_t second = 0;
  uint8_t hundredths = 0;

  bool IsZero() const { return *this == PackedTimestamp{}; }
  bool HasTime() const { return hour != 0 || minute != 0 || second != 0; }
  bool operator==(const PackedTimestamp &) const = default;
};

void PrintTo(const PackedTimestamp &ts, std::ostream *os);

inline constexpr uint16_t kTimeOfDayYear = 1947;

// The 7-character code; empty for a year the code cannot hold (before 1990
// or after 2053). Two hundredths of resolution.
std::string EncodeCompactTimestamp(const PackedTimestamp &ts);
// A code of 7 characters from the code alphabet gives its time; anything
// else gives the zero timestamp and false.
bool DecodeCompactTimestamp(PackedTimestamp &ts, std::string_view code);

// "%d/%d/%d %d:%d:%d.%d", or "%d:%d:%d.%d" when only one number precedes a
// ':' (a time of the day of 1947 that carries today's month and day); false
// with fewer than two numbers. The fraction counts hundredths.
bool ParseDateTimeText(const char *text, plat::SystemTime &out);
// month/day/year (left out in 1947), then the time unless it is midnight.
std::string FormatSystemTimeText(const plat::SystemTime &st);
// The local-time text of a timestamp; a date without a time is not shifted.
// Empty when the conversion fails.
std::string FormatPackedTimestamp(const PackedTimestamp &ts);
// A local date-time text into UTC; false when unreadable.
bool ParsePackedTimestamp(PackedTimestamp &ts, const char *text);
// Days since 30 December 1899 in local time; 0 when the value converts to no
// date.
double PackedTimestampToVariantTime(const PackedTimestamp &ts);
// Negative when a is earlier, positive when later, 0 for the same time to the
// hundredth. The zero timestamp is earlier than every other value.
int ComparePackedTimestamps(const PackedTimestamp &a, const PackedTimestamp &b);

// Packing without a zone shift (hundredths = milliseconds / 10).
PackedTimestamp PackSystemTime(const plat::SystemTime &st);
plat::SystemTime UnpackTimestamp(const PackedTimestamp &ts);

} // namespace dov
