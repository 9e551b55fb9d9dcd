/*
 * Lets the user give each hot key an abbreviation and a button number, separately for each kind of
 * order window. The model holds the rows of one window kind: Load builds them from the station's
 * hot keys and overlays the stored text, the setters check and change them, and Apply writes them
 * back and has the station reload. The dialog is the list's data source and passes each finished
 * cell edit to the model. Edits stay in the model until Apply or OK.
 */
#include "app/ui/windows/HotKeyButtonsPage.h"

#include <algorithm>

#include "app/foundation/TextUtil.h"
#include "app/ui/windows/SettingsPageOpen.h"
#include "libdov/settings/IniSettings.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

namespace {

bool HotKeyButtonsPageOneOf(const std::string &text, std::initializer_list<const char *> texts) {
  return std::any_of(texts.begin(), texts.end(), [&](const char *one) { return text == one; });
}

} // namespace

// Gives the type number that a hot key must carry to be listed for this window kind; 0 means the
// kind is unknown, and Load then lists no keys.
int HotKeyButtonsPageModel::SecurityTypeOf(const std::string &windowKind) {
  if (HotKeyButtonsPageOneOf(windowKind, {"Option Order", "Option PointNClick", "Option PointNClick Lite"}))
    return 2;
  if (HotKeyButtonsPageOneOf(windowKind, {"Stock Order", "PointNClick", "Stock Order Bar"}))
    return 1;
  return 0;
}

// The leading empty choice lets the user take a number away again; SetButton accepts exactly these
// texts, so "0", "11" and "01" are refused.
std::vector<std::string> HotKeyButtonsPageModel::ButtonChoices() {
  std::vector<std::string> choices = {""};
  for (int number = 1; number <= 10; ++number)
    choices.push_back(std::to_string(number));
  return choices;
}

// Replaces all rows, so edits not yet applied are lost. The hot keys decide which rows exist; the
// stored text only fills them in.
void HotKeyButtonsPageModel::Load(const std::string &windowKind,
                                  const std::vector<std::pair<std::string, int>> &hotKeys) {
  m_kind = windowKind;
  m_rows.clear();
  const int type = SecurityTypeOf(windowKind);
  for (const auto &[key, keyType] : hotKeys)
    if (keyType == type && type != 0)
      m_rows.push_back({key, {}, {}});
  std::sort(m_rows.begin(), m_rows.end(),
            [](const HotKeyButtonRow &a, const HotKeyButtonRow &b) { return a.key < b.key; });
  // Entries are parted by "|" and their fields by ";": "F5;BUY;3" gives the row of key F5 the
  // abbreviation BUY and button 3. Keys are matched without regard to case. An entry whose key has
  // no row is passed over, and is therefore absent from the next stored value.
  for (const std::string &item : SplitText(dov::GetIniString(kSection, windowKind, ""), "|", true)) {
    const std::vector<std::string> parts = SplitText(item, ";", false);
    if (parts.empty())
      continue;
    const auto row = std::find_if(m_rows.begin(), m_rows.end(),
                                  [&](const HotKeyButtonRow &r) { return UpperCopy(r.key) == UpperCopy(parts[0]); });
    if (row == m_rows.end())
      continue;
    // A short entry such as "F5;BUY" is accepted and leaves the button empty.
    if (parts.size() > 1)
      row->abbreviation = parts[1];
    if (parts.size() > 2)
      row->button = parts[2];
  }
}

// Refuses a bad row, a text over the limit or one with a character outside the allowed set, and
// changes nothing then. Empty text passes and clears the abbreviation.
bool HotKeyButtonsPageModel::SetAbbreviation(int row, const std::string &text) {
  if (row < 0 || row >= static_cast<int>(m_rows.size()) || text.size() > static_cast<size_t>(kAbbreviationLimit) ||
      text.find_first_not_of(kAbbreviationChars) != std::string::npos)
    return false;
  m_rows[static_cast<size_t>(row)].abbreviation = text;
  return true;
}

// Gives the row this number and takes it from another row that had it. If row 0 holds "3" and row
// 1 is set to "3", row 0 ends up empty.
bool HotKeyButtonsPageModel::SetButton(int row, const std::string &number) {
  const std::vector<std::string> choices = ButtonChoices();
  if (row < 0 || row >= static_cast<int>(m_rows.size()) ||
      std::find(choices.begin(), choices.end(), number) == choices.end())
    return false;
  m_rows[static_cast<size_t>(row)].button = number;
  // Empty means no button, which many rows may share, so no other row is touched.
  if (number.empty())
    return true;
  for (size_t other = 0; other < m_rows.size(); ++other)
    if (static_cast<int>(other) != row && m_rows[other].button == number) {
      m_rows[other].button.clear();
      break;
    }
  return true;
}

// Writes the form Load reads, in row order and with a closing "|": rows F5 (BUY, 3) and F6
// (nothing set) give "F5;BUY;3|F6;;|".
std::string HotKeyButtonsPageModel::StoredValue() const {
  std::string value;
  for (const HotKeyButtonRow &row : m_rows)
    value += row.key + ";" + row.abbreviation + ";" + row.button + "|";
  return value;
}

// The value is stored before the station is told to reload. Returns the section and key written,
// joined by a slash.
std::vector<std::string> HotKeyButtonsPageModel::Apply(HotKeyButtonsPageView &station) const {
  dov::WriteIniString(kSection, m_kind, StoredValue());
  station.ReloadHotKeyButtons();
  return {std::string(kSection) + "/" + m_kind};
}

// ---- The window.

const plat::DialogTemplate &CPageHotKeyButtonSettings::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "HotKeys";
    t.cx = 513;
    t.cy = 217;
    t.controls = {
        Ctl(-1, ControlKind::kStatic, "Dialog", 7, 9, 30, 9),
        Ctl(kWindowKind, ControlKind::kDropList, "", 40, 7, 120, 60, plat::kCsSorted | plat::kCsVScroll),
        Ctl(kHotKeys, ControlKind::kListView, "", 7, 24, 499, 166),
        Ctl(plat::kIdOk, ControlKind::kButton, "OK", 346, 196, 50, 14, plat::kCsDefault),
        Ctl(plat::kIdCancel, ControlKind::kButton, "Cancel", 401, 196, 50, 14),
        Ctl(kApply, ControlKind::kButton, "&Apply", 456, 196, 50, 14),
    };
    return t;
  }();
  return tmpl;
}

// The context must hold a HotKeyButtonsPageView, because the pointer found is dereferenced here;
// OpenHotKeyButtonsPage tests for it.
CPageHotKeyButtonSettings::CPageHotKeyButtonSettings(const WindowContext &context)
    : CDialogModel(context.services, Template()), m_station(*context.Find<HotKeyButtonsPageView>()) {
  OnCommand(
      kWindowKind, [this] { OnWindowKindChanged(); }, plat::kCbnSelChange);
  OnCommand(kApply, [this] { Apply(); });
}

bool CPageHotKeyButtonSettings::OnInitDialog() {
  CDialogModel::OnInitDialog();
  plat::ControlSurface &s = Surface();
  for (const std::string &kind : HotKeyButtonsPageModel::WindowKinds())
    s.AddString(kWindowKind, kind);
  s.SetCurSel(kWindowKind, 0);
  // The drop list is sorted, so its first entry need not be the first of WindowKinds(); the kind
  // is read back from the control to keep rows and selection in step.
  m_model.Load(s.GetText(kWindowKind), m_station.HotKeys());
  s.AttachList(kHotKeys, this);
  s.Enable(kApply, false);
  return true;
}

const std::vector<plat::ListColumn> &CPageHotKeyButtonSettings::Columns() const {
  static const std::vector<plat::ListColumn> columns = {
      {"HotKey", 250, plat::ColumnAlign::kLeft, false},
      {"Abbreviation", 250, plat::ColumnAlign::kLeft, false},
      {"Button Number", 265, plat::ColumnAlign::kLeft, true},
  };
  return columns;
}

std::string CPageHotKeyButtonSettings::CellText(int row, int column) const {
  if (row < 0 || row >= RowCount())
    return {};
  const HotKeyButtonRow &r = m_model.Rows()[static_cast<size_t>(row)];
  return column == 0 ? r.key : column == 1 ? r.abbreviation : column == 2 ? r.button : std::string();
}

// Only the abbreviation and button columns can be edited. The edit box gets the same characters
// and limit that SetAbbreviation checks again at the end.
plat::ListSource::CellEditor CPageHotKeyButtonSettings::CellEditorOf(int row, int column) const {
  if (row < 0 || row >= RowCount())
    return {};
  if (column == 1)
    return {CellEditor::Kind::kEdit, HotKeyButtonsPageModel::kAbbreviationChars,
            HotKeyButtonsPageModel::kAbbreviationLimit};
  if (column == 2)
    return {CellEditor::Kind::kDropDown, {}, 0};
  return {};
}

// A refused text beeps and leaves the row as it was, without marking the page as modified.
void CPageHotKeyButtonSettings::OnCellEditEnd(int row, int column, const std::string &text, bool cancelled) {
  if (column != 1 || cancelled)
    return;
  if (m_model.SetAbbreviation(row, text)) {
    NotifyRowsChanged(row, row);
    Modified();
  } else {
    Services().sound().MessageBeep(plat::kBeepSimple);
  }
}

std::vector<std::string> CPageHotKeyButtonSettings::DropDownItems(int, int column) {
  return column == 2 ? HotKeyButtonsPageModel::ButtonChoices() : std::vector<std::string>{};
}

void CPageHotKeyButtonSettings::OnDropDownEnd(int row, int column, const std::string &text) {
  if (column != 2 || !m_model.SetButton(row, text))
    return;
  // The whole list is refreshed, not one row, since SetButton may also have cleared the number in
  // another row.
  NotifyReset();
  Modified();
}

void CPageHotKeyButtonSettings::OnWindowKindChanged() {
  // What was typed for the kind shown before and not applied is dropped.
  m_model.Load(Surface().GetText(kWindowKind), m_station.HotKeys());
  NotifyReset();
}

// Called after an accepted edit; this is what enables the Apply button that OnInitDialog and Apply
// disable.
void CPageHotKeyButtonSettings::Modified() {
  m_modified = true;
  if (HasSurface())
    Surface().Enable(kApply, true);
}

void CPageHotKeyButtonSettings::Apply() {
  m_keysWritten = m_model.Apply(m_station);
  m_modified = false;
  if (HasSurface())
    Surface().Enable(kApply, false);
}

// Stores the current kind's rows even if nothing was changed, then closes the window.
void CPageHotKeyButtonSettings::OnOK() {
  Apply();
  DestroyWindow();
}

// Passes along whether the station's view is in the context, with the text to report, as the page
// cannot be built without it.
bool OpenHotKeyButtonsPage(const WindowContext &context) {
  return OpenSettingsPageOnce<CPageHotKeyButtonSettings>(
      context, context.Find<HotKeyButtonsPageView>() != nullptr, "CPageHotKeyButtonSettings",
      "OpenHotKeyButtonsPage() the station's hot keys are not there");
}

} // namespace qel
