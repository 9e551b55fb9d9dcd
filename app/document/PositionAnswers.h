#pragma once
// What the positions ask of the document: the trader, the currency rates,
// the security snapshots, the settings and the windows to refresh. Each
// answer comes from the role that holds it.
#include <functional>
#include <string>

#include "app/positions/PositionHost.h"
#include "app/positions/SecuritiesFacts.h"

namespace qel {

class CurrencyHost;
struct CustomerRecord;
class LogonIdentity;
class PositionWindows;
class PositionsModule;
class QuoteProcessorsModule;

// What the positions reach beyond the quotes: the router link for their
// notices, the checks' customer lists and the windows that show accounts.
class PositionOutlets {
public:
  virtual ~PositionOutlets() = default;
  // Through the order router link's outbox; false when not sent.
  virtual bool SendNotice(dov::NoticeMessage &notice) = 0;
  virtual void AddCheckedCustomer(const std::string &account, bool forced) = 0;
  // Null while no window shows accounts.
  virtual PositionWindows *AccountWindows() = 0;
};

// The document's answers to the positions.
class PositionAnswers : public PositionHost {
public:
  // Not owned; each outlives the answers.
  struct Roles {
    const LogonIdentity &identity;
    CurrencyHost &currencies;
    QuoteProcessorsModule &quotes;
    PositionOutlets &outlets;
    // The document's record of an account (null when it has none yet).
    std::function<const CustomerRecord *(const std::string &account)> customer;
  };
  explicit PositionAnswers(Roles roles);
  // The module that keeps these answers, for its settings (made after them).
  void SetModule(const PositionsModule *module) { m_module = module; }
  // The portfolio-margin cache's shared tables, once the option positions
  // module has made them (null: items do not take part).
  void SetRiskPriceCache(RiskPriceCache *cache) { m_riskCache = cache; }

  std::string GetTraderId() const override;
  std::string GetUserBranch() const override;
  bool IsHouseDeskBranch() const override;
  double GetCurrencyConversionRate(const std::string &from, const std::string &to) const override;
  // The send path reads the same snapshots (it is made after the positions
  // and goes before them).
  SecurityFactsSource *GetSecurityFacts() override;

  // The document turns the notifications on when it logs on.
  bool AreNotificationsOn() const override;
  bool AreAllocationsShown() const override;
  bool IsCostOfPositionEnabled() const override;
  double GetWarningShare() const override;
  bool IsRiskCustomer(const std::string &) override;
  void AddCustomerToLists(const std::string &account, bool forced) override;
  std::string GetProfitLossCurrency() const override;
  RiskPriceCache *GetRiskPriceCache() override;
  void SendNotice(dov::NoticeMessage &notice) override;
  void RefreshProfitLossWindows(const std::string &account, int flag) override;

  Roles m_roles;
  const PositionsModule *m_module = nullptr;
  SecurityFactsSource *m_facts = nullptr;
  RiskPriceCache *m_riskCache = nullptr;
  SecuritiesFacts m_securityFacts;
};

} // namespace qel
