#pragma once
// The document's side: its answers to the modules (DocumentRoles.h) and to
// the lower areas (the foundation's, the orders' and the quotes' hosts),
// offered through the context by a module of its own, made before every
// other; and what the program hands the document (ports, windows, sessions,
// hooks) before Init.
#include <functional>
#include <memory>

#include "app/document/BarDoc.h"
#include "app/document/DocumentRoles.h"
#include "app/foundation/DocumentModule.h"
#include "app/foundation/FoundationHost.h"
#include "app/marketdata/feeds/OptionQuoteProcessor.h"
#include "app/marketdata/feeds/QuoteProcessor.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/timesales/TimeAndSalesProcessor.h"
#include "app/orders/OrderHost.h"
#include "platform/core/Types.h"

namespace dov {
class CQelEncryptionAlgorithms;
class SessionRegistry;
struct OrderTextOptions;
} // namespace dov

namespace qel {

class ApplierHooks;
class BasketCollection;
class BatchCreditChecker;
class CDataFileStore;
class CreditLimitSession;
class CurrencyRatios;
class DialogServices;
class LiztCollection;
class MyWindowClass;
class OrderDocumentHooks;
class OrderEntryDialogs;
class OrderRouterLink;
class ParentOrderAccess;
class PositionWindows;
class QelIniUpdater;
class RateStores;
class RouterAppliers;
class SecurityFactsSource;
class Security;
struct DocumentTimerClients;
struct GroupAccounts;
class LayoutWindows;
struct OrderCommandPorts;
struct OrderGroupHooks;
struct RouterSettings;
struct TraderRights;

// What the stock quote feed asks of the areas that follow quotes: the pairs
// collection (paused when the quote machine stays away) and the open
// point-and-click windows (subscribing their symbols again after a move to
// another machine).
class QuoteFeedClients {
public:
  virtual ~QuoteFeedClients() = default;
  virtual int CountActivePairs() const = 0;
  virtual void PauseAllPairs() = 0;
  virtual void ResubscribePointAndClickWindows() = 0;
};

// A menu command of the document with its handler and enabler.
struct DocumentCommandEntry {
  int id;
  std::function<void()> handler;
  std::function<bool()> enabled;
};

class DocumentSide final : public DocumentModule,
                           public FoundationHost,
                           public OrderHost,
                           public QuoteEntitlements,
                           RouterRole,
                           SendRole,
                           ApplierRole,
                           StationRole,
                           StockQuoteHost,
                           OptionQuoteHost,
                           TimeAndSalesHost {
public:
  explicit DocumentSide(CBarDoc::State &doc) : m_doc(doc) {}
  const char *Name() const override { return "Document"; }
  void Connect(ModuleContext &context) override;

  // --- what the program hands the document (not owned unless said; null:
  // none, each area going on without it)
  // The ports reach the appliers too.
  void SetPorts(const DocumentPorts &ports);
  void SetOptionsOnly(bool on);
  bool IsOptionsOnly() const;
  // Owned; the stock quote processor follows it.
  void SetSecurities(std::unique_ptr<Securities> securities);
  void SetQuoteFeedClients(QuoteFeedClients *clients);
  // Owned; without them nothing moves and no account is execution-only or known.
  void SetOrderHooks(std::unique_ptr<OrderDocumentHooks> hooks);
  void SetParentOrderAccess(ParentOrderAccess *access);
  void SetDialogs(DialogServices *dialogs);
  void SetLayoutWindows(LayoutWindows *windows);
  // Null puts back the document's own appliers.
  void SetRouterAppliers(RouterAppliers *appliers);
  bool AreRouterAppliersChosen() const;
  // The order appliers become the router intake's entry points.
  void InstallAppliers();
  void SetApplierHooks(ApplierHooks *hooks);
  void SetApplierPorts(const DocumentPorts &ports);
  void SetOrderGroupHooks(const OrderGroupHooks &hooks);
  void SetGroupAccounts(const GroupAccounts &groups);
  void SetOrderRouter(OrderRouterLink *router);
  void SetOrderEntryDialogs(OrderEntryDialogs *dialogs);
  void SetSecurityFacts(SecurityFactsSource *facts);
  void SetPositionWindows(PositionWindows *windows);
  void SetCreditSessionFactory(std::function<std::unique_ptr<CreditLimitSession>()> factory);
  void SetTimerClients(DocumentTimerClients clients);
  void SetBasketCollection(const BasketCollection *baskets);
  void SetLiztCollection(const LiztCollection *lists);
  void SetBatchCreditChecker(BatchCreditChecker *checker);
  void SetOrderCommandPorts(const OrderCommandPorts &ports);

  // --- the document's own parts and steps
  bool IsClosing() const;
  // "m/d/yyyy h:mm:ss.ms" of a file time, parts left out when 0.
  static std::string FormatFileTimeText(plat::FileTime time);
  MyWindowClass &HiddenWindowClass();
  CurrencyRatios &CurrencyRatioStore();
  RateStores *Rates();
  CDataFileStore *PrintedTickets();
  dov::CQelEncryptionAlgorithms &Encryption();
  dov::SessionRegistry &Sessions();
  const dov::OrderTextOptions &OrderTextOptions() const;
  RouterSettings MakeRouterSettings() const;
  void CreateQelIniUpdater();
  QelIniUpdater *GetQelIniUpdater();
  bool DispatchQelIniMessage(const std::string &message);
  void DisconnectQuotes();
  bool ApplyQuoteAuthorization(const std::string &letters);
  std::string GetCurrentSecuritySymbol();
  Security *GetCurrentSecurity();
  void AddPendingPosition(const std::string &account, const std::string &symbol, int32_t quantity);
  std::unique_ptr<CreditLimitSession> MakeCreditLimitProcessor();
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
  std::string GetTraderName() const override;
  std::string GetQueToView() const override;
  std::string GetSharedText() const override;
  int64_t GetClockSkew() const override;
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
  ParentOrderAccess *GetParentOrderAccess() override;
  // --- QuoteEntitlements (over the quote display record)
  bool IsOn(QuoteService service) const override;
  bool IsShown(QuoteService service) const override;

private:
  // --- RouterRole
  void ArmTimer(uintptr_t id, uint32_t period) override;
  void StopTimer(uintptr_t id) override;
  bool IsStartupMode() override;
  bool IsOrderRouterConnected() override;
  std::string LogonPassword() override;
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
  const DocumentPorts &Ports() const override;
  DocumentSettings &Settings() override;
  const StartupTables &Tables() const override;
  Securities *GetSecurities() override;
  const QuoteEntitlements &Entitlements() const override;
  bool IsKnownFxPair(const std::string &currency) const override;
  bool Decrypt(const std::string &cipher, std::string &plain) override;
  void AddCustomerChoice(const std::string &account, bool remove) override;
  void AddCustomerToLists(const std::string &account, bool forced) override;
  void AddToSymbolHistory(const std::string &symbol) override;
  CurrencyRatios &Ratios() override;
  PingRouteBook &PingRoutes() override;

public:
  // --- StockQuoteHost, OptionQuoteHost and TimeAndSalesHost (the shared
  // members serve all three)
  std::vector<std::string> GetQuoteMachines() const override;
  int GetStockQuotePort() const override;
  std::string GetBranch() const override;
  std::string GetTraderId() const override;
  const QuoteEntitlements &GetQuoteEntitlements() const override;
  bool HasFirstRouterMessage() const override;
  int CountActivePairs() const override;
  void PauseAllPairs() override;
  void ResubscribePointAndClickWindows() override;
  int GetOptionQuotePort() const override;
  void RefreshOptionWindows() override;
  int GetTimeAndSalesPort() const override;
  TimeAndSalesConnectState &GetTimeAndSalesConnectState() override;
  void RequeryTimeAndSalesWindows() override;

private:
  CBarDoc::State &m_doc;
};

} // namespace qel
