/*
 * Checks the workbook writer from both ends: what it writes is read back through WorkbookReader,
 * and what it must refuse is tried case by case. Cells are compared through the reader, while the
 * drop-down lists are looked up in the sheet's raw XML, unpacked from the zip by a small helper.
 * Each test works in a temporary folder of its own.
 */
#include "app/foundation/workbook/WorkbookWriter.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <string>
#include <vector>

#include "tests/testkit/TempDir.h"

namespace qel {

namespace {

// One part of the written .xlsx; empty when it is not there.
std::string ReadPart(const std::string &path, const std::string &part) {
  int failure = 0;
  zip_t *archive = zip_open(path.c_str(), ZIP_RDONLY, &failure);
  if (!archive)
    return {};
  std::string content;
  if (zip_file_t *file = zip_fopen(archive, part.c_str(), 0)) {
    char chunk[4096];
    zip_int64_t n = 0;
    while ((n = zip_fread(file, chunk, sizeof chunk)) > 0)
      content.append(chunk, static_cast<size_t>(n));
    zip_fclose(file);
  }
  zip_close(archive);
  return content;
}

// A cell that is neither text nor empty becomes "?", so a text that came back as a number or a
// date fails the comparison.
std::vector<std::string> RowTexts(const WorkbookSheet &sheet, int32_t row) {
  std::vector<std::string> texts;
  for (const WorkbookCell &cell : sheet.Row(row))
    texts.push_back(cell.kind == CellKind::kText ? cell.text : cell.kind == CellKind::kEmpty ? "" : "?");
  return texts;
}

TEST(WorkbookWriterTest, TwoSheetsOfTextWithListsReadBackCellForCell) {
  testkit::TempDir dir;
  const std::string path = dir.File("lists.xlsx");
  WorkbookSheetSpec entry{.name = "Entry", .rows = {{"Instr", "Qty", "Route"}}};
  // Ranges count from 0 as first row, first column, last row, last column: {1, 0, 999, 0} is
  // A2:A1000, and {1, 1, 999, 2} below is B2:C1000.
  entry.validations.push_back({.range = CellRange{1, 0, 999, 0}, .listFormula = "=Lists!$A$2:$A$3"});
  entry.validations.push_back({.range = CellRange{1, 1, 999, 2}, .listFormula = "=Lists!$B$2:$B$2"});
  const WorkbookSheetSpec lists{.name = "Lists", .rows = {{"Instr", "Routes"}, {"CROSS", ""}, {"Zürich & <Co>", "X"}}};
  std::string error;
  ASSERT_TRUE(WriteWorkbook(path, {entry, lists}, error)) << error;

  const WorkbookReader reader;
  WorkbookSheet first;
  ASSERT_TRUE(reader.ReadFile(path, first, error)) << error;
  EXPECT_EQ(RowTexts(first, 0), (std::vector<std::string>{"Instr", "Qty", "Route"}));
  // The lists reach down to row 1000, but a validation alone makes no cells, so only the heading
  // row counts.
  EXPECT_EQ(first.RowCount(), 1);
  WorkbookSheet second;
  ASSERT_TRUE(reader.ReadFile(path, second, error, std::nullopt, 1)) << error;
  ASSERT_EQ(second.RowCount(), 3);
  EXPECT_EQ(RowTexts(second, 0), (std::vector<std::string>{"Instr", "Routes"}));
  // An empty text leaves the cell blank; text that XML must escape comes back whole.
  EXPECT_EQ(second.At(1, 1).kind, CellKind::kEmpty);
  EXPECT_EQ(RowTexts(second, 2), (std::vector<std::string>{"Zürich & <Co>", "X"}));

  const std::string sheetXml = ReadPart(path, "xl/worksheets/sheet1.xml");
  EXPECT_NE(sheetXml.find("sqref=\"A2:A1000\""), std::string::npos) << sheetXml;
  EXPECT_NE(sheetXml.find("Lists!$A$2:$A$3"), std::string::npos) << sheetXml;
  EXPECT_NE(sheetXml.find("sqref=\"B2:C1000\""), std::string::npos) << sheetXml;
  EXPECT_EQ(ReadPart(path, "xl/worksheets/sheet2.xml").find("dataValidation"), std::string::npos);
}

TEST(WorkbookWriterTest, WhatCannotBeWrittenFailsAndLeavesNoFile) {
  testkit::TempDir dir;
  struct Case {
    const char *what;
    std::string path;
    std::vector<WorkbookSheetSpec> sheets;
  };
  // Row 2000000 lies past the 1048576 rows a sheet can have, and a last row of -1 lies before the
  // first row, 1. Both are refused once the workbook has been begun, so they also cover the
  // clean-up after a failed sheet. The empty list of sheets fails before a file is touched.
  const std::vector<Case> cases = {
      {"a sheet name with a slash", dir.File("a.xlsx"), {{.name = "a/b", .rows = {{"x"}}}}},
      {"two sheets of one name", dir.File("b.xlsx"), {{.name = "S"}, {.name = "S"}}},
      {"a list past the sheet's edge",
       dir.File("c.xlsx"),
       {{.name = "S", .validations = {{.range = CellRange{1, 0, 2000000, 0}, .listFormula = "=S!$A$1"}}}}},
      {"a list without its ends",
       dir.File("d.xlsx"),
       {{.name = "S", .validations = {{.range = CellRange{1, 0, -1, 0}, .listFormula = "=S!$A$1"}}}}},
      {"no sheets", dir.File("e.xlsx"), {}},
      {"a folder that does not exist", dir.File("missing/f.xlsx"), {{.name = "S", .rows = {{"x"}}}}},
  };
  for (const Case &c : cases) {
    std::string error;
    EXPECT_FALSE(WriteWorkbook(c.path, c.sheets, error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
    EXPECT_TRUE(testkit::ReadAll(c.path).empty()) << c.what;
  }
}

} // namespace

} // namespace qel
