#pragma once
// Option analytics for tests: the terms of each symbol, the rates that can
// be loaded and the answers of the model and the calculator are set by the
// test; every model call is recorded.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/marketdata/securities/OptionAnalytics.h"

namespace qel {

class FakeOptionAnalytics : public OptionAnalyticsServices {
public:
  struct ModelCall {
    double underlyingPrice, strike, timeToExpiry;
    char kind;
    double optionPrice;
  };

  std::map<std::string, OptionModelTerms> terms;
  std::set<std::string> ratesFor; // underlyings whose rates load
  std::map<std::string, double> stockVolatility;
  double volatility = 0; // what the model answers
  double delta = 0;
  int theoreticalStatus = 0; // 0 success
  double theoreticalValue = 0;
  std::vector<ModelCall> modelCalls;
  int modelsCleared = 0;

  std::unique_ptr<COptionAnalytics> NewModel() override { return std::make_unique<Model>(*this); }
  OptionModelTerms LookupOptionModel(const std::string &symbol) override {
    auto it = terms.find(symbol);
    return it == terms.end() ? OptionModelTerms{} : it->second;
  }
  int CalcTheoreticalValue(const std::string &, double, double, double &value) override {
    value = theoreticalValue;
    return theoreticalStatus;
  }
  double GetStockVolatility(const std::string &stock) override {
    auto it = stockVolatility.find(stock);
    return it == stockVolatility.end() ? 0 : it->second;
  }

private:
  class Model : public COptionAnalytics {
  public:
    explicit Model(FakeOptionAnalytics &owner) : m_owner(owner) {}
    void ResetInputs() override {}
    bool LoadRatesAndDividends(const std::string &underlying) override {
      return m_owner.ratesFor.count(underlying) > 0;
    }
    double ImpliedVolatility(double underlyingPrice, double strike, double timeToExpiry, char kind, double optionPrice,
                             double &deltaOut) override {
      m_owner.modelCalls.push_back({underlyingPrice, strike, timeToExpiry, kind, optionPrice});
      deltaOut = m_owner.delta;
      return m_owner.volatility;
    }
    void ClearInputs() override { ++m_owner.modelsCleared; }

  private:
    FakeOptionAnalytics &m_owner;
  };
};

} // namespace qel
