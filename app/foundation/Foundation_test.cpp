#include "app/foundation/Foundation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/foundation/FoundationHost.h"
#include "app/foundation/testing/FakeFoundationHost.h"
#include "libdov/settings/IniSettings.h"
#include "libdov/text/NewYorkTime.h"
#include "tests/testkit/StationEnv.h"

namespace qel {

namespace {

TEST(Foundation, StartReadsTheTraceLevelAndOpensTheLog) {
  testkit::StationEnv env;
  dov::WriteIniInt("Debug", "DebugAppEx", 4);
  qel::StartFoundation();
  EXPECT_EQ(dov::GetBugOutTraceLevel(), 4);
  BugOutLog(4, "T", 1, "detail line");
  EXPECT_THAT(testkit::ReadAll(dov::GetBugFilePath()), testing::HasSubstr("detail line"));

  // New York time follows the document's clock skew once there is a document.
  FakeClockSkew doc;
  doc.clockSkew = 5 * plat::kFileTimePerSecond;
  FollowRouterClockSkew([&]() -> const RouterClockSkew * { return &doc; });
  EXPECT_EQ(dov::GetLocalNewYorkFileTime() - dov::GetNewYorkTimeAsFileTime(), 5 * plat::kFileTimePerSecond);
  FollowRouterClockSkew([]() -> const RouterClockSkew * { return nullptr; }); // the frame's window is gone
  EXPECT_EQ(dov::GetNewYorkTimeAsFileTime(), dov::GetLocalNewYorkFileTime());
  FollowRouterClockSkew([&]() -> const RouterClockSkew * { return &doc; });
  qel::StopFoundation();
  EXPECT_EQ(dov::GetNewYorkTimeAsFileTime(), dov::GetLocalNewYorkFileTime());
}

} // namespace

} // namespace qel
