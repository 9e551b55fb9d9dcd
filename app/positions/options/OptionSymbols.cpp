/*
 * Turns option and series symbols into strike, expiry and underlying or root, and caches the
 * results by symbol text. A symbol is split at its underscores, its expiry and strike tokens are
 * read, and the expiry is replaced by the quote data's date when there is one. A date from the
 * quote data is marked confirmed and not asked for again, while an unconfirmed one is retried at
 * each lookup. Series have no quote date of their own and borrow the one of the call with the same
 * root, expiry and strike. Symbols that cannot be read give an empty record and are not cached.
 */
#include "app/positions/options/OptionSymbols.h"

#include <cctype>
#include <cmath>
#include <string_view>
#include <vector>

#include "app/positions/options/OptionAnalyticsHost.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/OleDate.h"

namespace qel {

namespace {

constexpr const char *kSymbolsSource = "OptionSymbols";
// Only the start of a symbol is read.
constexpr size_t kSymbolTextLimit = 255;

constexpr const char *kMonthNames[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                         "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// Gives 1 to 12, or 0 for anything but the exact upper-case name, so Jan is no month.
int MonthOfName(std::string_view name) {
  for (int m = 0; m < 12; ++m)
    if (name == kMonthNames[m])
      return m + 1;
  return 0;
}

// The cast matters: std::isdigit is undefined for negative values, which a plain char above 127
// can be.
bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// The tokens are views into the caller's string, so they must not outlive it. Empty parts are
// kept: _CALL_JAN09_100 gives four tokens, the first one empty.
std::vector<std::string_view> SplitAtUnderscores(const std::string &symbol) {
  std::string_view text(symbol);
  text = text.substr(0, kSymbolTextLimit);
  std::vector<std::string_view> tokens;
  size_t start = 0;
  for (;;) {
    const size_t bar = text.find('_', start);
    tokens.push_back(text.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
    if (bar == std::string_view::npos)
      return tokens;
    start = bar + 1;
  }
}

// An expiry token: MMMYY (day 0: the month's standard expiry) or DDMMMYY.
struct ExpiryToken {
  int year = 0;
  int month = 0;
  int day = 0;
};

bool ReadExpiryToken(std::string_view token, ExpiryToken &out) {
  std::string_view monthAndYear;
  // The length alone picks the form: JAN09 has 5 characters and 16JAN09 has 7. A one-digit day, as
  // in 1JAN09, has 6 and is refused.
  if (token.size() == 5) {
    monthAndYear = token;
    out.day = 0;
  } else if (token.size() == 7 && IsDigit(token[0])) {
    if (!IsDigit(token[1]))
      return false;
    out.day = 10 * (token[0] - '0') + (token[1] - '0');
    monthAndYear = token.substr(2);
  } else {
    return false;
  }
  out.month = MonthOfName(monthAndYear.substr(0, 3));
  if (out.month == 0 || !IsDigit(monthAndYear[3]) || !IsDigit(monthAndYear[4]))
    return false;
  const int twoDigits = 10 * (monthAndYear[3] - '0') + (monthAndYear[4] - '0');
  // Year 00 is refused, so the years run from 2001 to 2099.
  if (twoDigits == 0)
    return false;
  out.year = 2000 + twoDigits;
  return true;
}

bool ExpiryDateOf(const ExpiryToken &token, double &out) {
  if (token.day == 0)
    return OptionSymbolDescriptions::StandardExpiryDate(token.year, token.month, out);
  return dov::OleDateFromCalendar(token.year, token.month, token.day, out);
}

// A strike token: a decimal number above 0; anything else is logged once
// per description and refused.
bool ReadStrike(std::string_view token, const char *method, double &out) {
  const dov::NumberOr<double> strike = dov::ReadNonNegativePrice(token, "strike");
  if (!strike) {
    BugOutLog(3, kSymbolsSource, __LINE__, "OptionSymbolDescriptions::%s() %s", method,
              strike.error().Describe().c_str());
    return false;
  }
  // Zero passes the reader as a non-negative price, so it is refused here, without a log line.
  // Strike 0 has to stay free to mark an invalid symbol.
  if (!(*strike > 0))
    return false;
  out = *strike;
  return true;
}

} // namespace

OptionSymbolDescriptions::OptionSymbolDescriptions(OptionAnalyticsHost &host) : m_host(host) {}

bool OptionSymbolDescriptions::StandardExpiryDate(int year, int month, double &out) {
  double first = 0;
  if (!dov::OleDateFromCalendar(year, month, 1, first))
    return false;
  // OLE day 0 was a Saturday: day mod 7 is 0 on Saturdays and 6 on Fridays.
  const int weekday = static_cast<int>(std::fmod(first, 7.0));
  // If the month starts on a Thursday, weekday is 5 and the first Friday is 1 day on. January 2009
  // does: 1 + 1 + 14 + 1 gives Saturday the 17th. The + 7 keeps the value from going negative
  // should the 6 ever be changed.
  const int toFirstFriday = (6 - weekday + 7) % 7;
  out = first + toFirstFriday + 14 + 1;
  return true;
}

bool OptionSymbolDescriptions::QuoteExpiry(const std::string &optionSymbol, double &out) {
  if (!m_host.HasOptionQuoteProcessor())
    return false;
  const int32_t yyyymmdd = m_host.GetOptionExpirationDate(optionSymbol);
  if (yyyymmdd == 0)
    return false;
  // 20090116 splits into 2009, 1 and 16. A number that names no calendar day, such as 20090231,
  // fails here and the symbol's own date is used.
  return dov::OleDateFromCalendar(yyyymmdd / 10000, yyyymmdd / 100 % 100, yyyymmdd % 100, out);
}

bool OptionSymbolDescriptions::DescribeOptionText(const std::string &symbol, OptionModelRecord &out) {
  const std::vector<std::string_view> tokens = SplitAtUnderscores(symbol);
  if (tokens.size() < 4 || tokens[0].empty())
    return false;
  OptionModelRecord record;
  if (tokens[1] == "CALL")
    record.kind = 'C';
  else if (tokens[1] == "PUT")
    record.kind = 'P';
  else
    return false;
  ExpiryToken expiry;
  // The expiry token must be well formed even when the quote data later supplies the date. It is
  // read first, so a bad expiry ends the work before a bad strike can be logged.
  if (!ReadExpiryToken(tokens[2], expiry) || !ReadStrike(tokens[3], "LookupOptionModel", record.strike))
    return false;
  record.underlying = std::string(tokens[0]);
  if (QuoteExpiry(symbol, record.expiryDate))
    record.expiryConfirmed = true;
  else if (!ExpiryDateOf(expiry, record.expiryDate))
    return false;
  // out is written only once everything has succeeded, so a refused symbol leaves it unchanged.
  out = std::move(record);
  return true;
}

OptionModelRecord OptionSymbolDescriptions::LookupOptionModel(const std::string &optionSymbol) {
  if (optionSymbol.empty())
    return {};
  auto cached = m_options.find(optionSymbol);
  if (cached != m_options.end()) {
    // A reference, so a date confirmed below is stored in the cache and not just in the returned
    // copy.
    OptionModelRecord &entry = cached->second;
    if (entry.expiryConfirmed)
      return entry;
    double quoted = 0;
    if (QuoteExpiry(optionSymbol, quoted)) {
      entry.expiryDate = quoted;
      entry.expiryConfirmed = true;
      return entry;
    }
  }
  OptionModelRecord described;
  if (!DescribeOptionText(optionSymbol, described))
    return {};
  m_options[optionSymbol] = described;
  return described;
}

bool OptionSymbolDescriptions::DescribeSeriesText(const std::string &symbol, OptionSeriesRecord &out) {
  const std::vector<std::string_view> tokens = SplitAtUnderscores(symbol);
  if (tokens.size() < 3 || tokens[0].empty())
    return false;
  OptionSeriesRecord record;
  ExpiryToken expiry;
  if (!ReadExpiryToken(tokens[1], expiry) || !ReadStrike(tokens[2], "DescribeOptionSeries", record.strike) ||
      !ExpiryDateOf(expiry, record.expiryDate))
    return false;
  record.root = std::string(tokens[0]);
  const double multiplier = m_host.HasOptionQuoteProcessor() ? m_host.GetRootStockValue(record.root) : 0;
  // An infinite or NaN stock value is stored as 0, which makes DescribeOptionSeries ask again next
  // time.
  record.deliverableMultiplier = std::isfinite(multiplier) ? multiplier : 0;
  out = std::move(record);
  return true;
}

void OptionSymbolDescriptions::ConfirmSeries(const std::string &seriesSymbol, OptionSeriesRecord &series) {
  if (series.expiryConfirmed)
    return;
  const size_t bar = seriesSymbol.find('_');
  if (bar == std::string::npos)
    return;
  // IBM_JAN09_100 becomes IBM_CALL_JAN09_100. The lookup also puts that call in the option cache.
  const OptionModelRecord call = LookupOptionModel(series.root + "_CALL" + seriesSymbol.substr(bar));
  if (call.expiryConfirmed) {
    series.expiryDate = call.expiryDate;
    series.expiryConfirmed = true;
  }
}

OptionSeriesRecord OptionSymbolDescriptions::DescribeOptionSeries(const std::string &seriesSymbol) {
  if (seriesSymbol.empty())
    return {};
  auto cached = m_series.find(seriesSymbol);
  if (cached != m_series.end()) {
    OptionSeriesRecord &entry = cached->second;
    // An entry without a multiplier is not good enough to return: the series is described afresh,
    // so a stock value that arrives later is picked up.
    if (entry.strike > 0 && entry.expiryDate > 0 && entry.deliverableMultiplier > 0) {
      ConfirmSeries(seriesSymbol, entry);
      return entry;
    }
  }
  OptionSeriesRecord described;
  if (!DescribeSeriesText(seriesSymbol, described))
    return {};
  ConfirmSeries(seriesSymbol, described);
  m_series[seriesSymbol] = described;
  return described;
}

} // namespace qel
