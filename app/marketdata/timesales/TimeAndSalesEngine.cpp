// The live path of the time-and-sales engine: live prints and quotes, cancels
// and corrections, VWAP and volume, the move of rows into the list,
// trimming and late rows.
#include "app/marketdata/timesales/TimeAndSalesEngine.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>

#include "libdov/log/BugOut.h"
#include "libdov/text/NumberText.h"
#include "platform/core/Clock.h"

namespace qel {
namespace {

constexpr const char *kEngineSource = "TimeAndSalesDlg";
// Prices closer than this count as equal, since decoded doubles need not match bit for bit.
constexpr double kMatchTolerance = 1e-6;
// The floors count buckets, that is seconds that hold records, not clock time. Trim stops at the
// floor even when older seconds remain before the cut.
constexpr size_t kRowsBucketFloor = 3600;
constexpr size_t kUnderlyingBucketFloor = 360;
constexpr size_t kLoadingBucketsPerPass = 3;
constexpr size_t kCompleteBucketsPerPass = 360;

bool IsTradeKind(uint8_t kind) { return kind != dov::kTarv5Cancel && kind != dov::kTarv5Correction; }

// AddToTotals relies on this test: an infinite or NaN price would spoil the running average for
// every later print.
bool IsShowableTrade(const dov::CTarv5Trade &t) {
  return std::isfinite(t.Price) && t.Price > 0 && t.Volume > 0 && (t.TradeFlags & kTradeEligibleBit);
}

bool SameQuoteRow(const TimeAndSalesRow &a, const TimeAndSalesRow &b) {
  return std::fabs(a.priceA - b.priceA) < kMatchTolerance && std::fabs(a.priceB - b.priceB) < kMatchTolerance &&
         a.sizeA == b.sizeA && a.sizeB == b.sizeB && a.marketCenterA == b.marketCenterA &&
         a.marketCenterB == b.marketCenterB && a.condA == b.condA && a.condB == b.condB;
}

} // namespace

void TradeMergeAmbiguity::Reset() {
  pending = false;
  detectedAt = 0;
  second = 0;
  storedCount = 0;
  mask = 0;
  requestId.clear();
  trades.clear();
}

TimeAndSalesEngine::TimeAndSalesEngine(TimeAndSalesFeed *feed, TimeAndSalesView &view) : m_feed(feed), m_view(view) {}

TimeAndSalesEngine::~TimeAndSalesEngine() {
  // Set first, so that a callback arriving during the teardown below returns at once.
  m_closing = true;
  ResetExport();
  if (m_feed)
    m_feed->RemoveClient(this);
}

// A time the feed sends is refused when no clock reads it (hours past 23,
// milliseconds past 999): a row must never carry a wrapped hour.
bool TimeAndSalesEngine::TakesTime(uint32_t hhmmss, uint16_t ms, const char *what) const {
  if (IsTimeOfDay(ClampTimeOfDay(hhmmss)) && ms <= 999)
    return true;
  BugOutLog(1, kEngineSource, __LINE__, "CTimeAndSalesDlg::%s(%s) refused a record of time %lu.%u", what,
            m_symbol.c_str(), static_cast<unsigned long>(hhmmss), static_cast<unsigned>(ms));
  return false;
}

// ---- volume and VWAP ----

bool TimeAndSalesEngine::CountsForVwap(char c) const {
  if (m_optionSymbol)
    return true;
  if (m_listedSymbol)
    return c != 'G' && c != 'H';
  return c != 'M' && c != 'O' && c != 'Q';
}

bool TimeAndSalesEngine::CountsForVolumeOnly(char c) const {
  if (m_optionSymbol)
    return false;
  return m_listedSymbol ? c == 'B' : c == 'W';
}

// Keeps the average incrementally, weighting the old average and the new price by volume. With 100
// shares at 10.00, a print of 300 at 12.00 gives 0.75 * 12 + 0.25 * 10 = 11.50 over 400 shares. An
// average of 0 means none yet, and the price is taken as it is.
void TimeAndSalesEngine::AddToTotals(double price, uint32_t size, char condition) {
  m_totalVolume += size;
  if (!CountsForVwap(condition))
    return;
  const uint64_t n = m_vwapVolume + size;
  // Only a zero size on an empty average gets here; it would otherwise divide by zero.
  if (n == 0) {
    m_vwap = 0;
    m_vwapVolume = 0;
    return;
  }
  const double dn = static_cast<double>(n);
  m_vwap = m_vwap > 0 ? size / dn * price + static_cast<double>(m_vwapVolume) / dn * m_vwap : price;
  m_vwapVolume = n;
}

// Takes the original print back out of the totals, the reverse of AddToTotals. From 400 shares at
// 11.50, removing 100 at 10.00 leaves 4600 - 1000 = 3600 over 300 shares, so 12.00.
void TimeAndSalesEngine::RemoveOriginal(const dov::CTarv5Trade &t) {
  const char c = t.OrigSaleCondition;
  if (!CenterAllows(t.OrigMarketCenter) || !(CountsForVwap(c) || CountsForVolumeOnly(c)) || t.OrigVolume == 0)
    return;
  // The volume is unsigned, so a cancel larger than the total must not be subtracted: it would
  // wrap.
  if (t.OrigVolume <= m_totalVolume)
    m_totalVolume -= t.OrigVolume;
  if (!CountsForVwap(c))
    return;
  if (t.OrigVolume < m_vwapVolume && std::isfinite(t.OrigPrice)) {
    const double x = static_cast<double>(m_vwapVolume) * m_vwap - t.OrigVolume * t.OrigPrice;
    m_vwapVolume -= t.OrigVolume;
    if (x > 0) {
      m_vwap = x / static_cast<double>(m_vwapVolume);
      return;
    }
  }
  // The average restarts from nothing when the cancel takes all of its volume or more, or when the
  // remaining value would not be positive.
  m_vwap = 0;
  m_vwapVolume = 0;
}

void TimeAndSalesEngine::AddCorrection(const dov::CTarv5Trade &t, uint8_t kind) {
  if (kind != dov::kTarv5Correction || !(std::isfinite(t.Price) && t.Price > 0) || t.Volume == 0)
    return;
  if (!CenterAllows(t.MarketCenter) || !(CountsForVwap(t.SaleCondition) || CountsForVolumeOnly(t.SaleCondition)))
    return;
  AddToTotals(t.Price, t.Volume, t.SaleCondition);
}

void TimeAndSalesEngine::ShowTotals() {
  // The view's third figure is a share of the volume: 2,000,000 shares at 5 percent give 100,000.
  const double percent = static_cast<double>(m_totalVolume) / 100 * m_volumePercent;
  m_view.ShowTotals(dov::FormatPrice4(m_vwap, true), dov::FormatWholeNumber(static_cast<double>(m_totalVolume), true),
                    dov::FormatWholeNumber(percent, true));
}

// ---- rows ----

TimeAndSalesRow::Trade TimeAndSalesEngine::RowTrade(const dov::CTarv5Trade &t, uint8_t tick, bool underlying) const {
  return {.time = t.Time,
          .millisecond = t.ExtraCode,
          .price = t.Price,
          .size = t.Volume,
          .marketCenter = t.MarketCenter,
          .saleCondition = t.SaleCondition,
          .tick = tick,
          .eligible = (t.TradeFlags & kTradeEligibleBit) != 0,
          .listed = m_listedSymbol,
          .option = m_optionSymbol,
          .conditions = t.ExtraText,
          .underlying = underlying};
}

// The bucket owns the row through a unique_ptr, so the returned pointer, which the list also
// keeps, stays valid as the bucket's vector grows. It ends when the bucket is erased.
TimeAndSalesRow *TimeAndSalesEngine::AppendTradeRow(std::map<uint32_t, SecondBucket> &map, uint32_t time,
                                                    const TimeAndSalesRow::Trade &trade) {
  auto row = std::make_unique<TimeAndSalesRow>();
  row->SetTrade(trade, m_backColor);
  TimeAndSalesRow *raw = row.get();
  map[time].trades.push_back(std::move(row));
  return raw;
}

TimeAndSalesRow *TimeAndSalesEngine::AppendQuoteRow(uint32_t time, std::unique_ptr<TimeAndSalesRow> row) {
  TimeAndSalesRow *raw = row.get();
  m_rowsBySecond[time].quotes.push_back(std::move(row));
  return raw;
}

bool TimeAndSalesEngine::IsTradeFilteredOut(const dov::CTarv5Trade &trade) const {
  // The qualification is needed: inside the class the bare name finds this one-argument member,
  // not the free function.
  return qel::IsTradeFilteredOut(m_tradeFilter, trade);
}

// Overwrites the row in place and leaves its time alone, so it keeps its position in the list.
// ApplyCancel has already set ROW_CANCELLED and sizeB 0; a sizeB of 1 marks a cancelled row that
// holds a corrected trade.
bool TimeAndSalesEngine::ApplyCorrection(TimeAndSalesRow *row, const dov::CTarv5Trade &trade, uint8_t tick,
                                         bool eligible) {
  if (!row)
    return false;
  row->priceA = trade.Price;
  row->sizeA = trade.Volume;
  row->marketCenterA = trade.MarketCenter;
  row->condA = trade.SaleCondition;
  row->tick = tick;
  row->sizeB = 1;
  if (eligible)
    row->flags |= ROW_ELIGIBLE;
  return true;
}

// Finds the row by the original's volume and price, loosening the match by pass: the first also
// needs market center and sale condition, the second only the market center, the third neither.
// Any other search mode makes the strict first pass alone. Within a pass the first row in bucket
// order wins.
TimeAndSalesRow *TimeAndSalesEngine::FindCancelled(SecondBucket &bucket, const dov::CTarv5Trade &t,
                                                   CancelSearch search) const {
  const int passes = search == CancelSearch::kThreePasses ? 3 : 1;
  for (int pass = 1; pass <= passes; ++pass) {
    for (const auto &up : bucket.trades) {
      TimeAndSalesRow &r = *up;
      if (r.Is(ROW_QUOTE) || r.Is(ROW_MARKER))
        continue;
      // With three passes a corrected row (cancelled, sizeB 1) can be cancelled or corrected
      // again; it is matched by its corrected price and size. A plainly cancelled row has sizeB 0
      // and is passed over, so one of two identical prints is not cancelled twice.
      const bool candidate =
          search == CancelSearch::kThreePasses ? (!r.Is(ROW_CANCELLED) || r.sizeB != 0) : !r.Is(ROW_CANCELLED);
      if (!candidate || r.sizeA != t.OrigVolume || std::fabs(r.priceA - t.OrigPrice) >= kMatchTolerance)
        continue;
      if (pass <= 2 && r.marketCenterA != t.OrigMarketCenter)
        continue;
      if (pass == 1 && r.condA != t.OrigSaleCondition)
        continue;
      return &r;
    }
  }
  return nullptr;
}

void TimeAndSalesEngine::ApplyCancel(const dov::CTarv5Trade &t, uint8_t kind, uint8_t tick, const char *caller) {
  if (!TakesTime(t.OrigTime, t.OrigExtraCode, caller))
    return;
  const uint32_t orig = ClampTimeOfDay(t.OrigTime);
  if (!InRange(orig))
    return;
  // The totals change before the row is looked up, so a cancel still counts when its second has
  // been trimmed or no row matches.
  RemoveOriginal(t);
  AddCorrection(t, kind);
  auto bucket = m_rowsBySecond.find(orig);
  if (bucket == m_rowsBySecond.end())
    return;
  TimeAndSalesRow *row = FindCancelled(bucket->second, t, CancelSearch::kThreePasses);
  if (!row) {
    BugOutLog(1, kEngineSource, __LINE__,
              "CTimeAndSalesDlg::%s(%s) Could not find trade to cancel (third pass), orig timestamp %lu price %lf "
              "volume %lu market center %c sale condition %c",
              caller, m_symbol.c_str(), static_cast<unsigned long>(t.OrigTime), t.OrigPrice,
              static_cast<unsigned long>(t.OrigVolume), t.OrigMarketCenter ? t.OrigMarketCenter : ' ',
              t.OrigSaleCondition ? t.OrigSaleCondition : ' ');
    return;
  }
  row->flags |= ROW_CANCELLED;
  row->sizeB = 0;
  m_newData = true;
  if (kind == dov::kTarv5Correction && std::isfinite(t.Price) && t.Price > 0 && t.Volume > 0)
    ApplyCorrection(row, t, tick, CountsForVwap(t.SaleCondition));
}

// ---- live callbacks ----

void TimeAndSalesEngine::OnTrade(const std::string &symbol, const dov::CTarv5Trade &t, uint8_t kind, uint8_t tick) {
  if (m_closing)
    return;
  const bool underlying = !m_underlyingSymbol.empty() && symbol == m_underlyingSymbol;
  // Until the engine is live, prints, cancels and corrections wait in m_pendingLive under their
  // own time. Cancels skip the price and volume test, which applies to trades only. Prints of the
  // underlying are dropped here.
  if (!m_live) {
    if ((IsTradeKind(kind) && !IsShowableTrade(t)) || underlying || !TakesTime(t.Time, t.ExtraCode, "OnTrade"))
      return;
    m_pendingLive[ClampTimeOfDay(t.Time)].trades.push_back({t, kind, tick});
    return;
  }
  if (!IsTradeKind(kind)) {
    if (!underlying)
      ApplyCancel(t, kind, tick, "OnTrade");
    return;
  }
  if (!IsShowableTrade(t) || IsTradeFilteredOut(t) || !TakesTime(t.Time, t.ExtraCode, "OnTrade"))
    return;
  const uint32_t time = ClampTimeOfDay(t.Time);
  if (underlying) {
    AppendTradeRow(m_underlyingBySecond, time, RowTrade(t, tick, true));
    m_lastLiveUnderlyingTime = time;
    return;
  }
  // The row is stored even when its market center or time is excluded at present; only the totals
  // and the list leave it out.
  TimeAndSalesRow *row = AppendTradeRow(m_rowsBySecond, time, RowTrade(t, tick, false));
  m_newData = true;
  if (!CenterAllows(t.MarketCenter) || !InRange(time))
    return;
  AddToTotals(t.Price, t.Volume, t.SaleCondition);
  // A pass starts again at the last processed second and does not go back further. With 93005
  // processed, a print of 93004 must be inserted here, while one of 93005 is left to the next
  // pass.
  if (time < m_lastProcessedSecond)
    InsertLateRow(row);
}

void TimeAndSalesEngine::OnQuote(const std::string &, const dov::CTarv5QuoteData &q) {
  if (m_closing || !TakesTime(q.Time, q.ExtraCode, "OnQuote"))
    return;
  const uint32_t time = ClampTimeOfDay(q.Time);
  if (!m_live) {
    CRealTimeQuoteData copy;
    copy.quote = q;
    m_pendingLive[time].quotes.push_back(std::move(copy));
    return;
  }
  auto found = m_rowsBySecond.find(time);
  if (found != m_rowsBySecond.end() && found->second.IsRepeatQuote(q))
    return;
  auto row = std::make_unique<TimeAndSalesRow>();
  row->SetQuote(q, time, m_listedSymbol);
  TimeAndSalesRow *raw = AppendQuoteRow(time, std::move(row));
  m_newData = true;
  if (time < m_lastProcessedSecond)
    InsertLateRow(raw);
}

void TimeAndSalesEngine::OnBestQuote(const std::string &, const dov::CTarv5BestQuoteData &q, char side) {
  if (m_closing || (side != 'A' && side != 'B') || !TakesTime(q.Time, q.ExtraCode, "OnBestQuote"))
    return;
  const uint32_t time = ClampTimeOfDay(q.Time);
  if (!m_live) {
    CRealTimeQuoteData copy;
    copy.bestQuote = q;
    copy.side = side;
    copy.isBest = true;
    m_pendingLive[time].quotes.push_back(std::move(copy));
    return;
  }
  // A best quote carries one side, so it is first offered to the rows of its second; a new row is
  // made only if none takes it.
  auto found = m_rowsBySecond.find(time);
  if (found != m_rowsBySecond.end() && found->second.MergeBestQuote(q, side))
    return;
  auto row = std::make_unique<TimeAndSalesRow>();
  row->SetBestQuote(q, time, side, m_listedSymbol);
  TimeAndSalesRow *raw = AppendQuoteRow(time, std::move(row));
  m_newData = true;
  if (time < m_lastProcessedSecond)
    InsertLateRow(raw);
}

// ---- moving rows into the list ----

void TimeAndSalesEngine::Show(TimeAndSalesRow &row) {
  row.flags |= ROW_SHOWN;
  m_shownRows.push_back(&row);
}

// Moves rows from the buckets into the list, second by second, resuming where the last pass
// stopped. A pass is bounded until the engine is live; a complete pass that reaches the end of the
// buckets switches it to live. Totals, trimming and the view's refresh follow the walk.
void TimeAndSalesEngine::ProcessResponses(bool complete, bool force) {
  // Calls made from here, such as SwitchToLive or the view's refresh, may lead back into this
  // method; a nested pass would disturb the walk. Every exit below must clear the flag.
  if (m_processing)
    return;
  m_processing = true;
  size_t bucketLimit = complete ? kCompleteBucketsPerPass : kLoadingBucketsPerPass;
  // While the history loads only the seconds both kinds of history have
  // passed are final.
  const bool timeLimited = !complete && !m_live && m_tradesChecked;
  // With trades loaded up to 101500 and quotes up to 101200, the walk stops before 101200, since
  // that second may still gain quotes.
  const uint32_t timeLimit = std::min(m_lastHistTradeTime, m_lastHistQuoteTime);
  if (m_live) {
    bucketLimit = std::numeric_limits<size_t>::max();
    // When the view is not keeping current, rows stay in their buckets and only the start of the
    // pause is noted. The next pass that runs picks them all up.
    if (!force && !m_view.IsKeepCurrent()) {
      if (m_pausedSince == 0)
        m_pausedSince = plat::GetSystemTimeAsFileTime();
      m_processing = false;
      return;
    }
    m_pausedSince = 0;
  }

  // The last processed second is walked again: rows may have joined it.
  auto it = m_lastProcessedSecond ? m_rowsBySecond.lower_bound(m_lastProcessedSecond) : m_rowsBySecond.begin();
  // The latest ask and bid met in this pass; they carry over from one second to the next and fill
  // in quotes that have one side only.
  KnownSide ask, bid;
  size_t visited = 0;
  for (; it != m_rowsBySecond.end() && visited < bucketLimit; ++it) {
    ++visited;
    const uint32_t second = it->first;
    if (timeLimited && second >= timeLimit)
      break;
    const bool inRange = InRange(second);
    SecondBucket &bucket = it->second;

    TimeAndSalesRow *previous = nullptr;
    for (const auto &up : bucket.quotes) {
      TimeAndSalesRow &r = *up;
      if (r.Is(ROW_MARKER)) {
        if (inRange && !r.Is(ROW_SHOWN))
          Show(r);
        continue;
      }
      if (r.Is(ROW_ASK) && r.priceA > 0 && r.sizeA > 0)
        ask = {r.priceA, r.sizeA, r.marketCenterA, r.condA, true};
      if (r.Is(ROW_BID) && r.priceB > 0 && r.sizeB > 0)
        bid = {r.priceB, r.sizeB, r.marketCenterB, r.condB, true};
      if (!r.Is(ROW_SHOWN)) {
        // A size of 0 means the side is missing. Only rows not yet listed are filled, so a
        // displayed quote does not take on later prices.
        if (r.sizeA == 0 && ask.known) {
          r.priceA = ask.price;
          r.sizeA = ask.size;
          r.marketCenterA = ask.marketCenter;
          r.condA = ask.condition;
          r.flags |= ROW_QUOTE | ROW_ASK;
          if (r.sizeB != 0)
            r.color = kTimeAndSalesGreen;
        }
        if (r.sizeB == 0 && bid.known) {
          r.priceB = bid.price;
          r.sizeB = bid.size;
          r.marketCenterB = bid.marketCenter;
          r.condB = bid.condition;
          r.flags |= ROW_QUOTE | ROW_BID;
          if (r.sizeA != 0)
            r.color = kTimeAndSalesGreen;
        }
      }
      // The comparison is with the last listed quote of the same second. A repeat is not listed;
      // its side flags pass to that earlier row instead.
      const bool repeat = previous && previous != &r && SameQuoteRow(*previous, r);
      if (repeat && (r.flags & (ROW_ASK | ROW_BID))) {
        previous->flags |= r.flags & (ROW_ASK | ROW_BID);
        previous->color = kTimeAndSalesGreen;
      }
      // A quote with one side flag is held back, as its other side is not known yet. For the
      // market center filter a match on either side is enough.
      const bool both = r.Is(ROW_ASK) && r.Is(ROW_BID);
      const bool neither = !r.Is(ROW_ASK) && !r.Is(ROW_BID);
      const bool centre = m_centerFilter == 0 || m_centerFilter == r.marketCenterA || m_centerFilter == r.marketCenterB;
      if ((both || neither) && !repeat && inRange && centre && !r.Is(ROW_SHOWN))
        Show(r);
      if (r.Is(ROW_SHOWN))
        previous = &r;
      m_lastShownQuoteTime = second;
    }

    if (m_optionSymbol) {
      m_underlyingPrice = 0;
      // Takes the last underlying trade at or before this second. With underlying buckets at 93000
      // and 93007, an option print of 93005 gets the price of 93000. With no earlier bucket the
      // price stays 0.
      auto u = m_underlyingBySecond.upper_bound(second);
      if (u != m_underlyingBySecond.begin()) {
        --u;
        for (auto r = u->second.trades.rbegin(); r != u->second.trades.rend(); ++r)
          if (!(*r)->Is(ROW_MARKER)) {
            m_underlyingPrice = (*r)->priceA;
            break;
          }
      }
    }

    for (const auto &up : bucket.trades) {
      TimeAndSalesRow &r = *up;
      if (r.Is(ROW_MARKER)) {
        if (inRange && !r.Is(ROW_SHOWN))
          Show(r);
        continue;
      }
      if (r.Is(ROW_UNDERLYING))
        continue;
      if (inRange && CenterAllows(r.marketCenterA) && !r.Is(ROW_SHOWN)) {
        // The price is stored when the row is first listed; later underlying prints do not change
        // it.
        if (r.Is(ROW_OPTION))
          r.priceB = m_underlyingPrice;
        Show(r);
      }
      m_lastShownTradeTime = second;
    }
    m_lastProcessedSecond = second;
  }

  bool relayout = false;
  bool replayed = false;
  // A pass stopped by the bucket limit has not reached the end, so the switch waits for a later
  // one.
  if (it == m_rowsBySecond.end() && !m_live && complete) {
    SwitchToLive();
    relayout = true;
    // The replayed prints are shown by the next pass, not left for the
    // next print to bring.
    replayed = m_newData;
  }
  if (complete)
    m_newData = !m_live || replayed;
  ShowTotals();
  // Times are hhmmss numbers, so subtracting 10000 goes back one hour: 143005 becomes 133005. The
  // lower bound also keeps the cut above 0, which TrimRows would take as an order to clear
  // everything.
  if (m_liveSubscribed && m_lastProcessedSecond > 10000 && m_rowsBySecond.size() > kRowsBucketFloor) {
    const uint32_t cut = m_lastProcessedSecond - 10000;
    // Trims at most once for each new processed second.
    if (cut != m_lastTrimTime) {
      m_lastTrimTime = cut;
      TrimRows(cut);
    }
  }
  m_view.RefreshList(relayout);
  m_processing = false;
}

// ---- trimming ----

void TimeAndSalesEngine::Trim(std::map<uint32_t, SecondBucket> &map, uint32_t cut, size_t floor, bool shown) {
  auto end = map.begin();
  size_t left = map.size();
  std::unordered_set<const TimeAndSalesRow *> deleted;
  while (end != map.end() && end->first <= cut && left > floor) {
    if (shown) {
      for (const auto &r : end->second.trades)
        deleted.insert(r.get());
      for (const auto &r : end->second.quotes)
        deleted.insert(r.get());
    }
    ++end;
    --left;
  }
  // List entries point into the buckets, so they must be nulled before the erase below. Scanning
  // stops at the first surviving row, and m_hiddenCount then covers the whole nulled front.
  if (shown && !deleted.empty()) {
    // The list is in time order, so the rows of the cut seconds are its front.
    size_t i = m_hiddenCount;
    for (; i < m_shownRows.size(); ++i) {
      const TimeAndSalesRow *r = m_shownRows.at(i);
      if (r && !deleted.count(r))
        break;
      m_shownRows.set(i, nullptr);
    }
    m_hiddenCount = i;
  }
  map.erase(map.begin(), end);
}

void TimeAndSalesEngine::TrimRows(uint32_t cut) {
  if (cut != 0) {
    Trim(m_rowsBySecond, cut, kRowsBucketFloor, true);
    return;
  }
  // A cut of 0 drops everything. The list goes before the buckets that own its rows. The totals
  // and m_lastProcessedSecond are not touched here.
  m_shownRows.clear();
  m_hiddenCount = 0;
  m_pendingLive.clear();
  m_rowsBySecond.clear();
  m_underlyingBySecond.clear();
  m_ambiguity.Reset();
}

void TimeAndSalesEngine::TrimUnderlyingRows(uint32_t cut) {
  if (cut == 0)
    m_underlyingBySecond.clear();
  else
    Trim(m_underlyingBySecond, cut, kUnderlyingBucketFloor, false);
}

// ---- late rows ----

void TimeAndSalesEngine::InsertLateRow(TimeAndSalesRow *row) {
  if (!row || m_shownRows.empty())
    return;
  const uint32_t t = row->Time();
  const size_t first = (m_hiddenCount > 0 && m_hiddenCount < m_shownRows.size()) ? m_hiddenCount : 0;
  const TimeAndSalesRow *oldest = m_shownRows.at(first);
  if (oldest && oldest->Time() > t)
    return;
  row->flags |= ROW_SHOWN;
  // Equal times stay in order of arrival: among 93001, 93004, 93004 and 93006, a new 93004 goes to
  // index 3.
  m_shownRows.insert(m_shownRows.UpperBoundByTime(m_hiddenCount, t), row);
  m_view.RefreshList(false);
}

size_t TimeAndSalesEngine::FirstIndexOfSecond(uint32_t hhmmss) const {
  // The first entry at or after a second is the one after all entries up to hhmmss - 1. Zero is
  // handled apart because the unsigned subtraction would wrap.
  return hhmmss == 0 ? m_hiddenCount : m_shownRows.UpperBoundByTime(m_hiddenCount, hhmmss - 1);
}

// ---- what the window reads ----

size_t TimeAndSalesEngine::GetListRowCount() const {
  return m_hiddenCount < m_shownRows.size() ? m_shownRows.size() - m_hiddenCount : 0;
}

// The window counts from the newest row. With 10 entries of which 4 are trimmed, list row 0 is
// entry 9 and list row 5 is entry 4, the oldest visible; row 6 gives null.
const TimeAndSalesRow *TimeAndSalesEngine::GetListRow(size_t listRow) const {
  if (listRow >= GetListRowCount())
    return nullptr;
  return m_shownRows.at(m_shownRows.size() - 1 - listRow);
}

} // namespace qel
