#include "app/document/BarDoc.h"

#include <exception>

#include "app/document/OrderDocumentHooks.h"
#include "app/foundation/QelIniUpdater.h"
#include "app/orders/OptionExpiryDay.h"
#include "libdov/log/BugOut.h"

CBarDoc::CBarDoc() = default;
CBarDoc::~CBarDoc() = default;

int64_t CBarDoc::GetClockSkew() const {
  if (m_measuredSkew != -1) return m_measuredSkew;
  if (m_configuredSkew != -1) return m_configuredSkew;
  return 0;
}

bool CBarDoc::DispatchQelIniMessage(const std::string& message) {
  if (!IsQelIniMessage(message)) return false;
  if (!m_pQelIniUpdater) {
    BugOutLog(2, "QelIniUpdater", __LINE__, "CBarDoc::DispatchQelIniMessage() No updater before logon; update dropped");
    return true;
  }
  // A pushed update must never take the session down.
  try {
    m_pQelIniUpdater->ParseUpdate(message);
  } catch (const std::exception& e) {
    BugOutLog(1, "QelIniUpdater", __LINE__, "CBarDoc::DispatchQelIniMessage() !!!Catch!!! %s", e.what());
  } catch (...) {
    BugOutLog(1, "QelIniUpdater", __LINE__, "CBarDoc::DispatchQelIniMessage() !!!Catch!!!");
  }
  return true;
}

// --- orders: order-data record ---
void CBarDoc::FillOptionExpiryDay(OrderData* order, dov::ZovevOrder* record, dov::ZovevAdmin* admin,
                                  dov::ZovevReport* report) {
  ::FillOptionExpiryDay(m_securities.get(), order, record, admin, report);
}
// --- end orders: order-data record ---

// --- orders: order object and collections ---

void CBarDoc::OnOrderQuantityChange(DotOrder* order, int32_t change) {
  if (m_orderHooks && order) m_orderHooks->OnOrderQuantityChange(*order, change);
}

void CBarDoc::OnOrderCancelledChange(DotOrder* order, int32_t change) {
  if (m_orderHooks && order) m_orderHooks->OnOrderCancelledChange(*order, change);
}

bool CBarDoc::IsExecutionOnlyAccount(const std::string& branch) const {
  return m_orderHooks && m_orderHooks->IsExecutionOnlyAccount(branch);
}

void CBarDoc::MoveOrderExposure(DotOrder* order, const std::string& account, bool replacing) {
  if (m_orderHooks && order) m_orderHooks->MoveOrderExposure(*order, account, replacing);
}

bool CBarDoc::IsKnownAccount(const std::string& account) const {
  return m_orderHooks && m_orderHooks->IsKnownAccount(account);
}

// --- end orders: order object and collections ---
