#pragma once
// One accepted line of a list import: what the list manager hands the list
// editor for review before anything becomes a list.
#include <string>

namespace qel {

struct ListImportRow {
  char side = 0;        // B, C, S, H or X
  double quantity = 0;  // above 0
  std::string price;    // the normal price text, or empty for none
  std::string symbol;   // upper case, as written
  std::string clOrdId;  // trimmed
  std::string strategy; // trimmed; empty or the name of a strategy template
  bool operator==(const ListImportRow &) const = default;
};

} // namespace qel
