/*
 * Turns option series into display texts and back, classifies expiry dates, and formats or checks
 * a few related codes. The calendar work rests on one day count: weekdays, month lengths and the
 * distance from today are all derived from it. The expiry filters widen short years first, then
 * keep each computed answer in a map under a date key; those that depend on the current date take
 * it from the New York clock once and hold it. Parsing reads every number before it writes to the
 * request, so a refused text changes nothing.
 */
#include "app/foundation/OptionUtil.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string_view>
#include <vector>

#include "app/foundation/FoundationHost.h"
#include "app/foundation/NewOrderRequest.h"
#include "app/foundation/OrderCodeTables.h"
#include "app/foundation/SecurityTypeName.h"
#include "app/foundation/SymbolUtil.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NewYorkTime.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"

namespace qel {

namespace {

constexpr const char *kOptionUtilSource = "OptionUtil";

constexpr char kDateCodeAlphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_";
constexpr int kDateCodeAlphabetLength = sizeof kDateCodeAlphabet - 1;

constexpr int kSunday = 0;
constexpr int kFriday = 5;
constexpr int kSaturday = 6;

int FullYear(int year) { return year < 2000 ? 2000 + year : year; }

// Month 1 starts at offset 3 of the table, so its first three characters belong to no month. A
// month outside 1 to 12 gives an empty text, which callers print as nothing.
std::string MonthLetters(int month) {
  if (month < 1 || month > 12)
    return {};
  return std::string(MonthCodeTable + 3 * month, 3);
}

// Days since 1 January 1970 of a proleptic Gregorian date.
long DaysFromCivil(int year, int month, int day) {
  // January and February count as months of the year before, which puts the leap day at the end of
  // the counted year and keeps the month formula free of leap cases.
  year -= month <= 2;
  const long era = (year >= 0 ? year : year - 399) / 400;
  const long yoe = year - era * 400;
  const long doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// 0 Sunday .. 6 Saturday.
int DayOfWeek(int year, int month, int day) {
  // Adding 11 instead of 4 keeps the sum positive before 1970: day -1 gives 10, and 10 % 7 is 3, a
  // Wednesday.
  const long days = DaysFromCivil(year, month, day);
  return static_cast<int>(((days % 7) + 11) % 7); // 1 January 1970 was a Thursday
}

// Subtracts the first of this month from the first of the next, so leap years need no case of
// their own; December steps into January of the next year.
int DaysInMonth(int year, int month) {
  const int nextYear = month == 12 ? year + 1 : year;
  const int nextMonth = month == 12 ? 1 : month + 1;
  return static_cast<int>(DaysFromCivil(nextYear, nextMonth, 1) - DaysFromCivil(year, month, 1));
}

plat::SystemTime NewYorkNow() {
  plat::SystemTime now;
  dov::GetNewYorkSystemTime(now);
  return now;
}

// 18 January 2019 becomes 190118. The filters pass the widened year, so 19 and 2019 share one
// entry.
int DateKey(int year, int month, int day) { return (year % 2000) * 10000 + month * 100 + day; }

// An answer is never recomputed once stored, so compute may depend only on the key and on values
// that stay fixed for the life of the map.
template <typename Compute> bool Cached(std::map<int, bool> &cache, int key, Compute compute) {
  const auto found = cache.find(key);
  if (found != cache.end())
    return found->second;
  const bool answer = compute();
  cache[key] = answer;
  return answer;
}

// Runs of separators give no empty tokens, so doubled spaces between the parts do no harm.
std::vector<std::string> SplitOptionText(const std::string &text) {
  std::vector<std::string> tokens;
  std::string token;
  for (char ch : text) {
    if (ch == ' ' || ch == '_') {
      if (!token.empty())
        tokens.push_back(token);
      token.clear();
    } else {
      token += ch;
    }
  }
  if (!token.empty())
    tokens.push_back(token);
  return tokens;
}

// Only whole symbols match. INT30D, for one, has six characters and would otherwise fall to the
// length rule of IsNonStandardStockSymbol.
bool IsExcludedStockSymbol(const std::string &symbol) {
  // Compared by length first: most symbols are of no excluded one's length.
  static constexpr std::string_view kExcluded[] = {"ALLNYAMSECSTATSYM",
                                                   "ALLNASDSECSTATSYM",
                                                   "INT30D",
                                                   "INT60D",
                                                   "INT90D",
                                                   "INT120D",
                                                   "INT180D",
                                                   "INT1Y",
                                                   "INT2Y",
                                                   "INT3Y",
                                                   "INT5Y"};
  for (const std::string_view excluded : kExcluded)
    if (symbol == excluded)
      return true;
  return false;
}

// The rate with four decimals, thousands separators and a negative in
// parentheses; "_" for exactly 0.
std::string FormatRate(double rate) {
  if (rate == 0)
    return "_";
  // Half of the fourth decimal is added away from zero and the text is then cut, which rounds it.
  // The sign comes off before the separators go in and returns as parentheses: -1234.5 ends as
  // (1,234.5000).
  std::string text = dov::FormatPriceText(rate + (rate < 0 ? -0.00005 : 0.00005));
  const size_t point = text.find('.');
  if (point != std::string::npos && text.size() > point + 5)
    text.resize(point + 5);
  const bool negative = !text.empty() && text[0] == '-';
  if (negative)
    text.erase(0, 1);
  dov::InsertThousandsSeparators(text);
  return negative ? "(" + text + ")" : text;
}

} // namespace

std::string FormatOptionDescription(char kind, int month, double strike, int year, int day) {
  if (kind == 'S' || kind == '$')
    return {};
  if (year == 0) {
    const plat::SystemTime now = NewYorkNow();
    // The current month still counts as this year: in April 2018, month 4 gives 2018 and month 3
    // gives 2019.
    year = now.wYear + (month < now.wMonth ? 1 : 0);
  }
  char text[64];
  std::string out = SecurityTypeName(kind) + " ";
  if (day != 0) {
    std::snprintf(text, sizeof text, "%02ld", static_cast<long>(day));
    out += text;
  }
  std::snprintf(text, sizeof text, "%02ld", static_cast<long>(FullYear(year) % 100));
  out += MonthLetters(month) + text;
  if (kind != 'P' && kind != 'C')
    return out;

  std::string price = dov::FormatPriceText(strike).substr(0, 14);
  // Zeros are stripped only behind a decimal point; without this test a strike of 150 would shrink
  // to 15.
  if (price.find('.') != std::string::npos) {
    while (!price.empty() && price.back() == '0')
      price.pop_back();
  }
  return out + " " + price;
}

std::string FormatExpiryCode(int month, int day, int year) {
  return FormatDayMonthYearCode(MonthLetters(month), day, year);
}

// Presence is tested on the full year and not on its last two digits, so 2100 still prints, as 00.
// With neither day nor year the month text comes back as it was given.
std::string FormatDayMonthYearCode(const std::string &monthText, int day, int year) {
  char text[64];
  const long y = year % 100;
  if (day > 0 && year > 0) {
    std::snprintf(text, sizeof text, "%02ld%s%02ld", static_cast<long>(day), monthText.c_str(), y);
  } else if (day > 0) {
    std::snprintf(text, sizeof text, "%02ld%s", static_cast<long>(day), monthText.c_str());
  } else if (year > 0) {
    std::snprintf(text, sizeof text, "%s%02ld", monthText.c_str(), y);
  } else {
    return monthText;
  }
  return text;
}

// Only the length tells that a day is present. Digits are not checked: atoi gives 0 for two
// letters.
int ParseTwoDigitPrefix(const std::string &code) { return code.size() == 7 ? std::atoi(code.substr(0, 2).c_str()) : 0; }

int ParseTwoDigitSuffix(const std::string &code) {
  return code.size() >= 2 ? std::atoi(code.substr(code.size() - 2).c_str()) : 0;
}

// Five characters are taken as month and year, so 18JAN yields 18J, which ExpiryCodeMonth then
// rejects.
std::string ExpiryCodeMonthText(const std::string &code) {
  if (code.size() == 5)
    return code.substr(0, 3);
  if (code.size() == 7)
    return code.substr(2, 3);
  return {};
}

// Compares with one month at a time instead of searching the joined table, where ANF would be
// found across the end of JAN and the start of FEB.
int ExpiryCodeMonth(const std::string &code) {
  const std::string letters = ExpiryCodeMonthText(code);
  for (int month = 1; month <= 12; ++month) {
    if (letters == MonthLetters(month))
      return month;
  }
  return 0;
}

int GetMonthlyOptionExpirationDay(int month, int year) {
  year = FullYear(year);
  // January 2019 began on a Tuesday: 1 + (5 - 2 + 7) % 7 is 4, and two weeks later is the 18th.
  // The added 7 keeps the remainder from going negative when the month begins on a Saturday.
  const int firstFriday = 1 + (kFriday - DayOfWeek(year, month, 1) + 7) % 7;
  const int thirdFriday = firstFriday + 14;
  // Until February 2015 monthly options expired on the Saturday.
  const bool saturdayExpiry = year < 2015 || (year == 2015 && month == 1);
  return saturdayExpiry ? thirdFriday + 1 : thirdFriday;
}

// The kept answers were computed against this date, so it must not move while they are held; a new
// day needs a new object.
void ExpiryClassification::TakeToday() {
  if (m_haveToday)
    return;
  const plat::SystemTime now = NewYorkNow();
  m_year = now.wYear;
  m_month = now.wMonth;
  m_day = now.wDay;
  m_haveToday = true;
}

bool ExpiryClassification::IsBeyondNineMonths(int year, int month, int day) {
  TakeToday();
  year = FullYear(year);
  const int todayYear = m_year % 100;
  const int y = year % 100;
  // An earlier year is answered before the map is touched. On 15 March 2018 the limit is month 12:
  // 15 December is within it, 16 December is beyond, and January 2019 counts as month 13.
  if (y < todayYear)
    return false;
  return Cached(m_beyondNineMonths, DateKey(year, month, day), [&] {
    const int months = month + (y - todayYear) * 12;
    return months > m_month + 9 || (months == m_month + 9 && day > m_day);
  });
}

bool ExpiryClassification::IsStandardMonthlyExpiration(int year, int month, int day) {
  year = FullYear(year);
  return Cached(m_standardMonthly, DateKey(year, month, day), [&] {
    // The nine month test runs only for a date that is the monthly expiration day, and its own
    // answer lands in the other map.
    return day == GetMonthlyOptionExpirationDay(month, year) && !IsBeyondNineMonths(year, month, day);
  });
}

bool ExpiryClassification::IsFridayWithin50Days(int year, int month, int day) {
  TakeToday();
  year = FullYear(year);
  return Cached(m_fridayWithin50Days, DateKey(year, month, day), [&] {
    const long days = DaysFromCivil(year, month, day) - DaysFromCivil(m_year, m_month, m_day);
    // There is no lower bound: a past date has a negative distance, so past Fridays pass as well.
    return days <= 50 && DayOfWeek(year, month, day) == kFriday;
  });
}

// True when no weekday is left in the quarter's last month after the given day. In March 2018 both
// Friday the 30th and Saturday the 31st qualify, while the 29th does not. Today plays no part
// here.
bool ExpiryClassification::IsQuarterlyExpiration(int year, int month, int day) {
  year = FullYear(year);
  return Cached(m_quarterly, DateKey(year, month, day), [&] {
    if (month % 3 != 0 || month < 3 || month > 12)
      return false;
    for (int later = day + 1; later <= DaysInMonth(year, month); ++later) {
      const int weekday = DayOfWeek(year, month, later);
      if (weekday != kSaturday && weekday != kSunday)
        return false;
    }
    return true;
  });
}

// A date belongs here only when all four other filters refuse it; evaluation stops at the first
// that accepts it.
bool ExpiryClassification::IsOtherExpiration(int year, int month, int day) {
  return !IsBeyondNineMonths(year, month, day) && !IsQuarterlyExpiration(year, month, day) &&
         !IsStandardMonthlyExpiration(year, month, day) && !IsFridayWithin50Days(year, month, day);
}

bool ParseOptionSymbolText(const std::string &text, NewOrderRequest *request) {
  const std::vector<std::string> tokens = SplitOptionText(text.substr(0, 32));
  if (tokens.size() < 4)
    return false;
  // Without a request only the number of parts is checked; month, year, day and strike go unread.
  if (!request)
    return true;

  const std::string &expiry = tokens[2];
  // Seven characters mean a leading two-digit day, which moves the month from offset 0 to offset
  // 2.
  const bool withDay = expiry.size() == 7;
  const size_t monthAt = withDay ? 2 : 0;
  int month = 0;
  if (expiry.size() >= monthAt + 3)
    MonthCodeToIndex(expiry.substr(monthAt, 3).c_str(), month);
  // The symbol is typed or pasted: a year, day or strike that is no number
  // of its range leaves the request as it was.
  int year = 0;
  if (expiry.size() > monthAt + 3) {
    const dov::NumberOr<int32_t> read = dov::ReadInt32InRange(expiry.substr(monthAt + 3), "expiry year", 0, 99);
    if (!read) {
      BugOutLog(1, kOptionUtilSource, __LINE__, "ParseOptionSymbolText(%s) %s", text.c_str(),
                read.error().Describe().c_str());
      return false;
    }
    year = *read;
  }
  int day = 0;
  if (withDay) {
    const dov::NumberOr<int32_t> read = dov::ReadInt32InRange(expiry.substr(0, 2), "expiry day", 1, 31);
    if (!read) {
      BugOutLog(1, kOptionUtilSource, __LINE__, "ParseOptionSymbolText(%s) %s", text.c_str(),
                read.error().Describe().c_str());
      return false;
    }
    day = *read;
  }
  const dov::NumberOr<double> strike = dov::ReadNonNegativePrice(tokens[3], "strike");
  if (!strike) {
    BugOutLog(1, kOptionUtilSource, __LINE__, "ParseOptionSymbolText(%s) %s", text.c_str(),
              strike.error().Describe().c_str());
    return false;
  }

  // The setters start only here, after the last possible refusal. Moving one above the strike
  // check would leave a half-changed request behind on failure.
  request->SetSymbol(tokens[0]);
  const std::string &word = tokens[1];
  // Found anywhere in the word, and CALL is tried first. A word with neither leaves the request's
  // put and call setting alone.
  if (word.find("CALL") != std::string::npos) {
    request->SetCall(1);
  } else if (word.find("PUT") != std::string::npos) {
    request->SetPut(1);
  }
  request->SetMaturity(day, month, year);
  request->SetStrike(*strike);
  return true;
}

// 20180126 splits into year index 28, month 1 and day 26, which read S, 1 and Q. Years 0 to 49
// become 2000 to 2049 and 50 to 99 become 1950 to 1999 before 1990 is taken off.
std::string EncodeDateCode(int yyyymmdd) {
  int year = yyyymmdd / 10000;
  const int month = (yyyymmdd % 10000) / 100;
  const int day = yyyymmdd % 100;
  if (year < 50) {
    year += 2000;
  } else if (year < 100) {
    year += 1900;
  }
  int index = year - 1990;
  if (index < 0 || index > 60)
    index = 0;
  // A month or day outside the alphabet (a malformed date) reads as 0 too.
  auto letter = [](int n) { return kDateCodeAlphabet[n >= 0 && n < kDateCodeAlphabetLength ? n : 0]; };
  return std::string{letter(index), letter(month), letter(day)};
}

bool IsNonStandardStockSymbol(const std::string &symbol, int kind) {
  const bool stock = kind == 1 || (kind == 0 && !IsOptionCurrencyOrMultileg(symbol.c_str()));
  if (!stock)
    return false;
  // These two exemptions must come before the length and digit rules, which would otherwise catch
  // longer names among them.
  if (IsExcludedStockSymbol(symbol))
    return false;
  if (symbol.find('-') != std::string::npos)
    return false;
  const size_t root = symbol.find(' ');
  // Only the part before the first space is measured, but the digit rule looks at the symbol's
  // first character: 7203 JP is caught by its 7. An empty symbol is not caught.
  return (root == std::string::npos ? symbol.size() : root) > 5 ||
         (!symbol.empty() && std::isdigit(static_cast<unsigned char>(symbol[0])));
}

bool CheckIsinCheckDigit(const std::string &code) {
  if (code.size() != 12 || !std::isdigit(static_cast<unsigned char>(code[11])))
    return false;
  std::string digits;
  for (size_t i = 0; i < 11; ++i) {
    const char ch = code[i];
    if (ch >= 'A' && ch <= 'Z') {
      // A letter becomes two digits, A 10 to Z 35, so the doubling below must run over the
      // expanded digits and not over the characters.
      digits += std::to_string(ch - 'A' + 10);
    } else if (std::isdigit(static_cast<unsigned char>(ch))) {
      digits += ch;
    } else {
      return false;
    }
  }
  int sum = 0;
  bool doubled = true; // the rightmost digit is doubled
  for (auto it = digits.rbegin(); it != digits.rend(); ++it, doubled = !doubled) {
    int d = *it - '0';
    if (doubled) {
      d *= 2;
      // Taking off 9 equals adding the two digits of the product: 7 doubled is 14, which counts as
      // 5.
      if (d > 9)
        d -= 9;
    }
    sum += d;
  }
  // US0378331005 sums to 45, so the digit must be 5. The outer remainder turns 10 into 0 when the
  // sum is a multiple of ten.
  return (10 - sum % 10) % 10 == code[11] - '0';
}

std::string FormatCurrencyConversionRate(CurrencyHost &currencies, const std::string &from, const std::string &to) {
  const std::string f = from.empty() ? "USD" : from;
  const std::string t = to.empty() ? "USD" : to;
  std::string text = FormatRate(GetCurrencyConversionRate(&currencies, f, t, 1));
  // Both cases have USD on one side, so a rate between two other currencies never carries the
  // star. With EUR a known pair, USD to EUR is starred and EUR to USD is not.
  const bool inverse =
      (t == "USD" && f != "USD" && !currencies.IsKnownFxPair(f)) || (f == "USD" && currencies.IsKnownFxPair(t));
  return inverse ? text + "*" : text;
}

} // namespace qel
