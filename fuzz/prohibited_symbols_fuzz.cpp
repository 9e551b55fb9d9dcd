// The router's prohibited-symbols element takes any text without harm, and
// what it lets into the list never holds a list separator.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/document/commands/ProhibitedSymbols.h"
#include "fuzz/QuietTrace.h"

#include "fuzz/FuzzTarget.h"

namespace prohibited_symbols_fuzz {
int TestOneInput(const uint8_t *data, size_t size) {
  fuzz::QuietTrace();
  const std::string text(reinterpret_cast<const char *>(data), size);
  const qel::ProhibitedSymbolsReading reading = qel::ReadProhibitedSymbols(text, "B12", "JOE");
  for (const std::string &symbol : reading.symbols) {
    if (symbol.empty() || symbol.find_first_of(",|") != std::string::npos)
      std::abort();
  }
  return 0;
}

} // namespace prohibited_symbols_fuzz

QEL_FUZZ_ENTRY(prohibited_symbols_fuzz)
