#include <stdexcept>
#include <string>
#include <typeinfo>

#include "app/blotter/ExecutionExports.h"
#include "app/blotter/document/BlotterAutoMoves.h"
#include "app/blotter/document/BlotterCurrentGroups.h"
#include "app/blotter/document/BlotterRowsListeners.h"
#include "app/blotter/document/BlotterWindowSlots.h"
#include "app/blotter/logic/BlotterLogicSource.h"
#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/OrderClassification.h"
#include "app/document/RouterLinks.h"
#include "app/document/StationMode.h"
#include "app/document/commands/LinkedCompanions.h"
#include "app/document/commands/ListCommands.h"
#include "app/document/commands/QuoteWatchColorCommands.h"
#include "app/document/commands/StrategyCommands.h"
#include "app/foundation/BaseCurrencyListeners.h"
#include "app/foundation/BaseCurrencyPairs.h"
#include "app/foundation/BranchOwnership.h"
#include "app/foundation/CustomerChoices.h"
#include "app/foundation/CustomerTradingRights.h"
#include "app/foundation/DocumentCommandState.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/FoundationHost.h"
#include "app/foundation/HotKeyOrders.h"
#include "app/foundation/LogonBranch.h"
#include "app/foundation/OtcSymbols.h"
#include "app/foundation/PointNClickColors.h"
#include "app/foundation/PropAccountList.h"
#include "app/foundation/SettingsPageRoles.h"
#include "app/foundation/StockWindowDefaults.h"
#include "app/foundation/SymbolAccounts.h"
#include "app/foundation/SymbolMarkets.h"
#include "app/foundation/SymbolQuantityOverrides.h"
#include "app/foundation/TraderRights.h"
#include "app/foundation/WindowTimerSlots.h"
#include "app/marketdata/CurrentSecurityChoice.h"
#include "app/marketdata/CurrentSecuritySwitch.h"
#include "app/marketdata/IntegratedQuoteWatchMenu.h"
#include "app/marketdata/OptionWindowsRefresh.h"
#include "app/marketdata/QuoteDisplaySettings.h"
#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/TimeAndSalesWindowsRequery.h"
#include "app/marketdata/alerts/PriceAlertWindowsSlot.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/MainOrderBook.h"
#include "app/orders/MasterOrderLookup.h"
#include "app/orders/OrderDesk.h"
#include "app/orders/OrderUpdateSlots.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/appliers/PositionWindowSlots.h"
#include "app/orders/conditional/ConditionalOrderManager.h"
#include "app/orders/parents/ParentOrderManagerSource.h"
#include "app/orders/transmission/AccountChecks.h"
#include "app/orders/transmission/BasketCredit.h"
#include "app/orders/transmission/BlotterOperations.h"
#include "app/orders/transmission/DeskNotices.h"
#include "app/orders/transmission/OrderCommands.h"
#include "app/orders/transmission/OrderMessages.h"
#include "app/orders/transmission/OrderTransmission.h"
#include "app/orders/transmission/PositionAdjustments.h"
#include "app/orders/transmission/TradingDialogsDocument.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "app/positions/AccountSymbolIndex.h"
#include "app/positions/BatchCreditChecker.h"
#include "app/positions/CreditServerState.h"
#include "app/positions/CreditSessionLink.h"
#include "app/positions/CustomerPosition.h"
#include "app/positions/NewAllocationsSwitch.h"
#include "app/positions/OptionExerciseRequests.h"
#include "app/positions/StartingPositions.h"
#include "app/positions/StationMessages.h"
#include "app/positions/options/OptionAnalyticsHost.h"
#include "app/positions/options/OptionPositions.h"
#include "app/positions/options/PMACacheTables.h"
#include "app/positions/options/PMAReportServices.h"
#include "app/tools/PendingCross.h"
#include "app/tools/allocations/AllocationStoreSource.h"
#include "app/tools/allocations/CustomerPLRefresh.h"
#include "app/tools/allocations/WindowAllocation.h"
#include "app/tools/baskets/BasketDeskDocument.h"
#include "app/tools/baskets/BasketEngineSource.h"
#include "app/tools/baskets/BasketOrderCommand.h"
#include "app/tools/baskets/CloseoutLists.h"
#include "app/tools/baskets/QuickBasketSend.h"
#include "app/tools/baskets/StreamingDeskSource.h"
#include "app/tools/crosses/CrossAccountChange.h"
#include "app/tools/crosses/CrossView.h"
#include "app/tools/deskbook/DeskBookWindowSlots.h"
#include "app/tools/lists/CurrentListChoice.h"
#include "app/tools/lists/ListBooks.h"
#include "app/tools/pairs/CurrentPairChoice.h"
#include "app/tools/pairs/PairEngineSource.h"
#include "app/tools/strategy/StrategyManagerSource.h"
#include "app/trading/RSPManager.h"
#include "app/trading/StockLocateMgr.h"
#include "app/trading/hotkeys/HotKeyTemplateTable.h"
#include "app/trading/pnc/StockPncWindowSet.h"
#include "app/trading/spreads/SpreadCollectionSource.h"
#include "app/ui/context/CustomerPLOpening.h"
#include "app/ui/context/LinkedCompanions.h"
#include "app/ui/context/OrderEntryDocument.h"
#include "app/ui/context/PointNClickOpening.h"
#include "app/ui/context/ShownSymbols.h"
#include "app/ui/frame/FrameDocumentRoles.h"
#include "app/ui/frame/ProgramWindowAreas.h"

namespace qel {

namespace {

template <class Role> Role &Need(DocumentModules &modules) {
  if (Role *role = modules.Find<Role>())
    return *role;
  throw std::logic_error(std::string("the document offers no ") + typeid(Role).name());
}

} // namespace

FrameDocumentRoles FindFrameDocumentRoles(CBarDoc &doc) {
  DocumentModules &modules = doc.Modules();
  return FrameDocumentRoles{.quotes = Need<QuoteSources>(modules),
                            .router = Need<RouterLinks>(modules),
                            .outbox = Need<SendRole>(modules).Host().Outbox(),
                            .mode = Need<StationMode>(modules),
                            .currentSecurity = Need<CurrentSecurityChoice>(modules),
                            .credit = Need<CreditSessionLink>(modules),
                            .appliers = Need<OrderAppliers>(modules),
                            .foundation = Need<FoundationHost>(modules),
                            .commands = Need<OrderCommands>(modules),
                            .classification = Need<OrderClassification>(modules),
                            .rights = Need<TraderRights>(modules),
                            .mainOrders = doc.Desk().MainOrders(),
                            .session = doc.Session(),
                            .settings = Need<StationRole>(modules).Settings(),
                            .connection = doc.Connection(),
                            .quoteDisplay = doc.QuoteDisplay(),
                            .tables = doc.Tables(),
                            .pingRoutes = doc.PingRoutes(),
                            .pendingCrosses = doc.PendingCrosses(),
                            .blotterLogic = modules.Find<BlotterLogicSource>(),
                            .baskets = modules.Find<BasketEngineSource>(),
                            .basketSends = modules.Find<BasketSendSource>(),
                            .lists = modules.Find<ListBooks>(),
                            .spreads = modules.Find<SpreadCollectionSource>(),
                            .crosses = modules.Find<CrossView>(),
                            .deskBook = modules.Find<DeskBookWindowSlots>(),
                            .pairs = modules.Find<PairEngineSource>(),
                            .currentGroups = modules.Find<BlotterCurrentGroups>(),
                            .allocations = modules.Find<AllocationStoreSource>(),
                            .listCommands = modules.Find<ListCommands>(),
                            .strategies = modules.Find<StrategyManagerSource>(),
                            .drivers = modules.Find<DriverOrderMap>()};
}

StrategyTrackables::Roles StrategyTrackableRoles(const FrameDocumentRoles &roles) {
  return StrategyTrackables::Roles{.lists = roles.lists,
                                   .baskets = roles.baskets,
                                   .currentList = roles.listCommands,
                                   .strategies = roles.strategies,
                                   .drivers = roles.drivers,
                                   .branches = roles.classification,
                                   .rights = roles.rights};
}

ViewSet FindWindowAreaRoles(CBarDoc &doc) {
  DocumentModules &modules = doc.Modules();
  ViewSet roles;
  roles.Offer<AccountChecks>(modules.Find<AccountChecks>())
      .Offer<ApplierRole>(modules.Find<ApplierRole>())
      .Offer<BaseCurrencyPairsSlot>(modules.Find<BaseCurrencyPairsSlot>())
      .Offer<FoundationHost>(modules.Find<FoundationHost>())
      .Offer<StationRole>(modules.Find<StationRole>())
      .Offer<QuoteSources>(modules.Find<QuoteSources>())
      .Offer<DocumentCommandState>(modules.Find<DocumentCommandState>())
      .Offer<NewAllocationsSwitch>(modules.Find<NewAllocationsSwitch>())
      .Offer<PositionAdjustments>(modules.Find<PositionAdjustments>())
      .Offer<ShownSymbols>(modules.Find<ShownSymbols>())
      .Offer<COptionPositions>(modules.Find<COptionPositions>())
      .Offer<CustomerPositionCollection>(modules.Find<CustomerPositionCollection>())
      .Offer<PMAReportServices>(modules.Find<PMAReportServices>())
      .Offer<HotKeyOrders>(modules.Find<HotKeyOrders>())
      .Offer<TimeAndSalesWindowsRequerySlot>(modules.Find<TimeAndSalesWindowsRequerySlot>())
      .Offer<PriceAlertWindowsSlot>(modules.Find<PriceAlertWindowsSlot>())
      .Offer<OrderAppliers>(modules.Find<OrderAppliers>())
      .Offer<TraderRights>(modules.Find<TraderRights>())
      .Offer<BranchOwnership>(modules.Find<BranchOwnership>())
      .Offer<StrategyManagerSource>(modules.Find<StrategyManagerSource>())
      .Offer<StrategyWindowsSlot>(modules.Find<StrategyWindowsSlot>())
      .Offer<StrategyTemplateSource>(modules.Find<StrategyTemplateSource>())
      .Offer<DriverOrderNames>(modules.Find<DriverOrderNames>())
      .Offer<CurrentListChoice>(modules.Find<CurrentListChoice>())
      .Offer<ListBooks>(modules.Find<ListBooks>())
      .Offer<BasketEngineSource>(modules.Find<BasketEngineSource>())
      .Offer<BaseCurrencyListeners>(modules.Find<BaseCurrencyListeners>())
      .Offer<PositionWindowSlots>(modules.Find<PositionWindowSlots>())
      .Offer<CustomerPLRefreshSlot>(modules.Find<CustomerPLRefreshSlot>())
      .Offer<CustomerPLOpening>(modules.Find<CustomerPLOpening>())
      .Offer<AccountSymbolIndex>(modules.Find<AccountSymbolIndex>())
      .Offer<StartingPositionsSource>(modules.Find<StartingPositionsSource>())
      .Offer<MainOrderBook>(modules.Find<MainOrderBook>())
      .Offer<DeskBookWindowSlots>(modules.Find<DeskBookWindowSlots>())
      .Offer<OrderCommands>(modules.Find<OrderCommands>())
      .Offer<PointNClickOpening>(modules.Find<PointNClickOpening>())
      .Offer<PropAccountList>(modules.Find<PropAccountList>())
      .Offer<CrossView>(modules.Find<CrossView>())
      .Offer<CurrentSecuritySwitch>(modules.Find<CurrentSecuritySwitch>())
      .Offer<OptionWindowsRefreshSlot>(modules.Find<OptionWindowsRefreshSlot>())
      .Offer<IntegratedQuoteWatchMenuFill>(modules.Find<IntegratedQuoteWatchMenuFill>())
      .Offer<SymbolMarkets>(modules.Find<SymbolMarkets>())
      .Offer<SendRole>(modules.Find<SendRole>())
      .Offer<CustomerChoices>(modules.Find<CustomerChoices>())
      .Offer<CreditSessionLink>(modules.Find<CreditSessionLink>())
      .Offer<CreditServerState>(modules.Find<CreditServerState>())
      .Offer<BatchCreditChecker>(modules.Find<BatchCreditChecker>())
      .Offer<StreamingDeskSource>(modules.Find<StreamingDeskSource>())
      .Offer<PointNClickColorTables>(modules.Find<PointNClickColorSchemes>())
      .Offer<OrderTransmission>(modules.Find<OrderTransmission>())
      .Offer<SpreadCollectionSource>(modules.Find<SpreadCollectionSource>())
      .Offer<OptionHitBidFollowerSlot>(modules.Find<OptionHitBidFollowerSlot>())
      .Offer<ConditionalOrderManager>(modules.Find<ConditionalOrderManager>())
      .Offer<StockWindowDefaults>(modules.Find<StockWindowDefaults>())
      .Offer<RouterRole>(modules.Find<RouterRole>())
      .Offer<StockHitBidFollowerSlot>(modules.Find<StockHitBidFollowerSlot>())
      .Offer<BasketOrderCommand>(modules.Find<BasketOrderCommand>())
      .Offer<BasketSendSource>(modules.Find<BasketSendSource>())
      .Offer<BasketDeskDocument>(modules.Find<BasketDeskDocument>())
      .Offer<HitBidIdSource>(modules.Find<HitBidIdSource>())
      .Offer<LogonBranchSource>(modules.Find<LogonBranchSource>())
      .Offer<CloseoutListsSource>(modules.Find<CloseoutListsSource>())
      .Offer<WindowAllocation>(modules.Find<WindowAllocation>())
      .Offer<OptionExerciseRequests>(modules.Find<OptionExerciseRequests>())
      .Offer<OptionExerciseIds>(modules.Find<OptionExerciseIds>())
      .Offer<OptionAnalyticsHost>(modules.Find<OptionAnalyticsHost>())
      .Offer<CurrentSecurityChoice>(modules.Find<CurrentSecurityChoice>())
      .Offer<QuoteDisplaySettings>(&doc.QuoteDisplay())
      .Offer<SettingsPageTables>(modules.Find<SettingsPageTables>())
      .Offer<SettingsPageServers>(modules.Find<SettingsPageServers>())
      .Offer<SettingsPageSwitches>(modules.Find<SettingsPageSwitches>())
      .Offer<PMACacheTables>(modules.Find<PMACacheTables>())
      .Offer<BlotterAutoMoves>(modules.Find<BlotterAutoMoves>())
      .Offer<PointNClickColorSchemes>(modules.Find<PointNClickColorSchemes>())
      .Offer<HotKeyTemplateTable>(modules.Find<HotKeyTemplateTable>())
      .Offer<PairEngineSource>(modules.Find<PairEngineSource>())
      .Offer<CurrentPairChoice>(modules.Find<CurrentPairChoice>())
      .Offer<BlotterOperations>(modules.Find<BlotterOperations>())
      .Offer<OtcSymbols>(modules.Find<OtcSymbols>())
      .Offer<CustomerTradingRights>(modules.Find<CustomerTradingRights>())
      .Offer<SymbolQuantityOverrides>(modules.Find<SymbolQuantityOverrides>())
      .Offer<DeskNoticeSender>(modules.Find<DeskNoticeSender>())
      .Offer<PendingCrossBook>(modules.Find<PendingCrossBook>())
      .Offer<MasterOrderLookup>(modules.Find<MasterOrderLookup>())
      .Offer<RSPQuoteDesk>(modules.Find<RSPQuoteDesk>())
      .Offer<LinkedCompanions>(modules.Find<LinkedCompanions>())
      .Offer<CrossIdSource>(modules.Find<CrossView>())
      .Offer<StockLocateMgr>(modules.Find<StockLocateMgr>())
      .Offer<ParentOrderManagerSource>(modules.Find<ParentOrderManagerSource>())
      .Offer<LinkedTicketRelease>(modules.Find<LinkedCompanions>())
      .Offer<OrderEntryLookups>(modules.Find<OrderEntryLookups>())
      .Offer<OrderEntrySends>(modules.Find<OrderEntrySends>())
      .Offer<SymbolAccounts>(modules.Find<SymbolAccounts>())
      .Offer<BlotterLogicSource>(modules.Find<BlotterLogicSource>())
      .Offer<AllocationStoreSource>(modules.Find<AllocationStoreSource>())
      .Offer<BlotterCurrentGroups>(modules.Find<BlotterCurrentGroups>())
      .Offer<BlotterRowsListeners>(modules.Find<BlotterRowsListeners>())
      .Offer<ExecutionExports>(modules.Find<ExecutionExports>())
      .Offer<OrderMessages>(modules.Find<OrderMessages>())
      .Offer<WindowTimerSlots>(modules.Find<WindowTimerSlots>())
      .Offer<TradingDialogsDocument>(modules.Find<TradingDialogsDocument>())
      .Offer<BlotterWindowSlots>(modules.Find<BlotterWindowSlots>())
      .Offer<CrossSelection>(modules.Find<CrossSelection>())
      .Offer<CrossAccountChangeSource>(modules.Find<CrossAccountChangeSource>());
  return roles;
}

} // namespace qel
