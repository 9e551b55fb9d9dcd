/*
 * Builds the order entry station and the stop dialogs' view from the document's roles, then offers
 * them to the other windows under the interfaces those ask for. Declare states up front what
 * Connect will look up and offer, so a change to one has to be carried into the other. The area
 * owns both objects; what it hands to the context are plain pointers into them.
 */
#include "app/trading/windows/OrderEntryWindowArea.h"

#include "app/foundation/DocumentRoles.h"
#include "app/foundation/FoundationHost.h"
#include "app/marketdata/QuoteSources.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/OrderCommandPorts.h"
#include "app/orders/transmission/OrderCommands.h"
#include "app/orders/transmission/OrderEntryDialogs.h"
#include "app/positions/CustomerPosition.h"
#include "app/trading/windows/OrderEntryStation.h"
#include "app/trading/windows/OrderEntryStopDialogs.h"
#include "app/ui/context/OrderBarSwitch.h"
#include "app/ui/context/OrderEntryDocument.h"
#include "app/ui/context/OrderEntryView.h"
#include "app/ui/controls/ControlKitView.h"

namespace qel {

namespace {
// Passed along with every required role lookup, to say who is asking.
constexpr const char *kOrderEntryAreaWindows = "the order entry's windows";
} // namespace

// Both are defined here and not in the header because the header only forward-declares the station
// and the stop dialogs' view, and a unique_ptr needs the complete type to delete what it holds.
OrderEntryWindowArea::OrderEntryWindowArea() = default;
OrderEntryWindowArea::~OrderEntryWindowArea() = default;

WindowAreaDeclaration OrderEntryWindowArea::Declare() const {
  // The roles are the ones Connect asks for with NeedRole, except the position collection, which
  // goes through FindRole. The needs are the ones it looks up with Find, and the offers match its
  // Offer calls one for one.
  return {.roles = Types<QuoteSources, OrderAppliers, FoundationHost, OrderCommands, StationRole, ApplierRole,
                         OrderEntryLookups, OrderEntrySends, CustomerPositionCollection>(),
          .needs = Types<OrderBarView, OrderEntryDialogs, OrderCommandDialogs, ControlKitView>(),
          .offers = Types<OrderEntryView, OrderEntryAccounts, OrderEntryStrategies, OrderEntryHandOff,
                          OrderEntryTicketChecks, RouteBoxes, StopOrderDialogView>(),
          .kinds = {}};
}

void OrderEntryWindowArea::Connect(WindowAreaContext &context) {
  // Looked up once because the same object serves the station as both its facts and its lists.
  StationRole &station = context.NeedRole<StationRole>(kOrderEntryAreaWindows);
  m_station = std::make_unique<OrderEntryStation>(
      OrderEntryStation::Roles{.quotes = context.NeedRole<QuoteSources>(kOrderEntryAreaWindows),
                               .appliers = context.NeedRole<OrderAppliers>(kOrderEntryAreaWindows),
                               .foundation = context.NeedRole<FoundationHost>(kOrderEntryAreaWindows),
                               .commands = context.NeedRole<OrderCommands>(kOrderEntryAreaWindows),
                               .facts = station,
                               .lists = station,
                               .customers = context.NeedRole<ApplierRole>(kOrderEntryAreaWindows),
                               .lookups = context.NeedRole<OrderEntryLookups>(kOrderEntryAreaWindows),
                               .sends = context.NeedRole<OrderEntrySends>(kOrderEntryAreaWindows)},
      OrderEntryStation::Links{.entryDialogs = context.Find<OrderEntryDialogs>(),
                               .commandDialogs = context.Find<OrderCommandDialogs>(),
                               .bar = context.Find<OrderBarView>(),
                               .positions = context.FindRole<CustomerPositionCollection>()});
  // Six interfaces, one object: a caller of any of them reaches the same station state. The
  // station must therefore exist before the first offer.
  context.Offer<OrderEntryView>(m_station.get());
  context.Offer<OrderEntryAccounts>(m_station.get());
  context.Offer<OrderEntryStrategies>(m_station.get());
  context.Offer<OrderEntryHandOff>(m_station.get());
  context.Offer<OrderEntryTicketChecks>(m_station.get());
  context.Offer<RouteBoxes>(m_station.get());
  // The trailing-stop and stop-order dialogs, opened by kind while they are
  // offered.
  m_stopDialogs = std::make_unique<OrderEntryStopDialogs>(context.NeedRole<OrderAppliers>(kOrderEntryAreaWindows),
                                                          context.NeedRole<OrderEntryLookups>(kOrderEntryAreaWindows),
                                                          context.NeedRole<QuoteSources>(kOrderEntryAreaWindows),
                                                          context.Find<ControlKitView>());
  context.Offer<StopOrderDialogView>(m_stopDialogs.get());
}

} // namespace qel
