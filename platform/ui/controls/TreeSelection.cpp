/*
 * Adds multiple selection to a tree that by itself ties selection to one caret. The mouse, key and
 * band handlers decide which items change and pass them to SelectItem, often through SetSelected.
 * Caret moves go through the tree, whose own notices the constructor forwards to the same sink.
 * The bulk operations walk visible rows, so OnItemCollapsing deselects descendants while they can
 * still be reached. m_hAnchor is the fixed end of Shift ranges, and a band runs from BandStart to
 * BandEnd or BandCancel.
 */
#include "platform/ui/controls/TreeSelection.h"

namespace plat {

// The tree keeps a callback holding this, so the object must stay at its address while the tree
// can still move its caret. The sink's answer goes back to the tree and can veto the move.
TreeSelection::TreeSelection(TreeControl &tree, TreeNoticeSink &sink) : m_tree(tree), m_sink(sink) {
  m_tree.SetCaretNotice([this](int code, TreeItem new_item, TreeItem old_item) {
    return m_sink.OnTreeNotice({.code = code, .new_item = new_item, .old_item = old_item});
  });
}

// The old flag is put back rather than cleared, so a Send made from inside a notice handler leaves
// it true for the outer one.
intptr_t TreeSelection::Send(TreeNotice notice) {
  const bool saved = m_bEmulatedNotify;
  m_bEmulatedNotify = true;
  notice.emulated = true;
  const intptr_t answer = m_sink.OnTreeNotice(notice);
  m_bEmulatedNotify = saved;
  return answer;
}

// Returns 1, or 0 when refused or no item. The focus bit goes first, through SelectCaret, which
// changes selection as well; rest_mask and rest_state hold what is still to be done after it.
int TreeSelection::SelectItem(TreeItem item, unsigned state, unsigned mask) {
  if (!m_tree.IsItem(item))
    return 0;
  if (!m_bMultiSelect)
    return m_tree.SetItemState(item, state, mask) ? 1 : 0;

  const TreeItem caret = m_tree.GetSelectedItem();
  const bool is_caret = item == caret;
  const bool caret_selected = caret != kNoTreeItem && m_tree.IsSelected(caret);
  const bool was_selected = m_tree.IsSelected(item);
  unsigned rest_mask = mask & ~kTvisFocused;
  unsigned rest_state = state & ~kTvisFocused;

  if (mask & kTvisFocused) {
    if (state & kTvisFocused) {
      if (!is_caret && caret_selected) {
        // Moving the platform's caret would clear the old caret's selection.
        m_tree.SelectCaret(kNoTreeItem);
        m_tree.SetItemState(caret, kTvisSelected, kTvisSelected);
      }
      if (!m_tree.SelectCaret(item))
        return 0;
      if ((mask & kTvisSelected) && (state & kTvisSelected)) {
        // SelectCaret has just selected the item, so the bit is done. The exception is an item
        // that was already the caret but unselected: SelectCaret returned early, and the bit is
        // left for the notices below.
        if (!is_caret || caret_selected) {
          rest_mask &= ~kTvisSelected;
          rest_state &= ~kTvisSelected;
        }
      } else if (!(mask & kTvisSelected) && !was_selected) {
        // Taking the caret selected the item: undo that, with notices.
        rest_mask |= kTvisSelected;
        rest_state &= ~kTvisSelected;
      }
    } else if (is_caret) {
      // Giving up the caret clears both bits, so a selection that was there before is put back
      // directly, unless the caller is deselecting.
      m_tree.SelectCaret(kNoTreeItem);
      if ((mask & kTvisSelected) && (state & kTvisSelected)) {
        if (was_selected)
          m_tree.SetItemState(item, kTvisSelected, kTvisSelected);
        rest_mask &= ~kTvisSelected;
        rest_state &= ~kTvisSelected;
      } else if (!(mask & kTvisSelected) && was_selected) {
        m_tree.SetItemState(item, kTvisSelected, kTvisSelected);
      }
    }
  }

  if (rest_mask == 0)
    return 1;
  if (rest_mask & kTvisSelected) {
    const bool selecting = (rest_state & kTvisSelected) != 0;
    TreeNotice notice{.code = kTvnSelChanging};
    (selecting ? notice.new_item : notice.old_item) = item;
    if (Send(notice) != 0)
      return 0;
    m_tree.SetItemState(item, rest_state, rest_mask);
    notice.code = kTvnSelChanged;
    Send(notice);
    rest_mask &= ~kTvisSelected;
    rest_state &= ~kTvisSelected;
  }
  if (rest_mask == 0)
    return 1;
  return m_tree.SetItemState(item, rest_state, rest_mask) ? 1 : 0;
}

// A change that changes nothing asks no one.
void TreeSelection::SetSelected(TreeItem item, bool select) {
  if (m_tree.IsSelected(item) != select)
    SelectItem(item, select ? unsigned{kTvisSelected} : 0u, kTvisSelected);
}

void TreeSelection::SelectAll(bool select) {
  for (TreeItem item : m_tree.VisibleItems())
    SetSelected(item, select);
}

void TreeSelection::ClearSelectionExcept(TreeItem keep) {
  for (TreeItem item : m_tree.VisibleItems())
    if (item != keep)
      SetSelected(item, false);
}

// The ends may come in either order: rows 4 and 1 select rows 1 to 4. If either end is not
// visible, as with an anchor of kNoTreeItem, nothing changes, not even the others.
void TreeSelection::SelectRange(TreeItem first, TreeItem last, bool clear_others) {
  const std::vector<TreeItem> items = m_tree.VisibleItems();
  int a = -1;
  int b = -1;
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    if (items[i] == first)
      a = i;
    if (items[i] == last)
      b = i;
  }
  if (a < 0 || b < 0)
    return;
  if (a > b)
    std::swap(a, b);
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    if (i >= a && i <= b)
      SetSelected(items[i], true);
    else if (clear_others)
      SetSelected(items[i], false);
  }
}

TreeItem TreeSelection::GetFirstSelectedItem() const {
  for (TreeItem item = m_tree.GetFirstVisibleItem(); item != kNoTreeItem; item = m_tree.GetNextVisibleItem(item))
    if (m_tree.IsSelected(item))
      return item;
  return kNoTreeItem;
}

TreeItem TreeSelection::GetNextSelectedItem(TreeItem item) const {
  for (item = m_tree.GetNextVisibleItem(item); item != kNoTreeItem; item = m_tree.GetNextVisibleItem(item))
    if (m_tree.IsSelected(item))
      return item;
  return kNoTreeItem;
}

int TreeSelection::GetSelectedCount() const {
  int count = 0;
  for (TreeItem item = GetFirstSelectedItem(); item != kNoTreeItem; item = GetNextSelectedItem(item))
    ++count;
  return count;
}

// Returns whether the caret is among the items visited, so OnItemCollapsing can tell that it is
// about to be hidden. With recurse, only expanded children are entered, as the others have no
// visible descendants.
bool TreeSelection::SetChildrenSelection(TreeItem parent, bool select, bool recurse) {
  const TreeItem caret = m_tree.GetSelectedItem();
  bool caret_among = false;
  // A copy: the notices may reach code that reorders the tree.
  const std::vector<TreeItem> children = m_tree.Children(parent);
  for (TreeItem child : children) {
    if (child == caret)
      caret_among = true;
    SetSelected(child, select);
    if (recurse && m_tree.IsExpanded(child) && SetChildrenSelection(child, select, true))
      caret_among = true;
  }
  return caret_among;
}

void TreeSelection::OnButtonDownSelection(TreeItem item, bool left, unsigned keys) {
  const bool shift = (keys & kMkShift) != 0;
  const bool control = (keys & kMkControl) != 0;
  if (left) {
    if (shift) {
      // The first Shift press fixes the anchor at the caret; later ones measure from the same end,
      // so the range can shrink as well as grow.
      if (m_hAnchor == kNoTreeItem)
        m_hAnchor = m_tree.GetSelectedItem();
      SelectRange(m_hAnchor, item, !control);
      SelectItem(item, kTvisFocused, kTvisFocused);
      return;
    }
    m_hAnchor = kNoTreeItem;
    if (control)
      return; // the toggle waits for the release
  } else {
    if (shift)
      return;
    if (control) {
      m_hAnchor = item;
      return;
    }
  }
  // A press on a selected item keeps the others, so a drag takes them all.
  if (!m_tree.IsSelected(item))
    ClearSelectionExcept(item);
  SelectItem(item, kTvisFocused | kTvisSelected, kTvisFocused | kTvisSelected);
}

void TreeSelection::OnTrackEnd(TreeItem item, bool left, unsigned keys, TrackEnd end, int x, int y, bool no_drag) {
  if (end == TrackEnd::kNothing)
    return;
  if (end == TrackEnd::kDrag) {
    SelectItem(item, kTvisFocused | kTvisSelected, kTvisFocused | kTvisSelected);
    if (!no_drag)
      Send({.code = left ? kTvnBeginDrag : kTvnBeginRDrag, .new_item = item, .x = x, .y = y});
    return;
  }
  if (left && !(keys & kMkShift)) {
    // The toggle comes before the focus. After a selected item is toggled off, taking the caret
    // may select it again; SelectItem undoes that, so it ends focused but unselected.
    if (keys & kMkControl) {
      SelectItem(item, m_tree.IsSelected(item) ? 0u : unsigned{kTvisSelected}, kTvisSelected);
    } else {
      ClearSelectionExcept(item);
      SetSelected(item, true);
    }
    SelectItem(item, kTvisFocused, kTvisFocused);
  }
  Send({.code = left ? kNmClick : kNmRClick, .new_item = item});
}

void TreeSelection::BandStart(bool left, unsigned keys) {
  m_band = true;
  m_bandLeft = left;
  m_bandKeys = keys;
  // Shift or Ctrl builds on the selection at the start, so it is remembered here; without them the
  // set stays empty.
  m_earlier.clear();
  if (keys & (kMkShift | kMkControl))
    for (TreeItem item = GetFirstSelectedItem(); item != kNoTreeItem; item = GetNextSelectedItem(item))
      m_earlier.insert(item);
}

void TreeSelection::BandFirstMove() {
  if (m_band && !(m_bandKeys & (kMkShift | kMkControl)))
    SelectAll(false);
}

// Works out each row anew from the rectangle, both ends included, and the earlier selection, so a
// shrinking rectangle restores what it leaves. With Ctrl and row 2 selected earlier, rows 1 to 3
// select 1 and 3 and clear 2; shrinking to row 1 alone selects 2 again and clears 3.
void TreeSelection::SelectInRows(int first, int last) {
  if (!m_band)
    return;
  const bool control = (m_bandKeys & kMkControl) != 0;
  const std::vector<TreeItem> items = m_tree.VisibleItems();
  for (int row = 0; row < static_cast<int>(items.size()); ++row) {
    const TreeItem item = items[row];
    const bool earlier = m_earlier.count(item) != 0;
    const bool selected = m_tree.IsSelected(item);
    if (row >= first && row <= last) {
      if (!selected && !earlier)
        SetSelected(item, true);
      else if (control && earlier)
        SetSelected(item, false);
      // With Shift an earlier item stays selected and stays in the earlier
      // selection, so moving the rectangle off it again keeps it.
    } else if (selected || earlier) {
      SetSelected(item, earlier);
    }
  }
}

void TreeSelection::BandEnd(bool drawn) {
  if (!m_band)
    return;
  m_band = false;
  m_earlier.clear();
  if (!drawn && !(m_bandKeys & (kMkShift | kMkControl)))
    SelectAll(false);
  Send({.code = m_bandLeft ? kNmClick : kNmRClick});
}

void TreeSelection::BandCancel() {
  if (!m_band)
    return;
  SelectAll(false);
  m_band = false;
  m_earlier.clear();
  Send({.code = m_bandLeft ? kNmClick : kNmRClick});
}

void TreeSelection::PlatformKey(int virtual_key, unsigned keys) {
  // The platform's tree moves the caret with a plain or shifted arrow; with
  // Ctrl it only scrolls.
  if ((virtual_key != kVkUp && virtual_key != kVkDown) || (keys & kMkControl))
    return;
  const TreeItem caret = m_tree.GetSelectedItem();
  const TreeItem next = caret == kNoTreeItem     ? m_tree.GetFirstVisibleItem()
                        : virtual_key == kVkDown ? m_tree.GetNextVisibleItem(caret)
                                                 : m_tree.GetPrevVisibleItem(caret);
  if (next != kNoTreeItem)
    m_tree.SelectCaret(next);
}

void TreeSelection::OnKeyDown(int virtual_key, unsigned keys) {
  if (!m_bMultiSelect) {
    // Ctrl is masked out, so in single selection a Ctrl arrow moves the caret like a plain one.
    PlatformKey(virtual_key, keys & ~kMkControl);
    return;
  }
  const bool arrow = virtual_key == kVkUp || virtual_key == kVkDown;
  const bool shift = (keys & kMkShift) != 0;
  const bool control = (keys & kMkControl) != 0;
  const TreeItem old_caret = m_tree.GetSelectedItem();
  if (arrow) {
    if (m_hAnchor == kNoTreeItem)
      m_hAnchor = old_caret;
    if (!shift && !control) {
      m_hAnchor = kNoTreeItem;
      SelectAll(false);
    }
  }
  PlatformKey(virtual_key, keys);
  if (arrow && !shift && !control) {
    // At the first or last row the caret stays: it keeps its selection.
    const TreeItem caret = m_tree.GetSelectedItem();
    if (caret != kNoTreeItem && caret == old_caret)
      SetSelected(caret, true);
    return;
  }
  if (!arrow || old_caret == kNoTreeItem)
    return;
  // Worked out from old_caret because PlatformKey may have moved the caret already. With Shift and
  // Down from an anchor on row 2, the caret goes to row 3 and row 2 loses its selection;
  // SelectRange then selects rows 2 to 3.
  TreeItem next = virtual_key == kVkDown ? m_tree.GetNextVisibleItem(old_caret) : m_tree.GetPrevVisibleItem(old_caret);
  if (next == kNoTreeItem)
    next = old_caret;
  if (shift)
    SelectRange(m_hAnchor, next, true);
  else
    SelectItem(next, kTvisFocused, kTvisFocused);
}

intptr_t TreeSelection::OnItemCollapsing(TreeItem item) {
  if (!m_bMultiSelect)
    return 0;
  // Deselects what is about to be hidden, since later walks over visible rows would miss it. A
  // caret among those items is dropped unless the collapsing item is itself selected.
  const bool caret_among = SetChildrenSelection(item, false, true);
  if (caret_among && !m_tree.IsSelected(item))
    m_tree.SelectCaret(kNoTreeItem);
  return 0;
}

} // namespace plat
