#pragma once
// The document: the hub of a session. It composes the per-area modules (the
// user's session, quote display, securities, ping routes, crosses, the
// hooks of the areas that follow orders) and answers the lower areas through
// the host interfaces they own; its own operations forward to the module
// that does the work. It grows with the station.
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "app/foundation/FoundationHost.h"
#include "app/orders/OrderHost.h"

namespace dov {
struct RouterMessageHeader;
}

namespace qel {

class CurrencyQuotes;
class DialogServices;
class MyWindowClass;
class OrderDocumentHooks;
class PendingCrossBook;
class PingRouteBook;
class QelIniUpdater;
class QuoteDisplaySettings;
class Securities;
class UserSession;
// router intake
class CFromServer;
class DocumentRouter;
class RouterAppliers;
struct DocumentPorts;
struct RouterSettings;
struct RouterTraceRecord;
// appliers
class ApplierHooks;
class OrderAppliers;
struct ApplierSettings;
struct CustomerRecord;

class CBarDoc : public FoundationHost, public OrderHost {
public:
  CBarDoc();
  ~CBarDoc() override;
  CBarDoc(const CBarDoc &) = delete;
  CBarDoc &operator=(const CBarDoc &) = delete;

  // --- modules ---
  UserSession &Session() { return *m_session; }
  const UserSession &Session() const { return *m_session; }
  QuoteDisplaySettings &QuoteDisplay() { return *m_quoteDisplay; }
  PingRouteBook &PingRoutes() { return *m_pingRoutes; }
  PendingCrossBook &PendingCrosses() { return *m_pendingCrosses; }
  // The class the run's hidden windows share.
  MyWindowClass &HiddenWindowClass() { return *m_windowClass; }
  // The quote layer hands over the securities collection.
  void SetSecurities(std::unique_ptr<Securities> securities);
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
  DialogServices *GetDialogs() override { return m_dialogs; }

  // --- OrderHost ---
  void OnOrderQuantityChange(DotOrder *order, int32_t change) override;
  void OnOrderCancelledChange(DotOrder *order, int32_t change) override;
  bool IsExecutionOnlyAccount(const std::string &branch) const override;
  void MoveOrderExposure(DotOrder *order, const std::string &account, bool replacing) override;
  bool IsKnownAccount(const std::string &account) const override;
  Securities *GetSecurities() override { return m_securities.get(); }
  // The station's orders always show plain price texts.
  bool UsesPlainPrices() const override { return true; }
  void FillOptionExpiryDay(OrderData *order, dov::ZovevOrder *record, dov::ZovevAdmin *admin,
                           dov::ZovevReport *report) override;
  ParentOrderAccess *GetParentOrderAccess() override { return m_parentAccess; }

  // --- router intake ---
  // The order and desk book routers: clients, logon, the intake of every
  // message, the message store, start-up mode and the timers that watch the
  // sessions (DocumentRouter, made on first use).
  DocumentRouter &Router();
  void SetRouterPorts(const DocumentPorts &ports);
  // The applier entry points; null puts back the document's own.
  void SetRouterAppliers(RouterAppliers *appliers);
  void ApplyRouterSettings(const RouterSettings &settings);
  // The router settings as the settings file holds them.
  static RouterSettings ReadRouterSettings();
  // The password of the next order router logon (memory only).
  void SetLogonPassword(std::string password);
  // Creates m_pFromServer with its servers; the session opens with
  // ConfigureRouterClient.
  CFromServer *CreateFromServer();
  CFromServer *GetFromServer();
  void ConfigureRouterClient();
  void LogonToBookRtr();
  void OnData(std::string_view message, const dov::RouterMessageHeader &header, const std::string &key);
  void OnBookData(std::string_view message, const dov::RouterMessageHeader &header);
  void DisconnectAll(bool logOffOrderRouter);
  void OnTimer(uintptr_t id);
  void EndStartupMode();
  bool IsStartupMode();
  std::unique_ptr<RouterTraceRecord> TraceRouterMessage(std::string_view text, char kind,
                                                        const dov::RouterMessageHeader *header);
  // --- end router intake ---

  // --- appliers ---
  // The appliers of router messages (orders, reports, admins, rejects, the
  // order dialect), made on first use; InstallAppliers makes them the router
  // intake's entry points.
  OrderAppliers &Appliers();
  void InstallAppliers();
  // The areas that follow orders (not owned; null puts back the null hooks).
  void SetApplierHooks(ApplierHooks *hooks);
  void SetApplierPorts(const DocumentPorts &ports);
  static ApplierSettings ReadApplierSettings();
  void ParseDovFix(std::string_view text, const dov::RouterMessageHeader &header);
  bool IsRecentMessage(const dov::RouterMessageHeader *header, int minutes);
  void PostNotice(const dov::RouterMessageHeader *header, std::string_view text, std::string_view title);
  void SendNotice(const std::string &text, int errorLevel);
  CustomerRecord *FindKtwCustomer(const std::string &account);
  CustomerRecord *FindOrAddKtwCustomer(const std::string &account);
  // The router queue of an order's route, symbol and kind (empty for none).
  std::string ResolveDestination(const std::string &route, const std::string &symbol, bool option, bool basket,
                                 bool child, bool pair, bool spread);
  // The listing exchange of a stock; asks the user (the primary-exchange
  // question, through the notifier) when nobody knows it.
  char GetPrimaryExchange(const std::string &route, const std::string &symbol);

private:
  struct AppliersPart;
  struct AppliersPartDeleter {
    void operator()(AppliersPart *part) const;
  };
  std::unique_ptr<AppliersPart, AppliersPartDeleter> m_appliersPart;

public:
  // --- end appliers ---

private:
  std::unique_ptr<UserSession> m_session;
  std::unique_ptr<QuoteDisplaySettings> m_quoteDisplay;
  std::unique_ptr<QelIniUpdater> m_pQelIniUpdater;
  std::unique_ptr<Securities> m_securities;
  std::unique_ptr<CurrencyQuotes> m_currencyQuotes; // over m_securities
  std::unique_ptr<PingRouteBook> m_pingRoutes;
  std::unique_ptr<PendingCrossBook> m_pendingCrosses;
  std::unique_ptr<OrderDocumentHooks> m_orderHooks;
  std::unique_ptr<MyWindowClass> m_windowClass;
  // Currencies quoted with the dollar second (EUR/USD rather than USD/EUR).
  std::set<std::string> m_usdBaseCurrencies;
  ParentOrderAccess *m_parentAccess = nullptr;
  DialogServices *m_dialogs = nullptr;
  // router intake
  struct RouterPart;
  struct RouterPartDeleter {
    void operator()(RouterPart *part) const;
  };
  std::unique_ptr<RouterPart, RouterPartDeleter> m_routerPart;
};

// The document as the document accessor finds it (cached after the first
// success), and the main window's active document asked afresh; null
// without one.
CBarDoc *GetBarDoc();
CBarDoc *GetActiveBarDoc();

} // namespace qel
