#pragma once
// The blotter's strategy menus ask whether an order name is a driver the
// user assigned; the strategy commands keep that map and hand the question
// over. The blotter logic's module offers it.
#include <functional>
#include <string>

namespace qel {

class BlotterDriverOrders {
public:
  virtual ~BlotterDriverOrders() = default;
  // None: no order is a driver.
  virtual void SetDriverOrders(std::function<bool(const std::string &name)> isDriver) = 0;
};

} // namespace qel
