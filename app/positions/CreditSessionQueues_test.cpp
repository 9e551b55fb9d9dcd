/*
 * Checks the two waiting queues of the credit session against a fake session and hand-set times,
 * without a server or a real clock. The customer tests change the fake's connection flag, known
 * accounts and logon count, then compare the pending and registered sets or the accounts asked
 * for. The batch tests wire the queue's services to lists in the CreditBatchTest fixture, queue
 * orders by route name, run Tick or Flush and read what was sent, told or noticed. Route names
 * steer the send: FAILS is refused and THROWS raises an exception.
 */
#include "app/positions/CreditSessionQueues.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

#include "app/positions/testing/FakeCreditLimitSession.h"

namespace qel {
namespace {

constexpr int64_t kSecond = 10'000'000;
// Has to be above zero, since Tick takes a stamp of zero or less for an empty batch.
constexpr plat::FileTime kNow = 1'000'000 * kSecond;

class CreditSessionQueuesTest : public ::testing::Test {};

TEST_F(CreditSessionQueuesTest, CreditCustomersMoveBetweenPendingAndRegistered) {
  FakeCreditLimitSession session;
  // Account to record name: A1 is held under another name, A2 has none, and A3, not listed, stays
  // unknown to the server.
  session.known = {{"A1", "GROUP-A"}, {"A2", ""}};
  CreditCustomers customers;
  for (const char *account : {"A1", "A2", "A3", ""})
    customers.Add(account);
  EXPECT_EQ(customers.Pending(), (std::set<std::string>{"A1", "A2", "A3"}));

  session.connected = false;
  EXPECT_TRUE(customers.Register(session));
  EXPECT_TRUE(customers.Registered().empty()) << "nothing registers while the server is away";

  session.connected = true;
  EXPECT_TRUE(customers.Register(session)) << "A3 still waits";
  EXPECT_EQ(customers.Registered(), (std::set<std::string>{"A1", "A2", "GROUP-A"}));
  EXPECT_EQ(customers.Pending(), std::set<std::string>{"A3"});
  customers.Add("A1");
  EXPECT_EQ(customers.Pending(), std::set<std::string>{"A3"}) << "a registered account is not asked again";

  customers.Unregister();
  EXPECT_TRUE(customers.Registered().empty());
  EXPECT_EQ(customers.Pending(), (std::set<std::string>{"A1", "A2", "A3", "GROUP-A"}));
}

// An account the station learns while its credit server is up is taken at
// once: the registration timer has stopped once every account was known, so
// waiting for it left the account without the server's data.
TEST_F(CreditSessionQueuesTest, AnAccountLearnedWhileTheServerIsUpIsRegisteredAtOnce) {
  FakeCreditLimitSession session;
  session.known = {{"A1", ""}, {"A2", "GROUP-B"}};
  CreditCustomers customers;
  EXPECT_FALSE(customers.AddNow("A1", &session));
  EXPECT_EQ(customers.Registered(), std::set<std::string>{"A1"});
  EXPECT_TRUE(customers.Pending().empty());

  session.connected = false;
  EXPECT_TRUE(customers.AddNow("A2", &session)) << "the server is away: it waits";
  EXPECT_TRUE(customers.AddNow("A3", nullptr)) << "no session yet: it waits";
  EXPECT_EQ(customers.Pending(), (std::set<std::string>{"A2", "A3"}));

  session.connected = true;
  session.known["A3"] = "";
  // One new account starts a pass over the whole waiting set: A2 and A3 register here too, and A9
  // alone keeps the result true.
  EXPECT_TRUE(customers.AddNow("A9", &session)) << "an account the server does not know waits";
  EXPECT_EQ(customers.Registered(), (std::set<std::string>{"A1", "A2", "A3", "GROUP-B"}));
  EXPECT_EQ(customers.Pending(), std::set<std::string>{"A9"});
}

// The registration timer's pass, as the module runs it: the accounts go to
// the server again exactly when the session has logged on anew since they
// were sent, whether or not a tick saw it away in between.
TEST_F(CreditSessionQueuesTest, AccountsGoAgainToEachNewLogonAndOnlyThen) {
  struct Case {
    const char *what;
    bool awayBetween; // a tick saw the server away
    uint64_t logonsAfter;
    bool connectedAtTick;
    std::vector<std::string> askedAtTick;
  };
  // The first logon counts as 1. A jump from 1 to 3 asks for each account once, as only a
  // difference matters, not its size.
  const std::vector<Case> cases = {
      {"a quiet tick", false, 1, true, {}},
      {"a reconnect between two ticks", false, 2, true, {"A1", "A2", "GROUP-A"}},
      {"two reconnects between two ticks", false, 3, true, {"A1", "A2", "GROUP-A"}},
      {"a reconnect not yet live", false, 2, false, {}},
      {"a reconnect a tick saw", true, 2, true, {"A1", "A2", "GROUP-A"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    FakeCreditLimitSession session;
    // GROUP-A must be known as an account too, because after a new logon it is asked for by itself
    // and would otherwise stay pending.
    session.known = {{"A1", "GROUP-A"}, {"A2", ""}, {"GROUP-A", ""}};
    CreditCustomers customers;
    customers.Add("A1");
    customers.Add("A2");
    EXPECT_FALSE(customers.Register(session));
    if (c.awayBetween) {
      session.connected = false;
      EXPECT_FALSE(customers.FollowLogons(session));
      customers.Unregister();
    }
    // One pass of the timer: what the server was asked for.
    const auto tick = [&] {
      session.asked.clear();
      // Same order as in the module: a new logon has to move the accounts back before Register
      // looks at the pending set.
      customers.FollowLogons(session);
      customers.Register(session);
      return session.asked;
    };
    const std::vector<std::string> all = {"A1", "A2", "GROUP-A"};
    session.logons = c.logonsAfter;
    session.connected = c.connectedAtTick;
    EXPECT_EQ(c.askedAtTick, tick());
    session.connected = true;
    // Where the first tick already found the server up, nothing is left to ask; the reconnect that
    // was not live then gets its three questions now.
    EXPECT_EQ(c.connectedAtTick ? std::vector<std::string>{} : all, tick()) << "the tick once it is live";
    EXPECT_EQ(customers.Registered(), (std::set<std::string>{"A1", "A2", "GROUP-A"}));
    EXPECT_TRUE(customers.Pending().empty());
    EXPECT_TRUE(tick().empty()) << "a quiet tick asks nothing";
  }
}

// The queue under test with its outgoing services recorded in lists. Gate refusals and the send
// path's notices both land in told, the latter with their level in front, so level 4 gives "4Group
// limit exceeded".
class CreditBatchTest : public CreditSessionQueuesTest {
protected:
  CreditBatchTest() {
    batch.SetServices(CreditCheckBatchQueue::Services{
        .isHouseDeskBranch = [this] { return houseDesk; },
        .session = [this] { return withSession ? &session : nullptr; },
        .reportTarv6Down = [this](const std::string &text) { told.push_back(text); },
        .send =
            [this](NewOrderRequest &, const std::string &route) {
              // Recorded before the outcome is decided, so sent lists attempts: a failing or
              // throwing route appears in it as well.
              sent.push_back(route);
              if (route == "THROWS")
                throw std::runtime_error("no route table");
              return route != "FAILS";
            },
        .sendNotice = [this](const std::string &text, int level) { told.push_back(std::to_string(level) + text); },
        .addNotice = [this](const std::string &text) { notices.push_back(text); },
    });
  }
  void Queue(const std::string &route, plat::FileTime at) {
    NewOrderRequest request;
    request.SetPriceText("20");
    EXPECT_TRUE(batch.Queue(request, route, "BUY", 100, "IBM", 20, "ACC1", at));
  }

  FakeCreditLimitSession session;
  bool withSession = true;
  bool houseDesk = false;
  CreditCheckBatchQueue batch;
  std::vector<std::string> sent;
  std::vector<std::string> told;
  std::vector<std::string> notices;
};

TEST_F(CreditBatchTest, GoesOutHalfASecondAfterTheLastOrderAndStopsAtTheFirstUnsent) {
  Queue("R1", kNow);
  Queue("FAILS", kNow + 1'000'000);
  Queue("R3", kNow + 2'000'000);
  // This is 4,000,000 units after the last order, short of the 5,000,000 needed, though the first
  // order has waited 6,000,000; the next tick reaches exactly 5,000,000.
  batch.Tick(kNow + 6'000'000);
  EXPECT_TRUE(sent.empty()) << "the last order joined less than half a second ago";
  batch.Tick(kNow + 7'000'000);
  EXPECT_EQ(session.groupChecked, 3u);
  EXPECT_EQ(sent, (std::vector<std::string>{"R1", "FAILS"}));
  EXPECT_EQ(batch.size(), 0u);
  EXPECT_EQ(batch.Stamp(), -1);
  batch.Tick(kNow + 100'000'000);
  EXPECT_EQ(sent.size(), 2u) << "an empty batch does nothing";
}

// A send that throws stops its batch like a failed one, with every order
// from it on noticed, and the next batch goes out on its tick: the flush
// guard is not left held.
TEST_F(CreditBatchTest, ASendThatThrowsStopsItsBatchAndTheNextBatchStillGoes) {
  Queue("R1", kNow);
  Queue("THROWS", kNow);
  Queue("R3", kNow);
  batch.Tick(kNow + 6'000'000);
  EXPECT_EQ(sent, (std::vector<std::string>{"R1", "THROWS"}));
  // R1 had gone before the exception and gets no notice; the throwing order gets one because its
  // send never returned.
  EXPECT_EQ(notices,
            (std::vector<std::string>{
                "Script order NOT SENT (failed: no route table): account ACC1, BUY 100 IBM at 20, route THROWS",
                "Script order NOT SENT (failed: no route table): account ACC1, BUY 100 IBM at 20, route R3"}));
  EXPECT_EQ(batch.size(), 0u);
  EXPECT_EQ(batch.Stamp(), -1);

  // A guard still held would make the tick below count 2 and skip the flush, and R4 would not
  // appear.
  Queue("R4", kNow + 10'000'000);
  batch.Tick(kNow + 16'000'000);
  EXPECT_EQ(sent, (std::vector<std::string>{"R1", "THROWS", "R4"}));
}

TEST_F(CreditBatchTest, NothingIsSentWithoutAPassingCheck) {
  struct Case {
    bool connected, withSession, houseDesk, pass;
    std::string told;
  };
  // The first row closes the gate before the check, so its passing verdict never counts. The third
  // passes the gate as a house desk but has no session to check with. The leading 4 is the notice
  // level.
  const Case cases[] = {
      {false, true, false, true, "Tarv6 connection is down.  Send of orders NOT ALLOWED."},
      {true, true, false, false, "4Group limit exceeded"},
      {false, false, true, true, "4No credit-limit session: orders not sent."},
  };
  for (const Case &c : cases) {
    session.connected = c.connected;
    withSession = c.withSession;
    houseDesk = c.houseDesk;
    session.groupPass = c.pass;
    told.clear();
    Queue("R1", kNow);
    EXPECT_FALSE(batch.Flush());
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(told, std::vector<std::string>{c.told});
    EXPECT_EQ(batch.size(), 0u) << "the batch is emptied either way";
  }
  session.connected = false;
  withSession = true;
  houseDesk = true;
  // The group verdict is still the passing one of the last row, so only the lost connection could
  // hold this order back.
  Queue("R1", kNow);
  EXPECT_TRUE(batch.Flush()) << "a house desk checks without the server session";
  EXPECT_EQ(sent, std::vector<std::string>{"R1"});
}

TEST_F(CreditBatchTest, EveryOrderNotSentIsLoggedAndNoticedWithItsDetails) {
  Queue("R1", kNow);
  Queue("FAILS", kNow);
  Queue("R3", kNow);
  batch.Flush();
  // R1 went out and is absent here; the failed order and the one behind it get different reasons.
  EXPECT_EQ(notices, (std::vector<std::string>{
                         "Script order NOT SENT (send failed): account ACC1, BUY 100 IBM at 20, route FAILS",
                         "Script order NOT SENT (an earlier order of its batch failed): account ACC1, BUY 100 IBM at "
                         "20, route R3"}));

  const struct {
    bool connected, pass;
    const char *why;
  } refusals[] = {{false, true, "credit-limit server down"}, {true, false, "group credit check refused"}};
  for (const auto &c : refusals) {
    session.connected = c.connected;
    session.groupPass = c.pass;
    notices.clear();
    Queue("R1", kNow);
    Queue("R2", kNow);
    batch.Flush();
    // Ends the test on a wrong count, as the next check reads notices[1]; the second entry shows
    // that the report goes past the first order.
    ASSERT_EQ(notices.size(), 2u) << c.why;
    EXPECT_EQ(notices[1],
              std::string("Script order NOT SENT (") + c.why + "): account ACC1, BUY 100 IBM at 20, route R2");
  }
}

TEST_F(CreditBatchTest, GroupCheckSeesRoutesAndPriceTextsAndAnOrderWithoutRouteIsRefused) {
  dov::CreditCheckBatch seen;
  NewOrderRequest market;
  market.SetPriceText("MKT");
  EXPECT_FALSE(batch.Queue(market, "", "BUY", 1, "IBM", 0, "ACC1", kNow));
  EXPECT_EQ(batch.size(), 0u);
  EXPECT_TRUE(batch.Queue(market, "NSDQ", "SL", 5, "IBM", 0, "ACC2", kNow));
  EXPECT_TRUE(batch.Queue(NewOrderRequest(), "MASTER", "BUY", 5, "MSFT", 0, "ACC1", kNow));
  // Copied during the check, because the flush has emptied the batch by the time the expectations
  // run.
  session.onGroupCheck = [&seen](const dov::CreditCheckBatch &b) { seen = b; };
  batch.Flush();
  // The order refused for its empty route leaves no line, and a request whose price was never set
  // shows an empty price text.
  EXPECT_EQ(seen.GroupLines(),
            (std::vector<dov::CreditCheckBatch::GroupLine>{{"ACC2", "NSDQ", "MKT"}, {"ACC1", "MASTER", ""}}));
  EXPECT_FALSE(seen.IsReplacing());
}

} // namespace
} // namespace qel
