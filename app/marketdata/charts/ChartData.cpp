/*
 * Collects the bars of one chart from history answers and live trades and turns them into the
 * model the window draws. Subscribe clears the stores, fixes the start date and sends the
 * requests; the feed's callbacks then fill two sorted maps, m_lookback for bars before the start
 * date and m_display for those from it on. Intraday bars are keyed by minute of the day, the
 * longer ranges by yyyymmdd, so map order is time order within a chart. Reload runs LoadData over
 * both maps and hands the result to the window. The feed keeps a pointer to this object, so
 * Unsubscribe has to run before it goes.
 */
#include "app/marketdata/charts/ChartData.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <exception>

#include "app/marketdata/timesales/TimeAndSalesProcessor.h"
#include "libdov/log/BugOut.h"
#include "libdov/pubsub/ps5/Tarv5Data.h"
#include "libdov/text/NewYorkTime.h"
#include "platform/core/Clock.h"

namespace qel {

namespace {

constexpr const char *kChartDataSource = "QelChartsEx";
constexpr uint8_t kTradeEligible = 0x10;
constexpr uint8_t kTradeCancel = 8;
constexpr uint8_t kTradeCorrection = 9;

int32_t DateOf(plat::FileTime at) {
  plat::SystemTime t;
  // A time that cannot be converted gives 0, which is below any real date.
  if (!plat::FileTimeToSystemTime(at, t))
    return 0;
  return t.wYear * 10000 + t.wMonth * 100 + t.wDay;
}

// Today moved back by whole months, the day of the month kept (compared as
// a number only, so it need not be a calendar date).
int32_t MonthsBefore(int32_t today, int months) {
  int year = today / 10000, month = today / 100 % 100;
  const int day = today % 100;
  month -= months;
  // Borrows a year for each step below January: 20260127 less 6 months goes from month -5 to 7 and
  // gives 20250727.
  while (month < 1) {
    month += 12;
    --year;
  }
  return year * 10000 + month * 100 + day;
}

// Indexed by the indicator constants from kChartTrend to kChartVwap, so the order must follow
// them.
const char *const kIndicatorLabels[3] = {"Trend", "SMA", "VWAP"};

} // namespace

int ProcessorChartFeed::RequestIntradayBars(std::string &requestId, const std::string &symbol, unsigned long days,
                                            unsigned long barMinutes, dov::CTimeAndSalesClient *client) {
  return m_processor.RequestHistoricalQuotes(requestId, symbol, days, barMinutes, client);
}

int ProcessorChartFeed::RequestDailyBars(std::string &requestId, const std::string &symbol, unsigned long days,
                                         dov::CTimeAndSalesClient *client) {
  return m_processor.RequestIntervalTrades(requestId, symbol, days, client, 0);
}

int ProcessorChartFeed::SubscribeTrades(const std::string &symbol, uint32_t mask, dov::CTimeAndSalesClient *client) {
  return m_processor.SubscribeTrades(symbol, mask, client);
}

int ProcessorChartFeed::SubscribeBestQuotes(const std::string &symbol, uint32_t mask,
                                            dov::CTimeAndSalesClient *client) {
  return m_processor.SubscribeBestQuotes(symbol, mask, client);
}

void ProcessorChartFeed::RemoveClient(dov::CTimeAndSalesClient *client) { m_processor.RemoveClient(client); }

ChartData::ChartData(ChartWindowPort &window) : m_window(window) {}

ChartData::~ChartData() { Unsubscribe(); }

void ChartData::Configure(const ChartSettings &settings) {
  // Saved before the settings are overwritten, so that a negative bar length can fall back to it.
  // A length of 0 passes here, but Subscribe turns it down for an intraday chart.
  const int barMinutes = m_settings.barMinutes;
  m_settings = settings;
  if (m_settings.range < kChartIntraDay || m_settings.range > kChartMonthly)
    m_settings.range = kChartIntraDay;
  if (m_settings.barMinutes < 0) {
    BugOutLog(1, kChartDataSource, __LINE__, "CQelChartEx bar length %d refused; %d kept", m_settings.barMinutes,
              barMinutes);
    m_settings.barMinutes = barMinutes;
  }
  SetSmaInterval(m_settings.smaInterval);
}

void ChartData::SetSmaInterval(int interval) { m_settings.smaInterval = interval < 1 ? 1 : interval; }

void ChartData::ToggleIndicator(int indicator) {
  // The range check keeps a bad number from indexing outside the array.
  if (indicator >= kChartTrend && indicator <= kChartVwap)
    m_settings.indicators[indicator] = !m_settings.indicators[indicator];
}

int ChartData::IndicatorsOn() const {
  int on = 0;
  for (bool flag : m_settings.indicators)
    on += flag ? 1 : 0;
  return on;
}

void ChartData::Unsubscribe() {
  if (m_feed)
    m_feed->RemoveClient(this);
  // Cleared so that a second call, such as the destructor's after an explicit one, does nothing.
  m_feed = nullptr;
}

// Old marks would distort the next answer: with m_monthSeen still set, a monthly chart would draw
// its first month instead of only marking it.
void ChartData::ResetStores() {
  m_lookback.clear();
  m_display.clear();
  m_lastHistoryMinute = 0;
  m_catchUpThreshold = 0;
  m_catchUpRequested = false;
  m_lastMonth = 0;
  m_monthSeen = false;
  m_pendingResubscribe = false;
}

// Returns 0 on success or the first failing code. months is read and written back: a value outside
// 1 to 36 is replaced by the range's default, and an intraday chart sets it to 0.
int ChartData::Subscribe(ChartFeed *feed, const std::string &symbol, uint32_t mask, int &months) {
  Unsubscribe();
  ResetStores();
  m_feed = feed;
  m_symbol = symbol;
  // The service dates its bars by the New York day, as the live bars are
  // stamped: a station whose own clock runs ahead of New York (in the New
  // York evening on a machine in UTC) would put all of today's bars before
  // the start and chart nothing until New York's midnight.
  const int32_t today = NewYorkToday();
  const int sma = m_settings.smaInterval;
  int64_t days = 0;
  switch (m_settings.range) {
  case kChartDaily:
    months = months >= 1 && months <= 36 ? months : 6;
    // The months shown plus extra days for the moving average, with 1.5 calendar days per bar to
    // allow for days without trading: 6 months and an average of 20 ask for 186 + 30 = 216 days.
    days = 31LL * months + static_cast<int64_t>(1.5 * sma);
    break;
  case kChartWeekly:
    months = months >= 1 && months <= 36 ? months : 12;
    days = 7LL * (sma + 1) + 31LL * months;
    break;
  case kChartMonthly:
    months = months >= 1 && months <= 36 ? months : 36;
    // The extra month makes up for the answer's first month, which is only marked: 36 months with
    // an average of 20 ask for 31 * 57 = 1767 days.
    days = 31LL * (static_cast<int64_t>(sma) + months + 1);
    break;
  default:
    months = 0;
    break;
  }
  // This date decides which store a bar goes to, so it has to be set before any request, as
  // answers are sorted by it.
  m_startDate = m_settings.range == kChartIntraDay ? today : MonthsBefore(today, months);
  if (!m_feed || symbol.empty())
    return CTimeAndSalesProcessor::kBadArgument;
  std::string requestId;
  if (m_settings.range == kChartIntraDay) {
    if (m_settings.barMinutes <= 0)
      return CTimeAndSalesProcessor::kBadArgument;
    // Two days are asked for so that bars from before today can fill m_lookback and the moving
    // average has values at the first point.
    int result =
        m_feed->RequestIntradayBars(requestId, symbol, 2, static_cast<unsigned long>(m_settings.barMinutes), this);
    // Each step runs only if the one before gave 0. m_feed stays set after a failure, so
    // Unsubscribe still withdraws whatever was registered.
    if (result == 0)
      result = m_feed->SubscribeTrades(symbol, mask, this);
    if (result == 0)
      result = m_feed->SubscribeBestQuotes(symbol, mask, this);
    return result;
  }
  if (days <= 0)
    return CTimeAndSalesProcessor::kBadArgument;
  return m_feed->RequestDailyBars(requestId, symbol, static_cast<unsigned long>(days), this);
}

// Reading clears the flag, so one cancel or correction leads to one new subscription, however many
// arrived in between.
bool ChartData::TakePendingResubscribe() {
  const bool pending = m_pendingResubscribe;
  m_pendingResubscribe = false;
  return pending;
}

int32_t ChartData::NewYorkToday() const {
  // New York time with the server clock correction.
  return DateOf(dov::GetNewYorkTimeAsFileTime());
}

void ChartData::Reload() {
  m_window.UpdateQuoteLine();
  // Covers both building the model and drawing it: an exception is logged and does not reach the
  // feed that made the callback.
  try {
    m_window.ShowChart(LoadData());
  } catch (const std::exception &e) {
    BugOutLog(4, kChartDataSource, __LINE__, "CQelChartEx::LoadData !!!Catch!!! %s", e.what());
  }
}

void ChartData::OnHistoricalIntervalTrade(const std::string &requestId, uint32_t requestNumber,
                                          const std::string &topic, const dov::CTarv5IntervalData &interval) {
  ChartBarRecord record;
  if (!ChartBarRecord::Read(interval, record)) {
    BugOutLog(1, kChartDataSource, __LINE__,
              "CQelChartEx::OnHistoricalIntervalTrade(\"%s\") bar %u of [%s] refused: a number is out of range",
              requestId.c_str(), interval.Minute(), topic.c_str());
    return;
  }
  // The answer's number is the bars' date.
  if (!IsChartDate(requestNumber)) {
    // insert reports whether the id is new, so an undated answer with hundreds of bars logs one
    // line.
    if (m_undatedLogged.insert(requestId).second)
      BugOutLog(1, kChartDataSource, __LINE__,
                "CQelChartEx::OnHistoricalIntervalTrade(\"%s\") the answer names no date (%u); its bars are not taken",
                requestId.c_str(), requestNumber);
    return;
  }
  if (!record.IsDrawable())
    return;
  const int32_t date = static_cast<int32_t>(requestNumber);
  switch (m_settings.range) {
  case kChartIntraDay:
    TakeIntraday(record, date);
    break;
  case kChartDaily:
    StartBar(record, date);
    break;
  case kChartWeekly:
    // A Monday's record opens the week's bar under its own date; records of other weekdays are
    // merged into the newest displayed bar.
    if (ChartDayOfWeek(date) == 1)
      StartBar(record, date);
    else
      MergeIntoNewest(record);
    break;
  case kChartMonthly: {
    const auto month = static_cast<uint8_t>(date / 100 % 100);
    // Relies on records arriving in date order, since a changed month number is what opens a bar.
    // An answer can begin mid-month, so its first month opens none, and its later days find
    // m_display empty and are dropped.
    if (month != m_lastMonth || !m_monthSeen) {
      const bool seenBefore = m_monthSeen;
      m_lastMonth = month;
      m_monthSeen = true;
      // The first month of the answer is only marked.
      if (seenBefore)
        StartBar(record, date);
    } else {
      MergeIntoNewest(record);
    }
    break;
  }
  default:
    break;
  }
}

void ChartData::TakeIntraday(const ChartBarRecord &record, int32_t date) {
  if (record.minute >= 24 * 60) {
    BugOutLog(1, kChartDataSource, __LINE__, "CQelChartEx::OnHistoricalIntervalTrade() bar minute %u refused",
              record.minute);
    return;
  }
  // Converts to the hhmmss form the window limits use: minute 570 gives 9 * 10000 + 30 * 100 =
  // 93000.
  const uint32_t time = record.minute / 60 * 10000u + record.minute % 60 * 100u;
  if (time < WindowStart() || time > WindowEnd())
    return;
  if (date < m_startDate) {
    // The key has no date, so with several earlier days the one that arrives last keeps the
    // minute.
    m_lookback[record.minute].SetFromIntervalRecord(record, date);
    m_lastHistoryMinute = record.minute;
    return;
  }
  if (m_catchUpRequested) {
    // Today's bars again: the values up to the last history minute are
    // replaced; a bar that had no stamp stays without one.
    if (record.minute > m_lastHistoryMinute)
      return;
    // Replacing instead of adding keeps trades already counted live from counting twice. If the
    // minute had no bar, one is created without a start, and LoadData passes over it.
    m_display[record.minute].TakeValues(record);
    return;
  }
  m_display[record.minute].SetFromIntervalRecord(record, date);
  m_lastHistoryMinute = record.minute;
}

void ChartData::StartBar(const ChartBarRecord &record, int32_t date) {
  Store &store = date < m_startDate ? m_lookback : m_display;
  store[static_cast<uint32_t>(date)].SetFromIntervalRecord(record, date);
}

void ChartData::MergeIntoNewest(const ChartBarRecord &record) {
  // Days that come before the first displayed bar have nothing to join and are dropped.
  if (m_display.empty())
    return;
  if (!m_display.rbegin()->second.Merge(record))
    BugOutLog(1, kChartDataSource, __LINE__, "CQelChartEx::OnHistoricalIntervalTrade() a bar's volume would overflow");
}

void ChartData::OnHistoricalRequestCompletion(const std::string &requestId, int completion, uint8_t dataType) {
  (void)requestId;
  (void)completion;
  (void)dataType;
  Reload();
  m_historyComplete = true;
  if (m_settings.range != kChartIntraDay)
    return;
  // The end of the last history minute as hhmmss: minute 600 gives 100000 + 0 + 59 = 100059. The
  // first live trade after that asks for today's bars again; when that second answer completes, 0
  // switches the check off.
  m_catchUpThreshold =
      m_catchUpRequested ? 0 : m_lastHistoryMinute / 60 * 10000u + m_lastHistoryMinute % 60 * 100u + 59;
}

void ChartData::OnTrade(const std::string &symbol, const dov::CTarv5Trade &trade, uint8_t dataType,
                        uint8_t tradeIndicator) {
  (void)symbol;
  (void)tradeIndicator;
  if (m_closing || m_settings.range != kChartIntraDay || !m_settings.keepCurrent)
    return;
  if (dataType == kTradeCancel || dataType == kTradeCorrection) {
    // A cancelled or corrected trade cannot be taken back out of a bar's high, low and sums, so
    // the chart is only marked for a fresh subscription.
    m_pendingResubscribe = true;
    return;
  }
  const uint32_t hour = trade.Time / 10000;
  const uint32_t minute = std::min<uint32_t>(trade.Time / 100 % 100, 59);
  const uint32_t second = std::min<uint32_t>(trade.Time % 100, 59);
  const uint32_t time = hour * 10000 + minute * 100 + second;
  if (trade.Price > 0 && std::isfinite(trade.Price) && trade.Volume > 0 && (trade.TradeFlags & kTradeEligible) &&
      time >= WindowStart() && time <= WindowEnd()) {
    const uint32_t bar = static_cast<uint32_t>(m_settings.barMinutes);
    // Rounds down to the start of the bar: 9:32 with 5-minute bars gives 540 + 30 = 570. The test
    // for 0 avoids a division by zero.
    const uint32_t key = hour * 60 + (bar > 0 ? minute - minute % bar : minute);
    ChartBar &target = m_display[key];
    if (!target.AddTrade(trade.Price, trade.Volume))
      BugOutLog(1, kChartDataSource, __LINE__, "CQelChartEx::OnTrade() a bar's volume would overflow");
    else if (target.StampFirstTrade(time, NewYorkToday()) && m_historyComplete)
      Reload();
  }
  if (m_catchUpThreshold != 0 && !m_catchUpRequested && time > m_catchUpThreshold) {
    // Set before the request goes out, because TakeIntraday uses this flag to tell the repeated
    // bars from the first answer. It also limits the request to one per subscription.
    m_catchUpRequested = true;
    std::string requestId;
    if (m_feed && !m_symbol.empty() && m_settings.barMinutes > 0)
      m_feed->RequestIntradayBars(requestId, m_symbol, 1, static_cast<unsigned long>(m_settings.barMinutes), this);
  }
}

ChartModel ChartData::LoadData() const {
  ChartModel model;
  for (const char *label : {"High", "Low", "Open", "Close"})
    model.subsetLabels.emplace_back(label);
  for (int k = kChartTrend; k <= kChartVwap; ++k)
    if (m_settings.indicators[k])
      model.subsetLabels.emplace_back(kIndicatorLabels[k]);
  model.subsetLabels.emplace_back("Volume");
  // One row per label in the same order: four prices, the indicators that are on, then volume. The
  // loop below must fill them in this order.
  model.values.assign(model.subsetLabels.size(), {});
  const int32_t today = NewYorkToday();
  // Stands when no bar qualifies; otherwise each drawn bar overwrites it with its own start.
  model.lastDrawn = ChartSerialDateTime(today, 9, 30, 0);
  switch (m_settings.range) {
  case kChartDaily:
    model.barLengthCode = -1;
    break;
  case kChartWeekly:
    model.barLengthCode = -2;
    break;
  case kChartMonthly:
    model.barLengthCode = -3;
    break;
  default:
    model.barLengthCode = m_settings.barMinutes;
    break;
  }

  // The moving average's values before the first point: the last n
  // lookback bars.
  const size_t n = static_cast<size_t>(m_settings.smaInterval < 1 ? 1 : m_settings.smaInterval);
  std::deque<double> window;
  double sum = 0;
  {
    // Only the newest n bars count: with 8 in the store and n = 3, the first 5 are passed over.
    const size_t skip = m_lookback.size() > n ? m_lookback.size() - n : 0;
    size_t i = 0;
    for (const auto &[key, bar] : m_lookback) {
      if (i++ < skip)
        continue;
      // A bar's value is its average traded price, or the close when it has no volume to divide
      // by.
      const double t = bar.volume >= 1 ? bar.tradedValue / static_cast<double>(bar.volume) : bar.close;
      window.push_back(t);
      sum += t;
    }
  }
  model.firstSmaPoint = SIZE_MAX;
  double tradedSum = 0, volumeSum = 0;
  for (const auto &[key, bar] : m_display) {
    if (model.PointCount() == kMaxPoints)
      break;
    // Written as !(x > 0) so that a NaN is skipped too. The volume test keeps the divisions below
    // from dividing by zero.
    if (!(bar.high > 0) || !(bar.low > 0) || !(bar.open > 0) || !(bar.close > 0) || !bar.HasStart() || bar.volume <= 0)
      continue;
    const size_t point = model.PointCount();
    size_t subset = 0;
    for (double price : {bar.high, bar.low, bar.open, bar.close})
      model.values[subset++].push_back(price);
    const double t = bar.tradedValue / static_cast<double>(bar.volume);
    tradedSum += bar.tradedValue;
    volumeSum += static_cast<double>(bar.volume);
    if (m_settings.indicators[kChartTrend])
      model.values[subset++].push_back(t);
    double sma = 0;
    // The average covers the n bars before this one, since t joins the window only afterwards.
    // With n = 3 and earlier values 10, 11 and 12, this point gets 11; then 10 leaves and t
    // enters.
    if (window.size() >= n) {
      sma = sum / static_cast<double>(n);
      if (model.firstSmaPoint == SIZE_MAX)
        model.firstSmaPoint = point;
      sum -= window.front();
      window.pop_front();
    }
    window.push_back(t);
    sum += t;
    // Points before the window is full get 0, which keeps all rows the same length; firstSmaPoint
    // tells where real averages begin.
    if (m_settings.indicators[kChartSma])
      model.values[subset++].push_back(sma);
    // Runs from the first drawn bar, so each point is the average price of all volume drawn up to
    // it.
    if (m_settings.indicators[kChartVwap])
      model.values[subset++].push_back(tradedSum / volumeSum);
    model.values[subset].push_back(static_cast<double>(bar.volume));
    model.pointLabels.push_back(bar.StartLabel());
    model.xValues.push_back(bar.StartSerial());
    model.lastDrawn = bar.StartSerial();
  }
  // With no full window at any point, the index lands just past the last one.
  if (model.firstSmaPoint == SIZE_MAX)
    model.firstSmaPoint = model.PointCount();
  model.visiblePoints = m_settings.range == kChartIntraDay ? model.PointCount() : 1;
  return model;
}

} // namespace qel
