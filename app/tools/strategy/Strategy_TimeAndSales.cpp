/*
 * Collects trades, best quotes and minute bars per symbol and files them by date. A request method
 * finds or creates the symbol's record, sends the request through the processor and files it in
 * m_Requests under its id. The answers come back through the OnHistorical callbacks, which check
 * the numbers, settle the date with AnswerDate and hand the data to the record; live trades take
 * the shorter way through OnTrade. A completion or a timeout removes the request and lowers the
 * record's pending count, which RequestSalesDetail needs at zero before it sends. BuildCumulative
 * turns a day's per-second figures into running totals and carries prices forward.
 */
#include "app/tools/strategy/Strategy_TimeAndSales.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "app/marketdata/timesales/TimeAndSalesProcessor.h"
#include "app/tools/strategy/StrategyHost.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NewYorkTime.h"
#include "platform/core/Clock.h"

namespace qel {
namespace {

constexpr const char *kStrategyTimeAndSalesSource = "Strategy_TimeAndSales";
constexpr int32_t kTnSFirstSecond = 32400;        // 09:00:00
constexpr int32_t kTnSLastIntervalSecond = 59400; // 16:30:00
constexpr uint8_t kTnSCountsFlag = 0x10;
constexpr uint32_t kTnSKindListed = 1024;
constexpr uint32_t kTnSKindOther = 2048;
constexpr plat::FileTime kTnSFileTimePerDay = 24 * plat::kFileTimePerHour;
// The tick indicator of a down tick, as the feed sends it.
constexpr uint8_t kTnSDownTickIndicator = 1;

// ---- readers of what the feed sends: refused, never wrapped ----

bool ReadTnSSize(uint64_t value, int32_t &out) {
  // Compared in 64 bits before the cast, so a size above 2147483647 is refused instead of turning
  // negative.
  if (value > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
    return false;
  out = static_cast<int32_t>(value);
  return true;
}

// A time of day as HHMMSS.
bool ReadTnSTime(uint32_t value, int32_t &out) {
  if (value > 235959)
    return false;
  out = static_cast<int32_t>(value);
  return true;
}

// A price whose cents fit the price levels' int32 key.
bool IsTnSPriceReadable(double price) {
  // The bounds lie one past the int32 limits because TnSPriceCents cuts the fraction: 2147483647.9
  // cents still becomes 2147483647. Converting a double beyond the range to int32 is undefined, so
  // this test must come before TnSPriceCents.
  return std::isfinite(price) && price * 100.0 > -2147483649.0 && price * 100.0 < 2147483648.0;
}

// Narrowing a double to float is undefined beyond the float range, so this is asked before prices
// and money are stored as float.
bool IsTnSFloatReadable(double value) { return std::isfinite(value) && std::fabs(value) <= FLT_MAX; }

// Cuts toward zero and does not round: 12.349 gives level 1234. The price must have passed
// IsTnSPriceReadable.
int32_t TnSPriceCents(double price) { return static_cast<int32_t>(std::trunc(price * 100.0)); }

int32_t TnSYmd(const plat::SystemTime &st) { return st.wYear * 10000 + st.wMonth * 100 + st.wDay; }

// Tells a number shaped like YYYYMMDD from any other request number. The day is tested against 31
// whatever the month.
bool IsTnSCalendarDate(uint32_t ymd) {
  const uint32_t year = ymd / 10000, month = ymd / 100 % 100, day = ymd % 100;
  return year >= 1900 && year <= 2999 && month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

bool TnSNewYorkToday(plat::SystemTime &out) { return plat::FileTimeToSystemTime(dov::GetLocalNewYorkFileTime(), out); }

// Historical answers name their query topic ("SYMBOL|id|..."); live data
// names the symbol.
std::string TnSSymbolOfTopic(const std::string &topic) { return topic.substr(0, topic.find('|')); }

} // namespace

// ---- one date, second by second ----

int Strategy_TnS_Day::SecondIndex(int32_t hhmmss) {
  // Turns HHMMSS into seconds past 09:00:00. For example 93015 is 9 * 3600 + 30 * 60 + 15 = 34215,
  // which gives index 1815. Earlier times share index 0, and times from 16:30:00 on share the last
  // index, so no trade or quote is dropped for its hour.
  const int32_t seconds = hhmmss / 10000 * 3600 + hhmmss / 100 % 100 * 60 + hhmmss % 100;
  const int32_t i = seconds - kTnSFirstSecond;
  if (i < 0)
    return 0;
  return i >= 27000 ? kTnSLastSecondIndex : i;
}

bool Strategy_TnS_Day::CanTake(int32_t size) const {
  // Adds absolute sizes, so a trade of 500 and its removal use up 1000 of the allowance. Because
  // this sum stays within int32, a sum of any of the signed sizes does too, per second or
  // cumulative, in whatever order they arrive. llabs makes the addition 64 bits wide, so the test
  // itself cannot overflow.
  return m_FiledVolume + std::llabs(size) <= std::numeric_limits<int32_t>::max();
}

bool Strategy_TnS_Day::AddTrade(int32_t hhmmss, double price, int32_t size, bool downTick, bool outsideLimit) {
  // Refused before anything is changed, so false means the day is as it was.
  if (!CanTake(size))
    return false;
  m_FiledVolume += std::llabs(size);
  const int i = SecondIndex(hhmmss);
  Strategy_TnS_Second &s = m_Seconds[i];
  // A negative size takes back an earlier trade, lowering volume and money alike.
  s.m_Volume += size;
  s.m_LastPrice = static_cast<float>(price);
  s.m_Money += static_cast<float>(size * price);
  if (downTick)
    s.m_DownTickVolume += size;
  if (outsideLimit)
    s.m_OutsideLimitVolume += size;
  // A trade that is both a down tick and outside the limit counts once here, although it enters
  // both per-second figures above.
  if (downTick || outsideLimit)
    m_IneligibleVolume += size;
  if (i > m_HighestIndex)
    m_HighestIndex = i;
  return true;
}

void Strategy_TnS_Day::SetBestQuote(int32_t hhmmss, char side, double price, uint32_t size) {
  // The last quote filed within a second replaces the earlier ones of the same side; bid and ask
  // do not touch each other.
  const int i = SecondIndex(hhmmss);
  Strategy_TnS_Second &s = m_Seconds[i];
  if (side == 'B') {
    s.m_BidPrice = static_cast<float>(price);
    s.m_BidSize = size;
  } else if (side == 'A') {
    s.m_AskPrice = static_cast<float>(price);
    s.m_AskSize = size;
  }
  if (i > m_HighestIndex)
    m_HighestIndex = i;
}

void Strategy_TnS_Day::BuildCumulative() {
  for (Strategy_TnS_Second &s : m_Seconds) {
    s.m_CumulativeVolume = 0;
    s.m_CumulativeMoney = 0;
  }
  // The first second has no predecessor, so it is seeded here and the loop starts at 1.
  m_Seconds[0].m_CumulativeVolume = m_Seconds[0].m_Volume;
  m_Seconds[0].m_CumulativeMoney = m_Seconds[0].m_Money;
  for (int i = 1; i <= kTnSLastSecondIndex; ++i) {
    Strategy_TnS_Second &s = m_Seconds[i];
    const Strategy_TnS_Second &before = m_Seconds[i - 1];
    // Runs forward because each second builds on the finished one before it: volumes 100, 0, 50
    // become 100, 100, 150. The totals are made anew from the per-second volumes, so a second run
    // does not count anything twice.
    s.m_CumulativeVolume = before.m_CumulativeVolume + s.m_Volume;
    s.m_CumulativeMoney = before.m_CumulativeMoney + s.m_Money;
    // A price once seen carries through the seconds without one.
    if (s.m_BidPrice == 0)
      s.m_BidPrice = before.m_BidPrice;
    if (s.m_AskPrice == 0)
      s.m_AskPrice = before.m_AskPrice;
    if (s.m_LastPrice == 0)
      s.m_LastPrice = before.m_LastPrice;
  }
  m_Complete = true;
}

void Strategy_TnS_Day::Clear() {
  // The day empties in place and keeps its date, so pointers to it, such as the record's
  // m_pCurrentDay, stay valid.
  m_Seconds.fill(Strategy_TnS_Second{});
  m_IneligibleVolume = 0;
  m_HighestIndex = 0;
  m_FiledVolume = 0;
  m_Complete = false;
}

int Strategy_TnS_IntervalDay::IntervalIndex(int minutesPastMidnight) {
  // The half minute puts the time in the middle of its bar. Minute 570 (09:30) gives 34230 seconds
  // and so index 30; minute 990 gives 59430, is held to 59400 and lands on index 450. Minutes
  // before 09:00 fall on index 0.
  int32_t s = 60 * minutesPastMidnight + 30;
  if (s < kTnSFirstSecond)
    s = kTnSFirstSecond;
  if (s > kTnSLastIntervalSecond)
    s = kTnSLastIntervalSecond;
  return (s - kTnSFirstSecond) / 60;
}

// ---- one symbol ----

Strategy_TnS_Security::Strategy_TnS_Security(std::string symbol, Strategy_TimeAndSales *owner)
    : m_Symbol(std::move(symbol)), m_pOwner(owner) {}

bool Strategy_TnS_Security::IsOutsideLimit(double price) const {
  // Without a side or a positive limit no trade is outside.
  if (m_IneligibleLimitPrice <= 0 || m_IneligibleSide == 0)
    return false;
  // For side 'B' prices above the limit are outside, for any other side prices below it. A price
  // equal to the limit is inside: with 'B' and 10.00, a trade at 10.01 is outside and one at 10.00
  // is not.
  return m_IneligibleSide == 'B' ? price > m_IneligibleLimitPrice : price < m_IneligibleLimitPrice;
}

bool Strategy_TnS_Security::CanLevelTake(int32_t hhmmss, double price, int32_t size, bool downTick) const {
  // Must stay the exact opposite of the window test in AddTrade. A trade that will not enter the
  // levels cannot overflow one, so it passes. Both window ends are exclusive.
  if (!(m_DetailWindowStart < hhmmss && hhmmss < m_DetailWindowEnd) || (m_DetailSkipDownTicks && downTick))
    return true;
  auto it = m_PriceLevels.find(TnSPriceCents(price));
  int32_t total = 0;
  // The builtin reports the overflow without performing a signed one, which would be undefined. A
  // price without a level yet starts from nothing, so any size fits.
  return it == m_PriceLevels.end() || !__builtin_add_overflow(it->second.m_TotalQuantity, size, &total);
}

bool Strategy_TnS_Security::AddTrade(int32_t date, int32_t hhmmss, int32_t size, double price, char saleCondition,
                                     bool downTick) {
  // The first date seen becomes the record's day. It is kept in a local until both checks have
  // passed, so a refused trade leaves the record unchanged, m_Today included.
  const int32_t today = m_Today != 0 ? m_Today : date;
  if (date == today) {
    auto it = m_Days.find(date);
    if (it != m_Days.end() && !it->second->CanTake(size))
      return false;
  }
  if (!CanLevelTake(hhmmss, price, size, downTick))
    return false;

  m_Today = today;
  // Trades of other dates skip the second-by-second table but can still enter the price levels and
  // opening prints below. Down ticks count as ineligible for side 's' alone. An existing day has
  // already been asked with CanTake, so the result is not looked at.
  if (date == m_Today)
    GetDay(date)->AddTrade(hhmmss, price, size, m_IneligibleSide == 's' && downTick, IsOutsideLimit(price));
  ++m_TradeCount;
  // Trades of any date inside the window enter the levels.
  if (m_DetailWindowStart < hhmmss && hhmmss < m_DetailWindowEnd && !(m_DetailSkipDownTicks && downTick)) {
    const int32_t cents = TnSPriceCents(price);
    Strategy_TnS_PriceLevel &level = m_PriceLevels[cents];
    level.m_PriceCents = cents;
    level.m_TotalQuantity += size;
    level.m_Trades.emplace_back(size, hhmmss);
  }
  // A trade taken back is no opening print of that size.
  if (saleCondition == 'O' && size >= 0)
    m_OpeningPrints[date] = size;
  return true;
}

bool Strategy_TnS_Security::AddLiveTrade(int32_t date, int32_t hhmmss, int32_t size, double price, bool downTick) {
  if (m_Today == 0)
    m_Today = date;
  // Another date is passed over and still returns true, because the caller logs false as a volume
  // overflow.
  if (date != m_Today)
    return true;
  return GetDay(date)->AddTrade(hhmmss, price, size, m_IneligibleSide == 's' && downTick, IsOutsideLimit(price));
}

void Strategy_TnS_Security::SetBestQuote(int32_t date, int32_t hhmmss, char side, double price, uint32_t size) {
  if (m_Today == 0)
    m_Today = date;
  if (date != m_Today)
    return;
  GetDay(date)->SetBestQuote(hhmmss, side, price, size);
  ++m_QuoteCount;
}

Strategy_TnS_Day *Strategy_TnS_Security::GetDay(int32_t date) {
  // Runs of trades for one date skip the map lookup. The map holds unique_ptrs, so the cached
  // address survives later insertions.
  if (m_pCurrentDay && m_pCurrentDay->m_Date == date)
    return m_pCurrentDay;
  auto &slot = m_Days[date];
  if (!slot)
    slot = std::make_unique<Strategy_TnS_Day>(date);
  m_pCurrentDay = slot.get();
  return m_pCurrentDay;
}

void Strategy_TnS_Security::ClearDay(int32_t date) {
  if (m_Today == 0)
    m_Today = date;
  if (date != m_Today)
    return;
  GetDay(date)->Clear();
}

bool Strategy_TnS_Security::IsExchangeListed() {
  // Three states: 0 is not asked yet, 1 is listed, -1 is not listed. The station is asked once per
  // record, and the answer sticks, also the -1 given when there is no owner.
  if (m_ExchangeListed == 0)
    m_ExchangeListed = m_pOwner && m_pOwner->GetStation().IsExchangeListedSymbol(m_Symbol) ? 1 : -1;
  return m_ExchangeListed == 1;
}

uint32_t Strategy_TnS_Security::GetRequestKind() { return IsExchangeListed() ? kTnSKindListed : kTnSKindOther; }

// ---- the client ----

Strategy_TimeAndSales::Strategy_TimeAndSales(CTimeAndSalesProcessor *processor, StrategyStation &station)
    : m_pProcessor(processor), m_station(station) {
  // Served from the start, so that a processor that goes first detaches us.
  if (m_pProcessor)
    m_pProcessor->Attach(this);
}

Strategy_TimeAndSales::~Strategy_TimeAndSales() {
  // Subscriptions are given back first, while the records that know about them still exist.
  if (CTimeAndSalesProcessor *p = Processor())
    for (const auto &[symbol, r] : m_Securities)
      if (r->m_LiveTradesSubscribed)
        p->UnsubscribeClient(symbol, this);
  // The cached pointer and the requests refer to records owned by m_Securities, so they go before
  // it.
  m_pLastFound = nullptr;
  m_Requests.clear();
  m_Securities.clear();
  // The base takes the client out of the processor's tables.
}

CTimeAndSalesProcessor *Strategy_TimeAndSales::Processor() const {
  // The stored pointer counts only while the base still names it as the serving service. After a
  // detach this returns null, and callers then report kBadArgument or skip the call.
  if (!m_pProcessor || GetService() != static_cast<dov::CTimeAndSalesService *>(m_pProcessor))
    return nullptr;
  return m_pProcessor;
}

Strategy_TnS_Security *Strategy_TimeAndSales::FindSecurity(const std::string &symbol) {
  if (m_pLastFound && m_pLastFound->m_Symbol == symbol)
    return m_pLastFound;
  // An unknown symbol gets a new record, so the result is never null. m_Securities owns it;
  // requests and callers hold plain pointers.
  auto &slot = m_Securities[symbol];
  if (!slot)
    slot = std::make_unique<Strategy_TnS_Security>(symbol, this);
  m_pLastFound = slot.get();
  return m_pLastFound;
}

void Strategy_TimeAndSales::FileRequest(Strategy_TnS_Security *r, int result, const std::string &requestId,
                                        int32_t date) {
  std::string key = requestId;
  if (result != 0 || requestId.empty()) {
    // Still counted, so the record waits for history that never comes and
    // then gives up like any unanswered request.
    key = " unsent " + std::to_string(++m_UnsentRequests);
    BugOutLog(1, kStrategyTimeAndSalesSource, __LINE__,
              "Strategy_TimeAndSales: a historical request for [%s] was not sent (%d)", r->m_Symbol.c_str(), result);
  }
  // Two clocks are read: the tick count measures the timeout, unaffected by changes to the system
  // time, while the system time is what the record shows as its last request.
  const plat::FileTime now = plat::GetSystemTimeAsFileTime();
  m_Requests[key] = Request{
      .security = r, .issued = now, .issuedTickMs = plat::GetTickCount64(), .date = date, .refusalLogged = false};
  ++r->m_PendingRequests;
  r->m_LastRequestTime = now;
}

Strategy_TnS_Security *Strategy_TimeAndSales::RequestHistory(const std::string &symbol) {
  Strategy_TnS_Security *r = FindSecurity(symbol);
  std::string id;
  int result = CTimeAndSalesProcessor::kBadArgument;
  if (CTimeAndSalesProcessor *p = Processor(); p && !symbol.empty())
    result = p->RequestHistoricalQuotes(id, symbol, 17, 1, this);
  // Date 0 means the request covers no single known date, so its answers must carry one in their
  // request number; see AnswerDate. The record is returned even when sending failed.
  FileRequest(r, result, id, 0);
  return r;
}

Strategy_TnS_Security *Strategy_TimeAndSales::RequestOpeningPrints(const std::string &symbol) {
  Strategy_TnS_Security *r = FindSecurity(symbol);
  const uint32_t kind = r->GetRequestKind();
  const plat::FileTime now = plat::GetSystemTimeAsFileTime();
  // The remainder is the time since midnight UTC, so the 30 days run from 30 days ago up to
  // yesterday. Weekends are asked for as well.
  const plat::FileTime first = now - now % kTnSFileTimePerDay - 30 * kTnSFileTimePerDay;
  for (int i = 0; i < 30; ++i) {
    plat::SystemTime from{};
    if (!plat::FileTimeToSystemTime(first + i * kTnSFileTimePerDay, from))
      continue;
    from.wHour = 9;
    from.wMinute = 30;
    from.wSecond = 0;
    from.wMilliseconds = 0;
    plat::SystemTime to = from;
    to.wMinute = 33;
    // The window steers the price levels. Opening prints are picked by sale condition in AddTrade
    // and do not depend on it.
    r->m_DetailWindowStart = 93000;
    r->m_DetailWindowEnd = 93300;
    std::string id;
    int result = CTimeAndSalesProcessor::kBadArgument;
    if (CTimeAndSalesProcessor *p = Processor(); p && !symbol.empty())
      result = p->RequestHistoricalTrades(id, symbol, kind, from, to, this, 0);
    // Each request is filed with its own day, so an answer whose request number is no date can
    // still be placed.
    FileRequest(r, result, id, TnSYmd(from));
  }
  return r;
}

namespace {
// The side and limit the ineligible-volume rules of the record follow.
void TnSSetIneligible(Strategy_TnS_Security &r, char side, double limitPrice) {
  // Applies to trades filed from now on; ineligible volume already counted is not worked out
  // again.
  r.m_IneligibleSide = side;
  r.m_IneligibleLimitPrice = limitPrice;
  BugOutLog(4, kStrategyTimeAndSalesSource, __LINE__,
            "Strategy_TnS_Security:[%s]:SetSideAndLimitPriceForIneligibleVolumeCalculation( '%c', %.2f )",
            r.m_Symbol.c_str(), side ? side : ' ', limitPrice);
}
} // namespace

Strategy_TnS_Security *Strategy_TimeAndSales::RequestSalesDetail(const std::string &symbol, int32_t start, int32_t end,
                                                                 bool skipDownTicks, char side, double limitPrice) {
  Strategy_TnS_Security *r = FindSecurity(symbol);
  TnSSetIneligible(*r, side, limitPrice);
  // The window and the levels belong to the record, so answers still under way would be filed
  // under the new window. Null tells the caller to try again later; the side and limit above have
  // been taken over all the same.
  if (r->m_PendingRequests > 0)
    return nullptr;

  plat::SystemTime today{};
  TnSNewYorkToday(today);
  plat::SystemTime from = today, to = today;
  // Splits HHMMSS: 93015 gives hour 9, minute 30, second 15.
  from.wHour = static_cast<uint16_t>(start / 10000);
  from.wMinute = static_cast<uint16_t>(start / 100 % 100);
  from.wSecond = static_cast<uint16_t>(start % 100);
  to.wHour = static_cast<uint16_t>(end / 10000);
  to.wMinute = static_cast<uint16_t>(end / 100 % 100);
  to.wSecond = static_cast<uint16_t>(end % 100);
  r->m_DetailWindowStart = start;
  r->m_DetailWindowEnd = end;
  r->m_DetailSkipDownTicks = skipDownTicks;
  // Old levels go before the request is sent; otherwise the new answer would be added on top of
  // them.
  r->m_PriceLevels.clear();
  std::string id;
  int result = CTimeAndSalesProcessor::kBadArgument;
  if (CTimeAndSalesProcessor *p = Processor(); p && !symbol.empty())
    result = p->RequestHistoricalTrades(id, symbol, r->GetRequestKind(), from, to, this, 0);
  FileRequest(r, result, id, TnSYmd(today));
  return r;
}

Strategy_TnS_Security *
Strategy_TimeAndSales::SetSideAndLimitPriceForIneligibleVolumeCalculation(const std::string &symbol, char side,
                                                                          double limitPrice) {
  Strategy_TnS_Security *r = FindSecurity(symbol);
  TnSSetIneligible(*r, side, limitPrice);
  if (!r->m_LiveTradesSubscribed) {
    CTimeAndSalesProcessor *p = Processor();
    // The flag is set only when the subscription succeeded, so after a failure the next call tries
    // again, and after a success it does not subscribe twice.
    r->m_LiveTradesSubscribed = p && !symbol.empty() && p->SubscribeTrades(symbol, r->GetRequestKind(), this) == 0;
  }
  return r;
}

int Strategy_TimeAndSales::UnsubscribeTrades(const std::string &symbol) {
  Strategy_TnS_Security *r = FindSecurity(symbol);
  // Cleared whatever the processor answers, so a later call that sets side and limit subscribes
  // again.
  r->m_LiveTradesSubscribed = false;
  CTimeAndSalesProcessor *p = Processor();
  return p ? p->UnsubscribeClient(symbol, this) : CTimeAndSalesProcessor::kBadArgument;
}

void Strategy_TimeAndSales::ExpireStaleRequests() {
  const uint64_t nowMs = plat::GetTickCount64();
  for (auto it = m_Requests.begin(); it != m_Requests.end();) {
    const Request &request = it->second;
    // Entries younger than the timeout stay. This is also how requests filed under an " unsent "
    // key leave the table, since no completion carries that key.
    if (nowMs - request.issuedTickMs < uint64_t{kTnSRequestTimeoutSeconds} * 1000) {
      ++it;
      continue;
    }
    BugOutLog(1, kStrategyTimeAndSalesSource, __LINE__,
              "Strategy_TimeAndSales::ExpireStaleRequests() request \"%s\" for [%s] had no answer in %d seconds; "
              "what arrived is kept",
              it->first.c_str(), request.security->m_Symbol.c_str(), kTnSRequestTimeoutSeconds);
    // The count goes down before the erase because request refers into the erased entry. A
    // completion that arrives later finds no entry and is logged as unknown.
    --request.security->m_PendingRequests;
    it = m_Requests.erase(it);
  }
}

int32_t Strategy_TimeAndSales::AnswerDate(const std::string &requestId, uint32_t requestNumber) {
  // The answer's own number wins if it is a date, such as 20240305; otherwise the date filed with
  // the request is used. 0 tells the caller not to file the data.
  if (IsTnSCalendarDate(requestNumber))
    return static_cast<int32_t>(requestNumber);
  auto it = m_Requests.find(requestId);
  if (it != m_Requests.end() && it->second.date != 0)
    return it->second.date;
  // Logged once per known request, since one request can bring many trades; an unknown id has
  // nowhere to keep the mark and is logged each time.
  if (it == m_Requests.end() || !it->second.refusalLogged) {
    BugOutLog(1, kStrategyTimeAndSalesSource, __LINE__,
              "Strategy_TimeAndSales: the answer to request \"%s\" names no date (%u); it is not filed",
              requestId.c_str(), requestNumber);
    if (it != m_Requests.end())
      it->second.refusalLogged = true;
  }
  return 0;
}

void Strategy_TimeAndSales::OnTrade(const std::string &symbol, const dov::CTarv5Trade &trade, uint8_t dataType,
                                    uint8_t tradeIndicator) {
  if (dataType != dov::kTarv5Trade && dataType != dov::kTarv5TradeSummary)
    return;
  int32_t size = 0, time = 0;
  if (!IsTnSPriceReadable(trade.Price) || !ReadTnSSize(trade.Volume, size) || !ReadTnSTime(trade.Time, time)) {
    BugOutLog(1, kStrategyTimeAndSalesSource, __LINE__,
              "Strategy_TimeAndSales::OnTrade(%s) trade refused: price %g, size %u, time %u out of range",
              symbol.c_str(), trade.Price, trade.Volume, trade.Time);
    return;
  }
  // The New York date is looked up for the first live trade and reused for those after it.
  if (m_LiveTradeDate == 0) {
    plat::SystemTime today{};
    if (!TnSNewYorkToday(today))
      return;
    m_LiveTradeDate = TnSYmd(today);
  }
  Strategy_TnS_Security *r = FindSecurity(symbol);
  if (!r->AddLiveTrade(m_LiveTradeDate, time, size, trade.Price, tradeIndicator == kTnSDownTickIndicator))
    BugOutLog(1, kStrategyTimeAndSalesSource, __LINE__,
              "Strategy_TimeAndSales::OnTrade(%s) trade of %d refused: the day's volume would overflow", symbol.c_str(),
              size);
}

void Strategy_TimeAndSales::OnHistoricalTrade(const std::string &requestId, uint32_t requestNumber,
                                              const std::string &topic, const dov::CTarv5Trade &trade, uint8_t dataType,
                                              uint8_t tradeIndicator) {
  const bool cancel = dataType == dov::kTarv5Cancel;
  const bool correction = dataType == dov::kTarv5Correction;
  int32_t size = 0, time = 0, earlierSize = 0, earlierTime = 0;
  bool readable = IsTnSPriceReadable(trade.Price) && ReadTnSSize(trade.Volume, size) && ReadTnSTime(trade.Time, time);
  // The original price, size and time are read for cancels and corrections alone, so a plain trade
  // is not refused for what stands in those fields.
  if (cancel || correction)
    readable = readable && IsTnSPriceReadable(trade.OrigPrice) && ReadTnSSize(trade.OrigVolume, earlierSize) &&
               ReadTnSTime(trade.OrigTime, earlierTime);
  if (!readable) {
    BugOutLog(1, kStrategyTimeAndSalesSource, __LINE__,
              "Strategy_TimeAndSales::OnHistoricalTrade(\"%s\") trade of [%s] refused: a number is out of range",
              requestId.c_str(), topic.c_str());
    return;
  }
  const int32_t date = AnswerDate(requestId, requestNumber);
  if (date == 0)
    return;
  Strategy_TnS_Security *r = FindSecurity(TnSSymbolOfTopic(topic));
  const bool downTick = tradeIndicator == kTnSDownTickIndicator;
  bool removeEarlier = false;
  if (cancel || correction) {
    const char earlier = trade.OrigSaleCondition;
    // The earlier trade is taken back unless its sale condition is 'G' or 'H' on a listed symbol,
    // or 'O' on any other.
    removeEarlier = r->IsExchangeListed() ? earlier != 'G' && earlier != 'H' : earlier != 'O';
  }
  bool filed = true;
  // A correction is filed at the time of the trade it replaces. Correcting 500 to 300 files +300
  // here and -500 below, which together with the 500 filed earlier leaves 300.
  if ((trade.TradeFlags & kTnSCountsFlag) || (correction && removeEarlier && size != 0))
    filed = r->AddTrade(date, correction ? earlierTime : time, size, trade.Price, trade.SaleCondition, downTick);
  // AddTrade stands before && so that the removal runs even if the filing above was refused.
  if (removeEarlier)
    filed = r->AddTrade(date, earlierTime, -earlierSize, trade.OrigPrice, trade.OrigSaleCondition, downTick) && filed;
  if (!filed)
    BugOutLog(1, kStrategyTimeAndSalesSource, __LINE__,
              "Strategy_TimeAndSales::OnHistoricalTrade(\"%s\") trade of [%s] refused: a volume would overflow",
              requestId.c_str(), r->m_Symbol.c_str());
  // Counts each answer that got a date, including one refused for overflow.
  ++m_HistoricalTradeCount;
}

void Strategy_TimeAndSales::OnHistoricalIntervalTrade(const std::string &requestId, uint32_t requestNumber,
                                                      const std::string &topic,
                                                      const dov::CTarv5IntervalData &interval) {
  // The bar's volume, traded value, low, high and close; the close is the
  // interval's last price.
  int32_t volume = 0;
  if (!IsTnSFloatReadable(interval.TradedValue()) || !IsTnSFloatReadable(interval.Low()) ||
      !IsTnSFloatReadable(interval.High()) || !IsTnSFloatReadable(interval.Close()) ||
      !ReadTnSSize(interval.Volume(), volume)) {
    BugOutLog(1, kStrategyTimeAndSalesSource, __LINE__,
              "Strategy_TimeAndSales::OnHistoricalIntervalTrade(\"%s\") interval %u of [%s] refused: a number is out "
              "of range",
              requestId.c_str(), interval.Minute(), topic.c_str());
    return;
  }
  const int32_t date = AnswerDate(requestId, requestNumber);
  if (date == 0)
    return;
  ++m_IntervalCount;
  Strategy_TnS_Security *r = FindSecurity(TnSSymbolOfTopic(topic));
  auto &slot = r->m_IntervalDays[date];
  if (!slot)
    slot = std::make_unique<Strategy_TnS_IntervalDay>(date);
  Strategy_TnS_Interval &entry = slot->m_Intervals[Strategy_TnS_IntervalDay::IntervalIndex(interval.Minute())];
  const double money = interval.TradedValue();
  // Assigned, not added, so a bar sent again replaces the earlier one instead of doubling it.
  entry.m_Volume = volume;
  // A bar without traded value clears volume and money but leaves the prices alone. With traded
  // value, a zero low, high or close is taken as absent and does not overwrite the stored price.
  if (money != 0) {
    entry.m_Money = static_cast<float>(money);
    if (interval.Low() != 0)
      entry.m_Low = static_cast<float>(interval.Low());
    if (interval.High() != 0)
      entry.m_High = static_cast<float>(interval.High());
    if (interval.Close() != 0)
      entry.m_Last = static_cast<float>(interval.Close());
  } else {
    entry.m_Volume = 0;
    entry.m_Money = 0;
  }
  ++slot->m_Count;
  ++r->m_TradeCount;
}

void Strategy_TimeAndSales::OnHistoricalBestQuote(const std::string &requestId, uint32_t requestNumber,
                                                  const std::string &topic, const dov::CTarv5BestQuoteData &quote,
                                                  char side) {
  int32_t time = 0;
  if (!IsTnSFloatReadable(quote.Price) || !ReadTnSTime(quote.Time, time)) {
    BugOutLog(1, kStrategyTimeAndSalesSource, __LINE__,
              "Strategy_TimeAndSales::OnHistoricalBestQuote(\"%s\") quote of [%s] refused: price %g, time %u",
              requestId.c_str(), topic.c_str(), quote.Price, quote.Time);
    return;
  }
  const int32_t date = AnswerDate(requestId, requestNumber);
  if (date == 0)
    return;
  // Counts quotes of any date, whereas the record's own m_QuoteCount rises just for quotes of its
  // current day.
  ++m_BestQuoteCount;
  FindSecurity(TnSSymbolOfTopic(topic))->SetBestQuote(date, time, side, quote.Price, quote.Size);
}

void Strategy_TimeAndSales::OnHistoricalRequestCompletion(const std::string &requestId, int, uint8_t) {
  auto it = m_Requests.find(requestId);
  if (it == m_Requests.end()) {
    BugOutLog(1, kStrategyTimeAndSalesSource, __LINE__,
              "Strategy_TimeAndSales::OnHistoricalRequestCompletion(\"%s\") Request_ID unknown!!!", requestId.c_str());
    return;
  }
  // The record is taken from the entry before the erase below, which invalidates the iterator.
  Strategy_TnS_Security *r = it->second.security;
  --r->m_PendingRequests;
  r->m_LastCompletionTime = plat::GetSystemTimeAsFileTime();
  m_Requests.erase(it);
}

} // namespace qel
