// The document's side of the send path and the positions: the answers each
// module asks of it, and the one-line forwarders to both modules. Notices, destinations, customer
// records, easy-to-borrow quantities, the trader's rights and the credit
// session are the hub's own modules' answers; the send-path state only fills
// in what the router has not told (no out-queue table yet, no session).
#include <cstdlib>
#include <fmt/printf.h>

#include "app/document/BarDocState.h"
#include "app/document/FromServer.h"
#include "app/document/StationMessages.h"
#include "app/foundation/DocAccess.h"
#include "app/foundation/SymbolUtil.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/OrderDesk.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/AccountChecks.h"
#include "app/orders/transmission/OrderRouterLink.h"
#include "app/orders/transmission/PositionUpdates.h"
#include "app/orders/transmission/SendPathModule.h"
#include "app/orders/transmission/SendPathSettings.h"
#include "app/orders/transmission/SendPathState.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "app/positions/CreditLimitSession.h"
#include "app/positions/CustomerPosition.h"
#include "app/positions/PositionHost.h"
#include "app/positions/PositionsModule.h"
#include "app/positions/SecuritiesFacts.h"
#include "libdov/dialect/Notice.h"
#include "libdov/log/BugOut.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {
constexpr const char *kSource = "BarDoc.cpp";
}

// The document's answers to the positions.
class CBarDoc::State::PositionAnswers : public PositionHost {
public:
  explicit PositionAnswers(CBarDoc::State &doc) : m_doc(doc), m_securityFacts(doc.GetSecurities()) {}

  std::string GetTraderId() const override { return m_doc.GetTraderName(); }
  std::string GetUserBranch() const override { return m_doc.GetBranch(); }
  bool IsHouseDeskBranch() const override {
    const std::string branch = m_doc.GetBranch();
    return branch == "BQZ" || branch == "QWD";
  }
  double GetCurrencyConversionRate(const std::string &from, const std::string &to) const override {
    return qel::GetCurrencyConversionRate(m_doc.m_side, from, to, 0);
  }
  // The send path reads the same snapshots (it is made after the positions
  // and goes before them).
  SecurityFactsSource *GetSecurityFacts() override {
    if (m_facts)
      return m_facts;
    m_securityFacts.SetSecurities(m_doc.GetSecurities());
    return &m_securityFacts;
  }

  // The document turns the notifications on when it logs on.
  bool AreNotificationsOn() const override { return true; }
  bool AreAllocationsShown() const override { return m_doc.m_positionsModule->Settings().showAllocations; }
  bool IsCostOfPositionEnabled() const override { return m_doc.m_positionsModule->Settings().costOfPositionEnabled; }
  double GetWarningShare() const override { return m_doc.m_positionsModule->WarningShare(); }
  bool IsRiskCustomer(const std::string &) override { return false; }
  void AddCustomerToLists(const std::string &account, bool forced) override {
    m_doc.Checks().AddCustomerToLists(account, forced);
  }
  std::string GetProfitLossCurrency() const override { return {}; }
  RiskPriceCache *GetRiskPriceCache() override { return nullptr; }
  void SendNoticeText(const std::string &element) override {
    if (!m_doc.SendToOrderRouter("NOTICE", 'X', element))
      BugOutLog(1, kSource, __LINE__, "CustomerPositionCollection notice not sent");
  }
  void RefreshProfitLossWindows(const std::string &account, int flag) override {
    if (m_doc.m_positionWindows)
      m_doc.m_positionWindows->RefreshCustomerProfitLoss(account, flag);
  }

  CBarDoc::State &m_doc;
  SecurityFactsSource *m_facts = nullptr;
  SecuritiesFacts m_securityFacts;
};

// The document's answers to the send path.
class CBarDoc::State::SendPathAnswers : public TransmissionHost {
public:
  explicit SendPathAnswers(CBarDoc::State &doc) : m_doc(doc) {}

  CBarDoc::State &m_doc;
  SendPathState m_state;
  OrderRouterLink *m_router = nullptr;
  // The document's own order router client, when no link was set.
  std::unique_ptr<RouterClientLink> m_clientLink;
  dov::RouterClient *m_linkedClient = nullptr;
  OrderEntryDialogs *m_dialogs = nullptr;

  // --- TransmissionHost
  // The checks are made with the commands, on first use.
  const CheckSteps *GetCheckSteps() override { return &m_doc.Checks().SendSteps(); }
  std::string GetTraderId() const override { return m_doc.GetTraderName(); }
  std::string GetStationId() const override { return m_doc.GetStationId(); }
  std::string GetUserBranch() const override { return m_doc.GetBranch(); }
  bool IsHouseDeskBranch() const override {
    const std::string branch = m_doc.GetBranch();
    return branch == "BQZ" || branch == "QWD";
  }
  OrderRouterLink *GetOrderRouter() override {
    if (m_router)
      return m_router;
    CFromServer *client = m_doc.GetFromServer();
    if (!client)
      return nullptr;
    if (client != m_linkedClient) {
      m_clientLink = std::make_unique<RouterClientLink>(*client);
      m_linkedClient = client;
    }
    return m_clientLink.get();
  }
  SecurityFactsSource *GetSecurityFacts() override { return m_doc.m_positionAnswers->GetSecurityFacts(); }
  DotOrderCollection *GetOrders() override { return &m_doc.Desk().MainOrders(); }
  OrderEntryDialogs *GetOrderEntryDialogs() override { return m_dialogs; }
  int MessageBox(const std::string &text, const std::string &caption, uint32_t kind) override {
    return plat::ShowMessageBox(0, text, caption, kind);
  }
  // One notice behaviour for the whole station: the document's.
  void SendNotice(const NoticeArgs &args) override { m_doc.SendNotice(args); }
  std::optional<CustomerFacts> FindOrAddKtwCustomer(const std::string &account) override {
    const CustomerRecord *record = m_doc.FindOrAddKtwCustomer(account);
    if (!record)
      return std::nullopt;
    CustomerFacts facts;
    facts.record = *record;
    facts.mayTradeOptions = record->options;
    if (const auto seeded = m_state.customers.find(account); seeded != m_state.customers.end())
      facts.mayTradeOptions = facts.mayTradeOptions || seeded->second.mayTradeOptions;
    return facts;
  }
  bool IsRecentSymbol(const std::string &symbol) const override { return m_state.recentSymbols.count(symbol) != 0; }
  std::vector<std::string> GetRouterProhibitedSymbols() const override { return m_state.routerProhibitedSymbols; }
  bool IsOptionEntitled() const override { return m_doc.IsOn(QuoteService::Options) || m_state.optionEntitled; }
  bool IsTraderBarredFromOptions() const override { return m_doc.GetTraderRights().noOptions || m_state.traderNoOpt; }
  bool IsRestrictedBranchCustomerSymbol(const std::string &, const std::string &, const std::string &) const override {
    return false; // no restriction rules until the router sends them
  }
  bool IsExecutionOnlyAccount(const std::string &branch) const override { return m_doc.IsExecutionOnlyAccount(branch); }
  // The router's out-queue table decides; the seeded state answers only
  // what the table does not know.
  std::string ResolveDestination(const std::string &route, const std::string &symbol, bool option, bool basket,
                                 bool child, int, int isp) override {
    const std::string queue =
        m_doc.ResolveDestination(route.empty() ? "DEFAULT" : route, symbol, option, basket, child, false, isp != 0);
    if (!queue.empty())
      return queue;
    if (route.empty() || route == "DEFAULT")
      return m_state.defaultStockDestination;
    const auto alias = m_state.routeAliases.find(route);
    return alias == m_state.routeAliases.end() ? route : alias->second;
  }
  std::vector<std::string> GetRouteList() const override { return m_state.routeList; }
  bool IsRouteAllowedForSuffix(const std::string &suffix, const std::string &route) const override {
    if (route.starts_with("MASTER") || route.starts_with("BOOK") || route.starts_with("MAN") || route == "AWY" ||
        route == "AUTOEX" || route == "RUZA")
      return true;
    const auto found = m_state.suffixRoutes.find(suffix);
    return found != m_state.suffixRoutes.end() && found->second.count(route) != 0;
  }
  std::optional<std::set<std::string>> GetSuffixRoutes(const std::string &suffix) const override {
    const auto found = m_state.suffixRoutes.find(suffix);
    if (found == m_state.suffixRoutes.end())
      return std::nullopt;
    return found->second;
  }
  bool IsNasdaqSymbol(const std::string &symbol) const override { return m_state.nasdaqSymbols.count(symbol) != 0; }
  std::string GetDefaultStockDestination() const override {
    const std::string queue = m_doc.Appliers().Destinations().StockDefault();
    return queue.empty() ? m_state.defaultStockDestination : queue;
  }
  std::string FindStockRouteAlias(const std::string &key) const override {
    const auto found = m_state.stockRouteAliases.find(key);
    return found == m_state.stockRouteAliases.end() ? std::string() : found->second;
  }
  std::string GetLiquidityRoute(const std::string &name) const override {
    const auto found = m_state.liquidityRoutes.find(name);
    return found == m_state.liquidityRoutes.end() ? std::string() : found->second;
  }
  bool FindBoothEntry(const std::string &route, std::string &code, std::string &exchange) const override {
    const auto found = m_state.booths.find(route);
    if (found == m_state.booths.end())
      return false;
    code = found->second.first;
    exchange = found->second.second;
    return true;
  }
  // The in-house desks do not need the credit-limit server.
  bool IsTarv6Available() const override {
    if (IsHouseDeskBranch())
      return true;
    const CreditLimitSession *session = m_doc.GetCreditSession();
    return session ? session->IsServerConnected() : m_state.creditServerLive;
  }
  void ReportTarv6Down(const std::string &text) override {
    const std::string shown = text.empty() ? "Tarv6 connection is down.  Order NOT SENT." : text;
    BugOutLog(1, kSource, __LINE__, "ErrBox Title[%s]message:%s", "QEL", shown.c_str());
    MessageBox(shown, "QEL", plat::kMbOk | plat::kMbIconError);
    BugOutLog(4, kSource, __LINE__, "%s", shown.c_str());
    SendNotice({.text = shown, .errorLevel = 4});
  }
  // The router's easy-to-borrow messages first.
  std::optional<int64_t> GetEasyToBorrowQuantity(const std::string &symbol) const override {
    const auto &router = m_doc.Appliers().EasyToBorrow();
    if (const auto told = router.find(symbol); told != router.end())
      return told->second.total;
    const auto found = m_state.easyToBorrow.find(symbol);
    if (found == m_state.easyToBorrow.end())
      return std::nullopt;
    return found->second;
  }
  int64_t GetShortQuantitySent(const std::string &symbol) const override {
    const auto &router = m_doc.Appliers().EasyToBorrow();
    if (const auto told = router.find(symbol); told != router.end() && !told->second.orders.empty())
      return told->second.QuantitySent();
    const auto found = m_state.shortQuantitySent.find(symbol);
    return found == m_state.shortQuantitySent.end() ? 0 : found->second;
  }
  std::string GetBaseCurrency() const override { return m_state.baseCurrency; }
  double GetCurrencyConversionRate(const std::string &from, const std::string &to) const override {
    return qel::GetCurrencyConversionRate(m_doc.m_side, from, to, 0);
  }
};

std::unique_ptr<PositionsModule> CBarDoc::State::MakePositionsModule() {
  auto answers = std::make_unique<PositionAnswers>(*this);
  m_positionAnswers = answers.get();
  return std::make_unique<PositionsModule>(std::move(answers));
}

std::unique_ptr<SendPathModule> CBarDoc::State::MakeSendPathModule() {
  auto answers = std::make_unique<SendPathAnswers>(*this);
  m_sendPathAnswers = answers.get();
  return std::make_unique<SendPathModule>(std::move(answers));
}

// The construction settings are read; the transmission's own keys are read
// here, after them, as the file kept them before.
void CBarDoc::State::ConfigureSendPath() {
  m_positionsModule->Configure({.showAllocations = m_settings.showAllocations,
                                .costOfPositionEnabled = m_settings.costOfPositionEnabled,
                                .creditLimitPercent = m_settings.creditLimitPercent});
  m_sendPath->Configure(ReadTransmissionSettings(TransmissionSettingsFrom(m_settings)),
                        m_settings.showTradesInCommGroup);
}

OrderTransmission &CBarDoc::State::Transmission() { return m_sendPath->Transmission(); }

TransmissionHost &CBarDoc::State::SendPathHost() { return *m_sendPathAnswers; }

SendPathState &CBarDoc::State::SendState() { return m_sendPathAnswers->m_state; }

void CBarDoc::State::SetOrderRouter(OrderRouterLink *router) { m_sendPathAnswers->m_router = router; }

void CBarDoc::State::SetOrderEntryDialogs(OrderEntryDialogs *dialogs) { m_sendPathAnswers->m_dialogs = dialogs; }

void CBarDoc::State::SetSecurityFacts(SecurityFactsSource *facts) { m_positionAnswers->m_facts = facts; }

bool CBarDoc::State::SendToOrderRouter(const std::string &destination, char type, const std::string &text) {
  OrderRouterLink *router = m_sendPathAnswers->GetOrderRouter();
  return router && router->SendMsg(destination, type, text) == 0;
}

int CBarDoc::State::SendMessageToRouter(SendRequest args) {
  return Transmission().SendMessageToRouter(std::move(args));
}

bool CBarDoc::State::FormatMessageToRouter(const std::string &orderText, const std::string &branch,
                                           const std::string &symbol, const std::string &destination,
                                           DotOrder *original, bool modification, std::string &message, char &type,
                                           bool stingy) {
  OrderTransmission &transmission = Transmission();
  SecurityFactsSource *facts = m_positionAnswers->GetSecurityFacts();
  const std::optional<SecurityFacts> security =
      facts && !symbol.empty() ? facts->FindOrAdd(symbol, "QEL", 0) : std::nullopt;
  return transmission.FormatMessageToRouter(orderText, branch, symbol, destination, security, modification, message,
                                            type, original, stingy);
}

bool CBarDoc::State::SendNewOrder(NewOrderRequest *request, const std::string &route, int rateLimitFlag,
                                  bool creditCheck, bool limitCheck, const std::string &mtText,
                                  const std::string &msText) {
  return Transmission().SendNewOrder(request, route, rateLimitFlag, creditCheck, limitCheck, mtText, msText);
}

bool CBarDoc::State::SendNewMultiOrder(NewOrderRequest &request, const std::string &routes, bool creditCheck,
                                       bool limitCheck) {
  return Transmission().SendNewMultiOrder(request, routes, creditCheck, limitCheck);
}

std::string CBarDoc::State::GetBestExchangeRoute(const std::string &side, const std::string &symbol) {
  return Transmission().GetBestExchangeRoute(side, symbol);
}

std::string CBarDoc::State::GetStingyRoute(const std::string &side, const std::string &symbol,
                                           const std::string &priceText, const std::string &timeInForce) {
  return Transmission().GetStingyRoute(side, symbol, priceText, timeInForce);
}

std::string CBarDoc::State::GetPrimaryExchangeRoute(const std::string &side, const std::string &symbol) {
  return Transmission().GetPrimaryExchangeRoute(side, symbol);
}

std::string CBarDoc::State::TranslateCmsRoute(const std::string &route) {
  return Transmission().TranslateCmsRoute(route);
}

std::string CBarDoc::State::GetDefaultCustomerForSymbol(const std::string &symbol, bool option) {
  return Transmission().GetDefaultCustomerForSymbol(symbol, option);
}

std::string CBarDoc::State::GetDefaultRouteOverride(const std::string &symbol) {
  return Transmission().GetDefaultRouteOverride(symbol);
}

std::string CBarDoc::State::GetCustomerExtraEntryCode(const std::string &displayName) {
  return Transmission().GetCustomerExtraEntryCode(displayName);
}

std::string CBarDoc::State::AskBoothRouting(const std::string &route, bool exchangeWord, std::string &exchange,
                                            std::string &boothMessage) {
  return Transmission().AskBoothRouting(route, exchangeWord, exchange, boothMessage);
}

void CBarDoc::State::AddPreassignedStrategyReference(int32_t number,
                                                     std::shared_ptr<const PreassignedStrategy> strategy,
                                                     const std::string &branch, const std::string &customer) {
  Transmission().AddPreassignedStrategyReference(number, std::move(strategy), branch, customer);
}

} // namespace qel

namespace qel {

CustomerPositionCollection &CBarDoc::State::Positions() { return m_positionsModule->Positions(); }

void CBarDoc::State::UpdatePositionWindows(DotOrder *order, const char *secondAccount) {
  m_sendPath->Updates().UpdatePositionWindows(order, secondAccount);
}

void CBarDoc::State::MakeCustomerPositionAdjustment(const std::string &account, const std::string &symbol,
                                                    int32_t quantity) {
  PositionUpdates &updates = m_sendPath->Updates();
  updates.SetDialogs(m_sendPathAnswers->m_dialogs);
  updates.MakeCustomerPositionAdjustment(account, symbol, quantity, [this](const std::string &text) {
    m_sendPathAnswers->MessageBox(text, "QEL", plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
  });
}

void CBarDoc::State::SetPositionWindows(PositionWindows *windows) {
  m_positionWindows = windows;
  m_sendPath->Updates().SetWindows(windows);
}

// --- the facade's operations

int CBarDoc::SendMessageToRouter(SendRequest args) { return m_state->SendMessageToRouter(std::move(args)); }
bool CBarDoc::FormatMessageToRouter(const std::string &orderText, const std::string &branch, const std::string &symbol,
                                    const std::string &destination, DotOrder *original, bool modification,
                                    std::string &message, char &type, bool stingy) {
  return m_state->FormatMessageToRouter(orderText, branch, symbol, destination, original, modification, message, type,
                                        stingy);
}
bool CBarDoc::SendNewOrder(NewOrderRequest *request, const std::string &route, int rateLimitFlag, bool creditCheck,
                           bool limitCheck, const std::string &mtText, const std::string &msText) {
  return m_state->SendNewOrder(request, route, rateLimitFlag, creditCheck, limitCheck, mtText, msText);
}
bool CBarDoc::SendNewMultiOrder(NewOrderRequest &request, const std::string &routes, bool creditCheck,
                                bool limitCheck) {
  return m_state->SendNewMultiOrder(request, routes, creditCheck, limitCheck);
}
std::string CBarDoc::GetBestExchangeRoute(const std::string &side, const std::string &symbol) {
  return m_state->GetBestExchangeRoute(side, symbol);
}
std::string CBarDoc::GetStingyRoute(const std::string &side, const std::string &symbol, const std::string &priceText,
                                    const std::string &timeInForce) {
  return m_state->GetStingyRoute(side, symbol, priceText, timeInForce);
}
std::string CBarDoc::GetPrimaryExchangeRoute(const std::string &side, const std::string &symbol) {
  return m_state->GetPrimaryExchangeRoute(side, symbol);
}
std::string CBarDoc::TranslateCmsRoute(const std::string &route) { return m_state->TranslateCmsRoute(route); }
std::string CBarDoc::GetDefaultCustomerForSymbol(const std::string &symbol, bool option) {
  return m_state->GetDefaultCustomerForSymbol(symbol, option);
}
std::string CBarDoc::GetDefaultRouteOverride(const std::string &symbol) {
  return m_state->GetDefaultRouteOverride(symbol);
}
std::string CBarDoc::GetCustomerExtraEntryCode(const std::string &displayName) {
  return m_state->GetCustomerExtraEntryCode(displayName);
}
std::string CBarDoc::AskBoothRouting(const std::string &route, bool exchangeWord, std::string &exchange,
                                     std::string &boothMessage) {
  return m_state->AskBoothRouting(route, exchangeWord, exchange, boothMessage);
}
void CBarDoc::AddPreassignedStrategyReference(int32_t number, std::shared_ptr<const PreassignedStrategy> strategy,
                                              const std::string &branch, const std::string &customer) {
  m_state->AddPreassignedStrategyReference(number, std::move(strategy), branch, customer);
}
void CBarDoc::UpdatePositionWindows(DotOrder *order, const char *secondAccount) {
  m_state->UpdatePositionWindows(order, secondAccount);
}
void CBarDoc::MakeCustomerPositionAdjustment(const std::string &account, const std::string &symbol, int32_t quantity) {
  m_state->MakeCustomerPositionAdjustment(account, symbol, quantity);
}

} // namespace qel
