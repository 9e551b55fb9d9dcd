/*
 * Shows the order list of a blotter: it answers a list control's questions about rows, cells,
 * columns and header from an olvItemManager, and feeds the control's events back. Nothing can be
 * shown until OnInitialUpdate has attached the manager; ReleaseRegistry detaches it again, and the
 * methods that can run without one test for that. Header state lives in a ColumnLayout (saved
 * records), the header items and a cache built from those items, so a change to an item has to
 * mark the cache stale. Repainting is asked for through NotifyReset and NotifyRowsChanged, while
 * stale marks put off the dearer work, such as finding the visible page, until it is needed. The
 * helpers in olvview hold the parts that need no view.
 */
#include "app/blotter/windows/OrderListView.h"

#include <fmt/printf.h>

#include <algorithm>
#include <cstdlib>
#include <exception>

#include "app/blotter/olvItem.h"
#include "app/blotter/olvItemManager.h"
#include "app/orders/DotOrder.h"
#include "app/ui/controls/ColumnLayout.h"
#include "libdov/log/BugOut.h"
#include "libdov/settings/IniSettings.h"
#include "libdov/text/NumberReaders.h"

namespace qel {

namespace {

// The source name given to BugOutLog throughout; it has the same text as the section below but a
// separate use.
constexpr const char *kOlvViewSource = "COrderListView";
// Names the section under which BuildColumns has the ColumnLayout work.
constexpr const char *kOlvViewSection = "COrderListView";

} // namespace

namespace olvview {

// The position in this table is the column number used everywhere else: Tree is 0, Quan is 7 and
// Not Held is 47, and BuildColumns puts the extra fields after them from 48. Inserting or moving
// an entry therefore renumbers the columns behind it, and with them the filters, sort keys and
// cell texts asked for by number. A width of 0 keeps the column in the table but leaves it out of
// copied text.
const std::array<ColumnDef, 48> &FixedColumns() {
  static const std::array<ColumnDef, 48> kColumns = {{
      {"Tree", 50, 0},
      {"OrderName", 0, 0},
      {"Dest", 60, 0},
      {"Branch", 60, 0},
      {"Seq", 50, 0},
      {"Time", 70, 0},
      {"Instr", 50, 0},
      {"Quan", 60, 1},
      {"Symbol", 100, 0},
      {"Price", 100, 0},
      {"TIF", 0, 0},
      {"Acct", 60, 0},
      {"Trader", 50, 0},
      {"LvsQuan", 70, 1},
      {"ExQuan", 70, 1},
      {"ExPrice", 80, 1},
      {"CxlQuan", 70, 1},
      {"StopPrice", 0, 1},
      {"Firm", 0, 0},
      {"ID", 40, 0},
      {"MMID", 0, 0},
      {"BoothID", 50, 0},
      {"SubAcct", 0, 0},
      {"Status", 30, 0},
      {"WorkingQuan", 30, 0},
      {"Currency", 30, 0},
      {"Strategy", 100, 0},
      {"SecType", 30, 0},
      {"MktVWAP", 50, 1},
      {"% Comp", 30, 1},
      {"Last Price", 50, 1},
      {"ClOrdID", 30, 0},
      {"Commission", 30, 0},
      {"Ask Price", 50, 1},
      {"Bid Price", 50, 1},
      {"Order Type", 50, 1},
      {"ExecInst", 50, 1},
      {"PegDifference", 50, 1},
      {"Discretion", 50, 1},
      {"MaxShow", 50, 1},
      {"PendingText", 50, 1},
      {"IsDovFIX", 50, 1},
      {"LiqInd", 50, 1},
      {"CMTA", 50, 1},
      {"OriginatorCode", 50, 1},
      {"SettlType", 50, 1},
      {"Money", 50, 1},
      {"Not Held", 50, 0},
  }};
  return kColumns;
}

// Titles joined by '|', spelled as in FixedColumns. It names 42 of the 48 columns: Firm, LiqInd,
// CMTA, OriginatorCode, Money and Not Held are left out. The literals join without a gap, so a
// title split over two lines, such as "Last Price", must keep its blank.
const std::string &DefaultSelectedCols() {
  static const std::string kDefault =
      "Tree|OrderName|Dest|Branch|Seq|Time|Instr|Quan|Symbol|Price|TIF|Acct|Trader|LvsQuan|ExQuan|ExPrice|CxlQuan|"
      "StopPrice|ID|MMID|BoothID|SubAcct|Status|WorkingQuan|Currency|Strategy|SecType|MktVWAP|% Comp|Last "
      "Price|ClOrdID|Commission|Ask Price|Bid Price|Order Type|ExecInst|PegDifference|Discretion|MaxShow|PendingText|"
      "IsDovFIX|SettlType";
  return kDefault;
}

// Empty titles are dropped, so a doubled or trailing bar does no harm: "A||B|" gives A and B, and
// an empty list gives no titles.
std::vector<std::string> SplitTitles(const std::string &list) {
  std::vector<std::string> titles;
  size_t start = 0;
  // The start may equal the size after a trailing bar; the find then meets no bar and the loop
  // ends through the break.
  while (start <= list.size()) {
    const size_t bar = list.find('|', start);
    const size_t end = bar == std::string::npos ? list.size() : bar;
    if (end > start)
      titles.push_back(list.substr(start, end - start));
    if (bar == std::string::npos)
      break;
    start = bar + 1;
  }
  return titles;
}

// States 0, 1 and 3 to 8 have fixed colours that win over the user's setting. Any other state, 2
// among them, falls through to the configured colour, or to the button face when none is set.
plat::ColorRef LinkStateBackground(int state, const std::string &colorBackground) {
  switch (state) {
  case 0:
  case 1:
  case 3:
    return kGrey;
  case 4:
    return kLightYellow;
  case 5:
    return kLightBlue;
  case 6:
    return kPink;
  case 7:
    return kRed;
  case 8:
    return kOrange;
  default:
    break;
  }
  if (colorBackground.empty())
    return kButtonFace;
  // A colour takes 24 bits, so 0xFFFFFF is the highest value accepted; 0x1000000 is logged and
  // replaced by the button face, just like text that is no number.
  const auto color = dov::ReadUInt32(colorBackground, "ColorBackground");
  if (!color || *color > 0xFFFFFFu) {
    BugOutLog(1, kOlvViewSource, __LINE__, "[Input] ColorBackground=\"%s\" is no colour; the button face is used",
              colorBackground.c_str());
    return kButtonFace;
  }
  return *color;
}

ListFont ReadListFont() {
  ListFont font;
  font.face = dov::GetIniString("Input", "TypeFace", "Arial");
  const std::string size = dov::GetIniString("Input", "PointSize", "100");
  // The size counts tenths of a point, so 100 means 10 points. A refused size is logged and leaves
  // the value the ListFont was constructed with.
  const auto tenths = dov::ReadInt32InRange(size, "PointSize", 1, 100000);
  if (tenths)
    font.pointSizeTenths = *tenths;
  else
    BugOutLog(1, kOlvViewSource, __LINE__, "[Input] PointSize=\"%s\" refused (%s); 100 is used", size.c_str(),
              dov::NumberFaultText(tenths.error().fault));
  font.bold = dov::GetIniInt("Input", "isBold", 0) != 0;
  font.italic = dov::GetIniInt("Input", "isItalic", 0) != 0;
  return font;
}

// Compares a new quote with the text the cell already shows, where an empty text counts as 0. A
// move of exactly the threshold counts: "10.25" against 10.5 with a threshold of 0.25 gives true,
// against 10.3 false.
bool QuoteCellMoved(const std::string &cached, double value, double threshold) {
  const double shown = cached.empty() ? 0.0 : std::strtod(cached.c_str(), nullptr);
  // Written as a negated "less than" so that a NaN, which fails every such comparison, reports the
  // cell as moved; a plain ">=" would report it as unmoved.
  return !(std::abs(value - shown) < threshold);
}

// Values the open part at the mark and the done part at its average price: mark 10, 300 leaves,
// 200 executed at 9.5 gives 3000 + 1900 = 4900. The quantities become doubles before multiplying,
// so large ones cannot overflow an int32.
double MoneyValue(double markPrice, int32_t leaves, int32_t executed, double averagePrice) {
  return markPrice * static_cast<double>(leaves) + static_cast<double>(executed) * averagePrice;
}

// The summary is cut to the limit, but the quote is added whole or not at all. Its blank and two
// brackets take three more characters, so a quote of 5 needs 8 free places. A quote of one
// character or none is ignored.
std::string ToolTipText(const std::string &summary, const std::string &quoteText) {
  std::string tip = summary.substr(0, kMaxTipText);
  if (quoteText.size() > 1 && tip.size() + 2 + quoteText.size() + 1 <= kMaxTipText)
    tip += " [" + quoteText + "]";
  return tip;
}

} // namespace olvview

// Without a message loop the view has no window and gets no posted messages. The window's callback
// holds this object's address, so the view must not move while the window lives; the destructor
// destroys the window.
COrderListView::COrderListView(OrderListViewHost &host) : m_parts{.m_host = host} {
  if (plat::MessageLoop *loop = plat::GetLoop())
    m_parts.m_window = loop->CreateWindow([this](plat::WindowId, uint32_t message, plat::WParam wparam,
                                                 plat::LParam lparam) { return WindowProc(message, wparam, lparam); },
                                          "COrderListView");
}

// The manager's links are cleared only while they still point here, so a view that has since taken
// over keeps its place. After ReleaseRegistry both pointers are null and just the window is left
// to destroy.
COrderListView::~COrderListView() {
  if (m_parts.m_pItemManager && m_parts.m_pItemManager->GetView() == this)
    m_parts.m_pItemManager->SetView(nullptr);
  if (m_parts.m_pItemManager && m_parts.m_pItemManager->GetRowActions() == this)
    m_parts.m_pItemManager->SetRowActions(nullptr);
  if (m_parts.m_pBusinessLogic)
    m_parts.m_pBusinessLogic->SetSelectionSource(nullptr);
  if (plat::MessageLoop *loop = plat::GetLoop(); loop && m_parts.m_window != 0)
    loop->DestroyWindow(m_parts.m_window);
}

plat::LResult COrderListView::WindowProc(uint32_t message, plat::WParam wparam, plat::LParam lparam) {
  // A notice of an order or a quote never takes the station down.
  try {
    // A message may arrive before OnInitialUpdate or after ReleaseRegistry; it is answered with 0,
    // as there are no rows to bring up to date.
    if (!m_parts.m_pItemManager)
      return 0;
    switch (message) {
    case olvview::kMsgSecurityChanged:
      return OnSecurityChanged(static_cast<int32_t>(wparam), static_cast<int64_t>(lparam));
    default:
      return 0;
    }
  } catch (const std::exception &error) {
    BugOutLog(1, kOlvViewSource, __LINE__, "COrderListView: message 0x%X failed: %s", message, error.what());
  } catch (...) {
    BugOutLog(1, kOlvViewSource, __LINE__, "COrderListView: message 0x%X failed", message);
  }
  return 0;
}

// Attaches the view once: a second call, or one with a null manager, changes nothing. The logic
// may be null. The order matters, since BuildColumns reads the manager's settings and
// ApplySavedColumns needs the layout that BuildColumns makes.
void COrderListView::OnInitialUpdate(olvItemManager *manager, olvBusinessLogic *logic) {
  if (m_parts.m_pItemManager || !manager)
    return;
  m_parts.m_pItemManager = manager;
  m_parts.m_pBusinessLogic = logic;
  manager->SetView(this);
  manager->SetRowActions(this);
  if (logic)
    logic->SetSelectionSource(this);
  m_list.m_bGridlines = dov::GetIniInt("OrderListView", "ShowGridlines", 1) > 0;

  BuildColumns();
  BuildFonts(olvview::ReadListFont());

  // Stays raised while the saved columns are applied and the first tab is laid out, and is dropped
  // again below.
  m_marks.m_bSettingUpColumns = true;
  m_marks.m_bTotalsStale = true;
  m_marks.m_bFilterStateStale = true;
  m_marks.m_bShownSetChanged = false;
  m_list.m_bHeaderButtons = !m_parts.m_host.DisableViewHeaderLClick();
  ApplySavedColumns();

  m_view.m_nTab = kTabOpen;
  // With no document, or in start-up mode, the open tab is just noted as current and its rows are
  // not laid out here.
  if (m_parts.m_host.HasDocument() && !m_parts.m_host.IsStartUpMode()) {
    LayOutTab(kTabOpen);
    m_list.m_selectedRows.clear();
    m_marks.m_bShownSetChanged = true;
    m_marks.m_bTotalsStale = true;
    m_marks.m_bVisiblePageStale = true;
  }
  m_marks.m_bSettingUpColumns = false;
  m_list.m_back = manager->GetColor(kColorBackground);
  // The user's own colour is kept beside the one painted, because SetLinkStateBackground replaces
  // m_back alone.
  m_list.m_userBack = m_list.m_back;
  LoadColumnSelection();
  m_columns.m_bColumnsCacheStale = true;
  NotifyReset();
}

// Detaches from manager and logic, unregistering before the pointers are dropped. The saved
// selection has to go too, as it holds plain item pointers that mean nothing without the manager.
// A second call returns at once, and OnInitialUpdate can attach the view anew.
void COrderListView::ReleaseRegistry() {
  if (!m_parts.m_pItemManager)
    return;
  if (m_parts.m_pItemManager->GetView() == this)
    m_parts.m_pItemManager->SetView(nullptr);
  if (m_parts.m_pItemManager->GetRowActions() == this)
    m_parts.m_pItemManager->SetRowActions(nullptr);
  if (m_parts.m_pBusinessLogic)
    m_parts.m_pBusinessLogic->SetSelectionSource(nullptr);
  m_parts.m_pItemManager = nullptr;
  m_parts.m_pBusinessLogic = nullptr;
  m_list.m_selectedRows.clear();
  m_list.m_savedSelection.clear();
  m_list.m_invalidCells.clear();
  m_view.m_nToolTipRow = -1;
  m_list.m_nListItemCount = 0;
  m_marks.m_bVisiblePageStale = true;
  NotifyReset();
}

// An order that has no row, or a view with no manager, counts as shown; just a row that is
// filtered out makes this false.
bool COrderListView::IsShownInBlotter(const DotOrder &order) const {
  const olvItem *row = m_parts.m_pItemManager ? m_parts.m_pItemManager->FindItemByOrder(&order) : nullptr;
  return !row || !row->IsFilteredOut();
}

bool COrderListView::IsOrderOnCurrentTab(DotOrder *order) {
  return m_parts.m_pBusinessLogic && m_parts.m_pBusinessLogic->IsOrderOnCurrentTab(order);
}

// Needs the manager to be attached already. The header control keeps a plain pointer to the
// layout, so it is set again as soon as a new layout replaces the old one.
void COrderListView::BuildColumns() {
  m_parts.m_pColumnLayout = std::make_unique<ColumnLayout>(kOlvViewSection);
  m_parts.m_HeaderCtrl.m_pLayout = m_parts.m_pColumnLayout.get();
  for (const olvview::ColumnDef &column : olvview::FixedColumns())
    m_parts.m_pColumnLayout->AddColumn(column.title, column.width, column.format);
  // At most 16 extra fields: the header's order array holds 64 columns.
  const std::vector<olvExtraField> &extra = m_parts.m_pItemManager->GetSettings().extraFields;
  // Column 48 + i shows extra field i: the fields end at the first one
  // without a header (the settings keep them in one run).
  for (size_t i = 0; i < extra.size() && i < static_cast<size_t>(olvColumn::kMaxExtraFields); ++i) {
    if (extra[i].header.empty())
      break;
    m_parts.m_pColumnLayout->AddColumn(extra[i].header, 30, 0);
  }
}

// Carries the saved records into the header, the layout's sort keys and the manager's filters.
// Header items are inserted first, because the filters and the order array are then set on them.
void COrderListView::ApplySavedColumns() {
  const int count = std::min(m_parts.m_pColumnLayout->GetColumnCount(), static_cast<int>(ColumnLayout::kMaxColumns));
  m_parts.m_header.DeleteAllItems();
  for (int i = 0; i < count; ++i) {
    const ColumnRecord *record = m_parts.m_pColumnLayout->GetColumn(i);
    m_parts.m_header.InsertItem(i, {record->name, record->width, record->format, {}});
  }
  std::vector<int> order(static_cast<size_t>(count), -1);
  for (int i = 0; i < count; ++i) {
    const ColumnRecord *record = m_parts.m_pColumnLayout->GetColumn(i);
    // The tens digit of the flag is the sort key plus one and the units digit its direction, 1 for
    // ascending. So 21 makes this column key 1, ascending, and 10 makes it key 0, descending; 0,
    // 25 or 32 set no key.
    const int key = record->sortFlag / 10 - 1;
    if (record->sortFlag >= 10 && record->sortFlag <= 31 && key >= 0 && key < 3 && record->sortFlag % 10 <= 1) {
      m_parts.m_pColumnLayout->m_nSortColumn[key] = i;
      m_parts.m_pColumnLayout->m_bSortAscending[key] = record->sortFlag % 10 == 1;
    }
    // Entry i of an order array names the column shown at place i, so record i supplies the column
    // for that place, not the place of column i.
    order[static_cast<size_t>(i)] = record->order;
    if (!record->filter.empty())
      m_parts.m_header.GetItem(i)->filter = record->filter;
    // Passed on even when empty, so that each column's filter in the manager matches its record.
    m_parts.m_pItemManager->SetColumnFilter(record->filter, i);
  }
  if (!m_parts.m_header.SetOrderArray(order))
    BugOutLog(1, kOlvViewSource, __LINE__,
              "COrderListView: the saved column order is no arrangement of the %d columns; their own order is used",
              count);
  // The sort keys are rebuilt as header clicks would, least significant first.
  for (int key = 2; key >= 0; --key) {
    // Key 0 is set last and so ends up as the leading one. A descending key is set twice, as a
    // second click on the same header would do.
    const int column = m_parts.m_pColumnLayout->m_nSortColumn[key];
    m_parts.m_pItemManager->SetSortColumn(column);
    if (!m_parts.m_pColumnLayout->m_bSortAscending[key])
      m_parts.m_pItemManager->SetSortColumn(column);
  }
}

// The filter goes first because the row count depends on it. The closing InvalidateAll is needed
// even when the count is unchanged, since a different tab may hold as many rows but other orders.
void COrderListView::LayOutTab(int tab) {
  m_parts.m_pItemManager->SetViewFilter(static_cast<int16_t>(tab));
  if (m_list.m_nListItemCount != m_parts.m_pItemManager->GetRowCount())
    SetItemCount(m_parts.m_pItemManager->GetRowCount());
  InvalidateAll();
}

// The tab is recorded in any case, but a number outside kTabOpen to kTabCancelled, or a view with
// no manager, lays nothing out.
void COrderListView::SetTab(int tab) {
  m_view.m_nTab = tab;
  if (!m_parts.m_pItemManager || tab < kTabOpen || tab > kTabCancelled)
    return;
  m_marks.m_bVisiblePageStale = true;
  m_marks.m_bTotalsStale = true;
  m_marks.m_bShownSetChanged = true;
  LayOutTab(tab);
}

// ---- Look

void COrderListView::BuildFonts(const ListFont &font) {
  // The four variants are made ahead of time and differ just in strike and bold. Italic, face and
  // size come from the given font, and bold with strike builds on the bold one.
  m_columns.m_Font = font;
  m_columns.m_FontStrike = font;
  m_columns.m_FontStrike.strike = true;
  m_columns.m_FontBold = font;
  m_columns.m_FontBold.bold = true;
  m_columns.m_FontBoldStrike = m_columns.m_FontBold;
  m_columns.m_FontBoldStrike.strike = true;
}

void COrderListView::SetListFont(const ListFont &font) {
  BuildFonts(font);
  InvalidateAll();
}

void COrderListView::SetGridlines(bool on) {
  m_list.m_bGridlines = on;
  InvalidateAll();
}

void COrderListView::SetHeaderButtons(bool on) {
  m_list.m_bHeaderButtons = on;
  InvalidateAll();
}

void COrderListView::SetBackgroundColor(plat::ColorRef color) {
  m_list.m_back = color;
  m_list.m_userBack = color;
  InvalidateAll();
}

// The configured colour is read anew at each call. m_userBack is left alone, so the user's choice
// survives a change of link state.
void COrderListView::SetLinkStateBackground(int state) {
  m_list.m_nLinkState = state;
  m_list.m_back = olvview::LinkStateBackground(state, dov::GetIniString("Input", "ColorBackground", ""));
  InvalidateAll();
}

// ---- Display answers

olvItem *COrderListView::ItemAtRow(int row) const {
  return m_parts.m_pItemManager && row >= 0 ? m_parts.m_pItemManager->GetRowItem(row) : nullptr;
}

// An answer with given left false means there is nothing to show: no manager, a row past the end,
// rows blanked by the link, or no item in the row.
COrderListView::DispInfo COrderListView::OnGetDispInfo(int row, int column) const {
  DispInfo info;
  if (!m_parts.m_pItemManager || row >= m_parts.m_pItemManager->GetRowCount() || LinkBlanksRows())
    return info;
  olvItem *item = ItemAtRow(row);
  if (!item)
    return info;
  info.given = true;
  info.item = item;
  info.indent = item->GetDepth();
  info.image = item->GetImage();
  // Only the low four bits are kept, so an image number of 0x12 becomes 2.
  info.stateImage = item->GetStateImage() & 0xF;
  info.overlayImage = item->GetOverlayImage() & 0xF;
  info.text = item->GetText(column);
  return info;
}

plat::CellLook COrderListView::OnCustomDraw(int row, int column) const {
  plat::CellLook look;
  olvItem *item = ItemAtRow(row);
  if (!item)
    return look;
  look.text = item->GetTextColor();
  look.back = item->GetBackColor();
  const bool struck = item->IsStruckOut();
  const bool bold = item->IsBold();
  // A struck or bold row decides its own look and the column's bold setting is skipped. A struck
  // row that is not bold thus stays plain even in a bold column.
  if (struck || bold) {
    look.strike = struck;
    look.bold = bold;
    return look;
  }
  const ColumnRecord *record = m_parts.m_pColumnLayout ? m_parts.m_pColumnLayout->GetColumn(column) : nullptr;
  look.bold = record && record->bold;
  return look;
}

// ---- plat::ListSource

int COrderListView::RowCount() const { return m_list.m_nListItemCount; }

// Const because Columns is, yet it fills the cache from the header items. The stale mark falls
// last, so a rebuild that throws is tried again at the next call.
void COrderListView::RebuildColumnsCache() const {
  m_columns.m_columnsCache.clear();
  for (int i = 0; i < m_parts.m_header.GetItemCount(); ++i) {
    const plat::ListHeaderItem *item = m_parts.m_header.GetItem(i);
    plat::ListColumn column;
    column.title = item->caption;
    column.width = item->width;
    column.align = plat::AlignOfFormat(item->format);
    column.filter = item->filter;
    const CaptionLook look = m_parts.m_HeaderCtrl.ItemLook(i);
    column.caption_bold = look.bold;
    column.caption_text = look.text;
    column.caption_back = look.back;
    m_columns.m_columnsCache.push_back(std::move(column));
  }
  m_columns.m_bColumnsCacheStale = false;
}

// The reference points into the cache, and its contents change when a later call rebuilds it.
const std::vector<plat::ListColumn> &COrderListView::Columns() const {
  if (m_columns.m_bColumnsCacheStale)
    RebuildColumnsCache();
  return m_columns.m_columnsCache;
}

std::string COrderListView::CellText(int row, int column) const {
  DispInfo info = OnGetDispInfo(row, column);
  return info.given ? std::move(info.text) : std::string();
}

// Colours are laid in order: the row's own, then the list's background where the row has none,
// then the selection over both. Selected rows stay marked even while the link blanks their
// contents.
plat::CellLook COrderListView::CellLookOf(int row, int column) const {
  // While the link blanks the rows, a row is drawn as one without an item:
  // in the list's background, whose colour tells the link state.
  const bool blank = LinkBlanksRows();
  plat::CellLook look = blank ? plat::CellLook{} : OnCustomDraw(row, column);
  if (look.back == plat::kDefaultColor)
    look.back = m_list.m_back;
  if (column == 0 && !blank)
    if (olvItem *item = ItemAtRow(row)) {
      look.image = item->GetImage();
      look.indent = 0; // the tree's own indent shows the level
    }
  // The list always shows its selection, over the row's own colours.
  if (IsRowSelected(row)) {
    look.back = plat::kSelectionBack;
    look.text = plat::kSelectionText;
  }
  return look;
}

plat::ListHeaderLook COrderListView::HeaderLook() const {
  plat::ListHeaderLook look;
  look.order = m_parts.m_header.GetOrderArray();
  look.movable = true;
  look.filter_bar = true;
  look.filter_timeout_ms = 1000;
  look.hide_grid = !m_list.m_bGridlines;
  if (m_parts.m_pItemManager && m_list.m_bHeaderButtons) {
    // The header marks just the leading sort key. A column number the header doesn't have, such as
    // 50 with 49 columns, becomes -1 for no mark.
    look.sort_column = m_parts.m_pItemManager->GetSortColumns()[0];
    look.sort_ascending = m_parts.m_pItemManager->GetSortAscending()[0];
    if (look.sort_column < 0 || look.sort_column >= m_parts.m_header.GetItemCount())
      look.sort_column = -1;
  }
  return look;
}

// Entries with id 0 and no caption part the groups. The id of the chosen entry comes back to
// OnListEvent as the value of a kMenuCommand.
std::vector<plat::ListMenuItem> COrderListView::HeaderMenu() const {
  return {
      {olvview::kIdSelectColumns, "Select Columns"},
      {olvview::kIdHideColumn, "Hide Column"},
      {olvview::kIdShowAllColumns, "Show All Columns"},
      {olvview::kIdResetColumns, "Reset Columns"},
      {0, ""},
      {olvview::kIdToggleBoldFont, "Toggle Bold Font"},
      {0, ""},
      {olvview::kIdJustifyLeft, "Justify Left"},
      {olvview::kIdJustifyCenter, "Justify Center"},
      {olvview::kIdJustifyRight, "Justify Right"},
  };
}

void COrderListView::OnListEvent(const plat::ListEvent &event) {
  switch (event.kind) {
  case plat::ListEvent::kMenuCommand:
    // The column has to be noted before the command runs, as the command itself carries just an
    // id.
    SetHeaderMenuColumn(event.column);
    OnHeaderMenuCommand(event.value);
    return;
  case plat::ListEvent::kFilterChanged:
    if (plat::ListHeaderItem *item = m_parts.m_header.GetItem(event.column)) {
      // The item is updated and the cache marked before the filter is acted on, so Columns already
      // gives the new text if it is asked during that call.
      item->filter = event.text;
      m_columns.m_bColumnsCacheStale = true;
      OnHeaderFilterChange(event.column, event.text);
    }
    return;
  case plat::ListEvent::kWidthChanged:
    if (plat::ListHeaderItem *item = m_parts.m_header.GetItem(event.column)) {
      item->width = event.value;
      m_columns.m_bColumnsCacheStale = true;
    }
    return;
  case plat::ListEvent::kHeaderClick:
    OnHeaderItemClick(event.column);
    return;
  // With three columns {0, 2, 1} is passed on to the header, which may still refuse it, while {1,
  // 0, 2} is turned down at once. On a refusal the header is announced as changed, so the control
  // goes back to the order still held.
  case plat::ListEvent::kOrderChanged:
    // The tree column stays first: a drag that moves it, or moves another
    // column before it, is put back.
    if (!event.order.empty() && event.order.front() == 0 && m_parts.m_header.SetOrderArray(event.order))
      m_columns.m_bColumnsCacheStale = true;
    else
      NotifyHeaderChanged();
    return;
  case plat::ListEvent::kTrackEnd:
    OnHeaderReleasedCapture();
    return;
  case plat::ListEvent::kVScroll:
  case plat::ListEvent::kMouseWheel:
    // Scrolling just marks the page; the lines are worked out when GetPageLines next asks, so a
    // run of scroll events costs little.
    m_marks.m_bVisiblePageStale = true;
    return;
  default:
    return;
  }
}

// The level given here is what indents the row in the tree, which is why CellLookOf sets its own
// indent to 0.
plat::TreeRowState COrderListView::TreeRowOf(int row) const {
  plat::TreeRowState state;
  olvItem *item = ItemAtRow(row);
  if (!item || LinkBlanksRows())
    return state;
  state.level = item->GetDepth();
  state.expander = item->GetChildCount() > 0;
  state.expanded = item->IsExpanded();
  return state;
}

// Selection is held by row number, and opening or closing a branch moves the rows below it, so old
// numbers could point at other orders.
void COrderListView::OnExpanderClicked(int row) {
  ToggleExpand(row);
  DeselectAll();
}

// ---- Clipboard texts

std::vector<int> COrderListView::CopyColumns() const {
  std::vector<int> columns;
  // Goes through the columns as displayed, not by number, and leaves out the tree column and those
  // of width 0. A display order of 0, 2, 1, 3 with column 1 hidden gives 2, 3.
  for (int column : m_parts.m_header.GetOrderArray()) {
    const plat::ListHeaderItem *header = m_parts.m_header.GetItem(column);
    if (header && header->width != 0 && column != 0)
      columns.push_back(column);
  }
  return columns;
}

// A tab follows each cell, the last one too, so a row of "7" and "12" reads 7, tab, 12, tab, line
// end. The header line in GetShownOrdersText is built the same way, which keeps both aligned.
void COrderListView::AppendRowText(std::string &text, olvItem &item, const std::vector<int> &columns) {
  for (int column : columns) {
    text += item.GetText(column);
    text += '\t';
  }
  text += '\n';
}

std::string COrderListView::FormatRowText(olvItem *item) const {
  if (!item)
    return {};
  std::string line;
  AppendRowText(line, *item, CopyColumns());
  return line;
}

// A cross order is replaced by its children rather than copied itself. A child's text is taken
// even when it has no order, while any other row without an order is skipped.
std::string COrderListView::GetSelectedItemsText() {
  std::string text;
  std::vector<DotOrder *> copied;
  for (olvItem *item : SelectedRowItems()) {
    if (item->GetKind() == kOlvCrossOrder) {
      for (int i = 0; i < item->GetChildCount(); ++i)
        if (olvItem *child = item->GetChild(i)) {
          text += FormatRowText(child);
          if (DotOrder *order = child->GetOrder())
            copied.push_back(order);
        }
      continue;
    }
    if (DotOrder *order = item->GetOrder()) {
      text += FormatRowText(item);
      copied.push_back(order);
    }
  }
  // The host gets the orders behind the text, and gets an empty list when nothing was selected, so
  // an earlier copy does not linger there.
  m_parts.m_host.SetCopiedOrders(copied);
  return text;
}

// Takes in all of the manager's rows, selected or not. Without a manager the text is the header
// line alone.
std::string COrderListView::GetShownOrdersText() {
  std::string text;
  // The header line leaves out the tree column, as every row line does.
  const std::vector<int> columns = CopyColumns();
  for (int column : columns) {
    text += m_parts.m_header.GetItem(column)->caption;
    text += '\t';
  }
  text += '\n';
  if (!m_parts.m_pItemManager)
    return text;
  const int count = m_parts.m_pItemManager->GetRowCount();
  // About eight characters a cell: the text grows once or twice, not per row.
  text.reserve(text.size() + static_cast<size_t>(count) * (columns.size() * 8 + 1));
  for (int row = 0; row < count; ++row)
    if (olvItem *item = ItemAtRow(row))
      AppendRowText(text, *item, columns);
  return text;
}

// ---- The list control

void COrderListView::SetPage(int topIndex, int rowsPerPage) {
  // An unchanged page returns early and recomputes nothing. Negative values are stored as 0.
  if (topIndex == m_list.m_nTopIndex && rowsPerPage == m_list.m_nCountPerPage)
    return;
  m_list.m_nTopIndex = std::max(0, topIndex);
  m_list.m_nCountPerPage = std::max(0, rowsPerPage);
  m_marks.m_bVisiblePageStale = true;
  UpdateVisiblePage();
}

// A negative count is ignored. Selected rows that no longer exist are dropped before the reset is
// announced: a count of 5 keeps rows 0 to 4 and removes 5 and up.
void COrderListView::SetItemCount(int32_t count) {
  if (count < 0)
    return;
  m_list.m_nListItemCount = count;
  for (auto it = m_list.m_selectedRows.lower_bound(count); it != m_list.m_selectedRows.end();)
    it = m_list.m_selectedRows.erase(it);
  NotifyReset();
}

void COrderListView::GetPageLines(int32_t &first, int32_t &last) {
  if (m_marks.m_bVisiblePageStale)
    RecomputePage();
  first = m_view.m_nFirstVisibleRow;
  last = m_view.m_nLastVisibleRow;
}

// Rows outside the item count are ignored. Selecting moves the focus even when the row was
// selected already, deselecting leaves it where it is, and a repaint is asked for just when the
// set really changed.
void COrderListView::SetRowSelected(int row, bool selected) {
  if (row < 0 || row >= m_list.m_nListItemCount)
    return;
  const bool changed = selected ? m_list.m_selectedRows.insert(row).second : m_list.m_selectedRows.erase(row) != 0;
  if (selected)
    m_list.m_nFocusRow = row;
  if (changed)
    NotifyRowsChanged(row, row);
}

// Items come in ascending row order, whatever the order of the clicks. Rows without an item are
// skipped, so the result may be shorter than the selection.
std::vector<olvItem *> COrderListView::SelectedRowItems() const {
  std::vector<olvItem *> items;
  items.reserve(m_list.m_selectedRows.size());
  for (int row : m_list.m_selectedRows)
    if (olvItem *item = ItemAtRow(row))
      items.push_back(item);
  return items;
}

void COrderListView::SaveSelection() {
  // Every order update saves and restores the selection: most of the time
  // nothing is selected, and nothing need be built.
  if (m_list.m_selectedRows.empty()) {
    m_list.m_savedSelection.clear();
    return;
  }
  // Kept as items, not row numbers, so the selection can follow its orders when an update moves
  // the rows.
  m_list.m_savedSelection = SelectedRowItems();
}

void COrderListView::RestoreSelection() {
  // Nothing saved and nothing selected (most order updates): the selection
  // stands, and nothing need be moved.
  if (m_list.m_savedSelection.empty() && m_list.m_selectedRows.empty())
    return;
  // Taken out of the member before the overload runs, so that call works on a list of its own. The
  // clear that follows is needed because a moved-from vector has no promised contents.
  const std::vector<olvItem *> saved = std::move(m_list.m_savedSelection);
  m_list.m_savedSelection.clear();
  RestoreSelection(saved);
}

// Both marks are set before the selection is restored, so anything that reads totals or selection
// facts on the way finds them stale and not out of date.
void COrderListView::OnOrderRowRefreshed() {
  m_marks.m_bTotalsStale = true;
  // The row's facts may have changed what the selection allows.
  m_selection.m_bSelStale = true;
  RestoreSelection();
}

// Notes the cell for TakeInvalidatedCells and announces its whole row. A column of -1, as
// InvalidateRow passes, stands for all cells of the row.
void COrderListView::InvalidateCell(int row, int column) {
  m_list.m_invalidCells.emplace_back(row, column);
  NotifyRowsChanged(row, row);
}

void COrderListView::InvalidateRow(int row) { InvalidateCell(row, -1); }

// Drops the column cache as well as the rows, so header captions and looks are rebuilt too.
void COrderListView::InvalidateAll() {
  m_columns.m_bColumnsCacheStale = true;
  NotifyReset();
}

void COrderListView::Invalidate(bool /*erase*/) { InvalidateAll(); }

// The swap empties the list, so each entry is handed out once. Repeats are not merged: a cell
// invalidated twice appears twice.
std::vector<std::pair<int, int>> COrderListView::TakeInvalidatedCells() {
  std::vector<std::pair<int, int>> cells;
  cells.swap(m_list.m_invalidCells);
  return cells;
}

// ---- OrderBlotter: the upkeep side

void COrderListView::RedrawRow(DotOrder &order) {
  // An order that has no row in the blotter leaves nothing to redraw; otherwise its item gives the
  // line to repaint.
  if (olvItem *item = order.GetBlotterItem())
    RedrawRow(item->GetDisplayLine());
}

} // namespace qel
