// An account's "ActConfig_" section comes back from the settings file as the
// trader (or anyone with the file) left it. Any text reads without harm: a
// record that reads holds only choices in their ranges, a refused one is
// empty and not valid, and a record read back from what it saves is the same.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "app/trading/pnc/ActConfig.h"

#include "fuzz/FuzzTarget.h"

namespace act_config_section_fuzz {

// "key=value" lines, as the section holds them.
std::map<std::string, std::string> Lines(const std::string &text) {
  std::map<std::string, std::string> lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos)
      end = text.size();
    const std::string line = text.substr(start, end - start);
    const size_t equals = line.find('=');
    if (equals != std::string::npos)
      lines[line.substr(0, equals)] = line.substr(equals + 1);
    start = end + 1;
  }
  return lines;
}

int TestOneInput(const uint8_t *data, size_t size) {
  const std::map<std::string, std::string> lines = Lines(std::string(reinterpret_cast<const char *>(data), size));
  const auto lookup = [&](const std::map<std::string, std::string> &from) {
    return [&from](const char *key) {
      const auto it = from.find(key);
      return it == from.end() ? std::string() : it->second;
    };
  };
  qel::ActConfig config;
  if (!config.Read(lookup(lines))) {
    if (config.valid != 0 || !config.contra.empty() || !config.ourGiveUp.empty())
      __builtin_trap();
    return 0;
  }
  const auto inRange = [](int value, int max) { return value >= 0 && value <= max; };
  if (!inRange(config.valid, 1) || !inRange(config.role, 1) || !inRange(config.clearingChoice, 2) ||
      !inRange(config.clear, 1) || !inRange(config.report, 1))
    __builtin_trap();
  const std::map<std::string, std::string> saved = {{"IsValid", std::to_string(config.valid)},
                                                    {"Role", std::to_string(config.role)},
                                                    {"Contra", config.contra},
                                                    {"AGUSQR", std::to_string(config.clearingChoice)},
                                                    {"clear", std::to_string(config.clear)},
                                                    {"report", std::to_string(config.report)},
                                                    {"ourGiveUp", config.ourGiveUp},
                                                    {"contraGiveUp", config.contraGiveUp}};
  qel::ActConfig again;
  if (!again.Read(lookup(saved)) || again.valid != config.valid || again.role != config.role ||
      again.clearingChoice != config.clearingChoice || again.contra != config.contra ||
      again.contraGiveUp != config.contraGiveUp)
    __builtin_trap();
  return 0;
}

} // namespace act_config_section_fuzz

QEL_FUZZ_ENTRY(act_config_section_fuzz)
