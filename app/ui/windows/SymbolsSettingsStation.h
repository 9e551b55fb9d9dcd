#pragma once
// The Symbols settings page's station: the document's recent symbols and
// their maximum, its default-route overrides and prohibited symbols, the
// route table, the send path's copies of the restriction, the overrides and
// the prohibited symbols, and the main window's symbol.
#include <string>
#include <vector>

#include "app/ui/windows/SettingsPageParts.h"
#include "app/ui/windows/SymbolsPage.h"

namespace qel {

class SymbolsSettingsStation final : public SymbolsPageView {
public:
  explicit SymbolsSettingsStation(const SettingsPageParts &parts) : m_parts(parts) {}

  std::vector<std::string> RecentSymbols() override;
  std::vector<std::string> RouteNames() override;
  std::vector<SymbolRouteOverride> RouteOverrides() override;
  std::vector<std::string> ProhibitedSymbols() override;
  void SetStockListMax(int max) override;
  void ShowDefaultSymbol(const std::string &symbol) override;
  void ReplaceRecentSymbols(const std::vector<std::string> &symbols) override;
  void SetCurrentSymbol(const std::string &symbol) override;
  void SetRestrictStockTrading(bool on) override;
  void ReplaceRouteOverrides(const std::vector<SymbolRouteOverride> &overrides) override;
  void ReplaceProhibitedSymbols(const std::vector<std::string> &symbols) override;

private:
  SettingsPageParts m_parts;
};

} // namespace qel
