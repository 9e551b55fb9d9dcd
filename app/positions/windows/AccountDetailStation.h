#pragma once
// What the account detail window reads of the station, answered from the
// roles of the document's modules: the customer positions, the trader's
// accounts, the base currency and its rates, the portfolio-margin switch and
// customer records, and the credit-limit processor's records and time stamp.
#include <string>

#include "app/positions/windows/AccountDetail.h"

namespace qel {

class AccountChecks;
class ApplierRole;
class BaseCurrencyPairsSlot;
class FoundationHost;
class PMAReportServices;
struct DocumentSettings;

class AccountDetailStation final : public AccountDetailView {
public:
  // "Account &Detail..." of the P/L menu.
  static constexpr int kCommand = 20066;

  // The roles it answers from; positions and risk may be null (none in the
  // station).
  struct Roles {
    AccountChecks &accounts;
    ApplierRole &customers;
    const BaseCurrencyPairsSlot &baseCurrency;
    FoundationHost &foundation;
    const DocumentSettings &settings;
    CustomerPositionCollection *positions = nullptr;
    PMAReportServices *risk = nullptr;
  };
  explicit AccountDetailStation(const Roles &roles) : m_roles(roles) {}

  CustomerPositionCollection *DetailPositions() override { return m_roles.positions; }
  bool IsMyAccount(const std::string &name) override;
  bool IsKnownAccount(const std::string &name) override;
  std::string BaseCurrency() override;
  double CurrencyRate(const std::string &from, const std::string &to) override;
  bool IsPortfolioMarginAccount(const std::string &account) override;
  bool HasCreditProcessor() override;
  dov::CTarv6Account *FindServerAccount(const std::string &name) override;
  plat::FileTime ServerTimeStamp() override;

private:
  const Roles m_roles;
};

} // namespace qel
