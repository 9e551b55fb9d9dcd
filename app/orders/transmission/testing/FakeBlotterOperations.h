#pragma once
// Tests: the blotter's business logic as the document's commands see it. The
// selection and the pair flags are public fields; the street fill applies the
// Shift rule over the selection through the desk set on it, and every call is
// recorded.
#include <string>
#include <vector>

#include "app/orders/transmission/BlotterOperations.h"

namespace qel {

class FakeBlotterOperations : public BlotterOperations {
public:
  struct Allocation {
    std::string branch;
    std::string side;
    std::string symbol;
    bool operator==(const Allocation &) const = default;
  };

  void FillOnTheStreet(bool shiftDown) override {
    fills.push_back(shiftDown);
    if (desk)
      FillSelectionOnTheStreet(selection, shiftDown, *desk);
  }
  void SendAllocation(const std::string &branch, const std::string &side, const std::string &symbol) override {
    allocations.push_back({branch, side, symbol});
  }
  void PairAction(PairActionKind action) override { pairActions.push_back(action); }
  PairSelection GetPairSelection() override { return pairs; }
  bool SendCustomerChange(DotOrder &order, const std::string &customer, const std::string &, const std::string &,
                          const std::string &, const std::string &, const std::string &openClose) override {
    customerChanges.push_back({&order, customer, openClose});
    return true;
  }

  StreetFillDesk *desk = nullptr;
  std::vector<DotOrder *> selection;
  PairSelection pairs;
  std::vector<bool> fills; // the Shift state of each street fill
  std::vector<Allocation> allocations;
  std::vector<PairActionKind> pairActions;
  struct CustomerChange {
    DotOrder *order;
    std::string customer;
    std::string openClose;
    bool operator==(const CustomerChange &) const = default;
  };
  std::vector<CustomerChange> customerChanges;
};

} // namespace qel
