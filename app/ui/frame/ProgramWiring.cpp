/*
 * Checks that the program's parts are joined up: a written table names each port and who fills it,
 * and the running program is asked which of them are filled. CBarApp::Wiring gathers name and
 * state pairs from the frame's ports, the order bar, the document's side, its modules and the
 * window kinds, then joins them to ProgramPortTable by the exact text of the port. WiringFaults
 * turns the joined list into readable lines. That text is the only link between the table and the
 * reports, so a port must be spelled alike in both. ReleaseSteps stands apart: it keeps the steps
 * that end the program and runs them newest first.
 */
#include "app/ui/frame/ProgramWiring.h"
#include "app/tools/baskets/StreamingQuoteManager.h"
#include "app/tools/windows/BasketCreateModify.h"
#include "app/trading/windows/ScaleOrder.h"

#include <set>
#include <type_traits>
#include <typeindex>
#include <utility>

#include "app/blotter/ExecutionExports.h"
#include "app/blotter/document/BlotterRowsListeners.h"
#include "app/blotter/document/BlotterWindowSlots.h"
#include "app/blotter/logic/BlotterLogicSource.h"
#include "app/blotter/logic/OlvBusinessLogic.h"
#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/DocumentPorts.h"
#include "app/document/DocumentSide.h"
#include "app/document/commands/CancelGroupCommands.h"
#include "app/document/commands/ImportSpreadsCommand.h"
#include "app/document/commands/ListCommands.h"
#include "app/document/commands/OptionExercise.h"
#include "app/document/commands/PairCommands.h"
#include "app/document/commands/RejectPopups.h"
#include "app/document/commands/StreetFills.h"
#include "app/document/commands/SupportCommands.h"
#include "app/foundation/DocAccess.h"
#include "app/marketdata/OptionWindowsRefresh.h"
#include "app/marketdata/QuoteLinksView.h"
#include "app/marketdata/TimeAndSalesWindowsRequery.h"
#include "app/marketdata/alerts/PriceAlertWindowsSlot.h"
#include "app/orders/OrderUpdateSlots.h"
#include "app/orders/transmission/HotKeyOrderChoices.h"
#include "app/orders/transmission/OrderEntryDialogs.h"
#include "app/positions/CreditLinkView.h"
#include "app/tools/allocations/CustomerPLRefresh.h"
#include "app/tools/deskbook/DeskBookWindowSlots.h"
#include "app/tools/strategy/StrategyManagerSource.h"
#include "app/trading/hotkeys/HotKeyTemplateTable.h"
#include "app/trading/windows/TradingWindowKinds.h"
#include "app/ui/context/FxTradeFill.h"
#include "app/ui/context/OrderDialogRequests.h"
#include "app/ui/context/OrderEntryView.h"
#include "app/ui/context/WindowContext.h"
#include "app/ui/frame/BarApp.h"
#include "libdov/session/RouterLinkView.h"

namespace qel {

namespace {

// A needed port left unfilled becomes a fault in WiringFaults. A port reported without a row in
// the table is given this need too.
constexpr PortNeed kNeeded = PortNeed::kNeeded;
// A port with this need may stay empty, for the holder then works with what it has itself.
// DocumentTimerClients.blotterStep is one: unfilled, it gives no fault, because WiringFaults tests
// emptiness for kNeeded alone.
constexpr PortNeed kOwnDefault = PortNeed::kOwnDefault;

// A window the document asks its window port for by the port's type: filled
// when the frame's window port is that window.
template <typename Window> HandedPort WindowSlot(const char *port) {
  // The answer is fixed when the code is compiled: it tells whether FramePorts derives from
  // Window, not whether a frame exists at the time of the call. FramePorts must be a complete type
  // here, since std::is_base_of needs its bases. If FramePorts stops deriving from the window, the
  // port turns up as left empty instead of breaking the build.
  return {port, std::is_base_of_v<Window, FramePorts>};
}

} // namespace

// Each row holds the port's name, the filler in words and the need. The name is the key Wiring
// joins on, so renaming a port here means renaming it where it is reported. The filler is shown to
// the reader of a fault and is never looked up, but it must not be empty: WiringFaults takes an
// empty filler as the mark of a port that has no row.
const std::vector<PortRow> &ProgramPortTable() {
  // Built at the first call and kept until the program ends, so callers may hold the reference.
  // The rows' order is the order of Wiring's result. A name written twice would give two entries
  // there, both with the same state.
  static const std::vector<PortRow> table = {
      // The frame's own ports (FramePorts), filled by CBarApp.
      {"FramePorts view dov::RouterLinksView", "RouterModule: the router's sessions and machines (RouterLinkViews)",
       kNeeded},
      {"FramePorts view OrderMessagesView", "RouterModule: the router trace store (RouterLinkViews)", kNeeded},
      {"FramePorts view QuoteLinksView", "QuoteProcessorsModule: the quote processors (ProcessorQuoteLinks)", kNeeded},
      {"FramePorts view CreditLinkView", "CreditSessionModule: the credit-limit session (SessionCreditLinkView)",
       kNeeded},
      {"FramePorts view ExecutionReportsPort", "BlotterWindowArea: ReporterStation", kNeeded},
      {"FramePorts::SetIdentity", "DocumentSide: the document's foundation host (LogonIdentity)", kNeeded},
      {"FramePorts::SetNetworkProbe", "CBarApp: PlatformNetworkProbe", kNeeded},
      {"FramePorts view OrderEntryDialogs", "TradingDialogsWindowArea: TradingDialogs", kNeeded},
      {"FramePorts view HotKeyTemplateTable",
       "DocumentSide: the document's own hot-key table (DocumentHotKeyTemplates)", kNeeded},
      {"FramePorts view HotKeyRouteChoices", "AppliersModule: the routes and customer records (ApplierHotKeyRoutes)",
       kNeeded},
      {"FramePorts view StrategyTemplateChoices", "StrategiesModule: the loaded strategy templates", kNeeded},
      {"FramePorts view HotKeyOrderWindows",
       "StockTicketWindowArea: HotKeyOrderWindowKeeper over the three hot-key views", kNeeded},
      {"COrderBar::SetView", "CBarApp: the order entry area's OrderEntryStation", kNeeded},
      {"SetActiveDocumentSource", "CBarApp: the document while the main window lives", kNeeded},
      // The ports the frame hands the document.
      {"DocumentPorts.notifier", "CBarApp: WindowNotifier", kNeeded},
      {"DocumentPorts.frame", "CBarApp: FramePorts", kNeeded},
      {"DocumentPorts.windows",
       "CBarApp: FramePorts (the window kinds; the window layout opens its tool windows by kind)", kNeeded},
      {"DocumentTimerClients.reporterTitle", "BlotterWindowArea: ReporterStation::OnTitleTimer", kNeeded},
      {"DocumentTimerClients.cancelOrder", "CBarApp: CBarDoc::CancelOrder without confirmation", kNeeded},
      {"DocumentTimerClients.refreshVisibleRows", "BlotterWindowArea: COrderListView::RefreshVisibleRows", kNeeded},
      {"DocumentTimerClients.blotterStep", "none: DocumentBlotterRows steps the item manager on the document's timer",
       kOwnDefault},
      {"DocumentBlotterRows::SetQuoteWindow", "BlotterWindowArea: the blotter's window", kNeeded},
      {"DocumentBlotterRows::SetRegistryListener", "BlotterWindowArea: COrderListView takes each registry", kNeeded},
      {"DocumentBlotterRows::SetStartupEndedListener", "BlotterWindowArea: COrderListView::RefreshAllRows", kNeeded},
      {"ExecutionExportModule::SetBlotter", "the registry listener: COrderListView", kNeeded},
      {"DocumentBlotterLogic::SetOrderDetailsSlot", "CBarApp: FramePorts::ShowOrderDetails", kNeeded},
      {"DocumentBlotterLogic::SetSpreadPriceSlot", "TradingDialogsWindowArea: TradingDialogs::RunChangeSpreadPrice",
       kNeeded},
      {"DocumentBlotterLogic::SetOrderPriceSlot", "TradingDialogsWindowArea: TradingDialogs::RunChangePrice", kNeeded},
      {"DocumentBlotterLogic::SetChangePriceExSlot", "TradingDialogsWindowArea: TradingDialogs::OpenChangePriceEx",
       kNeeded},
      {"olvBusinessLogic::SetActionDialogs", "TradingDialogsWindowArea: TradingDialogs::BlotterDialogs", kNeeded},
      {"DocumentSide::SetOrderEntryDialogs", "TradingDialogsWindowArea: TradingDialogs", kNeeded},
      {"DocumentSide::SetDialogs", "TradingDialogsWindowArea: TradingDialogs", kNeeded},
      {"OrderMessages::SetDialogs", "TradingDialogsWindowArea: TradingDialogs", kNeeded},
      {"OrderCommandPorts.dialogs", "TradingDialogsWindowArea: TradingDialogs", kNeeded},
      {"OrderCommandPorts.blotter", "CBarApp: COrderListView", kNeeded},
      {"OrderCommandPorts.routeBoxes",
       "CBarApp: FrameRouteBoxes (the order bar's and the basket order bars' route boxes)", kNeeded},
      {"OrderCommandPorts.hotKeys", "CommandsModule: the document's hot-key table", kNeeded},
      {"OrderCommandPorts.parents", "ParentOrdersModule, at its step \"MasterSlaveManager\"", kNeeded},
      {"OrderCommandPorts.spreads", "SpreadsModule: the document's spread collection", kNeeded},
      {"OrderCommandPorts.crosses", "CrossesModule: the document's cross collection", kNeeded},
      {"DocumentSide::SetPositionWindows", "PositionsWindowArea: CustomerPLWindowsStation (the customer P/L windows)",
       kNeeded},
      {"DocumentSide::SetSecurityFacts", "none: the document's own securities facts", kOwnDefault},
      {"DocumentSide::SetOrderRouter", "none: the document's own router link", kOwnDefault},
      {"DocumentSide::SetRouterAppliers", "none: the document's own appliers", kOwnDefault},
      {"StrategyWindowsSlot::SetWindowOpener", "StrategyWindowArea: StrategyWindowsStation (the strategies' windows)",
       kNeeded},
      {"DeskBookWindowSlots::SetWindows",
       "DeskBookWindowArea: DeskBookOrdersStation (the desk book's hidden window and street loads)", kNeeded},
      // Filled inside the document at start-up: the followers of every order
      // change (OrderUpdateFanOut), each made at its module's step.
      {"OrderUpdateSlots.blotter", "DocumentBlotterRows", kNeeded},
      {"OrderUpdateSlots.pingRoutes", "OrderFollowersModule: the ping-route orders", kNeeded},
      {"OrderUpdateSlots.parentOrders", "ParentOrdersModule, at its step \"MasterSlaveManager\"", kNeeded},
      {"OrderUpdateSlots.pairs", "PairsModule: the day's pairs", kNeeded},
      {"OrderUpdateSlots.baskets", "BasketsModule, at the step \"Baskets\"", kNeeded},
      {"OrderUpdateSlots.lists", "ListsModule, at the step \"Lizts\"", kNeeded},
      {"OrderUpdateSlots.orderLists", "ListsModule, at the step \"OrderLists\"", kNeeded},
      {"OrderUpdateSlots.spreads", "SpreadsModule: the document's spread collection", kNeeded},
      {"OrderUpdateSlots.crosses", "CrossesModule: the document's cross collection", kNeeded},
      {"OrderUpdateSlots.optionHitBidWindows",
       "StockTradingModule: the day's sweep ids, handing the orders on to the option chain windows", kNeeded},
      {"OrderUpdateSlots.stockHitBidWindows", "StockTradingModule: the day's sweep ids", kNeeded},
      {"OptionHitBidFollowerSlot::SetOptionHitBidFollower",
       "OptionWindowArea: OptionSweepFollower (the option chain windows' sweeps)", kNeeded},
      {"StockHitBidFollowerSlot::SetStockHitBidFollower",
       "StockPointNClickWindowArea: StockPncSweepFollower (the stock point-and-click windows' sweep progress and "
       "rounds)",
       kNeeded},
      // The windows the document's modules tell of their changes.
      {"OptionWindowsRefreshSlot::SetOptionWindowsRefresh",
       "QuoteWatchWindowArea: QuoteWatchKindsWindowsStation (the option windows a renewed option feed redraws)",
       kNeeded},
      {"TimeAndSalesWindowsRequerySlot::SetTimeAndSalesWindowsRequery",
       "QuoteWatchWindowArea: TimeAndSalesWindowsStation (the time-and-sales windows)", kNeeded},
      {"CustomerPLRefreshSlot::SetPLRefresh", "PositionsWindowArea: CustomerPLWindowsStation's open P/L windows",
       kNeeded},
      {"PriceAlertWindowsSlot::SetPriceAlertNotification",
       "QuoteWatchWindowArea: MarketAlertsStation (the price alert notification window)", kNeeded},
      {"OrderUpdateSlots.exerciseIds", "OptionExercisesModule: the day's used exercise ids", kNeeded},
      // Filled inside the document at start-up.
      {"BasketsModule::SetNeutralizeLists", "CBarDoc: DocumentNeutralizeLists over the order lists", kNeeded},
      // The cross collection's answers to the appliers and the account changes.
      {"GroupAccounts.crosses", "CrossesModule: the document's cross collection", kNeeded},
      {"GroupAccounts.crossMessage", "CrossesModule: the appliers' \"<Cross\" element", kNeeded},
      {"GroupAccounts.anyCross", "CrossesModule: the cross account change's enabler", kNeeded},
      {"DocumentNeutralizeLists.sendAll", "CBarDoc: the List Analysis window's kind through the window port", kNeeded},
      // The windows the document asks its window port for by type.
      {"DocumentWindows as MainWindowView", "FramePorts", kNeeded},
      {"DocumentWindows as SupportDesktop", "FramePorts", kNeeded},
      {"DocumentWindows kind CancelBasket",
       "TradingDialogsWindowArea: the trading windows' kind over TradingDialogs' baskets", kNeeded},
      {"DocumentWindows kind CancelLizt",
       "TradingDialogsWindowArea: the trading windows' kind over TradingDialogs' lists", kNeeded},
      {"DocumentWindows as CancelSpreadWindow", "TradingDialogsWindowArea: TradingDialogs over the document's spreads",
       kNeeded},
      {"DocumentWindows as ImportOptionSpreadsWindow",
       "FramePorts over the spreads' area's import station (SpreadWindowArea)", kNeeded},
      {"DocumentWindows as LiztChangeCustWindow", "TradingDialogsWindowArea: TradingDialogs", kNeeded},
      {"DocumentWindows as LiztManagerWindow", "ListWindowArea: the list manager's views", kNeeded},
      {"DocumentWindows as LiztAnalysisWindow", "ListWindowArea: the List Analysis window's station", kNeeded},
      {"DocumentWindows as ChangeLiztWindow", "FramePorts: the kind ChangeLizt over the list area's ListEditorStation",
       kNeeded},
      {"DocumentWindows as BasketManagerWindow", "BasketWindowArea: BasketManagerDesk (the basket manager)", kNeeded},
      {"DocumentWindows as PairsManagerWindow", "PairsWindowArea: the pairs manager's station", kNeeded},
      {"DocumentWindows as ArbChangeCustWindow", "PairsWindowArea: the pair account change's station", kNeeded},
      {"DocumentWindows as StreetFillWindow", "TradingDialogsWindowArea: TradingDialogs", kNeeded},
      {"DocumentWindows as OptionExerciseWindow", "the positions' area: OptionExerciseDesk over the roles", kNeeded},
      {"DocumentWindows kind ImportCross",
       "CrossWindowArea: CrossImportWindowStation and the CrossesModule's CrossView", kNeeded},
      {"DocumentWindows kind ImportOrder", "StockTicketWindowArea: ImportOrderWindowStation over the document's roles",
       kNeeded},
      {"DocumentWindows kind ScaleOrder", "StockTicketWindowArea: ScaleOrderStation over the document's roles",
       kNeeded},
      {"DocumentWindows kind BookFxTrade", "DeskBookWindowArea: BookFxTradeStation over the document's roles", kNeeded},
      {"DocumentWindows kind FxTrade", "CurrencyWindowArea: FxTradeWindowStation over the document's roles", kNeeded},
      {"DocumentWindows kind TradeInForeignCurrency",
       "CurrencyWindowArea: ForeignCurrencyWindowStation over the document's roles", kNeeded},
      {"DocumentWindows kind BasketCreateModify", "BasketWindowArea: BasketEditorStation over the baskets module",
       kNeeded},
      {"DocumentWindows kind StreamingQuote",
       "StreamingQuotesWindowArea: StreamingQuotesWindowsStation over the baskets module's desks", kNeeded},
      {"DocumentWindows kind StreamingQuoteManager",
       "StreamingQuotesWindowArea: StreamingQuotesWindowsStation over the quote templates", kNeeded},
      {"DocumentWindows kind AllocationManager",
       "AllocationWindowArea: AllocationWindowsStation over the allocation store", kNeeded},
      {"DocumentWindows kind AllocationImport",
       "AllocationWindowArea: AllocationWindowsStation over the blotter's logic", kNeeded},
  };
  return table;
}

// Gives at most one line for a port, in the order of the input; an empty result means no fault was
// found. A needed COrderBar::SetView that is not filled gives "COrderBar::SetView: left empty
// (CBarApp: the order entry area's OrderEntryStation)".
std::vector<std::string> WiringFaults(const std::vector<ProgramPort> &ports) {
  std::vector<std::string> faults;
  for (const ProgramPort &port : ports) {
    // Tested before the need and the state, so a port without a row is named even when it is
    // filled. This catches a port that was added to a holder and forgotten in the table.
    if (port.filler.empty())
      faults.push_back(port.port + ": not in the wiring table");
    else if (port.need == PortNeed::kNeeded && !port.filled)
      faults.push_back(port.port + ": left empty (" + port.filler + ")");
  }
  return faults;
}

// The frame's share of the reports: each view is looked up by its type, and a null answer means
// nobody has offered it. The states hold for the moment of the call, so a view offered later shows
// only in a new call.
HandedPorts FramePorts::Handed() const {
  // The names must match the table's letter for letter, while their order is free, as Wiring joins
  // by name. SetIdentity and SetNetworkProbe are named after setters but are checked as views like
  // the others.
  return {{"FramePorts view dov::RouterLinksView", m_views.Find<dov::RouterLinksView>() != nullptr},
          {"FramePorts view OrderMessagesView", m_views.Find<OrderMessagesView>() != nullptr},
          {"FramePorts view QuoteLinksView", m_views.Find<QuoteLinksView>() != nullptr},
          {"FramePorts view CreditLinkView", m_views.Find<CreditLinkView>() != nullptr},
          {"FramePorts view HotKeyTemplateTable", m_views.Find<HotKeyTemplateTable>() != nullptr},
          {"FramePorts view HotKeyRouteChoices", m_views.Find<HotKeyRouteChoices>() != nullptr},
          {"FramePorts view StrategyTemplateChoices", m_views.Find<StrategyTemplateChoices>() != nullptr},
          {"FramePorts view ExecutionReportsPort", m_views.Find<ExecutionReportsPort>() != nullptr},
          {"FramePorts::SetIdentity", m_views.Find<LogonIdentity>() != nullptr},
          {"FramePorts::SetNetworkProbe", m_views.Find<NetworkProbe>() != nullptr},
          {"FramePorts view OrderEntryDialogs", m_views.Find<OrderEntryDialogs>() != nullptr},
          {"FramePorts view HotKeyOrderWindows", m_views.Find<HotKeyOrderWindows>() != nullptr}};
}

// May be called with the frame, its ports or the document absent. Some ports are then reported as
// unfilled and others are not reported at all; the join at the end gives the second kind a row as
// well, so no table row drops out of the result.
std::vector<ProgramPort> CBarApp::Wiring() const {
  // The order of the reports matters only when a port is reported twice: the later one decides.
  HandedPorts handed;
  // Appends copies, so the temporary lists handed to it below may go at once. It holds handed by
  // reference and must not be kept beyond this call.
  const auto take = [&handed](const HandedPorts &more) { handed.insert(handed.end(), more.begin(), more.end()); };
  if (m_ports)
    take(m_ports->Handed());
  // Without a frame there is no order bar to ask, so nothing is reported and the row keeps the
  // state a ProgramPort starts with.
  if (m_frame)
    handed.push_back({"COrderBar::SetView", m_frame->OrderBar().View() != nullptr});
  // Filled only when the registered document is this very one; another document there counts as
  // unfilled. The test of m_doc comes first so that two null pointers, no document here and none
  // registered, do not compare equal and pass as filled.
  handed.push_back({"SetActiveDocumentSource", m_doc && GetActiveRegisteredDocument() == m_doc.get()});
  if (m_doc) {
    // Table rows that neither FramePorts::Handed nor the code below names, such as
    // "DocumentPorts.notifier", can get their state only from this report. A new port of that sort
    // has to be reported there under the table's name.
    take(m_doc->Side().Handed());
    // The modules are asked for by the interface they offer, not by their own class. One that is
    // not found reports nothing, so its ports keep their starting state instead of the check
    // reading through a null pointer.
    DocumentModules &modules = m_doc->Modules();
    // One holder with three separate ports, each reported by itself, so a listener that was
    // forgotten is named even when the other two are set. The quote window is an id, not a
    // pointer, and 0 means none.
    if (BlotterRowsListeners *rows = modules.Find<BlotterRowsListeners>())
      take({{"DocumentBlotterRows::SetQuoteWindow", rows->QuoteWindow() != 0},
            {"DocumentBlotterRows::SetRegistryListener", rows->HasRegistryListener()},
            {"DocumentBlotterRows::SetStartupEndedListener", rows->HasStartupEndedListener()}});
    // A port of its own beside the registry listener above, although the table names that listener
    // as its filler: the listener can be set while the exporter still has no blotter, and the two
    // rows then differ.
    if (ExecutionExports *exporter = modules.Find<ExecutionExports>())
      handed.push_back({"ExecutionExportModule::SetBlotter", exporter->Blotter() != nullptr});
    // The four slots are set one by one, so each has its own row. A single answer for the whole
    // holder could not tell which dialog is missing.
    if (BlotterWindowSlots *logic = modules.Find<BlotterWindowSlots>())
      take({{"DocumentBlotterLogic::SetOrderDetailsSlot", logic->HasOrderDetailsSlot()},
            {"DocumentBlotterLogic::SetSpreadPriceSlot", logic->HasSpreadPriceSlot()},
            {"DocumentBlotterLogic::SetOrderPriceSlot", logic->HasOrderPriceSlot()},
            {"DocumentBlotterLogic::SetChangePriceExSlot", logic->HasChangePriceExSlot()}});
    // The option and the stock sweeps have separate follower slots, filled by different window
    // areas, so each is looked up and reported alone.
    if (OptionHitBidFollowerSlot *sweeps = modules.Find<OptionHitBidFollowerSlot>())
      handed.push_back({"OptionHitBidFollowerSlot::SetOptionHitBidFollower", sweeps->HasOptionHitBidFollower()});
    if (StockHitBidFollowerSlot *sweeps = modules.Find<StockHitBidFollowerSlot>())
      handed.push_back({"StockHitBidFollowerSlot::SetStockHitBidFollower", sweeps->HasStockHitBidFollower()});
    if (OptionWindowsRefreshSlot *refresh = modules.Find<OptionWindowsRefreshSlot>())
      handed.push_back({"OptionWindowsRefreshSlot::SetOptionWindowsRefresh", refresh->HasOptionWindowsRefresh()});
    if (TimeAndSalesWindowsRequerySlot *requery = modules.Find<TimeAndSalesWindowsRequerySlot>())
      handed.push_back(
          {"TimeAndSalesWindowsRequerySlot::SetTimeAndSalesWindowsRequery", requery->HasTimeAndSalesWindowsRequery()});
    if (CustomerPLRefreshSlot *allocations = modules.Find<CustomerPLRefreshSlot>())
      handed.push_back({"CustomerPLRefreshSlot::SetPLRefresh", allocations->HasPLRefresh()});
    if (PriceAlertWindowsSlot *alerts = modules.Find<PriceAlertWindowsSlot>())
      handed.push_back({"PriceAlertWindowsSlot::SetPriceAlertNotification", alerts->HasPriceAlertNotification()});
    if (StrategyWindowsSlot *strategies = modules.Find<StrategyWindowsSlot>())
      handed.push_back({"StrategyWindowsSlot::SetWindowOpener", strategies->HasWindowOpener()});
    if (DeskBookWindowSlots *desk = modules.Find<DeskBookWindowSlots>())
      handed.push_back({"DeskBookWindowSlots::SetWindows", desk->HasWindows()});
    // Two things can be missing here: the source itself, which leaves the port unreported, or the
    // logic behind it, which reports the port as unfilled. Logic() is tested before
    // ActionDialogs() is asked because it may be null while the source exists.
    if (BlotterLogicSource *blotterLogic = modules.Find<BlotterLogicSource>())
      handed.push_back({"olvBusinessLogic::SetActionDialogs",
                        blotterLogic->Logic() && blotterLogic->Logic()->ActionDialogs() != nullptr});
  }
  // The List Analysis slot is a view the frame offers on the port.
  handed.push_back(
      {"DocumentWindows as LiztAnalysisWindow", m_ports && m_ports->FindView(typeid(LiztAnalysisWindow)) != nullptr});
  // So is the list manager's.
  handed.push_back(
      {"DocumentWindows as LiztManagerWindow", m_ports && m_ports->FindView(typeid(LiztManagerWindow)) != nullptr});
  // So are the pair account change's and the pairs manager's.
  handed.push_back(
      {"DocumentWindows as ArbChangeCustWindow", m_ports && m_ports->FindView(typeid(ArbChangeCustWindow)) != nullptr});
  // Unlike the modules' ports above, a view asked of the frame is reported in any case: with no
  // m_ports the answer is false. The pointer FindView returns is untyped and is only compared with
  // null here, never used.
  handed.push_back(
      {"DocumentWindows as PairsManagerWindow", m_ports && m_ports->FindView(typeid(PairsManagerWindow)) != nullptr});
  // So is the basket manager's.
  handed.push_back(
      {"DocumentWindows as BasketManagerWindow", m_ports && m_ports->FindView(typeid(BasketManagerWindow)) != nullptr});
  // The neutralize lists are sent by the List Analysis window's kind.
  handed.push_back({"DocumentNeutralizeLists.sendAll", m_ports && m_ports->HasKind(kLiztAnalysisKind.text)});
  // These windows are bases of FramePorts itself, so the type answers for them. Windows that a
  // station offers must be looked up with FindView as above, for this test would report them as
  // unfilled however well they are offered.
  take({WindowSlot<MainWindowView>("DocumentWindows as MainWindowView"),
        WindowSlot<SupportDesktop>("DocumentWindows as SupportDesktop"),
        WindowSlot<ImportOptionSpreadsWindow>("DocumentWindows as ImportOptionSpreadsWindow"),
        WindowSlot<ChangeLiztWindow>("DocumentWindows as ChangeLiztWindow")});
  // The trading dialogs' area offers the dialogs the commands open.
  for (const auto &[port, view] :
       {std::pair<const char *, std::type_index>{"DocumentWindows as CancelSpreadWindow", typeid(CancelSpreadWindow)},
        {"DocumentWindows as LiztChangeCustWindow", typeid(LiztChangeCustWindow)},
        {"DocumentWindows as StreetFillWindow", typeid(StreetFillWindow)}})
    handed.push_back({port, m_ports && m_ports->FindView(view) != nullptr});
  // Offered by its own station, not by FramePorts itself.
  handed.push_back({"DocumentWindows as OptionExerciseWindow",
                    m_doc && FindWindowView<OptionExerciseWindow>(m_doc->Ports().windows) != nullptr});
  // The group cancels' windows open only over their choosers.
  handed.push_back({"DocumentWindows kind CancelBasket", m_ports && m_ports->HasKind(kCancelBasketKind.text)});
  // For a window kind, the words in the port's name are only a label that has to match the table.
  // The question itself goes by the text held in the kind's constant, so it follows that constant
  // if its text changes.
  handed.push_back({"DocumentWindows kind CancelLizt", m_ports && m_ports->HasKind(kCancelLiztKind.text)});
  // The import window of command 21251 opens only with both of its views.
  handed.push_back({"DocumentWindows kind ImportCross", m_ports && m_ports->HasKind(kImportCrossKind.text)});
  handed.push_back({"DocumentWindows kind ImportOrder", m_ports && m_ports->HasKind(kImportOrderKind.text)});
  handed.push_back({"DocumentWindows kind ScaleOrder", m_ports && m_ports->HasKind(kScaleOrderKind.text)});
  handed.push_back({"DocumentWindows kind BookFxTrade", m_ports && m_ports->HasKind(kBookFxTradeKind.text)});
  // The label and the constant need not be alike: FxTrade is asked through kFxTradeWindowKind, as
  // BasketCreateModify is through kBasketTemplateEditorKind below. Take the constant from the
  // kind's declaration rather than building it from the label.
  handed.push_back({"DocumentWindows kind FxTrade", m_ports && m_ports->HasKind(kFxTradeWindowKind.text)});
  handed.push_back({"DocumentWindows kind TradeInForeignCurrency",
                    m_ports && m_ports->HasKind(kTradeInForeignCurrencyWindowKind.text)});
  handed.push_back(
      {"DocumentWindows kind BasketCreateModify", m_ports && m_ports->HasKind(kBasketTemplateEditorKind.text)});
  handed.push_back({"DocumentWindows kind StreamingQuote", m_ports && m_ports->HasKind(kStreamingQuotesKind.text)});
  handed.push_back(
      {"DocumentWindows kind StreamingQuoteManager", m_ports && m_ports->HasKind(kStreamingQuoteManagerKind.text)});
  handed.push_back(
      {"DocumentWindows kind AllocationManager", m_ports && m_ports->HasKind(kAllocationManagerKind.text)});
  // The last report. From here on handed is only read, so a new port has to be added above this
  // point, or its row stays without a report.
  handed.push_back({"DocumentWindows kind AllocationImport", m_ports && m_ports->HasKind(kAllocationImportKind.text)});

  // Each row of the table with its state; a port a holder reported that the
  // table does not list comes last, with no filler.
  std::vector<ProgramPort> ports;
  // Holds the names of the table's rows, so that the second pass can tell which reports found no
  // row.
  std::set<std::string> listed;
  for (const PortRow &row : ProgramPortTable()) {
    listed.insert(row.port);
    // The state is left out on purpose of the join: it is set only by a matching report below, so
    // a row nobody reports keeps the value ProgramPort gives it.
    ProgramPort port{.port = row.port, .filler = row.filler, .need = row.need};
    // Runs through all reports without stopping at the first match, so the last one wins: a port
    // reported as false and later as true ends up filled. A report whose name differs by a single
    // letter does not match and goes to the pass below.
    for (const HandedPort &one : handed)
      if (one.port == row.port)
        port.filled = one.filled;
    ports.push_back(std::move(port));
  }
  // The empty filler makes WiringFaults name the port as not in the table, whatever its state. An
  // unlisted port that is reported twice is added twice.
  for (const HandedPort &one : handed)
    if (!listed.contains(one.port))
      ports.push_back({.port = one.port, .filler = {}, .need = PortNeed::kNeeded, .filled = one.filled});
  // Holds one entry for each table row, in the table's order, followed by one for each unlisted
  // report. With 3 rows and 4 reports, of which 1 has no row, the result has 4 entries.
  return ports;
}

// Steps run in the reverse of the order they were added, so what was set up last goes first. An
// empty function is dropped here, because calling one in Run would throw std::bad_function_call.
void ReleaseSteps::Add(std::function<void()> step) {
  if (step)
    m_parts.push_back(std::move(step));
}

// These steps run before every step still waiting from Add, whichever was added first, and newest
// first among themselves. After Add(A), AddWayIn(X), Add(B), AddWayIn(Y), Run calls Y, X, B, A.
void ReleaseSteps::AddWayIn(std::function<void()> step) {
  if (step)
    m_waysIn.push_back(std::move(step));
}

// Goes on until nothing is left, so steps added by a running step are run in the same call. A step
// may also call Run again: the inner call empties both lists, and the outer one ends when its own
// step returns. If a step throws, it is already off its list and the others stay for a later call.
void ReleaseSteps::Run() {
  while (!Empty()) {
    // Chosen anew on each pass, so a way in that a running part adds goes next, before the
    // remaining parts. Empty() must turn true once both lists are empty, since back() on an empty
    // vector is undefined.
    std::vector<std::function<void()>> &list = m_waysIn.empty() ? m_parts : m_waysIn;
    // Taken off before it runs: a step that ends the program again finds
    // nothing left to run twice.
    std::function<void()> step = std::move(list.back());
    list.pop_back();
    // The step is a local by now, so it stays whole while it runs even if it adds steps and the
    // vector moves its elements. What it captured is released at the end of this pass, before the
    // next step starts.
    step();
  }
}

} // namespace qel
