/*
 * Moves a packed timestamp between calendar fields, the 7-character code, local text and a day
 * count. PackSystemTime and UnpackTimestamp are the plain field copies that the text and day-count
 * conversions build on. A zone shift goes through file time: the clock's offset is added on the
 * way from UTC to local and subtracted on the way back. A value with zero hour, minute and second
 * skips that shift in each direction, so a bare date keeps its day. No state is kept here; the
 * current day and the offset come from the platform clock at each call.
 */
#include "libdov/pubsub/common/PackedTimestamp.h"

#include <cctype>
#include <cstdio>

#include <fmt/format.h>

#include "platform/core/Clock.h"

namespace dov {
namespace {

// A character's position is the value it stands for, and encoding and decoding share this one
// string, so reordering it changes the meaning of codes already written. It has 64 characters,
// which is why the last year is the first plus 63.
constexpr std::string_view kCodeAlphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_$";
constexpr int kFirstCodeYear = 1990;
constexpr int kLastCodeYear = kFirstCodeYear + 63;

int CodeIndex(char c) {
  auto at = kCodeAlphabet.find(c);
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

// Two-digit and zero years as the quote servers write them.
int ExpandYear(int year, int month, int day, const plat::SystemTime &today, int &outMonth, int &outDay) {
  outMonth = month;
  outDay = day;
  // A wholly zero date means that only a time was given, so it takes today's month and day under
  // the marker year. With a month or day present, zero is the year 2000: "3/2/0" is 2 March 2000.
  if (year == 0) {
    if (month != 0 || day != 0)
      return 2000;
    outMonth = today.wMonth;
    outDay = today.wDay;
    return kTimeOfDayYear;
  }
  // The pivot lies between 49 and 50: 17 becomes 2017 and 75 becomes 1975. Years from 100 upward
  // pass through unchanged.
  if (year >= 1 && year <= 49)
    return 2000 + year;
  if (year >= 50 && year <= 99)
    return 1900 + year;
  return year;
}

bool ToFileTime(const PackedTimestamp &ts, plat::FileTime &out) {
  return plat::SystemTimeToFileTime(UnpackTimestamp(ts), out);
}

} // namespace

void PrintTo(const PackedTimestamp &ts, std::ostream *os) {
  *os << fmt::format("{}-{:02}-{:02} {:02}:{:02}:{:02}.{:02}", ts.year, ts.month, ts.day, ts.hour, ts.minute, ts.second,
                     ts.hundredths);
}

PackedTimestamp PackSystemTime(const plat::SystemTime &st) {
  PackedTimestamp ts;
  ts.year = st.wYear;
  ts.month = static_cast<uint8_t>(st.wMonth);
  ts.day = static_cast<uint8_t>(st.wDay);
  ts.hour = static_cast<uint8_t>(st.wHour);
  ts.minute = static_cast<uint8_t>(st.wMinute);
  ts.second = static_cast<uint8_t>(st.wSecond);
  // Division truncates: 379 ms is stored as 37 hundredths, and unpacking gives 370 ms.
  ts.hundredths = static_cast<uint8_t>(st.wMilliseconds / 10);
  return ts;
}

plat::SystemTime UnpackTimestamp(const PackedTimestamp &ts) {
  plat::SystemTime st;
  st.wYear = ts.year;
  st.wMonth = ts.month;
  st.wDay = ts.day;
  st.wHour = ts.hour;
  st.wMinute = ts.minute;
  st.wSecond = ts.second;
  st.wMilliseconds = static_cast<uint16_t>(ts.hundredths * 10);
  return st;
}

std::string EncodeCompactTimestamp(const PackedTimestamp &ts) {
  if (ts.year < kFirstCodeYear || ts.year > kLastCodeYear)
    return {};
  // One value per character. 2017 gives 27, written 'R'; hour 14 gives 'E'; 37 hundredths are
  // halved to 18, written 'I'. The halving lets 0 to 99 fit into 64 symbols.
  const int values[7] = {ts.year - kFirstCodeYear, ts.month, ts.day, ts.hour, ts.minute, ts.second, ts.hundredths / 2};
  std::string code(7, '0');
  for (int i = 0; i < 7; ++i) {
    // The year was checked above, but the other fields are bytes that can hold up to 255, so this
    // check keeps the index inside the alphabet. One bad field voids the whole code.
    if (values[i] < 0 || values[i] >= static_cast<int>(kCodeAlphabet.size()))
      return {};
    code[i] = kCodeAlphabet[values[i]];
  }
  return code;
}

bool DecodeCompactTimestamp(PackedTimestamp &ts, std::string_view code) {
  // Clearing first means that both failure returns leave the zero timestamp, whatever the caller
  // passed in.
  ts = PackedTimestamp{};
  if (code.size() != 7)
    return false;
  int values[7];
  for (int i = 0; i < 7; ++i) {
    values[i] = CodeIndex(code[i]);
    if (values[i] < 0)
      return false;
  }
  // Fields are filled only after all seven characters were recognised, so a bad last character
  // cannot leave a half-read time behind.
  ts.year = static_cast<uint16_t>(kFirstCodeYear + values[0]);
  ts.month = static_cast<uint8_t>(values[1]);
  ts.day = static_cast<uint8_t>(values[2]);
  ts.hour = static_cast<uint8_t>(values[3]);
  ts.minute = static_cast<uint8_t>(values[4]);
  ts.second = static_cast<uint8_t>(values[5]);
  ts.hundredths = static_cast<uint8_t>(values[6] * 2);
  return true;
}

bool ParseDateTimeText(const char *text, plat::SystemTime &out) {
  if (!text)
    return false;
  // A run of more than nine digits would overflow %d and could wrap into a
  // field that passes the range checks below: no such text is a time.
  size_t run = 0;
  for (const char *c = text; *c; ++c) {
    run = std::isdigit(static_cast<unsigned char>(*c)) ? run + 1 : 0;
    if (run > 9)
      return false;
  }
  int month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0, fraction = 0;
  int read = std::sscanf(text, "%d/%d/%d %d:%d:%d.%d", &month, &day, &year, &hour, &minute, &second, &fraction);
  // "9:30" stops at the ':' after one number, which lands in month. The zeroing moves that 9 out
  // of the date, so that ExpandYear sees no date at all; the text is then read again as a time. A
  // lone "9" gives one number again and is refused below.
  if (read == 1) {
    month = day = year = 0;
    read = std::sscanf(text, "%d:%d:%d.%d", &hour, &minute, &second, &fraction);
  }
  if (read < 2)
    return false;
  // Out-of-range fields are an unreadable text, not a time to carry.
  if (month < 0 || month > 12 || day < 0 || day > 31 || year < 0 || year > 9999 || hour < 0 || hour > 23 ||
      minute < 0 || minute > 59 || second < 0 || second > 60 || fraction < 0 || fraction > 99)
    return false;
  plat::SystemTime today;
  // ExpandYear looks at today only under this same condition, so the clock need not be read for a
  // text that has a date. The two tests must stay in step.
  if (year == 0 && month == 0 && day == 0)
    plat::GetSystemTime(today);
  int m = 0, d = 0;
  year = ExpandYear(year, month, day, today, m, d);
  // The output is first touched here, after all checks, so a refused text leaves the caller's
  // value as it was.
  out = plat::SystemTime{};
  out.wYear = static_cast<uint16_t>(year);
  out.wMonth = static_cast<uint16_t>(m);
  out.wDay = static_cast<uint16_t>(d);
  out.wHour = static_cast<uint16_t>(hour);
  out.wMinute = static_cast<uint16_t>(minute);
  out.wSecond = static_cast<uint16_t>(second);
  // The digits are a count, not a decimal fraction: ".5" is 5 hundredths, or 50 ms, and not half a
  // second.
  out.wMilliseconds = static_cast<uint16_t>(fraction * 10);
  return true;
}

std::string FormatSystemTimeText(const plat::SystemTime &st) {
  std::string text;
  // Milliseconds do not count here, which matches HasTime. A dated value at midnight ends after
  // the date, while one in the marker year still prints "00:00".
  bool midnight = st.wHour == 0 && st.wMinute == 0 && st.wSecond == 0;
  if (st.wYear != kTimeOfDayYear) {
    text = fmt::format("{}/{}/{}", st.wMonth, st.wDay, st.wYear);
    if (midnight)
      return text;
    text += ' ';
  }
  if (st.wMilliseconds != 0) {
    double seconds = st.wSecond + st.wMilliseconds / 1000.0;
    text += fmt::format("{:02}:{:02}:{}{:.2f}", st.wHour, st.wMinute, seconds < 10 ? "0" : "", seconds);
  } else if (st.wSecond != 0) {
    text += fmt::format("{:02}:{:02}:{:02}", st.wHour, st.wMinute, st.wSecond);
  } else {
    text += fmt::format("{:02}:{:02}", st.wHour, st.wMinute);
  }
  return text;
}

std::string FormatPackedTimestamp(const PackedTimestamp &ts) {
  // Shifting a bare date would move its day: midnight UTC at five hours behind is 19:00 on the day
  // before. The zero timestamp also leaves here, as "0/0/0", without reaching the conversion.
  if (!ts.HasTime())
    return FormatSystemTimeText(UnpackTimestamp(ts));
  plat::FileTime utc = 0;
  if (!ToFileTime(ts, utc))
    return {};
  plat::SystemTime local;
  if (!plat::FileTimeToSystemTime(utc + plat::GetClock().LocalOffset(utc), local))
    return {};
  local.wMilliseconds = static_cast<uint16_t>(ts.hundredths * 10);
  return FormatSystemTimeText(local);
}

bool ParsePackedTimestamp(PackedTimestamp &ts, const char *text) {
  plat::SystemTime st;
  if (!ParseDateTimeText(text, st))
    return false;
  // The same test as HasTime, on the local fields. A text at local midnight is therefore packed as
  // a bare date, without a shift.
  if (st.wHour != 0 || st.wMinute != 0 || st.wSecond != 0) {
    plat::FileTime local = 0;
    if (!plat::SystemTimeToFileTime(st, local))
      return false;
    // The offset at the UTC instant; near a zone change the guess from the
    // local time is corrected once.
    const plat::Clock &clock = plat::GetClock();
    // With an offset of -5 hours, 09:05:09 local becomes 14:05:09 UTC. LocalOffset expects a UTC
    // instant, so the first pass, given the local time, yields only an estimate, and the second
    // asks again at that estimate.
    plat::FileTime utc = local - clock.LocalOffset(local);
    utc = local - clock.LocalOffset(utc);
    // Saved because the next conversion overwrites st, the only holder of the parsed fraction.
    uint16_t ms = st.wMilliseconds;
    if (!plat::FileTimeToSystemTime(utc, st))
      return false;
    st.wMilliseconds = ms;
  }
  ts = PackSystemTime(st);
  return true;
}

// The whole part counts days and the fraction is the part of the day gone by. Noon UTC on 1
// January 1900 at six hours behind is 06:00 local, two days and a quarter after the base date, so
// 2.25.
double PackedTimestampToVariantTime(const PackedTimestamp &ts) {
  plat::SystemTime base;
  base.wYear = 1899;
  base.wMonth = 12;
  base.wDay = 30;
  plat::FileTime epoch = 0;
  plat::SystemTimeToFileTime(base, epoch);
  constexpr double kPerDay = 86400.0 * plat::kFileTimePerSecond;
  if (!ts.HasTime()) {
    PackedTimestamp date = ts;
    // HasTime ignores hundredths, so a bare date may still carry some; dropping them keeps the
    // result a whole number of days.
    date.hundredths = 0;
    plat::FileTime at = 0;
    if (!ToFileTime(date, at))
      return 0;
    return static_cast<double>(at - epoch) / kPerDay;
  }
  PackedTimestamp whole = ts;
  // The hundredths are left out of the file time and added at the end as a share of the day's
  // 86,400,000 ms; 50 of them add 500 / 86,400,000.
  whole.hundredths = 0;
  plat::FileTime utc = 0;
  if (!ToFileTime(whole, utc))
    return 0;
  plat::FileTime local = utc + plat::GetClock().LocalOffset(utc);
  return static_cast<double>(local - epoch) / kPerDay + ts.hundredths * 10 / 86'400'000.0;
}

int ComparePackedTimestamps(const PackedTimestamp &a, const PackedTimestamp &b) {
  // The fields are listed from the largest unit down, so the first difference decides: 2016-12-31
  // 23:00 is before 2017-01-01 00:00 although its hour is greater. Nothing is converted, so values
  // that are no real date still have an order.
  const int left[7] = {a.year, a.month, a.day, a.hour, a.minute, a.second, a.hundredths};
  const int right[7] = {b.year, b.month, b.day, b.hour, b.minute, b.second, b.hundredths};
  for (int i = 0; i < 7; ++i)
    if (left[i] != right[i])
      return left[i] < right[i] ? -1 : 1;
  return 0;
}

} // namespace dov
