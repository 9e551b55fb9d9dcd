#include "app/ui/windows/RoutesPage.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include <fmt/format.h>

#include "app/foundation/MessageBoxes.h"
#include "app/foundation/SettingsTable.h"
#include "app/foundation/TextUtil.h"
#include "app/foundation/Validators.h"
#include "app/ui/windows/AskLineDialog.h"
#include "app/ui/windows/SettingsPageOpen.h"
#include "libdov/log/BugOut.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

namespace {

// The stored definitions: a count and one numbered key per row.
constexpr NumberSettingRow kRoutesPagePingCountRow =
    NumberRow("PingRouteConfig", "PingRouteCount", "0", 0, std::numeric_limits<int32_t>::max());
constexpr TextSettingRow kRoutesPagePingEntryRow = TextRow("PingRouteConfig", "");
constexpr NumberSettingRow kRoutesPageSprayCountRow =
    NumberRow("SprayRouteConfig", "SprayRouteCount", "0", 0, std::numeric_limits<int32_t>::max());
constexpr TextSettingRow kRoutesPageSprayEntryRow = TextRow("SprayRouteConfig", "");

// Every piece trimmed at both ends, empty ones left out.
std::string RoutesPageJoin(const std::vector<std::string> &pieces, const char *separator) {
  std::vector<std::string> trimmed;
  for (const std::string &piece : pieces)
    trimmed.push_back(TrimmedCopy(piece));
  return JoinTrimmedStrings(trimmed, separator, true, -1);
}

bool RoutesPageSameText(const std::string &a, const std::string &b) { return UpperCopy(a) == UpperCopy(b); }

// The rows whose label is the text, without regard to case: the first and
// the next one after it (-1 for none).
std::pair<int, int> RoutesPageFindTwice(const std::vector<RoutesPageRow> &rows, const std::string &label) {
  int first = -1;
  for (size_t i = 0; i < rows.size(); ++i)
    if (RoutesPageSameText(rows[i].label, label)) {
      if (first >= 0)
        return {first, static_cast<int>(i)};
      first = static_cast<int>(i);
    }
  return {first, -1};
}

} // namespace

// ---- The page without its window.

void RoutesPageModel::Load(RoutesPageView &station) {
  m_ping.clear();
  m_spray.clear();
  for (const RoutesPagePing &ping : station.PingRoutes())
    m_ping.push_back({kPingPrefix + ping.name, ping.rest ? "Yes" : "No", RoutesPageJoin(ping.routes, ",")});
  for (const RoutesPageSpray &spray : station.SprayRoutes())
    m_spray.push_back({kSprayPrefix + spray.name, "", RoutesPageJoin(spray.routes, ",")});
  m_modified = false;
}

int RoutesPageModel::AddRow(RouteList list) {
  std::vector<RoutesPageRow> &rows = RowsOf(list);
  rows.push_back({});
  return static_cast<int>(rows.size()) - 1;
}

std::string RoutesPageModel::NameOf(RouteList list, const RoutesPageRow &row) const {
  const size_t prefix = list == RouteList::kPing ? 5 : std::string(kSprayPrefix).size();
  return row.label.size() > prefix ? row.label.substr(prefix) : std::string();
}

void RoutesPageModel::BeginNameEdit(RouteList list, int row) {
  const std::vector<RoutesPageRow> &rows = Rows(list);
  m_editStartName = Valid(rows, row) ? NameOf(list, rows[static_cast<size_t>(row)]) : std::string();
}

RoutesPageModel::EditResult RoutesPageModel::EndNameEdit(RouteList list, int row, const std::string &text) {
  std::vector<RoutesPageRow> &rows = RowsOf(list);
  if (!Valid(rows, row))
    return {m_modified, -1};
  const bool ping = list == RouteList::kPing;
  const std::string prefix = ping ? kPingPrefix : kSprayPrefix;
  RoutesPageRow &edited = rows[static_cast<size_t>(row)];
  const bool isNew = ping ? TrimmedCopy(edited.rest).empty() || TrimmedCopy(edited.routes).empty()
                          : TrimmedCopy(edited.routes).empty();
  // Ping names lose every leading "Ping-" or "PING-"; spray names one
  // leading "Spray-".
  std::string name = text;
  if (ping) {
    while (name.starts_with("Ping-") || name.starts_with("PING-"))
      name.erase(0, 5);
  } else if (name.starts_with(kSprayPrefix)) {
    name.erase(0, prefix.size());
  }
  edited.label = prefix + name;
  const auto [first, second] = RoutesPageFindTwice(rows, edited.label);
  const std::string restored = prefix + m_editStartName;
  if (second < 0) {
    const bool accepted = !name.empty() && m_boxes.CheckRouteName(ping, name);
    if (isNew) {
      if (!accepted) {
        rows.erase(rows.begin() + row);
        return {m_modified, -1};
      }
      edited.rest = ping ? "Yes" : "";
      edited.routes = "DEFAULT";
      m_modified = true;
      return {m_modified, row};
    }
    if (accepted)
      m_modified = true;
    else
      edited.label = restored;
    return {m_modified, -1};
  }
  if (isNew) {
    const int other = first == row ? second : first;
    rows.erase(rows.begin() + row);
    return {m_modified, other > row ? other - 1 : other};
  }
  m_boxes.RefuseDuplicateName(ping);
  edited.label = restored;
  return {m_modified, -1};
}

bool RoutesPageModel::SetRest(int row, const std::string &text) {
  if (!Valid(m_ping, row) || (text != "Yes" && text != "No"))
    return false;
  m_ping[static_cast<size_t>(row)].rest = text;
  m_modified = true;
  return true;
}

std::vector<std::string> RoutesPageModel::OfferedRoutes(RouteList list, int row, RoutesPageView &station) const {
  const std::vector<RoutesPageRow> &rows = Rows(list);
  std::vector<std::string> offered;
  if (!Valid(rows, row))
    return offered;
  const std::vector<std::string> chosen = SplitText(rows[static_cast<size_t>(row)].routes, ",", true);
  for (const std::string &name : station.RouteNames()) {
    if (name.empty() || std::find(chosen.begin(), chosen.end(), name) != chosen.end() ||
        std::find(offered.begin(), offered.end(), name) != offered.end())
      continue;
    if (list == RouteList::kSpray && name.starts_with(kSprayPrefix))
      continue;
    const std::string destination = station.ResolveDestination(name);
    if (destination.empty() || destination.starts_with("MASTER") || destination.ends_with("MASTER") ||
        destination.starts_with(kPingPrefix))
      continue;
    offered.push_back(name);
  }
  return offered;
}

bool RoutesPageModel::ModifyRoutes(RouteList list, int row, RoutesPageView &station, plat::WindowId owner) {
  std::vector<RoutesPageRow> &rows = RowsOf(list);
  if (!Valid(rows, row))
    return false;
  const std::vector<std::string> chosen = SplitText(rows[static_cast<size_t>(row)].routes, ",", true);
  const std::optional<std::vector<std::string>> picked =
      station.PickRoutes(OfferedRoutes(list, row, station), chosen, owner);
  if (!picked)
    return false;
  if (!picked->empty()) {
    rows[static_cast<size_t>(row)].routes = RoutesPageJoin(*picked, ",");
  } else if (m_boxes.AskDeleteWithoutRoutes(list == RouteList::kPing)) {
    rows.erase(rows.begin() + row);
  }
  m_modified = true;
  return true;
}

bool RoutesPageModel::DeleteRow(RouteList list, int row) {
  std::vector<RoutesPageRow> &rows = RowsOf(list);
  if (!Valid(rows, row))
    return false;
  rows.erase(rows.begin() + row);
  m_modified = true;
  return true;
}

std::vector<std::string> RoutesPageModel::Apply(RoutesPageView &station) {
  std::vector<std::string> written;
  const auto write = [&written](const auto &countRow, const TextSettingRow &entryRow, const char *keyFormat,
                                const std::vector<std::vector<std::string>> &entries) {
    WriteSetting(countRow, static_cast<int32_t>(entries.size()));
    written.push_back(std::string(countRow.section) + "/" + countRow.key);
    for (size_t i = 0; i < entries.size(); ++i) {
      const std::string key = fmt::format(fmt::runtime(keyFormat), i);
      WriteSetting(entryRow, key, RoutesPageJoin(entries[i], "|"));
      written.push_back(std::string(entryRow.section) + "/" + key);
    }
  };
  std::vector<std::vector<std::string>> ping;
  for (const RoutesPageRow &row : m_ping)
    ping.push_back({NameOf(RouteList::kPing, row), row.rest, row.routes});
  write(kRoutesPagePingCountRow, kRoutesPagePingEntryRow, "PingRoute{}", ping);
  std::vector<std::vector<std::string>> spray;
  for (const RoutesPageRow &row : m_spray)
    spray.push_back({NameOf(RouteList::kSpray, row), row.routes});
  write(kRoutesPageSprayCountRow, kRoutesPageSprayEntryRow, "SprayRoute{}", spray);
  station.ReloadRouteDefinitions();
  m_modified = false;
  return written;
}

// ---- The window.

std::string CPageRoutes::PingHelpText() {
  return "To add a new Ping Route:\n\n"
         "Click Add, and enter a name (limit of 22 characters, alphanumeric number, spaces, dashes and "
         "underscores).\n\n"
         "Highlight the new route and hit Modify (or double click the route column).\n\n"
         "From the selection box, choose the Route Order for your ping route and click OK.\n\n"
         "You have the option to send the order to the last route as an IOC order or as a DAY Order.  By default, "
         "the last order is a DAY order and this is indicated by the 'Yes' in the Rest column.  Click the 'Yes' and "
         "select 'No' from the drop down if you want the order to the last route to be an IOC order.\n\n";
}

std::string CPageRoutes::SprayHelpText() {
  return "To add a new Spray Route:\n\n"
         "Click Add, and enter a name (limit of 22 characters, alphanumeric number, spaces, dashes and "
         "underscores).\n\n"
         "Highlight the new route and hit Modify (or double click the route column).\n\n"
         "From the selection box, choose the Route Order for your Spray Route and click OK.\n\n"
         "If a non-Odd Lot order quantity is specified, the last route the Spray Order sends to will have the "
         "remaining Quantity sent to.\n\n";
}

const plat::DialogTemplate &CPageRoutes::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "Routes";
    t.cx = 330;
    t.cy = 300;
    t.controls = {
        Ctl(-1, ControlKind::kGroup, "Ping Routes", 7, 4, 316, 132),
        Ctl(kPingList, ControlKind::kListView, "", 14, 16, 200, 96),
        Ctl(kPingAdd, ControlKind::kButton, "Add", 14, 116, 50, 14),
        Ctl(kPingModify, ControlKind::kButton, "Modify", 70, 116, 50, 14),
        Ctl(kPingDelete, ControlKind::kButton, "Delete", 126, 116, 50, 14),
        Ctl(kPingHelp, ControlKind::kStatic, "", 220, 16, 96, 114),
        Ctl(-1, ControlKind::kGroup, "Spray Routes", 7, 140, 316, 132),
        Ctl(kSprayList, ControlKind::kListView, "", 14, 152, 200, 96),
        Ctl(kSprayAdd, ControlKind::kButton, "Add", 14, 252, 50, 14),
        Ctl(kSprayModify, ControlKind::kButton, "Modify", 70, 252, 50, 14),
        Ctl(kSprayDelete, ControlKind::kButton, "Delete", 126, 252, 50, 14),
        Ctl(kSprayHelp, ControlKind::kStatic, "", 220, 152, 96, 114),
        Ctl(plat::kIdOk, ControlKind::kButton, "OK", 163, 279, 50, 14, plat::kCsDefault),
        Ctl(plat::kIdCancel, ControlKind::kButton, "Cancel", 218, 279, 50, 14),
        Ctl(kApply, ControlKind::kButton, "&Apply", 273, 279, 50, 14),
    };
    return t;
  }();
  return tmpl;
}

CPageRoutes::CPageRoutes(const WindowContext &context)
    : CDialogModel(context.services, Template()), m_station(*context.Find<RoutesPageView>()), m_model(*this),
      m_pingRows(*this, RouteList::kPing), m_sprayRows(*this, RouteList::kSpray) {
  OnCommand(kPingAdd, [this] { OnAdd(RouteList::kPing); });
  OnCommand(kPingModify, [this] { OnModify(RouteList::kPing); });
  OnCommand(kPingDelete, [this] { OnDelete(RouteList::kPing); });
  OnCommand(kSprayAdd, [this] { OnAdd(RouteList::kSpray); });
  OnCommand(kSprayModify, [this] { OnModify(RouteList::kSpray); });
  OnCommand(kSprayDelete, [this] { OnDelete(RouteList::kSpray); });
  OnCommand(kApply, [this] { Apply(); });
}

bool CPageRoutes::OnInitDialog() {
  CDialogModel::OnInitDialog();
  m_model.Load(m_station);
  Surface().AttachList(kPingList, &m_pingRows);
  Surface().AttachList(kSprayList, &m_sprayRows);
  Surface().SetText(kPingHelp, PingHelpText());
  Surface().SetText(kSprayHelp, SprayHelpText());
  Surface().Enable(kApply, false);
  return true;
}

void CPageRoutes::Apply() {
  m_keysWritten = m_model.Apply(m_station);
  if (HasSurface())
    Surface().Enable(kApply, false);
}

void CPageRoutes::OnOK() {
  if (m_model.IsModified())
    Apply();
  DestroyWindow();
}

void CPageRoutes::AfterEdit(RouteList which, const RoutesPageModel::EditResult &result) {
  RowsOf(which).Reset();
  int &selected = SelectedRef(which);
  if (selected >= static_cast<int>(m_model.Rows(which).size()))
    selected = -1;
  if (result.select >= 0)
    Select(which, result.select);
  if (HasSurface()) {
    Surface().Enable(kApply, m_model.IsModified());
    Surface().SetFocus(which == RouteList::kPing ? kPingModify : kSprayModify);
  }
}

void CPageRoutes::Select(RouteList which, int row) {
  SelectedRef(which) = row;
  RowsOf(which).Reset();
}

void CPageRoutes::OnAdd(RouteList which) {
  const int row = m_model.AddRow(which);
  Select(which, row);
  // The host edits a cell only when the user starts it: the new row's name
  // is asked in a box, and cancelling it ends the edit with no name.
  m_model.BeginNameEdit(which, row);
  CAskLineDialog ask(Services(), which == RouteList::kPing ? "Ping Route" : "Spray Route", "Name", "");
  const std::string name = ask.DoModal(GetSafeHwnd()) == plat::kIdOk ? ask.answer() : std::string();
  AfterEdit(which, m_model.EndNameEdit(which, row, name));
}

void CPageRoutes::OnModify(RouteList which) {
  const int row = Selected(which);
  if (row < 0)
    return;
  const bool changed =
      m_model.ModifyRoutes(which, row, m_station, which == RouteList::kPing ? GetSafeHwnd() : plat::WindowId{0});
  if (changed)
    AfterEdit(which, {m_model.IsModified(), -1});
}

void CPageRoutes::OnDelete(RouteList which) {
  if (m_model.DeleteRow(which, Selected(which))) {
    SelectedRef(which) = -1;
    AfterEdit(which, {m_model.IsModified(), -1});
  }
}

bool CPageRoutes::CheckRouteName(bool ping, const std::string &name) {
  return ValidateRouteName(name, ping ? GetSafeHwnd() : plat::WindowId{0});
}

void CPageRoutes::RefuseDuplicateName(bool ping) {
  if (ping)
    MessageBox("Please enter a unique name", "Ping route - Error",
               plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
  else
    ShowSystemErrorBox("Please enter a unique name");
}

bool CPageRoutes::AskDeleteWithoutRoutes(bool ping) {
  if (ping)
    return MessageBox("You have cannot have a Ping Route without any Routes.  Do you want to delete this Ping Route?",
                      kProgramTitle, plat::kMbYesNo | plat::kMbIconQuestion) == plat::kIdYes;
  return plat::ShowMessageBox(
             0, "You have cannot have a Spray Route without any Routes. Do you want to delete this Spray Route?",
             kProgramTitle, plat::kMbYesNo | plat::kMbIconQuestion) == plat::kIdYes;
}

// ---- The lists.

int CPageRoutes::Rows::RowCount() const { return static_cast<int>(m_owner.m_model.Rows(m_which).size()); }

const std::vector<plat::ListColumn> &CPageRoutes::Rows::Columns() const {
  static const std::vector<plat::ListColumn> ping = {
      {"Name", 70, plat::ColumnAlign::kLeft, false},
      {"Rest", 50, plat::ColumnAlign::kLeft, true},
      {"Routes", 140, plat::ColumnAlign::kLeft, false},
  };
  static const std::vector<plat::ListColumn> spray = {
      {"Name", 70, plat::ColumnAlign::kLeft, false},
      {"Route", 140, plat::ColumnAlign::kLeft, false},
  };
  return m_which == RouteList::kPing ? ping : spray;
}

std::string CPageRoutes::Rows::CellText(int row, int column) const {
  const std::vector<RoutesPageRow> &rows = m_owner.m_model.Rows(m_which);
  if (row < 0 || row >= static_cast<int>(rows.size()))
    return {};
  const RoutesPageRow &r = rows[static_cast<size_t>(row)];
  if (column == 0)
    return r.label;
  if (m_which == RouteList::kPing)
    return column == 1 ? r.rest : column == 2 ? r.routes : std::string();
  return column == 1 ? r.routes : std::string();
}

plat::CellLook CPageRoutes::Rows::CellLookOf(int row, int) const {
  if (row >= 0 && row == m_owner.Selected(m_which))
    return {.text = plat::kSelectionText, .back = plat::kSelectionBack};
  return {};
}

plat::ListSource::CellEditor CPageRoutes::Rows::CellEditorOf(int row, int column) const {
  if (row < 0 || row >= RowCount())
    return {};
  if (column == 0)
    return {CellEditor::Kind::kEdit, {}, 0};
  if (m_which == RouteList::kPing && column == 1)
    return {CellEditor::Kind::kDropDown, {}, 0};
  return {};
}

std::string CPageRoutes::Rows::OnCellEditBegin(int row, int column) {
  m_owner.Select(m_which, row);
  if (column == 0)
    m_owner.m_model.BeginNameEdit(m_which, row);
  return CellText(row, column);
}

void CPageRoutes::Rows::OnCellEditEnd(int row, int column, const std::string &text, bool cancelled) {
  if (column != 0)
    return;
  // The edit starts with the row's whole text: a cancelled edit gives it
  // back unchanged.
  const std::string given = cancelled ? CellText(row, 0) : text;
  m_owner.AfterEdit(m_which, m_owner.m_model.EndNameEdit(m_which, row, given));
}

std::vector<std::string> CPageRoutes::Rows::DropDownItems(int, int column) {
  if (m_which == RouteList::kPing && column == 1)
    return RoutesPageModel::RestChoices();
  return {};
}

void CPageRoutes::Rows::OnDropDownEnd(int row, int column, const std::string &text) {
  if (m_which != RouteList::kPing || column != 1)
    return;
  if (m_owner.m_model.SetRest(row, text))
    m_owner.AfterEdit(m_which, {m_owner.m_model.IsModified(), -1});
}

void CPageRoutes::Rows::OnRowPress(int row, bool, unsigned) {
  if (row >= 0 && row < RowCount())
    m_owner.Select(m_which, row);
}

void CPageRoutes::Rows::OnRowDoubleClick(int row, int, bool) {
  if (row < 0 || row >= RowCount())
    return;
  m_owner.Select(m_which, row);
  m_owner.OnModify(m_which);
}

bool OpenRoutesPage(const WindowContext &context) {
  return OpenSettingsPageOnce<CPageRoutes>(context, context.Find<RoutesPageView>() != nullptr, "CPageRoutes",
                                           "OpenRoutesPage() the station's routes are not there");
}

} // namespace qel
