// Any bytes read as a spreadsheet are either refused with an error and no
// cells, or read within the reader's limits. The first byte picks the form:
// 0 .xlsx bytes, 1 .xls bytes, 2 .csv, 3 tab-separated text, 4 the XML of a
// sheet's rows zipped into a workbook, 5 the XML of its shared strings.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/foundation/workbook/WorkbookReader.h"
#include "app/foundation/workbook/testing/WorkbookFixtures.h"

#include "fuzz/FuzzTarget.h"

namespace workbook_reader_fuzz {
namespace {

void Check(bool read, const qel::WorkbookSheet &sheet, const std::string &error, const qel::WorkbookLimits &limits) {
  if (!read) {
    if (sheet.RowCount() != 0 || error.empty())
      std::abort();
    return;
  }
  if (sheet.RowCount() > limits.maxRows)
    std::abort();
  for (int32_t r = 0; r < sheet.RowCount(); ++r)
    for (const qel::WorkbookCell &cell : sheet.Row(r))
      if (cell.text.size() > limits.maxCellBytes)
        std::abort();
}

} // namespace

int TestOneInput(const uint8_t *data, size_t size) {
  if (size < 1)
    return 0;
  const qel::WorkbookLimits limits{.maxPartBytes = 1 << 20, .maxRows = 2000, .maxCellBytes = 4096};
  const qel::WorkbookReader reader(limits);
  const std::string body(reinterpret_cast<const char *>(data) + 1, size - 1);
  qel::WorkbookSheet sheet;
  std::string error;
  bool read = false;
  switch (data[0] % 6) {
  case 0:
    read = reader.ReadBytes(body, qel::WorkbookFormat::kXlsx, sheet, error);
    break;
  case 1:
    read = reader.ReadBytes(body, qel::WorkbookFormat::kXls, sheet, error);
    break;
  case 2:
    read = reader.ReadBytes(body, qel::WorkbookFormat::kCsv, sheet, error, qel::CellRange{1, 1, 40, 5});
    break;
  case 3:
    read = reader.ReadBytes(body, qel::WorkbookFormat::kTabText, sheet, error);
    break;
  case 4:
    read = reader.ReadBytes(
        qel::testing_workbook::ZipParts(qel::testing_workbook::XlsxParts({body}, {"a", "b"}, {0, 14, 164})),
        qel::WorkbookFormat::kXlsx, sheet, error);
    break;
  case 5: {
    auto parts = qel::testing_workbook::XlsxParts({"<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>"});
    parts["xl/sharedStrings.xml"] = body;
    read = reader.ReadBytes(qel::testing_workbook::ZipParts(parts), qel::WorkbookFormat::kXlsx, sheet, error);
    break;
  }
  }
  Check(read, sheet, error, limits);
  return 0;
}

} // namespace workbook_reader_fuzz

QEL_FUZZ_ENTRY(workbook_reader_fuzz)
