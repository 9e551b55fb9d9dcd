/*
 * Answers a pair's currency questions from fields and maps that a test fills in, and counts the
 * quote record lookups.
 */
#pragma once
// Tests: the currencies as a pair reads them: shared text, FX mode, known
// pairs, rates and quote records from public fields.
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/marketdata/securities/Security.h"
#include "app/tools/pairs/PairServices.h"
#include "app/tools/pairs/testing/FakePairSecurities.h"

namespace qel {

class FakePairCurrencies : public virtual PairCurrencies {
public:
  std::string GetDocSharedText() const override { return sharedText; }
  int GetForeignExchangePairMode() const override { return fxPairMode; }
  bool IsKnownFxPair(const std::string &currency) const override { return dollarBased.count(currency) != 0; }
  double GetCurrencyConversionRate(const std::string &from, const std::string &to) const override {
    // Equal currencies convert at 1 without an entry. Otherwise the direction counts: a rate filed
    // for EUR to USD does not answer USD to EUR, which gives 0 like any missing rate.
    if (from == to)
      return 1;
    const auto found = conversionRates.find({from, to});
    return found == conversionRates.end() ? 0 : found->second;
  }
  const PairFxQuoteRecord *FindFxQuoteRecord(const Security &security) override {
    // Counted before the search, so lookups that find nothing are included.
    ++fxRecordLookups;
    const auto found = fxRecords.find(security.GetSymbol());
    return found == fxRecords.end() ? nullptr : &found->second;
  }

  std::string sharedText = "USD";
  int fxPairMode = 1;
  std::set<std::string> dollarBased = {"EUR", "GBP", "AUD"};
  std::map<std::pair<std::string, std::string>, double> conversionRates;
  std::map<std::string, FakeFxQuoteRecord> fxRecords; // by the security's symbol
  int fxRecordLookups = 0;
};

} // namespace qel
