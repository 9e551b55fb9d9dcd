/*
 * Looks up template controls, converts dialog units to pixels and numbers radio sets, with fixed
 * figures for the system metrics.
 */
#include "platform/ui/kernel/DialogTemplate.h"

#include <algorithm>

namespace plat {

// The first match wins, and -1 never matches. The pointer goes stale once controls reallocates.
const ControlTemplate *DialogTemplate::Find(int control_id) const {
  for (const ControlTemplate &control : controls)
    if (control.id == control_id && control_id != -1)
      return &control;
  return nullptr;
}

// Windows' MulDiv rounding: to the nearest, halves away from zero.
static int MulDivRound(int value, int mul, int div) {
  // Widened so the product cannot overflow. With mul 6 and div 4, 5 gives (30 + 2) / 4 = 8 and -5
  // gives -8, as division truncates toward zero.
  const long long product = static_cast<long long>(value) * mul;
  const long long half = div / 2;
  return static_cast<int>(product >= 0 ? (product + half) / div : (product - half) / div);
}

int DluToPixelsX(int dlu, BaseUnits units) { return MulDivRound(dlu, units.x, 4); }
int DluToPixelsY(int dlu, BaseUnits units) { return MulDivRound(dlu, units.y, 8); }

// Edges shared in dialog units stay shared in pixels, but a width can differ from cx converted
// alone: with units.x 6, x 1 and cx 1 give edges 2 and 3.
Rect DluRectToPixels(int x, int y, int cx, int cy, BaseUnits units) {
  // Each edge converts on its own, as MapDialogRect does.
  return {DluToPixelsX(x, units), DluToPixelsY(y, units), DluToPixelsX(x + cx, units), DluToPixelsY(y + cy, units)};
}

Size DialogClientSize(const DialogTemplate &tmpl, BaseUnits units) {
  return {DluToPixelsX(tmpl.cx, units), DluToPixelsY(tmpl.cy, units)};
}

int GetSystemMetrics(int index) {
  switch (index) {
  case kSmCxScreen:
    return 1920;
  case kSmCyScreen:
    return 1080;
  case kSmCyCaption:
    return 23;
  case kSmCxBorder:
  case kSmCyBorder:
    return 1;
  case kSmCxDlgFrame:
  case kSmCyDlgFrame:
    return 3;
  case kSmCxIcon:
  case kSmCyIcon:
    return 32;
  case kSmCxSizeFrame:
  case kSmCySizeFrame:
    return 4;
  default:
    return 0;
  }
}

std::vector<int> RadioGroups(const std::vector<ControlTemplate> &controls) {
  std::vector<int> groups;
  groups.reserve(controls.size());
  int group = 0;
  for (size_t i = 0; i < controls.size(); ++i) {
    // The first control never raises the count: group, plain, group gives 0, 0, 1.
    if (i > 0 && (controls[i].style & kCsGroup))
      ++group;
    groups.push_back(group);
  }
  return groups;
}

} // namespace plat
