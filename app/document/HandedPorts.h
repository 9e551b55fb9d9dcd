#pragma once
// One port the program hands the document or the frame at start-up, as its
// holder reports it: the program's start-up table of its wiring gives each
// its filler and checks that every port a built window or service needs was
// filled.
#include <string>
#include <vector>

namespace qel {

struct HandedPort {
  std::string port{};
  bool filled = false;
};

using HandedPorts = std::vector<HandedPort>;

} // namespace qel
