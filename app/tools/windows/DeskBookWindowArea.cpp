/*
 * Wires the desk book's windows into the program: it declares what the area reads and offers,
 * builds the stations in Connect and winds them down in Close. The currency booking station is
 * built first and needs no desk book; the book window, request list and desk actions follow only
 * when there is one. The stations hold references and plain pointers to one another, so the order
 * in which Connect builds them and Close lets go of them matters.
 */
#include "app/tools/windows/DeskBookWindowArea.h"

#include <stdexcept>
#include <string>

#include "app/foundation/CustomerChoices.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/FoundationHost.h"
#include "app/foundation/PropAccountList.h"
#include "app/foundation/windows/CustomerAccountCheck.h"
#include "app/marketdata/QuoteSources.h"
#include "app/orders/MainOrderBook.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/OrderCommands.h"
#include "app/positions/BatchCreditChecker.h"
#include "app/positions/CreditSessionLink.h"
#include "app/tools/crosses/CrossView.h"
#include "app/tools/deskbook/BookActions.h"
#include "app/tools/deskbook/DeskBookWindowSlots.h"
#include "app/tools/windows/BookDeskActions.h"
#include "app/tools/windows/BookFxTradeStation.h"
#include "app/tools/windows/BookOrders.h"
#include "app/tools/windows/DeskBookActionsStation.h"
#include "app/tools/windows/DeskBookNotifyStation.h"
#include "app/tools/windows/DeskBookOrdersStation.h"
#include "app/trading/windows/BookFxTrade.h"
#include "app/trading/windows/CancelDialogs.h"
#include "app/ui/context/BlotterOrderFilters.h"
#include "app/ui/context/OrderBarSwitch.h"
#include "app/ui/context/OrderEntryView.h"
#include "app/ui/context/PointNClickOpening.h"
#include "app/ui/context/WindowRequest.h"
#include "platform/ui/kernel/WindowServices.h"

namespace qel {

namespace {
constexpr const char *kDeskBookWindows = "the desk book's windows";
} // namespace

// Handed to the window system as the declaration's kinds function, so both kinds are registered
// whether or not a desk book turns up in Connect.
void RegisterDeskBookWindows(WindowKinds &kinds) {
  RegisterBookOrdersWindow(kinds);
  RegisterBookFxTradeWindow(kinds);
}

DeskBookWindowArea::DeskBookWindowArea() = default;
// Defined here, where the headers of the station classes are included, because destroying the
// members needs their complete types.
DeskBookWindowArea::~DeskBookWindowArea() = default;

// These lists must stay in step with Connect: each type fetched or offered there is named here.
// Being listed does not make a type mandatory. Those fetched with NeedRole are required, while
// those fetched with Find or FindRole may be null and are handed on that way.
WindowAreaDeclaration DeskBookWindowArea::Declare() const {
  // The area registers the book window's and the currency booking's kinds
  // and offers what they read.
  return {.roles = Types<DeskBookWindowSlots, FoundationHost, MainOrderBook, QuoteSources, OrderAppliers, OrderCommands,
                         StationRole, PointNClickOpening, PropAccountList, CrossView, ApplierRole, SendRole,
                         CustomerChoices, CreditSessionLink, BatchCreditChecker>(),
          .needs = Types<BlotterOrderFilters, OrderEntryAccounts, OrderEntryHandOff, OrderEntryTicketChecks,
                         OrderBarSwitch, CancelDialogView, CustomerDialogView>(),
          .offers = Types<BookOrdersWindows, BookOrdersStation, BookOrdersModel, BookRequestList, BookOrderActions,
                          FxBookingView>(),
          .kinds = RegisterDeskBookWindows};
}

void DeskBookWindowArea::Connect(WindowAreaContext &context) {
  // NeedRole yields a reference the stations can keep without a check, whereas the results of Find
  // and FindRole are passed on as pointers that may be null.
  FoundationHost &foundation = context.NeedRole<FoundationHost>(kDeskBookWindows);
  StationRole &station = context.NeedRole<StationRole>(kDeskBookWindows);
  // The currency booking window (command 20433) books through the order
  // bar's send path, its order bar off while it is open.
  m_fxBooking = std::make_unique<BookFxTradeStation>(
      BookFxTradeStation::Roles{.foundation = foundation,
                                .quotes = context.NeedRole<QuoteSources>(kDeskBookWindows),
                                .customers = context.NeedRole<ApplierRole>(kDeskBookWindows),
                                .station = station,
                                .send = context.NeedRole<SendRole>(kDeskBookWindows),
                                .choices = context.FindRole<CustomerChoices>(),
                                .credit = context.FindRole<CreditSessionLink>(),
                                .creditServer = context.FindRole<BatchCreditChecker>(),
                                .accounts = context.Find<OrderEntryAccounts>(),
                                .entry = context.Find<OrderEntryHandOff>(),
                                .checks = context.Find<OrderEntryTicketChecks>(),
                                .orderBar = context.Find<OrderBarSwitch>()});
  // Offered before the desk book is looked up, so currency booking is available on a station
  // without one.
  context.Offer<FxBookingView>(m_fxBooking.get());
  // Without the desk book's slots the area stops here: m_orders, m_notify and m_actions stay null,
  // which is why Close tests the first two before using them.
  DeskBookWindowSlots *desk = context.FindRole<DeskBookWindowSlots>();
  if (desk == nullptr)
    return;
  MainOrderBook &orders = context.NeedRole<MainOrderBook>(kDeskBookWindows);
  OrderAppliers &appliers = context.NeedRole<OrderAppliers>(kDeskBookWindows);
  AreaWindows &windows = context.Windows();
  // Kept for Close, which gets no context of its own and needs the window registry.
  m_services = &context.Services();
  auto *pointNClick = context.FindRole<PointNClickOpening>();
  // The desk's book window: made hidden by the first book message, shown by
  // the Tools menu's "QELbook...".
  m_orders = std::make_unique<DeskBookOrdersStation>(
      DeskBookOrdersStation::Roles{.foundation = foundation,
                                   .orders = orders,
                                   .quotes = context.NeedRole<QuoteSources>(kDeskBookWindows),
                                   .desk = *desk,
                                   .windows = windows,
                                   .blotter = context.Find<BlotterOrderFilters>()});
  // The request list the book window passes requests on to; an accepted
  // option order opens its chain window through the document's openers.
  m_notify = std::make_unique<DeskBookNotifyStation>(
      context.Services(), DeskBookNotifyStation::Roles{.foundation = foundation,
                                                       .appliers = appliers,
                                                       .commands = context.NeedRole<OrderCommands>(kDeskBookWindows),
                                                       .station = station,
                                                       .desk = *desk,
                                                       .windows = windows,
                                                       .book = m_orders->Windows()});
  // The same opener, possibly null, goes to both the request list and the desk actions. With null
  // the request list falls back to the order bar.
  m_notify->SetPointNClickOpening(pointNClick);
  context.Offer<BookRequestList>(m_notify.get());
  // This is the address of a member of m_orders, and m_notify holds a reference to the same
  // object. So m_orders has to be built before m_notify and must not be replaced while the list is
  // in use.
  context.Offer<BookOrdersWindows>(&m_orders->Windows());
  context.Offer<BookOrdersStation>(m_orders.get());
  context.Offer<BookOrdersModel>(desk->Model());
  // The desk's actions on the window's orders, found by the window as it
  // is made.
  m_actions = std::make_unique<DeskBookActionsStation>(
      context.Services(), DeskBookActionsStation::Roles{.foundation = foundation,
                                                        .orders = orders,
                                                        .appliers = appliers,
                                                        .station = station,
                                                        .desk = *desk,
                                                        .windows = windows,
                                                        .props = context.FindRole<PropAccountList>(),
                                                        .crosses = context.FindRole<CrossView>(),
                                                        .entry = context.Find<OrderEntryHandOff>(),
                                                        .cancels = context.Find<CancelDialogView>(),
                                                        .customers = context.Find<CustomerDialogView>()});
  m_actions->SetPointNClickOpening(pointNClick);
  // The request list's reject is the desk's own; nothing is offered while
  // the desk book has no book.
  if (DeskBookActions *actions = m_actions->Actions()) {
    context.Offer<BookOrderActions>(actions);
    // The request list receives a plain pointer to an object reached through m_actions and does
    // not own it. Close takes it back before the windows go.
    m_notify->SetDeskActions(&actions->Actions());
  }
  // The capture refers to the area's AreaWindows itself, not to the local name, so it stays usable
  // after Connect returns. The empty argument, in place of the "hide" used for the first book
  // message, asks for the window to be shown.
  context.AddCommand(kCmdDeskBookQueue, [&windows] { windows.Open(kBookOrdersKind, ""); });
}

void DeskBookWindowArea::Close() {
  // An FX booking ticket still open reads the booking view as it cancels.
  if (m_services != nullptr) {
    // m_services is null when Connect found no desk book or never ran, and the loop is then
    // skipped.
    plat::WindowRegistry &registry = m_services->windows();
    plat::WindowId last = 0;
    // Looks for one ticket at a time until FindByKind returns 0, since each close changes what the
    // registry holds.
    while (const plat::WindowId id = registry.FindByKind(kBookFxTradeKind.text)) {
      // With tickets 7 and 9 open, 7 is closed and remembered, then 9, and the next search ends
      // the loop. If 7 were found again after its close, id would equal last and the loop would
      // stop instead of spinning forever; a refused close stops it too.
      if (id == last || !registry.Close(id))
        break;
      last = id;
    }
  }
  // From here on a reject in the request list takes the branch that tells the trader the desk's
  // reject is not available, instead of reaching into m_actions.
  if (m_notify)
    m_notify->SetDeskActions(nullptr);
  // The book window goes before the book it shows.
  if (m_orders)
    m_orders->Windows().Close();
}

} // namespace qel
