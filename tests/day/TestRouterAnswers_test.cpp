// The test router's scripted answers over a real session: it books the
// orders a station sends, fills the one a chosen station message carries, and
// cuts a frame in the middle after a chosen message; the station gets every
// message once, in order, after it reconnects. Its pings reach the station
// as they are sent, however fast a test walks its virtual clock.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "libdov/dialect/DovFix.h"
#include "libdov/dialect/Tags.h"
#include "tests/testkit/TempDir.h"
#include "tests/testkit/document/DocumentOnRouter.h"

namespace {

class TestRouterAnswersTest : public ::testing::Test {
protected:
  TestRouterAnswersTest() : m_loop(m_env.clock) { plat::SetLoop(&m_loop); }
  ~TestRouterAnswersTest() override {
    m_station.reset();
    m_router.reset();
    m_loop.RunPending();
    plat::SetLoop(nullptr);
  }

  void Start(const qel::tools::TestRouterOptions &options) {
    dov::CreateBugFileIfMissing();
    dov::RouterClient::DeleteOldRtrQueueMsgFiles();
    m_router = std::make_unique<qel::tools::TestRouter>(options);
    ASSERT_EQ(m_router->Start(0), 0);
    m_station = std::make_unique<testkit::StationRouterClient>(m_loop, m_registry);
    m_station->open("127.0.0.1", m_router->GetPortOffset(), "QUE1", "TRADER1", "pw1", false);
    ASSERT_TRUE(m_loop.RunUntil([&] { return m_station->Connected(); }, 10'000, 10));
  }
  // A new order as a station writes it; the router gives its number.
  static std::string NewOrder(const char *quantity) {
    return std::string("<DOVFIX 11=\"aCE-ABC-!SEQ!\" 54=\"1\" 38=\"") + quantity +
           "\" 55=\"IBM\" 40=\"2\" 44=\"25.5\" 59=\"0\" 115=\"ACC1\" 35=\"D\" 58=\"Pending\"/>";
  }
  // Field tag of router message i as the station got it.
  std::string Field(size_t i, int tag) {
    const std::string &body = m_station->got.at(i).body;
    dov::CDovFix message;
    EXPECT_GT(message.Parse(body.substr(body.find('\n') + 1), false), 0) << body;
    return message.HasField(tag) ? message.GetFieldText(tag) : "";
  }

  testkit::StationEnv m_env;
  plat::ManualLoop m_loop;
  dov::SessionRegistry m_registry{[] { return std::optional<uint64_t>(10'000); }};
  std::unique_ptr<qel::tools::TestRouter> m_router;
  std::unique_ptr<testkit::StationRouterClient> m_station;
};

TEST_F(TestRouterAnswersTest, BooksFillsTheChosenMessagesOrderAndCutsAFrameAfterTheChosenNumber) {
  qel::tools::TestRouterOptions options;
  options.answer_branch = "ABC";
  options.first_order = 7;
  options.fill_message = 2; // the station's second message
  options.kill_after = 4;   // the frame of message 5 is cut
  Start(options);
  ASSERT_EQ(m_station->SendMsg("NYSE", 'X', NewOrder("100").c_str()), 0);
  ASSERT_TRUE(m_loop.RunUntil([&] { return m_station->got.size() == 2; }, 10'000, 10));
  ASSERT_EQ(m_station->SendMsg("ARCA", 'X', NewOrder("300").c_str()), 0);
  // Copy and acknowledgement of each order, then the fill of the second,
  // whose frame was cut: it comes again after the reconnect, once.
  ASSERT_TRUE(m_loop.RunUntil([&] { return m_station->got.size() >= 5; }, 120'000, 10)) << m_station->got.size();
  m_loop.RunUntil([] { return false; }, 2'000, 10);
  ASSERT_EQ(m_station->got.size(), 5u);
  for (size_t i = 0; i < 5; ++i)
    EXPECT_EQ(m_station->got[i].header.number, static_cast<int32_t>(i + 1));
  EXPECT_EQ(m_router->SignonCount(), 2u);
  const std::string first = Field(0, dov::tag::kClOrdID);
  EXPECT_EQ(first.substr(first.size() - 6), "-ABC-7");
  EXPECT_EQ(Field(0, dov::tag::kTargetLocationID), "NYSE");
  EXPECT_EQ(Field(1, dov::tag::kExecType), "0");
  EXPECT_EQ(Field(2, dov::tag::kClOrdID).substr(first.size() - 6), "-ABC-8");
  EXPECT_EQ(Field(4, dov::tag::kExecType), "2");
  EXPECT_EQ(Field(4, dov::tag::kLastShares), "300");
  EXPECT_EQ(Field(4, dov::tag::kLastPx), "25.5");
  EXPECT_EQ(m_router->Orders().at(8).filled, 300);
  EXPECT_EQ(m_router->Orders().at(7).filled, 0);
  // A fill past what is open, or of an unknown order, is refused.
  EXPECT_FALSE(m_router->Fill(8, 1, 25.5));
  EXPECT_FALSE(m_router->Fill(9, 1, 25.5));
  EXPECT_FALSE(m_router->Fill(7, 101, 25.5));
}

// A quiet day in long steps of the virtual clock, as the trading day walks
// one: each ping of the router reaches the station in the step it was sent,
// so the station never finds the router silent and keeps its one logon. A
// ping held back for the station's acknowledgement would arrive only after
// real time the steps do not take, minutes later on the day's clock.
TEST_F(TestRouterAnswersTest, PingsOfAQuietStretchReachTheStationAsTheyAreSent) {
  qel::tools::TestRouterOptions options;
  options.ping_seconds = 30;
  Start(options);
  ASSERT_EQ(m_router->SignonCount(), 1u);
  // A morning's traffic (the router answers each message with an
  // acknowledgement the station does not answer in turn), then the router is
  // quiet but for its pings.
  for (size_t n = 1; n <= 40; ++n) {
    ASSERT_EQ(m_station->SendMsg("NOTICE", 'X', "<QelNotice Text=\"morning\"/>"), 0);
    ASSERT_TRUE(m_loop.RunUntil([&] { return m_router->Received().size() == n; }, 10'000, 10));
  }
  m_loop.RunUntil([] { return false; }, 6 * 60'000, 7'800);
  EXPECT_EQ(m_router->SignonCount(), 1u) << "the station dropped the link and logged on again";
  EXPECT_TRUE(m_station->Connected());
}

// The copy of a booked order comes under the station's queue, or, when the
// router is told so, under the destination's; the acknowledgement and a
// cancel's answer always come under the station's queue. An order booked
// for the desk went to no destination: its copy stays on the queue it was
// booked for.
TEST_F(TestRouterAnswersTest, TheCopyOfABookedOrderComesUnderTheQueueTheRouterIsToldOf) {
  const struct {
    bool underDestination;
    const char *copyQueue;
  } cases[] = {{false, "QUE1"}, {true, "MASTER"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.copyQueue);
    m_station.reset();
    m_router.reset();
    qel::tools::TestRouterOptions options;
    options.answer_branch = "ABC";
    options.copy_under_destination = c.underDestination;
    Start(options);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(m_station->SendMsg("MASTER", 'X', NewOrder("100").c_str()), 0);
    ASSERT_TRUE(m_loop.RunUntil([&] { return m_station->got.size() == 2; }, 10'000, 10));
    const std::string id = Field(0, dov::tag::kClOrdID);
    const std::string cancel =
        "<DOVFIX 35=\"F\" 11=\"aCE-ABC-!SEQ!\" 41=\"" + id + "\" 54=\"1\" 38=\"100\" 55=\"IBM\" 115=\"ACC1\"/>";
    ASSERT_EQ(m_station->SendMsg("MASTER", 'X', cancel.c_str()), 0);
    ASSERT_TRUE(m_loop.RunUntil([&] { return m_station->got.size() == 4; }, 10'000, 10));
    ASSERT_GT(m_router->BookOrder("QUE1", NewOrder("300")), 0);
    ASSERT_TRUE(m_loop.RunUntil([&] { return m_station->got.size() == 6; }, 10'000, 10));
    const struct {
      const char *type;  // tag 35 of the message
      const char *exec;  // tag 150, when a report
      const char *queue; // of its header
    } want[] = {{"D", "", c.copyQueue}, {"8", "0", "QUE1"}, {"F", "", c.copyQueue},
                {"8", "4", "QUE1"},     {"D", "", "QUE1"},  {"8", "0", "QUE1"}};
    for (size_t i = 0; i < std::size(want); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(m_station->got[i].header.queue_name, want[i].queue);
      EXPECT_EQ(Field(i, dov::tag::kMsgType), want[i].type);
      EXPECT_EQ(Field(i, dov::tag::kExecType), want[i].exec);
    }
    // The copy names where the order went either way.
    EXPECT_EQ(Field(0, dov::tag::kTargetLocationID), "MASTER");
  }
}

// A restarted router goes on with the day's numbers and order numbers it
// kept, so the station takes its next answers instead of dropping them as
// repeats of messages it already has.
TEST_F(TestRouterAnswersTest, ARestartedRouterGoesOnWithItsNumbers) {
  testkit::TempDir folder;
  qel::tools::TestRouterOptions options;
  options.answer_branch = "ABC";
  options.books_file = folder.File("router.books");
  Start(options);
  ASSERT_EQ(m_station->SendMsg("NYSE", 'X', NewOrder("100").c_str()), 0);
  ASSERT_TRUE(m_loop.RunUntil([&] { return m_station->got.size() == 2; }, 10'000, 10));
  const uint16_t port = m_router->GetPort();

  // Killed and started again on its port, from its folder.
  m_router.reset();
  m_router = std::make_unique<qel::tools::TestRouter>(options);
  ASSERT_EQ(m_router->LoadBooksFile(), 1);
  EXPECT_EQ(m_router->TodaysBook().size(), 2u);
  ASSERT_EQ(m_router->Start(port), 0);
  ASSERT_TRUE(m_loop.RunUntil([&] { return m_router->SignonCount() == 1 && m_station->Connected(); }, 60'000, 10));
  ASSERT_EQ(m_station->SendMsg("NYSE", 'X', NewOrder("200").c_str()), 0);
  ASSERT_TRUE(m_loop.RunUntil([&] { return m_station->got.size() == 4; }, 10'000, 10)) << m_station->got.size();
  EXPECT_EQ(m_station->got[2].header.number, 3);
  EXPECT_EQ(m_station->got[3].header.number, 4);
  const std::string second = Field(2, dov::tag::kClOrdID);
  EXPECT_EQ(second.substr(second.size() - 6), "-ABC-2");
  EXPECT_EQ(Field(3, dov::tag::kExecType), "0");
  // The first order is still the router's to cancel or fill.
  EXPECT_TRUE(m_router->Fill(1, 100, 25.5));
}

// A books file the router cannot read changes nothing and says so; one of
// another day starts the day afresh.
TEST(TestRouterBooks, RefusedOrOldBooksLeaveTheRouterAsItWas) {
  testkit::StationEnv env;
  testkit::TempDir folder;
  qel::tools::TestRouterOptions options;
  options.books_file = folder.File("router.books");
  const std::string today = qel::tools::TestRouter::NewYorkDay();
  const std::string head = "qel-test-router-books 1\nday " + today + "\n";
  const struct {
    const char *name;
    std::string text;
    int result;
    size_t messages;
  } cases[] = {
      {"not books", "hello\n", -1, 1},
      {"no day", "qel-test-router-books 1\nm x\n", -1, 1},
      {"another day", "qel-test-router-books 1\nday 19990101\nm a\nm b\n", 0, 1},
      {"next not a number", head + "m a\nnext 1e3\n", -1, 1},
      {"order quantity negative", head + "next 2\no 1 -5 0 0 0 1.5 0 Q X1 <DOVFIX 35=\"D\"/>\n", -1, 1},
      {"order cut short", head + "next 2\no 1 5 0 0 0 1.5\n", -1, 1},
      {"unknown line", head + "m a\nzz\n", -1, 1},
      {"good", head + "m a\nm b\\nc\nnext 3\no 2 5 1 1 0 1.5 1.5 Q X2 <DOVFIX 35=\"D\"/>\n", 1, 2},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    qel::tools::TestRouter router(options);
    router.Publish("kept");
    std::ofstream(options.books_file, std::ios::binary | std::ios::trunc) << c.text;
    EXPECT_EQ(router.LoadBooksFile(), c.result);
    EXPECT_EQ(router.TodaysBook().size(), c.messages);
    if (c.result == 1) {
      EXPECT_EQ(router.TodaysBook()[1], "b\nc");
      ASSERT_EQ(router.Orders().count(2), 1u);
      EXPECT_EQ(router.Orders().at(2).filled, 1);
      EXPECT_EQ(router.Orders().at(2).queue, "Q");
      EXPECT_EQ(router.Books().nextOrder, 3);
    }
  }
}

} // namespace
