#pragma once
// The blotter's operations on orders another window names (the stock
// point-and-click windows' working orders), run exactly as the blotter's own
// commands run them on its selection. The blotter's list view answers it;
// a set of orders stands in for the selection, in the set's order.
#include <string>
#include <vector>

namespace qel {

class DotOrder;

class BlotterOrderOperations {
public:
  virtual ~BlotterOrderOperations() = default;
  virtual void ShowChangePrice(DotOrder &order) = 0;
  virtual void StepOrderPrice(DotOrder *order, int cents) = 0;
  virtual void JoinTheOffer(const std::vector<DotOrder *> *orders, bool confirm) = 0;
  virtual void HitTheBid(const std::vector<DotOrder *> *orders, bool confirm) = 0;
  virtual void GoToMarket(const std::vector<DotOrder *> *orders) = 0;
  // context: the window that owns the box (null: the blotter's).
  virtual void ChangeCustomerOnSelectedOrders(const std::vector<DotOrder *> *orders, void *context) = 0;
  // False when the price was refused or nothing changed.
  virtual bool ChangeOrderPrice(DotOrder *order, const std::string &priceText, bool confirm) = 0;
};

} // namespace qel
