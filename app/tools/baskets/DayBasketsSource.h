#pragma once
// The day's baskets as the blotter's rows and actions read them, apart from
// the basket engine: the collection, null before the "Baskets" step makes it
// and after its close, and the senders' current basket, which a basket row's
// command acts on. The baskets' module offers it.
namespace qel {

class Basket;
class BasketCollection;

class DayBasketsSource {
public:
  virtual ~DayBasketsSource() = default;
  virtual BasketCollection *DayBaskets() = 0;
  // Null makes none current; nothing while there is no engine.
  virtual void SetCurrentBasket(Basket *basket) = 0;
};

} // namespace qel
