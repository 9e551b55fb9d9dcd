#pragma once
// What a time-and-sales window shows, without the window: the rows of one
// symbol by second, the history of a queried range joined to the live prints
// that arrive while it loads (a print is shown once, none is lost), the
// running VWAP and volume, the rows moved into the list on the window's
// 100 ms timer, trimming while live, late prints, cancels and corrections,
// the trade filter, the Show query's checks and the export of the list.
// The window owns one and answers its questions through
// TimeAndSalesView; the service is reached through TimeAndSalesFeed.
// User-interface thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/marketdata/timesales/ShownRows.h"
#include "app/marketdata/timesales/TimeAndSalesRow.h"
#include "app/marketdata/timesales/TradeFilter.h"
#include "libdov/pubsub/ps5/Ps5Types.h"
#include "platform/core/File.h"
#include "platform/core/Types.h"

namespace qel {

class CTimeAndSalesProcessor;

// What the engine asks of the time-and-sales service.
class TimeAndSalesFeed {
public:
  virtual ~TimeAndSalesFeed() = default;
  virtual bool IsConnected() = 0;
  virtual bool IsServerListedSymbol(const std::string &symbol) = 0;
  // 0 when subscribed.
  virtual int SubscribeTrades(const std::string &symbol, uint32_t mask, dov::CTimeAndSalesClient *client) = 0;
  // 0 when the query was sent; flags 0x200 for a day other than today.
  virtual int RequestHistoricalTrades(std::string &requestId, const std::string &symbol, uint32_t mask,
                                      const plat::SystemTime &start, const plat::SystemTime &end,
                                      dov::CTimeAndSalesClient *client, unsigned long flags) = 0;
  virtual void RemoveClient(dov::CTimeAndSalesClient *client) = 0;
};

// The document's service as the engine's feed.
class ProcessorTimeAndSalesFeed : public TimeAndSalesFeed {
public:
  explicit ProcessorTimeAndSalesFeed(CTimeAndSalesProcessor &processor) : m_processor(processor) {}
  bool IsConnected() override;
  bool IsServerListedSymbol(const std::string &symbol) override;
  int SubscribeTrades(const std::string &symbol, uint32_t mask, dov::CTimeAndSalesClient *client) override;
  int RequestHistoricalTrades(std::string &requestId, const std::string &symbol, uint32_t mask,
                              const plat::SystemTime &start, const plat::SystemTime &end,
                              dov::CTimeAndSalesClient *client, unsigned long flags) override;
  void RemoveClient(dov::CTimeAndSalesClient *client) override;

private:
  CTimeAndSalesProcessor &m_processor;
};

// What the engine asks of its window.
class TimeAndSalesView {
public:
  enum class Box { kInformation, kWarning, kError };
  virtual ~TimeAndSalesView() = default;
  // The row count changed; repaint the visible rows (and lay out again).
  virtual void RefreshList(bool relayout) = 0;
  virtual void EnableQueryControls(bool enable) = 0;
  // VWAP, total volume and the percentage of it, as texts.
  virtual void ShowTotals(const std::string &vwap, const std::string &total, const std::string &percent) = 0;
  // The list's top row is its newest row.
  virtual bool IsListAtTop() = 0;
  virtual bool IsKeepCurrent() = 0;
  // The query moved the start time (a start before 00:01:00).
  virtual void ShowStartTime(const plat::SystemTime &start) = 0;
  virtual void MessageBox(const std::string &title, const std::string &text, Box box) = 0;
  virtual bool AskYesNo(const std::string &title, const std::string &text) = 0;
  virtual bool PutClipboardText(const std::string &text) = 0;
  // The Save As dialog; false when cancelled.
  virtual bool ChooseExportFile(const std::string &defaultName, std::string &path) = 0;
  // The centre a query used, preselected at the next opening.
  virtual void RememberMarketCenter(bool option, const std::string &name) = 0;
  // The option's underlying from the option quote processor; empty without a record.
  virtual std::string FindOptionUnderlying(const std::string &option) = 0;
};

// The query controls when Show runs.
struct TimeAndSalesQuery {
  std::string symbol;       // trimmed
  plat::SystemTime start{}; // query date with the start time
  plat::SystemTime end{};   // query date with the end time
  bool keepCurrent = false;
  bool tradesChecked = true;
  std::string centerName; // the selected entry of the centre combo in use; empty: none
};

struct StockCenterEntry {
  const char *name = "";
  uint32_t listedMask = 0;
  uint32_t otherMask = 0;
  char letter = 0;
};
struct OptionCenterEntry {
  const char *name = "";
  uint32_t mask = 0;
  char letter = 0;
};
// The combos' entries, in their order.
const std::vector<StockCenterEntry> &StockMarketCenters();
const std::vector<OptionCenterEntry> &OptionMarketCenters();
// "_CALL_" or "_PUT_" after the first character.
bool IsOptionSymbolText(const std::string &symbol);

// A live trade kept while the history loads.
struct PendingTrade {
  dov::CTarv5Trade trade;
  uint8_t kind = 0;
  uint8_t tick = 255;
};

// A live quote kept while the history loads.
struct CRealTimeQuoteData {
  std::optional<dov::CTarv5QuoteData> quote;
  std::optional<dov::CTarv5BestQuoteData> bestQuote;
  char side = 0;
  bool isBest = false;
};

struct PendingBucket {
  std::vector<PendingTrade> trades;
  std::vector<CRealTimeQuoteData> quotes;
};

// One unsettled overlap of history and live prints in one second.
struct TradeMergeAmbiguity {
  std::vector<PendingTrade> trades; // of the re-query, in arrival order
  std::string requestId;
  plat::FileTime detectedAt = 0; // 0 once the re-query is sent
  plat::FileTime delay = 30000000;
  uint32_t mask = 0;
  uint32_t second = 0;
  uint32_t storedCount = 0;
  bool pending = false;
  void Reset();
};

enum class TimeAndSalesShow {
  kNoQuery,  // no symbol, or trades not asked for
  kRefused,  // dates, times, centre or service refused it
  kNoCenter, // the centre has no mask
  kNotSent,  // the history request failed
  kQuerying,
};

class TimeAndSalesEngine : public dov::CTimeAndSalesClient {
public:
  static constexpr size_t kReservedRows = 1024000;
  static constexpr size_t kExportBatch = 10000;

  // The feed may be null (no service); both outlive the engine.
  TimeAndSalesEngine(TimeAndSalesFeed *feed, TimeAndSalesView &view);
  ~TimeAndSalesEngine() override;

  // ---- the window's commands ----
  TimeAndSalesShow OnShow(const TimeAndSalesQuery &query);
  // The 100 ms timer's data duties (new rows, paused rows, the re-query,
  // truncation warnings, export batches, trimming the underlying).
  void OnTimer();
  void OnKeepCurrent(bool checked);
  void SetVolumePercent(double percent) { m_volumePercent = percent; }
  void SetTradeFilter(const TradeFilter &filter) { m_tradeFilter = filter; }
  const TradeFilter &GetTradeFilter() const { return m_tradeFilter; }
  // Colour of trade rows made from now on ("BackColor").
  void SetBackColor(uint32_t color) { m_backColor = color; }
  void OnSaveClipboard();
  void OnSaveFile();
  void ResetExport();
  // Leaves the service and drops every row.
  void StopFeeds();
  // Callbacks do nothing from now on.
  void SetClosing() { m_closing = true; }

  // ---- the data path ----
  void ProcessResponses(bool complete, bool force);
  void TrimRows(uint32_t cut);
  void TrimUnderlyingRows(uint32_t cut);
  void InsertLateRow(TimeAndSalesRow *row);
  bool ApplyCorrection(TimeAndSalesRow *row, const dov::CTarv5Trade &trade, uint8_t tick, bool eligible);
  bool IsTradeFilteredOut(const dov::CTarv5Trade &trade) const;
  uint32_t LookupCenterMask(const std::string &centerName, const std::string &symbol, char &letter) const;

  // ---- dov::CTimeAndSalesClient ----
  void OnTrade(const std::string &symbol, const dov::CTarv5Trade &trade, uint8_t kind, uint8_t tick) override;
  void OnQuote(const std::string &symbol, const dov::CTarv5QuoteData &quote) override;
  void OnBestQuote(const std::string &symbol, const dov::CTarv5BestQuoteData &quote, char side) override;
  void OnHistoricalTrade(const std::string &requestId, uint32_t number, const std::string &topic,
                         const dov::CTarv5Trade &trade, uint8_t kind, uint8_t tick) override;
  void OnHistoricalQuote(const std::string &requestId, uint32_t number, const std::string &topic,
                         const dov::CTarv5QuoteData &quote) override;
  void OnHistoricalBestQuote(const std::string &requestId, uint32_t number, const std::string &topic,
                             const dov::CTarv5BestQuoteData &quote, char side) override;
  void OnHistoricalRequestCompletion(const std::string &requestId, int completion, uint8_t dataType) override;

  // ---- what the window reads ----
  // The list shows the newest row on top: list row 0 is the last entry.
  size_t GetListRowCount() const;
  const TimeAndSalesRow *GetListRow(size_t listRow) const;
  const ShownRows &GetShownRows() const { return m_shownRows; }
  size_t GetHiddenCount() const { return m_hiddenCount; }
  double GetVwap() const { return m_vwap; }
  uint64_t GetTotalVolume() const { return m_totalVolume; }
  bool IsHistoryComplete() const { return m_historyComplete; }
  bool IsLive() const { return m_live; }
  bool IsLiveSubscribed() const { return m_liveSubscribed; }
  bool HasNewData() const { return m_newData; }
  bool IsExporting() const { return m_copyPending || m_savePending; }
  const std::string &GetSymbol() const { return m_symbol; }
  const std::string &GetUnderlyingSymbol() const { return m_underlyingSymbol; }
  const std::string &GetTradeRequestId() const { return m_tradeRequestId; }
  const std::string &GetUnderlyingRequestId() const { return m_underlyingRequestId; }
  const TradeMergeAmbiguity &GetAmbiguity() const { return m_ambiguity; }
  const std::map<uint32_t, SecondBucket> &GetRowsBySecond() const { return m_rowsBySecond; }
  const std::map<uint32_t, SecondBucket> &GetUnderlyingBySecond() const { return m_underlyingBySecond; }
  const std::map<uint32_t, PendingBucket> &GetPendingLive() const { return m_pendingLive; }
  uint32_t GetLastProcessedSecond() const { return m_lastProcessedSecond; }
  uint32_t GetRangeStart() const { return m_rangeStart; }
  uint32_t GetRangeEnd() const { return m_rangeEnd; }
  char GetCenterFilter() const { return m_centerFilter; }

private:
  enum class CancelSearch { kThreePasses, kFirstPassOnly };
  struct KnownSide {
    double price = 0;
    uint32_t size = 0;
    char marketCenter = 0;
    char condition = 0;
    bool known = false;
  };

  bool TakesTime(uint32_t hhmmss, uint16_t ms, const char *what) const;
  bool InRange(uint32_t t) const { return t >= m_rangeStart && t <= m_rangeEnd; }
  bool CenterAllows(char center) const { return m_centerFilter == 0 || m_centerFilter == center; }
  bool CountsForVwap(char condition) const;
  bool CountsForVolumeOnly(char condition) const;
  void AddToTotals(double price, uint32_t size, char condition);
  void RemoveOriginal(const dov::CTarv5Trade &t);
  void AddCorrection(const dov::CTarv5Trade &t, uint8_t kind);
  TimeAndSalesRow::Trade RowTrade(const dov::CTarv5Trade &t, uint8_t tick, bool underlying) const;
  TimeAndSalesRow *AppendTradeRow(std::map<uint32_t, SecondBucket> &map, uint32_t time,
                                  const TimeAndSalesRow::Trade &trade);
  TimeAndSalesRow *AppendQuoteRow(uint32_t time, std::unique_ptr<TimeAndSalesRow> row);
  TimeAndSalesRow *FindCancelled(SecondBucket &bucket, const dov::CTarv5Trade &t, CancelSearch search) const;
  void ApplyCancel(const dov::CTarv5Trade &t, uint8_t kind, uint8_t tick, const char *caller);
  void Show(TimeAndSalesRow &row);
  void ShowTotals();
  void Trim(std::map<uint32_t, SecondBucket> &map, uint32_t cut, size_t floor, bool shown);
  size_t FirstIndexOfSecond(uint32_t hhmmss) const;
  // History merge.
  void SwitchToLive();
  void ReplayPendingBucket(uint32_t time, PendingBucket &bucket, bool &olderTrades, bool &olderQuotes);
  void SendAmbiguityQuery();
  void SettleAmbiguity(const std::string &requestId);
  // Export.
  void SaveFailed(const char *why);
  void FinishSave();

  TimeAndSalesFeed *m_feed;
  TimeAndSalesView &m_view;

  std::string m_symbol;
  std::string m_underlyingSymbol;
  plat::SystemTime m_queryStart{};
  plat::SystemTime m_queryEnd{};
  uint32_t m_rangeStart = 0;
  uint32_t m_rangeEnd = 0;
  std::string m_tradeRequestId;
  std::string m_quoteRequestId;
  std::string m_underlyingRequestId;
  char m_centerFilter = 0;
  bool m_liveSubscribed = false;
  bool m_listedSymbol = false;
  bool m_optionSymbol = false;
  bool m_underlyingListed = false;
  bool m_tradesChecked = true;
  TradeFilter m_tradeFilter;
  uint32_t m_backColor = kTimeAndSalesGray;

  std::map<uint32_t, SecondBucket> m_rowsBySecond;
  std::map<uint32_t, SecondBucket> m_underlyingBySecond;
  std::map<uint32_t, PendingBucket> m_pendingLive;
  ShownRows m_shownRows;
  size_t m_hiddenCount = 0;
  TradeMergeAmbiguity m_ambiguity;

  bool m_historyComplete = false;
  bool m_live = true; // a window that never queried takes live rows directly
  uint32_t m_lastProcessedSecond = 0;
  uint32_t m_lastShownTradeTime = 0;
  uint32_t m_lastShownQuoteTime = 0;
  uint32_t m_lastHistTradeTime = 0;
  uint32_t m_lastHistQuoteTime = 0;
  uint32_t m_lastHistUnderlyingTime = 0;
  uint16_t m_lastHistTradeMs = 0;
  uint16_t m_lastHistQuoteMs = 0;
  uint16_t m_lastHistUnderlyingMs = 0;
  uint32_t m_lastLiveUnderlyingTime = 0;
  bool m_tradeTruncated = false;
  bool m_quoteTruncated = false;
  bool m_underlyingTruncated = false;
  // Sums of sizes: a day's volume may pass 32 bits.
  uint64_t m_totalVolume = 0;
  double m_vwap = 0;
  uint64_t m_vwapVolume = 0;
  double m_volumePercent = 25;
  double m_underlyingPrice = 0;
  bool m_newData = false;
  bool m_processing = false;
  bool m_closing = false;
  bool m_scrolledAway = false;
  plat::FileTime m_pausedSince = 0;
  plat::FileTime m_pauseLimit = 3000000000;
  uint32_t m_lastTrimTime = 0;
  uint32_t m_lastUnderlyingTrimTime = 0;

  std::string m_exportText;
  plat::FileHandle m_exportFile;
  bool m_copyPending = false;
  bool m_savePending = false;
  bool m_exportBusy = false;
  size_t m_exportCursor = 0;
  size_t m_exportReserve = 0;
};

} // namespace qel
