/*
 * Runs real system tools to check the PATH search, the captured output, the exit code and the time
 * limit.
 */
#include "platform/ui/kernel/ChildProcess.h"

#include <gtest/gtest.h>

namespace plat {
namespace {

TEST(ChildProcess, RunsWithoutAShellAndReadsBothOutputs) {
  const std::string sh = FindOnPath("sh");
  ASSERT_FALSE(sh.empty());
  // The argument reaches the program as it is: no shell splits or expands it.
  const std::string echo = FindOnPath("echo");
  ASSERT_FALSE(echo.empty());
  const ChildResult plain = RunChildProcess(echo, {echo, "a; rm -rf / $HOME"}, 5000);
  EXPECT_TRUE(plain.started);
  EXPECT_EQ(plain.output, "a; rm -rf / $HOME\n");
  // Both streams share one pipe, so the lines arrive in the order they were written.
  const ChildResult both = RunChildProcess(sh, {sh, "-c", "echo out; echo err 1>&2; exit 3"}, 5000);
  EXPECT_EQ(both.output, "out\nerr\n");
  EXPECT_EQ(both.exit_code, 3);
}

TEST(ChildProcess, KilledPastItsTimeAndMissingProgramsAreReported) {
  const std::string sleep = FindOnPath("sleep");
  ASSERT_FALSE(sleep.empty());
  // The child would sleep 30 seconds, so only the kill at 100 ms lets this return early.
  const ChildResult slow = RunChildProcess(sleep, {sleep, "30"}, 100);
  EXPECT_TRUE(slow.timed_out);
  EXPECT_EQ(FindOnPath("no-such-program-here"), "");
  // A name with a slash is never searched for.
  EXPECT_EQ(FindOnPath("../sh"), "");
  EXPECT_FALSE(RunChildProcess("/nonexistent/tool", {"/nonexistent/tool"}, 100).started);
}

} // namespace
} // namespace plat
