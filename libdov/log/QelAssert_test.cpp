/*
 * Checks QEL_ASSERT from both sides: a failing condition logs one line and runs the recovery, a
 * holding one does neither, and the condition runs once either way.
 */
#include "libdov/log/QelAssert.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "libdov/log/testing/ScopedTraceLines.h"

namespace {

using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// A check whose recovery leaves the function with a value holding a comma.
std::pair<int, int> Halved(int value) {
  // The comma between the braces splits the macro's arguments; the variadic part joins them again,
  // so the return statement arrives whole.
  QEL_ASSERT(value % 2 == 0, return std::pair<int, int>{-1, value});
  return {value / 2, 0};
}

TEST(QelAssert, FailingCheckLogsItsPlaceRunsTheRecoveryAndEvaluatesOnce) {
  dov::ScopedTraceLines trace;
  int evaluations = 0;
  int recoveries = 0;
  // Must stay directly above the assertion, whose line number the trace has to show.
  const int line = __LINE__ + 1;
  // The increment gives 1, so the comparison fails; the string literal only adds quotes to the
  // logged condition text.
  QEL_ASSERT(++evaluations == 0 && "counter starts at zero", ++recoveries);
  EXPECT_EQ(evaluations, 1);
  EXPECT_EQ(recoveries, 1);
  EXPECT_THAT(
      trace.Lines(),
      ElementsAre(AllOf(HasSubstr("QelAssert_test.cpp(" + std::to_string(line) + "): "),
                        HasSubstr("*!*Error*!*QEL_ASSERT(++evaluations == 0 && \"counter starts at zero\") failed"))));
}

TEST(QelAssert, HoldingCheckIsSilentAndEvaluatesOnce) {
  dov::ScopedTraceLines trace;
  int evaluations = 0;
  int recoveries = 0;
  QEL_ASSERT(++evaluations == 1, ++recoveries);
  EXPECT_EQ(evaluations, 1);
  EXPECT_EQ(recoveries, 0);
  EXPECT_THAT(trace.Lines(), IsEmpty());
}

TEST(QelAssert, RecoveryMayLeaveTheFunction) {
  dov::ScopedTraceLines trace;
  EXPECT_EQ(Halved(8), std::make_pair(4, 0));
  EXPECT_THAT(trace.Lines(), IsEmpty());
  EXPECT_EQ(Halved(7), std::make_pair(-1, 7));
  EXPECT_TRUE(trace.Has("QEL_ASSERT(value % 2 == 0) failed"));
}

} // namespace
