/*
 * Builds each station from roles looked up in a document, so that a test can drive one station
 * without the whole window area. The usual path is the same: FindWindowAreaRoles gives a ViewSet,
 * the roles are picked from it into the station's Roles aggregate, and the caller owns the station
 * returned. A role taken through StockPncStationRole is required and its absence throws; one taken
 * with Find is optional and arrives as a null pointer. Nothing here prolongs the life of the
 * document or of the objects passed in, so a station should be destroyed before them.
 */
#pragma once
// The stock point-and-click windows' stations on a document's roles, built
// from the roles the program's start-up finds, as their window area builds
// them; for the tests that drive one station on a live document.
#include <memory>
#include <stdexcept>
#include <string>

#include "app/document/BarDoc.h"
#include "app/foundation/BranchOwnership.h"
#include "app/foundation/CustomerTradingRights.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/FoundationHost.h"
#include "app/foundation/OtcSymbols.h"
#include "app/foundation/SymbolMarkets.h"
#include "app/foundation/SymbolQuantityOverrides.h"
#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/alerts/PriceAlertWindowsSlot.h"
#include "app/orders/MainOrderBook.h"
#include "app/orders/MasterOrderLookup.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/DeskNotices.h"
#include "app/orders/transmission/OrderCommands.h"
#include "app/orders/transmission/OrderTransmission.h"
#include "app/positions/CustomerPosition.h"
#include "app/tools/CrossIds.h"
#include "app/tools/PendingCross.h"
#include "app/trading/RSPManager.h"
#include "app/trading/pnc/StockPncWindowSet.h"
#include "app/trading/windows/StockPncCrossStation.h"
#include "app/trading/windows/StockPncHitTakeStation.h"
#include "app/trading/windows/StockPncMasterStation.h"
#include "app/trading/windows/StockPncOneClickStation.h"
#include "app/trading/windows/StockPncOrderTicketStation.h"
#include "app/trading/windows/StockPncPasteStation.h"
#include "app/trading/windows/StockPncWorkingOrdersStation.h"
#include "app/trading/windows/StockPointNClickDisplayStation.h"
#include "app/ui/context/LinkedCompanions.h"
#include "app/ui/context/PointNClickOpening.h"
#include "app/ui/frame/ProgramWindowAreas.h"

namespace qel::stockpnc {

// Turns a missing role into an exception where a reference is needed, since a reference cannot be
// null. Under gtest the exception fails the test with this message, which points at the document's
// set-up and not at the station.
template <class Role> Role &StockPncStationRole(const ViewSet &roles) {
  if (Role *role = roles.Find<Role>())
    return *role;
  // The name is the compiler's own typeid spelling, which may be mangled.
  throw std::logic_error(std::string("the document offers no ") + typeid(Role).name());
}

// parents: the master orders the station finds (the document's by default;
// null: none is found).
inline std::unique_ptr<StockPncMasterStation> MakeStockPncMasters(CBarDoc &doc, MasterOrderLookup *parents) {
  // The set is local and gone when the function returns, while the station lives on, so the roles
  // put in the station must be objects that live outside the set.
  const ViewSet roles = FindWindowAreaRoles(doc);
  // Designated initializers must follow the order in which Roles declares its members, and they
  // are evaluated in that order. With both MainOrderBook and OrderAppliers absent, the exception
  // names MainOrderBook.
  return std::make_unique<StockPncMasterStation>(
      StockPncMasterStation::Roles{.orders = StockPncStationRole<MainOrderBook>(roles),
                                   .appliers = StockPncStationRole<OrderAppliers>(roles),
                                   .foundation = StockPncStationRole<FoundationHost>(roles),
                                   .rights = StockPncStationRole<CustomerTradingRights>(roles),
                                   .branches = StockPncStationRole<BranchOwnership>(roles),
                                   .parents = parents,
                                   .notices = roles.Find<DeskNoticeSender>(),
                                   .quantities = roles.Find<SymbolQuantityOverrides>()});
}
// Passes on whatever the document offers, which is null when it has no MasterOrderLookup. A test
// that wants no masters on a document that has them calls the other overload with nullptr.
inline std::unique_ptr<StockPncMasterStation> MakeStockPncMasters(CBarDoc &doc) {
  return MakeStockPncMasters(doc, FindWindowAreaRoles(doc).Find<MasterOrderLookup>());
}

// Here parents has no default: a caller that wants the document's own lookup must find it and pass
// it.
inline std::unique_ptr<StockPncCrossStation> MakeStockPncCrosses(CBarDoc &doc, MasterOrderLookup *parents) {
  const ViewSet roles = FindWindowAreaRoles(doc);
  return std::make_unique<StockPncCrossStation>(
      StockPncCrossStation::Roles{.foundation = StockPncStationRole<FoundationHost>(roles),
                                  .quotes = StockPncStationRole<QuoteSources>(roles),
                                  .appliers = StockPncStationRole<OrderAppliers>(roles),
                                  .pending = StockPncStationRole<PendingCrossBook>(roles),
                                  .ids = roles.Find<CrossIdSource>(),
                                  .send = roles.Find<SendRole>(),
                                  .notices = roles.Find<DeskNoticeSender>(),
                                  .otc = roles.Find<OtcSymbols>(),
                                  .parents = parents});
}

// positions: none counts no trade as establishing.
inline std::unique_ptr<StockPncOrderTicketStation> MakeStockPncTicket(CBarDoc &doc, OrderEntryView &entry,
                                                                      CustomerPositionCollection *positions) {
  // The entry view and the positions come from the caller, not from these roles. The ticket is
  // built on the entry's roles, so the entry has to outlive it; StockOneClickOnQuotes resets its
  // ticket before its entry for that reason.
  const ViewSet roles = FindWindowAreaRoles(doc);
  return std::make_unique<StockPncOrderTicketStation>(
      StockPncOrderTicketStation::Roles{.entry = OrderEntryRoles::Of(entry),
                                        .appliers = StockPncStationRole<OrderAppliers>(roles),
                                        .quotes = StockPncStationRole<QuoteSources>(roles),
                                        .foundation = StockPncStationRole<FoundationHost>(roles),
                                        .settings = StockPncStationRole<StationRole>(roles).Settings(),
                                        .markets = roles.Find<SymbolMarkets>(),
                                        .positions = positions,
                                        .strategies = nullptr});
}

inline std::unique_ptr<StockPncOneClickStation> MakeStockPncOneClick(CBarDoc &doc) {
  const ViewSet roles = FindWindowAreaRoles(doc);
  // Two different roles answer a Settings() call here: settings takes the StationRole's and
  // sending the OrderTransmission's.
  return std::make_unique<StockPncOneClickStation>(
      StockPncOneClickStation::Roles{.appliers = StockPncStationRole<OrderAppliers>(roles),
                                     .orders = StockPncStationRole<MainOrderBook>(roles),
                                     .commands = StockPncStationRole<OrderCommands>(roles),
                                     .settings = StockPncStationRole<StationRole>(roles).Settings(),
                                     .sending = StockPncStationRole<OrderTransmission>(roles).Settings(),
                                     .markets = roles.Find<SymbolMarkets>(),
                                     .otc = roles.Find<OtcSymbols>(),
                                     .quantities = roles.Find<SymbolQuantityOverrides>()});
}

// blotter: the blotter's operations (null: they do nothing).
inline std::unique_ptr<StockPncWorkingOrdersStation> MakeStockPncWorkingOrders(CBarDoc &doc,
                                                                               BlotterOrderOperations *blotter) {
  // A cancel works without a blotter: the cancel test passes null and the order is still cancelled
  // at the router. The test that drags an order to a new price passes a live COrderListView.
  const ViewSet roles = FindWindowAreaRoles(doc);
  return std::make_unique<StockPncWorkingOrdersStation>(
      StockPncWorkingOrdersStation::Roles{.commands = StockPncStationRole<OrderCommands>(roles),
                                          .orders = StockPncStationRole<MainOrderBook>(roles),
                                          .settings = StockPncStationRole<StationRole>(roles).Settings(),
                                          .blotter = blotter});
}

// ids: the day's sweep ids (null: no sweep starts).
inline std::unique_ptr<StockPncHitTakeStation> MakeStockPncHitTake(CBarDoc &doc, HitBidIdSource *ids) {
  // No role is required here, so a document without a DeskNoticeSender gives a station with a null
  // one and no exception. The sweep test passes null ids and writes the sweep id "DAAA" into its
  // plan itself.
  return std::make_unique<StockPncHitTakeStation>(ids, FindWindowAreaRoles(doc).Find<DeskNoticeSender>());
}

// Both views are references and so cannot be left out. StockPncTradeReportStation is one class
// that can serve as reports.
inline std::unique_ptr<StockPncPasteStation> MakeStockPncPaste(CBarDoc &doc, PrintToActView &printToAct,
                                                               StockPncTradeReportDesk &reports) {
  const ViewSet roles = FindWindowAreaRoles(doc);
  return std::make_unique<StockPncPasteStation>(
      StockPncPasteStation::Roles{.orders = StockPncStationRole<MainOrderBook>(roles),
                                  .settings = StockPncStationRole<StationRole>(roles).Settings(),
                                  .printToAct = printToAct,
                                  .reports = reports,
                                  .send = roles.Find<SendRole>()});
}

// The caption, position and links without the windows by kind.
inline std::unique_ptr<StockPointNClickDisplayStation> MakeStockPncDisplay(QuoteSources &quotes,
                                                                           CustomerPositionCollection *positions) {
  // Takes its roles directly, so no lookup can throw. MakeOneClickStation hands the result to its
  // station as a raw pointer, twice, and keeps the owner outside, so the display has to outlive
  // that station.
  return std::make_unique<StockPointNClickDisplayStation>(
      StockPointNClickDisplayStation::Roles{.quotes = quotes, .positions = positions});
}

} // namespace qel::stockpnc
