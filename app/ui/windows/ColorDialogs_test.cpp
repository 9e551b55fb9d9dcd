// The colour dialogs: pickers opened on the given or stored colours (the
// default for the marker), what OK hands back or stores, the reset, the
// order colours' blotter, and the logon legend's web page.
#include "app/ui/windows/ColorDialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ui/context/ColorChoiceRequests.h"
#include "app/ui/context/WindowKinds.h"
#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/kernel/Prompt.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

// As signed 32-bit text, the form used in the settings, this value is -16777216.
constexpr plat::ColorRef kColorDialogsMarker = 0xFF000000u;

// Records what the order dialog applies. Orders are kept in call order, and both backgrounds start
// at 1, which no test expects, so that a missing call shows up.
class ColorDialogsTestView : public OrderColorsView {
public:
  bool HasBlotterView() override { return blotter; }
  void SetOrderColor(int index, plat::ColorRef color) override { orders.emplace_back(index, color); }
  void SetBlotterBackground(plat::ColorRef color) override { background = color; }
  void SetReporterBackground(plat::ColorRef color) override { reporter = color; }

  bool blotter = true;
  std::vector<std::pair<int, plat::ColorRef>> orders;
  plat::ColorRef background = 1;
  plat::ColorRef reporter = 1;
};

// The order of the members matters: the loop is built on env's clock, and the services, which hold
// a pointer to the loop, are destroyed before it.
class ColorDialogsTest : public ::testing::Test {
protected:
  ColorDialogsTest() { fakes.services.SetLoop(&loop); }
  // Runs the dialog modally with the user's script; its result.
  int Run(plat::CDialogModel &dialog, plat::ScriptedDialogRunner::Script script) {
    // The script has to be queued first, because DoModal runs it in place of a user and returns
    // only once the dialog has ended.
    fakes.dialogs.QueueScript(std::move(script));
    return dialog.DoModal(0);
  }
  // Reads the colour a control really draws, not the one its picker reports. A control that has
  // drawn nothing gives kDefaultColor.
  static plat::ColorRef Shown(plat::FakeSurface &s, int id) {
    const plat::DrawList &list = s.control(id).draw_list;
    return list.items.empty() ? plat::kDefaultColor : list.items[0].fill;
  }

  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
};

// Covers in one run a real colour, a marker, a hidden row and a basis out of range. The basis of 7
// opens on 0, and choosing entry 1 makes it 1.
TEST_F(ColorDialogsTest, GivenColoursOpenTheirPickersAndComeBackAfterOk) {
  CQuoteWatchColorDlg dlg(fakes.services, 0x00112233, kColorDialogsMarker, 0x000000AA, kColorDialogsMarker, 0x00445566,
                          7);
  // Set after construction on purpose: the marker given for "Up" must resolve to this value and
  // not to the 0x00FF0000 of the constructor's row.
  dlg.m_upDefault = 0x00ABCDEF;
  fakes.menus.picks = {plat::CColorPickerButton::kPickPalette + 2}; // "Red" for the background
  const int result = Run(dlg, [](plat::FakeSurface &s, plat::CDialogModel &) {
    EXPECT_EQ(Shown(s, ColorChoiceDialog::kFirstPicker), 0x00112233u);
    EXPECT_EQ(Shown(s, ColorChoiceDialog::kFirstPicker + 1), 0x00ABCDEFu) << "the marker opens on the default";
    EXPECT_FALSE(s.control(ColorChoiceDialog::kFirstPicker + CQuoteWatchColorDlg::kSeparatorRow).visible);
    EXPECT_EQ(s.GetCurSel(CQuoteWatchColorDlg::kBasis), 0) << "a basis other than 0 or 1 opens on the default";
    EXPECT_EQ(s.GetItemText(CQuoteWatchColorDlg::kBasis, 1), "Tick");
    s.Click(ColorChoiceDialog::kFirstPicker);
    EXPECT_EQ(Shown(s, ColorChoiceDialog::kFirstPicker), plat::Rgb(255, 0, 0));
    s.Choose(CQuoteWatchColorDlg::kBasis, 1);
    s.Click(plat::kIdOk);
  });
  EXPECT_EQ(result, plat::kIdOk);
  EXPECT_EQ(dlg.GetBackground(), plat::Rgb(255, 0, 0));
  EXPECT_EQ(dlg.GetUp(), 0x00ABCDEFu);
  EXPECT_EQ(dlg.GetDown(), 0x000000AAu);
  // "Unchanged" was given as the marker and not picked, so the answer is its default, not the
  // marker.
  EXPECT_EQ(dlg.GetUnchanged(), 0x00000000u);
  EXPECT_EQ(dlg.GetSeparator(), 0x00445566u) << "a hidden separator gives back what was passed";
  EXPECT_EQ(dlg.GetBasis(), 1);
  // The single click on a picker opened a single menu, with the default first and the custom
  // choice last.
  ASSERT_EQ(fakes.menus.shown.size(), 1u);
  EXPECT_EQ(fakes.menus.shown[0].front().label, "Default");
  EXPECT_EQ(fakes.menus.shown[0].back().label, "Custom...");
}

TEST_F(ColorDialogsTest, DefaultAndCustomPicks) {
  CBackgroundColor dlg(fakes.services, 0x00E1FFFF, 0x00000080);
  // There are three picks for three clicks but only one answer from the colour dialog, so the
  // second custom pick finds none and counts as cancelled.
  fakes.menus.picks = {plat::CColorPickerButton::kPickCustom, plat::CColorPickerButton::kPickCustom,
                       plat::CColorPickerButton::kPickDefault};
  fakes.colors.answers = {0x00123456};
  Run(dlg, [](plat::FakeSurface &s, plat::CDialogModel &) {
    s.Click(ColorChoiceDialog::kFirstPicker);
    EXPECT_EQ(Shown(s, ColorChoiceDialog::kFirstPicker), 0x00123456u);
    s.Click(ColorChoiceDialog::kFirstPicker); // the colour dialog cancelled
    EXPECT_EQ(Shown(s, ColorChoiceDialog::kFirstPicker), 0x00123456u);
    s.Click(ColorChoiceDialog::kFirstPicker);
    EXPECT_EQ(Shown(s, ColorChoiceDialog::kFirstPicker), 0x00E1FFFFu);
    s.Click(plat::kIdOk);
  });
  // The custom dialog opens on the picker's current colour: first the given 0x00000080, then the
  // 0x00123456 chosen before. The default pick opens no dialog at all.
  EXPECT_EQ(fakes.colors.opened, (std::vector<plat::ColorRef>{0x00000080, 0x00123456}));
  EXPECT_EQ(dlg.GetBackgroundColor(), 0x00E1FFFFu);

  // Even a cancelled dialog reports resolved colours: the markers given for rows 0 and 4 come back
  // as those rows' defaults.
  CCustPlColor pl(fakes.services, kColorDialogsMarker, 1, 2, 3, kColorDialogsMarker);
  EXPECT_EQ(Run(pl, [](plat::FakeSurface &s, plat::CDialogModel &) { s.Click(plat::kIdCancel); }), plat::kIdCancel);
  EXPECT_EQ(pl.GetColor(0), 0x00E1FFFFu);
  EXPECT_EQ(pl.GetColor(4), 0x0000FF00u);
}

TEST_F(ColorDialogsTest, ProgramPairsLoadAndStoreSignedText) {
  StationColorPair userOrders = InitialUserOrderColors();
  EXPECT_EQ(userOrders.text, 0x008E008Eu);
  // The signed text of the marker, which stands for the default and is not a colour of its own.
  dov::WriteIniString("PointNClick", "UserOrderBackColor", "-16777216");
  dov::WriteIniString("PointNClick", "UserOrderTextColor", "255");
  LoadSPNCOrderColors(userOrders);
  EXPECT_TRUE(userOrders.loaded);
  EXPECT_EQ(userOrders.back, 0x00FFFFFFu) << "the marker reads as the default";
  EXPECT_EQ(userOrders.text, 255u);

  CSPNCColorDlg dlg(fakes.services, userOrders);
  fakes.menus.picks = {plat::CColorPickerButton::kPickPalette + 4}; // "Blue"
  Run(dlg, [](plat::FakeSurface &s, plat::CDialogModel &) {
    s.Click(ColorChoiceDialog::kFirstPicker);
    s.Click(plat::kIdOk);
  });
  EXPECT_EQ(userOrders.back, plat::Rgb(0, 0, 255));
  // Blue is the highest of the three colour bytes, so full blue is 255 * 65536 = 16711680.
  EXPECT_EQ(dov::GetIniString("PointNClick", "UserOrderBackColor", ""), "16711680");
  // OK writes both colours of the pair, and the one not picked is stored again with its old value.
  EXPECT_EQ(dov::GetIniString("PointNClick", "UserOrderTextColor", ""), "255");
  StationColorPair again = InitialUserOrderColors();
  LoadSPNCOrderColors(again);
  EXPECT_EQ(again.back, userOrders.back) << "what is written reads back unchanged";

  // Text that is no colour is refused, not read as some other colour.
  StationColorPair status = InitialSecurityStatusColors();
  // One text is not a number and the other is too large for 32 bits; both must give the default.
  dov::WriteIniString("SecurityStatusAlerts", "BackColor", "pink");
  dov::WriteIniString("SecurityStatusAlerts", "TextColor", "99999999999");
  LoadSecurityStatusColors(status);
  EXPECT_EQ(status.back, 0x00FFFFFFu);
  EXPECT_EQ(status.text, 0x00000000u);
  CSecurityStatusColorDlg statusDlg(fakes.services, status);
  fakes.menus.picks = {plat::CColorPickerButton::kPickPalette + 1}; // "White" text
  Run(statusDlg, [](plat::FakeSurface &s, plat::CDialogModel &) {
    s.Click(ColorChoiceDialog::kFirstPicker + 1);
    s.Click(plat::kIdOk);
  });
  EXPECT_EQ(status.text, 0x00FFFFFFu);
  EXPECT_EQ(dov::GetIniString("SecurityStatusAlerts", "TextColor", ""), "16777215");
}

TEST_F(ColorDialogsTest, OrderColoursResetStoreAndApply) {
  // The three stored values cover different cases: a colour equal to its default, the marker, and
  // a colour (65280, or 0x0000FF00) that differs from the black default of "Done Order".
  dov::WriteIniString("Input", "ColorOpenOrder", "16711680");
  dov::WriteIniString("Input", "ColorOpenSellOrder", "-16777216");
  dov::WriteIniString("Input", "ColorDoneOrder", "65280");
  ColorDialogsTestView view;
  {
    // Reset and Cancel: nothing stored.
    COrderColorDlg dlg(fakes.services, view);
    // Answers the question that OnReset asks; without a Yes the pickers would keep their colours.
    fakes.prompt.QueueAnswer(plat::kIdYes);
    Run(dlg, [](plat::FakeSurface &s, plat::CDialogModel &) {
      // Offset 6 is the row of "ColorDoneOrder", which shows its stored green before the reset and
      // its default black after it.
      EXPECT_EQ(Shown(s, ColorChoiceDialog::kFirstPicker + 6), 0x0000FF00u);
      s.Click(COrderColorDlg::kReset);
      EXPECT_EQ(Shown(s, ColorChoiceDialog::kFirstPicker + 6), 0x00000000u);
      s.Click(plat::kIdCancel);
    });
    EXPECT_EQ(fakes.prompt.last().text, COrderColorDlg::kResetQuestion);
    EXPECT_EQ(dov::GetIniString("Input", "ColorDoneOrder", ""), "65280");
    EXPECT_TRUE(view.orders.empty());
  }
  {
    // Without a blotter OK stores nothing and the dialog stays.
    view.blotter = false;
    COrderColorDlg dlg(fakes.services, view);
    Run(dlg, [](plat::FakeSurface &s, plat::CDialogModel &d) {
      s.Click(plat::kIdOk);
      // OnOK has returned early, so the dialog is still running and the script must cancel it to
      // let DoModal return.
      EXPECT_FALSE(static_cast<COrderColorDlg &>(d).Ended());
      s.Click(plat::kIdCancel);
    });
    EXPECT_TRUE(view.orders.empty());
  }
  view.blotter = true;
  COrderColorDlg dlg(fakes.services, view);
  EXPECT_EQ(Run(dlg, [](plat::FakeSurface &s, plat::CDialogModel &) { s.Click(plat::kIdOk); }), plat::kIdOk);
  // OK applies all the order rows, not just changed ones, and the two backgrounds arrive through
  // their own calls.
  ASSERT_EQ(view.orders.size(), 16u);
  EXPECT_EQ(view.orders[0], (std::pair<int, plat::ColorRef>{0, 0x00FF0000}));
  EXPECT_EQ(view.orders[1].second, 0x000000FFu) << "the marker stored opened on the default";
  EXPECT_EQ(view.background, plat::kColorBtnFace);
  EXPECT_EQ(view.reporter, plat::kColorBtnFace);
  EXPECT_EQ(dov::GetIniString("Input", "ColorOpenOrder", ""), "16711680");
  // The stored marker is replaced by the colour it resolved to: 0x000000FF is written as 255.
  // After OK the setting therefore no longer follows the default.
  EXPECT_EQ(dov::GetIniString("Input", "ColorOpenSellOrder", ""), "255");
  EXPECT_EQ(dov::GetIniString("Input", "ColorDoneOrder", ""), "65280");
}

// The address comes from the settings, and only http and https addresses may reach the shell. The
// cases expect the scheme to match in either letter case, and a file path, a program name, an
// address with a space and an empty setting to open nothing.
TEST_F(ColorDialogsTest, LogonLegendOpensOnlyWebAddresses) {
  struct Case {
    const char *page;
    bool opened;
  };
  const Case cases[] = {{"https://customers.example/qel", true}, {"HTTP://customers.example", true},
                        {"file:///etc/passwd", false},           {"calc.exe", false},
                        {"https://x.example/a b", false},        {"", false}};
  for (const Case &c : cases) {
    dov::WriteIniString("Rir", "CustomerWebPage", c.page);
    // The fakes are shared by all the cases, so what an earlier case opened must be cleared before
    // counting.
    fakes.shell.opened.clear();
    CLogonErrorColorDlg dlg(fakes.services);
    Run(dlg, [](plat::FakeSurface &s, plat::CDialogModel &) {
      // Swatch 2 is the connection error, whose red is drawn by OnInitDialog from the outcome
      // table.
      EXPECT_EQ(Shown(s, CLogonErrorColorDlg::kFirstSwatch + 2), plat::Rgb(255, 0, 0));
      EXPECT_EQ(s.control(CLogonErrorColorDlg::kUpgrade).text, "Minimum Version -  Upgrade Now");
      s.Click(CLogonErrorColorDlg::kUpgrade);
      s.Click(plat::kIdOk);
    });
    EXPECT_EQ(fakes.shell.opened.size(), c.opened ? 1u : 0u) << c.page;
  }
}

// Goes through the registered kinds instead of the dialog classes, which checks that the handlers
// carry each field to the right argument and back.
TEST_F(ColorDialogsTest, KindsTakeTheGivenColoursAndAnswerTheChosenOnes) {
  WindowKinds kinds;
  RegisterColorDialogs(kinds);
  WindowContext context(fakes.services);
  fakes.menus.picks = {plat::CColorPickerButton::kPickPalette + 0}; // "Black" as the separator
  fakes.dialogs.QueueScript([](plat::FakeSurface &s, plat::CDialogModel &) {
    EXPECT_TRUE(s.control(ColorChoiceDialog::kFirstPicker + CQuoteWatchColorDlg::kSeparatorRow).visible);
    s.Click(ColorChoiceDialog::kFirstPicker + CQuoteWatchColorDlg::kSeparatorRow);
    s.Click(plat::kIdOk);
  });
  // Fields left out here take the record's own defaults; the background is expected to come back
  // as 0x00E1FFFF.
  const auto result = kinds.Open(kQuoteWatchColorKind, context, {.up = 0x00010203, .basis = 1, .showSeparator = true});
  ASSERT_TRUE(result.opened);
  EXPECT_EQ(result.code, plat::kIdOk);
  const QuoteWatchColorChoice *chosen = &result.output;
  EXPECT_EQ(chosen->up, 0x00010203u);
  EXPECT_EQ(chosen->background, 0x00E1FFFFu);
  EXPECT_EQ(chosen->separator, 0u);
  EXPECT_EQ(chosen->basis, 1);

  fakes.dialogs.QueueScript([](plat::FakeSurface &s, plat::CDialogModel &) { s.Click(plat::kIdCancel); });
  // No colour is given, only a default, and the dialog is cancelled. The answer still holds a
  // colour, the default 0x00C0C0C0, so the code is what tells a caller that nothing was chosen.
  const auto background = kinds.Open(kBackgroundColorKind, context, {.defaultColor = 0x00C0C0C0});
  EXPECT_EQ(background.code, plat::kIdCancel);
  EXPECT_EQ(background.output.color, 0x00C0C0C0u);
  EXPECT_TRUE(kinds.Open(kLogonTroubleshootingKind, context, {}).opened);
}

} // namespace
} // namespace qel
