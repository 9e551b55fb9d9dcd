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

// What an item is. A box is its rectangle with fill, picture, text and edge.
// A line runs from (rect.left, rect.top) to (rect.right, rect.bottom) in the
// item's pen. A hatch fills its rectangle with a diagonal cross hatch in the
// fill colour over what lies below. A polyline joins its points in the
// item's pen; its rectangle is the points' bounds.
enum class DrawShape : uint8_t { kBox, kLine, kHatch, kPolyline };

// A line's dash pattern: solid, dotted (every other pixel on, Windows'
// PS_DOT look) or alternate (every other pixel, PS_ALTERNATE).
enum class DrawPenStyle : uint8_t { kSolid, kDot, kAlternate };

struct DrawPoint {
  int x = 0;
  int y = 0;
  bool operator==(const DrawPoint &) const = default;
};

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
  DrawShape shape = DrawShape::kBox;
  // A line's colour, width in pixels and pattern.
  ColorRef pen = kDefaultColor; // kDefaultColor: the window text colour
  int pen_width = 1;
  DrawPenStyle pen_style = DrawPenStyle::kSolid;
  // Plot coordinates: the item's rectangle (and clip) are relative to the
  // list's plot origin instead of the control's top-left corner.
  bool plot = false;
  // Drawing is clipped to this rectangle as well (same coordinates as the
  // item); empty: only to the control (and a box to its own rectangle).
  Rect clip;
  // A polyline's points (same coordinates as the item).
  std::vector<DrawPoint> points;
  bool operator==(const DrawItem &) const = default;
};

// A line item from (x1, y1) to (x2, y2) in plot coordinates.
DrawItem PlotLine(int key, int x1, int y1, int x2, int y2, ColorRef pen, int width = 1,
                  DrawPenStyle style = DrawPenStyle::kSolid);
// A polyline item through the points in plot coordinates; its rectangle is
// their bounds.
DrawItem PlotPolyline(int key, std::vector<DrawPoint> points, ColorRef pen, int width = 1,
                      DrawPenStyle style = DrawPenStyle::kSolid);

// A tool tip over an area of the control.
struct DrawTip {
  Rect rect;
  std::string text;
  bool operator==(const DrawTip &) const = default;
};

struct DrawList {
  ColorRef back_color = kDefaultColor; // the whole control; kDefaultColor: button face
  std::vector<DrawItem> items;
  // Tips change with the whole list only (SetDrawList).
  std::vector<DrawTip> tips;
  // Where the plot items' (0, 0) lies in control coordinates; a chart puts
  // it at its axes' corner and draws values at negative y.
  DrawPoint plot_origin;

  // The item with the key; nullptr when there is none.
  const DrawItem *Find(int key) const;
  // Replaces the items whose keys the changed items carry and appends those
  // with new keys. The areas to repaint (old and new rectangles of every
  // changed item) are appended to `dirty` when given.
  void Apply(const std::vector<DrawItem> &changed, std::vector<Rect> *dirty = nullptr);
  // The tip over the point; nullptr when none (the first one listed wins).
  const DrawTip *TipAt(int x, int y) const;
  // The item's rectangle in control coordinates (a line's end points as
  // left/top and right/bottom).
  Rect ControlRect(const DrawItem &item) const;
  // The area an item may paint, in control coordinates: its rectangle
  // (a line's widened by its pen) cut by its clip.
  Rect PaintArea(const DrawItem &item) const;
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
