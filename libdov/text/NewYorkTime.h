#pragma once
// New York time from the system clock by the United States daylight-saving
// rule, the market-hours tests and the stamp line of the station's text
// messages. Times of trading significance are New York times whatever the
// computer's zone is.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/Types.h"

namespace dov {

using plat::FileTime;

FileTime GetUtcFileTime();
// -4 in daylight time, -5 in standard time, for the current instant or the given one.
int GetNewYorkUtcOffset();
int GetNewYorkUtcOffsetAt(FileTime utc);
// UTC plus the offset, minus the clock skew in force (see SetClockSkewSource).
FileTime GetNewYorkTimeAsFileTime();
// UTC plus the offset, no skew.
FileTime GetLocalNewYorkFileTime();
bool GetNewYorkSystemTime(plat::SystemTime &out);
// New York time minus the computer's local time: added to a local file time it
// gives New York time.
FileTime GetLocalTimeZoneBias();
// Date and time fields (two-digit year from 2000) packed into file-time units
// without any zone change.
FileTime PackDateTimeFields(int yy, int month, int day, int hour, int minute, int second);

bool IsBeforeMarketOpen();
bool IsDuringMarketHours();
bool IsAfterMarketClose();

// "%s %s xxxx %c %02d%02d%02d %02d%02d\n": the first and second texts, the
// letter, then New York month, day, two-digit year, hour and minute.
std::string FormatTicketStamp(const std::string &first, const std::string &second, char letter);

// The document supplies the skew it keeps against the router (file-time
// units; the measured one when known, else the configured one, else 0). No
// source means no skew.
void SetClockSkewSource(std::function<int64_t()> source);

} // namespace dov
