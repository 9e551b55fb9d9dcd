#pragma once
// One accepted line of a list import, as the list manager reads it and the
// list editor shows it for review before the trader saves it as a list.
#include <string>

namespace qel {

struct ListImportRow {
  char side = 0;        // B, C, S, H or X
  double quantity = 0;  // the target quantity, above 0
  std::string price;    // the normal form of the tentative limit; empty for none
  std::string symbol;   // as written, upper case
  std::string clOrdId;  // trimmed
  std::string strategy; // trimmed; empty or a strategy template's name
  bool operator==(const ListImportRow &) const = default;
};

} // namespace qel
