/*
 * Keeps a limited number of stock quote windows, whose rows are symbols or separators. A watch
 * gets its key, name and stored list at construction, joins the shared list in AddWatch, and fills
 * its rows from the securities when first shown. While shown it is subscribed to them; their
 * messages refresh the rows at once or leave it to the timer, at a pace the watches share.
 * RebuildSymbolList turns the rows into the stored list, which SaveWatch writes with name and
 * place. The close box only hides a watch; CloseWatch ends it.
 */
#include "app/marketdata/windows/StockQuoteWatch.h"

#include <algorithm>
#include <cctype>

#include <fmt/printf.h>

#include "app/foundation/SettingsTable.h"
#include "app/foundation/TextUtil.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/marketdata/windows/QuoteWatchViews.h"
#include "app/ui/context/LayoutEntries.h"
#include "app/ui/context/WindowContext.h"
#include "app/ui/context/WindowKinds.h"
#include "app/ui/controls/ListSort.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"
#include "platform/core/Clock.h"
#include "platform/ui/controls/Pictures.h"
#include "platform/ui/controls/TreeSelection.h"
#include "platform/ui/kernel/Clipboard.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

constexpr const char *kStockQuoteWatchSource = "StockQuoteWatch";
// A refresh of any stock watch younger than this leaves quote changes to
// each watch's timer.
constexpr plat::FileTime kStockQuoteWatchPace = 2 * plat::kFileTimePerSecond;
// The longest text a label edit takes.
constexpr size_t kStockQuoteWatchEditLimit = 63;
constexpr int kStockQuoteWatchVkDelete = 0x2E;
constexpr int kStockQuoteWatchVkAlt = 0x12;

constexpr NumberSettingRow kStockQuoteWatchCaptionRow =
    FlagRow(CStockQuoteWatch::kCaptionSection, "ShowStockCaptionBar", "1");

struct StockQuoteWatchColumn {
  const char *header;
  int width;
  int format;
  uint8_t sort;
};
// The position in this table is the column number. The cells in WriteRow and the kCol values
// follow the same order, so a column added or moved here has to be added or moved there too.
constexpr StockQuoteWatchColumn kStockQuoteWatchColumns[CStockQuoteWatch::kColumnCount] = {
    {"Symbol", 70, plat::kHdfCenter, kSortTextNoCase},
    {"Last", 60, plat::kHdfRight, kSortDecimal},
    {"Net Chg", 80, plat::kHdfRight, kSortDecimal},
    {"Net Chg %", 65, plat::kHdfRight, kSortDecimal},
    {"Incr Vol", 50, plat::kHdfRight, kSortInteger},
    {"Bid", 60, plat::kHdfRight, kSortDecimal},
    {"Bid Mkt Cntr", 75, plat::kHdfRight, kSortTextNoCase},
    {"Ask", 60, plat::kHdfRight, kSortDecimal},
    {"Ask Mkt Cntr", 75, plat::kHdfRight, kSortTextNoCase},
    {"Size", 60, plat::kHdfRight, kSortTextNoCase},
    {"VWAP", 60, plat::kHdfRight, kSortDecimal},
    {"Vol", 60, plat::kHdfRight, kSortInteger},
    {"High", 60, plat::kHdfRight, kSortDecimal},
    {"Low", 60, plat::kHdfRight, kSortDecimal},
    {"Prev Close", 60, plat::kHdfRight, kSortDecimal},
    {"Remarks", 1000, plat::kHdfLeft, kSortTextNoCase},
    {"Close", 60, plat::kHdfRight, kSortDecimal},
    {"Open", 60, plat::kHdfRight, kSortDecimal},
    {"Tier", 40, plat::kHdfRight, kSortTextNoCase},
    {"ADV", 40, plat::kHdfRight, kSortInteger},
};

std::string StockQuoteWatchPrice(double value) { return dov::FormatPriceText(value).substr(0, 30); }

bool StockQuoteWatchBlank(const std::string &text) { return TrimmedCopy(text).empty(); }

} // namespace

// ---- The list of open watches.

CStockQuoteWatchVector::~CStockQuoteWatchVector() {
  // Watches still open forget the list, which goes first.
  const std::vector<CStockQuoteWatch *> watches = m_watches;
  // LetGo removes its watch from m_watches, so the loop runs over the copy. Afterwards each watch
  // counts as closed, and its own destructor no longer reaches into this list.
  m_watches.clear();
  for (CStockQuoteWatch *watch : watches)
    watch->LetGo();
}

// Takes the lowest free number: with 0 and 2 open the key of 1 comes back. An empty string means
// that all numbers are in use, and callers must test for it.
std::string CStockQuoteWatchVector::GetFreeWindowKey() const {
  for (long n = 0; n < kMaxStockWatches; ++n) {
    const std::string key = StockWatchKey(n);
    if (!FindByKey(key))
      return key;
  }
  return {};
}

// Takes the watch over and returns it once its window exists. Null is returned for no watch, a
// full list, an empty key, a key already open or a failed creation; the watch is then deleted with
// the unique_ptr.
CStockQuoteWatch *CStockQuoteWatchVector::AddWatch(std::unique_ptr<CStockQuoteWatch> watch) {
  if (!watch || m_watches.size() >= static_cast<size_t>(kMaxStockWatches) || watch->Key().empty() ||
      FindByKey(watch->Key()))
    return nullptr;
  CStockQuoteWatch *made = watch.get();
  // The watch joins the list before Create, because LoadSymbolList runs during creation and looks
  // in the list to see whether this is the only watch.
  m_watches.push_back(made);
  made->SetAutoDelete(true);
  if (!made->Create(0)) {
    // Not created: the window never existed, so nothing deletes it but us.
    m_watches.pop_back();
    // The unique_ptr still owns the watch here and deletes it on return, so the window must not
    // delete itself as well. The key can still be logged for the same reason.
    made->SetAutoDelete(false);
    made->LetGo();
    BugOutLog(1, kStockQuoteWatchSource, __LINE__, "CStockQuoteWatchVector::AddWatch() %s could not be created",
              made->Key().c_str());
    return nullptr;
  }
  // From here on the window deletes itself, so the unique_ptr has to give it up.
  watch.release();
  made->ShowWindow(made->m_visible ? plat::kSwShowNormal : plat::kSwHide);
  return made;
}

CStockQuoteWatch *CStockQuoteWatchVector::FindByKey(const std::string &key) const {
  for (CStockQuoteWatch *watch : m_watches)
    if (watch->Key() == key)
      return watch;
  return nullptr;
}

CStockQuoteWatch *CStockQuoteWatchVector::FindByName(const std::string &name) const {
  for (CStockQuoteWatch *watch : m_watches)
    if (watch->Name() == name)
      return watch;
  return nullptr;
}

void CStockQuoteWatchVector::CloseWatch(CStockQuoteWatch *watch) {
  // The pointer is only compared until it is found, so one that is no longer in the list is
  // ignored without being used.
  const auto found = std::find(m_watches.begin(), m_watches.end(), watch);
  if (found == m_watches.end())
    return;
  // Removed first, because the watch may be deleted by the time its CloseWatch returns.
  m_watches.erase(found);
  watch->CloseWatch();
}

void CStockQuoteWatchVector::SaveAndCloseAll() {
  // Closing a watch edits m_watches through LetGo, so the loop goes over a copy.
  const std::vector<CStockQuoteWatch *> watches = m_watches;
  m_watches.clear();
  for (CStockQuoteWatch *watch : watches) {
    // Saving comes before closing: the record asks the live window whether it is visible, and a
    // destroyed one would be stored as hidden.
    watch->SaveWatch();
    watch->CloseWatch();
  }
}

void CStockQuoteWatchVector::SaveAll() const {
  for (CStockQuoteWatch *watch : m_watches)
    watch->SaveWatch();
}

// ---- The watch.

CStockQuoteWatch::CStockQuoteWatch(plat::WindowServices &services, StockQuoteWatchStation &station,
                                   QuoteWatchPrompts *prompts, CStockQuoteWatchVector &open, StockQuoteWatchSetup setup)
    : CSizingDialog(services, Template()), m_station(station), m_prompts(prompts), m_open(open),
      m_key(std::move(setup.key)), m_name(std::move(setup.name)), m_storedList(std::move(setup.storedList)),
      m_normal(setup.rect), m_visible(setup.visible), m_list(services, *this) {
  // Buttons and menu entries have their own ids but share one handler, so both ways behave the
  // same.
  OnCommand(kInsertSymbolButton, [this] { OnInsertSymbol(); });
  OnCommand(kCmdInsertSymbol, [this] { OnInsertSymbol(); });
  OnCommand(kInsertSeparatorButton, [this] { OnInsertSeparator(); });
  OnCommand(kCmdInsertSeparator, [this] { OnInsertSeparator(); });
  OnCommand(kDeleteButton, [this] { OnDeleteItem(); });
  OnCommand(kCmdDeleteItem, [this] { OnDeleteItem(); });
  OnCommand(kRenameButton, [this] { OnRename(); });
  OnCommand(kHiddenDefault, [] {});
  OnCommand(kToolsMenu, [this] { OnToolsMenu(); });
  for (const int command : {kCmdStockPnc, kCmdStockPncChart, kCmdOptionPnc, kCmdSetAlert})
    OnCommand(command, [this, command] { OnSelectedSymbolCommand(command); });
  OnCommand(kCmdShowCaption, [this] { OnShowCaption(); });
  OnCommand(kCmdSetColor, [this] { OnSetColor(); });
  OnCommand(kCmdSetFont, [this] { OnSetFont(); });
  OnCommand(kCmdShowAllColumns, [this] { OnShowAllColumns(); });
  OnCommand(kCmdCopySymbols, [this] { OnCopySymbols(); });
  OnCommand(kCmdCopyAll, [this] { OnCopyAll(); });
  OnMessage(kMsgSecurityChanged, [this](plat::WParam, plat::LParam) -> plat::LResult {
    OnPriceChange();
    return 0;
  });
  OnMessage(plat::kWmShowWindow, [this](plat::WParam shown, plat::LParam) -> plat::LResult {
    if (shown) {
      // The rows are filled at the first show, not at creation, so loading a watch that starts
      // hidden looks up no security. Later shows subscribe again and leave the cells to the next
      // quote change.
      if (m_firstShow) {
        m_firstShow = false;
        RefreshRows();
      }
      SubscribeRows(true);
    } else {
      SubscribeRows(false);
    }
    return 0;
  });
}

CStockQuoteWatch::~CStockQuoteWatch() { LetGo(); }

// Cuts the watch's ties to the securities and to the shared list. It is reached from CloseWatch,
// PostNcDestroy, the destructor and the list's own destructor; the first call does the work and
// the others return before touching m_open.
void CStockQuoteWatch::LetGo() {
  if (m_closed)
    return;
  m_closed = true;
  SubscribeRows(false);
  auto &watches = m_open.m_watches;
  watches.erase(std::remove(watches.begin(), watches.end(), this), watches.end());
}

bool CStockQuoteWatch::IsVisible() const { return HasSurface() && Surface().IsWindowVisible(); }

bool CStockQuoteWatch::OnInitDialog() {
  CSizingDialog::OnInitDialog();
  plat::ControlSurface &s = Surface();
  // Only a watch made without a name asks for one; a restored one has its name from the record.
  // The title is set after this, since the answer becomes the title.
  if (m_name.empty())
    AskName(DefaultStockWatchName(m_key));
  s.SetTitle(m_name);
  auto &sizing = SizingHeader();
  sizing.AddControl(kGroup, 0, 100, 0, 100);
  sizing.AddControl(kList, 0, 100, 0, 100);
  sizing.AddControl(kAddLabel, 0, 0, 100, 100);
  sizing.AddControl(kInsertSymbolButton, 0, 0, 100, 100);
  sizing.AddControl(kInsertSeparatorButton, 0, 0, 100, 100);
  sizing.AddControl(kDeleteButton, 0, 0, 100, 100);
  sizing.AddControl(kRenameButton, 100, 100, 100, 100);
  CreateColumns();
  m_colors = ReadQuoteWatchColors(kStockWatchSection, true);
  m_font = ReadQuoteWatchFont(kStockWatchSection);
  ApplyLook();
  s.AttachList(kList, &m_list);
  // Needs the columns from CreateColumns, as the rows go into them. Only the symbols are put in
  // here; the quote cells wait for the first show.
  LoadSymbolList();
  s.SetIcon(kIcon);
  // An all-zero rectangle means that no place was given, and the window stays where creation put
  // it. The first timer step then finds a place other than m_normal and saves it.
  if (m_normal.left != 0 || m_normal.top != 0 || m_normal.right != 0 || m_normal.bottom != 0) {
    plat::WindowPlacement placement;
    s.GetPlacement(placement);
    placement.normal = m_normal;
    // The place is set with the window hidden, because AddWatch decides after creation whether to
    // show it.
    placement.show_cmd = plat::kSwHide;
    s.SetPlacement(placement);
  }
  SetTimer(kTimer, kTimerPeriodMs);
  m_showCaption = ReadSetting(kStockQuoteWatchCaptionRow) != 0;
  s.SetCaptionBar(m_showCaption);
  return true;
}

void CStockQuoteWatch::CreateColumns() {
  m_list.SetParent(GetSafeHwnd());
  m_list.EnableFullRowSelect(0);
  m_list.m_bEditLabels = true;
  // The layout is enabled before the loop below adds the columns to it, and CreateColumns follows
  // when all are known.
  m_list.EnableColumnLayout(kLayout);
  std::vector<uint8_t> types;
  for (const StockQuoteWatchColumn &column : kStockQuoteWatchColumns) {
    m_list.m_pLayout->AddColumn(column.header, column.width, column.format);
    types.push_back(column.sort);
  }
  m_list.CreateColumns();
  m_list.SetColumnTypes(types);
  m_list.m_bSortable = true;
}

// The colors go into the list even without a surface; background and font need one. Row colors are
// stored per row by WriteRow, so a color change also needs RefreshRows.
void CStockQuoteWatch::ApplyLook() {
  m_list.m_nColorMode = 1;
  m_list.m_crSeparator = m_colors.separator;
  if (!HasSurface())
    return;
  Surface().SetControlBackColor(kList, m_colors.background);
  Surface().SetFont(kList, QuoteWatchFontSpec(m_font));
  m_list.Invalidate();
}

void CStockQuoteWatch::AskName(const std::string &initial) {
  const std::string fallback = DefaultStockWatchName(m_key);
  std::optional<std::string> typed;
  if (m_prompts)
    typed = m_prompts->AskText(kNamePromptTitle, kNamePromptText, initial, true, GetSafeHwnd());
  // No prompts, a cancelled box, a blank answer and a name holding ',' or '|' all end in the
  // default name, since a new watch must have one. OnRename differs: there a cancelled or refused
  // name leaves the old one.
  std::string name = typed ? TrimmedCopy(*typed) : std::string();
  if (HoldsRecordSeparator(name)) {
    MessageBox("A Quote Watch name may not hold ',' or '|'.", "Error", plat::kMbOk | plat::kMbIconError);
    name.clear();
  }
  m_name = name.empty() ? fallback : name.substr(0, kStockWatchNameLimit);
}

void CStockQuoteWatch::LoadSymbolList() {
  m_symbols.clear();
  m_list.DeleteAllItems();
  // The starting list is given only to a watch with nothing stored that is also the only one open;
  // a further new watch starts empty.
  if (m_storedList.empty() && m_open.size() == 1 && m_open.Watches().front() == this)
    m_storedList = StartingStockWatchList();
  for (const std::string &entry : ParseStockWatchList(m_storedList)) {
    const bool separator = entry == kStockWatchSeparatorRow;
    InsertRow(m_list.GetItemCount(), entry, separator);
    if (!separator)
      m_symbols.insert(entry);
  }
}

void CStockQuoteWatch::InsertRow(int at, const std::string &text, bool separator) {
  const int row = m_list.InsertItem(at, separator ? std::string(kStockWatchSeparatorRow) : text);
  if (separator)
    m_list.SetItemData(row, kQuoteWatchSeparatorMark);
  // Keeps the highlight on the same item when a row goes in at or above it: with row 2 selected,
  // inserting at 2 moves the selection to 3, and inserting at 3 leaves it. No selection is -1 and
  // stays so.
  if (m_selected >= row)
    ++m_selected;
}

// A row counts as a separator by its blank first cell, not by its item data, so writing or
// clearing the symbol is enough to change what the row is.
bool CStockQuoteWatch::IsSeparatorRow(int row) const { return StockQuoteWatchBlank(m_list.GetItemText(row, 0)); }

std::string CStockQuoteWatch::RowSymbol(int row) const { return TrimmedCopy(m_list.GetItemText(row, 0)); }

// Gives null without a securities list or for an empty symbol, so callers test the result. With
// withRequester the watch's name goes along with the lookup; subscribing and unsubscribing look up
// without it.
Security *CStockQuoteWatch::FindSecurity(const std::string &symbol, bool withRequester) const {
  Securities *securities = m_station.WatchSecurities();
  if (!securities || symbol.empty())
    return nullptr;
  return securities->FindOrAdd(symbol, withRequester ? m_name.c_str() : nullptr, 0, false);
}

void CStockQuoteWatch::SubscribeRows(bool on) {
  // m_subscribed makes repeated show, hide and destroy calls harmless, so a row is advised once
  // for each time the watch is switched on. Rows added, edited or deleted while it is on have to
  // do their own Advise or Unadvise.
  if (on == m_subscribed)
    return;
  m_subscribed = on;
  for (int row = 0; row < m_list.GetItemCount(); ++row) {
    const std::string symbol = RowSymbol(row);
    if (symbol.empty())
      continue;
    Security *security = FindSecurity(symbol, false);
    if (!security)
      continue;
    on ? security->Advise(GetSafeHwnd(), 0) : security->Unadvise(GetSafeHwnd(), 0);
  }
}

void CStockQuoteWatch::WriteRow(int row, const Security &s) {
  m_list.SetStateImage(row, QuoteWatchTickImageOf(s.GetTickDirection()));
  const double previous = s.GetPreviousClose();
  // The change is measured against the previous close: a net change of 1.5 on 50 gives 3 percent.
  // A previous close of 0 gives 0 instead of a division by zero.
  const double percent = previous == 0 ? 0 : s.GetNetChange() / previous * 100;
  const std::string cells[kColumnCount] = {
      m_list.GetItemText(row, kColSymbol),
      StockQuoteWatchPrice(s.GetLast()),
      StockQuoteWatchPrice(s.GetNetChange()),
      dov::FormatMoney2(percent, true),
      dov::FormatWholeNumber(s.GetVIvLots(), true),
      StockQuoteWatchPrice(s.GetBid()),
      s.GetBidExchangeName(),
      StockQuoteWatchPrice(s.GetAsk()),
      s.GetAskExchangeName(),
      fmt::sprintf("%ldx%ld", static_cast<long>(s.GetBidSize()), static_cast<long>(s.GetAskSize())),
      dov::FormatPrice4(s.GetVwap(), true),
      dov::FormatWholeNumber(s.GetVolume(), true),
      StockQuoteWatchPrice(s.GetHigh()),
      StockQuoteWatchPrice(s.GetLow()),
      StockQuoteWatchPrice(previous),
      s.GetRemarks(),
      StockQuoteWatchPrice(s.GetClose()),
      StockQuoteWatchPrice(s.GetOpen()),
      s.GetMarketTier(),
      dov::FormatInteger(s.GetVAdCount(), true),
  };
  // The symbol cell is left alone; cells[0] is there only so that the index equals the column
  // number.
  for (int column = kColLast; column < kColumnCount; ++column)
    m_list.SetItemText(row, column, cells[column]);
  // Item data holds either the row's color or the separator mark, so writing a quote also removes
  // a mark left from before.
  m_list.SetItemData(row, QuoteWatchRowColor(m_colors, s.GetTickDirection(), s.GetNetChange()));
}

void CStockQuoteWatch::RefreshRows() {
  // Drawing is off while the cells change, so a refresh of many rows repaints once at the end.
  m_list.SetRedraw(false);
  for (int row = 0; row < m_list.GetItemCount(); ++row) {
    if (IsSeparatorRow(row)) {
      // The row may have been a symbol until the last edit; its old quote cells, color and tick
      // image have to be cleared.
      for (int column = kColLast; column < kColumnCount; ++column)
        m_list.SetItemText(row, column, "");
      m_list.SetItemData(row, kQuoteWatchSeparatorMark);
      m_list.SetStateImage(row, kQuoteWatchTickNone);
      continue;
    }
    // When no security is found the row keeps the texts it has.
    if (const Security *security = FindSecurity(RowSymbol(row), true))
      WriteRow(row, *security);
  }
  m_list.SetRedraw(true);
}

void CStockQuoteWatch::OnPriceChange() {
  const plat::FileTime now = plat::GetSystemTimeAsFileTime();
  // The time of the last immediate refresh is shared by the watches. If one refreshes at 0 s, a
  // change for another at 1.5 s only marks it pending, while one at 2.5 s refreshes at once.
  // Exactly 2 s still waits, and a hidden watch always does.
  if (now - m_open.m_lastImmediateRefresh > kStockQuoteWatchPace && IsVisible()) {
    m_open.m_lastImmediateRefresh = now;
    m_refreshPending = false;
    RefreshRows();
    return;
  }
  m_refreshPending = true;
}

void CStockQuoteWatch::OnTimer(uintptr_t id) {
  if (id == kTimer)
    OnTimerStep();
}

void CStockQuoteWatch::OnTimerStep() {
  if (!HasSurface())
    return;
  plat::WindowPlacement placement;
  // Moves and resizes are noticed here by comparing with the last known place, so they are saved
  // at the next tick and an unmoved window writes nothing.
  if (Surface().GetPlacement(placement) && !(placement.normal == m_normal)) {
    m_normal = placement.normal;
    SaveWatch();
  }
  // Changes gathered since the last tick cost one refresh. The flag stays set while the watch is
  // hidden. This refresh does not touch the shared time, so it does not delay another watch's
  // immediate one.
  if (IsVisible() && m_refreshPending) {
    m_refreshPending = false;
    RefreshRows();
  }
}

// Stores m_storedList, not the rows on the screen, so a change of rows reaches the record only
// after RebuildSymbolList. Visibility is asked of the window itself.
StockWatchRecord CStockQuoteWatch::Record() const {
  return StockWatchRecord{.left = m_normal.left,
                          .top = m_normal.top,
                          .right = m_normal.right,
                          .bottom = m_normal.bottom,
                          .name = m_name,
                          .storedList = m_storedList,
                          .visible = IsVisible()};
}

void CStockQuoteWatch::SaveWatch() { SaveStockWatchRecord(m_key, Record()); }

void CStockQuoteWatch::RebuildSymbolList() {
  std::vector<std::string> rows;
  // The row list keeps order and repeats, while the set holds each symbol once: a symbol, a
  // separator and the same symbol again give three entries and one member.
  std::set<std::string> symbols;
  for (int row = 0; row < m_list.GetItemCount(); ++row) {
    if (IsSeparatorRow(row)) {
      rows.emplace_back(kStockWatchSeparatorRow);
      continue;
    }
    rows.push_back(RowSymbol(row));
    symbols.insert(rows.back());
  }
  // Rows never take "," or "|", so the list builds; should one slip in, the
  // stored list stays as it was.
  if (std::optional<std::string> list = BuildStockWatchList(rows)) {
    m_storedList = std::move(*list);
    m_symbols = std::move(symbols);
  }
  SaveWatch();
}

void CStockQuoteWatch::SelectRow(int row) {
  const int previous = m_selected;
  // A row number out of range, such as a press below the last row, clears the selection; the next
  // insert then goes to the end.
  m_selected = row >= 0 && row < m_list.GetItemCount() ? row : -1;
  m_list.m_nFocusedItem = m_selected;
  if (previous != m_selected)
    m_list.Invalidate();
}

// ---- Rows added, edited, deleted and moved.

void CStockQuoteWatch::OnInsertSymbol(const std::string &typed) {
  // The host edits a cell only when the trader starts it, so the new row's
  // symbol is asked in a box that starts with what was typed.
  std::optional<std::string> symbol;
  if (m_prompts)
    symbol = m_prompts->AskText("Insert Symbol", "Enter the symbol to add to this Quote Watch.", typed, false,
                                GetSafeHwnd());
  if (!symbol)
    return;
  // The new row goes above the selected one, or to the end without a selection. InsertRow pushes
  // the old selection down by one, so SelectRow then picks the new row.
  const int at = m_selected >= 0 ? m_selected : m_list.GetItemCount();
  InsertRow(at, "", false);
  SelectRow(at);
  if (HasSurface())
    Surface().SetFocus(kList);
  // The answer takes the same path as an edited cell, with the same checks, lookup and saving. The
  // new row's cell is still empty, so there is no old symbol to subscribe again if the answer is
  // refused.
  OnEndLabelEdit(at, *symbol, false);
}

void CStockQuoteWatch::OnInsertSeparator() {
  const int at = m_selected >= 0 ? m_selected : m_list.GetItemCount();
  InsertRow(at, "", true);
  if (HasSurface())
    Surface().SetFocus(kList);
}

// Ends the subscription of the old symbol while its text is still in the cell. OnEndLabelEdit
// subscribes it again if the edit is cancelled or refused.
void CStockQuoteWatch::OnBeginLabelEdit(int row) {
  m_editRow = row;
  const std::string symbol = RowSymbol(row);
  if (symbol.empty() || !m_subscribed)
    return;
  if (Security *security = FindSecurity(symbol, false))
    security->Unadvise(GetSafeHwnd(), 0);
}

void CStockQuoteWatch::OnEndLabelEdit(int row, const std::string &given, bool cancelled) {
  // Cleared before any return, because PreTranslateMessage leaves the list's keys to the cell
  // editor as long as a row is marked as edited.
  m_editRow = -1;
  if (row < 0 || row >= m_list.GetItemCount())
    return;
  const std::string before = m_list.GetItemText(row, kColSymbol);
  // Cut to the edit limit, then trimmed and put in capitals, so " abc " is looked up as "ABC".
  // Lookups and the stored list thus see one spelling.
  const std::string text = UpperCopy(TrimmedCopy((cancelled ? before : given).substr(0, kStockQuoteWatchEditLimit)));
  // Undoes what OnBeginLabelEdit did. Each way out that leaves the old symbol in the row has to
  // call it, or the row would stop getting quote changes.
  auto resubscribe = [this, &before] {
    if (!m_subscribed || StockQuoteWatchBlank(before))
      return;
    if (Security *security = FindSecurity(TrimmedCopy(before), false))
      security->Advise(GetSafeHwnd(), 0);
  };
  if (cancelled) {
    resubscribe();
    return;
  }
  // Clearing the symbol turns the row into a separator; the old symbol stays unsubscribed.
  if (text.empty()) {
    m_list.SetItemText(row, kColSymbol, kStockWatchSeparatorRow);
    m_list.SetItemData(row, kQuoteWatchSeparatorMark);
  } else {
    if (HoldsRecordSeparator(text) || text.size() >= kStockWatchEntryLimit) {
      MessageBox(HoldsRecordSeparator(text) ? "A symbol may not hold ',' or '|'."
                                            : "A symbol of a Quote Watch has at most 11 characters.",
                 "Error", plat::kMbOk | plat::kMbIconError);
      resubscribe();
      return;
    }
    Security *security = FindSecurity(text, true);
    if (!security) {
      BugOutLog(1, kStockQuoteWatchSource, __LINE__, "CStockQuoteWatch::OnEndlabeleditList() no security for '%s'",
                text.c_str());
      resubscribe();
      return;
    }
    if (m_subscribed)
      security->Advise(GetSafeHwnd(), 0);
    // The security's own symbol is written, not the typed text, and before RefreshRows, which
    // finds the security again by this cell.
    m_list.SetItemText(row, kColSymbol, security->GetSymbol());
  }
  RefreshRows();
  RebuildSymbolList();
}

void CStockQuoteWatch::OnDeleteItem() {
  const int row = m_selected;
  if (row < 0 || row >= m_list.GetItemCount())
    return;
  // Symbol and subscription are dealt with before DeleteItem, since the symbol can be read only
  // from the row itself.
  const std::string symbol = RowSymbol(row);
  if (!symbol.empty() && m_subscribed)
    if (Security *security = FindSecurity(symbol, false))
      security->Unadvise(GetSafeHwnd(), 0);
  m_list.DeleteItem(row);
  // The number would now name the row that moved up, and a second Delete would remove it too, so
  // the selection is cleared.
  m_selected = -1;
  m_list.m_nFocusedItem = -1;
  RebuildSymbolList();
}

// Moves a row by inserting a copy before position drop and deleting the original. A drop equal to
// the row count means the end.
void CStockQuoteWatch::MoveRow(int from, int drop) {
  const int count = m_list.GetItemCount();
  if (from < 0 || from >= count)
    return;
  drop = std::clamp(drop, 0, count);
  std::vector<std::string> cells;
  for (int column = 0; column < kColumnCount; ++column)
    cells.push_back(m_list.GetItemText(from, column));
  const uint32_t data = m_list.GetItemData(from);
  const int image = m_list.GetStateImage(from);
  const int made = m_list.InsertItem(drop, cells[0]);
  for (int column = 1; column < kColumnCount; ++column)
    m_list.SetItemText(made, column, cells[column]);
  m_list.SetItemData(made, data);
  m_list.SetStateImage(made, image);
  // A copy put at or above the original pushes it down by one. Moving row 3 to 1 inserts at 1 and
  // deletes 4; moving row 1 to 3 inserts at 3 and deletes 1, and the copy ends at 2.
  m_list.DeleteItem(drop <= from ? from + 1 : from);
  SelectRow(drop <= from ? drop : drop - 1);
  RefreshRows();
}

void CStockQuoteWatch::OnRename() {
  if (!m_prompts)
    return;
  std::optional<std::string> typed = m_prompts->AskText(
      kNamePromptTitle, kNamePromptText, HasSurface() ? Surface().GetTitle() : m_name, true, GetSafeHwnd());
  if (!typed)
    return;
  const std::string name = TrimmedCopy(*typed);
  if (HoldsRecordSeparator(name)) {
    MessageBox("A Quote Watch name may not hold ',' or '|'.", "Error", plat::kMbOk | plat::kMbIconError);
    return;
  }
  // A blank answer goes back to the default name of the key, while a cancelled box changed nothing
  // above.
  m_name = name.empty() ? DefaultStockWatchName(m_key) : name.substr(0, kStockWatchNameLimit);
  if (HasSurface())
    Surface().SetTitle(m_name);
  SaveWatch();
}

// ---- Clicks and menus.

void CStockQuoteWatch::OnDoubleClick(int row, int column) {
  if (row < 0 || row >= m_list.GetItemCount())
    return;
  const std::string symbol = RowSymbol(row);
  if (symbol.empty())
    return;
  m_station.SetCurrentSecurity(symbol);
  m_station.OpenStockPointNClick(symbol, false);
  // In every column a double click makes the symbol current and opens its window; only on Bid or
  // Ask does the price also go into the tickets.
  if (column != kColBid && column != kColAsk)
    return;
  const std::string text = m_list.GetItemText(row, column);
  std::string plain;
  // The price is read back from the cell, so the tickets get what the trader saw and not a newer
  // quote. The commas of the display are dropped first: "1,234.50" becomes "1234.50".
  for (const char c : text)
    if (c != ',')
      plain += c;
  const dov::NumberOr<double> price = dov::ReadPrice(plain, column == kColBid ? "bid" : "ask");
  if (!price) {
    BugOutLog(2, kStockQuoteWatchSource, __LINE__, "CStockQuoteWatch::OnDblclkList() %s",
              price.error().Describe().c_str());
    return;
  }
  m_station.FillTicketsFromQuote(symbol, column == kColBid ? '2' : '1', *price);
}

void CStockQuoteWatch::OnContextMenu(int row) {
  // Entries that work on a symbol are grayed on a separator and outside the rows; inserting and
  // deleting stay open.
  const bool onSymbol = row >= 0 && row < m_list.GetItemCount() && !RowSymbol(row).empty();
  const std::vector<plat::PopupMenuItem> menu = {
      {.id = kCmdStockPnc, .label = "&Stock PNC", .grayed = !onSymbol},
      {.id = kCmdStockPncChart, .label = "Stock PNC with &Chart", .grayed = !onSymbol},
      {.id = kCmdOptionPnc, .label = "&Option PNC", .grayed = !onSymbol},
      {.id = 0, .label = ""},
      {.id = kCmdSetAlert, .label = "Set &Alert", .grayed = !onSymbol},
      {.id = 0, .label = ""},
      {.id = kCmdInsertSymbol, .label = "Insert Symbol"},
      {.id = kCmdInsertSeparator, .label = "Insert Separator"},
      {.id = kCmdDeleteItem, .label = "Delete Item"},
      {.id = 0, .label = ""},
      {.id = kCmdShowCaption, .label = "Show Caption", .checked = m_showCaption},
  };
  const plat::Rect at = HasSurface() ? Surface().GetControlScreenRect(kList) : plat::Rect{};
  const int picked = Services().menus().TrackPopupMenu(menu, at.left, at.top, GetSafeHwnd());
  // The choice is sent as a command, so it runs the handler registered in the constructor. Zero
  // means that nothing was chosen.
  if (picked != 0)
    Dispatch(plat::kWmCommand, plat::MakeWParam(picked, 0), 0);
}

void CStockQuoteWatch::OnSelectedSymbolCommand(int command) {
  // The command works on the selected row. For the context menu that is the row pressed, because
  // OnRowPress selects it before the menu opens.
  if (m_selected < 0 || m_selected >= m_list.GetItemCount())
    return;
  const std::string symbol = RowSymbol(m_selected);
  if (symbol.empty())
    return;
  switch (command) {
  case kCmdStockPnc:
  case kCmdStockPncChart:
    m_station.SetCurrentSecurity(symbol);
    m_station.OpenStockPointNClick(symbol, command == kCmdStockPncChart);
    break;
  case kCmdOptionPnc:
    m_station.SetCurrentSecurity(symbol);
    m_station.OpenOptionPointNClick(symbol);
    break;
  case kCmdSetAlert:
    m_station.DefinePriceAlert(symbol, GetSafeHwnd());
    break;
  default:
    break;
  }
}

void CStockQuoteWatch::OnShowCaption() {
  m_showCaption = !m_showCaption;
  // All watches share this one setting, which is read at creation. Other open watches keep their
  // caption as it is.
  WriteSetting(kStockQuoteWatchCaptionRow, m_showCaption ? 1 : 0);
  if (HasSurface())
    Surface().SetCaptionBar(m_showCaption);
}

void CStockQuoteWatch::OnToolsMenu() {
  const std::vector<plat::PopupMenuItem> menu = {
      {.id = kCmdSetColor, .label = "Set &Color"},
      {.id = kCmdSetFont, .label = "Set &Font"},
      {.id = 0, .label = ""},
      {.id = kCmdShowAllColumns, .label = "Sho&w All Columns"},
      {.id = 0,
       .label = "Copy",
       .popup = {{.id = kCmdCopySymbols, .label = "Copy Symbols"}, {.id = kCmdCopyAll, .label = "Copy All"}}},
  };
  const plat::Rect at = HasSurface() ? Surface().GetControlScreenRect(kToolsMenu) : plat::Rect{};
  const int picked = Services().menus().TrackPopupMenuBelow(menu, at, GetSafeHwnd());
  if (picked != 0)
    Dispatch(plat::kWmCommand, plat::MakeWParam(picked, 0), 0);
}

void CStockQuoteWatch::OnSetColor() {
  // A copy is edited, so a cancelled box leaves the colors in use unchanged.
  QuoteWatchColors colors = m_colors;
  if (!m_prompts || !m_prompts->EditColors(colors, true, GetSafeHwnd()))
    return;
  m_colors = colors;
  WriteQuoteWatchColors(kStockWatchSection, m_colors, true);
  ApplyLook();
  // The row colors in the item data were worked out from the old colors, so the rows have to be
  // written again.
  RefreshRows();
}

void CStockQuoteWatch::OnSetFont() {
  // The font box works in whole points while the setting holds tenths, so the value is rounded: 84
  // gives 8 and 85 gives 9. An accepted choice is stored as whole points times ten.
  plat::FontChoice choice{.face = m_font.face, .points = (m_font.pointSizeTenths + 5) / 10};
  if (!Services().fonts().ChooseFont(choice, GetSafeHwnd()))
    return;
  m_font.face = choice.face.substr(0, kStockWatchNameLimit);
  m_font.pointSizeTenths = choice.points * 10;
  WriteQuoteWatchFont(kStockWatchSection, m_font);
  ApplyLook();
}

void CStockQuoteWatch::OnShowAllColumns() {
  plat::ListHeader &header = m_list.GetHeaderCtrl();
  for (int column = 0; column < header.GetItemCount(); ++column)
    if (plat::ListHeaderItem *item = header.GetItem(column))
      item->width = CListCtrlEx::kShowAllWidth;
  m_list.Invalidate();
  if (HasSurface())
    Surface().Invalidate();
}

void CStockQuoteWatch::OnCopySymbols() {
  if (m_list.GetItemCount() == 0) {
    MessageBox("There are no items to copy", "Error", plat::kMbOk | plat::kMbIconError);
    return;
  }
  const plat::ListHeaderItem *first = m_list.GetHeaderCtrl().GetItem(kColSymbol);
  // A width of zero counts as a hidden column, and a hidden symbol column is not copied.
  if (!first || first->width <= 0) {
    MessageBox("There are no symbols to copy", "Error", plat::kMbOk | plat::kMbIconError);
    return;
  }
  std::string text = "Symbol\n";
  for (int row = 0; row < m_list.GetItemCount(); ++row)
    text += m_list.GetItemText(row, kColSymbol) + "\n";
  Services().clipboard().SetText(text);
}

void CStockQuoteWatch::OnCopyAll() {
  if (m_list.GetItemCount() == 0) {
    MessageBox("There are no rows to copy", "Error", plat::kMbOk | plat::kMbIconError);
    return;
  }
  std::vector<int> shown;
  std::string text;
  const plat::ListHeader &header = m_list.GetHeaderCtrl();
  // Columns are taken in the order on the screen, so the copied text looks like the list after
  // columns were dragged. Hidden ones are left out.
  for (const int column : header.GetOrderArray()) {
    const plat::ListHeaderItem *item = header.GetItem(column);
    if (item && item->width > 0) {
      shown.push_back(column);
      text += item->caption + "\t";
    }
  }
  if (shown.empty()) {
    MessageBox("There are no columns to copy", "Error", plat::kMbOk | plat::kMbIconError);
    return;
  }
  text += "\n";
  for (int row = 0; row < m_list.GetItemCount(); ++row) {
    // Each cell is followed by a tab, the last one too, just as in the title line, so the columns
    // line up when pasted.
    for (const int column : shown)
      text += m_list.GetItemText(row, column) + "\t";
    text += "\n";
  }
  Services().clipboard().SetText(text);
}

// ---- Showing, hiding and closing.

void CStockQuoteWatch::ApplyPlacement(const plat::Rect &normal, bool visible) {
  m_visible = visible;
  if (!HasSurface())
    return;
  plat::WindowPlacement placement;
  // The present placement is read first, so only the place and the show command change.
  Surface().GetPlacement(placement);
  // A rectangle without width or height is ignored, and the window keeps its present place while
  // it is still shown or hidden as asked.
  if (normal.right > normal.left && normal.bottom > normal.top) {
    placement.normal = normal;
    m_normal = normal;
  }
  placement.show_cmd = visible ? plat::kSwShowNormal : plat::kSwHide;
  Surface().SetPlacement(placement);
}

void CStockQuoteWatch::ShowAndRaise() {
  if (!HasSurface())
    return;
  ShowWindow(plat::kSwShowNormal);
  Surface().BringToTop();
}

void CStockQuoteWatch::OnCancel() {
  m_visible = false;
  // Takes the rows in their present order into the stored list and saves them. The window is then
  // only hidden, so the watch stays in the list and ShowAndRaise can bring it back.
  RebuildSymbolList();
  ShowWindow(plat::kSwHide);
}

void CStockQuoteWatch::CloseWatch() {
  KillTimer(kTimer);
  SubscribeRows(false);
  for (const std::string &symbol : m_symbols)
    if (Security *security = FindSecurity(symbol, true))
      security->Unadvise(GetSafeHwnd(), 0);
  // Done before DestroyWindow, so the watch has left the shared list when the window goes, and the
  // call in PostNcDestroy finds nothing to do.
  LetGo();
  // A watch without a window gets no PostNcDestroy and must be deleted here if it owns itself.
  // Either way the caller must not use the watch afterwards.
  if (GetSafeHwnd() != 0)
    DestroyWindow();
  else if (AutoDelete())
    delete this;
}

bool CStockQuoteWatch::PreTranslateMessage(const plat::KeyMessage &message) {
  // Only key presses on the list are taken, and none while a cell is edited; otherwise a letter
  // typed into the editor would open the insert box and Delete would remove the row.
  if (message.message != plat::kWmKeyDown || message.control_id != kList || m_editRow >= 0)
    return CSizingDialog::PreTranslateMessage(message);
  const plat::KeyboardState &keyboard = Services().keyboard();
  const bool ctrlOrAlt = keyboard.IsDown(plat::kVkControl) || keyboard.IsDown(kStockQuoteWatchVkAlt);
  return OnListKey(message.virtual_key, ctrlOrAlt) || CSizingDialog::PreTranslateMessage(message);
}

bool CStockQuoteWatch::OnListKey(int virtualKey, bool ctrlOrAlt) {
  // Tested before Ctrl and Alt, so Delete removes the row with those keys held too, while letters
  // held with them go on to the dialog.
  if (virtualKey == kStockQuoteWatchVkDelete) {
    OnDeleteItem();
    return true;
  }
  if (ctrlOrAlt)
    return false;
  if (virtualKey >= 'A' && virtualKey <= 'Z') {
    // The code of a letter key is its capital letter, so it can start the text of the insert box
    // as it is.
    OnInsertSymbol(std::string(1, static_cast<char>(virtualKey)));
    return true;
  }
  if (virtualKey >= 0x61 && virtualKey <= 0x6F) {
    OnInsertSymbol();
    return true;
  }
  return false;
}

void CStockQuoteWatch::OnDestroy() {
  KillTimer(kTimer);
  // Unsubscribing passes the window handle, so it is done before the base class ends the window.
  // LetGo then finds the watch already unsubscribed.
  SubscribeRows(false);
  CSizingDialog::OnDestroy();
}

void CStockQuoteWatch::PostNcDestroy() {
  LetGo();
  CSizingDialog::PostNcDestroy();
}

// ---- The list's rows as the host reports the trader's actions.

plat::CellLook CStockQuoteWatch::Rows::CellLookOf(int row, int column) const {
  // The selection's colors go before those of the row, so a selected separator or tick color is
  // not seen until the selection moves.
  if (row == m_owner.m_selected)
    return {.text = plat::kSelectionText, .back = plat::kSelectionBack};
  plat::CellLook look = CListCtrlEx::CellLookOf(row, column);
  if (column == kColSymbol) {
    const int image = GetStateImage(row);
    look.image = image == kQuoteWatchTickNone ? -1 : image;
  }
  return look;
}

int CStockQuoteWatch::Rows::ImageStrip() const { return plat::kPicTickStrip; }

plat::ListSource::CellEditor CStockQuoteWatch::Rows::CellEditorOf(int row, int column) const {
  if (column != kColSymbol || row < 0 || row >= RowCount())
    return {};
  return {CellEditor::Kind::kEdit, {}, static_cast<int>(kStockQuoteWatchEditLimit)};
}

std::string CStockQuoteWatch::Rows::OnCellEditBegin(int row, int column) {
  m_owner.OnBeginLabelEdit(row);
  // Trimmed, so that editing a separator starts with an empty box.
  return TrimmedCopy(CellText(row, column));
}

void CStockQuoteWatch::Rows::OnCellEditEnd(int row, int, const std::string &text, bool cancelled) {
  m_owner.OnEndLabelEdit(row, text, cancelled);
}

void CStockQuoteWatch::Rows::OnRowPress(int row, bool left, unsigned) {
  // Remembered for OnRowRelease, which needs to know where a drag began.
  m_pressed = row;
  m_owner.SelectRow(row);
  if (!left)
    m_owner.OnContextMenu(row);
}

void CStockQuoteWatch::Rows::OnRowDoubleClick(int row, int column, bool) { m_owner.OnDoubleClick(row, column); }

void CStockQuoteWatch::Rows::OnRowKey(int virtualKey, unsigned keys) {
  m_owner.OnListKey(virtualKey, (keys & plat::kMkControl) != 0);
}

void CStockQuoteWatch::Rows::OnRowRelease(int row, bool left, unsigned, bool dragged, int, int) {
  const int from = m_pressed;
  m_pressed = -1;
  if (!left || !dragged || from < 0 || from == row)
    return;
  // The row lands before the one it is dropped on: in A, B, C, dragging A onto C gives B, A, C.
  // Dropped below the last row it goes to the end.
  m_owner.MoveRow(from, row < 0 ? RowCount() : row);
}

// ---- Opening by kind.

CStockQuoteWatch *MakeStockQuoteWatch(plat::WindowServices &services, StockQuoteWatchStation &station,
                                      QuoteWatchPrompts *prompts, CStockQuoteWatchVector &open,
                                      StockQuoteWatchSetup setup) {
  // A setup without a key is a new watch and gets the lowest free one. If the key is still empty
  // after that, all are in use and no watch is made.
  if (setup.key.empty())
    setup.key = open.GetFreeWindowKey();
  if (setup.key.empty())
    return nullptr;
  return open.AddWatch(std::make_unique<CStockQuoteWatch>(services, station, prompts, open, std::move(setup)));
}

CStockQuoteWatch *MakeStockQuoteWatch(const WindowContext &context, StockQuoteWatchSetup setup) {
  StockQuoteWatchStation *station = context.Find<StockQuoteWatchStation>();
  CStockQuoteWatchVector *open = context.Find<CStockQuoteWatchVector>();
  // The station and the list of watches are required. The prompts may be missing; then the watch
  // takes its default name and inserting, renaming and coloring do nothing.
  if (!station || !open)
    return nullptr;
  return MakeStockQuoteWatch(context.services, *station, context.Find<QuoteWatchPrompts>(), *open, std::move(setup));
}

namespace {

// The layout's operations: the open watches saved or counted, and a watch
// reopened from its entry under its key.
WindowAnswer<std::vector<QuoteWatchEntry>> StockQuoteWatchLayout(WindowContext &context,
                                                                 const LayoutRequest<QuoteWatchEntry> &request) {
  CStockQuoteWatchVector *open = context.Find<CStockQuoteWatchVector>();
  if (!open)
    return {};
  if (std::holds_alternative<LayoutSave>(request)) {
    open->SaveAll();
    return {.opened = true, .code = static_cast<int>(open->size())};
  }
  if (std::holds_alternative<LayoutOpenWindows>(request))
    return {.opened = true, .code = static_cast<int>(open->size())};
  const auto *saved = std::get_if<LayoutOpenEntry<QuoteWatchEntry>>(&request);
  // An entry that is not valid or has no key gives the empty answer, and no watch is made.
  if (!saved || !saved->entry.valid || saved->key.empty())
    return {};
  const QuoteWatchEntry &entry = saved->entry;
  // A key already open is not made again ("Restore Layout" closes the
  // watches only as their close box does, which hides them): it takes
  // the record's place and shows as the record says.
  if (CStockQuoteWatch *watch = open->FindByKey(saved->key)) {
    watch->ApplyPlacement({entry.pos.left, entry.pos.top, entry.pos.right, entry.pos.bottom}, entry.visible);
    return {.opened = true};
  }
  StockQuoteWatchSetup setup{.key = saved->key,
                             .name = entry.name.substr(0, kStockWatchNameLimit),
                             .storedList = entry.symbolList,
                             .rect = {entry.pos.left, entry.pos.top, entry.pos.right, entry.pos.bottom},
                             .visible = entry.visible};
  return {.opened = MakeStockQuoteWatch(context, std::move(setup)) != nullptr};
}

// By key: the open watch of the key comes to the front.
WindowAnswer<> OpenStockQuoteWatchKind(WindowContext &context, const std::string &key) {
  CStockQuoteWatchVector *open = context.Find<CStockQuoteWatchVector>();
  if (!open)
    return {};
  // Only finds a watch that is already open, a hidden one included; an unknown key gives the empty
  // answer.
  if (CStockQuoteWatch *watch = open->FindByKey(key)) {
    watch->ShowAndRaise();
    return {.opened = true};
  }
  return {};
}

} // namespace

void RegisterStockQuoteWatchWindow(WindowKinds &kinds) {
  // The kind is tied to the station and the list of watches, which both functions look up in the
  // context, and to the layout function above.
  kinds.Add(kStockQuoteWatchKind, {.open = &OpenStockQuoteWatchKind,
                                   .needs = NeedsViews<StockQuoteWatchStation, CStockQuoteWatchVector>(),
                                   .layout = LayoutRow(kStockQuoteWatchLayout, &StockQuoteWatchLayout)});
}

} // namespace qel
