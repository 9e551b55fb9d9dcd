#pragma once
// The spins of the streaming quote windows' level inputs: an amount steps
// by a cent and a size by its step within its bounds, never below zero. A
// text that is no number steps from zero.
#include <cstdint>

#include "app/ui/controls/PriceSpin.h"

namespace qel {

class CStreamingAmountSpin final : public CSpinModel {
public:
  using CSpinModel::CSpinModel;

protected:
  void OnDeltaPos(int buddy, bool up) override;
};

class CStreamingSizeSpin final : public CSpinModel {
public:
  CStreamingSizeSpin(plat::WindowServices &services, int32_t step, int32_t upper)
      : CSpinModel(services), m_step(step), m_upper(upper) {}

protected:
  void OnDeltaPos(int buddy, bool up) override;

private:
  int32_t m_step;
  int32_t m_upper;
};

} // namespace qel
