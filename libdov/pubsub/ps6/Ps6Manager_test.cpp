#include "libdov/pubsub/ps6/Ps6Manager.h"

#include <gtest/gtest.h>

#include <string>

#include "libdov/pubsub/common/BinaryMessage.h"
#include "libdov/pubsub/ps6/Ps6Publisher.h"
#include "libdov/pubsub/ps6/Ps6Topic.h"
#include "libdov/pubsub/ps6/testing/RecordingMaster.h"
#include "tests/testkit/StationEnv.h"

namespace dov {
namespace {

const CreditLogonConstants kConstants{0x11111111u, 0x22222222u, 0x33333333u};
constexpr uint32_t kDateWord = 202612152u;

TEST(Ps6ManagerTest, OpenPublisherKeepsOneSessionPerHostAndPortAndNeedsCredentials) {
  ps6Manager manager(kConstants, kDateWord);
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
  ps6Manager manager(kConstants, kDateWord);
  manager.QueueRequest("ACC1", 7);
  manager.QueueRequest("", 7);
  manager.QueueRequest("CLOCK", 1);
  EXPECT_EQ(3u, manager.GetRequestCount());
  ps6Request r;
  for (const ps6Request &want : {ps6Request{"ACC1", 7}, ps6Request{"", 7}, ps6Request{"CLOCK", 1}}) {
    ASSERT_TRUE(manager.PopRequest(r));
    EXPECT_EQ(want, r);
  }
  EXPECT_FALSE(manager.PopRequest(r));
  EXPECT_EQ(ps6Request{}, manager.PopRequest());
}

TEST(Ps6ManagerTest, TopicsComeFromTheOwnerAndBadNamesMakeNone) {
  ps6Manager manager(kConstants, kDateWord);
  EXPECT_EQ(nullptr, manager.GetTopic("ACC1")); // no owner yet
  testing::RecordingMaster master;
  manager.PutApplicationMaster(&master);
  ps6TopicImpl *topic = manager.GetTopic("ACC1");
  ASSERT_NE(nullptr, topic);
  EXPECT_EQ(topic, manager.GetTopic("ACC1"));
  EXPECT_EQ(master.FindAccount("ACC1"), topic->GetData());
  EXPECT_EQ(nullptr, manager.GetTopic(""));
  EXPECT_EQ(nullptr, manager.GetTopic(std::string(256, 'A')));
  EXPECT_NE(nullptr, manager.GetTopic(std::string(255, 'A')));
  master.refuse_topics_ = true;
  EXPECT_EQ(nullptr, manager.GetTopic("ACC2"));
  EXPECT_EQ(2, manager.GetTopicCount());
}

TEST(Ps6ManagerTest, AllFeedsDownWithoutSessionsTellsTheOwnerAndTimerReachesIt) {
  ps6Manager manager(kConstants, kDateWord);
  testing::RecordingMaster master;
  manager.PutApplicationMaster(&master);
  EXPECT_TRUE(manager.AllFeedsDown());
  EXPECT_EQ(0, manager.DisconnectClientsIfAllFeedsAreDown());
  EXPECT_EQ(2, master.all_feeds_down_.load());
  manager.CheckFeeds();
  EXPECT_EQ(1, master.timer_.load());
  EXPECT_EQ(0.0, manager.GetRelayDelay());
}

TEST(Ps6ManagerTest, LogonCipherUsesTheKeyWordsBothEndsShare) {
  ps6Manager manager(kConstants, kDateWord);
  std::string enciphered, plain;
  ASSERT_TRUE(manager.EncryptLogonBlock("block", enciphered));
  ASSERT_TRUE(manager.DecryptLogonBlock(enciphered, plain));
  EXPECT_EQ("block", plain);
  ps6LogonCipher same(kConstants, kDateWord);
  EXPECT_EQ(MakeLogonDigest(same, "pw+challenge"), manager.MakeLogonDigest("pw+challenge"));
  EXPECT_EQ(0u, manager.MakeLogonDigest(""));
  // Another day's key word B does not decipher the block.
  ps6Manager tomorrow(kConstants, kDateWord + 10);
  EXPECT_FALSE(tomorrow.DecryptLogonBlock(enciphered, plain) && plain == "block");
  EXPECT_NE(manager.MakeLogonDigest("pw+challenge"), tomorrow.MakeLogonDigest("pw+challenge"));
}

TEST(Ps6ManagerTest, RemovePublisherLinkRemovesEveryLinkOfTheSession) {
  ps6Manager manager(kConstants, kDateWord);
  testing::RecordingMaster master;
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
  topic->AddPublisherLink(q, 4);
  topic->RemovePublisherLink(p);
  ASSERT_EQ(1, topic->GetPublisherLinkCount());
  EXPECT_EQ(q, topic->Links()[0]->publisher);
}

TEST(Ps6ManagerTest, ProcessTagIsTheProcessIdInBase64LeastSignificantFirst) {
  EXPECT_EQ("..", ps6Manager::FormatProcessTag(4095));
  EXPECT_EQ("01", ps6Manager::FormatProcessTag(64));
  EXPECT_EQ("0", ps6Manager::FormatProcessTag(0));
  EXPECT_EQ("..........F", ps6Manager::FormatProcessTag(UINT64_MAX)); // 64 bits: ten full digits and 15
  ps6Manager manager(kConstants, kDateWord);
  EXPECT_EQ(manager.GetProcessTag(), manager.GetProcessTag());
}

TEST(Ps6ManagerTest, ValuesWithoutAnOwnerAreDropped) {
  ps6Manager manager(kConstants, kDateWord);
  manager.OnNumberValueA("IBM", 1);
  manager.OnTextValueB("IBM", "x");
  manager.OnSetChange('A', "IBM");
  manager.OnMapChange('R', "IBM", "x");
  testing::RecordingMaster master;
  manager.PutApplicationMaster(&master);
  manager.OnNumberValueD("IBM", 2);
  EXPECT_EQ(std::vector<std::string>{"numberD IBM=2"}, master.Events());
  manager.PutApplicationMaster(nullptr);
}

} // namespace
} // namespace dov
