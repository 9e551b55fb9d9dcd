/*
 * Checks both timer duties against a fixed clock, with orders made in a real collection over a
 * fake document. Each test fills a container, runs a check and then looks at what was sent or
 * reported and at what stayed in the container. The callbacks are small lambdas, so no router,
 * settings or window is needed.
 */
#include "app/document/DocumentTimers.h"

#include <gtest/gtest.h>

#include "app/orders/DotOrderCollection.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/testing/FakeOrderDocument.h"

namespace qel {
namespace {

constexpr int64_t kSecond = 10'000'000;
constexpr plat::FileTime kNow = 1'000'000 * kSecond;

class DocumentTimersTest : public ::testing::Test {
protected:
  // Orders are stamped 60 seconds before kNow, an age that lies between the two route timeouts
  // used below.
  DotOrder *Order(int sequence, const std::string &route, int32_t quantity = 100) {
    DotOrder *order = orders.AddNewOrder("AB", sequence, 20261214, "DAY", nullptr);
    order->SetQuantity(quantity);
    order->SetRoute(route.c_str());
    order->SetAuxStamp(kNow - 60 * kSecond);
    return order;
  }

  // Declared before the collection, which is built with a reference to it.
  FakeOrderDocument document;
  DotOrderCollectionImpl orders{document};
};

TEST_F(DocumentTimersTest, TimedCancelsSendOnlyForOpenOrdersAndDropEveryDueEntry) {
  DotOrder *open = Order(1, "NYSE");
  DotOrder *pending = Order(2, "NYSE");
  pending->SetPendingCancelQuantity(100);
  DotOrder *done = Order(3, "NYSE");
  // The whole quantity of 100 is cancelled, so nothing is left to cancel.
  done->SetCancelledQuantity(100);
  DotOrder *later = Order(4, "NYSE");
  // The times cover one tick past, exactly now, one second past and one second ahead; the last
  // entry has no order.
  std::map<std::string, TimedCancel> cancels = {{"1", {open, false, kNow - 1}},
                                                {"2", {pending, false, kNow}},
                                                {"3", {done, false, kNow - kSecond}},
                                                {"4", {later, false, kNow + kSecond}},
                                                {"5", {nullptr, false, kNow}}};
  std::vector<DotOrder *> sent;
  DocumentTimers::RunTimedCancels(cancels, kNow, [&sent](DotOrder &order) {
    sent.push_back(&order);
    return false; // a failed send still ends the entry
  });
  // The pending, finished and null entries were due as well, but none of them reached the
  // callback.
  EXPECT_EQ(sent, std::vector<DotOrder *>{open});
  ASSERT_EQ(cancels.size(), 1u);
  EXPECT_EQ(cancels.begin()->first, "4");
}

TEST_F(DocumentTimersTest, LateOrdersAreListedTenAtMostAndEachRouteToldOnce) {
  std::set<DotOrder *> watched;
  // Eleven orders are one more than the report lists.
  for (int i = 1; i <= 11; ++i)
    watched.insert(Order(i, "ARCA"));
  DotOrder *slowRoute = Order(20, "SLOW");
  DotOrder *confirmed = Order(21, "ARCA");
  confirmed->SetFromReport(true);
  watched.insert(slowRoute);
  watched.insert(confirmed);
  watched.insert(nullptr);
  // At an age of 60 seconds, ARCA is past its 30 and SLOW is within its 120.
  auto timeout = [](const std::string &route) { return route == "SLOW" ? 120 : 30; };
  auto describe = [](const std::string &route) { return route + " route"; };

  const UnackedReport report = DocumentTimers::CheckUnackedOrders(watched, kNow, timeout, describe);
  EXPECT_EQ(report.lateCount, 11);
  EXPECT_EQ(report.routes, std::vector<std::string>{"ARCA route"});
  ASSERT_EQ(report.keys.size(), 10u);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(report.text.rfind("You have 11 unacked orders on the following route:\nARCA route\n\nCheck the following "
                              "orders:\n",
                              0),
            0u)
      << report.text;
  EXPECT_EQ(report.text.substr(report.text.size() - 5), ", ...");
  EXPECT_EQ(watched, std::set<DotOrder *>{slowRoute}) << "told routes, confirmed and empty entries leave the watch";

  // The same clock gives an empty report, since only the order on SLOW is still watched.
  EXPECT_EQ(DocumentTimers::CheckUnackedOrders(watched, kNow, timeout, describe), UnackedReport{});
  // 100 seconds later that order is 160 seconds old, past its 120, and the text uses the singular.
  const UnackedReport one = DocumentTimers::CheckUnackedOrders(watched, kNow + 100 * kSecond, timeout, describe);
  EXPECT_EQ(one.text, "You have 1 unacked order on the following route:\nSLOW route\n\nCheck the following order:\n" +
                          slowRoute->GetOrderKey());
}

} // namespace
} // namespace qel
