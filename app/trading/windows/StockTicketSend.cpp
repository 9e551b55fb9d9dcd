/*
 * Sends a finished ticket either as an order or to the RSP desk, and stores the quotes that come
 * back from there. An order goes through locate, group id, destination and strategy link before
 * the user is asked anything, so the questions show the request as it will leave. Each stage can
 * end the send with a refusal or a cancel. On the RSP side an empty route asks for quotes, an
 * arriving answer fills the quote map, and a later order looks up its quote id in that same map.
 */
#include "app/trading/windows/StockTicketSend.h"

#include <cmath>
#include <cstdio>

#include "app/foundation/NewOrderRequest.h"
#include "app/foundation/OrderCodeTables.h"
#include "app/foundation/RouterSafeText.h"
#include "app/foundation/TextUtil.h"
#include "app/trading/windows/StockTicketRequest.h"
#include "libdov/dialect/DovFix.h"
#include "libdov/dialect/Tags.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"

namespace qel {

namespace {

constexpr const char *kTicketSendSource = "StockTicketSend";
constexpr int kTicketLocateCode = 3580;

// Builds a fresh result, so a destination or strategy link noted earlier in the send is not part
// of a refusal.
StockTicketSendResult SendRefused(const std::string &text, StockTicketBox box = StockTicketBox::kError, int focus = 0) {
  StockTicketSendResult result;
  result.end = StockTicketSendEnd::kRefused;
  result.refusal = StockTicketRefusal{.text = text, .box = box, .focus = focus};
  return result;
}

// An input without the callback counts as current. It is asked again after each user question,
// because the ticket may have changed while the question was open.
bool SendStillCurrent(const StockTicketSendInput &input) { return !input.stillCurrent || input.stillCurrent(); }

bool SendEndsWith(const std::string &text, const char *tail) {
  const std::string end(tail);
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

} // namespace

// Changes the request in place: locate, group id and strategy item stay in it even when a later
// step refuses or cancels. The steps depend on their order, since the link needs the resolved
// destination and the confirmation needs the final text.
StockTicketSendResult SendStockTicketOrder(NewOrderRequest &request, const StockTicketSendInput &input,
                                           const OrderEntryRoles &view) {
  StockTicketSendResult result;
  const std::string account = request.GetCustomer();
  const std::string side = request.GetSideText();

  // A self-locating account's short sale names its own locate; the desk
  // may require a locate code with it.
  if (input.located && side.find("SHRT") != std::string::npos && view.accounts.IsSelfLocating(account)) {
    request.SetLocate("SELFLOC");
    // A code of blanks counts as missing. This is tested only for a located short sale of a
    // self-locating account, such as one with the side SSHRT.
    if (input.blockWithNoLocateCode && TrimmedCopy(input.locateCodeText).empty()) {
      BugOutLog(3, kTicketSendSource, __LINE__,
                "CStockPointNClick::SendOrderEx: Short sale blocked with no locate code");
      return SendRefused("Missing required locate code for Short Sale", StockTicketBox::kError, kTicketLocateCode);
    }
  }

  const std::string route = input.routeName;
  // A one-click order skips the confirmation whatever the setting says, but not the QVR question.
  const bool confirm = !input.oneClick && view.accounts.Settings().confirmOrderTransmit;
  std::string groupId;
  // Tests for a prefix: rfind from position 0 can match only at the start. Ping and Spray routes
  // need a group id, and without one the order must not go out.
  if (route.rfind("Ping-", 0) == 0) {
    groupId = view.routes.PingRouteOrderId(route);
    if (groupId.empty()) {
      BugOutLog(1, kTicketSendSource, __LINE__, "CStockPointNClick::SendOrderEx: Could not get Ping ID");
      return SendRefused("Could not get Ping ID. Order not sent.");
    }
  } else if (route.rfind("Spray-", 0) == 0) {
    groupId = view.routes.SprayRouteOrderId(route);
    if (groupId.empty()) {
      BugOutLog(1, kTicketSendSource, __LINE__, "CStockPointNClick::SendOrderEx: Could not get Spray ID");
      return SendRefused("Could not get Spray ID. Order not sent.");
    }
  }
  if (!groupId.empty())
    request.SetPingID(groupId);

  // The route text itself serves when nothing resolves, so a Ping- route can still reach the ping
  // branch further down.
  std::string destination = view.routes.ResolveDestination(route, request.GetSymbol());
  if (destination.empty())
    destination = route;
  result.destination = destination;

  // A MASTER destination takes the chosen strategy, linked by its number.
  const bool linkStrategy = SendEndsWith(destination, "MASTER") && !input.strategyTemplate.empty() &&
                            view.strategies.StrategyTemplateClass(input.strategyTemplate).has_value();
  if (linkStrategy) {
    // The same number goes into the order text, the result and, after a successful send, the
    // strategy reference. It is what ties the acknowledged order to its strategy.
    const int link = view.strategies.NextStrategyLink();
    result.strategyLink = link;
    BugOutLog(4, kTicketSendSource, __LINE__, "CStockPointNClick::SendOrderEx(%d) Link Strategy '%s'", link,
              input.strategyTemplate.c_str());
    std::string free = request.GetOtherItems();
    if (free.size() > 1 && free.back() != ' ')
      free += ' ';
    // With link 7 and branch BR1, the text Z-B becomes Z-B Q-7-BR1. The 95 characters are counted
    // with this item included, so text that fitted before may be refused now.
    free += "Q-" + std::to_string(link) + "-" + request.GetBranch();
    if (free.size() > 95 || !IsRouterSafeText(free, RouterTextBlanks::kAllowed)) {
      BugOutLog(1, kTicketSendSource, __LINE__, "Customer Extra of %zu characters with its strategy link refused",
                free.size());
      return SendRefused("Customer Extra is too long (at most 95 characters).");
    }
    request.SetOtherItems(free);
  }

  std::string source, time;
  // Fills source and time for the send below. The current check comes second, so it runs only
  // after the user has answered.
  if (!view.handOff.AskQvrInformation(request, source, time) || !SendStillCurrent(input)) {
    result.end = StockTicketSendEnd::kCancelled;
    return result;
  }
  if (confirm && (!view.handOff.ConfirmTransmit(request) || !SendStillCurrent(input))) {
    result.end = StockTicketSendEnd::kCancelled;
    return result;
  }

  // Looks at the resolved destination and not at the route typed. Five characters are cut off, so
  // Ping-ABC is looked up as ABC.
  if (destination.rfind("Ping-", 0) == 0) {
    const std::string name = destination.substr(5);
    if (!view.routes.HasPingRoute(name)) {
      BugOutLog(1, kTicketSendSource, __LINE__, "CStockPointNClick::SendOrderEx: Could not find ping route %s",
                name.c_str());
      return result;
    }
    result.end =
        view.handOff.NewPingOrder(name, request, groupId) ? StockTicketSendEnd::kSent : StockTicketSendEnd::kNotSent;
    return result;
  }

  BugOutLog(2, kTicketSendSource, __LINE__, "CStockPointNClick::SendOrderEx() sending order: %s %i %s @ %s",
            side.c_str(), request.GetQuantity(), request.GetSymbol().c_str(), request.GetPriceText().c_str());
  const bool sent = view.handOff.SendNewOrder(request, StockTicketSendArgs(destination, time, source));
  result.end = sent ? StockTicketSendEnd::kSent : StockTicketSendEnd::kNotSent;
  // The reference is registered only once the order has gone, so a failed send leaves no strategy
  // waiting for an acknowledgement.
  if (sent && linkStrategy) {
    BugOutLog(4, kTicketSendSource, __LINE__,
              "CStockPointNClick::SendOrderEx(%d) Link Strategy '%s' Order sent, hold onto strategy for activation "
              "when we get order ack",
              *result.strategyLink, input.strategyTemplate.c_str());
    view.strategies.AddPreassignedStrategyReference(*result.strategyLink, input.strategyTemplate, request.GetBranch(),
                                                    account);
  }
  return result;
}

// Serves two purposes, told apart by the route text: empty asks for quotes, anything else orders
// on a quote. A quote request may lack quantity, side and account. An order needs all three, and
// its quantity must round to at least 1, so 0.4 is refused.
StockTicketSendResult SendStockTicketRsp(const StockTicketRspInput &input, RSPInfoClient &client,
                                         std::map<std::string, RSPQuote> &quotes, RSPQuoteDesk &desk) {
  RSPSecurityFields fields;
  // VOD-L splits into VOD and exchange L. Without a dash the whole text is the symbol, because
  // substr accepts npos as a length, and the exchange is N.
  const size_t dash = input.symbol.find('-');
  fields.symbol = input.symbol.substr(0, dash);
  fields.exchange = dash == std::string::npos ? "N" : input.symbol.substr(dash + 1);
  fields.securityId = input.securityId;
  fields.currency = input.currency;
  if (const std::string quantity = TrimmedCopy(input.quantityText); !quantity.empty()) {
    const auto read = dov::ReadPrice(quantity, "quantity");
    if (!read || *read < 0) {
      // Only unreadable text has an error to log; a negative number was read correctly and holds
      // none.
      if (!read)
        BugOutLog(1, kTicketSendSource, __LINE__, "%s", read.error().Describe().c_str());
      return SendRefused("Invalid Quantity.", StockTicketBox::kWindow, stockticket::kQuantity);
    }
    fields.quantity = *read;
  }
  // An empty or unknown side gives 0 and leaves the field empty, which a quote request accepts and
  // an order does not.
  const char sideCode = input.sideText.empty() ? 0 : GetFixSideCode(input.sideText.c_str());
  if (sideCode)
    fields.sideCode = std::string(1, sideCode);

  StockTicketSendResult result;
  result.destination = input.routeText;
  if (input.routeText.empty()) {
    const std::string quoteId = desk.GetQuoteID();
    // Earlier quotes are dropped even if the request then fails to go out, so an order can find
    // only a quote stored after this point.
    quotes.clear();
    result.end =
        desk.SendQuoteRequest(client, fields, quoteId) ? StockTicketSendEnd::kSent : StockTicketSendEnd::kNotSent;
    return result;
  }
  // An order on a quote needs what any order needs.
  if (std::round(fields.quantity) <= 0)
    return SendRefused("Invalid Quantity.", StockTicketBox::kWindow, stockticket::kQuantity);
  if (fields.sideCode.empty())
    return SendRefused("Invalid Instruction.", StockTicketBox::kWindow);
  if (TrimmedCopy(input.account).empty())
    return SendRefused("Missing Customer.", StockTicketBox::kWindow, stockticket::kAccount);
  // A route without a stored quote sends an empty quote id; the desk's return value decides
  // whether the order counts as sent.
  const auto quote = quotes.find(input.routeText);
  const std::string quoteId = quote != quotes.end() ? quote->second.quoteId : std::string();
  if (!desk.SendOrder(input.routeText, fields, quoteId, input.account))
    return SendRefused("RSP order on " + input.routeText + " was not sent.", StockTicketBox::kWindow);
  result.end = StockTicketSendEnd::kSent;
  return result;
}

// Works all or nothing: the map is written only after the four numbers and the conversion rate
// have proved usable, so a bad answer leaves the previous quote in place.
bool ApplyRspAnswer(const dov::CDovFixExt &answer, const std::string &securityCurrency,
                    const std::function<double(const std::string &, const std::string &)> &rate,
                    std::map<std::string, RSPQuote> &quotes) {
  const auto bid = answer.ReadPriceField(dov::tag::kBidPx);
  const auto offer = answer.ReadPriceField(dov::tag::kOfferPx);
  const auto bidSize = answer.ReadQuantityField(dov::tag::kBidSize);
  const auto offerSize = answer.ReadQuantityField(dov::tag::kOfferSize);
  // Takes the address of an error only where reading failed, since a successful read holds none.
  // The first failure in the order bid, offer, bid size, offer size is logged and ends the work.
  for (const dov::NumberError *error :
       {bid ? nullptr : &bid.error(), offer ? nullptr : &offer.error(), bidSize ? nullptr : &bidSize.error(),
        offerSize ? nullptr : &offerSize.error()}) {
    if (error) {
      BugOutLog(1, kTicketSendSource, __LINE__, "CStockPointNClick::OnQuote %s", error->Describe().c_str());
      return false;
    }
  }
  double factor = 1;
  const std::string currency = answer.GetFieldText(dov::tag::kCurrency);
  if (currency != securityCurrency) {
    // A missing rate function counts as a rate of 0. The test is written as a negation so that NaN
    // is refused along with 0 and negative rates.
    factor = rate ? rate(currency, securityCurrency) : 0;
    if (!(factor > 0)) {
      BugOutLog(1, kTicketSendSource, __LINE__, "CStockPointNClick::OnQuote no conversion rate from '%s' to '%s'",
                currency.c_str(), securityCurrency.c_str());
      return false;
    }
  }
  // Prices are converted but sizes are not: a bid of 100 at a rate of 1.25 is stored as 125. The
  // key is fixed, so a new answer replaces the last one, and an order finds it when its route text
  // equals that name.
  quotes[kRspQuoteName] = RSPQuote{.name = kRspQuoteName,
                                   .bidPrice = *bid * factor,
                                   .offerPrice = *offer * factor,
                                   .bidSize = *bidSize,
                                   .offerSize = *offerSize,
                                   .quoteId = answer.GetFieldText(dov::tag::kQuoteID)};
  return true;
}

} // namespace qel
