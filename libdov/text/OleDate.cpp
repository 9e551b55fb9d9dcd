#include "libdov/text/OleDate.h"

#include <cmath>

#include "libdov/text/NewYorkTime.h"
#include "platform/core/Clock.h"

namespace dov {

namespace {
constexpr double kFileTimePerDay = 86400.0 * 10'000'000.0;
}

double OleDateFromFileTime(plat::FileTime ft) {
  return kOleDateOfFileTimeZero + static_cast<double>(ft) / kFileTimePerDay;
}

bool OleDateFromCalendar(int year, int month, int day, double &out) {
  if (year < 1601 || year > 30827 || month < 1 || month > 12 || day < 1 || day > 31)
    return false;
  plat::SystemTime st;
  st.wYear = static_cast<uint16_t>(year);
  st.wMonth = static_cast<uint16_t>(month);
  st.wDay = static_cast<uint16_t>(day);
  plat::FileTime ft = 0;
  if (!plat::SystemTimeToFileTime(st, ft))
    return false;
  // SystemTimeToFileTime accepts day 31 of a 30-day month on some hosts:
  // the round trip proves the day exists.
  plat::SystemTime back;
  if (!plat::FileTimeToSystemTime(ft, back) || back.wDay != day || back.wMonth != month)
    return false;
  out = OleDateFromFileTime(ft);
  return true;
}

bool CalendarFromOleDate(double date, plat::SystemTime &out) {
  if (!std::isfinite(date) || date < kOleDateOfFileTimeZero || date > 2958465.0)
    return false;
  // Rounded to the millisecond so that 0.5 days is exactly noon.
  const double ms = std::round((date - kOleDateOfFileTimeZero) * 86400000.0);
  return plat::FileTimeToSystemTime(static_cast<plat::FileTime>(ms) * 10'000, out);
}

double GetNewYorkOleDate() { return OleDateFromFileTime(GetLocalNewYorkFileTime()); }

double GetNewYorkOleDay() { return std::floor(GetNewYorkOleDate()); }

} // namespace dov
