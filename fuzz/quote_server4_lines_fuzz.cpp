// The local option quote server reads its updates file and standard input
// one line at a time. Any line is either refused with a reason or read into
// a payload that the option record takes whole.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/marketdata/securities/Tarv4Records.h"
#include "tools/peers/quote4/QuoteServer4.h"

#include "fuzz/FuzzTarget.h"

namespace quote_server4_lines_fuzz {
int TestOneInput(const uint8_t *data, size_t size) {
  if (size > 4096)
    return 0;
  const std::string line(reinterpret_cast<const char *>(data), size);
  qel::tools::QuoteServer4Line parsed;
  std::string error;
  if (!qel::tools::ParseQuoteServer4Line(line, parsed, error)) {
    if (error.empty())
      __builtin_trap();
    return 0;
  }
  if (parsed.kind != qel::tools::QuoteServer4Line::kRecord)
    return 0;
  if (parsed.topic.empty() || parsed.topic.size() > 255)
    __builtin_trap();
  qel::Tarv4UpdateCounter counter;
  qel::CTarv4Option record(parsed.topic, counter, [] { return 0.0; });
  if (!record.Decode(parsed.payload.data(), static_cast<int32_t>(parsed.payload.size()), counter.Next()))
    __builtin_trap();
  return 0;
}

} // namespace quote_server4_lines_fuzz

QEL_FUZZ_ENTRY(quote_server4_lines_fuzz)
