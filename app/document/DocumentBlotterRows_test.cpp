#include "app/document/DocumentBlotterRows.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/blotter/OrderRows.h"
#include "app/blotter/olvItemManager.h"
#include "app/blotter/testing/TestOrders.h"
#include "app/document/DocumentModules.h"
#include "app/document/DocumentRouter.h"
#include "app/document/OrderUpdateFanOut.h"
#include "platform/core/Clock.h"

namespace qel {

namespace {

class DocumentBlotterRowsTest : public ::testing::Test {
protected:
  void SetUp() override {
    m_modules.Provide<OrderUpdateSlots>(m_fanOut.Slots());
    m_rows = &m_modules.Add(std::make_unique<DocumentBlotterRows>(BlotterSettings{}));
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
  // A change through the fan-out refreshes the row.
  order.SetExecutedQuantity(100);
  m_fanOut.NotifyOrderUpdate(&order, nullptr, nullptr);
  EXPECT_EQ(order.GetBlotterItem(), row);
  EXPECT_TRUE(row->IsDone());
  // An order first met as a change gets its row then, under its list.
  DotOrder &late = m_orders.Make({.sequence = 2, .basketId = "PZ"});
  m_fanOut.NotifyOrderUpdate(&late, nullptr, nullptr);
  ASSERT_NE(late.GetBlotterItem(), nullptr);
  EXPECT_EQ(late.GetBlotterItem()->GetParent()->GetKind(), kOlvLizt);
  EXPECT_EQ(m_rows->Manager()->GetItemCount(), 3u);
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
  m_rows->OnOrderUpdate(order);
  EXPECT_EQ(order.GetBlotterItem(), nullptr);
}

} // namespace

} // namespace qel
