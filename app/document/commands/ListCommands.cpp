/*
 * Runs the menu commands that work on whole lists of orders: giving a list another customer,
 * cancelling a list or an order list, and opening the list and basket windows. Everything outside
 * is reached through the callbacks in m_reads, each tested before it is called, so a command still
 * ends in an orderly way when one is not set. The list manager leaves its choice in m_currentList,
 * which the customer change and the list cancel hand to their dialogs; SetCurrentOrderList names
 * the order list that its own cancel works on. A customer change goes to the router before the
 * station's own records are touched.
 */
#include "app/document/commands/ListCommands.h"

#include <utility>

#include "app/document/DocumentPorts.h"
#include "app/document/DocumentWindows.h"
#include "app/orders/transmission/OrderMessages.h"
#include "app/orders/transmission/RouterOutbox.h"
#include "app/tools/lists/OrderList.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NewYorkTime.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {
namespace {

constexpr const char *kListCommandsSource = "BarDoc.cpp";
constexpr const char *kListCommandsCaption = "QEL";

// Two names give "A, B"; an empty list gives "none", so the label in the box is not left without a
// value.
std::string JoinNames(const std::vector<std::string> &names) {
  if (names.empty())
    return "none";
  std::string out;
  for (const std::string &name : names)
    out += (out.empty() ? "" : ", ") + name;
  return out;
}

} // namespace

// Looked up anew on each use and not kept. Callers take null to mean that the station does not
// have the window.
template <typename Window> Window *ListCommands::Slot() {
  return FindWindowView<Window>(m_reads.windows ? m_reads.windows() : nullptr);
}

// Without the callback the station does not count as options only.
bool ListCommands::OptionsOnly() { return m_reads.optionsOnly && m_reads.optionsOnly(); }

// Lets a command go on only while the credit server is up; an unset callback counts as down. The
// report joins the fixed text and the caller's, as in "Tarv6 connection is down.  Basket NOT
// SENT."
bool ListCommands::Gate(const char *action) {
  if (m_reads.creditServerUp && m_reads.creditServerUp())
    return true;
  if (m_reads.reportTarv6Down)
    m_reads.reportTarv6Down(std::string("Tarv6 connection is down.  ") + action);
  return false;
}

// True means go ahead. The question is put only when the station asks for confirmation; otherwise
// the cancel goes on at once.
bool ListCommands::Confirm(const std::string &what) {
  if (!(m_reads.confirmTransmit && m_reads.confirmTransmit()))
    return true;
  UserNotifier *notifier = m_reads.notifier ? m_reads.notifier() : nullptr;
  // A confirmation is wanted but nobody can be asked, so the answer is no.
  if (!notifier)
    return false;
  return notifier->MessageBox("You are about to CANCEL\n\n" + what + "\n\nDo you wish to continue?",
                              kListCommandsCaption, plat::kMbYesNo | plat::kMbIconQuestion) == plat::kIdYes;
}

void ListCommands::ErrBox(const std::string &text) {
  // Logged first, so the text is kept even when there is no notifier to show it.
  BugOutLog(1, kListCommandsSource, __LINE__, "ErrBox: %s", text.c_str());
  if (UserNotifier *notifier = m_reads.notifier ? m_reads.notifier() : nullptr)
    notifier->MessageBox(text, kListCommandsCaption, plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
}

// Without a router session nothing can go out: a change the router never
// hears of would leave station and server disagreeing about the account.
bool ListCommands::Send(const RouterGroupCustomerChange &change) {
  RouterOutbox *outbox = m_reads.outbox ? m_reads.outbox() : nullptr;
  // Any result other than kSent counts as not sent.
  if (outbox && outbox->GroupCustomerChange(change) == RouterOutbox::kSent)
    return true;
  BugOutLog(1, kListCommandsSource, __LINE__, "CBarDoc::OnChangeListAccount() message to %s not sent",
            GroupCustomerChangeMessage(change).destination.c_str());
  return false;
}

// --- change list account

bool ListCommands::OnUpdateChangeListAccount() { return Slot<LiztChangeCustWindow>() != nullptr; }

// Works in two stages: the list itself, then each of its orders. Up to the list's message a
// refusal leaves everything as it was; after it, the station's list has the new customer and the
// orders are reported as changed or not changed one by one.
ListCommands::Outcome ListCommands::OnChangeListAccount() {
  auto *window = Slot<LiztChangeCustWindow>();
  if (!window || !Gate("List change account not allowed."))
    return Outcome::kNothing;
  const ListCustomerChoice choice = window->RunLiztChangeCust(m_currentList);
  if (!choice.ok)
    return Outcome::kNothing;
  // The check answers with the text to show; an empty text means the customer is accepted.
  if (const std::string refusal = CheckNewCustomer(choice.customer); !refusal.empty()) {
    ErrBox(refusal);
    return Outcome::kRefused;
  }
  // The dialog gives names, not the list, so the list is looked up again and may be gone by now.
  const std::optional<ListFacts> list =
      m_reads.findList ? m_reads.findList(choice.branch, choice.station, choice.listId) : std::nullopt;
  if (!list) {
    ErrBox("List " + choice.listId + " " + choice.station + " is no longer known.  Change Customer not sent.");
    return Outcome::kRefused;
  }
  // These fields go into the router's message, so they are checked before the first send.
  if (!IsSendableField(list->branch) || !IsSendableField(list->station) || !IsSendableField(list->listId)) {
    ErrBox(kRefusedText);
    return Outcome::kRefused;
  }
  const std::string &customer = choice.customer;
  // Taken once, so the list's message and those naming its orders carry the same stamp.
  const std::string stamp = m_reads.stamp ? m_reads.stamp() : std::string();
  // One time of day for every text of the command.
  plat::SystemTime now;
  dov::GetNewYorkSystemTime(now);
  // The router first: the list's file and windows change only once it
  // took the change.
  if (!Send({.names = RouterGroupCustomerChange::Names::kList,
             .stamp = stamp,
             .branch = list->branch,
             .groupId = list->listId,
             .station = list->station,
             .listDate = list->listDate,
             .customer = customer,
             .newYork = now})) {
    ErrBox(kNotHookedUpChangeCustomer);
    return Outcome::kSendFailed;
  }
  if (m_reads.setListCustomer)
    m_reads.setListCustomer(*list, customer);

  std::vector<std::string> changed;
  std::vector<std::string> unchanged;
  std::string failure;
  const int32_t count = m_reads.orderCount ? m_reads.orderCount() : 0;
  for (int32_t i = 0; i < count; ++i) {
    const std::optional<ListOrder> item = m_reads.orderAt ? m_reads.orderAt(i) : std::nullopt;
    // Indexes cover all the station's orders, so each is matched by branch, station and list id.
    // An index that gives no order is passed over.
    if (!item || item->order.branch != list->branch || item->station != list->station || item->listId != list->listId)
      continue;
    const ChangeCustomerOrder &order = item->order;
    // The order's date as one number: year 2018, month 1 and day 19 give 20180119. This keeps out
    // an order whose list has the same names but another date.
    if (FullYearOf(order.year) * 10000 + order.month * 100 + order.day != list->listDate)
      continue;
    // After a failed send the remaining orders are not tried, just named as unchanged. An order
    // with a character that may not be sent is logged and skipped, and the loop goes on with the
    // next.
    if (!failure.empty() || !IsSendableOrder(order)) {
      if (failure.empty())
        BugOutLog(1, kListCommandsSource, __LINE__,
                  "CBarDoc::OnChangeListAccount() order %s holds a character that may not be sent",
                  OrderNameOf(order).c_str());
      unchanged.push_back(OrderNameOf(order));
      continue;
    }
    if (!Send({.names = RouterGroupCustomerChange::Names::kOrder,
               .stamp = stamp,
               .order = order,
               .customer = customer,
               .newYork = now})) {
      failure = kNotHookedUpChangeCustomer;
      unchanged.push_back(OrderNameOf(order));
      continue;
    }
    // Without a translator the order's own route is the destination.
    const std::string destination = m_reads.translateRoute ? m_reads.translateRoute(order.route) : order.route;
    // The order's second message. Only when both have been sent does the order count as changed.
    if (!Send({.names = RouterGroupCustomerChange::Names::kOrderElement,
               .order = order,
               .destination = destination,
               .customer = customer})) {
      // The added full stop tells this failure's text from that of the first message.
      failure = std::string(kNotHookedUpChangeCustomer) + ".";
      unchanged.push_back(OrderNameOf(order));
      continue;
    }
    changed.push_back(OrderNameOf(order));
  }
  // Also the result when the list has no matching orders.
  if (failure.empty() && unchanged.empty())
    return Outcome::kDone;
  // Reached with at least one unchanged order, so just the changed part can read "none".
  const std::string names =
      "\n\nOrders changed: " + JoinNames(changed) + "\nOrders not changed: " + JoinNames(unchanged);
  // A failed send outranks a refused character when both occurred.
  if (failure.empty()) {
    ErrBox("An order of the list holds a character that may not be sent.  Change Customer not sent for it." + names);
    return Outcome::kRefused;
  }
  ErrBox(failure + names);
  return Outcome::kSendFailed;
}

// --- cancel list

bool ListCommands::OnUpdateListsCancelList() {
  DocumentWindows *windows = m_reads.windows ? m_reads.windows() : nullptr;
  return !OptionsOnly() && windows && windows->HasKind(kCancelLiztKind.text);
}

ListCommands::Outcome ListCommands::OnListsCancelList() {
  DocumentWindows *windows = m_reads.windows ? m_reads.windows() : nullptr;
  if (!windows)
    return Outcome::kNothing;
  const auto shown = windows->Open(kCancelLiztKind, {.current = m_currentList});
  // A dialog that did not open and one left without ok both end the command quietly.
  if (!shown.opened || !shown.output.ok)
    return Outcome::kNothing;
  const CancelListChoice choice = shown.output;
  const std::optional<ListFacts> list =
      m_reads.findList ? m_reads.findList(choice.branch, choice.station, choice.listId) : std::nullopt;
  if (!list) {
    ErrBox("List " + choice.listId + " " + choice.station + " is no longer known.  Cancel not sent.");
    return Outcome::kRefused;
  }
  // Asked after the lookup, so that the question can give the list's name.
  if (!Confirm("List ID " + list->listName))
    return Outcome::kNothing;
  BugOutLog(4, kListCommandsSource, __LINE__, "CBarDoc::OnListsCancelList() Cancel of List '%s'",
            list->listName.c_str());
  // The count is taken once; each order is read as it stands at its turn.
  const int32_t count = m_reads.orderCount ? m_reads.orderCount() : 0;
  for (int32_t i = 0; i < count; ++i) {
    const std::optional<ListOrder> item = m_reads.orderAt ? m_reads.orderAt(i) : std::nullopt;
    // Orders with nothing left open are passed over along with those of other lists.
    if (!item || item->order.branch != list->branch || item->station != list->station || item->listId != list->listId ||
        item->open <= 0)
      continue;
    // The order is named by its index, so the callback works on the order in place. Its result is
    // not looked at here: kDone means the loop has run.
    if (m_reads.cancelOrder)
      m_reads.cancelOrder(i, choice.askFirst);
  }
  return Outcome::kDone;
}

// --- cancel order list

void ListCommands::SetCurrentOrderList(const std::string &branch, const std::string &station, const std::string &id) {
  // Keeps the names and not a pointer, so CurrentOrderList finds the order list afresh each time.
  m_currentBranch = branch;
  m_currentStation = station;
  m_currentOrderList = id;
}

OrderList *ListCommands::CurrentOrderList() {
  // An empty id means that no order list has been chosen.
  if (m_currentOrderList.empty() || !m_reads.findOrderList)
    return nullptr;
  return m_reads.findOrderList(m_currentBranch, m_currentStation, m_currentOrderList);
}

bool ListCommands::OnUpdateListsCancelOrderList() {
  OrderList *group = CurrentOrderList();
  if (!group)
    return false;
  // Brought up to date before the open total is read, since the command is enabled by that total.
  group->RecalculateTotals();
  return group->Totals().openTotal > 0;
}

ListCommands::Outcome ListCommands::OnListsCancelOrderList() {
  OrderList *group = CurrentOrderList();
  if (!group)
    return Outcome::kNothing;
  // Logged before the question, so this line alone does not show that the cancel was confirmed.
  BugOutLog(4, kListCommandsSource, __LINE__, "CBarDoc::OnListsCancelOrderList() Cancel of Order List '%s'",
            group->m_key.c_str());
  if (!Confirm("Order List ID " + group->m_key))
    return Outcome::kNothing;
  // The cancel message for the list goes out before its orders are cancelled.
  if (m_reads.sendOrderListCancel)
    m_reads.sendOrderListCancel(*group);
  if (m_reads.cancelOrderList)
    m_reads.cancelOrderList(*group);
  return Outcome::kDone;
}

// --- managers and windows

bool ListCommands::OnUpdateListManager() { return !OptionsOnly() && Slot<LiztManagerWindow>() != nullptr; }
bool ListCommands::OnUpdateListAnalysis() { return !OptionsOnly() && Slot<LiztAnalysisWindow>() != nullptr; }
// Unlike its neighbours, this one stays available on an options-only station.
bool ListCommands::OnUpdateChangeList() { return Slot<ChangeLiztWindow>() != nullptr; }
bool ListCommands::OnUpdateBasketManager() { return !OptionsOnly() && Slot<BasketManagerWindow>() != nullptr; }

void ListCommands::OnListManager() {
  auto *window = Slot<LiztManagerWindow>();
  if (!window)
    return;
  const ListManagerChoice choice = window->RunLiztManager();
  // Kept even when the manager is left without ok; an empty choice leaves the earlier list in
  // place.
  if (choice.current)
    m_currentList = choice.current;
  // The gate is asked last, so a lost connection is reported only to a user who wanted to open a
  // list. OnListAnalysis then asks it again with its own text.
  if (!choice.ok || !choice.openList || !Gate("List may not be created/sent."))
    return;
  OnListAnalysis();
}

void ListCommands::OnListAnalysis() {
  auto *window = Slot<LiztAnalysisWindow>();
  if (!window || !Gate("List order not allowed."))
    return;
  window->ShowLiztAnalysis();
}

void ListCommands::OnChangeList() {
  auto *window = Slot<ChangeLiztWindow>();
  if (!window || !Gate("List change NOT SENT."))
    return;
  window->RunChangeLizt();
}

void ListCommands::OnBasketManager() {
  auto *window = Slot<BasketManagerWindow>();
  if (!window)
    return;
  const BasketManagerChoice choice = window->RunBasketManager();
  // The manager can be used while the connection is down; the gate applies only to sending.
  if (!choice.ok || !choice.send || !Gate("Basket NOT SENT."))
    return;
  if (m_reads.doBasketOrder)
    m_reads.doBasketOrder();
}

} // namespace qel
