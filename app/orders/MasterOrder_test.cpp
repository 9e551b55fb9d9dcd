#include "app/orders/MasterOrder.h"

#include <gtest/gtest.h>

#include "app/foundation/DocAccess.h"
#include "app/orders/DotOrderImpl.h"
#include "app/orders/OrderData.h"
#include "app/orders/testing/FakeOrderDocument.h"

namespace qel {

namespace {

class MasterOrderTest : public ::testing::Test {
protected:
  void SetUp() override {
    auto securities = std::make_unique<FakeSecurities>();
    FakeSecurity &ibm = securities->Add("IBM");
    ibm.bid = 9.95;
    ibm.ask = 10.02;
    m_doc.SetSecurities(std::move(securities));
    m_buy.SetPriceText("10.00");
    m_sell.SetPriceText("10.00");
  }
  FakeOrderHost m_doc;
  MasterOrder m_buy{"S1Q-BR-1", "IBM", "BUY", &m_doc};
  MasterOrder m_sell{"S1Q-BR-2", "IBM", "SL", &m_doc};
};

TEST_F(MasterOrderTest, LimitPriceOfThePriceText) {
  EXPECT_DOUBLE_EQ(m_buy.GetLimitPrice(), 10);
  MasterOrder other("N", "IBM", "BUY", &m_doc);
  EXPECT_DOUBLE_EQ(other.GetLimitPrice(), 0);
  other.SetPriceText("MKT");
  EXPECT_DOUBLE_EQ(other.GetLimitPrice(), 0);
  other.SetPriceText("10 STP 10.5");
  EXPECT_DOUBLE_EQ(other.GetLimitPrice(), 10.5);
  other.SetPriceText("10 XYZ");
  EXPECT_DOUBLE_EQ(other.GetLimitPrice(), 0); // does not parse
}

TEST_F(MasterOrderTest, ChildPricesAgainstABuyParent) {
  struct Case {
    const char *price;
    const char *item;
    bool outside;
  } cases[] = {
      {"10.05", "", true},    {"9.98", "I-5Q", true},  {"9.90", "", false},
      {"9.90", "I-5", false}, {"10.00", "", false},    {"0", "", true},
      {"MKT", "", true},      {"9.98", "I-Q5", false}, {"9.98", "I-", false},
  };
  for (const Case &c : cases)
    EXPECT_EQ(m_buy.IsPriceOutsideLimit(c.price, c.item), c.outside) << c.price << c.item;
}

TEST_F(MasterOrderTest, ChildPricesAgainstASellParent) {
  EXPECT_TRUE(m_sell.IsPriceOutsideLimit("9.95", ""));
  EXPECT_TRUE(m_sell.IsPriceOutsideLimit("10.02", "I-5Q")); // 10.02 - 0.05 is below the limit
  EXPECT_FALSE(m_sell.IsPriceOutsideLimit("10.10", ""));
  EXPECT_TRUE(m_sell.IsPriceOutsideLimit("MKT", "")); // the bid, 9.95
}

TEST_F(MasterOrderTest, MarketAndStopParentsAndOddSides) {
  MasterOrder market("M", "IBM", "BUY", &m_doc);
  market.SetPriceText("MKT");
  EXPECT_FALSE(market.IsPriceOutsideLimit("99", ""));
  market.SetPriceText("9 STP");
  EXPECT_FALSE(market.IsPriceOutsideLimit("99", ""));

  MasterOrder cross("X", "IBM", "CROSS", &m_doc);
  cross.SetPriceText("10");
  EXPECT_TRUE(cross.IsPriceOutsideLimit("MKT", ""));
  EXPECT_FALSE(cross.IsPriceOutsideLimit("11", ""));

  MasterOrder unquoted("U", "XYZ", "BUY", &m_doc);
  unquoted.SetPriceText("10");
  EXPECT_TRUE(unquoted.IsPriceOutsideLimit("MKT", "")); // no quote: a zero price

  // Without a document there is no price to compare.
  MasterOrder alone("S1Q-BR-1", "IBM", "BUY");
  alone.SetPriceText("10.00");
  EXPECT_TRUE(alone.IsPriceOutsideLimit("9.90", ""));
}

// A parent-queue order by its destination, a child by its "Y-" item at the
// start of the customer extra or after a blank.
TEST(ParentChildOrderTest, DestinationAndCustomerExtraTellParentAndChildOrders) {
  struct Case {
    const char *destination;
    const char *extra;
    bool parentQueue;
    bool child;
  };
  const Case cases[] = {
      {"NYMASTER", "", true, false},          {"MASTER", "Y-P1", true, true}, {"MASTERNY", "XY-P1", false, false},
      {"master", "G-AAAB Y-P1", false, true}, {"", "Y-", false, true},        {"NYS", "G-Y-1", false, false},
  };
  for (const Case &c : cases) {
    OrderData record;
    record.targetLocation = c.destination;
    record.customerExtra = c.extra;
    DotOrderImpl order(&record);
    EXPECT_EQ(IsMasterQueueOrder(order), c.parentQueue) << c.destination;
    EXPECT_EQ(IsSlaveOrder(order), c.child) << c.extra;
  }
}

} // namespace

} // namespace qel
