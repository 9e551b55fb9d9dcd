#pragma once
// The saved column layout of an owner-data list (a plat::ListSource that
// keeps its own columns): at open the saved widths, alignments and display
// order are applied over the source's defaults, and each drag or resize of
// the header is written back, as CListCtrlEx does for the lists it owns.
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/controls/ListSource.h"

namespace qel {

class ColumnLayout;

class SourceColumnLayout {
public:
  // Adds each column under its caption, with the caption's default width
  // and alignment (a saved entry wins and is written back whole), and sets
  // the columns' widths and alignments from the layout. A saved width of 0
  // hides the column.
  SourceColumnLayout(const std::string &name, std::vector<plat::ListColumn> &columns);
  ~SourceColumnLayout();
  SourceColumnLayout(const SourceColumnLayout &) = delete;
  SourceColumnLayout &operator=(const SourceColumnLayout &) = delete;

  // Display position -> column, as saved; empty when the saved places are no
  // arrangement of the columns (a column added since, a hand-edited file),
  // which leaves the columns in their own order.
  const std::vector<int> &Order() const { return m_order; }

  // Takes a column's new width or the header's new order and saves the
  // layout; true when `columns` or Order() changed. Other events, and
  // columns or orders that do not fit the layout, change nothing.
  bool OnListEvent(const plat::ListEvent &event, std::vector<plat::ListColumn> &columns);

  const ColumnLayout &Layout() const { return *m_layout; }

private:
  std::unique_ptr<ColumnLayout> m_layout;
  std::vector<int> m_order;
};

// The station's grid-lines switch for its lists: "ShowGridlines" of section
// "OrderListView" above 0 (default 1).
bool ShowListGridlines();

} // namespace qel
