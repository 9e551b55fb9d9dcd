#pragma once
// What the positions ask of the document: the trader, the currency rates,
// the security snapshots, the settings and the windows to refresh.
#include <string>

#include "app/document/BarDoc.h"
#include "app/positions/PositionHost.h"
#include "app/positions/SecuritiesFacts.h"

namespace qel {

// The document's answers to the positions.
class PositionAnswers : public PositionHost {
public:
  explicit PositionAnswers(CBarDoc::State &doc);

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
  void SendNoticeText(const std::string &element) override;
  void RefreshProfitLossWindows(const std::string &account, int flag) override;

  CBarDoc::State &m_doc;
  SecurityFactsSource *m_facts = nullptr;
  SecuritiesFacts m_securityFacts;
};

} // namespace qel
