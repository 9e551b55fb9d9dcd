/*
 * Checks ReadCrossElement from three angles: elements it takes with their fields, texts it must
 * refuse whole, and elements it keeps although their quantity is unusable. The last two mark the
 * line between losing a cross and losing one field of it.
 */
#include "app/tools/crosses/CrossElement.h"

#include <string>

#include <gtest/gtest.h>

#include "libdov/log/testing/ScopedTraceLines.h"

namespace qel {
namespace {

TEST(CrossElement, ReadsTheFieldsTheModelUses) {
  // The x after the element is deliberate: text following the closing mark must not stop the read.
  const std::optional<InboundCross> cross = ReadCrossElement(
      "<Cross MTy=\"N\" Qty=\"500\" Prc=\"10.25\" BrnBuy=\"ABC\" Sta=\"ST1\" Grp=\"CAAB\" Tif=\"DAY\" Cnt=\"2\"/>x");
  ASSERT_TRUE(cross);
  EXPECT_EQ(cross->type, 'N');
  EXPECT_EQ(cross->station, "ST1");
  EXPECT_EQ(cross->group, "CAAB");
  EXPECT_EQ(cross->quantity, 500);
  EXPECT_EQ(cross->priceText, "10.25");
  EXPECT_EQ(cross->timeInForce, "DAY");

  const std::optional<InboundCross> cancel =
      ReadCrossElement("<Cross MTy=\"X\" Brn=\"ABC\" Sta=\"ST1\" Grp=\"CAAB\" /> x");
  ASSERT_TRUE(cancel);
  EXPECT_EQ(cancel->type, 'X');
  EXPECT_FALSE(cancel->quantity);
  EXPECT_FALSE(cancel->priceText);
}

TEST(CrossElement, DropsElementsTheModelCannotTake) {
  const char *dropped[] = {
      "",
      "<Cross MTy=\"N\" Sta=\"ST1\"/>",              // no group
      "<Cross MTy=\"N\" Grp=\"CAAB\"/>",             // no station
      "<Cross Sta=\"ST1\" Grp=\"CAAB\"/>",           // no type
      "<Cross MTy=\"Q\" Sta=\"ST1\" Grp=\"CAAB\"/>", // neither new nor cancel
      "<Cross MTy=\"\" Sta=\"ST1\" Grp=\"CAAB\"/>",
      "<Cross MTy=\"N\" Sta=\"\" Grp=\"CAAB\"/>", // an empty station names no cross
      "<Cross MTy=\"N\" Sta=\"ST1\" Grp=\"\"/>",
      "<Spread MTy=\"N\" Sta=\"ST1\" Grp=\"CAAB\"/> Cross", // another element
      "<Cross MTy=\"N\" Sta=\"ST1\" Grp=\"CA\xc3\xa9\"/>",  // outside 7-bit text
      "Cross",
  };
  // SCOPED_TRACE names the failing text, as the loop would otherwise report the same line for each
  // of them.
  for (const char *text : dropped) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(ReadCrossElement(text));
  }
}

TEST(CrossElement, AQuantityOutOfRangeIsLoggedAndLeftOutButTheElementIsTaken) {
  // A negative number, trailing letters, a value beyond 32 bits and an empty text each take the
  // failing path of the quantity read.
  for (const char *quantity : {"-5", "12x", "99999999999", ""}) {
    SCOPED_TRACE(quantity);
    // Made anew for each quantity, so each one has to produce its own log line.
    dov::ScopedTraceLines trace;
    const std::optional<InboundCross> cross = ReadCrossElement(std::string("<Cross MTy=\"N\" Qty=\"") + quantity +
                                                               "\" Prc=\"10\" Sta=\"ST1\" Grp=\"CAAB\"/>");
    ASSERT_TRUE(cross);
    EXPECT_FALSE(cross->quantity);
    EXPECT_EQ(cross->priceText, "10");
    EXPECT_TRUE(trace.Has("Qty"));
  }
}

} // namespace
} // namespace qel
