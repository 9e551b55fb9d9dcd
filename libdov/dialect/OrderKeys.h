#pragma once
// How every sender and applier names orders: the order key (date code,
// branch and sequence) under which the order collection files an order, the
// date code alone, the branch-sequence key of good-till orders, the
// time-of-day text and the short-sale locate code.
#include <array>
#include <string>
#include <string_view>

#include "libdov/dialect/ZovevOrder.h"

namespace dov {

// The date code alphabet of order keys. It differs from the ClOrdID's
// (kDateLetterAlphabet) at position 52, 'q' here and 'u' there, so the two
// codes disagree for the year 2042 only.
inline constexpr char kOrderKeyDateAlphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_";

// Date as yymmdd (years below 50 are 20xx) or yyyymmdd: "Y1F-ABC-12", with
// "!SEQ!" for a sequence below 1; at most 35 characters. A year outside 1990
// to 2050 codes as '0'.
std::string FormatOrderKey(long date, const char *branch, long sequence);
// The same key written into a buffer, for lookups that need no string; the
// view is of the buffer.
using OrderKeyBuffer = std::array<char, 35>;
std::string_view FormatOrderKey(long date, const char *branch, long sequence, OrderKeyBuffer &buffer);
// The three date-code characters alone; years are kept within 1990 to 2050
// (a later year gives 'y').
std::string FormatDateCode(long date);
// "%02d:%02d:%02d" of HHMMSS up to 239999, else HHMMSSmmm with ".%03ld".
std::string FormatTimeOfDay(long time);
// Branch, '-', sequence: the key of good-till orders.
std::string FormatBranchSequenceKey(const std::string &branch, long sequence);
std::string FormatReportBranchSequenceKey(const ZovevReport &report);

// Fills the 36 characters A..Z0..9 of the locate code (no terminator).
char *InitOrderKeyAlphabet(char alphabet[36]);
// The four-character locate code of short sales for a date and two texts
// (letter case ignored); empty when both texts are empty. The same date and
// texts give the same code wherever it is made.
std::string MakeOrderKeyCode(const char alphabet[36], long date, const std::string &text_a, const std::string &text_b);
// MakeOrderKeyCode with today's New York date as yymmdd.
std::string MakeTodayOrderKey(const char alphabet[36], const std::string &text_a, const std::string &text_b);

} // namespace dov
