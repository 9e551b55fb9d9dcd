/*
 * Stops a GTC order once the New York market has closed; modifications are not exempt, and other
 * times in force pass at any hour.
 */
#include "app/orders/transmission/steps/SendSteps.h"
#include "app/orders/transmission/steps/StepSupport.h"
#include "libdov/text/NewYorkTime.h"

namespace qel {

SendVerdict GtcAfterCloseStep::Run(SendContext &context) {
  if (context.request.timeInForce != "GTC" || !dov::IsAfterMarketClose())
    return SendVerdict::kGo;
  sendpath::SystemErrorBox(m_notices, "GTCs may not be entered or modified after market hours.");
  return SendVerdict::kStop;
}

} // namespace qel
