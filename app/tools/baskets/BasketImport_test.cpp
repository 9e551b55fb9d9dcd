/*
 * Checks how text, clipboard content, workbook cells and whole files become basket import lines,
 * and what then reaches the trader and the template store. The table tests hand input straight to
 * the parsing functions and compare accepted lines, error count and error text. The end-to-end
 * tests go through BasketImport: ImportBench joins it to a template store and to ScriptedPrompts,
 * whose preset fields answer the range dialog and the editor while its lists record what was
 * shown. The fields must therefore be set before the import call.
 */
#include "app/tools/baskets/BasketImport.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "app/foundation/workbook/WorkbookReader.h"
#include "app/foundation/workbook/testing/WorkbookFixtures.h"
#include "app/tools/baskets/BasketTemplate.h"
#include "app/tools/baskets/testing/FakeBasketServices.h"
#include "libdov/log/testing/ScopedTraceLines.h"
#include "tests/testkit/FifoGuard.h"
#include "tests/testkit/TempDir.h"

namespace qel {

// GoogleTest finds this by argument-dependent lookup, which searches qel but not the unnamed
// namespace inside it, so it stands outside. It prints the symbol second, while the brace lists
// below put the price there: {100, 12.5, "IBM"} prints as {100, 'IBM', 12.5}.
void PrintTo(const BasketImportLine &line, std::ostream *os) {
  *os << "{" << line.quantity << ", '" << line.symbol << "', " << line.benchmarkPrice << "}";
}

namespace {

using Lines = std::vector<BasketImportLine>;

struct TextCase {
  const char *text;
  Lines lines;
  int32_t errors;
};

TEST(BasketImportHeaderLines, ShortLinesAndKeysAreSkipped) {
  // Lines under three characters are skipped whatever they hold: "ab" is, "100" is not. Keys match
  // without case and as a prefix, so "fillAdjXYZ" passes.
  const std::pair<const char *, bool> cases[] = {
      {"", true},
      {"ab", true},
      {"100", false},
      {"description=Tech", true},
      {"DescriptionOfAnything", true},
      {"FillAdjustment=1;A;USD;x", true},
      {"fillAdjXYZ", true},
      {"Baseshares=10", true},
      {"BASESHARES=10", true},
      {"Symbol;Target;Sent", true},
      {"CURRENCY=USD", false},
      {"100\tIBM", false},
      {"Branch", false}, // the key includes its '='
  };
  for (const auto &[line, header] : cases)
    EXPECT_EQ(IsBasketHeaderLine(line), header) << line;
}

TEST(BasketImportSymbols, NormalisedAndChecked) {
  // A point or slash becomes a space unless the symbol has a dash, so ABC.B and ABC/B meet as one
  // symbol. Length 19 passes and 20 fails. The last case holds two bytes outside ASCII, which stay
  // as they are and are then refused.
  const std::tuple<const char *, const char *, bool> cases[] = {
      {" abc/b ", "ABC B", true},
      {"abc.b", "ABC B", true},
      {"abc.b-t", "ABC.B-T", true}, // Canadian symbols keep their points
      {"abc/u-v", "ABC/U-V", true},
      {"abc-w&", "ABC-W&", true},
      {"ab&c", "AB&C", false}, // '&' only with a dash
      {"ibm\t12.5", "IBM\t12 5", true},
      {"ABCDEFGHIJKLMNOPQRS", "ABCDEFGHIJKLMNOPQRS", true},
      {"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOPQRST", false},
      {"   ", "", false},
      {"0ABC", "0ABC", true},
      {"AB\xC3\x89", "AB\xC3\x89", false},
  };
  for (const auto &[text, normalised, valid] : cases) {
    const std::string symbol = NormaliseImportSymbol(text);
    EXPECT_EQ(symbol, normalised) << text;
    EXPECT_EQ(IsImportSymbolValid(symbol), valid) << text;
  }
}

TEST(BasketImportFile, LinesTable) {
  dov::ScopedTraceLines trace;
  // Length is judged before cutting: 17 letters are accepted and cut to 15, while 20 letters are
  // an error. The quantity must be a plain positive number, so "1e2" is refused and not read as
  // 100. An empty price field gives 0, but text there refuses the line.
  const TextCase cases[] = {
      {"100,abc/b,12.5\n", {{100, 12.5, "ABC B"}}, 0},
      {"100,ABC.B-T\n100,ABC.B\n", {{100, 0, "ABC.B-T"}, {100, 0, "ABC B"}}, 0},
      // A tab ends the quantity but not the symbol.
      {"100\tIBM\t12.5\n", {{100, 0, "IBM\t12 5"}}, 0},
      {"100;IBM;12.5\r\n", {{100, 12.5, "IBM"}}, 0},
      {"100 IBM\n", {{100, 0, "IBM"}}, 0},
      {"100,IBM,-3\n", {{100, -3, "IBM"}}, 0},
      {"100,0ABC\n", {}, 1},
      {"100,ABCDEFGHIJKLMNOPQ\n", {{100, 0, "ABCDEFGHIJKLMNO"}}, 0},
      {"100,ABCDEFGHIJKLMNOPQRST\n", {}, 1},
      {"100,ABC-W&\n100,AB&C\n", {{100, 0, "ABC-W&"}}, 1},
      {"0,IBM\n-5,IBM\nabc,IBM\n100\n1e2,IBM\n", {}, 5},
      {"100,IBM,cheap\n", {}, 1},
      {"100,IBM,\n", {{100, 0, "IBM"}}, 0},
      // The last line counts without a line end.
      {"100,IBM\n200,MSFT", {{100, 0, "IBM"}, {200, 0, "MSFT"}}, 0},
      // Cut to 15, the second symbol is the first one's.
      {"1,ABCDEFGHIJKLMNOPQ\n2,ABCDEFGHIJKLMNOXY\n", {{1, 0, "ABCDEFGHIJKLMNO"}}, 1},
      {"\tIBM\n", {}, 1},
  };
  for (const TextCase &c : cases) {
    const BasketImportResult result = ParseBasketImportFile(c.text);
    EXPECT_EQ(result.lines, c.lines) << c.text;
    EXPECT_EQ(result.errorCount, c.errors) << c.text;
  }
  EXPECT_TRUE(trace.Has("CBasketManager::ImportFile() Parse Failed for line: '100,0ABC'"));
}

TEST(BasketImportFile, TemplateTextSkipsItsKeysButNotTheCurrency) {
  BasketTemplate copied;
  copied.m_description = "Tech";
  copied.m_currency = "USD";
  copied.m_weighting = kCapWeighted;
  copied.m_divisor = 2;
  copied.m_baseShares = 1000;
  copied.AddItem("IBM", 100);
  copied.AddItem("MSFT", 50);
  // The manager's Copy puts FormatText on the clipboard, so this takes a copied basket back
  // through the file parser. The currency key is not among the skipped ones; its line is the one
  // error and both items still come through.
  const BasketImportResult result = ParseBasketImportFile(copied.FormatText());
  EXPECT_EQ(result.lines, (Lines{{100, 0, "IBM"}, {50, 0, "MSFT"}}));
  EXPECT_EQ(result.errorCount, 1);
  EXPECT_EQ(result.errorText, "CURRENCY=USD\n");
}

TEST(BasketImportClipboard, LinesTable) {
  struct Case {
    const char *text;
    bool fromExcel;
    Lines lines;
    int32_t errors;
  };
  // The rules differ from the file parser's: a blank does not end the quantity, so "100 IBM"
  // fails; a symbol may start with 0; a negative price becomes 0 instead of being kept. With
  // fromExcel set, commas inside numbers are digit grouping, so "1,234.5" reads as 1234.5.
  const Case cases[] = {
      {"1,000\tABC\n", true, {{1000, 0, "ABC"}}, 0},
      // Plain paste splits at the comma: quantity 1, symbol 000, no price.
      {"1,000\tABC\n", false, {{1, 0, "000"}}, 0},
      {"1,500\tIBM\t1,234.5\r\n", true, {{1500, 1234.5, "IBM"}}, 0},
      {"100\tIBM\t-2\n", false, {{100, 0, "IBM"}}, 0},
      {"100\t0ABC\n", false, {{100, 0, "0ABC"}}, 0},
      {"100\tABCDEFGHIJKLMNOPQ\n", false, {{100, 0, "ABCDEFGHIJKLMNO"}}, 0},
      {"100 IBM\n", false, {}, 1},
      {"100\tIBM\n100\tibm\n", false, {{100, 0, "IBM"}}, 1},
      {"100\tIBM", false, {{100, 0, "IBM"}}, 0},
      {"", false, {}, 0},
      {"Symbol;Qty\n\n", false, {}, 0},
  };
  for (const Case &c : cases) {
    const BasketImportResult result = ParseBasketClipboard(c.text, c.fromExcel);
    EXPECT_EQ(result.lines, c.lines) << c.text << (c.fromExcel ? " (from Excel)" : "");
    EXPECT_EQ(result.errorCount, c.errors) << c.text;
  }
}

TEST(BasketImportErrors, NineteenListedThenDotsAndDuplicatesMarked) {
  std::string text = "100,IBM\n100,IBM\n";
  for (int i = 0; i < 24; ++i)
    text += "x" + std::to_string(i) + ",IBM\n";
  const BasketImportResult result = ParseBasketImportFile(text);
  EXPECT_EQ(result.errorCount, 25);
  // The 25 errors are the second IBM line and the 24 lines with a bad quantity. The list stops
  // after 19 entries, the duplicate and x0 to x17, and ends in dots, while the count goes on.
  std::string listed = "Duplicate: 100,IBM\n";
  for (int i = 0; i < 18; ++i)
    listed += "x" + std::to_string(i) + ",IBM\n";
  EXPECT_EQ(result.errorText, listed + "...");
}

TEST(BasketImportErrors, LongLineIsOneErrorAndItsRestNoLine) {
  // The tail past 255 characters would read as a good line of its own.
  const std::string longLine = "5,AAA" + std::string(260, ' ') + "100,IBM";
  // The line has 5 + 260 + 7 = 272 characters, so a cut at 255 leaves ten blanks and "100,IBM".
  // Both parsers must drop that rest and go on with the next line, which gives MSFT.
  for (const bool clipboard : {false, true}) {
    const std::string text = longLine + "\n200\tMSFT\n";
    const BasketImportResult result = clipboard ? ParseBasketClipboard(text, false) : ParseBasketImportFile(text);
    EXPECT_EQ(result.lines, (Lines{{200, 0, "MSFT"}})) << clipboard;
    EXPECT_EQ(result.errorCount, 1);
    EXPECT_EQ(result.errorText, longLine.substr(0, 255) + "\n");
  }
}

WorkbookSheet SheetOf(const std::vector<std::vector<WorkbookCell>> &rows) {
  WorkbookSheet sheet;
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t c = 0; c < rows[r].size(); ++c)
      sheet.Put(static_cast<int32_t>(r), static_cast<int32_t>(c)) = rows[r][c];
  return sheet;
}

WorkbookCell Int(int64_t v) {
  return {.kind = CellKind::kInt, .whole = v, .number = static_cast<double>(v), .text = {}};
}
WorkbookCell Float(double v) { return {.kind = CellKind::kFloat, .number = v, .text = {}}; }
WorkbookCell Text(const char *t) { return {.kind = CellKind::kText, .text = t}; }
WorkbookCell Empty() { return {}; }

TEST(BasketImportCells, RowsTable) {
  dov::ScopedTraceLines trace;
  const WorkbookSheet sheet = SheetOf({
      {Int(100), Text("ibm"), Float(12.5)},
      {Empty(), Empty(), Empty()},
      {Text("0abc"), Int(50)},                               // symbol first, leading 0 allowed
      {Int(0), Int(20), Text("abc/b"), Int(5), Float(6.25)}, // quantity 20, the last number the price
      {Int(10), Text("ABCDEFGHIJKLMNOPQ")},                  // kept whole
      {Int(10), Text("ABCDEFGHIJKLMNOPQRST")},               // too long
      {Int(30), Text("IBM")},                                // duplicate
      {{.kind = CellKind::kError, .text = "#N/A"}, {.kind = CellKind::kOther, .text = "TRUE"}},
      {Text("only text")},
      {Int(-5), Text("MSFT")},
      {Int(7), Text("ORCL"), Empty()},
  });
  // Error and other cells count for nothing, so the row holding just those two makes neither a
  // line nor an error, like the empty row. The 17 letters that the text parsers cut to 15 come
  // through whole.
  const BasketImportResult result = ParseBasketCells(sheet);
  EXPECT_EQ(
      result.lines,
      (Lines{{100, 12.5, "IBM"}, {50, 0, "0ABC"}, {20, 6.25, "ABC B"}, {10, 0, "ABCDEFGHIJKLMNOPQ"}, {7, 0, "ORCL"}}));
  EXPECT_EQ(result.errorCount, 4);
  // A row has no source text, so the listed line is rebuilt from its cells, here with a comma
  // after each and letters in capitals: -5 and MSFT give "-5,MSFT,".
  EXPECT_EQ(result.errorText, "10,ABCDEFGHIJKLMNOPQRST,\nDuplicate: 30,IBM,\nONLY TEXT,\n-5,MSFT,\n");
  EXPECT_TRUE(trace.Has("CBasketManager::ValidateSafeArray() Parse Failed for line: '-5,MSFT,'"));
}

TEST(BasketImportArray, RowsAndColumnsCountFromOne) {
  BasketImportArray array;
  EXPECT_FALSE(BuildImportArray({}, array));
  EXPECT_TRUE(array.empty());
  // Two lines give three rows of four cells: row 0 and column 0 stay blank, and columns 1 to 3
  // hold quantity, symbol and price. The sizes are asserted because the indexing below would
  // otherwise run past the end.
  ASSERT_TRUE(BuildImportArray({{100, 12.5, "IBM"}, {50, 0, "MSFT"}}, array));
  ASSERT_EQ(array.size(), 3u);
  for (const auto &row : array)
    ASSERT_EQ(row.size(), 4u);
  for (const auto &cell : array[0])
    EXPECT_TRUE(std::holds_alternative<std::monostate>(cell));
  EXPECT_TRUE(std::holds_alternative<std::monostate>(array[1][0]));
  // Variants are equal only when they hold the same alternative, so this also requires the
  // quantity to be stored as a double.
  EXPECT_EQ(array[2][1], BasketImportValue(50.0));
  EXPECT_EQ(array[2][2], BasketImportValue(std::string("MSFT")));
  EXPECT_EQ(array[1][3], BasketImportValue(12.5));
}

// The manager's window as a script: the range typed, the boxes shown, and an
// editor that saves what it was given under a name.
class ScriptedPrompts : public BasketImportPrompts {
public:
  // The cells are filled in even when the dialog is cancelled, so the return value alone has to
  // stop the import.
  bool AskExcelRange(std::string &startCell, std::string &endCell) override {
    ++rangeAsks;
    startCell = start;
    endCell = end;
    return !cancelRange;
  }
  void ShowMessage(const std::string &text) override { messages.push_back(text); }
  void ShowErrorBox(const std::string &text) override { errorBoxes.push_back(text); }
  // The lines are recorded before the name is looked at, so a cancelled editor still shows in
  // edited. The loop starts at 1 because row 0 is blank, and std::get throws when a cell holds
  // another type. The price is not carried into the template.
  std::shared_ptr<BasketTemplate> EditNewTemplate(const BasketImportArray &lines) override {
    edited.push_back(lines);
    if (saveAs.empty())
      return nullptr;
    auto made = std::make_shared<BasketTemplate>();
    made->m_name = saveAs;
    for (size_t i = 1; i < lines.size(); ++i)
      made->AddItem(std::get<std::string>(lines[i][2]), std::get<double>(lines[i][1]));
    return made;
  }
  void RefreshList() override { ++refreshes; }

  std::string start = "A1";
  std::string end = "C10";
  bool cancelRange = false;
  std::string saveAs = "Imported.bsk";
  int rangeAsks = 0;
  int refreshes = 0;
  std::vector<std::string> messages;
  std::vector<std::string> errorBoxes;
  std::vector<BasketImportArray> edited;
};

// Members are built in this order and destroyed in reverse. The store takes services, and import
// takes prompts and store, so each must be declared after what it is given.
struct ImportBench {
  FakeBasketServices services;
  BasketTemplateStore store{services};
  ScriptedPrompts prompts;
  BasketImport import{prompts, store};
  testkit::TempDir folder;

  // A missing template gives an empty list, so a test fails on the comparison instead of reading
  // through a null pointer.
  std::vector<BasketTemplateItem> StoredItems(const std::string &name) const {
    const auto found = store.Find(name);
    return found ? found->m_items : std::vector<BasketTemplateItem>{};
  }
};

TEST(BasketImportEndToEnd, WorkbookRangeBecomesAStoredTemplate) {
  ImportBench bench;
  // Cells of type s hold an index into the shared strings given below: 0 is Title, 1 ibm, 2 msft.
  // Row 4 therefore repeats ibm and becomes the duplicate.
  const std::string rows = "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>"
                           "<row r=\"2\"><c r=\"A2\"><v>100</v></c><c r=\"B2\" t=\"s\"><v>1</v></c>"
                           "<c r=\"C2\"><v>12.5</v></c></row>"
                           "<row r=\"3\"><c r=\"A3\"><v>50</v></c><c r=\"B3\" t=\"s\"><v>2</v></c></row>"
                           "<row r=\"4\"><c r=\"A4\"><v>70</v></c><c r=\"B4\" t=\"s\"><v>1</v></c></row>";
  const std::string path = bench.folder.File("Lines.XLSX");
  testkit::WriteAll(path, testing_workbook::ZipParts(testing_workbook::XlsxParts({rows}, {"Title", "ibm", "msft"})));
  // Starting at row 2 keeps the title row out; the end stays at C10, past the last used row.
  bench.prompts.start = "a2";
  bench.import.OnImport(path);
  EXPECT_EQ(bench.prompts.rangeAsks, 1);
  EXPECT_EQ(bench.prompts.errorBoxes,
            (std::vector<std::string>{"Errors occurred on '1' items.\n\nDuplicate: 70,IBM,\n"}));
  ASSERT_EQ(bench.prompts.edited.size(), 1u);
  EXPECT_EQ(bench.prompts.edited[0][1][3], BasketImportValue(12.5));
  EXPECT_EQ(bench.StoredItems("IMPORTED.BSK"), (std::vector<BasketTemplateItem>{{100, "IBM"}, {50, "MSFT"}}));
  EXPECT_EQ(bench.prompts.refreshes, 1);
}

TEST(BasketImportEndToEnd, CsvFileBecomesAStoredTemplate) {
  ImportBench bench;
  const std::string path = bench.folder.File("lines.csv");
  testkit::WriteAll(path, "BasketName=Old\r\nQuantity,Symbol\r\n100,ibm,12.5\r\n50,msft\r\n");
  bench.import.OnImport(path);
  EXPECT_EQ(bench.prompts.rangeAsks, 0);
  EXPECT_EQ(bench.prompts.errorBoxes, (std::vector<std::string>{"Errors occurred on '1' items.\n\nQuantity,Symbol\n"}));
  EXPECT_EQ(bench.StoredItems("IMPORTED.BSK"), (std::vector<BasketTemplateItem>{{100, "IBM"}, {50, "MSFT"}}));
}

TEST(BasketImportEndToEnd, RefusalsStoreNothing) {
  struct Case {
    const char *name;
    std::string fileName;
    std::string content;
    std::string start, end;
    bool cancel;
    std::vector<std::string> messages;
    std::vector<std::string> errorBoxes;
  };
  const std::string workbook = testing_workbook::ZipParts(testing_workbook::XlsxParts(
      {"<row r=\"1\"><c r=\"A1\"><v>100</v></c><c r=\"B1\" t=\"s\"><v>0</v></c></row>"}, {"IBM"}));
  // The range is compared as cells and not as text, so "A1" with "a1" or "$A$1" is a single cell
  // and is refused. A bad file or range goes to the plain box, an import without lines to the
  // error box, and a cancelled range shows nothing.
  const Case cases[] = {
      {"not a workbook", "broken.xlsx", "PK not really", "A1", "B1", false, {kBasketImportNoSpreadsheet}, {}},
      {"equal cells", "book.xlsx", workbook, "A1", "a1", false, {kBasketImportBadRange}, {}},
      {"empty end", "book.xlsx", workbook, "A1", "", false, {kBasketImportBadRange}, {}},
      {"one cell", "book.xlsx", workbook, "A1", "$A$1", false, {kBasketImportBadRange}, {}},
      {"not a cell", "book.xlsx", workbook, "A1", "ZZZZ9", false, {kBasketImportBadRange}, {}},
      {"cancelled", "book.xlsx", workbook, "A1", "B1", true, {}, {}},
      {"no lines", "lines.txt", "Description=x\n\n", "", "", false, {}, {kBasketImportNoItems}},
  };
  for (const Case &c : cases) {
    ImportBench bench;
    bench.prompts.start = c.start;
    bench.prompts.end = c.end;
    bench.prompts.cancelRange = c.cancel;
    const std::string path = bench.folder.File(c.fileName);
    testkit::WriteAll(path, c.content);
    bench.import.OnImport(path);
    EXPECT_EQ(bench.prompts.messages, c.messages) << c.name;
    EXPECT_EQ(bench.prompts.errorBoxes, c.errorBoxes) << c.name;
    EXPECT_TRUE(bench.prompts.edited.empty()) << c.name;
    EXPECT_TRUE(bench.store.Templates().empty()) << c.name;
  }
}

TEST(BasketImportEndToEnd, AFifoADeviceOrAnOversizedFileIsRefusedWhole) {
  ImportBench bench;
  // A plain open of a FIFO without a writer blocks, and /dev/zero has no end, so both must be
  // refused by file kind before any reading. The symbolic link is judged by its target.
  testkit::FifoGuard fifo(bench.folder.File("fifo.csv"));
  ASSERT_TRUE(fifo.made());
  std::filesystem::create_symlink("/dev/zero", bench.folder.File("zero.csv"));
  std::string many;
  // This is one line above the bound. As they all name IBM, just the first could be accepted, so
  // the bound is on the lines in the file and not on distinct symbols.
  for (int i = 0; i < 100'001; ++i)
    many += "1,IBM\n";
  testkit::WriteAll(bench.folder.File("many.csv"), many);
  for (const std::string &name : {"fifo.csv", "zero.csv"}) {
    bench.prompts.errorBoxes.clear();
    bench.import.OnImport(bench.folder.File(name));
    EXPECT_EQ(bench.prompts.errorBoxes,
              std::vector<std::string>{"'" + bench.folder.File(name) + "' is not a regular file.  Import failed."});
  }
  bench.prompts.errorBoxes.clear();
  bench.import.OnImport(bench.folder.File("many.csv"));
  EXPECT_EQ(
      bench.prompts.errorBoxes,
      std::vector<std::string>{"'" + bench.folder.File("many.csv") +
                               "' holds more than 100000 items (the bound of a basket import file).  Import failed."});
  EXPECT_TRUE(bench.prompts.edited.empty());
  EXPECT_TRUE(bench.store.Templates().empty());
}

TEST(BasketImportEndToEnd, SilentEndsAndCancelledEditor) {
  ImportBench bench;
  // A missing file and a clipboard text that could not be copied out both end without a box.
  bench.import.OnImport(bench.folder.File("missing.txt"));
  bench.import.DoPaste(std::nullopt, false);
  EXPECT_TRUE(bench.prompts.messages.empty());
  EXPECT_TRUE(bench.prompts.errorBoxes.empty());

  // Without a name the editor counts as cancelled: it opens once, but nothing is stored and the
  // list is not refreshed.
  bench.prompts.saveAs.clear();
  bench.import.DoPaste("100\tIBM\n", false);
  EXPECT_EQ(bench.prompts.edited.size(), 1u);
  EXPECT_TRUE(bench.store.Templates().empty());
  EXPECT_EQ(bench.prompts.refreshes, 0);

  // A name the store cannot file is not stored.
  bench.prompts.saveAs = "../evil.BSK";
  bench.import.DoPaste("100\tIBM\n", false);
  EXPECT_TRUE(bench.store.Templates().empty());

  // An empty text, unlike the nullopt above, gets the no-items box.
  bench.import.DoPaste("", true);
  EXPECT_EQ(bench.prompts.errorBoxes, (std::vector<std::string>{kBasketImportNoItems}));
}

} // namespace
} // namespace qel
