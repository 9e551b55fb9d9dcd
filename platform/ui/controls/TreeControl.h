#pragma once
// The tree control under every tree list: items in a hierarchy with the state
// bits Windows' tree keeps (focused, selected, drop-highlighted, expanded), one
// caret, and the walk in view order. It holds no texts: the tree list keeps a
// record per item and paints the cells itself.
//
// Like the platform's tree, moving the caret selects the new caret and clears
// the old one, and asks its owner first (selection changing, then changed).
#include <cstdint>
#include <functional>
#include <vector>

namespace plat {

using TreeItem = uint32_t;
constexpr TreeItem kNoTreeItem = 0;

// Item state bits.
enum : unsigned {
  kTvisFocused = 0x01,
  kTvisSelected = 0x02,
  kTvisDropHilited = 0x08,
  kTvisExpanded = 0x20,
};

// A visible item as a list row.
struct TreeRowInfo {
  TreeItem item = kNoTreeItem;
  int level = 0; // 0 for a top-level item
  bool has_children = false;
  bool expanded = false;
  bool operator==(const TreeRowInfo &) const = default;
};

class TreeControl {
public:
  // Asked before the caret moves (code -401) and told after (-402); a
  // non-zero answer to the first keeps the caret where it is.
  using CaretNotice = std::function<intptr_t(int code, TreeItem new_item, TreeItem old_item)>;
  void SetCaretNotice(CaretNotice notice) { m_caretNotice = std::move(notice); }

  // Appends under parent (kNoTreeItem: the top level); kNoTreeItem when the
  // parent is no item.
  TreeItem InsertItem(TreeItem parent);
  // Removes the item with its descendants; false for no item.
  bool DeleteItem(TreeItem item);
  void DeleteAllItems();

  bool IsItem(TreeItem item) const;
  size_t GetCount() const { return m_count; }
  TreeItem GetParentItem(TreeItem item) const;
  // The first child (the first top-level item for kNoTreeItem).
  TreeItem GetChildItem(TreeItem item) const;
  TreeItem GetNextSiblingItem(TreeItem item) const;
  TreeItem GetRootItem() const { return GetChildItem(kNoTreeItem); }
  bool ItemHasChildren(TreeItem item) const;
  // The children in order; empty for no item.
  const std::vector<TreeItem> &Children(TreeItem parent) const;
  int GetLevel(TreeItem item) const;

  unsigned GetItemState(TreeItem item, unsigned mask) const;
  bool SetItemState(TreeItem item, unsigned state, unsigned mask);
  bool IsSelected(TreeItem item) const { return GetItemState(item, kTvisSelected) != 0; }

  // Expanding an item without children is refused, as the platform does.
  bool Expand(TreeItem item, bool expand);
  bool IsExpanded(TreeItem item) const { return GetItemState(item, kTvisExpanded) != 0; }

  TreeItem GetSelectedItem() const { return m_caret; }
  // Moves the caret (kNoTreeItem: none); the new caret is focused and
  // selected, the old one loses both. False when vetoed or no item.
  bool SelectCaret(TreeItem item);

  // View order: the visible items from the first top-level one, descending
  // only into expanded items.
  TreeItem GetFirstVisibleItem() const { return GetRootItem(); }
  TreeItem GetNextVisibleItem(TreeItem item) const;
  TreeItem GetPrevVisibleItem(TreeItem item) const;
  std::vector<TreeItem> VisibleItems() const;
  std::vector<TreeRowInfo> VisibleRows() const;

  // Reorders the parent's children by compare (negative, 0, positive);
  // equal children keep their order.
  void SortChildren(TreeItem parent, const std::function<int(TreeItem, TreeItem)> &compare);
  // The same with the children's order given whole (a permutation of them);
  // false, changing nothing, when it is not one.
  bool SetChildOrder(TreeItem parent, const std::vector<TreeItem> &order);

private:
  struct Node {
    TreeItem parent = kNoTreeItem;
    std::vector<TreeItem> children = {};
    size_t index = 0; // in the parent's children
    unsigned state = 0;
    int level = 0;
    bool alive = false;
  };
  Node *NodeOf(TreeItem item);
  const Node *NodeOf(TreeItem item) const;
  void Renumber(TreeItem parent);
  void Forget(TreeItem item);

  std::vector<Node> m_nodes; // item n at n - 1
  Node m_root;               // the top level
  TreeItem m_caret = kNoTreeItem;
  size_t m_count = 0;
  CaretNotice m_caretNotice;
};

} // namespace plat
