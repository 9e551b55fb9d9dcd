#include "app/ui/context/LayoutPlacement.h"

#include "platform/ui/kernel/ControlSurface.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel {

LayoutRect NormalLayoutRect(const plat::CWndModel &window) {
  plat::WindowPlacement placement;
  if (!window.HasSurface() || !window.Surface().GetPlacement(placement))
    return {};
  return {.left = placement.normal.left,
          .top = placement.normal.top,
          .right = placement.normal.right,
          .bottom = placement.normal.bottom};
}

} // namespace qel
