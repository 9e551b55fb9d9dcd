#pragma once
// The data side of a chart window: the lookback and display bar stores fed
// by the time-and-sales service's historical bars and live trades, the
// request state that keeps an intraday chart current, and LoadData, which
// turns the stores into the chart's series (prices, trend, moving average,
// VWAP, volume), labels and time values. The window owns one, implements its
// port and paints what LoadData gives. User-interface thread only.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/marketdata/charts/ChartBar.h"
#include "libdov/pubsub/ps5/Ps5Types.h"

namespace qel {

class CTimeAndSalesProcessor;

enum ChartRange : int { kChartIntraDay = 0, kChartDaily = 1, kChartWeekly = 2, kChartMonthly = 3 };
enum ChartIndicator : int { kChartTrend = 0, kChartSma = 1, kChartVwap = 2 };

// What the chart asks of the time-and-sales service.
class ChartFeed {
public:
  virtual ~ChartFeed() = default;
  // Today's and earlier intraday bars of the given length for that many
  // days; 0 when asked.
  virtual int RequestIntradayBars(std::string &requestId, const std::string &symbol, unsigned long days,
                                  unsigned long barMinutes, dov::CTimeAndSalesClient *client) = 0;
  // Daily bars for that many days; 0 when asked.
  virtual int RequestDailyBars(std::string &requestId, const std::string &symbol, unsigned long days,
                               dov::CTimeAndSalesClient *client) = 0;
  virtual int SubscribeTrades(const std::string &symbol, uint32_t mask, dov::CTimeAndSalesClient *client) = 0;
  virtual int SubscribeBestQuotes(const std::string &symbol, uint32_t mask, dov::CTimeAndSalesClient *client) = 0;
  // Every subscription and request of the client dropped.
  virtual void RemoveClient(dov::CTimeAndSalesClient *client) = 0;
};

// The chart feed over the program's time-and-sales service, with the
// service's own operations.
class ProcessorChartFeed final : public ChartFeed {
public:
  explicit ProcessorChartFeed(CTimeAndSalesProcessor &processor) : m_processor(processor) {}
  int RequestIntradayBars(std::string &requestId, const std::string &symbol, unsigned long days,
                          unsigned long barMinutes, dov::CTimeAndSalesClient *client) override;
  int RequestDailyBars(std::string &requestId, const std::string &symbol, unsigned long days,
                       dov::CTimeAndSalesClient *client) override;
  int SubscribeTrades(const std::string &symbol, uint32_t mask, dov::CTimeAndSalesClient *client) override;
  int SubscribeBestQuotes(const std::string &symbol, uint32_t mask, dov::CTimeAndSalesClient *client) override;
  void RemoveClient(dov::CTimeAndSalesClient *client) override;

private:
  CTimeAndSalesProcessor &m_processor;
};

// What LoadData hands the chart: one series per subset, in the order High,
// Low, Open, Close, then Trend, SMA and VWAP as far as they are on, then
// Volume; one label and x value per point.
struct ChartModel {
  std::vector<std::string> subsetLabels;
  std::vector<std::vector<double>> values; // [subset][point]; an SMA not given is 0
  std::vector<std::string> pointLabels;    // "%m/%d/%y"
  std::vector<double> xValues;             // serial date-times
  // The first point that has a moving-average value (the point count when
  // none has).
  size_t firstSmaPoint = 0;
  // The bar length in minutes for IntraDay, -1 Daily, -2 Weekly, -3 Monthly.
  int barLengthCode = 0;
  // The points shown at once: all of them for IntraDay, else 1.
  size_t visiblePoints = 0;
  // The time of the last point drawn (today at 9:30 New York without one).
  double lastDrawn = 0;

  size_t PointCount() const { return xValues.size(); }
  int SubsetCount() const { return static_cast<int>(subsetLabels.size()); }
  // The subset of the volume: the indicators on + 4.
  int VolumeSubset() const { return SubsetCount() - 1; }
};

// What the data asks of its window.
class ChartWindowPort {
public:
  virtual ~ChartWindowPort() = default;
  virtual void UpdateQuoteLine() = 0;
  virtual void ShowChart(const ChartModel &model) = 0;
};

struct ChartSettings {
  int range = kChartIntraDay;
  int barMinutes = 1;
  bool prePostMarket = false;
  bool keepCurrent = true;
  int smaInterval = 5;
  bool indicators[3] = {false, false, false}; // Trend, SMA, VWAP
};

class ChartData final : public dov::CTimeAndSalesClient {
public:
  static constexpr size_t kMaxPoints = 1440;
  using Store = std::map<uint32_t, ChartBar>;

  explicit ChartData(ChartWindowPort &window);
  ~ChartData() override;
  ChartData(const ChartData &) = delete;
  ChartData &operator=(const ChartData &) = delete;

  // A range past Monthly is IntraDay; an SMA interval below 1 is 1; a bar
  // length below 0 is refused (logged, the old one kept).
  void Configure(const ChartSettings &settings);
  void SetSmaInterval(int interval);
  void ToggleIndicator(int indicator);
  // The window is going: live trades are ignored.
  void SetClosing(bool closing) { m_closing = closing; }

  // The data half of the window's subscription: what the service had for
  // this chart dropped, both stores and the request state emptied (the
  // history-complete flag kept), the start date set and the range's request
  // made: intraday bars for 2 days, then the live trades and best quotes;
  // daily bars for enough days to cover the months and the moving average.
  // The months count outside 1 to 36 is the range's default (6, 12, 36);
  // the count used is given back. 0 when the requests were made.
  int Subscribe(ChartFeed *feed, const std::string &symbol, uint32_t mask, int &months);
  // Stops everything the service does for this chart.
  void Unsubscribe();

  // The chart's series from the stores as they are.
  ChartModel LoadData() const;
  // A cancel or correction arrived: the window subscribes again at its next
  // timer tick. Taking it clears it.
  bool TakePendingResubscribe();

  // dov::CTimeAndSalesClient
  void OnTrade(const std::string &symbol, const dov::CTarv5Trade &trade, uint8_t dataType,
               uint8_t tradeIndicator) override;
  void OnHistoricalIntervalTrade(const std::string &requestId, uint32_t requestNumber, const std::string &topic,
                                 const dov::CTarv5IntervalData &interval) override;
  void OnHistoricalRequestCompletion(const std::string &requestId, int completion, uint8_t dataType) override;

  const ChartSettings &Settings() const { return m_settings; }
  const Store &LookbackBars() const { return m_lookback; }
  const Store &DisplayBars() const { return m_display; }
  int32_t StartDate() const { return m_startDate; }
  uint32_t CatchUpThreshold() const { return m_catchUpThreshold; }
  bool IsCatchUpRequested() const { return m_catchUpRequested; }
  bool IsHistoryComplete() const { return m_historyComplete; }
  int IndicatorsOn() const;
  // The trading window as hhmmss numbers.
  uint32_t WindowStart() const { return m_settings.prePostMarket ? 0 : 93000; }
  uint32_t WindowEnd() const { return m_settings.prePostMarket ? 235959 : 160000; }

private:
  void ResetStores();
  void Reload();
  void TakeIntraday(const ChartBarRecord &record, int32_t date);
  void StartBar(const ChartBarRecord &record, int32_t date);
  void MergeIntoNewest(const ChartBarRecord &record);
  int32_t NewYorkToday() const;

  ChartWindowPort &m_window;
  ChartSettings m_settings;
  ChartFeed *m_feed = nullptr;
  std::string m_symbol;
  bool m_closing = false;
  bool m_pendingResubscribe = false;
  Store m_lookback;
  Store m_display;
  int32_t m_startDate = 0;
  uint16_t m_lastHistoryMinute = 0;
  uint32_t m_catchUpThreshold = 0;
  bool m_catchUpRequested = false;
  bool m_historyComplete = false;
  uint8_t m_lastMonth = 0;
  bool m_monthSeen = false;
  // Requests whose answers named no date, logged once each.
  std::set<std::string> m_undatedLogged;
};

} // namespace qel
