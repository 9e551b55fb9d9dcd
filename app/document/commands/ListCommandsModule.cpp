// The list and pair commands over the document's modules: the lists and
// order-list groups, the pairs, the order collection, the send path's
// router session and single cancel, and the credit-server gate.
#include <memory>
#include <utility>

#include "app/document/DocumentPorts.h"
#include "app/document/DocumentServices.h"
#include "app/document/NeutralizeLists.h"
#include "app/document/commands/ListCommands.h"
#include "app/foundation/DocumentRoles.h"
#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/transmission/BasketSends.h"
#include "app/orders/transmission/OrderCommands.h"
#include "app/orders/transmission/OrderMessages.h"
#include "app/orders/transmission/OrderTransmission.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "app/tools/lists/ListBooks.h"
#include "app/tools/lists/Lizt.h"
#include "app/tools/lists/LiztCollection.h"
#include "app/tools/lists/OrderList.h"
#include "app/tools/pairs/Arb.h"
#include "app/tools/pairs/ArbCollection.h"
#include "app/tools/pairs/DocumentPairs.h"
#include "app/tools/pairs/PairEngineSource.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NewYorkTime.h"

namespace qel {

namespace {

// A menu command on a verb of the commands, enabled by its update.
template <class Commands, class Verb>
void AddVerb(ModuleContext &context, int id, Commands *commands, Verb verb, bool (Commands::*enabled)()) {
  // The verb's return value is dropped, so an Outcome never reaches the menu. The commands pointer
  // is captured raw, so the object behind it has to stay at its address for as long as the context
  // can run or update the command.
  context.AddCommand(
      id, [commands, verb] { (commands->*verb)(); }, [commands, enabled] { return (commands->*enabled)(); });
}

} // namespace

ListCommandsModule::ListCommandsModule() = default;
ListCommandsModule::~ListCommandsModule() = default;

ModuleDeclaration ListCommandsModule::Declare() const {
  return {.needs = Interfaces<StationRole, SendRole, OrderCommands, CreditServerState, DocumentCommandState,
                              OrderMessages, ListBooks, PairEngineSource, BasketSends, BlotterOperations>(),
          .optional = {},
          .offers =
              Interfaces<ListCommandsModule, ListCommands, CurrentListChoice, PairCommands, CloseoutListsSource>()};
}

// Works in a fixed order: find the roles, build the two command objects, register menu entries
// that point into them, then provide them. Registering before the emplace calls would take
// addresses out of empty optionals.
void ListCommandsModule::Connect(ModuleContext &context) {
  StationRole *station = context.Find<StationRole>();
  SendRole *send = context.Find<SendRole>();
  OrderCommands *commands = context.Find<OrderCommands>();
  CreditServerState *services = context.Find<CreditServerState>();
  DocumentCommandState *commandState = context.Find<DocumentCommandState>();
  OrderMessages *messages = context.Find<OrderMessages>();
  ListBooks *lists = context.Find<ListBooks>();
  PairEngineSource *pairs = context.Find<PairEngineSource>();
  BasketSends *baskets = context.Find<BasketSends>();
  // BasketSends is left out of this test because doBasketOrder checks for null itself. When one of
  // the tested roles is missing, nothing is built or registered, and Lists() and Pairs() keep
  // returning null.
  if (!station || !send || !commands || !services || !commandState || !messages || !lists || !pairs) {
    BugOutLog(1, "BarDoc.cpp", __LINE__, "ListCommandsModule::Connect() a module it needs is missing");
    return;
  }
  OrderCommands &orders = *commands;
  // The callables below hold on to host and transmission after Connect has returned, so both
  // objects must live as long as m_lists and m_pairs can be called.
  TransmissionHost &host = send->Host();
  OrderTransmission &transmission = send->Transmission();
  // Asks the host for the collection on every call instead of keeping the pointer, so a collection
  // that is replaced or not yet there is handled. No collection gives null, the same answer
  // callers must expect for an order that is gone.
  auto orderAt = [&host](int32_t index) -> DotOrder * {
    DotOrderCollection *collection = host.GetOrders();
    return collection ? collection->GetOrder(index) : nullptr;
  };
  // Copied into both the list and the pair commands. Each entry is a callable evaluated when a
  // command runs, so a change in the options state, the credit server, the windows or the branch
  // is seen without connecting again.
  const SharedCommandReads shared{
      .optionsOnly = [commandState] { return commandState->EnableState().optionsOnly; },
      .creditServerUp = [services] { return services->IsTarv6Available(); },
      .reportTarv6Down = [services](const std::string &text) { services->ReportTarv6Down(text); },
      .notifier = [station] { return station->Ports().notifier; },
      .windows = [station] { return station->Ports().windows; },
      .outbox = [&host] { return &host.Outbox(); },
      // The firm on the header as the settings give it and the user's
      // branch as the session has it now.
      .stamp = [messages,
                station] { return dov::FormatTicketStamp(messages->Settings().firmOnHeader, station->Branch(), 'R'); },
  };

  m_lists.emplace(ListCommandReads(
      shared,
      {
          .confirmTransmit = [&orders] { return orders.Settings().confirmOrderTransmit; },
          .translateRoute = [&transmission](const std::string &route) { return transmission.TranslateCmsRoute(route); },
          .findList = [lists](const std::string &branch, const std::string &stationId,
                              const std::string &listId) -> std::optional<ListFacts> {
            // The collection may be absent, which reads the same as an unknown list: the caller
            // gets nullopt in both cases.
            LiztCollection *lizts = lists->Lizts();
            const Lizt *list = lizts ? lizts->Find(branch, stationId, listId) : nullptr;
            if (!list)
              return std::nullopt;
            // The facts are copies of the list's texts, so they stay usable while messages go out
            // even if the list itself is changed or removed meanwhile.
            return ListFacts{.branch = list->m_Branch,
                             .station = list->m_StationID,
                             .listId = list->m_ListID,
                             .listName = list->m_ListName,
                             .customer = list->m_Customer,
                             .listDate = list->m_ListDate};
          },
          .setListCustomer =
              [lists](const ListFacts &facts, const std::string &customer) {
                // Finds the list again from its three key parts, since ListFacts carries no
                // pointer. A list that went away after findList is passed over silently.
                LiztCollection *lizts = lists->Lizts();
                Lizt *list = lizts ? lizts->Find(facts.branch, facts.station, facts.listId) : nullptr;
                if (!list)
                  return;
                if (list->m_Customer != customer)
                  list->m_Customer = customer;
                // A failed save is logged and nothing more: the new customer stays in memory and
                // the windows are still told.
                if (list->Save(lizts->Folder()) != 0)
                  BugOutLog(1, "BarDoc.cpp", __LINE__, "CBarDoc::OnChangeListAccount() list file of %s not saved",
                            list->m_key.c_str());
                // Comes after the customer is stored, so a window that reads the list in response
                // finds the new value. It runs even when the customer was already the same.
                list->OnChange();
              },
          .orderCount =
              [&host] {
                // Without a collection the count is 0, so a loop over the orders makes no pass.
                DotOrderCollection *collection = host.GetOrders();
                return collection ? collection->GetOrderCount() : 0;
              },
          .orderAt = [orderAt](int32_t index) -> std::optional<ListOrder> {
            DotOrder *order = orderAt(index);
            if (!order)
              return std::nullopt;
            // The date parts go over as the order holds them. The year may be 18 or 2018; the
            // change-customer formatters write 180126 for both.
            return ListOrder{.order = {.branch = order->GetBranch(),
                                       .sequence = order->GetSequence(),
                                       .symbol = order->GetSymbol(),
                                       .year = order->GetYear(),
                                       .month = order->GetMonth(),
                                       .day = order->GetDay(),
                                       .route = order->GetRoute()},
                             .station = order->GetStationID(),
                             .listId = order->GetListID(),
                             .open = int64_t{order->GetLeavesQuantity()}};
          },
          .cancelOrder =
              [orderAt, &orders](int32_t index, bool askFirst) {
                // The index is resolved again at the moment of the cancel, and an order that can
                // no longer be found is skipped.
                if (DotOrder *order = orderAt(index))
                  orders.CancelOrder(order, askFirst);
              },
          .findOrderList = [lists](const std::string &branch, const std::string &stationId,
                                   const std::string &id) -> OrderList * {
            // Gives the live group, not a copy. The pointer belongs to the collection and should
            // be used at once, then looked up again by key for the next command.
            OrderListCollection *groups = lists->OrderLists();
            return groups ? groups->Find(branch, stationId, id) : nullptr;
          },
          .sendOrderListCancel =
              [lists](OrderList &group) {
                if (OrderListCollection *groups = lists->OrderLists())
                  groups->SendCancelRequest(group);
              },
          .cancelOrderList =
              [lists](OrderList &group) {
                if (OrderListCollection *groups = lists->OrderLists())
                  groups->CancelOrderList(&group);
              },
          .doBasketOrder =
              [baskets] {
                // The basket role may be null here, because Connect goes on without it; the basket
                // command then sends nothing.
                if (baskets)
                  baskets->DoBasketOrder();
              },
      }));
  m_pairs.emplace(PairCommandReads(
      shared, {
                  .findPair = [pairs](const std::string &branch, const std::string &stationId,
                                      const std::string &pairId) -> std::optional<PairFacts> {
                    // The engine, its collection and the pair can each be missing, and the chain
                    // turns any of these into nullopt.
                    DocumentPairs *engine = pairs->Engine();
                    ArbCollection *collection = engine ? engine->Collection() : nullptr;
                    const Arb *pair = collection ? collection->Find(branch, stationId, pairId) : nullptr;
                    if (!pair)
                      return std::nullopt;
                    // The creation time is that of the pair's first order. A value of 0 is carried
                    // through and appears in the router's text as the date 00000000.
                    return PairFacts{.branch = pair->m_branch,
                                     .station = pair->m_stationID,
                                     .pairId = pair->GetArbIDText(),
                                     .created = pair->m_firstOrderTime};
                  },
                  // Looked up when asked: the blotter's logic may offer it after this
                  // module connected.
                  .blotter = [this] { return m_blotter; },
              }));

  using L = ListCommands;
  // Points into the optional's own storage, so m_lists must not be reset or emplaced again while
  // the menu entries exist. The same holds for the pair commands below.
  L *l = &*m_lists;
  AddVerb(context, kCmdChangeListAccount, l, &L::OnChangeListAccount, &L::OnUpdateChangeListAccount);
  AddVerb(context, kCmdCancelList, l, &L::OnListsCancelList, &L::OnUpdateListsCancelList);
  AddVerb(context, kCmdCancelOrderList, l, &L::OnListsCancelOrderList, &L::OnUpdateListsCancelOrderList);
  AddVerb(context, kCmdListManager, l, &L::OnListManager, &L::OnUpdateListManager);
  AddVerb(context, kCmdListAnalysis, l, &L::OnListAnalysis, &L::OnUpdateListAnalysis);
  AddVerb(context, kCmdChangeList, l, &L::OnChangeList, &L::OnUpdateChangeList);
  AddVerb(context, kCmdBasketManager, l, &L::OnBasketManager, &L::OnUpdateBasketManager);
  PairCommands *p = &*m_pairs;
  AddVerb(context, kCmdChangePairAccount, p, &PairCommands::OnChangePairAccount,
          &PairCommands::OnUpdateChangePairAccount);
  AddVerb(context, kCmdPairsManager, p, &PairCommands::OnPairsManager, &PairCommands::OnUpdatePairsManager);
  // The four blotter verbs share one handler and differ by their action kind. The init capture
  // copies the kind into each lambda, because the loop's binding refers to a list that is gone
  // after the loop.
  for (const auto &[id, action] :
       {std::pair{kCmdPairPause, PairActionKind::kPause}, std::pair{kCmdPairUnpause, PairActionKind::kUnpause},
        std::pair{kCmdPairStop, PairActionKind::kStop}, std::pair{kCmdPairDetail, PairActionKind::kShowDetail}})
    context.AddCommand(
        id, [p, action = action] { p->OnPairAction(action); },
        [p, action = action] { return p->OnUpdatePairAction(action); });
  // A first look that may find nothing; HandOver asks again, and the pair commands read the member
  // through their callable, so they pick up the later value.
  m_blotter = context.Find<BlotterOperations>();
  context.Provide<ListCommandsModule>(*this);
  context.Provide<ListCommands>(*m_lists);
  context.Provide<CurrentListChoice>(*m_lists);
  context.Provide<PairCommands>(*m_pairs);
  // Built before CloseoutListsSource is provided, so a module that finds the source does not get a
  // null sink from CloseoutLists(). The list commands and the windows are handed over as callables
  // and read at the time of use.
  m_closeouts = MakeNeutralizeLists(
      *lists, [this] { return Lists(); }, [station] { return station->Ports().windows; }, true);
  context.Provide<CloseoutListsSource>(*this);
}

// Overwrites whatever Connect found, so the blotter known at the hand-over is the one that counts,
// even if that is null.
void ListCommandsModule::HandOver(const ModuleContext &context) { m_blotter = context.Find<BlotterOperations>(); }

// Drops the borrowed blotter pointer while the command objects stay. A pair verb run after this
// finds no blotter, is greyed and does nothing.
void ListCommandsModule::TearDown() { m_blotter = nullptr; }

} // namespace qel
