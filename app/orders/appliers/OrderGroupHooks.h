#pragma once
// What the new-order applier asks of the areas that work groups of orders:
// the ping-route orders in progress (followed by the transmission module),
// crosses and the desk book, strategies, and streaming quotes. Each area
// fills its own hook; while a hook is missing the steps that need it are
// skipped, as they are while the area has nothing to follow.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/orders/CrossKey.h"

namespace qel {

class DotOrder;
class PreassignedStrategy;

// Ping-route orders in progress, by group id.
class PingRouteOrderHook {
public:
  virtual ~PingRouteOrderHook() = default;
  virtual bool IsPingRouteOrderFollowed(const std::string &groupId) = 0;
  // Stops following it: nothing more is sent for it. True when it was
  // followed.
  virtual bool HaltPingRouteOrder(const std::string &groupId) = 0;
};

// Crosses in progress, by cross key ("%s_%s" of the station and the group
// id), and the desk book.
class CrossDesk {
public:
  virtual ~CrossDesk() = default;
  virtual bool IsCrossTracked(const std::string &crossKey) = 0;
  // Stops tracking it; true when it was tracked.
  virtual bool HaltCross(const std::string &crossKey) = 0;
  virtual bool HasDeskBook() = 0;
  // The desk book acknowledges a principal or riskless cross order.
  virtual void SendPrincipalOrRisklessCrossOrderAck(DotOrder &order, std::string_view messageText) = 0;
  // The desk book's order of that name takes the order as referring to it
  // and its row is redrawn; false when the book has no such order.
  virtual bool AddReferringOrderToBookOrder(const std::string &name, DotOrder &order) = 0;
};

// The strategy manager.
class StrategyStarter {
public:
  virtual ~StrategyStarter() = default;
  // Whether a strategy already works this parent order.
  virtual bool HasStrategy(DotOrder &parent) = 0;
  // mode 2: a parent order; 3: a parent order of a list.
  virtual void StartPreassignedStrategy(DotOrder &order, const PreassignedStrategy &strategy, int mode) = 0;
  // A new parent order that a strategy is to work.
  virtual void OnRecvNewOrder(DotOrder &order) = 0;
};

// The streaming quote collection.
class StreamingQuoteFollower {
public:
  virtual ~StreamingQuoteFollower() = default;
  virtual void OnOrderUpdate(DotOrder &order) = 0;
};

struct OrderGroupHooks {
  PingRouteOrderHook *pingRoutes = nullptr;
  CrossDesk *crosses = nullptr;
  StrategyStarter *strategies = nullptr;
  StreamingQuoteFollower *streamingQuotes = nullptr;
  // The pre-assigned strategy filed under a number, taken out of the send
  // path's table; null when none is filed.
  std::function<std::shared_ptr<const PreassignedStrategy>(int32_t number)> takePreassigned;
  // The router answered a cancel of the order: it is out, or the cancel
  // came too late. The blotter drops the replacement it kept for that
  // cancel, so no later out sends the order at a price given up on.
  std::function<void(DotOrder &order)> cancelAnswered;
};

} // namespace qel
