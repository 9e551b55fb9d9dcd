/*
 * Holds the rows behind a two-column override list and the index of the chosen one, and reads
 * plain list boxes through two free functions. Each change of the rows or of the choice ends in
 * NotifyReset, so that a list showing them can follow. m_chosen is either -1, for no choice, or a
 * valid index into m_rows.
 */
#include "app/ui/windows/SymbolOverrideList.h"

#include <algorithm>

#include "app/foundation/TextUtil.h"
#include "platform/ui/kernel/ControlSurface.h"

namespace qel {

SymbolOverrideList::SymbolOverrideList(std::string valueTitle)
    : m_columns{{"Stock", 60, plat::ColumnAlign::kCenter, false},
                {std::move(valueTitle), 80, plat::ColumnAlign::kCenter, false}} {}

void SymbolOverrideList::SetRows(std::vector<SymbolOverride> rows) {
  m_rows = std::move(rows);
  m_chosen = -1;
  NotifyReset();
}

bool SymbolOverrideList::AddIfNew(const std::string &symbol, const std::string &value) {
  // Case is ignored only for the comparison: with "abc" listed, "ABC" gives false, and the listed
  // row keeps its spelling and value.
  const std::string upper = UpperCopy(symbol);
  if (std::any_of(m_rows.begin(), m_rows.end(),
                  [&upper](const SymbolOverride &row) { return UpperCopy(row.first) == upper; }))
    return false;
  m_rows.emplace_back(symbol, value);
  NotifyReset();
  return true;
}

bool SymbolOverrideList::DeleteChosen() {
  if (m_chosen < 0 || m_chosen >= RowCount())
    return false;
  m_rows.erase(m_rows.begin() + m_chosen);
  // The old index would now name the following row, or none, so the choice is dropped.
  m_chosen = -1;
  NotifyReset();
  return true;
}

void SymbolOverrideList::Clear() {
  m_rows.clear();
  m_chosen = -1;
  NotifyReset();
}

std::string SymbolOverrideList::CellText(int row, int column) const {
  if (row < 0 || row >= RowCount())
    return {};
  const SymbolOverride &entry = m_rows[static_cast<size_t>(row)];
  return column == 0 ? entry.first : column == 1 ? entry.second : std::string();
}

plat::CellLook SymbolOverrideList::CellLookOf(int row, int) const {
  // Without the first test a row of -1 would match the -1 that means no choice.
  if (row >= 0 && row == m_chosen)
    return {.text = plat::kSelectionText, .back = plat::kSelectionBack};
  return {};
}

void SymbolOverrideList::OnRowPress(int row, bool, unsigned) {
  m_chosen = row >= 0 && row < RowCount() ? row : -1;
  NotifyReset();
}

std::vector<std::string> ListBoxItems(const plat::ControlSurface &surface, int list) {
  std::vector<std::string> items;
  for (int i = 0; i < surface.GetCount(list); ++i)
    items.push_back(surface.GetItemText(list, i));
  return items;
}

std::string ListBoxChoice(const plat::ControlSurface &surface, int list) {
  const int item = surface.GetCurSel(list);
  return item >= 0 ? surface.GetItemText(list, item) : std::string();
}

} // namespace qel
