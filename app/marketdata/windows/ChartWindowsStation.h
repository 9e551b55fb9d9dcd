#pragma once
// The chart windows' view of the station: the time-and-sales service they
// ask for bars and trades, the symbol classification and history, the
// hot-key orders, and the linked point-and-click windows (through the
// window port). It keeps the list of open chart windows, which the window
// kind "QelChart" opens, the layout restores and the station's end closes.
#include <memory>
#include <string>

#include "app/marketdata/windows/QelChartEx.h"
#include "app/marketdata/windows/QelChartExViews.h"
#include "app/ui/context/CompanionWindows.h"

namespace qel {

class AreaWindows;
class CTimeAndSalesProcessor;
class ControlKitView;
class HotKeyOrders;
class ProcessorChartFeed;
class QuoteSources;
class StationListsRole;
class SymbolMarkets;

class ChartWindowsStation final : public QelChartStation, public ChartCompanions {
public:
  // What the charts reach besides the quotes; each may be null (a symbol is
  // then not Nasdaq, no history is kept, no hot-key order is sent).
  struct Roles {
    SymbolMarkets *markets = nullptr;
    StationListsRole *lists = nullptr;
    HotKeyOrders *hotKeys = nullptr;
  };
  // kit: the symbol history of the charts' symbol boxes (may be null).
  ChartWindowsStation(plat::WindowServices &services, QuoteSources &quotes, AreaWindows &windows, Roles roles,
                      ControlKitView *kit);
  // The open charts close first: they read the station through it.
  ~ChartWindowsStation() override;
  ChartWindowsStation(const ChartWindowsStation &) = delete;
  ChartWindowsStation &operator=(const ChartWindowsStation &) = delete;

  CQelChartExVector &OpenWindows() { return m_open; }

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
  QuoteSources &m_quotes;
  AreaWindows &m_windows;
  Roles m_roles;
  // The feed over the service the quote processors made; made again when
  // they make another.
  CTimeAndSalesProcessor *m_fedBy = nullptr;
  std::unique_ptr<ProcessorChartFeed> m_feed;
  CQelChartExVector m_open;
};

} // namespace qel
