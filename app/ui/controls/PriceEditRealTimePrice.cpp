/*
 * Maps a typed letter to a live-price word by looking at the text already in the field. OnChar
 * asks RealTimePriceWord first and hands the key to CPriceEdit only when no word results, so 'm'
 * still gives "MKT" there.
 */
#include "app/ui/controls/PriceEditRealTimePrice.h"

#include <cctype>

namespace qel {

namespace {

char LastUpper(const std::string &text) {
  return text.empty() ? '\0' : static_cast<char>(std::toupper(static_cast<unsigned char>(text.back())));
}

std::string Upper(std::string text) {
  for (char &c : text)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

} // namespace

std::optional<std::string> RealTimePriceWord(const std::string &text, uint32_t ch) {
  // Keeps the value within the range std::toupper accepts.
  if (ch > 0x7F)
    return std::nullopt;
  const char last = LastUpper(text);
  switch (std::toupper(static_cast<int>(ch))) {
  case 'B': {
    // "O" alone or after a blank starts "OB" (on the book).
    const bool o_word = last == 'O' && (text.size() == 1 || text[text.size() - 2] == ' ');
    if (last == 'A' || o_word)
      return std::nullopt;
    return "BID";
  }
  case 'A':
    if (last == 'L' || last == 'C' || last == 'E')
      return std::nullopt;
    return "ASK";
  case 'L':
    // After 'C' the letter passes through, so "CLO" can be spelled by hand.
    if (last == ' ' || last == 'C')
      return std::nullopt;
    return "LAST";
  case 'I':
    return "MID";
  case 'C': {
    const std::string upper = Upper(text);
    // The first word found replaces everything: "MKT LAST" becomes "LAST CLO". Without one,
    // CPriceEdit adds CLO to a plain number.
    for (const char *word : {"BID", "ASK", "LAST", "MID"})
      if (upper.find(word) != std::string::npos)
        return std::string(word) + " CLO";
    return std::nullopt;
  }
  default:
    return std::nullopt;
  }
}

bool CPriceEditRealTimePrice::OnChar(uint32_t ch, uint32_t key_data) {
  std::optional<std::string> word = RealTimePriceWord(GetWindowText(), ch);
  if (!word)
    return CPriceEdit::OnChar(ch, key_data);
  SetWindowText(*word);
  SetSel(0, -1);
  return true;
}

} // namespace qel
