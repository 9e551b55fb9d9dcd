/*
 * Drives a real collection with fake feeds and entitlements. Most tests file a symbol through
 * FindOrAdd, then read the security's state flags and the feed's recorded calls, which together
 * show whether a subscription was made, refused or left alone. The order of steps matters in many
 * of them, because entitlements, feed connection and clock are changed between calls to show what
 * the collection does at that moment and what it remembers.
 */
#include "app/marketdata/securities/Securities.h"

#include <gtest/gtest.h>

#include "app/marketdata/securities/testing/FakePriceFeed.h"
#include "platform/core/Clock.h"
#include "platform/loop/ManualLoop.h"

namespace qel {
namespace {

using Call = FakePriceFeed::Call;

// The collection is declared last and so destroyed first, while the feeds and entitlements it
// points to still exist. Only stock level 1 and currencies are granted at the start; a test that
// needs another service sets it itself.
class SecuritiesTest : public ::testing::Test {
protected:
  SecuritiesTest() {
    m_entitlements.Set(QuoteService::StockLevel1);
    m_entitlements.Set(QuoteService::Currencies);
    m_securities.SetEntitlements(&m_entitlements);
    m_securities.SetStockFeed(&m_stocks);
    // The fake acts as a stock feed by default, so this is switched before the feed is handed to
    // the collection.
    m_options.stock = false;
    m_securities.SetOptionFeed(&m_options);
  }
  FakeQuoteEntitlements m_entitlements;
  FakePriceFeed m_stocks;
  FakePriceFeed m_options;
  Securities m_securities;
};

TEST_F(SecuritiesTest, FindOrAddFilesAndSubscribesOnce) {
  Security *ibm = m_securities.FindOrAdd("ibm", nullptr, 0, false);
  ASSERT_NE(ibm, nullptr);
  EXPECT_EQ(ibm->GetSymbol(), "IBM");
  EXPECT_TRUE(ibm->IsStock());
  EXPECT_EQ(ibm->index, 0);
  // The key is the upper-case symbol, so "ibm" and "IBM" reach one object, and the call list below
  // still holds a single subscription.
  EXPECT_EQ(m_securities.FindOrAdd("IBM", nullptr, 0, false), ibm);
  EXPECT_EQ(m_stocks.calls, (std::vector<Call>{{"sub", "IBM", 1}}));
  // updatePending is set along with the subscription and stays set until the first price update
  // arrives.
  EXPECT_TRUE(ibm->subscribed && ibm->updatePending);
  EXPECT_EQ(m_securities.FindOrAdd("", nullptr, 0, false), nullptr);
}

// FindOrAdd files by these kinds when told kind 0, so a changed row also changes where a symbol is
// filed and which feed it is asked of.
TEST_F(SecuritiesTest, KindsOfSymbols) {
  struct Case {
    const char *symbol;
    int kind;
  } cases[] = {
      {"IBM", 1},
      {"ABC-TN", 1},
      {"EUR/USD", 5},
      {"XYZ-TN", 1},
      {"CHF CURRENCY", 5},
      {"^MSPREAD", 6},
      {"VIX", 2},
      {"NDX", 2},
      {"IBM 230120 CALL 150", 2},
      // The index tests take the symbol as given, not its capitals.
      {"vix", 1},
      {"ndx", 1},
      {"DOWJONES", 2},
  };
  for (const auto &c : cases)
    EXPECT_EQ(Securities::KindOfSymbol(c.symbol), c.kind) << c.symbol;
}

TEST_F(SecuritiesTest, SymbolsThatAreNeverAskedOfTheFeed) {
  struct Case {
    const char *symbol;
    bool never;
  } cases[] = {
      {"ABCDEF", true},
      {"INT30D", false},
      {"1ABC", true},
      {"ABC XYZQWE", false},
      {"ABCDEF-T", false},
      {"ALLNYAMSECSTATSYM", false},
      // Every symbol always asked, and others of their lengths that are not.
      {"ALLNASDSECSTATSYM", false},
      {"INT60D", false},
      {"INT90D", false},
      {"INT120D", false},
      {"INT180D", false},
      {"ALLNYAMSECSTATSYN", true},
      {"INT30E", true},
      {"INT30DX", true},
      {"INT120E", true},
      {"INT1YY", true},
  };
  // "ABCDEF-T" is a Canadian symbol. Without this service it would be refused, and its subscribed
  // flag would be false although the symbol is one that is asked for.
  m_entitlements.Set(QuoteService::CanadaLevel1);
  for (const auto &c : cases) {
    EXPECT_EQ(Securities::IsNeverSubscribed(c.symbol, 1), c.never) << c.symbol;
    Security *security = m_securities.FindOrAdd(c.symbol, nullptr, 1, false);
    ASSERT_NE(security, nullptr) << c.symbol;
    // With the services granted, the flag depends on the never-subscribed rule alone, so the rule
    // and the path through FindOrAdd are checked together.
    EXPECT_EQ(security->subscribed, !c.never) << c.symbol;
  }
}

TEST_F(SecuritiesTest, APoundPairBringsItsPenceCompanion) {
  Security *gbx = m_securities.FindOrAdd("GBX/USD", nullptr, 0, false);
  ASSERT_NE(gbx, nullptr);
  Security *gbp = m_securities.Find("GBP/USD", 0);
  ASSERT_NE(gbp, nullptr);
  EXPECT_EQ(gbp->GetType(), kKindCurrency);
  // Both go to the option feed as kind 5, the requested pair first and its companion after it.
  EXPECT_EQ(m_options.calls, (std::vector<Call>{{"sub", "GBX/USD", 5}, {"sub", "GBP/USD", 5}}));
  m_securities.Find("GBP/USD", 0)->subscribed = false;
  m_securities.FindOrAdd("GBX/USD", nullptr, 0, false);
  EXPECT_EQ(m_options.calls.back(), (Call{"sub", "GBP/USD", 5})) << "an existing pair renews its companion";
}

TEST_F(SecuritiesTest, PointAndClickSharesTheMainObjectWithItsOwnIndex) {
  // Filed first so that IBM gets main index 1 but point-and-click index 0. With equal numbers, a
  // mix-up of the two indexes would not show.
  m_securities.FindOrAdd("AAA", nullptr, 0, false);
  Security *ibm = m_securities.FindOrAdd("IBM", nullptr, 0, false);
  // The second subscription needs this service; stock level 1 alone covers the main list.
  m_entitlements.Set(QuoteService::PointAndClick);
  Security *pnc = m_securities.FindOrAddPNC("ibm", 1, nullptr);
  EXPECT_EQ(pnc, ibm);
  EXPECT_EQ(ibm->index, 1);
  EXPECT_EQ(ibm->pncIndex, 0);
  EXPECT_TRUE(ibm->pncSubscribed);
  EXPECT_EQ(m_stocks.calls.back(), (Call{"sub2", "IBM", 1}));
  EXPECT_EQ(m_securities.FindPNC("IBM", 1), ibm);
  EXPECT_EQ(m_securities.FindPNC("IBM", 0), nullptr) << "kind 0 matches nothing in the point-and-click list";
}

TEST_F(SecuritiesTest, WithoutAFeedNothingIsMarkedAndTheNextFindOrAddSubscribes) {
  Securities bare;
  bare.SetEntitlements(&m_entitlements);
  Security *ibm = bare.FindOrAdd("IBM", nullptr, 0, false);
  // A missing feed is not a refusal: retryPending stays false too, so the later feed renewal
  // passes this security over until FindOrAdd is called again.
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
  m_entitlements.Set(QuoteService::StockLevel1, false);
  Security *ibm = m_securities.FindOrAdd("IBM", nullptr, 0, false);
  // The security is filed even though it was refused, and the mark lets ResubscribeEntitled find
  // it later. The feed itself is not called, because the entitlement is tested first.
  EXPECT_TRUE(ibm->retryPending);
  EXPECT_TRUE(m_stocks.calls.empty());
  m_entitlements.Set(QuoteService::StockLevel1);
  m_securities.ResubscribeEntitled();
  EXPECT_TRUE(ibm->subscribed);
  EXPECT_EQ(m_stocks.calls.size(), 1u);

  m_stocks.connected = true;
  m_securities.ResubscribeWhenFeedsUp();
  // The count goes from 1 to 2 although IBM was already subscribed: the first sight of a connected
  // feed repeats existing subscriptions as well as refused ones.
  EXPECT_EQ(m_stocks.calls.size(), 2u) << "a connected feed renews every subscription";
  m_securities.ResubscribeWhenFeedsUp();
  EXPECT_EQ(m_stocks.calls.size(), 2u) << "once per run";
  EXPECT_EQ(m_securities.SubscribeSecurity(ibm, 1, nullptr), 1) << "already subscribed";
  EXPECT_EQ(m_stocks.calls.size(), 2u);
}

TEST_F(SecuritiesTest, NoEntitlementsRefuseEverySubscription) {
  // SetEntitlements is not called here. A null entitlements pointer counts as nothing granted, and
  // the refusal is marked for a retry.
  Securities bare;
  bare.SetStockFeed(&m_stocks);
  Security *ibm = bare.FindOrAdd("IBM", nullptr, 0, false);
  EXPECT_TRUE(ibm->retryPending);
  EXPECT_FALSE(ibm->subscribed);
}

TEST_F(SecuritiesTest, AnUpdateClearsThePendingStateAndNotifies) {
  plat::ManualLoop loop;
  // Security posts its notices through the global loop; without one each post fails and the
  // listener would be dropped.
  plat::SetLoop(&loop);
  int notices = 0;
  plat::WindowId window = loop.CreateWindow([&](plat::WindowId, uint32_t message, plat::WParam wparam, plat::LParam) {
    // wParam is the main-list index, 0 because IBM is the first security filed.
    notices += message == kMsgSecurityChanged && wparam == 0;
    return plat::LResult{0};
  });
  Security *ibm = m_securities.FindOrAdd("IBM", nullptr, 0, false);
  ibm->Advise(window, 1);
  m_securities.OnPriceChange("IBM", 1);
  // MSFT was never filed, so its update finds no security and the count below stays at 1.
  m_securities.OnPriceChange("MSFT", 1);
  // Notices are posted, not sent, so the window sees them only when the loop runs.
  loop.RunPending();
  EXPECT_FALSE(ibm->updatePending);
  EXPECT_EQ(notices, 1);
}

TEST_F(SecuritiesTest, FeedsPairWithTheCollectionOnceFromEitherSide) {
  Securities collection;
  FakePriceFeed feed;
  collection.SetStockFeed(&feed);
  collection.SetStockFeed(&feed);
  // Handing over the same feed again does not set its sink a second time.
  EXPECT_EQ(feed.sinkCalls, 1);
  EXPECT_EQ(feed.sink, &collection);

  Securities other;
  FakePriceFeed second;
  second.SetSecuritiesSink(&other);
  EXPECT_EQ(other.GetStockFeed(), &second);
  // The direct call is the first; the collection then takes the feed and sets the sink in return,
  // which is the second. There the exchange ends.
  EXPECT_EQ(second.sinkCalls, 2);
}

TEST_F(SecuritiesTest, EntitlementRules) {
  // noSubscribe is true throughout, so the securities are filed without feed calls and IsEntitled
  // is asked directly.
  Security *canadian = m_securities.FindOrAdd("RY-T", nullptr, 0, true);
  Security *otc = m_securities.FindOrAdd("ABCD", nullptr, 0, true);
  EXPECT_FALSE(m_securities.IsEntitled(canadian, false));
  m_entitlements.Set(QuoteService::CanadaLevel1);
  EXPECT_TRUE(m_securities.IsEntitled(canadian, false));
  // The two lists have separate rules: Canada level 1 opens the main list, while point-and-click
  // also waits for the Toronto book.
  EXPECT_FALSE(m_securities.IsEntitled(canadian, true));
  m_entitlements.Set(QuoteService::TorontoBook);
  EXPECT_TRUE(m_securities.IsEntitled(canadian, true));
  EXPECT_TRUE(m_securities.IsEntitled(otc, false));
  Security *vix = m_securities.FindOrAdd("VIX", nullptr, 0, true);
  EXPECT_FALSE(m_securities.IsEntitled(vix, false)) << "the SPX index switch decides";
  m_entitlements.Set(QuoteService::SpxIndex);
  EXPECT_TRUE(m_securities.IsEntitled(vix, false));
}

TEST_F(SecuritiesTest, TheFactoryMakesTheOptionFeedsKinds) {
  // Made before a factory is installed, so it is a plain currency security that answers 0 for its
  // bid.
  Security *plain = m_securities.FindOrAdd("EUR/USD", nullptr, 0, true);
  EXPECT_EQ(plain->GetType(), kKindCurrency);
  EXPECT_EQ(plain->GetBid(), 0);
  int asked = 0;
  m_securities.SetKindFactory([&](int kind, const std::string &) -> std::unique_ptr<Security> {
    ++asked;
    EXPECT_EQ(kind, kKindMultileg);
    return nullptr;
  });
  EXPECT_EQ(m_securities.FindOrAdd("^MNONE", nullptr, 0, false), nullptr);
  // Only "^MNONE" reached the factory, and its null became the result of FindOrAdd.
  EXPECT_EQ(asked, 1);
}

TEST_F(SecuritiesTest, UnsubscribeKeepsTheSecurityFiled) {
  Security *ibm = m_securities.FindOrAdd("IBM", nullptr, 0, false);
  ibm->Advise(5, 1);
  m_securities.UnsubscribeSecurity(ibm, 1, nullptr);
  EXPECT_FALSE(ibm->subscribed || ibm->updatePending);
  EXPECT_EQ(m_securities.Find("IBM", 1), ibm);
  // Listeners belong to the security and not to its subscription, so the window need not advise
  // again.
  EXPECT_EQ(ibm->Listeners().size(), 1u);
  EXPECT_EQ(m_stocks.calls.back(), (Call{"unsub", "IBM", 1}));
}

// Each collection keeps its own series filters: a second one (another
// document in the same process) takes its own today.
TEST(SecuritiesExpiriesTest, EachCollectionKeepsItsOwnSeriesFilters) {
  plat::FakeClock clock;
  plat::ScopedClock scoped{clock};
  // The fields run year, month, weekday, day. From 14 March to 4 May is 17 + 30 + 4 = 51 days, one
  // too many; from 20 March it is 11 + 30 + 4 = 45, which is inside the limit.
  clock.SetUtc(plat::SystemTime{2018, 3, 3, 14, 17, 0, 0, 0}); // Wednesday 14 March in New York
  Securities first;
  EXPECT_FALSE(first.GetExpiryClassification().IsFridayWithin50Days(2018, 5, 4)); // 51 days ahead
  clock.SetUtc(plat::SystemTime{2018, 3, 2, 20, 17, 0, 0, 0});
  Securities second;
  EXPECT_TRUE(second.GetExpiryClassification().IsFridayWithin50Days(2018, 5, 4));
  EXPECT_FALSE(first.GetExpiryClassification().IsFridayWithin50Days(2018, 5, 4)); // its date is kept
  EXPECT_EQ(&first.GetExpiryClassification(), &first.GetExpiryClassification());
}

} // namespace
} // namespace qel
