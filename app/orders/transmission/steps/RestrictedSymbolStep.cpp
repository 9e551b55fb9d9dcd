/*
 * Decides whether an order's symbol may be traded and, if not, stops the order with a box for the
 * user and a notice to the router.
 */
#include "app/foundation/TextUtil.h"
#include "app/orders/transmission/OrderTransmission.h"
#include "app/orders/transmission/steps/SendSteps.h"
#include "app/orders/transmission/steps/StepSupport.h"

namespace qel {

bool RestrictedSymbolStep::IsRestricted(const SendContext &context) const {
  const SecurityFacts &security = *context.security;
  const std::string &symbol = context.request.symbol;
  // Holds for stocks alone; an option is judged further down by its underlying.
  if (m_settings.restrictStockTrading && security.IsStock() && !m_permissions.IsRecentSymbol(symbol))
    return true;
  std::string a;
  if (security.IsStock())
    a = sendpath::Trim(symbol);
  else if (security.IsOption())
    a = sendpath::Trim(security.underlying);
  else
    return false;
  // A symbol with a blank is tested whole and by its root: "BRK A" gives a = "BRK A" and b =
  // "BRK", so the pattern "BRK" catches it.
  const auto blank = a.find(' ');
  const std::string b = blank == std::string::npos ? a : sendpath::Trim(a.substr(0, blank));
  if (a.empty() || b.empty())
    return false;
  auto matches = [&](const std::vector<std::string> &patterns) {
    for (const auto &pattern : patterns) {
      if (!pattern.empty() && (WildcardMatch(pattern, a) || WildcardMatch(pattern, b)))
        return true;
    }
    return false;
  };
  return matches(m_settings.prohibitedSymbols) || matches(m_permissions.GetRouterProhibitedSymbols());
}

SendVerdict RestrictedSymbolStep::Run(SendContext &context) {
  // The facts must be tested first, since IsRestricted dereferences them unconditionally.
  if (!context.security || !IsRestricted(context))
    return SendVerdict::kGo;
  sendpath::ErrBox(m_notices, "You are not allowed to trade this symbol.  Order discarded");
  sendpath::SendCheckNotice(m_links, m_identity, context.request, context.userBranch, "Restricted Stock");
  return SendVerdict::kStop;
}

} // namespace qel
