/*
 * Runs a button that shows its current colour as a swatch and changes it through a popup menu. A
 * click notice leads to Pick, whose choice goes through SetColor, which stores the colour before
 * it repaints.
 */
#include "platform/ui/controls/ColorPicker.h"

#include "platform/ui/kernel/WindowServices.h"

namespace plat {

const std::vector<CColorPickerButton::PaletteColor> &CColorPickerButton::Palette() {
  // Built on the first call and kept, so the returned reference stays valid. The order here is
  // also the menu's order.
  static const std::vector<PaletteColor> palette = {
      {"Black", Rgb(0, 0, 0)},        {"White", Rgb(255, 255, 255)}, {"Red", Rgb(255, 0, 0)},
      {"Green", Rgb(0, 255, 0)},      {"Blue", Rgb(0, 0, 255)},      {"Yellow", Rgb(255, 255, 0)},
      {"Magenta", Rgb(255, 0, 255)},  {"Cyan", Rgb(0, 255, 255)},    {"Dark Red", Rgb(128, 0, 0)},
      {"Dark Green", Rgb(0, 128, 0)}, {"Navy", Rgb(0, 0, 128)},      {"Olive", Rgb(128, 128, 0)},
      {"Purple", Rgb(128, 0, 128)},   {"Teal", Rgb(0, 128, 128)},    {"Grey", Rgb(128, 128, 128)},
      {"Silver", Rgb(192, 192, 192)}, {"Orange", Rgb(255, 140, 0)},  {"Light Yellow", Rgb(255, 255, 225)},
  };
  return palette;
}

void CColorPickerButton::SetColor(ColorRef color) {
  m_color = Resolve(color, m_default);
  Paint();
}

// Without a window surface nothing is drawn, but the colour SetColor stored is kept for a later
// paint.
void CColorPickerButton::Paint() {
  if (!IsAttached() || !Window()->HasSurface())
    return;
  const Rect rect = Surface().GetControlRect(GetDlgCtrlID());
  DrawList list;
  list.back_color = kColorBtnFace;
  DrawItem swatch;
  swatch.key = 1;
  // Three pixels of button face stay free on each side: a 40 pixel wide button gets a swatch from
  // 3 to 37.
  swatch.rect = {3, 3, rect.Width() - 3, rect.Height() - 3};
  swatch.fill = m_color;
  swatch.edge = DrawEdge::kSunken;
  list.items.push_back(swatch);
  Surface().SetDrawList(GetDlgCtrlID(), list);
}

void CColorPickerButton::Pick() {
  if (!IsAttached() || !Window()->HasSurface())
    return;
  std::vector<PopupMenuItem> menu;
  menu.push_back({.id = kPickDefault, .label = "Default", .checked = m_color == m_default});
  menu.push_back({});
  const std::vector<PaletteColor> &palette = Palette();
  // The id carries the palette index, so Blue, at index 4, gets kPickPalette + 4 and is found
  // again by subtraction. A default that equals a palette colour puts check marks on both entries.
  for (size_t i = 0; i < palette.size(); ++i)
    menu.push_back(
        {.id = kPickPalette + static_cast<int>(i), .label = palette[i].name, .checked = palette[i].color == m_color});
  menu.push_back({});
  menu.push_back({.id = kPickCustom, .label = "Custom..."});
  const int pick = Services().menus().TrackPopupMenuBelow(menu, Surface().GetControlScreenRect(GetDlgCtrlID()),
                                                          Window()->GetSafeHwnd());
  if (pick == kPickDefault) {
    SetColor(m_default);
  } else if (pick == kPickCustom) {
    ColorRef chosen = m_color;
    // The marker is compared before the mask cuts the value to its low 24 bits.
    if (Services().colors().ChooseColor(chosen, Window()->GetSafeHwnd()) && chosen != kColorDefaultMarker)
      SetColor(chosen & 0x00FFFFFF);
  } else if (pick >= kPickPalette && pick < kPickPalette + static_cast<int>(palette.size())) {
    SetColor(palette[static_cast<size_t>(pick - kPickPalette)].color);
  }
}

bool CColorPickerButton::OnReflectedCommand(int code) {
  if (code != kBnClicked)
    return false;
  Pick();
  return true;
}

} // namespace plat
