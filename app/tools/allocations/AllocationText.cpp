/*
 * Cuts record text into lines, words and trimmed fields for the allocation readers. Returned views
 * point into the caller's characters, and the Next functions advance the caller's view, so the
 * string behind it must outlive them.
 */
#include "app/tools/allocations/AllocationText.h"

namespace qel::alloc_text {

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n'))
    text.remove_suffix(1);
  // The cast keeps bytes from 0x80 up, which are negative in a signed char, from counting as below
  // '!'.
  while (!text.empty() && static_cast<unsigned char>(text.front()) < '!')
    text.remove_prefix(1);
  return text;
}

std::string NextWord(std::string_view &text, char delimiter, size_t limit) {
  const size_t end = text.find(delimiter);
  const std::string_view word = text.substr(0, end);
  // The whole word is passed even when limit cuts the copy: "ABCDEFGHI X" with limit 7 gives
  // "ABCDEFG" and leaves "X".
  text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  return std::string(word.substr(0, limit));
}

std::string_view NextLine(std::string_view &text) {
  const size_t end = text.find('\n');
  const std::string_view line = text.substr(0, end);
  text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  return line;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size())
    return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char a = text[i];
    char b = prefix[i];
    if (a >= 'A' && a <= 'Z')
      a = static_cast<char>(a - 'A' + 'a');
    if (b >= 'A' && b <= 'Z')
      b = static_cast<char>(b - 'A' + 'a');
    if (a != b)
      return false;
  }
  return true;
}

} // namespace qel::alloc_text
