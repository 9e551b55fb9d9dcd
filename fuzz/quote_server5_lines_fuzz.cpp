// The local time-and-sales server reads its updates and history files and
// standard input one line at a time. Any line is either refused with a
// reason or read into a record that encodes and decodes back the same.
#include <cstddef>
#include <cstdint>
#include <string>

#include "libdov/pubsub/common/BinaryMessage.h"
#include "libdov/pubsub/ps5/Tarv5Data.h"
#include "tools/peers/quote5/QuoteServer5.h"

#include "fuzz/FuzzTarget.h"

namespace quote_server5_lines_fuzz {
int TestOneInput(const uint8_t *data, size_t size) {
  if (size > 4096)
    return 0;
  const std::string line(reinterpret_cast<const char *>(data), size);
  qel::tools::QuoteServer5Line parsed;
  std::string error;
  if (!qel::tools::ParseQuoteServer5Line(line, parsed, error)) {
    if (error.empty())
      __builtin_trap();
    return 0;
  }
  if (parsed.kind != qel::tools::QuoteServer5Line::kRecord)
    return 0;
  if (parsed.symbol.empty() || parsed.symbol.size() > 63)
    __builtin_trap();
  std::string bytes;
  if (!qel::tools::EncodeHistoryRecord(parsed.record, bytes) || bytes.size() < 2)
    __builtin_trap();
  // What the station's dispatch does with the record of a reply.
  dov::CTarv5Data back(parsed.symbol);
  dov::BinaryMessageReader reader(bytes.data() + 2, static_cast<int32_t>(bytes.size() - 2));
  if (!back.Decode(static_cast<uint8_t>(bytes[0]), static_cast<uint8_t>(bytes[1]), reader))
    __builtin_trap();
  return 0;
}

} // namespace quote_server5_lines_fuzz

QEL_FUZZ_ENTRY(quote_server5_lines_fuzz)
