#pragma once
// The word for a security kind letter as order texts and confirmations show it.
#include <string>

namespace qel {

// '$' "CURRENCY", 'C' "CALL", 'P' "PUT", 'S' "STOCK"; empty for any other letter.
std::string SecurityTypeName(char kind);

} // namespace qel
