#pragma once
// The strategies' store of market history per symbol: past days' minute
// volumes, today's trades and quotes by second and a time window's sales by
// price, fed by the time-and-sales processor. One client serves every
// strategy; the strategy manager makes it on first use. Everything is per
// symbol, not per strategy: two strategies on one symbol share a record, and
// the side, limit and sales-detail window are those of the last caller.
// User-interface thread only.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "libdov/pubsub/ps5/Ps5Types.h"
#include "platform/core/Types.h"

namespace qel {

class CTimeAndSalesProcessor;
class StrategyStation;
class Strategy_TimeAndSales;

// Second index i is 09:00:00 + i; entries 0..26999 are written, 27000 stays
// empty so readers may look one past the close of the axis.
inline constexpr int kTnSSecondsPerDay = 27001;
inline constexpr int kTnSLastSecondIndex = 26999;
inline constexpr int kTnSIntervalsPerDay = 452;
// A request that has had no completion for this long is given up.
inline constexpr int kTnSRequestTimeoutSeconds = 120;

struct Strategy_TnS_Second {
  int32_t m_Volume = 0;
  int32_t m_CumulativeVolume = 0; // 09:00:00 through this second (BuildCumulative)
  int32_t m_DownTickVolume = 0;
  int32_t m_OutsideLimitVolume = 0;
  float m_BidPrice = 0;
  float m_AskPrice = 0;
  float m_LastPrice = 0;
  float m_Money = 0;           // sum of size x price of the second's trades
  float m_CumulativeMoney = 0; // (BuildCumulative)
  // Full sizes: a quote of more than 65535 shares is not cut down.
  uint32_t m_BidSize = 0;
  uint32_t m_AskSize = 0;
};

// The per-second record of one date: one block allocated once per date.
class Strategy_TnS_Day {
public:
  explicit Strategy_TnS_Day(int32_t date) : m_Date(date) {}

  // The entry of an HHMMSS time: before 09:00:00 entry 0, from 16:30:00 on
  // entry 26999.
  static int SecondIndex(int32_t hhmmss);
  // False (nothing filed) when the day's filed volume would pass what its
  // int32 sums can hold.
  bool AddTrade(int32_t hhmmss, double price, int32_t size, bool downTick, bool outsideLimit);
  void SetBestQuote(int32_t hhmmss, char side, double price, uint32_t size);
  // Cumulative sums and the forward fill of the prices; sets m_Complete.
  void BuildCumulative();
  // Every entry, the ineligible volume and the highest index back to 0; the
  // date stays.
  void Clear();
  bool CanTake(int32_t size) const;

  bool m_Complete = false;
  std::array<Strategy_TnS_Second, kTnSSecondsPerDay> m_Seconds{};
  int32_t m_IneligibleVolume = 0; // flagged by either rule
  int32_t m_HighestIndex = 0;
  int32_t m_Date = 0; // YYYYMMDD
  // Sum of |size| of every trade filed: bounds every per-second value and
  // every cumulative sum of the day.
  int64_t m_FiledVolume = 0;
};

struct Strategy_TnS_Interval {
  int32_t m_Volume = 0;
  float m_Money = 0;
  float m_Low = 0;
  float m_High = 0;
  float m_Last = 0;
};

// The minute intervals of one date; entry k is 09:00 + k minutes.
struct Strategy_TnS_IntervalDay {
  explicit Strategy_TnS_IntervalDay(int32_t date) : m_Date(date) {}
  // The entry of an interval stamped m minutes past midnight (0..450).
  static int IntervalIndex(int minutesPastMidnight);

  int32_t m_Date = 0;
  int32_t m_Count = 0; // intervals received, whatever their minute
  int32_t m_NumberOfIntervals = 450;
  int32_t m_IntervalSeconds = 60;
  std::array<Strategy_TnS_Interval, kTnSIntervalsPerDay> m_Intervals{};
};

struct Strategy_TnS_PriceLevel {
  int32_t m_TotalQuantity = 0;
  int32_t m_PriceCents = 0;
  // (quantity, HHMMSS) in arrival order.
  std::vector<std::pair<int32_t, int32_t>> m_Trades;
};

class Strategy_TnS_Security {
public:
  Strategy_TnS_Security(std::string symbol, Strategy_TimeAndSales *owner);

  bool IsBusy() const { return m_PendingRequests > 0; }
  // Files one historical trade (a negative size takes an earlier one back).
  // False, with nothing changed, when today's sums or the price level
  // cannot take it.
  bool AddTrade(int32_t date, int32_t hhmmss, int32_t size, double price, char saleCondition, bool downTick);
  // A live trade: today's per-second record only.
  bool AddLiveTrade(int32_t date, int32_t hhmmss, int32_t size, double price, bool downTick);
  void SetBestQuote(int32_t date, int32_t hhmmss, char side, double price, uint32_t size);
  // The date's per-second record, made when missing.
  Strategy_TnS_Day *GetDay(int32_t date);
  void ClearDay(int32_t date);
  bool IsExchangeListed();
  // 1024 for an exchange-listed symbol, 2048 for any other.
  uint32_t GetRequestKind();

  std::string m_Symbol;
  Strategy_TimeAndSales *m_pOwner = nullptr;
  int32_t m_PendingRequests = 0;
  std::map<int32_t, std::unique_ptr<Strategy_TnS_IntervalDay>> m_IntervalDays;
  int32_t m_TradeCount = 0;
  plat::FileTime m_LastRequestTime = 0;
  plat::FileTime m_LastCompletionTime = 0;
  bool m_LiveTradesSubscribed = false;
  // 'B' buy, 's' short sale, another letter another sell side, 0 none.
  char m_IneligibleSide = 0;
  double m_IneligibleLimitPrice = 0; // 0 or below: no outside-the-limit rule
  int16_t m_ExchangeListed = 0;      // 0 not yet known, 1 yes, -1 no
  std::map<int32_t, int32_t> m_OpeningPrints;
  int32_t m_Today = 0; // the one date filed per second
  std::map<int32_t, std::unique_ptr<Strategy_TnS_Day>> m_Days;
  Strategy_TnS_Day *m_pCurrentDay = nullptr;
  int32_t m_QuoteCount = 0;
  int32_t m_DetailWindowStart = 0; // HHMMSS; 0 and 0: no window
  int32_t m_DetailWindowEnd = 0;
  bool m_DetailSkipDownTicks = false;
  std::map<int32_t, Strategy_TnS_PriceLevel> m_PriceLevels; // by price in cents

private:
  bool IsOutsideLimit(double price) const;
  // False when the trade's price level cannot take it.
  bool CanLevelTake(int32_t hhmmss, double price, int32_t size, bool downTick) const;
};

class Strategy_TimeAndSales : public dov::CTimeAndSalesClient {
public:
  // An outstanding historical request and what it fills.
  struct Request {
    Strategy_TnS_Security *security = nullptr;
    plat::FileTime issued = 0;
    // The monotonic clock at the request (ms): what the expiry counts by.
    uint64_t issuedTickMs = 0;
    // The one day the request asked for (YYYYMMDD), 0 when it spans days:
    // the date of answers that do not carry one.
    int32_t date = 0;
    bool refusalLogged = false;
  };

  // processor: not owned, may be null (then nothing is ever sent); host:
  // answers whether a symbol is exchange listed. Both outlive the client; a
  // processor that goes first detaches the client, which then sends nothing.
  Strategy_TimeAndSales(CTimeAndSalesProcessor *processor, StrategyStation &station);
  ~Strategy_TimeAndSales() override;

  // The symbol's record, made when missing.
  Strategy_TnS_Security *FindSecurity(const std::string &symbol);
  // Minute intervals, trades and best quotes of the symbol's past days.
  Strategy_TnS_Security *RequestHistory(const std::string &symbol);
  // The first three minutes after the open of each of the last 30 days.
  Strategy_TnS_Security *RequestOpeningPrints(const std::string &symbol);
  // Today's trades between two HHMMSS times into the price levels; null,
  // after side and limit are set, while a request of the symbol is
  // outstanding.
  Strategy_TnS_Security *RequestSalesDetail(const std::string &symbol, int32_t start, int32_t end, bool skipDownTicks,
                                            char side, double limitPrice);
  // Side and limit of the ineligible-volume rules; subscribes the symbol's
  // live trades once.
  Strategy_TnS_Security *SetSideAndLimitPriceForIneligibleVolumeCalculation(const std::string &symbol, char side,
                                                                            double limitPrice);
  // Gives up the live subscription of the symbol (the processor's result).
  int UnsubscribeTrades(const std::string &symbol);
  // Gives up requests outstanding for 120 s or more: their records stop
  // being busy and keep what arrived. Run from the strategy manager's tick.
  void ExpireStaleRequests();

  // dov::CTimeAndSalesClient
  void OnTrade(const std::string &symbol, const dov::CTarv5Trade &trade, uint8_t dataType,
               uint8_t tradeIndicator) override;
  void OnHistoricalTrade(const std::string &requestId, uint32_t requestNumber, const std::string &topic,
                         const dov::CTarv5Trade &trade, uint8_t dataType, uint8_t tradeIndicator) override;
  void OnHistoricalIntervalTrade(const std::string &requestId, uint32_t requestNumber, const std::string &topic,
                                 const dov::CTarv5IntervalData &interval) override;
  void OnQuote(const std::string &, const dov::CTarv5QuoteData &) override {}
  void OnBestQuote(const std::string &, const dov::CTarv5BestQuoteData &, char) override {}
  void OnHistoricalQuote(const std::string &, uint32_t, const std::string &, const dov::CTarv5QuoteData &) override {}
  void OnHistoricalBestQuote(const std::string &requestId, uint32_t requestNumber, const std::string &topic,
                             const dov::CTarv5BestQuoteData &quote, char side) override;
  void OnHistoricalRequestCompletion(const std::string &requestId, int completion, uint8_t dataType) override;

  StrategyStation &GetStation() { return m_station; }

  CTimeAndSalesProcessor *m_pProcessor = nullptr;
  std::map<std::string, std::unique_ptr<Strategy_TnS_Security>> m_Securities;
  // By request identifier; requests that could not be sent are filed under
  // a local key of their own so that each one expires.
  std::map<std::string, Request> m_Requests;
  Strategy_TnS_Security *m_pLastFound = nullptr;
  int32_t m_IntervalCount = 0;
  int32_t m_HistoricalTradeCount = 0;
  int32_t m_BestQuoteCount = 0;

private:
  // The processor while it still serves this client, else null.
  CTimeAndSalesProcessor *Processor() const;
  void FileRequest(Strategy_TnS_Security *r, int result, const std::string &requestId, int32_t date);
  // The date of a historical answer: the number it carries when that is a
  // calendar date, else the request's own day; 0 (logged once per request)
  // when neither.
  int32_t AnswerDate(const std::string &requestId, uint32_t requestNumber);

  StrategyStation &m_station;
  // The New York date of the first live trade, kept for the run.
  int32_t m_LiveTradeDate = 0;
  uint64_t m_UnsentRequests = 0;
};

} // namespace qel
