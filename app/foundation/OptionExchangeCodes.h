#pragma once
// One-letter codes of the option exchanges as option quotes carry them. The
// one table: the route letters and the option records both read it.
#include <map>
#include <string>

namespace qel {

// Exchange name -> one-letter code, the 15 exchanges.
std::map<std::string, char> BuildOptionExchangeCodes();

} // namespace qel
