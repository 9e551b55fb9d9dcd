// The demo day of resources/sample-day, moved to today by the test router,
// through a document logged on over loopback: every order ends in the state
// the day file's notes give, and the day's notices reach the frame.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "app/document/BarDoc.h"
#include "app/document/DocumentRouter.h"
#include "app/document/DocumentSide.h"
#include "app/document/UserSession.h"
#include "app/document/testing/FakeDocumentPorts.h"
#include "app/foundation/DocAccess.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/OrderDesk.h"
#include "libdov/log/BugOut.h"
#include "libdov/session/RouterClient.h"
#include "libdov/text/NewYorkTime.h"
#include "platform/loop/ManualLoop.h"
#include "tests/testkit/StationEnv.h"
#include "tests/testkit/document/DocumentFixture.h"
#include "tests/testkit/document/DocumentLogon.h"
#include "tests/testkit/document/RouterDay.h"
#include "tools/peers/router/TestRouter.h"

namespace sample_day {

TEST(AsTodayTest, HeaderDatesAndDialectDatesMoveToTheDayGiven) {
  const struct {
    const char *in, *out;
  } cases[] = {
      {"ORDERS RTR 1 J 121426 093001\nhello 121426", "ORDERS RTR 1 J 030926 093001\nhello 121426"},
      {"ORDERS RTR 2 O 121426 093002\nNYSE RTR 2 O 121426 093002\nNYSE\n",
       "ORDERS RTR 2 O 030926 093002\nNYSE RTR 2 O 030926 093002\nNYSE\n"},
      // A first body line that is no text header stays.
      {"ORDERS RTR 3 X 121426 093003\nA B C DD 121426 E\n", "ORDERS RTR 3 X 030926 093003\nA B C DD 121426 E\n"},
      {"Q S 4 X 121426 0930\n<DOVFIX 52=\"20261214-09:30:00\" 60=\"20261214-09:30:01\" 152=\"20261214\"/>",
       "Q S 4 X 030926 0930\n<DOVFIX 52=\"20260309-09:30:00\" 60=\"20260309-09:30:01\" 152=\"20261214\"/>"},
      {"Q S 5 X 121426 0930\n35=8\x01"
       "60=20261214-10:00:00\x01",
       "Q S 5 X 030926 0930\n35=8\x01"
       "60=20260309-10:00:00\x01"},
      // Too few header words: nothing to move.
      {"Q S 6\nbody", "Q S 6\nbody"},
      // A text order's RE line names today's original; one without a date,
      // or with no six digits after the slash, stays.
      {"ORDERS RTR 7 O 121426 093007\nNYSE RTR 7 O 121426 093007\nNYSE\nQX 18\n\nRE QX 17/121426\n",
       "ORDERS RTR 7 O 030926 093007\nNYSE RTR 7 O 030926 093007\nNYSE\nQX 18\n\nRE QX 17/030926\n"},
      {"Q S 8 O 121426 0930\nRE QX 17\nRE QX 17/1214\nRE QX 17/121426",
       "Q S 8 O 030926 0930\nRE QX 17\nRE QX 17/1214\nRE QX 17/030926"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(qel::tools::RewriteAsToday(c.in, "20260309"), c.out) << c.in;
}

class SampleDayTest : public testkit::DocumentFixture {
protected:
  ~SampleDayTest() override {
    m_doc.reset();
    qel::SetActiveDocumentSource({});
    m_router.reset();
    m_loop.RunPending();
  }

  std::unique_ptr<qel::tools::TestRouter> m_router;
};

TEST_F(SampleDayTest, DemoDayReplaysIntoTheExpectedOrderStates) {
  dov::SetBugOutTraceLevel(1);
  dov::CreateBugFileIfMissing();
  dov::RouterClient::DeleteOldRtrQueueMsgFiles();
  const qel::tools::TestRouterOptions options = testkit::DemoDayRouterOptions();
  m_router = std::make_unique<qel::tools::TestRouter>(options);
  ASSERT_EQ(m_router->LoadDayFile(QEL_SAMPLE_DAY_DIR "/day.txt"), 24);
  ASSERT_EQ(m_router->Start(0), 0);

  m_doc = std::make_unique<qel::CBarDoc>();
  qel::SetActiveDocumentSource([this]() -> qel::FoundationHost * { return &m_doc->Foundation(); },
                               [this] { return m_doc.get(); });
  testkit::LogOnDocument(*m_doc, m_ports.Ports(), testkit::DemoLogon(m_router->GetPortOffset()));

  const int date = testkit::TodayDateKey();
  auto order = [&](int sequence) { return m_doc->Desk().MainOrders().FindOrderByDateKey(date, "QX", sequence); };
  ASSERT_TRUE(m_loop.RunUntil([&] { return order(6) != nullptr; }, 60'000, 10))
      << m_doc->Desk().MainOrders().GetOrderCount() << " orders; notices "
      << ::testing::PrintToString(m_ports.frame.notices);
  m_loop.RunUntil([] { return false; }, 2'000, 10);

  const struct {
    int sequence;
    int32_t quantity, executed, cancelled;
    double average;
    bool rejected;
  } want[] = {
      // A rejected order counts its quantity as cancelled.
      {1, 500, 500, 0, 150.25, false}, {2, 1000, 400, 0, 410.5, false}, {3, 200, 0, 200, 0, false},
      {4, 300, 200, 0, 12.1, false},   {5, 100, 0, 0, 0, false},        {6, 100, 0, 100, 0, true},
  };
  for (const auto &w : want) {
    SCOPED_TRACE(w.sequence);
    qel::DotOrder *o = order(w.sequence);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->GetQuantity(), w.quantity);
    EXPECT_EQ(o->GetExecutedQuantity(), w.executed);
    EXPECT_EQ(o->GetCancelledQuantity(), w.cancelled);
    EXPECT_NEAR(o->GetAveragePrice(), w.average, 1e-9);
    EXPECT_EQ(o->GetFlagC(), w.rejected);
  }
  EXPECT_EQ(m_doc->Desk().MainOrders().GetOrderCount(), 6);
  EXPECT_THAT(m_ports.frame.notices, ::testing::Contains(::testing::HasSubstr("QEL demo day")));
  EXPECT_THAT(m_ports.frame.notices, ::testing::Not(::testing::Contains(::testing::HasSubstr("not applied"))));
  // Replayed as today's: no question about the computer's date.
  for (const qel::FakeUserNotifier::Box &box : m_ports.notifier.boxes)
    EXPECT_EQ(box.text.find("does not match the router date"), std::string::npos) << box.text;
}

} // namespace sample_day
