/*
 * Applies a saved column layout to a list's own columns and writes header changes back to it. The
 * constructor merges the two and keeps the saved order if it is usable; OnListEvent then updates
 * columns, layout and order together and saves. Both rely on record i of the layout belonging to
 * column i.
 */
#include "app/ui/controls/SourceColumnLayout.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "app/foundation/SettingsTable.h"
#include "app/ui/controls/ColumnLayout.h"
#include "libdov/log/BugOut.h"

namespace qel {

namespace {

constexpr NumberSettingRow kSourceColumnGridlinesRow = NumberRow(
    "OrderListView", "ShowGridlines", "1", std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());

int SourceColumnFormat(plat::ColumnAlign align) {
  return align == plat::ColumnAlign::kRight ? 1 : align == plat::ColumnAlign::kCenter ? 2 : 0;
}

// Formats other than 1 and 2 read as left, so an odd saved value still gives a valid alignment.
plat::ColumnAlign SourceColumnAlign(int format) {
  return format == 1 ? plat::ColumnAlign::kRight : format == 2 ? plat::ColumnAlign::kCenter : plat::ColumnAlign::kLeft;
}

// True when `order` holds each of 0..count-1 once.
bool IsArrangement(const std::vector<int> &order, size_t count) {
  // With the size equal, range and repeat checks are enough: for three columns {2,0,1} passes and
  // {0,0,2} fails.
  if (order.size() != count)
    return false;
  std::vector<bool> seen(count, false);
  for (int column : order) {
    if (column < 0 || static_cast<size_t>(column) >= count || seen[static_cast<size_t>(column)])
      return false;
    seen[static_cast<size_t>(column)] = true;
  }
  return true;
}

} // namespace

SourceColumnLayout::SourceColumnLayout(const std::string &name, std::vector<plat::ListColumn> &columns)
    : m_layout(std::make_unique<ColumnLayout>(name)) {
  std::vector<int> order;
  for (plat::ListColumn &column : columns) {
    const ColumnRecord *record =
        m_layout->GetColumn(m_layout->AddColumn(column.title, column.width, SourceColumnFormat(column.align)));
    // A skipped column leaves the order too short, so the check below rejects it.
    if (!record)
      continue;
    column.width = std::max(record->width, 0);
    column.align = SourceColumnAlign(record->format);
    order.push_back(record->order);
  }
  if (IsArrangement(order, columns.size()))
    m_order = std::move(order);
  else
    BugOutLog(1, "QEL", __LINE__,
              "SourceColumnLayout: [%s] the saved column order is no arrangement of the columns; not restored",
              m_layout->Name().c_str());
}

// Defined here, where ColumnLayout is complete; the unique_ptr needs that to delete it.
SourceColumnLayout::~SourceColumnLayout() = default;

bool SourceColumnLayout::OnListEvent(const plat::ListEvent &event, std::vector<plat::ListColumn> &columns) {
  const size_t count = columns.size();
  if (static_cast<size_t>(m_layout->GetColumnCount()) != count)
    return false;
  if (event.kind == plat::ListEvent::kWidthChanged) {
    // Width 0 is accepted, as it hides the column; a negative one is refused.
    if (event.column < 0 || static_cast<size_t>(event.column) >= count || event.value < 0)
      return false;
    columns[static_cast<size_t>(event.column)].width = event.value;
    m_layout->GetColumn(event.column)->width = event.value;
    m_layout->Save();
    return true;
  }
  if (event.kind == plat::ListEvent::kOrderChanged) {
    // Checked in full before any record is touched, so a bad order leaves nothing half changed.
    if (!IsArrangement(event.order, count))
      return false;
    // The layout keeps, for each place, the column shown there.
    for (size_t place = 0; place < count; ++place)
      m_layout->GetColumn(static_cast<int>(place))->order = event.order[place];
    m_order = event.order;
    m_layout->Save();
    return true;
  }
  return false;
}

bool ShowListGridlines() { return ReadSetting(kSourceColumnGridlinesRow) > 0; }

} // namespace qel
