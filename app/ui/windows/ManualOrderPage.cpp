/*
 * Runs a settings page that edits floor booths, three booth switches and two broker lists.
 * OnInitDialog has the model load the booths from the station and the rest from the settings, then
 * fills the controls from the model. Edits to booths and brokers change the model at once and are
 * redrawn from it, while the check boxes are read back only when Apply runs. Apply is the single
 * way out to the settings and the station, so Cancel just destroys the window. The booth table is
 * drawn by the window itself acting as list source over the model's booths, so a row number is
 * also an index into that vector.
 */
#include "app/ui/windows/ManualOrderPage.h"

#include <algorithm>
#include <limits>

#include "app/foundation/MessageBoxes.h"
#include "app/foundation/SettingsTable.h"
#include "app/foundation/TextUtil.h"
#include "app/ui/windows/SettingsPageOpen.h"
#include "libdov/log/BugOut.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

namespace {

// The switch rows take the whole int32 range as their limits. Load only asks whether the number is
// nonzero, and Apply writes back just 0 or 1.
constexpr int32_t kManualOrderIntMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kManualOrderIntMax = std::numeric_limits<int32_t>::max();
constexpr NumberSettingRow kManualOrderBoothRoutingRow =
    NumberRow("Route", "BoothRouting", "0", kManualOrderIntMin, kManualOrderIntMax);
// Unlike the other two switches this one defaults to on, which matches the default of
// messageToBooth in ManualOrderSwitches.
constexpr NumberSettingRow kManualOrderMessageRow =
    NumberRow("Route", "MessageToBooth", "1", kManualOrderIntMin, kManualOrderIntMax);
constexpr NumberSettingRow kManualOrderDefaultRow =
    NumberRow("Route", "DefaultToBooth", "0", kManualOrderIntMin, kManualOrderIntMax);
// This page only writes the row. Load takes the booths from the station instead of parsing this
// text.
constexpr TextSettingRow kManualOrderBoothsRow = TextRow("Route", "BoothEntries");
// The default needs its closing "|", because ParseBrokerList drops a last piece that has none.
constexpr TextSettingRow kManualOrderContraRow = TextRow("OrderOnTheStreet", "ContraBrokerList", "RUZA|");
constexpr TextSettingRow kManualOrderClearingRow = TextRow("OrderOnTheStreet", "ClearingBrokerList", "DOV|");

// Guards the stored format: a "," or "|" inside a field would split it into other fields or
// entries when the text is read back.
bool ManualOrderHoldsSeparator(const std::string &text) { return text.find_first_of(",|") != std::string::npos; }

// Ends every line with "|", the last one too, as ParseBrokerList expects: {"A", "B"} becomes
// "A|B|" and an empty list becomes "".
std::string ManualOrderJoin(const std::vector<std::string> &lines) {
  std::string text;
  for (const std::string &line : lines)
    text += line + "|";
  return text;
}

// Needs a list that is already sorted, which Load ensures through ParseBrokerList and each
// insertion here preserves. The comparison is by character code, so "B" comes before "a".
void ManualOrderInsertSorted(std::vector<std::string> &list, const std::string &text) {
  list.insert(std::upper_bound(list.begin(), list.end(), text), text);
}

} // namespace

// ---- The page without its window.

std::vector<std::string> ManualOrderPageModel::ParseBrokerList(const std::string &stored) {
  std::vector<std::string> lines;
  // Outer blanks go first, so " B|A| " is read as "B|A|". Blanks inside, next to a bar, stay part
  // of their piece.
  const std::string text = TrimmedCopy(stored);
  size_t start = 0;
  // Only a bar closes a piece: "A|LOST" yields "A", and the rest is never pushed. When the text
  // ends in a bar, start equals its length and find simply reports npos.
  for (size_t bar = text.find('|'); bar != std::string::npos; bar = text.find('|', start)) {
    // Two bars in a row give an empty line, so "A||B|" yields "", "A" and "B". Duplicates are kept
    // as well.
    lines.push_back(text.substr(start, std::min<size_t>(bar - start, 31)));
    start = bar + 1;
  }
  // The sort is what lets AddBroker place a new line with a binary search.
  std::sort(lines.begin(), lines.end());
  return lines;
}

std::string ManualOrderPageModel::BoothText(const std::vector<ManualOrderBooth> &list) {
  std::string text;
  for (const ManualOrderBooth &booth : list)
    text += booth.name + "," + booth.id + "," + booth.exchange + "|";
  return text;
}

void ManualOrderPageModel::Load(ManualOrderPageView &station) {
  // Replaces whatever the model held before, so a second Load discards edits that were not
  // applied.
  switches = {.boothRouting = ReadSetting(kManualOrderBoothRoutingRow) != 0,
              .messageToBooth = ReadSetting(kManualOrderMessageRow) != 0,
              .defaultToBooth = ReadSetting(kManualOrderDefaultRow) != 0};
  booths = station.Booths();
  contraBrokers = ParseBrokerList(ReadSetting(kManualOrderContraRow));
  clearingBrokers = ParseBrokerList(ReadSetting(kManualOrderClearingRow));
}

std::optional<std::string> ManualOrderPageModel::AddBooth(const std::string &name, const std::string &id,
                                                          const std::string &exchange) {
  // The window passes an empty exchange both for the blank item and for no choice at all, so this
  // test covers those cases too.
  if (name.empty() || id.empty() || exchange.empty())
    return std::string("Please add a booth name, id, and exchange before selecting 'Add'.");
  // The stored list separates booths with "|" and fields with ",".
  if (ManualOrderHoldsSeparator(name) || ManualOrderHoldsSeparator(id))
    return std::string("A booth name or id may not hold ',' or '|'.");
  // Names are matched without regard to case, ids not at all, so two booths may share an id.
  auto found = std::find_if(booths.begin(), booths.end(),
                            [&](const ManualOrderBooth &booth) { return UpperCopy(booth.name) == UpperCopy(name); });
  if (found == booths.end()) {
    // Only the name is set here; the id and exchange are filled in below, on the path shared with
    // an update.
    booths.push_back({.name = name, .id = "", .exchange = ""});
    // push_back may move the vector's storage and invalidate the iterator, so it is taken anew.
    found = booths.end() - 1;
  }
  // An update keeps the position and the spelling of the stored name: adding "floor1" over
  // "FLOOR1" changes only the id and exchange.
  found->id = id;
  // The drop list's words are turned into the stored letters, "AMEX" to "A" and "NYSE" to "N". Any
  // other text leaves the exchange empty.
  found->exchange = exchange == "AMEX" ? "A" : exchange == "NYSE" ? "N" : "";
  return std::nullopt;
}

std::optional<std::string> ManualOrderPageModel::AddBroker(bool clearing, const std::string &typed, bool &changed) {
  std::vector<std::string> &list = clearing ? clearingBrokers : contraBrokers;
  changed = false;
  // The limit is checked before the text is looked at, so a full clearing list refuses even an
  // empty text or a broker it already holds. The contra list has no limit.
  if (clearing && list.size() >= kMaxClearingBrokers)
    return std::string(
        "Maximum number of Clearing Brokers in list.  Please delete an existing entry before selecting 'Add'.");
  const std::string text = TrimmedCopy(typed);
  // Nothing typed is no error: no refusal comes back and `changed` stays false, so the window does
  // nothing.
  if (text.empty())
    return std::nullopt;
  if (ManualOrderHoldsSeparator(text))
    return std::string("A broker may not hold ',' or '|'.");
  // Set before the search for a duplicate, so adding a listed broker again marks the page as
  // modified though the list stays the same.
  changed = true;
  const bool listed = std::any_of(list.begin(), list.end(),
                                  [&](const std::string &line) { return UpperCopy(line) == UpperCopy(text); });
  if (!listed)
    ManualOrderInsertSorted(list, text);
  return std::nullopt;
}

std::vector<std::string> ManualOrderPageModel::Apply(ManualOrderPageView &station) {
  std::vector<std::string> written;
  // Both helpers write a setting and note its key together, so the returned list follows the order
  // of the writes.
  const auto number = [&written](const NumberSettingRow &row, bool on) {
    WriteSetting(row, on ? 1 : 0);
    written.push_back(std::string(row.section) + "/" + row.key);
  };
  const auto text = [&written](const TextSettingRow &row, const std::string &value) {
    WriteSetting(row, value);
    written.push_back(std::string(row.section) + "/" + row.key);
  };
  number(kManualOrderBoothRoutingRow, switches.boothRouting);
  number(kManualOrderMessageRow, switches.messageToBooth);
  number(kManualOrderDefaultRow, switches.defaultToBooth);
  // The station gets its switches before its booths, and both before the booth and broker texts
  // are stored. The tests pin the switches-then-booths order.
  station.SetSwitches(switches);
  station.ReplaceBooths(booths);
  // The stored text is built from the page's own booths, in their order here, not from what the
  // station made of them.
  text(kManualOrderBoothsRow, BoothText(booths));
  text(kManualOrderContraRow, ManualOrderJoin(contraBrokers));
  text(kManualOrderClearingRow, ManualOrderJoin(clearingBrokers));
  return written;
}

// ---- The window.

const plat::DialogTemplate &CPageManualOrder::Template() {
  // Built once, on the first call, and shared by every later window; callers get a reference that
  // stays valid.
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "Manual Order";
    t.cx = 330;
    t.cy = 250;
    const uint32_t up = plat::kCsUpper;
    t.controls = {
        Ctl(1786, ControlKind::kGroup, " Booth ", 7, 4, 316, 130),
        Ctl(kBoothRouting, ControlKind::kCheck, "Booth Routing Enabled", 14, 16, 100, 10),
        Ctl(kMessageToBooth, ControlKind::kCheck, "Optional Message to Booth", 118, 16, 100, 10),
        Ctl(kDefaultToBooth, ControlKind::kCheck, "Default to Booth", 222, 16, 90, 10),
        Ctl(-1, ControlKind::kStatic,
            "With Default to Booth and Default no route away both on, Default to Booth overrides.", 14, 28, 300, 9),
        Ctl(kBoothList, ControlKind::kListView, "", 14, 40, 180, 88),
        Ctl(-1, ControlKind::kStatic, "Booth Name :", 200, 42, 50, 9),
        Ctl(kBoothName, ControlKind::kEdit, "", 252, 40, 64, 12, up, 12),
        Ctl(-1, ControlKind::kStatic, "Booth ID :", 200, 58, 50, 9),
        Ctl(kBoothId, ControlKind::kEdit, "", 252, 56, 30, 12, up, 3),
        Ctl(-1, ControlKind::kStatic, "Exchange", 200, 74, 50, 9),
        Ctl(kExchange, ControlKind::kDropList, "", 252, 72, 64, 60),
        Ctl(kAddBooth, ControlKind::kButton, "&Add", 200, 96, 36, 14),
        Ctl(kDeleteBooth, ControlKind::kButton, "&Delete", 240, 96, 36, 14),
        Ctl(kDeleteAllBooths, ControlKind::kButton, "Delete A&ll", 280, 96, 38, 14),
        Ctl(1765, ControlKind::kGroup, " Orders on the Street", 7, 138, 316, 86),
        Ctl(-1, ControlKind::kStatic, " Contra Broker", 14, 150, 80, 9),
        Ctl(kContraList, ControlKind::kListBox, "", 14, 160, 70, 58),
        Ctl(kContraEdit, ControlKind::kEdit, "", 90, 160, 40, 12, up, 4),
        Ctl(kAddContra, ControlKind::kButton, "Add", 90, 176, 40, 14),
        Ctl(kDeleteContra, ControlKind::kButton, "Delete", 90, 194, 40, 14),
        Ctl(-1, ControlKind::kStatic, " Clearing Broker", 170, 150, 80, 9),
        Ctl(kClearingList, ControlKind::kListBox, "", 170, 160, 70, 58),
        Ctl(kClearingEdit, ControlKind::kEdit, "", 246, 160, 40, 12, up, 4),
        Ctl(kAddClearing, ControlKind::kButton, "Add", 246, 176, 40, 14),
        Ctl(kDeleteClearing, ControlKind::kButton, "Delete", 246, 194, 40, 14),
        Ctl(plat::kIdOk, ControlKind::kButton, "OK", 163, 229, 50, 14, plat::kCsDefault),
        Ctl(plat::kIdCancel, ControlKind::kButton, "Cancel", 218, 229, 50, 14),
        Ctl(kApply, ControlKind::kButton, "&Apply", 273, 229, 50, 14),
    };
    return t;
  }();
  return tmpl;
}

// The station is dereferenced without a test, so the context must offer a ManualOrderPageView.
// OpenManualOrderPage checks this before the page is made.
CPageManualOrder::CPageManualOrder(const WindowContext &context)
    : CDialogModel(context.services, Template()), m_station(*context.Find<ManualOrderPageView>()) {
  OnCommand(kAddBooth, [this] { OnAddBooth(); });
  OnCommand(kDeleteBooth, [this] { OnDeleteBooth(); });
  OnCommand(kDeleteAllBooths, [this] { OnDeleteAllBooths(); });
  OnCommand(kAddContra, [this] { OnAddBroker(false); });
  OnCommand(kDeleteContra, [this] { OnDeleteBroker(false); });
  OnCommand(kAddClearing, [this] { OnAddBroker(true); });
  OnCommand(kDeleteClearing, [this] { OnDeleteBroker(true); });
  // A click on a switch only marks the page; its new state reaches the model when Apply reads the
  // boxes.
  for (int box : {kBoothRouting, kMessageToBooth, kDefaultToBooth})
    OnCommand(box, [this] { Modified(); });
  OnCommand(kApply, [this] { Apply(); });
}

bool CPageManualOrder::OnInitDialog() {
  CDialogModel::OnInitDialog();
  // The model must be loaded before the controls are set, since the checks, the booth rows and the
  // broker lists are all taken from it.
  m_model.Load(m_station);
  plat::ControlSurface &s = Surface();
  s.SetCheck(kBoothRouting, m_model.switches.boothRouting ? plat::kBstChecked : plat::kBstUnchecked);
  s.SetCheck(kMessageToBooth, m_model.switches.messageToBooth ? plat::kBstChecked : plat::kBstUnchecked);
  s.SetCheck(kDefaultToBooth, m_model.switches.defaultToBooth ? plat::kBstChecked : plat::kBstUnchecked);
  // The order matters: OnRowDoubleClick selects by index, 0 for blank, 1 for AMEX and 2 for NYSE.
  for (const char *item : {"", "AMEX", "NYSE"})
    s.AddString(kExchange, item);
  s.AttachList(kBoothList, this);
  ShowBrokers(false);
  ShowBrokers(true);
  // Nothing has been edited yet; Modified() enables the button on the first change.
  s.Enable(kApply, false);
  return true;
}

const std::vector<plat::ListColumn> &CPageManualOrder::Columns() const {
  static const std::vector<plat::ListColumn> columns = {
      {"Name", 80, plat::ColumnAlign::kCenter, false},
      {"ID", 40, plat::ColumnAlign::kCenter, false},
      {"EXCG", 50, plat::ColumnAlign::kCenter, false},
  };
  return columns;
}

std::string CPageManualOrder::CellText(int row, int column) const {
  // Rows outside the booths and columns past the third give an empty text, never an access beyond
  // the vector.
  if (row < 0 || row >= RowCount())
    return {};
  const ManualOrderBooth &booth = m_model.booths[static_cast<size_t>(row)];
  return column == 0 ? booth.name : column == 1 ? booth.id : column == 2 ? booth.exchange : std::string();
}

plat::CellLook CPageManualOrder::CellLookOf(int row, int) const {
  // The row >= 0 test keeps a row of -1 from matching m_selected, where -1 means that nothing is
  // selected.
  if (row >= 0 && row == m_selected)
    return {.text = plat::kSelectionText, .back = plat::kSelectionBack};
  return {};
}

void CPageManualOrder::OnRowPress(int row, bool, unsigned) {
  // A press outside the rows clears the selection.
  m_selected = row >= 0 && row < RowCount() ? row : -1;
  NotifyReset();
}

void CPageManualOrder::OnRowDoubleClick(int row, int, bool) {
  if (row < 0 || row >= RowCount())
    return;
  const ManualOrderBooth &booth = m_model.booths[static_cast<size_t>(row)];
  // Empty fields of the booth are skipped, so the matching control keeps what it held.
  if (!booth.name.empty())
    Surface().SetText(kBoothName, booth.name);
  if (!booth.id.empty())
    Surface().SetText(kBoothId, booth.id);
  // Turns the stored letter back into a drop list index: "N" gives 2, "A" gives 1, anything else
  // the blank item.
  if (!booth.exchange.empty())
    Surface().SetCurSel(kExchange, booth.exchange[0] == 'N' ? 2 : booth.exchange[0] == 'A' ? 1 : 0);
}

void CPageManualOrder::Modified() {
  // The flag is set even without a surface, so IsModified() holds for a page that has no controls.
  m_modified = true;
  if (HasSurface())
    Surface().Enable(kApply, true);
}

void CPageManualOrder::OnAddBooth() {
  plat::ControlSurface &s = Surface();
  const int chosen = s.GetCurSel(kExchange);
  // With nothing chosen the index is negative and must not be used to fetch an item; the empty
  // text then makes the model refuse.
  const std::string exchange = chosen >= 0 ? s.GetItemText(kExchange, chosen) : std::string();
  if (auto refusal = m_model.AddBooth(s.GetText(kBoothName), s.GetText(kBoothId), exchange)) {
    MessageBox(*refusal, kProgramTitle, plat::kMbOk);
    // Leaving here keeps the typed fields, so the user can correct them.
    return;
  }
  // The selection may stay as it is: an add appends and an update works in place, so no row
  // changes its number.
  NotifyReset();
  s.SetText(kBoothName, "");
  s.SetText(kBoothId, "");
  s.SetCurSel(kExchange, 0);
  s.SetFocus(kBoothName);
  Modified();
}

void CPageManualOrder::OnDeleteBooth() {
  if (m_selected < 0 || m_selected >= RowCount()) {
    MessageBox("Please select a booth entry from the list before selecting 'Delete'.", kProgramTitle, plat::kMbOk);
  } else {
    m_model.booths.erase(m_model.booths.begin() + m_selected);
    // The rows after the erased one move up, so the old index would now point at another booth.
    m_selected = -1;
    NotifyReset();
  }
  // Reached on both paths, so the page counts as modified even when only the message was shown.
  Modified();
}

void CPageManualOrder::OnDeleteAllBooths() {
  if (MessageBox("Are you sure you want to delete all of the booth entries?", kProgramTitle,
                 plat::kMbYesNo | plat::kMbIconQuestion) == plat::kIdYes) {
    m_model.booths.clear();
    m_selected = -1;
    NotifyReset();
  }
  // Also reached when the answer is not Yes.
  Modified();
}

void CPageManualOrder::ShowBrokers(bool clearing) {
  const int list = clearing ? kClearingList : kContraList;
  // The box is emptied and refilled from the model, which keeps its row numbers equal to the
  // vector's indexes; OnDeleteBroker relies on that.
  Surface().ResetContent(list);
  for (const std::string &line : clearing ? m_model.clearingBrokers : m_model.contraBrokers)
    Surface().AddString(list, line);
}

void CPageManualOrder::OnAddBroker(bool clearing) {
  bool changed = false;
  const std::string typed = Surface().GetText(clearing ? kClearingEdit : kContraEdit);
  if (auto refusal = m_model.AddBroker(clearing, typed, changed)) {
    MessageBox(*refusal, kProgramTitle, plat::kMbOk);
    return;
  }
  if (!changed)
    return;
  ShowBrokers(clearing);
  Modified();
}

void CPageManualOrder::OnDeleteBroker(bool clearing) {
  const int list = clearing ? kClearingList : kContraList;
  const int selected = Surface().GetCurSel(list);
  std::vector<std::string> &lines = clearing ? m_model.clearingBrokers : m_model.contraBrokers;
  // No selection, or an index beyond the list, is ignored without a message, unlike a booth
  // deletion.
  if (selected < 0 || selected >= static_cast<int>(lines.size()))
    return;
  lines.erase(lines.begin() + selected);
  ShowBrokers(clearing);
  Modified();
}

void CPageManualOrder::Apply() {
  // Without a surface the switches keep the values already in the model.
  if (HasSurface()) {
    const plat::ControlSurface &s = Surface();
    m_model.switches = {.boothRouting = s.GetCheck(kBoothRouting) == plat::kBstChecked,
                        .messageToBooth = s.GetCheck(kMessageToBooth) == plat::kBstChecked,
                        .defaultToBooth = s.GetCheck(kDefaultToBooth) == plat::kBstChecked};
  }
  // Every key is written on each Apply, whether or not it was edited.
  m_keysWritten = m_model.Apply(m_station);
  m_modified = false;
  if (HasSurface())
    Surface().Enable(kApply, false);
}

void CPageManualOrder::OnOK() {
  // The check boxes must be read before the window is destroyed.
  Apply();
  DestroyWindow();
}

bool OpenManualOrderPage(const WindowContext &context) {
  // The flag tells the opener whether the station's view is there, as the page's constructor
  // depends on it.
  return OpenSettingsPageOnce<CPageManualOrder>(context, context.Find<ManualOrderPageView>() != nullptr,
                                                "CPageManualOrder",
                                                "OpenManualOrderPage() the station's booths are not there");
}

} // namespace qel
