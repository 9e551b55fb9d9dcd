// Moving selected orders to another customer account: the group rows go to
// the document's own change commands, an order goes to the router as the
// "<CUSTCHG" element (option orders on an ISP route) or as a credit-checked
// "CC_LCL_MSG" text record to "AWY".
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include <fmt/printf.h>

#include "app/blotter/logic/BlotterActionDialogs.h"
#include "app/blotter/logic/BlotterLogicHost.h"
#include "app/blotter/logic/OlvBusinessLogic.h"
#include "app/blotter/logic/OlvRouterText.h"
#include "app/blotter/olvItem.h"
#include "app/orders/DotOrder.h"
#include "app/orders/MasterOrder.h"
#include "app/orders/transmission/OrderMessages.h"
#include "app/orders/transmission/RouterOutbox.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NewYorkTime.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

constexpr const char *kCustomerChangeSource = "olvBusinessLogic";
constexpr const char *kSendFailedText = "You are not hooked up to the server.  Error sending Change Customer.";
// Stand in for answers the dialog leaves empty. Each is one word, so it passes the check that
// refuses blanks in the text record.
constexpr const char *kDefaultBasis = "TABLE";
constexpr const char *kDefaultRep = "NOREP";
constexpr const char *kDefaultCommission = "NOCOMMISSION";
constexpr const char *kDefaultExtraCustomer = "NOEXCUST";

std::string OrDefault(const std::string &text, const char *fallback) { return text.empty() ? fallback : text; }

// A zero letter gives an empty string; std::string(1, '\0') would be a one-character text holding
// a NUL.
std::string OpenCloseText(char letter) { return letter ? std::string(1, letter) : std::string(); }

// Already allocated: a text-form allocation, or a linked allocation that is
// not itself a change of customer.
bool IsAllocated(DotOrder &order) {
  // Match text blocks a change whatever the flag says. An allocation id blocks it only while the
  // flag is zero, so an order whose id carries a nonzero flag can have its customer changed again.
  return !order.GetMatchText().empty() || (!order.GetAllocationId().empty() && order.GetAllocationFlag() == 0);
}

// Kinds that ChangeCustomerOnOrders first offers to the document as a whole. Spread, pair and
// cross rows go on to their own order when the document answers false.
bool IsGroupKind(int kind) {
  return kind == kOlvBasket || kind == kOlvLizt || kind == kOlvSpreadOrder || kind == kOlvPair ||
         kind == kOlvCrossOrder || kind == kOlvSpray || kind == kOlvPing;
}

// Kinds whose change goes to the document whatever it finds.
bool IsAlwaysHandedOn(int kind) {
  return kind == kOlvBasket || kind == kOlvLizt || kind == kOlvSpray || kind == kOlvPing;
}

// The routes whose option orders change customer by the "<CUSTCHG" element:
// those that begin with "ISP" (the send path's IsIspRoute looks at the end
// of a route instead).
bool IsIspCustomerChangeRoute(const std::string &route) { return route.compare(0, 3, "ISP") == 0; }

// The company and in-house rules of a move from one account to another.
enum class MoveRule { kAllowed, kOtherCompany, kInHouse };

} // namespace

// Logs the text even without a transmission host, and shows a box only with one. withParent does
// no more here than choose the caption, "QEL" or an empty one.
void olvBusinessLogic::ShowError(const std::string &text, bool withParent) {
  TransmissionHost *send = m_desk.GetSendHost();
  BugOutLog(2, kCustomerChangeSource, __LINE__, "olvBusinessLogic: %s", text.c_str());
  if (send)
    send->MessageBox(text, withParent ? "QEL" : "", plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
}

namespace {

// Applies the rules in a fixed order: house desk branch or unchanged account first, then company,
// then in-house. Because an unchanged account passes before any look-up, a change of only the
// basis, rep or commission is not stopped here.
MoveRule CheckMove(BlotterAccountChanges &host, TransmissionHost &send, const std::string &to,
                   const std::string &from) {
  if (send.IsHouseDeskBranch() || to == from)
    return MoveRule::kAllowed;
  const std::optional<CustomerCompanyFacts> target = host.FindOrAddCustomerCompany(to);
  const std::optional<CustomerCompanyFacts> current = host.FindOrAddCustomerCompany(from);
  if (!target || !current)
    return MoveRule::kAllowed;
  if (target->companyCode != current->companyCode)
    return MoveRule::kOtherCompany;
  // The test compares the two flags, so without the "ChgInHs" permission it refuses a move in
  // either direction. Two in-house accounts of one company pass.
  if (!host.HasTraderPermission("ChgInHs") && target->inHouse != current->inHouse)
    return MoveRule::kInHouse;
  return MoveRule::kAllowed;
}

} // namespace

bool olvBusinessLogic::IsAllocatedForCustomerChange(DotOrder &order) { return IsAllocated(order); }

// Repeats a parent's change for its children, each child sent as a change of its own. With
// keepOwnAccount the child's present account is sent in place of newAccount, so only the other
// fields change. The answer is false only when the order has no MasterOrder; the results of the
// single sends are not part of it.
bool olvBusinessLogic::SendChangeForChildren(DotOrder &order, const std::string &newAccount, bool keepOwnAccount,
                                             const std::string &basis, const std::string &rep,
                                             const std::string &commission, const std::string &extraCustomer,
                                             const std::string &openClose) {
  MasterOrder *parent = order.GetMasterOrder();
  if (!parent)
    return false;
  for (const auto &child : parent->GetSlaves()) {
    DotOrder *childOrder = child ? child->GetOrder() : nullptr;
    // A child cancelled in full has nothing left to move: 300 of 300 cancelled is skipped, 200 of
    // 300 still gets the change.
    if (!childOrder || childOrder->GetCancelledQuantity() == childOrder->GetQuantity())
      continue;
    BuildAndSendAllocationChangeCustMsg(*childOrder, keepOwnAccount ? childOrder->GetAccount() : newAccount, basis, rep,
                                        commission, extraCustomer, openClose);
  }
  return true;
}

// One row and several rows take different paths. A single order that breaks a rule gets a message
// saying which; in a larger selection such orders are passed over silently and the rest still go
// out. Both paths fill empty answers with the defaults and send the children only after the
// parent's text record went out.
void olvBusinessLogic::ChangeCustomerOnOrders(const std::vector<olvItem *> &rows, bool withParent) {
  TransmissionHost *send = m_desk.GetSendHost();
  if (rows.empty()) {
    ShowError("No eligible orders selected.", withParent);
    return;
  }
  if (!send)
    return;

  if (rows.size() == 1) {
    olvItem *row = rows.front();
    if (!row)
      return;
    const int kind = row->GetKind();
    // ChangeGroupRowAccount stands first in the inner test, so the document is asked for each
    // group kind and the kind decides only after it answered false. A basket stops here in either
    // case, while a spread that was not handled goes on to the order below.
    if (IsGroupKind(kind) && (m_accounts.ChangeGroupRowAccount(*row) || IsAlwaysHandedOn(kind)))
      return;
    DotOrder *order = row->GetOrder();
    if (!order)
      return;
    if (IsAllocated(*order)) {
      ShowError("You cannot change the customer for a trade that has already been allocated.\nPlease delete the "
                "allocation first and then change the customer.",
                withParent);
      return;
    }
    // An option child may be changed by itself when it is the single selection; other children
    // change through their master. In a larger selection option children are passed over as well.
    if (order->GetSlaveOrder() && !order->IsOption()) {
      ShowError("You cannot change the customer for a Child Order.  Please select the Master Order to send a change.",
                withParent);
      return;
    }
    if (!m_dialogs || !m_dialogs->changeCustOnOrder)
      return;
    const std::optional<ChangeCustOnOrderResult> answer = m_dialogs->changeCustOnOrder(ChangeCustOnOrderRequest{
        fmt::sprintf("%s %d", order->GetBranch(), order->GetSequence()), order->GetAccount(), order});
    if (!answer)
      return;
    switch (CheckMove(m_accounts, *send, answer->account, order->GetAccount())) {
    case MoveRule::kOtherCompany:
      ShowError("You cannot change the customer to a customer in a different company.", withParent);
      return;
    case MoveRule::kInHouse:
      ShowError("Change customer to an in-house account is not permitted.  Please call KTW.", withParent);
      return;
    case MoveRule::kAllowed:
      break;
    }
    const std::string basis = OrDefault(answer->basis, kDefaultBasis);
    const std::string rep = OrDefault(answer->rep, kDefaultRep);
    const std::string commission = OrDefault(answer->commission, kDefaultCommission);
    const std::string extra = OrDefault(answer->extraCustomer, kDefaultExtraCustomer);
    const std::string openClose = OpenCloseText(answer->openClose);
    // The result is true only for a text record that went out. After an element it is false even
    // on success, so on that path the children are not sent from here.
    if (BuildAndSendAllocationChangeCustMsg(*order, answer->account, basis, rep, commission, extra, openClose))
      SendChangeForChildren(*order, answer->account, false, basis, rep, commission, extra, openClose);
    return;
  }

  bool allOptions = true;
  for (olvItem *row : rows) {
    DotOrder *order = row ? row->GetOrder() : nullptr;
    if (order && !order->IsOption())
      allOptions = false;
  }
  if (!m_dialogs || !m_dialogs->changeCustomerMulti)
    return;
  const std::optional<ChangeCustomerMultiResult> answer = m_dialogs->changeCustomerMulti(allOptions);
  if (!answer)
    return;
  // With this answer the orders keep their own accounts and the remaining fields still change.
  // CheckMove then sees equal accounts and lets the order through.
  const bool keepAccounts = answer->account == kNoCustomerChange;
  if (!keepAccounts)
    m_accounts.FindOrAddCustomerCompany(answer->account);
  const std::string basis = OrDefault(answer->basis, kDefaultBasis);
  const std::string rep = OrDefault(answer->rep, kDefaultRep);
  const std::string commission = OrDefault(answer->commission, kDefaultCommission);
  const std::string extra = kDefaultExtraCustomer;
  const std::string openClose = OpenCloseText(answer->openClose);
  bool groupSeen = false;
  for (olvItem *row : rows) {
    if (!row)
      continue;
    const int kind = row->GetKind();
    // Noted for one message after the loop, not sent. The other group kinds go on to the order
    // test below, and a row without an order is passed over there.
    if (kind == kOlvBasket || kind == kOlvLizt || kind == kOlvSpreadOrder) {
      groupSeen = true;
      continue;
    }
    DotOrder *order = row->GetOrder();
    if (!order || IsAllocated(*order) || order->GetSlaveOrder())
      continue;
    const std::string account = keepAccounts ? order->GetAccount() : answer->account;
    if (CheckMove(m_accounts, *send, account, order->GetAccount()) != MoveRule::kAllowed)
      continue;
    // The children get answer->account rather than account: when accounts are kept, keepOwnAccount
    // leaves that argument unused and each child keeps its own, which may differ from the
    // parent's.
    if (BuildAndSendAllocationChangeCustMsg(*order, account, basis, rep, commission, extra, openClose))
      SendChangeForChildren(*order, answer->account, keepAccounts, basis, rep, commission, extra, openClose);
  }
  if (groupSeen)
    ShowError("Please change customer for baskets, lists, or spreads separately.", false);
}

// A group's account change moves each order the same way the dialog does;
// the children of a parent follow only a change made in the blotter. The
// answer is whether the change went out, as an element too, so a caller
// walking many orders stops only at a real failure.
bool olvBusinessLogic::SendCustomerChange(DotOrder &order, const std::string &customer, const std::string &basis,
                                          const std::string &rep, const std::string &commission,
                                          const std::string &extraCustomer, const std::string &openClose) {
  // The return value of the call is not used, because it is false for an element that was sent as
  // well; wentOut tells success from failure.
  bool wentOut = false;
  BuildAndSendAllocationChangeCustMsg(order, customer, basis, rep, commission, extraCustomer, openClose, &wentOut);
  return wentOut;
}

// Checks the fields, then sends one change either as an element or as a text record. True means
// that the text record went out, which callers take as leave to send the children; *wentOut, if
// given, is set for both forms. Refused text, a failed credit check, a send error and a caught
// exception all return false with *wentOut false.
bool olvBusinessLogic::BuildAndSendAllocationChangeCustMsg(DotOrder &order, const std::string &newAccount,
                                                           const std::string &basis, const std::string &rep,
                                                           const std::string &commission,
                                                           const std::string &extraCustomer,
                                                           const std::string &openClose, bool *wentOut) {
  // Cleared before the first way out, so that the early returns and the catch block leave a
  // definite false.
  if (wentOut)
    *wentOut = false;
  try {
    TransmissionHost *send = m_desk.GetSendHost();
    if (!send)
      return false;
    const std::string name = order.GetOrderKey();
    // Both conditions count: an option on a route such as "ISPX" goes as an element, a stock order
    // on the same route as a text record.
    const bool element = IsIspCustomerChangeRoute(order.GetRoute()) && !order.IsStock();
    // The text record is cut at blanks; the element quotes its values.
    const std::pair<const char *, const std::string *> fields[] = {{"account", &newAccount},
                                                                   {"extra customer", &extraCustomer},
                                                                   {"basis", &basis},
                                                                   {"commission", &commission},
                                                                   {"rep", &rep}};
    // The first refused field ends the change before anything is sent. An account "AB 12" passes
    // for the element but is refused for the text record, where the blank would split it in two.
    for (const auto &[field, value] : fields) {
      if (!IsRouterSafeText(*value, element ? RouterTextBlanks::kAllowed : RouterTextBlanks::kRefused)) {
        ShowError(RefusedFieldText(name, field), false);
        return false;
      }
    }
    RouterOutbox &outbox = send->Outbox();
    RouterCustomerChange change{.element = element,
                                .destination = {},
                                .firmOnHeader = {},
                                .branch = order.GetBranch(),
                                .sequence = order.GetSequence(),
                                .symbol = order.GetSymbol(),
                                .year = order.GetYear(),
                                .month = order.GetMonth(),
                                .day = order.GetDay(),
                                .account = newAccount,
                                .extraCustomer = extraCustomer,
                                .basis = basis,
                                .commission = commission,
                                .rep = rep,
                                .openClose = openClose,
                                .newYork = {}};

    if (element) {
      change.destination = m_accounts.TranslateCmsRoute(order.GetRoute());
      const int code = outbox.CustomerChange(change);
      if (code != RouterOutbox::kSent) {
        BugOutLog(1, kCustomerChangeSource, __LINE__,
                  "olvBusinessLogic::BuildAndSendAllocationChangeCustMsg() change of %s to %s not sent (%d)%s",
                  name.c_str(), change.destination.c_str(), code, outbox.HasSession() ? "" : ": no router client");
        ShowError(kSendFailedText, false);
      } else if (wentOut) {
        *wentOut = true;
      }
      return false;
    }

    // Only an order that is not a child draws an allocation id and is credit checked. If the check
    // fails, the change is not sent and this method adds no message of its own.
    if (!order.GetSlaveOrder()) {
      const std::string allocationId = m_desk.NextAllocationSequence(true);
      if (!CreditCheckAllocation(false, 0, {&order}, nullptr, allocationId, newAccount, basis, rep, commission,
                                 extraCustomer, openClose, true))
        return false;
    }
    change.firmOnHeader = m_desk.GetFirmOnHeader();
    dov::GetNewYorkSystemTime(change.newYork);
    const int code = outbox.CustomerChange(change);
    if (code != RouterOutbox::kSent) {
      BugOutLog(1, kCustomerChangeSource, __LINE__,
                "olvBusinessLogic::BuildAndSendAllocationChangeCustMsg() change of %s not sent (%d)%s", name.c_str(),
                code, outbox.HasSession() ? "" : ": no router client");
      ShowError(kSendFailedText, false);
      return false;
    }
    if (wentOut)
      *wentOut = true;
    return true;
  } catch (const std::exception &) {
    BugOutLog(2, kCustomerChangeSource, __LINE__,
              "olvBusinessLogic::BuildAndSendAllocationChangeCustMsg() Catch from %s!", order.GetOrderKey().c_str());
    return false;
  }
}

} // namespace qel
