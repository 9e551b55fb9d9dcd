/*
 * Checks the list manager at two levels: its static line parser on plain strings, and the whole
 * dialog on fake windows. The parser tests run lines through one LiztImport and compare the rows,
 * the error text and the format. The dialog tests share a fixture whose Run queues a script, runs
 * the dialog modally and keeps its outcome. Recording ports stand in for the station, the editor
 * and the analysis window, while the list collection is a real one, so the table and Refresh work
 * on real lists.
 */
#include "app/tools/windows/LiztManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/foundation/workbook/testing/WorkbookFixtures.h"
#include "app/tools/lists/Lizt.h"
#include "app/tools/lists/LiztCollection.h"
#include "app/tools/lists/testing/FakeListStation.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"
#include "tests/testkit/TempDir.h"

namespace qel {
namespace {

using M = CLiztManager;

// Matches capitals only. The " vwap " in a case below still passes because the parser trims and
// upper-cases the text before it asks.
bool LiztManagerTestStrategies(const std::string &name) { return name == "VWAP"; }

struct LiztManagerTestLines {
  std::vector<std::string> lines;
  bool commaMode = false;
};

LiztImport LiztManagerTestParse(const LiztManagerTestLines &input) {
  // One import spans all the lines, because the format and the duplicate check depend on the lines
  // that came before.
  LiztImport import;
  for (const std::string &line : input.lines)
    M::ProcessLiztContentLine(line, import, input.commaMode, LiztManagerTestStrategies);
  return import;
}

TEST(LiztManagerLines, EachLineIsTakenOrRefusedWithItsReasons) {
  struct Case {
    const char *name;
    LiztManagerTestLines input;
    // The accepted rows in line order. Duplicates go by symbol alone: S;50;IBM is refused after
    // B;100;IBM although side and quantity differ. A refused line does not reserve its symbol:
    // B;100;IBM;-5 fails on its price, and a later B;100;IBM is still taken.
    std::vector<ListImportRow> rows;
    // One entry per failure: the reasons, then the line in capitals. Reasons add up on one line,
    // as in "Duplicate: Invalid Strategy: S;20;IBM;;;NONE".
    std::string errors;
    // Stays 0 when no line was recognisable, as in the case of header lines.
    int format;
  };
  // The same text reads differently by mode. Pasted, B;1,000;IBM splits into B, 1, 000 and IBM, so
  // 000 is the symbol and IBM fails as a price; from a sheet the comma is dropped and the quantity
  // is 1000. In the last case the x stands behind 300 blanks, past the cut at 255, so the price is
  // still read as 12.5.
  const Case cases[] = {
      {"the first line fixes side first; a symbol-first line then fails",
       {{"B;100;IBM", "IBM;B;100"}},
       {{.side = 'B', .quantity = 100, .price = "", .symbol = "IBM", .clOrdId = "", .strategy = ""}},
       "Invalid Sym/Side/Quan: IBM;B;100\n",
       1},
      {"symbol first, every field",
       {{"msft\t s \t2,5\t 25.100 \t id-7 \t vwap "}, true},
       {{.side = 'S', .quantity = 25, .price = "25.1", .symbol = "MSFT", .clOrdId = "ID-7", .strategy = "VWAP"}},
       "",
       2},
      {"T is a short sale, and only a side word's first letter counts",
       {{"T,200,MSFT,25.10", "SSHRT,200,AAPL", "x 5 ibm"}},
       {{.side = 'H', .quantity = 200, .price = "25.1", .symbol = "MSFT", .clOrdId = "", .strategy = ""},
        {.side = 'S', .quantity = 200, .price = "", .symbol = "AAPL", .clOrdId = "", .strategy = ""}},
       "Invalid Sym/Side/Quan: X 5 IBM\n",
       1},
      {"a comma is a separator when pasted (the symbol then in the price's place), a thousands mark from a sheet",
       {{"B;1,000;IBM"}},
       {},
       "Invalid Price: B;1,000;IBM\n",
       1},
      {"from a sheet",
       {{"B;1,000;IBM"}, true},
       {{.side = 'B', .quantity = 1000, .price = "", .symbol = "IBM", .clOrdId = "", .strategy = ""}},
       "",
       1},
      {"duplicates, strategies and empty fields keep their places",
       {{"B;100;IBM;;;VWAP", "S;50;IBM", "C;10;GE;;;NONE", "S;20;IBM;;;NONE", "B;5;F;MKT;;"}},
       {{.side = 'B', .quantity = 100, .price = "", .symbol = "IBM", .clOrdId = "", .strategy = "VWAP"},
        {.side = 'B', .quantity = 5, .price = "MKT", .symbol = "F", .clOrdId = "", .strategy = ""}},
       "Duplicate: S;50;IBM\nInvalid Strategy: C;10;GE;;;NONE\nDuplicate: Invalid Strategy: S;20;IBM;;;NONE\n",
       1},
      {"header lines are skipped; ListDate is no header",
       {{"ListName=A.Lst", "# note", "ab", "symbol;side", "ListDate=20260105", "Copyright=x"}},
       {},
       "Invalid Sym/Side/Quan: LISTDATE=20260105\n",
       0},
      {"quantities: none, zero, text after it, past an order's largest, an exponent",
       {{"B;0;IBM", "B;10X;IBM", "B;3000000000;IBM", "B;1E3;IBM", "B;;IBM", "B;1.5;A/B-C"}},
       {{.side = 'B', .quantity = 1.5, .price = "", .symbol = "A/B-C", .clOrdId = "", .strategy = ""}},
       "Invalid Sym/Side/Quan: B;0;IBM\nInvalid Sym/Side/Quan: B;10X;IBM\nInvalid Sym/Side/Quan: "
       "B;3000000000;IBM\nInvalid Sym/Side/Quan: B;1E3;IBM\nInvalid Sym/Side/Quan: B;;IBM\n",
       1},
      {"symbols: twenty characters, a slash without a dash, an option",
       {{"B;1;ABCDEFGHIJKLMNOPQRST", "B;1;A/B", "S;2;IBM_CALL_19JAN18_150", "S;2;_CALL_X"}},
       {{.side = 'S', .quantity = 2, .price = "", .symbol = "IBM_CALL_19JAN18_150", .clOrdId = "", .strategy = ""}},
       "Invalid Sym/Side/Quan: B;1;ABCDEFGHIJKLMNOPQRST\nInvalid Sym/Side/Quan: B;1;A/B\nInvalid Sym/Side/Quan: "
       "S;2;_CALL_X\n",
       1},
      {"a price that is no price refuses the line; a line is cut at 255",
       {{"B;100;IBM;-5", "B;100;F;nan", "B;100;GE;INF", "B;100;T;1e400", "S;1;GE;12.50 " + std::string(300, ' ') + "x",
         "B;100;IBM; "}},
       {{.side = 'S', .quantity = 1, .price = "12.5", .symbol = "GE", .clOrdId = "", .strategy = ""},
        {.side = 'B', .quantity = 100, .price = "", .symbol = "IBM", .clOrdId = "", .strategy = ""}},
       "Invalid Price: B;100;IBM;-5\nInvalid Price: B;100;F;NAN\nInvalid Price: B;100;GE;INF\nInvalid Price: "
       "B;100;T;1E400\n",
       1},
  };
  for (const Case &c : cases) {
    // Names the case in a failure message, since all cases share the same checks.
    SCOPED_TRACE(c.name);
    const LiztImport import = LiztManagerTestParse(c.input);
    EXPECT_EQ(import.rows, c.rows);
    EXPECT_EQ(import.errorText, c.errors);
    EXPECT_EQ(import.format, c.format);
  }
}

TEST(LiztManagerLines, TwentyFailuresAreListedAsNineteenAndDotsAndAllAreCounted) {
  LiztManagerTestLines input;
  // Q is no side, so every line fails; the running number shows in the error text which failures
  // were listed.
  for (int i = 0; i < 25; ++i)
    input.lines.push_back("Q;" + std::to_string(i) + ";IBM");
  const LiztImport import = LiztManagerTestParse(input);
  EXPECT_EQ(import.errorCount, 25);
  std::string expected;
  // Numbers 0 to 18 are listed. The twentieth failure adds only the dots, without a line end, and
  // the later ones add nothing but to the count.
  for (int i = 0; i < 19; ++i)
    expected += "Invalid Sym/Side/Quan: Q;" + std::to_string(i) + ";IBM\n";
  EXPECT_EQ(import.errorText, expected + "...");
}

TEST(LiztManagerLines, TheFormatComesFromTheFirstThreeFields) {
  struct Case {
    std::string line;
    bool commaMode;
    int format;
  };
  // Empty fields are skipped here, so ;;B;;5;;GE;; is side first, while the parser above refuses
  // B;;IBM. BRK.B has a dot without a dash, which rules out symbol first but not side first.
  // T;100;IBM fixes no format, although the parser takes a T line as a row.
  const Case cases[] = {
      {"B;100;IBM", false, 1},  {"IBM;B;100", false, 2},    {"B,100,BRK.B", false, 1}, {"BRK.B,S,100", false, 0},
      {"B;1,000;IBM", true, 1}, {"IBM\tS\t1,000", true, 2}, {"T;100;IBM", false, 0},   {"B;100", false, 0},
      {"B;0;IBM", false, 0},    {";;B;;5;;GE;;", false, 1}, {"B 100 IBM", false, 0},
  };
  for (const Case &c : cases)
    EXPECT_EQ(M::DetectLineFormat(c.line, c.commaMode), c.format) << c.line;
}

TEST(LiztManagerLines, SheetCellsBecomeLinesAsTheCellsRead) {
  WorkbookSheet sheet;
  sheet.Put(0, 0) = {.kind = CellKind::kText, .whole = 0, .number = 0, .text = " b "};
  sheet.Put(0, 1) = {.kind = CellKind::kInt, .whole = 100, .number = 100, .text = ""};
  // A yes/no cell leaves nothing behind, not even a comma, so IBM moves up to third place in the
  // line.
  sheet.Put(0, 2) = {.kind = CellKind::kOther, .whole = 0, .number = 0, .text = "TRUE"};
  sheet.Put(0, 3) = {.kind = CellKind::kText, .whole = 0, .number = 0, .text = "ibm"};
  // A fraction is written with two decimals, 25.50; the parser later shortens the price to 25.5.
  sheet.Put(0, 4) = {.kind = CellKind::kFloat, .whole = 0, .number = 25.5, .text = ""};
  // Only the second of five columns is set. The empty ones give " ," each, and trimming the line
  // then takes the leading blank, which leaves ",X, , , ,".
  sheet.Put(1, 1) = {.kind = CellKind::kText, .whole = 0, .number = 0, .text = "x"};
  EXPECT_EQ(M::LinesOfCells(sheet), (std::vector<std::string>{"B,100,IBM,25.50,", ",X, , , ,"}));
}

// The station, the editor and the analysis window as the manager sees them,
// over a real list collection.
class LiztManagerTestPorts : public LiztManagerStation, public LiztManagerEditor, public LiztManagerAnalysis {
public:
  LiztCollection *Lizts() override { return lists; }
  bool IsStrategyTemplate(const std::string &name) override { return name == "VWAP"; }
  std::optional<std::string> AskOpenFile(const std::string &filter) override {
    filters.push_back(filter);
    return path;
  }
  bool AskExcelRange(plat::WindowId, std::string &first, std::string &last) override {
    // Counted and filled in even when rangeGiven is false, so a cancelled question can still leave
    // cell texts behind.
    ++rangeAsks;
    first = rangeFirst;
    last = rangeLast;
    return rangeGiven;
  }
  Lizt *RunLiztEditor(plat::WindowId, const std::vector<ListImportRow> &rows) override {
    // Recorded before the answer, so a cancelled edit counts as a run too. An entry without rows
    // is Create New, and no entry means the editor was not run.
    edited.push_back(rows);
    return editorSaves;
  }
  void ShowAnalysisAndSend(Lizt &list) override { analysed.push_back(list.m_ListName); }
  void RefillAnalysisLists() override { ++refills; }

  LiztCollection *lists = nullptr;
  // Empty stands for a cancelled file question.
  std::optional<std::string> path;
  bool rangeGiven = true;
  std::string rangeFirst = "a1";
  std::string rangeLast = "c9";
  int rangeAsks = 0;
  std::vector<std::string> filters;
  std::vector<std::vector<ListImportRow>> edited;
  // The list the editor claims to have saved; null plays a cancelled editor. The fake adds nothing
  // to the collection, so a test must add the list itself.
  Lizt *editorSaves = nullptr;
  std::vector<std::string> analysed;
  int refills = 0;
};

class LiztManagerTest : public ::testing::Test {
protected:
  LiztManagerTest() {
    fakes.services.SetLoop(&loop);
    // Points the station's list files at the temporary folder, where the refresh test drops a file
    // for the collection to find.
    station.settings[{"Basket", "FilesDirectory"}] = folder.path();
    collection = std::make_unique<LiztCollection>(station);
    collection->SetSecurities(&station.securities);
    ports.lists = collection.get();
  }
  Lizt *AddList(const std::string &id, const std::string &description, bool ours) {
    auto list = std::make_unique<Lizt>(collection.get(), &station);
    list->m_Branch = "BR1";
    list->m_StationID = "ST1";
    list->m_ListID = id;
    list->m_ListName = "BR1_ST1_" + id + ".Lst";
    list->m_Description = description;
    list->m_IOriginatedThisList = ours;
    // The collection owns the list from here on; the returned pointer is only for looking at it.
    return collection->Add(list);
  }
  // Runs the manager with the script; closes it when the script leaves it
  // open. The dialog's result.
  int Run(const std::function<void(plat::FakeSurface &, M &)> &script) {
    M dialog(fakes.services, ports, ports, ports);
    // Queued before DoModal, which runs the script while the dialog is open. The captured
    // references hold because the dialog lives until this method returns.
    fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
      script(s, dialog);
      if (!s.modal_ended())
        s.Click(plat::kIdCancel);
    });
    const int result = dialog.DoModal();
    // Copied out while the dialog still exists. The list itself belongs to the collection, so the
    // pointer stays good afterwards.
    current = dialog.CurrentLizt();
    analyze = dialog.AnalyzeRequested();
    return result;
  }
  std::vector<std::string> Boxes() const {
    std::vector<std::string> texts;
    for (const auto &box : fakes.prompt.shown())
      texts.push_back(box.text);
    return texts;
  }

  testkit::StationEnv env;
  testkit::TempDir folder{true};
  // Built from env's clock, so env has to be declared above it: members are initialised in the
  // order of declaration.
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  FakeListStation station;
  // Declared after the station it refers to, so it is destroyed first.
  std::unique_ptr<LiztCollection> collection;
  LiztManagerTestPorts ports;
  Lizt *current = nullptr;
  bool analyze = false;
};

TEST_F(LiztManagerTest, TheTableShowsTheStationsOwnListsAndARowMakesTheCurrentList) {
  AddList("NA", "first", true);
  AddList("NB", "not ours", false);
  // The list between them is not the station's own and gets no row, so this third list is row 1 of
  // 2.
  Lizt *second = AddList("NC", "second", true);
  EXPECT_EQ(Run([&](plat::FakeSurface &s, M &dialog) {
              EXPECT_EQ(s.GetText(M::kCount), "2");
              ASSERT_EQ(dialog.List().GetItemCount(), 2);
              EXPECT_EQ(dialog.List().GetItemText(0, 0), "BR1_ST1_NA.Lst");
              EXPECT_EQ(dialog.List().GetItemText(1, 1), "second");
              EXPECT_EQ(s.GetTitle(), "List Manager");
              dialog.List().OnRowPress(1, true, 0);
              EXPECT_EQ(dialog.SelectedRow(), 1);
              // Close keeps the choice: the row made the list current.
            }),
            plat::kIdCancel);
  EXPECT_EQ(current, second);
  EXPECT_FALSE(analyze);
  EXPECT_EQ(ports.refills, 0);

  // A double click is Analyze / Send.
  EXPECT_EQ(Run([&](plat::FakeSurface &, M &dialog) { dialog.List().OnRowDoubleClick(0, 0, false); }), plat::kIdOk);
  EXPECT_TRUE(analyze);
  // Each Run makes a new dialog, so this comes from the double click on row 0, not from the row
  // pressed in the first run.
  EXPECT_EQ(current->m_ListID, "NA");
  EXPECT_EQ(ports.refills, 1);
}

TEST_F(LiztManagerTest, CopyPutsTheListsImportableTextOnTheClipboard) {
  Lizt *list = AddList("NA", "first", true);
  list->AddItem("IBM", 1000)->m_side = 'B';
  AddList("NB", "empty", true);
  Run([&](plat::FakeSurface &s, M &dialog) {
    // Three copies in turn: no row selected, a list without items, then a list with one. The first
    // two only show a message.
    s.Click(M::kCopy);
    EXPECT_EQ(fakes.prompt.last().text, M::kSelectToCopyText);
    dialog.SelectRow(1);
    s.Click(M::kCopy);
    EXPECT_EQ(fakes.prompt.last().text, M::kNothingToCopyText);
    dialog.SelectRow(0);
    s.Click(M::kCopy);
  });
  std::string copied;
  ASSERT_TRUE(fakes.clipboard.GetText(copied));
  EXPECT_EQ(copied, list->FormatCopyText());
  // Checks only how the text starts. The symbol comes first, so the paste below is read in the
  // symbol-first format.
  EXPECT_EQ(copied.rfind("IBM; B;1000", 0), 0u) << copied;
  // What Copy gives, Paste takes back.
  LiztImport again;
  // Takes the first line alone. Null means that no strategy is accepted, so the copied line must
  // come without one.
  M::ProcessLiztContentLine(copied.substr(0, copied.find('\n')), again, false, nullptr);
  ASSERT_EQ(again.rows.size(), 1u);
  EXPECT_EQ(again.rows[0].side, 'B');
  EXPECT_EQ(again.rows[0].quantity, 1000);
}

TEST_F(LiztManagerTest, APasteGoesToTheEditorAndTheSavedListIsSentFromListAnalysis) {
  fakes.clipboard.SetText("B;100;IBM\nB;100;IBM\nS;5;GE");
  Lizt *saved = AddList("NA", "pasted", true);
  ports.editorSaves = saved;
  EXPECT_EQ(Run([&](plat::FakeSurface &s, M &) { s.Click(M::kPaste); }), plat::kIdCancel);
  // The message does not stop the import: the duplicate is reported and the other two rows still
  // reach the editor.
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"Errors occurred on '1' items.\n\nDuplicate: B;100;IBM\n"}));
  ASSERT_EQ(ports.edited.size(), 1u);
  ASSERT_EQ(ports.edited[0].size(), 2u);
  EXPECT_EQ(ports.edited[0][1].symbol, "GE");
  EXPECT_EQ(ports.analysed, (std::vector<std::string>{"BR1_ST1_NA.Lst"}));
  EXPECT_EQ(current, saved);

  // Nothing usable: the editor is not run; an editor cancelled sends nothing.
  fakes.prompt.Clear();
  // A skipped line is no failure, so the only message is that there are no items.
  fakes.clipboard.SetText("# only a comment\n");
  ports.editorSaves = nullptr;
  Run([&](plat::FakeSurface &s, M &) {
    s.Click(M::kPasteFromExcel);
    s.Click(M::kCreateNew);
  });
  EXPECT_EQ(Boxes(), (std::vector<std::string>{M::kNoItemsText}));
  // One run from the paste above and one from Create New; the paste of the comment added none.
  ASSERT_EQ(ports.edited.size(), 2u);
  EXPECT_TRUE(ports.edited[1].empty()) << "Create New starts without rows";
  EXPECT_EQ(ports.analysed.size(), 1u);
}

TEST_F(LiztManagerTest, ImportsReadWorkbooksInTheirRangeAndTextFilesByLine) {
  const std::string workbook = folder.File("list.xlsx");
  testkit::WriteAll(workbook,
                    testing_workbook::ZipParts(testing_workbook::XlsxParts(
                        {"<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>b</t></is></c><c r=\"B1\"><v>300</v></c>"
                         "<c r=\"C1\" t=\"inlineStr\"><is><t>ibm</t></is></c><c r=\"D1\"><v>25.5</v></c></row>"})));
  const std::string text = folder.File("list.txt");
  // The second line has 300 characters and is read in pieces of 255 and 45, which gives two
  // failures.
  testkit::WriteAll(text, "S\t10\tGE\r\n" + std::string(300, 'x') + "\r\n");
  struct Case {
    const char *name;
    std::optional<std::string> path;
    bool rangeGiven;
    std::string first;
    std::string last;
    std::vector<std::string> boxes;
    std::vector<ListImportRow> rows; // the editor's rows; none: not run
  };
  const ListImportRow ibm{
      .side = 'B', .quantity = 300, .price = "25.5", .symbol = "IBM", .clOrdId = "", .strategy = ""};
  const ListImportRow ge{.side = 'S', .quantity = 10, .price = "", .symbol = "GE", .clOrdId = "", .strategy = ""};
  const std::string longLine = std::string(255, 'X');
  // Cells may carry blanks and small letters: " a1" to "d1 " works, and b2 with B2 counts as the
  // same cell twice. The name list.txt.xls is never written; it gets the Excel message, while the
  // missing none.txt gets the one about an unreadable file.
  const Case cases[] = {
      {"a workbook's range", workbook, true, " a1", "d1 ", {}, {ibm}},
      {"the range cancelled", workbook, false, "", "", {}, {}},
      {"an empty cell", workbook, true, "A1", "", {M::kBadRangeText}, {}},
      {"one cell twice", workbook, true, "b2", "B2", {M::kBadRangeText}, {}},
      {"no cell", workbook, true, "A1", "ZZZZ9", {M::kBadRangeText}, {}},
      {"a workbook that is not one", text + ".xls", true, "A1", "B2", {M::kNoExcelText}, {}},
      {"a text file, a long line read as two",
       text,
       true,
       "",
       "",
       {"Errors occurred on '2' items.\n\nInvalid Sym/Side/Quan: " + longLine +
        "\nInvalid Sym/Side/Quan: " + std::string(45, 'X') + "\n"},
       {ge}},
      {"a file that is not there",
       folder.File("none.txt"),
       true,
       "",
       "",
       {"The file '" + folder.File("none.txt") + "' could not be read.  Nothing was imported."},
       {}},
      {"the file dialog cancelled", std::nullopt, true, "", "", {}, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // One fixture serves all the cases, so messages and editor runs must be cleared or they would
    // count for the next case. The filters are left to grow, which is why only the last is
    // compared.
    fakes.prompt.Clear();
    ports.edited.clear();
    ports.path = c.path;
    ports.rangeGiven = c.rangeGiven;
    ports.rangeFirst = c.first;
    ports.rangeLast = c.last;
    Run([&](plat::FakeSurface &s, M &) { s.Click(M::kImport); });
    EXPECT_EQ(ports.filters.back(), M::kFileFilter);
    EXPECT_EQ(Boxes(), c.boxes);
    // No rows means the editor must not run at all, which differs from a run with an empty set of
    // rows.
    if (c.rows.empty())
      EXPECT_TRUE(ports.edited.empty());
    else
      EXPECT_EQ(ports.edited, (std::vector<std::vector<ListImportRow>>{c.rows}));
  }
}

TEST_F(LiztManagerTest, RefreshReadsListsFilesAgain) {
  AddList("NA", "first", true);
  Run([&](plat::FakeSurface &s, M &dialog) {
    // Written while the dialog is open: the count stays at 1 until Refresh. The file marks the
    // list as the station's own, without which it would get no row.
    testkit::WriteAll(folder.File("BR1_ST1_NB.Lst"), "ListName=BR1_ST1_NB.Lst\r\nBranch=BR1\r\nStationID=ST1\r\n"
                                                     "ListID=NB\r\nIOriginatedThisList=1\r\nIBM; B;100\r\n");
    EXPECT_EQ(s.GetText(M::kCount), "1");
    s.Click(M::kRefresh);
    EXPECT_EQ(s.GetText(M::kCount), "2");
    EXPECT_EQ(dialog.List().GetItemText(1, 0), "BR1_ST1_NB.Lst");
  });
}

} // namespace
} // namespace qel
