#pragma once
// The parts of the main window that are not controls of its surface: the
// menu, the tool bars and the order-entry bar's visibility, the skin and the
// window-wide repaint. The Qt host draws them; tests record them.
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/kernel/ControlSurface.h"
#include "platform/ui/kernel/DialogTemplate.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel {

class FrameChrome {
public:
  virtual ~FrameChrome() = default;
  // Every top-level menu item; options-only greys "&Groups" and
  // "&Strategies".
  virtual void EnableMenus(bool options_only) = 0;
  // A separator and an item at the end of the "&Tools" menu.
  virtual void AppendToolsItem(int command, const std::string &text) = 0;
  // Replaces the items after the own ones of the top-level menu titled so
  // (a command of 0 is a separator).
  virtual void SetMenuTail(const std::string & /*title*/, const std::vector<std::pair<int, std::string>> & /*items*/) {}
  virtual void EnableToolBar(int band_id, bool enable) = 0;
  virtual void EnableOrderBar(bool enable) = 0;
  virtual void ShowOrderBar(bool show) = 0;
  // The order-entry bar's own controls, built from its template in the
  // bar's place; the user's actions on them go to owner. Null: the host
  // has no such place and the bar keeps its fields in memory.
  virtual plat::ControlSurface *MakeOrderBarSurface(plat::CWndModel & /*owner*/,
                                                    const plat::DialogTemplate & /*tmpl*/) {
    return nullptr;
  }
  // The rebar changed in the frame's model (load, lock, show).
  virtual void RebarChanged() = 0;
  // Before the frame reads the rebar: take the user's moves.
  virtual void SyncRebar() = 0;
  virtual void PlaceTabs(bool on_top) = 0;
  // Which of the two lists fills the client area.
  virtual void ShowBlotter(bool blotter) = 0;
  // Invalidate, erase and repaint the frame and its children at once.
  virtual void RepaintAll() = 0;
};

class NullFrameChrome : public FrameChrome {
public:
  void EnableMenus(bool) override {}
  void AppendToolsItem(int, const std::string &) override {}
  void EnableToolBar(int, bool) override {}
  void EnableOrderBar(bool) override {}
  void ShowOrderBar(bool) override {}
  void RebarChanged() override {}
  void SyncRebar() override {}
  void PlaceTabs(bool) override {}
  void ShowBlotter(bool) override {}
  void RepaintAll() override {}
};

} // namespace qel
