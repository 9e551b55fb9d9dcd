/*
 * Stops a stock order from a QV branch when its quantity is above a tenth of the security's
 * average daily volume. A volume of 0 gives nothing to compare with, so the order passes, as does
 * one without security facts.
 */
#include <fmt/printf.h>

#include "app/foundation/OrderTicketUtil.h"
#include "app/orders/transmission/steps/SendSteps.h"
#include "app/orders/transmission/steps/StepSupport.h"
#include "libdov/text/NumberText.h"

namespace qel {

SendVerdict AverageDailyVolumeStep::Run(SendContext &context) {
  const SendRequest &r = context.request;
  const std::optional<SecurityFacts> &security = context.security;
  // The security test comes first because the later operands dereference it. Exactly a tenth
  // passes: 100 shares against 1000 go, against 900 (limit 90) they stop.
  if (!security || !security->IsStock() || !IsQvBranch(r.branch) || security->averageDailyVolume == 0 ||
      static_cast<double>(r.quantity) <= 0.1 * static_cast<double>(security->averageDailyVolume))
    return SendVerdict::kGo;
  sendpath::ErrBox(m_notices,
                   fmt::sprintf("Order quantity %s is greater than 10 percent of ADV (%s shares).  Order discarded.",
                                dov::FormatInteger(r.quantity, false),
                                dov::FormatWholeNumber(static_cast<double>(security->averageDailyVolume), false)));
  return SendVerdict::kStop;
}

} // namespace qel
