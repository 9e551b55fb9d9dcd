#pragma once
// A document as the foundation services see it, for tests: the test sets its
// fields; ScopedDocHost makes it the active document for a scope.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/foundation/CurrencyPairs.h"
#include "app/foundation/CurrencyQuotes.h"
#include "app/foundation/DialogServices.h"
#include "app/foundation/DocAccess.h"
#include "app/foundation/FoundationHost.h"

namespace qel {

// Currency quotes entered by the test; FindOrAddPairPrice records every
// symbol asked for and adds a pair without a quote unless told to refuse.
class FakeCurrencyQuotes : public CurrencyQuotes {
public:
  struct Quote {
    double mid = 0;
    double fallback = 0;
    double currencyRate = 0;
  };

  Quote &Add(const std::string &symbol) { return m_quotes[symbol]; }

  std::optional<double> FindOrAddPairPrice(const std::string &pairSymbol) override {
    asked.push_back(pairSymbol);
    if (pairSymbol.empty() || refused.count(pairSymbol))
      return std::nullopt;
    const Quote &quote = Add(pairSymbol);
    return quote.mid != 0 ? quote.mid : quote.fallback;
  }
  std::optional<double> FindCurrencyRate(const std::string &currencySymbol) override {
    auto found = m_quotes.find(currencySymbol);
    if (found == m_quotes.end())
      return std::nullopt;
    return found->second.currencyRate;
  }

  std::vector<std::string> asked; // FindOrAddPairPrice symbols, in order
  std::set<std::string> refused;  // symbols for which no security can be made

private:
  std::map<std::string, Quote> m_quotes;
};

// Dialogs that answer as the test scripts them.
class FakeDialogs : public DialogServices {
public:
  QvrDialogResult RunQvrDialog(plat::WindowId parent, const QvrDialogSetup &setup) override {
    return qvr ? qvr(parent, setup) : QvrDialogResult{};
  }
  std::function<QvrDialogResult(plat::WindowId, const QvrDialogSetup &)> qvr;
};

// One fake per role, so a test implements only the role it exercises; the
// fields are set by the test.
class FakeLogonIdentity : public virtual LogonIdentity {
public:
  std::string GetStationId() const override { return stationId; }
  std::string GetBranch() const override { return branch; }
  std::string GetTraderName() const override { return traderName; }
  std::string GetQueToView() const override { return queToView; }
  std::string GetSharedText() const override { return sharedText; }

  std::string stationId;
  std::string branch;
  std::string traderName;
  std::string queToView;
  std::string sharedText;
};

class FakeClockSkew : public virtual RouterClockSkew {
public:
  int64_t GetClockSkew() const override { return clockSkew; }
  int64_t clockSkew = 0;
};

class FakeCurrencyHost : public virtual CurrencyHost {
public:
  bool IsKnownFxPair(const std::string &text) const override { return IsUsdBaseCurrencyText(usdBaseCurrencies, text); }
  CurrencyQuotes *GetCurrencyQuotes() override { return currencyQuotes.get(); }

  std::set<std::string> usdBaseCurrencies = BuildUsdBaseCurrencySet();
  std::unique_ptr<CurrencyQuotes> currencyQuotes; // none until the test gives some
};

class FakePingRoutes : public virtual PingRouteHost {
public:
  bool IsPingRouteOrderIdInUse(const std::string &id) const override { return pingRouteOrderIds.count(id) != 0; }
  void AddPingRouteOrderId(const std::string &id) override { pingRouteOrderIds.insert(id); }
  const std::vector<std::string> *FindPingRouteDestinations(const std::string &name) const override {
    auto found = pingRoutes.find(name);
    return found == pingRoutes.end() ? nullptr : &found->second;
  }
  bool IsKnownRoute(const std::string &route) const override { return routes.count(route) != 0; }
  bool IsPingOrderTracked(const std::string &groupId) const override { return pingOrders.count(groupId) != 0; }
  bool IsCrossTracked(const std::string &crossKey) const override { return pendingCrosses.count(crossKey) != 0; }

  std::set<std::string> pingRouteOrderIds;
  std::map<std::string, std::vector<std::string>> pingRoutes; // by upper-case name
  std::set<std::string> routes;
  std::set<std::string> pingOrders;
  std::set<std::string> pendingCrosses;
};

class FakeDialogHost : public virtual DialogHost {
public:
  DialogServices *GetDialogs() override { return dialogs.get(); }
  std::unique_ptr<DialogServices> dialogs;
};

// Every role at once, for code that is handed the whole document.
class FakeFoundationHost : public FoundationHost,
                           public FakeLogonIdentity,
                           public FakeClockSkew,
                           public FakeCurrencyHost,
                           public FakePingRoutes,
                           public FakeDialogHost {};

// The foundation tests' one set-up of the pieces a role hands out: each
// installs a fresh fake in the role and returns it for the test to script.
inline FakeCurrencyQuotes &WithCurrencyQuotes(FakeCurrencyHost &host,
                                              std::initializer_list<std::pair<const char *, double>> mids = {}) {
  auto quotes = std::make_unique<FakeCurrencyQuotes>();
  for (const auto &[symbol, mid] : mids)
    quotes->Add(symbol).mid = mid;
  FakeCurrencyQuotes &made = *quotes;
  host.currencyQuotes = std::move(quotes);
  return made;
}

inline FakeDialogs &WithDialogs(FakeDialogHost &host) {
  auto dialogs = std::make_unique<FakeDialogs>();
  FakeDialogs &made = *dialogs;
  host.dialogs = std::move(dialogs);
  return made;
}

// Makes the host the active document for its scope; without a host there is
// no document.
class ScopedDocHost {
public:
  explicit ScopedDocHost(FoundationHost *host) {
    SetActiveDocumentSource([host] { return host; });
  }
  ~ScopedDocHost() { SetActiveDocumentSource(nullptr); }
  ScopedDocHost(const ScopedDocHost &) = delete;
  ScopedDocHost &operator=(const ScopedDocHost &) = delete;
};

} // namespace qel
