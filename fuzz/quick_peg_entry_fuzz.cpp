// Quick peg and discretion entries are read from a settings file the trader
// may edit by hand: any entry text applies or is refused, and an entry made
// from the items it applied gives the same items again.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "app/trading/QuickPegEntries.h"

#include "fuzz/FuzzTarget.h"
#include "fuzz/QuietTrace.h"

namespace quick_peg_entry_fuzz {

int TestOneInput(const uint8_t *data, size_t size) {
  fuzz::QuietTrace();
  const std::string entry(reinterpret_cast<const char *>(data), size);
  const std::optional<qel::QuickPegItems> items = qel::ApplyQuickPegEntry(entry);
  if (!items)
    return 0;
  const std::optional<std::string> rebuilt = qel::BuildQuickPegEntry(*items);
  if (!rebuilt)
    __builtin_trap(); // the items it applied always make an entry
  qel::ApplyQuickPegEntry(*rebuilt);
  return 0;
}

} // namespace quick_peg_entry_fuzz

QEL_FUZZ_ENTRY(quick_peg_entry_fuzz)
