/*
 * Tests how an account's flags and positions decide whether a long sale is covered, which sell
 * side an order gets and whether an option order opens or closes. The tests call the account's
 * methods directly, without running an order through the full check. The positions have to be
 * applied first, since the answers come from them.
 */
#include <gtest/gtest.h>

#include "libdov/credit/CreditLimitCheck.h"
#include "libdov/credit/testing/CreditEngineFixture.h"

namespace dov {
namespace {

using namespace dov::testing;

class CreditSideRulesTest : public CreditEngineFixture {};

TEST_F(CreditSideRulesTest, SellLong) {
  struct Case {
    uint32_t flags;
    int64_t position, open_sell, second;
    int32_t quantity;
    bool allowed;
  };
  // The flag selects what may be sold. For 0x400 it is 300 - 200 = 100; for 0x8000 the second
  // figure is added back, 500 - 400 + 300 = 400; for 0x1 the position alone counts and open sells
  // are ignored.
  const Case cases[] = {
      {0x400, 300, 200, 0, 100, true},    {0x400, 300, 200, 0, 101, false}, // cash
      {0x8000, 500, 400, 300, 400, true}, {0x8000, 500, 400, 300, 401, false}, {0x1, 100, 90, 0, 100, true},
      {0x1, 99, 0, 0, 100, false},        {0x0, 0, 0, 0, 100, true}, // no rule for the account
  };
  int n = 0;
  for (const Case &c : cases) {
    CreditCheckAccount *a = Profile("S" + std::to_string(n++), WordValue(119, c.flags));
    Position(a, "IBM", Int64Value(2, c.position) + Int64Value(5, c.open_sell) + Int64Value(7, c.second));
    EXPECT_EQ(c.allowed, a->CheckSellLong("IBM", c.quantity)) << n;
  }
  CreditCheckAccount *a = engine->FindAccount("S0");
  // An unknown symbol counts as holding nothing, so a quantity of 0 is still covered but 1 is not.
  EXPECT_FALSE(a->CheckSellLong("MSFT", 1));
  EXPECT_FALSE(a->CheckSellLong("", 1));
  EXPECT_TRUE(a->CheckSellLong("MSFT", 0));
}

TEST_F(CreditSideRulesTest, SellSideResolution) {
  CreditCheckAccount *a = Profile("ACC1", WordValue(119, 0x40 | 0x8000));
  Position(a, "IBM", Int64Value(2, 50));
  // Selling 100 with 50 held becomes a short sale, '5'; a short sale of 50 is covered and turns
  // into '2'. Without flag 0x40, as in ACC2, the side stays as given.
  EXPECT_EQ('5', a->ResolveSellSide("IBM", '2', 100));
  EXPECT_EQ('2', a->ResolveSellSide("IBM", '5', 50));
  EXPECT_EQ('2', a->ResolveSellSide("MSFT", '2', 100)); // no position: unchanged
  CreditCheckAccount *plain = Profile("ACC2", WordValue(119, 0x8000));
  Position(plain, "IBM", Int64Value(2, 50));
  EXPECT_EQ('2', plain->ResolveSellSide("IBM", '2', 100));
  // A group with its own rule decides for the account.
  CreditCheckAccount *member = Profile("ACC3", WordValue(119, 0x40) + TextValue(113, "GRP"));
  CreditCheckAccount *group = Profile("GRP", WordValue(119, 0x40 | 0x1));
  Position(group, "IBM", Int64Value(2, 10));
  // The member holds no IBM itself, so the '5' can only come from the 10 held by the group.
  EXPECT_EQ('5', member->ResolveSellSide("IBM", '2', 100));
  EXPECT_TRUE(group->IsGroupAccount());
}

TEST_F(CreditSideRulesTest, OpenCloseIndicator) {
  CreditCheckAccount *a = Profile("ACC1", WordValue(119, 0x40));
  Position(a, "IBM 2026 CALL 150", Int64Value(2, -5));
  Position(a, "MSFT 2026 CALL 400", Int64Value(2, 0));
  Position(a, "IBM", Int64Value(2, 5));
  // Buying against -5 closes; the underscores match the spaces of the stored name.
  EXPECT_EQ('C', a->GetOpenCloseIndicator("IBM_2026_CALL_150", '1', 3));
  EXPECT_EQ('O', a->GetOpenCloseIndicator("IBM 2026 CALL 150", '2', 3));
  EXPECT_EQ('O', a->GetOpenCloseIndicator("MSFT 2026 CALL 400", '1', 3));
  EXPECT_EQ('O', a->GetOpenCloseIndicator("AAPL 2026 CALL 100", '1', 3));
  // IBM has a position, so the 0 comes from its being a stock, not from a missing record.
  EXPECT_EQ(0, a->GetOpenCloseIndicator("IBM", '1', 3));
  EXPECT_EQ(0, a->GetOpenCloseIndicator("", '1', 3));
  CreditCheckAccount *b = Profile("ACC2");
  EXPECT_EQ(0, b->GetOpenCloseIndicator("IBM 2026 CALL 150", '1', 3));
}

} // namespace
} // namespace dov
