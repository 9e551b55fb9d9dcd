/*
 * Checks cell references, sheet ranges and the reading of all four file formats, mostly through
 * tables of small inputs. Files are built in memory by the fixtures and given to ReadBytes; the
 * last test writes them to a folder and goes through ReadFile. The Show helpers turn cells and
 * sheets into short strings, so one comparison covers kinds, values and positions. The tables of
 * refused files look for a piece of the error text and for a sheet left without rows.
 */
#include "app/foundation/workbook/WorkbookReader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/foundation/workbook/testing/WorkbookFixtures.h"
#include "tests/testkit/TempDir.h"

namespace qel {

namespace {

using testing_workbook::XlsCell;
using testing_workbook::XlsWorkbook;
using testing_workbook::XlsxParts;
using testing_workbook::ZipParts;

// "k:v" of a cell: i42, f1.5, tText, eCode, oText, or "-" for empty.
std::string Show(const WorkbookCell &cell) {
  // The leading letter keeps kinds apart that would print alike: the number 7 shows as "i7" and
  // the text 7 as "t7".
  switch (cell.kind) {
  case CellKind::kEmpty:
    return "-";
  case CellKind::kInt:
    return "i" + std::to_string(cell.whole);
  case CellKind::kFloat: {
    std::string text = std::to_string(cell.number);
    // to_string gives six decimals, and only the zeros after the last other character go: 10.5
    // becomes "10.5", but 1000 becomes "1000." because the point stops the search.
    text.erase(text.find_last_not_of('0') + 1);
    return "f" + text;
  }
  case CellKind::kText:
    return "t" + cell.text;
  case CellKind::kError:
    return "e" + cell.text;
  case CellKind::kOther:
    return "o" + cell.text;
  }
  // Reached only by a value outside the enumerators, since each case above returns.
  return "?";
}

// Rows joined by "|", cells by ",".
std::string Show(const WorkbookSheet &sheet) {
  std::string out;
  // Rows print at their own stored length, so a short row shows no trailing "-" and a row without
  // cells shows nothing between its bars.
  for (int32_t r = 0; r < sheet.RowCount(); ++r) {
    if (r)
      out += "|";
    for (int32_t c = 0; c < static_cast<int32_t>(sheet.Row(r).size()); ++c)
      out += (c ? "," : "") + Show(sheet.At(r, c));
  }
  return out;
}

TEST(WorkbookReferenceTest, CellsAndRangesAsTheTraderTypesThem) {
  struct Case {
    const char *text;
    int32_t row, column; // -1: refused
  };
  // The accepted and refused cases meet at the sheet's edges: XFD is the last column and XFE is
  // refused, row 1048576 is the last and 1048577 is refused. "A1 " is refused because
  // ParseCellReference itself trims nothing.
  const Case cases[] = {
      {"A1", 0, 0},     {"b12", 11, 1},  {"$C$3", 2, 2},       {"AA10", 9, 26}, {"XFD1048576", 1048575, 16383},
      {"XFE1", -1, -1}, {"A0", -1, -1},  {"A1048577", -1, -1}, {"1A", -1, -1},  {"", -1, -1},
      {"A", -1, -1},    {"A1 ", -1, -1}, {"ABCD1", -1, -1},    {"A-1", -1, -1}, {"A99999999", -1, -1},
  };
  for (const Case &c : cases) {
    const auto at = ParseCellReference(c.text);
    // A refused case has no position to compare, so its -1 only selects this branch.
    if (c.row < 0) {
      EXPECT_FALSE(at) << c.text;
    } else {
      ASSERT_TRUE(at) << c.text;
      EXPECT_EQ(*at, (std::pair{c.row, c.column})) << c.text;
    }
  }
  // Corners in either order, blanks around them allowed.
  const auto range = ParseCellRange(" D9", "b2 ");
  ASSERT_TRUE(range);
  // "D9" is row 8, column 3 and "b2" is row 1, column 1; the smaller of each comes first although
  // D9 was given first.
  EXPECT_EQ(range->firstRow, 1);
  EXPECT_EQ(range->firstColumn, 1);
  EXPECT_EQ(range->lastRow, 8);
  EXPECT_EQ(range->lastColumn, 3);
  EXPECT_FALSE(ParseCellRange("A1", "nowhere"));
}

TEST(WorkbookSheetTest, ARangeReachesAsFarAsTheSheetGoes) {
  // Three rows, the second short: columns 0..2 in the widest.
  WorkbookSheet sheet;
  // Only the text is set and the kind stays kEmpty: Reach depends on how far Put grew the rows,
  // here to 3, 1 and 2 cells, and not on what the cells hold.
  sheet.Put(0, 2).text = "C1";
  sheet.Put(1, 0).text = "A2";
  sheet.Put(2, 1).text = "B3";
  struct Case {
    CellRange range;
    int32_t lastRow, lastColumn;
  };
  // The last case starts at row 5, column 4, beyond the sheet. Its start is left alone while its
  // end is cut to 2, 2, so first passes last and a loop over the range reads nothing.
  const Case cases[] = {
      {{.firstRow = 0, .firstColumn = 0, .lastRow = -1, .lastColumn = -1}, 2, 2},
      {{.firstRow = 1, .firstColumn = 1, .lastRow = 1048575, .lastColumn = 16383}, 2, 2},
      {{.firstRow = 0, .firstColumn = 0, .lastRow = 1, .lastColumn = 1}, 1, 1},
      {{.firstRow = 5, .firstColumn = 4, .lastRow = 9, .lastColumn = 9}, 2, 2},
  };
  for (const Case &c : cases) {
    const CellRange reach = sheet.Reach(c.range);
    // The start must come back as given, since Reach cuts only the ends.
    EXPECT_EQ(reach.firstRow, c.range.firstRow);
    EXPECT_EQ(reach.firstColumn, c.range.firstColumn);
    EXPECT_EQ(reach.lastRow, c.lastRow) << c.range.lastRow;
    EXPECT_EQ(reach.lastColumn, c.lastColumn) << c.range.lastColumn;
  }
  // No rows means a last row of 0 - 1 = -1, which here is an empty range and not an open end.
  EXPECT_EQ(WorkbookSheet{}.Reach({}).lastRow, -1);

  // A row's cells across the range's columns; a short row's are empty.
  const CellRange reach = sheet.Reach({.firstRow = 0, .firstColumn = 1, .lastRow = -1, .lastColumn = -1});
  // Row 1 holds only column 0 and the range covers columns 1 and 2, so both cells come from beyond
  // the row's end.
  std::vector<std::string> texts;
  for (const WorkbookCell &cell : sheet.RangeCells(1, reach))
    texts.push_back(cell.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"", ""}));
  ASSERT_EQ(sheet.RangeCells(0, reach).size(), 2u);
  EXPECT_EQ(sheet.RangeCells(0, reach)[1].text, "C1");
  // A first column past the last gives no cells, even for a row that has some.
  EXPECT_TRUE(sheet.RangeCells(0, {.firstRow = 0, .firstColumn = 3, .lastRow = 0, .lastColumn = 2}).empty());
}

TEST(WorkbookReaderTest, SeparatedTextIsTypedAndQuotedAsSpreadsheetsWriteIt) {
  const WorkbookReader reader;
  struct Case {
    const char *name;
    std::string bytes;
    WorkbookFormat format;
    std::string expected;
  };
  // Expected strings are in Show's form, where a comma may also belong to a cell: in the tab case
  // "t1,5" is one text cell, not two. In the first case 1e3 is a float, since the whole-number
  // parse stops at the "e".
  const Case cases[] = {
      {"csv with CR LF and a last line without its end", "IBM,100,10.5\r\nMSFT,-20,1e3\r\nX,,\"y\"",
       WorkbookFormat::kCsv, "tIBM,i100,f10.5|tMSFT,i-20,f1000.|tX,-,ty"},
      {"quoted separators, quotes and line ends stay in the cell", "\"a,b\",\"say \"\"hi\"\"\",\"two\nlines\"\n",
       WorkbookFormat::kCsv, "ta,b,tsay \"hi\",ttwo\nlines"},
      {"a quoted number is text", "\"00123\",00123\n", WorkbookFormat::kCsv, "t00123,i123"},
      {"tabs separate .txt, commas stay", "A B\t1,5\t 7 \n", WorkbookFormat::kTabText, "tA B,t1,5,i7"},
      {"empty lines keep their rows; a byte-order mark is no cell", "\xEF\xBB\xBFh\n\n\nz\n", WorkbookFormat::kCsv,
       "th|||tz"},
      {"lone CR ends lines", "a\rb\r", WorkbookFormat::kCsv, "ta|tb"},
      {"numbers past 64 bits are floats; NaN and inf are text", "99999999999999999999,nan,inf\n", WorkbookFormat::kCsv,
       "f100000000000000000000.,tnan,tinf"},
  };
  for (const Case &c : cases) {
    WorkbookSheet sheet;
    std::string error;
    // Stops the test on a failed read, as the comparison below would say nothing more.
    ASSERT_TRUE(reader.ReadBytes(c.bytes, c.format, sheet, error)) << c.name << ": " << error;
    EXPECT_EQ(Show(sheet), c.expected) << c.name;
  }
}

TEST(WorkbookReaderTest, ABrokenOrOversizedFileGivesAnErrorAndNoCells) {
  // Limits this small let inputs of a few bytes cross each of them.
  const WorkbookReader small({.maxPartBytes = 64, .maxRows = 3, .maxCellBytes = 8});
  struct Case {
    const char *name;
    std::string bytes;
    WorkbookFormat format;
    const char *error; // a piece of the error text
  };
  // Some inputs break two rules, and the expected text shows which is met first. The 65 letters
  // also exceed the cell limit, but the file's size is tested before any cell; the long quoted
  // cell is never closed, but its ninth byte fails before the end is reached.
  const Case cases[] = {
      {"open quote at the end", "a,\"b\nc\n", WorkbookFormat::kCsv, "inside quotes"},
      {"too many rows", "1\n2\n3\n4\n", WorkbookFormat::kCsv, "more than 3 rows"},
      {"a cell past its limit", "123456789\n", WorkbookFormat::kCsv, "longer than 8"},
      {"a quoted cell past its limit", "\"123456789\n", WorkbookFormat::kCsv, "longer than 8"},
      {"a file past its limit", std::string(65, 'a'), WorkbookFormat::kCsv, "larger than 64"},
      {"not a zip", "PK\x03\x04 nothing", WorkbookFormat::kXlsx, "not a zip"},
      {"not a compound file", "plain text", WorkbookFormat::kXls, "not an .xls"},
      {"no format", "a", WorkbookFormat::kUnknown, "not a workbook"},
  };
  for (const Case &c : cases) {
    WorkbookSheet sheet;
    // Gives the sheet a row beforehand, so the count of 0 below proves that a failed read clears
    // it.
    sheet.Put(0, 0).kind = CellKind::kText; // whatever was there goes
    std::string error;
    EXPECT_FALSE(small.ReadBytes(c.bytes, c.format, sheet, error)) << c.name;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
    EXPECT_EQ(sheet.RowCount(), 0) << c.name;
  }
}

TEST(WorkbookReaderTest, AnXlsxSheetReadsEveryKindOfCell) {
  // Style 1 shows a built-in date, style 2 a custom date, style 3 a colour
  // and a plain number.
  const std::string rows =
      "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"C1\"><v>42</v></c><c r=\"D1\"><v>-1.25</v></c></row>"
      "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>in line</t></is></c><c r=\"B2\" t=\"b\"><v>1</v></c>"
      "<c r=\"C2\" t=\"e\"><v>#N/A</v></c><c r=\"D2\" t=\"str\"><v>formula text</v></c></row>"
      "<row r=\"4\"><c r=\"A4\" s=\"1\"><v>46027</v></c><c r=\"B4\" s=\"2\"><v>46027.5</v></c>"
      "<c r=\"C4\" s=\"3\"><v>7</v></c><c r=\"D4\" s=\"1\"/><c r=\"E4\" t=\"s\"><v>1</v></c></row>"
      "<row><c><v>1</v></c><c><v>2</v></c></row>"; // row 5, columns A and B, without references
  // The second format is a number format whose colour name contains a "d"; the cell using it must
  // still read as a plain number.
  const std::string custom = "<numFmts><numFmt numFmtId=\"164\" formatCode=\"yyyy\\-mm\\-dd\"/>"
                             "<numFmt numFmtId=\"165\" formatCode=\"[Red]#,##0.00\"/></numFmts>";
  // The s attribute of a cell counts into the list of formats from zero: s="1" picks 14, s="2"
  // picks 164 and s="3" picks 165.
  const std::string bytes = ZipParts(XlsxParts({rows}, {"IBM &amp; co", "E4 text"}, {0, 14, 164, 165}, custom));
  ASSERT_FALSE(bytes.empty());
  const WorkbookReader reader;
  WorkbookSheet sheet;
  std::string error;
  ASSERT_TRUE(reader.ReadBytes(bytes, WorkbookFormat::kXlsx, sheet, error)) << error;
  // Row 3 is not in the XML and shows as the empty stretch in "||". D4 has a style but no value
  // and reads as empty, while the row without references follows row 4 and fills A and B.
  EXPECT_EQ(Show(sheet),
            "tIBM & co,-,i42,f-1.25|tin line,oTRUE,e#N/A,tformula text||o46027,o46027.5,i7,-,tE4 text|i1,i2");

  // A range keeps only its cells, moved to the corner.
  ASSERT_TRUE(reader.ReadBytes(bytes, WorkbookFormat::kXlsx, sheet, error, ParseCellRange("B2", "C4")));
  // B2 to C4 covers three rows, and the blank row 3 is kept between the two that hold cells.
  EXPECT_EQ(Show(sheet), "oTRUE,e#N/A||o46027.5,i7");
}

TEST(WorkbookReaderTest, TheChosenXlsxSheetIsFoundThroughTheWorkbooksRelations) {
  // The two sheets differ only in the value of A1, so the value read tells which sheet was opened.
  const std::string bytes = ZipParts(
      XlsxParts({"<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>", "<row r=\"1\"><c r=\"A1\"><v>2</v></c></row>"}));
  const WorkbookReader reader;
  WorkbookSheet sheet;
  std::string error;
  // The index is zero-based, so 1 asks for the second sheet.
  ASSERT_TRUE(reader.ReadBytes(bytes, WorkbookFormat::kXlsx, sheet, error, std::nullopt, 1)) << error;
  EXPECT_EQ(Show(sheet), "i2");
  EXPECT_FALSE(reader.ReadBytes(bytes, WorkbookFormat::kXlsx, sheet, error, std::nullopt, 2));
  // The message counts from one: index 2 is reported as sheet 3.
  EXPECT_NE(error.find("no sheet 3"), std::string::npos) << error;
}

TEST(WorkbookReaderTest, ABrokenXlsxIsRefusedWhole) {
  const WorkbookReader reader({.maxPartBytes = 4096, .maxRows = 10, .maxCellBytes = 16});
  // Each workbook starts out whole, with one sheet and one shared string at index 0, so a case
  // breaks just the thing it names.
  auto withSheet = [](const std::string &rows) { return XlsxParts({rows}, {"shared"}); };
  struct Case {
    const char *name;
    std::map<std::string, std::string> parts;
    const char *error;
  };
  std::map<std::string, std::string> noWorkbook = withSheet("");
  noWorkbook.erase("xl/workbook.xml");
  std::map<std::string, std::string> badTarget = withSheet("");
  // The target climbs out of the workbook's folder; it must be refused as a relation and not
  // looked up.
  badTarget["xl/_rels/workbook.xml.rels"] =
      "<Relationships><Relationship Id=\"rId1\" Target=\"../../etc/passwd\"/></Relationships>";
  std::map<std::string, std::string> big = withSheet("");
  // The sheet part holds 5000 bytes against a limit of 4096.
  big["xl/worksheets/sheet1.xml"] = std::string(5000, ' ');
  // The values sit just past their bounds where there is one: row 11 with 10 allowed, 17
  // characters with 16 allowed. Shared string 5 is asked for where only index 0 exists.
  const Case cases[] = {
      {"no workbook part", noWorkbook, "no part xl/workbook.xml"},
      {"a sheet outside the workbook's folder", badTarget, "does not say where"},
      {"a part past its limit", big, "larger than 4096"},
      {"XML not well formed", withSheet("<row><c><v>1</v></row>"), "not well formed"},
      {"a number that is none", withSheet("<row r=\"1\"><c r=\"A1\"><v>12x</v></c></row>"), "not a number"},
      {"a shared string that is not there", withSheet("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>5</v></c></row>"),
       "names no shared string"},
      {"rows past the limit", withSheet("<row r=\"11\"><c><v>1</v></c></row>"), "more than 10 rows"},
      {"rows out of order", withSheet("<row r=\"3\"/><row r=\"2\"/>"), "out of order"},
      {"cells out of order", withSheet("<row r=\"1\"><c r=\"B1\"><v>1</v></c><c r=\"A1\"><v>1</v></c></row>"),
       "out of order"},
      {"a cell past its limit",
       withSheet("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>12345678901234567</t></is></c></row>"),
       "longer than 16"},
      {"an unknown cell type", withSheet("<row r=\"1\"><c r=\"A1\" t=\"q\"><v>1</v></c></row>"), "unknown type"},
  };
  for (const Case &c : cases) {
    WorkbookSheet sheet;
    std::string error;
    EXPECT_FALSE(reader.ReadBytes(ZipParts(c.parts), WorkbookFormat::kXlsx, sheet, error)) << c.name;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
    // Some cases fail after an earlier good cell, as with B1 before A1, and still no row may
    // remain.
    EXPECT_EQ(sheet.RowCount(), 0) << c.name;
  }
}

TEST(WorkbookReaderTest, AnXlsWorkbookReadsNumbersTextsAndYesNo) {
  // Each entry is row, column and value. Row 1 is left out, so the read must keep the gap between
  // rows 0 and 2.
  const std::string bytes = XlsWorkbook(
      {{0, 0, std::string("IBM")}, {0, 1, 100.0}, {0, 2, 10.25}, {2, 0, std::string("MSFT")}, {2, 3, true}});
  const WorkbookReader reader;
  WorkbookSheet sheet;
  std::string error;
  ASSERT_TRUE(reader.ReadBytes(bytes, WorkbookFormat::kXls, sheet, error)) << error;
  EXPECT_EQ(Show(sheet.At(0, 0)), "tIBM");
  EXPECT_EQ(Show(sheet.At(0, 2)), "f10.25");
  // Compares number and not the shown kind, because a kInt cell holds its value there as well as a
  // kFloat one.
  EXPECT_EQ(sheet.At(0, 1).number, 100.0);
  EXPECT_EQ(Show(sheet.At(2, 0)), "tMSFT");
  // Requires only that the yes/no cell was read as something, whatever its kind.
  EXPECT_NE(sheet.At(2, 3).kind, CellKind::kEmpty);
  EXPECT_EQ(Show(sheet.At(1, 0)), "-");
  // The workbook has one sheet, so index 1 must be refused.
  EXPECT_FALSE(reader.ReadBytes(bytes, WorkbookFormat::kXls, sheet, error, std::nullopt, 1));
}

TEST(WorkbookReaderTest, FilesAreKnownByTheirExtensionInAnyCase) {
  testkit::TempDir dir(true);
  const std::string csv = dir.File("Basket.CSV");
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before it is read.
  std::ofstream(csv) << "a,1\n";
  const std::string xlsx = dir.File("book.XlSx");
  std::ofstream(xlsx, std::ios::binary) << ZipParts(XlsxParts({"<row r=\"1\"><c r=\"A1\"><v>3</v></c></row>"}));
  const std::string xls = dir.File("old.xls");
  std::ofstream(xls, std::ios::binary) << XlsWorkbook({{0, 0, 5.0}});
  const WorkbookReader reader;
  WorkbookSheet sheet;
  std::string error;
  ASSERT_TRUE(reader.ReadFile(csv, sheet, error)) << error;
  EXPECT_EQ(Show(sheet), "ta,i1");
  ASSERT_TRUE(reader.ReadFile(xlsx, sheet, error)) << error;
  EXPECT_EQ(Show(sheet), "i3");
  ASSERT_TRUE(reader.ReadFile(xls, sheet, error)) << error;
  EXPECT_EQ(sheet.At(0, 0).number, 5.0);
  // This file is never written, and need not be: the extension is refused before the path is
  // opened.
  EXPECT_FALSE(reader.ReadFile(dir.File("notes.doc"), sheet, error));
  EXPECT_FALSE(reader.ReadFile(dir.File("missing.csv"), sheet, error));
  // The earlier refusal had another wording, so this also shows that the error text was replaced.
  EXPECT_NE(error.find("cannot be opened"), std::string::npos) << error;
  // The only dot stands in the folder's name, so the file has no extension.
  EXPECT_EQ(WorkbookReader::FormatOfPath("dir.xls/file"), WorkbookFormat::kUnknown);
  EXPECT_EQ(WorkbookReader::FormatOfPath("List.TXT"), WorkbookFormat::kTabText);
}

} // namespace

} // namespace qel
