#pragma once
// A dialog's layout table: the controls of a template with their ids, kinds,
// texts, styles and places in dialog units. Window models carry theirs; the
// real host builds widgets from it and the test surface builds its controls
// from the same table, so a test clicks exactly the controls the user sees.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/kernel/Geometry.h"

namespace plat {

enum class ControlKind {
  kStatic,
  kEdit,
  kButton,
  kCheck,
  kRadio,
  kGroup,
  kCombo,    // editable drop-down
  kDropList, // drop-down without an edit
  kListBox,
  kListView, // report list over a ListSource
  kPicture,  // bitmap or icon resource
  kLink,
  kSizeGrip,
  kUpDown,   // a pair of arrows that step a position, and with it a buddy
  kDateTime, // a date or time picker; a date picker drops a month calendar
};

// Control styles, or-ed.
enum : uint32_t {
  kCsHidden = 1u << 0,
  kCsDisabled = 1u << 1,
  kCsDefault = 1u << 2, // the default push button
  kCsPassword = 1u << 3,
  kCsReadOnly = 1u << 4,
  kCsUpper = 1u << 5,
  kCsMultiline = 1u << 6,
  kCsCenter = 1u << 7,
  kCsRight = 1u << 8,
  kCsVScroll = 1u << 9,
  kCsHScroll = 1u << 10,
  kCsSorted = 1u << 11,
  kCsBorder = 1u << 12,
  kCsAutoScroll = 1u << 13,
  kCsSetBuddyInt = 1u << 14, // an up-down shows its position in its buddy
  // Starts a group: radio buttons from one such control to the next are one
  // set, of which a click checks one. Without any, all radios are one set.
  kCsGroup = 1u << 15,
  // A list box whose user picks several lines (Shift and Ctrl extend).
  kCsExtendedSel = 1u << 16,
  // Date/time controls (the high bits, clear of the other controls' styles).
  kCsDtTime = 1u << 24,     // a time picker: spins its fields, no calendar
  kCsDtShowNone = 1u << 25, // a check box: cleared, the control holds no value
  kCsDtLongDate = 1u << 26, // the long date format by default
};

// Dialog styles, or-ed.
enum : uint32_t {
  kDsSystemModal = 1u << 0,
  kDsSetForeground = 1u << 1,
  kDsResizable = 1u << 2,
  kDsNoSysMenu = 1u << 3,
  // A bare pop-up: no caption or border, never takes the focus, not in the
  // taskbar (the taskbar notifier).
  kDsPopup = 1u << 4,
};

struct ControlTemplate;

// The radio set of each control of a template, in template order: the count
// of group starts up to it (the first control starts the first set).
std::vector<int> RadioGroups(const std::vector<ControlTemplate> &controls);

struct ControlTemplate {
  int id = -1; // -1: a label nobody addresses
  ControlKind kind = ControlKind::kStatic;
  std::string text;                 // the caption, "&" marks kept
  int x = 0, y = 0, cx = 0, cy = 0; // dialog units
  uint32_t style = 0;
  int limit = 0; // an edit's or combo's length limit, 0 for none
  int image = 0; // a picture's resource id
  std::string tooltip;
  // An up-down's buddy (the control it steps; 0 for none) and its range. The
  // up arrow moves toward `upper`: with Windows' default range, 100 down to
  // 0, the up arrow proposes a negative change, which the Parts' spins
  // read as "raise the value".
  int buddy = 0;
  int lower = 100;
  int upper = 0;
};

// One row of a layout table.
inline ControlTemplate Ctl(int id, ControlKind kind, std::string text, int x, int y, int cx, int cy, uint32_t style = 0,
                           int limit = 0, int image = 0) {
  ControlTemplate c;
  c.id = id;
  c.kind = kind;
  c.text = std::move(text);
  c.x = x;
  c.y = y;
  c.cx = cx;
  c.cy = cy;
  c.style = style;
  c.limit = limit;
  c.image = image;
  return c;
}

// One up-down row: its buddy, place and style, and its range (Windows'
// default unless given).
inline ControlTemplate UpDownCtl(int id, int buddy, int x, int y, int cx, int cy, uint32_t style = 0, int lower = 100,
                                 int upper = 0) {
  ControlTemplate c = Ctl(id, ControlKind::kUpDown, "", x, y, cx, cy, style);
  c.buddy = buddy;
  c.lower = lower;
  c.upper = upper;
  return c;
}

struct DialogTemplate {
  int id = 0;
  std::string caption;
  int cx = 0, cy = 0; // client size in dialog units
  std::string font_face = "MS Shell Dlg";
  int font_points = 8;
  uint32_t style = 0;
  int icon = 0; // the window's big icon resource, 0 for none
  std::vector<ControlTemplate> controls;

  const ControlTemplate *Find(int control_id) const;
};

// A font's dialog base units: the average width of A-Z and a-z and the
// height, in pixels.
struct BaseUnits {
  int x = 6;
  int y = 13;
};
// MS Shell Dlg 8 at 96 dots per inch; the test surface uses it.
constexpr BaseUnits kDefaultBaseUnits{6, 13};

int DluToPixelsX(int dlu, BaseUnits units);
int DluToPixelsY(int dlu, BaseUnits units);
Rect DluRectToPixels(int x, int y, int cx, int cy, BaseUnits units);
Size DialogClientSize(const DialogTemplate &tmpl, BaseUnits units);

} // namespace plat
