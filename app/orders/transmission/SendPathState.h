#pragma once
// What the document learns from the router and the settings that the send
// path reads: symbol lists, routes and their maps, customer records and the
// credit-limit server's state. The document keeps it; the router's appliers
// fill it.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/orders/transmission/TransmissionHost.h"

namespace qel {

struct SendPathState {
  std::set<std::string> recentSymbols;
  std::vector<std::string> routerProhibitedSymbols;
  bool optionEntitled = false;
  bool traderNoOpt = false;
  std::vector<std::string> routeList;
  // Route aliases: a route name to its destination.
  std::map<std::string, std::string> routeAliases;
  std::string defaultStockDestination;
  std::map<std::string, std::string> stockRouteAliases;
  std::map<std::string, std::string> liquidityRoutes;
  std::map<std::string, std::pair<std::string, std::string>> booths;
  std::map<std::string, int64_t> easyToBorrow;
  std::map<std::string, int64_t> shortQuantitySent;
  std::map<std::string, CustomerFacts> customers;
};

} // namespace qel
