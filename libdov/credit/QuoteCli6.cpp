/*
 * Keeps the prices and reference data of the credit session in memory, answers the credit rules
 * from them, and judges once a second whether the server is alive. Values arrive from the
 * manager's callbacks or from the send path, pass through small locked helpers into one map or set
 * per kind, and are read back by symbol. Price questions split the symbol first: a stock is looked
 * up directly, while an option without a usable price of its own is valued from its underlying and
 * strike. The functions at the end reach the same client through an engine and do nothing, or give
 * 0, when there is none.
 */
#include "libdov/credit/QuoteCli6.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "libdov/credit/CreditLimitCheck.h"
#include "libdov/log/BugOut.h"
#include "libdov/pubsub/ps6/Ps6Publisher.h"
#include "libdov/text/NewYorkTime.h"
#include "libdov/text/NumberReaders.h"

namespace dov {

namespace {

constexpr const char *kQuoteSource = "Shared\\DovCPlusPlus\\ClientCreditLimitCheck";
constexpr char kClockTopic[] = "NYCTIME";
constexpr uint32_t kAccountTopicMask = 7;
constexpr size_t kMaxSessionName = 127;

// Symbols arrive with blanks or with "_" between their parts; both spellings must end up as one
// key, so writers and readers of option prices go through here.
std::string Blanked(std::string_view symbol) {
  std::string s(symbol);
  std::replace(s.begin(), s.end(), '_', ' ');
  return s;
}

std::string Upper(std::string_view symbol) {
  std::string s(symbol);
  // The cast to unsigned char is needed because std::toupper is undefined for negative char
  // values.
  for (char &c : s)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// A price the server or the station gave that can be used: a number above 0.
// Anything else (0, negative, not a number, infinite) reads as none.
double Usable(double v) { return std::isfinite(v) && v > 0 ? v : 0; }

} // namespace

// ---- market flags ---------------------------------------------------------------

void CreditMarketFlags::Update(int hour, int minute) {
  // One call moves at most one flag. A first call at 16:05 sets open, and the next one sets
  // closed, so closed is never seen without open.
  if (!m_open.load()) {
    if (hour > 9 || (hour == 9 && minute >= 30))
      m_open.store(true);
  } else if (!m_closed.load()) {
    if (hour >= 16)
      m_closed.store(true);
  }
}

// ---- symbol texts -------------------------------------------------------------------

CreditSymbolParts ParseCreditSymbol(std::string_view symbol) {
  // A text without either keyword is returned as a stock, with an empty root and no strike.
  CreditSymbolParts parts;
  size_t keyword = symbol.find(" CALL ");
  // Six characters of " CALL " plus seven make 13; five of " PUT " plus seven make 12. In "IBM PUT
  // 20JAN17 150" the keyword is at 3, so the search for the blank starts at 15 and the strike at
  // 16.
  size_t skip = 13; // the keyword, then a seven-character expiry
  if (keyword != std::string_view::npos) {
    parts.call = true;
  } else {
    keyword = symbol.find(" PUT ");
    skip = 12;
    if (keyword == std::string_view::npos)
      return parts;
  }
  // From here on the symbol counts as an option even if the text ends early. The returns below
  // then leave the strike at 0, which the price readers take as unknown.
  parts.option = true;
  parts.root = std::string(symbol.substr(0, keyword));
  const size_t from = keyword + skip;
  if (from >= symbol.size())
    return parts;
  const size_t blank = symbol.find(' ', from);
  if (blank == std::string_view::npos || blank + 1 >= symbol.size())
    return parts;
  // A strike that is no price (letters after it, two points, a sign) gives
  // the symbol no strike, so nothing is estimated from it.
  const NumberOr<double> strike = ReadNonNegativePrice(symbol.substr(blank + 1), "strike");
  if (!strike) {
    // A string_view need not end in a null character, so the length is passed along, cut at 64 to
    // keep the line short.
    BugOutLog(1, kQuoteSource, __LINE__, "ParseCreditSymbol(%.*s) %s",
              static_cast<int>(std::min<size_t>(symbol.size(), 64)), symbol.data(), strike.error().Describe().c_str());
    return parts;
  }
  parts.strike = *strike;
  return parts;
}

// ---- life --------------------------------------------------------------------------------

CQuoteCli6::CQuoteCli6(CCreditLimitCheck &engine) : CQuoteCli6(engine, Options{}) {}

CQuoteCli6::CQuoteCli6(CCreditLimitCheck &engine, Options options)
    : m_engine(engine), m_market(options.market ? options.market : &m_ownMarket),
      m_staleAfter(options.stale_after_seconds), m_reconnectAfter(options.reconnect_after_seconds),
      m_manager(options.constants, options.key_word_b) {
  // The client must be registered before the clock topic is asked for, as the manager turns to its
  // master for a topic's record.
  m_manager.PutApplicationMaster(this);
  m_clock = m_engine.GetOrAddServerAccount(kClockTopic);
  if (m_clock)
    m_manager.QueueRequest(kClockTopic, kAccountTopicMask);
}

CQuoteCli6::~CQuoteCli6() {
  // The count is logged before Shutdown, while the manager has not yet closed its topics.
  BugOutLog(3, kQuoteSource, __LINE__, "~CQuoteCli6() Topic Count %ld", static_cast<long>(m_manager.GetTopicCount()));
  // The order matters: the session pointer goes first, then the manager closes with this object
  // still registered, because closing sessions and topics call back into it. Only after that is
  // the registration withdrawn.
  m_session.store(nullptr);
  m_manager.Shutdown();
  // The manager calls nothing of ours once it is shut down.
  m_manager.PutApplicationMaster(nullptr);
}

// ---- the manager's owner -------------------------------------------------------------------

CTarv6Data *CQuoteCli6::GetTopicData(const std::string &name) { return m_engine.GetOrAddServerAccount(name); }

void CQuoteCli6::OnTopicUpdate(CTarv6Data *data) {
  // Updates are passed on only while a host exists and is not stopping; otherwise they are dropped
  // here.
  CreditEngineHost *host = m_engine.GetHost();
  if (data && host && !host->IsStopping())
    host->OnAccountUpdate(data, 0, 0);
}

void CQuoteCli6::OnSessionStateChange(ps6Session *session) {
  // A call without a session changes neither the stored name nor the connected flag.
  if (!session)
    return;
  // The name is fetched and cut to 127 characters before the lock is taken, so the lock covers
  // just the move.
  std::string name = session->GetName();
  if (name.size() > kMaxSessionName)
    name.resize(kMaxSessionName);
  {
    CreditLockGuard lock(m_sessionNameLock);
    m_sessionName = std::move(name);
  }
  m_connected.store(session->IsConnected());
}

std::string CQuoteCli6::GetSessionName() const {
  // Returns a copy made under the lock, since the worker thread may replace the name at any
  // moment.
  CreditLockGuard lock(m_sessionNameLock);
  return m_sessionName;
}

// Silence is counted in timer calls, so the limits are seconds only as long as this runs once a
// second. With the default limits the link is still live at 15 silent ticks, ends at 16, and is
// closed for a retry at 31.
void CQuoteCli6::OnTimer() {
  const bool connected = m_connected.load();
  if (m_clock) {
    const uint32_t stamp = m_clock->GetHighestUpdate();
    uint32_t silent = m_silentSeconds.load();
    // Any change of the stamp counts as a tick of the clock, whatever its value. The initial 0
    // means never heard, so a stamp that stays 0 counts as silence.
    if (stamp != m_lastClock.load()) {
      m_clockChanges.fetch_add(1);
      m_lastClock.store(stamp);
      silent = 0;
    } else {
      ++silent;
    }
    m_silentSeconds.store(silent);
    if (silent > m_longestSilence.load())
      m_longestSilence.store(silent);
    // Until the clock has come once, nothing proves that the server is
    // serving: a connected but silent server is not live.
    const bool heard = m_lastClock.load() != 0;
    if (connected && heard && silent <= static_cast<uint32_t>(m_staleAfter)) {
      // exchange returns the former value, so the request flag is cleared just on the tick that
      // turns the link live. After that a new silence may close the connection again.
      if (!m_live.exchange(true))
        m_reconnectRequested.store(false);
    } else {
      if (connected && silent > static_cast<uint32_t>(m_staleAfter))
        BugOutLog(2, kQuoteSource, __LINE__, "CQuoteCli6::OnTimer: No updates for %i sec", static_cast<int>(silent));
      m_live.store(false);
      // The flag stays set until the link is live again, so one long silence closes the connection
      // once and not on each further tick.
      if (connected && silent > static_cast<uint32_t>(m_reconnectAfter) && !m_reconnectRequested.load()) {
        m_reconnectRequested.store(true);
        if (ps6Publisher *session = m_session.load())
          session->CloseForRetry();
      }
    }
  } else {
    // Without a clock record there is nothing to time, so liveness simply follows the connection
    // and no retry is requested.
    m_live.store(connected);
    if (connected)
      m_reconnectRequested.store(false);
  }
  // The market flags move on with each tick, whether or not the server is connected.
  UpdateMarketFlags();
  // Counted last, so a reader that sees the new count also sees what this tick stored.
  m_timerTicks.fetch_add(1);
}

void CQuoteCli6::UpdateMarketFlags() {
  plat::SystemTime ny{};
  // If the New York time can't be had, the flags stay as they are and the next tick tries again.
  if (GetNewYorkSystemTime(ny))
    m_market->Update(ny.wHour, ny.wMinute);
}

CQuoteCli6::ClockStatistics CQuoteCli6::GetClockStatistics() const {
  // Each counter is loaded by itself; together they are not one snapshot.
  return ClockStatistics{m_clockChanges.load(), m_silentSeconds.load(), m_longestSilence.load()};
}

void CQuoteCli6::RequestAccountTopic(const std::string &name) {
  // An empty name is ignored. The call only queues the request; the record is asked for later
  // through GetTopicData.
  if (!name.empty())
    m_manager.QueueRequest(name, kAccountTopicMask);
}

// ---- containers ------------------------------------------------------------------------------

double CQuoteCli6::Read(Prices &map, CreditRankedLock &lock, std::string_view key, double missing) {
  CreditLockGuard guard(lock);
  auto it = map.find(key);
  return it == map.end() ? missing : it->second;
}

void CQuoteCli6::Write(Prices &map, CreditRankedLock &lock, std::string_view key, double value) {
  CreditLockGuard guard(lock);
  // Looking the key up first means that a string is built only for a new symbol; the frequent
  // overwrite needs none.
  auto it = map.find(key);
  if (it == map.end())
    map.emplace(std::string(key), value);
  else
    it->second = value;
}

void CQuoteCli6::UpdateSet(Symbols &set, CreditRankedLock &lock, char action, std::string_view symbol) {
  if (action != 'A' && action != 'R')
    return;
  // The symbol is folded to upper case before locking, the same way InSet does it, or the two
  // would not meet. Adding a symbol twice or removing an absent one changes nothing.
  std::string key = Upper(symbol);
  CreditLockGuard guard(lock);
  if (action == 'A')
    set.insert(std::move(key));
  else
    set.erase(key);
}

bool CQuoteCli6::InSet(Symbols &set, CreditRankedLock &lock, std::string_view symbol) {
  if (symbol.empty())
    return false;
  const std::string key = Upper(symbol);
  CreditLockGuard guard(lock);
  return set.count(key) != 0;
}

// ---- the server's values ----------------------------------------------------------------------

void CQuoteCli6::SetStockPrice(std::string_view symbol, double price) {
  Write(m_stockPrices, m_stockLock, symbol, price);
}

void CQuoteCli6::SetOptionPrice(std::string_view symbol, double price) {
  // Stored under the blank form, the one the price readers search for.
  Write(m_optionPrices, m_optionLock, Blanked(symbol), price);
}

void CQuoteCli6::SetUnderlyingSymbol(std::string_view root, std::string_view underlying) {
  CreditLockGuard guard(m_underlyingLock);
  m_underlyings[std::string(root)] = std::string(underlying);
}

void CQuoteCli6::SetMultiplier(std::string_view symbol, double multiplier) {
  Write(m_multipliers, m_multiplierLock, symbol, multiplier);
}

void CQuoteCli6::SetVolatility(std::string_view symbol, double volatility) {
  Write(m_volatilities, m_volatilityLock, symbol, volatility);
}

void CQuoteCli6::SetCurrencyRate(std::string_view symbol, double rate) {
  Write(m_currencyRates, m_currencyLock, symbol, rate);
  // "EUR CURRENCY" has 12 characters, three of code and nine of suffix, so its rate is also found
  // under "EUR". The length test comes first and keeps substr(3) within the text. The two writes
  // lock one after the other, never nested.
  if (symbol.size() == 12 && symbol.substr(3) == " CURRENCY")
    Write(m_currencyRates, m_currencyLock, symbol.substr(0, 3), rate);
}

void CQuoteCli6::SetSymbolText(std::string_view symbol, std::string_view text) {
  CreditLockGuard guard(m_textLock);
  m_symbolTexts[std::string(symbol)] = std::string(text);
}

void CQuoteCli6::SetDeliverableRatio(std::string_view root, double ratio) { Write(m_ratios, m_ratioLock, root, ratio); }

void CQuoteCli6::UpdateIpoSymbols(char action, std::string_view symbol) {
  UpdateSet(m_ipoSymbols, m_ipoLock, action, symbol);
}

void CQuoteCli6::UpdateClosingOnlySeries(char action, std::string_view symbol, std::string_view) {
  UpdateSet(m_closingOnly, m_closingLock, action, symbol);
}

// ---- the station's side --------------------------------------------------------------------------

void CQuoteCli6::SetLastPrice(std::string_view symbol, double price) {
  const std::string s = Blanked(symbol);
  // The same keywords as in ParseCreditSymbol decide the map, so a price stored as an option's is
  // also looked up as one. These are the maps the server's prices go to: the latest write wins.
  if (s.find(" CALL ") != std::string::npos || s.find(" PUT ") != std::string::npos)
    Write(m_optionPrices, m_optionLock, s, price);
  else
    Write(m_stockPrices, m_stockLock, s, price);
}

// An empty underlying, or a multiplier or ratio that is not above 0, leaves the earlier value in
// place. The server's setters differ: they store whatever they are given.
void CQuoteCli6::SetSymbolTerms(std::string_view root, std::string_view underlying, double multiplier, double ratio) {
  if (root.empty())
    return;
  if (!underlying.empty())
    SetUnderlyingSymbol(root, underlying);
  if (multiplier > 0)
    SetMultiplier(root, multiplier);
  if (ratio > 0)
    SetDeliverableRatio(root, ratio);
}

// ---- readers -------------------------------------------------------------------------------------

std::string CQuoteCli6::GetUnderlyingSymbol(std::string_view root) {
  CreditLockGuard guard(m_underlyingLock);
  auto it = m_underlyings.find(root);
  return it == m_underlyings.end() ? std::string(root) : it->second;
}

double CQuoteCli6::GetMultiplier(std::string_view root) { return Read(m_multipliers, m_multiplierLock, root, 100.0); }

double CQuoteCli6::GetDeliverableRatio(std::string_view root) { return Read(m_ratios, m_ratioLock, root, 1.0); }

double CQuoteCli6::GetVolatility(std::string_view symbol) { return Read(m_volatilities, m_volatilityLock, symbol, 0); }

double CQuoteCli6::GetCurrencyRate(std::string_view symbol) { return Read(m_currencyRates, m_currencyLock, symbol, 0); }

std::string CQuoteCli6::GetSymbolText(std::string_view symbol) {
  CreditLockGuard guard(m_textLock);
  auto it = m_symbolTexts.find(symbol);
  return it == m_symbolTexts.end() ? std::string() : it->second;
}

// False is returned for an empty root only, with the defaults filled in. A root nothing is known
// about still gives true, with itself as underlying, 100 and 1.
bool CQuoteCli6::GetOptionTerms(std::string_view root, std::string &underlying, double &multiplier, double &ratio) {
  if (root.empty()) {
    underlying.clear();
    multiplier = 100;
    ratio = 1;
    return false;
  }
  underlying = GetUnderlyingSymbol(root);
  multiplier = GetMultiplier(root);
  ratio = GetDeliverableRatio(root);
  return true;
}

// With the underlying at 160, "IBM CALL 20JAN17 150" gives 160 - 150 + 1 = 11 and the put of the
// same strike gives 1. A result of 0 means that no estimate could be made: no usable price, root
// or strike.
double CQuoteCli6::GetPriceEstimate(std::string_view symbol) {
  const std::string s = Blanked(symbol);
  const CreditSymbolParts parts = ParseCreditSymbol(s);
  if (!parts.option)
    return Usable(Read(m_stockPrices, m_stockLock, s, 0));
  // A stored price of 0 or below, or one that is not finite, counts as none and falls through to
  // the estimate.
  if (const double own = Usable(Read(m_optionPrices, m_optionLock, s, 0)); own > 0)
    return own;
  if (parts.root.empty())
    return 0;
  const double u = Usable(Read(m_stockPrices, m_stockLock, GetUnderlyingSymbol(parts.root), 0));
  const double k = Usable(parts.strike);
  if (u <= 0 || k <= 0)
    return 0;
  if (parts.call)
    return u > k ? u - k + 1.0 : 1.0;
  return k > u ? k - u + 1.0 : 1.0;
}

// A usable price of the option's own still comes first and is returned unchanged, with no ratio
// applied.
double CQuoteCli6::GetIntrinsicValue(std::string_view symbol) {
  const std::string s = Blanked(symbol);
  const CreditSymbolParts parts = ParseCreditSymbol(s);
  if (!parts.option)
    return Usable(Read(m_stockPrices, m_stockLock, s, 0));
  if (const double own = Usable(Read(m_optionPrices, m_optionLock, s, 0)); own > 0)
    return own;
  if (parts.root.empty())
    return 0;
  // The ratio scales the underlying before the strike is compared: 40 x 1.5 = 60, so a call at 50
  // is worth 10 and a put 0. Usable checks the product, so a ratio of 0 also ends as no value.
  // Callers can't tell that 0 from an option out of the money.
  const double x =
      Usable(Read(m_stockPrices, m_stockLock, GetUnderlyingSymbol(parts.root), 0) * GetDeliverableRatio(parts.root));
  const double k = Usable(parts.strike);
  if (x <= 0 || k <= 0)
    return 0;
  if (parts.call)
    return x > k ? x - k : 0;
  return k > x ? k - x : 0;
}

bool CQuoteCli6::IsIpoSymbol(std::string_view symbol) { return InSet(m_ipoSymbols, m_ipoLock, symbol); }

bool CQuoteCli6::IsClosingOnlySeries(std::string_view symbol) { return InSet(m_closingOnly, m_closingLock, symbol); }

// ---- entry points on a given engine------------------------------------------------------------------

namespace {
// Null for a null engine as well as for one that has no quote client, so the functions below need
// a single test.
CreditQuoteClient *EngineQuotes(CCreditLimitCheck *engine) { return engine ? engine->FindQuotes() : nullptr; }
} // namespace

void CreditCheckSetLastPrice(CCreditLimitCheck *engine, std::string_view symbol, double price) {
  if (CreditQuoteClient *quotes = EngineQuotes(engine); quotes && !symbol.empty())
    quotes->SetLastPrice(symbol, price);
}

void CreditCheckSetSymbolPrices(CCreditLimitCheck *engine, std::string_view root, std::string_view underlying,
                                double multiplier, double ratio) {
  // Both names are required here, while SetSymbolTerms itself would accept an empty underlying and
  // store just the numbers.
  if (CreditQuoteClient *quotes = EngineQuotes(engine); quotes && !root.empty() && !underlying.empty())
    quotes->SetSymbolTerms(root, underlying, multiplier, ratio);
}

void CreditCheckSetReferencePrice(CCreditLimitCheck *engine, std::string_view symbol, double volatility) {
  // Despite the function's name, the value is stored as the symbol's volatility; no price is
  // changed.
  if (CreditQuoteClient *quotes = EngineQuotes(engine); quotes && !symbol.empty())
    quotes->SetVolatility(symbol, volatility);
}

double CreditCheckGetIntrinsicValue(CCreditLimitCheck *engine, std::string_view symbol) {
  CreditQuoteClient *quotes = EngineQuotes(engine);
  // GetPrice of CQuoteCli6 answers with GetIntrinsicValue, so an option's own price is preferred
  // here too, and no dollar is added.
  return quotes && !symbol.empty() ? quotes->GetPrice(symbol) : 0;
}

double CreditCheckGetVolatility(CCreditLimitCheck *engine, std::string_view symbol) {
  CreditQuoteClient *quotes = EngineQuotes(engine);
  return quotes && !symbol.empty() ? quotes->GetVolatility(symbol) : 0;
}

} // namespace dov
