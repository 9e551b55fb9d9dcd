/*
 * Turns one checked import row into the request and the send arguments of an order.
 * FillImportOrderRequest merges three sources: the row's own values come first, the dialog's
 * choices fill its gaps, and the customer's record gives capacity and delivery. The row must
 * already be completed by the row check, since the order symbol and the option series are taken
 * from it as they stand.
 */
#include "app/trading/fx/OrderImportSend.h"

#include <fmt/printf.h>

#include "app/foundation/OrderCodeTables.h"
#include "app/foundation/OrderTicketUtil.h"
#include "app/foundation/TextUtil.h"
#include "app/orders/transmission/PriceText.h"

namespace qel {

namespace {

// The length test comes first because size() is unsigned: for a shorter text the subtraction would
// wrap round to a huge position.
bool ImportSendEndsWithMaster(const std::string &text) {
  return text.size() >= 6 && text.compare(text.size() - 6, 6, "MASTER") == 0;
}

} // namespace

void FillImportOrderRequest(const ImportOrderRow &row, const ImportSendChoices &choices,
                            const ImportSendIdentity &identity, const ImportSendCustomer &customer,
                            const std::string &destination, NewOrderRequest &request) {
  // Lets a caller reuse one request: flags that are set only under a condition below would
  // otherwise survive from the previous row.
  request.Clear();
  const std::string tif = row.tif.empty() ? choices.tif : GetTifEntryName(row.tif.c_str());
  const std::string branch = row.branch.empty() ? choices.branch : row.branch;
  const std::string side = ImportInstructionToSide(row.instruction);
  std::string extra =
      ImportCustomerExtraWithMarker(row.customerExtra, choices.driver && (ImportSendEndsWithMaster(row.route) ||
                                                                          ImportSendEndsWithMaster(destination)));
  if (row.expirationDay > 0)
    extra += fmt::sprintf(" OD-%i", row.expirationDay);
  // A currency booking sends its rate exactly as read, without the price rules applied to other
  // rows.
  const std::string price = row.route == "FXECHO" ? row.priceText : NormalizePriceText(row.priceText, false, false);
  request.SetPriceText(price.c_str());
  // The price before the customer extra (setting it clears the letter
  // marks the extra sets), the extra before the rest (reading it fills
  // fields the row then sets).
  const std::string others = TrimmedCopy(ApplyCustomerExtraText(request, extra.substr(0, 95), ""));
  request.SetOtherItems(others);
  request.SetTrader(identity.trader.substr(0, 7));
  request.SetTimeInForce(tif);
  request.SetSideText(side.substr(0, 23));
  // B and C both become the side BUY, so this mark is what tells a cover from a plain buy.
  if (row.instruction == "C")
    request.SetMark3(1);
  request.SetQuantity(row.quantity);
  request.SetSymbol(row.orderSymbol.substr(0, 63));
  request.SetRoute(row.route.substr(0, 11));
  request.SetBranch(branch.substr(0, 7));
  request.SetCustomer(row.customer.substr(0, 21));
  request.SetDeliverTo((customer.deliverTo.empty() ? identity.firm : customer.deliverTo).substr(0, 3));
  if (row.IsOptionRow()) {
    if (row.type == 'C')
      request.SetCall(1);
    else
      request.SetPut(1);
    request.SetMaturity(row.expirationDay > 0 ? row.expirationDay : 0,
                        row.expirationMonth > 0 ? row.expirationMonth : 0,
                        row.expirationYear > 0 ? row.expirationYear : 0);
    if (row.strike > 0)
      request.SetStrike(row.strike);
    if (row.openClose == 'O' || row.openClose == 'C')
      request.SetOpenClose(row.openClose);
    request.SetFlag(customer.typeLetter == 'P' ? kReqPrincipal : kReqCustomer, 1);
  } else {
    request.SetCapacity(customer.typeLetter);
    // For a stock GTC order a buy sets the flag to 1 and other sides write 0; option rows never
    // get here.
    if (tif == "GTC")
      request.SetDoNotReduce(side.starts_with('B') ? 1 : 0);
  }
  if (choices.located && row.IsStockRow() && side.find("SHRT") != std::string::npos && customer.selfLocate)
    request.SetLocate("SELFLOC");
  // A negative settlement matches no branch and leaves the request's terms unset.
  if (row.settlement == 0)
    request.SetCashSettlement(1);
  else if (row.settlement == 1)
    request.SetNextDaySettlement(1);
  else if (row.settlement >= 2)
    request.SetSellerDays(row.settlement);
}

NewOrderArgs ImportOrderArgs(const ImportOrderRow &row) {
  return {.route = row.route,
          .rateLimitFlag = 0,
          .creditCheck = true,
          .limitCheck = true,
          .infoTime = row.infoTime,
          .infoSource = row.infoSource};
}

} // namespace qel
