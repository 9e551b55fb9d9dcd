/*
 * Drives a ManualLoop by hand and checks what its handlers saw, in what order and at what virtual
 * time. Most cases share a fixture that owns the loop; its recorder windows append the messages
 * they get to one log. A case sets up windows, timers or watches, lets the loop run through
 * RunPending, AdvanceMs, PollSockets, RunUntil or Run, and then reads the log or its own counters.
 * Timer cases are exact because time is virtual, while socket and thread cases use real
 * descriptors and real waits. The thread running the test body is the loop thread, so handlers
 * write to plain locals without locks, and a result that a worker writes is atomic.
 */
#include "platform/loop/ManualLoop.h"

#include "platform/loop/HandlerRuns.h"

#include <gtest/gtest.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace plat {
namespace {

// One call of a recorder window's procedure. The tick is an offset from the fixture's start,
// because the fake clock does not start at zero; a timer of 250 ms can then be expected at plain
// 250.
struct Delivered {
  WindowId window;
  uint32_t message;
  WParam wparam;
  LParam lparam;
  uint64_t tick; // virtual ms since the fixture started
};

class ManualLoopTest : public ::testing::Test {
protected:
  // Makes a window that logs what it receives and answers 0. The time is read at delivery, not at
  // posting, so the log also shows whether a message arrived before the clock moved on.
  WindowId Recorder(const std::string &name = {}) {
    return m_loop.CreateWindow(
        [this](WindowId w, uint32_t m, WParam wp, LParam lp) {
          m_log.push_back(Delivered{w, m, wp, lp, m_loop.NowMs() - m_start});
          return LResult{0};
        },
        name);
  }
  // Picks one timer's ticks out of the shared log. A timer message carries its id in wparam, and
  // ids are per window, so both must match.
  std::vector<uint64_t> TicksOf(WindowId window, uintptr_t timer_id) const {
    std::vector<uint64_t> ticks;
    for (const Delivered &d : m_log) {
      if (d.window == window && d.message == kWmTimer && d.wparam == timer_id)
        ticks.push_back(d.tick);
    }
    return ticks;
  }

  ManualLoop m_loop;
  // Read from m_loop, so it must stay declared after it: members are initialized in declaration
  // order.
  const uint64_t m_start = m_loop.NowMs();
  std::vector<Delivered> m_log;
};

// ---- windows ---------------------------------------------------------------

TEST_F(ManualLoopTest, WindowTableLifecycle) {
  // An empty std::function is refused, and 0 is the id that stands for no window.
  EXPECT_EQ(m_loop.CreateWindow(WindowProc{}), 0u) << "a window needs a procedure";
  WindowId a = Recorder("QEL Startup");
  WindowId b = Recorder("QEL Startup");
  WindowId c = Recorder();
  EXPECT_NE(a, 0u);
  // Two windows carry this name, and the lookup gives the one made first. Once a is destroyed, the
  // same lookup further down gives b.
  EXPECT_EQ(m_loop.FindWindow("QEL Startup"), a);
  EXPECT_EQ(m_loop.FindWindow("nobody"), 0u);
  EXPECT_EQ(m_loop.FindWindow(""), 0u) << "unnamed windows are not found by an empty name";

  EXPECT_TRUE(m_loop.DestroyWindow(a));
  // A second destroy of the same id reports false instead of touching another window.
  EXPECT_FALSE(m_loop.DestroyWindow(a));
  EXPECT_FALSE(m_loop.IsWindow(a));
  EXPECT_TRUE(m_loop.IsWindow(c));
  EXPECT_EQ(m_loop.FindWindow("QEL Startup"), b);
  EXPECT_FALSE(m_loop.IsWindow(0));

  // Ids are never reused, so a stale id can never reach a newer window.
  WindowId d = Recorder();
  EXPECT_NE(d, a);
  EXPECT_FALSE(m_loop.PostMessage(a, kWmUser, 0, 0));
}

// ---- posted and sent messages ------------------------------------------------

TEST_F(ManualLoopTest, PostedMessagesArriveInOrderAcrossWindows) {
  WindowId a = Recorder();
  WindowId b = Recorder();
  // The targets alternate a, b, a, so a queue kept per window would show up as a wrong order. The
  // negative lparams check that the sign survives the trip.
  ASSERT_TRUE(m_loop.PostMessage(a, kWmUser + 1, 1, -1));
  ASSERT_TRUE(m_loop.PostMessage(b, kWmApp + 0x2A, 2, -2));
  ASSERT_TRUE(m_loop.PostMessage(a, kWmUser + 3, 3, -3));
  EXPECT_EQ(m_loop.PendingCount(), 3u);
  EXPECT_TRUE(m_log.empty()) << "nothing is delivered until the loop runs";

  EXPECT_EQ(m_loop.RunPending(), 3u);
  ASSERT_EQ(m_log.size(), 3u);
  EXPECT_EQ(m_log[0].window, a);
  EXPECT_EQ(m_log[0].message, kWmUser + 1);
  EXPECT_EQ(m_log[0].lparam, -1);
  EXPECT_EQ(m_log[1].window, b);
  EXPECT_EQ(m_log[1].wparam, 2u);
  EXPECT_EQ(m_log[2].message, kWmUser + 3);
  EXPECT_EQ(m_loop.RunPending(), 0u);
}

TEST_F(ManualLoopTest, MessagesPostedWhileDeliveringAreDeliveredInTheSameRun) {
  WindowId sink = Recorder();
  std::vector<WindowId> made;
  // Runs for wp 2, 1 and 0, posting to itself until wp reaches 0. It adds windows while one of the
  // loop's own procedures is running, so the window table must stand insertion during delivery.
  WindowId maker = m_loop.CreateWindow([&](WindowId self, uint32_t m, WParam wp, LParam) {
    // A procedure may create windows and post, even to itself.
    if (wp > 0)
      m_loop.PostMessage(self, m, wp - 1, 0);
    made.push_back(Recorder());
    m_loop.PostMessage(made.back(), kWmUser, wp, 0);
    m_loop.PostMessage(sink, kWmUser, wp, 0);
    return LResult{0};
  });
  m_loop.PostMessage(maker, kWmUser, 2, 0);
  // The maker runs 3 times, and each run posts once to a new window and once to the sink, which
  // makes 6 more. All 9 belong to this one call, since RunPending goes on until the queue is
  // empty.
  EXPECT_EQ(m_loop.RunPending(), 3u + 6u);
  EXPECT_EQ(made.size(), 3u);
  EXPECT_EQ(m_loop.PendingCount(), 0u);
}

TEST_F(ManualLoopTest, MessagesForAWindowDestroyedAfterPostingAreDropped) {
  WindowId gone = Recorder();
  WindowId kept = Recorder();
  m_loop.PostMessage(gone, kWmUser, 1, 0);
  m_loop.PostMessage(kept, kWmUser, 2, 0);
  m_loop.PostMessage(gone, kWmUser, 3, 0);
  m_loop.DestroyWindow(gone);
  // The return value counts messages that reached a window, so the two for the destroyed window
  // are left out although they had been queued.
  EXPECT_EQ(m_loop.RunPending(), 1u);
  ASSERT_EQ(m_log.size(), 1u);
  EXPECT_EQ(m_log[0].window, kept);
}

TEST_F(ManualLoopTest, DestroyingAWindowFromItsOwnProcedureIsSafe) {
  auto label = std::make_shared<std::string>("order bar");
  int calls = 0;
  std::string seen;
  WindowId self_destroying = m_loop.CreateWindow([&, label](WindowId self, uint32_t, WParam, LParam) {
    ++calls;
    m_loop.DestroyWindow(self);
    // The procedure and its captures must outlive the destroy it just did.
    seen = *label;
    return LResult{0};
  });
  // Drops the test's own reference, leaving the copy captured by the procedure as the one that
  // holds the string. Reading it after DestroyWindow works only if the loop keeps the procedure
  // alive until the call returns.
  label.reset();
  m_loop.SetTimer(self_destroying, 7, 100);
  m_loop.PostMessage(self_destroying, kWmUser, 0, 0);
  m_loop.PostMessage(self_destroying, kWmUser, 1, 0);
  // Delivers the queued posts before it moves the clock. The first one destroys the window, so the
  // second post and the timer due at 100 ms find nothing to call, and calls stays at 1.
  m_loop.AdvanceMs(1000);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(seen, "order bar");
  EXPECT_EQ(m_loop.TimerCount(), 0u);
  EXPECT_FALSE(m_loop.IsWindow(self_destroying));
}

TEST_F(ManualLoopTest, SendMessageOnTheLoopThreadCallsTheProcedureDirectly) {
  WindowId inner =
      m_loop.CreateWindow([](WindowId, uint32_t m, WParam wp, LParam lp) { return static_cast<LResult>(m + wp) + lp; });
  WindowId outer = m_loop.CreateWindow([&](WindowId, uint32_t, WParam wp, LParam) {
    // Sends from inside a procedure that is itself being sent to, so the inner call must finish
    // and hand back its value before the outer one returns.
    return m_loop.SendMessage(inner, kWmUser, wp, 1) * 2; // re-entrant send
  });
  EXPECT_EQ(m_loop.SendMessage(inner, kWmUser, 5, 10), static_cast<LResult>(kWmUser + 15));
  // The outer window passes on wparam 4 with lparam 1, the inner one answers kWmUser + 4 + 1, and
  // the outer one doubles that.
  EXPECT_EQ(m_loop.SendMessage(outer, 0, 4, 0), static_cast<LResult>((kWmUser + 5) * 2));
  EXPECT_EQ(m_loop.SendMessage(999, kWmUser, 0, 0), 0) << "unknown window";
  // Sends on the loop thread bypass the queue, so nothing is left to deliver.
  EXPECT_EQ(m_loop.PendingCount(), 0u);
}

// ---- timers ------------------------------------------------------------------

TEST_F(ManualLoopTest, TimersFireAtTheirPeriodsInDueOrder) {
  WindowId frame = Recorder();
  ASSERT_TRUE(m_loop.SetTimer(frame, 109, 250));
  ASSERT_TRUE(m_loop.SetTimer(frame, 112, 1000));
  ASSERT_TRUE(m_loop.SetTimer(frame, 111, 400));
  EXPECT_EQ(m_loop.AdvanceMs(999), 3u + 2u) << "250, 500, 750 and 400, 800";
  // Timer 111 last ticked at 800 and is next due at 1200, so it has no part in this step.
  EXPECT_EQ(m_loop.AdvanceMs(1), 2u) << "1000 for both 109 and 112";

  EXPECT_EQ(TicksOf(frame, 109), (std::vector<uint64_t>{250, 500, 750, 1000}));
  EXPECT_EQ(TicksOf(frame, 111), (std::vector<uint64_t>{400, 800}));
  EXPECT_EQ(TicksOf(frame, 112), (std::vector<uint64_t>{1000}));
  std::vector<WParam> order;
  for (const Delivered &d : m_log)
    order.push_back(d.wparam);
  // Timers due at the same tick fire in the order they were set.
  EXPECT_EQ(order, (std::vector<WParam>{109, 111, 109, 109, 111, 109, 112}));
  for (const Delivered &d : m_log)
    EXPECT_EQ(d.lparam, 0);
  EXPECT_EQ(m_loop.NowMs() - m_start, 1000u);
}

TEST_F(ManualLoopTest, SetTimerRefusesUnknownWindowsAndClampsPeriods) {
  WindowId w = Recorder();
  EXPECT_FALSE(m_loop.SetTimer(12345, 1, 100));
  EXPECT_FALSE(m_loop.KillTimer(w, 1));
  // A period of 0 is raised to kTimerMinimumMs. Three ticks in 35 ms hold for a minimum of 9 to 11
  // ms: three periods must fit and a fourth must not.
  ASSERT_TRUE(m_loop.SetTimer(w, 1, 0));
  m_loop.AdvanceMs(35);
  EXPECT_EQ(TicksOf(w, 1), (std::vector<uint64_t>{kTimerMinimumMs, 2 * kTimerMinimumMs, 3 * kTimerMinimumMs}));
}

TEST_F(ManualLoopTest, SetTimerOnARunningIdRestartsItWithTheNewPeriod) {
  WindowId w = Recorder();
  m_loop.SetTimer(w, 124, 250);
  m_loop.AdvanceMs(200);
  // Set at 200 ms, the timer drops its old due time of 250 and counts a full new period from now:
  // 300, then 400. The next one, 500, lies past the end at 450.
  m_loop.SetTimer(w, 124, 100);
  m_loop.AdvanceMs(250);
  EXPECT_EQ(TicksOf(w, 124), (std::vector<uint64_t>{300, 400}));
  // Setting a running id replaces the timer and does not add a second one.
  EXPECT_EQ(m_loop.TimerCount(), 1u);
}

TEST_F(ManualLoopTest, KillTimerInsideAHandlerStopsItAtOnce) {
  int own_ticks = 0;
  int other_ticks = 0;
  WindowId w = 0;
  w = m_loop.CreateWindow([&](WindowId self, uint32_t m, WParam id, LParam) {
    if (m != kWmTimer)
      return LResult{0};
    // The id test comes first, so own_ticks counts timer 1 alone. Its third tick falls at 300 ms,
    // which is also the first due time of timer 2.
    if (id == 1 && ++own_ticks == 3) {
      m_loop.KillTimer(self, 1);
      m_loop.KillTimer(self, 2); // due at this same tick, must not fire
    }
    if (id == 2)
      ++other_ticks;
    return LResult{0};
  });
  m_loop.SetTimer(w, 1, 100);
  // Must be set after timer 1. Both are due at 300 ms and ties go by set order, so timer 1 gets to
  // kill this one first; the other way round it would tick once.
  m_loop.SetTimer(w, 2, 300);
  m_loop.AdvanceMs(2000);
  EXPECT_EQ(own_ticks, 3);
  EXPECT_EQ(other_ticks, 0);
  EXPECT_EQ(m_loop.TimerCount(), 0u);
}

TEST_F(ManualLoopTest, MessagesPostedByATimerHandlerArriveBeforeTheNextTick) {
  WindowId sink = Recorder();
  WindowId ticker = m_loop.CreateWindow([&](WindowId, uint32_t m, WParam, LParam) {
    if (m == kWmTimer)
      m_loop.PostMessage(sink, kWmUser, 0, 0);
    return LResult{0};
  });
  m_loop.SetTimer(ticker, 1, 100);
  m_loop.SetTimer(sink, 2, 150);
  // The ticker fires at 100 and 200, the sink's timer at 150. A post logged at 100 was delivered
  // before the clock moved to 150, and the post from the last tick still arrives within this call.
  m_loop.AdvanceMs(200);
  std::vector<std::pair<uint32_t, uint64_t>> seen;
  for (const Delivered &d : m_log)
    seen.emplace_back(d.message, d.tick);
  EXPECT_EQ(seen, (std::vector<std::pair<uint32_t, uint64_t>>{{kWmUser, 100}, {kWmTimer, 150}, {kWmUser, 200}}));
}

TEST_F(ManualLoopTest, ASlowHandlerGetsOneTickNotABacklog) {
  int ticks = 0;
  WindowId w = m_loop.CreateWindow([&](WindowId, uint32_t m, WParam, LParam) {
    // The first tick moves the virtual clock itself, which is how a test plays a handler that
    // takes long.
    if (m == kWmTimer && ++ticks == 1)
      m_loop.VirtualClock().AdvanceMs(550); // busy for 5.5 periods
    return LResult{0};
  });
  m_loop.SetTimer(w, 1, 100);
  m_loop.AdvanceMs(100);
  EXPECT_EQ(ticks, 1);
  // The tick came at 100 and the handler added 550. AdvanceMs had a target of 100 and leaves a
  // clock that is already past it alone.
  EXPECT_EQ(m_loop.NowMs() - m_start, 650u);
  EXPECT_EQ(m_loop.FireDueTimers(), 1u) << "one tick for all the periods missed";
  EXPECT_EQ(ticks, 2);
  // After a late tick the next one is a full period from now, at 750, not at 700 where the
  // original rhythm would have put it.
  EXPECT_EQ(m_loop.NextDueMs(), m_loop.NowMs() + 100);
}

TEST_F(ManualLoopTest, DestroyWindowRemovesItsTimers) {
  WindowId a = Recorder();
  WindowId b = Recorder();
  m_loop.SetTimer(a, 1, 100);
  m_loop.SetTimer(b, 1, 100);
  m_loop.DestroyWindow(a);
  m_loop.AdvanceMs(100);
  // Both timers were due at 100 ms, so the single entry must come from b.
  ASSERT_EQ(m_log.size(), 1u);
  EXPECT_EQ(m_log[0].window, b);
}

// The timer table as a sequence of ticks: which timer fires first (earliest
// due, then the order it was set in) after timers are set, set again, killed
// or lose their window, also from inside a tick, and after a late loop. The
// loop finds the next due timer apart from the table that holds them, so each
// case also checks what is left: the next due time and the count.
struct TimerAction {
  enum Kind { kSet, kKill, kDestroyWindow } kind;
  int window; // index into the case's three windows
  // Ignored by kDestroyWindow, which acts on the window with all its timers.
  uintptr_t id;
  // Read for kSet only; rows with another kind write 0 here.
  uint32_t period_ms;
};
// An action a window's procedure takes at one of its own ticks.
struct TimerReaction {
  int window;
  uintptr_t id;
  // Compared for equality with the tick's time, in ms since the fixture's start. If no tick of
  // that timer falls on exactly this value, the reaction does not run.
  uint64_t at_ms;
  TimerAction action;
};
// A tick, expected or observed. The defaulted equality lets a whole sequence be compared in one
// expectation, so a wrong order, a missing tick and an extra tick all fail it.
struct TimerTick {
  uint64_t at_ms;
  int window;
  uintptr_t id;
  bool operator==(const TimerTick &) const = default;
};
// GoogleTest finds this by argument-dependent lookup and uses it in failure messages, so it must
// stay in the namespace of TimerTick.
void PrintTo(const TimerTick &t, std::ostream *os) {
  *os << "{" << t.at_ms << " ms, w" << t.window << ", #" << t.id << "}";
}

struct TimerTableCase {
  const char *name;
  std::vector<TimerAction> start; // at 0 ms
  std::vector<TimerReaction> reactions;
  uint64_t late_ms; // the loop first wakes this late and fires one round
  // Virtual time that passes after the late round, if there is one: with late_ms 250 and 100 here,
  // the case ends at 350 ms.
  uint64_t advance_ms;
  std::vector<TimerTick> ticks;
  // Offset from the fixture's start, like the other times; empty when no timer is left.
  std::optional<uint64_t> next_due_ms;
  size_t timers_left;
};

constexpr auto kSet = TimerAction::kSet;
constexpr auto kKill = TimerAction::kKill;
constexpr auto kDestroy = TimerAction::kDestroyWindow;

// A timer keeps its place in the set order when it is rearmed by a tick. In the first row timer 3
// ticks at 50 and is due again at 100 together with 7 and 2; it fires between them, because it was
// set between them. Setting an id again is different: it moves to the end, so in the second row
// timer 1 follows timer 2 although it was first set before it.
const TimerTableCase kTimerTableCases[] = {
    {"SameDueTimeGoesBySetOrder",
     {{kSet, 0, 7, 100}, {kSet, 1, 3, 50}, {kSet, 0, 2, 100}},
     {},
     0,
     200,
     {{50, 1, 3}, {100, 0, 7}, {100, 1, 3}, {100, 0, 2}, {150, 1, 3}, {200, 0, 7}, {200, 1, 3}, {200, 0, 2}},
     250,
     3},
    {"SetAgainReplacesWithANewDueTimeAndALaterPlace",
     {{kSet, 0, 1, 300}, {kSet, 0, 2, 100}, {kSet, 0, 1, 100}},
     {},
     0,
     300,
     {{100, 0, 2}, {100, 0, 1}, {200, 0, 2}, {200, 0, 1}, {300, 0, 2}, {300, 0, 1}},
     400,
     2},
    {"SetAgainFromItsOwnTick",
     {{kSet, 0, 1, 100}, {kSet, 0, 2, 100}},
     {{0, 1, 100, {kSet, 0, 1, 250}}},
     0,
     600,
     {{100, 0, 1},
      {100, 0, 2},
      {200, 0, 2},
      {300, 0, 2},
      {350, 0, 1},
      {400, 0, 2},
      {500, 0, 2},
      {600, 0, 2},
      {600, 0, 1}},
     700,
     2},
    {"KilledInItsOwnTickWithATimerDueAtOnce",
     {{kSet, 0, 1, 100}, {kSet, 1, 2, 100}, {kSet, 0, 3, 150}},
     {{0, 1, 100, {kKill, 0, 1, 0}}, {0, 1, 100, {kKill, 1, 2, 0}}},
     0,
     300,
     {{100, 0, 1}, {150, 0, 3}, {300, 0, 3}},
     450,
     1},
    {"KilledAndSetAgainFromAnotherTick",
     {{kSet, 0, 1, 100}, {kSet, 0, 2, 100}},
     {{0, 1, 100, {kKill, 0, 2, 0}}, {0, 1, 100, {kSet, 0, 2, 50}}},
     0,
     200,
     {{100, 0, 1}, {150, 0, 2}, {200, 0, 1}, {200, 0, 2}},
     250,
     2},
    {"AWindowDestroyedFromATickTakesItsTimersDueAtOnce",
     {{kSet, 0, 1, 100}, {kSet, 1, 1, 100}, {kSet, 1, 2, 100}, {kSet, 2, 1, 100}},
     {{0, 1, 100, {kDestroy, 1, 0, 0}}},
     0,
     200,
     {{100, 0, 1}, {100, 2, 1}, {200, 0, 1}, {200, 2, 1}},
     300,
     2},
    {"ALateLoopFiresOverdueTimersByDueTimeThenBackOnThePeriod",
     {{kSet, 0, 1, 100}, {kSet, 1, 2, 30}},
     {},
     250,
     100,
     {{250, 1, 2}, {250, 0, 1}, {280, 1, 2}, {310, 1, 2}, {340, 1, 2}, {350, 0, 1}},
     370,
     2},
    {"TheLastTimerKilled",
     {{kSet, 0, 1, 100}},
     {{0, 1, 200, {kKill, 0, 1, 0}}},
     0,
     500,
     {{100, 0, 1}, {200, 0, 1}},
     std::nullopt,
     0},
};

// Replays one row of the table. m_windows turns the row's window indexes into ids, Apply carries
// out actions both before time starts and from inside ticks, and m_ticks collects what fired for
// comparison with the row.
class TimerTableTest : public ManualLoopTest, public ::testing::WithParamInterface<TimerTableCase> {
protected:
  // Must return void, because the ASSERT macros leave the function with a plain return. Such a
  // failure ends Apply but not its caller, so the test goes on and is still marked failed.
  void Apply(const TimerAction &a) {
    const WindowId w = m_windows[static_cast<size_t>(a.window)];
    switch (a.kind) {
    case TimerAction::kSet:
      // Also reached from inside a tick of the same timer. In SetAgainFromItsOwnTick, timer 1 is
      // set to 250 at 100 ms and so ticks at 350 and 600; at 600 it comes after timer 2, since the
      // new set gave it a later place.
      ASSERT_TRUE(m_loop.SetTimer(w, a.id, a.period_ms));
      break;
    case TimerAction::kKill:
      ASSERT_TRUE(m_loop.KillTimer(w, a.id));
      break;
    case TimerAction::kDestroyWindow:
      ASSERT_TRUE(m_loop.DestroyWindow(w));
      break;
    }
  }

  std::vector<WindowId> m_windows;
  std::vector<TimerTick> m_ticks;
};

TEST_P(TimerTableTest, TicksComeInDueOrder) {
  const TimerTableCase &c = GetParam();
  // All three windows exist before the first action, since a reaction of one window may name
  // another. The push order makes the index in a row match the position in m_windows.
  for (int index = 0; index < 3; ++index) {
    // The index is captured by value because the loop variable is gone by the time a tick arrives;
    // the row itself outlives the test body and can be held by reference.
    m_windows.push_back(m_loop.CreateWindow([this, index, &c](WindowId, uint32_t m, WParam id, LParam) {
      if (m != kWmTimer)
        return LResult{0};
      const uint64_t at = m_loop.NowMs() - m_start;
      m_ticks.push_back(TimerTick{at, index, id});
      // Matching reactions run in table order after the tick is logged, so one tick can do several
      // things. In KilledAndSetAgainFromAnotherTick, timer 1 at 100 ms kills timer 2 and sets it
      // again with period 50, so timer 2 skips 100 and ticks at 150.
      for (const TimerReaction &r : c.reactions) {
        if (r.window == index && r.id == id && r.at_ms == at)
          Apply(r.action);
      }
      return LResult{0};
    }));
  }
  for (const TimerAction &a : c.start)
    Apply(a);
  // Moving the clock directly is what makes timers overdue; AdvanceMs would stop at each due time
  // instead. With periods 100 and 30 and a wake at 250, the timer due at 30 fires before the one
  // due at 100, once each, and they are then due at 350 and 280.
  if (c.late_ms > 0) {
    m_loop.VirtualClock().AdvanceMs(c.late_ms);
    m_loop.FireDueTimers();
  }
  m_loop.AdvanceMs(c.advance_ms);

  EXPECT_EQ(m_ticks, c.ticks);
  // NextDueMs gives absolute clock time while the row holds an offset, so the start is added. With
  // no timers left both sides are empty.
  EXPECT_EQ(m_loop.NextDueMs(), c.next_due_ms ? std::optional<uint64_t>(m_start + *c.next_due_ms) : std::nullopt);
  EXPECT_EQ(m_loop.TimerCount(), c.timers_left);
}

// The row's name becomes part of the test's name, so names must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, TimerTableTest, ::testing::ValuesIn(kTimerTableCases),
                         [](const auto &c) { return std::string(c.param.name); });

// ---- faults --------------------------------------------------------------------

TEST_F(ManualLoopTest, ThrowingHandlersAreSwallowedAndReported) {
  std::vector<LoopFault> faults;
  // Records the fault first and throws afterwards, so the test still sees each report while the
  // loop has to swallow the second exception as well.
  m_loop.SetFaultHandler([&](const LoopFault &f) {
    faults.push_back(f);
    throw std::runtime_error("a broken fault handler is ignored too");
  });
  WindowId bad = m_loop.CreateWindow([](WindowId, uint32_t m, WParam, LParam) -> LResult {
    // An int has no what() to read, so the two timer faults are reported with the text for an
    // unknown exception.
    if (m == kWmTimer)
      throw 42;
    throw std::runtime_error("bad order text");
  });
  WindowId good = Recorder();
  m_loop.PostMessage(bad, kWmUser, 0, 0);
  m_loop.PostMessage(good, kWmUser, 0, 0);
  // The send runs at once while both posts still wait in the queue. That is why the first fault is
  // this message, although the post to the same window was made earlier. A throwing procedure
  // answers 0.
  EXPECT_EQ(m_loop.SendMessage(bad, kWmUser + 1, 0, 0), 0);
  m_loop.SetTimer(bad, 3, 100);
  // Delivers the two posts first, then ticks at 100 and 200, so the faults come in the order send,
  // post, tick, tick.
  m_loop.AdvanceMs(200);

  EXPECT_EQ(m_log.size(), 1u) << "the loop went on after the throw";
  EXPECT_EQ(m_loop.FaultCount(), 4u) << "send, post, two timer ticks";
  ASSERT_EQ(faults.size(), 4u);
  EXPECT_EQ(faults[0].window, bad);
  EXPECT_EQ(faults[0].message, kWmUser + 1);
  EXPECT_EQ(faults[0].what, "bad order text");
  EXPECT_EQ(faults[2].message, kWmTimer);
  EXPECT_EQ(faults[2].what, "unknown exception");
}

// ---- threads -------------------------------------------------------------------

TEST_F(ManualLoopTest, PostsFromWorkerThreadsAreDeliveredOnceInPerThreadOrder) {
  constexpr int kThreads = 4;
  constexpr int kPerThread = 500;
  std::map<WParam, int> count;
  std::vector<std::vector<int>> order(kThreads);
  // The map and vectors need no lock: the workers only post, and this procedure runs on the loop
  // thread inside RunPending.
  WindowId w = m_loop.CreateWindow([&](WindowId, uint32_t, WParam wp, LParam lp) {
    ++count[wp];
    // wparam holds thread * 500 + index, so 1203 is post 203 of thread 2. The remainder gives back
    // the index, and lparam names the thread.
    order[static_cast<size_t>(lp)].push_back(static_cast<int>(wp % kPerThread));
    return LResult{0};
  });
  std::vector<std::thread> workers;
  for (int t = 0; t < kThreads; ++t) {
    workers.emplace_back([&, t] {
      for (int i = 0; i < kPerThread; ++i)
        m_loop.PostMessage(w, kWmApp, static_cast<WParam>(t * kPerThread + i), t);
    });
  }
  // With the workers finished, all 2000 posts are queued, so a single RunPending must account for
  // each of them.
  for (auto &th : workers)
    th.join();
  EXPECT_EQ(m_loop.RunPending(), static_cast<size_t>(kThreads * kPerThread));
  EXPECT_EQ(count.size(), static_cast<size_t>(kThreads * kPerThread));
  for (const auto &[wp, n] : count)
    EXPECT_EQ(n, 1) << wp;
  for (const auto &seq : order) {
    ASSERT_EQ(seq.size(), static_cast<size_t>(kPerThread));
    for (int i = 0; i < kPerThread; ++i)
      ASSERT_EQ(seq[static_cast<size_t>(i)], i);
  }
}

TEST_F(ManualLoopTest, RunWakesForPostsFromWorkerThreads) {
  constexpr int kThreads = 4;
  constexpr int kPerThread = 250;
  constexpr uint32_t kDone = kWmUser + 99;
  int delivered = 0;
  WindowId w = m_loop.CreateWindow([&](WindowId, uint32_t m, WParam, LParam) {
    // The exit code carries the number of messages seen so far, which lets the test compare it
    // with what Run returns.
    if (m == kDone)
      m_loop.Quit(delivered);
    else
      ++delivered;
    return LResult{0};
  });
  // Run occupies the test's thread, so another thread has to start the workers, join them and post
  // the last message. Joining first is what puts kDone behind their posts in the queue.
  std::thread feeder([&] {
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t) {
      workers.emplace_back([&] {
        for (int i = 0; i < kPerThread; ++i)
          m_loop.PostMessage(w, kWmUser, 0, 0);
      });
    }
    for (auto &th : workers)
      th.join();
    m_loop.PostMessage(w, kDone, 0, 0); // after everything else, by FIFO
  });
  const int code = m_loop.Run();
  feeder.join();
  EXPECT_EQ(code, kThreads * kPerThread);
}

TEST_F(ManualLoopTest, SendMessageFromAWorkerRunsOnTheLoopThread) {
  const std::thread::id loop_thread = std::this_thread::get_id();
  std::thread::id ran_on;
  WindowId w = m_loop.CreateWindow([&](WindowId, uint32_t, WParam wp, LParam) {
    ran_on = std::this_thread::get_id();
    return static_cast<LResult>(wp * 2);
  });
  // The procedure answers 42, so -1 can stand for no answer yet. It is atomic because the worker
  // writes it while the loop thread keeps reading it in RunUntil.
  std::atomic<LResult> result{-1};
  std::thread worker([&] { result = m_loop.SendMessage(w, kWmApp, 21, 0); });
  // The worker stays blocked in SendMessage until the loop delivers its message, so the loop must
  // run before the join; joining first would wait forever.
  EXPECT_TRUE(m_loop.RunUntil([&] { return result.load() != -1; }, 5000));
  worker.join();
  EXPECT_EQ(result.load(), 42);
  EXPECT_EQ(ran_on, loop_thread);
}

TEST_F(ManualLoopTest, AWorkerSendingToAWindowThatDiesIsReleasedWithZero) {
  WindowId w = Recorder();
  std::atomic<LResult> result{-1};
  std::thread worker([&] { result = m_loop.SendMessage(w, kWmApp, 1, 0); });
  // Waits until the worker's message is in the queue, without running the loop. Destroying the
  // window earlier would test a send to an unknown window instead of a sender already waiting.
  while (m_loop.PendingCount() == 0)
    std::this_thread::yield();
  m_loop.DestroyWindow(w);
  // The loop is not run again before this join, so DestroyWindow itself has to release the waiting
  // sender.
  worker.join();
  EXPECT_EQ(result.load(), 0);
  EXPECT_TRUE(m_log.empty());
}

// ---- sockets -------------------------------------------------------------------

class SocketPair {
public:
  // A connected, non-blocking pair, so a callback that reads too often gets an error and does not
  // hang the test. EXPECT is used because ASSERT cannot return from a constructor.
  SocketPair() { EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, m_fds), 0); }
  ~SocketPair() {
    for (int fd : m_fds) {
      if (fd >= 0)
        close(fd);
    }
  }
  int ours() const { return m_fds[0]; }
  int peer() const { return m_fds[1]; }
  void CloseOurs() { Close(0); }
  void ClosePeer() { Close(1); }

private:
  // Marks the slot as closed, since the system may hand the same number to a new descriptor and
  // the destructor must not close that one. Afterwards ours() or peer() gives -1, so a test that
  // still needs the number copies it first.
  void Close(int i) {
    close(m_fds[i]);
    m_fds[i] = -1;
  }

  int m_fds[2] = {-1, -1};
};

TEST_F(ManualLoopTest, SocketWatchReportsReadinessWhileItLasts) {
  SocketPair pair;
  std::vector<uint32_t> events;
  std::string received;
  ASSERT_TRUE(m_loop.WatchSocket(pair.ours(), kSocketReadable, [&](int fd, uint32_t ev) {
    events.push_back(ev);
    char buf[64];
    // Takes all waiting bytes in one read. Readiness lasts as long as data does, so leaving some
    // behind would bring the callback again at the next poll.
    ssize_t n = read(fd, buf, sizeof buf);
    if (n > 0)
      received.append(buf, static_cast<size_t>(n));
  }));
  EXPECT_EQ(m_loop.PollSockets(0), 0u) << "nothing to read yet";
  ASSERT_EQ(write(pair.peer(), "SYNC 7", 6), 6);
  // The timeout is an upper bound: the data is already there, so the poll returns at once.
  EXPECT_EQ(m_loop.PollSockets(1000), 1u);
  EXPECT_EQ(received, "SYNC 7");
  EXPECT_EQ(events, (std::vector<uint32_t>{kSocketReadable}));
  EXPECT_EQ(m_loop.PollSockets(0), 0u) << "drained";

  // The peer's close is readiness too: the owner's read sees the end.
  pair.ClosePeer();
  EXPECT_EQ(m_loop.PollSockets(1000), 1u);
}

// Spins until the thread's CPU clock has moved by at least ns.
void BurnThreadCpu(uint64_t ns) {
  // CPU time of the calling thread, not wall time, so time the thread spends waiting for a
  // processor does not count as burned.
  auto now = [] {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<uint64_t>(t.tv_sec) * 1'000'000'000u + static_cast<uint64_t>(t.tv_nsec);
  };
  const uint64_t start = now();
  while (now() - start < ns) {
  }
}

TEST_F(ManualLoopTest, CpuTimeGoesToTheOwnerOfWhatRunsAndWhatItMakes) {
  constexpr int kPeer = 1;
  constexpr uint64_t kBurnNs = 20'000'000;
  m_loop.SetOwnerCpuMetering(true);
  SocketPair pair;
  WindowId made = 0;
  WindowId peerWindow = 0;
  {
    // What is made while this scope stands belongs to the peer: the socket watch and peerWindow.
    // The window called ours is made after it ends and is charged to owner 0.
    ScopedLoopOwner peer(m_loop, kPeer);
    // The peer's socket callback makes a window: the window is the peer's too.
    ASSERT_TRUE(m_loop.WatchSocket(pair.ours(), kSocketReadable, [&](int fd, uint32_t) {
      char buf[8];
      EXPECT_GT(read(fd, buf, sizeof buf), 0);
      // Runs later, from PollSockets, when the scope above is long gone. The window still goes to
      // the peer, because the callback making it runs as the peer.
      made = m_loop.CreateWindow([](WindowId, uint32_t, WParam, LParam) {
        BurnThreadCpu(kBurnNs);
        return LResult{0};
      });
    }));
    peerWindow = m_loop.CreateWindow([](WindowId, uint32_t, WParam, LParam) { return LResult{0}; });
  }
  const WindowId ours = m_loop.CreateWindow([&](WindowId, uint32_t, WParam, LParam) {
    BurnThreadCpu(kBurnNs);
    // A send to the peer from inside the program's procedure runs as the
    // peer and comes back to the program.
    m_loop.SendMessage(peerWindow, kWmUser, 0, 0);
    BurnThreadCpu(kBurnNs);
    return LResult{0};
  });
  ASSERT_EQ(write(pair.peer(), "x", 1), 1);
  ASSERT_EQ(m_loop.PollSockets(1000), 1u);
  ASSERT_NE(made, 0u);
  // Taken after the socket callback has run, so the difference below holds the cost of one
  // delivery to the new window: at least 20 ms, or 0.02 s.
  const double peerBefore = m_loop.OwnerCpuSeconds(kPeer);
  m_loop.PostMessage(made, kWmUser, 0, 0);
  m_loop.RunPending();
  const double peerBurn = m_loop.OwnerCpuSeconds(kPeer) - peerBefore;
  EXPECT_GE(peerBurn, kBurnNs / 1e9);
  const double programBefore = m_loop.OwnerCpuSeconds(0);
  m_loop.PostMessage(ours, kWmUser, 0, 0);
  m_loop.RunPending();
  // One burn comes before the nested send and one after it, 40 ms in all. The second reaches owner
  // 0 only if ownership was switched back when the send returned.
  EXPECT_GE(m_loop.OwnerCpuSeconds(0) - programBefore, 2 * kBurnNs / 1e9);
  // The program's burns are not the peer's (its send to the peer burns nothing).
  EXPECT_LT(m_loop.OwnerCpuSeconds(kPeer) - peerBefore, peerBurn + kBurnNs / 1e9);
  m_loop.SetOwnerCpuMetering(false);
  m_loop.UnwatchSocket(pair.ours());
  m_loop.DestroyWindow(made);
  m_loop.DestroyWindow(peerWindow);
  m_loop.DestroyWindow(ours);
}

TEST_F(ManualLoopTest, SocketWatchCanBeReplacedAndRemovedFromItsCallback) {
  SocketPair pair;
  int writable_calls = 0;
  int readable_calls = 0;
  ASSERT_TRUE(m_loop.WatchSocket(pair.ours(), kSocketReadable | kSocketWritable, [&](int fd, uint32_t ev) {
    EXPECT_EQ(ev, kSocketWritable) << "only what is ready and watched";
    ++writable_calls;
    // Connected: from now on only reads matter.
    m_loop.WatchSocket(fd, kSocketReadable, [&](int fd2, uint32_t) {
      ++readable_calls;
      m_loop.UnwatchSocket(fd2);
    });
  }));
  // A fresh pair has room to write and nothing to read, so the callback sees the writable bit
  // alone. It then replaces the very watch that is calling it.
  EXPECT_EQ(m_loop.PollSockets(0), 1u);
  EXPECT_EQ(m_loop.PollSockets(0), 0u) << "no longer watched for writing";
  // The second WatchSocket call replaced the event mask and did not add to it, so the writable bit
  // is gone.
  EXPECT_EQ(m_loop.WatchedEvents(pair.ours()), static_cast<uint32_t>(kSocketReadable));

  ASSERT_EQ(write(pair.peer(), "x", 1), 1);
  EXPECT_EQ(m_loop.PollSockets(1000), 1u);
  EXPECT_EQ(m_loop.PollSockets(0), 0u) << "unwatched, though still readable";
  EXPECT_EQ(writable_calls, 1);
  EXPECT_EQ(readable_calls, 1);
  EXPECT_EQ(m_loop.WatchedEvents(pair.ours()), 0u);
}

TEST_F(ManualLoopTest, SocketWatchArgumentsAndClosedDescriptors) {
  SocketPair pair;
  auto noop = [](int, uint32_t) {};
  EXPECT_FALSE(m_loop.WatchSocket(-1, kSocketReadable, noop));
  EXPECT_FALSE(m_loop.WatchSocket(pair.ours(), kSocketReadable, SocketCallback{}));
  ASSERT_TRUE(m_loop.WatchSocket(pair.ours(), kSocketWritable, noop));
  // With no events the call succeeds by removing the watch that stood, which the next line
  // confirms.
  EXPECT_TRUE(m_loop.WatchSocket(pair.ours(), 0, noop)) << "no events means no watch";
  EXPECT_EQ(m_loop.WatchedEvents(pair.ours()), 0u);

  // A descriptor closed without unwatching must not make the loop spin.
  const int fd = pair.ours();
  ASSERT_TRUE(m_loop.WatchSocket(fd, kSocketReadable, noop));
  // poll marks a closed descriptor with POLLNVAL, and the loop then drops its watch without
  // calling back. Hence the count of 0 and the empty event mask below.
  pair.CloseOurs();
  EXPECT_EQ(m_loop.PollSockets(0), 0u);
  EXPECT_EQ(m_loop.WatchedEvents(fd), 0u);
}

TEST_F(ManualLoopTest, AThrowingSocketCallbackIsReported) {
  SocketPair pair;
  std::vector<LoopFault> faults;
  m_loop.SetFaultHandler([&](const LoopFault &f) { faults.push_back(f); });
  m_loop.WatchSocket(pair.ours(), kSocketWritable, [](int, uint32_t) { throw std::runtime_error("send ring full"); });
  // A callback that throws was still called, so it counts.
  EXPECT_EQ(m_loop.PollSockets(0), 1u);
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_EQ(faults[0].fd, pair.ours());
  // A socket fault names the descriptor and leaves the window at 0, which is no window's id.
  EXPECT_EQ(faults[0].window, 0u);
  EXPECT_EQ(faults[0].what, "send ring full");
}

// ---- running -------------------------------------------------------------------

TEST_F(ManualLoopTest, QuitEndsRunWithItsCode) {
  WindowId w = m_loop.CreateWindow([&](WindowId, uint32_t, WParam wp, LParam) {
    m_loop.Quit(static_cast<int>(wp));
    return LResult{0};
  });
  m_loop.PostMessage(w, kWmUser, 5, 0);
  EXPECT_EQ(m_loop.Run(), 5);

  // The request waits in the loop's flag, and Run checks that flag before its first round, so it
  // returns 3 without delivering anything. Leaving the outermost Run clears the flag, so the next
  // Run starts fresh.
  m_loop.Quit(3); // before Run, like a quit message already queued
  EXPECT_EQ(m_loop.Run(), 3);

  // Either order works: a Quit that comes first is remembered, and one that comes while Run sleeps
  // in poll wakes it through the event descriptor.
  std::thread quitter([&] { m_loop.Quit(9); });
  EXPECT_EQ(m_loop.Run(), 9);
  quitter.join();
}

TEST_F(ManualLoopTest, QuitInsideANestedRunEndsBothRuns) {
  std::vector<int> inner_codes;
  WindowId w = m_loop.CreateWindow([&](WindowId self, uint32_t m, WParam, LParam) {
    if (m == kWmUser) {
      // Posted before the inner Run starts, since that Run is what has to deliver it; the message
      // makes the inner loop quit.
      m_loop.PostMessage(self, kWmUser + 1, 0, 0);
      // The inner Run returns 2 but leaves the quit request standing, as the run depth only falls
      // from 2 to 1. The outer Run finds it after this procedure returns and ends with the same
      // code.
      inner_codes.push_back(m_loop.Run()); // a modal loop
    } else {
      m_loop.Quit(2);
    }
    return LResult{0};
  });
  m_loop.PostMessage(w, kWmUser, 0, 0);
  EXPECT_EQ(m_loop.Run(), 2);
  EXPECT_EQ(inner_codes, (std::vector<int>{2}));
  m_loop.PostMessage(w, kWmUser + 1, 0, 0);
  EXPECT_EQ(m_loop.Run(), 2) << "the quit was spent by the outer Run";
  // The last message goes straight to the quitting branch, so no further nested Run was entered.
  EXPECT_EQ(inner_codes.size(), 1u);
}

TEST_F(ManualLoopTest, RunFiresTimersDueAtTheCurrentVirtualTime) {
  WindowId w = m_loop.CreateWindow([&](WindowId, uint32_t m, WParam, LParam) {
    if (m == kWmTimer)
      m_loop.Quit(1);
    return LResult{0};
  });
  m_loop.SetTimer(w, 1, 100);
  // Makes the timer due without firing it. Run does not move the virtual clock, so without this
  // step the timer would not come due and Run would not end.
  m_loop.VirtualClock().AdvanceMs(100);
  EXPECT_EQ(m_loop.Run(), 1);
}

TEST_F(ManualLoopTest, RunUntilStopsWhenDoneOrOutOfVirtualTime) {
  int ticks = 0;
  WindowId w = m_loop.CreateWindow([&](WindowId, uint32_t m, WParam, LParam) {
    if (m == kWmTimer)
      ++ticks;
    return LResult{0};
  });
  m_loop.SetTimer(w, 1, 250);
  // The fourth tick of a 250 ms timer falls at 1000. Steps of 50 land exactly there, so the
  // condition is seen with the clock still at 1000.
  EXPECT_TRUE(m_loop.RunUntil([&] { return ticks == 4; }, 5000, 50));
  EXPECT_EQ(m_loop.NowMs() - m_start, 1000u);

  // The budget of 330 is spent as six steps of 50 and a last one cut to 30. It covers the tick at
  // 1250 but not the one at 1500.
  EXPECT_FALSE(m_loop.RunUntil([&] { return ticks == 100; }, 330, 50));
  EXPECT_EQ(m_loop.NowMs() - m_start, 1330u) << "exactly the budget";
  EXPECT_EQ(ticks, 5);

  // The condition is tested before the time limit, so even a budget of 0 succeeds when it already
  // holds.
  EXPECT_TRUE(m_loop.RunUntil([] { return true; }, 0));
}

// A helper thread standing for a host lookup works in real time and rings its
// descriptor when done; virtual time must not run ahead of it, however slow.
TEST_F(ManualLoopTest, VirtualTimeWaitsForRealWork) {
  const int fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  ASSERT_GE(fd, 0);
  std::vector<uint64_t> answered_at;
  // Called once for each half of the test, because the callback removes its own watch.
  const auto watch = [&] {
    m_loop.WatchSocket(fd, kSocketReadable | kSocketRealWork, [&](int f, uint32_t) {
      uint64_t count = 0;
      [[maybe_unused]] ssize_t n = read(f, &count, sizeof count);
      // Removing the watch is what tells the loop that the helper is finished. If it stayed,
      // HasRealWork would remain true and waiting for real work would run into its 10 second
      // limit.
      m_loop.UnwatchSocket(f);
      answered_at.push_back(m_loop.NowMs());
    });
  };
  const auto ring_later = [fd] {
    return std::thread([fd] {
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
      const uint64_t one = 1;
      [[maybe_unused]] ssize_t n = write(fd, &one, sizeof one);
    });
  };
  EXPECT_TRUE(m_loop.HasRealWork() == false);
  watch();
  EXPECT_TRUE(m_loop.HasRealWork());
  std::thread helper = ring_later();
  // 150 ms of real polling would have spent this budget many times over.
  EXPECT_TRUE(m_loop.RunUntil([&] { return !answered_at.empty(); }, 100));
  helper.join();
  ASSERT_EQ(answered_at.size(), 1u);
  // The clock still stands at its start although some 150 ms of real time went by, more than the
  // whole virtual budget of 100.
  EXPECT_EQ(answered_at[0], m_start);
  EXPECT_FALSE(m_loop.HasRealWork());

  // AdvanceMs, too, hears the answer before it moves the clock.
  watch();
  // The earlier thread was joined, which this assignment needs: assigning over a thread that is
  // still joinable ends the program.
  helper = ring_later();
  m_loop.AdvanceMs(50);
  helper.join();
  ASSERT_EQ(answered_at.size(), 2u);
  EXPECT_EQ(answered_at[1], m_start);
  // The full 50 ms were added after the answer arrived, so waiting for the helper cost no virtual
  // time.
  EXPECT_EQ(m_loop.NowMs() - m_start, 50u);
  // Closed only after both helpers are joined, since each of them writes to this descriptor.
  close(fd);
}

TEST_F(ManualLoopTest, RealWorkStandsWhileAMarkedWatchDoes) {
  // Virtual time stalls while the loop believes a helper is at work, so the
  // mark must follow whichever watch of a descriptor stands, however it ends.
  SocketPair a;
  SocketPair b;
  auto noop = [](int, uint32_t) {};
  ASSERT_TRUE(m_loop.WatchSocket(a.ours(), kSocketReadable | kSocketRealWork, noop));
  ASSERT_TRUE(m_loop.WatchSocket(b.ours(), kSocketReadable | kSocketRealWork, noop));
  m_loop.UnwatchSocket(a.ours());
  EXPECT_TRUE(m_loop.HasRealWork()) << "b still stands";
  ASSERT_TRUE(m_loop.WatchSocket(b.ours(), kSocketReadable, noop));
  EXPECT_FALSE(m_loop.HasRealWork()) << "replaced by a plain watch";
  ASSERT_TRUE(m_loop.WatchSocket(b.ours(), kSocketReadable | kSocketRealWork, noop));
  // Marks the same descriptor a second time. It must still count as one piece of real work, or the
  // single removal below would leave HasRealWork true.
  ASSERT_TRUE(m_loop.WatchSocket(b.ours(), kSocketReadable | kSocketRealWork, noop));
  // The real-work flag is a mark and not an event to wait for, so alone it amounts to an empty
  // mask and ends the watch.
  ASSERT_TRUE(m_loop.WatchSocket(b.ours(), kSocketRealWork, noop)) << "no events: unwatched";
  EXPECT_FALSE(m_loop.HasRealWork());
  // Copied because ours() gives -1 once the socket is closed, and the checks below need the old
  // number.
  const int closed = a.ours();
  ASSERT_TRUE(m_loop.WatchSocket(closed, kSocketReadable | kSocketRealWork, noop));
  a.CloseOurs();
  m_loop.PollSockets(0); // forgets the closed descriptor's watch
  EXPECT_EQ(m_loop.WatchedEvents(closed), 0u);
  EXPECT_FALSE(m_loop.HasRealWork());
}

// ---- clock and the global loop ------------------------------------------------------

TEST(ManualLoopClockTest, UsesAndInstallsTheGivenClockForItsLife) {
  // Read from the clock in force before any loop of this test installs its own, for comparison
  // once the loop is gone.
  const uint64_t system_before = GetClock().TickMs();
  FakeClock clock;
  clock.AdvanceMs(5);
  {
    ManualLoop loop(clock);
    EXPECT_EQ(&GetClock(), &clock);
    WindowId w = loop.CreateWindow([](WindowId, uint32_t, WParam, LParam) { return LResult{0}; });
    loop.SetTimer(w, 1, 100);
    loop.AdvanceMs(100);
    // The fake clock starts at 1'000'000; the test added 5 before the loop existed and AdvanceMs
    // added 100. The loop thus carries on from the time it is given and does not reset it.
    EXPECT_EQ(clock.TickMs(), 1'000'105u);
  }
  // The loop's end puts the earlier clock back, even though the fake one is still alive here.
  EXPECT_NE(&GetClock(), &clock);
  EXPECT_GE(GetClock().TickMs(), system_before);
}

TEST(ManualLoopGlobalTest, ADyingLoopUninstallsItself) {
  // Loops install their clocks, so they die in the reverse order of birth.
  ManualLoop outer;
  {
    // Held by pointer so that the test can end this loop at a chosen point, while outer still
    // lives.
    auto inner = std::make_unique<ManualLoop>();
    SetLoop(inner.get());
    EXPECT_EQ(GetLoop(), inner.get());
    inner.reset();
    EXPECT_EQ(GetLoop(), nullptr);
  }
  // With outer installed, a loop that was not made the global one is born and dies; that must
  // leave the global pointer as it is.
  SetLoop(&outer);
  { ManualLoop unrelated; }
  EXPECT_EQ(GetLoop(), &outer) << "only the installed loop clears it";
  // Clears the pointer before outer goes out of scope.
  SetLoop(nullptr);
}

// ---- handler runs ----------------------------------------------------------

// Every procedure and callback the loop runs is counted, whatever brought it
// (posted, sent, a timer, a socket); a message whose window is gone runs
// nothing and is not.
TEST_F(ManualLoopTest, HandlerRunsCountWhatTheLoopRan) {
  SocketPair pair;
  const WindowId window = Recorder();
  const WindowId gone = Recorder();
  // Reads the byte so that the socket is not ready again after its case.
  ASSERT_TRUE(m_loop.WatchSocket(pair.ours(), kSocketReadable, [](int fd, uint32_t) {
    char buf[8];
    (void)read(fd, buf, sizeof buf);
  }));
  // The cases run in this order on one loop and the same windows, so each has to finish its own
  // deliveries; a message left queued would be counted in a later case.
  const struct {
    const char *name;
    std::function<void()> act;
    uint64_t runs;
  } cases[] = {
      {"nothing delivered", [&] { m_loop.RunPending(); }, 0},
      {"two posted messages",
       [&] {
         m_loop.PostMessage(window, kWmUser, 0, 0);
         m_loop.PostMessage(window, kWmUser, 1, 0);
         m_loop.RunPending();
       },
       2},
      {"a message sent on the loop thread", [&] { m_loop.SendMessage(window, kWmUser, 0, 0); }, 1},
      {"a timer's tick",
       [&] {
         m_loop.SetTimer(window, 7, 100);
         m_loop.AdvanceMs(100);
         m_loop.KillTimer(window, 7);
       },
       1},
      {"a socket's readiness",
       [&] {
         ASSERT_EQ(write(pair.peer(), "x", 1), 1);
         m_loop.PollSockets(1000);
       },
       1},
      {"a message to a window that died",
       [&] {
         m_loop.PostMessage(gone, kWmUser, 0, 0);
         // The message was accepted while the window lived. Destroying the window before delivery
         // means no procedure runs, so nothing is added to the count.
         m_loop.DestroyWindow(gone);
         m_loop.RunPending();
       },
       0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // The counter keeps what earlier cases added, so only the difference across the action is
    // compared.
    const uint64_t before = HandlerRunCount();
    c.act();
    EXPECT_EQ(HandlerRunCount() - before, c.runs);
  }
}

} // namespace
} // namespace plat
