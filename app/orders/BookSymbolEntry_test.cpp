/*
 * Checks where an entry gets its security and how its best bid and offer follow orders that are
 * added, changed and used up. Orders reach the entry through ApplyOrder and ComputeSummary is not
 * called directly, so the list and the summary are tested together.
 */
#include "app/orders/BookSymbolEntry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/foundation/DocAccess.h"
#include "app/orders/DeskBookOrder.h"
#include "app/orders/testing/FakeOrderDocument.h"

namespace qel {

namespace {

// Overrides the three getters the entry reads. The fields are public so that a test can change
// leaves between two ApplyOrder calls, as a router message would.
struct FakeOrder : DeskBookOrder {
  FakeOrder(std::string side_word, double limit, long leaves_quantity)
      : side(std::move(side_word)), price(limit), leaves(leaves_quantity) {}
  double GetLimitPriceValue() override { return price; }
  long GetLeavesQuantity() const override { return leaves; }
  std::string GetSideWord() const override { return side; }
  std::string side;
  double price;
  long leaves;
};

class BookSymbolEntryTest : public ::testing::Test {
protected:
  FakeOrder &Order(const char *side, double price, long leaves) {
    // Each order has its own allocation, so the returned reference and the pointers in the entry
    // stay valid when the vector grows.
    m_orders.push_back(std::make_unique<FakeOrder>(side, price, leaves));
    return *m_orders.back();
  }

  std::vector<std::unique_ptr<FakeOrder>> m_orders;
};

TEST_F(BookSymbolEntryTest, WithoutADocumentThereIsNoSecurity) {
  BookSymbolEntry entry("IBM");
  EXPECT_EQ(entry.GetSymbol(), "IBM");
  EXPECT_EQ(entry.GetSecurity(), nullptr);
  EXPECT_EQ(entry.m_bestBidPrice, 0);
  EXPECT_TRUE(entry.GetOrders().empty());
}

TEST_F(BookSymbolEntryTest, TheDocumentsSecuritiesGiveTheSecurity) {
  FakeOrderHost doc;
  auto securities = std::make_unique<FakeSecurities>();
  FakeSecurities *fake = securities.get();
  fake->refused.insert("BAD");
  doc.SetSecurities(std::move(securities));
  BookSymbolEntry entry("IBM", &doc);
  EXPECT_EQ(entry.GetSecurity(), fake->Find("IBM", 0));
  // Needed beside the comparison above, which two null pointers would also pass.
  EXPECT_NE(entry.GetSecurity(), nullptr);
  BookSymbolEntry refused("BAD", &doc);
  EXPECT_EQ(refused.GetSecurity(), nullptr);
  // Each constructor asks the collection once, and a refusal is not followed by a second try.
  EXPECT_EQ(fake->asked, (std::vector<std::string>{"IBM", "BAD"}));
}

// Each case applies its steps in order to a new entry and compares both sides; a side without
// orders is expected at 0. In the case of the priced buy, the 5 lots at level 0 are dropped when
// 9.50 beats 0, which leaves 2. "BOT" counts as a buy because only the first letter decides, and
// "XCROSS" falls to the offers for the same reason.
TEST_F(BookSymbolEntryTest, Summaries) {
  struct Step {
    const char *side;
    double price;
    long leaves;
  };
  struct Case {
    const char *name;
    std::vector<Step> steps;
    double bid;
    int32_t bid_lots;
    double offer;
    int32_t offer_lots;
  } cases[] = {
      {"lots are cut per order", {{"BUY", 10.00, 250}, {"BUY", 10.00, 199}}, 10.00, 3, 0, 0},
      {"one level keeps its first price", {{"BUY", 10.004, 100}, {"BUY", 10.00, 200}}, 10.004, 3, 0, 0},
      {"a lower offer replaces", {{"SL", 10.05, 100}, {"SSHRT", 10.02, 300}}, 0, 0, 10.02, 3},
      {"market buys gather at zero", {{"BUY", 0, 500}}, 0, 5, 0, 0},
      {"a priced buy replaces the market level", {{"BUY", 0, 500}, {"BUY", 9.50, 200}}, 9.50, 2, 0, 0},
      {"other sides count as sells", {{"XCROSS", 11.00, 100}}, 0, 0, 11.00, 1},
      {"a lower bid does not replace", {{"BOT", 10.00, 100}, {"BUY", 9.00, 500}}, 10.00, 1, 0, 0},
  };
  for (const Case &c : cases) {
    BookSymbolEntry entry("IBM");
    for (const Step &step : c.steps)
      entry.ApplyOrder(&Order(step.side, step.price, step.leaves));
    EXPECT_DOUBLE_EQ(entry.m_bestBidPrice, c.bid) << c.name;
    EXPECT_EQ(entry.m_bestBidLots, c.bid_lots) << c.name;
    EXPECT_DOUBLE_EQ(entry.m_bestOfferPrice, c.offer) << c.name;
    EXPECT_EQ(entry.m_bestOfferLots, c.offer_lots) << c.name;
  }
}

TEST_F(BookSymbolEntryTest, OrdersLeaveWhenNothingIsLeft) {
  BookSymbolEntry entry("IBM");
  FakeOrder &first = Order("BUY", 10, 300);
  FakeOrder &second = Order("SL", 11, 200);
  entry.ApplyOrder(&first);
  entry.ApplyOrder(&second);
  entry.ApplyOrder(&first); // listed once
  EXPECT_EQ(entry.GetOrders().size(), 2u);
  first.leaves = 100; // partly filled: counted anew
  entry.ApplyOrder(&first);
  // The summary starts from zero each time, so the 3 lots counted before are gone and the 100
  // shares left give 1.
  EXPECT_EQ(entry.m_bestBidLots, 1);
  first.leaves = 0;
  entry.ApplyOrder(&first);
  EXPECT_EQ(entry.GetOrders(), (std::vector<DeskBookOrder *>{&second}));
  // The only buy has left the list, so the bid falls back to 0 while the sell stays listed.
  EXPECT_EQ(entry.m_bestBidPrice, 0);
  second.leaves = 0;
  entry.ApplyOrder(&second);
  EXPECT_TRUE(entry.GetOrders().empty());
  EXPECT_EQ(entry.m_bestOfferPrice, 0);
  EXPECT_EQ(entry.m_bestOfferLots, 0);
  // An order with nothing left from the start must not be listed even for a moment.
  FakeOrder &never = Order("BUY", 5, 0);
  entry.ApplyOrder(&never);
  EXPECT_TRUE(entry.GetOrders().empty());
}

} // namespace

} // namespace qel
