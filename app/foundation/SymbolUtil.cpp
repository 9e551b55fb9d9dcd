/*
 * Answers questions about a symbol from its characters alone, and turns one currency into another
 * through dollar quotes. The symbol tests scan the text in place and keep no state, so their
 * answers depend on their arguments only. A conversion first reduces both currency words to a
 * normal form, answers a currency against itself without a quote, and then takes either one dollar
 * pair or two of them for a cross. A rate of 0 is the sign for "unknown" throughout, which is why
 * prices are tested for 0 before they are divided by.
 */
#include "app/foundation/SymbolUtil.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "app/foundation/CurrencyQuotes.h"
#include "app/foundation/FoundationHost.h"
#include "app/foundation/TextUtil.h"

namespace qel {

namespace {

constexpr const char *kUsd = "USD";

// The one character after the first (or last) '-', when exactly one follows
// it and the '-' is not the first character; 0 otherwise.
char SingleSuffixLetter(std::string_view text, bool lastDash) {
  // With "A-B-M" the first dash is at 1 and 1 + 2 is not 5, so the answer is 0; the last dash is
  // at 3 and 3 + 2 is 5, which gives 'M'.
  const size_t dash = lastDash ? text.rfind('-') : text.find('-');
  if (dash == std::string_view::npos || dash == 0 || dash + 2 != text.size())
    return 0;
  return text[dash + 1];
}

std::string Trimmed(const std::string &text) {
  const char *space = " \t\r\n\v\f";
  const size_t first = text.find_first_not_of(space);
  if (first == std::string::npos)
    return {};
  return text.substr(first, text.find_last_not_of(space) - first + 1);
}

// Empty is the dollar; pence become pounds and the caller scales by 100.
std::string NormalCurrency(const std::string &text, bool &pence) {
  std::string currency = Trimmed(text);
  if (currency.empty())
    currency = kUsd;
  // The flag is written in both cases, so the caller's earlier value never survives. The test is
  // exact and comes after trimming: " GBX" is pence, "gbx" is not.
  pence = currency == "GBX";
  if (pence)
    currency = "GBP";
  return currency;
}

// Works on a rate between pounds: GBX to USD at 1.5 gives 0.015, USD to GBX multiplies by 100, and
// pence on both sides does both steps.
double ScaleForPence(double rate, bool fromPence, bool toPence) {
  if (fromPence)
    rate /= 100;
  if (toPence)
    rate *= 100;
  return rate;
}

// The dollar pair's mid price, or its fallback price while it has no mid.
double PairPrice(const CurrencyHost &doc, CurrencyQuotes &quotes, const std::string &currency, bool &found) {
  const std::optional<double> price = quotes.FindOrAddPairPrice(MakeUsdPairSymbol(doc, currency));
  // A missing price comes back as 0 with found false, so a caller that only tests for 0 covers
  // both cases.
  found = price.has_value();
  return price.value_or(0);
}

double CrossRate(const CurrencyHost &doc, CurrencyQuotes &securities, const std::string &from, const std::string &to) {
  bool fromFound = false;
  bool toFound = false;
  // Both pairs are asked for before either is tested, so the second is requested even when the
  // first has no price.
  double f = PairPrice(doc, securities, from, fromFound);
  double t = PairPrice(doc, securities, to, toFound);
  if (!fromFound || !toFound || f == 0 || t == 0)
    return 0;
  // Makes f dollars per unit of from and t units of to per dollar. EUR to JPY with EUR/USD 1.25
  // and USD/JPY 110 leaves both as they are: 1.25 * 110 = 137.5. JPY to EUR turns both round.
  if (!doc.IsKnownFxPair(from))
    f = 1 / f;
  if (doc.IsKnownFxPair(to))
    t = 1 / t;
  return f * t;
}

double DollarRate(const CurrencyHost &doc, CurrencyQuotes &securities, const std::string &from,
                  const std::string &other, int mode) {
  bool found = false;
  const double price = PairPrice(doc, securities, other, found);
  if (price == 0)
    return 0;
  const bool dollarSecond = doc.IsKnownFxPair(other);
  // The quote fits when it already counts units of the target: EUR to USD on EUR/USD, or USD to
  // JPY on USD/JPY. JPY to USD on a 110 quote gives 1 / 110, unless mode 1 takes the 110 as it
  // stands.
  const bool asQuoted = (from == other && dollarSecond) || (from == kUsd && !dollarSecond) || mode == 1;
  return asQuoted ? price : 1 / price;
}

// The rate of the currency's own security ("XXX CURRENCY"), per dollar when
// converting from the dollar.
double CurrencySecurityRate(CurrencyQuotes &securities, const std::string &from, const std::string &other) {
  const std::optional<double> found = securities.FindCurrencyRate(other + " CURRENCY");
  if (!found)
    return 0;
  const double rate = *found;
  // A stored rate of 2 for CHF gives 2 for CHF to USD and 0.5 for USD to CHF; a 0 is passed on
  // undivided and stays "unknown".
  return from == kUsd && rate != 0 ? 1 / rate : rate;
}

} // namespace

bool IsOptionSymbol(const char *text) {
  if (!text)
    return false;
  // " PUT ", "_PUT_", " CALL " or "_CALL_" in one pass: the positions and
  // quote windows ask this of every row.
  for (const char *p = text; *p; ++p) {
    const char c = *p;
    if (c != ' ' && c != '_')
      continue;
    // The closing separator must equal the opening one, so "IBM PUT_18JAN19" fails. Each && stops
    // at the first mismatch, the terminator included, so nothing past the end of the text is read.
    if (p[1] == 'P' && p[2] == 'U' && p[3] == 'T' && p[4] == c)
      return true;
    if (p[1] == 'C' && p[2] == 'A' && p[3] == 'L' && p[4] == 'L' && p[5] == c)
      return true;
  }
  return false;
}

bool IsCurrencySymbol(const char *text) {
  if (!text)
    return false;
  const size_t n = std::strlen(text);
  if (n < 4)
    return false;
  // A slash in fourth place settles the answer here: "EUR/USD" has 7 characters, "EUR/USD
  // CURRENCY" has 16, and the longer "_Q" form is tested only once n > 8 makes index 8 valid.
  if (text[3] == '/')
    return n == 7 || n == 16 || (n > 8 && text[7] == '_' && text[8] == 'Q');
  if (n == 6 && std::strcmp(text + 3, "-TN") == 0)
    return true;
  // " CURRENCY" or "_CURRENCY", in one pass.
  for (const char *p = text; (p = std::strpbrk(p, " _")) != nullptr; ++p)
    if (std::strncmp(p + 1, "CURRENCY", 8) == 0)
      return true;
  return false;
}

bool IsOptionCurrencyOrMultileg(const char *text) {
  if (!text)
    return false;
  return IsOptionSymbol(text) || IsCurrencySymbol(text) || std::strncmp(text, "^M", 2) == 0;
}

std::string PositionAdjustmentSymbol(const std::string &typed) {
  // The cut comes before the trimming, so leading blanks count towards the 63 characters.
  std::string symbol = typed.substr(0, 63);
  // Underscores become blanks first, so the trimming also drops outer underscores and both
  // spellings are classified in one form. "BRK_B" is none of the special kinds and stays "BRK B".
  std::replace(symbol.begin(), symbol.end(), '_', ' ');
  const size_t first = symbol.find_first_not_of(" \t");
  if (first == std::string::npos)
    return {};
  symbol = symbol.substr(first, symbol.find_last_not_of(" \t") - first + 1);
  if (IsOptionCurrencyOrMultileg(symbol.c_str()))
    std::replace(symbol.begin(), symbol.end(), ' ', '_');
  return symbol;
}

// The null test must come first in these three forms, because a string_view cannot be built from a
// null pointer.
bool ContainsDash(const char *text) { return text && HasMarketSuffix(text); }

bool IsTorontoOrVentureSymbol(const char *text) { return text && IsCanadianSymbol(text); }

bool IsMSuffixSymbol(const char *text) { return text && SingleSuffixLetter(text, false) == 'M'; }

bool HasMarketSuffix(std::string_view symbol) { return symbol.find('-') != std::string_view::npos; }

bool IsCanadianSymbol(std::string_view symbol) {
  const char letter = SingleSuffixLetter(symbol, false);
  return letter == 'T' || letter == 'V';
}

bool HasMarketSuffixM(std::string_view symbol) { return SingleSuffixLetter(symbol, true) == 'M'; }

std::string GetSymbolSuffix(std::string_view symbol) {
  const size_t dash = symbol.rfind('-');
  if (dash == std::string_view::npos)
    return {};
  return TrimmedCopy(std::string(symbol.substr(dash + 1)));
}

std::string GetPairForeignCurrency(std::string_view pair) {
  // Seven characters make index 3 and the three letters from index 4 valid for all the tests
  // below.
  if (pair.size() < 7)
    return {};
  if (pair[3] == ' ' || (pair[3] == '/' && pair.substr(4, 3) == kUsd))
    return std::string(pair.substr(0, 3));
  if (pair[3] == '/')
    return std::string(pair.substr(4, 3));
  return std::string(pair);
}

std::string MakeUsdPairSymbol(const CurrencyHost &currencies, const std::string &currency) {
  return currencies.IsKnownFxPair(currency) ? currency + "/USD" : "USD/" + currency;
}

// NormalCurrency's word read in place: most rates asked for are of a
// currency to itself, which then needs no copy.
std::string_view NormalCurrencyView(std::string_view text, bool &pence) {
  constexpr std::string_view space = " \t\r\n\v\f";
  const size_t first = text.find_first_not_of(space);
  text = first == std::string_view::npos ? std::string_view()
                                         : text.substr(first, text.find_last_not_of(space) - first + 1);
  if (text.empty())
    text = kUsd;
  pence = text == "GBX";
  return pence ? std::string_view("GBP") : text;
}

double GetCurrencyConversionRate(CurrencyHost *currencies, std::string from, std::string to, int mode) {
  bool fromPence = false;
  bool toPence = false;
  // This sets both pence flags as well as comparing. GBX to GBP compares equal as "GBP" with only
  // the first flag set, so the answer is 1 / 100. The views point into from and to, so they must
  // not outlive the assignments below.
  if (NormalCurrencyView(from, fromPence) == NormalCurrencyView(to, toPence))
    return ScaleForPence(1, fromPence, toPence);
  from = NormalCurrency(from, fromPence);
  to = NormalCurrency(to, toPence);
  if (from == to)
    return ScaleForPence(1, fromPence, toPence);

  CurrencyQuotes *quotes = currencies ? currencies->GetCurrencyQuotes() : nullptr;
  if (!quotes)
    return 0;
  const CurrencyHost &doc = *currencies;
  CurrencyQuotes &securities = *quotes;
  // A cross ignores mode and returns its 0 directly, without trying the currency's own security.
  if (from != kUsd && to != kUsd)
    return ScaleForPence(CrossRate(doc, securities, from, to), fromPence, toPence);

  // Exactly one side is the dollar by now, so other names the side that needs a quote.
  const std::string &other = from == kUsd ? to : from;
  const double rate = ScaleForPence(DollarRate(doc, securities, from, other, mode), fromPence, toPence);
  if (rate != 0)
    return rate;
  return CurrencySecurityRate(securities, from, other);
}

bool ParseKeyValueList(std::map<std::string, std::string> &map, std::string text) {
  map.clear();
  size_t pos = 0;
  for (size_t end = text.find(';'); end != std::string::npos; pos = end + 1, end = text.find(';', pos)) {
    const std::string segment = text.substr(pos, end - pos);
    const size_t bar = segment.find('|');
    // The split is at the first '|', so a value may hold further bars, and "|x;" is stored under
    // an empty key.
    if (bar == std::string::npos || bar + 1 == segment.size())
      continue;
    map[segment.substr(0, bar)] = segment.substr(bar + 1);
  }
  return !map.empty();
}

const char *NextDelimitedToken(const char *text, char *buffer, size_t size, char delimiter) {
  // Done before the null test so that a null text still leaves an empty token in the buffer.
  buffer[0] = '\0';
  if (!text)
    return nullptr;
  // A zero delimiter would match the terminator and step past the text.
  const char *end = delimiter != '\0' ? std::strchr(text, delimiter) : nullptr;
  const size_t length = end ? static_cast<size_t>(end - text) : std::strlen(text);
  if (length > 0) {
    // A longer token is cut to size, but the return value still goes past its delimiter, so the
    // cut part is skipped and not delivered as the next token.
    const size_t n = length < size ? length : size;
    std::memcpy(buffer, text, n);
    buffer[n] = '\0';
  }
  // A delimiter at the very end returns a pointer to the terminator, not null; the next call then
  // yields one empty token and null.
  return end ? end + 1 : nullptr;
}

bool RouteCarriesEverySuffix(std::string_view route) {
  return route.ends_with("MASTER") || route.ends_with("MAN") || route == "AWY" || route == "AUTOEX" ||
         route == "RUZA" || route.ends_with("BOOK");
}

bool RouteHandlesSuffix(const std::map<std::string, std::set<std::string>> &routeSets, const std::string &suffix,
                        const std::string &route) {
  if (RouteCarriesEverySuffix(route))
    return true;
  // Uses find so that an unknown suffix is simply a "no"; a suffix with an empty set gives the
  // same answer.
  const auto found = routeSets.find(suffix);
  return found != routeSets.end() && found->second.count(route) != 0;
}

} // namespace qel
