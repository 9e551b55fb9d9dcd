// One order's whole life over the real session, intake and appliers: the
// router's copy, the acknowledgement, fills (one repeated), a replace, a
// bust, a price correction and the cancel, checked after each step; then the
// same day across a dropped connection and a restart that replays the
// journal, and through the replay tool, giving the same end state.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/DocumentRouter.h"
#include "app/document/DocumentSide.h"
#include "app/document/FromServer.h"
#include "app/document/UserSession.h"
#include "app/document/testing/FakeDocumentPorts.h"
#include "app/foundation/DocAccess.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/OrderDesk.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "libdov/log/BugOut.h"
#include "libdov/log/ProgramFiles.h"
#include "platform/loop/ManualLoop.h"
#include "tests/testkit/StationEnv.h"
#include "tests/testkit/document/RouterDay.h"
#include "tests/testkit/document/RouterDayTest.h"
#include "tools/peers/router/TestRouter.h"
#include "tools/replay/DayReplay.h"

namespace {

struct OrderState {
  int32_t executed;
  double average;
  int32_t cancelled;
};

class OrderDayTest : public testkit::RouterDayTest {
protected:
  ~OrderDayTest() override { EndDocument(); }
  void SetUp() override {
    dov::SetBugOutTraceLevel(1);
    RouterDayTest::SetUp();
    m_router = std::make_unique<qel::tools::TestRouter>(testkit::EncipheredRouterOptions());
    ASSERT_EQ(m_router->Start(0), 0);
  }

  std::string Id(int sequence) const { return m_letters + "-AB-" + std::to_string(sequence); }
  // A dialect message of the order (300 IBM at 20) with the fields given.
  std::string Fix(const std::string &fields) const {
    return "<DOVFIX 54=\"1\" 55=\"IBM\" 40=\"2\" 59=\"0\" 115=\"ACC1\" 116=\"TR1\" 60=\"" + std::to_string(m_date) +
           "-10:00:00\" " + fields + "/>";
  }
  void Publish(const std::string &body) { m_router->Publish(m_router->MakeMessage("ORDERS", "RTR", 'X', body)); }

  void StartDocument() {
    m_doc = std::make_unique<qel::CBarDoc>();
    qel::SetActiveDocumentSource([this]() -> qel::FoundationHost * { return &m_doc->Foundation(); },
                                 [this] { return m_doc.get(); });
    LogOnToRouter("STA1", [](qel::RouterSettings &settings) { settings.insertPrinterTickets = true; });
  }
  void EndDocument() {
    m_doc.reset();
    qel::SetActiveDocumentSource({});
  }

  qel::DotOrder *Order(int sequence) {
    return m_doc->Desk().MainOrders().FindOrderByDateKey(m_date % 1000000, "AB", sequence);
  }
  // Runs until the order is in the state; false when it never gets there.
  bool Reaches(int sequence, OrderState want, uint64_t virtualMs = 30'000) {
    return m_loop.RunUntil(
        [&] {
          qel::DotOrder *order = Order(sequence);
          return order && order->GetExecutedQuantity() == want.executed &&
                 std::abs(order->GetAveragePrice() - want.average) < 1e-9 &&
                 order->GetCancelledQuantity() == want.cancelled;
        },
        virtualMs, 10);
  }
  std::string State(int sequence) {
    qel::DotOrder *order = Order(sequence);
    if (!order)
      return "none";
    return std::to_string(order->GetExecutedQuantity()) + "@" + std::to_string(order->GetAveragePrice()) + " cxl " +
           std::to_string(order->GetCancelledQuantity());
  }
};

TEST_F(OrderDayTest, OrderLifeThroughSessionIntakeAndAppliersAndAgainAfterDropRestartAndReplay) {
  StartDocument();
  Publish(Fix("35=\"D\" 11=\"" + Id(1) + "\" 38=\"300\" 44=\"20\""));
  ASSERT_TRUE(Reaches(1, {0, 0, 0})) << State(1) << " orders " << m_doc->Desk().MainOrders().GetOrderCount()
                                     << " notices " << ::testing::PrintToString(m_ports.frame.notices) << " boxes "
                                     << m_ports.notifier.boxes.size() << " repeats "
                                     << m_doc->Router().Intake().GetRepeatCount() << " signons "
                                     << m_router->SignonCount();
  Publish(Fix("35=\"8\" 150=\"0\" 39=\"0\" 11=\"" + Id(1) + "\" 38=\"300\" 44=\"20\""));
  ASSERT_TRUE(m_loop.RunUntil([&] { return Order(1) && Order(1)->IsFromReport(); }, 30'000, 10));

  const std::string fill =
      "35=\"8\" 150=\"1\" 39=\"1\" 11=\"" + Id(1) + "\" 38=\"300\" 44=\"20\" 32=\"100\" 31=\"20\" ";
  Publish(Fix(fill + "17=\"E1\""));
  ASSERT_TRUE(Reaches(1, {100, 20, 0})) << State(1);
  Publish(Fix(fill + "17=\"E1\" 43=\"1\"")); // the same fill again
  Publish(Fix(fill + "17=\"E2\""));
  ASSERT_TRUE(Reaches(1, {200, 20, 0})) << State(1);

  // Replace the rest at 21: the original is out for what moved.
  Publish(Fix("35=\"G\" 11=\"" + Id(2) + "\" 41=\"" + Id(1) + "\" 38=\"300\" 44=\"21\""));
  Publish(
      Fix("35=\"8\" 150=\"5\" 39=\"5\" 11=\"" + Id(2) + "\" 41=\"" + Id(1) + "\" 38=\"300\" 151=\"100\" 44=\"21\""));
  ASSERT_TRUE(Reaches(1, {200, 20, 100})) << State(1);
  ASSERT_TRUE(m_loop.RunUntil([&] { return Order(2) && Order(2)->GetQuantity() == 100; }, 30'000, 10)) << State(2);

  const std::string fill2 =
      "35=\"8\" 150=\"1\" 39=\"1\" 11=\"" + Id(2) + "\" 38=\"100\" 44=\"21\" 32=\"50\" 31=\"21\" ";
  Publish(Fix(fill2 + "17=\"E3\""));
  ASSERT_TRUE(Reaches(2, {50, 21, 0})) << State(2);
  // The fill is busted, one of the original's is corrected to 20.10.
  Publish(
      Fix("35=\"8\" 150=\"H\" 39=\"1\" 11=\"" + Id(2) + "\" 38=\"100\" 44=\"21\" 10043=\"8192\" 32=\"50\" 31=\"21\""));
  ASSERT_TRUE(Reaches(2, {0, 0, 0})) << State(2);
  Publish(Fix("35=\"8\" 150=\"G\" 39=\"1\" 11=\"" + Id(1) +
              "\" 38=\"300\" 44=\"20\" 32=\"100\" 31=\"20.10\" 10046=\"20.10\""));
  ASSERT_TRUE(Reaches(1, {200, 20.05, 100})) << State(1);

  // The connection drops; the cancel arrives after the reconnect.
  m_router->DropConnections();
  Publish(Fix("35=\"F\" 11=\"" + Id(3) + "\" 41=\"" + Id(2) + "\" 38=\"100\" 44=\"21\""));
  Publish(
      Fix("35=\"8\" 150=\"4\" 39=\"4\" 11=\"" + Id(3) + "\" 41=\"" + Id(2) + "\" 38=\"100\" 44=\"21\" 10043=\"1024\""));
  ASSERT_TRUE(Reaches(2, {0, 0, 100}, 120'000)) << State(2);
  EXPECT_EQ(m_doc->Desk().MainOrders().GetOrderCount(), 2);
  const std::string live = qel::DescribeOrders(m_doc->Desk().MainOrders());
  EXPECT_THAT(m_ports.frame.notices, ::testing::Not(::testing::Contains(::testing::HasSubstr("not applied"))));

  // A restart replays the journal and the router's day: the same end state.
  EndDocument();
  StartDocument();
  ASSERT_TRUE(Reaches(2, {0, 0, 100}, 120'000)) << State(2);
  m_loop.RunUntil([] { return false; }, 2'000, 10);
  EXPECT_EQ(qel::DescribeOrders(m_doc->Desk().MainOrders()), live);
  EndDocument();

  // The replay tool's path, with no session, gives it too.
  qel::CBarDoc replay;
  qel::SetActiveDocumentSource([&replay]() -> qel::FoundationHost * { return &replay.Foundation(); },
                               [&replay] { return &replay; });
  qel::PrepareReplayDocument(replay, {"AB", "TR1", "STA1"});
  for (const std::string &message : m_router->TodaysBook())
    qel::FeedRouterMessage(replay, message);
  EXPECT_EQ(qel::DescribeOrders(replay.Desk().MainOrders()), live);
  qel::SetActiveDocumentSource({});
}

// The modules hear of the logon once, when the order router link first
// reports connected (after each module connected), and not again when the
// link comes back after a drop.
TEST_F(OrderDayTest, ModulesHearOfTheLogonOnceAndNotOnAReconnect) {
  class LogonJournal final : public qel::DocumentModule {
  public:
    explicit LogonJournal(std::vector<std::string> &journal) : m_journal(journal) {}
    const char *Name() const override { return "Logon journal"; }
    void Connect(qel::ModuleContext &) override { m_journal.push_back("connect"); }
    void Logon() override { m_journal.push_back("logon"); }

  private:
    std::vector<std::string> &m_journal;
  };
  std::vector<std::string> journal;
  m_doc = std::make_unique<qel::CBarDoc>();
  qel::SetActiveDocumentSource([this]() -> qel::FoundationHost * { return &m_doc->Foundation(); },
                               [this] { return m_doc.get(); });
  m_doc->Modules().Add(std::make_unique<LogonJournal>(journal));
  EXPECT_EQ(journal, std::vector<std::string>{"connect"});
  LogOnToRouter("STA1");
  ASSERT_TRUE(m_loop.RunUntil([&] { return journal.size() == 2; }, 30'000, 10));
  EXPECT_EQ(journal, (std::vector<std::string>{"connect", "logon"}));

  // The link drops and comes back: what the router sends after the drop
  // arrives, and the modules heard of no second logon.
  m_router->DropConnections();
  Publish(Fix("35=\"D\" 11=\"" + Id(1) + "\" 38=\"300\" 44=\"20\""));
  ASSERT_TRUE(Reaches(1, {0, 0, 0}, 120'000)) << State(1);
  EXPECT_TRUE(m_doc->Router().FromServer()->IsConnected());
  EXPECT_EQ(journal, (std::vector<std::string>{"connect", "logon"}));
}

// A peer's fill and bust counts that are signed or past 32 bits reach the
// station over the real session and intake: each is refused and listed, the
// order and the day's replay keep only the real fills.
TEST_F(OrderDayTest, SignedOrWideCountsFromThePeerChangeNothingOverTheSession) {
  StartDocument();
  Publish(Fix("35=\"D\" 11=\"" + Id(1) + "\" 38=\"300\" 44=\"20\""));
  Publish(Fix("35=\"8\" 150=\"0\" 39=\"0\" 11=\"" + Id(1) + "\" 38=\"300\" 44=\"20\""));
  const std::string fill = "35=\"8\" 150=\"1\" 39=\"1\" 11=\"" + Id(1) + "\" 38=\"300\" 44=\"20\" 31=\"20\" ";
  Publish(Fix(fill + "32=\"100\" 17=\"E1\""));
  ASSERT_TRUE(Reaches(1, {100, 20, 0})) << State(1);
  int exec = 10;
  for (const char *shares : {"99999999999", "4294967396", "2147483648", "-100"}) {
    Publish(Fix(fill + "32=\"" + shares + "\" 17=\"E" + std::to_string(++exec) + "\""));
    Publish(Fix("35=\"8\" 150=\"H\" 39=\"1\" 11=\"" + Id(1) + "\" 38=\"300\" 44=\"20\" 10043=\"8192\" 32=\"" + shares +
                "\" 31=\"20\""));
  }
  // A real fill after them: once it is applied, every refused one was met.
  Publish(Fix(fill + "32=\"50\" 17=\"E2\""));
  ASSERT_TRUE(Reaches(1, {150, 20, 0})) << State(1);
  EXPECT_EQ(Order(1)->GetLeavesQuantity(), 150);
  EXPECT_THAT(m_ports.frame.notices, ::testing::Contains(::testing::HasSubstr("not applied")));
  const std::string live = qel::DescribeOrders(m_doc->Desk().MainOrders());
  EndDocument();

  // The replay tool's path reaches the same end.
  qel::CBarDoc replay;
  qel::SetActiveDocumentSource([&replay]() -> qel::FoundationHost * { return &replay.Foundation(); },
                               [&replay] { return &replay; });
  qel::PrepareReplayDocument(replay, {"AB", "TR1", "STA1"});
  for (const std::string &message : m_router->TodaysBook())
    qel::FeedRouterMessage(replay, message);
  EXPECT_EQ(qel::DescribeOrders(replay.Desk().MainOrders()), live);
  qel::SetActiveDocumentSource({});
}

TEST_F(OrderDayTest, MixedDayFileThroughTheTestRouterMatchesItsReplay) {
  char d[16];
  std::snprintf(d, sizeof d, "%02d%02d%02d", m_date / 100 % 100, m_date % 100, m_date / 10000 % 100);
  const std::string day = d;
  auto text = [&](int n, char kind, const std::string &lines) {
    return "NYSE RTR " + std::to_string(n) + " " + kind + " " + day + " 0930" + std::to_string(10 + n) + "\n" + lines;
  };
  const std::vector<std::pair<char, std::string>> messages = {
      {'O', text(1, 'O', "NYSE\nAB 7\nNY1\n\nBUY\n300 IBM 25.5\nDAY A\n")},
      {'S', text(2, 'S', "ORDER ACK\nAB 7\nNY1\n\nBUY\n300 IBM 25.5\nDAY A\n")},
      {'R', text(3, 'R', "NYSE\nAB 7\nBOT\n100 IBM 25.5\nDAY\n")},
      {'R', text(4, 'R', "NYSE\nAB 7\nPOSS DUPE BOT\n100 IBM 25.5\nDAY\n")},
      {'A', text(5, 'A', "AB 7\nBUY 300 IBM 25.5\nUR OUT 50\nDAY\n")},
      {'A', text(6, 'A', "AB 7\nBUSTED BOT\n100 IBM 25.5\nDAY\n")},
      {'L', "TC_LCL_MSG AB TR1 ACC1"},
      {'L', "OUTQ_LCL_MSG AB DEFAULT dq"},
      {'L', text(9, 'L', "REJ-WARNING AB 7 check the order\n")},
      {'S', text(10, 'S', "REJ-From NYSE: BAD SYMBOL\nNYSE\nAB 8\nNY1\n\nBUY\n100 XYZ 10\nDAY A\n")},
      {'X', Fix("35=\"D\" 11=\"" + Id(9) + "\" 38=\"300\" 44=\"20\"")},
      {'X', Fix("35=\"8\" 150=\"8\" 39=\"8\" 58=\"REJ-NO\" 11=\"" + Id(9) + "\" 38=\"300\" 44=\"20\"")},
  };
  const std::string path = m_env.File("mixed_day.txt");
  {
    std::ofstream out(path);
    out << "# a mixed day\n";
    int number = 0;
    for (const auto &[type, body] : messages) {
      // The router numbers the day's messages in turn.
      std::string message = m_router->MakeMessage("ORDERS", "RTR", type, body);
      const size_t first = message.find(' ', message.find(' ') + 1) + 1;
      message.replace(first, message.find(' ', first) - first, std::to_string(++number));
      out << qel::tools::EscapeDayLine(message) << "\n";
    }
  }
  ASSERT_EQ(m_router->LoadDayFile(path), static_cast<int>(messages.size()));
  StartDocument();
  ASSERT_TRUE(m_loop.RunUntil([&] { return Order(9) && Order(9)->GetFlagC(); }, 60'000, 10))
      << State(9) << qel::DescribeOrders(m_doc->Desk().MainOrders()) << ::testing::PrintToString(m_ports.frame.notices)
      << ::testing::PrintToString(m_ports.notifier.boxes.size());
  EXPECT_TRUE(Reaches(7, {0, 0, 50})) << State(7);
  ASSERT_NE(Order(8), nullptr);
  EXPECT_TRUE(Order(8)->GetFlagC());
  EXPECT_EQ(m_doc->ResolveDestination("DEFAULT", "IBM", false, false, false, false, false), "DQ");
  EXPECT_EQ(m_doc->Appliers().CustomerSet().count("ACC1"), 1u);
  EXPECT_THAT(m_ports.frame.notices, ::testing::Not(::testing::Contains(::testing::HasSubstr("not applied"))));
  const std::string live = qel::DescribeOrders(m_doc->Desk().MainOrders());
  EndDocument();

  std::vector<std::string> day_file;
  ASSERT_TRUE(qel::ReadDayFile(path, day_file));
  qel::CBarDoc replay;
  qel::SetActiveDocumentSource([&replay]() -> qel::FoundationHost * { return &replay.Foundation(); },
                               [&replay] { return &replay; });
  qel::PrepareReplayDocument(replay, {"AB", "TR1", "STA1"});
  for (const std::string &message : day_file)
    qel::FeedRouterMessage(replay, message);
  EXPECT_EQ(qel::DescribeOrders(replay.Desk().MainOrders()), live);
  qel::SetActiveDocumentSource({});
}

// The router's text admins of a day order carry no time in force: a stop
// and a nothing-done still reach the order, through the replay's intake,
// reader, appliers and collection.
TEST(TextAdminDayTest, StopAndNothingDoneOfATextDayOrderReachTheOrder) {
  testkit::StationEnv env;
  plat::ManualLoop loop(env.clock);
  plat::SetLoop(&loop);
  {
    qel::CBarDoc replay;
    qel::SetActiveDocumentSource([&replay]() -> qel::FoundationHost * { return &replay.Foundation(); },
                                 [&replay] { return &replay; });
    qel::PrepareReplayDocument(replay, {"QX", "DEMO", "DEMO"});
    auto message = [](int n, char kind, const std::string &lines) {
      const std::string header = "RTR " + std::to_string(n) + " " + kind + " 121426 0930" + std::to_string(10 + n);
      return "ORDERS " + header + "\nNYSE " + header + "\n" + lines;
    };
    for (const std::string &text : {
             message(1, 'O', "NYSE\nQX 2\nDEMO\n\nSL\n1000 MSFT 410.5\nDAY A\n"),
             message(2, 'S', "ORDER ACK\nQX 2\nDEMO\n\nSL\n1000 MSFT 410.5\nDAY A\n"),
             message(3, 'A', "QX 2\nSL 1000 MSFT 410.5\nUR STPD 410.25\n"),
             message(4, 'A', "QX 2\nSL 1000 MSFT 410.5\nND\n"),
         })
      qel::FeedRouterMessage(replay, text);
    qel::DotOrder *order = replay.Desk().MainOrders().FindOrderByDateKey(261214, "QX", 2);
    ASSERT_NE(order, nullptr) << qel::DescribeOrders(replay.Desk().MainOrders());
    EXPECT_EQ(order->GetTimeInForce(), "DAY");
    ASSERT_EQ(order->GetFillCount(), 2);
    EXPECT_EQ(order->GetFillStatusText(0), "UR STPD");
    EXPECT_DOUBLE_EQ(order->GetReferencePrice(), 410.25);
    EXPECT_EQ(order->GetFillStatusText(1), "ND");
    // Neither changes a quantity.
    EXPECT_EQ(order->GetExecutedQuantity(), 0);
    EXPECT_EQ(order->GetCancelledQuantity(), 0);
    qel::SetActiveDocumentSource({});
  }
  plat::SetLoop(nullptr);
}

} // namespace
