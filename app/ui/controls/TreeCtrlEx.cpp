/*
 * Stores, sorts and paints a tree whose rows have several columns, and scrolls it sideways under
 * its header. The tree control holds the hierarchy, and a record found by the same item handle
 * holds texts, colour and user data, so both must be created and deleted together. A change to
 * items, order or expansion marks the row table stale, and the next reader rebuilds it. Header
 * clicks and width changes reach the frame through callbacks; it sorts, adjusts the scroll state
 * and lets the layout read the header again. Notices and clicks reach the owning window only after
 * Attach has named it.
 */
#include "app/ui/controls/TreeCtrlEx.h"

#include <algorithm>
#include <limits>
#include <numeric>

#include "app/ui/controls/ColumnLayout.h"
#include "app/ui/controls/ListSort.h"
#include "platform/ui/controls/TextFit.h"
#include "platform/ui/kernel/WindowServices.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel {

namespace {

// Reduces a compare result to -1, 0 or 1, so that callers can negate it or multiply it by a
// direction without overflow.
int TreeSign(int v) { return (v > 0) - (v < 0); }

template <typename T> int TreeThreeWay(T a, T b) { return (a > b) - (a < b); }

int TreeCompareCase(std::string_view a, std::string_view b) { return TreeSign(a.compare(b)); }

// Case-blind as the C locale is: ASCII letters only, whatever the locale.
int TreeLower(char c) {
  // Where char is signed, a byte of 0x80 or above would be negative and sort before the ASCII
  // letters; the cast puts it after them.
  const auto u = static_cast<unsigned char>(c);
  return u >= 'A' && u <= 'Z' ? u + ('a' - 'A') : u;
}

int TreeCompareNoCase(std::string_view a, std::string_view b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const int ca = TreeLower(a[i]);
    const int cb = TreeLower(b[i]);
    if (ca != cb)
      return ca < cb ? -1 : 1;
  }
  // When one text is the start of the other, the shorter goes first: "Item" before "items".
  return TreeThreeWay(a.size(), b.size());
}

bool TreeIsDigit(char c) { return c >= '0' && c <= '9'; }

// A text split for the natural order: the part before its first digit and
// that first run of digits, leading zeros dropped.
struct TreeNaturalKey {
  std::string_view text = {};
  std::string_view lead = {};
  std::string_view run = {};
  bool digits = false;
};

// "Item 007b" gives lead "Item " and run "7". A text without digits is all lead with an empty run.
// The key holds views into the caller's text, which must outlive it unchanged.
TreeNaturalKey TreeSplitNatural(std::string_view text) {
  TreeNaturalKey key{.text = text};
  const size_t first = std::find_if(text.begin(), text.end(), TreeIsDigit) - text.begin();
  key.lead = text.substr(0, first);
  key.digits = first < text.size();
  size_t end = first;
  while (end < text.size() && TreeIsDigit(text[end]))
    ++end;
  size_t from = first;
  // Stops one short of the end, so a run of zeros keeps its last digit: "000" becomes "0", not an
  // empty run that would look like a text without digits.
  while (from + 1 < end && text[from] == '0')
    ++from;
  key.run = key.digits ? text.substr(from, end - from) : std::string_view();
  return key;
}

// Natural order: "Item 2" before "Item 10". Digit runs compare by length and
// then digit by digit, so a run of any length compares without overflow;
// leading zeros do not count. The parts before the digits compare without
// case, as the whole texts do: "Item 10" and "item 2" then order by their
// numbers too, and the order stays one order (a sort needs that).
int TreeCompareNatural(const TreeNaturalKey &a, const TreeNaturalKey &b) {
  if (!a.digits && !b.digits)
    return TreeCompareNoCase(a.text, b.text);
  // The byte comparison is the cheap test; the case-blind one runs only when the leads differ in
  // some byte. Leads that differ beyond case let the whole texts decide.
  if (a.lead != b.lead && TreeCompareNoCase(a.lead, b.lead) != 0)
    return TreeCompareNoCase(a.text, b.text);
  // With zeros dropped, the longer run is the larger number: "9" before "10". A text without
  // digits has a run of length 0 and so goes before one with the same lead and a number.
  if (a.run.size() != b.run.size())
    return a.run.size() < b.run.size() ? -1 : 1;
  if (const int c = TreeCompareCase(a.run, b.run); c != 0)
    return c;
  // Equal numbers fall back to the whole text, so "Item 02" goes before "Item 2". Only the first
  // run counts as a number: "1.10" goes before "1.9", because both runs are "1" and the text then
  // decides.
  return TreeCompareNoCase(a.text, b.text);
}

plat::ColumnAlign TreeAlignOf(int format) {
  // The right bit is tested first and wins if both bits are set; with neither set the column is
  // left-aligned.
  if (format & kTreeAlignRight)
    return plat::ColumnAlign::kRight;
  if (format & kTreeAlignCenter)
    return plat::ColumnAlign::kCenter;
  return plat::ColumnAlign::kLeft;
}

} // namespace

const std::string &TreeItemData::GetText(int column) const {
  // A shared empty string lets a missing column return a reference too, and find, unlike
  // operator[], adds no entry to the map.
  static const std::string kEmpty;
  const auto it = texts.find(column);
  return it == texts.end() ? kEmpty : it->second;
}

// ---- The header.

int CTreeHeaderCtrlEx::InsertItem(int index, const std::string &caption, int format, int width) {
  // An index outside the header is moved to the nearest end, so the column may land elsewhere than
  // asked; callers must go on with the returned index.
  index = std::clamp(index, 0, GetItemCount());
  m_items.InsertItem(index, plat::ListHeaderItem{.caption = caption, .width = std::max(width, 0), .format = format});
  return index;
}

bool CTreeHeaderCtrlEx::SetItemCaption(int index, const std::string &caption) {
  plat::ListHeaderItem *item = m_items.GetItem(index);
  if (!item)
    return false;
  item->caption = caption;
  return true;
}

int CTreeHeaderCtrlEx::GetItemWidth(int index) const {
  const plat::ListHeaderItem *item = GetItem(index);
  return item ? item->width : 0;
}

bool CTreeHeaderCtrlEx::SetItemWidth(int index, int width) {
  plat::ListHeaderItem *item = m_items.GetItem(index);
  // A negative width is refused and the old one stays, whereas InsertItem turns it into 0.
  if (!item || width < 0)
    return false;
  item->width = width;
  return true;
}

void CTreeHeaderCtrlEx::SetColumnImage(int column, int image) { m_images[column] = image; }

int CTreeHeaderCtrlEx::GetColumnImage(int column) const {
  const auto it = m_images.find(column);
  return it == m_images.end() ? -1 : it->second;
}

// ---- The tree.

CTreeCtrlEx::CTreeCtrlEx() = default;
CTreeCtrlEx::~CTreeCtrlEx() = default;

// Adds the layout's columns in their order. It records the saved sort column but does not sort the
// rows; without a layout it only answers the present count.
int CTreeCtrlEx::CreateColumns() {
  if (!m_pLayout)
    return m_columnCount;
  for (int i = 0; i < m_pLayout->GetColumnCount(); ++i) {
    const ColumnRecord *record = m_pLayout->GetColumn(i);
    InsertColumn(i, record->name, record->format, record->width);
    // Flag 10 marks a descending and 11 an ascending sort column. If several columns carry one,
    // the last one read wins, since each overwrites key 0.
    if (record->sortFlag == 10 || record->sortFlag == 11) {
      m_pLayout->m_nSortColumn[0] = i;
      m_pLayout->m_bSortAscending[0] = record->sortFlag == 11;
      m_nSortColumn = i;
    }
  }
  return m_columnCount;
}

int CTreeCtrlEx::InsertColumn(int index, const std::string &caption, int format, int width) {
  const int at = m_header.InsertItem(index, caption, format, width == -1 ? 0 : width);
  ++m_columnCount;
  // The first column starts with the ascending arrow, so the first click on it sorts descending,
  // as OnHeaderItemClick reverses the arrow it finds.
  if (m_columnCount == 1)
    m_header.SetColumnImage(at, 0);
  RecalcTotalWidth();
  // A new column changes the list's shape; a new width alone does not (the
  // view that was resized already shows it).
  NotifyReset();
  return at;
}

// Adds the widths up afresh and refreshes the copied columns that Columns and PrintColumns read.
// It sends no notification; InsertColumn does that itself.
void CTreeCtrlEx::RecalcTotalWidth() {
  m_totalWidth = 0;
  for (int i = 0; i < m_header.GetItemCount(); ++i)
    m_totalWidth += m_header.GetItemWidth(i);
  SyncListColumns();
}

// Titles, widths and alignment are copies, so a change made directly in m_header shows in the list
// and in print only after this has run again.
void CTreeCtrlEx::SyncListColumns() {
  m_listColumns.clear();
  for (int i = 0; i < m_header.GetItemCount(); ++i) {
    const plat::ListHeaderItem &item = *m_header.GetItem(i);
    m_listColumns.push_back({.title = item.caption, .width = item.width, .align = TreeAlignOf(item.format)});
  }
}

bool CTreeCtrlEx::SetColumnTypes(std::vector<uint8_t> types) {
  m_types = std::move(types);
  return true;
}

CTreeCtrlEx::SortParam CTreeCtrlEx::SortParamFor(int column, bool ascending) const {
  if (column == -1)
    column = m_nSortColumn;
  // Any column outside the type table, a negative one included, sorts in natural order, so the
  // table may be shorter than the header.
  const uint8_t type =
      column >= 0 && column < static_cast<int>(m_types.size()) ? m_types[column] : uint8_t{kTreeTypeNatural};
  return {type, column, ascending};
}

// Sorts one parent's children and records the column as the layout's first sort key. Call it once
// per user action; further parents go through SortLevel, or the key history would shift again for
// each.
void CTreeCtrlEx::SortChildren(int column, bool ascending, TreeItem parent) {
  const SortParam param = SortParamFor(column, ascending);
  if (m_pLayout) {
    int *keys = m_pLayout->m_nSortColumn;
    bool *up = m_pLayout->m_bSortAscending;
    // The older key must move first, because the next step overwrites keys[1]. Keys {1, 2, 3}
    // become {4, 1, 2} when sorting by 4, and {2, 1, 3} when sorting by 2, which is already second
    // and so leaves the third key alone. Each direction moves with its column.
    if (param.column != keys[1]) {
      keys[2] = keys[1];
      up[2] = up[1];
    }
    if (param.column != keys[0]) {
      keys[1] = keys[0];
      up[1] = up[0];
    }
    keys[0] = param.column;
    up[0] = ascending;
  }
  SortLevel(param, parent);
}

// Sorts a list of indexes instead of the children, so the texts and keys prepared once per child
// stay in place. With fewer than two children it returns without announcing a row change.
void CTreeCtrlEx::SortLevel(const SortParam &param, TreeItem parent) {
  const std::vector<TreeItem> &children = m_tree.Children(parent);
  if (children.size() < 2)
    return;
  // Each record's text is looked up once, not once per comparison.
  std::vector<std::string_view> texts;
  // The views point into the records' own strings, so no text may change before the sort is done.
  // A child without a record sorts as empty text.
  texts.reserve(children.size());
  for (TreeItem child : children) {
    const TreeItemData *record = Record(child);
    texts.push_back(record ? std::string_view(record->GetText(param.column)) : std::string_view());
  }
  auto text_of = [&](size_t i) { return texts[i]; };

  std::vector<size_t> order(children.size());
  std::iota(order.begin(), order.end(), size_t{0});
  // The sign is turned instead of the finished list being reversed. As the sort is stable, equal
  // rows keep their earlier order in both directions, so sorting by one column and then another
  // leaves ties in the first column's order.
  const int direction = param.ascending ? 1 : -1;
  if (param.type == kTreeTypeWhole || param.type == kTreeTypeDecimal) {
    // Numbers are read as the report list reads them (separators out, a
    // number in parentheses negative), each cell once.
    const plat::LocaleFormats locale;
    std::vector<ListSortKey> keys;
    keys.reserve(texts.size());
    for (std::string_view text : texts)
      keys.push_back(MakeListSortKey(param.type, text, locale));
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
      return CompareListSortKeys(param.type, keys[a], keys[b]) * direction < 0;
    });
  } else if (param.type == kTreeTypeNatural) {
    std::vector<TreeNaturalKey> keys;
    keys.reserve(texts.size());
    for (std::string_view text : texts)
      keys.push_back(TreeSplitNatural(text));
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return TreeCompareNatural(keys[a], keys[b]) * direction < 0; });
  } else {
    // An unknown type compares as 0 for every pair, so the stable sort leaves the order as it was.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
      return CompareTexts(text_of(a), text_of(b), param.type) * direction < 0;
    });
  }
  std::vector<TreeItem> sorted;
  sorted.reserve(order.size());
  for (size_t i : order)
    sorted.push_back(children[i]);
  // Only here does the tree change: it gets the complete new order in one call, and the row table
  // goes stale after it.
  m_tree.SetChildOrder(parent, sorted);
  RowsChanged();
}

// Compares a single pair. The number types build a locale and read both texts on every call, which
// is why SortLevel prepares keys for them instead of coming here.
int CTreeCtrlEx::CompareTexts(std::string_view a, std::string_view b, uint8_t type) {
  switch (type) {
  case kTreeTypeText:
    return TreeCompareCase(a, b);
  case kTreeTypeTextNoCase:
    return TreeCompareNoCase(a, b);
  case kTreeTypeWhole:
  case kTreeTypeDecimal:
    return TreeSign(CompareListTexts(type, a, b, true, plat::LocaleFormats{}));
  case kTreeTypeNatural:
    return TreeCompareNatural(TreeSplitNatural(a), TreeSplitNatural(b));
  default:
    return 0;
  }
}

int CTreeCtrlEx::CompareItems(const TreeItemData &a, const TreeItemData &b, const SortParam &param) {
  const int c = CompareTexts(a.GetText(param.column), b.GetText(param.column), param.type);
  // Negation is enough for descending order because CompareTexts returns only -1, 0 or 1 and equal
  // stays 0.
  return param.ascending ? c : -c;
}

// ---- Items.

TreeItem CTreeCtrlEx::InsertItem(const std::string &text, TreeItem parent) {
  // The tree's item comes first because its handle is the record's index. If the tree gives none,
  // no record is made.
  const TreeItem item = m_tree.InsertItem(parent);
  if (item == plat::kNoTreeItem)
    return item;
  auto record = std::make_unique<TreeItemData>();
  record->color = kWindowText;
  record->SetText(0, text);
  // Growing the table moves the pointers, not the records, so a pointer from GetItemData stays
  // valid until its item is deleted.
  if (item >= m_itemData.size())
    m_itemData.resize(item + 1);
  m_itemData[item] = std::move(record);
  RowsChanged();
  return item;
}

TreeItemData *CTreeCtrlEx::GetItemData(TreeItem item) {
  // Null for a handle without a record. That includes kNoTreeItem, since InsertItem never stores a
  // record for it.
  return item < m_itemData.size() ? m_itemData[item].get() : nullptr;
}

int CTreeCtrlEx::SetItemText(TreeItem item, int column, const std::string &text) {
  TreeItemData *record = GetItemData(item);
  if (!record)
    return 0;
  record->SetText(column, text);
  // A row is announced only if the item is visible and the row table is current. With a stale
  // table a reset has already been announced.
  if (const int row = RowOfItem(item); row >= 0)
    NotifyRowsChanged(row, row);
  return 1;
}

int CTreeCtrlEx::SetItemBold(TreeItem item) {
  TreeItemData *record = GetItemData(item);
  if (!record)
    return 0;
  record->bold = 1;
  NotifyRowsChanged(0, RowCount() - 1);
  return 1;
}

int CTreeCtrlEx::SetItemColor(TreeItem item, ColorRef color) {
  TreeItemData *record = GetItemData(item);
  if (!record)
    return 0;
  record->color = color;
  if (const int row = RowOfItem(item); row >= 0)
    NotifyRowsChanged(row, row);
  return 1;
}

std::string CTreeCtrlEx::GetItemColumnText(TreeItem item, int column) const {
  const TreeItemData *record = Record(item);
  return record ? record->GetText(column) : std::string();
}

TreeItem CTreeCtrlEx::GetNthRootItem(int n) const {
  const auto &top = m_tree.Children(plat::kNoTreeItem);
  // An index out of range gives kNoTreeItem, which has no record, so GetRootItemColumnText then
  // returns an empty text.
  return n >= 0 && n < static_cast<int>(top.size()) ? top[n] : plat::kNoTreeItem;
}

std::string CTreeCtrlEx::GetRootItemColumnText(int n, int column) const {
  return GetItemColumnText(GetNthRootItem(n), column);
}

void *CTreeCtrlEx::GetItemUserData(TreeItem item) const {
  const TreeItemData *record = Record(item);
  return record ? record->user : nullptr;
}

int CTreeCtrlEx::DeleteItem(TreeItem item) {
  if (!Record(item))
    return 0;
  // The item's descendants go with it, so their records go too.
  std::vector<TreeItem> gone{item};
  // The list grows while it is walked, hence the index: push_back may move the vector. An item A
  // with children B and C, and D below B, gives A, B, C, D. This must happen before the tree
  // deletes the item, as only the tree knows the children.
  for (size_t i = 0; i < gone.size(); ++i)
    for (TreeItem child : m_tree.Children(gone[i]))
      gone.push_back(child);
  // Frees the records, so pointers from GetItemData to them end here. What a record's user pointer
  // refers to is not freed; that stays with the owner.
  for (TreeItem dead : gone)
    if (dead < m_itemData.size())
      m_itemData[dead].reset();
  const bool deleted = m_tree.DeleteItem(item);
  RowsChanged();
  return deleted ? 1 : 0;
}

void CTreeCtrlEx::DeleteAllItems() {
  m_itemData.clear();
  m_tree.DeleteAllItems();
  RowsChanged();
}

bool CTreeCtrlEx::Expand(TreeItem item, bool expand) {
  // Only an item that is really open is announced, and before it closes, so the owner and the
  // selection still see the old state. The owner's answer is not used and cannot stop the
  // collapse.
  if (!expand && m_tree.IsExpanded(item)) {
    OnTreeNotice({.code = plat::kTvnItemExpanding, .new_item = item});
    m_selection.OnItemCollapsing(item);
  }
  const bool done = m_tree.Expand(item, expand);
  RowsChanged();
  return done;
}

void CTreeCtrlEx::ExpandAll() {
  // Opens top-level items only; deeper ones keep their state. The loop walks a copy, so whatever
  // Expand sets off cannot disturb the walk.
  for (TreeItem item : std::vector<TreeItem>(m_tree.Children(plat::kNoTreeItem)))
    if (m_tree.ItemHasChildren(item))
      Expand(item, true);
}

void CTreeCtrlEx::CollapseAll() {
  for (TreeItem item : std::vector<TreeItem>(m_tree.Children(plat::kNoTreeItem)))
    Expand(item, false);
}

// ---- Painting.

int CTreeCtrlEx::TextLeft(int level) const { return (level + 1) * m_nIndent; }

std::string CTreeCtrlEx::DrawCellText(const std::string &text, int available, const Measure &measure, bool bold) {
  return plat::FitCellText(text, available, [&](const std::string &t) { return measure(t, bold); });
}

std::vector<TreePaintCell> CTreeCtrlEx::PaintRows(int first, int count, const Measure &measure) const {
  std::vector<TreePaintCell> cells;
  BuildRows();
  // The range is cut to the rows that exist, so a negative first or a count past the end is
  // allowed.
  const int end = std::min(first + count, static_cast<int>(m_rows.size()));
  const int width0 = m_header.GetItemWidth(0);
  for (int row = std::max(first, 0); row < end; ++row) {
    const plat::TreeRowInfo &info = m_rows[row];
    const TreeItemData *found = Record(info.item);
    if (!found)
      continue;
    const TreeItemData &record = *found;
    int left = TextLeft(info.level);
    // With several columns the indent stops at the first column's width: level 9 at 19 pixels
    // gives 190, cut to 100 in a column 100 wide.
    if (m_columnCount >= 2)
      left = std::min(left, width0);
    const bool selected = m_tree.GetItemState(info.item, plat::kTvisSelected | plat::kTvisDropHilited) != 0;
    const bool bold = record.bold != 0;
    int cell_left = 0;
    for (int column = 0; column < m_header.GetItemCount(); ++column) {
      const plat::ListHeaderItem &header = *m_header.GetItem(column);
      TreePaintCell cell{
          .row = row, .column = column, .align = TreeAlignOf(header.format), .bold = bold, .selected = selected};
      // At level 1 with an indent of 19, left is 38: in a first column of 100 the text starts at
      // 40 and has 60 pixels. The second column still starts at 100, since cell_left adds whole
      // header widths.
      cell.left = column == 0 ? left + 2 : cell_left;
      cell.width = column == 0 ? header.width - left - 2 : header.width;
      cell.text = DrawCellText(record.GetText(column), cell.width, measure, bold);
      cell.text_color = selected ? kHighlightText : record.color;
      cell.back = selected ? kHighlight : kTreeBack;
      cells.push_back(std::move(cell));
      cell_left += header.width;
    }
  }
  return cells;
}

// ---- Rows.

void CTreeCtrlEx::RowsChanged() {
  // The mark must be set before the notification, because a listener may ask for rows at once and
  // would otherwise get the old table.
  m_rowsStale = true;
  NotifyReset();
}

// Runs from const readers, hence the mutable members. Several changes in a row cost one rebuild,
// at the next read.
void CTreeCtrlEx::BuildRows() const {
  if (!m_rowsStale)
    return;
  m_rows = m_tree.VisibleRows();
  m_rowOf.clear();
  for (int row = 0; row < static_cast<int>(m_rows.size()); ++row) {
    const TreeItem item = m_rows[row].item;
    // The table reaches only to the highest visible handle, with -1 in the gaps; RowOfItem treats
    // handles beyond it as hidden too.
    if (item >= m_rowOf.size())
      m_rowOf.resize(item + 1, -1);
    m_rowOf[item] = row;
  }
  m_rowsStale = false;
}

int CTreeCtrlEx::RowCount() const {
  BuildRows();
  return static_cast<int>(m_rows.size());
}

TreeItem CTreeCtrlEx::ItemAtRow(int row) const {
  BuildRows();
  return row >= 0 && row < static_cast<int>(m_rows.size()) ? m_rows[row].item : plat::kNoTreeItem;
}

// Unlike ItemAtRow this does not rebuild. A caller that needs a real answer after a change must
// first make the table current, for example by calling RowCount.
int CTreeCtrlEx::RowOfItem(TreeItem item) const {
  // A stale row table is rebuilt on the next paint; nothing to tell now.
  if (m_rowsStale)
    return -1;
  return item < m_rowOf.size() ? m_rowOf[item] : -1;
}

std::string CTreeCtrlEx::CellText(int row, int column) const { return GetItemColumnText(ItemAtRow(row), column); }

plat::CellLook CTreeCtrlEx::CellLookOf(int row, int /*column*/) const {
  const TreeItem item = ItemAtRow(row);
  const TreeItemData *record = Record(item);
  plat::CellLook look;
  const bool selected = m_tree.GetItemState(item, plat::kTvisSelected | plat::kTvisDropHilited) != 0;
  look.back = selected ? kHighlight : kTreeBack;
  // A selected or drop-highlighted row hides the item's own colour. PaintRows chooses its colours
  // by the same rule, so a change here belongs there too.
  look.text = selected ? kHighlightText : record ? record->color : kWindowText;
  look.bold = record && record->bold != 0;
  return look;
}

plat::TreeRowState CTreeCtrlEx::TreeRowOf(int row) const {
  BuildRows();
  if (row < 0 || row >= static_cast<int>(m_rows.size()))
    return {};
  const plat::TreeRowInfo &info = m_rows[row];
  return {info.level, info.has_children, info.expanded};
}

void CTreeCtrlEx::OnExpanderClicked(int row) {
  const TreeItem item = ItemAtRow(row);
  if (item != plat::kNoTreeItem)
    Expand(item, !m_tree.IsExpanded(item));
}

void CTreeCtrlEx::OnRowPress(int row, bool left, unsigned keys) {
  const TreeItem item = ItemAtRow(row);
  if (item == plat::kNoTreeItem)
    return;
  // Without multi-selection only a left press moves the caret; a right press leaves the selection
  // as it is.
  if (m_selection.m_bMultiSelect)
    m_selection.OnButtonDownSelection(item, left, keys);
  else if (left)
    m_tree.SelectCaret(item);
  // A press can also change rows other than the one pressed, so every row is announced.
  NotifyRowsChanged(0, RowCount() - 1);
}

void CTreeCtrlEx::OnRowRelease(int row, bool left, unsigned keys, bool dragged, int x, int y) {
  const TreeItem item = ItemAtRow(row);
  if (item == plat::kNoTreeItem)
    return;
  using End = plat::TreeSelection::TrackEnd;
  if (m_selection.m_bMultiSelect)
    m_selection.OnTrackEnd(item, left, keys, dragged ? End::kDrag : End::kClick, x, y);
  NotifyRowsChanged(0, RowCount() - 1);
  // The point is stored before the message is posted, because the owner reads it when the message
  // arrives.
  if (!left) {
    m_rightClickX = x;
    m_rightClickY = y;
  }
  if (!left && m_columnCount > 0 && m_post)
    m_post(kTreeRightClickMessage);
}

void CTreeCtrlEx::OnRowDoubleClick(int row, int column, bool on_expander) {
  const TreeItem item = ItemAtRow(row);
  if (item == plat::kNoTreeItem)
    return;
  // A double click opens or closes a parent only in the first column, or anywhere if there are no
  // columns. Off the expander it also posts the message below, so one double click can do both.
  if ((column == 0 || m_columnCount == 0) && m_tree.ItemHasChildren(item))
    Expand(item, !m_tree.IsExpanded(item));
  if (!on_expander && m_columnCount > 0 && m_post)
    m_post(kTreeDoubleClickMessage);
}

std::vector<PrintableListView::Column> CTreeCtrlEx::PrintColumns() const {
  std::vector<PrintableListView::Column> columns;
  for (const plat::ListColumn &column : m_listColumns)
    columns.push_back({column.title, column.width, column.align});
  return columns;
}

plat::ListHeaderLook CTreeCtrlEx::HeaderLook() const {
  plat::ListHeaderLook look;
  for (int column = 0; column < m_header.GetItemCount(); ++column) {
    // The header look has room for one arrow, so the first column with an image wins; image 0
    // means ascending.
    if (const int image = m_header.GetColumnImage(column); image >= 0) {
      look.sort_column = column;
      look.sort_ascending = image == 0;
      break;
    }
  }
  return look;
}

void CTreeCtrlEx::OnListEvent(const plat::ListEvent &event) {
  if (event.kind == plat::ListEvent::kHeaderClick && m_headerClick)
    m_headerClick(event.column);
  else if (event.kind == plat::ListEvent::kWidthChanged && m_headerWidth)
    m_headerWidth(event.column, event.value);
}

void CTreeCtrlEx::OnRowKey(int virtual_key, unsigned keys) {
  m_selection.OnKeyDown(virtual_key, keys);
  NotifyRowsChanged(0, RowCount() - 1);
}

// Receives the notices of the selection as well as those from Expand. Without a target the answer
// is 0.
intptr_t CTreeCtrlEx::OnTreeNotice(const plat::TreeNotice &notice) {
  return m_noticeTarget ? m_noticeTarget(notice) : 0;
}

// ---- The frame.

CTreeFrameEx::CTreeFrameEx() {
  // The callbacks keep the frame's address. That holds because the tree is a member and lives no
  // longer than the frame.
  m_tree.m_noticeTarget = [this](const plat::TreeNotice &notice) { return Forward(notice); };
  m_tree.m_post = [this](uint32_t message) { Post(message); };
  m_tree.m_headerClick = [this](int column) { OnHeaderItemClick(column); };
  m_tree.m_headerWidth = [this](int column, int width) { OnHeaderItemWidthChanged(column, width); };
}

// The loop is borrowed, not owned. Until both a loop and a nonzero parent are set, notices are
// answered with 0 and posted messages are dropped.
void CTreeFrameEx::Attach(plat::MessageLoop *loop, plat::WindowId parent, int id) {
  m_loop = loop;
  m_parent = parent;
  m_id = id;
}

void CTreeFrameEx::SetGeometry(int frame_width, int frame_height, int header_height, int scroll_height,
                               int tree_client_width) {
  m_frameWidth = frame_width;
  m_frameHeight = frame_height;
  m_headerHeight = header_height;
  m_scrollHeight = scroll_height;
  m_treeClientWidth = tree_client_width;
  // Must come last, as it works from the widths stored above.
  UpdateHScroll();
}

intptr_t CTreeFrameEx::Forward(const plat::TreeNotice &notice) {
  if (!m_loop || m_parent == 0)
    return 0;
  NmTreeViewEx nm;
  nm.hdr = {kTreeId, notice.code};
  nm.item_old = notice.old_item;
  nm.user_old = m_tree.GetItemUserData(notice.old_item);
  nm.item_new = notice.new_item;
  nm.user_new = m_tree.GetItemUserData(notice.new_item);
  nm.x = notice.x;
  nm.y = notice.y;
  // The notice lives on this stack frame and travels as a pointer, so it is sent, not posted. A
  // receiver must copy what it wants to keep after its handler returns.
  return m_loop->SendMessage(m_parent, plat::kWmNotify, kTreeId, reinterpret_cast<plat::LParam>(&nm));
}

void CTreeFrameEx::Post(uint32_t message) {
  if (m_loop && m_parent != 0)
    m_loop->PostMessage(m_parent, message, static_cast<plat::WParam>(m_id), m_id);
}

void CTreeFrameEx::OnHeaderItemClick(int column) {
  if (column < 0 || column >= m_tree.m_header.GetItemCount())
    return;
  m_tree.m_nSortColumn = column;
  // Must be read before the arrows are cleared. A column with no arrow or the down arrow sorts
  // ascending and gets image 0; the next click finds 0, sorts descending and sets 1.
  const bool ascending = m_tree.m_header.GetColumnImage(column) != 0;
  for (int i = 0; i < m_tree.m_header.GetItemCount(); ++i)
    m_tree.m_header.SetColumnImage(i, -1);
  m_tree.m_header.SetColumnImage(column, ascending ? 0 : 1);
  // The layout's keys shift once per click, not once per parent sorted.
  m_tree.SortChildren(column, ascending, plat::kNoTreeItem);
  // SortChildren has ordered only the top level; this call orders all levels below it.
  SortRecursive(column, ascending, plat::kNoTreeItem);
  if (m_tree.m_pLayout)
    m_tree.m_pLayout->ReadFromHeader(&m_tree.m_header.Items());
  m_tree.HeaderChanged();
  m_tree.RowsChanged();
}

// Sorts the children of the given item and of its following siblings, at every depth and whether
// expanded or not. The order of those siblings themselves is not touched.
void CTreeFrameEx::SortRecursive(int column, bool ascending, TreeItem item) {
  const CTreeCtrlEx::SortParam param = m_tree.SortParamFor(column, ascending);
  // The item (none: the first top-level one) and its following siblings,
  // then every level below them, each parent once; no recursion, so a deep
  // tree cannot run out of stack.
  std::vector<TreeItem> parents;
  for (TreeItem it = item == plat::kNoTreeItem ? m_tree.Tree().GetRootItem() : item; it != plat::kNoTreeItem;
       it = m_tree.Tree().GetNextSiblingItem(it))
    parents.push_back(it);
  for (size_t i = 0; i < parents.size(); ++i) {
    const TreeItem parent = parents[i];
    if (!m_tree.Tree().ItemHasChildren(parent))
      continue;
    m_tree.SortLevel(param, parent);
    for (TreeItem child : m_tree.Tree().Children(parent))
      parents.push_back(child);
  }
}

void CTreeFrameEx::OnHeaderItemWidthChanged(int column, int width) {
  if (!m_tree.m_header.SetItemWidth(column, width))
    return;
  // The old total must be read before the recalculation replaces it.
  const int old_total = m_tree.GetTotalWidth();
  m_tree.RecalcTotalWidth();
  UpdateHScroll();
  const int total = m_tree.GetTotalWidth();
  const bool at_end = m_scroll.pos >= m_scroll.range - 1;
  // When the content shrinks while scrolled to the end, it is pulled along so that no gap opens on
  // the right. With a client width of 300 and a total going from 500 to 450, the offset becomes
  // 300 - 450 = -150, and the last column ends at the client's edge.
  if (total < old_total && at_end && m_treeClientWidth < total) {
    m_tree.m_nOffset = m_treeClientWidth - total;
    m_headerLeft = m_tree.m_nOffset;
  }
  if (m_tree.m_pLayout)
    m_tree.m_pLayout->ReadFromHeader(&m_tree.m_header.Items());
}

int CTreeFrameEx::HeaderWidthFor() const {
  // A tree not yet sized has no client width: nothing to round up to.
  if (m_treeClientWidth <= 0)
    return m_frameWidth;
  // Rounds up to the next multiple of the client width above the total: 700 with a client of 300
  // gives 300 * 3 = 900, and an exact 600 gives 900 as well. The check above also keeps this from
  // dividing by zero.
  const int rounded = m_treeClientWidth * (m_tree.GetTotalWidth() / m_treeClientWidth + 1);
  return std::max(m_frameWidth, rounded);
}

void CTreeFrameEx::UpdateHScroll() {
  const int total = m_tree.GetTotalWidth();
  if (m_treeClientWidth < total) {
    m_scroll.enabled = m_scroll.visible = true;
    m_scroll.range = total - m_treeClientWidth;
    // The header's position is the one kept across a resize; tree offset and bar position are
    // derived from it. Offsets are 0 or negative, the position is the same distance as a positive
    // number.
    m_tree.m_nOffset = m_headerLeft;
    m_scroll.pos = -m_tree.m_nOffset;
    return;
  }
  // Everything fits, so the bar is switched off and header and cells return to the left edge.
  m_scroll = {};
  m_tree.m_nOffset = 0;
  m_headerLeft = 0;
  m_headerWidth = HeaderWidthFor();
}

void CTreeFrameEx::OnHScroll(int request, int thumb_pos) {
  const int p = m_scroll.pos;
  const int limit = m_scroll.range;
  int next = p;
  switch (request) {
  case kSbLineLeft:
    next = std::max(p - 6, 0);
    break;
  case kSbLineRight:
    next = p + 6;
    break;
  case kSbPageLeft:
    next = std::max(p - m_treeClientWidth, 0);
    break;
  case kSbPageRight:
    next = p + m_treeClientWidth;
    break;
  case kSbThumbPosition:
  case kSbThumbTrack:
    // A thumb position moves to the next multiple of 6 above it, the step of the line buttons: 13
    // gives 18, and 12 gives 18 too. Zero or less goes to the start.
    next = thumb_pos <= 0 ? 0 : (thumb_pos / 6 + 1) * 6;
    break;
  case kSbLeft:
    next = 0;
    break;
  case kSbRight:
    next = limit - 1;
    break;
  default:
    break;
  }
  // The last position is range - 1: with a range of 200, a line right from 196 gives 202 and is
  // cut to 199. The lower limit is applied last, so a range of 0 gives 0 and not -1.
  next = std::max(std::min(next, limit - 1), 0);
  m_scroll.pos = next;
  m_tree.m_nOffset = -next;
  m_headerLeft = m_tree.m_nOffset;
  m_headerWidth = HeaderWidthFor();
}

} // namespace qel
