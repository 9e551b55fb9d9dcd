#pragma once
// How the pair windows are opened by kind: the template window on a
// template's window key with this record, the detail window on a pair's key.
#include <string>

#include "app/foundation/WindowKind.h"

namespace qel {

class Arb;

struct PairTemplateRequest {
  bool isNew = false;         // New: a fresh template on the window key
  std::string pairKey;        // the live pair's key ("" none)
  Arb *displayPair = nullptr; // the manager's display pair (not owned; null none)
  bool fromManager = false;   // manager set: New and Paste
};

struct PairTemplateOpen {
  std::string windowKey;
  PairTemplateRequest request{};
  const std::string *Text() const { return &windowKey; }
};
inline constexpr WindowKind<PairTemplateOpen> kPairTemplateWindowKind{"ArbitrageTemplate"};

} // namespace qel
