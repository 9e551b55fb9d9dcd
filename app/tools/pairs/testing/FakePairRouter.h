/*
 * Lookups go through public maps that a test fills beforehand, and a missing key gives an empty
 * optional, an empty string or a fallback, not an error. Requests are appended to vectors in call
 * order for the test to read back, and no method here clears them, so counts run over the object's
 * life. The roles are virtual bases, so a class that reaches a role by several paths holds it
 * once.
 */
#pragma once
// Tests: the customers and the router link as a pair asks them, answering
// from fields and recording each send, cancel and change.
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/orders/transmission/SendContext.h"
#include "app/tools/pairs/PairServices.h"

namespace qel {

class FakePairCustomers : public virtual PairCustomers {
public:
  std::optional<PairCustomer> FindKtwCustomer(const std::string &account) override {
    const auto found = customers.find(account);
    // The optional holds a copy, so changing the result leaves the map as it was.
    return found == customers.end() ? std::nullopt : std::optional<PairCustomer>(found->second);
  }
  // Adds nothing: an account absent from the map stays absent and the result is empty.
  std::optional<PairCustomer> FindOrAddKtwCustomer(const std::string &account) override {
    return FindKtwCustomer(account);
  }
  void AddCustomerChoice(const std::string &account) override { customerChoices.push_back(account); }
  std::optional<std::string> FindSymbolAccount(const std::string &symbol) override {
    const auto found = symbolAccounts.find(symbol);
    return found == symbolAccounts.end() ? std::nullopt : std::optional<std::string>(found->second);
  }
  char GetPositionEffect(const std::string &, const std::string &, int32_t, const std::string &) override {
    return positionEffect;
  }
  std::string GetOrderCapacityCode(const std::string &, const std::string &) override { return capacityCode; }
  std::optional<PairEasyToBorrow> FindEasyToBorrow(const std::string &symbol) override {
    const auto found = easyToBorrow.find(symbol);
    return found == easyToBorrow.end() ? std::nullopt : std::optional<PairEasyToBorrow>(found->second);
  }

  std::map<std::string, PairCustomer> customers;
  std::vector<std::string> customerChoices;
  std::map<std::string, std::string> symbolAccounts;
  char positionEffect = 0;
  std::string capacityCode = "A";
  std::map<std::string, PairEasyToBorrow> easyToBorrow;
};

class FakePairRouterLink : public virtual PairRouterLink {
public:
  int SendMessageToRouter(const SendRequest &request) override {
    // Recorded before the result is returned, so a send is listed whatever sendResult says.
    sent.push_back(request);
    return sendResult;
  }
  // Keeps the order's address, not a copy: a test sees the order's present state, and the order
  // must outlive its use through this list.
  void CancelOrder(PairOrderView &order) override { cancelled.push_back(&order); }
  bool ChangeOrderPrice(PairOrderView &order, const std::string &priceText) override {
    // The change is recorded even when hasBlotter is false and the caller is told it failed.
    priceChanges.emplace_back(&order, priceText);
    return hasBlotter;
  }
  std::string ResolveDestination(const std::string &route, const std::string &, bool, bool pairFlag) override {
    // A listed route wins over the pair flag. With no entry for "R1", the result is "PAIRLISTED"
    // when pairFlag is true and "R1" when it is false.
    const auto found = destinations.find(route);
    if (found != destinations.end())
      return found->second;
    return pairFlag ? "PAIRLISTED" : route;
  }
  std::string MakeTodayOrderKey(const std::string &, const std::string &) override { return orderKey; }
  std::string GetOptionRouteValue(const std::string &route) override {
    const auto found = optionRouteValues.find(route);
    return found == optionRouteValues.end() ? std::string() : found->second;
  }

  int sendResult = 1;
  std::vector<SendRequest> sent;
  std::vector<PairOrderView *> cancelled;
  bool hasBlotter = true;
  std::vector<std::pair<PairOrderView *, std::string>> priceChanges;
  std::map<std::string, std::string> destinations; // route to destination
  std::string orderKey = "K7Q2";
  std::map<std::string, std::string> optionRouteValues; // by the destination
};

} // namespace qel
