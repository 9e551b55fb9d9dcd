#include "platform/ui/controls/TextFit.h"

namespace plat {

namespace {

// Drops the last character, not the last byte: a cut never leaves half of a
// UTF-8 sequence behind.
void DropLastCharacter(std::string &text) {
  while (!text.empty()) {
    const auto byte = static_cast<unsigned char>(text.back());
    text.pop_back();
    if ((byte & 0xC0) != 0x80)
      return;
  }
}

} // namespace

std::string FitCellText(const std::string &text, int available, const TextWidth &width) {
  std::string fitted = text;
  bool cut = false;
  while (!fitted.empty() && width(fitted) > available - 8) {
    DropLastCharacter(fitted);
    cut = true;
  }
  if (!cut)
    return fitted;
  DropLastCharacter(fitted);
  return fitted + "...";
}

} // namespace plat
