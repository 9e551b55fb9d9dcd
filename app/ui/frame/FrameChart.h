#pragma once
// The chart windows' view of the station: the time-and-sales service they
// ask for bars and trades, the symbol classification and history, the
// hot-key orders, and the linked point-and-click windows. The frame keeps
// the list of open chart windows, which the window kind "QelChart" opens,
// the layout restores and the station's end closes.
#include <functional>
#include <memory>
#include <string>

#include "app/marketdata/windows/QelChartEx.h"
#include "app/marketdata/windows/QelChartExViews.h"
#include "app/ui/context/CompanionWindows.h"

namespace qel {

class CBarDoc;
class CStockPointNClickVector;
class CTimeAndSalesProcessor;
class ControlKitView;
class ProcessorChartFeed;
class QuoteSources;

class FrameChart final : public QelChartStation, public ChartCompanions {
public:
  FrameChart(plat::WindowServices &services, CBarDoc &doc, QuoteSources &quotes, ControlKitView *kit);
  // The open charts close first: they read the station through it.
  ~FrameChart() override;
  FrameChart(const FrameChart &) = delete;
  FrameChart &operator=(const FrameChart &) = delete;

  CQelChartExVector &OpenWindows() { return m_open; }
  // The stock point-and-click windows a linked chart's symbol reaches.
  void SetStockWindows(std::function<CStockPointNClickVector *()> windows) { m_stockWindows = std::move(windows); }

  // QelChartStation
  ChartFeed *ChartDataFeed() override;
  bool IsNasdaqSymbol(const std::string &symbol) override;
  void AddToSymbolHistory(const std::string &symbol) override;
  void SendHotKeyOrder(const std::string &key, const std::string &symbol) override;
  void FollowLinkedSymbol(const std::string &linkId, const std::string &symbol) override;

  // ChartCompanions: the charts the linked windows open and move.
  void AddChart(const std::string &linkedId, const std::string &symbol) override;
  void SetLinkedSymbol(const std::string &linkedId, const std::string &symbol) override;

private:
  CBarDoc &m_doc;
  QuoteSources &m_quotes;
  // The feed over the service the quote processors made; made again when
  // they make another.
  CTimeAndSalesProcessor *m_fedBy = nullptr;
  std::unique_ptr<ProcessorChartFeed> m_feed;
  CQelChartExVector m_open;
  std::function<CStockPointNClickVector *()> m_stockWindows;
};

} // namespace qel
