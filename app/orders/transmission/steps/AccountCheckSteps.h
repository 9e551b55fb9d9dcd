#pragma once
// The send path's steps that the limit, permission and credit code provides
// (AccountChecks owns them and hands them over as CheckSteps).
#include "app/orders/transmission/SendContext.h"

namespace qel {

class AccountChecks;

// The trader may trade the account.
class PermissionStep final : public SendStep {
public:
  PermissionStep(AccountChecks &checks, SendPathLinks &links, const SenderIdentity &identity)
      : m_checks(checks), m_links(links), m_identity(identity) {}
  const char *Name() const override { return "CheckPermissionToTrade"; }
  SendVerdict Run(SendContext &context) override;

private:
  AccountChecks &m_checks;
  SendPathLinks &m_links;
  const SenderIdentity &m_identity;
};

// Registers the account with the credit session; never refuses.
class RegistrationStep final : public SendStep {
public:
  explicit RegistrationStep(AccountChecks &checks) : m_checks(checks) {}
  const char *Name() const override { return "AddCustomerToLists"; }
  SendVerdict Run(SendContext &context) override;

private:
  AccountChecks &m_checks;
};

// Another branch than the user's needs the trader's authority (not at the
// desks).
class BranchAuthorityStep final : public SendStep {
public:
  BranchAuthorityStep(AccountChecks &checks, SendPathLinks &links, const SenderIdentity &identity, UserNotices &notices)
      : m_checks(checks), m_links(links), m_identity(identity), m_notices(notices) {}
  const char *Name() const override { return "CanTradeBranch"; }
  SendVerdict Run(SendContext &context) override;

private:
  AccountChecks &m_checks;
  SendPathLinks &m_links;
  const SenderIdentity &m_identity;
  UserNotices &m_notices;
};

// The share limit, then (unless the trader overrode it) the money limit.
class LimitsStep final : public SendStep {
public:
  LimitsStep(AccountChecks &checks, SendPathLinks &links, const SenderIdentity &identity, const MoneyFacts &money)
      : m_checks(checks), m_links(links), m_identity(identity), m_money(money) {}
  const char *Name() const override { return "CheckShareLimit"; }
  SendVerdict Run(SendContext &context) override;

private:
  AccountChecks &m_checks;
  SendPathLinks &m_links;
  const SenderIdentity &m_identity;
  const MoneyFacts &m_money;
};

// A stopped account (the check reports it).
class StoppedAccountStep final : public SendStep {
public:
  explicit StoppedAccountStep(AccountChecks &checks) : m_checks(checks) {}
  const char *Name() const override { return "CheckAccountStopped"; }
  SendVerdict Run(SendContext &context) override;

private:
  AccountChecks &m_checks;
};

// Side resolution, then the server or local credit check.
class CreditStep final : public SendStep {
public:
  explicit CreditStep(AccountChecks &checks) : m_checks(checks) {}
  const char *Name() const override { return "the credit step"; }
  SendVerdict Run(SendContext &context) override;

private:
  AccountChecks &m_checks;
};

} // namespace qel
