/*
 * Compares the text Format builds with the exact element expected, using a fresh message in each
 * case. The cases cover order and quoting, the filled-in station id and both length limits. The
 * limit cases check the end of the text, where a cut must still leave a closed element.
 */
#include "libdov/dialect/Notice.h"

#include <gtest/gtest.h>

#include <string>

#include "libdov/session/StationId.h"

namespace dov {
namespace {

TEST(NoticeMessage, AttributesInNameOrderWithTheTextLast) {
  NoticeMessage notice;
  notice.SetErrLvl(2);
  notice.SetAttribute("NoticeText", "Order \"A\" overridden");
  notice.SetAttribute("Sym", "IBM");
  notice.SetAttribute("Cust", nullptr);
  notice.SetAttribute("StaID", "ST1");
  notice.SetQty(100);
  EXPECT_EQ(notice.Format(),
            R"(<QelNotice ErrLvl="2" Qty="100" StaID="ST1" Sym="IBM" Notice="Order 'A' overridden" /> x)");
  EXPECT_STREQ(notice.GetStaID(), "ST1");
}

TEST(NoticeMessage, MissingStationIdIsTheServerAssignedOne) {
  NoticeMessage notice;
  notice.SetErrLvl(1);
  // An empty id counts as missing, so Format replaces it.
  notice.SetAttribute("StaID", "");
  EXPECT_EQ(notice.Format(), std::string("<QelNotice ErrLvl=\"1\" StaID=\"") + GetServerStationId() + "\" /> x");
}

TEST(NoticeMessage, LongTextsAreCutNeverRefused) {
  NoticeMessage notice;
  notice.SetAttribute("StaID", "ST1");
  notice.SetAttribute("NoticeText", std::string(700, 'n'));
  const std::string &text = notice.Format();
  // The text is cut to 639, then the element to 512: 31 characters come before the text, so 481 of
  // the 700 remain, then the quote and the ending.
  EXPECT_EQ(text.size(), 512u + 1 + 5);
  EXPECT_EQ(text.substr(text.size() - 8), "nn\" /> x");
}

TEST(NoticeMessage, AttributesPastThreeHundredCharactersAreDropped) {
  NoticeMessage notice;
  notice.SetAttribute("StaID", "ST1");
  // Cust sorts first and brings the element to 338 characters, so the walk stops before
  // NoticeText, Ord and StaID.
  notice.SetAttribute("Cust", std::string(320, 'c'));
  notice.SetAttribute("NoticeText", "dropped");
  notice.SetAttribute("Ord", "dropped too");
  const std::string &text = notice.Format();
  EXPECT_EQ(text.find("Notice="), std::string::npos);
  EXPECT_EQ(text.find("Ord="), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 5), " /> x");
}

TEST(NoticeMessage, QuotesInValuesCannotBreakTheElement) {
  NoticeMessage notice;
  notice.SetAttribute("StaID", "ST1");
  // Left as it is, the inner quote would close Cust and start a Beep attribute.
  notice.SetAttribute("Cust", "A\" Beep=\"1");
  EXPECT_EQ(notice.Format(), R"(<QelNotice Cust="A' Beep='1" StaID="ST1" /> x)");
}

} // namespace
} // namespace dov
