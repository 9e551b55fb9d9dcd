// The prices and quantities of a pair's leg orders: the leg's base price from
// its price type, the driving leg's price that meets the required spread, the
// price the next order of a leg goes out at, and the quantity of a leg's next
// order.
//
// Quotes come from outside: a price that is not a finite number is no quote.
// A missing quote never becomes a price: the base price of a leg without its
// quote is 0 (the order is then refused as priced at nothing), and a spread
// price that has no finite solution is 0 and never replaces a leg's price.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "app/marketdata/securities/Security.h"
#include "app/tools/pairs/Arb.h"
#include "app/tools/pairs/ArbCollection.h"
#include "libdov/log/BugOut.h"

namespace qel {

namespace {

constexpr const char *kArbPricingSource = "Arb.cpp";

double PricingQuote(double value) { return std::isfinite(value) ? value : 0; }

char PricingSideLetter(const ArbItem &leg) { return leg.IsBuySide() ? 'B' : 'S'; }

// The evaluation price of a leg (1 bid, 2 ask, 3 last), 0 for any other.
double PricingEvaluationPrice(const ArbItem &leg, int32_t which) {
  if (!leg.m_security)
    return 0;
  switch (which) {
  case 1:
    return PricingQuote(leg.m_security->GetBid());
  case 2:
    return PricingQuote(leg.m_security->GetAsk());
  case 3:
    return PricingQuote(leg.m_security->GetLast());
  default:
    return 0;
  }
}

// What the spread's currency step does to a leg's term: times the leg's rate,
// or divided by it for a leg evaluated in a forced currency (unchanged by a
// rate of 0); 1 for a leg without a currency pair.
double PricingFxFactor(const Arb &pair, const ArbItem &leg, int legNumber) {
  if (!leg.m_security || leg.m_fxPair.empty())
    return 1.0;
  const double rate =
      PricingQuote(pair.GetFxRate(leg, legNumber == 1 ? pair.m_fxTypeSymbol1 : pair.m_fxTypeSymbol2, true, "", ""));
  if (leg.m_forcedCurrency.empty())
    return rate;
  return rate == 0 ? 1.0 : 1.0 / rate;
}

// The driving leg's term that gives the required spread against the hedge
// term; nullopt where the operator leaves no finite solution.
std::optional<double> PricingDrivingTerm(int32_t op, int drivingLeg, double required, double hedgeTerm) {
  switch (op) {
  case 1: // term1 - term2
    return drivingLeg == 1 ? required + hedgeTerm : hedgeTerm - required;
  case 2: // term1 / term2 (a term2 of 0 leaves term1)
    if (drivingLeg == 1)
      return hedgeTerm == 0 ? required : required * hedgeTerm;
    if (required == 0)
      return std::nullopt;
    return hedgeTerm / required;
  case 3: // term1 + term2
    return required - hedgeTerm;
  case 4: // term1 * term2
    if (hedgeTerm == 0)
      return std::nullopt;
    return required / hedgeTerm;
  case 5: // term1 alone
    if (drivingLeg == 1)
      return required;
    return std::nullopt;
  default:
    return std::nullopt;
  }
}

// The leg's own last order makes up the whole quote on its side: improving on
// that quote would only chase the pair's own order.
bool PricingOwnOrderMakesQuote(const ArbItem &leg, bool buying) {
  const Security &security = *leg.m_security;
  const double quote = PricingQuote(buying ? security.GetBid() : security.GetAsk());
  const int64_t size = static_cast<int64_t>(buying ? security.GetBidSize() : security.GetAskSize()) * 100;
  return std::fabs(quote - leg.m_lastSentPrice) < 0.0000001 && size <= leg.m_lastSentQuantity;
}

} // namespace

double ArbCollection::GetLegBasePrice(const ArbItem &leg) {
  const Security *security = leg.m_security;
  if (!security)
    return 0;
  double price = 0;
  switch (leg.m_priceType) {
  case 3:
    price = security->GetLast();
    break;
  case 4:
    price = security->GetBid();
    break;
  case 5:
    price = security->GetAsk();
    break;
  case 6:
    price = security->GetMid();
    break;
  default:
    break;
  }
  price = PricingQuote(price);
  if (price == 0)
    return 0;
  if (leg.m_centsUpOrDown != 0)
    price += leg.m_centsUpOrDown / 100.0;
  else if (leg.m_percentUpOrDown != 0)
    price *= 1 + leg.m_percentUpOrDown / 100;
  if (price != 0)
    price = security->RoundPriceForSide(price, PricingSideLetter(leg));
  return PricingQuote(price);
}

double ArbCollection::GetSpreadPrice(Arb &pair) {
  if (!pair.m_item1.m_security || !pair.m_item2.m_security)
    return 0;
  if (pair.m_sellFirstBuyFirstOrTogether != 2 && pair.m_sellFirstBuyFirstOrTogether != 3)
    return 0;
  const int driving = pair.GetDriverLegNumber();
  const int32_t op = pair.m_minusDividedBy;
  if (op == 5 && driving == 2)
    return 0;
  ArbItem &driver = pair.GetDriverItem();
  const ArbItem &hedge = pair.GetHedgeItem();
  const int hedgeNumber = driving == 1 ? 2 : 1;
  const double hedgePrice =
      PricingEvaluationPrice(hedge, hedgeNumber == 1 ? pair.m_bidAskLastSymbol1 : pair.m_bidAskLastSymbol2);
  if (op != 5 && hedgePrice == 0)
    return 0; // no quote of the other leg: the spread cannot be met
  const double hedgeMultiplier = hedgeNumber == 1 ? pair.m_multiplier1 : pair.m_multiplier2;
  const double hedgeCash = hedgeNumber == 1 ? pair.m_cashComponentSymbol1 : pair.m_cashComponentSymbol2;
  const double hedgeTerm = (hedgePrice * hedgeMultiplier + hedgeCash) * PricingFxFactor(pair, hedge, hedgeNumber);
  const std::optional<double> drivingTerm = PricingDrivingTerm(op, driving, pair.m_requiredSpread, hedgeTerm);
  const double drivingFactor = PricingFxFactor(pair, driver, driving);
  const double drivingMultiplier = driving == 1 ? pair.m_multiplier1 : pair.m_multiplier2;
  const double drivingCash = driving == 1 ? pair.m_cashComponentSymbol1 : pair.m_cashComponentSymbol2;
  if (!drivingTerm || drivingFactor == 0 || drivingMultiplier == 0) {
    BugOutLog(4, kArbPricingSource, __LINE__, "ArbCollection::GetSpreadPrice() %s: the spread has no price",
              pair.m_key.c_str());
    return 0;
  }
  double x = (*drivingTerm / drivingFactor - drivingCash) / drivingMultiplier;
  if (!std::isfinite(x))
    return 0;
  const bool buying = driver.IsBuySide();
  const bool selling = driver.IsSellSide();
  if (pair.m_inTheMoney) {
    if (pair.m_comparison == 3)
      x -= 0.01;
    else if (pair.m_comparison == 1)
      x += 0.01;
    if (pair.m_improvePriceIfSpreadPermits == 1) {
      const double base = GetLegBasePrice(driver);
      if (base != 0 && buying)
        x = std::min(x, base + 0.01);
      else if (base != 0 && selling)
        x = std::max(x, base - 0.01);
    }
  }
  if (x != 0)
    x = PricingQuote(driver.m_security->RoundPriceForSide(x, PricingSideLetter(driver)));
  const double ask = PricingQuote(driver.m_security->GetAsk());
  const double bid = PricingQuote(driver.m_security->GetBid());
  if (buying && ask > 0)
    x = std::min(x, ask);
  else if (selling && bid > 0)
    x = std::max(x, bid);
  return x;
}

double ArbCollection::GetLegOrderPrice(Arb &pair, int legNumber) {
  if (legNumber != 1 && legNumber != 2)
    return 0;
  ArbItem *leg = pair.FindItemBySymbol(legNumber == 1 ? pair.m_item1.m_symbol : pair.m_item2.m_symbol);
  if (!leg || !leg->m_security)
    return 0;
  double price = GetLegBasePrice(*leg);
  if (leg != &pair.GetDriverItem())
    return price;
  if (!pair.m_inTheMoney && pair.m_alwaysBidOfferMaxPct >= 0.01)
    return GetSpreadPrice(pair);
  if (pair.m_improvePriceIfSpreadPermits > 0) {
    const double spreadPrice = GetSpreadPrice(pair);
    const bool buying = leg->IsBuySide();
    const bool selling = leg->IsSellSide();
    const bool better = spreadPrice != 0 && ((buying && spreadPrice > price) || (selling && spreadPrice < price));
    if (better && !PricingOwnOrderMakesQuote(*leg, buying))
      price = spreadPrice;
  }
  return price;
}

double ArbCollection::GetLegQuantity(Arb &pair, int legNumber, double otherQuantity, bool remaining) {
  if (legNumber != 1 && legNumber != 2)
    return 0;
  const ArbItem &leg = legNumber == 1 ? pair.m_item1 : pair.m_item2;
  const ArbItem &other = legNumber == 1 ? pair.m_item2 : pair.m_item1;
  if (!leg.m_security || (!other.m_security && !other.m_symbol.empty()))
    return 0;
  const double executedAndWorking = static_cast<double>(leg.m_executedQuantity) + leg.m_workingQuantity;
  const int32_t type = leg.m_quantityType;
  double quantity = 0;
  double otherSize = 0; // the other leg's part a percentage leg follows
  switch (type) {
  case 1:
  case 2: {
    double size = type == 1 ? leg.m_security->GetBidSize() : leg.m_security->GetAskSize();
    if (leg.m_putCall == 0)
      size *= 100;
    quantity = std::min(size, std::trunc(leg.m_quantityAmount));
    break;
  }
  case 3:
    quantity = std::trunc(leg.m_quantityAmount);
    break;
  case 4:
    otherSize = static_cast<double>(other.m_executedQuantity) + other.m_workingQuantity + otherQuantity;
    if (leg.m_isOption && !other.m_isOption)
      otherSize /= 100;
    else if (other.m_isOption && !leg.m_isOption)
      otherSize *= 100;
    quantity = std::trunc(leg.m_quantityAmount / 100 * otherSize - executedAndWorking + 0.5);
    break;
  case 5:
  case 6: {
    double size = 0;
    if (other.m_security)
      size = type == 5 ? other.m_security->GetBidSize() : other.m_security->GetAskSize();
    if (other.m_putCall == 0)
      size *= 100;
    quantity = std::trunc(leg.m_quantityAmount / 100 * size + 0.5);
    if (leg.m_isOption && !other.m_isOption)
      quantity /= 100;
    else if (leg.m_putCall == 0 && other.m_putCall != 0)
      quantity *= 100;
    break;
  }
  default:
    break;
  }
  if (type >= 4 && type <= 6) {
    // The last piece (once the total is reached) goes out unrounded.
    const double total = pair.m_totalSharesSymbol1;
    const bool round = type == 4 ? total > otherSize : total > executedAndWorking + quantity;
    const double remainder = std::fmod(quantity, 100);
    if (round && remainder != 0) {
      switch (leg.m_roundingForOBOA) {
      case 2:
        quantity = quantity - remainder + 100;
        break;
      case 3:
        quantity -= remainder;
        break;
      case 4:
        quantity = remainder < 50 ? quantity - remainder : quantity - remainder + 100;
        break;
      default:
        break;
      }
    }
    if (leg.m_quantityMaxForOBOA > 0)
      quantity = std::min(quantity, static_cast<double>(leg.m_quantityMaxForOBOA));
  }
  double left = 0;
  if (&leg == &pair.GetDriverItem()) {
    left = remaining ? static_cast<double>(pair.m_totalSharesSymbol1) -
                           (static_cast<double>(leg.m_orderedQuantity) - leg.m_cancelledQuantity)
                     : static_cast<double>(pair.m_totalSharesSymbol1) - leg.m_executedQuantity;
  } else {
    left = pair.m_totalSharesSymbol2;
  }
  return std::min(quantity, left);
}

} // namespace qel
