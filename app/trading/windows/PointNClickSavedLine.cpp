/*
 * Remembers the last line written and the last place seen, so a settings write or a move is
 * reported only on a real change.
 */
#include "app/trading/windows/PointNClickSavedLine.h"

#include "libdov/settings/IniSettings.h"
#include "platform/ui/kernel/ControlSurface.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel {

void PointNClickSavedLine::Write(const std::string &key, const std::string &line) {
  if (key.empty() || line == m_line)
    return;
  m_line = line;
  dov::WriteIniString(m_section, key, line);
}

void PointNClickSavedLine::Clear(const std::string &key) {
  if (!key.empty())
    dov::WriteIniString(m_section, key, "");
  // Forgotten too, so the same line counts as changed and can be written again later.
  m_line.clear();
}

bool PointNClickSavedLine::Restore(plat::ControlSurface &surface, const plat::Rect &place) {
  // Stored before the zero test, so TakeMove compares against it either way.
  m_placement = place;
  if (place.left == 0 && place.top == 0 && place.right == 0 && place.bottom == 0)
    return false;
  plat::WindowPlacement placement;
  placement.normal = place;
  surface.SetPlacement(placement);
  return true;
}

bool PointNClickSavedLine::TakeMove(plat::CWndModel &window) {
  plat::WindowPlacement placement;
  // An unreadable place counts as no move.
  if (!window.HasSurface() || !window.Surface().GetPlacement(placement) || placement.normal == m_placement)
    return false;
  m_placement = placement.normal;
  return true;
}

} // namespace qel
