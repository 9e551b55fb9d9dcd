/*
 * Stores one text after another as the setting and checks both the limit that comes back and that
 * reading leaves the stored text alone.
 */
#include "app/marketdata/timesales/TimeAndSalesWindowLimit.h"

#include <gtest/gtest.h>

#include "libdov/settings/IniSettings.h"
#include "tests/testkit/TempDir.h"

namespace qel {
namespace {

TEST(TimeAndSalesWindowLimitTest, ExpireAboveTenCountsAsTenAndNoNumberKeepsTheDefault) {
  testkit::TempDir dir{true};
  // Must come before the first write, since nothing below removes the key again.
  EXPECT_EQ(GetTimeAndSalesExpire(), 5) << "nothing stored";
  // Only the upper end is capped: 11 gives 10, while -4 comes back as -4.
  const struct {
    const char *stored;
    int limit;
  } cases[] = {
      {"3", 3}, {"10", 10}, {"11", 10}, {"2147483647", 10},
      {"0", 0}, {"-4", -4}, {"abc", 5}, {"99999999999", 5}, // no int: refused, the default stands
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.stored);
    dov::WriteIniString("TimeAndSalesDlg", "Expire", c.stored);
    EXPECT_EQ(GetTimeAndSalesExpire(), c.limit);
    EXPECT_EQ(dov::GetIniString("TimeAndSalesDlg", "Expire", "?"), c.stored) << "the file keeps what the user wrote";
  }
}

} // namespace
} // namespace qel
