#pragma once
// The expiration dates the option tickets' date pickers open on and move to.
#include <optional>

#include "platform/core/Types.h"

namespace qel {

// The date with its day of the week; none when there is no such day.
std::optional<plat::SystemTime> OptionCalendarDate(int year, int month, int day);

// The expiration a new ticket opens on: this month's monthly expiration
// day, or next month's once it has passed (the day itself still counts).
plat::SystemTime DefaultOptionExpiration(const plat::SystemTime &today);

// A date picked in another month moved onto that month's monthly
// expiration (the rest of the picked value kept); none when the month has
// no such day.
std::optional<plat::SystemTime> MoveToMonthlyExpiration(const plat::SystemTime &chosen);

} // namespace qel
