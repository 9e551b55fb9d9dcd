#pragma once
// What the order entry asks of the document beside its send path's modules:
// the destinations, accounts, spray routes and strategy templates it looks
// up, and the sends, checks and strategy references it hands over. The
// document answers both; the order entry's station is built on them.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/context/OrderEntryView.h"

namespace qel {

class NewOrderRequest;
struct PingRoute;
class PreassignedStrategy;
struct NewOrderArgs;
struct TextOrderArgs;

class OrderEntryLookups {
public:
  virtual ~OrderEntryLookups() = default;
  virtual void SetCurrentSecurity(const std::string &symbol) = 0;
  virtual std::string DefaultAccountForSymbol(const std::string &symbol) = 0;
  virtual bool CanTradeAccount(const std::string &account) = 0;
  // The destination a stock order to the route goes to.
  virtual std::string ResolveStockDestination(const std::string &route, const std::string &symbol) = 0;
  virtual bool IsForeignExchange(const std::string &destination) = 0;
  virtual std::string ForeignExchangeSuffix(const std::string &destination) = 0;
  // The primary exchange's letter of the symbol at the destination; 0 when
  // none.
  virtual char PrimaryExchange(const std::string &destination, const std::string &symbol) = 0;
  // The spray manager's next route order id and its routes' names; empty
  // while the document has no spray manager.
  virtual std::string SprayRouteOrderId() = 0;
  virtual std::vector<std::string> SprayRouteNames() = 0;
  // The strategy templates, and the class of one by name; nullopt while the
  // document has no template manager (or, for a class, no such template).
  virtual std::optional<StrategyTemplateList> StrategyTemplates() = 0;
  virtual std::optional<std::string> StrategyTemplateClass(const std::string &name) = 0;
};

class OrderEntrySends {
public:
  virtual ~OrderEntrySends() = default;
  // The booth route for the symbol, exchange its primary exchange (the
  // answer may change it), message the booth message asked with it.
  virtual std::string AskBoothRouting(const std::string &symbol, std::string &exchange, std::string &message) = 0;
  virtual bool SendNewOrder(NewOrderRequest &request, const NewOrderArgs &args) = 0;
  virtual bool NewPingOrder(const PingRoute &route, NewOrderRequest &request, const std::string &id) = 0;
  virtual int SendOrderMessage(const TextOrderArgs &args) = 0;
  virtual bool CheckAccountStopped(const std::string &account) = 0;
  virtual bool IsTarv6Available() = 0;
  virtual void ReportTarv6Down(const std::string &text) = 0;
  // A linked order's template, started once the router has the order.
  virtual void AddPreassignedStrategyReference(int link, std::shared_ptr<const PreassignedStrategy> strategy,
                                               const std::string &branch, const std::string &account) = 0;
};

} // namespace qel
