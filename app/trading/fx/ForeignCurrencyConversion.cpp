/*
 * Converts between a stock's currency and that of its limit price, and works out the currency deal
 * that hedges the order. The terms and one optional pair quote are fixed at construction and the
 * methods derive the rest from them. ForeignCurrency and Side settle what is bought or sold, Rate
 * picks bid or ask from that, and Factor turns the rate the right way round for prices and
 * amounts. Missing data travels as an empty optional or text, so callers must test results before
 * use.
 */
#include "app/trading/fx/ForeignCurrencyConversion.h"

#include <cmath>
#include <limits>
#include <utility>

#include "app/foundation/OrderCodeTables.h"
#include "app/foundation/OrderTicketUtil.h"
#include "app/foundation/TextUtil.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"

namespace qel {

namespace {

constexpr const char *kForeignCurrencyUsd = "USD";

std::string ForeignCurrencyTrimmed(const std::string &text) { return TrimmedCopy(text); }

} // namespace

// The currencies are trimmed once here because the methods compare them directly with USD. The
// instruction is kept as given and trimmed where it is read.
ForeignCurrencyConversion::ForeignCurrencyConversion(ForeignCurrencyTerms terms,
                                                     std::optional<ForeignPairQuote> pairQuote, UsdQuotedTest usdQuoted)
    : m_terms(std::move(terms)), m_quote(pairQuote), m_usdQuoted(std::move(usdQuoted)) {
  m_terms.tradeCurrency = ForeignCurrencyTrimmed(m_terms.tradeCurrency);
  m_terms.limitCurrency = ForeignCurrencyTrimmed(m_terms.limitCurrency);
}

// Without a test function the answer is no, and the currency is treated as one quoted per dollar,
// like USD/JPY.
bool ForeignCurrencyConversion::IsUsdQuoted(const std::string &currency) const {
  return m_usdQuoted && m_usdQuoted(currency);
}

// An empty limit currency also differs from USD, so the result is then empty even if the stock's
// currency is known; Rate and RateSide take that as nothing to quote.
std::string ForeignCurrencyConversion::ForeignCurrency() const {
  return m_terms.limitCurrency != kForeignCurrencyUsd ? m_terms.limitCurrency : m_terms.tradeCurrency;
}

std::string ForeignCurrencyConversion::PairSymbol(bool tPlus3) const {
  const std::string &limit = m_terms.limitCurrency;
  const std::string &trade = m_terms.tradeCurrency;
  if (limit.empty() || trade.empty())
    return {};
  const std::string foreign = ForeignCurrency();
  std::string pair;
  if (limit != kForeignCurrencyUsd && trade != kForeignCurrencyUsd)
    pair = limit + "/" + trade;
  else if (IsUsdQuoted(foreign))
    pair = foreign + "/USD";
  else
    pair = "USD/" + foreign;
  // The search goes on from the same place and ends because GBP no longer matches. It runs after
  // the pair is put together, so IsUsdQuoted above is still asked about GBX.
  for (size_t at = pair.find("GBX"); at != std::string::npos; at = pair.find("GBX", at))
    pair.replace(at, 3, "GBP");
  pair += "_Q5";
  if (tPlus3)
    pair += "_TT+3";
  return pair;
}

// The side of the hedge in the foreign currency, '1' to buy and '2' to sell, or 0 when the
// instruction starts with neither B nor S. Buying a euro stock with a dollar limit needs euros, so
// '1'; buying a dollar stock with a euro limit gives euros away, so '2'.
char ForeignCurrencyConversion::Side() const {
  const bool inverse = m_terms.limitCurrency != kForeignCurrencyUsd && m_terms.tradeCurrency == kForeignCurrencyUsd;
  const std::string instruction = TrimmedCopy(m_terms.instruction);
  if (instruction.empty())
    return 0;
  if (instruction[0] == 'B')
    return inverse ? '2' : '1';
  if (instruction[0] == 'S')
    return inverse ? '1' : '2';
  return 0;
}

std::optional<double> ForeignCurrencyConversion::Rate() const {
  const std::string foreign = ForeignCurrency();
  const char side = Side();
  if (foreign.empty() || side == 0 || !m_quote)
    return std::nullopt;
  // In EUR/USD buying the foreign currency pays the ask. In USD/JPY buying yen means selling
  // dollars, so the sides change over and the ask belongs to '2'. RateSide repeats this choice and
  // must stay in step.
  const bool takesAsk = IsUsdQuoted(foreign) ? side == '1' : side == '2';
  const double rate = takesAsk ? m_quote->ask : m_quote->bid;
  // Written as a negated comparison so that NaN is refused along with zero and negative rates.
  // Factor divides by this value.
  if (!(rate > 0) || !std::isfinite(rate))
    return std::nullopt;
  return rate;
}

std::string ForeignCurrencyConversion::RateSide() const {
  const std::string foreign = ForeignCurrency();
  const char side = Side();
  if (foreign.empty() || side == 0)
    return {};
  const bool takesAsk = IsUsdQuoted(foreign) ? side == '1' : side == '2';
  return takesAsk ? "ASK" : "BID";
}

// Equal or missing currencies give 1 without needing a rate; ConvertedPrice tests for missing ones
// itself beforehand. Otherwise the rate is used as it is from EUR to USD and from USD to JPY, and
// inverted for the opposite directions: at 1.25, USD to EUR is 0.8.
std::optional<double> ForeignCurrencyConversion::Factor(const std::string &from, const std::string &to) const {
  if (from == to || from.empty() || to.empty())
    return 1.0;
  const std::optional<double> rate = Rate();
  if (!rate)
    return std::nullopt;
  const bool inverse =
      (!IsUsdQuoted(from) || to != kForeignCurrencyUsd) && (from != kForeignCurrencyUsd || IsUsdQuoted(to));
  return inverse ? 1.0 / *rate : *rate;
}

std::optional<double> ForeignCurrencyConversion::FactorToTradeCurrency() const {
  return Factor(m_terms.limitCurrency, m_terms.tradeCurrency);
}

std::optional<double> ForeignCurrencyConversion::FactorToLimitCurrency() const {
  return Factor(m_terms.tradeCurrency, m_terms.limitCurrency);
}

// The order's value in the foreign currency. A foreign limit gives it directly: 100 at 20 euros
// are 2000 euros. A dollar limit gives dollars first, which are then converted to the stock's
// currency.
std::optional<double> ForeignCurrencyConversion::Amount(int64_t quantity, const std::string &priceText,
                                                        const std::string &symbol) const {
  const dov::NumberOr<double> price = dov::ReadNonNegativePrice(priceText, "limit price");
  if (!price)
    return std::nullopt;
  const double multiplier = symbol.find('-') != std::string::npos && m_terms.tradeCurrency == "GBX" ? 0.01 : 1.0;
  double amount = static_cast<double>(quantity) * *price * multiplier;
  if (m_terms.limitCurrency == kForeignCurrencyUsd && !m_terms.tradeCurrency.empty()) {
    const std::optional<double> factor = FactorToTradeCurrency();
    if (!factor)
      return std::nullopt;
    amount *= *factor;
  }
  return amount;
}

std::string ForeignCurrencyConversion::ConvertedPrice(const std::string &priceText) const {
  if (TrimmedCopy(priceText).empty() || m_terms.limitCurrency.empty() || m_terms.tradeCurrency.empty())
    return {};
  const dov::NumberOr<double> price = dov::ReadNonNegativePrice(priceText, "limit price");
  const std::optional<double> factor = FactorToTradeCurrency();
  if (!price || !factor)
    return {};
  return dov::FormatPriceTrimmed4(*price * *factor);
}

// Rounds halves up, so 2000.5 becomes 2001. The limit is tested on the double before the cast,
// because casting a value that does not fit int32_t is undefined.
std::optional<int32_t> ForeignHedgeQuantity(std::optional<double> amount) {
  if (!amount || !std::isfinite(*amount) || *amount < 0)
    return std::nullopt;
  const double rounded = std::floor(*amount + 0.5);
  if (rounded > static_cast<double>(std::numeric_limits<int32_t>::max()))
    return std::nullopt;
  return static_cast<int32_t>(rounded);
}

// Builds the text for display and refuses nothing: a price that cannot be converted is left out,
// an unknown amount shows as 0 and an unknown rate as blank.
std::string DescribeForeignCurrencyOrder(const ForeignCurrencyConversion &conversion, int64_t quantity,
                                         const std::string &symbol, const std::string &priceText, bool withHedge) {
  const ForeignCurrencyTerms &terms = conversion.Terms();
  const std::string instruction = TrimmedCopy(terms.instruction);
  std::string text =
      instruction + " " + dov::FormatWholeNumber(static_cast<double>(quantity), true) + " " + symbol + " at ";
  const dov::NumberOr<double> converted = dov::ReadPrice(conversion.ConvertedPrice(priceText), "converted price");
  if (converted && *converted > 0) {
    // The rounding direction follows the instruction: the flag is false for one starting with B
    // and true for the others, an empty one included.
    const bool up = instruction.empty() || instruction[0] != 'B';
    text += dov::FormatPriceText(RoundToTick(*converted, 0.01f, 2, up));
  }
  text += " " + terms.tradeCurrency + " (" + priceText + " " + terms.limitCurrency + ")";
  if (withHedge) {
    const std::optional<double> amount = conversion.Amount(quantity, priceText, symbol);
    const std::optional<double> rate = conversion.Rate();
    // The amount is rounded as in ForeignHedgeQuantity, so both show the same figure, but no
    // 32-bit limit applies here.
    text += "\r\n(Est.) " + GetOrderSideWord(conversion.Side()) + " " +
            dov::FormatWholeNumber(amount ? std::floor(*amount + 0.5) : 0.0, true) + " " +
            conversion.ForeignCurrency() + " at " + (rate ? dov::FormatPriceTrimmed6(*rate) : std::string()) + " (" +
            conversion.RateSide() + ")";
  }
  return text;
}

} // namespace qel
