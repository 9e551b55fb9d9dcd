// The document's pairs engine alone, over the pair host's fakes: the
// templates read once at their step and kept while pairs remember them, the
// router orders of a pair reaching the collection through their views, the
// commands and their enabler, the account change of a pair, and the stock
// feed pausing active pairs once.
#include "app/tools/pairs/DocumentPairs.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/foundation/GroupKey.h"
#include "app/marketdata/feeds/QuoteProcessor.h"
#include "app/marketdata/feeds/testing/FakeStockQuoteHost.h"
#include "app/orders/DotOrderImpl.h"
#include "app/orders/OrderData.h"
#include "app/tools/pairs/Arb.h"
#include "app/tools/pairs/ArbCollection.h"
#include "app/tools/pairs/ArbTemplate.h"
#include "app/tools/pairs/testing/FakePairServices.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/ScriptedPrompt.h"

namespace qel {
namespace {

// One router order over its own record, outside any collection.
struct PairLoneOrder {
  // The order keeps the address of its record, so the record is declared first: it is built before
  // the order and destroyed after it.
  PairLoneOrder() : order(&record) {}
  OrderData record;
  DotOrderImpl order;
};

// Gives every order here the same base: BUY 500 IBM for ACC1 from branch B12, entered at 10:15:00.
// Group and station are left to the caller because, with the branch, they form the key that
// decides which pair the order joins.
void FillPairOrder(OrderData &d, const char *group, const char *station) {
  d.branch = "B12";
  d.sequence = 11;
  d.orderYear = 26;
  d.orderMonth = 3;
  d.orderDay = 9;
  d.time = 101500;
  d.sideWord = "BUY";
  d.symbol = "IBM";
  d.quantity = 500;
  d.account = "ACC1";
  d.itemG = group;
  d.itemS = station;
}

// Goes through the template's own Format, so the settings text has the form the engine parses and
// no test spells the layout out by hand. For "IBM" and "MSFT" the description becomes "IBM v
// MSFT".
std::string TemplateLine(const std::string &key, const std::string &first, const std::string &second) {
  ArbTemplate line(key);
  line.m_description = first + " v " + second;
  line.m_item1.SetSymbol(first);
  line.m_item2.SetSymbol(second);
  line.m_customer1 = "ACC1";
  line.m_customer2 = "ACC2";
  return line.Format();
}

class DocumentPairsTest : public ::testing::Test {
protected:
  DocumentPairsTest() { plat::SetLoop(&m_loop); }
  // The body runs before the members are destroyed, so the global loop pointer is already null
  // when m_pairs and then m_loop go.
  ~DocumentPairsTest() override { plat::SetLoop(nullptr); }

  // A pair of this station filed in the collection, as activation leaves it
  // when running.
  Arb &FileRunning(const std::string &id) {
    // Needs MakeCollection to have run first: Collection() is null until then, and the new pair
    // takes it as its owner.
    auto pair = std::make_unique<Arb>(m_pairs.Collection());
    pair->m_branch = "B12";
    pair->m_stationID = "STA1";
    pair->m_arbID = id;
    // The key has to be built from the same branch, station and id as the three fields above,
    // since lookups by key use this form.
    pair->m_key = FormatGroupKey("B12", "STA1", id);
    pair->m_idle = 0;
    pair->m_started = 1;
    pair->m_active = 1;
    // The reference comes from what Add returns, not from the local pointer, which ends with this
    // function. The pair then belongs to the collection.
    return *m_pairs.Collection()->Add(pair);
  }

  // Declaration order matters: the engine is given the host and the loop, so it stands last and is
  // destroyed first, while both still exist.
  plat::ManualLoop m_loop;
  plat::ScriptedPromptService m_prompts;
  plat::ScopedPromptService m_scopedPrompts{m_prompts};
  FakePairHost m_host;
  DocumentPairs m_pairs{m_host, &m_loop};
};

TEST_F(DocumentPairsTest, TemplatesAreReadOnceAndStayWhilePairsRememberThem) {
  // Four entries but only two templates: the "Notes" text does not parse as one and Window8 is
  // empty. That is why the list below holds 2.
  m_host.settings.sections[kArbTemplateSection] = {{"Window0", TemplateLine("Window0", "IBM", "MSFT")},
                                                   {"Notes", "not a template"},
                                                   {"Window7", TemplateLine("Window7", "AAPL", "GOOG")},
                                                   {"Window8", ""}};
  EXPECT_FALSE(m_pairs.AnyDefined());
  m_pairs.LoadTemplates();
  // The second call must find the list already made; another pass over the section would raise
  // sectionReads to 2.
  m_pairs.LoadTemplates();
  ASSERT_NE(m_pairs.Templates(), nullptr);
  EXPECT_EQ(m_host.settings.sectionReads, 1) << "3,000 keys, one read of the file";
  EXPECT_EQ(m_pairs.Templates()->Templates().size(), 2u);
  ASSERT_NE(m_pairs.Templates()->Find("Window7"), nullptr);
  EXPECT_EQ(m_pairs.Templates()->Find("Window7")->m_description, "AAPL v GOOG");
  EXPECT_TRUE(m_pairs.AnyDefined());

  m_pairs.MakeCollection();
  ASSERT_NE(m_pairs.Collection(), nullptr);
  Arb *made = m_pairs.Collection()->CreateFromTemplate(*m_pairs.Templates()->Find("Window0"), "B12", "STA1");
  ASSERT_NE(made, nullptr);

  // Teardown drops the templates first; the pairs still point at theirs.
  m_pairs.Close(ClosingPart::kArbTemplates);
  // Closing the templates alone does not free them while a pair in the collection still refers to
  // one; otherwise made->m_template would dangle. Closing the pairs then releases both.
  EXPECT_NE(m_pairs.Templates(), nullptr);
  EXPECT_EQ(made->m_template, m_pairs.Templates()->Find("Window0"));
  m_pairs.Close(ClosingPart::kArbs);
  EXPECT_EQ(m_pairs.Collection(), nullptr);
  EXPECT_EQ(m_pairs.Templates(), nullptr);
  m_pairs.LoadTemplates();
  m_pairs.MakeCollection();
  EXPECT_EQ(m_pairs.Templates(), nullptr) << "nothing is made again once teardown began";
  EXPECT_EQ(m_pairs.Collection(), nullptr);
}

TEST_F(DocumentPairsTest, APairOrderReachesItsPairThroughOneViewThatKeepsThePairsKey) {
  PairLoneOrder leg;
  FillPairOrder(leg.record, "AAAB", "STA1");
  // An update that arrives before the collection exists is dropped rather than queued: the order
  // gets no key, and the pair appears only after a later update.
  m_pairs.OnOrderUpdate(leg.order, nullptr, nullptr);
  EXPECT_EQ(m_pairs.ArbKeyOf(leg.order), "") << "no collection yet: the order reaches nobody";

  m_pairs.MakeCollection();
  m_pairs.OnOrderUpdate(leg.order, nullptr, nullptr);
  // Repeats the same update on purpose: routers report an order many times, and a second entry in
  // the leg would count its shares twice.
  m_pairs.OnOrderUpdate(leg.order, nullptr, nullptr);
  const std::string key = FormatGroupKey("B12", "STA1", "AAAB");
  Arb *pair = m_pairs.Collection()->FindByKey(key);
  ASSERT_NE(pair, nullptr);
  EXPECT_EQ(m_pairs.ArbKeyOf(leg.order), key);
  // Compares addresses, so it also proves that ViewOf hands out the same view object for an order
  // on every call.
  EXPECT_EQ(pair->m_item1.m_orders, std::vector<PairOrderView *>{&m_pairs.ViewOf(leg.order)})
      << "one view per order, taken once";
  EXPECT_EQ(pair->m_item1.m_symbol, "IBM");
  EXPECT_TRUE(m_pairs.Collection()->Contains(*pair));

  PairLoneOrder other;
  // Same id but station STA9, so the key differs and a second pair is made. Find reaches it, while
  // Contains answers true only for the pairs this station works.
  FillPairOrder(other.record, "AAAB", "STA9");
  m_pairs.OnOrderUpdate(other.order, nullptr, nullptr);
  Arb *foreign = m_pairs.Collection()->Find("B12", "STA9", "AAAB");
  ASSERT_NE(foreign, nullptr);
  EXPECT_FALSE(m_pairs.Collection()->Contains(*foreign)) << "another station's pair is followed, not worked";
}

TEST_F(DocumentPairsTest, TheOrderAsItsPairReadsIt) {
  PairLoneOrder o;
  FillPairOrder(o.record, "AAAC", "STA1");
  // The override differs from the STA1 in the order's station item, so the check below shows which
  // of the two the view prefers.
  o.record.stationOverride = "STA4";
  // Leaves are 500 - 120 - 80 = 300. The 50 awaiting a cancel answer is reported apart and does
  // not lower the leaves.
  o.record.executed = 120;
  o.record.cancelled = 80;
  o.record.pendingCancel = 50;
  o.record.averagePrice = 25.5;
  o.record.priceText = "25.50";
  o.record.answerTime = 133'000'000'000'000'000;
  // Replaces the two-digit 26 with a four-digit year; the view must reduce both forms to 26.
  o.record.orderYear = 2026;
  o.record.zItemY = true;
  o.record.ended = true;
  o.record.cancelRequested = true;
  o.record.priceChangeSent = true;
  o.record.answeredByRouter = true;
  const DotOrderPairView &view = m_pairs.ViewOf(o.order);
  EXPECT_EQ(view.GetSecurityKey(), "IBM");
  EXPECT_EQ(view.GetSideText(), "BUY");
  EXPECT_EQ(view.GetQuantity(), 500);
  EXPECT_EQ(view.GetFilledQuantity(), 120);
  EXPECT_EQ(view.GetCancelledQuantity(), 80);
  EXPECT_EQ(view.GetLeavesQuantity(), 300);
  EXPECT_EQ(view.GetPendingQuantity(), 50);
  EXPECT_DOUBLE_EQ(view.GetAveragePrice(), 25.5);
  EXPECT_DOUBLE_EQ(view.GetValueMultiplier(), 1);
  EXPECT_EQ(view.GetPriceText(), "25.50");
  EXPECT_TRUE(view.IsPairFxHedge());
  EXPECT_FALSE(view.IsRealignment());
  EXPECT_FALSE(view.IsCurrency());
  EXPECT_TRUE(view.IsAcknowledged());
  EXPECT_TRUE(view.IsRejected());
  EXPECT_TRUE(view.IsCancelRequested());
  EXPECT_TRUE(view.IsPriceChangeStarted());
  EXPECT_FALSE(view.HasWorkingLinkedOrder());
  EXPECT_EQ(view.GetTimeStamp(), 133'000'000'000'000'000);
  EXPECT_EQ(view.GetBranch(), "B12");
  EXPECT_EQ(view.GetStationID(), "STA4") << "the station the order is grouped under";
  EXPECT_EQ(view.GetGroupID(), "AAAC");
  EXPECT_EQ(view.GetAccount(), "ACC1");
  EXPECT_EQ(view.GetYear(), 26) << "two digits, whatever the record holds";
  EXPECT_EQ(view.GetMonth(), 3);
  EXPECT_EQ(view.GetDay(), 9);
  EXPECT_EQ(view.GetOrderTime(), 101500);

  PairLoneOrder replacement;
  FillPairOrder(replacement.record, "AAAC", "STA1");
  // The view was obtained before this link was made, yet its answer changes: it reads the order
  // live and keeps no snapshot.
  o.order.SetReplacingOrder(&replacement.order);
  EXPECT_TRUE(view.HasWorkingLinkedOrder());
  // With all 500 filled the replacement's leaves fall to 500 - 500 - 0 = 0, so the link remains
  // but no longer counts as working.
  replacement.record.executed = 500;
  EXPECT_FALSE(view.HasWorkingLinkedOrder()) << "a replacement with nothing left is no working order";
}

TEST_F(DocumentPairsTest, TheBulkCommandsActOnlyWhileTheCollectionHoldsAPair) {
  EXPECT_FALSE(m_pairs.HasPairs());
  m_pairs.StopAll(); // no collection: nothing to do, nothing fails
  m_pairs.MakeCollection();
  EXPECT_FALSE(m_pairs.HasPairs());
  Arb &running = FileRunning("AAAB");
  EXPECT_TRUE(m_pairs.HasPairs());

  m_pairs.PauseAll();
  EXPECT_TRUE(running.m_paused);
  m_pairs.UnpauseAll();
  EXPECT_FALSE(running.m_paused);
  EXPECT_EQ(m_pairs.CountActive(), 1);
  // Stopping completes the pair and takes it out of the active count without removing it, so
  // HasPairs and CountActive part ways from here on.
  m_pairs.StopAll();
  EXPECT_EQ(running.m_status, kArbComplete);
  EXPECT_EQ(m_pairs.CountActive(), 0);
  EXPECT_TRUE(m_pairs.HasPairs()) << "a stopped pair stays in the collection";
}

TEST_F(DocumentPairsTest, AnAccountChangeOfAPairMovesBothLegsToTheAccount) {
  m_pairs.MakeCollection();
  Arb &pair = FileRunning("AAAB");
  pair.m_customer1 = "OLD1";
  pair.m_customer2 = "OLD2";
  pair.m_firm1 = pair.m_firm2 = "OLDF";
  pair.m_accountIdCode1 = pair.m_accountIdCode2 = 'A';
  // The firm and the account id code are not passed to SetPairAccount; they come from this
  // customer record of the host.
  m_host.customers["NEW7"] = PairCustomer{.account = "NEW7", .firm = "FRM7", .accountIdCode = 'P'};

  // Id and station must both match a pair, and the account must be non-empty and free of line
  // ends. The accepted row comes last, so the checks after the loop read its result.
  struct Case {
    const char *what;
    const char *id;
    const char *station;
    std::string account;
    bool found;
  } cases[] = {
      {"another pair id", "AAAZ", "STA1", "NEW7", false},
      {"another station's pair of that id", "AAAB", "STA9", "NEW7", false},
      {"an account with a line end", "AAAB", "STA1", "NEW7\nX", false},
      {"no account", "AAAB", "STA1", "", false},
      {"the pair, an account of the trader", "AAAB", "STA1", "NEW7", true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(m_pairs.SetPairAccount(c.id, c.station, c.account), c.found);
  }
  EXPECT_EQ(pair.m_customer1, "NEW7");
  EXPECT_EQ(pair.m_customer2, "NEW7");
  EXPECT_EQ(pair.m_firm1, "FRM7");
  EXPECT_EQ(pair.m_accountIdCode2, 'P');

  // Still succeeds without a customer record, but clears the firm and code, so FRM7 and 'P' from
  // the previous account cannot stay beside the new one.
  EXPECT_TRUE(m_pairs.SetPairAccount("AAAB", "STA1", "UNKNOWN"));
  EXPECT_EQ(pair.m_firm1, "") << "an account without a record leaves the agent to the next activation";
  EXPECT_EQ(pair.m_accountIdCode1, 0);
}

// The stock feed's host answering with the engine, as the document's quote
// module does.
class PairsFeedHost : public FakeStockQuoteHost {
public:
  explicit PairsFeedHost(QuoteFeedClients &pairs) : m_pairs(pairs) {}
  int CountActivePairs() const override { return m_pairs.CountActivePairs(); }
  void PauseAllPairs() override { m_pairs.PauseAllPairs(); }
  void ResubscribePointAndClickWindows() override { m_pairs.ResubscribePointAndClickWindows(); }

private:
  QuoteFeedClients &m_pairs;
};

// The point-and-click windows' side of the feed's slot.
class WindowFeedClients : public QuoteFeedClients {
public:
  // Reports no active pairs and ignores the pause, so any pause seen in the test comes from the
  // engine. Only the resubscribe calls are counted.
  int CountActivePairs() const override { return 0; }
  void PauseAllPairs() override {}
  void ResubscribePointAndClickWindows() override { ++resubscribes; }
  int resubscribes = 0;
};

// A session reduced to its name and state text, the two values a test chooses; the counters stay
// at zero.
class PairsFeedSession : public dov::ps3Session {
public:
  PairsFeedSession(std::string name, std::string state) : m_name(std::move(name)), m_state(std::move(state)) {}
  std::string GetName() const override { return m_name; }
  std::string GetStateText() const override { return m_state; }
  int64_t GetMessagesSent() const override { return 0; }
  int64_t GetMessagesReceived() const override { return 0; }
  int64_t GetBytesSent() const override { return 0; }
  int64_t GetBytesReceived() const override { return 0; }
  int GetSubscribedTopicCount() override { return 0; }
  size_t GetQueuedCount() const override { return 0; }
  plat::FileTime GetLastUpdateTime() const override { return 0; }
  bool IsPublisher() const override { return true; }
  std::string GetRemoteHostName() const override { return {}; }

private:
  std::string m_name, m_state;
};

TEST_F(DocumentPairsTest, TheStockFeedLostPausesActivePairsOnceWithOneBox) {
  m_pairs.MakeCollection();
  Arb &running = FileRunning("AAAB");
  Arb &idle = FileRunning("AAAC");
  // Undoes the running state FileRunning gave this pair, leaving one active and one idle pair to
  // tell apart.
  idle.m_active = 0;
  idle.m_started = 0;
  idle.m_idle = 1;
  WindowFeedClients windows;
  m_pairs.SetNextFeedClients(&windows);
  // Control runs from the processor to this host, then to the engine's feed clients, and from
  // there to the pairs in the collection.
  PairsFeedHost host(m_pairs.FeedClients());
  CStockQuoteProcessor processor(host);

  PairsFeedSession lost("127.0.0.1:1", "Connect Retry Wait");
  processor.OnSessionStateChange(&lost);
  EXPECT_TRUE(running.m_paused);
  EXPECT_FALSE(idle.m_paused);
  ASSERT_EQ(m_prompts.shown().size(), 1u);
  EXPECT_EQ(m_prompts.shown()[0].text, "Stock Quote connection lost - Pausing active arbs.  Please re-activate arbs "
                                       "when quote connection is re-established.");

  // Stands for the user resuming the pair while the feed is still down; the repeated state report
  // that follows must neither pause it again nor show a second box.
  running.PauseArb(false);
  processor.OnSessionStateChange(&lost);
  EXPECT_FALSE(running.m_paused) << "once per loss: a pair the user resumed stays resumed";
  EXPECT_EQ(m_prompts.shown().size(), 1u);

  m_pairs.ResubscribePointAndClickWindows();
  EXPECT_EQ(windows.resubscribes, 1) << "the windows' part of the slot is passed on";
}

} // namespace
} // namespace qel
