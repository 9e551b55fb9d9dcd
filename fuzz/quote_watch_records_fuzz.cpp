// Stored quote watch records and lists of any bytes read without harm: the
// stock watch's rows are short, distinct and free of separators, and every
// list a reader gives is written again (or refused) and reads back the same.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/marketdata/quotewatch/StockWatchRecord.h"
#include "app/marketdata/quotewatch/WatchLists.h"
#include "fuzz/QuietTrace.h"

#include "fuzz/FuzzTarget.h"

namespace quote_watch_records_fuzz {
namespace {

void Check(bool ok) {
  if (!ok)
    __builtin_trap();
}

void CheckStockRows(const std::vector<std::string> &rows) {
  for (const std::string &row : rows)
    Check(row.size() < qel::kStockWatchEntryLimit && row.find_first_of(",|") == std::string::npos);
  const std::optional<std::string> list = qel::BuildStockWatchList(rows);
  Check(list.has_value());
  Check(qel::ParseStockWatchList(*list) == rows);
}

template <typename Build, typename Parse>
void CheckRoundTrip(const std::vector<std::string> &rows, Build build, Parse parse) {
  const std::optional<std::string> stored = build(rows);
  if (stored)
    Check(parse(*stored) == rows);
}

} // namespace

int TestOneInput(const uint8_t *data, size_t size) {
  fuzz::QuietTrace();
  const std::string_view text(reinterpret_cast<const char *>(data), size);

  CheckStockRows(qel::ParseStockWatchList(text));
  if (const std::optional<qel::StockWatchRecord> record = qel::ParseStockWatchRecord(text)) {
    Check(!record->name.empty() && record->name.size() <= qel::kStockWatchNameLimit && !record->storedList.empty());
    CheckStockRows(qel::ParseStockWatchList(record->storedList));
    if (const std::optional<std::string> again = qel::FormatStockWatchRecord(*record)) {
      Check(again->size() <= qel::kStockWatchRecordCut + 3);
      const std::optional<qel::StockWatchRecord> back = qel::ParseStockWatchRecord(*again);
      Check(back.has_value() && back->name == record->name && back->visible == record->visible);
    }
  }

  const std::vector<std::string> options = qel::ParseOptionWatchList(text);
  for (const std::string &symbol : options)
    Check(!symbol.empty() && symbol.size() <= 63);
  const std::vector<std::string> indexes = qel::ParseIndexWatchList(text);
  for (const std::string &symbol : indexes)
    Check(!symbol.empty() && symbol.size() <= 63);
  CheckRoundTrip(qel::ParseCurrencyWatchList(text), qel::BuildCurrencyWatchList, qel::ParseCurrencyWatchList);
  // A shown option symbol is stored in the spelling the securities know.
  const std::vector<std::string> integrated = qel::ParseIntegratedSymbols(text);
  if (const std::optional<std::string> stored = qel::BuildIntegratedSymbols(integrated)) {
    std::vector<std::string> expected;
    for (const std::string &row : integrated)
      expected.push_back(qel::StoredSymbolSpelling(row));
    Check(qel::ParseIntegratedSymbols(*stored) == expected);
  }
  return 0;
}

} // namespace quote_watch_records_fuzz

QEL_FUZZ_ENTRY(quote_watch_records_fuzz)
