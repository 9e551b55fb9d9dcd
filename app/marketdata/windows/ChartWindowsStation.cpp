/*
 * Connects the open chart windows to the rest of the station. Requests from the charts go out to
 * the quote service, the optional roles and the linked point-and-click window, while AddChart and
 * SetLinkedSymbol bring calls from the linked windows in to the list of open charts.
 */
#include "app/marketdata/windows/ChartWindowsStation.h"

#include "app/foundation/DocumentRoles.h"
#include "app/foundation/HotKeyOrders.h"
#include "app/foundation/SymbolMarkets.h"
#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/charts/ChartData.h"
#include "app/ui/context/PointNClickWindows.h"
#include "app/ui/context/WindowArea.h"
#include "libdov/log/BugOut.h"

namespace qel {

namespace {

constexpr const char *kChartWindowsSource = "ChartWindowsStation.cpp";

} // namespace

// m_open receives *this while the station is still being built. It is the last member, so the
// others are already set by then.
ChartWindowsStation::ChartWindowsStation(plat::WindowServices &services, QuoteSources &quotes, AreaWindows &windows,
                                         Roles roles, ControlKitView *kit)
    : m_quotes(quotes), m_windows(windows), m_roles(roles), m_open(services, *this, kit) {}

// Closing in the destructor's body keeps all members alive for a chart that calls back while it
// closes.
ChartWindowsStation::~ChartWindowsStation() { m_open.CloseAll(); }

// The station owns the feed. A call that finds another processor, or none, destroys the old feed,
// so the returned pointer is good only until then and callers have to expect null.
ChartFeed *ChartWindowsStation::ChartDataFeed() {
  CTimeAndSalesProcessor *processor = m_quotes.TimeAndSales();
  if (processor != m_fedBy) {
    m_fedBy = processor;
    m_feed = processor ? std::make_unique<ProcessorChartFeed>(*processor) : nullptr;
  }
  return m_feed.get();
}

bool ChartWindowsStation::IsNasdaqSymbol(const std::string &symbol) {
  return m_roles.markets && m_roles.markets->IsNasdaqSymbol(symbol);
}

void ChartWindowsStation::AddToSymbolHistory(const std::string &symbol) {
  if (m_roles.lists)
    m_roles.lists->AddToSymbolHistory(symbol);
}

void ChartWindowsStation::SendHotKeyOrder(const std::string &key, const std::string &symbol) {
  if (m_roles.hotKeys)
    m_roles.hotKeys->SendHotKeyOrder(key, symbol);
}

void ChartWindowsStation::FollowLinkedSymbol(const std::string &linkId, const std::string &symbol) {
  // The stock point-and-click window whose key is the link id takes the
  // symbol. One that shows it already is left alone: its own symbol change
  // is what moved this chart.
  StockPointNClickWindows *windows = m_windows.FindOffered<StockPointNClickWindows>();
  // 0 stands for no window, whether the window list or the key is missing, so past the check below
  // `windows` cannot be null.
  const PointNClickWindowId window = windows ? windows->FindByKey(linkId) : 0;
  if (window == 0) {
    BugOutLog(2, kChartWindowsSource, __LINE__,
              "CQelChartEx::DoSubscribe() no point-and-click window of link %s for %s", linkId.c_str(), symbol.c_str());
    return;
  }
  if (windows->SymbolOf(window) != symbol)
    windows->Show(window, StockPointNClickShow{.bringToTop = false, .subscribe = symbol});
}

void ChartWindowsStation::AddChart(const std::string &linkedId, const std::string &symbol) {
  m_open.AddChart(linkedId, symbol);
}

void ChartWindowsStation::SetLinkedSymbol(const std::string &linkedId, const std::string &symbol) {
  m_open.SetLinkedSymbol(linkedId, symbol);
}

} // namespace qel
