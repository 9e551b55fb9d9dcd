// The status bar's order and share totals of the blotter tab in view, and
// the test of whether an order counts on that tab.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <string>

#include "app/blotter/logic/BlotterLogicHost.h"
#include "app/blotter/logic/OlvBusinessLogic.h"
#include "app/blotter/olvItem.h"
#include "app/blotter/olvItemManager.h"
#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/OrderData.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "app/positions/SecurityFacts.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberText.h"

namespace qel {

namespace {

constexpr const char *kShareTotalsSource = "olvBusinessLogic";
constexpr size_t kTotalsTextLimit = 126;
// File time counts in units of 100 nanoseconds.
constexpr int64_t kFileTimePerSecond = 10000000;

// A whole number with thousands separators, a negative one in parentheses.
std::string WholeNumber(double value) { return dov::FormatWholeNumber(value, true); }

// The currency value in millions, without separators.
std::string WholeMillions(double value) {
  // Cut, not rounded: 2,600,000 gives "2", where "%.0f" alone would print 3.
  const double millions = std::trunc(value / 1000000.0);
  char text[48];
  if (millions < 0)
    std::snprintf(text, sizeof text, "(%.0f)", -millions);
  else
    std::snprintf(text, sizeof text, "%.0f", millions);
  return text;
}

struct ClassSums {
  int64_t equity = 0;
  int64_t option = 0;
  int64_t bond = 0;
};

// A class whose sum is not above zero is left out. The two blanks belong to the later labels, so a
// text without equities begins with them, as in "  Bonds: 25" for a sum of 25,000.
std::string FormatSums(const ClassSums &sums) {
  std::string text;
  if (sums.equity > 0)
    text += "Equities: " + WholeNumber(static_cast<double>(sums.equity));
  if (sums.option > 0)
    text += "  Options: " + WholeNumber(static_cast<double>(sums.option));
  // Bonds are shown in thousands.
  if (sums.bond > 0)
    text += "  Bonds: " + WholeNumber(static_cast<double>(sums.bond / 1000));
  return text;
}

// The currency of the order's security; the order's own when the security
// is not known.
std::string SecurityCurrency(TransmissionHost &send, DotOrder &order) {
  // Looks the security up by the key in the order's record, or by symbol when there is no record
  // or its key is empty.
  SecurityFactsSource *securities = send.GetSecurityFacts();
  OrderData *record = order.GetOrderData();
  const std::string key = record ? record->GetSecurityKey() : std::string();
  if (securities)
    if (std::optional<SecurityFacts> facts = securities->Find(key.empty() ? order.GetSymbol() : key))
      return facts->currency;
  return order.GetCurrency();
}

void Cut(std::string &text) {
  if (text.size() > kTotalsTextLimit)
    text.resize(kTotalsTextLimit);
}

} // namespace

// The mark for an immediate refresh stays until RefreshShareTotals clears it; a later call with
// false does not take it back.
void olvBusinessLogic::SetShareTotalsStale(bool now) {
  m_totals.stale = true;
  if (now)
    m_totals.now = true;
}

// The flags are cleared after the calculation, which reads them. A change held back by the
// interval is not lost, because m_totals.pending outlives this call.
ShareTotals olvBusinessLogic::RefreshShareTotals() {
  ShareTotals totals;
  totals.orders = CalculateShareTotals(totals.open, totals.traded);
  m_totals.stale = false;
  m_totals.now = false;
  return totals;
}

// Computes anew only when a change is marked or pending and the interval since the last
// computation has passed; otherwise it hands back the cached texts and count.
uint32_t olvBusinessLogic::CalculateShareTotals(std::string &open, std::string &traded) {
  const bool now = m_totals.now;
  const bool stale = m_totals.stale;
  const int64_t time = m_desk.GetSystemFileTime();
  TransmissionHost *send = m_desk.GetSendHost();
  DotOrderCollection *orders = send ? send->GetOrders() : nullptr;
  const int32_t orderCount = orders ? orders->GetOrderCount() : 0;

  // Seconds between two computations: 10 while starting up or without a host, otherwise 1. From
  // 100,000 orders on it grows with the count: 100,000 * 0.000025 = 2.5 is cut to 2, 400,000 gives
  // 10, and 30 is the limit. Once started up, an immediate refresh stays at 1 second.
  int64_t interval = 10;
  if (send && !m_desk.IsStartingUp()) {
    interval = 1;
    if (orderCount >= 100000 && !now)
      interval = std::min<int64_t>(30, static_cast<int64_t>(orderCount * 0.000025));
  }
  const bool recent = m_totals.computed && time - m_totals.lastTime < interval * kFileTimePerSecond;
  // Carries the change past the clearing of stale, so that a later call computes once the interval
  // is over, even if nothing new was marked.
  if (stale && recent)
    m_totals.pending = true;
  if ((recent && (stale || m_totals.pending)) || (!stale && !m_totals.pending)) {
    open = m_totals.open;
    traded = m_totals.traded;
    return m_totals.counted;
  }

  m_totals.computed = true;
  m_totals.lastTime = time;
  uint32_t counted = 0;
  ClassSums openSums;
  ClassSums tradedSums;
  double currencyValue = 0;
  const std::string base = send ? send->GetBaseCurrency() : std::string();
  std::map<std::string, double> rates;
  const auto started = std::chrono::steady_clock::now();
  for (int32_t i = 0; i < orderCount; ++i) {
    DotOrder *order = orders->GetOrder(i);
    if (!IsOrderOnCurrentTab(order))
      continue;
    const char letter = order->GetInstrumentLetter();
    const int64_t executed = order->GetExecutedQuantity();
    ++counted;
    // Currency orders add executed quantity * average price * rate to one sum in the base currency
    // and stay out of the open total: 2,000,000 * 1.5 at a rate of 1.1 gives 3,300,000, shown as
    // 3MM.
    if (letter == '$') {
      // One look-up of the security's rate per symbol and computation.
      const std::string symbol = order->GetSymbol();
      auto known = rates.find(symbol);
      if (known == rates.end())
        known = rates.emplace(symbol, send->GetCurrencyConversionRate(SecurityCurrency(*send, *order), base)).first;
      const double rate = known->second;
      currencyValue += static_cast<double>(executed) * order->GetAveragePrice() * rate;
      continue;
    }
    // One member pointer picks the class for both the traded and the open sum; letters other than
    // those tested count as equities.
    int64_t ClassSums::*slot = &ClassSums::equity;
    if (letter == 'B')
      slot = &ClassSums::bond;
    else if (letter == 'C' || letter == 'P')
      slot = &ClassSums::option;
    tradedSums.*slot += executed;
    if (!order->GetSlaveOrder())
      openSums.*slot += order->GetLeavesQuantity();
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  ++m_totals.computations;
  if (seconds > 2.0)
    BugOutLog(2, kShareTotalsSource, __LINE__,
              "Orders/shares calc %ld takes '%f' for %ld orders, waited %ld seconds, force immediate %s.",
              static_cast<long>(m_totals.computations), seconds, static_cast<long>(orderCount),
              static_cast<long>(interval), now ? "true" : "false");
  m_totals.pending = false;

  std::string tradedText = FormatSums(tradedSums);
  if (currencyValue > 0)
    tradedText += "  FX: " + base + " " + WholeMillions(currencyValue) + "MM";
  std::string openText = FormatSums(openSums);
  Cut(tradedText);
  Cut(openText);
  m_totals.counted = counted;
  m_totals.traded = tradedText;
  m_totals.open = openText;
  open = openText;
  traded = tradedText;
  return counted;
}

// A null order or one without a row does not count, so the caller can pass entries of the
// collection unchecked. A parent is not counted itself; its children go through the same tests on
// their own, which keeps an execution from being added twice.
bool olvBusinessLogic::IsOrderOnCurrentTab(DotOrder *order) {
  if (!order)
    return false;
  olvItem *row = order->GetBlotterItem();
  if (!row)
    return false;
  // The letter whose rows the blotter never shows.
  DotOrder *linked = row->GetOrder();
  if ((linked ? linked : order)->GetInstrumentLetter() == 'L')
    return false;
  if (order->GetMasterOrder())
    return false;
  if (row->IsFilteredOut() || row->IsForeign())
    return false;
  return row->GetTab() == row->GetManager().GetCurrentTab();
}

} // namespace qel
