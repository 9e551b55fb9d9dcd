/*
 * Checks the reading of pushed settings updates, mostly through ParseUpdate and, for item words
 * and their limits, through QelIniSection::Load directly. The fixture plays a station of branch
 * NYC and trader JOHN and collects the debugger copy of the trace log in m_log, where Logged
 * searches it. Each test starts with an empty updater, but the updates within one test add up in
 * it, so their order and section names matter. Expected results include what must not be there:
 * sections never created, items dropped, log lines not written.
 */
#include "app/foundation/QelIniUpdater.h"

#include <gtest/gtest.h>

#include <string_view>

#include "app/foundation/testing/FakeFoundationHost.h"
#include "libdov/log/BugOut.h"
#include "libdov/log/testing/ScopedBugOut.h"
#include "platform/core/Process.h"
#include "platform/core/testing/ScopedProcessFacts.h"
#include "tests/testkit/TempDir.h"

namespace qel {

namespace {

// An update for the station's branch "NYC" and trader "JOHN" with the given
// lines after the first.
std::string Update(const std::string &body, const std::string &header = "<QelIni Branch=\"NYC\" Trader=\"JOHN\">") {
  // The body has to end its own last line: the closing tag is recognised only when it fills a line
  // by itself.
  return header + "\r\n" + body + "</QelIni>\r\n";
}

class QelIniUpdaterTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The trace log goes into the scratch folder; its debugger copy is kept.
    dov::ScopedBugOut::Restart();
    dov::SetBugOutTraceLevel(3); // the debugger copy starts at level 3
    // The text is copied into m_log because a view kept after the call could outlive its
    // characters.
    plat::SetDebugOutputSink([this](std::string_view text) { m_log.emplace_back(text); });
    m_doc.branch = "NYC";
    m_doc.traderName = "JOHN";
  }
  void TearDown() override {
    dov::ScopedBugOut::Restart();
    dov::SetBugOutTraceLevel(3); // the debugger copy starts at level 3
    // The sink holds a pointer to this fixture, so it must be taken away before the fixture is
    // destroyed.
    plat::SetDebugOutputSink(nullptr);
  }

  // Searches for a part of a line, so tests need not know what the log puts around the message.
  bool Logged(const std::string &part) const {
    for (const auto &line : m_log) {
      if (line.find(part) != std::string::npos)
        return true;
    }
    return false;
  }

  // The order of these members matters: m_program is built from a path in m_dir, and m_updater
  // keeps the address of m_doc.
  testkit::TempDir m_dir{true};
  plat::ScopedModuleFileName m_program{m_dir.File("qel")}; // the trace log stays in the scratch folder
  std::vector<std::string> m_log;
  FakeLogonIdentity m_doc; // the only role the updater reads
  QelIniUpdater m_updater{&m_doc};
};

TEST_F(QelIniUpdaterTest, KeepsSectionsAndItemsOfAnUpdateForThisTrader) {
  // The first line and this body come to exactly 255 characters, the read limit. Anything added
  // here pushes the end of the body out of reach; "</QelIni>" already lies beyond it.
  ASSERT_EQ(m_updater.ParseUpdate(Update("<iniSection Name=\"Router\">\r\n"
                                         "<iniItem Name=\"Port\" Value=\"2090\" Position=\"12\" TodayOnly=\"1\"/>\r\n"
                                         "<iniItem Value=\"B2\" Name=\"Host\"/>\r\n"
                                         "</iniSection>\n"
                                         "<INISECTION Debug>\n"
                                         "<iniitem NAME=Level VALUE=4 todayonly=yes>\n"
                                         "</iniSection>\n")),
            0);
  ASSERT_EQ(m_updater.GetSections().size(), 2u);
  const QelIniSection *router = m_updater.FindSection("Router");
  ASSERT_NE(router, nullptr);
  ASSERT_EQ(router->GetItems().size(), 2u);
  const QelIniItem *port = router->FindItem("Port");
  ASSERT_NE(port, nullptr);
  EXPECT_EQ(port->m_value, "2090");
  EXPECT_EQ(port->m_position, 12);
  EXPECT_TRUE(port->m_todayOnly);
  const QelIniItem *host = router->FindItem("Host");
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(host->m_value, "B2");
  // The line has no Position word, so the starting value stays.
  EXPECT_EQ(host->m_position, -1);
  EXPECT_FALSE(host->m_todayOnly);

  const QelIniSection *debug = m_updater.FindSection("Debug");
  ASSERT_NE(debug, nullptr);
  const QelIniItem *level = debug->FindItem("Level");
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->m_value, "4");
  EXPECT_FALSE(level->m_todayOnly); // "yes" is not '1'
}

TEST_F(QelIniUpdaterTest, RejectsUpdatesNotAddressedHere) {
  // A body that would be kept under a matching header, so an empty section map shows that the
  // header alone caused the refusal.
  const std::string body = "<iniSection Router>\r\n<iniItem Name=A Value=1>\r\n</iniSection>\r\n";
  struct Case {
    const char *header;
    const char *why;
  } cases[] = {
      {"<QelIni Branch=\"NYC\" Trader=\"MARY\">", "another trader of the branch"},
      {"<QelIni Branch=\"nyc\" Trader=\"JOHN\">", "branch in other letter case"},
      {"<QelIni Branch=\"LON\" Trader=\"JOHN\">", "another branch"},
      {"<QelIni Trader=\"JOHN\" Branch=\"NYC\">", "words out of order"},
      {"<QelIni Desk=\"NYC\" Trader=\"JOHN\">", "no branch"},
      {"<QelIni Branch=\"\" Trader=\"JOHN\">", "empty branch"},
      {"<QelIni Branch=\"NYC\" Trader=\"42\">", "trader empty after the trim"},
      {"<QelIni Branch=\"NYC\">", "fewer than three words"},
      {"<QelIni Branch=\"NYC\"\r\nTrader=\"JOHN\">", "the first line must hold all three"},
      {"<QelIni Branch=\"NYC\" Trader=\"JOHNJOHNJOHNJOHNJOHNJOHN\">", "a header word over 31 characters"},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(m_updater.ParseUpdate(Update(body, c.header)), -1) << c.why;
    EXPECT_TRUE(m_updater.GetSections().empty()) << c.why;
  }
  // Without "QelIni" in this letter case anywhere, the message is no update.
  EXPECT_EQ(m_updater.ParseUpdate("<qelini Branch=NYC Trader=JOHN>\r\n" + body), -1);
  EXPECT_TRUE(m_updater.GetSections().empty());
  EXPECT_TRUE(m_log.empty()); // rejected updates are dropped without a line
}

TEST_F(QelIniUpdaterTest, TraderEndingInADigitNeverMatches) {
  m_doc.traderName = "JOHN2";
  // The trim turns JOHN2 into JOHN, which differs from the station's full name JOHN2.
  EXPECT_EQ(m_updater.ParseUpdate(Update("", "<QelIni Branch=NYC Trader=JOHN2>")), -1);
  m_doc.traderName = "JOHN";
  // The same trim lets this one through: NYC9 reads as NYC and JOHN2 as JOHN, which is what the
  // station now has.
  EXPECT_EQ(m_updater.ParseUpdate(Update("", "<QelIni Branch=NYC9 Trader=JOHN2>")), 0);
}

TEST_F(QelIniUpdaterTest, ItemWithoutOpenSectionDiscardsTheRest) {
  EXPECT_EQ(m_updater.ParseUpdate(Update("<iniItem Name=A Value=1>\r\n<iniSection S>\r\n<iniItem Name=B Value=2>\r\n")),
            0);
  // Section S stands after the stray item, so it was never reached. The call still returns 0,
  // since only the header can make it fail.
  EXPECT_TRUE(m_updater.GetSections().empty());
  EXPECT_TRUE(Logged("QelIniUpdater::ParseUpdate() Discarding Update '<iniItem Name=A Value=1>'.  Item found without "
                     "parent section."));

  // Items between a section's end and the next section's start stop the reading too.
  EXPECT_EQ(m_updater.ParseUpdate(Update("<iniSection S>\r\n<iniItem Name=A Value=1>\r\n</iniSection>\r\n"
                                         "<iniItem Name=B Value=2>\r\n<iniSection T>\r\n<iniItem Name=C Value=3>\r\n")),
            0);
  ASSERT_NE(m_updater.FindSection("S"), nullptr);
  EXPECT_EQ(m_updater.FindSection("S")->GetItems().size(), 1u);
  // The item B ended the reading before T, but S and its item, stored earlier, remain.
  EXPECT_EQ(m_updater.FindSection("T"), nullptr);
}

TEST_F(QelIniUpdaterTest, FirstUpdateOfASectionKeepsItsItems) {
  ASSERT_EQ(m_updater.ParseUpdate(Update("<iniSection S>\r\n<iniItem Name=A Value=1>\r\n</iniSection>\r\n")), 0);
  // Returns 0 although nothing of it is kept: S is already held, so both the new value of A and
  // the new item B are dropped.
  ASSERT_EQ(m_updater.ParseUpdate(
                Update("<iniSection S>\r\n<iniItem Name=A Value=9>\r\n<iniItem Name=B Value=2>\r\n</iniSection>\r\n")),
            0);
  const QelIniSection *s = m_updater.FindSection("S");
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->GetItems().size(), 1u);
  EXPECT_EQ(s->FindItem("A")->m_value, "1");
}

TEST_F(QelIniUpdaterTest, SectionsDoNotNestAndAnEmptyNameEndsTheReading) {
  // The start of T is passed over while S is open, so A lands in S. After S closes, "42" trims to
  // an empty name and the reading ends before U.
  ASSERT_EQ(m_updater.ParseUpdate(Update("<iniSection S>\r\n<iniSection T>\r\n<iniItem Name=A Value=1>\r\n"
                                         "</iniSection>\r\n<iniSection \"42\">\r\n<iniSection U>\r\n")),
            0);
  EXPECT_EQ(m_updater.GetSections().size(), 1u);
  ASSERT_NE(m_updater.FindSection("S"), nullptr);
  EXPECT_NE(m_updater.FindSection("S")->FindItem("A"), nullptr); // went to the open section
  EXPECT_EQ(m_updater.FindSection("U"), nullptr);
}

TEST_F(QelIniUpdaterTest, ReadsOnlyTheFirst255CharactersAndStopsAtTheEnd) {
  std::string body = "<iniSection S>\r\n<iniItem Name=A Value=1>\r\n";
  const std::string header = "<QelIni Branch=NYC Trader=JOHN>";
  // Pads with blanks up to the limit: header 31, line end 2, body so far 42, then 178 blanks and a
  // line end of 2 make 255. The blank line matches no tag and is passed over.
  body += std::string(255 - header.size() - 2 - body.size() - 2, ' ') + "\r\n";
  body += "<iniItem Name=B Value=2>\r\n"; // beyond what is read
  ASSERT_EQ(m_updater.ParseUpdate(Update(body, header)), 0);
  ASSERT_NE(m_updater.FindSection("S"), nullptr);
  EXPECT_EQ(m_updater.FindSection("S")->GetItems().size(), 1u);

  // Uses a new section name, since S is already held. The end tag stops the reading well inside
  // the limit, so C is left out.
  ASSERT_EQ(m_updater.ParseUpdate(Update("<iniSection T>\r\n</QelIni>\r\n<iniItem Name=C Value=3>\r\n")), 0);
  ASSERT_NE(m_updater.FindSection("T"), nullptr);
  EXPECT_TRUE(m_updater.FindSection("T")->GetItems().empty());
}

TEST_F(QelIniUpdaterTest, SectionLoadReadsItemWords) {
  struct Case {
    const char *line;
    int rc;
    const char *name;
    const char *value;
    int position;
    bool today_only;
  } cases[] = {
      {"<iniItem Name=\"Port\" Value=\"2090\"/>", 0, "Port", "2090", -1, false},
      {"<iniItem Name=A Value=x.y Position=\"-12\" TodayOnly=\"1\">", 0, "A", "x.y", 12, true},
      {"<iniItem Name=B Value=1 TodayOnly=0>", 0, "B", "1", -1, false},
      {"<iniItem Name=C Value=1 TodayOnly=\"10\" Extra=Q>", 0, "C", "1", -1, true},
      // A position past 32 bits refuses the item; it is not taken as the last.
      {"<iniItem Name=D Value=1 Position=99999999999>", -1, "", "", 0, false},
      {"<INIITEM NAME=E VALUE=1 x y>", 0, "E", "1", -1, false},
      {"<iniItem Name=F Value=ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789>", 0, "F", "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234", -1,
       false},
      {"<iniItem Name=G>", -1, "", "", 0, false},
      {"<iniItem Value=1>", -1, "", "", 0, false},
      {"<iniItem Name=\"\" Value=1>", -1, "", "", 0, false},
      {"<iniSection Name=H Value=1>", -1, "", "", 0, false},
      {"", -1, "", "", 0, false},
  };
  // In row F the value has 36 characters and its word 43, below the word limit of 63, so only the
  // limit of 31 cuts it. In row E the pieces "x" and "y>" are too short to hold a key.
  for (const auto &c : cases) {
    // A new section for each row, so that a refused line can be shown to have stored nothing.
    QelIniSection section("S");
    EXPECT_EQ(section.Load(c.line), c.rc) << c.line;
    if (c.rc != 0) {
      EXPECT_TRUE(section.GetItems().empty()) << c.line;
      // Refused rows have no item to compare; their remaining columns are fillers.
      continue;
    }
    const QelIniItem *item = section.FindItem(c.name);
    ASSERT_NE(item, nullptr) << c.line;
    EXPECT_EQ(item->m_value, c.value) << c.line;
    EXPECT_EQ(item->m_position, c.position) << c.line;
    EXPECT_EQ(item->m_todayOnly, c.today_only) << c.line;
  }
  EXPECT_TRUE(Logged("QelIniSection::Load('<iniItem Name=G>') parse failed"));
}

TEST_F(QelIniUpdaterTest, SectionLoadKeepsTheFirstItemOfAName) {
  QelIniSection section("S");
  EXPECT_EQ(section.Load("<iniItem Name=A Value=1>"), 0);
  // The second value is dropped without an error code, so 0 does not prove that an item was
  // stored.
  EXPECT_EQ(section.Load("<iniItem Name=A Value=2>"), 0);
  ASSERT_EQ(section.GetItems().size(), 1u);
  EXPECT_EQ(section.FindItem("A")->m_value, "1");
}

TEST_F(QelIniUpdaterTest, ItemLineIsReadUpTo127Characters) {
  QelIniSection section("S");
  // The text before the padding has 15 characters, so Value= starts at index 120. Its 6 characters
  // and one digit fill the 127.
  std::string line = "<iniItem Name=A" + std::string(120 - 15, ' ') + "Value=12345678"; // cut after "Value=1"
  ASSERT_EQ(section.Load(line), 0);
  EXPECT_EQ(section.FindItem("A")->m_value, "1");
}

TEST_F(QelIniUpdaterTest, TrimsKeepTheirKindOfCharacterAtTheEnds) {
  EXPECT_EQ(QelIniLetterTrim(" \"JOHN2\">"), "JOHN");
  EXPECT_EQ(QelIniLetterTrim("42"), "");
  // The hyphen stays because trimming stops at the first wanted character from each side. In "-12"
  // the minus lies outside the digits and goes.
  EXPECT_EQ(QelIniLetterDigitTrim("\"B-2\"/>"), "B-2");
  EXPECT_EQ(QelIniDigitTrim("\"-12\""), "12");
  EXPECT_EQ(QelIniDigitTrim("yes"), "");
}

TEST_F(QelIniUpdaterTest, SettingsUpdateMessagesAreKnownByTheirHead) {
  struct Case {
    const char *message;
    bool is_update;
  } cases[] = {
      {"<QelIni Branch=NYC Trader=JOHN>", true},
      {"<qelini", true},
      {"<QELINI>", true},
      {"<QelNotice Text=x>", false},
      {"<QelIn", false},
      {"", false},
      {" <QelIni", false},
  };
  // The seven characters must open the message: a leading blank is not trimmed, and six of them
  // are too few. Nothing need follow them.
  for (const auto &c : cases)
    EXPECT_EQ(IsQelIniMessage(c.message), c.is_update) << c.message;
}

} // namespace

} // namespace qel
