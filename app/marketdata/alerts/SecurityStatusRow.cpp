/*
 * Turns a security's status records into list rows and keeps those rows in the order the list
 * shows. Fill reads three records into signed volumes and New York times, and Update compares the
 * result with the last values kept for that symbol. A change then appends a row in scroll mode;
 * otherwise it replaces or inserts one at its sorted place. The binary searches rest on
 * SecurityStatusRowLess and on the kept values matching the row in the list, so both are changed
 * together. The returned SecurityStatusChange carries positions in the stored vector.
 */
#include "app/marketdata/alerts/SecurityStatusRow.h"

#include <fmt/printf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ostream>

#include "libdov/log/BugOut.h"
#include "libdov/pubsub/common/Tarv3Records.h"
#include "libdov/text/NewYorkTime.h"
#include "platform/core/Clock.h"

namespace qel {

namespace {

constexpr const char *kSecurityStatusSource = "SecurityStatusAlerts";
// A status record older than this (after the open) leaves its pair empty.
constexpr plat::FileTime kStatusFreshness = 9'000'000'000LL;

// Packs the time into one number that sorts like the clock: 9:30:05 gives 93005. The date and
// milliseconds play no part.
int TimeOfDay(const plat::SystemTime &t) { return t.wHour * 10000 + t.wMinute * 100 + t.wSecond; }

bool SameToTheSecond(const plat::SystemTime &a, const plat::SystemTime &b) {
  return a.wHour == b.wHour && a.wMinute == b.wMinute && a.wSecond == b.wSecond;
}

bool SameTime(const plat::SystemTime &a, const plat::SystemTime &b) {
  return a.wYear == b.wYear && a.wMonth == b.wMonth && a.wDayOfWeek == b.wDayOfWeek && a.wDay == b.wDay &&
         SameToTheSecond(a, b) && a.wMilliseconds == b.wMilliseconds;
}

// The whole part of a volume, refused when it does not fit 32 bits.
bool WholeVolume(double volume, int32_t &out) {
  // NaN would pass both range comparisons below, so it has to be refused here.
  if (!std::isfinite(volume))
    return false;
  const double whole = std::trunc(volume);
  // The range is symmetric, leaving out -2147483648, so an accepted volume can be negated without
  // overflow.
  if (whole > 2147483647.0 || whole < -2147483647.0)
    return false;
  out = static_cast<int32_t>(whole);
  return true;
}

// One status record's volume and New York time, when it counts and is
// fresh enough.
void FillPair(const std::string &symbol, const char *source, const dov::Tarv3XpressSecurityStatus *status,
              plat::FileTime newYorkNow, bool beforeOpen, int32_t &volume, plat::SystemTime &time) {
  // Cleared before any check, so each early return leaves an empty pair and not the previous
  // record's values.
  volume = 0;
  time = plat::SystemTime{};
  if (!status)
    return;
  const dov::XpressStatusValues v = status->Snapshot();
  if (v.Xbvl == 0 && v.Xsvl == 0)
    return;
  plat::SystemTime utc;
  utc.wYear = v.Xotb.year;
  utc.wMonth = v.Xotb.month;
  utc.wDay = v.Xotb.day;
  utc.wHour = v.Xotb.hour;
  utc.wMinute = v.Xotb.minute;
  utc.wSecond = v.Xotb.second;
  // Hundredths become milliseconds: 37 gives 370.
  utc.wMilliseconds = static_cast<uint16_t>(v.Xotb.hundredths * 10);
  plat::FileTime at = 0;
  plat::SystemTime newYork;
  int32_t buy = 0, sell = 0;
  // All conversions finish before the outputs are touched, so one bad volume or time refuses the
  // whole record.
  if (!plat::SystemTimeToFileTime(utc, at) ||
      !plat::FileTimeToSystemTime(at + dov::GetNewYorkUtcOffset() * plat::kFileTimePerHour, newYork) ||
      !WholeVolume(v.Xbvl, buy) || !WholeVolume(v.Xsvl, sell)) {
    BugOutLog(1, kSecurityStatusSource, __LINE__,
              "SecurityStatusRow::Fill() [%s] %s status refused: buy %g, sell %g, time %04u-%02u-%02u %02u:%02u:%02u",
              symbol.c_str(), source, v.Xbvl, v.Xsvl, utc.wYear, utc.wMonth, utc.wDay, utc.wHour, utc.wMinute,
              utc.wSecond);
    return;
  }
  const plat::FileTime newYorkAt = at + dov::GetNewYorkUtcOffset() * plat::kFileTimePerHour;
  // An age of exactly 15 minutes is already too old. Before the open the age is not looked at.
  if (!beforeOpen && newYorkNow - newYorkAt >= kStatusFreshness)
    return;
  if (buy > 0)
    volume = buy;
  // Runs after the buy side, so a sell volume wins when both are present: buy 500 with sell 300
  // gives -300.
  if (sell > 0)
    volume = -sell;
  time = newYork;
}

} // namespace

void SecurityStatusRow::Fill(const dov::Tarv3Security *record) {
  mdx2Volume = arcaVolume = ownVolume = 0;
  mdx2Time = arcaTime = ownTime = plat::SystemTime{};
  if (!record)
    return;
  // Read once, so the three pairs are judged against the same moment.
  const plat::FileTime now = dov::GetNewYorkTimeAsFileTime();
  const bool beforeOpen = dov::IsBeforeMarketOpen();
  // A market centre without a status record gives an empty pair.
  FillPair(symbol, "MDX2", record->Statuses().Find("MDX2"), now, beforeOpen, mdx2Volume, mdx2Time);
  FillPair(symbol, "ARCA", record->Statuses().Find("ARCA"), now, beforeOpen, arcaVolume, arcaTime);
  FillPair(symbol, "own", &record->NasdaqStatus(), now, beforeOpen, ownVolume, ownTime);
}

// Leaves out the symbol, the date and the milliseconds; a record differing only in those counts as
// unchanged.
bool SecurityStatusRow::SameShownValues(const SecurityStatusRow &other) const {
  return remark == other.remark && mdx2Volume == other.mdx2Volume && arcaVolume == other.arcaVolume &&
         ownVolume == other.ownVolume && SameToTheSecond(mdx2Time, other.mdx2Time) &&
         SameToTheSecond(arcaTime, other.arcaTime) && SameToTheSecond(ownTime, other.ownTime);
}

bool SecurityStatusRow::operator==(const SecurityStatusRow &other) const {
  return symbol == other.symbol && remark == other.remark && mdx2Volume == other.mdx2Volume &&
         arcaVolume == other.arcaVolume && ownVolume == other.ownVolume && SameTime(mdx2Time, other.mdx2Time) &&
         SameTime(arcaTime, other.arcaTime) && SameTime(ownTime, other.ownTime);
}

void PrintTo(const SecurityStatusRow &row, std::ostream *os) {
  *os << "{" << row.symbol << " '" << row.remark << "' mdx2=" << row.mdx2Volume << "@" << TimeOfDay(row.mdx2Time)
      << " arca=" << row.arcaVolume << "@" << TimeOfDay(row.arcaTime) << " own=" << row.ownVolume << "@"
      << TimeOfDay(row.ownTime) << "}";
}

// Used as the ordering for sorting and binary search, so two equal rows must answer false in
// either direction; hence descending swaps the operands and does not negate the result.
bool SecurityStatusRowLess(const SecurityStatusRow &a, const SecurityStatusRow &b, int sortColumn, bool sortAscending) {
  // -1, 0 or 1 for the column's values; 0 falls back to the symbol.
  int order = 0;
  switch (sortColumn) {
  case 1:
    order = a.remark.compare(b.remark);
    break;
  case 2:
    // Comparing avoids the overflow a subtraction could meet: 2000000000 minus -2000000000 does
    // not fit 32 bits.
    order = (a.mdx2Volume > b.mdx2Volume) - (a.mdx2Volume < b.mdx2Volume);
    break;
  case 3: {
    // Widened first, because the absolute value of the lowest 32-bit number does not fit 32 bits.
    const int64_t x = std::llabs(static_cast<int64_t>(a.mdx2Volume));
    const int64_t y = std::llabs(static_cast<int64_t>(b.mdx2Volume));
    order = (x > y) - (x < y);
    break;
  }
  case 4:
    order = (TimeOfDay(a.mdx2Time) > TimeOfDay(b.mdx2Time)) - (TimeOfDay(a.mdx2Time) < TimeOfDay(b.mdx2Time));
    break;
  default:
    return sortAscending ? a.symbol < b.symbol : b.symbol < a.symbol;
  }
  if (order != 0)
    return sortAscending ? order < 0 : order > 0;
  return a.symbol < b.symbol;
}

std::string SecurityStatusCellText(const SecurityStatusRow &row, int column) {
  switch (column) {
  case 0:
    return row.symbol;
  case 1:
    return row.remark;
  case 2:
    return row.mdx2Volume > 0 ? "BUY" : row.mdx2Volume < 0 ? "SELL" : "";
  case 3:
    return row.mdx2Volume == 0 ? std::string() : std::to_string(std::llabs(static_cast<int64_t>(row.mdx2Volume)));
  case 4:
    // An all-zero time stands for no time, so a record stamped exactly midnight shows blank too.
    if (row.mdx2Time.wHour == 0 && row.mdx2Time.wMinute == 0 && row.mdx2Time.wSecond == 0)
      return {};
    return fmt::sprintf("%02i:%02i:%02i", row.mdx2Time.wHour, row.mdx2Time.wMinute, row.mdx2Time.wSecond);
  default:
    return {};
  }
}

SecurityStatusChange SecurityStatusRows::Update(const SecurityStatusRow &fresh) {
  // A new symbol starts with an empty remark and zero values. The reference keeps the old values
  // until a branch below overwrites them, since they are the key for finding the shown row.
  SecurityStatusRow &stored = m_lastBySymbol.try_emplace(fresh.symbol).first->second;
  stored.symbol = fresh.symbol;
  // A symbol is never shown before it has a remark.
  if (stored.remark.empty() && fresh.remark.empty())
    return {};
  if (stored.SameShownValues(fresh))
    return {};
  if (m_scrollUpdates) {
    stored = fresh;
    m_rows.push_back(fresh);
    // This is the place in the vector; Shown presents the same row as item 0.
    return {SecurityStatusChange::kAppended, m_rows.size() - 1, m_rows.size() - 1};
  }
  // The shown row is found by its old values.
  const auto at =
      std::lower_bound(m_rows.begin(), m_rows.end(), stored,
                       [this](const SecurityStatusRow &a, const SecurityStatusRow &b) { return Less(a, b); });
  if (at != m_rows.end() && at->symbol == fresh.symbol) {
    stored = fresh;
    *at = fresh;
    // Only this row can now be out of order, which is what RepositionRow relies on.
    return RepositionRow(static_cast<size_t>(at - m_rows.begin()));
  }
  const auto place =
      std::lower_bound(m_rows.begin(), m_rows.end(), fresh,
                       [this](const SecurityStatusRow &a, const SecurityStatusRow &b) { return Less(a, b); });
  const size_t index = static_cast<size_t>(place - m_rows.begin());
  m_rows.insert(place, fresh);
  stored = fresh;
  return {SecurityStatusChange::kInserted, index, index};
}

SecurityStatusChange SecurityStatusRows::RepositionRow(size_t index) {
  const bool upward = index > 0 && !Less(m_rows[index - 1], m_rows[index]);
  // The neighbours are still in order with each other, so the row can be wrong on one side only.
  const bool downward = !upward && index + 1 < m_rows.size() && !Less(m_rows[index], m_rows[index + 1]);
  if (!upward && !downward)
    return {SecurityStatusChange::kRepainted, index, index};
  SecurityStatusRow row = std::move(m_rows[index]);
  m_rows.erase(m_rows.begin() + static_cast<std::ptrdiff_t>(index));
  const auto less = [this](const SecurityStatusRow &a, const SecurityStatusRow &b) { return Less(a, b); };
  // Searched among the rows before its old place when it moves up, after it
  // when it moves down.
  const auto from = upward ? m_rows.begin() : m_rows.begin() + static_cast<std::ptrdiff_t>(index);
  // The erase has shifted later rows down by one. With volumes 100, 200, 300, 400 ascending,
  // changing 200 to 350 leaves 100, 300, 400; the search starts at index 1 and stops at 400, so
  // the row moves from 1 to 2.
  const auto to = upward ? m_rows.begin() + static_cast<std::ptrdiff_t>(index) : m_rows.end();
  const auto place = std::lower_bound(from, to, row, less);
  const size_t target = static_cast<size_t>(place - m_rows.begin());
  m_rows.insert(place, std::move(row));
  return {SecurityStatusChange::kMoved, index, target};
}

void SecurityStatusRows::Sort(int sortColumn, bool sortAscending) {
  // Set before sorting, because Less reads both members.
  m_sortColumn = sortColumn;
  m_sortAscending = sortAscending;
  std::stable_sort(m_rows.begin(), m_rows.end(),
                   [this](const SecurityStatusRow &a, const SecurityStatusRow &b) { return Less(a, b); });
}

void SecurityStatusRows::Reset() {
  // The last values go with the rows; if they stayed, an unchanged symbol would be taken as
  // already shown and not return. Sort column, direction and scroll mode are kept.
  m_lastBySymbol.clear();
  m_rows.clear();
}

const SecurityStatusRow *SecurityStatusRows::Shown(size_t item) const {
  if (item >= m_rows.size())
    return nullptr;
  // With 5 rows in scroll mode, item 0 reads index 4. The pointer holds only until the rows next
  // change.
  return &m_rows[m_scrollUpdates ? m_rows.size() - 1 - item : item];
}

} // namespace qel
