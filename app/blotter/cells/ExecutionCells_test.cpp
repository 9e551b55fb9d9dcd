#include "app/blotter/cells/ExecutionCells.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <string_view>
#include <tuple>

#include "app/blotter/cells/OrderCellContext.h"
#include "app/blotter/cells/olvOrderLink.h"
#include "app/blotter/cells/testing/CellTestOrder.h"
#include "libdov/log/testing/ScopedTraceLines.h"
#include "libdov/text/NumberReaders.h"
#include "platform/core/Clock.h"

namespace qel {
namespace {

using testing::CellTestOrder;

// A buy of 1,000: 100 at 10.5 (leaves 900), a next-day report, a bust of
// 100 at 10.5 and a duplicate left out.
struct FilledOrder : CellTestOrder {
  FilledOrder() {
    record->answeredByRouter = true;
    record->executed = 100;
    record->averagePrice = 10.5;
    AddFill(100, 10.5, 93015, 0, 900);
    AddFill(50, 10.6, 93100, kFillNextDay);
    AddFill(100, 10.5, 94500, kFillBusted, 1000);
    AddFill(100, 10.5, 95000);
    record->fills->Get(3)->duplicate = true;
  }
};

TEST(ExecutionCells, VerbsDecideTheRowKind) {
  FilledOrder o;
  const struct {
    int32_t index;
    ExecutionRowKind kind;
  } kCases[] = {
      {0, ExecutionRowKind::kExecution}, {1, ExecutionRowKind::kNone}, {2, ExecutionRowKind::kBust},
      {3, ExecutionRowKind::kNone},      {4, ExecutionRowKind::kNone}, {-1, ExecutionRowKind::kNone},
  };
  for (const auto &c : kCases)
    EXPECT_EQ(ExecutionRowKindOf(o.order, c.index), c.kind) << c.index;

  CellTestOrder sell;
  sell.record->sideWord = "SSHRT";
  sell.AddFill(10, 1, 100000);
  EXPECT_EQ(ExecutionRowKindOf(sell.order, 0), ExecutionRowKind::kExecution);
}

TEST(ExecutionCells, ExecutionAndBustOfTheSameShares) {
  FilledOrder o;
  olvOrderLink link{&o.order, -1};
  const OrderCellContext context;
  const std::string name = o.order.GetOrderKey();
  const struct {
    int column;
    std::string execution; // index 0
    std::string bust;      // index 2
  } kCases[] = {
      {1, name + ".1", name + ".3"},
      {5, "09:30:15", "09:45:00"},
      {13, "900", "1,000"},
      {24, "900", "1,000"},
      {14, "100", "-100"},
      {15, "10.5000", "10.5000"},
      {42, "", ""},
      // Everything else is the order's cell.
      {3, "ABC", "ABC"},
      {7, "1,000", "1,000"},
      {8, "XYZ", "XYZ"},
      {23, "", ""},
  };
  for (const auto &c : kCases) {
    EXPECT_EQ(ExecutionCellText(link, 0, c.column, context), c.execution) << "execution column " << c.column;
    EXPECT_EQ(BustCellText(link, 2, c.column, context), c.bust) << "bust column " << c.column;
  }
}

TEST(ExecutionCells, ExtremeFillsStayWithinTheirTexts) {
  CellTestOrder o;
  o.AddFill(INT32_MIN, -1e300, -1, kFillBusted, INT32_MIN);
  o.AddFill(INT32_MAX, 1e300, 999999, 0, INT32_MAX);
  olvOrderLink link{&o.order, -1};
  const OrderCellContext context;
  EXPECT_EQ(BustCellText(link, 0, 14, context), "2,147,483,648");
  EXPECT_EQ(ExecutionCellText(link, 1, 14, context), "2,147,483,647");
  EXPECT_EQ(BustRowTime(link, 0), 0);
  EXPECT_EQ(ExecutionRowTime(link, 1), 0);
  for (int column = -7; column < 70; ++column) {
    (void)ExecutionCellText(link, 1, column, context);
    (void)BustCellText(link, 0, column, context);
    (void)ExecutionCellInt(link, 0, column);
  }
}

TEST(ExecutionCells, CurrencyExecutionPriceIsTrimmed) {
  CellTestOrder o;
  o.record->instrument = '$';
  o.AddFill(1000000, 1.23456789, 100000);
  olvOrderLink link{&o.order, -1};
  EXPECT_EQ(ExecutionCellText(link, 0, 15, OrderCellContext{}), "1.23456789");
  EXPECT_EQ(BustCellText(link, 0, 15, OrderCellContext{}), "1.2346");
}

TEST(ExecutionCells, IndexOutsideTheListAndMissingOrder) {
  FilledOrder o;
  olvOrderLink link{&o.order, -1};
  const OrderCellContext context;
  for (int column : {5, 13, 14})
    EXPECT_EQ(ExecutionCellText(link, 9, column, context), "") << column;
  EXPECT_EQ(ExecutionCellInt(link, 9, 14), 0);
  EXPECT_EQ(ExecutionRowTime(link, 9), 0);
  EXPECT_EQ(BustRowTime(link, 9), 0);

  olvOrderLink empty;
  EXPECT_EQ(ExecutionCellText(empty, 0, 1, context), "");
  EXPECT_EQ(BustCellText(empty, 0, 14, context), "");
  EXPECT_EQ(ExecutionCellInt(empty, 0, 7), 0);
  EXPECT_EQ(ExecutionColorClass(empty), 2);
}

// An execution row's time read from its fill's record is the one the
// order's count and per-fill time gave: every index in and around the list
// (none without fills, none without an order), over times of the day's ends,
// hours, minutes and seconds past their range, negative and extreme times.
TEST(ExecutionCells, RowTimesFromTheFillAreTheOnesTheOrdersReadingsGave) {
  plat::FakeClock clock;
  plat::SystemTime utc{};
  utc.wYear = 2026;
  utc.wMonth = 3;
  utc.wDay = 9;
  utc.wHour = 14;
  plat::FileTime now = 0;
  ASSERT_TRUE(plat::SystemTimeToFileTime(utc, now));
  clock.SetUtc(now);
  clock.SetLocalOffset(-4 * plat::kFileTimePerHour);
  plat::ScopedClock scoped{clock};
  constexpr plat::FileTime kDay = 86400 * plat::kFileTimePerSecond;
  const plat::FileTime local = now - 4 * plat::kFileTimePerHour;
  const plat::FileTime midnight = local - local % kDay;
  // The reading through the order's count and its per-fill time.
  const auto before = [midnight](DotOrder &order, int32_t index) -> int64_t {
    if (index < 0 || index >= order.GetFillCount())
      return 0;
    const int32_t hhmmss = order.GetFillTime(index);
    const int32_t hour = hhmmss / 10000;
    const int32_t minute = hhmmss / 100 % 100;
    const int32_t second = hhmmss % 100;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
      return 0;
    return midnight + ((int64_t{hour} * 60 + minute) * 60 + second) * plat::kFileTimePerSecond;
  };
  const int32_t kTimes[] = {0,      1,      59,     60, 100, 5959, 10000,  93015,   235959,    236000,
                            235960, 240000, 999999, -1, -59, -100, -10000, -235959, INT32_MAX, INT32_MIN};
  CellTestOrder none;
  CellTestOrder o;
  for (int32_t time : kTimes)
    o.AddFill(100, 10.5, time, time % 2 == 0 ? 0 : kFillBusted);
  const int32_t count = o.order.GetFillCount();
  olvOrderLink link{&o.order, -1};
  olvOrderLink empty{&none.order, -1};
  for (int32_t index : {INT32_MIN, -2, -1, count, count + 1, INT32_MAX}) {
    EXPECT_EQ(ExecutionRowTime(link, index), 0) << index;
    EXPECT_EQ(ExecutionRowTime(empty, index), 0) << index;
  }
  EXPECT_EQ(ExecutionRowTime(empty, 0), 0);
  EXPECT_EQ(ExecutionRowTime(olvOrderLink{}, 0), 0);
  int64_t read = 0;
  for (int32_t index = 0; index < count; ++index) {
    EXPECT_EQ(ExecutionRowTime(link, index), before(o.order, index)) << kTimes[index];
    read += ExecutionRowTime(link, index) != 0 ? 1 : 0;
  }
  // The times of the day read as themselves, the rest as none.
  EXPECT_EQ(read, 8);
}

TEST(ExecutionCells, NumbersOfBothKinds) {
  FilledOrder o;
  o.record->cancelled = 50;
  olvOrderLink link{&o.order, -1};
  const struct {
    int column;
    int32_t value;
  } kCases[] = {{4, 12}, {7, 1000}, {16, 50}, {13, 900}, {24, 900}, {14, 100}, {9, 0}, {42, 0}};
  for (const auto &c : kCases)
    EXPECT_EQ(ExecutionCellInt(link, 0, c.column), c.value) << c.column;
}

TEST(ExecutionCells, TimesAreTodayAtTheExecution) {
  plat::FakeClock clock;
  plat::ScopedClock scoped{clock};
  plat::SystemTime now{};
  now.wYear = 2026;
  now.wMonth = 1;
  now.wDay = 5;
  now.wHour = 15;
  clock.SetUtc(now);
  FilledOrder o;
  olvOrderLink link{&o.order, -1};
  plat::SystemTime when;
  ASSERT_TRUE(plat::FileTimeToSystemTime(static_cast<plat::FileTime>(ExecutionRowTime(link, 0)), when));
  EXPECT_EQ(std::make_tuple(when.wYear, when.wMonth, when.wDay, when.wHour, when.wMinute, when.wSecond),
            std::make_tuple(2026, 1, 5, 9, 30, 15));
  ASSERT_TRUE(plat::FileTimeToSystemTime(static_cast<plat::FileTime>(BustRowTime(link, 2)), when));
  EXPECT_EQ(std::make_tuple(when.wHour, when.wMinute, when.wSecond), std::make_tuple(9, 45, 0));
  EXPECT_LT(ExecutionRowTime(link, 0), BustRowTime(link, 2));
}

// The day an execution's time falls on is the local clock's, whatever the
// hour: its first and last moment, a zone ahead of and behind UTC that puts
// the local day on another date, a leap day and the calendar's last day.
TEST(ExecutionCells, TimesFallOnTheLocalDay) {
  const struct {
    uint16_t year, month, day, hour, minute, second, ms;
    int64_t offsetHours;
    uint16_t localYear, localMonth, localDay;
  } kCases[] = {
      {2026, 3, 9, 0, 0, 0, 0, 0, 2026, 3, 9},
      {2026, 3, 9, 23, 59, 59, 999, 0, 2026, 3, 9},
      {2026, 3, 9, 22, 0, 0, 0, 5, 2026, 3, 10},
      {2026, 3, 9, 2, 0, 0, 0, -5, 2026, 3, 8},
      {2028, 2, 29, 12, 0, 0, 0, 0, 2028, 2, 29},
      {2025, 12, 31, 23, 30, 0, 0, 1, 2026, 1, 1},
      {30827, 12, 31, 23, 59, 59, 999, 0, 30827, 12, 31},
      {1601, 1, 1, 3, 0, 0, 0, 0, 1601, 1, 1},
  };
  for (const auto &c : kCases) {
    plat::FakeClock clock;
    plat::ScopedClock scoped{clock};
    plat::SystemTime utc{};
    utc.wYear = c.year;
    utc.wMonth = c.month;
    utc.wDay = c.day;
    utc.wHour = c.hour;
    utc.wMinute = c.minute;
    utc.wSecond = c.second;
    utc.wMilliseconds = c.ms;
    clock.SetUtc(utc);
    clock.SetLocalOffset(c.offsetHours * plat::kFileTimePerHour);
    FilledOrder o;
    olvOrderLink link{&o.order, -1};
    plat::SystemTime when;
    ASSERT_TRUE(plat::FileTimeToSystemTime(static_cast<plat::FileTime>(ExecutionRowTime(link, 0)), when)) << c.year;
    EXPECT_EQ(
        std::make_tuple(when.wYear, when.wMonth, when.wDay, when.wHour, when.wMinute, when.wSecond, when.wMilliseconds),
        std::make_tuple(c.localYear, c.localMonth, c.localDay, 9, 30, 15, 0))
        << c.year << "-" << c.month << "-" << c.day << " " << c.hour << "h offset " << c.offsetHours;
  }
}

// The day is kept with the clock and the second it was read at: on the
// settable clock a new offset, a new time and a new clock each give the
// new day at once, even within one second; a clock past the calendar that
// comes back within the day gives its times again.
TEST(ExecutionCells, TheKeptDayFollowsTheClock) {
  FilledOrder o;
  olvOrderLink link{&o.order, -1};
  plat::SystemTime utc{};
  utc.wYear = 2026;
  utc.wMonth = 3;
  utc.wDay = 9;
  utc.wHour = 22;
  plat::FakeClock first;
  plat::FileTime start = 0;
  ASSERT_TRUE(plat::SystemTimeToFileTime(utc, start));
  constexpr plat::FileTime kDay = 86400 * plat::kFileTimePerSecond;
  const plat::FileTime midnight = start - start % kDay;
  const plat::FileTime at = (9 * 3600 + 30 * 60 + 15) * plat::kFileTimePerSecond;
  first.SetUtc(start);
  {
    plat::ScopedClock scoped{first};
    EXPECT_EQ(ExecutionRowTime(link, 0), midnight + at);
    // Two hours ahead: the next day, at the same second of UTC.
    first.SetLocalOffset(2 * plat::kFileTimePerHour);
    EXPECT_EQ(ExecutionRowTime(link, 0), midnight + kDay + at);
    first.SetLocalOffset(0);
    EXPECT_EQ(ExecutionRowTime(link, 0), midnight + at);
    // Three hours on: the next day.
    first.AdvanceMs(3 * 3600 * 1000);
    EXPECT_EQ(ExecutionRowTime(link, 0), midnight + kDay + at);
    // A clock past the calendar, and the first one again.
    plat::FakeClock past;
    plat::SystemTime last{};
    last.wYear = 30827;
    last.wMonth = 12;
    last.wDay = 31;
    last.wHour = 23;
    past.SetUtc(last);
    past.SetLocalOffset(2 * plat::kFileTimePerHour);
    {
      plat::ScopedClock scopedPast{past};
      EXPECT_EQ(ExecutionRowTime(link, 0), 0);
    }
    EXPECT_EQ(ExecutionRowTime(link, 0), midnight + kDay + at);
  }
  // Another clock at the first one's time, 23 hours behind: its own day,
  // the one before.
  plat::FakeClock second;
  second.SetUtc(start);
  second.SetLocalOffset(-23 * plat::kFileTimePerHour);
  plat::ScopedClock scoped{second};
  EXPECT_EQ(ExecutionRowTime(link, 0), midnight - kDay + at);
  EXPECT_EQ(BustRowTime(link, 2), midnight - kDay + (9 * 3600 + 45 * 60) * plat::kFileTimePerSecond);
}

// On the system clock the kept day is the local clock's: every time read
// over a run of calls is one the local clock's day gives at that moment.
TEST(ExecutionCells, TheSystemClocksKeptDayIsTheLocalDay) {
  FilledOrder o;
  olvOrderLink link{&o.order, -1};
  constexpr plat::FileTime kDay = 86400 * plat::kFileTimePerSecond;
  const plat::FileTime at = (9 * 3600 + 30 * 60 + 15) * plat::kFileTimePerSecond;
  for (int i = 0; i < 1000; ++i) {
    const plat::FileTime before = plat::GetLocalFileTime();
    const int64_t time = ExecutionRowTime(link, 0);
    const plat::FileTime after = plat::GetLocalFileTime();
    const plat::FileTime dayBefore = before - before % kDay + at;
    const plat::FileTime dayAfter = after - after % kDay + at;
    ASSERT_TRUE(time == dayBefore || time == dayAfter) << i << ": " << time;
  }
}

// A bust's time taken from its fill's time of day is the one its text
// reads as: every time, of the day's ends, minutes or seconds of 60 and
// more, hours past the day, the millisecond form, negative and extreme
// times, against the text read back part by part as the row read it (each
// part 0 to 59, the hour then under 24); a text that does not read gives
// no time and its log line, as before. Indexes past the fills give none.
TEST(ExecutionCells, BustTimesAreTheirTextsTimes) {
  plat::FakeClock clock;
  plat::ScopedClock scoped{clock};
  plat::SystemTime utc{};
  utc.wYear = 2026;
  utc.wMonth = 1;
  utc.wDay = 5;
  utc.wHour = 15;
  clock.SetUtc(utc);
  constexpr plat::FileTime kDay = 86400 * plat::kFileTimePerSecond;
  const plat::FileTime now = plat::GetLocalFileTime();
  const plat::FileTime midnight = now - now % kDay;
  const int32_t kTimes[] = {0,      1,      59,      60,       100,       5959,      6000,     93015,
                            235959, 235960, 236000,  239999,   240000,    245959,    595959,   999999,
                            -1,     -93015, 9301512, 93015123, 235959999, INT32_MAX, INT32_MIN};
  for (const int32_t time : kTimes) {
    CellTestOrder o;
    o.AddFill(100, 10, time, kFillBusted);
    olvOrderLink link{&o.order, -1};
    // The text read back part by part.
    const std::string text = o.order.GetFillTimeText(0);
    int64_t expected = 0;
    bool refused = false;
    {
      int32_t parts[3] = {0, 0, 0};
      std::string_view rest = text;
      for (int32_t &part : parts) {
        const size_t colon = rest.find(':');
        auto read = dov::ReadInt32InRange(rest.substr(0, colon), "bust time", 0, 59);
        if (!read) {
          refused = true;
          break;
        }
        part = *read;
        if (colon == std::string_view::npos)
          break;
        rest.remove_prefix(colon + 1);
      }
      if (!refused && parts[0] <= 23)
        expected = midnight + ((int64_t{parts[0]} * 60 + parts[1]) * 60 + parts[2]) * plat::kFileTimePerSecond;
    }
    dov::ScopedTraceLines lines;
    EXPECT_EQ(BustRowTime(link, 0), expected) << time << " " << text;
    EXPECT_EQ(lines.Has("bust time"), refused) << time << " " << text;
    EXPECT_EQ(BustRowTime(link, 1), 0) << time;
    EXPECT_EQ(BustRowTime(link, -1), 0) << time;
  }
}

// Past the calendar's last day a clock gives no day, and no time.
TEST(ExecutionCells, AClockPastTheCalendarGivesNoTime) {
  plat::FakeClock clock;
  plat::ScopedClock scoped{clock};
  plat::SystemTime utc{};
  utc.wYear = 30827;
  utc.wMonth = 12;
  utc.wDay = 31;
  utc.wHour = 23;
  clock.SetUtc(utc);
  clock.SetLocalOffset(2 * plat::kFileTimePerHour);
  FilledOrder o;
  olvOrderLink link{&o.order, -1};
  EXPECT_EQ(ExecutionRowTime(link, 0), 0);
  EXPECT_EQ(BustRowTime(link, 2), 0);
}

TEST(ExecutionCells, AllocatedExecutionsTakeTheAllocatedColour) {
  FilledOrder o;
  olvOrderLink link{&o.order, -1};
  EXPECT_EQ(ExecutionColorClass(link), 2);
  o.record->allocationId = "AL1";
  EXPECT_EQ(ExecutionColorClass(link), 6);
  EXPECT_EQ(kBustColorClass, 2);
}

} // namespace
} // namespace qel
