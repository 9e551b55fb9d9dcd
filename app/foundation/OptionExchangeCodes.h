#pragma once
// One-letter codes of the option exchanges as option quotes carry them.
#include <map>
#include <string>

namespace qel {

// Fills the map with the 15 exchanges and their letters (existing entries
// of the same names are replaced).
void BuildExchangeLetterMap(std::map<std::string, char> &codes);

} // namespace qel
