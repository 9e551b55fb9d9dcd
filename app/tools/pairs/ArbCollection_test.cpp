/*
 * Exercises ArbCollection against a fake host: filing and finding pairs, commands and queries over
 * this station's pairs, the timer's checks, quote notices, completions and leg cancels. The
 * fixture registers a manual loop and builds the collection on it at first use, so time moves when
 * a test advances the loop or calls OnTimer itself. A test prepares pairs, settings or quotes,
 * calls the collection or drives the loop, then reads the pairs' fields and what the host recorded
 * as sent, posted or cancelled. Host settings that matter while the collection is built have to be
 * in place before the first call of Collection().
 */
#include "app/tools/pairs/ArbCollection.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/foundation/GroupKey.h"
#include "app/tools/pairs/Arb.h"
#include "app/tools/pairs/ArbTemplate.h"
#include "app/tools/pairs/testing/FakePairServices.h"
#include "app/tools/pairs/testing/WavePairs.h"
#include "libdov/log/testing/ScopedTraceLines.h"
#include "platform/loop/ManualLoop.h"

namespace qel {
namespace {

// Members are destroyed in reverse order, so the collection, declared last, goes while the loop,
// the host and the securities still exist. The securities are made by the host and must stay below
// it.
class PairsCollection : public ::testing::Test {
protected:
  PairsCollection() { plat::SetLoop(&loop); }

  // Builds the collection on the first call and hands out the same one until made is reset; the
  // next call then builds a new one from the host as it is at that moment.
  ArbCollection &Collection() {
    if (!made)
      made = std::make_unique<ArbCollection>(host, &loop);
    return *made;
  }

  // A pair filed under branch, station and id, as activation leaves it when
  // running.
  Arb &File(const std::string &branch, const std::string &station, const std::string &id, bool running = false) {
    // The pair needs its collection at construction, so this call already builds the collection
    // when there is none.
    auto pair = std::make_unique<Arb>(&Collection());
    pair->m_branch = branch;
    pair->m_stationID = station;
    pair->m_arbID = id;
    pair->m_key = FormatGroupKey(branch, station, id);
    pair->m_description = "pair " + id;
    // CheckInTheMoney takes a pair for running when m_idle is 0 and m_started is set. Without this
    // block the pair keeps the defaults of Arb, and PauseAll passes it by.
    if (running) {
      pair->m_idle = 0;
      pair->m_started = 1;
      pair->m_active = 1;
    }
    // On success the collection owns the pair. For a key already filed Add returns the earlier
    // pair, not null, so a test gives each pair its own key.
    Arb *filed = Collection().Add(pair);
    if (!filed)
      throw std::logic_error("pair " + id + " not filed");
    return *filed;
  }

  Arb &WavePair(const std::string &id) { return FileWavePair(Collection(), host, {.id = id}); }

  plat::ManualLoop loop;
  FakePairHost host;
  FakePairSecurity &ibm = host.AddSecurity("IBM");
  FakePairSecurity &msft = host.AddSecurity("MSFT");
  std::unique_ptr<ArbCollection> made;
};

// The update is sent twice: the first makes the pair, the second must find it again, so CountAll
// stays 1. CountAll includes pairs of other stations, while Contains and CountMine want this
// station and either the trader's branch or the right to any account. That right does not help
// STA9.
TEST_F(PairsCollection, OrdersFilePairsOnlyThisStationWorksAmongItsOwn) {
  struct Case {
    const char *what;
    const char *station;
    const char *branch;
    bool tradesAnyAccount;
    bool mine;
  } cases[] = {
      {"this station, the trader's branch", "STA1", "B12", false, true},
      {"another station", "STA9", "B12", true, false},
      {"this station, another branch, no account rights", "STA1", "B77", false, false},
      {"this station, another branch, permitted accounts", "STA1", "B77", true, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // The last two cases use the same key, so a pair left from one would be found by the other.
    made.reset();
    host.tradesAnyAccount = c.tradesAnyAccount;
    FakePairOrder order;
    order.stationId = c.station;
    order.branch = c.branch;
    order.groupId = "AAAB";
    Collection().OnOrderUpdate(&order, nullptr, nullptr);
    Collection().OnOrderUpdate(&order, nullptr, nullptr);

    const std::string key = FormatGroupKey(c.branch, c.station, "AAAB");
    Arb *pair = Collection().Find(c.branch, c.station, "AAAB");
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(pair->m_key, key);
    EXPECT_EQ(order.arbKey, key); // the order reached the pair
    EXPECT_EQ(Collection().CountAll(), 1u);
    EXPECT_EQ(Collection().Contains(*pair), c.mine);
    EXPECT_EQ(Collection().CountMine(), c.mine ? 1u : 0u);
  }
}

// AAAB makes a pair in the test above; an empty group, another first letter and a lower-case a do
// not. A null order is ignored, and a price change for an order without a pair gives null.
TEST_F(PairsCollection, OrdersOfOtherGroupsMakeNoPair) {
  FakePairOrder order;
  for (const char *group : {"", "BAAB", "aAAB"}) {
    order.groupId = group;
    Collection().OnOrderUpdate(&order, nullptr, nullptr);
  }
  Collection().OnOrderUpdate(nullptr, nullptr, nullptr);
  EXPECT_EQ(Collection().CountAll(), 0u);
  EXPECT_EQ(Collection().ManualChangePrice(&order, 100), nullptr);
}

// Add leaves the caller's pointer alone when the key is taken, so the refused pair still has an
// owner. No m_key is set on it: branch, station and id are enough to meet the filed pair.
TEST_F(PairsCollection, ASecondPairUnderAFiledKeyStaysTheCallers) {
  Arb &first = File("B12", "STA1", "AAAB");
  auto second = std::make_unique<Arb>(&Collection());
  second->m_branch = "B12";
  second->m_stationID = "STA1";
  second->m_arbID = "AAAB";
  EXPECT_EQ(Collection().Add(second), &first);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(Collection().CountAll(), 1u);
  EXPECT_EQ(Collection().Find("B12", "STA1", "AAAB"), &first);
}

// The idle pair and the foreign pair separate two conditions. Pausing needs a running pair of this
// station; stopping needs this station alone.
TEST_F(PairsCollection, BulkCommandsTouchOnlyThisStationsPairs) {
  Arb &running = File("B12", "STA1", "AAAB", true);
  Arb &idle = File("B12", "STA1", "AAAC");
  Arb &foreign = File("B12", "STA9", "AAAD", true);

  Collection().PauseAll();
  EXPECT_TRUE(running.m_paused);
  EXPECT_FALSE(idle.m_paused);
  EXPECT_FALSE(foreign.m_paused);

  Collection().UnpauseAll();
  EXPECT_FALSE(running.m_paused);

  Collection().StopAll();
  EXPECT_EQ(running.m_status, kArbComplete);
  EXPECT_EQ(idle.m_status, kArbComplete); // never activated, stopped all the same
  EXPECT_NE(foreign.m_status, kArbComplete);
  EXPECT_EQ(foreign.m_active, 1);
}

TEST_F(PairsCollection, QueriesOverThisStationsPairs) {
  ArbTemplate kept("Window1");
  ArbTemplate other("Window2");
  // AAAC and AAAE are filed under B34, which has to be one of the trader's branches for the
  // queries to count them.
  host.myBranches.insert("B34");
  Arb &first = File("B12", "STA1", "AAAB", true);
  Arb &second = File("B34", "STA1", "AAAC");
  Arb &foreign = File("B12", "STA9", "AAAD", true);
  Arb &third = File("B34", "STA1", "AAAE");
  first.m_template = second.m_template = foreign.m_template = &kept;
  third.m_template = &other;

  // The old text shows that the list is replaced, not extended. Every id is followed by a comma,
  // the last one too. AAAD uses the same template but belongs to STA9, hence 2 and not 3.
  std::string ids = "stale";
  EXPECT_EQ(Collection().CountForTemplate(&kept, ids), 2);
  EXPECT_EQ(ids, "AAAB,AAAC,");
  EXPECT_EQ(Collection().FindForTemplate(&kept, std::nullopt), &first);
  EXPECT_EQ(Collection().FindForTemplate(&kept, std::string("B34")), &second);
  EXPECT_EQ(Collection().FindForTemplate(&other, std::string("B12")), nullptr);
  EXPECT_TRUE(Collection().IsPairIdInUse("AAAC"));
  EXPECT_FALSE(Collection().IsPairIdInUse("AAAD")); // another station's
  EXPECT_EQ(Collection().CountActive(), 1);
}

// Without a key a switch is on. 0 turns one off, 2 leaves it on, and blanks around a number are
// accepted; -1 counts as off. Text such as abc, or 99999999999, which does not fit 32 bits, leaves
// the switch on and writes a log line.
TEST_F(PairsCollection, SwitchesComeFromTheSettings) {
  struct Case {
    const char *crossed; // null: no key
    const char *hours;
    bool crossedOn;
    bool hoursOn;
    bool logged;
  } cases[] = {
      {nullptr, nullptr, true, true, false}, {"0", "2", false, true, false},          {"-1", " 1 ", false, true, false},
      {"abc", "", true, true, true},         {"99999999999", "0", true, false, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.crossed ? c.crossed : "no keys");
    made.reset();
    host.settings.sections.clear();
    if (c.crossed)
      host.settings.WriteString(kArbOrderSection, "NoOrdersOnCrossedQuote", c.crossed);
    if (c.hours)
      host.settings.WriteString(kArbOrderSection, "NoOrdersOutsideOfMarketHours", c.hours);
    // Opened before the collection is built again, so a line written during construction is caught
    // as well.
    dov::ScopedTraceLines trace;
    EXPECT_EQ(Collection().NoOrdersOnCrossedQuote(), c.crossedOn);
    EXPECT_EQ(Collection().NoOrdersOutsideOfMarketHours(), c.hoursOn);
    EXPECT_EQ(trace.Has("kept on"), c.logged);
  }
}

// The first tick after the close pauses the running pairs and sets ClosingPauseDone. Later ticks
// then leave a pair alone that the user has resumed.
TEST_F(PairsCollection, TheCloseOfTheDayPausesRunningPairsOnce) {
  Arb &running = File("B12", "STA1", "AAAB", true);
  Arb &idle = File("B12", "STA1", "AAAC");
  Collection().OnTimer();
  EXPECT_FALSE(running.m_paused);
  EXPECT_FALSE(Collection().ClosingPauseDone());

  host.afterClose = true;
  Collection().OnTimer();
  EXPECT_TRUE(running.m_paused);
  EXPECT_FALSE(idle.m_paused);
  EXPECT_TRUE(Collection().ClosingPauseDone());

  running.m_paused = 0; // the user resumes it
  Collection().OnTimer();
  EXPECT_FALSE(running.m_paused);
}

TEST_F(PairsCollection, TheTickStartsTheNextWave) {
  Arb &pair = WavePair("AAAB");
  pair.m_status = kArbWaveComplete;
  host.utcNow = 100 * plat::kFileTimePerSecond;
  loop.AdvanceMs(kArbTimerPeriodMs);
  ASSERT_EQ(host.sent.size(), 1u);
  EXPECT_EQ(host.sent[0].symbol, "IBM");
  EXPECT_EQ(pair.m_status, kArbOrdersSent);

  // The checks run when three seconds passed since they last ran, and again
  // after the clock was set back.
  pair.m_status = kArbWaveComplete;
  // The checks last ran at 100. At 102 two seconds have passed, too few, and that tick must not
  // move the mark, or 103 would come one second after it. 50 lies before 103 and counts as a clock
  // set back.
  struct Step {
    plat::FileTime now;
    size_t sent;
  } steps[] = {
      {102 * plat::kFileTimePerSecond, 1},
      {103 * plat::kFileTimePerSecond, 2},
      {50 * plat::kFileTimePerSecond, 3},
  };
  for (const Step &step : steps) {
    host.utcNow = step.now;
    Collection().OnTimer();
    EXPECT_EQ(host.sent.size(), step.sent) << step.now;
    // Sending moved the status to kArbOrdersSent; the next step needs a completed wave again.
    pair.m_status = kArbWaveComplete;
  }
}

TEST_F(PairsCollection, AQuoteChangeOfALegSendsTheWaveOfAPairComingIntoTheMoney) {
  Arb &pair = WavePair("AAAB");
  msft.bid = 30.10; // spread -5.05: out of the money
  // A wave goes out on the change from out of the money to in, so the flag has to start at 0.
  pair.m_inTheMoney = 0;
  Collection().AdviseLegs(pair);
  // Notices name a pair by this number, and 0 stands for no pair.
  const int64_t number = Collection().GetPairNumber(pair.m_key);
  ASSERT_NE(number, 0);

  msft.OnChange();
  // Drained after each change, so that a notice waiting in the loop is handled before the test
  // looks.
  loop.RunPending();
  EXPECT_TRUE(host.sent.empty());

  msft.bid = 30; // spread -4.95
  msft.OnChange();
  loop.RunPending();
  ASSERT_EQ(host.sent.size(), 1u);
  EXPECT_TRUE(pair.m_inTheMoney);

  // Notices of no pair do nothing; a pair's legs unadvised hear nothing.
  Collection().OnQuoteChange(0);
  Collection().OnQuoteChange(number + 7);
  Collection().UnadviseLegs(pair);
  EXPECT_TRUE(ibm.Listeners().empty());
  EXPECT_TRUE(msft.Listeners().empty());
}

// While one completion is open, CompleteArb of another pair only queues it: status and m_active
// stay as they were. EndCompletion runs the queued pair and leaves the collection free, as the
// last BeginCompletion shows.
TEST_F(PairsCollection, CompletionsRunOneAtATime) {
  Arb &first = File("B12", "STA1", "AAAB", true);
  Arb &second = File("B12", "STA1", "AAAC", true);
  ASSERT_TRUE(Collection().BeginCompletion(first.m_key));
  second.CompleteArb(); // asked while the first one completes: queued
  EXPECT_EQ(second.m_status, kArbUndefined);
  EXPECT_EQ(second.m_active, 1);
  Collection().EndCompletion();
  EXPECT_EQ(second.m_status, kArbComplete);
  EXPECT_EQ(second.m_active, 0);
  EXPECT_TRUE(Collection().BeginCompletion(first.m_key));
  Collection().EndCompletion();
}

TEST_F(PairsCollection, RefreshTotalsRecountsAndTellsTheWindowsOfChangedPairs) {
  Arb &changed = File("B12", "STA1", "AAAB");
  Arb &unchanged = File("B12", "STA1", "AAAC");
  changed.m_item1.SetSymbol("IBM");
  changed.m_item1.m_side = '1';
  FakePairOrder order;
  order.side = "BUY";
  order.quantity = 100;
  order.filled = 40;
  order.averagePrice = 10;
  changed.m_item1.m_orders.push_back(&order);
  changed.RegisterWindow(41, std::nullopt);
  unchanged.RegisterWindow(42, std::nullopt);

  // 40 of 100 filled gives 40 executed and 60 working. The figures of AAAC do not change, so
  // window 42 gets no message.
  Collection().RefreshTotals();
  EXPECT_EQ(changed.m_item1.m_executedQuantity, 40);
  EXPECT_EQ(changed.m_item1.m_workingQuantity, 60);
  ASSERT_EQ(host.posts.size(), 1u);
  EXPECT_EQ(host.posts[0].window, 41u);
  EXPECT_EQ(host.posts[0].message, kMsgArbChanged);
}

TEST_F(PairsCollection, LegCancelsLeaveCurrencyOrdersAlone) {
  FakePairOrder stock;
  FakePairOrder currency;
  currency.currency = true;
  Collection().CancelLegOrder(stock);
  Collection().CancelLegOrder(currency);
  ASSERT_EQ(host.cancelled.size(), 1u);
  EXPECT_EQ(host.cancelled[0], &stock);
}

TEST_F(PairsCollection, WithoutALoopThereIsNoTimerAndTheLogSaysWhy) {
  dov::ScopedTraceLines trace;
  ArbCollection alone(host, nullptr);
  EXPECT_EQ(alone.GetWindow(), 0u);
  EXPECT_TRUE(trace.Has("ArbCollection::CreateMyWindow() CreateWindow error"));
}

} // namespace
} // namespace qel
