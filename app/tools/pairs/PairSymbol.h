#pragma once
// The option form of a pair leg's symbol ("IBM_CALL_19JAN18_150_OPEN"), read
// the same way for a template leg and a live leg, and the side codes' two
// kinds. Private to the pairs code.
#include <cstdint>
#include <optional>
#include <string>

namespace qel {

// Side codes of the order dialect: '1' buy and '3' buy minus buy; '2' sell,
// '4' sell plus, '5' sell short and '6' sell short exempt sell.
inline bool IsBuySideCode(int32_t side) { return side == '1' || side == '3'; }
inline bool IsSellSideCode(int32_t side) { return side == '2' || side == '4' || side == '5' || side == '6'; }

struct PairOptionSymbol {
  std::string root{};
  int32_t putCall = 0; // 'C', 'P' or 0
  int32_t expiryDay = 0;
  int32_t expiryMonth = 0;
  int32_t expiryYear = 0;
  double strike = 0;
  uint8_t openClose = 0; // 'O', 'C' or 0
  bool hasFifthToken = false;
  std::string underscoreSymbol{};
  std::string displaySymbol{};
};

// True when the text holds "_CALL_" or "_PUT_" after its first character.
bool IsPairOptionSymbol(const std::string &text);

// The parts of an option symbol: root, call/put word, date, strike and an
// optional open/close word, split at '_' and blanks. Nullopt when one of the
// first four is missing or the date or strike is no valid number (a day of 1
// to 31, a month code, a year, a strike of 0 or more); the caller logs it.
std::optional<PairOptionSymbol> ReadPairOptionSymbol(const std::string &text);

} // namespace qel
