// Stock quote updates come from the quote server as tagged-field text. Any
// bytes merge into a stock quote record without harm, as a keyed update and
// as a bare record text, and whatever they merged encodes, clones and merges
// into the root record as well.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "libdov/pubsub/common/Tarv3Records.h"

#include "fuzz/FuzzTarget.h"

namespace tarv3_merge_fuzz {
int TestOneInput(const uint8_t *data, size_t size) {
  const std::string_view text(reinterpret_cast<const char *>(data), size);

  dov::Tarv3Quotes root("ROOT");
  dov::Tarv3Security *record = root.FindOrCreate("ABC");
  record->DecodeText(text, 5);
  dov::xxTextReader reader(text);
  record->Decode(reader, 6);
  if (reader.Position() < 0 || static_cast<size_t>(reader.Position()) > size)
    __builtin_trap();

  uint32_t threshold = 0;
  auto encoded = record->EncodeText(threshold, 0xffffffff);
  if (encoded && threshold > 6)
    __builtin_trap();
  dov::RecordRef<dov::xxIObject> clone(record->Clone());

  dov::xxTextReader rootReader(text);
  root.Decode(rootReader, 7);
  return 0;
}

} // namespace tarv3_merge_fuzz

QEL_FUZZ_ENTRY(tarv3_merge_fuzz)
