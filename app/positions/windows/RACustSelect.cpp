/*
 * Keeps the names still on offer in two sets and the chosen ones in a vector, with the same
 * choices held as one blank-separated text that the caller reads after OK. Buttons, double clicks
 * and Enter all end in OnAdd or OnRemove, which change those members through AddToSelection and
 * RemoveFromSelection and then have ShowLists rebuild the controls from them. The controls are
 * never the record: rows are read just to learn which names the user marked. OnInitDialog fills
 * the sets from the view, and OnOK trims the text and ends the dialog.
 */
#include "app/positions/windows/RACustSelect.h"

#include <algorithm>

#include "app/foundation/TextUtil.h"
#include "app/positions/windows/CustPandLSelectEx.h"
#include "app/positions/windows/RiskReportDlg.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

// The prefix in the name is the one thing that tells a group from an account. Adding and removing
// both ask here, so a listed name returns to the set it was taken from.
bool RACustSelectIsGroup(const std::string &name) {
  return name.find(CRACustSelect::kGroupPrefix) != std::string::npos;
}

constexpr uint32_t kRACustSelectBox = plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal;

} // namespace

// The layout is borrowed from CCustPandLSelectEx's template. Double clicks on either available
// list add, and those on the selected list remove.
CRACustSelect::CRACustSelect(plat::WindowServices &services, RiskAnalysisView &view, bool tarv6)
    : CDialogModel(services, CCustPandLSelectEx::Template()), m_view(view), m_tarv6(tarv6) {
  m_accountClicks.Attach(*this, kAccounts);
  m_groupClicks.Attach(*this, kGroups);
  m_selectedClicks.Attach(*this, kSelected);
  OnCommand(kAdd, [this] { OnAdd(); });
  OnCommand(kRemove, [this] { OnRemove(); });
  OnCommand(kAddAll, [this] { OnAddAll(); });
  OnCommand(kRemoveAll, [this] { OnRemoveAll(); });
  OnCommand(
      kTab, [this] { OnSelChangeTab(); }, plat::kCbnSelChange);
  OnCommand(
      kFilter, [this] { OnFilterChange(); }, plat::kEnChange);
}

bool CRACustSelect::OnInitDialog() {
  CDialogModel::OnInitDialog();
  plat::ControlSurface &s = Surface();
  s.ResetContent(kTab);
  s.AddString(kTab, "Individual");
  s.AddString(kTab, "Group");
  s.SetCurSel(kTab, 0);
  s.SetTitle(m_tarv6 ? "Tarv6 Risk Analysis Customer Selection" : "QEL Risk Analysis Customer Selection");
  const std::vector<std::string> accounts = m_view.RiskCandidateAccounts();
  // The set drops duplicates and sorts the names, which fixes the row order and lets a name be
  // erased by value.
  m_accounts = std::set<std::string>(accounts.begin(), accounts.end());
  const std::vector<std::string> groups = m_view.RiskCandidateGroups();
  m_groups = std::set<std::string>(groups.begin(), groups.end());
  m_view.ForgetRiskCustomerList();
  s.Show(kPin, false);
  // Must agree with the tab row set above, since ShownList picks the list to read from this
  // number.
  m_tab = 0;
  ShowLists();
  s.Show(kAccounts, true);
  s.Show(kGroups, false);
  return true;
}

// Rebuilds all three lists, the hidden one too, so marked rows are lost. Callers therefore collect
// the names they need before calling it.
void CRACustSelect::ShowLists() {
  plat::ControlSurface &s = Surface();
  const std::pair<int, const std::set<std::string> *> lists[] = {{kAccounts, &m_accounts}, {kGroups, &m_groups}};
  for (const auto &[id, names] : lists) {
    s.ResetContent(id);
    for (const std::string &name : *names)
      s.AddString(id, name);
  }
  // A sorted copy is shown; m_selected itself stays in the order of choosing, the order
  // m_selection is written in.
  std::vector<std::string> selected = m_selected;
  std::sort(selected.begin(), selected.end());
  s.ResetContent(kSelected);
  for (const std::string &name : selected)
    s.AddString(kSelected, name);
}

// Refuses, changing nothing, a name that differs from a chosen one in case alone: with "ab"
// chosen, "AB" returns false. It does not redraw; the caller runs ShowLists.
bool CRACustSelect::AddToSelection(const std::string &name) {
  const std::string upper = UpperCopy(name);
  for (const std::string &chosen : m_selected)
    if (UpperCopy(chosen) == upper)
      return false;
  // The erase from the available set has to stay last, because OnAddAll passes a reference to that
  // set's own element. It matches by exact case, so adding "ab" leaves a listed "AB" where it is.
  m_selected.push_back(name);
  m_selection += name + " ";
  (RACustSelectIsGroup(name) ? m_groups : m_accounts).erase(name);
  return true;
}

void CRACustSelect::RemoveFromSelection(const std::string &name) {
  // Found by exact case, unlike the check on adding; an unknown name is ignored.
  const auto found = std::find(m_selected.begin(), m_selected.end(), name);
  if (found == m_selected.end())
    return;
  m_selected.erase(found);
  // The extra character is the blank written after each name: taking "AB" out of "AB GROUP-XYZ "
  // erases three characters and leaves "GROUP-XYZ ".
  if (const int at = CCustPandLSelectEx::FindWord(name, m_selection); at >= 0)
    m_selection.erase(static_cast<size_t>(at), name.size() + 1);
  (RACustSelectIsGroup(name) ? m_groups : m_accounts).insert(name);
}

std::vector<std::string> CRACustSelect::ChosenFromLast(int list, const char *none) {
  plat::ControlSurface &s = Surface();
  const std::vector<int> rows = s.GetSelItems(list);
  if (rows.empty()) {
    MessageBox(none, "", kRACustSelectBox);
    s.SetFocus(list);
    return {};
  }
  // Copies the texts, so the lists may be rebuilt while the caller still walks the names.
  std::vector<std::string> names;
  for (auto row = rows.rbegin(); row != rows.rend(); ++row)
    names.push_back(s.GetItemText(list, *row));
  return names;
}

void CRACustSelect::OnAdd() {
  // A refused duplicate is skipped and the remaining names are still added, whereas OnAddAll stops
  // at the first refusal.
  for (const std::string &name : ChosenFromLast(ShownList(), "Please Make a Selection from the List"))
    AddToSelection(name);
  ShowLists();
}

void CRACustSelect::OnRemove() {
  for (const std::string &name : ChosenFromLast(kSelected, "Please Select a Customer from the List"))
    RemoveFromSelection(name);
  ShowLists();
}

void CRACustSelect::OnAddAll() {
  // From the last entry up, until the list is empty or a name was chosen
  // already; the names after that one stay.
  const std::set<std::string> &shown = m_tab == 1 ? m_groups : m_accounts;
  // Each added name leaves the set, so rbegin moves on: AAB, AB and ABC give "ABC AB AAB ".
  while (!shown.empty() && AddToSelection(*shown.rbegin())) {
  }
  ShowLists();
}

void CRACustSelect::OnRemoveAll() {
  while (!m_selected.empty())
    RemoveFromSelection(m_selected.back());
  ShowLists();
}

void CRACustSelect::OnSelChangeTab() {
  plat::ControlSurface &s = Surface();
  // Any value but 1, also that of no row, counts as the accounts tab here and in ShownList.
  m_tab = s.GetCurSel(kTab);
  s.Show(kGroups, m_tab == 1);
  s.Show(kAccounts, m_tab != 1);
}

void CRACustSelect::OnFilterChange() {
  plat::ControlSurface &s = Surface();
  const int list = ShownList();
  // Cleared first, so a text that matches nothing leaves no row marked. An empty filter matches
  // the first row, as every name begins with it.
  s.SetCurSel(list, -1);
  const std::string typed = UpperCopy(s.GetText(kFilter));
  for (int row = 0; row < s.GetCount(list); ++row)
    if (UpperCopy(s.GetItemText(list, row)).rfind(typed, 0) == 0) {
      s.SetCurSel(list, row);
      return;
    }
}

// Enter adds or removes according to the control with the focus. With no marked row there, or an
// empty filter, the key goes on to the base class.
bool CRACustSelect::PreTranslateMessage(const plat::KeyMessage &message) {
  if (message.message == plat::kWmKeyDown && message.virtual_key == plat::kVkReturn) {
    plat::ControlSurface &s = Surface();
    const int focus = message.control_id;
    const bool add = ((focus == kAccounts || focus == kGroups) && !s.GetSelItems(focus).empty()) ||
                     (focus == kFilter && !s.GetText(kFilter).empty());
    if (add) {
      OnAdd();
      return true;
    }
    if (focus == kSelected && !s.GetSelItems(kSelected).empty()) {
      OnRemove();
      return true;
    }
  }
  return CDialogModel::PreTranslateMessage(message);
}

void CRACustSelect::OnOK() {
  if (m_selection.empty())
    return;
  // Trimmed only once it is taken: a refused text stays as chosen, so the
  // next name added is not glued to the last one.
  const std::string trimmed = TrimmedCopy(m_selection);
  // A blank that survives trimming means a second name: "AB GROUP-XYZ" is refused, "GROUP-XYZ"
  // passes.
  if (m_tarv6 && trimmed.find(' ') != std::string::npos) {
    MessageBox("You can only select one customer", "", kRACustSelectBox);
    return;
  }
  m_selection = trimmed;
  EndDialog(plat::kIdOk);
}

} // namespace qel
