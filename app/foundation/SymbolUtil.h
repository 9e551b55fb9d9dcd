#pragma once
// What a symbol is, told by its text alone (options carry " PUT " or " CALL ",
// currency pairs are "XXX/YYY", Canadian listings end in "-T" or "-V",
// multileg symbols begin with "^M"); the dollar pair of a currency and the
// conversion between currencies through the live currency quotes; and two
// small text readers. All tests are case-sensitive.
#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace qel {

class CurrencyHost;

bool IsOptionSymbol(const char *text);
bool IsCurrencySymbol(const char *text);
bool IsOptionCurrencyOrMultileg(const char *text);
// The symbol a typed position adjustment is booked under: at most 63
// characters, blanks around it dropped, and an option, currency pair or
// multileg in its stored form with '_' between its parts ("IBM CALL 20MAR26
// 100" and "IBM_CALL_20MAR26_100" give "IBM_CALL_20MAR26_100"); any other
// symbol with blanks ("IBM" stays "IBM"). Empty for a blank text.
std::string PositionAdjustmentSymbol(const std::string &typed);
bool ContainsDash(const char *text);
// A symbol whose first '-' (not its first character) is followed by exactly
// one letter: 'T' or 'V' (TSX, TSX Venture), or 'M'.
bool IsTorontoOrVentureSymbol(const char *text);
bool IsMSuffixSymbol(const char *text);

// Market suffixes as the senders and quote feeds test them, on the symbol
// text alone. A symbol with any '-' carries a market suffix.
bool HasMarketSuffix(std::string_view symbol);
// TSX or TSX Venture: the first '-' is not the first character and is followed
// by exactly one character, 'T' or 'V'. Upper case only.
bool IsCanadianSymbol(std::string_view symbol);
// Mexico: the same test made on the last '-', with 'M'; "A-B-M" has it.
bool HasMarketSuffixM(std::string_view symbol);
// The text after the last '-', trimmed of white space, its case kept; empty
// without a '-'. Callers that compare it with route tables upper-case it.
std::string GetSymbolSuffix(std::string_view symbol);
// The currency of a pair that is not the dollar side: "EUR/USD" and
// "EUR CURRENCY" give EUR, "USD/JPY" and "EUR/GBP" the second currency.
// Empty below seven characters; any other text comes back whole.
std::string GetPairForeignCurrency(std::string_view pair);

// Which routes may carry an order of a market suffix: the master, manual,
// away, auto-execution and book routes carry every suffix (by the route's
// ending, or "AWY", "AUTOEX", "RUZA" whole); any other route only once the
// router named it for the suffix (routeSets: suffix to its routes).
bool RouteCarriesEverySuffix(std::string_view route);
bool RouteHandlesSuffix(const std::map<std::string, std::set<std::string>> &routeSets, const std::string &suffix,
                        const std::string &route);

// "XXX/USD" for a currency quoted with the dollar second, else "USD/XXX".
std::string MakeUsdPairSymbol(const CurrencyHost &currencies, const std::string &currency);
// Units of the to-currency per unit of the from-currency; 0 when unknown.
// Empty currencies are "USD"; "GBX" is pence, GBP scaled by 100. Mode 1 uses
// a dollar pair's quote as it stands instead of turning it round. Without
// currencies (no station) only a currency against itself has a rate.
double GetCurrencyConversionRate(CurrencyHost *currencies, std::string from, std::string to, int mode);
// The pairs GetCurrencyConversionRate answers with exactly 1 before it asks
// for any quote, told without copying the words: the same text twice, not
// holding the pence code (whose rate to itself is scaled down and up again).
inline bool IsCurrencyToItself(std::string_view from, std::string_view to) {
  return from == to && from.find("GBX") == std::string_view::npos;
}

// Fills the map from "key|value;" segments (a later key wins); text after the
// last ';' and segments without '|' or without a value are skipped. True
// when the map holds an entry afterwards.
bool ParseKeyValueList(std::map<std::string, std::string> &map, std::string text);
// Copies the text up to the delimiter (at most size characters, then a zero:
// the buffer holds size + 1 bytes) and returns the position after the
// delimiter, or null when the token ran to the end. Callers loop until null.
const char *NextDelimitedToken(const char *text, char *buffer, size_t size, char delimiter);

} // namespace qel
