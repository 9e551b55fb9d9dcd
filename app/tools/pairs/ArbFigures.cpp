// A pair's spread from its legs' quotes, the spreads of its executions and
// working orders, and the currency figures of its legs.
#include "app/tools/pairs/Arb.h"

namespace qel {

std::string ArbItem::GetCurrency() const { return {}; }
void ArbItem::UpdateFxSide() {}
int ArbItem::GetFxQuoteTier(double) const { return 5; }
Security *ArbItem::GetFxSecurity() const { return nullptr; }
std::string ArbItem::GetFxSymbol() const { return {}; }
double ArbItem::GetFxBid(bool) const { return 0; }
double ArbItem::GetFxAsk(bool) const { return 0; }
double ArbItem::GetFxMid() const { return 0; }
double ArbItem::GetFxQuoteMid() const { return 0; }
double ArbItem::GetFxLast() const { return 0; }
int64_t ArbItem::GetFxSettlementDate() const { return 0; }
const PairFxQuoteRecord *ArbItem::GetFxQuote() const { return nullptr; }

void Arb::CalculateSpread() {}
void Arb::CheckInTheMoney(bool) {}
double Arb::CalculateExecutedSpread() const { return 0; }
std::string Arb::FormatExecutedSpread() const { return {}; }
std::string Arb::FormatPairPL() const { return {}; }
double Arb::CalculateWorkingSpread(double &, double &) { return 0; }
double Arb::GetFxRate(const ArbItem &, int, bool, const std::string &, const std::string &) const { return 1.0; }
void Arb::SetLegFxPair(ArbItem &, const std::string &, uint8_t) {}
std::string Arb::GetBaseCurrency() const { return {}; }

} // namespace qel
