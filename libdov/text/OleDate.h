#pragma once
// Dates of the option analytics: OLE automation dates, the days since
// 30 December 1899 with the time of day as the fraction. Every conversion of
// the station's option code goes through here.
#include "platform/core/Types.h"

namespace dov {

// The OLE date of 1 January 1601 (file time 0).
inline constexpr double kOleDateOfFileTimeZero = -109205.0;

// A file time (100-nanosecond units since 1601) as an OLE date with the time
// of day; no zone change.
double OleDateFromFileTime(plat::FileTime ft);
// The calendar day (no time) as an OLE date; false for a month outside 1..12,
// a day that the month does not have or a year before 1601.
bool OleDateFromCalendar(int year, int month, int day, double &out);
// The calendar fields of an OLE date (the time of day from its fraction);
// false for a date before 1601.
bool CalendarFromOleDate(double date, plat::SystemTime &out);
// The current New York time (dov::GetLocalNewYorkFileTime) as an OLE date,
// with the time of day.
double GetNewYorkOleDate();
// The current New York day at midnight.
double GetNewYorkOleDay();

} // namespace dov
