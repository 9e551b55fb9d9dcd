#include "libdov/credit/StockAndOptionPositions.h"

#include <fmt/printf.h>

#include <cstdlib>
#include <sstream>

#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"

namespace dov {

namespace {

constexpr const char *kPositionsSource = "Shared\\DovCPlusPlus\\Option__Position";
constexpr const char *kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

} // namespace

OptionPositionRecord::OptionPositionRecord(std::string root_text, float strike_value, int32_t expiry,
                                           int32_t kind_value, int32_t quantity_value, float price_value,
                                           float deliverable_value, float multiplier_value,
                                           StockAndOptionPositions *owner_positions)
    : root(std::move(root_text)), strike(strike_value), kind(kind_value), quantity(quantity_value),
      original_quantity(quantity_value), price(price_value), deliverable(deliverable_value),
      multiplier(multiplier_value), owner(owner_positions) {
  if (root.size() > 7)
    root.resize(7);
  if (expiry >= 10000) {
    expiry_day = expiry;
    expiry_month = expiry / 100;
  } else {
    expiry_month = expiry;
  }
}

const std::string &OptionPositionRecord::GetText() const {
  if (!m_text.empty())
    return m_text;
  const int month = expiry_month % 100;
  const int year = expiry_month / 100;
  const int day = expiry_day % 100;
  std::string expiry;
  if (expiry_day != 0 && day != 0)
    expiry = fmt::sprintf("%02d", day);
  expiry += (month >= 1 && month <= 12) ? kMonths[month - 1] : "";
  expiry += fmt::sprintf("%02d", year);
  std::string strike_text = fmt::sprintf("%.4f", static_cast<double>(strike));
  while (!strike_text.empty() && strike_text.back() == '0')
    strike_text.pop_back();
  if (!strike_text.empty() && strike_text.back() == '.')
    strike_text.pop_back();
  m_text = fmt::sprintf("%s %s %s %s", root, kind == 1 ? "CALL" : "PUT", expiry, strike_text);
  return m_text;
}

int StockAndOptionPositions::AddOptionPosition(const std::string &symbol, int32_t quantity, double price,
                                               double deliverable, double multiplier) {
  std::istringstream words(symbol.substr(0, 128));
  std::string root, kind_word, expiry_text, strike_text;
  words >> root >> kind_word >> expiry_text >> strike_text;
  if (strike_text.empty()) {
    BugOutLog(1, kPositionsSource, __LINE__,
              "StockAndOptionPositions[%5s-%-5s]::AddOptionPosition(\"%s\", %d, %.2f) Invalid Symbol2 for Options "
              "security",
              account.c_str(), underlying.c_str(), symbol.c_str(), quantity, price);
    return 0;
  }
  const NumberOr<double> strike = ReadNonNegativePrice(strike_text, "strike");
  if (!strike) {
    BugOutLog(1, kPositionsSource, __LINE__, "StockAndOptionPositions[%5s-%-5s]::AddOptionPosition(\"%s\") %s",
              account.c_str(), underlying.c_str(), symbol.c_str(), strike.error().Describe().c_str());
    return 0;
  }
  size_t at = 0;
  int day = 0;
  bool has_day = false;
  while (at < expiry_text.size() && at < 2 && expiry_text[at] >= '0' && expiry_text[at] <= '9') {
    day = day * 10 + (expiry_text[at] - '0');
    has_day = true;
    ++at;
  }
  int month = 0;
  const std::string month_text = expiry_text.substr(at, 3);
  for (int m = 0; m < 12; ++m)
    if (month_text == kMonths[m])
      month = m + 1;
  at += month_text.size();
  // Two digits of year: a longer one would overflow the packed expiry. An
  // expiry without a year reads as year 0, as it always has.
  const std::string_view year_text = std::string_view(expiry_text).substr(std::min(at, expiry_text.size()));
  const NumberOr<int32_t> year =
      year_text.empty() ? NumberOr<int32_t>(0, 0) : ReadInt32InRange(year_text, "expiry year", 0, 99);
  if (!year) {
    BugOutLog(1, kPositionsSource, __LINE__, "StockAndOptionPositions[%5s-%-5s]::AddOptionPosition(\"%s\") %s",
              account.c_str(), underlying.c_str(), symbol.c_str(), year.error().Describe().c_str());
    return 0;
  }
  const int32_t expiry = has_day ? *year * 10000 + month * 100 + day : *year * 100 + month;
  const int32_t kind = kind_word == "CALL" ? 1 : (kind_word == "PUT" ? 2 : 0);
  auto record = std::make_unique<OptionPositionRecord>(root, static_cast<float>(*strike), expiry, kind, quantity,
                                                       static_cast<float>(price), static_cast<float>(deliverable),
                                                       static_cast<float>(multiplier), this);
  record->index = static_cast<int32_t>(m_options.size()) + 1;
  m_options.push_back(std::move(record));
  return static_cast<int>(m_options.size());
}

} // namespace dov
