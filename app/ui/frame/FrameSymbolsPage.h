#pragma once
// The Symbols settings page's view of the station: the document's recent
// symbols and their maximum, its default-route overrides and prohibited
// symbols, the route table, the send path's copies of the restriction, the
// overrides and the prohibited symbols, and the main window's symbol.
#include <functional>
#include <string>
#include <vector>

#include "app/ui/frame/FrameDocumentRoles.h"
#include "app/ui/windows/SymbolsPage.h"

namespace qel {

struct TransmissionSettings;

// What start-up hands the page of the main window and the send path.
struct FrameSymbolsPageParts {
  // The main window's symbol box shows the symbol and makes it current.
  std::function<void(const std::string &)> setBarSymbol;
  // The send path takes a change of its settings.
  std::function<void(const std::function<void(TransmissionSettings &)> &)> changeSendPath;
};

class FrameSymbolsPage final : public SymbolsPageView {
public:
  FrameSymbolsPage(const FrameDocumentRoles &roles, FrameSymbolsPageParts parts)
      : m_roles(roles), m_parts(std::move(parts)) {}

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
  void ChangeSendPath(const std::function<void(TransmissionSettings &)> &change);

  const FrameDocumentRoles m_roles;
  FrameSymbolsPageParts m_parts;
};

} // namespace qel
