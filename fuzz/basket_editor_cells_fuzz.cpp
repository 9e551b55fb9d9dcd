// The template editor takes an import's lines as a row-by-column array of
// cells. Import text of any bytes, as a file and as either clipboard, read
// into that array and then by the editor, gives only lines with a quantity
// above zero, a finite benchmark and a symbol the editor accepts.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/tools/baskets/BasketImport.h"
#include "app/tools/windows/BasketCreateModify.h"
#include "fuzz/QuietTrace.h"

#include "fuzz/FuzzTarget.h"

namespace basket_editor_cells_fuzz {
namespace {

void CheckEditorRows(const qel::BasketImportResult &result) {
  qel::BasketImportArray cells;
  if (!qel::BuildImportArray(result.lines, cells))
    return;
  for (const qel::BasketBenchmarkRow &row : qel::ReadBasketEditorCells(cells)) {
    if (!(row.quantity > 0) || !std::isfinite(row.quantity) || !std::isfinite(row.benchmark))
      __builtin_trap();
    if (row.symbol.empty() || qel::BasketEditorSymbolRefusal(row.symbol))
      __builtin_trap();
  }
}

} // namespace

int TestOneInput(const uint8_t *data, size_t size) {
  fuzz::QuietTrace();
  if (size > 8192)
    return 0;
  const std::string_view text(reinterpret_cast<const char *>(data), size);
  CheckEditorRows(qel::ParseBasketImportFile(text));
  CheckEditorRows(qel::ParseBasketClipboard(text, false));
  CheckEditorRows(qel::ParseBasketClipboard(text, true));
  return 0;
}

} // namespace basket_editor_cells_fuzz

QEL_FUZZ_ENTRY(basket_editor_cells_fuzz)
