#pragma once
// What the send path asks of the document: the trader and station, the
// router link, the customers, the routes and destinations the router told,
// the credit session and the easy-to-borrow quantities.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/orders/transmission/OrderRouterLink.h"
#include "app/orders/transmission/RouterOutbox.h"
#include "app/orders/transmission/SendPathState.h"
#include "app/orders/transmission/TransmissionHost.h"

namespace qel {

class AppliersModule;
class CommandsModule;
class DocumentServices;
class CurrencyHost;
struct TraderRights;
class DocumentRouter;
class OrderClassification;
class OrderHost;
class PositionHost;
class QuoteEntitlements;
struct StartupTables;
class UserSession;

// The modules the send path reads that are made after it; handed once they
// are, before any order leaves.
struct SendPathReads {
  DocumentRouter *router = nullptr;              // the document's own order router client
  AppliersModule *appliers = nullptr;            // customers, destinations, notices, easy-to-borrow
  CommandsModule *commands = nullptr;            // the checks
  const TraderRights *rights = nullptr;          // the customers' module's
  DocumentServices *services = nullptr;          // the credit-server gate and its refusal
  OrderClassification *classification = nullptr; // symbol kinds
  const StartupTables *tables = nullptr;         // the recent symbols
};

// The document's answers to the send path.
class SendPathAnswers : public TransmissionHost {
public:
  // session: who the station is; orders: the main orders; positions: the
  // security snapshots; accounts: the execution-only accounts; currencies:
  // the conversion rates.
  SendPathAnswers(const UserSession &session, DotOrderCollection &orders, PositionHost &positions,
                  const OrderHost &accounts, const QuoteEntitlements &entitlements, CurrencyHost &currencies)
      : m_session(session), m_orders(orders), m_positions(positions), m_accounts(accounts),
        m_entitlements(entitlements), m_currencies(currencies) {}

  void Link(const SendPathReads &links) { m_links = links; }
  // What the router and the settings told the send path.
  SendPathState &State() { return m_state; }
  // The order-router session (not owned; null: the document's own client),
  // kept with the router link.
  void SetOrderRouter(OrderRouterLink *router);
  OrderRouterLink *OrderRouter() const;
  // The order-entry dialogs (not owned; null: every dialog is cancelled).
  void SetOrderEntryDialogs(OrderEntryDialogs *dialogs) { m_dialogs = dialogs; }

  // --- TransmissionHost
  // The checks are made with the commands, on first use.
  const CheckSteps *GetCheckSteps() override;
  std::string GetTraderId() const override;
  std::string GetStationId() const override;
  std::string GetUserBranch() const override;
  bool IsHouseDeskBranch() const override;
  // The order router link's one door, which lives with the link.
  RouterOutbox &Outbox() override;
  SecurityFactsSource *GetSecurityFacts() override;
  DotOrderCollection *GetOrders() override;
  OrderEntryDialogs *GetOrderEntryDialogs() override;
  int MessageBox(const std::string &text, const std::string &caption, uint32_t kind) override;
  // One notice behaviour for the whole station: the document's.
  void SendNotice(const NoticeArgs &args) override;
  std::optional<CustomerFacts> FindOrAddKtwCustomer(const std::string &account) override;
  bool IsRecentSymbol(const std::string &symbol) const override;
  std::vector<std::string> GetRouterProhibitedSymbols() const override;
  bool IsOptionEntitled() const override;
  bool IsTraderBarredFromOptions() const override;
  bool IsRestrictedBranchCustomerSymbol(const std::string &, const std::string &, const std::string &) const override;
  bool IsExecutionOnlyAccount(const std::string &branch) const override;
  // The router's out-queue table decides; a named route it does not know
  // goes through the station's own aliases (the "Ping-" routes).
  std::string ResolveDestination(const std::string &route, const std::string &symbol, bool option, bool basket,
                                 bool child, int, int isp) override;
  std::vector<std::string> GetRouteList() const override;
  bool IsRouteAllowedForSuffix(const std::string &suffix, const std::string &route) const override;
  std::optional<std::set<std::string>> GetSuffixRoutes(const std::string &suffix) const override;
  bool IsNasdaqSymbol(const std::string &symbol) const override;
  std::string GetDefaultStockDestination() const override;
  std::string FindStockRouteAlias(const std::string &key) const override;
  std::string GetLiquidityRoute(const std::string &name) const override;
  bool FindBoothEntry(const std::string &route, std::string &code, std::string &exchange) const override;
  // The document's one gate and report.
  bool IsTarv6Available() const override;
  void ReportTarv6Down(const std::string &text) override;
  // The router's easy-to-borrow messages first.
  std::optional<int64_t> GetEasyToBorrowQuantity(const std::string &symbol) const override;
  int64_t GetShortQuantitySent(const std::string &symbol) const override;
  std::string GetBaseCurrency() const override;
  double GetCurrencyConversionRate(const std::string &from, const std::string &to) const override;

private:
  const UserSession &m_session;
  DotOrderCollection &m_orders;
  PositionHost &m_positions;
  const OrderHost &m_accounts;
  const QuoteEntitlements &m_entitlements;
  CurrencyHost &m_currencies;
  SendPathReads m_links;
  SendPathState m_state;
  OrderEntryDialogs *m_dialogs = nullptr;
};

} // namespace qel
