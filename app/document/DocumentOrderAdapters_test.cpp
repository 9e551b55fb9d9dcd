/*
 * Checks the change of an order's price at two levels. The parameterised test feeds a made-up
 * working order to BuildOrderChangeRequest and inspects the replace, or checks that a refused
 * change left the request as it was. The fixture test goes through DocumentBlotterLogic: a parent
 * sends a child, the child is bound to it, and the child's new price leaves through the fake host,
 * where the sent request can be read. WorkingOrder supplies the order data for both, and the tests
 * adjust its record before the code under test reads it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "app/blotter/document/DocumentBlotterLogic.h"
#include "app/foundation/NewOrderRequest.h"
#include "app/orders/DotOrderImpl.h"
#include "app/orders/MasterOrder.h"
#include "app/orders/OrderData.h"
#include "app/orders/parents/MasterSlaveManager.h"
#include "app/orders/parents/testing/FakeMasterSlaveHost.h"
#include "app/orders/testing/NullOrderHost.h"
#include "libdov/log/testing/ScopedBugOut.h"
#include "platform/core/Clock.h"

namespace qel {
namespace {

struct WorkingOrder {
  WorkingOrder() : record(std::make_unique<OrderData>()), order(record.get()) {
    record->branch = "ABC";
    record->sequence = 12;
    record->orderYear = 2026;
    record->orderMonth = 12;
    record->orderDay = 16;
    record->symbol = "IBM";
    record->sideWord = "BUY";
    record->account = "ACCT1";
    record->timeInForce = "DAY";
    record->priceText = "10.25";
    record->quantity = 100;
  }
  // Comes before order, since members are initialised in declaration order and order is built from
  // record.get().
  std::unique_ptr<OrderData> record;
  DotOrderImpl order;
};

// One row of the table. The starting order has a quantity of 100, so executed and cancelled fix
// what is open: 30 and 10 leave 60.
struct ChangeCase {
  const char *name;
  const char *oldPrice;
  int32_t executed;
  int32_t cancelled;
  const char *newPrice;
  const char *extra;
  bool built;
  int32_t quantity; // of the replace, when built
};

class OrderChangeRequestTest : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(OrderChangeRequestTest, ReplacesTheOpenQuantityOrLeavesTheRequestAlone) {
  const ChangeCase &c = GetParam();
  dov::ScopedBugOut log;
  WorkingOrder working;
  working.record->priceText = c.oldPrice;
  working.record->executed = c.executed;
  working.record->cancelled = c.cancelled;
  working.record->customerExtra = c.extra;
  NewOrderRequest request;
  // A marker that the builder would overwrite if it filled the request before finding the change
  // impossible.
  request.SetSymbol("UNTOUCHED");
  ASSERT_EQ(BuildOrderChangeRequest(working.order, c.newPrice, "ST1", "QBR", request), c.built);
  if (!c.built) {
    EXPECT_EQ(request.GetSymbol(), "UNTOUCHED");
    return;
  }
  EXPECT_EQ(request.GetSymbol(), "IBM");
  EXPECT_EQ(request.GetSideText(), "BUY");
  EXPECT_EQ(request.GetCustomer(), "ACCT1");
  EXPECT_EQ(request.GetQuantity(), c.quantity);
  EXPECT_EQ(request.GetPriceText(), c.newPrice);
  // The items its fields do not hold stay with it: the floating tag above all.
  if (std::string(c.extra).find("CO-") != std::string::npos)
    EXPECT_EQ(request.GetOtherItems(), "CO-ABC---GAAA ZZ-1");
  // The replace names the order it replaces.
  const NewOrderRequestFields &f = request.Fields();
  // strnlen stops at the field size, so a branch text that fills the array without a terminator is
  // still read within bounds.
  EXPECT_EQ(std::string(f.originalBranch, strnlen(f.originalBranch, sizeof f.originalBranch)), "ABC");
  EXPECT_EQ(f.originalSequence, 12);
  // Year, month and day are packed as decimal digits: 2026 * 10000 + 12 * 100 + 16.
  EXPECT_EQ(f.originalDate, 20261216);
}

// NothingOpen leaves 100 - 60 - 40 = 0 and Overfilled 100 - 120 = -20, and both are refused. Of
// WholeOrder's extra text, ACC1, S-STA1 and SI-B are absent from GetOtherItems, while
// CO-ABC---GAAA and ZZ-1 stay. The row names become part of the test names, so they must be unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Orders, OrderChangeRequestTest,
                         ::testing::Values(ChangeCase{"WholeOrder", "10.25", 0, 0, "10.30",
                                                      "ACC1 CO-ABC---GAAA S-STA1 SI-B ZZ-1", true, 100},
                                           ChangeCase{"PartlyFilled", "10.25", 30, 10, "10.30", "", true, 60},
                                           ChangeCase{"MarketToLimit", "MKT", 0, 0, "10.30", "", true, 100},
                                           ChangeCase{"LimitToMarket", "10.25", 0, 0, "MKT", "", true, 100},
                                           ChangeCase{"NothingOpen", "10.25", 60, 40, "10.30", "", false, 0},
                                           ChangeCase{"Overfilled", "10.25", 120, 0, "10.30", "", false, 0},
                                           ChangeCase{"NewPriceNotANumber", "10.25", 0, 0, "10.3x", "", false, 0},
                                           ChangeCase{"NewPriceNegative", "10.25", 0, 0, "-10.30", "", false, 0},
                                           ChangeCase{"NewPriceZero", "10.25", 0, 0, "0", "", false, 0},
                                           ChangeCase{"NewPriceEmpty", "10.25", 0, 0, "", "", false, 0}),
                         [](const ::testing::TestParamInfo<ChangeCase> &row) { return std::string(row.param.name); });

TEST(ChangePrice, ReadsMarketAsZeroAndRefusesWhatIsNoPrice) {
  dov::ScopedBugOut log;
  // Zero stands for market here, which is why the text "0" has to be refused below: otherwise the
  // two could not be told apart.
  EXPECT_EQ(ReadChangePrice("MKT"), std::optional<double>(0.0));
  EXPECT_EQ(ReadChangePrice("12.35"), std::optional<double>(12.35));
  // 1e400 is beyond the range of a double, 12.35abc has trailing letters, and mkt shows that the
  // word is case-sensitive.
  for (const char *text : {"", "0", "-1", "1e400", "12.35abc", "mkt"})
    EXPECT_EQ(ReadChangePrice(text), std::nullopt) << text;
}

// A parent on its queue with one bound child, and an order of no family.
class ChildBranchTest : public ::testing::Test {
protected:
  ChildBranchTest() {
    m_parent.order.SetRoute("NYMASTER");
    m_parent.record->customerExtra = "ACC1.TR G-X";
    // WorkingOrder starts with sequence 12, so another number keeps this order distinct from the
    // parent.
    m_plain.record->sequence = 13;
  }
  MasterOrder &Parent() { return *m_manager.GetMasterOrder(m_parent.order); }

  dov::ScopedBugOut m_log;
  plat::FakeClock m_clock;
  plat::ScopedClock m_scoped{m_clock};
  WorkingOrder m_parent;
  WorkingOrder m_child;
  WorkingOrder m_plain;
  FakeMasterSlaveHost m_host;
  NullOrderHost m_orders;
  // Built from m_host and m_orders, so it is declared after them and destroyed before them.
  MasterSlaveManager m_manager{m_host, &m_orders};
  DocumentBlotterLogic m_logic;
};

TEST_F(ChildBranchTest, AChildIsRepricedThroughItsParentAndCheckedAgainstItsLimit) {
  SlaveOrderParams params{.quantity = 100, .priceText = "10.25", .route = "NSDQ"};
  ASSERT_NE(Parent().SendNewSlaveOrder(params), nullptr);
  m_child.record->sequence = 20;
  m_child.order.SetRoute("NSDQ");
  // Takes over the extra text of the order just sent, so m_child stands for that order when
  // FindOrAddSlave is given it.
  m_child.record->customerExtra = m_host.LastExtra();
  // Bound as the document's order-update fan-out binds it.
  m_child.order.SetSlaveOrder(Parent().FindOrAddSlave(m_child.order));
  ASSERT_NE(m_child.order.GetSlaveOrder(), nullptr);

  EXPECT_TRUE(m_logic.IsChildOrder(m_child.order));
  EXPECT_FALSE(m_logic.IsChildOrder(m_plain.order));
  EXPECT_EQ(m_logic.GetParentName(m_child.order), Parent().GetName());
  EXPECT_EQ(m_logic.GetParentName(m_plain.order), "");
  // The parent buys at 10.25 at most.
  EXPECT_TRUE(m_logic.IsOutsideParentPrice(m_child.order, "10.30"));
  EXPECT_FALSE(m_logic.IsOutsideParentPrice(m_child.order, "10.20"));
  EXPECT_FALSE(m_logic.IsOutsideParentPrice(m_plain.order, "10.30"));

  // Sending the child may already have put entries in sent, so the checks count from here.
  const size_t before = m_host.sent.size();
  EXPECT_TRUE(m_logic.ChangeChildPrice(m_child.order, "10.20"));
  ASSERT_EQ(m_host.sent.size(), before + 1);
  EXPECT_EQ(m_host.sent.back().request.GetPriceText(), "10.20");
  EXPECT_EQ(m_host.sent.back().request.Fields().originalSequence, 20);
  // An order of no family and a price that is none send nothing.
  EXPECT_FALSE(m_logic.ChangeChildPrice(m_plain.order, "10.20"));
  EXPECT_FALSE(m_logic.ChangeChildPrice(m_child.order, "abc"));
  EXPECT_EQ(m_host.sent.size(), before + 1);
}

} // namespace
} // namespace qel
