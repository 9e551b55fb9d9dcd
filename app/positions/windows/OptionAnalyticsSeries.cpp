/*
 * Gathers the strikes and option series of an underlying from its chain feed and turns the
 * position entries into sorted, coloured rows. BuildRows gathers, filters the entries, sorts and
 * colours, in that order, since each step works on what the one before left. The strikes, the
 * subscriptions made and the price of the last gathering persist between calls, so a small price
 * move reuses the strikes.
 */
#include "app/positions/windows/OptionAnalyticsSeries.h"

#include <algorithm>
#include <cmath>

#include "app/positions/options/OptionPositions.h"
#include "app/positions/options/OptionSymbols.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"

namespace qel {
namespace {

const char *const kOptionAnalyticsSeriesSource = "OptionPositionAnalyticsDlg";
constexpr size_t kOptionAnalyticsSeriesNameMax = 127;
constexpr size_t kOptionAnalyticsSeriesStrikeMax = 15;

// The fourth "_"-separated field of an option symbol; empty with fewer.
std::string OptionAnalyticsSeriesStrikeText(const std::string &symbol) {
  // In A_B_C_52.5_X three bars are passed and 52.5 is returned. When no fourth bar follows, the
  // length comes from npos and substr cuts it at the end of the text.
  size_t start = 0;
  for (int field = 1; field < 4; ++field) {
    const size_t bar = symbol.find('_', start);
    if (bar == std::string::npos)
      return {};
    start = bar + 1;
  }
  return symbol.substr(start, symbol.find('_', start) - start).substr(0, kOptionAnalyticsSeriesStrikeMax);
}

} // namespace

OptionAnalyticsRowColors OptionAnalyticsRowColorsOf(int alternateScheme) {
  if (alternateScheme == 0)
    return {0xFFDEC0, 0xC0FFFF, 0xE0E0E0, 0xC0FFE0, 0xFFCCCC, 0xFFE0FF};
  return {0x00FFFF, 0x00FF00, 0xFFFF00, 0x0000FF, 0xC0C0C0, 0xFFFFFF};
}

std::string OptionAnalyticsSeries::SeriesKey(const std::string &optionSymbol) {
  std::string key = optionSymbol;
  // Only the side is cut out, one bar staying, so A_PUT_50 and A_CALL_50 both become A_50 and
  // share one key; a symbol with neither side gives an empty key.
  if (const size_t put = key.find("_PUT_"); put != std::string::npos)
    return key.erase(put + 1, 4);
  if (const size_t call = key.find("_CALL_"); call != std::string::npos)
    return key.erase(call + 1, 5);
  return {};
}

void OptionAnalyticsSeries::GatherSeries(bool force, const Chain &chain, double price,
                                         COptionPositionEntries &entries) {
  if (!chain.feed)
    return;
  const std::optional<std::vector<std::string>> roots = chain.feed->ChainRoots(chain.underlying);
  if (!roots || roots->empty())
    return;
  const double q = m_lastGatherPrice;
  // The move is in percent of the price at the last gathering: from 200 to 201 it is 0.5. -1
  // stands for no earlier price and makes it gather.
  const double move = q == 0 ? -1 : (price - q) / q * 100;
  if (!force && !m_strikes.empty() && move != -1 && std::fabs(move) < kGatherMove)
    return;
  // Without a price there is no centre to count strikes from, so none are trimmed.
  m_effectiveUp = price != 0 ? m_upRange : kAllStrikes;
  m_effectiveDown = price != 0 ? m_downRange : kAllStrikes;
  // Cleared only after the early returns, so a feed with no roots leaves the earlier strikes in
  // place.
  m_strikes.clear();
  for (const std::string &name : *roots) {
    const std::string root = name.substr(0, kOptionAnalyticsSeriesNameMax);
    if (m_subscribedRoots.insert(root).second)
      chain.feed->SubscribeOption(root, chain.subscriber, chain.window);
    GatherRoot(chain, root, entries);
  }
  TrimStrikes(price);
  // Set only when gathering, so small moves in one direction add up until they reach the limit.
  m_lastGatherPrice = price;
}

void OptionAnalyticsSeries::GatherRoot(const Chain &chain, const std::string &root, COptionPositionEntries &entries) {
  const std::optional<std::vector<std::string>> options = chain.feed->ChainOptions(root);
  if (!options)
    return;
  for (const std::string &name : *options) {
    const std::string symbol = name.substr(0, kOptionAnalyticsSeriesNameMax);
    OptionModelRecord description;
    if (chain.descriptions)
      description = chain.descriptions->LookupOptionModel(symbol);
    // A confirmed expiry ends the need to subscribe; until then the option is subscribed once,
    // however often it is gathered.
    if (!m_confirmedOptions.count(symbol)) {
      if (description.expiryConfirmed)
        m_confirmedOptions.insert(symbol);
      else if (m_subscribedOptions.insert(symbol).second)
        chain.feed->SubscribeOption(symbol, chain.subscriber, chain.window);
    }
    if (const std::string key = SeriesKey(symbol); !key.empty())
      entries.PositionEntry(key, description);
    const std::string strikeText = OptionAnalyticsSeriesStrikeText(symbol);
    if (strikeText.empty())
      continue;
    const dov::NumberOr<double> strike = dov::ReadNonNegativePrice(strikeText, "option strike", dov::ReadMode::kPrefix);
    if (!strike) {
      BugOutLog(3, kOptionAnalyticsSeriesSource, __LINE__, "COptionPositionAnalyticsDlg::GatherSeries() %s: %s",
                symbol.c_str(), strike.error().Describe().c_str());
      continue;
    }
    m_strikes.insert(*strike);
  }
}

void OptionAnalyticsSeries::TrimStrikes(double price) {
  if (m_effectiveUp != kAllStrikes) {
    int above = 0;
    // With price 50, a range of 1 each way and strikes 40, 45, 50, 55 and 60, the second strike
    // above, 60, goes with all beyond it; 50 equals the price and counts on neither side.
    for (auto it = m_strikes.begin(); it != m_strikes.end(); ++it)
      if (*it > price && ++above > m_effectiveUp) {
        m_strikes.erase(it, m_strikes.end());
        break;
      }
  }
  if (m_effectiveDown != kAllStrikes) {
    int below = 0;
    for (auto it = m_strikes.rbegin(); it != m_strikes.rend(); ++it)
      if (*it < price && ++below > m_effectiveDown) {
        // base() points one past the reverse iterator's element in forward order, so the range
        // erased includes that element: 40 goes and 45 stays. The break must follow, as the erase
        // invalidates the iterator.
        m_strikes.erase(m_strikes.begin(), it.base());
        break;
      }
  }
}

void OptionAnalyticsSeries::BuildRows(bool force, const Chain &chain, double price, COptionPositionEntries &entries,
                                      const OptionAnalyticsRowColors &colors) {
  GatherSeries(force, chain, price, entries);
  m_rows.clear();
  // Rows with contracts stay even when their strike was trimmed. m_rows borrows the pointers;
  // entries owns the rows.
  for (const std::unique_ptr<CPositionEntry> &row : entries.m_rows)
    if (row->m_callContracts != 0 || row->m_putContracts != 0 || m_strikes.count(row->m_strike))
      m_rows.push_back(row.get());
  SortRows();
  ColorRows(colors);
}

void OptionAnalyticsSeries::SortRows() {
  // Stable sorts one after the other: the last decides first.
  const auto byKey = [](const CPositionEntry *a, const CPositionEntry *b) { return a->m_key < b->m_key; };
  const auto byStrike = [](const CPositionEntry *a, const CPositionEntry *b) { return a->m_strike < b->m_strike; };
  const auto byMonth = [](const CPositionEntry *a, const CPositionEntry *b) {
    return a->m_expiryMonth < b->m_expiryMonth;
  };
  const auto byYear = [](const CPositionEntry *a, const CPositionEntry *b) {
    return a->m_expiryYear < b->m_expiryYear;
  };
  // The key settles ties. By month the order is year, month, strike, key; otherwise strike, year,
  // month, key.
  std::stable_sort(m_rows.begin(), m_rows.end(), byKey);
  if (m_sortMode == kSortByMonth) {
    std::stable_sort(m_rows.begin(), m_rows.end(), byStrike);
    std::stable_sort(m_rows.begin(), m_rows.end(), byMonth);
    std::stable_sort(m_rows.begin(), m_rows.end(), byYear);
  } else {
    std::stable_sort(m_rows.begin(), m_rows.end(), byMonth);
    std::stable_sort(m_rows.begin(), m_rows.end(), byYear);
    std::stable_sort(m_rows.begin(), m_rows.end(), byStrike);
  }
}

void OptionAnalyticsSeries::ColorRows(const OptionAnalyticsRowColors &colors) {
  size_t group = 0;
  const CPositionEntry *previous = nullptr;
  for (CPositionEntry *row : m_rows) {
    if (previous) {
      // An unset month or strike in the previous row starts no new group; strikes are compared
      // with a tolerance, since they are doubles.
      const bool next = m_sortMode == kSortByMonth
                            ? previous->m_expiryMonth != 0 && previous->m_expiryMonth != row->m_expiryMonth
                            : previous->m_strike > 0 && std::fabs(previous->m_strike - row->m_strike) > 1e-7;
      if (next)
        group = (group + 1) % colors.size();
    }
    row->m_color = colors[group];
    previous = row;
  }
}

} // namespace qel
