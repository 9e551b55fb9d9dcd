/*
 * Declares the one object that callers use to reach a session's modules. A call enters through a
 * document method, goes to a private State object, and from there to the module that does the
 * work; the document keeps no other data member of its own. The accessors hand out the modules
 * themselves for callers that need more than the forwarded operations. Construction comes first
 * and Init second, since the modules are built by the constructor and the logon-dependent start-up
 * follows. The appliers, baskets and classification sources show the pattern: short forwarders
 * with the decisions left to the module.
 */
#pragma once
// The document, the composition root of a session: it builds the modules in
// one written order and forwards each operation to the module that does it.
// What the program hands it, and its host roles, are DocumentSide's.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/document/BarDocServices.h"

namespace dov {
// Names are enough here because the header uses these types through pointers, references and smart
// pointers. A source file that looks inside one must include its definition itself.
struct RouterMessageHeader;
struct ZovevAdmin;
struct ZovevOrder;
struct ZovevReport;
} // namespace dov

namespace qel {

class AccountChecks;
class Basket;
class BasketSends;
class CreditSessionModule;
class CustomerPositionCollection;
class CustomersModule;
class DocumentModule;
class DocumentModules;
class DocumentRouter;
class DocumentSide;
class DotOrder;
class FoundationHost;
class NewOrderRequest;
class OrderAppliers;
class OrderCommands;
class OrderDesk;
class OrderHost;
class OrderMessages;
class OrderTransmission;
class PendingCrossBook;
class PingRouteBook;
class PingRouteTable;
class QuoteDisplaySettings;
class QuoteEntitlements;
class QuoteProcessorsModule;
class Security;
class Strategy;
class StrategyParent;
class UserSession;
// An enum class declared without a base has int as its underlying type, so the full definition
// must keep int or the two declarations conflict.
enum class CancelOutcome;
struct CustomerRecord;
struct DocumentConnection;
struct DocumentPorts;
struct DocumentSettings;
struct NewOrderArgs;
struct NoticeArgs;
class OrderData;
struct PingRoute;
class PreassignedStrategy;
struct RouterTraceRecord;
struct SendPathState;
struct SendRequest;
struct StartupTables;
struct TextOrderArgs;

// Its services, classification and order-follower forms: BarDocServices.h.
class CBarDoc : public BarDocServices {
public:
  // Reads the settings that need no logon and builds the modules (the later areas hand theirs in).
  explicit CBarDoc(std::vector<std::unique_ptr<DocumentModule>> areas);
  CBarDoc();
  // Has to be defined in a source file that sees the whole of State: unique_ptr deletes it there,
  // and an inline default here would meet an incomplete type and fail to compile.
  ~CBarDoc();
  // The State is owned by exactly one document, and listeners set up in it capture its address. A
  // copied document would need a second set of modules wired to itself, so copying is ruled out.
  CBarDoc(const CBarDoc &) = delete;
  CBarDoc &operator=(const CBarDoc &) = delete;
  // Start-up after the logon dialog; false when the program is to close (the close message is then posted).
  bool Init();
  // The replayed pointer may be left out, so the implementation has to accept null for it.
  bool InitFromDebugFile(const std::string &path, long *replayed = nullptr);

  // --- the modules, in start-up order, and what they own
  DocumentModules &Modules();
  // The accessors from here on return references, so they cannot report a module as absent. The
  // objects belong to the session: don't keep a reference past the document's life.
  DocumentSide &Side();
  FoundationHost &Foundation();
  OrderHost &OrderAnswers();
  const QuoteEntitlements &Entitlements() const;
  OrderDesk &Desk();
  DocumentRouter &Router();
  // Needs the appliers module to have been added. The message, customer and destination forwarders
  // in BarDocAppliers.cpp go through this accessor; text notices and the primary exchange are
  // asked of the module instead.
  OrderAppliers &Appliers();
  QuoteProcessorsModule &Quotes();
  CustomersModule &Customers();
  CreditSessionModule &Credit();
  OrderTransmission &Transmission();
  SendPathState &SendState();
  CustomerPositionCollection &Positions();
  AccountChecks &Checks();
  OrderCommands &Commands();
  OrderMessages &Messages();
  // Gives the target of the basket commands. The basket engine is reached another way, through the
  // state's module pointer, because there it may be null.
  BasketSends &Baskets();
  UserSession &Session();
  const UserSession &Session() const;
  const DocumentSettings &Settings() const;
  // Read-only on purpose of type: code that means to change the connection has to call
  // EditConnection, which makes each such place easy to search for.
  const DocumentConnection &Connection() const;
  DocumentConnection &EditConnection(); // the Router/Quotes settings page's server names
  // Const because the ports are replaced as a whole through State::SetPorts, which also passes
  // them to the router and the applier side. Changing them in place would leave those two with the
  // former values.
  const DocumentPorts &Ports() const;
  // The destination table reads the route overrides through a pointer to these tables at each
  // lookup, so an edit to an override counts from the next lookup on, with no reload step.
  StartupTables &Tables();
  const StartupTables &Tables() const;
  QuoteDisplaySettings &QuoteDisplay();
  PingRouteBook &PingRoutes();
  const PingRouteTable &PingRouteConfig() const;
  PendingCrossBook &PendingCrosses();

  // --- accounts, symbols and the order host's questions (BarDoc.cpp)
  void AddToSymbolHistory(const std::string &symbol, bool forced);
  void AddCustomerChoice(const std::string &account, bool remove);
  void AddCustomerToLists(const std::string &account, bool forced);
  std::string GetDefaultAccountForSymbol(const std::string &symbol, int optionFlag) const;
  void UpdateOutQueues(const std::string &line);
  void LoadPingRouteConfig();
  void InitPingRoutes();
  std::string GetBranch() const;
  bool IsKnownFxPair(const std::string &text) const;
  void OnOrderQuantityChange(DotOrder *order, int32_t change);
  void OnOrderCancelledChange(DotOrder *order, int32_t change);
  bool IsExecutionOnlyAccount(const std::string &branch) const;
  void OnOrderAccountChange(DotOrder *order, const std::string &otherAccount, bool moving);
  bool IsKnownAccount(const std::string &account) const;
  void FillOptionExpiryDay(OrderData *order, dov::ZovevOrder *record, dov::ZovevAdmin *admin, dov::ZovevReport *report);
  // --- quotes (BarDocQuotes.cpp)
  void ConnectQuoteServers();
  // --- router intake (BarDocRouter.cpp)
  void ConfigureRouterClient();
  void LogonToBookRtr();
  // The string_view does not own its text. The buffer behind it must last for the whole call, and
  // whatever is to be kept afterwards must be copied out.
  void OnData(std::string_view message, const dov::RouterMessageHeader &header, const std::string &key);
  void OnBookData(std::string_view message, const dov::RouterMessageHeader &header);
  void DisconnectAll(bool logOffOrderRouter);
  void OnTimer(uintptr_t id);
  void EndStartupMode();
  // The caller owns the returned record. Its type is only declared in this header, so the code
  // that lets the pointer go must include the definition.
  std::unique_ptr<RouterTraceRecord> TraceRouterMessage(std::string_view text, char kind,
                                                        const dov::RouterMessageHeader *header);

  // --- the send path and positions (BarDocTransmission.cpp)
  int SendMessageToRouter(SendRequest args);
  // Besides the bool, message and type are non-const references through which the call can hand
  // back results; pass variables whose former contents may be lost.
  bool FormatMessageToRouter(const std::string &orderText, const std::string &branch, const std::string &symbol,
                             const std::string &destination, DotOrder *original, bool modification,
                             std::string &message, char &type, bool stingy);
  bool SendNewOrder(NewOrderRequest *request, const NewOrderArgs &args);
  bool SendNewMultiOrder(NewOrderRequest &request, const std::string &routes, bool creditCheck, bool limitCheck);
  std::string GetBestExchangeRoute(const std::string &side, const std::string &symbol);
  std::string GetStingyRoute(const std::string &side, const std::string &symbol, const std::string &priceText,
                             const std::string &timeInForce);
  std::string GetPrimaryExchangeRoute(const std::string &side, const std::string &symbol);
  std::string TranslateCmsRoute(const std::string &route);
  std::string GetDefaultCustomerForSymbol(const std::string &symbol, bool option);
  std::string GetDefaultRouteOverride(const std::string &symbol);
  std::string GetCustomerExtraEntryCode(const std::string &displayName);
  // exchange and boothMessage can be written by the call, while route is only read.
  std::string AskBoothRouting(const std::string &route, bool exchangeWord, std::string &exchange,
                              std::string &boothMessage);
  // The strategy is shared, not handed over: the caller may keep its own pointer, and the const
  // keeps it from being changed through this one.
  void AddPreassignedStrategyReference(int32_t number, std::shared_ptr<const PreassignedStrategy> strategy,
                                       const std::string &branch, const std::string &customer);
  void UpdatePositionWindows(DotOrder *order, const char *secondAccount = nullptr);
  // Takes the quantity as a number and no price, where AdjustCustomerPosition takes both quantity
  // and price as text.
  void MakeCustomerPositionAdjustment(const std::string &account, const std::string &symbol, int32_t quantity);

  // --- appliers (BarDocAppliers.cpp)
  void ParseDovFix(std::string_view text, const dov::RouterMessageHeader &header);
  bool IsRecentMessage(const dov::RouterMessageHeader *header, int minutes);
  // The word struct in the parameter also declares RouterNotice in namespace qel, which is why it
  // is absent from the forward declarations above. Dropping the word would need a declaration
  // there.
  void PostNotice(const struct RouterNotice &notice);
  // Two overloads: this one returns nothing, so a caller that must know the bool result has to
  // fill in a NoticeArgs and use the other.
  void SendNotice(const std::string &text, int errorLevel);
  bool SendNotice(const NoticeArgs &args);
  CustomerRecord *FindKtwCustomer(const std::string &account);
  CustomerRecord *FindOrAddKtwCustomer(const std::string &account);
  // Five bools in a row convert silently if swapped, so check their order at each call: option,
  // basket, child, pair, spread.
  std::string ResolveDestination(const std::string &route, const std::string &symbol, bool option, bool basket,
                                 bool child, bool pair, bool spread);
  char GetPrimaryExchange(const std::string &route, const std::string &symbol);

  // --- customers, rights and the credit session (BarDocCustomers.cpp)
  void OnTraderCustomerListMessage(std::string_view line);
  int ParseStartingPosition(std::string_view text);
  bool AdjustCustomerPosition(const std::string &account, const std::string &symbol, const std::string &quantity,
                              const std::string &price);
  void AddCustomerToWindows(const std::string &account);
  void SetCurrentSecurity(const std::string &symbol);
  int CheckClientCreditLimit(const std::string &account, const std::string &side, int32_t quantity,
                             const std::string &symbol);
  void OnTraderChangeMessage(std::string_view text);
  bool CanTradeAccount(const std::string &account);
  void OnStockExchangesMessage(std::string_view text);
  void OnStationIdMessage(std::string_view text);
  void ConnectCreditLimitServer();
  void DropCreditLimitServer();
  void RegisterCreditCustomers();
  // --- window layout (BarDocTeardown.cpp)
  void SaveOpenWindows();
  void RestoreWindows(bool fromProfile, bool calledBack);
  void OnWindowLayoutSave();
  // --- messages about orders already out (BarDocOrderMessages.cpp)
  int SendBustOnTheStreet(DotOrder *order);
  void OnChangeSpreadAccount();
  void OnChangeCrossAccount();
  void OnChangeBasketAccount();
  void CheckMyBasketLiztID(DotOrder *order);
  void OnStrategyDoneNotice(const Strategy *strategy, StrategyParent *parent, int state);

  // --- checks, cancels and changes (BarDocCommands.cpp)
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
  // outcome is optional: the bool comes back in either case, and a caller wanting the finer result
  // passes the address of a CancelOutcome.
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
  void OnCancelOrder();
  bool OnUpdateCancelOrder();
  void OnCancelAll();
  // --- baskets (BarDocBaskets.cpp); the engine's parts are BarDocServices'
  void OnBasketOrder();
  void DoBasketOrder();
  void OnChangeBasket();
  void OnBasketsBackout();
  void SendBasketTypeXMessage(Basket *basket);
  // Defined outside this header, so modules can be added to it without recompiling the code that
  // merely uses the document. Its member functions are spread over the document's source files,
  // AddAppliersModule and SetPorts among them.
  struct State;

private:
  // The base class reaches down into the private state: GetBasketTemplates, for one, gets the
  // document from Doc() and then reads m_state. Without this line those methods would not compile.
  friend class BarDocServices;
  // Named separately because friendship is neither inherited nor passed on by the line above.
  friend class DocumentSide;
  // Sole owner of the session's state. Several pointers inside it are plain ones into objects that
  // its modules own, so they are valid just as long as those modules live.
  std::unique_ptr<State> m_state;
};

// The document the program registered, and the main window's; null: none.
CBarDoc *GetBarDoc();
// The registered document and the main window's are two separate questions. Test either answer for
// null before use, and don't delete it.
CBarDoc *GetActiveBarDoc();

} // namespace qel
