/*
 * Turns dealer quotes into what each side of the currency window shows, and the window's entries
 * into an order's quantity, side word and extra text, or into a refusal. The functions keep no
 * state; CheckCurrencyOrder alone changes its argument, trimming the branch. Whether a pair ends
 * in "USD" steers the quantity conversion, the side word and the check price. The check and the
 * quantity sent share one conversion, so they judge the same number.
 */
#include "app/trading/fx/CurrencyOrderRules.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "app/foundation/TextUtil.h"
#include "app/foundation/Validators.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"

namespace qel {

namespace {

constexpr double kCurrencyOrderMaxQuantity = static_cast<double>(std::numeric_limits<int32_t>::max());

CurrencySideQuote CurrencySideFromDealer(CurrencySide side, const DealerQuote *dealer, const std::string &route) {
  CurrencySideQuote quote;
  // Set before the null test, so a side without a quote still names its route. Its price stays 0,
  // which is what lets the caller fall back.
  quote.route = route;
  if (dealer == nullptr)
    return quote;
  quote.price = side == CurrencySide::kSell ? dealer->bid : dealer->offer;
  quote.valueDate = dealer->valueDate;
  quote.quoteId = dealer->quoteId;
  quote.timeText = FormatDealerTime(side == CurrencySide::kSell ? dealer->bidTime : dealer->offerTime);
  return quote;
}

// A missing dealer counts as a price of 0, the same as a dealer that does not quote the side.
double CurrencyDealerPrice(CurrencySide side, const DealerQuote *dealer) {
  if (dealer == nullptr)
    return 0;
  return side == CurrencySide::kSell ? dealer->bid : dealer->offer;
}

// The non-dollar amount with its fraction cut off; 0 without a price.
double CurrencyRawQuantity(const std::string &pair, bool flipped, double entered, double price) {
  // Written as negated comparisons so that NaN is caught as well.
  if (!(entered > 0) || !(price > 0) || !std::isfinite(entered) || !std::isfinite(price))
    return 0;
  double quantity = entered;
  // Unflipped, the amount is in the pair's first currency; flipped, in its second. EUR/USD at
  // 1.25: 1000000 unflipped is already euros, while 1000000 flipped is dollars and gives 800000.
  // USD/JPY at 150: 1000 unflipped is dollars and gives 150000 yen, while a flipped amount is
  // already yen.
  if (IsUsdQuotedPair(pair)) {
    if (flipped)
      quantity = entered / price;
  } else if (!flipped) {
    quantity = entered * price;
  }
  return std::trunc(quantity);
}

} // namespace

// The first match wins. The pointer leads into the caller's vector and lasts only until that
// vector changes.
const DealerQuote *FindDealerQuote(const std::vector<DealerQuote> &quotes, const std::string &name) {
  for (const DealerQuote &quote : quotes) {
    if (quote.name == name)
      return &quote;
  }
  return nullptr;
}

CurrencySideQuote ChooseCurrencySideQuote(CurrencySide side, CurrencyDisplayMode mode, const DealerQuote *dealerA,
                                          const DealerQuote *dealerB, const CurrencySecurityQuote *security,
                                          const CurrencyDealers &dealers) {
  bool takeA = false;
  switch (mode) {
  case CurrencyDisplayMode::kDealerA:
    takeA = true;
    break;
  case CurrencyDisplayMode::kDealerB:
    takeA = false;
    break;
  case CurrencyDisplayMode::kBest: {
    // For a buy, 0 means no offer and must not win as the lowest: with A at 1.10 and B at 0 A is
    // taken, with A at 0 and B at 1.10 B is. When both are 0 the choice falls to B, and the
    // fallback below can step in.
    const double a = CurrencyDealerPrice(side, dealerA);
    const double b = CurrencyDealerPrice(side, dealerB);
    // Sell: the higher bid; buy: the lower non-zero offer. Ties go to B.
    takeA = side == CurrencySide::kSell ? a > b : a != 0 && (a < b || b == 0);
    break;
  }
  }
  CurrencySideQuote quote = takeA ? CurrencySideFromDealer(side, dealerA, dealers.routeA)
                                  : CurrencySideFromDealer(side, dealerB, dealers.routeB);
  // The security's own quote stands in only when the chosen price is 0, and not when dealer A
  // alone is asked for. In dealer B mode it is used even if A has a price.
  if (quote.price == 0 && security != nullptr && mode != CurrencyDisplayMode::kDealerA) {
    // Starts over so that no dealer's quote id, date or time is left beside the security's price.
    // The quote id therefore stays empty here.
    quote = CurrencySideQuote{};
    quote.price = side == CurrencySide::kSell ? security->bid : security->offer;
    quote.route = dealers.routeB;
    quote.valueDate = security->valueDate;
    const std::string time = TrimmedCopy(security->quoteTimeText);
    // Keeps the text up to the first blank or tab; without one the whole text stays.
    quote.timeText = time.substr(0, time.find_first_of(" \t"));
  }
  return quote;
}

std::string FormatDealerTime(int32_t time) {
  if (time == 0)
    return {};
  long hhmmss = time;
  long millis = 0;
  // HHMMSS goes no higher than 235959, so a larger value carries milliseconds. 93005250 splits
  // into 93005 and 250 and is written "9:30:5:250", without padding.
  if (time >= 240000) {
    hhmmss = time / 1000;
    millis = time % 1000;
  }
  char text[48];
  std::snprintf(text, sizeof text, "%ld:%ld:%ld:%ld", hhmmss / 10000, hhmmss / 100 % 100, hhmmss % 100, millis);
  return text;
}

std::string FormatValueDateText(int32_t valueDate) {
  if (valueDate == 0)
    return {};
  char text[48];
  // 20260105 leaves 105 after the year, hence month 1 and day 5: "1/5/2026".
  std::snprintf(text, sizeof text, "%ld/%ld/%ld", static_cast<long>(valueDate % 10000 / 100),
                static_cast<long>(valueDate % 100), static_cast<long>(valueDate / 10000));
  return text;
}

int CurrencyQuoteTier(double quantity, bool flipped, double mid) {
  if (!(mid > 0) || !std::isfinite(mid))
    mid = 1;
  // A flipped amount is in the second currency and is divided back to the first: 1320000 at a mid
  // of 1.25 is 1056000, tier 5, while the same figure unflipped is tier 6.
  const double size = flipped ? quantity / mid : quantity;
  return size >= 1100000 ? 6 : 5;
}

std::string CurrencyQuoteSymbol(const std::string &pair, int tier, bool tPlus3) {
  std::string symbol = pair + "_Q" + std::to_string(tier);
  if (tPlus3)
    symbol += "_TT+3";
  return symbol;
}

CurrencyPriceParts SplitCurrencyPrice(double price) {
  if (!(price > 0) || !std::isfinite(price))
    return {"0", "0", "0"};
  // The cut goes by character position, not by decimals: a text of "110.25" gives "110.", "25" and
  // a "0" from the padding.
  const std::string text = dov::FormatPriceText(price) + "0000";
  return {text.substr(0, 4), text.substr(4, 2), text.substr(6, 1)};
}

bool IsUsdQuotedPair(const std::string &pair) {
  // The length is tested first because size() - 3 would wrap around for a shorter pair.
  return pair.size() >= 3 && pair.compare(pair.size() - 3, 3, "USD") == 0;
}

std::string CurrencyButtonSideText(const std::string &pair, CurrencySide side) {
  const bool usdQuoted = IsUsdQuotedPair(pair);
  if (side == CurrencySide::kSell)
    return usdQuoted ? "SL" : "BUY";
  return usdQuoted ? "BUY" : "SL";
}

std::optional<int32_t> CurrencyOrderQuantity(const std::string &pair, bool flipped, double entered, double price) {
  const double quantity = CurrencyRawQuantity(pair, flipped, entered, price);
  // The range is settled before the cast, since casting a double that doesn't fit an int32_t is
  // undefined. An amount of 0.8 was already cut to 0 and is refused here.
  if (!(quantity >= 1) || quantity > kCurrencyOrderMaxQuantity)
    return std::nullopt;
  return static_cast<int32_t>(quantity);
}

double CurrencyCheckPrice(const std::string &pair, double price) {
  if (IsUsdQuotedPair(pair))
    return price;
  // USD/JPY at 150 gives about 0.00667 dollars per yen. A price of 0 stays 0 and is not divided.
  return price != 0 ? 1.0 / price : 0;
}

std::string CurrencyOrderExtra(int32_t valueDate, double entered, const std::string &account, const std::string &pair,
                               bool flipped, bool tPlus3) {
  std::string entry = dov::FormatPriceText(entered);
  if (entry.size() > 31)
    entry.resize(31);
  // Names the currency the amount was typed in, as FQ carries the typed amount and not the
  // converted one. For EUR/USD that is EUR, or USD when flipped.
  const std::string currency = flipped ? pair.substr(pair.size() >= 3 ? pair.size() - 3 : 0) : pair.substr(0, 3);
  std::string text = "SD-" + std::to_string(valueDate) + " FQ-" + entry + " CN-" + account + " O-" + currency;
  if (tPlus3)
    text += " Z-W";
  return text;
}

// The first failing check decides the message, so the order of the checks is part of the
// behaviour. A trimmed branch stays in the entry even when a later check refuses.
std::optional<CurrencyOrderRefusal> CheckCurrencyOrder(CurrencyOrderEntry &entry) {
  using F = CurrencyOrderField;
  const auto refuse = [](std::string text, F focus, CurrencyRefusalBox box = CurrencyRefusalBox::kWindow) {
    return std::optional<CurrencyOrderRefusal>(CurrencyOrderRefusal{std::move(text), focus, box});
  };
  if (TrimmedCopy(entry.pair).empty())
    return refuse("Specify a currency pair.", F::kPair);
  if (entry.sideText.empty())
    return refuse("Specify an instruction.", F::kNone);
  const dov::NumberOr<double> quantity = dov::ReadPrice(entry.quantityText, "currency quantity");
  if (!quantity || !(*quantity > 0))
    return refuse("Specify a quantity.", F::kQuantity);
  // Comes out as 0 when there is no price, which is why the price is checked before a result below
  // 1 is blamed on the quantity.
  const double sent = CurrencyRawQuantity(entry.pair, entry.flipped, *quantity, entry.price);
  // Both the typed and the converted amount are limited. EUR/USD flipped, 2500000000 at 1.25
  // converts to 2000000000, which fits, but the typed figure does not. USD/JPY, 20000000 at 150
  // fits as typed but converts to 3000000000.
  if (*quantity > kCurrencyOrderMaxQuantity || sent > kCurrencyOrderMaxQuantity)
    return refuse("Quantity exceeds maximum allowed value.", F::kNone);
  if (!(entry.price > 0))
    return refuse("Specify a price.", F::kNone);
  // A flipped amount smaller than one unit of the non-dollar currency.
  if (sent < 1)
    return refuse("Specify a quantity.", F::kQuantity);
  if (entry.account.empty())
    return refuse("Specify a customer.", F::kAccount);
  if (const std::optional<std::string> refusal = CustomerRefusal(entry.account, false))
    return refuse(*refusal, F::kAccount, CurrencyRefusalBox::kError);
  if (TrimmedCopy(entry.routing).empty())
    return refuse("Missing route.", F::kRoute);
  if (entry.valueDate == 0)
    return refuse("Missing settlement date.", F::kNone);
  if (entry.branchInUse) {
    // Trimmed in place before the tests, so a branch of blanks counts as empty and the caller goes
    // on with the trimmed text.
    entry.branch = TrimmedCopy(entry.branch);
    if (entry.branch.empty())
      return refuse("Specify Branch.", F::kBranch);
    if (const std::optional<std::string> refusal = BranchRefusal(entry.branch, false))
      return refuse(*refusal, F::kBranch, CurrencyRefusalBox::kError);
  }
  // Comes last, so the user sees it only once every other entry has passed.
  if (entry.offFloorOptionsOnly)
    return refuse("This customer account is only authorized\nto send Options orders in the off-floor account.",
                  F::kNone, CurrencyRefusalBox::kError);
  return std::nullopt;
}

} // namespace qel
