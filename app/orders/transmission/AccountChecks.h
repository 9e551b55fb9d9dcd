#pragma once
// The questions asked before an order leaves: may the trader trade this
// account and send for this branch, is the account stopped, does the order
// stay within the share, money and assignment limits, and does the credit
// engine (or, without its server, the positions' limits) let it go. They
// provide the send path's steps that ask them (SendSteps).
#include <cstdint>
#include <string>

#include "app/orders/transmission/SendContext.h"
#include "app/orders/transmission/steps/AccountCheckSteps.h"
#include "app/positions/KnownAccounts.h"

namespace qel {

class CreditSources;
class TraderAccounts;

// Section "Input", read once when the document is built (SendPathSettings.h):
// a negative number reads as 0, a dollar limit that is no amount keeps its
// default.
struct LimitSettings {
  int64_t singleOrderLimit = 10000;
  double singleOrderDollarLimit = 500000;
  double assignmentDollarLimit = 500000;
  double fxDollarLimit = 1000000;
  bool disallowAboveLimit = false;
};

class AccountChecks : public KnownAccounts {
public:
  // The permission checks ask the trader's accounts, the limit and credit
  // checks the credit sources; the document answers both.
  AccountChecks(SenderIdentity &identity, SendPathLinks &links, UserNotices &notices, MoneyFacts &money,
                TraderAccounts &accounts, CreditSources &credit, LimitSettings settings);
  // The steps point back here.
  AccountChecks(const AccountChecks &) = delete;
  AccountChecks &operator=(const AccountChecks &) = delete;

  const LimitSettings &Settings() const { return m_settings; }
  // The limits as the settings page applied them.
  void Configure(const LimitSettings &settings) { m_settings = settings; }
  // The send path's steps that ask these checks, for its table.
  const CheckSteps &SendSteps() const { return m_sendSteps; }

  bool CheckShareLimit(int32_t quantity, bool &overridden, const std::string &side, const std::string &symbol,
                       const std::string &priceText, const std::string &route, const std::string &preset, bool silent);
  bool CheckDollarLimits(double amount, const std::string &side, int32_t quantity, const std::string &symbol,
                         const std::string &priceText, const std::string &preset, bool silent,
                         const std::string &customer);
  double GetDollarLimitInCurrency(const std::string &currency) const;
  bool CheckPermissionToTrade(const std::string &account, bool allAllocation, bool silent);
  bool CheckAccountStopped(const std::string &account);
  bool IsMyCustomer(const std::string &account) const;
  bool IsMyAllocationAccount(const std::string &account) const;
  // The two answers above stand while this stands.
  uint64_t AccountListsVersion() const;
  bool IsKnownAccount(const std::string &account) const override;
  bool CanTradeBranch(const std::string &branch) const;
  bool IsMyOrder(const std::string &branch, const std::string &trader) const;

  // The last group of the send path's checks: side resolution, then the
  // server or local credit check. False refuses the order.
  bool RunCreditStep(SendContext &context);
  // The registration of an account with the credit session.
  void AddCustomerToLists(const std::string &account, bool forced);

private:
  // Asks OK/Cancel (Cancel the default) or, when the settings forbid
  // overrides, refuses; true when the user confirmed.
  bool AskOverLimit(std::string text, const char *title, const char *askTitle, const char *refusedTail,
                    const char *askTail);
  void ResolveSide(SendContext &context);
  // The security as the credit step found it (the engine's quote memory is
  // fed from it), and the leading number of the request's price text (the
  // tier is asked by it).
  bool ServerCreditCheck(SendContext &context, const std::optional<SecurityFacts> &security, double rate,
                         double priceInDollars, double leadingPrice);
  bool LocalCreditCheck(SendContext &context, double moneyPrice);

  SenderIdentity &m_identity;
  SendPathLinks &m_links;
  UserNotices &m_notices;
  MoneyFacts &m_money;
  TraderAccounts &m_accounts;
  CreditSources &m_credit;
  LimitSettings m_settings;
  PermissionStep m_permissionStep;
  RegistrationStep m_registrationStep;
  BranchAuthorityStep m_branchAuthorityStep;
  LimitsStep m_limitsStep;
  StoppedAccountStep m_stoppedAccountStep;
  CreditStep m_creditStep;
  CheckSteps m_sendSteps;
};

} // namespace qel
