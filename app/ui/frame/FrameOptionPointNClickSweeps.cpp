/*
 * Serves the option chain windows' sweeps from the document: ids, notices, routes, the
 * credit-server test and the order list of a high-frequency sweep. Route questions build a fresh
 * choice from the destination table each time, so they follow the table's present contents. The id
 * source and the list books may be null; ids then come back empty and SendSweepOrderList() returns
 * false.
 */
#include "app/ui/frame/FrameOptionPointNClickSweeps.h"

#include <algorithm>
#include <memory>
#include <set>

#include "app/document/BarDoc.h"
#include "app/foundation/DocAccess.h"
#include "app/orders/DotOrder.h"
#include "app/orders/appliers/DestinationTable.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "app/tools/lists/ListBooks.h"
#include "app/tools/lists/OrderList.h"
#include "app/trading/options/OptionSweep.h"
#include "app/trading/pnc/StockPncWindowSet.h"
#include "libdov/log/BugOut.h"

namespace qel {

std::string FrameOptionPointNClickSweeps::MakeSweepId() {
  return m_ids ? m_ids->MakeHitBidTakeOfferID() : std::string();
}

void FrameOptionPointNClickSweeps::SendSweepNotice(const std::string &text, const std::string &symbol,
                                                   const std::string &branch) {
  NoticeArgs notice;
  notice.text = text;
  notice.errorLevel = 1;
  notice.branch = branch;
  notice.symbol = symbol;
  m_doc.SendNotice(notice);
}

namespace {

// The named lookup captures the table by reference, so the choice mustn't outlive it. Both callers
// use the choice within a single expression.
OptionRouteChoice FrameOptionRouteChoice(const DestinationTable &table) {
  OptionRouteChoice choice;
  choice.defaultOptionDestination = table.OptionDefault();
  // A destination the router names "XX" and the exchange's name.
  choice.namedDestination = [&table](const std::string &exchange) {
    const auto &routes = table.OptionRoutes();
    // For the exchange "ISE" the key looked up is "XXISE", and the answer is the destination
    // stored under it, or empty when there is none.
    const auto found = routes.find("XX" + exchange);
    return found == routes.end() ? std::string() : found->second;
  };
  for (const auto &[route, queue] : table.OptionRoutes())
    choice.routes.emplace_back(route, queue);
  return choice;
}

} // namespace

std::string FrameOptionPointNClickSweeps::RouteForExchange(const std::string &letter, const std::string &underlying) {
  // Two steps: the letter picks a route, then the document resolves that route to a destination
  // for the underlying. RouteNameForExchange() stops after the first step and returns the route's
  // name.
  const std::string route = GetRouteForExchange(FrameOptionRouteChoice(m_destinations), letter, false, false);
  return m_doc.ResolveDestination(route, underlying, true, false, false, false, false);
}

std::string FrameOptionPointNClickSweeps::RouteNameForExchange(const std::string &letter, bool reversed,
                                                               bool preferDefault) {
  return GetRouteForExchange(FrameOptionRouteChoice(m_destinations), letter, reversed, preferDefault);
}

bool FrameOptionPointNClickSweeps::RefuseWithoutCreditServer() {
  // A house desk branch is let through whether or not the server is up. Any other branch is
  // refused while it is down, and the outage is reported before the refusal is returned.
  if (IsHouseDeskBranch(m_doc.GetBranch()) || m_doc.IsTarv6Available())
    return false;
  m_doc.ReportTarv6Down("");
  return true;
}

bool FrameOptionPointNClickSweeps::HighFrequencySweep() { return m_doc.IsHighFrequencySweep(); }

std::vector<std::string> FrameOptionPointNClickSweeps::HighFrequencyRoutes() {
  // The router announces a high-frequency route by a queue beginning "HF";
  // a sweep names the route ("ISEHF"), so both the queues and the routes
  // they serve are known here.
  std::vector<std::string> routes = m_destinations.HighFrequencyQueues();
  // The loop runs over a second call's queues and not over routes, because push_back would
  // invalidate the iterators. With the queues "HF1" and "HF2" both serving "ISEHF", the result is
  // "HF1", "HF2", "ISEHF": the find keeps the shared route from being added twice.
  for (const std::string &queue : m_destinations.HighFrequencyQueues()) {
    const std::string route = m_destinations.RouteForQueue(queue);
    if (!route.empty() && std::find(routes.begin(), routes.end(), route) == routes.end())
      routes.push_back(route);
  }
  return routes;
}

std::string FrameOptionPointNClickSweeps::MakeOrderListId() {
  OrderListCollection *lists = m_lists ? m_lists->OrderLists() : nullptr;
  if (!lists)
    return {};
  // The day's ids are the collection's, handed out through a list of it.
  OrderList maker(lists);
  return maker.MakeOrderListID();
}

bool FrameOptionPointNClickSweeps::SendSweepOrderList(const OptionSweepOrderList &list) {
  OrderListCollection *lists = m_lists ? m_lists->OrderLists() : nullptr;
  if (!lists)
    return false;
  // The key, id, account and branch are set before Add() so that the list is filed complete. After
  // that only held is used, as it may be a list filed earlier and not this one.
  auto made = std::make_unique<OrderList>(lists);
  made->m_Branch = m_doc.GetBranch();
  made->m_StationID = list.station;
  made->m_Account = list.account;
  made->m_key = list.key;
  made->m_id = list.listId;
  // A child's report may have filed the list first: it takes the routes too.
  OrderList *held = lists->Add(made);
  if (!held) {
    BugOutLog(1, "FrameOptionPointNClickSweeps", __LINE__, "SendSweepOrderList(%s) the list could not be filed",
              list.key.c_str());
    return false;
  }
  // The execution request goes where the children went: the routes'
  // destinations.
  std::set<std::string> destinations;
  for (const std::string &route : list.routes) {
    const std::string destination = m_doc.ResolveDestination(route, list.underlying, true, false, false, false, false);
    // A route that resolves to nothing goes in under its own name, and two routes with the same
    // destination count once in the set.
    destinations.insert(destination.empty() ? route : destination);
  }
  held->SetDestinations(destinations);
  // An item already on the list keeps its contracts; adding it again would put the series on the
  // list twice.
  if (!held->FindItem(list.optionSymbol))
    held->AddItem(list.optionSymbol, list.contracts);
  return lists->SendExecuteRequest(*held);
}

} // namespace qel
