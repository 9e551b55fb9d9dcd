/*
 * Keeps option positions by account and underlying, values them, and holds the interest rates and
 * dividends that the valuation needs. Positions come in from the customer position collection,
 * where one account's quantity may be joined with a partner account's, and end up as call and put
 * contracts on shared rows. Changes to rates and dividends raise version numbers, and a
 * recalculation reloads its inputs when those numbers have moved on. The timer works off queued
 * symbols and polls the default rates. The checkpoint files are loaded once, by the first
 * EnsureLoaded, which GetInputsVersion also calls.
 */
#include "app/positions/options/OptionPositions.h"

#include <cmath>
#include <limits>
#include <new>
#include <utility>

#include <fmt/printf.h>

#include "app/marketdata/securities/Securities.h"
#include "app/orders/DotOrder.h"
#include "app/positions/CustomerPosition.h"
#include "app/positions/options/OptionAnalyticsHost.h"
#include "app/positions/options/OptionCheckpoints.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"
#include "libdov/text/OleDate.h"

namespace qel {

namespace {

constexpr const char *kOptionPositionsSource = "OptionPositions";
// The rate symbols are subscribed and unsubscribed under this name, so both sides must go on using
// the same one.
constexpr const char *kRateClient = "COptionPositions";
// The position in this table plus one is the month number, and the names are compared with the
// text of row keys, so neither order nor spelling can change alone.
constexpr const char *kStoreMonthNames[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                              "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
// A combined key is the option account, the join and the equity account, as in "A1___B1".
constexpr size_t kCombinedKeyJoinLength = 3; // "___"
// The projected-dividends text is read no further than this.
constexpr size_t kMaxProjectedDividendsText = 4096;

// 0 means an unknown name, which is why the months are numbered from 1.
int MonthOf(const std::map<std::string, int> &months, const std::string &abbreviation) {
  const auto found = months.find(abbreviation);
  return found == months.end() ? 0 : found->second;
}

// A number of a row key's date part; 0 (with a trace line) when the text is
// no whole number in range.
int32_t KeyNumber(std::string_view text, const char *field, int32_t min, int32_t max, const std::string &key) {
  // Callers take 0 as "no number", also where the range itself allows 0.
  const dov::NumberOr<int32_t> number = dov::ReadInt32InRange(text, field, min, max);
  if (number)
    return *number;
  BugOutLog(2, kOptionPositionsSource, __LINE__, "CPositionEntry::CPositionEntry(%s) %s", key.c_str(),
            number.error().Describe().c_str());
  return 0;
}

// The position of an item as the store counts it: start of day, today's net
// and the manual adjustments.
int64_t ItemQuantity(CustomerPositionItem *item) { return item ? item->GetQuantity(1, 0, 1) : 0; }

// Null orders are passed over and an item without orders counts as finished, so the caller checks
// the order count first.
bool AllOrdersFinished(const CustomerPositionItem &item) {
  for (DotOrder *order : item.GetOrders())
    if (order && order->GetLeavesQuantity() > 0)
      return false;
  return true;
}

} // namespace

// ---- C_Dividends ----

void C_Dividends::SetDividend(int index, double date, double amount) {
  // An index outside the slots is dropped silently.
  if (index < 0 || index >= kSlots)
    return;
  Slot &slot = m_slots[index];
  // Rewriting a slot with the same values must not raise the version, or every reread of the
  // dividends would make the positions reload their inputs. A difference of 1e-8 counts as the
  // same.
  if (std::fabs(slot.date - date) > 1e-7 || std::fabs(slot.amount - amount) > 1e-7) {
    slot.date = date;
    slot.amount = amount;
    ++m_version;
  }
}

// ---- CPositionEntry ----

CPositionEntry::CPositionEntry(const std::string &key, const std::map<std::string, int> &months) : m_key(key) {
  // In "XYZ_JAN30_100" the underscores are at 3 and 9, giving XYZ, JAN30 and 100. A key without
  // two underscores, or with nothing behind one of them, leaves the parsed fields at their
  // starting values.
  const size_t a = key.find('_');
  if (a == std::string::npos || a + 1 >= key.size())
    return;
  const size_t b = key.find('_', a + 1);
  if (b == std::string::npos || b + 1 >= key.size())
    return;
  // The description grows as the parts are understood, so a key that fails halfway keeps what was
  // read: "XYZ_ABC30_5" ends as "XYZ ABC30" with year 2030 and no month.
  m_shortDescription = key.substr(0, a);
  const std::string date = key.substr(a + 1, b - a - 1);
  std::string month;
  if (date.size() == 5) {
    m_shortDescription += " " + date;
    const int32_t year = KeyNumber(std::string_view(date).substr(3), "expiry year", 0, 99, key);
    if (year == 0)
      return;
    m_expiryYear = year + 2000;
    month = date.substr(0, 3);
  } else if (date.size() == 7) {
    m_shortDescription += " " + date;
    const int32_t year = KeyNumber(std::string_view(date).substr(5), "expiry year", 0, 99, key);
    if (year == 0)
      return;
    m_expiryYear = year + 2000;
    // Seven characters are day, month and year, as in 01FEB24. A bad day leaves 0 and parsing goes
    // on, while a bad year ends it.
    m_expiryDay = static_cast<uint8_t>(KeyNumber(std::string_view(date).substr(0, 2), "expiry day", 1, 31, key));
    month = date.substr(2, 3);
  } else {
    return;
  }
  const int monthNumber = MonthOf(months, month);
  if (monthNumber == 0)
    return;
  m_expiryMonth = static_cast<uint8_t>(monthNumber);
  const std::string strike = key.substr(b + 1);
  m_shortDescription += " " + strike;
  // The strike's text is already in the description here, so a strike that cannot be read still
  // shows in the lists and just leaves the number unset.
  const dov::NumberOr<double> value = dov::ReadNonNegativePrice(strike, "strike");
  if (value)
    m_strike = *value;
  else
    BugOutLog(2, kOptionPositionsSource, __LINE__, "CPositionEntry::CPositionEntry(%s) %s", key.c_str(),
              value.error().Describe().c_str());
}

// Contracts and volatilities stay, so a later recalculation can price the row again.
void CPositionEntry::ClearResults() {
  m_callValue = 0;
  m_callDelta = 0;
  m_putValue = 0;
  m_putDelta = 0;
}

std::string CPositionEntry::GetColumnText(int column) {
  switch (column) {
  case 0: {
    // The lists keep the volatility column within 63 characters; the star
    // goes on only where it fits.
    std::string text = dov::FormatMoney2(m_volatility, true).substr(0, 63);
    // The star marks a volatility of the row's own that differs from the stock's. m_star is set
    // even where the text has no room for it, and cleared again once the two agree.
    if (!m_defaultVolatility && std::fabs(m_volatility - m_underlyingVolatility) >= 1e-7) {
      if (text.size() < 63)
        text += "*";
      m_star = true;
    } else {
      m_star = false;
    }
    return text;
  }
  case 1:
    return dov::FormatWholeNumber(m_callContracts, false);
  case 2:
    return dov::FormatMoney2(m_callValue, true);
  case 3:
    // Deltas are kept per contract of 100 shares, so a stored 55 is shown as 0.55.
    return dov::FormatMoney2(m_callDelta / 100, false);
  case 4:
    // The full date appears once an option record has confirmed the expiry; until then the text
    // parsed from the key serves.
    return m_longDescription.empty() ? m_shortDescription : m_longDescription;
  case 5:
    return dov::FormatWholeNumber(m_putContracts, false);
  case 6:
    return dov::FormatMoney2(m_putValue, true);
  case 7:
    return dov::FormatMoney2(m_putDelta / 100, false);
  default:
    return {};
  }
}

// ---- COptionPositionEntries ----

COptionPositionEntries::COptionPositionEntries(COptionPositions &store, const std::string &underlying)
    : m_underlying(underlying), m_store(store) {
  m_exerciseStyle = 'A';
}

// Returns the one row for a key and makes it on first use. m_rows owns the row and the map holds a
// plain pointer to it; the pointer stays good as the vector grows because the vector moves the
// owners and not the rows.
CPositionEntry *COptionPositionEntries::PositionEntry(const std::string &key) {
  if (key.empty())
    return nullptr;
  if (auto found = m_rowsByKey.find(key); found != m_rowsByKey.end())
    return found->second;
  std::unique_ptr<CPositionEntry> row(new (std::nothrow) CPositionEntry(key, m_store.Months()));
  if (!row) {
    BugOutLog(1, kOptionPositionsSource, __LINE__,
              "COptionPositionEntries::PositionEntry() Could not create a CPositionEntry oblect");
    return nullptr;
  }
  // The pointer is taken before the move, which leaves the local owner empty.
  CPositionEntry *added = row.get();
  m_rows.push_back(std::move(row));
  m_rowsByKey[key] = added;
  return added;
}

CPositionEntry *COptionPositionEntries::PositionEntry(const std::string &key, const OptionModelRecord &option) {
  CPositionEntry *row = PositionEntry(key);
  // The long description is written once, and not before the option's expiry is confirmed.
  if (!row || !row->m_longDescription.empty() || !option.expiryConfirmed)
    return row;
  const size_t a = key.find('_');
  const size_t b = a == std::string::npos ? std::string::npos : key.find('_', a + 1);
  if (b == std::string::npos)
    return row;
  plat::SystemTime expiry;
  if (!dov::CalendarFromOleDate(option.expiryDate, expiry) || expiry.wMonth < 1 || expiry.wMonth > 12)
    return row;
  const char *month = kStoreMonthNames[expiry.wMonth - 1];
  // The option's expiry must match the key's own month and year: 18 January 2030 gives JAN30. A
  // key with a day in it has seven characters there, cannot match and keeps its short text.
  if (key.substr(a + 1, b - a - 1) != fmt::sprintf("%s%02u", month, static_cast<unsigned>(expiry.wYear % 100)))
    return row;
  row->m_longDescription = fmt::sprintf("%s %s %u %u %s", key.substr(0, a), month, static_cast<unsigned>(expiry.wDay),
                                        static_cast<unsigned>(expiry.wYear), key.substr(b + 1));
  return row;
}

C_Dividends *COptionPositionEntries::Get_StockDividends(const std::string &stock) {
  return m_store.Get_StockDividends(stock);
}

// Values every row at one underlying price and rebuilds the position totals. Inputs are reloaded
// just when a version has moved; prices, volatilities and totals are done on each call.
void COptionPositionEntries::Recalculate(double underlyingPrice) {
  C_Dividends *record = m_underlying.empty() ? nullptr : FindStockDividendsRecord(m_store, m_underlying);
  const uint32_t ratesVersion = m_store.GetRatesVersion();
  const bool dividendsMoved = record && static_cast<uint32_t>(record->m_version) > m_dividendsVersion;
  // Rates and dividends share one reset, so a change in either reloads both. Refilling one alone
  // would leave the other empty.
  if (ratesVersion > m_ratesVersion || dividendsMoved) {
    m_ratesVersion = ratesVersion;
    ResetInputs();
    for (const auto &[days, rate] : m_store.InterestRateCurve())
      // A point of the curve is a rate, at zero or below too.
      if (days != 0 && std::isfinite(rate) && days <= static_cast<uint32_t>(std::numeric_limits<int32_t>::max()))
        SetInterestRate(static_cast<int32_t>(days), rate);
    if (record) {
      m_dividendsVersion = static_cast<uint32_t>(record->m_version);
      // Slots without a date or an amount are unused ones.
      for (const C_Dividends::Slot &slot : record->m_slots)
        if (slot.date > 0 && slot.amount > 0)
          AddDividend(slot.date, slot.amount);
    }
  }
  m_exerciseStyle = 'A';
  // Read on each pass, as the store keeps this rate by symbol and outside the curve.
  m_stockRate = m_store.GetShortSaleStockRate(m_underlying);

  SeriesValuation valuation(m_store);
  const bool priced = valuation.Prepare(m_interestRatePoints, m_dividends, m_exerciseStyle, 0, m_stockRate) &&
                      std::isfinite(underlyingPrice) && underlyingPrice > 0;
  // Totals start again from the shares, each with delta 1 and no gamma, so repeated calls do not
  // add up.
  m_positionDelta = m_stockQuantity;
  m_positionGamma = 0;
  m_callContracts = 0;
  m_putContracts = 0;
  for (const std::unique_ptr<CPositionEntry> &row : m_rows) {
    // Rows without a volatility of their own follow the stock's current one, and this has to
    // happen before the row is valued. With no record, the row keeps the volatility it has.
    if (record) {
      row->m_underlyingVolatility = record->m_defaultVolatility;
      if (row->m_defaultVolatility)
        row->m_volatility = record->m_defaultVolatility;
    }
    // The results come in pairs, put before call: values at 0 and 1, deltas at 2 and 3, gammas at
    // 4 and 5. Volatility goes in as a fraction, 20 percent as 0.20.
    double results[10] = {};
    if (priced && !row->m_key.empty() &&
        valuation.Value(row->m_key, underlyingPrice, row->m_volatility / 100, results)) {
      row->m_putValue = results[0];
      row->m_callValue = results[1];
      row->m_putDelta = results[2];
      row->m_callDelta = results[3];
      // Option deltas are already in shares per contract and add straight to the stock: 100 shares
      // and 2 calls of delta 50 make 200.
      m_positionDelta += row->m_callContracts * row->m_callDelta + row->m_putContracts * row->m_putDelta;
      m_positionGamma += row->m_callContracts * results[5] + row->m_putContracts * results[4];
    } else {
      // Without this a row that can no longer be priced would go on showing its last values.
      row->ClearResults();
    }
    // Totals over int32 cannot come from contracts of 32-bit rows in
    // practice; they are summed wide and kept only when they fit.
    const int64_t calls = static_cast<int64_t>(m_callContracts) + row->m_callContracts;
    const int64_t puts = static_cast<int64_t>(m_putContracts) + row->m_putContracts;
    if (calls >= std::numeric_limits<int32_t>::min() && calls <= std::numeric_limits<int32_t>::max())
      m_callContracts = static_cast<int32_t>(calls);
    if (puts >= std::numeric_limits<int32_t>::min() && puts <= std::numeric_limits<int32_t>::max())
      m_putContracts = static_cast<int32_t>(puts);
  }
}

// Answers a what-if question and leaves the rows' results and the totals alone. It uses the rates,
// dividends and stock rate that the last Recalculate loaded, so that call has to come first. When
// nothing can be priced, both the value and delta are 0.
double COptionPositionEntries::PositionValueAt(double underlyingPrice, double volatilityShift, int32_t dayOffset,
                                               double &delta) {
  m_exerciseStyle = 'A';
  delta = 0;
  SeriesValuation valuation(m_store);
  if (!valuation.Prepare(m_interestRatePoints, m_dividends, m_exerciseStyle, dayOffset, m_stockRate) ||
      !std::isfinite(underlyingPrice) || underlyingPrice <= 0)
    return 0;
  delta = m_stockQuantity;
  double value = m_stockQuantity * underlyingPrice;
  for (const std::unique_ptr<CPositionEntry> &row : m_rows) {
    if (row->m_key.empty())
      continue;
    double results[10] = {};
    // The shift is in percentage points: a row at 20 with a shift of 5 is valued at 0.25. A row
    // that fails is left out of both sums.
    if (!valuation.Value(row->m_key, underlyingPrice, (row->m_volatility + volatilityShift) / 100, results))
      continue;
    // Option values are per share, so they need the 100 that the deltas below already contain: 2
    // calls worth 1.50 add 300.
    value += 100 * (row->m_callContracts * results[1] + row->m_putContracts * results[0]);
    delta += row->m_callContracts * results[3] + row->m_putContracts * results[2];
  }
  return value;
}

// ---- CCustOptionPositions ----

CCustOptionPositions::CCustOptionPositions(COptionPositions &store, const std::string &key)
    : m_key(key), m_store(store) {}

// Finds or makes the group for an underlying. The map owns it, and the group keeps a reference to
// the store, so it must not outlive the store.
COptionPositionEntries *CCustOptionPositions::OptionPositionEntries(const std::string &underlying) {
  if (underlying.empty())
    return nullptr;
  if (COptionPositionEntries *found = FindOptionPositionEntries(underlying))
    return found;
  std::unique_ptr<COptionPositionEntries> entries(new (std::nothrow) COptionPositionEntries(m_store, underlying));
  if (!entries) {
    BugOutLog(1, kOptionPositionsSource, __LINE__,
              "CCustOptionPositions::OptionPositionEntries(%s) Could not create COptionPositionEntries object",
              underlying.c_str());
    return nullptr;
  }
  COptionPositionEntries *added = entries.get();
  m_underlyings[underlying] = std::move(entries);
  return added;
}

// Creates nothing, so it suits callers that just want to look.
COptionPositionEntries *CCustOptionPositions::FindOptionPositionEntries(const std::string &underlying) const {
  const auto found = m_underlyings.find(underlying);
  return found == m_underlyings.end() ? nullptr : found->second.get();
}

// The window's address serves as a key and is not followed. A new or re-added window starts at
// state 1, and MarkListeners moves it to 2.
void CCustOptionPositions::AddAnalyticsWindow(const void *window) {
  if (window)
    m_analyticsWindows[window] = 1;
}

void CCustOptionPositions::AddOptionChainWindow(const void *window) {
  if (window)
    m_optionChainWindows[window] = 1;
}

// A window may be in either table or both, and erasing an absent key does nothing, so callers need
// not know which.
void CCustOptionPositions::RemoveWindow(const void *window) {
  m_analyticsWindows.erase(window);
  m_optionChainWindows.erase(window);
}

// With false it changes nothing and just tells whether a window is listening.
bool CCustOptionPositions::MarkListeners(bool mark) {
  if (mark) {
    for (auto &[window, state] : m_analyticsWindows)
      state = 2;
    for (auto &[window, state] : m_optionChainWindows)
      state = 2;
  }
  return !m_analyticsWindows.empty() || !m_optionChainWindows.empty();
}

// ---- COptionPositions ----

COptionPositions::COptionPositions(OptionAnalyticsHost &host, OptionSymbolDescriptions &descriptions,
                                   std::string folder, time_t startTime)
    : m_host(host), m_descriptions(descriptions), m_folder(std::move(folder)), m_ratePollStamp(startTime) {
  // JAN gets 1, which leaves 0 free as MonthOf's answer for an unknown name.
  if (m_months.empty())
    for (int month = 0; month < 12; ++month)
      m_months[kStoreMonthNames[month]] = month + 1;
}

// The customers refer back to the store, so they are cleared while its other members still exist.
COptionPositions::~COptionPositions() {
  m_customers.clear();
  m_pending.clear();
}

// Finds or makes the customer for a plain account or a combined key. Making a combined one also
// registers its accounts, and AddAccountSymbol ignores an account until that has happened.
CCustOptionPositions *COptionPositions::CustOptionPositions(const std::string &key) {
  if (key.empty())
    return nullptr;
  if (CCustOptionPositions *found = FindCustOptionPositions(key))
    return found;
  std::unique_ptr<CCustOptionPositions> customer(new (std::nothrow) CCustOptionPositions(*this, key));
  if (!customer)
    return nullptr;
  CCustOptionPositions *added = customer.get();
  m_customers[key] = std::move(customer);
  const size_t join = key.find("___");
  // For "A1___B1" the join is at 2 and both A1 and B1 point to the whole key. A key that ends with
  // the join is treated as plain. An account has one entry, so a later combined key with the same
  // account takes its place.
  if (join != std::string::npos && join + kCombinedKeyJoinLength < key.size()) {
    const std::string optionAccount = key.substr(0, join);
    const std::string equityAccount = key.substr(join + kCombinedKeyJoinLength);
    if (!optionAccount.empty())
      m_partners[optionAccount] = key;
    m_partners[equityAccount] = key;
  }
  return added;
}

CCustOptionPositions *COptionPositions::FindCustOptionPositions(const std::string &key) const {
  const auto found = m_customers.find(key);
  return found == m_customers.end() ? nullptr : found->second.get();
}

// Brings the rows of one account, or of a joined pair, in line with the customer positions. An
// empty symbol means all items of the account.
void COptionPositions::RefreshCustomerPositions(const std::string &account, const std::string &symbol,
                                                const std::string &combinedKey) {
  CustomerPositionCollection *collection = m_host.GetCustomerPositions();
  if (!collection || !m_host.HasOptionQuoteProcessor() || account.empty())
    return;
  CustomerPosition *positions = collection->FindCustomer(account.c_str());
  CustomerPosition *partner = nullptr;
  CCustOptionPositions *store = nullptr;
  if (!combinedKey.empty()) {
    store = CustOptionPositions(combinedKey);
    const size_t join = combinedKey.find("___");
    // The partner is the other half of the key. An account that is neither half gets none, and its
    // own quantity stands alone.
    if (join != std::string::npos && join + kCombinedKeyJoinLength < combinedKey.size()) {
      const std::string a = combinedKey.substr(0, join);
      const std::string b = combinedKey.substr(join + kCombinedKeyJoinLength);
      if (account == a)
        partner = collection->FindCustomer(b.c_str());
      else if (account == b)
        partner = collection->FindCustomer(a.c_str());
    }
  } else {
    store = CustOptionPositions(account);
  }
  if (!positions || !store)
    return;
  if (!symbol.empty()) {
    if (CustomerPositionItem *item = positions->FindItem(symbol))
      ApplyPositionItem(*store, item, partner ? partner->FindItem(symbol) : nullptr);
    return;
  }
  // This walks the named account's items, so a symbol held by the partner alone is reached by a
  // refresh for the partner.
  for (const auto &[itemSymbol, item] : positions->Items())
    if (item)
      ApplyPositionItem(*store, item.get(), partner ? partner->FindItem(itemSymbol) : nullptr);
}

void COptionPositions::ApplyPositionItem(CCustOptionPositions &store, CustomerPositionItem *item,
                                         CustomerPositionItem *partner) {
  if (!item)
    return;
  // The sum replaces the row's count and is not added to it, so refreshing twice or from either
  // account gives the same result: 5 and -2 make 3. It is taken in 64 bits so that the range check
  // sees the true total.
  const int64_t wide = ItemQuantity(item) + ItemQuantity(partner);
  std::string symbol = item->GetSymbol();
  if (wide < std::numeric_limits<int32_t>::min() || wide > std::numeric_limits<int32_t>::max()) {
    BugOutLog(2, kOptionPositionsSource, __LINE__,
              "COptionPositions::ApplyPositionItem(%s) position %lld refused: past 32 bits", symbol.c_str(),
              static_cast<long long>(wide));
    return;
  }
  const int32_t total = static_cast<int32_t>(wide);
  bool put = false;
  // Removing the side turns "XYZ_PUT_JAN30_100" into "XYZ_JAN30_100", and the call's symbol
  // becomes the same key, so both sides share one row. One underscore has to stay, hence 4
  // characters for the put and 5 for the call.
  size_t marker = symbol.find("_PUT_");
  if (marker != std::string::npos) {
    put = true;
    symbol.erase(marker, 4);
  } else if ((marker = symbol.find("_CALL_")) != std::string::npos) {
    symbol.erase(marker, 5);
  } else if (symbol.find('_') == std::string::npos) {
    COptionPositionEntries *entries = store.OptionPositionEntries(symbol);
    if (!entries)
      return;
    // Just the change in shares goes into the delta, going from 100 to 300 adds 200, so the
    // options' part stays valid until the next Recalculate.
    entries->m_positionDelta += static_cast<double>(total) - entries->m_stockQuantity;
    entries->m_stockQuantity = total;
    return;
  } else {
    return;
  }
  if (marker == 0)
    return;
  // The group is found by the underlying, while the row key keeps the option's own root. Different
  // roots of one underlying thus meet in one group.
  const std::string underlying = m_host.GetUnderlyingOfRoot(symbol.substr(0, marker));
  if (underlying.empty())
    return;
  COptionPositionEntries *entries = store.OptionPositionEntries(underlying);
  if (!entries)
    return;
  // This has to come before PositionEntry, which would create the row that a closed position
  // should not get.
  if (total == 0 && item->GetOrderCount() > 0 && AllOrdersFinished(*item)) {
    // A position closed out by finished orders: a row that was shown keeps
    // its place but no longer counts contracts; none is made for it.
    const auto found = entries->m_rowsByKey.find(symbol);
    if (found != entries->m_rowsByKey.end())
      (put ? found->second->m_putContracts : found->second->m_callContracts) = 0;
    return;
  }
  CPositionEntry *row = entries->PositionEntry(symbol);
  if (!row)
    return;
  (put ? row->m_putContracts : row->m_callContracts) = total;
}

// Queues a symbol for the next timer tick, and repeats within a tick fall together in the set.
// Accounts outside any combined key are not queued.
void COptionPositions::AddAccountSymbol(const std::string &account, const std::string &symbol) {
  if (account.empty())
    return;
  const auto partner = m_partners.find(account);
  if (partner != m_partners.end())
    m_pending[partner->second].insert(symbol);
}

void COptionPositions::OnTimer(time_t now) {
  RunPendingRefreshes();
  PollInterestRates(now);
}

void COptionPositions::RunPendingRefreshes() {
  // A refresh may bring new keys (and pending symbols) of its own: they wait
  // for the next tick.
  std::map<std::string, std::set<std::string>> pending;
  pending.swap(m_pending);
  for (auto &[key, symbols] : pending) {
    CCustOptionPositions *customer = CustOptionPositions(key);
    // Nobody is watching this customer, so its queued symbols are dropped without work.
    if (!customer || !customer->MarkListeners(false))
      continue;
    const size_t join = key.find("___");
    for (const std::string &symbol : symbols) {
      if (join == std::string::npos) {
        RefreshCustomerPositions(key, symbol, "");
      } else {
        // The symbol may be held in just one of the two accounts, so both are tried. Where both
        // hold it, the second pass sets the same sum again.
        RefreshCustomerPositions(key.substr(0, join), symbol, key);
        RefreshCustomerPositions(key.substr(join + kCombinedKeyJoinLength), symbol, key);
      }
    }
    // The windows are marked after all symbols are in, so that one mark covers the whole batch.
    customer->MarkListeners(true);
  }
}

void COptionPositions::PollInterestRates(time_t now) {
  // Stamp 0 means polling is finished.
  if (m_ratePollStamp == 0 || !m_useDefaultRates)
    return;
  // A start at 1000 gives the first poll at 1016 or later.
  if (now - m_ratePollStamp < 16)
    return;
  m_ratePollStamp = now;
  Securities *securities = m_host.GetSecurities();
  // Polling goes on until a single pass finds a price for every symbol. Those that have one are
  // stored at once, and the rest get another try after the next interval.
  bool all = securities != nullptr;
  for (const InterestRateSymbol &rate : kInterestRateSymbols) {
    Security *security = securities ? securities->Find(rate.symbol, 0) : nullptr;
    const double last = security ? security->GetLast() : 0;
    if (std::isfinite(last) && last > 0)
      SetInterestRatePoint(rate.days, last);
    else
      all = false;
  }
  if (all)
    m_ratePollStamp = 0;
}

void COptionPositions::NotifyOptionPositionListeners() {
  for (auto &[key, customer] : m_customers)
    if (customer)
      customer->MarkListeners(true);
}

void COptionPositions::EnsureLoaded() {
  if (m_loaded)
    return;
  // Set before the load, so that a call coming back here while the files are being read returns at
  // once instead of starting a second load.
  m_loaded = true;
  LoadCheckpoints();
}

// One number for all inputs of a stock: one rate change and one dividend change give 2. Callers
// compare it with the number they saw before to learn that something moved.
uint32_t COptionPositions::GetInputsVersion(const std::string &stock) {
  if (stock.empty())
    return 0;
  EnsureLoaded();
  C_Dividends *record = FindStockDividends(stock);
  if (!record)
    record = FindStockDividendsRecord(*this, stock);
  return m_ratesVersion + (record ? static_cast<uint32_t>(record->m_version) : 0);
}

C_Dividends *COptionPositions::FindStockDividends(const std::string &stock) const {
  const auto found = m_dividends.find(stock);
  return found == m_dividends.end() ? nullptr : found->second.get();
}

C_Dividends *COptionPositions::Get_StockDividends(const std::string &stock) {
  const auto found = m_dividends.find(stock);
  // A failed allocation leaves an empty slot in the map, so the pointer is checked too and the
  // next call tries again.
  if (found != m_dividends.end() && found->second)
    return found->second.get();
  std::unique_ptr<C_Dividends> &slot = m_dividends[stock];
  slot.reset(new (std::nothrow) C_Dividends());
  if (!slot)
    BugOutLog(1, kOptionPositionsSource, __LINE__,
              "COptionPositionEntries::Get_StockDividends() Could not create C_Dividends for '%s'", stock.c_str());
  return slot.get();
}

// Fills a stock's record from the dividend text its security carries, items of date and amount
// such as "3/15/2026&0.5;6/15/2026&0.5". Null means there was no security, no text or no record.
C_Dividends *COptionPositions::FindStockDividendsInPositions(const std::string &stock) {
  if (stock.empty())
    return nullptr;
  Securities *securities = m_host.GetSecurities();
  if (!securities)
    return nullptr;
  Security *security = securities->FindOrAdd(stock, kRateClient, 0, false);
  if (!security)
    return nullptr;
  std::string text = security->GetDividendText();
  if (text.empty())
    return nullptr;
  // Marked as feed data, the record stays out of the saved file.
  MarkFeedDividends(stock);
  C_Dividends *record = Get_StockDividends(stock);
  if (!record)
    return nullptr;
  if (text.size() > kMaxProjectedDividendsText)
    text.resize(kMaxProjectedDividendsText);
  const double today = dov::GetNewYorkOleDay();
  int index = 0;
  size_t start = 0;
  while (index < C_Dividends::kSlots && start < text.size()) {
    size_t end = text.find(';', start);
    if (end == std::string::npos)
      end = text.size();
    const std::string item = text.substr(start, end - start);
    start = end + 1;
    // Each item uses up a slot, refused or not, so a dividend's slot is its place in the text. The
    // checkpoint reader differs, as it counts accepted ones.
    const int slot = index++;
    const size_t amp = item.find('&');
    if (amp == std::string::npos || amp == 0 || amp + 1 >= item.size())
      continue;
    const dov::NumberOr<double> amount = dov::ReadPrice(std::string_view(item).substr(amp + 1), "dividend amount");
    double date = 0;
    if (!amount || !ReadSlashDate(item.substr(0, amp), date)) {
      BugOutLog(2, kOptionPositionsSource, __LINE__, "FindStockDividendsInPositions(%s) dividend '%s' refused",
                stock.c_str(), item.c_str());
      continue;
    }
    // Today still counts. An earlier date leaves its slot as it is.
    if (date >= today)
      record->SetDividend(slot, date, *amount);
  }
  // Clears the slots behind the last item, so a text that became shorter drops the old entries:
  // two items clear from slot 2 on.
  for (int slot = index; slot < C_Dividends::kSlots; ++slot)
    record->SetDividend(slot, 0, 0);
  return record;
}

void COptionPositions::SetInterestRatePoint(int64_t days, double ratePercent) {
  if (days <= 0 || days > std::numeric_limits<uint32_t>::max())
    return;
  if (!std::isfinite(ratePercent)) {
    BugOutLog(2, kOptionPositionsSource, __LINE__, "SetInterestRatePoint(%lld) refused: the rate is no number",
              static_cast<long long>(days));
    return;
  }
  // Looking the day up creates a missing point at 0, so a rate of 0 is a point of the curve like
  // any other.
  double &stored = m_curve[static_cast<uint32_t>(days)];
  // The poll may store the same rates again, and an unchanged rate must not make every position
  // reload.
  if (std::fabs(stored - ratePercent) > 1e-7) {
    stored = ratePercent;
    ++m_ratesVersion;
  }
}

// A stock without an entry gets the "not set" value, since 0 is a rate that can really be set.
double COptionPositions::GetShortSaleStockRate(const std::string &symbol) const {
  if (symbol.empty())
    return COptionAnalytics::kStockRateNotSet;
  const auto found = m_stockRates.find(symbol);
  return found == m_stockRates.end() ? COptionAnalytics::kStockRateNotSet : found->second;
}

void COptionPositions::SetShortSaleStockRate(const std::string &symbol, double ratePercent) {
  if (symbol.empty())
    return;
  if (!std::isfinite(ratePercent)) {
    BugOutLog(2, kOptionPositionsSource, __LINE__, "SetShortSaleStockRate(%s) refused: the rate is no number",
              symbol.c_str());
    return;
  }
  // For a new symbol this compares with the "not set" value.
  if (std::fabs(GetShortSaleStockRate(symbol) - ratePercent) > 1e-8) {
    m_stockRates[symbol] = ratePercent;
    // Stock rates share the version of the curve, so GetInputsVersion reports their changes too.
    ++m_ratesVersion;
  }
}

void COptionPositions::ClearShortSaleStockRates() {
  // With nothing to clear the version stays, which spares the positions a reload.
  if (m_stockRates.empty())
    return;
  m_stockRates.clear();
  ++m_ratesVersion;
}

// Looks the symbol up without adding it; 0 stands for no symbol, no securities or an unknown
// security.
double COptionPositions::GetSecurityLastPrice(const std::string &symbol) {
  if (symbol.empty())
    return 0;
  Securities *securities = m_host.GetSecurities();
  Security *security = securities ? securities->Find(symbol, 0) : nullptr;
  return security ? security->GetLast() : 0;
}

void COptionPositions::SubscribeRateSymbols() {
  Securities *securities = m_host.GetSecurities();
  if (!securities)
    return;
  for (const InterestRateSymbol &rate : kInterestRateSymbols)
    securities->FindOrAdd(rate.symbol, kRateClient, 0, false);
}

// Uses Find where the subscribing side uses FindOrAdd, so leaving does not create a symbol that
// was absent.
void COptionPositions::UnsubscribeRateSymbols() {
  Securities *securities = m_host.GetSecurities();
  if (!securities)
    return;
  for (const InterestRateSymbol &rate : kInterestRateSymbols)
    if (Security *security = securities->Find(rate.symbol, 0))
      securities->UnsubscribeSecurity(security, security->GetType(), kRateClient);
}

// Asks for the same symbols without a client name and needs no store, just the host.
void SubscribeInterestRateSymbols(OptionAnalyticsHost &host) {
  Securities *securities = host.GetSecurities();
  if (!securities)
    return;
  for (const InterestRateSymbol &rate : kInterestRateSymbols)
    securities->FindOrAdd(rate.symbol, nullptr, 0, false);
}

} // namespace qel
