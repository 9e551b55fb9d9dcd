#pragma once
// One bar of a chart: its start, prices, volume and traded value, filled
// from the service's historical bar records and from live trades.
#include <cstdint>
#include <iosfwd>
#include <string>

namespace dov {
struct CTarv5IntervalData;
}

namespace qel {

// What a historical bar record of the time-and-sales service holds, in the
// service's order: open, close, high, low, then the volume, the count after
// it, and the traded value.
struct ChartBarRecord {
  double open = 0;
  double close = 0;
  double high = 0;
  double low = 0;
  int64_t volume = 0;
  double tradedValue = 0;
  uint16_t minute = 0; // the bar's start as minutes after midnight

  // False (nothing changed) for a record with a number past its type or
  // not finite.
  static bool Read(const dov::CTarv5IntervalData &interval, ChartBarRecord &out);
  // Whether the chart takes it: every price above 0 and a volume of 1 or
  // more.
  bool IsDrawable() const { return high > 0 && low > 0 && open > 0 && close > 0 && volume >= 1; }
};

// A date as a yyyymmdd number, read when it is one.
bool IsChartDate(int64_t yyyymmdd);
// The serial date-time of the chart: days since 30 December 1899, the time
// of day as the fraction.
double ChartSerialDateTime(int32_t yyyymmdd, int hour, int minute, int second);
// 0 Sunday to 6 Saturday.
int ChartDayOfWeek(int32_t yyyymmdd);

struct ChartBar {
  int32_t startDate = 0;    // yyyymmdd; 0 until stamped
  uint16_t startMinute = 0; // minutes after midnight
  double high = 0;
  double low = 0;
  double open = 0;
  double close = 0;
  int64_t volume = 0;
  double tradedValue = 0;
  bool stamped = false;

  // The four prices, volume and traded value copied and the start stamped
  // with the date and the record's hour and minute.
  void SetFromIntervalRecord(const ChartBarRecord &record, int32_t date);
  // The prices, volume and traded value copied, the start left as it is.
  void TakeValues(const ChartBarRecord &record);
  // A day of a week or month added: the open kept (taken when none), low
  // and high through UpdateHighLow, the close taken, the volume and traded
  // value added as live trades add theirs. False (nothing changed) when the
  // volume would pass 64 bits.
  bool Merge(const ChartBarRecord &record);
  // A live trade: open, high and low, close, volume and traded value.
  bool AddTrade(double price, uint32_t size);
  // Stamps an unstamped bar with the date and the trade's hour and minute;
  // true when it stamped it.
  bool StampFirstTrade(uint32_t hhmmss, int32_t today);
  void UpdateHighLow(double x);

  bool HasStart() const { return startDate > 0; }
  double StartSerial() const { return ChartSerialDateTime(startDate, startMinute / 60, startMinute % 60, 0); }
  // "%m/%d/%y" of the start.
  std::string StartLabel() const;

  bool operator==(const ChartBar &) const = default;
};

void PrintTo(const ChartBar &bar, std::ostream *os);

} // namespace qel
