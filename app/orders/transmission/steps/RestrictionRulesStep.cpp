/*
 * Stops an order whose branch, customer and symbol the permissions report as restricted, giving
 * the same text to the router as a check notice and to the user in a system-modal box.
 */
#include "app/orders/transmission/steps/SendSteps.h"
#include "app/orders/transmission/steps/StepSupport.h"

namespace qel {

SendVerdict RestrictionRulesStep::Run(SendContext &context) {
  const SendRequest &r = context.request;
  if (!m_permissions.IsRestrictedBranchCustomerSymbol(r.branch, r.customer, r.symbol))
    return SendVerdict::kGo;
  const std::string text =
      "You are not permissioned to send orders for this Branch, Customer, and/or Symbol. Order discarded.";
  sendpath::SendCheckNotice(m_links, m_identity, r, r.branch, text);
  sendpath::SystemErrorBox(m_notices, text);
  return SendVerdict::kStop;
}

} // namespace qel
