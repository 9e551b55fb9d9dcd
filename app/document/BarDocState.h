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
// router intake
class CFromServer;
class DocumentRouter;
class RouterModule;
class RouterAppliers;
struct DocumentPorts;
struct RouterSettings;
struct RouterTraceRecord;
// appliers
class ApplierHooks;
class AppliersModule;
class OrderAppliers;
struct ApplierSettings;
struct OrderGroupHooks;
struct CustomerRecord;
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
// order messages
class BasketCollection;
class CustomerChangeSender;
class LiztCollection;
class OrderMessageDialogs;
class OrderMessages;
class Strategy;
class StrategyParent;
class TransmissionHost;
// commands, order messages and baskets
class BasketSends;
class BatchCreditChecker;
class OrderCommandHost;
class OrderCommands;
enum class BasketCreditCaller;
enum class CancelOutcome;
struct BasketCreditVerdict;
struct BasketPorts;
struct OrderCommandPorts;
struct TextOrderArgs;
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
  QuoteProcessorsModule &Quotes() { return *m_quotes; }

  // --- router intake ---
  // The order and desk book routers: clients, logon, the intake of every
  // message, the message store, start-up mode and the timers that watch the
  // sessions (DocumentRouter, a module made with the document).
  DocumentRouter &Router();
  // The applier entry points; null puts back the document's own.
  void SetRouterAppliers(RouterAppliers *appliers);
  // Whether appliers were set from outside (or the document's own installed).
  bool AreRouterAppliersChosen() const;
  // The router settings from the document's settings and start-up tables.
  RouterSettings MakeRouterSettings() const;
  // The password of the next order router logon (memory only).
  void SetLogonPassword(std::string password);
  // Creates m_pFromServer; ConfigureRouterClient gives it its servers and
  // opens the session.
  CFromServer *CreateFromServer();
  CFromServer *GetFromServer();
  void ConfigureRouterClient();
  void LogonToBookRtr();
  void OnData(std::string_view message, const dov::RouterMessageHeader &header, const std::string &key);
  void OnBookData(std::string_view message, const dov::RouterMessageHeader &header);
  void DisconnectAll(bool logOffOrderRouter);
  // The main frame took the acknowledgement message of the current order
  // router message.
  void AckRouterMessage();
  void OnTimer(uintptr_t id);
  void EndStartupMode();
  bool IsStartupMode();
  std::unique_ptr<RouterTraceRecord> TraceRouterMessage(std::string_view text, char kind,
                                                        const dov::RouterMessageHeader *header);
  // --- end router intake ---
  // --- order transmission ---
  // The send path and its senders (the send path module's).
  OrderTransmission &Transmission();
  // What the router and the settings told the send path.
  SendPathState &SendState();
  // The order-router session (not owned; null: orders cannot leave).
  void SetOrderRouter(OrderRouterLink *router);
  // The order-entry dialogs (not owned; null: every dialog is cancelled).
  void SetOrderEntryDialogs(OrderEntryDialogs *dialogs);
  // The security snapshots; by default read from the securities collection.
  void SetSecurityFacts(SecurityFactsSource *facts);
  int SendMessageToRouter(SendRequest args);
  bool FormatMessageToRouter(const std::string &orderText, const std::string &branch, const std::string &symbol,
                             const std::string &destination, DotOrder *original, bool modification,
                             std::string &message, char &type, bool stingy);
  bool SendNewOrder(NewOrderRequest *request, const std::string &route, int rateLimitFlag, bool creditCheck,
                    bool limitCheck, const std::string &mtText = {}, const std::string &msText = {});
  bool SendNewMultiOrder(NewOrderRequest &request, const std::string &routes, bool creditCheck, bool limitCheck);
  std::string GetBestExchangeRoute(const std::string &side, const std::string &symbol);
  std::string GetStingyRoute(const std::string &side, const std::string &symbol, const std::string &priceText,
                             const std::string &timeInForce);
  std::string GetPrimaryExchangeRoute(const std::string &side, const std::string &symbol);
  std::string TranslateCmsRoute(const std::string &route);
  std::string GetDefaultCustomerForSymbol(const std::string &symbol, bool option);
  std::string GetDefaultRouteOverride(const std::string &symbol);
  std::string GetCustomerExtraEntryCode(const std::string &displayName);
  std::string AskBoothRouting(const std::string &route, bool exchangeWord, std::string &exchange,
                              std::string &boothMessage);
  void AddPreassignedStrategyReference(int32_t number, std::shared_ptr<const PreassignedStrategy> strategy,
                                       const std::string &branch, const std::string &customer);
  // The positions of the accounts and groups, and what moves them.
  CustomerPositionCollection &Positions();
  void UpdatePositionWindows(DotOrder *order, const char *secondAccount = nullptr);
  void MakeCustomerPositionAdjustment(const std::string &account, const std::string &symbol, int32_t quantity);
  // The windows that show accounts (not owned; null: nothing is refreshed).
  void SetPositionWindows(PositionWindows *windows);
  // --- end of order transmission ---

  // --- appliers ---
  // The appliers of router messages (orders, reports, admins, rejects, the
  // order dialect), a module made with the document; InstallAppliers makes
  // them the router intake's entry points.
  OrderAppliers &Appliers();
  void InstallAppliers();
  // The areas that follow orders (not owned; null puts back the null hooks).
  void SetApplierHooks(ApplierHooks *hooks);
  void SetApplierPorts(const DocumentPorts &ports);
  // The areas that work groups of orders (not owned). A null ping-route hook
  // or cross desk puts back the document's own (its ping-route orders and
  // crosses, no desk book); no pre-assigned lookup: the send path's table.
  void SetOrderGroupHooks(const OrderGroupHooks &hooks);
  // What the appliers take of the document's settings and start-up tables,
  // as read so far.
  ApplierSettings ReadApplierSettings() const;
  void ParseDovFix(std::string_view text, const dov::RouterMessageHeader &header);
  bool IsRecentMessage(const dov::RouterMessageHeader *header, int minutes);
  void PostNotice(const dov::RouterMessageHeader *header, std::string_view text, std::string_view title);
  void SendNotice(const std::string &text, int errorLevel);
  // The one notice of the station (every attribute); false when not sent.
  bool SendNotice(const NoticeArgs &args);
  // Through the send path's router link (the document's own client when
  // none was set); false when not sent.
  bool SendToOrderRouter(const std::string &destination, char type, const std::string &text);
  CustomerRecord *FindKtwCustomer(const std::string &account);
  CustomerRecord *FindOrAddKtwCustomer(const std::string &account);
  // The router queue of an order's route, symbol and kind (empty for none).
  std::string ResolveDestination(const std::string &route, const std::string &symbol, bool option, bool basket,
                                 bool child, bool pair, bool spread);
  // The listing exchange of a stock; asks the user (the primary-exchange
  // question, through the notifier) when nobody knows it.
  char GetPrimaryExchange(const std::string &route, const std::string &symbol);

public:
  // Hands the appliers the settings once more (initialisation read more).
  void RefreshApplierSettings();
  void AddAppliersModule();
  AppliersModule *m_appliersModule = nullptr; // in m_modules
  OrderAppliers *m_orderAppliers = nullptr;   // in m_appliersModule

public:
  // --- end appliers ---

  // --- customers, starting positions, trader rights, credit session: the
  // modules' own (CustomersModule, CreditSessionModule) ---
  CustomersModule *m_customers = nullptr;           // in m_modules
  CreditSessionModule *m_credit = nullptr;          // in m_modules
  DocumentTimersModule *m_documentTimers = nullptr; // in m_modules

public:
  void ReadInitRows(int first, int last);
  void ApplyStationIdentity();
  void ApplyNewDay();
  void ApplyMachineName();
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
  // The securities and the processors that feed them.
  QuoteProcessorsModule *m_quotes = nullptr; // in m_modules
  std::unique_ptr<PingRouteBook> m_pingRoutes;
  std::unique_ptr<PendingCrossBook> m_pendingCrosses;
  std::unique_ptr<MyWindowClass> m_windowClass;
  // router intake
  void AddRouterModule();
  RouterModule *m_routerModule = nullptr; // in m_modules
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
  // The tool windows as the layout sees them (not owned; null: none yet).
  void SetLayoutWindows(LayoutWindows *windows) { m_layoutWindows = windows; }
  void SaveOpenWindows();
  // (true, false) from the profile at start-up; (false, false) closes the
  // tool windows and posts the restore message; (false, true) the main
  // frame's answer to it, from the layout file.
  void RestoreWindows(bool fromProfile, bool calledBack);
  void OnWindowLayoutSave();

public:
  LayoutContext MakeLayoutContext();
  void TearDown();
  void TearDownWindows();
  void WriteInputLists();
  bool m_bClosing = false;
  // Set by Init once the recent symbol and customer lists are read: only
  // lists that were read are written back at exit.
  bool m_bInputListsLoaded = false;
  LayoutWindows *m_layoutWindows = nullptr;
  LayoutWindows m_noLayoutWindows; // the layout's windows before the window layer sets its own

public:
  // --- messages about orders already out: street busts, account changes,
  // basket and list ids, strategy notices ---
  OrderMessages &Messages();
  // Not owned; each may stay null (no dialogs: every dialog is cancelled).
  void SetBasketCollection(const BasketCollection *baskets) { m_basketIds = baskets; }
  void SetLiztCollection(const LiztCollection *lists) { m_listIds = lists; }
  int SendBustOnTheStreet(DotOrder *order);
  void OnChangeSpreadAccount();
  void OnChangeCrossAccount();
  void OnChangeBasketAccount();
  // Whether the account-change command (one of the three above) has a group
  // to move.
  bool OnUpdateChangeGroupAccount(uint32_t command);
  bool FormatAccountChangeMessage(int32_t crossDate, const std::string &branch, const std::string &groupId,
                                  const std::string &station, const std::string &account);
  void CheckMyBasketLiztID(DotOrder *order);
  // A new order of this station and the trader's branches was applied.
  void OnOwnOrderApplied(DotOrder &order);
  // The strategy is not read; the notice follows its parent order.
  void OnStrategyDoneNotice(const Strategy *strategy, StrategyParent *parent, int state);
  // The credit check of a whole basket before any of its orders leaves; the
  // server form runs while the checker's session is connected.
  BasketCreditVerdict CheckBasketCredit(const dov::CreditCheckBatch &batch, const std::string &account,
                                        uint32_t extraFlags, BasketCreditCaller caller);
  // The credit-limit processor's batch check (not owned; null: local form).
  void SetBatchCreditChecker(BatchCreditChecker *checker);

public:
  // The send path's view of the document (BarDocTransmission.cpp).
  TransmissionHost &SendPathHost();
  OrderMessagesModule *m_orderMessages = nullptr; // in m_modules
  const BasketCollection *m_basketIds = nullptr;
  const LiztCollection *m_listIds = nullptr;

public:
  // --- checks, cancels and changes ---
  // The limit, permission and credit checks of the send path, and the
  // trader's commands on working orders (BarDocCommands.cpp). The checks
  // fill the send path's slots when it is made.
  AccountChecks &Checks();
  OrderCommands &Commands();
  // The blotter, dialogs, spreads, crosses, parent orders, hot keys and
  // route boxes (not owned; each may stay null).
  void SetOrderCommandPorts(const OrderCommandPorts &ports);
  bool CheckShareLimit(int32_t quantity, bool &overridden, const std::string &side, const std::string &symbol,
                       const std::string &priceText, const std::string &route, const std::string &preset, bool silent);
  bool CheckDollarLimits(double amount, const std::string &side, int32_t quantity, const std::string &symbol,
                         const std::string &priceText, const std::string &preset, bool silent,
                         const std::string &customer);
  double GetDollarLimitInCurrency(const std::string &currency);
  bool CheckPermissionToTrade(const std::string &account, bool allAllocation, bool silent);
  bool CheckAccountStopped(const std::string &account);
  bool IsMyCustomer(const std::string &account);
  bool IsMyAllocationAccount(const std::string &account);
  bool CanTradeBranch(const std::string &branch);
  bool IsMyOrder(const std::string &branch, const std::string &trader);
  bool IsMyBranch(const std::string &branch) const;
  void CancelOrder(DotOrder *order, bool confirm);
  // True when handled (sent, or the send failure was reported); the outcome
  // tells which.
  bool SendCancelRequest(const std::string &text, DotOrder *order, const std::string &route,
                         const std::string &timeInForce, CancelOutcome *outcome = nullptr);
  int SendOrderMessage(const TextOrderArgs &args);
  bool SendHotKeyOrder(const std::string &key, const std::string &symbol);
  void ChangeOrder(DotOrder *order);
  void ChangeOrderDetails(DotOrder *order);
  bool IsFixMasterOrder(DotOrder *order);
  void ShowChangePrice(DotOrder *order);
  bool NewPingOrder(const PingRoute &route, const NewOrderRequest &request, const std::string &orderId, bool child);
  void UpdatePingRouteOrder(DotOrder *order, const dov::ZovevAdmin *admin, const dov::ZovevReport *report);
  void ReportTarv6Down(const std::string &text);
  // Menu commands and their enabling.
  void OnCancelOrder();
  bool OnUpdateCancelOrder();
  void OnChangeQuantity();
  bool OnUpdateChangeQuantity();
  void OnChangePrice();
  bool OnUpdateChangePrice();
  void OnChangeOrderDetails();
  bool OnUpdateChangeOrderDetails();
  void OnCopyOrderToPnc();
  bool OnUpdateCopyOrderToPnc();
  void OnCrossParentOrders();
  bool OnUpdateCrossParentOrders();
  void OnPriceStep(int command);
  bool OnUpdatePriceStep(int command);
  void OnCancelAll();
  using CommandEntry = DocumentCommandEntry;
  std::vector<CommandEntry> OrderCommandEntries();

public:
  CommandsModule *m_commands = nullptr; // in m_modules
  // --- end checks, cancels and changes ---

public:
  // --- baskets: sends, changes and back-outs (BarDocBaskets.cpp) ---
  BasketSends &Baskets();
  // The basket windows' dialogs and the basket book (not owned; each may
  // stay null: no dialog, no basket).
  void OnBasketOrder();
  void DoBasketOrder();
  void OnChangeBasket();
  void OnBasketsBackout();

public:
  // The order commands' view of the document (BarDocCommands.cpp).
  OrderCommandHost &CommandHost();
  BasketsModule *m_baskets = nullptr; // in m_modules
  // --- end baskets ---
};

} // namespace qel
