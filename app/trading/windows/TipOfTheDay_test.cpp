/*
 * Drives the tip dialog on fake windows through five ini states. The test first pins the size and
 * a few texts of the tip list, then for each state writes the two ini values, opens a dialog,
 * steps one tip on, closes it and reads the values back. The cases share one environment, so each
 * overwrites what the previous one stored.
 */
#include "app/trading/windows/TipOfTheDay.h"

#include <gtest/gtest.h>

#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

class TipOfTheDayTest : public ::testing::Test {
protected:
  TipOfTheDayTest() { fakes.services.SetLoop(&loop); }

  // Members are built in this order: loop takes env.clock, so env has to come first.
  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
};

TEST_F(TipOfTheDayTest, StepsThroughTheTipsAndItsCloseStoresTheStartUpSwitch) {
  const std::vector<std::string> &tips = CQelTipOfTheDay::Tips();
  ASSERT_EQ(tips.size(), 66u);
  EXPECT_EQ(tips.front(), "Under Settings\\Notifications, you can set alerts on order executions via pop - up, flash, "
                          "or customized sounds.");
  EXPECT_EQ(tips[18], "Allocate trades directly from the Customer P&L by right - clicking a position and selecting "
                      "Allocate.");
  EXPECT_EQ(tips[22].back(), '\n');
  EXPECT_EQ(tips[64].back(), ' ');
  EXPECT_NE(tips[45].find("Please call (212) 555-0100 if you have questions"), std::string::npos);
  EXPECT_EQ(tips.back().substr(0, 36), "If you are unsure if a route support");

  struct Case {
    const char *name;
    std::string filePos; // empty: not set
    std::string startUp;
    int firstTip;
    bool checked;
    bool untick;
    int storedStartUp;
  };
  const Case cases[] = {
      {"fresh settings", "", "", 0, true, false, 0},    {"goes on from the stored place", "12", "0", 12, true, true, 1},
      {"the last tip", "65", "1", 65, false, false, 1}, {"a place past the list", "66", "0", 0, true, false, 0},
      {"no number", "x1", "0", 0, true, false, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    dov::WriteIniString("Tip", "FilePos", c.filePos);
    dov::WriteIniString("Tip", "StartUp", c.startUp);
    EXPECT_EQ(CQelTipOfTheDay::ShowsAtStartup(), c.checked);
    auto *tip = new CQelTipOfTheDay(fakes.services, "QEL Tip of the Day");
    tip->SetAutoDelete(true);
    ASSERT_TRUE(tip->Create());
    tip->ShowWindow(plat::kSwShow);
    plat::FakeSurface *s = fakes.dialogs.OpenSurface(CQelTipOfTheDay::kIdd);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetTitle(), "QEL Tip of the Day");
    EXPECT_EQ(s->GetText(CQelTipOfTheDay::kTipText), tips[c.firstTip]);
    EXPECT_EQ(s->GetCheck(CQelTipOfTheDay::kShowAtStartup) == plat::kBstChecked, c.checked);
    s->Click(CQelTipOfTheDay::kNextTip);
    EXPECT_EQ(s->GetText(CQelTipOfTheDay::kTipText), tips[(c.firstTip + 1) % 66]);
    // The stored place is the tip after the one now shown. From 12, Next shows 13 and 14 is
    // stored; from 65, Next wraps to 0 and 1 is stored.
    EXPECT_EQ(dov::GetIniInt("Tip", "FilePos", -1), (c.firstTip + 2) % 66);
    if (c.untick)
      s->Click(CQelTipOfTheDay::kShowAtStartup);
    s->Click(plat::kIdOk);
    EXPECT_EQ(fakes.dialogs.OpenSurface(CQelTipOfTheDay::kIdd), nullptr);
    // The stored value is the reverse of the tick: a ticked box leaves 0, an unticked one 1.
    EXPECT_EQ(dov::GetIniInt("Tip", "StartUp", -1), c.storedStartUp);
  }
}

} // namespace
} // namespace qel
