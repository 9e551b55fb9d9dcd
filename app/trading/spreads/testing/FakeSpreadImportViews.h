#pragma once
// Tests: the station as the imported spread records see it, set field by
// field.
#include <map>
#include <string>

#include "app/trading/spreads/ImportedSpread.h"

namespace qel {

class FakeSpreadImportView : public SpreadImportView {
public:
  int64_t GetSingleOrderLimit() const override { return singleOrderLimit; }
  bool HasSpreadOutQueue() const override { return spreadOutQueue; }
  std::string ResolveDestination(const std::string &route, const std::string &) override {
    const auto found = destinations.find(route);
    return found == destinations.end() ? std::string() : found->second;
  }
  std::string GetDefaultCustomer(const std::string &) override { return defaultCustomer; }

  int64_t singleOrderLimit = 10000;
  bool spreadOutQueue = false;
  std::map<std::string, std::string> destinations{{"ISP", "XISP"}, {"ISEN", "ISEN"}, {"NYSE", "NYSE"}};
  std::string defaultCustomer;
};

// Option keys to their underlying; a key not listed has no security.
class FakeSpreadUnderlyings : public SpreadUnderlyingLookup {
public:
  std::string GetUnderlyingSymbol(const std::string &optionKey) override {
    const auto found = underlyings.find(optionKey);
    return found == underlyings.end() ? std::string() : found->second;
  }
  std::map<std::string, std::string> underlyings;
};

} // namespace qel
