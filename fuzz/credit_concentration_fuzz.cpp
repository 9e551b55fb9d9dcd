// The concentration text comes from the credit-limit server: finding an
// entry must take any text without reading past it, and an entry found must
// read back the same when written out again.
//
// Input: the first byte is the symbol's length, the symbol follows, the rest
// is the text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "libdov/credit/CreditCheckAccount.h"

#include "fuzz/FuzzTarget.h"

namespace credit_concentration_fuzz {
int TestOneInput(const uint8_t *data, size_t size) {
  if (size == 0)
    return 0;
  const size_t symbol_size = data[0] < size - 1 ? data[0] : size - 1;
  const std::string symbol(reinterpret_cast<const char *>(data) + 1, symbol_size);
  const std::string text(reinterpret_cast<const char *>(data) + 1 + symbol_size, size - 1 - symbol_size);
  int bucket = 0;
  int64_t amount = 0;
  if (!dov::FindConcentrationEntry(text, symbol, bucket, amount))
    return 0;
  const std::string again = "|" + symbol + "[" + std::to_string(bucket) + "]=" + std::to_string(amount);
  int bucket2 = 0;
  int64_t amount2 = 0;
  if (!dov::FindConcentrationEntry(again, symbol, bucket2, amount2) || bucket2 != bucket || amount2 != amount)
    __builtin_trap();
  return 0;
}

} // namespace credit_concentration_fuzz

QEL_FUZZ_ENTRY(credit_concentration_fuzz)
