#pragma once
// The pairs' settings store over the program's settings file. A section is
// read with one pass over the file, whatever its size.
#include "app/tools/pairs/PairServices.h"

namespace qel {

class IniPairSettings : public PairSettingsStore {
public:
  std::vector<std::pair<std::string, std::string>> ReadSection(const std::string &section) override;
  std::string GetString(const std::string &section, const std::string &key, const std::string &defaultValue) override;
  bool WriteString(const std::string &section, const std::string &key, const std::string &value) override;
};

} // namespace qel
