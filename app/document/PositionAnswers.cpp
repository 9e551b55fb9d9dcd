#include "app/document/PositionAnswers.h"

#include "app/document/BarDocState.h"
#include "app/document/CommandsModule.h"
#include "app/document/SendPathAnswers.h"
#include "app/foundation/DocAccess.h"
#include "app/foundation/SymbolUtil.h"
#include "app/orders/transmission/AccountChecks.h"
#include "app/orders/transmission/PositionUpdates.h"
#include "app/positions/PositionsModule.h"
#include "libdov/log/BugOut.h"

namespace qel {

namespace {
constexpr const char *kSource = "BarDoc.cpp";
}

PositionAnswers::PositionAnswers(CBarDoc::State &doc) : m_doc(doc), m_securityFacts(doc.GetSecurities()) {}

std::string PositionAnswers::GetTraderId() const { return m_doc.GetTraderName(); }

std::string PositionAnswers::GetUserBranch() const { return m_doc.GetBranch(); }

bool PositionAnswers::IsHouseDeskBranch() const {
  const std::string branch = m_doc.GetBranch();
  return branch == "BQZ" || branch == "QWD";
}

double PositionAnswers::GetCurrencyConversionRate(const std::string &from, const std::string &to) const {
  return qel::GetCurrencyConversionRate(m_doc.m_side, from, to, 0);
}

SecurityFactsSource *PositionAnswers::GetSecurityFacts() {
  if (m_facts)
    return m_facts;
  m_securityFacts.SetSecurities(m_doc.GetSecurities());
  return &m_securityFacts;
}

bool PositionAnswers::AreNotificationsOn() const { return true; }

bool PositionAnswers::AreAllocationsShown() const { return m_doc.m_positionsModule->Settings().showAllocations; }

bool PositionAnswers::IsCostOfPositionEnabled() const {
  return m_doc.m_positionsModule->Settings().costOfPositionEnabled;
}

double PositionAnswers::GetWarningShare() const { return m_doc.m_positionsModule->WarningShare(); }

bool PositionAnswers::IsRiskCustomer(const std::string &) { return false; }

void PositionAnswers::AddCustomerToLists(const std::string &account, bool forced) {
  m_doc.m_commands->Checks().AddCustomerToLists(account, forced);
}

std::string PositionAnswers::GetProfitLossCurrency() const { return {}; }

RiskPriceCache *PositionAnswers::GetRiskPriceCache() { return nullptr; }

void PositionAnswers::SendNoticeText(const std::string &element) {
  if (!m_doc.m_sendPathAnswers->SendToOrderRouter("NOTICE", 'X', element))
    BugOutLog(1, kSource, __LINE__, "CustomerPositionCollection notice not sent");
}

void PositionAnswers::RefreshProfitLossWindows(const std::string &account, int flag) {
  if (m_doc.m_positionWindows)
    m_doc.m_positionWindows->RefreshCustomerProfitLoss(account, flag);
}

} // namespace qel
