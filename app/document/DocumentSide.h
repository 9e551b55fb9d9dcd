#pragma once
// The document's side: its answers to the modules (DocumentRoles.h) and to
// the lower areas (the foundation's and the orders' hosts), offered through
// the context by a module of its own, made before every other; and what the
// program hands the document (ports, windows, sessions, hooks) before Init.
// The foundation's answers come from the pieces it is handed (the user's
// session, the settings value, the ping-route and cross books, the currency
// ratios, the quote processors module); the settings-update service and the
// order hooks are its own.
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <typeindex>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/document/HandedPorts.h"
#include "app/document/PositionAnswers.h"
#include "app/document/StationMode.h"
#include "app/foundation/CustomerChoices.h"
#include "app/foundation/CustomerTradingRights.h"
#include "app/foundation/DocumentModule.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/FoundationHost.h"
#include "app/foundation/LogonBranch.h"
#include "app/foundation/NoticePane.h"
#include "app/foundation/PropAccountList.h"
#include "app/foundation/SymbolAccounts.h"
#include "app/foundation/SymbolQuantityOverrides.h"
#include "app/foundation/WindowOpener.h"
#include "app/marketdata/securities/Securities.h"
#include "app/orders/OrderHost.h"
#include "app/orders/ParentOrderAccess.h"
#include "app/orders/appliers/CustomerDisplay.h"
#include "app/orders/appliers/PositionWindowSlots.h"
#include "app/orders/transmission/DeskNotices.h"
#include "app/orders/transmission/TradingDialogsDocument.h"
#include "app/positions/NewAllocationsSwitch.h"
#include "app/tools/baskets/BasketDeskDocument.h"
#include "platform/core/Types.h"

namespace dov {
class CQelEncryptionAlgorithms;
class SessionRegistry;
struct OrderTextOptions;
} // namespace dov

namespace qel {

class DocumentHotKeyTemplates;
class BarDocSettingsPages;
class DocumentOrderEntry;

class ApplierHooks;
class BasketCollectionPort;
class BatchCreditChecker;
class CDataFileStore;
class CreditLimitSession;
class CurrencyRatios;
class DialogServices;
class LiztCollectionPort;
class MyWindowClass;
class OrderDocumentHooks;
class OrderEntryDialogs;
class OrderRouterLink;
class ParentOrderAccess;
class PendingCrossBook;
class PingRouteBook;
class PositionWindows;
class QelIniUpdater;
class QuoteProcessorsModule;
class COptionPositions;
class RouterAppliers;
class SecurityFactsSource;
class UserSession;
struct DocumentTimerClients;
struct GroupAccounts;
struct OrderCommandPorts;
struct OrderGroupHooks;
struct RouterSettings;
struct DocumentSettings;

// A menu command of the document with its handler and enabler.
struct DocumentCommandEntry {
  int id;
  std::function<void()> handler;
  std::function<bool()> enabled;
};

class DocumentSide final : public DocumentModule,
                           public FoundationHost,
                           public OrderHost,
                           RouterRole,
                           SendRole,
                           ApplierRole,
                           StationRole,
                           ParentOrderAccessSlot,
                           SymbolAccounts,
                           NoticePane,
                           CustomerChoices,
                           PropAccountList,
                           WindowOpener,
                           CustomerDisplay,
                           NewAllocationsSwitch,
                           PositionWindowSlots,
                           LogonBranchSource,
                           CustomerTradingRights,
                           SymbolQuantityOverrides,
                           DeskNoticeSender,
                           BasketDeskDocument,
                           TradingDialogsDocument,
                           public PositionOutlets,
                           public StationMode {
public:
  // The pieces the answers read (not owned; the document's own, or the
  // quote processors module made with it).
  struct Sources {
    UserSession &session;
    DocumentSettings &settings;
    CurrencyRatios &ratios;
    PingRouteBook &pingRoutes;
    PendingCrossBook &pendingCrosses;
    dov::CQelEncryptionAlgorithms &encryption;
    QuoteProcessorsModule &quotes;
  };
  // doc: what the program hands the document and the router, send path and
  // applier roles still reach through it.
  DocumentSide(CBarDoc::State &doc, Sources sources);
  ~DocumentSide() override;
  DocumentSide(const DocumentSide &) = delete;
  DocumentSide &operator=(const DocumentSide &) = delete;
  const char *Name() const override { return "Document"; }
  ModuleDeclaration Declare() const override;
  void Connect(ModuleContext &context) override;

  // --- what the program hands the document (not owned unless said; null:
  // none, each area going on without it)
  // The ports reach the appliers too.
  void SetPorts(const DocumentPorts &ports);
  void SetOptionsOnly(bool on);
  bool IsOptionsOnly() const override;
  // The main frame's close began (before its close-time work): the pumps of
  // long operations stop, as they do once the document's destruction begins.
  void BeginClosing() override;
  // Owned; installed by the areas that follow orders (positions,
  // conditional orders, account rules); without them nothing moves and no
  // account is execution-only or known.
  void SetOrderHooks(std::unique_ptr<OrderDocumentHooks> hooks);
  // Installed by the parent-order manager.
  void SetParentOrderAccess(ParentOrderAccess *access) override { m_parentAccess = access; }
  // Installed by the window layer.
  void SetDialogs(DialogServices *dialogs) { m_dialogs = dialogs; }
  // Null puts back the document's own appliers.
  void SetRouterAppliers(RouterAppliers *appliers);
  bool AreRouterAppliersChosen() const;
  // The order appliers become the router intake's entry points.
  void InstallAppliers();
  // A receiver of everything the appliers tell the document (not owned),
  // beside the document's own hooks, which always run; and its leaving.
  void AddApplierHooks(ApplierHooks &hooks) override;
  void RemoveApplierHooks(ApplierHooks &hooks) override;
  void SetApplierPorts(const DocumentPorts &ports);
  void SetOrderGroupHooks(const OrderGroupHooks &hooks);
  void SetGroupAccounts(const GroupAccounts &groups);
  void SetOrderRouter(OrderRouterLink *router);
  void SetOrderEntryDialogs(OrderEntryDialogs *dialogs) override;
  void SetSecurityFacts(SecurityFactsSource *facts);
  void SetPositionWindows(PositionWindows *windows) override;
  // LogonBranchSource: the session's.
  std::string LogonBranch() const override;
  // BasketDeskDocument
  std::string BaseCurrencyText() const override;
  bool IsRouterSessionConnected() override;
  void SetTimerClients(DocumentTimerClients clients);
  // The basket and list collections answer the id checks and take the
  // applied changes of their orders.
  void SetBasketCollection(BasketCollectionPort *baskets);
  void SetLiztCollection(LiztCollectionPort *lists);
  void SetBatchCreditChecker(BatchCreditChecker *checker);
  // Ports without dialogs keep the dialogs handed by SetCommandDialogs.
  void SetOrderCommandPorts(const OrderCommandPorts &ports);
  // TradingDialogsDocument (the trading dialogs' window area)
  void SetServiceDialogs(DialogServices *dialogs) override { SetDialogs(dialogs); }
  void SetMessageDialogs(OrderMessageDialogs *dialogs) override;
  void SetCommandDialogs(OrderCommandDialogs *dialogs) override;
  const SendPathState &SendState() const override;
  // What was handed above (and the slots the document fills from its own
  // modules), port by port.
  HandedPorts Handed() const;

  // --- the document's own parts and steps
  bool IsClosing() const;
  // "m/d/yyyy h:mm:ss.ms" of a file time, parts left out when 0.
  static std::string FormatFileTimeText(plat::FileTime time);
  MyWindowClass &HiddenWindowClass();
  CurrencyRatios &CurrencyRatioStore();
  COptionPositions *Rates();
  CDataFileStore *PrintedTickets();
  dov::CQelEncryptionAlgorithms &Encryption();
  dov::SessionRegistry &Sessions();
  const dov::OrderTextOptions &OrderTextOptions() const;
  RouterSettings MakeRouterSettings() const;
  // The server-pushed settings updates: made after logon; freed with the
  // document (or at teardown).
  void CreateQelIniUpdater();
  QelIniUpdater *GetQelIniUpdater() { return m_qelIniUpdater.get(); }
  void DropQelIniUpdater();
  // The settings-update branch of the router message dispatch: a message
  // whose first seven characters are "<QelIni" in any letter case goes to
  // the updater and true is returned; any other message is left to the
  // caller.
  bool DispatchQelIniMessage(const std::string &message);
  // From now on the document's credit session is the credit-limit
  // processor, and basket checks ask it while its server is live.
  void UseCreditLimitProcessor();
  // Every order, basket and account-change command with its handler and
  // enabler, for the main frame.
  std::vector<DocumentCommandEntry> OrderCommandEntries();
  static constexpr int kCmdCancelOrder = 20015;
  static constexpr int kCmdCancelBalance = 20042;
  static constexpr int kCmdCancelCross = 20062;
  static constexpr int kCmdCancelSpray = 184;
  static constexpr int kCmdCancelPing = 191;
  static constexpr int kCmdChangeQuantity = 20016;
  static constexpr int kCmdChangePrice = 20017;
  static constexpr int kCmdChangeOrderDetails = 20331;
  static constexpr int kCmdCopyOrderToPnc = 20336;
  static constexpr int kCmdCrossParentOrders = 21238;
  static constexpr int kCmdCancelAll = 20021;
  static constexpr int kCmdBasketOrder = 20025;
  static constexpr int kCmdChangeBasket = 20046;
  static constexpr int kCmdBasketsBackout = 20047;
  static constexpr int kCmdChangeBasketAccount = 20045;
  static constexpr int kCmdChangeSpreadAccount = 20053;
  static constexpr int kCmdChangeCrossAccount = 20319;
  static constexpr uint32_t kCmdWindowLayoutSave = 20465;

  // --- FoundationHost
  std::string GetStationId() const override;
  std::string GetBranch() const override;
  std::string GetTraderName() const override;
  std::string GetQueToView() const override;
  std::string GetSharedText() const override;
  int64_t GetClockSkew() const override;
  // True when the currency, or the currency of a "USD/XXX" pair or of a
  // longer text's first three letters, is quoted with the dollar second.
  bool IsKnownFxPair(const std::string &text) const override;
  bool IsPingRouteOrderIdInUse(const std::string &id) const override;
  void AddPingRouteOrderId(const std::string &id) override;
  const std::vector<std::string> *FindPingRouteDestinations(const std::string &name) const override;
  bool IsKnownRoute(const std::string &route) const override;
  bool IsPingOrderTracked(const std::string &groupId) const override;
  bool IsCrossTracked(const std::string &crossKey) const override;
  CurrencyQuotes *GetCurrencyQuotes() override;
  DialogServices *GetDialogs() override;
  // --- OrderHost
  void OnOrderQuantityChange(DotOrder *order, int32_t change) override;
  void OnOrderCancelledChange(DotOrder *order, int32_t change) override;
  bool IsExecutionOnlyAccount(const std::string &branch) const override;
  void MoveOrderExposure(DotOrder *order, const std::string &account, bool replacing) override;
  bool IsKnownAccount(const std::string &account) const override;
  // The station's orders always show plain price texts.
  bool UsesPlainPrices() const override { return true; }
  void FillOptionExpiryDay(OrderData *order, dov::ZovevOrder *record, dov::ZovevAdmin *admin,
                           dov::ZovevReport *report) override;
  ParentOrderAccess *GetParentOrderAccess() override { return m_parentAccess; }
  // Null while the quote processors module has no collection.
  Securities *GetSecurities() override;

private:
  // --- RouterRole
  void ArmTimer(uintptr_t id, uint32_t period) override;
  void StopTimer(uintptr_t id) override;
  bool IsStartupMode() override;
  bool IsOrderRouterConnected() override;
  std::string LogonPassword() override;
  bool HasFirstRouterMessage() override;
  void ClearIdentitySent() override;
  // --- SendRole
  OrderTransmission &Transmission() override;
  TransmissionHost &Host() override;
  CustomerPositionCollection &Positions() override;
  bool SendNewOrder(NewOrderRequest &request, const std::string &route, bool creditCheck) override;
  void SendNotice(const std::string &text, int errorLevel) override;
  // --- ApplierRole
  OrderAppliers &Appliers() override;
  CustomerRecord *FindKtwCustomer(const std::string &account) override;
  CustomerRecord *FindOrAddKtwCustomer(const std::string &account) override;
  // --- StationRole
  StationIdentity Identity() const override;
  std::string Branch() const override;
  std::string Firm() const override;
  UserNotifier *Notifier() const override;
  WindowOpener *Windows() const override;
  MainFramePost *Frame() const override;
  const DocumentPorts &Ports() const override;
  DocumentSettings &Settings() override;
  const StartupTables &Tables() const override;
  const QuoteEntitlements &Entitlements() const override;
  bool Decrypt(const std::string &cipher, std::string &plain) override;
  void AddCustomerChoice(const std::string &account, bool remove) override;
  void AddCustomerToLists(const std::string &account, bool forced) override;
  void AddToSymbolHistory(const std::string &symbol) override;
  CurrencyRatios &Ratios() override;
  PingRouteBook &PingRoutes() override;
  // --- NewAllocationsSwitch
  void SetShowAllocations(bool on) override;
  // --- SymbolAccounts
  std::optional<std::string> FindSymbolAccount(const std::string &symbol) const override;
  // --- NoticePane
  void AddNotice(const std::string &text) override;
  // --- CustomerChoices
  std::vector<std::string> GetCustomerChoices() const override;
  // --- PropAccountList
  std::vector<std::string> GetPropAccounts() const override;
  // --- WindowOpener: the window port the program handed, asked at each use
  // (nothing opens and no view is found while it has handed none).
  using WindowOpener::Open;
  void OpenCall(const WindowCall &call) override;
  bool BringToTopById(uint64_t window) override;
  void *FindView(std::type_index view) override;
  // --- CustomerDisplay
  plat::WindowId FrameWindow() const override;
  void ShowCurrentSecurity(const std::string &symbol, bool showQuote) override;
  void ShowAccountControl(bool show) override;
  void ShowDefaultAccount(const std::string &account) override;
  void NotifyAccountAdded(const std::string &account) override;
  void NotifyCustomerListsChanged() override;
  void ShowAccountReports(const std::string &account) override;
  void NotifyTradingSettingsChanged() override;

  // --- CustomerTradingRights
  bool IsMyCustomer(const std::string &account) override;
  bool CanTradeAccount(const std::string &account) override;
  // --- SymbolQuantityOverrides
  std::optional<std::string> InitialQuantityOverride(const std::string &symbol) const override;
  // --- DeskNoticeSender: through the appliers' station, as the document's own notices.
  bool SendDeskNotice(const NoticeArgs &notice) override;

  // --- PositionOutlets
  bool SendNotice(dov::NoticeMessage &notice) override;
  void AddCheckedCustomer(const std::string &account, bool forced) override;
  PositionWindows *AccountWindows() override;

private:
  CBarDoc::State &m_doc;
  Sources m_sources;
  // Currencies quoted with the dollar second (EUR/USD rather than USD/EUR).
  const std::set<std::string> m_usdBaseCurrencies;
  std::unique_ptr<OrderDocumentHooks> m_orderHooks;
  ParentOrderAccess *m_parentAccess = nullptr;
  DialogServices *m_dialogs = nullptr;
  OrderCommandDialogs *m_commandDialogs = nullptr;
  std::unique_ptr<QelIniUpdater> m_qelIniUpdater;
  // The hot-key table as the hot-key window edits it, made at connect.
  std::unique_ptr<DocumentHotKeyTemplates> m_hotKeyTemplates;
  std::unique_ptr<BarDocSettingsPages> m_settingsPages;
  // The order entry's lookups and sends, made at connect.
  std::unique_ptr<DocumentOrderEntry> m_orderEntry;
};

} // namespace qel
