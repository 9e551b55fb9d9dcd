#pragma once
// The layout of the tool windows: which were open, where, with which symbol
// and options. Each window kind keeps numbered entries ("Window0", ...) in
// a section of its own in the settings profile; a saved layout is a full
// copy of the profile in the layout file. The entries of every kind are
// read and checked here; the windows themselves are reached through
// LayoutWindows, whose defaults answer "no such window" for kinds the
// station does not have yet, so a good entry of such a kind stays in the
// file untouched.
#include <any>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/document/DocumentPorts.h"

namespace qel {

constexpr int kLayoutMissing = -999;
constexpr size_t kLayoutFieldMax = 63;
// Value buffers, terminating zero included, as the entries are read.
constexpr size_t kLayoutValueRoom = 2047;
constexpr size_t kQuoteWatchValueRoom = 5095;
constexpr size_t kOrderBarValueRoom = 127;
constexpr int kIntegratedQuoteWatches = 15;

// The integrated quote watch i's display name ("IQW<i>" "DisplayName"), ""
// when the watch is not set up.
std::string IntegratedQuoteWatchName(int i);
// Whether the security status alerts open at the next start.
void WriteSecurityStatusAlertsOnStartup(bool show);
constexpr int kIntegratedQuoteWatchFirstCommand = 20534;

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
  std::vector<bool> Options() const;
  bool operator==(const StockPointNClickEntry &) const = default;
};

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

// 1 to 19 letters, digits or blanks; with a '-' in it also '/', '.', '-',
// '*' and '&'.
bool IsValidPointNClickSymbol(std::string_view symbol);

// The readers of each kind's entry. showOrders is "PointNClick"/"ShowOrders",
// the default of field 24.
StockPointNClickEntry ParseStockPointNClickEntry(std::string_view value, int showOrders);
OptionPointNClickEntry ParseOptionPointNClickEntry(std::string_view value);
AnalyticsEntry ParseAnalyticsEntry(std::string_view value);
TimeAndSalesEntry ParseTimeAndSalesEntry(std::string_view value);
ChartEntry ParseChartEntry(std::string_view value);
QuoteWatchEntry ParseQuoteWatchEntry(std::string_view value);
OrderBarEntry ParseOrderBarEntry(std::string_view value);
PlWindowEntry ParsePlWindowEntry(std::string_view value);
BasketDeltaEntry ParseBasketDeltaEntry(std::string_view value);
std::string FormatPlWindowEntry(const PlWindowEntry &entry);
std::string FormatBasketDeltaEntry(const BasketDeltaEntry &entry);

enum class LayoutKind {
  kStockPointNClick,
  kOptionPointNClick,
  kOptionPositionAnalytics,
  kTimeAndSales,
  kChart,
  kStockQuoteWatch,
  kCurrencyQuoteWatch,
  kOptionQuoteWatch,
  kIndexQuoteWatch,
  kCustomerPl,
  kFlexPl,
  kStockOrderBar,
  kBasketOrderBar,
  kFxTrade,
  kPairsManager,
  kSecurityStatusAlerts,
  kBasketDeltas,
  kBookOrders,
};

// The tool windows as the layout sees them. Every answer defaults to "no
// such window" (nothing opens, no list exists) until the kind is built.
class LayoutWindows {
public:
  virtual ~LayoutWindows() = default;
  // Whether the document holds its list of windows of a kind (stock and
  // option point-and-click, time and sales, charts...).
  virtual bool HasWindowList(LayoutKind /*kind*/) const { return false; }
  virtual int MaxStockPointNClickWindows() const { return 0; }
  virtual int MaxOptionPointNClickWindows() const { return 0; }
  // Each opens a window from its entry; false when none opened.
  virtual bool OpenStockPointNClick(const std::string & /*key*/, const StockPointNClickEntry &) { return false; }
  virtual bool OpenOptionPointNClick(const std::string & /*key*/, const OptionPointNClickEntry &) { return false; }
  virtual bool OpenOptionPositionAnalytics(const std::string & /*key*/, const AnalyticsEntry &) { return false; }
  virtual bool OpenTimeAndSales(const std::string & /*key*/, const TimeAndSalesEntry &) { return false; }
  virtual bool OpenChart(const std::string & /*key*/, const ChartEntry &) { return false; }
  // A watch already open under the key is reused and shown or hidden by the
  // entry's visible field.
  virtual bool OpenStockQuoteWatch(const std::string & /*key*/, const QuoteWatchEntry &) { return false; }
  virtual bool OpenOrderBar(LayoutKind /*kind*/, const std::string & /*key*/, const OrderBarEntry &) { return false; }
  virtual bool OpenCustomerPl(const PlWindowEntry &) { return false; }
  virtual bool OpenBasketDeltas(const BasketDeltaEntry &) { return false; }
  // The single windows: currency, option and index quote watches, Flex P/L,
  // the pairs manager, the security status alerts.
  virtual bool OpenSingle(LayoutKind /*kind*/) { return false; }
  virtual bool OpenIntegratedQuoteWatch(int /*commandId*/) { return false; }
  // Creates the desk book window when missing; shows and raises it when asked.
  virtual void ShowBookOrders(bool /*show*/) {}
  virtual void RestoreOptionPointNClickLiteWindows(const std::string & /*path*/) {}

  // Saving.
  virtual void SaveStockQuoteWatches() {}
  virtual bool HasCurrencyQuoteWatch() const { return false; }
  // The open windows in list order; no value when the document has no list.
  virtual std::optional<std::vector<PlWindowEntry>> CustomerPlWindows() const { return std::nullopt; }
  virtual std::optional<std::vector<BasketDeltaEntry>> BasketDeltaWindows() const { return std::nullopt; }
  // Writes the window's placement into the section; false when it is not open.
  virtual bool SavePlacement(LayoutKind /*kind*/, const std::string & /*section*/) { return false; }
  virtual void SaveOptionPointNClickLiteWindows() {}

  // Restore Layout: sends a close to every visible tool window (not the main
  // window); each writes or clears its own entry as it closes.
  virtual void CloseVisibleToolWindows() {}
};

// The settings section of each kind's entries, which is also the window
// kind the layout opens it by ("PointNClick", "StockOrderBar"...).
const char *LayoutSection(LayoutKind kind);

// The tool windows through the document's window port, by kind: a kind
// the program has a window for opens from its entry (the entry's key the
// request's argument, the entry its input) and has its list; any other
// answers "no such window", as the defaults do.
class LayoutWindowsByKind : public LayoutWindows {
public:
  explicit LayoutWindowsByKind(const DocumentPorts &ports) : m_ports(ports) {}
  bool HasWindowList(LayoutKind kind) const override;
  bool OpenStockPointNClick(const std::string &key, const StockPointNClickEntry &e) override;
  bool OpenOptionPointNClick(const std::string &key, const OptionPointNClickEntry &e) override;
  bool OpenOptionPositionAnalytics(const std::string &key, const AnalyticsEntry &e) override;
  bool OpenTimeAndSales(const std::string &key, const TimeAndSalesEntry &e) override;
  bool OpenChart(const std::string &key, const ChartEntry &e) override;
  bool OpenStockQuoteWatch(const std::string &key, const QuoteWatchEntry &e) override;
  bool OpenOrderBar(LayoutKind kind, const std::string &key, const OrderBarEntry &e) override;
  bool OpenCustomerPl(const PlWindowEntry &e) override;
  bool OpenBasketDeltas(const BasketDeltaEntry &e) override;
  bool OpenSingle(LayoutKind kind) override;

private:
  bool Open(LayoutKind kind, const std::string &key, std::any entry);

  const DocumentPorts &m_ports;
};

// What the layout reads of the document.
struct LayoutContext {
  LayoutWindows &windows;
  const DocumentPorts &ports;
  bool optionsOnly = false;
  bool showOptionQuotes = false;
  bool anyStockQuoteShown = false;
  bool useBookQueue = false;
};

// The document's own entries into the profile.
void SaveOpenWindows(const LayoutContext &context);
// fromProfile: read the profile; calledBack: the main frame's second step
// (read the layout file); neither: close the tool windows and post the
// restore message to the main frame.
void RestoreWindows(const LayoutContext &context, bool fromProfile, bool calledBack);
// Save Layout: saves the open windows and copies the profile over the layout
// file; false with an error box when it cannot.
bool SaveLayout(const LayoutContext &context);

class QuoteDisplaySettings;
struct DocumentSettings;

// The document's window layout: the tool windows as the layout sees them,
// and what it reads of the document (its ports, options-only start, quote
// display and settings, each the document's and read at each use).
class DocumentLayout {
public:
  DocumentLayout(const DocumentPorts &ports, const bool &optionsOnly, const QuoteDisplaySettings &display,
                 const DocumentSettings &settings)
      : m_ports(ports), m_optionsOnly(optionsOnly), m_display(display), m_settings(settings) {}
  // Not owned; null: none yet.
  void SetWindows(LayoutWindows *windows) { m_windows = windows; }
  LayoutWindows *Windows() const { return m_windows; }
  void SaveOpenWindows();
  // As RestoreWindows.
  void Restore(bool fromProfile, bool calledBack);
  // Save Layout, as the menu command asks it.
  void Save();

private:
  LayoutContext Context();

  const DocumentPorts &m_ports;
  const bool &m_optionsOnly;
  const QuoteDisplaySettings &m_display;
  const DocumentSettings &m_settings;
  LayoutWindows *m_windows = nullptr;
  // Until the window layer sets its own, the windows the port opens by kind.
  LayoutWindowsByKind m_byKind{m_ports};
};

} // namespace qel
