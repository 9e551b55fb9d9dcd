/*
 * Turns principal-fill records into text through PrincipalSideOf, PrincipalFillText and
 * PrincipalFillReportText; only the customer-extra string is put together here, for the caller to
 * set in the fill beforehand.
 */
#include "app/trading/pnc/StockPncPrincipalFill.h"

namespace qel {

StockPncPrincipalText BuildActFillOrderText(const StockPncPrincipalFill &fill) {
  const RouterPrincipalSide principal = PrincipalSideOf(fill);
  return {.side = principal.side,
          .principalAccount = principal.principalAccount,
          .branch = principal.branch,
          .text = PrincipalFillText(fill)};
}

std::string ActFillCustomerExtra(const std::string &orderKey, const std::string &printId,
                                 const std::string &ourCapacity, const std::string &locateCode) {
  // Only the first letter of the capacity is used: "Riskless" gives "AY-R".
  std::string extra = "X-" + orderKey + " G-" + printId + " AY-" + ourCapacity.substr(0, 1);
  if (!locateCode.empty())
    extra += " AX-" + locateCode;
  return extra;
}

std::string BuildActFillReportText(const StockPncFillReport &report) { return PrincipalFillReportText(report); }

} // namespace qel
