#pragma once
// Text a user types that travels inside a router message (a booth message, a
// locate code): the router's dialect puts it between double quotes and
// escapes nothing, so a character that could end the value or the element,
// or split a field, is refused when the dialog's OK is pressed.
#include <string_view>

namespace qel {

// True when every character may stand in a router message's value: no '"',
// '<', '>', '&', '=', and no control characters.
inline bool IsRouterFreeText(std::string_view text) {
  for (const char c : text) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F || c == '"' || c == '<' || c == '>' || c == '&' || c == '=')
      return false;
  }
  return true;
}

} // namespace qel
