#pragma once
// Multi-selection over a TreeControl: click, Ctrl+click, Shift+click, the
// arrow keys with Shift and Ctrl, ranges, all, and a rectangle dragged from
// empty space. The selection lives in the items' selected bits; the caret is
// moved without losing the other selected items.
//
// The platform's tree no longer reports these selections, so the rules send
// the selection-changing and -changed notices themselves (a non-zero answer
// to "changing" vetoes that one change), and the click, right-click and
// begin-drag notices, to the sink. The host runs the mouse capture and the
// rectangle's geometry and calls the gesture steps below; rows are the
// visible items in view order.
#include <cstdint>
#include <set>
#include <vector>

#include "platform/ui/controls/TreeControl.h"
#include "platform/ui/kernel/WindowServices.h" // the virtual-key codes

namespace plat {

// Tree notification codes.
enum : int {
  kNmClick = -2,
  kNmRClick = -5,
  kTvnSelChanging = -401,
  kTvnSelChanged = -402,
  kTvnItemExpanding = -405,
  kTvnBeginDrag = -407,
  kTvnBeginRDrag = -408,
};

// Key flags of a mouse message.
enum : unsigned {
  kMkLButton = 0x01,
  kMkRButton = 0x02,
  kMkShift = 0x04,
  kMkControl = 0x08,
};

struct TreeNotice {
  int code = 0;
  TreeItem new_item = kNoTreeItem;
  TreeItem old_item = kNoTreeItem;
  int x = 0; // the press point of a begin-drag
  int y = 0;
  bool emulated = false; // sent by the selection rules, not the platform
  bool operator==(const TreeNotice &) const = default;
};

class TreeNoticeSink {
public:
  virtual ~TreeNoticeSink() = default;
  // The answer matters for kTvnSelChanging only: non-zero vetoes.
  virtual intptr_t OnTreeNotice(const TreeNotice &notice) = 0;
};

class TreeSelection {
public:
  // Wires the tree's caret notices to the sink too.
  TreeSelection(TreeControl &tree, TreeNoticeSink &sink);
  TreeSelection(const TreeSelection &) = delete;
  TreeSelection &operator=(const TreeSelection &) = delete;

  // While off, the mouse and keys go straight to the platform's rules.
  bool m_bMultiSelect = true;

  TreeItem Anchor() const { return m_hAnchor; }
  bool EmulatedNotify() const { return m_bEmulatedNotify; }

  // Sets the focused and selected bits of one item; 1 when done, 0 when
  // vetoed or refused.
  int SelectItem(TreeItem item, unsigned state, unsigned mask);
  // Selects or clears every visible item.
  void SelectAll(bool select);
  void ClearSelectionExcept(TreeItem keep);
  // The visible items from whichever of the two comes first to the other;
  // nothing when either is not visible.
  void SelectRange(TreeItem first, TreeItem last, bool clear_others);
  TreeItem GetFirstSelectedItem() const;
  TreeItem GetNextSelectedItem(TreeItem item) const;
  int GetSelectedCount() const;
  // True when the caret was among the children (or, recursing, their
  // expanded descendants).
  bool SetChildrenSelection(TreeItem parent, bool select, bool recurse);

  // ---- Mouse on an item: the press, then how the tracked press ended.
  void OnButtonDownSelection(TreeItem item, bool left, unsigned keys);
  enum class TrackEnd { kClick, kDrag, kNothing };
  // no_drag: the tree's style forbids drag and drop.
  void OnTrackEnd(TreeItem item, bool left, unsigned keys, TrackEnd end, int x, int y, bool no_drag = false);

  // ---- The selection rectangle, pressed on empty space.
  void BandStart(bool left, unsigned keys);
  // The pointer moved past the drag distance the first time.
  void BandFirstMove();
  // The rectangle now meets the visible rows first..last (first > last: none).
  void SelectInRows(int first, int last);
  // Released: drawn tells whether a rectangle was ever drawn.
  void BandEnd(bool drawn);
  // Esc: the whole selection goes.
  void BandCancel();
  bool InBand() const { return m_band; }

  // ---- Keys and collapsing.
  void OnKeyDown(int virtual_key, unsigned keys);
  // The item-expanding notice for a collapse, before it happens; 0 lets it go on.
  intptr_t OnItemCollapsing(TreeItem item);

private:
  intptr_t Send(TreeNotice notice);
  void PlatformKey(int virtual_key, unsigned keys);
  void SetSelected(TreeItem item, bool select);

  TreeControl &m_tree;
  TreeNoticeSink &m_sink;
  TreeItem m_hAnchor = kNoTreeItem;
  bool m_bEmulatedNotify = false;
  bool m_band = false;
  bool m_bandLeft = true;
  unsigned m_bandKeys = 0;
  std::set<TreeItem> m_earlier; // the selection before a Shift or Ctrl rectangle
};

} // namespace plat
