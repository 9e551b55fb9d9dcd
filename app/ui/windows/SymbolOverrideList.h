#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/ui/controls/ListSource.h"

namespace plat {
class ControlSurface;
}

namespace qel {

// One per-symbol override of a settings page: the symbol and what it
// overrides to (a route, an account).
using SymbolOverride = std::pair<std::string, std::string>;

// A settings page's list of per-symbol overrides: two columns, "Stock" and
// the value's title, and the row a press chose. A symbol stands once (case
// aside).
class SymbolOverrideList final : public plat::ListSource {
public:
  explicit SymbolOverrideList(std::string valueTitle);

  const std::vector<SymbolOverride> &Rows() const { return m_rows; }
  void SetRows(std::vector<SymbolOverride> rows);
  // Adds the row unless its symbol is listed; true when it was added.
  bool AddIfNew(const std::string &symbol, const std::string &value);
  // Drops the chosen row; false when no row is chosen.
  bool DeleteChosen();
  void Clear();

  int RowCount() const override { return static_cast<int>(m_rows.size()); }
  const std::vector<plat::ListColumn> &Columns() const override { return m_columns; }
  std::string CellText(int row, int column) const override;
  plat::CellLook CellLookOf(int row, int column) const override;
  void OnRowPress(int row, bool left, unsigned keys) override;

private:
  std::vector<plat::ListColumn> m_columns;
  std::vector<SymbolOverride> m_rows;
  int m_chosen = -1;
};

// The lines of a list or combo box, and the text of the one chosen (empty
// when none is).
std::vector<std::string> ListBoxItems(const plat::ControlSurface &surface, int list);
std::string ListBoxChoice(const plat::ControlSurface &surface, int list);

} // namespace qel
