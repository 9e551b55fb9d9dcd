#pragma once
// What the document's commands ask of the blotter's business logic beyond
// the order actions of OrderBlotter: the street fill of the selection, the
// allocation dialogs and the actions on selected pair rows. The blotter's
// logic implements it and offers it to the modules connected after it
// (ModuleContext::Provide<BlotterOperations>); a station without it leaves
// the commands that need it greyed. Tests hand the fake of
// testing/FakeBlotterOperations.h.
//
// The street fill goes back to the document: the blotter hands the selected
// orders to the StreetFillDesk, which shows the fill ticket.
#include <string>
#include <utility>
#include <vector>

namespace qel {

class DotOrder;

// What the blotter calls back for a street fill (the document answers).
class StreetFillDesk {
public:
  virtual ~StreetFillDesk() = default;
  // One ticket for the set (several orders: one "<MULTIPLE>" ticket); the
  // desk takes the set. 1 when a ticket was shown, else 0.
  virtual int FillOnTheStreet(std::vector<DotOrder *> orders) = 0;
  // One ticket for the order; 1 when it was shown or nothing was left to
  // fill, 0 when refused or without an order.
  virtual int FillOneOnTheStreet(DotOrder *order) = 0;
};

// The Shift rule of the street fill: with Shift held, one ticket per order in
// turn (an order with nothing left shows none); otherwise one for the set.
inline void FillSelectionOnTheStreet(std::vector<DotOrder *> selection, bool shiftDown, StreetFillDesk &desk) {
  if (!shiftDown) {
    desk.FillOnTheStreet(std::move(selection));
    return;
  }
  for (DotOrder *order : selection)
    desk.FillOneOnTheStreet(order);
}

// The actions on the selected pair rows, by the numbers the pair commands
// pass.
enum class PairActionKind : int {
  kPause = 0,
  kUnpause = 1,
  kStop = 2,       // stopped with the reason "Update status"
  kShowDetail = 3, // the "Pairs Detail - " window of each pair
};

// The blotter's selection as the pair commands test it.
struct PairSelection {
  bool hasSelection = false;
  // Every selected row is a pair row whose pair the session's pair
  // collection holds.
  bool allPairRows = false;
  // ... and at least one of those pairs has been activated.
  bool oneActivated = false;
  bool operator==(const PairSelection &) const = default;
};

class BlotterOperations {
public:
  virtual ~BlotterOperations() = default;
  // The street fill of the selected orders by the Shift rule above, through
  // the document's StreetFillDesk.
  virtual void FillOnTheStreet(bool shiftDown) = 0;
  // The allocation dialogs preset with the branch (empty: none), the side
  // text and the symbol; on OK the allocation messages.
  virtual void SendAllocation(const std::string &branch, const std::string &side, const std::string &symbol) = 0;
  // Acts on each selected pair row.
  virtual void PairAction(PairActionKind action) = 0;
  virtual PairSelection GetPairSelection() = 0;
  // The blotter's customer change of one order: its "<CUSTCHG" element or
  // its account-change text, as the change-customer dialog sends it. True
  // when the change left; false when it was refused or could not be sent.
  virtual bool SendCustomerChange(DotOrder &order, const std::string &customer, const std::string &basis,
                                  const std::string &rep, const std::string &commission,
                                  const std::string &extraCustomer, const std::string &openClose) = 0;
};

} // namespace qel
