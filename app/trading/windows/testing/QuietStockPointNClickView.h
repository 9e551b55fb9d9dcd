#pragma once
// The stock point-and-click window's view as most window tests want it: a
// quiet feed (no subscriptions kept, no time and sales, no quote line), the
// book's default colours, a station that has heard from the router and
// "ACC1" as every symbol's default account. A test gives the book it needs
// (ReadBook); anything else, the time of day (10:00:00) among it, it
// overrides.
#include <cstdint>
#include <string>

#include "app/trading/windows/StockPointNClick.h"

namespace qel {

class QuietStockPointNClickView : public StockPointNClickView {
public:
  bool IsNasdaqSymbol(const std::string &) override { return false; }
  std::string QuoteLine(const std::string &) override { return ""; }
  void Subscribe(const std::string &, const std::string &, plat::WindowId) override {}
  void Unsubscribe(const std::string &, const std::string &, plat::WindowId, bool) override {}
  StockPncTnsService *TimeAndSales() override { return nullptr; }
  uint32_t NewYorkTimeOfDay() override { return 100000; }
  StockPncBookColours BookColours() override { return {}; }
  std::string DefaultAccount(const std::string &symbol) override { return symbol.empty() ? "" : "ACC1"; }
  bool HasFirstRouterMessage() override { return true; }
};

} // namespace qel
