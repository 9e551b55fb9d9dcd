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

#include "app/foundation/FoundationHost.h"
#include "app/orders/OrderHost.h"
#include "app/orders/transmission/OrderTransmission.h"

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

  // --- order transmission ---
  // The send path and its senders; the document owns one, made on first use.
  class TransmissionModule;
  struct TransmissionModuleDeleter {
    void operator()(TransmissionModule *module) const;
  };
  OrderTransmission &Transmission();
  // What the router and the settings told the send path.
  SendPathState &SendState();
  // The order-router session (not owned; null: orders cannot leave).
  void SetOrderRouter(OrderRouterLink *router);
  // The order-entry dialogs (not owned; null: every dialog is cancelled).
  void SetOrderEntryDialogs(OrderEntryDialogs *dialogs);
  // The security snapshots; by default read from the securities collection.
  void SetSecurityFacts(SecurityFactsSource *facts);
  int SendMessageToRouter(SendMessageArgs args);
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
  // --- order transmission module ---
  std::unique_ptr<TransmissionModule, TransmissionModuleDeleter> m_transmission;
};

// The document as the document accessor finds it (cached after the first
// success), and the main window's active document asked afresh; null
// without one.
CBarDoc *GetBarDoc();
CBarDoc *GetActiveBarDoc();

} // namespace qel
