/*
 * Scans the text once and stops at the first byte a router message cannot carry; empty text
 * passes.
 */
#include "app/foundation/RouterSafeText.h"

namespace qel {

bool IsRouterSafeText(std::string_view text, RouterTextBlanks blanks) {
  for (const char ch : text) {
    // Unsigned, so that bytes above 127 do not turn negative and fall below 0x20.
    const auto byte = static_cast<unsigned char>(ch);
    if (byte < 0x20 || byte == 0x7F || ch == '"' || ch == '<' || ch == '>' || ch == '&')
      return false;
    if (ch == ' ' && blanks == RouterTextBlanks::kRefused)
      return false;
  }
  return true;
}

} // namespace qel
