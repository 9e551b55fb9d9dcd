/*
 * Fills the role bundle a basket dialogs desk is constructed with, by looking up each role by its
 * type in one document's module registry. A test can then build the desk straight from a document.
 */
#pragma once
// Tests: the basket desks' roles as a document's modules offer them.
#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/foundation/BaseCurrencyListeners.h"
#include "app/foundation/BranchOwnership.h"
#include "app/foundation/CustomerChoices.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/FoundationHost.h"
#include "app/marketdata/QuoteSources.h"
#include "app/orders/MainOrderBook.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/AccountChecks.h"
#include "app/orders/transmission/OrderTransmission.h"
#include "app/positions/CreditServerState.h"
#include "app/tools/baskets/BasketDeskDocument.h"
#include "app/tools/baskets/BasketEngineSource.h"
#include "app/tools/baskets/BasketOrderCommand.h"
#include "app/tools/windows/BasketDeskRoles.h"

namespace qel {

inline BasketDeskRoles BasketDeskRolesOf(CBarDoc &doc) {
  DocumentModules &m = doc.Modules();
  // Every role but the last two is dereferenced here, so the document must already have those
  // modules when this is called. The basket engine source and the basket order command go in as
  // the pointers Find returned. Designated initializers must follow the member order of
  // BasketDeskRoles, so reordering its fields means reordering this list.
  return {.quotes = *m.Find<QuoteSources>(),
          .foundation = *m.Find<FoundationHost>(),
          .station = *m.Find<StationRole>(),
          .settings = m.Find<StationRole>()->Settings(),
          .branches = *m.Find<BranchOwnership>(),
          .credit = *m.Find<CreditServerState>(),
          .appliers = *m.Find<OrderAppliers>(),
          .accounts = *m.Find<AccountChecks>(),
          .customers = *m.Find<CustomerChoices>(),
          .transmission = *m.Find<OrderTransmission>(),
          .orders = *m.Find<MainOrderBook>(),
          .router = *m.Find<RouterRole>(),
          .document = *m.Find<BasketDeskDocument>(),
          .currencyListeners = *m.Find<BaseCurrencyListeners>(),
          .baskets = m.Find<BasketEngineSource>(),
          .basketOrder = m.Find<BasketOrderCommand>()};
}

} // namespace qel
