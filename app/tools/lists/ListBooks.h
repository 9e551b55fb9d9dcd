#pragma once
// The day's order lists and order-list groups as their readers see them
// (the blotter's rows and actions, the list commands, the order bar's list
// chooser): each null before its start-up step makes it and after its close.
namespace qel {

class LiztCollection;
class OrderListCollection;

class ListBooks {
public:
  virtual ~ListBooks() = default;
  virtual LiztCollection *Lizts() = 0;
  virtual OrderListCollection *OrderLists() = 0;
};

} // namespace qel
