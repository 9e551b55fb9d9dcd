#pragma once
// The limit, permission and credit checks of the send path and the trader's
// commands on working orders, over the send path, the appliers' customer
// lists, the trader's rights and the credit session. It fills the send
// path's check slots when it connects, and sends the replacement of a
// details change once its cancel is out.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/foundation/DocumentModule.h"
#include "app/foundation/StockWindowDefaults.h"
#include "app/orders/transmission/AccountChecks.h"
#include "app/orders/transmission/OrderCommandHooks.h"
#include "app/orders/transmission/OrderCommandHost.h"
#include "app/orders/transmission/OrderCommands.h"

namespace dov {
struct ZovevAdmin;
struct ZovevReport;
} // namespace dov

namespace qel {

class ApplierRole;
class BasketsModule;
class CreditSessionLink;
class GroupAccountsBook;
class OrderMessagesModule;
class PMACacheTables;
class SendRole;
class StationFactsRole;
class StationListsRole;
class StationRole;
struct CustomChangeRecord;
struct TraderRights;
class OrderClassification;
struct DocumentCommandEntry;

// The hot keys the document loaded at start-up, and whether the strategy
// templates know a name (none while no template manager is loaded).
class DocumentHotKeys : public HotKeyTable {
public:
  void SetStation(StationFactsRole *station) { m_station = station; }
  void SetStrategyTemplateCheck(std::function<bool(const std::string &)> known) { m_knownTemplate = std::move(known); }
  std::optional<HotKeyOrder> FindHotKey(const std::string &name) const override;
  bool IsKnownStrategyTemplate(const std::string &name) const override {
    return m_knownTemplate && m_knownTemplate(name);
  }

private:
  StationFactsRole *m_station = nullptr;
  std::function<bool(const std::string &)> m_knownTemplate;
};

class CommandsModule final : public DocumentModule,
                             public OrderCommandHost,
                             public OrderCommandHooks,
                             public StockWindowDefaults {
public:
  // The branch list IsMyBranch reads (not owned; null: no branch is mine).
  void SetClassification(const OrderClassification *classification) { m_classification = classification; }
  CommandsModule(LimitSettings limits, OrderCommandSettings commands)
      : m_limitSettings(std::move(limits)), m_commandSettings(std::move(commands)) {}
  const char *Name() const override { return "Commands"; }
  ModuleDeclaration Declare() const override;
  void Connect(ModuleContext &context) override;

  AccountChecks &Checks() { return *m_checks; }
  OrderCommands &Commands() { return *m_commands; }
  OrderCommandHost &Host() { return *this; }
  void SetPorts(OrderCommandPorts ports);
  // The strategy templates' answer to a hot key's strategy name (null: none known).
  void SetStrategyTemplateCheck(std::function<bool(const std::string &)> known) override {
    m_hotKeys.SetStrategyTemplateCheck(std::move(known));
  }
  // The parent-order manager's answers, kept under ports set later (null:
  // none).
  void SetParentOrderCommands(ParentOrderCommands *parents) override;
  // The document's spread collection, kept under ports set later that name
  // no spread book of their own (null: none).
  void SetSpreadBook(SpreadBook *spreads) override;
  void SetCrossBook(CrossBook *crosses) override;
  // The replacement order of a details change: the order as it stands with
  // the details asked for, for the quantity the applier worked out.
  bool SendReplacement(const CustomChangeRecord &change, int32_t quantity);
  // True when handled (sent, or the send failure was reported); the outcome
  // tells which.
  bool SendCancelRequest(const std::string &text, DotOrder *order, const std::string &route,
                         const std::string &timeInForce, CancelOutcome *outcome);
  void ShowChangePrice(DotOrder *order);
  // A ping-route order's admin or report (each may be null).
  void UpdatePingRouteOrder(DotOrder *order, const dov::ZovevAdmin *admin, const dov::ZovevReport *report);

  // --- StockWindowDefaults: the send path's default accounts and the
  // station's hot-key table
  std::string DefaultStockAccount(const std::string &symbol) const override;
  int HotKeyKind(const std::string &name) const override;
  std::optional<CustomerExtraEntry> FirstCustomerExtraEntry() const override;
  // --- OrderCommandHost: the trader's accounts and branches
  bool IsAllCustomers() const override;
  bool HasCustomer(const std::string &account) const override;
  bool IsAllAllocationAccounts() const override;
  bool HasAllocationAccount(const std::string &account) const override;
  uint64_t AccountListsVersion() const override;
  bool IsInHouseAccount(const std::string &account) override;
  bool IsSelfLocateAccount(const std::string &account) override;
  bool IsAllBranches() const override;
  bool HasChangeBranch(const std::string &branch) const override;
  bool HasAnyChangeBranch() const override;
  bool IsMyBranch(const std::string &branch) const override;
  // --- OrderCommandHost: the credit sources
  CreditLimitSession *GetCreditSession() override;
  CustomerPositionCollection *GetPositions() override;
  void RegisterCreditAccount(const std::string &account) override;
  // Whether the stock's quote is built from market makers' quotes (its
  // market code); false for a security the collection does not hold.
  bool IsQuotedByMarketMakers(const std::string &symbol) override;
  // A stock's tick size and decimals for the price, from the quote server's
  // price-tier table; none for other securities or a price in no band.
  std::optional<PriceTier> GetPriceTier(const std::string &symbol, double price) override;
  // The portfolio-margin cache's volatility (percent); 0 when unknown.
  double GetCachedVolatility(const std::string &symbol) override;
  void StoreCurrencyRatio(const std::string &code, double rate) override;
  double LookupCurrencyRatio(const std::string &code) override;
  // --- OrderCommandHost: the order commands' books
  char GetListingExchange(const std::string &symbol) override;
  void AddToSymbolHistory(const std::string &symbol) override;
  void AddCustomerChoice(const std::string &account) override;
  std::string GetCustomerOverride(const std::string &symbol) override;
  char ProgramTradeLetter(char capacity, bool programTrade) override;
  PingRouteBook &PingRoutes() override;
  void StorePendingChange(const std::string &orderKey, const PendingDetailsChange &change) override;
  void DropPendingChange(const std::string &orderKey) override;

private:
  const LimitSettings m_limitSettings;
  const OrderCommandSettings m_commandSettings;
  SendRole *m_send = nullptr;
  ApplierRole *m_appliers = nullptr;
  StationFactsRole *m_station = nullptr;
  StationListsRole *m_lists = nullptr;
  const TraderRights *m_rights = nullptr;
  CreditSessionLink *m_credit = nullptr;
  PMACacheTables *m_riskCache = nullptr; // none: no cached volatility
  const OrderClassification *m_classification = nullptr;
  DocumentHotKeys m_hotKeys;
  ParentOrderCommands *m_parents = nullptr; // not owned
  SpreadBook *m_spreads = nullptr;          // not owned
  CrossBook *m_crosses = nullptr;           // not owned
  std::optional<AccountChecks> m_checks;
  std::optional<OrderCommands> m_commands;
};

// The menu commands on orders, baskets and group accounts, with their
// enablers, over the modules that answer them.
std::vector<DocumentCommandEntry> OrderCommandEntries(CommandsModule &commands, BasketsModule &baskets,
                                                      OrderMessagesModule &messages, const GroupAccountsBook &groups);

} // namespace qel
