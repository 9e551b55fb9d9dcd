// The currency hedge order of a leg whose money is in another currency.
#include "app/tools/pairs/Arb.h"

namespace qel {

bool Arb::SendFXTrade(ArbItem *, const dov::ZovevReport *, bool, PairOrderView *) { return false; }

} // namespace qel
