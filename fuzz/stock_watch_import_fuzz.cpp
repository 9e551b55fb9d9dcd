// Imported symbol lists of any bytes, as text and as the cells of a
// separated file, give a stored list the watch reads back without harm:
// every entry ends with "|" and none holds ",".
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/foundation/workbook/WorkbookReader.h"
#include "app/marketdata/quotewatch/StockWatchImport.h"
#include "app/marketdata/quotewatch/StockWatchRecord.h"
#include "fuzz/QuietTrace.h"

#include "fuzz/FuzzTarget.h"

namespace stock_watch_import_fuzz {
namespace {

void Check(bool ok) {
  if (!ok)
    __builtin_trap();
}

void CheckList(const std::string &list) {
  Check(list.empty() || list.back() == '|');
  Check(list.find(',') == std::string::npos);
  for (const std::string &row : qel::ParseStockWatchList(list))
    Check(row.size() < qel::kStockWatchEntryLimit);
}

} // namespace

int TestOneInput(const uint8_t *data, size_t size) {
  fuzz::QuietTrace();
  const std::string_view text(reinterpret_cast<const char *>(data), size);

  const std::string tokens = qel::StockListFromText(text);
  CheckList(tokens);
  for (size_t start = 0, end = 0; (end = tokens.find('|', start)) != std::string::npos; start = end + 1)
    Check(end - start < qel::kStockWatchEntryLimit && end > start);

  const qel::WorkbookReader reader;
  for (qel::WorkbookFormat format : {qel::WorkbookFormat::kCsv, qel::WorkbookFormat::kTabText}) {
    qel::WorkbookSheet sheet;
    std::string error;
    if (!reader.ReadBytes(text, format, sheet, error))
      continue;
    const qel::CellRange range{0, 0, sheet.RowCount() + 1, sheet.ColumnCount() + 1};
    const std::string cells = qel::StockListFromCells(sheet, range, "A1");
    CheckList(cells);
    Check(cells.size() <= qel::kImportRefusedAbove + 64 * 1024);
  }
  return 0;
}

} // namespace stock_watch_import_fuzz

QEL_FUZZ_ENTRY(stock_watch_import_fuzz)
