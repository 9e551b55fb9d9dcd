/*
 * Answers option analytics calls with values a test stores in public fields, computing nothing
 * itself. A model made by NewModel holds a reference to its maker, logs its calls there and reads
 * its answers from there, so the fake must outlive its models.
 */
#pragma once
// Option analytics for tests: the terms of each symbol and the answers of
// the model and the calculator are set by the test; every model call is
// recorded.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/marketdata/securities/OptionAnalytics.h"

namespace qel {

class FakeOptionAnalytics : public OptionAnalyticsServices {
public:
  struct ModelCall {
    std::string underlying;
    double underlyingPrice = 0, strike = 0, expiryDate = 0;
    int32_t kind = 0;
    double optionPrice = 0;
  };

  std::map<std::string, OptionModelTerms> terms;
  std::map<std::string, double> stockVolatility;
  double volatility = 0; // what the model answers
  double delta = 0;
  int theoreticalStatus = 0; // 0 success
  double theoreticalValue = 0;
  std::vector<ModelCall> modelCalls;
  int modelsMade = 0;

  // The count lets a test tell a reused model from a newly made one.
  std::unique_ptr<OptionVolatilityModel> NewModel() override {
    ++modelsMade;
    return std::make_unique<Model>(*this);
  }
  // A symbol missing from terms gets default-constructed terms, and the lookup adds no entry.
  OptionModelTerms LookupOptionModel(const std::string &symbol) override {
    auto it = terms.find(symbol);
    return it == terms.end() ? OptionModelTerms{} : it->second;
  }
  // The value is written whatever the status, so a failure status can come with a value.
  int CalcTheoreticalValue(const std::string &, double, double, double &value) override {
    value = theoreticalValue;
    return theoreticalStatus;
  }
  double GetStockVolatility(const std::string &stock) override {
    auto it = stockVolatility.find(stock);
    return it == stockVolatility.end() ? 0 : it->second;
  }

private:
  class Model : public OptionVolatilityModel {
  public:
    explicit Model(FakeOptionAnalytics &owner) : m_owner(owner) {}
    double ImpliedVolatility(const std::string &underlying, double underlyingPrice, double strike, double expiryDate,
                             int32_t kind, double optionPrice, double &deltaOut) override {
      // Answers are read at call time: a change to volatility or delta also reaches models already
      // made.
      m_owner.modelCalls.push_back({underlying, underlyingPrice, strike, expiryDate, kind, optionPrice});
      deltaOut = m_owner.delta;
      return m_owner.volatility;
    }

  private:
    FakeOptionAnalytics &m_owner;
  };
};

} // namespace qel
