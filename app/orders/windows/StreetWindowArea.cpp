/*
 * Connects the street booking tickets to the rest of the station. Declare lists what they read and
 * offer, Connect builds one StreetBookingStation from it and offers that as the StreetBookingView,
 * and Close shuts the ticket windows and then drops the station. Without an order entry view no
 * station is built and nothing is offered.
 */
#include "app/orders/windows/StreetWindowArea.h"

#include "app/foundation/CustomerChoices.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/SettingsPageRoles.h"
#include "app/foundation/SymbolAccounts.h"
#include "app/marketdata/QuoteSources.h"
#include "app/orders/transmission/OrderEntryDialogs.h"
#include "app/orders/windows/OrderWindowKinds.h"
#include "app/orders/windows/StreetBookingStation.h"
#include "app/orders/windows/StreetBookingWindows.h"
#include "app/trading/spreads/SpreadTicketViews.h"
#include "app/ui/context/OrderEntryView.h"
#include "libdov/log/BugOut.h"

namespace qel {

namespace {
constexpr const char *kStreetAreaWindows = "the street booking tickets";
} // namespace

StreetWindowArea::StreetWindowArea() = default;
// Defined here, where the include makes StreetBookingStation a complete type, as destroying an
// owned station requires.
StreetWindowArea::~StreetWindowArea() = default;

WindowAreaDeclaration StreetWindowArea::Declare() const {
  // The area registers the order windows' folder's kinds, the tickets' among
  // them, and offers what the tickets read.
  return {.roles = Types<StationRole, ApplierRole, QuoteSources, CustomerChoices, SettingsPageTables, SymbolAccounts>(),
          .needs = Types<OrderEntryView, SpreadTicketStation, SpreadTicketCreditEngine, OrderEntryDialogs>(),
          .offers = Types<StreetBookingView>(),
          .kinds = RegisterOrderWindows};
}

void StreetWindowArea::Connect(WindowAreaContext &context) {
  AreaWindows &windows = context.Windows();
  // Kept before the early return below, so Close can reach the windows even when no station was
  // built.
  m_windows = &windows;
  OrderEntryView *entry = context.Find<OrderEntryView>();
  if (!entry) {
    BugOutLog(1, "QEL", __LINE__, "StreetWindowArea: no order bar view; no street booking ticket opens");
    return;
  }
  // The entry view is dereferenced here, hence the check above. The trading dialogs are looked up
  // at each call instead of once.
  m_station = std::make_unique<StreetBookingStation>(
      StreetBookingStation::Roles{.station = context.NeedRole<StationRole>(kStreetAreaWindows),
                                  .lists = context.NeedRole<StationRole>(kStreetAreaWindows),
                                  .appliers = context.NeedRole<ApplierRole>(kStreetAreaWindows),
                                  .quotes = context.NeedRole<QuoteSources>(kStreetAreaWindows),
                                  .choices = context.FindRole<CustomerChoices>(),
                                  .tables = context.FindRole<SettingsPageTables>(),
                                  .symbolAccounts = context.FindRole<SymbolAccounts>()},
      StreetBookingStation::Links{.entry = RolesOf(*entry),
                                  .spreads = context.Find<SpreadTicketStation>(),
                                  .engine = context.Find<SpreadTicketCreditEngine>(),
                                  // The trading dialogs may be offered after the areas connect.
                                  .dialogs = [&windows] { return windows.FindOffered<OrderEntryDialogs>(); }});
  // Offered as a plain pointer; m_station keeps the ownership.
  context.Offer<StreetBookingView>(m_station.get());
}

void StreetWindowArea::Close() {
  // The windows close before the station drops, so it is still up while the tickets go away.
  if (m_windows)
    for (const char *kind : kStreetBookingKinds)
      m_windows->CloseByKind(kind);
  if (m_station)
    m_station->Drop();
}

} // namespace qel
