// The document's side of the send path and the positions: the hosts each
// module is made with, and the one-line forwarders to both modules.
#include "app/document/BarDocState.h"
#include "app/document/PositionAnswers.h"
#include "app/document/SendPathAnswers.h"
#include "app/document/UserSession.h"
#include "app/marketdata/QuoteProcessorsModule.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/OrderDesk.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/NewOrderArgs.h"
#include "app/orders/transmission/PositionUpdates.h"
#include "app/orders/transmission/SendPathModule.h"
#include "app/orders/transmission/SendPathSettings.h"
#include "app/orders/transmission/SendPathState.h"
#include "app/positions/CustomerPosition.h"
#include "app/positions/PositionsModule.h"

namespace qel {

// The answers and the module need each other, so they are joined in two steps: the module takes
// ownership of the answers, then the answers are given the module. m_side and m_quotes are
// dereferenced here and must already be set. MakeSendPathModule dereferences m_positionAnswers, so
// this has to run before it.
std::unique_ptr<PositionsModule> CBarDoc::State::MakePositionsModule() {
  auto answers = std::make_unique<PositionAnswers>(
      PositionAnswers::Roles{.identity = *m_side,
                             .currencies = *m_side,
                             .quotes = *m_quotes,
                             .outlets = *m_side,
                             .customer = [this](const std::string &account) -> const CustomerRecord * {
                               // The appliers are looked up on each call, not when the lambda is
                               // made, so they may be created after this module. Until then each
                               // account gives nullptr, the same as no customer record.
                               return m_orderAppliers ? m_orderAppliers->FindKtwCustomer(account) : nullptr;
                             }});
  // Taken before the move below, which leaves the local pointer empty. This one does not own the
  // answers; they go with the module.
  m_positionAnswers = answers.get();
  auto module = std::make_unique<PositionsModule>(std::move(answers));
  // Only possible now, since the module's constructor already consumed the answers. Until this
  // line they have no module to turn to.
  m_positionAnswers->SetModule(module.get());
  return module;
}

// Here the document state keeps the answers and the module gets only the roles drawn from them,
// the reverse of the ownership in MakePositionsModule. The session, the order desk, the position
// answers, the side and the quotes are all dereferenced, so each must exist first.
std::unique_ptr<SendPathModule> CBarDoc::State::MakeSendPathModule() {
  m_sendPathAnswers = std::make_unique<SendPathAnswers>(*m_session, m_orderDesk->MainOrders(), *m_positionAnswers,
                                                        *m_side, *m_quotes, *m_side);
  return std::make_unique<SendPathModule>(RolesOf(*m_sendPathAnswers));
}

// The construction settings are read; the transmission's own keys are read
// here, after them, as the file kept them before.
void CBarDoc::State::ConfigureSendPath() {
  // Both modules must have been made by now, as neither pointer is checked. The values are taken
  // from m_settings at this moment; a later change there has to be handed over again, as
  // SetShowAllocations does.
  m_positionsModule->Configure({.showAllocations = m_settings.showAllocations,
                                .costOfPositionEnabled = m_settings.costOfPositionEnabled,
                                .creditLimitPercent = m_settings.creditLimitPercent});
  m_sendPath->Configure(ReadTransmissionSettings(TransmissionSettingsFrom(m_settings)),
                        m_settings.showTradesInCommGroup);
}

void BarDocServices::SetShowAllocations(bool on) { Doc().m_state->SetShowAllocations(on); }

// The positions count the day's new allocations from now on.
void CBarDoc::State::SetShowAllocations(bool on) {
  // Kept here as well as in the module, because ConfigureSendPath builds the positions' settings
  // from m_settings and would otherwise bring the old value back.
  m_settings.showAllocations = on;
  // Starts from a copy of the settings in force, so only one field changes. With a credit limit
  // percent of 80 and allocations off, switching them on leaves the 80 as it was; a fresh
  // PositionSettings would lose it.
  PositionSettings settings = m_positionsModule->Settings();
  settings.showAllocations = on;
  m_positionsModule->Configure(settings);
}

void CBarDoc::State::SetPositionWindows(PositionWindows *windows) {
  // Not owned. The same pointer goes to the send path's updates, the object that
  // CBarDoc::UpdatePositionWindows calls, so the two must be changed together. The send path has
  // to exist before this is called.
  m_positionWindows = windows;
  m_sendPath->Updates().SetWindows(windows);
}

// --- the facade's operations

int CBarDoc::SendMessageToRouter(SendRequest args) { return Transmission().SendMessageToRouter(std::move(args)); }
// Goes straight to the send path module. The results come back through message and type, which are
// references to the caller's variables, beside the returned bool.
bool CBarDoc::FormatMessageToRouter(const std::string &orderText, const std::string &branch, const std::string &symbol,
                                    const std::string &destination, DotOrder *original, bool modification,
                                    std::string &message, char &type, bool stingy) {
  return m_state->m_sendPath->FormatMessageToRouter(orderText, branch, symbol, destination, original, modification,
                                                    message, type, stingy);
}
// The request is a pointer and is passed on unchecked, while SendNewMultiOrder takes a reference
// and so cannot be called without one.
bool CBarDoc::SendNewOrder(NewOrderRequest *request, const NewOrderArgs &args) {
  return Transmission().SendNewOrder(request, args);
}
bool CBarDoc::SendNewMultiOrder(NewOrderRequest &request, const std::string &routes, bool creditCheck,
                                bool limitCheck) {
  return Transmission().SendNewMultiOrder(request, routes, creditCheck, limitCheck);
}
std::string CBarDoc::GetBestExchangeRoute(const std::string &side, const std::string &symbol) {
  return Transmission().GetBestExchangeRoute(side, symbol);
}
std::string CBarDoc::GetStingyRoute(const std::string &side, const std::string &symbol, const std::string &priceText,
                                    const std::string &timeInForce) {
  return Transmission().GetStingyRoute(side, symbol, priceText, timeInForce);
}
std::string CBarDoc::GetPrimaryExchangeRoute(const std::string &side, const std::string &symbol) {
  return Transmission().GetPrimaryExchangeRoute(side, symbol);
}
std::string CBarDoc::TranslateCmsRoute(const std::string &route) { return Transmission().TranslateCmsRoute(route); }
std::string CBarDoc::GetDefaultCustomerForSymbol(const std::string &symbol, bool option) {
  return Transmission().GetDefaultCustomerForSymbol(symbol, option);
}
std::string CBarDoc::GetDefaultRouteOverride(const std::string &symbol) {
  return Transmission().GetDefaultRouteOverride(symbol);
}
std::string CBarDoc::GetCustomerExtraEntryCode(const std::string &displayName) {
  return Transmission().GetCustomerExtraEntryCode(displayName);
}
// exchange and boothMessage are the caller's own strings, handed on by reference so that the call
// can fill them in addition to the returned text.
std::string CBarDoc::AskBoothRouting(const std::string &route, bool exchangeWord, std::string &exchange,
                                     std::string &boothMessage) {
  return Transmission().AskBoothRouting(route, exchangeWord, exchange, boothMessage);
}
// The strategy is shared and const: a caller that keeps its own pointer still holds the same
// object, and nobody can change it through this one.
void CBarDoc::AddPreassignedStrategyReference(int32_t number, std::shared_ptr<const PreassignedStrategy> strategy,
                                              const std::string &branch, const std::string &customer) {
  Transmission().AddPreassignedStrategyReference(number, std::move(strategy), branch, customer);
}
// Order and account are forwarded without a null check, through the updates object that
// SetPositionWindows supplies with its windows.
void CBarDoc::UpdatePositionWindows(DotOrder *order, const char *secondAccount) {
  m_state->m_sendPath->Updates().UpdatePositionWindows(order, secondAccount);
}
void CBarDoc::MakeCustomerPositionAdjustment(const std::string &account, const std::string &symbol, int32_t quantity) {
  m_state->m_sendPath->MakeCustomerPositionAdjustment(account, symbol, quantity);
}

} // namespace qel
