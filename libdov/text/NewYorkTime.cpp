#include "libdov/text/NewYorkTime.h"

#include <fmt/printf.h>

#include "platform/core/Clock.h"

namespace dov {

namespace {

std::function<int64_t()> g_skew_source;

int64_t SkewInForce() { return g_skew_source ? g_skew_source() : 0; }

plat::SystemTime ToRecord(FileTime ft) {
  plat::SystemTime st;
  plat::FileTimeToSystemTime(ft, st);
  return st;
}

} // namespace

FileTime GetUtcFileTime() { return plat::GetSystemTimeAsFileTime(); }

int GetNewYorkUtcOffset() { return GetNewYorkUtcOffsetAt(GetUtcFileTime()); }

namespace {

// The United States rule on the UTC calendar: daylight time from 07:00 UTC of
// the second Sunday of March to 06:00 UTC of the first Sunday of November
// (2:00 a.m. New York time on both days).
int NewYorkUtcOffsetByRule(FileTime utc) {
  const plat::SystemTime st = ToRecord(utc);
  const int month = st.wMonth;
  const int day = st.wDay;
  const int dow = st.wDayOfWeek;
  if (month >= 4 && month <= 10)
    return -4;
  if (month == 3) {
    if (day > 14)
      return -4;
    if (dow == 0 && day >= 8)
      return st.wHour >= 7 ? -4 : -5;
    return day - dow >= 8 ? -4 : -5;
  }
  if (month == 11) {
    if (day > 7)
      return -5;
    if (dow == 0)
      return st.wHour >= 6 ? -5 : -4;
    return day > dow ? -5 : -4;
  }
  return -5;
}

// The rule changes only on a whole UTC hour: the offset of the hour the last
// instant fell in, one a thread.
struct KeptNewYorkOffset {
  int64_t hour = -1;
  int offset = 0;
};

thread_local KeptNewYorkOffset t_newYorkOffset;

} // namespace

int GetNewYorkUtcOffsetAt(FileTime utc) {
  if (utc < 0)
    return NewYorkUtcOffsetByRule(utc);
  const int64_t hour = utc / plat::kFileTimePerHour;
  KeptNewYorkOffset &kept = t_newYorkOffset;
  if (kept.hour != hour) {
    kept.offset = NewYorkUtcOffsetByRule(utc);
    kept.hour = hour;
  }
  return kept.offset;
}

FileTime GetLocalNewYorkFileTime() {
  const FileTime utc = GetUtcFileTime();
  return utc + GetNewYorkUtcOffsetAt(utc) * plat::kFileTimePerHour;
}

FileTime GetNewYorkTimeAsFileTime() { return GetLocalNewYorkFileTime() - SkewInForce(); }

bool GetNewYorkSystemTime(plat::SystemTime &out) { return plat::FileTimeToSystemTime(GetLocalNewYorkFileTime(), out); }

FileTime GetLocalTimeZoneBias() {
  plat::Clock &clock = plat::GetClock();
  const FileTime utc = clock.UtcNow();
  return GetNewYorkUtcOffsetAt(utc) * plat::kFileTimePerHour - clock.LocalOffset(utc);
}

FileTime PackDateTimeFields(int yy, int month, int day, int hour, int minute, int second) {
  // A field beyond its calendar range is refused here: narrowed into the
  // record's 16 bits it could wrap onto a real date.
  if (yy < 0 || yy > 28827 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 || minute < 0 ||
      minute > 59 || second < 0 || second > 59)
    return 0;
  plat::SystemTime st;
  st.wYear = static_cast<uint16_t>(2000 + yy);
  st.wMonth = static_cast<uint16_t>(month);
  st.wDay = static_cast<uint16_t>(day);
  st.wHour = static_cast<uint16_t>(hour);
  st.wMinute = static_cast<uint16_t>(minute);
  st.wSecond = static_cast<uint16_t>(second);
  FileTime ft = 0;
  if (!plat::SystemTimeToFileTime(st, ft))
    return 0;
  return ft;
}

bool IsBeforeMarketOpen() {
  const plat::SystemTime st = ToRecord(GetNewYorkTimeAsFileTime());
  return st.wHour < 9 || (st.wHour == 9 && st.wMinute < 30);
}

bool IsDuringMarketHours() {
  const plat::SystemTime st = ToRecord(GetNewYorkTimeAsFileTime());
  return (st.wHour == 9 && st.wMinute >= 30) || (st.wHour >= 10 && st.wHour <= 15);
}

bool IsAfterMarketClose() { return ToRecord(GetNewYorkTimeAsFileTime()).wHour > 15; }

std::string FormatTicketStamp(const std::string &first, const std::string &second, char letter) {
  const plat::SystemTime st = ToRecord(GetNewYorkTimeAsFileTime());
  return fmt::sprintf("%s %s xxxx %c %02d%02d%02d %02d%02d\n", first, second, letter, st.wMonth, st.wDay,
                      st.wYear % 100, st.wHour, st.wMinute);
}

void SetClockSkewSource(std::function<int64_t()> source) { g_skew_source = std::move(source); }

} // namespace dov
