/*
 * Moves template names between two sorted sets and redraws both list boxes from them, so the sets
 * and not the controls hold the state. Opening the dialog fills the available set from the store,
 * and the buttons and double clicks move names across. OK looks up each selected name in the store
 * again and hands back shared pointers, which keep the templates alive for the caller.
 */
#include "app/tools/windows/BasketTemplateSelect.h"

#include <algorithm>

#include "app/tools/baskets/BasketTemplate.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

CBasketTemplateSelect::CBasketTemplateSelect(plat::WindowServices &services, const BasketTemplateStore *store)
    : CDialogModel(services, Template()), m_store(store) {
  m_pin.Attach(*this, kPin);
  m_availableClicks.Attach(*this, kAvailable);
  m_selectedClicks.Attach(*this, kSelected);
  OnCommand(kAdd, [this] { OnAdd(); });
  OnCommand(kRemove, [this] { OnRemove(); });
  OnCommand(kAddAll, [this] { OnAddAll(); });
  OnCommand(kRemoveAll, [this] { OnRemoveAll(); });
}

bool CBasketTemplateSelect::DoubleClickedList::OnLButtonDblClk() {
  // A double click runs the same handler as the ">" or "<" button, so it moves every chosen line
  // of that list.
  m_list == kAvailable ? m_owner.OnAdd() : m_owner.OnRemove();
  return true;
}

bool CBasketTemplateSelect::OnInitDialog() {
  CDialogModel::OnInitDialog();
  m_title = Surface().GetTitle();
  // Both sets are emptied so that opening the dialog again does not show the moves of an earlier
  // run.
  m_available.clear();
  m_selected.clear();
  if (m_store)
    for (const auto &[name, basketTemplate] : m_store->Templates())
      if (basketTemplate && !basketTemplate->m_underlying.empty())
        m_available.insert(name);
  ShowLists();
  return true;
}

void CBasketTemplateSelect::ShowLists() {
  plat::ControlSurface &s = Surface();
  for (const auto &[list, names] : {std::pair{int(kAvailable), &m_available}, std::pair{int(kSelected), &m_selected}}) {
    s.ResetContent(list);
    for (const std::string &name : *names)
      s.AddString(list, name);
  }
}

bool CBasketTemplateSelect::MoveToSelected(const std::string &name) {
  // The insert itself tells whether the name is new. A repeated name returns false and leaves the
  // available set alone; the name need not have been available.
  if (!m_selected.insert(name).second)
    return false;
  m_available.erase(name);
  return true;
}

void CBasketTemplateSelect::MoveToAvailable(const std::string &name) {
  if (m_selected.erase(name) != 0)
    m_available.insert(name);
}

std::vector<std::string> CBasketTemplateSelect::ChosenLast(int list, const char *none) {
  plat::ControlSurface &s = Surface();
  const std::vector<int> chosen = s.GetSelItems(list);
  if (chosen.empty()) {
    MessageBox(none, m_title, plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
    s.SetFocus(list);
    return {};
  }
  std::vector<std::string> names;
  // Texts are copied out before anything moves, because ShowLists rebuilds the lists and the line
  // numbers would no longer fit.
  for (auto it = chosen.rbegin(); it != chosen.rend(); ++it)
    names.push_back(s.GetItemText(list, *it));
  return names;
}

void CBasketTemplateSelect::OnAdd() {
  const std::vector<std::string> names = ChosenLast(kAvailable, kChooseAvailable);
  if (names.empty())
    return;
  for (const std::string &name : names)
    MoveToSelected(name);
  ShowLists();
}

void CBasketTemplateSelect::OnRemove() {
  const std::vector<std::string> names = ChosenLast(kSelected, kChooseSelected);
  if (names.empty())
    return;
  for (const std::string &name : names)
    MoveToAvailable(name);
  ShowLists();
}

void CBasketTemplateSelect::OnAddAll() {
  // From the last name on; a name that will not move ends the walk, so the
  // loop cannot turn for ever on it.
  while (!m_available.empty() && MoveToSelected(*m_available.rbegin())) {
  }
  ShowLists();
}

void CBasketTemplateSelect::OnRemoveAll() {
  // Works on a copy, since MoveToAvailable erases from m_selected during the walk.
  const std::vector<std::string> names(m_selected.rbegin(), m_selected.rend());
  for (const std::string &name : names)
    MoveToAvailable(name);
  ShowLists();
}

void CBasketTemplateSelect::OnOK() {
  // Cleared first so that a second OK does not append to an earlier result. Duplicates are then
  // found by pointer, so two names leading to one template object give one entry.
  m_result.clear();
  // A template taken out of the store while the dialog was open is left out
  // without a word.
  if (m_store)
    for (const std::string &name : m_selected)
      if (std::shared_ptr<const BasketTemplate> found = m_store->Find(name))
        if (std::find(m_result.begin(), m_result.end(), found) == m_result.end())
          m_result.push_back(std::move(found));
  EndDialog(plat::kIdOk);
}

} // namespace qel
