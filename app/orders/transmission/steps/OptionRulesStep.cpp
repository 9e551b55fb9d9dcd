/*
 * Applies the option permissions to orders entered outside the desk. The checks run from the
 * general to the particular: the entitlement, then the trader, then the customer account, and the
 * first failure decides the message. Only the account refusal also sends a notice; the other two
 * just show a box.
 */
#include <fmt/printf.h>

#include "app/orders/transmission/steps/SendSteps.h"
#include "app/orders/transmission/steps/StepSupport.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

SendVerdict OptionRulesStep::Run(SendContext &context) {
  if (context.desk || !context.security || !context.security->IsOption())
    return SendVerdict::kGo;
  if (!m_permissions.IsOptionEntitled()) {
    sendpath::ErrBox(m_notices, "You must be permissioned for and subscribed to trade options.  Order NOT SENT");
    return SendVerdict::kStop;
  }
  if (m_permissions.IsTraderBarredFromOptions()) {
    sendpath::ErrBox(m_notices, "Trader is not permissioned to trade options.  Order NOT SENT");
    return SendVerdict::kStop;
  }
  // An order with no customer record passes, since there is no account permission to test.
  if (!context.customer || context.customer->mayTradeOptions)
    return SendVerdict::kGo;
  const SendRequest &r = context.request;
  const std::string text =
      fmt::sprintf("Customer account '%s' is not permissioned to trade options.  Order NOT SENT", r.customer);
  // Unlike the notice for execution-only branches, this one includes the quantity.
  m_notices.SendNotice({.text = text,
                        .errorLevel = 4,
                        .branch = r.branch,
                        .customer = r.customer,
                        .symbol = r.symbol,
                        .price = r.priceText,
                        .quantity = r.quantity});
  m_notices.MessageBox(text, sendpath::kTitle, plat::kMbOk);
  return SendVerdict::kStop;
}

} // namespace qel
