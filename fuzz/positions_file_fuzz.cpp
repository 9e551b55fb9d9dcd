// The positions file reader on any bytes: it reads all of a file or stops
// at a line, and never reads past it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/positions/PositionFile.h"

#include "fuzz/FuzzTarget.h"

namespace positions_file_fuzz {
int TestOneInput(const uint8_t *data, size_t size) {
  const std::string_view text(reinterpret_cast<const char *>(data), size);
  std::vector<qel::PositionFileLine> lines;
  qel::PositionFileFault fault;
  const bool read = qel::ReadPositionsFile(
      text, [](const std::string &account) { return account.size() % 2 == 0; }, lines, fault);
  if (!read && (fault.lineNumber == 0 || !lines.empty()))
    __builtin_trap();
  for (const qel::PositionFileLine &line : lines)
    if (line.account.empty() || line.symbol.empty() || line.account.size() > 31 || line.symbol.size() > 63)
      __builtin_trap();
  return 0;
}

} // namespace positions_file_fuzz

QEL_FUZZ_ENTRY(positions_file_fuzz)
