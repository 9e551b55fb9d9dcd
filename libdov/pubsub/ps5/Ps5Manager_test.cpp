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

// The leading zero byte marks the frame as topic data and Encode appends the record behind it, so
// the result can go straight into ApplyTopicData.
std::string Item(const CTarv5Data &record) {
  std::string frame(1, '\0');
  record.Encode(frame);
  return frame;
}

// Price and volume are fixed because the tests that use this look at whether a trade is delivered
// or dropped, not at its values. Symbol and market center are what they vary.
CTarv5Data Trade(const std::string &symbol, char center) {
  CTarv5Data d(symbol);
  d.LastType = kTarv5Trade;
  d.Price = 10;
  d.Volume = 100;
  d.MarketCenter = center;
  return d;
}

// Runs a manager over a manual loop, with a recording owner and a station id of "ST" that makes
// request ids predictable. The manager works with the loop, the owner and the feeds by pointer, so
// all three have to outlive it.
class Ps5ManagerTest : public ::testing::Test {
protected:
  Ps5ManagerTest() : m_loop(m_env.clock) {
    // The loop is installed before the manager is made, so that whatever the manager schedules
    // while it is constructed lands on the manual loop.
    plat::SetLoop(&m_loop);
    m_manager = std::make_unique<ps5Manager>();
    m_manager->PutApplicationMaster(&m_master);
    m_manager->SetStationIdSource([] { return std::string("ST"); });
  }
  ~Ps5ManagerTest() override {
    // Members are destroyed after this body has run, so the manager is reset by hand; otherwise it
    // would still be alive when the loop is taken away.
    m_manager.reset();
    plat::ClearLoop(&m_loop);
  }
  // Drops the offset of the bad byte, as these tests tell frames apart by their result alone.
  ps5Manager::DataResult Apply(const std::string &frame) {
    size_t bad = 0;
    return m_manager->ApplyTopicData(frame, bad);
  }
  // Feeds outlive the manager that calls them.
  FakeExternalFeed5 &NewFeed(const char *name, int16_t cost) { return m_feeds.emplace_back(name, cost); }
  // The publisher has to exist before the state change is reported, since the manager is told of
  // the feed and must find the publisher that stands for it.
  ps5Publisher *Feed(FakeExternalFeed5 &feed) {
    ps5Publisher *p = m_manager->CreatePublisher(&feed);
    m_manager->OnStateChange(&feed);
    return p;
  }

  testkit::StationEnv m_env;
  plat::ScopedCryptContainers m_containers;
  plat::ManualLoop m_loop;
  RecordingMaster5 m_master;
  // A deque keeps references to its elements valid when more are appended. With a vector a later
  // NewFeed could move the earlier feeds away from the publishers that point to them.
  std::deque<FakeExternalFeed5> m_feeds;
  std::unique_ptr<ps5Manager> m_manager;
};

// With no usable answer the best cost is 999. A cost of 0 must not win as the smallest number, and
// 32000 is too high to count, so both feeds leave the result at 999.
TEST_F(Ps5ManagerTest, BestCostIgnoresUnknownAndUnusableAnswers) {
  EXPECT_EQ(999, m_manager->GetBestCost(1, nullptr));
  FakeExternalFeed5 &zero = NewFeed("z", 0);
  FakeExternalFeed5 &huge = NewFeed("h", 32000);
  Feed(zero);
  Feed(huge);
  EXPECT_EQ(999, m_manager->GetBestCost(1, nullptr));
  FakeExternalFeed5 &cheap = NewFeed("c", 120);
  FakeExternalFeed5 &dear = NewFeed("d", 300);
  // The dearer feed is attached first, so the expected 120 has to come from comparing 120 with 300
  // and not from the order of creation.
  Feed(dear);
  Feed(cheap);
  EXPECT_EQ(120, m_manager->GetBestCost(1, nullptr));
}

TEST_F(Ps5ManagerTest, LiveDataPassesOnlyWhatTheInterestSelects) {
  FakeExternalFeed5 &feed = NewFeed("f", 50);
  Feed(feed);
  ASSERT_EQ(0, m_manager->Subscribe("IBM", 0x8 | 0x4000)); // other-symbol trades, NYSE
  // The option topic is subscribed with one bit and no market center bit, and yet its trade from
  // center 'A' is expected to pass. For the stock topic the same center is filtered out.
  ASSERT_EQ(0, m_manager->Subscribe("IBM_CALL_150", 0x40000000));
  struct Case {
    const char *symbol;
    char center;
    bool passes;
  };
  const Case cases[] = {{"IBM", 'N', true}, {"IBM", 'A', false}, {"IBM_CALL_150", 'A', true}};
  for (const Case &c : cases) {
    // Cleared for each case, so that the size checked below is 0 or 1 for this frame alone.
    m_master.trades.clear();
    // The result is kDataApplied even when the filter holds the trade back from the owner: it
    // tells that the frame was read and its topic is held, not that anything was delivered.
    EXPECT_EQ(ps5Manager::kDataApplied, Apply(Item(Trade(c.symbol, c.center))));
    EXPECT_EQ(c.passes ? 1u : 0u, m_master.trades.size()) << c.symbol << " " << c.center;
  }
  // A quote is not asked for at all; data of a topic not held is dropped.
  CTarv5Data quote("IBM");
  quote.LastType = kTarv5Quote;
  quote.LastQuoteKey = 'N';
  quote.Quotes['N'] = {'R', 'N', 1, 2, 3, 4, 5, 0};
  EXPECT_EQ(ps5Manager::kDataApplied, Apply(Item(quote)));
  EXPECT_TRUE(m_master.quotes.empty());
  EXPECT_EQ(ps5Manager::kDataDropped, Apply(Item(Trade("MSFT", 'N'))));
}

// Malformed means that a length or field runs past the frame; dropped means that the frame can be
// read but is of no use here. An upstream session treats the two differently, so they must not be
// mixed up.
TEST_F(Ps5ManagerTest, MalformedFramesAreToldApart) {
  FakeExternalFeed5 &feed = NewFeed("f", 50);
  Feed(feed);
  m_manager->Subscribe("IBM", 0x1 | 0x400);
  std::string cut = Item(Trade("IBM", 'N'));
  cut.resize(cut.size() - 12); // into the required fields
  // The explicit length of 6 keeps the zero bytes in the string. After type 0 the count says 9
  // characters, but just the 3 of "IBM" follow.
  std::string name_past = std::string("\x00\x00\x09IBM", 6);
  std::string reply = ps5wire::MakeDataHeader("IBM", kTarv5HistoricalTrades, 0, "id");
  AppendInt32(reply, 1);
  AppendInt32(reply, 0);
  // The count 0x0020 announces 32 bytes and one follows. The header and both integers before it
  // are sound, so the error lies in the record alone.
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
  // A reply with a sound header and a bad record must not reach the owner in part, which is why
  // the lists of trades, history and completions all have to be empty after the loop.
  EXPECT_TRUE(m_master.trades.empty());
  EXPECT_TRUE(m_master.history.empty());
  EXPECT_TRUE(m_master.completions.empty());
}

// A query text is the symbol, the request id and the fields joined by '|', and that text is itself
// the name of the topic subscribed upstream.
TEST_F(Ps5ManagerTest, QueriesAreNamedAndSubscribedWithTheirBits) {
  FakeExternalFeed5 &feed = NewFeed("f", 50);
  Feed(feed);
  std::string id, query;
  ASSERT_EQ(
      0, m_manager->RequestTradesByTime("IBM_CALL_150", 0x400, {2018, 1, 2, 9, 30}, {2018, 1, 2, 16, 0}, id, query, 0));
  EXPECT_EQ(0u, id.rfind("NL_ST_", 0)) << id;
  // Times are written as month, day, year and then hour and minute, so 2 January 2018 at 9:30
  // becomes 01022018:0930. The bits passed in were 0x400; the text carries 1025, which is 0x401.
  EXPECT_EQ("IBM_CALL_150|" + id + "|01022018:0930|01022018:1600|1025", query);
  EXPECT_EQ(0x40000000u, feed.subscribed[query]);
  // The topic of the plain symbol keeps the request id, although the data is asked for under the
  // query text.
  EXPECT_TRUE(m_manager->FindTopic("IBM_CALL_150")->HasQuery(id));

  std::string id2, query2;
  ASSERT_EQ(0, m_manager->RequestByCount("IBM", 0, 100, 5, id2, query2, 20));
  EXPECT_EQ("IBM|" + id2 + "|100|5", query2);
  EXPECT_EQ(0x2000000u, feed.subscribed[query2]); // not listed
  // Ids of one second differ in their counter only.
  const auto counter = [](const std::string &s) { return std::stoul(s.substr(s.rfind('_') + 1)); };
  EXPECT_EQ(counter(id) + 1, counter(id2));
  // Compares what lies between prefix and counter. The prefix takes 3 characters in the first id
  // and 5 in the second, hence the different starting points.
  EXPECT_EQ(id.substr(3, id.rfind('_') - 3), id2.substr(5, id2.rfind('_') - 5));

  EXPECT_EQ(ps5Manager::kBadName, m_manager->RequestIntervals("", 0, 5, id, query, 0));
  // The bits go in and come back changed: for an option symbol 0x404 is replaced by the single bit
  // 0x40000000.
  uint32_t bits = 0x404;
  ASSERT_EQ(0, m_manager->SubscribeTrades("IBM_PUT_150", bits));
  EXPECT_EQ(0x40000000u, bits);
}

TEST_F(Ps5ManagerTest, CompletionUnsubscribesTheQueryBeforeTheOwnerHears) {
  FakeExternalFeed5 &feed = NewFeed("f", 50);
  Feed(feed);
  std::string id, query;
  // Follows one query through its life: two intervals arrive, the completion ends the upstream
  // subscription, and the query topic itself goes later.
  ASSERT_EQ(0, m_manager->RequestIntervals("IBM", 0, 30, id, query, 0));
  CTarv5IntervalData interval{1, 1, 2, 3, 4, 10, 20, 0};
  std::string reply = ps5wire::MakeDataHeader(query, kTarv5Intervals2, 0, id);
  AppendInt32(reply, 9);
  interval.Encode(reply);
  interval.Key = 2;
  interval.Encode(reply);
  EXPECT_EQ(ps5Manager::kDataApplied, Apply(reply));
  ASSERT_EQ(2u, m_master.intervals.size());
  EXPECT_EQ(2, m_master.intervals[1].interval.Key);
  // A completion frame is a header without fields. The topic is still held at this point, so the
  // frame counts as applied.
  EXPECT_EQ(ps5Manager::kDataApplied, Apply(ps5wire::MakeDataHeader(query, kTarv5RequestComplete, 0, id)));
  ASSERT_EQ(1u, m_master.completions.size());
  EXPECT_EQ(0, m_master.completions[0].completion);
  EXPECT_EQ("-" + query, feed.requests.back());
  // The symbol's topic stays and just forgets the request id. The unsubscribe has put the query's
  // link on the publisher's removal list, which is worked off in the tick below.
  EXPECT_FALSE(m_manager->FindTopic("IBM")->HasQuery(id));
  // The finished query topic goes at the feed's next tick.
  m_manager->Publishers().back()->Tick();
  EXPECT_EQ(nullptr, m_manager->FindTopic(query));
}

// Calls the dispatcher directly, without a topic or a subscription, so that its own choices show:
// a quote with market center 0 is not delivered, and a two-sided best quote becomes two calls,
// first 'A' and then 'B'.
TEST_F(Ps5ManagerTest, DispatchOfLiveAndHistoricalQuotes) {
  CTarv5Data data("IBM");
  const auto dispatch = [&](uint8_t type, uint8_t center, const std::string &fields) {
    BinaryMessageReader r(fields);
    m_manager->DispatchToApplicationMaster(&m_master, &data, type, center, r, "id");
  };
  dispatch(kTarv5Quote, 0, "");
  EXPECT_TRUE(m_master.quotes.empty());
  dispatch(kTarv5BestQuoteBoth, 'Q', "");
  ASSERT_EQ(2u, m_master.best.size());
  EXPECT_EQ('A', m_master.best[0].side);
  EXPECT_EQ('B', m_master.best[1].side);

  CTarv5Data q("R");
  q.LastType = kTarv5Quote;
  q.LastQuoteKey = 'X';
  q.Quotes['X'] = {'R', 'X', 1.5, 1.6, 10, 20, 30, 0};
  std::string wire;
  q.Encode(wire);
  // The count takes two bytes and the symbol one, so the record proper starts at offset 3. Records
  // in a historical reply carry no symbol of their own.
  std::string record = wire.substr(3); // after the counted symbol "R"
  std::string fields;
  AppendInt32(fields, 4);
  AppendLengthPrefixed(fields, record);
  // Market center 0 held back the live quote above, but here it does not matter, because the
  // record brings its own key 'X'.
  dispatch(kTarv5HistoricalQuotes, 0, fields);
  ASSERT_EQ(1u, m_master.quotes.size());
  EXPECT_EQ(q.Quotes['X'], m_master.quotes[0].quote);
  EXPECT_EQ("id", m_master.quotes[0].id);
}

TEST_F(Ps5ManagerTest, TotalVolumeFollowsTheConditionRuleOfTheRoot) {
  // A correction that takes out a 'G' trade and adds a new one: the 'G' rule
  // is the short roots' (name up to its first blank of at most 3 characters).
  const auto correction = [](char orig_condition) {
    // The total of 1000 may lose the corrected 100 and gain the new 40. The new trade's condition
    // '@' counts in every case below, so the sum depends on the old condition alone.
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
  // 1040 is 1000 + 40, where the old trade had not counted; 940 is 1000 - 100 + 40, where it had.
  // The last name has no blank and more than 3 characters, so it follows the rule for long roots
  // although it starts with "GE".
  const Case cases[] = {
      {"GE", 'G', 1040}, {"GE", 'M', 940}, {"MSFT", 'G', 940}, {"MSFT", 'M', 1040}, {"GE|id|1|2", 'G', 940}};
  for (const Case &c : cases) {
    // The name of this record picks the rule. The encoded correction carries "R" in every case and
    // has no say in it.
    CTarv5Data data(c.name);
    m_master.history.clear();
    const std::string fields = correction(c.condition);
    BinaryMessageReader r(fields);
    m_manager->DispatchToApplicationMaster(&m_master, &data, kTarv5HistoricalTrades, 0, r, "id");
    ASSERT_EQ(1u, m_master.history.size());
    EXPECT_EQ(c.total, m_master.history[0].trade.TotalVolume) << c.name << " " << c.condition;
  }
}

TEST_F(Ps5ManagerTest, TopicsAreNeverReplaced) {
  // Hands out the same record, named "IBM", for whatever name is asked, except "none", for which
  // it has no record at all.
  struct OneRecord : RecordingMaster5 {
    CTarv5Data shared{"IBM"};
    CTarv5Data *GetTopicData(const std::string &name) override { return name == "none" ? nullptr : &shared; }
  } odd;
  m_manager->PutApplicationMaster(&odd);
  ps5TopicImpl *ibm = m_manager->GetTopic("IBM");
  ASSERT_NE(nullptr, ibm);
  // A record whose name is taken gives the existing topic, not a new one.
  EXPECT_EQ(ibm, m_manager->GetTopic("IBM2"));
  EXPECT_EQ(1, m_manager->GetTopicCount());
  EXPECT_EQ(nullptr, m_manager->GetTopic("none"));
  EXPECT_EQ(nullptr, m_manager->GetTopic(""));
  EXPECT_EQ(nullptr, m_manager->GetTopic(std::string(256, 'A')));
  EXPECT_EQ(ps5Manager::kBadName, m_manager->Subscribe("", 1));
  // The local owner goes out of scope before the fixture destroys the manager, so the fixture's
  // own is put back first.
  m_manager->PutApplicationMaster(&m_master);
}

TEST_F(Ps5ManagerTest, FeedGroupsFollowTheSuffixInRoutingMode) {
  FakeExternalFeed5 &feed = NewFeed("f", 50);
  ps5Publisher *p = Feed(feed);
  m_manager->SetFeedRoutingMode(true);
  // Only group 0 has a publisher; a topic asks the groups its name selects.
  struct Case {
    const char *name;
    bool supplied;
  };
  const Case cases[] = {{"IBM", true}, {"IBM-V", false}, {"IBM-M", false}, {"IBM-WS", false}};
  for (const Case &c : cases) {
    m_manager->Subscribe(c.name, 0x1);
    // Looking up a name the feed has not seen yields 0, so a topic without a supplier compares as
    // false here.
    EXPECT_EQ(c.supplied, feed.subscribed[c.name] == 0x1) << c.name;
  }
  EXPECT_EQ(p, m_manager->SupplierEntry(0, 0).publisher);
  ps5TopicImpl *v = m_manager->FindTopic("IBM-V");
  EXPECT_TRUE(v->HasTVSuffix());
  EXPECT_TRUE(m_manager->FindTopic("IBM-WS")->HasSuffix());
  EXPECT_FALSE(m_manager->FindTopic("IBM-WS")->HasTVSuffix());
}

TEST_F(Ps5ManagerTest, CheaperPublisherWinsAndFirstWinsTies) {
  FakeExternalFeed5 &a = NewFeed("a", 200);
  FakeExternalFeed5 &b = NewFeed("b", 100);
  FakeExternalFeed5 &c = NewFeed("c", 100);
  Feed(a);
  ps5Publisher *pb = Feed(b);
  Feed(c);
  m_manager->Subscribe("IBM", 0x1);
  EXPECT_EQ(0x1u, b.subscribed["IBM"]);
  // Feeds b and c both cost 100. The one attached first gets the subscription, and the other two
  // must not have been asked for a single bit.
  EXPECT_EQ(0u, a.subscribed["IBM"] | c.subscribed["IBM"]);
  EXPECT_EQ(pb, m_manager->SelectPublisher(nullptr, 0x1, true, 0));
  // Generation 5 takes no root code from a digit.
  EXPECT_EQ(0u, m_manager->StockCode("1ABC"));
  EXPECT_EQ(0u, m_manager->StockCode("A1"));
  EXPECT_EQ(m_manager->StockCodes().GetCode("IBM"), m_manager->StockCode("IBM"));
  EXPECT_EQ(nullptr, m_manager->SelectPublisher(nullptr, 0x1, true, 1));
}

TEST_F(Ps5ManagerTest, LogonsNeedAListedUserAndItsSecret) {
  m_manager->SetUserPassword("jdoe", "pw");
  m_manager->SetUserPassword("dist", "dpw");
  m_manager->SetUserPassword("toolongtoolongtoo", "x"); // over 16: refused
  m_manager->SetDistributionUserId("dist");
  struct Case {
    const char *user;
    const char *secret;
    bool ok;
    bool peer;
  };
  // The secret is compared with its case, and an empty one matches neither an unknown user nor a
  // listed one. The peer flag is set for the distribution user, but just when its secret is right.
  const Case cases[] = {
      {"jdoe", "pw", true, false}, {"jdoe", "PW", false, false}, {"nobody", "", false, false},
      {"", "", false, false},      {"dist", "dpw", true, true},  {"dist", "", false, false},
  };
  for (const Case &c : cases) {
    bool peer = false;
    EXPECT_EQ(c.ok, m_manager->ValidateLogon(c.user, c.secret, peer, 1, nullptr)) << c.user;
    EXPECT_EQ(c.peer, peer) << c.user;
  }
  // Two of the three users set above are listed, as the name of 17 characters was refused.
  EXPECT_EQ(2u, m_manager->GetAccessListCount());
  m_manager->SetUserPassword("third", "t");
  ASSERT_TRUE(m_manager->PublishAccessList());
  EXPECT_EQ(96u, m_manager->GetAccessDataMessage(2).size());
  EXPECT_EQ("", m_manager->GetAccessDataMessage(1));
}

TEST_F(Ps5ManagerTest, ReportCyclesAndAllFeedsDown) {
  for (int i = 0; i < 4; ++i)
    m_manager->CountCycle();
  // No cycle is counted between these six calls and still the answers differ, so IsReportCycle
  // moves the count itself. Asking twice in one cycle is not the same as asking once.
  const bool want[] = {true, true, false, true, false, false};
  for (bool w : want)
    EXPECT_EQ(w, m_manager->IsReportCycle());
  // With no publisher at all the feeds count as down, and the owner is told of it.
  EXPECT_TRUE(m_manager->AllFeedsDown());
  EXPECT_GE(m_master.all_down, 1);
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
    // Kept for comparing addresses; the client is gone when it is used, so it must not be
    // dereferenced.
    seen = &client;
    // The defaults only log.
    client.OnTrade("IBM", CTarv5Trade{}, kTarv5Trade, 255);
  }
  ASSERT_EQ(1u, service.removed.size());
  EXPECT_EQ(seen, service.removed[0]);
  {
    CTimeAndSalesClient detached;
    detached.SetService(&service);
    // Without a service the client has nobody to tell when it is destroyed, so the count checked
    // below stays at 1.
    detached.SetService(nullptr); // the service went first
  }
  EXPECT_EQ(1u, service.removed.size());
}

} // namespace
} // namespace dov
