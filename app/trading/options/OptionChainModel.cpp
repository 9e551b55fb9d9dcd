/*
 * Builds the rows of an option chain for one underlying from the feed's topics and quotes. Rebuild
 * drives it: it settles the underlying price, refreshes the strike set, merges the options of the
 * related roots and of the symbol itself into rows, fills the exchange rows of the selected
 * option, then filters and sorts. Rows and per-series results are cached between rebuilds by
 * address and by position, and SetUnderlying drops them together. NoteQuote marks the chain dirty
 * for symbols that have a row, and the throttle at the end spaces rebuilds out.
 */
#include "app/trading/options/OptionChainModel.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <optional>
#include <tuple>

#include "app/foundation/OptionUtil.h"
#include "app/trading/options/OptionSeriesIndex.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"
#include "platform/core/Clock.h"

namespace qel {
namespace {

constexpr const char *kOptionChainModelSource = "OptionChainModel.cpp";
// Times are in 100-nanosecond units, the unit of a system file time: 5,000,000 make half a second
// and 600,000,000 a minute.
constexpr int64_t kOptionChainModelHalfSecond = 5'000'000;
constexpr int64_t kOptionChainModelMinute = 600'000'000;

// The strike of a feed symbol: its fourth "_" field, at most 15 characters.
bool OptionChainModelStrike(const std::string &symbol, double &strike) {
  // After three passes the index stands just behind the third "_": in "A_B_C_125.5" that is 6, and
  // the text read is "125.5". A symbol with fewer separators has no strike and is refused without
  // a log line.
  size_t at = 0;
  for (int field = 0; field < 3; ++field) {
    at = symbol.find('_', at);
    if (at == std::string::npos)
      return false;
    ++at;
  }
  const std::string_view text = std::string_view(symbol).substr(at, 15);
  const dov::NumberOr<double> value = dov::ReadNonNegativePrice(text, "option strike");
  if (!value) {
    BugOutLog(4, kOptionChainModelSource, __LINE__, "%s of %s", value.error().Describe().c_str(), symbol.c_str());
    return false;
  }
  strike = *value;
  return true;
}

// Zero and negative values, such as the -1 of a series without a quote, are shown as "0.00".
std::string OptionChainModelMoney(double value) { return value > 0 ? dov::FormatMoney2(value, false) : "0.00"; }

} // namespace

OptionChainSeriesFigures OptionChainSeriesFigures::Of(const OptionChainQuote &quote) {
  OptionChainSeriesFigures figures{.kind = quote.kind,
                                   .month = quote.month,
                                   .day = quote.day,
                                   .year = quote.year,
                                   .strike = quote.strike,
                                   .bid = quote.bid,
                                   .ask = quote.ask,
                                   .openInterest = quote.openInterest,
                                   .volume = quote.volume};
  const bool several = quote.exchanges.size() > 1;
  // An exchange without a name is still handed over, but flagged as unnamed, and the count of more
  // than one includes it.
  for (const OptionChainExchangeQuote &e : quote.exchanges)
    figures.CountExchange(!e.exchange.empty(), several, e.bid, e.bidSize, e.ask, e.askSize);
  return figures;
}

bool ReadChainSeriesThroughQuote(const OptionChainFeedView &feed, const std::string &optionSymbol,
                                 OptionChainSeriesFigures &figures) {
  OptionChainQuote quote;
  // The caller's figures are replaced only after a successful read; on false they keep their
  // earlier values.
  if (!feed.ReadChainQuote(optionSymbol, quote))
    return false;
  figures = OptionChainSeriesFigures::Of(quote);
  return true;
}

OptionChainModel::OptionChainModel(const OptionChainFeedView &feed, ExpiryClassification &classes)
    : m_feed(feed), m_classes(classes) {}

// The row cache and the series cache hold pointers into m_rows, so they must be emptied whenever
// m_rows is cleared, or the next merge would write through dead pointers. The selected option
// symbol is not reset here.
void OptionChainModel::SetUnderlying(const std::string &symbol) {
  m_symbol = symbol;
  m_settings.filter.symbol = symbol;
  m_rows.Clear();
  m_strikes.Clear();
  m_exchangeRows.clear();
  m_selectedQuotes.clear();
  m_priceAtStrikeBuild = 0;
  m_underlyingPrice = 0;
  m_feedForm = 0;
  m_keepSelected.clear();
  m_selectedSeries.clear();
  m_selectIndex = -1;
  m_chainSymbols.clear();
  m_rowOfSymbol.clear();
  m_series.clear();
  m_dirty = false;
}

// Only symbols that have been merged into a row are known here, so quotes for filtered-out series
// do not mark the chain. Rebuild does not clear the mark.
bool OptionChainModel::NoteQuote(const std::string &optionSymbol) {
  if (!m_chainSymbols.contains(optionSymbol))
    return false;
  m_dirty = true;
  return true;
}

void OptionChainModel::SelectOption(const std::string &optionSymbol) {
  m_optionSymbol = optionSymbol;
  const size_t last = optionSymbol.rfind('_');
  double strike = 0;
  // Three separators are put before the last field so that it becomes the fourth one, where the
  // strike reader looks: "X_Y_125" is read as "___125". Adding the strike at once lets the
  // selected option keep a row without waiting for the set to be built anew.
  if (last != std::string::npos && OptionChainModelStrike("___" + optionSymbol.substr(last + 1), strike))
    m_strikes.Add(strike);
}

void OptionChainModel::BuildStrikeSet(bool forced) {
  if (!m_feed.IsOptionFeedUp())
    return;
  const OptionChainTopic *topic = m_feed.FindChainTopic(m_symbol);
  if (!topic)
    return;
  const double price = m_feed.ReadUnderlyingQuote(m_symbol).last;
  if (!StrikeSetNeedsRebuild(forced, m_strikes.empty(), m_priceAtStrikeBuild, price))
    return;
  // The selected row's strike must be taken before the set is cleared and refilled; -1 stands for
  // no selected row.
  double selectedStrike = -1;
  if (const OptionChainRow *selected = m_rows.Find(m_selectedSeries))
    selectedStrike = selected->strike;
  m_strikes.Clear();
  double strike = 0;
  for (const std::string &option : topic->options)
    if (OptionChainModelStrike(option, strike))
      m_strikes.Add(strike);
  for (const std::string &root : topic->roots)
    if (const OptionChainTopic *rootTopic = m_feed.FindChainTopic(root))
      for (const std::string &option : rootTopic->options)
        if (OptionChainModelStrike(option, strike))
          m_strikes.Add(strike);
  // Without a price there is no centre for the range, so all strikes read stay in the set.
  if (price != 0)
    m_strikes.KeepRange(price, m_settings.rangeUp, m_settings.rangeDown);
  // The two selected strikes go in after the range cut, otherwise a strike far from the price
  // would be cut away again and its row lost.
  if (selectedStrike >= 0)
    m_strikes.Add(selectedStrike);
  const size_t last = m_optionSymbol.rfind('_');
  if (last != std::string::npos && OptionChainModelStrike("___" + m_optionSymbol.substr(last + 1), strike))
    m_strikes.Add(strike);
  // The price is noted only when the set was really rebuilt, so later moves are measured from that
  // point and small steps can add up.
  m_priceAtStrikeBuild = price;
}

bool OptionChainModel::Rebuild(bool forced) {
  if (!m_feed.IsOptionFeedUp())
    return false;
  const OptionChainTopic *topic = m_feed.FindChainTopic(m_symbol);
  if (!topic)
    return false;
  m_underlyingQuote = m_feed.ReadUnderlyingQuote(m_symbol);
  const OptionChainUnderlyingQuote &u = m_underlyingQuote;
  // The last price counts when it lies within bid and ask, or when either side is missing;
  // otherwise the midpoint does. With bid 10 and ask 12, a last of 11.5 stays 11.5, while a last
  // of 15 gives 11.
  m_underlyingPrice = (u.last >= u.bid && u.last <= u.ask) || u.bid <= 0 || u.ask <= 0 ? u.last : (u.bid + u.ask) / 2;
  try {
    BuildStrikeSet(forced);
    // This has to come before BuildRows, because MergeOption adds sizes to what the row already
    // holds: a size of 5 would otherwise show as 10 after the next rebuild.
    m_rows.ZeroCounts();
    BuildRows();
    FillExchangeRows();
    m_rows.TakePositions(m_strikes, m_positionSource);
    m_rows.FilterAndColour(m_strikes, m_settings.filter, m_classes, m_settings.sort);
    // The index is looked up after filtering and sorting, since both move rows. The kept series
    // serves one rebuild only; if an exception comes first, it stays for the next attempt.
    m_selectIndex = -1;
    if (!m_keepSelected.empty()) {
      m_selectIndex = m_rows.IndexOf(m_keepSelected);
      m_keepSelected.clear();
    }
    return true;
  } catch (const std::exception &e) {
    const int64_t now = static_cast<int64_t>(plat::GetSystemTimeAsFileTime());
    // Rebuilds can fail many times in a row, so a failure is logged at once and then again only
    // after a minute. The limit is shared by all underlyings, as changing the symbol does not
    // reset it.
    if (m_lastFailureLog == 0 || now - m_lastFailureLog >= kOptionChainModelMinute) {
      m_lastFailureLog = now;
      BugOutLog(1, kOptionChainModelSource, __LINE__, "COptionPointNClick::RebuildOptionList(%s) failed: %s",
                m_symbol.c_str(), e.what());
    }
    return false;
  }
}

void OptionChainModel::BuildRows() {
  m_selectedQuotes.clear();
  const OptionChainTopic *topic = m_feed.FindChainTopic(m_symbol);
  if (!topic)
    return;
  // The index counts only the roots whose topic was found, so a root's place can shift between
  // rebuilds; MergeTopic compares the root name for that reason.
  size_t index = 0;
  for (const std::string &root : topic->roots)
    if (const OptionChainTopic *rootTopic = m_feed.FindChainTopic(root))
      MergeTopic(index++, root, *rootTopic);
  MergeTopic(index, m_symbol, *topic);
  std::sort(
      m_selectedQuotes.begin(), m_selectedQuotes.end(),
      [](const OptionChainExchangeQuote &a, const OptionChainExchangeQuote &b) { return a.exchange < b.exchange; });
}

void OptionChainModel::MergeTopic(size_t index, const std::string &root, const OptionChainTopic &rootTopic) {
  // The vector must grow before the reference below is taken, as resizing may move its elements.
  if (m_series.size() <= index)
    m_series.resize(index + 1);
  TopicSeries &known = m_series[index];
  // Results cached at this place belong to another root and are dropped, including their row
  // pointers.
  if (known.root != root) {
    known.root = root;
    known.series.clear();
  }
  known.series.resize(rootTopic.options.size());
  for (size_t i = 0; i < rootTopic.options.size(); ++i)
    MergeOption(root, rootTopic.options[i], rootTopic, known.series[i]);
}

void OptionChainModel::MergeOption(const std::string &root, const std::string &optionSymbol,
                                   const OptionChainTopic &rootTopic, Series &known) {
  // Options are matched to their cache by position. When the feed's list shifts, the symbol
  // differs and the entry starts afresh, so no row or strike answer passes from one option to
  // another.
  if (known.symbol != optionSymbol) {
    known = Series{};
    known.symbol = optionSymbol;
    known.form = OptionFeedSymbolForm(optionSymbol);
  }
  const int form = known.form;
  // The first series read sets the form for the whole chain. A later mismatch is logged but
  // changes nothing, so the series texts keep one form until the underlying is changed.
  if (m_feedForm == 0)
    m_feedForm = form;
  else if (m_feedForm != form)
    BugOutLog(1, kOptionChainModelSource, __LINE__,
              form == 1 ? "COptionPointNClick::BuildListForOptionDisplay(): Quote feed unexpectedly switched from "
                          "WithoutDay to WithDay"
                        : "COptionPointNClick::BuildListForOptionDisplay(): Quote feed unexpectedly switched from "
                          "WithDay to WithoutDay");
  OptionChainSeriesFigures &q = known.figures;
  // The selected option's exchange quotes fill the exchange rows: it is
  // read whole.
  const bool selected = optionSymbol == m_optionSymbol;
  bool quoted = false;
  if (selected) {
    // The figures are about to come from the whole quote, so the remembered read no longer
    // describes them and is cleared.
    known.ref.readAt = 0;
    quoted = m_feed.ReadChainQuote(optionSymbol, m_quote);
    if (quoted)
      q = OptionChainSeriesFigures::Of(m_quote);
  } else {
    quoted = m_feed.ReadChainSeries(optionSymbol, known.ref, q);
  }
  if (!quoted) {
    // A series the feed lists but has not quoted yet (its quotes come once
    // its row is near the page and subscribed): its row shows no values.
    known.ref.readAt = 0;
    const std::optional<OptionSeriesName> name = ReadOptionSeriesName(optionSymbol);
    if (!name)
      return;
    // The expiry key is year, month and day in one number: 20250117 gives month 1, day 17 and year
    // 2025. The -1 values mark fields without a quote, as opposed to a true zero.
    q = OptionChainSeriesFigures{.kind = name->call ? 1 : 2,
                                 .month = name->expiryKey / 100 % 100,
                                 .day = name->expiryKey % 100,
                                 .year = name->expiryKey / 10000,
                                 .strike = name->strike,
                                 .bid = -1,
                                 .ask = -1,
                                 .openInterest = -1,
                                 .volume = -1};
  }
  if (q.kind != 1 && q.kind != 2)
    return;
  // The answer of the strike set is kept until the set's change counter or the series' strike
  // differs, which saves a lookup per option on each rebuild.
  if (known.strikesAt != m_strikes.Changes() || known.strikeAsked != q.strike) {
    known.inStrikes = m_strikes.Contains(q.strike);
    known.strikesAt = m_strikes.Changes();
    known.strikeAsked = q.strike;
  }
  if (!known.inStrikes)
    return;
  // Series of other roots are left out here, before a row is found or made for them.
  if (m_settings.filter.standardOnly && root != m_symbol)
    return;
  // The row of a symbol seen before is found without making its series text.
  OptionChainRow *row = known.row;
  // Rows are remembered by address, so the row table must not move existing rows when it adds one.
  if (!row)
    if (const auto cached = m_rowOfSymbol.find(optionSymbol); cached != m_rowOfSymbol.end())
      row = known.row = cached->second;
  const int classes = row ? row->expiryClasses : ChainExpiryClasses(m_classes, q.year, q.month, q.day);
  // The test comes before a row is created, so a series that fails it adds no row and its symbol
  // is not registered for NoteQuote.
  if (!PassesChainExpiryClasses(m_settings.filter, classes))
    return;
  if (!row) {
    // The text does not say call or put, so both sides of a series find the same row; the fixed
    // fields are set by whichever comes first.
    const std::string series = FormatChainSeriesText(root, m_feedForm, q.month, q.day, q.year, q.strike);
    bool made = false;
    std::tie(row, made) = m_rows.FindOrAdd(series);
    if (made) {
      row->month = q.month;
      row->year = q.year;
      row->strike = q.strike;
      row->underlying = m_symbol;
      row->expiryClasses = classes;
    }
    m_rowOfSymbol.emplace(optionSymbol, row);
    known.row = row;
  }
  const OptionChainUnderlyingQuote &u = m_underlyingQuote;
  // This is the same choice between last and midpoint as in Rebuild, scaled by the root's
  // deliverable: a midpoint of 11 with a deliverable of 2 gives 22.
  const double reference = u.bid > 0 && u.ask > 0 && (u.last < u.bid || u.last > u.ask) ? (u.bid + u.ask) / 2 : u.last;
  row->underlyingPrice = reference * rootTopic.deliverable;
  row->underlyingBid = u.bid * rootTopic.deliverable;
  row->underlyingAsk = u.ask * rootTopic.deliverable;
  // A day of zero means the series carries none, and then the long and short texts are not
  // written.
  if (q.day > 0 && row->day != q.day) {
    row->day = q.day;
    row->longSeries = FormatChainLongSeriesText(root, q.month, q.day, q.year, q.strike);
    row->shortSeries = FormatChainShortSeriesText(root, q.month, q.day, q.strike);
  }
  const bool call = q.kind == 1;
  (call ? row->callBid : row->putBid) = q.bid;
  (call ? row->callAsk : row->putAsk) = q.ask;
  (call ? row->callOpenInterest : row->putOpenInterest) = q.openInterest;
  (call ? row->callVolume : row->putVolume) = q.volume;
  std::string &symbol = call ? row->callSymbol : row->putSymbol;
  // Registering only when the symbol changes spares an insert per option on each rebuild.
  if (symbol != optionSymbol) {
    symbol = optionSymbol;
    m_chainSymbols.insert(optionSymbol);
  }
  (call ? row->callBidSize : row->putBidSize) += q.bidSize;
  (call ? row->callAskSize : row->putAskSize) += q.askSize;
  // m_quote belongs to this option only when it is the selected one and its read succeeded;
  // otherwise it may hold an older quote.
  if (selected && quoted)
    for (const OptionChainExchangeQuote &quote : m_quote.exchanges)
      if (!quote.exchange.empty())
        m_selectedQuotes.push_back(quote);
}

void OptionChainModel::FillExchangeRows() {
  if (m_selectedQuotes.empty() || m_optionSymbol.empty())
    return;
  OptionChainQuote best;
  if (!m_feed.ReadChainQuote(m_optionSymbol, best))
    return;
  // With a single quote there is nothing to compare, so it is shown whole even when only the best
  // are wanted.
  const bool bestOnly = m_settings.bestOnly && m_selectedQuotes.size() >= 2;
  for (const OptionChainExchangeQuote &quote : m_selectedQuotes) {
    OptionChainExchangeRow &row = m_exchangeRows[quote.exchange];
    row.exchange = quote.exchange;
    // Bid and ask are judged separately. With bids of 1.20 and 1.15 and a best of 1.20, the second
    // row's bid and bid size are blank, while its ask may still show; exchanges that tie for the
    // best are all shown.
    const bool showBid = !bestOnly || quote.bid == best.bid;
    const bool showAsk = !bestOnly || quote.ask == best.ask;
    row.bid = showBid ? OptionChainModelMoney(quote.bid) : std::string();
    row.bidSize = showBid ? std::to_string(quote.bidSize) : std::string();
    row.ask = showAsk ? OptionChainModelMoney(quote.ask) : std::string();
    row.askSize = showAsk ? std::to_string(quote.askSize) : std::string();
    if (m_settings.showLast) {
      char text[64];
      std::snprintf(text, sizeof text, "%s %ld %s  [%s] ", OptionChainModelMoney(quote.last).c_str(),
                    static_cast<long>(quote.lastSize), quote.lastTime.c_str(),
                    quote.volume == 0 ? "0" : dov::FormatWholeNumber(quote.volume, false).c_str());
      // The buffer bounds the formatting and the cut then keeps at most 31 characters, so a long
      // volume text may lose its end.
      row.last = std::string(text).substr(0, 31);
    } else {
      row.last.clear();
    }
  }
}

std::pair<int64_t, int64_t> OptionChainModel::SubscribedRange(int64_t firstVisible, int64_t perPage, int64_t rowCount) {
  // An end below the start means an empty range. Returning here also keeps the clamp below valid,
  // which needs at least one row.
  if (rowCount <= 0)
    return {0, -1};
  perPage = std::max<int64_t>(perPage, 1);
  firstVisible = std::clamp<int64_t>(firstVisible, 0, rowCount - 1);
  // The range covers the visible page and one page on either side, cut to the rows there are: with
  // first row 20, 10 per page and 100 rows it is 10 to 39, and from row 0 it is 0 to 19.
  return {std::max<int64_t>(firstVisible - perPage, 0), std::min(firstVisible + 2 * perPage - 1, rowCount - 1)};
}

bool OptionChainThrottle::TakeRebuild(int64_t now) {
  // The first call passes whatever the clock says. After that a gap of exactly half a second is
  // still refused, and a refused call does not move the time, so a steady stream of requests
  // cannot hold a rebuild off for good.
  if (m_taken && now - m_last <= kOptionChainModelHalfSecond)
    return false;
  m_taken = true;
  m_last = now;
  return true;
}

} // namespace qel
