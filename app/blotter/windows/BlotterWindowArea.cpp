#include "app/blotter/windows/BlotterWindowArea.h"

#include "app/blotter/ExecutionExports.h"
#include "app/blotter/document/BlotterCurrentGroups.h"
#include "app/blotter/document/BlotterRowsListeners.h"
#include "app/blotter/logic/BlotterLogicSource.h"
#include "app/blotter/windows/BlotterMainWindow.h"
#include "app/blotter/windows/BlotterOrderColors.h"
#include "app/blotter/windows/BlotterWindowKinds.h"
#include "app/blotter/windows/MainBlotterStation.h"
#include "app/blotter/windows/MainWindowListPorts.h"
#include "app/blotter/windows/ReporterStation.h"
#include "app/foundation/CustomerTradingRights.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/WindowTimerSlots.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/tools/strategy/StrategySelectionFacts.h"
#include "app/ui/context/BlotterOrderFilters.h"
#include "app/ui/context/BlotterOrderOperations.h"
#include "app/ui/context/CustomerPLOpening.h"
#include "app/ui/context/MainWindowLists.h"
#include "app/ui/context/WindowRequest.h"
#include "libdov/log/BugOut.h"

namespace qel {

namespace {
constexpr const char *kBlotterWindows = "the blotter's windows";
} // namespace

BlotterWindowArea::BlotterWindowArea() = default;
BlotterWindowArea::~BlotterWindowArea() = default;

WindowAreaDeclaration BlotterWindowArea::Declare() const {
  return {.roles = Types<RouterRole, StationRole, OrderAppliers, CustomerTradingRights, WindowTimerSlots,
                         BlotterRowsListeners, BlotterLogicSource, ExecutionExports, CustomerPLOpening>(),
          .needs = Types<MainBlotter, BlotterMainWindow>(),
          .offers = Types<BlotterOrderFilters, BlotterColumnFilters, OrderBlotter, BlotterOrderOperations,
                          ReporterStation, ExecutionReportsPort, ReporterFilterPost, ReporterListPort, NoticesListPort,
                          OrderColorsView, StrategySelectionFacts>(),
          .kinds = RegisterBlotterWindows};
}

void BlotterWindowArea::Connect(WindowAreaContext &context) {
  m_blotter = context.Find<MainBlotter>();
  m_main = context.Find<BlotterMainWindow>();
  if (!m_blotter || !m_main) {
    BugOutLog(1, "QEL", __LINE__, "BlotterWindowArea::Connect() no main blotter or main window to wire");
    m_blotter = nullptr;
    return;
  }
  COrderListView &view = m_blotter->View();
  MainBlotterStation &station = m_blotter->Station();
  // The report window, made at start-up once the main window's flags are
  // read; its four commands wait for it.
  m_reporter = std::make_unique<ReporterStation>(
      context.Services(),
      ReporterStation::Roles{.router = context.NeedRole<RouterRole>(kBlotterWindows),
                             .station = context.NeedRole<StationRole>(kBlotterWindows),
                             .appliers = context.NeedRole<OrderAppliers>(kBlotterWindows),
                             .rights = context.NeedRole<CustomerTradingRights>(kBlotterWindows)},
      *m_main);
  ReporterStation *reporter = m_reporter.get();
  context.Offer<ReporterStation>(reporter);
  context.Offer<ExecutionReportsPort>(reporter);
  context.Offer<ReporterFilterPost>(reporter);
  context.AddCommand(kCmdReporterTypeface, [reporter] { reporter->OnReporterTypeface(); });
  auto exists = [reporter] { return reporter->Window() != nullptr; };
  context.AddCommand(
      kCmdReporterAlwaysOnTop, [reporter] { reporter->OnReporterAlwaysOnTop(); }, exists);
  context.AddCommand(
      kCmdReporterHide, [reporter] { reporter->OnReporterHide(); }, exists);
  context.AddCommand(
      kCmdReporterFilter, [reporter] { reporter->OnReporterFilter(); }, exists);
  // The document's layout and clipboard commands reach the report window's
  // list and the messages pane; the order colours dialog both and the
  // blotter.
  m_reporterList = std::make_unique<ReporterWindowList>(*reporter);
  context.Offer<ReporterListPort>(m_reporterList.get());
  m_noticesList = std::make_unique<MainNoticesList>(*m_main);
  context.Offer<NoticesListPort>(m_noticesList.get());
  m_colours = std::make_unique<BlotterOrderColors>(m_main, reporter);
  context.Offer<OrderColorsView>(m_colours.get());
  // Timer 121 titles the report window after a selection change; timer 127
  // redraws the blotter's rows.
  m_timers = context.FindRole<WindowTimerSlots>();
  if (m_timers) {
    m_timers->SetReporterTitleClient([reporter] { reporter->OnTitleTimer(); });
    m_timers->SetVisibleRowsClient([&view] { view.RefreshVisibleRows(); });
  }
  // What the blotter's station hands on: the report window, the dialogs'
  // owner, the main window's commands and tabs, the customer P/L windows
  // and the order details windows (its command and a row's double click).
  station.SetReporter(reporter);
  station.SetOwner(context.Owner());
  station.SetMainWindow(m_main);
  station.SetCustomerPLOpening(context.FindRole<CustomerPLOpening>());
  AreaWindows *windows = &context.Windows();
  station.SetOrderDetailsOpener([windows](COrderDetails *order) { windows->Open(kOrderDetailsKind, order); });
  view.SetSelectionHost(&station);
  // The blotter shows the rows of the document's registry: it takes each
  // registry the rows build and lets go of it before it goes (and when the
  // area closes). While it shows the rows, "Save Executions..." chooses its
  // orders by the blotter's current tab. Its window receives the rows'
  // quote notices.
  m_rows = context.FindRole<BlotterRowsListeners>();
  m_exporter = context.FindRole<ExecutionExports>();
  if (BlotterRowsListeners *rows = m_rows) {
    ExecutionExports *exporter = m_exporter;
    auto *logic = context.FindRole<BlotterLogicSource>();
    rows->SetRegistryListener([&view, exporter, logic](olvItemManager *manager) {
      if (exporter)
        exporter->SetBlotter(nullptr);
      view.ReleaseRegistry();
      if (!manager)
        return;
      view.OnInitialUpdate(manager, logic ? logic->Logic() : nullptr);
      if (exporter)
        exporter->SetBlotter(&view);
    });
    rows->SetStartupEndedListener([&view] { view.RefreshAllRows(); });
    rows->SetQuoteWindow(view.GetSafeHwnd());
  }
  // The desk book's area filters the blotter and takes its selected orders;
  // the pairs manager and List Analysis narrow it to a group's rows and work
  // the strategies of its orders through its verbs; the stock
  // point-and-click windows work their own orders through its operations.
  context.Offer<BlotterOrderFilters>(&view);
  context.Offer<BlotterColumnFilters>(&view);
  context.Offer<OrderBlotter>(&view);
  context.Offer<BlotterOrderOperations>(&view);
  // The strategy apply dialog reads its selection.
  context.Offer<StrategySelectionFacts>(&view);
}

void BlotterWindowArea::Close() {
  if (!m_blotter)
    return;
  if (m_timers) {
    m_timers->SetReporterTitleClient(nullptr);
    m_timers->SetVisibleRowsClient(nullptr);
  }
  // The blotter lets go of the document's registry: the document may drop
  // it after the area, while the blotter stays with the main window.
  if (m_rows) {
    m_rows->SetRegistryListener(nullptr);
    m_rows->SetStartupEndedListener(nullptr);
  }
  if (m_exporter)
    m_exporter->SetBlotter(nullptr);
  m_blotter->View().ReleaseRegistry();
  MainBlotterStation &station = m_blotter->Station();
  station.SetReporter(nullptr);
  station.SetCustomerPLOpening(nullptr);
  station.SetCurrentGroups(nullptr);
  station.SetOrderDetailsOpener(nullptr);
  station.SetMainWindow(nullptr);
}

} // namespace qel
