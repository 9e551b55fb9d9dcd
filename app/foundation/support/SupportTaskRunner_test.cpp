#include "app/foundation/support/SupportTaskRunner.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/loop/ManualLoop.h"

namespace qel {
namespace {

using namespace std::chrono_literals;

void WaitToStop(const TaskControl &control) {
  while (!control.ShouldStop())
    std::this_thread::sleep_for(1ms);
}

TEST(SupportTaskRunner, OneTaskAtATimeEndsThroughTheLoopAndACancelledOneIsNeverReported) {
  plat::ManualLoop loop;
  plat::SetLoop(&loop);
  int finished = 0;
  {
    SupportTaskRunner runner(&loop);
    ASSERT_TRUE(runner.Start(60s, WaitToStop, [&] { ++finished; }));
    EXPECT_FALSE(runner.Start(60s, WaitToStop, [&] { finished += 100; }));
    runner.CancelAndJoin();
    loop.RunPending();
    EXPECT_EQ(finished, 0);
    EXPECT_FALSE(runner.Busy());

    // An ended task is handed back on the loop thread, not before.
    ASSERT_TRUE(runner.Start(
        60s, [](const TaskControl &) {}, [&] { ++finished; }));
    ASSERT_TRUE(loop.RunUntil([&] { return finished == 1; }, 60'000));
    EXPECT_FALSE(runner.Busy());

    // The limit ends the task; a blocking wait hands it back at once.
    bool expired = false;
    ASSERT_TRUE(runner.Start(
        30ms,
        [&](const TaskControl &control) {
          WaitToStop(control);
          expired = control.Expired();
        },
        [&] { ++finished; }));
    EXPECT_TRUE(runner.WaitAndFinish(10s));
    EXPECT_TRUE(expired);
    EXPECT_EQ(finished, 2);
    loop.RunPending(); // the task's own post finds nothing left to hand back
    EXPECT_EQ(finished, 2);

    // A wait that gives up cancels the task; its end is never reported.
    ASSERT_TRUE(runner.Start(60s, WaitToStop, [&] { ++finished; }));
    EXPECT_FALSE(runner.WaitAndFinish(20ms));
    EXPECT_FALSE(runner.Busy());
    // Destroyed with a task running: cancelled and joined.
    ASSERT_TRUE(runner.Start(60s, WaitToStop, [&] { ++finished; }));
  }
  loop.RunPending();
  EXPECT_EQ(finished, 2);
  plat::SetLoop(nullptr);
}

} // namespace
} // namespace qel
