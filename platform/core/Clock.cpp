#include "platform/core/Clock.h"

#include <time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace plat {

namespace {

class SystemClock : public Clock {
public:
  FileTime UtcNow() const override {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return kUnixEpochFileTime + static_cast<FileTime>(ts.tv_sec) * kFileTimePerSecond + ts.tv_nsec / 100;
  }
  FileTime LocalOffset(FileTime utc) const override { return KeptLocalOffset(utc); }
  bool IsDaylight(FileTime utc) const override {
    tm local{};
    return LocalTm(utc, local) && local.tm_isdst > 0;
  }
  std::string ZoneName(bool daylight) const override {
    tzset();
    const char *name = tzname[daylight ? 1 : 0];
    return name ? name : "";
  }
  uint64_t TickMs() const override {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000 + static_cast<uint64_t>(ts.tv_nsec) / 1'000'000;
  }
  void Sleep(uint32_t ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

private:
  static bool LocalTm(FileTime utc, tm &out) {
    time_t t = static_cast<time_t>(UnixSecondsFromFileTime(utc));
    return localtime_r(&t, &out) != nullptr;
  }
};

} // namespace

FileTime LocalOffsetOfZone(FileTime utc) {
  tm local{};
  time_t t = static_cast<time_t>(UnixSecondsFromFileTime(utc));
  if (localtime_r(&t, &local) == nullptr)
    return 0;
  return static_cast<FileTime>(local.tm_gmtoff) * kFileTimePerSecond;
}

namespace {

// What the C library's zone is and where the TZ variable stands: the zone
// names, standard offset and daylight flag it keeps change whenever it takes
// a new zone, and the environment's TZ entry whenever TZ is set, changed or
// removed (before the library reads it).
struct ZoneMark {
  char *standardName = nullptr;
  char *daylightName = nullptr;
  long standardOffset = 0;
  int hasDaylight = 0;
  char **environment = nullptr;
  // The TZ entry's index and text, or the environment's length when it has none.
  size_t tzAt = 0;
  char *tzEntry = nullptr;

  bool operator==(const ZoneMark &) const = default;
};

bool IsTzEntry(const char *entry) { return entry[0] == 'T' && entry[1] == 'Z' && entry[2] == '='; }

// Whether the environment and the library's zone are still as marked: a few
// loads, no walk of the environment.
bool StillMarked(const ZoneMark &mark) {
  if (mark.environment != environ || mark.environment == nullptr || tzname[0] != mark.standardName ||
      tzname[1] != mark.daylightName || timezone != mark.standardOffset || daylight != mark.hasDaylight)
    return false;
  return mark.tzEntry != nullptr ? environ[mark.tzAt] == mark.tzEntry : environ[mark.tzAt] == nullptr;
}

ZoneMark MarkZone() {
  ZoneMark mark;
  mark.standardName = tzname[0];
  mark.daylightName = tzname[1];
  mark.standardOffset = timezone;
  mark.hasDaylight = daylight;
  mark.environment = environ;
  if (environ == nullptr)
    return mark;
  size_t at = 0;
  for (; environ[at] != nullptr; ++at) {
    if (IsTzEntry(environ[at])) {
      mark.tzEntry = environ[at];
      break;
    }
  }
  mark.tzAt = at;
  return mark;
}

// The local offset of the UTC hour the last instant fell in, one a thread.
// Every zone rule changes its offset at most once within an hour, so an
// offset the same at the hour's first and last second holds for all of it;
// an hour with a change is asked second by second.
struct KeptOffset {
  int64_t hour = INT64_MIN;
  FileTime offset = 0;
  ZoneMark mark;
};

thread_local KeptOffset t_kept;

int64_t HourOf(FileTime utc) {
  const int64_t seconds = UnixSecondsFromFileTime(utc);
  return seconds >= 0 ? seconds / 3600 : -((-seconds + 3599) / 3600);
}

} // namespace

FileTime KeptLocalOffset(FileTime utc) {
  const int64_t hour = HourOf(utc);
  KeptOffset &kept = t_kept;
  if (kept.hour == hour && StillMarked(kept.mark))
    return kept.offset;
  const FileTime offset = LocalOffsetOfZone(utc);
  const FileTime hourStart = FileTimeFromUnixSeconds(hour * 3600);
  const FileTime first = LocalOffsetOfZone(hourStart);
  const FileTime last = LocalOffsetOfZone(hourStart + 3599 * kFileTimePerSecond);
  // The mark is taken after the library's last answer, which sets its names.
  if (first == offset && last == offset) {
    kept.hour = hour;
    kept.offset = offset;
    kept.mark = MarkZone();
  } else {
    kept.hour = INT64_MIN;
  }
  return offset;
}

namespace {

SystemClock g_system_clock;
std::atomic<Clock *> g_clock{nullptr};

// Days from 1601-01-01 to the given civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  const int64_t days_from_1970 = era * 146097 + static_cast<int64_t>(doe) - 719468;
  return days_from_1970 + 134774; // 1601-01-01 .. 1970-01-01
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

} // namespace

Clock &GetClock() {
  Clock *c = g_clock.load(std::memory_order_acquire);
  return c ? *c : g_system_clock;
}

void SetClock(Clock *clock) { g_clock.store(clock, std::memory_order_release); }

FakeClock::FakeClock() {
  SystemTime st;
  st.wYear = 2026;
  st.wMonth = 1;
  st.wDay = 5;
  st.wHour = 14;
  st.wMinute = 30;
  FileTime utc = 0;
  SystemTimeToFileTime(st, utc);
  m_utc = utc;
}

FileTime FakeClock::UtcNow() const { return m_utc; }
FileTime FakeClock::LocalOffset(FileTime) const { return m_localOffset; }
bool FakeClock::IsDaylight(FileTime) const { return m_daylight; }
std::string FakeClock::ZoneName(bool daylight) const { return daylight ? m_daylightName : m_standardName; }
uint64_t FakeClock::TickMs() const { return m_tickMs; }
void FakeClock::Sleep(uint32_t ms) { AdvanceMs(ms); }
void FakeClock::SetUtc(FileTime utc) { m_utc = utc; }
void FakeClock::SetUtc(const SystemTime &utc) {
  FileTime value = 0;
  if (SystemTimeToFileTime(utc, value))
    m_utc = value;
}
void FakeClock::SetZoneNames(std::string standard, std::string daylight) {
  m_standardName = std::move(standard);
  m_daylightName = std::move(daylight);
}
void FakeClock::AdvanceMs(uint64_t ms) {
  m_utc += static_cast<FileTime>(ms) * kFileTimePerMs;
  m_tickMs += ms;
}

ScopedClock::ScopedClock(Clock &clock) : m_previous(g_clock.load()) { SetClock(&clock); }
ScopedClock::~ScopedClock() { SetClock(m_previous); }

FileTime GetSystemTimeAsFileTime() { return GetClock().UtcNow(); }

FileTime GetLocalFileTime() {
  Clock &c = GetClock();
  FileTime utc = c.UtcNow();
  return utc + c.LocalOffset(utc);
}

void GetSystemTime(SystemTime &out) { FileTimeToSystemTime(GetSystemTimeAsFileTime(), out); }
void GetLocalTime(SystemTime &out) { FileTimeToSystemTime(GetLocalFileTime(), out); }
uint64_t GetTickCount64() { return GetClock().TickMs(); }
void Sleep(uint32_t ms) { GetClock().Sleep(ms); }

namespace {

// The date of a day number counted from 1601-01-01; false past the year 30827.
bool CivilDate(int64_t days, SystemTime &out) {
  // Civil date from days since 1970 (Howard Hinnant's algorithm).
  int64_t z = days - 134774 + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t y = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  y += m <= 2;
  if (y > 30827)
    return false;
  out.wYear = static_cast<uint16_t>(y);
  out.wMonth = static_cast<uint16_t>(m);
  out.wDay = static_cast<uint16_t>(d);
  out.wDayOfWeek = static_cast<uint16_t>((days + 1) % 7); // 1601-01-01 was a Monday
  return true;
}

// The time of day of rest, file-time units since midnight.
void SetTimeOfDay(int64_t rest, SystemTime &out) {
  int64_t ms = rest / kFileTimePerMs;
  out.wMilliseconds = static_cast<uint16_t>(ms % 1000);
  int64_t s = ms / 1000;
  out.wSecond = static_cast<uint16_t>(s % 60);
  out.wMinute = static_cast<uint16_t>((s / 60) % 60);
  out.wHour = static_cast<uint16_t>(s / 3600);
}

// The calendar date of the last day number turned into one, one a thread:
// the day's many times are turned one after another.
struct KeptDate {
  int64_t days = -1;
  uint16_t year = 0;
  uint16_t month = 0;
  uint16_t day = 0;
  uint16_t dayOfWeek = 0;
};

thread_local KeptDate t_date;

// The date fields of the last valid date turned into a day number.
struct KeptDayNumber {
  uint64_t date = 0; // year, month and day packed; 0 for none
  int64_t days = 0;
};

thread_local KeptDayNumber t_dayNumber;

} // namespace

bool FileTimeToSystemTime(FileTime ft, SystemTime &out) {
  if (ft < 0)
    return false;
  int64_t days = ft / (kFileTimePerSecond * 86400);
  int64_t rest = ft % (kFileTimePerSecond * 86400);
  KeptDate &kept = t_date;
  if (kept.days != days) {
    SystemTime date;
    if (!CivilDate(days, date))
      return false;
    kept.days = days;
    kept.year = date.wYear;
    kept.month = date.wMonth;
    kept.day = date.wDay;
    kept.dayOfWeek = date.wDayOfWeek;
  }
  out.wYear = kept.year;
  out.wMonth = kept.month;
  out.wDay = kept.day;
  out.wDayOfWeek = kept.dayOfWeek;
  SetTimeOfDay(rest, out);
  return true;
}

bool SystemTimeToFileTime(const SystemTime &st, FileTime &out) {
  if (st.wHour > 23 || st.wMinute > 59 || st.wSecond > 59 || st.wMilliseconds > 999)
    return false;
  const uint64_t date = (uint64_t{st.wYear} << 32) | (uint64_t{st.wMonth} << 16) | st.wDay;
  KeptDayNumber &kept = t_dayNumber;
  if (kept.date != date || date == 0) {
    if (st.wYear < 1601 || st.wYear > 30827 || st.wMonth < 1 || st.wMonth > 12 || st.wDay < 1 ||
        st.wDay > DaysInMonth(st.wYear, st.wMonth)) {
      return false;
    }
    kept.date = date;
    kept.days = DaysFromCivil(st.wYear, st.wMonth, st.wDay);
  }
  const int64_t days = kept.days;
  int64_t ms = ((static_cast<int64_t>(st.wHour) * 60 + st.wMinute) * 60 + st.wSecond) * 1000 + st.wMilliseconds;
  out = days * 86400 * kFileTimePerSecond + ms * kFileTimePerMs;
  return true;
}

int64_t UnixSecondsFromFileTime(FileTime ft) {
  FileTime d = ft - kUnixEpochFileTime;
  return d >= 0 ? d / kFileTimePerSecond : -((-d + kFileTimePerSecond - 1) / kFileTimePerSecond);
}

FileTime FileTimeFromUnixSeconds(int64_t seconds) { return kUnixEpochFileTime + seconds * kFileTimePerSecond; }

} // namespace plat
