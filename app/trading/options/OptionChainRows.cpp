/*
 * Keeps the strikes and rows of one option chain and turns them into the ordered, coloured list
 * and cell texts a view shows. Rows live in one owning list and are found again by their series
 * text, so the text builders also define a row's identity. A build clears the counts, finds or
 * adds rows, takes positions, then filters; the filter step fills the shown list, sorts it and
 * colours it. Positions have to be taken before the filter, which reads them. Shown, sorted and
 * indexed entries are plain pointers into the owning list and end with it.
 */
#include "app/trading/options/OptionChainRows.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <tuple>

#include "app/foundation/OptionUtil.h"
#include "libdov/text/NumberText.h"
#include "libdov/text/OleDate.h"

namespace qel {
namespace {

// Strikes no further apart than this count as one strike, both in the strike set and when colours
// change.
constexpr double kOptionChainRowsTolerance = 0.0001;
constexpr std::array<std::string_view, 12> kOptionChainRowsMonths = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                                     "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// -1 stands for no value and gives a blank, while 0 and other negative prices read 0.00. An option
// without a quote thus looks different from one quoted at nothing.
std::string OptionChainRowsPrice(double value) {
  if (value == -1)
    return " ";
  return value > 0 ? dov::FormatMoney2(value, true) : "0.00";
}

std::string OptionChainRowsCount(int32_t value) {
  if (value == -1)
    return " ";
  return value > 0 ? dov::FormatInteger(value, true) : "0";
}

std::string OptionChainRowsSize(int32_t value) { return value == -1 ? " - " : std::to_string(value); }

std::string OptionChainRowsSigned(double value) { return value == 0 ? "0.00" : dov::FormatMoney2(value, true); }

} // namespace

// The character after the second underscore decides: IBM_CALL_20MAR26_100 has a digit there and
// gives 2, IBM_CALL_MAR26_100 a letter and gives 1. A symbol with fewer than two underscores, or
// with nothing after the second, counts as form 2.
int OptionFeedSymbolForm(std::string_view symbol) {
  const size_t first = symbol.find('_');
  const size_t second = first == std::string_view::npos ? first : symbol.find('_', first + 1);
  if (second == std::string_view::npos || second + 1 >= symbol.size())
    return 2;
  const char c = symbol[second + 1];
  return c >= '0' && c <= '9' ? 2 : 1;
}

std::string_view ChainMonthText(int month) {
  return month >= 1 && month <= 12 ? kOptionChainRowsMonths[month - 1] : std::string_view();
}

std::string FormatChainStrikeText(double strike) { return dov::TrimTrailingZeros(dov::FormatPriceTrimmed4(strike)); }

// The result is the key rows are found by, so any change of spacing or strike format makes
// existing rows unfindable. Form 2 gives "IBM 20MAR26 95"; the other form leaves out the day, so
// expiries of one month then share a text. The year is printed as passed, without being cut to two
// digits. Text beyond 127 characters is cut.
std::string FormatChainSeriesText(const std::string &root, int form, int month, int day, int year, double strike) {
  const std::string strikeText = FormatChainStrikeText(strike);
  const std::string monthText(ChainMonthText(month));
  char text[128];
  if (form == 2)
    std::snprintf(text, sizeof text, "%s %02d%s%02d %s", root.c_str(), day, monthText.c_str(), year,
                  strikeText.c_str());
  else
    std::snprintf(text, sizeof text, "%s %s%02d %s", root.c_str(), monthText.c_str(), year, strikeText.c_str());
  return text;
}

// Without a day the result is empty, and the cell text then falls back to the plain series. The
// year may have two or four digits, since only its last two are used: 26 and 2026 both print 2026.
std::string FormatChainLongSeriesText(const std::string &root, int month, int day, int year, double strike) {
  if (day <= 0)
    return {};
  char text[128];
  std::snprintf(text, sizeof text, "%s %s %02d 20%02d %s", root.c_str(), std::string(ChainMonthText(month)).c_str(),
                day, year % 100, FormatChainStrikeText(strike).c_str());
  return text;
}

std::string FormatChainShortSeriesText(const std::string &root, int month, int day, double strike) {
  if (day <= 0)
    return {};
  return root + " " + std::string(ChainMonthText(month)) + " " + FormatChainStrikeText(strike);
}

bool OptionStrikeSet::Add(double strike) {
  // The search starts one tolerance below the strike, so a held strike slightly smaller is still
  // met. With 100 held, adding 100.00005 searches from 99.99995, lands on 100 and is refused as a
  // duplicate. Otherwise the position found is also the one that keeps the set ascending, which
  // each binary search here depends on.
  const auto at = std::lower_bound(m_strikes.begin(), m_strikes.end(), strike - kOptionChainRowsTolerance);
  if (at != m_strikes.end() && std::fabs(*at - strike) <= kOptionChainRowsTolerance)
    return false;
  m_strikes.insert(at, strike);
  // The count tells holders of an earlier Contains answer that it may be out of date; a refused
  // duplicate leaves it alone.
  ++m_changes;
  return true;
}

bool OptionStrikeSet::Contains(double strike) const {
  const auto at = std::lower_bound(m_strikes.begin(), m_strikes.end(), strike - kOptionChainRowsTolerance);
  return at != m_strikes.end() && std::fabs(*at - strike) <= kOptionChainRowsTolerance;
}

// Limits the strikes on each side of the price, -1 meaning no limit; a strike equal to the price
// counts on neither side. With price 101 and two each way, 90 95 100 101 105 110 115 becomes 95
// 100 101 105 110.
void OptionStrikeSet::KeepRange(double price, int up, int down) {
  std::vector<double> kept;
  kept.reserve(m_strikes.size());
  int below = 0;
  // Going from the highest strike down meets those just below the price first, so the limit drops
  // the far ones. The kept list comes out descending and is reversed before the upper side is
  // counted from the price upward.
  for (auto at = m_strikes.rbegin(); at != m_strikes.rend(); ++at) {
    if (*at < price && down != -1 && ++below > down)
      continue;
    kept.push_back(*at);
  }
  std::reverse(kept.begin(), kept.end());
  int above = 0;
  std::erase_if(kept, [&](double strike) { return strike > price && up != -1 && ++above > up; });
  m_strikes = std::move(kept);
  ++m_changes;
}

bool StrikeSetNeedsRebuild(bool forced, bool empty, double priceAtBuild, double price) {
  // A price of 0 at the last build also answers true, which keeps the division below from dividing
  // by zero.
  if (forced || empty || priceAtBuild == 0)
    return true;
  // From 101, a move to 102.9 is 1.88 % and keeps the strikes, one to 103.1 is 2.08 % and rebuilds
  // them. Falls count the same as rises.
  const double change = (price - priceAtBuild) / priceAtBuild * 100;
  return std::fabs(change) >= 2;
}

// The classes are independent bits, so one date can carry several of them.
int ChainExpiryClasses(ExpiryClassification &classes, int year, int month, int day) {
  int bits = 0;
  if (classes.IsBeyondNineMonths(year, month, day))
    bits |= kChainLeaps;
  if (classes.IsStandardMonthlyExpiration(year, month, day))
    bits |= kChainMonthly;
  if (classes.IsQuarterlyExpiration(year, month, day))
    bits |= kChainQuarterly;
  if (classes.IsFridayWithin50Days(year, month, day))
    bits |= kChainWeekly;
  if (classes.IsOtherExpiration(year, month, day))
    bits |= kChainOtherExpiry;
  return bits;
}

// One class both ticked and carried by the date is enough. A date with no bits passes under no
// setting.
bool PassesChainExpiryClasses(const OptionChainFilter &filter, int bits) {
  return (filter.leaps && (bits & kChainLeaps)) || (filter.monthly && (bits & kChainMonthly)) ||
         (filter.quarterly && (bits & kChainQuarterly)) || (filter.weekly && (bits & kChainWeekly)) ||
         (filter.otherExpiries && (bits & kChainOtherExpiry));
}

bool PassesChainExpiryClasses(const OptionChainFilter &filter, ExpiryClassification &classes, int year, int month,
                              int day) {
  return PassesChainExpiryClasses(filter, ChainExpiryClasses(classes, year, month, day));
}

bool PassesChainFilter(const OptionChainFilter &filter, ExpiryClassification &classes, const OptionChainRow &row) {
  const int bits =
      row.expiryClasses >= 0 ? row.expiryClasses : ChainExpiryClasses(classes, row.year, row.month, row.day);
  if (!PassesChainExpiryClasses(filter, bits))
    return false;
  // The space after the symbol matters: for IBM it lets "IBM 20MAR26 100" through and drops "IBM1
  // 20MAR26 100", which shares only the letters. A series no longer than that prefix is not
  // tested.
  if (filter.standardOnly && row.series.size() > filter.symbol.size() + 1 &&
      row.series.compare(0, filter.symbol.size() + 1, filter.symbol + " ") != 0)
    return false;
  if (filter.positionsOnly) {
    if (!row.position)
      return false;
    // Short positions are negative and count as held; only zero does not. With calls and puts both
    // ticked or both clear, a position on either side is enough.
    const bool call = row.position->callQuantity != 0;
    const bool put = row.position->putQuantity != 0;
    if (filter.calls && !filter.puts)
      return call;
    if (filter.puts && !filter.calls)
      return put;
    return call || put;
  }
  return true;
}

// A row the filter has hidden is reported as missing here, though FindOrAdd still returns it.
OptionChainRow *OptionChainRows::Find(const std::string &series) {
  const auto at = m_bySeries.find(series);
  return at == m_bySeries.end() || !at->second->shown ? nullptr : at->second;
}

std::pair<OptionChainRow *, bool> OptionChainRows::FindOrAdd(const std::string &series) {
  if (const auto at = m_bySeries.find(series); at != m_bySeries.end())
    return {at->second, false};
  // Each row has its own allocation, so its address stays the same while the list grows; the
  // index, the shown list and callers hold that address. A new row is not shown until the next
  // FilterAndColour.
  auto row = std::make_unique<OptionChainRow>();
  row->series = series;
  OptionChainRow *made = row.get();
  m_rows.push_back(std::move(row));
  m_bySeries.emplace(series, made);
  return {made, true};
}

OptionChainRow *OptionChainRows::At(int64_t index) {
  return index >= 0 && static_cast<uint64_t>(index) < m_shown.size() ? m_shown[static_cast<size_t>(index)] : nullptr;
}

const OptionChainRow *OptionChainRows::At(int64_t index) const {
  return index >= 0 && static_cast<uint64_t>(index) < m_shown.size() ? m_shown[static_cast<size_t>(index)] : nullptr;
}

void OptionChainRows::Clear() {
  m_bySeries.clear();
  m_shown.clear();
  m_rows.clear();
  // The remembered sort holds row pointers too. Left behind, it would be compared with and read
  // through rows that no longer exist.
  m_sortedFrom.clear();
  m_sorted.clear();
}

void OptionChainRows::TakePositions(const OptionStrikeSet &strikes, const OptionChainPositionSource &source) {
  // Rows outside the strikes lose an earlier position without the source being asked, and an empty
  // source clears them all.
  for (auto &row : m_rows)
    row->position = source && strikes.Contains(row->strike) ? source(*row) : std::nullopt;
}

// Clears hidden rows as well and leaves prices alone. A row whose option is not merged again in
// this build then shows zero sizes instead of the last build's.
void OptionChainRows::ZeroCounts() {
  for (auto &row : m_rows) {
    row->callBidSize = row->callAskSize = row->callOpenInterest = row->callVolume = 0;
    row->putBidSize = row->putAskSize = row->putOpenInterest = row->putVolume = 0;
  }
}

void OptionChainRows::Sort(OptionChainSort order) {
  // Numbers first; the series text only decides between rows alike in them.
  const auto byMonth = [](const OptionChainRow *a, const OptionChainRow *b) {
    const int ka = a->ExpiryKey(), kb = b->ExpiryKey();
    if (a->year != b->year || ka != kb)
      return std::tie(a->year, ka) < std::tie(b->year, kb);
    if (a->strike != b->strike)
      return a->strike < b->strike;
    return a->series < b->series;
  };
  const auto byStrike = [](const OptionChainRow *a, const OptionChainRow *b) {
    if (a->strike != b->strike)
      return a->strike < b->strike;
    const int ka = a->ExpiryKey(), kb = b->ExpiryKey();
    if (a->year != b->year || ka != kb)
      return std::tie(a->year, ka) < std::tie(b->year, kb);
    return a->series < b->series;
  };
  // The order is total (no two rows have one series), so the rows sorted
  // last time, still in order, are what a sort of the same rows gives.
  const auto sorted = [&] {
    return order == OptionChainSort::kByStrike ? std::is_sorted(m_sorted.begin(), m_sorted.end(), byStrike)
                                               : std::is_sorted(m_sorted.begin(), m_sorted.end(), byMonth);
  };
  // The same pointers in the same order do not prove the same order of values, because a row's
  // fields can change in place. The linear check covers that and still spares a full sort when
  // nothing moved.
  if (order == m_sortedBy && m_shown == m_sortedFrom && sorted()) {
    m_shown = m_sorted;
    return;
  }
  // The list is copied before sorting, since the next build collects rows in owning order and is
  // compared with that.
  m_sortedFrom = m_shown;
  if (order == OptionChainSort::kByStrike)
    std::sort(m_shown.begin(), m_shown.end(), byStrike);
  else
    std::sort(m_shown.begin(), m_shown.end(), byMonth);
  m_sorted = m_shown;
  m_sortedBy = order;
}

void OptionChainRows::FilterAndColour(const OptionStrikeSet &strikes, const OptionChainFilter &filter,
                                      ExpiryClassification &classes, OptionChainSort order) {
  m_shown.clear();
  for (auto &row : m_rows) {
    if (row->expiryClasses < 0)
      row->expiryClasses = ChainExpiryClasses(classes, row->year, row->month, row->day);
    row->shown = strikes.Contains(row->strike) && PassesChainFilter(filter, classes, *row);
    if (row->shown)
      m_shown.push_back(row.get());
  }
  // Colours come from comparing neighbours, so they can be given only after the sort.
  Sort(order);
  AssignChainColourGroups(m_shown, order);
}

int64_t OptionChainRows::IndexOf(const std::string &series) const {
  for (size_t i = 0; i < m_shown.size(); ++i)
    if (m_shown[i]->series == series)
      return static_cast<int64_t>(i);
  return -1;
}

// The main sort field picks one of six groups and the other field alternates two shades, giving
// indexes 0 to 11. By month, strikes 95, 100 and 105 of the first expiry get 0, 1, 0, and the next
// expiry starts at 2. The seventh group is back at 0.
void AssignChainColourGroups(const std::vector<OptionChainRow *> &rows, OptionChainSort order) {
  int group = 0;
  int shade = 0;
  const OptionChainRow *previous = nullptr;
  for (OptionChainRow *row : rows) {
    if (previous) {
      const bool newExpiry = row->ExpiryKey() != previous->ExpiryKey();
      const bool newStrike = std::fabs(row->strike - previous->strike) > kOptionChainRowsTolerance;
      const bool newGroup = order == OptionChainSort::kByStrike ? newStrike : newExpiry;
      const bool newShade = order == OptionChainSort::kByStrike ? newExpiry : newStrike;
      if (newGroup) {
        group = (group + 1) % 6;
        shade = 0;
      } else if (newShade) {
        shade = (shade + 1) % 2;
      }
    }
    row->colourIndex = group * 2 + shade;
    previous = row;
  }
}

std::string OptionChainCellText(const OptionChainRow &row, int column, const OptionChainDisplay &display) {
  switch (column) {
  case 1:
    if (!display.conversionPrice)
      return {};
    // With call and put both 1.00 by 1.20, the underlying 100.90 by 101.10 and strike 100, the
    // cell reads 0.70 / 1.30.
    return OptionChainRowsSigned(row.putBid - row.callAsk + row.underlyingBid - row.strike) + " / " +
           OptionChainRowsSigned(row.putAsk - row.callBid + row.underlyingAsk - row.strike);
  case 2:
    // Both legs must trade together, so the smaller size limits each side. With bid sizes of 5 and
    // ask sizes of 11 on call and put, this gives 5x5; a missing size of -1 is the smallest and
    // shows as a dash.
    return OptionChainRowsSize(std::min(row.putBidSize, row.callAskSize)) + "x" +
           OptionChainRowsSize(std::min(row.putAskSize, row.callBidSize));
  case 3:
    return OptionChainRowsPrice(row.callBid);
  case 4:
    return OptionChainRowsPrice(row.callAsk);
  case 16:
    return OptionChainRowsPrice(row.putBid);
  case 17:
    return OptionChainRowsPrice(row.putAsk);
  case 7:
    // A column switched off gives an empty text, whereas a missing value in a column switched on
    // gives a single space.
    return display.openInterest ? OptionChainRowsCount(row.callOpenInterest) : std::string();
  case 20:
    return display.openInterest ? OptionChainRowsCount(row.putOpenInterest) : std::string();
  case 8:
    return display.volume ? OptionChainRowsCount(row.callVolume) : std::string();
  case 21:
    return display.volume ? OptionChainRowsCount(row.putVolume) : std::string();
  case 9:
    return OptionChainRowsSize(row.callBidSize) + "x" + OptionChainRowsSize(row.callAskSize);
  case 22:
    return OptionChainRowsSize(row.putBidSize) + "x" + OptionChainRowsSize(row.putAskSize);
  case 13:
    return row.series;
  case 14:
    return row.longSeries.empty() ? row.series : row.longSeries;
  case 15:
    return row.shortSeries.empty() ? row.series : row.shortSeries;
  default:
    return {};
  }
}

bool ChainRowExpiryDate(const OptionChainRow &row, double &expiry) {
  // Two-digit years are taken as 20xx, so 26 becomes 2026; a larger year passes unchanged.
  const int year = row.year < 100 ? row.year + 2000 : row.year;
  return dov::OleDateFromCalendar(year, row.month, row.day, expiry);
}

} // namespace qel
