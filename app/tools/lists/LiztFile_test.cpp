/*
 * Checks the text form of a list in both directions: single rows, whole files written and read
 * again, the short copy rows, and the helpers for names and folders. The tests share a fixture
 * that fixes the clock, stands in for the station and gives a temporary folder, so dates and paths
 * are the same on each run. Most file tests fill a list, save it and load it into a second one, or
 * write a damaged text by hand and load that. Captured trace lines show what was logged as well as
 * what was returned.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "app/tools/lists/Lizt.h"
#include "app/tools/lists/testing/FakeListStation.h"
#include "libdov/log/testing/ScopedTraceLines.h"
#include "platform/core/Clock.h"
#include "platform/core/File.h"
#include "tests/testkit/TempDir.h"

namespace qel {

namespace {

class LiztFileTest : public ::testing::Test {
protected:
  // A list of today (the fake clock's 2026-01-05) with three items.
  void FillList(Lizt &list) {
    // Branch, station and id together make the default file name, BR1_ST1_NB.LST, that later tests
    // expect.
    list.m_Branch = "BR1";
    list.m_StationID = "ST1";
    list.m_ListID = "NB";
    list.m_ListDate = 20260105;
    list.m_Customer = "ACC1";
    list.m_Description = "Tech names";
    list.m_IOriginatedThisList = true;
    LiztItem *ibm = list.AddItem("IBM", 1000);
    ibm->m_side = 'B';
    // A price of -1 is the value that copy rows show as "MKT".
    ibm->m_targetPrice = -1;
    ibm->m_todayQuanSent = 200;
    ibm->m_benchPrice = 25.5;
    ibm->m_todayQuanExec = 150;
    ibm->m_todayValueExec = 3825;
    ibm->m_ClOrdId = "A1";
    ibm->m_Strategy = "VWAP";
    // The symbol is given with "_CLOSE" but the item is later found without it, so rows of this
    // item exercise the difference between the two forms. The quantity 1e10 is large enough for
    // "%.9g" to write an exponent.
    LiztItem *option = list.AddItem("IBM_CALL_17JAN15_120_CLOSE", 1e10);
    option->m_side = 'S';
    // Small enough to be written as 1e-05, which tests the negative exponent on the way back.
    option->m_benchPrice = 0.00001;
    option->m_targetOnClose = true;
    LiztItem *msft = list.AddItem("MSFT", 12.5);
    msft->m_side = 'H';
    msft->m_priorQuanExec = 7;
    // Nine significant digits, the most that "%.9g" keeps, so nothing is lost in a round trip.
    msft->m_priorValExec = 123.456789;
  }

  // The clock has to be declared before m_scoped, which is built from it; members are constructed
  // in this order and destroyed in reverse.
  plat::FakeClock m_clock;
  plat::ScopedClock m_scoped{m_clock};
  FakeListStation m_station;
  testkit::TempDir m_dir;
};

TEST_F(LiztFileTest, RowAsWrittenAndReadBack) {
  Lizt list(nullptr, &m_station);
  FillList(list);
  std::string row;
  ASSERT_EQ(list.FindItem("IBM")->FormatRow(row), 0);
  EXPECT_EQ(row, "IBM; B;1000;-1;200;0;25.5;150;3825;A1;;0;0;VWAP;0\n");
  LiztItem read;
  // The line end is dropped as a file read would drop it, so the row is loaded the way Lizt::Load
  // hands it over.
  ASSERT_EQ(read.Load(row.substr(0, row.size() - 1)), 0);
  EXPECT_EQ(read.m_side, 'B');
  EXPECT_DOUBLE_EQ(read.m_targetQuantity, 1000);
  EXPECT_DOUBLE_EQ(read.m_targetPrice, -1);
  EXPECT_EQ(read.m_todayQuanSent, 200);
  // The row has no such column; the value is taken from the quantity sent.
  EXPECT_EQ(read.m_orderedQuan, 200);
  EXPECT_EQ(read.m_todayQuanExec, 150);
  EXPECT_DOUBLE_EQ(read.m_todayValueExec, 3825);
  EXPECT_EQ(read.m_ClOrdId, "A1");
  EXPECT_EQ(read.m_Strategy, "VWAP");
  EXPECT_FALSE(read.m_targetOnClose);
}

TEST_F(LiztFileTest, RejectedRows) {
  dov::ScopedTraceLines trace;
  struct Case {
    const char *line;
    // The cases reach different refusals: some fail in a number reader, such as 1e999 with its
    // exponent past 330, others in the closing check for symbol, side and a target above 0.
    const char *why;
  } const kCases[] = {
      {"IBM; B;0;10", "target 0"},
      {"IBM; B;;10", "no target"},
      {"IBM; B;-5;10", "negative target"},
      {";B;100;10", "no symbol"},
      {"IBM;  ;100;10", "no side"},
      {"IBM", "no fields"},
      {"IBM; B;abc;10", "target not a number"},
      {"IBM; B;100;10;99999999999", "sent past 32 bits"},
      {"IBM; B;100;10;5;x", "cancelled not a number"},
      {"IBM; B;100;1e999", "price not finite"},
      {"IBM_CALL_17JAN15_}20; B;100", "an option text without a strike"},
  };
  for (const Case &c : kCases) {
    LiztItem item;
    // No refusal text is passed, so these messages go to the log, where the trace check below
    // finds them.
    EXPECT_EQ(item.Load(c.line), 1) << c.why;
    // Shows that a refused row leaves the figures untouched.
    EXPECT_EQ(item.m_targetQuantity, 0) << c.why;
  }
  EXPECT_TRUE(trace.Has("LiztItem::Load('IBM; B;0;10') Parse Failed, [IBM];[B];[0.000000]"));
  LiztItem zeroSide;
  // The length is given because a string built from the bare literal would stop at the zero byte.
  // The row is cut to "IBM;", which has no side.
  EXPECT_EQ(zeroSide.Load(std::string("IBM;\0;100", 10)), 1) << "a zero byte ends the row";
  LiztItem empty;
  // An empty row is no error, and the item stays without a symbol.
  EXPECT_EQ(empty.Load(""), 0);
  EXPECT_EQ(empty.GetSymbol(), "");
}

TEST_F(LiztFileTest, NumbersAfterTheirTextAndEmptyFields) {
  LiztItem item;
  // Tabs around the side are trimmed, "100 shares" reads as 100 despite the e in the word, and
  // empty fields read as 0.
  ASSERT_EQ(item.Load("IBM;\tS\t;100 shares;;7;;;;;ID567890123456789;R1;;;VWAP plus;1extra"), 0);
  EXPECT_EQ(item.m_side, 'S');
  EXPECT_DOUBLE_EQ(item.m_targetQuantity, 100);
  EXPECT_EQ(item.m_todayQuanSent, 7);
  // The id has 17 characters in the row and is cut to its first 15.
  EXPECT_EQ(item.m_ClOrdId, "ID5678901234567");
  EXPECT_EQ(item.m_RelatedOrder, "R1");
  EXPECT_EQ(item.m_Strategy, "VWAP plus");
  EXPECT_TRUE(item.m_targetOnClose);
}

TEST_F(LiztFileTest, WriteReadWriteGivesTheSameFile) {
  Lizt list(nullptr, &m_station);
  FillList(list);
  ASSERT_EQ(list.Save(m_dir.path()), 0);
  // No name was set, so Save made this one from the list id.
  EXPECT_EQ(list.m_ListName, "BR1_ST1_NB.LST");
  EXPECT_EQ(list.m_path, m_dir.File("BR1_ST1_NB.LST"));
  EXPECT_NE(list.m_lastSaved, 0);
  const std::string first = testkit::ReadAll(list.m_path);

  Lizt read(nullptr, &m_station);
  ASSERT_EQ(read.Load(list.m_path), 0) << first;
  EXPECT_EQ(read.m_Description, "Tech names");
  EXPECT_EQ(read.m_Customer, "ACC1");
  EXPECT_TRUE(read.m_IOriginatedThisList);
  ASSERT_EQ(read.Items().size(), 3U) << first;
  // The key is the security symbol, without the "_CLOSE" the item was added with.
  EXPECT_DOUBLE_EQ(read.FindItem("IBM_CALL_17JAN15_120")->m_targetQuantity, 1e10);
  EXPECT_DOUBLE_EQ(read.FindItem("IBM_CALL_17JAN15_120")->m_benchPrice, 0.00001);
  EXPECT_EQ(read.FindItem("MSFT")->m_priorQuanExec, 7);

  testkit::TempDir second;
  ASSERT_EQ(read.Save(second.path()), 0);
  // The files can match byte for byte, the "Saved=" line included, because the fake clock gives
  // both saves the same time. A value that lost digits, or a header not read back, would show
  // here.
  EXPECT_EQ(testkit::ReadAll(second.File("BR1_ST1_NB.LST")), first);
}

TEST_F(LiztFileTest, HeaderLinesInAnyCaseAndAnEmptyDescription) {
  const std::string path = m_dir.File("MINE.LST");
  // The keys are in mixed case, the date 0 turns the day check off, and "bad row" has no side, so
  // it is the one line refused.
  testkit::WriteAll(path, "listname=MINE.LST\r\nbranch=BR1\r\nSTATIONID=ST1\r\nlistid=NC\r\nListDate=0\r\n"
                          "indexarb=1\r\nIBM; B;100\r\nIBM; S;300;12.5;;;;;;ID2\r\nMSFT;zz;10\r\nbad row\r\n");
  dov::ScopedTraceLines trace;
  Lizt list(nullptr, &m_station);
  ASSERT_EQ(list.Load(path), 0);
  EXPECT_EQ(list.m_ListID, "NC");
  EXPECT_TRUE(list.m_IndexArb);
  // Taken from the file name up to its dot, as the file has no description line.
  EXPECT_EQ(list.m_Description, "MINE");
  EXPECT_EQ(list.m_ListName, "MINE.LST");
  // The second row of a symbol only replaces its side, targets and ids.
  const LiztItem *ibm = list.FindItem("IBM");
  ASSERT_NE(ibm, nullptr);
  EXPECT_EQ(ibm->m_side, 'S');
  EXPECT_DOUBLE_EQ(ibm->m_targetQuantity, 300);
  EXPECT_EQ(ibm->m_ClOrdId, "ID2");
  // The first letter of "zz" is kept: a side is not checked against a list of known letters.
  EXPECT_EQ(list.FindItem("MSFT")->m_side, 'z');
  EXPECT_TRUE(trace.Has("had 1 Errors; the first: LiztItem::Load('bad row') Parse Failed"));
}

TEST_F(LiztFileTest, ListsOfAnotherDayAndListsMissingDataAreNotLoaded) {
  const struct {
    const char *text;
    int result;
  } kCases[] = {
      {"ListName=X.LST\nBranch=BR1\nStationID=ST1\nListID=NA\nListDate=20260104\nIBM; B;1\n", -1},
      {"ListName=X.LST\nBranch=BR1\nStationID=ST1\nListID=NA\nListDate=20260105\nIBM; B;1\n", 0},
      {"Branch=BR1\nStationID=ST1\nListID=NA\n", -1},
      {"ListName=\nBranch=BR1\nStationID=ST1\nListID=NA\n", -1},
      {"ListName=X.LST\nStationID=ST1\nListID=NA\n", -1},
      {"ListName=X.LST\nBranch=BR1\nStationID=ST1\nListID=NA\nListDate=yesterday\n", 0},
  };
  for (const auto &c : kCases) {
    testkit::WriteAll(m_dir.File("X.LST"), c.text);
    // A new list for each case, because Load keeps header values that a file does not mention and
    // an earlier case could fill in what a later one lacks.
    Lizt list(nullptr, &m_station);
    EXPECT_EQ(list.Load(m_dir.File("X.LST")), c.result) << c.text;
  }
  Lizt missing(nullptr, &m_station);
  EXPECT_EQ(missing.Load(m_dir.File("NONE.LST")), 2);
}

TEST_F(LiztFileTest, HostileLinesAreRefusedAndLoggedOnceWithTheirCount) {
  const std::string header = "ListName=X.LST\nBranch=BR1\nStationID=ST1\nListID=NA\nListDate=20260105\n";
  struct Case {
    const char *line;
    const char *why;
  } const kCases[] = {
      {"IBM; B;100;10;-1", "negative shares sent"},
      {"IBM; B;100;10;0;-1", "negative shares cancelled"},
      {"IBM; B;100;10;0;0;1;-1", "negative shares executed"},
      {"IBM; B;100;10;0;0;1;0;0;;;-1", "negative prior shares executed"},
      {"IBM; B;-100;10", "a negative target"},
      {"IBM; B;100;10;99999999999", "shares past 32 bits"},
      {"IndexArb=yes", "a flag that is no number"},
  };
  for (const Case &c : kCases) {
    // The good MSFT row stands before the bad line, so the test shows that one refusal neither
    // stops the load nor costs the other item.
    testkit::WriteAll(m_dir.File("X.LST"), header + "MSFT; S;10;1\n" + c.line + "\n");
    dov::ScopedTraceLines trace;
    Lizt list(nullptr, &m_station);
    EXPECT_EQ(list.Load(m_dir.File("X.LST")), 0) << c.why;
    EXPECT_EQ(list.FindItem("IBM"), nullptr) << c.why;
    EXPECT_NE(list.FindItem("MSFT"), nullptr) << c.why;
    // One log line per load, which also shows that the item itself logged nothing.
    ASSERT_EQ(trace.Lines().size(), 1u) << c.why;
    EXPECT_NE(trace.Lines()[0].find("had 1 Errors; the first: "), std::string::npos) << trace.Lines()[0];
  }

  // Every line refused: one line with the count.
  std::string garbage;
  // Two kinds of refusal take turns, an option text that cannot be read and a row without a side,
  // 1,000 of each.
  for (int i = 0; i < 2'000; ++i)
    garbage += i % 2 ? "\x01\x02garbage;;;;;\xff\n" : "IBM_CALL_17JAN15_}20; B;100\n";
  testkit::WriteAll(m_dir.File("X.LST"), garbage);
  {
    dov::ScopedTraceLines trace;
    Lizt list(nullptr, &m_station);
    // With no header lines the load fails for missing data, and the count goes into that message
    // in place of a second one.
    EXPECT_EQ(list.Load(m_dir.File("X.LST")), -1);
    ASSERT_EQ(trace.Lines().size(), 1u);
    EXPECT_NE(trace.Lines()[0].find("Missing required data.  2000 lines refused."), std::string::npos)
        << trace.Lines()[0];
  }

  // A file far past any list is not read at all (a sparse file: no disk used).
  const std::string huge = m_dir.File("HUGE.LST");
  testkit::WriteAll(huge, header);
  // 100 MiB is far over the bound of 4 MiB. The valid header stays at the front, so the empty list
  // id checked below proves that nothing was parsed.
  std::filesystem::resize_file(huge, 100u * 1024 * 1024);
  {
    dov::ScopedTraceLines trace;
    Lizt list(nullptr, &m_station);
    EXPECT_EQ(list.Load(huge), EFBIG);
    ASSERT_EQ(trace.Lines().size(), 1u);
    EXPECT_NE(trace.Lines()[0].find("is larger than 4194304 bytes (the bound of a list file)"), std::string::npos)
        << trace.Lines()[0];
    EXPECT_TRUE(list.m_ListID.empty());
  }
}

TEST_F(LiztFileTest, ARowTooLongIsLeftOutOfTheFile) {
  dov::ScopedTraceLines trace;
  Lizt list(nullptr, &m_station);
  FillList(list);
  // The long strategy pushes the row past the row buffer, so FormatRow returns its length and Save
  // leaves MSFT out while still returning 0.
  list.FindItem("MSFT")->m_Strategy = std::string(240, 'S');
  ASSERT_EQ(list.Save(m_dir.path()), 0);
  EXPECT_TRUE(trace.Has("the row of 'MSFT' is too long"));
  Lizt read(nullptr, &m_station);
  ASSERT_EQ(read.Load(list.m_path), 0);
  EXPECT_EQ(read.FindItem("MSFT"), nullptr);
  EXPECT_NE(read.FindItem("IBM"), nullptr);
}

TEST_F(LiztFileTest, HeaderTextsStayOnTheirLine) {
  Lizt list(nullptr, &m_station);
  FillList(list);
  // The text after the line break would be read as a header of its own and replace the id. Save
  // cuts the description at the first line end, so it never reaches the file.
  list.m_Description = "two\r\nListID=ZZ";
  ASSERT_EQ(list.Save(m_dir.path()), 0);
  Lizt read(nullptr, &m_station);
  ASSERT_EQ(read.Load(list.m_path), 0);
  EXPECT_EQ(read.m_ListID, "NB");
  EXPECT_EQ(read.m_Description, "two");
}

TEST_F(LiztFileTest, ANameThatLeavesTheFolderIsNotSaved) {
  Lizt list(nullptr, &m_station);
  FillList(list);
  list.m_ListName = "../escape.LST";
  EXPECT_EQ(list.Save(m_dir.path()), -1);
  // Save turns the name down before it writes, so no save time is set.
  EXPECT_EQ(list.m_lastSaved, 0);
}

TEST_F(LiztFileTest, CopyRows) {
  Lizt list(nullptr, &m_station);
  FillList(list);
  std::string row;
  ASSERT_EQ(list.FindItem("IBM")->FormatCopyRow(row), 0);
  // The price -1 is shown as "MKT", and no " CLO" follows because the item is not on close.
  EXPECT_EQ(row, "IBM; B;1000;MKT;A1;VWAP;\n");
  list.FindItem("MSFT")->m_targetPrice = 1.5;
  list.FindItem("MSFT")->m_targetOnClose = true;
  // The option's target price was never set and prints as 0, which differs from the -1 of a market
  // price. Its symbol appears in the security form.
  EXPECT_EQ(list.FormatCopyText(), "IBM; B;1000;MKT;A1;VWAP;\nIBM_CALL_17JAN15_120; S;1e+10;0 CLO;;;\n"
                                   "MSFT; H;12.5;1.50 CLO;;;\n");
}

TEST_F(LiztFileTest, HeaderLinesAndNames) {
  // "ListDate=" is not among the keys of this helper, although Lizt::Load reads such a line as a
  // header.
  EXPECT_FALSE(IsLiztHeaderLine("ListDate=20260105"));
  EXPECT_TRUE(IsLiztHeaderLine("# comment"));
  // Two characters are too few for a row, so the line counts as a header.
  EXPECT_TRUE(IsLiztHeaderLine("ab"));
  EXPECT_TRUE(IsLiztHeaderLine("symbol; side"));
  EXPECT_FALSE(IsLiztHeaderLine("IBM; B;100"));
  EXPECT_EQ(MakeLiztFileName("BR1", "ST1", "NB"), "BR1_ST1_NB.Lst");
}

TEST_F(LiztFileTest, TheListFolder) {
  const std::string here = plat::GetCurrentDirectory() + "/";
  // No setting and a bare pattern both lead to the working folder, with the closing slash added.
  EXPECT_EQ(LiztFolderOf(""), here);
  EXPECT_EQ(LiztFolderOf("*.LST"), here);
  EXPECT_EQ(LiztFolderOf("C:\\Lists\\*.LST"), "C:/Lists/");
  EXPECT_EQ(LiztFolderOf("/data/lists"), "/data/lists/");
  // A slash already at the end is not doubled.
  EXPECT_EQ(LiztFolderOf("/data/lists/"), "/data/lists/");
}

} // namespace

} // namespace qel
