/*
 * Does the date arithmetic of the charts and builds up single bars. Service records pass through
 * ChartBarRecord::Read, which refuses bad numbers before a bar takes them over or merges them,
 * while live trades go in through AddTrade and get their start from StampFirstTrade. Throughout, a
 * price of 0 means "not set yet", and volume is checked before it is added so that a refused
 * addition leaves the bar as it was.
 */
#include "app/marketdata/charts/ChartBar.h"

#include <fmt/printf.h>

#include <cmath>
#include <limits>
#include <ostream>

#include "libdov/pubsub/ps5/Tarv5Data.h"

namespace qel {

namespace {

// Days from 1 January 1970 of a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  // January and February count as the end of the year before, which puts the leap day last. 1
  // January 1970 becomes year 1969 with doy 306, and the sum comes to 0.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

constexpr int64_t kSerialEpochDays = -25569; // 30 December 1899 from 1 January 1970

// Subtracting from the maximum avoids the overflow that total + more could cause; total must not
// be negative.
bool AddsWithin(int64_t total, int64_t more) { return more <= std::numeric_limits<int64_t>::max() - total; }

} // namespace

bool ChartBarRecord::Read(const dov::CTarv5IntervalData &interval, ChartBarRecord &out) {
  // All checks come before the first write, and the volume is compared unsigned because the cast
  // below could turn a huge one negative.
  if (!std::isfinite(interval.Open()) || !std::isfinite(interval.Close()) || !std::isfinite(interval.High()) ||
      !std::isfinite(interval.Low()) || !std::isfinite(interval.TradedValue()) ||
      interval.Volume() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
    return false;
  out.open = interval.Open();
  out.close = interval.Close();
  out.high = interval.High();
  out.low = interval.Low();
  out.volume = static_cast<int64_t>(interval.Volume());
  out.tradedValue = interval.TradedValue();
  out.minute = interval.Minute();
  return true;
}

bool IsChartDate(int64_t yyyymmdd) {
  const int64_t year = yyyymmdd / 10000, month = yyyymmdd / 100 % 100, day = yyyymmdd % 100;
  // The year limit also keeps the number within int32_t, which callers cast it to.
  return year >= 1900 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

double ChartSerialDateTime(int32_t yyyymmdd, int hour, int minute, int second) {
  // Subtracting the negative constant adds 25569. 27 January 2026 is day 20480, so 9:30 gives
  // 46049 + 34200 / 86400, about 46049.396.
  const int64_t days = DaysFromCivil(yyyymmdd / 10000, yyyymmdd / 100 % 100, yyyymmdd % 100) - kSerialEpochDays;
  return static_cast<double>(days) + (hour * 3600 + minute * 60 + second) / 86400.0;
}

int ChartDayOfWeek(int32_t yyyymmdd) {
  const int64_t days = DaysFromCivil(yyyymmdd / 10000, yyyymmdd / 100 % 100, yyyymmdd % 100);
  // 1 January 1970 was a Thursday.
  return static_cast<int>(((days % 7) + 7 + 4) % 7);
}

void ChartBar::SetFromIntervalRecord(const ChartBarRecord &record, int32_t date) {
  TakeValues(record);
  startDate = date;
  startMinute = record.minute;
  stamped = true;
}

void ChartBar::TakeValues(const ChartBarRecord &record) {
  high = record.high;
  low = record.low;
  open = record.open;
  close = record.close;
  volume = record.volume;
  tradedValue = record.tradedValue;
}

bool ChartBar::Merge(const ChartBarRecord &record) {
  if (!AddsWithin(volume, record.volume))
    return false;
  if (open == 0)
    open = record.open;
  UpdateHighLow(record.low);
  UpdateHighLow(record.high);
  close = record.close;
  volume += record.volume;
  tradedValue += record.tradedValue;
  return true;
}

bool ChartBar::AddTrade(double price, uint32_t size) {
  if (!AddsWithin(volume, size))
    return false;
  if (open == 0)
    open = price;
  UpdateHighLow(price);
  close = price;
  volume += size;
  tradedValue += static_cast<double>(size) * price;
  return true;
}

bool ChartBar::StampFirstTrade(uint32_t hhmmss, int32_t today) {
  if (stamped)
    return false;
  stamped = true;
  startDate = today;
  const uint32_t minute = hhmmss / 100 % 100;
  // 93215 gives 9 * 60 + 32 = 572. Minutes past 59 are held at 59 so that they cannot run into the
  // next hour.
  startMinute = static_cast<uint16_t>(hhmmss / 10000 * 60 + (minute > 59 ? 59 : minute));
  return true;
}

void ChartBar::UpdateHighLow(double x) {
  // The first price of an empty bar sets both ends. If only the high was known, say 100, then 105
  // moves that 100 to the low and becomes the high.
  if (x > high) {
    if (low == 0)
      low = high != 0 ? high : x;
    high = x;
  } else if (low == 0 || x < low) {
    low = x;
  }
}

std::string ChartBar::StartLabel() const {
  return fmt::sprintf("%02d/%02d/%02d", startDate / 100 % 100, startDate % 100, startDate / 10000 % 100);
}

void PrintTo(const ChartBar &bar, std::ostream *os) {
  *os << "{" << bar.startDate << "+" << bar.startMinute << "m O" << bar.open << " H" << bar.high << " L" << bar.low
      << " C" << bar.close << " V" << bar.volume << " $" << bar.tradedValue << (bar.stamped ? " stamped" : "") << "}";
}

} // namespace qel
