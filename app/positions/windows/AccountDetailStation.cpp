/*
 * Answers the account detail window's questions by reading the roles afresh on each call and
 * caching nothing, so the figures follow the station's current state. The answers that need the
 * credit-limit processor fetch it each time and fall back to false, null or 0 when the risk role
 * or its processor is absent.
 */
#include "app/positions/windows/AccountDetailStation.h"

#include "app/foundation/BaseCurrencyPairs.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/DocumentSettingsValue.h"
#include "app/foundation/FoundationHost.h"
#include "app/foundation/SymbolUtil.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/AccountChecks.h"
#include "app/positions/CreditLimitProcessor.h"
#include "app/positions/options/PMAReportServices.h"

namespace qel {

bool AccountDetailStation::IsMyAccount(const std::string &name) {
  return m_roles.accounts.IsMyCustomer(name) || m_roles.accounts.IsMyAllocationAccount(name);
}

bool AccountDetailStation::IsKnownAccount(const std::string &name) { return m_roles.accounts.IsKnownAccount(name); }

std::string AccountDetailStation::BaseCurrency() { return m_roles.baseCurrency.Get(); }

double AccountDetailStation::CurrencyRate(const std::string &from, const std::string &to) {
  return GetCurrencyConversionRate(&m_roles.foundation, from, to, 0);
}

// The settings switch comes first: with it off no account counts as portfolio margin, whatever its
// record says. An account without a customer record does not count either.
bool AccountDetailStation::IsPortfolioMarginAccount(const std::string &account) {
  if (!m_roles.settings.enablePMA)
    return false;
  const CustomerRecord *record = m_roles.customers.FindKtwCustomer(account);
  return record && record->riskAnalysis;
}

bool AccountDetailStation::HasCreditProcessor() { return m_roles.risk && m_roles.risk->GetCreditLimitProcessor(); }

dov::CTarv6Account *AccountDetailStation::FindServerAccount(const std::string &name) {
  CCreditLimitProcessor *processor = m_roles.risk ? m_roles.risk->GetCreditLimitProcessor() : nullptr;
  // An empty name yields null without a lookup, the same result as having no processor.
  return processor && !name.empty() ? m_roles.risk->FindCreditAccount(*processor, name) : nullptr;
}

plat::FileTime AccountDetailStation::ServerTimeStamp() {
  CCreditLimitProcessor *processor = m_roles.risk ? m_roles.risk->GetCreditLimitProcessor() : nullptr;
  // The window shows no time for a stamp of 0, so 0 serves for a missing processor.
  return processor ? processor->GetServerTimeStamp() : 0;
}

} // namespace qel
