#include "app/trading/pnc/StockPncTimeAndSales.h"

#include <cmath>
#include <cstdio>

#include "app/marketdata/timesales/TimeAndSalesRow.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberText.h"

namespace qel {

namespace {

constexpr const char *kStockPncTnsSource = "app\\trading\\pnc\\StockPncTimeAndSales";
constexpr uint16_t kStockPncItemCancelled = 0x08;
constexpr uint16_t kStockPncItemEligible = 0x10;
constexpr uint16_t kStockPncItemChosen = 0x40;
constexpr uint16_t kStockPncItemMarker = 0x80;
constexpr double kStockPncPriceEpsilon = 0.000001;

bool StockPncIsCancelKind(uint8_t kind) { return kind == dov::kTarv5Cancel || kind == dov::kTarv5Correction; }

bool StockPncListsTrade(const dov::CTarv5Trade &t) {
  return std::isfinite(t.Price) && t.Price > 0 && t.Volume != 0 && (t.TradeFlags & kTradeEligibleBit) != 0;
}

std::string StockPncTimeCell(uint32_t hhmmss, uint16_t ms) {
  char text[32];
  std::snprintf(text, sizeof text, "%02u:%02u:%02u.%03u", hhmmss / 10000 % 100, hhmmss / 100 % 100, hhmmss % 100,
                static_cast<unsigned>(ms % 1000));
  return text;
}

std::string StockPncCentreCell(char centre) { return centre ? std::string(1, centre) : std::string(); }

} // namespace

StockPncPriceClass StockPncClassifyPrice(double price, double bid, double ask) {
  if (std::fabs(price - bid) < kStockPncPriceEpsilon)
    return StockPncPriceClass::kAtBid;
  if (std::fabs(price - ask) < kStockPncPriceEpsilon)
    return StockPncPriceClass::kAtAsk;
  if (bid < price && price < ask)
    return StockPncPriceClass::kBetween;
  return StockPncPriceClass::kOutside;
}

uint32_t StockPncPriceClassColour(StockPncPriceClass priceClass) {
  switch (priceClass) {
  case StockPncPriceClass::kAtBid:
    return 0x0000FF;
  case StockPncPriceClass::kAtAsk:
    return 0xFE0000;
  case StockPncPriceClass::kBetween:
    return 0x000000;
  case StockPncPriceClass::kOutside:
    break;
  }
  return 0x00FFFF;
}

int StockPncTickImage(StockPncPriceClass priceClass, uint8_t tick) {
  int group = 3;
  switch (priceClass) {
  case StockPncPriceClass::kBetween:
    group = 0;
    break;
  case StockPncPriceClass::kAtAsk:
    group = 1;
    break;
  case StockPncPriceClass::kAtBid:
    group = 2;
    break;
  case StockPncPriceClass::kOutside:
    group = 3;
    break;
  }
  const int arrow = tick == 0 ? 2 : tick == 1 ? 1 : tick == 2 ? 3 : 0;
  return group * 4 + arrow;
}

StockPncHistoryWindow StockPncHistoryWindowAt(uint32_t newYorkNow) {
  if (newYorkNow / 10000 == 0)
    return {newYorkNow, newYorkNow};
  const uint32_t minuteStart = newYorkNow / 100 * 100;
  return {AddSecondsToTimeOfDay(minuteStart, -kStockPncHistoryMinutes * 60), newYorkNow};
}

StockPncTimeAndSales::StockPncTimeAndSales(std::function<Quote()> bestQuote, int depthOfMarket)
    : m_bestQuote(std::move(bestQuote)), m_depth(depthOfMarket) {}

StockPncTimeAndSales::~StockPncTimeAndSales() {
  m_closing = true;
  if (dov::CTimeAndSalesService *service = GetService())
    service->RemoveClient(this);
  SetService(nullptr);
}

void StockPncTimeAndSales::SetSymbol(const std::string &symbol, bool nasdaq) {
  m_symbol = symbol;
  m_nasdaq = nasdaq;
  m_arrows = !nasdaq && symbol.find('-') == std::string::npos;
}

void StockPncTimeAndSales::RequestHistory(StockPncTnsService &service, uint32_t newYorkNow) {
  m_lastDisplayed = 0;
  m_lastHistoryTime = 0;
  m_lastHistoryMs = 0;
  m_historyComplete = false;
  m_live = false;
  m_history.clear();
  m_heldBack.clear();
  m_window = StockPncHistoryWindowAt(newYorkNow);
  m_pendingRequest.clear();
  if (m_symbol.empty()) {
    m_live = true;
    return;
  }
  const uint32_t mask = m_nasdaq ? 2048 : 1024;
  m_service = &service;
  if (!service.RequestHistoricalTrades(m_pendingRequest, m_symbol, mask, m_window.start, m_window.end, *this)) {
    // Nothing asked: the trades go straight to the pane.
    m_pendingRequest.clear();
    m_live = true;
  }
  service.SubscribeTrades(m_symbol, mask, *this);
}

void StockPncTimeAndSales::Stop() {
  if (dov::CTimeAndSalesService *service = GetService())
    service->RemoveClient(this);
  m_pending.clear();
  m_rows.clear();
  m_flushNeeded = false;
  m_pendingRequest.clear();
  m_live = true;
}

void StockPncTimeAndSales::Queue(Pending row) {
  m_pending.push_back(row);
  m_flushNeeded = true;
}

void StockPncTimeAndSales::OnTrade(const std::string &, const dov::CTarv5Trade &trade, uint8_t kind, uint8_t tick) {
  if (m_closing)
    return;
  if (!m_live) {
    m_heldBack[ClampTimeOfDay(trade.Time)].push_back({trade, kind, tick});
    return;
  }
  if (StockPncIsCancelKind(kind)) {
    CancelShown(trade, kind);
    return;
  }
  if (!StockPncListsTrade(trade))
    return;
  const Quote q = m_bestQuote ? m_bestQuote() : Quote{};
  Queue({.price = trade.Price,
         .size = trade.Volume,
         .time = ClampTimeOfDay(trade.Time),
         .ms = trade.ExtraCode,
         .marketCentre = trade.MarketCenter,
         .tick = tick,
         .priceClass = StockPncClassifyPrice(trade.Price, q.bid, q.ask),
         .cancelled = false});
}

void StockPncTimeAndSales::OnHistoricalTrade(const std::string &, uint32_t, const std::string &,
                                             const dov::CTarv5Trade &trade, uint8_t kind, uint8_t tick) {
  if (m_closing)
    return;
  if (StockPncIsCancelKind(kind)) {
    CancelHistorical(trade, kind);
    return;
  }
  if (!StockPncListsTrade(trade))
    return;
  const uint32_t key = ClampTimeOfDay(trade.Time);
  m_history[key].push_back({.price = trade.Price,
                            .size = trade.Volume,
                            .corrected = false,
                            .flags = kStockPncItemEligible,
                            .condition = trade.SaleCondition,
                            .marketCentre = trade.MarketCenter,
                            .tick = tick,
                            .time = key,
                            .ms = trade.ExtraCode});
  m_lastHistoryTime = key;
  m_lastHistoryMs = trade.ExtraCode;
}

void StockPncTimeAndSales::CancelHistorical(const dov::CTarv5Trade &trade, uint8_t kind) {
  const uint32_t key = ClampTimeOfDay(trade.OrigTime);
  if (key < m_window.start || key > m_window.end)
    return;
  const auto at = m_history.find(key);
  if (at == m_history.end())
    return;
  std::vector<Item> &items = at->second;
  const auto samePrice = [&](const Item &i) { return std::fabs(i.price - trade.OrigPrice) < kStockPncPriceEpsilon; };
  const std::function<bool(const Item &)> passes[] = {
      [&](const Item &i) {
        return i.size == trade.OrigVolume && i.marketCentre == trade.OrigMarketCenter &&
               i.condition == trade.OrigSaleCondition && samePrice(i);
      },
      [&](const Item &i) {
        return i.size == trade.OrigVolume && i.marketCentre == trade.OrigMarketCenter && samePrice(i);
      },
      [&](const Item &i) { return i.size == trade.OrigVolume && samePrice(i); },
  };
  for (const auto &matches : passes) {
    for (Item &item : items) {
      if ((item.flags & kStockPncItemMarker) || ((item.flags & kStockPncItemCancelled) && !item.corrected))
        continue;
      if (!matches(item))
        continue;
      item.flags |= kStockPncItemCancelled;
      item.corrected = false;
      if (kind == dov::kTarv5Correction && trade.Price > 0 && trade.Volume != 0) {
        item.price = trade.Price;
        item.size = trade.Volume;
        item.marketCentre = trade.MarketCenter;
        item.condition = trade.SaleCondition;
        item.corrected = true;
      }
      return;
    }
  }
  BugOutLog(1, kStockPncTnsSource, __LINE__,
            "CTimeAndSalesDlg::OnHistoricalTrade(%s) Could not find trade to cancel (third pass), orig timestamp %lu "
            "price %lf volume %lu market center %c sale condition %c",
            m_symbol.c_str(), static_cast<unsigned long>(trade.OrigTime), trade.OrigPrice,
            static_cast<unsigned long>(trade.OrigVolume), trade.OrigMarketCenter ? trade.OrigMarketCenter : ' ',
            trade.OrigSaleCondition ? trade.OrigSaleCondition : ' ');
}

void StockPncTimeAndSales::OnHistoricalRequestCompletion(const std::string &requestId, int, uint8_t kind) {
  if (m_closing || requestId.empty() || requestId != m_pendingRequest)
    return; // an earlier query's answer must not restart the merge
  m_pendingRequest.clear();
  const bool truncated = kind == dov::kTarv5RequestComplete2;
  if (truncated && m_lastHistoryTime != 0 && m_lastHistoryTime <= m_window.end)
    m_history[m_lastHistoryTime].push_back({.price = 0.0,
                                            .size = 0,
                                            .corrected = false,
                                            .flags = kStockPncItemMarker,
                                            .condition = 0,
                                            .marketCentre = 0,
                                            .tick = 255,
                                            .time = m_lastHistoryTime,
                                            .ms = m_lastHistoryMs});
  m_historyComplete = true;
  m_live = false;
  ChooseHistory();
  if (m_historyComplete && !m_live) {
    m_live = true;
    Replay();
  }
  m_history.clear();
}

void StockPncTimeAndSales::ChooseHistory() {
  const long heldKeys = static_cast<long>(m_heldBack.size());
  const long wanted = heldKeys >= m_depth + 10 ? 1 : m_depth + 10 - heldKeys;
  if (m_history.empty())
    return;
  auto from = std::prev(m_history.end());
  long counted = 0;
  for (;;) {
    counted += static_cast<long>(from->second.size());
    if (counted >= wanted || from == m_history.begin())
      break;
    --from;
  }
  const Quote q = m_bestQuote ? m_bestQuote() : Quote{};
  for (auto at = from; at != m_history.end() && at->first < 240000; ++at) {
    const bool inside = at->first >= m_window.start && at->first <= m_window.end;
    for (Item &item : at->second) {
      if (inside)
        item.flags |= kStockPncItemChosen;
      if (!(item.flags & kStockPncItemMarker))
        m_lastDisplayed = at->first;
      if (!(item.flags & kStockPncItemChosen))
        continue;
      // A trade cancelled before the merge shows as cancelled, as a live
      // cancel shows it.
      Queue({.price = item.price,
             .size = item.size,
             .time = item.time,
             .ms = item.ms,
             .marketCentre = item.marketCentre,
             .tick = item.tick,
             .priceClass = StockPncClassifyPrice(item.price, q.bid, q.ask),
             .cancelled = (item.flags & kStockPncItemCancelled) != 0 && !item.corrected});
    }
  }
}

void StockPncTimeAndSales::Replay() {
  std::map<uint32_t, std::vector<HeldBack>> heldBack;
  heldBack.swap(m_heldBack);
  for (const auto &[key, trades] : heldBack) {
    if (key < m_lastDisplayed)
      continue;
    size_t skip = 0;
    if (key == m_lastDisplayed) {
      const auto stored = m_history.find(key);
      skip = stored == m_history.end() ? 0 : stored->second.size();
    }
    for (size_t i = skip; i < trades.size(); ++i)
      OnTrade(m_symbol, trades[i].trade, trades[i].kind, trades[i].tick);
  }
}

StockPncTnsRow StockPncTimeAndSales::MakeRow(const Pending &p) const {
  StockPncTnsRow row;
  row.price = dov::FormatPriceText(p.price);
  if (p.cancelled)
    row.price = "CXLED " + row.price;
  row.marketCentre = StockPncCentreCell(p.marketCentre);
  row.size = std::to_string(p.size);
  row.time = StockPncTimeCell(p.time, p.ms);
  row.hhmmss = p.time;
  row.colour = StockPncPriceClassColour(p.priceClass);
  row.image = m_arrows ? StockPncTickImage(p.priceClass, p.tick) : -1;
  return row;
}

void StockPncTimeAndSales::Flush() {
  m_flushNeeded = false;
  uint32_t top = m_rows.empty() ? 0 : m_rows.front().hhmmss;
  for (const Pending &p : m_pending) {
    if (p.time >= top) {
      m_rows.insert(m_rows.begin(), MakeRow(p));
      top = p.time;
      // Rows past the last shown one never come back into view: they go at
      // once rather than after the whole queue.
      if (m_rows.size() > kStockPncTnsMaxRows)
        m_rows.pop_back();
      continue;
    }
    // A late row goes below every newer row; one not newer than the bottom
    // row, or beside a single row, is not shown.
    if (m_rows.size() < 2 || m_rows.back().hhmmss >= p.time)
      continue;
    size_t at = m_rows.size() - 1;
    while (at > 1 && m_rows[at - 1].hhmmss < p.time)
      --at;
    m_rows.insert(m_rows.begin() + static_cast<std::ptrdiff_t>(at), MakeRow(p));
    if (m_rows.size() > kStockPncTnsMaxRows)
      m_rows.pop_back();
  }
  m_pending.clear();
  if (m_rows.size() > kStockPncTnsMaxRows)
    m_rows.resize(kStockPncTnsMaxRows);
}

void StockPncTimeAndSales::CancelShown(const dov::CTarv5Trade &trade, uint8_t kind) {
  Flush();
  const uint32_t target = trade.OrigTime == 0 ? 0 : ClampTimeOfDay(trade.OrigTime);
  const std::string head = StockPncTimeCell(target, 0).substr(0, 8);
  const std::string size = std::to_string(trade.OrigVolume);
  const std::string centre = StockPncCentreCell(trade.OrigMarketCenter);
  const std::string price = dov::FormatPriceText(trade.OrigPrice);
  for (StockPncTnsRow &row : m_rows) {
    if (row.time.compare(0, 8, head) != 0 || row.size != size || row.marketCentre != centre || row.price != price)
      continue;
    row.price = "CXLED " + price;
    if (kind == dov::kTarv5Correction) {
      row.price = dov::FormatPriceText(trade.Price);
      row.size = std::to_string(trade.Volume);
      row.marketCentre = StockPncCentreCell(trade.MarketCenter);
    }
    return;
  }
}

void StockPncWatchServer(StockPncTnsServerWatch &watch, uint32_t &checkTime, uint32_t nowSeconds, bool connected,
                         const std::string &symbol) {
  if (watch.reportedDown)
    return;
  if (checkTime == 0) {
    checkTime = nowSeconds;
    return;
  }
  const uint32_t gap = nowSeconds > checkTime ? nowSeconds - checkTime : checkTime - nowSeconds;
  if (gap <= 30)
    return;
  if (connected) {
    checkTime = nowSeconds;
    return;
  }
  watch.reportedDown = true;
  BugOutLog(1, kStockPncTnsSource, __LINE__, "CStockPointNClick::OnTimer() %s TimeAndSales Server down",
            symbol.c_str());
}

} // namespace qel
