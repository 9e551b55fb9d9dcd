#pragma once
// The time-and-sales pane of a stock point-and-click window without the
// window: the latest trades of the symbol, newest first, at most 75 rows.
// When the pane is switched on it shows the last five minutes of trades from
// a history query first; live trades that come while the query runs are held
// back and merged after it, so that no trade shows twice. Cancels and
// corrections reach the stored history and the rows already shown. The
// service's callbacks arrive through the pane's own client registration,
// which the pane gives up when it goes.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "libdov/pubsub/ps5/Ps5Types.h"
#include "libdov/pubsub/ps5/Tarv5Data.h"

namespace qel {

constexpr size_t kStockPncTnsMaxRows = 75;
constexpr int kStockPncHistoryMinutes = 5;

// Text colours (COLORREF) by where a trade printed against the best quote.
enum class StockPncPriceClass : int { kAtBid = 0, kAtAsk = 1, kBetween = 2, kOutside = 3 };
StockPncPriceClass StockPncClassifyPrice(double price, double bid, double ask);
uint32_t StockPncPriceClassColour(StockPncPriceClass priceClass);
// The state image of a row (groups of four: black, blue, red, yellow; each
// blank, down, up, left), -1 when arrows are not shown.
int StockPncTickImage(StockPncPriceClass priceClass, uint8_t tick);

// One shown row: the four cells ("Last", "Mkt Cntr", "Size", "Time").
struct StockPncTnsRow {
  std::string price, marketCentre, size, time;
  uint32_t hhmmss = 0;
  uint32_t colour = 0;
  int image = -1;
  bool operator==(const StockPncTnsRow &) const = default;
};

// The history query's window in New York time (hhmmss): the last five
// minutes, seconds zeroed; while the New York hour is 0 the start is now.
struct StockPncHistoryWindow {
  uint32_t start = 0, end = 0;
};
StockPncHistoryWindow StockPncHistoryWindowAt(uint32_t newYorkNow);

// What the pane asks of the time-and-sales service.
class StockPncTnsService {
public:
  virtual ~StockPncTnsService() = default;
  // The request's id into requestId; false when nothing was asked.
  virtual bool RequestHistoricalTrades(std::string &requestId, const std::string &symbol, uint32_t mask, uint32_t start,
                                       uint32_t end, dov::CTimeAndSalesClient &client) = 0;
  virtual void SubscribeTrades(const std::string &symbol, uint32_t mask, dov::CTimeAndSalesClient &client) = 0;
  virtual bool IsConnected() = 0;
};

class StockPncTimeAndSales final : public dov::CTimeAndSalesClient {
public:
  struct Quote {
    double bid = 0.0, ask = 0.0;
  };
  // bestQuote: the window security's best bid and ask (0 when not found);
  // depthOfMarket: "PointNClick"/"DepthOfMarket".
  StockPncTimeAndSales(std::function<Quote()> bestQuote, int depthOfMarket);
  ~StockPncTimeAndSales() override;

  // Arrows show for a symbol that is neither NASDAQ nor dashed.
  void SetSymbol(const std::string &symbol, bool nasdaq);
  // Asks the service for the last minutes of trades of the symbol and
  // subscribes the live trades (mask 2048 for NASDAQ, else 1024); live trades
  // are held back until the answer is complete.
  void RequestHistory(StockPncTnsService &service, uint32_t newYorkNow);
  // Leaves the service and clears the rows (the pane switched off).
  void Stop();
  // Every callback returns at once from now on.
  void SetClosing() { m_closing = true; }

  void OnTrade(const std::string &symbol, const dov::CTarv5Trade &trade, uint8_t kind, uint8_t tick) override;
  void OnHistoricalTrade(const std::string &requestId, uint32_t number, const std::string &topic,
                         const dov::CTarv5Trade &trade, uint8_t kind, uint8_t tick) override;
  void OnHistoricalRequestCompletion(const std::string &requestId, int completion, uint8_t kind) override;

  // Draws the queued rows (the window's timer, and before a live cancel).
  void Flush();
  bool FlushNeeded() const { return m_flushNeeded; }
  const std::vector<StockPncTnsRow> &Rows() const { return m_rows; }
  bool Live() const { return m_live; }
  const std::string &PendingRequest() const { return m_pendingRequest; }
  const std::string &Symbol() const { return m_symbol; }

private:
  struct Pending {
    double price = 0.0;
    uint32_t size = 0;
    uint32_t time = 0;
    uint16_t ms = 0;
    char marketCentre = 0;
    uint8_t tick = 255;
    StockPncPriceClass priceClass = StockPncPriceClass::kOutside;
    bool cancelled = false;
  };
  struct Item {
    double price = 0.0;
    uint32_t size = 0;
    bool corrected = false;
    uint16_t flags = 0;
    char condition = 0, marketCentre = 0;
    uint8_t tick = 255;
    uint32_t time = 0;
    uint16_t ms = 0;
  };
  struct HeldBack {
    dov::CTarv5Trade trade;
    uint8_t kind = 0, tick = 0;
  };

  void Queue(Pending row);
  void CancelHistorical(const dov::CTarv5Trade &trade, uint8_t kind);
  void CancelShown(const dov::CTarv5Trade &trade, uint8_t kind);
  void ChooseHistory();
  void Replay();
  StockPncTnsRow MakeRow(const Pending &p) const;

  std::function<Quote()> m_bestQuote;
  int m_depth;
  std::string m_symbol;
  bool m_nasdaq = false;
  bool m_arrows = true;
  bool m_closing = false;
  StockPncTnsService *m_service = nullptr;

  std::vector<Pending> m_pending;
  bool m_flushNeeded = false;
  std::vector<StockPncTnsRow> m_rows;

  std::map<uint32_t, std::vector<Item>> m_history;
  std::map<uint32_t, std::vector<HeldBack>> m_heldBack;
  std::string m_pendingRequest;
  StockPncHistoryWindow m_window;
  bool m_historyComplete = false;
  bool m_live = true;
  uint32_t m_lastDisplayed = 0;
  uint32_t m_lastHistoryTime = 0;
  uint16_t m_lastHistoryMs = 0;
};

// The watch of the time-and-sales server the windows share: checked every
// 30 seconds while a pane is live; a lost server is logged once a run.
struct StockPncTnsServerWatch {
  bool reportedDown = false;
};
// One timer tick of a window's watch: checkTime is the window's own (0 none).
void StockPncWatchServer(StockPncTnsServerWatch &watch, uint32_t &checkTime, uint32_t nowSeconds, bool connected,
                         const std::string &symbol);

} // namespace qel
