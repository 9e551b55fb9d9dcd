// Query topic names come from downstream clients: the parser may not crash,
// and what it accepts keeps every field within its bound and reads back from
// the name it came from.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "libdov/pubsub/ps5/Ps5Query.h"

#include "fuzz/FuzzTarget.h"

namespace ps5_query_name_fuzz {
int TestOneInput(const uint8_t *data, size_t size) {
  const std::string_view name(reinterpret_cast<const char *>(data), size);
  dov::QueryTopicName q;
  if (!dov::ParseQueryTopicName(q, name))
    return 0;
  if (q.symbol.empty() || q.request_id.empty() || q.symbol.size() > dov::kTarv5MaxSymbol ||
      q.request_id.size() > dov::kTarv5MaxIdText || q.begin.size() > dov::kTarv5MaxSymbol ||
      q.end.size() > dov::kTarv5MaxSymbol || q.count_text.size() > dov::kTarv5MaxSymbol)
    __builtin_trap();
  const std::string prefix = q.symbol + "|" + q.request_id;
  if (name.substr(0, prefix.size()) != prefix)
    __builtin_trap();
  return 0;
}

} // namespace ps5_query_name_fuzz

QEL_FUZZ_ENTRY(ps5_query_name_fuzz)
