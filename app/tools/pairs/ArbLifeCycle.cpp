// A pair's life: bound to its securities, checked and activated, paused and
// resumed, stopped, completed and realigned.
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include <fmt/printf.h>

#include "app/foundation/MessageBoxes.h"
#include "app/foundation/OrderCodeTables.h"
#include "app/foundation/SymbolUtil.h"
#include "app/marketdata/securities/Security.h"
#include "app/orders/transmission/SendContext.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "app/tools/pairs/Arb.h"
#include "libdov/dialect/OrderText.h"
#include "libdov/dialect/ZovevFix.h"
#include "libdov/log/BugOut.h"
#include "libdov/ordertext/ZovevText.h"
#include "libdov/text/NumberText.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

constexpr const char *kArbLifeSource = "ArbLifeCycle";

// Returns the button the user pressed, so the yes/no questions below can compare it with
// plat::kIdYes. With the default kind the box only informs, and callers drop the result.
int ArbLifeBox(const PairRoles &host, const std::string &text, uint32_t kind = plat::kMbOk) {
  return host.notices.MessageBox(text, kProgramTitle, kind);
}

// A figure worked out in double becomes a leg quantity only when it is a
// number the 32-bit figures can hold.
std::optional<int32_t> ToArbQuantity(double value) {
  // The range is tested before the cast because converting a double outside the int32_t range is
  // undefined. The cast drops the fraction, so callers that want rounding add 0.5 first.
  if (!std::isfinite(value) || value < std::numeric_limits<int32_t>::min() || value > kArbQuantityMax)
    return std::nullopt;
  return static_cast<int32_t>(value);
}

// The run's figure added to the earlier runs' total; a total past 32 bits is
// logged and left as it was (the orders in the history still hold it).
void AddToArbTotal(int32_t &total, int32_t run, const char *name, const Arb &pair) {
  // The sum is formed in 64 bits, so adding two 32-bit figures cannot wrap before the range test.
  // A total of kArbQuantityMax - 5 and a run of 10 is refused and the total stays as it was.
  const int64_t sum = int64_t{total} + run;
  if (sum < std::numeric_limits<int32_t>::min() || sum > kArbQuantityMax) {
    BugOutLog(1, kArbLifeSource, __LINE__, "Arb::CompleteArb() %s total of ID %s past its range (%lld + %ld)", name,
              pair.m_arbID.c_str(), static_cast<long long>(total), static_cast<long>(run));
    return;
  }
  total = static_cast<int32_t>(sum);
}

// Notices of the life cycle carry the pair's branch and station.
void ArbLifeNotice(Arb &pair, const std::string &text) {
  // The log line is written even for a pair without a host; only the notice needs one.
  BugOutLog(2, kArbLifeSource, __LINE__, "%s", text.c_str());
  if (const PairRoles *host = pair.GetHost())
    host->notices.SendNotice({.text = text, .errorLevel = 1, .branch = pair.m_branch, .station = pair.m_stationID});
}

} // namespace

// Binds each leg to the security of its current symbol. The lookup runs only when the leg has no
// security or holds one of another symbol, so repeated calls cost no further requests. A leg
// without a symbol is passed over.
void Arb::RefreshLegSecurities() {
  const PairRoles *host = GetHost();
  if (!host)
    return;
  for (ArbItem *leg : {&m_item1, &m_item2}) {
    if (leg->m_underscoreSymbol.empty())
      continue;
    if (!leg->m_security || leg->m_security->GetSymbol() != leg->m_underscoreSymbol)
      leg->m_security = host->securities.FindOrAddSecurity(leg->m_underscoreSymbol, m_key, 0);
  }
}

// Checks the settings in a fixed order and shows one box for the first that fails, so the user
// corrects them one at a time. It is not a pure test: the customer step at the end can write the
// agent codes and firms into the pair.
bool Arb::CheckActivation() {
  const PairRoles *host = GetHost();
  if (!host)
    return false;
  ArbItem &driver = GetDriverItem();
  ArbItem &hedge = GetHedgeItem();
  const auto refuse = [host](const std::string &text) {
    ArbLifeBox(*host, text);
    return false;
  };
  // Quantity type 4 means the amount is a percentage of the other leg. At zero percent the second
  // leg is not expected to trade, so a side missing there is no reason to refuse.
  const bool zeroPercentSecondLeg = m_item2.m_quantityType == 4 && m_item2.m_quantityAmount == 0;
  // A pair that holds no orders has no wave yet: the hedge leg is checked
  // whenever it will trade at all, or its first hedge order would go out
  // without a side or a limit.
  const bool hedgeTrades = m_hedgeWaveQuantity > 0 || (!hedge.m_symbol.empty() && !zeroPercentSecondLeg);

  if (driver.m_symbol.empty())
    return refuse("Missing Symbol1.");
  // The second symbol may be missing only when m_minusDividedBy is 5 and the hedge has no
  // quantity. Every other combination needs both legs.
  if ((m_minusDividedBy != 5 || hedge.m_quantityAmount > 0) && hedge.m_symbol.empty())
    return refuse("Missing Symbol2.");
  if (m_item1.m_symbol == m_item2.m_symbol)
    return refuse("Symbol 1 and Symbol 2 are the same.");
  if (driver.m_side == 0)
    return refuse("You need to select Buy/Sell for Symbol 1");
  if (!zeroPercentSecondLeg && hedge.m_side == 0 && hedgeTrades)
    return refuse("You need to select Buy/Sell for Symbol 2");
  if (driver.m_priceType < 1 || driver.m_priceType > 6)
    return refuse("You must select a limit for Symbol 1");
  if ((hedge.m_priceType < 1 || hedge.m_priceType > 6) && hedgeTrades)
    return refuse("You must select a limit for Symbol 2");

  // Code and firm are taken as a set. If either is missing, the customer record replaces both,
  // including the one that was present: code 'A' with an empty firm becomes 'B' and "XYZ" when the
  // record says so. Without a record the pair keeps what it had, and the final test reports the
  // gap.
  const auto fillAgent = [host](const std::string &customer, uint8_t &code, std::string &firm) {
    if (code != 0 && !firm.empty())
      return true;
    if (const std::optional<PairCustomer> record = host->customers.FindKtwCustomer(customer)) {
      code = static_cast<uint8_t>(record->accountIdCode);
      firm = record->firm;
    }
    return code != 0 && !firm.empty();
  };
  if (!fillAgent(m_customer1, m_accountIdCode1, m_firm1))
    return refuse("Missing Agent or Firm for Customer1.");
  if (!fillAgent(m_customer2, m_accountIdCode2, m_firm2))
    return refuse("Missing Agent or Firm for Customer2.");
  return true;
}

// Takes an idle pair to active for a total in the driver's units. The checks run from cheap ones
// to those that need quotes, then the settings, and the totals and flags are written only after
// the last of them. Each failure returns false; orders already on a leg refuse without a box, and
// so does a total below 1.
bool Arb::ActivateArb(int32_t totalQuantity) {
  if (!m_item1.m_orders.empty() || !m_item2.m_orders.empty())
    return false;
  const PairRoles *host = GetHost();
  if (!host) {
    BugOutLog(1, kArbLifeSource, __LINE__, "Arb::ActivateArb() '%s' has no station", m_description.c_str());
    return false;
  }
  if (totalQuantity < 1) {
    BugOutLog(1, kArbLifeSource, __LINE__, "Arb::ActivateArb() '%s' refused a total of %ld", m_description.c_str(),
              static_cast<long>(totalQuantity));
    return false;
  }
  // GetArbID is called for its effect of giving the pair an id. If m_arbID is still empty
  // afterwards, no id was free.
  if (m_arbID.empty())
    GetArbID();
  if (m_arbID.empty()) {
    BugOutLog(1, kArbLifeSource, __LINE__, "Arb::ActivateArb() '%s' not activated: no pair id available",
              m_description.c_str());
    ArbLifeBox(*host, "No pair id available");
    return false;
  }

  // The old status is overwritten first, so a kArbNotDefined found after CalculateSpread is the
  // result of this calculation and not left over from an earlier one.
  m_status = kArbUndefined;
  CalculateSpread();
  if (m_status == kArbNotDefined) {
    ArbLifeBox(*host, fmt::sprintf("Arb %s not fully defined.", m_description));
    return false;
  }
  if (HasCrossCurrencyLeg()) {
    // The spread shown takes a dollar step that no hedge trades.
    BugOutLog(1, kArbLifeSource, __LINE__,
              "Arb::ActivateArb() %s: legs in %s and %s against the base currency %s; a pair across two currencies "
              "other than the dollar is not sent",
              m_description.c_str(), m_item1.GetCurrency().c_str(), m_item2.GetCurrency().c_str(),
              GetBaseCurrency().c_str());
    ArbLifeBox(*host, fmt::sprintf("Arb %s not fully defined.", m_description));
    return false;
  }
  if (m_noQuote) {
    ArbLifeBox(*host, fmt::sprintf("Arb %s quote not available.", m_description));
    return false;
  }
  if (m_noFxQuote) {
    ArbLifeBox(*host, fmt::sprintf("Arb %s FX quote not available.", m_description));
    return false;
  }
  // Both sizes must be zero for a leg to count as unquoted; one side with size is enough to go on.
  // Currencies are exempt. The refusal also leaves the pair paused, unlike the other refusals
  // here, and it never becomes active.
  for (ArbItem *leg : {&m_item1, &m_item2}) {
    const Security *security = leg->m_security;
    if (security && !security->IsCurrency() && security->GetBidSize() == 0 && security->GetAskSize() == 0) {
      ArbLifeBox(*host, fmt::sprintf("Arb bid and ask size are zero for %s.", leg->m_symbol));
      m_status = kArbBeingMonitored;
      PauseArb(true);
      return false;
    }
  }
  if (!CheckActivation())
    return false;

  const ArbItem &driver = GetDriverItem();
  const ArbItem &hedge = GetHedgeItem();
  // The hedge amount is read as a percentage of the driver total, then converted between contracts
  // and shares at 100 shares a contract. With 50 percent of 1000, two stocks give 500, an option
  // hedge gives 5 contracts, and an option driver gives 50000 hedge shares. Two legs of the same
  // kind need no conversion.
  double hedgeTotal = hedge.m_quantityAmount / 100 * totalQuantity;
  if (hedge.IsOption() && !driver.IsOption())
    hedgeTotal /= 100;
  else if (!hedge.IsOption() && driver.IsOption())
    hedgeTotal *= 100;
  // Adding 0.5 before the truncating cast rounds halves up: 999 at 50 percent is 499.5 and becomes
  // 500.
  const std::optional<int32_t> hedgeShares = ToArbQuantity(hedgeTotal + 0.5);
  if (!hedgeShares) {
    BugOutLog(1, kArbLifeSource, __LINE__, "Arb::ActivateArb() %s: the hedge total %g is past the quantity range",
              m_key.c_str(), hedgeTotal);
    ArbLifeBox(*host, fmt::sprintf("Arb %s not fully defined.", m_description));
    return false;
  }
  m_totalSharesSymbol1 = totalQuantity;
  m_totalSharesSymbol2 = *hedgeShares;
  ArbLifeNotice(*this, fmt::sprintf("Arb::ActivateArb() %s.  Send total of %ld shares of %s, and %ld shares of %s.",
                                    m_key, static_cast<long>(m_totalSharesSymbol1), driver.m_symbol,
                                    static_cast<long>(m_totalSharesSymbol2), hedge.m_displaySymbol));

  // Totals and flags are in place before the legs are advised and the spread is tested, because
  // both calls work on this pair and must find it active with its sizes known.
  m_paused = 0;
  m_active = 1;
  if (m_collection)
    m_collection->AdviseLegs(*this);
  CheckInTheMoney(true);
  return true;
}

// Pausing always cancels the driver's orders, but leaves the hedge to the user, since stopping it
// while the driver has executed keeps the pair one-sided. Resuming sends a wave straight away and
// asks nothing.
void Arb::PauseArb(bool pause) {
  ArbLifeNotice(*this,
                fmt::sprintf("Arb::PauseArb(%s) %s for ID %s", m_description, pause ? "Pause" : "Unpause", m_arbID));
  m_paused = pause ? 1 : 0;
  if (!pause) {
    SendWave(m_collection, this);
    return;
  }
  CancelDriverOrders();
  const ArbItem &hedge = GetHedgeItem();
  const PairRoles *host = GetHost();
  // The two working quantities are added in 64 bits so that large share and currency figures
  // cannot overflow. With nothing working on the hedge, or no host to ask through, the method ends
  // with the hedge orders untouched.
  if (!host || int64_t{hedge.m_workingQuantity} + hedge.m_fxWorkingQuantity < 1)
    return;
  const int answer = ArbLifeBox(
      *host,
      fmt::sprintf("Pausing Arb: %s\r\n\r\nYou have a leg up, do you want to stop the second leg?", m_description),
      plat::kMbYesNo | plat::kMbIconQuestion | plat::kMbSystemModal);
  if (answer == plat::kIdYes)
    CancelHedgeOrders();
}

// Ends the run without asking about the hedge, in contrast to PauseArb. The cancels must come
// before CompleteArb, which empties m_orders into the history; after that there would be no orders
// left to cancel.
void Arb::StopArb(const std::string &reason) {
  CancelDriverOrders();
  CancelHedgeOrders();
  CompleteArb();
  m_paused = 0;
  if (m_collection)
    m_collection->UnadviseLegs(*this);
  // GetArbID returns the full key, such as B12_STA1_AAAB, while m_arbID holds only its last part,
  // AAAB.
  const std::string key = GetArbID();
  ArbLifeNotice(*this, fmt::sprintf("Arb::StopArb() %s - %s (%s,%s) %s.", key, m_description, m_item1.m_symbol,
                                    m_item2.m_symbol, reason));
}

// Resets what belongs to a single wave, on both sides, together with the leg-up timer and its
// alert. The quantities of the whole run live in the legs and are cleared by CompleteArb.
void Arb::ClearWaveFigures() {
  m_driverWaveQuantity = 0;
  m_hedgeWaveQuantity = 0;
  m_driverSentQuantity = 0;
  m_hedgeSentQuantity = 0;
  m_awaitingHedgeAck = 0;
  m_driverExecutedInWave = 0;
  m_hedgeExecutedInWave = 0;
  m_driverCancelledInWave = 0;
  m_hedgeCancelledInWave = 0;
  m_legUpSince = 0;
  m_legUpAlerted = 0;
}

// Closes the run by moving each leg's orders and figures into its history and totals, then zeroing
// the run. ActivateArb refuses a pair whose legs still hold orders, so this is what makes another
// run possible. When the completion is queued, nothing in the pair has changed on return.
void Arb::CompleteArb() {
  // One completion at a time: the collection queues this pair's while
  // another runs and completes it when that one ends.
  if (m_collection && !m_collection->BeginCompletion(GetArbID()))
    return;
  m_status = kArbComplete;
  m_active = 0;
  m_totalSharesSymbol1 = 0;
  m_totalSharesSymbol2 = 0;
  // The cancelled counts go too: outs of this run must not widen the hedge
  // room of the next run's first wave, which starts without a wave change.
  ClearWaveFigures();
  for (ArbItem *leg : {&m_item1, &m_item2}) {
    // The orders are appended to the history before the list is cleared, and older runs stay in
    // front. Likewise every run figure is added to its total before it is zeroed; reversing the
    // steps would lose the run. An earlier 500 and a run of 900 leave a total of 1400.
    leg->m_historyOrders.insert(leg->m_historyOrders.end(), leg->m_orders.begin(), leg->m_orders.end());
    AddToArbTotal(leg->m_executedQuantityTotal, leg->m_executedQuantity, "executed", *this);
    leg->m_executedMoneyTotal += leg->m_executedMoney;
    AddToArbTotal(leg->m_cancelledQuantityTotal, leg->m_cancelledQuantity, "cancelled", *this);
    AddToArbTotal(leg->m_fxExecutedQuantityTotal, leg->m_fxExecutedQuantity, "currency executed", *this);
    leg->m_fxExecutedMoneyTotal += leg->m_fxExecutedMoney;
    leg->m_orders.clear();
    leg->m_workingQuantity = 0;
    leg->m_orderedQuantity = 0;
    leg->m_cancelledQuantity = 0;
    leg->m_executedQuantity = 0;
    leg->m_executedMoney = 0;
    leg->m_fxWorkingQuantity = 0;
    leg->m_fxExecutedQuantity = 0;
    leg->m_fxExecutedMoney = 0;
    leg->m_lastSentPrice = 0;
    leg->m_lastSentQuantity = 0;
    leg->m_sentOrderCount = 0;
    leg->m_fxRetries = 0;
  }
  // Pairs with the BeginCompletion that succeeded above. Any return added between the two would
  // leave the collection in the completing state, and later completions would be queued.
  if (m_collection)
    m_collection->EndCompletion();
}

// Compares what both legs have executed over all runs with the percentage wanted, and offers one
// order for the leg that is behind. Nothing is sent for the leg that is ahead, so positions are
// only added to. The share order needs the user's yes, a price and passed limits before it reaches
// the router.
void Arb::RealignArb() {
  BugOutLog(3, kArbLifeSource, __LINE__, "Arb::RealignArb(): called for ID %s", m_arbID.c_str());
  const PairRoles *host = GetHost();
  if (!host)
    return;
  ArbItem *percentLeg = nullptr;
  ArbItem *otherLeg = nullptr;
  if (m_item1.m_quantityType == 4) {
    percentLeg = &m_item1;
    otherLeg = &m_item2;
  } else if (m_item2.m_quantityType == 4) {
    percentLeg = &m_item2;
    otherLeg = &m_item1;
  } else {
    ArbError(fmt::sprintf("Arb::RealignArb(): Can't find item with Percent for '%s' Pair.  Pair NOT realigned.",
                          m_description),
             *this);
    return;
  }
  // The contract sizes bring both legs to shares. Six put contracts of 100 against 1000 shares
  // compare as 600 to 1000, a ratio of 0.6.
  const double percentSize = percentLeg->m_contractSize;
  const double otherSize = otherLeg->m_contractSize;
  const double a = static_cast<double>(percentLeg->m_executedQuantityTotal) + percentLeg->m_executedQuantity;
  const double b = static_cast<double>(otherLeg->m_executedQuantityTotal) + otherLeg->m_executedQuantity;
  const double actual = b > 0 ? (percentSize * a) / (otherSize * b) : 0;
  const double wanted = percentLeg->m_quantityAmount / 100;

  // Working orders could still execute and change the ratio just computed, so the realignment
  // waits until there are none.
  if (HasWorkingOrders()) {
    ArbLifeBox(*host, fmt::sprintf("Arb %s has open orders.  No realignment sent.", m_description));
    return;
  }
  if (host->clock.IsBeforeMarketOpen() &&
      ArbLifeBox(*host, "Sending orders pre-market may result in an unfavorable fill.  Do you wish to continue?",
                 plat::kMbYesNo | plat::kMbIconQuestion | plat::kMbDefButton2) != plat::kIdYes) {
    return;
  }
  if (m_active) {
    ArbLifeBox(*host, fmt::sprintf("Arb %s is active.  No realignment sent.", m_description));
    return;
  }

  ArbItem *leg = percentLeg;
  double target = 0;
  double have = 0;
  // A ratio that is too high is corrected by adding to the other leg: 600 against 1000 at 50
  // percent wants 1200, so 200 more. A ratio that is too low adds to the percent leg: 400 against
  // 1000 wants 500, so 100 more. With nothing on the other leg the ratio says nothing, and that
  // leg is the one filled up.
  if (b == 0 || actual > wanted) {
    leg = otherLeg;
    target = percentSize * a / (otherSize * wanted);
    have = b;
  } else {
    target = wanted * b * otherSize / percentSize;
    have = a;
  }
  const double quantity = std::trunc(target - have + 0.5);

  // Currency trades are handled apart from the share order, and before its size is judged. A pair
  // whose shares are already aligned may therefore still send currency, in which case the small
  // quantity below is no error.
  bool currencySent = false;
  for (ArbItem *each : {otherLeg, percentLeg}) {
    if (each->m_autoFx && SendFXTrade(each, nullptr, true, nullptr))
      currencySent = true;
  }
  if (std::isfinite(quantity) && quantity < 1) {
    if (currencySent)
      return;
    ArbError(fmt::sprintf("Arb::RealignArb(): Quantity would be less than 1 for for Arb %s realignment order.  No "
                          "realignment of driver or hedge leg sent.",
                          m_description),
             *this);
    return;
  }
  const std::optional<int32_t> orderQuantity = ToArbQuantity(quantity);
  if (!orderQuantity) {
    // Nothing executed on the percent leg's partner yet, or a zero percent:
    // the target has no size.
    BugOutLog(1, kArbLifeSource, __LINE__, "Arb::RealignArb() %s: quantity %g past the quantity range",
              m_description.c_str(), quantity);
    ArbError(fmt::sprintf("Arb::RealignArb(): Arb %s realignment not sent.", m_description), *this);
    return;
  }

  const std::string sideWord = GetSideWord(leg->m_side, 1);
  const int answer = ArbLifeBox(
      *host,
      fmt::sprintf("Arb %s is out of alignment by %.2f%%.  To realign, do you wish to %s %.0f %s of symbol %s?",
                   m_description, (actual - wanted) * 100, sideWord, quantity, leg->IsOption() ? "contracts" : "shares",
                   leg->m_symbol),
      plat::kMbYesNo | plat::kMbIconQuestion | plat::kMbSystemModal);
  if (answer != plat::kIdYes) {
    ArbLifeBox(*host, fmt::sprintf("Arb %s realignment not sent.", m_description));
    return;
  }

  const int legNumber = leg->m_symbol == m_item1.m_symbol ? 1 : 2;
  dov::ZovevOrder order;
  std::string priceText;
  // Despite its name, SendLegOrder fills in the order's fields here; the order goes out only with
  // SendMessageToRouter further down. Whatever it puts in priceText is replaced below.
  if (!SendLegOrder(m_collection, leg, legNumber, this, order, *orderQuantity, priceText))
    return;
  // This mark has to be set before the order text is formatted, since the router receives that
  // text and not the order itself.
  dov::SetCustomerExtraValue("Z", "N", order);

  // A market order is used only during market hours and not for symbols with the M suffix.
  // Otherwise the order is priced at the far side of the quote, the ask for a buy and the bid for
  // a sell.
  if (host->clock.IsDuringMarketHours() && !HasMarketSuffixM(leg->m_symbol)) {
    priceText = "MKT";
  } else {
    double price = 0;
    if (leg->m_security && leg->IsBuySide())
      price = leg->m_security->GetAsk();
    else if (leg->m_security && leg->IsSellSide())
      price = leg->m_security->GetBid();
    // A side without a quote would go out at no price at all.
    if (!std::isfinite(price) || price <= 0) {
      ArbError(fmt::sprintf("Arb::RealignArb(): Cannot determine price for Arb %s realignment order.  No realignment "
                            "sent.",
                            m_description),
               *this);
      return;
    }
    priceText = dov::FormatPriceTrimmed(price);
  }
  leg->m_lastSentPrice = 0;
  // The order text carries the price the checks are asked about.
  order.priceType = {};
  if (dov::ParseOrderTypeWords(order.priceType, priceText.c_str()) != 0) {
    ArbError(fmt::sprintf("Arb::RealignArb(): Cannot determine price for Arb %s realignment order.  No realignment "
                          "sent.",
                          m_description),
             *this);
    return;
  }
  order.priceText = priceText;
  // The limit checks need a number even when the order says MKT, so the last price is used
  // whichever way the order is priced.
  const double checkPrice = leg->m_security ? leg->m_security->GetLast() : 0;
  const std::string sideText = leg->m_toCover ? sideWord + " TO COVER" : sideWord;
  const std::string &route = legNumber == 1 ? m_route1 : m_route2;

  // The text is formatted only now because the price type and price text were set just above;
  // formatted earlier, it would carry another price than the checks are given.
  const std::string orderText = dov::FormatZovevOrderText(order);

  // CheckShareLimit sets this when an exceeded share limit was accepted, and the dollar limits are
  // then not asked about as well.
  bool overridden = false;
  if (!host->checks.CheckShareLimit(*orderQuantity, overridden, sideText, leg->m_underscoreSymbol, priceText, route)) {
    ArbLifeBox(*host, fmt::sprintf("Arb %s realignment not sent.", m_description));
    return;
  }
  if (!overridden && !host->checks.CheckDollarLimits(*orderQuantity * checkPrice, sideText, *orderQuantity,
                                                     leg->m_underscoreSymbol, priceText, order.account)) {
    ArbLifeBox(*host, fmt::sprintf("Arb %s realignment not sent.", m_description));
    return;
  }
  ArbLifeNotice(*this, fmt::sprintf("Arb::RealignArb(): sending %.0f of %s for ID %s", quantity,
                                    leg->m_underscoreSymbol, m_arbID));
  // The limit check is switched off in the request because the share and dollar limits were
  // settled above. Any result but 1 counts as not sent, and then the leg's sent count stays as it
  // was.
  const int sent = host->router.SendMessageToRouter(SendRequest{.orderText = orderText,
                                                                .side = order.side,
                                                                .quantity = *orderQuantity,
                                                                .symbol = leg->m_underscoreSymbol,
                                                                .priceText = priceText,
                                                                .customer = order.account,
                                                                .route = order.changedRouting,
                                                                .timeInForce = order.tif,
                                                                .branch = order.branch,
                                                                .rateLimitFlag = 0,
                                                                .priceNumber = checkPrice,
                                                                .creditCheck = true,
                                                                .limitCheck = false,
                                                                .sideCheck = true,
                                                                .modification = false});
  if (sent != 1) {
    ArbError(fmt::sprintf("Arb::RealignArb(): Arb %s realignment not sent.", m_description), *this);
    return;
  }
  // The order counts as sent until it comes back, so the realignment does
  // not complete the pair before its own order arrived.
  ++leg->m_sentOrderCount;
}

} // namespace qel
