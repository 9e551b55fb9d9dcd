// The customers an analytics window settles on, and the key that merges an
// option customer with an equity customer.
#include "app/positions/windows/OptionAnalyticsChoice.h"

#include <gtest/gtest.h>

#include <string>

namespace qel {
namespace {

// Each case sets only the fields it is about; the others keep the defaults of
// AnalyticsCustomerBoxes, so they count as no text and no selection.
TEST(OptionAnalyticsChoice, TheOpeningChoiceThenTheSelectionsThenTheDefaultThenTheFirstItems) {
  struct Case {
    const char *name;
    AnalyticsCustomerBoxes boxes;
    AnalyticsCustomers chosen;
  };
  // The order of precedence is pinned by rows that hold a losing value as well: X and Y are
  // selected yet OPT1 wins, and A is selected yet D wins because the equity box has no selection.
  const Case cases[] = {
      {"opening option customer alone: equity the same",
       {.initialOption = "OPT1", .selectedOption = "X", .selectedEquity = "Y"},
       {.option = "OPT1", .equity = "OPT1", .initialTaken = true}},
      {"opening pair", {.initialOption = "OPT1", .initialEquity = "EQ1"}, {"OPT1", "EQ1", true}},
      {"an opening equity customer alone is no opening choice",
       {.initialEquity = "EQ1", .selectedOption = "A", .selectedEquity = "B"},
       {"A", "B", false}},
      {"both selected",
       {.selectedOption = "A", .selectedEquity = "B", .defaultOptionCustomer = "D"},
       {"A", "B", false}},
      {"nothing selected: the default for both",
       {.defaultOptionCustomer = "D", .firstOption = "F", .firstEquity = "G"},
       {"D", "D", false}},
      {"equity unselected: the default stands for both",
       {.selectedOption = "A", .defaultOptionCustomer = "D"},
       {"D", "D", false}},
      {"option unselected, equity selected", {.selectedEquity = "B", .defaultOptionCustomer = "D"}, {"D", "B", false}},
      {"no default: the first items", {.firstOption = "F", .firstEquity = "G"}, {"F", "G", false}},
      {"empty boxes, no default", {}, {"", "", false}},
  };
  // The defaulted operator== compares initialTaken along with both names, and gtest prints a
  // mismatch through PrintTo, with the case name to tell which row failed.
  for (const Case &c : cases)
    EXPECT_EQ(ChooseAnalyticsCustomers(c.boxes), c.chosen) << c.name;
}

// An equal and an empty equity customer must both give the empty key.
TEST(OptionAnalyticsChoice, OnlyADifferentEquityCustomerMakesAMergedKey) {
  EXPECT_EQ(AnalyticsPositionsKey("OPT1", "EQ1"), "OPT1___EQ1");
  EXPECT_EQ(AnalyticsPositionsKey("OPT1", "OPT1"), "");
  EXPECT_EQ(AnalyticsPositionsKey("OPT1", ""), "");
}

} // namespace
} // namespace qel
