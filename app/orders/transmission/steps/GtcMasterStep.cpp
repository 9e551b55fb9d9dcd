/*
 * Refuses a master order with time in force GTC; either condition alone passes, and a refusal only
 * shows a box.
 */
#include "app/orders/transmission/steps/SendSteps.h"
#include "app/orders/transmission/steps/StepSupport.h"

namespace qel {

SendVerdict GtcMasterStep::Run(SendContext &context) {
  if (!context.isMaster || context.request.timeInForce != "GTC")
    return SendVerdict::kGo;
  sendpath::ErrBox(m_notices, "GTC not allowed for Master orders.  Order discarded");
  return SendVerdict::kStop;
}

} // namespace qel
