/*
 * Turns a security kind letter into its word by exact match, so 'c' gives an empty string.
 */
#include "app/foundation/SecurityTypeName.h"

namespace qel {

std::string SecurityTypeName(char kind) {
  switch (kind) {
  case '$':
    return "CURRENCY";
  case 'C':
    return "CALL";
  case 'P':
    return "PUT";
  case 'S':
    return "STOCK";
  default:
    return {};
  }
}

} // namespace qel
