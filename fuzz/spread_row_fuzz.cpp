// Bytes read as the cells of a comma-separated sheet of option spreads, and
// each line as a leg's symbol text, read without harm: a row taken without
// error holds two to four legs, every leg key is trimmed and upper case with
// its root in front, and nothing read is longer than its cell allowed.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/foundation/TextUtil.h"
#include "app/foundation/workbook/WorkbookReader.h"
#include "app/trading/spreads/ImportedSpread.h"
#include "fuzz/QuietTrace.h"

#include "fuzz/FuzzTarget.h"

namespace spread_row_fuzz {
namespace {

void CheckLeg(const qel::SpreadLegData &leg) {
  if (leg.key != qel::UpperCopy(qel::TrimmedCopy(leg.key)) || !leg.key.starts_with(leg.symbol))
    __builtin_trap();
  if (leg.putCall < 0 || leg.putCall > 2 || leg.openClose < 0 || leg.openClose > 2)
    __builtin_trap();
  if (leg.IsStockLeg() && leg.symbol != leg.key)
    __builtin_trap();
  if (leg.Check() == 0 && (leg.quantity <= 0 || leg.symbol.empty()))
    __builtin_trap();
  if (leg.GetOptionKey().size() > leg.key.size())
    __builtin_trap();
  (void)leg.Describe();
}

} // namespace

int TestOneInput(const uint8_t *data, size_t size) {
  fuzz::QuietTrace();
  const std::string_view text(reinterpret_cast<const char *>(data), size);
  size_t start = 0;
  while (start <= text.size()) {
    const size_t end = std::min(text.find('\n', start), text.size());
    qel::SpreadLegData leg;
    leg.Parse(std::string(text.substr(start, end - start)));
    leg.quantity = 1;
    CheckLeg(leg);
    start = end + 1;
  }

  const qel::WorkbookReader reader;
  qel::WorkbookSheet sheet;
  std::string error;
  if (!reader.ReadBytes(text, qel::WorkbookFormat::kCsv, sheet, error))
    return 0;
  for (int32_t r = 0; r < sheet.RowCount(); ++r) {
    const qel::SpreadRowRead read = qel::ReadSpreadRow(sheet.Row(r), r + 1, 1);
    if (read.rowText.empty())
      continue;
    if (read.error.empty() && (read.spread.legs.size() < 2 || read.spread.legs.size() > 4))
      __builtin_trap();
    if (read.spread.price.size() > 31 || read.spread.route.size() > 15 || read.spread.customer.size() > 32 ||
        read.spread.customerExtra.size() > 255)
      __builtin_trap();
    for (const qel::SpreadLegData &leg : read.spread.legs) {
      CheckLeg(leg);
      if (leg.key.size() > 63)
        __builtin_trap();
    }
    (void)read.spread.Describe();
    (void)qel::IsSpreadPriceText(read.spread.price);
  }
  return 0;
}

} // namespace spread_row_fuzz

QEL_FUZZ_ENTRY(spread_row_fuzz)
