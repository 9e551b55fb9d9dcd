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

std::string Blanked(std::string_view symbol) {
  std::string s(symbol);
  std::replace(s.begin(), s.end(), '_', ' ');
  return s;
}

std::string Upper(std::string_view symbol) {
  std::string s(symbol);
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
  if (!open_.load()) {
    if (hour > 9 || (hour == 9 && minute >= 30))
      open_.store(true);
  } else if (!closed_.load()) {
    if (hour >= 16)
      closed_.store(true);
  }
}

// ---- symbol texts -------------------------------------------------------------------

CreditSymbolParts ParseCreditSymbol(std::string_view symbol) {
  CreditSymbolParts parts;
  size_t keyword = symbol.find(" CALL ");
  size_t skip = 13; // the keyword, then a seven-character expiry
  if (keyword != std::string_view::npos) {
    parts.call = true;
  } else {
    keyword = symbol.find(" PUT ");
    skip = 12;
    if (keyword == std::string_view::npos)
      return parts;
  }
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
    : engine_(engine), market_(options.market ? options.market : &ownMarket_),
      stale_after_(options.stale_after_seconds), reconnect_after_(options.reconnect_after_seconds),
      manager_(options.constants, options.key_word_b) {
  manager_.PutApplicationMaster(this);
  clock_ = engine_.GetOrAddServerAccount(kClockTopic);
  if (clock_)
    manager_.QueueRequest(kClockTopic, kAccountTopicMask);
}

CQuoteCli6::~CQuoteCli6() {
  BugOutLog(3, kQuoteSource, __LINE__, "~CQuoteCli6() Topic Count %ld", static_cast<long>(manager_.GetTopicCount()));
  session_.store(nullptr);
  manager_.Shutdown();
  // The manager calls nothing of ours once it is shut down.
  manager_.PutApplicationMaster(nullptr);
}

// ---- the manager's owner -------------------------------------------------------------------

CTarv6Data *CQuoteCli6::GetTopicData(const std::string &name) { return engine_.GetOrAddServerAccount(name); }

void CQuoteCli6::OnTopicUpdate(CTarv6Data *data) {
  CreditEngineHost *host = engine_.GetHost();
  if (data && host && !host->IsStopping())
    host->OnAccountUpdate(data, 0, 0);
}

void CQuoteCli6::OnSessionStateChange(ps6Session *session) {
  if (!session)
    return;
  std::string name = session->GetName();
  if (name.size() > kMaxSessionName)
    name.resize(kMaxSessionName);
  {
    CreditLockGuard lock(session_name_lock_);
    session_name_ = std::move(name);
  }
  connected_.store(session->IsConnected());
}

std::string CQuoteCli6::GetSessionName() const {
  CreditLockGuard lock(session_name_lock_);
  return session_name_;
}

void CQuoteCli6::OnTimer() {
  const bool connected = connected_.load();
  if (clock_) {
    const uint32_t stamp = clock_->GetHighestUpdate();
    uint32_t silent = silent_seconds_.load();
    if (stamp != last_clock_.load()) {
      clock_changes_.fetch_add(1);
      last_clock_.store(stamp);
      silent = 0;
    } else {
      ++silent;
    }
    silent_seconds_.store(silent);
    if (silent > longest_silence_.load())
      longest_silence_.store(silent);
    // Until the clock has come once, nothing proves that the server is
    // serving: a connected but silent server is not live.
    const bool heard = last_clock_.load() != 0;
    if (connected && heard && silent <= static_cast<uint32_t>(stale_after_)) {
      if (!live_.exchange(true))
        reconnect_requested_.store(false);
    } else {
      if (connected && silent > static_cast<uint32_t>(stale_after_))
        BugOutLog(2, kQuoteSource, __LINE__, "CQuoteCli6::OnTimer: No updates for %i sec", static_cast<int>(silent));
      live_.store(false);
      if (connected && silent > static_cast<uint32_t>(reconnect_after_) && !reconnect_requested_.load()) {
        reconnect_requested_.store(true);
        if (ps6Publisher *session = session_.load())
          session->CloseForRetry();
      }
    }
  } else {
    live_.store(connected);
    if (connected)
      reconnect_requested_.store(false);
  }
  UpdateMarketFlags();
  timer_ticks_.fetch_add(1);
}

void CQuoteCli6::UpdateMarketFlags() {
  plat::SystemTime ny{};
  if (GetNewYorkSystemTime(ny))
    market_->Update(ny.wHour, ny.wMinute);
}

CQuoteCli6::ClockStatistics CQuoteCli6::GetClockStatistics() const {
  return ClockStatistics{clock_changes_.load(), silent_seconds_.load(), longest_silence_.load()};
}

void CQuoteCli6::RequestAccountTopic(const std::string &name) {
  if (!name.empty())
    manager_.QueueRequest(name, kAccountTopicMask);
}

// ---- containers ------------------------------------------------------------------------------

double CQuoteCli6::Read(Prices &map, CreditRankedLock &lock, std::string_view key, double missing) {
  CreditLockGuard guard(lock);
  auto it = map.find(key);
  return it == map.end() ? missing : it->second;
}

void CQuoteCli6::Write(Prices &map, CreditRankedLock &lock, std::string_view key, double value) {
  CreditLockGuard guard(lock);
  auto it = map.find(key);
  if (it == map.end())
    map.emplace(std::string(key), value);
  else
    it->second = value;
}

void CQuoteCli6::UpdateSet(Symbols &set, CreditRankedLock &lock, char action, std::string_view symbol) {
  if (action != 'A' && action != 'R')
    return;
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
  Write(stock_prices_, stock_lock_, symbol, price);
}

void CQuoteCli6::SetOptionPrice(std::string_view symbol, double price) {
  Write(option_prices_, option_lock_, Blanked(symbol), price);
}

void CQuoteCli6::SetUnderlyingSymbol(std::string_view root, std::string_view underlying) {
  CreditLockGuard guard(underlying_lock_);
  underlyings_[std::string(root)] = std::string(underlying);
}

void CQuoteCli6::SetMultiplier(std::string_view symbol, double multiplier) {
  Write(multipliers_, multiplier_lock_, symbol, multiplier);
}

void CQuoteCli6::SetVolatility(std::string_view symbol, double volatility) {
  Write(volatilities_, volatility_lock_, symbol, volatility);
}

void CQuoteCli6::SetCurrencyRate(std::string_view symbol, double rate) {
  Write(currency_rates_, currency_lock_, symbol, rate);
  if (symbol.size() == 12 && symbol.substr(3) == " CURRENCY")
    Write(currency_rates_, currency_lock_, symbol.substr(0, 3), rate);
}

void CQuoteCli6::SetSymbolText(std::string_view symbol, std::string_view text) {
  CreditLockGuard guard(text_lock_);
  symbol_texts_[std::string(symbol)] = std::string(text);
}

void CQuoteCli6::SetDeliverableRatio(std::string_view root, double ratio) { Write(ratios_, ratio_lock_, root, ratio); }

void CQuoteCli6::UpdateIpoSymbols(char action, std::string_view symbol) {
  UpdateSet(ipo_symbols_, ipo_lock_, action, symbol);
}

void CQuoteCli6::UpdateClosingOnlySeries(char action, std::string_view symbol, std::string_view) {
  UpdateSet(closing_only_, closing_lock_, action, symbol);
}

// ---- the station's side --------------------------------------------------------------------------

void CQuoteCli6::SetLastPrice(std::string_view symbol, double price) {
  const std::string s = Blanked(symbol);
  if (s.find(" CALL ") != std::string::npos || s.find(" PUT ") != std::string::npos)
    Write(option_prices_, option_lock_, s, price);
  else
    Write(stock_prices_, stock_lock_, s, price);
}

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
  CreditLockGuard guard(underlying_lock_);
  auto it = underlyings_.find(root);
  return it == underlyings_.end() ? std::string(root) : it->second;
}

double CQuoteCli6::GetMultiplier(std::string_view root) { return Read(multipliers_, multiplier_lock_, root, 100.0); }

double CQuoteCli6::GetDeliverableRatio(std::string_view root) { return Read(ratios_, ratio_lock_, root, 1.0); }

double CQuoteCli6::GetVolatility(std::string_view symbol) { return Read(volatilities_, volatility_lock_, symbol, 0); }

double CQuoteCli6::GetCurrencyRate(std::string_view symbol) { return Read(currency_rates_, currency_lock_, symbol, 0); }

std::string CQuoteCli6::GetSymbolText(std::string_view symbol) {
  CreditLockGuard guard(text_lock_);
  auto it = symbol_texts_.find(symbol);
  return it == symbol_texts_.end() ? std::string() : it->second;
}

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

double CQuoteCli6::GetPriceEstimate(std::string_view symbol) {
  const std::string s = Blanked(symbol);
  const CreditSymbolParts parts = ParseCreditSymbol(s);
  if (!parts.option)
    return Usable(Read(stock_prices_, stock_lock_, s, 0));
  if (const double own = Usable(Read(option_prices_, option_lock_, s, 0)); own > 0)
    return own;
  if (parts.root.empty())
    return 0;
  const double u = Usable(Read(stock_prices_, stock_lock_, GetUnderlyingSymbol(parts.root), 0));
  const double k = Usable(parts.strike);
  if (u <= 0 || k <= 0)
    return 0;
  if (parts.call)
    return u > k ? u - k + 1.0 : 1.0;
  return k > u ? k - u + 1.0 : 1.0;
}

double CQuoteCli6::GetIntrinsicValue(std::string_view symbol) {
  const std::string s = Blanked(symbol);
  const CreditSymbolParts parts = ParseCreditSymbol(s);
  if (!parts.option)
    return Usable(Read(stock_prices_, stock_lock_, s, 0));
  if (const double own = Usable(Read(option_prices_, option_lock_, s, 0)); own > 0)
    return own;
  if (parts.root.empty())
    return 0;
  const double x =
      Usable(Read(stock_prices_, stock_lock_, GetUnderlyingSymbol(parts.root), 0) * GetDeliverableRatio(parts.root));
  const double k = Usable(parts.strike);
  if (x <= 0 || k <= 0)
    return 0;
  if (parts.call)
    return x > k ? x - k : 0;
  return k > x ? k - x : 0;
}

bool CQuoteCli6::IsIpoSymbol(std::string_view symbol) { return InSet(ipo_symbols_, ipo_lock_, symbol); }

bool CQuoteCli6::IsClosingOnlySeries(std::string_view symbol) { return InSet(closing_only_, closing_lock_, symbol); }

// ---- program-wide entry points ---------------------------------------------------------------------

namespace {
CreditQuoteClient *CurrentQuotes() {
  CCreditLimitCheck *engine = CCreditLimitCheck::GetCurrent();
  return engine ? engine->FindQuotes() : nullptr;
}
} // namespace

void CreditCheckSetLastPrice(std::string_view symbol, double price) {
  if (CreditQuoteClient *quotes = CurrentQuotes(); quotes && !symbol.empty())
    quotes->SetLastPrice(symbol, price);
}

void CreditCheckSetSymbolPrices(std::string_view root, std::string_view underlying, double multiplier, double ratio) {
  if (CreditQuoteClient *quotes = CurrentQuotes(); quotes && !root.empty() && !underlying.empty())
    quotes->SetSymbolTerms(root, underlying, multiplier, ratio);
}

void CreditCheckSetReferencePrice(std::string_view symbol, double volatility) {
  if (CreditQuoteClient *quotes = CurrentQuotes(); quotes && !symbol.empty())
    quotes->SetVolatility(symbol, volatility);
}

double CreditCheckGetIntrinsicValue(std::string_view symbol) {
  CreditQuoteClient *quotes = CurrentQuotes();
  return quotes && !symbol.empty() ? quotes->GetPrice(symbol) : 0;
}

double CreditCheckGetVolatility(std::string_view symbol) {
  CreditQuoteClient *quotes = CurrentQuotes();
  return quotes && !symbol.empty() ? quotes->GetVolatility(symbol) : 0;
}

} // namespace dov
