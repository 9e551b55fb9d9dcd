/*
 * Handles securities flagged as OTC restricted. The restriction dialog appears first for everyone;
 * after that an order from outside the desk is refused, while the desk may confirm and send it.
 * The notice records which of the two happened.
 */
#include "app/orders/transmission/OrderEntryDialogs.h"
#include "app/orders/transmission/steps/SendSteps.h"
#include "app/orders/transmission/steps/StepSupport.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

SendVerdict OtcRestrictionStep::Run(SendContext &context) {
  if (!context.security || !context.security->otcRestricted)
    return SendVerdict::kGo;
  const SendRequest &r = context.request;
  if (OrderEntryDialogs *dialogs = m_links.GetOrderEntryDialogs())
    dialogs->RunOtcbbRestricted(r.symbol);
  std::string text = "OTC Market restriction.  Disclosure status: " + context.security->disclosureStatus;
  // Captures text by reference, so the outcome line has to be appended before the call to appear
  // in the notice.
  auto notice = [&] {
    m_notices.SendNotice({.text = text,
                          .errorLevel = 1,
                          .branch = context.userBranch,
                          .station = m_identity.GetStationId(),
                          .customer = r.customer,
                          .symbol = r.symbol,
                          .price = r.priceText,
                          .quantity = r.quantity});
  };
  if (!context.desk) {
    text += "\r\nOrder NOT SENT.";
    notice();
    return SendVerdict::kStop;
  }
  // No is the default button, so pressing Enter does not send the order.
  const int answer = m_notices.MessageBox(
      "Please verify status of this OTC Market stock before placing this order.\r\nDo you wish to continue?",
      sendpath::kTitle, plat::kMbYesNo | plat::kMbDefButton2 | plat::kMbIconQuestion);
  // Declining at the desk stops the order without sending a notice.
  if (answer != plat::kIdYes)
    return SendVerdict::kStop;
  text += "\r\nSent by Dov Desk.";
  notice();
  context.RefreshAfterBox();
  return SendVerdict::kGo;
}

} // namespace qel
