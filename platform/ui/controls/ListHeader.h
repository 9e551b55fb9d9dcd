#pragma once
// A report list's header as its lists and their layouts read and set it:
// per item the caption, width, format and filter text, and the order in
// which the items are shown. Qt-free; the host shows it through the list's
// ListSource and reports the user's drags, sizes and filter texts back.
#include <string>
#include <vector>

#include "platform/ui/controls/ListSource.h"

namespace plat {

// Item format bits.
enum : int { kHdfLeft = 0, kHdfRight = 1, kHdfCenter = 2, kHdfOwnerDraw = 0x8000 };

struct ListHeaderItem {
  std::string caption;
  int width = 0;
  int format = kHdfLeft;
  std::string filter = {};
  bool operator==(const ListHeaderItem &) const = default;
};

// The alignment a format shows: centre wins over right.
ColumnAlign AlignOfFormat(int format);

class ListHeader {
public:
  int GetItemCount() const { return static_cast<int>(m_items.size()); }
  // Null when the index is out of range.
  const ListHeaderItem *GetItem(int index) const;
  ListHeaderItem *GetItem(int index);
  void InsertItem(int index, ListHeaderItem item);
  void DeleteAllItems();

  // Display position -> item index. Refused (false, nothing changed) unless
  // it is a permutation of the items.
  bool SetOrderArray(const std::vector<int> &order);
  std::vector<int> GetOrderArray() const;

private:
  std::vector<ListHeaderItem> m_items;
  std::vector<int> m_order; // empty: the items' own order
};

} // namespace plat
