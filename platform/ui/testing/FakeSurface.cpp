/*
 * Stands in for a real window: it keeps a record for each control of a dialog template and plays
 * both the user and the system on those records. Gestures such as Click, Type or Drag first change
 * the record, then tell the model, so a handler reads the new state. Setters such as SetText
 * change the record silently, whereas changes of focus, frame and visibility are reported to the
 * model. A handler may destroy the window in the middle of a gesture, which clears m_model; code
 * that sends more than one message therefore tests the pointer again before each.
 */
#include "platform/ui/testing/FakeSurface.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "platform/core/Clock.h"
#include "platform/loop/MessageLoop.h"
#include "platform/ui/controls/UpDown.h"
#include "platform/ui/kernel/WndModel.h"

namespace plat {

namespace {

// A date/time control starts on the (test) clock's local time.
void MakePicker(FakeControl &control) {
  if (control.tmpl.kind != ControlKind::kDateTime)
    return;
  SystemTime now;
  GetLocalTime(now);
  // The picker holds the value and the control's text is a copy of its display, so whatever
  // changes the picker has to refresh the text as well.
  control.picker.emplace(control.tmpl, now);
  control.text = control.picker->Text();
}

} // namespace

FakeSurface::FakeSurface(const DialogTemplate &tmpl, BaseUnits units) : m_units(units), m_title(tmpl.caption) {
  // Worked out on the full template, so that groups[i] matches controls[i] even though some
  // controls are skipped below.
  const std::vector<int> groups = RadioGroups(tmpl.controls);
  for (size_t i = 0; i < tmpl.controls.size(); ++i) {
    const ControlTemplate &c = tmpl.controls[i];
    // Controls with id -1 cannot be told apart by id, so no record is kept and looking one up
    // throws.
    if (c.id == -1)
      continue;
    FakeControl control;
    control.tmpl = c;
    control.radio_group = groups[i];
    control.text = c.text;
    control.visible = !(c.style & kCsHidden);
    control.enabled = !(c.style & kCsDisabled);
    control.limit = c.limit;
    control.image = c.image;
    control.rect = DluRectToPixels(c.x, c.y, c.cx, c.cy, units);
    control.pos = InitialUpDownPosition(c);
    MakePicker(control);
    m_controls[c.id] = control;
  }
  const Size client = DialogClientSize(tmpl, units);
  // The template gives the client size. The window adds a frame on both sides and a caption on
  // top, which GetClientSize takes off again.
  m_windowRect = {0, 0, client.cx + 2 * kFrame, client.cy + kCaption + 2 * kFrame};
}

FakeSurface::~FakeSurface() = default;

// An unknown id throws, so a mistyped id fails the test at once. Several methods below call this
// for that check alone.
const FakeControl &FakeSurface::control(int id) const {
  const auto it = m_controls.find(id);
  if (it == m_controls.end())
    throw std::out_of_range("no control " + std::to_string(id));
  return it->second;
}

FakeControl &FakeSurface::control(int id) {
  return const_cast<FakeControl &>(static_cast<const FakeSurface *>(this)->control(id));
}

// The id travels in the low word and the notification code in the high word, as in WM_COMMAND.
// Without a model nothing is sent.
void FakeSurface::Command(int id, int code) {
  if (m_model)
    m_model->Dispatch(kWmCommand, MakeWParam(id, code), kFromControl);
}

// An id of 0 means that no control has the focus. Moving to the control that already has it sends
// nothing.
void FakeSurface::MoveFocus(int id) {
  if (id == m_focus)
    return;
  const int old = m_focus;
  // Set before either notice, so a handler that asks for the focus gets the new control.
  m_focus = id;
  // As on Windows, the control that loses the focus hears it first.
  if (m_model && old > 0 && HasControl(old))
    m_model->ControlFocus(old, kWmKillFocus);
  // The handler for the loss may have closed the window or moved the focus elsewhere; the gain is
  // then no longer true and is not sent.
  if (m_model && id > 0 && m_focus == id)
    m_model->ControlFocus(id, kWmSetFocus);
}

void FakeSurface::Click(int id) {
  FakeControl &c = control(id);
  // A user could not click a disabled or hidden control, so a script that tries is stopped instead
  // of passing by accident.
  if (!c.enabled || !c.visible)
    throw std::logic_error("control " + std::to_string(id) + " cannot be clicked");
  MoveFocus(id);
  if (c.tmpl.kind == ControlKind::kCheck)
    c.check = c.check == kBstChecked ? kBstUnchecked : kBstChecked;
  if (c.tmpl.kind == ControlKind::kRadio) {
    // The whole group is cleared first, the clicked button included, and then that one is set,
    // which leaves exactly one checked.
    for (auto &[other_id, other] : m_controls)
      if (other.tmpl.kind == ControlKind::kRadio && other.radio_group == c.radio_group)
        other.check = kBstUnchecked;
    c.check = kBstChecked;
  }
  Command(id, kBnClicked);
}

// Replaces the whole text in one step and raises one change notice, however long the text is.
// TypeChars goes key by key instead.
void FakeSurface::Type(int id, const std::string &text) {
  FakeControl &c = control(id);
  MoveFocus(id);
  // Text beyond the limit is cut, not refused: with a limit of 8, "abcdefghij" becomes "abcdefgh".
  // A limit of 0 means none.
  std::string typed = c.limit > 0 && static_cast<int>(text.size()) > c.limit ? text.substr(0, c.limit) : text;
  if (c.tmpl.style & kCsUpper)
    for (char &ch : typed)
      ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  c.text = typed;
  c.anchor = c.caret = static_cast<int>(typed.size());
  Changed(id);
}

void FakeSurface::Changed(int id) {
  FakeControl &c = control(id);
  if (c.tmpl.kind == ControlKind::kCombo) {
    // Edited text no longer stands for a list line, so the selection is dropped before the handler
    // can ask for it.
    c.cur_sel = -1;
    Command(id, kCbnEditChange);
  } else {
    Command(id, kEnChange);
  }
}

void FakeSurface::Choose(int id, int index) {
  FakeControl &c = control(id);
  MoveFocus(id);
  c.cur_sel = index;
  // The text follows the chosen line before the notice goes out. An index outside the list leaves
  // the text as it was.
  if (index >= 0 && index < static_cast<int>(c.items.size()))
    c.text = c.items[index];
  Command(id, kCbnSelChange);
}

void FakeSurface::DropDown(int id, bool open) {
  control(id);
  MoveFocus(id);
  Command(id, open ? kCbnDropDown : kCbnCloseUp);
}

void FakeSurface::ChooseMany(int id, const std::vector<int> &indexes) {
  FakeControl &c = control(id);
  MoveFocus(id);
  // The new choice replaces the old one. Indexes outside the list are dropped and the rest sorted:
  // {4, 1, 9} on five lines gives {1, 4}, with 4 as the current line.
  c.sel_items.clear();
  for (int index : indexes)
    if (index >= 0 && index < static_cast<int>(c.items.size()))
      c.sel_items.push_back(index);
  std::sort(c.sel_items.begin(), c.sel_items.end());
  c.cur_sel = c.sel_items.empty() ? -1 : c.sel_items.back();
  Command(id, kCbnSelChange);
}

std::vector<int> FakeSurface::GetSelItems(int id) const {
  const FakeControl &c = control(id);
  // A list without extended selection keeps no set of its own, so the base class answers.
  if (!(c.tmpl.style & kCsExtendedSel))
    return ControlSurface::GetSelItems(id);
  return c.sel_items;
}

void FakeSurface::LeaveFocus(int id) {
  const FakeControl &c = control(id);
  // The focus notice goes first, if the control had the focus; the command follows in either case.
  if (m_focus == id)
    MoveFocus(0);
  // Combo boxes and drop lists report the loss with a code of their own, so a handler registered
  // for an edit's code would miss it.
  const bool combo = c.tmpl.kind == ControlKind::kCombo || c.tmpl.kind == ControlKind::kDropList;
  Command(id, combo ? kCbnKillFocus : kEnKillFocus);
}

void FakeSurface::Spin(int id, bool up) {
  FakeControl &c = control(id);
  if (c.tmpl.kind != ControlKind::kUpDown || !c.enabled || !c.visible)
    throw std::logic_error("control " + std::to_string(id) + " cannot be spun");
  // PressUpDown gets both the model and the surface and returns the position to keep. Without a
  // model the position stays.
  if (m_model)
    c.pos = PressUpDown(*m_model, *this, c.tmpl, c.pos, up);
}

// Passes no character, so the key can move the caret or delete but types nothing.
bool FakeSurface::PressKey(int virtual_key, int modifiers) { return KeyStroke(m_focus, virtual_key, modifiers, 0); }

namespace {

// The key that types a character on a US keyboard, and whether Shift is held.
int KeyOfChar(char ch, bool &shift) {
  const unsigned char u = static_cast<unsigned char>(ch);
  // Covers just the characters handled below; for others Shift is reported as up.
  shift = std::isupper(u) || ch == '+' || ch == '_';
  if (std::isalnum(u))
    return std::toupper(u);
  switch (ch) {
  case '\b':
    return kVkBack;
  case ' ':
    return kVkSpace;
  case '.':
    return kVkOemPeriod;
  case ',':
    return kVkOemComma;
  case '-':
  case '_':
    return kVkOemMinus;
  case '+':
  case '=':
    return kVkOemPlus;
  default:
    // No key is known, but the character itself is still passed on and can be typed.
    return 0;
  }
}

} // namespace

// Offers a key in a fixed order: the control's early hook, the window's PreTranslateMessage, the
// dialog keys, the control's key handler, and last the character or the edit's own behaviour. The
// first taker ends the walk. True means that a hook or handler consumed the key.
bool FakeSurface::KeyStroke(int id, int virtual_key, int modifiers, uint32_t ch) {
  if (!m_model)
    return false;
  ControlKey key;
  key.virtual_key = virtual_key;
  key.ctrl = modifiers & kModCtrl;
  key.shift = modifiers & kModShift;
  if (id > 0 && m_model->ControlPreTranslateKey(id, key))
    return true;
  KeyMessage message;
  message.virtual_key = virtual_key;
  message.control_id = id;
  message.ctrl = key.ctrl;
  message.alt = modifiers & kModAlt;
  message.shift = key.shift;
  // Alt without Ctrl reaches the window as a system key, as on the desktop.
  if (message.alt && !message.ctrl)
    message.message = 0x0104;
  if (!m_model || m_model->PreTranslateMessage(message))
    return m_model != nullptr;
  // Enter presses the default button and Escape sends kIdCancel. These keys and Tab end here, also
  // for a window that is no dialog, so they reach neither the control's key handler nor its text.
  // The answer is false even when a command was sent.
  if (virtual_key == kVkReturn || virtual_key == kVkEscape || virtual_key == kVkTab) {
    if (auto *dialog = dynamic_cast<CDialogModel *>(m_model)) {
      if (virtual_key == kVkReturn)
        Command(dialog->DefaultCommandId(), kBnClicked);
      else if (virtual_key == kVkEscape)
        Command(kIdCancel, kBnClicked);
    }
    return false;
  }
  if (id <= 0 || !m_model)
    return false;
  if (m_model->ControlKeyDown(id, key))
    return true;
  if (ch != 0) {
    // A control that handles the character keeps it out of the text. The handler may also have
    // destroyed the window, hence the last test.
    if (m_model && !m_model->ControlChar(id, ch, key.key_data) && !m_destroyed)
      TypeChar(id, ch);
  } else if (!m_destroyed) {
    EditKey(id, virtual_key);
  }
  return false;
}

void FakeSurface::TypeChars(int id, const std::string &text) {
  control(id);
  MoveFocus(id);
  for (const char ch : text) {
    bool shift = false;
    const int virtual_key = KeyOfChar(ch, shift);
    // Sent to m_focus, not to id: if a handler moves the focus after a character, the next ones go
    // to the new control, as they would for a real user.
    KeyStroke(m_focus, virtual_key, shift ? int{kModShift} : 0, static_cast<unsigned char>(ch));
    // The loop delivers what waits (a character posted on) before the next key.
    if (m_model)
      if (MessageLoop *loop = m_model->Services().loop())
        loop->PumpWaiting(64);
  }
}

// Plays an edit's built-in keys. Moves end with the anchor on the caret, so they drop a selection
// and raise no change notice; Shift does not extend one here.
void FakeSurface::EditKey(int id, int virtual_key) {
  FakeControl &c = control(id);
  if (c.tmpl.kind != ControlKind::kEdit && c.tmpl.kind != ControlKind::kCombo)
    return;
  const int length = static_cast<int>(c.text.size());
  switch (virtual_key) {
  case kVkLeft:
    // With a selection, Left goes to its left end: 2 to 5 gives 2. Without one it steps back by
    // one and stops at 0. Right mirrors this.
    c.caret = c.anchor != c.caret ? std::min(c.anchor, c.caret) : std::max(0, c.caret - 1);
    break;
  case kVkRight:
    c.caret = c.anchor != c.caret ? std::max(c.anchor, c.caret) : std::min(length, c.caret + 1);
    break;
  case kVkHome:
    c.caret = 0;
    break;
  case kVkEnd:
    c.caret = length;
    break;
  case kVkDelete: {
    if (c.tmpl.style & kCsReadOnly)
      return;
    const Selection sel = GetSel(id);
    // Nothing stands to the right of the caret, so nothing changes and no notice is sent.
    if (sel.empty() && sel.end >= length)
      return;
    c.text.erase(sel.start, sel.empty() ? 1 : sel.end - sel.start);
    c.anchor = c.caret = sel.start;
    Changed(id);
    return;
  }
  default:
    return;
  }
  c.anchor = c.caret;
}

// Replaces the selection with one character or handles a backspace. Other kinds of control and
// read-only edits ignore it.
void FakeSurface::TypeChar(int id, uint32_t ch) {
  FakeControl &c = control(id);
  if ((c.tmpl.kind != ControlKind::kEdit && c.tmpl.kind != ControlKind::kCombo) || (c.tmpl.style & kCsReadOnly))
    return;
  const Selection sel = GetSel(id);
  // Tested before the control characters are dropped, since '\b' is one of them.
  if (ch == '\b') {
    if (sel.empty() && sel.start == 0)
      return;
    // A selection is erased as a whole; without one, the byte before the caret goes.
    const int from = sel.empty() ? sel.start - 1 : sel.start;
    c.text.erase(from, sel.end - from);
    c.anchor = c.caret = from;
    Changed(id);
    return;
  }
  if (ch < 0x20 || ch == 0x7F)
    return; // other control characters type nothing here
  std::string typed;
  // The text is UTF-8, so a code point may take several bytes: 0xE9 becomes C3 A9 and 0x20AC
  // becomes E2 82 AC. Code points above 0xFFFF type nothing.
  if (ch < 0x80) {
    typed = std::string(1, static_cast<char>(ch));
  } else if (ch < 0x800) {
    typed = {static_cast<char>(0xC0 | (ch >> 6)), static_cast<char>(0x80 | (ch & 0x3F))};
  } else if (ch < 0x10000) {
    typed = {static_cast<char>(0xE0 | (ch >> 12)), static_cast<char>(0x80 | ((ch >> 6) & 0x3F)),
             static_cast<char>(0x80 | (ch & 0x3F))};
  } else {
    return;
  }
  if (c.tmpl.style & kCsUpper)
    for (char &t : typed)
      t = static_cast<char>(std::toupper(static_cast<unsigned char>(t)));
  // Counts bytes after the replacement, so typing over a selection works in a full edit: 8 bytes
  // with 2 selected and 1 typed gives 7.
  const size_t length = c.text.size() - (sel.end - sel.start) + typed.size();
  if (c.limit > 0 && length > static_cast<size_t>(c.limit))
    return; // a full edit takes no more
  c.text.replace(sel.start, sel.end - sel.start, typed);
  c.anchor = c.caret = sel.start + static_cast<int>(typed.size());
  Changed(id);
}

void FakeSurface::SetControlRegion(int id, const Rect &bounds, const std::vector<Rect> &holes) {
  FakeControl &c = control(id);
  c.region = bounds;
  c.region_holes = holes;
  // Counts the calls, so a test can see a region that was set again without need.
  ++c.region_sets;
}

Selection FakeSurface::GetSel(int id) const {
  const FakeControl &c = control(id);
  const int length = static_cast<int>(c.text.size());
  // Clamped because the text may have become shorter since the two ends were stored. They are then
  // put in order, so an anchor of 5 and a caret of 2 give {2, 5}.
  const int a = std::clamp(c.anchor, 0, length);
  const int b = std::clamp(c.caret, 0, length);
  return {std::min(a, b), std::max(a, b)};
}

void FakeSurface::SetSel(int id, int start, int end) {
  FakeControl &c = control(id);
  const int length = static_cast<int>(c.text.size());
  // A negative end means the end of the text and a negative start means no selection: (0, -1)
  // selects everything, while (-1, -1) puts the caret at the end.
  const int caret = end < 0 ? length : std::min(end, length);
  c.caret = caret;
  c.anchor = start < 0 ? caret : std::min(start, length);
}

void FakeSurface::DoubleClick(int id) {
  control(id);
  MoveFocus(id);
  if (m_model)
    m_model->ControlMouse(id, kWmLButtonDblClk);
}

void FakeSurface::RightClick(int id) {
  control(id);
  // The context menu follows only if the button press was not handled. The second test of m_model
  // covers a press handler that closed the window.
  if (m_model && !m_model->ControlMouse(id, kWmRButtonDown) && m_model)
    m_model->ControlMouse(id, kWmContextMenu);
}

void FakeSurface::RightDoubleClick(int id) {
  RightClick(id);
  if (m_model)
    m_model->ControlMouse(id, kWmRButtonDblClk);
}

bool FakeSurface::MouseUp(int id, int x, int y) {
  control(id);
  return m_model && m_model->ControlMouseAt(id, kWmLButtonUp, x, y);
}

bool FakeSurface::MouseDown(int id, int x, int y) {
  control(id);
  return m_model && m_model->ControlMouseAt(id, kWmLButtonDown, x, y);
}

bool FakeSurface::DoubleClickAt(int id, int x, int y) {
  control(id);
  // The message is offered without a position first; the handler that takes a point gets it only
  // if that is declined.
  if (m_model && m_model->ControlMouse(id, kWmLButtonDblClk))
    return true;
  return m_model && m_model->ControlMouseAt(id, kWmLButtonDblClk, x, y);
}

bool FakeSurface::MouseMove(int id, int x, int y) {
  control(id);
  return m_model && m_model->ControlMouseAt(id, kWmMouseMove, x, y);
}

bool FakeSurface::MouseLeave(int id) {
  control(id);
  return m_model && m_model->ControlMouseAt(id, kWmMouseLeave, 0, 0);
}

void FakeSurface::ShowTrackingTip(int id, const std::string &text, int x, int y) {
  FakeControl &c = control(id);
  c.tip = text;
  // An empty text hides the tip, and its position goes back to 0 with it.
  c.tip_x = text.empty() ? 0 : x;
  c.tip_y = text.empty() ? 0 : y;
}

// Path shared by resizing, moving and restoring a placement. The old client size and position are
// compared before the rectangle is replaced, because the messages depend on what changed.
void FakeSurface::SetFrame(const Rect &rect, int size_type) {
  const Size before = GetClientSize();
  const bool moved = rect.left != m_windowRect.left || rect.top != m_windowRect.top;
  m_windowRect = rect;
  const Size after = GetClientSize();
  // A pure move sends no size message, but a size type other than kSizeRestored is reported even
  // at the same size.
  if (m_model && (before != after || size_type != kSizeRestored))
    m_model->Dispatch(kWmSize, static_cast<WParam>(size_type), static_cast<LParam>(MakeWParam(after.cx, after.cy)));
  // WM_MOVE carries the client area's top-left corner.
  if (m_model && moved)
    m_model->Dispatch(
        kWmMove, 0, static_cast<LParam>(MakeWParam(m_windowRect.left + kFrame, m_windowRect.top + kCaption + kFrame)));
}

void FakeSurface::Resize(int cx, int cy) {
  // Takes the wanted client size and adds frame and caption, the reverse of GetClientSize. The
  // top-left corner stays.
  SetFrame({m_windowRect.left, m_windowRect.top, m_windowRect.left + cx + 2 * kFrame,
            m_windowRect.top + cy + kCaption + 2 * kFrame},
           kSizeRestored);
}

void FakeSurface::Minimize() {
  // The rectangle is left alone, so GetPlacement still gives the normal position of a minimised
  // window.
  m_showCmd = kSwShowMinimized;
  if (m_model)
    m_model->Dispatch(kWmSize, kSizeMinimized, 0);
}

void FakeSurface::CloseBox() {
  if (m_model)
    m_model->Dispatch(kWmClose, 0, 0);
}

void FakeSurface::Drag(int x, int y) {
  // The size is unchanged, so the model hears of the move alone.
  SetFrame({x, y, x + m_windowRect.Width(), y + m_windowRect.Height()}, kSizeRestored);
}

void FakeSurface::Scroll(int bar, int code, int thumb) {
  if (m_model)
    m_model->Dispatch(bar == kSbHorz ? kWmHScroll : kWmVScroll, MakeWParam(code, thumb), 0);
}

LResult FakeSurface::Wheel(int delta) {
  // The delta sits in the high word, as in WM_MOUSEWHEEL. Without a model the answer is 0.
  return m_model ? m_model->Dispatch(kWmMouseWheel, MakeWParam(0, delta), 0) : 0;
}

const DateTimePicker &FakeSurface::picker(int id) const {
  const FakeControl &c = control(id);
  if (!c.picker)
    throw std::logic_error("control " + std::to_string(id) + " is no date/time control");
  return *c.picker;
}

DateTimePicker &FakeSurface::Picker(int id) {
  return const_cast<DateTimePicker &>(static_cast<const FakeSurface *>(this)->picker(id));
}

// The text is refreshed even when there is no notice to send. The model gets a pointer to the
// caller's notice, good only during the call.
void FakeSurface::NotifyDateTime(int id, const std::optional<NmDateTimeChange> &notice) {
  FakeControl &c = control(id);
  c.text = c.picker->Text();
  if (notice && m_model)
    m_model->Dispatch(kWmNotify, static_cast<WParam>(id), reinterpret_cast<LParam>(&*notice));
}

void FakeSurface::CheckDateTime(int id, bool checked) {
  FakeControl &c = control(id);
  if (!c.enabled || !c.visible || !Picker(id).ShowsNone())
    throw std::logic_error("control " + std::to_string(id) + " has no check box to click");
  // Set directly, so date/time gestures send no focus notices, unlike Click or Type.
  m_focus = id;
  NotifyDateTime(id, c.picker->UserCheck(checked));
}

void FakeSurface::EnterDateTime(int id, const SystemTime &value) {
  FakeControl &c = control(id);
  if (!c.enabled || !c.visible)
    throw std::logic_error("control " + std::to_string(id) + " cannot be typed into");
  m_focus = id;
  NotifyDateTime(id, Picker(id).UserSet(value));
}

void FakeSurface::OpenCalendar(int id) {
  FakeControl &c = control(id);
  // The last test does the opening: it runs only for an enabled, visible control, and a refusal
  // throws like the others.
  if (!c.enabled || !c.visible || !Picker(id).OpenCalendar())
    throw std::logic_error("control " + std::to_string(id) + " has no calendar to open");
  m_focus = id;
  NotifyHeader header{id, kDtnDropDown};
  if (m_model)
    m_model->Dispatch(kWmNotify, static_cast<WParam>(id), reinterpret_cast<LParam>(&header));
}

void FakeSurface::BrowseCalendar(int id, int months) { Picker(id).ShowMonth(months); }

void FakeSurface::PickCalendarDay(int id, int year, int month, int day) {
  DateTimePicker &picker = Picker(id);
  if (!picker.CalendarOpen())
    throw std::logic_error("control " + std::to_string(id) + " shows no calendar");
  // The change is reported before the close-up, so a handler for the close-up already finds the
  // new date.
  NotifyDateTime(id, picker.PickDay(year, month, day));
  // A pick may leave the calendar open; the close-up notice is sent only when it really closed.
  if (!picker.CalendarOpen()) {
    NotifyHeader header{id, kDtnCloseUp};
    if (m_model)
      m_model->Dispatch(kWmNotify, static_cast<WParam>(id), reinterpret_cast<LParam>(&header));
  }
}

void FakeSurface::CloseCalendar(int id) {
  DateTimePicker &picker = Picker(id);
  // Closing a calendar that is not open does nothing and sends no second notice.
  if (!picker.CalendarOpen())
    return;
  picker.CloseCalendar();
  NotifyHeader header{id, kDtnCloseUp};
  if (m_model)
    m_model->Dispatch(kWmNotify, static_cast<WParam>(id), reinterpret_cast<LParam>(&header));
}

bool FakeSurface::HasControl(int id) const { return m_controls.count(id) != 0; }

bool FakeSurface::CreateControl(const ControlTemplate &tmpl, const Rect &rect) {
  // An id in use is refused, so an existing control's state is not overwritten. The rectangle is
  // taken as given, without conversion from dialog units.
  if (tmpl.id == -1 || HasControl(tmpl.id))
    return false;
  FakeControl c;
  c.tmpl = tmpl;
  c.text = tmpl.text;
  c.visible = !(tmpl.style & kCsHidden);
  c.enabled = !(tmpl.style & kCsDisabled);
  c.rect = rect;
  c.image = tmpl.image;
  c.pos = InitialUpDownPosition(tmpl);
  MakePicker(c);
  m_controls[tmpl.id] = c;
  return true;
}

std::string FakeSurface::GetText(int id) const { return control(id).text; }

void FakeSurface::SetText(int id, const std::string &text) {
  FakeControl &c = control(id);
  c.text = text;
  // New text puts the caret at the start and drops the selection; no change notice is sent, unlike
  // Type.
  c.anchor = c.caret = 0;
  if (c.tmpl.kind == ControlKind::kCombo) {
    // A combo box selects the first line equal to the text, case included, or none, so text and
    // selection agree.
    const auto it = std::find(c.items.begin(), c.items.end(), text);
    c.cur_sel = it == c.items.end() ? -1 : static_cast<int>(it - c.items.begin());
  }
}

// Applies to later typing; text already in the control is not cut.
void FakeSurface::SetLimitText(int id, int limit) { control(id).limit = limit; }
int FakeSurface::GetCheck(int id) const { return control(id).check; }
void FakeSurface::SetCheck(int id, int state) { control(id).check = state; }
bool FakeSurface::IsEnabled(int id) const { return control(id).enabled; }
void FakeSurface::Enable(int id, bool enable) { control(id).enabled = enable; }
bool FakeSurface::IsVisible(int id) const { return control(id).visible; }
void FakeSurface::Show(int id, bool show) { control(id).visible = show; }

void FakeSurface::SetFocus(int id) {
  control(id);
  // Focus set by the program sends the same notices as a click would.
  MoveFocus(id);
}

Rect FakeSurface::GetControlRect(int id) const { return control(id).rect; }
void FakeSurface::MoveControl(int id, const Rect &rect) { control(id).rect = rect; }
void FakeSurface::SetFont(int id, const FontSpec &font) { control(id).font = font; }
void FakeSurface::SetTextColor(int id, ColorRef color) { control(id).text_color = color; }
void FakeSurface::SetImage(int id, int resource) { control(id).image = resource; }

// Estimates the size with a fixed width for each character, the surface's base unit, so results do
// not depend on installed fonts.
Size FakeSurface::MeasureText(int id, const std::string &text, int width) const {
  const FakeControl &c = control(id);
  const int line_height = c.font.height > 0 ? c.font.height : m_units.y;
  // At least one character fits on a line, so the loop below takes something on each pass and
  // comes to an end even for a width of 0.
  const int per_line = std::max(1, width / std::max(1, m_units.x));
  // One line that fits (the common case, measured by painted controls on
  // every change) needs no wrapping.
  if (static_cast<int>(text.size()) <= per_line && text.find('\n') == std::string::npos)
    return {std::min(width, static_cast<int>(text.size()) * m_units.x), line_height};
  // Word-wrapped lines of at most per_line characters; a line end breaks too.
  int lines = 0;
  int widest = 0;
  size_t pos = 0;
  // The test includes the end of the text, so a final line end opens one more, empty line: "a\n"
  // measures two lines.
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos)
      end = text.size();
    std::string paragraph = text.substr(pos, end - pos);
    // Runs at least once, so an empty paragraph still counts as a line.
    do {
      size_t take = paragraph.size();
      if (static_cast<int>(take) > per_line) {
        // The search includes the place just past a full line. With 5 characters to a line, "hello
        // world" breaks at the blank at 5 and both words fit; a word without a usable blank is cut
        // at 5.
        const size_t blank = paragraph.rfind(' ', per_line);
        take = blank == std::string::npos || blank == 0 ? per_line : blank;
      }
      widest = std::max(widest, static_cast<int>(take));
      ++lines;
      // One blank at the break is dropped, so the next line starts with the word.
      paragraph =
          paragraph.substr(std::min(paragraph.size(), take + (take < paragraph.size() && paragraph[take] == ' ')));
    } while (!paragraph.empty());
    pos = end + 1;
  }
  return {std::min(width, widest * m_units.x), lines * line_height};
}

void FakeSurface::ResetContent(int id) {
  FakeControl &c = control(id);
  // The lines and both forms of selection go together, since an index into an empty list would
  // mean nothing. The text stays.
  c.items.clear();
  c.cur_sel = -1;
  c.sel_items.clear();
}

int FakeSurface::AddString(int id, const std::string &text) {
  FakeControl &c = control(id);
  if (c.tmpl.style & kCsSorted) {
    // The place is counted before the insert: the insert may move the
    // items, and an iterator taken before it would no longer count from
    // their start.
    const auto at = std::upper_bound(c.items.begin(), c.items.end(), text) - c.items.begin();
    c.items.insert(c.items.begin() + at, text);
    return static_cast<int>(at);
  }
  c.items.push_back(text);
  return static_cast<int>(c.items.size()) - 1;
}

int FakeSurface::GetCount(int id) const { return static_cast<int>(control(id).items.size()); }

std::string FakeSurface::GetItemText(int id, int index) const {
  const FakeControl &c = control(id);
  // An index outside the list gives an empty string.
  return index >= 0 && index < static_cast<int>(c.items.size()) ? c.items[index] : std::string();
}

int FakeSurface::GetCurSel(int id) const { return control(id).cur_sel; }

void FakeSurface::SetCurSel(int id, int index) {
  FakeControl &c = control(id);
  // An index outside the list clears the selection. The program made this change, so no notice
  // goes out, unlike Choose.
  c.cur_sel = index >= 0 && index < static_cast<int>(c.items.size()) ? index : -1;
  // A list of several chosen lines then holds that line alone, as the
  // host's list does.
  if (c.tmpl.style & kCsExtendedSel) {
    c.sel_items.clear();
    if (c.cur_sel >= 0)
      c.sel_items.push_back(c.cur_sel);
  }
  // Other kinds show the chosen line as their text; a list box does not. Clearing the selection
  // leaves the text alone.
  if (c.cur_sel >= 0 && c.tmpl.kind != ControlKind::kListBox) {
    c.text = c.items[c.cur_sel];
    c.anchor = c.caret = 0;
  }
}

int FakeSurface::SelectString(int id, const std::string &prefix) {
  FakeControl &c = control(id);
  // The first line that starts with the prefix wins, ignoring case: "op" finds "Option". An empty
  // prefix matches the first line, and without a match the selection stays as it was.
  for (size_t i = 0; i < c.items.size(); ++i) {
    const std::string &item = c.items[i];
    if (item.size() < prefix.size())
      continue;
    if (std::equal(prefix.begin(), prefix.end(), item.begin(), [](char a, char b) {
          return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        })) {
      SetCurSel(id, static_cast<int>(i));
      return static_cast<int>(i);
    }
  }
  return -1;
}

// Only the pointer is kept, so the source has to live as long as the control uses it.
void FakeSurface::AttachList(int id, ListSource *source) { control(id).list = source; }

Size FakeSurface::GetClientSize() const {
  return {m_windowRect.Width() - 2 * kFrame, m_windowRect.Height() - kCaption - 2 * kFrame};
}

void FakeSurface::SetDrawList(int id, const DrawList &list) {
  FakeControl &c = control(id);
  c.draw_list = list;
  // A new list repaints everything, so all its keys are noted; UpdateDrawItems notes just the
  // changed ones. Tests can compare the two, and the separate counters, to see how much was
  // redrawn.
  c.repainted.clear();
  for (const DrawItem &item : list.items)
    c.repainted.push_back(item.key);
  ++c.draw_sets;
}

void FakeSurface::UpdateDrawItems(int id, const std::vector<DrawItem> &changed) {
  FakeControl &c = control(id);
  c.draw_list.Apply(changed);
  c.repainted.clear();
  for (const DrawItem &item : changed)
    c.repainted.push_back(item.key);
  ++c.draw_updates;
}

bool FakeSurface::GetPlacement(WindowPlacement &placement) const {
  if (m_destroyed)
    return false;
  placement.normal = m_windowRect;
  // A window never shown, or shown with a hidden state, is stored as normal, so restoring the
  // placement does not hide it.
  placement.show_cmd = m_showCmd == kSwHide ? kSwShowNormal : m_showCmd;
  return true;
}

bool FakeSurface::SetPlacement(const WindowPlacement &placement) {
  if (m_destroyed)
    return false;
  // The frame is set first, so the window is already in place when it is shown.
  SetFrame(placement.normal, kSizeRestored);
  ShowWindow(placement.show_cmd);
  return true;
}

void FakeSurface::MoveWindow(const Rect &rect) { SetFrame(rect, kSizeRestored); }

void FakeSurface::ShowWindow(int show_cmd) {
  const bool show = show_cmd != kSwHide;
  // As on Windows, WM_SHOWWINDOW comes before the window changes.
  if (m_model && show != m_visible)
    m_model->Dispatch(kWmShowWindow, show ? 1 : 0, 0);
  if (!show) {
    // The show command is kept, so a window hidden while maximised still reports that state in its
    // placement.
    m_visible = false;
    return;
  }
  m_visible = true;
  m_showCmd = show_cmd == kSwShow ? kSwShowNormal : show_cmd;
}

const ScrollInfo *FakeSurface::scroll_bar(int bar) const {
  const auto it = m_scrollBars.find(bar);
  return it == m_scrollBars.end() ? nullptr : &it->second;
}

void FakeSurface::SetScrollInfo(int bar, const ScrollInfo &info) {
  ScrollInfo kept = info;
  // The position is held within the range: 15 in a range of 0 to 10 becomes 10. If the range is
  // reversed, the minimum wins.
  kept.pos = std::max(info.min, std::min(info.pos, info.max));
  m_scrollBars[bar] = kept;
}

ScrollInfo FakeSurface::GetScrollInfo(int bar) const {
  const ScrollInfo *info = scroll_bar(bar);
  return info ? *info : ScrollInfo{};
}

void FakeSurface::ScrollWindow(int dx, int dy) {
  // Moves the record of each control, so later positions are measured from the scrolled view.
  for (auto &[id, c] : m_controls)
    c.rect = {c.rect.left + dx, c.rect.top + dy, c.rect.right + dx, c.rect.bottom + dy};
}

bool FakeSurface::GetDateTime(int id, SystemTime &value) const {
  const FakeControl &c = control(id);
  // The caller's value is left untouched when the answer is false, both for a control of another
  // kind and for a picker set to no date.
  if (!c.picker || !c.picker->HasValue())
    return false;
  value = *c.picker->Get();
  return true;
}

bool FakeSurface::SetDateTime(int id, const SystemTime *value) {
  FakeControl &c = control(id);
  if (!c.picker)
    return false;
  // A null value asks for no date. The picker may refuse either request; the text is refreshed in
  // both cases and the answer passed on.
  const bool done = value ? c.picker->Set(*value) : c.picker->SetNone();
  c.text = c.picker->Text();
  return done;
}

bool FakeSurface::SetDateTimeRange(int id, const SystemTime *lower, const SystemTime *upper) {
  FakeControl &c = control(id);
  if (!c.picker)
    return false;
  // A null bound leaves that side open. The text is read again afterwards because a new range may
  // change the value.
  const bool done = c.picker->SetRange(lower ? std::optional<SystemTime>(*lower) : std::nullopt,
                                       upper ? std::optional<SystemTime>(*upper) : std::nullopt);
  c.text = c.picker->Text();
  return done;
}

void FakeSurface::SetDateTimeFormat(int id, const std::string &format) {
  FakeControl &c = control(id);
  if (!c.picker)
    return;
  c.picker->SetFormat(format);
  c.text = c.picker->Text();
}

// Just records the end and its result; the window is not destroyed here.
void FakeSurface::EndModal(int result) {
  m_modalEnded = true;
  m_modalResult = result;
}

void FakeSurface::DestroyWindow() {
  // A second call does nothing, so the model is detached once.
  if (m_destroyed)
    return;
  m_destroyed = true;
  m_visible = false;
  CWndModel *model = m_model;
  // Cleared before the model is told, so whatever it does to this surface while detaching sends no
  // more messages to it. The call comes last, as a self-deleting model may be gone afterwards.
  m_model = nullptr;
  if (model)
    model->DetachSurface();
}

} // namespace plat
