#include "app/foundation/OptionExchangeCodes.h"

namespace qel {

void BuildExchangeLetterMap(std::map<std::string, char> &codes) {
  static const std::pair<const char *, char> kRows[] = {
      {"AMEX", 'A'},   {"BOX", 'B'},  {"CBOE", 'C'}, {"ISE", 'I'},    {"MIAX", 'M'},
      {"ISEGEM", 'H'}, {"OPRA", 'O'}, {"NSDQ", 'Q'}, {"NSDQBX", 'T'}, {"C2", 'W'},
      {"PHLX", 'X'},   {"BATS", 'Z'}, {"EDGX", 'E'}, {"ISEMER", 'J'}, {"PCX", 'P'},
  };
  for (const auto &[name, letter] : kRows)
    codes[name] = letter;
}

} // namespace qel
