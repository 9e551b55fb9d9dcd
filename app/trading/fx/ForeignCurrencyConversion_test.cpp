#include "app/trading/fx/ForeignCurrencyConversion.h"

#include <gtest/gtest.h>

namespace qel {
namespace {

bool ForeignConversionUsdQuoted(const std::string &currency) {
  return currency == "EUR" || currency == "GBP" || currency == "AUD" || currency == "NZD" || currency == "GBX";
}

ForeignCurrencyConversion ForeignConversionOf(const char *trade, const char *limit, const char *instruction,
                                              std::optional<ForeignPairQuote> quote) {
  return ForeignCurrencyConversion({trade, limit, instruction}, quote, ForeignConversionUsdQuoted);
}

TEST(ForeignCurrencyConversion, PairSideRateAndFactorsPerCurrencyCase) {
  struct Case {
    const char *trade;
    const char *limit;
    const char *instruction;
    const char *pair;
    char side;
    const char *rateSide;
    double rate;
    double toTrade;
    double toLimit;
  };
  const ForeignPairQuote quote{1.2, 1.25};
  const Case cases[] = {
      // A US stock priced in euros: bought by selling euros at the bid.
      {"USD", "EUR", "Buy", "EUR/USD_Q5", '2', "BID", 1.2, 1.2, 1 / 1.2},
      {"USD", "EUR", "Sell", "EUR/USD_Q5", '1', "ASK", 1.25, 1.25, 1 / 1.25},
      // A stock trading in yen priced in dollars: sold by selling yen at the ask.
      {"JPY", "USD", "Sell", "USD/JPY_Q5", '2', "ASK", 1.25, 1.25, 1 / 1.25},
      {"JPY", "USD", "Buy", "USD/JPY_Q5", '1', "BID", 1.2, 1.2, 1 / 1.2},
      // A stock trading in euros priced in dollars.
      {"EUR", "USD", "Buy", "EUR/USD_Q5", '1', "ASK", 1.25, 1 / 1.25, 1.25},
      // A US stock priced in yen.
      {"USD", "JPY", "Sell Short", "USD/JPY_Q5", '1', "BID", 1.2, 1 / 1.2, 1.2},
      // GBX subscribes the GBP pair.
      {"GBX", "USD", "Buy", "GBP/USD_Q5", '1', "ASK", 1.25, 1 / 1.25, 1.25},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.trade) + " in " + c.limit + " " + c.instruction);
    const ForeignCurrencyConversion conversion = ForeignConversionOf(c.trade, c.limit, c.instruction, quote);
    EXPECT_EQ(conversion.PairSymbol(false), c.pair);
    EXPECT_EQ(conversion.Side(), c.side);
    EXPECT_EQ(conversion.RateSide(), c.rateSide);
    ASSERT_TRUE(conversion.Rate());
    EXPECT_DOUBLE_EQ(*conversion.Rate(), c.rate);
    ASSERT_TRUE(conversion.FactorToTradeCurrency());
    EXPECT_DOUBLE_EQ(*conversion.FactorToTradeCurrency(), c.toTrade);
    ASSERT_TRUE(conversion.FactorToLimitCurrency());
    EXPECT_DOUBLE_EQ(*conversion.FactorToLimitCurrency(), c.toLimit);
  }
  EXPECT_EQ(ForeignConversionOf("JPY", "USD", "Buy", quote).PairSymbol(true), "USD/JPY_Q5_TT+3");
  EXPECT_EQ(ForeignConversionOf("GBP", "EUR", "Buy", quote).PairSymbol(false), "EUR/GBP_Q5");
  EXPECT_EQ(ForeignConversionOf("", "EUR", "Buy", quote).PairSymbol(false), "");
}

TEST(ForeignCurrencyConversion, NoRateMeansNoConversionNeverOne) {
  struct Case {
    const char *instruction;
    std::optional<ForeignPairQuote> quote;
  };
  const Case cases[] = {
      {" ", ForeignPairQuote{1.2, 1.25}}, // no side
      {"Buy", std::nullopt},              // no pair security
      {"Buy", ForeignPairQuote{0, 0}},    // a quote of 0
      {"Buy", ForeignPairQuote{0, 1.25}}, // the side's quote (the bid) missing
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.instruction);
    const ForeignCurrencyConversion conversion = ForeignConversionOf("USD", "EUR", c.instruction, c.quote);
    EXPECT_FALSE(conversion.Rate());
    EXPECT_FALSE(conversion.FactorToTradeCurrency());
    EXPECT_EQ(conversion.ConvertedPrice("20"), "");
  }
  // A dollar limit on a yen stock needs the rate for the hedge too.
  EXPECT_FALSE(ForeignConversionOf("JPY", "USD", "Buy", std::nullopt).Amount(100, "20", "7203-T"));
  // Equal currencies need no rate.
  const ForeignCurrencyConversion same = ForeignConversionOf("USD", "USD", " ", std::nullopt);
  EXPECT_EQ(same.FactorToTradeCurrency(), 1.0);
  // The sell of a US stock in euros reads the ask: missing here.
  EXPECT_FALSE(ForeignConversionOf("USD", "EUR", "Sell", ForeignPairQuote{1.2, 0}).Rate());
}

TEST(ForeignCurrencyConversion, ConvertedPriceAndHedgeAmount) {
  // A US stock bought at 20 EUR with a bid of 1.2: 24 USD; the hedge sells
  // 100 × 20 EUR.
  const ForeignCurrencyConversion euros = ForeignConversionOf("USD", "EUR", "Buy", ForeignPairQuote{1.2, 1.25});
  EXPECT_EQ(euros.ConvertedPrice("20"), "24");
  EXPECT_EQ(ForeignHedgeQuantity(euros.Amount(100, "20", "IBM")), 2000);
  // A yen stock sold at 10 USD with an ask of 110: 1100 JPY; the hedge sells
  // 100 × 10 × 110 yen.
  const ForeignCurrencyConversion yen = ForeignConversionOf("JPY", "USD", "Sell", ForeignPairQuote{109, 110});
  EXPECT_EQ(yen.ConvertedPrice("10"), "1100");
  EXPECT_EQ(ForeignHedgeQuantity(yen.Amount(100, "10", "7203-T")), 110000);
  // A dashed symbol trading in pence carries the multiplier 0.01.
  const ForeignCurrencyConversion pence = ForeignConversionOf("GBX", "USD", "Buy", ForeignPairQuote{1.2, 1.25});
  EXPECT_DOUBLE_EQ(*pence.Amount(1000, "5", "VOD-L"), 1000 * 5 * 0.01 / 1.25);
  // A price that is no number gives no amount and no converted price.
  EXPECT_FALSE(euros.Amount(100, "abc", "IBM"));
  EXPECT_EQ(euros.ConvertedPrice("2O"), "");
}

TEST(ForeignCurrencyConversion, HedgeQuantityRefusesPast32Bits) {
  EXPECT_EQ(ForeignHedgeQuantity(2147483647.5), std::nullopt);
  EXPECT_EQ(ForeignHedgeQuantity(2147483646.6), 2147483647);
  EXPECT_EQ(ForeignHedgeQuantity(2147483646.4), 2147483646);
  EXPECT_EQ(ForeignHedgeQuantity(0.4), 0);
  EXPECT_EQ(ForeignHedgeQuantity(-1.0), std::nullopt);
}

TEST(ForeignCurrencyConversion, DescriptionWithAndWithoutTheHedge) {
  const ForeignCurrencyConversion euros = ForeignConversionOf("USD", "EUR", "Buy", ForeignPairQuote{1.2, 1.25});
  EXPECT_EQ(DescribeForeignCurrencyOrder(euros, 1000, "IBM", "20.003", false), "Buy 1,000 IBM at 24 USD (20.003 EUR)");
  EXPECT_EQ(DescribeForeignCurrencyOrder(euros, 1000, "IBM", "20", true),
            "Buy 1,000 IBM at 24 USD (20 EUR)\r\n(Est.) SL 20,000 EUR at 1.20 (BID)");
  // Sells round the converted price up to the cent.
  const ForeignCurrencyConversion sell = ForeignConversionOf("USD", "EUR", "Sell", ForeignPairQuote{1.2, 1.25});
  EXPECT_EQ(DescribeForeignCurrencyOrder(sell, 10, "IBM", "10.001", false), "Sell 10 IBM at 12.51 USD (10.001 EUR)");
}

} // namespace
} // namespace qel
