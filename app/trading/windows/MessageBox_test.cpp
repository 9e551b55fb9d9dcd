#include "app/trading/windows/MessageBox.h"

#include <gtest/gtest.h>

#include "app/trading/windows/ErrBox.h"
#include "libdov/dialect/ZovevOrder.h"
#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

class MessageBoxTest : public ::testing::Test {
protected:
  MessageBoxTest() { fakes.services.SetLoop(&loop); }

  // Opens a box as ErrBox's callers do and returns its surface.
  plat::FakeSurface &Open(const std::string &section = {}, const std::string &key = {}) {
    auto *box = new CMessageBox(fakes.services, "Short", "", "Heading");
    box->SetAutoDelete(true);
    box->SetDontShowAgain(section, key);
    EXPECT_TRUE(box->Create());
    box->ShowWindow(plat::kSwShowNormal);
    return *fakes.dialogs.OpenSurface(CMessageBox::kIdd);
  }

  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
};

TEST_F(MessageBoxTest, SizedToItsTextWithoutTheCheckBox) {
  plat::FakeSurface &s = Open();
  EXPECT_FALSE(s.IsVisible(CMessageBox::kDontShow));
  EXPECT_EQ(s.GetTitle(), "QEL");
  EXPECT_EQ(s.GetText(CMessageBox::kText), "Short");
  EXPECT_EQ(s.GetText(CMessageBox::kHeading), "Heading");
  EXPECT_TRUE(s.control(CMessageBox::kHeading).font.bold);
  EXPECT_TRUE(s.top_most());
  // Text 5 characters of 6 pixels, one line of 14; its screen edges are the
  // frame's plus the template's 41 and 16 units; the button is 23 high.
  const int text_left = plat::FakeSurface::kFrame + 62;
  const int text_top = plat::FakeSurface::kCaption + plat::FakeSurface::kFrame + 26;
  EXPECT_EQ(s.window_rect(), (plat::Rect{0, 0, 30 + 32 + 2 + text_left, 14 + 23 + text_top + 2 * 23}));
  const plat::Rect button = s.GetControlRect(plat::kIdCancel);
  EXPECT_EQ(button.left, (s.window_rect().Width() - 75) / 2);
  EXPECT_EQ(button.top, s.window_rect().Height() - 3 * 23);
}

TEST_F(MessageBoxTest, DontShowAgainWritesOnlyWhenClosedWithTheButton) {
  struct Case {
    bool tick;
    bool close_box;
    int expected; // -1: nothing written
  };
  const Case cases[] = {{true, false, 0}, {false, false, 1}, {true, true, -1}};
  for (const Case &c : cases) {
    dov::WriteIniInt("FlexPL", "ConfimBranchStartPos", -1);
    plat::FakeSurface &s = Open("FlexPL", "ConfimBranchStartPos");
    ASSERT_TRUE(s.IsVisible(CMessageBox::kDontShow));
    EXPECT_EQ(s.GetControlRect(CMessageBox::kDontShow).top,
              s.window_rect().Height() - 5 * s.GetControlRect(CMessageBox::kDontShow).Height());
    if (c.tick)
      s.Click(CMessageBox::kDontShow);
    if (c.close_box)
      s.CloseBox();
    else
      s.PressKey(plat::kVkReturn); // the box's one button
    EXPECT_TRUE(s.destroyed());
    EXPECT_EQ(dov::GetIniInt("FlexPL", "ConfimBranchStartPos", -1), c.expected);
  }
  plat::FakeSurface &s = Open("FlexPL", ""); // an empty key offers nothing
  EXPECT_FALSE(s.IsVisible(CMessageBox::kDontShow));
  s.Click(plat::kIdCancel);
  EXPECT_EQ(dov::GetIniInt("FlexPL", "ConfimBranchStartPos", -1), -1);
  EXPECT_EQ(fakes.dialogs.OpenCount(), 0u);
}

TEST_F(MessageBoxTest, ErrBoxReturnsAtOnceAndTheNightlyCloseFindsItByTitle) {
  EXPECT_TRUE(ErrBox(fakes.services, "Order rejected", "QEL", "Router"));
  EXPECT_TRUE(ErrBox(fakes.services, "Other", "Not QEL"));
  EXPECT_EQ(fakes.dialogs.OpenCount(), 2u);
  const plat::WindowId id = fakes.windows.FindByTitle("QEL");
  ASSERT_NE(id, 0u);
  EXPECT_EQ(fakes.windows.ClassOf(id), "#32770");
  EXPECT_TRUE(fakes.windows.Close(id));
  EXPECT_EQ(fakes.windows.FindByTitle("QEL"), 0u);
  EXPECT_NE(fakes.windows.FindByTitle("Not QEL"), 0u);
  EXPECT_EQ(fakes.dialogs.OpenCount(), 1u);
}

TEST_F(MessageBoxTest, PosDupeNotices) {
  dov::ZovevOrder report;
  report.branch = "NYC";
  report.sequence = 42;
  report.side = "BUY";
  report.quantity = 100;
  report.symbol = "IBM";
  EXPECT_TRUE(ShowPosDupeReport(fakes.services, &report));
  plat::FakeSurface *s = fakes.dialogs.OpenSurface(CMessageBox::kIdd);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->GetText(CMessageBox::kText), "NYC 42 \nPOS DUPE\nBUY 100 IBM");
  EXPECT_EQ(s->GetTitle(), "POS DUPE");
  dov::ZovevAdmin admin;
  admin.branch = "LDN";
  admin.sequence = 7;
  admin.side = "SELL";
  admin.quantity = 5;
  admin.symbol = "VOD";
  EXPECT_TRUE(ShowPosDupeAdmin(fakes.services, &admin));
  EXPECT_EQ(fakes.dialogs.OpenSurface(CMessageBox::kIdd)->GetText(CMessageBox::kText), "LDN 7 \nPOS DUPE\nSELL 5 VOD");
  EXPECT_FALSE(ShowPosDupeReport(fakes.services, nullptr));
  EXPECT_FALSE(ShowPosDupeAdmin(fakes.services, nullptr));
  EXPECT_EQ(fakes.dialogs.OpenCount(), 2u);
}

class FakePriceFilterHost : public PriceFilterHost {
public:
  bool DisallowAbovePriceFilter() const override { return disallow; }
  bool disallow = false;
};

TEST_F(MessageBoxTest, PriceFilterWarningBlinksAndEnterDeclines) {
  FakePriceFilterHost host;
  CPriceFilter warning(fakes.services, &host);
  CPriceFilter::BlinkShown() = true;
  fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    EXPECT_EQ(s.GetText(CPriceFilter::kMessage), "Your order price is out of your price filter range.");
    EXPECT_EQ(s.control(CPriceFilter::kWarning).text_color, 255u);
    EXPECT_TRUE(s.IsVisible(plat::kIdOk));
    loop.AdvanceMs(500);
    EXPECT_TRUE(s.IsVisible(CPriceFilter::kWarning));
    loop.AdvanceMs(500);
    EXPECT_FALSE(s.IsVisible(CPriceFilter::kWarning));
    loop.AdvanceMs(500);
    s.PressKey(plat::kVkReturn);
  });
  EXPECT_EQ(warning.DoModal(), plat::kIdCancel);
  EXPECT_FALSE(CPriceFilter::BlinkShown()); // carried on to the next warning

  host.disallow = true;
  CPriceFilter refused(fakes.services, &host, "Price 12.50 is 10% away");
  fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    EXPECT_EQ(s.GetText(CPriceFilter::kMessage), "Price 12.50 is 10% away");
    EXPECT_FALSE(s.IsVisible(plat::kIdOk));
    EXPECT_FALSE(s.IsVisible(CPriceFilter::kQuestion));
  });
  EXPECT_EQ(refused.DoModal(), plat::kIdCancel);
}

} // namespace
} // namespace qel
