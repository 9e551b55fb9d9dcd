#pragma once
// The window kernel: a window is a Qt-free model that handles messages by a
// table keyed by message, control id and notification code, reads and sets
// its controls through a ControlSurface, and reaches everything else through
// WindowServices. A host (the Qt one, or the test surface) builds the
// controls from the dialog's layout table, attaches the surface and turns the
// user's actions into the Windows messages the model handles. Posts and
// timers go through the message loop to the model's own loop window.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <tuple>

#include "platform/loop/MessageLoop.h"
#include "platform/ui/kernel/ControlSurface.h"
#include "platform/ui/kernel/DialogTemplate.h"
#include "platform/ui/kernel/WindowServices.h"

namespace plat {

// Windows messages the kernel speaks.
enum : uint32_t {
  kWmDestroy = 0x0002,
  kWmSize = 0x0005,
  kWmSetFocus = 0x0007,
  kWmKillFocus = 0x0008,
  kWmClose = 0x0010,
  kWmNotify = 0x004E,
  kWmKeyDown = 0x0100,
  kWmKeyUp = 0x0101,
  kWmChar = 0x0102,
  kWmContextMenu = 0x007B,
  kWmInitDialog = 0x0110,
  kWmCommand = 0x0111,
  kWmMouseMove = 0x0200,
  kWmLButtonDown = 0x0201,
  kWmLButtonUp = 0x0202,
  kWmLButtonDblClk = 0x0203,
  kWmRButtonDown = 0x0204,
  kWmRButtonDblClk = 0x0206,
  kWmMouseLeave = 0x02A3, // the pointer left the control
  // A character posted to one of the window's controls: wparam the control
  // id, lparam the character (low 32 bits) and its key data (high 32 bits).
  kWmPostedChar = kWmApp + 0x0C01,
};

// Notification codes of WM_COMMAND.
enum : int {
  kBnClicked = 0,
  kCbnSelChange = 1,
  kCbnKillFocus = 4,
  kCbnEditChange = 5,
  kCbnDropDown = 7, // the combo's list opened
  kCbnCloseUp = 8,  // the combo's list closed
  kEnKillFocus = 0x0200,
  kEnChange = 0x0300,
};

// Size types of WM_SIZE.
enum : int { kSizeRestored = 0, kSizeMinimized = 1, kSizeMaximized = 2 };

constexpr WParam MakeWParam(int low, int high) {
  return static_cast<WParam>((static_cast<uint32_t>(low) & 0xFFFF) | ((static_cast<uint32_t>(high) & 0xFFFF) << 16));
}
// The lparam of the WM_COMMAND a control sends to tell of a change (on
// Windows its window handle). Only these are reflected to the control's own
// model; commands of menus and posts carry 0.
constexpr LParam kFromControl = 1;

constexpr int LoWord(WParam w) { return static_cast<int>(w & 0xFFFF); }
constexpr int HiWord(WParam w) { return static_cast<int>((w >> 16) & 0xFFFF); }

// The header of a WM_NOTIFY (its lparam points to it, or to a larger record
// that begins with it).
struct NotifyHeader {
  int id = 0;
  int code = 0;
};

// Notification codes of WM_NOTIFY.
enum : int {
  kUdnDeltaPos = -722, // an up-down's arrow was pressed; lparam an NmUpDown
};

// UDN_DELTAPOS: sent before the up-down's position moves, also when it
// already stands at the end of its range, so a spin that steps its buddy
// itself goes on stepping. A non-zero answer keeps the position.
struct NmUpDown {
  NotifyHeader hdr;
  int pos = 0;   // the position before the press
  int delta = 0; // the proposed change: +1 or -1
};

// A message before the window handles it, for PreTranslateMessage.
struct KeyMessage {
  uint32_t message = kWmKeyDown;
  int virtual_key = 0;
  int control_id = 0; // the control with the focus
  // The modifiers held when the key went down.
  bool ctrl = false;
  bool alt = false;
  bool shift = false;
};

// A key-down at a control, as a control model sees it: the virtual key, its
// key data (repeat count in the low word) and the modifiers held.
struct ControlKey {
  int virtual_key = 0;
  uint32_t key_data = 1;
  bool ctrl = false;
  bool shift = false;
};

class CControlModel;

class CWndModel {
public:
  explicit CWndModel(WindowServices &services);
  virtual ~CWndModel();
  CWndModel(const CWndModel &) = delete;
  CWndModel &operator=(const CWndModel &) = delete;

  // ---- Host side.
  // Binds the window's controls; makes the loop window and registers it.
  void AttachSurface(ControlSurface *surface, WindowId parent);
  // The window is gone: OnDestroy, unregisters, drops the loop window, then
  // PostNcDestroy (which deletes a self-deleting model; touch nothing after).
  void DetachSurface();
  // Runs the message through the handler table; exceptions are reported and
  // swallowed so the window goes on.
  LResult Dispatch(uint32_t message, WParam wparam, LParam lparam);
  // Keys come here first; true when the window took the key.
  virtual bool PreTranslateMessage(const KeyMessage &message);
  // A user's input at a control, before the host handles it, given to the
  // control model bound to that id (see ControlModel.h); true when it took
  // the input. Handler errors are reported and count as taken.
  bool ControlPreTranslateKey(int id, const ControlKey &key);
  bool ControlKeyDown(int id, const ControlKey &key);
  bool ControlChar(int id, uint32_t ch, uint32_t key_data);
  // kWmLButtonDblClk, kWmRButtonDown, kWmRButtonDblClk or kWmContextMenu.
  bool ControlMouse(int id, uint32_t message);
  // kWmLButtonDown, kWmLButtonUp, kWmLButtonDblClk or kWmMouseMove at x, y
  // of the control's client area, or kWmMouseLeave (x and y 0).
  bool ControlMouseAt(int id, uint32_t message, int x, int y);
  // The control gained (kWmSetFocus) or lost (kWmKillFocus) the focus, after
  // the host's own handling.
  void ControlFocus(int id, uint32_t message);
  virtual std::string ClassName() const { return "QelWnd"; }
  // The window's kind for WindowRegistry look-ups.
  virtual std::string Kind() const { return {}; }

  // ---- Model side.
  bool HasSurface() const { return m_surface != nullptr; }
  ControlSurface &Surface() const;
  WindowServices &Services() const { return m_services; }
  // The window's id in the loop and the registry; 0 before it exists.
  WindowId GetSafeHwnd() const { return m_window; }
  WindowId Parent() const { return m_parent; }
  bool SetTimer(uintptr_t timer_id, uint32_t period_ms);
  bool KillTimer(uintptr_t timer_id);
  bool PostMessage(uint32_t message, WParam wparam = 0, LParam lparam = 0);
  int MessageBox(const std::string &text, const std::string &caption, uint32_t kind);
  // Posts a character to a control of the window: when the post arrives the
  // control's model gets it, or, when no model takes it, the platform's own
  // character handling (ControlSurface::TypeChar). False when it cannot be
  // posted.
  bool PostChar(int id, uint32_t ch, uint32_t key_data = 1);
  // Tells the window that the user changed the control's text (EN_CHANGE,
  // or CBN_EDITCHANGE for a combo): what a control model does when its edit
  // for the user's action changed another control (a spin's buddy). Text a
  // control model changes while it handles a key, character or click of its
  // own control is told by the kernel.
  void NotifyTextChanged(int id);
  // The change notification of the control's kind.
  virtual int TextChangeCode(int /*id*/) const { return kEnChange; }
  // The control model bound to the id; null for none.
  CControlModel *BoundControl(int id) const;
  // The next control after id that takes the focus by Tab (wrapping round);
  // 0 when there is none. The window knows no order of its own.
  virtual int GetNextTabStop(int /*id*/) const { return 0; }
  void ShowWindow(int show_cmd) {
    if (m_surface)
      m_surface->ShowWindow(show_cmd);
  }
  // Destroys the window; inside a handler the destruction waits until the
  // handler returned.
  void DestroyWindow();
  // Modeless windows created with new delete themselves after their window.
  void SetAutoDelete(bool on) { m_autoDelete = on; }
  bool AutoDelete() const { return m_autoDelete; }

protected:
  using Handler = std::function<LResult(WParam, LParam)>;
  // Handler table entries.
  void OnMessage(uint32_t message, Handler handler);
  void OnCommand(int id, std::function<void()> handler, int code = kBnClicked);
  void OnNotify(int id, int code, std::function<LResult(const NotifyHeader &, LParam)> handler);

  virtual void OnTimer(uintptr_t /*timer_id*/) {}
  virtual void OnSize(int /*type*/, int /*cx*/, int /*cy*/) {}
  virtual void OnClose() { DestroyWindow(); }
  virtual LResult OnInitDialogMessage() { return 1; }
  virtual void OnDestroy() {}
  // A command no table entry took; true when handled.
  virtual bool OnUnhandledCommand(int /*id*/, int /*code*/) { return false; }
  // The shared end of self-deleting windows.
  virtual void PostNcDestroy();

private:
  struct Key {
    uint32_t message;
    int id;
    int code;
    bool operator<(const Key &o) const { return std::tie(message, id, code) < std::tie(o.message, o.id, o.code); }
  };
  LResult DispatchNow(uint32_t message, WParam wparam, LParam lparam);
  void FinishDestroy();
  friend class CControlModel;
  void BindControl(int id, CControlModel *control);
  void UnbindControl(int id, CControlModel *control);
  template <typename F> bool ToControl(int id, const char *what, F &&call, bool user_edit = true);
  void DeliverPostedChar(int id, uint32_t ch, uint32_t key_data);

  WindowServices &m_services;
  ControlSurface *m_surface = nullptr;
  WindowId m_window = 0;
  WindowId m_parent = 0;
  std::map<Key, Handler> m_handlers;
  std::map<int, CControlModel *> m_controls;
  int m_dispatchDepth = 0;
  bool m_destroyPending = false;
  bool m_autoDelete = false;
};

// Reading controls into members and back (DoDataExchange).
class DataExchange {
public:
  DataExchange(ControlSurface &surface, bool save) : m_surface(surface), m_save(save) {}
  ControlSurface &surface() const { return m_surface; }
  bool saving() const { return m_save; }
  bool failed() const { return m_failed; }
  // Marks the exchange failed and puts the focus on the control.
  void Fail(int id);

private:
  ControlSurface &m_surface;
  bool m_save;
  bool m_failed = false;
};

void DDX_Text(DataExchange &dx, int id, std::string &value);
// An integer field; text that is not one fails with a box.
void DDX_Text(DataExchange &dx, int id, int &value, PromptService &prompt);
void DDX_Check(DataExchange &dx, int id, int &value);
// A combo's text: loading selects the first entry the text begins, else
// sets the edit text.
void DDX_CBString(DataExchange &dx, int id, std::string &value);
void DDX_CBIndex(DataExchange &dx, int id, int &index);
// Sets the control's limit when loading.
void DDV_MaxChars(DataExchange &dx, int id, int limit);

class CDialogModel : public CWndModel {
public:
  CDialogModel(WindowServices &services, const DialogTemplate &tmpl);

  const DialogTemplate &Template() const { return m_template; }
  std::string ClassName() const override { return "#32770"; }

  // Runs modally through the services' dialog runner.
  int DoModal(WindowId parent = 0);
  // Creates the modeless window (hidden); see DialogRunner::CreateModeless.
  bool Create(WindowId parent = 0);

  // ---- Host side.
  // Runs OnInitDialog; puts the focus on the first control that takes it
  // when OnInitDialog leaves that to the framework.
  void RunInitDialog();
  bool IsModal() const { return m_modal; }
  void SetModal(bool modal) { m_modal = modal; }
  int Result() const { return m_result; }
  bool Ended() const { return m_ended; }
  // The command Enter gives: the default button's id, else OK.
  int DefaultCommandId() const;
  // The next visible, enabled control in the template's order that takes the
  // focus by Tab (GetNextDlgTabItem).
  int GetNextTabStop(int id) const override;
  int TextChangeCode(int id) const override;

  // ---- Model side.
  bool UpdateData(bool save_and_validate = true);
  void EndDialog(int result);

protected:
  // True: the framework sets the focus.
  virtual bool OnInitDialog();
  virtual void DoDataExchange(DataExchange & /*dx*/) {}
  virtual void OnOK();
  virtual void OnCancel();
  void OnClose() override { OnCancel(); }
  LResult OnInitDialogMessage() override;
  bool OnUnhandledCommand(int id, int code) override;

private:
  const DialogTemplate &m_template;
  bool m_modal = false;
  bool m_ended = false;
  int m_result = 0;
};

} // namespace plat
