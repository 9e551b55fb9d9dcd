#pragma once
// A station for the spread collection's tests: orders found by key in a map
// the test fills, the stored router messages and the cancelled orders
// recorded.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/orders/DotOrder.h"
#include "app/trading/spreads/SpreadHost.h"

namespace qel {

class FakeSpreadHost : public SpreadHost {
public:
  std::string GetStationId() override { return station; }
  DotOrder *FindOrder(const std::string &orderKey) override {
    const auto found = orders.find(orderKey);
    return found == orders.end() ? nullptr : found->second;
  }
  std::optional<RouterMessageRef> TraceRouterMessage(std::string_view text, const dov::RouterMessageHeader &) override {
    if (!storeOpen)
      return std::nullopt;
    traced.emplace_back(text);
    return MakeRouterMessageRef(static_cast<int32_t>(traced.size() - 1), 'X', text);
  }
  void CancelOrder(DotOrder &order) override { cancelled.push_back(order.GetOrderKey()); }

  // Files the order so that the collection finds it by its key.
  void Add(DotOrder &order) { orders[order.GetOrderKey()] = &order; }

  std::string station = "S1";
  bool storeOpen = true;
  std::map<std::string, DotOrder *> orders; // not owned
  std::vector<std::string> traced;
  std::vector<std::string> cancelled; // order keys
};

} // namespace qel
