#pragma once
// What the document learns from the router and the settings that the send
// path reads and keeps nowhere else: the prohibited symbols, the option
// rights, the ping-route aliases, the booths, the easy-to-borrow seeds and
// the customer seeds. The router's routes, liquidity queues and aliases stay
// in the appliers' destination table, the recent symbols in the start-up
// tables; the send path reads them there.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/orders/transmission/TransmissionHost.h"

namespace qel {

struct SendPathState {
  std::vector<std::string> routerProhibitedSymbols;
  bool optionEntitled = false;
  bool traderNoOpt = false;
  // Route aliases the router does not name ("Ping-" routes): a route name
  // to its destination.
  std::map<std::string, std::string> routeAliases;
  std::map<std::string, std::pair<std::string, std::string>> booths;
  std::map<std::string, int64_t> easyToBorrow;
  std::map<std::string, int64_t> shortQuantitySent;
  std::map<std::string, CustomerFacts> customers;
};

} // namespace qel
