/*
 * Answers the chart windows' requests by passing them to the document, the quote sources or the
 * linked stock windows, and keeps the list of open charts. The bar and trade feed is built on the
 * first request and reused while the same time-and-sales processor stays in place. Symbols travel
 * both ways: a chart can move its linked stock window, and linked windows can open or move charts.
 */
#include "app/ui/frame/FrameChart.h"

#include "app/document/BarDoc.h"
#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/charts/ChartData.h"
#include "app/trading/windows/StockPointNClick.h"
#include "libdov/log/BugOut.h"

namespace qel {

namespace {

constexpr const char *kFrameChartSource = "FrameChart.cpp";

} // namespace

FrameChart::FrameChart(plat::WindowServices &services, CBarDoc &doc, QuoteSources &quotes, ControlKitView *kit)
    : m_doc(doc), m_quotes(quotes), m_open(services, *this, kit) {}

FrameChart::~FrameChart() { m_open.CloseAll(); }

ChartFeed *FrameChart::ChartDataFeed() {
  CTimeAndSalesProcessor *processor = m_quotes.TimeAndSales();
  // m_fedBy marks which processor the cached feed wraps. When it changes, the old feed is
  // destroyed, so a pointer returned earlier must not be used after that. With no processor the
  // feed is dropped and null is returned.
  if (processor != m_fedBy) {
    m_fedBy = processor;
    m_feed = processor ? std::make_unique<ProcessorChartFeed>(*processor) : nullptr;
  }
  return m_feed.get();
}

bool FrameChart::IsNasdaqSymbol(const std::string &symbol) { return m_doc.IsNasdaqSymbol(symbol); }

void FrameChart::AddToSymbolHistory(const std::string &symbol) { m_doc.AddToSymbolHistory(symbol, true); }

void FrameChart::SendHotKeyOrder(const std::string &key, const std::string &symbol) {
  m_doc.SendHotKeyOrder(key, symbol);
}

void FrameChart::FollowLinkedSymbol(const std::string &linkId, const std::string &symbol) {
  // The stock point-and-click window whose key is the link id takes the
  // symbol. One that shows it already is left alone: its own symbol change
  // is what moved this chart.
  CStockPointNClickVector *windows = m_stockWindows ? m_stockWindows() : nullptr;
  CStockPointNClick *window = windows ? windows->FindByKey(linkId) : nullptr;
  if (!window) {
    BugOutLog(2, kFrameChartSource, __LINE__, "CQelChartEx::DoSubscribe() no point-and-click window of link %s for %s",
              linkId.c_str(), symbol.c_str());
    return;
  }
  if (window->SubscribedSymbol() != symbol)
    window->EnterSymbol(symbol);
}

void FrameChart::AddChart(const std::string &linkedId, const std::string &symbol) { m_open.AddChart(linkedId, symbol); }

void FrameChart::SetLinkedSymbol(const std::string &linkedId, const std::string &symbol) {
  m_open.SetLinkedSymbol(linkedId, symbol);
}

} // namespace qel
