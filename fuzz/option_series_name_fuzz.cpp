// The option chain's series-name reader takes any text without harm: what it
// reads has a root, a month of the year and a strike that is a non-negative
// number, its expiry key turns back into the code it came from, and the
// series index answers for it.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/trading/options/OptionSeriesIndex.h"
#include "fuzz/QuietTrace.h"

#include "fuzz/FuzzTarget.h"

namespace option_series_name_fuzz {
int TestOneInput(const uint8_t *data, size_t size) {
  fuzz::QuietTrace();
  const std::string text(reinterpret_cast<const char *>(data), size);
  const auto name = qel::ReadOptionSeriesName(text);
  qel::OptionSeriesIndex index;
  if (!name) {
    if (index.AddSymbol(text))
      std::abort();
    return 0;
  }
  const int month = name->expiryKey / 100 % 100;
  if (name->root.empty() || month < 1 || month > 12 || !(name->strike >= 0) || !std::isfinite(name->strike))
    std::abort();
  if (qel::OptionExpiryCode(name->expiryKey) != name->expiryCode)
    std::abort();
  if (!index.AddSymbol(text))
    std::abort();
  // A lone series has no neighbours.
  if (!index.NextStrike(name->root, name->expiryCode, name->strikeText).empty() ||
      !index.PrevExpiry(name->root, name->strikeText, name->expiryCode).empty())
    std::abort();
  return 0;
}

} // namespace option_series_name_fuzz

QEL_FUZZ_ENTRY(option_series_name_fuzz)
