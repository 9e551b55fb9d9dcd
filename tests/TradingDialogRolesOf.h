/*
 * Gathers, from one document's modules, the sets of roles that the trading dialogs and the
 * allocate-orders dialogs are built over, so a test can construct those dialogs itself on a
 * running program's document. Both functions look each module up by its type at the moment of the
 * call and keep nothing between calls.
 */
#pragma once
// Tests: the trading dialogs' roles as a document's modules offer them.
#include "app/blotter/logic/BlotterLogicSource.h"
#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/foundation/BranchOwnership.h"
#include "app/foundation/CustomerChoices.h"
#include "app/foundation/CustomerTradingRights.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/FoundationHost.h"
#include "app/foundation/TraderRights.h"
#include "app/marketdata/QuoteSources.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/MainOrderBook.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/OrderTransmission.h"
#include "app/orders/transmission/TradingDialogsDocument.h"
#include "app/tools/allocations/AllocationStoreSource.h"
#include "app/tools/baskets/BasketEngineSource.h"
#include "app/tools/lists/ListBooks.h"
#include "app/tools/windows/AllocateOrdersDialogs.h"
#include "app/trading/spreads/SpreadCollectionSource.h"
#include "app/trading/windows/TradingDialogs.h"
#include "app/ui/context/OrderEntryDocument.h"

namespace qel {

// The document must already hold a module for each role dereferenced here, so call this once the
// program has started.
inline TradingDialogRoles TradingDialogRolesOf(CBarDoc &doc) {
  DocumentModules &m = doc.Modules();
  // Blotter logic, baskets, lists and spreads are handed on as the pointers Find returned, with no
  // dereference here. Designated initializers must keep the order in which the struct declares its
  // fields, so a new role goes in at its declared place.
  return {.quotes = *m.Find<QuoteSources>(),
          .foundation = *m.Find<FoundationHost>(),
          .station = *m.Find<StationRole>(),
          .appliers = *m.Find<OrderAppliers>(),
          .customers = *m.Find<CustomerTradingRights>(),
          .choices = *m.Find<CustomerChoices>(),
          .branches = *m.Find<BranchOwnership>(),
          .rights = *m.Find<TraderRights>(),
          .quoteDisplay = doc.QuoteDisplay(),
          .send = *m.Find<SendRole>(),
          .transmission = *m.Find<OrderTransmission>(),
          .sends = *m.Find<OrderEntrySends>(),
          .document = *m.Find<TradingDialogsDocument>(),
          .mainOrders = m.Find<MainOrderBook>()->MainOrders(),
          .blotterLogic = m.Find<BlotterLogicSource>(),
          .baskets = m.Find<BasketEngineSource>(),
          .lists = m.Find<ListBooks>(),
          .spreads = m.Find<SpreadCollectionSource>()};
}

inline AllocateOrdersRoles AllocateOrdersRolesOf(CBarDoc &doc) {
  DocumentModules &m = doc.Modules();
  // Only the allocations stay a pointer; the main order book is dereferenced too, to reach
  // MainOrders().
  return {.station = *m.Find<StationRole>(),
          .branches = *m.Find<BranchOwnership>(),
          .trading = *m.Find<CustomerTradingRights>(),
          .appliers = *m.Find<OrderAppliers>(),
          .mainOrders = m.Find<MainOrderBook>()->MainOrders(),
          .allocations = m.Find<AllocationStoreSource>()};
}

} // namespace qel
