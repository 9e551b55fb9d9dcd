#pragma once
// Tests: a window's controls in memory, built from the dialog's layout table,
// and the user's actions on them delivered to the model as the real host
// delivers them (clicks as commands, typing as change notifications, keys
// through PreTranslateMessage first). Addressing a control the table does not
// have throws, which the kernel reports as a handler error.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/controls/DateTimePicker.h"
#include "platform/ui/controls/DrawList.h"
#include "platform/ui/kernel/ControlSurface.h"
#include "platform/ui/kernel/DialogTemplate.h"

namespace plat {

class CWndModel;

struct FakeControl {
  ControlTemplate tmpl;
  int radio_group = 0; // the radio set it belongs to
  std::string text;
  int check = kBstUnchecked;
  bool enabled = true;
  bool visible = true;
  int limit = 0;
  Rect rect;
  FontSpec font;
  ColorRef text_color = kDefaultColor;
  int image = 0;
  std::vector<std::string> items;
  int cur_sel = -1;
  std::vector<int> sel_items; // a kCsExtendedSel list box's chosen lines
  std::string tooltip;
  ListSource *list = nullptr;
  int pos = 0; // an up-down's position
  // An edit's selection: from anchor to caret.
  int anchor = 0;
  int caret = 0;
  // A painted control: the list as the host would paint it now, the keys of
  // the items the last update repainted, and how often the whole list was
  // set and items were updated.
  DrawList draw_list;
  std::vector<int> repainted;
  int draw_sets = 0;
  int draw_updates = 0;
  ColorRef back_color = kDefaultColor;
  // The region set (bounds less holes) and how often it was set.
  Rect region;
  std::vector<Rect> region_holes;
  int region_sets = 0;
  std::optional<DateTimePicker> picker; // a date/time control's state
  // The tracking tip shown over the control; empty text: none.
  std::string tip;
  int tip_x = 0;
  int tip_y = 0;
};

// Modifiers held with a key.
enum : int { kModCtrl = 1, kModShift = 2, kModAlt = 4 };

class FakeSurface : public ControlSurface {
public:
  explicit FakeSurface(const DialogTemplate &tmpl, BaseUnits units = kDefaultBaseUnits);
  ~FakeSurface() override;

  // The model that receives the user's actions and is detached when the
  // window is destroyed.
  void Bind(CWndModel *model) { m_model = model; }
  CWndModel *model() const { return m_model; }

  // ---- The user.
  // A button press; a check box toggles first, a radio button checks itself
  // and clears the window's other radio buttons.
  void Click(int id);
  // Typing into an edit or a combo's edit (the whole new text).
  void Type(int id, const std::string &text);
  // Picking a combo or list entry.
  void Choose(int id, int index);
  // Picking several lines of a kCsExtendedSel list box (Ctrl-clicks).
  void ChooseMany(int id, const std::vector<int> &indexes);
  // A combo's list is opened or closed (before or after a Choose).
  void DropDown(int id, bool open);
  // The focus leaves the control.
  void LeaveFocus(int id);
  // A press of an up-down's up (or down) arrow.
  void Spin(int id, bool up);
  // A key-down at the focused control, without a character; true when the
  // control's model or the window (PreTranslateMessage) took it. Enter
  // presses the default button and Escape Cancel otherwise; an edit moves
  // its caret on Left, Right, Home and End and deletes on Delete.
  bool PressKey(int virtual_key, int modifiers = 0);
  // Typing characters one by one into the control, which gets the focus:
  // each is a key-down and then the character (WM_CHAR), as the keyboard
  // gives them; "\b" is Backspace. The control's model sees them first.
  void TypeChars(int id, const std::string &text);
  // Mouse presses at a control.
  void DoubleClick(int id);
  void RightClick(int id);
  // A right double click: a right click, then the double click.
  void RightDoubleClick(int id);
  // The left button released, and the pointer moved, at x, y of the
  // control's client area; true when the control's model took it.
  bool MouseUp(int id, int x, int y);
  // The left button pressed, and double-clicked, at x, y of the control's
  // client area (as the host tells a painted control).
  bool MouseDown(int id, int x, int y);
  bool DoubleClickAt(int id, int x, int y);
  bool MouseMove(int id, int x, int y);
  // The pointer leaves the control.
  bool MouseLeave(int id);
  // The user drags the frame to a new client size.
  void Resize(int cx, int cy);
  void Minimize();
  // The title bar's close box.
  void CloseBox();
  // The user drags the frame so that its top-left corner stands at x, y.
  void Drag(int x, int y);
  // A request on the window's own scroll bar (kSbLineDown...).
  void Scroll(int bar, int code, int thumb = 0);
  // One turn of the wheel by `delta` (kWheelDelta a notch, positive away
  // from the user); the window's answer.
  LResult Wheel(int delta);
  // A date/time control: the check box, typed or stepped fields, and the
  // month calendar (opened, browsed, a day picked, closed).
  void CheckDateTime(int id, bool checked);
  void EnterDateTime(int id, const SystemTime &value);
  void OpenCalendar(int id);
  void BrowseCalendar(int id, int months);
  void PickCalendarDay(int id, int year, int month, int day);
  void CloseCalendar(int id);

  // ---- What the user sees.
  const FakeControl &control(int id) const;
  FakeControl &control(int id);
  // Every control's id, the template's and those made since, in id order.
  std::vector<int> control_ids() const {
    std::vector<int> ids;
    for (const auto &entry : m_controls)
      ids.push_back(entry.first);
    return ids;
  }
  bool destroyed() const { return m_destroyed; }
  bool modal_ended() const { return m_modalEnded; }
  int modal_result() const { return m_modalResult; }
  bool top_most() const { return m_topMost; }
  bool caption_bar() const { return m_captionBar; }
  int show_cmd() const { return m_showCmd; }
  int icon() const { return m_icon; }
  ColorRef back_color() const { return m_backColor; }
  Rect window_rect() const { return m_windowRect; }
  int invalidations() const { return m_invalidations; }
  // The window's scroll bar; null before it was first set.
  const ScrollInfo *scroll_bar(int bar) const;
  const DateTimePicker &picker(int id) const;
  // The desktop the test plays: lines per wheel notch, and whether windows
  // can be placed by coordinates.
  int wheel_lines = 3;
  bool can_place = true;
  // Frame thickness around the client area: borders on the sides, caption
  // and border on top.
  static constexpr int kFrame = 3;
  static constexpr int kCaption = 23;

  // ---- ControlSurface.
  bool HasControl(int id) const override;
  bool CreateControl(const ControlTemplate &control, const Rect &rect) override;
  std::string GetText(int id) const override;
  void SetText(int id, const std::string &text) override;
  void SetLimitText(int id, int limit) override;
  int GetCheck(int id) const override;
  void SetCheck(int id, int state) override;
  bool IsEnabled(int id) const override;
  void Enable(int id, bool enable) override;
  bool IsVisible(int id) const override;
  void Show(int id, bool show) override;
  void SetFocus(int id) override;
  int GetFocus() const override { return m_focus; }
  Rect GetControlRect(int id) const override;
  void MoveControl(int id, const Rect &rect) override;
  void SetFont(int id, const FontSpec &font) override;
  void SetTextColor(int id, ColorRef color) override;
  void SetBackColor(ColorRef color) override { m_backColor = color; }
  void SetImage(int id, int resource) override;
  Size MeasureText(int id, const std::string &text, int width) const override;
  Selection GetSel(int id) const override;
  void SetSel(int id, int start, int end) override;
  int GetCaret(int id) const override { return control(id).caret; }
  void TypeChar(int id, uint32_t ch) override;
  void SetControlRegion(int id, const Rect &bounds, const std::vector<Rect> &holes) override;
  void ShowTrackingTip(int id, const std::string &text, int x, int y) override;
  void SetControlBackColor(int id, ColorRef color) override { control(id).back_color = color; }
  void ResetContent(int id) override;
  int AddString(int id, const std::string &text) override;
  int GetCount(int id) const override;
  std::string GetItemText(int id, int index) const override;
  int GetCurSel(int id) const override;
  void SetCurSel(int id, int index) override;
  int SelectString(int id, const std::string &prefix) override;
  void AttachList(int id, ListSource *source) override;
  void SetDrawList(int id, const DrawList &list) override;
  void UpdateDrawItems(int id, const std::vector<DrawItem> &changed) override;
  Size GetClientSize() const override;
  std::string GetTitle() const override { return m_title; }
  void SetTitle(const std::string &title) override { m_title = title; }
  void SetIcon(int resource) override { m_icon = resource; }
  bool GetPlacement(WindowPlacement &placement) const override;
  bool SetPlacement(const WindowPlacement &placement) override;
  void MoveWindow(const Rect &rect) override;
  void SetTopMost(bool top_most) override { m_topMost = top_most; }
  void SetCaptionBar(bool shown) override { m_captionBar = shown; }
  void ShowWindow(int show_cmd) override;
  bool IsWindowVisible() const override { return m_visible; }
  void BringToTop() override { ++m_raised; }
  void FlashWindow() override { ++m_flashes; }
  void SetToolTip(int id, const std::string &text) override { control(id).tooltip = text; }
  std::vector<int> GetSelItems(int id) const override;
  void Invalidate() override { ++m_invalidations; }
  void EndModal(int result) override;
  void DestroyWindow() override;
  BaseUnits GetBaseUnits() const override { return m_units; }
  Rect GetWindowRect() const override { return m_windowRect; }
  bool CanPlaceWindows() const override { return can_place; }
  void SetScrollInfo(int bar, const ScrollInfo &info) override;
  ScrollInfo GetScrollInfo(int bar) const override;
  void ScrollWindow(int dx, int dy) override;
  int GetWheelScrollLines() const override { return wheel_lines; }
  bool GetDateTime(int id, SystemTime &value) const override;
  bool SetDateTime(int id, const SystemTime *value) override;
  bool SetDateTimeRange(int id, const SystemTime *lower, const SystemTime *upper) override;
  void SetDateTimeFormat(int id, const std::string &format) override;

  int raised() const { return m_raised; }
  int flashes() const { return m_flashes; }

private:
  void Command(int id, int code);
  // The focus moves, the controls told (WM_KILLFOCUS, WM_SETFOCUS).
  void MoveFocus(int id);
  bool KeyStroke(int id, int virtual_key, int modifiers, uint32_t ch);
  void EditKey(int id, int virtual_key);
  void Changed(int id);
  DateTimePicker &Picker(int id);
  // Tells the window of the user's change and shows the new text.
  void NotifyDateTime(int id, const std::optional<NmDateTimeChange> &notice);
  void SetFrame(const Rect &rect, int size_type);

  BaseUnits m_units;
  std::map<int, FakeControl> m_controls;
  CWndModel *m_model = nullptr;
  std::string m_title;
  int m_focus = 0;
  Rect m_windowRect;
  int m_showCmd = kSwHide;
  bool m_visible = false;
  bool m_topMost = false;
  bool m_captionBar = true;
  int m_icon = 0;
  ColorRef m_backColor = kDefaultColor;
  std::map<int, ScrollInfo> m_scrollBars;
  int m_invalidations = 0;
  int m_raised = 0;
  int m_flashes = 0;
  bool m_destroyed = false;
  bool m_modalEnded = false;
  int m_modalResult = 0;
};

} // namespace plat
