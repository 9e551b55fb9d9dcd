// A request made from an order of the day: the order sent again in a
// changed form (a replacement, a copy, a street booking). The request record
// lives below the orders, so the conversion that reads an order lives here.
#include <algorithm>
#include <string>

#include "app/foundation/NewOrderRequest.h"
#include "app/orders/DotOrder.h"
#include "libdov/dialect/DialectCodes.h"

namespace qel {

NewOrderRequest &NewOrderRequest::FromOrder(DotOrder &order, const RequestSender &sender) {
  Clear();
  SetDeliverTo(order.GetDeliverTo());
  SetSideText(order.GetSide());
  SetQuantity(order.GetQuantity());
  SetSymbol(order.GetSymbol());
  SetCapacity(order.GetCapacityLetter());
  SetTimeInForce(order.GetTimeInForce());

  // An order of one of the user's branches goes out under the branch the
  // user works in now.
  const std::string branch = order.GetBranch();
  const bool mine = std::find(sender.branches.begin(), sender.branches.end(), branch) != sender.branches.end();
  SetBranch(mine ? sender.branch : branch);

  // A parent order's instructions belong to its children, not to a copy.
  const bool parent = order.GetMasterOrder() != nullptr;
  if (!parent) {
    SetAllOrNone(order.IsAllOrNone());
    SetNotHeld(order.IsNotHeld());
    SetDoNotIncrease(order.IsDoNotIncrease());
    SetDoNotReduce(order.IsDoNotReduce());
    SetTryToStop(order.IsTryToScale());
    SetNextDaySettlement(order.IsNextDaySettlement());
    SetCashSettlement(order.IsCashSettlement());
    SetSellerDays(order.GetSellerDays());
    SetFlag(kReqBDMarker, order.IsBd());
  }

  const std::string extra = order.GetCustomerExtra();
  ParseCustomerExtra(extra);
  KeepOtherItems(extra, sender.station);

  SetCustomer(order.GetAccount().substr(0, 21));
  SetTrader(sender.traderId);
  SetBasketID(order.GetClearingCode());
  SetRoute(order.GetRoute());

  const std::string price = order.GetPriceText();
  SetPriceText(price.empty() ? nullptr : price.c_str());

  // The order keeps "-" for no listing letter.
  const std::string exchange = order.GetSecurityExchange();
  SetPrimaryExchange(exchange == "-" ? std::string() : exchange);
  SetRoutingID(order.GetRoutingId());
  SetBoothID(order.GetTag5152());
  SetCItem(order.GetExtraItemC());
  SetOpenClose(order.GetOpenClose());
  SetStation(order.GetExtraItemS());
  SetTItem(order.GetExtraItemT());
  SetWItem(dov::dialect::FindTokenValue("W", extra.c_str()));

  SetStrike(order.GetStrike());
  SetMaturity(order.GetExpiryDay(), order.GetExpiryMonth(), order.GetExpiryYear());
  if (order.GetPutCall() == 'P')
    SetPut(1);
  else if (order.GetPutCall() == 'C')
    SetCall(1);

  SetFlag(kReqCustomer, order.IsCustomer());
  SetFlag(kReqFirm, order.IsFirm());
  if (!parent) {
    if (order.IsCovered())
      SetCovered(1);
    if (order.IsUncovered())
      SetUncovered(1);
  }
  SetTextMember(order.GetSenderSubId());
  return *this;
}

} // namespace qel
