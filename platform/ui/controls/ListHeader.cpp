/*
 * Keeps a header's items and, apart from them, the order they are shown in. The order stays empty
 * until one is set, and from then on it is a permutation of the item indices that insertions must
 * keep up to date.
 */
#include "platform/ui/controls/ListHeader.h"

#include <algorithm>
#include <numeric>

namespace plat {

ColumnAlign AlignOfFormat(int format) {
  if (format & kHdfCenter)
    return ColumnAlign::kCenter;
  if (format & kHdfRight)
    return ColumnAlign::kRight;
  return ColumnAlign::kLeft;
}

// The pointer goes into the item vector, so inserting or deleting items can invalidate it.
const ListHeaderItem *ListHeader::GetItem(int index) const {
  return index >= 0 && index < GetItemCount() ? &m_items[static_cast<size_t>(index)] : nullptr;
}

ListHeaderItem *ListHeader::GetItem(int index) {
  return index >= 0 && index < GetItemCount() ? &m_items[static_cast<size_t>(index)] : nullptr;
}

void ListHeader::InsertItem(int index, ListHeaderItem item) {
  index = std::clamp(index, 0, GetItemCount());
  m_items.insert(m_items.begin() + index, std::move(item));
  // A new item shows at its own index; the others keep their places.
  if (!m_order.empty()) {
    // Entries are item indices, so those at or after the new item move up by one. Inserting at 1
    // into {2, 0, 1} gives {3, 0, 2} and then {3, 1, 0, 2}.
    for (int &entry : m_order)
      if (entry >= index)
        ++entry;
    m_order.insert(m_order.begin() + index, index);
  }
}

void ListHeader::DeleteAllItems() {
  m_items.clear();
  m_order.clear();
}

bool ListHeader::SetOrderArray(const std::vector<int> &order) {
  if (static_cast<int>(order.size()) != GetItemCount())
    return false;
  std::vector<int> sorted(order);
  std::sort(sorted.begin(), sorted.end());
  // Once sorted, a permutation reads 0, 1, 2 and so on; a duplicate or an index out of range
  // breaks the run.
  for (int i = 0; i < static_cast<int>(sorted.size()); ++i)
    if (sorted[static_cast<size_t>(i)] != i)
      return false;
  m_order = order;
  return true;
}

std::vector<int> ListHeader::GetOrderArray() const {
  if (!m_order.empty())
    return m_order;
  std::vector<int> order(m_items.size());
  std::iota(order.begin(), order.end(), 0);
  return order;
}

} // namespace plat
