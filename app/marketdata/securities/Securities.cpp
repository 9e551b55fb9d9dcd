/*
 * Files securities by symbol and kind in a main list and a second-feed list, and drives their
 * subscriptions. FindOrAdd and FindOrAddPNC normalise a symbol, look it up, create and file it if
 * missing, then subscribe it through the feed that GetPriceFeed picks. An accepted subscription
 * leaves an update pending until the matching price callback clears it; a refused one leaves a
 * retry flag that ResubscribeEntitled acts on. m_owned holds the objects, while maps and lists
 * only point to them, so one object can stand in both lists.
 */
#include "app/marketdata/securities/Securities.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <strings.h>

#include "app/foundation/OptionUtil.h"
#include "app/foundation/SymbolUtil.h"
#include "app/marketdata/securities/BasicSecurity.h"
#include "libdov/log/BugOut.h"

namespace qel {
namespace {

constexpr const char *kSource = "Securities";
constexpr size_t kMaxSymbol = 63;

// Cuts to 63 characters before upper-casing, so two inputs that differ only beyond that length
// share one entry. The cast to unsigned char is needed because toupper is undefined for negative
// char values.
std::string Normalised(const std::string &symbol) {
  std::string text = symbol.substr(0, kMaxSymbol);
  for (char &c : text)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

bool EndsWith(const std::string &text, const char *tail) {
  size_t n = std::char_traits<char>::length(tail);
  return text.size() >= n && text.compare(text.size() - n, n, tail) == 0;
}

// The first dash must be the last character but one: "ABC-M" has its dash at 3 and size 5, so it
// matches, while "A-B-M" stops at the dash at 1 and does not.
bool IsMexicanSymbol(const std::string &symbol) {
  size_t dash = symbol.find('-');
  return dash != std::string::npos && dash + 2 == symbol.size() && symbol[dash + 1] == 'M';
}

} // namespace

Securities::Securities() = default;

Securities::~Securities() {
  BugOutLog(2, kSource, __LINE__, "Securities::~Securities() deleting %d Security objects",
            static_cast<int>(m_mainMap.size()));
  // A security filed in both lists is one object, freed once below.
  size_t pncOnly = 0;
  for (const auto &[symbol, security] : m_pncMap)
    if (std::find(m_mainList.begin(), m_mainList.end(), security) == m_mainList.end())
      ++pncOnly;
  BugOutLog(2, kSource, __LINE__, "Securities::~Securities() deleting %d Security PNC objects",
            static_cast<int>(pncOnly));
  // The maps go before the objects they point to, so no map entry outlives its security.
  m_mainMap.clear();
  m_pncMap.clear();
  m_owned.clear();
}

// The pointer is stored before the feed is called, because the feed hands itself back through this
// same setter. That nested call finds m_stockFeed already set, so first is false and the exchange
// ends.
void Securities::SetStockFeed(IPriceFeed *feed) {
  bool first = !m_stockFeed && feed;
  m_stockFeed = feed;
  if (first)
    feed->SetSecuritiesSink(this);
}

void Securities::SetOptionFeed(IPriceFeed *feed) {
  bool first = !m_optionFeed && feed;
  m_optionFeed = feed;
  if (first)
    feed->SetSecuritiesSink(this);
}

// A hit needs both symbol and kind. With zeroMatchesAny, kind 0 accepts the first entry under the
// symbol.
Security *Securities::FindIn(const Map &map, const std::string &symbol, int kind, bool zeroMatchesAny) {
  auto [begin, end] = map.equal_range(symbol);
  for (auto it = begin; it != end; ++it)
    if (it->second->GetType() == kind || (zeroMatchesAny && kind == 0))
      return it->second;
  return nullptr;
}

// The symbol is looked up as given, without the upper-casing and cutting that FindOrAdd applies
// first.
Security *Securities::Find(const char *symbol, int kind) {
  return symbol ? FindIn(m_mainMap, symbol, kind, true) : nullptr;
}

Security *Securities::FindPNC(const char *symbol, int kind) {
  return symbol ? FindIn(m_pncMap, symbol, kind, false) : nullptr;
}

int Securities::KindOfSymbol(const std::string &symbol) { return KindOfSymbol(Normalised(symbol), symbol); }

// Takes both spellings: the upper-cased one for the tests by form, the caller's own for the index
// test.
int Securities::KindOfSymbol(const std::string &upper, const std::string &symbol) {
  int kind;
  if (!IsOptionCurrencyOrMultileg(upper.c_str()))
    kind = kKindStock;
  else if (!IsCurrencySymbol(upper.c_str()))
    kind = upper.rfind("^M", 0) == 0 ? kKindMultileg : kKindOption;
  else
    kind = upper.size() == 6 && EndsWith(upper, "-TN") ? kKindStock : kKindCurrency;
  // Comes last because an index symbol is filed as an option whatever the tests above chose.
  if (IsIndexSymbol(symbol))
    kind = kKindOption;
  return kind;
}

bool Securities::IsNeverSubscribed(const std::string &symbol, int kind) {
  return IsNonStandardStockSymbol(symbol, kind);
}

// The returned pointer stays valid as m_owned grows, since only the owning pointers move, not the
// objects.
Security *Securities::Adopt(std::unique_ptr<Security> security) {
  m_owned.push_back(std::move(security));
  return m_owned.back().get();
}

// Stocks bypass the factory because they need the shared stock context. A factory may return null,
// so callers check the result.
std::unique_ptr<Security> Securities::Make(int kind, const std::string &symbol) {
  if (kind == kKindStock)
    return std::make_unique<StockSecurity>(symbol.c_str(), &m_stockContext);
  if (m_factory)
    return m_factory(kind, symbol);
  return std::make_unique<BasicSecurity>(symbol.c_str(), kind);
}

// Call once per security. The index is the list size before the append, so the third security
// filed gets 2; removing or reordering entries would break that link.
void Securities::FileMain(Security *security) {
  m_mainMap.emplace(security->GetSymbol(), security);
  security->index = static_cast<int32_t>(m_mainList.size());
  m_mainList.push_back(security);
}

Security *Securities::FindOrAddMultileg(const std::string &symbol) {
  if (Security *found = FindMultileg(symbol))
    return found;
  if (Security *found = FindIn(m_mainMap, symbol, kKindMultileg, false))
    return found;
  return AdoptMultileg(Make(kKindMultileg, symbol));
}

Security *Securities::FindMultileg(const std::string &symbol) const {
  auto it = m_multilegs.find(symbol);
  return it == m_multilegs.end() ? nullptr : it->second;
}

// Returns null for a null argument or a symbol already held, and the rejected object is then
// destroyed. The key is read from kept, because multileg is empty after the move.
Security *Securities::AdoptMultileg(std::unique_ptr<Security> multileg) {
  if (!multileg || m_multilegs.count(multileg->GetSymbol()))
    return nullptr;
  Security *kept = Adopt(std::move(multileg));
  m_multilegs.emplace(kept->GetSymbol(), kept);
  return kept;
}

Security *Securities::FindOrAdd(const std::string &input, const char *clientName, int kind, bool noSubscribe) {
  if (input.empty())
    return nullptr;
  const std::string symbol = Normalised(input);
  if (kind == 0)
    kind = KindOfSymbol(symbol, input);
  if (IsNeverSubscribed(symbol, kind))
    noSubscribe = true;

  if (Security *found = FindIn(m_mainMap, symbol, kind, true)) {
    // A security first filed without a subscription gets one on a later request that allows it.
    if (!noSubscribe && !found->subscribed)
      SubscribeSecurity(found, kind, clientName);
    ApplyCompanionRule(symbol, kind, noSubscribe);
    return found;
  }

  Security *security = nullptr;
  switch (kind) {
  case kKindStock:
    // Reuses an object that the second feed already filed, so both lists share one security and
    // its flags.
    security = FindIn(m_pncMap, symbol, kKindStock, false);
    break;
  case kKindCurrency:
    break;
  case kKindMultileg:
    security = FindOrAddMultileg(symbol);
    if (!security)
      return nullptr;
    // Marked as subscribed without asking a feed, so that a later hit in the main map does not
    // subscribe it either.
    security->subscribed = true;
    noSubscribe = true;
    break;
  default:
    security = FindIn(m_pncMap, symbol, kKindOption, false);
    break;
  }
  if (!security) {
    std::unique_ptr<Security> made = Make(kind, symbol);
    if (!made)
      return nullptr;
    security = Adopt(std::move(made));
  }
  // Filed before subscribing, since OnPriceChange finds a security only through the main map.
  FileMain(security);
  if (!noSubscribe)
    SubscribeSecurity(security, kind, clientName);
  ApplyCompanionRule(symbol, kind, noSubscribe);
  return security;
}

// A currency starting with GBX also brings in its GBP twin: "GBXUSD" becomes "GBPUSD" by replacing
// the third character. The twin is filed even when noSubscribe is set; only its subscription is
// then left out.
void Securities::ApplyCompanionRule(const std::string &symbol, int kind, bool noSubscribe) {
  if (kind != kKindCurrency || symbol.size() < 3 || strncasecmp(symbol.c_str(), "GBX", 3) != 0)
    return;
  std::string companion = symbol;
  companion[2] = 'P';
  Security *security = Find(companion.c_str(), 0);
  if (!security) {
    std::unique_ptr<Security> made = Make(kKindCurrency, companion);
    if (!made) {
      BugOutLog(1, kSource, __LINE__, "Securities::FindOrAdd: Couldn't get '%s' pointer from map", companion.c_str());
      return;
    }
    security = Adopt(std::move(made));
    FileMain(security);
  }
  if (!noSubscribe && !security->subscribed)
    SubscribeSecurity(security, kKindCurrency, nullptr);
}

Security *Securities::FindOrAddPNC(const std::string &input, int kind, const char *clientName) {
  if (input.empty())
    return nullptr;
  const std::string symbol = Normalised(input);
  bool noSubscribe = IsNeverSubscribed(symbol, kind);
  if (Security *found = FindPNC(symbol.c_str(), kind)) {
    if (!noSubscribe && !found->pncSubscribed)
      SubscribeSecondFeed(found, kind, clientName);
    return found;
  }
  Security *main = Find(symbol.c_str(), kind);
  Security *security = nullptr;
  // Shares the main-list object when its type fits the request, so that one security carries the
  // flags of both subscriptions.
  if (main && !(main->IsStock() && kind != kKindStock) && !(main->IsOption() && kind != kKindOption)) {
    security = main;
  } else {
    int made = kind == kKindOption && (!main || main->IsStock()) ? kKindOption : kKindStock;
    std::unique_ptr<Security> fresh = Make(made, symbol);
    if (!fresh)
      return nullptr;
    security = Adopt(std::move(fresh));
  }
  m_pncMap.emplace(security->GetSymbol(), security);
  security->pncIndex = static_cast<int32_t>(m_pncList.size());
  m_pncList.push_back(security);
  if (!noSubscribe)
    SubscribeSecondFeed(security, kind, clientName);
  return security;
}

// Everything that is not a stock goes to the option feed, currencies and multilegs included; null
// falls to the stock feed.
IPriceFeed *Securities::GetPriceFeed(const Security *security) const {
  return !security || security->IsStock() ? m_stockFeed : m_optionFeed;
}

// Returns 1 if already subscribed, the feed's own nonzero answer on acceptance, otherwise 0. With
// no feed, or with an update still pending, it returns before changing any flag.
int Securities::SubscribeSecurity(Security *security, int kind, const char *clientName) {
  if (!security)
    return 0;
  if (security->subscribed)
    return 1;
  IPriceFeed *feed = GetPriceFeed(security);
  bool entitled = IsEntitled(security, false);
  if (!feed || security->updatePending)
    return 0;
  if (entitled) {
    if (unsigned accepted = feed->Subscribe(security->GetSymbol().c_str(), kind, clientName)) {
      security->subscribed = true;
      security->updatePending = true;
      security->retryPending = false;
      return static_cast<int>(accepted);
    }
  }
  // Reached when the entitlement is off or the feed refused; the flag lets ResubscribeEntitled try
  // again.
  security->retryPending = true;
  security->updatePending = false;
  return 0;
}

// Follows the same steps as SubscribeSecurity on the separate pnc flags, with the point-and-click
// entitlement, so either subscription can succeed without the other.
int Securities::SubscribeSecondFeed(Security *security, int kind, const char *clientName) {
  if (!security)
    return 0;
  if (security->pncSubscribed)
    return 1;
  IPriceFeed *feed = GetPriceFeed(security);
  bool entitled = IsEntitled(security, true);
  if (!feed || security->pncUpdatePending)
    return 0;
  if (entitled) {
    if (unsigned accepted = feed->SubscribeSecondFeed(security->GetSymbol().c_str(), kind, clientName)) {
      security->pncSubscribed = true;
      security->pncUpdatePending = true;
      security->pncRetryPending = false;
      return static_cast<int>(accepted);
    }
  }
  security->pncRetryPending = true;
  security->pncUpdatePending = false;
  return 0;
}

void Securities::UnsubscribeSecurity(Security *security, int kind, const char *clientName) {
  if (!security)
    return;
  // Cleared even without a feed, so that ResubscribeEntitled does not bring back a released
  // symbol.
  security->retryPending = false;
  security->pncRetryPending = false;
  IPriceFeed *feed = GetPriceFeed(security);
  if (!feed)
    return;
  // One call to the feed ends both subscriptions. The security stays filed, and a later FindOrAdd
  // can subscribe it again.
  feed->Unsubscribe(security->GetSymbol().c_str(), kind, clientName);
  security->subscribed = false;
  security->updatePending = false;
  security->pncSubscribed = false;
  security->pncUpdatePending = false;
}

// Later tests override earlier ones, so their order matters. Without an entitlement source nothing
// is entitled, and subscriptions wait on their retry flags.
bool Securities::IsEntitled(const Security *security, bool forPointAndClick) const {
  if (!m_entitlements || !security)
    return false;
  auto on = [&](QuoteService service) { return m_entitlements->IsOn(service); };
  const std::string &symbol = security->GetSymbol();
  bool dash = symbol.find('-') != std::string::npos;
  bool canadian = IsTorontoOrVentureSymbol(symbol.c_str());
  bool r;
  if (security->IsStock()) {
    r = on(QuoteService::StockLevel1);
    if (dash)
      r = canadian ? on(QuoteService::CanadaLevel1) : on(QuoteService::ForeignLevel1);
    if (forPointAndClick) {
      bool toronto = on(QuoteService::CanadaLevel1) && on(QuoteService::TorontoBook);
      // Replaces the level 1 answer completely: any one book service is enough unless a case below
      // names a specific one. "ABC-M" on a stock not quoted by market makers then needs
      // MexicanBook alone.
      r = on(QuoteService::PointAndClick) || on(QuoteService::ArcaBook) || on(QuoteService::NasdaqBook) ||
          on(QuoteService::PinkBook) || toronto || on(QuoteService::MexicanBook) || on(QuoteService::Iex);
      if (security->IsMarketMakerQuoted())
        r = on(QuoteService::PinkBook);
      else if (dash && IsMexicanSymbol(symbol))
        r = on(QuoteService::MexicanBook);
      else if (dash && canadian)
        r = toronto;
    }
  } else {
    r = security->IsOption() ? on(QuoteService::Options) : on(QuoteService::Currencies);
  }
  // The index services replace whatever was decided above, and the Nasdaq index has the last word.
  if (security->IsOtherIndex())
    r = on(QuoteService::SpxIndex);
  if (security->IsNasdaqIndex())
    return on(QuoteService::NasdaqIndex);
  return r;
}

void Securities::OnPriceChange(const char *symbol, int kind) {
  if (Security *security = Find(symbol, kind)) {
    // Cleared before the notice goes out, so code run by OnChange already sees the update as
    // arrived.
    security->updatePending = false;
    security->OnChange();
    return;
  }
  BugOutLog(4, kSource, __LINE__, "Securities::OnPriceChange('%s') for unsubscribed symbol..?..?",
            symbol ? symbol : "");
}

void Securities::OnPriceChangePNC(const char *symbol, int kind) {
  if (Security *security = FindPNC(symbol, kind)) {
    security->pncUpdatePending = false;
    security->OnChangePNC();
    return;
  }
  BugOutLog(4, kSource, __LINE__, "Securities::OnPriceChangePNC('%s','%d') for unsubscribed symbol..?..?",
            symbol ? symbol : "", kind);
}

void Securities::ResubscribeAll(int which) {
  // In filing order; a subscription never files a new security.
  for (Security *security : std::vector<Security *>(m_mainList)) {
    bool selected = which == 1 ? security->IsStock() : which == 2 ? security->IsOption() : true;
    if (!selected)
      continue;
    // Skips securities that were filed but hold no subscription, retry or pending update, so a
    // reconnect does not subscribe them unasked.
    if (!security->subscribed && !security->retryPending && !security->updatePending)
      continue;
    // Both flags must be cleared first, because SubscribeSecurity returns early on either and the
    // feed would not be asked again.
    security->subscribed = false;
    security->updatePending = false;
    SubscribeSecurity(security, security->GetType(), nullptr);
  }
}

// Meant for repeated calls: each feed triggers one pass when first seen connected, and its flag
// turns later calls into no-ops for that feed.
void Securities::ResubscribeWhenFeedsUp() {
  if (!m_stockFeedSeenUp && m_stockFeed && m_stockFeed->IsConnected()) {
    m_stockFeedSeenUp = true;
    ResubscribeAll(1);
  }
  if (!m_optionFeedSeenUp && m_optionFeed && m_optionFeed->IsConnected()) {
    m_optionFeedSeenUp = true;
    ResubscribeAll(2);
  }
}

// Handles only securities whose retry flag is set. An accepted subscription clears the flag, a
// refused one sets it again for the next call.
void Securities::ResubscribeEntitled() {
  for (Security *security : std::vector<Security *>(m_mainList))
    if (security->retryPending && IsEntitled(security, false))
      SubscribeSecurity(security, security->GetType(), nullptr);
  for (Security *security : std::vector<Security *>(m_pncList))
    if (security->pncRetryPending && IsEntitled(security, false))
      SubscribeSecondFeed(security, security->GetType(), nullptr);
}

} // namespace qel
