// A pair's id and key, its status text, the per-tick leg watch and the small
// figures the pair windows show.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include <fmt/printf.h>

#include "app/foundation/GroupKey.h"
#include "app/foundation/LetterCodes.h"
#include "app/marketdata/securities/Security.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "app/tools/pairs/Arb.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberText.h"

namespace qel {

namespace {

constexpr const char *kArbStatusSource = "ArbStatus";
constexpr const char kArbIdSection[] = "ArbOrder";
constexpr const char kArbFirstId[] = "AAAA";
// The three counting letters of an id give this many ids a day.
constexpr int kArbIdsPerDay = 26 * 26 * 26;
constexpr plat::FileTime kLegUpAlertAfter = 60 * plat::kFileTimePerSecond;

// Pair orders are told apart from other groups by a group id that begins
// with "A" (the first letter never counts), so only such an id may be handed
// out: a stored id of any other form would give orders no pair finds again.
bool IsPairIdText(const std::string &id) {
  if (id.size() != 4 || id[0] != 'A')
    return false;
  return std::all_of(id.begin() + 1, id.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// The first of the id and its successors that no pair of this station holds;
// none when a whole day's cycle is taken.
std::optional<std::string> FirstFreeArbId(const std::string &from, const ArbOwner *collection) {
  std::string id = from;
  for (int tried = 0; tried < kArbIdsPerDay; ++tried) {
    if (!collection || !collection->IsPairIdInUse(id))
      return id;
    id = NextLetterCode(id);
  }
  return std::nullopt;
}

// Prices agree when they agree in whole cents. Done in double: a price read
// from an order text may be past any integer type.
bool SameCents(double a, double b) { return std::trunc((a + 0.005) * 100) == std::trunc((b + 0.005) * 100); }

double FiniteOrZero(double value) { return std::isfinite(value) ? value : 0; }

// Counts one entry of a re-entry counter for its scope: a box opened below
// pumps messages, which may reach the same pair again.
class ArbDepthGuard {
public:
  explicit ArbDepthGuard(std::atomic<int32_t> &depth) : m_depth(depth), m_outer(++depth == 1) {}
  ~ArbDepthGuard() { --m_depth; }
  ArbDepthGuard(const ArbDepthGuard &) = delete;
  ArbDepthGuard &operator=(const ArbDepthGuard &) = delete;
  bool IsOuter() const { return m_outer; }

private:
  std::atomic<int32_t> &m_depth;
  bool m_outer = false;
};

bool LegSpreadHolds(int32_t comparison, double spread, double required) {
  switch (comparison) {
  case 1:
    return spread < required;
  case 2:
    return spread <= required;
  case 3:
    return spread > required;
  case 4:
    return spread >= required;
  default:
    return false;
  }
}

// The driving leg's working orders of a legged pair while the spread moves:
// each stays or is pulled. False when the tick must end here (the leg had no
// security yet and was just bound to one).
bool WatchDrivingOrders(Arb &pair, const PairRoles &host) {
  ArbItem &leg = pair.GetDriverItem();
  const int legNumber = pair.GetDriverLegNumber();
  // A cancel may pump messages that add orders to the leg.
  const std::vector<PairOrderView *> orders = leg.m_orders;
  if (orders.empty())
    return true;
  const double unrounded = pair.m_collection ? FiniteOrZero(pair.m_collection->GetLegOrderPrice(pair, legNumber)) : 0;
  double legPrice = unrounded;
  if (legPrice != 0 && leg.m_security) {
    const double rounded = FiniteOrZero(leg.m_security->RoundPriceForSide(legPrice, leg.IsBuySide() ? 'B' : 'S'));
    if (rounded != 0 && std::fabs(rounded - legPrice) < 0.01)
      legPrice = rounded;
  }
  for (PairOrderView *order : orders) {
    if (!order || order->GetLeavesQuantity() <= 0 || order->GetPendingQuantity() > 0 || order->IsPairFxHedge() ||
        !order->IsAcknowledged() || order->IsCancelRequested()) {
      continue;
    }
    const double orderPrice = dov::ParsePriceText(order->GetPriceText().c_str());

    if (!pair.m_inTheMoney) {
      const bool keep = pair.m_alwaysBidOfferMaxPct >= 0.01 && SameCents(orderPrice, legPrice) &&
                        pair.IsWithinBidOfferPct(&leg, orderPrice);
      if (!keep)
        pair.CancelWorkingOrder(order);
      continue;
    }
    if (orderPrice <= 0)
      continue;
    if (!leg.m_security) {
      leg.m_security = host.securities.FindOrAddSecurity(leg.m_underscoreSymbol, pair.m_key, 0);
      return false;
    }
    const double quote = FiniteOrZero(leg.IsBuySide() ? leg.m_security->GetBid() : leg.m_security->GetAsk());
    bool off = false;
    if (pair.m_improvePriceIfSpreadPermits > 0) {
      const double wanted = pair.m_collection
                                ? std::trunc(FiniteOrZero(pair.m_collection->GetLegQuantity(pair, legNumber, 0, false)))
                                : 0;
      off = !SameCents(orderPrice, legPrice) || wanted > order->GetQuantity() || wanted < order->GetLeavesQuantity();
    }
    bool cancel = false;
    if (pair.m_minusDividedBy == 5)
      cancel = !SameCents(orderPrice, unrounded);
    else if (off)
      cancel = true;
    else if (leg.IsBuySide())
      cancel = orderPrice < quote && !SameCents(orderPrice, quote);
    else if (leg.IsSellSide())
      cancel = orderPrice > quote && !SameCents(orderPrice, quote);
    if (cancel)
      pair.CancelWorkingOrder(order);
  }
  return true;
}

// The one-minute alert of a legged pair whose driving side of the wave is
// done while the hedge side is not.
void WatchLegUp(Arb &pair, const PairRoles &host) {
  const ArbItem &hedge = pair.GetHedgeItem();
  if (pair.m_legUpAlerted || pair.m_status != kArbOrdersSent ||
      pair.m_driverExecutedInWave < pair.m_driverWaveQuantity || hedge.m_quantityAmount == 0) {
    return;
  }
  const plat::FileTime now = host.clock.GetUtcFileTime();
  if (pair.m_legUpSince == 0) {
    pair.m_legUpSince = now;
    return;
  }
  if (now - pair.m_legUpSince <= kLegUpAlertAfter)
    return;
  pair.m_legUpAlerted = 1;
  const int64_t hedgeWorking = int64_t{hedge.m_workingQuantity} + hedge.m_fxWorkingQuantity;
  const std::string text =
      hedgeWorking < 1
          ? fmt::sprintf("ACTION REQUIRED!  You have had a leg up in %s for more than one minute, and you're currently "
                         "not working an order.",
                         pair.m_arbID)
          : fmt::sprintf("You have had a leg up in %s for more than one minute.  Your arb is currently unhedged.  "
                         "Possible action required.",
                         pair.m_arbID);
  BugOutLog(2, kArbStatusSource, __LINE__, "Arb::CheckLegUp() %s", text.c_str());
  host.notices.ErrBox(text, "Leg Up");
  host.notices.SendNotice({.text = text, .errorLevel = 2, .branch = pair.m_branch, .station = pair.m_stationID});
}

// Pairs entered together: the working orders follow the spread they would
// make once filled.
void WatchTogetherSpread(Arb &pair) {
  if (pair.m_secondsToWaitToChangePriceIfRequiredSpreadPermits <= 0 || pair.m_status != kArbOrdersSent)
    return;
  if (pair.m_item1.m_workingQuantity <= 0 && pair.m_item2.m_workingQuantity <= 0)
    return;
  double price1 = 0;
  double price2 = 0;
  const double spread = pair.CalculateWorkingSpread(price1, price2);
  if (!LegSpreadHolds(pair.m_comparison, spread, pair.m_requiredSpread))
    return;
  pair.RepriceWorkingOrders(&pair.m_item1, price1);
  pair.RepriceWorkingOrders(&pair.m_item2, price2);
}

} // namespace

std::string Arb::GetArbID() {
  if (m_arbID.empty())
    MakeArbID();
  // Without an id there is no key: a key with an empty id would name every
  // such pair of the branch at once.
  if (m_key.empty() && !m_arbID.empty())
    m_key = FormatGroupKey(m_branch, m_stationID, m_arbID);
  return m_key;
}

void Arb::MakeArbID() {
  const PairRoles *host = GetHost();
  if (!host) {
    BugOutLog(1, kArbStatusSource, __LINE__, "Arb::MakeArbID() no station for '%s'; no id assigned",
              m_description.c_str());
    return;
  }
  const plat::SystemTime local = host->clock.GetLocalTime();
  const std::string today = fmt::sprintf("%02d/%02d/%02d", local.wMonth, local.wDay, local.wYear % 100);
  PairSettingsStore &settings = host->station.GetSettings();
  const std::string storedDate = settings.GetString(kArbIdSection, "GroupIDDate", "");
  std::string start = settings.GetString(kArbIdSection, "GroupID", kArbFirstId);
  if (storedDate != today || start.size() != 4) {
    start = kArbFirstId;
  } else if (!IsPairIdText(start)) {
    BugOutLog(1, kArbStatusSource, __LINE__, "Arb::MakeArbID() stored GroupID '%s' is no pair id; starting at '%s'",
              start.c_str(), kArbFirstId);
    start = kArbFirstId;
  }

  // The stored id was free when it was written, but pairs learnt from the
  // router since may hold it: the id handed out is looked up too.
  const std::optional<std::string> id = FirstFreeArbId(start, m_collection);
  if (!id) {
    BugOutLog(1, kArbStatusSource, __LINE__,
              "Arb::MakeArbID() every pair id of the day is held by this station's pairs; none assigned to '%s'",
              m_description.c_str());
    return;
  }
  m_arbID = *id;

  std::string next = NextLetterCode(*id);
  for (int tried = 1; tried < kArbIdsPerDay && m_collection && m_collection->IsPairIdInUse(next); ++tried)
    next = NextLetterCode(next);
  BugOutLog(4, kArbStatusSource, __LINE__, "Arb::MakeArbID() assigned '%s', next available ID is '%s'", m_arbID.c_str(),
            next.c_str());
  if (!settings.WriteString(kArbIdSection, "GroupID", next) ||
      !settings.WriteString(kArbIdSection, "GroupIDDate", today)) {
    BugOutLog(1, kArbStatusSource, __LINE__, "Arb::MakeArbID() could not store the next id '%s'", next.c_str());
  }
}

std::string Arb::GetStatusText() const {
  std::string text;
  if (m_paused == 1)
    text += "Paused - ";
  if (m_noQuote == 1)
    text += "No Quote - ";
  if (m_noFxQuote == 1)
    text += "No FX Quote - ";
  switch (m_status) {
  case kArbUndefined:
    return text + "UNDEFINED";
  case kArbNotDefined:
    return text + "N/A";
  case kArbBeingEvaluated:
    text += "Being Evaluated for Send";
    break;
  case kArbBeingMonitored:
    text += "Being Monitored";
    break;
  case kArbOrdersSent:
    text += "Orders Have Been Sent";
    break;
  case kArbWaveComplete:
    text += "Wave Complete";
    break;
  case kArbComplete:
    text += "Complete";
    break;
  default:
    text += "Unknown Status";
    break;
  }
  text += m_active == 1 ? " - Active - " : " - Not Active - ";
  text += m_inTheMoney == 1 ? "In-The-Money" : "Out-Of-The-Money";
  return text;
}

void Arb::CheckLegUp() {
  const PairRoles *host = GetHost();
  if (m_idle || !host || m_stationID != host->station.GetStationId())
    return;
  if (!host->station.IsMyBranch(m_branch) && !host->station.CanTradeAccount(""))
    return;
  const ArbDepthGuard depth(m_tickDepth);
  if (!depth.IsOuter())
    return;

  if (m_status == kArbBeingMonitored || m_status == kArbWaveComplete) {
    if (m_status == kArbWaveComplete) {
      m_status = kArbBeingMonitored;
      ClearWaveFigures();
      for (ArbItem *leg : {&m_item1, &m_item2}) {
        leg->m_lastSentPrice = 0;
        leg->m_lastSentQuantity = 0;
        leg->m_fxRetries = 0;
      }
    }
    SendWave(m_collection, this);
  }

  if (!m_active)
    return;
  if (m_sellFirstBuyFirstOrTogether == 1) {
    WatchTogetherSpread(*this);
    return;
  }
  if (WatchDrivingOrders(*this, *host))
    WatchLegUp(*this, *host);
}

void Arb::RepriceWorkingOrders(ArbItem *leg, double price) {
  const PairRoles *host = GetHost();
  if (!leg || !host)
    return;
  const ArbDepthGuard depth(m_repriceDepth);
  if (!depth.IsOuter() || leg->m_workingQuantity < 1 || !std::isfinite(price) || price <= 0 || leg->m_priceType == 1 ||
      leg->m_priceType == 2) {
    return;
  }
  const plat::FileTime wait = int64_t{m_secondsToWaitToChangePriceIfRequiredSpreadPermits} * plat::kFileTimePerSecond;
  const std::string priceText = dov::FormatPriceText(price);
  // A price change may pump messages that add orders to the leg.
  const std::vector<PairOrderView *> orders = leg->m_orders;
  for (PairOrderView *order : orders) {
    if (!order || order->GetTimeStamp() == 0 || order->GetLeavesQuantity() <= 0 || order->IsPairFxHedge() ||
        order->IsPriceChangeStarted() || order->GetPendingQuantity() > 0 || order->HasWorkingLinkedOrder()) {
      continue;
    }
    const double orderPrice = dov::ParsePriceText(order->GetPriceText().c_str());
    if (orderPrice <= 0 || SameCents(price, orderPrice))
      continue;
    if (host->clock.GetNewYorkTimeAsFileTime() - order->GetTimeStamp() < wait)
      continue;
    if (!host->router.ChangeOrderPrice(*order, priceText)) {
      BugOutLog(2, kArbStatusSource, __LINE__, "Arb::RepriceWorkingOrders() price change to %s not sent for ID %s",
                priceText.c_str(), m_arbID.c_str());
    }
  }
}

void Arb::CancelWorkingOrder(PairOrderView *order) {
  if (!order || order->GetLeavesQuantity() < 1 || order->IsCancelRequested() || order->GetPendingQuantity() > 0)
    return;
  if (m_collection)
    m_collection->CancelLegOrder(*order);
  ArbItem &driver = GetDriverItem();
  if (order->GetSecurityKey() == driver.m_underscoreSymbol) {
    // The next driving order is priced afresh.
    driver.m_lastSentPrice = 0;
    driver.m_lastSentQuantity = 0;
  }
}

bool Arb::IsWithinBidOfferPct(const ArbItem *leg, double price) const {
  if (!leg || !leg->m_security || m_alwaysBidOfferMaxPct < 0.01)
    return false;
  double reference = 1;
  if (leg->IsBuySide())
    reference = FiniteOrZero(leg->m_security->GetBid());
  else if (leg->IsSellSide())
    reference = FiniteOrZero(leg->m_security->GetAsk());
  if (reference == 0)
    reference = 1;
  return m_alwaysBidOfferMaxPct / 100 >= std::fabs((price - reference) / reference);
}

double Arb::GetRemainingQuantity(int legNumber) const {
  const std::string driverSymbol = GetDriverSymbol();
  if ((legNumber != 1 && legNumber != 2) || (m_item1.m_symbol != driverSymbol && m_item2.m_symbol != driverSymbol))
    return 0;
  const ArbItem &driver = GetDriverItem();
  const ArbItem &hedge = GetHedgeItem();
  const double driverRemaining = static_cast<double>(m_totalSharesSymbol1) -
                                 static_cast<double>(driver.m_executedQuantity) -
                                 static_cast<double>(driver.m_workingQuantity);
  if (legNumber == GetDriverLegNumber())
    return driverRemaining;
  // The hedge leg's share of what the driving leg still has to do, in the
  // hedge leg's own units (100 shares a contract).
  double share = hedge.m_quantityAmount / 100 * driverRemaining;
  if (hedge.IsOption() && !driver.IsOption())
    share /= 100;
  else if (!hedge.IsOption() && driver.IsOption())
    share *= 100;
  return std::trunc(static_cast<double>(m_hedgeWaveQuantity) - static_cast<double>(m_hedgeSentQuantity) + share + 0.5);
}

namespace {

// A leg's profit and loss: executed money against the executed quantity
// valued at the current price (the money alone when there is no price).
double LegProfitLoss(double money, int64_t quantity, int32_t side, double contractSize, double price) {
  const bool buying = side == '1' || side == '3';
  const bool selling = side == '2' || side == '4' || side == '5' || side == '6';
  if (buying)
    money = -money;
  if (selling)
    quantity = -quantity;
  double value = 0;
  if (quantity != 0) {
    value = contractSize * (-static_cast<double>(quantity) * FiniteOrZero(price));
    if (value == 0)
      value = money;
  }
  return money - value;
}

} // namespace

double ArbItem::GetProfitLoss() const {
  const double money = m_executedMoneyTotal + m_executedMoney;
  const int64_t quantity = int64_t{m_executedQuantityTotal} + m_executedQuantity;
  const double price = m_security ? m_security->GetMarkPrice() : 0;
  const double result = LegProfitLoss(money, quantity, m_side, GetValueMultiplier(), price);
  if (!m_security || !m_host)
    return result;
  // The money is in pounds for a pence-quoted leg, so it converts as GBP.
  return result * m_host->currencies.GetCurrencyConversionRate(GetCurrency(), m_host->currencies.GetDocSharedText());
}

double ArbItem::GetFxProfitLoss() const {
  const double money = m_fxExecutedMoneyTotal + m_fxExecutedMoney;
  const int64_t quantity = int64_t{m_fxExecutedQuantityTotal} + m_fxExecutedQuantity;
  const Security *security = nullptr;
  for (const Security *each : {m_fxSecurity1, m_fxSecurity2, m_fxSecurity3, m_fxSecurity}) {
    if (each) {
      security = each;
      break;
    }
  }
  // Currency quantities are units of money: a contract size belongs to the
  // leg's own orders, not to its hedge.
  return LegProfitLoss(money, quantity, m_fxSide, 1, security ? security->GetMarkPrice() : 0);
}

} // namespace qel
