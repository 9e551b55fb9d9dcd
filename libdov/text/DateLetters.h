#pragma once
// The three-letter date code at the head of every ClOrdID: year index, month
// and day of month, each one character of kDateLetterAlphabet.
#include <string>

namespace dov {

// The alphabet holds 'u' where 'q' would stand (positions 52 and 56), so it
// has no 'q'. ClOrdIDs the router already holds were made with it, so it
// stays: the years 2042 and 2046 share the letter 'u', and 'u' reads back as
// 2042.
inline constexpr char kDateLetterAlphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopurstuvwxyz";

// Year index: the year less 1900 when above 1900 (two-digit years are taken
// as they are), then less 90 from 90 on, else plus 10: 1990 is 0, 2000 is 10.
// A year index, month or day out of 0..60, 0..12, 0..31 gives "".
std::string EncodeDateLetters(int year, int month, int day);

// YYMMDD of a date code (1990..1999 from index 0..9, 2000 on from 10), 0 for
// a null, short or invalid text. Only the first three characters count.
long DecodeDateLetters(const char *text);

} // namespace dov
