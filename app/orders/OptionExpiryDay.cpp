#include "app/orders/OptionExpiryDay.h"

#include "app/foundation/OptionUtil.h"
#include "app/foundation/OrderCodeTables.h"
#include "app/marketdata/securities/Securities.h"
#include "app/orders/OrderData.h"
#include "libdov/dialect/DovFix.h"
#include "libdov/dialect/ZovevOrder.h"
#include "libdov/ordertext/ZovevText.h"

namespace qel {

namespace {

bool IsOptionRecord(const dov::ZovevOrder &r) { return (r.flags & (dov::kOrdPut | dov::kOrdCall)) != 0; }
bool IsOptionRecord(const dov::ZovevAdmin &a) { return (a.flags & (dov::kAdmPut | dov::kAdmCall)) != 0; }
bool IsOptionRecord(const dov::ZovevReport &p) { return (p.instrumentFlags & (dov::kInstPut | dov::kInstCall)) != 0; }

int DayOfText(const std::string &text) { return static_cast<int>(dov::dialect::LeadingLong(text.c_str())); }

// The first day any of the given records carries, in the order the records
// are most trusted.
int DayFromRecords(const dov::ZovevOrder *record, const dov::ZovevAdmin *admin, const dov::ZovevReport *report) {
  if (record && record->maturityDay != 0)
    return record->maturityDay;
  if (record) {
    if (int day = DayOfText(dov::GetCustomerExtraValue("OD", *record)))
      return day;
  }
  if (admin && admin->maturityDay != 0)
    return admin->maturityDay;
  if (report && report->maturityDay != 0)
    return report->maturityDay;
  return 0;
}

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
  const Security *security = securities->FindOrAdd(symbol, "QEL", 0, false);
  return security ? security->GetExpiryDay() : 0;
}

} // namespace

std::string FormatOptionLookupSymbol(const std::string &underlying, bool call, int month, double strike, int year,
                                     int day) {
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
  if ((record && !IsOptionRecord(*record)) || (admin && !IsOptionRecord(*admin)) ||
      (report && !IsOptionRecord(*report)))
    return;
  int day = 0;
  if (order) {
    day = order->maturityDay;
    if (day == 0)
      day = DayOfText(FindTokenValue("OD", order->customerExtra.c_str()));
  }
  if (day == 0)
    day = DayFromRecords(record, admin, report);
  if (day == 0)
    day = DayFromSecurity(securities, LookupSymbol(order, record, admin, report));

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
