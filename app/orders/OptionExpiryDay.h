#pragma once
// Option orders reach the station with an expiry month and year but not
// always with the day, which the option windows and the option symbol need.
// The day is taken from wherever the order or the records of its messages
// already carry one, else from the option's security, and written to every
// one of them that lacks it.
#include <string>

namespace qel {

class OrderData;
class Securities;
} // namespace qel

namespace dov {
struct ZovevOrder;
struct ZovevAdmin;
struct ZovevReport;
} // namespace dov

namespace qel {

// Any of order, record, admin and report may be none. Nothing is changed when
// the order or a given record is not an option. The security is looked up
// (and subscribed) only when no day is known; without securities the day
// stays 0.
void FillOptionExpiryDay(Securities *securities, OrderData *order, dov::ZovevOrder *record, dov::ZovevAdmin *admin,
                         dov::ZovevReport *report);

// The option's name in the securities collection: the underlying, then the
// option description, blanks written as '_' ("IBM_CALL_17JAN19_25.5").
std::string FormatOptionLookupSymbol(const std::string &underlying, bool call, int month, double strike, int year,
                                     int day);

} // namespace qel
