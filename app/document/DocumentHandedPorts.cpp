/*
 * Builds a list of name and flag pairs telling which of the document's optional collaborators have
 * been set. A flag is true when the pointer is not null, the callback is not empty or, for the
 * router appliers, when the router module says they were chosen. The first seven entries are in
 * every result, while each later group is added only if the module that owns it exists, so the
 * length varies. A name missing from the list therefore means that its owner was not made; a name
 * with false means that the owner exists but was not given that port.
 */
#include "app/document/BarDocState.h"
#include "app/document/CommandsModule.h"
#include "app/document/DocumentSide.h"
#include "app/document/DocumentTimersModule.h"
#include "app/document/OrderMessagesModule.h"
#include "app/document/RouterModule.h"
#include "app/document/SendPathAnswers.h"
#include "app/orders/OrderUpdateFanOut.h"
#include "app/orders/appliers/GroupAccounts.h"
#include "app/orders/appliers/GroupAccountsBook.h"
#include "app/orders/transmission/OrderCommandPorts.h"
#include "app/orders/transmission/OrderMessages.h"
#include "app/positions/OrderFollowersModule.h"
#include "app/tools/baskets/BasketsModule.h"

namespace qel {

HandedPorts DocumentSide::Handed() const {
  const CBarDoc::State &doc = m_doc;
  const DocumentPorts &ports = doc.m_ports;
  // The facts and the appliers entries test their module before asking it, so a module that does
  // not exist gives false here, not a missing entry as in the groups below.
  HandedPorts handed = {
      {"DocumentPorts.notifier", ports.notifier != nullptr},
      {"DocumentPorts.frame", ports.frame != nullptr},
      {"DocumentPorts.windows", ports.windows != nullptr},
      {"DocumentSide::SetDialogs", m_dialogs != nullptr},
      {"DocumentSide::SetPositionWindows", doc.m_positionWindows != nullptr},
      {"DocumentSide::SetSecurityFacts", doc.m_positionAnswers && doc.m_positionAnswers->m_facts != nullptr},
      {"DocumentSide::SetRouterAppliers", doc.m_routerModule && doc.m_routerModule->AreAppliersChosen()},
  };
  if (doc.m_sendPathAnswers) {
    handed.push_back({"DocumentSide::SetOrderEntryDialogs", doc.m_sendPathAnswers->GetOrderEntryDialogs() != nullptr});
    handed.push_back({"DocumentSide::SetOrderRouter", doc.m_sendPathAnswers->OrderRouter() != nullptr});
  }
  if (doc.m_orderMessages)
    handed.push_back({"OrderMessages::SetDialogs", doc.m_orderMessages->Messages().Dialogs() != nullptr});
  if (doc.m_commands) {
    const OrderCommandPorts &commands = doc.m_commands->Commands().Ports();
    // Inserting the braced list at the end keeps the entries in the order written, behind those
    // already collected.
    handed.insert(handed.end(), {{"OrderCommandPorts.dialogs", commands.dialogs != nullptr},
                                 {"OrderCommandPorts.blotter", commands.blotter != nullptr},
                                 {"OrderCommandPorts.spreads", commands.spreads != nullptr},
                                 {"OrderCommandPorts.crosses", commands.crosses != nullptr},
                                 {"OrderCommandPorts.parents", commands.parents != nullptr},
                                 {"OrderCommandPorts.hotKeys", commands.hotKeys != nullptr},
                                 {"OrderCommandPorts.routeBoxes", commands.routeBoxes != nullptr}});
  }
  if (doc.m_documentTimers) {
    const DocumentTimerClients &clients = doc.m_documentTimers->Clients();
    // The clients are callables, so each is converted to bool explicitly; an empty one counts as
    // not handed.
    handed.insert(handed.end(),
                  {{"DocumentTimerClients.cancelOrder", static_cast<bool>(clients.cancelOrder)},
                   {"DocumentTimerClients.blotterStep", static_cast<bool>(clients.blotterStep)},
                   {"DocumentTimerClients.reporterTitle", static_cast<bool>(clients.reporterTitle)},
                   {"DocumentTimerClients.refreshVisibleRows", static_cast<bool>(clients.refreshVisibleRows)}});
  }
  if (doc.m_orderFollowers) {
    const OrderUpdateSlots &slots = doc.m_orderFollowers->FanOut().Slots();
    // Blotter, spreads and crosses also appear under OrderCommandPorts. They are separate settings
    // that can differ, and the prefix in the name is what tells them apart.
    handed.insert(handed.end(), {{"OrderUpdateSlots.baskets", slots.Baskets() != nullptr},
                                 {"OrderUpdateSlots.lists", slots.Lists() != nullptr},
                                 {"OrderUpdateSlots.orderLists", slots.OrderLists() != nullptr},
                                 {"OrderUpdateSlots.pairs", slots.Pairs() != nullptr},
                                 {"OrderUpdateSlots.pingRoutes", slots.PingRoutes() != nullptr},
                                 {"OrderUpdateSlots.parentOrders", slots.ParentOrders() != nullptr},
                                 {"OrderUpdateSlots.blotter", slots.Blotter() != nullptr},
                                 {"OrderUpdateSlots.spreads", slots.Spreads() != nullptr},
                                 {"OrderUpdateSlots.crosses", slots.Crosses() != nullptr},
                                 {"OrderUpdateSlots.optionHitBidWindows", slots.OptionHitBidWindows() != nullptr},
                                 {"OrderUpdateSlots.stockHitBidWindows", slots.StockHitBidWindows() != nullptr},
                                 {"OrderUpdateSlots.exerciseIds", slots.ExerciseIds() != nullptr}});
  }
  if (doc.m_baskets)
    handed.push_back({"BasketsModule::SetNeutralizeLists", doc.m_baskets->NeutralizeLists() != nullptr});
  // The book is looked up by type among the modules and may be absent, which skips the group. The
  // module list itself is used without a test, so it must exist before this method is called.
  if (const GroupAccountsBook *book = doc.m_modules->Find<GroupAccountsBook>()) {
    const GroupAccounts &groups = book->Groups();
    handed.insert(handed.end(), {{"GroupAccounts.crosses", groups.crosses != nullptr},
                                 {"GroupAccounts.crossMessage", static_cast<bool>(groups.crossMessage)},
                                 {"GroupAccounts.anyCross", static_cast<bool>(groups.anyCross)}});
  }
  return handed;
}

} // namespace qel
