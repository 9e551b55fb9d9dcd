// Two documents in one process, side by side on one loop, each with its own
// router session: each document's orders, notices and hosts stay its own,
// nothing reaches for "the" document, and one can go while the other works.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "app/document/BarDoc.h"
#include "app/document/DocumentRouter.h"
#include "app/document/DocumentSide.h"
#include "app/document/UserSession.h"
#include "app/document/testing/FakeDocumentPorts.h"
#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/OrderData.h"
#include "app/orders/OrderDesk.h"
#include "platform/loop/ManualLoop.h"
#include "tests/testkit/StationEnv.h"
#include "tests/testkit/document/DocumentLogon.h"
#include "tests/testkit/document/RouterDay.h"
#include "tools/peers/router/TestRouter.h"

namespace {

// One trader's station: a test router and a document logged on to it.
struct TraderStation {
  TraderStation(std::string traderName, std::string branchName)
      : trader(std::move(traderName)), branch(std::move(branchName)) {
    router = std::make_unique<qel::tools::TestRouter>(testkit::EncipheredRouterOptions(trader + "_" + branch));
  }

  bool Start() {
    if (router->Start(0) != 0)
      return false;
    doc = std::make_unique<qel::CBarDoc>();
    testkit::LogOnDocument(*doc, ports.Ports(),
                           {.trader = trader,
                            .branch = branch,
                            .station = "STA" + trader,
                            .queue = "ORDERS",
                            .password = "pw",
                            .portOffset = router->GetPortOffset()});
    return true;
  }

  // A new order of the station's branch, as the router copies it back.
  void PublishOrder(const std::string &letters, int date, int sequence, const char *symbol) {
    const std::string id = letters + "-" + branch + "-" + std::to_string(sequence);
    router->Publish(router->MakeMessage(
        "ORDERS", "RTR", 'X',
        "<DOVFIX 35=\"D\" 54=\"1\" 55=\"" + std::string(symbol) + "\" 40=\"2\" 59=\"0\" 115=\"ACC1\" 116=\"" + trader +
            "\" 60=\"" + std::to_string(date) + "-10:00:00\" 11=\"" + id + "\" 38=\"300\" 44=\"20\"/>"));
  }

  qel::DotOrderCollectionImpl &Orders() { return doc->Desk().MainOrders(); }

  std::string trader;
  std::string branch;
  std::unique_ptr<qel::tools::TestRouter> router;
  qel::FakeDocumentPorts ports;
  std::unique_ptr<qel::CBarDoc> doc;
};

class TwoDocumentsTest : public ::testing::Test {
protected:
  TwoDocumentsTest() : m_loop(m_env.clock) { plat::SetLoop(&m_loop); }
  ~TwoDocumentsTest() override {
    m_first.doc.reset();
    m_second.doc.reset();
    m_first.router.reset();
    m_second.router.reset();
    m_loop.RunPending();
    plat::SetLoop(nullptr);
  }
  void SetUp() override {
    const testkit::RouterDate today = testkit::BeginRouterDay();
    m_date = today.date;
    m_letters = today.letters;
  }

  bool Holds(TraderStation &station, int sequence) {
    return station.doc &&
           station.Orders().FindOrderByDateKey(m_date % 1000000, station.branch.c_str(), sequence) != nullptr;
  }

  testkit::StationEnv m_env;
  plat::ManualLoop m_loop;
  TraderStation m_first{"TR1", "AB"};
  TraderStation m_second{"TR2", "CD"};
  int m_date = 0;
  std::string m_letters;
};

TEST_F(TwoDocumentsTest, EachDocumentKeepsItsOwnOrdersAndOutlivesTheOther) {
  // No document is the program's: whatever the documents do, they do
  // without a document accessor.
  ASSERT_TRUE(m_first.Start());
  ASSERT_TRUE(m_second.Start());
  m_first.PublishOrder(m_letters, m_date, 1, "IBM");
  m_second.PublishOrder(m_letters, m_date, 7, "MSFT");
  m_second.PublishOrder(m_letters, m_date, 8, "MSFT");
  ASSERT_TRUE(
      m_loop.RunUntil([&] { return Holds(m_first, 1) && Holds(m_second, 7) && Holds(m_second, 8); }, 30'000, 10));

  EXPECT_EQ(m_first.Orders().GetOrderCount(), 1);
  EXPECT_EQ(m_second.Orders().GetOrderCount(), 2);
  EXPECT_FALSE(Holds(m_first, 7));
  EXPECT_FALSE(Holds(m_second, 1));
  EXPECT_NE(&m_first.Orders(), &m_second.Orders());
  // Each order answers to its own document.
  qel::DotOrder *mine = m_first.Orders().GetOrderAt(0);
  qel::DotOrder *theirs = m_second.Orders().GetOrderAt(0);
  EXPECT_EQ(mine->GetSymbol(), "IBM");
  EXPECT_EQ(theirs->GetSymbol(), "MSFT");
  EXPECT_EQ(mine->GetOrderData()->host, &m_first.doc->OrderAnswers());
  EXPECT_EQ(theirs->GetOrderData()->host, &m_second.doc->OrderAnswers());

  // The first document goes; the second goes on working on the same loop.
  m_first.doc.reset();
  m_loop.RunPending();
  m_second.PublishOrder(m_letters, m_date, 9, "GE");
  ASSERT_TRUE(m_loop.RunUntil([&] { return Holds(m_second, 9); }, 30'000, 10));
  EXPECT_EQ(m_second.Orders().GetOrderCount(), 3);
}

} // namespace
