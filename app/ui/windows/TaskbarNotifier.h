#pragma once
// The taskbar pop-up: a small skinned window that slides out of the
// taskbar's edge of the screen with a short text, stays ten seconds and
// slides back. Every step runs on a timer of the pop-up. A click posts
// 0x047B to its owner.
#include <string>

#include "platform/ui/kernel/ControlModel.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel {

class CTaskbarNotifier : public plat::CDialogModel {
public:
  enum : int { kIdd = 295, kSkinPicture = 295, kSkin = 3001, kText = 3002 };
  enum : int { kStateHidden = 0, kStateAppearing = 1, kStateShown = 2, kStateDisappearing = 3 };
  enum : int { kTaskbarTop = 1, kTaskbarLeft = 2, kTaskbarRight = 3, kTaskbarBottom = 4 };
  enum : uintptr_t { kTimerAppearing = 1, kTimerWaiting = 2, kTimerDisappearing = 3 };
  enum : uint32_t { kMsgNotifierClick = 0x047B };

  explicit CTaskbarNotifier(plat::WindowServices &services);
  static const plat::DialogTemplate &Template();

  // Create (from the dialog model, the owner as parent) makes the pop-up
  // hidden; then the owner gives it its fonts and skin.
  void SetFonts();
  // The skin picture and its size in pixels, which is the pop-up's size;
  // false, and nothing changed, for an empty size.
  bool SetSkin(int resource, plat::Size size);
  void SetTextColor(plat::ColorRef normal, plat::ColorRef hover);
  // The text's place inside the pop-up (the whole skin until set).
  void SetTextRect(const plat::Rect &rect);

  void Show(const std::string &text);
  void Hide();

  // Where the taskbar is, from the work area and the screen.
  static int TaskbarPlace(const plat::DesktopArea &desktop);

  int AnimState() const { return m_nAnimStatus; }
  int Place() const { return m_nTaskbarPlacement; }
  const std::string &Text() const { return m_strCaption; }
  // The pop-up's top-left corner now, in screen pixels.
  int CurrentX() const { return m_nCurrentPosX; }
  int CurrentY() const { return m_nCurrentPosY; }
  uint32_t AppearInterval() const { return m_dwShowEvents; }
  uint32_t DisappearInterval() const { return m_dwHideEvents; }
  bool Hovered() const { return m_bMouseIsOver; }

protected:
  bool OnInitDialog() override;
  void OnTimer(uintptr_t timer_id) override;
  void OnCancel() override {}
  void OnOK() override {}
  void OnClose() override {}

private:
  // The mouse over the skin and its text.
  class Mouse : public plat::CControlModel {
  public:
    explicit Mouse(CTaskbarNotifier &owner) : m_owner(owner) {}
    bool OnLButtonUp(int, int) override;
    bool OnMouseMove(int, int) override;
    bool OnMouseLeave() override;

  private:
    CTaskbarNotifier &m_owner;
  };

  void ShowNow(const std::string &text);
  void Redraw();
  void SetHover(bool hover);
  void PlaceWindow();
  // One step of a slide along a side of size `size` pixels, and its timer
  // interval: a skin too small for the step, or no step, goes in one.
  int StepFor(int size) const;
  uint32_t IntervalFor(uint32_t time, int size) const;

  Mouse m_skinMouse{*this};
  Mouse m_textMouse{*this};
  std::string m_strCaption;
  plat::FontSpec m_normalFont{"Arial", 11, false, false};
  plat::FontSpec m_hoverFont{"Arial", 11, false, false};
  plat::ColorRef m_crNormalTextColor = plat::Rgb(133, 146, 181);
  plat::ColorRef m_crSelectedTextColor = plat::Rgb(10, 36, 106);
  int m_nSkinWidth = 0;
  int m_nSkinHeight = 0;
  int m_skin = 0;
  plat::Rect m_rcText{};
  bool m_bMouseIsOver = false;
  int m_nAnimStatus = kStateHidden;
  uint32_t m_dwTimeToShow = 0;
  uint32_t m_dwTimeToStay = 0;
  uint32_t m_dwTimeToHide = 0;
  uint32_t m_dwShowEvents = 0;
  uint32_t m_dwHideEvents = 0;
  int m_nTaskbarPlacement = kTaskbarBottom;
  int m_nStartPosX = 0;
  int m_nStartPosY = 0;
  int m_nCurrentPosX = 0;
  int m_nCurrentPosY = 0;
  int m_nIncrement = 2;
  plat::DesktopArea m_desktop{};
  bool m_toldUnplaced = false;
};

} // namespace qel
