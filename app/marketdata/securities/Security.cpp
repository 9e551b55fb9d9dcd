/*
 * Holds the part of a security that does not depend on its kind: listener lists, change notices,
 * and prices and texts derived from the virtual quote getters. A change stamps the time, posts the
 * list index to the listening windows and then passes on to the multilegs that contain the
 * security. The texts are put together from whatever the derived class answers, so a figure of 0
 * is treated as unknown in the price choices. Posting needs the global message loop to be set.
 */
#include "app/marketdata/securities/Security.h"

#include <algorithm>
#include <strings.h>

#include <fmt/format.h>

#include "app/foundation/IndexNames.h"
#include "app/foundation/SymbolUtil.h"
#include "app/marketdata/securities/TickTable.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberText.h"
#include "platform/core/Clock.h"

namespace qel {
namespace {

constexpr const char *kSecuritySource = "Securities";
constexpr size_t kMaxSecuritySymbol = 64;

// False when there is no loop as well as when the post is refused, and callers treat both as a
// failed listener. The cast through intptr_t keeps the sign, so the -1 of an unfiled security can
// be read back as -1.
bool PostTo(const Security::Listener &listener, uint32_t message, int32_t index) {
  plat::MessageLoop *loop = plat::GetLoop();
  return loop && loop->PostMessage(listener.first, message, static_cast<plat::WParam>(static_cast<intptr_t>(index)),
                                   static_cast<plat::LParam>(listener.second));
}

// Window and parameter together form the entry: one window may listen twice with different
// parameters and then gets two messages. Repeating the same pair adds nothing, so a single
// Unadvise undoes it.
void AddUnique(std::vector<Security::Listener> &list, plat::WindowId window, int64_t parameter) {
  Security::Listener entry{window, parameter};
  if (std::find(list.begin(), list.end(), entry) == list.end())
    list.push_back(entry);
}

void RemoveAll(std::vector<Security::Listener> &list, plat::WindowId window, int64_t parameter) {
  Security::Listener entry{window, parameter};
  list.erase(std::remove(list.begin(), list.end(), entry), list.end());
}

std::string TrimmedSecurityText(std::string text) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.back()))
    text.pop_back();
  size_t start = 0;
  while (start < text.size() && blank(text[start]))
    ++start;
  return text.substr(start);
}

// Four decimals with separators, trailing zeros dropped down to two decimals
// and the point when both are zero.
std::string ConvertedPriceText(double value) {
  std::string text = dov::FormatPrice4(value, false);
  size_t point = text.find('.');
  if (point == std::string::npos)
    return text;
  // point + 3 is the length with two decimals left. "1.2050" becomes "1.205"; "12.0000" stops at
  // "12.00", and the next step then cuts it to "12".
  while (text.size() > point + 3 && text.back() == '0')
    text.pop_back();
  if (text.size() == point + 3 && text.compare(point, 3, ".00") == 0)
    text.resize(point);
  return text;
}

} // namespace

// The lookup answers a set of table bits, so a symbol may be in several tables and pass both this
// test and the next.
bool IsNasdaqIndexSymbol(const std::string &symbol) { return (IndexTablesHolding(symbol) & kNasdaqIndexTable) != 0; }

bool IsOtherIndexSymbol(const std::string &symbol) {
  return symbol == "DOWJONES" || symbol == "DOWDTX" ||
         (IndexTablesHolding(symbol) & (kCboeIndexTable | kIseIndexTable)) != 0;
}

// One search of the tables for both tests.
bool IsIndexSymbol(const std::string &symbol) {
  return symbol == "DOWJONES" || symbol == "DOWDTX" || IndexTablesHolding(symbol) != 0;
}

// A null symbol leaves the symbol empty and both index flags false. The flags are worked out from
// the shortened symbol and stored; they stay right because the symbol does not change after
// construction.
Security::Security(const char *symbol) {
  if (symbol) {
    m_symbol = std::string(symbol).substr(0, kMaxSecuritySymbol);
    m_isOtherIndex = IsOtherIndexSymbol(m_symbol);
    m_isNasdaqIndex = IsNasdaqIndexSymbol(m_symbol);
  }
  // Stands in until a derived class calls SetDescription.
  m_description = m_symbol;
}

Security::~Security() = default;

void Security::Advise(plat::WindowId window, int64_t parameter) { AddUnique(m_listeners, window, parameter); }
void Security::Unadvise(plat::WindowId window, int64_t parameter) { RemoveAll(m_listeners, window, parameter); }
void Security::AdvisePNC(plat::WindowId window, int64_t parameter) { AddUnique(m_pncListeners, window, parameter); }
void Security::UnadvisePNC(plat::WindowId window, int64_t parameter) { RemoveAll(m_pncListeners, window, parameter); }

// Null, duplicates and the security itself are turned away. Listing itself would make OnChange
// call itself without end. The pointers are not owned.
void Security::AddDependent(Security *multileg) {
  if (multileg && multileg != this &&
      std::find(m_dependents.begin(), m_dependents.end(), multileg) == m_dependents.end())
    m_dependents.push_back(multileg);
}

void Security::OnChange() {
  m_changeTime = plat::GetSystemTimeAsFileTime();
  bool failed = false;
  // Failures are only noted inside the loop, because erasing from m_listeners there would
  // invalidate the iteration. If two listeners fail, the later one goes now and the other can go
  // at a following notice.
  Listener lastFailed{};
  for (const Listener &listener : m_listeners) {
    if (PostTo(listener, kMsgSecurityChanged, index))
      continue;
    BugOutLog(4, kSecuritySource, __LINE__,
              "Security::OnChange() PostMessage Failed. Symbol='%s', hWnd=0x%p  lParam=0x%p \n", m_symbol.c_str(),
              reinterpret_cast<void *>(listener.first), reinterpret_cast<void *>(listener.second));
    failed = true;
    lastFailed = listener;
  }
  if (failed) {
    BugOutLog(4, kSecuritySource, __LINE__,
              "Security::OnChange() Force Unadvise. Symbol='%s', hWnd=0x%p  lParam=0x%p \n", m_symbol.c_str(),
              reinterpret_cast<void *>(lastFailed.first), reinterpret_cast<void *>(lastFailed.second));
    RemoveAll(m_listeners, lastFailed.first, lastFailed.second);
  }
  // Each dependent posts its own index to its own listeners and goes on to its own dependents.
  for (Security *dependent : m_dependents)
    dependent->OnChange();
}

// Unlike OnChange, a failed post is only logged: the listener stays in the list, and dependents
// are not told.
void Security::OnChangePNC() {
  m_changeTime = plat::GetSystemTimeAsFileTime();
  for (const Listener &listener : m_pncListeners)
    if (!PostTo(listener, kMsgSecurityChangedPnc, pncIndex))
      BugOutLog(4, kSecuritySource, __LINE__, "Security::OnChangePNC() PostMessage Failed. Symbol='%s', hWnd=0x%p\n",
                m_symbol.c_str(), reinterpret_cast<void *>(listener.first));
}

// With bid 10.00 and ask 10.10, a last of 9.95 gives 10.00, 10.20 gives 10.10 and 10.05 stays. An
// ask of 0 means unknown and sets no upper limit.
double Security::GetLastWithinSpread() const {
  double last = GetLast();
  if (last == 0)
    last = GetMid();
  double bid = GetBid();
  double ask = GetAsk();
  if (bid > last)
    return bid;
  if (last > ask && ask != 0)
    return ask;
  return last;
}

double Security::GetRoundedMid(char side) const {
  if (GetBid() == 0 || GetAsk() == 0)
    return 0;
  // The base RoundPriceForSide returns the price unchanged, so rounding happens only where a
  // derived class overrides it.
  return RoundPriceForSide(GetMid(), side);
}

double Security::GetPriceForSide(char side) const {
  double price = side == 'B' ? GetAsk() : GetBid();
  return price != 0 ? price : GetLast();
}

// No tick rule at this level. The outputs are cleared, so callers must look at the result before
// they divide by tick.
bool Security::GetTierTickSize(double, double &tick, int &decimals) const {
  tick = 0;
  decimals = 0;
  return false;
}

bool Security::GetTickSize(double, double &tick, int &decimals) const {
  tick = 0;
  decimals = 0;
  return false;
}

TickTable Security::GetTickTable() const { return {}; }

int Security::GetLotSize() const {
  if (IsOption())
    return 10;
  if (IsStock())
    return 100;
  return 1;
}

std::string Security::FormatNetChangeText() const {
  double change = GetNetChange();
  std::string text = dov::FormatPriceText(change);
  // 30 characters plus the sign make 31, the same limit FormatQuoteShort puts on its prices. Zero
  // gets no sign.
  if (change > 0)
    text = "+" + text.substr(0, 30);
  return text;
}

std::string Security::FormatQuoteShort() const {
  return fmt::format("{}  {}-{}", dov::FormatPriceText(GetLast()).substr(0, 31),
                     dov::FormatPriceText(GetBid()).substr(0, 31), dov::FormatPriceText(GetAsk()).substr(0, 31));
}

std::string Security::FormatQuoteLine() const {
  return fmt::format("{}  {}  {}  {}-{}  {}x{}", m_symbol, dov::FormatPriceText(GetLast()), FormatNetChangeText(),
                     dov::FormatPriceText(GetBid()), dov::FormatPriceText(GetAsk()), GetBidSize(), GetAskSize());
}

// Leads with the description, where FormatQuoteLine uses the symbol. A null or blank target, or
// one equal to the trade currency apart from case, gives the line without a conversion.
std::string Security::FormatQuoteLineConverted(const char *targetCurrency, CurrencyHost *currencies) const {
  const std::string last = dov::FormatPriceText(GetLast());
  const std::string bid = dov::FormatPriceText(GetBid());
  const std::string ask = dov::FormatPriceText(GetAsk());
  const std::string change = FormatNetChangeText();
  std::string trade = TrimmedSecurityText(GetCurrencyOfTrade());
  if (trade.empty())
    trade = "USD";
  const std::string target = TrimmedSecurityText(targetCurrency ? targetCurrency : "");
  std::string line;
  if (!target.empty() && strcasecmp(target.c_str(), trade.c_str()) != 0) {
    // A last of 100 in USD with a rate of 1.3 to CAD gives 130, shown in brackets behind the
    // original price.
    double converted = GetLast() * GetCurrencyConversionRate(currencies, trade, target, 0);
    line = fmt::format("{}  {} {} ({} {})  {}  {}-{}  {}x{}", m_description, last, trade, ConvertedPriceText(converted),
                       target, change, bid, ask, GetBidSize(), GetAskSize());
  } else {
    line = fmt::format("{}  {}  {}  {}-{}  {}x{}", m_description, last, change, bid, ask, GetBidSize(), GetAskSize());
  }
  if (IsOption())
    line += "     Multiplier: " + dov::FormatWholeNumber(GetMultiplier(), true);
  // The cut comes after the multiplier is added, so a very long description can push the
  // multiplier off the end.
  return line.substr(0, 255);
}

} // namespace qel
