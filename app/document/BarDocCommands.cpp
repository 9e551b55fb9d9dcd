// The document's checks and order commands: forwarders to the commands
// module.
#include <utility>

#include "app/document/BarDocState.h"
#include "app/document/BasketsModule.h"
#include "app/document/CommandsModule.h"
#include "app/orders/DotOrder.h"
#include "app/orders/transmission/AccountChecks.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "libdov/dialect/ZovevOrder.h"
#include "libdov/log/BugOut.h"

namespace qel {

AccountChecks &CBarDoc::State::Checks() { return m_commands->Checks(); }
OrderCommandHost &CBarDoc::State::CommandHost() { return m_commands->Host(); }
OrderCommands &CBarDoc::State::Commands() { return m_commands->Commands(); }
void CBarDoc::State::SetOrderCommandPorts(const OrderCommandPorts &ports) { m_commands->SetPorts(ports); }

bool CBarDoc::State::CheckShareLimit(int32_t quantity, bool &overridden, const std::string &side,
                                     const std::string &symbol, const std::string &priceText, const std::string &route,
                                     const std::string &preset, bool silent) {
  return Checks().CheckShareLimit(quantity, overridden, side, symbol, priceText, route, preset, silent);
}

bool CBarDoc::State::CheckDollarLimits(double amount, const std::string &side, int32_t quantity,
                                       const std::string &symbol, const std::string &priceText,
                                       const std::string &preset, bool silent, const std::string &customer) {
  return Checks().CheckDollarLimits(amount, side, quantity, symbol, priceText, preset, silent, customer);
}

double CBarDoc::State::GetDollarLimitInCurrency(const std::string &currency) {
  return Checks().GetDollarLimitInCurrency(currency);
}

bool CBarDoc::State::CheckPermissionToTrade(const std::string &account, bool allAllocation, bool silent) {
  return Checks().CheckPermissionToTrade(account, allAllocation, silent);
}

bool CBarDoc::State::CheckAccountStopped(const std::string &account) { return Checks().CheckAccountStopped(account); }
bool CBarDoc::State::IsMyCustomer(const std::string &account) { return Checks().IsMyCustomer(account); }
bool CBarDoc::State::IsMyAllocationAccount(const std::string &account) {
  return Checks().IsMyAllocationAccount(account);
}
bool CBarDoc::State::CanTradeBranch(const std::string &branch) { return Checks().CanTradeBranch(branch); }
bool CBarDoc::State::IsMyOrder(const std::string &branch, const std::string &trader) {
  return Checks().IsMyOrder(branch, trader);
}
bool CBarDoc::State::IsMyBranch(const std::string &branch) const { return m_commands->IsMyBranch(branch); }

void CBarDoc::State::CancelOrder(DotOrder *order, bool confirm) { Commands().CancelOrder(order, confirm); }

bool CBarDoc::State::SendCancelRequest(const std::string &text, DotOrder *order, const std::string &route,
                                       const std::string &timeInForce, CancelOutcome *outcome) {
  const CancelOutcome result = Commands().SendCancelRequest(text, order, route, timeInForce);
  if (outcome)
    *outcome = result;
  return Handled(result);
}

int CBarDoc::State::SendOrderMessage(const TextOrderArgs &args) { return Commands().SendOrderMessage(args); }
bool CBarDoc::State::SendHotKeyOrder(const std::string &key, const std::string &symbol) {
  return Commands().SendHotKeyOrder(key, symbol);
}
void CBarDoc::State::ChangeOrder(DotOrder *order) { Commands().ChangeOrder(order); }
void CBarDoc::State::ChangeOrderDetails(DotOrder *order) { Commands().ChangeOrderDetails(order); }
bool CBarDoc::State::IsFixMasterOrder(DotOrder *order) { return Commands().IsFixMasterOrder(order); }

void CBarDoc::State::ShowChangePrice(DotOrder *order) {
  OrderBlotter *blotter = Commands().Ports().blotter;
  if (blotter && order)
    blotter->ShowChangePrice(*order);
}

bool CBarDoc::State::NewPingOrder(const PingRoute &route, const NewOrderRequest &request, const std::string &orderId,
                                  bool child) {
  return Commands().NewPingOrder(route, request, orderId, child);
}

void CBarDoc::State::UpdatePingRouteOrder(DotOrder *order, const dov::ZovevAdmin *admin,
                                          const dov::ZovevReport *report) {
  if (!order)
    return;
  BugOutLog(4, "doc2.cpp", __LINE__, "CBarDoc::UpdatePingRouteOrder called- pDotOrder(%p), pAdmin(%p), pReport(%p)",
            static_cast<void *>(order), static_cast<const void *>(admin), static_cast<const void *>(report));
  PingOrderEvent event;
  if (admin) {
    event.hasAdmin = true;
    event.adminOut = (admin->flags & dov::kAdmUrOut) != 0;
    event.adminBusted = (admin->flags & dov::kAdmBusted) != 0;
    event.adminRemaining = admin->leaves;
  }
  if (report) {
    event.hasReport = true;
    event.reportExecuted = report->lastShares;
    event.reportLeaves = report->leaves;
  }
  Commands().UpdatePingRouteOrder(*order, event);
}

void CBarDoc::State::ReportTarv6Down(const std::string &text) { SendPathHost().ReportTarv6Down(text); }

void CBarDoc::State::OnCancelOrder() { Commands().OnCancelOrder(); }
bool CBarDoc::State::OnUpdateCancelOrder() { return Commands().OnUpdateCancelOrder(); }
void CBarDoc::State::OnChangeQuantity() { Commands().OnChangeQuantity(); }
bool CBarDoc::State::OnUpdateChangeQuantity() { return Commands().OnUpdateChangeQuantity(); }
void CBarDoc::State::OnChangePrice() { Commands().OnChangePrice(); }
bool CBarDoc::State::OnUpdateChangePrice() { return Commands().OnUpdateChangePrice(); }
void CBarDoc::State::OnChangeOrderDetails() { Commands().OnChangeOrderDetails(); }
bool CBarDoc::State::OnUpdateChangeOrderDetails() { return Commands().OnUpdateChangePrice(); }
void CBarDoc::State::OnCopyOrderToPnc() { Commands().OnCopyOrderToPnc(); }
bool CBarDoc::State::OnUpdateCopyOrderToPnc() { return Commands().OnUpdateCopyOrderToPnc(); }
void CBarDoc::State::OnCrossParentOrders() { Commands().OnCrossParentOrders(); }
bool CBarDoc::State::OnUpdateCrossParentOrders() { return Commands().OnUpdateCrossParentOrders(); }
void CBarDoc::State::OnPriceStep(int command) { Commands().OnPriceStep(command); }
bool CBarDoc::State::OnUpdatePriceStep(int command) { return Commands().OnUpdatePriceStep(command); }
void CBarDoc::State::OnCancelAll() { Commands().CancelAll(); }

std::vector<CBarDoc::State::CommandEntry> CBarDoc::State::OrderCommandEntries() {
  std::vector<CommandEntry> entries;
  auto cancel = [this] { OnCancelOrder(); };
  auto cancelEnabled = [this] { return OnUpdateCancelOrder(); };
  for (int id : {DocumentSide::kCmdCancelOrder, DocumentSide::kCmdCancelBalance})
    entries.push_back({id, cancel, cancelEnabled});
  // The context-menu cancels show only where they apply.
  for (int id : {DocumentSide::kCmdCancelCross, DocumentSide::kCmdCancelSpray, DocumentSide::kCmdCancelPing})
    entries.push_back({id, cancel, [] { return true; }});
  entries.push_back(
      {DocumentSide::kCmdChangeQuantity, [this] { OnChangeQuantity(); }, [this] { return OnUpdateChangeQuantity(); }});
  entries.push_back(
      {DocumentSide::kCmdChangePrice, [this] { OnChangePrice(); }, [this] { return OnUpdateChangePrice(); }});
  entries.push_back({DocumentSide::kCmdChangeOrderDetails, [this] { OnChangeOrderDetails(); },
                     [this] { return OnUpdateChangeOrderDetails(); }});
  entries.push_back(
      {DocumentSide::kCmdCopyOrderToPnc, [this] { OnCopyOrderToPnc(); }, [this] { return OnUpdateCopyOrderToPnc(); }});
  entries.push_back({DocumentSide::kCmdCrossParentOrders, [this] { OnCrossParentOrders(); },
                     [this] { return OnUpdateCrossParentOrders(); }});
  for (int id : OrderCommands::PriceStepCommands())
    entries.push_back({id, [this, id] { OnPriceStep(id); }, [this, id] { return OnUpdatePriceStep(id); }});
  entries.push_back({DocumentSide::kCmdCancelAll, [this] { OnCancelAll(); }, [] { return true; }});
  // Without the basket windows a basket command would do nothing: it stays
  // greyed until they are there.
  auto basketsEnabled = [this] { return Baskets().HasDialogs(); };
  entries.push_back({DocumentSide::kCmdBasketOrder, [this] { OnBasketOrder(); }, basketsEnabled});
  entries.push_back({DocumentSide::kCmdChangeBasket, [this] { OnChangeBasket(); }, basketsEnabled});
  entries.push_back({DocumentSide::kCmdBasketsBackout, [this] { OnBasketsBackout(); }, basketsEnabled});
  // An account change needs a group of its kind to move.
  entries.push_back({DocumentSide::kCmdChangeSpreadAccount, [this] { OnChangeSpreadAccount(); },
                     [this] { return OnUpdateChangeGroupAccount(DocumentSide::kCmdChangeSpreadAccount); }});
  entries.push_back({DocumentSide::kCmdChangeCrossAccount, [this] { OnChangeCrossAccount(); },
                     [this] { return OnUpdateChangeGroupAccount(DocumentSide::kCmdChangeCrossAccount); }});
  entries.push_back({DocumentSide::kCmdChangeBasketAccount, [this] { OnChangeBasketAccount(); },
                     [this] { return OnUpdateChangeGroupAccount(DocumentSide::kCmdChangeBasketAccount); }});
  return entries;
}

// --- the facade's operations

bool CBarDoc::CheckShareLimit(int32_t quantity, bool &overridden, const std::string &side, const std::string &symbol,
                              const std::string &priceText, const std::string &route, const std::string &preset,
                              bool silent) {
  return m_state->CheckShareLimit(quantity, overridden, side, symbol, priceText, route, preset, silent);
}
bool CBarDoc::CheckDollarLimits(double amount, const std::string &side, int32_t quantity, const std::string &symbol,
                                const std::string &priceText, const std::string &preset, bool silent,
                                const std::string &customer) {
  return m_state->CheckDollarLimits(amount, side, quantity, symbol, priceText, preset, silent, customer);
}
double CBarDoc::GetDollarLimitInCurrency(const std::string &currency) {
  return m_state->GetDollarLimitInCurrency(currency);
}
bool CBarDoc::CheckPermissionToTrade(const std::string &account, bool allAllocation, bool silent) {
  return m_state->CheckPermissionToTrade(account, allAllocation, silent);
}
bool CBarDoc::CheckAccountStopped(const std::string &account) { return m_state->CheckAccountStopped(account); }
bool CBarDoc::IsMyCustomer(const std::string &account) { return m_state->IsMyCustomer(account); }
bool CBarDoc::IsMyAllocationAccount(const std::string &account) { return m_state->IsMyAllocationAccount(account); }
bool CBarDoc::CanTradeBranch(const std::string &branch) { return m_state->CanTradeBranch(branch); }
bool CBarDoc::IsMyOrder(const std::string &branch, const std::string &trader) {
  return m_state->IsMyOrder(branch, trader);
}
bool CBarDoc::IsMyBranch(const std::string &branch) const { return m_state->IsMyBranch(branch); }
void CBarDoc::CancelOrder(DotOrder *order, bool confirm) { m_state->CancelOrder(order, confirm); }
bool CBarDoc::SendCancelRequest(const std::string &text, DotOrder *order, const std::string &route,
                                const std::string &timeInForce, CancelOutcome *outcome) {
  return m_state->SendCancelRequest(text, order, route, timeInForce, outcome);
}
int CBarDoc::SendOrderMessage(const TextOrderArgs &args) { return m_state->SendOrderMessage(args); }
bool CBarDoc::SendHotKeyOrder(const std::string &key, const std::string &symbol) {
  return m_state->SendHotKeyOrder(key, symbol);
}
void CBarDoc::ChangeOrder(DotOrder *order) { m_state->ChangeOrder(order); }
void CBarDoc::ChangeOrderDetails(DotOrder *order) { m_state->ChangeOrderDetails(order); }
bool CBarDoc::IsFixMasterOrder(DotOrder *order) { return m_state->IsFixMasterOrder(order); }
void CBarDoc::ShowChangePrice(DotOrder *order) { m_state->ShowChangePrice(order); }
bool CBarDoc::NewPingOrder(const PingRoute &route, const NewOrderRequest &request, const std::string &orderId,
                           bool child) {
  return m_state->NewPingOrder(route, request, orderId, child);
}
void CBarDoc::UpdatePingRouteOrder(DotOrder *order, const dov::ZovevAdmin *admin, const dov::ZovevReport *report) {
  m_state->UpdatePingRouteOrder(order, admin, report);
}
void CBarDoc::ReportTarv6Down(const std::string &text) { m_state->ReportTarv6Down(text); }
void CBarDoc::OnCancelOrder() { m_state->OnCancelOrder(); }
bool CBarDoc::OnUpdateCancelOrder() { return m_state->OnUpdateCancelOrder(); }
void CBarDoc::OnCancelAll() { m_state->OnCancelAll(); }

} // namespace qel
