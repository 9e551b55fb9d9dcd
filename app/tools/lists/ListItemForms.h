#pragma once
// The parts of a list item that order lists and order-list groups share: the
// side letters an item carries and how they meet an order's side text, and
// the forms of an item's symbol (stock, or option with root, put or call,
// expiry, strike and an opening or closing word).
#include <cstdint>
#include <string>

namespace qel {

// A new item's side: neither a buy nor a sell side, and matching no order.
inline constexpr char kNoListSide = ' ';

// "BUY", "BUY TO COVER", "SL", "SSHRT", "SSHRT EXEMPT"; empty for any other
// letter.
std::string SideToOrderText(char side);
// The side letter of an order's side text (any letter case); zero for a text
// that names none of the list sides.
char SideFromOrderText(const std::string &sideText, bool cover);
// Whether an order of that side text counts with the item's side: any order
// for side zero, buys for 'B' and 'C', sells for 'H', 'S' and 'X'; none for a
// blank side.
bool SideMatchesOrder(char side, const std::string &sideText);
bool IsBuyListSide(char side);
bool IsSellListSide(char side);

struct ListSymbolForms {
  std::string symbol; // as given, open/close word included
  std::string rootSymbol;
  std::string securitySymbol; // the item's key and its quote key
  std::string displaySymbol;
  int32_t multiplier = 1;
  bool isOption = false;
  int32_t putCall = 0; // 'C', 'P' or 0
  int32_t expiryDay = 0;
  int32_t expiryMonth = 0;
  int32_t expiryYear = 0;
  double strike = 0;
  char openClose = 0; // 'O', 'C' or 0
};

// Stores the text as the symbol and works out the other forms. False for an
// option text without root, expiry or strike: only `symbol` and the cleared
// option fields change then, and the caller logs the text.
bool SetListSymbol(ListSymbolForms &forms, const std::string &text);

// The item key an option symbol is also found under: the text without its
// "_OPEN" words (or, without any, its "_CLOSE" words); empty when the text is
// no option symbol or has neither word.
std::string ListSymbolWithoutOpenClose(const std::string &text);

} // namespace qel
