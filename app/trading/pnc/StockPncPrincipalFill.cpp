#include "app/trading/pnc/StockPncPrincipalFill.h"

#include <cstdio>

#include "libdov/text/NumberReaders.h"

namespace qel {

StockPncPrincipalText BuildActFillOrderText(const StockPncPrincipalFill &fill) {
  StockPncPrincipalText out;
  if (fill.orderBuy) {
    out.side = fill.crossShort ? "SSHRT" : "SL";
    out.branch = fill.sellBranch;
    out.principalAccount = fill.sellCustomer;
  } else {
    out.side = "BUY";
    out.branch = fill.buyBranch;
    out.principalAccount = fill.buyCustomer;
  }
  std::string settle = "DAY ";
  if (fill.cashSettlement)
    settle += "CASH ";
  if (fill.nextDaySettlement)
    settle += "ND ";
  if (fill.sellerDays > 0)
    settle += "SELLER " + std::to_string(fill.sellerDays) + " ";
  settle += "P";
  out.text = fill.firm + "\n" + out.branch + " !SEQ!\nFILL_ORDER " + fill.orderAccount + "\n" + out.side + "\n" +
             std::to_string(fill.quantity) + " " + fill.symbol + " " + fill.ticketPriceText + "\n" + settle + "\n\n" +
             out.principalAccount + "." + fill.trader +
             (fill.customerExtra.empty() ? std::string() : " " + fill.customerExtra) + "\n";
  return out;
}

std::string ActFillCustomerExtra(const std::string &orderKey, const std::string &printId,
                                 const std::string &ourCapacity, const std::string &locateCode) {
  std::string extra = "X-" + orderKey + " G-" + printId + " AY-" + ourCapacity.substr(0, 1);
  if (!locateCode.empty())
    extra += " AX-" + locateCode;
  return extra;
}

std::string BuildActFillReportText(const StockPncFillReport &r) {
  const auto price = dov::ReadPrice(r.orderPriceText, "order price", dov::ReadMode::kPrefix);
  char time[16];
  std::snprintf(time, sizeof time, "%02d%02d%02d", r.hour % 100, r.minute % 100, r.second % 100);
  return r.stamp + r.branch + " " + std::to_string(r.sequence) + "\n" + r.sideWord + "\n" + std::to_string(r.quantity) +
         " " + r.symbol + " " + r.ticketPriceText + "\nON " + r.orderPriceText + (price && *price > 0 ? " LMT" : "") +
         "\nFILLS " + r.timeInForce + "\n\n000 " + r.mmid + "0 /0 " + time + "\n";
}

} // namespace qel
