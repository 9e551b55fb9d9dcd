#include "app/orders/OrderData.h"

#include <gtest/gtest.h>

#include "app/tools/Allocation.h"
#include "libdov/DovFix.h"
#include "platform/core/Clock.h"

namespace {

class OrderDataTest : public ::testing::Test {
 protected:
  void SetUp() override { dov::CDovFix::ResetProcessTablesForTests(); }
  void TearDown() override { dov::CDovFix::ResetProcessTablesForTests(); }

  plat::FakeClock clock_;
  plat::ScopedClock scoped_{clock_};
};

TEST_F(OrderDataTest, RecordFromAKeyAloneHasTheInitialValues) {
  auto d = OrderData::FromNewOrder(nullptr);
  EXPECT_EQ(d->instrument, 'S');
  EXPECT_EQ(d->capacityLetter, 'A');
  EXPECT_EQ(d->originLetter, '?');
  EXPECT_EQ(d->listingLetters, "-");
  EXPECT_DOUBLE_EQ(d->limitPriceValue, -0.01);
  EXPECT_DOUBLE_EQ(d->muValue, -1.0);
  EXPECT_EQ(d->pegDifference, -1);
  EXPECT_EQ(d->discretionOffset, -1);
  EXPECT_EQ(d->maxFloor, -1);
  EXPECT_EQ(d->quantity, 0);
  EXPECT_EQ(d->executed, 0);
  EXPECT_EQ(d->commissionText, "0.0");
  EXPECT_TRUE(d->routerMessages.empty());
  EXPECT_FALSE(d->fills);
  EXPECT_FALSE(d->allocation);
  EXPECT_FALSE(d->fromMessage);
}

}  // namespace
