#pragma once
// The one-series option ladder without its window: the rows of the bid and
// offer lists built from the market centres' quotes and the account's own
// working orders (merged by name, pruned, stably sorted, coloured by price
// level), the position status, the series index behind the strike and
// expiration boxes, and the window keys and restore list the settings keep.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

// One row of either list. An own-order row is known by the dash in its
// name: order names always carry one, market-centre names never do.
struct OptionLadderRow {
  std::string m_strName{};
  double m_dPrice = 0;
  int m_nSize = 0;
  uint32_t m_crLevel = 0xC0C0C0; // BGR, as the settings keep colours
  bool IsOwnOrder() const { return m_strName.find('-') != std::string::npos; }
  bool operator==(const OptionLadderRow &) const = default;
};
void PrintTo(const OptionLadderRow &row, std::ostream *os);

// A market centre's quote of the series.
struct LadderQuote {
  std::string name{};
  double bid = 0;
  int bidSize = 0;
  double offer = 0;
  int offerSize = 0;
};

// One of the account's orders linked to its position in the series.
struct LadderOwnOrder {
  std::string name{};
  char instrument = 0; // 'C' or 'P' for an option order
  bool buy = false;
  std::string priceText{};
  int32_t leaves = 0;
  bool hasMaster = false;
  std::string route{};
  std::string boothId{};
};

// Whether the ladder shows the order: a working option order of the
// account's own, not a stop, market-on-close, child, street or booth order.
bool IsLadderOrderShown(const LadderOwnOrder &order);
// The order's place in its list: its price, a market order at the top
// (999999999, negated for a sell).
double LadderOrderPrice(const LadderOwnOrder &order);

// The level colours, by level mod 6 (the option colour scheme).
using LadderLevelColours = std::array<uint32_t, 6>;

// Merges the quotes and the shown orders into the rows by name (rows keep
// their place, prices and sizes are replaced), drops rows no longer named
// or with price and size both 0, sorts (bids best first, offers best
// first, equal prices by size, stable) and colours each price level.
void BuildLadderRows(std::vector<OptionLadderRow> &bids, std::vector<OptionLadderRow> &offers,
                     const std::vector<LadderQuote> &centres, const std::vector<LadderOwnOrder> &orders,
                     const LadderLevelColours &colours);

// The status bar: "Long n" white on blue, "Short n" white on red, "Flat"
// black on the button face.
struct LadderStatus {
  std::string text{};
  uint32_t textColour = 0;
  uint32_t backColour = 0;
  bool buttonFace = false; // the system's button-face colour, not backColour
  bool operator==(const LadderStatus &) const = default;
};
void PrintTo(const LadderStatus &status, std::ostream *os);
LadderStatus LadderPositionStatus(int64_t position);

// A series symbol's parts: root "_" CALL or PUT "_" DDMMMYY "_" strike.
struct LadderSeriesParts {
  std::string root{};
  std::string putCall{};
  std::string date{};
  std::string strike{};
};
std::optional<LadderSeriesParts> SplitLadderSeries(std::string_view symbol);
std::string JoinLadderSeries(const LadderSeriesParts &parts);

// "19JAN18" <-> "JAN 19, 2018"; empty for a text of another shape.
std::string SymbolDateToExpirationDisplay(std::string_view date);
std::string ExpirationDisplayToSymbolDate(std::string_view display);

// The strikes and expirations of every series seen, per root. Strikes are
// listed by value, expirations by date; a series not of the four-part shape
// or with a strike that is not a price is left out.
class LadderSeriesIndex {
public:
  // False when the symbol was left out.
  bool Add(std::string_view symbol);
  std::vector<std::string> StrikesOf(const std::string &root, const std::string &date) const;
  std::vector<std::string> ExpirationsOf(const std::string &root, const std::string &strike) const;
  // Every strike (or expiration) of the root, each once.
  std::vector<std::string> AllStrikes(const std::string &root) const;
  std::vector<std::string> AllExpirations(const std::string &root) const;

private:
  std::map<std::string, std::map<std::string, std::set<std::string>>> m_mapStrikesByExpiration;
  std::map<std::string, std::map<std::string, std::set<std::string>>> m_mapExpirationsByStrike;
};

// The place of a shown hot-key button in the row under the lists.
struct LadderButtonPlace {
  int number = 0; // 1 to 10
  int x = 0;
  int width = 0;
  bool operator==(const LadderButtonPlace &) const = default;
};
// The shown buttons share the two lists' width (plus 12), in number order,
// from x = 2, each 2 narrower than its share; none shown, none placed.
std::vector<LadderButtonPlace> LayoutLadderHotKeyButtons(const std::vector<int> &shown, int bidWidth, int offerWidth);

// ---- Window keys and the restore list.

inline constexpr int kLadderMaxWindowsDefault = 50;
// "MaxWindows" as the file has it: 1 to 50; anything else is refused with a
// log line and the default holds.
int ReadLadderMaxWindows(const std::string &text);
// The key a new window takes: a given key when no open window has it,
// else none; without one the lowest free "Window%ld" below the limit.
std::optional<std::string> NextLadderWindowKey(const std::string &given, const std::vector<std::string> &open,
                                               int maxWindows);
// Whether a text is a window key the ladder writes: letters and digits,
// at most 32 characters.
bool IsLadderWindowKey(std::string_view key);
// "WindowsToRestore": the keys to open, in order, each once, without the
// open ones; an entry that is no window key is skipped with a log line.
std::vector<std::string> ParseLadderRestoreList(std::string_view text, const std::vector<std::string> &open);
std::string JoinLadderRestoreList(const std::vector<std::string> &keys);

// The series a window's "OPNCLite_<key>" section names, as read back: an
// underlying or option base that is no symbol, or a series that is not of
// the root's four-part shape, is dropped with a log line (and what hangs
// on it: a series without its base).
struct LadderWindowSeries {
  std::string underlying{};
  std::string optionBase{};
  std::string series{};
  bool operator==(const LadderWindowSeries &) const = default;
};
void PrintTo(const LadderWindowSeries &series, std::ostream *os);
LadderWindowSeries ReadLadderWindowSeries(const std::string &underlying, const std::string &optionBase,
                                          const std::string &series);
// What a ladder opened for a symbol shows: a series under its root, any
// other symbol as the underlying.
LadderWindowSeries LadderSeriesOfSymbol(const std::string &symbol);

} // namespace qel
