#pragma once
// Every clock read of the program goes through here so that tests can set
// the date and time. The system clock is used until SetClock installs another.
#include <atomic>
#include <cstdint>
#include <string>

#include "platform/core/Types.h"

namespace plat {

class Clock {
public:
  virtual ~Clock() = default;
  // The system time (UTC) in file-time units.
  virtual FileTime UtcNow() const = 0;
  // Local time minus UTC at the given UTC instant, in file-time units.
  virtual FileTime LocalOffset(FileTime utc) const = 0;
  // Whether the computer's zone is in daylight time at that instant.
  virtual bool IsDaylight(FileTime utc) const = 0;
  // Name of the computer's standard or daylight time zone; empty when unknown.
  virtual std::string ZoneName(bool daylight) const = 0;
  // Monotonic milliseconds since an arbitrary start.
  virtual uint64_t TickMs() const = 0;
  // Blocks the calling thread (a fake clock advances instead).
  virtual void Sleep(uint32_t ms) = 0;
};

// The clock in force; never null.
Clock &GetClock();
// Installs a clock (not owned); null restores the system clock.
void SetClock(Clock *clock);

// A settable clock for tests. Starts at 2026-01-05 14:30:00 UTC (a Monday),
// local time equal to UTC, tick 1,000,000 ms.
class FakeClock : public Clock {
public:
  FakeClock();
  FileTime UtcNow() const override;
  FileTime LocalOffset(FileTime utc) const override;
  bool IsDaylight(FileTime utc) const override;
  std::string ZoneName(bool daylight) const override;
  uint64_t TickMs() const override;
  void Sleep(uint32_t ms) override; // advances

  void SetUtc(FileTime utc);
  // Sets the UTC time from a calendar record (day of week is ignored).
  void SetUtc(const SystemTime &utc);
  void SetLocalOffset(FileTime offset) { m_localOffset = offset; }
  void SetDaylight(bool daylight) { m_daylight = daylight; }
  void SetZoneNames(std::string standard, std::string daylight);
  // Moves UTC time and the tick forward together.
  void AdvanceMs(uint64_t ms);

private:
  // Tests move the time on one thread while sessions and the log read it on
  // others. The zone names are set before any other thread starts.
  std::atomic<FileTime> m_utc{0};
  std::atomic<FileTime> m_localOffset{0};
  std::atomic<bool> m_daylight{false};
  std::atomic<uint64_t> m_tickMs{1'000'000};
  std::string m_standardName = "UTC";
  std::string m_daylightName = "UTC";
};

// Installs a clock for the life of a scope (tests).
class ScopedClock {
public:
  explicit ScopedClock(Clock &clock);
  ~ScopedClock();
  ScopedClock(const ScopedClock &) = delete;
  ScopedClock &operator=(const ScopedClock &) = delete;

private:
  Clock *m_previous;
};

// Convenience reads of the clock in force.
FileTime GetSystemTimeAsFileTime();
FileTime GetLocalFileTime();
void GetSystemTime(SystemTime &out);
void GetLocalTime(SystemTime &out);
uint64_t GetTickCount64();
void Sleep(uint32_t ms);

// Calendar conversions without any zone change. FileTimeToSystemTime fails
// for negative times; SystemTimeToFileTime fails for fields out of range.
bool FileTimeToSystemTime(FileTime ft, SystemTime &out);
bool SystemTimeToFileTime(const SystemTime &st, FileTime &out);

// Local time minus UTC at a UTC instant by the C library's zone, asked each
// time; KeptLocalOffset gives the same answers, asking again only when the
// UTC hour, the library's zone or the TZ variable has changed since it last
// asked on this thread. The system clock's LocalOffset is KeptLocalOffset.
FileTime LocalOffsetOfZone(FileTime utc);
FileTime KeptLocalOffset(FileTime utc);

// Seconds since 1970 (UTC) of a file time, rounded down.
int64_t UnixSecondsFromFileTime(FileTime ft);
FileTime FileTimeFromUnixSeconds(int64_t seconds);

} // namespace plat
