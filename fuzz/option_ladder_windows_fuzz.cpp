// The ladder windows' saved state takes any text without harm: the restore
// list gives only window keys, each once and none already open, and a
// window's section gives back only a series that hangs on its base and
// underlying. Input: the restore list, then the section's underlying,
// option base and series, one a line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/trading/OptionLadder.h"
#include "fuzz/QuietTrace.h"

#include "fuzz/FuzzTarget.h"

namespace option_ladder_windows_fuzz {
int TestOneInput(const uint8_t *data, size_t size) {
  fuzz::QuietTrace();
  const std::string text(reinterpret_cast<const char *>(data), size);
  std::vector<std::string> lines(4);
  size_t at = 0;
  for (std::string &line : lines) {
    const size_t end = std::min(text.find('\n', at), text.size());
    if (at < text.size())
      line = text.substr(at, end - at);
    at = end + 1;
  }
  const std::vector<std::string> open = {"Window1"};
  const std::vector<std::string> keys = qel::ParseLadderRestoreList(lines[0], open);
  for (size_t i = 0; i < keys.size(); ++i) {
    if (!qel::IsLadderWindowKey(keys[i]) || keys[i] == "Window1")
      std::abort();
    for (size_t j = 0; j < i; ++j)
      if (keys[j] == keys[i])
        std::abort();
  }
  if (qel::ParseLadderRestoreList(qel::JoinLadderRestoreList(keys), open) != keys)
    std::abort();
  const qel::LadderWindowSeries series = qel::ReadLadderWindowSeries(lines[1], lines[2], lines[3]);
  if ((!series.optionBase.empty() && series.underlying.empty()) ||
      (!series.series.empty() && series.optionBase.empty()))
    std::abort();
  if (!series.series.empty()) {
    const auto parts = qel::SplitLadderSeries(series.series);
    if (!parts || parts->root != series.optionBase || qel::JoinLadderSeries(*parts) != series.series)
      std::abort();
  }
  return 0;
}

} // namespace option_ladder_windows_fuzz

QEL_FUZZ_ENTRY(option_ladder_windows_fuzz)
