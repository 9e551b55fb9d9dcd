// Sending a pair's orders: the wave (the driving leg first, or both legs
// together), the text order record of a leg order, and the collection's
// pair-level checks, confirmation and hand-over to the document's one send
// path.
//
// Every text of a leg order reaches the router inside the order text: a value
// holding a line end or another control character would end a line of it, and
// one past its field's width would be cut to another account, symbol or
// route. Such an order is refused before anything is sent: the user is told
// (ArbError) and the pair paused.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fmt/printf.h>
#include <limits>
#include <optional>
#include <string>

#include "app/foundation/MessageBoxes.h"
#include "app/foundation/OrderCodeTables.h"
#include "app/foundation/RouteTables.h"
#include "app/marketdata/securities/Security.h"
#include "app/orders/transmission/OrderTransmission.h"
#include "app/orders/transmission/PriceText.h"
#include "app/orders/transmission/SendContext.h"
#include "app/tools/pairs/Arb.h"
#include "app/tools/pairs/ArbCollection.h"
#include "libdov/dialect/OrderText.h"
#include "libdov/dialect/ZovevFix.h"
#include "libdov/log/BugOut.h"
#include "libdov/ordertext/ZovevText.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

// Log lines written here carry this source name, not the name of the file they stand in, while the
// line number is this file's own.
constexpr const char *kArbSendingSource = "Arb.cpp";
constexpr const char *kArbErrorTitle = "Arb Error";
// A pair whose locate code is exactly this word skips the easy-to-borrow lookup in SendLegOrder.
constexpr const char *kSelfLocate = "SELFLOC";

// Widths of the record's texts in the order text.
constexpr size_t kLegBranchWidth = 7;
constexpr size_t kLegTraderWidth = 9;
constexpr size_t kLegFirmWidth = 7;
constexpr size_t kLegAccountWidth = 20;
constexpr size_t kLegSideWidth = 23;
constexpr size_t kLegSymbolWidth = 19;
constexpr size_t kLegPriceWidth = 31;
constexpr size_t kLegRouteWidth = 15;
// Unlike the widths above, this one cuts: SendLegOrder shortens routing2 to it, while the full
// route is held to kLegRouteWidth.
constexpr size_t kLegRoutingWidth = 7;
// The order text writes at most this much of the customer line's items.
constexpr size_t kLegItemsWidth = 127;

// NaN and infinity become 0, which the callers read as "no price": SendOrder then falls back to
// the last trade, and an option leg's text becomes "_".
double SendingQuote(double value) { return std::isfinite(value) ? value : 0; }

// A wave's quantity as an order carries it: the whole part, when it fits.
std::optional<int32_t> SendingWholeQuantity(double quantity, const Arb &pair, const char *leg) {
  // Truncation goes toward zero, so 250.9 becomes 250 and 0.7 becomes 0. Negative values pass as
  // well; the callers sort them out with their own tests.
  const double whole = std::isfinite(quantity) ? std::trunc(quantity) : quantity;
  // The range has to be tested on the double, before the cast: converting a value int32_t cannot
  // hold is undefined behaviour in C++.
  if (!std::isfinite(whole) || whole > std::numeric_limits<int32_t>::max() ||
      whole < std::numeric_limits<int32_t>::min()) {
    BugOutLog(1, kArbSendingSource, __LINE__, "Arb::SendWave() %s: %s quantity %f is no order quantity: wave not sent",
              pair.m_key.c_str(), leg, quantity);
    return std::nullopt;
  }
  return static_cast<int32_t>(whole);
}

// A way out of a wave that sent nothing: a pair still being evaluated goes
// back to being monitored; a pair a refusal stopped stays complete.
bool SendingNothingSent(Arb &pair) {
  // Without this step the pair would stay in the evaluated state, and SendWave, which accepts only
  // a monitored pair, would turn away its later waves.
  if (pair.m_status == kArbBeingEvaluated)
    pair.m_status = kArbBeingMonitored;
  return false;
}

// The wave's own answer to a refused leg: the box and the pause, unless the
// check that refused already stopped or paused the pair (and told the user).
bool SendingPauseAfterRefusal(Arb &pair, const PairRoles &host, const char *text) {
  // SendOrder's own checks show a box and pause or stop the pair before returning false. A router
  // refusal does neither there, so that is the case this box and pause answer.
  if (pair.m_active && !pair.m_paused) {
    host.notices.MessageBox(text, kProgramTitle, plat::kMbOk);
    pair.PauseArb(true);
  }
  return SendingNothingSent(pair);
}

// One line of the confirmation box, for example "BUY TO COVER 300 XYZ at <price> to <route>". The
// price comes from the parsed price type, so the user sees what the order text was understood to
// mean.
std::string SendingConfirmLine(const dov::ZovevOrder &record, const ArbItem &leg) {
  return fmt::sprintf("%s%s %ld %s at %s to %s", record.side, leg.m_toCover ? " TO COVER" : "",
                      static_cast<long>(record.quantity), leg.m_symbol,
                      dov::FormatOrderPrice(record.priceType, 0, true), record.changedRouting);
}

// An option leg's price: rounded half up to the cent, two decimals kept;
// "_" for no price.
std::string SendingOptionPriceText(double price) {
  if (price == 0)
    return "_";
  // Half a cent is added away from zero and the text is then cut, not rounded again: 1.237 becomes
  // 1.242 and is cut to 1.24, and -1.237 becomes -1.24 in the same way.
  std::string text = dov::FormatDoubleTrimmed(price < 0 ? price - 0.005 : price + 0.005);
  const size_t point = text.find('.');
  // The cut keeps the point and two digits. For "1.242" the point is at 1 and the size 5 is above
  // 4, so four characters stay; a shorter text is left as it is.
  if (point != std::string::npos && text.size() > point + 3)
    text.resize(point + 3);
  if (!text.empty() && text.back() == '.')
    text.pop_back();
  return text;
}

// Why the record cannot go out as a text order; nullopt when it can.
std::optional<std::string> SendingBadField(const dov::ZovevOrder &record) {
  struct Field {
    const char *name;
    const std::string *text;
    size_t width;
  };
  // The table points into the record, so it must not outlive the call. Its order decides which
  // fault is reported when there are several.
  const Field fields[] = {
      {"branch", &record.branch, kLegBranchWidth},
      {"trader", &record.onBehalfOfSubId, kLegTraderWidth},
      {"firm", &record.destination, kLegFirmWidth},
      {"account", &record.onBehalfOfCompId, kLegAccountWidth},
      {"side", &record.side, kLegSideWidth},
      {"symbol", &record.symbol, kLegSymbolWidth},
      {"price", &record.priceText, kLegPriceWidth},
      {"route", &record.changedRouting, kLegRouteWidth},
      {"item list", &record.customerExtra, kLegItemsWidth},
  };
  for (const Field &field : fields) {
    // The cast to unsigned char matters: where char is signed, bytes from 0x80 up would be
    // negative, fall below 0x20 and be refused as control characters. Tabs are refused along with
    // line ends.
    const bool control = std::any_of(field.text->begin(), field.text->end(), [](char c) {
      const auto byte = static_cast<unsigned char>(c);
      return byte < 0x20 || byte == 0x7F;
    });
    if (control)
      return fmt::sprintf("the %s holds a line end or control character", field.name);
    // A text of exactly the field's width passes: a route of 15 characters goes out, one of 16 is
    // refused. The message names the field but does not repeat its value.
    if (field.text->size() > field.width)
      return fmt::sprintf("the %s is longer than %d characters", field.name, static_cast<int>(field.width));
  }
  return std::nullopt;
}

void SendingSetItem(dov::ZovevOrder &record, const char *key, const std::string &value) {
  dov::SetCustomerExtraValue(key, value.c_str(), record);
}

// Driving leg first: one order now, the other leg follows the fills.
bool SendDrivingLegFirst(ArbOwner &collection, Arb &pair) {
  const int driving = pair.GetDriverLegNumber();
  const int hedging = driving == 1 ? 2 : 1;
  // The driver is sized first and its truncated quantity feeds the hedge's sizing. If the driver
  // comes to 250.9, the hedge is worked out against the 250 that can really be ordered.
  const std::optional<int32_t> driverQuantity =
      SendingWholeQuantity(collection.GetLegQuantity(pair, driving, 0, true), pair, "driving leg");
  if (!driverQuantity)
    return SendingNothingSent(pair);
  const std::optional<int32_t> hedgeQuantity =
      SendingWholeQuantity(collection.GetLegQuantity(pair, hedging, *driverQuantity, true), pair, "hedge leg");
  if (!hedgeQuantity)
    return SendingNothingSent(pair);
  // Only two zeros end the wave here. With one leg at zero the wave goes on with the other.
  if (*driverQuantity == 0 && *hedgeQuantity == 0)
    return SendingNothingSent(pair);
  // Both planned quantities are recorded, though only one leg is sent now. They are written before
  // the order is built, so they stay on the pair even if it is then refused.
  pair.m_driverWaveQuantity = *driverQuantity;
  pair.m_hedgeWaveQuantity = *hedgeQuantity;

  // The hedge leg goes out in this wave only when the driver has nothing to send: driver 0 and
  // hedge 300 gives one hedge order of 300.
  const bool drivingOut = *driverQuantity > 0;
  ArbItem &leg = drivingOut ? pair.GetDriverItem() : pair.GetHedgeItem();
  dov::ZovevOrder record;
  std::string priceText;
  if (!Arb::SendLegOrder(&collection, &leg, drivingOut ? driving : hedging, &pair, record,
                         drivingOut ? *driverQuantity : *hedgeQuantity, priceText))
    return SendingNothingSent(pair);
  // This test needs the limit price that SendLegOrder has just parsed into the record, so it
  // cannot move ahead of that call. A pair in the money skips it.
  if (!pair.m_inTheMoney && !pair.IsWithinBidOfferPct(&leg, record.priceType.limit))
    return SendingNothingSent(pair);
  // An empty confirmation text makes SendOrder send without asking.
  const std::string confirm = pair.m_confirmFx ? SendingConfirmLine(record, leg) : std::string();
  if (!collection.SendOrder(leg, pair, record, priceText, confirm))
    return SendingPauseAfterRefusal(pair, collection.GetHost(), "Pairs leg not sent.");
  pair.m_status = kArbOrdersSent;
  if (drivingOut) {
    // The sum is taken in 64 bits so that adding two 32-bit counts cannot overflow. Past the
    // maximum the count keeps its old value and the event is logged; the wave still reports
    // success, because the order has already gone.
    const int64_t sent = static_cast<int64_t>(pair.m_driverSentQuantity) + *driverQuantity;
    if (sent > kArbQuantityMax)
      BugOutLog(1, kArbSendingSource, __LINE__, "Arb::SendWave() %s: driving quantity sent %lld is past its count",
                pair.m_key.c_str(), static_cast<long long>(sent));
    else
      pair.m_driverSentQuantity = static_cast<int32_t>(sent);
  }
  return true;
}

// Both legs in one wave; the second only when the first went out.
bool SendBothLegsTogether(ArbOwner &collection, Arb &pair) {
  const bool firstDrives = pair.GetDriverLegNumber() == 1;
  std::optional<int32_t> first;
  std::optional<int32_t> second;
  // Whichever leg drives is sized first, and the other is sized from its whole quantity, as in the
  // driving-leg-first wave. The second call is skipped when the first gives no usable quantity.
  if (firstDrives) {
    first = SendingWholeQuantity(collection.GetLegQuantity(pair, 1, 0, true), pair, "leg 1");
    if (first)
      second = SendingWholeQuantity(collection.GetLegQuantity(pair, 2, *first, true), pair, "leg 2");
  } else {
    second = SendingWholeQuantity(collection.GetLegQuantity(pair, 2, 0, true), pair, "leg 2");
    if (second)
      first = SendingWholeQuantity(collection.GetLegQuantity(pair, 1, *second, true), pair, "leg 1");
  }
  if (!first || !second)
    return SendingNothingSent(pair);
  const int32_t q1 = *first;
  const int32_t q2 = *second;
  if (q1 == 0 && q2 == 0)
    return SendingNothingSent(pair);

  dov::ZovevOrder record1;
  dov::ZovevOrder record2;
  std::string price1;
  std::string price2;
  // The item is looked up again by its own symbol. If that finds nothing the pair is paused, and
  // nothing has been sent yet.
  ArbItem *leg1 = pair.FindItemBySymbol(pair.m_item1.m_symbol);
  if (!leg1) {
    pair.PauseArb(true);
    return SendingNothingSent(pair);
  }
  // Both legs' records are built before either is sent. A bad price, route or text in leg 2
  // therefore stops the wave while leg 1 is still unsent; building leg 2 after sending leg 1 would
  // leave the pair one-sided.
  if (q1 > 0 && !Arb::SendLegOrder(&collection, leg1, 1, &pair, record1, q1, price1))
    return SendingNothingSent(pair);
  // Wave and sent quantities are kept by role, not by leg number, so leg 1's quantity lands in the
  // hedge's field when leg 2 drives.
  const bool leg1Drives = leg1 == &pair.GetDriverItem();
  (leg1Drives ? pair.m_driverWaveQuantity : pair.m_hedgeWaveQuantity) = q1;
  ArbItem *leg2 = pair.FindItemBySymbol(pair.m_item2.m_symbol);
  if (!leg2) {
    pair.PauseArb(true);
    return SendingNothingSent(pair);
  }
  if (q2 > 0 && !Arb::SendLegOrder(&collection, leg2, 2, &pair, record2, q2, price2))
    return SendingNothingSent(pair);
  const bool leg2Drives = leg2 == &pair.GetDriverItem();
  (leg2Drives ? pair.m_driverWaveQuantity : pair.m_hedgeWaveQuantity) = q2;

  std::string confirm;
  if (pair.m_confirmFx) {
    if (record1.quantity > 0)
      confirm += SendingConfirmLine(record1, *leg1);
    // The line break is added even when one leg has no line. It also keeps the text non-empty, so
    // a pair with m_confirmFx set is always asked.
    confirm += "\r\n";
    if (record2.quantity > 0)
      confirm += SendingConfirmLine(record2, *leg2);
  }
  bool sent1 = false;
  bool sent2 = false;
  // Leg 2 goes alone only when leg 1's quantity is exactly 0. With a negative q1 neither branch
  // sends, and the wave ends as a refusal below.
  if (q1 > 0) {
    sent1 = collection.SendOrder(*leg1, pair, record1, price1, confirm);
    // The user confirmed both lines with the first.
    if (sent1 && q2 > 0)
      sent2 = collection.SendOrder(*leg2, pair, record2, price2, "");
  } else if (q1 == 0 && q2 > 0) {
    sent2 = collection.SendOrder(*leg2, pair, record2, price2, confirm);
  }
  // One leg sent is enough for the wave to count as sent. If leg 2 fails after leg 1 went out, the
  // result is still true and only leg 1's sent quantity is written, since its order cannot be
  // taken back here.
  if (!sent1 && !sent2)
    return SendingPauseAfterRefusal(pair, collection.GetHost(), "Pairs trade not sent.");
  pair.m_status = kArbOrdersSent;
  if (sent1)
    (leg1Drives ? pair.m_driverSentQuantity : pair.m_hedgeSentQuantity) = q1;
  if (sent2)
    (leg2Drives ? pair.m_driverSentQuantity : pair.m_hedgeSentQuantity) = q2;
  return true;
}

} // namespace

// Runs the gates, then hands the pair to one of the two wave forms. The gates change nothing on
// the pair, so a call turned away by them can simply be repeated later. The result is true only
// when at least one order went out.
bool Arb::SendWave(ArbOwner *collection, Arb *pair) {
  if (!pair || !collection)
    return false;
  if (pair->m_idle || !pair->m_started || pair->m_paused)
    return false;
  if (collection->NoOrdersOnCrossedQuote() && pair->IsQuoteCrossed())
    return false;
  const PairRoles &host = collection->GetHost();
  if (collection->NoOrdersOutsideOfMarketHours() &&
      (host.clock.IsBeforeMarketOpen() || host.clock.IsAfterMarketClose()))
    return false;
  // Only an active pair in the monitored state may start a wave, which keeps a pair whose orders
  // are already sent from sending again until its status is set back.
  if (pair->m_status != kArbBeingMonitored || !pair->m_active)
    return false;
  // A pair out of the money may trade only if it has a bid/offer percentage of at least 0.01 set.
  if (!pair->m_inTheMoney && pair->m_alwaysBidOfferMaxPct < 0.01)
    return false;
  if (pair->HasCrossCurrencyLeg()) {
    // Its figures convert through the document's rate, not the leg's own
    // quotes, which is not good enough to trade on.
    BugOutLog(2, kArbSendingSource, __LINE__, "Arb::SendWave() %s: a leg is in a third currency: no wave",
              pair->m_key.c_str());
    return false;
  }
  // From here on a second call for the same pair is turned away by the status test above. Each way
  // out of the two functions below must therefore either set kArbOrdersSent or pass through
  // SendingNothingSent.
  pair->m_status = kArbBeingEvaluated;
  // Only the value 1 sends both legs together; every other value means the driving leg goes first.
  if (pair->m_sellFirstBuyFirstOrTogether == 1)
    return SendBothLegsTogether(*collection, *pair);
  return SendDrivingLegFirst(*collection, *pair);
}

// Builds and checks the leg's order but sends nothing; the caller passes the result to ArbOwner's
// SendOrder. On false the record may be half filled and must not be used. Except for bad
// arguments, a false return means the user was told and the pair stopped (price, route) or paused
// (unfit text).
bool Arb::SendLegOrder(ArbOwner *collection, ArbItem *leg, int legNumber, Arb *pair, dov::ZovevOrder &order,
                       int32_t quantity, std::string &priceText) {
  if (!collection || !leg || !pair || (legNumber != 1 && legNumber != 2))
    return false;
  const PairRoles &host = collection->GetHost();
  Arb &arb = *pair;
  const bool first = legNumber == 1;
  // The record is reset so that flags and items of an earlier use cannot leak into this order; the
  // flags below are only ever added with |=.
  order = dov::ZovevOrder{};
  order.branch = arb.m_branch;
  order.onBehalfOfSubId = host.station.GetTraderId();

  // The account: the document's account for the order's symbol, else the
  // pair's account of the leg.
  std::string orderSymbol = leg->m_root;
  // For an option, the root symbol from its security is used to find the account. It serves the
  // lookup only: the order itself carries the leg's m_root.
  if (leg->m_putCall != 0 && leg->m_security) {
    const std::string root = host.securities.GetOptionRootSymbol(*leg->m_security);
    if (!root.empty())
      orderSymbol = root;
  }
  std::string account;
  std::string firm;
  char code = 0;
  // Account, firm and code come from one source and are not mixed. If the document names an
  // account but no customer is found for it, the firm stays empty and the code 0, rather than
  // taking the pair's values.
  if (const std::optional<std::string> symbolAccount = host.customers.FindSymbolAccount(orderSymbol)) {
    account = *symbolAccount;
    if (const std::optional<PairCustomer> customer = host.customers.FindOrAddKtwCustomer(account)) {
      firm = customer->firm;
      code = customer->accountIdCode;
    }
  } else {
    account = first ? arb.m_customer1 : arb.m_customer2;
    firm = first ? arb.m_firm1 : arb.m_firm2;
    code = static_cast<char>(first ? arb.m_accountIdCode1 : arb.m_accountIdCode2);
  }
  const std::string side = GetSideWord(leg->m_side, 1);
  // The account is stored twice: the width check reads onBehalfOfCompId, while SendOrder uses
  // account for the dollar limit and the request. The two must stay equal.
  order.account = account;
  order.onBehalfOfCompId = account;
  order.destination = firm;
  order.tif = "DAY";
  order.side = side;
  order.quantity = quantity;
  order.symbol = leg->m_root;

  if (leg->m_putCall == 0) {
    order.capacity = AdjustCapacityForShortExempt(code, side.c_str(), 0, nullptr);
  } else {
    order.flags |= leg->m_putCall == 'P' ? dov::kOrdPut : dov::kOrdCall;
    // The customer's position decides between opening and closing first. Any answer other than 'O'
    // or 'C' falls back to the leg's own setting, and if that is neither, no flag is set.
    char effect = host.customers.GetPositionEffect(account, side, quantity, leg->m_underscoreSymbol);
    if (effect != 'O' && effect != 'C')
      effect = static_cast<char>(leg->m_openClose);
    if (effect == 'O')
      order.flags |= dov::kOrdOpen;
    else if (effect == 'C')
      order.flags |= dov::kOrdClose;
    order.maturityDay = static_cast<int8_t>(leg->m_expiryDay);
    order.maturityMonth = leg->m_expiryMonth;
    order.maturityYear = leg->m_expiryYear;
    order.strike = leg->m_strike;
    // Code 'P' sets the firm flag alone. Any other code, 0 included, sets the customer flag, and
    // 'W' or '*' adds kOrdBd to it.
    if (code == 'P') {
      order.flags |= dov::kOrdFirm;
    } else {
      order.flags |= dov::kOrdCust;
      if (code == 'W' || code == '*')
        order.flags |= dov::kOrdBd;
    }
  }

  // The price text.
  std::string text;
  if (leg->m_priceType == 1) {
    text = "MKT";
  } else if (leg->m_priceType == 2) {
    text = "MKT CLO";
  } else {
    // Every price type other than 1 and 2 is priced by the collection.
    const double price = SendingQuote(collection->GetLegOrderPrice(arb, legNumber));
    text = leg->m_putCall == 0 ? dov::FormatPriceText(price) : SendingOptionPriceText(price);
  }
  priceText = NormalizePriceText(text, false, false);
  if (priceText.empty()) {
    host.notices.ErrBox(
        fmt::sprintf("Invalid Price for Leg order.  Pairs leg order not sent in Arb '%s' with ArbID '%s'.",
                     arb.m_description, arb.m_arbID),
        kArbErrorTitle);
    arb.StopArb("Invalid price");
    return false;
  }
  order.priceType = dov::OrderPriceType{};
  // The type is parsed from the normalized text, the same text the order carries, so the two
  // agree. The limit found here is used later for the bid/offer test and as the leg's last sent
  // price.
  dov::ParseOrderTypeWords(order.priceType, priceText.c_str());
  order.priceText = priceText;

  // The order's items.
  if (leg->m_toCover) {
    std::string instructions;
    order.ReplaceCustomerExtra(NormalizeInstructionText(instructions, true));
  }
  if (leg->m_putCall != 0)
    SendingSetItem(order, "OD", fmt::sprintf("%i", leg->m_expiryDay));
  SendingSetItem(order, "G", arb.m_arbID);
  SendingSetItem(order, "S", host.station.GetStationId());
  if (!arb.m_locateCode.empty() && side.find("SSHRT") != std::string::npos)
    SendingSetItem(order, "A", arb.m_locateCode);
  // The entry must cover what was already sent plus this order: with 10000 available and 9800
  // sent, an order of 200 passes and one of 201 does not. The sum is taken in 64 bits so it cannot
  // overflow.
  if (arb.m_locateCode != kSelfLocate) {
    const std::optional<PairEasyToBorrow> borrow = host.customers.FindEasyToBorrow(leg->m_root);
    if (borrow && borrow->quantity >= static_cast<int64_t>(borrow->quantitySent) + quantity)
      SendingSetItem(order, "A", host.router.MakeTodayOrderKey(leg->m_root, order.branch));
  }

  // The route.
  const std::string destination =
      host.router.ResolveDestination(first ? arb.m_route1 : arb.m_route2, leg->m_root, leg->m_isOption != 0, true);
  // This is a prefix test, so any resolved name beginning with "MASTER" counts as no usable route,
  // just like an empty one.
  if (destination.empty() || destination.compare(0, 6, "MASTER") == 0) {
    host.notices.ErrBox(fmt::sprintf("Invalid Route.  Pairs leg order not sent in Arb '%s' with ArbID '%s'.",
                                     arb.m_description, arb.m_arbID),
                        kArbErrorTitle);
    arb.StopArb("Invalid route");
    return false;
  }
  const std::string &maxShow = first ? arb.m_maxShow1 : arb.m_maxShow2;
  if (IsElectronicRoute(destination) && !maxShow.empty()) {
    // The displayed quantity is sent only when smaller than the order: 100 of 500 is sent, 500 of
    // 500 is not. A text that cannot be read is logged and the order goes on without the item.
    const dov::NumberOr<int32_t> shown = dov::ReadQuantity32(maxShow, "MaxShow");
    if (!shown)
      BugOutLog(1, kArbSendingSource, __LINE__, "Arb::SendLegOrder() %s: %s: no displayed quantity", arb.m_key.c_str(),
                shown.error().Describe().c_str());
    else if (*shown < quantity)
      SendingSetItem(order, "M", maxShow);
  }
  if (leg->m_putCall != 0 && IsInGlobalRouteTable(destination)) {
    const std::string value = host.router.GetOptionRouteValue(destination);
    if (!value.empty())
      SendingSetItem(order, "D", value);
  }
  order.routing2 = destination.substr(0, kLegRoutingWidth);
  order.changedRouting = destination;

  // This check has to stay last, after the route and all items are set; a field written below it
  // would reach the order text unchecked.
  if (const std::optional<std::string> bad = SendingBadField(order)) {
    BugOutLog(1, kArbSendingSource, __LINE__, "Arb::SendLegOrder() %s: %s: order refused", arb.m_key.c_str(),
              bad->c_str());
    ArbError(fmt::sprintf("Pairs leg order not sent in Arb with ArbID '%s': %s.", arb.m_arbID, *bad), arb);
    arb.PauseArb(true);
    return false;
  }
  return true;
}

// The checks run from quotes to limits to quantity to the user's confirmation, and only then is
// the request handed to the router. True means the router took it; the leg's sent figures change
// only in that case.
bool ArbCollection::SendOrder(ArbItem &leg, Arb &pair, dov::ZovevOrder &order, const std::string &priceText,
                              const std::string &confirmText) {
  // When the price text yields no number, the last trade stands in, so the dollar limit has a
  // value to work with: 300 at a last price of 42.50 is checked as 12750. Without a security the
  // price stays 0.
  double checkPrice = SendingQuote(dov::ParsePriceText(priceText.c_str()));
  if (checkPrice == 0 && leg.m_security)
    checkPrice = SendingQuote(leg.m_security->GetLast());
  const std::string sideText = order.side + (leg.m_toCover ? " TO COVER" : "");

  // The status goes back to monitored before the pause, so the pair does not stay in the evaluated
  // state.
  const auto pauseWith = [&](const std::string &text) {
    m_host.notices.MessageBox(text, kProgramTitle, plat::kMbOk);
    pair.m_status = kArbBeingMonitored;
    pair.PauseArb(true);
    return false;
  };
  if (pair.m_noQuote)
    return pauseWith(fmt::sprintf("Arb %s quote not available.", pair.m_description));
  if (pair.m_noFxQuote)
    return pauseWith(fmt::sprintf("Arb %s FX quote not available.", pair.m_description));
  // Both legs are checked even when only one is being sent. A leg fails only if bid and ask size
  // are both zero; currencies and legs without a security are passed over.
  for (const ArbItem *each : {&pair.m_item1, &pair.m_item2}) {
    const Security *security = each->m_security;
    if (security && !security->IsCurrency() && security->GetBidSize() == 0 && security->GetAskSize() == 0)
      return pauseWith(fmt::sprintf("Arb bid and ask size are zero for %s.", each->m_symbol));
  }

  const auto stopWith = [&](const char *reason) {
    m_host.notices.MessageBox("Pairs trade not sent.", kProgramTitle, plat::kMbOk);
    pair.StopArb(reason);
    return false;
  };
  bool overridden = false;
  if (!m_host.checks.CheckShareLimit(order.quantity, overridden, sideText, leg.m_underscoreSymbol, priceText,
                                     order.changedRouting))
    return stopWith("Quantity limit");
  // An override given in the share limit check also skips the dollar check. The product is taken
  // as a double, so a large quantity cannot overflow an integer.
  if (!overridden && !m_host.checks.CheckDollarLimits(static_cast<double>(order.quantity) * checkPrice, sideText,
                                                      order.quantity, leg.m_underscoreSymbol, priceText, order.account))
    return stopWith("Dollar limit");
  // This catches a zero or negative quantity that passed the limit checks, such as a negative
  // hedge quantity from the driving-leg-first wave.
  if (order.quantity < 1) {
    ArbError(fmt::sprintf("ArbCollection::SendOrder(): Quantity would be less than 1 for for '%s' order for ID %s.  "
                          "Final wave *NOT* sent - setting Arb to Complete.",
                          leg.m_symbol, pair.m_arbID),
             pair);
    pair.StopArb("Quantity error");
    return false;
  }
  if (!confirmText.empty()) {
    const int answer = m_host.notices.MessageBox(
        fmt::sprintf("%s\r\n\r\nSend the following pairs trade?\r\n%s", pair.m_description, confirmText), kProgramTitle,
        plat::kMbYesNo | plat::kMbIconQuestion | plat::kMbSystemModal);
    // Any answer but Yes, closing the box included, counts as a refusal. Because the pair is
    // paused here, the wave does not show a second box.
    if (answer != plat::kIdYes) {
      pair.m_status = kArbBeingMonitored;
      pair.PauseArb(true);
      return false;
    }
  }

  SendRequest request;
  request.orderText = dov::FormatZovevOrderText(order);
  request.side = order.side;
  request.quantity = order.quantity;
  // The request carries the leg's underscore symbol, whereas the order text was formatted from the
  // record, which holds m_root.
  request.symbol = leg.m_underscoreSymbol;
  request.priceText = priceText;
  request.customer = order.account;
  request.route = order.changedRouting;
  request.timeInForce = order.tif;
  request.branch = order.branch;
  request.priceNumber = checkPrice;
  request.creditCheck = true;
  request.limitCheck = true;
  // Any result but 1 is a failure. The leg is left untouched, and the wave shows the box and
  // pauses the pair.
  if (m_host.router.SendMessageToRouter(request) != 1)
    return false;

  leg.m_lastSentQuantity = order.quantity;
  leg.m_lastSentPrice = order.priceType.limit;
  ++leg.m_sentOrderCount;
  if (leg.m_autoFx && !leg.m_fxPair.empty()) {
    // The hedge of this order's fills will want the quote of its size's tier.
    const double price = order.priceType.limit != 0 ? order.priceType.limit : checkPrice;
    // The tier follows the order's value: 1000 at a limit of 25 asks for the tier of 25000. An
    // order without a limit uses the price of the checks above.
    const int tier = leg.GetFxQuoteTier(static_cast<double>(order.quantity) * price);
    // With m_fxPair "EURUSD" and tier 2 the key is "EURUSD_Tarv2" for spot and "EURUSD_Tarv2_TT+3"
    // otherwise. The security is looked up again only when the key differs from the one held.
    const std::string key = fmt::sprintf("%s_Tarv%d%s", leg.m_fxPair, tier, leg.m_fxSpot ? "" : "_TT+3");
    if (!leg.m_fxSecurity || leg.m_fxSecurity->GetSymbol() != key)
      leg.m_fxSecurity = m_host.securities.FindOrAddSecurity(key, pair.m_key, kKindCurrency);
  }
  return true;
}

} // namespace qel
