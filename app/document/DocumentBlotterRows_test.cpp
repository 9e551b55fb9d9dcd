#include "app/blotter/document/DocumentBlotterRows.h"

#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <memory>

#include "app/blotter/OrderRows.h"
#include "app/blotter/olvItemManager.h"
#include "app/blotter/testing/FakeBlotter.h"
#include "app/blotter/testing/TestOrders.h"
#include "app/document/DocumentModules.h"
#include "app/document/DocumentRouter.h"
#include "app/orders/OrderUpdateFanOut.h"
#include "app/trading/RouteGroupOrders.h"
#include "app/trading/SprayManager.h"
#include "platform/core/Clock.h"

namespace qel {

namespace {

class DocumentBlotterRowsTest : public ::testing::Test {
protected:
  void SetUp() override {
    m_modules.Provide<OrderUpdateSlots>(m_fanOut.Slots());
    m_rows = &m_modules.Add(std::make_unique<DocumentBlotterRows>(BlotterSettings{}));
    m_modules.Connect();
  }

  plat::FakeClock m_clock;
  plat::ScopedClock m_scoped{m_clock};
  TestOrders m_orders;
  OrderUpdateFanOut m_fanOut;
  DocumentModules m_modules;
  DocumentBlotterRows *m_rows = nullptr;
};

TEST_F(DocumentBlotterRowsTest, NewOrdersAndChangesReachTheRows) {
  ASSERT_EQ(m_fanOut.Slots().Blotter(), m_rows);
  DotOrder &order = m_orders.Make({.sequence = 1});
  // The appliers' new-order path.
  m_fanOut.Slots().Blotter()->AddOrder(order);
  olvItem *row = order.GetBlotterItem();
  ASSERT_NE(row, nullptr);
  EXPECT_TRUE(row->IsOpen());
  // A change through the fan-out refreshes the row, and the view keeps its
  // selection around it and works its totals out again: no other road
  // reaches the view.
  FakeBlotterView view;
  m_rows->Manager()->SetView(&view);
  order.SetExecutedQuantity(100);
  m_fanOut.NotifyOrderUpdate(&order, nullptr, nullptr);
  EXPECT_EQ(order.GetBlotterItem(), row);
  EXPECT_TRUE(row->IsDone());
  EXPECT_EQ(view.saves, 1);
  EXPECT_EQ(view.rowsRefreshed, 1);
  m_rows->Manager()->SetView(nullptr);
  // An order first met as a change gets its row then; this document holds
  // no list collection, so its list is unknown and it files under the root.
  DotOrder &late = m_orders.Make({.sequence = 2, .basketId = "PZ"});
  m_fanOut.NotifyOrderUpdate(&late, nullptr, nullptr);
  ASSERT_NE(late.GetBlotterItem(), nullptr);
  EXPECT_EQ(late.GetBlotterItem()->GetParent()->GetKind(), kOlvRoot);
  EXPECT_EQ(m_rows->Manager()->FindGroupItemForOrder(kOlvLizt, late), nullptr);
  EXPECT_EQ(m_rows->Manager()->GetItemCount(), 2u);
  EXPECT_TRUE(m_modules.OnTimer(DocumentRouter::kRouterTimer));
}

TEST_F(DocumentBlotterRowsTest, OrderRowsAndNoBasketRowTheBasketsDoNotHold) {
  // No basket collection in this document: a basket order goes under the
  // root as a stand-alone order row, with the order's own cells.
  DotOrder &lone = m_orders.Make({.sequence = 1, .symbol = "IBM"});
  DotOrder &inBasket = m_orders.Make({.sequence = 2, .basketId = "MZ"});
  m_rows->AddOrder(lone);
  m_rows->AddOrder(inBasket);
  for (DotOrder *order : {&lone, &inBasket}) {
    olvItem *row = order->GetBlotterItem();
    ASSERT_NE(row, nullptr);
    EXPECT_NE(dynamic_cast<olvStandAloneOrder *>(row), nullptr);
    EXPECT_EQ(row->GetParent()->GetKind(), kOlvRoot);
  }
  EXPECT_EQ(m_rows->Manager()->FindGroupItemForOrder(kOlvBasket, inBasket), nullptr);
  EXPECT_EQ(lone.GetBlotterItem()->GetText(olvColumn::kSymbol), "IBM");
  // Without securities or a view window the quote registration is a no-op.
  m_rows->Host().AdviseQuotes(lone, "OlvStandAloneOrder", 7);
  m_rows->Host().UnadviseQuotes(lone, "OlvStandAloneOrder", 7);
  EXPECT_EQ(m_rows->Host().GetLeadLegSymbol(lone), "");
  EXPECT_EQ(m_rows->Host().FindMasterOrder("P1", "IBM", "B"), nullptr);
}

TEST_F(DocumentBlotterRowsTest, GroupsNoCollectionHoldsGoToTheRoot) {
  // Neither the collections of baskets, lists, order lists and pairs nor the
  // spread and cross books, the ping-route orders or the sprays are in this
  // document: each group is unknown, its order a stand-alone row at the top,
  // and a later change leaves it there.
  const struct {
    const char *basketId;
    const char *orderList;
    const char *groupId;
    int kind;
  } cases[] = {
      {"MZ", "", "", kOlvBasket}, {"PQ", "", "", kOlvLizt},          {"", "OL1", "", kOlvOrderList},
      {"", "", "AAB1", kOlvPair}, {"", "", "BSP1", kOlvSpreadOrder}, {"", "", "CCR1", kOlvCrossOrder},
      {"", "", "FPG1", kOlvPing}, {"", "", "KSP1", kOlvSpray},
  };
  int sequence = 1;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.kind);
    DotOrder &order =
        m_orders.Make({.sequence = sequence++, .basketId = c.basketId, .orderList = c.orderList, .groupId = c.groupId});
    m_rows->AddOrder(order);
    m_fanOut.NotifyOrderUpdate(&order, nullptr, nullptr);
    olvItem *row = order.GetBlotterItem();
    ASSERT_NE(row, nullptr);
    EXPECT_NE(dynamic_cast<olvStandAloneOrder *>(row), nullptr);
    EXPECT_EQ(row->GetParent(), &m_rows->Manager()->GetRoot());
    EXPECT_EQ(m_rows->Manager()->FindGroupItemForOrder(c.kind, order), nullptr);
  }
  EXPECT_EQ(m_rows->Manager()->GetRoot().GetChildCount(), static_cast<int>(std::size(cases)));
}

// Files the orders it is told of as the station's book does, and counts
// them.
struct FilingRouteGroups final : RouteGroupBook {
  void FileOrder(DotOrder &order) override {
    ++told[&order];
    FileRouteGroupOrder(order, &sprays, pings);
  }
  SprayOrder *FindSprayOrder(const std::string &key) override { return sprays.FindOrder(key); }
  PingOrder *FindPingOrder(const std::string &key) override { return pings.FindOrder(key); }
  std::map<DotOrder *, int> told;
  SprayManager sprays;
  PingManager pings;
};

TEST(DocumentBlotterRowsRouteGroupsTest, EveryUpdateFilesTheSprayAndPingGroupsAsFilingEveryOrderDid) {
  plat::FakeClock clock;
  plat::ScopedClock scoped{clock};
  TestOrders orders;
  OrderUpdateFanOut fanOut;
  FilingRouteGroups book;
  DocumentModules modules;
  modules.Provide<OrderUpdateSlots>(fanOut.Slots());
  modules.Provide<RouteGroupBook>(book);
  DocumentBlotterRows &rows = modules.Add(std::make_unique<DocumentBlotterRows>(BlotterSettings{}));
  modules.Connect();
  // The groups as the old road filed them: every order of every update.
  SprayManager sprays;
  PingManager pings;
  const struct {
    const char *account;
    const char *basketId;
    const char *orderList;
    const char *groupId;
  } cases[] = {
      {"A100", "", "", ""},     {"A100.TR1.AB", "", "", ""}, {"A100", "MZ", "", ""},   {"A100", "", "OL1", ""},
      {"A100", "", "", "AAB1"}, {"A100", "", "", "BSP1"},    {"A100", "", "", "CCR1"}, {"A100", "", "", "DHB1"},
      {"A100", "", "", "EEX1"}, {"A100", "", "", "FPG1"},    {"A100", "", "", "FPG1"}, {"A100", "", "", "KSP1"},
      {"A100", "", "", "KSP1"}, {"A100", "", "", "KSP2"},    {"A100", "", "", "Z"},    {"A100.TR1.NA", "", "", "FPG2"},
      {"A100..", "", "", ""},   {"A100.TR1", "", "", ""},
  };
  std::vector<DotOrder *> made;
  int sequence = 1;
  for (const auto &c : cases) {
    DotOrder &order = orders.Make({.sequence = sequence++,
                                   .account = c.account,
                                   .basketId = c.basketId,
                                   .orderList = c.orderList,
                                   .groupId = c.groupId});
    rows.AddOrder(order);
    FileRouteGroupOrder(order, &sprays, pings);
    made.push_back(&order);
  }
  book.told.clear();
  // Three rounds of changes, each order's update in turn: the orders that
  // name a group are told every time; the others name no spray or ping
  // group, and filing them would have filed nothing.
  for (int round = 0; round < 3; ++round)
    for (DotOrder *order : made) {
      SCOPED_TRACE(order->GetOrderKey());
      order->SetExecutedQuantity(order->GetExecutedQuantity() + 10);
      const int before = book.told[order];
      fanOut.NotifyOrderUpdate(order, nullptr, nullptr);
      const bool named = GroupFactsOf(*order).namesAGroup;
      EXPECT_EQ(book.told[order], before + (named ? 1 : 0));
      PingManager scratchPings;
      SprayManager scratchSprays;
      if (!named)
        EXPECT_FALSE(FileRouteGroupOrder(*order, &scratchSprays, scratchPings));
      FileRouteGroupOrder(*order, &sprays, pings);
    }
  for (DotOrder *order : made) {
    SCOPED_TRACE(order->GetOrderKey());
    const std::string key = RouteGroupKey(*order);
    const SprayOrder *spray = book.sprays.FindOrder(key);
    const SprayOrder *oldSpray = sprays.FindOrder(key);
    ASSERT_EQ(spray != nullptr, oldSpray != nullptr);
    if (spray)
      EXPECT_EQ(spray->Children(), oldSpray->Children());
    const PingOrder *ping = book.pings.FindOrder(key);
    const PingOrder *oldPing = pings.FindOrder(key);
    ASSERT_EQ(ping != nullptr, oldPing != nullptr);
    if (ping)
      EXPECT_EQ(ping->Children(), oldPing->Children());
  }
  EXPECT_NE(book.sprays.FindOrder(RouteGroupKey(*made[11])), nullptr);
  EXPECT_NE(book.pings.FindOrder(RouteGroupKey(*made[9])), nullptr);
  modules.TearDown();
}

TEST_F(DocumentBlotterRowsTest, TeardownLetsGoOfTheOrders) {
  DotOrder &order = m_orders.Make({});
  m_rows->AddOrder(order);
  ASSERT_NE(order.GetBlotterItem(), nullptr);
  m_rows->TearDown();
  EXPECT_EQ(order.GetBlotterItem(), nullptr);
  EXPECT_EQ(m_fanOut.Slots().Blotter(), nullptr);
  EXPECT_EQ(m_rows->Manager(), nullptr);
  // Late calls find nothing to do.
  m_rows->AddOrder(order);
  m_rows->OnOrderUpdate(order, GroupFactsOf(order));
  EXPECT_EQ(order.GetBlotterItem(), nullptr);
}

} // namespace

} // namespace qel
