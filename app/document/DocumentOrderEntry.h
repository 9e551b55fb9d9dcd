/*
 * Joins the lookup and the send interface of the order entry in one adapter over a single CBarDoc,
 * so one object can be passed wherever either interface is asked for. The forwarding bodies live
 * in the .cpp, where the document's full type is needed. The adapter keeps no answers of its own,
 * so a repeated question goes to the document again.
 */
#pragma once
// The document as the order entry asks it: its lookups and its sends,
// answered by the document's own operations.
#include "app/ui/context/OrderEntryDocument.h"

namespace qel {

// A forward declaration is enough for a reference, and it spares users of this header the include
// of the whole document.
class CBarDoc;

class DocumentOrderEntry final : public OrderEntryLookups, public OrderEntrySends {
public:
  explicit DocumentOrderEntry(CBarDoc &doc) : m_doc(doc) {}

  // OrderEntryLookups
  void SetCurrentSecurity(const std::string &symbol) override;
  std::string DefaultAccountForSymbol(const std::string &symbol) override;
  bool CanTradeAccount(const std::string &account) override;
  std::string ResolveStockDestination(const std::string &route, const std::string &symbol) override;
  bool IsForeignExchange(const std::string &destination) override;
  std::string ForeignExchangeSuffix(const std::string &destination) override;
  char PrimaryExchange(const std::string &destination, const std::string &symbol) override;
  std::string SprayRouteOrderId() override;
  std::vector<std::string> SprayRouteNames() override;
  std::optional<StrategyTemplateList> StrategyTemplates() override;
  std::optional<std::string> StrategyTemplateClass(const std::string &name) override;
  // OrderEntrySends
  std::string AskBoothRouting(const std::string &symbol, std::string &exchange, std::string &message) override;
  bool SendNewOrder(NewOrderRequest &request, const NewOrderArgs &args) override;
  bool NewPingOrder(const PingRoute &route, NewOrderRequest &request, const std::string &id) override;
  int SendOrderMessage(const TextOrderArgs &args) override;
  bool CheckAccountStopped(const std::string &account) override;
  bool IsTarv6Available() override;
  void ReportTarv6Down(const std::string &text) override;
  void AddPreassignedStrategyReference(int link, std::shared_ptr<const PreassignedStrategy> strategy,
                                       const std::string &branch, const std::string &account) override;

private:
  // Not owned: the document must outlive this object.
  CBarDoc &m_doc;
};

} // namespace qel
