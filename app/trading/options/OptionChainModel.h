#pragma once
// The option chain of one underlying without a window: it reads the option
// quotes through a narrow feed view, keeps the strikes around the
// underlying's price, builds and sorts the rows, keeps the exchange rows of
// the selected option, and says which rows keep their quotes subscribed.
//
// A rebuild never empties the chain: rows are found again by their series
// text and only their quote fields change. A rebuild that fails keeps the
// last rows.
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "app/trading/options/OptionChainRows.h"

namespace qel {

class ExpiryClassification;

// One exchange's quote of an option.
struct OptionChainExchangeQuote {
  std::string exchange{};
  double bid = 0;
  int32_t bidSize = 0;
  double ask = 0;
  int32_t askSize = 0;
  double last = 0;
  int32_t lastSize = 0;
  std::string lastTime{};
  double volume = 0;
};

// One option of the feed, as the chain reads it.
struct OptionChainQuote {
  int kind = 0; // 1 call, 2 put
  int month = 0;
  int day = 0;
  int year = 0;
  double strike = 0;
  double bid = 0;
  double ask = 0;
  int32_t openInterest = 0;
  int32_t volume = 0;
  // The exchanges at the best bid and the best ask, by name.
  std::string bidExchange{};
  std::string askExchange{};
  std::vector<OptionChainExchangeQuote> exchanges{};
};

// The feed's record of an underlying or an option root.
struct OptionChainTopic {
  std::string symbol{};
  std::vector<std::string> roots{};   // option roots of an underlying
  std::vector<std::string> options{}; // option symbols of this root
  uint32_t chainFlags = 0;            // 0x10 pennies below 3.00, 0x20 pennies everywhere
  double deliverable = 0;             // the root's stock value per contract
};

// What a rebuild reads of a series: its best quote and counts, and the
// sizes at the best bid and ask summed over its exchange quotes.
struct OptionChainSeriesFigures {
  int kind = 0; // 1 call, 2 put
  int month = 0;
  int day = 0;
  int year = 0;
  double strike = 0;
  double bid = 0;
  double ask = 0;
  int32_t openInterest = 0;
  int32_t volume = 0;
  int32_t bidSize = 0;
  int32_t askSize = 0;

  // Counts one exchange quote of the series: among several, its bid size
  // when its bid is the best bid and its ask size when its ask is the best
  // ask; alone, both; a quote without an exchange name counts for nothing.
  void CountExchange(bool named, bool several, double exchangeBid, int32_t exchangeBidSize, double exchangeAsk,
                     int32_t exchangeAskSize) {
    if (!named)
      return;
    if (!several || exchangeBid == bid)
      bidSize += exchangeBidSize;
    if (!several || exchangeAsk == ask)
      askSize += exchangeAskSize;
  }
  static OptionChainSeriesFigures Of(const OptionChainQuote &quote);
};

// What the chain keeps for the feed of each series between rebuilds: the
// feed's record of the series once found (and the store it lives in), and
// the record's change count at the read that made the figures kept with it.
struct OptionChainSeriesRef {
  const void *record = nullptr;
  uint64_t store = 0;
  uint64_t readAt = 0; // 0: not read
};

struct OptionChainUnderlyingQuote {
  double last = 0;
  double bid = 0;
  double ask = 0;
};

// What the chain reads of the option quote feed.
class OptionChainFeedView {
public:
  virtual ~OptionChainFeedView() = default;
  // False while option quotes are down.
  virtual bool IsOptionFeedUp() const = 0;
  virtual const OptionChainTopic *FindChainTopic(const std::string &symbol) const = 0;
  // Fills the quote (its exchange list reused); false when the feed has none.
  virtual bool ReadChainQuote(const std::string &optionSymbol, OptionChainQuote &quote) const = 0;
  // The figures of a series; false when the feed has none. `ref` and
  // `figures` are kept together by the caller: a feed that can tell the
  // series' record has not changed since the read that made them answers
  // true and leaves them; any other reads.
  virtual bool ReadChainSeries(const std::string &optionSymbol, OptionChainSeriesRef &ref,
                               OptionChainSeriesFigures &figures) const = 0;
  virtual OptionChainUnderlyingQuote ReadUnderlyingQuote(const std::string &symbol) const = 0;
};

// ReadChainSeries through ReadChainQuote, for a feed that keeps no change
// counts: reads every time.
bool ReadChainSeriesThroughQuote(const OptionChainFeedView &feed, const std::string &optionSymbol,
                                 OptionChainSeriesFigures &figures);

// The text of one exchange row of the selected option.
struct OptionChainExchangeRow {
  std::string bid{};
  std::string bidSize{};
  std::string ask{};
  std::string askSize{};
  std::string exchange{};
  std::string last{};
};

struct OptionChainSettings {
  int rangeUp = 5;   // -1: all
  int rangeDown = 5; // -1: all
  OptionChainSort sort = OptionChainSort::kByMonth;
  bool bestOnly = false;
  bool showLast = false;
  OptionChainFilter filter;
};

class OptionChainModel {
public:
  OptionChainModel(const OptionChainFeedView &feed, ExpiryClassification &classes);

  // A new underlying: forgets the rows, strikes, feed form and selection.
  void SetUnderlying(const std::string &symbol);
  const std::string &Underlying() const { return m_symbol; }
  OptionChainSettings &Settings() { return m_settings; }
  const OptionChainSettings &Settings() const { return m_settings; }

  // The selected option ("IBM_CALL_18JAN19_150"): its strike stays in the
  // chain whatever the range; its exchange quotes fill the exchange rows.
  void SelectOption(const std::string &optionSymbol);
  const std::string &SelectedOption() const { return m_optionSymbol; }
  // The series text to select after the next rebuild.
  void KeepSelected(const std::string &series) { m_keepSelected = series; }
  // The series of the row the list has selected: its strike survives a
  // strike rebuild.
  void SetSelectedSeries(const std::string &series) { m_selectedSeries = series; }

  // The customer's calls and puts in a row's series, asked for each row
  // within the strikes as the chain is built, before the filters run; none:
  // the rows carry no position.
  void SetPositionSource(OptionChainPositionSource source) { m_positionSource = std::move(source); }

  // A quote notice for an option: true (and the chain marked for the next
  // timer work) when the option is one of the chain's.
  bool NoteQuote(const std::string &optionSymbol);
  // Whether a notice marked the chain since the last call.
  bool TakeDirty() { return std::exchange(m_dirty, false); }

  // The whole chain again; false when nothing was built (feed down, no
  // record of the underlying, or the build failed and the last rows stay).
  bool Rebuild(bool forced);
  // The strikes again when forced or when the underlying moved by 2 %.
  void BuildStrikeSet(bool forced);

  const OptionChainRows &Rows() const { return m_rows; }
  OptionChainRows &Rows() { return m_rows; }
  const OptionStrikeSet &Strikes() const { return m_strikes; }
  int FeedSymbolForm() const { return m_feedForm; }
  double UnderlyingPrice() const { return m_underlyingPrice; }
  // Row index to select after the rebuild, or -1.
  int64_t SelectIndex() const { return m_selectIndex; }
  // The exchange rows in exchange-name order.
  const std::map<std::string, OptionChainExchangeRow> &ExchangeRows() const { return m_exchangeRows; }
  const std::vector<OptionChainExchangeQuote> &SelectedQuotes() const { return m_selectedQuotes; }
  void ClearExchangeRows() { m_exchangeRows.clear(); }

  // The rows whose options stay subscribed for a page in view: the page and
  // one page on each side, within the rows.
  static std::pair<int64_t, int64_t> SubscribedRange(int64_t firstVisible, int64_t perPage, int64_t rowCount);

private:
  // One option of a topic's list as the last rebuild found it: what stays
  // true of the symbol, its row, and the figures last read with the feed's
  // reference.
  struct Series {
    std::string symbol{};
    int form = 0;
    OptionChainRow *row = nullptr;
    OptionChainSeriesRef ref{};
    OptionChainSeriesFigures figures{};
    // Whether the figures' strike is in the strikes, as of the set's change
    // count strikesAt (0: not asked).
    uint64_t strikesAt = 0;
    double strikeAsked = 0;
    bool inStrikes = false;
  };
  // The options of one topic (a root, or the underlying itself), in the
  // topic's list order.
  struct TopicSeries {
    std::string root{};
    std::vector<Series> series{};
  };

  void BuildRows();
  void MergeTopic(size_t index, const std::string &root, const OptionChainTopic &rootTopic);
  void MergeOption(const std::string &root, const std::string &optionSymbol, const OptionChainTopic &rootTopic,
                   Series &known);
  void FillExchangeRows();

  const OptionChainFeedView &m_feed;
  ExpiryClassification &m_classes;
  OptionChainSettings m_settings;
  std::string m_symbol{};
  std::string m_optionSymbol{};
  std::string m_keepSelected{};
  std::string m_selectedSeries{};
  OptionChainRows m_rows;
  OptionStrikeSet m_strikes;
  double m_priceAtStrikeBuild = 0;
  double m_underlyingPrice = 0;
  int m_feedForm = 0;
  int64_t m_selectIndex = -1;
  int64_t m_lastFailureLog = 0;
  bool m_dirty = false;
  std::unordered_set<std::string> m_chainSymbols; // every option a row has shown
  std::unordered_map<std::string, OptionChainRow *> m_rowOfSymbol{};
  std::vector<TopicSeries> m_series{}; // in the order a rebuild walks the topics
  OptionChainQuote m_quote;            // the selected option's, reused
  OptionChainUnderlyingQuote m_underlyingQuote;
  std::vector<OptionChainExchangeQuote> m_selectedQuotes{};
  std::map<std::string, OptionChainExchangeRow> m_exchangeRows;
  OptionChainPositionSource m_positionSource{};
};

// The half-second rule of quote notices, shared by every option chain window
// of the program: a notice rebuilds when more than half a second has passed
// since the last notice that rebuilt any window; else it marks the window.
class OptionChainThrottle {
public:
  // now in 100 ns units; true when the caller rebuilds now.
  bool TakeRebuild(int64_t now);

private:
  int64_t m_last = 0;
  bool m_taken = false;
};

} // namespace qel
