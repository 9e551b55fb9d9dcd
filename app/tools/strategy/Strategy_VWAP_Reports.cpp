/*
 * Keeps the figures a run is measured from and turns the state of the run into text.
 * SetStartingData fixes the start and then moves the sync point to the start of the run;
 * OnStrategyAdjustment moves the sync point again, to the present moment, when a change asks for
 * it. Both work on m_run, and the settings paragraph and the report read it later, so the order in
 * which its fields are set decides what the texts say. The report is built whole in memory, and
 * WriteSummaryFile then puts it on disk under the parent's name.
 */
#include "app/tools/strategy/Strategy_VWAP.h"

// VWAP: the reference points of a run (the start of the strategy, the sync
// point, the market at the start), the sending of a pending adjustment, and
// the descriptions of the strategy: its settings in one paragraph and its
// summary report with the summary file.

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "app/foundation/SettingsTable.h"
#include "app/marketdata/securities/AtomicFile.h"
#include "app/marketdata/securities/Security.h"
#include "app/orders/DotOrder.h"
#include "app/orders/MasterOrder.h"
#include "app/tools/strategy/StrategyManager.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"

namespace qel {

namespace {

constexpr const char *kVwapReportsSource = "Strategy_VWAP_Reports";
// A start within this many seconds of the start of the run is the run's own
// start, not a restart.
constexpr int32_t kVwapReportsInitialStartWindow = 59;
// Used, and written back to the settings, when the ChildOrderLimit setting is empty.
constexpr int32_t kVwapReportsDefaultChildOrderLimit = 5000;
// Read as text so that a value that is no count stays as the trader wrote it.
constexpr TextSettingRow kChildOrderLimitRow = TextRow("Strategy", "ChildOrderLimit");
// The entries of the ignored-volume curves cleared before the start of a run.
constexpr int32_t kVwapReportsClearedSeconds = 10;
// The router's type-X record must fit this many characters.
constexpr const char *kVwapReportsAdjustOpen = "\t<Adjust";
// The record sent for an adjustment is header, opening, attributes, this closing and the record's
// end, joined with nothing between them. The attribute text therefore has to bring its own blank
// after the tag name.
constexpr const char *kVwapReportsAdjustClose = " />\n";
constexpr const char *kVwapReportsRecordClose = "</Strategy_VWAP>\n x";
// The en dash of the Windows-1252 code page: the summary file is read by the
// desk's spreadsheets in that code page.
constexpr const char *kVwapReportsDash = "\x96";
// Has to equal the number of tab-ended cells in an order row of the report. Changing the order
// columns without this number would shift the fills on the lines where the orders have run out.
constexpr int kVwapReportsOrderColumns = 6;
// Marks the change of a benchmark's reference in the trace, to be found at a
// glance.
constexpr const char *kVwapReportsHashes = "#%#%#%#%#%#%#%#%#%#%#%#%#%#%#%#%#%#%#%#%#%#%#";

// The attribute lets the compiler check the arguments against the format string: the format is
// parameter 1 and the values begin at parameter 2.
std::string VwapReportsFormat(const char *format, ...) __attribute__((format(printf, 1, 2)));

// Formats in two passes, so no text is cut at a fixed buffer size. The first pass only measures,
// the second writes. For "%d cents" with 12 the measured length is 8, the buffer gets 9 characters
// and is then trimmed back to 8.
std::string VwapReportsFormat(const char *format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  // The measuring pass uses up its argument list, so the writing pass needs a copy taken
  // beforehand. Each of the two lists has its own va_end.
  va_copy(again, args);
  const int length = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string text;
  // A negative length means a formatting error; like a length of zero it gives an empty string.
  if (length > 0) {
    // vsnprintf writes a closing null, so the buffer is one longer than the text until the second
    // resize takes it off again.
    text.resize(static_cast<size_t>(length) + 1);
    std::vsnprintf(text.data(), text.size(), format, again);
    text.resize(static_cast<size_t>(length));
  }
  va_end(again);
  return text;
}

std::string VwapReportsWhole(double value) { return dov::FormatWholeNumber(value, false); }

// An HHMMSS time as seconds past midnight (times from the router's fills).
// Raised for the duration of an operation so that a call back into it from
// the operations it calls does nothing.
class VwapReportsBusy {
public:
  explicit VwapReportsBusy(int32_t &counter) : m_counter(counter) { ++m_counter; }
  // Lowering the counter here covers each way out of the guarded method, early returns and
  // exceptions included.
  ~VwapReportsBusy() { --m_counter; }
  // A copy would lower the counter a second time without having raised it, and the operation would
  // look free while still running.
  VwapReportsBusy(const VwapReportsBusy &) = delete;
  VwapReportsBusy &operator=(const VwapReportsBusy &) = delete;

private:
  // Held by reference, so the counter must outlive the guard. Each guarded operation has its own
  // counter: an adjustment holds m_AdjustmentBusy and can still call SetStrategySyncPointTime,
  // which tests m_SyncPointBusy.
  int32_t &m_counter;
};

// The symbol of the strategy's security, else of its parent.
std::string VwapReportsSymbolOf(const Strategy &strategy) {
  std::string symbol = strategy.GetSymbol();
  if (symbol.empty() && strategy.GetMasterOrder() != nullptr)
    symbol = strategy.GetMasterOrder()->GetSymbol();
  return symbol;
}

// A name that may become part of a file name in the strategies' folder.
bool VwapReportsIsSafeFileName(const std::string &name) {
  // An empty name, either kind of slash and a double dot anywhere are refused, so "A..B" fails as
  // well. An embedded null is refused because a path handed on as a C string would end there and
  // name another file.
  return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
         name.find("..") == std::string::npos && name.find('\0') == std::string::npos;
}

} // namespace

// --- start data and the sync point

void Strategy_VWAP::SetStartingData(int32_t secondsPastMidnight) {
  // Chooses between two kinds of start. Near the start of the run the strategy takes over the
  // figures already recorded for the run; otherwise they are looked up for the given time. Both
  // ways then meet in the same reset, sync point and limit setting. A time equal to the present
  // start returns at once, so repeating a call does not clear the counters.
  int32_t t = secondsPastMidnight;
  if (t == m_run.m_StartOfStrategy_secondsPastMidnight)
    return;
  if (t < kVwapMarketOpen)
    t = kVwapMarketOpen;
  m_RunStartSeconds = t;

  // Widened to 64 bits before subtracting, so that no pair of times can overflow. With a run that
  // began at 36000 (10:00:00), a start of 36059 is 59 seconds away and still initial, while 36060
  // is a restart; the window reaches equally far to the earlier side.
  const int64_t fromStartOfRun = int64_t{t} - m_run.m_StartOfThisRun_secondsPastMidnight;
  if (fromStartOfRun >= -kVwapReportsInitialStartWindow && fromStartOfRun <= kVwapReportsInitialStartWindow) {
    // The start becomes the run's own second and not t, and time, indexes, volume and money are
    // taken over together. Mixing t with the run's market figures would measure the benchmark from
    // two different moments.
    m_run.m_StartOfStrategy_secondsPastMidnight = m_run.m_StartOfThisRun_secondsPastMidnight;
    m_run.m_StartOfStrategy_minuteIndex = m_run.m_StartOfThisRun_minuteIndex;
    m_run.m_StartOfStrategyIndex = m_run.m_StartOfThisRun_secondIndex;
    m_run.m_MarketVolumeAtStartOfStrategy = m_run.m_MarketVolumeAtStartOfThisRun;
    m_run.m_MarketMoneyAtStartOfStrategy = m_run.m_MarketMoneyAtStartOfThisRun;
    BugOutLog(4, kVwapReportsSource, __LINE__,
              "Strategy_VWAP::SetStartingData(%d) [%s] Initial Start.   Market-Volume-At-Start-Of-Strategy = %s    "
              "Market-Money-At-Start-Of-Strategy = %s",
              t, FormatHHMMSS(m_run.m_StartOfStrategy_secondsPastMidnight).c_str(),
              VwapReportsWhole(m_run.m_MarketVolumeAtStartOfStrategy).c_str(),
              VwapReportsWhole(m_run.m_MarketMoneyAtStartOfStrategy).c_str());
  } else {
    BugOutLog(4, kVwapReportsSource, __LINE__,
              "Strategy_VWAP::SetStartingData(%d) [%s] Re-Start.   start of this run is %s", t, FormatHHMMSS(t).c_str(),
              FormatHHMMSS(m_run.m_StartOfThisRun_secondsPastMidnight).c_str());
    StrategyLog("Strategy_VWAP::SetStartingData(%d) [%s] Re-Start.   start of this run is %s", t,
                FormatHHMMSS(t).c_str(), FormatHHMMSS(m_run.m_StartOfThisRun_secondsPastMidnight).c_str());
    // On a restart the time and both indexes move to t in any case; only the market figures depend
    // on the curve having volume.
    m_run.m_StartOfStrategy_minuteIndex = MinuteIndexOf(t);
    m_run.m_StartOfStrategy_secondsPastMidnight = t;
    m_run.m_StartOfStrategyIndex = SecondIndexFrom(t);
    // A start before the curve has volume keeps the market values it had.
    const int32_t volume = GetMarketVolumeAt(t);
    if (volume > 0) {
      // Volume and money are replaced together and for the same second, because their quotient is
      // the market's average price. The test for a positive volume also guards the division in the
      // log line below: money of 5000000 over a volume of 100000 gives 50.0000.
      m_run.m_MarketVolumeAtStartOfStrategy = volume;
      m_run.m_MarketMoneyAtStartOfStrategy = GetMarketMoneyAt(t);
      StrategyLog("StrategyEngine[%s]::SetStartingData(%s)  m_MarketVolumeAtStartOfStrategy=%s,  "
                  "m_MarketMoneyAtStartOfStrategy=%s   MKT VWAP = %.4f",
                  m_Name.c_str(), FormatHHMMSS(t).c_str(), VwapReportsWhole(volume).c_str(),
                  dov::FormatMoney2(m_run.m_MarketMoneyAtStartOfStrategy, false).c_str(),
                  m_run.m_MarketMoneyAtStartOfStrategy / volume);
      AddToCommentary("%s Set Starting Data.    %s market volume as of %s is %s", m_Name.c_str(),
                      VwapReportsSymbolOf(*this).c_str(),
                      FormatHHMMSS(m_run.m_StartOfStrategy_secondsPastMidnight).c_str(),
                      VwapReportsWhole(volume).c_str());
    }
  }

  // From here on both kinds of start do the same. The counters of the earlier start are cleared
  // before the recalculations further down, which would otherwise begin from old values.
  m_run.m_QuantityIntraDay = 0;
  m_run.m_MyVolumeOnClose = 0;
  m_run.m_MyVolumeOnOpen = 0;
  m_market.m_OutsideLimitTotal = 0;
  m_market.m_SpikeIgnoredTotal = 0;
  m_market.m_OutsideLimitBaseline = 0;
  const int32_t runIndex = SecondIndexFrom(m_run.m_StartOfThisRun_secondsPastMidnight);
  // Clears the second of the run's start and the nine before it. A run index of 40 clears 31 to
  // 40, an index of 4 clears only 0 to 4, and a negative index clears nothing because the loop
  // does not begin.
  for (int32_t i = std::max(0, runIndex - (kVwapReportsClearedSeconds - 1)); i <= runIndex; ++i) {
    // Each curve is tested by itself, since either may be absent.
    if (m_perSecond.m_OutsideLimitCumulativeVolume)
      m_perSecond.m_OutsideLimitCumulativeVolume[i] = 0;
    if (m_perSecond.m_SpikeIgnoredCumulativeVolume)
      m_perSecond.m_SpikeIgnoredCumulativeVolume[i] = 0;
  }
  m_firstSettings.m_InitialOrderSize = 0;
  m_run.m_QuantityOfNextOrderToBeSent = 0;

  // The sync point goes to the start of the run, even on a restart at another time t. It comes
  // after the resets above because it recalculates the strategy's own volumes.
  SetStrategySyncPointTime(m_run.m_StartOfThisRun_secondsPastMidnight);
  CalcMyCumulativeVolumesAndMonies();
  CalcVolumeOnOpenAndClose();
  // Raises the order size to the minimum and never lowers it: 300 with a minimum of 500 becomes
  // 500, while 800 stays 800.
  if (m_run.m_MyOrderSize < m_firstSettings.QuantityMinimum)
    m_run.m_MyOrderSize = m_firstSettings.QuantityMinimum;

  // The key is written back so that the settings file always shows it; a
  // value that is no count is left as the trader wrote it, and the limit
  // keeps what it was.
  const std::string limitText = ReadSetting(kChildOrderLimitRow);
  // An empty setting gets the default of 5000, both in memory and in the settings.
  if (limitText.empty()) {
    m_firstSettings.m_ChildOrderLimit = kVwapReportsDefaultChildOrderLimit;
    WriteSetting(kChildOrderLimitRow, std::to_string(m_firstSettings.m_ChildOrderLimit));
  } else if (const dov::NumberOr<int32_t> limit = dov::ReadQuantity32(limitText, "ChildOrderLimit")) {
    m_firstSettings.m_ChildOrderLimit = *limit;
    // Writes the number that was read and not the text it came from, so the setting ends up as
    // plain digits.
    WriteSetting(kChildOrderLimitRow, std::to_string(m_firstSettings.m_ChildOrderLimit));
  } else {
    BugOutLog(1, kVwapReportsSource, __LINE__, "Strategy_VWAP::SetStartingData[%s]() setting %s; the limit stays %d",
              m_Name.c_str(), limit.error().Describe().c_str(), m_firstSettings.m_ChildOrderLimit);
  }
}

// Makes the given time the moment from which the remaining work is planned: it counts the shares
// done up to then, drops the ignored manual quantities, recalculates, and has the duration worked
// out anew. The deadline is cleared last.
void Strategy_VWAP::SetStrategySyncPointTime(int32_t secondsPastMidnight) {
  // A call that comes back while this method is running returns without effect, so the time given
  // to the outer call is the one that stands.
  if (m_run.m_SyncPointBusy > 0)
    return;
  VwapReportsBusy busy(m_run.m_SyncPointBusy);

  // A time before the open becomes one second after the open, while the open itself and later
  // times are taken as given. The log line further down still shows the time the caller passed.
  const int32_t s = secondsPastMidnight < kVwapMarketOpen ? kVwapMarketOpen + 1 : secondsPastMidnight;
  m_run.m_StrategySyncPointTime_secPastMidnight = s;
  m_run.QuantityDonePriorToStrategySyncPointTime = GetMyVolumeSince0930(s);
  m_run.m_SharesDoneAtSyncPoint = m_run.QuantityDonePriorToStrategySyncPointTime;
  // The quantity to ignore and its previous value are cleared together, so a new sync point starts
  // with no ignored manual shares and no apparent change between the two.
  m_secondSettings.m_ManualSlave_IgnoreQuantity = 0;
  m_secondSettings.m_ManualSlave_IgnoreQuantity_Previous = 0;

  CalcMyCumulativeVolumesAndMonies();
  CalcVolumeOnOpenAndClose();
  CalcMyCumulativeVolumesAndMonies();
  // Counted a second time because the recalculations have run since the first count. This later
  // figure is the one that stays, and both fields must receive it, as the messages and the
  // settings paragraph read m_SharesDoneAtSyncPoint.
  m_run.QuantityDonePriorToStrategySyncPointTime = GetMyVolumeSince0930(s);
  m_run.m_SharesDoneAtSyncPoint = m_run.QuantityDonePriorToStrategySyncPointTime;

  StrategyLog("Strategy_VWAP::SetStrategySyncPointTime[%s]( %s ) Previous Quan: %d", m_Name.c_str(),
              FormatHHMMSS(secondsPastMidnight).c_str(), m_run.m_SharesDoneAtSyncPoint);
  // Has to come before the ending time below, which adds the duration to the sync point.
  Calculate___m_Duration_Seconds();
  // Added as doubles so that a very long duration cannot overflow a 32-bit sum before it is cut to
  // a whole number. A sync point at 36000 with 5400 seconds ends at 41400, which is 11:30:00.
  const int32_t ending = VwapTruncateToInt32(static_cast<double>(s) + m_run.m_Duration_Seconds);
  AddToCommentary("SyncPoint at %d shares done,  with %d shares to go, over a duration of %d seconds, ending at %s",
                  m_run.m_SharesDoneAtSyncPoint, m_run.m_SharesToGoAfterSyncPoint, m_run.m_Duration_Seconds,
                  FormatHHMMSS(ending).c_str());
  // The engine works out a new deadline from the new sync point.
  m_run.m_DeadlineForCompletion_secPastMidnight = 0;
}

// --- the market at the start of the strategy

int32_t Strategy_VWAP::GetMarketVolumeAtStartOfStrategy() {
  // Returns the volume the benchmark counts from without changing the stored start. With a first
  // child at 36000 and a strategy start at 37800 the answer is the market volume at 36000; with no
  // first child, or one later than the start, it is the stored volume.
  const int32_t first = m_run.m_FirstChildOrderTime;
  // A child of the parent older than the strategy takes the benchmark back
  // to that child.
  const bool fromFirstChild = first > 0 && m_run.m_StartOfStrategy_secondsPastMidnight >= first;
  const int32_t value = fromFirstChild ? GetMarketVolumeAt(first) : m_run.m_MarketVolumeAtStartOfStrategy;
  // The previous value serves only the trace: a line is written when the answer changes and not at
  // each call. This makes the getter write to m_run.
  if (value != m_run.m_MarketVolumeAtStartOfStrategy_Previous) {
    BugOutLog(2, kVwapReportsSource, __LINE__,
              "Strategy_VWAP::GetMarketVolumeAtStartOfStrategy[%s]() %s  "
              "MarketVolumeAtStartOfStrategy value changed from %d to %d%s",
              m_Name.c_str(), kVwapReportsHashes, m_run.m_MarketVolumeAtStartOfStrategy_Previous, value,
              fromFirstChild ? ("    start time: " + FormatHHMMSS(first)).c_str() : "");
    m_run.m_MarketVolumeAtStartOfStrategy_Previous = value;
  }
  return value;
}

// Must choose its moment by the same condition as the volume getter. If the two differed, an
// average price worked out from both would join money and volume of different times.
double Strategy_VWAP::GetMarketMoneyAtStartOfStrategy() {
  const int32_t first = m_run.m_FirstChildOrderTime;
  const bool fromFirstChild = first > 0 && m_run.m_StartOfStrategy_secondsPastMidnight >= first;
  const double value = fromFirstChild ? GetMarketMoneyAt(first) : m_run.m_MarketMoneyAtStartOfStrategy;
  if (value != m_run.m_MarketMoneyAtStartOfStrategy_Previous) {
    BugOutLog(2, kVwapReportsSource, __LINE__,
              "Strategy_VWAP::GetMarketMoneyAtStartOfStrategy[%s]() %s  "
              "MarketMoneyAtStartOfStrategy value changed from %.0f to %.0f%s",
              m_Name.c_str(), kVwapReportsHashes, m_run.m_MarketMoneyAtStartOfStrategy_Previous, value,
              fromFirstChild ? ("    start time: " + FormatHHMMSS(first)).c_str() : "");
    m_run.m_MarketMoneyAtStartOfStrategy_Previous = value;
  }
  return value;
}

// --- a pending adjustment

void Strategy_VWAP::OnStrategyAdjustment() {
  // One adjustment at a time: a call made back into this method by the operations below returns
  // here and leaves the pending flags to the outer call.
  if (m_run.m_AdjustmentBusy > 0)
    return;
  VwapReportsBusy busy(m_run.m_AdjustmentBusy);

  const std::string symbol = VwapReportsSymbolOf(*this);
  const std::string parentName = m_pMasterOrder != nullptr ? m_pMasterOrder->GetName() : std::string();
  BugOutLog(2, kVwapReportsSource, __LINE__, "StrategyEngine[%s]::OnStrategyAdjustment()   %s", m_Name.c_str(),
            symbol.c_str());
  StrategyLog("StrategyEngine[%s]::OnStrategyAdjustment()   %s", m_Name.c_str(), symbol.c_str());
  AddToCommentary("!!!!!!!!!!!!!!!!!!!!! %s Strategy Adjustment  %s  !!!!!!!!!!!!!!!!!!!!!!!", parentName.c_str(),
                  symbol.c_str());
  // Lowered before the work and not after it, so a request raised while the steps below run is not
  // wiped out at the end.
  m_run.m_AdjustmentPending = false;

  if (!m_secondSettings.m_PendingAdjustmentAttributes.empty()) {
    // The description is passed as an argument of "%s" and not as the format, so a percent sign in
    // it stays plain text.
    AddToCommentary("!!! Changes are: %s", m_secondSettings.m_PendingAdjustmentDescription.c_str());
    // The attributes are taken out and both pending texts cleared before the record is sent, so
    // the same change cannot go out twice. The clear after the move is needed because a moved-from
    // string is valid but may hold anything.
    const std::string attributes = std::move(m_secondSettings.m_PendingAdjustmentAttributes);
    m_secondSettings.m_PendingAdjustmentAttributes.clear();
    m_secondSettings.m_PendingAdjustmentDescription.clear();

    // The records' sender cuts a record too long for the router into
    // several at whole attributes.
    SendStrategyRecord(GetRecordHeader() + kVwapReportsAdjustOpen + attributes + kVwapReportsAdjustClose +
                       kVwapReportsRecordClose);
  }

  // A changed volume setting is turned into a request for a new sync point, so it and a request
  // raised elsewhere lead to one move and not two.
  if (m_run.m_VolumeSettingChanged) {
    m_run.m_VolumeSettingChanged = false;
    m_run.m_ResyncPending = true;
  }
  if (m_run.m_ResyncPending) {
    m_run.m_ResyncPending = false;
    // Runs before the settings are described below, because that paragraph prints the shares done
    // at the sync point.
    SetStrategySyncPointTime(GetSecondsPastMidnight_Now(m_ClockSkewFromMySlaves));
  }

  AddToCommentary("!!! Adjusted Settings are: %s", GetSettingsDescription().c_str());
  AddToCommentary("%s", std::string(73, '!').c_str());
}

// --- the settings in words

std::string Strategy_VWAP::GetSettingsDescription() {
  // Builds the paragraph by appending one phrase for each setting in use; settings left at their
  // off value are mostly passed over. Super-peg is described by three sentences alone, since a
  // positive discretion returns before anything else is looked at.
  if (m_firstSettings.SuperPeg_Discretion_cents > 0)
    return VwapReportsFormat("Super-Peg. with Discretion of %d cents. ", m_firstSettings.SuperPeg_Discretion_cents) +
           VwapReportsFormat("Show a maximum of %d shares. ", m_firstSettings.SuperPeg_MaxShowQty) +
           VwapReportsFormat("When removing liquidity, ignore %d shares or less.", m_firstSettings.SuperPeg_IgnoreQty);

  // Before the start has read the parent's side, the parent says it.
  const bool buy = m_run.m_Side == 'B' || (m_run.m_Side == 0 && m_pMasterOrder != nullptr &&
                                           !m_pMasterOrder->GetSide().empty() && m_pMasterOrder->GetSide()[0] == 'B');
  std::string text;
  if (m_run.m_MyVolumeOnOpen != 0)
    text += VwapReportsWhole(m_run.m_MyVolumeOnOpen) + " shares on Open. ";
  if (m_run.m_MyVolumeOnClose != 0)
    text += VwapReportsWhole(m_run.m_MyVolumeOnClose) + " shares on Close. ";

  std::string mode;
  // The first match wins: a go-along percentage hides a tracked list, which in turn hides time
  // slicing.
  if (m_firstSettings.PercentGoAlong != 0)
    mode = VwapReportsFormat("Go Along with up to %.1f%% of Mkt Volume, for ", m_firstSettings.PercentGoAlong);
  else if (m_firstSettings.TrackLizt)
    mode = "Conditional Order / Ratio Fill";
  else if (m_firstSettings.TimeSlice)
    mode = "Time Slice";
  else
    mode = "Work";
  const int32_t partial = m_PartialQuantity;
  // The partial quantity counts only while it is smaller than what is left. With 2000 partial,
  // 5000 to go and a parent of 10000 the text says 2000 of 10000; with 8000 partial it says 5000
  // of 10000.
  const int32_t quantity =
      partial > 0 && partial < m_run.m_SharesToGoAfterSyncPoint ? partial : m_run.m_SharesToGoAfterSyncPoint;
  if (quantity < 1) {
    text += mode + " ";
    if (partial > 0)
      text += VwapReportsWhole(partial);
  } else {
    text += mode + " " + VwapReportsWhole(quantity);
    if (partial > 0)
      text += " of " + VwapReportsWhole(m_pMasterOrder != nullptr ? m_pMasterOrder->GetTotalQuantity() : 0);
    text += " shares";
  }
  if (m_run.m_SharesDoneAtSyncPoint > 0)
    text += " (" + VwapReportsWhole(m_run.m_SharesDoneAtSyncPoint) + " shares previously done)";

  // One ending is named, in the order finish time, duration, tracked list, whole day. The time is
  // cut out of HHMMSS: 153000 gives 15 by dividing by 10000, and 3000 / 100 = 30 for the minutes,
  // so "15:30".
  if (m_firstSettings.FinishTimeMaximum_HHMMSS > 0)
    text += VwapReportsFormat(" until %02d:%02d. ", m_firstSettings.FinishTimeMaximum_HHMMSS / 10000,
                              m_firstSettings.FinishTimeMaximum_HHMMSS % 10000 / 100);
  else if (m_firstSettings.DurationMinutes > 0.001)
    text += VwapReportsFormat(" for %.1f minutes. ", m_firstSettings.DurationMinutes);
  else if (m_firstSettings.TrackLizt)
    text += " for ID=" + m_firstSettings.m_TrackLizt_ID + ". ";
  else
    text += " thru the day. ";
  if (m_firstSettings.MinDurationMinutes > 0)
    text += VwapReportsFormat("for a minimum of %d minutes. ", m_firstSettings.MinDurationMinutes);
  if (m_firstSettings.StartTimeMinimum_HHMMSS > 0)
    text += VwapReportsFormat(" starting no sooner than %02d:%02d ", m_firstSettings.StartTimeMinimum_HHMMSS / 10000,
                              m_firstSettings.StartTimeMinimum_HHMMSS % 10000 / 100);

  // A trigger of -1 stands for the previous close, which is shown as a number only when the
  // security has one above 0.01. A positive trigger is shown as it is, and zero adds nothing.
  if (m_secondSettings.TriggerPrice == -1) {
    const double previousClose = m_pSecurity != nullptr ? m_pSecurity->GetPreviousClose() : 0;
    if (previousClose > 0.01)
      text += VwapReportsFormat(" starting when market price is %.2f ", previousClose);
    else
      text += " starting when market price is Previous Closing Price ";
  } else if (m_secondSettings.TriggerPrice > 0) {
    text += VwapReportsFormat(" starting when market price is %.2f ", m_secondSettings.TriggerPrice);
  }

  if (m_firstSettings.Scale_TierCount > 1) {
    text += ", scale limit price (Quan@Price): [";
    // The smallest of the tier count and the two list sizes bounds the loop, so a count larger
    // than either list reads nothing past its end.
    const size_t tiers =
        std::min({static_cast<size_t>(m_firstSettings.Scale_TierCount),
                  m_firstSettings.m_ScaleCumulativeQuantities.size(), m_firstSettings.m_ScalePrices.size()});
    for (size_t i = 0; i < tiers; ++i) {
      // The stored quantities are running totals, so each tier shows its difference from the one
      // below. Totals of 1000, 3000 and 6000 appear as 1000, 2000 and 3000.
      const int64_t below = i > 0 ? m_firstSettings.m_ScaleCumulativeQuantities[i - 1] : 0;
      text += VwapReportsWhole(static_cast<double>(m_firstSettings.m_ScaleCumulativeQuantities[i] - below)) + "@" +
              dov::FormatMoney2(m_firstSettings.m_ScalePrices[i], false) + "  ";
    }
    text += "]";
  }

  if (m_firstSettings.IgnoreVolumeSpikes)
    text += " Ignore Volume Spikes.";
  const std::string parentPrice = m_pMasterOrder != nullptr ? m_pMasterOrder->GetPriceText() : std::string();
  // A parent price text that starts with M, such as MKT, drops this sentence; an empty price text
  // keeps it.
  if (m_firstSettings.IgnoreQuantityOutsideLimitPrice && (parentPrice.empty() || parentPrice[0] != 'M'))
    text += "Ignore Volume outside my Limit Price. ";
  if (m_firstSettings.IgnoreDownTickVolumeForShorts && m_pMasterOrder != nullptr &&
      m_pMasterOrder->GetSide() == "SSHRT")
    text += "Ignore Downtick Volume for Short Sales. ";

  if (m_firstSettings.RandomizeQuantity)
    text += VwapReportsFormat("Random Order Size from %d to %d. ", m_firstSettings.QuantityMinimum,
                              m_firstSettings.QuantityMaximum);
  else if (m_firstSettings.QuantityMinimum > 0 && m_firstSettings.QuantityMaximum > 0)
    text += VwapReportsFormat("Order Size from %d to %d. ", m_firstSettings.QuantityMinimum,
                              m_firstSettings.QuantityMaximum);

  // Three values have wording here and any other adds nothing. Everything up to the end of the
  // third branch, from the price reference to the randomized price, is told only for market-based
  // pricing.
  if (m_firstSettings.Price_Mkt_Based_or_Pegged == 0) {
    text += "Price Orders at MKT. ";
  } else if (m_firstSettings.Price_Mkt_Based_or_Pegged == 2) {
    text += "Pegged Price should not be used. ";
  } else if (m_firstSettings.Price_Mkt_Based_or_Pegged == 1) {
    const char *reference = "";
    switch (m_firstSettings.Price_BidAskLastMid) {
    case 0:
      // Value 0 names the strategy's own side of the quote, the bid for a buyer, and value 1 the
      // opposite side.
      reference = buy ? "Bid" : "Ask";
      break;
    case 1:
      reference = buy ? "Ask" : "Bid";
      break;
    case 2:
      reference = "Last";
      break;
    case 3:
      reference = "Midpoint";
      break;
    default:
      break;
    }
    const char *direction = nullptr;
    // M and U move the price toward trading sooner: up for a buyer, down for a seller. D and L
    // give the reverse, and any other letter leaves out both direction and amount.
    if (m_firstSettings.Price_MoreOrLessAgressive == 'M' || m_firstSettings.Price_MoreOrLessAgressive == 'U')
      direction = buy ? "Plus" : "Minus";
    else if (m_firstSettings.Price_MoreOrLessAgressive == 'D' || m_firstSettings.Price_MoreOrLessAgressive == 'L')
      direction = buy ? "Minus" : "Plus";
    std::string amount;
    if (m_firstSettings.Price_MoreOrLessAgressive_Cents != 0)
      amount = VwapReportsFormat("%.2f Cent", m_firstSettings.Price_MoreOrLessAgressive_Cents) +
               (m_firstSettings.Price_MoreOrLessAgressive_Cents > 1 ? "s" : "");
    // A percentage replaces the cents when both are set, because the text is assigned and not
    // appended.
    if (m_firstSettings.Price_MoreOrLessAgressive_Percent != 0)
      amount = VwapReportsFormat("%.2f Percent", m_firstSettings.Price_MoreOrLessAgressive_Percent);
    text += VwapReportsFormat("Price Orders at %s ", reference);
    if (direction != nullptr)
      text += VwapReportsFormat("%s %s ", direction, amount.c_str());

    if (m_firstSettings.DynamicAggressivenessAdjustment) {
      text += "with Dynamic Aggressiveness Adjustment";
      if (m_secondSettings.DynamicAggressivenessWeight != 0)
        text += VwapReportsFormat(" with weight=%d", VwapTruncateToInt32(m_secondSettings.DynamicAggressivenessWeight));
      if (m_secondSettings.AggressivenessAdjustment_PriceIncrement != 1.0)
        text += VwapReportsFormat(" with price increment=%.2f cents",
                                  m_secondSettings.AggressivenessAdjustment_PriceIncrement);
      // Avoiding the removal of liquidity is mentioned only together with the dynamic adjustment,
      // as this test sits inside that branch.
      if (m_firstSettings.AvoidRemovingLiquidity) {
        text += ", but try to Avoid Removing Liquidity";
        if (m_secondSettings.AvoidRemovingLiquidityUntil_HHMMSS > 0)
          text += VwapReportsFormat(" until %d:%02d:%02d", m_secondSettings.AvoidRemovingLiquidityUntil_HHMMSS / 10000,
                                    m_secondSettings.AvoidRemovingLiquidityUntil_HHMMSS % 10000 / 100,
                                    m_secondSettings.AvoidRemovingLiquidityUntil_HHMMSS % 100);
      }
      text += ". ";
    }
    const double rateChange = m_firstSettings.IncreaseParticipationBecauseOfGoodPrice_ParticipationRateChange_Percent;
    const double priceRange = m_firstSettings.IncreaseParticipationBecauseOfGoodPrice_PriceRange_Percent;
    // Both the rate change and the price range must be set. From a first reference price of 50
    // with a range of 2 percent, a buyer's range ends at 49.00 and a seller's at 51.00; a rate
    // change of 25 is shown as 125% of the normal target.
    if (rateChange != 0 && priceRange != 0) {
      const double from = m_market.m_FirstReferencePrice;
      const double to = from + priceRange / 100 * from * (buy ? -1 : 1);
      text += VwapReportsFormat("When Market Price ranges from %.2f to %.2f, increase participation proportionally "
                                "by up to %.0f%% of normal target. ",
                                from, to, 100 + rateChange);
    }
    if (m_secondSettings.MaxPercentOfMarketVolume > 0)
      text += VwapReportsFormat("Restrict our volume to %.1f%% of Market Volume. ",
                                m_secondSettings.MaxPercentOfMarketVolume);
    // Zero cents is a real setting here, so only a negative value turns the sentence off.
    if (m_firstSettings.RandomizePriceCentsBelow >= 0)
      text += VwapReportsFormat("Randomize Price between the %s and %d cent%s %s the calculated price%s. ",
                                buy ? "offer" : "bid", m_firstSettings.RandomizePriceCentsBelow,
                                m_firstSettings.RandomizePriceCentsBelow == 1 ? "" : "s", buy ? "below" : "above",
                                m_firstSettings.StayWithinBidAsk ? ", but within Bid/Ask" : "");
    text += " ";
  }

  // Cancelling takes precedence when both conversions are set.
  const char *action = m_firstSettings.Convert2MktOrCxl_CXL   ? "Cancel Orders"
                       : m_firstSettings.Convert2MktOrCxl_MKT ? "Change Price to MKT"
                                                              : "";
  if (m_firstSettings.Convert2MktOrCxl_To > 0)
    text += VwapReportsFormat("%s after %d to %d sec. ", action, m_firstSettings.Convert2MktOrCxl_From,
                              m_firstSettings.Convert2MktOrCxl_To);
  // The wording depends on the time phrase above. If that was written, this one continues it with
  // "or when" and does not name the action again.
  if (m_firstSettings.Convert2MktOrCxl_TooFarAway_cents > 0) {
    if (m_firstSettings.Convert2MktOrCxl_To <= 0)
      text += VwapReportsFormat("%s when market is %d cents away. ", action,
                                m_firstSettings.Convert2MktOrCxl_TooFarAway_cents);
    else
      text += VwapReportsFormat("or when market is %d cents away. ", m_firstSettings.Convert2MktOrCxl_TooFarAway_cents);
  }

  if (m_run.m_MaxShowQuantity > 0)
    text += "Maximum of " + VwapReportsWhole(m_run.m_MaxShowQuantity) + " shares in the market at one time. ";
  // The delay is told only for a positive lower bound that does not exceed the upper one.
  if (m_firstSettings.ReloadAfterDelay_Low > 0 &&
      m_firstSettings.ReloadAfterDelay_Low <= m_firstSettings.ReloadAfterDelay_High)
    text += VwapReportsFormat("Delay processing between %d and %d seconds after each new order. ",
                              m_firstSettings.ReloadAfterDelay_Low, m_firstSettings.ReloadAfterDelay_High);
  if (m_secondSettings.UseOddLotSizes)
    text += "Using odd lots for small orders. ";
  if (m_secondSettings.MaxShowForSlaves > 0)
    text += VwapReportsFormat("Each Child Order has a MaxShow of %d shares. ", m_secondSettings.MaxShowForSlaves);
  if (m_secondSettings.MinQuantityForSlaves > 0)
    text += VwapReportsFormat("Each Child Order has a Minimum Fill Quantity of %d shares. ",
                              m_secondSettings.MinQuantityForSlaves);
  if (m_secondSettings.HiddenOrder)
    text += "Each Child Order is Hidden if possible. ";
  if (m_secondSettings.IgnoreManualSlaves)
    text += "Ignore Manual Children. ";

  if (!m_Destination.empty())
    text += "Route To: " + m_Destination + " ";
  if (!m_secondSettings.Destinations4RemovingLiquidity.empty())
    text += "Route To: " + m_secondSettings.Destinations4RemovingLiquidity + " when removing liquidity ";
  return text;
}

// --- the summary report

std::string Strategy_VWAP::GetReportText() {
  // Headings and values are tied by position alone. The pushes below must follow this order, one
  // value for each heading, with an empty string where there is nothing to show; a skipped push
  // would move all later cells one column to the left.
  static constexpr const char *kColumns[] = {"Symbol",
                                             "Side",
                                             "Shares",
                                             "Limit Price",
                                             "Order Time",
                                             "Executed Shares",
                                             "Average Price",
                                             "Elligible Mkt VWAP",
                                             "Benchmark",
                                             "Bench $$$",
                                             "Bench %",
                                             "% of Mkt Volume",
                                             "Elligible Mkt Volume",
                                             "Order End Time"};
  MasterOrder *parent = m_pMasterOrder;
  DotOrder *parentRecord = parent != nullptr ? parent->GetOrder() : nullptr;

  std::vector<std::string> values;
  values.push_back(VwapReportsSymbolOf(*this));
  values.push_back(parent != nullptr ? parent->GetSide() : std::string());
  // The shares are the total less what was cancelled, subtracted in 64 bits. Without a parent or
  // its order record the cell shows 0.
  values.push_back(parentRecord != nullptr ? VwapReportsWhole(static_cast<double>(int64_t{parent->GetTotalQuantity()} -
                                                                                  parent->GetCancelledQuantity()))
                                           : std::string("0"));
  values.push_back(parent != nullptr ? parent->GetPriceText() : std::string());
  const int64_t stamp = parent != nullptr ? parent->GetOrderTimeStamp() : 0;
  values.push_back(stamp != 0 ? FormatHHMMSS(SecondsPastMidnightOfOrderTime(&stamp)) : std::string());
  const int32_t executed = parent != nullptr ? parent->GetExecutedQuantity() : 0;
  values.push_back(VwapReportsWhole(executed));
  // The quotient is taken only for a positive executed quantity, which also implies that a parent
  // exists. With no fills, or a result that is not finite, the cell stays empty.
  const double average = executed > 0 ? parent->GetExecutedValue() / executed : 0;
  values.push_back(executed > 0 && std::isfinite(average) ? dov::FormatPrice4(average, false) : std::string());
  values.push_back(dov::FormatPrice4(GetMarketVWAPSinceStartOfStrategy(), true));
  values.push_back(dov::FormatPrice4(m_run.m_IdealPrice, true));
  values.push_back(dov::FormatMoney2(m_run.m_IdealPriceDollarGap, true));
  values.push_back(dov::FormatPrice4(m_run.m_IdealPriceGapPercent, true) + "%");
  // A final market volume, once recorded, is used as it stands. Until then the volume is the
  // present reading less the one at the start, held at zero if the difference is negative.
  int64_t marketVolume = 0;
  if (m_accounting.m_FinalMarketVolume > 0)
    marketVolume = m_accounting.m_FinalMarketVolume;
  else if (m_run.m_LastMarketDataIndex >= 0 && m_run.m_MarketVolumeAtStartOfStrategy >= 0) // -1: never started
    marketVolume =
        std::max<int64_t>(0, int64_t{GetMarketVolumeAt(GetSecondsPastMidnight_Now(m_ClockSkewFromMySlaves))} -
                                 GetMarketVolumeAtStartOfStrategy());
  // With 500 shares executed in a market volume of 20000 the cell reads 2.50. A volume of zero
  // leaves it empty and avoids the division.
  values.push_back(marketVolume > 0 ? VwapReportsFormat("%.2f", executed * 100.0 / static_cast<double>(marketVolume))
                                    : std::string());
  values.push_back(VwapReportsWhole(static_cast<double>(marketVolume)));
  values.push_back(GetExpectedFinishText());

  std::string text;
  for (const char *column : kColumns)
    text += std::string(column) + "\t";
  text += "\r\n";
  for (const std::string &value : values)
    text += value + "\t";
  text += "\r\n\r\n";

  // Child orders at their order time and executions at theirs, in one time
  // order; a stable sort keeps a child ahead of its own fills of the same
  // second.
  struct Entry {
    int32_t time;
    // Borrowed from the parent, which owns its children, so an entry may be used only while the
    // parent's list stays as it is.
    SlaveOrder *child;
    int32_t fill; // -1: the child's order entry
  };
  std::vector<Entry> entries;
  if (parent != nullptr) {
    // Each child gives one order entry, even without an order record, and then one entry for each
    // fill that qualifies. A fill therefore never appears in a report that has no order rows.
    for (const std::unique_ptr<SlaveOrder> &child : parent->GetSlaves()) {
      DotOrder *order = child->GetOrder();
      int64_t childStamp = order != nullptr ? order->GetEntryFileTime() : 0;
      entries.push_back({SecondsPastMidnightOfOrderTime(childStamp != 0 ? &childStamp : nullptr), child.get(), -1});
      if (order == nullptr)
        continue;
      const int32_t fills = order->GetFillCount();
      for (int32_t i = 0; i < fills; ++i) {
        const std::string type = order->GetFillStatusText(i);
        if (type.empty() || !(type[0] == 'B' || type[0] == 'S' || type[0] == 'X'))
          continue; // outs ("UR OUT") and the rest give no fill row
        entries.push_back({VwapSecondsOfHhmmss(order->GetFillTime(i)), child.get(), i});
      }
    }
  }
  std::stable_sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) { return a.time < b.time; });

  std::vector<std::string> orderRows;
  std::vector<std::string> fillRows;
  for (const Entry &entry : entries) {
    DotOrder *order = entry.child->GetOrder();
    if (entry.fill < 0) {
      const int32_t quantity = order != nullptr ? order->GetQuantity() : 0;
      // A price of zero means no quote to show and becomes an empty cell, not 0.00.
      const auto quote = [](double price) { return price != 0 ? VwapReportsFormat("%.2f", price) : std::string(); };
      orderRows.push_back(entry.child->GetName() + "\t" + FormatHHMMSS(entry.time) + "\t" +
                          (quantity != 0 ? VwapReportsWhole(quantity) : std::string()) + "\t" +
                          (order != nullptr ? order->GetPriceText() : std::string()) + "\t" +
                          quote(entry.child->GetBidAtSend()) + "\t" + quote(entry.child->GetAskAtSend()) + "\t");
      continue;
    }
    // Fill entries were made only for a child with an order and a non-empty status text, so
    // neither is tested again before the first letter is read.
    const std::string type = order->GetFillStatusText(entry.fill);
    int64_t quantity = order->GetFillQuantity(entry.fill);
    // A status that starts with X is listed with its quantity negated, so 300 shares show as -300.
    if (type[0] == 'X')
      quantity = -quantity;
    if (quantity == 0)
      continue;
    fillRows.push_back(dov::FormatWholeNumber(static_cast<double>(quantity), true) + "\t" +
                       VwapReportsFormat("%.2f", order->GetFillPrice(entry.fill)) + "\t" + FormatHHMMSS(entry.time) +
                       "\t");
  }
  // The title and heading rows go in after the sort and only when there is something to list. Both
  // tables get exactly two such rows, so their data begins on the same line.
  if (!orderRows.empty()) {
    orderRows.insert(orderRows.begin(),
                     {std::string("Orders Sent By QEL ") + kVwapReportsDash + " chronological order\t\t\t\t\t\t",
                      "Order Name\tOrder Time\tQuantity\tPrice\tBid Price\tAsk Price\t"});
  }
  if (!fillRows.empty()) {
    fillRows.insert(fillRows.begin(), {std::string("Fills By QEL ") + kVwapReportsDash + " chronological order\t",
                                       "Execution Quantity\tExecution Price\tReport Time\t"});
  }
  std::string emptyOrderRow;
  for (int i = 0; i < kVwapReportsOrderColumns; ++i)
    emptyOrderRow += ".\t";
  // The two tables stand side by side, with one empty column between them. Two orders and five
  // fills make 4 and 7 rows with the headings, so the last three lines carry the dotted filler in
  // the order columns to keep the fills in theirs.
  const size_t lines = std::max(orderRows.size(), fillRows.size());
  for (size_t i = 0; i < lines; ++i) {
    text += i < orderRows.size() ? orderRows[i] : emptyOrderRow;
    if (i < fillRows.size())
      text += "\t" + fillRows[i];
    text += "\r\n";
  }
  return text;
}

// Replaces the summary of this parent with the present report. It is not purely a reader of the
// strategy: building the report can call the market-volume getter, which may log a changed
// reference and remember it.
void Strategy_VWAP::WriteSummaryFile() {
  if (m_pMasterOrder == nullptr)
    return;
  // The parent's name becomes part of a path: one that could leave the
  // strategies' folder writes nothing.
  const std::string &parentName = m_pMasterOrder->GetName();
  if (!VwapReportsIsSafeFileName(parentName)) {
    BugOutLog(1, kVwapReportsSource, __LINE__,
              "Strategy_VWAP::WriteSummaryFile[%s]() parent name \"%s\" cannot name a file; no summary written",
              m_Name.c_str(), parentName.c_str());
    return;
  }
  const std::string path = GetFilePrefix() + "StrategySummary_for_" + parentName + ".txt";
  // The whole text exists before the file is touched, so the write gets a finished report.
  const std::string text = GetReportText();
  // A failed write leaves the last summary whole.
  if (!WriteFileAtomically(path, text))
    BugOutLog(1, kVwapReportsSource, __LINE__, "Strategy_VWAP::WriteSummaryFile[%s]() cannot write %s: %s",
              m_Name.c_str(), path.c_str(), std::strerror(errno));
}

} // namespace qel
