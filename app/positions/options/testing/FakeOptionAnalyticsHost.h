#pragma once
// The station as the option analytics see it, for tests: a securities
// collection the test fills, option quote facts by symbol, and switches for
// the services that may be absent.
#include <map>
#include <string>

#include "app/positions/options/OptionAnalyticsHost.h"

namespace qel {

class FakeOptionAnalyticsHost : public OptionAnalyticsHost {
public:
  Securities *GetSecurities() override { return securities; }
  CustomerPositionCollection *GetCustomerPositions() override { return customers; }
  CTimeAndSalesProcessor *GetTimeAndSalesProcessor() override { return timeAndSales; }
  bool HasOptionQuoteProcessor() override { return optionQuotes; }
  int32_t GetOptionExpirationDate(const std::string &optionSymbol) override {
    auto it = expirations.find(optionSymbol);
    return optionQuotes && it != expirations.end() ? it->second : 0;
  }
  double GetRootStockValue(const std::string &root) override {
    auto it = stockValues.find(root);
    return optionQuotes && it != stockValues.end() ? it->second : 0;
  }
  std::string GetUnderlyingOfRoot(const std::string &root) override {
    ++underlyingAsks[root];
    auto it = underlyings.find(root);
    return it != underlyings.end() ? it->second : std::string();
  }
  bool IsStartupMode() const override { return startupMode; }

  Securities *securities = nullptr;
  CustomerPositionCollection *customers = nullptr;
  CTimeAndSalesProcessor *timeAndSales = nullptr;
  bool optionQuotes = true;
  bool startupMode = false;
  std::map<std::string, int32_t> expirations; // option symbol -> YYYYMMDD
  std::map<std::string, double> stockValues;  // root -> deliverable multiplier
  std::map<std::string, std::string> underlyings;
  std::map<std::string, int> underlyingAsks;
};

} // namespace qel
