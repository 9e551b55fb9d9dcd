// The document's checks and order commands: forwarders to the commands
// module, and the menu commands the document's modules answer.
#include <functional>
#include <utility>

#include "app/document/BarDocState.h"
#include "app/document/CommandsModule.h"
#include "app/document/OrderMessagesModule.h"
#include "app/orders/appliers/GroupAccounts.h"
#include "app/orders/appliers/GroupAccountsBook.h"
#include "app/orders/transmission/AccountChecks.h"
#include "app/orders/transmission/SendPathModule.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "app/tools/baskets/BasketsModule.h"

namespace qel {

// Builds the table of menu commands for orders, baskets and account changes, and passes the
// document's order checks and actions on to their modules. Each entry joins a command id to an
// action and to a test that says whether the item is enabled. The lambdas refer to objects reached
// through the modules passed in, so those modules must outlive the returned entries. The facade
// methods further down keep no state of their own: they hand their arguments on unchanged and
// return the module's answer as it is.
std::vector<DocumentCommandEntry> OrderCommandEntries(CommandsModule &commands, BasketsModule &baskets,
                                                      OrderMessagesModule &messages, const GroupAccountsBook &groups) {
  // This is a reference, so the lambdas that capture it bind to the OrderCommands object itself
  // and not to a local. They stay valid after this function returns, for as long as the commands
  // module lives.
  OrderCommands &orders = commands.Commands();
  std::vector<DocumentCommandEntry> entries;
  auto cancel = [&orders] { orders.OnCancelOrder(); };
  auto cancelEnabled = [&orders] { return orders.OnUpdateCancelOrder(); };
  // Both ids get copies of the same action and the same test, so the two items are enabled and
  // greyed together.
  for (int id : {DocumentSide::kCmdCancelOrder, DocumentSide::kCmdCancelBalance})
    entries.push_back({id, cancel, cancelEnabled});
  // The context-menu cancels show only where they apply.
  for (int id : {DocumentSide::kCmdCancelCross, DocumentSide::kCmdCancelSpray, DocumentSide::kCmdCancelPing})
    entries.push_back({id, cancel, [] { return true; }});
  entries.push_back({DocumentSide::kCmdChangeQuantity, [&orders] { orders.OnChangeQuantity(); },
                     [&orders] { return orders.OnUpdateChangeQuantity(); }});
  entries.push_back({DocumentSide::kCmdChangePrice, [&orders] { orders.OnChangePrice(); },
                     [&orders] { return orders.OnUpdateChangePrice(); }});
  entries.push_back({DocumentSide::kCmdChangeOrderDetails, [&orders] { orders.OnChangeOrderDetails(); },
                     [&orders] { return orders.OnUpdateChangePrice(); }});
  entries.push_back({DocumentSide::kCmdCopyOrderToPnc, [&orders] { orders.OnCopyOrderToPnc(); },
                     [&orders] { return orders.OnUpdateCopyOrderToPnc(); }});
  entries.push_back({DocumentSide::kCmdCrossParentOrders, [&orders] { orders.OnCrossParentOrders(); },
                     [&orders] { return orders.OnUpdateCrossParentOrders(); }});
  // The id is captured by value because the loop variable is gone by the time a command runs. Each
  // entry hands its own id to the shared OnPriceStep and OnUpdatePriceStep, which tell the steps
  // apart by it.
  for (int id : OrderCommands::PriceStepCommands())
    entries.push_back(
        {id, [&orders, id] { orders.OnPriceStep(id); }, [&orders, id] { return orders.OnUpdatePriceStep(id); }});
  // The test is a constant, so this item stays enabled whatever the orders are. OnCancelAll at the
  // end of the file runs the same CancelAll.
  entries.push_back({DocumentSide::kCmdCancelAll, [&orders] { orders.CancelAll(); }, [] { return true; }});
  // Without the basket windows a basket command would do nothing: it stays
  // greyed until they are there.
  BasketSends &sends = baskets.Sends();
  // HasDialogs is asked on each call and not once here, so the three basket items come alive even
  // when the windows are set after this table was built.
  auto basketsEnabled = [&sends] { return sends.HasDialogs(); };
  entries.push_back({DocumentSide::kCmdBasketOrder, [&sends] { sends.OnBasketOrder(); }, basketsEnabled});
  entries.push_back({DocumentSide::kCmdChangeBasket, [&sends] { sends.OnChangeBasket(); }, basketsEnabled});
  entries.push_back({DocumentSide::kCmdBasketsBackout, [&sends] { sends.OnBasketsBackout(); }, basketsEnabled});
  // An account change needs a group of its kind to move.
  auto hasGroup = [&groups](std::function<bool()> GroupAccounts::*any) {
    // Taking a pointer to member lets one helper serve all three kinds:
    // hasGroup(&GroupAccounts::anyCross) yields a test that looks at anyCross alone. The member is
    // read on each call, so a function assigned to it after the table was built still counts. An
    // unset std::function gives false, where calling it would throw std::bad_function_call.
    return [&groups, any] {
      const std::function<bool()> &test = groups.Groups().*any;
      return test && test();
    };
  };
  // Account changes concern orders already out, so they go to the order-messages module and not to
  // OrderCommands.
  OrderMessages &moves = messages.Messages();
  entries.push_back({DocumentSide::kCmdChangeSpreadAccount, [&moves] { moves.OnChangeSpreadAccount(); },
                     hasGroup(&GroupAccounts::anySpread)});
  entries.push_back({DocumentSide::kCmdChangeCrossAccount, [&moves] { moves.OnChangeCrossAccount(); },
                     hasGroup(&GroupAccounts::anyCross)});
  entries.push_back({DocumentSide::kCmdChangeBasketAccount, [&moves] { moves.OnChangeBasketAccount(); },
                     hasGroup(&GroupAccounts::anyBasket)});
  return entries;
}

// --- the facade's operations

bool CBarDoc::CheckShareLimit(int32_t quantity, bool &overridden, const std::string &side, const std::string &symbol,
                              const std::string &priceText, const std::string &route, const std::string &preset,
                              bool silent) {
  // The flag overridden travels on as a reference, so whatever the checks write to it lands in the
  // caller's own variable.
  return Checks().CheckShareLimit(quantity, overridden, side, symbol, priceText, route, preset, silent);
}
bool CBarDoc::CheckDollarLimits(double amount, const std::string &side, int32_t quantity, const std::string &symbol,
                                const std::string &priceText, const std::string &preset, bool silent,
                                const std::string &customer) {
  return Checks().CheckDollarLimits(amount, side, quantity, symbol, priceText, preset, silent, customer);
}
double CBarDoc::GetDollarLimitInCurrency(const std::string &currency) {
  return Checks().GetDollarLimitInCurrency(currency);
}
bool CBarDoc::CheckPermissionToTrade(const std::string &account, bool allAllocation, bool silent) {
  return Checks().CheckPermissionToTrade(account, allAllocation, silent);
}
bool CBarDoc::CheckAccountStopped(const std::string &account) { return Checks().CheckAccountStopped(account); }
bool CBarDoc::IsMyCustomer(const std::string &account) { return Checks().IsMyCustomer(account); }
bool CBarDoc::IsMyAllocationAccount(const std::string &account) { return Checks().IsMyAllocationAccount(account); }
bool CBarDoc::CanTradeBranch(const std::string &branch) { return Checks().CanTradeBranch(branch); }
bool CBarDoc::IsMyOrder(const std::string &branch, const std::string &trader) {
  return Checks().IsMyOrder(branch, trader);
}
void CBarDoc::CancelOrder(DotOrder *order, bool confirm) { Commands().CancelOrder(order, confirm); }
bool CBarDoc::SendCancelRequest(const std::string &text, DotOrder *order, const std::string &route,
                                const std::string &timeInForce, CancelOutcome *outcome) {
  return m_state->m_commands->SendCancelRequest(text, order, route, timeInForce, outcome);
}
int CBarDoc::SendOrderMessage(const TextOrderArgs &args) { return Commands().SendOrderMessage(args); }
bool CBarDoc::SendHotKeyOrder(const std::string &key, const std::string &symbol) {
  return Commands().SendHotKeyOrder(key, symbol);
}
void CBarDoc::ChangeOrder(DotOrder *order) { Commands().ChangeOrder(order); }
void CBarDoc::ChangeOrderDetails(DotOrder *order) { Commands().ChangeOrderDetails(order); }
bool CBarDoc::IsFixMasterOrder(DotOrder *order) { return Commands().IsFixMasterOrder(order); }
void CBarDoc::ShowChangePrice(DotOrder *order) { m_state->m_commands->ShowChangePrice(order); }
bool CBarDoc::NewPingOrder(const PingRoute &route, const NewOrderRequest &request, const std::string &orderId,
                           bool child) {
  return Commands().NewPingOrder(route, request, orderId, child);
}
void CBarDoc::UpdatePingRouteOrder(DotOrder *order, const dov::ZovevAdmin *admin, const dov::ZovevReport *report) {
  m_state->m_commands->UpdatePingRouteOrder(order, admin, report);
}
// These two reach the same methods as the cancel entries of OrderCommandEntries, so the menu and
// direct callers of the document act alike. The action does not ask the test first at this level;
// a caller that wants the test asks it separately.
void CBarDoc::OnCancelOrder() { Commands().OnCancelOrder(); }
bool CBarDoc::OnUpdateCancelOrder() { return Commands().OnUpdateCancelOrder(); }
void CBarDoc::OnCancelAll() { Commands().CancelAll(); }

} // namespace qel
