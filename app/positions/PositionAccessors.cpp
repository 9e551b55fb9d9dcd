/*
 * Derives margin figures and the worst scenario change from an account record, reads stock values
 * and dates from text, compares them with New York time, and fills fixed-size records. The
 * inclusive and exclusive margin figures share one formula each and differ only in the limit and
 * requirement they read. Text that cannot be read and a New York time that cannot be had lead to 0
 * or false, not to an error for the caller.
 */
#include "app/positions/PositionAccessors.h"

#include <fmt/format.h>

#include <charconv>
#include <cstdlib>
#include <cstring>

#include "libdov/credit/ServerRecordReaders.h"
#include "libdov/log/BugOut.h"
#include "libdov/pubsub/ps6/Tarv6Account.h"
#include "libdov/text/NewYorkTime.h"
#include "libdov/text/NumberReaders.h"

namespace qel {

namespace {

double Remaining(int64_t limit, double adjustment, double requirement) {
  return static_cast<double>(limit) + adjustment - requirement;
}

// A limit of 1000, no adjustment and a requirement of 250 give 25. A zero or negative base would
// give an infinite or wrongly signed percentage, hence the 0.
double UsedPercent(int64_t limit, double adjustment, double requirement) {
  const double base = static_cast<double>(limit) + adjustment;
  return base > 0 ? requirement * 100 / base : 0;
}

// At most max characters of source into a zeroed buffer of max + 1 bytes.
void CopyBounded(char *out, size_t max, const char *source) {
  // The buffer must really hold max + 1 bytes. Zeroing it first supplies the terminator, since the
  // copy never touches the last byte.
  std::memset(out, 0, max + 1);
  if (source)
    std::memcpy(out, source, strnlen(source, max));
}

// The leading digits of text as a number; false when there are none or
// they do not fit.
bool ReadLeadingNumber(std::string_view text, int64_t &out) {
  const char *first = text.data();
  const char *last = first + text.size();
  // The digit test also keeps out a minus sign, which from_chars would accept. The length is
  // checked first because an empty text has no first character to read.
  if (first == last || *first < '0' || *first > '9')
    return false;
  const auto [end, error] = std::from_chars(first, last, out);
  (void)end;
  return error == std::errc();
}

} // namespace

namespace read = dov::tarv6read;

double GetMarginRemainingInclOpen(const dov::CTarv6Account &a) {
  return Remaining(read::GetMarginLimitInclOpen(a), read::GetEquityAdjustment(a),
                   read::GetMarginRequirementInclOpen(a));
}

double GetMarginRemainingExclOpen(const dov::CTarv6Account &a) {
  return Remaining(read::GetMarginLimitExclOpen(a), read::GetEquityAdjustment(a),
                   read::GetMarginRequirementExclOpen(a));
}

double GetMarginUsedPercentInclOpen(const dov::CTarv6Account &a) {
  return UsedPercent(read::GetMarginLimitInclOpen(a), read::GetEquityAdjustment(a),
                     read::GetMarginRequirementInclOpen(a));
}

double GetMarginUsedPercentExclOpen(const dov::CTarv6Account &a) {
  return UsedPercent(read::GetMarginLimitExclOpen(a), read::GetEquityAdjustment(a),
                     read::GetMarginRequirementExclOpen(a));
}

double GetWorstScenarioChange(const dov::CTarv6Account &a) {
  // One copy under the map lock, so that every bucket comes from one update.
  const auto values = a.ScenarioValues();
  const auto zero = values.find(0);
  const double base = zero == values.end() ? 0 : zero->second;
  double worst = 0; // bucket 0 against itself
  for (int k = -10; k <= 10; ++k) {
    // The buckets are keyed by unsigned numbers, so -10 is looked up as 4294967286.
    const auto it = values.find(static_cast<uint32_t>(k));
    // With 5 in bucket -10, 2 in bucket 0 and -3 in bucket 10, the changes are 3, 0 and -5, and -5
    // is returned.
    if (it != values.end() && it->second - base < worst)
      worst = it->second - base;
  }
  return worst;
}

double SecurityInfo::GetStockValue() const {
  if (symbol.find('_') != std::string::npos || stockValue.empty())
    return 0;
  // The quote record's text: "inf" or two points is no value, not a huge or
  // cut one.
  const dov::NumberOr<double> read = dov::ReadPrice(stockValue, "stock value");
  if (!read) {
    BugOutLog(2, "PositionAccessors", __LINE__, "SecurityInfo[%s] %s", symbol.c_str(), read.error().Describe().c_str());
    return 0;
  }
  return *read;
}

bool IsAfterExerciseCutoff() {
  plat::SystemTime ny{};
  if (!dov::GetNewYorkSystemTime(ny))
    return false;
  // Minutes since midnight make this one comparison: 17:10 is 1030 and passes 1005, although its
  // minute is below 45.
  return ny.wHour * 60 + ny.wMinute >= 16 * 60 + 45;
}

bool IsDateBeforeToday(std::string_view dateText) {
  int64_t date = 0;
  if (!ReadLeadingNumber(dateText, date))
    return false;
  plat::SystemTime ny{};
  if (!dov::GetNewYorkSystemTime(ny))
    return false;
  // The zero padding makes 5 January 2026 the number 20260105, so numeric order is also calendar
  // order.
  const int64_t today = std::atoll(fmt::format("{:04d}{:02d}{:02d}", ny.wYear, ny.wMonth, ny.wDay).c_str());
  return date < today;
}

void InitFixedText(char (&text)[33], const char *source) { CopyBounded(text, 32, source); }

void InitNamedEntry(NamedEntry64 &entry, const char *name) {
  CopyBounded(entry.name, 64, name);
  entry.link = nullptr;
}

// Writes every field, so the row may start as uninitialised memory. Each length passed is one less
// than its array, and a null source leaves the text empty.
void InitProfitLossRow(ProfitLossRowSeed &row, const char *symbol, const char *secondText) {
  CopyBounded(row.symbol, 64, symbol);
  CopyBounded(row.secondText, 64, secondText);
  CopyBounded(row.account, 64, nullptr);
  CopyBounded(row.description, 64, nullptr);
  row.quantity = 0;
  row.money = 0;
  row.profitLoss = 0;
  CopyBounded(row.code, 16, nullptr);
  row.factor = 1.0;
  row.price = -1.0;
}

} // namespace qel
