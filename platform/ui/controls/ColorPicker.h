#pragma once
// A colour-picker button: it shows its current colour and, when pressed,
// drops a palette of standard colours with "Default" (the button's default
// colour) and "Custom..." (the platform's colour dialog). Colours are
// 0x00BBGGRR values; the picker never holds the "default" marker itself.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/controls/DrawList.h"
#include "platform/ui/kernel/ControlModel.h"

namespace plat {

// The value that stands for "the default colour" in stored colours.
inline constexpr ColorRef kColorDefaultMarker = 0xFF000000u;

class CColorPickerButton : public CControlModel {
public:
  // The palette's entries by command: Default, Custom..., then the colours.
  enum : int { kPickDefault = 1, kPickCustom = 2, kPickPalette = 100 };
  struct PaletteColor {
    const char *name;
    ColorRef color;
  };
  static const std::vector<PaletteColor> &Palette();

  // The colour a picker shows for a given colour: the default for the
  // marker (and for no colour at all).
  static ColorRef Resolve(ColorRef color, ColorRef defaultColor) {
    return color == kColorDefaultMarker || color == kDefaultColor ? defaultColor : color;
  }

  void SetDefaultColor(ColorRef color) { m_default = color; }
  ColorRef GetDefaultColor() const { return m_default; }
  // The marker takes the default colour.
  void SetColor(ColorRef color);
  ColorRef GetColor() const { return m_color; }
  // Drops the palette below the button and takes what the user picks.
  void Pick();

  bool OnReflectedCommand(int code) override;
  void PreSubclassWindow() override { Paint(); }

private:
  void Paint();

  ColorRef m_default = 0;
  ColorRef m_color = 0;
};

} // namespace plat
