/*
 * Stores the translated route in context.destination, which ForeignSuffixStep reads, so this must
 * run earlier.
 */
#include "app/orders/transmission/OrderTransmission.h"
#include "app/orders/transmission/steps/SendSteps.h"

namespace qel {

SendVerdict DestinationStep::Run(SendContext &context) {
  context.destination = m_transmission.TranslateCmsRoute(context.request.route);
  return SendVerdict::kGo;
}

} // namespace qel
