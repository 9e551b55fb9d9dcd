// Each step forwards to the check it names; the notices and the refresh
// after a box are the send path's.
#include "app/orders/transmission/steps/AccountCheckSteps.h"

#include <cmath>

#include "app/orders/transmission/AccountChecks.h"
#include "app/orders/transmission/steps/StepSupport.h"
#include "libdov/log/BugOut.h"

namespace qel {

using sendpath::kSource;

SendVerdict PermissionStep::Run(SendContext &context) {
  if (!m_checks.CheckPermissionToTrade(context.request.customer, false, false)) {
    sendpath::SendCheckNotice(m_links, m_identity, context.request, context.userBranch, "Account not permissioned");
    return SendVerdict::kStop;
  }
  // The step is not told whether the check showed a box, so it refreshes on every pass.
  context.RefreshAfterBox();
  return SendVerdict::kGo;
}

// Any exception is logged and swallowed here, so a failed registration cannot hold up the order.
SendVerdict RegistrationStep::Run(SendContext &context) {
  try {
    m_checks.AddCustomerToLists(context.request.customer, false);
  } catch (...) {
    BugOutLog(1, kSource, __LINE__, "CBarDoc::SendMessageToRouter() AddCustomerToLists failed for '%s'",
              context.request.customer.c_str());
  }
  return SendVerdict::kGo;
}

SendVerdict BranchAuthorityStep::Run(SendContext &context) {
  const SendRequest &r = context.request;
  // The order of the tests matters: the authority check is asked only for a foreign branch away
  // from the desks.
  if (context.desk || r.branch == context.userBranch || m_checks.CanTradeBranch(r.branch))
    return SendVerdict::kGo;
  const std::string text = "You are not authorized to send orders on this Branch. Order discarded.";
  // This notice carries the order's branch, where the other steps' notices carry the user's. It is
  // sent before the box is shown.
  sendpath::SendCheckNotice(m_links, m_identity, r, r.branch, text);
  sendpath::SystemErrorBox(m_notices, text);
  return SendVerdict::kStop;
}

SendVerdict LimitsStep::Run(SendContext &context) {
  const SendRequest &r = context.request;
  if (!r.limitCheck || r.modification)
    return SendVerdict::kGo;
  bool overridden = false;
  if (!m_checks.CheckShareLimit(r.quantity, overridden, r.side, r.symbol, r.priceText, r.route, std::string(), false)) {
    sendpath::SendCheckNotice(m_links, m_identity, r, context.userBranch, "QEL Quantity limit exceeded");
    return SendVerdict::kStop;
  }
  context.RefreshAfterBox();
  // An override of the share limit settles the money limit too, so the trader is not asked twice.
  if (overridden)
    return SendVerdict::kGo;
  // For example, 200 at 10.45 is 2090, and a rate of 1.25 makes it 2612.5. A rate of 0 means
  // unknown and leaves the amount unconverted.
  double amount = static_cast<double>(r.quantity) * r.priceNumber;
  if (context.security) {
    const double rate = m_money.GetCurrencyConversionRate(context.security->currency, m_money.GetBaseCurrency());
    if (rate != 0)
      amount *= rate;
  }
  bool within = false;
  // A NaN compares false with any limit and could pass as within it, so such an amount never
  // reaches the check; within stays false and the order is refused.
  if (!std::isfinite(amount)) {
    BugOutLog(1, kSource, __LINE__, "CBarDoc::SendMessageToRouter() amount of '%s %ld %s' is not a number",
              r.side.c_str(), static_cast<long>(r.quantity), r.symbol.c_str());
  } else {
    within =
        m_checks.CheckDollarLimits(amount, r.side, r.quantity, r.symbol, r.priceText, std::string(), false, r.customer);
  }
  if (!within) {
    sendpath::SendCheckNotice(m_links, m_identity, r, context.userBranch, "QEL Dollar limit exceeded");
    return SendVerdict::kStop;
  }
  context.RefreshAfterBox();
  return SendVerdict::kGo;
}

SendVerdict StoppedAccountStep::Run(SendContext &context) {
  // True means refusal here, the reverse of the other checks.
  return m_checks.CheckAccountStopped(context.request.customer) ? SendVerdict::kStop : SendVerdict::kGo;
}

SendVerdict CreditStep::Run(SendContext &context) {
  if (!context.credit.runSideResolution && !context.credit.runCreditChecks)
    return SendVerdict::kGo;
  // The check gets the whole context, not just the request, and records in context.credit which
  // form of check applies.
  if (!m_checks.RunCreditStep(context))
    return SendVerdict::kStop;
  context.RefreshAfterBox();
  return SendVerdict::kGo;
}

} // namespace qel
