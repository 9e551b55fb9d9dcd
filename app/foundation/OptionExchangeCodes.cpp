/*
 * Builds the table of one-letter option exchange codes anew on each call, so a caller owns its own
 * copy.
 */
#include "app/foundation/OptionExchangeCodes.h"

namespace qel {

std::map<std::string, char> BuildOptionExchangeCodes() {
  return {{"AMEX", 'A'},   {"BOX", 'B'},  {"CBOE", 'C'}, {"ISE", 'I'},    {"MIAX", 'M'},
          {"ISEGEM", 'H'}, {"OPRA", 'O'}, {"NSDQ", 'Q'}, {"NSDQBX", 'T'}, {"C2", 'W'},
          {"PHLX", 'X'},   {"BATS", 'Z'}, {"EDGX", 'E'}, {"ISEMER", 'J'}, {"PCX", 'P'}};
}

} // namespace qel
