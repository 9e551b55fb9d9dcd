#pragma once
// What a painted control shows, as a list of items its model computes: the
// host paints the list and tests read the same list. An item is a rectangle
// with an optional fill, a text and a picture; items paint in list order, so
// a later item covers an earlier one. A model that changes a few items hands
// only those (`ControlSurface::UpdateDrawItems`), and only their areas are
// repainted.
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/ui/kernel/ControlSurface.h"
#include "platform/ui/kernel/Geometry.h"

namespace plat {

// Text placement in an item's rectangle, or-ed; Windows' DrawText values.
// Texts are always clipped to their rectangle and drawn on one line unless
// kDtWordBreak is given.
enum : uint32_t {
  kDtLeft = 0x0,
  kDtTop = 0x0,
  kDtCenter = 0x1,
  kDtRight = 0x2,
  kDtVCenter = 0x4,
  kDtBottom = 0x8,
  kDtWordBreak = 0x10,
  kDtEndEllipsis = 0x8000,
};

// Edges drawn around an item (a button's 3-D look).
enum class DrawEdge : uint8_t { kNone, kRaised, kSunken, kFrame };

// One image of a picture strip: the strip's resource and the image's index.
// Images are drawn at their own size from the rectangle's top-left corner,
// clipped to the rectangle; the strip's transparent colour shows the fill.
struct DrawPicture {
  int resource = 0; // 0: no picture
  int index = 0;
  bool operator==(const DrawPicture &) const = default;
};

struct DrawItem {
  int key = 0;                   // names the item for updates; unique in a list
  Rect rect;                     // control client coordinates
  ColorRef fill = kDefaultColor; // kDefaultColor: not filled
  std::string text;
  ColorRef text_color = kDefaultColor; // kDefaultColor: the window text colour
  FontSpec font;                       // an empty face: the control's font
  uint32_t align = kDtLeft | kDtTop;
  DrawPicture picture;
  DrawEdge edge = DrawEdge::kNone;
  bool operator==(const DrawItem &) const = default;
};

struct DrawList {
  ColorRef back_color = kDefaultColor; // the whole control; kDefaultColor: button face
  std::vector<DrawItem> items;

  // The item with the key; nullptr when there is none.
  const DrawItem *Find(int key) const;
  // Replaces the items whose keys the changed items carry and appends those
  // with new keys. The areas to repaint (old and new rectangles of every
  // changed item) are appended to `dirty` when given.
  void Apply(const std::vector<DrawItem> &changed, std::vector<Rect> *dirty = nullptr);
  bool operator==(const DrawList &) const = default;
};

// Windows' system colours the painted controls use.
constexpr ColorRef kColorBtnFace = Rgb(240, 240, 240);
constexpr ColorRef kColorWindowText = Rgb(0, 0, 0);

// A point font of tenths of a point (Windows' CreatePointFont) as pixels at
// 96 dots per inch, rounded to the nearest pixel.
int PointFontPixels(int tenths_of_point);

void PrintTo(const DrawItem &item, std::ostream *os);

} // namespace plat
