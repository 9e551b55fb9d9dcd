#pragma once
// Option series texts and expiry dates, the short date code of message keys,
// the symbols kept away from quote subscriptions, the ISIN check digit and
// the display of a currency conversion rate. Years below 2000 given to the
// date functions are taken as 2000 + year.
#include <map>
#include <string>

namespace qel {

class CurrencyHost;
class NewOrderRequest;

// "CALL 18JAN19 150": the kind word, the day (when not 0), month and two-digit
// year (year 0: the month's next occurrence in New York), and for puts and
// calls the strike. Empty for stocks ("S") and currencies ("$").
std::string FormatOptionDescription(char kind, int month, double strike, int year, int day);
// "18JAN19", "18JAN", "JAN19" or "JAN" as day and year are given (above 0).
std::string FormatExpiryCode(int month, int day, int year);
std::string FormatDayMonthYearCode(const std::string &monthText, int day, int year);
// The day of a seven-character code, else 0.
int ParseTwoDigitPrefix(const std::string &code);
// The number of the last two characters; 0 for a shorter code.
int ParseTwoDigitSuffix(const std::string &code);
// 1 for "JAN" .. 12 for "DEC" of a five- or seven-character code, else 0.
int ExpiryCodeMonth(const std::string &code);
std::string ExpiryCodeMonthText(const std::string &code);

// The third Friday; up to January 2015 the Saturday after it.
int GetMonthlyOptionExpirationDay(int month, int year);

// The option chain's series filters. The chain asks about every series on
// every rebuild, and the program ends each night, so each answer is kept per
// date for the owner's life, and today's New York date is taken on first use.
// The securities collection owns the one the windows use.
class ExpiryClassification {
public:
  bool IsBeyondNineMonths(int year, int month, int day);
  bool IsStandardMonthlyExpiration(int year, int month, int day);
  bool IsFridayWithin50Days(int year, int month, int day);
  bool IsQuarterlyExpiration(int year, int month, int day);
  bool IsOtherExpiration(int year, int month, int day);

private:
  void TakeToday();

  bool m_haveToday = false;
  int m_year = 0;
  int m_month = 0;
  int m_day = 0;
  std::map<int, bool> m_beyondNineMonths;
  std::map<int, bool> m_standardMonthly;
  std::map<int, bool> m_fridayWithin50Days;
  std::map<int, bool> m_quarterly;
};

// Reads "IBM CALL 18JAN19 150" or "IBM_PUT_JAN19_150" (root, put/call word,
// expiry code, strike) into the request when one is given. False when the
// text has fewer than four parts.
bool ParseOptionSymbolText(const std::string &text, NewOrderRequest *request);

// Three characters of the 63-character alphabet: the year from 1990 (0 when
// out of range), the month and the day.
std::string EncodeDateCode(int yyyymmdd);

// Stock symbols that are never subscribed: roots over five characters or
// starting with a digit (but not the index and status symbols, nor any symbol
// with '-'). Kind 1 stock; kind 0 when the symbol is no option, currency or
// multileg symbol; other kinds are never non-standard.
bool IsNonStandardStockSymbol(const std::string &symbol, int kind);
// The ISO 6166 check digit of a 12-character ISIN.
bool CheckIsinCheckDigit(const std::string &code);

// The rate from one currency to the other as the market quotes it, four
// decimals, "_" when unknown; "*" marks a rate that is the inverse of the
// pair's quote.
std::string FormatCurrencyConversionRate(CurrencyHost &currencies, const std::string &from, const std::string &to);

} // namespace qel
