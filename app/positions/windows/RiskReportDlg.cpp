/*
 * Runs the common part of the risk windows: a tree that picks what is shown, two stacked lists
 * that show it, and the actions on both. BeginView empties the lists and records the view kind and
 * text, which sorting, launching and cell colouring then read. Events of the controls reach the
 * window through callbacks: the constructor wires the tree and the summary's column widths,
 * OnInitDialog the cell looks. Colours are worked out from a cell's finished text and a set of
 * failed names, so the painting code needs no figures of its own.
 */
#include "app/positions/windows/RiskReportDlg.h"

#include <fmt/printf.h>

#include "libdov/log/BugOut.h"
#include "libdov/text/NumberText.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

std::string RiskPriceText(double value) { return fmt::sprintf("%.2f", value); }

std::string RiskMoneyText(double value) { return dov::FormatWholeNumber(value, true); }

// A parenthesis counts only as the very first character, while blanks and tabs are skipped ahead
// of a minus sign. "(1,250)" and "-12" are negative; "_" and an empty text are not.
bool IsRiskNegativeText(const std::string &text) {
  if (!text.empty() && text.front() == '(')
    return true;
  size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
    ++at;
  if (at >= text.size() || text[at] != '-')
    return false;
  // "-0.40" reads as 0: only a non-zero leading digit makes it negative.
  for (++at; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
    if (text[at] != '0')
      return true;
  // Reached when the digits after the minus sign are all zeros or there are none, as for a lone
  // "-".
  return false;
}

std::string RiskListText(const CListCtrlEx &list) {
  const plat::ListHeader &header = list.GetHeaderCtrl();
  const int columns = header.GetItemCount();
  std::string text;
  for (int column = 0; column < columns; ++column) {
    // The tab is written before the heading is looked up, so a missing header item leaves an empty
    // cell and the later headings stay above their own columns.
    if (column > 0)
      text += '\t';
    if (const plat::ListHeaderItem *item = header.GetItem(column))
      text += item->caption;
  }
  text += '\n';
  for (int row = 0; row < list.GetItemCount(); ++row) {
    for (int column = 0; column < columns; ++column) {
      if (column > 0)
        text += '\t';
      text += list.GetItemText(row, column);
    }
    text += '\n';
  }
  return text;
}

// ---- RiskReportList

plat::CellLook RiskReportList::CellLookOf(int row, int column) const {
  // The window sets m_look in OnInitDialog; a list without one paints with the default look.
  return m_look ? m_look(row, column) : plat::CellLook{};
}

plat::ListHeaderLook RiskReportList::HeaderLook() const {
  plat::ListHeaderLook look = CListCtrlEx::HeaderLook();
  look.hide_grid = !m_gridlines;
  return look;
}

void RiskReportList::OnListEvent(const plat::ListEvent &event) {
  // The base class handles the event first. The width is passed on only where a callback is set,
  // which the window's constructor does for the summary list.
  CListCtrlEx::OnListEvent(event);
  if (event.kind == plat::ListEvent::kWidthChanged && m_widthChanged)
    m_widthChanged(event.column, event.value);
}

void RiskReportList::OnRowDoubleClick(int row, int column, bool on_expander) {
  CListCtrlEx::OnRowDoubleClick(row, column, on_expander);
  // The callback gets the row alone; the column and the expander flag play no part in whether it
  // is called.
  if (m_rowDoubleClick)
    m_rowDoubleClick(row);
}

void RiskReportList::Clear() {
  DeleteAllItems();
  GetHeaderCtrl().DeleteAllItems();
  Invalidate();
}

void RiskReportList::AddColumns(const std::vector<std::pair<std::string, int>> &columns) {
  // Each column is inserted at the current column count, so the titles keep the order given; after
  // Clear the first one gets index 0.
  for (const auto &[title, width] : columns)
    InsertColumn(GetColumnCount(), title, plat::kHdfLeft, width);
}

// The match is exact and the topmost row wins. Sorting moves rows, so look the row up again after
// Resort rather than keep its index.
int RiskReportList::FindRow(const std::string &text) const {
  for (int row = 0; row < GetItemCount(); ++row)
    if (GetItemText(row, 0) == text)
      return row;
  return -1;
}

void RiskReportList::Resort() {
  // The list's reverse on its own column keeps the direction: one flip by
  // the reverse, one by the click it makes.
  if (m_bSortable && m_nSortColumn >= 0)
    ReverseSort();
}

// ---- the window

CRiskReportDlg::CRiskReportDlg(plat::WindowServices &services, RiskAnalysisView &view)
    : CSizingDialog(services, Template()), m_view(view), m_summary(services), m_main(services) {
  OnCommand(kCmdEditCopy, [this] { OnEditCopy(); });
  OnCommand(kCmdLaunchOptionAnalytics, [this] { OnLaunchOptionAnalytics(); });
  OnCommand(kDump, [] {});
  // The summary list sends its header clicks here because OnInitDialog sets m_bParentSorts on it;
  // the column travels in the first parameter.
  OnMessage(kWmOwnerSort, [this](plat::WParam column, plat::LParam) -> plat::LResult {
    OnListSorted(static_cast<int>(column));
    return 0;
  });
  OnMessage(plat::kWmContextMenu, [this](plat::WParam, plat::LParam point) -> plat::LResult {
    OnContextMenu(plat::LoWord(static_cast<plat::WParam>(point)), plat::HiWord(static_cast<plat::WParam>(point)));
    return 0;
  });
  // OnSelChangedTree is pure virtual here, so it may run only on a later notice, never from within
  // this constructor.
  m_tree.m_noticeTarget = [this](const plat::TreeNotice &notice) -> intptr_t {
    if (notice.code == plat::kTvnSelChanged)
      OnSelChangedTree();
    return 0;
  };
  // Columns are paired by index: dragging summary column 2 sets the width of main column 2. A main
  // list with fewer columns has no such item and stays as it is.
  m_summary.m_widthChanged = [this](int column, int width) {
    if (plat::ListHeaderItem *item = m_main.GetHeaderCtrl().GetItem(column)) {
      item->width = width;
      m_main.Invalidate();
    }
  };
}

bool CRiskReportDlg::OnInitDialog() {
  CSizingDialog::OnInitDialog();
  ControlInfo::Header &sizing = SizingHeader();
  sizing.AddControl(kTree, 0, 0, 0, 100);
  sizing.AddControl(kSummary, 0, 100, 0, 0);
  sizing.AddControl(kMain, 0, 100, 0, 100);
  sizing.AddControl(kNote, 0, 100, 100, 100);
  sizing.AddControl(kDump, 0, 0, 100, 100);
  plat::ControlSurface &s = Surface();
  s.SetIcon(4);
  // Read once for both lists; a later change of the setting does not reach an open window through
  // this code.
  const bool gridlines = m_view.ShowGridlines();
  // Both lists start out sorted by column 0, ascending, which is also what Resort works from until
  // a header click changes it.
  for (RiskReportList *list : {&m_summary, &m_main}) {
    list->SetParent(GetSafeHwnd());
    list->m_bCustomDraw = 0;
    list->m_gridlines = gridlines;
    list->EnableFullRowSelect(0);
    list->m_nSortColumn = 0;
    list->m_bSortAscending = 1;
  }
  // Both lists ask the same virtual CellLook; the flag tells the derived window which list is
  // painting, since row numbers mean different things in each.
  m_summary.m_look = [this](int row, int column) { return CellLook(true, row, column); };
  m_main.m_look = [this](int row, int column) { return CellLook(false, row, column); };
  // The summary rows never move: a click on its header goes to the window.
  m_summary.m_bParentSorts = true;
  m_main.m_bSortable = true;
  // The tree's texts live in this one column, and TreeText reads them back from column 0.
  m_tree.InsertColumn(0, "", plat::kHdfLeft, 300);
  s.AttachList(kTree, &m_tree);
  s.AttachList(kSummary, &m_summary);
  s.AttachList(kMain, &m_main);
  s.SetText(kNote, NoteText());
  return true;
}

bool CRiskReportDlg::PreTranslateMessage(const plat::KeyMessage &message) {
  if (message.message == plat::kWmKeyDown) {
    // The accelerator table's one entry: Ctrl+C copies.
    if (message.virtual_key == 'C' && Services().keyboard().IsDown(plat::kVkControl)) {
      OnEditCopy();
      return true;
    }
    // Unlike Ctrl+C, F5 is not consumed: after the refresh the key still goes on to the base
    // class.
    if (message.virtual_key == kVkF5)
      Refresh();
  }
  return CSizingDialog::PreTranslateMessage(message);
}

void CRiskReportDlg::OnEditCopy() {
  // Each list's text already ends in a line break, so two empty lines separate the grids and one
  // follows the title.
  const std::string text = Surface().GetTitle() + "\n\n" + RiskListText(m_summary) + "\n\n" + RiskListText(m_main);
  static_cast<void>(Services().clipboard().SetText(text));
}

void CRiskReportDlg::OnListSorted(int column) {
  if (m_viewKind == kViewSymbol)
    return;
  // The main list treats this as a click on its own header, so the sort column and direction are
  // kept there and not in the summary list.
  m_main.OnHeaderClick(column, 0);
}

void CRiskReportDlg::OnContextMenu(int x, int y) {
  const std::vector<plat::PopupMenuItem> menu = {{.id = kCmdLaunchOptionAnalytics, .label = kLaunchText}};
  // The chosen command comes back as the return value, so it is acted on here; dismissing the menu
  // does nothing.
  const int command = Services().menus().TrackPopupMenu(menu, x, y, GetSafeHwnd());
  if (command == kCmdLaunchOptionAnalytics)
    OnLaunchOptionAnalytics();
}

void CRiskReportDlg::OnLaunchOptionAnalytics() {
  // m_shownText is an underlying only in that view. In a symbol view it holds the symbol, so an
  // empty text is passed instead.
  const std::string underlying = m_viewKind == kViewUnderlying ? m_shownText : std::string();
  const uint32_t box = plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal;
  switch (m_view.LaunchOptionAnalytics(underlying, AnalyticsCustomer())) {
  case RiskAnalyticsLaunch::kOpened:
  // A station without a list of analytics windows is passed over in silence; only the two cases
  // below tell the user.
  case RiskAnalyticsLaunch::kNoList:
    break;
  case RiskAnalyticsLaunch::kNoDocument:
    MessageBox(kNoDocumentText, "", box);
    break;
  case RiskAnalyticsLaunch::kTooMany:
    MessageBox(kTooManyText, "", box);
    break;
  }
}

plat::TreeItem CRiskReportDlg::FindTreeChild(plat::TreeItem parent, const std::string &text) const {
  for (const plat::TreeItem child : m_tree.Tree().Children(parent))
    if (TreeText(child) == text)
      return child;
  return plat::kNoTreeItem;
}

void CRiskReportDlg::SelectTreeItem(plat::TreeItem item) { m_tree.Tree().SelectCaret(item); }

// Works in two passes, first removing what is no longer wanted, then adding what is missing. With
// SPX holding A and C in the tree and {SPX: {A, B}} asked for, C is deleted, A stays untouched and
// B is added.
void CRiskReportDlg::SyncTree(const std::string &rootText,
                              const std::map<std::string, std::set<std::string>> &symbolsOf) {
  plat::TreeControl &tree = m_tree.Tree();
  plat::TreeItem root = tree.GetRootItem();
  const bool rootIsNew = root == plat::kNoTreeItem;
  // The text is used only when the root is created; an existing root keeps the text it has.
  if (rootIsNew)
    root = m_tree.InsertItem(rootText);
  // Copies: deleting changes the children's lists.
  for (const plat::TreeItem node : std::vector<plat::TreeItem>(tree.Children(root))) {
    const auto found = symbolsOf.find(TreeText(node));
    // An underlying with an empty symbol set is treated like one that is not in the map: its node
    // goes, and the second pass skips it too.
    if (found == symbolsOf.end() || found->second.empty()) {
      m_tree.DeleteItem(node);
      continue;
    }
    for (const plat::TreeItem leaf : std::vector<plat::TreeItem>(tree.Children(node)))
      if (!found->second.count(TreeText(leaf)))
        m_tree.DeleteItem(leaf);
  }
  for (const auto &[underlying, symbols] : symbolsOf) {
    if (symbols.empty())
      continue;
    plat::TreeItem node = FindTreeChild(root, underlying);
    if (node == plat::kNoTreeItem)
      node = m_tree.InsertItem(underlying, root);
    for (const std::string &symbol : symbols)
      if (FindTreeChild(node, symbol) == plat::kNoTreeItem)
        m_tree.InsertItem(symbol, node);
  }
  // An existing root is expanded again on each sync that leaves it with children, even if the user
  // had collapsed it.
  if (rootIsNew || tree.ItemHasChildren(root))
    m_tree.Expand(root, true);
  m_tree.RowsChanged();
}

// Columns go along with the rows, so the caller must add columns again before it fills the lists.
// The kind and text stay in force until the next call.
void CRiskReportDlg::BeginView(int kind, const std::string &text) {
  m_summary.Clear();
  m_main.Clear();
  m_viewKind = kind;
  m_shownText = text;
}

plat::CellLook CRiskReportDlg::PaintCell(const RiskReportList &list, int row, int column, bool lightBlueOdd,
                                         bool marked, bool neverRed) const {
  plat::CellLook look;
  look.back = lightBlueOdd && row % 2 == 1 ? kRiskLightBlue : kRiskWhite;
  look.text = kRiskBlack;
  // Column 0 holds names, not figures, so a leading "-" there never turns red.
  if (column > 0 && !neverRed && IsRiskNegativeText(list.GetItemText(row, column)))
    look.text = kRiskRed;
  // Set last so that yellow wins over the stripe, while the text colour stays: a marked "(1,250)"
  // is red on yellow.
  if (marked)
    look.back = kRiskYellow;
  return look;
}

plat::CellLook CRiskReportDlg::ViewCellLook(bool summary, int row, int column, const std::set<std::string> &errors,
                                            bool lightBlueOdd) const {
  const RiskReportList &list = summary ? m_summary : m_main;
  bool marked = false;
  bool neverRed = false;
  switch (m_viewKind) {
  case kViewSummary:
    // Errors of {"IBM"} mark summary row 1 only; {"SPX"} marks rows 0 and 1. Main rows are matched
    // by name, not position, so the marks follow them when the list is sorted.
    marked = summary ? (row == 0 ? errors.count("SPX") > 0 : row == 1 && !errors.empty())
                     : errors.count(list.GetItemText(row, 0)) > 0;
    break;
  case kViewUnderlying:
    marked = summary ? errors.count(m_shownText) > 0 : errors.count(list.GetItemText(row, 0)) > 0;
    neverRed = summary && row == 0;
    break;
  case kViewSymbol:
    // The one symbol decides for both lists at once: either every cell is yellow or none is.
    marked = errors.count(m_shownText) > 0;
    neverRed = !summary && row <= 4;
    break;
  default:
    break;
  }
  return PaintCell(list, row, column, lightBlueOdd, marked, neverRed);
}

// ---- template 331

const plat::DialogTemplate &CRiskReportDlg::Template() {
  using plat::ControlKind;
  using plat::Ctl;
  // Built on the first call and shared by every later one.
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "PMA Report";
    t.cx = 465;
    t.cy = 250;
    t.style = plat::kDsResizable;
    // The summary ends at 5 + 57 = 62 and the main list starts at 64 and ends at 229, level with
    // the tree's 5 + 224. The two hidden controls lie within the note's area.
    t.controls = {
        Ctl(kTree, ControlKind::kListView, "", 2, 5, 152, 224, plat::kCsBorder),
        Ctl(kSummary, ControlKind::kListView, "", 156, 5, 304, 57, plat::kCsBorder),
        Ctl(kMain, ControlKind::kListView, "", 156, 64, 304, 165, plat::kCsBorder),
        Ctl(kNote, ControlKind::kStatic, "", 0, 231, 461, 19),
        Ctl(kIncludeOpenOrders, ControlKind::kCheck, "Include Open Orders", 378, 235, 80, 10, plat::kCsHidden),
        Ctl(kDump, ControlKind::kButton, "Dump", 410, 235, 50, 14, plat::kCsHidden),
    };
    return t;
  }();
  return tmpl;
}

} // namespace qel
