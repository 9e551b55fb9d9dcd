/*
 * Runs the same tests against an order list and an order-list group, to hold their shared item
 * code to one behaviour. Each owner struct supplies a Make function and the class names expected
 * in the trace; the typed fixture builds the owner on a fake station, and the tests drive it
 * through calls both owners have.
 */
#include "app/tools/lists/ListItems.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/tools/lists/Lizt.h"
#include "app/tools/lists/OrderList.h"
#include "app/tools/lists/testing/FakeListStation.h"
#include "libdov/log/testing/ScopedTraceLines.h"
#include "platform/core/Clock.h"

namespace qel {

namespace {

// An order list and an order-list group share their item code; each keeps
// its own names in the trace.
struct LiztOwner {
  // Both Make functions take the same parameters, used or not, so the fixture can call either one.
  static std::unique_ptr<Lizt> Make(FakeListStation &station, OrderListCollection &) {
    return std::make_unique<Lizt>(nullptr, &station);
  }
  static constexpr const char *kListClass = "Lizt";
  static constexpr const char *kItemClass = "LiztItem";
};

struct GroupOwner {
  static std::unique_ptr<OrderList> Make(FakeListStation &, OrderListCollection &groups) {
    return std::make_unique<OrderList>(&groups);
  }
  static constexpr const char *kListClass = "OrderList";
  static constexpr const char *kItemClass = "OrderListItem";
};

template <class Owner> class ListOwnerTest : public ::testing::Test {
protected:
  plat::FakeClock m_clock;
  plat::ScopedClock m_scoped{m_clock};
  FakeListStation m_station;
  // The fake serves as both station and host. Member order matters: the list is built last and
  // destroyed first, while the station and groups it uses still exist.
  OrderListCollection m_groups{m_station, m_station};
  decltype(Owner::Make(m_station, m_groups)) m_list = Owner::Make(m_station, m_groups);
};

using ListOwners = ::testing::Types<LiztOwner, GroupOwner>;
TYPED_TEST_SUITE(ListOwnerTest, ListOwners);

TYPED_TEST(ListOwnerTest, TraceLinesNameTheOwnersClasses) {
  dov::ScopedTraceLines trace;
  dov::SetBugOutTraceLevel(4);
  dov::SetBugOutDebugLevel(4);
  // Three tokens lack a strike, so the new item never gets a security symbol and is not added.
  EXPECT_EQ(this->m_list->AddItem("IBM_CALL_JAN15", 0), nullptr);
  this->m_list->m_key = "K1";
  this->m_list->RegisterWindow(7);
  // The station now reports window 7 as gone, which makes the post in OnChange fail.
  this->m_station.goneWindows.insert(7);
  this->m_list->OnChange();
  EXPECT_TRUE(trace.Has(std::string(TypeParam::kItemClass) + "::SetSymbol(IBM_CALL_JAN15) failed, invalid string"));
  EXPECT_TRUE(trace.Has(std::string(TypeParam::kListClass) + "::OnChange() PostMessage Failed. Key='K1', hWnd=0x"));
  // A failed post is only logged; the window stays registered.
  EXPECT_EQ(this->m_list->Windows().size(), 1U);
}

TYPED_TEST(ListOwnerTest, AnOrderedQuantityPastThirtyTwoBitsIsRefusedWithALogLine) {
  dov::ScopedTraceLines trace;
  auto *item = this->m_list->AddItem("IBM", 0);
  ASSERT_NE(item, nullptr);
  item->m_side = 'B';
  // One order of 2000000000 fits below the 32-bit limit of 2147483647, two do not.
  ListTestOrder first("IBM", "BUY", 2000000000);
  ListTestOrder second("IBM", "BUY", 2000000000);
  item->AddOrder(first.order, *this->m_list);
  ASSERT_EQ(item->m_netOrderedQuan, 2000000000);
  EXPECT_FALSE(item->AddOrder(second.order, *this->m_list));
  EXPECT_EQ(item->m_netOrderedQuan, 2000000000);
  // The refused order must not reach the sent quantity either.
  EXPECT_EQ(item->m_todayQuanSent, 2000000000);
  EXPECT_TRUE(trace.Has(std::string(TypeParam::kItemClass) +
                        "::AddOrder(IBM) ordered quantity 4000000000 out of range, kept 2000000000"));
}

} // namespace

} // namespace qel
