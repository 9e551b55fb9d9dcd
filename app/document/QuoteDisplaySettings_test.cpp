/*
 * Exercises the two conditions behind a quote feed: the user's show flag, kept in the settings,
 * and the entitlement, granted by a string of letters. Every test starts with the listed flags on
 * and nothing entitled. Grants are then applied and the tests check which flags survive, what is
 * written back to the settings, and whether the feed summaries see an enabled feed. The return
 * value of an authorization tells whether the set of entitlements changed.
 */
#include "app/document/QuoteDisplaySettings.h"

#include <gtest/gtest.h>

#include "libdov/settings/IniSettings.h"
#include "tests/testkit/TempDir.h"

namespace qel {

namespace {

using QDS = QuoteDisplaySettings;

// The keys must be written before Load, which takes the flags from the settings.
class QuoteDisplaySettingsTest : public ::testing::Test {
protected:
  void SetUp() override {
    for (const char *key :
         {"ShowQuotes", "ShowCanadaLevel1", "ShowForeignLevel1", "ShowOTCMarketsL1", "ShowPointNClick",
          "ShowOptionQuotes", "ShowFXQuotes", "ShowSpxIndexQuotes", "ShowNasdaqIndexQuotes"}) {
      dov::WriteIniInt("Rir", key, 1);
    }
    for (const char *key : {"PinkBook", "ArcaBook", "NsdqBook", "TorontoBook", "MexicanBook", "IEXTops"}) {
      dov::WriteIniInt("PointNClick", key, 1);
    }
    settings_.Load();
  }
  testkit::TempDir dir_{true};
  QDS settings_;
};

// A shown feed is not yet an enabled one: the flags alone satisfy AnyStockFeedShown, while
// HasEnabledStockFeed also needs an entitlement.
TEST_F(QuoteDisplaySettingsTest, LoadReadsShowFlagsAndStartsUnentitled) {
  EXPECT_TRUE(settings_.IsShown(QDS::kTorontoBook));
  EXPECT_TRUE(settings_.AnyStockFeedShown());
  EXPECT_FALSE(settings_.HasEnabledStockFeed());
  // The default of -1 tells a missing key from a stored 0, so this proves that the load wrote the
  // key.
  EXPECT_EQ(dov::GetIniInt("Rir", "QuoteAuthMsg", -1), 0);
}

TEST_F(QuoteDisplaySettingsTest, AuthorizationSwitchesOffWhatIsNotGranted) {
  // The commas carry no meaning, as the same letters in another order and without separators count
  // as the same grant further down.
  EXPECT_TRUE(settings_.ApplyQuoteAuthorization("0,S,A,P"));
  EXPECT_TRUE(settings_.IsEntitled(QDS::kBaseQuoteAuth));
  EXPECT_TRUE(settings_.IsEntitled(QDS::kEntArcaBook));
  EXPECT_TRUE(settings_.IsShown(QDS::kShowQuotes));
  EXPECT_FALSE(settings_.IsShown(QDS::kNsdqBook));
  EXPECT_EQ(dov::GetIniInt("PointNClick", "NsdqBook", -1), 0);
  EXPECT_FALSE(settings_.IsShown(QDS::kShowFXQuotes));
  EXPECT_TRUE(settings_.IsShown(QDS::kShowOTCMarketsL1)); // kept without its letter
  EXPECT_TRUE(settings_.HasEnabledStockFeed());
  EXPECT_EQ(dov::GetIniInt("Rir", "QuoteAuthMsg", -1), 1);

  EXPECT_FALSE(settings_.ApplyQuoteAuthorization("PAS0")); // same grants
  // The result is true because the earlier grants are taken back. The empty string after it then
  // changes nothing and gives false.
  EXPECT_TRUE(settings_.ApplyQuoteAuthorization("s a p")); // lower case grants nothing
  EXPECT_FALSE(settings_.IsEntitled(QDS::kEntStockQuotes));
  EXPECT_FALSE(settings_.ApplyQuoteAuthorization(""));
}

// An empty grant takes back every entitlement and switches off every feed
// that has a letter; the user's OTC choice stays.
TEST_F(QuoteDisplaySettingsTest, EmptyGrantSwitchesOffAllButOtc) {
  EXPECT_FALSE(settings_.ApplyQuoteAuthorization("")); // nothing entitled before
  settings_.SetShowQuotes(true);
  // Something has to be entitled first; otherwise the empty grant that follows would again report
  // no change.
  settings_.ApplyQuoteAuthorization("0S");
  EXPECT_TRUE(settings_.ApplyQuoteAuthorization(""));
  // Walks through the show flags by number, so a newly added flag is covered too and must go off
  // unless this expectation is changed.
  for (int flag = 0; flag < QDS::kShowCount; ++flag)
    EXPECT_EQ(settings_.IsShown(static_cast<QDS::Show>(flag)), flag == QDS::kShowOTCMarketsL1) << flag;
  EXPECT_EQ(dov::GetIniInt("Rir", "ShowQuotes", -1), 0);
  EXPECT_EQ(dov::GetIniInt("Rir", "ShowOTCMarketsL1", -1), 1);
  EXPECT_FALSE(settings_.HasEnabledStockFeed());
  EXPECT_TRUE(settings_.AnyStockFeedShown()); // from the settings alone
}

TEST_F(QuoteDisplaySettingsTest, TorontoAndNasdaqIndexDoNotCountAlone) {
  // The grant comes before the switches because applying it can turn flags off. Both feeds are
  // then entitled and shown, yet neither summary counts them.
  settings_.ApplyQuoteAuthorization("TQ");
  settings_.SetTorontoBook(true);
  settings_.SetShowNasdaqIndexQuotes(true);
  EXPECT_FALSE(settings_.HasEnabledStockFeed());
  EXPECT_FALSE(settings_.HasEnabledOptionFxIndexFeed());
  // Adding X and showing the SPX index is what makes the option, currency and index summary true.
  settings_.ApplyQuoteAuthorization("TQX");
  settings_.SetShowSpxIndexQuotes(true);
  EXPECT_TRUE(settings_.HasEnabledOptionFxIndexFeed());
}

TEST_F(QuoteDisplaySettingsTest, OtcSwitchWritesItsKey) {
  settings_.SetShowOtcMarketsL1(false);
  EXPECT_FALSE(settings_.IsShown(QDS::kShowOTCMarketsL1));
  EXPECT_EQ(dov::GetIniInt("Rir", "ShowOTCMarketsL1", -1), 0);
  // The switch was off until now, so the stock feed counts as enabled only once the grant and the
  // flag are both present.
  settings_.ApplyQuoteAuthorization("J");
  settings_.SetShowOtcMarketsL1(true);
  EXPECT_EQ(dov::GetIniInt("Rir", "ShowOTCMarketsL1", -1), 1);
  EXPECT_TRUE(settings_.HasEnabledStockFeed());
}

} // namespace

} // namespace qel
