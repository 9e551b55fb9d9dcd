#include "app/trading/windows/OptionWindowArea.h"

#include <string>

#include "app/foundation/DocumentRoles.h"
#include "app/foundation/FoundationHost.h"
#include "app/foundation/HotKeyOrders.h"
#include "app/foundation/PointNClickColors.h"
#include "app/foundation/StationIdentity.h"
#include "app/foundation/StockWindowDefaults.h"
#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/alerts/PriceAlertWindowsSlot.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/MainOrderBook.h"
#include "app/orders/OrderUpdateSlots.h"
#include "app/orders/appliers/DestinationTable.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/conditional/ConditionalOrderManager.h"
#include "app/orders/transmission/OrderCommands.h"
#include "app/orders/transmission/OrderTransmission.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "app/positions/CustomerPosition.h"
#include "app/positions/StartingPositions.h"
#include "app/positions/options/OptionChartData.h"
#include "app/positions/options/OptionPositions.h"
#include "app/positions/options/PMAReportServices.h"
#include "app/tools/lists/ListBooks.h"
#include "app/trading/pnc/StockPncWindowSet.h"
#include "app/trading/spreads/SpreadCollectionSource.h"
#include "app/trading/windows/OptionChainLaunchesStation.h"
#include "app/trading/windows/OptionChainPositionsStation.h"
#include "app/trading/windows/OptionChainStation.h"
#include "app/trading/windows/OptionChainSweepsStation.h"
#include "app/trading/windows/OptionChainToolsStation.h"
#include "app/trading/windows/OptionDeltaNeutralStation.h"
#include "app/trading/windows/OptionInputsDesk.h"
#include "app/trading/windows/OptionLadderStation.h"
#include "app/trading/windows/OptionOrder.h"
#include "app/trading/windows/OptionOrderTicketDesk.h"
#include "app/trading/windows/OptionPointNClick.h"
#include "app/trading/windows/OptionPointNClickLite.h"
#include "app/trading/windows/OptionSpreadOrder.h"
#include "app/trading/windows/SpreadQuoteWatchExport.h"
#include "app/trading/windows/StockPncTicketPane.h"
#include "app/ui/context/CustomerPLOpening.h"
#include "app/ui/context/OrderBarSwitch.h"
#include "app/ui/context/ShownSymbols.h"

namespace qel {

namespace {
constexpr const char *kOptionWindows = "the option windows";
} // namespace

void RegisterOptionWindows(WindowKinds &kinds) {
  RegisterOptionPointNClickWindow(kinds);
  RegisterOptionPointNClickLiteWindow(kinds);
  RegisterOptionOrderWindows(kinds);
}

OptionWindowArea::OptionWindowArea() = default;

OptionWindowArea::~OptionWindowArea() = default;

WindowAreaDeclaration OptionWindowArea::Declare() const {
  // The area registers its kinds (RegisterOptionWindows).
  return {.roles = Types<QuoteSources, PointNClickColorTables, ShownSymbols, OrderTransmission, OrderAppliers,
                         SpreadCollectionSource, StationRole, OptionHitBidFollowerSlot, COptionPositions,
                         StartingPositionsSource, ConditionalOrderManager, SendRole, FoundationHost, HitBidIdSource,
                         ListBooks, PriceAlertWindowsSlot, HotKeyOrders, StockWindowDefaults, MainOrderBook,
                         OrderCommands, CustomerPositionCollection, PMAReportServices>(),
          // The risk charts, the master orders the tickets link to, the
          // saved quote watches, the spread ticket's roles, the order bar's
          // switch and the P/L windows' refresh.
          .needs = Types<OptionChartsOpener, StockPncMasterView, SpreadQuoteWatchView, SpreadTicketWindowView,
                         OrderBarSwitch, CustomerPLFrameLinks>(),
          .offers = Types<OptionPointNClickView, COptionPointNClickVector, OptionPointNClickWindows, OptionChainStation,
                          OptionOrderTicketView, OptionLadderView, COptionPointNClickLiteSet, OptionInputsStation>(),
          .kinds = RegisterOptionWindows};
}

void OptionWindowArea::Connect(WindowAreaContext &context) {
  m_windows = &context.Windows();
  QuoteSources &quotes = context.NeedRole<QuoteSources>(kOptionWindows);
  OrderTransmission *transmission = context.FindRole<OrderTransmission>();
  // The chain windows read the option quote records, the colour tables and
  // the document's default customer of an option symbol.
  m_chains = std::make_unique<OptionChainStation>(
      quotes, context.FindRole<PointNClickColorTables>(), [transmission](const std::string &symbol) {
        return transmission ? transmission->GetDefaultCustomerForSymbol(symbol, true) : std::string();
      });
  m_chains->SetShownSymbols(context.FindRole<ShownSymbols>());
  context.Offer<OptionPointNClickView>(m_chains.get());
  context.Offer<COptionPointNClickVector>(&m_chains->OpenWindows());
  context.Offer<OptionChainStation>(m_chains.get());
  // The chain's position cells and summary read the option position store;
  // the delta-neutral trade prices the option's delta over the same store
  // and files its stock leg with the conditional orders.
  COptionPositions *store = context.FindRole<COptionPositions>();
  m_positions = std::make_unique<OptionChainPositionsStation>(context.FindRole<StartingPositionsSource>(), store);
  m_deltaNeutral =
      std::make_unique<OptionDeltaNeutralStation>(quotes, store, context.FindRole<ConditionalOrderManager>());
  m_chains->OpenWindows().SetPositions(m_positions.get());
  m_chains->OpenWindows().SetDeltaNeutral(m_deltaNeutral.get());
  // The option analytics' rate, dividend and stock rate dialogs read and
  // change the same store.
  m_inputs = std::make_unique<OptionInputsDesk>(context.NeedRole<StationRole>(kOptionWindows).Settings(), store);
  context.Offer<OptionInputsStation>(m_inputs.get());
  // The document's openers reach the open windows by id; a worked option
  // order takes the desk book's option queue.
  OrderAppliers &appliers = context.NeedRole<OrderAppliers>(kOptionWindows);
  m_openers = std::make_unique<OptionChainWindowsStation>(
      context.Services(), *m_chains, m_chains->OpenWindows(),
      OptionChainWindowsStation::Links{
          .securities = [&quotes] { return quotes.GetSecurities(); },
          .spreads = context.FindRole<SpreadCollectionSource>(),
          .deskBookOptionRoute = [&appliers] { return appliers.Destinations().ClassQueue("BOOKOPTION"); }});
  context.Offer<OptionPointNClickWindows>(m_openers.get());
  // The option hit-bid slot hands this station's sweep orders to the windows.
  StationRole *station = context.FindRole<StationRole>();
  m_sweepFollower = std::make_unique<OptionSweepFollower>(
      m_chains->OpenWindows(), [station] { return station ? station->Identity().stationId : std::string(); });
  m_sweepSlot = context.FindRole<OptionHitBidFollowerSlot>();
  if (m_sweepSlot)
    m_sweepSlot->SetOptionHitBidFollower(m_sweepFollower.get());
  ConnectChainParts(context, store);
  ConnectTickets(context);
}

void OptionWindowArea::ConnectTickets(WindowAreaContext &context) {
  StationRole &station = context.NeedRole<StationRole>(kOptionWindows);
  OrderAppliers &appliers = context.NeedRole<OrderAppliers>(kOptionWindows);
  // The option order ticket (and each chain window's) reads the street
  // tickets' answers; the order bar is off while it is open.
  m_orderTicket = std::make_unique<OptionOrderTicketDesk>(
      OptionOrderTicketDesk::Roles{.windows = context.Windows(),
                                   .quotes = context.NeedRole<QuoteSources>(kOptionWindows),
                                   .appliers = appliers,
                                   .permissions = context.NeedRole<SendRole>(kOptionWindows).Host(),
                                   .settings = station.Settings(),
                                   .hotKeys = context.FindRole<HotKeyOrders>(),
                                   .hotKeyTable = context.FindRole<StockWindowDefaults>(),
                                   .orderBar = context.Find<OrderBarSwitch>()});
  context.Offer<OptionOrderTicketView>(m_orderTicket.get());
  m_chains->OpenWindows().SetOrders(m_orderTicket.get());
  // The one-series ladders read the chains' feed and subscriptions, the
  // customer positions and the option ticket's answers; the layout restores
  // and saves their set by kind, and their tickets link to master orders as
  // the chain windows' do.
  m_ladders = std::make_unique<OptionLadderStation>(
      OptionLadderStation::Roles{.chains = *m_chains,
                                 .settings = station.Settings(),
                                 .orders = context.NeedRole<MainOrderBook>(kOptionWindows).MainOrders(),
                                 .appliers = appliers,
                                 .releases = m_chains.get(),
                                 .commands = context.FindRole<OrderCommands>(),
                                 .positions = context.FindRole<CustomerPositionCollection>(),
                                 .colours = context.FindRole<PointNClickColorTables>(),
                                 .pricing = context.FindRole<PMAReportServices>(),
                                 .windows = &context.Windows()});
  context.Offer<OptionLadderView>(m_ladders.get());
  context.Offer<COptionPointNClickLiteSet>(&m_ladders->OpenWindows());
  m_ladders->OpenWindows().SetMasters(context.Find<StockPncMasterView>());
  // A fill moves the account's positions: its chain windows refresh and its
  // ladders are built again.
  m_plLinks = context.Find<CustomerPLFrameLinks>();
  if (m_plLinks)
    m_plLinks->SetOptionPointNClickRefresh(
        [chains = &m_chains->OpenWindows(), ladders = &m_ladders->OpenWindows()](const std::string &account) {
          chains->RefreshWindowsForAccount(account);
          ladders->RebuildForAccount(account);
        });
}

void OptionWindowArea::ConnectChainParts(WindowAreaContext &context, COptionPositions *store) {
  COptionPointNClickVector &open = m_chains->OpenWindows();
  TransmissionHost &host = context.NeedRole<SendRole>(kOptionWindows).Host();
  // The sweeps: the day's ids, the notices, the routes of the exchanges
  // and the high-frequency sweep's order lists.
  m_sweeps = std::make_unique<OptionChainSweepsStation>(
      OptionChainSweepsStation::Roles{.notices = host,
                                      .creditServer = host,
                                      .appliers = context.NeedRole<OrderAppliers>(kOptionWindows),
                                      .foundation = context.NeedRole<FoundationHost>(kOptionWindows),
                                      .settings = context.NeedRole<StationRole>(kOptionWindows).Settings(),
                                      .ids = context.FindRole<HitBidIdSource>(),
                                      .lists = context.FindRole<ListBooks>()});
  open.SetSweeps(m_sweeps.get());
  // The windows a chain opens by kind, and the price alerts.
  m_launches =
      std::make_unique<OptionChainLaunchesStation>(context.Windows(), context.FindRole<PriceAlertWindowsSlot>());
  open.SetLaunches(m_launches.get());
  // The menus' analytics and tools: the option position store and the
  // analytics windows opened by kind.
  m_tools = std::make_unique<OptionChainToolsStation>(context.Windows(), context.NeedRole<QuoteSources>(kOptionWindows),
                                                      store, context.Find<OptionChartsOpener>());
  open.SetAnalytics(m_tools.get());
  open.SetTools(m_tools.get());
  // The master orders the tickets link to, the saved quote watches the
  // selected option goes to, and each window's embedded spread ticket.
  open.SetMasters(context.Find<StockPncMasterView>());
  open.SetQuoteWatches(context.Find<SpreadQuoteWatchView>());
  open.SetSpreadTickets(context.Find<SpreadTicketWindowView>());
}

void OptionWindowArea::Close() {
  // The follower goes before the windows it hands the sweeps to.
  if (m_sweepSlot)
    m_sweepSlot->SetOptionHitBidFollower(nullptr);
  m_sweepSlot = nullptr;
  if (m_plLinks)
    m_plLinks->SetOptionPointNClickRefresh(nullptr);
  m_plLinks = nullptr;
  // The ladders send through the option ticket's answers: they close
  // first, then the option tickets, while the views they read are offered.
  if (m_ladders) {
    m_ladders->OpenWindows().CloseAll();
    m_ladders->OpenWindows().SetMasters(nullptr);
  }
  if (m_windows)
    m_windows->CloseByKind(COptionOrder::kKind);
  if (m_chains) {
    COptionPointNClickVector &open = m_chains->OpenWindows();
    open.CloseAll();
    // The parts read other areas' views, which are taken back after this.
    open.SetOrders(nullptr);
    open.SetSweeps(nullptr);
    open.SetLaunches(nullptr);
    open.SetAnalytics(nullptr);
    open.SetTools(nullptr);
    open.SetMasters(nullptr);
    open.SetQuoteWatches(nullptr);
    open.SetSpreadTickets(nullptr);
  }
}

} // namespace qel
