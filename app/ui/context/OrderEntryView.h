#pragma once
// What the order-entry bar needs of the station's send path, securities and
// customers. The frame implements it over the document; tests over a fake.
// A bar given no view behaves as for "no active document": it checks what
// it can and sends nothing.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/foundation/KtwCustomer.h"
#include "app/orders/transmission/NewOrderArgs.h"

namespace dov {
class CreditCheckBatch;
}

namespace qel {

class NewOrderRequest;
struct TextOrderArgs;

// Settings of the document the bar reads (sections as the settings file
// keeps them).
struct OrderEntrySettings {
  std::string defaultCustomer;    // "DefaultCustomer", section "Input"
  std::string defaultStockSymbol; // "DefaultStockSymbol", section "Rir"
  std::string branch;             // "Branch", section "Rir"
  std::string firm = "DOV";       // "Firm", section "Rir"
  std::string traderId;
  bool boothRouting = false;        // "BoothRouting", section "Route"
  bool routeAwayByDefault = false;  // "RouteAwayByDefault", section "Input"
  bool defaultToBooth = false;      // "DefaultToBooth", section "Route"
  bool defaultToLocated = false;    // "DefaultToLocated", section "Input"
  bool confirmOrderTransmit = true; // "ConfirmOrderTransmit", section "Rir"
  int competingMarketMaker = 0;     // "CompetingMarketMaker", section "Rir"
  std::string defaultMaxShow;       // the default maximum shown quantity
  std::string defaultMinQuantity;   // the default minimum quantity of stock
  bool leaveQuantityEnabledOnLoad = false;
  bool leavePriceEnabledOnLoad = false;
  // The account a loaded riskless order is worked for ("ActPrincipalAccount",
  // section "Input"; the default customer when unset).
  std::string principalAccount;
};

// The part of an order of the day that loading it into the bar uses.
struct OrderBarLoad {
  std::string side;
  int32_t openQuantity = 0; // quantity less executed quantity
  std::string symbol;
  std::string priceText;
  std::string extraItems; // "R-", "RO-", "RT-", "D-" items worked out from the order
  std::string account;    // set when the order brings a principal account
  // A riskless order with a second reference: the account counts as chosen
  // even when no principal account is set.
  bool accountChosen = false;
};

// A strategy template as the bar's list shows it: its name and who wrote it
// ("<branch>_<user>").
struct StrategyTemplateEntry {
  std::string name;
  std::string authoredBy;
};

// The document's strategy templates in the manager's order, and whether the
// manager hides the templates of other branches ("HideAwayBranchStrategies",
// section "StrategyManager").
struct StrategyTemplateList {
  bool hideAwayBranchStrategies = false;
  std::vector<StrategyTemplateEntry> templates;
};

// The bar asks the station through small roles, so a caller or a test takes
// only the role it uses; the frame answers them all as one OrderEntryView.

// The settings the bar reads, and the securities and customers it fills in.
class OrderEntryAccounts {
public:
  virtual ~OrderEntryAccounts() = default;

  // The settings as last read; SettingsChanged reads them again (the bar
  // calls it at set-up and at every clear, which the settings sheet ends
  // with).
  virtual const OrderEntrySettings &Settings() const = 0;
  virtual void SettingsChanged() {}

  virtual void SetCurrentSecurity(const std::string &symbol) = 0;
  virtual std::string GetDefaultAccountForSymbol(const std::string &symbol) = 0;
  virtual std::optional<KtwCustomer> FindOrAddCustomer(const std::string &account) = 0;
  virtual bool IsSelfLocating(const std::string &account) = 0;
  // The document's branch; whether the trader may choose the account's
  // branch (an empty account: any).
  virtual std::string GetBranch() = 0;
  virtual bool CanTradeAccount(const std::string &account) = 0;
  virtual void AddCustomerToLists(const std::string &account) = 0;
  virtual void AddToSymbolHistory(const std::string &symbol) = 0;
  // Shares of the symbol that may still be sold short today under the easy
  // to borrow list (available less sent); none when the list lacks it.
  virtual std::optional<int64_t> ShortSaleRoom(const std::string &symbol) = 0;
};

// The routes the bar resolves a typed route to, and the order ids of the
// ping and spray routes.
class OrderEntryRoutes {
public:
  virtual ~OrderEntryRoutes() = default;
  virtual std::string ResolveDestination(const std::string &route, const std::string &symbol) = 0;
  virtual bool IsForeignExchange(const std::string &destination) = 0;
  virtual std::string GetForeignExchangeSuffix(const std::string &destination) = 0;
  virtual std::string GetPrimaryExchange(const std::string &destination, const std::string &symbol) = 0;
  // The route name of a route key (the document's route-alias map: the
  // out-queues the router announced, to their routes); empty when unknown.
  virtual std::string RouteForKey(const std::string &key) = 0;
  virtual std::string PingRouteOrderId(const std::string &destination) = 0;
  virtual std::string SprayRouteOrderId(const std::string &route) = 0;
  virtual bool HasPingRoute(const std::string &name) = 0;
};

// The strategy templates the bar lists and links an order to.
class OrderEntryStrategies {
public:
  virtual ~OrderEntryStrategies() = default;
  // The list (none while the document has no template manager), the class
  // name of one (none when no template has the name).
  virtual std::optional<StrategyTemplateList> StrategyTemplates() = 0;
  virtual std::optional<std::string> StrategyTemplateClass(const std::string &name) = 0;
  virtual bool IsAfterMarketClose() = 0;
  // Takes the next number of the document's one strategy-link counter (the
  // hot keys count on the same one).
  virtual int NextStrategyLink() = 0;
  virtual void AddPreassignedStrategyReference(int link, const std::string &name, const std::string &branch,
                                               const std::string &account) = 0;
};

// The questions asked before a send, and the hand-off to the send path.
class OrderEntryHandOff {
public:
  virtual ~OrderEntryHandOff() = default;

  // Questions: the live price (empty: cancelled), the booth id and message
  // (empty id: none), the QVR information (false: cancelled) and the send
  // confirmation (true: OK).
  virtual std::string CheckRealtimePrice(const std::string &text, const std::string &side,
                                         const std::string &symbol) = 0;
  virtual std::string AskBoothRouting(const std::string &symbol, const std::string &primary, std::string &message) = 0;
  virtual bool AskQvrInformation(NewOrderRequest &request, std::string &source, std::string &time) = 0;
  virtual bool ConfirmTransmit(const NewOrderRequest &request) = 0;

  virtual bool SendNewOrder(NewOrderRequest &request, const NewOrderArgs &args) = 0;
  virtual bool NewPingOrder(const std::string &pingRoute, NewOrderRequest &request, const std::string &id) = 0;

  // Posts the bar's clear (0x81F4, wParam 1) to the main window.
  virtual void PostClear() = 0;
};

// The local credit check's answer: code 0 no limit, 1 passed, 2 warning,
// 3 exceeded; the account or group it was checked against and its text.
struct OrderEntryCreditAnswer {
  int code = 0;
  std::string name{};
  std::string message{};
};

// What the order tickets check and send beyond the bar: the plain order
// text, the stopped-account check, the price and instruction texts, the
// credit server's gate and the local credit check. Each answer is the send
// path's own function, never a second copy.
class OrderEntryTicketChecks {
public:
  virtual ~OrderEntryTicketChecks() = default;
  // The send path's plain order text; its result as the send path's
  // (1 sent).
  virtual int SendOrderMessage(const TextOrderArgs &args) = 0;
  // True when the account is stopped (the send path has told the user).
  virtual bool CheckAccountStopped(const std::string &account) = 0;
  // The normalised price text; empty when refused.
  virtual std::string NormalizePriceText(const std::string &text, bool allowNegative, bool finePrecision) = 0;
  // The instruction-code list split at blanks with "3" moved to the end.
  virtual std::string NormalizeInstructionText(std::string &text, bool add) = 0;
  // Whether the credit server, when required, is up; the refusal shown
  // when it is down.
  virtual bool IsTarv6Available() = 0;
  virtual void ReportTarv6Down(const std::string &text) = 0;
  // The local credit check of the proposed orders for the account (quiet:
  // no box of its own).
  virtual OrderEntryCreditAnswer CheckCreditLimit(const std::string &account, const dov::CreditCheckBatch &batch,
                                                  bool quiet) = 0;
};

// The whole of what the bar and the tickets ask; the roles are virtual
// bases, so a test's view can be put together from fakes of single roles.
class OrderEntryView : public virtual OrderEntryAccounts,
                       public virtual OrderEntryRoutes,
                       public virtual OrderEntryStrategies,
                       public virtual OrderEntryHandOff,
                       public virtual OrderEntryTicketChecks {};

// The roles the order bar and the tickets that keep the view are made over,
// each asked apart.
struct OrderEntryRoles {
  OrderEntryAccounts &accounts;
  OrderEntryRoutes &routes;
  OrderEntryStrategies &strategies;
  OrderEntryHandOff &handOff;
  OrderEntryTicketChecks &checks;
  // The roles of one object that answers them all.
  static OrderEntryRoles Of(OrderEntryView &view) {
    return {.accounts = view, .routes = view, .strategies = view, .handOff = view, .checks = view};
  }
};

inline OrderEntryRoles RolesOf(OrderEntryView &view) { return OrderEntryRoles::Of(view); }

} // namespace qel
