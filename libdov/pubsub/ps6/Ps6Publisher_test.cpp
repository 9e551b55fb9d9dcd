#include "libdov/pubsub/ps6/Ps6Publisher.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "libdov/crypto/QelEncryptionAlgorithms.h"
#include "libdov/log/BugOut.h"
#include "libdov/pubsub/common/BinaryMessage.h"
#include "libdov/pubsub/ps6/Ps6Manager.h"
#include "libdov/pubsub/ps6/Ps6Topic.h"
#include "libdov/pubsub/ps6/testing/RecordingMaster6.h"
#include "libdov/text/NewYorkTime.h"
#include "tests/testkit/Loopback.h"
#include "tests/testkit/StationEnv.h"

namespace dov {
namespace {

const CreditLogonConstants kPublisherConstants{0x11111111u, 0x22222222u, 0x33333333u};

std::string Type(int type) { return std::string(1, static_cast<char>(type)); }
std::string Name(const std::string &name) {
  std::string s;
  return AppendLengthPrefixed(s, name);
}
std::string Number(double v) {
  std::string s;
  return AppendNumberValue(s, v);
}
// A counted text whose length claims more bytes than follow.
std::string Overlong(const std::string &text) {
  return std::string(1, '\0') + static_cast<char>(text.size() + 5) + text;
}

class Ps6PublisherTest : public ::testing::Test {
protected:
  Ps6PublisherTest() {
    manager.PutApplicationMaster(&master);
    publisher = manager.CreatePublisher();
  }
  testkit::StationEnv env;
  // Declared before the manager: the manager's shutdown still reaches the
  // records of its topics.
  testing::RecordingMaster6 master;
  ps6Manager manager{kPublisherConstants, 1};
  ps6Publisher *publisher = nullptr;
};

TEST_F(Ps6PublisherTest, ValuesListsAndTopicDataReachTheOwner) {
  struct Case {
    const char *what;
    std::string message;
    bool ok;
    std::vector<std::string> events; // those that are not state changes
  };
  std::string account_values(1, static_cast<char>(101));
  std::string content(1, static_cast<char>(107));
  AppendInt64Value(content, 5000);
  AppendLengthPrefixed(account_values, content);
  const std::vector<Case> cases = {
      {"value A", Type(4) + Name("IBM") + Number(101.5), true, {"numberA IBM=101.5"}},
      {"value F", Type(11) + Name("IBM") + Number(3), true, {"numberF IBM=3"}},
      {"text B", Type(9) + Name("IBM") + Name("NYSE"), true, {"textB IBM=NYSE"}},
      {"text A", Type(10) + Name("IBM") + Name("x"), true, {"textA IBM=x"}},
      {"batch of E",
       Type(16) + Name("IBM") + Number(1) + Name("MSFT") + Number(2),
       true,
       {"numberE IBM=1", "numberE MSFT=2"}},
      {"batch of text A",
       Type(18) + Name("IBM") + Name("a") + Name("MSFT") + Name("b"),
       true,
       {"textA IBM=a", "textA MSFT=b"}},
      // The pair whose value does not read ends the batch; the link closes.
      {"batch with a bad value",
       Type(13) + Name("IBM") + Number(1) + Name("MSFT") + Name("x") + Name("AAPL") + Number(3),
       false,
       {"numberB IBM=1"}},
      {"set removes", Type(20) + "\x01" + Name("IBM") + Name("MSFT"), true, {"set R IBM", "set R MSFT"}},
      {"map adds", Type(20) + std::string(1, '\x02') + Name("IBM") + Name("Ibm Corp"), true, {"map A IBM=Ibm Corp"}},
      {"unknown list kind", Type(20) + "\x04" + Name("IBM"), true, {}},
      {"list running past changes nothing",
       Type(20) + std::string(1, '\0') + Name("IBM") + Overlong("MSFT"),
       false,
       {}},
      {"name only", Type(4) + Name("IBM"), false, {}},
      {"name running past", Type(5) + Overlong("IBM"), false, {}},
      {"empty name ignored", Type(4) + std::string(2, '\0') + Number(1), true, {}},
      {"unknown type", Type(77) + Name("IBM"), true, {}},
      {"empty message", "", true, {}},
      {"challenge over 1024 bytes", Type(3) + std::string(1, '\x01') + "\x01\x04" + std::string(1025, 'c'), false, {}},
      {"topic name without data", Type(0) + Name("ACC1"), true, {}},
      {"topic data", Type(0) + Name("ACC1") + account_values, true, {"update ACC1"}},
      {"topic data running past",
       Type(0) + Name("ACC2") + account_values.substr(0, account_values.size() - 1),
       false,
       {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    master.Clear();
    EXPECT_EQ(c.ok, publisher->HandleMessage(c.message));
    std::vector<std::string> events;
    for (const std::string &e : master.Events())
      if (e.rfind("state", 0) != 0)
        events.push_back(e);
    EXPECT_EQ(c.events, events);
  }
  ASSERT_NE(nullptr, master.FindAccount("ACC1"));
  EXPECT_EQ(5000, master.FindAccount("ACC1")->MaxOrderQuantity());
  // The malformed payload left its record untouched.
  ASSERT_NE(nullptr, master.FindAccount("ACC2"));
  EXPECT_EQ(0u, master.FindAccount("ACC2")->GetHighestUpdate());
}

TEST_F(Ps6PublisherTest, MalformedMessageIsLoggedWithTypeAndOffsetNotItsBytes) {
  SetBugOutTraceLevel(4);
  EXPECT_FALSE(publisher->HandleMessage(Type(6) + Name("SECRETNAME") + Name("x")));
  bool found = false;
  for (const auto &line : env.debug_lines) {
    EXPECT_EQ(std::string::npos, line.find("SECRETNAME")) << line;
    found = found || line.find("malformed message type 6 at offset 14") != std::string::npos;
  }
  EXPECT_TRUE(found);
}

TEST_F(Ps6PublisherTest, CostForATopicWithoutALinkMakesOne) {
  std::string message = Type(1) + Name("ACC1");
  AppendInt32(message, 0x3);
  message += std::string("\x64\x00", 2); // 100
  ASSERT_TRUE(publisher->HandleMessage(message));
  ps6TopicImpl *topic = manager.FindTopic("ACC1");
  ASSERT_NE(nullptr, topic);
  ps6PublisherLink *link = topic->FindPublisherLink(publisher);
  ASSERT_NE(nullptr, link);
  EXPECT_EQ(0x3u, link->subscribed);
  EXPECT_EQ(100, link->costs[0]);
  EXPECT_EQ(100, link->costs[1]);
  // The session-wide costs of "!Quotes!*" are separate.
  std::string all = Type(1) + Name(kTarv6AllTopics);
  AppendInt32(all, 0x1);
  all += std::string("\x2c\x01", 2); // 300
  ASSERT_TRUE(publisher->HandleMessage(all));
  EXPECT_EQ(300, publisher->Costs()[0]);
  EXPECT_EQ(0, publisher->Costs()[1]);
}

// The session on a real loopback socket against a raw peer, on the test's
// fake clock.
class Ps6PublisherLinkTest : public Ps6PublisherTest {
protected:
  int Connect() {
    publisher->SetCredentials("TRADER1", "pw", 0);
    publisher->SetSelectTimeoutMs(5);
    publisher->ResolveHost("127.0.0.1", listener.port(), nullptr, nullptr);
    const int peer = listener.AcceptOne();
    for (int i = 0; i < 400 && !publisher->IsConnected(); ++i)
      publisher->PollOnce();
    EXPECT_TRUE(publisher->IsConnected());
    return peer;
  }
  void Pump(int passes = 20) {
    for (int i = 0; i < passes; ++i)
      publisher->PollOnce();
  }
  // The next frame's body, deciphered with cipher when given.
  static std::string ReadFrame(int peer, CQelEncryptionAlgorithms *cipher = nullptr) {
    const std::string head = testkit::ReadExactly(peer, 4);
    if (head.size() != 4)
      return "<none>";
    const uint32_t n = static_cast<uint8_t>(head[0]) | (static_cast<uint8_t>(head[1]) << 8) |
                       (static_cast<uint8_t>(head[2]) << 16) |
                       (static_cast<uint32_t>(static_cast<uint8_t>(head[3])) << 24);
    std::string body = testkit::ReadExactly(peer, n);
    std::string plain;
    if (cipher && !cipher->Decrypt(body, plain))
      return "<not enciphered>";
    return cipher ? plain : body;
  }
  std::string CheckLogon(int peer, const std::string &challenge) {
    const std::string logon = ReadFrame(peer);
    BinaryMessageReader reader(logon);
    uint8_t type = 0;
    std::string enciphered, block, user, id_text;
    uint64_t digest = 0;
    EXPECT_TRUE(reader.ReadByte(type) && type == 2 && reader.ReadString(enciphered));
    EXPECT_TRUE(manager.DecryptLogonBlock(enciphered, block));
    EXPECT_TRUE(ParseLogonBlock(block, user, digest, id_text));
    EXPECT_EQ(manager.MakeLogonDigest("pw" + challenge), digest);
    EXPECT_NE(std::string::npos, id_text.find("Tarv6Client"));
    return user;
  }
  testkit::RawListener listener;
};

TEST_F(Ps6PublisherLinkTest, LogsOnAtEachChallengeThenEnciphersAsksCostsAndDownloads) {
  const int peer = Connect();
  publisher->SetEncryptionWanted(true);
  publisher->SetDataDownloadRequestMask(0x105);
  // Nothing goes before the challenge: the first frame is the logon.
  testkit::SendAll(peer, testkit::Frame(Type(3) + Name("challenge-1")));
  Pump();
  EXPECT_EQ("TRADER1", CheckLogon(peer, "challenge-1"));
  testkit::SendAll(peer, testkit::Frame(Type(3) + Name("challenge-2")));
  Pump();
  EXPECT_EQ("TRADER1", CheckLogon(peer, "challenge-2"));
  EXPECT_EQ("challenge-2", publisher->GetServerChallenge());

  testkit::SendAll(peer, testkit::Frame(Type(2)));
  Pump();
  EXPECT_TRUE(publisher->IsLoggedOn());
  // The switch is the last plain message.
  EXPECT_EQ(std::string("\x09\x01\x00\x00\x00", 5), ReadFrame(peer));
  plat::SystemTime ny{};
  GetNewYorkSystemTime(ny);
  const uint64_t key = MakeTarv6SessionKey("TRADER1", "pw", ny);
  CQelEncryptionAlgorithms cipher;
  ASSERT_TRUE(cipher.SetAlgorithm(3, static_cast<uint32_t>(key >> 32), static_cast<uint32_t>(key)));
  for (int b = 0; b < 32; ++b)
    EXPECT_EQ(ps6wire::MakeCostQuery(1u << b), ReadFrame(peer, &cipher)) << b;
  EXPECT_EQ(ps6wire::MakeDownloadRequest(9), ReadFrame(peer, &cipher));
  EXPECT_EQ(ps6wire::MakeDownloadRequest(11), ReadFrame(peer, &cipher));

  // A heartbeat after more than 30 seconds without a send.
  env.clock.AdvanceMs(31000);
  publisher->OnTimer();
  EXPECT_EQ(std::string(1, '\xff'), ReadFrame(peer, &cipher));
  close(peer);
}

TEST_F(Ps6PublisherLinkTest, WithoutEncryptionWantedTheLinkStaysPlain) {
  const int peer = Connect();
  testkit::SendAll(peer, testkit::Frame(Type(3) + Name("c")));
  Pump();
  CheckLogon(peer, "c");
  testkit::SendAll(peer, testkit::Frame(Type(2)));
  Pump();
  EXPECT_EQ(ps6wire::MakeCostQuery(1), ReadFrame(peer));
  EXPECT_FALSE(publisher->IsEncrypted());
  close(peer);
}

TEST_F(Ps6PublisherLinkTest, ShutdownClosesTheLinkAndWaitsForTheClose) {
  const int peer = Connect();
  const uint64_t before = env.clock.TickMs();
  manager.Shutdown();
  EXPECT_GE(env.clock.TickMs(), before + 100);
  EXPECT_EQ("", testkit::ReadExactly(peer, 1)); // the server sees the close
  EXPECT_EQ(nullptr, manager.GetSession(0));
}

// The session-wide cost of one bit, as the server answers a cost query.
std::string CostAnswer(uint32_t bit, uint16_t cost) {
  std::string answer = Type(1) + Name(kTarv6AllTopics);
  AppendInt32(answer, bit);
  answer += static_cast<char>(cost & 0xFF);
  answer += static_cast<char>(cost >> 8);
  return answer;
}

bool NothingMoreSent(int peer) {
  char byte = 0;
  return recv(peer, &byte, 1, MSG_DONTWAIT) < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
}

TEST_F(Ps6PublisherLinkTest, ARequestTakenBeforeTheCostsIsSubscribedWhenTheyCome) {
  // Queued before the logon: the session takes it as soon as the logon is
  // accepted, while it has no cost to choose a supplier by.
  manager.QueueRequest("ACC2", 7);
  const int peer = Connect();
  testkit::SendAll(peer, testkit::Frame(Type(3) + Name("c")));
  Pump();
  CheckLogon(peer, "c");
  testkit::SendAll(peer, testkit::Frame(Type(2)));
  Pump();
  for (int b = 0; b < 32; ++b)
    ASSERT_EQ(ps6wire::MakeCostQuery(1u << b), ReadFrame(peer)) << b;
  EXPECT_EQ(1u, publisher->GetRequestsHandedOver());
  EXPECT_EQ(0u, manager.GetRequestCount());
  EXPECT_TRUE(NothingMoreSent(peer)); // no subscription without a cost

  // The costs come, the last bit's closing the round: the topic is
  // subscribed, and the image the server answers with reaches the owner.
  std::string costs;
  for (int b = 0; b < 32; ++b)
    costs += testkit::Frame(CostAnswer(1u << b, 100));
  testkit::SendAll(peer, costs);
  Pump();
  EXPECT_EQ(ps6wire::MakeSubscribe(ps6wire::kSubscribe, "ACC2", 7), ReadFrame(peer));
  std::string values(1, static_cast<char>(kTarv6ValuesSection));
  std::string content(1, static_cast<char>(107));
  AppendInt64Value(content, 5000);
  AppendLengthPrefixed(values, content);
  master.Clear();
  testkit::SendAll(peer, testkit::Frame(Type(0) + Name("ACC2") + values));
  Pump();
  EXPECT_EQ(std::vector<std::string>{"update ACC2"}, master.EventsStartingWith("update"));
  ASSERT_NE(nullptr, master.FindAccount("ACC2"));
  EXPECT_EQ(5000, master.FindAccount("ACC2")->MaxOrderQuantity());

  // Asked for again while held: nothing more goes on the wire.
  manager.QueueRequest("ACC2", 7);
  Pump();
  EXPECT_EQ(2u, publisher->GetRequestsHandedOver());
  EXPECT_TRUE(NothingMoreSent(peer));
  close(peer);
}

TEST(Ps6SessionKeyTest, SumsDateUserAndPasswordIntoEightBytes) {
  plat::SystemTime date{};
  date.wYear = 2026;
  date.wMonth = 12;
  date.wDay = 15;
  EXPECT_EQ(0xa6638277797284fcull, MakeTarv6SessionKey("TRADER1", "pw", date));
  EXPECT_EQ(0u, MakeTarv6SessionKey("", "pw", date));
  EXPECT_EQ(0u, MakeTarv6SessionKey("TRADER1", "", date));
}

TEST(Ps6WireTest, ClientMessagesHaveTheirLayouts) {
  EXPECT_EQ(std::string("\x03\x00\x09!Quotes!*\x00\x00\x00\x80", 16), ps6wire::MakeCostQuery(0x80000000u));
  EXPECT_EQ(std::string("\x08\x0b\x00\x00\x00", 5), ps6wire::MakeDownloadRequest(11));
  EXPECT_EQ(std::string("\x01\x00\x04"
                        "ACC1\x07\x00\x00\x00",
                        11),
            ps6wire::MakeSubscribe(1, "ACC1", 7));
}

} // namespace
} // namespace dov
