/*
 * Lets an order through only while the credit server reports Tarv6 available; otherwise it hands
 * the server a report describing the unsent order and stops.
 */
#include <fmt/printf.h>

#include "app/orders/transmission/steps/SendSteps.h"

namespace qel {

SendVerdict CreditServerStep::Run(SendContext &context) {
  if (m_server.IsTarv6Available())
    return SendVerdict::kGo;
  const SendRequest &r = context.request;
  m_server.ReportTarv6Down(fmt::sprintf("Tarv6 connection is down - %s %ld %s %s for %s to %s NOT SENT.", r.side,
                                        static_cast<long>(r.quantity), r.symbol, r.priceText, r.customer, r.route));
  return SendVerdict::kStop;
}

} // namespace qel
