#pragma once
// What the one-series option ladder ("OptionPointNClickLite", opened through
// the window port) is asked to show: the underlying, the option root and the
// series (any may be empty) and the account to show them for (empty: the
// ladder's default).
#include <string>

namespace qel {

struct OptionLadderOpen {
  std::string underlying{};
  std::string optionBase{};
  std::string series{};
  std::string account{};
};

} // namespace qel
