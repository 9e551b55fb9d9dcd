#pragma once
// How an order held by the station (a floating order) changes the price of a
// working router order: the blotter's change-price path, which knows the
// child-order and stingy forms of a change. The blotter logic implements it
// and offers it to the document's modules.
#include <string>

namespace qel {

class DotOrder;

class OrderRepricer {
public:
  virtual ~OrderRepricer() = default;
  // Sends the order's change to priceText (a price as "12.35"); true when it
  // went out, was handed to the parent order or was registered for the
  // order's cancel confirmation.
  virtual bool ChangeOrderPrice(DotOrder &order, const std::string &priceText) = 0;
};

} // namespace qel
