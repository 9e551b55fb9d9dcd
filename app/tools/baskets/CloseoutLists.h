#pragma once
// Where a customer P/L window's close-out list is filed: among the day's
// order lists, shown in the List Analysis window, which sends the parents'
// child orders on its next tick. Offered by the module that keeps the list
// commands.
namespace qel {

class NeutralizeListSink;

class CloseoutListsSource {
public:
  virtual ~CloseoutListsSource() = default;
  // Null: the station keeps no order lists.
  virtual NeutralizeListSink *CloseoutLists() = 0;
};

} // namespace qel
