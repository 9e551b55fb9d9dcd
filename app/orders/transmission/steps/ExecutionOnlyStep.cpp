/*
 * Refuses orders whose branch the permissions list as execution-only. The same text goes out first
 * as a notice and then in a message box, and nothing is asked, so the refusal is final.
 */
#include "app/orders/transmission/steps/SendSteps.h"
#include "app/orders/transmission/steps/StepSupport.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

SendVerdict ExecutionOnlyStep::Run(SendContext &context) {
  const SendRequest &r = context.request;
  if (!m_permissions.IsExecutionOnlyAccount(r.branch))
    return SendVerdict::kGo;
  const std::string text = "Order entry not allowed for Execution-only Branches.";
  // Quantity is not set here, so the notice carries 0 instead of the order's size.
  m_notices.SendNotice({.text = text,
                        .errorLevel = 4,
                        .branch = r.branch,
                        .station = m_identity.GetStationId(),
                        .customer = r.customer,
                        .symbol = r.symbol,
                        .price = r.priceText});
  m_notices.MessageBox(text, sendpath::kTitle, plat::kMbOk);
  return SendVerdict::kStop;
}

} // namespace qel
