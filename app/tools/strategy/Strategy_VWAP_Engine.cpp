#include "app/tools/strategy/Strategy_VWAP.h"

// VWAP: the engine pass: one run of the strategy against the market and its children.
// Placeholder bodies until this area is built.

namespace qel {

void Strategy_VWAP::Run_Engine() {}

} // namespace qel
