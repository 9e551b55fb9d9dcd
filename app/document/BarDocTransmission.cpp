// The document's side of the send path and the positions: the answers each
// module asks of it, and the one-line forwarders to both modules. Notices, destinations, customer
// records, easy-to-borrow quantities, the trader's rights and the credit
// session are the hub's own modules' answers; the send-path state only fills
// in what the router has not told (no out-queue table yet, no session).
#include <cstdlib>
#include <fmt/printf.h>

#include "app/document/BarDocState.h"
#include "app/document/FromServer.h"
#include "app/document/PositionAnswers.h"
#include "app/document/SendPathAnswers.h"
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

std::unique_ptr<PositionsModule> CBarDoc::State::MakePositionsModule() {
  auto answers = std::make_unique<PositionAnswers>(
      PositionAnswers::Roles{.identity = *m_side, .currencies = *m_side, .quotes = *m_quotes, .outlets = *m_side});
  m_positionAnswers = answers.get();
  auto module = std::make_unique<PositionsModule>(std::move(answers));
  m_positionAnswers->SetModule(module.get());
  return module;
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
