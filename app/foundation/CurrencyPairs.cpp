/*
 * Builds the set of dollar-second currencies from a pair list and looks texts up in it.
 */
#include "app/foundation/CurrencyPairs.h"

#include "app/foundation/TextUtil.h"

namespace qel {

std::set<std::string> BuildUsdBaseCurrencySet(const std::string &pairList) {
  std::set<std::string> currencies;
  for (const std::string &pair : SplitText(pairList, "|", true)) {
    if (pair.size() < 6 || pair.compare(pair.size() - 3, 3, "USD") != 0)
      continue;
    const std::string base = pair.substr(0, 3);
    currencies.insert(base);
    // Pence are in no pair, so GBP/USD brings in both GBP and GBX.
    if (base == "GBP")
      currencies.insert("GBX");
  }
  return currencies;
}

bool IsUsdBaseCurrencyText(const std::set<std::string> &usdBaseCurrencies, const std::string &text) {
  std::string currency = text;
  // "USD/CAD" is looked up as CAD, "EUR/USD" as EUR; a text of three letters or fewer is looked up
  // whole.
  if (text.size() >= 7 && text.compare(0, 4, "USD/") == 0) {
    currency = text.substr(4, 3);
  } else if (text.size() > 3) {
    currency = text.substr(0, 3);
  }
  return usdBaseCurrencies.count(currency) != 0;
}

} // namespace qel
