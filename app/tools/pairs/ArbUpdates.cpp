// Order updates of a pair: counting fills and outs on the legs, the hedge
// order of each driving-leg fill, and the end of a wave.
//
// The figures that decide a hedge come from the router (fill and out
// quantities, an order's filled quantity): a value outside its range is
// refused with a trace line and changes nothing, and every quantity is worked
// out in double and checked before it becomes a 32-bit figure.
#include <cmath>
#include <exception>
#include <fmt/printf.h>
#include <limits>
#include <optional>

#include "app/foundation/OrderCodeTables.h"
#include "app/marketdata/securities/Security.h"
#include "app/tools/pairs/Arb.h"
#include "libdov/dialect/ZovevOrder.h"
#include "libdov/log/BugOut.h"
#include "platform/core/Clock.h"

namespace qel {

namespace {

constexpr const char *kArbUpdatesSource = "Arb";
constexpr const char *kArbErrorTitle = "Arb Error";

// Takes 64 bits so that callers can add two 32-bit figures first and test the sum afterwards, when
// it can no longer overflow.
bool FitsLegFigure(int64_t value) {
  return value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max();
}

// int(value) of the hedge formulas (cut toward zero), when it is a number
// that a leg figure can hold.
std::optional<int64_t> CutToLegFigure(double value) {
  // NaN would pass the range test below, as both comparisons are false for it, and casting it to
  // an integer is undefined.
  if (!std::isfinite(value))
    return std::nullopt;
  const double cut = std::trunc(value);
  // The test runs on the cut value, so 2147483647.5 still counts as 2147483647. Callers add 0.5
  // before calling, which turns the cut into round-half-up for quantities of zero or more: 150.5
  // gives 150 and 151.0 gives 151.
  if (cut < std::numeric_limits<int32_t>::min() || cut > std::numeric_limits<int32_t>::max())
    return std::nullopt;
  return static_cast<int64_t>(cut);
}

bool UpdateBelongsToLeg(const PairOrderIdentity &order, const ArbItem &leg) {
  return order.GetSecurityKey() == leg.m_underscoreSymbol;
}

// Lots of 100 by the leg's rounding rule (2 up, 3 down, 4 nearest); the
// remainder keeps the sign of the quantity.
int64_t RoundHedgeToLots(int64_t quantity, int32_t rule) {
  // With 250, rule 2 gives 300, rule 3 gives 200 and rule 4 gives 300 (remainder 50); with 249,
  // rule 4 gives 200.
  const int64_t remainder = quantity % 100;
  // Whole lots leave early, otherwise rule 2 would turn 300 into 400.
  if (remainder == 0)
    return quantity;
  switch (rule) {
  case 2:
    return quantity - remainder + 100;
  case 3:
    return quantity - remainder;
  case 4:
    return remainder >= 50 ? quantity - remainder + 100 : quantity - remainder;
  // A rule outside 2 to 4 leaves the quantity as it is, odd shares included.
  default:
    return quantity;
  }
}

// The hedge leg's own rounding applies to percentage quantities only.
bool HedgeRoundsToLots(const ArbItem &hedge) {
  return hedge.m_roundingForOBOA != 1 &&
         (hedge.m_quantityType == 4 || hedge.m_quantityType == 5 || hedge.m_quantityType == 6);
}

// Covers the currency quantities as well as the legs' own, so a wave is not taken as finished
// while a currency hedge is still working.
bool AnyLegWorking(const Arb &pair) {
  return pair.m_item1.m_workingQuantity > 0 || pair.m_item1.m_fxWorkingQuantity > 0 ||
         pair.m_item2.m_workingQuantity > 0 || pair.m_item2.m_fxWorkingQuantity > 0;
}

bool EveryLegOrderBack(const Arb &pair) {
  for (const ArbItem *leg : {&pair.m_item1, &pair.m_item2}) {
    // A leg with 3 orders sent and 2 in m_orders still has one that no update has brought back,
    // and nothing may be completed until it is there. The cast keeps the comparison signed.
    if (static_cast<int64_t>(leg->m_orders.size()) < leg->m_sentOrderCount)
      return false;
  }
  return true;
}

// The order's date and time to the minute; nullopt (logged) when the order
// gives fields no calendar has.
std::optional<plat::FileTime> FirstOrderFileTime(const Arb &pair, const PairOrderTimes &order) {
  const int32_t year = order.GetYear();
  const int32_t month = order.GetMonth();
  const int32_t day = order.GetDay();
  const int32_t time = order.GetOrderTime();
  // The time is read as HHMMSS: 93015 gives hour 9 and (93015 - 90000) / 100 = minute 30. The
  // seconds are dropped.
  const int32_t hour = time / 10000;
  const int32_t minute = (time - hour * 10000) / 100;
  plat::FileTime out = 0;
  // The year has two digits and gets 2000 added below. The ranges are checked before the narrowing
  // casts, which would otherwise turn a bad field into a plausible one.
  if (year >= 0 && year <= 99 && month >= 1 && month <= 12 && day >= 1 && day <= 31 && time >= 0 && hour <= 23 &&
      minute <= 59) {
    const plat::SystemTime when{.wYear = static_cast<uint16_t>(year + 2000),
                                .wMonth = static_cast<uint16_t>(month),
                                .wDay = static_cast<uint16_t>(day),
                                .wHour = static_cast<uint16_t>(hour),
                                .wMinute = static_cast<uint16_t>(minute)};
    // The range test lets a 31 February through, so the result of the conversion counts too. When
    // it fails, control falls to the trace line.
    if (plat::SystemTimeToFileTime(when, out))
      return out;
  }
  BugOutLog(1, kArbUpdatesSource, __LINE__,
            "Arb::UpdateArb() order date %d/%d/%d time %d of Arb '%s' refused: not a date; first order time not set",
            month, day, year, time, pair.m_description.c_str());
  return std::nullopt;
}

// The leg a currency hedge order belongs to: by its currency pair, else the
// leg that hedges, else a foreign leg, else a leg without a pair yet.
ArbItem *FindCurrencyHedgeLeg(Arb &pair, const PairOrderIdentity &order) {
  // Each rule is tried on both legs before the next, weaker one, so an exact currency pair on the
  // second leg wins over an auto-hedging first leg.
  const std::string key = order.GetSecurityKey();
  for (ArbItem *leg : {&pair.m_item1, &pair.m_item2}) {
    if (leg->m_fxPair == key)
      return leg;
  }
  for (ArbItem *leg : {&pair.m_item1, &pair.m_item2}) {
    if (leg->m_autoFx)
      return leg;
  }
  const std::string base = pair.GetBaseCurrency();
  for (ArbItem *leg : {&pair.m_item1, &pair.m_item2}) {
    // The security can be null: FindUpdateLeg leaves it so when it teaches a leg without a host.
    if (leg->m_security && leg->m_security->GetCurrency() != base)
      return leg;
  }
  for (ArbItem *leg : {&pair.m_item1, &pair.m_item2}) {
    if (leg->m_fxPair.empty())
      return leg;
  }
  return nullptr;
}

// Finds (or, for a pair known only from its orders, teaches) the order's leg.
ArbItem *FindUpdateLeg(Arb &pair, PairOrderView &order, const PairRoles *host) {
  // A match by symbol comes first and changes nothing on the leg. The later branches write to the
  // leg they pick.
  if (UpdateBelongsToLeg(order, pair.m_item1))
    return &pair.m_item1;
  if (UpdateBelongsToLeg(order, pair.m_item2))
    return &pair.m_item2;
  // A currency hedge returns from this branch whether or not a leg was found. Its key is a
  // currency pair and must not reach the loop below, which would store it as a leg's symbol.
  if (order.IsPairFxHedge()) {
    ArbItem *leg = FindCurrencyHedgeLeg(pair, order);
    if (leg) {
      // The leg takes its currency side and pair from the order, while the spot it already holds
      // is passed back in.
      leg->m_fxSide = GetFixSideCode(order.GetSideText().c_str());
      pair.SetLegFxPair(*leg, order.GetSecurityKey(), leg->m_fxSpot);
    }
    return leg;
  }
  // The first leg without a symbol takes the order, so the order of arrival decides which leg is
  // number 1. When both legs have a symbol and neither matches, the result is null and the caller
  // logs the update and drops it.
  for (int number = 1; number <= 2; ++number) {
    ArbItem &leg = number == 1 ? pair.m_item1 : pair.m_item2;
    if (!leg.m_symbol.empty())
      continue;
    const std::string key = order.GetSecurityKey();
    leg.SetSymbol(key);
    leg.m_security = host ? host->securities.FindOrAddSecurity(key, pair.m_key, 0) : nullptr;
    leg.m_side = GetFixSideCode(order.GetSideText().c_str());
    (number == 1 ? pair.m_route1 : pair.m_route2) = order.GetRoute();
    (number == 1 ? pair.m_customer1 : pair.m_customer2) = order.GetAccount();
    return &leg;
  }
  return nullptr;
}

// The station ID must match in every case. Being of the trader's branch, or having the account
// right, is a further condition and does not replace it.
bool IsTradersOrder(const PairOrderIdentity &order, const PairStationFacts &host) {
  if (!host.IsMyBranch(order.GetBranch()) && !host.CanTradeAccount(""))
    return false;
  return order.GetStationID() == host.GetStationId();
}

// False for a null admin, which is what lets ApplyOrderUpdate dereference the admin in the branch
// this test guards.
bool IsOutAdmin(const dov::ZovevAdmin *admin) { return admin && (admin->flags & dov::kAdmUrOut) != 0; }

// A driving order cancelled out ends its share of the wave: the hedge the
// wave still owes shrinks by the same share.
void ShrinkHedgeWave(Arb &pair, const PairOrderView &order, const dov::ZovevAdmin &admin) {
  const ArbItem &driver = pair.GetDriverItem();
  // Acts only once the order has nothing left and the driver has nothing working in shares or
  // currency. Working quantity could still fill and would then need its hedge.
  if (!UpdateBelongsToLeg(order, driver) || order.GetLeavesQuantity() > 0 || driver.m_workingQuantity > 0 ||
      driver.m_fxWorkingQuantity > 0 || admin.outQuantity <= 0)
    return;
  // The driving wave quantity is the divisor below, so zero has to be stopped here.
  if (pair.m_driverWaveQuantity <= 0) {
    BugOutLog(1, kArbUpdatesSource, __LINE__,
              "Arb::UpdateArb() driving wave quantity %d on ID %s: no hedge to shrink for an out of %d",
              pair.m_driverWaveQuantity, pair.m_arbID.c_str(), admin.outQuantity);
    return;
  }
  // With a driving wave of 1000, a hedge wave of 500 and an out of 300, the share is 300 / 1000 *
  // 500 + 0.5 = 150.5, cut to 150, which leaves a hedge wave of 350.
  const std::optional<int64_t> share = CutToLegFigure(
      static_cast<double>(admin.outQuantity) / pair.m_driverWaveQuantity * pair.m_hedgeWaveQuantity + 0.5);
  if (!share) {
    BugOutLog(1, kArbUpdatesSource, __LINE__, "Arb::UpdateArb() hedge share of an out of %d on ID %s refused",
              admin.outQuantity, pair.m_arbID.c_str());
    return;
  }
  int64_t hedgeWave = pair.m_hedgeWaveQuantity - *share;
  const ArbItem &hedge = pair.GetHedgeItem();
  // The 350 of such a case becomes 400 under rule 2 or 4 and 300 under rule 3.
  if (HedgeRoundsToLots(hedge))
    hedgeWave = RoundHedgeToLots(hedgeWave, hedge.m_roundingForOBOA);
  if (hedgeWave < 0)
    hedgeWave = 0;
  if (!FitsLegFigure(hedgeWave)) {
    BugOutLog(1, kArbUpdatesSource, __LINE__, "Arb::UpdateArb() hedge wave quantity %lld on ID %s refused",
              static_cast<long long>(hedgeWave), pair.m_arbID.c_str());
    return;
  }
  pair.m_hedgeWaveQuantity = static_cast<int32_t>(hedgeWave);
}

// One router message applied to the pair (the depth is already held).
void ApplyOrderUpdate(Arb &pair, PairOrderView *order, const dov::ZovevAdmin *admin, const dov::ZovevReport *report) {
  if (!order)
    return;
  const PairRoles *host = pair.GetHost();
  // Zero means not set yet. A refused date leaves it at zero, so the next update tries again with
  // its own order.
  if (pair.m_firstOrderTime == 0) {
    if (const std::optional<plat::FileTime> when = FirstOrderFileTime(pair, *order))
      pair.m_firstOrderTime = *when;
  }
  order->SetArbKey(pair.m_key);

  ArbItem *leg = FindUpdateLeg(pair, *order, host);
  if (!leg) {
    BugOutLog(1, kArbUpdatesSource, __LINE__,
              "Arb::UpdateArb() We thought we had an update on Arb '%s' for Station ID '%s' with ID '%s', but symbol "
              "did not match!",
              pair.m_description.c_str(), pair.m_stationID.c_str(), pair.m_arbID.c_str());
    return;
  }
  // Runs before the ownership test, so that pairs which are only followed also keep their orders
  // up to date.
  const bool changed = leg->AddOrder(order, pair);
  // Other traders' and stations' pairs are followed, never worked.
  if (!host || !IsTradersOrder(*order, host->station))
    return;

  // Stands before the test of changed, so a bust is reported even when AddOrder saw no change in
  // the order. The pause is added to the text only if the pair was active.
  if (admin && (admin->flags & dov::kAdmBusted) != 0) {
    std::string text =
        fmt::sprintf("Order busted in Arb '%s' with ArbID '%s'.)", pair.m_description.c_str(), pair.m_arbID.c_str());
    if (pair.m_active) {
      text += "  Arb Paused.";
      pair.PauseArb(true);
    }
    host->notices.ErrBox(text, kArbErrorTitle);
  }
  if (!changed)
    return;
  // Has to happen before CheckWaveComplete further down, which in the modes other than 1 does not
  // end a wave while this flag is set.
  if (pair.m_awaitingHedgeAck && order->IsAcknowledged() && UpdateBelongsToLeg(*order, pair.GetHedgeItem()))
    pair.m_awaitingHedgeAck = 0;

  if (order->IsRejected() && pair.m_active) {
    // A rejected currency order is sent again at most twice: the counter goes 0, 1, 2 and the next
    // reject stops the pair. A fill on a currency hedge sets it back to zero in
    // UpdateForReportsAndAdmins.
    if (order->IsCurrency() && !order->IsRealignment() && leg->m_fxRetries < 2) {
      ++leg->m_fxRetries;
      pair.SendFXTrade(leg, nullptr, false, order);
      return;
    }
    const std::string text = fmt::sprintf("Order Rejected in Arb '%s' with ArbID '%s'.  Arb Stopped.",
                                          pair.m_description.c_str(), pair.m_arbID.c_str());
    pair.StopArb("Order reject");
    host->notices.ErrBox(text, kArbErrorTitle);
  }

  // Realignment orders are handled whether or not the pair is active, and they stay out of the
  // wave logic. The last of them completes the pair once no leg is working and all sent orders are
  // back.
  if (order->IsRealignment()) {
    pair.UpdateForReportsAndAdmins(order, report, admin, leg);
    if (order->GetLeavesQuantity() <= 0 && !AnyLegWorking(pair) && EveryLegOrderBack(pair))
      pair.CompleteArb();
    return;
  }

  if (pair.m_active) {
    if (report) {
      pair.UpdateForReportsAndAdmins(order, report, nullptr, leg);
      pair.CheckWaveComplete();
      // The status is read rather than the return value, because CheckWaveComplete returns true
      // only when it completes the whole pair, not when a wave ends.
      if (pair.m_status == kArbWaveComplete)
        pair.CheckLegUp();
    } else if (IsOutAdmin(admin)) {
      // The out is counted first. ShrinkHedgeWave and CheckWaveComplete then work on figures that
      // already include it.
      pair.UpdateForReportsAndAdmins(order, nullptr, admin, leg);
      if (pair.m_sellFirstBuyFirstOrTogether != 1)
        ShrinkHedgeWave(pair, *order, *admin);
      if (!AnyLegWorking(pair)) {
        // The status is reset first, so a wave-complete status left from earlier cannot start
        // CheckLegUp; CheckWaveComplete has to set it anew.
        pair.m_status = kArbBeingMonitored;
        pair.CheckWaveComplete();
        if (pair.m_status == kArbWaveComplete)
          pair.CheckLegUp();
      }
    }
  }
  pair.OnChange();
}

// A message that fails must not keep the pair's depth held, nor stop the
// updates queued behind it.
void ApplyOrderUpdateGuarded(Arb &pair, PairOrderView *order, const dov::ZovevAdmin *admin,
                             const dov::ZovevReport *report) {
  // Nothing is rolled back: what the message changed before it threw stays in the pair.
  try {
    ApplyOrderUpdate(pair, order, admin, report);
  } catch (const std::exception &error) {
    BugOutLog(1, kArbUpdatesSource, __LINE__, "Arb::UpdateArb() on ID %s failed: %s", pair.m_arbID.c_str(),
              error.what());
  } catch (...) {
    BugOutLog(1, kArbUpdatesSource, __LINE__, "Arb::UpdateArb() on ID %s failed", pair.m_arbID.c_str());
  }
}

// Gives the depth back on every way out of UpdateArb, including the early return of a nested call
// and an exception while queueing.
struct UpdateDepthHold {
  explicit UpdateDepthHold(std::atomic<int32_t> &depth) : m_depth(depth) {}
  ~UpdateDepthHold() { --m_depth; }
  UpdateDepthHold(const UpdateDepthHold &) = delete;
  UpdateDepthHold &operator=(const UpdateDepthHold &) = delete;
  std::atomic<int32_t> &m_depth;
};

} // namespace

// Entry point for router messages. The outermost call applies its own message and then drains the
// queue; nested calls only add to it, so messages are applied one after another and never inside
// each other.
void Arb::UpdateArb(PairOrderView *order, const dov::ZovevAdmin *admin, const dov::ZovevReport *report) {
  const int32_t depth = ++m_updateDepth;
  UpdateDepthHold hold(m_updateDepth);
  if (depth > 1) {
    // A box of the outer update pumps messages: this one waits its turn and
    // is applied when the outer update is done, never dropped.
    BugOutLog(1, kArbUpdatesSource, __LINE__, "Arb::[%s-%s]::UpdateArb() Re-Entry!!! %d", m_description.c_str(),
              m_key.c_str(), depth);
    // The admin and report are copied because the queued entry outlives this call and its
    // arguments. The order is kept as a pointer, so it must still exist when the queue is drained.
    m_pendingUpdates.push_back({.order = order,
                                .admin = admin ? std::optional<dov::ZovevAdmin>(*admin) : std::nullopt,
                                .report = report ? std::optional<dov::ZovevReport>(*report) : std::nullopt});
    return;
  }
  ApplyOrderUpdateGuarded(*this, order, admin, report);
  // The depth is still held here, so an update that arrives while a queued one is applied goes to
  // the back of the queue and is picked up by this same loop.
  while (!m_pendingUpdates.empty()) {
    // The entry is taken out before it is applied, since applying it can add to the queue.
    const PendingArbUpdate next = std::move(m_pendingUpdates.front());
    m_pendingUpdates.pop_front();
    ApplyOrderUpdateGuarded(*this, next.order, next.admin ? &*next.admin : nullptr,
                            next.report ? &*next.report : nullptr);
  }
}

// Counts a fill or an out into the wave's figures and, for a fill on the driving leg, works out
// and sends the matching hedge. Returns true only when a hedge order was sent; false covers both
// refusals and the ordinary cases with nothing to send.
bool Arb::UpdateForReportsAndAdmins(PairOrderView *order, const dov::ZovevReport *report, const dov::ZovevAdmin *admin,
                                    ArbItem *leg) {
  if (!order || !leg || (!report && !admin)) {
    BugOutLog(1, kArbUpdatesSource, __LINE__, "Arb::UpdateForReportsAndAdmins(): received null pointer on ID %s",
              m_arbID.c_str());
    return false;
  }
  // A failed currency trade is only logged. The fill itself must still be counted and hedged
  // below.
  if (leg->m_autoFx && report && !order->IsPairFxHedge() && !SendFXTrade(leg, report, false, order)) {
    BugOutLog(1, kArbUpdatesSource, __LINE__, "Arb::UpdateForReportsAndAdmins(): SendFXTrade() failed on ID %s",
              m_arbID.c_str());
  }
  // Neither kind belongs to the wave, so they must not reach its executed and cancelled counters.
  if (order->IsRealignment() || order->IsPairFxHedge()) {
    if (report && order->IsPairFxHedge())
      leg->m_fxRetries = 0;
    return false;
  }

  const ArbItem &driver = GetDriverItem();
  ArbItem &hedge = GetHedgeItem();
  const bool onDriver = UpdateBelongsToLeg(*order, driver);
  const bool onHedge = !onDriver && UpdateBelongsToLeg(*order, hedge);
  if (report) {
    BugOutLog(4, kArbUpdatesSource, __LINE__,
              "Arb::UpdateForReportsAndAdmins(): got %i (total exquan %i ) on %s for ID %s", report->lastShares,
              order->GetFilledQuantity(), order->GetSecurityKey().c_str(), m_arbID.c_str());
    if (report->lastShares < 0) {
      BugOutLog(1, kArbUpdatesSource, __LINE__,
                "Arb::UpdateForReportsAndAdmins(): fill quantity %d on ID %s refused: not a quantity",
                report->lastShares, m_arbID.c_str());
      return false;
    }
    // For an order on neither leg this refers to the hedge figure, but the test below keeps it
    // from being changed.
    int32_t &executed = onDriver ? m_driverExecutedInWave : m_hedgeExecutedInWave;
    if (onDriver || onHedge) {
      const int64_t sum = static_cast<int64_t>(executed) + report->lastShares;
      if (!FitsLegFigure(sum)) {
        BugOutLog(1, kArbUpdatesSource, __LINE__,
                  "Arb::UpdateForReportsAndAdmins(): fill of %d on ID %s refused: the wave's executed quantity "
                  "would pass its range",
                  report->lastShares, m_arbID.c_str());
        return false;
      }
      executed = static_cast<int32_t>(sum);
    }
  }
  if (admin) {
    BugOutLog(4, kArbUpdatesSource, __LINE__,
              "Arb::UpdateForReportsAndAdmins(): got %i (total cxlquan %i ) on %s for ID %s", admin->outQuantity,
              order->GetCancelledQuantity(), order->GetSecurityKey().c_str(), m_arbID.c_str());
    if (admin->outQuantity < 0) {
      BugOutLog(1, kArbUpdatesSource, __LINE__,
                "Arb::UpdateForReportsAndAdmins(): out quantity %d on ID %s refused: not a quantity",
                admin->outQuantity, m_arbID.c_str());
      return false;
    }
    int32_t &cancelled = onDriver ? m_driverCancelledInWave : m_hedgeCancelledInWave;
    if (onDriver || onHedge) {
      const int64_t sum = static_cast<int64_t>(cancelled) + admin->outQuantity;
      if (!FitsLegFigure(sum)) {
        BugOutLog(1, kArbUpdatesSource, __LINE__,
                  "Arb::UpdateForReportsAndAdmins(): out of %d on ID %s refused: the wave's cancelled quantity "
                  "would pass its range",
                  admin->outQuantity, m_arbID.c_str());
        return false;
      }
      cancelled = static_cast<int32_t>(sum);
    }
    // An admin ends here. Past this point the report is not null, because the opening check
    // requires at least one of the two.
    return false;
  }

  // A hedge is derived only from driving-leg fills, not in mode 1, and not when the second leg is
  // of type 4 with amount zero.
  if (m_sellFirstBuyFirstOrTogether == 1 || !onDriver || (m_item2.m_quantityType == 4 && m_item2.m_quantityAmount == 0))
    return false;

  const int32_t driverWave = m_driverWaveQuantity;
  const int32_t hedgeWave = m_hedgeWaveQuantity;
  // Protects the two divisions below.
  if (driverWave <= 0) {
    BugOutLog(1, kArbUpdatesSource, __LINE__,
              "Arb::UpdateForReportsAndAdmins(): driving wave quantity %d on ID %s: no hedge for a fill of %d",
              driverWave, m_arbID.c_str(), report->lastShares);
    return false;
  }
  const int32_t filled = order->GetFilledQuantity();
  // The hedge is worked out twice, from this fill alone and from all the order has filled. With
  // waves of 1000 and 500, a fill of 300 on an order that has now filled 600 gives 150 and 300.
  const std::optional<int64_t> fillShare =
      CutToLegFigure(static_cast<double>(report->lastShares) / driverWave * hedgeWave + 0.5);
  const std::optional<int64_t> orderShare =
      filled < 0 ? std::nullopt : CutToLegFigure(static_cast<double>(filled) / driverWave * hedgeWave + 0.5);
  if (!fillShare || !orderShare) {
    BugOutLog(1, kArbUpdatesSource, __LINE__,
              "Arb::UpdateForReportsAndAdmins(): hedge of a fill of %d (order filled %d) on ID %s refused: the "
              "quantity passes its range",
              report->lastShares, filled, m_arbID.c_str());
    return false;
  }
  int64_t quantity = *fillShare;
  // Catches up when earlier hedges fell short. With shares of 150 and 300 and only 100 sent so
  // far, 250 is less than 300, so 200 goes out instead of 150.
  if (quantity + m_hedgeSentQuantity < *orderShare)
    quantity = *orderShare - m_hedgeSentQuantity;
  BugOutLog(4, kArbUpdatesSource, __LINE__,
            "Arb::UpdateForReportsAndAdmins(): after checking if we're sending too much, want to send %lld for %s for "
            "ID %s",
            static_cast<long long>(quantity), hedge.m_displaySymbol.c_str(), m_arbID.c_str());

  // Executed already includes this fill, so the fill that finishes the driving wave skips rounding
  // and the maximum and sends the exact rest. A maximum of zero or less means no limit.
  if (m_driverExecutedInWave < driverWave && HedgeRoundsToLots(hedge)) {
    quantity = RoundHedgeToLots(quantity, hedge.m_roundingForOBOA);
    if (hedge.m_quantityMaxForOBOA > 0 && quantity > hedge.m_quantityMaxForOBOA)
      quantity = hedge.m_quantityMaxForOBOA;
  }
  BugOutLog(4, kArbUpdatesSource, __LINE__,
            "Arb::UpdateForReportsAndAdmins(): after checking for rounding, etc, want to send %lld for %s for ID %s",
            static_cast<long long>(quantity), hedge.m_displaySymbol.c_str(), m_arbID.c_str());

  // What the wave can still take. Cancelled hedge shares come back into it: a wave of 500 with 500
  // sent and 100 cancelled has room for 100. The cap also takes back what rounding up sent too
  // early: after two hedges of 200, a last share of 200 is cut to 100.
  const int64_t room = static_cast<int64_t>(hedgeWave) + m_hedgeCancelledInWave - m_hedgeSentQuantity;
  if (quantity > room)
    quantity = room;
  BugOutLog(4, kArbUpdatesSource, __LINE__,
            "Arb::UpdateForReportsAndAdmins(): after checking if we're behind, want to send %lld for %s for ID %s",
            static_cast<long long>(quantity), hedge.m_displaySymbol.c_str(), m_arbID.c_str());
  // The last fill of the wave's driving side sends exactly what is left.
  if (m_driverExecutedInWave >= driverWave && quantity < room)
    quantity = room;
  // Also catches a room of zero or below, when the hedge sent so far already covers the wave.
  if (quantity < 1)
    return false;
  // The new total is checked before sending, because once the order is out it has to be counted.
  const int64_t sentAfter = static_cast<int64_t>(m_hedgeSentQuantity) + quantity;
  if (!FitsLegFigure(quantity) || !FitsLegFigure(sentAfter)) {
    BugOutLog(1, kArbUpdatesSource, __LINE__,
              "Arb::UpdateForReportsAndAdmins(): hedge of %lld on ID %s refused: the quantity passes its range",
              static_cast<long long>(quantity), m_arbID.c_str());
    return false;
  }

  dov::ZovevOrder record{};
  std::string priceText;
  // The hedge is whichever leg does not drive.
  const int hedgeLegNumber = GetDriverLegNumber() == 1 ? 2 : 1;
  // SendLegOrder gets the record and price text that SendOrder then uses. If it returns false, no
  // hedge is counted as sent.
  if (!SendLegOrder(m_collection, &hedge, hedgeLegNumber, this, record, static_cast<int32_t>(quantity), priceText))
    return false;
  if (m_collection && m_collection->SendOrder(hedge, *this, record, priceText, std::string())) {
    // Counted only after SendOrder succeeded, so a failed send leaves the room open for a later
    // hedge.
    m_hedgeSentQuantity += static_cast<int32_t>(quantity);
    BugOutLog(4, kArbUpdatesSource, __LINE__,
              "Arb::UpdateForReportsAndAdmins(): waiting for ack on 2nd item %s for ID %s",
              hedge.m_displaySymbol.c_str(), m_arbID.c_str());
    m_awaitingHedgeAck = 1;
    m_status = kArbOrdersSent;
    return true;
  }
  // The driving fill has no hedge at this point, so the pair is paused and the error raised.
  ArbError("Arb::UpdateForReportsAndAdmins(): Pairs leg not sent.", *this);
  PauseArb(true);
  m_status = kArbBeingMonitored;
  return false;
}

// Returns true only when the whole pair was completed. The end of a single wave is told through
// m_status, which callers must read after the call.
bool Arb::CheckWaveComplete() {
  const ArbItem &driver = GetDriverItem();
  const ArbItem &hedge = GetHedgeItem();
  // A leg that ordered 1000, had 200 cancelled and executed 800 is done, as 800 is not below 1000
  // - 200. The sums are widened to 64 bits first.
  auto unfilled = [](const ArbItem &leg) {
    return static_cast<int64_t>(leg.m_executedQuantity) <
           static_cast<int64_t>(leg.m_orderedQuantity) - leg.m_cancelledQuantity;
  };
  // The hedge's fills are tested only if the wave has a hedge quantity; working quantities and
  // missing orders hold the wave open on either leg.
  if (unfilled(driver) || (m_hedgeWaveQuantity != 0 && unfilled(hedge)) || AnyLegWorking(*this) ||
      !EveryLegOrderBack(*this))
    return false;
  if (m_sellFirstBuyFirstOrTogether != 1) {
    if (driver.m_executedQuantity >= m_totalSharesSymbol1 && hedge.m_executedQuantity >= m_totalSharesSymbol2) {
      CompleteArb();
      return true;
    }
    // A hedge was sent but not acknowledged yet, so the figures may not show it and the wave stays
    // open.
    if (m_awaitingHedgeAck)
      return false;
  } else if (static_cast<int64_t>(driver.m_orderedQuantity) - driver.m_cancelledQuantity >= m_totalSharesSymbol1 &&
             m_hedgeSentQuantity >= m_hedgeWaveQuantity) {
    CompleteArb();
    return true;
  }
  // Open means sent less cancelled less executed within the wave: 1000 - 200 - 800 = 0 closes the
  // driving side. Both sides must be below 1.
  const int64_t driverOpen =
      static_cast<int64_t>(m_driverSentQuantity) - m_driverCancelledInWave - m_driverExecutedInWave;
  const int64_t hedgeOpen = static_cast<int64_t>(m_hedgeSentQuantity) - m_hedgeCancelledInWave - m_hedgeExecutedInWave;
  if (driverOpen < 1 && hedgeOpen < 1)
    m_status = kArbWaveComplete;
  return false;
}

// Adds a quantity to what the wave counts as sent. CheckWaveComplete then sees that much more open
// until fills or outs cover it, and on the hedge side the room for further hedges shrinks by the
// same amount.
void Arb::ManualChangePrice(PairOrderView *order, int32_t quantity) {
  if (!order) {
    BugOutLog(1, kArbUpdatesSource, __LINE__, "Arb::ManualChangePrice(): received null pointer on ID %s",
              m_arbID.c_str());
    return;
  }
  // An order that does not match the driving leg counts as hedge.
  int32_t &sent = UpdateBelongsToLeg(*order, GetDriverItem()) ? m_driverSentQuantity : m_hedgeSentQuantity;
  const int64_t sum = static_cast<int64_t>(sent) + quantity;
  if (quantity < 0 || !FitsLegFigure(sum)) {
    BugOutLog(1, kArbUpdatesSource, __LINE__,
              "Arb::ManualChangePrice(): quantity %d on ID %s refused: the sent quantity would pass its range",
              quantity, m_arbID.c_str());
    return;
  }
  sent = static_cast<int32_t>(sum);
}

} // namespace qel
