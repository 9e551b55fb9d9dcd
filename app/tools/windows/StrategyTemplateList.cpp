/*
 * Lists the strategy templates in two modal dialogs: one to edit, create, delete, copy and paste
 * them, one to pick the template to apply to an order. Both get the template manager from
 * StrategyTemplateDesk when they need it and show its templates through the same row control,
 * which keeps its selection by name across sorts. The manager dialog hands editing to the editor
 * windows and refills its list after a save. The apply dialog also offers the orders and lists a
 * template may track, and leaves its result in members that the kind's open function copies out
 * after an OK.
 */
#include "app/tools/windows/StrategyTemplateList.h"

#include <algorithm>
#include <cctype>

#include <fmt/format.h>
#include <fmt/printf.h>

#include "app/tools/strategy/StrategyApplyChoice.h"
#include "app/tools/strategy/StrategyTemplateManager.h"
#include "app/tools/windows/StrategyTemplateDesk.h"
#include "app/ui/context/DialogKinds.h"
#include "app/ui/context/WindowKinds.h"
#include "libdov/log/BugOut.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

namespace {

constexpr const char *kTemplateListSource = "StrategyTemplateList.cpp";
constexpr const char *kTemplateListCaption = "QEL";
// A row's name as the template manager is asked for it.
constexpr size_t kTemplateListNameLimit = 63;
constexpr uint32_t kTemplateListRefusal = plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal;

// Compares without regard to case. The sizes are compared first because std::equal reads as many
// characters of b as a has. The casts are needed because toupper is undefined for a negative char.
bool TemplateListSameName(const std::string &a, const std::string &b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}

// The rows of a template list that the hide-away flag lets through: with
// the flag set, only the templates whose author's branch is exactly ours.
bool TemplateListShownForBranch(StrategyTemplateManager &manager, StrategyTemplate &strategyTemplate,
                                const std::string &branch) {
  return !manager.GetHideAwayBranchStrategies() || StrategyAuthorBranch(strategyTemplate.GetAuthoredBy()) == branch;
}

// Every kind but max show gets the VWAP editor, so callers must turn kOther away first, as
// OnModify and OnPaste do.
const StrategyEditorKind &TemplateListEditorKind(StrategyTemplateKind kind) {
  return kind == StrategyTemplateKind::kMaxShow ? kMaxShowTemplateEditorKind : kVwapTemplateEditorKind;
}

} // namespace

// ---- the shared rules

StrategyTemplateKind KindOfTemplateClass(const std::string &className) {
  // The class name must match exactly, case included; whatever else comes is kOther, which the
  // manager dialog refuses to modify, copy or paste.
  if (className == "MaxShow")
    return StrategyTemplateKind::kMaxShow;
  if (className == "VWAP")
    return StrategyTemplateKind::kVwap;
  return StrategyTemplateKind::kOther;
}

// The part before the first underscore: "NYC_JOE" gives "NYC". Without an underscore, find returns
// npos and the whole text is the branch.
std::string StrategyAuthorBranch(const std::string &authoredBy) { return authoredBy.substr(0, authoredBy.find('_')); }

std::string StrategyThousands(int64_t value) {
  // The magnitude in unsigned: the lowest value has no positive twin.
  const uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  std::string digits = std::to_string(magnitude);
  // Works from the right, so that an inserted comma does not shift the places still to come.
  // -1234567 becomes "1234,567" at 4, then "1,234,567" at 1, and is returned as "(1,234,567)".
  // Three digits or fewer start at 0 or below and get no comma.
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
    digits.insert(static_cast<size_t>(at), ",");
  return value < 0 ? "(" + digits + ")" : digits;
}

std::string StrategyTrackableText(const StrategyTrackable &entry) {
  // The widths only pad: a longer branch, station or code is written in full. A parent order puts
  // its side, quantity, symbol and price before the same three fields.
  if (entry.kind != StrategyTrackable::Kind::kParent)
    return fmt::sprintf("%-4s %4s %2s", entry.branch, entry.station, entry.code);
  return fmt::sprintf("%s %s %s %s     %-4s %4s %2s", entry.side, StrategyThousands(entry.totalQuantity), entry.symbol,
                      entry.priceText, entry.branch, entry.station, entry.code);
}

// ---- the template list control

void StrategyTemplateRows::BuildColumns(const std::string &layoutName) {
  // Has to come first, since the columns are added to m_pLayout. Each dialog passes a layout name
  // of its own.
  EnableColumnLayout(layoutName);
  m_pLayout->AddColumn("File Name", 200, 2);
  m_pLayout->AddColumn("Type", 75, 0);
  m_pLayout->AddColumn("Desc", 215, 0);
  CreateColumns();
  // All three compare as text without regard to case.
  SetColumnTypes(std::vector<uint8_t>{1, 1, 1});
  m_bSortable = true;
  EnableFullRowSelect(1);
}

// The first row whose name matches without regard to case, or -1. The selection is found again
// this way after rows have moved.
int StrategyTemplateRows::FindName(const std::string &name) const {
  for (int row = 0; row < GetItemCount(); ++row)
    if (TemplateListSameName(GetItemText(row, kName), name))
      return row;
  return -1;
}

// Rebuilds the rows from the templates that pass the filter, and drops the selection. Names that
// differ only in case share one row: after "Open" and "OPEN" there is a single row "Open", with
// the type and description of the second.
void StrategyTemplateRows::Fill(StrategyTemplateManager &manager,
                                const std::function<bool(StrategyTemplate &)> &listed) {
  DeleteAllItems();
  for (const std::unique_ptr<StrategyTemplate> &each : manager.Templates()) {
    if (!listed(*each))
      continue;
    const std::string name = each->GetName();
    int row = FindName(name);
    if (row < 0)
      row = InsertItem(GetItemCount(), name);
    SetItemText(row, kType, each->GetClassName());
    SetItemText(row, kDesc, each->GetDescription());
  }
}

// Puts freshly filled rows back into the sort order the user had chosen, by replaying a header
// click. Without a valid sort column the rows keep the order they were filled in.
void StrategyTemplateRows::Resort() {
  if (m_nSortColumn < 0 || m_nSortColumn >= GetColumnCount())
    return;
  // A click on the sort column turns its direction: turned first, the
  // click sorts in the direction the list had.
  m_bSortAscending = m_bSortAscending ? 0 : 1;
  // Taken before the sort, because the row number may belong to another template afterwards.
  const std::string name = SelectedName();
  OnHeaderClick(m_nSortColumn, 0);
  m_selected = name.empty() ? -1 : FindName(name);
}

// A row outside the list clears the selection. The list is told only when the selection really
// changed.
void StrategyTemplateRows::Select(int row) {
  const int before = m_selected;
  m_selected = row >= 0 && row < GetItemCount() ? row : -1;
  if (before != m_selected)
    NotifyReset();
}

std::string StrategyTemplateRows::SelectedName() const {
  return m_selected >= 0 && m_selected < GetItemCount() ? GetItemText(m_selected, kName) : std::string();
}

void StrategyTemplateRows::OnRowPress(int row, bool left, unsigned) {
  if (!left)
    return;
  // A press outside the rows clears the selection, and onSelect is still called, so the apply
  // dialog can hide its tracking controls.
  Select(row);
  if (onSelect)
    onSelect();
}

void StrategyTemplateRows::OnRowDoubleClick(int row, int, bool) {
  Select(row);
  // A double click outside the rows selects nothing and must not start the action.
  if (m_selected >= 0 && onDoubleClick)
    onDoubleClick();
}

void StrategyTemplateRows::OnListEvent(const plat::ListEvent &event) {
  // A sort moves the rows: the selection follows its name.
  const std::string name = SelectedName();
  CListCtrlEx::OnListEvent(event);
  m_selected = name.empty() ? -1 : FindName(name);
}

void StrategyTemplateRows::DeleteAllItems() {
  // Cleared first, so that the selection cannot point at a row that is no longer there.
  m_selected = -1;
  CListCtrlEx::DeleteAllItems();
}

plat::CellLook StrategyTemplateRows::CellLookOf(int row, int column) const {
  // Starts from the base look and replaces only the two colours, in each column of the selected
  // row.
  plat::CellLook look = CListCtrlEx::CellLookOf(row, column);
  if (row == m_selected) {
    look.back = plat::kSelectionBack;
    look.text = plat::kSelectionText;
  }
  return look;
}

// ---- the strategy manager

const plat::DialogTemplate &CStrategyManager::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "Strategy Manager";
    t.cx = 436;
    t.cy = 214;
    t.controls = {
        Ctl(kList, ControlKind::kListView, "", 7, 7, 340, 184),
        Ctl(-1, ControlKind::kStatic, "Templates:", 7, 196, 40, 8),
        Ctl(kCount, ControlKind::kStatic, "", 48, 196, 40, 8),
        Ctl(kModify, ControlKind::kButton, "&Modify", 356, 7, 72, 14),
        Ctl(kDelete, ControlKind::kButton, "&Delete", 356, 25, 72, 14),
        Ctl(kRefresh, ControlKind::kButton, "&Refresh", 356, 43, 72, 14),
        Ctl(kCreateMaxShow, ControlKind::kButton, "Create Ma&x Show", 356, 67, 72, 14),
        Ctl(kCreateGoAlong, ControlKind::kButton, "Create &Go Along", 356, 85, 72, 14),
        Ctl(kCopy, ControlKind::kButton, "C&opy", 356, 109, 72, 14),
        Ctl(kPaste, ControlKind::kButton, "&Paste", 356, 127, 72, 14),
        Ctl(kHideAway, ControlKind::kCheck, "Hide Away Branch Strategies", 356, 151, 76, 18, plat::kCsMultiline),
        Ctl(plat::kIdCancel, ControlKind::kButton, "&Close", 356, 177, 72, 14),
    };
    return t;
  }();
  return tmpl;
}

CStrategyManager::CStrategyManager(plat::WindowServices &services, StrategyTemplateDesk &desk)
    : CDialogModel(services, Template()), m_desk(desk), m_list(services) {
  OnCommand(kModify, [this] { OnModify(); });
  OnCommand(kDelete, [this] { OnDelete(); });
  OnCommand(kRefresh, [this] { OnRefresh(); });
  OnCommand(kCreateMaxShow, [this] { OnCreate(StrategyTemplateKind::kMaxShow); });
  // The "Go Along" button creates a template of the VWAP kind.
  OnCommand(kCreateGoAlong, [this] { OnCreate(StrategyTemplateKind::kVwap); });
  OnCommand(kCopy, [this] { OnCopy(); });
  OnCommand(kPaste, [this] { OnPaste(); });
  OnCommand(kHideAway, [this] { OnHideAway(); });
  // A double click does the same as the Modify button.
  m_list.onDoubleClick = [this] { OnModify(); };
}

CStrategyManager::~CStrategyManager() {
  // The held copy's properties are cleared before it is deleted, as in OnCopy and OnPaste.
  if (m_pCopiedTemplate)
    m_pCopiedTemplate->m_Properties.Clear();
}

bool CStrategyManager::OnInitDialog() {
  CDialogModel::OnInitDialog();
  plat::ControlSurface &s = Surface();
  StrategyTemplateManager *manager = m_desk.TemplateManager();
  s.SetCheck(kHideAway, manager && manager->GetHideAwayBranchStrategies() ? plat::kBstChecked : plat::kBstUnchecked);
  // A trader limited to the own accounts does not see the check box, but the manager's flag still
  // filters the rows.
  if (!m_desk.CanTradeAnyAccount())
    s.Show(kHideAway, false);
  m_list.SetParent(GetSafeHwnd());
  // The columns have to exist before FillTemplateList writes the cells.
  m_list.BuildColumns("CStrategyManager");
  s.AttachList(kList, &m_list);
  FillTemplateList();
  return true;
}

// Run after each action that may have changed the templates. Without a template manager the list
// is emptied and the count reads 0. The sort comes last because Fill adds rows in the manager's
// order.
void CStrategyManager::FillTemplateList() {
  StrategyTemplateManager *manager = m_desk.TemplateManager();
  if (!manager) {
    m_list.DeleteAllItems();
  } else {
    const std::string branch = m_desk.BranchCode();
    m_list.Fill(*manager, [&](StrategyTemplate &each) { return TemplateListShownForBranch(*manager, each, branch); });
  }
  Surface().SetText(kCount, std::to_string(m_list.GetItemCount()));
  m_list.Resort();
}

void CStrategyManager::Refused(const char *text) { MessageBox(text, kTemplateListCaption, kTemplateListRefusal); }

// The selected row holds only a name, so the template is looked up afresh each time. Null when
// there is no selection, no manager or no such template. The manager owns the result.
StrategyTemplate *CStrategyManager::FindSelected() {
  StrategyTemplateManager *manager = m_desk.TemplateManager();
  const std::string name = m_list.SelectedName();
  if (!manager || m_list.Selected() < 0)
    return nullptr;
  return manager->FindTemplate(name.substr(0, kTemplateListNameLimit));
}

// True only when the editor ran and ended with OK. A missing editor window is logged and then
// counts as a cancel, so callers leave the list as it is.
bool CStrategyManager::RunEditor(StrategyTemplateKind kind, const std::string &name,
                                 std::unique_ptr<StrategyTemplate> *pasted) {
  const WindowAnswer<std::string> result =
      m_desk.OpenEditor(TemplateListEditorKind(kind), StrategyEditorRequest{.name = name, .pasted = pasted});
  if (!result.opened)
    BugOutLog(1, kTemplateListSource, __LINE__, "CStrategyManager: the station has no %s window",
              TemplateListEditorKind(kind).text);
  return result.opened && result.code == plat::kIdOk;
}

void CStrategyManager::OnModify() {
  StrategyTemplate *found = FindSelected();
  if (!found) {
    Refused(kSelectForModify);
    return;
  }
  const StrategyTemplateKind kind = KindOfTemplateClass(found->GetClassName());
  if (kind == StrategyTemplateKind::kOther) {
    Refused(kUnknownModify);
    return;
  }
  if (RunEditor(kind, found->GetName(), nullptr))
    FillTemplateList();
}

void CStrategyManager::OnCreate(StrategyTemplateKind kind) {
  // The empty name tells the editor to start a new template.
  if (RunEditor(kind, "", nullptr))
    FillTemplateList();
}

void CStrategyManager::OnDelete() {
  // Only a missing selection is refused. If the row's template has already left the manager, there
  // is nothing to delete and the refill simply removes the row.
  if (m_list.Selected() < 0) {
    Refused(kSelectForDelete);
    return;
  }
  // At once and without a question; a failed file deletion is the
  // manager's to log.
  if (StrategyTemplate *found = FindSelected())
    static_cast<void>(m_desk.TemplateManager()->RemoveAndDeleteFile(*found, nullptr));
  FillTemplateList();
}

void CStrategyManager::OnRefresh() {
  // Loads the templates again before the list is rebuilt, so the rows reflect what the manager now
  // holds.
  if (StrategyTemplateManager *manager = m_desk.TemplateManager())
    manager->LoadAllTemplates();
  FillTemplateList();
}

void CStrategyManager::OnHideAway() {
  // Loading the templates again refreshes every picker, which may come
  // back here.
  if (m_hideAwayRunning)
    return;
  m_hideAwayRunning = true;
  if (StrategyTemplateManager *manager = m_desk.TemplateManager()) {
    // The flag is set before the reload and the refill, since TemplateListShownForBranch reads it
    // for each row.
    manager->SetHideAwayBranchStrategies(Surface().GetCheck(kHideAway) == plat::kBstChecked);
    manager->LoadAllTemplates();
  }
  FillTemplateList();
  m_hideAwayRunning = false;
}

void CStrategyManager::OnCopy() {
  StrategyTemplate *source = FindSelected();
  if (!source) {
    Refused(kSelectForCopy);
    return;
  }
  // The earlier copy goes before the new one is made, so after a refusal in the switch below there
  // is nothing to paste.
  if (m_pCopiedTemplate) {
    m_pCopiedTemplate->m_Properties.Clear();
    m_pCopiedTemplate.reset();
  }
  StrategyTemplateManager *manager = m_desk.TemplateManager();
  std::unique_ptr<StrategyTemplate> copy;
  switch (KindOfTemplateClass(source->GetClassName())) {
  // The copy must be of the source's own class, because OnPaste picks the editor by the copy's
  // class name.
  case StrategyTemplateKind::kMaxShow:
    copy = std::make_unique<StrategyTemplate_MaxShow>(manager);
    break;
  case StrategyTemplateKind::kVwap:
    copy = std::make_unique<StrategyTemplate_VWAP>(manager);
    break;
  case StrategyTemplateKind::kOther:
    Refused(kUnknownCopy);
    return;
  }
  copy->SetAuthoredBy(m_desk.BranchCode() + "_" + m_desk.TraderId());
  // Every setting of the source, its name and author included.
  source->m_Properties.CopyInto(copy->m_Properties);
  // Held only once it is complete. It belongs to this dialog until an editor's save takes it.
  m_pCopiedTemplate = std::move(copy);
}

void CStrategyManager::OnPaste() {
  if (!m_pCopiedTemplate) {
    Refused(kNothingToPaste);
    return;
  }
  // The user names the copy in the editor. The empty name is no name a
  // template may be saved under, so it is written past the name rule.
  m_pCopiedTemplate->SetTextProperty("$$Name", "");
  const StrategyTemplateKind kind = KindOfTemplateClass(m_pCopiedTemplate->GetClassName());
  if (kind == StrategyTemplateKind::kOther) {
    Refused(kUnknownPaste);
    return;
  }
  // A save hands the copy to the manager (the held pointer is then empty),
  // also when its file could not be written; a cancel leaves it here.
  const bool saved = RunEditor(kind, "", &m_pCopiedTemplate);
  // After a save the held pointer ends up empty either way, so another paste needs a new copy
  // first. After a cancel the copy stays and can be pasted again.
  if (saved) {
    FillTemplateList();
    if (m_pCopiedTemplate) {
      m_pCopiedTemplate->m_Properties.Clear();
      m_pCopiedTemplate.reset();
    }
  }
}

// ---- the apply dialog

const plat::DialogTemplate &CStrategyTemplateApply::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "Apply Strategy Template";
    t.cx = 360;
    t.cy = 226;
    t.controls = {
        Ctl(kList, ControlKind::kListView, "", 7, 7, 346, 140),
        Ctl(kTrackGroup, ControlKind::kGroup, "Conditional Order / Ratio Fill", 7, 152, 346, 32),
        Ctl(kTrackList, ControlKind::kDropList, "", 14, 164, 332, 120, plat::kCsVScroll),
        Ctl(plat::kIdOk, ControlKind::kButton, "&OK", 118, 200, 56, 14, plat::kCsDefault),
        Ctl(plat::kIdCancel, ControlKind::kButton, "&Cancel", 186, 200, 56, 14),
    };
    return t;
  }();
  return tmpl;
}

CStrategyTemplateApply::CStrategyTemplateApply(plat::WindowServices &services, StrategyTemplateDesk &desk,
                                               StrategyApplySources &sources, const std::vector<std::string> *drivers)
    : CDialogModel(services, Template()), m_desk(desk), m_sources(sources), m_list(services) {
  // A null pointer and an empty list differ: without a list no parent order is filtered by its
  // code, while an empty list filters out every parent.
  if (drivers)
    m_drivers = *drivers;
  m_list.onSelect = [this] { OnTemplateClicked(); };
  m_list.onDoubleClick = [this] { OnOK(); };
}

bool CStrategyTemplateApply::OnInitDialog() {
  CDialogModel::OnInitDialog();
  plat::ControlSurface &s = Surface();
  m_list.SetParent(GetSafeHwnd());
  m_list.BuildColumns("CStrategyApply");
  s.AttachList(kList, &m_list);
  if (StrategyTemplateManager *manager = m_desk.TemplateManager()) {
    // A market order cannot be worked by showing part of it at a price.
    const bool market = m_sources.SelectionHasMarketOrder();
    const std::string branch = m_desk.BranchCode();
    // Market orders hide the max show templates; the hide-away rule then applies to the rest.
    m_list.Fill(*manager, [&](StrategyTemplate &each) {
      if (market && KindOfTemplateClass(each.GetClassName()) == StrategyTemplateKind::kMaxShow)
        return false;
      return TemplateListShownForBranch(*manager, each, branch);
    });
  }
  const bool anyAccount = m_desk.CanTradeAnyAccount();
  int current = -1;
  // Kept in step with the drop list: the entry at index i of the list is m_offered[i], which OnOK
  // relies on. An entry that is skipped must be left out of both.
  m_offered.clear();
  s.ResetContent(kTrackList);
  for (StrategyTrackable &entry : m_sources.Trackables(m_drivers ? *m_drivers : std::vector<std::string>{})) {
    // Entries of another branch are offered only to a trader who may trade beyond the own
    // accounts.
    if (!m_desk.IsMyBranch(entry.branch) && !anyAccount)
      continue;
    if (entry.kind == StrategyTrackable::Kind::kParent) {
      // Only a parent with quantity still open can be followed: 1000 in total with 200 cancelled
      // and 800 executed leaves 0 and is skipped, with 300 executed it leaves 500 and goes on to
      // the driver check.
      if (entry.totalQuantity - entry.cancelledQuantity - entry.executedQuantity <= 0)
        continue;
      // A parent is followed as a driver order: only those the document
      // keeps as drivers can be found again when the strategy starts.
      if (m_drivers && std::find(m_drivers->begin(), m_drivers->end(), entry.code) == m_drivers->end())
        continue;
    }
    const int index = s.AddString(kTrackList, StrategyTrackableText(entry));
    // A parent order is never preselected. If several other entries are current, the last one
    // wins.
    if (entry.current && entry.kind != StrategyTrackable::Kind::kParent)
      current = index;
    // Moved from, so the entry's text and flags have to be read before this.
    m_offered.push_back(std::move(entry));
  }
  if (current >= 0)
    s.SetCurSel(kTrackList, current);
  // Filled but hidden until OnTemplateClicked finds that the chosen template tracks something.
  s.Show(kTrackGroup, false);
  s.Show(kTrackList, false);
  return true;
}

// True only for a VWAP template whose "TrackLizt" property is a yes. Null is accepted and gives
// false, so a lookup can be passed in directly.
bool CStrategyTemplateApply::TracksList(StrategyTemplate *strategyTemplate) const {
  return strategyTemplate && KindOfTemplateClass(strategyTemplate->GetClassName()) == StrategyTemplateKind::kVwap &&
         IsYes(strategyTemplate->m_Properties.GetProperty("TrackLizt"));
}

// Shows the tracking controls for a template that tracks and hides them for one that does not, or
// when the selection is empty.
void CStrategyTemplateApply::OnTemplateClicked() {
  StrategyTemplateManager *manager = m_desk.TemplateManager();
  const std::string name = m_list.SelectedName();
  const bool tracks = manager && !name.empty() && TracksList(manager->FindTemplate(name));
  Surface().Show(kTrackGroup, tracks);
  Surface().Show(kTrackList, tracks);
}

void CStrategyTemplateApply::Refused(const char *text) { MessageBox(text, kTemplateListCaption, kTemplateListRefusal); }

void CStrategyTemplateApply::OnOK() {
  // Clears what an earlier, refused press may have left. The dialog stays open after a refusal, so
  // OK can be pressed more than once.
  m_pChosenTemplate = nullptr;
  m_TrackedId.reset();
  m_TracksCollection = false;
  if (m_list.Selected() < 0) {
    Refused(kSelectTemplate);
    return;
  }
  const std::string name = m_list.SelectedName().substr(0, kTemplateListNameLimit);
  StrategyTemplateManager *manager = m_desk.TemplateManager();
  m_pChosenTemplate = manager ? manager->FindTemplate(name) : nullptr;
  // A template that tracks nothing needs no pick from the drop list; the dialog ends with no
  // tracked id.
  if (!TracksList(m_pChosenTemplate)) {
    EndDialog(plat::kIdOk);
    return;
  }
  plat::ControlSurface &s = Surface();
  const int picked = s.GetCurSel(kTrackList);
  // Nothing is picked when no entry was current and the user chose none; the index would then be
  // negative.
  if (picked < 0 || picked >= static_cast<int>(m_offered.size())) {
    Refused(kSelectTrackList);
    return;
  }
  BugOutLog(4, kTemplateListSource, __LINE__, "CStrategyTemplateApply::OnBnClickedOk[%s]() setText=%s", name.c_str(),
            s.GetItemText(kTrackList, picked).c_str());
  const StrategyTrackable &entry = m_offered[static_cast<size_t>(picked)];
  // The id is asked for only now, for the one entry picked. If it cannot be had, the dialog stays
  // open for another choice.
  std::optional<std::string> id = m_sources.TrackedId(entry);
  if (!id) {
    Refused(kNoTrackObject);
    return;
  }
  m_TrackedId = std::move(id);
  // Tells the reader of the id whether it names a parent order (false) or one of the other entries
  // (true).
  m_TracksCollection = entry.kind != StrategyTrackable::Kind::kParent;
  EndDialog(plat::kIdOk);
}

// ---- the kinds

namespace {

// The answer says opened even after a cancel; the dialog's code tells how it ended. The view
// fetched here without a check is the one named in the kind's needs.
WindowAnswer<> RunStrategyManagerDialog(WindowContext &context, const NoWindowRecord &) {
  CStrategyManager dialog(context.services, *context.Find<StrategyTemplateDesk>());
  return {.opened = true, .code = dialog.DoModal(context.owner)};
}

WindowAnswer<StrategyApplyChoice> RunStrategyApplyDialog(WindowContext &context,
                                                         const std::optional<std::vector<std::string>> &drivers) {
  // An absent driver list is passed as null, which the dialog treats differently from an empty
  // one.
  CStrategyTemplateApply dialog(context.services, *context.Find<StrategyTemplateDesk>(),
                                *context.Find<StrategyApplySources>(), drivers ? &*drivers : nullptr);
  const int code = dialog.DoModal(context.owner);
  StrategyApplyChoice choice;
  choice.ok = code == plat::kIdOk;
  // The members may hold a half-made choice after a cancel, so they are read only after OK. They
  // are copied out before the dialog goes out of scope; the template itself stays the manager's.
  if (choice.ok) {
    choice.strategyTemplate = dialog.m_pChosenTemplate;
    choice.driver = dialog.m_TrackedId;
    choice.tracksCollection = dialog.m_TracksCollection;
  }
  return {.opened = true, .code = code, .output = choice};
}

} // namespace

// Each kind names in its needs the views its open function dereferences, so a view added to one of
// those functions must be added here too.
void RegisterStrategyTemplateListWindows(WindowKinds &kinds) {
  kinds.Add(kStrategyManagerKind, {.open = &RunStrategyManagerDialog, .needs = NeedsViews<StrategyTemplateDesk>()});
  kinds.Add(kStrategyTemplateApplyKind,
            {.open = &RunStrategyApplyDialog, .needs = NeedsViews<StrategyTemplateDesk, StrategyApplySources>()});
}

} // namespace qel
