/*
 * Keeps a keyed list of drawing items up to date and works out which areas need repainting. Apply
 * merges changed items by key and reports dirty rectangles from PaintArea, which builds on
 * ControlRect to turn plot coordinates into control coordinates. PlotLine and PlotPolyline make
 * items in plot coordinates, so their rectangles depend on plot_origin at the time of the call.
 */
#include "platform/ui/controls/DrawList.h"

#include <algorithm>

namespace plat {

const DrawItem *DrawList::Find(int key) const {
  for (const DrawItem &item : items)
    if (item.key == key)
      return &item;
  return nullptr;
}

void DrawList::Apply(const std::vector<DrawItem> &changed, std::vector<Rect> *dirty) {
  for (const DrawItem &item : changed) {
    DrawItem *found = nullptr;
    // Lists keyed 0, 1, 2... in order find their item at its key.
    if (item.key >= 0 && static_cast<size_t>(item.key) < items.size() && items[item.key].key == item.key)
      found = &items[item.key];
    for (size_t i = 0; !found && i < items.size(); ++i)
      if (items[i].key == item.key)
        found = &items[i];
    if (dirty) {
      // Must run before the item is overwritten: a moved item needs its old area repainted as well
      // as the new one, while an item that stays put adds one rectangle.
      const Rect area = PaintArea(item);
      if (found && !(PaintArea(*found) == area))
        dirty->push_back(PaintArea(*found));
      dirty->push_back(area);
    }
    if (found)
      *found = item;
    else
      items.push_back(item);
  }
}

const DrawTip *DrawList::TipAt(int x, int y) const {
  // Right and bottom are excluded, so a tip from 10 to 20 covers x 10 to 19; the first match wins
  // where tips overlap.
  for (const DrawTip &tip : tips)
    if (x >= tip.rect.left && x < tip.rect.right && y >= tip.rect.top && y < tip.rect.bottom)
      return &tip;
  return nullptr;
}

DrawItem PlotLine(int key, int x1, int y1, int x2, int y2, ColorRef pen, int width, DrawPenStyle style) {
  DrawItem item;
  item.key = key;
  item.shape = DrawShape::kLine;
  // Holds the two ends as given, so right may be less than left; PaintArea sorts them.
  item.rect = Rect{x1, y1, x2, y2};
  item.pen = pen;
  item.pen_width = width;
  item.pen_style = style;
  item.plot = true;
  return item;
}

DrawItem PlotPolyline(int key, std::vector<DrawPoint> points, ColorRef pen, int width, DrawPenStyle style) {
  DrawItem item;
  item.key = key;
  item.shape = DrawShape::kPolyline;
  if (!points.empty()) {
    // Seeded from the first point, not from zero, which would stretch the bounds to the origin.
    Rect bounds{points[0].x, points[0].y, points[0].x, points[0].y};
    for (const DrawPoint &p : points) {
      bounds.left = std::min(bounds.left, p.x);
      bounds.top = std::min(bounds.top, p.y);
      bounds.right = std::max(bounds.right, p.x);
      bounds.bottom = std::max(bounds.bottom, p.y);
    }
    item.rect = bounds;
  }
  item.points = std::move(points);
  item.pen = pen;
  item.pen_width = width;
  item.pen_style = style;
  item.plot = true;
  return item;
}

Rect DrawList::ControlRect(const DrawItem &item) const {
  if (!item.plot)
    return item.rect;
  return Rect{item.rect.left + plot_origin.x, item.rect.top + plot_origin.y, item.rect.right + plot_origin.x,
              item.rect.bottom + plot_origin.y};
}

Rect DrawList::PaintArea(const DrawItem &item) const {
  Rect r = ControlRect(item);
  if (item.shape == DrawShape::kLine || item.shape == DrawShape::kPolyline) {
    // A line's ends in any order, widened by half its pen on each side.
    const int half = (item.pen_width > 1 ? item.pen_width : 1) / 2 + 1;
    // A pen of 1 adds 1 on each side, and a pen of 3 adds 3 / 2 + 1 = 2.
    r = Rect{std::min(r.left, r.right) - half, std::min(r.top, r.bottom) - half, std::max(r.left, r.right) + half,
             std::max(r.top, r.bottom) + half};
  }
  if (item.clip.Width() > 0 && item.clip.Height() > 0) {
    DrawItem clipItem;
    clipItem.rect = item.clip;
    clipItem.plot = item.plot;
    const Rect c = ControlRect(clipItem);
    r = Rect{std::max(r.left, c.left), std::max(r.top, c.top), std::min(r.right, c.right),
             std::min(r.bottom, c.bottom)};
    // A clip that misses the item would give a negative size; it is collapsed to an empty one.
    if (r.right < r.left)
      r.right = r.left;
    if (r.bottom < r.top)
      r.bottom = r.top;
  }
  return r;
}

int PointFontPixels(int tenths_of_point) {
  if (tenths_of_point <= 0)
    return 0;
  // An inch is 720 tenths of a point and 96 pixels here; the 360 rounds to the nearest pixel: 80
  // gives 8040 / 720 = 11.
  return (tenths_of_point * 96 + 360) / 720;
}

void PrintTo(const DrawItem &item, std::ostream *os) {
  *os << "{key " << item.key << " ";
  PrintTo(item.rect, os);
  *os << " \"" << item.text << "\" color 0x" << std::hex << item.text_color << " fill 0x" << item.fill << std::dec
      << " picture " << item.picture.resource << "/" << item.picture.index;
  if (item.shape != DrawShape::kBox)
    *os << (item.shape == DrawShape::kLine    ? " line"
            : item.shape == DrawShape::kHatch ? " hatch"
                                              : " polyline")
        << " pen 0x" << std::hex << item.pen << std::dec << " width " << item.pen_width << " style "
        << static_cast<int>(item.pen_style);
  if (item.plot)
    *os << " plot";
  *os << "}";
}

} // namespace plat
