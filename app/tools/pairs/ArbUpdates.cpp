// Order updates of a pair: counting fills and outs on the legs, the hedge
// order of each driving-leg fill, and the end of a wave.
#include "app/tools/pairs/Arb.h"

namespace qel {

void Arb::UpdateArb(PairOrderView *, const dov::ZovevAdmin *, const dov::ZovevReport *) {}

bool Arb::UpdateForReportsAndAdmins(PairOrderView *, const dov::ZovevReport *, const dov::ZovevAdmin *, ArbItem *) {
  return false;
}

bool Arb::CheckWaveComplete() { return false; }

void Arb::ManualChangePrice(PairOrderView *, int32_t) {}

} // namespace qel
