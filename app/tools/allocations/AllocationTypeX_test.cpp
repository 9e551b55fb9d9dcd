/*
 * Feeds allocation messages to the store and checks what they leave on the orders, in the customer
 * positions and in the host's records. Element writes the XML text, Deliver hands it in, and Fills
 * and BookedFills read the result back from the order side and the position side. Fills are
 * compared in booking order, because the split moves its starting account on from order to order.
 */
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/tools/allocations/testing/AllocationsFixture.h"

namespace qel {
namespace {

class AllocationTypeXTest : public ::testing::Test, public AllocationsFixture {
protected:
  // Text, not numbers, so that a test can write values that do not read, such as "abc", into the
  // attributes.
  struct Account {
    std::string acct;
    std::string qty;
    std::string ratio;
  };
  // An "Allocation" element as the blotter writes it.
  static std::string Element(const std::string &id, const std::string &type, const std::vector<Account> &accounts,
                             const std::vector<DotOrder *> &orders, const std::string &extra = "") {
    std::string text = "<Allocation AllocID=\"" + id + "\" Symbol=\"IBM\" Br=\"BR1\" Tr=\"JSMITH\" AllocType=\"" +
                       type + "\"" + extra + ">";
    for (const Account &a : accounts) {
      text += "<AllocAcct Acct=\"" + a.acct + "\"";
      if (!a.qty.empty())
        text += " Qty=\"" + a.qty + "\"";
      text += " Ratio=\"" + a.ratio + "\" Rep=\"R1\" CommType=\"CPS\" Comm=\"0.01\"/>";
    }
    for (DotOrder *order : orders)
      text += "<Order Name=\"" + order->GetOrderKey() + "\"/>";
    return text + "</Allocation>";
  }

  // The quantities each order gave each account, in booking order.
  static std::vector<std::pair<std::string, int32_t>> Fills(DotOrder &order) {
    std::vector<std::pair<std::string, int32_t>> fills;
    for (int32_t i = 0; i < order.GetAllocationEntryCount(); ++i)
      fills.emplace_back(order.GetAllocationEntry(i)->account, order.GetAllocationEntry(i)->quantity);
    return fills;
  }

  // Counts fills, not shares. Zero stands alike for an unknown customer, a symbol without a
  // position and a position without fills.
  size_t BookedFills(const std::string &account, const std::string &symbol) {
    CustomerPosition *position = positions.positions.FindCustomer(account.c_str());
    CustomerPositionItem *item = position ? position->FindItem(symbol) : nullptr;
    return item ? item->CountAllocations() : 0;
  }
};

using Fill = std::pair<std::string, int32_t>;

// 33.33 percent of 100 is cut to 33 for each of three accounts, which books 99 and leaves one
// share over. Halves of 101 are 50.5, cut to 50 each, and the odd share follows as a fill of its
// own instead of being added to A's 50; 99 gives 49 each, and this time B gets the odd one.
TEST_F(AllocationTypeXTest, PercentagesSplitEachOrderAndLeaveWhatDoesNotDivide) {
  struct Case {
    const char *name;
    std::vector<Account> accounts;
    std::vector<int32_t> executed;
    std::vector<std::vector<Fill>> fills; // per order
  };
  const Case cases[] = {
      {"thirds leave one share",
       {{"A", "", "33.33"}, {"B", "", "33.33"}, {"C", "", "33.33"}},
       {100},
       {{{"A", 33}, {"B", 33}, {"C", 33}}}},
      // The odd share goes to the first account whose exact part it rounded
      // away; the next order starts one account past where the last stopped.
      {"halves of an odd order",
       {{"A", "", "50"}, {"B", "", "50"}},
       {101, 99},
       {{{"A", 50}, {"B", 50}, {"A", 1}}, {{"A", 49}, {"B", 49}, {"B", 1}}}},
      {"an unexecuted order moves nothing", {{"A", "", "60"}, {"B", "", "40"}}, {0, 10}, {{}, {{"A", 6}, {"B", 4}}}},
  };
  // The cases share one store, so the running number keeps order keys and allocation ids apart:
  // the first case uses 101, the second 102 and 103, and the id takes the last number used.
  int32_t sequence = 100;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<DotOrder *> orders;
    for (int32_t executed : c.executed)
      orders.push_back(&Order("BR1", ++sequence, "IBM", executed));
    const std::string id = "BR9-WS01-" + std::to_string(sequence);
    Deliver(Element(id, "P", c.accounts, orders));
    for (size_t i = 0; i < orders.size(); ++i)
      EXPECT_EQ(Fills(*orders[i]), c.fills[i]) << "order " << i;
  }
}

// A's 60 and B's 40 are spread over two orders of 50, so each order gives 30 and 20. The second
// order starts at B, which changes the sequence of its entries but not the amounts.
TEST_F(AllocationTypeXTest, SharesFollowTheirQuantitiesAndAreBookedIntoThePositions) {
  DotOrder &first = Order("BR1", 12, "IBM", 50);
  DotOrder &second = Order("BR1", 13, "IBM", 50);
  Deliver(Element("BR1-WS02-4", "S", {{"A", "60", "0.6"}, {"B", "40", "0.4"}}, {&first, &second}));
  EXPECT_EQ(Fills(first), (std::vector<Fill>{{"A", 30}, {"B", 20}}));
  EXPECT_EQ(Fills(second), (std::vector<Fill>{{"B", 20}, {"A", 30}}));
  EXPECT_DOUBLE_EQ(first.GetAllocationEntry(0)->ratio, 0.6);
  EXPECT_EQ(first.GetAllocationEntry(0)->text3, "CPS");
  EXPECT_EQ(first.GetTypeXAllocationId(), "BR1-WS02-4");
  EXPECT_FALSE(first.HasSeveralAllocationParts());
  EXPECT_EQ(BookedFills("A", "IBM"), 2u);
  EXPECT_EQ(BookedFills("B", "IBM"), 2u);
  EXPECT_EQ(host.refreshed, (std::map<std::string, bool>{{"A", true}, {"B", true}, {"HOUSE", true}}));
  // The windows are told once per message, not once per order or fill.
  EXPECT_EQ(host.allocationsChanged, 1);
  EXPECT_EQ(host.traced, (std::vector<char>{'X', 'X'}));
}

// Nothing may be split while a part is missing, since the shares depend on the accounts of both
// parts. Part two comes first and only waits; part one completes the pair and starts the split
// over both orders.
TEST_F(AllocationTypeXTest, APartedAllocationIsSplitOnceItsLastPartArrives) {
  DotOrder &first = Order("BR1", 12, "IBM", 50);
  DotOrder &second = Order("BR1", 13, "IBM", 50);
  const std::string partTwo = Element("BR1-WS02-5", "S", {{"B", "40", "0.4"}}, {&second}, " Append=\"2OF2\"");
  const std::string partOne = Element("BR1-WS02-5", "S", {{"A", "60", "0.6"}}, {&first}, " Append=\"1OF2\"");
  Deliver(partTwo);
  EXPECT_EQ(first.GetAllocationEntryCount() + second.GetAllocationEntryCount(), 0);
  EXPECT_EQ(host.allocationsChanged, 0);
  Deliver(partTwo); // a repeat
  // Parts outside the total, and totals out of bounds, are refused whole.
  Deliver(Element("BR1-WS02-5", "S", {{"Z", "1", "1"}}, {}, " Append=\"0OF2\""));
  Deliver(Element("BR1-WS02-5", "S", {{"Z", "1", "1"}}, {}, " Append=\"3OF2\""));
  // 1001 is just over kMaxParts.
  Deliver(Element("BR1-WS02-6", "S", {{"Z", "1", "1"}}, {}, " Append=\"1OF1001\""));
  Deliver(partOne);
  // Repeated after the split: the fills and the single change notice below show that a finished
  // allocation is not split again.
  Deliver(partOne);
  ASSERT_EQ(Store().TypeXAllocations().count("BR1-WS02-5"), 1u);
  EXPECT_EQ(Store().TypeXAllocations().count("BR1-WS02-6"), 0u);
  const TypeXAllocation &allocation = *Store().TypeXAllocations().find("BR1-WS02-5")->second;
  EXPECT_EQ(allocation.m_accounts.size(), 2u);
  EXPECT_EQ(allocation.m_orders, (std::vector<DotOrder *>{&second, &first}));
  // B's part came first: the split starts there.
  EXPECT_EQ(Fills(second), (std::vector<Fill>{{"B", 20}, {"A", 30}}));
  EXPECT_EQ(Fills(first), (std::vector<Fill>{{"A", 30}, {"B", 20}}));
  EXPECT_EQ(host.allocationsChanged, 1);
  EXPECT_TRUE(first.HasSeveralAllocationParts());
  EXPECT_EQ(first.GetAllocationFlag(), 0);
}

// The ratios fail in different ways: no number, below zero, above 100 percent, too large for a
// double. The deliveries share one id, and a single accepted one would leave the store not empty.
TEST_F(AllocationTypeXTest, NumbersThatDoNotReadRefuseTheElement) {
  DotOrder &order = Order("BR1", 12, "IBM", 50);
  for (const char *ratio : {"abc", "-1", "101", "1e400"}) {
    SCOPED_TRACE(ratio);
    Deliver(Element("BR1-WS02-7", "P", {{"A", "", ratio}}, {&order}));
  }
  Deliver(Element("BR1-WS02-7", "S", {{"A", "-5", "1"}}, {&order}));
  Deliver(Element("BR1-WS02-7", "S", {{"A", "5", "1"}}, {&order}, " TotQty=\"x\""));
  EXPECT_TRUE(Store().TypeXAllocations().empty());
  EXPECT_EQ(order.GetAllocationEntryCount(), 0);
  // A refused element does not even attach the order, so the numbers have to be read before an
  // order is touched.
  EXPECT_EQ(order.GetAttachedEntryCount(), 0);
}

TEST_F(AllocationTypeXTest, ADeleteTakesTheFillsBackOutOfThePositions) {
  DotOrder &order = Order("BR1", 12, "IBM", 50);
  Deliver(Element("BR1-WS02-8", "S", {{"A", "30", "0.6"}, {"B", "20", "0.4"}}, {&order}));
  ASSERT_EQ(BookedFills("A", "IBM"), 1u);
  // Cleared so that the three entries counted at the end come from the deletes alone.
  host.refreshed.clear();
  Deliver(R"(<Allocation AllocID="BR1-WS02-99" Br="BR1" Del="Y" Tr="X" />)");
  EXPECT_EQ(host.allocationsChanged, 1) << "an unknown id refreshes nothing";
  Deliver(R"(<Allocation AllocID="BR1-WS02-8" Br="BR1" Del="Y" Tr="X" />)");
  EXPECT_TRUE(Store().TypeXAllocations().empty());
  EXPECT_EQ(BookedFills("A", "IBM"), 0u);
  EXPECT_EQ(BookedFills("B", "IBM"), 0u);
  EXPECT_EQ(order.GetTypeXAllocationId(), "");
  EXPECT_EQ(host.allocationsChanged, 2);
  EXPECT_EQ(host.refreshed.size(), 3u);
}

// A ChgCust element moves the order from OLD1 to NEW1. The name NOSUCH matches no order and must
// not keep the known one from being moved.
TEST_F(AllocationTypeXTest, AChangeOfCustomerMovesTheOrdersOnce) {
  DotOrder &order = Order("BR1", 12, "IBM", 50, "OLD1");
  const std::string change = R"(<Allocation AllocID="BR1-WS01-30" Symbol="IBM" Br="BR1" Tr="JSMITH" AllocType="S")"
                             R"( ChgCust="Y" PrevCust="OLD1"><AllocAcct Acct="NEW1" Comm="12.5" CommType="Total"/>)"
                             "<Order Name=\"" +
                             order.GetOrderKey() + "\"/><Order Name=\"NOSUCH\"/></Allocation>";
  Deliver(change);
  EXPECT_EQ(order.GetAccount(), "NEW1");
  EXPECT_EQ(order.GetNumberText(), "12.5");
  ASSERT_EQ(host.accountChanges.size(), 1u);
  EXPECT_EQ(host.accountChanges[0].second, "OLD1");
  // The id carries this station's own branch and station, so its 30 pulls the dialect counter
  // forward.
  EXPECT_EQ(Store().GetAllocSequenceTypeX(), 30);
  EXPECT_EQ(host.allocationsChanged, 1);
  // Set back by hand, since a second application would otherwise leave the same NEW1 and go
  // unnoticed.
  order.SetAccount("OLD1");
  Deliver(change);
  EXPECT_EQ(order.GetAccount(), "OLD1") << "an id applied once is not applied again";
  EXPECT_EQ(host.allocationsChanged, 1);
}

} // namespace
} // namespace qel
