/*
 * Connects the allocation and cross change dialogs to the rest of the program. Declare names the
 * roles and the view wanted and the interface offered; Connect then fetches them from the context,
 * builds one station over them and offers it to the trading dialogs. The area owns the station, so
 * what it offers lasts no longer than the area does.
 */
#include "app/tools/windows/ToolDialogsWindowArea.h"

#include <stdexcept>
#include <string>

#include "app/blotter/logic/BlotterLogicSource.h"
#include "app/foundation/BranchOwnership.h"
#include "app/foundation/CustomerTradingRights.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/TraderRights.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/MainOrderBook.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/tools/allocations/AllocationStoreSource.h"
#include "app/tools/crosses/CrossAccountChange.h"
#include "app/tools/crosses/CrossView.h"
#include "app/tools/windows/TradingToolDialogsStation.h"

namespace qel {

namespace {
constexpr const char *kToolDialogsAreaWindows = "the tool dialogs";
} // namespace

// Constructor and destructor are defined here because the header only forward-declares the
// station, and unique_ptr needs the complete type to delete it.
ToolDialogsWindowArea::ToolDialogsWindowArea() = default;
ToolDialogsWindowArea::~ToolDialogsWindowArea() = default;

WindowAreaDeclaration ToolDialogsWindowArea::Declare() const {
  // The list covers the roles Connect requires and also those it merely looks for, so a role newly
  // fetched there belongs here too.
  return {.roles = Types<StationRole, BranchOwnership, CustomerTradingRights, OrderAppliers, MainOrderBook,
                         AllocationStoreSource, TraderRights, CrossView, CrossSelection, CrossAccountChangeSource,
                         BlotterLogicSource>(),
          .needs = Types<CustomerDialogView>(),
          .offers = Types<TradingToolDialogs>(),
          .kinds = {}};
}

void ToolDialogsWindowArea::Connect(WindowAreaContext &context) {
  const char *who = kToolDialogsAreaWindows;
  CustomerDialogView *customers = context.Find<CustomerDialogView>();
  // The view is passed on as a reference below, so a null one has to stop the connect here.
  if (!customers)
    throw std::logic_error(std::string(who) + " find no view of the trader's customers");
  // Roles fetched with NeedRole are used as references. Those fetched with FindRole stay pointers
  // and may be null: without the account change role, for example, the cross change question
  // returns an empty result.
  m_station = std::make_unique<TradingToolDialogsStation>(
      context.Services(),
      TradingToolDialogsStation::Roles{.allocations = {.station = context.NeedRole<StationRole>(who),
                                                       .branches = context.NeedRole<BranchOwnership>(who),
                                                       .trading = context.NeedRole<CustomerTradingRights>(who),
                                                       .appliers = context.NeedRole<OrderAppliers>(who),
                                                       .mainOrders = context.NeedRole<MainOrderBook>(who).MainOrders(),
                                                       .allocations = context.FindRole<AllocationStoreSource>()},
                                       .rights = context.NeedRole<TraderRights>(who),
                                       .crosses = context.FindRole<CrossView>(),
                                       .crossSelection = context.FindRole<CrossSelection>(),
                                       .crossChanges = context.FindRole<CrossAccountChangeSource>(),
                                       .blotterLogic = context.FindRole<BlotterLogicSource>()},
      context.Owner(), *customers);
  // Only a plain pointer is offered; m_station keeps the ownership.
  context.Offer<TradingToolDialogs>(m_station.get());
}

} // namespace qel
