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

// Sets the symbol fields a live leg and a template leg share from the text:
// a plain symbol, or an option symbol read whole (the template's form also
// needs its open/close word). False when an option text does not read: the
// option fields then stay cleared and the names keep what they held, and the
// caller logs it.
template <class Leg> bool ApplyPairSymbol(Leg &leg, const std::string &text, bool needOpenClose) {
  leg.m_symbol = text;
  leg.m_putCall = 0;
  leg.m_expiryDay = 0;
  leg.m_expiryMonth = 0;
  leg.m_expiryYear = 0;
  leg.m_strike = 0;
  leg.m_openClose = 0;
  leg.m_isOption = 0;
  if (!IsPairOptionSymbol(text)) {
    leg.m_root = text;
    leg.m_underscoreSymbol = text;
    leg.m_displaySymbol = text;
    leg.m_contractSize = 1;
    return true;
  }
  const auto parts = ReadPairOptionSymbol(text);
  if (!parts || (needOpenClose && !parts->hasFifthToken))
    return false;
  leg.m_putCall = parts->putCall;
  leg.m_expiryDay = parts->expiryDay;
  leg.m_expiryMonth = parts->expiryMonth;
  leg.m_expiryYear = parts->expiryYear;
  leg.m_strike = parts->strike;
  leg.m_root = parts->root;
  leg.m_openClose = parts->openClose;
  leg.m_underscoreSymbol = parts->underscoreSymbol;
  leg.m_displaySymbol = parts->displaySymbol;
  leg.m_contractSize = 100;
  leg.m_isOption = 1;
  return true;
}

} // namespace qel
