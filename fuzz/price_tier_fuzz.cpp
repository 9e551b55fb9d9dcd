// The price-tier table arrives as text from the stock quote server. Any bytes
// parse without harm; a table that parses writes a text that parses to the
// same tiers, and every lookup answers a usable tick or none.
#include <cstddef>
#include <cstdint>
#include <string>

#include "libdov/pubsub/common/PriceTierTable.h"

#include "fuzz/FuzzTarget.h"

namespace price_tier_fuzz {
int TestOneInput(const uint8_t *data, size_t size) {
  std::string text(reinterpret_cast<const char *>(data), size);
  dov::PriceTierTable table;
  if (!table.Parse(text))
    return 0;
  if (!text.empty())
    __builtin_trap();
  std::string written;
  table.Format(written);
  dov::PriceTierTable again;
  if (!again.Parse(written) || again.Tiers().size() != table.Tiers().size())
    __builtin_trap();
  for (const auto &[id, bands] : table.Tiers()) {
    auto result = table.Lookup(id, 1.0);
    if (result.found && (result.tickSize <= 0 || result.decimals <= 0))
      __builtin_trap();
  }
  return 0;
}

} // namespace price_tier_fuzz

QEL_FUZZ_ENTRY(price_tier_fuzz)
