/*
 * Drives a StrategyManager against a fake host and checks what it does on its ticks, on messages
 * and at shutdown. The fixture puts the manager on a manual loop and a settable clock, so time
 * moves only when a test moves it. Small test strategies are handed to the manager, log their runs
 * into one shared list and can run a hook inside a callback to throw or re-enter. A tick arrives
 * in three ways: a direct call, a timer message sent to the manager's window, or loop time
 * advanced past the timer interval. Results are read from the run list, strategy states, the
 * manager's message queue and what the fake host recorded.
 */
#include "app/tools/strategy/StrategyManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/orders/MasterOrder.h"
#include "app/tools/strategy/Strategy.h"
#include "app/tools/strategy/StrategyTemplateManager.h"
#include "app/tools/testing/FakeStrategyHost.h"
#include "libdov/log/BugOut.h"
#include "libdov/log/testing/ScopedTraceLines.h"
#include "libdov/settings/IniSettings.h"
#include "platform/core/Clock.h"
#include "platform/loop/ManualLoop.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

// A kind that writes down what the manager asks of it and can act inside
// its tick as real kinds do.
class TickedStrategy final : public Strategy {
public:
  // The run list is shared by reference between the strategies of a test, so it shows the order of
  // runs across them and not just a count for each.
  TickedStrategy(StrategyTemplate &source, std::vector<std::string> &ran, std::string label)
      : Strategy(source), m_ran(ran), m_label(std::move(label)) {
    m_Name = m_label;
  }
  // Raises the caller's flag, so a test can prove the deletion without touching the freed object.
  ~TickedStrategy() override {
    if (destroyed)
      *destroyed = true;
  }

  void Start() override { ++starts; }
  void OnTimer() override {
    ++ticks;
    // Taken inside the tick because the manager puts the old level back before the tick returns; a
    // read afterwards would miss it.
    traceLevelSeen = dov::GetBugOutTraceLevel();
    // Logged before the hook runs, so a tick that throws still appears in the run list.
    m_ran.push_back(m_label);
    if (onTimer)
      onTimer();
  }
  void OnSecurityPriceChange() override {
    ++alerts;
    if (onAlert)
      onAlert();
  }
  void OnTimeChange(int32_t secondsShifted) override {
    shifts.push_back(secondsShifted);
    if (onAlert)
      onAlert();
  }
  void OnStrategyStateChanged(int32_t, int32_t newState) override {
    // A real kind tells the other stations of its new state.
    GetManager()->SendTypeXmsg("STATE", m_label + " " + std::to_string(newState));
  }

  int starts = 0;
  int ticks = 0;
  int alerts = 0;
  int traceLevelSeen = -1;
  std::vector<int32_t> shifts;
  std::function<void()> onTimer;
  std::function<void()> onAlert; // clock steps and price alerts
  // Not owned. The flag must outlive the strategy, since the destructor writes through it.
  bool *destroyed = nullptr;

private:
  std::vector<std::string> &m_ran;
  std::string m_label;
};

// Holds one manager with its host, loop and clock, built anew for each test. The manager owns the
// strategies it adopts; tests keep plain pointers that are good only until the strategy is
// deleted.
class StrategyManagerTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The loop must be in place before the manager is built, because the manager's window and
    // timer live on it.
    plat::SetLoop(&m_loop);
    // Set before the manager is constructed: its log folder lies under this path, and old logs
    // there are removed during construction.
    m_host.programFolder = m_env.path() + "/";
    m_manager = std::make_unique<StrategyManager>(RolesOf(m_host));
    m_templates = std::make_unique<StrategyTemplateManager>(m_manager.get(), m_env.File("StrategyTemplates"));
    m_template = std::make_unique<StrategyTemplate>(m_templates.get());
  }
  void TearDown() override {
    // The manager goes while the loop is still set, since closing it destroys its window. A test
    // that has already called DestroyMembers is fine, as a further call finds nothing left.
    m_manager->DestroyMembers();
    m_manager.reset();
    plat::SetLoop(nullptr);
  }

  // Hands a new strategy to the manager and returns a pointer the manager owns. The state is
  // written straight into the field before adoption, so no STATE message is queued; the tests that
  // count messages depend on that.
  TickedStrategy *Make(const std::string &label, int32_t state = Strategy::kRunning) {
    auto strategy = std::make_unique<TickedStrategy>(*m_template, m_ran, label);
    strategy->m_State = state;
    return static_cast<TickedStrategy *>(m_manager->Adopt(std::move(strategy)));
  }
  // One tick now, as the timer would give it.
  void Tick() { m_manager->OnTimer(); }
  // Runs the window's handler before it returns, unlike a posted message, so a test can check the
  // effect on the next line and can re-enter the manager from inside a tick.
  plat::LResult Send(uint32_t message, plat::WParam wparam, plat::LParam lparam) {
    return m_loop.SendMessage(m_manager->GetWindow(), message, wparam, lparam);
  }

  testkit::StationEnv m_env;
  // Built on the environment's clock, so it has to be declared after m_env. Advancing the loop
  // fires due timers, while advancing m_env.clock only changes the time.
  plat::ManualLoop m_loop{m_env.clock};
  FakeStrategyHost m_host;
  std::unique_ptr<StrategyManager> m_manager;
  std::unique_ptr<StrategyTemplateManager> m_templates;
  std::unique_ptr<StrategyTemplate> m_template;
  // Strategies keep a reference to this list; TearDown destroys them before the fixture's members
  // go.
  std::vector<std::string> m_ran;
};

// ---------------------------------------------------------------- start and settings

TEST_F(StrategyManagerTest, MissingSettingsAreWrittenWithTheirDefaults) {
  EXPECT_EQ(dov::GetIniString("StrategyManager", "AlwaysRecordCPUAndMemory", "<none>"), "0");
  EXPECT_EQ(dov::GetIniString("Strategy", "Hosted_Start_Delay_sec", "<none>"), "15");
  EXPECT_EQ(m_manager->GetHostedStartDelay(), 15);

  // Zero is a valid delay and is kept. A negative value falls back to 15 in memory only: the
  // stored "-5" is left as the user wrote it.
  const struct {
    const char *stored;
    int delay;
  } cases[] = {{"40", 40}, {"0", 0}, {"-5", 15}};
  for (const auto &c : cases) {
    dov::WriteIniString("Strategy", "Hosted_Start_Delay_sec", c.stored);
    StrategyManager manager(RolesOf(m_host));
    EXPECT_EQ(manager.GetHostedStartDelay(), c.delay) << c.stored;
    EXPECT_EQ(dov::GetIniString("Strategy", "Hosted_Start_Delay_sec", ""), c.stored);
    manager.DestroyMembers();
  }
}

TEST_F(StrategyManagerTest, TimerIntervalFollowsTheNumberOfStrategies) {
  EXPECT_EQ(m_manager->GetTargetIntervalMs(), 300);
  // The values fit 500 / (n + 2) in whole milliseconds, with a floor of 50: one strategy gives 500
  // / 3 = 166, three give 100, and nine would give 45 but get 50.
  const int expected[] = {166, 125, 100, 83, 71, 62, 55, 50, 50};
  std::vector<TickedStrategy *> strategies;
  for (int interval : expected) {
    strategies.push_back(Make("S" + std::to_string(strategies.size())));
    EXPECT_EQ(m_manager->GetTargetIntervalMs(), interval) << strategies.size() << " strategies";
  }
  for (TickedStrategy *strategy : strategies)
    m_manager->DeleteStrategy(strategy, false);
  EXPECT_TRUE(m_manager->GetStrategies().empty());
  // Emptying the list does not bring back the starting 300 ms; the interval stays at the value for
  // one strategy.
  EXPECT_EQ(m_manager->GetTargetIntervalMs(), 166);
  // The timer really runs at that interval.
  Make("A");
  Make("B");
  // Two strategies give 125 ms, so 500 ms of loop time holds exactly four timer calls.
  EXPECT_EQ(m_loop.AdvanceMs(125 * 4), 4u);
}

TEST_F(StrategyManagerTest, SerialNumbersStayAboveTheDaysStrategyKeys) {
  EXPECT_EQ(m_manager->NextSerialNumber(), 1);
  EXPECT_EQ(m_manager->NextSerialNumber(), 2);
  m_host.strategyKeyFloor = 40; // the router replayed children of strategy 40
  // The next number is one above the larger of the last number given and the host's floor: max(2,
  // 40) + 1 = 41. When the floor then drops to 10, the last number wins and 42 follows, so no
  // number is given twice.
  EXPECT_EQ(m_manager->NextSerialNumber(), 41);
  m_host.strategyKeyFloor = 10;
  EXPECT_EQ(m_manager->NextSerialNumber(), 42);
}

// ---------------------------------------------------------------- the tick

TEST_F(StrategyManagerTest, EachTickRunsTheNextRunnableStrategyInTurn) {
  Make("A");
  Make("paused", Strategy::kPausedState);
  Make("B", Strategy::kStartPending);
  Make("never", Strategy::kNeverStarted);
  Make("C");
  const int interval = m_manager->GetTargetIntervalMs();
  // Seven ticks give seven runs: the paused and the never started strategy are passed over without
  // using up a tick, and the turn wraps from C back to A.
  m_loop.AdvanceMs(interval * 7);
  EXPECT_EQ(m_ran, (std::vector<std::string>{"A", "B", "C", "A", "B", "C", "A"}));
}

TEST_F(StrategyManagerTest, ALateTimerRunsMoreStrategiesUnlessTheMachineIsLoaded) {
  // Ticks three target intervals apart (166 ms each): the average settles.
  TickedStrategy *only = Make("only");
  const struct {
    int memoryLoad;
    int runsPerTick;
  } cases[] = {{20, 3}, {90, 2}, {100, 1}};
  // Many equal gaps are needed because the manager works from an average gap, not the last one.
  // The clock is moved directly so that the loop's own timer adds no ticks.
  for (int i = 0; i < 200; ++i) {
    m_env.clock.AdvanceMs(500);
    Tick();
  }
  // A 500 ms gap at a 166 ms target is three intervals, so the one strategy runs three times in a
  // single tick to catch up. Memory load cuts that to two at 90 and to one at 100, but never to
  // none here.
  for (const auto &c : cases) {
    m_host.probe.memoryLoad = c.memoryLoad;
    const int before = only->ticks;
    m_env.clock.AdvanceMs(500);
    Tick();
    EXPECT_EQ(only->ticks - before, c.runsPerTick) << "memory load " << c.memoryLoad;
  }
}

TEST_F(StrategyManagerTest, NoStrategyRunsWhileTheQuoteLinkIsDown) {
  TickedStrategy *running = Make("running");
  TickedStrategy *pending = Make("pending", Strategy::kStartPending);
  m_host.stockQuoteConnected = false;
  m_loop.AdvanceMs(60000); // 480 ticks of 125 ms, the last 59.875 s after the first
  EXPECT_TRUE(m_ran.empty());
  EXPECT_TRUE(m_host.notices.empty());
  EXPECT_EQ(running->GetState(), Strategy::kRunning);

  // Two more ticks, at 60.000 s and 60.125 s after the first one. Only one notice results, so
  // exactly a minute is still tolerated and the pause comes on the tick beyond it.
  m_loop.AdvanceMs(250);
  EXPECT_EQ(running->GetState(), Strategy::kPausedState);
  EXPECT_EQ(pending->GetState(), Strategy::kStartPending);
  ASSERT_EQ(m_host.notices.size(), 1u);
  EXPECT_EQ(m_host.notices[0].text,
            "Connection to stock quote server is down.  All running strategies have been paused.");
  EXPECT_EQ(m_host.notices[0].errorLevel, 3);
  EXPECT_EQ(m_host.notices[0].branch, "BRA");
  EXPECT_EQ(m_host.notices[0].station, "STA1");
  EXPECT_EQ(m_host.warningBoxes, std::vector<std::string>{m_host.notices[0].text});

  // The pending strategy is still runnable: the warning comes again.
  m_loop.AdvanceMs(125);
  EXPECT_EQ(m_host.notices.size(), 2u);
  EXPECT_TRUE(m_ran.empty());

  // A restored link lets the pending strategy run at once, but a strategy paused by the outage
  // stays paused until something else resumes it.
  m_host.stockQuoteConnected = true;
  m_loop.AdvanceMs(125);
  EXPECT_EQ(m_ran, std::vector<std::string>{"pending"});
  EXPECT_EQ(running->GetState(), Strategy::kPausedState);
}

TEST_F(StrategyManagerTest, ATickReenteredFromInsideATickSkipsItself) {
  dov::ScopedTraceLines trace;
  TickedStrategy *strategy = Make("A");
  int phase = 0;
  // The phase counter makes only the first call send messages; the nested run returns at once,
  // otherwise the hook would recurse into itself.
  strategy->onTimer = [&] {
    if (phase++ != 0)
      return;
    // A box opened by the strategy lets the timer through.
    Send(plat::kWmTimer, kStrategyTimerId, 0);
    EXPECT_EQ(strategy->ticks, 1);
    // A lock held for more than a minute is taken for a stale one.
    m_env.clock.AdvanceMs(61000);
    Send(plat::kWmTimer, kStrategyTimerId, 0);
    // The tick that took over the stale lock leaves the guard held with a fresh time, so this
    // third message is skipped and the count stays at 2.
    Send(plat::kWmTimer, kStrategyTimerId, 0);
    EXPECT_EQ(strategy->ticks, 2);
  };
  Tick();
  EXPECT_TRUE(trace.Has("StrategyManager::OnTimer() ReEntry.. skipping this OnTimer() call"));

  // Once the first tick ended the guard works as before.
  strategy->onTimer = [&] { Send(plat::kWmTimer, kStrategyTimerId, 0); };
  Tick();
  EXPECT_EQ(strategy->ticks, 3);
  Tick();
  EXPECT_EQ(strategy->ticks, 4);
}

TEST_F(StrategyManagerTest, AStrategyThatThrowsIsHaltedAndTheOthersGoOn) {
  TickedStrategy *failing = Make("A");
  Make("B");
  Make("C");
  failing->onTimer = [] { throw std::runtime_error("index past the end"); };
  for (int i = 0; i < 5; ++i)
    Tick();
  // A appears once, from the tick in which it threw. From then on its error state keeps it out of
  // the turn, and B and C share the remaining ticks.
  EXPECT_EQ(m_ran, (std::vector<std::string>{"A", "B", "C", "B", "C"}));
  EXPECT_EQ(failing->GetState(), Strategy::kError);
  bool halt = false;
  bool description = false;
  for (const std::string &line : failing->GetCommentary()) {
    halt = halt || line.find("an unexpected condition has forced this strategy to HALT") != std::string::npos;
    description = description || line.find("index past the end") != std::string::npos;
  }
  EXPECT_TRUE(halt);
  EXPECT_TRUE(description);
}

TEST_F(StrategyManagerTest, TheStrategyTraceLevelHoldsForTheTickOnly) {
  TickedStrategy *strategy = Make("A");
  dov::WriteIniInt("StrategyManager", "StrategyDebugLevel", 9);
  const int level = dov::GetBugOutTraceLevel();
  m_loop.AdvanceMs(40000); // the setting is read about every 30 s
  EXPECT_EQ(strategy->traceLevelSeen, 9);
  EXPECT_EQ(dov::GetBugOutTraceLevel(), level);

  // The level must also be put back when the strategy throws, or the raised tracing would leak
  // into the rest of the program. 166 ms is one interval for a single strategy, so exactly one
  // tick runs.
  strategy->onTimer = [] { throw std::runtime_error("failed"); };
  m_loop.AdvanceMs(166);
  EXPECT_EQ(strategy->GetState(), Strategy::kError);
  EXPECT_EQ(dov::GetBugOutTraceLevel(), level);
}

TEST_F(StrategyManagerTest, AMissingDebugLevelIsWrittenAtTheFirstReRead) {
  Make("A");
  // The default is written by the periodic re-read and not at startup, so the test has to pass the
  // 30 s mark before it looks.
  m_loop.AdvanceMs(40000);
  EXPECT_EQ(dov::GetIniString("StrategyManager", "StrategyDebugLevel", "<none>"), "0");
}

// A shift is reported when the wall clock moved differently from the monotonic clock since the
// last tick. Its size is the whole wall clock change, cut toward zero to seconds: -3600000 + 200
// ms is -3599.8 s, hence -3599. A gap of 5 s on both clocks is just a late timer, and a difference
// of 2 s is tolerated. Paused strategies are told as well.
TEST_F(StrategyManagerTest, AStepOfTheSystemClockShiftsEveryStrategy) {
  const struct {
    const char *what;
    int64_t wallStepMs; // beyond the monotonic clock
    int64_t monotonicMs;
    std::vector<int32_t> shifts;
  } cases[] = {
      {"back an hour 0.2 s after a tick", -3600000, 200, {-3599}},
      {"ahead two hours", 7200000, 100, {7200}},
      {"a late timer", 0, 5000, {}},
      {"a step of two seconds", 2000, 0, {}},
  };
  for (const auto &c : cases) {
    TickedStrategy *running = Make("running");
    TickedStrategy *paused = Make("paused", Strategy::kPausedState);
    // Gives the manager a base time; the next tick measures both clocks from here.
    Tick();
    m_env.clock.AdvanceMs(static_cast<uint64_t>(c.monotonicMs));
    m_env.clock.SetUtc(m_env.clock.UtcNow() + c.wallStepMs * plat::kFileTimePerMs);
    Tick();
    EXPECT_EQ(running->shifts, c.shifts) << c.what;
    EXPECT_EQ(paused->shifts, c.shifts) << c.what;
    m_manager->DeleteStrategy(running, false);
    m_manager->DeleteStrategy(paused, false);
  }
}

TEST_F(StrategyManagerTest, TheTimeChangeMessageShiftsBySinceTheLastTick) {
  TickedStrategy *strategy = Make("A");
  Tick();
  // 90.5 s on the wall clock with no monotonic time passing; the strategy is told 90, since the
  // fraction is dropped.
  m_env.clock.SetUtc(m_env.clock.UtcNow() + 90 * plat::kFileTimePerSecond + 500 * plat::kFileTimePerMs);
  Send(kWmTimeChange, 0, 0);
  EXPECT_EQ(strategy->shifts, std::vector<int32_t>{90});
  // The tick after it takes the new time as its base.
  m_env.clock.AdvanceMs(166);
  Tick();
  EXPECT_EQ(strategy->shifts, std::vector<int32_t>{90});
}

TEST_F(StrategyManagerTest, PriceAlertsReachOnlyARegisteredStrategy) {
  dov::ScopedTraceLines trace;
  TickedStrategy *strategy = Make("A");
  TickedStrategy *gone = Make("gone");
  const int32_t goneId = gone->GetKey();
  m_manager->DeleteStrategy(gone, false);

  Send(kStrategyPriceAlertMessage, 0, strategy->GetKey());
  Send(kStrategyPriceAlertMessage, 0, goneId);
  Send(kStrategyPriceAlertMessage, 0, -1);
  // Equals a valid key in its low 32 bits. The id has to be checked at full width, because
  // narrowing it first would deliver the alert to the wrong caller's strategy.
  Send(kStrategyPriceAlertMessage, 0, static_cast<plat::LParam>(strategy->GetKey()) + (int64_t{1} << 32));
  EXPECT_EQ(strategy->alerts, 1);
  EXPECT_TRUE(trace.Has("StrategyManager::OnSecurityPriceChange(..) Bad Strategy id in lParam"));
}

TEST_F(StrategyManagerTest, AStrategyThatThrowsOnAnAlertOrAClockStepIsHaltedAlone) {
  TickedStrategy *first = Make("A");
  TickedStrategy *second = Make("B");
  // A is first in the list, so its exception would cost B its shift if the manager did not catch
  // it for each strategy separately.
  first->onAlert = [] { throw std::logic_error("no quote record"); };
  Tick();
  m_env.clock.SetUtc(m_env.clock.UtcNow() + 60 * plat::kFileTimePerSecond);
  Send(kWmTimeChange, 0, 0);
  EXPECT_EQ(first->GetState(), Strategy::kError);
  EXPECT_EQ(second->shifts, std::vector<int32_t>{60});
  EXPECT_EQ(second->GetState(), Strategy::kRunning);

  second->onAlert = [] { throw std::logic_error("no quote record"); };
  Send(kStrategyPriceAlertMessage, 0, second->GetKey());
  EXPECT_EQ(second->GetState(), Strategy::kError);
  bool halt = false;
  for (const std::string &line : second->GetCommentary())
    halt = halt || line.find("forced this strategy to HALT") != std::string::npos;
  EXPECT_TRUE(halt);
}

// ---------------------------------------------------------------- pause

TEST_F(StrategyManagerTest, PauseAllPausesRunningStrategiesAndSendsTheirMessages) {
  TickedStrategy *running = Make("running");
  TickedStrategy *pending = Make("pending", Strategy::kStartPending);
  TickedStrategy *other = Make("other");
  // Something else of the program waits in the queue, and so does a timer
  // tick and the program's quit request.
  int delivered = 0;
  const plat::WindowId window = m_loop.CreateWindow([&](plat::WindowId, uint32_t, plat::WParam, plat::LParam) {
    ++delivered;
    return plat::LResult{0};
  });
  m_loop.PostMessage(window, plat::kWmUser, 0, 0);
  m_loop.PostMessage(m_manager->GetWindow(), plat::kWmTimer, kStrategyTimerId, 0);
  m_loop.Quit(7);

  m_manager->PauseAllRunningStrategies();
  EXPECT_EQ(running->GetState(), Strategy::kPausedState);
  EXPECT_EQ(other->GetState(), Strategy::kPausedState);
  EXPECT_EQ(pending->GetState(), Strategy::kStartPending);
  EXPECT_EQ(delivered, 1);
  EXPECT_TRUE(m_ran.empty()); // the tick stayed out
  ASSERT_EQ(m_host.routerMessages.size(), 2u);
  // 3 is the number of the paused state, sent by the strategy's own state callback. Both messages
  // leave within the one call, while ordinary ticks would send one each.
  EXPECT_EQ(m_host.routerMessages[0].text, "running 3");
  EXPECT_EQ(m_host.routerMessages[1].text, "other 3");
  EXPECT_TRUE(m_manager->GetTypeXQueue().empty());
  // The quit request posted before the pause is still pending, so Run ends at once with its exit
  // code.
  EXPECT_EQ(m_loop.Run(), 7);
  m_loop.DestroyWindow(window);
}

TEST_F(StrategyManagerTest, PauseAllLeavesMessagesTheRouterRefusesToTheTicks) {
  TickedStrategy *running = Make("running");
  m_host.routerOpen = false;
  m_manager->PauseAllRunningStrategies();
  EXPECT_EQ(running->GetState(), Strategy::kPausedState);
  // The pause gives up on a closed router instead of waiting for it; the message stays queued and
  // the next tick delivers it.
  EXPECT_EQ(m_manager->GetTypeXQueue().size(), 1u);
  m_host.routerOpen = true;
  Tick();
  EXPECT_TRUE(m_manager->GetTypeXQueue().empty());
  ASSERT_EQ(m_host.routerMessages.size(), 1u);
}

// ---------------------------------------------------------------- strategy messages

TEST_F(StrategyManagerTest, QueuedMessagesLeaveOnePerTickInOrder) {
  EXPECT_TRUE(m_manager->SendTypeXmsg("ABCDEFGHIJKLMNOPQRST", "first"));
  m_manager->SendTypeXmsg("NOTICE", "second");
  m_manager->SendTypeXmsg("NOTICE", "third");
  ASSERT_EQ(m_manager->GetTypeXQueue().size(), 3u);
  // Destination names are cut to 15 characters when queued: the 20 letters given end at O.
  EXPECT_EQ(m_manager->GetTypeXQueue()[0].name, "ABCDEFGHIJKLMNO");
  EXPECT_EQ(m_manager->GetTypeXQueue()[2].sequence, 3);
  // No strategy is needed for the queue to move.
  for (size_t sent = 1; sent <= 3; ++sent) {
    // With no strategies the timer runs every 300 ms, so each step is one tick and sends one
    // message.
    m_loop.AdvanceMs(300);
    EXPECT_EQ(m_host.routerMessages.size(), sent);
  }
  EXPECT_EQ(m_host.routerMessages[0].destination, "ABCDEFGHIJKLMNO");
  EXPECT_EQ(m_host.routerMessages[0].type, 'Z');
  EXPECT_EQ(m_host.routerMessages[1].text, "second");
  EXPECT_EQ(m_host.routerMessages[2].text, "third");
}

TEST_F(StrategyManagerTest, ARefusedMessageIsTriedOn51TicksAndHoldsTheQueue) {
  dov::ScopedTraceLines trace;
  m_manager->SendTypeXmsg("NOTICE", "held");
  m_manager->SendTypeXmsg("NOTICE", "behind");
  m_host.routerOpen = false;
  // Ten refusals before a success test the reset: if they still counted, the next message would be
  // dropped at its 41st refusal and not at its 51st.
  for (int i = 0; i < 10; ++i)
    EXPECT_FALSE(m_manager->SendTypeXmsg_fromQueue());
  m_host.routerOpen = true;
  EXPECT_TRUE(m_manager->SendTypeXmsg_fromQueue());
  EXPECT_EQ(m_host.routerMessages.back().text, "held");

  // The retry count started again: 50 more refusals keep the message.
  m_host.routerOpen = false;
  for (int i = 0; i < 50; ++i)
    m_manager->SendTypeXmsg_fromQueue();
  EXPECT_EQ(m_manager->GetTypeXQueue().size(), 1u);
  m_manager->SendTypeXmsg_fromQueue(); // the 51st
  EXPECT_TRUE(m_manager->GetTypeXQueue().empty());
  EXPECT_TRUE(trace.Has("retry count exceeded. msg discarded: behind"));
}

TEST_F(StrategyManagerTest, RecordsAndReportRequestsGoToTheirDestinations) {
  m_host.destinations["MASTER"] = "NYC-MASTER";
  // The alias MASTER is resolved by the host, which is asked with the symbol IBM. A queued request
  // still carries the alias, as the check on its name below shows.
  EXPECT_EQ(m_manager->GetTypeXDestination(), "NYC-MASTER");
  EXPECT_EQ(m_host.resolved.back(), (std::pair<std::string, std::string>{"MASTER", "IBM"}));

  MasterOrder parent("AQB-BRA-17", "IBM", "B");
  m_manager->RequestMasterOrderReportGeneration(parent);
  ASSERT_EQ(m_manager->GetTypeXQueue().size(), 1u);
  EXPECT_EQ(m_manager->GetTypeXQueue()[0].name, "MASTER");
  EXPECT_EQ(m_manager->GetTypeXQueue()[0].text,
            "<RequestMasterOrderReportGeneration MasterOrderName=\"AQB-BRA-17\" />\r\n x");
}

// ---------------------------------------------------------------- services

TEST_F(StrategyManagerTest, CommentaryWindowsCascadeFromAFifthOfTheView) {
  // The base is the view's origin plus a fifth of its size: 100 + 1000 / 5 = 300 and 50 + 800 / 5
  // = 210.
  m_host.firstView = StrategyScreenRect{100, 50, 1000, 800}; // base point (300, 210)
  std::vector<std::pair<int, int>> places;
  for (int k = 0; k < 12; ++k) {
    int x = 0;
    int y = 0;
    m_manager->GetNextWindowPosition(x, y);
    places.emplace_back(x - 300, y - 210);
  }
  EXPECT_EQ(places[0], (std::pair<int, int>{0, 0}));
  EXPECT_EQ(places[1], (std::pair<int, int>{20, 75}));
  EXPECT_EQ(places[10], (std::pair<int, int>{200, 750}));
  // The first eleven windows step by (20, 75). The twelfth would land at (220, 825), so it starts
  // again near the base.
  EXPECT_EQ(places[11], (std::pair<int, int>{40, 70}));
}

// Limits are inclusive: 1000 shares and 50000 dollars pass, one share or one cent more fails. The
// checks do not stop at the first failure; their names are joined in a fixed order, each followed
// by a tab, and no value at all means that nothing failed.
TEST_F(StrategyManagerTest, ChildOrderLimitsNameEveryFailedCheck) {
  m_host.notMyCustomers = {"OTHER"};
  m_host.shareLimit = 1000;
  m_host.dollarLimit = 50000;
  const struct {
    const char *account;
    int32_t quantity;
    double value;
    std::optional<std::string> failed;
  } cases[] = {
      {"ACC1", 1000, 50000, std::nullopt},
      {"", 500, 100, std::nullopt}, // no account: no permission to check
      {"OTHER", 500, 100, "Account Permission\t"},
      {"ACC1", 1001, 100, "Quantity Limit\t"},
      {"ACC1", 500, 50000.01, "Dollar Limit\t"},
      {"OTHER", 2000, 1e6, "Account Permission\tQuantity Limit\tDollar Limit\t"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(m_manager->CheckChildOrderLimits(c.account, c.quantity, "B", "IBM", "10.00", "", c.value), c.failed)
        << c.account << " " << c.quantity << " " << c.value;
}

TEST_F(StrategyManagerTest, StrategiesAreFoundByTheirParentsExactName) {
  MasterOrder first("AQB-BRA-1", "IBM", "B");
  MasterOrder second("AQB-BRA-2", "MSFT", "S");
  // A strategy without a parent comes first in the list, so the search by name has to step over it
  // before it reaches a match.
  Make("no parent");
  TickedStrategy *one = Make("one");
  TickedStrategy *two = Make("two");
  one->m_pMasterOrder = &first;
  two->m_pMasterOrder = &second;
  EXPECT_EQ(m_manager->FindStrategyByMasterOrderName("AQB-BRA-2"), two);
  EXPECT_EQ(m_manager->FindStrategyByMasterOrderName("aqb-bra-2"), nullptr);
  EXPECT_EQ(m_manager->FindStrategyByMasterOrderName(nullptr), nullptr);
  EXPECT_EQ(m_manager->FindStrategyById(one->GetKey()), one);
  EXPECT_EQ(m_manager->FindStrategyById(0), nullptr);
}

TEST_F(StrategyManagerTest, TheProcessLoadIsSmoothed) {
  FakeStrategyProbe &probe = m_host.probe;
  StrategyManager &manager = *m_manager;
  // The constructor took no sample of the process: the first call has nothing to compare.
  EXPECT_EQ(manager.GetCurrentCPULoadPercentForMyProcess(), static_cast<unsigned>(-1));
  m_env.clock.AdvanceMs(1000);
  // Half a second of processor time in one second is 50. This first real measurement is taken as
  // it is; later ones are blended with weight 1 against 4 for the old value.
  probe.userTime += plat::kFileTimePerSecond / 2;
  EXPECT_EQ(manager.GetCurrentCPULoadPercentForMyProcess(), 50u);
  m_env.clock.AdvanceMs(1000);
  probe.userTime += plat::kFileTimePerSecond;
  // User and kernel time are added: two seconds of work in one second counts as 200, which is not
  // capped before the smoothing.
  probe.kernelTime += plat::kFileTimePerSecond;
  EXPECT_EQ(manager.GetCurrentCPULoadPercentForMyProcess(), 80u); // (50 x 4 + 200) / 5
  // No time passed: nothing new to measure, and no division by nothing.
  EXPECT_EQ(manager.GetCurrentCPULoadPercentForMyProcess(), 80u);
  probe.processTimesKnown = false;
  EXPECT_EQ(manager.GetCurrentCPULoadPercentForMyProcess(), static_cast<unsigned>(-1));
}

TEST_F(StrategyManagerTest, TheStrategiesOwnTimeAndSalesProcessorIsMadeOnce) {
  Make("A");
  Make("B");
  // At 125 ms this is eight ticks over two strategies, yet the host is asked for a processor only
  // once.
  m_loop.AdvanceMs(1000);
  EXPECT_EQ(m_host.madeTimeAndSalesProcessors, 1);
  EXPECT_EQ(m_manager->GetTimeAndSalesClient(), nullptr);
}

// ---------------------------------------------------------------- ownership and teardown

TEST_F(StrategyManagerTest, DeleteStrategyTakesItOffItsParentAndDeletesIt) {
  MasterOrder parent("AQB-BRA-3", "IBM", "B");
  TickedStrategy *strategy = Make("A");
  bool destroyed = false;
  strategy->destroyed = &destroyed;
  strategy->m_pMasterOrder = &parent;
  ASSERT_TRUE(parent.AddStrategy(*strategy));
  // Read now, because the strategy no longer exists after the deletion.
  const int32_t id = strategy->GetKey();

  m_manager->DeleteStrategy(strategy, true);
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(parent.zget_pStrategy(), nullptr);
  EXPECT_EQ(m_manager->FindStrategyById(id), nullptr);
  ASSERT_FALSE(m_manager->GetTypeXQueue().empty());
  EXPECT_EQ(m_manager->GetTypeXQueue().back().text, "A 6"); // Removed

  // A strategy in the foreign state is refused: the call returns with it still registered. A null
  // pointer is accepted and does nothing.
  TickedStrategy *foreign = Make("F", Strategy::kForeignState);
  m_manager->DeleteStrategy(foreign, true);
  EXPECT_EQ(m_manager->FindStrategyById(foreign->GetKey()), foreign);
  m_manager->DeleteStrategy(nullptr, true);
}

TEST_F(StrategyManagerTest, TheParentRemovingItsStrategyDeletesItThroughTheManager) {
  MasterOrder parent("AQB-BRA-4", "IBM", "B");
  TickedStrategy *strategy = Make("A");
  bool destroyed = false;
  strategy->destroyed = &destroyed;
  strategy->m_pMasterOrder = &parent;
  ASSERT_TRUE(parent.AddStrategy(*strategy));
  const int32_t id = strategy->GetKey();

  // Removal that starts at the parent must end in the manager, which owns the strategy. Otherwise
  // the list would keep an entry for a strategy its parent has let go.
  parent.RemoveStrategy(false);
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(parent.zget_pStrategy(), nullptr);
  EXPECT_EQ(m_manager->FindStrategyById(id), nullptr);
}

TEST_F(StrategyManagerTest, TeardownPausesAndDeletesEveryStrategyOnce) {
  bool destroyed = false;
  TickedStrategy *running = Make("A");
  running->destroyed = &destroyed;
  const plat::WindowId window = m_manager->GetWindow();
  ASSERT_NE(window, 0u);
  // Left in the queue on purpose: teardown discards what was not sent.
  m_manager->SendTypeXmsg("NOTICE", "unsent");

  m_manager->DestroyMembers();
  EXPECT_TRUE(destroyed);
  EXPECT_TRUE(m_manager->GetStrategies().empty());
  EXPECT_TRUE(m_manager->GetTypeXQueue().empty());
  EXPECT_FALSE(m_loop.IsWindow(window));
  m_manager->DestroyMembers(); // finds nothing left
}

TEST_F(StrategyManagerTest, StrategyLogsOlderThanEightDaysGoAtStartAndAtTheEnd) {
  const std::string folder = m_manager->GetLogFolder();
  EXPECT_EQ(folder, m_env.path() + "/StrategyLogs/");
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  // File ages are set against the program's clock and not the machine's, because that is the clock
  // the test moves and the manager compares with.
  const auto now = std::chrono::file_clock::from_sys(
      std::chrono::sys_seconds(std::chrono::seconds(plat::UnixSecondsFromFileTime(plat::GetSystemTimeAsFileTime()))));
  auto write = [&](const std::string &name, std::chrono::seconds age) {
    std::ofstream(folder + name) << "log";
    std::filesystem::last_write_time(folder + name, now - age);
  };
  auto exists = [&](const std::string &name) { return std::filesystem::exists(folder + name); };
  const std::chrono::seconds eightDays(8 * 86400);
  write("old.txt", eightDays + std::chrono::seconds(1));
  // One second short of eight days, so it survives the start. The 2 s step further down makes it
  // one second too old, and closing the manager removes it.
  write("week.txt", eightDays - std::chrono::seconds(1));
  // Sixteen days old but kept at the start: age alone does not remove a file, and of these files
  // only the .txt ones go.
  write("old.csv", eightDays * 2);

  StrategyManager second(RolesOf(m_host)); // a station started again
  EXPECT_FALSE(exists("old.txt"));
  EXPECT_TRUE(exists("week.txt"));
  EXPECT_TRUE(exists("old.csv"));

  m_env.clock.AdvanceMs(2000);
  second.DestroyMembers();
  EXPECT_FALSE(exists("week.txt"));
}

} // namespace
} // namespace qel
