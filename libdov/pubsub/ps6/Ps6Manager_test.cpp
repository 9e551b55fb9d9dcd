/*
 * Exercises a ps6Manager together with the sessions, links and topics it hands out. Each test
 * builds its own manager from the same constants and, where topics or events matter, attaches a
 * RecordingMaster6 as the owner, whose counters and event strings are then compared. The two feed
 * tests put a FakeFeed behind a session in place of a socket, so that a request can be followed
 * from the manager through topic and link to the feed's call list. They also create a StationEnv
 * first, whose clock lets them step time by hand.
 */
#include "libdov/pubsub/ps6/Ps6Manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "libdov/pubsub/common/BinaryMessage.h"
#include "libdov/pubsub/ps6/Ps6Publisher.h"
#include "libdov/pubsub/ps6/Ps6Topic.h"
#include "libdov/pubsub/ps6/testing/RecordingMaster6.h"
#include "tests/testkit/StationEnv.h"

namespace dov {
namespace {

const CreditLogonConstants kManagerConstants{0x11111111u, 0x22222222u, 0x33333333u};
constexpr uint32_t kDateWord = 202612152u;

TEST(Ps6ManagerTest, OpenPublisherKeepsOneSessionPerHostAndPortAndNeedsCredentials) {
  ps6Manager manager(kManagerConstants, kDateWord);
  ps6Publisher *p = manager.OpenPublisher("127.0.0.1", "", "", 1, "trader1", "secret", 7);
  ASSERT_NE(nullptr, p);
  EXPECT_EQ(nullptr, manager.OpenPublisher("127.0.0.1", "", "", 1, "trader2", "other", 7));
  EXPECT_EQ(nullptr, manager.OpenPublisher("127.0.0.1", "", "", 2, "", "secret", 7));
  EXPECT_EQ(nullptr, manager.OpenPublisher("127.0.0.1", "", "", 2, "trader1", "", 7));
  EXPECT_EQ(-1, manager.Listen());
  EXPECT_EQ(p, manager.GetSession(0));
  EXPECT_EQ(nullptr, manager.GetSession(1));
  // Closed by the manager, the host and port may be opened again; the dead
  // session is reaped.
  manager.CloseSession(p->GetName());
  EXPECT_EQ(0, manager.ReapSessions());
  EXPECT_NE(nullptr, manager.OpenPublisher("127.0.0.1", "", "", 1, "trader1", "secret", 7));
}

TEST(Ps6ManagerTest, RequestQueueIsFirstInFirstOut) {
  ps6Manager manager(kManagerConstants, kDateWord);
  manager.QueueRequest("ACC1", 7);
  // The queue accepts a request without a name and gives it back in its turn. Such entries are
  // dropped later, when ps6Publisher::TakeQueuedSubscriptions pops them.
  manager.QueueRequest("", 7);
  manager.QueueRequest("CLOCK", 1);
  EXPECT_EQ(3u, manager.GetRequestCount());
  ps6Request r;
  for (const ps6Request &want : {ps6Request{"ACC1", 7}, ps6Request{"", 7}, ps6Request{"CLOCK", 1}}) {
    ASSERT_TRUE(manager.PopRequest(r));
    EXPECT_EQ(want, r);
  }
  EXPECT_FALSE(manager.PopRequest(r));
  // The overload without an argument has no way to report an empty queue except by returning a
  // default-constructed request.
  EXPECT_EQ(ps6Request{}, manager.PopRequest());
}

TEST(Ps6ManagerTest, TopicsComeFromTheOwnerAndBadNamesMakeNone) {
  ps6Manager manager(kManagerConstants, kDateWord);
  EXPECT_EQ(nullptr, manager.GetTopic("ACC1")); // no owner yet
  testing::RecordingMaster6 master;
  manager.PutApplicationMaster(&master);
  ps6TopicImpl *topic = manager.GetTopic("ACC1");
  ASSERT_NE(nullptr, topic);
  EXPECT_EQ(topic, manager.GetTopic("ACC1"));
  EXPECT_EQ(master.FindAccount("ACC1"), topic->GetData());
  EXPECT_EQ(nullptr, manager.GetTopic(""));
  // A name may have 255 characters at most: 256 makes no topic, while 255 on the next line does.
  EXPECT_EQ(nullptr, manager.GetTopic(std::string(256, 'A')));
  EXPECT_NE(nullptr, manager.GetTopic(std::string(255, 'A')));
  master.m_refuseTopics = true;
  EXPECT_EQ(nullptr, manager.GetTopic("ACC2"));
  // The two are "ACC1" and the name of 255 letters. Neither the bad names nor the topic the owner
  // refused left an entry behind.
  EXPECT_EQ(2, manager.GetTopicCount());
}

TEST(Ps6ManagerTest, AllFeedsDownWithoutSessionsTellsTheOwnerAndTimerReachesIt) {
  ps6Manager manager(kManagerConstants, kDateWord);
  testing::RecordingMaster6 master;
  manager.PutApplicationMaster(&master);
  EXPECT_TRUE(manager.AllFeedsDown());
  EXPECT_EQ(0, manager.DisconnectClientsIfAllFeedsAreDown());
  // AllFeedsDown() and DisconnectClientsIfAllFeedsAreDown() each told the owner once, so asking
  // the question is itself an event for the owner.
  EXPECT_EQ(2, master.m_allFeedsDown.load());
  manager.CheckFeeds();
  EXPECT_EQ(1, master.m_timer.load());
  EXPECT_EQ(0.0, manager.GetRelayDelay());
}

TEST(Ps6ManagerTest, LogonCipherUsesTheKeyWordsBothEndsShare) {
  ps6Manager manager(kManagerConstants, kDateWord);
  std::string enciphered, plain;
  ASSERT_TRUE(manager.EncryptLogonBlock("block", enciphered));
  ASSERT_TRUE(manager.DecryptLogonBlock(enciphered, plain));
  EXPECT_EQ("block", plain);
  ps6LogonCipher same(kManagerConstants, kDateWord);
  EXPECT_EQ(MakeLogonDigest(same, "pw+challenge"), manager.MakeLogonDigest("pw+challenge"));
  EXPECT_EQ(0u, manager.MakeLogonDigest(""));
  // Another day's key word B does not decipher the block.
  ps6Manager tomorrow(kManagerConstants, kDateWord + 10);
  // Deciphering with the wrong key word may either fail or succeed with other text, so the check
  // rejects just the combination of success and the original text.
  EXPECT_FALSE(tomorrow.DecryptLogonBlock(enciphered, plain) && plain == "block");
  EXPECT_NE(manager.MakeLogonDigest("pw+challenge"), tomorrow.MakeLogonDigest("pw+challenge"));
}

TEST(Ps6ManagerTest, RemovePublisherLinkRemovesEveryLinkOfTheSession) {
  ps6Manager manager(kManagerConstants, kDateWord);
  testing::RecordingMaster6 master;
  manager.PutApplicationMaster(&master);
  ps6Publisher *p = manager.CreatePublisher();
  ps6Publisher *q = manager.CreatePublisher();
  ps6TopicImpl *topic = manager.GetTopic("ACC1");
  topic->AddPublisherLink(p, 1);
  // A second link of the same session, as a cost message for the topic
  // could leave behind.
  ps6PublisherLink *second = topic->AddPublisherLink(q, 2);
  q->ForgetLink(second);
  second->publisher = p;
  p->AddLink(second);
  // The topic now holds links for p, p and q, so removing p has to take out two neighbouring
  // entries and still leave the one of q.
  topic->AddPublisherLink(q, 4);
  topic->RemovePublisherLink(p);
  ASSERT_EQ(1, topic->GetPublisherLinkCount());
  EXPECT_EQ(q, topic->Links()[0]->publisher);
}

TEST(Ps6ManagerTest, ProcessTagIsTheProcessIdInBase64LeastSignificantFirst) {
  // 4095 is 63 * 64 + 63, so '.' is the digit for 63. The next line shows the order: 64 is 0 + 1 *
  // 64, written "01". Ten digits hold 60 of the 64 bits, and the remaining four, all set, give 15,
  // which is 'F'.
  EXPECT_EQ("..", ps6Manager::FormatProcessTag(4095));
  EXPECT_EQ("01", ps6Manager::FormatProcessTag(64));
  EXPECT_EQ("0", ps6Manager::FormatProcessTag(0));
  EXPECT_EQ("..........F", ps6Manager::FormatProcessTag(UINT64_MAX)); // 64 bits: ten full digits and 15
  ps6Manager manager(kManagerConstants, kDateWord);
  EXPECT_EQ(manager.GetProcessTag(), manager.GetProcessTag());
}

TEST(Ps6ManagerTest, ValuesWithoutAnOwnerAreDropped) {
  ps6Manager manager(kManagerConstants, kDateWord);
  manager.OnNumberValueA("IBM", 1);
  manager.OnTextValueB("IBM", "x");
  manager.OnSetChange('A', "IBM");
  manager.OnMapChange('R', "IBM", "x");
  testing::RecordingMaster6 master;
  manager.PutApplicationMaster(&master);
  manager.OnNumberValueD("IBM", 2);
  // Exactly one event shows that the four earlier values were discarded and not kept for an owner
  // who arrives later.
  EXPECT_EQ(std::vector<std::string>{"numberD IBM=2"}, master.Events());
  manager.PutApplicationMaster(nullptr);
}

// A feed adaptor that records what its session asks of it.
class FakeFeed : public ps6ExternalFeed {
public:
  int GetState() const override { return state; }
  bool Subscribe(const std::string &name, uint32_t bits) override {
    // The calls are kept as text, such as "sub ACC1 7", so that one comparison checks name, mask
    // and order together.
    calls.push_back("sub " + name + " " + std::to_string(bits));
    return true;
  }
  bool Unsubscribe(const std::string &name, uint32_t bits) override {
    calls.push_back("unsub " + name + " " + std::to_string(bits));
    return true;
  }
  int16_t GetCost(const std::string *, uint32_t) override { return cost; }
  std::string GetName() const override { return "feed"; }
  // Any value other than CSocketSelect::connected means down, so a new feed starts disconnected
  // until the test says otherwise.
  int state = -1;
  int16_t cost = 10;
  std::vector<std::string> calls;
};

TEST(Ps6ManagerTest, AFeedsSessionSubscribesThroughTheFeed) {
  testkit::StationEnv env;
  ps6Manager manager(kManagerConstants, kDateWord);
  testing::RecordingMaster6 master;
  manager.PutApplicationMaster(&master);
  FakeFeed feed;
  ps6Publisher *p = manager.CreatePublisher(&feed);
  ASSERT_NE(nullptr, p);
  EXPECT_EQ(&feed, p->GetExternalFeed());
  EXPECT_EQ("feed", p->GetName());
  EXPECT_FALSE(p->IsConnected());

  // The feed's state is set before the manager is told, because the session reads it back from the
  // feed in IsConnected() while it handles the change.
  feed.state = CSocketSelect::connected;
  manager.OnStateChange(&feed);
  EXPECT_TRUE(p->IsConnected());
  EXPECT_EQ(std::vector<std::string>{"state connected"}, master.EventsStartingWith("state"));

  manager.Subscribe("ACC1", 7);
  EXPECT_EQ(std::vector<std::string>{"sub ACC1 7"}, feed.calls);
  EXPECT_EQ(10, manager.GetBestCost(7, nullptr));
  manager.Unsubscribe("ACC1");
  EXPECT_EQ((std::vector<std::string>{"sub ACC1 7", "unsub ACC1 7"}), feed.calls);
  // A feed keeps its own link alive: no heartbeat goes to a socket.
  env.clock.AdvanceMs(60'000);
  p->OnTimer();
  // GetState() is the session's own socket state, which the feed never moves. Whether the session
  // is connected is decided by the feed's state instead.
  EXPECT_EQ(CSocketSelect::waiting4getService, p->GetState());

  // The state of a feed the manager does not know changes nothing.
  FakeFeed stranger;
  manager.OnStateChange(&stranger);
  manager.OnStateChange(nullptr);
  EXPECT_EQ(nullptr, manager.CreatePublisher(nullptr));
  // Still the one event from the real feed: neither the stranger nor the null pointer added
  // another.
  EXPECT_EQ(1u, master.EventsStartingWith("state").size());
}

TEST(Ps6ManagerTest, ARemovedFeedsSessionLeavesSupplyAtOnce) {
  testkit::StationEnv env;
  ps6Manager manager(kManagerConstants, kDateWord);
  testing::RecordingMaster6 master;
  manager.PutApplicationMaster(&master);
  FakeFeed first, second;
  first.state = second.state = CSocketSelect::connected;
  second.cost = 20;
  ps6Publisher *p = manager.CreatePublisher(&first);
  manager.CreatePublisher(&second);
  manager.Subscribe("ACC1", 1);
  // Both feeds are connected, and the first wins with cost 10 against 20.
  ASSERT_EQ(std::vector<std::string>{"sub ACC1 1"}, first.calls);

  manager.RemovePublisher(&first);
  EXPECT_NE(p, manager.GetSession(0));
  EXPECT_EQ(1, manager.ReapSessions());
  // The best cost rises from 10 to 20 as soon as the first feed is gone, so its costs no longer
  // take part in the choice.
  EXPECT_EQ(20, manager.GetBestCost(1, nullptr));
  manager.OnStateChange(&first); // removed: nothing happens
  manager.RemovePublisher(&first);
  // The topic looks for its data elsewhere.
  manager.Subscribe("ACC2", 1);
  EXPECT_EQ(std::vector<std::string>{"sub ACC2 1"}, second.calls);
  // Shutting down deletes the removed session too, without waiting: no
  // socket was open.
  const uint64_t before = env.clock.TickMs();
  manager.Shutdown();
  EXPECT_EQ(before, env.clock.TickMs());
  // After Shutdown() the manager makes no new sessions, even for a feed it knew before.
  EXPECT_EQ(nullptr, manager.CreatePublisher(&second));
}

} // namespace
} // namespace dov
