#pragma once
// The tool windows' layout entries as the window layout reads and writes
// them, and the layout's own operations on a window kind. The layout reaches
// each kind through its layout channel (LayoutChannel below): the kind's
// text with the layout's typed records, opened through the document's window
// port like any typed kind and answered by the layout handler of the kind's
// row (app/ui/context/WindowKinds.h). A window kind's row reads these
// records, so they live below both the document and the windows.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/foundation/WindowKind.h"

namespace qel {

constexpr int kLayoutMissing = -999;
// A comma entry's fields are read at most this long.
constexpr size_t kLayoutFieldMax = 63;

// The four leading integers of a comma entry, as the window wrote them.
struct LayoutPosition {
  int left = kLayoutMissing, top = kLayoutMissing, right = kLayoutMissing, bottom = kLayoutMissing;
  bool Complete() const {
    return left != kLayoutMissing && top != kLayoutMissing && right != kLayoutMissing && bottom != kLayoutMissing;
  }
  bool operator==(const LayoutPosition &) const = default;
};

// A "|" entry's normal rectangle (missing values 0).
struct LayoutRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool IsZero() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
  bool operator==(const LayoutRect &) const = default;
};

struct StockPointNClickEntry {
  LayoutPosition pos;
  std::string format; // field 5, the window's display format
  std::string symbol; // field 6
  // Fields 7 to 37 by their number (0..6 unused).
  std::array<int, 38> field{};
  bool valid = false;
  // The yes/no options in the order the window takes them: fields 7, 8, 9,
  // 10, 12, 13, 15, 16, 20, 21, 22, 30, 24, 25, 26, 27, 28, then 32 to 36.
  std::vector<bool> Options() const {
    static constexpr int kOrder[] = {7,  8,  9,  10, 12, 13, 15, 16, 20, 21, 22,
                                     30, 24, 25, 26, 27, 28, 32, 33, 34, 35, 36};
    std::vector<bool> out;
    for (int n : kOrder)
      out.push_back(field[static_cast<size_t>(n)] != 0);
    return out;
  }
  bool operator==(const StockPointNClickEntry &) const = default;
};

// The stock point-and-click window's line (section "PointNClick", its slot
// key): the window writes it and the layout reads it back with this pair.
// A symbol is 1 to 19 letters, digits or blanks; with a '-' in it also '/',
// '.', '-', '*' and '&'.
bool IsValidPointNClickSymbol(std::string_view symbol);
// showOrders is "PointNClick"/"ShowOrders", the default of field 24; valid
// when the four position fields are there and the symbol passes.
StockPointNClickEntry ParseStockPointNClickEntry(std::string_view value, int showOrders);
// The 37 comma fields, no blanks: fields 7 to 37 as the record holds them
// (the window keeps its unused fields 0). A text that holds a comma or a
// control character is written empty (and logged), so that the fields after
// it stay in their places; texts are cut to what the reader takes.
std::string FormatStockPointNClickEntry(const StockPointNClickEntry &entry);

struct OptionPointNClickEntry {
  LayoutPosition pos;
  int field5 = 1;
  std::string symbol; // 6
  int field7 = -1, field8 = -1;
  std::array<int, 20> field{}; // 9..13 and 15..19 by number
  std::string linkId;          // 14
  bool valid = false;
  bool operator==(const OptionPointNClickEntry &) const = default;
};

// The option chain window's line (section "OptionPointNClick", its window
// key): valid when the four position fields are there and the underlying
// passes IsValidPointNClickSymbol; the linked id is cut to 31 characters.
OptionPointNClickEntry ParseOptionPointNClickEntry(std::string_view value);
// The 19 comma fields the reader takes back; a symbol or linked id that holds
// a comma or a control character is written empty (and logged).
std::string FormatOptionPointNClickEntry(const OptionPointNClickEntry &entry);

// An option position analytics window's line: its normal rectangle, sort
// mode (field 5: 1 by month, 2 by strike), underlying, option customer, Up
// and Down ranges (fields 8 and 9: 1 to 5, -1 all) and equity customer.
struct AnalyticsEntry {
  LayoutPosition pos;
  int field5 = 1;
  std::string symbol;  // 6
  std::string account; // 7
  int field8 = -1, field9 = -1;
  std::string secondAccount; // 10
  bool valid = false;
  bool operator==(const AnalyticsEntry &) const = default;
};
// The customers of an analytics line are read at most this long.
constexpr size_t kAnalyticsAccountMax = 31;
// The window writes its line and the layout reads it back with this pair;
// valid when the rectangle, the underlying and the option customer are all
// there.
AnalyticsEntry ParseAnalyticsEntry(std::string_view value);
// "%ld,%ld,%ld,%ld,%ld,%s,%s,%ld,%ld,%s": each text cut to what the reader
// takes, a text holding a comma left empty (and logged) so that the fields
// after it stay in their places.
std::string FormatAnalyticsEntry(const AnalyticsEntry &entry);

struct TimeAndSalesEntry {
  LayoutPosition pos;
  std::string symbol, linkId;
  bool valid = false;
  bool operator==(const TimeAndSalesEntry &) const = default;
};

struct ChartEntry {
  LayoutPosition pos;
  std::string symbol, text6;
  int field7 = 0, field8 = 0;
  std::array<int, 4> field10to13{};
  bool valid = false;
  bool operator==(const ChartEntry &) const = default;
};

struct QuoteWatchEntry {
  LayoutPosition pos;
  std::string name;       // 5
  std::string symbolList; // 6, as the watch wrote it
  bool visible = true;    // 7
  bool valid = false;
  bool operator==(const QuoteWatchEntry &) const = default;
};

// Stock order bars, basket order bars and FX windows: a position and one text.
struct OrderBarEntry {
  LayoutPosition pos;
  std::string text; // symbol, basket name or currency pair
  bool valid = false;
  bool operator==(const OrderBarEntry &) const = default;
};

struct PlWindowEntry {
  std::string account;
  LayoutRect rect;
  int positionView = 1; // 1 intraday, 2 starting, 3 total
  int breakDown = 0;    // 1 only when the window's flag is 1
  int viewSelector = 0;
  bool operator==(const PlWindowEntry &) const = default;
};

struct BasketDeltaEntry {
  std::string name;
  LayoutRect rect;
  bool operator==(const BasketDeltaEntry &) const = default;
};

// An integrated quote watch's line is its section ("IQW1"...), the slot
// key it opens under; it opens by its command id.
struct IntegratedQuoteWatchEntry {
  int command = 0;
  bool operator==(const IntegratedQuoteWatchEntry &) const = default;
};

// The entry of a kind that keeps none of its own: its single window opens.
struct NoLayoutEntry {
  bool operator==(const NoLayoutEntry &) const = default;
};

// The layout's operations on a kind, each its own record.
// How many entry slots the kind reads (the stock and option
// point-and-click windows): the answer's code.
struct LayoutSlotCount {
  bool operator==(const LayoutSlotCount &) const = default;
};
// The kind's open windows: opened when the kind keeps a list of them (else
// the document has none), code how many are open and, for the kinds whose
// entries the document writes (customer P/L, basket deltas), the output
// their entries in list order.
struct LayoutOpenWindows {
  bool operator==(const LayoutOpenWindows &) const = default;
};
// The open windows write their own entries (stock quote watches, the light
// option windows), or the one window its placement into the section named
// (the alerts window, the desk book); opened when something was written.
struct LayoutSave {
  std::string section{};
  bool operator==(const LayoutSave &) const = default;
};
// The single window is made when missing but not shown (the desk book while
// its saved flag hides it).
struct LayoutMakeHidden {
  bool operator==(const LayoutMakeHidden &) const = default;
};
// The windows listed in the file reopen (the light option windows).
struct LayoutReopen {
  std::string file;
  const std::string *Text() const { return &file; }
  bool operator==(const LayoutReopen &) const = default;
};
// A window opens from its saved entry under its slot key ("Window0"...;
// empty where the kind numbers its windows itself, or opens its single one).
template <class Entry> struct LayoutOpenEntry {
  std::string key{};
  Entry entry{};
  const std::string *Text() const { return &key; }
  bool operator==(const LayoutOpenEntry &) const = default;
};
template <class Entry>
using LayoutRequest = std::variant<LayoutSlotCount, LayoutOpenWindows, LayoutSave, LayoutMakeHidden, LayoutReopen,
                                   LayoutOpenEntry<Entry>>;

// A kind's layout channel: its text (the layout section name) with the
// layout's records of the kind's entry; the answer's output is the open
// windows' entries where the document writes them.
template <class Entry = NoLayoutEntry> using LayoutChannel = WindowKind<LayoutRequest<Entry>, std::vector<Entry>>;

// The kinds the layout reaches, by their section.
inline constexpr LayoutChannel<StockPointNClickEntry> kStockPointNClickLayout{"PointNClick"};
inline constexpr LayoutChannel<OptionPointNClickEntry> kOptionPointNClickLayout{"OptionPointNClick"};
inline constexpr LayoutChannel<AnalyticsEntry> kOptionAnalyticsLayout{"OptionPositionAnalyticsDlg"};
inline constexpr LayoutChannel<TimeAndSalesEntry> kTimeAndSalesLayout{"TimeAndSalesDlg"};
inline constexpr LayoutChannel<ChartEntry> kChartLayout{"QelChart"};
inline constexpr LayoutChannel<QuoteWatchEntry> kStockQuoteWatchLayout{"QuoteWatch"};
inline constexpr LayoutChannel<> kCurrencyQuoteWatchLayout{"CurrencyQuoteWatchEx"};
inline constexpr LayoutChannel<> kOptionQuoteWatchLayout{"OptionQuoteWatch"};
inline constexpr LayoutChannel<> kIndexQuoteWatchLayout{"IndexQuoteWatch"};
inline constexpr LayoutChannel<PlWindowEntry> kCustomerPlLayout{"PLWindow"};
inline constexpr LayoutChannel<> kFlexPlLayout{"FlexPL"};
inline constexpr LayoutChannel<OrderBarEntry> kStockOrderBarLayout{"StockOrderBar"};
inline constexpr LayoutChannel<OrderBarEntry> kBasketOrderBarLayout{"BasketOrderBar"};
inline constexpr LayoutChannel<OrderBarEntry> kFxTradeLayout{"FxTrade"};
inline constexpr LayoutChannel<> kPairsManagerLayout{"ArbOrder"};
inline constexpr LayoutChannel<> kSecurityStatusAlertsLayout{"SecurityStatusAlerts"};
inline constexpr LayoutChannel<BasketDeltaEntry> kBasketDeltasLayout{"BasketDeltas"};
inline constexpr LayoutChannel<> kBookOrdersLayout{"BookOrders"};
// The light option windows keep no numbered entries: they reopen from the
// file named, and write their own list.
inline constexpr LayoutChannel<> kOptionPointNClickLiteLayout{"OptionPointNClickLite"};
inline constexpr LayoutChannel<IntegratedQuoteWatchEntry> kIntegratedQuoteWatchLayout{"IntegratedQuoteWatch"};

} // namespace qel
