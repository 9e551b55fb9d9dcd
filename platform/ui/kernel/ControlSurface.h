#pragma once
// A window's controls as its model reads and sets them: by control id, as a
// dialog addresses its children. Changes made here raise no notification
// (as on Windows, where setting a control's text from code runs no handler);
// only the user's own actions reach the model's handlers. Coordinates are
// pixels in the window's client area unless said otherwise.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Types.h"
#include "platform/ui/kernel/DialogTemplate.h"
#include "platform/ui/kernel/Geometry.h"

namespace plat {

class ListSource;
struct DrawItem;
struct DrawList;

struct FontSpec {
  std::string face;
  int height = 0; // pixels; 0 keeps the dialog font's
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool operator==(const FontSpec &) const = default;
};

// Check states.
enum : int { kBstUnchecked = 0, kBstChecked = 1, kBstIndeterminate = 2 };

// Messages of the window's frame and of its own scroll bars.
enum : uint32_t {
  kWmMove = 0x0003, // the window stands at a new place (after the move)
  // A double click on the window's frame; wparam the part hit (kHtCaption).
  kWmNcLButtonDblClk = 0x00A3,
  kWmShowWindow = 0x0018, // wparam 1: being shown, 0: being hidden
  kWmHScroll = 0x0114,    // wparam low word the request, high word the thumb
  kWmVScroll = 0x0115,
  kWmMouseWheel = 0x020A, // wparam high word the signed wheel distance
};

// The parts of a window's frame a click can hit.
enum : int { kHtCaption = 2 };

// A window's scroll bars and their requests.
enum : int { kSbHorz = 0, kSbVert = 1 };
enum : int {
  kSbLineUp = 0,
  kSbLineDown = 1,
  kSbPageUp = 2,
  kSbPageDown = 3,
  kSbThumbPosition = 4,
  kSbThumbTrack = 5,
  kSbTop = 6,
  kSbBottom = 7,
  kSbEndScroll = 8,
};
// One notch of the wheel, and the desktop's wheel setting for "a page".
constexpr int kWheelDelta = 120;
constexpr int kWheelPageScroll = -1;

struct ScrollInfo {
  int min = 0;
  int max = 0;
  int page = 0;
  int pos = 0;
  // Shown greyed when there is nothing to scroll, instead of hidden.
  bool disable_no_scroll = true;
  bool operator==(const ScrollInfo &) const = default;
};

// An edit's selection in characters, start <= end; equal when nothing is
// selected.
struct Selection {
  int start = 0;
  int end = 0;
  bool empty() const { return start == end; }
  bool operator==(const Selection &) const = default;
};

// Wide by design: a window's own controls as the toolkit gives them, each operation one control call (text,
// state, list rows, scrolling, placement) that every window makes; a window takes the surface it draws on whole.
class ControlSurface {
public:
  virtual ~ControlSurface() = default;

  virtual bool HasControl(int id) const = 0;
  // Adds a control the template does not have (the size grip), at a place
  // in pixels; false when it cannot be made.
  virtual bool CreateControl(const ControlTemplate &control, const Rect &rect) = 0;

  virtual std::string GetText(int id) const = 0;
  virtual void SetText(int id, const std::string &text) = 0;
  virtual void SetLimitText(int id, int limit) = 0;
  virtual int GetCheck(int id) const = 0;
  virtual void SetCheck(int id, int state) = 0;
  virtual bool IsEnabled(int id) const = 0;
  virtual void Enable(int id, bool enable) = 0;
  virtual bool IsVisible(int id) const = 0;
  virtual void Show(int id, bool show) = 0;
  virtual void SetFocus(int id) = 0;
  // The control with the keyboard focus; 0 for none.
  virtual int GetFocus() const = 0;
  virtual Rect GetControlRect(int id) const = 0;
  // The control's rectangle on the screen (a menu dropped below it opens
  // there); a surface that knows no screen gives the client rectangle.
  virtual Rect GetControlScreenRect(int id) const { return GetControlRect(id); }
  // Moves and sizes the control without redrawing or changing its z-order.
  virtual void MoveControl(int id, const Rect &rect) = 0;
  virtual void SetFont(int id, const FontSpec &font) = 0;
  virtual void SetTextColor(int id, ColorRef color) = 0;
  virtual void SetBackColor(ColorRef color) = 0;
  virtual void SetImage(int id, int resource) = 0;
  // The wrapped size the text needs in the control's font, at most width wide.
  virtual Size MeasureText(int id, const std::string &text, int width) const = 0;

  // Edits and a combo's edit: the selection and the caret, in characters of
  // the text. Setting the text puts the caret at the start with nothing
  // selected. SetSel selects from start (the anchor) to end (the caret), both
  // kept within the text; end -1 is the end of the text, start -1 selects
  // nothing and puts the caret at end. A surface without edits keeps none.
  virtual Selection GetSel(int /*id*/) const { return {}; }
  virtual void SetSel(int /*id*/, int /*start*/, int /*end*/) {}
  virtual int GetCaret(int id) const { return GetSel(id).end; }
  // A control's own background colour (kDefaultColor: the platform's).
  virtual void SetControlBackColor(int /*id*/, ColorRef /*color*/) {}
  // The control's visible region: its bounds (client coordinates) less the
  // holes; clicks in a hole reach what lies below. A surface that cannot
  // shape its controls shows them whole.
  virtual void SetControlRegion(int /*id*/, const Rect & /*bounds*/, const std::vector<Rect> & /*holes*/) {}
  // A tracking tip over the control holding text, its top-left corner at
  // x, y of the control's client area; an empty text hides it. It goes by
  // itself once the pointer leaves the control.
  virtual void ShowTrackingTip(int /*id*/, const std::string & /*text*/, int /*x*/, int /*y*/) {}
  // The tip shown while the pointer rests on the control; empty for none.
  virtual void SetToolTip(int /*id*/, const std::string & /*text*/) {}
  // The platform's own handling of a typed character that no control model
  // took: an edit replaces its selection with it (Backspace deletes), within
  // its limit, and tells the window of the change as typing does.
  virtual void TypeChar(int /*id*/, uint32_t /*ch*/) {}

  // Combo and list boxes.
  virtual void ResetContent(int id) = 0;
  virtual int AddString(int id, const std::string &text) = 0;
  virtual int GetCount(int id) const = 0;
  virtual std::string GetItemText(int id, int index) const = 0;
  virtual int GetCurSel(int id) const = 0; // -1 for none
  virtual void SetCurSel(int id, int index) = 0;
  // Selects the first entry that begins with the text (case-insensitive)
  // and shows it; -1 and nothing changed when none does.
  virtual int SelectString(int id, const std::string &prefix) = 0;
  // The chosen lines of a list box, in list order (several with
  // kCsExtendedSel); a surface without several knows the current one only.
  virtual std::vector<int> GetSelItems(int id) const {
    const int index = GetCurSel(id);
    return index < 0 ? std::vector<int>{} : std::vector<int>{index};
  }

  // Report lists: the control shows the source's rows (not owned).
  virtual void AttachList(int id, ListSource *source) = 0;

  // Painted controls: the control shows the list (copied) over its own
  // look, and mouse presses still reach the control.
  virtual void SetDrawList(int id, const DrawList &list) = 0;
  // Replaces the items with the same keys (appending new keys) and repaints
  // only their areas.
  virtual void UpdateDrawItems(int id, const std::vector<DrawItem> &changed) = 0;

  // The window itself.
  virtual Size GetClientSize() const = 0;
  virtual std::string GetTitle() const = 0;
  virtual void SetTitle(const std::string &title) = 0;
  virtual void SetIcon(int resource) = 0;
  virtual bool GetPlacement(WindowPlacement &placement) const = 0;
  virtual bool SetPlacement(const WindowPlacement &placement) = 0;
  // Moves and sizes the outer frame, in screen coordinates.
  virtual void MoveWindow(const Rect &rect) = 0;
  virtual void SetTopMost(bool top_most) = 0;
  // The window's caption bar shown or taken away; the window keeps its place
  // and size. A surface without a frame of its own ignores it.
  virtual void SetCaptionBar(bool /*shown*/) {}
  virtual void ShowWindow(int show_cmd) = 0;
  virtual bool IsWindowVisible() const = 0;
  virtual void BringToTop() = 0;
  // Draws the user's eye to the window once (its caption or its taskbar
  // entry, as the desktop does it).
  virtual void FlashWindow() {}
  virtual void Invalidate() = 0;
  // Ends the modal run with the result; a modeless window is destroyed.
  virtual void EndModal(int result) = 0;
  // Destroys the window; the host then detaches the model.
  virtual void DestroyWindow() = 0;
  // The base units of the window's dialog font.
  virtual BaseUnits GetBaseUnits() const = 0;

  // ---- Placing windows against each other, scrolling a window's content.
  // The outer frame in screen coordinates as it stands now.
  virtual Rect GetWindowRect() const {
    WindowPlacement placement;
    return GetPlacement(placement) ? placement.normal : Rect{};
  }
  // False where the window system places no window by coordinates (native
  // Wayland): windows that dock to each other then leave places alone.
  virtual bool CanPlaceWindows() const { return true; }
  // The window's own scroll bar (kSbHorz or kSbVert); it exists from the
  // first call on. The position is kept within min..max.
  virtual void SetScrollInfo(int /*bar*/, const ScrollInfo & /*info*/) {}
  virtual ScrollInfo GetScrollInfo(int /*bar*/) const { return {}; }
  // Moves every control of the window by dx, dy pixels (the content seen
  // through the client area).
  virtual void ScrollWindow(int /*dx*/, int /*dy*/) {}
  // The desktop's lines per wheel notch; kWheelPageScroll for a page.
  virtual int GetWheelScrollLines() const { return 3; }

  // ---- Date/time controls: wall-clock fields as picked, no time zone.
  // False when the control shows "none" (its check box cleared), or is no
  // date/time control; the value is then left alone.
  virtual bool GetDateTime(int /*id*/, SystemTime & /*value*/) const { return false; }
  // Null sets "none" (only a control with kCsDtShowNone has it). False, and
  // nothing changed, for a value that is no date or lies outside the range.
  virtual bool SetDateTime(int /*id*/, const SystemTime * /*value*/) { return false; }
  // Null ends leave that side open. False, and nothing changed, when a limit
  // is no date or the lower one lies after the upper one.
  virtual bool SetDateTimeRange(int /*id*/, const SystemTime * /*lower*/, const SystemTime * /*upper*/) {
    return false;
  }
  // The display format in the picture letters the Parts write ("h:mm:ss tt",
  // "M/d/yyyy"); empty restores the control's default.
  virtual void SetDateTimeFormat(int /*id*/, const std::string & /*format*/) {}
};

} // namespace plat
