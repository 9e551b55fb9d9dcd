#pragma once
// The option spreads' views over a test's document, built on the roles the
// spreads' window area finds at connect (the document's modules'), for the
// tests of the frame's windows that read them.
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/foundation/CustomerChoices.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/TraderRights.h"
#include "app/marketdata/QuoteSources.h"
#include "app/orders/transmission/AccountChecks.h"
#include "app/positions/BatchCreditChecker.h"
#include "app/positions/CreditServerState.h"
#include "app/positions/CreditSessionLink.h"
#include "app/trading/spreads/SpreadCollectionSource.h"
#include "app/trading/windows/SpreadStationViews.h"

namespace qel {

template <class Role> Role &SpreadStationRole(DocumentModules &modules) {
  if (Role *role = modules.Find<Role>())
    return *role;
  throw std::logic_error(std::string("the test's document offers no ") + typeid(Role).name());
}

inline SpreadStationViews::Roles SpreadStationRolesOf(CBarDoc &doc) {
  DocumentModules &modules = doc.Modules();
  StationRole &station = SpreadStationRole<StationRole>(modules);
  return {.quotes = SpreadStationRole<QuoteSources>(modules),
          .send = SpreadStationRole<SendRole>(modules),
          .station = station,
          .lists = station,
          .rights = SpreadStationRole<TraderRights>(modules),
          .checks = SpreadStationRole<AccountChecks>(modules),
          .appliers = SpreadStationRole<ApplierRole>(modules),
          .credit = SpreadStationRole<CreditSessionLink>(modules),
          .creditServer = SpreadStationRole<CreditServerState>(modules),
          .choices = SpreadStationRole<CustomerChoices>(modules),
          .spreads = modules.Find<SpreadCollectionSource>(),
          .batch = modules.Find<BatchCreditChecker>()};
}

} // namespace qel
