/*
 * Drives the small order-entry buttons through a fake surface and reads back the draw lists,
 * checks, texts and focus that result. The fixture attaches the controls to one dialog, binds the
 * surface and runs the dialog's initialisation, so a test body starts with a live window. Clicks
 * go in through the surface; commands that a button defers reach the dialog once the manual loop
 * runs. The menu button's face is also tested alone, since it is computed from plain arguments.
 */
#include "app/ui/controls/SendOrderButton.h"

#include <gtest/gtest.h>

#include "platform/loop/ManualLoop.h"
#include "platform/ui/controls/ButtonPictures.h"
#include "platform/ui/testing/FakeSurface.h"
#include "platform/ui/testing/FakeWindowServices.h"

namespace qel {
namespace {

using plat::ControlKind;
using plat::Ctl;

enum : int {
  kSend = 2001,
  kPin = 2002,
  kScale = 2003,
  kShowPosition = 2004,
  kRegion = 2005,
  kOnRegion1 = 2006,
  kOnRegion2 = 2007,
  kBeside = 2008,
  kHiddenOnRegion = 2009,
  kLabel = 2010,
  kTarget = 2011,
  kKey5 = 2012,
  kKeyQuarter = 2013,
  kKeyNickel = 2014,
  kKeyClear = 2015,
  kKeyBack = 2016,
  kMenuButton = 2017,
};

// Positions matter to the region test. The panel spans x 5 to 205 and y 30 to 90; the edits at
// (20,40) and (100,60) lie wholly on it, while the one at (180,85) overlaps its corner with its
// centre at (210,91), outside. Moving a control here can change the expected holes.
const plat::DialogTemplate &ButtonsTemplate() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = 940;
    t.caption = "Buttons";
    t.cx = 300;
    t.cy = 160;
    t.controls = {
        Ctl(kSend, ControlKind::kButton, "&Send", 5, 5, 60, 16),
        Ctl(kPin, ControlKind::kCheck, "", 70, 5, 14, 14),
        Ctl(kScale, ControlKind::kCheck, "", 90, 5, 14, 14),
        Ctl(kShowPosition, ControlKind::kCheck, "", 110, 5, 14, 14),
        Ctl(kRegion, ControlKind::kButton, "Panel", 5, 30, 200, 60),
        Ctl(kOnRegion1, ControlKind::kEdit, "", 20, 40, 60, 12),
        Ctl(kOnRegion2, ControlKind::kEdit, "", 100, 60, 60, 12),
        Ctl(kBeside, ControlKind::kEdit, "", 180, 85, 60, 12), // centre below the panel
        Ctl(kHiddenOnRegion, ControlKind::kEdit, "", 20, 70, 40, 12, plat::kCsHidden),
        Ctl(kLabel, ControlKind::kStatic, "Warning", 5, 100, 100, 10),
        Ctl(kTarget, ControlKind::kEdit, "", 5, 115, 60, 12),
        Ctl(kKey5, ControlKind::kButton, "5", 70, 115, 20, 14),
        Ctl(kKeyQuarter, ControlKind::kButton, "0.25", 95, 115, 25, 14),
        Ctl(kKeyNickel, ControlKind::kButton, "0.05", 125, 115, 25, 14),
        Ctl(kKeyClear, ControlKind::kButton, "C", 155, 115, 20, 14),
        Ctl(kKeyBack, ControlKind::kButton, "<=", 180, 115, 20, 14),
        Ctl(kMenuButton, ControlKind::kButton, "", 205, 115, 12, 14),
    };
    return t;
  }();
  return tmpl;
}

// Counts the commands that reach the window, so a test can tell a click kept by the button from
// one passed on.
class ButtonsDialog : public plat::CDialogModel {
public:
  explicit ButtonsDialog(plat::WindowServices &services) : plat::CDialogModel(services, ButtonsTemplate()) {
    OnCommand(kPin, [this] { ++pin_commands; });
    OnCommand(kScale, [this] { ++scale_commands; });
    // As the basket and list windows use it: a press drops the menu.
    OnCommand(kMenuButton, [this] { chosen.push_back(menu_button.ShowMenu()); });
    menu_button.Attach(*this, kMenuButton);
  }
  int pin_commands = 0;
  int scale_commands = 0;
  CMenuButton menu_button;
  std::vector<int> chosen;

protected:
  bool OnInitDialog() override { return true; }
};

class SmallButtonsTest : public ::testing::Test {
protected:
  // The loop is set before any control is attached, and RunInitDialog comes last, when the dialog
  // has both its controls and its surface.
  SmallButtonsTest() {
    fakes.services.SetLoop(&loop);
    send.Attach(dialog, kSend);
    pin.Attach(dialog, kPin);
    scale.Attach(dialog, kScale);
    position.Attach(dialog, kShowPosition);
    region.Attach(dialog, kRegion);
    label.Attach(dialog, kLabel);
    for (int id : {int{kKey5}, int{kKeyQuarter}, int{kKeyNickel}, int{kKeyClear}, int{kKeyBack}}) {
      // Held by pointer, so a button keeps its address when the vector grows.
      keys.emplace_back(std::make_unique<CPriceButton>(fakes.services));
      // The target is a control id, despite the field's name, and is set before the button is
      // attached.
      keys.back()->m_pTarget = kTarget;
      keys.back()->Attach(dialog, id);
    }
    surface.Bind(&dialog);
    dialog.AttachSurface(&surface, 0);
    dialog.RunInitDialog();
  }
  // Closes the window while the dialog and the controls still exist; members are destroyed after
  // this body has run.
  ~SmallButtonsTest() override { surface.DestroyWindow(); }
  // The picture the control's draw list shows; 0 for none.
  int PictureOf(int id) const {
    for (const plat::DrawItem &item : surface.control(id).draw_list.items)
      if (item.picture.resource != 0)
        return item.picture.resource;
    return 0;
  }

  // Declaration order is lifetime order: the loop and the services come before the dialog that
  // uses them, and so outlive it.
  plat::ManualLoop loop;
  plat::FakeWindowServices fakes;
  ButtonsDialog dialog{fakes.services};
  CSendOrderButton send;
  CPinButton pin;
  CScaleButton scale;
  CShowPositionButton position;
  CRgnButton region;
  CCustomStatic label;
  std::vector<std::unique_ptr<CPriceButton>> keys;
  plat::FakeSurface surface{ButtonsTemplate()};
};

TEST_F(SmallButtonsTest, SendButtonShowsTheSideAndTheFocus) {
  struct Case {
    int side;
    int focused;
    int unfocused;
  };
  // Sides share pictures in pairs: '1' with '3', '5' with '2', 'K' with '8'. No side (0) and '7'
  // both give 20004, with or without the focus.
  const Case cases[] = {
      {'1', 20010, 201},   {'3', 20010, 201},   {'5', 20013, 20011}, {'2', 20013, 20011},
      {'K', 20442, 20441}, {'8', 20442, 20441}, {0, 20004, 20004},   {'7', 20004, 20004},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.side);
    // Moves the focus off the button first, because the previous round left it there.
    surface.SetFocus(kTarget);
    send.SetSide(c.side);
    EXPECT_EQ(PictureOf(kSend), c.unfocused);
    surface.SetFocus(kSend);
    EXPECT_EQ(PictureOf(kSend), c.focused);
    send.SetSide(c.side); // the focus state is read again
    EXPECT_EQ(send.Bitmap(), c.focused);
  }
  const plat::DrawList &list = surface.control(kSend).draw_list;
  // The loop ended with the focus on the button, so its frame must be present. The caption "&Send"
  // is drawn without its ampersand.
  ASSERT_NE(list.Find(3), nullptr);
  EXPECT_EQ(list.Find(3)->text, "Send");
  EXPECT_NE(list.Find(4), nullptr); // the focus frame
}

// A press on the menu button drops the price sources of menu 132 below it,
// at its lower-left corner, and hands the window the pick (0: dismissed).
TEST_F(SmallButtonsTest, MenuButtonDropsMenu132BelowItselfAndGivesThePick) {
  EXPECT_EQ(PictureOf(kMenuButton), plat::kPicDropArrow);
  std::vector<std::string> labels;
  for (const plat::PopupMenuItem &item : CMenuButton::Menu())
    labels.push_back(item.label);
  EXPECT_EQ(labels, (std::vector<std::string>{"From Bid Prices", "From Ask Prices", "From Last Prices",
                                              "From Prev Day's Close Prices", "From Midpoint"}));
  // One pick is queued for two clicks: the first takes it, the second finds none and counts as a
  // dismissal, giving 0.
  fakes.menus.picks = {CMenuButton::kFromAsk};
  surface.Click(kMenuButton);
  surface.Click(kMenuButton); // dismissed
  ASSERT_EQ(fakes.menus.shown.size(), 2u);
  EXPECT_EQ(fakes.menus.shown[0], CMenuButton::Menu());
  const plat::Rect button = surface.GetControlScreenRect(kMenuButton);
  // Menu points are in screen coordinates, hence the button's screen rectangle.
  EXPECT_EQ(fakes.menus.points[0], std::make_pair(button.left, button.bottom));
  EXPECT_EQ(dialog.chosen, (std::vector<int>{20093, 0}));
  // Raised again once the menu is gone.
  EXPECT_EQ(surface.control(kMenuButton).draw_list.items.front().edge, plat::DrawEdge::kRaised);
}

// Needs no fixture: the face depends on the client rectangle and the three flags alone.
TEST(MenuButtonFace, PushedWhileSelectedGreyedWhileDisabledRingedWithTheFocus) {
  struct Case {
    bool selected;
    bool disabled;
    bool focus;
    plat::DrawEdge edge;
    int picture;
  } const kCases[] = {
      {false, false, false, plat::DrawEdge::kRaised, plat::kPicDropArrow},
      {true, false, false, plat::DrawEdge::kSunken, plat::kPicDropArrow},
      {false, true, false, plat::DrawEdge::kRaised, plat::kPicDropArrowInactive},
      {true, false, true, plat::DrawEdge::kSunken, plat::kPicDropArrow},
  };
  const plat::Rect client{0, 0, 18, 21};
  for (const Case &c : kCases) {
    const plat::DrawList face = CMenuButton::Face(client, c.selected, c.disabled, c.focus);
    // Item 0 carries the edge and item 1 the arrow; the focus ring, when there is one, comes last.
    ASSERT_GE(face.items.size(), 2u);
    EXPECT_EQ(face.items[0].edge, c.edge) << c.selected << c.disabled << c.focus;
    EXPECT_EQ(face.items[1].picture.resource, c.picture) << c.selected << c.disabled << c.focus;
    // The ring lies 3 inside the client area: 18 by 21 gives right 18 - 3 = 15 and bottom 21 - 3 =
    // 18.
    const bool ringed = face.items.back().edge == plat::DrawEdge::kFrame;
    EXPECT_EQ(ringed, c.focus);
    if (ringed)
      EXPECT_EQ(face.items.back().rect, (plat::Rect{3, 3, 15, 18}));
  }
}

TEST_F(SmallButtonsTest, TogglesShowTheirStateAndThePinTellsItsWindowLater) {
  EXPECT_EQ(PictureOf(kPin), 228);
  EXPECT_EQ(PictureOf(kScale), 197);
  EXPECT_EQ(PictureOf(kShowPosition), 0);
  // Pinning from code changes the check and the picture but sends the window no command, even
  // after the loop has run.
  pin.SetPinned(true);
  EXPECT_EQ(PictureOf(kPin), 227);
  EXPECT_EQ(surface.GetCheck(kPin), plat::kBstChecked);
  loop.RunPending();
  EXPECT_EQ(dialog.pin_commands, 0);
  surface.Click(kPin); // unchecks
  EXPECT_EQ(PictureOf(kPin), 228);
  EXPECT_EQ(dialog.pin_commands, 0); // the click itself stays with the button
  // The pin's command is posted, so the window hears of the click on the next loop run.
  loop.RunPending();
  EXPECT_EQ(dialog.pin_commands, 1);
  surface.Click(kScale);
  EXPECT_EQ(PictureOf(kScale), 196);
  surface.Click(kShowPosition);
  EXPECT_EQ(PictureOf(kShowPosition), 21222);
  loop.RunPending();
  // Unlike the pin, the scale button does not pass its click on, although the dialog has a handler
  // for it.
  EXPECT_EQ(dialog.scale_commands, 0);
}

TEST_F(SmallButtonsTest, RegionButtonLeavesHolesWhereVisibleControlsLie) {
  const plat::FakeControl &c = surface.control(kRegion);
  const plat::Rect panel = surface.GetControlRect(kRegion);
  EXPECT_EQ(c.region_sets, 1);
  // The region is in the panel's own coordinates and reaches 6 beyond it on every side.
  EXPECT_EQ(c.region, (plat::Rect{-6, -6, panel.Width() + 6, panel.Height() + 6}));
  std::vector<plat::Rect> expected;
  for (int id : {int{kOnRegion1}, int{kOnRegion2}}) {
    const plat::Rect r = surface.GetControlRect(id);
    // Holes are relative to the panel's corner, and their order is compared too. In template units
    // the first edit, at (20,40) on a panel at (5,30), starts at (15,10).
    expected.push_back({r.left - panel.left, r.top - panel.top, r.right - panel.left, r.bottom - panel.top});
  }
  EXPECT_EQ(c.region_holes, expected);
  region.UpdateRegion(); // nothing changed: not set again
  EXPECT_EQ(c.region_sets, 1);
  // Showing the hidden edit adds a third hole, so this time the region is set again.
  surface.Show(kHiddenOnRegion, true);
  region.UpdateRegion();
  EXPECT_EQ(c.region_sets, 2);
  EXPECT_EQ(c.region_holes.size(), 3u);
}

TEST_F(SmallButtonsTest, PriceKeysTypeAddAndSubtract) {
  struct Case {
    int key;
    const char *before;
    bool ctrl;
    bool right;
    const char *after;
  };
  // A plain click on a digit types it ("12" to "125"), while a fraction is added (12 + 0.25). Ctrl
  // or the right button subtracts: 12 - 5 = 7, and 0.10 - 0.25 stops at 0. Clear empties any text,
  // and back takes one character off, leaving "12." from "12.5". The last two rows must leave
  // their text as it was.
  const Case cases[] = {
      {kKey5, "12", false, false, "125"},        {kKeyQuarter, "12", false, false, "12.25"},
      {kKeyQuarter, "0.10", true, false, "0"},   {kKeyNickel, "12.50", false, true, "12.45"},
      {kKey5, "12", true, false, "7"},           {kKeyClear, "MKT", false, false, ""},
      {kKeyBack, "12.5", false, false, "12."},   {kKey5, "", false, false, "5"},
      {kKeyQuarter, "MKT", false, false, "MKT"}, {kKeyBack, "SPREAD 1", false, true, "SPREAD 1"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.before) + " key " + std::to_string(c.key));
    surface.SetText(kTarget, c.before);
    // Set for each case, so a held Ctrl does not carry over into the next one.
    fakes.keyboard.ctrl = c.ctrl;
    if (c.right)
      surface.RightClick(c.key);
    else
      surface.Click(c.key);
    EXPECT_EQ(surface.GetText(kTarget), c.after);
  }
  // Two beeps in all, matching the two cases whose text stays unchanged.
  EXPECT_EQ(fakes.sound.beeps.size(), 2u);
  // The target takes the focus with all its text selected.
  fakes.keyboard.ctrl = false;
  surface.SetText(kTarget, "1");
  surface.Click(kKey5);
  EXPECT_EQ(surface.GetFocus(), kTarget);
  // "1" became "15", so a full selection runs from 0 to 2.
  EXPECT_EQ(surface.GetSel(kTarget), (plat::Selection{0, 2}));
}

TEST_F(SmallButtonsTest, ColouredStaticPaintsItsTextInItsColours) {
  // The colour is a plain field, assigned before SetText; the list read afterwards must show both.
  label.m_crText = plat::Rgb(255, 0, 0);
  label.SetText("Limit passed");
  const plat::DrawList &list = surface.control(kLabel).draw_list;
  EXPECT_EQ(list.back_color, plat::kColorBtnFace);
  ASSERT_EQ(list.items.size(), 1u);
  EXPECT_EQ(list.items[0].text, "Limit passed");
  EXPECT_EQ(list.items[0].text_color, plat::Rgb(255, 0, 0));
}

} // namespace
} // namespace qel
