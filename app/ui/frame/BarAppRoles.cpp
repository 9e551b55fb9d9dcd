/*
 * Gathers what the frame needs from an open document into plain structs, so that its adapters work
 * with single roles and not with the whole document. Roles are looked up by type among the
 * document's modules: a required one that is absent throws, an optional one is handed on as a null
 * pointer. The strategy roles are cut from the set already gathered, without a second lookup. The
 * window areas get a live lookup instead of a filled struct, so that set leans on the document for
 * as long as it is asked.
 */
#include <stdexcept>
#include <string>
#include <typeindex>
#include <typeinfo>

#include "app/blotter/document/BlotterCurrentGroups.h"
#include "app/blotter/logic/BlotterLogicSource.h"
#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/OrderClassification.h"
#include "app/document/RouterLinks.h"
#include "app/document/StationMode.h"
#include "app/document/commands/ListCommands.h"
#include "app/document/commands/StrategyCommands.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/FoundationHost.h"
#include "app/foundation/TraderRights.h"
#include "app/marketdata/CurrentSecurityChoice.h"
#include "app/marketdata/QuoteSources.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/OrderDesk.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/OrderCommands.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "app/positions/CreditSessionLink.h"
#include "app/tools/allocations/AllocationStoreSource.h"
#include "app/tools/baskets/BasketEngineSource.h"
#include "app/tools/baskets/QuickBasketSend.h"
#include "app/tools/crosses/CrossView.h"
#include "app/tools/deskbook/DeskBookWindowSlots.h"
#include "app/tools/lists/ListBooks.h"
#include "app/tools/pairs/PairEngineSource.h"
#include "app/tools/strategy/StrategyManagerSource.h"
#include "app/trading/spreads/SpreadCollectionSource.h"
#include "app/ui/frame/FrameDocumentRoles.h"
#include "app/ui/frame/ProgramWindowAreas.h"

namespace qel {

namespace {

// Turns the pointer lookup into a reference for roles the frame cannot do without. Nothing here
// catches the exception, so a missing role stops the whole gathering and no half-filled struct
// gets out.
template <class Role> Role &Need(DocumentModules &modules) {
  if (Role *role = modules.Find<Role>())
    return *role;
  throw std::logic_error("the document offers no " + TypeName(typeid(Role)));
}

} // namespace

// The document must outlive the result, which refers to the document's own objects: the settings,
// for one, are the same object that doc.Settings() gives.
FrameDocumentRoles FindFrameDocumentRoles(CBarDoc &doc) {
  DocumentModules &modules = doc.Modules();
  // Initialisers run in the order written, so the first missing required role is the one named:
  // with QuoteSources and RouterLinks both absent, the error names QuoteSources. SendRole and
  // StationRole serve only as steps to the outbox and the settings. From blotterLogic on, each
  // entry comes from a plain Find and may be null, so test it before use.
  return FrameDocumentRoles{.quotes = Need<QuoteSources>(modules),
                            .router = Need<RouterLinks>(modules),
                            .outbox = Need<SendRole>(modules).Host().Outbox(),
                            .mode = Need<StationMode>(modules),
                            .currentSecurity = Need<CurrentSecurityChoice>(modules),
                            .credit = Need<CreditSessionLink>(modules),
                            .appliers = Need<OrderAppliers>(modules),
                            .foundation = Need<FoundationHost>(modules),
                            .commands = Need<OrderCommands>(modules),
                            .classification = Need<OrderClassification>(modules),
                            .rights = Need<TraderRights>(modules),
                            .mainOrders = doc.Desk().MainOrders(),
                            .session = doc.Session(),
                            .settings = Need<StationRole>(modules).Settings(),
                            .connection = doc.Connection(),
                            .quoteDisplay = doc.QuoteDisplay(),
                            .tables = doc.Tables(),
                            .pingRoutes = doc.PingRoutes(),
                            .pendingCrosses = doc.PendingCrosses(),
                            .blotterLogic = modules.Find<BlotterLogicSource>(),
                            .baskets = modules.Find<BasketEngineSource>(),
                            .basketSends = modules.Find<BasketSendSource>(),
                            .lists = modules.Find<ListBooks>(),
                            .spreads = modules.Find<SpreadCollectionSource>(),
                            .crosses = modules.Find<CrossView>(),
                            .deskBook = modules.Find<DeskBookWindowSlots>(),
                            .pairs = modules.Find<PairEngineSource>(),
                            .currentGroups = modules.Find<BlotterCurrentGroups>(),
                            .allocations = modules.Find<AllocationStoreSource>(),
                            .listCommands = modules.Find<ListCommands>(),
                            .strategies = modules.Find<StrategyManagerSource>(),
                            .drivers = modules.Find<DriverOrderMap>()};
}

// Lists, baskets, list commands, strategies and drivers may be null here and are passed on
// unchecked; classification and rights were required when the roles were gathered.
StrategyTrackables::Roles StrategyTrackableRoles(const FrameDocumentRoles &roles) {
  return StrategyTrackables::Roles{.lists = roles.lists,
                                   .baskets = roles.baskets,
                                   .currentList = roles.listCommands,
                                   .strategies = roles.strategies,
                                   .drivers = roles.drivers,
                                   .branches = roles.classification,
                                   .rights = roles.rights};
}

ViewSet FindWindowAreaRoles(CBarDoc &doc) {
  // Each role is found by its type where the document's modules offer it,
  // at the time it is asked for: a module offers each role it answers under
  // that role's own type.
  const DocumentModules &modules = doc.Modules();
  ViewSet roles;
  // The lambda refers to the document's modules themselves, not to this function's local name for
  // them, so it stays valid after the return but not after the document is gone.
  roles.Behind([&modules](std::type_index type) { return modules.Offered(type); });
  return roles;
}

} // namespace qel
