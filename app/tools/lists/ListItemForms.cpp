/*
 * Translates between the texts of orders and list files and the forms list items work with. One
 * half maps side letters to order side texts and decides whether an order's side fits an item's.
 * The other takes a symbol text apart: SetListSymbol splits an option text into tokens, reads
 * strike and expiry, and fills the forms only once both have been read. The functions share no
 * state; results go into the caller's ListSymbolForms or are returned.
 */
#include "app/tools/lists/ListItemForms.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <vector>

#include "app/foundation/SymbolUtil.h"
#include "libdov/text/NumberReaders.h"

namespace qel {

namespace {

// The lambda takes unsigned char because toupper is undefined for negative char values.
std::string UpperCopy(const std::string &text) {
  std::string upper = text;
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return upper;
}

// Tokens between underscores and blanks, empty runs skipped, as the option
// texts of the list files are written.
std::vector<std::string> SplitOptionTokens(const std::string &text, size_t most) {
  std::vector<std::string> tokens;
  size_t at = 0;
  while (at < text.size() && tokens.size() < most) {
    while (at < text.size() && (text[at] == '_' || text[at] == ' '))
      ++at;
    size_t end = at;
    while (end < text.size() && text[end] != '_' && text[end] != ' ')
      ++end;
    // Trailing separators leave an empty run here, which is not a token: "IBM_CALL__" yields just
    // IBM and CALL.
    if (end > at)
      tokens.push_back(text.substr(at, end - at));
    at = end;
  }
  return tokens;
}

int32_t ListMonthOf(const std::string &code) {
  static constexpr std::array<const char *, 12> kMonths = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                           "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  for (size_t i = 0; i < kMonths.size(); ++i)
    if (code == kMonths[i])
      return static_cast<int32_t>(i) + 1;
  return 0;
}

// Seven characters mean two leading day digits: 17JAN15 is day 17, month 1, year 15, while JAN15
// has day 0. An unknown month name is not a failure; it gives month 0.
bool ReadExpiry(const std::string &token, ListSymbolForms &forms) {
  std::string rest = token;
  int32_t day = 0;
  if (token.size() == 7) {
    const dov::NumberOr<int32_t> read = dov::ReadInt32InRange(token.substr(0, 2), "expiry day", 0, 31);
    if (!read)
      return false;
    day = *read;
    rest = token.substr(2);
  }
  int32_t year = 0;
  if (rest.size() > 3) {
    const dov::NumberOr<int32_t> read = dov::ReadInt32InRange(rest.substr(3), "expiry year", 0, 9999);
    if (!read)
      return false;
    year = *read;
  }
  // Written only after each number has been read, so a refused token leaves the forms untouched.
  forms.expiryDay = day;
  forms.expiryMonth = ListMonthOf(rest.substr(0, 3));
  forms.expiryYear = year;
  return true;
}

} // namespace

std::string SideToOrderText(char side) {
  switch (side) {
  case 'B':
    return "BUY";
  case 'C':
    return "BUY TO COVER";
  case 'S':
    return "SL";
  case 'H':
    return "SSHRT";
  case 'X':
    return "SSHRT EXEMPT";
  default:
    return {};
  }
}

// The cover flag matters only for a plain BUY. MINUS and PLUS are not kept in the letter, so "SL
// PLUS" comes back from SideToOrderText as "SL".
char SideFromOrderText(const std::string &sideText, bool cover) {
  const std::string upper = UpperCopy(sideText);
  if (upper == "BUY")
    return cover ? 'C' : 'B';
  if (upper == "BUY MINUS")
    return 'B';
  if (upper == "BUY TO COVER")
    return 'C';
  if (upper == "SL" || upper == "SL PLUS")
    return 'S';
  if (upper == "SSHRT")
    return 'H';
  if (upper == "SSHRT EXEMPT")
    return 'X';
  return 0;
}

bool IsBuyListSide(char side) { return side == 'B' || side == 'C'; }
bool IsSellListSide(char side) { return side == 'H' || side == 'S' || side == 'X'; }

bool SideMatchesOrder(char side, const std::string &sideText) {
  if (side == 0)
    return true;
  // Searching inside the text lets "BUY MINUS" and "SL PLUS" match. The search is case-sensitive,
  // and the sell side needs two words because "SSHRT" does not contain "SL".
  if (IsBuyListSide(side))
    return sideText.find("BUY") != std::string::npos;
  if (IsSellListSide(side))
    return sideText.find("SL") != std::string::npos || sideText.find("SSHRT") != std::string::npos;
  return false;
}

bool SetListSymbol(ListSymbolForms &forms, const std::string &text) {
  forms.symbol = text;
  forms.isOption = false;
  forms.putCall = 0;
  forms.expiryDay = forms.expiryMonth = forms.expiryYear = 0;
  forms.strike = 0;
  forms.openClose = 0;
  // The search starts at position 1, so at least one character must precede the word. A text
  // without the closing underscore, such as "IBM_CALL", is taken as a stock symbol.
  const size_t call = text.find("_CALL_", 1);
  const size_t put = text.find("_PUT_", 1);
  if (call == std::string::npos && put == std::string::npos) {
    forms.rootSymbol = forms.securitySymbol = forms.displaySymbol = text;
    forms.multiplier = 1;
    return true;
  }
  const std::vector<std::string> tokens = SplitOptionTokens(text.substr(0, 32), 5);
  if (tokens.size() < 4)
    return false;
  const std::string &root = tokens[0];
  const std::string &kind = tokens[1];
  const std::string &expiry = tokens[2];
  const std::string &strike = tokens[3];
  // ReadExpiry fills a copy, so that a failure keeps the earlier root, security and display
  // symbols.
  ListSymbolForms parsed = forms;
  const dov::NumberOr<double> strikeValue = dov::ReadNonNegativePrice(strike, "strike");
  if (!strikeValue || !ReadExpiry(expiry, parsed))
    return false;
  forms = parsed;
  forms.putCall = kind == "CALL" ? 'C' : kind == "PUT" ? 'P' : 0;
  forms.strike = *strikeValue;
  // A missing fifth word counts as opening; a fifth word that is neither OPEN nor CLOSE leaves
  // openClose at 0.
  if (tokens.size() < 5 || tokens[4] == "OPEN")
    forms.openClose = 'O';
  else if (tokens[4] == "CLOSE")
    forms.openClose = 'C';
  forms.rootSymbol = root;
  // Rebuilt from the tokens, so the open or close word drops out and doubled separators collapse;
  // opening and closing texts of one option share this key.
  forms.securitySymbol = root + "_" + kind + "_" + expiry + "_" + strike;
  forms.displaySymbol = root + " " + kind + " " + expiry + " " + strike;
  forms.multiplier = 100;
  forms.isOption = true;
  return true;
}

std::string ListSymbolWithoutOpenClose(const std::string &text) {
  if (!IsOptionSymbol(text.c_str()))
    return {};
  auto removeAll = [](std::string value, const std::string &word) {
    // The search resumes at the erased position, not after it, because the following text has
    // moved up to there.
    for (size_t at = value.find(word); at != std::string::npos; at = value.find(word, at))
      value.erase(at, word.size());
    return value;
  };
  std::string stripped = removeAll(text, "_OPEN");
  if (stripped == text)
    stripped = removeAll(text, "_CLOSE");
  // An unchanged text returns empty, which tells FindListItem that a second lookup would be
  // pointless.
  return stripped == text ? std::string() : stripped;
}

} // namespace qel
