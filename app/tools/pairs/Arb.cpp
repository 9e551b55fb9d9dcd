// The pair model: construction, the leg's symbol and order accounting,
// registrations with the change message, and the pair's error report.
#include "app/tools/pairs/Arb.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/foundation/GroupKey.h"
#include "app/foundation/MessageBoxes.h"
#include "app/marketdata/securities/Security.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "app/tools/pairs/ArbTemplate.h"
#include "app/tools/pairs/PairSymbol.h"
#include "libdov/log/BugOut.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

constexpr const char *kArbSource = "Arb";

// Both ends of the 32-bit range are accepted; 2147483648 is the first value refused.
bool FitsQuantity(int64_t value) {
  return value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max();
}

// The run's figures of a leg, summed wide so that a total past 32 bits is
// seen before it is stored.
struct LegSums {
  int64_t ordered = 0;
  int64_t executed = 0;
  int64_t cancelled = 0;
  int64_t working = 0;
  double money = 0;
  int64_t fxExecuted = 0;
  int64_t fxWorking = 0;
  double fxMoney = 0;
};

} // namespace

// ---------------------------------------------------------------- ArbItem

void ArbItem::Clear() {
  // The leg does not own its securities, quote or orders, so they are only let go here, never
  // deleted.
  m_security = nullptr;
  m_side = 0;
  m_toCover = 0;
  m_quantityType = 0;
  m_quantityAmount = 0;
  m_quantityMaxForOBOA = 0;
  m_roundingForOBOA = 0;
  m_priceType = 0;
  m_centsUpOrDown = 0;
  m_percentUpOrDown = 0;
  m_fxSecurity1 = nullptr;
  m_fxSecurity2 = nullptr;
  m_fxSecurity3 = nullptr;
  m_fxSecurity = nullptr;
  m_fxRetries = 0;
  m_fxPairSecurity = nullptr;
  m_fxQuote = nullptr;
  m_fxPair.clear();
  m_fxSpot = 0;
  m_autoFx = 0;
  m_forcedCurrency.clear();
  m_fxWorkingQuantity = 0;
  m_fxExecutedQuantity = 0;
  m_fxExecutedQuantityTotal = 0;
  m_fxExecutedMoney = 0;
  m_fxExecutedMoneyTotal = 0;
  m_fxSide = 0;
  m_orders.clear();
  m_workingQuantity = 0;
  m_orderedQuantity = 0;
  m_cancelledQuantity = 0;
  m_executedQuantity = 0;
  m_executedMoney = 0;
  m_sentOrderCount = 0;
  m_historyOrders.clear();
  m_executedQuantityTotal = 0;
  m_executedMoneyTotal = 0;
  m_cancelledQuantityTotal = 0;
  m_lastSentPrice = 0;
  m_lastSentQuantity = 0;
  m_symbol.clear();
  m_root.clear();
  m_underscoreSymbol.clear();
  m_displaySymbol.clear();
  // The neutral value of a multiplier: the worth of a fill is worked out from the contract size,
  // and zero would make every fill worthless.
  m_contractSize = 1;
  m_putCall = 0;
  m_expiryDay = 0;
  m_expiryMonth = 0;
  m_expiryYear = 0;
  m_strike = 0;
  m_openClose = 0;
  m_isOption = 0;
}

// The caller gets no sign of a failure except the log line. A copy that goes through here
// therefore carries on with the leg's other settings even when the symbol was refused.
void ArbItem::SetSymbol(const std::string &text) {
  if (!ApplyPairSymbol(*this, text, false))
    BugOutLog(1, kArbSource, __LINE__, "ArbItem::SetSymbol(%s) failed, invalid string", text.c_str());
}

bool ArbItem::IsBuySide() const { return IsBuySideCode(m_side); }

bool ArbItem::IsSellSide() const { return IsSellSideCode(m_side); }

// Takes settings only. Orders, counts and totals already on the leg stay, so a caller who wants a
// fresh leg clears it first, as the pair's constructor does through Reset.
void ArbItem::CopyFromTemplateItem(const ArbTemplateItem &item) {
  SetSymbol(item.m_symbol);
  m_side = item.m_side;
  m_toCover = item.m_toCover;
  m_quantityType = item.m_quantityType;
  m_quantityAmount = item.m_quantityAmount;
  m_quantityMaxForOBOA = item.m_quantityMaxForOBOA;
  m_roundingForOBOA = item.m_roundingForOBOA;
  m_priceType = item.m_priceType;
  m_centsUpOrDown = item.m_centsUpOrDown;
  m_percentUpOrDown = item.m_percentUpOrDown;
  m_autoFx = item.m_autoFx;
  m_forcedCurrency = item.m_forcedCurrency;
  m_fxSpot = item.m_fxSpot;
}

// The result tells whether the figures moved, not whether the order was taken: in start-up mode
// the order is kept and the answer is still false.
bool ArbItem::AddOrder(PairOrderView *order, Arb &pair) {
  if (!order)
    return false;
  // An order moved to the history belongs to an earlier run and must not enter this run's figures
  // again.
  if (std::find(m_historyOrders.begin(), m_historyOrders.end(), order) != m_historyOrders.end())
    return false;
  // A known order is not listed twice, but the recount below still runs. Calling this again after
  // a fill is therefore how the leg picks up the order's new quantities.
  if (std::find(m_orders.begin(), m_orders.end(), order) == m_orders.end())
    m_orders.push_back(order);
  // The collection recounts every pair once the replay of the day is over.
  if (m_host && m_host->station.IsStartupMode())
    return false;
  // This must come before the completion test, because HasWorkingOrders reads the working
  // quantities stored by the recount.
  const bool changed = RecalculateFromOrders();
  const ArbItem &driver = pair.GetDriverItem();
  const ArbItem &hedge = pair.GetHedgeItem();
  // A pair already marked complete is finished only when this order has nothing left, neither leg
  // has anything working and each leg has seen all the orders it sent. With 3 sent and 2 attached,
  // 2 >= 3 fails and the pair waits for the third. The max keeps a negative count from turning
  // into a huge unsigned number that could never be reached.
  if (pair.m_status == kArbComplete && order->GetLeavesQuantity() <= 0 && !pair.HasWorkingOrders() &&
      driver.m_orders.size() >= static_cast<size_t>(std::max(driver.m_sentOrderCount, 0)) &&
      hedge.m_orders.size() >= static_cast<size_t>(std::max(hedge.m_sentOrderCount, 0))) {
    pair.CompleteArb();
  }
  return changed;
}

// Every total is built again from the orders themselves, never adjusted by a difference, so
// repeated calls or updates that arrive twice cannot make the figures drift.
bool ArbItem::RecalculateFromOrders() {
  LegSums sums;
  for (const PairOrderView *order : m_orders) {
    const bool hedge = order->IsPairFxHedge();
    // A currency hedge order is measured against the leg's currency side, which can differ from
    // the side of the leg itself.
    const int32_t sideCode = hedge ? m_fxSide : m_side;
    const std::string sideText = order->GetSideText();
    const char first = sideText.empty() ? 0 : sideText[0];
    // Orders on the leg's own side add and orders against it subtract. On a buy leg, a filled
    // "BUY" of 100 and a filled "SL" of 30 leave 70 executed. Only the first letter of the side
    // text counts.
    const int direction =
        (IsBuySideCode(sideCode) && first == 'B') || (IsSellSideCode(sideCode) && first == 'S') ? 1 : -1;
    // The quantities are widened before any arithmetic, so neither the subtraction below nor the
    // running sums can wrap at 32 bits.
    const int64_t quantity = order->GetQuantity();
    const int64_t executed = order->GetFilledQuantity();
    const int64_t cancelled = order->GetCancelledQuantity();
    // The value of the fills in the leg's price currency: a multiplier of 100, an average price of
    // 2.5 and 10 executed give 2500.
    const double executedMoney = order->GetValueMultiplier() * order->GetAveragePrice() * static_cast<double>(executed);
    // Hedge orders are amounts of currency, so they have their own sums and never mix with the
    // leg's own quantity.
    if (hedge) {
      sums.fxExecuted += direction * executed;
      sums.fxWorking += direction * (quantity - executed - cancelled);
      sums.fxMoney += direction * executedMoney;
    } else {
      sums.ordered += direction * quantity;
      sums.executed += direction * executed;
      sums.cancelled += direction * cancelled;
      // What is still open: an order for 100 with 60 executed and 10 cancelled adds 30.
      sums.working += direction * (quantity - executed - cancelled);
      sums.money += direction * executedMoney;
    }
  }
  // All sums are tested before any is stored, so a refusal leaves the previous figures complete
  // and consistent with each other. Two orders of 2000000000 each, for example, add up to
  // 4000000000 and are refused. The test for finite money also matters to the comparison below,
  // since a NaN never equals itself and would report a change on each call.
  if (!FitsQuantity(sums.ordered) || !FitsQuantity(sums.executed) || !FitsQuantity(sums.cancelled) ||
      !FitsQuantity(sums.working) || !FitsQuantity(sums.fxExecuted) || !FitsQuantity(sums.fxWorking) ||
      !std::isfinite(sums.money) || !std::isfinite(sums.fxMoney)) {
    BugOutLog(1, kArbSource, __LINE__,
              "ArbItem::RecalculateFromOrders(%s) refused: the orders' totals pass the leg's range (ordered %lld, "
              "executed %lld, working %lld)",
              m_symbol.c_str(), static_cast<long long>(sums.ordered), static_cast<long long>(sums.executed),
              static_cast<long long>(sums.working));
    return false;
  }
  // Comparing doubles exactly works here because the same orders, summed in the same sequence,
  // give the same result. A false answer spares the caller from announcing a change that did not
  // happen.
  if (sums.ordered == m_orderedQuantity && sums.executed == m_executedQuantity &&
      sums.cancelled == m_cancelledQuantity && sums.working == m_workingQuantity && sums.money == m_executedMoney &&
      sums.fxExecuted == m_fxExecutedQuantity && sums.fxWorking == m_fxWorkingQuantity &&
      sums.fxMoney == m_fxExecutedMoney) {
    return false;
  }
  // The casts lose nothing, since the range test above has already passed for each of these sums.
  m_orderedQuantity = static_cast<int32_t>(sums.ordered);
  m_executedQuantity = static_cast<int32_t>(sums.executed);
  m_cancelledQuantity = static_cast<int32_t>(sums.cancelled);
  m_workingQuantity = static_cast<int32_t>(sums.working);
  m_executedMoney = sums.money;
  m_fxExecutedQuantity = static_cast<int32_t>(sums.fxExecuted);
  m_fxWorkingQuantity = static_cast<int32_t>(sums.fxWorking);
  m_fxExecutedMoney = sums.fxMoney;
  return true;
}

// ---------------------------------------------------------------- Arb

Arb::Arb(ArbOwner *collection) : m_collection(collection) {
  // Reset leaves the collection pointer and the legs' host links alone, so the binding is a
  // separate step and needs the collection set by the initializer.
  Reset();
  BindLegsToHost();
}

// Copies what the user configured and nothing that happened: the new pair has no id, key, branch,
// registrations or orders, its figures are zero and its status is undefined.
Arb::Arb(ArbOwner *collection, const Arb &other) : m_collection(collection) {
  Reset();
  BindLegsToHost();
  m_windowKey = other.m_windowKey;
  m_template = other.m_template;
  m_multiplier1 = other.m_multiplier1;
  m_bidAskLastSymbol1 = other.m_bidAskLastSymbol1;
  m_cashComponentSymbol1 = other.m_cashComponentSymbol1;
  m_minusDividedBy = other.m_minusDividedBy;
  m_multiplier2 = other.m_multiplier2;
  m_bidAskLastSymbol2 = other.m_bidAskLastSymbol2;
  m_cashComponentSymbol2 = other.m_cashComponentSymbol2;
  m_comparison = other.m_comparison;
  m_requiredSpread = other.m_requiredSpread;
  m_customer1 = other.m_customer1;
  m_customer2 = other.m_customer2;
  m_accountIdCode1 = other.m_accountIdCode1;
  m_accountIdCode2 = other.m_accountIdCode2;
  m_firm1 = other.m_firm1;
  m_firm2 = other.m_firm2;
  m_route2 = other.m_route2;
  m_route1 = other.m_route1;
  m_locateCode = other.m_locateCode;
  m_maxShow1 = other.m_maxShow1;
  m_maxShow2 = other.m_maxShow2;
  for (int leg = 1; leg <= 2; ++leg) {
    ArbItem &mine = leg == 1 ? m_item1 : m_item2;
    const ArbItem &theirs = leg == 1 ? other.m_item1 : other.m_item2;
    // The entered text is parsed again, which fills the root, the display text and the option
    // members together instead of copying them one by one.
    mine.SetSymbol(theirs.m_symbol);
    mine.m_side = theirs.m_side;
    mine.m_toCover = theirs.m_toCover;
    mine.m_centsUpOrDown = theirs.m_centsUpOrDown;
    mine.m_percentUpOrDown = theirs.m_percentUpOrDown;
    mine.m_priceType = theirs.m_priceType;
    mine.m_quantityAmount = theirs.m_quantityAmount;
    mine.m_quantityType = theirs.m_quantityType;
    mine.m_quantityMaxForOBOA = theirs.m_quantityMaxForOBOA;
    mine.m_roundingForOBOA = theirs.m_roundingForOBOA;
    mine.m_autoFx = theirs.m_autoFx;
    mine.m_forcedCurrency = theirs.m_forcedCurrency;
    mine.m_fxSpot = theirs.m_fxSpot;
  }
  m_sellFirstBuyFirstOrTogether = other.m_sellFirstBuyFirstOrTogether;
  m_improvePriceIfSpreadPermits = other.m_improvePriceIfSpreadPermits;
  m_secondsToWaitToChangePriceIfRequiredSpreadPermits = other.m_secondsToWaitToChangePriceIfRequiredSpreadPermits;
  m_alwaysBidOfferMaxPct = other.m_alwaysBidOfferMaxPct;
  m_fxTypeSymbol1 = other.m_fxTypeSymbol1;
  m_fxRateSymbol1 = other.m_fxRateSymbol1;
  m_fxTypeSymbol2 = other.m_fxTypeSymbol2;
  m_fxRateSymbol2 = other.m_fxRateSymbol2;
  m_fxRateModifierSymbol1 = other.m_fxRateModifierSymbol1;
  m_fxRateModifierSymbol2 = other.m_fxRateModifierSymbol2;
}

Arb::Arb(ArbOwner *collection, const ArbTemplate *arbTemplate) : m_collection(collection) {
  Reset();
  BindLegsToHost();
  m_template = arbTemplate;
  // Without a template the pair stays as Reset left it; the account and firm defaults below are
  // not applied either.
  if (!arbTemplate)
    return;
  CopyFromTemplate(*arbTemplate);
  // CopyFromTemplate does not take the window key, so it is set here.
  m_windowKey = arbTemplate->m_windowKey;
  // The defaults fill only what the template left blank, and must follow the copy, which would
  // otherwise overwrite them with the blanks. CopyFromTemplate called by itself does not apply
  // them.
  if (m_accountIdCode1 == 0)
    m_accountIdCode1 = 'A';
  if (m_accountIdCode2 == 0)
    m_accountIdCode2 = 'A';
  if (m_firm1.empty())
    m_firm1 = "DOV";
  if (m_firm2.empty())
    m_firm2 = "DOV";
}

Arb::~Arb() = default;

// Brings the pair back to the state of a newly built one, both legs included, while it stays
// attached to its collection and host.
void Arb::Reset() {
  m_driverSentQuantity = 0;
  m_hedgeSentQuantity = 0;
  m_driverWaveQuantity = 0;
  m_hedgeWaveQuantity = 0;
  m_awaitingHedgeAck = 0;
  // Windows are forgotten too and get no further change messages until they register again.
  m_registrations.clear();
  m_key.clear();
  m_branch.clear();
  m_stationID.clear();
  m_arbID.clear();
  m_firstOrderTime = 0;
  m_firm1.clear();
  m_firm2.clear();
  m_accountIdCode1 = 0;
  m_accountIdCode2 = 0;
  m_locateCode.clear();
  m_route1.clear();
  m_route2.clear();
  m_customer2.clear();
  m_customer1.clear();
  m_maxShow1.clear();
  m_maxShow2.clear();
  m_sellFirstBuyFirstOrTogether = 0;
  // Multipliers start at 1, so a leg's price counts unscaled until a setting says otherwise.
  m_multiplier1 = 1.0;
  m_bidAskLastSymbol1 = 0;
  m_cashComponentSymbol1 = 0;
  m_multiplier2 = 1.0;
  m_bidAskLastSymbol2 = 0;
  m_cashComponentSymbol2 = 0;
  m_minusDividedBy = 0;
  m_comparison = 0;
  m_improvePriceIfSpreadPermits = 0;
  m_secondsToWaitToChangePriceIfRequiredSpreadPermits = 0;
  m_alwaysBidOfferMaxPct = 0;
  m_template = nullptr;
  m_active = 0;
  // The flag starts raised: a new pair counts as having no quote until one is found.
  m_noQuote = 1;
  m_noFxQuote = 0;
  m_status = kArbUndefined;
  m_currentSpread = 0;
  m_requiredSpread = 0;
  m_windowKey.clear();
  m_description.clear();
  m_idle = 1;
  m_started = 0;
  m_legUpAlerted = 0;
  m_totalSharesSymbol1 = 0;
  m_totalSharesSymbol2 = 0;
  m_item1.Clear();
  m_item2.Clear();
  m_confirmFx = 0;
  m_fxTypeSymbol1 = 0;
  m_fxRateSymbol1 = 0;
  m_fxTypeSymbol2 = 0;
  m_fxRateSymbol2 = 0;
  m_fxRateModifierSymbol1 = 0;
  m_fxRateModifierSymbol2 = 0;
  m_driverExecutedInWave = 0;
  m_hedgeExecutedInWave = 0;
  m_driverCancelledInWave = 0;
  m_hedgeCancelledInWave = 0;
  m_legUpSince = 0;
  m_paused = 0;
  m_inTheMoney = 0;
  m_tickDepth = 0;
  m_updateDepth = 0;
  m_repriceDepth = 0;
  // Updates still waiting are dropped without being applied.
  m_pendingUpdates.clear();
}

// Replaces the settings of the pair and both legs but leaves its id, status, orders and figures as
// they are. Call Reset first for a clean start, as the constructor does.
Arb &Arb::CopyFromTemplate(const ArbTemplate &arbTemplate) {
  m_customer1 = arbTemplate.m_customer1;
  m_customer2 = arbTemplate.m_customer2;
  m_firm1 = arbTemplate.m_firm1;
  m_firm2 = arbTemplate.m_firm2;
  m_accountIdCode1 = arbTemplate.m_accountIdCode1;
  m_accountIdCode2 = arbTemplate.m_accountIdCode2;
  m_locateCode = arbTemplate.m_locateCode;
  m_route1 = arbTemplate.m_route1;
  m_route2 = arbTemplate.m_route2;
  m_maxShow1 = arbTemplate.m_maxShow1;
  m_maxShow2 = arbTemplate.m_maxShow2;
  m_sellFirstBuyFirstOrTogether = arbTemplate.m_sellFirstBuyFirstOrTogether;
  m_improvePriceIfSpreadPermits = arbTemplate.m_improvePriceIfSpreadPermits;
  m_secondsToWaitToChangePriceIfRequiredSpreadPermits = arbTemplate.m_secondsToWaitToChangePriceIfRequiredSpreadPermits;
  m_alwaysBidOfferMaxPct = arbTemplate.m_alwaysBidOfferMaxPct;
  m_multiplier1 = arbTemplate.m_multiplier1;
  m_bidAskLastSymbol1 = arbTemplate.m_bidAskLastSymbol1;
  m_cashComponentSymbol1 = arbTemplate.m_cashComponentSymbol1;
  m_multiplier2 = arbTemplate.m_multiplier2;
  m_bidAskLastSymbol2 = arbTemplate.m_bidAskLastSymbol2;
  m_cashComponentSymbol2 = arbTemplate.m_cashComponentSymbol2;
  m_minusDividedBy = arbTemplate.m_minusDividedBy;
  m_comparison = arbTemplate.m_comparison;
  m_requiredSpread = arbTemplate.m_requiredSpread;
  m_description = arbTemplate.m_description;
  m_fxTypeSymbol1 = arbTemplate.m_fxTypeSymbol1;
  m_fxRateSymbol1 = arbTemplate.m_fxRateSymbol1;
  m_fxTypeSymbol2 = arbTemplate.m_fxTypeSymbol2;
  m_fxRateSymbol2 = arbTemplate.m_fxRateSymbol2;
  m_fxRateModifierSymbol1 = arbTemplate.m_fxRateModifierSymbol1;
  m_fxRateModifierSymbol2 = arbTemplate.m_fxRateModifierSymbol2;
  // Only the address is kept, so the template has to outlive this pair's use of it.
  m_template = &arbTemplate;
  m_item1.CopyFromTemplateItem(arbTemplate.m_item1);
  m_item2.CopyFromTemplateItem(arbTemplate.m_item2);
  return *this;
}

void Arb::BindLegsToHost() {
  m_item1.m_host = GetHost();
  m_item2.m_host = GetHost();
}

// A null result is a normal case, and callers check it: a pair without a collection skips its
// cancels and posts.
const PairRoles *Arb::GetHost() const { return m_collection ? &m_collection->GetHost() : nullptr; }

// Compares the symbol as entered, not its display or underscore form. Leg 1 is tried first and
// wins when both legs match.
ArbItem *Arb::FindItemBySymbol(const std::string &symbol) {
  if (m_item1.m_symbol == symbol)
    return &m_item1;
  if (m_item2.m_symbol == symbol)
    return &m_item2;
  return nullptr;
}

// Only leg 1's quantity type decides. With type 4 there, leg 2's symbol drives the pair; with any
// other type leg 1 does.
std::string Arb::GetDriverSymbol() const { return m_item1.m_quantityType == 4 ? m_item2.m_symbol : m_item1.m_symbol; }

// The leg is found by symbol text. In an empty pair both texts are equal, so leg 1 is the driver.
ArbItem &Arb::GetDriverItem() { return m_item1.m_symbol == GetDriverSymbol() ? m_item1 : m_item2; }

// Compares addresses, not symbols, so the hedge is always the leg that GetDriverItem did not
// return.
ArbItem &Arb::GetHedgeItem() { return &GetDriverItem() == &m_item1 ? m_item2 : m_item1; }

const ArbItem &Arb::GetDriverItem() const { return m_item1.m_symbol == GetDriverSymbol() ? m_item1 : m_item2; }

const ArbItem &Arb::GetHedgeItem() const { return &GetDriverItem() == &m_item1 ? m_item2 : m_item1; }

int Arb::GetDriverLegNumber() const { return &GetDriverItem() == &m_item1 ? 1 : 2; }

// Reads the figures of the last recount and does not ask the orders, so it is only as fresh as the
// latest RecalculateFromOrders on each leg.
bool Arb::HasWorkingOrders() const {
  return m_item1.m_workingQuantity > 0 || m_item1.m_fxWorkingQuantity > 0 || m_item2.m_workingQuantity > 0 ||
         m_item2.m_fxWorkingQuantity > 0;
}

bool Arb::IsQuoteCrossed() const {
  // Without a security on both legs there is no quote to judge, and that reads as not crossed.
  if (!m_item1.m_security || !m_item2.m_security)
    return false;
  // Crossed means the bid is strictly above the ask: 10.02 against 10.01 is crossed, while an
  // equal bid and ask is not.
  if (m_item1.m_security->GetBid() > m_item1.m_security->GetAsk() ||
      m_item2.m_security->GetBid() > m_item2.m_security->GetAsk()) {
    return true;
  }
  // Only these rate types have their bid and ask compared. At most one leg's rate is tested: leg
  // 2's is looked at only when leg 1 has no automatic hedge or a rate of another type.
  const auto quotedRate = [](int32_t type) { return type == 1 || type == 2 || type == 4; };
  const ArbItem *leg = nullptr;
  if (m_item1.m_autoFx && quotedRate(m_fxTypeSymbol1))
    leg = &m_item1;
  else if (m_item2.m_autoFx && quotedRate(m_fxTypeSymbol2))
    leg = &m_item2;
  return leg && leg->GetFxBid(true) > leg->GetFxAsk(true);
}

// Any code outside 1 to 4, such as the 0 left by Reset, gives an empty text and not a default
// operator.
std::string Arb::GetComparisonText() const {
  switch (m_comparison) {
  case 1:
    return "<";
  case 2:
    return "<=";
  case 3:
    return ">";
  case 4:
    return ">=";
  default:
    return {};
  }
}

namespace {

// Shared by the driver and hedge cancels. Orders stay in the leg's list after the request, since
// their later reports still have to be counted.
void CancelLegWorkingOrders(ArbItem &leg, const PairRoles *host) {
  for (PairOrderView *order : leg.m_orders) {
    // Skips orders with nothing left, orders that already have a quantity pending, so no second
    // request goes out, and currency orders, which these cancels leave working.
    if (host && order->GetLeavesQuantity() > 0 && order->GetPendingQuantity() <= 0 && !order->IsCurrency())
      host->router.CancelOrder(*order);
  }
  // Forgotten even when no order qualified or there is no host, so the leg no longer remembers a
  // price or quantity it last sent.
  leg.m_lastSentPrice = 0;
  leg.m_lastSentQuantity = 0;
}

} // namespace

void Arb::CancelDriverOrders() { CancelLegWorkingOrders(GetDriverItem(), GetHost()); }

void Arb::CancelHedgeOrders() { CancelLegWorkingOrders(GetHedgeItem(), GetHost()); }

// Keeps one registration per window. Registering again replaces the data word, and passing none
// removes the earlier one, so a window never gets the same change twice.
void Arb::RegisterWindow(plat::WindowId window, std::optional<int64_t> dataWord) {
  for (ArbRegistration &registration : m_registrations) {
    if (registration.window == window) {
      registration.dataWord = dataWord;
      return;
    }
  }
  m_registrations.push_back({window, dataWord});
}

// Does nothing for a window that was never registered.
void Arb::UnregisterWindow(plat::WindowId window) {
  std::erase_if(m_registrations, [window](const ArbRegistration &each) { return each.window == window; });
}

void Arb::OnChange() {
  const PairRoles *host = GetHost();
  if (!host)
    return;
  // A copy: a window answering the post may unregister while we go on.
  const std::vector<ArbRegistration> registrations = m_registrations;
  for (const ArbRegistration &registration : registrations) {
    // The first parameter tells the receiver whether the second carries a data word. Without it, a
    // data word of 0 would look the same as no data word at all.
    const plat::WParam wparam = registration.dataWord ? static_cast<plat::WParam>(-1) : 0;
    const plat::LParam lparam = registration.dataWord ? static_cast<plat::LParam>(*registration.dataWord) : 0;
    // A failed post is only logged. The window stays registered and the remaining windows still
    // get their message.
    if (!host->notices.PostMessage(registration.window, kMsgArbChanged, wparam, lparam)) {
      BugOutLog(4, kArbSource, __LINE__, "Arb::OnChange() PostMessage Failed. Key='%s', hWnd=0x%p\n",
                registration.dataWord ? m_key.c_str() : "",
                reinterpret_cast<void *>(static_cast<uintptr_t>(registration.window)));
    }
  }
}

int ArbError(const std::string &message, Arb &pair) {
  // Logged before an id is made, so the line shows an empty id for a pair that had none.
  BugOutLog(1, kArbSource, __LINE__, "ArbError(%s) called for ID %s", message.c_str(), pair.m_arbID.c_str());
  if (pair.m_arbID.empty())
    pair.MakeArbID();
  // The key is built from the id, so this has to follow MakeArbID. An existing key is left alone.
  if (pair.m_key.empty())
    pair.m_key = FormatGroupKey(pair.m_branch, pair.m_stationID, pair.m_arbID);
  const PairRoles *host = pair.GetHost();
  // With no station there is nobody to ask, so the answer is the same as if the box had been
  // confirmed.
  if (!host)
    return plat::kIdOk;
  // Sent before the box opens, because the box holds this call until the user answers. The notice
  // text ends with the pair's key; the box shows the message alone.
  host->notices.SendNotice({.text = message + pair.m_key,
                            .errorLevel = 4,
                            .branch = pair.m_branch,
                            .station = pair.m_stationID,
                            .groupId = pair.m_arbID});
  return host->notices.MessageBox(message, kProgramTitle, plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
}

// Returns a list of its own, so a caller may change the legs' lists while walking it. The orders
// themselves are not copied.
std::vector<PairOrderView *> PairOrdersToMove(const Arb &pair) {
  std::vector<PairOrderView *> orders;
  for (const ArbItem *leg : {&pair.m_item1, &pair.m_item2}) {
    orders.insert(orders.end(), leg->m_orders.begin(), leg->m_orders.end());
    orders.insert(orders.end(), leg->m_historyOrders.begin(), leg->m_historyOrders.end());
  }
  return orders;
}

} // namespace qel
