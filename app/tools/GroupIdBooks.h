#pragma once
// Where the basket and list areas hand the station's id sequence the books
// whose ids its own orders must not take (the order messages' module keeps
// them). Each is handed when its collection is made and taken back (null)
// before it goes.
namespace qel {

class BasketCollectionPort;
class LiztCollectionPort;

class GroupIdBooks {
public:
  virtual ~GroupIdBooks() = default;
  // Not owned; null: no book, no id taken.
  virtual void SetBasketCollection(const BasketCollectionPort *baskets) = 0;
  virtual void SetLiztCollection(const LiztCollectionPort *lists) = 0;
};

} // namespace qel
