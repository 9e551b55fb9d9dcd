/*
 * Prices, sizes, routes and sends the child orders that work a parent order, then cancels or
 * re-prices children that go stale or over-commit it. A price runs from the quote through the
 * trader's offset, the dynamic adjustment, the random draw and the limit, while a size comes from
 * a shuffled list and is cut to what remains. The send step takes both, picks a destination by
 * open load, and pauses the strategy after a long run of refusals. Between these steps a price of
 * 0 means a market child and a negative price means no child at all. Both cancel paths go through
 * one method that remembers recent requests by child name, so overlapping passes do not repeat a
 * request too soon.
 */
#include "app/tools/strategy/Strategy_VWAP.h"

// VWAP: child orders: sizes, prices, destinations, sends and cancels.

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <strings.h>
#include <vector>

#include "app/marketdata/securities/Security.h"
#include "app/orders/DotOrder.h"
#include "app/orders/MasterOrder.h"
#include "app/tools/strategy/StrategyHost.h"
#include "app/tools/strategy/StrategyManager.h"
#include "libdov/dialect/Notice.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NewYorkTime.h"
#include "libdov/text/NumberText.h"
#include "platform/core/Clock.h"

namespace qel {

namespace {

constexpr const char *kVwapOrdersSource = "Strategy_VWAP";
// 16:00:00 as seconds past midnight, 16 * 3600.
constexpr int32_t kVwapOrdersFourPm = 57600;
// Consecutive refused sends after which the strategy stops sending.
constexpr int32_t kVwapOrdersSendFailureLimit = 30;
// A cancel is not asked for again within this many seconds (at least).
constexpr int32_t kVwapOrdersCancelWaitFloor = 1800;
// One bucket per cent, so a search for the busiest price spans at most 256 cents upward from its
// low end.
constexpr int32_t kVwapOrdersLoadedPriceBuckets = 256;
// Far enough below a cent that a price read back as 9.99 still counts as a
// whole cent away from 10.00.
constexpr double kVwapOrdersPriceSlack = 1e-7;

// An integer drawn evenly from lo..hi over the station's generator.
int32_t VwapOrdersRandomBetween(StrategyMachine &machine, int32_t lo, int32_t hi) {
  // An empty or reversed range gives lo without using the generator, so callers may pass bounds
  // that have collapsed.
  if (hi <= lo)
    return lo;
  // The mask keeps r in 0..32767, the range the scaling below is built on.
  const int r = machine.Random15() & 0x7FFF;
  // Every value of lo..hi equally often; r = 32767 gives hi.
  const double span = static_cast<double>(int64_t{hi} - lo + 1);
  // Works in millionths to keep the fraction. For 0..9 the span is 10 and the step 3276700000, so
  // r = 16384 gives 5.0001 and draws 5.
  const double step = 32767000000.0 / span;
  const int64_t drawn = int64_t{lo} + static_cast<int64_t>(std::trunc(r * 1000000.0 / step));
  // At r = 32767 the quotient equals the span, one past hi; the minimum brings that single case
  // back to hi.
  return static_cast<int32_t>(std::min<int64_t>(drawn, hi));
}

// A child the desk crossed: the "Z" item of its order holds 'C'.
bool VwapOrdersIsCrossed(DotOrder &order) {
  const std::string &extra = order.GetCustomerExtra();
  for (size_t at = extra.find("Z-"); at != std::string::npos; at = extra.find("Z-", at + 2)) {
    // The item must start the text or follow a space, so the "Z-" inside "XZ-C" is passed over.
    if (at != 0 && extra[at - 1] != ' ')
      continue;
    // The value runs to the next space or to the end of the text: "A-1 Z-BC" gives "BC", which
    // counts as crossed.
    const size_t end = extra.find(' ', at + 2);
    const std::string_view value =
        std::string_view(extra).substr(at + 2, end == std::string::npos ? std::string::npos : end - at - 2);
    // The first real Z item decides; a later one is not looked at.
    return value.find('C') != std::string_view::npos;
  }
  return false;
}

// The New York second of the system clock, without the strategy's clock
// correction; 0 when the clock cannot be read.
int32_t VwapOrdersSystemNewYorkSecond() {
  plat::SystemTime now;
  if (!dov::GetNewYorkSystemTime(now))
    return 0;
  // Exactly midnight also gives 0, so a caller cannot tell it from an unreadable clock.
  return now.wHour * 3600 + now.wMinute * 60 + now.wSecond;
}

// Whole cents of a price in dollars, as the price grid reads it.
int64_t VwapOrdersCents(double price, double nudge) {
  // The nudge makes up for prices stored just under their cent. 0.29 * 100 is slightly below 29
  // and would truncate to 28, but with a nudge of 0.001 it becomes 29.1 and gives 29. A nudge of
  // 0.004 also lifts 10.007 to 1001 while 10.005 stays at 1000.
  const double cents = (price + nudge) * 100;
  // Converting a NaN or an infinity to an integer is undefined, so such prices become 0 cents.
  if (!std::isfinite(cents))
    return 0;
  // The bound of 1e15 keeps the conversion defined and leaves room for callers to add two results
  // or multiply one by 10 in 64 bits.
  return static_cast<int64_t>(std::clamp(std::trunc(cents), -1e15, 1e15));
}

// Text for messages; the price text of a sent child is formatted in SendAdditionalQuantity
// instead.
std::string VwapOrdersPrice(double price, bool subPenny) {
  char text[64];
  std::snprintf(text, sizeof text, subPenny ? "%.4f" : "%.2f", price);
  return text;
}

} // namespace

// --- small shared pieces

int32_t Strategy_VWAP::VwapOrdersLot() {
  // The result is at least 1, which matters because the sizing methods divide by it. The order's
  // own lot comes first, then the configured round lot, then 100.
  const int32_t lot = GetOrderLot();
  if (lot > 0)
    return lot;
  return m_secondSettings.m_RoundLotSize > 0 ? m_secondSettings.m_RoundLotSize : 100;
}

// The corrected clock that schedules, cancel waits and child ages are measured on; the send time
// stamped on a child uses the uncorrected system clock instead.
int32_t Strategy_VWAP::VwapOrdersNow() { return GetSecondsPastMidnight_Now(m_ClockSkewFromMySlaves); }

// --- cancels

bool Strategy_VWAP::CheckForOverDeployment_CancelSlavesIfNecessary() {
  if (m_pMasterOrder == nullptr)
    return false;
  // A negative remainder means more shares are executed or committed than the parent allows: -300
  // is an excess of 300.
  const int32_t remaining = GetRemainingQuantity();
  const int32_t open = m_pMasterOrder->GetOpenQuantityIntraday();
  // With no open shares there is nothing a cancel could bring back, so an excess is then left
  // unreported.
  if (remaining >= 0 || open < 1)
    return false;
  // Negated in 64 bits, since the most negative 32-bit value has no positive counterpart.
  const int32_t over = VwapClampToInt32(-int64_t{remaining});
  const std::string symbol = m_pMasterOrder->GetSymbol();
  BugOutLog(2, kVwapOrdersSource, __LINE__,
            "Strategy_VWAP::CheckForOverDeployment_CancelSlavesIfNecessary[%s] %s  Quantity is Over-Committed by %d "
            "!!!!!!!!!!!!",
            m_Name.c_str(), symbol.c_str(), over);
  StrategyLog("Strategy_VWAP::CheckForOverDeployment_CancelSlavesIfNecessary[%s] %s  Quantity is Over-Committed by %d "
              "!!!!!!!!!!!!",
              m_Name.c_str(), symbol.c_str(), over);
  // A reference price of 0 switches off the distance test, so children near the market qualify
  // too, still taken farthest first.
  const int32_t cancelled = CancelFarAwaySlaves(over, 0);
  // Falling short is possible even with enough open shares, because children are cancelled whole:
  // an excess of 300 against a single child of 500 cancels nothing.
  if (cancelled < over) {
    BugOutLog(2, kVwapOrdersSource, __LINE__,
              "Strategy_VWAP::CheckForOverDeployment_CancelSlavesIfNecessary[%s] %s  Quantity is Over-Committed by %d "
              "!!!!!  tried to CXL %d but only was able to CXL %d",
              m_Name.c_str(), symbol.c_str(), over, over, cancelled);
    StrategyLog("Strategy_VWAP::CheckForOverDeployment_CancelSlavesIfNecessary[%s] %s  Quantity is Over-Committed by "
                "%d !!!!!  tried to CXL %d but only was able to CXL %d",
                m_Name.c_str(), symbol.c_str(), over, over, cancelled);
  } else {
    BugOutLog(2, kVwapOrdersSource, __LINE__,
              "Strategy_VWAP::CheckForOverDeployment_CancelSlavesIfNecessary[%s] %s  Quantity is Over-Committed by %d "
              "!!!!!  was able to Cancel %d",
              m_Name.c_str(), symbol.c_str(), over, cancelled);
    StrategyLog("Strategy_VWAP::CheckForOverDeployment_CancelSlavesIfNecessary[%s] %s  Quantity is Over-Committed by "
                "%d !!!!!  was able to Cancel %d",
                m_Name.c_str(), symbol.c_str(), over, cancelled);
  }
  // True says that an excess was found, not that the cancels covered it.
  return true;
}

// Asks to cancel whole children, farthest from the market first, until sharesToCancel is used up.
// The result is the number of shares for which a cancel was requested; the market may still fill
// them before the cancel takes effect.
int32_t Strategy_VWAP::CancelFarAwaySlaves(int32_t sharesToCancel, double referencePrice) {
  if (m_pMasterOrder == nullptr)
    return 0;
  // The tolerance is how far behind the reference a child must rest to qualify. It is one cent
  // unless a shown-size limit is set, the run lasts 1 to 99 minutes and the too-far setting is at
  // least 2; a setting of 5 then gives five cents.
  double tolerance = -0.01;
  if (m_firstSettings.SharesMaxShow != 0 && m_firstSettings.DurationMinutes > 0 &&
      m_firstSettings.DurationMinutes < 100 && m_firstSettings.Convert2MktOrCxl_TooFarAway_cents >= 2)
    tolerance = -m_firstSettings.Convert2MktOrCxl_TooFarAway_cents / 100.0;

  std::vector<SlaveOrder *> candidates;
  for (const std::unique_ptr<SlaveOrder> &child : m_pMasterOrder->GetSlaves()) {
    DotOrder *order = child->GetOrder();
    // Crossed, market, on-close and finished children are left out, since distance from the market
    // means nothing for them.
    if (order == nullptr || VwapOrdersIsCrossed(*order) || child->GetLimitPrice() == 0 ||
        order->GetPriceText() == "MKT CLO" || child->GetLeavesQuantity() < 1)
      continue;
    candidates.push_back(child.get());
  }
  if (candidates.empty())
    return 0;

  // Farthest from the market first.
  const bool buy = VwapOrdersIsBuy();
  // For a buy the lowest limit is farthest, for a sell the highest. The stable sort keeps children
  // at equal prices in the parent's own order.
  std::stable_sort(candidates.begin(), candidates.end(), [buy](SlaveOrder *left, SlaveOrder *right) {
    return buy ? left->GetLimitPrice() < right->GetLimitPrice() : left->GetLimitPrice() > right->GetLimitPrice();
  });

  int32_t left = sharesToCancel;
  int64_t total = 0;
  for (SlaveOrder *child : candidates) {
    if (left <= 0)
      break;
    // Zero or more means far enough away. For a buy with reference 10.00 and the one-cent
    // tolerance, a child at 9.99 gives about 0 and qualifies, while one at 10.00 gives -0.01 and
    // stays. The sign is turned for a sell so that one test serves both sides.
    double gap = (buy ? tolerance : -tolerance) + referencePrice - child->GetLimitPrice();
    if (!buy)
      gap = -gap;
    if (gap < -kVwapOrdersPriceSlack && referencePrice != 0)
      continue;
    // Shares with a cancel already pending are not counted again: 500 open with 200 pending leaves
    // 300 free. A child with more free shares than are still wanted is passed over, and a smaller
    // one later in the list can still be taken.
    const int32_t free = child->GetLeavesQuantity() - child->GetPendingCancelQuantity();
    // Children are never partly cancelled.
    if (free < 1 || free > left)
      continue;
    // Shares count toward the total on a first request. A -1 (not sent) or 0 (a repeat) leaves the
    // wanted amount unchanged, and the loop moves on to the next child.
    if (CancelSlaveUnlessRecentlyCanceled(*child) < 1) {
      StrategyLog("StrategyEngine[%s]::CancelFarAwaySlaves(..) failed to CXL %s", m_Name.c_str(),
                  child->GetName().c_str());
      continue;
    }
    AddToCommentary("Cancel Slave %s. cleanup away from the market orders.", child->GetName().c_str());
    total += free;
    left -= free;
  }
  const int32_t cancelled = VwapClampToInt32(total);
  StrategyLog("StrategyEngine[%s]::CancelFarAwaySlaves(%d, %.2f) Canceled a total of %d shares", m_Name.c_str(),
              sharesToCancel, referencePrice, cancelled);
  return cancelled;
}

// Requests a cancel unless one for the same child name is still within its wait. Returns the
// child's open shares for a first request, 0 for a repeat after the wait, and -1 when no request
// went out.
int32_t Strategy_VWAP::CancelSlaveUnlessRecentlyCanceled(SlaveOrder &child) {
  // The child's own parent is preferred; the strategy's parent stands in when the child has none.
  MasterOrder *parent = child.GetMaster() != nullptr ? child.GetMaster() : m_pMasterOrder;
  if (parent == nullptr)
    return -1;
  const int64_t requests = child.GetCancelRequests();
  // The wait grows with the square of the requests already made. Ten requests give 15 * 108 = 1620
  // seconds, still under the floor of 1800; eleven give 15 * 129 = 1935.
  const int64_t wait = std::max<int64_t>(kVwapOrdersCancelWaitFloor, 15 * (requests * requests + 8));
  // Read before the request goes out, so the result is the quantity that was open when the cancel
  // was asked for.
  int32_t result = child.GetLeavesQuantity();
  const std::string name = child.GetName();
  const int32_t now = VwapOrdersNow();
  if (auto at = m_deployment.m_RecentCancelRequests.find(name); at != m_deployment.m_RecentCancelRequests.end()) {
    if (int64_t{now} - at->second < wait)
      return -1;
    m_deployment.m_RecentCancelRequests.erase(at);
    // A repeat reports no shares, which keeps a caller from counting the same quantity as newly
    // cancelled a second time.
    result = 0;
  }
  // Noted before the attempt and taken back below if the attempt fails, so a failed request does
  // not start a wait.
  m_deployment.m_RecentCancelRequests[name] = now;
  if (!parent->CancelOrder(child)) {
    // Nothing went out (no order yet, or no manager): the shares are still
    // working, and the next pass may ask again.
    m_deployment.m_RecentCancelRequests.erase(name);
    BugOutLog(1, kVwapOrdersSource, __LINE__,
              "Strategy_VWAP[%s]::CancelSlaveUnlessRecentlyCanceled(%s) the cancel could not be sent", m_Name.c_str(),
              name.c_str());
    return -1;
  }
  return result;
}

// --- sends

int32_t Strategy_VWAP::BuildDestinationRotations() {
  // Splits a destination text into a list once. A list that already has entries is left alone, so
  // a changed text has no effect until the list is emptied.
  auto build = [](const std::string &text, std::vector<std::string> &list, int32_t &index) {
    if (!list.empty() || text.empty())
      return;
    if (text.find(';') != std::string::npos) {
      // At most 511 characters are split; an entry that straddles the cut is kept in its shortened
      // form.
      const std::string_view head = std::string_view(text).substr(0, 511);
      size_t start = 0;
      while (start <= head.size()) {
        size_t end = head.find(';', start);
        if (end == std::string_view::npos)
          end = head.size();
        // Empty pieces are dropped, so "A;;B;" gives just A and B.
        if (end > start)
          list.emplace_back(head.substr(start, end - start));
        start = end + 1;
      }
    } else {
      list.push_back(text);
    }
    index = 0;
  };
  build(m_Destination, m_secondSettings.m_DestinationRotation, m_secondSettings.m_DestinationRotationIndex);
  build(m_secondSettings.Destinations4RemovingLiquidity, m_secondSettings.m_RemovingLiquidityRotation,
        m_secondSettings.m_RemovingLiquidityRotationIndex);
  // Bit 1 stands for the normal destinations and bit 2 for those that remove liquidity. The bits
  // follow the texts, not the lists: a text of ";" sets its bit while its list stays empty, so
  // users of the lists must still check for that.
  return (m_Destination.empty() ? 0 : 1) | (m_secondSettings.Destinations4RemovingLiquidity.empty() ? 0 : 2);
}

// Gives the positions of the entries with the fewest open shares, ties included. With 300 shares
// at the first of three entries and none at the others, the result is positions 1 and 2. An empty
// list gives an empty result.
std::vector<int32_t> Strategy_VWAP::GetLeastLoadedDestinations(bool removingLiquidity) {
  const std::vector<std::string> &list =
      removingLiquidity ? m_secondSettings.m_RemovingLiquidityRotation : m_secondSettings.m_DestinationRotation;
  std::vector<int32_t> least;
  if (list.empty())
    return least;
  std::vector<int64_t> load(list.size(), 0);
  if (m_pMasterOrder != nullptr)
    for (const std::unique_ptr<SlaveOrder> &child : m_pMasterOrder->GetSlaves()) {
      const int32_t open = child->GetLeavesQuantity();
      if (open < 1)
        continue;
      // The route must match the entry's text exactly. There is no early exit, so an entry listed
      // twice carries the same load at both positions.
      for (size_t i = 0; i < list.size(); ++i)
        if (child->GetRoute() == list[i])
          load[i] += open;
    }
  // The list is known to be non-empty here, which the search for a minimum needs.
  const int64_t smallest = *std::min_element(load.begin(), load.end());
  for (size_t i = 0; i < list.size(); ++i)
    if (load[i] == smallest)
      least.push_back(static_cast<int32_t>(i));
  return least;
}

// Sends one child and returns it, or null when nothing was sent. Auction children ignore the
// price. A null parent, an unusable price or a quantity below 1 is turned away before the send and
// does not count as a send failure.
SlaveOrder *Strategy_VWAP::SendAdditionalQuantity(int32_t quantity, double price, bool atTheOpen, bool marketOnClose) {
  if (m_pMasterOrder == nullptr)
    return nullptr;
  MasterOrder &parent = *m_pMasterOrder;
  // 1. The price text.
  std::string priceText;
  // The opening auction wins if both auction flags are set.
  if (atTheOpen) {
    priceText = "MKT OPG";
  } else if (marketOnClose) {
    // The price is not examined for an auction child, so a "no price" value does not block it.
    priceText = "MKT CLO";
  } else if (price < 0 || !std::isfinite(price)) {
    return nullptr;
  } else if (price == 0) {
    // Just an exact 0 becomes a market child; the negative "no price" result was turned away
    // above, so it cannot be mistaken for one.
    priceText = "MKT";
  } else {
    priceText = m_run.m_SubPennyPricing == 'Y' ? dov::FormatPriceTrimmed4(price) : dov::FormatPriceTrimmed(price);
  }
  if (quantity < 1) {
    BugOutLog(1, kVwapOrdersSource, __LINE__, "Strategy_VWAP::SendAdditionalQuantity[%s]() refused a quantity of %d",
              m_Name.c_str(), quantity);
    return nullptr;
  }
  const bool buy = VwapOrdersIsBuy();
  const std::string &side = parent.GetSide();
  const std::string &symbol = parent.GetSymbol();

  // 2. The destination: the next least-loaded entry of the list; none is the
  // order path's default route.
  std::string destination;
  bool hidden = false;
  // The lists are built on the first send that finds them empty, and later sends reuse them.
  const int32_t flags = BuildDestinationRotations();
  if (flags > 0) {
    bool removing = false;
    if ((flags & 2) != 0) {
      // Without a security both quotes are 0, and then just a market child counts as removing
      // liquidity.
      const double bid = m_pSecurity != nullptr ? m_pSecurity->GetBid() : 0;
      const double ask = m_pSecurity != nullptr ? m_pSecurity->GetAsk() : 0;
      // A market child takes liquidity on either side.
      removing = price == 0 || (buy ? ask > 0 && price >= ask : bid > 0 && price <= bid);
    }
    std::vector<std::string> &list =
        removing ? m_secondSettings.m_RemovingLiquidityRotation : m_secondSettings.m_DestinationRotation;
    // A reference, so moving it on below is remembered for the next send. The two lists keep
    // separate positions.
    int32_t &index =
        removing ? m_secondSettings.m_RemovingLiquidityRotationIndex : m_secondSettings.m_DestinationRotationIndex;
    std::string entry;
    // A lone entry needs no load count and leaves the position untouched.
    if (list.size() == 1) {
      entry = list.front();
    } else if (!list.empty()) {
      const std::vector<int32_t> least = GetLeastLoadedDestinations(removing);
      const int32_t size = static_cast<int32_t>(list.size());
      // A position outside the list, for example after the list has become shorter, restarts at 0.
      const int32_t start = index >= 0 && index < size ? index : 0;
      int32_t chosen = start;
      // Walks once around the list from the remembered position and takes the first least-loaded
      // entry. With three entries, a start of 2 and least-loaded positions 0 and 1, it tries 2,
      // then takes 0, and the next send starts at 1. Equal loads are thus shared in turn.
      for (int32_t step = 0; step < size; ++step) {
        const int32_t at = (start + step) % size;
        if (std::find(least.begin(), least.end(), at) != least.end()) {
          chosen = at;
          break;
        }
      }
      entry = list[static_cast<size_t>(chosen)];
      if (dov::GetBugOutTraceLevel() >= 8)
        StrategyLog("StrategyEngine[%s]::SendAdditionalQuantity() DestinationRotation[%d] = %s", m_Name.c_str(), chosen,
                    entry.c_str());
      index = chosen + 1 < size ? chosen + 1 : 0;
    }
    // An entry is limited to 63 characters before its marker is read, so a '*' beyond that length
    // is lost.
    entry = entry.substr(0, 63);
    // A trailing '*' asks for a hidden order and is not part of the route name. It comes off
    // before the comparison with BEST, so "BEST*" works as well.
    if (!entry.empty() && entry.back() == '*') {
      entry.pop_back();
      hidden = true;
    }
    if (strcasecmp(entry.c_str(), "BEST") == 0) {
      // BEST, in upper or lower case, is replaced by a real route at the moment of sending.
      entry = Roles().routes.GetBestExchangeRoute(side, symbol);
      if (dov::GetBugOutTraceLevel() >= 8)
        StrategyLog("StrategyEngine[%s]::SendAdditionalQuantity() Destination of BEST = %s", m_Name.c_str(),
                    entry.c_str());
    }
    destination = entry;
  }
  // 3. Auction children go where the auction is.
  if (atTheOpen || marketOnClose) {
    // The auction overrides both the route and the hidden flag chosen above. A symbol not on
    // Nasdaq keeps an empty destination, which is the default route.
    hidden = false;
    destination.clear();
    if (Roles().station.IsNasdaqSymbol(symbol))
      destination = atTheOpen ? m_deployment.m_NasdaqOpeningDestination : m_deployment.m_NasdaqClosingDestination;
  }

  // 4.
  const char *shownDestination = destination.empty() ? "<default>" : destination.c_str();
  AddToCommentary("%s Sending Order:  %s  %d %s  %s  to %s  [[%s]]", parent.GetName().c_str(), side.c_str(), quantity,
                  symbol.c_str(), priceText.c_str(), shownDestination, priceText.c_str());
  StrategyLog("StrategyEngine[%s]::SendAdditionalQuantity() Sending Order:  %s  %s %d %s  %s  to %s  [[%s]]",
              m_Name.c_str(), parent.GetName().c_str(), side.c_str(), quantity, symbol.c_str(), priceText.c_str(),
              shownDestination, priceText.c_str());

  // 5. Display and minimum quantity, by the destination as it resolves.
  std::string display;
  std::string minimum;
  // A shown quantity is set just when it is smaller than the child; otherwise the whole child may
  // be shown.
  if (m_secondSettings.MaxShowForSlaves > 0 && m_secondSettings.MaxShowForSlaves < quantity)
    display = std::to_string(m_secondSettings.MaxShowForSlaves);
  // A child smaller than the configured minimum gets no minimum quantity, since it could not meet
  // one.
  const bool wantsMinimum =
      m_secondSettings.MinQuantityForSlaves > 0 && quantity >= m_secondSettings.MinQuantityForSlaves;
  if (m_secondSettings.HiddenOrder || wantsMinimum) {
    // A child resolves as a child order whatever its side: a short sale is
    // no pair order, and the child-order queue is what sets these quantities.
    const std::string resolved =
        Roles().routes.ResolveDestination(destination, symbol, false, false, true, false, false);
    // A hidden order shows 0 where the route is ping-capable and one lot elsewhere. This replaces
    // a shown quantity set above.
    if (m_secondSettings.HiddenOrder)
      display = Roles().routes.IsPingCapableRoute(resolved) ? "0" : std::to_string(VwapOrdersLot());
    // The minimum is attached just where the resolved route supports one.
    if (wantsMinimum && Roles().routes.RouteSupportsMinQuantity(resolved))
      minimum = std::to_string(m_secondSettings.MinQuantityForSlaves);
  }

  // 6.
  const int32_t executedBefore = parent.GetExecutedQuantity();
  const int32_t cancelledBefore = parent.GetCancelledQuantity();
  const int32_t childrenBefore = static_cast<int32_t>(parent.GetSlaves().size());
  const int32_t openBefore = parent.GetOpenQuantityIntraday();
  SlaveOrder *child =
      SendNewOrder(parent, quantity, priceText.c_str(), destination.empty() ? nullptr : destination.c_str(), nullptr,
                   display.empty() ? nullptr : display.c_str(), hidden, minimum.empty() ? nullptr : minimum.c_str());
  if (child == nullptr)
    return VwapOrdersSendFailed(quantity, priceText);

  // 7.
  m_deployment.m_SendFailureCount = 0;
  // Stamped after a successful send, on the uncorrected clock.
  child->SetSendTime(VwapOrdersSystemNewYorkSecond());
  VwapOrdersNoteQuoteAtSend(*child);
  // The destination the rotation counts the child's shares under.
  if (child->GetRoute().empty() && !destination.empty())
    child->SetRoute(destination);
  // Auction children do not count as the first child of a run, so this pointer marks the first
  // ordinary one.
  if (m_run.m_pFirstChildOfRun == nullptr && !atTheOpen && !marketOnClose) {
    m_run.m_pFirstChildOfRun = child;
    StrategyLog("StrategyEngine[%s]::SendAdditionalQuantity() First Slave Order Sent for this run is %s [[ "
                "Previous--> ExQuan: %d   CxlQuan: %d  SlaveCount: %d   QuantityInTheMarket: %d ]]",
                m_Name.c_str(), child->GetName().c_str(), executedBefore, cancelledBefore, childrenBefore, openBefore);
  }
  return child;
}

// Also used for a replacement child after a re-price. Without a security the child keeps whatever
// quote it had.
void Strategy_VWAP::VwapOrdersNoteQuoteAtSend(SlaveOrder &child) {
  // The summary report sets each child against the market it was sent into.
  if (m_pSecurity != nullptr)
    child.SetQuoteAtSend(m_pSecurity->GetBid(), m_pSecurity->GetAsk());
}

// Counts a refused send and returns null, so the caller can pass the result straight on. The
// parent must exist, which SendAdditionalQuantity has already checked.
SlaveOrder *Strategy_VWAP::VwapOrdersSendFailed(int32_t quantity, const std::string &priceText) {
  MasterOrder &parent = *m_pMasterOrder;
  BugOutLog(1, kVwapOrdersSource, __LINE__,
            "Strategy_VWAP::SendAdditionalQuantity[%s]() call to SendNewOrder(%s, %d %s, %s) Failed!!", m_Name.c_str(),
            parent.GetSide().c_str(), quantity, parent.GetSymbol().c_str(), priceText.c_str());
  StrategyLog(" !!! Failed to Send-New-Order !!!   Qty=%d Price=%s", quantity, priceText.c_str());
  // The counter stops at its maximum instead of overflowing.
  if (m_deployment.m_SendFailureCount < std::numeric_limits<int32_t>::max())
    ++m_deployment.m_SendFailureCount;
  // Thirty refusals in a row are tolerated and the 31st pauses the strategy. A successful send
  // sets the count back to 0. A strategy already paused sends no second notice.
  if (m_deployment.m_SendFailureCount <= kVwapOrdersSendFailureLimit || m_State == kPausedState)
    return nullptr;

  // The pause comes before the notices, so sending has stopped even if the messages cannot be
  // delivered.
  ChangeState(kPausedState);
  dov::NoticeMessage notice;
  notice.SetAttribute("Ord", parent.GetName());
  notice.SetAttribute("Cust", parent.GetCustomer());
  notice.SetAttribute("Sym", parent.GetSymbol());
  notice.SetAttribute("NoticeText", "Strategy could not send Child Order after many attempts");
  notice.SetAttribute("ErrLvl", "4");
  // The manager is optional: without one the notice lacks trader and branch, is logged as failed,
  // and no box is shown.
  if (m_pManager != nullptr) {
    notice.SetAttribute("Tr", m_pManager->GetMyTrader());
    notice.SetAttribute("Br", m_pManager->GetMyBranch());
  }
  if (m_pManager == nullptr || !m_pManager->SendTypeXmsg("NOTICE", notice.Format()))
    BugOutLog(1, kVwapOrdersSource, __LINE__, "Strategy_VWAP[%s]::SendTypeXMessage() Failed.", m_Name.c_str());
  char text[512];
  std::snprintf(text, sizeof text,
                "Strategy %s has STOPPED\r\n\r\n The Strategy could not send orders to the market.\r\n\r\n when the "
                "problem is corrected, please re-Start the Strategy.",
                m_Name.c_str());
  if (m_pManager != nullptr)
    Roles().notices.ErrBox(text, "!!! Strategy Failed to Send-New-Order !!!");
  return nullptr;
}

// --- prices

double Strategy_VWAP::CalculateChildOrderPrice(bool quiet, bool noRandomizing, int32_t quantityOfNextOrder) {
  // 1.
  if (m_firstSettings.Price_Mkt_Based_or_Pegged == 0)
    return 0;
  // From here on -1 means that no price could be found and no child should go out, unlike the 0
  // above, which asks for a market child.
  if (m_pSecurity == nullptr)
    return -1;
  const bool buy = VwapOrdersIsBuy();
  const int32_t now = VwapOrdersNow();

  // 2.
  const double bid = m_pSecurity->GetBid();
  const double ask = m_pSecurity->GetAsk();
  const double last = m_pSecurity->GetLast();
  const double mid = (bid + ask) / 2;
  const int64_t lot = m_secondSettings.m_RoundLotSize > 0 ? m_secondSettings.m_RoundLotSize : 100;
  if (m_firstSettings.AvoidRemovingLiquidity && m_secondSettings.AvoidRemovingLiquidityUntil_HHMMSS > 0) {
    // Turns seconds into a clock number that compares with the setting: 34205 seconds is 09:30:05
    // and gives 93005.
    const int32_t hhmmss = (now / 3600) * 10000 + (now / 60 % 60) * 100 + now % 60;
    if (hhmmss > m_secondSettings.AvoidRemovingLiquidityUntil_HHMMSS) {
      // This changes the setting itself, so later calls, not just this one, may remove liquidity.
      m_firstSettings.AvoidRemovingLiquidity = false;
      StrategyLog("StrategyEngine[%s]::CalculateChildOrderPrice(..) AvoidRemovingLiquidity ends at %06d",
                  m_Name.c_str(), m_secondSettings.AvoidRemovingLiquidityUntil_HHMMSS);
    }
  }

  // 3. The book's imbalance.
  const int64_t bidShares = std::min<int64_t>(int64_t{m_pSecurity->GetBidSize()} * lot, 10000);
  const int64_t askShares = std::min<int64_t>(int64_t{m_pSecurity->GetAskSize()} * lot, 10000);
  // One side must show more than ten times the other: 200 bid against 2500 offered is a sell
  // imbalance. The two flags cannot both be true.
  const bool sellImbalance = askShares > 10 * bidShares;
  const bool buyImbalance = bidShares > 10 * askShares;

  // 4. The reference.
  double reference = 0;
  const char *referenceName = "";
  // 0 starts from the strategy's own side of the quote, 1 from the opposite side, 2 from the last
  // trade and 3 from the middle; other values give no price.
  switch (m_firstSettings.Price_BidAskLastMid) {
  case 0:
    reference = buy ? bid : ask;
    referenceName = buy ? "Bid" : "Ask";
    break;
  case 1:
    reference = buy ? ask : bid;
    referenceName = buy ? "Ask" : "Bid";
    break;
  case 2:
    reference = last;
    referenceName = "Last";
    break;
  case 3:
    reference = mid;
    referenceName = "Midpoint";
    break;
  default:
    return -1;
  }
  // A 0 here is a missing quote. Going on would build a price from the offset alone.
  if (reference == 0 || !std::isfinite(reference))
    return -1;

  // 5. The trader's offset.
  double offset = 0;
  char offsetText[96] = "";
  // An offset in cents wins over one in percent when both are set.
  if (m_firstSettings.Price_MoreOrLessAgressive_Cents != 0) {
    // The setting is in cents and the offset in dollars: 1.5 becomes 0.015.
    offset = m_firstSettings.Price_MoreOrLessAgressive_Cents / 100;
    std::snprintf(offsetText, sizeof offsetText, "%.4f Cent%s", m_firstSettings.Price_MoreOrLessAgressive_Cents,
                  m_firstSettings.Price_MoreOrLessAgressive_Cents == 1 ? "" : "s");
  } else if (m_firstSettings.Price_MoreOrLessAgressive_Percent != 0) {
    // Half a percent of a reference of 20.00 is an offset of 0.10.
    offset = m_firstSettings.Price_MoreOrLessAgressive_Percent / 100 * reference;
    std::snprintf(offsetText, sizeof offsetText, "%.2f Percent (%.2f cents)",
                  m_firstSettings.Price_MoreOrLessAgressive_Percent, offset * 100);
  }
  double base = 0;
  const char *direction = "";
  // 'M' and 'U' act alike, as do 'L' and 'D'. With another letter the offset is ignored and the
  // base stays 0.
  if (m_firstSettings.Price_MoreOrLessAgressive == 'M' || m_firstSettings.Price_MoreOrLessAgressive == 'U') {
    base = offset;
    direction = "MORE";
  } else if (m_firstSettings.Price_MoreOrLessAgressive == 'L' || m_firstSettings.Price_MoreOrLessAgressive == 'D') {
    base = -offset;
    direction = "LESS";
  }
  // Until this point positive means more aggressive. For a sell that means a lower price, so 2
  // cents more from 10.00 becomes 9.98.
  if (!buy)
    base = -base;

  // 6. The dynamic adjustment.
  const double increment = m_secondSettings.AggressivenessAdjustment_PriceIncrement;
  double dynamic = 0;
  double shortfall = 0, betterPrice = 0, finishingUp = 0, fastMarket = 0;
  if (m_firstSettings.DynamicAggressivenessAdjustment) {
    // The adjustment is judged at the price the trader's offset already gives, so it works on top
    // of that offset.
    dynamic =
        CalculateDynamicAggressivenessAdjustment(base + reference, shortfall, betterPrice, finishingUp, fastMarket);
    // The first value is taken whole; later ones move the average by a tenth. An average of 0.02
    // followed by a shortfall of 0.05 becomes 0.023.
    if (!m_AggressivenessAddOnSeeded) {
      m_run.m_AggressivenessAddOn = shortfall;
      m_AggressivenessAddOnSeeded = true;
    } else {
      m_run.m_AggressivenessAddOn = (9 * m_run.m_AggressivenessAddOn + shortfall) / 10;
    }
    // The adjustment comes back positive for more aggressive on both sides, so a sell turns its
    // sign. The four parts are not turned.
    if (!buy)
      dynamic = -dynamic;
    // Cuts the adjustment toward zero to a whole multiple of the increment: 7 cents with an
    // increment of 5 becomes 5 cents. An increment of 1 is the plain cent and needs no special
    // step.
    if (increment != 1 && increment > 0)
      dynamic = std::trunc(dynamic * 100 / increment) * increment / 100;
  }

  // 7. The grid.
  char subPenny = m_run.m_SubPennyPricing;
  // An undecided '?' is resolved for this call in a local copy; the run's own value is not written
  // here.
  if (subPenny == '?')
    subPenny = Get_isSubPennyPricing();
  const bool fourDecimals = subPenny == 'Y';
  double tick = 0.01;
  // A configured increment takes precedence over sub-penny pricing when the tick is chosen.
  if (increment != 1 && increment > 0)
    tick = increment / 100;
  else if (fourDecimals)
    tick = 0.0001;
  double price = base + reference + dynamic;
  // A NaN would pass through the comparisons below unnoticed, so the sum is checked before it is
  // used.
  if (!std::isfinite(price))
    return -1;
  price = std::trunc(price / tick + 0.499999 * tick) * tick;

  // 8. Within the quote (the last price is its own bound).
  if (m_firstSettings.Price_BidAskLastMid != 2) {
    // With a quote of 10.00 to 10.02 and a one-cent tick, avoiding removal holds a buy to at most
    // 10.01 and a sell to at least 10.01, one tick short of trading at once. Without it the price
    // may reach the opposite quote but not go through it.
    if (buy && ask > 0)
      price = std::min(price, m_firstSettings.AvoidRemovingLiquidity ? ask - tick : ask);
    else if (bid > 0)
      price = std::max(price, m_firstSettings.AvoidRemovingLiquidity ? bid + tick : bid);
  }

  // 9.
  const double tooFar = GetTooFarAwayPrice(price);
  if (buy ? tooFar > price : tooFar < price)
    price = tooFar;

  // 10. A random price in the range the book allows, away from the cent
  // where most of the children already rest. Without the far side of the
  // quote there is no range, and a limit child must not turn into a market one.
  std::string randomText;
  // A negative setting turns the random price off, while 0 still allows a draw between the price
  // and the opposite quote.
  if (!noRandomizing && m_firstSettings.RandomizePriceCentsBelow >= 0 && (buy ? ask > 0 : bid > 0)) {
    const double before = price;
    const double below = m_firstSettings.RandomizePriceCentsBelow / 100.0;
    // Half of the dynamic adjustment narrows the range from its passive end, so an urgent child is
    // drawn closer to the market.
    const double half = std::fabs(dynamic) / 2;
    double low = 0;
    double high = 0;
    if (buy) {
      // For a price of 10.00, a setting of 3 cents and an adjustment of 0.02, the low end is 10.00
      // - 0.03 + 0.01 = 9.98. It is held at the ask so that the range does not turn around.
      low = std::min(ask, price - below + half);
      // When sellers dominate, a buy stops a tick short of the ask.
      high = sellImbalance ? ask - tick : ask;
      // When buyers dominate, the low end goes to the bid, whatever the setting gave.
      if (buyImbalance)
        low = bid;
      if (m_run.m_LimitPrice > 0 && m_run.m_LimitPrice < high) {
        // The range slides under the limit and keeps its width: 9.98 to 10.03 with a limit of
        // 10.00 becomes 9.95 to 10.00. Cutting off the top alone would crowd the draws near the
        // limit.
        low = m_run.m_LimitPrice - (high - low);
        high = m_run.m_LimitPrice;
      }
      // Checked after the slide, which may have pushed the low end below the bid.
      if (m_firstSettings.StayWithinBidAsk && low < bid)
        low = bid;
    } else {
      // The mirror of the buy side: the high end is the passive one and is held at or above the
      // bid.
      high = std::max(bid, price + below - half);
      low = buyImbalance ? bid + tick : bid;
      if (sellImbalance)
        high = ask;
      if (m_run.m_LimitPrice > low) {
        high = m_run.m_LimitPrice + (high - low);
        low = m_run.m_LimitPrice;
      }
      if (m_firstSettings.StayWithinBidAsk && ask > 0 && high > ask)
        high = ask;
    }
    // The draw is in whole cents even when the grid is finer.
    price = ChooseRandomPrice(low, high);
    char text[192];
    if (fourDecimals)
      std::snprintf(text, sizeof text, "randomized (between %.4f and %.4f) changed base price of %.4f to %.4f %s", low,
                    high, before, price,
                    sellImbalance  ? " Sell Imbalance"
                    : buyImbalance ? " Buy Imbalance"
                                   : "");
    else
      std::snprintf(text, sizeof text, "randomized (between %.2f and %.2f) changed base price of %.2f to %.2f %s", low,
                    high, before, price,
                    sellImbalance  ? " Sell Imbalance"
                    : buyImbalance ? " Buy Imbalance"
                                   : "");
    randomText = text;
  }

  // 11. The limit, or the scale tier's.
  std::string limitText;
  double limit = m_run.m_LimitPrice;
  if (m_firstSettings.Scale_TierCount > 1) {
    const int32_t tier = GetScaleTierIndex(quantityOfNextOrder);
    // Tier 0 keeps the parent's limit. The index is checked against the price list because it was
    // found in a different list, that of the cumulative quantities.
    if (tier > 0 && static_cast<size_t>(tier) < m_firstSettings.m_ScalePrices.size()) {
      limit = m_firstSettings.m_ScalePrices[static_cast<size_t>(tier)];
      char text[128];
      std::snprintf(text, sizeof text, "scale order Limit[%d] shifted to %.2f (with nextQuan=%ld) ", tier, limit,
                    static_cast<long>(quantityOfNextOrder));
      limitText = text;
    }
  }
  // Records the limit in force this minute whether or not it binds; 0 means there was none.
  m_firstSettings.m_ChildPriceByMinute[static_cast<size_t>(MinuteIndexOf(now))] = static_cast<float>(limit);
  // Applied after the random draw, so no draw can carry the price past the limit: a buy drawn at
  // 10.05 with a limit of 10.00 goes out at 10.00.
  if (limit > 0 && (buy ? price > limit : price < limit)) {
    price = limit;
    limitText += "at Limit Price of " + VwapOrdersPrice(limit, fourDecimals);
  }

  // 12.
  price = m_pSecurity->RoundPriceForSide(price, buy ? 'B' : 'S');
  // 0 would send a market child for a strategy that prices its children.
  if (!(price > 0) || !std::isfinite(price)) {
    BugOutLog(1, kVwapOrdersSource, __LINE__,
              "Strategy_VWAP[%s]::CalculateChildOrderPrice(..) no price: %.4f from the %s of %.4f", m_Name.c_str(),
              price, referenceName, reference);
    return -1;
  }

  // 13.
  if (!quiet) {
    char reason[320];
    if (base == 0)
      std::snprintf(reason, sizeof reason, "(at the %s of %.2f )", referenceName, reference);
    else
      std::snprintf(reason, sizeof reason, "(%s agressive by %s from the %s of %.2f )", direction, offsetText,
                    referenceName, reference);
    std::string reasonText = reason;
    // Small adjustments are left out of the text. The four parts shown keep positive for more
    // aggressive, so for a sell their signs differ from the signed total before them.
    if (std::fabs(dynamic) >= 0.0002) {
      char text[192];
      std::snprintf(text, sizeof text, " and dynamic adj of %.4f (%.4f + %.4f + %.4f + %.4f)", dynamic, shortfall,
                    betterPrice, finishingUp, fastMarket);
      reasonText += text;
    }
    const char *atSide = buy && price == ask ? "at ASK!!" : !buy && price == bid ? "at BID!!" : "";
    char quote[128];
    std::snprintf(quote, sizeof quote, "[Bid/Ask/Last: %.2f %.2f %.2f]", bid, ask, last);
    AddToCommentary(fourDecimals ? "Price of new order is %.4f   %s %s %s %s   %s%s"
                                 : "Price of new order is %.2f   %s %s %s %s   %s%s",
                    price, limitText.c_str(), reasonText.c_str(), randomText.c_str(), atSide, quote, "");
  }
  return price;
}

// Adds up four pressures on the price, in dollars: being behind schedule, a better price than the
// average so far, nearing completion, and a market moving away. Positive means more aggressive for
// either side, and the caller turns the sign for a sell.
double Strategy_VWAP::CalculateDynamicAggressivenessAdjustment(double tentativePrice, double &shortfall,
                                                               double &betterPrice, double &finishingUp,
                                                               double &fastMarket) {
  // Cleared first, so the early return also leaves the caller with defined parts.
  shortfall = betterPrice = finishingUp = fastMarket = 0;
  const auto started = std::chrono::steady_clock::now();
  // Every call is timed, on or off.
  struct Timing {
    Strategy_VWAP &strategy;
    std::chrono::steady_clock::time_point started;
    // The destructor records the time on each way out, the early return included, so a new return
    // needs no extra code.
    ~Timing() {
      const auto elapsed =
          std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
      // Longer calls collect in the last bucket, which keeps the index inside the histogram.
      const int64_t bucket = std::clamp<int64_t>(elapsed, 0, kVwapTimerHistogramSize - 1);
      ++strategy.m_accounting.m_HistDynaAggr_ms[static_cast<size_t>(bucket)];
    }
  } timing{*this, started};
  if (!m_firstSettings.DynamicAggressivenessAdjustment)
    return 0;

  const bool buy = VwapOrdersIsBuy();
  const int32_t now = VwapOrdersNow();
  const int32_t sync = m_run.m_StrategySyncPointTime_secPastMidnight;
  const double toGo = m_run.m_SharesToGoAfterSyncPoint;

  // 1.
  const double myRun = static_cast<double>(m_perMinute.m_MyCumulativeExecutedByMinute[kVwapLastMinuteIndex]) -
                       m_run.m_SharesDoneAtSyncPoint;
  // Compared with the strategy's own shares since the sync point; work done before that point has
  // been subtracted from those.
  const double target = QuantityThatShouldBeDeployedByNow(now);

  // 2. Behind the schedule.
  double s = 0;
  // A lag of less than one share is ignored.
  if (target - myRun >= 1) {
    const double open = toGo - myRun;
    // Early on, the lag is measured mainly against the target, so it weighs more. With 10000 to
    // go, 1000 done and a target of 1500, the divisor is 9000 * 0.05 + 1500 = 1950 and the ratio
    // 500 / 1950 = 0.256.
    const double divisor = target < open ? open * 0.05 + target : open;
    if (divisor > 0 && std::isfinite(divisor)) {
      const double ratio = (target - myRun) / divisor;
      double scale = 9;
      double floor = 0.007;
      // A run of 2 to 59 seconds that is past its first third uses a smaller divisor and floor,
      // because it has little time left to catch up.
      if (m_run.m_Duration_Seconds >= 2 && m_run.m_Duration_Seconds <= 59 &&
          (now - sync) * 3 > m_run.m_Duration_Seconds) {
        scale = 3;
        floor = 0.0023333333333333335;
      }
      // Below one dollar the response is cut to about a third, as a cent is a large part of such a
      // price.
      if (tentativePrice < 1) {
        scale *= 3;
        floor *= 3;
      }
      // The floor makes small lags cost nothing. The ratio of 0.256 above gives 0.256 / 9 - 0.007,
      // about 0.021.
      s = ratio / scale - floor;
      double timeOfDay = 1;
      const int32_t start = m_run.m_StartOfStrategy_secondsPastMidnight;
      const int32_t deadline = m_run.m_DeadlineForCompletion_secPastMidnight;
      if (kVwapOrdersFourPm - now > 1000 && deadline > now && start > 0 && deadline > start) {
        // Rises from 0.5 at the start to 1 at the deadline, so halfway through the lag counts at
        // 0.75. In the last 1000 seconds before 16:00 the factor is left at 1.
        timeOfDay = double(now - start) / double(deadline - start) * 0.5 + 0.5;
        s *= timeOfDay;
      }
      // A lag under the floor would be negative and becomes 0; the other end is ten cents.
      s = std::clamp(s, 0.0, 0.1);
      double fourPm = 0;
      // From 15:57:31 until just before 16:00 a growing amount is added: 100 seconds past 15:57:30
      // gives 10000 / 200000 = 0.05, and the maximum of 0.10 is reached at 142 seconds.
      if (now >= 57451 && now <= 57599) {
        const double after = now - 57450;
        fourPm = std::min(after * after / 200000, 0.1);
        s += fourPm;
      }
      if (dov::GetBugOutTraceLevel() >= 48)
        StrategyLog("StrategyEngine[%s]::CalculateDynamicAggressivenessAdjustment(..) shortFallRatio=%.4f   "
                    "VolumeShortFall=%s  TargetVolume=%s FourPMFactor=%.4f TimeOfDayFactor=%.4f  "
                    "dynamicAggressivenessAdjustment=%.4f",
                    m_Name.c_str(), ratio, std::to_string(VwapTruncateToInt32(target - myRun)).c_str(),
                    std::to_string(VwapTruncateToInt32(target)).c_str(), fourPm, timeOfDay, s);
      // A quantity that has worked for long adds a slowly growing amount: an age of 43000 adds one
      // cent.
      if (m_accounting.m_WorkingQuantityAge > 36000)
        s += std::sqrt((m_accounting.m_WorkingQuantityAge - 36000) / 7000.0) / 100;
    }
  }

  // 3. No component goes past the spread (and the trader's own step back).
  double cap = m_run.m_Spread;
  // The trader's step back is added so the adjustment can still cross the spread. Two cents behind
  // the bid with a spread of 0.03 allows 0.05, which just reaches the ask.
  if (m_firstSettings.Price_MoreOrLessAgressive == 'L')
    cap += m_firstSettings.Price_MoreOrLessAgressive_Cents / 100;
  s = std::min(s, cap);

  // 4. A better price than the strategy's own so far. Nothing executed is no
  // average price at all, so there is nothing to compare with.
  double bp = 0;
  // Declared outside the block because the finishing-up part uses it too; it stays 0 when there is
  // no average to compare with.
  double offset = 0;
  const int32_t executed = m_run.m_LastOwnDataMinuteIndex >= 0 ? GetMyExecutedQuantity() : 0;
  if (executed > 0 && tentativePrice > 0) {
    const double average = GetMyExecutedMoney() / executed;
    // A gap of more than 20 cents counts as 20 cents, so one odd average cannot dominate.
    offset = std::clamp(average - tentativePrice, -0.2, 0.2);
    // For low prices even the bounded gap is too large to use: at 0.50 a gap of 0.20 exceeds a
    // third of the price and is dropped.
    if (std::fabs(offset) > tentativePrice / 3 || !std::isfinite(offset))
      offset = 0;
    // Positive now means the tentative price is better than the average on either side: a lower
    // price for a buy, a higher one for a sell.
    if (!buy)
      offset = -offset;
    double ratio = offset / tentativePrice;
    // The price must beat the average by at least 3 hundredths of a percent before this part adds
    // anything.
    if (ratio >= 0.0003) {
      if (now - sync > 300) {
        const int32_t minute = (now - kVwapMarketOpen) / 60;
        int32_t older = 0;
        // Looks at the strategy's own average over five minutes, the current one included.
        for (int32_t m = minute - 4; m <= minute; ++m) {
          const double vwap = GetMyVWAPAtMinute(m);
          if (vwap > 0 &&
              (buy ? vwap - tentativePrice > tentativePrice * 0.0003 : tentativePrice - vwap > tentativePrice * 0.0003))
            ++older;
        }
        // If at least four of those averages were already worse than this price, the advantage is
        // not new. The tiny ratio then leaves about 0.0002 instead of a real push.
        if (older > 3)
          ratio = 0.000001;
      }
      // The push grows with the square root of the advantage, from 0.003 at the threshold to at
      // most two cents. Going along with a share of volume, or slicing by time, turns it off.
      bp = m_firstSettings.PercentGoAlong > 0 || m_firstSettings.TimeSlice
               ? 0
               : std::min(std::sqrt(ratio * 300), 2.0) / 100;
      if (dov::GetBugOutTraceLevel() >= 48)
        StrategyLog("StrategyEngine[%s]::CalculateDynamicAggressivenessAdjustment(..) because of better price:: "
                    "VWAP=%.4f  tenativePrice=%.4f   priceOffsetFromVWAP=%.4f  ratioOfpriceOffsetFromVWAP=%.4f   "
                    "dynamicAggressivenessAdjustment2Price__becauseOfBetterPrice=%.4f",
                    m_Name.c_str(), average, tentativePrice, offset, ratio, bp);
    }
  }
  bp = std::min(bp, cap);

  // 5. Finishing up.
  double fu = 0;
  // Applies once more than nine tenths of the shares to go are done.
  if (toGo > 0 && myRun / toGo > 0.9) {
    // The high power keeps the effect small until the very end: 0.12 at 90 percent, 0.36 at 95 and
    // 1 at the finish.
    const double factor = std::pow(myRun / toGo, 20);
    fu = factor * offset;
    const int32_t left = std::max(kVwapOrdersFourPm - now, 0);
    double addOn = 0;
    if (left < 90) {
      addOn = (90 - left) / 10.0;
      // In the last 90 seconds before 16:00 a time amount replaces a positive gap part: 60 seconds
      // left adds (90 - 60) / 10 = 3 dollars, which the cap below brings down. A negative gap part
      // is kept.
      fu = std::min(fu, 0.0) + addOn;
    }
    // A price worse than the average may make the child more patient, but by no more than 70
    // percent of the shortfall part or two cents, whichever is larger.
    fu = std::max(fu, -std::max(0.7 * s, 0.02));
    if (dov::GetBugOutTraceLevel() >= 48)
      StrategyLog("StrategyEngine[%s]::CalculateDynamicAggressivenessAdjustment(..) because we're near the end::   "
                  "priceOffsetFromVWAP=%.4f  adjustmentFactor=%.4f   "
                  "dynamicAggressivenessAdjustment2Price__becauseOfFinishingUp=%.4f  addOn_past_3:58:30=%.4f",
                  m_Name.c_str(), offset, factor, fu, addOn);
  }
  if (m_firstSettings.PercentGoAlong > 0 || m_firstSettings.TimeSlice)
    fu = 0;
  fu = std::min(fu, cap);

  // 6. A market running away since the last fill.
  double fm = 0;
  // Needs more than 200 seconds since the sync point, a positive pace and recorded prices; the
  // pace is a divisor below.
  if (now - sync > 200 && toGo > 0 && m_run.m_Duration_Seconds > 0 && m_perSecond.m_LastPriceBySecond) {
    const double size = std::max(VwapOrdersLot(), m_run.m_MyOrderSize);
    // Seconds between orders at an even pace: 36000 shares over 3600 seconds is 10 a second, so
    // orders of 200 come 20 seconds apart.
    const double secondsPerOrder = 1 / (toGo / m_run.m_Duration_Seconds / size);
    // Measured from the last fill, or from the sync point if that is later, so a fresh fill starts
    // the comparison again.
    const int32_t from = std::max(sync, m_accounting.m_LastFillTime_secPastMidnight);
    const double p0 = m_perSecond.m_LastPriceBySecond[static_cast<size_t>(SecondIndexFrom(from))];
    const double p1 =
        m_perSecond
            .m_LastPriceBySecond[static_cast<size_t>(std::clamp(m_run.m_LastMarketDataIndex, 0, kVwapLastSecondIndex))];
    // Positive when the market has moved against the strategy: up for a buy, down for a sell.
    const double move = buy ? p1 - p0 : p0 - p1;
    const double cents = move * 100;
    // The move must exceed two cents and also be large for its time. With 20 seconds per order the
    // product must pass 60, so three cents qualify after 21 seconds.
    if (cents * (now - from) > 3 * secondsPerOrder && move > 0.02 && p0 > 0 && p1 > 0) {
      // Grows faster than the move itself, but is held to half of it: ten cents give (2.5^2.2 - 1)
      // / 5, about 1.3 cents.
      const double e = std::clamp((std::pow(cents / 5 + 0.5, 2.2) - 1) / 5, 0.0, std::max(cents / 2, 0.0));
      fm = e / 100;
    }
  }
  fm = std::min(fm, cap);

  // 7.
  double total = bp + s + fu + fm;
  // A weight of 5 leaves the total as it is and 10 doubles it; 0 or less means no weighting.
  if (m_secondSettings.DynamicAggressivenessWeight > 0)
    total = m_secondSettings.DynamicAggressivenessWeight / 5 * total;
  // After weighting, the price may be made at most two cents less aggressive.
  total = std::max(total, -0.02);

  // 8.
  float &byMinute = m_perMinute.m_AggressivenessByMinute[static_cast<size_t>(MinuteIndexOf(now))];
  // Keeps the highest total of the minute, taken before the warm-up below can clear it.
  byMinute = std::max(byMinute, static_cast<float>(total));

  // 9. Warming up.
  int32_t warmUp = m_run.m_Duration_Seconds > 0 ? m_run.m_Duration_Seconds / 100 : (kVwapOrdersFourPm - now) / 100;
  // A run of an hour warms up for 36 seconds; a very short one still gets two. Without a duration
  // the time left until 16:00 is used.
  warmUp = std::max(warmUp, 2);
  // The total alone is cleared. The parts still go back, so the caller's running average of the
  // shortfall fills during the warm-up.
  if (now - m_run.m_StartOfStrategy_secondsPastMidnight < warmUp)
    total = 0;

  // 10.
  if (dov::GetBugOutTraceLevel() >= 21)
    BugOutLog(2, kVwapOrdersSource, __LINE__,
              "Strategy_VWAP[%s]::CalculateDynamicAggressivenessAdjustment( %.4f, ..) = %.4f  [[ "
              "becauseOfVolumeShortfall = %.4f   becauseOfBetterPrice = %.4f   becauseOfFinishingUp = %.4f   "
              "becauseOfFastMarket = %.4f ]]",
              m_Name.c_str(), tentativePrice, total, s, bp, fu, fm);
  // The parts are returned after their caps but before the weight, the lower bound and the
  // warm-up, so they need not add up to the result.
  shortfall = s;
  betterPrice = bp;
  finishingUp = fu;
  fastMarket = fm;
  return total;
}

// Draws a whole cent between the two prices, trying to avoid the cent that holds most of the open
// shares.
double Strategy_VWAP::ChooseRandomPrice(double low, double high) {
  const int64_t lc = VwapOrdersCents(low, 0.004);
  const int64_t hc = VwapOrdersCents(high, 0.004);
  // One cent wide gives that cent; a reversed range gives the middle of its ends.
  if (lc >= hc)
    return static_cast<double>(lc + hc) / 200;
  // With no open child in the range the busy cent is 0, which matches none of the cents of an
  // ordinary price range.
  const int64_t busy = VwapOrdersCents(GetMostLoadedPrice(low, high), 0.001);
  // With two neighbouring cents the choice is simply the other one, without a draw. If neither is
  // busy, the draw decides.
  if (hc - lc < 2) {
    if (busy == hc)
      return static_cast<double>(lc) / 100;
    if (busy == lc)
      return static_cast<double>(hc) / 100;
  }
  // Past the draw's range the middle of the range is the price.
  if (hc * 10 > std::numeric_limits<int32_t>::max() || lc * 10 < std::numeric_limits<int32_t>::min())
    return static_cast<double>(lc + hc) / 200;
  int64_t cents = lc;
  // Draws in tenths of a cent and rounds, so each end is about half as likely as a cent inside:
  // for 10.00 to 10.02, 5 tenths give 10.00, 10 give 10.01 and 6 give 10.02. After ten draws the
  // busy cent is accepted, so the loop ends.
  for (int draw = 0; draw < 10; ++draw) {
    cents = (int64_t{VwapOrdersRandomBetween(Roles().machine, static_cast<int32_t>(lc * 10),
                                             static_cast<int32_t>(hc * 10))} +
             5) /
            10;
    if (cents != busy)
      break;
  }
  return static_cast<double>(cents) / 100;
}

// Adds up the open shares of limit children by cent and returns the price with the largest sum, or
// 0 when the range is empty or holds none.
double Strategy_VWAP::GetMostLoadedPrice(double low, double high) {
  if (m_pMasterOrder == nullptr)
    return 0;
  const int64_t lc = VwapOrdersCents(low, 0.001);
  // Children more than 255 cents above the low end are not seen, because the buckets cover no
  // more.
  const int64_t hc = std::min(VwapOrdersCents(high, 0.001), lc + kVwapOrdersLoadedPriceBuckets - 1);
  if (hc < lc)
    return 0;
  std::array<int64_t, kVwapOrdersLoadedPriceBuckets> load{};
  bool any = false;
  for (const std::unique_ptr<SlaveOrder> &child : m_pMasterOrder->GetSlaves()) {
    const int32_t open = child->GetLeavesQuantity();
    const double price = child->GetLimitPrice();
    // Market children have no price and finished ones no shares, so neither loads a cent.
    if (open < 1 || !(price > 0))
      continue;
    // Rounded to the nearest cent, so sub-penny children count toward the closest one. The bound
    // keeps the rounding within 64 bits.
    const int64_t cents = std::llround(std::min(price * 100, 1e15));
    if (cents < lc || cents > hc)
      continue;
    load[static_cast<size_t>(cents - lc)] += open;
    any = true;
  }
  if (!any)
    return 0;
  // The comparison is strict, so on equal loads the lowest price wins.
  size_t most = 0;
  for (size_t i = 1; i < load.size(); ++i)
    if (load[i] > load[most])
      most = i;
  return static_cast<double>(lc + static_cast<int64_t>(most)) / 100;
}

// The price at which a child counts as too far behind the given one: a setting of 5 cents and a
// price of 10.00 give 9.95 for a buy and 10.05 for a sell.
double Strategy_VWAP::GetTooFarAwayPrice(double price) {
  const bool buy = VwapOrdersIsBuy();
  if (m_firstSettings.Convert2MktOrCxl_TooFarAway_cents != 0 && m_pSecurity != nullptr)
    return buy ? price - m_firstSettings.Convert2MktOrCxl_TooFarAway_cents / 100.0
               : price + m_firstSettings.Convert2MktOrCxl_TooFarAway_cents / 100.0;
  // Without a setting or a security the result is a bound that ordinary limits do not pass.
  return buy ? 0 : 999999;
}

// Finds the tier that the next order would reach. With no offset, 1000 in total, 600 remaining and
// 200 next, the position is 600, so cumulative quantities of 500 and 1000 give tier 1.
int32_t Strategy_VWAP::GetScaleTierIndex(int32_t quantityOfNextOrder) {
  if (m_firstSettings.Scale_TierCount < 2 || m_firstSettings.m_ScaleCumulativeQuantities.empty())
    return 0;
  const int64_t total = m_pMasterOrder != nullptr ? m_pMasterOrder->GetTotalQuantity() : 0;
  // An over-committed parent counts as having nothing left, which keeps the position from running
  // past what the parent and the next order add up to.
  const int64_t position = int64_t{m_firstSettings.m_ScaleQuantityOffset} + total + quantityOfNextOrder -
                           std::max(0, GetRemainingQuantity());
  for (size_t i = 0; i < m_firstSettings.m_ScaleCumulativeQuantities.size(); ++i)
    if (m_firstSettings.m_ScaleCumulativeQuantities[i] >= position)
      return static_cast<int32_t>(i);
  // A position beyond the last quantity stays in the last tier.
  return static_cast<int32_t>(m_firstSettings.m_ScaleCumulativeQuantities.size() - 1);
}

// --- stale children

int32_t Strategy_VWAP::ScanForUnFilledOrders_ConvertToMarketOrCxlIfNeeded(double newChildPrice) {
  if (m_firstSettings.Convert2MktOrCxl_To == 0 || m_pMasterOrder == nullptr)
    return 0;
  const int32_t now = VwapOrdersNow();
  // Scans start at least two seconds apart, however often the caller asks.
  if (now - m_deployment.m_LastUnfilledScanTime < 2)
    return 0;
  m_deployment.m_LastUnfilledScanTime = now;

  MasterOrder &parent = *m_pMasterOrder;
  const bool buy = VwapOrdersIsBuy();
  const double bid = m_pSecurity != nullptr ? m_pSecurity->GetBid() : 0;
  const double ask = m_pSecurity != nullptr ? m_pSecurity->GetAsk() : 0;
  const size_t destinations = m_secondSettings.m_DestinationRotation.size();
  // A market child (0) is more aggressive than any limit; no price (below 0)
  // is more aggressive than none.
  auto moreAggressive = [&](double p) {
    if (newChildPrice < 0)
      return false;
    if (newChildPrice == 0)
      return true;
    return buy ? newChildPrice > p : newChildPrice < p;
  };

  int32_t result = 0;
  // Re-prices file new children: walk the ones there were by position.
  const size_t count = parent.GetSlaves().size();
  for (size_t i = 0; i < count && i < parent.GetSlaves().size(); ++i) {
    SlaveOrder &child = *parent.GetSlaves()[i];
    DotOrder *order = child.GetOrder();
    const int32_t open = child.GetLeavesQuantity();
    // A child that already has a replacement is skipped as well, so it is not re-priced or
    // cancelled again.
    if (open < 1 || order == nullptr || VwapOrdersIsCrossed(*order) || child.IsMarketOnClose() ||
        child.GetLimitPrice() == 0 || child.GetReplacedBy() != nullptr)
      continue;
    const std::string name = child.GetName();
    int32_t orderTime = VwapSecondsOfHhmmss(order->GetTimeNumber());
    // A time of under 100 seconds past midnight is taken as missing, and the entry stamp is used
    // if there is one.
    if (orderTime < 100) {
      const plat::FileTime stamp = order->GetEntryFileTime();
      if (stamp != 0)
        orderTime = SecondsPastMidnightOfOrderTime(&stamp);
    }
    // Kept by child name between scans. It is 0 until the child first exceeds the configured age,
    // and a value already set is not overwritten here.
    int32_t &age = m_ChildConversionAge[name];
    if (age == 0 && m_firstSettings.Convert2MktOrCxl_To > 0 &&
        int64_t{orderTime} + m_firstSettings.Convert2MktOrCxl_To < now)
      age = m_firstSettings.Convert2MktOrCxl_To;
    // With no usable time the child is treated as 30 seconds old for the wait below.
    if (orderTime < 100)
      orderTime = now - 30;
    if (order->GetPriceText().starts_with("M"))
      continue;
    const int32_t waited = now - orderTime;
    const double p = child.GetLimitPrice();
    if (!(age > 0 && waited > age))
      continue;

    char reason[192] = "";
    bool act = false;
    // Age alone is not enough: the new price must be more aggressive, or there must be another
    // destination to try for a child that already reaches the opposite quote without filling.
    // Otherwise the replacement would gain nothing and lose the child's place in the queue.
    if (moreAggressive(p) || (destinations > 1 && (buy ? ask > 0 && p >= ask : bid > 0 && p <= bid))) {
      std::snprintf(reason, sizeof reason, "Too Old (%02d:%02d)  orderTime: %s", waited / 60, waited % 60,
                    FormatHHMMSS(orderTime).c_str());
      act = true;
    } else {
      StrategyLog("StrategyEngine[%s]::ScanForUnFilledOrders_ConvertToMarketOrCxlIfNeeded(%.3f) can't CXL because "
                  "current slave's Limit is %.2f  and the potential replacement price is %.2f",
                  m_Name.c_str(), newChildPrice, p, newChildPrice);
      if (m_firstSettings.Convert2MktOrCxl_TooFarAway_cents > 0) {
        const double far = GetTooFarAwayPrice(newChildPrice);
        if (buy && p < far && p < newChildPrice) {
          std::snprintf(reason, sizeof reason,
                        "TooFar Price of %.2f greater than Order Price of %.2f,  Too Far Away  (%02d:%02d)", far, p,
                        waited / 60, waited % 60);
          act = true;
        } else if (!buy && p > far && p > newChildPrice) {
          std::snprintf(reason, sizeof reason,
                        "TooFar Price of %.2f less than Order Price of %.2f,  Too Far Away  (%02d:%02d)", far, p,
                        waited / 60, waited % 60);
          act = true;
        }
      }
    }
    if (!act)
      continue;

    // Re-pricing takes precedence when both ways of handling a stale child are switched on.
    if (m_firstSettings.Convert2MktOrCxl_MKT) {
      // To the parent's limit, or to market without one; a re-price is
      // answered by a new child, so the same child is never also cancelled.
      const double target = m_run.m_LimitPrice > 0 ? m_run.m_LimitPrice : 0;
      // A child already at the target price would be replaced by the same order, so it is left
      // alone.
      if (std::fabs(p - target) < 0.00005)
        continue;
      const std::string targetText = target > 0 ? VwapOrdersPrice(target, false) : std::string("MKT");
      AddToCommentary("%s (%s) is still open for %d shares, so I'm changing the price from %.2f to %s, reason: %s",
                      name.c_str(), order->GetOrderKey().c_str(), open, p, targetText.c_str(), reason);
      // Counted before the attempt, so a refused re-price counts too.
      child.CountCancelRequest();
      ParentOrderSender *sender = parent.GetManager();
      // Only a replacement that went out is working the shares at the new
      // price; a refused one leaves the child as it was.
      if (SlaveOrder *replacement = sender != nullptr ? sender->ChangeOrderPrice(child, target) : nullptr) {
        VwapOrdersNoteQuoteAtSend(*replacement);
        // A re-price raises the result to at least 1 rather than adding shares, while cancels add
        // their share count. The result is therefore a sign that something happened, not a pure
        // quantity.
        result = std::max(result, 1);
      } else
        BugOutLog(1, kVwapOrdersSource, __LINE__,
                  "Strategy_VWAP[%s]::ScanForUnFilledOrders_ConvertToMarketOrCxlIfNeeded() re-price of %s refused",
                  m_Name.c_str(), name.c_str());
    } else if (m_firstSettings.Convert2MktOrCxl_CXL) {
      // Positive when the new price is more aggressive than the child's.
      const double diff = buy ? newChildPrice - p : p - newChildPrice;
      // A market replacement is better than any limit, on either side.
      if (newChildPrice == 0 || diff >= 0.00999 || int64_t{waited} > 2 * int64_t{age}) {
        // Reached when the improvement is about a cent or more, or when the child has waited over
        // twice its age limit. The bound just under 0.01 lets 9.99 against 10.00 pass despite
        // binary rounding.
        const int32_t cancelled = CancelSlaveUnlessRecentlyCanceled(child);
        // A negative result means no request went out this time. A repeat after the wait gives 0
        // and is reported below as a cancel that adds no shares.
        if (cancelled < 0) {
          AddToCommentary("%s (%s) is still open for %d shares at %.2f, I want to Cancel it, but it has already been "
                          "Canceled",
                          name.c_str(), order->GetOrderKey().c_str(), open, p);
          if (m_pManager != nullptr)
            AddToCommentary("   current CPU usage: %d%%   my CPU Usage: %d%%   current memory usage: %d%%     number "
                            "of active strategies: %d",
                            m_pManager->GetCurrentCPULoadPercent(),
                            static_cast<int>(m_pManager->GetCurrentCPULoadPercentForMyProcess()),
                            Roles().machine.GetProbe().GetMemoryLoadPercent(), m_pManager->CountRunnableStrategies());
        } else {
          result = VwapClampToInt32(int64_t{result} + cancelled);
          AddToCommentary("%s (%s) is still open for %d shares at %.2f, so I will Cancel it, reason: %s", name.c_str(),
                          order->GetOrderKey().c_str(), open, p, reason);
        }
      } else {
        StrategyLog("StrategyEngine[%s]::ScanForUnFilledOrders_ConvertToMarketOrCxlIfNeeded(%.3f) can't CXL because "
                    "Limit of %.2f gives a priceDiff of %0.3f",
                    m_Name.c_str(), newChildPrice, p, diff);
      }
    }
  }
  return result;
}

// --- sizes

void Strategy_VWAP::BuildRandomOrderSizes() {
  // The zeros mark the end of the list, so old sizes must be cleared before a shorter list is
  // written.
  m_run.m_RandomOrderSizes.fill(0);
  const int32_t lot = VwapOrdersLot();
  // A size of no lot at all would end the list early.
  const int32_t low = std::max(m_firstSettings.QuantityMinimum / lot, 1);
  // One size per lot multiple from minimum to maximum: 100 to 500 in lots of 100 gives five sizes.
  // One place is held back for the closing 0, so a very wide range keeps just its smallest sizes.
  const int64_t count =
      std::min<int64_t>(int64_t{m_firstSettings.QuantityMaximum / lot} - low + 1, kVwapRandomOrderSizes - 1);
  // A range that contains no whole lot leaves the list empty, and the caller then draws a size
  // directly.
  if (count < 1)
    return;
  std::vector<int32_t> sizes;
  sizes.reserve(static_cast<size_t>(count));
  for (int64_t i = 0; i < count; ++i)
    sizes.push_back(VwapClampToInt32((low + i) * lot));
  // Fisher-Yates over the station's generator.
  for (int32_t i = static_cast<int32_t>(sizes.size()) - 1; i > 0; --i)
    std::swap(sizes[static_cast<size_t>(i)],
              sizes[static_cast<size_t>(VwapOrdersRandomBetween(Roles().machine, 0, i))]);
  // The shuffled list is used from the front, so each size comes up once before a new list is
  // built.
  std::copy(sizes.begin(), sizes.end(), m_run.m_RandomOrderSizes.begin());
}

// Works out the size of the next child and leaves it in m_run. Unless randomizing is on and the
// range is valid, the stored size stays as it was.
void Strategy_VWAP::RandomizeQuantityOfNextOrderToBeSent() {
  if (!m_firstSettings.RandomizeQuantity || m_firstSettings.QuantityMinimum <= 0 ||
      m_firstSettings.QuantityMaximum < m_firstSettings.QuantityMinimum)
    return;
  const int32_t lot = VwapOrdersLot();
  const int32_t now = VwapOrdersNow();

  // 1. The next size of the shuffled list.
  if (m_run.m_RandomOrderSizeIndex < 0 || m_run.m_RandomOrderSizeIndex >= kVwapRandomOrderSizes ||
      m_run.m_RandomOrderSizes[static_cast<size_t>(m_run.m_RandomOrderSizeIndex)] == 0) {
    // Reached at the closing 0, at the end of the array or with a bad index; a new shuffle starts
    // from the front.
    m_run.m_RandomOrderSizeIndex = 0;
    BuildRandomOrderSizes();
  }
  int64_t size = m_run.m_RandomOrderSizes[static_cast<size_t>(m_run.m_RandomOrderSizeIndex)];
  ++m_run.m_RandomOrderSizeIndex;
  // The list can still be empty after a rebuild, when no whole lot lies in the range.
  if (size == 0)
    size = int64_t{lot} * VwapOrdersRandomBetween(Roles().machine, m_firstSettings.QuantityMinimum / lot,
                                                  m_firstSettings.QuantityMaximum / lot);

  // 2. A slow market gets no bigger children than the first size.
  if (m_pMasterOrder != nullptr && m_run.m_LastOwnDataMinuteIndex > 5) {
    // The index is above 5, so looking back three minutes stays inside the array.
    const int32_t minute = std::min(m_run.m_LastOwnDataMinuteIndex, kVwapLastMinuteIndex);
    // What the strategy has executed in the last three minutes plus what is still working or
    // unsent, leaving out the on-close shares. Below the first order size this counts as a slow
    // market.
    const int64_t recent = int64_t{m_perMinute.m_MyCumulativeExecutedByMinute[static_cast<size_t>(minute)]} -
                           m_perMinute.m_MyCumulativeExecutedByMinute[static_cast<size_t>(minute - 3)] +
                           m_pMasterOrder->GetOpenQuantityIntraday() - m_pMasterOrder->GetOpenQuantityOnCloseBySlave() +
                           m_pMasterOrder->GetUnsentSlaveQuantity();
    if (recent < m_firstSettings.m_InitialOrderSize)
      size = std::min<int64_t>(size, m_firstSettings.m_InitialOrderSize);
  }

  // 3.
  if (m_run.m_MaxShowQuantity > 0)
    size = std::min<int64_t>(size, m_run.m_MaxShowQuantity);

  // 4. The last twentieth of the run shrinks the children with the time left.
  const int32_t deadline = m_run.m_DeadlineForCompletion_secPastMidnight;
  // For a run from 34200 to 57600 the last twentieth is 1170 seconds. With 585 seconds left, a
  // size of 1000 becomes 500.
  const int64_t twentieth = (int64_t{deadline} - m_run.m_StrategySyncPointTime_secPastMidnight) / 20;
  const int64_t left = int64_t{deadline} - now;
  if (left > 0 && left < twentieth) {
    size = static_cast<int64_t>(std::trunc(static_cast<double>(left) / static_cast<double>(twentieth) * size));
    // Rounds to the nearest lot, with an exact half going down: in lots of 100, 550 becomes 500
    // and 551 becomes 600.
    if (lot > 2)
      size += lot / 2 - 1;
    size = size / lot * lot;
    size = std::max<int64_t>(size, m_firstSettings.QuantityMinimum);
  }

  // 5.
  size = std::max<int64_t>({size, m_run.m_MyOrderSize, m_firstSettings.QuantityMinimum});
  // The maximum is applied after the minimum and the order size, so it wins if they conflict.
  size = std::min<int64_t>(size, m_firstSettings.QuantityMaximum);
  if (m_pMasterOrder != nullptr) {
    // What remains, less the shares kept for the close, has the last word. The size can therefore
    // end below the configured minimum, or at 0 when nothing is left.
    const int64_t cap =
        std::max<int64_t>(int64_t{std::max(0, GetRemainingQuantity())} - m_run.m_MyVolumeOnClose_ToSend, 0);
    size = std::min(size, cap);
  }
  m_run.m_QuantityOfNextOrderToBeSent = VwapClampToInt32(size);
  m_run.m_LastRandomizeTime = now;
}

// --- timing

int32_t Strategy_VWAP::GetReloadDelaySeconds(int32_t now) {
  // A missing low value or a high one below it means no pause between orders.
  if (m_firstSettings.ReloadAfterDelay_Low <= 0 ||
      m_firstSettings.ReloadAfterDelay_High < m_firstSettings.ReloadAfterDelay_Low)
    return 0;
  const int32_t finish = m_firstSettings.m_FinishTimeMaximum_secondsPastMidnight;
  // A finish time from 101 to 57599 is used as given; outside that range 16:00 takes its place.
  int64_t left = finish >= 101 && finish <= 57599 ? int64_t{finish} - now : int64_t{kVwapOrdersFourPm} - now;
  // A run with a duration also ends at the sync point plus that duration, and the earlier end
  // counts.
  if (m_run.m_Duration_Seconds > 0)
    left = std::min<int64_t>(
        left, std::min<int64_t>(int64_t{m_run.m_StrategySyncPointTime_secPastMidnight} + m_run.m_Duration_Seconds,
                                kVwapOrdersFourPm) -
                  now);
  // Near the end the pauses shrink; past it there is none.
  const double scale = std::max(static_cast<double>(left / 50) / m_firstSettings.ReloadAfterDelay_High, 0.0);
  // With 600 seconds left and pauses of 10 to 30, the scale is 12 / 30 = 0.4 and the pause lies
  // between 4 and 12 seconds. From 1500 seconds upward the full range applies.
  if (scale < 1)
    return VwapOrdersRandomBetween(Roles().machine, static_cast<int32_t>(m_firstSettings.ReloadAfterDelay_Low * scale),
                                   static_cast<int32_t>(m_firstSettings.ReloadAfterDelay_High * scale));
  return VwapOrdersRandomBetween(Roles().machine, m_firstSettings.ReloadAfterDelay_Low,
                                 m_firstSettings.ReloadAfterDelay_High);
}

int32_t Strategy_VWAP::EstimateGoAlongDurationSeconds(int32_t quantity) {
  if (!(m_firstSettings.PercentGoAlong > 0) || quantity < 1)
    return 0;
  const int32_t now = VwapOrdersNow();
  // The market volume needed for the strategy to do its share: 1000 shares at 10 percent need
  // 10000.
  const int64_t need = VwapTruncateToInt32(quantity / (m_firstSettings.PercentGoAlong / 100));
  constexpr int32_t kLastMinute = 419;
  const int32_t current = MinuteIndexOf(now);
  const int64_t base = m_perMinute.m_HistoricalCumulativeVolumeByMinute[static_cast<size_t>(current)];
  // The fallback when the historical volume does not reach the need: all minutes left in the
  // 420-minute table.
  double minutes = std::max(420 - current, 0);
  for (int32_t m = current; m <= kLastMinute; ++m) {
    const int64_t volume = m_perMinute.m_HistoricalCumulativeVolumeByMinute[static_cast<size_t>(m)] - base;
    if (volume > need) {
      minutes = std::max(m - current, 1);
      // A need met within the next minute takes just its part of it: 200 shares against a volume
      // of 800 gives a quarter of a minute, 15 seconds.
      if (minutes == 1 && m == current + 1 && need < volume)
        minutes = static_cast<double>(need) / static_cast<double>(volume);
      break;
    }
  }
  // A short sale or a limit stretches the estimate by half, since part of the volume will not be
  // usable. The down-tick setting stretches it again, so both together give 2.25 times the
  // minutes.
  const bool shortSale = m_pMasterOrder != nullptr && strcasecmp(m_pMasterOrder->GetSide().c_str(), "SSHRT") == 0;
  if (m_run.m_LimitPrice > 0 || shortSale)
    minutes *= 1.5;
  if (m_firstSettings.IgnoreDownTickVolumeForShorts)
    minutes *= 1.5;
  // Noted just when an estimate is made; the early return leaves the old time in place.
  m_run.m_DeadlineEstimatedAt = now;
  return VwapTruncateToInt32(minutes * 60);
}

// Gives the largest single order that the share and dollar limits allow. 0 comes back without a
// manager or a share limit, and can also come from the limits themselves.
int32_t Strategy_VWAP::GetMaxOrderSizeByDocumentLimits() {
  if (m_pManager == nullptr)
    return 0;
  const std::optional<int64_t> shareLimit = Roles().limits.GetSingleOrderShareLimit();
  if (!shareLimit)
    return 0;
  const int32_t limit = VwapClampToInt32(std::max<int64_t>(*shareLimit, 0));
  if (m_pSecurity == nullptr)
    return limit;
  const double bid = m_pSecurity->GetBid();
  const double ask = m_pSecurity->GetAsk();
  // The middle of the quote, or the one side that exists, or the previous close when neither does.
  double price = (bid + ask) / 2;
  if (bid == 0)
    price = ask;
  else if (ask == 0)
    price = bid;
  if (bid == 0 && ask == 0)
    price = m_pSecurity->GetPreviousClose();
  // Without a usable price the dollar limit cannot be turned into shares, so the share limit
  // stands alone.
  if (!(price >= 0.01) || !std::isfinite(price))
    return limit;
  const std::optional<double> dollars = Roles().limits.GetDollarLimitInCurrency(m_pSecurity->GetCurrency());
  if (!dollars || !std::isfinite(*dollars))
    return limit;
  const int32_t lot = VwapOrdersLot();
  // Cut down to whole lots: 100000 at a price of 33 is 3030 shares, or 3000 in lots of 100.
  const int32_t shares = VwapTruncateToInt32(*dollars / price) / lot * lot;
  // The smaller limit wins, except that a share limit of less than one lot gives way to the dollar
  // figure.
  return shares < limit || limit < lot ? shares : limit;
}

void Strategy_VWAP::ReportSuperPegWaiting() {
  // Pending cancels decide what is reported: with none the wait is for quotes and also goes into
  // the commentary, otherwise it is for the cancels and is just logged.
  const int32_t pending = m_pMasterOrder != nullptr ? m_pMasterOrder->GetPendingCancelQuantity() : 0;
  if (pending == 0) {
    AddToCommentary("* Super-Peg waiting for Quote Feed.");
    StrategyLog("Super-Peg waiting for Quote Feed.");
  } else {
    StrategyLog("Super-Peg waiting for CXL of %d shares to complete", pending);
  }
}

} // namespace qel
