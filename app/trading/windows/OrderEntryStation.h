#pragma once
// The order-entry bar's view of the station, answered from the document's
// roles, and the send path's route boxes, answered by the bar: the routes
// the router, the ping-route table and the spray manager announce go into
// its list.
#include <functional>
#include <string>
#include <vector>

#include "app/orders/transmission/OrderCommandPorts.h"
#include "app/positions/SecuritiesFacts.h"
#include "app/ui/context/OrderEntryView.h"

namespace qel {

class ApplierRole;
class CustomerPositionCollection;
class FoundationHost;
class OrderAppliers;
class OrderBarView;
class OrderCommands;
class OrderEntryDialogs;
class OrderEntryLookups;
class OrderEntrySends;
class QuoteSources;
class StationFactsRole;
class StationListsRole;
class ViewSet;

class OrderEntryStation : public OrderEntryView, public RouteBoxes {
public:
  // What it reads and hands on, each a role of the document's modules.
  struct Roles {
    QuoteSources &quotes;
    OrderAppliers &appliers;
    FoundationHost &foundation;
    OrderCommands &commands;
    StationFactsRole &facts;
    StationListsRole &lists;
    ApplierRole &customers;
    OrderEntryLookups &lookups;
    OrderEntrySends &sends;
  };
  // The roles among the document's roles as the areas find them; throws
  // std::logic_error naming the one missing.
  static Roles FindRoles(const ViewSet &roles);

  // The questions go to the dialogs given; the routes, the clear and the
  // parent window of questions are the bar's.
  struct Links {
    OrderEntryDialogs *entryDialogs = nullptr;
    OrderCommandDialogs *commandDialogs = nullptr;
    OrderBarView *bar = nullptr;
    // The local credit check of the tickets (null: no limits to check).
    CustomerPositionCollection *positions = nullptr;
  };
  OrderEntryStation(Roles roles, Links links);

  // OrderEntryAccounts
  const OrderEntrySettings &Settings() const override { return m_settings; }
  void SettingsChanged() override;
  void SetCurrentSecurity(const std::string &symbol) override;
  std::string GetDefaultAccountForSymbol(const std::string &symbol) override;
  std::optional<KtwCustomer> FindOrAddCustomer(const std::string &account) override;
  bool IsSelfLocating(const std::string &account) override;
  std::string GetBranch() override;
  bool CanTradeAccount(const std::string &account) override;
  void AddCustomerToLists(const std::string &account) override;
  void AddToSymbolHistory(const std::string &symbol) override;
  std::optional<int64_t> ShortSaleRoom(const std::string &symbol) override;
  // OrderEntryRoutes
  std::string ResolveDestination(const std::string &route, const std::string &symbol) override;
  bool IsForeignExchange(const std::string &destination) override;
  std::string GetForeignExchangeSuffix(const std::string &destination) override;
  std::string GetPrimaryExchange(const std::string &destination, const std::string &symbol) override;
  std::string RouteForKey(const std::string &key) override;
  std::string PingRouteOrderId(const std::string &destination) override;
  std::string SprayRouteOrderId(const std::string &route) override;
  bool HasPingRoute(const std::string &name) override;
  // OrderEntryStrategies
  std::optional<StrategyTemplateList> StrategyTemplates() override;
  std::optional<std::string> StrategyTemplateClass(const std::string &name) override;
  bool IsAfterMarketClose() override;
  int NextStrategyLink() override;
  void AddPreassignedStrategyReference(int link, const std::string &name, const std::string &branch,
                                       const std::string &account) override;
  // OrderEntryHandOff
  std::string CheckRealtimePrice(const std::string &text, const std::string &side, const std::string &symbol) override;
  std::string AskBoothRouting(const std::string &symbol, const std::string &primary, std::string &message) override;
  bool AskQvrInformation(NewOrderRequest &request, std::string &source, std::string &time) override;
  bool ConfirmTransmit(const NewOrderRequest &request) override;
  bool SendNewOrder(NewOrderRequest &request, const NewOrderArgs &args) override;
  bool NewPingOrder(const std::string &pingRoute, NewOrderRequest &request, const std::string &id) override;
  void PostClear() override;
  // OrderEntryTicketChecks
  int SendOrderMessage(const TextOrderArgs &args) override;
  bool CheckAccountStopped(const std::string &account) override;
  std::string NormalizePriceText(const std::string &text, bool allowNegative, bool finePrecision) override;
  std::string NormalizeInstructionText(std::string &text, bool add) override;
  bool IsTarv6Available() override;
  void ReportTarv6Down(const std::string &text) override;
  OrderEntryCreditAnswer CheckCreditLimit(const std::string &account, const dov::CreditCheckBatch &batch,
                                          bool quiet) override;

  // RouteBoxes
  void AddRoute(const std::string &route) override;
  void ReloadSprayRoutes() override;

private:
  Roles m_roles;
  Links m_links;
  SecuritiesFacts m_facts;
  OrderEntrySettings m_settings;
};

} // namespace qel
