#pragma once
// What the one-series option ladder ("OptionPointNClickLite", opened through
// the window port) is asked to show: the underlying, the option root and the
// series (any may be empty), the account to show them for (empty: the
// ladder's default) and the master (parent) order its ticket works, by the
// parent's key (empty: none).
#include <string>
#include <variant>

#include "app/foundation/WindowKind.h"

namespace qel {

struct OptionLadderOpen {
  std::string underlying{};
  std::string optionBase{};
  std::string series{};
  std::string account{};
  std::string masterKey{};
};

// The ladders' kind: nothing makes an empty ladder.
inline constexpr WindowKind<std::variant<NoWindowRecord, OptionLadderOpen>> kOptionPointNClickLiteKind{
    "OptionPointNClickLite"};

} // namespace qel
