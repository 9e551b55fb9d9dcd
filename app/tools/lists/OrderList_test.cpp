/*
 * Checks how orders gather into named groups, how each group's totals and titles follow, and how
 * list ids are handed out day by day. The fixture gives one fake station to the collection as both
 * of its services, so settings, cancels and router sends all land in memory where a test reads
 * them back. A fake clock supplies the date and time, which the ids, the daily cap on new groups
 * and the request time stamps depend on. Tests usually act through the collection and then look at
 * the group, the stored settings or the recorded calls.
 */
#include "app/tools/lists/OrderList.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/orders/MasterOrder.h"
#include "app/tools/lists/testing/FakeListStation.h"
#include "libdov/dialect/Tags.h"
#include "libdov/dialect/ZovevFix.h"
#include "platform/core/Clock.h"

namespace qel {

namespace {

// Members are built in the order declared and destroyed in reverse, so the clock and the station
// exist before the collection and outlive it. Keep m_groups last.
class OrderListTest : public ::testing::Test {
protected:
  // The pair of settings works together: the stored id counts only for the stored day, written as
  // month/day/year.
  void SetStored(const std::string &day, const std::string &id) {
    m_station.settings[{"OrderList", "GroupIDDate"}] = day;
    m_station.settings[{"OrderList", "GroupID"}] = id;
  }
  std::string Stored() { return m_station.ReadSetting("OrderList", "GroupID", ""); }
  // ListTestOrder fills in branch BR1 and station ST1, so with list id G1 each order made here
  // belongs to the group keyed BR1_ST1_G1. The caller must keep the returned pointer for as long
  // as the order is in use.
  std::unique_ptr<ListTestOrder> GroupOrder(const std::string &symbol, const std::string &side, int32_t quantity,
                                            const std::string &route) {
    auto order = std::make_unique<ListTestOrder>(symbol, side, quantity);
    order->record->listId = "G1";
    order->record->targetLocation = route;
    return order;
  }

  plat::FakeClock m_clock;
  plat::ScopedClock m_scoped{m_clock};
  FakeListStation m_station;
  OrderListCollection m_groups{m_station, m_station};
};

TEST_F(OrderListTest, AnOrdersGroupCollectsItsRoutesAndCountsEveryOrder) {
  auto first = GroupOrder("IBM", "BUY", 100, "R1");
  auto second = GroupOrder("IBM", "BUY", 50, "R2");
  auto third = GroupOrder("MSFT", "SL", 20, "R1");
  third->record->customerExtra = "Y-S1Q-BR1-1.1";
  OrderList *group = m_groups.FindOrCreateForOrder(first->order);
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(m_groups.FindOrCreateForOrder(second->order), group);
  EXPECT_EQ(m_groups.FindOrCreateForOrder(third->order), group);
  EXPECT_EQ(group->m_key, "BR1_ST1_G1");
  EXPECT_EQ(m_groups.Find("BR1", "ST1", "G1"), group);
  // R1 came with two of the three orders but is listed once.
  EXPECT_EQ(group->GetDestinations(), "R1;R2");
  EXPECT_EQ(group->m_title, "ORDER LIST - 3 ORDERS");
  // Two orders for the same symbol share one item: 100 + 50 = 150.
  EXPECT_EQ(group->FindItem("IBM")->m_todayQuanSent, 150);
  EXPECT_DOUBLE_EQ(group->FindItem("IBM")->m_targetQuantity, 150);
  // A child order counts like any other order.
  EXPECT_EQ(group->FindItem("MSFT")->m_todayQuanSent, 20);
  // Without a list id the order belongs to no group, and none is made for it.
  ListTestOrder none("IBM", "BUY", 1);
  EXPECT_EQ(m_groups.FindOrCreateForOrder(none.order), nullptr);
  // The routes come back sorted, not in the order given.
  EXPECT_EQ(group->SetDestinations({"Z", "A"}), "A;Z");
}

TEST_F(OrderListTest, AnItemWithoutASideCountsEveryOrderUp) {
  OrderList group(&m_groups);
  OrderListItem *blank = group.AddItem("IBM", 0);
  ListTestOrder sell("IBM", "SL", 100);
  blank->AddOrder(sell.order, group);
  EXPECT_EQ(blank->m_todayQuanSent, 100);
  EXPECT_FALSE(blank->m_sideConflict);
  OrderListItem *buy = group.AddItem("MSFT", 0);
  // Once the item has a side, an order against it is subtracted, 0 - 100 = -100, and the conflict
  // also shows on the group.
  buy->m_side = 'B';
  ListTestOrder other("MSFT", "SL", 100);
  buy->AddOrder(other.order, group);
  EXPECT_EQ(buy->m_todayQuanSent, -100);
  EXPECT_TRUE(group.m_sideConflict);
}

TEST_F(OrderListTest, OrderListIdsOfTheDay) {
  struct Case {
    const char *day;
    const char *stored;
    const char *id;
    // What the setting must hold afterwards: the id after the one just given, not the given one.
    const char *next;
  } const kCases[] = {
      {"01/05/26", "IAAB", "IAAB", "IAAC"}, {"01/04/26", "IAAB", "IAAA", "IAAB"},
      {"01/05/26", "IAZZ", "IAZZ", "IBAA"}, {"01/05/26", "IAAAA", "IAAA", "IAAB"},
      {"01/05/26", "I1AB", "IAAA", "IAAB"}, {"01/05/26", "IZZZ", "IZZZ", "IZZZZ"},
  };
  for (const Case &c : kCases) {
    // Assigned ids belong to the collection, so a new one per case lets IAAA be expected in three
    // of them.
    OrderListCollection groups(m_station, m_station);
    SetStored(c.day, c.stored);
    OrderList group(&groups);
    EXPECT_EQ(group.MakeOrderListID(), c.id) << c.stored;
    EXPECT_EQ(Stored(), c.next);
    EXPECT_EQ(m_station.ReadSetting("OrderList", "GroupIDDate", ""), "01/05/26");
  }
  // After the last id of the day there is none; the next day starts again.
  OrderList group(&m_groups);
  // Relies on the last table row, which left IZZZZ stored for today.
  EXPECT_EQ(group.MakeOrderListID(), "");
  m_clock.AdvanceMs(24ULL * 3600 * 1000);
  EXPECT_EQ(group.MakeOrderListID(), "IAAA");
  // A group with no collection has nowhere to take an id from.
  OrderList orphan(nullptr);
  EXPECT_EQ(orphan.MakeOrderListID(), "");
}

TEST_F(OrderListTest, IdsOfThisRunAreNeverGivenTwice) {
  SetStored("01/05/26", "IAAB");
  // Ids in this set are passed over even when the setting offers them: IAAB and IAAC are taken, so
  // IAAD is given and IAAE stored.
  m_groups.AssignedIds() = {"IAAB", "IAAC"};
  OrderList group(&m_groups);
  EXPECT_EQ(group.MakeOrderListID(), "IAAD");
  EXPECT_EQ(Stored(), "IAAE");
  SetStored("01/05/26", "IZZY");
  // With both remaining ids taken, the search runs off the end of the range and gives nothing.
  m_groups.AssignedIds().insert({"IZZY", "IZZZ"});
  EXPECT_EQ(group.MakeOrderListID(), "");
}

TEST_F(OrderListTest, ListMessagesMakeGroupsOfUnknownIds) {
  m_groups.OnOrderListMessage(R"(<DOVFIX 35="L" 66="ABC"/>)");
  ASSERT_NE(m_groups.FindByName("ABC"), nullptr);
  EXPECT_EQ(m_groups.FindByName("ABC")->m_key, "ABC");
  // A known id makes no second group, and an empty id or a text that is no message makes none, so
  // the count stays at one.
  m_groups.OnOrderListMessage(R"(<DOVFIX 35="L" 66="ABC"/>)");
  m_groups.OnOrderListMessage(R"(<DOVFIX 35="L" 66=""/>)");
  m_groups.OnOrderListMessage("no message at all");
  EXPECT_EQ(m_groups.Lists().size(), 1U);
}

TEST_F(OrderListTest, ExecuteAndCancelRequestsCarryNewYorkTime) {
  // 19:05:09 UTC on 5 January is 14:05:09 in New York.
  plat::SystemTime utc;
  utc.wYear = 2026;
  utc.wMonth = 1;
  utc.wDay = 5;
  utc.wHour = 19;
  utc.wMinute = 5;
  utc.wSecond = 9;
  m_clock.SetUtc(utc);
  OrderList group(&m_groups);
  group.m_id = "ABC";
  group.SetDestinations({"R1", "R2"});
  ASSERT_TRUE(m_groups.SendExecuteRequest(group));
  ASSERT_TRUE(m_groups.SendCancelRequest(group));
  ASSERT_EQ(m_station.sends.size(), 2U);
  for (size_t i = 0; i < m_station.sends.size(); ++i) {
    // The sends are recorded in call order: the execute request first, then the cancel.
    const char *type = i == 0 ? "L" : "K";
    const std::string &text = m_station.sends[i].text;
    EXPECT_EQ(m_station.sends[i].destination, "R1;R2");
    EXPECT_EQ(m_station.sends[i].type, 'X');
    dov::CZovevFIX message;
    ASSERT_GT(message.ParseOrder(text, false, true), 0) << text;
    EXPECT_STREQ(message.GetFieldText(dov::tag::kMsgType), type);
    EXPECT_STREQ(message.GetFieldText(dov::tag::kListID), "ABC");
    EXPECT_STREQ(message.GetFieldText(dov::tag::kTransactTime), "20260105-14:05:09");
    EXPECT_NE(std::string(message.GetFieldText(dov::tag::kClOrdID)).find("-BR1-"), std::string::npos);
  }
  EXPECT_FALSE(m_groups.MakeRequest(nullptr, RouterListRequestKind::kExecute));
  // A router answer other than 0 makes the request fail.
  m_station.sendResult = 2;
  EXPECT_FALSE(m_groups.SendCancelRequest(group));
  // A group without routes sends nothing.
  m_station.sends.clear();
  m_station.sendResult = 0;
  OrderList unrouted(&m_groups);
  unrouted.m_id = "DEF";
  EXPECT_FALSE(m_groups.SendExecuteRequest(unrouted));
  EXPECT_TRUE(m_station.sends.empty());
}

TEST_F(OrderListTest, CancellingAGroupSkipsPendingAndFilledOrders) {
  auto open = GroupOrder("IBM", "BUY", 100, "R1");
  auto pending = GroupOrder("IBM", "BUY", 100, "R1");
  // The cancel already asked for covers the whole 100, so a second one is not sent.
  pending->record->pendingCancel = 100;
  auto filled = GroupOrder("MSFT", "BUY", 100, "R1");
  // Fully executed, 100 of 100, so nothing is left to cancel.
  filled->record->executed = 100;
  for (auto *order : {open.get(), pending.get(), filled.get()})
    m_groups.FindOrCreateForOrder(order->order);
  m_groups.CancelOrderList(m_groups.Find("BR1", "ST1", "G1"));
  ASSERT_EQ(m_station.cancelled.size(), 1U);
  EXPECT_EQ(m_station.cancelled[0], &open->order);
  m_groups.CancelOrderList(nullptr);
}

TEST_F(OrderListTest, AtMostTenThousandNewGroupsADay) {
  // Five messages more than the cap, each with a new id, show that the surplus is dropped.
  for (int i = 0; i < kMaxOrderListsPerDay + 5; ++i)
    m_groups.OnOrderListMessage("<DOVFIX 35=\"L\" 66=\"G" + std::to_string(i) + "\"/>");
  EXPECT_EQ(m_groups.Lists().size(), static_cast<size_t>(kMaxOrderListsPerDay));
  auto order = GroupOrder("IBM", "BUY", 1, "R1");
  // Groups made from messages and from orders share the same daily allowance, which a new day
  // renews.
  EXPECT_EQ(m_groups.FindOrCreateForOrder(order->order), nullptr);
  m_clock.AdvanceMs(24ULL * 3600 * 1000);
  EXPECT_NE(m_groups.FindOrCreateForOrder(order->order), nullptr);
}

} // namespace

} // namespace qel
