// The colour dialogs' templates: a label and a colour-picker button per
// row, OK and Cancel below.
#include "app/ui/windows/ColorDialogs.h"

namespace qel {

namespace {

using plat::ControlKind;
using plat::Ctl;

// Rows of label and picker from `top`, 18 units apart; the picker right of
// a label column `labelWidth` wide.
void ColorDialogsAddPickerRows(plat::DialogTemplate &t, const std::vector<std::string> &labels, int top,
                               int labelWidth) {
  // Label and picker of row i get the same offset n from their first ids, which lets a dialog hide
  // both together. With top 8, row 2 lies at y = 8 + 18 * 2 = 44.
  for (size_t i = 0; i < labels.size(); ++i) {
    const int y = top + 18 * static_cast<int>(i);
    const int n = static_cast<int>(i);
    // An empty label adds no text control, but the row keeps its height and its picker id, so the
    // rows after it do not shift.
    if (!labels[i].empty())
      t.controls.push_back(
          Ctl(ColorChoiceDialog::kFirstLabel + n, ControlKind::kStatic, labels[i], 10, y + 3, labelWidth, 10));
    // The picker starts after the margin of 10, the label and a gap of 4. The label sits 3 units
    // lower than the picker to bring its text level with the taller button.
    t.controls.push_back(
        Ctl(ColorChoiceDialog::kFirstPicker + n, ControlKind::kButton, "", 14 + labelWidth, y, 40, 14));
  }
}

// Needs t.cx to be set already, because the buttons are placed around the middle. A width of 130
// puts OK at 9 to 59 and Cancel at 71 to 121, with a gap of 12 between them.
void ColorDialogsAddOkCancel(plat::DialogTemplate &t, int y) {
  t.controls.push_back(Ctl(plat::kIdOk, ControlKind::kButton, "&OK", t.cx / 2 - 56, y, 50, 14, plat::kCsDefault));
  t.controls.push_back(Ctl(plat::kIdCancel, ControlKind::kButton, "&Cancel", t.cx / 2 + 6, y, 50, 14));
}

// Sizes the dialog from its rows. Five labels of width 60 give a width of 130 and a height of 130;
// the last picker ends at 94 and the buttons run from 108 to 122.
plat::DialogTemplate ColorDialogsTemplate(int id, const char *caption, const std::vector<std::string> &labels,
                                          int labelWidth) {
  plat::DialogTemplate t;
  t.id = id;
  t.caption = caption;
  t.cx = labelWidth + 70;
  const int rows = static_cast<int>(labels.size());
  t.cy = 18 * rows + 40;
  ColorDialogsAddPickerRows(t, labels, 8, labelWidth);
  ColorDialogsAddOkCancel(t, 18 * rows + 18);
  return t;
}

} // namespace

// The template is built on the first call and kept for the run, so the returned reference stays
// valid; the other Template functions do the same. The single picker is placed by hand inside a
// group, but it must still have the id kFirstPicker for row 0 to attach.
const plat::DialogTemplate &CBackgroundColor::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "Color Choice";
    t.cx = 150;
    t.cy = 70;
    t.controls.push_back(Ctl(-1, ControlKind::kGroup, " Background Color ", 7, 4, 136, 36));
    t.controls.push_back(Ctl(kFirstPicker, ControlKind::kButton, "", 55, 16, 40, 14));
    ColorDialogsAddOkCancel(t, 48);
    return t;
  }();
  return tmpl;
}

// Takes the five-row layout and inserts a sixth line for the basis. That line goes at y = 8 + 18 *
// 5 = 98, so the height grows by 18 and the buttons move from 108 to 126. Another colour row would
// mean changing the 5 in both places.
const plat::DialogTemplate &CQuoteWatchColorDlg::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t =
        ColorDialogsTemplate(kIdd, "Set Color", {"Background :", "Up :", "Down :", "Unchanged :", "Separator:"}, 60);
    // The drop list ends at 74 + 66 = 140, beyond the 130 that the helper gave.
    t.cx = 150;
    t.cy += 18;
    t.controls.push_back(Ctl(-1, ControlKind::kStatic, "Up/Down From :", 10, 8 + 18 * 5 + 3, 60, 10));
    t.controls.push_back(Ctl(kBasis, ControlKind::kDropList, "", 74, 8 + 18 * 5, 66, 40));
    // The buttons are found by id, so this does not depend on the order in which the helper added
    // the controls.
    for (plat::ControlTemplate &c : t.controls)
      if (c.id == plat::kIdOk || c.id == plat::kIdCancel)
        c.y += 18;
    return t;
  }();
  return tmpl;
}

// The labels must follow the order of the rows in the constructor, since text and colour are
// matched by position alone.
const plat::DialogTemplate &CCustPlColor::Template() {
  static const plat::DialogTemplate tmpl = ColorDialogsTemplate(
      kIdd, "Set Color", {"Background :", "Long Pos :", "Short Pos :", "Flat Pos :", "Customer :"}, 60);
  return tmpl;
}

// The wider label column of 96 makes room for the longer texts and gives a dialog 166 wide and 76
// high.
const plat::DialogTemplate &CSPNCColorDlg::Template() {
  static const plat::DialogTemplate tmpl =
      ColorDialogsTemplate(kIdd, "Set Color", {"User Order Background :", "User Order Text :"}, 96);
  return tmpl;
}

const plat::DialogTemplate &CSecurityStatusColorDlg::Template() {
  static const plat::DialogTemplate tmpl = ColorDialogsTemplate(kIdd, "Set Color", {"Background :", "Text :"}, 60);
  return tmpl;
}

// Lays out all 18 pickers of Rows(), as ColorChoiceDialog::OnInitDialog attaches one for each row.
// The ids do not meet: pickers use 1001 to 1018, labels 1051 to 1066 and the reset button 1102.
const plat::DialogTemplate &COrderColorDlg::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "Order Colors";
    t.cx = 330;
    t.cy = 266;
    t.controls.push_back(Ctl(-1, ControlKind::kGroup, "Text Color", 6, 4, 318, 154));
    const std::vector<Row> &rows = Rows();
    for (int i = 0; i < kTextRows; ++i) {
      // Two columns of eight.
      const int x = i < 8 ? 12 : 168;
      // Order 7 ends the left column at y = 16 + 17 * 7 = 135, and order 8 starts the right one at
      // x = 168, y = 16.
      const int y = 16 + 17 * (i % 8);
      t.controls.push_back(
          Ctl(kFirstLabel + i, ControlKind::kStatic, rows[static_cast<size_t>(i)].label, x, y + 3, 90, 10));
      t.controls.push_back(Ctl(kFirstPicker + i, ControlKind::kButton, "", x + 96, y, 40, 14));
    }
    t.controls.push_back(Ctl(-1, ControlKind::kGroup, "Background Color", 6, 162, 206, 48));
    t.controls.push_back(
        Ctl(-1, ControlKind::kStatic,
            "WARNING:  Certain background colors are RESERVED by QEL (GREY, YELLOW, ORANGE) and should "
            "NOT be used as the main screen background color.",
            12, 172, 150, 36));
    // Rows 16 and 17 stand apart from the loop because each has its own group and explanation.
    t.controls.push_back(Ctl(kFirstPicker + kBackgroundRow, ControlKind::kButton, "", 166, 176, 40, 14));
    t.controls.push_back(Ctl(-1, ControlKind::kGroup, "Reporter Background Color", 6, 212, 206, 40));
    t.controls.push_back(Ctl(-1, ControlKind::kStatic,
                             "Change the Reporter Background Color. Avoid colors reserved by QEL (BLUE, RED, etc.)", 12,
                             222, 150, 28));
    t.controls.push_back(Ctl(kFirstPicker + kReporterRow, ControlKind::kButton, "", 166, 226, 40, 14));
    t.controls.push_back(Ctl(kReset, ControlKind::kButton, "Reset to Default Colors", 220, 170, 100, 14));
    t.controls.push_back(Ctl(plat::kIdOk, ControlKind::kButton, "OK", 220, 204, 100, 14, plat::kCsDefault));
    t.controls.push_back(Ctl(plat::kIdCancel, ControlKind::kButton, "Cancel", 220, 226, 100, 14));
    return t;
  }();
  return tmpl;
}

const plat::DialogTemplate &CLogonErrorColorDlg::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "Logon Troubleshooting";
    t.cx = 290;
    t.cy = 250;
    t.controls.push_back(Ctl(-1, ControlKind::kGroup, "Background Color", 6, 4, 278, 222));
    const std::vector<Outcome> &outcomes = Outcomes();
    for (size_t i = 0; i < outcomes.size(); ++i) {
      // Six outcomes 35 units apart start at 14, 49, 84, 119, 154 and 189, so the last swatch ends
      // at 221, inside the group that ends at 226.
      const int y = 14 + 35 * static_cast<int>(i);
      // The button is taller than the text, hence the different offsets: both have their middle at
      // y + 15.
      if (outcomes[i].button)
        t.controls.push_back(Ctl(kUpgrade, ControlKind::kButton, outcomes[i].text, 12, y + 8, 200, 14));
      else
        t.controls.push_back(Ctl(-1, ControlKind::kStatic, outcomes[i].text, 12, y + 10, 200, 10));
      // This control is only an empty frame; CLogonErrorColorDlg::OnInitDialog draws the colour
      // into it.
      t.controls.push_back(Ctl(kFirstSwatch + static_cast<int>(i), ControlKind::kStatic, "", 226, y, 34, 32));
    }
    t.controls.push_back(Ctl(plat::kIdOk, ControlKind::kButton, "&OK", 120, 232, 50, 14, plat::kCsDefault));
    return t;
  }();
  return tmpl;
}

} // namespace qel
