/*
 * Keeps the pane's notices in two lists, m_allNotices in arrival order and m_shownNotices as the
 * rows, and derives the second from the first through the header's filters and the layout's sort
 * keys. A new notice is filtered and placed singly, a changed filter rebuilds the rows in
 * Refilter, and changed keys reorder them in SortShownNotices. Selection is held by notice pointer
 * and so survives both, while m_anchor is a row number. OnInitialUpdate has to run first, because
 * it sets up the layout and the header.
 */
#include "app/blotter/windows/NoticesListView.h"

#include <algorithm>
#include <cstdio>

#include "app/foundation/TextUtil.h"
#include "app/orders/DotNoticeCollection.h"
#include "app/ui/controls/SortOrders.h"
#include "libdov/log/BugOut.h"
#include "libdov/settings/IniSettings.h"
#include "platform/core/Clock.h"
#include "platform/ui/controls/TreeSelection.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {
namespace {

constexpr const char *kNoticesLayoutName = "MessagesListView";
constexpr int kNoticesVkPrior = 0x21;
constexpr int kNoticesVkNext = 0x22;

struct NoticesColumnDef {
  const char *name;
  int width;
};
// The index in this table is the column number that NoticeCellText, CompareNotices and the sort
// keys use, so a column moved here must be moved there too. The names double as keys of the saved
// layout: the Account record is stored under "Account".
constexpr NoticesColumnDef kNoticesColumns[CNoticesListView::kColumnCount] = {
    {"QEL Message (double-click a message to see details)", 500},
    {"Branch", 50},
    {"Seq", 50},
    {"Time", 40},
    {"Symbol", 120},
    {"Account", 120},
    {"Count", 120},
    {"Trader", 120},
    {"StationID", 120}};

bool NoticesEqualNoCase(const std::string &a, const std::string &b) {
  if (a.size() != b.size())
    return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// One part of a column filter against a cell: a wildcard pattern when it
// holds a '*', else the same text of the same length, case aside.
bool NoticesPartMatches(const std::string &part, const std::string &cell) {
  if (part.find('*') != std::string::npos)
    return WildcardMatch(part, cell);
  return NoticesEqualNoCase(part, cell);
}

int NoticesCompareInt(int32_t a, int32_t b) { return a < b ? -1 : a > b ? 1 : 0; }

// Brings the result down to -1, 0 or 1, so that ShownLess can negate it; std::string::compare
// promises only the sign.
int NoticesCompareText(const std::string &a, const std::string &b) {
  const int c = a.compare(b);
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

std::string NoticesBranch(const DotNotice &notice) { return notice.branch.empty() ? "SYSTEM" : notice.branch; }

// Tenths of a point to pixels at 96 dots per inch. Adding 360, half the divisor, rounds to the
// nearest: 110 (11 points) gives 10920 / 720 = 15, where 14.67 would otherwise be cut to 14.
int NoticesPointsToPixels(int points10) { return (points10 * 96 + 360) / 720; }

} // namespace

plat::ColorRef CNoticesListView::KindColor(int kind) {
  switch (kind) {
  case kNoticeStation:
    return plat::Rgb(64, 128, 128);
  case kNoticeOther:
    return plat::Rgb(0, 0, 255);
  case kNoticeBust:
    return plat::Rgb(255, 0, 0);
  case kNoticeCorrectedPrice:
    return plat::Rgb(255, 255, 0);
  case kNoticeTooLate:
    return plat::Rgb(0, 128, 0);
  case kNoticePossDupe:
    return plat::Rgb(0, 255, 255);
  case kNoticeTypeL:
    return plat::Rgb(255, 0, 255);
  case kNoticeAdminText:
    return plat::Rgb(128, 0, 128);
  default:
    return plat::Rgb(0, 0, 0);
  }
}

CNoticesListView::CNoticesListView(plat::WindowServices &services, NoticesPaneHost *host)
    : CListViewEx(services), m_host(host) {}

CNoticesListView::~CNoticesListView() = default;

// Order matters: the layout must exist before its sort keys are reset, it must hold its columns
// before InsertLayoutColumns, and m_initialised stays false to the end so that filter events
// raised on the way do not reach Refilter.
void CNoticesListView::OnInitialUpdate() {
  m_initialised = false;
  SetGridlines(dov::GetIniInt("OrderListView", "ShowGridlines", 1) > 0);
  EnsureColumnLayout(kNoticesLayoutName);
  for (int key = 0; key < 3; ++key) {
    m_pColumnLayout->m_nSortColumn[key] = -1;
    m_pColumnLayout->m_bSortAscending[key] = true;
  }
  if (m_pColumnLayout->GetColumnCount() == 0)
    for (const NoticesColumnDef &column : kNoticesColumns)
      m_pColumnLayout->AddColumn(column.name, column.width, 0);

  const int points10 = dov::GetIniInt("Input", "PointSize", 100);
  m_normalFont.height = NoticesPointsToPixels(points10);
  m_normalFont.bold = dov::GetIniInt("Input", "isBold", 0) != 0;
  m_normalFont.italic = dov::GetIniInt("Input", "isItalic", 0) != 0;
  m_boldFont = m_normalFont;
  m_boldFont.bold = true;

  SetFilterBar(true, dov::GetIniInt("Display", "DisableViewHeaderLClick", 0) != 1);
  InsertLayoutColumns();
  m_settingUp = true;
  for (int i = 0; i < m_pColumnLayout->GetColumnCount(); ++i) {
    // The tens digit is the key's rank and the units digit its direction: 21 makes this column the
    // second key, ascending, and 10 the first, descending. Flags outside 10 to 31 leave the column
    // out of the sort; of two columns with the same rank the later one wins.
    const int flag = m_pColumnLayout->GetColumn(i)->sortFlag;
    const int key = flag / 10 - 1;
    if (flag >= 10 && flag <= 31 && key >= 0 && key < 3) {
      m_pColumnLayout->m_nSortColumn[key] = i;
      m_pColumnLayout->m_bSortAscending[key] = flag % 10 == 1;
    }
  }
  m_settingUp = false;
  m_headerCtrl.m_pLayout = m_pColumnLayout.get();
  SetCustomHeader(&m_headerCtrl);
  m_background = ReadColorSetting("Input", "ColorBackground", kDefaultBackground);
  m_initialised = true;
  Repaint();
}

// Files a notice once, by pointer. It joins m_allNotices even when a filter refuses it, because
// Refilter can bring back only what is kept there.
void CNoticesListView::AddNotice(DotNotice *notice) {
  if (!notice || m_allSet.count(notice))
    return;
  m_allNotices.push_back(notice);
  m_allSet.insert(notice);
  if (!PassesFilters(*notice) || m_shownSet.count(notice))
    return;
  auto at = m_shownNotices.begin();
  // lower_bound needs the rows already in ShownLess order and finds the first one not less than
  // the new notice, so a notice goes in front of its equals: 100000 added to an ascending 90000,
  // 100000, 110000 lands second. Without a key it goes on top.
  if (HasSortKey())
    at = std::lower_bound(m_shownNotices.begin(), m_shownNotices.end(), notice,
                          [this](const DotNotice *shown, const DotNotice *added) { return ShownLess(shown, added); });
  m_shownNotices.insert(at, notice);
  m_shownSet.insert(notice);
  if (m_anchor >= static_cast<int>(at - m_shownNotices.begin()))
    ++m_anchor;
  // The row count always reaches the list; the repaint only while shown.
  RowsReset();
}

DotNotice *CNoticesListView::AddNotice(const std::string &text) {
  auto line = std::make_unique<DotNotice>();
  // As the collection keeps notices: line ends become blanks, so a notice
  // stays one row and one copied line.
  line->noticeText = text;
  std::replace(line->noticeText.begin(), line->noticeText.end(), '\r', ' ');
  std::replace(line->noticeText.begin(), line->noticeText.end(), '\n', ' ');
  line->message = text;
  line->kind = kNoticeSystem;
  // A line has no message header to take its time from: it shows when it
  // was filed.
  plat::SystemTime now;
  plat::GetLocalTime(now);
  // Packed as decimal digits, the form NoticeCellText takes apart: 10:15:30 becomes 101530.
  line->time = now.wHour * 10000 + now.wMinute * 100 + now.wSecond;
  line->date = now.wYear * 10000 + now.wMonth * 100 + now.wDay;
  DotNotice *notice = line.get();
  m_ownLines.push_back(std::move(line));
  AddNotice(notice);
  return notice;
}

// Row -1 does nothing, even when a full repaint is asked for. With onlyThisRow false the number is
// otherwise ignored, which is why RedrawAll can pass 0.
void CNoticesListView::RedrawRow(int row, bool onlyThisRow) {
  if (row == -1 || (m_host && !m_host->IsNoticesPaneActive()))
    return;
  if (onlyThisRow) {
    if (row >= 0 && row < RowCount())
      RowsChanged(row, row);
    return;
  }
  Repaint();
}

void CNoticesListView::SetListFont(const plat::FontSpec &font) {
  SetRedraw(false);
  m_normalFont = font;
  m_boldFont = font;
  m_boldFont.bold = true;
  SetRedraw(true);
  Repaint();
}

void CNoticesListView::SetBackground(plat::ColorRef color) {
  m_background = color;
  Repaint();
}

// Reads the layout, while PassesFilters reads the header; the filter handlers call ReadFromHeader
// after a change to keep the two in step.
bool CNoticesListView::HasFilters() const {
  if (!m_pColumnLayout)
    return false;
  for (int i = 0; i < m_pColumnLayout->GetColumnCount(); ++i)
    if (!m_pColumnLayout->GetColumn(i)->filter.empty())
      return true;
  return false;
}

// A notice must pass every filtered column. Within a column an excluding match refuses it at once,
// and if there are including parts, one of them must match. With "GS*,^GSX" the account GS1
// passes, GSX matches the first part but falls to the second, and MS matches neither and is
// refused. With "^XYZ" alone MS passes, as including stays false.
bool CNoticesListView::PassesFilters(const DotNotice &notice) const {
  const plat::ListHeader &header = GetHeaderCtrl();
  for (int column = 0; column < header.GetItemCount(); ++column) {
    const std::string &whole = header.GetItem(column)->filter;
    if (whole.empty())
      continue;
    const std::string filter = whole.substr(0, kMaxFilterText);
    // Filters see the text a cell would show, so Time is matched as 09:30:15 and a missing branch
    // as SYSTEM. Not going through CellText keeps the result the same while the host hides the
    // texts.
    const std::string cell = NoticeCellText(notice, column);
    bool including = false;
    bool included = false;
    size_t start = 0;
    // The test is <= so that the empty part after a trailing comma still counts: "JPM," accepts
    // JPM and empty cells too.
    while (start <= filter.size()) {
      size_t end = filter.find(',', start);
      if (end == std::string::npos)
        end = filter.size();
      const std::string part = filter.substr(start, end - start);
      if (!part.empty() && part[0] == '^') {
        if (NoticesPartMatches(part.substr(1), cell))
          return false;
      } else {
        including = true;
        if (!included && NoticesPartMatches(part, cell))
          included = true;
      }
      start = end + 1;
    }
    if (including && !included)
      return false;
  }
  return true;
}

std::string CNoticesListView::NoticeCellText(const DotNotice &notice, int column) {
  char text[32];
  switch (column) {
  case 0:
    return notice.noticeText;
  case 1:
    return NoticesBranch(notice);
  case 2:
    return notice.routerSequence == 0 ? std::string() : std::to_string(notice.routerSequence);
  case 3:
    std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld", static_cast<long>(notice.time / 10000),
                  static_cast<long>(notice.time / 100 % 100), static_cast<long>(notice.time % 100));
    return text;
  case 4:
    return notice.symbol;
  case 5:
    return notice.account;
  case 6:
    return std::to_string(notice.repeatCount);
  case 7:
    return notice.trader;
  case 8:
    return notice.station;
  default:
    return {};
  }
}

// Gives the stored values, not the cell texts: time stays 93015, sequence 0 is written out and an
// empty branch stays empty. The fields must keep the order of kNoticesCopyHeader.
std::string CNoticesListView::NoticeLine(const DotNotice &notice) {
  std::string line;
  for (const std::string &field :
       {notice.noticeText, notice.branch, std::to_string(notice.routerSequence), std::to_string(notice.time),
        notice.symbol, notice.account, std::to_string(notice.repeatCount)}) {
    line += field;
    line += '\t';
  }
  return line;
}

// Compares the stored numbers rather than the cell texts, so sequence 9 comes before 10.
int CNoticesListView::CompareNotices(const DotNotice &a, const DotNotice &b, int column) {
  switch (column) {
  case 2:
    return NoticesCompareInt(a.routerSequence, b.routerSequence);
  case 3:
    return NoticesCompareInt(a.time, b.time);
  case 6:
    return NoticesCompareInt(a.repeatCount, b.repeatCount);
  case 0:
    return NoticesCompareText(a.noticeText, b.noticeText);
  case 1:
    return NoticesCompareText(NoticesBranch(a), NoticesBranch(b));
  case 4:
    return NoticesCompareText(a.symbol, b.symbol);
  case 5:
    return NoticesCompareText(a.account, b.account);
  case 7:
    return NoticesCompareText(a.trader, b.trader);
  case 8:
    return NoticesCompareText(a.station, b.station);
  default:
    return 0;
  }
}

// ShownLess uses the layout without a null check, so AddNotice has to ask this first.
bool CNoticesListView::HasSortKey() const {
  if (!m_pColumnLayout)
    return false;
  for (int key = 0; key < 3; ++key) {
    const int column = m_pColumnLayout->m_nSortColumn[key];
    if (column >= 0 && column < kColumnCount)
      return true;
  }
  return false;
}

// Must give the same order as the passes of SortShownNotices, or the search in AddNotice would
// misplace notices. The first key that differs decides; full equality returns false, as a strict
// ordering has to.
bool CNoticesListView::ShownLess(const DotNotice *a, const DotNotice *b) const {
  for (int key = 0; key < 3; ++key) {
    const int column = m_pColumnLayout->m_nSortColumn[key];
    if (column < 0 || column >= kColumnCount)
      continue;
    int c = CompareNotices(*a, *b, column);
    if (!m_pColumnLayout->m_bSortAscending[key])
      c = -c;
    if (c != 0)
      return c < 0;
  }
  return false;
}

void CNoticesListView::SortShownNotices() {
  if (!m_pColumnLayout)
    return;
  SetRedraw(false);
  // Tertiary first, primary last: each stable pass keeps the order of the
  // one before among its equal notices.
  for (int key = 2; key >= 0; --key) {
    const int column = m_pColumnLayout->m_nSortColumn[key];
    if (column < 0 || column >= kColumnCount)
      continue;
    const bool ascending = m_pColumnLayout->m_bSortAscending[key];
    std::stable_sort(m_shownNotices.begin(), m_shownNotices.end(),
                     [column, ascending](const DotNotice *a, const DotNotice *b) {
                       const int c = CompareNotices(*a, *b, column);
                       // Equal notices must give false in both directions. Simply negating c < 0
                       // would call each less than the other, which stable_sort does not allow.
                       return ascending ? c < 0 : c > 0;
                     });
  }
  SetRedraw(true);
  Repaint();
}

// Starts again from arrival order and then sorts, so without a key the oldest notice comes first,
// until newly added ones go on top.
void CNoticesListView::Refilter() {
  SetRedraw(false);
  m_shownNotices.clear();
  m_shownSet.clear();
  for (DotNotice *notice : m_allNotices)
    if (PassesFilters(*notice)) {
      m_shownNotices.push_back(notice);
      m_shownSet.insert(notice);
    }
  // The row numbers now mean other notices. OnRowPress indexes the rows with the anchor unchecked,
  // so an anchor must not outlive a rebuild that can shorten the list.
  m_anchor = -1;
  RowsReset();
  SortShownNotices();
  SetRedraw(true);
  Repaint();
}

// The layout is read back even when there are no notices, so a filter typed into an empty pane is
// kept and applies to those that come later.
void CNoticesListView::OnHeaderFilterChanged(int column, const std::string &text) {
  CListViewEx::OnHeaderFilterChanged(column, text);
  if (!m_initialised)
    return;
  if (m_pColumnLayout)
    m_pColumnLayout->ReadFromHeader(&GetHeaderCtrl());
  if (m_allNotices.empty())
    return;
  Refilter();
}

void CNoticesListView::ClearAllFilters() {
  plat::ListHeader &header = GetHeaderCtrl();
  for (int i = 0; i < header.GetItemCount(); ++i)
    header.GetItem(i)->filter.clear();
  NotifyHeaderChanged();
  if (m_pColumnLayout)
    m_pColumnLayout->ReadFromHeader(&header);
  if (!m_allNotices.empty())
    Refilter();
}

// The base class goes first, because SortShownNotices reads the keys that the click changes.
void CNoticesListView::OnHeaderItemClick(int column, int button) {
  if (button != 0)
    return;
  CListViewEx::OnHeaderItemClick(column, button);
  SortShownNotices();
}

void CNoticesListView::OnSortOrders() {
  if (!m_pColumnLayout)
    return;
  CSortOrders dialog(Services(), m_pColumnLayout.get(), &GetHeaderCtrl());
  if (dialog.DoModal(Window()) != plat::kIdOk)
    return;
  SortShownNotices();
  m_pColumnLayout->ReadFromHeader(&GetHeaderCtrl());
}

const DotNotice *CNoticesListView::ShownAt(int row) const {
  return row >= 0 && row < RowCount() ? m_shownNotices[static_cast<size_t>(row)] : nullptr;
}

std::string CNoticesListView::CellText(int row, int column) const {
  const DotNotice *notice = ShownAt(row);
  if (!notice || (m_host && !m_host->ShowNoticeTexts()))
    return {};
  return NoticeCellText(*notice, column);
}

plat::CellLook CNoticesListView::CellLookOf(int row, int column) const {
  plat::CellLook look;
  look.back = m_background;
  const DotNotice *notice = ShownAt(row);
  if (!notice)
    return look;
  look.text = KindColor(notice->kind);
  if (m_pColumnLayout)
    if (const ColumnRecord *record = m_pColumnLayout->GetColumn(column))
      look.bold = record->bold;
  return look;
}

// Walks the rows rather than the unordered m_selected, so lines come out top to bottom and a
// selected notice hidden by a filter is left out. Lines end in CR LF here, but in LF alone in
// CopyShownText.
std::string CNoticesListView::CopySelectedText() const {
  std::string text;
  for (const DotNotice *notice : m_shownNotices)
    if (m_selected.count(notice))
      text += NoticeLine(*notice) + "\r\n";
  return text;
}

std::string CNoticesListView::CopyShownText() const {
  std::string text;
  for (const DotNotice *notice : m_shownNotices)
    text += NoticeLine(*notice) + "\n";
  return text;
}

void CNoticesListView::OnRowDoubleClick(int row, int, bool) {
  const DotNotice *notice = ShownAt(row);
  if (!notice)
    return;
  // The box shows router texts as they came: plain text, never markup.
  const std::string text = "Message:\r\n" + notice->noticeText + "\r\n\r\n" + "Message Data (Diagnostics):\r\n" +
                           notice->headerText + "\r\n" + notice->message;
  Services().prompt().MessageBox(Window(), text, "QEL Message", plat::kMbOk);
}

void CNoticesListView::SelectRow(int row, bool add) {
  const DotNotice *notice = ShownAt(row);
  if (!add)
    m_selected.clear();
  if (notice)
    m_selected.insert(notice);
  m_anchor = notice ? row : -1;
}

void CNoticesListView::DeselectAll() {
  m_selected.clear();
  m_anchor = -1;
}

void CNoticesListView::OnRowPress(int row, bool left, unsigned keys) {
  const DotNotice *notice = ShownAt(row);
  if (!notice) {
    if (left)
      DeselectAll();
    return;
  }
  // A right press on a selected row keeps the whole selection; on another row it selects that row
  // alone.
  if (!left) {
    if (!m_selected.count(notice))
      SelectRow(row, false);
    return;
  }
  // Shift spans from the anchor, which stays put: with the anchor at 2, a press on 5 selects 2 to
  // 5 and a next one on 1 selects 1 to 2. Ctrl with Shift adds the span to the selection. Without
  // an anchor the press is handled as if Shift were up.
  if ((keys & plat::kMkShift) && m_anchor >= 0) {
    if (!(keys & plat::kMkControl))
      m_selected.clear();
    for (int r = std::min(row, m_anchor); r <= std::max(row, m_anchor); ++r)
      m_selected.insert(m_shownNotices[static_cast<size_t>(r)]);
    return;
  }
  if (keys & plat::kMkControl) {
    // erase returns the number removed, so this toggles the row; the anchor moves here even when
    // the row was just deselected.
    if (!m_selected.erase(notice))
      m_selected.insert(notice);
    m_anchor = row;
    return;
  }
  SelectRow(row, false);
}

void CNoticesListView::OnRowKey(int virtualKey, unsigned keys) {
  if (!(keys & plat::kMkControl) || !m_host)
    return;
  if (virtualKey == kNoticesVkPrior)
    m_host->SelectTab(3);
  else if (virtualKey == kNoticesVkNext)
    m_host->SelectTab(4);
}

} // namespace qel
