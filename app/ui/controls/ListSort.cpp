/*
 * Turns the text of list cells into typed keys and orders rows by them. A cell's text goes through
 * one reader per type: number cells are stripped of separators first, date cells are matched
 * against a fixed numeric layout or the locale's patterns. Both date routes end in the same
 * conversion to file-time ticks, so dates compare as plain integers. The row sort builds its keys
 * once up front and compares only keys afterwards, while the two-text compare builds both keys on
 * each call. Text that can't be read gives a fallback key, not an error.
 */
#include "app/ui/controls/ListSort.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <numeric>

#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "platform/core/Clock.h"
#include "platform/ui/kernel/WindowServices.h"

namespace qel {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// Reads "%d"-style numbers separated by the literal characters of a scanf
// format; a blank in the format takes any run of blanks. Returns how many
// numbers were read before the first mismatch.
int ScanNumbers(std::string_view text, std::string_view format, int *out[]) {
  // out needs one slot for each %d in the format. Slots past the returned count keep the caller's
  // values, which is how missing fields stay zero.
  size_t at = 0;
  int read = 0;
  for (size_t f = 0; f < format.size(); ++f) {
    if (format[f] == '%' && f + 1 < format.size() && format[f + 1] == 'd') {
      ++f;
      while (at < text.size() && IsSpace(text[at]))
        ++at;
      // The sign and digits alone: a '.' after them separates fields here.
      size_t end = at;
      if (end < text.size() && (text[end] == '-' || text[end] == '+'))
        ++end;
      while (end < text.size() && text[end] >= '0' && text[end] <= '9')
        ++end;
      // A field with no digits, or one too large for 32 bits, ends the scan here, and the count so
      // far tells the caller how far the text fitted.
      const auto number = dov::ReadInt32(text.substr(at, end - at), "date-time field");
      if (!number)
        return read;
      *out[read++] = *number;
      at = end;
    } else if (IsSpace(format[f])) {
      while (at < text.size() && IsSpace(text[at]))
        ++at;
    } else {
      if (at >= text.size() || text[at] != format[f])
        return read;
      ++at;
    }
  }
  return read;
}

// Both date readers use this pivot: 49 becomes 2049, 50 becomes 1950, and 100 or more is taken as
// a full year.
int TwoDigitYear(int year) {
  if (year >= 100)
    return year;
  if (year >= 50)
    return 1900 + year;
  return 2000 + year;
}

// Shared last step of both date readers. Fields may arrive negative or oversized, so they are
// range-checked before narrowing to 16 bits; otherwise a month of 65537 would wrap to 1 and pass
// as January.
bool ToFileTime(int year, int month, int day, int hour, int minute, int second, int ms, plat::FileTime &out) {
  const auto fits = [](int v) { return v >= 0 && v <= 0xFFFF; };
  if (!fits(year) || !fits(month) || !fits(day) || !fits(hour) || !fits(minute) || !fits(second) || !fits(ms))
    return false;
  plat::SystemTime st;
  st.wYear = static_cast<uint16_t>(year);
  st.wMonth = static_cast<uint16_t>(month);
  st.wDay = static_cast<uint16_t>(day);
  st.wHour = static_cast<uint16_t>(hour);
  st.wMinute = static_cast<uint16_t>(minute);
  st.wSecond = static_cast<uint16_t>(second);
  // The calendar conversion keeps whole seconds; the milliseconds go on top.
  if (ms > 999 || !plat::SystemTimeToFileTime(st, out))
    return false;
  out += ms * plat::kFileTimePerMs;
  return true;
}

// ---- Locale date patterns.

constexpr std::array<const char *, 12> kMonths = {"january",   "february", "march",    "april",
                                                  "may",       "june",     "july",     "august",
                                                  "september", "october",  "november", "december"};

std::string Lower(std::string_view s) {
  std::string out(s);
  // The cast to unsigned char matters: tolower is undefined for negative char values, which bytes
  // above 127 can be.
  for (char &c : out)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Reading position shared by the date and time matchers, so the time match starts exactly where
// the date match stopped. It holds a view, so the text must outlive it.
struct Cursor {
  std::string_view text;
  size_t at = 0;
  void SkipBlanks() {
    while (at < text.size() && IsSpace(text[at]))
      ++at;
  }
  // Reads at most max_digits digits, and the small limits passed here (2 and 4) keep value from
  // overflowing. With no digit it leaves both the position and out untouched.
  bool Digits(size_t max_digits, int &out) {
    size_t n = 0;
    int value = 0;
    while (at + n < text.size() && n < max_digits && std::isdigit(static_cast<unsigned char>(text[at + n]))) {
      value = value * 10 + (text[at + n] - '0');
      ++n;
    }
    if (n == 0)
      return false;
    at += n;
    out = value;
    return true;
  }
  // Takes the run of letters at the position, possibly none, in lower case, so callers can compare
  // against lower-case names.
  std::string Word() {
    size_t n = 0;
    while (at + n < text.size() && std::isalpha(static_cast<unsigned char>(text[at + n])))
      ++n;
    std::string word = Lower(text.substr(at, n));
    at += n;
    return word;
  }
};

// Accepts the full English name or its first three letters: "december" and "dec" give 12, "dece"
// gives 0, meaning no month.
int MonthOfName(const std::string &word) {
  if (word.size() < 3)
    return 0;
  for (size_t i = 0; i < kMonths.size(); ++i) {
    const std::string_view name = kMonths[i];
    if (word == name || word == name.substr(0, 3))
      return static_cast<int>(i) + 1;
  }
  return 0;
}

// Walks the pattern in runs of one repeated character, since the run length picks the form: "MM"
// reads digits, "MMMM" a name. "dddd, MMMM d, yyyy" on "Mon, Dec 25, 2017" skips the word, then
// reads 12, 25 and 2017.
bool MatchDatePattern(Cursor &c, std::string_view pattern, int &year, int &month, int &day) {
  // -1 marks a field the pattern never set. The final check refuses such a result, so a pattern
  // lacking a year, month or day can't match.
  year = month = day = -1;
  for (size_t p = 0; p < pattern.size();) {
    const char ch = pattern[p];
    size_t run = 1;
    while (p + run < pattern.size() && pattern[p + run] == ch)
      ++run;
    if (ch == '\'') { // quoted literal
      const size_t end = pattern.find('\'', p + 1);
      // A quote that is never closed makes the rest of the pattern the literal.
      const std::string_view literal = pattern.substr(p + 1, end == std::string_view::npos ? end : end - p - 1);
      c.SkipBlanks();
      if (c.text.substr(c.at, literal.size()) != literal)
        return false;
      c.at += literal.size();
      p = end == std::string_view::npos ? pattern.size() : end + 1;
      continue;
    }
    // Blanks in the text are skipped before each pattern element, so a blank in the pattern
    // demands nothing by itself.
    c.SkipBlanks();
    if (ch == 'd' && run <= 2) {
      if (!c.Digits(2, day))
        return false;
    } else if (ch == 'd') {
      if (c.Word().empty()) // the day's name; the date itself decides
        return false;
    } else if (ch == 'M' && run <= 2) {
      if (!c.Digits(2, month))
        return false;
    } else if (ch == 'M') {
      month = MonthOfName(c.Word());
      if (month == 0)
        return false;
    } else if (ch == 'y') {
      const size_t before = c.at;
      if (!c.Digits(run <= 2 ? 2 : 4, year))
        return false;
      // The digits actually typed decide, not the pattern: under "yyyy" the text "17" becomes
      // 2017.
      if (c.at - before <= 2)
        year = TwoDigitYear(year);
    } else if (ch == 'g') {
      c.Word(); // era
    } else if (!IsSpace(ch)) {
      for (size_t i = 0; i < run; ++i) {
        if (c.at >= c.text.size() || c.text[c.at] != ch)
          return false;
        ++c.at;
      }
    }
    p += run;
  }
  return year >= 0 && month >= 0 && day >= 0;
}

// "h[:mm[:ss]] [AM|PM]" to the end of the text.
bool MatchTime(Cursor &c, int &hour, int &minute, int &second) {
  hour = minute = second = 0;
  c.SkipBlanks();
  // A date with nothing after it is complete and means midnight.
  if (c.at >= c.text.size())
    return true;
  if (!c.Digits(2, hour))
    return false;
  if (c.at < c.text.size() && c.text[c.at] == ':') {
    ++c.at;
    if (!c.Digits(2, minute))
      return false;
    if (c.at < c.text.size() && c.text[c.at] == ':') {
      ++c.at;
      if (!c.Digits(2, second))
        return false;
    }
  }
  c.SkipBlanks();
  // Twelve-hour rule: 1:05 PM becomes 13:05, 12 AM becomes 0 and 12 PM stays 12. No marker leaves
  // the hour as read, and another word fails the match.
  const std::string marker = c.Word();
  if (marker == "pm" && hour < 12)
    hour += 12;
  else if (marker == "am" && hour == 12)
    hour = 0;
  else if (!marker.empty() && marker != "am" && marker != "pm")
    return false;
  c.SkipBlanks();
  // Leftover text fails the whole match, unlike the fixed-layout reader, which ignores what
  // follows the last field it could read.
  return c.at == c.text.size();
}

// Each call starts a fresh cursor, so a failed try with one pattern doesn't affect the next.
bool ParseWithPattern(std::string_view text, std::string_view pattern, plat::FileTime &out) {
  if (pattern.empty())
    return false;
  Cursor c{text};
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  if (!MatchDatePattern(c, pattern, year, month, day) || !MatchTime(c, hour, minute, second))
    return false;
  return ToFileTime(year, month, day, hour, minute, second, 0, out);
}

// "(1,234)" -> "-1234": thousands separators out, parentheses as a sign.
std::string CleanNumber(std::string_view text) {
  std::string s;
  s.reserve(text.size());
  for (char c : text)
    if (c != ',')
      s += c;
  if (s.size() >= 2 && s.front() == '(' && s.back() == ')') {
    s.front() = '-';
    s.pop_back();
  }
  return s;
}

// Compares without subtracting, so the extremes of int64 can't overflow.
template <typename T> int ThreeWay(T a, T b) { return a < b ? -1 : (b < a ? 1 : 0); }

} // namespace

int64_t ParseListDateTime(std::string_view text) {
  int month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0, ms = 0;
  int *date_fields[] = {&month, &day, &year, &hour, &minute, &second, &ms};
  // The scan stops at the first misfit, so the count tells date from time: "12/25/17" reads 3,
  // while "10:30" reads only the 10 before ':' fails against '/'.
  const int read = ScanNumbers(text, "%d/%d/%d %d:%d:%d.%d", date_fields);
  if (read == 0)
    return 0;
  // One number may be the hour of a time alone, so the text is scanned again as a time. At least
  // hour and minute are needed; "10" gives 0.
  if (read == 1) {
    hour = minute = second = ms = 0;
    int *time_fields[] = {&hour, &minute, &second, &ms};
    if (ScanNumbers(text, "%d:%d:%d.%d", time_fields) < 2)
      return 0;
    // The first scan stored the hour in month. Without this reset, "10:30" would look like a date
    // in October and miss the branch that fills in today.
    month = 0;
    day = 0;
  }
  // A year of 0 covers both a missing and a typed zero: "12/25" and "12/25/0" land in 2000.
  // Negative years pass through unchanged and are refused by the range check in ToFileTime.
  if (year != 0) {
    if (year > 0)
      year = TwoDigitYear(year);
  } else if (month != 0 || day != 0) {
    year = 2000;
  } else {
    plat::SystemTime today;
    plat::GetSystemTime(today);
    year = today.wYear;
    month = today.wMonth;
    day = today.wDay;
  }
  plat::FileTime out = 0;
  return ToFileTime(year, month, day, hour, minute, second, ms, out) ? out : 0;
}

bool ParseLocaleDateTime(std::string_view text, const plat::LocaleFormats &locale, plat::FileTime &out) {
  return ParseWithPattern(text, locale.short_date, out) || ParseWithPattern(text, locale.long_date, out);
}

// Fills only the member that CompareListSortKeys reads for the same type, so both must be called
// with one type.
ListSortKey MakeListSortKey(uint8_t type, std::string_view text, const plat::LocaleFormats &locale) {
  ListSortKey key;
  switch (type) {
  case kSortText:
    key.text = std::string(text);
    break;
  case kSortTextNoCase:
    key.text = Lower(text);
    break;
  case kSortInteger: {
    // The leading whole number, as far as its digits go ("1.5" is 1).
    const std::string clean = CleanNumber(text);
    size_t start = 0;
    while (start < clean.size() && IsSpace(clean[start]))
      ++start;
    size_t end = start;
    if (end < clean.size() && (clean[end] == '-' || clean[end] == '+'))
      ++end;
    while (end < clean.size() && clean[end] >= '0' && clean[end] <= '9')
      ++end;
    const auto number = dov::ReadInt64(std::string_view(clean).substr(start, end - start), "sort cell");
    // A cell without a readable number sorts as 0.
    key.whole = number ? *number : 0;
    break;
  }
  case kSortDecimal: {
    // Prefix mode lets text follow the number.
    const auto number = dov::ReadPrice(CleanNumber(text), "sort cell", dov::ReadMode::kPrefix);
    key.decimal = number ? *number : 0;
    break;
  }
  case kSortDateTime:
    // Unreadable text gives 0, which sorts before dates after the file-time epoch.
    key.whole = ParseListDateTime(text);
    break;
  case kSortLocaleDate: {
    plat::FileTime t = 0;
    key.valid = ParseLocaleDateTime(text, locale, t);
    key.whole = t;
    break;
  }
  default:
    break;
  }
  return key;
}

int CompareListSortKeys(uint8_t type, const ListSortKey &a, const ListSortKey &b) {
  switch (type) {
  case kSortText:
  case kSortTextNoCase: {
    const int c = a.text.compare(b.text);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
  }
  case kSortInteger:
  case kSortDateTime:
    return ThreeWay(a.whole, b.whole);
  case kSortDecimal:
    return ThreeWay(a.decimal, b.decimal);
  case kSortLocaleDate:
    // Unreadable equals everything, so this result is not transitive; SortListRows therefore
    // handles the type separately.
    return a.valid && b.valid ? ThreeWay(a.whole, b.whole) : 0;
  default:
    return 0;
  }
}

int CompareListTexts(uint8_t type, std::string_view a, std::string_view b, bool ascending,
                     const plat::LocaleFormats &locale) {
  const int c = CompareListSortKeys(type, MakeListSortKey(type, a, locale), MakeListSortKey(type, b, locale));
  // Negation is enough to reverse, as the result is just -1, 0 or 1.
  return ascending ? c : -c;
}

std::vector<int> SortListRows(uint8_t type, const std::vector<std::string> &texts, bool ascending,
                              const plat::LocaleFormats &locale) {
  std::vector<int> rows(texts.size());
  std::iota(rows.begin(), rows.end(), 0);
  // An unsorted column or an unknown type returns the rows in their present order.
  if (type == kSortNone || type > kSortTypeMax)
    return rows;
  std::vector<ListSortKey> keys;
  keys.reserve(texts.size());
  for (const std::string &text : texts)
    keys.push_back(MakeListSortKey(type, text, locale));
  // A type-6 pair with an unreadable date compares equal, which is no
  // ordering a sort can use: such rows keep their places and the readable
  // ones sort among themselves.
  if (type == kSortLocaleDate) {
    std::vector<int> dated;
    for (int row : rows)
      if (keys[static_cast<size_t>(row)].valid)
        dated.push_back(row);
    std::vector<int> sorted = dated;
    std::stable_sort(sorted.begin(), sorted.end(), [&](int x, int y) {
      const int c = ThreeWay(keys[static_cast<size_t>(x)].whole, keys[static_cast<size_t>(y)].whole);
      // Descending flips the test instead of reversing the result, so equal rows keep their order
      // in both directions.
      return ascending ? c < 0 : c > 0;
    });
    size_t next = 0;
    // Rows still hold their own index when tested, so each readable slot takes the next sorted
    // row. With rows 0, 2 and 3 dated and sorted as 2, 3, 0, and row 1 unreadable, the result is
    // 2, 1, 3, 0.
    for (int &row : rows)
      if (keys[static_cast<size_t>(row)].valid)
        row = sorted[next++];
    return rows;
  }
  std::stable_sort(rows.begin(), rows.end(), [&](int x, int y) {
    const int c = CompareListSortKeys(type, keys[static_cast<size_t>(x)], keys[static_cast<size_t>(y)]);
    return ascending ? c < 0 : c > 0;
  });
  return rows;
}

} // namespace qel
