/*
 * Implements three modal dialogs: a one-line input with an optional spin, a choice from a
 * drop-down list, and a picker that moves entries between two lists. The constructors store what
 * the caller passed, OnInitDialog puts it on the surface, and OnOK copies the answer into members
 * before it ends the dialog, so callers read the results after DoModal. In the picker the two
 * lists on screen are the working state. A button reads them into vectors, lets the selector
 * functions change the vectors, and fills the lists again.
 */
#include "app/trading/windows/UserInputDlg.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include <fmt/printf.h>

#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

namespace {

// Strips blanks, tabs and line ends from both sides but keeps those inside: "  BRK B\r\n" gives
// "BRK B".
std::string Trimmed(const std::string &text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  // Text of blanks only has no first character to keep, and substr would throw if it were given
  // npos as its start.
  if (first == std::string::npos)
    return {};
  const size_t last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

std::string Upper(std::string text) {
  for (char &c : text)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The bar goes between entries and not after the last: {"A", "B"} gives "A|B", and an empty list
// gives an empty text.
std::string Joined(const std::vector<std::string> &items) {
  std::string text;
  for (size_t i = 0; i < items.size(); ++i)
    text += (i ? "|" : "") + items[i];
  return text;
}

// Both casings share this layout and differ only in the edit's upper-case style. The check box and
// Cancel start hidden, and OnInitDialog shows them when the caller asked for them.
plat::DialogTemplate UserInputTemplate(bool upper) {
  plat::DialogTemplate t;
  t.id = CUserInputDlg::kIdd;
  t.caption = "";
  t.cx = 200;
  t.cy = 76;
  t.controls = {
      Ctl(CUserInputDlg::kPrompt, ControlKind::kStatic, "", 8, 6, 184, 20),
      Ctl(CUserInputDlg::kEdit, ControlKind::kEdit, "", 8, 30, 184, 12,
          (upper ? static_cast<uint32_t>(plat::kCsUpper) : 0u) | plat::kCsAutoScroll | plat::kCsBorder,
          CUserInputDlg::kMaxInput),
      plat::UpDownCtl(CUserInputDlg::kSpin, CUserInputDlg::kEdit, 182, 30, 10, 12),
      Ctl(CUserInputDlg::kDontShow, ControlKind::kCheck, "Do not show this warning again.", 8, 44, 184, 10,
          plat::kCsHidden),
      Ctl(plat::kIdOk, ControlKind::kButton, "OK", 75, 58, 50, 14, plat::kCsDefault),
      Ctl(plat::kIdCancel, ControlKind::kButton, "Cancel", 130, 58, 50, 14, plat::kCsHidden),
  };
  return t;
}

} // namespace

// ---- CUserInputDlg

const plat::DialogTemplate &CUserInputDlg::Template() {
  // Built on the first call and kept for the life of the program, so the returned reference stays
  // valid for the dialogs that use it.
  static const plat::DialogTemplate tmpl = UserInputTemplate(true);
  return tmpl;
}

const plat::DialogTemplate &CUserInputDlg::MixedCaseTemplate() {
  // The casing is part of the template, so it needs a static object of its own; changing a shared
  // one would affect later dialogs.
  static const plat::DialogTemplate tmpl = UserInputTemplate(false);
  return tmpl;
}

CUserInputDlg::CUserInputDlg(plat::WindowServices &services, std::string title, std::string prompt, std::string initial,
                             bool mixedCase, int mode, bool allowNegative, bool showCheck, int buttons)
    : CDialogModel(services, mixedCase ? MixedCaseTemplate() : Template()), m_strInput(std::move(initial)),
      m_title(std::move(title)), m_prompt(std::move(prompt)), m_mode(mode), m_allowNegative(allowNegative),
      m_showCheck(showCheck), m_buttons(buttons) {
  // Only the delta of the notification is passed on. OnDeltaposSpin takes the current value from
  // the edit, so the spin's own position plays no part in the result.
  OnNotify(kSpin, plat::kUdnDeltaPos, [this](const plat::NotifyHeader &, plat::LParam lparam) -> plat::LResult {
    const auto *updown = reinterpret_cast<const plat::NmUpDown *>(lparam);
    if (updown)
      OnDeltaposSpin(updown->delta);
    return 0;
  });
}

bool CUserInputDlg::OnInitDialog() {
  CDialogModel::OnInitDialog();
  plat::ControlSurface &s = Surface();
  if (!m_title.empty())
    s.SetTitle(m_title);
  if (!m_prompt.empty())
    s.SetText(kPrompt, m_prompt);
  s.SetLimitText(kEdit, kMaxInput);
  // The mode decides what the user can enter: the two number modes get the edit and the spin, a
  // plain message gets neither, and any other mode gets the edit alone.
  switch (m_mode) {
  case kWholeNumber:
  case kDecimal:
    s.Show(kEdit, true);
    s.Show(kSpin, true);
    break;
  case kMessageOnly: {
    s.Show(kEdit, false);
    s.Show(kSpin, false);
    plat::Rect prompt = s.GetControlRect(kPrompt);
    // The prompt grows by the height of the hidden edit, so a longer message can use the room this
    // frees.
    prompt.bottom += s.GetControlRect(kEdit).Height();
    s.MoveControl(kPrompt, prompt);
    break;
  }
  default:
    s.Show(kEdit, true);
    s.Show(kSpin, false);
    break;
  }
  // Only the value 2 brings up Cancel; with any other number OK keeps its place from the template.
  if (m_buttons == 2) {
    s.Show(plat::kIdCancel, true);
    const plat::Rect ok = s.GetControlRect(plat::kIdOk);
    const int left = s.GetControlRect(kPrompt).left;
    s.MoveControl(plat::kIdOk, {left, ok.top, left + ok.Width(), ok.bottom});
    // Cancel is placed from the rectangle OK had before it was moved, which is why ok was read
    // first. In the template's figures OK ends at 125 and is 50 wide, giving 125 + 25 = 150 before
    // the frame metric is taken off.
    const int cancelLeft = ok.right + ok.Width() / 2 - plat::GetSystemMetrics(plat::kSmCyDlgFrame);
    const plat::Rect cancel = s.GetControlRect(plat::kIdCancel);
    s.MoveControl(plat::kIdCancel, {cancelLeft, ok.top, cancelLeft + cancel.Width(), ok.top + cancel.Height()});
  }
  if (!m_strInput.empty())
    s.SetText(kEdit, m_strInput);
  s.Show(kDontShow, m_showCheck);
  return true;
}

// Takes the number in the edit one step up or down, keeps it within the limits and writes it back.
// Text that cannot be read is logged and left as the user typed it.
void CUserInputDlg::OnDeltaposSpin(int delta) {
  if (m_mode != kWholeNumber && m_mode != kDecimal)
    return;
  plat::ControlSurface &s = Surface();
  const std::string text = Trimmed(s.GetText(kEdit));
  // The up arrow reports a negative delta. Only the sign is used, so one notification is one step
  // however large its delta is.
  const bool up = delta < 0;
  std::string result;
  if (m_mode == kWholeNumber) {
    // Held in 64 bits so that a step past the largest 32-bit number can be computed and then
    // refused instead of overflowing. An empty edit counts as 0.
    int64_t value = 0;
    if (!text.empty()) {
      const dov::NumberOr<int32_t> read = dov::ReadInt32(text, "input", dov::ReadMode::kPrefix);
      if (!read) {
        BugOutLog(1, "CUserInputDlg", __LINE__, "CUserInputDlg spin: %s", read.error().Describe().c_str());
        return;
      }
      value = *read;
    }
    // The step is widened before the minus sign, so the negation too is done in 64 bits. With a
    // step of 100, 250 becomes 350 or 150.
    value += up ? m_nStep : -static_cast<int64_t>(m_nStep);
    // A step below zero stops at 0 instead of being refused: 5 less a step of 10 gives 0.
    if (!m_allowNegative && value < 0)
      value = 0;
    // A maximum of 0 means that there is none. A fractional maximum is cut to a whole number, so
    // 99.5 limits the value to 99.
    if (m_dMaxValue != 0 && static_cast<double>(value) > m_dMaxValue)
      value = static_cast<int64_t>(m_dMaxValue);
    // Checked after the maximum, so a value that the maximum has brought back into range is still
    // accepted. Without a maximum, 2147483647 plus 1 ends here and the edit keeps its text.
    if (value > INT32_MAX || value < INT32_MIN) {
      BugOutLog(1, "CUserInputDlg", __LINE__, "CUserInputDlg spin: %lld is past a whole number",
                static_cast<long long>(value));
      return;
    }
    result = fmt::sprintf("%ld", static_cast<long>(value));
  } else {
    double value = 0;
    if (!text.empty()) {
      const dov::NumberOr<double> read = dov::ReadPrice(text, "input", dov::ReadMode::kPrefix);
      if (!read) {
        BugOutLog(1, "CUserInputDlg", __LINE__, "CUserInputDlg spin: %s", read.error().Describe().c_str());
        return;
      }
      value = *read;
    }
    // Decimal mode moves by one hundredth and does not use m_nStep.
    value += up ? 0.01 : -0.01;
    if (!m_allowNegative && value < 0)
      value = 0;
    if (m_dMaxValue != 0 && value > m_dMaxValue)
      value = m_dMaxValue;
    // The result has two decimals whatever the user typed: "12.5" stepped up becomes "12.51", and
    // "1" becomes "1.01".
    result = fmt::sprintf("%.2f", value);
  }
  s.SetText(kEdit, result);
  // The focus goes back to the edit, so the user can type on after using the arrows.
  s.SetFocus(kEdit);
}

void CUserInputDlg::OnOK() {
  plat::ControlSurface &s = Surface();
  // The cut comes before the trim, so leading blanks count towards kMaxInput.
  m_strInput = Trimmed(s.GetText(kEdit).substr(0, kMaxInput));
  // The edit is given the same text as m_strInput, so the surface and the result agree when the
  // dialog ends.
  s.SetText(kEdit, m_strInput);
  m_bDontShowAgain = s.GetCheck(kDontShow) == plat::kBstChecked;
  EndDialog(plat::kIdOk);
}

// ---- CUserInputDropdownDlg

const plat::DialogTemplate &CUserInputDropdownDlg::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "";
    t.cx = 200;
    t.cy = 64;
    // The upper case and the order of the entries are the dialog's own
    // choice (m_bMixedCase, m_bSorted).
    t.controls = {
        Ctl(kPrompt, ControlKind::kStatic, "", 8, 6, 184, 20),
        Ctl(kCombo, ControlKind::kDropList, "", 8, 28, 184, 80, plat::kCsVScroll),
        Ctl(plat::kIdOk, ControlKind::kButton, "OK", 75, 46, 50, 14, plat::kCsDefault),
    };
    return t;
  }();
  return tmpl;
}

CUserInputDropdownDlg::CUserInputDropdownDlg(plat::WindowServices &services, std::string title, std::string prompt,
                                             std::vector<std::string> items, std::string initial, bool readOnly)
    : CDialogModel(services, Template()), m_title(std::move(title)), m_prompt(std::move(prompt)),
      m_items(std::move(items)), m_initial(std::move(initial)), m_readOnly(readOnly) {}

// FillList has to run before SelectOrInsertText, which searches m_items in the casing and order
// that FillList gives them.
bool CUserInputDropdownDlg::OnInitDialog() {
  plat::ControlSurface &s = Surface();
  if (!m_title.empty())
    s.SetTitle(m_title);
  if (!m_prompt.empty())
    s.SetText(kPrompt, m_prompt);
  FillList();
  SelectOrInsertText();
  s.SetFocus(kCombo);
  // A drop-down list has no edit part to make read-only.
  (void)m_readOnly;
  // By the Windows convention, false says that the focus has already been set; true would let the
  // dialog choose the control and undo the line above.
  return false;
}

// Replaces m_items with the entries as they are shown, so that an index into m_items is also a row
// of the list. SelectOrInsertText relies on this.
void CUserInputDropdownDlg::FillList() {
  std::vector<std::string> items = m_items;
  if (!m_bMixedCase)
    std::transform(items.begin(), items.end(), items.begin(), Upper);
  // The order ignores case, and entries that differ only in case keep the caller's order: "b",
  // "A", "a" becomes "A", "a", "b".
  if (m_bSorted)
    std::stable_sort(items.begin(), items.end(),
                     [](const std::string &a, const std::string &b) { return Upper(a) < Upper(b); });
  m_items = std::move(items);
  plat::ControlSurface &s = Surface();
  s.ResetContent(kCombo);
  for (const std::string &item : m_items)
    s.AddString(kCombo, item);
}

void CUserInputDropdownDlg::SelectOrInsertText() {
  // The initial text gets the same casing as the entries before an exact comparison. With
  // m_bMixedCase off, "nyse" finds "NYSE"; with it on, the two are different entries. An empty
  // initial text that is not among the entries becomes a blank first row.
  const std::string initial = m_bMixedCase ? m_initial : Upper(m_initial);
  const auto found = std::find(m_items.begin(), m_items.end(), initial);
  if (found != m_items.end()) {
    Surface().SetCurSel(kCombo, static_cast<int>(found - m_items.begin()));
    return;
  }
  // Not among the entries: it becomes the first one.
  m_items.insert(m_items.begin(), initial);
  plat::ControlSurface &s = Surface();
  // The list is filled again from m_items so that the new entry stands in row 0. It stays there
  // even when m_bSorted is on, since no sorting follows.
  s.ResetContent(kCombo);
  for (const std::string &item : m_items)
    s.AddString(kCombo, item);
  s.SetCurSel(kCombo, 0);
}

void CUserInputDropdownDlg::OnOK() {
  plat::ControlSurface &s = Surface();
  // A negative row means that nothing is chosen; the dialog then still ends with OK but with an
  // empty selection.
  const int chosen = s.GetCurSel(kCombo);
  m_strSelection = Trimmed(chosen >= 0 ? s.GetItemText(kCombo, chosen) : std::string());
  EndDialog(plat::kIdOk);
}

// ---- The picker's moves

namespace selector {

// Takes the chosen entries out of one list and appends them to the other in their original order.
// The indices must be ascending. From {A, B, C, D} with {1, 3} chosen, D is taken first and then
// B, leaving {A, C} and appending B, D.
void MoveChosen(std::vector<std::string> &from, std::vector<std::string> &to, const std::vector<int> &chosen,
                bool keepFixed) {
  std::vector<std::string> moved;
  // From the last chosen to the first, so the indices left stay valid.
  for (auto it = chosen.rbegin(); it != chosen.rend(); ++it) {
    const int index = *it;
    if (index < 0 || index >= static_cast<int>(from.size()))
      continue;
    // With keepFixed the fixed entry stays where it is even if it was chosen, while the other
    // chosen entries still move.
    if (keepFixed && from[index] == kFixedItem)
      continue;
    // Inserting at the front reverses the backward walk, so the moved entries keep the order they
    // had.
    moved.insert(moved.begin(), from[index]);
    from.erase(from.begin() + index);
  }
  to.insert(to.end(), moved.begin(), moved.end());
}

namespace {

// Runs of consecutive indices, each as [first, last].
std::vector<std::pair<int, int>> Runs(const std::vector<int> &chosen) {
  // Expects ascending indices: {1, 2, 4} gives [1, 2] and [4, 4]. Treating neighbours as one block
  // lets MoveUp and MoveDown shift a whole run by moving a single entry.
  std::vector<std::pair<int, int>> runs;
  for (const int index : chosen) {
    if (!runs.empty() && runs.back().second + 1 == index)
      runs.back().second = index;
    else
      runs.push_back({index, index});
  }
  return runs;
}

} // namespace

// Moves each run of chosen rows up by one and returns the rows where they stand afterwards. It
// carries the entry above a run to the place behind it: {A, B, C, D} with {1, 2} chosen becomes
// {B, C, A, D} and returns {0, 1}.
std::vector<int> MoveUp(std::vector<std::string> &items, const std::vector<int> &chosen) {
  // Testing the first and last index is enough because the list is ascending. If the first chosen
  // row is already at the top, nothing moves, not even the runs further down.
  if (chosen.empty() || chosen.front() <= 0 || chosen.back() >= static_cast<int>(items.size()))
    return chosen;
  std::vector<int> result;
  for (auto [first, last] : Runs(chosen)) {
    // A run directly below the fixed entry may not pass it; it stays and reports its old rows, so
    // the selection stays too.
    if (items[first - 1] == kFixedItem) {
      for (int i = first; i <= last; ++i)
        result.push_back(i);
      continue;
    }
    const std::string above = items[first - 1];
    items.erase(items.begin() + (first - 1));
    // After the erase the run ends at last - 1, so index last is the place right behind it. Rows
    // outside first - 1 to last keep their indices, and the later runs remain valid.
    items.insert(items.begin() + last, above);
    for (int i = first; i <= last; ++i)
      result.push_back(i - 1);
  }
  return result;
}

// The mirror of MoveUp: the entry below a run is carried to the place in front of it. {A, B, C, D}
// with {1, 2} chosen becomes {A, D, B, C} and returns {2, 3}. If the last chosen row is already at
// the bottom, nothing moves.
std::vector<int> MoveDown(std::vector<std::string> &items, const std::vector<int> &chosen) {
  const int count = static_cast<int>(items.size());
  if (chosen.empty() || chosen.front() < 0 || chosen.back() >= count - 1)
    return chosen;
  std::vector<std::pair<int, int>> runs = Runs(chosen);
  std::vector<int> result;
  // The lowest run first.
  for (auto it = runs.rbegin(); it != runs.rend(); ++it) {
    const auto [first, last] = *it;
    // A run that starts with the fixed entry stays, so that entry cannot be pushed down from its
    // place.
    if (items[first] == kFixedItem) {
      for (int i = last; i >= first; --i)
        result.insert(result.begin(), i);
      continue;
    }
    const std::string below = items[last + 1];
    items.erase(items.begin() + (last + 1));
    items.insert(items.begin() + first, below);
    // The runs are visited from last to first, so the rows are counted backwards and put in at the
    // front, which leaves the result ascending.
    for (int i = last; i >= first; --i)
      result.insert(result.begin(), i + 1);
  }
  return result;
}

} // namespace selector

// ---- CSelectorDialog

const plat::DialogTemplate &CSelectorDialog::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "Select...";
    t.cx = 260;
    t.cy = 170;
    // Only the available list has the sorted style. The selected list keeps the order in which
    // entries are added, and without that Up and Down would have no lasting effect.
    t.controls = {
        Ctl(kAvailableLabel, ControlKind::kStatic, "Available", 8, 6, 100, 8),
        Ctl(kAvailable, ControlKind::kListBox, "", 8, 16, 100, 128,
            plat::kCsSorted | plat::kCsVScroll | plat::kCsBorder),
        Ctl(kUp, ControlKind::kButton, "^", 116, 20, 28, 14),
        Ctl(kDown, ControlKind::kButton, "v", 116, 38, 28, 14, 0, 0, kDownIcon),
        Ctl(kRemoveAll, ControlKind::kButton, "<<", 116, 62, 28, 14),
        Ctl(kRemove, ControlKind::kButton, "<", 116, 80, 28, 14),
        Ctl(kAdd, ControlKind::kButton, ">", 116, 98, 28, 14),
        Ctl(kAddAll, ControlKind::kButton, ">>", 116, 116, 28, 14),
        Ctl(kSelectedLabel, ControlKind::kStatic, "Selected", 152, 6, 100, 8),
        Ctl(kSelected, ControlKind::kListBox, "", 152, 16, 100, 128, plat::kCsVScroll | plat::kCsBorder),
        Ctl(plat::kIdOk, ControlKind::kButton, "OK", 76, 150, 50, 14, plat::kCsDefault),
        Ctl(plat::kIdCancel, ControlKind::kButton, "Cancel", 134, 150, 50, 14),
    };
    return t;
  }();
  return tmpl;
}

// The click helpers and the commands share Move and Reorder. Their handlers hold this, so the
// dialog has to stay at the same address while they can run.
CSelectorDialog::CSelectorDialog(plat::WindowServices &services, std::vector<std::string> available,
                                 std::vector<std::string> selected, std::string availableLabel,
                                 std::string selectedLabel)
    : CSizingDialog(services, Template()), m_available(std::move(available)), m_selected(std::move(selected)),
      m_availableLabel(std::move(availableLabel)), m_selectedLabel(std::move(selectedLabel)),
      m_availableClicks([this] { Move(kAvailable, kSelected, false); }),
      m_selectedClicks([this] { Move(kSelected, kAvailable, false); }) {
  OnCommand(kAdd, [this] { Move(kAvailable, kSelected, false); });
  OnCommand(kAddAll, [this] { Move(kAvailable, kSelected, true); });
  OnCommand(kRemove, [this] { Move(kSelected, kAvailable, false); });
  OnCommand(kRemoveAll, [this] { Move(kSelected, kAvailable, true); });
  OnCommand(kUp, [this] { Reorder(true); });
  OnCommand(kDown, [this] { Reorder(false); });
}

bool CSelectorDialog::OnInitDialog() {
  // The picker keeps its template size: nothing is anchored, nothing grows.
  InitSizing(0);
  plat::ControlSurface &s = Surface();
  s.SetImage(kDown, kDownIcon);
  m_availableClicks.Attach(*this, kAvailable);
  m_selectedClicks.Attach(*this, kSelected);
  Fill(kAvailable, m_available);
  Fill(kSelected, m_selected);
  if (!m_availableLabel.empty())
    s.SetText(kAvailableLabel, m_availableLabel);
  if (!m_selectedLabel.empty())
    s.SetText(kSelectedLabel, m_selectedLabel);
  return true;
}

// Reads the rows as the list shows them, so for the sorted list the result can be in a different
// order from what Fill was given. This keeps the row from Chosen valid as an index into the
// vector.
std::vector<std::string> CSelectorDialog::Items(int list) const {
  std::vector<std::string> items;
  const plat::ControlSurface &s = Surface();
  for (int i = 0, n = s.GetCount(list); i < n; ++i)
    items.push_back(s.GetItemText(list, i));
  return items;
}

std::vector<int> CSelectorDialog::Chosen(int list) const {
  // The lists hold one chosen entry each on the window kernel.
  const int chosen = Surface().GetCurSel(list);
  return chosen >= 0 ? std::vector<int>{chosen} : std::vector<int>{};
}

// Emptying the list also drops its selection; a caller that wants one afterwards has to set it
// again, as Reorder does.
void CSelectorDialog::Fill(int list, const std::vector<std::string> &items) {
  plat::ControlSurface &s = Surface();
  s.ResetContent(list);
  for (const std::string &item : items)
    s.AddString(list, item);
}

void CSelectorDialog::Move(int from, int to, bool all) {
  std::vector<std::string> source = Items(from);
  std::vector<std::string> target = Items(to);
  std::vector<int> chosen;
  if (all) {
    for (int i = 0; i < static_cast<int>(source.size()); ++i)
      chosen.push_back(i);
  } else {
    chosen = Chosen(from);
  }
  if (chosen.empty())
    return;
  // The fixed entry is held back only when entries leave the selected list, so Remove All takes
  // out everything else and leaves it there.
  selector::MoveChosen(source, target, chosen, from == kSelected);
  Fill(from, source);
  Fill(to, target);
}

// Only the selected list can be reordered.
void CSelectorDialog::Reorder(bool up) {
  std::vector<std::string> items = Items(kSelected);
  const std::vector<int> chosen = Chosen(kSelected);
  if (chosen.empty())
    return;
  const std::vector<int> after = up ? selector::MoveUp(items, chosen) : selector::MoveDown(items, chosen);
  Fill(kSelected, items);
  // Selects the moved entry in its new row, so that pressing the button again moves the same entry
  // on: row 2 moved up is then chosen as row 1. When it could not move, its old row is chosen
  // again.
  if (!after.empty())
    Surface().SetCurSel(kSelected, after.front());
}

void CSelectorDialog::OnOK() {
  // The results are copied while the lists can still be read from the surface, before the dialog
  // ends.
  m_selectedResult = Items(kSelected);
  m_availableResult = Items(kAvailable);
  EndDialog(plat::kIdOk);
}

void CSelectorDialog::OnCancel() {
  // Cancelling leaves an empty selection, so GetSelectionText then gives an empty text and not the
  // entries the picker was opened with.
  m_selectedResult.clear();
  EndDialog(plat::kIdCancel);
}

// Both texts come from the copies that OnOK takes and not from the lists on screen, so moves made
// in the open dialog do not show in them yet.
std::string CSelectorDialog::GetSelectionText() const { return Joined(m_selectedResult); }
std::string CSelectorDialog::GetAvailableText() const { return Joined(m_availableResult); }

} // namespace qel
