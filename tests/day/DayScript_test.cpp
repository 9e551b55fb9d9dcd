// The day script reader: a table of good and bad lines.
#include <gtest/gtest.h>

#include "tests/day/DayScript.h"

namespace {

// One script covers comments, a blank line, quoted text and the ledger. The three timed lines land
// in events in their order, and the line after [ledger] goes to the other list.
TEST(DayScriptTest, EventsAndLedgerLinesAreReadWordByWord) {
  const char *text = "# the day\n"
                     "09:30:00 router start\n"
                     "09:31:05 station send order=4 qty=300 symbol=IBM note=\"two words # not a comment\" # why\n"
                     "  \n"
                     "09:31:05 station expect order 4 filled=0\n"
                     "[ledger]\n"
                     "station notice \"QEL \\\"demo\\\" day\" \"a=b\"\n";
  day::DayScript script;
  std::string error;
  ASSERT_TRUE(day::ParseDayScript(text, script, error)) << error;
  ASSERT_EQ(script.events.size(), 3u);
  ASSERT_EQ(script.ledger.size(), 1u);
  const day::DayLine &send = script.events[1];
  EXPECT_EQ(send.lineNumber, 3);
  // 32,400 + 1,860 + 5 seconds, which is 34,265,000 ms after midnight.
  EXPECT_EQ(send.at, (9 * 3600 + 31 * 60 + 5) * 1000);
  EXPECT_EQ(send.area, "station");
  EXPECT_EQ(send.verb, "send");
  EXPECT_EQ(send.Get("qty"), "300");
  EXPECT_EQ(send.Get("note"), "two words # not a comment");
  EXPECT_EQ(send.Get("price"), std::nullopt);
  // The text keeps the time and the quotes but loses the trailing comment and the blank before it;
  // the # inside the quotes stays.
  EXPECT_EQ(send.text, "09:31:05 station send order=4 qty=300 symbol=IBM note=\"two words # not a comment\"");
  // Time, area and verb are taken off the front and filled=0 goes to the named values, which
  // leaves two words.
  EXPECT_EQ(script.events[2].words, (std::vector<std::string>{"order", "4"}));
  const day::DayLine &notice = script.ledger[0];
  // A ledger line has no time of its own, and -1 says so.
  EXPECT_EQ(notice.at, -1);
  EXPECT_EQ(notice.lineNumber, 7);
  // A quoted text is a word even with '=' in it.
  EXPECT_EQ(notice.words, (std::vector<std::string>{"QEL \"demo\" day", "a=b"}));
  EXPECT_TRUE(notice.named.empty());
}

TEST(DayScriptTest, ABadLineIsRefusedWithItsNumber) {
  const struct {
    const char *text;
    const char *error;
  } cases[] = {
      {"24:00:00 router start\n", "line 1: '24:00:00' is no time HH:MM:SS of a day"},
      {"09:60:00 router start\n", "line 1: '09:60:00' is no time HH:MM:SS of a day"},
      {"9:30:00 router start\n", "line 1: '9:30:00' is no time HH:MM:SS of a day"},
      {"router start\n", "line 1: 'router' is no time HH:MM:SS of a day"},
      {"09:30:00 router start\n09:29:59 router drop\n", "line 2: 09:29:59 comes before the event above it"},
      {"\n09:30:00 station send note=\"open\n", "line 2: a quoted text is not closed"},
      {"09:30:00 station\n", "line 1: an event needs an area and a verb"},
      {"[ledger]\nstation\n", "line 2: a ledger line needs an area and what it checks"},
      {"09:30:00 station send qty=1 qty=2\n", "line 1: 'qty' is given twice"},
      {"[ledger]\n[ledger]\n", "line 2: a second [ledger]"},
  };
  for (const auto &c : cases) {
    day::DayScript script;
    std::string error;
    EXPECT_FALSE(day::ParseDayScript(c.text, script, error)) << c.text;
    // The whole message is compared, so a change of wording in the reader has to be made here too.
    EXPECT_EQ(error, c.error) << c.text;
  }
  // Equal times keep their order; the last second of the day is a time.
  day::DayScript script;
  std::string error;
  EXPECT_TRUE(day::ParseDayScript("09:30:00 a b\n09:30:00 a c\n23:59:59 a d\n", script, error)) << error;
  EXPECT_EQ(day::DayTimeText(script.events[2].at), "23:59:59");
}

} // namespace
