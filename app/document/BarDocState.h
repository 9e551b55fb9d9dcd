#pragma once
// What the document holds itself, behind its facade (BarDoc.h): the settings
// read at start-up, the start-up tables, the user's session, the books the
// foundation asks about, and the steps of start-up and teardown. Only the
// document's own files include it.
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/DocumentNetNotices.h"
#include "app/document/DocumentPorts.h"
#include "app/document/DocumentSettings.h"
#include "app/document/DocumentSide.h"
#include "app/document/WindowLayout.h"
#include "app/foundation/FoundationHost.h"
#include "app/marketdata/securities/Securities.h"
#include "app/orders/OrderHost.h"
#include "app/orders/transmission/OrderTransmission.h"
#include "libdov/dialect/OrderText.h"
#include "platform/core/Types.h"

namespace dov {
class CreditCheckBatch;
struct ZovevAdmin;
struct ZovevReport;
class CQelEncryptionAlgorithms;
class SessionRegistry;
struct RouterMessageHeader;
} // namespace dov

namespace qel {

class CDataFileStore;
class CFromServer;
class DocumentModules;
class ModuleContext;
class OrderDesk;
class CurrencyRatios;
class COptionPositions;
class OptionPositionsModule;
struct StartupTables;

class AccountChecks;
class OrderFollowersModule;
class PositionsModule;
class PositionAnswers;
class SendPathAnswers;
class SendPathModule;
class TransmissionHost;
struct PingRoute;
class CurrencyQuotes;
class DialogServices;
class ConditionalOrdersModule;
class MyWindowClass;
class OrderDocumentHooks;
class DocumentDestinations;
class ListingSource;
class OrderClassification;
class PendingCrossBook;
class PingRouteBook;
class PingRouteTable;
class QelIniUpdater;
class QuoteDisplaySettings;
class UserSession;
// the router and the appliers
class AppliersModule;
class DocumentApplierSide;
class DocumentRouter;
class OrderAppliers;
class RouterModule;
struct DocumentPorts;
// customers
class AccountSymbolIndex;
class CreditCheckBatchQueue;
class CreditCustomers;
class CreditLimitSession;
class CustomerListHooks;
class Security;
class StartingPositions;
struct GroupAccounts;
struct NoticeArgs;
struct TraderRights;
// quotes
class CStockQuoteProcessor;
class COptionFutureQuoteProcessor;
class CTimeAndSalesProcessor;
struct FeedWalkState;
using TimeAndSalesConnectState = FeedWalkState;
// modules
class BasketsModule;
class BaseCurrencySwitch;
class PairsModule;
class AllocationsModule;
class ParentOrdersModule;
class PositionFileModule;
class ExecutionExportModule;
class ScriptModule;
class SupportCommands;
class StrategiesModule;
class QuoteProcessorsModule;
class CommandsModule;
class CreditSessionModule;
class CustomersModule;
class StartingPositionsModule;
class DocumentServices;
class DocumentTimersModule;
class OrderMessagesModule;
struct DocumentTimerClients;

struct CBarDoc::State {
  CBarDoc &m_doc;
  // The document's host roles (a module, made first of all).
  DocumentSide *m_side = nullptr;
  // The branch, symbol and route answers (made with the modules, which ask
  // them, and gone after them) and the securities they read.
  std::unique_ptr<ListingSource> m_listings;
  std::unique_ptr<DocumentDestinations> m_destinations;
  std::unique_ptr<OrderClassification> m_classification;
  // The base currency and its listeners: offered by the document's side, and
  // gone after the modules that registered with it.
  std::unique_ptr<BaseCurrencySwitch> m_baseCurrency;
  // The document's answers to the send path: the send path module takes
  // their roles, so they are gone after the modules.
  std::unique_ptr<SendPathAnswers> m_sendPathAnswers;
  // The first member: made first, gone last, as everything else may hold
  // what the modules own.
  std::unique_ptr<DocumentModules> m_modules;

public:
  // Reads the settings that need no logon and makes the objects that need
  // none; the areas' modules follow the document's own.
  State(CBarDoc &doc, std::vector<std::unique_ptr<DocumentModule>> areas);
  ~State();
  State(const State &) = delete;
  State &operator=(const State &) = delete;

  // --- settings: read once at construction and initialisation ---
  const DocumentSettings &Settings() const { return m_settings; }
  const DocumentConnection &Connection() const { return m_connection; }

  // --- initialisation ---
  // What the program hands the document before Init: its ports (each may
  // stay null headless) and the logon facts.
  // The ports reach the appliers too.
  void SetPorts(const DocumentPorts &ports);
  const DocumentPorts &Ports() const { return m_ports; }
  void SetOptionsOnly(bool on) { m_bOptionsOnly = on; }
  bool IsOptionsOnly() const { return m_bOptionsOnly; }
  // The second half of start-up, after the logon dialog: identity, day
  // counters, connection settings, the questions for what is missing, the
  // start-up tables, the collections and managers, then the order router
  // logon. False when the program is to close (the refused branch, or the
  // user cancelled a question); the close message is then posted.
  bool Init();

  // --- objects made at construction and initialisation ---
  // The modules in their start-up order.
  DocumentModules &Modules() { return *m_modules; }
  // The document's order collections and notices.
  OrderDesk &Desk() { return *m_orderDesk; }
  StartupTables &Tables() { return *m_tables; }
  const StartupTables &Tables() const { return *m_tables; }
  // The option position store with the analytics' rates.
  COptionPositions *Rates();
  // The session's store of router message texts.
  CDataFileStore *PrintedTickets() { return m_pPrintedTickets.get(); }
  dov::CQelEncryptionAlgorithms &Encryption() { return *m_encryption; }
  // Window and buffer defaults of every router session the document makes.
  dov::SessionRegistry &Sessions() { return *m_sessionRegistry; }
  const dov::OrderTextOptions &OrderTextOptions() const { return m_orderTextOptions; }
  // Option months with their day in order texts (the "OSI" format).
  void SetOptionSymbologyNewFormat(bool on) { m_orderTextOptions.option_month_with_day = on; }

  // --- accounts and symbols ---
  // The recent-symbol list, bounded by "StockListMax".
  void AddToSymbolHistory(const std::string &symbol, bool forced);
  // "Show New Allocations": the positions count the day's new allocations
  // from now on.
  void SetShowAllocations(bool on);
  void AddCustomerChoice(const std::string &account, bool remove);
  // The trader's accounts and those forced in.
  void AddCustomerToLists(const std::string &account, bool forced);
  // The symbol's account in "DefaultCustomerOverrides", else the default
  // option account (option flag 1), the FX account for a currency, or the
  // default account.
  std::string GetDefaultAccountForSymbol(const std::string &symbol, int optionFlag) const;
  // An out-queue line ("OUTQ_LCL_MSG branch route queue") for the
  // destination tables.
  void UpdateOutQueues(const std::string &line);

  // --- modules ---
  UserSession &Session() { return *m_session; }
  const UserSession &Session() const { return *m_session; }
  QuoteDisplaySettings &QuoteDisplay() { return *m_quoteDisplay; }
  PingRouteBook &PingRoutes() { return *m_pingRoutes; }
  // The configured ping routes as the ping-route senders read them.
  const PingRouteTable &PingRouteConfig() const;
  // Reads the ping routes from the settings and offers their "Ping-" route
  // names (the routes settings page calls it again after a change).
  void LoadPingRouteConfig();
  // Initialisation's step: the ping routes, then the spray routes.
  void InitPingRoutes();
  PendingCrossBook &PendingCrosses() { return *m_pendingCrosses; }
  // The class the run's hidden windows share.
  MyWindowClass &HiddenWindowClass() { return *m_windowClass; }
  QuoteProcessorsModule &Quotes() { return *m_quotes; }

  // --- the router, the send path and the appliers (modules in m_modules) ---
  // The order and desk book routers (the router module's); the ports and the
  // message store reach it as the document gets them.
  DocumentRouter &Router();
  // The windows that show accounts (not owned; null: nothing is refreshed);
  // the positions' host reads them too.
  void SetPositionWindows(PositionWindows *windows);
  void AddRouterModule();
  void AddAppliersModule();
  RouterModule *m_routerModule = nullptr;       // in m_modules
  AppliersModule *m_appliersModule = nullptr;   // in m_modules
  OrderAppliers *m_orderAppliers = nullptr;     // in m_appliersModule
  DocumentApplierSide *m_applierSide = nullptr; // in m_appliersModule

public:
  // --- customers, starting positions, trader rights, credit session: the
  // modules' own (StartingPositionsModule, CustomersModule,
  // CreditSessionModule) ---
  StartingPositionsModule *m_startingPositions = nullptr; // in m_modules
  CustomersModule *m_customers = nullptr;                 // in m_modules
  CreditSessionModule *m_credit = nullptr;                // in m_modules
  OptionPositionsModule *m_optionPositions = nullptr;     // in m_modules
  DocumentTimersModule *m_documentTimers = nullptr;       // in m_modules
  DocumentServices *m_services = nullptr;                 // in m_modules

public:
  void ReadInitRows(int first, int last);
  void ApplyStationIdentity();
  void ApplyNewDay();
  void ApplyMachineName();
  // The firm on the header, the branch and the default customers as Init
  // settled them go to the send path, which has only defaults before.
  void HandInitValuesToSendPath();
  // False when the user cancelled.
  bool AskServer(const std::string &title, const std::string &prompt, std::string &answer);
  bool AskText(const std::string &title, const std::string &prompt, std::string &answer);
  void ShowBox(const std::string &text, const std::string &caption, uint32_t kind);
  void PostClose();

  DocumentSettings m_settings;
  DocumentConnection m_connection;
  DocumentPorts m_ports;
  // Handed to the quote managers; declared before them, so it outlives them.
  DocumentNetNotices m_netNotices{m_ports};
  bool m_bOptionsOnly = false;
  OrderDesk *m_orderDesk = nullptr; // in m_modules
  // Adds the modules to m_modules in their start-up order.
  void BuildModules(std::vector<std::unique_ptr<DocumentModule>> areas);
  std::unique_ptr<StartupTables> m_tables;
  std::unique_ptr<CurrencyRatios> m_currencyRatios;
  std::unique_ptr<CDataFileStore> m_pPrintedTickets;
  std::unique_ptr<dov::CQelEncryptionAlgorithms> m_encryption;
  std::unique_ptr<dov::SessionRegistry> m_sessionRegistry;
  dov::OrderTextOptions m_orderTextOptions;
  std::unique_ptr<UserSession> m_session;
  std::unique_ptr<QuoteDisplaySettings> m_quoteDisplay;
  // The securities and the processors that feed them.
  QuoteProcessorsModule *m_quotes = nullptr; // in m_modules
  std::unique_ptr<PingRouteBook> m_pingRoutes;
  std::unique_ptr<PendingCrossBook> m_pendingCrosses;
  std::unique_ptr<MyWindowClass> m_windowClass;
  // --- the send path and positions modules (in m_modules) ---
  std::unique_ptr<PositionsModule> MakePositionsModule();
  std::unique_ptr<SendPathModule> MakeSendPathModule();
  // Hands both the settings read at construction.
  void ConfigureSendPath();
  PositionsModule *m_positionsModule = nullptr;
  SendPathModule *m_sendPath = nullptr;
  PositionAnswers *m_positionAnswers = nullptr; // the positions module's host
  PositionWindows *m_positionWindows = nullptr;
  // The order-update fan-out and the open-order position notifications.
  OrderFollowersModule *m_orderFollowers = nullptr;

public:
  // --- debug-file start, teardown, window layout ---
  // Replays a file of captured router messages instead of logging on; a
  // missing file says so and runs Init instead (its answer is returned).
  // replayed: the records replayed.
  bool InitFromDebugFile(const std::string &path, long *replayed = nullptr);
  // Set when the document's destruction begins.
  bool IsClosing() const { return m_bClosing; }
  void TearDown();
  void TearDownWindows();
  void WriteInputLists();
  bool m_bClosing = false;
  // Set by Init once the recent symbol and customer lists are read: only
  // lists that were read are written back at exit.
  bool m_bInputListsLoaded = false;
  std::unique_ptr<DocumentLayout> m_layout;

  // --- the commands, the order messages and the baskets (in m_modules) ---
  CommandsModule *m_commands = nullptr;                   // in m_modules
  OrderMessagesModule *m_orderMessages = nullptr;         // in m_modules
  BasketsModule *m_baskets = nullptr;                     // in m_modules
  ConditionalOrdersModule *m_conditionalOrders = nullptr; // in m_modules
  ParentOrdersModule *m_parentOrders = nullptr;           // in m_modules
  StrategiesModule *m_strategies = nullptr;               // in m_modules
  PairsModule *m_pairs = nullptr;                         // in m_modules
  AllocationsModule *m_allocations = nullptr;             // in m_modules
  PositionFileModule *m_positionFile = nullptr;           // in m_modules
  ExecutionExportModule *m_executionExport = nullptr;     // in m_modules
  ScriptModule *m_script = nullptr;                       // in m_modules
  SupportCommands *m_support = nullptr;                   // in m_modules
};

} // namespace qel
