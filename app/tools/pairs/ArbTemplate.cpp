// Pair templates: the stored line, its reader and writer, and the register of
// templates with loading, saving and removal.
#include "app/tools/pairs/ArbTemplate.h"

namespace qel {

std::string MakeArbWindowKey(int) { return {}; }
std::optional<int> ReadArbWindowKey(std::string_view) { return std::nullopt; }

void ArbTemplateItem::SetSymbol(const std::string &) {}

ArbTemplate::ArbTemplate(const std::string &windowKey) : m_windowKey(windowKey) {}
void ArbTemplate::Clear() {}
std::string ArbTemplate::Format() const { return {}; }
int ArbTemplate::Parse(const char *) { return -1; }
std::string ArbTemplate::CheckStorable() const { return {}; }
std::string ArbTemplate::FormatDescription() const { return {}; }
std::string ArbTemplate::GetShortLegSymbol() const { return {}; }
std::string ArbTemplate::GetDriverSymbol() const { return {}; }
void ArbTemplate::SubscribeLegs(PairHost &) const {}
bool ArbTemplate::Save(PairHost &) const { return false; }
bool ArbTemplate::Remove(ArbTemplateCollection &, const std::string &) { return false; }
int ArbTemplate::LoadAll(ArbTemplateCollection &) { return 0; }

int ArbTemplateError(PairHost &, const std::string &, const ArbTemplate *) { return 0; }

ArbTemplate *ArbTemplateCollection::Add(std::unique_ptr<ArbTemplate>) { return nullptr; }
ArbTemplate *ArbTemplateCollection::Find(const std::string &) const { return nullptr; }
std::string ArbTemplateCollection::NextFreeWindowKey() const { return {}; }
void ArbTemplateCollection::AddSymbol(const std::string &) {}
bool ArbTemplateCollection::Erase(const std::string &) { return false; }

} // namespace qel
