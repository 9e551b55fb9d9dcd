#pragma once
// The layout of the tool windows: which were open, where, with which symbol
// and options. Each window kind keeps numbered entries ("Window0", ...) in
// a section of its own in the settings profile; a saved layout is a full
// copy of the profile in the layout file. The entries of every kind are
// read and checked here; the windows themselves are reached by kind through
// the document's window port (app/ui/context/LayoutEntries.h), which is
// asked only for the kinds the program has a window for, so a good entry of
// any other kind stays in the file untouched.
#include <cstddef>
#include <string>
#include <string_view>

#include "app/document/DocumentPorts.h"
#include "app/ui/context/LayoutEntries.h"

namespace qel {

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

// The readers of each kind's entry (the stock point-and-click window's pair
// is in app/ui/context/LayoutEntries.h).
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
  kBookOrders, // the last: Restore Layout walks the kinds up to it
};

// The settings section of each kind's entries, which is also the text of
// the kind's layout channel ("PointNClick", "StockOrderBar"...): the kind's
// row opens a window from a saved entry under its slot key and answers the
// layout's other operations (app/ui/context/LayoutEntries.h).
const char *LayoutSection(LayoutKind kind);

// What the layout reads of the document.
struct LayoutContext {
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
};

} // namespace qel
