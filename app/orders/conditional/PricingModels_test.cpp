#include "app/orders/conditional/PricingModels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/foundation/NewOrderRequest.h"
#include "app/orders/conditional/testing/FakeFloatingOrderServices.h"
#include "libdov/log/testing/ScopedBugOut.h"

namespace qel {
namespace {

class PricingBasket : public BasketIndexValues {
public:
  void CalculateIndexValues() override { ++calculations; }
  double GetBidValue() const override { return bid; }
  double GetAskValue() const override { return ask; }
  std::string GetCurrency() const override { return currency; }
  std::vector<std::string> GetSymbols() const override { return {"IBM", "MSFT"}; }
  double bid = 99.50;
  double ask = 100.10;
  std::string currency = "USD";
  int calculations = 0;
};

TEST(ConditionalPricingModels, BasketFairPriceIsTheIndexLessOrPlusTheOffset) {
  FakeFloatingOrderServices services;
  PricingBasket basket;
  COPMBasketFairPrice model(services, basket, 0.05);
  model.SetFloatingOrder(nullptr);
  EXPECT_EQ(services.looked, (std::set<std::string>{"IBM", "MSFT"})); // every member subscribed
  EXPECT_NEAR(model.GetBuyPrice(), 99.45, 1e-9);
  EXPECT_NEAR(model.GetSellPrice(), 100.15, 1e-9);
  EXPECT_EQ(basket.calculations, 2); // each price recomputes the index
  EXPECT_EQ(model.GetDescription(), "BasketFairPrice(0.05,0.05)");
  EXPECT_FALSE(model.CanChangePrice());
  // A basket in another currency is priced through the dollar rate.
  basket.currency = "CAD";
  services.dollarRate = 2;
  EXPECT_NEAR(model.GetSellPrice(), 200.25, 1e-9);
}

NewOrderRequest PricingRequest(const std::string &symbol, const std::string &side) {
  NewOrderRequest request;
  request.SetSymbol(symbol);
  request.SetSideText(side);
  request.SetQuantity(100);
  return request;
}

struct ForeignCase {
  const char *name;
  const char *stockSymbol;
  const char *stockCurrency; // quoted
  const char *entryCurrency;
  const char *fxPair;
  const char *fxSide;
  double bid;
  double ask;
  double expected; // for a price of 10
};

class ConditionalForeignCurrencyModel : public ::testing::TestWithParam<ForeignCase> {};

TEST_P(ConditionalForeignCurrencyModel, ConvertsThroughTheSideOfTheQuote) {
  const ForeignCase &c = GetParam();
  dov::ScopedBugOut log;
  FakeFloatingOrderServices services;
  services.securities[c.stockSymbol] = {
      .bid = 0, .ask = 0, .currency = c.stockCurrency, .quotedCurrency = c.stockCurrency};
  const NewOrderRequest fx = PricingRequest(c.fxPair, c.fxSide);
  services.securities[CurrencyQuoteSymbol(fx, false)] = {.bid = c.bid, .ask = c.ask};
  const NewOrderRequest stock = PricingRequest(c.stockSymbol, "BUY");
  COPMPriceInForeignCurrency model(services, &stock, 10, c.entryCurrency, &fx, false);
  EXPECT_NEAR(model.ComputePrice(), c.expected, 1e-9);
  EXPECT_NEAR(model.GetBuyPrice(), c.expected, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Sides, ConditionalForeignCurrencyModel,
    ::testing::Values(
        // Yen stock priced in dollars: selling yen for it takes the ask, no inversion.
        ForeignCase{"YenStockInDollarsSellTakesAsk", "7203-T", "JPY", "USD", "USD/JPY", "S", 150, 151, 1510},
        ForeignCase{"YenStockInDollarsBuyTakesBid", "7203-T", "JPY", "USD", "USD/JPY", "B", 150, 151, 1500},
        // Dollar stock priced in euros (quoted before the dollar): a buy takes the ask.
        ForeignCase{"DollarStockInEurosBuyTakesAsk", "IBM", "USD", "EUR", "EUR/USD", "B", 1.10, 1.20, 12},
        ForeignCase{"DollarStockInEurosSellTakesBid", "IBM", "USD", "EUR", "EUR/USD", "S", 1.10, 1.20, 11},
        // Dollar stock priced in yen: the rate is inverted.
        ForeignCase{"DollarStockInYenInverts", "IBM", "USD", "JPY", "USD/JPY", "B", 100, 125, 0.1},
        // An unknown side has no rate, and no rate is no price.
        ForeignCase{"UnknownSideGivesNoPrice", "IBM", "USD", "JPY", "USD/JPY", "X", 100, 125, 0},
        // A missing quote is no price, never the unconverted number.
        ForeignCase{"MissingQuoteGivesNoPrice", "IBM", "USD", "JPY", "USD/JPY", "B", 0, 0, 0}),
    [](const ::testing::TestParamInfo<ForeignCase> &row) { return std::string(row.param.name); });

TEST(ConditionalPricingModels, ForeignCurrencyModelKeepsThePriceItWasGivenBefore) {
  FakeFloatingOrderServices services;
  const NewOrderRequest stock = PricingRequest("IBM", "BUY");
  const NewOrderRequest fx = PricingRequest("USD/JPY", "B");
  COPMPriceInForeignCurrency fresh(services, &stock, 10, "JPY", &fx, false);
  fresh.RevertPrice(); // no earlier price: the price stays
  EXPECT_EQ(fresh.GetPrice(), 10);
  fresh.SetPrice(12);
  EXPECT_EQ(fresh.GetPrice(), 12);
  fresh.RevertPrice();
  EXPECT_EQ(fresh.GetPrice(), 10);
  EXPECT_TRUE(fresh.CanChangePrice());
  EXPECT_EQ(fresh.GetCurrency(), "JPY");

  // Without a stock security or an FX request there is no price.
  COPMPriceInForeignCurrency noStock(services, &stock, 10, "JPY", &fx, false);
  EXPECT_EQ(noStock.ComputePrice(), 0);
  COPMPriceInForeignCurrency noFx(services, &stock, 10, "JPY", nullptr, false);
  services.securities["IBM"] = {};
  EXPECT_EQ(noFx.ComputePrice(), 0);
}

TEST(ConditionalPricingModels, QuoteSymbolOfTheCurrencyPair) {
  const NewOrderRequest fx = PricingRequest("USD/JPY CURRENCY", "B");
  EXPECT_EQ(CurrencyQuoteSymbol(fx, false), "USD/JPY_Q5");
  EXPECT_EQ(CurrencyQuoteSymbol(fx, true), "USD/JPY_Q5_TT+3");
  FakeFloatingOrderServices services;
  const NewOrderRequest stock = PricingRequest("IBM", "BUY");
  COPMPriceInForeignCurrency model(services, &stock, 10, "JPY", &fx, true);
  EXPECT_TRUE(model.IsTPlus3());
  EXPECT_EQ(services.looked.count("USD/JPY_Q5_TT+3"), 1U);
  services.securities["IBM"] = {.currency = "", .quotedCurrency = "USD"};
  services.securities["USD/JPY_Q5_TT+3"] = {.bid = 100, .ask = 125};
  model.ComputePrice();
  EXPECT_EQ(model.GetDescription(), "LimitPrice(0.10 USD,10 JPY)");
}

} // namespace
} // namespace qel
