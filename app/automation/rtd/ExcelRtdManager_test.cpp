/*
 * Drives the manager through a manual loop, so time moves and queued messages arrive only when a
 * test says so. A security's OnChange() or an order's notification queues a message, RunPending()
 * delivers it, and the topics and the fake client count what reaches them. Most tests change who
 * is watching between those two steps, or from inside a client's callback, to pin down what the
 * manager does with messages and feeds that have gone meanwhile.
 */
#include "app/automation/rtd/ExcelRtdManager.h"

#include <gtest/gtest.h>

#include "app/automation/rtd/ExcelFeed.h"
#include "app/automation/rtd/ExcelRtdHost.h"
#include "app/automation/rtd/RtdRootTopic.h"
#include "app/automation/rtd/testing/RtdFakes.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/testing/NullOrderHost.h"
#include "platform/loop/ManualLoop.h"

namespace qel::rtd {
namespace {

// Members are built from top to bottom and destroyed in reverse, and the tests rely on it: the
// loop exists before the manager puts its window there, and the root's topics go while the manager
// and the host still stand.
class ManagerTest : public ::testing::Test {
protected:
  // Symbols and orders both get the counting test topic. The unchecked static_casts to
  // TestValueTopic in this fixture and in the order test hold only because of this.
  static ExcelRtdHost TestHost() {
    ExcelRtdHost host;
    host.kinds.symbol = host.kinds.order = TopicFactory<TestValueTopic>();
    return host;
  }
  ManagerTest() {
    document.securities = &securities;
    ibm = securities.FindOrAdd("IBM", "test", 1, true);
    msft = securities.FindOrAdd("MSFT", "test", 1, true);
  }
  // A topic of the test kind under a root of its own.
  TestValueTopic &Topic(const std::string &name) {
    return static_cast<TestValueTopic &>(*root.Symbols().FindOrAddTopic(name));
  }
  // The feed is given the sink's address, so each test declares its sink before the feed and the
  // feed is destroyed first.
  std::unique_ptr<CExcelFeed> StartedFeed(FakeRtdSink &sink) {
    auto feed = std::make_unique<CExcelFeed>(host);
    int32_t result = 0;
    EXPECT_TRUE(feed->ServerStart(&sink, result).ok());
    return feed;
  }

  plat::ManualLoop loop;
  ScopedProgramLoop installed{loop};
  Securities securities;
  Security *ibm = nullptr;
  Security *msft = nullptr;
  FakeRtdDocument document;
  ExcelRtdHost host = TestHost();
  ExcelRtdManager manager{host, document, &loop};
  RTD_RootTopic root{host};
};

TEST_F(ManagerTest, ASecurityIsAdvisedOnceHoweverManyTopicsWatchIt) {
  TestValueTopic &a = Topic("A");
  TestValueTopic &b = Topic("B");
  manager.AddSecurityTopic(&a, ibm);
  manager.AddSecurityTopic(&b, ibm);
  EXPECT_EQ(a.GetSec(), ibm);
  // The second topic joined the record made for the first. Without sharing, each price change
  // would be posted once per topic.
  ASSERT_EQ(ibm->Listeners().size(), 1u);
  EXPECT_EQ(ibm->Listeners()[0].first, manager.Window());
  EXPECT_TRUE(manager.IsSymbolWatched("IBM"));
  EXPECT_FALSE(manager.IsSymbolWatched("MSFT"));
  manager.RemoveSecurityTopic(&a);
  EXPECT_EQ(ibm->Listeners().size(), 1u);
  EXPECT_TRUE(manager.IsSymbolWatched("IBM"));
  manager.RemoveSecurityTopic(&b);
  EXPECT_TRUE(ibm->Listeners().empty());
  EXPECT_FALSE(manager.IsSymbolWatched("IBM"));
  // Detaching again, or a topic without a security, changes nothing.
  manager.RemoveSecurityTopic(&b);
  manager.RemoveSecurityTopic(&Topic("C"));
}

TEST_F(ManagerTest, PricePushesAtMostEveryTenthOfASecond) {
  FakeRtdSink sink;
  auto feed = StartedFeed(sink);
  TestValueTopic &a = Topic("A");
  manager.AddSecurityTopic(&a, ibm);
  // 100 ms is 1,000,000 file-time units, exactly kPricePushInterval: an elapsed time equal to the
  // interval is enough for a push.
  loop.VirtualClock().AdvanceMs(100); // since the manager was made
  ibm->OnChange();
  loop.RunPending();
  EXPECT_EQ(a.priceChanges, 1);
  EXPECT_EQ(sink.notifies, 1);
  // Only 50 ms after the last push, the topic still counts its change but the client isn't told.
  // The limit applies to the feeds, not to the topics. Another 50 ms makes 100 again, and the next
  // change is pushed.
  loop.VirtualClock().AdvanceMs(50);
  ibm->OnChange();
  loop.RunPending();
  EXPECT_EQ(a.priceChanges, 2);
  EXPECT_EQ(sink.notifies, 1);
  loop.VirtualClock().AdvanceMs(50);
  ibm->OnChange();
  loop.RunPending();
  EXPECT_EQ(sink.notifies, 2);
}

TEST_F(ManagerTest, AChangeOfAGoneOrReusedRecordIsDropped) {
  TestValueTopic &a = Topic("A");
  manager.AddSecurityTopic(&a, ibm);
  // The waiting message carries the parameter of IBM's first record. By the time it is delivered
  // the slot holds MSFT's record, and only the generation tells the two apart.
  ibm->OnChange(); // queued
  manager.RemoveSecurityTopic(&a);
  // The same slot now serves another security.
  TestValueTopic &b = Topic("B");
  manager.AddSecurityTopic(&b, msft);
  loop.RunPending();
  EXPECT_EQ(a.priceChanges, 0);
  EXPECT_EQ(b.priceChanges, 0);
  // Made-up parameters reach nothing.
  for (plat::LParam bogus : {plat::LParam{0}, plat::LParam{1}, plat::LParam{-1}, plat::LParam{(int64_t{7} << 32) | 1}})
    EXPECT_TRUE(manager.OnSecurityPriceChange(0, bogus));
  // The two handlers answer an unknown parameter differently: the securities' one still reports it
  // as handled, the orders' one does not.
  EXPECT_FALSE(manager.OnDotOrderChange(0, plat::LParam{1}));
  // The new record still works: dropping the stale message did not harm the slot it pointed to.
  msft->OnChange();
  loop.RunPending();
  EXPECT_EQ(b.priceChanges, 1);
}

TEST_F(ManagerTest, OrderTopicsFollowTheirOrderUntilTheLastGoes) {
  NullOrderHost orderHost;
  DotOrderCollectionImpl orders(orderHost);
  DotOrder *order = orders.AddNewOrder("ABC", 4, 240115, "DAY", nullptr);
  ASSERT_NE(order, nullptr);
  TestValueTopic &a = static_cast<TestValueTopic &>(*root.Orders().FindOrAddTopic(order->GetOrderKey()));
  TestValueTopic &b = static_cast<TestValueTopic &>(*root.Orders().FindOrAddTopic("other"));
  // Asking the collection for the order's key would return the first topic again, so the second is
  // made under another name and renamed. The name has to equal the key because RemoveOrderTopic()
  // finds the record by it.
  b.SetName(order->GetOrderKey()); // two topics of one order
  manager.AddOrderTopic(&a, order);
  manager.AddOrderTopic(&b, order);
  orders.NotifyOrderChange(order->GetOrderData());
  loop.RunPending();
  EXPECT_EQ(a.orderChanges, 1);
  EXPECT_EQ(b.orderChanges, 1);
  // A direct call reaches both topics at once, with no message and no turn of the loop.
  manager.NotifyOrderTopics(order);
  EXPECT_EQ(a.orderChanges, 2);
  EXPECT_EQ(b.orderChanges, 2);
  // The record survives because the second topic still uses it, so the change that follows is
  // queued for a live record.
  manager.RemoveOrderTopic(&a);
  orders.NotifyOrderChange(order->GetOrderData());
  manager.RemoveOrderTopic(&b); // gone while its message waits
  loop.RunPending();
  EXPECT_EQ(a.orderChanges, 2);
  EXPECT_EQ(b.orderChanges, 2);
}

TEST_F(ManagerTest, TheTimerChecksEveryFeed) {
  FakeRtdSink sink;
  auto feed = StartedFeed(sink);
  bool getNew = false;
  RtdValue value;
  ASSERT_TRUE(feed->ConnectData(1, {"Symbol", "IBM", "Value"}, getNew, value).ok());
  loop.AdvanceMs(ExcelRtdManager::kTimerPeriodMs);
  EXPECT_EQ(sink.notifies, 1); // changed since never sent
  // Ten more periods pass with the value still not fetched, and the client is not told again.
  loop.AdvanceMs(500);
  EXPECT_EQ(sink.notifies, 1);
}

TEST_F(ManagerTest, AClientMayLetItsFeedGoWhileItIsNotified) {
  FakeRtdSink first, second;
  std::unique_ptr<CExcelFeed> gone = StartedFeed(first);
  std::unique_ptr<CExcelFeed> kept = StartedFeed(second);
  // The feed is destroyed inside its own notification, while the manager is going through its
  // feeds. The second client's single notification shows that the walk went on past the removed
  // one.
  first.onNotify = [&] { gone.reset(); };
  for (CExcelFeed *feed : {gone.get(), kept.get()}) {
    bool getNew = false;
    RtdValue value;
    ASSERT_TRUE(feed->ConnectData(1, {"Symbol", "IBM", "Value"}, getNew, value).ok());
  }
  loop.AdvanceMs(ExcelRtdManager::kTimerPeriodMs); // the tick
  EXPECT_EQ(gone, nullptr);
  EXPECT_EQ(second.notifies, 1);
  EXPECT_EQ(manager.GetFeedCount(), 1);
  // And from a price push.
  second.onNotify = [&] { kept.reset(); };
  manager.AddSecurityTopic(&Topic("A"), ibm);
  loop.VirtualClock().AdvanceMs(100);
  ibm->OnChange();
  loop.RunPending();
  EXPECT_EQ(kept, nullptr);
  EXPECT_EQ(manager.GetFeedCount(), 0);
}

TEST_F(ManagerTest, DisconnectTellsEveryFeedOnce) {
  // Sized in advance and never grown, so the sink addresses given to the feeds stay valid.
  std::vector<FakeRtdSink> sinks(16);
  std::vector<std::unique_ptr<CExcelFeed>> feeds;
  for (FakeRtdSink &sink : sinks)
    feeds.push_back(StartedFeed(sink));
  // A client that lets its feed go when told.
  sinks[3].onDisconnect = [&] { feeds[3].reset(); };
  // The fourth feed unregisters in the middle of the round. The sinks after it must still be told,
  // and 16 - 1 = 15 feeds remain.
  manager.Disconnect();
  for (const FakeRtdSink &sink : sinks)
    EXPECT_EQ(sink.disconnects, 1);
  EXPECT_EQ(manager.GetFeedCount(), 15);
  manager.Disconnect();
  for (const FakeRtdSink &sink : sinks)
    EXPECT_EQ(sink.disconnects, 1);
}

TEST(ManagerWithoutLoop, ServesNoSubscriptions) {
  // With no manual loop to work from, the test puts a fake clock in place itself.
  plat::FakeClock clock;
  plat::ScopedClock scoped(clock);
  Securities securities;
  Security *ibm = securities.FindOrAdd("IBM", "test", 1, true);
  FakeRtdDocument document;
  ExcelRtdHost host;
  host.kinds.symbol = TopicFactory<TestValueTopic>();
  ExcelRtdManager manager(host, document, nullptr);
  RTD_RootTopic root(host);
  RTD_Topic *topic = root.Symbols().FindOrAddTopic("IBM");
  manager.AddSecurityTopic(topic, ibm);
  EXPECT_FALSE(manager.IsSymbolWatched("IBM"));
  EXPECT_TRUE(ibm->Listeners().empty());
  // Two statements: the order in which one call's arguments are evaluated
  // is the compiler's choice.
  const auto issued = manager.NewSeqNum();
  EXPECT_EQ(issued, manager.GetSeqNum());
}

} // namespace
} // namespace qel::rtd
