#pragma once
// The stock tickets' roles as the program's window area finds them: from
// the document's roles the frame hands the areas (FindWindowAreaRoles).
#include "app/foundation/CustomerChoices.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/HotKeyOrders.h"
#include "app/foundation/StockWindowDefaults.h"
#include "app/marketdata/QuoteSources.h"
#include "app/orders/transmission/AccountChecks.h"
#include "app/trading/windows/StockTicketRoles.h"
#include "app/ui/context/WindowContext.h"

namespace qel::testing_roles {

inline StockTicketRoles StockTicketRolesOf(const ViewSet &roles) {
  return {.quotes = *roles.Find<QuoteSources>(),
          .appliers = *roles.Find<ApplierRole>(),
          .station = *roles.Find<StationRole>(),
          .send = *roles.Find<SendRole>(),
          .checks = roles.Find<AccountChecks>(),
          .defaults = roles.Find<StockWindowDefaults>(),
          .choices = roles.Find<CustomerChoices>(),
          .hotKeys = roles.Find<HotKeyOrders>()};
}

} // namespace qel::testing_roles
