/*
 * Checks order, report and pair topics against a station fixture, mostly by reading a path such as
 * "Order", key, "ExQuan" and in places by calling a leaf topic directly. An order's changes reach
 * its topic when NotifyOrderChange is followed by a run of the loop, while a pair topic looks at
 * its pair from the root's OnTimer. Tests about change take a property's sequence number first,
 * alter the order or pair, deliver the notice or timer, and compare again. The others compare the
 * value read with the expected text, integer or double.
 */
#include "app/automation/rtd/RtdOrderTopics.h"

#include <gtest/gtest.h>

#include "app/automation/rtd/testing/RtdStationFixture.h"
#include "app/tools/pairs/testing/WavePairs.h"

namespace qel::rtd {
namespace {

using OrderTopics = RtdStationFixture;

TEST_F(OrderTopics, ValuesOfAnOrderBeforeAndAfterItsFills) {
  DotOrder &order = Order(4, "ACC1", "BUY", "IBM", 500);
  order.SetRoute("NYSE");
  order.SetCustomerExtra("S-ST1 CX-TAG1 G-A12");
  const std::string key = order.GetOrderKey();
  EXPECT_EQ(Read({"Order", key, "Quantity"}), Int(500));
  // A count of zero reads as empty text and not as the integer 0, so the three execution values
  // stay blank before the first fill while the leaves quantity shows 500.
  EXPECT_EQ(Read({"Order", key, "ExQuan"}), Text(""));
  EXPECT_EQ(Read({"Order", key, "ExPrice"}), Text(""));
  EXPECT_EQ(Read({"Order", key, "CxlQuan"}), Text(""));
  EXPECT_EQ(Read({"Order", key, "LvsQuan"}), Int(500));
  // The tag is the CX- item among the space-separated items of the customer extra, without its
  // prefix.
  EXPECT_EQ(Read({"Order", key, "CXTag"}), Text("TAG1"));
  // Both the topic word and the property word match in any case.
  EXPECT_EQ(Read({"order", key, "side"}), Text("BUY"));
  EXPECT_EQ(Read({"Order", key, "Account"}), Text("ACC1"));
  // A negative number given as text is taken as the property index itself; -13 is kAccount2, which
  // shows the account as well.
  EXPECT_EQ(Read({"Order", key, "-13"}), Text("ACC1"));
  EXPECT_EQ(Read({"Order", key, "OrderName"}), Text(key));
  EXPECT_EQ(Read({"Order", key, "Route"}), Text("NYSE"));
  Fill(order, 100000, 200, 10.00);
  Fill(order, 100100, 100, 10.30);
  EXPECT_EQ(Read({"Order", key, "ExQuan"}), Int(300));
  RtdValue price = Read({"Order", key, "ExPrice"});
  ASSERT_EQ(price.kind, RtdValue::Kind::Double);
  // The price is weighted by quantity: (200 * 10.00 + 100 * 10.30) / 300 = 3030 / 300 = 10.1.
  EXPECT_NEAR(price.number, 10.1, 1e-9);
  EXPECT_EQ(Read({"Order", key, "LvsQuan"}), Int(200));
  // Without the item the tag is empty; unknown words and positive indexes
  // give empty text; the help text lists the words.
  order.SetCustomerExtra("S-ST1");
  EXPECT_EQ(Read({"Order", key, "CXTag"}), Text(""));
  EXPECT_EQ(Read({"Order", key, "Nonsense"}), Text(""));
  RtdValue help = Read({"Order", key, "?"});
  // Searching backwards from position 0 can match at the start alone, so this is a prefix test.
  EXPECT_EQ(help.text.rfind("chose one of: Symbol, Side, Quantity, Price, Account, ExQuan", 0), 0u) << help.text;
  EXPECT_LE(help.text.size(), 255u);
}

TEST_F(OrderTopics, AnUnknownNameStaysEmptyUntilTheOrderExists) {
  // A separate collection yields the key that order number 9 will have, without the station
  // knowing such an order yet. The assertion on the key further down confirms that both
  // collections form it alike.
  DotOrderCollectionImpl elsewhere(orderHost);
  const std::string key = elsewhere.AddNewOrder("ABC", 9, 240115, "DAY", nullptr)->GetOrderKey();
  EXPECT_EQ(Read({"Order", key, "Symbol"}), Text(""));
  RTD_OrderTopic *topic = dynamic_cast<RTD_OrderTopic *>(Leaf({"Order", key}));
  ASSERT_NE(topic, nullptr);
  EXPECT_EQ(topic->GetOrder(), nullptr);
  DotOrder &order = Order(9, "ACC1", "SL", "MSFT", 100);
  ASSERT_EQ(order.GetOrderKey(), key);
  // Reading is what makes the unbound topic look again; the same topic object then holds the
  // order, so a client need not reconnect.
  EXPECT_EQ(Read({"Order", key, "Symbol"}), Text("MSFT"));
  EXPECT_EQ(topic->GetOrder(), &order);
}

TEST_F(OrderTopics, AFinishedOrderIsWatchedOnlyWhenFoundByName) {
  DotOrder &done = Order(5, "ACC1", "BUY", "IBM", 100);
  Fill(done, 93000, 100, 20);
  RTD_Topic *slot = Leaf({"Order", "1"});
  auto *bound = dynamic_cast<RTD_OrderTopic *>(slot);
  ASSERT_NE(bound, nullptr);
  EXPECT_EQ(bound->GetOrder(), &done); // the root filled its free slot
  // There is nothing left to fill, so binding through SetOrder leaves the topic unwatched; the
  // lookup by name below does watch the same finished order.
  EXPECT_FALSE(bound->IsAttached());
  auto *named = dynamic_cast<RTD_OrderTopic *>(Leaf({"Order", "later"}));
  ASSERT_NE(named, nullptr);
  named->SetName(done.GetOrderKey());
  RtdValue value;
  named->GetPropData(RTD_OrderTopic::kExQuan, value);
  EXPECT_EQ(value, Int(100));
  EXPECT_TRUE(named->IsAttached());
}

TEST_F(OrderTopics, OneChangeNoticeTakesOneNumberForAllItChanged) {
  DotOrder &order = Order(6, "ACC1", "BUY", "IBM", 500);
  order.SetRoute("NYSE");
  const std::string key = order.GetOrderKey();
  Read({"Order", key, "Route"});
  auto *topic = dynamic_cast<RTD_OrderTopic *>(Leaf({"Order", key}));
  ASSERT_NE(topic, nullptr);
  ASSERT_TRUE(topic->IsAttached());
  orders.NotifyOrderChange(order.GetOrderData()); // first look: the route is new
  // The notice is queued, so the topic's numbers move during this run of the loop and must be read
  // after it. This first round sets the baseline for the comparisons below.
  loop.RunPending();
  const int before = topic->GetPropSeqNum(RTD_OrderTopic::kRoute);
  const int symbolSeq = topic->GetPropSeqNum(RTD_OrderTopic::kSymbol);
  order.SetRoute("ARCA");
  order.SetCancelledQuantity(100);
  orders.NotifyOrderChange(order.GetOrderData());
  loop.RunPending();
  const int route = topic->GetPropSeqNum(RTD_OrderTopic::kRoute);
  EXPECT_GT(route, before);
  // The route and the cancelled quantity changed before a single notice, so both carry the same
  // number.
  EXPECT_EQ(topic->GetPropSeqNum(RTD_OrderTopic::kCxlQuan), route);
  EXPECT_LT(topic->GetPropSeqNum(RTD_OrderTopic::kLvsQuan), route); // leaves follow executions only
  EXPECT_EQ(topic->GetPropSeqNum(RTD_OrderTopic::kSymbol), symbolSeq);
  Fill(order, 100000, 50, 10);
  orders.NotifyOrderChange(order.GetOrderData());
  loop.RunPending();
  EXPECT_GT(topic->GetPropSeqNum(RTD_OrderTopic::kLvsQuan), route);
  // A fill moves the execution numbers and leaves the route's number where the earlier notice put
  // it.
  EXPECT_EQ(topic->GetPropSeqNum(RTD_OrderTopic::kRoute), route);
  // Nothing changed: no new number.
  const int quiet = manager->GetSeqNum();
  orders.NotifyOrderChange(order.GetOrderData());
  loop.RunPending();
  // Comparing the manager's own counter shows that no topic took a number, which is stronger than
  // checking one property.
  EXPECT_EQ(manager->GetSeqNum(), quiet);
}

TEST_F(OrderTopics, AChangeMakesTheRelatedOrdersTopicsLookToo) {
  DotOrder &first = Order(7, "ACC1", "BUY", "IBM", 500);
  DotOrder &second = Order(8, "ACC1", "BUY", "IBM", 500);
  first.SetRelatedOrder(&second);
  second.SetRelatedOrder(&first); // each names the other: one round only
  Read({"Order", first.GetOrderKey(), "ExQuan"});
  Read({"Order", second.GetOrderKey(), "ExQuan"});
  auto *topic = dynamic_cast<RTD_OrderTopic *>(Leaf({"Order", second.GetOrderKey()}));
  ASSERT_NE(topic, nullptr);
  const int before = topic->GetPropSeqNum(RTD_OrderTopic::kExQuan);
  Fill(second, 100000, 10, 10); // the router's notice of it is not here yet
  Fill(first, 100000, 10, 10);
  // Notice is given for the first order alone, yet the second's topic has to discover its own fill
  // of 10 through the relation between them.
  orders.NotifyOrderChange(first.GetOrderData());
  loop.RunPending();
  EXPECT_GT(topic->GetPropSeqNum(RTD_OrderTopic::kExQuan), before);
}

TEST_F(OrderTopics, ATopicLetGoOrDestroyedNoLongerHearsItsOrder) {
  DotOrder &order = Order(10, "ACC1", "BUY", "IBM", 500);
  const std::string key = order.GetOrderKey();
  RtdValue value;
  bool getNew = true;
  ASSERT_TRUE(feed->ConnectData(900, {"Order", key, "ExQuan"}, getNew, value).ok());
  auto *topic = dynamic_cast<RTD_OrderTopic *>(Leaf({"Order", key}));
  ASSERT_NE(topic, nullptr);
  ASSERT_TRUE(topic->IsAttached());
  ASSERT_TRUE(feed->DisconnectData(900).ok()); // last reference: cleared
  EXPECT_FALSE(topic->IsAttached());
  EXPECT_EQ(topic->GetOrder(), nullptr);
  // Attached again, then the whole tree goes while a notice waits.
  Read({"Order", key, "ExQuan"});
  orders.NotifyOrderChange(order.GetOrderData());
  // Destroying the feed destroys the watching topics with a notice still queued. Each must have
  // left the manager by then, or the next run of the loop would call into a dead object.
  feed.reset();
  loop.RunPending(); // the manager drops the notice of a record that is gone
  SUCCEED();
}

TEST_F(OrderTopics, WithoutTheDocumentNothingIsRead) {
  DotOrder &order = Order(13, "ACC1", "BUY", "IBM", 500);
  Pair("P1", "IBM", '1', "MSFT", '2');
  Read({"Order", order.GetOrderKey(), "Symbol"});
  Read({"Arb", "P1", "Symbol1"});
  RTD_Topic *orderTopic = Leaf({"Order", order.GetOrderKey()});
  RTD_Topic *pairTopic = Leaf({"Arb", "P1"});
  manager.reset(); // the document closes; the client's feed stays
  for (RTD_Topic *topic : {orderTopic, pairTopic}) {
    // Starting from an integer proves that the empty text was written by the call and was not
    // simply left over.
    RtdValue value = Int(1);
    topic->GetPropData(-2, value);
    EXPECT_EQ(value, Text("")) << topic->GetTypeName();
  }
}

TEST_F(OrderTopics, AReportTopicNamesAndShowsOneReport) {
  DotOrder &order = Order(11, "ACC1", "SSHRT", "IBM", 500);
  Fill(order, 93015, 100, 10.25);
  Fill(order, 93100, 50, 10.5);
  Fill(order, 93200, 50, 10.75);
  // Built by hand under the root to test it without a position; the empty name is what makes it
  // free.
  RTD_ReportTopic report("", &feed->Root(), 1);
  EXPECT_TRUE(report.IsFree());
  // Reports count from 1, so 3 selects the fill at 93200, which reads as 09:32:00 with 50 shares
  // at 10.75.
  report.SetReport(&order, 3);
  EXPECT_EQ(report.GetName(), order.GetOrderKey() + ".3");
  const std::vector<std::pair<const char *, RtdValue>> cases = {
      {"ReportTime", Text("09:32:00")},
      {"Symbol", Text("IBM")},
      {"Side", Text("SLD SHRT")},
      {"ExQuan", Int(50)},
      {"ExPrice", Dbl(10.75)},
      {"Account", Text("ACC1")},
      {"OrderName", Text(order.GetOrderKey())},
      {"ReportName", Text(order.GetOrderKey() + ".3")},
  };
  for (const auto &[word, expected] : cases) {
    RtdValue value;
    report.GetPropData(report.GetPropIndex(word), value);
    EXPECT_EQ(value, expected) << word;
  }
  // A long order name is cut before the report number.
  DotOrder &other = Order(12, "ACC1", "BUY", "IBM", 1);
  other.SetBranch("ABCDEFG");
  report.SetReport(&other, 12);
  // At most 27 characters of the order name are kept, and ".12" adds three, so the report number
  // survives the cut.
  EXPECT_LE(report.GetName().size(), 27u + 3u);
  EXPECT_EQ(report.GetName().substr(report.GetName().size() - 3), ".12");
  report.Clear();
  RtdValue cleared;
  report.GetPropData(-3, cleared);
  EXPECT_EQ(cleared, Text(""));
  EXPECT_EQ(report.GetReportNumber(), 0);
}

TEST_F(OrderTopics, PairsByNumberAndByIdInAnyCase) {
  Pair("P1", "IBM", '1', "MSFT", '2');
  Arb &second = Pair("P2", "GE", '2', "F", '3');
  second.m_description = "second pair";
  // The text "2" is a position in key order and finds P2; the reads below reach the same pair by
  // its id.
  EXPECT_EQ(Read({"Arb", "2", "Description"}), Text("second pair"));
  EXPECT_EQ(Read({"Arb", "2", "ArbID"}), Text(second.GetArbID()));
  EXPECT_EQ(Read({"Arb", second.GetArbID(), "Description"}), Text("second pair"));
  EXPECT_EQ(Read({"Arb", "p2", "Symbol1"}), Text("GE"));
  EXPECT_EQ(Read({"Arb", "p2", "Action1"}), Text("Sell"));
  EXPECT_EQ(Read({"Arb", "p2", "Action2"}), Text("Buy"));
  EXPECT_EQ(Read({"Arb", "p2", "ExQuan1"}), Text(""));
  EXPECT_EQ(Read({"Arb", "p2", "AvgPrice1"}), Text(""));
  EXPECT_EQ(Read({"Arb", "p2", "Details"}), Text(""));
  second.m_item1.m_executedQuantity = 200;
  second.m_item1.m_executedMoney = 2050;
  second.m_item1.m_executedQuantityTotal = 300;
  second.m_item1.m_executedMoneyTotal = 3000;
  EXPECT_EQ(Read({"Arb", "P2", "ExQuan1"}), Dbl(200));
  // Without the suffix, the money is divided by the current quantity: 2050 / 200 = 10.25.
  EXPECT_EQ(Read({"Arb", "P2", "AvgPrice1"}), Dbl(10.25));
  EXPECT_EQ(Read({"Arb", "P2", "ExQuan1ForTheDay"}), Dbl(500));
  // The day's figures add the totals to the current ones: (2050 + 3000) / (200 + 300) = 10.1.
  EXPECT_EQ(Read({"Arb", "P2", "AvgPrice1ForTheDay"}), Dbl(10.1));
  EXPECT_EQ(Read({"Arb", "NOPE", "Symbol1"}), Text(""));
}

TEST_F(OrderTopics, APairsPreLoadSharesAreTheTotalItWasActivatedWith) {
  Arb &pair = FileWavePair(pairs, pairHost, {.id = "P1"});
  // A total of zero reads as empty text, which tells a pair not yet activated from one loaded with
  // 500 shares.
  pair.m_totalSharesSymbol1 = 0; // not activated yet
  EXPECT_EQ(Read({"Arb", "P1", "PreLoadShares"}), Text(""));
  ASSERT_TRUE(pair.ActivateArb(500)) << (pairHost.boxes.empty() ? "" : pairHost.boxes.back().text);
  EXPECT_EQ(Read({"Arb", "P1", "PreLoadShares"}), Dbl(500));
}

TEST_F(OrderTopics, PairHelpEvenWithoutAPair) {
  RTD_ArbTopic topic("NOPE", &feed->Root(), 0);
  ASSERT_EQ(topic.GetArb(), nullptr);
  // Indexes below kHelp give the help text too. The braces turn the enumerator into an int,
  // because the list needs a single element type.
  for (int index : {int{RTD_ArbTopic::kHelp}, -24, -100}) {
    RtdValue value;
    topic.GetPropData(index, value);
    EXPECT_EQ(value.text.rfind("valid values are: 'ArbID', 'Description'", 0), 0u) << index;
  }
  EXPECT_EQ(topic.GetPropIndex("?"), RTD_ArbTopic::kHelp);
  EXPECT_EQ(topic.GetPropIndex("arbstatus"), -17);
  // Neither the topic's own name nor a plain number is a property word here, so both give 0.
  EXPECT_EQ(topic.GetPropIndex("NOPE"), 0);
  EXPECT_EQ(topic.GetPropIndex("3"), 0);
}

TEST_F(OrderTopics, APairTopicLooksAtItsPairAtMostEverySecond) {
  Arb &pair = Pair("P1", "IBM", '1', "MSFT", '2');
  Read({"Arb", "P1", "WorkingQuantity1"});
  auto *topic = dynamic_cast<RTD_ArbTopic *>(Leaf({"Arb", "P1"}));
  ASSERT_NE(topic, nullptr);
  // Going past the one-second interval lets this timer call do a real check, which sets the
  // baseline for the numbers taken next.
  AdvanceMs(1001);
  feed->Root().OnTimer();
  const int working = topic->GetPropSeqNum(-7);
  const int spread = topic->GetPropSeqNum(-14);
  pair.m_item1.m_workingQuantity = 300;
  pair.m_currentSpread = 0.25;
  AdvanceMs(500);
  feed->Root().OnTimer();
  EXPECT_EQ(topic->GetPropSeqNum(-7), working);
  // 500 + 600 = 1100 ms since the last check, so this pass is due, whereas the one at 500 ms was
  // not.
  AdvanceMs(600);
  feed->Root().OnTimer();
  EXPECT_GT(topic->GetPropSeqNum(-7), working);
  EXPECT_EQ(topic->GetPropSeqNum(-14), topic->GetPropSeqNum(-7)); // one number per pass
  EXPECT_GT(topic->GetPropSeqNum(-14), spread);
  EXPECT_EQ(Read({"Arb", "P1", "WorkingQuantity1"}), Dbl(300));
}

TEST_F(OrderTopics, ASlotThatTakesAPairsNameLaterFindsThePair) {
  // A slot freed by its last client is given the next new name; it was
  // made for another, so it looks for its pair by the new name.
  RtdValue value;
  bool getNew = true;
  ASSERT_TRUE(feed->ConnectData(800, {"Arb", "OLD", "Symbol1"}, getNew, value).ok());
  ASSERT_TRUE(feed->DisconnectData(800).ok());
  // The pair is created after the slot was made and freed, so the lookup in the topic's
  // constructor cannot have found it.
  Pair("P7", "IBM", '1', "MSFT", '2');
  EXPECT_EQ(Read({"Arb", "P7", "Symbol1"}), Text("IBM"));
  // A size of 1 proves that the freed slot was reused and no second one added.
  EXPECT_EQ(feed->Root().Arbs().GetSize(), 1);
}

} // namespace
} // namespace qel::rtd
