#include "app/marketdata/securities/Securities.h"

#include <gtest/gtest.h>

#include "app/marketdata/securities/testing/FakePriceFeed.h"
#include "platform/loop/ManualLoop.h"

namespace qel {
namespace {

using Call = FakePriceFeed::Call;

class SecuritiesTest : public ::testing::Test {
protected:
  SecuritiesTest() {
    entitlements_.Set(QuoteService::StockLevel1);
    entitlements_.Set(QuoteService::Currencies);
    securities_.SetEntitlements(&entitlements_);
    securities_.SetStockFeed(&stocks_);
    options_.stock = false;
    securities_.SetOptionFeed(&options_);
  }
  FakeQuoteEntitlements entitlements_;
  FakePriceFeed stocks_;
  FakePriceFeed options_;
  Securities securities_;
};

TEST_F(SecuritiesTest, FindOrAddFilesAndSubscribesOnce) {
  Security *ibm = securities_.FindOrAdd("ibm", nullptr, 0, false);
  ASSERT_NE(ibm, nullptr);
  EXPECT_EQ(ibm->GetSymbol(), "IBM");
  EXPECT_TRUE(ibm->IsStock());
  EXPECT_EQ(ibm->index, 0);
  EXPECT_EQ(securities_.FindOrAdd("IBM", nullptr, 0, false), ibm);
  EXPECT_EQ(stocks_.calls, (std::vector<Call>{{"sub", "IBM", 1}}));
  EXPECT_TRUE(ibm->subscribed && ibm->updatePending);
  EXPECT_EQ(securities_.FindOrAdd("", nullptr, 0, false), nullptr);
}

TEST_F(SecuritiesTest, KindsOfSymbols) {
  struct Case {
    const char *symbol;
    int kind;
  } cases[] = {
      {"IBM", 1},    {"ABC-TN", 1},       {"EUR/USD", 5},
      {"XYZ-TN", 1}, {"CHF CURRENCY", 5}, {"^MSPREAD", 6},
      {"VIX", 2},    {"NDX", 2},          {"IBM 230120 CALL 150", 2},
  };
  for (const auto &c : cases)
    EXPECT_EQ(Securities::KindOfSymbol(c.symbol), c.kind) << c.symbol;
}

TEST_F(SecuritiesTest, SymbolsThatAreNeverAskedOfTheFeed) {
  struct Case {
    const char *symbol;
    bool never;
  } cases[] = {
      {"ABCDEF", true},      {"INT30D", false},   {"1ABC", true},
      {"ABC XYZQWE", false}, {"ABCDEF-T", false}, {"ALLNYAMSECSTATSYM", false},
  };
  entitlements_.Set(QuoteService::CanadaLevel1);
  for (const auto &c : cases) {
    EXPECT_EQ(Securities::IsNeverSubscribed(c.symbol, 1), c.never) << c.symbol;
    Security *security = securities_.FindOrAdd(c.symbol, nullptr, 1, false);
    ASSERT_NE(security, nullptr) << c.symbol;
    EXPECT_EQ(security->subscribed, !c.never) << c.symbol;
  }
}

TEST_F(SecuritiesTest, APoundPairBringsItsPenceCompanion) {
  Security *gbx = securities_.FindOrAdd("GBX/USD", nullptr, 0, false);
  ASSERT_NE(gbx, nullptr);
  Security *gbp = securities_.Find("GBP/USD", 0);
  ASSERT_NE(gbp, nullptr);
  EXPECT_EQ(gbp->GetType(), kKindCurrency);
  EXPECT_EQ(options_.calls, (std::vector<Call>{{"sub", "GBX/USD", 5}, {"sub", "GBP/USD", 5}}));
  securities_.Find("GBP/USD", 0)->subscribed = false;
  securities_.FindOrAdd("GBX/USD", nullptr, 0, false);
  EXPECT_EQ(options_.calls.back(), (Call{"sub", "GBP/USD", 5})) << "an existing pair renews its companion";
}

TEST_F(SecuritiesTest, PointAndClickSharesTheMainObjectWithItsOwnIndex) {
  securities_.FindOrAdd("AAA", nullptr, 0, false);
  Security *ibm = securities_.FindOrAdd("IBM", nullptr, 0, false);
  entitlements_.Set(QuoteService::PointAndClick);
  Security *pnc = securities_.FindOrAddPNC("ibm", 1, nullptr);
  EXPECT_EQ(pnc, ibm);
  EXPECT_EQ(ibm->index, 1);
  EXPECT_EQ(ibm->pncIndex, 0);
  EXPECT_TRUE(ibm->pncSubscribed);
  EXPECT_EQ(stocks_.calls.back(), (Call{"sub2", "IBM", 1}));
  EXPECT_EQ(securities_.FindPNC("IBM", 1), ibm);
  EXPECT_EQ(securities_.FindPNC("IBM", 0), nullptr) << "kind 0 matches nothing in the point-and-click list";
}

TEST_F(SecuritiesTest, WithoutAFeedNothingIsMarkedAndTheNextFindOrAddSubscribes) {
  Securities bare;
  bare.SetEntitlements(&entitlements_);
  Security *ibm = bare.FindOrAdd("IBM", nullptr, 0, false);
  EXPECT_FALSE(ibm->subscribed || ibm->retryPending || ibm->updatePending);
  FakePriceFeed feed;
  feed.connected = true;
  bare.SetStockFeed(&feed);
  bare.ResubscribeWhenFeedsUp();
  EXPECT_TRUE(feed.calls.empty()) << "never meant to be subscribed yet";
  bare.FindOrAdd("IBM", nullptr, 0, false);
  EXPECT_EQ(feed.calls, (std::vector<Call>{{"sub", "IBM", 1}}));
}

TEST_F(SecuritiesTest, RefusedSubscriptionsAreRetriedWhenTheFeedConnectsOrEntitlementsChange) {
  entitlements_.Set(QuoteService::StockLevel1, false);
  Security *ibm = securities_.FindOrAdd("IBM", nullptr, 0, false);
  EXPECT_TRUE(ibm->retryPending);
  EXPECT_TRUE(stocks_.calls.empty());
  entitlements_.Set(QuoteService::StockLevel1);
  securities_.ResubscribeEntitled();
  EXPECT_TRUE(ibm->subscribed);
  EXPECT_EQ(stocks_.calls.size(), 1u);

  stocks_.connected = true;
  securities_.ResubscribeWhenFeedsUp();
  EXPECT_EQ(stocks_.calls.size(), 2u) << "a connected feed renews every subscription";
  securities_.ResubscribeWhenFeedsUp();
  EXPECT_EQ(stocks_.calls.size(), 2u) << "once per run";
  EXPECT_EQ(securities_.SubscribeSecurity(ibm, 1, nullptr), 1) << "already subscribed";
  EXPECT_EQ(stocks_.calls.size(), 2u);
}

TEST_F(SecuritiesTest, NoEntitlementsRefuseEverySubscription) {
  Securities bare;
  bare.SetStockFeed(&stocks_);
  Security *ibm = bare.FindOrAdd("IBM", nullptr, 0, false);
  EXPECT_TRUE(ibm->retryPending);
  EXPECT_FALSE(ibm->subscribed);
}

TEST_F(SecuritiesTest, AnUpdateClearsThePendingStateAndNotifies) {
  plat::ManualLoop loop;
  plat::SetLoop(&loop);
  int notices = 0;
  plat::WindowId window = loop.CreateWindow([&](plat::WindowId, uint32_t message, plat::WParam wparam, plat::LParam) {
    notices += message == kMsgSecurityChanged && wparam == 0;
    return plat::LResult{0};
  });
  Security *ibm = securities_.FindOrAdd("IBM", nullptr, 0, false);
  ibm->Advise(window, 1);
  securities_.OnPriceChange("IBM", 1);
  securities_.OnPriceChange("MSFT", 1);
  loop.RunPending();
  EXPECT_FALSE(ibm->updatePending);
  EXPECT_EQ(notices, 1);
}

TEST_F(SecuritiesTest, FeedsPairWithTheCollectionOnceFromEitherSide) {
  Securities collection;
  FakePriceFeed feed;
  collection.SetStockFeed(&feed);
  collection.SetStockFeed(&feed);
  EXPECT_EQ(feed.sinkCalls, 1);
  EXPECT_EQ(feed.sink, &collection);

  Securities other;
  FakePriceFeed second;
  second.SetSecuritiesSink(&other);
  EXPECT_EQ(other.GetStockFeed(), &second);
  EXPECT_EQ(second.sinkCalls, 2);
}

TEST_F(SecuritiesTest, EntitlementRules) {
  Security *canadian = securities_.FindOrAdd("RY-T", nullptr, 0, true);
  Security *otc = securities_.FindOrAdd("ABCD", nullptr, 0, true);
  EXPECT_FALSE(securities_.IsEntitled(canadian, false));
  entitlements_.Set(QuoteService::CanadaLevel1);
  EXPECT_TRUE(securities_.IsEntitled(canadian, false));
  EXPECT_FALSE(securities_.IsEntitled(canadian, true));
  entitlements_.Set(QuoteService::TorontoBook);
  EXPECT_TRUE(securities_.IsEntitled(canadian, true));
  EXPECT_TRUE(securities_.IsEntitled(otc, false));
  Security *vix = securities_.FindOrAdd("VIX", nullptr, 0, true);
  EXPECT_FALSE(securities_.IsEntitled(vix, false)) << "the SPX index switch decides";
  entitlements_.Set(QuoteService::SpxIndex);
  EXPECT_TRUE(securities_.IsEntitled(vix, false));
}

TEST_F(SecuritiesTest, TheFactoryMakesTheOptionFeedsKinds) {
  Security *plain = securities_.FindOrAdd("EUR/USD", nullptr, 0, true);
  EXPECT_EQ(plain->GetType(), kKindCurrency);
  EXPECT_EQ(plain->GetBid(), 0);
  int asked = 0;
  securities_.SetKindFactory([&](int kind, const std::string &) -> std::unique_ptr<Security> {
    ++asked;
    EXPECT_EQ(kind, kKindMultileg);
    return nullptr;
  });
  EXPECT_EQ(securities_.FindOrAdd("^MNONE", nullptr, 0, false), nullptr);
  EXPECT_EQ(asked, 1);
}

TEST_F(SecuritiesTest, UnsubscribeKeepsTheSecurityFiled) {
  Security *ibm = securities_.FindOrAdd("IBM", nullptr, 0, false);
  ibm->Advise(5, 1);
  securities_.UnsubscribeSecurity(ibm, 1, nullptr);
  EXPECT_FALSE(ibm->subscribed || ibm->updatePending);
  EXPECT_EQ(securities_.Find("IBM", 1), ibm);
  EXPECT_EQ(ibm->Listeners().size(), 1u);
  EXPECT_EQ(stocks_.calls.back(), (Call{"unsub", "IBM", 1}));
}

} // namespace
} // namespace qel
