// A template file of any bytes reads without harm, and what the map writes
// back reads again as the same map: every value is one line (no carriage
// return or line feed survives the reader), no line passes 510 characters,
// and the typed readings of any value are numbers.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "app/tools/strategy/StrategyTemplateManager.h"
#include "fuzz/QuietTrace.h"
#include "fuzz/ScratchFolder.h"

#include "fuzz/FuzzTarget.h"

namespace strategy_template_fuzz {
int TestOneInput(const uint8_t *data, size_t size) {
  fuzz::QuietTrace();
  const fuzz::InScratchFolder here;
  {
    std::ofstream out("input.StrategyTemplate", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
  }
  qel::StrategyPropertyMap read;
  if (read.ReadFromFile("input.StrategyTemplate") != 0)
    __builtin_trap();
  for (const auto &[name, property] : read.Items()) {
    if (name.empty() || property.Name != name || name.find('=') != std::string::npos ||
        name.find('\n') != std::string::npos || name.find('\0') != std::string::npos)
      __builtin_trap();
    if (property.Value.find_first_of(std::string("\r\n\0", 3)) != std::string::npos)
      __builtin_trap();
    if (name.size() + 1 + property.Value.size() > 510)
      __builtin_trap();
    if (!std::isfinite(property.GetDouble()))
      __builtin_trap();
    (void)property.GetInt();
  }

  if (read.WriteToFile("output.StrategyTemplate") != 0)
    __builtin_trap();
  qel::StrategyPropertyMap again;
  if (again.ReadFromFile("output.StrategyTemplate") != 0)
    __builtin_trap();
  if (again.Count() != read.Count())
    __builtin_trap();
  for (const auto &[name, property] : read.Items()) {
    auto found = again.Items().find(name);
    if (found == again.Items().end() || found->second.Value != property.Value)
      __builtin_trap();
  }
  return 0;
}

} // namespace strategy_template_fuzz

QEL_FUZZ_ENTRY(strategy_template_fuzz)
