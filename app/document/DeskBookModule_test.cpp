// The desk book wired into a headless document: it takes the book router's
// messages, answers the appliers' desk-book questions behind the crosses'
// desk (the document's tracked crosses still answered), and finds the book
// order a referring order names in the desk book's own collection.
#include "app/tools/deskbook/DeskBookModule.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/OrderData.h"
#include "app/orders/OrderDesk.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/appliers/StationAppliers.h"
#include "app/tools/PendingCross.h"
#include "libdov/session/RouterClient.h"
#include "tests/testkit/document/DocumentFixture.h"

namespace qel {
namespace {

class DeskBookWiringTest : public testkit::DocumentFixture {
protected:
  DeskBookWiringTest() { MakeDocument({.branch = "B12", .station = "STA1", .ports = false}); }
  ~DeskBookWiringTest() override { m_doc.reset(); }

  std::unique_ptr<OrderData> Record(int32_t sequence) {
    auto record = std::make_unique<OrderData>();
    record->branch = "B12";
    record->sequence = sequence;
    record->orderYear = 26;
    record->orderMonth = 1;
    record->orderDay = 5;
    record->sideWord = "BUY";
    record->symbol = "IBM";
    record->quantity = 500;
    return record;
  }
  CrossDesk *Desk() { return m_doc->Appliers().GetOrderGroupHooks().crosses; }
  void BookMessage(const std::string &text) {
    StationAppliers *appliers = m_doc->Modules().Find<StationAppliers>();
    ASSERT_NE(appliers, nullptr);
    appliers->ApplyBookMessage(RouterMessage{text, text, m_header});
  }

  dov::RouterMessageHeader m_header;
};

TEST_F(DeskBookWiringTest, AStationBecomesADeskWhenTheBookRouterSpeaksToIt) {
  m_doc->PendingCrosses().Add("STA1_CAAB", std::make_unique<PendingCross>());
  ASSERT_NE(Desk(), nullptr);
  EXPECT_FALSE(Desk()->HasDeskBook());
  BookMessage(R"(<DOVFIX 35="D" 11="a15-B12-7" 55="IBM"/>)");
  EXPECT_TRUE(Desk()->HasDeskBook());
  EXPECT_TRUE(Desk()->IsCrossTracked("STA1_CAAB"));
  EXPECT_TRUE(Desk()->HaltCross("STA1_CAAB"));
}

TEST_F(DeskBookWiringTest, AReferringOrderJoinsTheBookOrderItNames) {
  DotOrder *book = m_doc->Desk().DeskBookOrders().AddOrder(Record(7));
  DotOrder *street = m_doc->Desk().MainOrders().AddOrder(Record(8));
  ASSERT_NE(book, nullptr);
  ASSERT_NE(street, nullptr);
  EXPECT_TRUE(Desk()->AddReferringOrderToBookOrder(book->GetOrderKey(), *street));
  EXPECT_EQ(book->GetReferringOrder(0), street);
  // An order of the main collection is no book order.
  EXPECT_FALSE(Desk()->AddReferringOrderToBookOrder(street->GetOrderKey(), *book));
  EXPECT_FALSE(Desk()->AddReferringOrderToBookOrder("", *street));
}

} // namespace
} // namespace qel
