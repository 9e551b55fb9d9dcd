/*
 * Shows a list of securities with live quotes, one settings section per window. Opening reads
 * colours, name and symbols from that section and builds the rows; a row registers with its
 * security under its row number, and a change notice carries that number back so that the row's
 * stored values are refreshed. The list draws from those stored values, not from the security.
 * Adding and sorting pass through ChangeRows, which withdraws the listeners, changes, renumbers,
 * listens again and saves. An open window also stands in a shared vector of watches, which it
 * leaves on closing.
 */
#include "app/marketdata/windows/IntegratedQuoteWatch.h"

#include <algorithm>
#include <cmath>

#include <fmt/printf.h>

#include "app/foundation/IndexNames.h"
#include "app/foundation/SettingsTable.h"
#include "app/foundation/TextUtil.h"
#include "app/marketdata/quotewatch/StockWatchRecord.h"
#include "app/marketdata/quotewatch/WatchLists.h"
#include "app/marketdata/securities/MultilegSecurity.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/marketdata/windows/IntegratedQuoteWatchViews.h"
#include "app/ui/controls/ListSort.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberText.h"
#include "platform/ui/controls/Pictures.h"
#include "platform/ui/controls/TreeSelection.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

constexpr const char *kIntegratedQuoteWatchSource = "IntegratedQuoteWatch";
constexpr size_t kIntegratedQuoteWatchLayoutNameLimit = 31;

// The caption setting sits in the section shared by the watches, so it holds for them together;
// name and always-on-top have an empty section here and are read with the window's own.
constexpr NumberSettingRow kIntegratedQuoteWatchCaptionRow =
    NumberRow(CIntegratedQuoteWatch::kSharedSection, "ShowCaptionBar", "1", INT32_MIN, INT32_MAX);
// Keys of the watch's own section (named at run time).
constexpr TextSettingRow kIntegratedQuoteWatchNameRow = TextRow("", "DisplayName");
constexpr NumberSettingRow kIntegratedQuoteWatchTopRow = NumberRow("", "AlwaysOnTop", "0", INT32_MIN, INT32_MAX);

struct IntegratedQuoteWatchColumn {
  const char *header;
  int width;
};
// A column's number is its place in this table, and the comparison, the cell text and the sort
// message use the same numbers, so a new column must stand at the same place here and among the
// kCol constants. Too few entries would still compile and leave null headers at the end.
constexpr IntegratedQuoteWatchColumn kIntegratedQuoteWatchColumns[CIntegratedQuoteWatch::kColumnCount] = {
    {"Symbol", 100},     {"Description", 300}, {"Bid", 70},
    {"Ask", 70},         {"Last", 70},         {"Net Chg", 70},
    {"Net Chg %", 90},   {"Incr Vol", 0},      {"Bid Mkt Cntr", 0},
    {"Ask Mkt Cntr", 0}, {"Size", 0},          {"VWAP", 0},
    {"Vol", 0},          {"High", 0},          {"Low", 0},
    {"Prev Close", 90},  {"Remarks", 200},     {"Close", 0},
    {"Open", 0},         {"Open Int Vol", 0},  {"Prev Close Mkt Cntr", 0},
    {"Tier", 40},        {"ADV", 40},
};

std::string IntegratedQuoteWatchPrice(double value) { return dov::FormatPriceText(value); }
std::string IntegratedQuoteWatchWhole(int32_t value) { return dov::FormatPriceText(static_cast<double>(value)); }

// Stores the value when it differs (a NaN always does); true when stored.
template <typename T> bool IntegratedQuoteWatchTake(T &field, const T &value) {
  if (field == value)
    return false;
  field = value;
  return true;
}

// -1, 0 or 1; a NaN is neither less nor greater.
template <typename T> int IntegratedQuoteWatchOrder(const T &a, const T &b) {
  if (a < b)
    return -1;
  if (b < a)
    return 1;
  return 0;
}

// Compares the values stored in the rows, not the cell texts, so numbers sort as numbers. Sizes
// are stored as text and sort as text: 10x5 comes before 2x3. An unknown column makes all rows
// equal, which leaves a stable sort's order as it was.
int IntegratedQuoteWatchCompare(const IntegratedQuoteWatchRow &a, const IntegratedQuoteWatchRow &b, int column) {
  using C = CIntegratedQuoteWatch;
  switch (column) {
  case C::kColSymbol:
    return IntegratedQuoteWatchOrder(a.symbol, b.symbol);
  case C::kColDescription:
    return IntegratedQuoteWatchOrder(a.description, b.description);
  case C::kColBid:
    return IntegratedQuoteWatchOrder(a.bid, b.bid);
  case C::kColAsk:
    return IntegratedQuoteWatchOrder(a.ask, b.ask);
  case C::kColLast:
    return IntegratedQuoteWatchOrder(a.last, b.last);
  case C::kColNetChange:
    return IntegratedQuoteWatchOrder(a.netChange, b.netChange);
  case C::kColNetChangePercent:
    return IntegratedQuoteWatchOrder(a.netChangePercent, b.netChangePercent);
  case C::kColIncrVolume:
    return IntegratedQuoteWatchOrder(a.incrementalVolume, b.incrementalVolume);
  case C::kColBidMarket:
    return IntegratedQuoteWatchOrder(a.bidMarketCenter, b.bidMarketCenter);
  case C::kColAskMarket:
    return IntegratedQuoteWatchOrder(a.askMarketCenter, b.askMarketCenter);
  case C::kColSize:
    return IntegratedQuoteWatchOrder(a.size, b.size);
  case C::kColVwap:
    return IntegratedQuoteWatchOrder(a.vwap, b.vwap);
  case C::kColVolume:
    return IntegratedQuoteWatchOrder(a.volume, b.volume);
  case C::kColHigh:
    return IntegratedQuoteWatchOrder(a.high, b.high);
  case C::kColLow:
    return IntegratedQuoteWatchOrder(a.low, b.low);
  case C::kColPrevClose:
    return IntegratedQuoteWatchOrder(a.prevClose, b.prevClose);
  case C::kColRemarks:
    return IntegratedQuoteWatchOrder(a.remarks, b.remarks);
  case C::kColClose:
    return IntegratedQuoteWatchOrder(a.close, b.close);
  case C::kColOpen:
    return IntegratedQuoteWatchOrder(a.open, b.open);
  case C::kColOpenInterest:
    return IntegratedQuoteWatchOrder(a.openInterest, b.openInterest);
  case C::kColPrevCloseMarket:
    return IntegratedQuoteWatchOrder(a.prevCloseMarketCenter, b.prevCloseMarketCenter);
  case C::kColTier:
    return IntegratedQuoteWatchOrder(a.tier, b.tier);
  case C::kColAdv:
    return IntegratedQuoteWatchOrder(a.adv, b.adv);
  default:
    return 0;
  }
}

} // namespace

// ---- The open watches.

CIntegratedQuoteWatchVector::~CIntegratedQuoteWatchVector() {
  // Watches may outlive this vector; without the null they would try to erase themselves from a
  // destroyed vector in LetGo.
  for (CIntegratedQuoteWatch *watch : m_watches)
    watch->m_open = nullptr;
}

CIntegratedQuoteWatch *CIntegratedQuoteWatchVector::FindBySection(const std::string &section) const {
  for (CIntegratedQuoteWatch *watch : m_watches)
    if (watch->Section() == section)
      return watch;
  return nullptr;
}

CIntegratedQuoteWatch *CIntegratedQuoteWatchVector::FindByTitle(const std::string &title) const {
  for (CIntegratedQuoteWatch *watch : m_watches)
    if (watch->Title() == title)
      return watch;
  return nullptr;
}

// True says that a watch with this title is open, not that a row was added: AddSymbol may still
// refuse the text. False means no open watch has the title and nothing was changed.
bool CIntegratedQuoteWatchVector::AddRowToOpenWatch(const std::string &title, const std::string &symbol) {
  CIntegratedQuoteWatch *watch = FindByTitle(title);
  if (!watch)
    return false;
  watch->AddSymbol(symbol);
  return true;
}

bool CIntegratedQuoteWatchVector::AnyContains(const std::string &symbol) const {
  return std::any_of(m_watches.begin(), m_watches.end(),
                     [&symbol](const CIntegratedQuoteWatch *watch) { return watch->ContainsSymbol(symbol); });
}

void CIntegratedQuoteWatchVector::CloseAll() {
  // Works on a copy, because OnClose destroys the window and LetGo then erases it from m_watches,
  // which would invalidate an iterator over the vector itself.
  const std::vector<CIntegratedQuoteWatch *> watches = m_watches;
  for (CIntegratedQuoteWatch *watch : watches)
    watch->OnClose();
}

// ---- The watch.

QuoteWatchColors CIntegratedQuoteWatch::DefaultColors() {
  return QuoteWatchColors{.background = 0,
                          .up = 3329330,
                          .down = 255,
                          .unchanged = 0xFFFFFF,
                          .separator = 11711154,
                          .basis = QuoteWatchColorBasis::kNetChange};
}

CIntegratedQuoteWatch::CIntegratedQuoteWatch(plat::WindowServices &services, IntegratedQuoteWatchStation &station,
                                             IntegratedQuoteWatchDialogs *dialogs, CIntegratedQuoteWatchVector &open,
                                             std::string section)
    : CSizingDialog(services, Template()), m_station(station), m_dialogs(dialogs), m_open(&open),
      m_section(std::move(section)), m_colors(DefaultColors()), m_list(services, *this) {
  // Registered before a window exists, so a search by section finds the watch at once, and code
  // that walks the vector must allow for a watch without a surface.
  m_open->m_watches.push_back(this);
  OnCommand(kEditMenu, [this] { RunMenu(EditMenu(), kEditMenu); });
  OnCommand(kToolsMenu, [this] { RunMenu(ToolsMenu(), kToolsMenu); });
  OnCommand(kCmdAddStockOrFx, [this] { OnAddStockOrFx(); });
  OnCommand(kCmdAddOption, [this] { OnAddOption(); });
  OnCommand(kCmdAddSeparator, [this] { OnAddSeparator(); });
  OnCommand(kCmdDeleteItem, [this] { OnEditDelete(); });
  OnCommand(kCmdRenameWindow, [this] { OnRenameWindow(); });
  OnCommand(kCmdDeleteWindow, [this] { OnDeleteWindow(); });
  OnCommand(kCmdAlwaysOnTop, [this] { OnAlwaysOnTop(); });
  OnCommand(kCmdSetColor, [this] { OnSetColor(); });
  OnCommand(kCmdSetFont, [this] { OnSetFont(); });
  OnCommand(kCmdSelectColumns, [this] { OnSelectColumns(); });
  OnCommand(kCmdShowAllColumns, [this] { OnShowAllColumns(); });
  OnCommand(kCmdCopySymbols, [this] { OnCopySymbols(); });
  OnCommand(kCmdCopyAll, [this] { OnCopyAll(); });
  OnCommand(kCmdStockPnc, [this] { OnStockPnc(false); });
  OnCommand(kCmdStockPncChart, [this] { OnStockPnc(true); });
  OnCommand(kCmdOptionPnc, [this] { OnLaunchOptionPnc(); });
  OnCommand(kCmdSetAlert, [this] { OnSetAlert(); });
  OnCommand(kCmdShowCaption, [this] { OnShowCaption(); });
  OnMessage(kMsgSecurityChanged, [this](plat::WParam, plat::LParam index) -> plat::LResult {
    OnPriceChange(static_cast<int64_t>(index));
    return 0;
  });
  OnMessage(kWmOwnerSort, [this](plat::WParam column, plat::LParam ascending) -> plat::LResult {
    OnSortColumn(static_cast<int>(column), ascending != 0);
    return 0;
  });
  for (const uint32_t scroll : {static_cast<uint32_t>(kWmListVScroll), static_cast<uint32_t>(kWmListWheel)})
    OnMessage(scroll, [this](plat::WParam, plat::LParam) -> plat::LResult {
      UpdateVisibleRange();
      return 0;
    });
}

CIntegratedQuoteWatch::~CIntegratedQuoteWatch() { LetGo(); }

// Runs from both PostNcDestroy and the destructor; the null pointer makes the second call do
// nothing. The same holds when the vector has gone first.
void CIntegratedQuoteWatch::LetGo() {
  if (!m_open)
    return;
  std::erase(m_open->m_watches, this);
  m_open = nullptr;
}

bool CIntegratedQuoteWatch::OnInitDialog() {
  CSizingDialog::OnInitDialog();
  plat::ControlSurface &s = Surface();
  SizingHeader().AddControl(kList, 0, 100, 0, 100);
  m_colors = ReadQuoteWatchColors(m_section, true, DefaultColors());
  m_displayName = ReadSettingIn(kIntegratedQuoteWatchNameRow, m_section);
  // A section without a name gets its default one and stores it at once. That makes a stored name
  // the sign that a watch has been used, which the check below relies on.
  if (m_displayName.empty()) {
    m_displayName = DefaultIntegratedDisplayName(m_section);
    WriteSettingText(m_section.c_str(), "DisplayName", m_displayName);
  }
  // Only the first watch is filled with starting symbols, and only if its list is empty and no
  // section from 2 to kMaxWatches has a name. Its own name may have been written just above and so
  // can't count. The symbols go to the settings, where LoadRows picks them up later in this
  // method.
  if (m_section == IntegratedWatchSection(1) && StoredSymbols().empty()) {
    bool othersNamed = false;
    for (int n = 2; n <= kMaxWatches && !othersNamed; ++n)
      othersNamed = !ReadSettingIn(kIntegratedQuoteWatchNameRow, IntegratedWatchSection(n)).empty();
    if (!othersNamed)
      WriteSettingText(m_section.c_str(), "Symbols", kFirstIntegratedWatchSymbols);
  }
  s.SetTitle(Title());
  CreateColumns();
  QuoteWatchFont defaultFont;
  defaultFont.face = "Lucida Console";
  m_font = ReadQuoteWatchFont(m_section, defaultFont);
  ApplyLook();
  s.AttachList(kList, &m_list);
  s.SetIcon(kIcon);
  LoadRows();
  LoadWindowPlacement(m_section);
  m_alwaysOnTop = ReadSettingIn(kIntegratedQuoteWatchTopRow, m_section) == 1;
  if (m_alwaysOnTop)
    s.SetTopMost(true);
  m_showCaption = ReadSetting(kIntegratedQuoteWatchCaptionRow) != 0;
  s.SetCaptionBar(m_showCaption);
  return true;
}

void CIntegratedQuoteWatch::CreateColumns() {
  m_list.SetParent(GetSafeHwnd());
  m_list.EnableFullRowSelect(0);
  m_list.m_bEditLabels = true;
  // The list doesn't reorder its rows itself; a sort request reaches OnSortColumn through
  // kWmOwnerSort, so that listeners and row numbers are changed along with the rows.
  m_list.m_bParentSorts = true;
  m_list.m_nSortColumn = 0;
  m_list.EnableColumnLayout(m_section.substr(0, kIntegratedQuoteWatchLayoutNameLimit));
  for (const IntegratedQuoteWatchColumn &column : kIntegratedQuoteWatchColumns)
    m_list.m_pLayout->AddColumn(column.header, column.width, plat::kHdfLeft);
  m_list.CreateColumns();
}

void CIntegratedQuoteWatch::ApplyLook() {
  if (!HasSurface())
    return;
  Surface().SetControlBackColor(kList, m_colors.background);
  Surface().SetFont(kList, QuoteWatchFontSpec(m_font));
  m_list.Reset();
}

Security *CIntegratedQuoteWatch::FindSecurity(const std::string &storedSymbol, const char *requester, int kind) const {
  Securities *securities = m_station.WatchSecurities();
  if (!securities || storedSymbol.empty())
    return nullptr;
  return securities->FindOrAdd(storedSymbol, requester, kind, false);
}

IntegratedQuoteWatchRow CIntegratedQuoteWatch::MakeRow(const std::string &symbol, Security *security) const {
  IntegratedQuoteWatchRow row;
  row.symbol = symbol;
  // An empty symbol marks a separator row, which never holds a security. The index isn't set here;
  // LoadRows and ChangeRows number the rows once their place is known.
  row.security = symbol.empty() ? nullptr : security;
  return row;
}

std::vector<std::string> CIntegratedQuoteWatch::StoredSymbols() const {
  std::vector<std::string> symbols = ReadIntegratedSymbols(m_section);
  // An empty value is no rows (a lone separator is stored the same way).
  if (symbols.size() == 1 && symbols.front().empty())
    symbols.clear();
  return symbols;
}

void CIntegratedQuoteWatch::LoadRows() {
  m_rows.clear();
  m_advised.clear();
  for (const std::string &entry : StoredSymbols()) {
    IntegratedQuoteWatchRow row = MakeRow(entry, FindSecurity(entry, m_section.c_str()));
    row.index = static_cast<int32_t>(m_rows.size());
    m_rows.push_back(std::move(row));
  }
  // Reset comes before the rows listen, because Advise fills a row at once and reports it to the
  // list as changed.
  m_list.Reset();
  // Every row listens from the start; the advisements enter the advised
  // set, so the first change of the rows withdraws them with the others.
  for (int i = 0; i < static_cast<int>(m_rows.size()); ++i)
    Advise(i);
}

// A row outside the list, such as -1, clears the selection. The list's focused item is kept equal
// to it, and a redraw is asked for only on a real change.
void CIntegratedQuoteWatch::SelectRow(int row) {
  const int previous = m_selected;
  m_selected = row >= 0 && row < static_cast<int>(m_rows.size()) ? row : -1;
  m_list.m_nFocusedItem = m_selected;
  if (previous != m_selected)
    m_list.Invalidate();
}

int CIntegratedQuoteWatch::InsertPosition() const {
  return m_selected >= 0 && m_selected < static_cast<int>(m_rows.size()) ? m_selected : static_cast<int>(m_rows.size());
}

// ---- Cells.

std::string CIntegratedQuoteWatch::CellText(int row, int column) const {
  if (!IsRow(row))
    return {};
  const IntegratedQuoteWatchRow &r = m_rows[row];
  if (r.symbol.empty())
    return {};
  switch (column) {
  case kColSymbol:
    return ShownSymbolSpelling(r.symbol);
  case kColDescription:
    return r.description;
  case kColBid:
    return FormatIntegratedBidAsk(r.bid, r.ask).bid;
  case kColAsk:
    return FormatIntegratedBidAsk(r.bid, r.ask).ask;
  case kColLast:
    return IntegratedQuoteWatchPrice(r.last);
  case kColNetChange:
    return IntegratedQuoteWatchPrice(r.netChange);
  case kColNetChangePercent:
    return FormatIntegratedPercent(r.netChangePercent);
  case kColIncrVolume:
    return IntegratedQuoteWatchWhole(r.incrementalVolume);
  case kColBidMarket:
    return r.bidMarketCenter;
  case kColAskMarket:
    return r.askMarketCenter;
  case kColSize:
    return r.size;
  case kColVwap:
    return IntegratedQuoteWatchPrice(r.vwap);
  case kColVolume:
    return IntegratedQuoteWatchWhole(r.volume);
  case kColHigh:
    return IntegratedQuoteWatchPrice(r.high);
  case kColLow:
    return IntegratedQuoteWatchPrice(r.low);
  case kColPrevClose:
    return IntegratedQuoteWatchPrice(r.prevClose);
  case kColRemarks:
    return r.remarks;
  case kColClose:
    return IntegratedQuoteWatchPrice(r.close);
  case kColOpen:
    return IntegratedQuoteWatchPrice(r.open);
  case kColOpenInterest:
    return IntegratedQuoteWatchWhole(r.openInterest);
  case kColPrevCloseMarket:
    return r.prevCloseMarketCenter;
  case kColTier:
    return r.tier;
  case kColAdv:
    return IntegratedQuoteWatchWhole(r.adv);
  default:
    return {};
  }
}

plat::CellLook CIntegratedQuoteWatch::CellLook(int row, int column) const {
  plat::CellLook look;
  if (!IsRow(row)) {
    look.back = m_colors.background;
    return look;
  }
  const IntegratedQuoteWatchRow &r = m_rows[row];
  // Tested before the separator, so a selected separator row shows the selection colours instead
  // of its own.
  if (row == m_selected)
    return {.text = plat::kSelectionText, .back = plat::kSelectionBack};
  if (r.symbol.empty()) {
    look.back = m_colors.separator;
    return look;
  }
  look.back = m_colors.background;
  look.text = QuoteWatchRowColor(m_colors, r.tickDirection, r.netChange);
  if (column == kColSymbol) {
    const int image = QuoteWatchTickImageOf(r.tickDirection);
    look.image = image == kQuoteWatchTickNone ? -1 : image;
  }
  return look;
}

// ---- Listening.

void CIntegratedQuoteWatch::Advise(int index) {
  if (!IsRow(index) || !m_rows[index].security)
    return;
  // A row already advised is not listed twice: it would hear each change
  // twice and be withdrawn only once.
  if (m_advised.insert(index).second)
    m_rows[index].security->Advise(GetSafeHwnd(), index);
  // Fills the row straight away instead of waiting for the next change. It has to follow the
  // insert above, since OnPriceChange ignores rows missing from the advised set. For a row already
  // advised it is just a refresh.
  OnPriceChange(index);
}

void CIntegratedQuoteWatch::Unadvise(int index) {
  if (!IsRow(index))
    return;
  IntegratedQuoteWatchRow &row = m_rows[index];
  if (!row.security) {
    BugOutLog(1, kIntegratedQuoteWatchSource, __LINE__,
              "CIntegratedQuoteWatch::Unadvise - Called with index %i (%s), but pSec is NULL", index,
              row.symbol.c_str());
    m_advised.erase(index);
    return;
  }
  row.security->Unadvise(GetSafeHwnd(), index);
  m_advised.erase(index);
}

void CIntegratedQuoteWatch::UnadviseAll() {
  const std::set<int32_t> advised = m_advised;
  for (const int32_t index : advised) {
    if (IsRow(index) && m_rows[index].security) {
      m_rows[index].security->Unadvise(GetSafeHwnd(), index);
      continue;
    }
    BugOutLog(1, kIntegratedQuoteWatchSource, __LINE__,
              "CIntegratedQuoteWatch::Unadvise - Called with index %i (%s), but pSec is NULL", index,
              IsRow(index) ? m_rows[index].symbol.c_str() : "");
  }
  m_advised.clear();
  // -1 says that no range is listening, so the next comparison of ranges treats the rows in view
  // as new.
  m_visibleTop = -1;
  m_visibleBottom = -1;
}

void CIntegratedQuoteWatch::OnPageShown(int top, int rowsPerPage) {
  m_pageTop = std::max(0, top);
  m_pageRows = std::max(0, rowsPerPage);
  UpdateVisibleRange();
}

// The bottom is top plus page size, one row more than a full page, so a row cut off at the edge
// listens too: top 0 and 10 rows per page give rows 0 to 10. In a list of 8 rows it stops at 7; in
// an empty one both ends become -1 and no row listens.
void CIntegratedQuoteWatch::AdviseVisibleRows() {
  const int last = static_cast<int>(m_rows.size()) - 1;
  m_visibleTop = std::min(m_pageTop, last);
  m_visibleBottom = std::min(m_pageTop + m_pageRows, last);
  if (m_visibleTop < 0)
    return;
  for (int i = m_visibleTop; i <= m_visibleBottom; ++i)
    Advise(i);
}

void CIntegratedQuoteWatch::UpdateVisibleRange() {
  if (!HasSurface())
    return;
  const int last = static_cast<int>(m_rows.size()) - 1;
  const int top = std::min(m_pageTop, last);
  const int bottom = std::min(m_pageTop + m_pageRows, last);
  if (top == m_visibleTop && bottom == m_visibleBottom)
    return;
  // The new range is compared with the old one and just the difference is touched. Going from rows
  // 0-10 to 3-13 advises 11 to 13 and withdraws 0 to 2. A start of -1 makes this test false for
  // any row, so after UnadviseAll the whole new range is advised.
  auto inside = [](int i, int from, int to) { return from >= 0 && i >= from && i <= to; };
  if (top >= 0)
    for (int i = top; i <= bottom; ++i)
      if (!inside(i, m_visibleTop, m_visibleBottom))
        Advise(i);
  // The advised test leaves out separators and other rows without a security, which Advise never
  // enters in the set; Unadvise would log them.
  if (m_visibleTop >= 0)
    for (int i = m_visibleTop; i <= m_visibleBottom; ++i)
      if (!inside(i, top, bottom) && m_advised.count(i))
        Unadvise(i);
  m_visibleTop = top;
  m_visibleBottom = bottom;
}

void CIntegratedQuoteWatch::OnPriceChange(int64_t index) {
  // A notice may come after the rows changed: only a row advised now
  // under that index is refreshed, from its own security.
  if (!IsRow(index) || !m_advised.count(static_cast<int32_t>(index)))
    return;
  IntegratedQuoteWatchRow &r = m_rows[index];
  const Security *s = r.security;
  if (!s)
    return;
  bool changed = false;
  // Looked up only while empty, in this order: the index table, the user's description for a
  // multileg, the trimmed name for other securities. A multileg without a description doesn't fall
  // back to its name; an empty result is tried again on the next notice.
  if (r.description.empty()) {
    std::string description = GetIndexDescription(s->GetSymbol());
    if (description.empty() && s->IsMultileg()) {
      Securities *securities = m_station.WatchSecurities();
      if (const auto *multileg =
              dynamic_cast<const MultilegSecurity *>(securities ? securities->FindOrAddMultileg(r.symbol) : nullptr))
        description = multileg->GetUserDescription();
    } else if (description.empty()) {
      description = TrimmedCopy(s->GetName());
    }
    changed |= IntegratedQuoteWatchTake(r.description, description);
  }
  const double prevClose = s->GetPreviousClose();
  // Each value is taken with |=, which always evaluates its right side; a short-circuiting ||
  // would stop storing fields after the first difference.
  changed |= IntegratedQuoteWatchTake(r.bid, s->GetBid());
  changed |= IntegratedQuoteWatchTake(r.ask, s->GetAsk());
  changed |= IntegratedQuoteWatchTake(r.last, s->GetLast());
  changed |= IntegratedQuoteWatchTake(r.netChange, s->GetNetChange());
  changed |= IntegratedQuoteWatchTake(r.netChangePercent, NetChangePercent(s->GetNetChange(), prevClose));
  changed |= IntegratedQuoteWatchTake(r.incrementalVolume, static_cast<int32_t>(s->GetVIvLots()));
  changed |= IntegratedQuoteWatchTake(r.bidMarketCenter, s->GetBidExchangeName());
  changed |= IntegratedQuoteWatchTake(r.askMarketCenter, s->GetAskExchangeName());
  changed |= IntegratedQuoteWatchTake(
      r.size, fmt::sprintf("%ldx%ld", static_cast<long>(s->GetBidSize()), static_cast<long>(s->GetAskSize())));
  changed |= IntegratedQuoteWatchTake(r.vwap, s->GetVwap());
  changed |= IntegratedQuoteWatchTake(r.volume, static_cast<int32_t>(s->GetVolume()));
  changed |= IntegratedQuoteWatchTake(r.high, s->GetHigh());
  changed |= IntegratedQuoteWatchTake(r.low, s->GetLow());
  changed |= IntegratedQuoteWatchTake(r.prevClose, prevClose);
  changed |= IntegratedQuoteWatchTake(r.remarks, s->GetRemarks());
  changed |= IntegratedQuoteWatchTake(r.close, s->GetClose());
  changed |= IntegratedQuoteWatchTake(r.open, s->GetOpen());
  changed |= IntegratedQuoteWatchTake(r.openInterest, static_cast<int32_t>(s->GetOpenInterest()));
  changed |= IntegratedQuoteWatchTake(r.prevCloseMarketCenter, s->GetRecordText3());
  changed |= IntegratedQuoteWatchTake(r.tier, s->GetMarketTier());
  changed |= IntegratedQuoteWatchTake(r.adv, static_cast<int32_t>(s->GetVAdCount()));
  // No column shows the tick itself, but CellLook takes the arrow and, depending on the basis, the
  // row colour from it, so a new tick alone must redraw the row.
  changed |= IntegratedQuoteWatchTake(r.tickDirection, static_cast<int32_t>(s->GetTickDirection()));
  if (changed)
    m_list.RowsChanged(static_cast<int>(index), static_cast<int>(index));
}

// ---- Changing the rows.

void CIntegratedQuoteWatch::ChangeRows(const std::function<void()> &change) {
  // Securities know a row by its number, so the listeners must go while the old numbers still
  // hold. With rows A, B, C, removing A first would leave B's notices arriving under 1, where C
  // now stands.
  UnadviseAll();
  change();
  for (size_t i = 0; i < m_rows.size(); ++i)
    m_rows[i].index = static_cast<int32_t>(i);
  // The selection is a position, not a row's identity: it stays at the same number after a sort
  // and is cleared here only when the list has become too short for it.
  if (m_selected >= static_cast<int>(m_rows.size()))
    SelectRow(-1);
  m_list.Reset();
  // From now on just the rows in view listen, unlike after LoadRows. This needs the new numbers,
  // and it refreshes those rows as it goes.
  AdviseVisibleRows();
  if (HasSurface())
    Surface().Invalidate();
  SaveSymbols();
}

void CIntegratedQuoteWatch::SaveSymbols() {
  std::vector<std::string> symbols;
  symbols.reserve(m_rows.size());
  for (const IntegratedQuoteWatchRow &row : m_rows)
    symbols.push_back(row.symbol);
  // Separators are saved as empty entries, which LoadRows turns back into separators. A refused
  // list is logged but not reported to the caller, so the rows on screen can then differ from the
  // stored ones.
  if (!SaveIntegratedSymbols(m_section, symbols))
    BugOutLog(1, kIntegratedQuoteWatchSource, __LINE__,
              "CIntegratedQuoteWatch::SaveSymbols - (%s) a symbol holds ',' or '|'; the list was not saved",
              m_section.c_str());
}

void CIntegratedQuoteWatch::AddSymbol(const std::string &symbol) {
  const std::string trimmed = TrimmedCopy(symbol);
  // A separator character inside a symbol would split it when the list is read back, so the text
  // is refused before the rows are touched.
  if (HoldsRecordSeparator(trimmed)) {
    BugOutLog(1, kIntegratedQuoteWatchSource, __LINE__, "CIntegratedQuoteWatch::AddSymbol - '%s' refused",
              trimmed.c_str());
    return;
  }
  // Blank text adds nothing but still runs the whole change, so the list is redrawn and saved. A
  // symbol already in the list is added again as a row of its own, with its own listener number.
  ChangeRows([&] {
    if (trimmed.empty())
      return;
    m_rows.push_back(
        MakeRow(ShownSymbolSpelling(trimmed), FindSecurity(StoredSymbolSpelling(trimmed), m_section.c_str())));
  });
}

// A row counts for its underlying too: one with an option on XYZ answers true for the option's own
// symbol and for XYZ. Rows without a security are passed over, even if their symbol text matches.
bool CIntegratedQuoteWatch::ContainsSymbol(const std::string &symbol) const {
  for (const IntegratedQuoteWatchRow &row : m_rows) {
    if (!row.security)
      continue;
    if (row.security->GetSymbol() == symbol)
      return true;
    const std::string underlying = row.security->GetUnderlyingSymbol();
    if (!underlying.empty() && underlying == symbol)
      return true;
  }
  return false;
}

void CIntegratedQuoteWatch::OnSortColumn(int column, bool ascending) {
  if (column < 0 || column >= kColumnCount)
    return;
  ChangeRows([&] {
    auto less = [column, ascending](const IntegratedQuoteWatchRow &a, const IntegratedQuoteWatchRow &b) {
      const int order = IntegratedQuoteWatchCompare(a, b, column);
      return ascending ? order < 0 : order > 0;
    };
    // Separators stay where they are, and each run of rows between them is sorted by itself: B, A,
    // separator, D, C sorted by symbol becomes A, B, separator, C, D. Descending order tests order
    // > 0 rather than reversing the result, so equal rows keep their sequence in both directions.
    auto group = m_rows.begin();
    while (group != m_rows.end()) {
      if (group->symbol.empty()) {
        ++group;
        continue;
      }
      auto end = std::find_if(group, m_rows.end(), [](const IntegratedQuoteWatchRow &r) { return r.symbol.empty(); });
      std::stable_sort(group, end, less);
      group = end;
    }
  });
}

// ---- Size, showing and closing.

void CIntegratedQuoteWatch::OnSize(int type, int cx, int cy) {
  CSizingDialog::OnSize(type, cx, cy);
  UpdateVisibleRange();
  if (HasSurface())
    Surface().Invalidate();
}

void CIntegratedQuoteWatch::ShowAndRaise() {
  if (!HasSurface())
    return;
  ShowWindow(plat::kSwShowNormal);
  Surface().BringToTop();
}

void CIntegratedQuoteWatch::OnClose() {
  if (m_closing)
    return;
  // Set first, so a further close call during the steps below returns at once. The placement is
  // stored while the surface still exists, and DestroyWindow comes last.
  m_closing = true;
  UnadviseAll();
  SaveSymbols();
  if (HasSurface())
    SaveWindowPlacement(m_section);
  DestroyWindow();
}

void CIntegratedQuoteWatch::PostNcDestroy() {
  // Whatever closed the window, no security keeps it as a listener.
  UnadviseAll();
  LetGo();
  CSizingDialog::PostNcDestroy();
}

// ---- The list's rows as the host reports the trader's actions.

int CIntegratedQuoteWatch::ListRows::ImageStrip() const { return plat::kPicTickStrip; }

plat::ListSource::CellEditor CIntegratedQuoteWatch::ListRows::CellEditorOf(int row, int column) const {
  if (column != kColSymbol || row < 0 || row >= RowCount())
    return {};
  return {CellEditor::Kind::kEdit, {}, 0};
}

std::string CIntegratedQuoteWatch::ListRows::OnCellEditBegin(int row, int column) {
  m_owner.OnBeginLabelEdit(row);
  return m_owner.CellText(row, column);
}

void CIntegratedQuoteWatch::ListRows::OnCellEditEnd(int row, int, const std::string &text, bool) {
  // Enter and Esc alike take what the edit holds.
  m_owner.OnEndLabelEdit(row, text);
}

// Selection comes before the right-click handler, which then finds the row under the pointer
// selected. The row is remembered in m_pressed as the possible start of a drag.
void CIntegratedQuoteWatch::ListRows::OnRowPress(int row, bool left, unsigned) {
  m_pressed = row;
  m_owner.SelectRow(row);
  if (!left)
    m_owner.OnRightClick(row);
}

void CIntegratedQuoteWatch::ListRows::OnRowRelease(int row, bool left, unsigned, bool dragged, int, int) {
  // Cleared before any test, so a later release can't reuse an old press. A drop outside the rows
  // comes as a negative row and means the end: dragging row 1 there in a list of 4 gives a move
  // from 1 to 4.
  const int from = m_pressed;
  m_pressed = -1;
  if (!left || !dragged || from < 0 || from == row)
    return;
  m_owner.MoveDraggedRow(from, row < 0 ? RowCount() : row);
}

void CIntegratedQuoteWatch::ListRows::OnRowDoubleClick(int row, int column, bool) {
  m_owner.OnDoubleClick(row, column);
}

void CIntegratedQuoteWatch::ListRows::OnRowKey(int virtualKey, unsigned keys) {
  // Control comes from the flags passed in, the other key from the keyboard's state at this
  // moment; either one alone sets the argument to true.
  m_owner.OnListKey(virtualKey, (keys & plat::kMkControl) != 0 || Services().keyboard().IsDown(0x12));
}

} // namespace qel
