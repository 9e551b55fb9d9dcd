/*
 * Drives the positions code from values a test fills in beforehand and keeps a trace of the calls
 * for the test to check afterwards. The host hands out its own security source and risk cache by
 * address, so the test and the code it exercises look at the same objects. Lookups without an
 * entry fall back to a neutral answer, such as the symbol itself, the given price, a rate of 0 or
 * false. Nothing is reset between calls: the counters, lists and filed set keep what they have
 * gathered.
 */
#pragma once
// Tests: the document as the positions see it, every answer a public field,
// with a map of security snapshots, a recording risk cache and the notices
// and refreshes it was asked for.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/positions/PositionHost.h"
#include "app/positions/testing/FakeSecurityFacts.h"
#include "libdov/dialect/Notice.h"

namespace qel {

class FakeRiskPriceCache : public RiskPriceCache {
public:
  // The three counters count calls, not items: registering one item twice gives 2.
  void Register(CustomerPositionItem &) override { ++registered; }
  void Unregister(CustomerPositionItem &) override { ++unregistered; }
  void QueueForUpdate(CustomerPositionItem &) override { ++queued; }
  // A symbol without an entry is its own underlying.
  std::string GetUnderlying(const std::string &symbol) override {
    auto found = underlyings.find(symbol);
    return found == underlyings.end() ? symbol : found->second;
  }
  // operator[] adds an entry for an unknown underlying, so a missing price reads as 0 and the
  // query itself enlarges the map.
  double GetLastPrice(const std::string &underlying) override { return lastPrices[underlying]; }
  // The price itself unless the test set a value.
  double GetTheoreticalPrice(const std::string &symbol, double price) override {
    // The price is part of the key and is compared exactly, so an entry for 10.5 is not found for
    // 10.5001.
    auto found = theoretical.find({symbol, price});
    return found == theoretical.end() ? price : found->second;
  }
  void AddUnderlyingItem(const std::string &underlying, CustomerPositionItem &item) override {
    // A set of pairs: filing the same item twice under one underlying leaves one entry. The
    // pointers are not owned.
    filed.insert({underlying, &item});
  }
  bool GetCalculatedAndMarketPrice(const std::string &symbol, double &calculated, double &market) override {
    auto found = checks.find(symbol);
    // On false, both output arguments keep what the caller had in them.
    if (found == checks.end())
      return false;
    calculated = found->second.first;
    market = found->second.second;
    return true;
  }

  int registered = 0;
  int unregistered = 0;
  int queued = 0;
  std::map<std::string, std::string> underlyings;
  std::map<std::string, double> lastPrices;
  std::map<std::pair<std::string, double>, double> theoretical;
  std::set<std::pair<std::string, CustomerPositionItem *>> filed;
  std::map<std::string, std::pair<double, double>> checks; // symbol -> (calculated, market)
};

class FakePositionHost : public PositionHost {
public:
  bool AreNotificationsOn() const override { return notifications; }
  bool AreAllocationsShown() const override { return allocationsShown; }
  bool IsCostOfPositionEnabled() const override { return costOfPosition; }
  double GetWarningShare() const override { return warningShare; }
  std::string GetTraderId() const override { return "TRD1"; }
  std::string GetUserBranch() const override { return "ABC"; }
  bool IsHouseDeskBranch() const override { return desk; }
  bool IsRiskCustomer(const std::string &account) override { return riskCustomers.count(account) != 0; }
  void AddCustomerToLists(const std::string &account, bool forced) override {
    // A forced call is marked in the text: "A1" becomes "A1!".
    listed.push_back(account + (forced ? "!" : ""));
  }
  double GetCurrencyConversionRate(const std::string &from, const std::string &to) const override {
    // An empty currency counts as USD, so empty to "USD" is 1 without any entry in rates.
    const std::string a = from.empty() ? "USD" : from;
    const std::string b = to.empty() ? "USD" : to;
    if (a == b)
      return 1;
    // Only the exact direction is looked up: an entry "EUR/USD" does not answer USD to EUR, which
    // gives 0.
    auto found = rates.find(a + "/" + b);
    return found == rates.end() ? 0 : found->second;
  }
  std::string GetProfitLossCurrency() const override { return ""; }
  SecurityFactsSource *GetSecurityFacts() override { return &securities; }
  // The pointer is not owned, so a cache set here must outlive its use through the host.
  RiskPriceCache *GetRiskPriceCache() override { return riskCache ? riskCache : &risk; }
  void SendNotice(dov::NoticeMessage &notice) override { notices.push_back(notice.Format()); }
  void RefreshProfitLossWindows(const std::string &account, int) override { refreshed.push_back(account); }

  bool notifications = true;
  bool allocationsShown = false;
  bool costOfPosition = false;
  double warningShare = 0.8;
  bool desk = false;
  std::set<std::string> riskCustomers;
  std::vector<std::string> listed;
  std::map<std::string, double> rates;
  FakeSecurityFacts securities;
  FakeRiskPriceCache risk;
  // Answered instead of `risk` when set (a test of the real cache).
  RiskPriceCache *riskCache = nullptr;
  std::vector<std::string> notices;
  std::vector<std::string> refreshed;
};

} // namespace qel
