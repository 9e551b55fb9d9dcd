#include "app/document/FromServer.h"

#include <gtest/gtest.h>

namespace qel {
namespace {

TEST(FromServerTest, TheRoutersCloseTextNamesTheReason) {
  const std::string head = "The RTR has closed your QEL session.\r\n\r\n";
  struct Case {
    std::string closeText;
    std::string shown;
    CloseReason flags;
  } cases[] = {
      {"", head, {}},
      {"ClDiscnSessReq MinVer=9.2",
       head + "Message:\r\nPlease update your QEL version to continue.\r\n\r\n",
       {"", false, true, false, false}},
      {"ClDiscnSessReq", "", {"", true, false, false, false}},
      {"USRIDNTFD INCORPSWD", head + "Message:\r\nUserid not found.\r\n\r\n", {"", false, false, true, false}},
      {"INCORPSWD", head + "Message:\r\nInvalid password.\r\n\r\n", {"", false, false, false, true}},
      {"going down for the night", head + "Message:\r\ngoing down for the night", {}},
  };
  for (Case &c : cases) {
    const CloseReason reason = ExplainRouterClose(c.closeText, "555-0100");
    if (!c.shown.empty()) {
      EXPECT_EQ(reason.text, c.shown) << c.closeText;
    }
    c.flags.text = reason.text;
    EXPECT_EQ(reason, c.flags) << c.closeText;
  }
  EXPECT_NE(ExplainRouterClose("ClDiscnSessReq", "555-0100").text.find("multiple locations"), std::string::npos);
  EXPECT_NE(ExplainRouterClose("ClDiscnSessReq", "555-0100").text.find("555-0100"), std::string::npos);
}

TEST(FromServerTest, MessageKeyReadsLikeTheRoutersLog) {
  dov::RouterMessageHeader h;
  h.sender_name = "SRC";
  h.queue_name = "QUE1";
  h.number = 42;
  h.type = 'X';
  h.year = 26;
  h.month = 1;
  h.day = 5;
  h.hour = 9;
  h.minute = 30;
  h.second = 7;
  EXPECT_EQ(FormatRouterMessageKey(h), "SRC~QUE1~00042~X~010526~093007");
}

} // namespace
} // namespace qel
