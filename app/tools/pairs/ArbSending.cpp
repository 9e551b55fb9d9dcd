// Sending a pair's wave: the leg quantities, the leg order records and their
// hand-over to the collection's send.
#include "app/tools/pairs/Arb.h"

namespace qel {

bool Arb::SendWave(ArbOwner *, Arb *) { return false; }

bool Arb::SendLegOrder(ArbOwner *, ArbItem *, int, Arb *, dov::ZovevOrder &, int32_t, std::string &) { return false; }

} // namespace qel
