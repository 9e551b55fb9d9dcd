#include "app/trading/windows/QVRDialog.h"

#include <cstdlib>
#include <ctime>

#include <gtest/gtest.h>

#include "platform/core/Clock.h"
#include "platform/ui/testing/FakeWindowServices.h"

namespace qel {
namespace {

// The computer's zone for a scope, by the TZ variable the system clock reads.
class ScopedTz {
public:
  explicit ScopedTz(const char *zone) {
    if (const char *old = std::getenv("TZ"))
      m_old = old;
    m_had = std::getenv("TZ") != nullptr;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~ScopedTz() {
    if (m_had)
      setenv("TZ", m_old.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

private:
  bool m_had = false;
  std::string m_old;
};

class QVRDialogTest : public ::testing::Test {
protected:
  void FillTexts(QVRDialog &dialog) {
    dialog.m_strTitle = "QVR Additional Information";
    dialog.m_strTimeLabel = "Info Time";
    dialog.m_strSourceLabel = "Info Source";
    dialog.m_strCheckText = "Discretionary";
    dialog.m_Choices = {"Phone", "Chat", "Email"};
  }

  // No loop and no fake clock: the clock in force is the system's, so the
  // computer's zone is the one TZ names.
  plat::FakeWindowServices fakes;
};

TEST_F(QVRDialogTest, PickedTimeBecomesNewYorkTime) {
  // Summer time in both zones: the rule of the United States applies alike.
  struct Case {
    const char *zone;
    plat::SystemTime picked;
    std::string time;
  };
  const Case cases[] = {
      {"EST5EDT,M3.2.0,M11.1.0", {2026, 7, 0, 15, 10, 30, 5, 0}, "103005"},
      {"CST6CDT,M3.2.0,M11.1.0", {2026, 7, 0, 15, 10, 30, 5, 0}, "113005"},
      // Near midnight the day changes; only the time of day is kept.
      {"CST6CDT,M3.2.0,M11.1.0", {2026, 7, 0, 15, 23, 30, 0, 0}, "003000"},
      {"EST5EDT,M3.2.0,M11.1.0", {2026, 7, 0, 15, 0, 0, 1, 0}, "000001"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " " + c.time);
    ScopedTz tz(c.zone);
    QVRDialog dialog(fakes.services);
    FillTexts(dialog);
    fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
      EXPECT_EQ(s.GetTitle(), "QVR Additional Information");
      EXPECT_EQ(s.GetText(QVRDialog::kCheck), "Discretionary");
      EXPECT_EQ(s.GetItemText(QVRDialog::kSource, 0), "Chat"); // the list sorts
      EXPECT_EQ(s.GetCurSel(QVRDialog::kSource), -1);
      s.EnterDateTime(QVRDialog::kTime, c.picked);
      s.SelectString(QVRDialog::kSource, "Phone");
      s.Click(plat::kIdOk);
    });
    EXPECT_EQ(dialog.DoModal(), plat::kIdOk);
    EXPECT_EQ(dialog.GetInfoSource(), "Phone");
    EXPECT_EQ(dialog.GetInfoTime(), c.time);
    EXPECT_EQ(dialog.m_bChecked, 0);
  }
}

TEST_F(QVRDialogTest, DiscretionarySkipsTheSourceAndUncheckingAsksForItAgain) {
  struct Case {
    const char *name;
    int clicks; // of the check box
    bool closes;
  } cases[] = {{"checked", 1, true}, {"checked then unchecked", 2, false}, {"no source", 0, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    fakes.prompt.Clear();
    QVRDialog dialog(fakes.services);
    FillTexts(dialog);
    fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
      for (int i = 0; i < c.clicks; ++i)
        s.Click(QVRDialog::kCheck);
      EXPECT_EQ(s.IsEnabled(QVRDialog::kSource), c.clicks % 2 == 0);
      EXPECT_EQ(s.IsEnabled(QVRDialog::kTime), c.clicks % 2 == 0);
      s.Click(plat::kIdOk);
      if (!s.modal_ended())
        s.Click(plat::kIdCancel);
    });
    EXPECT_EQ(dialog.DoModal(), c.closes ? plat::kIdOk : plat::kIdCancel);
    EXPECT_EQ(fakes.prompt.last().text, c.closes ? "" : "Please Select a Choice in Info Source");
    EXPECT_EQ(dialog.GetInfoSource(), "");
    EXPECT_EQ(dialog.GetInfoTime(), "");
  }
}

} // namespace
} // namespace qel
