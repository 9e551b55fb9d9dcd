/*
 * Feeds per-second running totals that begin at 09:00 and answers volume and price questions by
 * subtracting one second's total from another's. Start() resets the run and takes the first quote
 * snapshot; each later snapshot is checked as a whole and then passed, in a fixed order, to the
 * spike, market, limit and down-tick totals. BuildHistoricalVolumeArrays() fills the part of the
 * curve before the feed's first report, so feed and history have to agree on where that report
 * lies. The writers keep their totals going up and write some seconds ahead or carry them forward,
 * because the queries read a single index and trust what stands there.
 */
#include "app/tools/strategy/Strategy_VWAP.h"

// VWAP: the start of a run and the market data it follows: the day's volume
// and money second by second from the stock quote feed, the volume that does
// not count (spikes, trades beyond the limit, down ticks of a short sale),
// the historical volume profile, scale tiers, sub-penny pricing, the "Ideal"
// benchmark and the market-volume queries of the rest of the engine.

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <string_view>

#include "app/orders/DotOrder.h"
#include "app/orders/MasterOrder.h"
#include "app/tools/strategy/StrategyManager.h"
#include "app/tools/strategy/Strategy_TimeAndSales.h"
#include "libdov/log/BugOut.h"
#include "libdov/pubsub/common/Tarv3Records.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"

namespace qel {

namespace {

// Source name given to each log call of this code.
constexpr const char *kVwapMarketSource = "Strategy_VWAP";
constexpr int32_t kVwapMarketEngineRevision = 295;
// Reports write this many seconds ahead so that queries slightly ahead of the
// data find the latest totals.
constexpr int32_t kVwapMarketAhead = 100;
// 23:59:59, the highest second of the day that still turns into a valid HHMMSS time.
constexpr int32_t kVwapMarketLastTradeTimeOfDay = 86399;
constexpr int32_t kVwapMarketCloseOfAxis = 59400;  // 16:30:00
// A run that began after this time without a market volume at its start has an unknown start, not
// an empty market; see GetMarketVolumeSinceStartOfThisRun().
constexpr int32_t kVwapMarketRunStartLate = 34800; // 09:40:00
// A refused quote snapshot is logged at most this often.
constexpr int32_t kVwapMarketRefusalLogSeconds = 60;
// Stands for "worked out, but no usable price". It differs from 0, which CalculateIdealPrice()
// returns when it has not tried yet, and it is far too small to pass for a price.
constexpr double kVwapMarketNothingUsable = 1e-14;

std::string VwapMarketWhole(double value) { return dov::FormatWholeNumber(value, false); }

// Checks each pair of digits by itself, because a plain range check would let 93060 or 96500
// through and the conversion to seconds would then be wrong. 93059 passes, 240000 does not.
bool VwapMarketIsTimeOfDay(int32_t hhmmss) {
  return hhmmss >= 0 && hhmmss / 10000 <= 23 && hhmmss % 10000 / 100 <= 59 && hhmmss % 100 <= 59;
}

// Clamped first, so a second before midnight becomes 0 and one past the day becomes 23:59:59.
// 34200 gives 93000.
int32_t VwapMarketSecondsToHhmmss(int32_t seconds) {
  return VwapHhmmssOfSeconds(std::clamp(seconds, 0, kVwapMarketLastTradeTimeOfDay));
}

// A price of the feed: a finite number, not negative (0 is "none").
bool VwapMarketIsPrice(double price) { return std::isfinite(price) && price >= 0; }

// The entry a total answers for index i: back over entries below the floor
// or below the entry before, not below index 1.
int32_t VwapMarketWalkBack(const int32_t *values, int32_t i, int32_t floor) {
  // With a floor of 100 and the entries 0, 300, 300, 0, a query at index 3 finds 0, steps back to
  // index 2 and answers 300. A zero that has simply not been written yet therefore does not read
  // as a total that fell.
  i = std::clamp(i, 0, kVwapLastSecondIndex);
  // The test for 2 keeps values[i - 1] inside the array and ends the walk at index 1, whose entry
  // is used even if it is below the floor.
  while (i >= 2 && (values[i] < floor || values[i] < values[i - 1]))
    --i;
  return i;
}

bool VwapMarketIsShortSale(const MasterOrder *parent) {
  if (parent == nullptr)
    return false;
  // The length is compared first, so std::equal cannot read past the five letters. Upper and lower
  // case are treated alike.
  const std::string &side = parent->GetSide();
  return side.size() == 5 && std::equal(side.begin(), side.end(), "SSHRT", [](char a, char b) {
           return std::toupper(static_cast<unsigned char>(a)) == b;
         });
}

// The hundredths of a cent of a quote lie from 3 to 97: the security trades
// below a penny. A small allowance keeps 10.1234 from reading as 10.12339...
bool VwapMarketIsSubPenny(double price) {
  // Written as a negated comparison so that NaN is refused too. The upper bound keeps the product
  // with 10000 well within 64 bits.
  if (!(price > 0) || !std::isfinite(price) || price > 1e9)
    return false;
  // 10.1234 becomes 101234, whose last two digits, 34, say sub-penny. 10.12 becomes 101200 and
  // 10.1299 becomes 101299; 0 and 99 lie outside the range and count as whole cents with noise.
  const int64_t tenThousandths = static_cast<int64_t>(price * 10000 + 1e-4);
  const int64_t hundredthsOfCent = tenThousandths % 100;
  return hundredthsOfCent >= 3 && hundredthsOfCent <= 97;
}

// The number of the "GQ-" item of a customer-extra text (blank-separated
// items "name-value"); the master's quantity stands when the item is absent
// or holds no quantity.
bool VwapMarketGroupQuantity(const std::string &extra, int32_t &quantity, std::string &refusal) {
  // Reads item by item and lets the first one that begins with "GQ-" decide. From "A-1 GQ-1200
  // B-2" it takes 1200. A false result with an empty refusal means there was no such item; with a
  // text in refusal, the item was there but unreadable.
  size_t at = 0;
  while (at < extra.size()) {
    // find() gives npos for the last item, and the minimum turns that into the end of the text.
    const size_t end = std::min(extra.find(' ', at), extra.size());
    const std::string_view item(extra.data() + at, end - at);
    if (item.size() >= 3 && item.substr(0, 3) == "GQ-") {
      const auto read = dov::ReadQuantity32(item.substr(3), "GQ");
      if (!read) {
        refusal = read.error().Describe();
        return false;
      }
      quantity = *read;
      return true;
    }
    // Steps over the blank. After the last item this passes the end of the text, which closes the
    // loop.
    at = end + 1;
  }
  return false;
}

} // namespace

// --- start

void Strategy_VWAP::Start() {
  // A strategy whose adjust window or alert box is open holds still.
  if (m_pOpenDialog != 0)
    return;

  // Everything that belongs to one run starts from nothing, so a second run of the same strategy
  // does not inherit the first run's auction portions, deadline or first child.
  m_run.m_MyVolumeOnOpen = 0;
  m_run.m_MyVolumeOnClose = 0;
  m_run.m_MyVolumeOnClose_ToSend = 0;
  m_run.m_MyVolumeOnClose_Target = 0;
  m_run.m_QuantityIntraDay = 0;
  m_run.m_DeadlineForCompletion_secPastMidnight = 0;
  m_run.m_pFirstChildOfRun = nullptr;
  // The next feed report is the first of this run: it fills the curve back
  // to the run's sync point.
  m_run.SecondIntervalIndex_FirstDataFromTarv3Feed = 0;
  const int32_t now = GetSecondsPastMidnight_Now(m_ClockSkewFromMySlaves);
  // A strategy started before the open counts from 09:30: at 09:15 the start of the run is set to
  // the open, not to the present. The sync point, from which the market curve is filled, begins at
  // the same second.
  m_run.m_StartOfThisRun_secondsPastMidnight = std::max(now, kVwapMarketOpen);
  m_run.m_StrategySyncPointTime_secPastMidnight = m_run.m_StartOfThisRun_secondsPastMidnight;

  if (now > kVwapMarketOpen && now > m_firstSettings.m_StartTimeMinimum_secondsPastMidnight)
    CalcMyCumulativeVolumesAndMonies();
  // Comes after the accounting, so the auction portions are worked out from what is already done.
  CalcVolumeOnOpenAndClose();
  // Copied here because the accounting above is what fills the previously done quantity; taken
  // earlier, the copies would miss fills of a run before this one.
  m_run.m_PreviouslyDoneQuantity_atStart = m_run.m_PreviouslyDoneQuantity;
  m_run.m_PreviouslyDoneQuantity_Previous = m_run.m_PreviouslyDoneQuantity;

  AddToCommentary("--------------------------------------------------------------");
  AddToCommentary("Stratgey Engine rev. %d", kVwapMarketEngineRevision);
  AddToCommentary("######## %s ########. Settings are: %s", m_Name.c_str(), GetSettingsDescription().c_str());

  // Before the open or the template's earliest start the timer moves the
  // strategy on.
  if (now < kVwapMarketOpen || now < m_firstSettings.m_StartTimeMinimum_secondsPastMidnight)
    return;

  int32_t masterOpen = 0;
  if (m_pMasterOrder != nullptr) {
    masterOpen = m_pMasterOrder->GetMasterOpenQuantity();
    // More may be filled than was planned, so the quantity still to send is held at 0 or above.
    const int32_t toSend = std::max(GetRemainingQuantity(), 0);
    std::string forRun;
    if (toSend != m_run.m_MyVolumeForRun) {
      char text[64];
      std::snprintf(text, sizeof text, " my volume for run is %d", m_run.m_MyVolumeForRun);
      forRun = text;
    }
    if (m_run.m_PreviouslyDoneQuantity > 0)
      AddToCommentary("######## %s ########. %d shares were previously done.   %d shares yet to be sent %s",
                      m_Name.c_str(), m_run.m_PreviouslyDoneQuantity, toSend, forRun.c_str());
  }

  double money = 0;
  // Takes a full snapshot and thereby writes the first entries of the curve. The start second and
  // its indexes do not depend on the answer, so they are set even when the snapshot was refused.
  const int32_t volume = SetMarketDataFromQuoteFeed(money);
  m_run.m_StartOfThisRun_minuteIndex = MinuteIndexOf(m_run.m_StartOfThisRun_secondsPastMidnight);
  m_run.m_StartOfThisRun_secondIndex = SecondIndexFrom(m_run.m_StartOfThisRun_secondsPastMidnight);
  // Both figures must be there. After a refused or missing quote they are 0, and the values set
  // earlier, or by a later first report, are left to stand.
  if (money != 0 && volume != 0) {
    m_run.m_MarketVolumeAtStartOfThisRun = volume;
    m_run.m_MarketMoneyAtStartOfThisRun = money;
    // Cleared so that the next good quote after the open becomes the first reference price of this
    // run.
    m_market.m_FirstReferencePrice = 0;
  }

  // Without a record the values are those of an empty quote, so the line below prints zeros and no
  // null pointer is followed.
  const dov::Tarv3Security *record = GetQuoteRecord();
  const dov::SecurityValues quote = record != nullptr ? record->GetValues() : dov::SecurityValues{};
  // Before any volume has traded there is no average, and 0 is shown instead of a division by
  // zero.
  const double startVwap = m_run.m_MarketVolumeAtStartOfThisRun > 0
                               ? m_run.m_MarketMoneyAtStartOfThisRun / m_run.m_MarketVolumeAtStartOfThisRun
                               : 0;
  AddToCommentary(
      "######## %s ########. %s %d %s %s   Bid/Ask/Last = %.2f - %.2f  %dx%d    %.2f.   market volume %s    "
      "VWAP %.4f",
      m_Name.c_str(), m_pMasterOrder != nullptr ? m_pMasterOrder->GetSide().c_str() : "", masterOpen,
      m_pMasterOrder != nullptr ? m_pMasterOrder->GetSymbol().c_str() : "",
      m_pMasterOrder != nullptr ? m_pMasterOrder->GetPriceText().c_str() : "", quote.vBp, quote.vAp, quote.vBz,
      quote.vAz, quote.vLp, VwapMarketWhole(m_run.m_MarketVolumeAtStartOfThisRun).c_str(), startVwap);
  Calculate___m_Duration_Seconds();

  // The start-of-run VWAP against the feed's: from the history when it
  // reaches the start, else the run's own.
  int32_t checkedVolume = m_run.m_MarketVolumeAtStartOfThisRun;
  double checkedMoney = m_run.m_MarketMoneyAtStartOfThisRun;
  // The history stands in for the start only when its last trade lies within 99 seconds of it,
  // before or after. An older history total would be compared with a feed that has moved on.
  if (m_market.m_HistoryCumulativeVolume > 0 &&
      std::abs(m_market.m_HistoryLastTradeTime - m_run.m_StartOfThisRun_secondsPastMidnight) <= 99) {
    checkedVolume = m_market.m_HistoryCumulativeVolume;
    checkedMoney = m_market.m_HistoryCumulativeMoney;
  }
  const double checkedVwap = checkedVolume > 0 ? checkedMoney / checkedVolume : 0;
  // Half a unit of the fourth decimal, the last one printed: smaller differences would show as
  // equal prices. The comparison only writes to the log; it changes no figure.
  if (std::abs(checkedVwap - m_market.m_FeedVWAP) >= 0.00005) {
    BugOutLog(2, kVwapMarketSource, __LINE__, "**********************************************************");
    BugOutLog(
        2, kVwapMarketSource, __LINE__,
        "Strategy_VWAP[%s]::Start() m_MarketVolumeAtStartOfThisRun = %s     m_MarketMoneyAtStartOfThisRun = %s    "
        "VWAP = %.4f",
        m_Name.c_str(), VwapMarketWhole(checkedVolume).c_str(), VwapMarketWhole(checkedMoney).c_str(), checkedVwap);
    BugOutLog(
        2, kVwapMarketSource, __LINE__,
        "Strategy_VWAP[%s]::Start()      Tarv3_VolumeAtStartOfThisRun = %s          Tarv3_MoneyAtStartOfThisRun = "
        "%s    VWAP = %.4f",
        m_Name.c_str(), VwapMarketWhole(m_market.m_FeedCumulativeVolume).c_str(),
        VwapMarketWhole(m_market.m_FeedCumulativeVolume * m_market.m_FeedVWAP).c_str(), m_market.m_FeedVWAP);
  }

  if (m_run.m_PreviouslyDoneQuantity > 0 || m_run.m_PreviouslyDoneOrStillOpenQuantity > 0)
    AddToCommentary(
        "######## %s ########. Previously Done Quantity is %s        Previously Done Or Still Open Quantity "
        "is %s",
        m_Name.c_str(), VwapMarketWhole(m_run.m_PreviouslyDoneQuantity).c_str(),
        VwapMarketWhole(m_run.m_PreviouslyDoneOrStillOpenQuantity).c_str());
  if (m_LogRequested)
    StrategyLog("StrategyEngine[%s]::Start() MarketVolumeAtStartOfThisRun=%s     MarketMoneyAtStartOfThisRun=%s",
                m_Name.c_str(), VwapMarketWhole(m_run.m_MarketVolumeAtStartOfThisRun).c_str(),
                VwapMarketWhole(m_run.m_MarketMoneyAtStartOfThisRun).c_str());

  // A start below 100 seconds past midnight means "not set yet", a rule used throughout this code.
  // A strategy that already has a start keeps it, so a restart does not move the beginning of the
  // strategy.
  if (now > kVwapMarketOpen && m_run.m_StartOfStrategy_secondsPastMidnight < 100) {
    SetStartingData(m_run.m_StartOfThisRun_secondsPastMidnight);
    BugOutLog(2, kVwapMarketSource, __LINE__,
              "Strategy_VWAP::Start() called SetStartingData( %s )  but I should never be here....",
              FormatHHMMSS(m_run.m_StartOfThisRun_secondsPastMidnight).c_str());
  }

  if (m_pMasterOrder != nullptr) {
    // The limit and side are stored for the volume filters and the scale tiers. A short sale
    // becomes a lower-case s, which keeps it apart from the S of an ordinary sale; any other side
    // is its first letter in upper case.
    m_run.m_LimitPrice = m_pMasterOrder->GetLimitPrice();
    const std::string &side = m_pMasterOrder->GetSide();
    if (VwapMarketIsShortSale(m_pMasterOrder))
      m_run.m_Side = 's';
    else if (!side.empty())
      m_run.m_Side = static_cast<char>(std::toupper(static_cast<unsigned char>(side[0])));
  }

  // The history has to leave out the same trades as the live totals, so it is told the side and
  // limit. With the limit filter off it gets 0 for both.
  if (m_firstSettings.IgnoreDownTickVolumeForShorts && m_pManager != nullptr && m_pMasterOrder != nullptr)
    if (Strategy_TimeAndSales *history = m_pManager->GetTimeAndSalesClient())
      history->SetSideAndLimitPriceForIneligibleVolumeCalculation(
          m_pMasterOrder->GetSymbol(), m_firstSettings.IgnoreQuantityOutsideLimitPrice ? m_run.m_Side : 0,
          m_firstSettings.IgnoreQuantityOutsideLimitPrice ? m_run.m_LimitPrice : 0);
}

double Strategy_VWAP::GetStrategyValue() const {
  // The query only keeps its own caches; the object itself is never const.
  return const_cast<Strategy_VWAP *>(this)->GetMarketVWAPSinceStartOfStrategy();
}

// --- scale tiers

void Strategy_VWAP::Scale_Setup() {
  // Outside 2 to 25 tiers nothing is touched, so arrays from an earlier setup stay as they are.
  // The upper parts of this method need a parent as well.
  if (m_firstSettings.Scale_TierCount < 2 || m_firstSettings.Scale_TierCount > 25 || m_pMasterOrder == nullptr)
    return;
  const int32_t tiers = m_firstSettings.Scale_TierCount;
  // The stored side is 0 until Start() has set it; the parent's side is used in that case, so
  // tiers can be set up before the run.
  const bool buy =
      m_run.m_Side == 'B' || (m_run.m_Side == 0 && !m_pMasterOrder->GetSide().empty() &&
                              std::toupper(static_cast<unsigned char>(m_pMasterOrder->GetSide()[0])) == 'B');
  // Tiers below a market parent's zero would be no prices at all.
  const double limit = m_run.m_LimitPrice != 0 ? m_run.m_LimitPrice : m_pMasterOrder->GetLimitPrice();
  // Both lists get exactly one entry per tier, and a repeated setup with fewer tiers leaves no old
  // entries behind.
  m_firstSettings.m_ScalePrices.assign(static_cast<size_t>(tiers), 0);
  m_firstSettings.m_ScaleCumulativeQuantities.assign(static_cast<size_t>(tiers), 0);
  for (int32_t i = 0; i < tiers; ++i) {
    // The first tier trades at the limit and the others move away to the better side. With a limit
    // of 10.00 and a step of 0.05, a buy gets 10.00, 9.95, 9.90 and a sale 10.00, 10.05, 10.10.
    const double price =
        buy ? limit - i * m_firstSettings.Scale_PriceIncrement : limit + i * m_firstSettings.Scale_PriceIncrement;
    // Cut to whole cents, with an allowance for binary fractions (9.95 is 994.99999... cents).
    m_firstSettings.m_ScalePrices[i] = std::trunc(price * 100 + (price >= 0 ? 1e-6 : -1e-6)) / 100;
  }

  const int32_t masterTotal = m_pMasterOrder->GetTotalQuantity();
  int32_t total = masterTotal;
  if (DotOrder *order = m_pMasterOrder->GetOrder()) {
    std::string refusal;
    // A readable group quantity replaces the parent's own total. An unreadable one is logged, and
    // the parent's total stays in force.
    int32_t group = 0;
    if (VwapMarketGroupQuantity(order->GetCustomerExtra(), group, refusal))
      total = group;
    else if (!refusal.empty())
      BugOutLog(1, kVwapMarketSource, __LINE__, "Strategy_VWAP::Scale_Setup()[%s] %s; the order's quantity is used",
                m_Name.c_str(), refusal.c_str());
  }
  // How far the tiers' total lies above the parent's own: a group of 12,000 with a parent of 5,000
  // gives 7,000. It is 0 without a group and negative for a smaller one. The subtraction is done
  // in 64 bits so that it cannot overflow.
  m_firstSettings.m_ScaleQuantityOffset = VwapClampToInt32(int64_t{total} - masterTotal);

  // Small odd-lot parents are sized share by share; others use the security's round lot, or 100
  // while the feed has not reported one.
  const int32_t lot = (m_secondSettings.UseOddLotSizes && masterTotal < m_secondSettings.m_OddLotQuantityThreshold) ? 1
                      : m_secondSettings.m_RoundLotSize > 0 ? m_secondSettings.m_RoundLotSize
                                                            : 100;
  for (int32_t i = 0; i < tiers; ++i) {
    // Places the tier on a scale that ends at 10 whatever the number of tiers: with five tiers h
    // is 2, 4, 6, 8 and 10. The curves below are functions of that position.
    const double h = (i + 1) * 10.0 / tiers;
    double weight = 0;
    switch (m_firstSettings.Scale_TierAllocMethod) {
    case 1:
      // A share in percent. The first of two tiers has h = 5 and a weight of about 17.62; with a
      // total of 10,000 that is 1,761 shares, rounded to 1,800 in lots of 100.
      weight = 0.005 * std::pow(h, 4) - 0.0066 * std::pow(h, 3) + 0.544 * h * h + 0.1768 * h + 0.8333;
      break;
    case 2:
      // Puts more into the early tiers than the curve above: at h = 5 the weight is about 30.24,
      // so 10,000 shares give 3,024 and, rounded, 3,000.
      weight = 0.0185 * std::pow(h, 4) - 0.3124 * std::pow(h, 3) + 2.2932 * h * h - 0.4365 * h + 2.5833;
      break;
    case 3:
      weight = 0.00005 * std::pow(h, 5) - 0.0011 * std::pow(h, 4) + 0.0092 * std::pow(h, 3) - 0.0336 * h * h +
               0.0629 * h - 0.0299;
      break;
    default:
      weight = static_cast<double>(i + 1) / tiers;
      break;
    }
    // The last tier takes the exact total in place of the curve's value, so rounding and the
    // curve's own inexact end can neither lose shares nor add any. An odd total such as 5,050 is
    // kept whole.
    if (i == tiers - 1) {
      m_firstSettings.m_ScaleCumulativeQuantities[i] = total;
      break;
    }
    const int64_t quantity = VwapTruncateToInt32(total * weight / 100);
    // Adding half a lot before the integer division rounds to the nearest lot: (1761 + 50) / 100 *
    // 100 = 1800. The list holds running totals, not the size of each tier.
    m_firstSettings.m_ScaleCumulativeQuantities[i] = VwapClampToInt32((quantity + lot / 2) / lot * lot);
  }

  // The texts are put together only when the trace level will print them.
  if (dov::GetBugOutTraceLevel() > 4) {
    std::string quantities;
    std::string prices;
    char cell[64];
    for (int32_t i = 0; i < tiers; ++i) {
      const int32_t q = m_firstSettings.m_ScaleCumulativeQuantities[i];
      // A tier with no quantity is shown as an underscore, which keeps the columns aligned and
      // sets it apart from a number.
      const std::string text = q == 0 ? std::string("_") : dov::FormatWholeNumber(q, true);
      std::snprintf(cell, sizeof cell, "%9s  ", text.c_str());
      quantities += cell;
      std::snprintf(cell, sizeof cell, "%9.2f  ", m_firstSettings.m_ScalePrices[i]);
      prices += cell;
    }
    BugOutLog(5, kVwapMarketSource, __LINE__, "Strategy_VWAP::Scale_Setup()[%s] Scale Quantity Cume = [[  %s ]]",
              m_Name.c_str(), quantities.c_str());
    BugOutLog(5, kVwapMarketSource, __LINE__, "Strategy_VWAP::Scale_Setup()[%s]  Scale Limit Price = [[  %s ]]",
              m_Name.c_str(), prices.c_str());
  }
}

// --- the quote feed

int32_t Strategy_VWAP::SetMarketDataFromQuoteFeed(double &cumulativeMoney) {
  // Set before the first way out, so the caller has a defined money figure together with a
  // returned volume of 0.
  cumulativeMoney = 0;
  const int32_t now = GetSecondsPastMidnight_Now(m_ClockSkewFromMySlaves);
  // Once the run has finished, the feed is followed for five more seconds and then ignored, so the
  // finished run's curve stops growing. A finish of 100 or less means there is none yet.
  if (m_RunFinishSeconds > 100 && now > m_RunFinishSeconds + 5)
    return 0;
  const dov::Tarv3Security *record = GetQuoteRecord();
  if (record == nullptr)
    return 0;
  const dov::SecurityValues &quote = record->GetValues();

  // The snapshot is taken whole or not at all: a negative count or a price
  // that is no price would bend the curve for the rest of the day.
  const char *refused = nullptr;
  // A round lot of 0 is allowed here and replaced further down. An average is required only once
  // there is volume, because before the first trade the feed has none to give; prices of 0 pass as
  // "none".
  if (quote.VWv < 0)
    refused = "negative cumulative volume";
  else if (quote.BBu < 0)
    refused = "negative round lot";
  else if (!VwapMarketIsPrice(quote.vWap) || (quote.VWv > 0 && !(quote.vWap > 0)))
    refused = "no VWAP for the volume";
  else if (!VwapMarketIsPrice(quote.vLp) || !VwapMarketIsPrice(quote.vBp) || !VwapMarketIsPrice(quote.vAp))
    refused = "price out of range";
  if (refused != nullptr) {
    // Logs the first refusal, then one a minute. The last test covers a clock that was set back:
    // without it, the log would be silent until the old time came round again.
    if (m_MarketRefusalLogTime == 0 || now - m_MarketRefusalLogTime >= kVwapMarketRefusalLogSeconds ||
        now < m_MarketRefusalLogTime) {
      m_MarketRefusalLogTime = now;
      BugOutLog(1, kVwapMarketSource, __LINE__,
                "Strategy_VWAP::SetMarketDataFromQuoteFeed[%s]() quote of %s refused (%s): VWv=%d vWap=%g BBu=%d "
                "Bid=%g Ask=%g Last=%g",
                m_Name.c_str(), record->Symbol(), refused, quote.VWv, quote.vWap, quote.BBu, quote.vBp, quote.vAp,
                quote.vLp);
    }
    // The same answer as for a missing record. Nothing has been written by now, so the curve, the
    // prices and the open flag keep their last good values.
    return 0;
  }

  // Taken from the first report that names a lot and then kept, so the rounding of order sizes
  // does not change during the day.
  if (quote.BBu > 0 && m_secondSettings.m_RoundLotSize == 0)
    m_secondSettings.m_RoundLotSize = quote.BBu;
  // The curve counts the feed's VWAP volume in whole round lots, as the
  // security reports it, so that odd lots never move the schedule.
  const int32_t lot = quote.BBu > 0 ? quote.BBu : 100;
  // Integer division cuts to whole lots: 12,345 with a lot of 100 gives 12,300.
  const int32_t volume = quote.VWv / lot * lot;

  // Only reports how far the feed is behind. The time is checked as HHMMSS first, since a
  // malformed one would give a meaningless lag.
  if (quote.vLt > 0 && VwapMarketIsTimeOfDay(quote.vLt)) {
    const int32_t lag = now - VwapSecondsOfHhmmss(quote.vLt);
    if (dov::GetBugOutTraceLevel() > 19 && lag > 30 && now > m_market.m_NextLagLogTime) {
      BugOutLog(4, kVwapMarketSource, __LINE__,
                "Strategy_VWAP::SetMarketDataFromQuoteFeed[%s]() Symbol: %6s   CumVWAPVolume: %12s   mdLastTradeTime = "
                "%d      lagging by %d seconds.",
                m_Name.c_str(), record->Symbol(), VwapMarketWhole(volume).c_str(), quote.vLt, lag);
      // The wait grows with the lag: 50 seconds behind is logged again after 10 seconds, 500
      // seconds behind after 100.
      m_market.m_NextLagLogTime = now + lag / 5;
    }
  }

  m_market.m_FeedCumulativeVolume = volume;
  m_market.m_FeedVWAP = quote.vWap;
  // Made from the volume already cut to lots, so that money divided by volume gives the feed's own
  // average again.
  const double money = volume * quote.vWap;
  const double last = quote.vLp;
  const int32_t tick = quote.vTk;

  if (volume > 0) {
    // Remembered before the flag can change, so the report that opens the market is not tested for
    // a spike; its volume may hold the whole opening auction.
    const bool wasOpen = m_market.m_MarketIsOpen;
    if (!m_market.m_MarketIsOpen && quote.vOp > 0 && std::isfinite(quote.vOp))
      m_market.m_MarketIsOpen = true;
    // While the price is beyond the limit, the volume is already being set aside by the limit
    // total. Counting it as a spike too would take the same shares off twice. The call must come
    // before the curve is written, because it measures the jump against the total stored there.
    if (wasOpen && m_market.m_OutsideLimitBaseline == 0)
      SetVolumeIgnoredBecauseOfSpike(now, volume);
    SetMarketCumulativeData(now, volume, money);
    // Follows the market curve because it carries its own total up to that curve's last index.
    SetVolumeOutsideOfMyLimitPrice(now, volume, last);
    UpdateDownTickVolume(now, volume, tick);
  }

  // Outside the volume test, so prices are kept even while nothing has traded.
  UpdateMinutePriceRange(now, last);
  SetSecondQuote(now, quote.vBp, quote.vAp, last);

  const double bid = quote.vBp;
  const double ask = quote.vAp;
  double reference = 0;
  // The last price counts only when it lies within the quote; otherwise the midpoint is used. With
  // 10.00 bid, 10.04 asked and a last of 10.10, the reference is 10.02.
  if (bid > 0 && last > 0 && last >= bid && last <= ask)
    reference = last;
  else if (bid > 0 && ask > 0)
    reference = (bid + ask) / 2;
  // With a one-sided or empty quote and no usable midpoint, the earlier reference price stays.
  if (reference > 0) {
    m_market.m_ReferencePrice = reference;
    if (m_market.m_FirstReferencePrice == 0 && now > kVwapMarketOpen)
      m_market.m_FirstReferencePrice = reference;
  }

  cumulativeMoney = money;
  return volume;
}

// Writes one report into the curve in this order: compare with the start of the run, lower the
// curve if the feed went down, fill back on the first report, close the gap since the last report,
// then write this second and the seconds ahead. Each step relies on the totals left by the one
// before.
void Strategy_VWAP::SetMarketCumulativeData(int32_t seconds, int32_t cumulativeVolume, double cumulativeMoney) {
  if (cumulativeVolume < 1 || !std::isfinite(cumulativeMoney) || !m_perSecond.m_MarketCumulativeVolume ||
      !m_perSecond.m_MarketCumulativeMoney)
    return;
  int32_t *volumes = m_perSecond.m_MarketCumulativeVolume.get();
  double *monies = m_perSecond.m_MarketCumulativeMoney.get();
  // Index of this report on the axis, used for both arrays so that volume and money of a second
  // always belong together.
  const int32_t s = SecondIndexFrom(seconds);

  const int32_t sinceRunStart = seconds - m_run.m_StartOfThisRun_secondsPastMidnight;
  // Looks only at the first minute or so of a run, when the market's average can hardly have
  // moved. An average of 10.20 now against 10.00 at the start differs by 0.20, more than 1 % of
  // 10.20, and is logged; no figure is changed.
  if (sinceRunStart >= 30 && sinceRunStart <= 90) {
    const double startVwap = m_run.m_MarketVolumeAtStartOfThisRun > 0
                                 ? m_run.m_MarketMoneyAtStartOfThisRun / m_run.m_MarketVolumeAtStartOfThisRun
                                 : 0;
    const double vwapNow = cumulativeMoney / cumulativeVolume;
    if (std::abs(startVwap - vwapNow) > 0.01 * vwapNow) {
      BugOutLog(2, kVwapMarketSource, __LINE__,
                "Strategy_VWAP[%s]::SetMarketCumulativeData(%s, %s, %s) !!! Start-of-Run's Market VWAP may be "
                "incorrect. VWAP_now = %.4f   at start =  %.4f  (%s / %s)",
                m_Name.c_str(), FormatHHMMSS(seconds).c_str(), VwapMarketWhole(cumulativeVolume).c_str(),
                VwapMarketWhole(cumulativeMoney).c_str(), vwapNow, startVwap,
                VwapMarketWhole(m_run.m_MarketMoneyAtStartOfThisRun).c_str(),
                VwapMarketWhole(m_run.m_MarketVolumeAtStartOfThisRun).c_str());
      if (m_LogRequested)
        StrategyLog("StrategyEngine[%s]::SetMarketCumulativeData(%s, %s, %s) !!! Start-of-Run's Market VWAP may be "
                    "incorrect. VWAP_now = %.4f   at start =  %.4f  (%s / %s)",
                    m_Name.c_str(), FormatHHMMSS(seconds).c_str(), VwapMarketWhole(cumulativeVolume).c_str(),
                    VwapMarketWhole(cumulativeMoney).c_str(), vwapNow, startVwap,
                    VwapMarketWhole(m_run.m_MarketMoneyAtStartOfThisRun).c_str(),
                    VwapMarketWhole(m_run.m_MarketVolumeAtStartOfThisRun).c_str());
    }
  }

  // A cumulative total can fall when the feed corrects itself. The check needs an earlier report
  // to compare with and is made only while running.
  if (m_State == kRunning && m_run.m_LastMarketDataIndex >= 0) {
    const int32_t last = std::min(m_run.m_LastMarketDataIndex, kVwapLastSecondIndex);
    // Widened before subtracting, so the difference of two large totals cannot overflow.
    const int64_t volumeDifference = int64_t{cumulativeVolume} - volumes[last];
    const double moneyDifference = cumulativeMoney - monies[last];
    const double previousVwap = volumes[last] > 0 ? monies[last] / volumes[last] : 0;
    const double currentVwap = cumulativeMoney / cumulativeVolume;
    bool stepDown = false;
    if (volumeDifference < 0) {
      stepDown = true;
      BugOutLog(2, kVwapMarketSource, __LINE__,
                "Strategy_VWAP[%s]::SetMarketCumulativeData() !!! Volume Step-Down !!! from %s to %s  a difference of "
                "%s    previousVWAP: %.5f  currentVWAP: %.5f",
                m_Name.c_str(), VwapMarketWhole(volumes[last]).c_str(), VwapMarketWhole(cumulativeVolume).c_str(),
                VwapMarketWhole(static_cast<double>(volumeDifference)).c_str(), previousVwap, currentVwap);
      if (m_LogRequested)
        StrategyLog("---Strategy_VWAP[%s]::SetMarketCumulativeData() !!! Volume Step-Down !!! from %s to %s  a "
                    "difference of %s",
                    m_Name.c_str(), VwapMarketWhole(volumes[last]).c_str(), VwapMarketWhole(cumulativeVolume).c_str(),
                    VwapMarketWhole(static_cast<double>(volumeDifference)).c_str());
    }
    // A cent of tolerance, as money is a product of floating-point numbers. Volume and money are
    // judged apart: a corrected price can lower the money while the volume still rises.
    if (moneyDifference < -0.01) {
      stepDown = true;
      BugOutLog(2, kVwapMarketSource, __LINE__,
                "Strategy_VWAP[%s]::SetMarketCumulativeData() !!! Money Step-Down !!! from %s to %s  a difference of "
                "%s    previousVWAP: %.5f  currentVWAP: %.5f",
                m_Name.c_str(), VwapMarketWhole(monies[last]).c_str(), VwapMarketWhole(cumulativeMoney).c_str(),
                VwapMarketWhole(moneyDifference).c_str(), previousVwap, currentVwap);
      if (m_LogRequested)
        StrategyLog("---Strategy_VWAP[%s]::SetMarketCumulativeData() !!! Money Step-Down !!! from %s to %s  a "
                    "difference of %s",
                    m_Name.c_str(), VwapMarketWhole(monies[last]).c_str(), VwapMarketWhole(cumulativeMoney).c_str(),
                    VwapMarketWhole(moneyDifference).c_str());
    }
    if (stepDown) {
      // The seconds written ahead of the last report are lowered as well:
      // left high, a later second would read above the feed's total.
      const int32_t through = std::min(last + kVwapMarketAhead, kVwapLastSecondIndex);
      // Takes the same amount off every second, so volumes between two earlier seconds stay what
      // they were. A drop from 50,000 to 49,000 lowers each entry by 1,000; entries below that
      // stop at 0.
      for (int32_t i = 1; i <= through; ++i) {
        if (volumeDifference < 0)
          volumes[i] = VwapClampToInt32(std::max<int64_t>(volumes[i] + volumeDifference, 0));
        if (moneyDifference < 0)
          monies[i] = std::max(monies[i] + moneyDifference, 0.0);
      }
    }
  }

  // Start() sets this index to 0, so the branch runs once per run, on its first report.
  if (m_run.SecondIntervalIndex_FirstDataFromTarv3Feed < 1) {
    m_run.SecondIntervalIndex_FirstDataFromTarv3Feed = s;
    m_run.m_LastMarketDataIndex = s;
    const int32_t sync = m_run.m_StrategySyncPointTime_secPastMidnight;
    // Without this the seconds from the sync point up to now would be 0, and a query there would
    // take the whole day's volume as traded since. They get the first known totals instead.
    if (sync > 100 && sync < seconds) {
      int32_t from = SecondIndexFrom(sync);
      const int32_t ninetyBack = SecondIndexFrom(seconds - 90);
      // Soon after the sync point the fill reaches back 90 seconds, provided nothing stands there:
      // with a sync at 36000 and a report at 36020 it begins at 35930.
      if (seconds - sync < 90 && volumes[ninetyBack] == 0)
        from = ninetyBack;
      for (int32_t i = from; i <= s; ++i) {
        volumes[i] = cumulativeVolume;
        monies[i] = cumulativeMoney;
      }
    }
    StrategyLog("StrategyEngine[%s]::SetMarketCumulativeData(%s, CumeVol=%s, CumeMoney=%s) is first data from Tarv3 "
                "Feed.",
                m_Name.c_str(), FormatHHMMSS(seconds).c_str(), VwapMarketWhole(cumulativeVolume).c_str(),
                VwapMarketWhole(cumulativeMoney).c_str());
    // Filled in only if Start() found no figures of its own, as happens when its snapshot had no
    // volume or was refused.
    if (m_run.m_MarketVolumeAtStartOfThisRun == 0) {
      m_run.m_MarketVolumeAtStartOfThisRun = cumulativeVolume;
      m_run.m_MarketMoneyAtStartOfThisRun = cumulativeMoney;
      StrategyLog("StrategyEngine[%s]::SetMarketCumulativeData(%s,..) set    MarketVolumeAtStartOfThisRun=%s     "
                  "MarketMoneyAtStartOfThisRun=%s",
                  m_Name.c_str(), FormatHHMMSS(seconds).c_str(), VwapMarketWhole(cumulativeVolume).c_str(),
                  VwapMarketWhole(cumulativeMoney).c_str());
    }
  }

  if (m_run.m_LastMarketDataIndex < s) {
    // Carries the last total over seconds without a report. Entries written ahead by the last
    // report are already right; those beyond still hold 0 and are raised here. Beginning at 1
    // keeps the look at i - 1 inside the array.
    for (int32_t i = std::max(m_run.m_LastMarketDataIndex, 1); i <= s; ++i)
      if (volumes[i] < volumes[i - 1]) {
        volumes[i] = volumes[i - 1];
        monies[i] = monies[i - 1];
      }
    m_run.m_LastMarketDataIndex = s;
  }

  // The next report overwrites these entries from its own second on. Until then, a query with a
  // clock slightly ahead of the feed reads the latest total and not 0.
  const int32_t through = std::min(s + kVwapMarketAhead, kVwapLastSecondIndex);
  for (int32_t i = s; i <= through; ++i) {
    volumes[i] = cumulativeVolume;
    monies[i] = cumulativeMoney;
  }
}

void Strategy_VWAP::SetVolumeIgnoredBecauseOfSpike(int32_t seconds, int32_t cumulativeVolume) {
  // Volume from before the run or outside the session is no concern of the run's schedule.
  if (seconds < kVwapMarketOpen || seconds > kVwapMarketClose || seconds < m_run.m_StartOfThisRun_secondsPastMidnight)
    return;
  if (m_State != kStartPending && m_State != kRunning && m_State != kPausedState)
    return;
  if (m_secondSettings.VolumeIncrementToIgnore <= 0 || !m_perSecond.m_SpikeIgnoredCumulativeVolume ||
      !m_perSecond.m_MarketCumulativeVolume)
    return;
  // The run's first report has nothing before it to jump from: measured
  // against an empty curve the whole day's volume would read as one spike.
  if (m_run.SecondIntervalIndex_FirstDataFromTarv3Feed < 1)
    return;
  const int32_t s = SecondIndexFrom(seconds);
  // The latest total at or before this second. Taking the smaller index avoids an entry later than
  // the report.
  const int32_t stored =
      m_perSecond.m_MarketCumulativeVolume[std::clamp(std::min(m_run.m_LastMarketDataIndex, s), 0, s)];
  if (stored <= 0)
    return;
  const int64_t increment = int64_t{cumulativeVolume} - stored;
  if (increment <= 0 || increment <= m_secondSettings.VolumeIncrementToIgnore)
    return;
  // Only the part above the allowed step is ignored: with a step of 50,000, a jump of 80,000 sets
  // 30,000 aside and still lets 50,000 count.
  const int64_t ignored = increment - m_secondSettings.VolumeIncrementToIgnore;
  int32_t *spikes = m_perSecond.m_SpikeIgnoredCumulativeVolume.get();
  // Booked one second early, so that a query for this second already has it. The seconds since the
  // previous spike get the old total first, which keeps the array rising without holes.
  const int32_t before = std::max(s - 1, 0);
  for (int32_t i = std::max(m_market.m_LastSpikeIndex, 0) + 1; i < before; ++i)
    spikes[i] = m_market.m_SpikeIgnoredTotal;
  m_market.m_LastSpikeIndex = before;
  m_market.m_SpikeIgnoredTotal = VwapClampToInt32(m_market.m_SpikeIgnoredTotal + ignored);
  // Nothing is written past this index, which is why the readers of this array limit their index
  // to the last spike.
  spikes[m_market.m_LastSpikeIndex] = m_market.m_SpikeIgnoredTotal;
  StrategyLog(
      "StrategyEngine[%s]::SetVolumeIgnoredBecauseOfSpike(...) Ignored %d shares of %d delta for %d shares total",
      m_Name.c_str(), static_cast<int32_t>(ignored), static_cast<int32_t>(increment), m_market.m_SpikeIgnoredTotal);
}

void Strategy_VWAP::SetVolumeOutsideOfMyLimitPrice(int32_t seconds, int32_t cumulativeVolume, double lastPrice) {
  // Volume is set aside only within the run and only for a parent with a limit; a limit of 0 means
  // a market order, which no price can be beyond.
  if (m_run.m_StartOfThisRun_secondsPastMidnight < 100 || seconds < m_run.m_StartOfThisRun_secondsPastMidnight)
    return;
  if (seconds < kVwapMarketOpen || seconds > kVwapMarketClose || m_run.m_LimitPrice == 0)
    return;
  if (m_State != kStartPending && m_State != kRunning && m_State != kPausedState)
    return;
  // No trade price says nothing about the limit.
  if (!(lastPrice > 0) || !m_perSecond.m_OutsideLimitCumulativeVolume)
    return;
  int32_t *totals = m_perSecond.m_OutsideLimitCumulativeVolume.get();
  const int32_t s = SecondIndexFrom(seconds);
  const int32_t lastData = std::clamp(m_run.m_LastMarketDataIndex, 0, kVwapLastSecondIndex);
  // A buy is shut out above its limit, any other side below it. At the limit itself the order can
  // still trade, so that volume counts.
  const bool beyond = m_run.m_Side == 'B' ? lastPrice > m_run.m_LimitPrice : lastPrice < m_run.m_LimitPrice;
  // A finished run opens no new stretch outside the limit, but a stretch already open is still
  // closed below.
  const bool outside = beyond && (m_RunFinishSeconds <= 100 || seconds < m_RunFinishSeconds);

  // Keeps the running total over the seconds since the last report, so that
  // any second up to the last one reads the total as of then.
  auto carryTo = [&](int32_t through) {
    for (int32_t i = std::max(m_market.m_LastOutsideLimitIndex, 0) + 1; i <= std::min(through, kVwapLastSecondIndex);
         ++i)
      totals[i] = m_market.m_OutsideLimitTotal;
  };

  // The baseline is the volume at which the price went beyond the limit, plus 1, so that 0 can
  // mean "inside". Shares traded up to this report are not set aside; what follows is.
  if (outside && m_market.m_OutsideLimitBaseline == 0) {
    m_market.m_OutsideLimitBaseline = VwapClampToInt32(int64_t{cumulativeVolume} + 1);
  } else if (m_market.m_OutsideLimitBaseline != 0) {
    // Undoes the added 1: with a baseline of 10,001 and a report of 10,400, 10,400 - 10,001 + 1 =
    // 400 shares were traded while the price was outside.
    const int64_t added = int64_t{cumulativeVolume} - m_market.m_OutsideLimitBaseline + 1;
    // The volume went back by more than a little, so nothing is booked. The baseline stays and
    // later reports are measured from it, which keeps the corrected shares from being counted a
    // second time.
    if (added < -2) {
      StrategyLog("StrategyEngine[%s]::SetVolumeOutsideOfMyLimitPrice(%s, %s, %.2f) !!!!-Cume Volume Reduction-!!! "
                  "from %s  to  %s",
                  m_Name.c_str(), FormatHHMMSS(seconds).c_str(), VwapMarketWhole(cumulativeVolume).c_str(), lastPrice,
                  VwapMarketWhole(m_market.m_OutsideLimitBaseline - 1).c_str(),
                  VwapMarketWhole(cumulativeVolume).c_str());
      return;
    }
    // The older seconds have to be filled with the old total before it grows; afterwards they
    // would show shares that had not been traded by then.
    carryTo(s);
    // A reduction of a share or two is noise; the total never goes down.
    if (added > 0)
      m_market.m_OutsideLimitTotal = VwapClampToInt32(m_market.m_OutsideLimitTotal + added);
    // Still outside, measuring goes on from here. Back inside, the stretch is closed; the shares
    // since the last report were added above, because the price was outside when they began.
    m_market.m_OutsideLimitBaseline = outside ? VwapClampToInt32(int64_t{cumulativeVolume} + 1) : 0;
    for (int32_t i = s; i <= lastData; ++i)
      totals[i] = m_market.m_OutsideLimitTotal;
  }
  // Also run when nothing was added, so the total reaches the market curve's last second and a
  // query does not meet an unwritten 0.
  carryTo(lastData);
  m_market.m_LastOutsideLimitIndex = lastData;
}

void Strategy_VWAP::UpdateDownTickVolume(int32_t seconds, int32_t cumulativeVolume, int32_t tickIndicator) {
  // The previous values are saved and replaced before any check can leave the method. Reports that
  // are not counted still move the reference, so the first counted one is not measured from a
  // volume long past.
  const int32_t previousIndicator = m_run.m_LastTickIndicator;
  const int32_t previousVolume = m_run.m_DownTickLastVolume;
  m_run.m_LastTickIndicator = tickIndicator;
  m_run.m_DownTickLastVolume = cumulativeVolume;
  if (m_run.m_StartOfStrategy_secondsPastMidnight < 100 || seconds < kVwapMarketOpen || seconds > kVwapMarketClose)
    return;
  if (m_State != kStartPending && m_State != kRunning && m_State != kPausedState)
    return;
  if (!m_perSecond.m_DownTickCumulativeVolume)
    return;
  // A report marked 2 counts as down only when the report directly before it was marked 1.
  const bool downTick = tickIndicator == 1 || (tickIndicator == 2 && previousIndicator == 1);
  // The first report counted has no earlier one to measure from.
  if (downTick && m_DownTickLastIndex > 0 && cumulativeVolume > previousVolume)
    m_run.m_DownTickRunningTotal =
        VwapClampToInt32(int64_t{m_run.m_DownTickRunningTotal} + cumulativeVolume - previousVolume);
  // The total is written on every report, not only on down ticks, so that
  // the curve holds it through the present however long ago the last down
  // tick was.
  int32_t *totals = m_perSecond.m_DownTickCumulativeVolume.get();
  const int32_t s = SecondIndexFrom(seconds);
  // Fills the seconds without a report, with each at least as high as the one before. The loop
  // begins at index 1 or later, so i - 1 is a valid entry.
  for (int32_t i = std::max(m_DownTickLastIndex, 0) + 1; i < s; ++i)
    totals[i] = std::max(totals[i], totals[i - 1]);
  // Written ahead like the market curve. Otherwise a query slightly in the future would take off
  // too little.
  const int32_t through = std::min(s + kVwapMarketAhead, kVwapLastSecondIndex);
  for (int32_t i = s; i <= through; ++i)
    totals[i] = m_run.m_DownTickRunningTotal;
  m_DownTickLastIndex = s;
}

void Strategy_VWAP::UpdateMinutePriceRange(int32_t seconds, double lastPrice) {
  // A price of 0 means none and is kept out, or it would become the low of its minute.
  if (lastPrice == 0 || !std::isfinite(lastPrice))
    return;
  const int32_t minute = MinuteIndexOf(seconds);
  const float price = static_cast<float>(lastPrice);
  // An entry of 0 is an empty minute, so the first price of a minute becomes high, low and last at
  // once.
  if (m_perMinute.m_MinuteHigh[minute] == 0 || m_perMinute.m_MinuteHigh[minute] < price)
    m_perMinute.m_MinuteHigh[minute] = price;
  if (m_perMinute.m_MinuteLow[minute] == 0 || m_perMinute.m_MinuteLow[minute] > price)
    m_perMinute.m_MinuteLow[minute] = price;
  m_perMinute.m_MinuteLast[minute] = price;
}

void Strategy_VWAP::SetSecondQuote(int32_t seconds, double bid, double ask, double lastPrice) {
  if (m_perSecond.m_LastPriceBySecond) {
    const int32_t s = SecondIndexFrom(seconds);
    const float price = static_cast<float>(lastPrice);
    // This second always takes the new price, even one that was written ahead from an earlier
    // quote.
    m_perSecond.m_LastPriceBySecond[s] = price;
    // Stretches the price over the next seconds, but stops at the first one that has a price and
    // short of the last index, so known prices are not overwritten.
    for (int32_t i = s + 1;
         i < s + kVwapMarketAhead && i < kVwapLastSecondIndex && m_perSecond.m_LastPriceBySecond[i] == 0; ++i)
      m_perSecond.m_LastPriceBySecond[i] = price;
  }
  m_run.m_LastPrice = lastPrice;
  // A crossed or one-sided quote would give a negative spread; it is stored as 0.
  m_run.m_Spread = ask - bid > 0 ? ask - bid : 0;
}

// --- the historical volume profile

int32_t Strategy_VWAP::BuildHistoricalVolumeArrays() {
  // Rebuilt from nothing each time, so calling this twice does not add the history up twice.
  m_perMinute.m_HistoricalAverageVolumeByMinute.fill(0);
  m_perMinute.m_HistoricalCumulativeVolumeByMinute.fill(0);
  const int32_t now = GetSecondsPastMidnight_Now(m_ClockSkewFromMySlaves);
  const std::string symbol = m_pMasterOrder != nullptr ? m_pMasterOrder->GetSymbol() : std::string();

  // The history may fill the curve up to the run's sync point; from there on, the seconds belong
  // to the feed.
  int32_t maxIndex = m_run.m_StrategySyncPointTime_secPastMidnight > 100
                         ? SecondIndexFrom(m_run.m_StrategySyncPointTime_secPastMidnight)
                         : 0;
  // If the feed reported before the sync point, the limit moves down to its first report, so that
  // clearing and refilling below cannot wipe out live data.
  if (m_run.SecondIntervalIndex_FirstDataFromTarv3Feed > 5 &&
      m_run.SecondIntervalIndex_FirstDataFromTarv3Feed < maxIndex) {
    maxIndex = m_run.SecondIntervalIndex_FirstDataFromTarv3Feed;
    StrategyLog("StrategyEngine::BuildHistoricalVolumeArrays[%s]() history built BEFORE First-Data-from-Tarv3-feed.   "
                "maxSecondIntervalIndex2use=%d     SecondIntervalIndex_FirstDataFromTarv3Feed=%d",
                m_Name.c_str(), maxIndex, m_run.SecondIntervalIndex_FirstDataFromTarv3Feed);
  }
  // Without a sync point or a feed report the whole axis is open to the history.
  if (maxIndex < 1)
    maxIndex = kVwapSecondsPerArray - 1;
  // Entries below this bound are written; the axis ends at 27000.
  const int32_t bound = std::min(maxIndex, kVwapLastSecondIndex + 1);

  const Strategy_TnS_IntervalDay *today = nullptr;
  int32_t lowDate = 0, highDate = 0;
  int64_t lowVolume = 0, highVolume = 0;
  bool ignoreLow = false, ignoreHigh = false;
  if (m_run.m_pHistory != nullptr) {
    int64_t total = 0;
    int32_t days = 0;
    // First pass over the days: today is picked out for the curve, and each past day is summed to
    // find the quietest and the busiest. Negative volumes count as 0.
    for (const auto &[date, day] : m_run.m_pHistory->m_IntervalDays) {
      if (!day)
        continue;
      if (date == m_run.m_Date_YYYYMMDD) {
        today = day.get();
        continue;
      }
      int64_t volume = 0;
      for (const Strategy_TnS_Interval &interval : day->m_Intervals)
        volume += std::max(interval.m_Volume, 0);
      if (days == 0 || volume < lowVolume) {
        lowVolume = volume;
        lowDate = date;
      }
      if (days == 0 || volume > highVolume) {
        highVolume = volume;
        highDate = date;
      }
      total += volume;
      ++days;
    }
    // With eight days or more both extremes are left out in any case. With four to seven, each
    // goes only if it is far off: for an average of 1,000,000, a low of 500,000 or less and a high
    // of 2,000,000 or more. With fewer days every one is needed.
    if (days >= 8) {
      ignoreLow = ignoreHigh = true;
    } else if (days >= 4) {
      const int64_t average = total / days;
      ignoreLow = lowVolume * 2 <= average;
      ignoreHigh = highVolume >= average * 2;
    }
    if (ignoreLow || ignoreHigh)
      BugOutLog(2, kVwapMarketSource, __LINE__,
                "Strategy_VWAP::BuildHistoricalVolumeArrays[%s]() history ignored for %d with vol=%d   and   %d with "
                "vol=%d",
                m_Name.c_str(), ignoreLow ? lowDate : 0, ignoreLow ? VwapClampToInt32(lowVolume) : 0,
                ignoreHigh ? highDate : 0, ignoreHigh ? VwapClampToInt32(highVolume) : 0);
  }

  // Today's intervals fill the curve up to the feed's part.
  if (m_perSecond.m_MarketCumulativeVolume && m_perSecond.m_MarketCumulativeMoney) {
    int32_t *volumes = m_perSecond.m_MarketCumulativeVolume.get();
    double *monies = m_perSecond.m_MarketCumulativeMoney.get();
    // Clears only below the bound; what the feed wrote from there on stays.
    for (int32_t i = 0; i < bound; ++i) {
      volumes[i] = 0;
      monies[i] = 0;
    }
    if (today != nullptr) {
      const int32_t length = today->m_IntervalSeconds;
      // The stored count is held to the array's size, so a damaged count cannot lead the loop past
      // its end.
      const int32_t count = std::clamp(today->m_NumberOfIntervals, 0, kTnSIntervalsPerDay);
      int64_t runningVolume = 0;
      double runningMoney = 0;
      int32_t previousIndex = 0;
      int64_t previousVolume = 0;
      double previousMoney = 0;
      for (int32_t k = 0; k < count && length > 0; ++k) {
        const Strategy_TnS_Interval &interval = today->m_Intervals[k];
        // Computed in 64 bits and capped at 16:30:00, so neither a long interval length nor a high
        // k can leave the axis.
        const int32_t time =
            static_cast<int32_t>(std::min<int64_t>(kVwapAxisStart + int64_t{k} * length, kVwapMarketCloseOfAxis));
        // Intervals are in time order, so the first one in the future ends the loop.
        if (time > now)
          break;
        // A bad interval is left out, and the running totals simply go on from the one before it.
        // The last test keeps the total within what the 32-bit curve can hold.
        if (interval.m_Volume < 0 || !std::isfinite(interval.m_Money) || interval.m_Money < 0 ||
            runningVolume + interval.m_Volume > std::numeric_limits<int32_t>::max()) {
          BugOutLog(1, kVwapMarketSource, __LINE__,
                    "Strategy_VWAP::BuildHistoricalVolumeArrays[%s]() interval %d of today refused: volume %d money %g",
                    m_Name.c_str(), k, interval.m_Volume, static_cast<double>(interval.m_Money));
          continue;
        }
        // Thirty seconds are taken off before the minute is chosen, so an interval stamped
        // 10:00:00 belongs to 09:59. The past days below use the same shift, which keeps both on
        // one axis.
        const int32_t minute = MinuteIndexOf(time - 30);
        if (interval.m_Low > 0)
          m_perMinute.m_MinuteLow[minute] = interval.m_Low;
        if (interval.m_High > 0)
          m_perMinute.m_MinuteHigh[minute] = interval.m_High;
        if (interval.m_Last > 0)
          m_perMinute.m_MinuteLast[minute] = interval.m_Last;
        runningVolume += interval.m_Volume;
        runningMoney += interval.m_Money;
        const int32_t si = SecondIndexFrom(time);
        if (si < bound) {
          // Spreads an interval's volume evenly over its seconds: from 1,000 at index 60 to 1,600
          // at index 120, index 90 gets 1,000 + 600 * 30 / 60 = 1,300. If two intervals fall on
          // one second the span is 0, but then the loop has no turn and nothing is divided.
          const int32_t span = si - previousIndex;
          for (int32_t j = previousIndex + 1; j < si; ++j)
            if (volumes[j] == 0) {
              volumes[j] =
                  static_cast<int32_t>(previousVolume + (runningVolume - previousVolume) * (j - previousIndex) / span);
              monies[j] = previousMoney + std::floor((runningMoney - previousMoney) * (j - previousIndex) / span);
            }
          // Replaces the entry only with a higher total, so the curve cannot step down at the end
          // of an interval.
          if (volumes[si] < runningVolume) {
            volumes[si] = static_cast<int32_t>(runningVolume);
            monies[si] = runningMoney;
          }
          previousIndex = si;
          previousVolume = runningVolume;
          previousMoney = runningMoney;
        }
        // Remembers the last interval that had trades, even past the bound. Start() compares this
        // time with the start of its run to decide whether the history may be used for the check.
        if (interval.m_Volume > 0) {
          m_market.m_HistoryLastTradeTime = std::min(time, kVwapMarketLastTradeTimeOfDay);
          m_market.m_HistoryCumulativeVolume = static_cast<int32_t>(runningVolume);
          m_market.m_HistoryCumulativeMoney = runningMoney;
        }
      }
      StrategyLog("StrategyEngine[%s]::BuildHistoricalVolumeArrays() %s    as of %s the cume Volume = %s  and the cume "
                  "money = %s  with AvgPrice of %.4f",
                  m_Name.c_str(), symbol.c_str(), FormatHHMMSS(m_market.m_HistoryLastTradeTime).c_str(),
                  VwapMarketWhole(m_market.m_HistoryCumulativeVolume).c_str(),
                  VwapMarketWhole(m_market.m_HistoryCumulativeMoney).c_str(),
                  m_market.m_HistoryCumulativeVolume > 0
                      ? m_market.m_HistoryCumulativeMoney / m_market.m_HistoryCumulativeVolume
                      : 0.0);
    }
  }

  // Past days: each interval smoothed over its neighbours, summed by minute.
  std::array<int64_t, kVwapMinutesPerArray> sums{};
  int32_t historyDays = 0;
  if (m_run.m_pHistory != nullptr) {
    for (const auto &[date, day] : m_run.m_pHistory->m_IntervalDays) {
      // The days left out above are skipped again by date, and so is today, which is no past day
      // yet.
      if (!day || date == m_run.m_Date_YYYYMMDD || (ignoreLow && date == lowDate) || (ignoreHigh && date == highDate))
        continue;
      ++historyDays;
      const int32_t count = std::clamp(day->m_NumberOfIntervals, 0, kTnSIntervalsPerDay);
      const int32_t length = day->m_IntervalSeconds;
      if (length <= 0)
        continue;
      for (int32_t k = 0; k < count; ++k) {
        int64_t sum = 0;
        int32_t n = 0;
        // Averages up to 22 neighbouring intervals, from 11 before to 10 after, so one large trade
        // in the past does not make a sharp peak in the schedule. At either end of the day fewer
        // exist, and n counts those really used; it is at least 1.
        for (int32_t j = std::max(k - 11, 0); j <= std::min(k + 10, count - 1); ++j) {
          sum += std::max(day->m_Intervals[j].m_Volume, 0);
          ++n;
        }
        const int64_t time = std::min<int64_t>(kVwapAxisStart + int64_t{k} * length, kVwapMarketCloseOfAxis);
        sums[MinuteIndexOf(static_cast<int32_t>(time) - 30)] += sum / n;
      }
    }
  }
  // A single past day is no profile, so with fewer than two the averages stay 0.
  if (historyDays > 1)
    for (int32_t m = 0; m <= kVwapLastMinuteIndex; ++m)
      m_perMinute.m_HistoricalAverageVolumeByMinute[m] = VwapClampToInt32(sums[m] / historyDays);
  // The running sum is kept in 64 bits and cut only when stored, so one clamped minute does not
  // spoil the minutes after it.
  int64_t running = 0;
  for (int32_t m = 0; m <= kVwapLastMinuteIndex; ++m) {
    running += m_perMinute.m_HistoricalAverageVolumeByMinute[m];
    m_perMinute.m_HistoricalCumulativeVolumeByMinute[m] = VwapClampToInt32(running);
  }
  // The profile divides by this minute's total.
  if (m_perMinute.m_HistoricalCumulativeVolumeByMinute[441] == 0)
    m_perMinute.m_HistoricalCumulativeVolumeByMinute[441] = 1;

  // Today's quotes by second, from the open up to the second before now.
  if (m_run.m_pHistory != nullptr) {
    auto found = m_run.m_pHistory->m_Days.find(m_run.m_Date_YYYYMMDD);
    if (found != m_run.m_pHistory->m_Days.end() && found->second) {
      const Strategy_TnS_Day &day = *found->second;
      // Stops before the present second, which may still be changing, and within the day's array.
      // Before the open the loop does not run.
      const int32_t end = std::min(now - kVwapAxisStart, kTnSLastSecondIndex + 1);
      for (int32_t i = kVwapOpenSecondIndex; i < end; ++i) {
        const Strategy_TnS_Second &second = day.m_Seconds[i];
        // A second whose prices are no prices is left out of the replay.
        if (!VwapMarketIsPrice(second.m_BidPrice) || !VwapMarketIsPrice(second.m_AskPrice) ||
            !VwapMarketIsPrice(second.m_LastPrice))
          continue;
        // Goes through the same method as live quotes, so after the replay the last price and the
        // spread are those of the latest good second.
        SetSecondQuote(kVwapAxisStart + i, second.m_BidPrice, second.m_AskPrice, second.m_LastPrice);
      }
    }
  }

  if (m_run.m_StartOfStrategy_secondsPastMidnight >= 100 && now > kVwapMarketOpen) {
    BugOutLog(2, kVwapMarketSource, __LINE__,
              "Strategy_VWAP::BuildHistoricalVolumeArrays() SetStartingData( %s ) called from here..",
              FormatHHMMSS(m_run.m_StartOfStrategy_secondsPastMidnight).c_str());
    // Set again after the rebuild, because the figures belonging to the strategy's start are read
    // from a curve that has just been rewritten.
    SetStartingData(m_run.m_StartOfStrategy_secondsPastMidnight);
    // True when the strategy began before this run, as after a restart, or when no run has a start
    // yet. The market totals at the strategy's start then come from the rebuilt curve, since no
    // live report of this run reaches back that far.
    if (m_run.m_StartOfStrategy_secondsPastMidnight < m_run.m_StartOfThisRun_secondsPastMidnight ||
        m_run.m_StartOfThisRun_secondsPastMidnight < 100) {
      const int32_t at = std::clamp(m_run.m_StartOfStrategyIndex, 0, kVwapLastSecondIndex);
      if (m_perSecond.m_MarketCumulativeVolume && m_perSecond.m_MarketCumulativeMoney) {
        m_run.m_MarketVolumeAtStartOfStrategy = m_perSecond.m_MarketCumulativeVolume[at];
        m_run.m_MarketMoneyAtStartOfStrategy = m_perSecond.m_MarketCumulativeMoney[at];
      }
      StrategyLog("StrategyEngine[%s]::BuildHistoricalVolumeArrays() MarketVolumeAtStartOfStrategy=%s   "
                  "MarketMoneyAtStartOfStrategy=%s   AvgPrice=%.4f",
                  m_Name.c_str(), VwapMarketWhole(m_run.m_MarketVolumeAtStartOfStrategy).c_str(),
                  VwapMarketWhole(m_run.m_MarketMoneyAtStartOfStrategy).c_str(),
                  m_run.m_MarketVolumeAtStartOfStrategy > 0
                      ? m_run.m_MarketMoneyAtStartOfStrategy / m_run.m_MarketVolumeAtStartOfStrategy
                      : 0.0);
    }
  }

  m_market.m_HistoryBuilt = true;
  StrategyLog("StrategyEngine[%s]::BuildHistoricalVolumeArrays() %s   %d history days, average daily volume %s, volume "
              "so far (%s) today %s",
              m_Name.c_str(), symbol.c_str(), historyDays,
              VwapMarketWhole(m_perMinute.m_HistoricalCumulativeVolumeByMinute[kVwapLastMinuteIndex]).c_str(),
              FormatHHMMSS(now).c_str(), VwapMarketWhole(GetMarketVolumeAt(now)).c_str());
  // The accounting runs last, on the finished minute and second arrays, and its result is passed
  // on to the caller.
  return CalcMyCumulativeVolumesAndMonies();
}

// --- the "Ideal" benchmark

void Strategy_VWAP::RequestSalesDetailFor_Ideal_Price_Benchmark() {
  // Set on the first call so that the timer may call again without sending a second request.
  if (m_run.m_IdealPriceRequested)
    return;
  m_run.m_IdealPriceRequested = true;
  // Covers the whole strategy when its start is known, not just the latest run, because the
  // benchmark is compared with all of the parent's fills.
  const int32_t from = m_run.m_StartOfStrategy_secondsPastMidnight >= 100 ? m_run.m_StartOfStrategy_secondsPastMidnight
                                                                          : m_run.m_StartOfThisRun_secondsPastMidnight;
  // One second of margin on either side, so trades in the first and last second are included: a
  // start at 36000 asks from 95959, a finish at 57600 up to 160001.
  const int32_t start = VwapMarketSecondsToHhmmss(from - 1);
  const int32_t end = VwapMarketSecondsToHhmmss(m_RunFinishSeconds + 1);
  StrategyLog("StrategyEngine[%s]::RequestSalesDetailFor_Ideal_Price_Benchmark() ", m_Name.c_str());
  if (m_pManager == nullptr || m_pMasterOrder == nullptr)
    return;
  Strategy_TimeAndSales *client = m_pManager->GetTimeAndSalesClient();
  if (client == nullptr)
    return;
  const std::string &symbol = m_pMasterOrder->GetSymbol();
  Strategy_TnS_Security *store = m_run.m_pHistory != nullptr ? m_run.m_pHistory : client->FindSecurity(symbol);
  // The store answers one request at a time. Clearing the day under a
  // request still outstanding would leave the benchmark nothing to match:
  // the timer asks again once the store is idle.
  if (store->IsBusy()) {
    BugOutLog(2, kVwapMarketSource, __LINE__,
              "Strategy_VWAP[%s]::RequestSalesDetailFor_Ideal_Price_Benchmark() %s is busy; asked again when idle",
              m_Name.c_str(), symbol.c_str());
    // Taking the mark back is what allows the next call to get past the check at the top; the
    // waiting flag records that such a call is due.
    m_run.m_IdealPriceRequested = false;
    m_IdealRequestWaiting = true;
    return;
  }
  m_IdealRequestWaiting = false;
  // Only reached with an idle store, so no answer still on its way can mix with the data of the
  // new request.
  store->ClearDay(m_run.m_Date_YYYYMMDD);
  client->UnsubscribeTrades(symbol);
  const bool shortSale = VwapMarketIsShortSale(m_pMasterOrder);
  // The request uses the same filters as the run. A benchmark made of trades the strategy was told
  // to leave alone would be out of its reach. Side 0 and limit 0 mean no limit filter.
  const bool skipDownTicks = m_firstSettings.IgnoreDownTickVolumeForShorts && shortSale;
  const char side = m_firstSettings.IgnoreQuantityOutsideLimitPrice ? (shortSale ? 's' : m_run.m_Side) : 0;
  const double limit = m_firstSettings.IgnoreQuantityOutsideLimitPrice ? m_run.m_LimitPrice : 0;
  if (client->RequestSalesDetail(symbol, start, end, skipDownTicks, side, limit) == nullptr)
    BugOutLog(2, kVwapMarketSource, __LINE__,
              "Strategy_VWAP[%s]::RequestSalesDetailFor_Ideal_Price_Benchmark() %s is busy; no request made",
              m_Name.c_str(), symbol.c_str());
}

double Strategy_VWAP::CalculateIdealPrice() {
  if (m_pMasterOrder == nullptr)
    return 0;
  Strategy_TnS_Security *store = m_run.m_pHistory;
  if (store == nullptr && m_pManager != nullptr)
    if (Strategy_TimeAndSales *client = m_pManager->GetTimeAndSalesClient())
      store = client->FindSecurity(m_pMasterOrder->GetSymbol());
  // A busy store may hold half an answer. The 0 says "not yet", and the caller can try again.
  if (store == nullptr || store->IsBusy())
    return 0;
  const int32_t now = GetSecondsPastMidnight_Now(m_ClockSkewFromMySlaves);
  // At most one attempt a minute. A clock that was set back does not block it, because the attempt
  // is then later than the present time.
  if (m_IdealPriceLastAttempt != 0 && now >= m_IdealPriceLastAttempt && now - m_IdealPriceLastAttempt < 60)
    return 0;
  m_IdealPriceLastAttempt = now;

  const bool buy = m_run.m_Side == 'B';
  const int32_t executed = m_pMasterOrder->GetExecutedQuantity();
  // Matches exactly as many shares as the parent executed, so the ideal price and the own average
  // stand for the same size.
  int64_t remaining = executed;
  int64_t matched = 0;
  double matchedMoney = 0;
  AddToCommentary("~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~");
  AddToCommentary("Ideal Price based on:");
  // Uses up one price level trade by trade and takes only part of the last trade. Having executed
  // 500, with 300 traded at 10.00 and 400 at 10.01, it takes 300 and 200, which makes 5,002 / 500
  // = 10.004.
  auto take = [&](const Strategy_TnS_PriceLevel &level, int32_t number) {
    for (const auto &[quantity, hhmmss] : level.m_Trades) {
      if (remaining <= 0)
        return;
      if (quantity <= 0)
        continue;
      const int64_t used = std::min<int64_t>(quantity, remaining);
      const double price = level.m_PriceCents / 100.0;
      matched += used;
      matchedMoney += used * price;
      remaining -= used;
      AddToCommentary(buy ? "        best price trade:        Buy %5d  at %5.2f    %02d:%02d:%02d  #%d"
                          : "        best price trade:       Sell %5d  at %5.2f    %02d:%02d:%02d  #%d",
                      static_cast<int32_t>(used), price, hhmmss / 10000, hhmmss / 100 % 100, hhmmss % 100, number);
    }
  };
  int32_t number = 0;
  // A buy starts at the front of the levels and any other side at the back, so the best price for
  // that side comes first. This relies on the levels being ordered by rising price.
  if (buy) {
    for (auto it = store->m_PriceLevels.begin(); it != store->m_PriceLevels.end() && remaining > 0; ++it)
      take(it->second, ++number);
  } else {
    for (auto it = store->m_PriceLevels.rbegin(); it != store->m_PriceLevels.rend() && remaining > 0; ++it)
      take(it->second, ++number);
  }

  // Divided by what was matched and not by what was executed: if the stored trades run out first,
  // the average is still a true price.
  const double ideal = matched > 0 ? matchedMoney / matched : 0;
  const double ownMoney = m_pMasterOrder->GetExecutedValue();
  const double ownAverage = executed > 0 ? ownMoney / executed : 0;
  // The negated comparisons also catch NaN. The tiny marker is stored as well as returned, so an
  // attempt that found nothing can be told from none at all.
  if (!(ideal > 0.02) || !(ownAverage > 0.02) || !std::isfinite(ideal) || !std::isfinite(ownAverage)) {
    m_run.m_IdealPrice = kVwapMarketNothingUsable;
    return kVwapMarketNothingUsable;
  }
  AddToCommentary("Ideal Price durring this strategy: %7.4f    --vs--    our avg Price: %7.4f", ideal, ownAverage);
  // With an ideal of 10.004 and an own average of 10.05 over 500 shares, the gap is 0.046 * 500 =
  // $23.00, about 0.46 % of the 5,025 spent. The own money cannot be 0 here, as its average has
  // passed the check above.
  m_run.m_IdealPriceDollarGap = std::abs(ideal - ownAverage) * executed;
  m_run.m_IdealPriceGapPercent = m_run.m_IdealPriceDollarGap / ownMoney * 100;
  AddToCommentary("Ideal Price total dollar gap was $%.2f     which is %.4f%% of total money",
                  m_run.m_IdealPriceDollarGap, m_run.m_IdealPriceGapPercent);
  m_run.m_IdealPrice = ideal;
  return ideal;
}

// --- sub-penny pricing

char Strategy_VWAP::Get_isSubPennyPricing() {
  // A configured step between 0 and 1 settles the answer without a quote; a step of exactly 1 does
  // not.
  if (m_secondSettings.AggressivenessAdjustment_PriceIncrement > 0 &&
      m_secondSettings.AggressivenessAdjustment_PriceIncrement < 1)
    return 'Y';
  const dov::Tarv3Security *record = GetQuoteRecord();
  if (record == nullptr)
    return '?';
  const double bid = record->GetValues().vBp;
  const double ask = record->GetValues().vAp;
  // One side of the quote is enough. The answer '?' means undecided, with no record or an empty
  // quote, and must not be read as 'N'.
  if (VwapMarketIsSubPenny(bid) || VwapMarketIsSubPenny(ask)) {
    BugOutLog(2, kVwapMarketSource, __LINE__,
              "Strategy_VWAP::Get_isSubPennyPricing[%s] Sub-Penny-Pricing = %c      %s  Bid=%.4f  Ask=%.4f",
              m_Name.c_str(), 'Y', record->Symbol(), bid, ask);
    return 'Y';
  }
  if (bid == 0 && ask == 0)
    return '?';
  return 'N';
}

// --- market queries

namespace {

// A finished run is measured to its finish and a live one to the present, so the figures of a
// finished run stop moving.
int32_t VwapMarketEnd(Strategy_VWAP &s) {
  return s.m_RunFinishSeconds > 0 ? s.m_RunFinishSeconds : s.GetSecondsPastMidnight_Now(s.m_ClockSkewFromMySlaves);
}

// Tells whether any filter is on at all. Without one, the ineligible volume is 0 and the arrays
// need not be read.
bool VwapMarketCountsIneligible(const Strategy_VWAP &s) {
  return s.m_firstSettings.IgnoreDownTickVolumeForShorts || s.m_firstSettings.IgnoreQuantityOutsideLimitPrice ||
         s.m_firstSettings.IgnoreVolumeSpikes || s.m_secondSettings.VolumeIncrementToIgnore > 0;
}

// Spikes are counted if either the switch is on or a step to ignore has been set.
bool VwapMarketCountsSpikes(const Strategy_VWAP &s) {
  return s.m_firstSettings.IgnoreVolumeSpikes || s.m_secondSettings.VolumeIncrementToIgnore > 0;
}

// The queries use the lot as the floor for walking back: a total smaller than one lot is taken as
// not yet meaningful.
int32_t VwapMarketOrderLot(Strategy_VWAP &s) {
  if (s.m_secondSettings.UseOddLotSizes && s.m_pMasterOrder != nullptr &&
      s.m_pMasterOrder->GetTotalQuantity() < s.m_secondSettings.m_OddLotQuantityThreshold)
    return 1;
  return s.m_secondSettings.m_RoundLotSize > 0 ? s.m_secondSettings.m_RoundLotSize : 100;
}

} // namespace

// Adds up to three running totals, each for a filter that is switched on, all read as of the same
// second.
int32_t Strategy_VWAP::GetIneligibleVolumeAsOf(int32_t seconds) {
  if (m_run.m_LastMarketDataIndex < 0 || !VwapMarketCountsIneligible(*this))
    return 0;
  if (!m_perSecond.m_DownTickCumulativeVolume || !m_perSecond.m_OutsideLimitCumulativeVolume ||
      !m_perSecond.m_SpikeIgnoredCumulativeVolume)
    return 0;
  const int32_t i = SecondIndexFrom(seconds);
  // The floor for each walk back; an unwritten 0 or an entry that dips is passed over in favour of
  // the last sound total.
  const int32_t lot = VwapMarketOrderLot(*this);
  int64_t sum = 0;
  if (m_firstSettings.IgnoreDownTickVolumeForShorts)
    sum += m_perSecond
               .m_DownTickCumulativeVolume[VwapMarketWalkBack(m_perSecond.m_DownTickCumulativeVolume.get(), i, lot)];
  if (m_firstSettings.IgnoreQuantityOutsideLimitPrice)
    sum += m_perSecond.m_OutsideLimitCumulativeVolume[VwapMarketWalkBack(
        m_perSecond.m_OutsideLimitCumulativeVolume.get(), i, lot)];
  // Limited to the last spike first, because the array holds nothing after it.
  if (VwapMarketCountsSpikes(*this))
    sum += m_perSecond.m_SpikeIgnoredCumulativeVolume[VwapMarketWalkBack(
        m_perSecond.m_SpikeIgnoredCumulativeVolume.get(), std::min(m_market.m_LastSpikeIndex, i), lot)];
  // Summed in 64 bits and cut to 32 at the end, since three large totals together may not fit.
  return VwapClampToInt32(sum);
}

int32_t Strategy_VWAP::GetIneligibleVolumeBetween(int32_t fromSeconds, int32_t toSeconds) {
  // Subtracts two readings made by the same rules, so a filter that is off cancels out on both
  // sides.
  return VwapClampToInt32(int64_t{GetIneligibleVolumeAsOf(toSeconds)} - GetIneligibleVolumeAsOf(fromSeconds));
}

int32_t Strategy_VWAP::GetIneligibleVolumeSince(int32_t seconds) {
  if (m_run.m_LastMarketDataIndex < 0 || !VwapMarketCountsIneligible(*this))
    return 0;
  if (!m_perSecond.m_DownTickCumulativeVolume || !m_perSecond.m_OutsideLimitCumulativeVolume ||
      !m_perSecond.m_SpikeIgnoredCumulativeVolume)
    return 0;
  // Unlike the query above, this one compares entries directly, without walking back, and lets
  // each filter add only a positive difference. One total that dipped cannot reduce what the
  // others found.
  const int32_t i = SecondIndexFrom(seconds);
  int64_t sum = 0;
  if (m_firstSettings.IgnoreDownTickVolumeForShorts) {
    const int64_t d = int64_t{m_perSecond.m_DownTickCumulativeVolume[SecondIndexFrom(VwapMarketEnd(*this))]} -
                      m_perSecond.m_DownTickCumulativeVolume[i];
    if (d > 0)
      sum += d;
  }
  // A time at or after the last carried second has nothing outside the limit since, and reading
  // further would meet entries not yet written.
  const int32_t lastOutside = std::clamp(m_market.m_LastOutsideLimitIndex, 0, kVwapLastSecondIndex);
  if (m_firstSettings.IgnoreQuantityOutsideLimitPrice && i < lastOutside) {
    const int64_t d = int64_t{m_perSecond.m_OutsideLimitCumulativeVolume[lastOutside]} -
                      m_perSecond.m_OutsideLimitCumulativeVolume[i];
    if (d > 0)
      sum += d;
  }
  // A time after the last spike has no spike volume since; the array holds
  // nothing past that second to subtract.
  const int32_t lastSpike = std::clamp(m_market.m_LastSpikeIndex, 0, kVwapLastSecondIndex);
  if (VwapMarketCountsSpikes(*this) && i <= lastSpike) {
    const int64_t d =
        int64_t{m_perSecond.m_SpikeIgnoredCumulativeVolume[lastSpike]} - m_perSecond.m_SpikeIgnoredCumulativeVolume[i];
    if (d > 0)
      sum += d;
  }
  return VwapClampToInt32(sum);
}

int32_t Strategy_VWAP::GetEligibleMarketVolume(int32_t fromSeconds) {
  if (m_run.m_LastMarketDataIndex < 0)
    return 0;
  const int32_t end = VwapMarketEnd(*this);
  // A start later than the end is moved to the end, so asking about a time after the finish gives
  // 0.
  const int32_t from = std::min(fromSeconds, end);
  // With 100,000 shares at the start and 160,000 at the end, and ineligible totals of 5,000 and
  // 12,000, the result is 60,000 - 7,000 = 53,000. It is held at 0, as the two kinds of total may
  // be written at slightly different seconds.
  const int64_t volume = int64_t{GetMarketVolumeAt(end)} - GetMarketVolumeAt(from) -
                         (int64_t{GetIneligibleVolumeAsOf(end)} - GetIneligibleVolumeAsOf(from));
  return VwapClampToInt32(std::max<int64_t>(volume, 0));
}

int32_t Strategy_VWAP::GetMarketVolumeSinceStartOfThisRun() {
  if (m_run.m_LastMarketDataIndex < 0)
    return 0;
  // Late in the morning a start volume of 0 means it was never learned, and subtracting it would
  // report the whole day as this run's volume. Close to the open, 0 can be the true figure.
  if (m_run.m_MarketVolumeAtStartOfThisRun == 0 && m_run.m_StartOfThisRun_secondsPastMidnight > kVwapMarketRunStartLate)
    return 0;
  return VwapClampToInt32(int64_t{GetMarketVolumeAt(VwapMarketEnd(*this))} - m_run.m_MarketVolumeAtStartOfThisRun);
}

int32_t Strategy_VWAP::GetMarketVolumeSinceStartOfStrategy() {
  if (m_run.m_LastMarketDataIndex < 0)
    return 0;
  // Measures up to the present second, whereas the average below stops at the finish of the run.
  const int64_t volume = int64_t{GetMarketVolumeAt(GetSecondsPastMidnight_Now(m_ClockSkewFromMySlaves))} -
                         GetMarketVolumeAtStartOfStrategy();
  return VwapClampToInt32(std::max<int64_t>(volume, 0));
}

double Strategy_VWAP::GetMarketVWAPSinceStartOfStrategy() {
  if (m_run.m_LastMarketDataIndex < 0)
    return 0;
  const int32_t end = VwapMarketEnd(*this);
  const int64_t volume = int64_t{GetMarketVolumeAt(end)} - GetMarketVolumeAtStartOfStrategy();
  if (volume <= 0)
    return 0;
  // The average of just the trades since the start: from 100,000 shares and 1,000,000 in money to
  // 300,000 and 3,020,000 gives 2,020,000 / 200,000 = 10.10.
  const double vwap = (GetMarketMoneyAt(end) - GetMarketMoneyAtStartOfStrategy()) / static_cast<double>(volume);
  return std::isfinite(vwap) ? vwap : 0;
}

int32_t Strategy_VWAP::GetEligibleMarketVolumeAtMinute(int32_t minutesAfter0930) {
  if (m_run.m_LastMarketDataIndex < 0 || !m_perSecond.m_OutsideLimitCumulativeVolume ||
      !m_perSecond.m_SpikeIgnoredCumulativeVolume)
    return 0;
  // Minute 30 is 34200 + 1800 = 36000, or 10:00. The product is formed in 64 bits and held within
  // the day, so an extreme minute cannot overflow.
  const int32_t second =
      VwapClampToInt32(std::clamp<int64_t>(kVwapMarketOpen + int64_t{minutesAfter0930} * 60, 0, 86400));
  const int32_t i = SecondIndexFrom(second);
  int64_t volume = GetMarketVolumeAt(second);
  // With the down-tick filter on, the helper already takes off each filter in use, so the other
  // two must not be subtracted again; the other branch handles them one by one.
  if (m_firstSettings.IgnoreDownTickVolumeForShorts) {
    volume -= GetIneligibleVolumeBetween(kVwapMarketOpen, second);
  } else {
    if (m_firstSettings.IgnoreQuantityOutsideLimitPrice)
      volume -= m_perSecond.m_OutsideLimitCumulativeVolume[i];
    // The same limit to the last spike as in the other queries. With no spike so far the index is
    // held at 0 or above.
    if (VwapMarketCountsSpikes(*this))
      volume -= m_perSecond.m_SpikeIgnoredCumulativeVolume[std::clamp(std::min(m_market.m_LastSpikeIndex, i), 0,
                                                                      kVwapLastSecondIndex)];
  }
  return VwapClampToInt32(volume);
}

double Strategy_VWAP::GetMarketVWAPAtMinute(int32_t minutesAfter0930) {
  if (m_run.m_LastMarketDataIndex < 0)
    return 0;
  const int32_t second =
      VwapClampToInt32(std::clamp<int64_t>(kVwapMarketOpen + int64_t{minutesAfter0930} * 60, 0, 86400));
  const double money = GetMarketMoneyAt(second) - GetMarketMoneyAtStartOfStrategy();
  const int64_t volume = int64_t{GetMarketVolumeAt(second)} - GetMarketVolumeAtStartOfStrategy();
  // A minute before the strategy's start has no money or volume of its own and gives 0, not a
  // negative average.
  if (!(money > 0) || volume <= 0)
    return 0;
  return money / static_cast<double>(volume);
}

double Strategy_VWAP::GetParticipationRatio() {
  if (m_run.m_LastMarketDataIndex < 0)
    return 0;
  // Shares bought in the opening auction are taken out, so the ratio speaks of trading during the
  // day only.
  const int64_t own = int64_t{GetMyExecutedQuantity()} - m_run.m_MyVolumeOnOpen_Done;
  int64_t market = GetMarketVolumeSinceStartOfStrategy();
  // The market side counts what the strategy was allowed to follow: 50,000 shares less 10,000
  // ineligible leave 40,000, and 5,000 own shares make 0.125. Without a known start there is
  // nothing to measure from, and the volume stays whole.
  if (m_run.m_StartOfStrategy_secondsPastMidnight >= 100)
    market -= GetIneligibleVolumeSince(m_run.m_StartOfStrategy_secondsPastMidnight);
  if (own < 1 || market < 1)
    return 0;
  // Own fills can be known before the feed shows them in its volume, so the ratio is held at 1.
  return std::min(static_cast<double>(own) / static_cast<double>(market), 1.0);
}

} // namespace qel
