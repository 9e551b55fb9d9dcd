#pragma once
// The customer choice of an option position analytics window: which option
// customer and equity customer its two boxes settle on when they are
// filled, and the positions key under which the option position store
// merges the two customers. Pure rules; the window reads its boxes, asks
// these and shows the answer.
#include <iosfwd>
#include <optional>
#include <string>

namespace qel {

// What the boxes hold when they are filled.
struct AnalyticsCustomerBoxes {
  // The window's opening choice (used once, then emptied by the window);
  // empty when it was opened without one.
  std::string initialOption{};
  std::string initialEquity{};
  // Each box's selected item; none without a selection.
  std::optional<std::string> selectedOption{};
  std::optional<std::string> selectedEquity{};
  // "DefaultOptionCustomer" of section "Input".
  std::string defaultOptionCustomer{};
  // Each box's first item; empty for an empty box.
  std::string firstOption{};
  std::string firstEquity{};
};

struct AnalyticsCustomers {
  std::string option;
  std::string equity;
  // The opening choice was taken (the window empties it).
  bool initialTaken = false;
  bool operator==(const AnalyticsCustomers &) const = default;
};
void PrintTo(const AnalyticsCustomers &customers, std::ostream *os);

// An opening option customer wins (its equity customer, else itself); else
// each box's selection, and for a box without one the default option
// customer, which then stands for both, or else the box's first item.
AnalyticsCustomers ChooseAnalyticsCustomers(const AnalyticsCustomerBoxes &boxes);

// The option customer, "___" and the equity customer when an equity
// customer is chosen and differs; else empty (the option customer alone).
std::string AnalyticsPositionsKey(const std::string &optionCustomer, const std::string &equityCustomer);

} // namespace qel
