/*
 * Picks out of one ViewSet the roles that the cross ticket station and the currency windows take,
 * so a test can build either bundle with a single call on the roles it got for the document.
 */
#pragma once
// The cross and currency windows' stations' roles as their window areas find
// them: from the document's roles the frame hands the areas
// (FindWindowAreaRoles).
#include "app/foundation/CustomerChoices.h"
#include "app/foundation/CustomerTradingRights.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/FoundationHost.h"
#include "app/marketdata/QuoteSources.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/conditional/ConditionalOrderManager.h"
#include "app/tools/windows/CrossTicketWindowStation.h"
#include "app/trading/windows/CurrencyWindowRoles.h"
#include "app/ui/context/WindowContext.h"

namespace qel::testing_roles {

// The set must hold the quotes, appliers, station and rights, because their lookups are
// dereferenced at once. The choices are passed on as the pointer that the lookup gives.
inline CrossTicketWindowStation::Roles CrossTicketRolesOf(const ViewSet &roles) {
  return {.quotes = *roles.Find<QuoteSources>(),
          .appliers = *roles.Find<OrderAppliers>(),
          .station = *roles.Find<StationRole>(),
          .rights = *roles.Find<CustomerTradingRights>(),
          .choices = roles.Find<CustomerChoices>()};
}

inline CurrencyWindowRoles CurrencyRolesOf(const ViewSet &roles) {
  // One StationRole serves as both the station and the lists below, so it is looked up once.
  StationRole &station = *roles.Find<StationRole>();
  return {.quotes = *roles.Find<QuoteSources>(),
          .appliers = *roles.Find<OrderAppliers>(),
          .customers = *roles.Find<ApplierRole>(),
          .station = station,
          .lists = station,
          .rights = *roles.Find<CustomerTradingRights>(),
          .foundation = *roles.Find<FoundationHost>(),
          .send = *roles.Find<SendRole>(),
          .choices = roles.Find<CustomerChoices>(),
          .conditional = roles.Find<ConditionalOrderManager>()};
}

} // namespace qel::testing_roles
