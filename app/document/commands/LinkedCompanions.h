#pragma once
// The companions of the stock point-and-click windows: a time-and-sales
// window, an option point-and-click window and a chart that follow the
// symbol of the window whose linked id they carry. The document keeps one
// link map per kind (linked id to window id, exact text); a newer companion
// under the same id replaces the older one in the map, which stays open
// without its link. The unlinked time-and-sales opener shares the window
// limit and keys.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "app/foundation/DocumentModule.h"
#include "app/ui/context/CompanionWindows.h"
#include "app/ui/context/LinkedCompanions.h"
#include "app/ui/context/ShownSymbols.h"
#include "app/ui/context/ToolWindowKinds.h"

namespace qel {

class CurrentSecurityChoice;
class DocumentCommandState;
class DocumentWindows;
class PairEngineSource;
class QuoteSources;
class RtdConnections;
class StationFactsRole;

// Linked id to window id, for one kind of companion.
class CompanionLinkMap {
public:
  // Registers the window under the id; the window it replaces, if any.
  std::optional<CompanionWindowId> Link(const std::string &linkedId, CompanionWindowId window);
  std::optional<CompanionWindowId> Find(const std::string &linkedId) const;
  // Removes the first entry that names the window; false when none does.
  bool RemoveWindow(CompanionWindowId window);
  size_t Size() const { return m_links.size(); }

private:
  std::map<std::string, CompanionWindowId> m_links;
};

class LinkedCompanionsModule final : public DocumentModule, public LinkedCompanions, public ShownSymbols {
public:
  static constexpr const char *kMaximumTimeAndSalesText =
      "Maximum number of Time And Sales Windows are currently displayed.";

  const char *Name() const override { return "Linked companion windows"; }
  ModuleDeclaration Declare() const override;
  void Connect(ModuleContext &context) override;
  void HandOver(const ModuleContext &context) override;

  bool ShowStockOrderExtended(const std::string &linkedId, const ExtendedTicketFill &fill) override;
  bool RefillStockOrderExtended(const std::string &linkedId, const ExtendedTicketFill &fill) override;
  void ReleaseLinkedTicket(const std::string &linkedId, bool destroy) override;
  bool OpenTimeAndSalesWindow(const std::string &symbol) override;
  bool OpenTimeAndSales(const std::string &linkedId, const std::string &symbol) override;
  bool UpdateLinkedTimeAndSales(const std::string &linkedId, const std::string &symbol) override;
  void RemoveTimeAndSalesWindow(CompanionWindowId window) override;
  void LinkOptionPointNClick(const std::string &linkedId, CompanionWindowId window) override;
  bool UpdateLinkedOptionPointNClick(const std::string &linkedId, const std::string &symbol) override;
  void RemoveOptionPointNClick(CompanionWindowId window) override;
  bool OpenLinkedChart(const std::string &linkedId, const std::string &symbol) override;
  bool UpdateLinkedChart(const std::string &linkedId, const std::string &symbol) override;
  // The option chain, option position and ladder windows of another kind
  // than the asker's; for an option symbol then the current security, the
  // visible option watch, the P/L windows, the spreadsheet topics and the
  // pair templates; for any other symbol the visible index watch, the
  // integrated watches and the multilegs' legs.
  bool IsSymbolShownElsewhere(const std::string &symbol, std::string_view askerKind) override;

  // "Time And Sa&les..." (255): enabled while any quotes are shown and the
  // station has the window.
  bool CanOpenTimeAndSales() const;

  const CompanionLinkMap &TimeAndSalesLinks() const { return m_timeAndSales; }
  const CompanionLinkMap &OptionLinks() const { return m_options; }

private:
  DocumentWindows *Windows() const;
  template <class View> View *Companions() const;
  bool IntegratedCharting() const;
  // A new window within the limit under the first free key; 0 after the
  // limit's box, without a free key or when it could not be made.
  CompanionWindowId NewTimeAndSales(TimeAndSalesCompanions &windows);

  bool ShownByKind(const char *kind, const std::string &symbol) const;
  bool IsMultilegLeg(const std::string &symbol) const;

  StationFactsRole *m_station = nullptr;
  DocumentCommandState *m_state = nullptr;
  // Modules connected after this one, taken at the hand-over; each may be
  // missing from a station built without it.
  CurrentSecurityChoice *m_current = nullptr;
  QuoteSources *m_quotes = nullptr;
  PairEngineSource *m_pairs = nullptr;
  RtdConnections *m_rtd = nullptr;
  CompanionLinkMap m_tickets;
  CompanionLinkMap m_timeAndSales;
  CompanionLinkMap m_options;
};

} // namespace qel
