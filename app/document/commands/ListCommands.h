#pragma once
// The document's commands on order lists and baskets: moving a list and its
// orders to another customer (the router hears of it first), cancelling the
// open orders of a list, cancelling the current order list, and the list and
// basket managers and windows. The cancel-list window is opened by its kind;
// each other window is a slot of the frame's window port: a frame whose
// DocumentWindows also implements the window's interface fills it, and a
// window the frame does not have greys its command.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/document/commands/PairCommands.h"
#include "app/foundation/DocumentModule.h"
#include "app/orders/transmission/ListChangeCustomer.h"
#include "app/tools/baskets/BasketManagerWindow.h"
#include "app/tools/baskets/CloseoutLists.h"
#include "app/tools/lists/CurrentListChoice.h"
#include "app/ui/context/CommandWindows.h"
#include "app/ui/context/OrderDialogRequests.h"

namespace qel {

class BlotterOperations;
class DocumentWindows;
class OrderList;
class UserNotifier;

enum : int {
  kCmdChangeListAccount = 20318,
  kCmdCancelList = 20060,
  kCmdCancelOrderList = 21225,
  kCmdListManager = 20058,
  kCmdListAnalysis = 20059,
  kCmdChangeList = 20061,
  kCmdBasketManager = 20091,
};

// The list change window (CChangeLizt), modal, with no list given.
class ChangeLiztWindow {
public:
  virtual ~ChangeLiztWindow() = default;
  virtual WindowShown RunChangeLizt() = 0;
};

// A list as the commands read it.
struct ListFacts {
  std::string branch;
  std::string station;
  std::string listId;
  std::string listName;
  std::string customer;
  int32_t listDate = 0; // yyyymmdd
};

// One order of the collection as the commands read it.
struct ListOrder {
  ChangeCustomerOrder order;
  std::string station;
  std::string listId;
  int64_t open = 0; // ordered less executed and cancelled
};

// What only the list commands read and call, each asked afresh.
struct ListOwnReads {
  std::function<bool()> confirmTransmit; // "Rir" "ConfirmOrderTransmit"
  // The destination of an order's element: its route, "CMS" translated.
  std::function<std::string(const std::string &route)> translateRoute;
  std::function<std::optional<ListFacts>(const std::string &branch, const std::string &station,
                                         const std::string &listId)>
      findList;
  // Stores the customer in the list (when it differs), saves the list's file
  // and tells its windows.
  std::function<void(const ListFacts &list, const std::string &customer)> setListCustomer;
  std::function<int32_t()> orderCount;
  // Null for an index the collection no longer has.
  std::function<std::optional<ListOrder>(int32_t index)> orderAt;
  // The document's single cancel of the order at the index.
  std::function<void(int32_t index, bool askFirst)> cancelOrder;
  // The order-list group under the key; null when gone.
  std::function<OrderList *(const std::string &branch, const std::string &station, const std::string &id)>
      findOrderList;
  // The group's cancel request to its routes, when one can be made.
  std::function<void(OrderList &group)> sendOrderListCancel;
  // The group's open orders, each cancelled.
  std::function<void(OrderList &group)> cancelOrderList;
  std::function<void()> doBasketOrder;
};

struct ListCommandReads : SharedCommandReads, ListOwnReads {
  ListCommandReads(SharedCommandReads shared, ListOwnReads own)
      : SharedCommandReads(std::move(shared)), ListOwnReads(std::move(own)) {}
};

class ListCommands final : public CurrentListChoice {
public:
  static constexpr const char *kRefusedText =
      "The list's branch, station or id holds a character that may not be sent.  Change Customer not sent.";

  explicit ListCommands(ListCommandReads reads) : m_reads(std::move(reads)) {}

  using Outcome = CommandOutcome;
  // 20318: the list's text first, then the list, then each of its orders;
  // kSendFailed when a send stopped it (the box names the orders changed).
  Outcome OnChangeListAccount();
  bool OnUpdateChangeListAccount();
  // 20060, through the window kind kCancelLiztKind with the current list.
  Outcome OnListsCancelList();
  bool OnUpdateListsCancelList();
  // 21225, on the current order list.
  Outcome OnListsCancelOrderList();
  bool OnUpdateListsCancelOrderList();
  // The group the blotter last made current; empty texts: none.
  void SetCurrentOrderList(const std::string &branch, const std::string &station, const std::string &id) override;
  OrderList *CurrentOrderList();
  // The list the blotter last made current, kept beside the current basket
  // for the list windows to preselect.
  void SetCurrentList(ListKey list) override { m_currentList = std::move(list); }
  void ClearCurrentList() override { m_currentList.reset(); }
  const std::optional<ListKey> &CurrentList() const override { return m_currentList; }

  void OnListManager();
  void OnListAnalysis();
  void OnChangeList();
  void OnBasketManager();
  bool OnUpdateListManager();
  bool OnUpdateListAnalysis();
  bool OnUpdateChangeList();
  bool OnUpdateBasketManager();

private:
  template <typename Window> Window *Slot();
  bool OptionsOnly();
  bool Gate(const char *action);
  bool Confirm(const std::string &what);
  void ErrBox(const std::string &text);
  bool Send(const RouterGroupCustomerChange &change);

  ListCommandReads m_reads;
  std::string m_currentBranch;
  std::string m_currentStation;
  std::string m_currentOrderList;
  std::optional<ListKey> m_currentList;
};

// The list and pair commands in the document.
class ListCommandsModule final : public DocumentModule, public CloseoutListsSource {
public:
  ListCommandsModule();
  ~ListCommandsModule() override;
  ListCommandsModule(const ListCommandsModule &) = delete;
  ListCommandsModule &operator=(const ListCommandsModule &) = delete;
  const char *Name() const override { return "List and pair commands"; }
  ModuleDeclaration Declare() const override;
  // Offers the list and the pair commands; the blotter's logic comes at the
  // hand-over.
  void Connect(ModuleContext &context) override;
  void HandOver(const ModuleContext &context) override;
  void TearDown() override;
  ListCommands *Lists() { return m_lists ? &*m_lists : nullptr; }
  PairCommands *Pairs() { return m_pairs ? &*m_pairs : nullptr; }
  // The customer P/L windows' close-out lists, over the order lists and the
  // current list, shown in the List Analysis window through the window port.
  NeutralizeListSink *CloseoutLists() override { return m_closeouts.get(); }

private:
  std::unique_ptr<NeutralizeListSink> m_closeouts;
  std::optional<ListCommands> m_lists;
  std::optional<PairCommands> m_pairs;
  BlotterOperations *m_blotter = nullptr;
};

} // namespace qel
