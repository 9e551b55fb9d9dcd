/*
 * Stores the hierarchy in one flat vector and hands out item numbers that are a node's position
 * plus one, so 0 is free to mean no item or the top level. Deletion only marks nodes dead, which
 * keeps the other numbers valid; a number is not given out again until DeleteAllItems empties the
 * vector. The children lists define the order, and each node's index must match its place in its
 * parent's list, because the sibling and view-order walks step by it. The expanded bits decide how
 * deep the view-order walks go.
 */
#include "platform/ui/controls/TreeControl.h"

#include <algorithm>

namespace plat {

namespace {
constexpr int kSelChanging = -401;
constexpr int kSelChanged = -402;
} // namespace

// Null for 0, for a number past the end and for a deleted item. The pointer goes stale when
// InsertItem grows the vector, so look an item up again rather than keep it.
TreeControl::Node *TreeControl::NodeOf(TreeItem item) {
  if (item == kNoTreeItem || item > m_nodes.size() || !m_nodes[item - 1].alive)
    return nullptr;
  return &m_nodes[item - 1];
}

const TreeControl::Node *TreeControl::NodeOf(TreeItem item) const {
  if (item == kNoTreeItem || item > m_nodes.size() || !m_nodes[item - 1].alive)
    return nullptr;
  return &m_nodes[item - 1];
}

bool TreeControl::IsItem(TreeItem item) const { return NodeOf(item) != nullptr; }

TreeItem TreeControl::InsertItem(TreeItem parent) {
  Node *up = parent == kNoTreeItem ? &m_root : NodeOf(parent);
  if (!up)
    return kNoTreeItem;
  // Level and index are read before push_back, since up may dangle after it. A third child finds
  // two in the list and gets index 2.
  const int level = parent == kNoTreeItem ? 0 : up->level + 1;
  const size_t index = up->children.size();
  m_nodes.push_back(Node{.parent = parent, .index = index, .level = level, .alive = true});
  const auto item = static_cast<TreeItem>(m_nodes.size());
  // push_back may have moved the nodes: look the parent up again.
  Node *again = parent == kNoTreeItem ? &m_root : NodeOf(parent);
  again->children.push_back(item);
  ++m_count;
  return item;
}

// Marks the whole subtree dead, children first, and leaves the parent's children list alone;
// DeleteItem removes the entry there. A caret inside the subtree is dropped without a notice.
void TreeControl::Forget(TreeItem item) {
  Node *node = NodeOf(item);
  if (!node)
    return;
  for (TreeItem child : node->children)
    Forget(child);
  node = NodeOf(item);
  node->alive = false;
  node->children.clear();
  if (m_caret == item)
    m_caret = kNoTreeItem;
  --m_count;
}

bool TreeControl::DeleteItem(TreeItem item) {
  const Node *node = NodeOf(item);
  if (!node)
    return false;
  const TreeItem parent = node->parent;
  Forget(item);
  Node *up = parent == kNoTreeItem ? &m_root : NodeOf(parent);
  up->children.erase(std::remove(up->children.begin(), up->children.end(), item), up->children.end());
  // Siblings behind the gap move up: with children at 0, 1 and 2, deleting 1 leaves the last with
  // index 2 until this makes it 1.
  Renumber(parent);
  // A parent left childless must not stay expanded, in keeping with Expand, which refuses an item
  // without children.
  if (up != &m_root && up->children.empty())
    up->state &= ~kTvisExpanded;
  return true;
}

// Numbering starts again at 1, so an item number kept from before can come to name a new item. The
// caret notice stays set but is not called.
void TreeControl::DeleteAllItems() {
  m_nodes.clear();
  m_root = Node{};
  m_caret = kNoTreeItem;
  m_count = 0;
}

TreeItem TreeControl::GetParentItem(TreeItem item) const {
  const Node *node = NodeOf(item);
  return node ? node->parent : kNoTreeItem;
}

const std::vector<TreeItem> &TreeControl::Children(TreeItem parent) const {
  static const std::vector<TreeItem> kNone;
  if (parent == kNoTreeItem)
    return m_root.children;
  const Node *node = NodeOf(parent);
  return node ? node->children : kNone;
}

TreeItem TreeControl::GetChildItem(TreeItem item) const {
  const auto &children = Children(item);
  return children.empty() ? kNoTreeItem : children.front();
}

TreeItem TreeControl::GetNextSiblingItem(TreeItem item) const {
  const Node *node = NodeOf(item);
  if (!node)
    return kNoTreeItem;
  const auto &siblings = Children(node->parent);
  return node->index + 1 < siblings.size() ? siblings[node->index + 1] : kNoTreeItem;
}

bool TreeControl::ItemHasChildren(TreeItem item) const {
  const Node *node = NodeOf(item);
  return node && !node->children.empty();
}

int TreeControl::GetLevel(TreeItem item) const {
  const Node *node = NodeOf(item);
  return node ? node->level : -1;
}

unsigned TreeControl::GetItemState(TreeItem item, unsigned mask) const {
  const Node *node = NodeOf(item);
  return node ? node->state & mask : 0;
}

bool TreeControl::SetItemState(TreeItem item, unsigned state, unsigned mask) {
  Node *node = NodeOf(item);
  if (!node)
    return false;
  // Only the bits in mask change: 0x22 with state 0 and mask 0x02 becomes 0x20. No notice is sent
  // and the caret does not move.
  node->state = (node->state & ~mask) | (state & mask);
  return true;
}

bool TreeControl::Expand(TreeItem item, bool expand) {
  Node *node = NodeOf(item);
  if (!node || (expand && node->children.empty()))
    return false;
  node->state = expand ? node->state | kTvisExpanded : node->state & ~kTvisExpanded;
  return true;
}

bool TreeControl::SelectCaret(TreeItem item) {
  if (item != kNoTreeItem && !IsItem(item))
    return false;
  // Already the caret: no notice goes out, and a selected bit cleared in the meantime is not set
  // again.
  if (item == m_caret)
    return true;
  const TreeItem old = m_caret;
  if (m_caretNotice && m_caretNotice(kSelChanging, item, old) != 0)
    return false;
  if (Node *node = NodeOf(old))
    node->state &= ~(kTvisFocused | kTvisSelected);
  m_caret = item;
  if (Node *node = NodeOf(item))
    node->state |= kTvisFocused | kTvisSelected;
  if (m_caretNotice)
    m_caretNotice(kSelChanged, item, old);
  return true;
}

TreeItem TreeControl::GetNextVisibleItem(TreeItem item) const {
  const Node *node = NodeOf(item);
  if (!node)
    return kNoTreeItem;
  if ((node->state & kTvisExpanded) && !node->children.empty())
    return node->children.front();
  // Nothing to descend into, so climb until an ancestor has a next sibling. The parent of a
  // top-level item is 0, for which NodeOf gives null, and the loop ends.
  while (node) {
    const auto &siblings = Children(node->parent);
    if (node->index + 1 < siblings.size())
      return siblings[node->index + 1];
    node = NodeOf(node->parent);
  }
  return kNoTreeItem;
}

TreeItem TreeControl::GetPrevVisibleItem(TreeItem item) const {
  const Node *node = NodeOf(item);
  if (!node)
    return kNoTreeItem;
  // The row above a first child is its parent; for the first top-level item that is kNoTreeItem.
  if (node->index == 0)
    return node->parent;
  TreeItem prev = Children(node->parent)[node->index - 1];
  // The last visible descendant of the previous sibling.
  for (const Node *p = NodeOf(prev); p && (p->state & kTvisExpanded) && !p->children.empty(); p = NodeOf(prev))
    prev = p->children.back();
  return prev;
}

std::vector<TreeItem> TreeControl::VisibleItems() const {
  std::vector<TreeItem> items;
  for (const TreeRowInfo &row : VisibleRows())
    items.push_back(row.item);
  return items;
}

std::vector<TreeRowInfo> TreeControl::VisibleRows() const {
  std::vector<TreeRowInfo> rows;
  rows.reserve(m_count);
  // An explicit stack: a deep tree must not run out of call stack.
  std::vector<std::pair<const std::vector<TreeItem> *, size_t>> stack{{&m_root.children, 0}};
  while (!stack.empty()) {
    auto &[children, next] = stack.back();
    if (next == children->size()) {
      stack.pop_back();
      continue;
    }
    // Advance next before any push: it refers into the stack, and emplace_back may move the
    // stack's storage.
    const TreeItem item = (*children)[next++];
    const Node &node = m_nodes[item - 1];
    const bool expanded = (node.state & kTvisExpanded) != 0;
    rows.push_back({item, node.level, !node.children.empty(), expanded});
    if (expanded && !node.children.empty())
      stack.emplace_back(&node.children, 0);
  }
  return rows;
}

void TreeControl::Renumber(TreeItem parent) {
  Node *up = parent == kNoTreeItem ? &m_root : NodeOf(parent);
  for (size_t i = 0; i < up->children.size(); ++i)
    m_nodes[up->children[i] - 1].index = i;
}

void TreeControl::SortChildren(TreeItem parent, const std::function<int(TreeItem, TreeItem)> &compare) {
  Node *up = parent == kNoTreeItem ? &m_root : NodeOf(parent);
  if (!up || up->children.size() < 2)
    return;
  std::stable_sort(up->children.begin(), up->children.end(), [&](TreeItem a, TreeItem b) { return compare(a, b) < 0; });
  Renumber(parent);
}

bool TreeControl::SetChildOrder(TreeItem parent, const std::vector<TreeItem> &order) {
  Node *up = parent == kNoTreeItem ? &m_root : NodeOf(parent);
  if (!up || order.size() != up->children.size())
    return false;
  // A permutation: every item is a child of the parent, each once.
  std::vector<bool> seen(order.size(), false);
  for (TreeItem item : order) {
    const Node *node = NodeOf(item);
    // The index marks the child's old place. With equal lengths and no repeats every child is
    // covered: for children 4, 5, 6 the order 6, 4, 4 fails at the second 4.
    if (!node || node->parent != parent || seen[node->index])
      return false;
    seen[node->index] = true;
  }
  up->children = order;
  Renumber(parent);
  return true;
}

} // namespace plat
