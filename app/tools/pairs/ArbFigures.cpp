// A pair's spread from its legs' quotes, the spreads of its executions and
// working orders, and the currency figures of its legs.
//
// Quotes come from outside: a price or rate that is not a finite number is
// read as no quote (0), so it can never reach a spread, an order or a rate.
#include <cmath>
#include <limits>

#include "app/marketdata/securities/Security.h"
#include "app/tools/pairs/Arb.h"
#include "app/tools/pairs/PairSymbol.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberText.h"

namespace qel {

namespace {

constexpr const char *kArbFiguresSource = "Arb";
// An amount equal to this already belongs to tier 6. GetFxQuoteTier may convert the amount before
// comparing.
constexpr double kTier6Amount = 1100000;

// Applied to computed results as well as to quotes, so a product or quotient that overflows also
// ends as 0. Negative values pass unchanged.
double Quote(double value) { return std::isfinite(value) ? value : 0; }

// Cuts spaces only, no tabs. Text of blanks alone has no first position and must be answered
// before the substr.
std::string TrimBlanks(const std::string &text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos)
    return {};
  const size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

// The first non-zero figure of the leg's tier securities.
template <typename Read> double FirstNonZero(const ArbItem &leg, Read read) {
  // Walks the tiers in the order SetLegFxPair binds them: 5, 6, 7. An unbound tier or one without
  // a figure passes the question on, so with tier 5 unquoted and tier 6 at 1.101 the answer is
  // 1.101.
  for (const Security *security : {leg.m_fxSecurity1, leg.m_fxSecurity2, leg.m_fxSecurity3}) {
    if (!security)
      continue;
    const double value = Quote(read(*security));
    if (value != 0)
      return value;
  }
  return 0;
}

// The spread's operator over two terms; nullopt for an operator outside 1..5.
std::optional<double> JoinTerms(int32_t op, double term1, double term2) {
  // Operator 2 keeps the first term when the second is 0, so no infinity arises. Operator 5
  // ignores the second term, which is why CalculateSpread does not ask for a second leg then.
  switch (op) {
  case 1:
    return term1 - term2;
  case 2:
    return term2 == 0 ? term1 : term1 / term2;
  case 3:
    return term1 + term2;
  case 4:
    return term1 * term2;
  case 5:
    return term1;
  default:
    return std::nullopt;
  }
}

} // namespace

// ---------------------------------------------------------------- ArbItem

std::string ArbItem::GetCurrency() const {
  // A forced currency wins over the security's own. With neither, the result is empty and
  // CalculateSpread converts nothing. Pence become pounds by name only; prices are not scaled
  // here.
  std::string currency = m_forcedCurrency;
  if (currency.empty() && m_security)
    currency = m_security->GetCurrency();
  currency = TrimBlanks(currency);
  return currency == "GBX" ? "GBP" : currency;
}

double ArbItem::GetValueMultiplier() const {
  // Reads the security's own currency, because GetCurrency has already turned GBX into GBP and
  // would not match. The symbol must also contain a hyphen; a contract size of 100 then gives 1.
  const bool pence = m_security && m_security->GetSymbol().find('-') != std::string::npos &&
                     TrimBlanks(m_security->GetCurrency()) == "GBX";
  return pence ? m_contractSize * 0.01 : m_contractSize;
}

void ArbItem::UpdateFxSide() {
  // A buying leg gets '1' and any other '2'. A forced currency swaps the two, just as
  // CalculateSpread then divides by the rate instead of multiplying.
  if (IsBuySideCode(m_side))
    m_fxSide = m_forcedCurrency.empty() ? '1' : '2';
  else
    m_fxSide = m_forcedCurrency.empty() ? '2' : '1';
}

int ArbItem::GetFxQuoteTier(double amount) const {
  if (!m_host)
    return 5;
  // A currency quoted in dollars per unit is compared as it stands. Any other is first turned into
  // dollars by the price of the hedge's side: 165000000 yen at a bid of 150 are 1100000, tier 6. A
  // price of 0 skips the division.
  if (!m_host->currencies.IsKnownFxPair(GetCurrency())) {
    double price = 0;
    if (IsBuySideCode(m_fxSide))
      price = GetFxBid(true);
    else if (IsSellSideCode(m_fxSide))
      price = GetFxAsk(true);
    if (price != 0)
      amount /= price;
  }
  return amount >= kTier6Amount ? 6 : 5;
}

Security *ArbItem::GetFxSecurity() const {
  // Mode 2 has its own security and does not fall back to the tiers, even when it is null.
  // Otherwise the first bound tier is returned, whether or not it has a quote.
  if (m_host && m_host->currencies.GetForeignExchangePairMode() == 2)
    return m_fxPairSecurity;
  if (m_fxSecurity1)
    return m_fxSecurity1;
  return m_fxSecurity2 ? m_fxSecurity2 : m_fxSecurity3;
}

std::string ArbItem::GetFxSymbol() const {
  if (m_host && m_host->currencies.GetForeignExchangePairMode() == 2)
    return m_fxPairSecurity ? m_fxPairSecurity->GetSymbol() : std::string();
  // Passes over a security with an empty symbol, so the text can come from a later tier than
  // GetFxSecurity returns.
  for (const Security *security : {m_fxSecurity1, m_fxSecurity2, m_fxSecurity3}) {
    if (security && !security->GetSymbol().empty())
      return security->GetSymbol();
  }
  return {};
}

double ArbItem::GetFxBid(bool skipHedgeSecurity) const {
  // In mode 2 the record is the only source: skipHedgeSecurity has no effect and a missing record
  // reads as 0.
  if (m_host && m_host->currencies.GetForeignExchangePairMode() == 2) {
    const PairFxQuoteRecord *record = GetFxQuote();
    return record ? Quote(record->GetBid()) : 0;
  }
  // The hedge's own security comes before the tiers unless the caller skips it, as GetFxRate does.
  // A bid of 0 there falls through to the tiers.
  if (!skipHedgeSecurity && m_fxSecurity) {
    const double bid = Quote(m_fxSecurity->GetBid());
    if (bid != 0)
      return bid;
  }
  return FirstNonZero(*this, [](const Security &security) { return security.GetBid(); });
}

double ArbItem::GetFxAsk(bool skipHedgeSecurity) const {
  if (m_host && m_host->currencies.GetForeignExchangePairMode() == 2) {
    const PairFxQuoteRecord *record = GetFxQuote();
    return record ? Quote(record->GetAsk()) : 0;
  }
  // Bid and ask are searched separately, so the two can come from different tiers when one tier
  // has a single side.
  if (!skipHedgeSecurity && m_fxSecurity) {
    const double ask = Quote(m_fxSecurity->GetAsk());
    if (ask != 0)
      return ask;
  }
  return FirstNonZero(*this, [](const Security &security) { return security.GetAsk(); });
}

double ArbItem::GetFxMid() const {
  if (m_host && m_host->currencies.GetForeignExchangePairMode() == 2)
    return GetFxQuoteMid();
  // Uses the middle each security reports, so bid and ask of different tiers are not mixed.
  return FirstNonZero(*this, [](const Security &security) { return security.GetMid(); });
}

double ArbItem::GetFxQuoteMid() const {
  const PairFxQuoteRecord *record = GetFxQuote();
  return record ? Quote((Quote(record->GetAsk()) + Quote(record->GetBid())) / 2) : 0;
}

double ArbItem::GetFxLast() const {
  if (m_host && m_host->currencies.GetForeignExchangePairMode() == 2) {
    const PairFxQuoteRecord *record = GetFxQuote();
    return record ? Quote(record->GetLast()) : 0;
  }
  return FirstNonZero(*this, [](const Security &security) { return security.GetLast(); });
}

int64_t ArbItem::GetFxSettlementDate() const {
  if (m_host && m_host->currencies.GetForeignExchangePairMode() == 2) {
    const PairFxQuoteRecord *record = GetFxQuote();
    return record ? record->GetSettlementDate() : 0;
  }
  // The hedge's security is asked last here, unlike in GetFxBid. The bound of 1e15 keeps the value
  // inside int64 and in the range where a double holds whole numbers exactly. A value such as 2.5
  // moves the search to the next security.
  for (const Security *security : {m_fxSecurity1, m_fxSecurity2, m_fxSecurity3, m_fxSecurity}) {
    if (!security)
      continue;
    // A date is a whole number; anything else from the feed is no date.
    const double date = security->GetSettlementNumber();
    if (std::isfinite(date) && date > 0 && date < 1e15 && date == std::floor(date))
      return static_cast<int64_t>(date);
  }
  return 0;
}

const PairFxQuoteRecord *ArbItem::GetFxQuote() const {
  if (!m_fxPairSecurity || !m_host)
    return nullptr;
  // The record is looked up on first use and kept, although the method is const. A null result is
  // not remembered, so the search is repeated until a record exists. SetLegFxPair clears the
  // pointer when the pair changes.
  if (!m_fxQuote)
    m_fxQuote = m_host->currencies.FindFxQuoteRecord(*m_fxPairSecurity);
  return m_fxQuote;
}

// ---------------------------------------------------------------- Arb

std::string Arb::GetBaseCurrency() const {
  // The document's shared text is the base currency: " CAD " gives CAD, and blank text or no host
  // gives USD.
  const PairRoles *host = GetHost();
  const std::string base = host ? TrimBlanks(host->currencies.GetDocSharedText()) : std::string();
  return base.empty() ? "USD" : base;
}

bool Arb::HasCrossCurrencyLeg() const {
  const std::string base = GetBaseCurrency();
  // With the dollar as base every conversion has the dollar at one end, so no leg can cross.
  if (base == "USD")
    return false;
  for (const ArbItem *leg : {&m_item1, &m_item2}) {
    if (leg == &m_item2 && m_minusDividedBy == 5)
      continue;
    // With CAD as base a EUR leg crosses, since it needs EUR to USD and USD to CAD. A leg in USD
    // or CAD does not, and an unknown currency is not counted.
    const std::string currency = leg->GetCurrency();
    if (!currency.empty() && currency != "USD" && currency != base)
      return true;
  }
  return false;
}

void Arb::SetLegFxPair(ArbItem &leg, const std::string &pairText, uint8_t spot) {
  // Done before the comparison below; otherwise a leg already on GBP/USD would be bound anew each
  // time GBX/USD is passed.
  const std::string text = pairText == "GBX/USD" ? "GBP/USD" : pairText;
  if (text == leg.m_fxPair && spot == leg.m_fxSpot)
    return;
  leg.m_fxPair = text;
  leg.m_fxSpot = spot;
  // The cached quote record belonged to the previous pair security.
  leg.m_fxQuote = nullptr;
  const PairRoles *host = GetHost();
  // Clears every pointer so that none is left from the earlier pair. GetFxRate answers 1.0 for a
  // leg in this state.
  if (text.empty() || !host) {
    leg.m_fxSecurity1 = nullptr;
    leg.m_fxSecurity2 = nullptr;
    leg.m_fxSecurity3 = nullptr;
    leg.m_fxSecurity = nullptr;
    leg.m_fxPairSecurity = nullptr;
    return;
  }
  // The symbol names the settlement: EUR/USD gives EUR/USD_Tarv5_TT+3 without spot and
  // EUR/USD_Tarv5 with it.
  const std::string settlement = spot ? "" : "_TT+3";
  leg.m_fxSecurity1 = host->securities.FindOrAddSecurity(text + "_Tarv5" + settlement, m_key, kKindCurrency);
  leg.m_fxSecurity2 = host->securities.FindOrAddSecurity(text + "_Tarv6" + settlement, m_key, kKindCurrency);
  leg.m_fxSecurity3 = host->securities.FindOrAddSecurity(text + "_Tarv7" + settlement, m_key, kKindCurrency);
  // The hedge trades the tier 6 symbol, and mode 2 reads its record through the tier 5 security.
  leg.m_fxSecurity = host->securities.FindOrAddSecurity(text + "_Tarv6" + settlement, m_key, kKindCurrency);
  leg.m_fxPairSecurity = leg.m_fxSecurity1;
}

// The factor from one currency into the other. The caller tells two answers apart: 1.0 leaves a
// term as it is, while 0 makes CalculateSpread mark the pair as not defined.
double Arb::GetFxRate(const ArbItem &leg, int rateType, bool withModifier, const std::string &fromCurrency,
                      const std::string &toCurrency) const {
  const PairRoles *host = GetHost();
  if (!host)
    return 1.0;
  const bool pairMode = host->currencies.GetForeignExchangePairMode() == 2;
  if (pairMode ? !leg.m_fxPairSecurity : !leg.m_fxSecurity1 && !leg.m_fxSecurity2 && !leg.m_fxSecurity3)
    return 1.0;
  // Decided by address, so the leg must be a member of this pair. Any other object would be given
  // the second leg's fixed rate and modifier.
  const bool first = &leg == &m_item1;
  const std::string from = fromCurrency.empty() ? leg.GetCurrency() : fromCurrency;
  // An empty target is the base currency, so a blank or padded shared text
  // still converts into dollars rather than into nothing.
  const std::string to = toCurrency.empty() ? GetBaseCurrency() : toCurrency;
  if (from == to)
    return 1.0;
  if (rateType < 1 || rateType > 5)
    return 1.0;
  // Returned before the dollar steps and without the modifier: a fixed 0.0075 stays 0.0075
  // whatever the modifier is.
  if (rateType == 5)
    return Quote(first ? m_fxRateSymbol1 : m_fxRateSymbol2);
  // The call below goes one level deep, as its target is the dollar. A EUR leg into CAD at 1.10
  // and 1.35 gives 1.485. A modifier is added in the leg's step, before the product, and an
  // unknown document rate makes the result 0.
  if (from != "USD" && to != "USD") {
    // The leg's quotes are of its own currency against the dollar; the
    // dollar-to-target step is the document's rate, never the leg's quote.
    const double legStep = GetFxRate(leg, rateType, withModifier, from, "USD");
    const double targetStep = Quote(host->currencies.GetCurrencyConversionRate("USD", to));
    return Quote(legStep * targetStep);
  }
  // True when the quote already counts target units per source unit: EUR to USD on EUR/USD, USD to
  // CAD on USD/CAD. Otherwise the quote has to be inverted.
  const bool direct =
      (to == "USD" && host->currencies.IsKnownFxPair(from)) || (from == "USD" && !host->currencies.IsKnownFxPair(to));
  const double bid = leg.GetFxBid(true);
  const double ask = leg.GetFxAsk(true);
  double rate = 1.0;
  switch (rateType) {
  case 1:
    // Inverting swaps the sides. Yen into dollars at USD/JPY 150 / 160 has the bid 1/160 and the
    // ask 1/150; without the swap the bid would lie above the ask.
    rate = direct ? bid : ask == 0 ? 1.0 : 1 / ask;
    break;
  case 2:
    rate = direct ? ask : bid == 0 ? 1.0 : 1 / bid;
    break;
  case 3: {
    const double last = leg.GetFxLast();
    rate = direct ? last : last == 0 ? 1.0 : 1 / last;
    break;
  }
  case 4:
    // Averages the inverted sides rather than inverting the middle: 150 and 160 give 0.006458,
    // while 1/155 would be 0.006452.
    rate = direct ? leg.GetFxMid() : bid == 0 || ask == 0 ? 1.0 : (1 / bid + 1 / ask) * 0.5;
    break;
  default:
    break;
  }
  // Added after any inversion, so the modifier is in units of the final rate and not of the quote.
  if (withModifier)
    rate += first ? m_fxRateModifierSymbol1 : m_fxRateModifierSymbol2;
  return Quote(rate);
}

void Arb::CalculateSpread() {
  // Reset first, so each early return leaves a spread of 0. The returns before the quotes are
  // judged leave m_noQuote and m_noFxQuote as the last call set them.
  m_currentSpread = 0;
  const bool secondLeg = m_minusDividedBy != 5;
  if (m_item1.m_symbol.empty() || (m_item2.m_symbol.empty() && secondLeg)) {
    m_status = kArbNotDefined;
    return;
  }
  // False means a price type outside 1..3 and makes the pair not defined. A leg without a security
  // answers true with price 0, which counts below as a missing quote.
  const auto legPrice = [](const ArbItem &leg, int32_t which, double &price) {
    price = 0;
    if (!leg.m_security)
      return true;
    switch (which) {
    case 1:
      price = Quote(leg.m_security->GetBid());
      return true;
    case 2:
      price = Quote(leg.m_security->GetAsk());
      return true;
    case 3:
      price = Quote(leg.m_security->GetLast());
      return true;
    default:
      return false;
    }
  };
  double price1 = 0;
  double price2 = 0;
  if (!legPrice(m_item1, m_bidAskLastSymbol1, price1) ||
      (secondLeg && !legPrice(m_item2, m_bidAskLastSymbol2, price2))) {
    m_status = kArbNotDefined;
    return;
  }
  // The second leg always needs a price when it is used. The first may lack one once
  // m_alwaysBidOfferMaxPct reaches 0.01: prices 0 and 98 then give -98.
  m_noQuote = (m_alwaysBidOfferMaxPct < 0.01 && price1 == 0) || (price2 == 0 && secondLeg) ? 1 : 0;
  if (!m_noQuote) {
    double term1 = price1 * m_multiplier1 + m_cashComponentSymbol1;
    double term2 = price2 * m_multiplier2 + m_cashComponentSymbol2;
    const std::string base = GetBaseCurrency();
    ArbItem *legs[] = {&m_item1, &m_item2};
    const int32_t fxTypes[] = {m_fxTypeSymbol1, m_fxTypeSymbol2};
    for (int n = 0; n < 2; ++n) {
      ArbItem &leg = *legs[n];
      if ((n == 1 && !secondLeg) || !leg.m_security)
        continue;
      const std::string currency = leg.GetCurrency();
      if (currency.empty() || currency == base)
        continue;
      // A leg without a pair gets one from its currency: EUR gives EUR/USD, JPY gives USD/JPY. A
      // dollar leg under another base takes the base's pair, so base CAD gives USD/CAD. A pair
      // already set is kept.
      if (leg.m_fxPair.empty()) {
        const std::string pairCurrency = currency == "USD" ? base : currency;
        const PairRoles *host = GetHost();
        const bool dollarBased = host && host->currencies.IsKnownFxPair(pairCurrency);
        SetLegFxPair(leg, dollarBased ? pairCurrency + "/USD" : "USD/" + pairCurrency, leg.m_fxSpot);
        leg.UpdateFxSide();
      }
      // Asked without the modifier, since a modifier added to a missing rate would hide the 0.
      // Both legs are checked before either term is converted.
      if (GetFxRate(leg, fxTypes[n], false, "", "") == 0) {
        m_status = kArbNotDefined;
        return;
      }
    }
    double *terms[] = {&term1, &term2};
    for (int n = 0; n < 2; ++n) {
      const ArbItem &leg = *legs[n];
      if ((n == 1 && !secondLeg) || !leg.m_security || leg.m_fxPair.empty())
        continue;
      const double rate = GetFxRate(leg, fxTypes[n], true, "", "");
      // For a forced currency the rate runs from that currency to the base, while the price is
      // still in the security's own. A dollar price of 100 forced into EUR at 1.10 therefore
      // becomes 100 / 1.10, about 90.91.
      if (leg.m_forcedCurrency.empty())
        *terms[n] *= rate;
      else if (rate != 0)
        *terms[n] /= rate;
    }
    const std::optional<double> spread = JoinTerms(m_minusDividedBy, term1, term2);
    if (!spread) {
      m_status = kArbNotDefined;
      return;
    }
    // Finite terms can still overflow when joined. Such a result is treated as a missing quote and
    // the spread stays 0.
    if (std::isfinite(*spread)) {
      m_currentSpread = *spread;
    } else {
      BugOutLog(2, kArbFiguresSource, __LINE__, "Arb::CalculateSpread() %s: the spread is not a number",
                m_description.c_str());
      m_noQuote = 1;
    }
  }
  m_noFxQuote = 0;
  // Types 1, 2 and 4 come from bid and ask; a last or fixed rate needs neither. The spread may
  // need just one side, but an automatic hedge needs both.
  const auto quotedRate = [](int32_t type) { return type == 1 || type == 2 || type == 4; };
  for (int n = 0; n < 2; ++n) {
    const ArbItem &leg = n == 0 ? m_item1 : m_item2;
    if ((n == 1 && !secondLeg) || !leg.m_autoFx || !quotedRate(n == 0 ? m_fxTypeSymbol1 : m_fxTypeSymbol2))
      continue;
    if (leg.GetFxBid(true) == 0 || leg.GetFxAsk(true) == 0) {
      m_noFxQuote = 1;
      break;
    }
  }
  // A status such as kArbOrdersSent survives a recalculation; only the two undefined ones move on
  // to monitored. A missing quote does not change the status.
  if (m_comparison == 0)
    m_status = kArbNotDefined;
  else if (m_status == kArbUndefined || m_status == kArbNotDefined)
    m_status = kArbBeingMonitored;
}

void Arb::CheckInTheMoney(bool forceSend) {
  const double c = m_currentSpread;
  const double r = m_requiredSpread;
  const double difference = std::fabs(c - r);
  bool inTheMoney = false;
  // The strict comparisons ask for some room, so that rounding noise is not taken for a crossing;
  // the inclusive ones accept a tiny shortfall. Against 2, a spread of 1.99999999 satisfies
  // comparison 4 and 1.9999 does not.
  switch (m_comparison) {
  case 1:
    inTheMoney = c < r && difference > 0.0001;
    break;
  case 2:
    inTheMoney = c < r || difference < 0.0000001;
    break;
  case 3:
    inTheMoney = c > r && difference > 0.0001;
    break;
  case 4:
    inTheMoney = c > r || difference < 0.0000001;
    break;
  default:
    break;
  }
  // Read before it is overwritten: without forceSend a wave goes out only on the change from out
  // to in, not on each quote while the pair stays in. forceSend skips the comparison's result but
  // not the need for a running pair.
  const bool wasInTheMoney = m_inTheMoney != 0;
  m_inTheMoney = inTheMoney ? 1 : 0;
  const bool running = !m_idle && m_started;
  if (running && (forceSend || (!wasInTheMoney && inTheMoney)))
    SendWave(m_collection, this);
}

namespace {

// A leg's term from its average price; 0 when the average is 0.
double TermOfAverage(double average, double multiplier, double cash) {
  // An average of 0 must not pick up the cash part, because callers read a term of 0 as nothing
  // done.
  return average == 0 ? 0 : average * multiplier + cash;
}

} // namespace

double Arb::CalculateExecutedSpread() const {
  double terms[2] = {0, 0};
  const ArbItem *legs[] = {&m_item1, &m_item2};
  const double multipliers[] = {m_multiplier1, m_multiplier2};
  const double cash[] = {m_cashComponentSymbol1, m_cashComponentSymbol2};
  const int32_t fxTypes[] = {m_fxTypeSymbol1, m_fxTypeSymbol2};
  for (int n = 0; n < 2; ++n) {
    const ArbItem &leg = *legs[n];
    // Widened before the addition, so two large counts cannot overflow a narrower type.
    const int64_t quantity = static_cast<int64_t>(leg.m_executedQuantityTotal) + leg.m_executedQuantity;
    double average = quantity == 0 ? 0 : (leg.m_executedMoneyTotal + leg.m_executedMoney) / quantity;
    // The money includes the contract size, so it is divided out: 1005000 over 100 contracts of
    // 100 is 100.5.
    if (leg.m_contractSize != 0)
      average /= leg.m_contractSize;
    terms[n] = TermOfAverage(Quote(average), multipliers[n], cash[n]);
  }
  if (terms[0] == 0 || terms[1] == 0)
    return 0;
  for (int n = 0; n < 2; ++n) {
    if (!legs[n]->m_fxPair.empty())
      terms[n] *= GetFxRate(*legs[n], fxTypes[n], true, "", "");
  }
  return Quote(JoinTerms(m_minusDividedBy, terms[0], terms[1]).value_or(0));
}

std::string Arb::FormatExecutedSpread() const {
  if (m_item1.m_executedMoneyTotal + m_item1.m_executedMoney == 0 ||
      m_item2.m_executedMoneyTotal + m_item2.m_executedMoney == 0) {
    return "N/A";
  }
  return dov::FormatPriceText(CalculateExecutedSpread());
}

std::string Arb::FormatPairPL() const {
  // One leg with money already has a profit or loss, so both must be empty here, while
  // FormatExecutedSpread gives N/A as soon as one is.
  if (m_item1.m_executedMoneyTotal + m_item1.m_executedMoney == 0 &&
      m_item2.m_executedMoneyTotal + m_item2.m_executedMoney == 0) {
    return "N/A";
  }
  const double total =
      m_item1.GetProfitLoss() + m_item2.GetProfitLoss() + m_item1.GetFxProfitLoss() + m_item2.GetFxProfitLoss();
  return dov::FormatMoney2(Quote(total), true);
}

double Arb::CalculateWorkingSpread(double &price1, double &price2) {
  ArbItem *legs[] = {&m_item1, &m_item2};
  double *prices[] = {&price1, &price2};
  // Both prices are written before any return, so the caller can use them even when the spread is
  // 0. Price types 1 and 2 take the last trade, the others the order price the collection gives.
  for (int n = 0; n < 2; ++n) {
    const ArbItem &leg = *legs[n];
    double price = 0;
    if (leg.m_priceType == 1 || leg.m_priceType == 2)
      price = leg.m_security ? leg.m_security->GetLast() : 0;
    else if (m_collection)
      price = m_collection->GetLegOrderPrice(*this, n + 1);
    *prices[n] = Quote(price);
  }
  const double multipliers[] = {m_multiplier1, m_multiplier2};
  const double cash[] = {m_cashComponentSymbol1, m_cashComponentSymbol2};
  const int32_t fxTypes[] = {m_fxTypeSymbol1, m_fxTypeSymbol2};
  double terms[2] = {0, 0};
  for (int n = 0; n < 2; ++n) {
    const ArbItem &leg = *legs[n];
    const int64_t quantity =
        static_cast<int64_t>(leg.m_executedQuantityTotal) + leg.m_executedQuantity + leg.m_workingQuantity;
    // A leg with nothing executed and nothing working has no average.
    if (quantity == 0)
      continue;
    // Working shares count as if filled at their price: 100 bought for 10000 and 100 working at
    // 101 average 20100 / 200 = 100.5.
    const double money = leg.m_executedMoneyTotal + leg.m_executedMoney + leg.m_workingQuantity * *prices[n];
    terms[n] = TermOfAverage(Quote(money / static_cast<double>(quantity)), multipliers[n], cash[n]);
  }
  if (terms[0] == 0 || terms[1] == 0)
    return 0;
  for (int n = 0; n < 2; ++n) {
    if (!legs[n]->m_fxPair.empty())
      terms[n] *= GetFxRate(*legs[n], fxTypes[n], true, "", "");
  }
  return Quote(JoinTerms(m_minusDividedBy, terms[0], terms[1]).value_or(0));
}

} // namespace qel
