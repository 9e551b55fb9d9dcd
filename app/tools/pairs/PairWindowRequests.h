#pragma once
// How the pair windows are opened by kind: the template window on a
// template's window key (WindowRequest::argument) with this record as input,
// the detail window on a pair's key.
#include <string>

namespace qel {

class Arb;

inline constexpr const char *kPairTemplateWindowKind = "ArbitrageTemplate";

struct PairTemplateRequest {
  bool isNew = false;         // New: a fresh template on the window key
  std::string pairKey;        // the live pair's key ("" none)
  Arb *displayPair = nullptr; // the manager's display pair (not owned; null none)
  bool fromManager = false;   // manager set: New and Paste
};

} // namespace qel
