/*
 * Works out a spread's state from its leg orders, which it holds by order key and creation number
 * and looks up in the host again on each use, so an order that has left the book drops out of the
 * sums. AddLeg files an order and ends in UpdateTotals, which stores the leg totals and the net
 * price. The spread-unit counts are not stored: they are computed on request from m_quantity and
 * the legs. The terms themselves are written by SpreadCollection, a friend class.
 */
#include "app/trading/spreads/Spread.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "app/marketdata/securities/Security.h"
#include "app/orders/DotOrder.h"
#include "app/trading/spreads/SpreadHost.h"
#include "platform/core/Clock.h"

namespace qel {

namespace {

// The characters that would end or open something inside the cancel
// element's attribute values.
bool TravelsInElement(std::string_view text) {
  return std::none_of(text.begin(), text.end(), [](char c) {
    // Where char is signed, bytes from 128 up would be negative; the cast makes them fail the
    // upper bound.
    const auto byte = static_cast<unsigned char>(c);
    return c == '"' || c == '<' || c == '>' || c == '&' || byte < 1 || byte > 126;
  });
}

// 2.5 gives 3, 2.4 gives 2 and -2.5 gives -2.
int32_t RoundHalfUp(double value) { return static_cast<int32_t>(std::floor(value + 0.5)); }

} // namespace

std::string MakeSpreadKey(const std::string &station, const std::string &group) { return station + "_" + group; }

Spread::Spread(SpreadHost &host, std::string key) : m_host(host), m_key(std::move(key)) {}

Spread::~Spread() = default;

// Year 2024, month 3, day 7 give 20240307. A year of 0 means no date yet, whatever month and day
// hold.
int32_t Spread::GetDateYyyymmdd() { return m_year == 0 ? 0 : m_year * 10000 + m_month * 100 + m_day; }

// 20240307 gives 240307; the test keeps "no date" at 0 instead of -20000000.
int32_t Spread::GetDateNumber() {
  const int32_t date = GetDateYyyymmdd();
  return date == 0 ? 0 : date - 20000000;
}

// 24 becomes 2024 and 2024 stays. Passing 0 stores 2000, so it does not bring back the "no date"
// state.
void Spread::SetYear(int32_t year) { m_year = year < 100 ? year + 2000 : year; }

std::string Spread::GetSide() {
  if (m_priceText.empty())
    return "SPREAD";
  return m_priceText[0] == '-' ? "BUY" : "SL";
}

const RouterMessageRef *Spread::GetAttachedEntry(int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= m_entries.size())
    return nullptr;
  // Points into the vector: adding or purging entries can leave it dangling, so use it before
  // either.
  return &m_entries[static_cast<size_t>(index)];
}

// Stores a copy, so the caller's entry may be a local; a null is ignored.
void Spread::AddAttachedEntry(const RouterMessageRef *entry) {
  if (entry)
    m_entries.push_back(*entry);
}

void Spread::PurgeAttachedEntries() {
  // The entries kept stay in order but move down, so indexes taken before a purge no longer fit.
  std::erase_if(m_entries, [](const RouterMessageRef &entry) {
    return std::string_view("AEKRX").find(entry.type) == std::string_view::npos || entry.type == 0;
  });
}

const std::string &Spread::GetKey() {
  // Built once and then kept: a station or group set later does not change the key the spread is
  // filed under.
  if (m_key.empty())
    m_key = MakeSpreadKey(m_station, m_group);
  return m_key;
}

DotOrder *Spread::Resolve(const LegRef &leg) const {
  DotOrder *order = m_host.FindOrder(leg.orderKey);
  // An order key can come back on a later order, so the creation number has to match too.
  return order && order->GetCreationNumber() == leg.creation ? order : nullptr;
}

// May be shorter than LegCount(), which also counts legs that no longer resolve.
std::vector<DotOrder *> Spread::Legs() const {
  std::vector<DotOrder *> legs;
  legs.reserve(m_legs.size());
  for (const LegRef &leg : m_legs) {
    if (DotOrder *order = Resolve(leg))
      legs.push_back(order);
  }
  return legs;
}

// The values are pasted in without escaping, so this check is what keeps the element well formed.
std::string Spread::BuildCancelMessage() const {
  if (!TravelsInElement(m_branch) || !TravelsInElement(m_station) || !TravelsInElement(m_group))
    return {};
  return "<Spread MTy=\"X\" Brn=\"" + m_branch + "\" Sta=\"" + m_station + "\" Grp=\"" + m_group + "\" /> x";
}

void Spread::CancelLegs() {
  for (DotOrder *leg : Legs()) {
    // Skipping legs with a pending cancel keeps a second call from cancelling them again.
    if (leg->GetLeavesQuantity() > 0 && leg->GetPendingCancelQuantity() <= 0)
      m_host.CancelOrder(*leg);
  }
}

// Without this, CancelLegs would go on skipping these legs after the rejection.
void Spread::ClearPendingCancels() {
  for (DotOrder *leg : Legs()) {
    if (leg->GetPendingCancelQuantity() > 0)
      leg->SetPendingCancelQuantity(0);
  }
}

// The least advanced leg limits the spread: legs with 4 of 10 and 10 of 20 executed give 0.4 and
// 0.5, so 0.4. On false, fraction holds 1.0 and means nothing.
bool Spread::SmallestFraction(bool executed, double &fraction) const {
  bool any = false;
  fraction = 1.0;
  for (DotOrder *leg : Legs()) {
    const int32_t quantity = leg->GetQuantity();
    // Also keeps the division below from dividing by zero.
    if (quantity <= 0)
      continue;
    const double part = executed
                            ? static_cast<double>(leg->GetExecutedQuantity())
                            : static_cast<double>(quantity) - leg->GetExecutedQuantity() - leg->GetCancelledQuantity();
    fraction = std::min(fraction, part / quantity);
    any = true;
  }
  return any;
}

// A spread of 10 whose smallest executed fraction is 0.4 has 4 units executed.
int32_t Spread::GetExecutedQuantity() const {
  double fraction = 0;
  if (!SmallestFraction(true, fraction))
    return 0;
  return RoundHalfUp(m_quantity * fraction);
}

int32_t Spread::GetLeavesQuantity() const {
  double fraction = 0;
  if (!SmallestFraction(false, fraction))
    return m_quantity;
  return RoundHalfUp(m_quantity * fraction);
}

int32_t Spread::GetCanceledQuantity() const {
  // A spread of 5 with its one leg half executed and half open has 2.5 of each, both rounded to 3;
  // 5 - 3 - 3 is -1, held at 0.
  return std::max(0, m_quantity - GetLeavesQuantity() - GetExecutedQuantity());
}

// When no leg resolves, the symbol already known stays.
void Spread::UpdateUnderlyingSymbol() {
  for (DotOrder *leg : Legs()) {
    if (leg->IsOption()) {
      const Security *security = leg->GetSecurity();
      const std::string underlying = security ? security->GetUnderlyingSymbol() : std::string();
      // Without the option's security the order's root names it.
      m_underlying = underlying.empty() ? leg->GetSymbol() : underlying;
    } else {
      m_underlying = leg->GetSymbol();
    }
  }
}

std::string SpreadLegSymbol(DotOrder &order) {
  if (!order.IsOption())
    return order.GetSymbol();
  const std::string &name = order.GetOptionSecurityName();
  return name.empty() ? order.GetDisplaySymbol() : name;
}

std::vector<SpreadTicketOrder> SpreadTicketOrdersOf(const std::vector<DotOrder *> &orders) {
  std::vector<SpreadTicketOrder> legs;
  for (DotOrder *order : orders) {
    if (!order)
      continue;
    std::string symbol = SpreadLegSymbol(*order);
    std::replace(symbol.begin(), symbol.end(), ' ', '_');
    // sideText keeps the order's own side, while sideLetter knows two values: whatever is not a
    // buy becomes 'S'.
    legs.push_back({.symbol = std::move(symbol),
                    .sideText = order->GetSide(),
                    .openClose = order->GetOpenClose(),
                    .order = {.branch = order->GetBranch(),
                              .sequence = order->GetSequence(),
                              .sideLetter = order->IsBuy() ? 'B' : 'S'}});
  }
  return legs;
}

std::string Spread::LegSymbol(DotOrder &order) const { return SpreadLegSymbol(order); }

SpreadTicketSpread Spread::TicketTerms() const {
  SpreadTicketSpread terms{.quantity = m_quantity,
                           .branch = m_branch,
                           .priceText = m_priceText,
                           .customer = m_customer,
                           .contraCustomer = m_contraCustomer,
                           .contraBranch = m_contraBranch,
                           .crossType = m_crossType,
                           .destination = m_route,
                           .timeInForce = m_timeInForce,
                           .allOrNone = m_allOrNone,
                           .underlying = m_underlying};
  for (DotOrder *leg : Legs()) {
    std::string symbol = SpreadLegSymbol(*leg);
    std::replace(symbol.begin(), symbol.end(), ' ', '_');
    terms.legs.push_back({.symbol = std::move(symbol),
                          .sideText = leg->GetSide(),
                          .quantity = leg->GetQuantity(),
                          .openClose = leg->GetOpenClose(),
                          .customerExtra = leg->GetCustomerExtra()});
  }
  return terms;
}

void Spread::AddLeg(DotOrder &order) {
  // Taken from the first leg whose date and time convert; until then it stays 0 and the next leg
  // filed tries again.
  if (m_created == 0) {
    const int32_t time = order.GetTimeNumber();
    const int32_t hours = time / 10000;
    plat::SystemTime st{};
    st.wYear = static_cast<uint16_t>(order.GetFullYear());
    st.wMonth = static_cast<uint16_t>(order.GetMonth());
    st.wDay = static_cast<uint16_t>(order.GetDay());
    st.wHour = static_cast<uint16_t>(hours);
    // 143025 gives hours 14 and (143025 - 140000) / 100 = 30 minutes; the seconds are dropped.
    st.wMinute = static_cast<uint16_t>((time - hours * 10000) / 100);
    plat::FileTime created = 0;
    if (time >= 0 && plat::SystemTimeToFileTime(st, created))
      m_created = static_cast<int64_t>(created);
  }
  const std::string orderKey = order.GetOrderKey();
  const uint64_t creation = order.GetCreationNumber();
  const bool known = std::any_of(m_legs.begin(), m_legs.end(), [&](const LegRef &leg) {
    return leg.orderKey == orderKey && leg.creation == creation;
  });
  if (known) {
    // A leg filed before may read differently by now, so the whole text is rebuilt from the legs
    // that resolve instead of being added to.
    m_legSymbols.clear();
    for (DotOrder *leg : Legs())
      m_legSymbols += (m_legSymbols.empty() ? "" : "/") + LegSymbol(*leg);
  } else {
    m_legs.push_back({orderKey, creation});
    m_legSymbols += (m_legSymbols.empty() ? "" : "/") + LegSymbol(order);
  }
  UpdateTotals();
}

// Bought legs count negative and sold legs positive, so a net debit is below zero, as in GetSide.
// With 10 spreads executed, 10 bought at 3.00 and 10 sold at 1.00 give -30 + 10 = -20, a net price
// of -2.00.
bool Spread::UpdateTotals() {
  int64_t executed = 0;
  int64_t cancelled = 0;
  int64_t leaves = 0;
  double raw = 0;
  for (DotOrder *leg : Legs()) {
    const int32_t legExecuted = leg->GetExecutedQuantity();
    const int32_t legCancelled = leg->GetCancelledQuantity();
    executed += legExecuted;
    cancelled += legCancelled;
    leaves += static_cast<int64_t>(leg->GetQuantity()) - legExecuted - legCancelled;
    double value = leg->GetAveragePrice() * legExecuted * (leg->IsBuy() ? -1.0 : 1.0);
    // Brings shares to the scale of option contracts of 100 shares: 100 shares at 50.00 count as
    // 50, like one contract at 50.00.
    if (!leg->IsOption())
      value /= 100.0;
    raw += value;
  }
  const int32_t spreadsExecuted = GetExecutedQuantity();
  // While no whole spread is executed, the undivided sum stands in for the price.
  const double net = spreadsExecuted != 0 ? raw / spreadsExecuted : raw;
  // Leaving here keeps m_updated at the last real change, however often the totals are worked out.
  if (executed == m_legExecuted && cancelled == m_legCancelled && leaves == m_legLeaves && net == m_netPrice)
    return false;
  m_legExecuted = executed;
  m_legCancelled = cancelled;
  m_legLeaves = leaves;
  m_netPrice = net;
  m_updated = static_cast<int64_t>(plat::GetSystemTimeAsFileTime());
  return true;
}

bool Spread::AnyLegHasAccount(const std::string &account) const {
  const std::vector<DotOrder *> legs = Legs();
  return std::any_of(legs.begin(), legs.end(), [&](DotOrder *leg) { return leg->GetAccount() == account; });
}

bool Spread::IsClosed() const {
  const std::vector<DotOrder *> legs = Legs();
  // all_of is true for an empty list, so without the first test a spread with no resolved legs
  // would count as closed.
  return !legs.empty() && std::all_of(legs.begin(), legs.end(), [](DotOrder *leg) {
    return static_cast<int64_t>(leg->GetQuantity()) - leg->GetExecutedQuantity() - leg->GetCancelledQuantity() <= 0;
  });
}

// The full 20240307, where the spread's own GetDateNumber gives 240307.
int32_t Spread::AccountView::GetDateNumber() const { return m_spread.m_year == 0 ? 0 : m_spread.GetDateYyyymmdd(); }

} // namespace qel
