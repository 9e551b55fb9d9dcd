#pragma once
// The station's hot-key orders as a window asks for one: the key's stored
// order on a symbol, through every check of the send path. Offered by the
// module that owns the order commands.
#include <string>

namespace qel {

class HotKeyOrders {
public:
  virtual ~HotKeyOrders() = default;
  // False when the key names no order or the send path refuses it.
  virtual bool SendHotKeyOrder(const std::string &key, const std::string &symbol) = 0;
};

} // namespace qel
