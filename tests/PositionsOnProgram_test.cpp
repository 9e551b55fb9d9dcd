// The positions' windows in the running program: the account detail
// command opens one window over the station's positions.
#include "tests/testkit/program/ProgramOnTestPlatform.h"

#include <gtest/gtest.h>

#include <string>

#include "app/ui/frame/MainFrame.h"
#include "libdov/settings/IniSettings.h"
#include "platform/ui/testing/FakeWindowServices.h"

namespace qel {
namespace {

TEST_F(BarAppTest, AccountDetailCommandOpensOneWindowOverTheStationsPositions) {
  dov::WriteIniString("Debug", "Trader", "jdoe");
  env_password = "s3cret";
  ASSERT_TRUE(Start());
  constexpr int kAccountDetailCommand = 20066;
  EXPECT_TRUE(app->Frame()->IsCommandEnabled(kAccountDetailCommand));
  app->Frame()->Dispatch(plat::kWmCommand, plat::MakeWParam(kAccountDetailCommand, 0), 0);
  const plat::WindowId open = fakes.services.windows().FindByKind("AccountDetail");
  ASSERT_NE(open, 0u);
  EXPECT_EQ(fakes.services.windows().TitleOf(open), "Account Detail");
  // A second use brings the same window forward.
  app->Frame()->Dispatch(plat::kWmCommand, plat::MakeWParam(kAccountDetailCommand, 0), 0);
  int windows = 0;
  for (const plat::WindowId id : fakes.services.windows().Enumerate())
    windows += fakes.services.windows().TitleOf(id) == "Account Detail" ? 1 : 0;
  EXPECT_EQ(windows, 1);
}

} // namespace
} // namespace qel
