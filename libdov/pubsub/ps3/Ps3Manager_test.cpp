/*
 * Drives a real manager and its publishers over loopback sockets and checks which publisher
 * carries which topic. A test connects one or two publishers, feeds server lines straight into
 * Receive, and then looks at the publication records or at what the recording master was given.
 * Just the logon test reads what the publishers write to their sockets. The loop is manual, so
 * connection changes are waited for with RunUntil, whereas lines passed to Receive have taken
 * effect when the call returns.
 */
#include "libdov/pubsub/ps3/Ps3Manager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "libdov/crypto/QelEncryptionAlgorithms.h"
#include "libdov/pubsub/common/BinaryMessage.h"
#include "libdov/pubsub/ps3/Ps3Publisher.h"
#include "libdov/pubsub/ps3/Ps3Topic.h"
#include "libdov/pubsub/ps3/Ps3Wire.h"
#include "libdov/pubsub/ps3/testing/FakeTopicData.h"
#include "platform/loop/ManualLoop.h"
#include "tests/testkit/Loopback.h"

namespace dov {
namespace {

using testing::RecordingMaster;

// A manager whose publishers are connected to silent loopback peers, so that
// the choice of publishers can be driven by feeding cost answers.
class Ps3ManagerTest : public ::testing::Test {
protected:
  Ps3ManagerTest() {
    // The loop is installed before a session exists, because publishers post their send requests
    // to whatever loop is current.
    plat::SetLoop(&m_loop);
    m_manager.PutApplicationMaster(&m_master);
  }
  ~Ps3ManagerTest() override {
    // The manager is shut down while the loop is still installed and the peers are still open; the
    // loop is taken away last.
    m_manager.Shutdown();
    for (int fd : m_peers)
      if (fd >= 0)
        close(fd);
    plat::ClearLoop(&m_loop);
  }

  // The new publisher is the last in the manager's list. Accepting the peer isn't enough: the
  // publisher learns of its connection when the loop runs, so the helper waits for IsConnected
  // before returning. The index must be 0 or 1, the size of both arrays.
  ps3Publisher *Connect(int index) {
    const std::string user = "u" + std::to_string(index);
    EXPECT_EQ(0, m_manager.OpenPublisher("127.0.0.1", m_listeners[index].port(), user, "pw", "B", user, 0));
    ps3Publisher *p = m_manager.Publishers().back().get();
    m_peers[index] = m_listeners[index].AcceptOne();
    EXPECT_TRUE(m_loop.RunUntil([&] { return p->IsConnected(); }, 5000, 1));
    return p;
  }
  // Plays a server's general cost answer: mask 1 and cost 100 become "~~Query !Quotes!*,1,100". A
  // mask that includes the highest bit also sets off the publisher's end-of-series work.
  static void Costs(ps3Publisher *p, uint32_t mask, int cost) {
    const std::string line = "~~Query !Quotes!*," + std::to_string(mask) + "," + std::to_string(cost);
    p->Receive(line.data(), line.size());
  }
  // Plays a cost answer for one topic. The publisher stores it in the publication if that is
  // published and holds one of the bits, then lets the topic reconsider its supplier.
  static void TopicCost(ps3Publisher *p, const std::string &topic, uint32_t mask, int cost) {
    const std::string line = "~~Query " + topic + "," + std::to_string(mask) + "," + std::to_string(cost);
    p->Receive(line.data(), line.size());
  }
  // Null means either that the topic is unknown or that this publisher has no record for it.
  TopicPublication *PublicationOf(const std::string &topic, ps3Publisher *p) {
    ps3TopicImpl *t = m_manager.FindTopic(topic);
    return t ? t->FindPublication(p) : nullptr;
  }

  // Members are destroyed in reverse order, so the loop and the master outlive the manager that
  // uses them.
  plat::ManualLoop m_loop;
  testkit::RawListener m_listeners[2];
  int m_peers[2] = {-1, -1};
  RecordingMaster m_master;
  ps3Manager m_manager;
};

TEST_F(Ps3ManagerTest, TopicsAreFoundByTheirExactNamesWhileTheirNumberGrows) {
  std::vector<ps3TopicImpl *> made;
  for (int i = 0; i < 3000; ++i) {
    // The addresses are kept to prove below that growth neither moves nor replaces a topic.
    made.push_back(m_manager.GetTopic("T" + std::to_string(i)));
    ASSERT_NE(nullptr, made.back());
  }
  EXPECT_EQ(3000, m_manager.GetTopicCount());
  for (int i = 0; i < 3000; ++i) {
    const std::string name = "T" + std::to_string(i);
    ASSERT_EQ(made[static_cast<size_t>(i)], m_manager.FindTopic(name)) << name;
    ASSERT_EQ(made[static_cast<size_t>(i)], m_manager.GetTopic(name)) << name;
  }
  EXPECT_EQ(3000, m_manager.GetTopicCount()) << "a known name makes no second topic";
  // Near misses: a bare prefix, other case, a trailing blank, an extra digit, a leading zero, the
  // empty name and another first letter.
  for (const char *other : {"T", "t1", "T1 ", "T30000", "T01", "", "U1"})
    EXPECT_EQ(nullptr, m_manager.FindTopic(other)) << other;
}

TEST_F(Ps3ManagerTest, OpenPublisherRefusesDuplicatesAndMissingCredentials) {
  ps3Publisher *p = Connect(0);
  // The user differs from that of the open publisher, yet the call is refused: host and port alone
  // make the duplicate.
  EXPECT_EQ(ps3Manager::kOpenFailed, m_manager.OpenPublisher("127.0.0.1", m_listeners[0].port(), "u", "pw", "", "", 0));
  EXPECT_EQ(ps3Manager::kOpenFailed, m_manager.OpenPublisher("127.0.0.1", m_listeners[1].port(), "u", "", "", "", 0));
  EXPECT_EQ(ps3Manager::kOpenFailed, m_manager.OpenPublisher("127.0.0.1", m_listeners[1].port(), "", "pw", "", "", 0));
  EXPECT_EQ(1u, m_manager.Publishers().size());
  // Once the session is closed and purged, the port refused above can be opened again.
  m_manager.CloseSession(p->GetName());
  EXPECT_EQ(0, m_manager.PurgeSessions());
  EXPECT_EQ(0, m_manager.OpenPublisher("127.0.0.1", m_listeners[0].port(), "u", "pw", "", "", 0));
}

TEST_F(Ps3ManagerTest, FirstConnectedPublisherRequestsTheProbeOnce) {
  Connect(0);
  ps3TopicImpl *probe = m_manager.FindTopic("XYZ");
  ASSERT_NE(nullptr, probe);
  EXPECT_EQ(kProbeMask, probe->GetRequestedMask());
  Connect(1);
  // The second connection finds the probe already there, so the count stays at 1.
  EXPECT_EQ(1, m_manager.GetTopicCount());
}

TEST_F(Ps3ManagerTest, CheapestPublisherWinsAndTiesGoToTheLessLoaded) {
  ps3Publisher *a = Connect(0);
  ps3Publisher *b = Connect(1);
  Costs(a, 1, 100);
  Costs(b, 1, 100);
  // Equal cost, equal load: the earlier one.
  ASSERT_EQ(0, m_manager.Subscribe("IBM", 1));
  EXPECT_NE(nullptr, PublicationOf("IBM", a));
  EXPECT_EQ(nullptr, PublicationOf("IBM", b));
  // Equal cost: the one carrying fewer publications.
  ASSERT_EQ(0, m_manager.Subscribe("MSFT", 1));
  EXPECT_NE(nullptr, PublicationOf("MSFT", b));
  // A publisher valued by its most expensive bit; 999 is never chosen.
  Costs(a, 2, 300);
  // Mask 3 covers bit 1 at cost 100 and bit 2 at cost 300, and the higher one counts. Publisher b
  // has had no answer for bit 2, so its cost is unknown and comes back as 999.
  EXPECT_EQ(300, a->GetCost(nullptr, 3));
  EXPECT_EQ(999, b->GetCost(nullptr, 2));
  EXPECT_EQ(-1, m_manager.Subscribe("IBM PUT 50", 1));
  EXPECT_EQ(nullptr, m_manager.FindTopic("IBM PUT 50"));
}

TEST_F(Ps3ManagerTest, BitsMoveOnlyForUnusableOrClearlyWorseCosts) {
  struct Case {
    int current;
    int offer;
    bool moves;
  };
  // At 150 the current supplier is kept even against an offer of 10. At 250 a gain of 20 is too
  // small and a gain of 40 is enough. At 800 the bit is given up although the other publisher, at
  // 900, is no better.
  const Case cases[] = {{150, 10, false}, {250, 230, false}, {250, 210, true}, {800, 900, true}};
  ps3Publisher *a = Connect(0);
  ps3Publisher *b = Connect(1);
  int n = 0;
  for (const Case &c : cases) {
    const std::string topic = "T" + std::to_string(n++);
    // Each round starts with a at 100 and b at 500, so that the new topic lands on a whatever the
    // round before left behind.
    Costs(a, 1, 100);
    Costs(b, 1, 500);
    ASSERT_EQ(0, m_manager.Subscribe(topic, 1));
    TopicPublication *pa = PublicationOf(topic, a);
    ASSERT_NE(nullptr, pa);
    ASSERT_TRUE(pa->published);
    // The offer must be in place before the topic's own cost arrives, because that second line is
    // what makes the topic compare its suppliers.
    Costs(b, 1, c.offer);
    TopicCost(a, topic, 1, c.current);
    // A release passes through several stages, so leaving a shows as a cleared bit, an unpublished
    // record or bits still waiting to be released.
    EXPECT_EQ(c.moves, (pa->mask & 1) == 0 || !pa->published || pa->releasing != 0) << topic;
    TopicPublication *pb = PublicationOf(topic, b);
    // In the last case the offer of 900 is itself unusable, so b must not receive the bit either.
    EXPECT_EQ(c.moves && c.offer < kCostUnusable, pb != nullptr && (pb->mask & 1)) << topic;
  }
}

TEST_F(Ps3ManagerTest, AllFeedsDownWhenNoConnectedPublisherCanSupply) {
  EXPECT_TRUE(m_manager.AllFeedsDown());
  ps3Publisher *a = Connect(0);
  // A cost of 850 on all 32 bits still counts as down; one usable bit, set below, is enough to end
  // that.
  Costs(a, 0xFFFFFFFFu, 850);
  EXPECT_TRUE(m_manager.AllFeedsDown());
  Costs(a, 4, 100);
  EXPECT_FALSE(m_manager.AllFeedsDown());
  EXPECT_GT(m_master.feeds_down, 0);
}

TEST_F(Ps3ManagerTest, CountersProvidersAndListedSymbols) {
  for (int i = 0; i < 5; ++i)
    m_manager.CountCycle();
  // Five counts followed by five questions give alternating answers, so the order of the calls
  // matters here.
  const bool expected[] = {true, false, true, false, true};
  for (bool e : expected)
    EXPECT_EQ(e, m_manager.IsCycleComplete());
  EXPECT_TRUE(m_manager.IsListedSymbol("MSFT"));
  EXPECT_FALSE(m_manager.IsListedSymbol("MSF"));

  m_manager.AddSymbolMaskProvider("IBM", 3);
  m_manager.AddSymbolMaskProvider("AA", 7);
  EXPECT_TRUE(m_manager.ClearSymbolMaskProviders("IBM", 3));
  EXPECT_FALSE(m_manager.IsSymbolMaskProvided("IBM", 3));
  EXPECT_TRUE(m_manager.ClearSymbolMaskProviders("AA", 3));
  EXPECT_TRUE(m_manager.IsSymbolMaskProvided("AA", 4));
  EXPECT_FALSE(m_manager.IsSymbolMaskProvided("AA", 3));
  // IBM lost all its bits above and AA still holds bit 4, so one symbol is left to clear.
  EXPECT_EQ(1u, m_manager.ClearSymbolMaskProviders());
  EXPECT_EQ(999, m_manager.GetCost(1, nullptr));
}

TEST_F(Ps3ManagerTest, LostConnectionEmptiesTheDataAndRaisesCosts) {
  ps3Publisher *a = Connect(0);
  Costs(a, 0xFFFFFFFFu, 100);
  ASSERT_EQ(0, m_manager.Subscribe("IBM", 4));
  ps3TopicImpl *topic = m_manager.FindTopic("IBM");
  const std::string update = "IBM=Bp=1.5|Hi=2";
  a->Receive(update.data(), update.size());
  EXPECT_EQ("1.5", m_master.Record("IBM")->Value("Bp"));
  EXPECT_EQ(1u, topic->GetUpdateCount());
  // The server goes away.
  close(m_peers[0]);
  // Keeps the fixture's destructor from closing this number again, when it might already belong to
  // another descriptor.
  m_peers[0] = -1;
  ASSERT_TRUE(m_loop.RunUntil([&] { return !a->IsConnected(); }, 5000, 1));
  for (int16_t c : a->AllTopicsCosts())
    ASSERT_GE(c, kCostUnusable);
  // What the lost server supplied goes empty rather than stale.
  EXPECT_EQ("", m_master.Record("IBM")->Value("Bp"));
  EXPECT_EQ("", m_master.Record("IBM")->Value("Hi"));
  // Passes if the record is gone or if it remains but is no longer published; either means that a
  // has stopped supplying IBM.
  EXPECT_EQ(nullptr, PublicationOf("IBM", a) ? (PublicationOf("IBM", a)->published ? a : nullptr) : nullptr);
}

// Reads a four-byte length, lowest byte first, and then that many bytes: 05 01 00 00 gives 261. A
// short header yields an empty string.
std::string ReadFrame(int fd) {
  const std::string head = testkit::ReadExactly(fd, 4);
  if (head.size() != 4)
    return {};
  uint32_t n = 0;
  // The cast to unsigned char stops a byte such as 0x80 from being sign-extended and setting all
  // the higher bits.
  for (int i = 0; i < 4; ++i)
    n |= static_cast<uint32_t>(static_cast<unsigned char>(head[static_cast<size_t>(i)])) << (8 * i);
  return testkit::ReadExactly(fd, n);
}

TEST_F(Ps3ManagerTest, UpstreamForwardsWaitForTheLogonAndKeepTheirOrder) {
  ps3Publisher *p = Connect(0);
  ASSERT_EQ(0, ReadFrame(m_peers[0]).compare(0, 28, "~~CONNECTION_AUTHENTICATION "));
  // Nothing is known of the server yet: a forward is dropped, not queued.
  m_manager.ForwardToPublishers("early", 1, ps3wire::kTypeUnenveloped);
  EXPECT_EQ(0u, m_manager.GetPendingUpstreamCount());

  // Play the server's side of the handshake.
  CQelEncryptionAlgorithms server;
  ASSERT_TRUE(server.Init(true));
  std::string key;
  AppendLengthPrefixed(key, server.GetPublicKeyBlob());
  AppendInt32(key, 128);
  const std::string type3 = ps3wire::MakeServerBinary(ps3wire::kTypePublicKey, key);
  p->Receive(type3.data(), type3.size());
  uint8_t type = 0;
  std::string_view payload;
  const std::string wrapped_frame = ReadFrame(m_peers[0]);
  ASSERT_TRUE(ps3wire::SplitClientBinary(wrapped_frame, type, payload));
  ASSERT_EQ(ps3wire::kTypeSessionKey, type);
  BinaryMessageReader reader(payload);
  std::string wrapped;
  uint32_t bits = 0;
  ASSERT_TRUE(reader.ReadString(wrapped));
  ASSERT_TRUE(reader.ReadInt32(bits));
  EXPECT_EQ(128u, bits);
  ASSERT_TRUE(server.ImportSessionKey(wrapped));

  // The publisher has seen the server's key but hasn't answered a challenge yet, so both messages
  // have to wait in the manager.
  m_manager.ForwardToPublishers("first", 2, ps3wire::kTypeChallenge);
  m_manager.ForwardToPublishers("second", 2, ps3wire::kTypeChallenge);
  EXPECT_EQ(2u, m_manager.GetPendingUpstreamCount());

  std::string challenge, out;
  ASSERT_TRUE(server.Encrypt("8 random", challenge));
  AppendLengthPrefixed(out, challenge);
  const std::string type5 = ps3wire::MakeServerBinary(ps3wire::kTypeChallenge, out);
  // This one call makes the publisher answer the challenge, send its cost queries and flush the
  // two waiting messages, so "third" can go out directly behind them.
  p->Receive(type5.data(), type5.size());
  ASSERT_TRUE(p->IsLoggedOn());
  m_manager.ForwardToPublishers("third", 2, ps3wire::kTypeChallenge);

  std::vector<std::string> relayed;
  // The answer to the challenge, 32 cost queries and three forwards make 36 frames, so a limit of
  // 40 leaves a little room and still ends the loop if a forward is missing.
  for (int i = 0; i < 40 && relayed.size() < 3; ++i) {
    const std::string frame = ReadFrame(m_peers[0]);
    ASSERT_FALSE(frame.empty());
    if (!ps3wire::SplitClientBinary(frame, type, payload) || type != ps3wire::kTypeChallenge)
      continue;
    BinaryMessageReader r(payload);
    std::string cipher, plain;
    ASSERT_TRUE(r.ReadString(cipher));
    ASSERT_TRUE(server.Decrypt(cipher, plain));
    // The answer to the challenge has the same message type as the forwards and must be told apart
    // by content. The explicit length 2 is needed because the text begins with a zero byte.
    if (plain.compare(0, 2, "\x00\x04", 2) == 0 || plain.size() > 16)
      continue; // the logon response block
    relayed.push_back(plain);
  }
  EXPECT_EQ((std::vector<std::string>{"first", "second", "third"}), relayed);
  EXPECT_EQ(0u, m_manager.GetPendingUpstreamCount());
}

TEST_F(Ps3ManagerTest, ActivStrategyTakesTorontoAndVentureFromActivOnly) {
  ps3Publisher *a = Connect(0);
  ps3Publisher *b = Connect(1);
  std::string info;
  AppendLengthPrefixed(info, "<Session Name=\"Activ\"/>");
  const std::string type12 = ps3wire::MakeServerBinary(ps3wire::kTypeSessionInfo, info);
  b->Receive(type12.data(), type12.size());
  ASSERT_EQ("Activ", b->GetServerInfoName());
  // Publisher a is far cheaper, so a topic that goes to b can have got there through the strategy
  // alone.
  Costs(a, 1, 10);
  Costs(b, 1, 300);
  ActivSelectPublisherStrategy activ(&m_manager);
  m_manager.SetSelectPublisherStrategy(&activ);
  struct Case {
    const char *symbol;
    ps3Publisher *expected;
  };
  // Just the exact endings -T and -V go to b; -TO and a symbol without an ending follow the cost.
  for (const Case &c : {Case{"ABC-T", b}, Case{"ABC-V", b}, Case{"ABC-TO", a}, Case{"ABC", a}}) {
    ASSERT_EQ(0, m_manager.Subscribe(c.symbol, 1));
    EXPECT_NE(nullptr, PublicationOf(c.symbol, c.expected)) << c.symbol;
  }
  // The strategy is a local object, so the manager must let go of it before the test body ends and
  // the fixture shuts down.
  m_manager.SetSelectPublisherStrategy(nullptr);
}

} // namespace
} // namespace dov
