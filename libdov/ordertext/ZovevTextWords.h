#pragma once
// Word tests shared by the ORDER, REPORT and ADMIN readers (private to
// ZovevText*.cpp).
#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "libdov/dialect/DovFix.h"
#include "libdov/text/NumberReaders.h"

namespace dov {
class ZovevWords;
} // namespace dov

namespace dov::zovev {

inline constexpr const char *kSource = "Zovev3";

inline bool Has(uint32_t flags, uint32_t bit) { return (flags & bit) != 0; }

// Whole-word comparison, letter case ignored. The words of the format are
// ASCII, so only ASCII letters are folded (as the C locale does), whatever
// locale the program runs in.
inline bool WordIs(std::string_view word, std::string_view expected) {
  if (word.size() != expected.size())
    return false;
  for (size_t i = 0; i < word.size(); ++i) {
    const auto a = static_cast<unsigned char>(word[i]);
    const auto b = static_cast<unsigned char>(expected[i]);
    if (a == b)
      continue;
    const unsigned folded = a | 0x20u;
    if (folded != (b | 0x20u) || folded - 'a' > 'z' - 'a')
      return false;
  }
  return true;
}

// Exact beginning.
inline bool BeginsWith(std::string_view word, std::string_view head) { return word.substr(0, head.size()) == head; }

inline bool Holds(std::string_view word, char c) { return word.find(c) != std::string_view::npos; }

// The leading integer of a word, as atol reads it (leading white space, a
// sign, the digits, the rest ignored); 0 when the word holds no number or one
// past 32 bits. Only for words where 0 means "none" (dates, times, contra
// numbers); counts and sequence numbers go through CountWord and
// SequenceWord, which refuse.
inline long ValueOfAnyWord(std::string_view word) {
  const auto read = ReadInt32(word, "word", ReadMode::kPrefix);
  return read ? *read : 0;
}

// The same, quick for the plain digits most words hold.
inline long Value(std::string_view word) {
  // A word that opens with a digit and is too short to overflow: the digits
  // up to the first other character, as atol would read them.
  if (!word.empty() && word.size() <= 9 && static_cast<unsigned char>(word[0] - '0') < 10) {
    long n = 0;
    for (char c : word) {
      const unsigned digit = static_cast<unsigned char>(c - '0');
      if (digit >= 10)
        break;
      n = n * 10 + static_cast<long>(digit);
    }
    return n;
  }
  return ValueOfAnyWord(word);
}

// One trace line naming the field of a refused number word.
void LogRefusedNumber(const NumberError &error);

// A word of one to nine plain digits, the most a count or sequence word
// holds: its value, which cannot pass 32 bits; nullopt for any other word
// (a sign, a blank, a point, another character or more digits), which the
// range-checked reader then reads or refuses.
inline std::optional<int32_t> PlainDigitsWord(std::string_view word) {
  if (word.empty() || word.size() > 9)
    return std::nullopt;
  int32_t n = 0;
  for (char c : word) {
    const unsigned digit = static_cast<unsigned>(static_cast<unsigned char>(c)) - '0';
    if (digit >= 10)
      return std::nullopt;
    n = n * 10 + static_cast<int32_t>(digit);
  }
  return n;
}

// A quantity or leaves word (its leading number, as atol reads it): refused,
// with a trace line, when it is no number, has a sign or passes 32 bits.
inline std::optional<int32_t> CountWord(std::string_view word, const char *field) {
  // Plain digits read as the range-checked reader reads them, without it.
  if (const std::optional<int32_t> plain = PlainDigitsWord(word))
    return plain;
  const auto read = ReadQuantity32(word, field, ReadMode::kPrefix);
  if (read)
    return *read;
  LogRefusedNumber(read.error());
  return std::nullopt;
}

// A sequence number word: 1 .. 2^31 - 1, refused (and logged) otherwise.
inline std::optional<int32_t> SequenceWord(std::string_view word, const char *field) {
  // Plain digits but 0 read as the range-checked reader reads them; 0 goes
  // to that reader, which refuses it.
  if (const std::optional<int32_t> plain = PlainDigitsWord(word); plain && *plain != 0)
    return plain;
  const auto read = ReadSequenceNumber(word, field, ReadMode::kPrefix);
  if (read)
    return *read;
  LogRefusedNumber(read.error());
  return std::nullopt;
}

inline std::string Cut(std::string_view text, size_t max) { return std::string(text.substr(0, max)); }

// The text cut to max characters, written into a record's own string: no
// string is made and moved in (the text may lie in that string).
inline void SetCut(std::string &to, std::string_view text, size_t max) {
  to.assign(text.data(), std::min(text.size(), max));
}

// A seven-character word of two digits and a letter ("15JAN24").
inline bool IsDatedWord(std::string_view word) {
  return word.size() == 7 && isdigit(static_cast<unsigned char>(word[0])) &&
         isdigit(static_cast<unsigned char>(word[1])) && isalpha(static_cast<unsigned char>(word[2]));
}

// Futures whose symbol ends in '1' or '2' followed by 'C' are the plain kind.
inline bool IsOtherFutureSymbol(std::string_view symbol) {
  size_t n = symbol.size();
  return !(n >= 2 && (symbol[n - 2] == '1' || symbol[n - 2] == '2') && symbol[n - 1] == 'C');
}

struct Maturity {
  int day = 0;
  int month = 0;
  int year = 0;
};

// "15JAN24", "JAN24" or "JAN": day and year as written; false when no month
// of "JAN".."DEC" is found (exact upper case).
bool ReadMaturity(std::string_view word, Maturity &out);

// Reads the maturity word into an order, report or admin record; false, with
// the record untouched, when it holds no month.
template <typename Record> bool ReadRecordMaturity(std::string_view word, Record &r) {
  Maturity maturity;
  if (!ReadMaturity(word, maturity))
    return false;
  r.maturityDay = static_cast<decltype(r.maturityDay)>(maturity.day);
  r.maturityMonth = maturity.month;
  r.maturityYear = maturity.year;
  return true;
}

// A record cleared and given the header's destination, date and time.
template <typename Record, typename Header> void StartRecord(Record &r, const Header &header) {
  // Made anew in place: cheaper than assigning a cleared copy field by field.
  std::destroy_at(&r);
  std::construct_at(&r);
  r.destination = header.destination;
  r.date = header.date;
  r.time = header.time;
}

// The line of the destination alone, which may open an order, report or admin
// text. False, with nothing read, for any other line: that line is then read
// again as the next one.
bool ReadDestinationLine(const ZovevWords &words, std::string &destination);

// The symbol with a suffix word joined by a blank, 19 characters kept.
inline std::string JoinSuffix(const std::string &symbol, std::string_view suffix) {
  return Cut(symbol + " " + std::string(suffix), 19);
}

} // namespace dov::zovev
