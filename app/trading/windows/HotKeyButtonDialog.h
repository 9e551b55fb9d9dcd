#pragma once
// The hot-key button dock: a small window of up to ten buttons held to its
// trading window's left or right edge, one button per hot key the settings
// assign to the dock ("HotKeyButtons", kind 1). A press hands the button's
// hot key to the owner; the owner hears too when the dock is hidden (closed,
// or no button is assigned) and shown again with buttons. The user cannot
// drag the dock: it moves only with its window.
#include <functional>
#include <optional>
#include <string>

#include "app/foundation/windows/MagDialog.h"
#include "app/trading/hotkeys/HotKeyButtonSet.h"

namespace qel {

// The dock's owner: its three messages (0x8005, 0x8006 and 0x8007).
class HotKeyDockOwner {
public:
  virtual ~HotKeyDockOwner() = default;
  // A button was pressed: its hot key, empty for a caption the set does
  // not know.
  virtual void OnHotKeyDockButton(const std::string &name) = 0;
  virtual void OnHotKeyDockHidden() = 0;
  virtual void OnHotKeyDockShown() = 0;
};

class CHotKeyButtonDialog final : public CMagDialog {
public:
  enum : int { kIdd = 464, kIcon = 4 };
  // The dock's row of "HotKeyButtons".
  static constexpr int kButtonKind = 1;
  static constexpr const char *kKind = "CHotKeyButtonDialog";

  CHotKeyButtonDialog(plat::WindowServices &services, HotKeyDockOwner &owner);
  static const plat::DialogTemplate &Template();
  std::string Kind() const override { return kKind; }

  // Rebuilds the buttons from the settings; shown with at least one
  // button, else hidden, and the owner is told which.
  void ReloadButtons();
  const HotKeyButtonSet &Buttons() const { return m_buttons; }
  // A press of one of the ten buttons (by control id).
  void OnButton(int id);
  // The dock's place at its window's edge, where it is held.
  void Place(const plat::Rect &rect);
  // Held to its window on side (2 left, 4 right): the dock overlaps the
  // window's edge by 15 pixels, its top at the window's top, its size kept.
  // The dock keeps itself there; the snapping of other windows does not
  // apply to it.
  void HoldTo(CMagDialog &window, int side);
  // Placed at its window's edge again from the window's rectangle (a
  // hidden dock is left until it is shown).
  void FollowWindow(const plat::Rect &window);

protected:
  bool OnInitDialog() override;
  // Esc is swallowed: the dock closes only by its close box.
  bool PreTranslateMessage(const plat::KeyMessage &message) override;
  // Closing hides the dock; its buttons stay.
  void OnCancel() override;
  void OnMoving(const plat::Rect &rect) override;

private:
  HotKeyDockOwner &m_owner;
  HotKeyButtonSet m_buttons{kButtonKind};
};

} // namespace qel
