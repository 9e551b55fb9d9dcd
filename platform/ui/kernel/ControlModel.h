#pragma once
// A control's own model (a subclassed control): bound to one control id of a
// window, it gets the user's keys, characters and mouse presses at that
// control before the host does anything with them. A handler that answers
// true has taken the input: the host's own handling never runs, so an edit
// inserts nothing by itself and the model sets the text and the caret. False
// lets the host go on (the window's PreTranslateMessage, the dialog keys, the
// platform's editing).
//
// The order of a key press at a bound control:
//   PreTranslateKey -> the window's PreTranslateMessage -> Enter/Escape/Tab
//   of the dialog -> OnKeyDown -> OnChar (when the key gives a character)
//   -> the host's own editing.
// A key taken before OnChar gives no character. The control's own
// notifications (kFromControl) come back to it before the window's handler
// table sees them.
#include <cstdint>
#include <string>

#include "platform/ui/kernel/WndModel.h"

namespace plat {

class CControlModel {
public:
  CControlModel() = default;
  virtual ~CControlModel();
  CControlModel(const CControlModel &) = delete;
  CControlModel &operator=(const CControlModel &) = delete;

  // Binds the model to the window's control (SubclassDlgItem); a model bound
  // elsewhere lets go of that control first. The window may not have its
  // controls yet: Surface() needs them, the binding does not. PreSubclassWindow
  // runs once the window has its controls.
  void Attach(CWndModel &window, int id);
  void Detach();
  bool IsAttached() const { return m_window != nullptr; }
  int GetDlgCtrlID() const { return m_id; }
  CWndModel *Window() const { return m_window; }
  // The window's controls; throws when there are none (as the kernel does).
  ControlSurface &Surface() const;
  WindowServices &Services() const;

  // The model's own text, selection and focus.
  std::string GetWindowText() const { return Surface().GetText(m_id); }
  void SetWindowText(const std::string &text) { Surface().SetText(m_id, text); }
  Selection GetSel() const { return Surface().GetSel(m_id); }
  void SetSel(int start, int end) { Surface().SetSel(m_id, start, end); }
  void SetFocus() { Surface().SetFocus(m_id); }
  // Posts the character to another control of the window, which gets the
  // focus now and the character when the post arrives.
  bool ForwardChar(int target_id, uint32_t ch, uint32_t key_data);

  // ---- Handlers; true when taken.
  virtual bool PreTranslateKey(const ControlKey & /*key*/) { return false; }
  virtual bool OnKeyDown(const ControlKey & /*key*/) { return false; }
  virtual bool OnChar(uint32_t /*ch*/, uint32_t /*key_data*/) { return false; }
  virtual bool OnLButtonDblClk() { return false; }
  virtual bool OnRButtonDown() { return false; }
  // The second press of a right double click (the first came as
  // OnRButtonDown).
  virtual bool OnRButtonDblClk() { return false; }
  // The left button released over the control, and the pointer's moves over
  // it (with no button held too), at x, y of the control's client area.
  virtual bool OnLButtonUp(int /*x*/, int /*y*/) { return false; }
  // The left button pressed, and double-clicked, at x, y of the control's
  // client area (painted controls that act where they are pressed); the
  // double click comes after OnLButtonDblClk when that did not take it.
  virtual bool OnLButtonDown(int /*x*/, int /*y*/) { return false; }
  virtual bool OnLButtonDblClkAt(int /*x*/, int /*y*/) { return false; }
  virtual bool OnMouseMove(int /*x*/, int /*y*/) { return false; }
  // The pointer left the control.
  virtual bool OnMouseLeave() { return false; }
  // The right-button menu the platform's control would show.
  virtual bool OnContextMenu() { return false; }
  // The control gained or lost the focus (the host's handling done).
  virtual void OnSetFocus() {}
  virtual void OnKillFocus() {}
  // A control's notifications come back to its own model first (reflected):
  // a WM_COMMAND code (EN_CHANGE, CBN_SELCHANGE...) or a WM_NOTIFY (an
  // up-down's UDN_DELTAPOS). True when taken: the window's table then does
  // not see it; `result` is the notification's answer.
  virtual bool OnReflectedCommand(int /*code*/) { return false; }
  virtual bool OnReflectedNotify(const NotifyHeader & /*header*/, LParam /*lparam*/, LResult & /*result*/) {
    return false;
  }
  // The window has its controls (also right away when attached after that).
  virtual void PreSubclassWindow() {}

private:
  friend class CWndModel;
  CWndModel *m_window = nullptr;
  int m_id = 0;
};

} // namespace plat
