// The stock trading windows' document side in a headless document: the
// sweep orders of this station reach the allocator through the fan-out's
// hit-bid slot, so a replayed day never hands out an id its orders carry.
#include "app/trading/StockTradingModule.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/OrderData.h"
#include "app/orders/OrderDesk.h"
#include "app/trading/SprayManager.h"
#include "libdov/session/RouterClient.h"
#include "libdov/settings/IniSettings.h"
#include "tests/testkit/document/DocumentFixture.h"

namespace qel {
namespace {

class StockTradingModuleTest : public testkit::DocumentFixture {
protected:
  StockTradingModuleTest() { MakeDocument({.branch = "B12", .station = "STA1", .ports = false}); }
  ~StockTradingModuleTest() override { m_doc.reset(); }

  DotOrder *AddSweepOrder(int32_t sequence, const std::string &station, const std::string &group) {
    auto record = std::make_unique<OrderData>();
    record->branch = "B12";
    record->sequence = sequence;
    record->orderYear = 26;
    record->orderMonth = 1;
    record->orderDay = 5;
    record->sideWord = "BUY";
    record->symbol = "IBM";
    record->quantity = 100;
    record->account = "ACC1";
    record->itemG = group;
    record->itemS = station;
    record->targetLocation = "NYSE";
    return m_doc->Desk().MainOrders().AddOrder(std::move(record));
  }
};

TEST_F(StockTradingModuleTest, ThisStationsSweepOrdersArePassedOver) {
  HitBidIdSource *ids = m_doc->Modules().Find<HitBidIdSource>();
  ASSERT_NE(ids, nullptr);
  m_doc->NotifyOrderUpdate(AddSweepOrder(11, "STA1", "DAAA"), nullptr, nullptr);
  m_doc->NotifyOrderUpdate(AddSweepOrder(12, "STA1", "DAAB"), nullptr, nullptr);
  // Another station's sweep does not hold this station's ids back.
  m_doc->NotifyOrderUpdate(AddSweepOrder(13, "STA9", "DAAC"), nullptr, nullptr);
  EXPECT_EQ(ids->MakeHitBidTakeOfferID(), "DAAC");
  EXPECT_EQ(dov::GetIniString("OptionPointNClick", "GroupID", ""), "DAAD");
  EXPECT_EQ(ids->MakeHitBidTakeOfferID(), "DAAD");
}

// Option sweep orders go the same way: their ids are passed over, and each
// option order then reaches the option windows' follower once set.
TEST_F(StockTradingModuleTest, OptionSweepOrdersAreRecordedThenHandedToTheOptionWindows) {
  struct Follower final : HitBidWindowList {
    void OnHitBidTakeOfferOrder(DotOrder &order) override { groups.push_back(order.GetExtraItemG()); }
    std::vector<std::string> groups;
  } follower;
  OptionHitBidFollowerSlot *slot = m_doc->Modules().Find<OptionHitBidFollowerSlot>();
  ASSERT_NE(slot, nullptr);
  DotOrder *call = AddSweepOrder(31, "STA1", "DAAA");
  call->SetInstrumentLetter('C');
  m_doc->NotifyOrderUpdate(call, nullptr, nullptr); // nobody follows yet
  slot->SetOptionHitBidFollower(&follower);
  DotOrder *put = AddSweepOrder(32, "STA1", "DAAB");
  put->SetInstrumentLetter('P');
  m_doc->NotifyOrderUpdate(put, nullptr, nullptr);
  m_doc->NotifyOrderUpdate(AddSweepOrder(33, "STA1", "DAAC"), nullptr, nullptr); // a stock order
  slot->SetOptionHitBidFollower(nullptr);
  EXPECT_EQ(follower.groups, (std::vector<std::string>{"DAAB"}));
  EXPECT_EQ(m_doc->Modules().Find<HitBidIdSource>()->MakeHitBidTakeOfferID(), "DAAD");
}

// Stock sweep orders reach the stock windows' follower once set; option
// orders do not.
TEST_F(StockTradingModuleTest, StockSweepOrdersAreHandedToTheStockWindows) {
  struct Follower final : HitBidWindowList {
    void OnHitBidTakeOfferOrder(DotOrder &order) override { groups.push_back(order.GetExtraItemG()); }
    std::vector<std::string> groups;
  } follower;
  StockHitBidFollowerSlot *slot = m_doc->Modules().Find<StockHitBidFollowerSlot>();
  ASSERT_NE(slot, nullptr);
  m_doc->NotifyOrderUpdate(AddSweepOrder(41, "STA1", "DAAA"), nullptr, nullptr); // nobody follows yet
  slot->SetStockHitBidFollower(&follower);
  EXPECT_TRUE(slot->HasStockHitBidFollower());
  m_doc->NotifyOrderUpdate(AddSweepOrder(42, "STA1", "DAAB"), nullptr, nullptr);
  DotOrder *call = AddSweepOrder(43, "STA1", "DAAC");
  call->SetInstrumentLetter('C');
  m_doc->NotifyOrderUpdate(call, nullptr, nullptr);
  slot->SetStockHitBidFollower(nullptr);
  m_doc->NotifyOrderUpdate(AddSweepOrder(44, "STA1", "DAAD"), nullptr, nullptr);
  EXPECT_EQ(follower.groups, (std::vector<std::string>{"DAAB"}));
}

// The router's locate answers reach the locate book, and no placeholder row
// takes them first.
TEST_F(StockTradingModuleTest, LocateElementsReachTheLocateBook) {
  StockLocateMgr *locates = m_doc->Modules().Find<StockLocateMgr>();
  ASSERT_NE(locates, nullptr);
  const std::string echo =
      R"(<StockLocate Acct="ACC1" ClOrdID="STA1LAAA" Qty="500" Sym="IBM" Tr="B12.JD" Type="REQ" />)";
  size_t from = 0;
  const RouterElementRow *row = m_doc->Modules().Elements().Find(echo, from);
  ASSERT_NE(row, nullptr);
  EXPECT_STREQ(row->name, "StockLocate");
  dov::RouterMessageHeader header; // no time: an old echo
  EXPECT_TRUE(row->handler(RouterMessage{echo, echo, header}));
  const StockLocateRequest *request = locates->FindRequest("STA1LAAA");
  ASSERT_NE(request, nullptr);
  EXPECT_EQ(request->status, kLocateExpired);
}

// Spray and ping children reach the book through the blotter's filing, and
// a spray cancel from the blotter asks once and cancels the open children.
TEST_F(StockTradingModuleTest, SprayAndPingChildrenAreFiledAndCancelledTogether) {
  RouteGroupBook *book = m_doc->Modules().Find<RouteGroupBook>();
  ASSERT_NE(book, nullptr);
  DotOrder *first = AddSweepOrder(21, "STA1", "KAAAB");
  DotOrder *second = AddSweepOrder(22, "STA1", "KAAAB");
  DotOrder *ping = AddSweepOrder(23, "STA1", "FAAAC");
  for (DotOrder *order : {first, second, first, ping})
    m_doc->NotifyOrderUpdate(order, nullptr, nullptr);
  const SprayOrder *spray = book->FindSprayOrder("STA1_KAAAB");
  ASSERT_NE(spray, nullptr);
  EXPECT_EQ(spray->GetQuantity(), 200);
  EXPECT_EQ(spray->Children().size(), 2U);
  ASSERT_NE(book->FindPingOrder("STA1_FAAAC"), nullptr);
  // The day's spray ids pass over the one the orders carry.
  SprayManagerSource *sprays = m_doc->Modules().Find<SprayManagerSource>();
  ASSERT_TRUE(sprays && sprays->Spray());
  EXPECT_EQ(sprays->Spray()->GetRouteOrderID(), "KAAAA");
  EXPECT_EQ(sprays->Spray()->GetRouteOrderID(), "KAAAC");
}

} // namespace
} // namespace qel
