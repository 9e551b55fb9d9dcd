/*
 * Stops an order whose quantity or price text fails CheckOrderNumbers, which returns the reason,
 * or nothing when both are acceptable. The reason is logged with the order and then shown to the
 * trader.
 */
#include "app/orders/transmission/OrderNumberCheck.h"
#include "app/orders/transmission/steps/SendSteps.h"
#include "app/orders/transmission/steps/StepSupport.h"
#include "libdov/log/BugOut.h"

namespace qel {

SendVerdict OrderNumbersStep::Run(SendContext &context) {
  const SendRequest &r = context.request;
  const std::optional<std::string> refused = CheckOrderNumbers(r.quantity, r.priceText);
  if (!refused)
    return SendVerdict::kGo;
  // The format is printf style, hence the c_str calls and the cast to long for %ld.
  BugOutLog(1, sendpath::kSource, __LINE__, "CBarDoc::SendMessageToRouter() %s %ld %s: %s", r.side.c_str(),
            static_cast<long>(r.quantity), r.symbol.c_str(), refused->c_str());
  sendpath::ErrBox(m_notices, *refused + "  Order discarded.");
  return SendVerdict::kStop;
}

} // namespace qel
