// A pair's id and key, its status text, the per-tick leg watch and the small
// figures the pair windows show.
#include "app/tools/pairs/Arb.h"

namespace qel {

std::string Arb::GetArbID() { return m_key; }

void Arb::MakeArbID() {}

std::string Arb::GetStatusText() const { return {}; }

void Arb::CheckLegUp() {}

void Arb::RepriceWorkingOrders(ArbItem *, double) {}

void Arb::CancelWorkingOrder(PairOrderView *) {}

bool Arb::IsWithinBidOfferPct(const ArbItem *, double) const { return false; }

double Arb::GetRemainingQuantity(int) const { return 0; }

double ArbItem::GetProfitLoss() const { return 0; }

double ArbItem::GetFxProfitLoss() const { return 0; }

} // namespace qel
