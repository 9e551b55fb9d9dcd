#include "app/trading/windows/StockPointNClickWindowArea.h"

#include <string>

#include "app/foundation/BranchOwnership.h"
#include "app/foundation/CustomerTradingRights.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/DocumentSettingsValue.h"
#include "app/foundation/FoundationHost.h"
#include "app/foundation/HotKeyOrders.h"
#include "app/foundation/OtcSymbols.h"
#include "app/foundation/StationIdentity.h"
#include "app/foundation/StockWindowDefaults.h"
#include "app/foundation/SymbolMarkets.h"
#include "app/foundation/SymbolQuantityOverrides.h"
#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/alerts/PriceAlertWindowsSlot.h"
#include "app/orders/MainOrderBook.h"
#include "app/orders/MasterOrderLookup.h"
#include "app/orders/OrderUpdateSlots.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/DeskNotices.h"
#include "app/orders/transmission/OrderCommands.h"
#include "app/orders/transmission/OrderTransmission.h"
#include "app/positions/CustomerPosition.h"
#include "app/tools/CrossIds.h"
#include "app/tools/PendingCross.h"
#include "app/trading/RSPManager.h"
#include "app/trading/pnc/StockPncWindowSet.h"
#include "app/trading/windows/PrintToACT.h"
#include "app/trading/windows/StockPncCrossStation.h"
#include "app/trading/windows/StockPncHitTakeStation.h"
#include "app/trading/windows/StockPncHitTakeView.h"
#include "app/trading/windows/StockPncMasterStation.h"
#include "app/trading/windows/StockPncOneClickStation.h"
#include "app/trading/windows/StockPncOneClickView.h"
#include "app/trading/windows/StockPncOrderTicketStation.h"
#include "app/trading/windows/StockPncPasteStation.h"
#include "app/trading/windows/StockPncStrategyLinks.h"
#include "app/trading/windows/StockPncTicketPane.h"
#include "app/trading/windows/StockPncTradeReportStation.h"
#include "app/trading/windows/StockPncWorkingOrdersStation.h"
#include "app/trading/windows/StockPncWorkingOrdersView.h"
#include "app/trading/windows/StockPointNClickDisplay.h"
#include "app/trading/windows/StockPointNClickDisplayStation.h"
#include "app/trading/windows/StockPointNClickStation.h"
#include "app/ui/context/BlotterOrderOperations.h"
#include "app/ui/context/CustomerPLOpening.h"
#include "app/ui/context/LinkedCompanions.h"
#include "app/ui/context/OrderEntryView.h"
#include "app/ui/context/PointNClickOpening.h"

namespace qel {

namespace {

constexpr const char *kStockPointNClickAreaWindows = "the stock point-and-click windows";
} // namespace

StockPointNClickWindowArea::StockPointNClickWindowArea() = default;
StockPointNClickWindowArea::~StockPointNClickWindowArea() = default;

WindowAreaDeclaration StockPointNClickWindowArea::Declare() const {
  // The area registers the window's kind and offers what it reads. The order bar's view and the blotter's
  // operations are the main window's; the strategy links the strategy
  // windows' area's.
  return {.roles =
              Types<QuoteSources, StockWindowDefaults, SymbolMarkets, RouterRole, CustomerPositionCollection,
                    HotKeyOrders, OrderAppliers, StationRole, StockHitBidFollowerSlot, FoundationHost, MainOrderBook,
                    OrderCommands, OrderTransmission, SendRole, OtcSymbols, CustomerTradingRights, BranchOwnership,
                    SymbolQuantityOverrides, DeskNoticeSender, PendingCrossBook, MasterOrderLookup, HitBidIdSource,
                    RSPQuoteDesk, LinkedCompanions, PointNClickOpening, PriceAlertWindowsSlot, CrossIdSource>(),
          .needs = Types<OrderEntryView, BlotterOrderOperations, StockPncStrategyLinks, CustomerPLFrameLinks>(),
          .offers = Types<StockPointNClickView, CStockPointNClickVector, StockPointNClickWindows, QuoteFeedClients,
                          PrintToActView, StockPncTradeReportDesk, StockPointNClickDisplayView,
                          StockPointNClickLinksView, StockPncTicketView, StockPncOneClickView,
                          StockPncWorkingOrdersView, StockPncHitTakeView, StockPncMasterView>(),
          .kinds = RegisterStockPointNClickWindow};
}

void StockPointNClickWindowArea::Connect(WindowAreaContext &context) {
  // The windows' trade reports file put-outs with the appliers until the
  // fill; the main window's paste of a customer order reads them.
  m_tradeReports = std::make_unique<StockPncTradeReportStation>(context.FindRole<OrderAppliers>());
  context.Offer<PrintToActView>(m_tradeReports.get());
  context.Offer<StockPncTradeReportDesk>(m_tradeReports.get());
  BuildPanels(context);
  m_station = std::make_unique<StockPointNClickStation>(
      StockPointNClickStation::Roles{.quotes = context.NeedRole<QuoteSources>(kStockPointNClickAreaWindows),
                                     .defaults = context.NeedRole<StockWindowDefaults>(kStockPointNClickAreaWindows),
                                     .markets = context.FindRole<SymbolMarkets>(),
                                     .router = context.FindRole<RouterRole>(),
                                     .positions = context.FindRole<CustomerPositionCollection>(),
                                     .hotKeys = context.FindRole<HotKeyOrders>()},
      m_display.get(), m_display.get());
  m_station->SetTicketView(m_ticket.get());
  m_station->SetOneClick(m_oneClick.get());
  m_station->SetWorkingOrders(m_workingOrders.get());
  m_station->SetHitTake(m_hitTake.get());
  context.Offer<StockPointNClickView>(m_station.get());
  context.Offer<CStockPointNClickVector>(&m_station->OpenWindows());
  // The main window hands the station to the quote feed, which subscribes
  // the windows' symbols again after a move to another machine.
  context.Offer<QuoteFeedClients>(m_station.get());
  // The document's openers choose among the open windows through it.
  m_openers = std::make_unique<StockPointNClickOpenWindows>(context.Services(), *m_station, m_station->OpenWindows());
  if (auto *appliers = context.FindRole<OrderAppliers>())
    m_openers->SetRoutes(&appliers->Destinations());
  context.Offer<StockPointNClickWindows>(m_openers.get());
  // A fill in a customer P/L window refreshes the account's stock windows.
  m_plLinks = context.Find<CustomerPLFrameLinks>();
  if (m_plLinks)
    m_plLinks->SetStockPointNClickRefresh([open = &m_station->OpenWindows()](const std::string &account) {
      open->RefreshWindowsForAccount(account, std::string());
    });
  // The stock hit-bid follower hands this station's sweep orders to the
  // windows, which show each sweep's progress and follow its rounds.
  m_sweeps =
      std::make_unique<StockPncSweepFollower>(m_station->OpenWindows(), [station = context.FindRole<StationRole>()] {
        return station ? station->Identity().stationId : std::string();
      });
  m_sweepSlot = context.FindRole<StockHitBidFollowerSlot>();
  if (m_sweepSlot)
    m_sweepSlot->SetStockHitBidFollower(m_sweeps.get());
}

void StockPointNClickWindowArea::BuildPanels(WindowAreaContext &context) {
  const char *who = kStockPointNClickAreaWindows;
  QuoteSources &quotes = context.NeedRole<QuoteSources>(who);
  OrderAppliers &appliers = context.NeedRole<OrderAppliers>(who);
  FoundationHost &foundation = context.NeedRole<FoundationHost>(who);
  MainOrderBook &orders = context.NeedRole<MainOrderBook>(who);
  OrderCommands &commands = context.NeedRole<OrderCommands>(who);
  const DocumentSettings &settings = context.NeedRole<StationRole>(who).Settings();
  auto *positions = context.FindRole<CustomerPositionCollection>();
  auto *markets = context.FindRole<SymbolMarkets>();
  auto *otc = context.FindRole<OtcSymbols>();
  auto *quantities = context.FindRole<SymbolQuantityOverrides>();
  auto *notices = context.FindRole<DeskNoticeSender>();
  auto *parents = context.FindRole<MasterOrderLookup>();
  auto *send = context.FindRole<SendRole>();
  // The caption and the links: the quote records, the positions, the
  // companions and the alerts, booking and locate windows by kind.
  m_display = std::make_unique<StockPointNClickDisplayStation>(
      StockPointNClickDisplayStation::Roles{.quotes = quotes,
                                            .positions = positions,
                                            .companions = context.FindRole<LinkedCompanions>(),
                                            .opening = context.FindRole<PointNClickOpening>(),
                                            .windows = &context.Windows(),
                                            .alerts = context.FindRole<PriceAlertWindowsSlot>()});
  context.Offer<StockPointNClickDisplayView>(m_display.get());
  context.Offer<StockPointNClickLinksView>(m_display.get());
  // The tickets link to master orders found through the parent-order module;
  // the option windows' tickets link to the same.
  m_masters = std::make_unique<StockPncMasterStation>(
      StockPncMasterStation::Roles{.orders = orders,
                                   .appliers = appliers,
                                   .foundation = foundation,
                                   .rights = context.NeedRole<CustomerTradingRights>(who),
                                   .branches = context.NeedRole<BranchOwnership>(who),
                                   .parents = parents,
                                   .notices = notices,
                                   .quantities = quantities});
  context.Offer<StockPncMasterView>(m_masters.get());
  // Their crosses draw ids from the document's crosses and leave through
  // the router's door.
  m_crosses = std::make_unique<StockPncCrossStation>(
      StockPncCrossStation::Roles{.foundation = foundation,
                                  .quotes = quotes,
                                  .appliers = appliers,
                                  .pending = context.NeedRole<PendingCrossBook>(who),
                                  .ids = context.FindRole<CrossIdSource>(),
                                  .send = send,
                                  .notices = notices,
                                  .otc = otc,
                                  .parents = parents});
  // Customer orders pasted for a principal fill book it through the router
  // and file the trade report with the windows' own trade reports.
  m_paste = std::make_unique<StockPncPasteStation>(StockPncPasteStation::Roles{
      .orders = orders, .settings = settings, .printToAct = *m_tradeReports, .reports = *m_tradeReports, .send = send});
  // The ticket sends through the order bar's view (none: the windows have
  // no ticket).
  if (OrderEntryView *entry = context.Find<OrderEntryView>()) {
    m_ticket = std::make_unique<StockPncOrderTicketStation>(
        StockPncOrderTicketStation::Roles{.entry = OrderEntryRoles::Of(*entry),
                                          .appliers = appliers,
                                          .quotes = quotes,
                                          .foundation = foundation,
                                          .settings = settings,
                                          .markets = markets,
                                          .positions = positions,
                                          .strategies = context.Find<StockPncStrategyLinks>()});
    m_ticket->SetMasters(m_masters.get());
    m_ticket->SetCrosses(m_crosses.get());
    m_ticket->SetPaste(m_paste.get());
    m_ticket->SetRspDesk(context.FindRole<RSPQuoteDesk>());
    context.Offer<StockPncTicketView>(m_ticket.get());
  }
  m_oneClick = std::make_unique<StockPncOneClickStation>(
      StockPncOneClickStation::Roles{.appliers = appliers,
                                     .orders = orders,
                                     .commands = commands,
                                     .settings = settings,
                                     .sending = context.NeedRole<OrderTransmission>(who).Settings(),
                                     .markets = markets,
                                     .otc = otc,
                                     .quantities = quantities});
  context.Offer<StockPncOneClickView>(m_oneClick.get());
  // Their own working orders are worked through the blotter's operations.
  m_workingOrders = std::make_unique<StockPncWorkingOrdersStation>(StockPncWorkingOrdersStation::Roles{
      .commands = commands, .orders = orders, .settings = settings, .blotter = context.Find<BlotterOrderOperations>()});
  context.Offer<StockPncWorkingOrdersView>(m_workingOrders.get());
  // Their join and sweep panels take the day's sweep ids the option windows
  // share.
  m_hitTake = std::make_unique<StockPncHitTakeStation>(context.FindRole<HitBidIdSource>(), notices);
  context.Offer<StockPncHitTakeView>(m_hitTake.get());
}

void StockPointNClickWindowArea::Close() {
  // The follower goes before the windows it hands the sweeps to.
  if (m_sweepSlot)
    m_sweepSlot->SetStockHitBidFollower(nullptr);
  m_sweepSlot = nullptr;
  if (m_plLinks)
    m_plLinks->SetStockPointNClickRefresh(nullptr);
  m_plLinks = nullptr;
  // The windows close while the panels and the securities are there; those
  // with a symbol keep their lines.
  if (m_station)
    m_station->OpenWindows().CloseAll();
}

} // namespace qel
