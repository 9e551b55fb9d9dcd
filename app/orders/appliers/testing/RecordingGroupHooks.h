/*
 * Plays four roles at once for the order group code: ping routes, crosses, strategies and
 * streaming quotes. A test fills the sets and files strategy templates, passes the result of
 * Hooks() to the code under test, and then reads the vectors. Halting a route or cross and taking
 * a template remove the entry, so later questions see the changed state.
 */
#pragma once
// Tests: group hooks that record what the appliers asked and follow the ping
// routes and crosses a test puts in.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/orders/DotOrder.h"
#include "app/orders/appliers/OrderGroupHooks.h"
#include "app/orders/transmission/OrderTransmission.h"

namespace qel {

class RecordingGroupHooks : public PingRouteOrderHook,
                            public CrossDesk,
                            public StrategyStarter,
                            public StreamingQuoteFollower {
public:
  bool IsPingRouteOrderFollowed(const std::string &groupId) override { return pingRouteOrders.count(groupId) != 0; }
  // Erasing makes the halt visible to IsPingRouteOrderFollowed, and a second halt of the same
  // group returns false. HaltCross does the same for crosses.
  bool HaltPingRouteOrder(const std::string &groupId) override { return pingRouteOrders.erase(groupId) != 0; }

  bool IsCrossTracked(const std::string &crossKey) override { return crosses.count(crossKey) != 0; }
  bool HaltCross(const std::string &crossKey) override { return crosses.erase(crossKey) != 0; }
  bool HasDeskBook() override { return deskBook; }
  void SendPrincipalOrRisklessCrossOrderAck(DotOrder &order, std::string_view messageText) override {
    // The text is copied because a string_view need not outlive the call.
    crossAcks.emplace_back(order.GetOrderKey(), std::string(messageText));
  }
  bool AddReferringOrderToBookOrder(const std::string &name, DotOrder &order) override {
    // An unknown name returns false and leaves no referral behind.
    if (!bookOrders.count(name))
      return false;
    bookReferrals.emplace_back(name, order.GetOrderKey());
    return true;
  }

  // Reads the set the test fills; StartPreassignedStrategy does not add to it, so a started
  // strategy does not count as running by itself.
  bool HasStrategy(DotOrder &parent) override { return running.count(parent.GetOrderKey()) != 0; }
  void StartPreassignedStrategy(DotOrder &order, const PreassignedStrategy &strategy, int mode) override {
    started.push_back(order.GetOrderKey() + " " + strategy.GetName() + " " + std::to_string(mode));
  }
  void OnRecvNewOrder(DotOrder &order) override { newParents.push_back(order.GetOrderKey()); }

  void OnOrderUpdate(DotOrder &order) override { streamingUpdates.push_back(order.GetOrderKey()); }

  // All four, and the strategy templates a test files by number.
  OrderGroupHooks Hooks() {
    OrderGroupHooks hooks{this, this, this, this, {}, {}};
    hooks.takePreassigned = [this](int32_t number) -> std::shared_ptr<const PreassignedStrategy> {
      auto found = templates.find(number);
      if (found == templates.end())
        return nullptr;
      // Copied out before the erase, which invalidates the iterator. A template can thus be taken
      // once: a second request for the same number gets null.
      auto strategy = found->second;
      templates.erase(found);
      return strategy;
    };
    return hooks;
  }

  struct NamedStrategy : PreassignedStrategy {
    explicit NamedStrategy(std::string n) : name(std::move(n)) {}
    std::string GetName() const override { return name; }
    std::string name;
  };
  void FileTemplate(int32_t number, const std::string &name) {
    // Filing under a number already in use replaces the earlier template.
    templates[number] = std::make_shared<NamedStrategy>(name);
  }

  std::set<std::string> pingRouteOrders;
  std::set<std::string> crosses;
  bool deskBook = false;
  std::set<std::string> bookOrders;
  std::set<std::string> running; // parent order keys a strategy works
  std::map<int32_t, std::shared_ptr<const PreassignedStrategy>> templates;

  std::vector<std::pair<std::string, std::string>> crossAcks; // order key, message text
  std::vector<std::pair<std::string, std::string>> bookReferrals;
  std::vector<std::string> started; // "key template mode"
  std::vector<std::string> newParents;
  std::vector<std::string> streamingUpdates;
};

} // namespace qel
