#pragma once
// Tests: the station as the risk reports see it. Securities are entered with
// their mark price, underlying and kind; FindOrAdd adds a security without a
// price for any other symbol unless told to refuse. A symbol given an
// implied volatility answers as an option-feed security; one given a stock
// value has an information record. The pricer answers from a function the
// test sets and records the valuation dates it was given.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/marketdata/securities/Security.h"
#include "app/positions/options/OptionAnalyticsCalculator.h"
#include "app/positions/options/PMAReportServices.h"

namespace qel {

class FakeRiskSecurity : public Security {
public:
  explicit FakeRiskSecurity(const std::string &symbol) : Security(symbol.c_str()) {}

  double mark = 0;
  std::string underlying;
  bool option = false;

  bool IsOption() const override { return option; }
  int GetType() const override { return option ? kKindOption : kKindStock; }
  double GetBid() const override { return 0; }
  double GetAsk() const override { return 0; }
  double GetLastTrade() const override { return mark; }
  double GetLast() const override { return mark; }
  double GetMarkPrice() const override { return mark; }
  double GetMid() const override { return 0; }
  std::string GetUnderlyingSymbol() const override { return underlying; }
  std::string FormatQuoteDetail() const override { return {}; }
};

class FakeRiskPricer : public RiskOptionPricer {
public:
  int CalculatePrice(const std::string &optionSymbol, double underlyingPrice, double volatilityPercent,
                     double &value) override {
    ++priceCalls;
    if (!price)
      return 1;
    return price(optionSymbol, underlyingPrice, volatilityPercent, m_valuationDate, value);
  }
  int CalculateGreeks(const std::string &optionSymbol, double underlyingPrice, OptionGreeks &greeks) override {
    const auto it = deltas.find(optionSymbol);
    if (it == deltas.end())
      return 1;
    greeks.delta = it->second;
    greeksAt.emplace_back(optionSymbol, underlyingPrice);
    return 0;
  }
  void SetValuationDate(double oleDate) override {
    valuationDates.push_back(oleDate);
    if (oleDate >= 30000 && oleDate <= 60000)
      m_valuationDate = oleDate;
  }

  // (symbol, underlying price, volatility percent, valuation date, value out)
  // -> 0 on success.
  std::function<int(const std::string &, double, double, double, double &)> price;
  std::map<std::string, double> deltas; // symbols whose greeks succeed
  std::vector<std::pair<std::string, double>> greeksAt;
  std::vector<double> valuationDates;
  int priceCalls = 0;

private:
  double m_valuationDate = 0;
};

class FakePMAReportServices : public PMAReportServices {
public:
  FakeRiskSecurity &Add(const std::string &symbol, double mark = 0, const std::string &underlying = {},
                        bool option = false) {
    auto &slot = m_securities[symbol];
    if (!slot)
      slot = std::make_unique<FakeRiskSecurity>(symbol);
    slot->mark = mark;
    slot->underlying = underlying;
    slot->option = option;
    return *slot;
  }

  RiskOptionPricer *GetSharedCalculator() override { return hasCalculator ? &pricer : nullptr; }
  Security *FindOrAdd(const std::string &symbol, int kind) override {
    asked.emplace_back(symbol, kind);
    if (symbol.empty() || refused.count(symbol) || (kind == 2 && refusedIndex.count(symbol)))
      return nullptr;
    auto &slot = m_securities[symbol];
    if (!slot)
      slot = std::make_unique<FakeRiskSecurity>(symbol);
    return slot.get();
  }
  Security *FindOrAddPNC(const std::string &symbol, int kind) override {
    askedPnc.emplace_back(symbol, kind);
    return FindOrAdd(symbol, kind);
  }
  bool CalcImpliedVolatility(const Security &security, double &volatilityPercent) override {
    const auto it = impliedVolatility.find(security.GetSymbol());
    if (it == impliedVolatility.end())
      return false;
    volatilityPercent = it->second;
    return true;
  }
  double GetStockValue(const Security &security) override {
    const auto it = stockValues.find(security.GetSymbol());
    return it == stockValues.end() ? 0 : it->second;
  }
  CCreditLimitProcessor *GetCreditLimitProcessor() override { return processor; }
  dov::CTarv6Account *FindCreditAccount(CCreditLimitProcessor &, const std::string &account) override {
    const auto it = accounts.find(account);
    return it == accounts.end() ? nullptr : it->second;
  }

  FakeRiskPricer pricer;
  bool hasCalculator = true;
  std::set<std::string> refused;      // no security of any kind
  std::set<std::string> refusedIndex; // no security of the index kind
  std::map<std::string, double> impliedVolatility;
  std::map<std::string, double> stockValues;
  std::vector<std::pair<std::string, int>> asked;
  std::vector<std::pair<std::string, int>> askedPnc;
  CCreditLimitProcessor *processor = nullptr;
  std::map<std::string, dov::CTarv6Account *> accounts;

private:
  std::map<std::string, std::unique_ptr<FakeRiskSecurity>> m_securities;
};

} // namespace qel
