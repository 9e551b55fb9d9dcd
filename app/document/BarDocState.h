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
class RateStores;
struct StartupTables;

class AccountChecks;
class PositionsModule;
class PositionAnswers;
class SendPathAnswers;
class SendPathModule;
class TransmissionHost;
struct PingRoute;
class CurrencyQuotes;
class DialogServices;
class MyWindowClass;
class OrderDocumentHooks;
class PendingCrossBook;
class PingRouteBook;
class PingRouteTable;
class QelIniUpdater;
class QuoteDisplaySettings;
class UserSession;
// the router and the appliers
class AppliersModule;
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
class QuoteProcessorsModule;
class CommandsModule;
class CreditSessionModule;
class CustomersModule;
class DocumentTimersModule;
class OrderMessagesModule;
struct DocumentTimerClients;

struct CBarDoc::State {
  CBarDoc &m_doc;
  // The document's host roles (a module, made first of all).
  DocumentSide *m_side = nullptr;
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
  CurrencyRatios &CurrencyRatioStore() { return *m_currencyRatios; }
  // The currency's ratio to the dollar; 0 when not known.
  double LookupCurrencyRatio(const std::string &code) const;
  // The option analytics' rate stores (made with the option positions).
  RateStores *Rates() { return m_rates.get(); }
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
  // The document's securities collection, made with it; tests may put
  // another in its place (the stock quote processor follows it).
  void SetSecurities(std::unique_ptr<Securities> securities);
  CStockQuoteProcessor &StockQuoteProcessor();
  QuoteProcessorsModule &Quotes() { return *m_quotes; }
  // Installed by the pairs and window areas (not owned; null: no pairs, no
  // windows).
  void SetQuoteFeedClients(QuoteFeedClients *clients) { m_quoteFeedClients = clients; }
  // Installed by the areas that follow orders (positions, conditional orders,
  // account rules); without them nothing moves and no account is
  // execution-only or known.
  void SetOrderHooks(std::unique_ptr<OrderDocumentHooks> hooks);
  // Installed by the parent-order manager (not owned).
  void SetParentOrderAccess(ParentOrderAccess *access) { m_parentAccess = access; }
  // Installed by the window layer (not owned).
  void SetDialogs(DialogServices *dialogs) { m_dialogs = dialogs; }

  // --- foundation: server-pushed settings updates ---
  // Made after logon; freed with the document.
  void CreateQelIniUpdater();
  QelIniUpdater *GetQelIniUpdater() { return m_pQelIniUpdater.get(); }
  // The settings-update branch of the router message dispatch: a message whose
  // first seven characters are "<QelIni" in any letter case goes to the
  // updater and true is returned; any other message is left to the caller.
  bool DispatchQelIniMessage(const std::string &message);

  // --- FoundationHost ---
  std::string GetStationId() const;
  std::string GetBranch() const;
  std::string GetTraderName() const;
  std::string GetQueToView() const;
  std::string GetSharedText() const;
  int64_t GetClockSkew() const;
  // True when the currency, or the currency of a "USD/XXX" pair or of a
  // longer text's first three letters, is quoted with the dollar second.
  bool IsKnownFxPair(const std::string &text) const;
  bool IsPingRouteOrderIdInUse(const std::string &id) const;
  void AddPingRouteOrderId(const std::string &id);
  const std::vector<std::string> *FindPingRouteDestinations(const std::string &name) const;
  bool IsKnownRoute(const std::string &route) const;
  bool IsPingOrderTracked(const std::string &groupId) const;
  bool IsCrossTracked(const std::string &crossKey) const;
  CurrencyQuotes *GetCurrencyQuotes();
  DialogServices *GetDialogs() { return m_dialogs; }

  // --- OrderHost ---
  void OnOrderQuantityChange(DotOrder *order, int32_t change);
  void OnOrderCancelledChange(DotOrder *order, int32_t change);
  bool IsExecutionOnlyAccount(const std::string &branch) const;
  void MoveOrderExposure(DotOrder *order, const std::string &account, bool replacing);
  bool IsKnownAccount(const std::string &account) const;
  Securities *GetSecurities();
  // The station's orders always show plain price texts.
  bool UsesPlainPrices() const { return true; }
  void FillOptionExpiryDay(OrderData *order, dov::ZovevOrder *record, dov::ZovevAdmin *admin, dov::ZovevReport *report);
  ParentOrderAccess *GetParentOrderAccess() { return m_parentAccess; }

  // --- quotes ---
  // Connects the quote processors of the feeds the user shows; nothing
  // connects while no quote machine is configured.
  void ConnectQuoteServers();
  void DisconnectQuotes();
  // A "<QuoteAuth" message: the letters of the first "User" that names this
  // branch and trader (or neither).
  void OnQuoteAuthMessage(std::string_view text);
  // The router's quote authorisation letters; when an entitlement changed
  // the securities refused before are subscribed again. True on a change.
  bool ApplyQuoteAuthorization(const std::string &letters);
  // On every tick of the 250-ms timer.
  void TickSecurities();

  // --- what the quote processors read of the document (the stock, option
  // and time-and-sales hosts the Document module offers them) ---
  std::vector<std::string> GetQuoteMachines() const;
  int GetStockQuotePort() const;
  std::string GetTraderId() const;
  bool HasFirstRouterMessage() const;
  int CountActivePairs() const;
  void PauseAllPairs();
  void ResubscribePointAndClickWindows();
  int GetOptionQuotePort() const;
  void RefreshOptionWindows();
  // Made at Init when an option, currency or index feed is shown; null
  // otherwise.
  COptionFutureQuoteProcessor *OptionQuoteProcessor();
  // Closes it and takes it off the collection (teardown; idempotent).
  void DropOptionQuoteProcessor();
  int GetTimeAndSalesPort() const;
  TimeAndSalesConnectState &GetTimeAndSalesConnectState();
  void RequeryTimeAndSalesWindows();
  // The document's time-and-sales service, made with the document.
  CTimeAndSalesProcessor *TimeAndSalesProcessor();

  // --- QuoteEntitlements (over the quote display record) ---
  bool IsOn(QuoteService service) const;
  bool IsShown(QuoteService service) const;

  // --- the router, the send path and the appliers (modules in m_modules) ---
  // The order and desk book routers (the router module's); the ports and the
  // message store reach it as the document gets them.
  DocumentRouter &Router();
  // The windows that show accounts (not owned; null: nothing is refreshed);
  // the positions' host reads them too.
  void SetPositionWindows(PositionWindows *windows);
  void AddRouterModule();
  void AddAppliersModule();
  // The customer, credit and position element rows (BarDocCustomers.cpp).
  void AddCustomerElements(ModuleContext &context);
  RouterModule *m_routerModule = nullptr;     // in m_modules
  AppliersModule *m_appliersModule = nullptr; // in m_modules
  OrderAppliers *m_orderAppliers = nullptr;   // in m_appliersModule

  // --- customers, starting positions, trader rights, credit session ---
  // The trader's customer lists, starting positions and manual adjustments.
  void OnTraderCustomerListMessage(std::string_view line);
  int ParseStartingPosition(std::string_view text);
  bool AdjustCustomerPosition(const std::string &account, const std::string &symbol, const std::string &quantity,
                              const std::string &price);
  void AddAccountSymbol(const std::string &account, const std::string &symbol);
  AccountSymbolIndex &AccountSymbols();
  StartingPositions &StartPositions();
  // A start-of-day entry that waits for its security's price (timer 123).
  void AddPendingPosition(const std::string &account, const std::string &symbol, int32_t quantity);
  void AddCustomerToWindows(const std::string &account);
  // Makes the symbol's security the main window's (found or added, the frame
  // listening to it instead of the previous one).
  void SetCurrentSecurity(const std::string &symbol);
  Security *GetCurrentSecurity();
  std::string GetCurrentSecuritySymbol();
  // The credit session's verdict on one order (0 without a session).
  int CheckClientCreditLimit(const std::string &account, const std::string &side, int32_t quantity,
                             const std::string &symbol);
  // "m/d/yyyy h:mm:ss.ms" of a file time, parts left out when 0.
  static std::string FormatFileTimeText(plat::FileTime time);
  // "<TRPW": the trader's rights.
  void OnTraderChangeMessage(std::string_view text);
  const TraderRights &GetTraderRights();
  bool CanTradeAccount(const std::string &account);
  // The collections of order groups (not owned).
  void SetGroupAccounts(const GroupAccounts &groups);
  void OnStockExchangesMessage(std::string_view text);
  void OnStationIdMessage(std::string_view text);
  bool IsTraceUploadOn();
  // The credit-limit session, made by the factory once the router is up and
  // start-up is over (none without a factory).
  using CreditSessionFactory = std::function<std::unique_ptr<CreditLimitSession>()>;
  void SetCreditSessionFactory(CreditSessionFactory factory);
  CreditLimitSession *GetCreditSession();
  void ConnectCreditLimitServer();
  void DropCreditLimitServer();
  void RegisterCreditCustomers();
  CreditCustomers &CreditCustomerSets();
  void OnCreditLimitControlOverride(std::string_view text);
  CreditCheckBatchQueue &CreditBatch();
  // The windows and senders the timers reach (each may stay empty).
  using TimerClients = DocumentTimerClients;
  void SetTimerClients(TimerClients clients);
  CustomersModule &Customers() { return *m_customers; }
  CreditSessionModule &Credit() { return *m_credit; }

public:
  CustomersModule *m_customers = nullptr;           // in m_modules
  CreditSessionModule *m_credit = nullptr;          // in m_modules
  DocumentTimersModule *m_documentTimers = nullptr; // in m_modules
  CustomerListHooks *CustomerLists();
  void OnDocumentTimer(uintptr_t id);
  void TickCreditBatch();

public:
  // --- end customers ---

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
  std::unique_ptr<RateStores> m_rates;
  std::unique_ptr<CDataFileStore> m_pPrintedTickets;
  std::unique_ptr<dov::CQelEncryptionAlgorithms> m_encryption;
  std::unique_ptr<dov::SessionRegistry> m_sessionRegistry;
  dov::OrderTextOptions m_orderTextOptions;
  std::unique_ptr<UserSession> m_session;
  std::unique_ptr<QuoteDisplaySettings> m_quoteDisplay;
  std::unique_ptr<QelIniUpdater> m_pQelIniUpdater;
  // The securities and the processors that feed them.
  QuoteProcessorsModule *m_quotes = nullptr; // in m_modules
  QuoteFeedClients *m_quoteFeedClients = nullptr;
  // The main window's security, by symbol (the collection may be replaced).
  std::unique_ptr<PingRouteBook> m_pingRoutes;
  std::unique_ptr<PendingCrossBook> m_pendingCrosses;
  std::unique_ptr<OrderDocumentHooks> m_orderHooks;
  std::unique_ptr<MyWindowClass> m_windowClass;
  // Currencies quoted with the dollar second (EUR/USD rather than USD/EUR).
  std::set<std::string> m_usdBaseCurrencies;
  ParentOrderAccess *m_parentAccess = nullptr;
  DialogServices *m_dialogs = nullptr;
  // --- the send path and positions modules (in m_modules) ---
  std::unique_ptr<PositionsModule> MakePositionsModule();
  std::unique_ptr<SendPathModule> MakeSendPathModule();
  // Hands both the settings read at construction.
  void ConfigureSendPath();
  PositionsModule *m_positionsModule = nullptr;
  SendPathModule *m_sendPath = nullptr;
  PositionAnswers *m_positionAnswers = nullptr; // the positions module's host
  SendPathAnswers *m_sendPathAnswers = nullptr; // the send path module's host
  PositionWindows *m_positionWindows = nullptr;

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
  CommandsModule *m_commands = nullptr;           // in m_modules
  OrderMessagesModule *m_orderMessages = nullptr; // in m_modules
  BasketsModule *m_baskets = nullptr;             // in m_modules

public:
  // --- the credit-limit processor (BarDocCredit.cpp) ---
  // A processor with the trader's logon, the three credit-limit machines and
  // the station's quote client; not yet connected.
  std::unique_ptr<CreditLimitSession> MakeCreditLimitProcessor();
  // From now on the document's credit session is the processor, and basket
  // checks ask it while its server is live.
  void UseCreditLimitProcessor();

  // --- end credit-limit processor ---
};

} // namespace qel
