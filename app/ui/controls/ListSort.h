#pragma once
// Typed ordering of list cells: each column has a type byte saying whether
// its texts compare as text, case-blind text, whole numbers, decimals or
// date-times. Every row's text is read once into a key; keys compare three
// ways (0 for equal values) and rows sort stably.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Types.h"

namespace plat {
struct LocaleFormats;
}

namespace qel {

enum : uint8_t {
  kSortText = 0,
  kSortTextNoCase = 1,
  kSortInteger = 2,
  kSortDateTime = 3,
  kSortNone = 4,
  kSortDecimal = 5,
  kSortLocaleDate = 6,
  kSortTypeMax = 6,
};

// "M/D/Y h:m:s.ms", a date alone or a time alone (today, universal time) in
// file-time ticks; 0 when the text is none of them. Two-digit years: 50-99
// are 1950-1999, 1-49 are 2001-2049, 0 is 2000.
int64_t ParseListDateTime(std::string_view text);

// A date in the locale's short or long date pattern ("M/d/yyyy",
// "dddd, MMMM d, yyyy"), optionally followed by a time "h:mm[:ss] [AM|PM]";
// false when the text fits neither.
bool ParseLocaleDateTime(std::string_view text, const plat::LocaleFormats &locale, plat::FileTime &out);

// One cell's sort key, read once from its text.
struct ListSortKey {
  std::string text; // types 0 and 1 (1 folded to lower case)
  int64_t whole = 0;
  double decimal = 0;
  bool valid = true; // type 6: false when the text is no date
};

ListSortKey MakeListSortKey(uint8_t type, std::string_view text, const plat::LocaleFormats &locale);
// Negative, 0 or positive; ascending order of the type.
int CompareListSortKeys(uint8_t type, const ListSortKey &a, const ListSortKey &b);
// Two cell texts compared under a type, in the direction asked.
int CompareListTexts(uint8_t type, std::string_view a, std::string_view b, bool ascending,
                     const plat::LocaleFormats &locale);

// The permutation that sorts `texts` (one per row) stably by the type:
// entry i is the row that goes to place i.
std::vector<int> SortListRows(uint8_t type, const std::vector<std::string> &texts, bool ascending,
                              const plat::LocaleFormats &locale);

} // namespace qel
