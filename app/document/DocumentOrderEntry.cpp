/*
 * Answers the order entry's questions and carries out its sends by passing them to the document,
 * with no state beyond the reference to it. The interface is narrower than the document's own
 * operations, so several methods fill in fixed arguments here. Where a manager may be absent, the
 * lookup turns the null pointer into an empty or missing result, and callers need not know the
 * managers.
 */
#include "app/document/DocumentOrderEntry.h"

#include <utility>

#include "app/document/BarDoc.h"
#include "app/tools/strategy/StrategyTemplateManager.h"
#include "app/trading/SprayManager.h"

namespace qel {

void DocumentOrderEntry::SetCurrentSecurity(const std::string &symbol) { m_doc.SetCurrentSecurity(symbol); }

std::string DocumentOrderEntry::DefaultAccountForSymbol(const std::string &symbol) {
  return m_doc.GetDefaultAccountForSymbol(symbol, 0);
}

bool DocumentOrderEntry::CanTradeAccount(const std::string &account) { return m_doc.CanTradeAccount(account); }

// The order entry has no say in the five flags; a stock order resolves its destination with them
// off.
std::string DocumentOrderEntry::ResolveStockDestination(const std::string &route, const std::string &symbol) {
  return m_doc.ResolveDestination(route, symbol, false, false, false, false, false);
}

bool DocumentOrderEntry::IsForeignExchange(const std::string &destination) {
  return m_doc.IsForeignExchange(destination);
}

std::string DocumentOrderEntry::ForeignExchangeSuffix(const std::string &destination) {
  return m_doc.GetForeignExchangeSuffix(destination);
}

char DocumentOrderEntry::PrimaryExchange(const std::string &destination, const std::string &symbol) {
  return m_doc.GetPrimaryExchange(destination, symbol);
}

std::string DocumentOrderEntry::SprayRouteOrderId() {
  SprayManager *spray = m_doc.GetSprayManager();
  return spray ? spray->GetRouteOrderID() : std::string();
}

// Copies the keys of the route table. The list is empty both without a spray manager and without
// routes.
std::vector<std::string> DocumentOrderEntry::SprayRouteNames() {
  std::vector<std::string> names;
  if (SprayManager *spray = m_doc.GetSprayManager())
    for (const auto &entry : spray->GetRoutes())
      names.push_back(entry.first);
  return names;
}

// No value means there is no template manager, while a list without templates means the manager
// has none to show.
std::optional<StrategyTemplateList> DocumentOrderEntry::StrategyTemplates() {
  StrategyTemplateManager *templates = m_doc.GetStrategyTemplateManager();
  if (!templates)
    return std::nullopt;
  StrategyTemplateList list;
  list.hideAwayBranchStrategies = templates->GetHideAwayBranchStrategies();
  // The table may hold null entries, which are left out.
  for (const auto &item : templates->Templates())
    if (item)
      list.templates.push_back({item->GetName(), item->GetAuthoredBy()});
  return list;
}

// No value covers two cases, a missing manager and an unknown name.
std::optional<std::string> DocumentOrderEntry::StrategyTemplateClass(const std::string &name) {
  StrategyTemplateManager *templates = m_doc.GetStrategyTemplateManager();
  StrategyTemplate *found = templates ? templates->FindTemplate(name) : nullptr;
  if (!found)
    return std::nullopt;
  return found->GetClassName();
}

std::string DocumentOrderEntry::AskBoothRouting(const std::string &symbol, std::string &exchange,
                                                std::string &message) {
  return m_doc.AskBoothRouting(symbol, true, exchange, message);
}

bool DocumentOrderEntry::SendNewOrder(NewOrderRequest &request, const NewOrderArgs &args) {
  // The address of a reference is passed, so the document gets a non-null request.
  return m_doc.SendNewOrder(&request, args);
}

bool DocumentOrderEntry::NewPingOrder(const PingRoute &route, NewOrderRequest &request, const std::string &id) {
  return m_doc.NewPingOrder(route, request, id, false);
}

int DocumentOrderEntry::SendOrderMessage(const TextOrderArgs &args) { return m_doc.SendOrderMessage(args); }

bool DocumentOrderEntry::CheckAccountStopped(const std::string &account) { return m_doc.CheckAccountStopped(account); }

bool DocumentOrderEntry::IsTarv6Available() { return m_doc.IsTarv6Available(); }

void DocumentOrderEntry::ReportTarv6Down(const std::string &text) { m_doc.ReportTarv6Down(text); }

void DocumentOrderEntry::AddPreassignedStrategyReference(int link, std::shared_ptr<const PreassignedStrategy> strategy,
                                                         const std::string &branch, const std::string &account) {
  // The strategy came by value, so moving it hands over this reference without another count
  // change.
  m_doc.AddPreassignedStrategyReference(link, std::move(strategy), branch, account);
}

} // namespace qel
