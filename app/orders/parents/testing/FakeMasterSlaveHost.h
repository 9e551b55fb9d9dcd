/*
 * Gives tests of the parent-order manager a document whose answers they preset and whose traffic
 * they read back. Both send methods append to the one list sent and return the same sendAnswer, so
 * plain and ping sends can be checked in the order they were made. Lookups read maps the test
 * fills; the DotOrder pointers in them are not owned here and must outlive their use.
 */
#pragma once
// A recording document for the parent-order manager: the requests it was
// asked to send (with the route asked for), the cancels, the boxes, and
// answers set by the test.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/foundation/NewOrderRequest.h"
#include "app/orders/DotOrder.h"
#include "app/orders/PingRoute.h"
#include "app/orders/parents/MasterSlaveHost.h"

namespace qel {

class FakeMasterSlaveHost : public MasterSlaveHost {
public:
  struct Sent {
    NewOrderRequest request;
    std::string route;
    std::string pingId; // a ping-route send
  };
  bool SendNewOrder(NewOrderRequest &request, const std::string &route) override {
    // The extras are written into the caller's own request before it is copied, so the caller and
    // the record show the same text.
    request.FormatCustomerExtra(station);
    sent.push_back({request, route, {}});
    return sendAnswer;
  }
  bool NewPingOrder(const PingRoute &, const NewOrderRequest &request, const std::string &id) override {
    // The request is const here, so the extras go into a copy; the record takes the route from the
    // request itself.
    NewOrderRequest copy = request;
    copy.FormatCustomerExtra(station);
    sent.push_back({copy, copy.GetRoute(), id});
    return sendAnswer;
  }
  const PingRoute *FindPingRoute(const std::string &name) override {
    const auto found = pingRoutes.find(name);
    return found == pingRoutes.end() ? nullptr : &found->second;
  }
  std::string GetPingRouteOrderID() override { return pingId; }
  std::string GetSprayRouteOrderID() override { return sprayId; }
  void CancelOrder(DotOrder &order) override { cancels.push_back(order.GetOrderKey()); }
  std::string ResolveDestination(const std::string &route, const std::string &, bool, bool) override {
    // "Ping-X" and "Spray-X" both resolve to "NSDQ"; any other route is its own destination.
    return route.starts_with("Ping-") || route.starts_with("Spray-") ? "NSDQ" : route;
  }
  std::string GetStationId() override { return station; }
  std::string GetBranch() override { return branch; }
  DotOrder *FindOrder(const std::string &orderBranch, int32_t sequence, int32_t, const std::string &,
                      const std::string &) override {
    // Branch "BR" with sequence 12 looks up "BR-12"; the remaining arguments play no part in the
    // match.
    const auto found = orders.find(orderBranch + "-" + std::to_string(sequence));
    return found == orders.end() ? nullptr : found->second;
  }
  std::optional<int64_t> GetEasyToBorrowQuantity(const std::string &) override { return easyToBorrow; }
  int32_t GetShortQuantitySent(const std::string &) override { return shortSent; }
  bool IsSelfLocateDefault(const std::string &) override { return selfLocate; }
  void ShowMessage(const std::string &title, const std::string &text) override { boxes.push_back(title + ": " + text); }

  // The customer-extra items of the last send.
  std::string LastExtra() const { return sent.empty() ? std::string() : sent.back().request.GetCustomerExtra(); }

  bool sendAnswer = true;
  std::string station = "ST1";
  std::string branch = "BR";
  std::string pingId = "FAAAB";
  std::string sprayId = "KAAAC";
  std::map<std::string, PingRoute> pingRoutes;
  std::map<std::string, DotOrder *> orders; // "<branch>-<sequence>"
  // Empty until a test sets it, which is a different answer from a quantity of zero.
  std::optional<int64_t> easyToBorrow;
  int32_t shortSent = 0;
  bool selfLocate = false;
  std::vector<Sent> sent;
  std::vector<std::string> cancels;
  std::vector<std::string> boxes;
};

} // namespace qel
