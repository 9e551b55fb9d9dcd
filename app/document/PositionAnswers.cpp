/*
 * Answers the questions the positions ask by passing each one to the role that holds the data:
 * identity, currencies, quotes, customer records or outlets. The quote side can change while this
 * object lives, so the securities collection and the option processor are looked up again at the
 * time of use instead of being kept. The module pointer and the risk cache arrive through setters
 * after construction, and the answers drawn from the module need its pointer to be set first.
 */
#include "app/document/PositionAnswers.h"

#include "app/foundation/DocAccess.h"
#include "app/foundation/FoundationHost.h"
#include "app/foundation/SymbolUtil.h"
#include "app/marketdata/QuoteProcessorsModule.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/PositionUpdates.h"
#include "app/positions/PositionsModule.h"
#include "libdov/log/BugOut.h"

namespace qel {

namespace {
constexpr const char *kPositionAnswersSource = "BarDoc.cpp";
}

PositionAnswers::PositionAnswers(Roles roles)
    : m_roles(roles), m_securityFacts(roles.quotes.GetSecurities(), [this](const std::string &root) {
        // Looked up on each call because the option processor may be made or dropped later;
        // without one the root's stock value is 0. The lambda holds this object's address, so the
        // object must stay where it was built.
        COptionFutureQuoteProcessor *options = m_roles.quotes.Option();
        return options ? options->GetRootStockValue(root) : 0.0;
      }) {}

std::string PositionAnswers::GetTraderId() const { return m_roles.identity.GetTraderName(); }

std::string PositionAnswers::GetUserBranch() const { return m_roles.identity.GetBranch(); }

// The qualification reaches the free function; unqualified, the name would find this member
// instead. The conversion rate below needs it for the same reason.
bool PositionAnswers::IsHouseDeskBranch() const { return qel::IsHouseDeskBranch(m_roles.identity.GetBranch()); }

double PositionAnswers::GetCurrencyConversionRate(const std::string &from, const std::string &to) const {
  return qel::GetCurrencyConversionRate(&m_roles.currencies, from, to, 0);
}

SecurityFactsSource *PositionAnswers::GetSecurityFacts() {
  // A source set in m_facts takes precedence. Otherwise the collection is handed over again on
  // each call, since the quotes module can replace it and the earlier pointer would then dangle.
  if (m_facts)
    return m_facts;
  m_securityFacts.SetSecurities(m_roles.quotes.GetSecurities());
  return &m_securityFacts;
}

bool PositionAnswers::AreNotificationsOn() const { return true; }

// Reads through m_module without a null check, so SetModule must have been called first. The cost
// and warning share answers have the same precondition.
bool PositionAnswers::AreAllocationsShown() const { return m_module->Settings().showAllocations; }

bool PositionAnswers::IsCostOfPositionEnabled() const { return m_module->Settings().costOfPositionEnabled; }

double PositionAnswers::GetWarningShare() const { return m_module->WarningShare(); }

// Every account record takes part in the risk analysis (the account
// attributes always set the flag, and a record is made with it set); an
// account the document keeps no record of yet is read as such a record
// would be made.
bool PositionAnswers::IsRiskCustomer(const std::string &account) {
  // An empty account is refused before the lookup, as the fallback below would otherwise report it
  // as a risk customer.
  if (account.empty())
    return false;
  const CustomerRecord *record = m_roles.customer ? m_roles.customer(account) : nullptr;
  return record ? record->riskAnalysis : true;
}

void PositionAnswers::AddCustomerToLists(const std::string &account, bool forced) {
  m_roles.outlets.AddCheckedCustomer(account, forced);
}

std::string PositionAnswers::GetProfitLossCurrency() const { return {}; }

RiskPriceCache *PositionAnswers::GetRiskPriceCache() { return m_riskCache; }

// The caller gets no result; a notice that could not be sent shows only in the log.
void PositionAnswers::SendNotice(dov::NoticeMessage &notice) {
  if (!m_roles.outlets.SendNotice(notice))
    BugOutLog(1, kPositionAnswersSource, __LINE__, "CustomerPositionCollection notice not sent");
}

void PositionAnswers::RefreshProfitLossWindows(const std::string &account, int flag) {
  if (PositionWindows *windows = m_roles.outlets.AccountWindows())
    windows->RefreshCustomerProfitLoss(account, flag);
}

} // namespace qel
