#pragma once
// Ping routes: an order tries a list of destinations in turn, each for its
// remaining quantity, and optionally rests at the last one.
#include <list>
#include <string>
#include <vector>

#include "app/orders/NewOrderRequest.h"

struct PingRoute {
  std::string name;                       // upper case
  std::vector<std::string> destinations;  // at least one, in order
  bool rest = false;                      // rest at the last destination as a day order
};

// A ping-route order in progress, kept under its ping-route order id.
struct PingRouteOrder {
  std::string routeName;
  std::list<std::string> destinationsLeft;  // front first
  bool rest = false;
  NewOrderRequest request;  // re-sent to each destination
  int remainingQuantity = 0;
  bool isChild = false;  // child of a parent order
  std::string maxShow;
};
