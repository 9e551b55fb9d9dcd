/*
 * Drives the allocation store through delivered router messages and checks its maps, the orders,
 * and what the host was asked to show, save or send. Most tests build a text record or an element,
 * pass it to Deliver and then read Store(). State carries over between deliveries within a test,
 * so the order of the calls is part of what is tested. The tests cover the counters, text records,
 * deletes in both forms and account groups.
 */
#include <string>

#include <gtest/gtest.h>

#include "app/orders/MasterOrder.h"
#include "app/tools/allocations/testing/AllocationsFixture.h"
#include "platform/core/Clock.h"

namespace qel {
namespace {

// The helpers build the text records from their variable lines, so a test shows just the id, head
// and body lines that matter to it.
class AllocationTextRecordsTest : public ::testing::Test, public AllocationsFixture {
protected:
  static std::string OrderLines(const std::string &id, const std::string &head, const std::vector<std::string> &lines) {
    return Record("LCL_MSG_ALOC_OL", id, head, lines);
  }
  static std::string Shares(const std::string &id, const std::string &head, const std::vector<std::string> &lines) {
    return Record("LCL_MSG_ALOC_CS", id, head, lines);
  }
  // The third line is passed in whole, as it may hold the id alone or id, branch and trader. An
  // empty fourth leaves that line out, which is how an id-only delete looks.
  static std::string Delete(const std::string &third, const std::string &fourth) {
    std::string text = "DOV BR1 xxxx R 121626 1015\nLCL_MSG_ALOC_DEL 20261216\n" + third + "\n";
    if (!fourth.empty())
      text += fourth + "\n";
    return text;
  }
  // Counts the allocations under one id over all traders and branches, so 2 means the id is
  // shared.
  size_t CountText(const std::string &id) { return Store().TextAllocations().count(id); }
};

// A saved "16" makes the next text id 17. The saved "x9" does not read, so the other counter
// begins at 0 and hands out 1. Both are written back to the settings as soon as an id is taken.
TEST_F(AllocationTextRecordsTest, CountersStartFromTheSettingsAndIdsAreWrittenAtOnce) {
  host.settings = {{"AllocSequence", "16"}, {"AllocSequenceTypeX", "x9"}};
  EXPECT_EQ(Store().GetPrefix(), "TRD01");
  EXPECT_EQ(Store().GetAllocSequenceTypeX(), 0) << "an unreadable counter starts from 0";
  EXPECT_EQ(Store().NextSequence(false), "TRD01,17");
  EXPECT_EQ(Store().NextSequence(true), "BR1-WS01-1");
  EXPECT_EQ(host.settings["AllocSequence"], "17");
  EXPECT_EQ(host.settings["AllocSequenceTypeX"], "1");
  Store().LinkIds("TRD01,17", "BR1-WS01-1");
  Store().LinkIds("TRD01,17", "BR1-WS01-9");
  EXPECT_EQ(Store().TextToTypeX().at("TRD01,17"), "BR1-WS01-1") << "the first link stays";
}

// After a restart the settings may have lost the counters: the replay of
// the day's messages pulls them past every id this station used.
TEST_F(AllocationTextRecordsTest, ReceivedRecordsPullTheCountersForward) {
  struct Case {
    const char *id;
    const char *branch;
    int32_t expected;
  };
  // The cases run in order against one store, so each expected value includes the earlier ones:
  // 40, then 41, and 7 leaves it at 41.
  const Case cases[] = {
      {"TRD01,40", "BR1", 40},  {" TRD01 ,41", "BR1", 41}, {"TRD01,7", "BR1", 41}, // never back
      {"OTHER,90", "BR1", 41},  {"TRD01,95", "BR9", 41},                           // another station's
      {"TRD01,99x", "BR1", 41},                                                    // no number
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.id);
    Deliver(Shares(c.id, std::string(c.branch) + " JSMITH P  1", {"ACCT1 100"}));
    EXPECT_EQ(Store().GetAllocSequence(), c.expected);
  }
  EXPECT_EQ(host.settings["AllocSequence"], "41");

  // The number after this station's own prefix BR1-WS01 counts, so 12 moves the counter and 50
  // from BR1-WS02 does not. The next id is therefore 13.
  const std::string element = R"(<Allocation AllocID="BR1-WS01-12" Symbol="IBM" Br="BR1" Tr="JSMITH" AllocType="S">)"
                              R"(<AllocAcct Acct="A1" Qty="10" Ratio="1"/></Allocation>)";
  Deliver(element);
  Deliver(R"(<Allocation AllocID="BR1-WS02-50" Symbol="IBM" Br="BR1" Tr="JSMITH" AllocType="S"/>)");
  EXPECT_EQ(Store().GetAllocSequenceTypeX(), 12);
  EXPECT_EQ(Store().NextSequence(true), "BR1-WS01-13");
}

// Of five lines three find orders: one plain, one with a two-word symbol and one with a six-digit
// date. Sequence 99 has no order, and "2026121" has seven digits and is not read as a date.
TEST_F(AllocationTextRecordsTest, OrderLinesAttachTheirOrders) {
  DotOrder &ibm = Order("BR1", 12, "IBM", 100);
  DotOrder &option = Order("BR1", 13, "IBM JAN", 5);
  DotOrder &other = Order("BR1", 14, "MSFT", 100);
  // Set beforehand so that the check below can see it cleared.
  other.SetNumberText("0.01");
  Deliver(OrderLines("TRD01,5", "BR1 JSMITH P  3",
                     {"BR1 12 IBM 20261216", "BR1 13 IBM JAN 20261216", "BR1 14 MSFT 261216", "BR1 99 XYZ 20261216",
                      "BR1 15 IBM 2026121"}));
  ASSERT_EQ(CountText("TRD01,5"), 1u);
  // The reference stays good over the later deliveries, which add to the map but do not remove
  // this allocation.
  const CAllocation &allocation = *Store().TextAllocations().find("TRD01,5")->second;
  EXPECT_EQ(allocation.m_method, 'P');
  EXPECT_EQ(allocation.m_trader, "JSMITH");
  EXPECT_EQ(allocation.m_branch, "BR1");
  EXPECT_EQ(allocation.m_orders, (std::vector<DotOrder *>{&ibm, &option, &other}));
  EXPECT_EQ(ibm.GetMatchText(), "TRD01,5");
  EXPECT_EQ(other.GetMatchText(), "TRD01,5") << "a six-digit date finds the same order";
  EXPECT_EQ(other.GetNumberText(), "") << "the commission text goes";
  EXPECT_EQ(host.blotter.size(), 3u);
  EXPECT_EQ(ibm.GetAttachedEntryCount(), 1);
  EXPECT_EQ(ibm.GetAttachedEntry(0)->type, 'L');

  // Shares of the same allocation join it; those of another trader under the
  // same id make their own.
  Deliver(Shares("TRD01,5", "BR1 JSMITH P  2", {"ACCT1 60 0.01 REP1 1 NOEX", "ACCT2 40"}));
  // A share with quantity 0 still counts as a share, which brings the total to three.
  Deliver(Shares("TRD01,5", "BR1 JSMITH P  1", {"ACCT3 0"}));
  Deliver(Shares("TRD01,5", "BR1 ADOE P  1", {"ACCT9 100"}));
  EXPECT_EQ(allocation.m_shares.size(), 3u);
  EXPECT_EQ(CountText("TRD01,5"), 2u);
}

// The shares make the allocation without orders; the order lines then match it by id, trader and
// branch instead of making a second one.
TEST_F(AllocationTextRecordsTest, SharesBeforeOrderLinesMakeTheAllocationTheOrdersJoin) {
  DotOrder &order = Order("BR1", 12, "IBM", 100);
  Deliver(Shares("TRD01,6", "BR1 JSMITH S  1", {"ACCT1 100"}));
  Deliver(OrderLines("TRD01,6", "BR1 JSMITH S 1", {"BR1 12 IBM 20261216"}));
  ASSERT_EQ(CountText("TRD01,6"), 1u);
  const CAllocation &allocation = *Store().TextAllocations().find("TRD01,6")->second;
  EXPECT_EQ(allocation.m_shares.size(), 1u);
  EXPECT_EQ(allocation.m_orders, std::vector<DotOrder *>{&order});
}

// The cases are an element, a marker inside the second line, a marker on the first line, and an id
// without comma. None may create a text allocation or reach the blotter.
TEST_F(AllocationTextRecordsTest, OnlyTheSecondLineNamesTheRecord) {
  Order("BR1", 12, "IBM", 100);
  const std::vector<std::string> dropped = {
      // An element whose account happens to hold "_OL" stays an element.
      R"(<Allocation AllocID="X1_OL" Symbol="IBM"><AllocAcct Acct="ACC_CS"/></Allocation>)",
      "DOV BR1 xxxx R 121626 1015\nNOTE LCL_MSG_ALOC_OL 20261216\nTRD01,8\nBR1 JSMITH P 1\nBR1 12 IBM 20261216\n",
      "LCL_MSG_ALOC_OL 20261216\nTRD01,8\nBR1 JSMITH P 1\nBR1 12 IBM 20261216\n",
      OrderLines("TRD01 8", "BR1 JSMITH P 1", {"BR1 12 IBM 20261216"}), // the id has no comma
  };
  for (const std::string &text : dropped)
    Deliver(text);
  EXPECT_TRUE(Store().TextAllocations().empty());
  EXPECT_TRUE(host.blotter.empty());
  // The element was not lost: it went to the other map under its own id.
  EXPECT_EQ(Store().TypeXAllocations().count("X1_OL"), 1u);
}

// A line for one child allocates both children and their parent.
TEST_F(AllocationTextRecordsTest, ChildOrdersAllocateThroughTheirParent) {
  DotOrder &parentOrder = Order("BR1", 20, "IBM", 0);
  MasterOrder parent(parentOrder, &document);
  DotOrder &first = Order("BR1", 21, "IBM", 50);
  DotOrder &second = Order("BR1", 22, "IBM", 50);
  // The link is needed in both directions: the master lists its children, and each child leads
  // back to the master, which is the path ParentOrder follows.
  first.SetSlaveOrder(parent.FindOrAddSlave(first));
  second.SetSlaveOrder(parent.FindOrAddSlave(second));
  // With an expanded row the blotter receives the two children and not the parent.
  host.rows[&parentOrder] = AllocationHost::BlotterRow::kExpanded;
  Deliver(OrderLines("TRD01,9", "BR1 JSMITH P 1", {"BR1 21 IBM 20261216"}));
  const CAllocation &allocation = *Store().TextAllocations().find("TRD01,9")->second;
  EXPECT_EQ(allocation.m_orders, (std::vector<DotOrder *>{&first, &second}));
  EXPECT_EQ(parentOrder.GetMatchText(), "TRD01,9");
  EXPECT_EQ(second.GetMatchText(), "TRD01,9");
  EXPECT_EQ(host.blotter, (std::vector<DotOrder *>{&first, &second}));
  // The second child's line finds the parent allocated already.
  Deliver(OrderLines("TRD01,9", "BR1 JSMITH P 1", {"BR1 22 IBM 20261216"}));
  EXPECT_EQ(allocation.m_orders.size(), 2u);
}

// Two traders hold the same id, so the first deletes show what the store does when a record is
// ambiguous or incomplete.
TEST_F(AllocationTextRecordsTest, ADeleteRemovesOnlyTheAllocationItNamesExactly) {
  DotOrder &mine = Order("BR1", 12, "IBM", 100);
  DotOrder &theirs = Order("BR1", 13, "IBM", 100);
  Deliver(OrderLines("TRD01,5", "BR1 JSMITH P 1", {"BR1 12 IBM 20261216"}));
  Deliver(OrderLines("TRD01,5", "BR1 ADOE P 1", {"BR1 13 IBM 20261216"}));
  // No order has sequence 14, but the allocation is made from the head alone.
  Deliver(OrderLines("TRD01,7", "BR1 JSMITH P 1", {"BR1 14 IBM 20261216"}));

  // Each refusal leaves both allocations in place. In the third case the text after the id is just
  // "BR1" once trimmed, with no line feed to end a branch and trader line.
  const std::vector<std::string> refused = {
      Delete("TRD01,5", ""),                           // the id alone names two allocations
      Delete("TRD01,5 BR1 NOBODY", "BR1"),             // no allocation of that trader
      Delete("TRD01,5", "BR1"),                        // an id with a fourth line
      Delete("TRD01,5 BR1", "BR1"),                    // a branch without trader
      Delete("TRD01,1234567890123 BR1 JSMITH", "BR1"), // an id word over 15 characters
  };
  for (const std::string &text : refused)
    Deliver(text);
  EXPECT_EQ(CountText("TRD01,5"), 2u);

  // Branch and trader single out one of the two, and the other trader's order keeps its id.
  Deliver(Delete("TRD01,5 BR1 JSMITH", "BR1"));
  EXPECT_EQ(CountText("TRD01,5"), 1u);
  EXPECT_EQ(Store().TextAllocations().find("TRD01,5")->second->m_trader, "ADOE");
  EXPECT_EQ(mine.GetMatchText(), "");
  EXPECT_EQ(theirs.GetMatchText(), "TRD01,5");
  // One entry comes from the order lines and one from the delete.
  EXPECT_EQ(mine.GetAttachedEntryCount(), 2) << "the delete joins the order's history";

  // The same id-only record that was refused above now succeeds, as one allocation is left under
  // the id.
  Deliver(Delete("TRD01,5", ""));
  EXPECT_EQ(CountText("TRD01,5"), 0u) << "now the id alone names one";
  EXPECT_EQ(theirs.GetMatchText(), "");
}

// The order is on the lists of both allocations but carries the newer id, so deleting the first
// must not clear it.
TEST_F(AllocationTextRecordsTest, AnOrderAllocatedElsewhereKeepsItsNewAllocation) {
  DotOrder &order = Order("BR1", 12, "IBM", 100);
  Deliver(OrderLines("TRD01,5", "BR1 JSMITH P 1", {"BR1 12 IBM 20261216"}));
  Deliver(OrderLines("TRD01,6", "BR1 JSMITH P 1", {"BR1 12 IBM 20261216"}));
  Deliver(Delete("TRD01,5 BR1 JSMITH", "BR1"));
  EXPECT_EQ(CountText("TRD01,5"), 0u);
  EXPECT_EQ(order.GetMatchText(), "TRD01,6");
}

// The clock is fixed because the first line of a text delete holds New York time; 20:15 UTC in
// December is 15:15 there.
TEST_F(AllocationTextRecordsTest, DeletesGoToTheRouterInTheirLayouts) {
  plat::FakeClock clock;
  plat::SystemTime utc{};
  utc.wYear = 2026;
  utc.wMonth = 12;
  utc.wDay = 16;
  utc.wHour = 20; // 15:15 in New York
  utc.wMinute = 15;
  clock.SetUtc(utc);
  plat::ScopedClock scoped(clock);
  DotOrder &order = Order("BR7", 12, "IBM", 100);
  // The head starts with a blank, so the branch reads as empty and the delete has to take BR7 from
  // the order.
  Deliver(OrderLines("TRD01,5", " JSMITH P 1", {"BR7 12 IBM 20261216"}));
  const CAllocation *allocation = Store().TextAllocations().find("TRD01,5")->second.get();
  ASSERT_EQ(allocation->m_orders, std::vector<DotOrder *>{&order});

  // Sending does not change the store. The allocation stays until the delete comes back as a
  // received message.
  EXPECT_TRUE(Store().SendDelete(allocation));
  ASSERT_EQ(host.sent.size(), 1u);
  EXPECT_EQ(host.sent[0].destination, "AWY");
  EXPECT_EQ(host.sent[0].type, 'L');
  EXPECT_EQ(host.sent[0].body, "DOV BR1 xxxx R 121626 1515\nLCL_MSG_ALOC_DEL 20261216\nTRD01,5 BR7 JSMITH\nBR1\n")
      << "an allocation without branch names its first order's";
  EXPECT_TRUE(Store().TextAllocations().count("TRD01,5")) << "only the echo deletes";

  // A non-zero result stands for a failed send. The text delete then shows a box, while a null
  // allocation fails without adding one.
  host.sendResult = 2;
  EXPECT_FALSE(Store().SendDelete(allocation));
  EXPECT_EQ(host.boxes,
            std::vector<std::string>{"You are not hooked up to the server.  Error sending Allocation Delete."});
  EXPECT_FALSE(Store().SendDelete(nullptr));

  // No accounts are needed here: an element without Append is complete and stored at once.
  Deliver(R"(<Allocation AllocID="BR1-WS01-3" Symbol="IBM" Br="BR1" Tr="ADOE" AllocType="S"/>)");
  const TypeXAllocation *typeX = Store().TypeXAllocations().find("BR1-WS01-3")->second.get();
  EXPECT_FALSE(Store().SendTypeXDelete(typeX));
  host.sendResult = 0;
  EXPECT_TRUE(Store().SendTypeXDelete(typeX));
  EXPECT_EQ(host.sent.back().destination, "ALLOC");
  EXPECT_EQ(host.sent.back().type, 'X');
  // Tr is JSMITH although the allocation's trader is ADOE, so the delete does not repeat the
  // allocation's own trader.
  EXPECT_EQ(host.sent.back().body, R"(<Allocation AllocID="BR1-WS01-3" Br="BR1" Del="Y" Tr="JSMITH" />)");
  EXPECT_EQ(host.boxes.size(), 1u) << "the dialect delete shows no box";
}

// Follows one master account through replace, append, replace and removal on the same store.
TEST_F(AllocationTextRecordsTest, AccountGroupsReplaceAppendAndRemove) {
  host.customerChoices = {"SUB1", "SUB3", "OTHER"};
  // SUBA holds several accounts parted by blanks. Without Append the list replaces the one held;
  // with Append="Y" it is added to it, giving SUB1, SUB2 and SUB3.
  Deliver(R"(<AllocAcctGrp MSTR="M1" SUBA="SUB1 SUB2"/>)");
  Deliver(R"(<AllocAcctGrp MSTR="M1" SUBA="SUB3" Append="Y"/>)");
  EXPECT_EQ(Store().GetSubAccountCount("M1"), 3);
  EXPECT_EQ(Store().GetSubAccount("M1", 2), "SUB3");
  // The index starts at 0, so 3 is past the end; that and an unknown master both give an empty
  // string.
  EXPECT_EQ(Store().GetSubAccount("M1", 3), "");
  EXPECT_EQ(Store().GetSubAccount("M9", 0), "");
  EXPECT_TRUE(Store().IsMasterAccount("M1"));
  EXPECT_TRUE(Store().Contains("SUB2"));
  // Accounts that became sub-accounts leave the customer choices, and a name in no group stays.
  EXPECT_EQ(host.customerChoices, std::set<std::string>{"OTHER"});

  Deliver(R"(<AllocAcctGrp MSTR="M1" SUBA="SUB4"/>)");
  EXPECT_EQ(Store().GetSubAccountCount("M1"), 1);
  // A master without SUBA removes the group.
  Deliver(R"(<AllocAcctGrp MSTR="M1"/>)");
  EXPECT_FALSE(Store().IsMasterAccount("M1"));
  EXPECT_TRUE(Store().Contains("SUB1")) << "sub-accounts stay known";
  // An element without a master and one that does not parse change nothing, so neither sub-account
  // becomes known.
  Deliver(R"(<AllocAcctGrp SUBA="SUB5"/>)");
  Deliver(R"(<AllocAcctGrp MSTR="M2" SUBA="SUB6")"); // not well formed
  EXPECT_FALSE(Store().Contains("SUB5"));
  EXPECT_FALSE(Store().Contains("SUB6"));
}

} // namespace
} // namespace qel
