#include "platform/ui/controls/DrawList.h"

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
    for (DrawItem &have : items)
      if (have.key == item.key) {
        found = &have;
        break;
      }
    if (dirty) {
      if (found && !(found->rect == item.rect))
        dirty->push_back(found->rect);
      dirty->push_back(item.rect);
    }
    if (found)
      *found = item;
    else
      items.push_back(item);
  }
}

int PointFontPixels(int tenths_of_point) {
  if (tenths_of_point <= 0)
    return 0;
  return (tenths_of_point * 96 + 360) / 720;
}

void PrintTo(const DrawItem &item, std::ostream *os) {
  *os << "{key " << item.key << " ";
  PrintTo(item.rect, os);
  *os << " \"" << item.text << "\" color 0x" << std::hex << item.text_color << " fill 0x" << item.fill << std::dec
      << " picture " << item.picture.resource << "/" << item.picture.index << "}";
}

} // namespace plat
