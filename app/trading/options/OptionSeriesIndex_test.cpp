// The series names of the feed and the chain's strike and expiry stepping.
#include "app/trading/options/OptionSeriesIndex.h"

#include <gtest/gtest.h>

#include <string>

namespace qel {
namespace {

TEST(OptionSeriesIndexTest, ReadsTheFeedsTwoFormsAndRefusesTheRest) {
  const auto with = ReadOptionSeriesName("IBM_CALL_18JAN19_150.5");
  ASSERT_TRUE(with);
  EXPECT_EQ(with->root, "IBM");
  EXPECT_TRUE(with->call);
  EXPECT_EQ(with->expiryCode, "18JAN19");
  EXPECT_EQ(with->expiryKey, 190118);
  EXPECT_EQ(with->strikeText, "150.5");
  EXPECT_DOUBLE_EQ(with->strike, 150.5);

  const auto without = ReadOptionSeriesName("IBM_PUT_DEC07_5");
  ASSERT_TRUE(without);
  EXPECT_FALSE(without->call);
  EXPECT_EQ(without->expiryKey, 71200);

  for (const char *bad : {"", "IBM", "IBM_CALL_18JAN19", "_CALL_18JAN19_150", "IBM_CALLS_18JAN19_150",
                          "IBM_call_18JAN19_150", "IBM_CALL_18XYZ19_150", "IBM_CALL_32JAN19_150",
                          "IBM_CALL_00JAN19_150", "IBM_CALL_8JAN19_150", "IBM_CALL_18JAN19_", "IBM_CALL_18JAN19_-5",
                          "IBM_CALL_18JAN19_1e999", "IBM_CALL_18JAN19_150_X", "IBM_CALL_18JAN19_15 0"})
    EXPECT_FALSE(ReadOptionSeriesName(bad)) << bad;
}

TEST(OptionSeriesIndexTest, ExpiryKeysTurnBackIntoTheirCodes) {
  for (const char *code : {"18JAN19", "01DEC99", "JAN19", "MAR00", "31OCT05"})
    EXPECT_EQ(OptionExpiryCode(OptionExpiryKey(code)), code) << code;
  EXPECT_EQ(OptionExpiryKey("18jan19"), 0);
  EXPECT_EQ(OptionExpiryCode(0), "");
  EXPECT_EQ(OptionExpiryCode(191318), "");
}

class OptionSeriesIndexSteps : public ::testing::Test {
protected:
  void SetUp() override {
    for (const char *symbol :
         {"IBM_CALL_18JAN19_150", "IBM_PUT_18JAN19_155", "IBM_CALL_18JAN19_160", "IBM_CALL_15FEB19_150",
          "IBM_CALL_15MAR19_150", "IBM_CALL_15MAR19_12.5", "IBMX_CALL_18JAN19_170"})
      ASSERT_TRUE(m_index.AddSymbol(symbol)) << symbol;
  }
  OptionSeriesIndex m_index;
};

TEST_F(OptionSeriesIndexSteps, StepsWithinRootExpiryAndStrike) {
  const struct {
    const char *what;
    std::string got;
    const char *expected;
  } cases[] = {
      {"next strike", m_index.NextStrike("IBM", "18JAN19", "150"), "155"},
      {"next strike by value, not text", m_index.NextStrike("IBM", "15MAR19", "12.5"), "150"},
      {"prev strike", m_index.PrevStrike("IBM", "18JAN19", "160"), "155"},
      {"strike within tolerance", m_index.NextStrike("IBM", "18JAN19", "150.00001"), "155"},
      {"highest strike", m_index.NextStrike("IBM", "18JAN19", "160"), ""},
      {"lowest strike", m_index.PrevStrike("IBM", "18JAN19", "150"), ""},
      {"other root's strike", m_index.NextStrike("IBM", "18JAN19", "170"), ""},
      {"next expiry", m_index.NextExpiry("IBM", "150", "18JAN19"), "15FEB19"},
      {"prev expiry", m_index.PrevExpiry("IBM", "150", "15MAR19"), "15FEB19"},
      {"first expiry", m_index.PrevExpiry("IBM", "150", "18JAN19"), ""},
      {"last expiry", m_index.NextExpiry("IBM", "150", "15MAR19"), ""},
      {"unknown root", m_index.NextExpiry("MSFT", "150", "18JAN19"), ""},
      {"unknown expiry", m_index.NextStrike("IBM", "19JAN19", "150"), ""},
      {"unreadable strike", m_index.NextStrike("IBM", "18JAN19", "abc"), ""},
      {"unreadable expiry", m_index.NextExpiry("IBM", "150", "JAN"), ""},
  };
  for (const auto &c : cases)
    EXPECT_EQ(c.got, c.expected) << c.what;
}

TEST_F(OptionSeriesIndexSteps, ClearEmptiesBothMapsAndBadSeriesEnterNothing) {
  EXPECT_FALSE(m_index.IsEmpty());
  EXPECT_FALSE(m_index.Add("IBM", "18JAN19", "1,5"));
  EXPECT_FALSE(m_index.Add("IBM", "18JANUARY", "150"));
  EXPECT_EQ(m_index.NextStrike("IBM", "18JAN19", "160"), "");
  m_index.Clear();
  EXPECT_TRUE(m_index.IsEmpty());
  EXPECT_EQ(m_index.NextStrike("IBM", "18JAN19", "150"), "");
}

} // namespace
} // namespace qel
