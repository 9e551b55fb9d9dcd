/*
 * Builds the status texts and per-minute graph rows of a VWAP strategy, exports them as a
 * tab-separated file and shows them in a window that refreshes on a timer. BuildVwapStatusTexts
 * and BuildVwapGraphRows read the strategy, the window keeps their results in m_texts and
 * m_GraphData, and the export and DrawGraph work from those. The window holds a strategy id, not a
 * pointer, and looks the strategy up on each use; once that fails, m_stopped ends further reads.
 * Open windows are listed in VwapStatusWindows, which the window's constructor and destructor keep
 * up to date.
 */
#include "app/tools/windows/VwapStatus.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "app/tools/strategy/Strategy_VWAP.h"
#include "app/tools/windows/StrategyWindowSource.h"
#include "app/ui/context/WindowContext.h"
#include "app/ui/context/WindowKinds.h"
#include "libdov/log/BugOut.h"
#include "libdov/settings/IniSettings.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"
#include "platform/core/Clock.h"
#include "platform/core/UserFile.h"

namespace qel {

namespace {

constexpr const char *kVwapStatusSource = "VwapStatus";
constexpr int64_t kTicksPerSecond = 10'000'000;

// Formats into a string; the texts here are short.
__attribute__((format(printf, 1, 2))) std::string Printf(const char *format, ...) {
  char buffer[512];
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  // vsnprintf returns the length the full text would need, or a negative number on failure. A text
  // of 600 characters therefore gives n = 600 while the buffer holds 511, and the smaller number
  // is used so that the copy stays inside the buffer.
  if (n <= 0)
    return {};
  return std::string(buffer, static_cast<size_t>(std::min<int>(n, sizeof buffer - 1)));
}

// Expects seconds of at least 0; the caller clamps. Hours stop at 23 while minutes and seconds
// still wrap, so 90000 seconds show as 23:00:00, not 25:00:00.
std::string ClockText(int32_t seconds) {
  const int hours = std::min(seconds / 3600, 23);
  return Printf("%02d:%02d:%02d", hours, (seconds / 60) % 60, seconds % 60);
}

// A count with thousands separators, "0" for 0.
std::string WholeText(double value) { return value == 0 ? "0" : dov::FormatWholeNumber(value, false); }

std::string StatusAsOfNow() {
  plat::SystemTime t;
  plat::GetLocalTime(t);
  static const char *const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char *const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  return Printf("%s %s %2d %02d:%02d:%02d %04d\n", kDays[t.wDayOfWeek % 7], kMonths[(t.wMonth + 11) % 12],
                static_cast<int>(t.wDay), static_cast<int>(t.wHour), static_cast<int>(t.wMinute),
                static_cast<int>(t.wSecond), static_cast<int>(t.wYear));
}

// The per-minute arrays are kept from 09:00; the graph counts from 09:30.
constexpr int kArrayMinuteOf0930 = 30;

// Minute 0 (09:30) is slot 30. Minutes outside the arrays share the first or last slot, so a
// difference between two minutes past the same end comes out as 0.
size_t MinuteSlot(int minuteAfter0930) {
  return static_cast<size_t>(std::clamp(minuteAfter0930 + kArrayMinuteOf0930, 0, kVwapLastMinuteIndex));
}

// The minute of a New York time after 09:30; -1 before 09:30 or unset.
int MinuteAfter0930(int32_t seconds) { return seconds >= kVwapMarketOpen ? (seconds - kVwapMarketOpen) / 60 : -1; }

// The market's cumulative volume at the minute's last second, stepping back
// over seconds that are not yet filled in (below 100, or below the second
// before); within the minute only, so an empty morning costs nothing.
int32_t MarketVolumeOfMinute(const int32_t *cumulative, int minuteAfter0930) {
  // For minute 2 the starting point is 2 * 60 + 59 = 179 seconds after the open. The lower bound
  // is 1, not 0, because the loop also reads the second before.
  int index = std::clamp(kVwapOpenSecondIndex + minuteAfter0930 * 60 + 59, 1, kVwapLastSecondIndex);
  const int floor = std::max(1, index - 59);
  while (index > floor && (cumulative[index] < 100 || cumulative[index] < cumulative[index - 1]))
    --index;
  return cumulative[index] < 100 ? 0 : cumulative[index];
}

} // namespace

// ---------------------------------------------------------------- GraphData

std::string GraphData::FormatRow(const GraphRow &r) {
  // The columns stand in the order of the heading in FormatGraphDataFile; a field added here needs
  // its name at the same place there.
  char line[512];
  const int n = std::snprintf(
      line, sizeof line,
      "%d\t%.4f\t%.4f\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%.4f\t%.4f\t%.4f\t%.4f\t%.4f\t%.4f\t%.4f\t%.4f\t%.4f\t%.4f\t%c\n",
      r.minute, static_cast<double>(r.marketVwap), static_cast<double>(r.ourVwap), r.marketVolume, r.historicalVolume,
      r.eligibleVolume, r.ourVolume, r.ourOrderQuantity, r.ourInMarket, r.ourShouldBeDeployed,
      static_cast<double>(r.ourMoney), static_cast<double>(r.ourHigh), static_cast<double>(r.ourLow),
      static_cast<double>(r.ourPriceMin), static_cast<double>(r.ourPriceMax), static_cast<double>(r.ourLimit),
      static_cast<double>(r.marketHigh), static_cast<double>(r.marketLow), static_cast<double>(r.marketClose),
      static_cast<double>(r.aggressiveness),
      // A minute without a state letter would put a NUL byte in a text file.
      r.status != 0 ? r.status : ' ');
  if (n <= 0)
    return {};
  std::string out(line, static_cast<size_t>(std::min<int>(n, sizeof line - 1)));
  // A row cut off at 511 characters has lost its line end, so its last character gives way to one
  // and the next row still starts on its own line.
  if (out.back() != '\n')
    out.back() = '\n';
  return out;
}

// Works out the price range and the other axis limits from the rows. Prices take three steps: the
// extremes of all rows, then a cut of outliers at either end, then own fills, which may widen the
// range again. A second pass finds the limits for time, volume and aggressiveness. The results are
// reset on each call, so it can run again after rows change, as BuildVwapGraphRows does.
void GraphData::SetMinMax() {
  std::vector<double> values;
  values.reserve(rows.size() * 2);
  priceBottom = 0;
  priceTop = 0;
  double ownLow = 0;
  double ownHigh = 0;
  bool haveOwnLow = false;
  for (const GraphRow &r : rows) {
    const double candidates[] = {r.marketVwap, r.ourVwap, r.marketHigh, r.marketLow, r.marketClose};
    double low = 0;
    double high = 0;
    for (double v : candidates) {
      if (v > 0 && v < 100'000'000 && (low == 0 || v < low))
        low = v;
      if (v > high)
        high = v;
    }
    if (r.ourPriceMin > 0 && r.ourPriceMin < 100'000'000 && (low == 0 || r.ourPriceMin < low))
      low = r.ourPriceMin;
    if (r.ourPriceMax > high)
      high = r.ourPriceMax;
    if (low > 0) {
      values.push_back(low);
      priceBottom = priceBottom == 0 ? low : std::min(priceBottom, low);
    }
    if (high > 0) {
      values.push_back(high);
      priceTop = std::max(priceTop, high);
    }
    // A minute without fills counts as an own low of 0.
    const double rowOwnLow = r.ourLow;
    ownLow = haveOwnLow ? std::min(ownLow, rowOwnLow) : rowOwnLow;
    haveOwnLow = true;
    ownHigh = std::max<double>(ownHigh, r.ourHigh);
  }
  if (values.size() > 10) {
    std::sort(values.begin(), values.end());
    // k is how many values at each end may be set aside: one for every 25 rows, at least 2. With
    // 100 rows k is 4, so nearTop is the fifth highest value. If prices run from 10 to 30 and
    // nearTop is 12, then 30 is above 12 + 20 / 4 = 17 and the top drops to 12.
    const size_t k = std::max<size_t>(rows.size() / 25, 2);
    const double range = priceTop - priceBottom;
    const double nearTop = values[values.size() - 1 - std::min(k, values.size() - 1)];
    if (priceTop > nearTop + range / 4) {
      BugOutLog(4, kVwapStatusSource, __LINE__, "GraphData::SetMinMax() adjusted top of range from %.3f to %.3f",
                priceTop, nearTop);
      priceTop = nearTop;
    }
    for (size_t i = k; i < values.size(); ++i) {
      if (values[i] == 0)
        continue;
      // range still has the width from before the top was cut, so both ends are measured against
      // the same quarter. The first non-zero value decides, and the break ends the search.
      if (values[i] > priceBottom + range / 4) {
        BugOutLog(4, kVwapStatusSource, __LINE__, "GraphData::SetMinMax() adjusted bottom of range from %.3f to %.3f",
                  priceBottom, values[i]);
        priceBottom = values[i];
      }
      break;
    }
  }
  // Own fills are applied after the cut, or the cut could take them out again. A row without fills
  // makes ownLow 0, which leaves the bottom as it is.
  if (ownLow > 1 && ownLow < priceBottom)
    priceBottom = ownLow;
  if (ownHigh > priceTop)
    priceTop = ownHigh;
  // Gives the range a height of at least 0.05: a constant price of 20 becomes 19.975 to 20.025.
  if (priceTop - priceBottom < 0.05) {
    const double middle = (priceTop + priceBottom) / 2;
    priceBottom = middle - 0.025;
    priceTop = middle + 0.025;
  }
  firstMinute = 0;
  lastMinute = 0;
  minAggressiveness = 0;
  maxAggressiveness = 0;
  maxOurVolume = 0;
  maxMarketVolume = 0;
  marketLow = 0;
  marketHigh = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    const GraphRow &r = rows[i];
    firstMinute = i == 0 ? r.minute : std::min(firstMinute, r.minute);
    lastMinute = i == 0 ? r.minute : std::max(lastMinute, r.minute);
    minAggressiveness = i == 0 ? r.aggressiveness : std::min<double>(minAggressiveness, r.aggressiveness);
    maxAggressiveness = i == 0 ? r.aggressiveness : std::max<double>(maxAggressiveness, r.aggressiveness);
    maxOurVolume = std::max({maxOurVolume, r.ourVolume, r.ourOrderQuantity});
    maxMarketVolume = std::max(maxMarketVolume, r.marketVolume);
    if (r.marketLow > 0 && (marketLow == 0 || r.marketLow < marketLow))
      marketLow = r.marketLow;
    marketHigh = std::max<double>(marketHigh, r.marketHigh);
  }
  lastMinute = std::max(lastMinute, firstMinute + 5);
}

// ---------------------------------------------------------------- texts

std::string SideWord(const std::string &side) {
  if (side == "BUY")
    return "Buy";
  if (side == "SL")
    return "Sell";
  return side;
}

// A buyer does better below the market average, the other sides above it, so the sign turns for
// sides other than B. Market 20.10 and own 20.05 give 5.00 cents Better for a buy and 5.00 cents
// Worse otherwise. The text is empty when an average is missing, the two are equal or the gap
// reaches 999 cents.
std::string BetterOrWorseText(double marketAverage, double ownAverage, char side) {
  if (marketAverage == 0 || ownAverage == 0)
    return {};
  double cents = (marketAverage - ownAverage) * 100;
  if (side != 'B')
    cents = -cents;
  if (cents == 0 || std::fabs(cents) >= 999)
    return {};
  return Printf("%.2f cents %s", std::fabs(cents), cents < 0 ? "Worse" : "Better");
}

// Returns finished texts that the window and the export both use. A strategy without a parent
// order is allowed: the order fields then read N/A, the quantity in the market is 0 and
// percentDone stays empty.
VwapStatusTexts BuildVwapStatusTexts(Strategy_VWAP &s, const std::string &statusAsOf) {
  VwapStatusTexts t;
  t.title = s.GetName();
  t.statusAsOf = statusAsOf;
  MasterOrder *parent = s.GetMasterOrder();
  if (parent != nullptr) {
    t.orderName = parent->GetName();
    t.orderDetails = SideWord(parent->GetSide()) + "  " + dov::FormatWholeNumber(parent->GetTotalQuantity(), false) +
                     "  " + parent->GetSymbol();
    const std::string price = parent->GetPriceText();
    if (!price.empty() && std::isdigit(static_cast<unsigned char>(price[0]))) {
      const double value = std::strtod(price.c_str(), nullptr);
      if (value > 0)
        t.orderDetails += "  " + dov::FormatMoney2(value, false);
    }
  } else {
    t.orderName = "N/A";
    t.orderDetails = "N/A";
  }
  switch (s.GetState()) {
  case Strategy::kStartPending:
    t.state = "Start Pending";
    t.stateColor = plat::Rgb(0, 255, 255);
    break;
  case Strategy::kRunning:
    t.state = "Running";
    t.stateColor = plat::Rgb(0, 100, 0);
    break;
  case Strategy::kPausedState:
    t.state = "Paused";
    t.stateColor = plat::Rgb(0, 0, 255);
    break;
  case Strategy::kDoneState:
    t.state = "Done";
    t.stateColor = plat::Rgb(255, 0, 0);
    break;
  default:
    t.stateColor = plat::Rgb(0, 0, 0);
    break;
  }
  int32_t start = s.m_run.m_StartOfStrategy_secondsPastMidnight;
  const int32_t firstChild = std::max(s.m_run.m_FirstChildOrderTime, kVwapMarketOpen);
  // A first child order more than a minute earlier than the recorded start takes its place. With a
  // start of 36000 (10:00:00) and a first child at 35000 the window shows 09:43:20; a child at
  // 35950 changes nothing. Children before the open count as 09:30.
  if (s.m_run.m_FirstChildOrderTime > 0 && firstChild < start - 60)
    start = firstChild;
  t.startTime = ClockText(std::max(start, 0));
  t.endTime = s.GetExpectedFinishText();
  t.settings = s.GetSettingsDescription();
  const double market = s.GetMarketVWAPSinceStartOfStrategy();
  t.marketAverage = market == 0 ? "0" : dov::FormatPrice4(market, false);
  const int32_t executed = s.GetMyExecutedQuantity();
  const double money = s.GetMyExecutedMoney();
  // The condition covers the whole division: nothing executed, no money or no own minute data yet
  // gives 0, so executed is never 0 when it divides.
  const double own = executed == 0 || money == 0 || s.m_run.m_LastOwnDataMinuteIndex < 0 ? 0 : money / executed;
  t.ownAverage = own == 0 ? "0" : dov::FormatPrice4(own, false);
  t.betterOrWorse = BetterOrWorseText(market, own, s.m_run.m_Side);
  t.marketVolume = WholeText(s.GetMarketVolumeSinceStartOfStrategy());
  t.quantityDone = WholeText(executed);
  t.inTheMarket = WholeText(parent != nullptr ? parent->GetOpenQuantityIntraday() : 0);
  if (parent != nullptr) {
    // Cancelled shares no longer count as asked for: 1000 less 200 cancelled, with 400 executed,
    // is 50.0%. The test for 0 covers an order cancelled in full.
    const int32_t asked = parent->GetTotalQuantity() - parent->GetCancelledQuantity();
    const double percent = asked != 0 ? 100.0 * executed / asked : 0;
    if (percent != 0)
      t.percentDone = Printf("%.1f%% complete", percent);
  }
  const double share = std::min(s.GetParticipationRatio() * 100, 100.0);
  if (share != 0)
    t.percentOfVolume = Printf("%.2f%%", share);
  return t;
}

// ---------------------------------------------------------------- rows

void BuildVwapGraphRows(Strategy_VWAP &s, GraphData &data) {
  double money = 0;
  s.SetMarketDataFromQuoteFeed(money);
  data.Clear();
  const int last = s.GetMinutesOfTradingDay();
  // The graph begins with this run, or with the strategy or its first child order if the run's
  // start is unset or before 09:30. If none of them gives a minute, it begins at minute 0.
  int start = MinuteAfter0930(s.m_run.m_StartOfThisRun_secondsPastMidnight);
  if (start < 0)
    start = MinuteAfter0930(s.m_run.m_StartOfStrategy_secondsPastMidnight);
  if (start < 0)
    start = std::max(MinuteAfter0930(s.m_run.m_FirstChildOrderTime), 0);
  const VwapMinuteArrays &m = s.m_perMinute;

  // The spike threshold: 20 times the largest mean change from minute to
  // minute of the high, low and last series, at least a fifth of the mean
  // last price.
  double changes[3] = {0, 0, 0};
  double lastSum = 0;
  int counted = 0;
  for (int minute = start; minute <= last; ++minute) {
    const size_t k = MinuteSlot(minute);
    lastSum += m.m_MinuteLast[k];
    if (minute > start) {
      const size_t p = MinuteSlot(minute - 1);
      changes[0] += std::fabs(m.m_MinuteHigh[k] - m.m_MinuteHigh[p]);
      changes[1] += std::fabs(m.m_MinuteLow[k] - m.m_MinuteLow[p]);
      changes[2] += std::fabs(m.m_MinuteLast[k] - m.m_MinuteLast[p]);
      ++counted;
    }
  }
  const double meanChange = counted > 0 ? std::max({changes[0], changes[1], changes[2]}) / counted : 0;
  const double meanLast = lastSum / std::max(last - start + 1, 1);
  // With a mean change of 0.02 and a mean last price of 50 the two limits are 0.4 and 10, and 10
  // is used.
  const double threshold = std::max(20 * meanChange, 0.2 * meanLast);

  const int32_t *cumulative = s.m_perSecond.m_MarketCumulativeVolume.get();
  const bool scale = s.m_firstSettings.Scale_TierCount > 1;
  MasterOrder *parent = s.GetMasterOrder();
  const double parentLimit = parent != nullptr ? parent->GetLimitPrice() : 0;
  // The start minute only supplies the base totals; rows begin one minute later, each holding the
  // growth since the minute before.
  int32_t previousMarket = cumulative != nullptr ? MarketVolumeOfMinute(cumulative, start) : 0;
  int32_t previousEligible = std::max(s.GetEligibleMarketVolumeAtMinute(start), 0);
  double acceptedHigh = 0;
  double acceptedLow = 0;
  double acceptedClose = 0;
  for (int minute = start + 1; minute <= last; ++minute) {
    const size_t k = MinuteSlot(minute);
    const size_t p = MinuteSlot(minute - 1);
    // A total never falls below the one before, so no minute gets a negative volume. Readings of
    // 5000, 0 and 5600 give volumes of 0 and then 600, the missing minute's trade landing in the
    // next one.
    const int32_t marketCumulative =
        std::max(cumulative != nullptr ? MarketVolumeOfMinute(cumulative, minute) : 0, previousMarket);
    const int32_t eligibleCumulative = std::max(s.GetEligibleMarketVolumeAtMinute(minute), previousEligible);
    const int32_t ownExecuted = m.m_MyCumulativeExecutedByMinute[k];
    const int32_t ownSent = m.m_MyCumulativeSentByMinute[k];
    const int32_t marketVolume = marketCumulative - previousMarket;
    const int32_t eligibleVolume = eligibleCumulative - previousEligible;
    previousMarket = marketCumulative;
    previousEligible = eligibleCumulative;
    // The spike filter runs over every minute, so a dropped row does not
    // lose the last accepted prices.
    double high = m.m_MinuteHigh[k];
    double low = m.m_MinuteLow[k];
    double close = m.m_MinuteLast[k];
    // The first price is taken as it is. After that a jump beyond the threshold is dropped and the
    // last accepted price repeated: with 50 accepted and a threshold of 10, a high of 75 is drawn
    // as 50.
    if (acceptedHigh == 0 || std::fabs(high - acceptedHigh) <= threshold)
      acceptedHigh = high;
    high = acceptedHigh;
    if (acceptedLow == 0 || std::fabs(low - acceptedLow) <= threshold)
      acceptedLow = low;
    low = acceptedLow;
    // A close that jumps takes the middle of the accepted high and low, so those two must be
    // settled first.
    if (acceptedClose != 0 && std::fabs(close - acceptedClose) > threshold)
      close = (acceptedHigh + acceptedLow) / 2;
    acceptedClose = close;
    // These are running totals, so only minutes before the first activity are dropped; a quiet
    // minute later on still gets its row.
    if (ownExecuted <= 0 && marketCumulative <= 0 && ownSent <= 0)
      continue;
    GraphRow r;
    r.minute = minute;
    const double marketVwap = s.GetMarketVWAPAtMinute(minute);
    r.marketVwap = marketVwap > 0.009 ? static_cast<float>(marketVwap) : 0;
    const double ourVwap = ownExecuted > 0 ? m.m_MyCumulativeMoneyByMinute[k] / ownExecuted : 0;
    r.ourVwap = ourVwap > 0.009 ? static_cast<float>(ourVwap) : 0;
    r.marketVolume = marketVolume;
    r.historicalVolume =
        std::max(m.m_HistoricalCumulativeVolumeByMinute[k] - m.m_HistoricalCumulativeVolumeByMinute[p], 0);
    r.eligibleVolume = eligibleVolume;
    r.ourVolume = ownExecuted - m.m_MyCumulativeExecutedByMinute[p];
    // Net of the cancels in this minute, while ourInMarket below uses the running totals: 1000
    // sent less 200 cancelled less 500 executed leaves 300.
    r.ourOrderQuantity = (ownSent - m.m_MyCumulativeSentByMinute[p]) -
                         (m.m_MyCumulativeCancelledByMinute[k] - m.m_MyCumulativeCancelledByMinute[p]);
    r.ourInMarket = ownSent - m.m_MyCumulativeCancelledByMinute[k] - ownExecuted;
    r.ourMoney = static_cast<float>(m.m_MyCumulativeMoneyByMinute[k] - m.m_MyCumulativeMoneyByMinute[p]);
    r.ourHigh = m.m_MyFillPriceHighByMinute[k];
    r.ourLow = m.m_MyFillPriceLowByMinute[k];
    r.ourLimit = scale ? s.m_firstSettings.m_ChildPriceByMinute[k] : static_cast<float>(parentLimit);
    r.marketHigh = static_cast<float>(high);
    r.marketLow = static_cast<float>(low);
    r.marketClose = static_cast<float>(close);
    r.aggressiveness = m.m_AggressivenessByMinute[k];
    r.status = m.m_MinuteStateLetters[k];
    data.AddRow(r);
  }
  // The first call finds marketLow and marketHigh, which the loop needs to blank average prices
  // outside them. Since those averages also took part in the price range, the range must be worked
  // out again without them.
  data.SetMinMax();
  for (GraphRow &r : data.rows)
    if (r.marketVwap < data.marketLow || r.marketVwap > data.marketHigh)
      r.marketVwap = 0;
  data.SetMinMax();
}

// ---------------------------------------------------------------- the export

std::string FormatGraphDataFile(const VwapStatusTexts &t, const GraphData &data) {
  std::string out =
      "OrderName\tOrderDetails\tRunState\tStartTime\tEndTime\tSettingsDisplay\tMarketVwapSinceStart\t"
      "OurVwapSinceStart\tBetterOrWorse\tMarketVolumeNow\tOurVolumeNow\tQuantityInTheMarket\tPercentComplete\t"
      "OurPercentOfMarketVolume\n";
  const std::string *fields[] = {&t.orderName,    &t.orderDetails,  &t.state,       &t.startTime,      &t.endTime,
                                 &t.settings,     &t.marketAverage, &t.ownAverage,  &t.betterOrWorse,  &t.marketVolume,
                                 &t.quantityDone, &t.inTheMarket,   &t.percentDone, &t.percentOfVolume};
  for (size_t i = 0; i < std::size(fields); ++i) {
    if (i > 0)
      out += '\t';
    out += *fields[i];
  }
  out += "\n\n\n";
  out += "time_MinutesPast930\tmarket VWAP\tour VWAP\tmarket Volume\tmarket Historical Volume\tmarket Volume "
         "Eligible\tour Volume\tour Order Quantity\tour Quantity In The Market\tour Quantity That Should Be Deployed "
         "By Now\tour Money\tour High\tour Low\tour Price Min\tour Price Max\tour Limit Price\tmarket High\tmarket "
         "Low\tmarket Close\tdynamic Aggressiveness\tstatus\n";
  out.reserve(out.size() + data.rows.size() * 120);
  for (const GraphRow &r : data.rows)
    out += GraphData::FormatRow(r);
  return out;
}

// Builds the name from strategy name, side and symbol, so a later export of the same strategy
// meets the same file. Without a parent order the side is empty and the symbol is the strategy's
// own. The prefix goes in unchanged, because cleaning it would also replace any folder separators
// it holds.
std::string GraphDataFileName(Strategy_VWAP &s) {
  // The parts come from orders and templates: a path separator in one
  // would put the file outside the strategy folder.
  auto part = [](std::string text) {
    std::replace(text.begin(), text.end(), '/', '_');
    std::replace(text.begin(), text.end(), '\\', '_');
    return text;
  };
  MasterOrder *parent = s.GetMasterOrder();
  return s.GetFilePrefix() + "Strategy_GraphData_" + part(s.GetName()) + "_" + part(parent ? parent->GetSide() : "") +
         "_" + part(parent ? parent->GetSymbol() : s.GetSymbol()) + ".txt";
}

// ---------------------------------------------------------------- the window

namespace {

plat::ControlTemplate Label(const char *text, int x, int y, int cx) {
  return plat::Ctl(-1, plat::ControlKind::kStatic, text, x, y, cx, 8, plat::kCsRight);
}
plat::ControlTemplate Value(int id, int x, int y, int cx) {
  return plat::Ctl(id, plat::ControlKind::kStatic, "", x, y, cx, 8);
}

} // namespace

const plat::DialogTemplate &CStrategyVwapStatus::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "VWAP Status";
    t.cx = 420;
    t.cy = 330;
    t.style = plat::kDsResizable;
    // The graph lies under the texts and fills the window; the texts are
    // drawn over it.
    t.controls = {
        plat::Ctl(kGraph, plat::ControlKind::kStatic, "", 0, 0, 420, 330),
        Value(kOrderName, 8, 4, 200),
        Value(kOrderDetails, 8, 16, 200),
        Value(kState, 220, 4, 120),
        Label("Status as of", 220, 16, 60),
        Value(kStatusAsOf, 284, 16, 130),
        Label("Start time:", 4, 30, 70),
        Value(kStartTime, 78, 30, 60),
        Label("End time:", 140, 30, 50),
        Value(kEndTime, 194, 30, 80),
        Value(kSettings, 8, 42, 404),
        Label("Market VWAP:", 4, 56, 70),
        Value(kMarketAverage, 78, 56, 60),
        Label("Our VWAP:", 140, 56, 50),
        Value(kOwnAverage, 194, 56, 60),
        Value(kBetterOrWorse, 260, 56, 150),
        Label("Market volume:", 4, 68, 70),
        Value(kMarketVolume, 78, 68, 60),
        Label("Done:", 140, 68, 50),
        Value(kQuantityDone, 194, 68, 60),
        Label("In market:", 260, 68, 50),
        Value(kInTheMarket, 314, 68, 60),
        Value(kPercentDone, 78, 80, 100),
        Label("% of volume:", 140, 80, 50),
        Value(kPercentOfVolume, 194, 80, 60),
    };
    return t;
  }();
  return tmpl;
}

// Takes the last entry each time instead of iterating, since destroying a window erases its entry
// from m_open. An entry without a surface is only dropped from the list.
VwapStatusWindows::~VwapStatusWindows() {
  while (!m_open.empty()) {
    CStrategyVwapStatus *window = m_open.back();
    if (window->HasSurface())
      window->DestroyWindow(); // deletes it, and with it its entry
    else
      m_open.pop_back();
  }
}

CStrategyVwapStatus::CStrategyVwapStatus(plat::WindowServices &services, StrategyWindowSource &source,
                                         VwapStatusWindows &windows, int32_t strategyId)
    : CDialogModel(services, Template()), m_source(source), m_windows(windows), m_strategyId(strategyId) {
  BugOutLog(2, kVwapStatusSource, __LINE__,
            "CStrategyVwapStatus::CStrategyVwapStatus(Strategy_VWAP *pStrategy = %d, CWnd* pParent = 0x%p)",
            static_cast<int>(strategyId), static_cast<void *>(nullptr));
  m_windows.m_open.push_back(this);
}

CStrategyVwapStatus::~CStrategyVwapStatus() {
  BugOutLog(4, kVwapStatusSource, __LINE__,
            "CStrategyVwapStatus::~CStrategyVwapStatus() this = 0x%p   m_pStrategy = %d", static_cast<void *>(this),
            static_cast<int>(m_strategyId));
  auto &open = m_windows.m_open;
  open.erase(std::remove(open.begin(), open.end(), this), open.end());
}

// Looks the strategy up anew by id, so no pointer is kept that could outlive it. The cast gives
// null for an id that is gone and for a strategy of another type. The where argument names the
// caller in the log.
Strategy_VWAP *CStrategyVwapStatus::Find(const char *where) {
  if (m_stopped)
    return nullptr;
  auto *strategy = dynamic_cast<Strategy_VWAP *>(m_source.FindStrategy(m_strategyId));
  if (strategy == nullptr) {
    // Once: the window keeps its last texts until the user closes it.
    BugOutLog(1, kVwapStatusSource, __LINE__, "CStrategyVwapStatus::%s ERROR!! Bad m_pStrategy pointer %d !!!!", where,
              static_cast<int>(m_strategyId));
    // Set before DrawGraph, which calls Find itself: without the flag the two would call each
    // other without end. With it, DrawGraph gets null and empties the graph.
    m_stopped = true;
    DrawGraph();
  }
  return strategy;
}

// Called when the strategy is reported gone, possibly while the source can still find it. Setting
// m_stopped makes every later Find return null, so the redraw here only clears the graph. A second
// call does nothing.
void CStrategyVwapStatus::LetGo() {
  if (m_stopped)
    return;
  BugOutLog(1, kVwapStatusSource, __LINE__,
            "CStrategyVwapStatus::DrawGraph(dc) ERROR!! Bad m_pStrategy pointer %d !!!!",
            static_cast<int>(m_strategyId));
  m_stopped = true;
  DrawGraph();
}

// Returns null when a needed view is absent, the id is not a VWAP strategy or creation fails. A
// window already open for the strategy is closed first, in a loop over a copy of the list, because
// closing takes the entry out of the original.
CStrategyVwapStatus *CStrategyVwapStatus::Open(const WindowContext &context, int32_t strategyId) {
  auto *source = context.Find<StrategyWindowSource>();
  auto *windows = context.Find<VwapStatusWindows>();
  if (source == nullptr || windows == nullptr)
    return nullptr;
  auto *strategy = dynamic_cast<Strategy_VWAP *>(source->FindStrategy(strategyId));
  if (strategy == nullptr) {
    BugOutLog(1, kVwapStatusSource, __LINE__,
              "CStrategyVwapStatus::CStrategyVwapStatus(Strategy_VWAP *pStrategy = %d is a BAD POINTER",
              static_cast<int>(strategyId));
    return nullptr;
  }
  // One window per strategy: the open one goes first.
  for (CStrategyVwapStatus *open : std::vector<CStrategyVwapStatus *>(windows->m_open))
    if (open->m_strategyId == strategyId && open->HasSurface())
      open->OnClose();
  strategy->CalcMyCumulativeVolumesAndMonies();
  auto *window = new CStrategyVwapStatus(context.services, *source, *windows, strategyId);
  // Set before Create, since a failed creation is relied on to delete the object.
  window->SetAutoDelete(true);
  if (!window->Create(0))
    return nullptr; // deleted by the failed creation
  // OnClose compares this handle with its own, so a window that has been replaced does not clear
  // the entry of its successor.
  strategy->m_run.m_pStatusWindow = window->GetSafeHwnd();
  window->ShowWindow(plat::kSwShowNormal);
  window->Surface().BringToTop();
  return window;
}

void CStrategyVwapStatus::Notify(const WindowContext &context, int32_t strategyId, bool gone) {
  auto *windows = context.Find<VwapStatusWindows>();
  if (windows == nullptr)
    return;
  // Loops over a copy, so a change to m_open during a call does not upset the iteration. A changed
  // strategy refreshes only the texts here; the graph waits for the timer.
  for (CStrategyVwapStatus *open : std::vector<CStrategyVwapStatus *>(windows->m_open)) {
    if (open->m_strategyId != strategyId || !open->HasSurface())
      continue;
    if (gone)
      open->LetGo();
    else if (!open->m_stopped)
      open->UpdateStatusTexts();
  }
}

bool CStrategyVwapStatus::OnInitDialog() {
  m_bShiftAtOpen = Services().keyboard().IsDown(plat::kVkShift);
  m_LastState = 2;
  // Refreshing by timer ends eight hours from now; OnTimer adds a further minute.
  m_RefreshUntil = plat::GetSystemTimeAsFileTime() + int64_t{8} * 3600 * kTicksPerSecond;
  plat::FontSpec bold;
  bold.bold = true;
  bold.height = 18;
  for (int id : {kOrderName, kOrderDetails, kState})
    Surface().SetFont(id, bold);
  Surface().SetTextColor(kState, plat::Rgb(255, 0, 0));
  Surface().SetText(kState, "TESTING 123");
  // Texts come first because BuildGraphData may write the export, which includes m_texts.
  if (Find("OnInitDialog()") != nullptr) {
    UpdateStatusTexts();
    BuildGraphData();
  }
  DrawGraph();
  SetTimer(kTimer, 900);
  return true;
}

// Fires every 900 ms and picks at most one job: texts and graph after 12 seconds, or the texts
// alone after 2. It does nothing once the time limit has passed or the last seen state is done;
// within the limit, a later Notify can still change that state and set it going again.
void CStrategyVwapStatus::OnTimer(uintptr_t id) {
  if (id != kTimer || m_stopped)
    return;
  const int64_t now = plat::GetSystemTimeAsFileTime();
  if (now >= m_RefreshUntil + 60 * kTicksPerSecond || m_LastState == Strategy::kDoneState)
    return;
  if (now - m_LastGraphRefresh > 12 * kTicksPerSecond) {
    UpdateStatusTexts();
    BuildGraphData();
    DrawGraph();
  } else if (now - m_LastTextRefresh > 2 * kTicksPerSecond) {
    m_LastTextRefresh = now;
    UpdateStatusTexts();
  }
}

void CStrategyVwapStatus::UpdateStatusTexts() {
  Strategy_VWAP *strategy = Find("UpdateStatusTexts()");
  if (strategy == nullptr || !HasSurface())
    return;
  m_texts = BuildVwapStatusTexts(*strategy, StatusAsOfNow());
  m_LastState = strategy->GetState();
  plat::ControlSurface &s = Surface();
  s.SetTitle(m_texts.title);
  const std::pair<int, const std::string *> texts[] = {{kStatusAsOf, &m_texts.statusAsOf},
                                                       {kOrderName, &m_texts.orderName},
                                                       {kOrderDetails, &m_texts.orderDetails},
                                                       {kState, &m_texts.state},
                                                       {kStartTime, &m_texts.startTime},
                                                       {kEndTime, &m_texts.endTime},
                                                       {kSettings, &m_texts.settings},
                                                       {kMarketAverage, &m_texts.marketAverage},
                                                       {kOwnAverage, &m_texts.ownAverage},
                                                       {kBetterOrWorse, &m_texts.betterOrWorse},
                                                       {kMarketVolume, &m_texts.marketVolume},
                                                       {kQuantityDone, &m_texts.quantityDone},
                                                       {kInTheMarket, &m_texts.inTheMarket},
                                                       {kPercentDone, &m_texts.percentDone},
                                                       {kPercentOfVolume, &m_texts.percentOfVolume}};
  for (const auto &[id, text] : texts)
    s.SetText(id, *text);
  s.SetTextColor(kState, m_texts.stateColor);
}

void CStrategyVwapStatus::BuildGraphData() {
  Strategy_VWAP *strategy = Find("BuildGraphData()");
  if (strategy == nullptr)
    return;
  BuildVwapGraphRows(*strategy, m_GraphData);
  // 2 is the default passed in, so it signals that the setting has not been written yet; 0 is then
  // stored, which puts the key in the settings with the export off. A Shift held at opening
  // exports regardless.
  int save = dov::GetIniInt("Strategy", "SaveGraphData", 2);
  if (save == 2) {
    dov::WriteIniInt("Strategy", "SaveGraphData", 0);
    save = 0;
  }
  if (save == 1 || m_bShiftAtOpen)
    WriteGraphDataFile(*strategy);
}

void CStrategyVwapStatus::WriteGraphDataFile(Strategy_VWAP &strategy) {
  const std::string name = GraphDataFileName(strategy);
  std::string refusal;
  // release hands over the stream, so this function must close it itself once the open has
  // succeeded.
  std::FILE *file = plat::OpenUserFileStream(name, plat::UserFileMode::kReplace, refusal).release();
  if (file == nullptr) {
    // Skipped, as a file that cannot be opened is.
    BugOutLog(1, kVwapStatusSource, __LINE__, "CStrategyVwapStatus::WriteGraphDataFile() %s", refusal.c_str());
    return;
  }
  const std::string text = FormatGraphDataFile(m_texts, m_GraphData);
  if (std::fwrite(text.data(), 1, text.size(), file) != text.size())
    BugOutLog(1, kVwapStatusSource, __LINE__, "CStrategyVwapStatus::WriteGraphDataFile() %s could not be written",
              name.c_str());
  std::fclose(file);
}

void CStrategyVwapStatus::DrawGraph() {
  if (!HasSurface() || !Surface().HasControl(kGraph))
    return;
  Strategy_VWAP *strategy = Find("DrawGraph(dc)");
  if (strategy == nullptr) {
    m_lastDrawing = plat::DrawList{};
    Surface().SetDrawList(kGraph, m_lastDrawing);
    return;
  }
  // Every draw stamps this time, including one caused by OnSize, so resizing also puts off the
  // next full refresh by 12 seconds.
  m_LastGraphRefresh = plat::GetSystemTimeAsFileTime();
  const plat::Size client = Surface().GetClientSize();
  const plat::Rect asOf = Surface().GetControlRect(kStatusAsOf);
  // The plot area is the client area less the texts and margins: with a client of 800 by 600 and
  // asOf.bottom at 40 it is 710 wide and 600 - 125 = 475 high.
  m_GraphHeight = client.cy - (asOf.bottom + 85);
  m_GraphWidth = client.cx - 90;
  VwapGraphFacts facts;
  facts.name = strategy->GetName();
  MasterOrder *parent = strategy->GetMasterOrder();
  facts.parentLimit = parent != nullptr ? parent->GetLimitPrice() : 0;
  facts.participation = strategy->GetParticipationRatio();
  facts.running = strategy->GetState() == Strategy::kRunning;
  facts.runStartSeconds = strategy->m_RunStartSeconds;
  facts.runFinishSeconds = strategy->m_RunFinishSeconds;
  DrawVwapGraph(m_GraphData, facts, m_GraphWidth, m_GraphHeight, client.cy, m_lastDrawing);
  Surface().SetDrawList(kGraph, m_lastDrawing);
}

void CStrategyVwapStatus::OnSize(int type, int cx, int cy) {
  BugOutLog(4, kVwapStatusSource, __LINE__, "CStrategyVwapStatus::OnSize(0x%X, %d, %d)", static_cast<unsigned>(type),
            cx, cy);
  if (!HasSurface())
    return;
  Surface().MoveControl(kGraph, plat::Rect{0, 0, cx, cy});
  if (!m_stopped)
    DrawGraph();
}

void CStrategyVwapStatus::OnCancel() {
  BugOutLog(4, kVwapStatusSource, __LINE__, "CStrategyVwapStatus::OnCancel()");
  OnClose();
}

// The flag lets only the first call through, should closing lead back here.
void CStrategyVwapStatus::OnClose() {
  if (m_bClosing)
    return;
  m_bClosing = true;
  BugOutLog(4, kVwapStatusSource, __LINE__, "CStrategyVwapStatus::OnClose() this = 0x%p   m_pStrategy = %d",
            static_cast<void *>(this), static_cast<int>(m_strategyId));
  KillTimer(kTimer);
  // Only a live strategy that still names this window lets go of it.
  if (auto *strategy = dynamic_cast<Strategy_VWAP *>(m_source.FindStrategy(m_strategyId)))
    if (strategy->m_run.m_pStatusWindow == GetSafeHwnd())
      strategy->m_run.m_pStatusWindow = 0;
  // Must stay last: Open turned auto-delete on, so the object no longer exists afterwards.
  DestroyWindow();
}

void CStrategyVwapStatus::PostNcDestroy() {
  BugOutLog(4, kVwapStatusSource, __LINE__, "CStrategyVwapStatus::PostNcDestroy()  this = 0x%p",
            static_cast<void *>(this));
  CDialogModel::PostNcDestroy();
}

void RegisterVwapStatusWindow(WindowKinds &kinds) {
  kinds.Add(kVwapStatusKind, {.open = [](WindowContext &context, const std::string &strategyId) -> WindowAnswer<> {
                                int32_t id = 0;
                                // The argument arrives as text. One that cannot be read as a
                                // 32-bit number is logged and gives the default answer, without an
                                // attempt to open a window.
                                const auto read = dov::ReadInt32(strategyId, "strategy id");
                                if (!read) {
                                  BugOutLog(1, kVwapStatusSource, __LINE__, "%s", read.error().Describe().c_str());
                                  return {};
                                }
                                id = *read;
                                return {.opened = CStrategyVwapStatus::Open(context, id) != nullptr};
                              },
                              .needs = NeedsViews<StrategyWindowSource, VwapStatusWindows>(),
                              .notify =
                                  [](WindowContext &context, WindowNote note, const std::string &argument) {
                                    if (note != WindowNote::kStrategyChanged && note != WindowNote::kStrategyGone)
                                      return;
                                    const auto read = dov::ReadInt32(argument, "strategy id");
                                    if (read)
                                      CStrategyVwapStatus::Notify(context, *read, note == WindowNote::kStrategyGone);
                                  }});
}

} // namespace qel
