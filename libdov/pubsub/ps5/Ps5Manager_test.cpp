// The manager without sockets: external feeds stand in for upstream
// sessions, frames are applied as an upstream session applies them.
#include "libdov/pubsub/ps5/Ps5Manager.h"

#include <gtest/gtest.h>

#include <deque>

#include "libdov/pubsub/common/BinaryMessage.h"
#include "libdov/pubsub/ps5/Ps5Publisher.h"
#include "libdov/pubsub/ps5/Ps5Topic.h"
#include "libdov/pubsub/ps5/Ps5Wire.h"
#include "libdov/pubsub/ps5/testing/FakeTarv5.h"
#include "platform/crypto/testing/ScopedCryptContainers.h"
#include "platform/loop/ManualLoop.h"
#include "tests/testkit/StationEnv.h"

namespace dov {
namespace {

using testing::FakeExternalFeed5;
using testing::RecordingMaster5;

std::string Item(const CTarv5Data &record) {
  std::string frame(1, '\0');
  record.Encode(frame);
  return frame;
}

CTarv5Data Trade(const std::string &symbol, char center) {
  CTarv5Data d(symbol);
  d.LastType = kTarv5Trade;
  d.Price = 10;
  d.Volume = 100;
  d.MarketCenter = center;
  return d;
}

class Ps5ManagerTest : public ::testing::Test {
protected:
  Ps5ManagerTest() : loop_(env_.clock) {
    plat::SetLoop(&loop_);
    manager_ = std::make_unique<ps5Manager>();
    manager_->PutApplicationMaster(&master_);
    manager_->SetStationIdSource([] { return std::string("ST"); });
  }
  ~Ps5ManagerTest() override {
    manager_.reset();
    plat::ClearLoop(&loop_);
  }
  ps5Manager::DataResult Apply(const std::string &frame) {
    size_t bad = 0;
    return manager_->ApplyTopicData(frame, bad);
  }
  // Feeds outlive the manager that calls them.
  FakeExternalFeed5 &NewFeed(const char *name, int16_t cost) { return feeds_.emplace_back(name, cost); }
  ps5Publisher *Feed(FakeExternalFeed5 &feed) {
    ps5Publisher *p = manager_->CreatePublisher(&feed);
    manager_->OnStateChange(&feed);
    return p;
  }

  testkit::StationEnv env_;
  plat::ScopedCryptContainers containers_;
  plat::ManualLoop loop_;
  RecordingMaster5 master_;
  std::deque<FakeExternalFeed5> feeds_;
  std::unique_ptr<ps5Manager> manager_;
};

TEST_F(Ps5ManagerTest, BestCostIgnoresUnknownAndUnusableAnswers) {
  EXPECT_EQ(999, manager_->GetBestCost(1, nullptr));
  FakeExternalFeed5 &zero = NewFeed("z", 0);
  FakeExternalFeed5 &huge = NewFeed("h", 32000);
  Feed(zero);
  Feed(huge);
  EXPECT_EQ(999, manager_->GetBestCost(1, nullptr));
  FakeExternalFeed5 &cheap = NewFeed("c", 120);
  FakeExternalFeed5 &dear = NewFeed("d", 300);
  Feed(dear);
  Feed(cheap);
  EXPECT_EQ(120, manager_->GetBestCost(1, nullptr));
}

TEST_F(Ps5ManagerTest, LiveDataPassesOnlyWhatTheInterestSelects) {
  FakeExternalFeed5 &feed = NewFeed("f", 50);
  Feed(feed);
  ASSERT_EQ(0, manager_->Subscribe("IBM", 0x8 | 0x4000)); // other-symbol trades, NYSE
  ASSERT_EQ(0, manager_->Subscribe("IBM_CALL_150", 0x40000000));
  struct Case {
    const char *symbol;
    char center;
    bool passes;
  };
  const Case cases[] = {{"IBM", 'N', true}, {"IBM", 'A', false}, {"IBM_CALL_150", 'A', true}};
  for (const Case &c : cases) {
    master_.trades.clear();
    EXPECT_EQ(ps5Manager::kDataApplied, Apply(Item(Trade(c.symbol, c.center))));
    EXPECT_EQ(c.passes ? 1u : 0u, master_.trades.size()) << c.symbol << " " << c.center;
  }
  // A quote is not asked for at all; data of a topic not held is dropped.
  CTarv5Data quote("IBM");
  quote.LastType = kTarv5Quote;
  quote.LastQuoteKey = 'N';
  quote.Quotes['N'] = {'R', 'N', 1, 2, 3, 4, 5, 0};
  EXPECT_EQ(ps5Manager::kDataApplied, Apply(Item(quote)));
  EXPECT_TRUE(master_.quotes.empty());
  EXPECT_EQ(ps5Manager::kDataDropped, Apply(Item(Trade("MSFT", 'N'))));
}

TEST_F(Ps5ManagerTest, MalformedFramesAreToldApart) {
  FakeExternalFeed5 &feed = NewFeed("f", 50);
  Feed(feed);
  manager_->Subscribe("IBM", 0x1 | 0x400);
  std::string cut = Item(Trade("IBM", 'N'));
  cut.resize(cut.size() - 12); // into the required fields
  std::string name_past = std::string("\x00\x00\x09IBM", 6);
  std::string reply = ps5wire::MakeDataHeader("IBM", kTarv5HistoricalTrades, 0, "id");
  AppendInt32(reply, 1);
  AppendInt32(reply, 0);
  reply += std::string("\x00\x20\x01", 3); // a record longer than the frame
  std::string intervals = ps5wire::MakeDataHeader("IBM", kTarv5Intervals1, 0, "id");
  AppendInt32(intervals, 1);
  intervals += "\x01"; // half a key
  struct Case {
    const char *what;
    std::string frame;
    ps5Manager::DataResult want;
  };
  const Case cases[] = {
      {"cut trade", cut, ps5Manager::kDataMalformed},
      {"name past the frame", name_past, ps5Manager::kDataMalformed},
      {"record past the frame", reply, ps5Manager::kDataMalformed},
      {"half an interval key", intervals, ps5Manager::kDataMalformed},
      {"unknown live kind", ps5wire::MakeDataHeader("IBM", 20, 'N'), ps5Manager::kDataDropped},
      {"id over 200", ps5wire::MakeDataHeader("IBM", 136, 0, std::string(201, 'i')), ps5Manager::kDataDropped},
      {"only a type", std::string(1, '\0'), ps5Manager::kDataMalformed},
  };
  for (const Case &c : cases)
    EXPECT_EQ(c.want, Apply(c.frame)) << c.what;
  EXPECT_TRUE(master_.trades.empty());
  EXPECT_TRUE(master_.history.empty());
  EXPECT_TRUE(master_.completions.empty());
}

TEST_F(Ps5ManagerTest, QueriesAreNamedAndSubscribedWithTheirBits) {
  FakeExternalFeed5 &feed = NewFeed("f", 50);
  Feed(feed);
  std::string id, query;
  ASSERT_EQ(
      0, manager_->RequestTradesByTime("IBM_CALL_150", 0x400, {2018, 1, 2, 9, 30}, {2018, 1, 2, 16, 0}, id, query, 0));
  EXPECT_EQ(0u, id.rfind("NL_ST_", 0)) << id;
  EXPECT_EQ("IBM_CALL_150|" + id + "|01022018:0930|01022018:1600|1025", query);
  EXPECT_EQ(0x40000000u, feed.subscribed[query]);
  EXPECT_TRUE(manager_->FindTopic("IBM_CALL_150")->HasQuery(id));

  std::string id2, query2;
  ASSERT_EQ(0, manager_->RequestByCount("IBM", 0, 100, 5, id2, query2, 20));
  EXPECT_EQ("IBM|" + id2 + "|100|5", query2);
  EXPECT_EQ(0x2000000u, feed.subscribed[query2]); // not listed
  // Ids of one second differ in their counter only.
  const auto counter = [](const std::string &s) { return std::stoul(s.substr(s.rfind('_') + 1)); };
  EXPECT_EQ(counter(id) + 1, counter(id2));
  EXPECT_EQ(id.substr(3, id.rfind('_') - 3), id2.substr(5, id2.rfind('_') - 5));

  EXPECT_EQ(ps5Manager::kBadName, manager_->RequestIntervals("", 0, 5, id, query, 0));
  uint32_t bits = 0x404;
  ASSERT_EQ(0, manager_->SubscribeTrades("IBM_PUT_150", bits));
  EXPECT_EQ(0x40000000u, bits);
}

TEST_F(Ps5ManagerTest, CompletionUnsubscribesTheQueryBeforeTheOwnerHears) {
  FakeExternalFeed5 &feed = NewFeed("f", 50);
  Feed(feed);
  std::string id, query;
  ASSERT_EQ(0, manager_->RequestIntervals("IBM", 0, 30, id, query, 0));
  CTarv5IntervalData interval{1, 1, 2, 3, 4, 10, 20, 0};
  std::string reply = ps5wire::MakeDataHeader(query, kTarv5Intervals2, 0, id);
  AppendInt32(reply, 9);
  interval.Encode(reply);
  interval.Key = 2;
  interval.Encode(reply);
  EXPECT_EQ(ps5Manager::kDataApplied, Apply(reply));
  ASSERT_EQ(2u, master_.intervals.size());
  EXPECT_EQ(2, master_.intervals[1].interval.Key);
  EXPECT_EQ(ps5Manager::kDataApplied, Apply(ps5wire::MakeDataHeader(query, kTarv5RequestComplete, 0, id)));
  ASSERT_EQ(1u, master_.completions.size());
  EXPECT_EQ(0, master_.completions[0].completion);
  EXPECT_EQ("-" + query, feed.requests.back());
  EXPECT_FALSE(manager_->FindTopic("IBM")->HasQuery(id));
  // The finished query topic goes at the feed's next tick.
  manager_->Publishers().back()->Tick();
  EXPECT_EQ(nullptr, manager_->FindTopic(query));
}

TEST_F(Ps5ManagerTest, DispatchOfLiveAndHistoricalQuotes) {
  CTarv5Data data("IBM");
  const auto dispatch = [&](uint8_t type, uint8_t center, const std::string &fields) {
    BinaryMessageReader r(fields);
    manager_->DispatchToApplicationMaster(&master_, &data, type, center, r, "id");
  };
  dispatch(kTarv5Quote, 0, "");
  EXPECT_TRUE(master_.quotes.empty());
  dispatch(kTarv5BestQuoteBoth, 'Q', "");
  ASSERT_EQ(2u, master_.best.size());
  EXPECT_EQ('A', master_.best[0].side);
  EXPECT_EQ('B', master_.best[1].side);

  CTarv5Data q("R");
  q.LastType = kTarv5Quote;
  q.LastQuoteKey = 'X';
  q.Quotes['X'] = {'R', 'X', 1.5, 1.6, 10, 20, 30, 0};
  std::string wire;
  q.Encode(wire);
  std::string record = wire.substr(3); // after the counted symbol "R"
  std::string fields;
  AppendInt32(fields, 4);
  AppendLengthPrefixed(fields, record);
  dispatch(kTarv5HistoricalQuotes, 0, fields);
  ASSERT_EQ(1u, master_.quotes.size());
  EXPECT_EQ(q.Quotes['X'], master_.quotes[0].quote);
  EXPECT_EQ("id", master_.quotes[0].id);
}

TEST_F(Ps5ManagerTest, TotalVolumeFollowsTheConditionRuleOfTheRoot) {
  // A correction that takes out a 'G' trade and adds a new one: the 'G' rule
  // is the short roots' (name up to its first blank of at most 3 characters).
  const auto correction = [](char orig_condition) {
    CTarv5Data d("R");
    d.LastType = kTarv5Correction;
    d.TotalVolume = 1000;
    d.OrigVolume = 100;
    d.OrigSaleCondition = orig_condition;
    d.Volume = 40;
    d.SaleCondition = '@';
    std::string wire;
    d.Encode(wire);
    std::string fields;
    AppendInt32(fields, 1);
    AppendInt32(fields, 0);
    AppendLengthPrefixed(fields, wire.substr(3));
    return fields;
  };
  struct Case {
    const char *name;
    char condition;
    uint32_t total;
  };
  const Case cases[] = {
      {"GE", 'G', 1040}, {"GE", 'M', 940}, {"MSFT", 'G', 940}, {"MSFT", 'M', 1040}, {"GE|id|1|2", 'G', 940}};
  for (const Case &c : cases) {
    CTarv5Data data(c.name);
    master_.history.clear();
    const std::string fields = correction(c.condition);
    BinaryMessageReader r(fields);
    manager_->DispatchToApplicationMaster(&master_, &data, kTarv5HistoricalTrades, 0, r, "id");
    ASSERT_EQ(1u, master_.history.size());
    EXPECT_EQ(c.total, master_.history[0].trade.TotalVolume) << c.name << " " << c.condition;
  }
}

TEST_F(Ps5ManagerTest, TopicsAreNeverReplaced) {
  struct OneRecord : RecordingMaster5 {
    CTarv5Data shared{"IBM"};
    CTarv5Data *GetTopicData(const std::string &name) override { return name == "none" ? nullptr : &shared; }
  } odd;
  manager_->PutApplicationMaster(&odd);
  ps5TopicImpl *ibm = manager_->GetTopic("IBM");
  ASSERT_NE(nullptr, ibm);
  // A record whose name is taken gives the existing topic, not a new one.
  EXPECT_EQ(ibm, manager_->GetTopic("IBM2"));
  EXPECT_EQ(1, manager_->GetTopicCount());
  EXPECT_EQ(nullptr, manager_->GetTopic("none"));
  EXPECT_EQ(nullptr, manager_->GetTopic(""));
  EXPECT_EQ(nullptr, manager_->GetTopic(std::string(256, 'A')));
  EXPECT_EQ(ps5Manager::kBadName, manager_->Subscribe("", 1));
  manager_->PutApplicationMaster(&master_);
}

TEST_F(Ps5ManagerTest, FeedGroupsFollowTheSuffixInRoutingMode) {
  FakeExternalFeed5 &feed = NewFeed("f", 50);
  ps5Publisher *p = Feed(feed);
  manager_->SetFeedRoutingMode(true);
  // Only group 0 has a publisher; a topic asks the groups its name selects.
  struct Case {
    const char *name;
    bool supplied;
  };
  const Case cases[] = {{"IBM", true}, {"IBM-V", false}, {"IBM-M", false}, {"IBM-WS", false}};
  for (const Case &c : cases) {
    manager_->Subscribe(c.name, 0x1);
    EXPECT_EQ(c.supplied, feed.subscribed[c.name] == 0x1) << c.name;
  }
  EXPECT_EQ(p, manager_->SupplierEntry(0, 0).publisher);
  ps5TopicImpl *v = manager_->FindTopic("IBM-V");
  EXPECT_TRUE(v->HasTVSuffix());
  EXPECT_TRUE(manager_->FindTopic("IBM-WS")->HasSuffix());
  EXPECT_FALSE(manager_->FindTopic("IBM-WS")->HasTVSuffix());
}

TEST_F(Ps5ManagerTest, CheaperPublisherWinsAndFirstWinsTies) {
  FakeExternalFeed5 &a = NewFeed("a", 200);
  FakeExternalFeed5 &b = NewFeed("b", 100);
  FakeExternalFeed5 &c = NewFeed("c", 100);
  Feed(a);
  ps5Publisher *pb = Feed(b);
  Feed(c);
  manager_->Subscribe("IBM", 0x1);
  EXPECT_EQ(0x1u, b.subscribed["IBM"]);
  EXPECT_EQ(0u, a.subscribed["IBM"] | c.subscribed["IBM"]);
  EXPECT_EQ(pb, manager_->SelectPublisher(nullptr, 0x1, true, 0));
  // Generation 5 takes no root code from a digit.
  EXPECT_EQ(0u, manager_->StockCode("1ABC"));
  EXPECT_EQ(0u, manager_->StockCode("A1"));
  EXPECT_EQ(manager_->StockCodes().GetCode("IBM"), manager_->StockCode("IBM"));
  EXPECT_EQ(nullptr, manager_->SelectPublisher(nullptr, 0x1, true, 1));
}

TEST_F(Ps5ManagerTest, LogonsNeedAListedUserAndItsSecret) {
  manager_->SetUserPassword("jdoe", "pw");
  manager_->SetUserPassword("dist", "dpw");
  manager_->SetUserPassword("toolongtoolongtoo", "x"); // over 16: refused
  manager_->SetDistributionUserId("dist");
  struct Case {
    const char *user;
    const char *secret;
    bool ok;
    bool peer;
  };
  const Case cases[] = {
      {"jdoe", "pw", true, false}, {"jdoe", "PW", false, false}, {"nobody", "", false, false},
      {"", "", false, false},      {"dist", "dpw", true, true},  {"dist", "", false, false},
  };
  for (const Case &c : cases) {
    bool peer = false;
    EXPECT_EQ(c.ok, manager_->ValidateLogon(c.user, c.secret, peer, 1, nullptr)) << c.user;
    EXPECT_EQ(c.peer, peer) << c.user;
  }
  EXPECT_EQ(2u, manager_->GetAccessListCount());
  manager_->SetUserPassword("third", "t");
  ASSERT_TRUE(manager_->PublishAccessList());
  EXPECT_EQ(96u, manager_->GetAccessDataMessage(2).size());
  EXPECT_EQ("", manager_->GetAccessDataMessage(1));
}

TEST_F(Ps5ManagerTest, ReportCyclesAndAllFeedsDown) {
  for (int i = 0; i < 4; ++i)
    manager_->CountCycle();
  const bool want[] = {true, true, false, true, false, false};
  for (bool w : want)
    EXPECT_EQ(w, manager_->IsReportCycle());
  EXPECT_TRUE(manager_->AllFeedsDown());
  EXPECT_GE(master_.all_down, 1);
}

} // namespace
} // namespace dov

namespace dov {
namespace {

struct RecordingService : CTimeAndSalesService {
  std::vector<CTimeAndSalesClient *> removed;
  void RemoveClient(CTimeAndSalesClient *client) override { removed.push_back(client); }
};

TEST(TimeAndSalesClient, TellsOnlyALiveServiceThatItGoes) {
  RecordingService service;
  CTimeAndSalesClient *seen = nullptr;
  {
    CTimeAndSalesClient client;
    client.SetService(&service);
    seen = &client;
    // The defaults only log.
    client.OnTrade("IBM", CTarv5Trade{}, kTarv5Trade, 255);
  }
  ASSERT_EQ(1u, service.removed.size());
  EXPECT_EQ(seen, service.removed[0]);
  {
    CTimeAndSalesClient detached;
    detached.SetService(&service);
    detached.SetService(nullptr); // the service went first
  }
  EXPECT_EQ(1u, service.removed.size());
}

} // namespace
} // namespace dov
