// Option, future and currency quote payloads come from the quote server as
// binary blocks. Any bytes decode into an option record without harm (a
// malformed payload changes nothing), and whatever was applied encodes for
// every interest mask into a message that decodes again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/marketdata/securities/Tarv4Records.h"

#include "fuzz/FuzzTarget.h"

namespace tarv4_record_fuzz {
int TestOneInput(const uint8_t *data, size_t size) {
  if (size > (1u << 20))
    return 0;
  qel::Tarv4UpdateCounter counter;
  qel::CTarv4Option record("IBM_CALL_JAN18_150", counter, [] { return 0.0; });
  const uint32_t before = record.Newest();
  const bool ok = record.Decode(data, static_cast<int32_t>(size), counter.Next());
  if (!ok && (record.Newest() != before || record.Options().Count() != 0))
    __builtin_trap();

  for (uint32_t mask : {0x40u, 0xFFu, 0x70000u, 0xFFFFFFFFu}) {
    std::string message;
    const uint32_t newest = record.Encode(message, 0, mask);
    if (newest > counter.Current())
      __builtin_trap();
    if (message.empty())
      continue;
    qel::CTarv4Option copy("IBM_CALL_JAN18_150", counter, [] { return 0.0; });
    const size_t head = 1 + 2 + record.GetName().size();
    if (message.size() < head || !copy.Decode(message.data() + head, static_cast<int32_t>(message.size() - head), 1))
      __builtin_trap();
  }
  record.ClearUnsupplied(0x40);

  qel::CTarv4Option probe("XYZ", counter, [] { return 1.0; });
  probe.Decode(data, static_cast<int32_t>(size), counter.Next());
  return 0;
}

} // namespace tarv4_record_fuzz

QEL_FUZZ_ENTRY(tarv4_record_fuzz)
