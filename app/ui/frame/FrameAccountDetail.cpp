/*
 * Answers the account detail window by asking the document, its settings and the credit-limit
 * processor on each call. The processor is reached through the risk services, which may be null,
 * so the credit queries test both links and answer false, null or 0 when either is missing.
 */
#include "app/ui/frame/FrameAccountDetail.h"

#include "app/document/BarDoc.h"
#include "app/document/BaseCurrencySwitch.h"
#include "app/foundation/DocumentSettingsValue.h"
#include "app/foundation/FoundationHost.h"
#include "app/foundation/SymbolUtil.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/positions/CreditLimitProcessor.h"
#include "app/positions/options/PMAReportServices.h"

namespace qel {

bool FrameAccountDetail::IsMyAccount(const std::string &name) {
  return m_doc.IsMyCustomer(name) || m_doc.IsMyAllocationAccount(name);
}

bool FrameAccountDetail::IsKnownAccount(const std::string &name) { return m_doc.IsKnownAccount(name); }

std::string FrameAccountDetail::BaseCurrency() { return m_doc.BaseCurrency().Get(); }

double FrameAccountDetail::CurrencyRate(const std::string &from, const std::string &to) {
  return GetCurrencyConversionRate(&m_foundation, from, to, 0);
}

// The station-wide switch comes first: with enablePMA off no account qualifies, whatever its
// record says. An account without a customer record does not qualify either.
bool FrameAccountDetail::IsPortfolioMarginAccount(const std::string &account) {
  if (!m_settings.enablePMA)
    return false;
  const CustomerRecord *record = m_doc.FindKtwCustomer(account);
  return record && record->riskAnalysis;
}

bool FrameAccountDetail::HasCreditProcessor() { return m_risk && m_risk->GetCreditLimitProcessor(); }

dov::CTarv6Account *FrameAccountDetail::FindServerAccount(const std::string &name) {
  CCreditLimitProcessor *processor = m_risk ? m_risk->GetCreditLimitProcessor() : nullptr;
  // An empty name is answered with null and is not looked up.
  return processor && !name.empty() ? m_risk->FindCreditAccount(*processor, name) : nullptr;
}

plat::FileTime FrameAccountDetail::ServerTimeStamp() {
  CCreditLimitProcessor *processor = m_risk ? m_risk->GetCreditLimitProcessor() : nullptr;
  return processor ? processor->GetServerTimeStamp() : 0;
}

} // namespace qel
