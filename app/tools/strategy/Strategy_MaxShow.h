#pragma once
// Max Show: keeps a fixed or random part of the parent order in the market
// and reloads it, rotating its routes, while up to three discretion levels
// take quoted liquidity a few cents beyond the parent's limit.
#include <cstdint>
#include <string>
#include <vector>

#include "app/tools/strategy/Strategy.h"

namespace qel {

class Strategy_MaxShow : public Strategy {
public:
  explicit Strategy_MaxShow(StrategyTemplate &source);
  Strategy_MaxShow(const Strategy_MaxShow &other);
  ~Strategy_MaxShow() override;

  void Start() override;
  void OnTimer() override;
  int32_t GetStrategyType() const override { return 2; }
};

} // namespace qel
