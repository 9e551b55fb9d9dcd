#include "app/trading/windows/StockPointNClickWindowArea.h"

#include <string>

#include "app/foundation/DocumentRoles.h"
#include "app/foundation/HotKeyOrders.h"
#include "app/foundation/StationIdentity.h"
#include "app/foundation/StockWindowDefaults.h"
#include "app/foundation/SymbolMarkets.h"
#include "app/marketdata/QuoteSources.h"
#include "app/orders/OrderUpdateSlots.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/positions/CustomerPosition.h"
#include "app/trading/windows/PrintToACT.h"
#include "app/trading/windows/StockPncHitTakeView.h"
#include "app/trading/windows/StockPncOneClickView.h"
#include "app/trading/windows/StockPncTicketPane.h"
#include "app/trading/windows/StockPncTradeReportStation.h"
#include "app/trading/windows/StockPncWorkingOrdersView.h"
#include "app/trading/windows/StockPointNClickDisplay.h"
#include "app/trading/windows/StockPointNClickStation.h"

namespace qel {

namespace {
constexpr const char *kStockPointNClickAreaWindows = "the stock point-and-click windows";
} // namespace

StockPointNClickWindowArea::StockPointNClickWindowArea() = default;
StockPointNClickWindowArea::~StockPointNClickWindowArea() = default;

WindowAreaDeclaration StockPointNClickWindowArea::Declare() const {
  // The window kind stays registered with the station's other windows; the
  // area offers what it reads.
  return {.roles = Types<QuoteSources, StockWindowDefaults, SymbolMarkets, RouterRole, CustomerPositionCollection,
                         HotKeyOrders, OrderAppliers, StationRole, StockHitBidFollowerSlot>(),
          .needs = Types<StockPointNClickDisplayView, StockPointNClickLinksView, StockPncTicketView,
                         StockPncOneClickView, StockPncWorkingOrdersView, StockPncHitTakeView>(),
          .offers = Types<StockPointNClickView, CStockPointNClickVector, StockPointNClickWindows, QuoteFeedClients,
                          PrintToActView, StockPncTradeReportDesk>(),
          .kinds = {}};
}

void StockPointNClickWindowArea::Connect(WindowAreaContext &context) {
  // The windows' trade reports file put-outs with the appliers until the
  // fill; the main window's paste of a customer order reads them.
  m_tradeReports = std::make_unique<StockPncTradeReportStation>(context.FindRole<OrderAppliers>());
  context.Offer<PrintToActView>(m_tradeReports.get());
  context.Offer<StockPncTradeReportDesk>(m_tradeReports.get());
  m_station = std::make_unique<StockPointNClickStation>(
      StockPointNClickStation::Roles{.quotes = context.NeedRole<QuoteSources>(kStockPointNClickAreaWindows),
                                     .defaults = context.NeedRole<StockWindowDefaults>(kStockPointNClickAreaWindows),
                                     .markets = context.FindRole<SymbolMarkets>(),
                                     .router = context.FindRole<RouterRole>(),
                                     .positions = context.FindRole<CustomerPositionCollection>(),
                                     .hotKeys = context.FindRole<HotKeyOrders>()},
      context.Find<StockPointNClickDisplayView>(), context.Find<StockPointNClickLinksView>());
  m_station->SetTicketView(context.Find<StockPncTicketView>());
  m_station->SetOneClick(context.Find<StockPncOneClickView>());
  m_station->SetWorkingOrders(context.Find<StockPncWorkingOrdersView>());
  m_station->SetHitTake(context.Find<StockPncHitTakeView>());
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

void StockPointNClickWindowArea::Close() {
  // The follower goes before the windows it hands the sweeps to.
  if (m_sweepSlot)
    m_sweepSlot->SetStockHitBidFollower(nullptr);
  m_sweepSlot = nullptr;
  // The windows close while the panels and the securities are there; those
  // with a symbol keep their lines.
  if (m_station)
    m_station->OpenWindows().CloseAll();
}

} // namespace qel
