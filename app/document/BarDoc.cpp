#include "app/document/BarDocState.h"

#include <exception>

#include "app/automation/bridge/RtdSocketModule.h"
#include "app/automation/rtd/RtdModule.h"
#include "app/automation/script/ScriptModule.h"
#include "app/blotter/BlotterSettings.h"
#include "app/blotter/document/DocumentBlotterLogic.h"
#include "app/blotter/document/DocumentBlotterRows.h"
#include "app/blotter/logic/BlotterLogicModule.h"
#include "app/document/BaseCurrencySwitch.h"
#include "app/document/CommandsModule.h"
#include "app/document/ConditionalOrdersSide.h"
#include "app/document/DocumentDestinations.h"
#include "app/document/DocumentModules.h"
#include "app/document/DocumentServices.h"
#include "app/document/DocumentSide.h"
#include "app/document/DocumentStrategies.h"
#include "app/document/DocumentTimersModule.h"
#include "app/document/NeutralizeLists.h"
#include "app/document/OrderClassification.h"
#include "app/document/OrderDocumentHooks.h"
#include "app/document/OrderMessagesModule.h"
#include "app/document/PositionAnswers.h"
#include "app/document/RouterModule.h"
#include "app/document/SendPathAnswers.h"
#include "app/document/StartupTables.h"
#include "app/document/UserSession.h"
#include "app/document/commands/BlotterSelectionCommands.h"
#include "app/document/commands/CancelGroupCommands.h"
#include "app/document/commands/CrossTicketCommands.h"
#include "app/document/commands/CustomerPLCommands.h"
#include "app/document/commands/ExecutionExportModule.h"
#include "app/document/commands/HelpCommands.h"
#include "app/document/commands/HotKeyCommands.h"
#include "app/document/commands/ImportSpreadsCommand.h"
#include "app/document/commands/LayoutCommands.h"
#include "app/document/commands/LinkedCompanions.h"
#include "app/document/commands/ListCommands.h"
#include "app/document/commands/OptionExercise.h"
#include "app/document/commands/PointNClickOpeners.h"
#include "app/document/commands/ProhibitedSymbols.h"
#include "app/document/commands/QuoteWatchColorCommands.h"
#include "app/document/commands/RejectPopups.h"
#include "app/document/commands/SettingsSheetCommands.h"
#include "app/document/commands/StrategyCommands.h"
#include "app/document/commands/StreetBookingCommands.h"
#include "app/document/commands/StreetFills.h"
#include "app/document/commands/SupportCommands.h"
#include "app/document/commands/WindowOpenerCommands.h"
#include "app/foundation/CurrencyPairs.h"
#include "app/foundation/CurrencyRatioStore.h"
#include "app/foundation/DataFileStore.h"
#include "app/foundation/DocAccess.h"
#include "app/foundation/HiddenWindow.h"
#include "app/foundation/QelIniUpdater.h"
#include "app/foundation/SettingsTable.h"
#include "app/marketdata/QuoteDisplaySettings.h"
#include "app/marketdata/QuoteProcessorsModule.h"
#include "app/marketdata/alerts/StockAlertsModule.h"
#include "app/marketdata/securities/OptionSecurity.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/SecuritiesCurrencyQuotes.h"
#include "app/orders/OptionExpiryDay.h"
#include "app/orders/OrderDesk.h"
#include "app/orders/PingRoute.h"
#include "app/orders/appliers/AppliersModule.h"
#include "app/orders/appliers/CustomersModule.h"
#include "app/orders/parents/ParentOrdersModule.h"
#include "app/orders/transmission/SendPathModule.h"
#include "app/orders/transmission/SendPathSettings.h"
#include "app/positions/CreditSessionModule.h"
#include "app/positions/OrderFollowersModule.h"
#include "app/positions/PositionFileModule.h"
#include "app/positions/PositionsModule.h"
#include "app/positions/StartingPositionsModule.h"
#include "app/positions/options/OptionPositionsModule.h"
#include "app/tools/PendingCross.h"
#include "app/tools/allocations/AllocationsModule.h"
#include "app/tools/baskets/BasketsModule.h"
#include "app/tools/crosses/CrossesModule.h"
#include "app/tools/deskbook/DeskBookModule.h"
#include "app/tools/lists/ListsModule.h"
#include "app/tools/pairs/PairsModule.h"
#include "app/trading/RSPManagerModule.h"
#include "app/trading/StockTradingModule.h"
#include "app/trading/spreads/SpreadsModule.h"
#include "libdov/crypto/QelEncryptionAlgorithms.h"
#include "libdov/log/BugOut.h"
#include "libdov/session/SessionRegistry.h"
#include "platform/core/Clock.h"

namespace qel {

namespace {

// The starting positions' module is made before the construction rows are
// read: it reads its own row.
constexpr NumberSettingRow kShowTradesInCommGroupRow = FlagRow("Positions", "ShowTradesInCommGroup", "0");
bool ReadShowTradesInCommGroup() { return ReadSetting(kShowTradesInCommGroupRow) != 0; }

// The quote processors' reading of the document's values (which outlive the
// module): the quote machines, the feeds' ports and the user's session.
class DocumentQuoteStation final : public QuoteStation {
public:
  DocumentQuoteStation(const DocumentSettings &settings, const DocumentConnection &connection,
                       const UserSession &session)
      : m_settings(settings), m_connection(connection), m_session(session) {}
  std::vector<std::string> QuoteMachines() const override { return m_connection.quoteMachines; }
  int StockQuotePort() const override { return m_settings.stockQuotePortNumber; }
  int OptionQuotePort() const override { return m_settings.optionQuotePortNumber; }
  int TimeAndSalesPort() const override { return m_settings.timeAndSalesPortNumber; }
  std::string Branch() const override { return m_session.GetBranch(); }
  std::string TraderId() const override { return m_session.GetTraderName(); }

private:
  const DocumentSettings &m_settings;
  const DocumentConnection &m_connection;
  const UserSession &m_session;
};

} // namespace

// Not a default argument: the caller would then destroy the empty list where
// DocumentModule is incomplete.
CBarDoc::CBarDoc() : CBarDoc(std::vector<std::unique_ptr<DocumentModule>>{}) {}

CBarDoc::CBarDoc(std::vector<std::unique_ptr<DocumentModule>> areas)
    : m_state(std::make_unique<State>(*this, std::move(areas))) {}

CBarDoc::~CBarDoc() = default;

CBarDoc::State::State(CBarDoc &doc, std::vector<std::unique_ptr<DocumentModule>> areas)
    : m_doc(doc), m_modules(std::make_unique<DocumentModules>()), m_tables(std::make_unique<StartupTables>()),
      m_currencyRatios(std::make_unique<CurrencyRatios>()),
      m_encryption(std::make_unique<dov::CQelEncryptionAlgorithms>()),
      m_sessionRegistry(std::make_unique<dov::SessionRegistry>()), m_session(std::make_unique<UserSession>()),
      m_quoteDisplay(std::make_unique<QuoteDisplaySettings>()), m_pingRoutes(std::make_unique<PingRouteBook>()),
      m_pendingCrosses(std::make_unique<PendingCrossBook>()), m_windowClass(std::make_unique<MyWindowClass>()) {
  m_layout = std::make_unique<DocumentLayout>(m_ports, m_bOptionsOnly, *m_quoteDisplay, m_settings);
  m_baseCurrency = std::make_unique<BaseCurrencySwitch>(
      m_settings, *m_session, [this] { return m_ports.frame ? m_ports.frame->FrameWindow() : plat::WindowId{0}; });
  BuildModules(std::move(areas));
  m_currencyRatios->Load();
  m_quoteDisplay->Load();
  m_modules->RunStep(StartupStep::kSprayManager); // the ping routes are m_pingRoutes
  const auto rows = ConstructionSettingRows();
  for (size_t n = 0; n < rows.size(); ++n) {
    ReadSettingRow(rows[n], m_settings);
    const std::string key = rows[n].key;
    if (key == "RestrictStockTrading") {
      m_pPrintedTickets = std::make_unique<CDataFileStore>();
      Router().SetPrintedTickets(m_pPrintedTickets.get());
      // The store opens itself when made; a second Open() only answers false.
      if (!m_pPrintedTickets->IsOpen())
        BugOutLog(1, "CBarDoc", __LINE__, "CBarDoc::CBarDoc() Cannot open the router message store");
    } else if (key == "FilesDirectory") {
      m_modules->RunStep(StartupStep::kMasterSlaveManager);
      m_modules->RunStep(StartupStep::kRtdManager);
    }
  }
  m_session->SetConfiguredSkew(m_settings.timeSkew);
  m_baseCurrency->TakeFromSettings();
  ConfigureSendPath();
  m_routerModule->Configure();
  // The option positions take the portfolio-margin settings and start
  // polling the interest rates. (The credit percentage reaches the client
  // credit check as the credit session makes its processor.)
  m_optionPositions->Configure({.enablePMA = m_settings.enablePMA,
                                .prepTime = m_settings.pmaPrepTime,
                                .prepMinTime = m_settings.pmaPrepMinTime,
                                .prepMaxTime = m_settings.pmaPrepMaxTime,
                                .updateTime = m_settings.pmaUpdateTime,
                                .updateMinTime = m_settings.pmaUpdateMinTime,
                                .updateMaxTime = m_settings.pmaUpdateMaxTime,
                                .catchUpTimeout = m_settings.pmaCatchUpTimeout});
  m_modules->RunStep(StartupStep::kOptionPositions);
}

COptionPositions *CBarDoc::State::Rates() { return m_optionPositions ? &m_optionPositions->Store() : nullptr; }

// The written order; each module declares what it finds and offers, and
// DocumentModules connects them in the order those declarations give, this
// one where they leave it free; teardown runs it backwards.
void CBarDoc::State::BuildModules(std::vector<std::unique_ptr<DocumentModule>> areas) {
  m_classification = std::make_unique<OrderClassification>(*m_session, *m_tables);
  m_listings = std::make_unique<SecuritiesListingSource>([this] { return m_side->GetSecurities(); });
  m_classification->SetListings(m_listings.get());
  // The quote processors module answers the side's quote questions: made
  // first, added in its place.
  auto quotes = std::make_unique<QuoteProcessorsModule>(QuoteProcessorsModule::Sources{
      .display = *m_quoteDisplay,
      .station = std::make_unique<DocumentQuoteStation>(m_settings, m_connection, *m_session)});
  auto side = std::make_unique<DocumentSide>(*this, DocumentSide::Sources{.session = *m_session,
                                                                          .settings = m_settings,
                                                                          .ratios = *m_currencyRatios,
                                                                          .pingRoutes = *m_pingRoutes,
                                                                          .pendingCrosses = *m_pendingCrosses,
                                                                          .encryption = *m_encryption,
                                                                          .quotes = *quotes}); // the order desk's host
  m_side = side.get();
  m_orderDesk = &m_modules->Add(std::make_unique<OrderDesk>(static_cast<OrderHost &>(*m_side)));
  m_modules->Add(std::move(side));
  m_quotes = &m_modules->Add(std::move(quotes));
  m_positionsModule = &m_modules->Add(MakePositionsModule());
  // Before the router and every group module: they find its slots.
  m_orderFollowers =
      &m_modules->Add(std::make_unique<OrderFollowersModule>(m_positionsModule->Positions(), m_settings));
  m_sendPath = &m_modules->Add(MakeSendPathModule());
  m_documentTimers = &m_modules->Add(std::make_unique<DocumentTimersModule>());
  m_startingPositions = &m_modules->Add(std::make_unique<StartingPositionsModule>(ReadShowTradesInCommGroup()));
  m_customers = &m_modules->Add(std::make_unique<CustomersModule>());
  m_credit = &m_modules->Add(std::make_unique<CreditSessionModule>(m_settings));
  // The option analytics over the quotes, the positions and the accounts'
  // symbols above; the checkpoint files in the working folder.
  m_optionPositions = &m_modules->Add(std::make_unique<OptionPositionsModule>(OptionPositionsModule::Sources{
      .securities = [this] { return m_quotes->GetSecurities(); },
      .optionQuotes = [this] { return m_quotes->Option(); },
      .timeAndSales = [this] { return m_quotes->TimeAndSales(); },
      .startupMode = [this] { return Router().IsStartupMode(); },
      .houseDeskBranch = [this] { return qel::IsHouseDeskBranch(m_side->GetBranch()); },
      .viewingAllQueues = [this] { return m_session->GetQueToView() == "ALL"; },
      // The positions' items register with the portfolio-margin tables
      // through their host.
      .installRiskPriceCache =
          [this](RiskPriceCache *cache) {
            if (m_positionAnswers)
              m_positionAnswers->SetRiskPriceCache(cache);
          },
      .installOptionAnalytics = [this](OptionAnalyticsServices *analytics) { m_quotes->SetOptionAnalytics(analytics); },
      .creditLimitProcessor = [this] { return dynamic_cast<CCreditLimitProcessor *>(m_credit->Session()); }}));
  AddRouterModule();
  // The router's prohibited symbols, before the appliers' rows, which only trace them.
  m_modules->Add(std::make_unique<ProhibitedSymbolsModule>(m_sendPathAnswers->State().routerProhibitedSymbols));
  AddAppliersModule();
  // The services read the credit session, both router clients and the
  // router's out-queue table.
  m_services = &m_modules->Add(
      std::make_unique<DocumentServices>(DocumentServices::Reads{.display = *m_quoteDisplay,
                                                                 .optionsOnly = [this] { return m_bOptionsOnly; },
                                                                 .isClosing = [this] { return m_bClosing; }}));
  SendPathStartSettings sendPath = ReadSendPathStartSettings();
  const bool defaultToLocated = sendPath.baskets.defaultToLocated;
  m_commands = &m_modules->Add(std::make_unique<CommandsModule>(sendPath.limits, sendPath.commands));
  m_commands->SetClassification(m_classification.get());
  // The document follows its own ping-route orders.
  m_orderFollowers->SetPingRouteOrders(
      [this](DotOrder &order, const dov::ZovevAdmin *admin, const dov::ZovevReport *report) {
        m_commands->UpdatePingRouteOrder(&order, admin, report);
      });
  m_sendPathAnswers->Link({.router = &Router(),
                           .appliers = m_appliersModule,
                           .commands = m_commands,
                           .rights = &m_customers->Rights(),
                           .services = m_services,
                           .classification = m_classification.get(),
                           .tables = m_tables.get()});
  m_orderMessages = &m_modules->Add(std::make_unique<OrderMessagesModule>(std::move(sendPath.messages)));
  m_baskets = &m_modules->Add(std::make_unique<BasketsModule>(std::move(sendPath.baskets)));
  // The change-price path the floating orders re-price through, over what
  // the document answers the blotter's order actions.
  m_modules->Add(std::make_unique<DocumentBlotterLogic>());
  m_modules->Add(std::make_unique<BlotterLogicModule>());
  // The blotter's rows: every order of the day filed under its group, fed
  // by the appliers and the order-update fan-out above.
  {
    BlotterSettings blotterSettings;
    ReadBlotterSettings(blotterSettings);
    m_modules->Add(std::make_unique<DocumentBlotterRows>(std::move(blotterSettings)));
  }
  // The conditional orders' manager lives from here to the teardown.
  m_conditionalOrders = &m_modules->Add(
      std::make_unique<ConditionalOrdersModule>(std::make_unique<ConditionalOrdersSide>(HiddenWindowClass())));
  // The streaming desks' floating orders are the conditional orders'.
  m_baskets->SetConditionalOrders([module = m_conditionalOrders] { return module->Manager(); });
  // Parents and spray routes, made at their named steps.
  m_parentOrders = &m_modules->Add(std::make_unique<ParentOrdersModule>());
  // The stock trading windows' sweep ids and the fan-out's hit-bid slot.
  m_modules->Add(std::make_unique<StockTradingModule>());
  // The strategy engine works the parents through the modules above; its
  // managers are made at the start-up steps "StrategyManager" and
  // "StrategyTemplates".
  m_strategies = &m_modules->Add(std::make_unique<StrategiesModule>(std::make_unique<DocumentStrategies>(*m_session)));
  // The pairs send through the send path and re-price through the blotter's
  // logic; their templates and collection are made at the steps "ArbTemplates"
  // and "Arbs".
  m_pairs = &m_modules->Add(std::make_unique<PairsModule>());
  // The spread collection, made with the document: the router's "<Spread"
  // messages, the spread legs and the spread book of the cancels.
  m_modules->Add(std::make_unique<SpreadsModule>());
  // The allocation store, made at the step "Allocations" once the machine
  // name is settled; it takes the allocation elements and line messages.
  m_allocations = &m_modules->Add(std::make_unique<AllocationsModule>([this] { return m_connection.machineName; }));
  // The order lists and order-list groups, made at the steps "Lizts" and
  // "OrderLists".
  ListsModule &lists = m_modules->Add(std::make_unique<ListsModule>());
  // The price alerts, made at the step "StockAlerts"; checked on the timed
  // cancels' beat, after them.
  m_modules->Add(std::make_unique<StockAlertsModule>());
  // The positions file and the script object that saves it and queues its
  // orders on the credit session's batch.
  m_positionFile = &m_modules->Add(std::make_unique<PositionFileModule>());
  m_script = &m_modules->Add(std::make_unique<ScriptModule>(defaultToLocated));
  // The day's executions for the back office, chosen by the blotter's tab.
  m_executionExport = &m_modules->Add(std::make_unique<ExecutionExportModule>());
  // The customer P/L windows' opener, their recent list and the P/L menu.
  m_modules->Add(std::make_unique<CustomerPLCommands>());
  // The spreadsheet server reads the securities, orders, positions and
  // pairs above; its manager is made at the step "RtdManager".
  m_modules->Add(std::make_unique<RtdModule>());
  // The local socket of spreadsheets and scripts over the feeds and the
  // script object above; served once the program asks (after the Init).
  m_modules->Add(std::make_unique<RtdSocketModule>());
  // The support uploads, the settings restore and the support e-mails.
  m_support = &m_modules->Add(std::make_unique<SupportCommands>([this] { return m_bClosing; }));
  // The reject pop-ups answer the appliers' reject hook.
  m_modules->Add(std::make_unique<RejectPopupsModule>());
  m_modules->Add(std::make_unique<CancelGroupModule>());   // spread and basket cancels
  m_modules->Add(std::make_unique<ImportSpreadsModule>()); // option spreads from a workbook
  m_modules->Add(std::make_unique<StreetFillsModule>());   // street fills, the P/L windows' allocation
  m_modules->Add(std::make_unique<StreetBookingModule>()); // the street booking tickets
  // The P/L windows' option exercise.
  m_modules->Add(std::make_unique<OptionExercisesModule>());
  ListCommandsModule &listCommands = m_modules->Add(std::make_unique<ListCommandsModule>());
  // The streaming desks' neutralize exports file their lists among the order
  // lists, as the current list, and the List Analysis window sends them.
  m_baskets->SetNeutralizeLists(MakeNeutralizeLists(lists, listCommands, [this] { return m_ports.windows; }));
  // The Help menu, over the router's start-up mode and the display refresh.
  m_modules->Add(std::make_unique<HelpCommands>(HelpCommands::Reads{&ReadRefreshRateText, m_connection.refreshPeriod}));
  // The strategy verbs and driver orders, the commands on the blotter's
  // selection, and the layout, clipboard, file and help commands.
  m_modules->Add(std::make_unique<StrategyCommandsModule>([this] { return m_strategies; }));
  m_modules->Add(std::make_unique<BlotterSelectionCommandsModule>());
  m_modules->Add(std::make_unique<LayoutCommandsModule>([this] { m_layout->Restore(false, false); }));
  m_modules->Add(std::make_unique<HotKeyOrderCommandModule>());
  // The desk book answers the appliers' desk-book questions; the crosses'
  // desk, added next, passes them on to it.
  m_modules->Add(std::make_unique<DeskBookModule>());
  // The cross collection, made with the document: the router's "<Cross"
  // messages, the cross legs, the tracked crosses, the cross book of the
  // cancels and the windows' view of the crosses.
  m_modules->Add(std::make_unique<CrossesModule>(*m_pendingCrosses));
  // The stock and option cross tickets of the menu (20057, 20272).
  m_modules->Add(std::make_unique<CrossTicketCommandsModule>());
  // The menu's window openers (tickets, bars, watches, P/L and tool
  // windows), each by its window kind.
  m_modules->Add(std::make_unique<WindowOpenerCommandsModule>());
  // The saved integrated quote watches' commands and menu, and the colour
  // tables of the point-and-click windows.
  m_modules->Add(std::make_unique<QuoteWatchColorCommands>());
  // The point-and-click windows' companions: time and sales, option
  // window and chart, each linked by the window's linked id.
  m_modules->Add(std::make_unique<LinkedCompanionsModule>());
  // The point-and-click windows' openers: reuse, limit and hand-over.
  m_modules->Add(std::make_unique<PointNClickOpeners>());
  // The RSP quote requests: answers the appliers' quote messages ("S").
  m_modules->Add(std::make_unique<RSPManagerModule>());
  // The settings sheet (20096) and the switches to the alternate servers
  // (20033, 20218, 20219).
  m_modules->Add(std::make_unique<SettingsSheetCommandsModule>());
  // The areas that land later, in the program's order.
  for (std::unique_ptr<DocumentModule> &area : areas)
    m_modules->Add(std::move(area));
  m_modules->Connect();
  // Every module is connected: those that work with modules connected after
  // them take their interfaces now.
  m_modules->HandOver();
}

CBarDoc::State::~State() {
  // Saves, closes the sessions and windows and frees the owned objects in
  // their order (BarDocTeardown.cpp); the ratios go back to their file.
  TearDown();
  // The processors close while the hosts they read are whole; the
  // collection goes with its module.
  m_quotes->TearDown();
}

// --- The document accessor

CBarDoc *GetBarDoc() { return GetRegisteredDocument(); }

CBarDoc *GetActiveBarDoc() { return GetActiveRegisteredDocument(); }

// --- the facade's modules and parts

bool CBarDoc::Init() { return m_state->Init(); }
bool CBarDoc::InitFromDebugFile(const std::string &path, long *replayed) {
  return m_state->InitFromDebugFile(path, replayed);
}
DocumentModules &CBarDoc::Modules() { return *m_state->m_modules; }
DocumentSide &CBarDoc::Side() { return *m_state->m_side; }
FoundationHost &CBarDoc::Foundation() { return *m_state->m_side; }
OrderHost &CBarDoc::OrderAnswers() { return *m_state->m_side; }
const QuoteEntitlements &CBarDoc::Entitlements() const { return *m_state->m_quotes; }
OrderDesk &CBarDoc::Desk() { return *m_state->m_orderDesk; }
DocumentRouter &CBarDoc::Router() { return m_state->m_routerModule->Router(); }
OrderAppliers &CBarDoc::Appliers() { return m_state->m_appliersModule->Appliers(); }
QuoteProcessorsModule &CBarDoc::Quotes() { return *m_state->m_quotes; }
CustomersModule &CBarDoc::Customers() { return *m_state->m_customers; }
CreditSessionModule &CBarDoc::Credit() { return *m_state->m_credit; }
OrderTransmission &CBarDoc::Transmission() { return m_state->m_sendPath->Transmission(); }
SendPathState &CBarDoc::SendState() { return m_state->m_sendPathAnswers->State(); }
CustomerPositionCollection &CBarDoc::Positions() { return m_state->m_positionsModule->Positions(); }
AccountChecks &CBarDoc::Checks() { return m_state->m_commands->Checks(); }
OrderCommands &CBarDoc::Commands() { return m_state->m_commands->Commands(); }
OrderMessages &CBarDoc::Messages() { return m_state->m_orderMessages->Messages(); }
BasketSends &CBarDoc::Baskets() { return m_state->m_baskets->Sends(); }
UserSession &CBarDoc::Session() { return *m_state->m_session; }
const UserSession &CBarDoc::Session() const { return *m_state->m_session; }
const DocumentSettings &CBarDoc::Settings() const { return m_state->m_settings; }
const DocumentConnection &CBarDoc::Connection() const { return m_state->m_connection; }
DocumentConnection &CBarDoc::EditConnection() { return m_state->m_connection; }
const DocumentPorts &CBarDoc::Ports() const { return m_state->m_ports; }
StartupTables &CBarDoc::Tables() { return *m_state->m_tables; }
const StartupTables &CBarDoc::Tables() const { return *m_state->m_tables; }
QuoteDisplaySettings &CBarDoc::QuoteDisplay() { return *m_state->m_quoteDisplay; }
PingRouteBook &CBarDoc::PingRoutes() { return *m_state->m_pingRoutes; }
const PingRouteTable &CBarDoc::PingRouteConfig() const { return m_state->PingRouteConfig(); }
PendingCrossBook &CBarDoc::PendingCrosses() { return *m_state->m_pendingCrosses; }

// --- the facade's operations

bool CBarDoc::IsKnownFxPair(const std::string &text) const { return m_state->m_side->IsKnownFxPair(text); }
void CBarDoc::OnOrderQuantityChange(DotOrder *order, int32_t change) { Side().OnOrderQuantityChange(order, change); }
void CBarDoc::OnOrderCancelledChange(DotOrder *order, int32_t change) { Side().OnOrderCancelledChange(order, change); }
bool CBarDoc::IsExecutionOnlyAccount(const std::string &branch) const {
  return m_state->m_side->IsExecutionOnlyAccount(branch);
}
// The order moves to the other account (moving), or was just added to its
// own (the other account empty).
void CBarDoc::OnOrderAccountChange(DotOrder *order, const std::string &otherAccount, bool moving) {
  Side().MoveOrderExposure(order, otherAccount, moving);
}
bool CBarDoc::IsKnownAccount(const std::string &account) const { return m_state->m_side->IsKnownAccount(account); }
void CBarDoc::FillOptionExpiryDay(OrderData *order, dov::ZovevOrder *record, dov::ZovevAdmin *admin,
                                  dov::ZovevReport *report) {
  Side().FillOptionExpiryDay(order, record, admin, report);
}

// --- accounts, symbols and ping routes

void CBarDoc::AddToSymbolHistory(const std::string &symbol, bool forced) {
  m_state->AddToSymbolHistory(symbol, forced);
}
void CBarDoc::AddCustomerChoice(const std::string &account, bool remove) {
  m_state->AddCustomerChoice(account, remove);
}
void CBarDoc::AddCustomerToLists(const std::string &account, bool forced) {
  m_state->AddCustomerToLists(account, forced);
}
std::string CBarDoc::GetDefaultAccountForSymbol(const std::string &symbol, int optionFlag) const {
  return m_state->GetDefaultAccountForSymbol(symbol, optionFlag);
}
void CBarDoc::UpdateOutQueues(const std::string &line) { m_state->UpdateOutQueues(line); }
void CBarDoc::LoadPingRouteConfig() { m_state->LoadPingRouteConfig(); }
void CBarDoc::InitPingRoutes() { m_state->InitPingRoutes(); }

} // namespace qel
