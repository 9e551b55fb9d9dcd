/*
 * Finds the expiry day of an option order and copies it to the order and to each given record
 * whose day is still 0. FillOptionExpiryDay first refuses anything that is not an option, then
 * asks the order, the message records and at last the option's security, stopping at the first day
 * that is not 0. Days read from records, OD items and the quote pass a range check of 0 to 31, and
 * a refused one counts as none, so the search goes on.
 */
#include "app/orders/OptionExpiryDay.h"

#include <cstdint>
#include <string>

#include "app/foundation/OptionUtil.h"
#include "app/foundation/OrderCodeTables.h"
#include "app/marketdata/securities/Securities.h"
#include "app/orders/OrderData.h"
#include "libdov/dialect/DovFix.h"
#include "libdov/dialect/ZovevOrder.h"
#include "libdov/log/BugOut.h"
#include "libdov/ordertext/ZovevText.h"
#include "libdov/text/NumberReaders.h"

namespace qel {

namespace {

bool IsOptionRecord(const dov::ZovevOrder &r) { return (r.flags & (dov::kOrdPut | dov::kOrdCall)) != 0; }
bool IsOptionRecord(const dov::ZovevAdmin &a) { return (a.flags & (dov::kAdmPut | dov::kAdmCall)) != 0; }
bool IsOptionRecord(const dov::ZovevReport &p) { return (p.instrumentFlags & (dov::kInstPut | dov::kInstCall)) != 0; }

const char *const kOptionExpiryDaySource = "app\\orders\\OptionExpiryDay";

// Days come from outside (message records, the option's quote) and land in
// narrow day fields: anything but a day of a month is logged and counts as
// none, rather than wrapping into a wrong expiry.
int CheckedDay(int64_t day, const char *from) {
  if (day >= 0 && day <= 31)
    return static_cast<int>(day);
  BugOutLog(2, kOptionExpiryDaySource, __LINE__, "FillOptionExpiryDay: expiry day %lld of the %s refused",
            static_cast<long long>(day), from);
  return 0;
}

// The "OD" item holds the day as decimal text; an empty item is no day.
int DayOfText(const std::string &text, const char *from) {
  if (text.empty())
    return 0;
  // The whole text must be a number in range: "19" gives 19, while "19X" and "300" are logged and
  // give 0.
  const dov::NumberOr<int32_t> day = dov::ReadInt32InRange(text, "expiry day", 0, 31);
  if (!day) {
    BugOutLog(2, kOptionExpiryDaySource, __LINE__, "FillOptionExpiryDay: OD item of the %s refused: %s", from,
              day.error().Describe().c_str());
    return 0;
  }
  return *day;
}

// The first day any of the given records carries, in the order the records
// are most trusted.
int DayFromRecords(const dov::ZovevOrder *record, const dov::ZovevAdmin *admin, const dov::ZovevReport *report) {
  // Zero means no day, so each test falls through to the next source. The text order record is
  // asked twice, for its day field and then its OD item, before the admin record gets its turn.
  if (record) {
    if (int day = CheckedDay(record->maturityDay, "text order record"))
      return day;
    if (int day = DayOfText(dov::GetCustomerExtraValue("OD", *record), "text order record"))
      return day;
  }
  if (admin) {
    if (int day = CheckedDay(admin->maturityDay, "admin record"))
      return day;
  }
  if (report) {
    if (int day = CheckedDay(report->maturityDay, "report record"))
      return day;
  }
  return 0;
}

// The order's own text comes first; otherwise the first record given names the option. The caller
// has already made sure that each record is a put or a call, so a missing call flag can be read as
// a put.
std::string LookupSymbol(OrderData *order, const dov::ZovevOrder *record, const dov::ZovevAdmin *admin,
                         const dov::ZovevReport *report) {
  if (order) {
    std::string text = order->GetSecurityText(true);
    if (!text.empty())
      return text;
  }
  if (record) {
    return FormatOptionLookupSymbol(record->symbol, (record->flags & dov::kOrdCall) != 0, record->maturityMonth,
                                    record->strike, record->maturityYear, record->maturityDay);
  }
  if (admin) {
    return FormatOptionLookupSymbol(admin->symbol, (admin->flags & dov::kAdmCall) != 0, admin->maturityMonth,
                                    admin->strike, admin->maturityYear, admin->maturityDay);
  }
  if (report) {
    return FormatOptionLookupSymbol(report->symbol, (report->instrumentFlags & dov::kInstCall) != 0,
                                    report->maturityMonth, report->strike, report->maturityYear, report->maturityDay);
  }
  return {};
}

int DayFromSecurity(Securities *securities, const std::string &symbol) {
  if (!securities || symbol.empty())
    return 0;
  // The look-up also subscribes, so a security without a quote yet gives 0 now and may give the
  // day on a later call.
  const Security *security = securities->FindOrAdd(symbol, "QEL", 0, false);
  return security ? CheckedDay(security->GetExpiryDay(), "option's quote") : 0;
}

} // namespace

std::string FormatOptionLookupSymbol(const std::string &underlying, bool call, int month, double strike, int year,
                                     int day) {
  // Blanks inside the underlying are replaced too, as the whole text is rewritten. Day 0 is left
  // out: "SPX", put, month 12, strike 2800 and year 19 give "SPX_PUT_DEC19_2800".
  std::string text = underlying + " " + FormatOptionDescription(call ? 'C' : 'P', month, strike, year, day);
  for (char &c : text) {
    if (c == ' ')
      c = '_';
  }
  return text;
}

void FillOptionExpiryDay(Securities *securities, OrderData *order, dov::ZovevOrder *record, dov::ZovevAdmin *admin,
                         dov::ZovevReport *report) {
  if (order && order->instrument != 'P' && order->instrument != 'C')
    return;
  // One record that is no option stops the whole call, even when the others are options.
  if ((record && !IsOptionRecord(*record)) || (admin && !IsOptionRecord(*admin)) ||
      (report && !IsOptionRecord(*report)))
    return;
  int day = 0;
  if (order) {
    day = order->maturityDay;
    if (day == 0)
      day = DayOfText(FindTokenValue("OD", order->customerExtra.c_str()), "order");
  }
  if (day == 0)
    day = DayFromRecords(record, admin, report);
  // Reached only when the order and records gave nothing, which spares a subscription for an
  // option whose day is known.
  if (day == 0)
    day = DayFromSecurity(securities, LookupSymbol(order, record, admin, report));

  // Only a day of 0 is replaced, so a record that came with another day keeps it: with 19 on the
  // order and 21 on the record, both stay.
  if (record && record->maturityDay == 0)
    record->maturityDay = static_cast<int8_t>(day);
  if (admin && admin->maturityDay == 0)
    admin->maturityDay = static_cast<int8_t>(day);
  if (report && report->maturityDay == 0)
    report->maturityDay = day;
  if (order && order->maturityDay == 0)
    order->maturityDay = static_cast<int16_t>(day);
}

} // namespace qel
