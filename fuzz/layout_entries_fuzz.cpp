// The entries a user's settings or layout file and a debug capture hand the
// document at start-up: every window kind's layout entry and one capture
// record. Any bytes read without harm; a layout entry that passes its check
// has its four position fields, a "|" entry, an analytics line and a stock
// point-and-click line written again read back the same, and a capture record's queue names stay within 7 characters.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/document/DebugFileReplay.h"
#include "app/document/WindowLayout.h"

#include "fuzz/FuzzTarget.h"

namespace layout_entries_fuzz {
int TestOneInput(const uint8_t *data, size_t size) {
  const std::string_view text(reinterpret_cast<const char *>(data), size);

  const qel::StockPointNClickEntry stock = qel::ParseStockPointNClickEntry(text, 1);
  if (stock.valid && (!stock.pos.Complete() || !qel::IsValidPointNClickSymbol(stock.symbol)))
    __builtin_trap();
  // The stock window's own writer: a valid line whose texts hold no control
  // character reads back equal.
  const auto clean = [](const std::string &t) {
    for (const char c : t)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
        return false;
    return true;
  };
  if (stock.valid && clean(stock.format) && clean(stock.symbol) &&
      qel::ParseStockPointNClickEntry(qel::FormatStockPointNClickEntry(stock), 1) != stock)
    __builtin_trap();
  const qel::OptionPointNClickEntry option = qel::ParseOptionPointNClickEntry(text);
  if (option.valid && !option.pos.Complete())
    __builtin_trap();
  // The option chain window's own writer reads back equal as well.
  if (option.valid && clean(option.symbol) && clean(option.linkId) &&
      qel::ParseOptionPointNClickEntry(qel::FormatOptionPointNClickEntry(option)) != option)
    __builtin_trap();
  const qel::AnalyticsEntry analytics = qel::ParseAnalyticsEntry(text);
  if (analytics.valid && (analytics.symbol.empty() || analytics.account.empty()))
    __builtin_trap();
  // The analytics window's own writer: a line it writes reads back equal,
  // within the 255 characters of the line.
  if (analytics.valid) {
    const std::string line = qel::FormatAnalyticsEntry(analytics);
    if (line.size() > 255 || qel::ParseAnalyticsEntry(line) != analytics)
      __builtin_trap();
  }
  if (qel::ParseTimeAndSalesEntry(text).symbol.size() > qel::kLayoutFieldMax ||
      qel::ParseChartEntry(text).symbol.size() > qel::kLayoutFieldMax)
    __builtin_trap();
  const qel::QuoteWatchEntry watch = qel::ParseQuoteWatchEntry(text);
  if (watch.valid && (watch.name.empty() || watch.symbolList.empty()))
    __builtin_trap();
  if (qel::ParseOrderBarEntry(text).text.size() > qel::kLayoutFieldMax)
    __builtin_trap();

  // A "|" entry: what is written again reads back the same (an account
  // without "|" in it).
  const qel::PlWindowEntry pl = qel::ParsePlWindowEntry(text);
  if (pl.account.find('|') == std::string::npos && qel::ParsePlWindowEntry(qel::FormatPlWindowEntry(pl)) != pl)
    __builtin_trap();
  const qel::BasketDeltaEntry delta = qel::ParseBasketDeltaEntry(text);
  if (delta.name.find('|') == std::string::npos &&
      qel::ParseBasketDeltaEntry(qel::FormatBasketDeltaEntry(delta)) != delta)
    __builtin_trap();

  const qel::DebugRecord record = qel::ParseDebugRecord(text.substr(0, qel::kDebugRecordSize), 26, 1, 2);
  if (record.header.queue_name.size() > 7 || record.header.sender_name.size() > 7 ||
      record.text.size() > qel::kDebugRecordSize)
    __builtin_trap();
  return 0;
}

} // namespace layout_entries_fuzz

QEL_FUZZ_ENTRY(layout_entries_fuzz)
