#include "app/foundation/windows/DialogPosition.h"

#include <gtest/gtest.h>

#include "libdov/settings/IniSettings.h"
#include "platform/core/Process.h"
#include "platform/core/Registry.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

const plat::DialogTemplate &SmallTemplate() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = 960;
    t.caption = "Small";
    t.cx = 100;
    t.cy = 50;
    t.controls = {plat::Ctl(plat::kIdOk, plat::ControlKind::kButton, "OK", 25, 30, 50, 14)};
    return t;
  }();
  return tmpl;
}

class DialogPositionTest : public ::testing::Test {
protected:
  DialogPositionTest() {
    fakes.services.SetLoop(&loop);
    EXPECT_TRUE(dialog.Create());
    surface = fakes.dialogs.OpenSurface(960);
  }
  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  plat::CDialogModel dialog{fakes.services, SmallTemplate()};
  plat::FakeSurface *surface = nullptr;
};

TEST_F(DialogPositionTest, RestoreMovesKeepingTheSizeAndIgnoresZeroEdges) {
  surface->MoveWindow({0, 0, 300, 150});
  dov::WriteIniInt("Pos", "Left", 100);
  dov::WriteIniInt("Pos", "Top", 200);
  dov::WriteIniInt("Pos", "Right", 9999); // never read back
  ASSERT_TRUE(RestoreDialogPosition(&dialog, "Pos"));
  EXPECT_EQ(surface->window_rect(), (plat::Rect{100, 200, 400, 350}));
  EXPECT_FALSE(surface->IsWindowVisible());

  dov::WriteIniInt("Pos", "Left", 0);
  EXPECT_FALSE(RestoreDialogPosition(&dialog, "Pos"));
  EXPECT_EQ(surface->window_rect().left, 100);
  EXPECT_FALSE(RestoreDialogPosition(&dialog, ""));
  EXPECT_FALSE(RestoreDialogPosition(nullptr, "Pos"));
  EXPECT_FALSE(RestoreDialogPositionById(nullptr, kIdsServerConnectionDetail));
}

TEST_F(DialogPositionTest, SaveWritesAllFiveValuesAndRestoreGivesTheSameNumbers) {
  surface->MoveWindow({30, 40, 330, 190});
  surface->ShowWindow(plat::kSwShowNormal);
  ASSERT_TRUE(SaveDialogPositionById(&dialog, kIdsServerConnectionDetail));
  const std::string section = "Server Connection Detail";
  EXPECT_EQ(dov::GetIniInt(section, "Right", 0), 330);
  EXPECT_EQ(dov::GetIniInt(section, "Bottom", 0), 190);
  EXPECT_EQ(dov::GetIniInt(section, "State", 0), plat::kSwShowNormal);
  surface->MoveWindow({500, 500, 800, 650});
  ASSERT_TRUE(RestoreDialogPosition(&dialog, section));
  EXPECT_EQ(surface->window_rect(), (plat::Rect{30, 40, 330, 190}));
}

TEST_F(DialogPositionTest, PlaceBesideCentresTheTemplateOverTheWindow) {
  surface->MoveWindow({100, 100, 901, 601});
  plat::WindowPlacement placement;
  ASSERT_TRUE(PlaceDialogBesideWindow(dialog, SmallTemplate(), placement));
  const plat::Size frame = DialogFrameSize(SmallTemplate(), plat::kDefaultBaseUnits);
  EXPECT_EQ(placement.normal.left, 100 + (801 - frame.cx) / 2);
  EXPECT_EQ(placement.normal.top, 100 + (501 - frame.cy) / 2);
  EXPECT_EQ(placement.normal.Width(), frame.cx);
}

TEST_F(DialogPositionTest, TaskbarGroupIconIsRecordedAndSetOnTheProgram) {
  SetTaskbarGroupIcon(fakes.shell);
  EXPECT_EQ(fakes.shell.program_icon, 2);
  EXPECT_EQ(fakes.shell.desktop_file, "qel");
  plat::RegKey key;
  ASSERT_EQ(plat::RegOpenKey(plat::Hive::CurrentUser, "Software\\Classes\\Applications\\qel", key), 0u);
  std::string value;
  ASSERT_EQ(plat::RegQueryValueString(key, "TaskbarGroupIcon", value), 0u);
  plat::RegCloseKey(key);
  EXPECT_EQ(value, plat::GetModuleFileName() + ",0");
}

} // namespace
} // namespace qel
