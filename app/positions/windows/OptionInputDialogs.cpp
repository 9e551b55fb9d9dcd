/*
 * Holds the number and date conversions shared by the option input dialogs. The formatters turn a
 * value into control text, choosing two or six decimals. The readers turn typed text or a picked
 * day back into a number, with 0 for a blank field or a picker without a date.
 */
#include "app/positions/windows/OptionInputDialogs.h"

#include <fmt/printf.h>

#include <cmath>
#include <string>

#include "app/foundation/TextUtil.h"
#include "app/positions/options/OptionPositions.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/OleDate.h"
#include "platform/ui/kernel/ControlSurface.h"

namespace qel {

namespace {

// At most two decimals: x times 100 within 0.00005 of a whole number.
bool OptionInputDialogsTwoDecimals(double value) {
  // 4.125 gives 412.5, half away from a whole number, so it gets six decimals. The tolerance
  // absorbs binary rounding in values such as 4.35.
  const double hundredths = value * 100;
  return std::fabs(hundredths - std::round(hundredths)) < 0.00005;
}

} // namespace

double GetDefaultInterestRate(const COptionPositions &store, int64_t days) {
  // Tested before the cast, since -1 as uint32_t would be 4294967295.
  if (days <= 0)
    return 0;
  const auto &curve = store.InterestRateCurve();
  const auto found = curve.find(static_cast<uint32_t>(days));
  return found == curve.end() ? 0 : found->second;
}

std::string FormatRateText(double value) {
  return OptionInputDialogsTwoDecimals(value) ? fmt::sprintf("%0.02lf", value) : fmt::sprintf("%lf", value);
}

std::string FormatAmountText(double value) {
  return OptionInputDialogsTwoDecimals(value) ? fmt::sprintf("%0.2lf", value) : fmt::sprintf("%lf", value);
}

std::string FormatVolatilityText(double value) {
  const double hundredths = value * 100;
  // Exact, without the tolerance of the other two formatters.
  return hundredths == std::floor(hundredths) ? fmt::sprintf("%0.2lf", value) : fmt::sprintf("%lf", value);
}

std::optional<double> ReadTypedNumber(const plat::ControlSurface &surface, int id, const char *window,
                                      const std::string &field, bool nonNegative) {
  const std::string text = TrimmedCopy(surface.GetText(id));
  if (text.empty())
    return 0.0;
  const dov::NumberOr<double> value =
      nonNegative ? dov::ReadNonNegativePrice(text, field) : dov::ReadPrice(text, field);
  if (!value) {
    BugOutLog(2, window, __LINE__, "%s::ReadTypedNumber() %s", window, value.error().Describe().c_str());
    // nullopt keeps a refused text apart from a typed or blank 0.
    return std::nullopt;
  }
  return *value;
}

double ReadPickerDay(const plat::ControlSurface &surface, int id) {
  plat::SystemTime value;
  double day = 0;
  if (!surface.GetDateTime(id, value) || !dov::OleDateFromCalendar(value.wYear, value.wMonth, value.wDay, day))
    return 0;
  return day;
}

void ShowPickerDate(plat::ControlSurface &surface, int id, double oleDate) {
  plat::SystemTime value;
  // A date that does not convert leaves the picker as it was.
  if (dov::CalendarFromOleDate(oleDate, value))
    surface.SetDateTime(id, &value);
}

} // namespace qel
