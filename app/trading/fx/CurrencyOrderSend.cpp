/*
 * Turns a checked currency entry and the chosen side's quote into an order message in two steps.
 * FillCurrencyOrderRequest fills a request; FormatCurrencyOrderMessage passes that request through
 * a record into a message and then sets the fields that make it a foreign-exchange order. The
 * request is what the two steps share, so it must be filled first.
 */
#include "app/trading/fx/CurrencyOrderSend.h"

#include <optional>

#include "app/foundation/OrderTicketUtil.h"
#include "app/foundation/TextUtil.h"
#include "libdov/dialect/Tags.h"
#include "libdov/dialect/ZovevFix.h"
#include "libdov/dialect/ZovevOrder.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"

namespace qel {

namespace {

constexpr const char *kCurrencyOrderSendSource = "FxTrade";

} // namespace

bool FillCurrencyOrderRequest(const CurrencyOrderEntry &entry, const CurrencySideQuote &quote, bool tPlus3,
                              const CurrencyOrderIdentity &identity, NewOrderRequest &request) {
  const dov::NumberOr<double> entered = dov::ReadPrice(entry.quantityText, "currency quantity");
  if (!entered)
    return false;
  const std::optional<int32_t> quantity = CurrencyOrderQuantity(entry.pair, entry.flipped, *entered, quote.price);
  if (!quantity)
    return false;
  // Clearing comes after both early returns, so a refused amount leaves the caller's request as it
  // was.
  request.Clear();
  const std::string extra =
      CurrencyOrderExtra(quote.valueDate, *entered, entry.account, entry.pair, entry.flipped, tPlus3);
  // The price first: setting it clears the letter marks the extra sets.
  request.SetPriceText(dov::FormatPriceText(quote.price).c_str());
  request.SetOtherItems(TrimmedCopy(ApplyCustomerExtraText(request, extra, "")));
  request.SetSideText(entry.sideText);
  request.SetBranch(entry.branch);
  request.SetSymbol(entry.pair + " CURRENCY");
  request.SetCustomer(entry.account);
  request.SetTrader(identity.trader);
  request.SetTimeInForce("DAY");
  const std::string routing = TrimmedCopy(entry.routing);
  // DEFAULT stands for the route that came with the chosen quote; another routing is used as
  // typed, less its outer blanks.
  request.SetRoute(routing == "DEFAULT" ? quote.route : routing);
  request.SetDeliverTo(identity.deliverTo);
  request.SetCapacity(identity.capacity);
  request.SetQuantity(*quantity);
  return true;
}

std::string FormatCurrencyOrderMessage(NewOrderRequest &request, const std::string &branch, bool tPlus3,
                                       const std::string &quoteId) {
  dov::ZovevOrder record;
  if (!request.ToZovevOrder(record, ""))
    return {};
  dov::CZovevFIX message(dov::CZovevFIX::kOrder);
  if (message.LoadFromZovevOrder(record) < 0) {
    BugOutLog(2, kCurrencyOrderSendSource, __LINE__, "currency order: the message could not be built");
    return {};
  }
  // These are set after loading so that they stand whatever the record held: the request says DAY,
  // for example, while the message must carry time in force 4, fill or kill.
  message.SetField(dov::tag::kMsgType, "D");
  message.SetField(dov::tag::kOrdType, "F");
  message.SetField(dov::tag::kSecurityType, "FOR");
  message.SetField(dov::tag::kHandlInst, "1");
  message.SetField(dov::tag::kTimeInForce, "4");
  message.SetField(dov::tag::kText, "Pending");
  // The id is today's date code, the branch and the literal text !SEQ!, so for branch AB12 it ends
  // in -AB12-!SEQ!.
  message.SetField(dov::tag::kClOrdID, dov::CDovFix::TodayDateCode() + "-" + branch + "-!SEQ!");
  message.RemoveField(dov::tag::kBranch);
  message.RemoveField(dov::tag::kSequence);
  if (tPlus3)
    message.SetField(dov::tag::kSettlementText, "T+3");
  // A price taken from the security instead of a dealer has no quote id; the field is then left
  // out, not sent empty.
  if (!quoteId.empty())
    message.SetField(dov::tag::kQuoteID, quoteId);
  std::string text;
  message.Format(text, false);
  return text;
}

} // namespace qel
