// The currency hedge order of a leg whose money is in another currency: a
// limit order of the order dialect at the currency quote of the hedge's tier.
//
// Amounts come from fills and quotes: the money and the order quantity are
// checked against the 32-bit range before either becomes a whole number, and
// a text that would change the message the router reads refuses the order.
#include <cmath>
#include <fmt/printf.h>
#include <limits>
#include <optional>
#include <vector>

#include "app/foundation/MessageBoxes.h"
#include "app/foundation/NewOrderRequest.h"
#include "app/foundation/OptionUtil.h"
#include "app/foundation/OrderCodeTables.h"
#include "app/marketdata/securities/Security.h"
#include "app/orders/transmission/SendContext.h"
#include "app/tools/pairs/Arb.h"
#include "app/tools/pairs/PairSymbol.h"
#include "libdov/dialect/Tags.h"
#include "libdov/dialect/ZovevFix.h"
#include "libdov/dialect/ZovevOrder.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberText.h"
#include "platform/core/Clock.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

constexpr const char *kArbFxTradeSource = "Arb";
// Kept as a double so that an amount can be compared with the limit before it is narrowed;
// 2147483647 has an exact double form.
constexpr double kFxQuantityMax = std::numeric_limits<int32_t>::max();

constexpr const char *kFxNoItem =
    "Arb::SendFXTrade(): Invalid item or quote.  Check pair alignment, FX order NOT sent.";
constexpr const char *kFxNothingToDo =
    "Arb::SendFXTrade(): No report or realignment or retry; nothing to do.  Check pair alignment, FX order NOT sent.";
constexpr const char *kFxRealignDeclined = "Arb::SendFXTrade(): FX realignment order NOT sent.  Check pair alignment.";
constexpr const char *kFxTooLarge =
    "Arb::SendFXTrade(): FX quantity exceeds maximum allowed value.  Check pair alignment, FX order NOT sent.";
constexpr const char *kFxNoPrice = "Arb::SendFXTrade(): No price for FX.  Check pair alignment, FX order NOT sent.";
constexpr const char *kFxNoSymbol = "Arb::SendFXTrade(): No symbol for FX.  Check pair alignment, FX order NOT sent.";
constexpr const char *kFxOffFloorOnly =
    "Arb::SendFXTrade(): This customer account is only authorized\nto send Options orders in the off-floor account.  "
    "Check pair alignment, FX order NOT sent.";
constexpr const char *kFxNoSettlement =
    "Arb::SendFXTrade(): No settlement date for FX.  Check pair alignment, FX order NOT sent.";
constexpr const char *kFxConfirmDeclined =
    "Arb::SendFXTrade(): You have opted to NOT send the FX Order NOT sent.  Check pair alignment.";
constexpr const char *kFxLoadFailed =
    "Arb::SendFXTrade(): LoadFromZovevOrder() failed.  Check pair alignment, FX order NOT sent.";
constexpr const char *kFxFormatFailed =
    "Arb::SendFXTrade(): CreateFixMsg() failed.  Check pair alignment, FX order NOT sent.";
constexpr const char *kFxSendFailed =
    "Arb::SendFXTrade(): SendMessageToRouter() failed.  Check pair alignment, FX order NOT sent.";
constexpr const char *kFxUnsafeText =
    "Arb::SendFXTrade(): Order field holds a control character or quote.  Check pair alignment, FX order NOT sent.";

// int(value + 0.5) of an amount, only when the whole number is a 32-bit
// figure.
std::optional<int64_t> WholeFxAmount(double value) {
  // A NaN would slip through the range test below, because every comparison with it is false, and
  // casting it to an integer is undefined.
  if (!std::isfinite(value))
    return std::nullopt;
  // A positive amount is rounded to the nearest whole number, halves upwards: 150000.4 gives
  // 150000 and 2.5 gives 3.
  const double cut = std::trunc(value + 0.5);
  if (cut < std::numeric_limits<int32_t>::min() || cut > kFxQuantityMax)
    return std::nullopt;
  return static_cast<int64_t>(cut);
}

std::string FirstThree(const std::string &text) { return text.substr(0, 3); }
// A text of up to three characters comes back whole; without the size test the unsigned start
// position would wrap round below zero.
std::string LastThree(const std::string &text) { return text.size() > 3 ? text.substr(text.size() - 3) : text; }

// The size test has to come first: with a tail longer than the text, the unsigned start position
// would wrap.
bool EndsWith(const std::string &text, const std::string &tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The router's day is New York's.
std::string FxDateCode(const PairRoles &host) {
  plat::SystemTime now{};
  // A time that cannot be converted gives an empty code instead of one made from a zeroed date.
  if (!plat::FileTimeToSystemTime(host.clock.GetNewYorkTimeAsFileTime(), now))
    return {};
  // The date is packed into decimal digits first, so 5 January 2024 is encoded from 20240105.
  return EncodeDateCode(now.wYear * 10000 + now.wMonth * 100 + now.wDay);
}

} // namespace

// Hedges a fill (a report with its order), the gap left by earlier hedges (realignment), or a
// rejected hedge order that goes out again. The result is true only when the router has answered
// 1. Refusals made through refuse or refuseUnsafe show a message; a bad fill, a quantity below one
// and a realignment with nothing left return false without one. The side and the quote
// subscription set on the leg stay there even when no order goes out.
bool Arb::SendFXTrade(ArbItem *leg, const dov::ZovevReport *report, bool realignment, PairOrderView *order) {
  auto refuse = [this](const char *text) {
    ArbError(text, *this);
    return false;
  };
  const PairRoles *host = GetHost();
  if (!leg || !host)
    return refuse(kFxNoItem);
  const int mode = host->currencies.GetForeignExchangePairMode();
  // Mode 2 depends on the pair security alone; in the other modes one of the three currency
  // securities is enough.
  if (mode == 2 ? !leg->m_fxPairSecurity : !(leg->m_fxSecurity1 || leg->m_fxSecurity2 || leg->m_fxSecurity3))
    return refuse(kFxNoItem);
  // An order counts as a resend only if it is itself a currency hedge and was rejected. The stock
  // order that comes with a fill does not qualify, so without a report it ends in the refusal
  // below.
  const bool retry = order && order->IsPairFxHedge() && order->IsRejected();
  if (!report && !realignment && !retry)
    return refuse(kFxNothingToDo);

  const std::string currency = leg->GetCurrency();
  // Zero means the side is not worked out yet; the result stays on the leg for later calls.
  if (leg->m_fxSide == 0)
    leg->UpdateFxSide();
  // Decides which side of the quote applies, which way money is converted and which half of the
  // pair goes into the O- item.
  const bool dollarBased = host->currencies.IsKnownFxPair(currency);
  const bool buying = IsBuySideCode(leg->m_fxSide);
  const bool selling = IsSellSideCode(leg->m_fxSide);

  double money = 0;
  // A fill comes first if several sources are given. A report without an order, outside a
  // realignment, leaves the money at zero and ends at the check for a quantity below one.
  if (report && order) {
    if (report->lastShares < 0 || !std::isfinite(report->lastPrice)) {
      BugOutLog(1, kArbFxTradeSource, __LINE__,
                "Arb::SendFXTrade(): fill of %d at %g on ID %s refused: not a quantity and price", report->lastShares,
                report->lastPrice, m_arbID.c_str());
      return false;
    }
    // The multiplier turns contracts into money: 10 option contracts at 2 with a multiplier of 100
    // are 2000.
    money = order->GetValueMultiplier() * report->lastShares * report->lastPrice;
  } else if (realignment) {
    money = leg->m_executedMoneyTotal + leg->m_executedMoney;
  } else if (retry) {
    money = order->GetQuantity();
  }

  // The amount of the order in the currency traded. A resent order keeps the
  // quantity it was refused with: that is already in the currency traded.
  double amount = money;
  // With a forced currency the money is converted at the quote: 25000 Canadian dollars sold at an
  // ask of 1.351 become 33775.
  if (!leg->m_forcedCurrency.empty() && !retry) {
    double rate = 0;
    if (buying)
      rate = dollarBased ? leg->GetFxAsk(true) : leg->GetFxBid(true);
    else if (selling)
      rate = dollarBased ? leg->GetFxBid(true) : leg->GetFxAsk(true);
    // Without a usable rate, or with a side that is neither buy nor sell, the amount stays as it
    // was; this also keeps a zero out of the division.
    if (rate == 0 || !std::isfinite(rate))
      rate = 1;
    amount = dollarBased ? money / rate : money * rate;
  }

  const std::optional<int64_t> wholeMoney = WholeFxAmount(money);
  if (!wholeMoney)
    return refuse(kFxTooLarge);
  // The rounded money before conversion. It chooses the tier and fills the FQ- item, while amount
  // becomes the order quantity.
  int64_t total = *wholeMoney;
  if (realignment) {
    // The cast makes the sum 64 bits wide, so two large hedged quantities cannot overflow it. With
    // money of 150000.4 and hedges of 99900 and 100, 50000 is left.
    total -= static_cast<int64_t>(leg->m_fxExecutedQuantityTotal) + leg->m_fxExecutedQuantity;
    amount = static_cast<double>(total);
  }

  const int tier = leg->GetFxQuoteTier(static_cast<double>(total));
  // Builds the name of the quote, such as USD/CAD_Tarv5_TT+3. Any tier other than 6 uses Tarv5,
  // and a nonzero m_fxSpot drops the last part. A change of tier changes the name and so replaces
  // the security held by the leg.
  const std::string tierKey = leg->m_fxPair + (tier == 6 ? "_Tarv6" : "_Tarv5") + (leg->m_fxSpot == 0 ? "_TT+3" : "");
  // Without a currency pair there is nothing to subscribe; the order is
  // refused below for want of its symbol.
  if (!leg->m_fxPair.empty() && (!leg->m_fxSecurity || leg->m_fxSecurity->GetSymbol() != tierKey))
    leg->m_fxSecurity = host->securities.FindOrAddSecurity(tierKey, m_key, kKindCurrency);

  // Stays zero when the side is neither buy nor sell, which the price check further down refuses.
  double price = 0;
  std::string otherCurrency;
  const bool forced = !leg->m_forcedCurrency.empty();
  // Buying pays the ask if the pair is dollar-based. Otherwise the sides swap, because buying the
  // second currency of USD/CAD means selling the first: a purchase of Canadian dollars is priced
  // at the bid.
  if (dollarBased) {
    if (buying)
      price = leg->GetFxAsk(false);
    else if (selling)
      price = leg->GetFxBid(false);
    // EUR/USD gives EUR, or USD when a currency is forced; the other branch gives CAD or USD for
    // USD/CAD.
    otherCurrency = forced ? LastThree(leg->m_fxPair) : FirstThree(leg->m_fxPair);
  } else {
    if (buying)
      price = leg->GetFxBid(false);
    else if (selling)
      price = leg->GetFxAsk(false);
    otherCurrency = forced ? FirstThree(leg->m_fxPair) : LastThree(leg->m_fxPair);
  }

  const std::string side = GetSideWord(leg->m_fxSide, 1);
  // The account follows the leg's fixed place in the pair, unlike the route below, which follows
  // the driver.
  const std::string account = leg == &m_item1 ? m_customer1 : m_customer2;
  const std::string trader = host->station.GetTraderId();
  // A text that would change the message the router reads stops the hedges
  // of this pair until the user has mended it.
  auto refuseUnsafe = [this](const std::vector<const std::string *> &texts) {
    for (const std::string *text : texts) {
      if (dov::IsWireSafe(*text, false))
        continue;
      BugOutLog(1, kArbFxTradeSource, __LINE__, "Arb::SendFXTrade(): text '%s' of ID %s cannot go into an order",
                text->c_str(), m_arbID.c_str());
      ArbError(kFxUnsafeText, *this);
      PauseArb(true);
      return true;
    }
    return false;
  };
  // These texts are checked before the user is asked anything, so no question is shown for an
  // order that could not be written.
  if (refuseUnsafe({&side, &account, &trader, &m_branch, &m_arbID, &leg->m_fxPair, &otherCurrency}))
    return false;

  if (realignment) {
    // The leg is hedged in full or beyond, so the call ends quietly and the user is not asked.
    if (total < 1)
      return false;
    const std::string question =
        fmt::sprintf("Arb %s is out of alignment for FX for symbol %s.  To realign, do you wish to %s %s of symbol %s?",
                     m_description, leg->m_displaySymbol, side,
                     dov::FormatWholeNumber(static_cast<double>(total), false), leg->GetFxSymbol());
    if (host->notices.MessageBox(question, kProgramTitle,
                                 plat::kMbYesNo | plat::kMbIconQuestion | plat::kMbSystemModal) != plat::kIdYes)
      return refuse(kFxRealignDeclined);
  }

  NewOrderRequest request;
  request.SetSideText(side);
  // Money that passed its own check can still outgrow the range through conversion: 2,000,000,000
  // at 1.351 is 2,702,000,000. The test must precede the cast to 32 bits.
  if (!std::isfinite(amount) || std::trunc(amount) > kFxQuantityMax) {
    BugOutLog(1, kArbFxTradeSource, __LINE__, "Arb::SendFXTrade(): amount %g (money %g) on ID %s refused", amount,
              money, m_arbID.c_str());
    return refuse(kFxTooLarge);
  }
  // An order for nothing would come back refused, and a refused currency
  // order is sent again and at last stops the pair: there is nothing to hedge.
  if (std::trunc(amount) < 1) {
    BugOutLog(1, kArbFxTradeSource, __LINE__,
              "Arb::SendFXTrade(): amount %g (money %g) on ID %s is no currency quantity; FX order NOT sent", amount,
              money, m_arbID.c_str());
    return false;
  }
  // The quantity is cut, not rounded like total: a fill worth 100.7 orders 100 and reports 101 in
  // the FQ- item.
  request.SetQuantity(static_cast<int32_t>(std::trunc(amount)));

  // Written as a negation so that NaN is refused too. The reciprocal taken for checkPrice relies
  // on a price above zero.
  if (!(price > 0) || !std::isfinite(price))
    return refuse(kFxNoPrice);
  // Formatted once, so the log, the confirmation question and the order show the same price.
  const std::string priceText = dov::FormatPriceText(price);
  BugOutLog(4, kArbFxTradeSource, __LINE__, "Arb::SendFXTrade(): FX quote %s: %s %d at %s for ID %s",
            leg->m_fxSecurity ? leg->m_fxSecurity->GetSymbol().c_str() : "", side.c_str(), request.GetQuantity(),
            priceText.c_str(), m_arbID.c_str());

  request.SetPriceText(priceText.c_str());
  request.SetFlag(kReqPriceFlags, 0);
  request.SetBranch(m_branch);
  if (leg->m_fxPair.empty())
    return refuse(kFxNoSymbol);
  request.SetSymbol(leg->m_fxPair + " CURRENCY");
  request.SetCustomer(account);
  request.SetTrader(trader);
  request.SetTimeInForce("DAY");

  // The driver leg uses the first route even when it is the pair's second item, so m_item1 can end
  // up with m_route2.
  const std::string &route = leg == &GetDriverItem() ? m_route1 : m_route2;
  const std::string destination = host->router.ResolveDestination(route, leg->m_root, leg->IsOption(), false);
  // Only the ending of the resolved destination counts, so XAUTOEX also gives AUTOEX; other
  // destinations leave the choice to the mode.
  request.SetRoute(EndsWith(destination, "AUTOEX") ? "AUTOEX" : (mode == 2 ? "ABMOFX" : "ANATFX"));

  // The station's firm and capacity A stand unless the customer record names a firm. Then both are
  // replaced: the firm by its first four characters, the capacity by the customer's code, or by
  // zero if that code is empty.
  std::string firm = host->station.GetFirm();
  char capacity = 'A';
  const std::optional<PairCustomer> customer = host->customers.FindOrAddKtwCustomer(account);
  if (customer && !customer->firm.empty()) {
    firm = customer->firm.substr(0, 4);
    const std::string code = host->customers.GetOrderCapacityCode(account, side);
    capacity = code.empty() ? 0 : code[0];
  }
  if (customer && customer->kind == '*')
    return refuse(kFxOffFloorOnly);
  // The firm is known only after the customer lookup, so it could not join the earlier check.
  if (refuseUnsafe({&firm}))
    return false;

  const int64_t settlement = leg->GetFxSettlementDate();
  if (settlement == 0)
    return refuse(kFxNoSettlement);
  // Gives for example G-AAAB SD-20240110 FQ-25000.00000000 CN-ACC1 O-CAD Z-Y, with YN at the end
  // for a realignment.
  request.SetOtherItems(fmt::sprintf("G-%s SD-%ld FQ-%.08f CN-%s O-%s Z-%s", m_arbID, static_cast<long>(settlement),
                                     static_cast<double>(total), account, otherCurrency, realignment ? "YN" : "Y"));

  // Asked after the price, symbol, account and settlement checks, so the user confirms final
  // figures.
  if (m_confirmFx) {
    const std::string question = fmt::sprintf("Do you wish to %s %ld of symbol %s at %s?", side,
                                              static_cast<long>(request.GetQuantity()), leg->GetFxSymbol(), priceText);
    if (host->notices.MessageBox(question, kProgramTitle, plat::kMbYesNo | plat::kMbSystemModal) != plat::kIdYes)
      return refuse(kFxConfirmDeclined);
  }

  dov::ZovevOrder record{};
  request.ToZovevOrder(record, host->station.GetStationId());
  // Set after ToZovevOrder has filled the record, so that the firm and capacity chosen above are
  // the ones loaded into the message.
  record.destination = firm;
  record.capacity = capacity;
  dov::CZovevFIX message(dov::CZovevFIX::kOrder);
  if (message.LoadFromZovevOrder(record) < 0)
    return refuse(kFxLoadFailed);
  // These fields are set after the load and so take the place of what it wrote. The message
  // carries 4 as time in force although the request says DAY.
  message.SetField(dov::tag::kMsgType, "D");
  message.SetField(dov::tag::kOrdType, "F");
  message.SetField(dov::tag::kSecurityType, "FOR");
  message.SetField(dov::tag::kHandlInst, "1");
  message.SetField(dov::tag::kTimeInForce, "4");
  message.SetField(dov::tag::kText, "Pending");
  // The ID holds the date code, the branch and the literal !SEQ!; the separate branch and sequence
  // fields are then taken out.
  message.SetField(dov::tag::kClOrdID, FxDateCode(*host) + "-" + request.GetBranch() + "-!SEQ!");
  message.RemoveField(dov::tag::kBranch);
  message.RemoveField(dov::tag::kSequence);
  // Tied to the same flag as the _TT+3 ending of the quote name, so the settlement text agrees
  // with the quote used.
  if (leg->m_fxSpot == 0)
    message.SetField(dov::tag::kSettlementText, "T+3");
  if (const Security *quoteSecurity = leg->GetFxSecurity()) {
    const std::string quoteId = quoteSecurity->GetTimeTail();
    if (!quoteId.empty())
      message.SetField(dov::tag::kQuoteID, quoteId);
  }
  std::string text;
  message.Format(text, false);
  if (text.empty())
    return refuse(kFxFormatFailed);

  // Brings the price to dollars per unit of the other currency: 1.09 for EUR/USD stays, 1.35 for
  // USD/CAD becomes about 0.7407.
  const double checkPrice = EndsWith(leg->m_fxPair, "USD") ? price : 1 / price;
  const int sent = host->router.SendMessageToRouter(SendRequest{.orderText = text,
                                                                .side = side,
                                                                .quantity = request.GetQuantity(),
                                                                .symbol = request.GetSecurityKey(nullptr),
                                                                .priceText = request.GetPriceText(),
                                                                .customer = request.GetCustomer(),
                                                                .route = request.GetRoute(),
                                                                .timeInForce = "DAY",
                                                                .branch = request.GetBranch(),
                                                                .rateLimitFlag = 0,
                                                                .priceNumber = checkPrice,
                                                                .creditCheck = true,
                                                                .limitCheck = true,
                                                                .sideCheck = false,
                                                                .modification = false});
  // Any answer other than 1 counts as a failure, and the leg's count of sent orders stays
  // unchanged.
  if (sent != 1)
    return refuse(kFxSendFailed);
  ++leg->m_sentOrderCount;
  return true;
}

} // namespace qel
