/*
 * Checks loading, authorisation and the enabled-feed rules of the quote display settings against
 * real settings keys. Every test starts with all show flags on and no entitlements, so a flag
 * found off was switched off by the test's own steps.
 */
#include "app/marketdata/QuoteDisplaySettings.h"

#include <gtest/gtest.h>

#include "libdov/settings/IniSettings.h"
#include "tests/testkit/TempDir.h"

namespace qel {

namespace {

using QDS = QuoteDisplaySettings;

class QuoteDisplaySettingsTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The keys are written before Load because each flag's default is 0; without them every feed
    // would start hidden and the switching-off tests would prove nothing.
    for (const char *key :
         {"ShowQuotes", "ShowCanadaLevel1", "ShowForeignLevel1", "ShowOTCMarketsL1", "ShowPointNClick",
          "ShowOptionQuotes", "ShowFXQuotes", "ShowSpxIndexQuotes", "ShowNasdaqIndexQuotes"}) {
      dov::WriteIniInt("Rir", key, 1);
    }
    for (const char *key : {"PinkBook", "ArcaBook", "NsdqBook", "TorontoBook", "MexicanBook", "IEXTops"}) {
      dov::WriteIniInt("PointNClick", key, 1);
    }
    m_settings.Load();
  }
  testkit::TempDir m_dir{true};
  QDS m_settings;
};

TEST_F(QuoteDisplaySettingsTest, LoadReadsShowFlagsAndStartsUnentitled) {
  EXPECT_TRUE(m_settings.IsShown(QDS::kTorontoBook));
  EXPECT_TRUE(m_settings.AnyStockFeedShown());
  // Every flag is shown, yet nothing is enabled, because no entitlement has come.
  EXPECT_FALSE(m_settings.HasEnabledStockFeed());
  EXPECT_EQ(dov::GetIniInt("Rir", "QuoteAuthMsg", -1), 0);
}

TEST_F(QuoteDisplaySettingsTest, AuthorizationSwitchesOffWhatIsNotGranted) {
  EXPECT_TRUE(m_settings.ApplyQuoteAuthorization("0,S,A,P"));
  EXPECT_TRUE(m_settings.IsEntitled(QDS::kBaseQuoteAuth));
  EXPECT_TRUE(m_settings.IsEntitled(QDS::kEntArcaBook));
  EXPECT_TRUE(m_settings.IsShown(QDS::kShowQuotes));
  EXPECT_FALSE(m_settings.IsShown(QDS::kNsdqBook));
  EXPECT_EQ(dov::GetIniInt("PointNClick", "NsdqBook", -1), 0);
  EXPECT_FALSE(m_settings.IsShown(QDS::kShowFXQuotes));
  EXPECT_TRUE(m_settings.IsShown(QDS::kShowOTCMarketsL1)); // kept without its letter
  EXPECT_TRUE(m_settings.HasEnabledStockFeed());
  EXPECT_EQ(dov::GetIniInt("Rir", "QuoteAuthMsg", -1), 1);

  // Separators and order are ignored, so the same four letters leave the entitlements equal and
  // the call reports no change.
  EXPECT_FALSE(m_settings.ApplyQuoteAuthorization("PAS0")); // same grants
  // This takes the four entitlements away, which is a change; the empty text after it finds none
  // left to take and so returns false.
  EXPECT_TRUE(m_settings.ApplyQuoteAuthorization("s a p")); // lower case grants nothing
  EXPECT_FALSE(m_settings.IsEntitled(QDS::kEntStockQuotes));
  EXPECT_FALSE(m_settings.ApplyQuoteAuthorization(""));
}

// An empty grant takes back every entitlement and switches off every feed
// that has a letter; the user's OTC choice stays.
TEST_F(QuoteDisplaySettingsTest, EmptyGrantSwitchesOffAllButOtc) {
  // Although it reports no change, this call has already switched off every show flag but the OTC
  // one. Stock quotes must therefore be shown again before the next grant.
  EXPECT_FALSE(m_settings.ApplyQuoteAuthorization("")); // nothing entitled before
  m_settings.SetShowQuotes(true);
  m_settings.ApplyQuoteAuthorization("0S");
  EXPECT_TRUE(m_settings.ApplyQuoteAuthorization(""));
  // Walks all the show flags, so a newly added one must also go off on an empty grant or this
  // check fails.
  for (int flag = 0; flag < QDS::kShowCount; ++flag)
    EXPECT_EQ(m_settings.IsShown(static_cast<QDS::Show>(flag)), flag == QDS::kShowOTCMarketsL1) << flag;
  EXPECT_EQ(dov::GetIniInt("Rir", "ShowQuotes", -1), 0);
  EXPECT_EQ(dov::GetIniInt("Rir", "ShowOTCMarketsL1", -1), 1);
  EXPECT_FALSE(m_settings.HasEnabledStockFeed());
  EXPECT_TRUE(m_settings.AnyStockFeedShown()); // from the settings alone
}

// Both feeds are shown and entitled here, which proves that they are left out of the enabled
// answers rather than just switched off.
TEST_F(QuoteDisplaySettingsTest, TorontoAndNasdaqIndexDoNotCountAlone) {
  m_settings.ApplyQuoteAuthorization("TQ");
  m_settings.SetTorontoBook(true);
  m_settings.SetShowNasdaqIndexQuotes(true);
  EXPECT_FALSE(m_settings.HasEnabledStockFeed());
  EXPECT_FALSE(m_settings.HasEnabledOptionFxIndexFeed());
  m_settings.ApplyQuoteAuthorization("TQX");
  // The earlier "TQ" had no X and switched the SPX flag off. The new grant does not bring it back,
  // so it is set by hand.
  m_settings.SetShowSpxIndexQuotes(true);
  EXPECT_TRUE(m_settings.HasEnabledOptionFxIndexFeed());
}

TEST_F(QuoteDisplaySettingsTest, OtcSwitchWritesItsKey) {
  m_settings.SetShowOtcMarketsL1(false);
  EXPECT_FALSE(m_settings.IsShown(QDS::kShowOTCMarketsL1));
  EXPECT_EQ(dov::GetIniInt("Rir", "ShowOTCMarketsL1", -1), 0);
  // Only J is granted, so every other stock feed lacks its entitlement and the final check rests
  // on the OTC feed alone.
  m_settings.ApplyQuoteAuthorization("J");
  m_settings.SetShowOtcMarketsL1(true);
  EXPECT_EQ(dov::GetIniInt("Rir", "ShowOTCMarketsL1", -1), 1);
  EXPECT_TRUE(m_settings.HasEnabledStockFeed());
}

} // namespace

} // namespace qel
