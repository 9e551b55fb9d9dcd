/*
 * Checks the account figures, stock values, New York time rules, record initialisers and the
 * item's access to orders by index. The account tests feed encoded values into a real account
 * record and read the figures back; values sent earlier stay in force until they are replaced, so
 * the steps within a test build on each other. The time tests run on a fake clock, which makes the
 * cutoff and the meaning of today independent of when they run.
 */
#include "app/positions/PositionAccessors.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "app/orders/DotOrderCollection.h"
#include "app/orders/DotOrderImpl.h"
#include "app/orders/OrderData.h"
#include "app/positions/CustomerPosition.h"
#include "app/positions/testing/PositionsFixture.h"
#include "libdov/credit/testing/FakeCreditServices.h"
#include "libdov/pubsub/ps6/Tarv6Account.h"
#include "platform/core/Clock.h"

namespace qel {
namespace {

using dov::testing::AccountValues;
using dov::testing::ApplyTo;
using dov::testing::Int64Value;
using dov::testing::NumberValue;

class AccountFiguresTest : public ::testing::Test {
protected:
  void Values(const std::string &values) { ApplyTo(account, AccountValues(values)); }
  // Encodes a single scenario value by hand: a leading byte, the bucket as an unsigned 32-bit
  // number, which is how negative buckets travel, and then the value.
  void Scenario(int bucket, double value) {
    std::string s(1, static_cast<char>(124));
    dov::AppendInt32(s, static_cast<uint32_t>(bucket));
    dov::AppendNumberValue(s, value);
    Values(s);
  }
  // Declared before the account because the account is constructed with it; members are built in
  // this order and destroyed in reverse.
  dov::Tarv6UpdateCounter counter;
  dov::CTarv6Account account{"ACC1", counter};
};

TEST_F(AccountFiguresTest, MarginRemainingAndUsedPercent) {
  // Different numbers for the two variants show that neither reads the other's values: 1000 - 250
  // = 750 including open orders, 2000 - 500 = 1500 excluding them. Both come to 25 percent.
  Values(Int64Value(106, 1000) + NumberValue(102, 250) + Int64Value(108, 2000) + NumberValue(103, 500));
  EXPECT_DOUBLE_EQ(750, GetMarginRemainingInclOpen(account));
  EXPECT_DOUBLE_EQ(25, GetMarginUsedPercentInclOpen(account));
  EXPECT_DOUBLE_EQ(1500, GetMarginRemainingExclOpen(account));
  EXPECT_DOUBLE_EQ(25, GetMarginUsedPercentExclOpen(account));
  // The start value belongs to the window's gross limits, not to these figures.
  Values(NumberValue(105, 1000));
  EXPECT_DOUBLE_EQ(750, GetMarginRemainingInclOpen(account));
  EXPECT_DOUBLE_EQ(25, GetMarginUsedPercentInclOpen(account));
  // The equity adjustment raises the base.
  Values(Int64Value(130, 1000));
  // The base is now 1000 + 1000, so 1750 remain and 250 is 12.5 percent of 2000. Excluding open
  // orders it is 2000 + 1000 - 500 = 2500.
  EXPECT_DOUBLE_EQ(1750, GetMarginRemainingInclOpen(account));
  EXPECT_DOUBLE_EQ(12.5, GetMarginUsedPercentInclOpen(account));
  EXPECT_DOUBLE_EQ(2500, GetMarginRemainingExclOpen(account));
  // No base: no percentage.
  Values(Int64Value(106, 0) + Int64Value(130, 0));
  // Limit and adjustment are both 0 while the requirement of 250 is still in force: the percentage
  // falls back to 0, but the remaining margin does go negative.
  EXPECT_DOUBLE_EQ(0, GetMarginUsedPercentInclOpen(account));
  EXPECT_DOUBLE_EQ(-250, GetMarginRemainingInclOpen(account));
}

TEST_F(AccountFiguresTest, WorstScenarioChangeLooksAtBucketsMinusTenToTen) {
  // An account without any scenario values has no change at all.
  EXPECT_DOUBLE_EQ(0, GetWorstScenarioChange(account));
  Scenario(-10, 5);
  Scenario(10, -3);
  Scenario(11, -100);                                    // outside the buckets
  EXPECT_DOUBLE_EQ(-3, GetWorstScenarioChange(account)); // no bucket 0: 0
  Scenario(0, 2);
  // Bucket 0 now holds 2, so bucket 10 has changed by -3 - 2 = -5.
  EXPECT_DOUBLE_EQ(-5, GetWorstScenarioChange(account));
  Scenario(0, -20);
  // Against -20 both other buckets are gains, 25 and 17, so the worst is bucket 0 compared with
  // itself.
  EXPECT_DOUBLE_EQ(0, GetWorstScenarioChange(account)); // bucket 0 counts
}

TEST(SecurityInfoTest, StockValueOfTheRecordsText) {
  struct Case {
    const char *symbol;
    const char *value;
    double want;
  } cases[] = {{"IBM", "1.25", 1.25},
               {"IBM_1", "1.25", 0},
               {"IBM", "", 0},
               {"IBM", "abc", 0},
               {"IBM", "100", 100},
               // No plain number: none, not a cut or infinite one.
               {"IBM", "1.2.3", 0},
               {"IBM", "inf", 0},
               {"IBM", "1e999", 0}};
  for (const Case &c : cases)
    EXPECT_DOUBLE_EQ(c.want, (SecurityInfo{c.symbol, c.value}).GetStockValue()) << c.symbol << " " << c.value;
  // The static overload accepts a null record and gives 0 for it.
  EXPECT_DOUBLE_EQ(0, SecurityInfo::GetStockValue(nullptr));
}

class NewYorkTimeTest : public ::testing::Test {
protected:
  // 5 January 2026, standard time: New York is UTC - 5.
  void NewYork(int hour, int minute) {
    // The fields after the month are the day of the week (1, Monday) and then the day of the
    // month. Adding 5 to the hour carries no day over, so only hours up to 18 may be passed.
    clock.SetUtc(plat::SystemTime{2026, 1, 1, 5, uint16_t(hour + 5), uint16_t(minute), 0, 0});
  }
  plat::FakeClock clock;
  // Declared after the clock it refers to, so it is destroyed before that clock is.
  plat::ScopedClock scoped{clock};
};

TEST_F(NewYorkTimeTest, ExerciseCutoffAtQuarterToFive) {
  // The minutes on either side of the boundary show that 16:45 itself already counts as after the
  // cutoff.
  NewYork(16, 44);
  EXPECT_FALSE(IsAfterExerciseCutoff());
  NewYork(16, 45);
  EXPECT_TRUE(IsAfterExerciseCutoff());
}

TEST_F(NewYorkTimeTest, DateBeforeTodayAndTextsThatAreNoDate) {
  NewYork(12, 0);
  EXPECT_FALSE(IsDateBeforeToday("20260105"));
  EXPECT_TRUE(IsDateBeforeToday("20260104"));
  EXPECT_FALSE(IsDateBeforeToday("20260106"));
  EXPECT_TRUE(IsDateBeforeToday("20251231 expiry")); // leading digits
  // The texts fail for different reasons: no characters, no digit at the start, a leading blank, a
  // minus sign, and a number too large for 64 bits. Read as a number, the one with the minus sign
  // would lie before today.
  for (const char *bad : {"", "abc", " 20260104", "-20260104", "99999999999999999999999"})
    EXPECT_FALSE(IsDateBeforeToday(bad)) << bad;
  // Late evening in New York is still the same day there.
  NewYork(18, 59); // 23:59 UTC
  EXPECT_FALSE(IsDateBeforeToday("20260105"));
}

TEST(RecordInitialiserTest, FixedTextsAreZeroedAndCut) {
  char text[33];
  // The filler shows that the whole field is cleared: without it, a terminator at the last byte
  // could be there by chance.
  std::memset(text, 'x', sizeof text);
  InitFixedText(text, "ABC");
  EXPECT_STREQ("ABC", text);
  EXPECT_EQ('\0', text[32]);
  InitFixedText(text, std::string(40, 'Q').c_str());
  EXPECT_EQ(std::string(32, 'Q'), text);
  InitFixedText(text, nullptr);
  EXPECT_STREQ("", text);

  NamedEntry64 entry;
  std::memset(&entry, 0x55, sizeof entry);
  InitNamedEntry(entry, std::string(70, 'N').c_str());
  EXPECT_EQ(std::string(64, 'N'), entry.name);
  EXPECT_EQ(nullptr, entry.link);

  ProfitLossRowSeed row;
  // Any field the initialiser left out would keep the filler pattern and fail a check below.
  std::memset(&row, 0x55, sizeof row);
  InitProfitLossRow(row, "IBM", nullptr);
  EXPECT_STREQ("IBM", row.symbol);
  EXPECT_STREQ("", row.secondText);
  EXPECT_STREQ("", row.account);
  EXPECT_STREQ("", row.code);
  EXPECT_EQ(0, row.quantity);
  EXPECT_EQ(0, row.profitLoss);
  EXPECT_EQ(1.0, row.factor);
  EXPECT_EQ(-1.0, row.price);
}

TEST(PositionItemOrdersTest, OrdersByIndex) {
  {
    plat::FakeClock clock;
    plat::ScopedClock scoped{clock};
    PositionsFixture fixture;
    CustomerPositionCollection &positions = fixture.positions;
    // Declared before the order, which is given its raw pointer, so the order is destroyed first.
    auto record = std::make_unique<OrderData>();
    record->account = "A";
    record->sideWord = "BUY";
    record->symbol = "IBM";
    record->quantity = 100;
    record->priceText = "10";
    DotOrderImpl order(record.get());
    positions.AddOrder(&order, nullptr, nullptr);
    CustomerPositionItem *item = positions.FindCustomer("A")->FindItem("IBM");
    // Stops the test here when the item is missing, as the lines below dereference it.
    ASSERT_NE(nullptr, item);
    ASSERT_EQ(1, item->GetOrderCount());
    EXPECT_EQ(&order, item->GetOrder(0));
    // With one order only index 0 is valid; both neighbours must give null instead of reading
    // outside the list.
    EXPECT_EQ(nullptr, item->GetOrder(-1));
    EXPECT_EQ(nullptr, item->GetOrder(1));
  }
}

} // namespace
} // namespace qel
