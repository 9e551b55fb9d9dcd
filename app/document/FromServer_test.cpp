/*
 * Checks two texts built from what a router sends: the explanation of a closed session and the
 * one-line key of a message. The close reasons run through a table in which the text and the four
 * flags are compared apart. The key is checked once against a literal and then, for ordinary and
 * odd headers alike, against an snprintf reference that stands as the definition of the format.
 */
#include "app/document/FromServer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>

namespace qel {
namespace {

TEST(FromServerTest, TheRoutersCloseTextNamesTheReason) {
  const std::string head = "The RTR has closed your QEL session.\r\n\r\n";
  // The fourth case holds both the unknown-user and the bad-password word, yet expects just the
  // user flag, so the user id takes precedence. Text with no known word is shown as it came, with
  // no flag set.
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
    // An empty expected text means the wording is not compared here; the two searches after the
    // loop look for the parts that matter.
    if (!c.shown.empty()) {
      EXPECT_EQ(reason.text, c.shown) << c.closeText;
    }
    // With the text copied over, the comparison below can differ only in the flags. This write is
    // why the loop takes its cases by non-const reference.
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

// The key is written by hand for the usual header; every header, usual or
// not, gives the text the router's log format gives.
TEST(FromServerTest, MessageKeyOfAnyHeaderIsTheLogFormatsText) {
  const auto reference = [](const dov::RouterMessageHeader &h) {
    char key[160];
    // The widths are minimums and the precisions are maximums: 42 gives 00042, 100000 keeps its
    // six digits, -7 gives -0007, and a month of 123 is printed whole. A name stops after 15
    // characters, so the long sender becomes SENDER-LONGER-T.
    snprintf(key, sizeof key, "%.15s~%.15s~%05ld~%c~%02d%02d%02d~%02d%02d%02d", h.sender_name.c_str(),
             h.queue_name.c_str(), static_cast<long>(h.number), h.type ? h.type : ' ', h.month, h.day, h.year % 100,
             h.hour, h.minute, h.second);
    return std::string(key);
  };
  const auto header = [](std::string sender, std::string queue, int32_t number, char type, int32_t year, int32_t month,
                         int32_t hour) {
    dov::RouterMessageHeader h;
    h.sender_name = std::move(sender);
    h.queue_name = std::move(queue);
    h.number = number;
    h.type = type;
    h.year = year;
    h.month = month;
    h.day = 31;
    h.hour = hour;
    h.minute = 59;
    h.second = 0;
    return h;
  };
  const dov::RouterMessageHeader cases[] = {
      header("RTR", "ORDERS", 1, 'X', 26, 12, 23),
      header("RTR", "ORDERS", 0, 'A', 0, 0, 0),
      header("RTR", "ORDERS", 99999, 'E', 99, 12, 9),
      header("RTR", "ORDERS", 100000, 'E', 26, 1, 9), // six digits
      header("RTR", "ORDERS", -7, 'E', 26, 1, 9),
      header("", "", 5, '\0', 26, 1, 9), // no type letter
      header("SENDER-LONGER-THAN-15", "QUEUE-LONGER-THAN-15", 5, 'K', 26, 1, 9),
      header(std::string("AB\0CD", 5), "Q", 5, 'K', 26, 1, 9), // the text ends at its first NUL
      header("RTR", "ORDERS", 5, 'K', 2026, 1, 9),             // the year's last two digits
      header("RTR", "ORDERS", 5, 'K', -3, 1, 9),
      header("RTR", "ORDERS", 5, 'K', 26, 123, 9),
      header("RTR", "ORDERS", 5, 'K', 26, 1, -1),
  };
  for (const dov::RouterMessageHeader &h : cases)
    EXPECT_EQ(FormatRouterMessageKey(h), reference(h)) << h.sender_name << " " << h.number << " " << h.year;
}

} // namespace
} // namespace qel
