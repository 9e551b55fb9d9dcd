// A pasted line of the batch allocation import read into a row, without
// harm: the side is one of the two codes or none, the quantity is never
// below zero unless the text said so, the symbol and account are upper case
// without blanks around them, a commission is either none (Table) or a
// number that read, and a row without errors is one the send can take.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/foundation/TextUtil.h"
#include "app/tools/windows/AllocationImportDialog.h"
#include "fuzz/QuietTrace.h"

#include "fuzz/FuzzTarget.h"

namespace allocation_import_line_fuzz {

int TestOneInput(const uint8_t *data, size_t size) {
  fuzz::QuietTrace();
  const std::string line(reinterpret_cast<const char *>(data), size);
  qel::AllocationImportRow row;
  qel::CAllocationImportDialog::ParsePastedLine(line, row);
  if (row.sideCode != 0 && row.sideCode != '1' && row.sideCode != '2')
    __builtin_trap();
  if (row.symbol != qel::UpperCopy(qel::TrimmedCopy(row.symbol)) ||
      row.account != qel::UpperCopy(qel::TrimmedCopy(row.account)))
    __builtin_trap();
  if (row.symbol.size() > 255 || row.account.size() > 255)
    __builtin_trap();
  if (row.commissionType == 2 && row.commission != 0)
    __builtin_trap();
  if (row.commissionType == 0 && (!std::isfinite(row.commission) || row.commission <= 0 || row.badCommission))
    __builtin_trap();
  if (row.commissionType != 0 && row.commissionType != 2)
    __builtin_trap();
  const std::string errors = row.GetErrors();
  if (errors.empty() && (row.quantity <= 0 || row.symbol.empty() || row.account.empty() || row.badCommission))
    __builtin_trap();
  return 0;
}

} // namespace allocation_import_line_fuzz

QEL_FUZZ_ENTRY(allocation_import_line_fuzz)
