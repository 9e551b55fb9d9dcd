/*
 * Runs the pairs import and export end to end against fakes: worksheets and output files are real
 * files from the test environment, while the station's answers come from a scripted view and each
 * message box is recorded. A test sets the view's path, range or pattern, calls Import or Export,
 * then compares the recorded boxes with the templates or files left behind. Both calls clear the
 * earlier boxes first, so Boxes() tells of the latest run alone. The cell joining and the export
 * name's expansion are also tested directly, without a window.
 */
#include "app/tools/windows/ArbImportExport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/foundation/workbook/WorkbookReader.h"
#include "app/tools/pairs/ArbCollection.h"
#include "app/tools/pairs/ArbImportExport.h"
#include "app/tools/pairs/ArbTemplate.h"
#include "app/tools/pairs/testing/FakePairServices.h"
#include "platform/core/File.h"
#include "platform/ui/kernel/Prompt.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/FifoGuard.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

// Answers the import's and export's questions from public fields a test sets beforehand, and
// records what it was asked or told, so that a test can check the calls as well as their outcome.
class ArbPortFakeView : public PairImportExportView {
public:
  explicit ArbPortFakeView(ArbTemplateCollection &templates) : m_templates(templates) {}
  ArbTemplateCollection *Templates() override { return &m_templates; }
  ArbCollection *Pairs() override { return pairs; }
  std::optional<std::string> AskOpenFile(const std::string &filter) override {
    filters.push_back(filter);
    return path;
  }
  // A refused range leaves both cells untouched and returns false, as a user's cancel does.
  bool AskExcelRange(plat::WindowId owner, std::string &firstCell, std::string &lastCell) override {
    rangeOwner = owner;
    if (!rangeGiven)
      return false;
    firstCell = first;
    lastCell = last;
    return true;
  }
  std::string ReadExportPattern() override { return pattern; }
  void WriteExportPattern(const std::string &written) override { patternsWritten.push_back(written); }

  // Null unless a test sets it, so most tests run with templates but no pairs. The view doesn't
  // own the collection; it must outlive the last call that reads it.
  ArbCollection *pairs = nullptr;
  // Left empty, it stands for a cancelled file question.
  std::optional<std::string> path;
  std::vector<std::string> filters;
  bool rangeGiven = true;
  std::string first = "A1";
  std::string last = "AX99";
  plat::WindowId rangeOwner = 0;
  std::string pattern;
  std::vector<std::string> patternsWritten;

private:
  ArbTemplateCollection &m_templates;
};

// A row of the legged pair of the pairs' own tests, with its description.
std::string ArbPortRow(const std::string &description, const std::string &comparison = "GE") {
  // Only the comparison and the description vary. "GE" passes the checks, while "EQ" gives a row
  // refused with "Invalid Comparison", which the tests use as their bad row.
  return "1,A,IBM,0,M,1,B,MSFT,0," + comparison + ",-5,B,S,500,B,0,0,DEFAULT,S,P,100,A,0,0,DEFAULT," + description +
         ",ACC1,B,1000,0,,,,,0,0,None,0,0,None,0,0,,,,,,,,,";
}

std::string ArbPortRead(const std::string &path) {
  // Read in binary, so that the line ends are compared exactly as they stand in the file.
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Holds the fakes in the order they depend on each other: the templates refer to the host and the
// view to the templates, so each must be declared after what it uses.
class ArbImportExportTest : public ::testing::Test {
protected:
  // The account that ArbPortRow puts in its rows has to be known to the host for the good rows to
  // become templates.
  ArbImportExportTest() { host.customers["ACC1"] = {.account = "ACC1", .firm = "DOV", .accountIdCode = 'A'}; }
  std::string WriteCsv(const std::string &name, const std::vector<std::string> &rows) {
    const std::string path = env.File(name);
    // Binary mode keeps the written "\r\n" as it is. The stream closes when the function returns,
    // so the file is complete before an import opens it.
    std::ofstream out(path, std::ios::binary);
    for (const std::string &row : rows)
      out << row << "\r\n";
    return path;
  }
  std::vector<std::string> Boxes() {
    std::vector<std::string> texts;
    for (const plat::ShownPrompt &shown : fakes.prompt.shown())
      texts.push_back(shown.text);
    return texts;
  }
  void Import() {
    fakes.prompt.Clear();
    // A new ArbImportExport serves each call, so nothing carries over between two imports except
    // what the view, the templates and the fakes hold.
    ArbImportExport(fakes.services, view, kOwner).OnBnClickedButtonImport();
  }
  void Export(const std::vector<const ArbTemplate *> &selected) {
    fakes.prompt.Clear();
    ArbImportExport(fakes.services, view, kOwner).OnBnClickedButtonExport(selected);
  }

  // An arbitrary id; it only has to come back unchanged as the owner of the range question and the
  // boxes.
  static constexpr plat::WindowId kOwner = 77;
  testkit::StationEnv env;
  FakePairHost host;
  ArbTemplateCollection templates{host};
  ArbPortFakeView view{templates};
  plat::FakeWindowServices fakes;
};

TEST_F(ArbImportExportTest, AWorksheetOfPairsBecomesTemplatesAndTheSummaryTellsTheRest) {
  // The import must recognise the export's own headings, so the first row is built from them with
  // commas for tabs. The last character is dropped because WriteCsv ends each row itself.
  const std::string header = FormatArbExportHeader();
  std::string commaHeader;
  for (char c : header.substr(0, header.size() - 1))
    commaHeader += c == '\t' ? ',' : c;
  view.path = WriteCsv("pairs.csv", {commaHeader, ArbPortRow("one"), ArbPortRow("bad", "EQ"), ArbPortRow("two"), ",,,,",
                                     ArbPortRow("ONE")});
  Import();
  EXPECT_EQ(view.filters, std::vector<std::string>{kArbImportFilter});
  EXPECT_EQ(view.rangeOwner, kOwner);
  // Six rows go in, but the heading and the row of bare commas are not counted, which leaves 4.
  // "bad" fails on its comparison, and "ONE" repeats "one" because lines are upper-cased before
  // the descriptions are compared, so 2 of 4 fail.
  EXPECT_EQ(Boxes(), (std::vector<std::string>{
                         "Errors occured on import of 2 of 4 Arb Templates.\r\n\r\nDetails:\r\nBAD - Invalid "
                         "Comparison.  \r\nONE - Arb Template Descriptions must be unique.\r\n",
                         "Imported 2 Arb Templates.",
                     }));
  ASSERT_EQ(templates.Templates().size(), 2u);
  // The refused row between the two good ones uses up no key: "two" gets Window1, not Window2.
  EXPECT_EQ(templates.Find("Window0")->m_description, "ONE");
  EXPECT_EQ(templates.Find("Window1")->m_description, "TWO");
  EXPECT_EQ(fakes.prompt.last().owner, kOwner);
}

TEST_F(ArbImportExportTest, WhatEndsAnImportBeforeAnyRowIsRead) {
  const std::string good = WriteCsv("good.csv", {ArbPortRow("one")});
  const std::string broken = env.File("broken.xlsx");
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // import looks for a workbook in it.
  std::ofstream(broken) << "no workbook";
  struct Case {
    const char *name;
    std::optional<std::string> path;
    bool rangeGiven;
    std::string first;
    std::string last;
    std::vector<std::string> boxes;
  };
  // The cases follow the order of the import's questions. The text file doesn't exist, yet it is
  // refused for its format and not as unreadable, so the name is judged before the file is opened.
  // A cancel shows no box. "b2" to "B2" is one cell whatever the case of the letter, and "9X" is
  // no cell reference.
  const Case cases[] = {
      {"cancelled file", std::nullopt, true, "A1", "AX9", {}},
      {"a text file", env.File("pairs.txt"), true, "A1", "AX9", {kArbImportNotExcel}},
      {"no such workbook", env.File("none.xlsx"), true, "A1", "AX9", {kArbImportUnreadable}},
      {"no workbook inside", broken, true, "A1", "AX9", {kArbImportUnreadable}},
      {"cancelled range", good, false, "", "", {}},
      {"empty first cell", good, true, " ", "AX9", {kArbImportBadRange}},
      {"one cell", good, true, "b2", "B2", {kArbImportBadRange}},
      {"no cell", good, true, "A1", "9X", {kArbImportBadRange}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    view.path = c.path;
    view.rangeGiven = c.rangeGiven;
    view.first = c.first;
    view.last = c.last;
    Import();
    EXPECT_EQ(Boxes(), c.boxes);
    EXPECT_TRUE(templates.Templates().empty());
  }
}

TEST_F(ArbImportExportTest, TheSummaryListsNineteenRefusedRowsThenDots) {
  std::vector<std::string> rows;
  // Two rows more than the summary lists: 19 are named, and the dots stand for the remaining 2,
  // while the count still gives all 21.
  for (int n = 0; n < 21; ++n)
    rows.push_back(ArbPortRow("R" + std::to_string(n), "EQ"));
  view.path = WriteCsv("bad.csv", rows);
  Import();
  ASSERT_EQ(Boxes().size(), 2u);
  std::string listed;
  for (int n = 0; n < 19; ++n)
    listed += "R" + std::to_string(n) + " - Invalid Comparison.  \r\n";
  EXPECT_EQ(Boxes()[0], "Errors occured on import of 21 of 21 Arb Templates.\r\n\r\nDetails:\r\n" + listed + "...");
  EXPECT_EQ(Boxes()[1], "Imported 0 Arb Templates.");
}

TEST_F(ArbImportExportTest, AFullRegisterTakesNoFurtherRow) {
  // Takes every key there is, so the import finds none free for a row that is otherwise good. The
  // limit gets its own box instead of a line in the error summary.
  for (int n = 0; n < kArbTemplateKeyCount; ++n)
    templates.Add(std::make_unique<ArbTemplate>(MakeArbWindowKey(n)));
  view.path = WriteCsv("one.csv", {ArbPortRow("one")});
  Import();
  EXPECT_EQ(Boxes(), (std::vector<std::string>{kArbImportTooMany, "Imported 0 Arb Templates."}));
  // Neither filling the register nor the refused row may write any settings.
  EXPECT_TRUE(host.settings.writes.empty());
}

TEST_F(ArbImportExportTest, RowsAreTheCellsJoinedByCommas) {
  // Column 5 is left unset on purpose and still gives its comma, while the yes/no value in column
  // 3 and the error in column 4 give neither text nor comma. Hence exactly two commas between MSFT
  // and 0.0005. The second row ends at its last filled cell and isn't padded to the first row's
  // width.
  WorkbookSheet sheet;
  sheet.Put(0, 0) = {.kind = CellKind::kInt, .whole = -5, .number = -5};
  sheet.Put(0, 1) = {.kind = CellKind::kFloat, .number = 1.5};
  sheet.Put(0, 2) = {.kind = CellKind::kText, .text = "  ibm v msft "};
  sheet.Put(0, 3) = {.kind = CellKind::kOther, .text = "TRUE"};
  sheet.Put(0, 4) = {.kind = CellKind::kError, .text = "#N/A"};
  sheet.Put(0, 6) = {.kind = CellKind::kFloat, .number = 0.0005};
  sheet.Put(1, 1) = {.kind = CellKind::kText, .text = "x"};
  EXPECT_EQ(BuildArbImportLines(sheet), (std::vector<std::string>{"-5,1.50,IBM V MSFT,,0.0005,", ",X,"}));
}

TEST_F(ArbImportExportTest, TheExportWritesTheSelectedTemplatesInTextMode) {
  ArbTemplate &a = *templates.Add(std::make_unique<ArbTemplate>("Window3"));
  a.m_description = "FIRST";
  // Differs from the 2500 set on the pair below, so the expected line shows which of the two
  // totals the export takes.
  a.m_totalSharesSymbol1 = 100;
  ArbTemplate &b = *templates.Add(std::make_unique<ArbTemplate>("Window1"));
  b.m_description = "SECOND";
  // The first template's own pair has its total.
  FakeArbOwner owner(host);
  ArbCollection pairs(host, nullptr);
  ASSERT_NE(pairs.CreateFromTemplate(a, "B12", host.stationId), nullptr);
  pairs.FindForTemplate(&a, std::nullopt)->m_totalSharesSymbol1 = 2500;
  view.pairs = &pairs;
  const std::string file = env.File("arb export.xls");
  // The blanks around the name must go before the file is opened, and the trimmed pattern is what
  // gets written back.
  view.pattern = "  " + file + " ";
  // Given in the reverse of the order they were added, to show that the file follows the
  // selection.
  Export({&b, &a});
  EXPECT_EQ(view.patternsWritten, std::vector<std::string>{file});
  // The second template has no pair, so its total is 0; the first takes 2500 from its pair and not
  // the 100 of its own.
  const std::string expected = FormatArbExportHeader() + FormatArbExportLine(b, 0) + FormatArbExportLine(a, 2500);
  std::string crlf;
  for (char c : expected)
    crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  EXPECT_EQ(ArbPortRead(file), crlf);
  ASSERT_EQ(fakes.prompt.shown().size(), 1u);
  EXPECT_EQ(fakes.prompt.last().text, "Export has been saved to '" + file + "'");
  EXPECT_EQ(fakes.prompt.last().kind, plat::kMbOk | plat::kMbIconInformation | plat::kMbSystemModal);

  // Nothing selected: nothing written, the pattern left as it is.
  Export({});
  EXPECT_EQ(Boxes(), std::vector<std::string>{kArbExportNoSelection});
  EXPECT_EQ(view.patternsWritten.size(), 1u);
}

TEST_F(ArbImportExportTest, AFileThatCannotBeWrittenIsReportedAndNothingIsLeft) {
  ArbTemplate t("Window0");
  // The folders don't exist, so opening the file fails and the system's reason appears in the box.
  const std::string missing = env.File("no/such/folder/x.xls");
  view.pattern = missing;
  Export({&t});
  EXPECT_EQ(Boxes(), std::vector<std::string>{missing + ": No such file or directory\n"});
  EXPECT_EQ(fakes.prompt.last().kind, plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);

  // A name past 127 characters is refused whole, never cut.
  view.pattern = env.File(std::string(130, 'x'));
  Export({&t});
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_NE(Boxes()[0].find("File name too long"), std::string::npos);
}

TEST_F(ArbImportExportTest, TheExportStaysInsideItsFolderAndWritesThroughNoLink) {
  ArbTemplate t("Window0");
  // The patterns below are relative and are resolved against the current directory, so the
  // expected messages are built from it.
  const std::string folder = plat::GetCurrentDirectory();
  std::filesystem::create_directory(env.File("outside"));
  std::filesystem::create_directory_symlink(env.File("outside"), env.File("away"));
  const std::string target = env.File("outside/target.xls");
  // Known content, so that a write through the link would show.
  std::ofstream(target) << "keep";
  std::filesystem::create_symlink(target, env.File("link.xls"));
  struct Case {
    std::string pattern;
    // Three ways out of the folder: a parent step, a link as the file itself, and a link as a
    // folder on the way. For the last one the message names the link and not the file behind it.
    std::string box;
  } cases[] = {
      {"../escaped.xls", "'../escaped.xls' is not a file name inside '" + folder + "'.\n"},
      {"link.xls", "'link.xls' passes through the link '" + folder + "/link.xls'; give the file's own name.\n"},
      {"away/x.xls", "'away/x.xls' passes through the link '" + folder + "/away'; give the file's own name.\n"},
  };
  for (const Case &c : cases) {
    view.pattern = c.pattern;
    Export({&t});
    EXPECT_EQ(Boxes(), std::vector<std::string>{c.box}) << c.pattern;
    EXPECT_EQ(fakes.prompt.last().kind, plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
  }
  EXPECT_EQ(ArbPortRead(target), "keep") << "nothing written through the link";
  EXPECT_FALSE(std::filesystem::exists(folder + "/../escaped.xls"));

  // A FIFO under the name is refused at once, not waited on.
  testkit::FifoGuard fifo(env.File("fifo.xls"));
  ASSERT_TRUE(fifo.made());
  view.pattern = "fifo.xls";
  Export({&t});
  EXPECT_EQ(Boxes(), std::vector<std::string>{"'" + folder + "/fifo.xls' is not a regular file.\n"});
}

TEST(ArbExportName, ThePatternIsACTimeFormat) {
  // One-digit month, day, hour and minute, so that the expected names show the zero padding: 5
  // January gives 0105, and 9:07 gives 0907.
  const plat::SystemTime t{.wYear = 2026, .wMonth = 1, .wDayOfWeek = 1, .wDay = 5, .wHour = 9, .wMinute = 7};
  EXPECT_EQ(ExpandArbExportName("qel_arb_export_%Y%m%d.xls", t), "qel_arb_export_20260105.xls");
  EXPECT_EQ(ExpandArbExportName("pairs_%H%M.txt", t), "pairs_0907.txt");
  EXPECT_EQ(ExpandArbExportName("same name.xls", t), "same name.xls");
  // The limit from both sides: 127 characters pass and 128 don't. An empty pattern gives no name
  // either, and is answered with nullopt rather than an empty text.
  EXPECT_EQ(ExpandArbExportName(std::string(127, 'a'), t), std::string(127, 'a'));
  EXPECT_EQ(ExpandArbExportName(std::string(128, 'a'), t), std::nullopt);
  EXPECT_EQ(ExpandArbExportName("", t), std::nullopt);
}

} // namespace
} // namespace qel
