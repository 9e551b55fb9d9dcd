// The series names of the feed and the chain's strike and expiry stepping.
#include "app/trading/options/OptionSeriesIndex.h"

#include <gtest/gtest.h>

#include <string>

#include "app/foundation/OptionUtil.h"
#include "platform/core/Clock.h"

namespace qel {
namespace {

// Both expiry forms are read field by field, followed by near misses that must be refused.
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
  // "DEC07" gives 7 * 10000 + 12 * 100 + 0 = 71200: the year's leading zero is lost in the number,
  // and the missing day counts as 0.
  EXPECT_EQ(without->expiryKey, 71200);

  // The entries break different rules: too few parts, an empty root, a kind that is not an exact
  // match, an unknown month, a day out of range, or an unusable strike. "8JAN19" fails by length,
  // since six characters fit neither form.
  for (const char *bad : {"", "IBM", "IBM_CALL_18JAN19", "_CALL_18JAN19_150", "IBM_CALLS_18JAN19_150",
                          "IBM_call_18JAN19_150", "IBM_CALL_18XYZ19_150", "IBM_CALL_32JAN19_150",
                          "IBM_CALL_00JAN19_150", "IBM_CALL_8JAN19_150", "IBM_CALL_18JAN19_", "IBM_CALL_18JAN19_-5",
                          "IBM_CALL_18JAN19_1e999", "IBM_CALL_18JAN19_150_X", "IBM_CALL_18JAN19_15 0"})
    EXPECT_FALSE(ReadOptionSeriesName(bad)) << bad;
}

TEST(OptionSeriesIndexTest, ExpiryKeysTurnBackIntoTheirCodes) {
  // "MAR00" covers the smallest kind of key, 300, and "01DEC99" and "31OCT05" cover the zero
  // padding of day and year on the way back.
  for (const char *code : {"18JAN19", "01DEC99", "JAN19", "MAR00", "31OCT05"})
    EXPECT_EQ(OptionExpiryCode(OptionExpiryKey(code)), code) << code;
  EXPECT_EQ(OptionExpiryKey("18jan19"), 0);
  // 0 is what OptionExpiryKey returns on failure, so it must not turn into a code.
  EXPECT_EQ(OptionExpiryCode(0), "");
  EXPECT_EQ(OptionExpiryCode(191318), "");
}

// Each test gets a fresh fixture and so its own filled index; clearing it in one test does not
// reach another.
class OptionSeriesIndexSteps : public ::testing::Test {
protected:
  // The 155 strike comes in as a put between two calls, which shows that stepping ignores the
  // kind. IBMX is there to show that a root sharing its beginning with IBM stays separate. A
  // failed ASSERT here keeps the test body from running.
  void SetUp() override {
    for (const char *symbol :
         {"IBM_CALL_18JAN19_150", "IBM_PUT_18JAN19_155", "IBM_CALL_18JAN19_160", "IBM_CALL_15FEB19_150",
          "IBM_CALL_15MAR19_150", "IBM_CALL_15MAR19_12.5", "IBMX_CALL_18JAN19_170"})
      ASSERT_TRUE(m_index.AddSymbol(symbol)) << symbol;
  }
  OptionSeriesIndex m_index;
};

TEST_F(OptionSeriesIndexSteps, StepsWithinRootExpiryAndStrike) {
  // The calls run while the table is being built, before the first comparison. For IBM the strikes
  // of 18JAN19 are 150, 155 and 160, and the expiries of strike 150 are 18JAN19, 15FEB19 and
  // 15MAR19, which gives the expected neighbours.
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
  // "18JANUARY" has nine characters, so it fits neither code length.
  EXPECT_FALSE(m_index.Add("IBM", "18JANUARY", "150"));
  // 160 was the highest strike before the two refused entries and must still have no neighbour
  // above it.
  EXPECT_EQ(m_index.NextStrike("IBM", "18JAN19", "160"), "");
  m_index.Clear();
  EXPECT_TRUE(m_index.IsEmpty());
  EXPECT_EQ(m_index.NextStrike("IBM", "18JAN19", "150"), "");
}

// A spread leg's series text stepped along the chain, with the notes of the
// expiry classes it crosses (today: 5 January 2026 in New York).
TEST(OptionSeriesTextSteps, StepTheExpiryWithItsClassNotesAndTheStrike) {
  plat::FakeClock clock;
  // Declared after the clock it refers to, so it is destroyed first. The expiry classes depend on
  // today's date, and the expected notes hold only for the fixed day.
  plat::ScopedClock scoped{clock};
  ExpiryClassification classes;
  OptionSeriesIndex index;
  // Six expiries with two strikes each make twelve series, so every expiry step has a counterpart
  // at both strikes.
  for (const char *expiry : {"16JAN26", "23JAN26", "20FEB26", "20MAR26", "31MAR26", "15JAN27"})
    for (const char *strike : {"100", "105"})
      ASSERT_TRUE(index.Add("IBM", expiry, strike)) << expiry;
  // The expiry flag selects which of the two functions a row calls. Strike rows expect their notes
  // back unchanged, as that function takes none.
  const struct {
    const char *series;
    int direction;
    bool expiry;
    const char *notesBefore;
    const char *stepped;
    const char *notesAfter;
  } cases[] = {
      {"IBM CALL 16JAN26 100", 1, true, "", "IBM CALL 23JAN26 100", "Switched from Monthly to Weekly."},
      {"IBM CALL 23JAN26 100", 1, true, "Switched from Monthly to Weekly.", "IBM CALL 20FEB26 100",
       "Switched from Monthly to Weekly.\nSwitched from Weekly to Monthly."},
      {"IBM PUT 20FEB26 105", 1, true, "", "IBM PUT 20MAR26 105", ""},
      {"IBM PUT 20MAR26 105", 1, true, "", "IBM PUT 31MAR26 105", "Switched from Monthly to Quarterly."},
      {"IBM PUT 15JAN27 105", -1, true, "", "IBM PUT 31MAR26 105", "Switched from LEAP to Quarterly."},
      {"IBM CALL 16JAN26 100", -1, true, "", "", ""},
      {"IBM CALL 15JAN27 100", 1, true, "", "", ""},
      {"IBM CALL 16JAN26 100", 1, false, "", "IBM CALL 16JAN26 105", ""},
      {"IBM CALL 16JAN26 105", -1, false, "", "IBM CALL 16JAN26 100", ""},
      {"IBM CALL 16JAN26 105", 1, false, "", "", ""},
      // Not the series form: no kind word, a day-less expiry, underscores,
      // an unknown root.
      {"IBM 16JAN26 100", 1, true, "", "", ""},
      {"IBM CALL JAN26 100", 1, false, "", "", ""},
      {"IBM_CALL_16JAN26_100", 1, true, "", "", ""},
      {"MSFT CALL 16JAN26 100", 1, false, "", "", ""},
  };
  for (const auto &c : cases) {
    // A new copy for each row, because the expiry step appends to it in place; notes from one row
    // must not leak into the next.
    std::string notes = c.notesBefore;
    const std::string stepped = c.expiry ? StepOptionSeriesExpiry(index, classes, c.series, c.direction, notes)
                                         : StepOptionSeriesStrike(index, c.series, c.direction);
    EXPECT_EQ(stepped, c.stepped) << c.series << " " << c.direction;
    EXPECT_EQ(notes, c.notesAfter) << c.series << " " << c.direction;
  }
}

} // namespace
} // namespace qel
