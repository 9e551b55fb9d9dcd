#pragma once
// The cross tickets' view of the station, built by the cross windows' area
// from the document's roles (the settings, the branch, the trading rights,
// the route tables, the securities and the customer list), the roles the
// spread ticket and the order bar already answer (customers, credit, the
// send path and its QVR question), and the crosses module's view for ids and
// the whole-cross send.
#include <optional>
#include <string>
#include <vector>

#include "app/tools/windows/CrossTicketViews.h"
#include "app/tools/windows/CrossTickets.h"
#include "app/ui/context/OrderEntryView.h"

namespace qel {

class ControlKitView;
class CrossView;
class CustomerChoices;
class CustomerTradingRights;
class OrderAppliers;
class OrderBarSwitch;
class QuoteSources;
class SpreadTicketWindowView;
class StationFactsRole;

class CrossTicketWindowStation final : public CrossTicketView,
                                       public CrossTicketStation,
                                       public CrossTicketMarket,
                                       public CrossTicketAccounts,
                                       public CrossTicketSends {
public:
  // The document's roles it reads.
  struct Roles {
    QuoteSources &quotes;
    // The route tables.
    OrderAppliers &appliers;
    // The branch and the settings.
    StationFactsRole &station;
    CustomerTradingRights &rights;
    // The accounts the boxes offer; null: none.
    CustomerChoices *choices = nullptr;
  };
  struct Links {
    SpreadTicketWindowView &spreads;
    OrderEntryRoles entry;
    CrossView &crosses;
    ControlKitView *kit = nullptr;
    // The main window's order bar, off while a ticket is open; null: none.
    OrderBarSwitch *bar = nullptr;
  };

  CrossTicketWindowStation(plat::WindowServices &services, Roles roles, Links links);

  // CrossTicketView
  CrossTicketStation &TicketStation() override { return *this; }
  CrossTicketMarket &TicketMarket() override { return *this; }
  CrossTicketAccounts &TicketAccounts() override { return *this; }
  CrossTicketSends &TicketSends() override { return *this; }
  CrossView &TicketCrosses() override { return m_links.crosses; }

  // CrossTicketStation
  CrossTicketSettings Settings() override;
  std::string GetBranch() override;
  bool CanTradeAccount(const std::string &account) override;
  std::string TraderId() override;
  std::string StationId() override;
  bool MayTradeOptions() override;
  std::vector<std::string> CustomerAccounts() override;
  ControlKitView *ControlKit() override { return m_links.kit; }
  void EnableOrderBar(bool enable) override;
  // A value the row refuses stays as the file holds it.
  void WriteBackCbsxGiveUp() override;

  // CrossTicketMarket
  std::vector<CrossRoute> StockRoutes() override;
  std::vector<CrossRoute> OptionRoutes() override;
  std::string ResolveDestination(const std::string &route, const std::string &symbol, bool option) override;
  Security *FindOrAddSecurity(const std::string &symbol, bool option, const std::string &requester) override;
  Security *SecurityAt(int64_t index) override;
  CrossQuote QuoteOf(Security &security) override;
  bool IsStockFeedConnected() override;
  void SetCurrentSecurity(const std::string &symbol) override;
  void AddToSymbolHistory(const std::string &symbol) override;

  // CrossTicketAccounts
  bool CheckAccountStopped(const std::string &account) override;
  std::optional<CrossCustomer> FindOrAddCustomer(const std::string &account) override;
  char CheckClientCreditLimit(const std::string &account, const std::string &side, int32_t quantity,
                              const std::string &symbol) override;
  SpreadLocalCredit &LocalCredit() override;

  // CrossTicketSends
  bool IsTarv6Available() override;
  void ReportTarv6Down() override;
  void SendNotice(const NoticeArgs &notice) override;
  bool AskQvrInformation(NewOrderRequest &request, std::string &source, std::string &time) override;
  bool SendLeg(NewOrderRequest &request, const CrossLegSend &leg) override;
  std::optional<std::string> AskOptionSymbol(plat::WindowId owner) override;

private:
  plat::WindowServices &m_services;
  Roles m_roles;
  Links m_links;
};

} // namespace qel
