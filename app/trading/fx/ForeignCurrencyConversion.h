#pragma once
// The currency arithmetic of a stock order priced in another currency than
// the stock trades in, one of the two being US dollars: which pair links the
// two currencies, which side of the pair the hedge trades, which of the
// pair's quotes gives the rate, and the factors between the two currencies.
//
// A conversion that needs a rate and has none (no instruction, no pair quote,
// a quote of 0) gives no factor: the caller refuses the order and shows no
// converted figures; a rate of 1.0 is never made up.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace qel {

// True for a currency quoted against the dollar (EUR/USD rather than USD/EUR).
using UsdQuotedTest = std::function<bool(const std::string &currency)>;

struct ForeignCurrencyTerms {
  std::string tradeCurrency{}; // the stock's currency of trade; empty unknown
  std::string limitCurrency{}; // the currency the limit price is typed in
  std::string instruction{};   // "Buy", "Sell", "Sell Short" or blank
};

struct ForeignPairQuote {
  double bid = 0;
  double ask = 0;
};

class ForeignCurrencyConversion {
public:
  ForeignCurrencyConversion(ForeignCurrencyTerms terms, std::optional<ForeignPairQuote> pairQuote,
                            UsdQuotedTest usdQuoted);

  // The limit currency unless it is USD, else the trade currency; trimmed.
  std::string ForeignCurrency() const;
  // The pair's quote symbol ("EUR/USD_Q5", "USD/JPY_Q5_TT+3"); GBX quotes as
  // GBP. Empty while either currency is unknown.
  std::string PairSymbol(bool tPlus3) const;
  // The dialect side of the hedge for the foreign currency: '1' buy, '2'
  // sell; 0 without an instruction.
  char Side() const;
  // The quote the hedge trades at; none without a foreign currency, a side
  // or a non-zero quote.
  std::optional<double> Rate() const;
  // "ASK" or "BID"; empty without a foreign currency or a side.
  std::string RateSide() const;
  // Multiplies an amount in the limit currency into the trade currency
  // (ToLimit: the other way). 1.0 when no conversion is needed; none when
  // one is needed and there is no rate.
  std::optional<double> FactorToTradeCurrency() const;
  std::optional<double> FactorToLimitCurrency() const;
  // The hedge's amount in the foreign currency: quantity × price × the
  // stock's price multiplier (0.01 for a dashed symbol trading in GBX),
  // converted when the limit is in dollars. None when no rate is there or the
  // price text is no number.
  std::optional<double> Amount(int64_t quantity, const std::string &priceText, const std::string &symbol) const;
  // The limit in the trade currency, four decimals at most; empty when the
  // price or a currency is missing, or there is no factor.
  std::string ConvertedPrice(const std::string &priceText) const;

  const ForeignCurrencyTerms &Terms() const { return m_terms; }

private:
  bool IsUsdQuoted(const std::string &currency) const;
  std::optional<double> Factor(const std::string &from, const std::string &to) const;

  ForeignCurrencyTerms m_terms;
  std::optional<ForeignPairQuote> m_quote;
  UsdQuotedTest m_usdQuoted;
};

// The hedge's quantity: the amount rounded half up, refused (none) past
// 2147483647 or when there is no amount.
std::optional<int32_t> ForeignHedgeQuantity(std::optional<double> amount);

// The confirmation's description: "Buy 1,000 IBM at 24.00 USD (20 EUR)",
// with the hedge "\r\n(Est.) SL 20,000 EUR at 1.2 (BID)" when asked.
std::string DescribeForeignCurrencyOrder(const ForeignCurrencyConversion &conversion, int64_t quantity,
                                         const std::string &symbol, const std::string &priceText, bool withHedge);

} // namespace qel
