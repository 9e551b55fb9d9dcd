/*
 * Checks how quote watch fonts and colours are read from the settings: bad values fall back to
 * defaults, long or odd ones are adjusted, and written colours come back equal. Each test makes
 * its own StationEnv before touching the settings.
 */
#include "app/marketdata/windows/QuoteWatchLook.h"

#include <gtest/gtest.h>

#include <string>

#include "libdov/settings/IniSettings.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

TEST(QuoteWatchKindsLookTest, ColoursOutsideTheirRangeKeepTheDefault) {
  testkit::StationEnv env;
  struct Case {
    const char *stored; // nullptr: missing
    plat::ColorRef read;
  };
  // The limit is tested from both sides: 16777215 (0xFFFFFF) is taken, 16777216 is refused.
  // "12abc" is refused whole, not read as 12.
  const Case cases[] = {
      {nullptr, 0xE1FFFF}, {"", 0xE1FFFF}, {"4278190080", 0xE1FFFF}, {"16777216", 0xE1FFFF}, {"-1", 0xE1FFFF},
      {"12abc", 0xE1FFFF}, {"255", 255},   {"16777215", 0xFFFFFF},
  };
  // The cases share one environment, so the missing value must come first, before any case writes
  // the key.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "(missing)");
    if (c.stored)
      dov::WriteIniString("OptionQuoteWatch", "BackColor", c.stored);
    EXPECT_EQ(ReadQuoteWatchColors("OptionQuoteWatch", false).background, c.read);
  }
}

TEST(QuoteWatchKindsLookTest, FontAndColoursReadBackAsWritten) {
  testkit::StationEnv env;
  EXPECT_EQ(ReadQuoteWatchFont("IndexQuoteWatch"), QuoteWatchFont{});
  dov::WriteIniString("IndexQuoteWatch", "GridTypeFace", std::string(40, 'F'));
  dov::WriteIniString("IndexQuoteWatch", "GridPointSize", "100");
  // Nonzero values other than 1 also count as true, here 2 and -1.
  dov::WriteIniString("IndexQuoteWatch", "GridFontBold", "2");
  dov::WriteIniString("IndexQuoteWatch", "GridFontItalic", "-1");
  const QuoteWatchFont font = ReadQuoteWatchFont("IndexQuoteWatch");
  EXPECT_EQ(font, (QuoteWatchFont{.face = std::string(31, 'F'), .pointSizeTenths = 100, .bold = true, .italic = true}));
  // This number does not fit 32 bits; the size falls back to 80, not to the 100 stored before.
  dov::WriteIniString("IndexQuoteWatch", "GridPointSize", "99999999999");
  EXPECT_EQ(ReadQuoteWatchFont("IndexQuoteWatch").pointSizeTenths, 80);

  QuoteWatchColors colors;
  colors.background = 1;
  colors.up = 2;
  colors.down = 3;
  colors.unchanged = 4;
  colors.basis = QuoteWatchColorBasis::kTick;
  WriteQuoteWatchColors("IndexQuoteWatch", colors, false);
  EXPECT_EQ(ReadQuoteWatchColors("IndexQuoteWatch", false), colors);
}

} // namespace
} // namespace qel
