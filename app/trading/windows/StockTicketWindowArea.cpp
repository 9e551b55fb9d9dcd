#include "app/trading/windows/StockTicketWindowArea.h"

#include <string>

#include "app/foundation/CustomerChoices.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/HotKeyOrders.h"
#include "app/foundation/StockWindowDefaults.h"
#include "app/foundation/windows/ExcelRange.h"
#include "app/marketdata/QuoteSources.h"
#include "app/orders/parents/ParentOrderManagerSource.h"
#include "app/orders/transmission/AccountChecks.h"
#include "app/orders/transmission/OrderEntryDialogs.h"
#include "app/orders/windows/StreetBookingRules.h"
#include "app/trading/StockLocateMgr.h"
#include "app/trading/spreads/SpreadTicketViews.h"
#include "app/trading/windows/ChildOrderTicketStation.h"
#include "app/trading/windows/HotKeyOrderWindowKeeper.h"
#include "app/trading/windows/ImportOrder.h"
#include "app/trading/windows/ImportOrderWindowStation.h"
#include "app/trading/windows/ImportSpreadCredit.h"
#include "app/trading/windows/LinkedStockTickets.h"
#include "app/trading/windows/ScaleOrder.h"
#include "app/trading/windows/ScaleOrderStation.h"
#include "app/trading/windows/StockLocateDlg.h"
#include "app/trading/windows/StockLocateStation.h"
#include "app/trading/windows/StockOrderBar.h"
#include "app/trading/windows/StockOrderBarsStation.h"
#include "app/trading/windows/StockOrderExtended.h"
#include "app/trading/windows/StockOrderTicketStation.h"
#include "app/trading/windows/StockPointNClick.h"
#include "app/ui/context/ChildOrderRequest.h"
#include "app/ui/context/CompanionWindows.h"
#include "app/ui/context/OrderBarSwitch.h"
#include "app/ui/context/OrderEntryView.h"
#include "app/ui/context/PointNClickOpening.h"
#include "libdov/log/BugOut.h"

namespace qel {

namespace {
constexpr const char *kStockTicketAreaWindows = "the stock tickets' windows";
} // namespace

void RegisterStockTicketWindows(WindowKinds &kinds) {
  RegisterImportOrderWindow(kinds);
  RegisterScaleOrderWindow(kinds);
  RegisterStockLocateWindow(kinds);
  RegisterStockOrderBarWindow(kinds);
  RegisterStockOrderExtendedWindow(kinds);
}

StockTicketWindowArea::StockTicketWindowArea() = default;
StockTicketWindowArea::~StockTicketWindowArea() = default;

WindowAreaDeclaration StockTicketWindowArea::Declare() const {
  // The area registers its kinds and offers what they read.
  return {
      .roles =
          Types<QuoteSources, ApplierRole, StationRole, SendRole, AccountChecks, StockWindowDefaults, CustomerChoices,
                HotKeyOrders, PointNClickOpening, StockLocateMgr, ParentOrderManagerSource, LinkedTicketRelease>(),
      .needs = Types<OrderEntryView, OrderBarSwitch, OrderEntryDialogs, SpreadTicketStation, SpreadTicketCreditEngine,
                     SpreadTicketSends, ImportCreditPorts, HotKeyTemplateTable, HotKeyRouteChoices,
                     StrategyTemplateChoices, CStockPointNClickVector>(),
      .offers = Types<StockOrderBarView, CStockOrderBarVector, StockOrderExtendedView, ExtendedTicketCompanions,
                      ScaleOrderView, ImportOrderStation, StockLocateView, ChildOrderTicketView, HotKeyOrderWindows>(),
      .kinds = RegisterStockTicketWindows};
}

void StockTicketWindowArea::Connect(WindowAreaContext &context) {
  plat::WindowServices &services = context.Services();
  AreaWindows &windows = context.Windows();
  m_windows = &windows;
  const StockTicketRoles roles{.quotes = context.NeedRole<QuoteSources>(kStockTicketAreaWindows),
                               .appliers = context.NeedRole<ApplierRole>(kStockTicketAreaWindows),
                               .station = context.NeedRole<StationRole>(kStockTicketAreaWindows),
                               .send = context.NeedRole<SendRole>(kStockTicketAreaWindows),
                               .checks = context.FindRole<AccountChecks>(),
                               .defaults = context.FindRole<StockWindowDefaults>(),
                               .choices = context.FindRole<CustomerChoices>(),
                               .hotKeys = context.FindRole<HotKeyOrders>()};

  // The child tickets find the parents through the parent-order manager,
  // the street tickets' answers when asked (they are built after the
  // areas) and ask through the trading dialogs.
  m_childTickets = std::make_unique<ChildOrderTicketStation>(
      roles, ChildOrderTicketStation::Links{.services = services,
                                            .street = [&windows]() -> std::optional<StreetBookingRoles> {
                                              StreetBookingView *street = windows.FindOffered<StreetBookingView>();
                                              return street ? std::optional<StreetBookingRoles>(RolesOf(*street))
                                                            : std::nullopt;
                                            },
                                            .dialogs = context.Find<OrderEntryDialogs>(),
                                            .parents = context.FindRole<ParentOrderManagerSource>()});
  context.Offer<ChildOrderTicketView>(m_childTickets.get());

  // The hot-key window, over the document's own hot-key table, the
  // appliers' routes and the strategy templates.
  if (const std::optional<HotKeyOrderViews> views =
          HotKeyOrderWindowKeeper::ViewsOf(context.Find<HotKeyTemplateTable>(), context.Find<HotKeyRouteChoices>(),
                                           context.Find<StrategyTemplateChoices>())) {
    m_hotKeys = std::make_unique<HotKeyOrderWindowKeeper>(services, *views);
    context.Offer<HotKeyOrderWindows>(m_hotKeys.get());
  }

  OrderEntryView *orders = context.Find<OrderEntryView>();
  if (orders) {
    // The locate window reads the stock trading module's locate book.
    m_locate = std::make_unique<StockLocateStation>(roles, *orders, context.FindRole<StockLocateMgr>());
    context.Offer<StockLocateView>(m_locate.get());
    // The stock order bars check and send through the order bar's view; a
    // linked bar's parents are the child tickets'.
    m_bars = std::make_unique<StockOrderBarsStation>(roles, OrderEntryRoles::Of(*orders), services);
    m_bars->SetParents(m_childTickets.get());
    m_bars->SetPointNClicks(context.FindRole<PointNClickOpening>(), &windows);
    m_openBars = std::make_unique<CStockOrderBarVector>();
    context.Offer<StockOrderBarView>(m_bars.get());
    context.Offer<CStockOrderBarVector>(m_openBars.get());
    // The stock order ticket checks and sends through the order bar's
    // view; the order bar is off while it is open.
    OrderBarSwitch *bar = context.Find<OrderBarSwitch>();
    m_ticket =
        std::make_unique<StockOrderTicketStation>(roles, OrderEntryRoles::Of(*orders), services, [bar](bool enable) {
          if (bar)
            bar->EnableOrderBar(enable);
        });
    context.Offer<StockOrderExtendedView>(m_ticket.get());
    // The tickets the stock point-and-click windows open linked under their
    // key, sending a parent's children read by key.
    CStockPointNClickVector *stockWindows = context.Find<CStockPointNClickVector>();
    LinkedTicketRelease *release = context.FindRole<LinkedTicketRelease>();
    m_linkedTickets = std::make_unique<LinkedStockTickets>(
        services, StockOrderExtendedRoles::Of(*m_ticket), *m_bars,
        LinkedStockTickets::Links{.stockWindows = [stockWindows] { return stockWindows; },
                                  .companions = [release] { return release; }});
    context.Offer<ExtendedTicketCompanions>(m_linkedTickets.get());
  } else {
    BugOutLog(1, "QEL", __LINE__, "StockTicketWindowArea: no order bar view; no stock order bar or ticket opens");
  }

  // The scale order ticket and the order import check their series' credit
  // through the option spreads' engines and send through the bar's path.
  auto *spreadStation = context.Find<SpreadTicketStation>();
  auto *engine = context.Find<SpreadTicketCreditEngine>();
  auto *sends = context.Find<SpreadTicketSends>();
  auto *credit = context.Find<ImportCreditPorts>();
  if (orders && spreadStation && credit) {
    m_scale = std::make_unique<ScaleOrderStation>(roles, *spreadStation, *credit, RolesOf(*orders));
    context.Offer<ScaleOrderView>(m_scale.get());
  }
  if (orders && spreadStation && engine && sends && credit) {
    const plat::WindowId owner = context.Owner();
    m_import = std::make_unique<ImportOrderWindowStation>(
        roles, RolesOf(*orders),
        ImportOrderWindowStation::Spreads{
            .station = *spreadStation, .engine = *engine, .sends = *sends, .credit = *credit},
        [&services, owner](std::string &first, std::string &last) {
          // Both cells start empty, as the import asks them.
          first.clear();
          last.clear();
          return AskExcelRange(services, owner, first, last);
        });
    context.Offer<ImportOrderStation>(m_import.get());
  }
}

void StockTicketWindowArea::Close() {
  // The linked tickets close first; every ticket reads its view to its end.
  m_linkedTickets.reset();
  if (m_windows) {
    m_windows->CloseByKind(CStockOrderExtended::kKind);
    // The window reads its view to its end.
    m_windows->CloseByKind(CStockLocateDlg::kKind);
    m_windows->CloseByKind(kSingleChildOrderKind.text);
  }
  // The open bars close before the station they read; bars with a symbol
  // keep their entries for the next start.
  m_openBars.reset();
  // The hot-key window keeps its place for the next start.
  if (m_hotKeys)
    m_hotKeys->CloseKeepingPlace();
  // One that would not close gets no answers from here on.
  if (m_childTickets)
    m_childTickets->Drop();
}

} // namespace qel
