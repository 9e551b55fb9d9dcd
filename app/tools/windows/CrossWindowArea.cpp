/*
 * Builds what the stock and option cross tickets and the cross import window work from, and offers
 * it to the window context. Declare lists what is read and offered and passes RegisterCrossWindows
 * along as the function that registers the kinds; Connect then builds the stations from those
 * roles and views and keeps them in the area's members. The tickets depend on a CrossView being
 * found, while the import is built without one. Close shuts the open tickets and does nothing if
 * Connect never made their list.
 */
#include "app/tools/windows/CrossWindowArea.h"

#include "app/foundation/CustomerChoices.h"
#include "app/foundation/CustomerTradingRights.h"
#include "app/foundation/DocumentRoles.h"
#include "app/marketdata/QuoteSources.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/AccountChecks.h"
#include "app/orders/transmission/DeskNotices.h"
#include "app/positions/CreditServerState.h"
#include "app/tools/crosses/CrossImportView.h"
#include "app/tools/crosses/CrossView.h"
#include "app/tools/windows/CrossImportWindowStation.h"
#include "app/tools/windows/CrossTicketWindowStation.h"
#include "app/tools/windows/CrossTickets.h"
#include "app/tools/windows/ImportCrossDlg.h"
#include "app/trading/windows/OptionSpreadOrder.h"
#include "app/ui/context/OrderBarSwitch.h"
#include "app/ui/context/OrderEntryView.h"
#include "app/ui/controls/ControlKitView.h"
#include "libdov/log/BugOut.h"

namespace qel {

namespace {
// Goes with every NeedRole call in Connect. The Find and FindRole calls take no such text, and
// their results can be null.
constexpr const char *kCrossAreaWindows = "the cross windows";
} // namespace

void RegisterCrossWindows(WindowKinds &kinds) {
  RegisterCrossTicketWindows(kinds);
  RegisterImportCrossWindow(kinds);
}

// Defined here because the header only forward declares the station classes, and unique_ptr needs
// their complete types to destroy them.
CrossWindowArea::CrossWindowArea() = default;
CrossWindowArea::~CrossWindowArea() = default;

// These lists have to stay in step with Connect: each role, view and offer it handles is named
// below. CrossView stands under both roles and offers because Connect takes it as a role and then
// offers the same object as a view.
WindowAreaDeclaration CrossWindowArea::Declare() const {
  // The area registers its kinds and offers what they read.
  return {.roles = Types<QuoteSources, OrderAppliers, ApplierRole, StationRole, SendRole, CustomerTradingRights,
                         CustomerChoices, AccountChecks, CreditServerState, DeskNoticeSender, CrossView>(),
          .needs = Types<SpreadTicketWindowView, OrderEntryView, OrderBarSwitch, ControlKitView>(),
          .offers = Types<CrossTicketView, CrossTicketWindows, CrossImportStation, CrossView>(),
          .kinds = RegisterCrossWindows};
}

void CrossWindowArea::Connect(WindowAreaContext &context) {
  SpreadTicketWindowView *spreads = context.Find<SpreadTicketWindowView>();
  OrderEntryView *entry = context.Find<OrderEntryView>();
  // Both views are dereferenced for either station, so a null one ends the connect before anything
  // is built or offered.
  if (!spreads || !entry) {
    BugOutLog(1, "QEL", __LINE__, "CrossWindowArea: no spread or order bar views; no cross window opens");
    return;
  }
  StationRole &station = context.NeedRole<StationRole>(kCrossAreaWindows);
  QuoteSources &quotes = context.NeedRole<QuoteSources>(kCrossAreaWindows);
  OrderAppliers &appliers = context.NeedRole<OrderAppliers>(kCrossAreaWindows);

  // The cross tickets, opened by kind, send through the crosses module's
  // whole-cross send; the order bar is off while one is open.
  if (CrossView *crosses = context.FindRole<CrossView>()) {
    // The customer choices, the kit and the bar switch go in as the lookups returned them, null
    // included; none of them stops the tickets from being built.
    m_tickets = std::make_unique<CrossTicketWindowStation>(
        context.Services(),
        CrossTicketWindowStation::Roles{.quotes = quotes,
                                        .appliers = appliers,
                                        .station = station,
                                        .rights = context.NeedRole<CustomerTradingRights>(kCrossAreaWindows),
                                        .choices = context.FindRole<CustomerChoices>()},
        CrossTicketWindowStation::Links{.spreads = *spreads,
                                        .entry = RolesOf(*entry),
                                        .crosses = *crosses,
                                        .kit = context.Find<ControlKitView>(),
                                        .bar = context.Find<OrderBarSwitch>()});
    m_openTickets = std::make_unique<CrossTicketWindows>();
    // The context gets raw pointers while the area's members keep ownership, so the offered
    // objects last no longer than the area does.
    context.Offer<CrossTicketView>(m_tickets.get());
    context.Offer<CrossTicketWindows>(m_openTickets.get());
    // The cross windows draw ids and send whole crosses through it.
    context.Offer<CrossView>(crosses);
  }

  // The cross import of command 21251 reads the document through the same
  // views and sends its legs through the bar's send path.
  m_import = std::make_unique<CrossImportWindowStation>(
      CrossImportWindowStation::Roles{.quotes = quotes,
                                      .appliers = appliers,
                                      .customers = context.NeedRole<ApplierRole>(kCrossAreaWindows),
                                      .station = station,
                                      .send = context.NeedRole<SendRole>(kCrossAreaWindows),
                                      .checks = context.NeedRole<AccountChecks>(kCrossAreaWindows),
                                      .creditServer = context.NeedRole<CreditServerState>(kCrossAreaWindows),
                                      .notices = context.NeedRole<DeskNoticeSender>(kCrossAreaWindows)},
      *spreads, RolesOf(*entry));
  // This stands outside the CrossView block, so the import is offered even when no ticket station
  // was built.
  context.Offer<CrossImportStation>(m_import.get());
}

void CrossWindowArea::Close() {
  // The open tickets close before the roles they read.
  if (m_openTickets)
    m_openTickets->CloseAll();
}

} // namespace qel
