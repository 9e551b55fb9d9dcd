/*
 * Turns a price into the echo's fixed six-decimal text by printing more digits than needed and
 * then trimming the text itself.
 */
#include "app/orders/conditional/ConditionalEcho.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "libdov/text/NumberText.h"

namespace qel {

std::string FormatEchoPrice(double value) {
  if (value == 0)
    return "_";
  const double moved = value + (value < 0 ? -0.0000005 : 0.0000005);
  // "%.11f" of a double fits in a few hundred characters at most.
  std::vector<char> buffer(static_cast<size_t>(std::snprintf(nullptr, 0, "%.11f", moved)) + 1);
  std::snprintf(buffer.data(), buffer.size(), "%.11f", moved);
  std::string text(buffer.data());
  const size_t point = text.find('.');
  if (point != std::string::npos) {
    // For 2 the buffer holds "2.00000050000"; dropping zeros leaves "2.0000005", and the cut at
    // seven characters from the point gives "2.000000".
    while (!text.empty() && text.back() == '0')
      text.pop_back();
    if (text.size() > point + 7)
      text.resize(point + 7);
    if (!text.empty() && text.back() == '.')
      text.pop_back();
  }
  // The sign comes off first, so the separators are placed among digits only.
  const bool negative = !text.empty() && text.front() == '-';
  if (negative)
    text.erase(0, 1);
  dov::InsertThousandsSeparators(text);
  return negative ? "(" + text + ")" : text;
}

} // namespace qel
