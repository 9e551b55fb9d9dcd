/*
 * Sets fields straight on an order record and checks what the order built over it answers. The
 * table test puts each pair of account and identity part to GetListID, HasListID and the static
 * HasListIDIn, so the three must agree row by row. The second test covers plain identity texts and
 * the replacing flag.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/orders/DotOrderImpl.h"
#include "app/orders/OrderData.h"

namespace qel {

namespace {

struct ListTestOrder {
  // Declared before the order, which takes a raw pointer to it: members are built in this sequence
  // and destroyed in reverse.
  std::unique_ptr<OrderData> record = std::make_unique<OrderData>();
  DotOrderImpl order{record.get()};
};

TEST(DotOrderListsTest, ListIdFromTheIdentityPartElseTheAccountsThirdPart) {
  struct Case {
    const char *account;
    const char *identityPart;
    const char *listId;
  } const kCases[] = {
      {"ACC1.TR.NB", "", "NB"},
      {"ACC1.TR.NB.X", "", "NB"},
      {"ACC1", "OC", "OC"},
      {"ACC1.TR.AB", "NC", "NC"},
      {"ACC1.TR", "", ""},
      {"ACC1", "", ""},
      {"ACC1.TR.ABB", "", "ABB"},
      {"..", "", ""},
      {"ACC1.TR.", "", ""},
      {"ACC1.TR..X", "", ""},
      {"ACC1..NB", "", "NB"},
      {"...X", "", ""},
      {"", "", ""},
      {"", "AB", "AB"},
      {".", "", ""},
      {"A.B.C", "", "C"},
      {".B.C", "", "C"},
      {"A.B.C.", "", "C"},
      {"A.B.C..", "", "C"},
      {"A.", "", ""},
      {"A.B.C.D.E", "", "C"},
      {"ACC1.TR.NB", "XY", "XY"},
  };
  // In "ACC1..NB" the points sit at 4 and 5, so the empty middle part still counts and the id
  // starts at 6.
  for (const Case &c : kCases) {
    ListTestOrder t;
    t.record->account = c.account;
    t.record->thirdIdentityPart = c.identityPart;
    EXPECT_EQ(t.order.GetListID(), c.listId) << c.account << " / " << c.identityPart;
    // The question without the id gives the same answer.
    EXPECT_EQ(t.order.HasListID(), *c.listId != '\0') << c.account << " / " << c.identityPart;
    EXPECT_EQ(DotOrder::HasListIDIn(*t.record), *c.listId != '\0') << c.account << " / " << c.identityPart;
  }
}

TEST(DotOrderListsTest, OrderListIdIsTag66AndTheStationIsItemS) {
  ListTestOrder t;
  EXPECT_EQ(t.order.GetOrderListID(), "");
  t.record->listId = "BR1-ST1-IAAB";
  t.record->itemS = "ST1";
  t.record->itemU = "IBM";
  t.record->itemC = "A1";
  EXPECT_EQ(t.order.GetOrderListID(), "BR1-ST1-IAAB");
  EXPECT_EQ(t.order.GetStationID(), "ST1");
  EXPECT_EQ(t.order.GetCustomerExtraU(), "IBM");
  EXPECT_EQ(t.order.GetClOrdId(), "A1");
  EXPECT_FALSE(t.order.IsRelated());
  EXPECT_FALSE(t.order.IsReplacing());
  t.order.SetFlagE(true);
  EXPECT_TRUE(t.order.IsReplacing());
}

} // namespace

} // namespace qel
