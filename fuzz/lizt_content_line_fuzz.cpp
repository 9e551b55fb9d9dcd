// Lines of a list import (a file, the clipboard or a sheet's cells) parsed
// one after the other as one import, without harm. Every row taken is one
// the list editor can hold: a side letter, a quantity above 0 that an order
// can carry, a symbol of the import's forms, a price in its normal form; no
// symbol twice; every line either adds a row, counts a failure or is a
// header line; the error text lists at most the first failures.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "app/orders/transmission/PriceText.h"
#include "app/tools/lists/Lizt.h"
#include "app/tools/windows/LiztManager.h"
#include "fuzz/QuietTrace.h"

#include "fuzz/FuzzTarget.h"

namespace lizt_content_line_fuzz {

int TestOneInput(const uint8_t *data, size_t size) {
  fuzz::QuietTrace();
  if (size == 0)
    return 0;
  // The first byte chooses the comma mode.
  const bool commaMode = (data[0] & 1) != 0;
  const std::string_view text(reinterpret_cast<const char *>(data) + 1, size - 1);
  qel::LiztImport import;
  const auto strategies = [](const std::string &name) { return name == "VWAP"; };
  size_t start = 0;
  while (start <= text.size()) {
    const size_t end = text.find('\n', start);
    const std::string line(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    const size_t rowsBefore = import.rows.size();
    const long errorsBefore = import.errorCount;
    const bool added = qel::CLiztManager::ProcessLiztContentLine(line, import, commaMode, strategies);
    if (added != (import.rows.size() == rowsBefore + 1))
      __builtin_trap();
    if (!added && import.errorCount != errorsBefore && import.errorCount != errorsBefore + 1)
      __builtin_trap();
    if (!added && import.errorCount == errorsBefore) {
      // A line that neither adds nor fails is a header line once its
      // trailing blanks go.
      std::string trimmed = line.substr(0, qel::CLiztManager::kMaxLineLength);
      while (!trimmed.empty() && std::strchr(" \t\r\n", trimmed.back()))
        trimmed.pop_back();
      if (!qel::IsLiztHeaderLine(trimmed))
        __builtin_trap();
    }
    if (import.format < 0 || import.format > 2)
      __builtin_trap();
    if (end == std::string_view::npos)
      break;
    start = end + 1;
  }
  for (size_t i = 0; i < import.rows.size(); ++i) {
    const qel::ListImportRow &row = import.rows[i];
    if (!std::strchr("BCHSX", row.side) || row.side == 0)
      __builtin_trap();
    if (!(row.quantity > 0) || row.quantity > std::numeric_limits<int32_t>::max())
      __builtin_trap();
    if (!qel::CLiztManager::IsImportableSymbol(row.symbol))
      __builtin_trap();
    if (!row.price.empty() && qel::NormalizePriceText(row.price, false, false) != row.price)
      __builtin_trap();
    if (!row.strategy.empty() && row.strategy != "VWAP")
      __builtin_trap();
    for (size_t j = 0; j < i; ++j)
      if (import.rows[j].symbol == row.symbol)
        __builtin_trap();
  }
  if ((import.errorCount == 0) != import.errorText.empty())
    __builtin_trap();
  return 0;
}

} // namespace lizt_content_line_fuzz

QEL_FUZZ_ENTRY(lizt_content_line_fuzz)
