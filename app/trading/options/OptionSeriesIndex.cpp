/*
 * Turns option symbols and spread-leg texts into sortable keys and finds the listed neighbour of a
 * series. Expiry codes become integers that sort by date and strikes become doubles. The index
 * stores a series in two nested maps, so that strikes are the ordered inner level of one and
 * expiries of the other. The free stepping functions split a blank-separated leg text, pass it
 * through the underscore parser, ask the index for the neighbour and rebuild the text. Unreadable
 * input and missing neighbours come back as an empty string, nullopt, 0 or false.
 */
#include "app/trading/options/OptionSeriesIndex.h"

#include <array>
#include <cstdio>
#include <vector>

#include "app/foundation/OptionUtil.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"

namespace qel {
namespace {

constexpr const char *kOptionSeriesIndexSource = "OptionSeriesIndex.cpp";
constexpr std::array<std::string_view, 12> kOptionSeriesIndexMonths = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                                       "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// Failure is -1 because 0 is a real value, the year "00". Both characters are checked by hand, so
// a sign or blank is refused: "07" gives 7, "+7" gives -1.
int OptionSeriesIndexTwoDigits(std::string_view text) {
  if (text.size() != 2 || text[0] < '0' || text[0] > '9' || text[1] < '0' || text[1] > '9')
    return -1;
  return (text[0] - '0') * 10 + (text[1] - '0');
}

// Counts from 1 so that 0 can mean no match. The comparison is exact, so "jan" gives 0.
int OptionSeriesIndexMonth(std::string_view text) {
  for (size_t i = 0; i < kOptionSeriesIndexMonths.size(); ++i)
    if (kOptionSeriesIndexMonths[i] == text)
      return static_cast<int>(i) + 1;
  return 0;
}

// Parsing for entry and lookup both go through here, so the same text leads to the same map key.
std::optional<double> OptionSeriesIndexStrike(std::string_view text) {
  const dov::NumberOr<double> strike = dov::ReadNonNegativePrice(text, "option strike");
  if (!strike) {
    BugOutLog(4, kOptionSeriesIndexSource, __LINE__, "%s", strike.error().Describe().c_str());
    return std::nullopt;
  }
  return *strike;
}

} // namespace

// "18JAN19" gives day 18, then "JAN19" is left: 19 * 10000 + 1 * 100 + 18 = 190118. "JAN19" alone
// gives 190100, which sorts before the dated expiries of that month. Years stay two digits, so
// "99" sorts after "00".
int OptionExpiryKey(std::string_view code) {
  int day = 0;
  // A written day must be at least 1, or "00JAN19" would share its key with the day-less "JAN19".
  // Days are not checked against the month's length: "31FEB19" gives 190231.
  if (code.size() == 7) {
    day = OptionSeriesIndexTwoDigits(code.substr(0, 2));
    if (day < 1 || day > 31)
      return 0;
    code.remove_prefix(2);
  }
  if (code.size() != 5)
    return 0;
  const int month = OptionSeriesIndexMonth(code.substr(0, 3));
  const int year = OptionSeriesIndexTwoDigits(code.substr(3, 2));
  // The two helpers fail with different values, 0 for the month and -1 for the year; testing the
  // year for 0 would refuse "MAR00", whose key is 300.
  if (month == 0 || year < 0)
    return 0;
  // Year 00 with a day-less code would give a key under 10000; the month
  // keeps it above 0 either way.
  return year * 10000 + month * 100 + day;
}

std::string OptionExpiryCode(int key) {
  const int day = key % 100;
  const int month = key / 100 % 100;
  const int year = key / 10000;
  // This must come before the month table is indexed with month - 1. Key 191318 splits into year
  // 19, month 13, day 18 and is refused here.
  if (key <= 0 || month < 1 || month > 12 || day > 31 || year > 99)
    return {};
  char text[16];
  // Passing data() to %s works only because the month names are views of whole string literals,
  // which end in a null character.
  if (day > 0)
    std::snprintf(text, sizeof text, "%02d%s%02d", day, kOptionSeriesIndexMonths[month - 1].data(), year);
  else
    std::snprintf(text, sizeof text, "%s%02d", kOptionSeriesIndexMonths[month - 1].data(), year);
  return text;
}

// The four parts are views into the caller's symbol; the strings of the result are copies and
// outlive it.
std::optional<OptionSeriesName> ReadOptionSeriesName(std::string_view symbol) {
  std::array<std::string_view, 4> parts;
  size_t start = 0;
  for (size_t i = 0; i < parts.size(); ++i) {
    // The first three parts need an underscore after them, while the last runs to the end of the
    // text. An extra underscore therefore lands in the strike: "IBM_CALL_18JAN19_150_X" leaves
    // "150_X", which the strike reader refuses.
    const size_t end = i + 1 < parts.size() ? symbol.find('_', start) : symbol.size();
    if (end == std::string_view::npos)
      return std::nullopt;
    parts[i] = symbol.substr(start, end - start);
    // After a trailing underscore start equals the symbol's size, which substr accepts and answers
    // with an empty part.
    start = end + 1;
  }
  if (parts[0].empty() || (parts[1] != "CALL" && parts[1] != "PUT"))
    return std::nullopt;
  const int key = OptionExpiryKey(parts[2]);
  if (key == 0)
    return std::nullopt;
  // Read last, so a text already refused for its root, kind or expiry logs nothing about a strike.
  const std::optional<double> strike = OptionSeriesIndexStrike(parts[3]);
  if (!strike)
    return std::nullopt;
  return OptionSeriesName{.root = std::string(parts[0]),
                          .call = parts[1] == "CALL",
                          .expiryCode = std::string(parts[2]),
                          .expiryKey = key,
                          .strikeText = std::string(parts[3]),
                          .strike = *strike};
}

// Both texts are read before either map is touched, so a refused series cannot end up in one map
// only.
bool OptionSeriesIndex::Add(const std::string &root, const std::string &expiryCode, const std::string &strikeText) {
  const int key = OptionExpiryKey(expiryCode);
  if (key == 0)
    return false;
  const std::optional<double> strike = OptionSeriesIndexStrike(strikeText);
  if (!strike)
    return false;
  // The first text entered for a key stays: adding "150" and then "150.00001" meets the tolerance
  // of the strike order and keeps "150".
  m_expiriesByStrike[root][*strike].emplace(key, expiryCode);
  m_strikesByExpiry[root][key].emplace(*strike, strikeText);
  return true;
}

// The kind is not passed on, so a call and a put with the same root, expiry and strike share one
// entry.
bool OptionSeriesIndex::AddSymbol(std::string_view symbol) {
  const std::optional<OptionSeriesName> name = ReadOptionSeriesName(symbol);
  return name && Add(name->root, name->expiryCode, name->strikeText);
}

std::string OptionSeriesIndex::StepStrike(const std::string &root, const std::string &expiryCode,
                                          const std::string &strikeText, bool up) const {
  const auto byRoot = m_strikesByExpiry.find(root);
  const int key = OptionExpiryKey(expiryCode);
  if (byRoot == m_strikesByExpiry.end() || key == 0)
    return {};
  const auto byExpiry = byRoot->second.find(key);
  const std::optional<double> strike = OptionSeriesIndexStrike(strikeText);
  if (byExpiry == byRoot->second.end() || !strike)
    return {};
  const auto &strikes = byExpiry->second;
  // The starting strike must itself be listed, within the tolerance; the nearest listed one is not
  // looked for.
  auto at = strikes.find(*strike);
  if (at == strikes.end())
    return {};
  // Going up, the iterator moves first and is then tested against the end. Going down, the test
  // for the first entry must precede the move, as stepping before begin is undefined. With 150,
  // 155 and 160 listed, 155 gives 160 up and 150 down.
  if (up)
    return ++at == strikes.end() ? std::string() : at->second;
  return at == strikes.begin() ? std::string() : (--at)->second;
}

// The mirror of StepStrike on the other map: the strike selects the inner map and the expiry key
// is stepped. From 190215 among 190118, 190215 and 190315, down returns the code entered under
// 190118.
std::string OptionSeriesIndex::StepExpiry(const std::string &root, const std::string &strikeText,
                                          const std::string &expiryCode, bool up) const {
  const auto byRoot = m_expiriesByStrike.find(root);
  const std::optional<double> strike = OptionSeriesIndexStrike(strikeText);
  if (byRoot == m_expiriesByStrike.end() || !strike)
    return {};
  const auto byStrike = byRoot->second.find(*strike);
  const int key = OptionExpiryKey(expiryCode);
  if (byStrike == byRoot->second.end() || key == 0)
    return {};
  const auto &expiries = byStrike->second;
  auto at = expiries.find(key);
  if (at == expiries.end())
    return {};
  if (up)
    return ++at == expiries.end() ? std::string() : at->second;
  return at == expiries.begin() ? std::string() : (--at)->second;
}

std::string OptionSeriesIndex::PrevStrike(const std::string &root, const std::string &expiryCode,
                                          const std::string &strikeText) const {
  return StepStrike(root, expiryCode, strikeText, false);
}

std::string OptionSeriesIndex::NextStrike(const std::string &root, const std::string &expiryCode,
                                          const std::string &strikeText) const {
  return StepStrike(root, expiryCode, strikeText, true);
}

std::string OptionSeriesIndex::PrevExpiry(const std::string &root, const std::string &strikeText,
                                          const std::string &expiryCode) const {
  return StepExpiry(root, strikeText, expiryCode, false);
}

std::string OptionSeriesIndex::NextExpiry(const std::string &root, const std::string &strikeText,
                                          const std::string &expiryCode) const {
  return StepExpiry(root, strikeText, expiryCode, true);
}

// The maps describe the same series and must be emptied together, or strike and expiry steps would
// disagree.
void OptionSeriesIndex::Clear() {
  m_expiriesByStrike.clear();
  m_strikesByExpiry.clear();
}

namespace {

// A leg's series text read apart: the words before the expiry, the expiry
// and the strike; none unless it is the series form.
struct OptionSeriesTextParts {
  std::string head{};
  OptionSeriesName name{};
};

std::optional<OptionSeriesTextParts> ReadOptionSeriesText(const std::string &series) {
  std::vector<std::string> words;
  size_t start = 0;
  // The bound is inclusive so that a trailing blank yields an empty last word. Doubled blanks also
  // yield empty words, so "IBM CALL  16JAN26 100" has five and is refused.
  while (start <= series.size()) {
    const size_t blank = series.find(' ', start);
    const size_t end = blank == std::string::npos ? series.size() : blank;
    words.push_back(series.substr(start, end - start));
    start = end + 1;
  }
  // Seven characters demand a dated expiry; the symbol reader below would also take "JAN26".
  if (words.size() != 4 || words[2].size() != 7)
    return std::nullopt;
  const std::optional<OptionSeriesName> name =
      ReadOptionSeriesName(words[0] + "_" + words[1] + "_" + words[2] + "_" + words[3]);
  if (!name)
    return std::nullopt;
  return OptionSeriesTextParts{.head = words[0] + " " + words[1], .name = *name};
}

} // namespace

// The first matching test wins, so the order decides when a date fits several classes. The year is
// passed on as two digits: key 260116 gives 26, 1 and 16.
std::string OptionExpiryClassName(ExpiryClassification &classes, int expiryKey) {
  const int year = expiryKey / 10000;
  const int month = expiryKey / 100 % 100;
  const int day = expiryKey % 100;
  if (classes.IsBeyondNineMonths(year, month, day))
    return "LEAP";
  if (classes.IsQuarterlyExpiration(year, month, day))
    return "Quarterly";
  if (classes.IsStandardMonthlyExpiration(year, month, day))
    return "Monthly";
  if (classes.IsFridayWithin50Days(year, month, day))
    return "Weekly";
  return "Other";
}

// A direction of 0 steps forward, like a positive one. The notes stay untouched on both empty
// returns.
std::string StepOptionSeriesExpiry(const OptionSeriesIndex &index, ExpiryClassification &classes,
                                   const std::string &series, int direction, std::string &notes) {
  const std::optional<OptionSeriesTextParts> parts = ReadOptionSeriesText(series);
  if (!parts)
    return {};
  const OptionSeriesName &name = parts->name;
  const std::string expiry = direction < 0 ? index.PrevExpiry(name.root, name.strikeText, name.expiryCode)
                                           : index.NextExpiry(name.root, name.strikeText, name.expiryCode);
  if (expiry.empty())
    return {};
  const std::string before = OptionExpiryClassName(classes, name.expiryKey);
  const std::string after = OptionExpiryClassName(classes, OptionExpiryKey(expiry));
  // Class names are compared, so a step from one monthly expiry to another adds nothing.
  if (before != after)
    notes += (notes.empty() ? "" : "\n") + std::string("Switched from ") + before + " to " + after + ".";
  // The strike is repeated as the leg wrote it, while the expiry is the code stored in the index.
  return parts->head + " " + expiry + " " + name.strikeText;
}

// Here the expiry is repeated as written and the strike text comes from the index. A direction of
// 0 again means the next one.
std::string StepOptionSeriesStrike(const OptionSeriesIndex &index, const std::string &series, int direction) {
  const std::optional<OptionSeriesTextParts> parts = ReadOptionSeriesText(series);
  if (!parts)
    return {};
  const OptionSeriesName &name = parts->name;
  const std::string strike = direction < 0 ? index.PrevStrike(name.root, name.expiryCode, name.strikeText)
                                           : index.NextStrike(name.root, name.expiryCode, name.strikeText);
  if (strike.empty())
    return {};
  return parts->head + " " + name.expiryCode + " " + strike;
}

} // namespace qel
