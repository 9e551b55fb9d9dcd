// The blotter's columns: the column selection lists "SelectedCols" and
// "HiddenCols" of section "COrderListView" and the header menu's commands.
#include <algorithm>
#include <cctype>
#include <unordered_set>

#include "app/blotter/windows/OrderListView.h"
#include "app/ui/controls/ColumnLayout.h"
#include "libdov/log/BugOut.h"
#include "libdov/settings/IniSettings.h"

namespace qel {

namespace {

constexpr const char *kOlvColumnsSource = "COrderListView";
constexpr const char *kOlvColumnsSection = "COrderListView";
// A width of 0 is how this code marks a column as hidden. This is the width a hidden column gets
// when shown again, as its earlier width is not kept in the header.
constexpr int kOlvShownWidth = 70;

// Compares titles without regard to case, so "TREE" matches "Tree". The size test comes first
// because std::equal is given no end for b, and the casts are needed because tolower is undefined
// for negative char values.
bool OlvSameTitle(const std::string &a, const std::string &b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Builds the stored form of a column list: {"Tree", "Price"} becomes "Tree|Price", and an empty
// list becomes an empty string.
std::string OlvJoinTitles(const std::vector<std::string> &titles) {
  std::string text;
  for (const std::string &title : titles) {
    if (!text.empty())
      text += '|';
    text += title;
  }
  return text;
}

std::string OlvTrimRight(std::string text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
    text.pop_back();
  return text;
}

} // namespace

// Every change of width or order made here ends in this call, which copies the header into the
// layout. The notification goes last, so that whatever it sets off finds the new layout and the
// stale marks in place.
void COrderListView::StoreHeaderInLayout() {
  if (!m_parts.m_pColumnLayout)
    return;
  // The layout's detail lines are not wanted in the trace.
  const int level = dov::GetBugOutTraceLevel();
  dov::SetBugOutTraceLevel(2);
  m_parts.m_pColumnLayout->ReadFromHeader(&m_parts.m_header);
  dov::SetBugOutTraceLevel(level);
  m_marks.m_bFilterStateStale = true;
  m_columns.m_bColumnsCacheStale = true;
  NotifyHeaderChanged();
}

// Reads both lists and writes them straight back, so a title dropped here is gone from the
// settings too. The header itself is not changed.
void COrderListView::LoadColumnSelection() {
  // Titles no column has (an extra field removed since) are left out.
  std::unordered_set<std::string> known;
  for (int i = 0; i < m_parts.m_header.GetItemCount(); ++i)
    known.insert(m_parts.m_header.GetItem(i)->caption);
  const auto read = [&](const char *key, const std::string &fallback) {
    std::vector<std::string> kept;
    for (const std::string &title : olvview::SplitTitles(dov::GetIniString(kOlvColumnsSection, key, fallback))) {
      // With no header items yet, every title is kept. Without that test, a load before the
      // columns exist would empty both lists and store them that way.
      if (known.count(title) || known.empty())
        kept.push_back(title);
      else
        BugOutLog(1, kOlvColumnsSource, __LINE__, "[COrderListView] %s names no column \"%s\"; ignored", key,
                  title.c_str());
    }
    std::string text = OlvJoinTitles(kept);
    dov::WriteIniString(kOlvColumnsSection, key, text);
    return text;
  };
  m_columns.m_strSelectedCols = read("SelectedCols", olvview::DefaultSelectedCols());
  m_columns.m_strHiddenCols = read("HiddenCols", "");
}

// Takes the header as the truth and overwrites both lists, in memory and in the settings. Columns
// are visited in display order, so the lists also record the order: with order {0, 2, 1} and
// column 2 at width 0, the shown list is columns 0 and 1 and the hidden list is column 2.
void COrderListView::CaptureColumnSelection() {
  std::vector<std::string> shown;
  std::vector<std::string> hidden;
  for (int column : m_parts.m_header.GetOrderArray()) {
    const plat::ListHeaderItem *item = m_parts.m_header.GetItem(column);
    if (!item)
      continue;
    (item->width == 0 ? hidden : shown).push_back(item->caption);
  }
  m_columns.m_strSelectedCols = OlvJoinTitles(shown);
  m_columns.m_strHiddenCols = OlvJoinTitles(hidden);
  dov::WriteIniString(kOlvColumnsSection, "SelectedCols", m_columns.m_strSelectedCols);
  dov::WriteIniString(kOlvColumnsSection, "HiddenCols", m_columns.m_strHiddenCols);
}

// Changes only the two lists in memory, and only when the picker is accepted. The caller must
// follow with SaveColumnSelection to store them and move the columns.
bool COrderListView::PickColumns() {
  // The tree column is put first whatever the stored list says, and its stored entry is skipped
  // below so that it does not appear twice.
  std::vector<std::string> chosen{"Tree"};
  for (const std::string &title : olvview::SplitTitles(m_columns.m_strSelectedCols))
    if (!OlvSameTitle(title, "Tree"))
      chosen.push_back(title);
  std::vector<std::string> available;
  for (const std::string &title : olvview::SplitTitles(olvview::DefaultSelectedCols())) {
    const bool taken = std::any_of(chosen.begin(), chosen.end(),
                                   [&](const std::string &picked) { return OlvSameTitle(picked, title); });
    if (!taken)
      available.push_back(title);
  }
  std::string selection;
  std::string rest;
  if (!m_parts.m_host.RunColumnPicker(available, chosen, selection, rest))
    return false;
  m_columns.m_strSelectedCols = selection;
  m_columns.m_strHiddenCols = rest;
  return true;
}

void COrderListView::SaveColumnSelection() {
  dov::WriteIniString(kOlvColumnsSection, "SelectedCols", m_columns.m_strSelectedCols);
  dov::WriteIniString(kOlvColumnsSection, "HiddenCols", m_columns.m_strHiddenCols);
  // One counter runs through both lists, so hidden columns line up behind the shown ones: two
  // shown titles take positions 0 and 1, and the first hidden one takes 2. Placing them in rising
  // order keeps later moves from shifting columns already placed.
  int position = 0;
  for (const std::string &title : olvview::SplitTitles(m_columns.m_strSelectedCols))
    ShowColumnByTitle(title, position++);
  for (const std::string &title : olvview::SplitTitles(m_columns.m_strHiddenCols))
    HideColumnByTitle(title, position++);
}

namespace {

// Moves column to display position (the rest keep their order).
void OlvPlaceColumn(plat::ListHeader &header, int column, int position) {
  // The array holds column indexes by display position. Moving column 3 to position 1 in {0, 1, 2,
  // 3} first gives {0, 1, 2} and then {0, 3, 1, 2}.
  std::vector<int> order = header.GetOrderArray();
  const auto at = std::find(order.begin(), order.end(), column);
  if (at == order.end())
    return;
  order.erase(at);
  // The limit is taken after the erase, so the largest position means the end: with four columns,
  // position 9 becomes 3.
  const int place = std::clamp(position, 0, static_cast<int>(order.size()));
  order.insert(order.begin() + place, column);
  header.SetOrderArray(order);
}

} // namespace

// The title must match the caption exactly, case included. A column that is already visible keeps
// its width and is only moved.
void COrderListView::ShowColumnByTitle(const std::string &title, int position) {
  for (int i = 0; i < m_parts.m_header.GetItemCount(); ++i) {
    plat::ListHeaderItem *item = m_parts.m_header.GetItem(i);
    if (item->caption != title)
      continue;
    if (item->width == 0)
      item->width = kOlvShownWidth;
    OlvPlaceColumn(m_parts.m_header, i, position);
  }
  StoreHeaderInLayout();
  InvalidateAll();
}

void COrderListView::HideColumnByTitle(const std::string &title, int position) {
  for (int i = 0; i < m_parts.m_header.GetItemCount(); ++i) {
    plat::ListHeaderItem *item = m_parts.m_header.GetItem(i);
    if (item->caption != title)
      continue;
    // The width is overwritten, so showing the column later gives it kOlvShownWidth and not the
    // width it had.
    item->width = 0;
    OlvPlaceColumn(m_parts.m_header, i, position);
  }
  StoreHeaderInLayout();
  InvalidateAll();
}

void COrderListView::ResetColumns() {
  m_columns.m_strSelectedCols = olvview::DefaultSelectedCols();
  m_columns.m_strHiddenCols.clear();
  dov::WriteIniString(kOlvColumnsSection, "SelectedCols", m_columns.m_strSelectedCols);
  dov::WriteIniString(kOlvColumnsSection, "HiddenCols", m_columns.m_strHiddenCols);
  int position = 0;
  for (const std::string &title : olvview::SplitTitles(m_columns.m_strSelectedCols)) {
    // Trailing blanks would defeat the exact caption match in ShowColumnByTitle. A title that is
    // blank throughout is skipped without using up a position.
    const std::string trimmed = OlvTrimRight(title);
    if (!trimmed.empty())
      ShowColumnByTitle(trimmed, position++);
  }
}

// True means that the id belongs to this menu, even when the handler found nothing to do; false
// leaves the id to the caller.
bool COrderListView::OnHeaderMenuCommand(int id) {
  switch (id) {
  case olvview::kIdSelectColumns:
    OnSelectColumns();
    return true;
  case olvview::kIdHideColumn:
    OnHideColumn();
    return true;
  case olvview::kIdShowAllColumns:
    OnShowAllColumns();
    return true;
  case olvview::kIdResetColumns:
    OnResetColumns();
    return true;
  case olvview::kIdToggleBoldFont:
    OnToggleBoldFont();
    return true;
  case olvview::kIdJustifyLeft:
    OnJustifyLeft();
    return true;
  case olvview::kIdJustifyCenter:
    OnJustifyCenter();
    return true;
  case olvview::kIdJustifyRight:
    OnJustifyRight();
    return true;
  default:
    return false;
  }
}

void COrderListView::OnSelectColumns() {
  if (m_marks.m_nHeaderMenuColumn < 0)
    return;
  // Captured first so that the picker starts from the header as it stands now, including columns
  // dragged or resized to 0 since the last save. This capture stays stored even if the picker is
  // cancelled.
  CaptureColumnSelection();
  if (PickColumns())
    SaveColumnSelection();
}

void COrderListView::OnHideColumn() {
  // The tree column always stays.
  plat::ListHeaderItem *item =
      m_marks.m_nHeaderMenuColumn > 0 ? m_parts.m_header.GetItem(m_marks.m_nHeaderMenuColumn) : nullptr;
  if (!item)
    return;
  // The width must be 0 before the two calls below, since both the layout and the stored lists are
  // read from the header.
  item->width = 0;
  InvalidateAll();
  StoreHeaderInLayout();
  CaptureColumnSelection();
}

void COrderListView::OnShowAllColumns() {
  if (m_marks.m_nHeaderMenuColumn < 0)
    return;
  // Columns that were already visible are set to the same width too, while the order stays. The
  // capture below then stores an empty hidden list.
  for (int i = 0; i < m_parts.m_header.GetItemCount(); ++i)
    m_parts.m_header.GetItem(i)->width = kOlvShownWidth;
  InvalidateAll();
  StoreHeaderInLayout();
  CaptureColumnSelection();
}

void COrderListView::OnResetColumns() {
  if (m_marks.m_nHeaderMenuColumn < 0)
    return;
  ResetColumns();
}

void COrderListView::OnToggleBoldFont() {
  const plat::ListHeaderItem *item = m_parts.m_header.GetItem(m_marks.m_nHeaderMenuColumn);
  if (!item || !m_parts.m_pColumnLayout)
    return;
  // Bold is held in the layout's record, not in the header item, which is why the handler needs a
  // layout. The record is found by caption.
  if (ColumnRecord *record = m_parts.m_pColumnLayout->FindColumn(item->caption))
    record->bold = !record->bold;
  StoreHeaderInLayout();
  InvalidateAll();
}

namespace {

// Clears before it sets, so the right and centre flags do not end up together; the other format
// bits are left alone.
void OlvJustify(plat::ListHeader &header, int column, int add, int remove) {
  if (plat::ListHeaderItem *item = header.GetItem(column))
    item->format = (item->format & ~remove) | add;
}

} // namespace

void COrderListView::OnJustifyLeft() {
  // Left has no flag of its own here: it is the state with neither right nor centre set, hence the
  // 0.
  OlvJustify(m_parts.m_header, m_marks.m_nHeaderMenuColumn, 0, plat::kHdfRight | plat::kHdfCenter);
  InvalidateAll();
}

void COrderListView::OnJustifyCenter() {
  OlvJustify(m_parts.m_header, m_marks.m_nHeaderMenuColumn, plat::kHdfCenter, plat::kHdfRight);
  InvalidateAll();
}

void COrderListView::OnJustifyRight() {
  OlvJustify(m_parts.m_header, m_marks.m_nHeaderMenuColumn, plat::kHdfRight, plat::kHdfCenter);
  InvalidateAll();
}

} // namespace qel
