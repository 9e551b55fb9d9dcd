// The manager's choices without sockets: publishers that stand for external
// feeds report themselves connected, so that supply, costs, routing, logon
// checks and limits can be driven directly.
#include "libdov/pubsub/ps4/Ps4Manager.h"

#include <gtest/gtest.h>

#include <fstream>

#include "libdov/pubsub/common/BinaryMessage.h"
#include "libdov/pubsub/common/PubSubSettings.h"
#include "libdov/pubsub/ps4/Ps4Publisher.h"
#include "libdov/pubsub/ps4/Ps4Topic.h"
#include "libdov/pubsub/ps4/Ps4Wire.h"
#include "libdov/pubsub/ps4/testing/FakeTarv4Data.h"
#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "tests/testkit/StationEnv.h"

namespace dov {
namespace {

using testing::FakeExternalFeed;
using testing::RecordingMaster4;

class Ps4ManagerTest : public ::testing::Test {
protected:
  Ps4ManagerTest() : m_loop(m_env.clock) {
    plat::SetLoop(&m_loop);
    m_manager = std::make_unique<ps4Manager>();
    m_manager->PutApplicationMaster(&m_master);
  }
  ~Ps4ManagerTest() override {
    m_manager.reset();
    plat::ClearLoop(&m_loop);
  }
  // Feeds outlive the manager that calls them.
  FakeExternalFeed &NewFeed(const std::string &name, int16_t cost) {
    m_feeds.push_back(std::make_unique<FakeExternalFeed>(name, cost));
    return *m_feeds.back();
  }
  ps4Publisher *Feed(FakeExternalFeed &feed) { return m_manager->CreatePublisher(&feed); }
  // The publisher now supplying the bit of the topic.
  ps4Publisher *Supplier(const std::string &name, uint32_t bit) {
    ps4TopicImpl *topic = m_manager->FindTopic(name);
    for (auto &link : topic->Links())
      if (link->active && (link->subscribed & bit))
        return link->publisher;
    return nullptr;
  }
  void Receive(ps4Publisher *p, const std::string &message) { p->Receive(message.data(), message.size()); }

  testkit::StationEnv m_env;
  plat::ManualLoop m_loop;
  RecordingMaster4 m_master;
  std::vector<std::unique_ptr<FakeExternalFeed>> m_feeds;
  std::unique_ptr<ps4Manager> m_manager;
};

TEST_F(Ps4ManagerTest, BestCostAndPublisherChoice) {
  EXPECT_EQ(999, m_manager->GetBestCost(1, nullptr));
  FakeExternalFeed &a = NewFeed("A", 0), &b = NewFeed("B", 32000);
  ps4Publisher *pa = Feed(a);
  ps4Publisher *pb = Feed(b);
  // Costs of 0 or 32000 and above are no cost at all.
  EXPECT_EQ(999, m_manager->GetBestCost(1, nullptr));
  a.cost = 60;
  b.cost = 40;
  EXPECT_EQ(40, m_manager->GetBestCost(1, nullptr));
  EXPECT_EQ(pb, m_manager->SelectPublisher(nullptr, 1));
  // A disconnected publisher is never chosen, whatever its cost.
  b.state = 11;
  EXPECT_EQ(pa, m_manager->SelectPublisher(nullptr, 1));
  EXPECT_EQ(40, m_manager->GetBestCost(1, nullptr));
  // Equal costs: the earlier one (equal load) wins.
  b.state = 10;
  b.cost = 60;
  EXPECT_EQ(pa, m_manager->SelectPublisher(nullptr, 1));
}

TEST_F(Ps4ManagerTest, SupplyMovesOnlyForAClearlyCheaperPublisher) {
  struct Case {
    int16_t current;
    int16_t challenger;
    bool moves;
  };
  const Case cases[] = {{250, 210, true}, {250, 225, false}, {198, 10, false}, {800, 900, false}};
  for (const Case &c : cases) {
    FakeExternalFeed &a = NewFeed("A", c.current), &b = NewFeed("B", c.challenger);
    b.state = 11;
    ps4Publisher *pa = Feed(a);
    ps4Publisher *pb = Feed(b);
    const std::string name = "T" + std::to_string(c.current) + "_" + std::to_string(c.challenger);
    m_manager->Subscribe(name, 0x40);
    if (c.current >= 800) {
      // An unusable publisher never gets the bit.
      EXPECT_EQ(nullptr, Supplier(name, 0x40)) << name;
    } else {
      ASSERT_EQ(pa, Supplier(name, 0x40)) << name;
      EXPECT_EQ(0x40u, a.subscribed[name]);
    }
    b.state = 10;
    m_manager->ForgetSupplier(pa, 0xFFFFFFFFu);
    m_manager->FindTopic(name)->AssureDataSupply(0x40);
    if (c.current >= 800)
      EXPECT_EQ(nullptr, Supplier(name, 0x40)) << name; // nobody below 800
    else
      EXPECT_EQ(c.moves ? pb : pa, Supplier(name, 0x40)) << name;
    m_manager->RemovePublisher(&a);
    m_manager->RemovePublisher(&b);
  }
}

TEST_F(Ps4ManagerTest, LastSubscriptionGoneWithdrawsTheSupply) {
  FakeExternalFeed &a = NewFeed("A", 50);
  Feed(a);
  m_manager->Subscribe("IBM", 0x41);
  m_manager->Subscribe("XYZ", 0x40);
  EXPECT_EQ(0x41u, a.subscribed["IBM"]);
  m_manager->UnsubscribeMask("IBM", 0x1);
  EXPECT_EQ(0x40u, a.subscribed["IBM"]);
  EXPECT_EQ(0x40u, m_manager->FindTopic("IBM")->GetInterestMask());
  m_manager->Unsubscribe("IBM");
  EXPECT_EQ(0u, a.subscribed["IBM"]);
  EXPECT_EQ(0u, m_manager->FindTopic("IBM")->GetInterestMask());
}

TEST_F(Ps4ManagerTest, AMasterWithoutARecordMakesNoTopic) {
  m_master.refuse["BAD"] = true;
  EXPECT_EQ(nullptr, m_manager->GetTopic("BAD"));
  EXPECT_EQ(0, m_manager->Subscribe("BAD", 1));
  EXPECT_EQ(nullptr, m_manager->GetTopic(std::string(256, 'A')));
  EXPECT_EQ(nullptr, m_manager->GetTopic(""));
  EXPECT_EQ(0, m_manager->GetTopicCount());
}

TEST_F(Ps4ManagerTest, TopicUpdatesStampFieldsAndTellTheMaster) {
  ps4TopicImpl *topic = m_manager->GetTopic("IBM");
  size_t bad = 0;
  const uint32_t before = CurrentTarv4UpdateNumber();
  ASSERT_TRUE(topic->Update(testing::FakeTarv4Data::Payload({{"Bid", "1.5"}}), bad));
  EXPECT_EQ(before + 1, m_master.Record("IBM")->fields["Bid"].stamp);
  EXPECT_EQ(std::vector<std::string>{"IBM"}, m_master.updates);
  std::string out;
  uint32_t since = 0;
  EXPECT_EQ(before + 1, topic->GetChanges(out, since, 0x40));
  EXPECT_EQ(before + 1, since);
  EXPECT_EQ(0u, topic->GetChanges(out, since, 0x40)); // nothing newer
  EXPECT_EQ(1u, m_manager->UpdateTally().count);
  // A payload whose string runs past its end is refused where it breaks.
  EXPECT_FALSE(topic->Update(std::string("\x00\x09"
                                         "Bid",
                                         5),
                             bad));
  EXPECT_EQ(2u, bad); // where the length ran past the payload
}

TEST_F(Ps4ManagerTest, AllFeedsDownDropsOrdinaryClientsOnly) {
  EXPECT_TRUE(m_manager->AllFeedsDown());
  EXPECT_EQ(1, m_master.all_feeds_down);
  FakeExternalFeed &a = NewFeed("A", 50);
  ps4Publisher *pa = Feed(a);
  // A connected feed with a usable cost keeps them up.
  Receive(pa, ps4wire::MakeCostMessage(kTarv4AllTopics, 0x1, 50));
  EXPECT_FALSE(m_manager->AllFeedsDown());
  Receive(pa, ps4wire::MakeCostMessage(kTarv4AllTopics, 0xFFFFFFFFu, 850));
  EXPECT_TRUE(m_manager->AllFeedsDown());
}

TEST_F(Ps4ManagerTest, RoutingByLettersOverridesAndRanges) {
  m_manager->SetFeedRoutingMode(true);
  FakeExternalFeed &a = NewFeed("A", 100), &b = NewFeed("B", 90), &c = NewFeed("C", 850);
  ps4Publisher *pa = Feed(a);
  ps4Publisher *pb = Feed(b);
  ps4Publisher *pc = Feed(c);
  std::string mask;
  AppendByte(mask, ps4wire::kLetterMask);
  AppendInt32(mask, 1u << ('I' - 'A'));
  Receive(pa, mask);
  std::string overrides = ps4wire::MakeOverrideSymbols({"IBM"});
  Receive(pb, overrides);
  // The letter claims IBM for A; B lists IBM and is cheaper.
  bool claimed = false;
  int16_t cost = 0;
  EXPECT_EQ(pb, m_manager->OverridePublisher("IBM", 0, claimed, cost));
  EXPECT_EQ(90, cost);
  EXPECT_FALSE(claimed);
  // Bit 32 skips the override list.
  EXPECT_EQ(pa, m_manager->OverridePublisher("IBM", 32, claimed, cost));
  // A claim by a publisher too dear leaves nobody, and says so.
  std::string mask_c;
  AppendByte(mask_c, ps4wire::kLetterMask);
  AppendInt32(mask_c, 1u << ('Q' - 'A'));
  Receive(pc, mask_c);
  EXPECT_EQ(nullptr, m_manager->OverridePublisher("QQQ", 0, claimed, cost));
  EXPECT_TRUE(claimed);
  EXPECT_EQ(800, cost);
  // Option code ranges route the rest.
  OptionRootCode codes;
  const uint32_t msft = codes.GetCode("MSFT");
  std::string range = ps4wire::MakeSymbolRange(1, msft - 5, msft + 5);
  AppendLengthPrefixed(range, "MSFS");
  AppendLengthPrefixed(range, "MSFU");
  Receive(pb, range);
  EXPECT_EQ(pb, m_manager->OverridePublisher("MSFT", 0, claimed, cost));
  EXPECT_EQ(nullptr, m_manager->OverridePublisher("ZZZ", 0, claimed, cost));
  EXPECT_FALSE(claimed);
  // A range message cut short is malformed; the range stays as it was.
  Receive(pb, ps4wire::MakeSymbolRange(2, 1, 2).substr(0, 9));
  EXPECT_EQ(1u, pb->OptionRanges().size());
  // In routing mode the bits 0-7 follow the routing even against the
  // ordinary choice.
  m_manager->Subscribe("ZZZ", 0x1);
  EXPECT_EQ(nullptr, Supplier("ZZZ", 0x1));
  m_manager->Subscribe("MSFT", 0x1);
  EXPECT_EQ(pb, Supplier("MSFT", 0x1));
}

TEST_F(Ps4ManagerTest, LogonChecks) {
  m_manager->SetUserPassword("jdoe", "pw");
  m_manager->SetUserPassword("dist", "dpw");
  m_manager->SetUserPassword("nopw", "");
  m_manager->SetUserPassword("ABCDEFGHIJKLMNOPQ", "x"); // 17 characters: refused
  m_manager->SetUserPassword("long", "0123456789abcdefg");
  EXPECT_EQ("", m_manager->GetUserPassword("ABCDEFGHIJKLMNOPQ"));
  EXPECT_EQ("", m_manager->GetUserPassword("long"));
  struct Case {
    const char *user;
    const char *secret;
    bool ok;
    bool peer;
  };
  const auto check = [&](const Case &c) {
    bool peer = false;
    EXPECT_EQ(c.ok, m_manager->ValidateLogon(c.user, c.secret, peer, 1, nullptr)) << c.user << "/" << c.secret;
    EXPECT_EQ(c.peer, peer) << c.user;
  };
  // Without a distribution user id nobody is a peer, not even the empty id.
  for (const Case &c : {Case{"jdoe", "pw", true, false}, Case{"jdoe", "PW", false, false},
                        Case{"stranger", "", false, false}, Case{"stranger", "pw", false, false},
                        Case{"nopw", "", false, false}, Case{"", "", false, false}, Case{"dist", "dpw", true, false}})
    check(c);
  m_manager->SetDistributionUserId("dist");
  check({"dist", "dpw", true, true});
  check({"dist", "", false, false});
  check({"dist", "x", false, false});
  // Version 2 needs a session with a challenge.
  bool peer = false;
  EXPECT_FALSE(m_manager->ValidateLogon("jdoe", std::string(16, 'd'), peer, 2, nullptr));
}

TEST_F(Ps4ManagerTest, AccessListIsPublishedWithoutAVersion1Copy) {
  EXPECT_FALSE(m_manager->PublishAccessList());
  m_manager->SetUserPassword("jdoe", "pw");
  m_manager->SetUserPassword("amy", "pw2");
  ASSERT_TRUE(m_manager->PublishAccessList());
  const std::string v2 = m_manager->GetAccessDataMessage(2);
  ASSERT_EQ(64u, v2.size());
  EXPECT_EQ("amy             pw2             ", v2.substr(0, 32));
  EXPECT_EQ("", m_manager->GetAccessDataMessage(1));
  std::string scrambled;
  EXPECT_FALSE(m_manager->UnscrambleLogonBlock(std::string(36, 'x'), 32, scrambled));
}

TEST_F(Ps4ManagerTest, SubscriptionLimitsFile) {
  {
    std::ofstream f("ClientSubscriptionLimits.txt", std::ios::binary);
    f << "A|10\r\nB|0\nC\n\n   \nD||7\nA|12\nE|x\n" << std::string(5000, 'F') << "|3\n";
  }
  m_manager->LoadClientSubscriptionLimits();
  EXPECT_EQ(12, m_manager->GetClientSubscriptionLimit("A"));
  EXPECT_EQ(0, m_manager->GetClientSubscriptionLimit("B"));
  EXPECT_EQ(7, m_manager->GetClientSubscriptionLimit("D"));
  EXPECT_EQ(0, m_manager->GetClientSubscriptionLimit("E"));
  EXPECT_EQ(0, m_manager->GetClientSubscriptionLimit("nobody"));
  // An edit takes effect at the next close, even of a session not there.
  {
    std::ofstream f("ClientSubscriptionLimits.txt");
    f << "A|2\n";
  }
  m_manager->CloseSession("no such session");
  EXPECT_EQ(2, m_manager->GetClientSubscriptionLimit("A"));
  EXPECT_EQ(0, m_manager->GetClientSubscriptionLimit("D"));
}

TEST_F(Ps4ManagerTest, ReportCyclesAndLatencyProbe) {
  for (int i = 0; i < 4; ++i)
    m_manager->CountCycle();
  m_manager->ResetCycleCount();
  for (int i = 0; i < 4; ++i)
    m_manager->CountCycle();
  const bool expected[] = {true, true, false, true, false, false};
  for (bool e : expected)
    EXPECT_EQ(e, m_manager->IsReportCycle());

  ps4TopicImpl *probe = m_manager->GetTopic("XYZ");
  testing::FakeTarv4Data *data = m_master.Record("XYZ");
  data->probe = true;
  size_t bad = 0;
  const auto sample = [&](double t1, double t2, double t3) {
    data->probe_times[0] = t1;
    data->probe_times[1] = t2;
    data->probe_times[2] = t3;
    probe->Update("", bad);
  };
  sample(1, 1, 1);        // the first call only counts
  sample(10, 11, 12);     // bases: relay 2, feed 1
  sample(20, 21.5, 23.5); // relay 3.5 - 2, feed 2 - 1
  EXPECT_DOUBLE_EQ(1.5, m_manager->GetRelayDelay());
  EXPECT_DOUBLE_EQ(1.0, m_manager->GetFeedDelay());
  sample(15, 30, 40); // not later than the last: ignored
  EXPECT_DOUBLE_EQ(1.5, m_manager->GetRelayDelay());
}

} // namespace
} // namespace dov
