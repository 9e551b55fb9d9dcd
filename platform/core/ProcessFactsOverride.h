#pragma once
// Private to platform/core and its testing library: the facts a test put in
// place of the system's answers (including where the registry's hives are).
// The production code only reads them.
#include <string>

namespace plat {

struct ProcessFactsOverride {
  std::string module_file_name; // "" : the system's answer
  std::string computer_name;
  std::string user_name;
  int remote_session = -1;  // -1: the system's answer, 0 no, 1 yes
  std::string machine_hive; // "" : the default file of the hive
  std::string user_hive;
};

ProcessFactsOverride GetProcessFactsOverride();
void SetProcessFactsOverride(const ProcessFactsOverride &facts);

} // namespace plat
