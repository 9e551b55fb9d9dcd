// A pair's life: bound to its securities, checked and activated, paused and
// resumed, stopped, completed and realigned.
#include "app/tools/pairs/Arb.h"

namespace qel {

void Arb::RefreshLegSecurities() {}

bool Arb::CheckActivation() { return false; }

bool Arb::ActivateArb(int32_t) { return false; }

void Arb::PauseArb(bool) {}

void Arb::StopArb(const std::string &) {}

void Arb::CompleteArb() {}

void Arb::RealignArb() {}

} // namespace qel
