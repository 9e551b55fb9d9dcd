/*
 * Drives a CExcelFeed the way a spreadsheet client does, against a fake clock, a fake document and
 * a sink that counts notices. The fixture builds the manager without a message loop, so the tests
 * move time with Advance() and call CheckForUpdates() themselves. Values are set on leaf topics
 * and fetched with Refresh(), whose ids and counts show which topics the feed chose to send. The
 * FeedLife tests build their own host, to vary whether manager or feed comes first and which of
 * them goes first.
 */
#include "app/automation/rtd/ExcelFeed.h"

#include <gtest/gtest.h>

#include "app/automation/rtd/ExcelRtdHost.h"
#include "app/automation/rtd/RtdRootTopic.h"
#include "app/automation/rtd/testing/RtdFakes.h"
#include "platform/loop/ManualLoop.h"

namespace qel::rtd {
namespace {

// File time counts units of 100 ns, so 10,000 of them make one millisecond.
constexpr plat::FileTime kMs = 10'000;

// Members are destroyed from last to first, so the feed goes while its sink, manager, host and
// clock still exist. It needs them, because its release calls the client and leaves the manager's
// list.
class FeedTest : public ::testing::Test {
protected:
  FeedTest() {
    host.kinds.symbol = host.kinds.order = TopicFactory<TestValueTopic>();
    // No window: the test drives the checks itself.
    manager = std::make_unique<ExcelRtdManager>(host, document, nullptr);
    feed = std::make_unique<CExcelFeed>(host);
    int32_t started = 0;
    EXPECT_TRUE(feed->ServerStart(&sink, started).ok());
  }
  void Advance(plat::FileTime units) { clock.SetUtc(clock.UtcNow() + units); }
  // ConnectData() takes the flag by reference, so it gets this function's own copy. With getNew
  // false a topic counts as not yet sent, and the first refresh carries it.
  RtdResult Connect(int32_t id, std::vector<std::string> texts, RtdValue *out = nullptr, bool getNew = true) {
    RtdValue value;
    RtdResult result = feed->ConnectData(id, texts, getNew, value);
    if (out)
      *out = value;
    return result;
  }
  std::vector<std::pair<int32_t, RtdValue>> Refresh() {
    std::vector<std::pair<int32_t, RtdValue>> changed;
    EXPECT_TRUE(feed->RefreshData(changed).ok());
    return changed;
  }
  // Returns the same leaf that a connected topic refers to, so a value set here is what the next
  // check or refresh sees. The cast holds because the fixture's symbol factory makes
  // TestValueTopic objects.
  TestValueTopic &Symbol(const std::string &name) {
    return static_cast<TestValueTopic &>(*feed->Root().Symbols().FindOrAddTopic(name));
  }

  plat::FakeClock clock;
  plat::ScopedClock scopedClock{clock};
  FakeRtdDocument document;
  ExcelRtdHost host;
  std::unique_ptr<ExcelRtdManager> manager;
  FakeRtdSink sink;
  std::unique_ptr<CExcelFeed> feed;
};

// A refused start still writes its result: 5 becomes 0 for a second client and for a null one. The
// notice then reaches the first sink, so neither refusal replaced it.
TEST_F(FeedTest, StartKeepsTheFirstClient) {
  FakeRtdSink other;
  int32_t result = 5;
  EXPECT_EQ(feed->ServerStart(&other, result).code, RtdCode::Fail);
  EXPECT_EQ(result, 0);
  result = 5;
  EXPECT_EQ(feed->ServerStart(nullptr, result).code, RtdCode::Pointer);
  EXPECT_EQ(result, 0);
  feed->NotifyExcel();
  EXPECT_EQ(sink.notifies, 1);
  EXPECT_EQ(other.notifies, 0);
  EXPECT_EQ(feed->GetName(), "Excel_Feed_1");
}

// Connecting already delivered the value, yet the next refresh sends id 7 again although the test
// advanced no time: a clock topic counts as changed on each refresh. The padded text also shows
// that trimming comes before the lookup.
TEST_F(FeedTest, TheClockComesAtOnceAndOnEveryRefresh) {
  RtdValue value;
  ASSERT_TRUE(Connect(7, {"  Clock "}, &value).ok());
  EXPECT_EQ(value.kind, RtdValue::Kind::Date);
  for (int n = 0; n < 3; ++n) {
    auto changed = Refresh();
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].first, 7);
    EXPECT_EQ(changed[0].second.kind, RtdValue::Kind::Date);
  }
}

// The eleven-digit number does not fit a 32-bit property index and is refused. A 500-character
// text is dropped, which leaves a plain Clock, while a lone 499-character text leaves nothing and
// fails like an empty list.
TEST_F(FeedTest, ThePropertyComesFromTheLastText) {
  struct Case {
    std::vector<std::string> texts;
    bool ok;
    RtdValue value;
  };
  const std::string help = "choose one of: Acct, Symbol, Order, Arb, Clock, Schema, ?";
  const Case cases[] = {
      {{"Symbol", "IBM", "Value"}, true, RtdValue::Text("")}, // 0 sent as empty
      {{"Symbol", "IBM", "?"}, true, RtdValue::Text("Value")},
      {{"Symbol", "IBM", "-3"}, true, RtdValue::Text("Value")},
      {{"Symbol", "IBM", "5"}, true, RtdValue::Text("IBM")}, // property 0
      {{"Help"}, true, RtdValue::Text(help)},
      {{"Foo"}, true, RtdValue::Text(help)},
      {{"Clock", std::string(500, 'x')}, true, RtdValue{}}, // the long text is left out
      {{"Symbol", "IBM", "-99999999999"}, false, RtdValue::Empty()},
      {{"Order"}, false, RtdValue::Empty()},
      {{"Order", "0", "Value"}, false, RtdValue::Empty()},
      {{}, false, RtdValue::Empty()},
      {{std::string(499, 'x')}, false, RtdValue::Empty()},
  };
  int32_t id = 0;
  for (const Case &c : cases) {
    // Starts as 9, so a refused connect must overwrite it with an empty value to pass.
    RtdValue value = RtdValue::Integer(9);
    RtdResult result = Connect(++id, c.texts, &value);
    EXPECT_EQ(result.ok(), c.ok) << id;
    // The accepted row with an empty expected value is the clock, whose value is not compared.
    if (c.value.kind != RtdValue::Kind::Empty || !c.ok) {
      EXPECT_EQ(value, c.value) << id;
    }
  }
  // Seven of the twelve rows are accepted; a refused connect leaves no topic behind.
  EXPECT_EQ(feed->GetTopicCount(), 7u);
  // A refusal says why, for the client to show.
  RtdValue value;
  EXPECT_EQ(Connect(50, {"Order", " 0 "}, &value).message, "No topic for \"Order\\0\".");
  EXPECT_NE(Connect(51, {"Symbol", "IBM", "-99999999999"}, &value).message.find("property index"), std::string::npos);
}

// Negative zero compares equal to 0 and follows the same rule, while an integer 0 passes through
// unchanged.
TEST_F(FeedTest, ZerosGoOutEmptyUnlessWanted) {
  EXPECT_EQ(ApplyZeroRule(RtdValue::Double(0), false), RtdValue::Text(""));
  EXPECT_EQ(ApplyZeroRule(RtdValue::Double(0), true), RtdValue::Double(0));
  EXPECT_EQ(ApplyZeroRule(RtdValue::Double(-0.0), false), RtdValue::Text(""));
  EXPECT_EQ(ApplyZeroRule(RtdValue::Integer(0), false), RtdValue::Integer(0));
  EXPECT_EQ(ApplyZeroRule(RtdValue::Double(0.5), false), RtdValue::Double(0.5));
  host.returnZeros = true;
  CExcelFeed zeros(host);
  bool getNew = true;
  RtdValue value;
  ASSERT_TRUE(zeros.ConnectData(1, {"Symbol", "IBM", "Value"}, getNew, value).ok());
  EXPECT_EQ(value, RtdValue::Double(0));
}

// Connecting with getNew true counts as sending, so the first refresh holds only IBM, whose value
// moved afterwards.
TEST_F(FeedTest, ARefreshSendsOnlyWhatChangedUntilSendAllTakesOver) {
  ASSERT_TRUE(Connect(1, {"Symbol", "IBM", "Value"}).ok());
  ASSERT_TRUE(Connect(2, {"Symbol", "MSFT", "Value"}).ok());
  Symbol("IBM").SetValue(101.5);
  auto changed = Refresh();
  ASSERT_EQ(changed.size(), 1u);
  EXPECT_EQ(changed[0], std::make_pair(1, RtdValue::Double(101.5)));
  // The busy time started at 0: that small refresh set send-all, so the
  // next one sends every topic, and keeps doing so.
  EXPECT_EQ(Refresh().size(), 2u);
  EXPECT_EQ(Refresh().size(), 2u);
}

// A refresh of ten or more topics counts as busy and ends send-all; a smaller one more than 20 s
// after the last busy one turns it on. The refresh that turns it on is itself still small, which
// is why the last counts run 1, 12, 1.
TEST_F(FeedTest, ARefreshOfTenOrMoreEndsSendAll) {
  for (int32_t id = 1; id <= 12; ++id)
    ASSERT_TRUE(Connect(id, {"Symbol", "S" + std::to_string(id), "Value"}, nullptr, false).ok());
  EXPECT_EQ(Refresh().size(), 12u); // never sent: all changed
  EXPECT_EQ(Refresh().size(), 1u);  // the rolling window: 12 / 20 + 1
  EXPECT_EQ(Refresh().size(), 1u);
  // 20 s without a busy refresh: send-all, then every topic.
  Advance(20'000 * kMs + 1);
  EXPECT_EQ(Refresh().size(), 1u);
  EXPECT_EQ(Refresh().size(), 12u);
  EXPECT_EQ(Refresh().size(), 1u);
}

// With 100 topics the window is 100 / 20 + 1 = 6 ids. The first refresh sends everything and also
// moves the window past ids 0 to 5, so the next one starts at 6. Fifteen windows of six reach id
// 95, the sixteenth has only 96 to 99, and the seventeenth starts again at 0. The test advances no
// time, so the 20-s limit does not bring in send-all.
TEST_F(FeedTest, TheRollingWindowResendsATwentiethAndWraps) {
  for (int32_t id = 0; id < 100; ++id)
    ASSERT_TRUE(Connect(id, {"Symbol", "S" + std::to_string(id), "Value"}, nullptr, false).ok());
  EXPECT_EQ(Refresh().size(), 100u);
  std::vector<size_t> counts;
  std::vector<int32_t> firstIds;
  for (int n = 0; n < 17; ++n) {
    auto changed = Refresh();
    counts.push_back(changed.size());
    firstIds.push_back(changed.empty() ? -1 : changed[0].first);
  }
  std::vector<size_t> expected(15, 6);
  expected.push_back(4); // 96..99, then back to 0
  expected.push_back(6);
  EXPECT_EQ(counts, expected);
  EXPECT_EQ(firstIds[0], 6);
  EXPECT_EQ(firstIds[15], 96);
  EXPECT_EQ(firstIds[16], 0);
}

// The caller must pass an empty array; a single entry is enough for a refusal.
TEST_F(FeedTest, RefreshRefusesAFilledArray) {
  std::vector<std::pair<int32_t, RtdValue>> changed{{1, RtdValue::Integer(1)}};
  EXPECT_EQ(feed->RefreshData(changed).code, RtdCode::Pointer);
}

TEST_F(FeedTest, DisconnectingTheLastTopicClearsItsLeafAndARepeatedIdReplaces) {
  ASSERT_TRUE(Connect(1, {"Symbol", "IBM", "Value"}).ok());
  ASSERT_TRUE(Connect(2, {"Symbol", "IBM", "?"}).ok());
  // This reference is read after the last disconnect: a leaf without references is cleared and
  // marked free, but the object is not destroyed.
  TestValueTopic &ibm = Symbol("IBM");
  // Ids 1 and 2 ask for different properties of one leaf, and each holds its own reference on it.
  EXPECT_EQ(ibm.GetRefCount(), 2);
  // The same id again: the older reference goes.
  ASSERT_TRUE(Connect(2, {"Symbol", "IBM", "Value"}).ok());
  EXPECT_EQ(ibm.GetRefCount(), 2);
  EXPECT_TRUE(feed->DisconnectData(1).ok());
  EXPECT_EQ(ibm.GetName(), "IBM");
  EXPECT_TRUE(feed->DisconnectData(2).ok());
  EXPECT_EQ(ibm.GetRefCount(), 0);
  EXPECT_TRUE(ibm.IsFree());
  // The references held on the ancestors went with those on the leaf, up to the root.
  EXPECT_EQ(feed->Root().GetRefCount(), 0);
  EXPECT_TRUE(feed->DisconnectData(42).ok());
  EXPECT_EQ(feed->GetTopicCount(), 0u);
}

TEST_F(FeedTest, ChecksNotifyOnChangeAndKeepAliveEveryFifteenSeconds) {
  ASSERT_TRUE(Connect(1, {"Symbol", "IBM", "Value"}).ok());
  // One unit more than the 1-s start interval, so the first check is due.
  Advance(1000 * kMs + 1);
  feed->CheckForUpdates();     // nothing changed since connect
  EXPECT_EQ(sink.notifies, 1); // keep-alive: never notified before
  Symbol("IBM").SetValue(2);
  feed->CheckForUpdates(); // within the interval
  EXPECT_EQ(sink.notifies, 1);
  Advance(2000 * kMs);
  feed->CheckForUpdates();
  EXPECT_EQ(sink.notifies, 2);
  // Changes keep coming: the interval shrinks by a 130th.
  EXPECT_LT(feed->GetNotifyInterval(), CExcelFeed::kStartInterval);
  Refresh();
  // Quiet: the interval grows again, and the client hears from the feed 15 s
  // after the last notice it took.
  int before = sink.notifies;
  // Twenty quiet seconds have room for one 15-s keep-alive, hence a single extra notice.
  for (int n = 0; n < 20; ++n) {
    Advance(1000 * kMs);
    feed->CheckForUpdates();
  }
  EXPECT_EQ(sink.notifies, before + 1);
  // A refused notice does not count: the keep-alive comes again.
  sink.answer = RtdCode::Fail;
  Advance(15'000 * kMs + 1);
  feed->CheckForUpdates();
  // Only 1 s after the refusal: had the refused notice counted, the next keep-alive would still be
  // 14 s away.
  Advance(1000 * kMs);
  feed->CheckForUpdates();
  EXPECT_EQ(sink.notifies, before + 3);
  // Terminated: never again.
  EXPECT_TRUE(feed->ServerTerminate().ok());
  Advance(30'000 * kMs);
  feed->CheckForUpdates();
  EXPECT_EQ(sink.notifies, before + 3);
}

TEST_F(FeedTest, TheIntervalStaysWithinItsBounds) {
  ASSERT_TRUE(Connect(1, {"Symbol", "IBM", "Value"}).ok());
  for (int n = 0; n < 2000; ++n) {
    Symbol("IBM").SetValue(n);
    // The step is longer than the 0.1-s minimum, so steady changes can shrink the interval all the
    // way down to it.
    Advance(200 * kMs);
    feed->CheckForUpdates();
    Refresh();
  }
  EXPECT_EQ(feed->GetNotifyInterval(), CExcelFeed::kMinInterval);
  for (int n = 0; n < 2000; ++n) {
    // 20 s is more than the 15-s maximum, so each quiet check is due and the interval grows until
    // it is held there.
    Advance(20'000 * kMs);
    feed->CheckForUpdates();
  }
  EXPECT_EQ(feed->GetNotifyInterval(), CExcelFeed::kMaxInterval);
}

TEST(FeedLife, AFeedBeforeTheManagerWaitsAndJoinsWhenItIsMade) {
  plat::FakeClock clock;
  plat::ScopedClock scoped(clock);
  FakeRtdDocument document;
  ExcelRtdHost host;
  host.kinds.symbol = TopicFactory<TestValueTopic>();
  CExcelFeed early(host);
  CExcelFeed later(host);
  // The slot holds one feed, so the second constructor replaced the first. The earlier feed keeps
  // its own waiting flag and joins on a later call, here Heartbeat().
  EXPECT_EQ(host.pendingFeed, &later); // only the later one waits
  EXPECT_TRUE(early.IsRegistrationPending());
  // It serves before it is registered.
  bool getNew = true;
  RtdValue value;
  EXPECT_TRUE(later.ConnectData(1, {"Symbol", "IBM", "Value"}, getNew, value).ok());
  EXPECT_EQ(later.GetName(), "");
  {
    ExcelRtdManager manager(host, document, nullptr);
    EXPECT_EQ(host.pendingFeed, nullptr);
    EXPECT_EQ(manager.Feeds(), std::vector<CExcelFeed *>{&later});
    int32_t result = 0;
    EXPECT_TRUE(early.Heartbeat(result).ok());
    EXPECT_EQ(result, 1);
    EXPECT_EQ(early.GetName(), "Excel_Feed_2");
    EXPECT_TRUE(later.ConnectData(2, {"Symbol", "MSFT", "Value"}, getNew, value).ok());
    // Each registration takes a number: the adoption used 1 without naming the feed, Heartbeat()
    // gave the early feed 2, and this connect registered the later feed once more with 3. The list
    // still holds it once, so the count stays 2.
    EXPECT_EQ(later.GetName(), "Excel_Feed_3");
    EXPECT_EQ(manager.GetFeedCount(), 2);
  }
  // The manager goes first here, so both feeds are destroyed later with no manager to leave.
  EXPECT_EQ(host.manager, nullptr);
}

TEST(FeedLife, ReleaseTellsTheClientAndLeavesTheManager) {
  plat::FakeClock clock;
  plat::ScopedClock scoped(clock);
  FakeRtdDocument document;
  ExcelRtdHost host;
  ExcelRtdManager manager(host, document, nullptr);
  FakeRtdSink sink;
  {
    // The inner scope ends the feed while sink and manager still exist, so both effects of its
    // release can be read.
    CExcelFeed feed(host);
    int32_t result = 0;
    ASSERT_TRUE(feed.ServerStart(&sink, result).ok());
    EXPECT_EQ(manager.GetFeedCount(), 1);
  }
  EXPECT_EQ(sink.disconnects, 1);
  EXPECT_EQ(manager.GetFeedCount(), 0);
  EXPECT_TRUE(manager.Feeds().empty());
}

} // namespace
} // namespace qel::rtd
