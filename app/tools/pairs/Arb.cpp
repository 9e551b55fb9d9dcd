// The pair model: construction, the leg's symbol and order accounting,
// registrations with the change message, and the pair's error report.
#include "app/tools/pairs/Arb.h"

#include "app/tools/pairs/ArbTemplate.h"

namespace qel {

void ArbItem::Clear() {}
void ArbItem::SetSymbol(const std::string &) {}
bool ArbItem::IsBuySide() const { return false; }
bool ArbItem::IsSellSide() const { return false; }
void ArbItem::CopyFromTemplateItem(const ArbTemplateItem &) {}
bool ArbItem::AddOrder(PairOrderView *, Arb &) { return false; }
bool ArbItem::RecalculateFromOrders() { return false; }

Arb::Arb(ArbOwner *collection) : m_collection(collection) {}
Arb::Arb(ArbOwner *collection, const Arb &) : m_collection(collection) {}
Arb::Arb(ArbOwner *collection, const ArbTemplate *arbTemplate) : m_collection(collection), m_template(arbTemplate) {}
Arb::~Arb() = default;

void Arb::Reset() {}
Arb &Arb::CopyFromTemplate(const ArbTemplate &) { return *this; }
void Arb::BindLegsToHost() {}
PairHost *Arb::GetHost() const { return nullptr; }

ArbItem *Arb::FindItemBySymbol(const std::string &) { return nullptr; }
std::string Arb::GetDriverSymbol() const { return {}; }
ArbItem &Arb::GetDriverItem() { return m_item1; }
ArbItem &Arb::GetHedgeItem() { return m_item2; }
const ArbItem &Arb::GetDriverItem() const { return m_item1; }
const ArbItem &Arb::GetHedgeItem() const { return m_item2; }
int Arb::GetDriverLegNumber() const { return 1; }
bool Arb::HasWorkingOrders() const { return false; }
bool Arb::IsQuoteCrossed() const { return false; }
std::string Arb::GetComparisonText() const { return {}; }
void Arb::CancelDriverOrders() {}
void Arb::CancelHedgeOrders() {}

void Arb::RegisterWindow(plat::WindowId, std::optional<int64_t>) {}
void Arb::UnregisterWindow(plat::WindowId) {}
void Arb::OnChange() {}

int ArbError(const std::string &, Arb &) { return 0; }

} // namespace qel
