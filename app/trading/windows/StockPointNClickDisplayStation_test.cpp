/*
 * Checks StockPncStatusAge against one fixed moment, so the expected ages are exact and do not
 * depend on the machine's clock.
 */
#include "app/trading/windows/StockPointNClickDisplayStation.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/core/Clock.h"

namespace qel {
namespace {

constexpr int64_t kStockPncAgeSecond = 10'000'000; // 100 ns units

// The fixed UTC moment that the ages are counted back from. The expectation makes a failed
// conversion show up as such, not just as wrong ages.
plat::FileTime StockPncAgeNow() {
  plat::FileTime now = 0;
  EXPECT_TRUE(plat::SystemTimeToFileTime(
      {.wYear = 2026, .wMonth = 12, .wDay = 29, .wHour = 14, .wMinute = 30, .wSecond = 0}, now));
  return now;
}

// A time-of-day stamp of 14:00:00.50 against 14:30:00 is 1800 seconds less half a second, hence
// the 5,000,000 units taken off.
TEST(StockPncStatusAge, ADatedStampAgesFromItsDateAndATimeOfDayFromToday) {
  const struct {
    const char *name;
    dov::PackedTimestamp stamp;
    std::optional<int64_t> age;
  } cases[] = {
      {"no time at all", {}, std::nullopt},
      {"ten seconds ago, dated",
       {.year = 2026, .month = 12, .day = 29, .hour = 14, .minute = 29, .second = 50},
       10 * kStockPncAgeSecond},
      {"yesterday at the same time",
       {.year = 2026, .month = 12, .day = 28, .hour = 14, .minute = 30},
       int64_t{86'400} * kStockPncAgeSecond},
      {"a time of day is today's",
       {.year = dov::kTimeOfDayYear, .hour = 14, .minute = 0, .hundredths = 50},
       1800 * kStockPncAgeSecond - 5'000'000},
      {"a date that is none", {.year = 2026, .month = 13, .day = 40, .hour = 9}, std::nullopt},
  };
  for (const auto &c : cases) {
    // Names the row in a failure message, since all rows share one expectation.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(StockPncStatusAge(c.stamp, StockPncAgeNow()), c.age);
  }
}

} // namespace
} // namespace qel
