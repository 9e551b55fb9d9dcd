// The history half of the time-and-sales engine: history responses, the end
// of the history with the replay of the live data held back meanwhile, and
// the re-query that settles a second where history and live data overlap.
#include <cmath>

#include "app/marketdata/timesales/TimeAndSalesEngine.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NewYorkTime.h"
#include "platform/core/Clock.h"

namespace qel {
namespace {

constexpr const char *kMergeSource = "TimeAndSalesDlg";
// Prices are compared as doubles within this margin, so that a difference from rounding alone does
// not make one record look like two.
constexpr double kMergeTolerance = 1e-6;

// Cancels and corrections are the two kinds that are not prints; every other kind value is treated
// as a trade.
bool IsHistoryTradeKind(uint8_t kind) { return kind != dov::kTarv5Cancel && kind != dov::kTarv5Correction; }

// The finite test is needed beside the sign test, since an infinite price would pass Price > 0.
bool HasTradeValues(const dov::CTarv5Trade &t) { return std::isfinite(t.Price) && t.Price > 0 && t.Volume > 0; }

// Matches by value on the row's A fields. The time is not compared, because the caller passes only
// items and rows of one second. Two equal prints cannot be told apart here, which is why
// OverlapCount also relies on their order.
bool IsTradeRecordInRow(const PendingTrade &p, const TimeAndSalesRow &r) {
  const dov::CTarv5Trade &t = p.trade;
  return t.Volume == r.sizeA && t.MarketCenter == r.marketCenterA && t.SaleCondition == r.condA &&
         t.ExtraText == r.conditionText && std::fabs(t.Price - r.priceA) < kMergeTolerance;
}

// A best quote speaks for one side, so only that side of the row is compared and the other may
// hold anything. An item whose flag points to a record it does not carry matches nothing.
bool IsQuoteRecordInRow(const CRealTimeQuoteData &q, const TimeAndSalesRow &r) {
  if (q.isBest) {
    if (!q.bestQuote)
      return false;
    const dov::CTarv5BestQuoteData &b = *q.bestQuote;
    if (q.side == 'A')
      return b.Size == r.sizeA && b.MarketCenter == r.marketCenterA && b.Condition == r.condA &&
             std::fabs(b.Price - r.priceA) <= kMergeTolerance;
    if (q.side == 'B')
      return b.Size == r.sizeB && b.MarketCenter == r.marketCenterB && b.Condition == r.condB &&
             std::fabs(b.Price - r.priceB) <= kMergeTolerance;
    return false;
  }
  if (!q.quote)
    return false;
  const dov::CTarv5QuoteData &m = *q.quote;
  // The record has a single centre and condition for both sides, so each must equal the row's A
  // and the row's B field.
  return m.MarketCenter == r.marketCenterA && m.MarketCenter == r.marketCenterB && m.Condition == r.condA &&
         m.Condition == r.condB && m.Size1 == r.sizeA && m.Size2 == r.sizeB &&
         std::fabs(m.Price1 - r.priceA) < kMergeTolerance && std::fabs(m.Price2 - r.priceB) <= kMergeTolerance;
}

// How many of the buffered items, in order, the history's last rows already
// hold: the run of matches that reaches the end of the history rows.
template <typename Item, typename Equal>
size_t OverlapCount(const std::vector<Item> &items, const std::vector<const TimeAndSalesRow *> &rows, Equal equal) {
  // Only the tail of the rows can overlap, so the compare starts at most items.size() rows before
  // the end. With items X, Y, Z and rows A, B, X, Y it starts at B, which misses; X and Y then
  // match, the rows run out, and the result is 2: only Z is new.
  size_t r = rows.size() > items.size() ? rows.size() - items.size() : 0;
  size_t count = 0;
  for (const Item &item : items) {
    if (r >= rows.size())
      break;
    while (r < rows.size()) {
      const bool match = equal(item, *rows[r++]);
      if (match) {
        ++count;
        break;
      }
      // A miss breaks the run, because matches count only if they reach the last row. Items X, Y
      // against rows X, Q give 1 at X and fall back to 0 at Q, so both items are replayed.
      count = 0;
    }
  }
  return count;
}

// Markers are left out because they stand for no feed record and would break a run of matches or
// inflate a count. The pointers are borrowed from the list and hold only as long as it keeps the
// rows.
std::vector<const TimeAndSalesRow *> RowsOf(const std::vector<std::unique_ptr<TimeAndSalesRow>> &list) {
  std::vector<const TimeAndSalesRow *> rows;
  rows.reserve(list.size());
  for (const auto &r : list)
    if (!r->Is(ROW_MARKER))
      rows.push_back(r.get());
  return rows;
}

// Built for an answer that was cut short; it takes the time of the last row received, so that it
// sits where the data stops.
std::unique_ptr<TimeAndSalesRow> MarkerRow(uint32_t time, uint16_t ms, bool quote) {
  auto row = std::make_unique<TimeAndSalesRow>();
  row->flags = ROW_MARKER | (quote ? ROW_QUOTE : 0);
  row->color = kTimeAndSalesRed;
  row->SetTime(time, ms);
  return row;
}

} // namespace

// ---- history responses ----

void TimeAndSalesEngine::OnHistoricalTrade(const std::string &requestId, uint32_t, const std::string &,
                                           const dov::CTarv5Trade &t, uint8_t kind, uint8_t tick) {
  if (m_closing)
    return;
  // The field is empty when no underlying query is open, so it is tested first; otherwise an empty
  // id would pass for the underlying's.
  const bool underlying = !m_underlyingRequestId.empty() && requestId == m_underlyingRequestId;
  const bool trade = IsHistoryTradeKind(kind);
  // While an overlap is being settled, answers are only collected in m_ambiguity.trades, and
  // SettleAmbiguity compares them with the stored rows at completion. Cancels and corrections are
  // kept too, since they count among the query's items.
  if (m_live && m_ambiguity.pending) {
    if (underlying || (trade && !(HasTradeValues(t) && (t.TradeFlags & kTradeEligibleBit))))
      return;
    // The re-query spans at least a minute, but just one second is in doubt: with second 93005, a
    // trade of 93006 is dropped.
    if (TakesTime(t.Time, t.ExtraCode, "OnHistoricalTrade") && ClampTimeOfDay(t.Time) == m_ambiguity.second)
      m_ambiguity.trades.push_back({t, kind, tick});
    return;
  }
  if (!trade) {
    if (!underlying)
      ApplyCancel(t, kind, tick, "OnHistoricalTrade");
    return;
  }
  if (!HasTradeValues(t) || !(t.TradeFlags & kTradeEligibleBit) || IsTradeFilteredOut(t) ||
      !TakesTime(t.Time, t.ExtraCode, "OnHistoricalTrade"))
    return;
  const uint32_t time = ClampTimeOfDay(t.Time);
  // The underlying's trades have a map of their own. They neither raise m_newData nor enter the
  // totals, which belong to the main symbol.
  if (underlying) {
    AppendTradeRow(m_underlyingBySecond, time, RowTrade(t, tick, true));
    m_lastHistUnderlyingTime = time;
    m_lastHistUnderlyingMs = t.ExtraCode;
    return;
  }
  AppendTradeRow(m_rowsBySecond, time, RowTrade(t, tick, false));
  m_lastHistTradeTime = time;
  m_lastHistTradeMs = t.ExtraCode;
  // Option rows wait for the underlying's prices of their second.
  if (!(m_optionSymbol && m_lastHistUnderlyingTime < time))
    m_newData = true;
  if (CenterAllows(t.MarketCenter) && InRange(time))
    AddToTotals(t.Price, t.Volume, t.SaleCondition);
}

void TimeAndSalesEngine::OnHistoricalQuote(const std::string &, uint32_t, const std::string &,
                                           const dov::CTarv5QuoteData &q) {
  if (m_closing || !TakesTime(q.Time, q.ExtraCode, "OnHistoricalQuote"))
    return;
  const uint32_t time = ClampTimeOfDay(q.Time);
  SecondBucket &bucket = m_rowsBySecond[time];
  // A repeat returns before the last-quote fields move, so these keep naming the last row really
  // added, which is where a truncation marker goes.
  if (bucket.IsRepeatQuote(q))
    return;
  auto row = std::make_unique<TimeAndSalesRow>();
  row->SetQuote(q, time, m_listedSymbol);
  bucket.quotes.push_back(std::move(row));
  m_lastHistQuoteTime = time;
  m_lastHistQuoteMs = q.ExtraCode;
  m_newData = true;
}

void TimeAndSalesEngine::OnHistoricalBestQuote(const std::string &, uint32_t, const std::string &,
                                               const dov::CTarv5BestQuoteData &q, char side) {
  if (m_closing || (side != 'A' && side != 'B') || !TakesTime(q.Time, q.ExtraCode, "OnHistoricalBestQuote"))
    return;
  const uint32_t time = ClampTimeOfDay(q.Time);
  SecondBucket &bucket = m_rowsBySecond[time];
  // An update that the bucket merges makes no row of its own; only an unmerged one goes on to
  // become a new row.
  if (bucket.MergeBestQuote(q, side))
    return;
  auto row = std::make_unique<TimeAndSalesRow>();
  row->SetBestQuote(q, time, side, m_listedSymbol);
  bucket.quotes.push_back(std::move(row));
  m_lastHistQuoteTime = time;
  m_lastHistQuoteMs = q.ExtraCode;
  m_newData = true;
}

void TimeAndSalesEngine::OnHistoricalRequestCompletion(const std::string &requestId, int, uint8_t dataType) {
  // An empty id has to be refused: the id fields are cleared as their answers finish, so it would
  // match one of those and run its completion again.
  if (m_closing || requestId.empty())
    return;
  const bool truncated = dataType == dov::kTarv5RequestComplete2;
  // With an overlap pending, this completion ends the re-query and must not reach the code below,
  // which would mark the whole history complete again and turn m_live off.
  if (m_live && m_ambiguity.pending) {
    if (requestId == m_underlyingRequestId)
      return;
    SettleAmbiguity(requestId);
    return;
  }
  if (requestId == m_tradeRequestId) {
    m_tradeRequestId.clear();
    m_tradeTruncated = truncated;
    // A zero time means that no row arrived, so there is nothing to mark; a last row past the end
    // of the range gets no marker either.
    if (truncated && m_lastHistTradeTime != 0 && m_lastHistTradeTime <= m_rangeEnd) {
      m_rowsBySecond[m_lastHistTradeTime].trades.push_back(MarkerRow(m_lastHistTradeTime, m_lastHistTradeMs, false));
      m_newData = true;
    }
  } else if (requestId == m_underlyingRequestId) {
    m_underlyingRequestId.clear();
    m_underlyingTruncated = truncated;
    if (truncated && m_lastHistUnderlyingTime != 0 && m_lastHistUnderlyingTime <= m_rangeEnd)
      m_underlyingBySecond[m_lastHistUnderlyingTime].trades.push_back(
          MarkerRow(m_lastHistUnderlyingTime, m_lastHistUnderlyingMs, false));
  } else if (requestId == m_quoteRequestId) {
    m_quoteRequestId.clear();
    m_quoteTruncated = truncated;
    if (truncated && m_lastHistQuoteTime != 0 && m_lastHistQuoteTime <= m_rangeEnd) {
      m_rowsBySecond[m_lastHistQuoteTime].quotes.push_back(MarkerRow(m_lastHistQuoteTime, m_lastHistQuoteMs, true));
      m_newData = true;
    }
  } else {
    // Not one of ours (an earlier query's): it must not restart the merge.
    return;
  }
  // Answers may finish in any order: each clears its own id, and the one that leaves all three
  // empty completes the history. An id that was empty from the start counts as finished. m_live
  // stays off from here until SwitchToLive.
  if (m_tradeRequestId.empty() && m_underlyingRequestId.empty() && m_quoteRequestId.empty()) {
    m_historyComplete = true;
    m_live = false;
    m_newData = true;
  }
}

// ---- the end of the history ----

void TimeAndSalesEngine::SwitchToLive() {
  m_live = true;
  m_view.EnableQueryControls(true);
  std::map<uint32_t, PendingBucket> pending;
  // The held data is moved to a local map first, so nothing called during the replay can change
  // the map being walked. The map is ordered by time, which the two flags depend on: an older
  // second has to be seen before the one at the boundary.
  pending.swap(m_pendingLive);
  bool olderTrades = false;
  bool olderQuotes = false;
  m_newData = false;
  for (auto &[time, bucket] : pending)
    ReplayPendingBucket(time, bucket, olderTrades, olderQuotes);
}

void TimeAndSalesEngine::ReplayPendingBucket(uint32_t time, PendingBucket &bucket, bool &olderTrades,
                                             bool &olderQuotes) {
  const auto rows = m_rowsBySecond.find(time);
  const bool hasRows = rows != m_rowsBySecond.end();

  size_t skip = 0;
  // The history has already gone past this second, so its buffered trades are all dropped. The
  // flag records that buffering began before the boundary second.
  if (time < m_lastShownTradeTime) {
    olderTrades = true;
    skip = bucket.trades.size();
  } else if (time > m_lastShownTradeTime || !hasRows) {
    skip = 0;
  } else if (olderTrades) {
    // Buffering began before this second: both hold all of its trades up to
    // the end of the history.
    skip = rows->second.TradeRowCount();
  } else {
    const std::vector<const TimeAndSalesRow *> history = RowsOf(rows->second.trades);
    // Buffering may have begun in the middle of this second, so the match below is only a best
    // estimate. The number of history rows is noted now, before the replay, so that
    // SettleAmbiguity can later find where they end.
    m_ambiguity.second = time;
    m_ambiguity.storedCount = static_cast<uint32_t>(history.size());
    m_ambiguity.detectedAt = plat::GetSystemTimeAsFileTime();
    m_ambiguity.pending = true;
    BugOutLog(2, kMergeSource, __LINE__,
              "CTimeAndSalesDlg::ProcessResponses() %s possible trades ambiguity at %02u:%02u:%02u "
              "TradeMergeAmbiguity processing activated",
              m_symbol.c_str(), time / 10000, time / 100 % 100, time % 100);
    // The time logged above is a decimal HHMMSS number: 93005 is printed as 09:30:05.
    skip = OverlapCount(bucket.trades, history, IsTradeRecordInRow);
  }
  for (size_t i = skip; i < bucket.trades.size(); ++i) {
    const PendingTrade &p = bucket.trades[i];
    OnTrade(m_symbol, p.trade, p.kind, p.tick);
  }

  // Quotes follow the same cases with their own last time and flag, but an overlap is settled by
  // matching alone and starts no re-query.
  skip = 0;
  if (time < m_lastShownQuoteTime) {
    olderQuotes = true;
    skip = bucket.quotes.size();
  } else if (time > m_lastShownQuoteTime || !hasRows) {
    skip = 0;
  } else if (olderQuotes) {
    skip = RowsOf(rows->second.quotes).size();
  } else {
    skip = OverlapCount(bucket.quotes, RowsOf(rows->second.quotes), IsQuoteRecordInRow);
  }
  for (size_t i = skip; i < bucket.quotes.size(); ++i) {
    const CRealTimeQuoteData &q = bucket.quotes[i];
    if (q.isBest && q.bestQuote)
      OnBestQuote(m_symbol, *q.bestQuote, q.side);
    else if (q.quote)
      OnQuote(m_symbol, *q.quote);
  }
}

// ---- the overlap's re-query ----

void TimeAndSalesEngine::SendAmbiguityQuery() {
  // Asks again for the minute that holds the second in doubt, on New York's current date: 93005
  // gives 9:30 to 9:31, and 105930 gives 10:59 to 11:00.
  m_ambiguity.detectedAt = 0;
  plat::SystemTime today{};
  dov::GetNewYorkSystemTime(today);
  const uint16_t hour = static_cast<uint16_t>(m_ambiguity.second / 10000);
  const uint16_t minute = static_cast<uint16_t>(m_ambiguity.second / 100 % 100);
  plat::SystemTime start = today;
  start.wHour = hour;
  start.wMinute = minute;
  start.wSecond = 0;
  start.wMilliseconds = 0;
  plat::SystemTime end = start;
  // The day's last minute ends at 23:59:59, since adding a minute would need hour 24 or the next
  // date.
  if (hour == 23 && minute == 59) {
    end.wSecond = 59;
  } else if (minute == 59) {
    end.wHour = static_cast<uint16_t>(hour + 1);
    end.wMinute = 0;
  } else {
    end.wMinute = static_cast<uint16_t>(minute + 1);
  }
  // If no query goes out, no completion will follow, so the overlap is given up at once; left
  // pending, it would keep diverting history answers.
  if (!m_feed || m_symbol.empty() || m_ambiguity.mask == 0 ||
      m_feed->RequestHistoricalTrades(m_ambiguity.requestId, m_symbol, m_ambiguity.mask, start, end, this, 0) != 0)
    m_ambiguity.Reset();
}

void TimeAndSalesEngine::SettleAmbiguity(const std::string &requestId) {
  auto bucket = m_rowsBySecond.find(m_ambiguity.second);
  if (bucket == m_rowsBySecond.end()) {
    m_ambiguity.Reset();
    return;
  }
  const size_t query = m_ambiguity.trades.size();
  const size_t stored = bucket->second.TradeRowCount();
  BugOutLog(2, kMergeSource, __LINE__,
            "CTimeAndSalesDlg::OnHistoricalRequestCompletion(%s) TradeMergeAmbiguity query items %lu stored items %lu",
            requestId.c_str(), static_cast<unsigned long>(query), static_cast<unsigned long>(stored));
  // The stored rows already number as many as the query's items, so nothing is missing.
  if (query <= stored) {
    m_ambiguity.Reset();
    return;
  }
  // The rows go after the history's own rows of the second, found again now:
  // the list may have been trimmed or taken late rows since the overlap was
  // found.
  const TimeAndSalesRow *lastStored = nullptr;
  {
    const std::vector<const TimeAndSalesRow *> rows = RowsOf(bucket->second.trades);
    if (m_ambiguity.storedCount > 0 && m_ambiguity.storedCount <= rows.size())
      lastStored = rows[m_ambiguity.storedCount - 1];
  }
  std::vector<TimeAndSalesRow *> taken;
  // The missing items lie between the history's rows and the live ones. With 3 history rows, 5
  // stored in all and 7 from the query, first is 3 and last is 5: items 3 and 4 are added, and 5
  // and 6 are taken to be the live rows already there.
  const size_t first = std::min<size_t>(m_ambiguity.storedCount, query);
  const size_t last = std::min(query, first + (query - stored));
  for (size_t i = first; i < last; ++i) {
    const PendingTrade &p = m_ambiguity.trades[i];
    const dov::CTarv5Trade &t = p.trade;
    if (!IsHistoryTradeKind(p.kind)) {
      // A cancel or correction acts on the second of the trade it refers to, which may differ from
      // the second in doubt, so the original's time is checked instead of its own.
      if (!TakesTime(t.OrigTime, t.OrigExtraCode, "OnHistoricalRequestCompletion"))
        continue;
      const uint32_t orig = ClampTimeOfDay(t.OrigTime);
      if (!InRange(orig))
        continue;
      RemoveOriginal(t);
      AddCorrection(t, p.kind);
      auto origBucket = m_rowsBySecond.find(orig);
      if (origBucket == m_rowsBySecond.end())
        continue;
      TimeAndSalesRow *row = FindCancelled(origBucket->second, t, CancelSearch::kFirstPassOnly);
      if (!row)
        continue;
      row->flags |= ROW_CANCELLED;
      if (p.kind == dov::kTarv5Correction && HasTradeValues(t)) {
        // The corrected trade is stored as a new row under the original's time, beside the
        // cancelled one, so both stay in the same second.
        TimeAndSalesRow::Trade values = RowTrade(t, p.tick, false);
        values.time = orig;
        values.millisecond = t.OrigExtraCode;
        values.eligible = CountsForVwap(t.SaleCondition);
        TimeAndSalesRow *corrected = AppendTradeRow(m_rowsBySecond, orig, values);
        if (CenterAllows(t.MarketCenter))
          taken.push_back(corrected);
      }
      continue;
    }
    if (!HasTradeValues(t) || IsTradeFilteredOut(t) || !TakesTime(t.Time, t.ExtraCode, "OnHistoricalRequestCompletion"))
      continue;
    const uint32_t time = ClampTimeOfDay(t.Time);
    TimeAndSalesRow *row = AppendTradeRow(m_rowsBySecond, time, RowTrade(t, p.tick, false));
    // Shown as the walk would show it: within the range and the centre.
    if (!CenterAllows(t.MarketCenter) || !InRange(time))
      continue;
    taken.push_back(row);
    if (t.TradeFlags & kTradeEligibleBit)
      AddToTotals(t.Price, t.Volume, t.SaleCondition);
  }
  const uint32_t second = m_ambiguity.second;
  size_t at = m_shownRows.size();
  bool placed = false;
  // New rows go right after the last history row if it is shown. If it is not among the shown rows
  // they go to the end of the second, and if the history had none, to its start.
  if (lastStored) {
    const size_t begin = FirstIndexOfSecond(second);
    const size_t end = m_shownRows.UpperBoundByTime(m_hiddenCount, second);
    for (size_t i = begin; i < end; ++i)
      if (m_shownRows.at(i) == lastStored) {
        at = i + 1;
        placed = true;
        break;
      }
  }
  if (!placed)
    at = lastStored ? m_shownRows.UpperBoundByTime(m_hiddenCount, second) : FirstIndexOfSecond(second);
  for (TimeAndSalesRow *row : taken) {
    row->flags |= ROW_SHOWN;
    // A corrected row can belong to another second and goes to the end of that one. If that is
    // earlier, everything behind it shifts: with at at 40, an insert at 12 makes it 41.
    if (row->Time() != second) {
      m_shownRows.insert(m_shownRows.UpperBoundByTime(m_hiddenCount, row->Time()), row);
      if (row->Time() < second)
        ++at;
      continue;
    }
    m_shownRows.insert(at++, row);
  }
  if (!taken.empty())
    m_newData = true;
  m_ambiguity.Reset();
}

} // namespace qel
