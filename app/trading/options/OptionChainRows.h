#pragma once
// The option chain's rows without a window: one row per expiry and strike
// with the call on the left and the put on the right, the set of strikes
// shown around the underlying's price, the feed's two symbol forms, the two
// sort orders, the filters and the colour groups, and the cell texts of the
// quote columns.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qel {

class ExpiryClassification;

// The symbol form of the feed: 2 when the expiry code starts with the day
// (the character after the second underscore is a digit, or the symbol has
// fewer than two underscores or nothing after them), else 1.
int OptionFeedSymbolForm(std::string_view symbol);

// The strike as the series texts write it: "150", "12.5", "0.0001".
std::string FormatChainStrikeText(double strike);
// The row key: "IBM 18JAN19 150" (form 2) or "IBM JAN19 150" (form 1).
std::string FormatChainSeriesText(const std::string &root, int form, int month, int day, int year, double strike);
// "IBM JAN 18 2019 150"; "IBM JAN 150"; both need a day.
std::string FormatChainLongSeriesText(const std::string &root, int month, int day, int year, double strike);
std::string FormatChainShortSeriesText(const std::string &root, int month, int day, double strike);
// "JAN" .. "DEC"; empty outside 1 to 12.
std::string_view ChainMonthText(int month);

// The calls and puts a customer holds in the row's series.
struct OptionChainPosition {
  int32_t callQuantity = 0;
  int32_t putQuantity = 0;
};

struct OptionChainRow {
  std::string shortSeries{};
  std::string series{}; // the key
  std::string longSeries{};
  std::string putSymbol{};
  std::string callSymbol{};
  int month = 0;
  int day = 0;
  int year = 0;
  double strike = 0;
  double callBid = 0;
  double callAsk = 0;
  double putBid = 0;
  double putAsk = 0;
  int32_t callBidSize = 0;
  int32_t callAskSize = 0;
  int32_t callOpenInterest = 0;
  int32_t callVolume = 0;
  int32_t putBidSize = 0;
  int32_t putAskSize = 0;
  int32_t putOpenInterest = 0;
  int32_t putVolume = 0;
  int colourIndex = 0; // into the document's twelve row colours
  double underlyingPrice = 0;
  double underlyingBid = 0;
  double underlyingAsk = 0;
  double modelVolatility = 0;
  std::string underlying{};
  std::optional<OptionChainPosition> position{};
  // The expiry classes of the row's date (OptionChainExpiryClass bits),
  // taken once when the row is made; -1 until then.
  int expiryClasses = -1;
  bool shown = false; // in the chain's display order

  // year % 100 * 10000 + month * 100 + day
  int ExpiryKey() const { return year % 100 * 10000 + month * 100 + day; }
};

// The customer's calls and puts in a row's series; none when the customer
// holds nothing there or no positions are shown.
using OptionChainPositionSource = std::function<std::optional<OptionChainPosition>(const OptionChainRow &)>;

// The expiry classes of a date as bits.
enum OptionChainExpiryClass : int {
  kChainLeaps = 1,
  kChainMonthly = 2,
  kChainQuarterly = 4,
  kChainWeekly = 8,
  kChainOtherExpiry = 16,
};
int ChainExpiryClasses(ExpiryClassification &classes, int year, int month, int day);
// The row's expiry as an OLE date, which the option models price to; false
// for a series without its day of the month.
bool ChainRowExpiryDate(const OptionChainRow &row, double &expiry);

// The strikes shown, ascending, none two within 0.0001.
class OptionStrikeSet {
public:
  // False when a strike within the tolerance is there already.
  bool Add(double strike);
  bool Contains(double strike) const;
  void Clear() {
    m_strikes.clear();
    ++m_changes;
  }
  bool empty() const { return m_strikes.empty(); }
  const std::vector<double> &Values() const { return m_strikes; }
  // Raised by every change of the set: an answer of Contains holds while it
  // stays the same.
  uint64_t Changes() const { return m_changes; }

  // Keeps `up` strikes above the price and `down` below it (-1: all); a
  // strike equal to the price is never counted and always kept.
  void KeepRange(double price, int up, int down);

private:
  std::vector<double> m_strikes{};
  uint64_t m_changes = 1;
};

// Whether the strike set is built again: when forced, when it is empty, when
// there was no price at the last build, or when the price has moved by 2 % or
// more since then.
bool StrikeSetNeedsRebuild(bool forced, bool empty, double priceAtBuild, double price);

// Which rows the chain shows.
struct OptionChainFilter {
  bool leaps = true;
  bool monthly = true;
  bool quarterly = true;
  bool weekly = true;
  bool otherExpiries = true;
  bool standardOnly = false;
  bool positionsOnly = false;
  bool calls = true;
  bool puts = true;
  std::string symbol{}; // the underlying, for standardOnly
};

// True when one of the shown expiry classes holds for the date.
bool PassesChainExpiryClasses(const OptionChainFilter &filter, ExpiryClassification &classes, int year, int month,
                              int day);
// The same for a date's class bits.
bool PassesChainExpiryClasses(const OptionChainFilter &filter, int classBits);
// Steps b to d of the chain's filter for a row already within the strikes.
bool PassesChainFilter(const OptionChainFilter &filter, ExpiryClassification &classes, const OptionChainRow &row);

enum class OptionChainSort { kByMonth = 1, kByStrike = 2 };

// The chain's rows, found by series text, and the rows shown in display
// order. A row the filters or the strike range leave out is kept out of
// sight (not shown, not found) and comes back with its series.
class OptionChainRows {
public:
  // The shown row of the series, or none.
  OptionChainRow *Find(const std::string &series);
  // The row of the series, shown or not, made when new (bool: made now).
  std::pair<OptionChainRow *, bool> FindOrAdd(const std::string &series);
  // A row index at or past the count is no row.
  OptionChainRow *At(int64_t index);
  const OptionChainRow *At(int64_t index) const;
  size_t size() const { return m_shown.size(); }
  void Clear();

  // Zeroes the sizes, open interests and volumes before a rebuild.
  void ZeroCounts();
  // By month: year, month, day, strike; by strike: strike, year, month, day;
  // rows alike in those by series text.
  void Sort(OptionChainSort order);
  // Removes the rows outside the strikes or the filter, then colours the rest
  // in groups (see AssignChainColourGroups).
  void FilterAndColour(const OptionStrikeSet &strikes, const OptionChainFilter &filter, ExpiryClassification &classes,
                       OptionChainSort order);
  // The first row index with the series text, or -1.
  int64_t IndexOf(const std::string &series) const;
  // Every row within the strikes, shown or not, takes its position from the
  // source (none: the rows carry none), so the positions-only filter reads
  // what the account holds now; a row outside the strikes carries none.
  void TakePositions(const OptionStrikeSet &strikes, const OptionChainPositionSource &source);

private:
  std::vector<std::unique_ptr<OptionChainRow>> m_rows{}; // every row, shown or not
  std::vector<OptionChainRow *> m_shown{};
  std::unordered_map<std::string, OptionChainRow *> m_bySeries;
  // The last sort's rows as they came and as they left: a tick's rebuild
  // shows the same rows in the same order, which a pass confirms.
  std::vector<OptionChainRow *> m_sortedFrom{};
  std::vector<OptionChainRow *> m_sorted{};
  OptionChainSort m_sortedBy = OptionChainSort::kByMonth;
};

// Colours rows in display order: by month a new expiry starts a new group and
// a new strike within it the next shade; by strike the other way round. Six
// groups of two shades, starting again at the first.
void AssignChainColourGroups(const std::vector<OptionChainRow *> &rows, OptionChainSort order);

// What the chain shows beside the quotes.
struct OptionChainDisplay {
  bool openInterest = true;
  bool volume = true;
  bool conversionPrice = false;
};

// The text of a quote, size, count, conversion or series cell (columns 1 to
// 4, 7 to 9, 13 to 17, 20 to 22): prices and counts of -1 (no value) as a
// blank, sizes of -1 as " - ". Empty for the other columns (analytics and
// positions are the window's) and for a column whose display is off.
std::string OptionChainCellText(const OptionChainRow &row, int column, const OptionChainDisplay &display);

} // namespace qel
