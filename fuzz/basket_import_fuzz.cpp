// Import text of any bytes, as a file, as either clipboard and as the cells
// of a comma-separated sheet, reads without harm: every line taken has a
// quantity above zero and a symbol of the allowed characters, taken once,
// and the list of refused lines stays within its 19 lines.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "app/foundation/workbook/WorkbookReader.h"
#include "app/tools/baskets/BasketImport.h"
#include "fuzz/QuietTrace.h"

#include "fuzz/FuzzTarget.h"

namespace basket_import_fuzz {
namespace {

constexpr char kSymbolCharacters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 \t\n\v\f\r&*-./";

void Check(const qel::BasketImportResult &result, size_t symbolLimit) {
  std::set<std::string> symbols;
  for (const qel::BasketImportLine &line : result.lines) {
    if (!(line.quantity > 0) || !std::isfinite(line.quantity) || !std::isfinite(line.benchmarkPrice))
      __builtin_trap();
    // Cut to its kept length a symbol may lose the dash that allowed its
    // points, so only its characters are checked here.
    if (line.symbol.empty() || line.symbol.size() > symbolLimit || !symbols.insert(line.symbol).second ||
        line.symbol.find_first_not_of(kSymbolCharacters) != std::string::npos)
      __builtin_trap();
  }
  if (result.errorCount < 0 || (result.errorCount == 0) != result.errorText.empty())
    __builtin_trap();
  // Each listed line is at most "Duplicate: " and 255 characters and a line end.
  if (result.errorText.size() > 19 * (11 + qel::kBasketImportLineLength + 1) + 3)
    __builtin_trap();
}

} // namespace

int TestOneInput(const uint8_t *data, size_t size) {
  fuzz::QuietTrace();
  const std::string_view text(reinterpret_cast<const char *>(data), size);
  Check(qel::ParseBasketImportFile(text), 15);
  Check(qel::ParseBasketClipboard(text, false), 15);
  Check(qel::ParseBasketClipboard(text, true), 15);

  const qel::WorkbookReader reader;
  qel::WorkbookSheet sheet;
  std::string error;
  if (reader.ReadBytes(text, qel::WorkbookFormat::kCsv, sheet, error))
    Check(qel::ParseBasketCells(sheet), 19);
  return 0;
}

} // namespace basket_import_fuzz

QEL_FUZZ_ENTRY(basket_import_fuzz)
