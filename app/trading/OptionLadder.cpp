/*
 * Works out what the option ladder shows and remembers, without any window. Quotes and the
 * trader's own orders are merged by name into bid and offer rows, which are then pruned, sorted
 * and coloured by price level. Series symbols are split into root, put or call, date and strike;
 * the index stores just those that split cleanly, and its sorted lists rely on that. The rest
 * places the hot key buttons and reads window settings, where a bad value is logged and dropped or
 * replaced by a default.
 */
#include "app/trading/OptionLadder.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <ostream>
#include <tuple>

#include <fmt/printf.h>

#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"

namespace qel {

namespace {

constexpr const char *kOptionLadderSource = "OptionLadder.cpp";
constexpr std::string_view kOptionLadderMonths = "JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC";
// Stands in for the price of a market order. It is used as it is for buys and negated for sells,
// so such an order sorts to the top of either side.
constexpr double kOptionLadderMarketPrice = 999999999;

// 1 to 12 by the month's place; 0 for any other text.
int OptionLadderMonth(std::string_view month) {
  if (month.size() != 3)
    return 0;
  // Steps by whole months, so a match across two names, such as "ANF", is not found. "APR" matches
  // at i = 3 and gives 4. The table is in capitals and so must the text be.
  for (size_t i = 0; i < 12; ++i)
    if (kOptionLadderMonths.substr(i * 3, 3) == month)
      return static_cast<int>(i) + 1;
  return 0;
}

bool OptionLadderDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// DDMMMYY with a month of the table.
bool OptionLadderIsDate(std::string_view date) {
  // The length is tested first; the pieces taken after it rely on there being seven characters.
  return date.size() == 7 && OptionLadderDigits(date.substr(0, 2)) && OptionLadderMonth(date.substr(2, 3)) != 0 &&
         OptionLadderDigits(date.substr(5, 2));
}

// Year, month and day in that order, so that comparing tuples compares dates: "19JAN18" becomes
// (18, 1, 19). The characters are indexed without a check, so the text must already have passed
// OptionLadderIsDate; the index guarantees this by storing dates of split symbols only.
std::tuple<int, int, int> OptionLadderDateKey(std::string_view date) {
  return {(date[5] - '0') * 10 + (date[6] - '0'), OptionLadderMonth(date.substr(2, 3)),
          (date[0] - '0') * 10 + (date[1] - '0')};
}

std::optional<double> OptionLadderStrikeValue(std::string_view strike) {
  const dov::NumberOr<double> value = dov::ReadNonNegativePrice(strike, "series strike");
  if (!value)
    return std::nullopt;
  return *value;
}

// Appends the row of the name, or replaces its price and size.
void OptionLadderMerge(std::vector<OptionLadderRow> &rows, const std::string &name, double price, int size) {
  // A name has at most one row per side. A repeated name overwrites the price and size in place,
  // and the row keeps its old colour until the next colouring pass.
  for (OptionLadderRow &row : rows)
    if (row.m_strName == name) {
      row.m_dPrice = price;
      row.m_nSize = size;
      return;
    }
  rows.push_back({.m_strName = name, .m_dPrice = price, .m_nSize = size});
}

void OptionLadderPruneSortColour(std::vector<OptionLadderRow> &rows, const std::set<std::string> &seen, bool descending,
                                 const LadderLevelColours &colours) {
  // Rows live on from one build to the next, so those whose name did not turn up this time have to
  // be removed here. A row with neither price nor size is dropped as well; that is how a quote
  // with an empty side shows on the other side alone.
  std::erase_if(rows, [&](const OptionLadderRow &row) {
    return !seen.contains(row.m_strName) || (row.m_dPrice == 0 && row.m_nSize == 0);
  });
  // Best price first, and the larger size first within a price. The stable sort keeps full ties in
  // their earlier order, so equal rows do not swap places between builds.
  std::stable_sort(rows.begin(), rows.end(), [descending](const OptionLadderRow &a, const OptionLadderRow &b) {
    if (a.m_dPrice != b.m_dPrice)
      return descending ? a.m_dPrice > b.m_dPrice : a.m_dPrice < b.m_dPrice;
    return a.m_nSize > b.m_nSize;
  });
  size_t level = 0;
  double last = 0;
  for (OptionLadderRow &row : rows) {
    // 0 means that no level has begun yet. Sorted prices of 1.20, 1.20 and 1.15 get levels 0, 0
    // and 1. This needs the rows in price order, so it must come after the sort.
    if (last == 0) {
      last = row.m_dPrice;
    } else if (row.m_dPrice != last) {
      ++level;
      last = row.m_dPrice;
    }
    // With more levels than colours, the colours start again from the first.
    row.m_crLevel = colours[level % colours.size()];
  }
}

std::vector<std::string> OptionLadderSortedStrikes(const std::set<std::string> &strikes) {
  std::vector<std::string> out(strikes.begin(), strikes.end());
  // The set is ordered as text, which puts "100" before "95", so the strikes are compared by value
  // here. The fallback of 0 merely keeps the comparison defined, since the index admits readable
  // strikes alone.
  std::stable_sort(out.begin(), out.end(), [](const std::string &a, const std::string &b) {
    return OptionLadderStrikeValue(a).value_or(0) < OptionLadderStrikeValue(b).value_or(0);
  });
  return out;
}

std::vector<std::string> OptionLadderSortedDates(const std::set<std::string> &dates) {
  std::vector<std::string> out(dates.begin(), dates.end());
  std::stable_sort(out.begin(), out.end(), [](const std::string &a, const std::string &b) {
    return OptionLadderDateKey(a) < OptionLadderDateKey(b);
  });
  return out;
}

// Between 1 and 19 characters. The underscore is left out because it separates the parts of a
// series symbol.
bool OptionLadderIsSymbol(std::string_view symbol) {
  if (symbol.empty() || symbol.size() > 19)
    return false;
  return std::all_of(symbol.begin(), symbol.end(), [](char c) {
    // std::isalnum is undefined for negative values, which a plain char can hold, hence the cast.
    return std::isalnum(static_cast<unsigned char>(c)) || std::string_view("-./&*").find(c) != std::string_view::npos;
  });
}

} // namespace

void PrintTo(const OptionLadderRow &row, std::ostream *os) {
  *os << "{" << row.m_strName << " " << row.m_dPrice << "/" << row.m_nSize << " level " << row.m_crLevel << "}";
}

void PrintTo(const LadderStatus &status, std::ostream *os) {
  *os << "{\"" << status.text << "\" " << status.textColour << " on "
      << (status.buttonFace ? std::string("button face") : std::to_string(status.backColour)) << "}";
}

void PrintTo(const LadderWindowSeries &series, std::ostream *os) {
  *os << "{" << series.underlying << ", " << series.optionBase << ", " << series.series << "}";
}

// Shows live call and put orders that stand by themselves: something left to fill, no master, not
// held for a booth and no route ending in "MAN". Stop and market-on-close orders are kept out by
// their price text, while a plain "MKT" passes and gets its price from LadderOrderPrice.
bool IsLadderOrderShown(const LadderOwnOrder &order) {
  return (order.instrument == 'C' || order.instrument == 'P') && order.leaves > 0 && !order.hasMaster &&
         order.priceText.find("STP") == std::string::npos && order.priceText.find("MKT CLO") == std::string::npos &&
         !order.route.ends_with("MAN") && order.boothId.empty();
}

double LadderOrderPrice(const LadderOwnOrder &order) {
  double price = 0;
  if (const dov::NumberOr<double> read = dov::ReadPrice(order.priceText, "order price", dov::ReadMode::kPrefix))
    price = *read;
  // The text is looked at only when no price was read, so a number wins over the word. Text with
  // neither leaves 0, and the row still shows because its size is above 0.
  if (price == 0 && order.priceText.find("MKT") != std::string::npos)
    price = order.buy ? kOptionLadderMarketPrice : -kOptionLadderMarketPrice;
  return price;
}

// The row vectors are both input and output: pass the same ones each time, as the rows from the
// last build are updated, not rebuilt.
void BuildLadderRows(std::vector<OptionLadderRow> &bids, std::vector<OptionLadderRow> &offers,
                     const std::vector<LadderQuote> &centres, const std::vector<LadderOwnOrder> &orders,
                     const LadderLevelColours &colours) {
  // Collects the names met in this build from quotes and orders alike. Both sides are pruned
  // against it, so it has to be complete before either pruning call.
  std::set<std::string> seen;
  for (const LadderQuote &centre : centres) {
    seen.insert(centre.name);
    OptionLadderMerge(bids, centre.name, centre.bid, centre.bidSize);
    OptionLadderMerge(offers, centre.name, centre.offer, centre.offerSize);
  }
  // Orders come after the quotes, so an order that shares a name with a quote replaces that row on
  // its own side.
  for (const LadderOwnOrder &order : orders) {
    if (!IsLadderOrderShown(order))
      continue;
    seen.insert(order.name);
    // The size shown is what is left of the order, not its original quantity.
    OptionLadderMerge(order.buy ? bids : offers, order.name, LadderOrderPrice(order), order.leaves);
  }
  OptionLadderPruneSortColour(bids, seen, true, colours);
  OptionLadderPruneSortColour(offers, seen, false, colours);
}

LadderStatus LadderPositionStatus(int64_t position) {
  // The casts make the argument match %lld whatever type int64_t is on the platform. The sign is
  // turned into the word, so -3 reads "Short 3". Zero falls through to "Flat", which uses the
  // button face in place of a back colour.
  if (position >= 1)
    return {.text = fmt::sprintf("Long %lld", static_cast<long long>(position)),
            .textColour = 0xFFFFFF,
            .backColour = 0xFF0000};
  if (position < 0)
    return {.text = fmt::sprintf("Short %lld", -static_cast<long long>(position)),
            .textColour = 0xFFFFFF,
            .backColour = 0x0000FF};
  return {.text = "Flat", .buttonFace = true};
}

// Splits ROOT_CALL_DDMMMYY_STRIKE. In "ABC_CALL_19JAN18_150" the first bar is at 3 and the second
// at 8, the date takes 9 to 15, the third bar must be at 16 and the strike starts at 17. Whatever
// does not fit gives none, and an empty root counts as a misfit.
std::optional<LadderSeriesParts> SplitLadderSeries(std::string_view symbol) {
  const size_t first = symbol.find('_');
  if (first == std::string_view::npos || first == 0)
    return std::nullopt;
  const size_t second = symbol.find('_', first + 1);
  // The size test has to come before the look at second + 8. It also keeps the strike's substr
  // within the text: at exactly second + 9 characters the strike is empty and is left to the
  // strike check.
  if (second == std::string_view::npos || symbol.size() < second + 9 || symbol[second + 8] != '_')
    return std::nullopt;
  LadderSeriesParts parts{.root = std::string(symbol.substr(0, first)),
                          .putCall = std::string(symbol.substr(first + 1, second - first - 1)),
                          .date = std::string(symbol.substr(second + 1, 7)),
                          .strike = std::string(symbol.substr(second + 9))};
  if ((parts.putCall != "CALL" && parts.putCall != "PUT") || !OptionLadderIsDate(parts.date) ||
      !OptionLadderStrikeValue(parts.strike))
    return std::nullopt;
  return parts;
}

// The inverse of SplitLadderSeries: the parts are kept as text, so joining them gives back the
// same symbol. Nothing is checked here.
std::string JoinLadderSeries(const LadderSeriesParts &parts) {
  return parts.root + "_" + parts.putCall + "_" + parts.date + "_" + parts.strike;
}

// Turns "19JAN18" into "JAN 19, 2018", with the century fixed at 20. Text that is no such date
// gives an empty string.
std::string SymbolDateToExpirationDisplay(std::string_view date) {
  if (!OptionLadderIsDate(date))
    return {};
  return fmt::sprintf("%s %s, 20%s", std::string(date.substr(2, 3)), std::string(date.substr(0, 2)),
                      std::string(date.substr(5, 2)));
}

std::string ExpirationDisplayToSymbolDate(std::string_view display) {
  // "JAN 19, 2018"
  if (display.size() != 12 || display[3] != ' ' || display.substr(6, 2) != ", " || display.substr(8, 2) != "20")
    return {};
  // Day from position 4, month from 0 and the last two digits of the year from 10. The length test
  // above makes these positions valid; the check below still has to catch an unknown month or a
  // day that is not digits.
  const std::string date =
      std::string(display.substr(4, 2)) + std::string(display.substr(0, 3)) + std::string(display.substr(10, 2));
  return OptionLadderIsDate(date) ? date : std::string();
}

// Both maps must be filled together, since one answers by strike and the other by date. Adding a
// symbol twice changes nothing and still returns true; false means that the symbol is no series.
bool LadderSeriesIndex::Add(std::string_view symbol) {
  const std::optional<LadderSeriesParts> parts = SplitLadderSeries(symbol);
  if (!parts)
    return false;
  m_mapExpirationsByStrike[parts->root][parts->strike].insert(parts->date);
  m_mapStrikesByExpiration[parts->root][parts->date].insert(parts->strike);
  return true;
}

std::vector<std::string> LadderSeriesIndex::StrikesOf(const std::string &root, const std::string &date) const {
  // Looks up with find so that asking for an unknown root or date gives an empty list and leaves
  // no empty entry behind in the map.
  const auto byRoot = m_mapStrikesByExpiration.find(root);
  if (byRoot == m_mapStrikesByExpiration.end())
    return {};
  const auto byDate = byRoot->second.find(date);
  return byDate == byRoot->second.end() ? std::vector<std::string>{} : OptionLadderSortedStrikes(byDate->second);
}

std::vector<std::string> LadderSeriesIndex::ExpirationsOf(const std::string &root, const std::string &strike) const {
  const auto byRoot = m_mapExpirationsByStrike.find(root);
  if (byRoot == m_mapExpirationsByStrike.end())
    return {};
  const auto byStrike = byRoot->second.find(strike);
  return byStrike == byRoot->second.end() ? std::vector<std::string>{} : OptionLadderSortedDates(byStrike->second);
}

// The strikes are the keys of the by-strike map, gathered over every expiration of the root. They
// pass through a set because the sorting helper takes one.
std::vector<std::string> LadderSeriesIndex::AllStrikes(const std::string &root) const {
  std::set<std::string> all;
  if (const auto byRoot = m_mapExpirationsByStrike.find(root); byRoot != m_mapExpirationsByStrike.end())
    for (const auto &[strike, dates] : byRoot->second)
      all.insert(strike);
  return OptionLadderSortedStrikes(all);
}

std::vector<std::string> LadderSeriesIndex::AllExpirations(const std::string &root) const {
  std::set<std::string> all;
  if (const auto byRoot = m_mapStrikesByExpiration.find(root); byRoot != m_mapStrikesByExpiration.end())
    for (const auto &[date, strikes] : byRoot->second)
      all.insert(date);
  return OptionLadderSortedDates(all);
}

// Shares the width out evenly in ascending button number. With widths of 200 and 200 and four
// buttons, a share is 412 / 4 = 103: the buttons start at 2, 105, 208 and 311 and are 101 wide,
// leaving gaps of 2. Pixels lost in the division stay unused at the right. The early return for an
// empty list also avoids dividing by zero.
std::vector<LadderButtonPlace> LayoutLadderHotKeyButtons(const std::vector<int> &shown, int bidWidth, int offerWidth) {
  std::vector<LadderButtonPlace> places;
  if (shown.empty())
    return places;
  std::vector<int> numbers = shown;
  std::sort(numbers.begin(), numbers.end());
  const int share = (bidWidth + offerWidth + 12) / static_cast<int>(numbers.size());
  int x = 2;
  for (int number : numbers) {
    places.push_back({.number = number, .x = x, .width = share - 2});
    x += share;
  }
  return places;
}

// The default is also the upper limit, so the setting can lower the number of windows but not
// raise it. A value out of range is not clamped to the nearest limit but replaced by the default.
int ReadLadderMaxWindows(const std::string &text) {
  const dov::NumberOr<int32_t> read = dov::ReadInt32InRange(text, "OPNCLite MaxWindows", 1, kLadderMaxWindowsDefault);
  if (!read) {
    BugOutLog(2, kOptionLadderSource, __LINE__, "OPNCLite MaxWindows refused: %s", read.error().Describe().c_str());
    return kLadderMaxWindowsDefault;
  }
  return *read;
}

std::optional<std::string> NextLadderWindowKey(const std::string &given, const std::vector<std::string> &open,
                                               int maxWindows) {
  const auto isOpen = [&open](const std::string &key) {
    return std::find(open.begin(), open.end(), key) != open.end();
  };
  // A given key is either free or refused; no other key is tried in its place, and maxWindows is
  // not consulted.
  if (!given.empty())
    return isOpen(given) ? std::nullopt : std::optional<std::string>(given);
  // Takes the lowest free number, so the key of a closed window is used again: with Window0 and
  // Window2 open the answer is Window1. None when all maxWindows keys are taken.
  for (int i = 0; i < maxWindows; ++i) {
    std::string key = fmt::sprintf("Window%d", i);
    if (!isOpen(key))
      return key;
  }
  return std::nullopt;
}

// Letters and digits alone, which also rules out the "|" that separates keys in the restore list.
bool IsLadderWindowKey(std::string_view key) {
  return !key.empty() && key.size() <= 32 &&
         std::all_of(key.begin(), key.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

std::vector<std::string> ParseLadderRestoreList(std::string_view text, const std::vector<std::string> &open) {
  std::vector<std::string> keys;
  size_t at = 0;
  while (at <= text.size()) {
    // Without a further bar the entry runs to the end of the text. The position then moves one
    // past the end, which is what stops the loop.
    const size_t bar = std::min(text.find('|', at), text.size());
    const std::string_view entry = text.substr(at, bar - at);
    at = bar + 1;
    if (entry.empty())
      continue;
    if (!IsLadderWindowKey(entry)) {
      // Logs the length of the entry and not its text.
      BugOutLog(2, kOptionLadderSource, __LINE__, "OPNCLite WindowsToRestore entry skipped: %zu characters",
                entry.size());
      continue;
    }
    const std::string key(entry);
    // A key is listed once and not at all if its window is already open, so a restore cannot ask
    // for the same window twice. The order of the text is kept.
    if (std::find(open.begin(), open.end(), key) == open.end() &&
        std::find(keys.begin(), keys.end(), key) == keys.end())
      keys.push_back(key);
  }
  return keys;
}

std::string JoinLadderRestoreList(const std::vector<std::string> &keys) {
  std::string text;
  for (const std::string &key : keys)
    text += (text.empty() ? "" : "|") + key;
  return text;
}

// Each value depends on the one before it, so reading stops at the first that is empty or refused
// and returns what was accepted so far. An empty value stops it silently, a bad one with a log
// line. A series is therefore never returned without its option base, nor an option base without
// its underlying.
LadderWindowSeries ReadLadderWindowSeries(const std::string &underlying, const std::string &optionBase,
                                          const std::string &series) {
  LadderWindowSeries out;
  if (underlying.empty())
    return out;
  if (!OptionLadderIsSymbol(underlying)) {
    BugOutLog(2, kOptionLadderSource, __LINE__, "OPNCLite section: underlying dropped");
    return out;
  }
  out.underlying = underlying;
  if (optionBase.empty())
    return out;
  if (!OptionLadderIsSymbol(optionBase)) {
    BugOutLog(2, kOptionLadderSource, __LINE__, "OPNCLite section: option base dropped");
    return out;
  }
  out.optionBase = optionBase;
  if (series.empty())
    return out;
  const std::optional<LadderSeriesParts> parts = SplitLadderSeries(series);
  // A well-formed series is still dropped when its root differs from the option base, as the two
  // would then describe different options.
  if (!parts || parts->root != optionBase) {
    BugOutLog(2, kOptionLadderSource, __LINE__, "OPNCLite section: series dropped");
    return out;
  }
  out.series = series;
  return out;
}

// For a series the root serves as both underlying and option base. Any other symbol is taken as
// the underlying just as it is, without the character check of ReadLadderWindowSeries.
LadderWindowSeries LadderSeriesOfSymbol(const std::string &symbol) {
  if (const std::optional<LadderSeriesParts> parts = SplitLadderSeries(symbol))
    return {.underlying = parts->root, .optionBase = parts->root, .series = symbol};
  return {.underlying = symbol, .optionBase = {}, .series = {}};
}

} // namespace qel
