/*
 * Drives a picker button on a fake dialog and checks that the marker never becomes its colour.
 * Each click opens a fake popup that answers from menus.picks, and the result is read from
 * GetColor and from the fill in the control's draw list. The steps share one picker, so each
 * expectation depends on the colour the step before it left.
 */
#include "platform/ui/controls/ColorPicker.h"

#include <gtest/gtest.h>

#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"

namespace plat {
namespace {

const DialogTemplate &ColorPickerTestTemplate() {
  static const DialogTemplate tmpl = [] {
    DialogTemplate t;
    t.id = 9901;
    t.cx = 100;
    t.cy = 40;
    t.controls = {Ctl(10, ControlKind::kButton, "", 5, 5, 40, 14)};
    return t;
  }();
  return tmpl;
}

TEST(ColorPicker, ShowsItsColourAndNeverHoldsTheMarker) {
  FakeClock clock;
  ManualLoop loop{clock};
  FakeWindowServices fakes;
  fakes.services.SetLoop(&loop);
  CDialogModel dialog(fakes.services, ColorPickerTestTemplate());
  CColorPickerButton picker;
  picker.SetDefaultColor(Rgb(1, 2, 3));
  picker.SetColor(kColorDefaultMarker);
  EXPECT_EQ(picker.GetColor(), Rgb(1, 2, 3));
  picker.Attach(dialog, 10);
  ASSERT_TRUE(dialog.Create(0));
  FakeSurface &s = *fakes.dialogs.OpenSurface(9901);
  ASSERT_EQ(s.control(10).draw_list.items.size(), 1u);
  EXPECT_EQ(s.control(10).draw_list.items[0].fill, Rgb(1, 2, 3));

  // The palette marks the default and the colour shown; a colour dialog
  // that answers the marker changes nothing.
  fakes.menus.picks = {CColorPickerButton::kPickCustom};
  fakes.colors.answers = {kColorDefaultMarker};
  s.Click(10);
  ASSERT_EQ(fakes.menus.shown.size(), 1u);
  EXPECT_TRUE(fakes.menus.shown[0][0].checked);
  EXPECT_EQ(picker.GetColor(), Rgb(1, 2, 3));
  fakes.menus.picks = {CColorPickerButton::kPickPalette + 15};
  s.Click(10);
  EXPECT_EQ(picker.GetColor(), CColorPickerButton::Palette()[15].color);
  EXPECT_EQ(s.control(10).draw_list.items[0].fill, CColorPickerButton::Palette()[15].color);
  // The earlier pick is used up, so this third popup closes without an answer. Its Default entry
  // is unchecked because the colour shown is no longer the default.
  s.Click(10); // dismissed
  EXPECT_EQ(picker.GetColor(), CColorPickerButton::Palette()[15].color);
  EXPECT_FALSE(fakes.menus.shown[2][0].checked);
  picker.Detach();
}

} // namespace
} // namespace plat
