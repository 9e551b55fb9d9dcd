#pragma once
// What a stock or option point-and-click window keeps of itself under its
// slot key of its section: its line, written only when it changed (so the
// file's content stays the same), emptied when the trader closes the
// window (the layout then does not reopen it), and the window's place as
// last seen, whose every move writes the line again.
#include <string>

#include "platform/ui/kernel/Geometry.h"

namespace plat {
class ControlSurface;
class CWndModel;
} // namespace plat

namespace qel {

class PointNClickSavedLine {
public:
  explicit PointNClickSavedLine(const char *section) : m_section(section) {}

  // The line under the key, when it differs from the one written last (no
  // key: nothing).
  void Write(const std::string &key, const std::string &line);
  // Closed by the trader: the key's line is emptied.
  void Clear(const std::string &key);
  // The saved place a window opens on: a place that is not all zero puts
  // the window there (true); a zero one leaves it (false). Either is the
  // place last seen from now on.
  bool Restore(plat::ControlSurface &surface, const plat::Rect &place);
  // True once the window's normal place differs from the one last seen
  // (which it then becomes).
  bool TakeMove(plat::CWndModel &window);
  const plat::Rect &Placement() const { return m_placement; }

private:
  const char *m_section;
  std::string m_line;
  plat::Rect m_placement{};
};

} // namespace qel
