/*
 * Holds back orders priced too far from the market. Run sorts out the orders that the filter does
 * not apply to, and Filter compares the rest with the reference price for their side, using an
 * amount limit and a percentage limit. A price beyond a limit, or a missing quote, goes to the
 * trader in a dialog, and the answer is reported as a notice. Values that are not finite are
 * refused without asking.
 */
#include <cmath>
#include <fmt/printf.h>

#include "app/foundation/OrderTicketUtil.h"
#include "app/orders/transmission/OrderEntryDialogs.h"
#include "app/orders/transmission/OrderTransmission.h"
#include "app/orders/transmission/steps/SendSteps.h"
#include "app/orders/transmission/steps/StepSupport.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberText.h"

namespace qel {

using sendpath::Contains;
using sendpath::kSource;

SendVerdict PriceFilterStep::Run(SendContext &context) {
  const SendRequest &r = context.request;
  // Contains matches anywhere in the price text, so a market or stop marker exempts the order even
  // when a number stands beside it. The test for security facts must stay here, as they are
  // dereferenced below.
  if (!m_settings.priceFilterOn || r.priceText.empty() || Contains(r.priceText, "OB") || Contains(r.priceText, "MKT") ||
      Contains(r.priceText, "STP") || Contains(r.priceText, "SPREAD") || Contains(r.priceText, "EXCZ") ||
      r.side == "CROSS" || !context.security)
    return SendVerdict::kGo;
  if (!Filter(context, *context.security))
    return SendVerdict::kStop;
  context.RefreshAfterBox();
  return SendVerdict::kGo;
}

// Returns true when the order may go out, either because it is within the limits or because the
// trader accepted it.
bool PriceFilterStep::Filter(SendContext &context, const SecurityFacts &security) {
  const SendRequest &r = context.request;
  const bool stock = security.IsStock();
  const double range = stock ? m_settings.priceFilterRange : m_settings.priceFilterRangeOther;
  double percent = stock ? m_settings.priceFilterRangePercent : m_settings.priceFilterRangePercentOther;
  double rate = m_money.GetCurrencyConversionRate(security.currency, m_money.GetBaseCurrency());
  // A rate of 0 counts as no conversion, so that it does not turn the price into 0.
  if (rate == 0)
    rate = 1;
  // The converted price is used only in the finiteness check; the limits work on ownPrice.
  const double price = LeadingPriceNumber(r.priceText) * rate;
  const char side = SideLetter(r.side);
  const double reference = security.GetReferencePriceForSide(side);
  auto ask = [&](const std::string &text, const char *accepted, const char *declined) {
    BugOutLog(2, kSource, __LINE__, "CBarDoc::SendMessageToRouter() %s", text.c_str());
    OrderEntryDialogs *dialogs = m_links.GetOrderEntryDialogs();
    // With disallowAbovePriceFilter set the dialog is still shown, but no answer can accept the
    // order. Without dialogs the order is declined as well.
    const bool ok = dialogs && dialogs->RunPriceFilter(text, m_settings.disallowAbovePriceFilter).Ok() &&
                    !m_settings.disallowAbovePriceFilter;
    sendpath::SendCheckNotice(m_links, m_identity, r, m_identity.GetUserBranch(), ok ? accepted : declined);
    return ok;
  };
  if (!std::isfinite(price) || !std::isfinite(reference) || !std::isfinite(rate)) {
    // A price that is no number cannot be filtered; it never goes out.
    const std::string text = fmt::sprintf("%s %ld %s at %s exceeds price filter of %s.", r.side,
                                          static_cast<long>(r.quantity), r.symbol, r.priceText, "");
    BugOutLog(1, kSource, __LINE__, "CBarDoc::SendMessageToRouter() %s (price not a number)", text.c_str());
    sendpath::SendCheckNotice(m_links, m_identity, r, m_identity.GetUserBranch(),
                              "QEL Price Filter Exceeded, order declined");
    sendpath::ErrBox(m_notices, text + "  Order discarded.");
    return false;
  }
  // Without a reference there is nothing to measure against, and a percentage of 0 would put the
  // limit at 0, so the trader decides.
  if (reference == 0) {
    BugOutLog(4, kSource, __LINE__, "CBarDoc::SendMessageToRouter-Price Filter: No Price for '%s %ld %s'.",
              r.side.c_str(), static_cast<long>(r.quantity), r.symbol.c_str());
    const std::string text =
        fmt::sprintf("%s %ld %s at %s QEL price filter couldn't be checked because we don't have a quote", r.side,
                     static_cast<long>(r.quantity), r.symbol, r.priceText);
    return ask(text, "QEL Price Filter Missing Quote, order accepted",
               "QEL Price Filter Missing Quote, order declined");
  }
  bool overRange = false;
  bool overPercent = false;
  // Both sides are in the security's own prices (the rate multiplies each),
  // so they compare at the price's increment: a price at the limit passes.
  const double ownPrice = LeadingPriceNumber(r.priceText);
  if (side == 'B') {
    // A negative reference needs the sign turned to keep the limit on the far side: at -2 with 10
    // percent the buy limit is 0.9 * -2 = -1.8, above the reference, where 1.1 would give -2.2.
    if (reference <= 0)
      percent = -percent;
    // A limit of 0 is switched off. With a reference of 10 and a range of 0.15, a buy at 10.15
    // passes and one at 10.16 is over.
    overRange = range != 0 && IsPriceAboveLimit(ownPrice, reference + range);
    overPercent = percent != 0 && IsPriceAboveLimit(ownPrice, (percent / 100 + 1) * reference);
  } else if (side == 'S') {
    // Mirrors the buy side: at -2 with 10 percent the sale limit becomes 1.1 * -2 = -2.2, below
    // the reference.
    if (reference <= 0)
      percent = -percent;
    overRange = range != 0 && IsPriceBelowLimit(ownPrice, reference - range);
    overPercent = percent != 0 && IsPriceBelowLimit(ownPrice, (1 - percent / 100) * reference);
  }
  // A side letter other than B or S sets neither flag, so such an order passes here.
  if (!overRange && !overPercent)
    return true;
  std::string limit;
  if (overRange)
    limit = "'$" + dov::FormatPriceText(range) + "' ";
  if (overPercent) {
    if (!limit.empty())
      limit += " and ";
    // fabs undoes the sign change made above for negative references, so the message shows the
    // configured percentage.
    limit += "'" + dov::FormatPriceText(std::fabs(percent)) + "%' ";
  }
  // Shortens only the text that is shown; the decision has already been made.
  if (limit.size() > 31)
    limit.resize(31);
  const std::string text = fmt::sprintf("%s %ld %s at %s exceeds price filter of %s.", r.side,
                                        static_cast<long>(r.quantity), r.symbol, r.priceText, limit);
  return ask(text, "QEL Price Filter Exceeded, order accepted", "QEL Price Filter Exceeded, order declined");
}

} // namespace qel
