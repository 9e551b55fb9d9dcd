#pragma once
// The program's built-in list of currency pairs and the currencies that are
// quoted against the US dollar with the dollar second.
#include <set>
#include <string>

namespace qel {

// "|"-separated, as the pair choices of the currency windows show it.
inline constexpr const char *kCurrencyPairList =
    "EUR/USD|USD/CAD|USD/JPY|AUD/USD|GBP/USD|EUR/GBP|EUR/JPY|GBP/AUD|AUD/JPY|AUD/CAD|AUD/CHF|AUD/NZD|CAD/JPY|"
    "CHF/JPY|EUR/AUD|EUR/CAD|EUR/CHF|EUR/DKK|EUR/NOK|EUR/NZD|EUR/PLN|EUR/SEK|GBP/CAD|GBP/CHF|GBP/DKK|GBP/JPY|"
    "GBP/NZD|GBP/SEK|NOK/SEK|NZD/JPY|NZD/USD|USD/CHF|USD/DKK|USD/HKD|USD/MXN|USD/NOK|USD/PLN|USD/SEK|USD/SGD|"
    "USD/TRY|USD/ZAR";

// The first currency of every pair of the list whose second is USD, and GBX
// (pence) with GBP: EUR, AUD, GBP, GBX and NZD.
std::set<std::string> BuildUsdBaseCurrencySet(const std::string &pairList = kCurrencyPairList);

// True when the currency, or the currency of a "USD/XXX" pair or of a longer
// text's first three letters, is one of the given dollar-second currencies.
bool IsUsdBaseCurrencyText(const std::set<std::string> &usdBaseCurrencies, const std::string &text);

} // namespace qel
