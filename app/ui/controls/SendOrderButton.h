#pragma once
// The small buttons beside the order windows' edits: the send button whose
// picture shows the order's side and the focus, the push-like toggles that
// show one of two pictures, the button shaped around the controls lying on
// it, the price keypad's buttons, and the statics and edits with colours of
// their own. The painted ones draw through the draw list.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/controls/DrawList.h"
#include "platform/ui/kernel/ControlModel.h"

namespace qel {

// The caption as shown ("&Send" shows "Send").
std::string ButtonCaption(const std::string &text);
// A button face, raised (sunken while pressed), with the picture centred.
plat::DrawList ButtonPictureFace(const plat::Rect &client, int bitmap, bool pressed);

class CSendOrderButton : public plat::CControlModel {
public:
  // Stores the side code of the order messages and shows its picture.
  void SetSide(int32_t side);
  // Shows the picture of the side for the focus state, the whole button
  // repainted.
  void UpdateBitmap(bool has_focus);
  // The picture for a side code with or without the focus.
  static int BitmapFor(int32_t side, bool has_focus);

  int32_t m_nSide = 0;
  int Bitmap() const { return m_nBitmap; }

  void PreSubclassWindow() override;
  void OnSetFocus() override { UpdateBitmap(true); }
  void OnKillFocus() override { UpdateBitmap(false); }

private:
  int m_nBitmap = 0;
};

// A push-like check box that shows one picture while checked and another
// while not.
class CBitmapToggle : public plat::CControlModel {
public:
  // The picture shown once the control is there; 0 for none.
  CBitmapToggle(int checked_bitmap, int unchecked_bitmap, int first_bitmap, bool posts_command)
      : m_checked(checked_bitmap), m_unchecked(unchecked_bitmap), m_first(first_bitmap), m_posts(posts_command) {}
  int Bitmap() const { return m_nBitmap; }

  void PreSubclassWindow() override;
  bool OnReflectedCommand(int code) override;

protected:
  void ShowBitmap(int bitmap);

private:
  int m_checked;
  int m_unchecked;
  int m_first;
  bool m_posts;
  int m_nBitmap = 0;
};

class CScaleButton : public CBitmapToggle {
public:
  CScaleButton() : CBitmapToggle(196, 197, 197, false) {}
};

// Tells its window of every click by a posted command with its own id.
class CPinButton : public CBitmapToggle {
public:
  CPinButton() : CBitmapToggle(227, 228, 228, true) {}
  // Shows the picture and sets the check state, telling nobody.
  void SetPinned(bool pinned);
};

class CShowPositionButton : public CBitmapToggle {
public:
  CShowPositionButton() : CBitmapToggle(21222, 21223, 0, true) {}
};

// A button whose visible region leaves out the visible controls whose
// centres lie on it, so edits placed on a large button stay usable.
class CRgnButton : public plat::CControlModel {
public:
  // Computes the region again (after the window moved its controls) and sets
  // it when it changed.
  void UpdateRegion();
  void PreSubclassWindow() override;

  static constexpr int kMaxHoles = 256;

private:
  bool m_hasRegion = false;
  plat::Rect m_bounds;
  std::vector<plat::Rect> m_holes;
};

// A static text in colours of its own.
class CCustomStatic : public plat::CControlModel {
public:
  plat::ColorRef m_crText = 0;
  plat::ColorRef m_crBack = plat::kColorBtnFace;
  // Shows the text in the colours (after the owner changed them).
  void SetText(const std::string &text);
  void Redraw();
  void PreSubclassWindow() override { Redraw(); }
};

// An edit in colours of its own: light grey behind the text.
class CCustomColorEdit : public plat::CControlModel {
public:
  plat::ColorRef m_crText = 0;
  plat::ColorRef m_crBack = plat::Rgb(0xC0, 0xC0, 0xC0);
  void Redraw();
  void PreSubclassWindow() override { Redraw(); }
};

// The drop-down arrow beside the basket and list windows' price fields: a
// press lets the window show the price sources of menu 132 below it. It draws
// the scroll bar's down arrow, pushed while its menu is open, greyed while
// disabled, with a focus rectangle while it has the focus.
class CMenuButton : public plat::CControlModel {
public:
  enum : int {
    kMenu = 132,
    kFromBid = 20092,
    kFromAsk = 20093,
    kFromLast = 20094,
    kFromPrevClose = 20142,
    kFromMidpoint = 20178,
  };
  // The first pop-up of menu 132.
  static const std::vector<plat::PopupMenuItem> &Menu();
  // Shows the menu below the button (at its lower-left corner) and waits:
  // the command chosen, 0 when the user chose nothing. The menu sends no
  // notifications.
  int ShowMenu();
  // Paints the face; selected: pushed.
  void DrawItem(bool selected);
  static plat::DrawList Face(const plat::Rect &client, bool selected, bool disabled, bool focus);

  void PreSubclassWindow() override { DrawItem(false); }
  void OnSetFocus() override { DrawItem(false); }
  void OnKillFocus() override { DrawItem(false); }
};

// A key of an on-screen price keypad: types into, adds to or clears its
// target edit. A right press (or Ctrl) subtracts.
class CPriceButton : public plat::CControlModel {
public:
  explicit CPriceButton(plat::WindowServices &services) : m_services(services) {}
  int m_pTarget = 0; // the target edit's id; 0 for none

  bool OnReflectedCommand(int code) override;
  bool OnRButtonDown() override;

private:
  void Press(bool subtract);
  plat::WindowServices &m_services;
};

} // namespace qel
