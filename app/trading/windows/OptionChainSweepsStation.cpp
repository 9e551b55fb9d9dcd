/*
 * Serves the option sweeps with ids, notices, routes, a credit gate and order lists, each call
 * answered from the roles held in m_roles. An exchange letter passes through GetRouteForExchange
 * to a route name, and ResolveOptionRoute turns that name into a destination. SendSweepOrderList
 * resolves its routes the same way, so an execution request and the single orders agree on
 * destinations. The route tables are read again at every call, and the optional ids and lists are
 * tested before use: without them the answer is an empty text or false.
 */
#include "app/trading/windows/OptionChainSweepsStation.h"

#include <algorithm>
#include <memory>
#include <set>

#include "app/foundation/DocAccess.h"
#include "app/foundation/DocumentSettingsValue.h"
#include "app/foundation/FoundationHost.h"
#include "app/orders/DotOrder.h"
#include "app/orders/appliers/DestinationTable.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "app/tools/lists/ListBooks.h"
#include "app/tools/lists/OrderList.h"
#include "app/trading/options/OptionSweep.h"
#include "app/trading/pnc/StockPncWindowSet.h"
#include "libdov/log/BugOut.h"

namespace qel {

std::string OptionChainSweepsStation::MakeSweepId() {
  return m_roles.ids ? m_roles.ids->MakeHitBidTakeOfferID() : std::string();
}

void OptionChainSweepsStation::SendSweepNotice(const std::string &text, const std::string &symbol,
                                               const std::string &branch) {
  NoticeArgs notice;
  notice.text = text;
  notice.errorLevel = 1;
  notice.branch = branch;
  notice.symbol = symbol;
  m_roles.notices.SendNotice(notice);
}

// Only the option flag is set, so the table resolves the route as a plain option order's. The
// result can be empty, which SendSweepOrderList handles by falling back to the route.
std::string OptionChainSweepsStation::ResolveOptionRoute(const std::string &route,
                                                         const std::string &underlying) const {
  return m_roles.appliers.Destinations().ResolveDestination(
      route, underlying, {.option = true, .basket = false, .child = false, .pair = false, .spread = false});
}

namespace {

// The choice captures the table by reference, so it must not outlive it; both callers use it up
// within one expression.
OptionRouteChoice OptionChainSweepsRouteChoice(const DestinationTable &table) {
  OptionRouteChoice choice;
  choice.defaultOptionDestination = table.OptionDefault();
  // A destination the router names "XX" and the exchange's name.
  choice.namedDestination = [&table](const std::string &exchange) {
    // The prefix is joined to the name before the lookup: "ISE" is looked up as "XXISE". A name
    // that isn't announced gives an empty text.
    const auto &routes = table.OptionRoutes();
    const auto found = routes.find("XX" + exchange);
    return found == routes.end() ? std::string() : found->second;
  };
  for (const auto &[route, queue] : table.OptionRoutes())
    choice.routes.emplace_back(route, queue);
  return choice;
}

} // namespace

// Gives the resolved destination, while RouteNameForExchange stops at the route's name. The two
// false arguments are reversed and preferDefault, in that order.
std::string OptionChainSweepsStation::RouteForExchange(const std::string &letter, const std::string &underlying) {
  const std::string route =
      GetRouteForExchange(OptionChainSweepsRouteChoice(m_roles.appliers.Destinations()), letter, false, false);
  return ResolveOptionRoute(route, underlying);
}

std::string OptionChainSweepsStation::RouteNameForExchange(const std::string &letter, bool reversed,
                                                           bool preferDefault) {
  return GetRouteForExchange(OptionChainSweepsRouteChoice(m_roles.appliers.Destinations()), letter, reversed,
                             preferDefault);
}

bool OptionChainSweepsStation::RefuseWithoutCreditServer() {
  // True means refused. A house desk branch passes whatever the server's state, and the outage is
  // reported only when the sweep is refused.
  if (IsHouseDeskBranch(m_roles.foundation.GetBranch()) || m_roles.creditServer.IsTarv6Available())
    return false;
  m_roles.creditServer.ReportTarv6Down("");
  return true;
}

// On when switched on and the router named enough high-frequency routes.
bool OptionChainSweepsStation::HighFrequencySweep() {
  return m_roles.settings.highFrequencySweep &&
         m_roles.appliers.Destinations().HighFrequencyQueues().size() >= kHighFrequencySweepMinRoutes;
}

std::vector<std::string> OptionChainSweepsStation::HighFrequencyRoutes() {
  // The router announces a high-frequency route by a queue beginning "HF";
  // a sweep names the route ("ISEHF"), so both the queues and the routes
  // they serve are known here.
  std::vector<std::string> routes = m_roles.appliers.Destinations().HighFrequencyQueues();
  // The loop walks the table's queues and not the copy, because push_back may reallocate the copy
  // during the iteration.
  for (const std::string &queue : m_roles.appliers.Destinations().HighFrequencyQueues()) {
    const std::string route = m_roles.appliers.Destinations().RouteForQueue(queue);
    // A queue without a route adds nothing, and a route served by two queues is added once. Queues
    // HF1 and HF2 both serving ISEHF give HF1, HF2, ISEHF.
    if (!route.empty() && std::find(routes.begin(), routes.end(), route) == routes.end())
      routes.push_back(route);
  }
  return routes;
}

std::string OptionChainSweepsStation::MakeOrderListId() {
  OrderListCollection *lists = m_roles.lists ? m_roles.lists->OrderLists() : nullptr;
  if (!lists)
    return {};
  // The day's ids are the collection's, handed out through a list of it.
  OrderList maker(lists);
  return maker.MakeOrderListID();
}

// False covers three cases: no collection, a list that could not be filed, and an execution
// request that returned false.
bool OptionChainSweepsStation::SendSweepOrderList(const OptionSweepOrderList &list) {
  OrderListCollection *lists = m_roles.lists ? m_roles.lists->OrderLists() : nullptr;
  if (!lists)
    return false;
  // The identifying fields are filled in before Add, which gets the complete list. Later steps go
  // through held, since that may be a list filed earlier and not this one.
  auto made = std::make_unique<OrderList>(lists);
  made->m_Branch = m_roles.foundation.GetBranch();
  made->m_StationID = list.station;
  made->m_Account = list.account;
  made->m_key = list.key;
  made->m_id = list.listId;
  // A child's report may have filed the list first: it takes the routes too.
  OrderList *held = lists->Add(made);
  if (!held) {
    BugOutLog(1, "OptionChainSweepsStation", __LINE__, "SendSweepOrderList(%s) the list could not be filed",
              list.key.c_str());
    return false;
  }
  // The execution request goes where the children went: the routes'
  // destinations.
  std::set<std::string> destinations;
  for (const std::string &route : list.routes) {
    const std::string destination = ResolveOptionRoute(route, list.underlying);
    // A route that resolves to nothing stands for itself, so it isn't lost. The set merges routes
    // that share a destination: two routes resolving to the same queue leave one entry.
    destinations.insert(destination.empty() ? route : destination);
  }
  held->SetDestinations(destinations);
  // A list filed earlier may already hold the option; adding it only when absent avoids a second
  // item for the same symbol.
  if (!held->FindItem(list.optionSymbol))
    held->AddItem(list.optionSymbol, list.contracts);
  return lists->SendExecuteRequest(*held);
}

} // namespace qel
