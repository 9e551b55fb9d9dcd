#pragma once
// One price alert: the thresholds a user set on the eight quote fields of one
// symbol, its line in section "StockAlerts" of the settings file, and the
// text of the conditions the current quote meets. User-interface thread only.
#include <cstdint>
#include <iosfwd>
#include <string>

#include "platform/core/Types.h"

namespace qel {

class Security;

// Less-than, greater-than and equal-to thresholds of one quote field.
template <typename T> struct AlertThresholds {
  T less{};
  T greater{};
  T equal{};
  bool operator==(const AlertThresholds &) const = default;
};
using PriceThresholds = AlertThresholds<double>;
using SizeThresholds = AlertThresholds<int32_t>;

class StockAlert {
public:
  // A net-change threshold of this value is not in use (0 is a meaningful
  // net change).
  static constexpr double kNetChangeUnused = 999.0;
  // The longest alert text; every append is cut to the room left.
  static constexpr size_t kMaxAlertText = 255;
  // The longest comment read back from a settings line.
  static constexpr size_t kMaxStoredComment = 62;

  explicit StockAlert(std::string symbol);

  // The settings line: 25 numbers and the comment, each followed by ",".
  std::string FormatString() const;
  // Reads a settings line back; false (logged, the alert unchanged) when
  // fewer than 22 values read or a value is out of its range. Lines that
  // stop after the low or last thresholds keep the values not read. The
  // comment is read up to its first blank, at most 62 characters.
  bool LoadString(const std::string &line);
  // The text of every condition the current quote meets, the comment after
  // it; empty without a quote object. flag becomes 0 when the text is not
  // empty and is left alone otherwise.
  std::string GetAlertText(int &flag) const;

  bool IsSnoozed(plat::FileTime newYorkNow) const { return snoozedUntil != 0 && newYorkNow < snoozedUntil; }

  std::string symbol;
  std::string comment;
  Security *security = nullptr; // not owned; the securities collection keeps it
  int32_t enabled = 1;
  plat::FileTime snoozedUntil = 0; // New York file time; memory only
  PriceThresholds askPrice;
  PriceThresholds bidPrice;
  SizeThresholds askSize;
  SizeThresholds bidSize;
  PriceThresholds netChange{kNetChangeUnused, kNetChangeUnused, kNetChangeUnused};
  PriceThresholds highPrice;
  PriceThresholds lowPrice;
  PriceThresholds lastPrice;

  bool operator==(const StockAlert &) const = default;
};

void PrintTo(const StockAlert &alert, std::ostream *os);

// How long "Dismiss" and "Snooze for:" of the notification window put an
// alert to sleep.
namespace AlertSnooze {
// Seven hours: what the window's note calls the rest of the trading day.
constexpr plat::FileTime kRestOfDay = 252'000'000'000LL;
constexpr const char *kSnoozeReadError = "Error reading snooze time.  Snoozing Alert for the rest of the day.";
// The snooze choices in the window's list, the first selected at opening.
extern const char *const kChoices[8];

inline plat::FileTime DismissUntil(plat::FileTime newYorkNow) { return newYorkNow + kRestOfDay; }
// The end of a snooze chosen as text: a leading whole number and a unit word
// ("minute", then "hour", then "day"; "day" always means seven hours). False
// for a text with none of the words or a number that does not fit: the
// caller says kSnoozeReadError and snoozes for seven hours (until is set to
// that).
bool SnoozeUntil(const std::string &choice, plat::FileTime newYorkNow, plat::FileTime &until);
} // namespace AlertSnooze

} // namespace qel
