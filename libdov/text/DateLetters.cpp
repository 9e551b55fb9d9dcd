/*
 * Converts between a date and its three letters by using positions in the alphabet as numbers.
 */
#include "libdov/text/DateLetters.h"

#include <cstring>

namespace dov {
namespace {

// Leaves out the terminating null, giving 62 letters.
constexpr int kAlphabetSize = sizeof(kDateLetterAlphabet) - 1;

int LetterPosition(char c) {
  const char *found = c == '\0' ? nullptr : static_cast<const char *>(memchr(kDateLetterAlphabet, c, kAlphabetSize));
  return found ? static_cast<int>(found - kDateLetterAlphabet) : 0;
}

} // namespace

std::string EncodeDateLetters(int year, int month, int day) {
  int y = year > 1900 ? year - 1900 : year;
  y = y >= 90 ? y - 90 : y + 10;
  if (y > 60 || y < 0 || month > 12 || month < 0 || day > 31 || day < 0)
    return {};
  return {kDateLetterAlphabet[y], kDateLetterAlphabet[month], kDateLetterAlphabet[day]};
}

long DecodeDateLetters(const char *text) {
  if (!text)
    return 0;
  size_t length = strnlen(text, 31);
  int position[3];
  // A missing character gets position 62, beyond any month or day, so short text ends as 0.
  for (size_t i = 0; i < 3; ++i)
    position[i] = i < length ? LetterPosition(text[i]) : kAlphabetSize;
  long year = position[0] <= 9 ? 90 + position[0] : position[0] - 10;
  long month = position[1];
  long day = position[2];
  if (year > 99 || month > 12 || day > 31)
    return 0;
  // "S1Q" has positions 28, 1 and 26: year 18, giving 180126.
  return (year * 100 + month) * 100 + day;
}

} // namespace dov
