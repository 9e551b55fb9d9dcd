#pragma once
// The portfolio-margin cache's market over the station: the securities
// collection (found or made and subscribed, no type, no listener) and the
// shared option calculator, made on the first question that needs it.
#include <optional>
#include <string>

#include "app/positions/options/PMACacheTables.h"

namespace qel {

class COptionPositions;
class SharedOptionCalculator;

class PMACacheMarket : public PMAMarket {
public:
  PMACacheMarket(COptionPositions &store, SharedOptionCalculator &calculator)
      : m_store(store), m_calculator(calculator) {}

  std::optional<Security> FindOrAdd(const std::string &symbol) override;
  double GetOptionImpliedVolatility(const std::string &symbol) override;
  int CalculatePrice(const std::string &optionSymbol, double underlyingPrice, double volatilityPercent,
                     double &value) override;
  bool HasRateCurve() override;

private:
  COptionPositions &m_store;
  SharedOptionCalculator &m_calculator;
};

} // namespace qel
