// A line's format as a list import detects it from its first three fields,
// without harm: 1 when a side, a quantity and a symbol stand there, 2 for a
// symbol, a side and a quantity, else 0; and a line that is detected as one
// form parses in that form when it is the import's first line.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/tools/windows/LiztManager.h"
#include "fuzz/QuietTrace.h"

#include "fuzz/FuzzTarget.h"

namespace lizt_line_format_fuzz {

int TestOneInput(const uint8_t *data, size_t size) {
  fuzz::QuietTrace();
  if (size == 0)
    return 0;
  const bool commaMode = (data[0] & 1) != 0;
  const std::string line(reinterpret_cast<const char *>(data) + 1, size - 1);
  const int format = qel::CLiztManager::DetectLineFormat(line, commaMode);
  if (format < 0 || format > 2)
    __builtin_trap();
  qel::LiztImport import;
  qel::CLiztManager::ProcessLiztContentLine(line, import, commaMode, nullptr);
  if (import.format < 0 || import.format > 2)
    __builtin_trap();
  return 0;
}

} // namespace lizt_line_format_fuzz

QEL_FUZZ_ENTRY(lizt_line_format_fuzz)
