/*
 * Checks the ratio store through real files: the defaults, a file whose check line matches, one
 * altered after signing, and a save followed by a load.
 */
#include "app/foundation/CurrencyRatioStore.h"

#include <gtest/gtest.h>

#include "tests/testkit/TempDir.h"

namespace qel {

namespace {

class CurrencyRatiosTest : public ::testing::Test {
protected:
  // Ends the lines with their check as Save does, so a test can write a file that Load accepts.
  static std::string Signed(const std::string &lines) { return lines + "#" + CurrencyRatioCheck(lines); }
  testkit::TempDir m_dir{true};
  CurrencyRatios m_ratios;
};

TEST_F(CurrencyRatiosTest, DefaultsWithoutAFile) {
  m_ratios.Load();
  EXPECT_DOUBLE_EQ(m_ratios.Lookup("EUR"), 1.305935);
  EXPECT_DOUBLE_EQ(m_ratios.Lookup("GBX"), 1.53127 / 100);
  EXPECT_EQ(m_ratios.Lookup("eur"), 0);
  EXPECT_EQ(m_ratios.Lookup("EURO"), 0);
  // Fifteen built-in ratios and the GBX derived from GBP.
  EXPECT_EQ(m_ratios.Ratios().size(), 16u);
}

TEST_F(CurrencyRatiosTest, SignedFileOverridesAndBadLinesAreSkipped) {
  // Only GBP and XYZ count: EUR's ratio is not above 0, and EURO has no '|' as its fourth
  // character.
  const std::string lines = "GBP|1.250000\r\nEUR|0.000000\r\nEURO|2.0\r\nXYZ|3.500000\r\n";
  testkit::WriteAll(kCurrencyRatioFileName, Signed(lines));
  m_ratios.Load();
  EXPECT_DOUBLE_EQ(m_ratios.Lookup("GBP"), 1.25);
  EXPECT_DOUBLE_EQ(m_ratios.Lookup("GBX"), 1.53127 / 100); // stays at the default's pence
  EXPECT_DOUBLE_EQ(m_ratios.Lookup("EUR"), 1.305935);
  EXPECT_DOUBLE_EQ(m_ratios.Lookup("XYZ"), 3.5);
}

TEST_F(CurrencyRatiosTest, AlteredFileKeepsEveryDefault) {
  const std::string lines = "GBP|1.250000\r\nXYZ|3.500000\r\n";
  std::string text = Signed(lines);
  // Turns 1.250000 into 19250000, still a well-formed ratio, so only the check can reject the
  // file.
  text[5] = '9';
  testkit::WriteAll(kCurrencyRatioFileName, text);
  m_ratios.Load();
  EXPECT_DOUBLE_EQ(m_ratios.Lookup("GBP"), 1.53127);
  EXPECT_EQ(m_ratios.Lookup("XYZ"), 0);
}

// What Save writes reads back, also after a text-mode copy doubled the
// carriage returns.
TEST_F(CurrencyRatiosTest, SaveThenLoadRoundTripsWhateverTheLineEnds) {
  m_ratios.Load();
  m_ratios.SetRatio("EUR", 1.1);
  // Both this and the next call are ignored: a two-character code, then a ratio of 0.
  m_ratios.SetRatio("XY", 9);
  m_ratios.SetRatio("ABC", 0);
  m_ratios.Save();
  // Save releases the ratios, so reading back takes a fresh object.
  EXPECT_TRUE(m_ratios.Ratios().empty());
  std::string text = testkit::ReadAll(kCurrencyRatioFileName);
  EXPECT_NE(text.find("EUR|1.100000\r\n"), std::string::npos);

  CurrencyRatios again;
  again.Load();
  EXPECT_DOUBLE_EQ(again.Lookup("EUR"), 1.1);
  EXPECT_EQ(again.Lookup("ABC"), 0);

  std::string doubled;
  // Each CR LF becomes CR CR LF; the parser strips line ends and puts back one CR LF before
  // checking.
  for (char c : text)
    doubled += c == '\n' ? std::string("\r\n") : std::string(1, c);
  testkit::WriteAll(kCurrencyRatioFileName, doubled);
  CurrencyRatios third;
  third.Load();
  EXPECT_DOUBLE_EQ(third.Lookup("EUR"), 1.1);
}

// Files written by earlier runs must stay readable: the routine never changes.
TEST(CurrencyRatioCheckTest, RoutineIsStable) {
  // A changed key or hash would fail here, and existing files would then load as defaults only.
  EXPECT_EQ(CurrencyRatioCheck("EUR|1.100000\r\nGBP|1.250000\r\n"), "6DB7407A1AB6C022");
  EXPECT_NE(CurrencyRatioCheck("EUR|1.100000\r\n"), CurrencyRatioCheck("EUR|1.100001\r\n"));
}

} // namespace

} // namespace qel
