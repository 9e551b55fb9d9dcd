/*
 * Runs the Time and Sales windows: symbol, date, time range and market center form a query for the
 * engine, whose rows the list draws through TimeAndSalesDlgRows. A changed symbol, whether typed,
 * chosen, linked or restored, goes through ApplySymbol, which moves the listening to the new
 * security and then queries through OnShow. A timer draws delayed quote lines, saves a moved
 * window and drives the engine, while m_closing keeps late queries and timer passes out during a
 * close. CTimeAndSalesDlgVector lists the open windows by key, and the functions at the end open
 * them for WindowKinds.
 */
#include "app/marketdata/windows/TimeAndSalesDlg.h"

#include <algorithm>
#include <fmt/printf.h>

#include "app/foundation/MessageBoxes.h"
#include "app/foundation/SettingsTable.h"
#include "app/foundation/SymbolUtil.h"
#include "app/foundation/TextUtil.h"
#include "app/marketdata/quotewatch/StockWatchRecord.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/marketdata/timesales/TimeAndSalesWindowLimit.h"
#include "app/marketdata/windows/AltHotKeys.h"
#include "app/marketdata/windows/PriceSizeRangeFilter.h"
#include "app/marketdata/windows/QuoteWatchKindsViews.h"
#include "app/marketdata/windows/TimeAndSalesViews.h"
#include "app/ui/context/LayoutEntries.h"
#include "app/ui/context/WindowContext.h"
#include "app/ui/context/WindowKinds.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NewYorkTime.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"
#include "platform/core/Clock.h"
#include "platform/ui/controls/DateTimePicker.h"
#include "platform/ui/kernel/Clipboard.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

constexpr const char *kTimeAndSalesDlgSource = "TimeAndSalesDlg.cpp";
constexpr const char *kTnsSection = CTimeAndSalesDlg::kSection;
// One byte each for the three colour parts. It is the upper limit of the stored colour and also
// the mask OnSetColor applies before storing one.
constexpr int32_t kTnsColorMax = 0xFFFFFF;

// "Window%ld", named when read or written.
constexpr TextSettingRow kTnsWindowRow = TextRow(kTnsSection, "");
// The default 12632256 is 0xC0C0C0, a light gray.
constexpr NumberSettingRow kTnsBackColorRow = NumberRow(kTnsSection, "BackColor", "12632256", 0, kTnsColorMax);
constexpr NumberSettingRow kTnsAlwaysOnTopRow = FlagRow(kTnsSection, "AlwaysOnTop", "0");
constexpr NumberSettingRow kTnsRememberRow = FlagRow(kTnsSection, "RememberLastExchange", "0");
constexpr TextSettingRow kTnsStockCenterRow = TextRow(kTnsSection, "DefaultMarketCenter", "CONSOLIDATED");
constexpr TextSettingRow kTnsOptionCenterRow = TextRow(kTnsSection, "DefaultOptMarketCenter", "CONSOLIDATED");
// Column names of an older column set, taken out at every start.
constexpr TextSettingRow kTnsOldColumnRows[] = {TextRow(kTnsSection, "Bid/Trd Exch"),
                                                TextRow(kTnsSection, "Bid/Trd/Ask"), TextRow(kTnsSection, "Ask Exch")};

// A tenth of a second: changes that come faster than this wait for the timer.
constexpr plat::FileTime kTnsQuoteLineInterval = plat::kFileTimePerSecond / 10;
// How often the timer looks for a pending query and for a window that was moved.
constexpr plat::FileTime kTnsPeriodicInterval = 5 * plat::kFileTimePerSecond;
constexpr plat::FileTime kTnsStartBack = 5 * 60 * plat::kFileTimePerSecond;
// The earliest start (HHMMSS) the query takes: its times must lie after
// 00:01:00, so that the request, a minute early, stays on the query's day.
constexpr int kTnsFirstQueryStart = 101;
// The main window's tick pictures, for ticks 0, 1 and 2.
constexpr int kTnsTickPictures[3] = {2, 1, 3};
constexpr size_t kTnsQuoteLineMax = 511;
// The Windows message for a key pressed while Alt is held.
constexpr uint32_t kTnsWmSysKeyDown = 0x0104;

plat::ListColumn TnsColumn(const char *title, int width) {
  plat::ListColumn column;
  column.title = title;
  column.width = width;
  column.align = plat::ColumnAlign::kCenter;
  return column;
}

// "Today", the pickers and the query range are all in New York time, whatever zone the machine is
// set to.
plat::SystemTime NewYorkNow() {
  plat::SystemTime now{};
  dov::GetNewYorkSystemTime(now);
  return now;
}

// Compares year, month and day alone; the time of day and the weekday field play no part.
bool SameDate(const plat::SystemTime &a, const plat::SystemTime &b) {
  return a.wYear == b.wYear && a.wMonth == b.wMonth && a.wDay == b.wDay;
}

// Joins the day of one value with the time of day of the other. `date` is a copy, so the caller's
// value stays unchanged; milliseconds are set to 0.
plat::SystemTime WithTime(plat::SystemTime date, const plat::SystemTime &time) {
  date.wHour = time.wHour;
  date.wMinute = time.wMinute;
  date.wSecond = time.wSecond;
  date.wMilliseconds = 0;
  return date;
}

} // namespace

// ---- The list of open windows.

CTimeAndSalesDlgVector::~CTimeAndSalesDlgVector() { CloseAll(); }

// Asked for again at each call and not kept, so GetFreeWindowKey works with the number that holds
// at that moment.
int CTimeAndSalesDlgVector::GetLimit() { return GetTimeAndSalesExpire(); }

// Returns the lowest key not in use: with "Window0" and "Window2" open it gives "Window1". An
// empty string means that all keys below the limit are taken.
std::string CTimeAndSalesDlgVector::GetFreeWindowKey() const {
  const int limit = GetLimit();
  for (int n = 0; n < limit; ++n) {
    const std::string key = "Window" + std::to_string(n);
    if (!FindByKey(key))
      return key;
  }
  return {};
}

// Takes the window over and shows it. Null, an empty key and a key already open are refused; the
// unique pointer then deletes the window on return. The window is listed before Create, so while
// it is being created its key already counts as taken.
CTimeAndSalesDlg *CTimeAndSalesDlgVector::OpenWindow(std::unique_ptr<CTimeAndSalesDlg> window) {
  if (!window || window->Key().empty() || FindByKey(window->Key()))
    return nullptr;
  CTimeAndSalesDlg *made = window.get();
  m_windows.push_back(made);
  made->SetAutoDelete(true);
  if (!made->Create(0)) {
    // Never created: nothing deletes it but the unique pointer.
    made->SetAutoDelete(false);
    Remove(made);
    BugOutLog(1, kTimeAndSalesDlgSource, __LINE__, "CTimeAndSalesDlgVector::OpenWindow() %s could not be created",
              made->Key().c_str());
    return nullptr;
  }
  // From here on the window deletes itself when it is destroyed, so the list and the callers hold
  // plain pointers that they must not delete.
  window.release();
  made->ShowWindow(plat::kSwShowNormal);
  return made;
}

CTimeAndSalesDlg *CTimeAndSalesDlgVector::FindByKey(const std::string &key) const {
  for (CTimeAndSalesDlg *window : m_windows)
    if (window->Key() == key)
      return window;
  return nullptr;
}

// An empty id matches nothing. Without this check it would match the first window that has no
// link.
CTimeAndSalesDlg *CTimeAndSalesDlgVector::FindByLinkId(const std::string &linkId) const {
  if (linkId.empty())
    return nullptr;
  for (CTimeAndSalesDlg *window : m_windows)
    if (window->LinkId() == linkId)
      return window;
  return nullptr;
}

void CTimeAndSalesDlgVector::CloseAll() {
  // Works on a copy, because a window being destroyed calls Remove and so changes m_windows during
  // the loop.
  const std::vector<CTimeAndSalesDlg *> windows = m_windows;
  for (CTimeAndSalesDlg *window : windows) {
    // A window without a symbol has its record emptied, while the others keep theirs. OnCancel
    // differs: it empties the record in either case.
    if (window->Symbol().empty())
      WriteSetting(kTnsWindowRow, window->Key(), "");
    window->m_closing = true;
    // Must come before DestroyWindow: leaving the security's listeners needs the window handle.
    window->StopFeeds();
    window->DestroyWindow();
  }
  m_windows.clear();
}

void CTimeAndSalesDlgVector::RequeryAll() {
  const std::vector<CTimeAndSalesDlg *> windows = m_windows;
  for (CTimeAndSalesDlg *window : windows) {
    // For an unchanged stock symbol this runs no query, as ApplySymbol returns early. The flag set
    // next makes the timer run one at its next five-second check.
    window->ShowSymbol(window->Symbol());
    window->SetAutoShowPending();
  }
}

// Does nothing for a window no longer listed, so both PostNcDestroy and the destructor may call
// it.
void CTimeAndSalesDlgVector::Remove(CTimeAndSalesDlg *window) {
  m_windows.erase(std::remove(m_windows.begin(), m_windows.end(), window), m_windows.end());
}

// ---- The rows.

TimeAndSalesDlgRows::TimeAndSalesDlgRows(const TimeAndSalesEngine &engine)
    : m_engine(engine), m_columns{TnsColumn("Time", 80),      TnsColumn("Exch", 50), TnsColumn("Price", 90),
                                  TnsColumn("Underlying", 0), TnsColumn("Size", 80), TnsColumn("Cond", 150)} {}

int TimeAndSalesDlgRows::RowCount() const {
  // The engine counts in size_t and the list in int, so the count is capped at the largest int
  // instead of wrapping to a negative number.
  return static_cast<int>(std::min<size_t>(m_engine.GetListRowCount(), std::numeric_limits<int>::max()));
}

std::string TimeAndSalesDlgRows::CellText(int row, int column) const {
  // The list can ask for a row that the engine no longer has. GetListRow then gives null and the
  // cell stays empty.
  const TimeAndSalesRow *shown = row < 0 ? nullptr : m_engine.GetListRow(static_cast<size_t>(row));
  if (!shown)
    return {};
  std::string text = shown->FormatColumn(column);
  // Option trades show the exchange's name, looked up by the first letter of the cell; stock
  // trades keep the text as it is.
  if (column == CTimeAndSalesDlg::kColExch && m_option && !text.empty())
    text = GetOptionExchangeName(text[0]);
  return text;
}

plat::CellLook TimeAndSalesDlgRows::CellLookOf(int row, int) const {
  const TimeAndSalesRow *shown = row < 0 ? nullptr : m_engine.GetListRow(static_cast<size_t>(row));
  plat::CellLook look;
  if (shown)
    look.back = shown->color;
  return look;
}

plat::ListHeaderLook TimeAndSalesDlgRows::HeaderLook() const {
  plat::ListHeaderLook look;
  look.movable = true;
  look.hide_grid = !m_gridLines;
  // There is no stored column order until EnableColumnLayout has run.
  if (m_layout)
    look.order = m_layout->Order();
  return look;
}

void TimeAndSalesDlgRows::EnableColumnLayout(const std::string &name, bool gridLines) {
  m_gridLines = gridLines;
  // The column layout is made once. A later call changes the grid lines and leaves the columns as
  // the user has them.
  if (!m_layout)
    m_layout = std::make_unique<SourceColumnLayout>(name, m_columns);
  NotifyHeaderChanged();
}

void TimeAndSalesDlgRows::OnListEvent(const plat::ListEvent &event) {
  if (m_layout && m_layout->OnListEvent(event, m_columns))
    NotifyHeaderChanged();
}

// The underlying's price belongs to option trades, so for stocks its column gets width 0, which
// hides it. The width is set anew at each call.
void TimeAndSalesDlgRows::SetPriceColumn(bool option) {
  m_option = option;
  m_columns[CTimeAndSalesDlg::kColPrice].title = option ? "Option Price" : "Price";
  m_columns[CTimeAndSalesDlg::kColUnderlying].width = option ? 90 : 0;
  NotifyHeaderChanged();
}

// ---- The window.

CTimeAndSalesDlg::CTimeAndSalesDlg(plat::WindowServices &services, TimeAndSalesStation &station,
                                   QuoteWatchKindsDialogs *dialogs, CTimeAndSalesDlgVector &open,
                                   TimeAndSalesSetup setup)
    : CSizingDialog(services, Template()), m_station(station), m_dialogs(dialogs), m_open(open),
      m_engine(
          std::make_unique<TimeAndSalesEngine>(station.TimeAndSalesService(), static_cast<TimeAndSalesView &>(*this))),
      m_rows(*m_engine), m_key(std::move(setup.key)), m_initialSymbol(std::move(setup.symbol)),
      m_linkId(std::move(setup.linkId)), m_rect(setup.rect), m_queryDate(NewYorkNow()),
      m_autoShowPending(setup.autoShow) {
  RegisterHandlers();
}

// Also reached by a window that was never created. It has no handle then, and StopListening
// returns at once. The engine is marked as closing before its feeds stop.
CTimeAndSalesDlg::~CTimeAndSalesDlg() {
  m_closing = true;
  m_open.Remove(this);
  StopListening();
  m_engine->SetClosing();
  m_engine->StopFeeds();
  m_engine->ResetExport();
}

// Ties controls and menu commands to their handlers. The menu buttons open popups, and ShowMenu
// sends the picked id back through this same table, so a menu item and a button can share one
// handler.
void CTimeAndSalesDlg::RegisterHandlers() {
  OnCommand(kShowButton, [this] { OnShow(); });
  OnCommand(kCmdShow, [this] { OnShow(); });
  OnCommand(kCmdSaveClipboard, [this] { m_engine->OnSaveClipboard(); });
  OnCommand(kCmdSaveFile, [this] { m_engine->OnSaveFile(); });
  OnCommand(kCmdStockMode, [this] { OnStockMode(); });
  OnCommand(kCmdOptionMode, [this] { OnOptionMode(); });
  OnCommand(kCmdConfigureFilter, [this] { OnConfigureTradeFilter(); });
  OnCommand(kCmdClearFilter, [this] { OnClearTradeFilter(); });
  OnCommand(kCmdSetColor, [this] { OnSetColor(); });
  OnCommand(kCmdSetFont, [this] { OnSetFont(); });
  OnCommand(kCmdExchangeCodes, [this] { OnExchangeCodes(); });
  OnCommand(kKeepCurrent, [this] { OnKeepCurrent(); });
  OnCommand(
      kVolumePercent, [this] { OnVolumePercentChange(); }, plat::kEnChange);
  OnCommand(
      kSymbol, [this] { OnSymbolEdited(); }, plat::kCbnEditChange);
  OnCommand(
      kSymbol, [this] { OnSymbolKillFocus(); }, plat::kCbnKillFocus);
  OnCommand(
      kSymbol, [this] { OnSymbolChosen(); }, plat::kCbnSelChange);
  // The hot key commands are a run of consecutive ids with kCmdOptionCross left out. `id` is
  // captured by value, because the loop variable is gone when a command arrives.
  for (int id = kCmdHotKeyFirst; id <= kCmdHotKeyLast; ++id)
    if (id != kCmdOptionCross)
      OnCommand(id, [this, id] { OnHotKeyCommand(id); });
  // The menus are built at each click, so gray and checked items follow the state at that moment.
  OnCommand(kMenuTimeAndSales, [this] {
    ShowMenu(kMenuTimeAndSales, {{.id = kCmdShow, .label = "Show", .grayed = !m_queryControlsEnabled}});
  });
  OnCommand(kMenuSave, [this] {
    ShowMenu(kMenuSave, {{.id = kCmdSaveClipboard, .label = "Clipboard", .grayed = !m_queryControlsEnabled},
                         {.id = kCmdSaveFile, .label = "File", .grayed = !m_queryControlsEnabled}});
  });
  OnCommand(kMenuStockOrOption, [this] {
    ShowMenu(kMenuStockOrOption,
             {{.id = kCmdStockMode, .label = "Stock", .grayed = false, .popup = {}, .checked = !m_optionMode},
              {.id = kCmdOptionMode, .label = "Option", .grayed = false, .popup = {}, .checked = m_optionMode}});
  });
  OnCommand(kMenuTradeFilter, [this] {
    ShowMenu(kMenuTradeFilter,
             {{.id = kCmdConfigureFilter, .label = "Configure"}, {.id = kCmdClearFilter, .label = "Clear"}});
  });
  OnCommand(kMenuTools, [this] {
    ShowMenu(kMenuTools, {{.id = kCmdSetColor, .label = "Set Co&lor"}, {.id = kCmdSetFont, .label = "Set &Font"}});
  });
  OnCommand(kMenuHelp, [this] { ShowMenu(kMenuHelp, {{.id = kCmdExchangeCodes, .label = "Exchange Codes"}}); });
  OnMessage(kMsgSecurityChanged, [this](plat::WParam, plat::LParam) -> plat::LResult {
    OnSecurityChanged();
    return 0;
  });
  // Posted by OnTimer when a pass has left boxes waiting.
  OnMessage(kWmShowQueuedBoxes, [this](plat::WParam, plat::LParam) -> plat::LResult {
    ShowQueuedBoxes();
    return 0;
  });
  // The start and end pickers are read when the query runs.
  OnNotify(kDate, plat::kDtnDateTimeChange, [this](const plat::NotifyHeader &, plat::LParam) -> plat::LResult {
    OnDateChanged();
    return 0;
  });
}

bool CTimeAndSalesDlg::OnInitDialog() {
  CSizingDialog::OnInitDialog();
  plat::ControlSurface &s = Surface();
  SizingHeader().AddControl(kQuoteLine, 0, 100, 0, 0);
  SizingHeader().AddControl(kList, 0, 100, 0, 100);
  s.SetFont(kQuoteLine, plat::FontSpec{.face = "MS Sans Serif", .height = 0, .bold = true});
  s.SetFont(kSymbol, plat::FontSpec{.face = "MS Sans Serif", .height = 0, .bold = true});
  m_gridFont = ReadQuoteWatchFont(kTnsSection);
  s.SetFont(kList, QuoteWatchFontSpec(m_gridFont));
  s.SetDateTimeFormat(kStart, "h:mm:ss tt");
  s.SetDateTimeFormat(kEnd, "h:mm:ss tt");
  s.SetIcon(kIcon);
  s.SetTopMost(ReadSetting(kTnsAlwaysOnTopRow) != 0);
  // Four zeros mean that no place was stored, and the window stays where it opened.
  if (m_rect.left > 0 || m_rect.top > 0 || m_rect.right > 0 || m_rect.bottom > 0) {
    plat::WindowPlacement placement;
    // Read first, so that the normal rectangle is replaced and the other placement fields keep
    // their values.
    s.GetPlacement(placement);
    placement.normal = m_rect;
    s.SetPlacement(placement);
  }
  FillCenters();
  for (const TextSettingRow &row : kTnsOldColumnRows)
    EraseSetting(row);
  m_rows.EnableColumnLayout(kTnsSection, ShowListGridlines());
  s.AttachList(kList, &m_rows);
  m_backColor = static_cast<uint32_t>(ReadSetting(kTnsBackColorRow));
  m_engine->SetBackColor(m_backColor);

  // One reading of the clock serves the date and both time pickers, so they cannot fall on
  // different sides of midnight.
  const plat::SystemTime now = NewYorkNow();
  m_queryDate = now;
  s.SetDateTime(kDate, &now);
  s.SetDateTime(kStart, &now);
  s.SetDateTime(kEnd, &now);
  // Moves the start picker back by five minutes. The value set above stays if the time cannot be
  // converted.
  ResetStartTime();
  s.SetText(kVwap, "0.0");
  s.SetText(kTotalVolume, "0");
  s.SetText(kPercentVolume, "0");
  s.SetText(kVolumePercent, "25");
  // Checked and then disabled, so OnShow reads it as checked and the user cannot clear it.
  s.SetCheck(kTrades, plat::kBstChecked);
  s.Enable(kTrades, false);
  s.Show(kQuotes, false);
  s.Show(kQuotesNote, false);
  s.Show(kTickPicture, false);
  SetModeControls();
  // m_prevSymbol is still empty, so ApplySymbol takes this as a new symbol: it listens, queries
  // and saves the record.
  if (!m_initialSymbol.empty()) {
    m_symbol = m_initialSymbol;
    s.SetText(kSymbol, m_symbol);
    ApplySymbol();
  }
  // Both clocks start now, so the first periodic check comes more than five seconds after the
  // opening.
  const plat::FileTime clock = plat::GetSystemTimeAsFileTime();
  m_lastQuoteLineTime = clock;
  m_lastPeriodicTime = clock;
  SetTimer(kTimer, kTimerPeriodMs);
  return true;
}

// Fills both center lists and selects the stored name in each if the user wants it remembered,
// otherwise "CONSOLIDATED". A name missing from its list leaves nothing selected, and OnShow then
// sends an empty center name.
void CTimeAndSalesDlg::FillCenters() {
  plat::ControlSurface &s = Surface();
  const bool remember = ReadSetting(kTnsRememberRow) != 0;
  // Writes back the value just read, so the key is present in the settings even if it was left at
  // its default.
  WriteSetting(kTnsRememberRow, remember ? 1 : 0);
  const std::string stockDefault = remember ? ReadSetting(kTnsStockCenterRow) : "CONSOLIDATED";
  const std::string optionDefault = remember ? ReadSetting(kTnsOptionCenterRow) : "CONSOLIDATED";
  s.ResetContent(kStockCenter);
  for (const StockCenterEntry &entry : StockMarketCenters()) {
    const int index = s.AddString(kStockCenter, entry.name);
    if (stockDefault == entry.name)
      s.SetCurSel(kStockCenter, index);
  }
  s.ResetContent(kOptionCenter);
  for (const OptionCenterEntry &entry : OptionMarketCenters()) {
    const int index = s.AddString(kOptionCenter, entry.name);
    if (optionDefault == entry.name)
      s.SetCurSel(kOptionCenter, index);
  }
}

// Shows the center list of the current mode and hides the other. It is enabled only if the query
// controls are too, so a mode change during a running query does not unlock it.
void CTimeAndSalesDlg::SetModeControls() {
  plat::ControlSurface &s = Surface();
  s.Show(kStockCenter, !m_optionMode);
  s.Enable(kStockCenter, !m_optionMode && m_queryControlsEnabled);
  s.Show(kOptionCenter, m_optionMode);
  s.Enable(kOptionCenter, m_optionMode && m_queryControlsEnabled);
}

Security *CTimeAndSalesDlg::FindSecurity(const std::string &symbol) {
  Securities *securities = m_station.TimeAndSalesSecurities();
  if (!securities || symbol.empty())
    return nullptr;
  // The window's key goes along with the request, and the symbol's own form, not the window's
  // mode, decides between stock and option.
  return securities->FindOrAdd(symbol, m_key.c_str(), IsOptionSymbolText(symbol) ? kKindOption : kKindStock, false);
}

// Works on m_prevSymbol, the symbol that was listened to, and needs a live window handle. It uses
// Find and not FindOrAdd, so no security is added just to be let go.
void CTimeAndSalesDlg::StopListening() {
  Securities *securities = m_station.TimeAndSalesSecurities();
  if (!securities || m_prevSymbol.empty() || GetSafeHwnd() == 0)
    return;
  if (Security *security = securities->Find(m_prevSymbol, IsOptionSymbolText(m_prevSymbol) ? kKindOption : kKindStock))
    security->Unadvise(GetSafeHwnd(), 0);
}

// Ends the edit and takes over the text. The mode follows the text, so typing an option symbol
// brings up the option centers by itself.
void CTimeAndSalesDlg::TakeSymbolBox() {
  m_symbolEditing = false;
  m_symbol = Surface().GetText(kSymbol);
  m_optionMode = IsOptionSymbolText(TrimmedCopy(m_symbol));
  SetModeControls();
}

void CTimeAndSalesDlg::OnSymbolKillFocus() {
  TakeSymbolBox();
  // A blank box applies nothing: the former symbol stays listened to.
  if (!TrimmedCopy(m_symbol).empty())
    ApplySymbol();
}

void CTimeAndSalesDlg::OnSymbolChosen() {
  if (m_symbolEditing)
    return;
  plat::ControlSurface &s = Surface();
  // At this notice the edit part may still hold the old text, so the choice is read from the list
  // and then written into the box.
  const int index = s.GetCurSel(kSymbol);
  m_symbol = index < 0 ? std::string() : s.GetItemText(kSymbol, index);
  s.SetText(kSymbol, m_symbol);
  if (!m_symbol.empty())
    ApplySymbol();
}

// The one path for a change of symbol: check the text, stop listening to the old security, listen
// to the new one, query and save. A symbol equal to m_prevSymbol stops after the flags are set, so
// repeated calls cost no query. Nothing happens while the user is still typing.
void CTimeAndSalesDlg::ApplySymbol() {
  if (m_symbolEditing || !HasSurface())
    return;
  plat::ControlSurface &s = Surface();
  const std::string symbol = TrimmedCopy(s.GetText(kSymbol));
  if (HoldsRecordSeparator(symbol)) {
    // The window's record is comma-separated: such a symbol would move the
    // link id into another field.
    CWndModel::MessageBox("A symbol cannot hold \",\" or \"|\".", kCaption, plat::kMbOk | plat::kMbIconError);
    // Puts the last applied symbol back, so the window goes on showing what its box says.
    m_symbol = m_prevSymbol;
    s.SetText(kSymbol, m_symbol);
    return;
  }
  m_symbol = symbol;
  s.SetText(kSymbol, m_symbol);
  m_torontoOrVenture = IsTorontoOrVentureSymbol(m_symbol.c_str());
  m_optionSymbol = IsOptionSymbolText(m_symbol);
  if (m_symbol == m_prevSymbol)
    return;
  m_rows.SetPriceColumn(m_optionSymbol);
  s.SetText(kQuoteLine, "");
  s.Show(kTickPicture, false);
  // Has to run while m_prevSymbol still names the old symbol. After the assignment below it would
  // look for the new one, and the old security would keep this window as a listener.
  StopListening();
  // An empty box ends the listening but runs no query and leaves the stored record as it was.
  if (m_symbol.empty()) {
    m_prevSymbol.clear();
    return;
  }
  m_prevSymbol = m_symbol;
  SetTitle();
  // In a linked window the filter and start time of the former symbol do not carry over to the
  // next. An unlinked window keeps both. The start moves only if its picker is enabled and the
  // query is for today.
  if (!m_linkId.empty()) {
    ResetTradeFilter();
    if (s.IsEnabled(kStart) && IsQueryToday())
      ResetStartTime();
  }
  if (Security *security = FindSecurity(m_symbol))
    security->Advise(GetSafeHwnd(), 0);
  // Selects the whole text, so that the next symbol typed replaces it.
  s.SetSel(kSymbol, 0, -1);
  UpdateQuoteLine();
  // OnShow reads the box again and finds it equal to m_prevSymbol, so it queries and does not come
  // back here.
  OnShow();
  SaveWindowRecord();
}

void CTimeAndSalesDlg::ShowSymbol(const std::string &symbol) {
  if (m_symbolEditing || !HasSurface())
    return;
  Surface().SetText(kSymbol, symbol);
  if (IsOptionSymbolText(TrimmedCopy(symbol))) {
    // An option symbol turns "Keep Current" on, and OnKeepCurrent is called to bring the end
    // picker and the engine into line with the box. A stock symbol leaves the setting alone.
    Surface().SetCheck(kKeepCurrent, plat::kBstChecked);
    OnKeepCurrent();
    ApplySymbol();
    // Needed for an unchanged symbol, for which ApplySymbol runs no query. With an automatic query
    // pending, the timer will do it.
    if (!m_autoShowPending)
      OnShow();
    return;
  }
  ApplySymbol();
}

void CTimeAndSalesDlg::ShowSymbolEx(const std::string &linkId, const std::string &symbol) {
  if (m_symbolEditing || !HasSurface())
    return;
  Surface().SetText(kSymbol, symbol);
  // Set before ApplySymbol, which uses the link for the title, for resetting the filter and for
  // the saved record.
  m_linkId = linkId;
  Surface().SetCheck(kKeepCurrent, plat::kBstChecked);
  OnKeepCurrent();
  ApplySymbol();
  if (!m_autoShowPending)
    OnShow();
}

// For a window that already has the link: "Keep Current" stays as the user set it, where
// ShowSymbolEx would check it. Returns false if the user is typing a symbol or there is no
// surface.
bool CTimeAndSalesDlg::ShowLinkedSymbol(const std::string &symbol) {
  if (m_symbolEditing || !HasSurface())
    return false;
  Surface().SetText(kSymbol, symbol);
  OnKeepCurrent();
  ApplySymbol();
  if (!m_autoShowPending)
    OnShow();
  return true;
}

void CTimeAndSalesDlg::Unlink() {
  m_linkId.clear();
  SetTitle();
  SaveWindowRecord();
}

void CTimeAndSalesDlg::SetTitle() {
  // Built from the applied symbol, not from what is being typed. The text is kept even when there
  // is no surface to show it.
  m_title = TimeAndSalesTitle(m_prevSymbol, m_linkId, m_engine->GetTradeFilter());
  if (HasSurface())
    Surface().SetTitle(m_title);
}

bool CTimeAndSalesDlg::IsQueryToday() const { return SameDate(m_queryDate, NewYorkNow()); }

// Builds the query from the controls and hands it to the engine. A box text that differs from the
// applied symbol goes to ApplySymbol first, which comes back here once the two are equal.
void CTimeAndSalesDlg::OnShow() {
  if (!HasSurface() || m_closing)
    return;
  TakeSymbolBox();
  if (TrimmedCopy(m_symbol) != m_prevSymbol && !TrimmedCopy(m_symbol).empty()) {
    // Applying a new symbol runs this query itself; a second one at once
    // would only ask the service the same again.
    ApplySymbol();
    return;
  }
  m_symbol = TrimmedCopy(m_symbol);
  plat::ControlSurface &s = Surface();
  // Both ends start as the query date, so a picker that gives no time leaves that value. Otherwise
  // the day comes from m_queryDate and the picker adds the time of day.
  plat::SystemTime start = m_queryDate;
  plat::SystemTime end = m_queryDate;
  plat::SystemTime picked{};
  if (s.GetDateTime(kStart, picked))
    start = WithTime(m_queryDate, picked);
  if (s.GetDateTime(kEnd, picked))
    end = WithTime(m_queryDate, picked);
  const bool keepCurrent = s.GetCheck(kKeepCurrent) == plat::kBstChecked;
  if (keepCurrent) {
    // A live window's range runs to the day's end: the end picker shows when
    // "Keep Current" was checked, and prints after it are the ones it is for.
    end.wHour = 23;
    end.wMinute = 59;
    end.wSecond = 59;
  }
  TimeAndSalesQuery query;
  query.symbol = m_symbol;
  query.start = start;
  query.end = end;
  query.keepCurrent = keepCurrent;
  query.tradesChecked = s.GetCheck(kTrades) == plat::kBstChecked;
  const int combo = IsOptionSymbolText(m_symbol) ? kOptionCenter : kStockCenter;
  const int selected = s.GetCurSel(combo);
  // With nothing selected the center name is sent empty.
  query.centerName = selected < 0 ? std::string() : s.GetItemText(combo, selected);
  m_engine->OnShow(query);
}

void CTimeAndSalesDlg::OnOK() { OnShow(); }

// The user closes this one window, so its record is emptied. CloseAll, by contrast, leaves the
// record of a window with a symbol in place.
void CTimeAndSalesDlg::OnCancel() {
  m_closing = true;
  m_engine->SetClosing();
  WriteSetting(kTnsWindowRow, m_key, "");
  StopFeeds();
  DestroyWindow();
}

// Called by CloseAll or OnCancel and once more by OnDestroy, so a repeated call must do no harm.
// It has to come while the window handle exists.
void CTimeAndSalesDlg::StopFeeds() {
  KillTimer(kTimer);
  m_engine->StopFeeds();
  StopListening();
}

void CTimeAndSalesDlg::OnDestroy() {
  m_closing = true;
  m_engine->SetClosing();
  StopFeeds();
  CSizingDialog::OnDestroy();
}

void CTimeAndSalesDlg::PostNcDestroy() {
  // Done before the base call, after which a window that deletes itself may no longer exist.
  m_open.Remove(this);
  CSizingDialog::PostNcDestroy();
}

// Six fields split by commas, for example "10,20,310,220,IBM,A1" for a window linked as A1.
// ApplySymbol refuses symbols with a comma because one would shift the link id.
std::string CTimeAndSalesDlg::WindowRecord() const {
  const std::string symbol = HasSurface() ? TrimmedCopy(Surface().GetText(kSymbol)) : m_symbol;
  return fmt::sprintf("%ld,%ld,%ld,%ld,%s,%s", static_cast<long>(m_rect.left), static_cast<long>(m_rect.top),
                      static_cast<long>(m_rect.right), static_cast<long>(m_rect.bottom), symbol, m_linkId);
}

void CTimeAndSalesDlg::SaveWindowRecord() {
  // Without a key there is no setting to write the record under.
  if (m_key.empty())
    return;
  WriteSetting(kTnsWindowRow, m_key, WindowRecord());
}

// One pass draws a waiting quote line, makes the periodic checks when they are due, and lets the
// engine work. m_inTimer is set for the whole pass, so message boxes asked for meanwhile are
// queued instead of opened.
void CTimeAndSalesDlg::OnTimer(uintptr_t id) {
  if (id != kTimer || m_closing)
    return;
  m_inTimer = true;
  if (m_quoteLinePending) {
    m_quoteLinePending = false;
    UpdateQuoteLine();
  }
  const plat::FileTime now = plat::GetSystemTimeAsFileTime();
  // With a five-second interval, a pass 4.9 s after the last check skips this part and goes
  // straight to the engine.
  if (now - m_lastPeriodicTime > kTnsPeriodicInterval) {
    if (m_autoShowPending) {
      m_autoShowPending = false;
      OnShow();
    }
    m_lastPeriodicTime = now;
    plat::WindowPlacement placement;
    // Taken only in the normal state, so that a minimized or maximized window does not disturb the
    // stored place. An unchanged rectangle is not written again.
    if (HasSurface() && Surface().GetPlacement(placement) && placement.show_cmd == plat::kSwShowNormal &&
        !(placement.normal == m_rect)) {
      m_rect = placement.normal;
      SaveWindowRecord();
    }
  }
  m_engine->OnTimer();
  m_inTimer = false;
  // Posted and not called, so the boxes open after this handler has returned.
  if (!m_queuedBoxes.empty())
    PostMessage(kWmShowQueuedBoxes);
}

void CTimeAndSalesDlg::ShowQueuedBoxes() {
  std::vector<QueuedBox> boxes;
  // The member is emptied before the first box opens. Timer passes can run while a box is up, and
  // what they queue goes into the fresh list with a message of its own.
  boxes.swap(m_queuedBoxes);
  for (const QueuedBox &box : boxes)
    CWndModel::MessageBox(box.text, box.title, box.kind);
}

void CTimeAndSalesDlg::OnSize(int type, int cx, int cy) { CSizingDialog::OnSize(type, cx, cy); }

// Limits how often the line is drawn. Counted from the last draw, a change after 40 ms is marked
// for the timer, and one after 120 ms is drawn at once.
void CTimeAndSalesDlg::OnSecurityChanged() {
  const plat::FileTime now = plat::GetSystemTimeAsFileTime();
  if (now - m_lastQuoteLineTime > kTnsQuoteLineInterval) {
    m_lastQuoteLineTime = now;
    UpdateQuoteLine();
  } else {
    m_quoteLinePending = true;
  }
}

void CTimeAndSalesDlg::UpdateQuoteLine() {
  Security *security = FindSecurity(m_symbol);
  if (!security || !HasSurface())
    return;
  plat::ControlSurface &s = Surface();
  const int tick = security->GetTickDirection();
  // Other tick values have no picture, so the control is hidden; the check also keeps the index
  // inside the table of three.
  if (tick >= 0 && tick <= 2) {
    s.SetImage(kTickPicture, kTnsTickPictures[tick]);
    s.Show(kTickPicture, true);
  } else {
    s.Show(kTickPicture, false);
  }
  const double net = security->GetNetChange();
  // Windows colours hold blue in the high byte: 0xFF0000 is blue for a rise, 0x0000FF is red for a
  // fall, and 0 is black.
  s.SetTextColor(kQuoteLine, net > 0 ? 0xFF0000 : net < 0 ? 0x0000FF : 0);
  // A rise gets its plus sign here; zero has none.
  const std::string netText = (net > 0 ? "+" : "") + dov::FormatPriceText(net);
  std::string text =
      fmt::sprintf("%s %s  %s  %ld  %s-%s  %ldx%ld  ", security->GetSymbol(), dov::FormatPriceText(security->GetLast()),
                   netText, static_cast<long>(security->GetVolume()), dov::FormatPriceText(security->GetBid()),
                   dov::FormatPriceText(security->GetAsk()), static_cast<long>(security->GetBidSize()),
                   static_cast<long>(security->GetAskSize()));
  text += security->GetRemarks();
  // The remarks come last, so they are what is cut when the line grows past 511 characters.
  if (text.size() > kTnsQuoteLineMax)
    text.resize(kTnsQuoteLineMax);
  s.SetText(kQuoteLine, text);
}

// While the box is checked the end picker is disabled and shows the time of checking. That time is
// not the query's end, since OnShow asks up to 23:59:59 in this state.
void CTimeAndSalesDlg::OnKeepCurrent() {
  plat::ControlSurface &s = Surface();
  const bool checked = s.GetCheck(kKeepCurrent) == plat::kBstChecked;
  if (!checked) {
    s.Enable(kEnd, true);
  } else {
    s.Enable(kEnd, false);
    const plat::SystemTime now = NewYorkNow();
    s.SetDateTime(kEnd, &now);
  }
  m_engine->OnKeepCurrent(checked);
}

// Text that is no number counts as 0 percent. A number out of range or not finite is logged
// instead, and the former percentage stays in force.
void CTimeAndSalesDlg::OnVolumePercentChange() {
  const std::string text = Surface().GetText(kVolumePercent);
  double percent = 0;
  const dov::NumberOr<double> read = dov::ReadNonNegativePrice(text, "volume percent");
  if (read) {
    percent = *read;
  } else if (read.error().fault == dov::NumberFault::kOutOfRange ||
             read.error().fault == dov::NumberFault::kNotFinite) {
    BugOutLog(2, kTimeAndSalesDlgSource, __LINE__, "CTimeAndSalesDlg::OnVolumePercentChange() %s",
              read.error().Describe().c_str());
    return;
  }
  m_engine->SetVolumePercent(percent);
  // A total of 1000 at 25 percent gives 250. The cast drops fractions: 10 at 25 percent is 2.5 and
  // shows as 2.
  const double share = static_cast<double>(m_engine->GetTotalVolume()) / 100.0 * percent;
  Surface().SetText(kPercentVolume, fmt::sprintf("%lu", static_cast<unsigned long>(share)));
}

// Changes the controls and columns but not the symbol. The next OnShow sets the mode again from
// the text in the box.
void CTimeAndSalesDlg::OnStockMode() {
  if (!m_optionMode)
    return;
  m_optionMode = false;
  SetModeControls();
  m_rows.SetPriceColumn(false);
}

void CTimeAndSalesDlg::OnOptionMode() {
  if (!m_optionMode) {
    m_optionMode = true;
    SetModeControls();
  }
  // Without the dialogs the mode still changes, but no symbol can be asked for. A cancelled or
  // blank answer leaves the window in option mode too.
  if (!m_dialogs)
    return;
  const std::optional<std::string> entered = m_dialogs->EnterOptionSymbol(GetSafeHwnd());
  if (!entered || TrimmedCopy(*entered).empty())
    return;
  m_rows.SetPriceColumn(true);
  Surface().SetText(kSymbol, TrimmedCopy(*entered));
  ApplySymbol();
}

void CTimeAndSalesDlg::OnConfigureTradeFilter() {
  CPriceSizeRangeFilter dialog(Services(), m_engine->GetTradeFilter());
  if (dialog.DoModal(GetSafeHwnd()) != plat::kIdOk)
    return;
  // The filter is taken over only after OK. The title is built from it and the rows depend on it,
  // so both are renewed after this.
  m_engine->SetTradeFilter(dialog.Filter());
  SetTitle();
  OnShow();
}

void CTimeAndSalesDlg::OnClearTradeFilter() {
  ResetTradeFilter();
  OnShow();
}

// Runs no query itself: OnClearTradeFilter follows it with one, and ApplySymbol does so a few
// steps later.
void CTimeAndSalesDlg::ResetTradeFilter() {
  m_engine->SetTradeFilter(TradeFilter{});
  SetTitle();
}

// Moves the start to five minutes ago. At 09:30:20 it becomes 09:25:20. At 00:03:00 it would be
// 23:58:00 of the day before, and at 00:05:30 it would be 00:00:30; both become 00:01:01 of today.
void CTimeAndSalesDlg::ResetStartTime() {
  const plat::SystemTime now = NewYorkNow();
  plat::FileTime at = 0;
  plat::SystemTime start{};
  if (!plat::SystemTimeToFileTime(now, at) || !plat::FileTimeToSystemTime(at - kTnsStartBack, start))
    return;
  // Five minutes back from just after midnight is yesterday, and a query
  // takes no start in the day's first minute: there the day so far is asked
  // for, from the first start a query takes.
  if (!SameDate(start, now) || start.wHour * 10000 + start.wMinute * 100 + start.wSecond < kTnsFirstQueryStart) {
    start = now;
    start.wHour = 0;
    // The limit is in HHMMSS form: 101 / 100 gives minute 1, and 101 % 100 gives second 1.
    start.wMinute = kTnsFirstQueryStart / 100;
    start.wSecond = kTnsFirstQueryStart % 100;
    start.wMilliseconds = 0;
  }
  Surface().SetDateTime(kStart, &start);
}

void CTimeAndSalesDlg::OnSetColor() {
  if (!m_dialogs)
    return;
  const std::optional<plat::ColorRef> chosen =
      m_dialogs->ChooseBackgroundColor(kTimeAndSalesGray, m_backColor, GetSafeHwnd());
  if (!chosen)
    return;
  // The mask keeps the value within the range that the setting accepts when it is read back.
  WriteSetting(kTnsBackColorRow, static_cast<int32_t>(*chosen & kTnsColorMax));
  // One colour for every window: the rows each makes from now on take it.
  for (CTimeAndSalesDlg *window : m_open.Windows()) {
    window->m_backColor = *chosen & kTnsColorMax;
    window->m_engine->SetBackColor(window->m_backColor);
    if (window->HasSurface())
      window->Surface().Invalidate();
  }
}

void CTimeAndSalesDlg::OnSetFont() {
  // The font is stored in tenths of a point and the picker takes whole points, so the size is
  // rounded: 85 tenths gives (85 + 5) / 10 = 9. The choice is stored as 90.
  plat::FontChoice choice{.face = m_gridFont.face, .points = (m_gridFont.pointSizeTenths + 5) / 10};
  if (!Services().fonts().ChooseFont(choice, GetSafeHwnd()))
    return;
  // Windows face names have room for 31 characters and the terminator.
  m_gridFont.face = choice.face.substr(0, 31);
  m_gridFont.pointSizeTenths = choice.points * 10;
  WriteQuoteWatchFont(kTnsSection, m_gridFont);
  Surface().SetFont(kList, QuoteWatchFontSpec(m_gridFont));
  Surface().Invalidate();
}

void CTimeAndSalesDlg::OnExchangeCodes() {
  // The flags come from the last run of ApplySymbol, so the help text fits the applied symbol and
  // not one still being typed.
  CWndModel::MessageBox(BuildExchangeCodeHelpText(m_optionSymbol ? 1 : 0, m_torontoOrVenture ? 1 : 0), "Exchange Codes",
                        plat::kMbOk);
}

void CTimeAndSalesDlg::OnHotKeyCommand(int id) {
  const char key = AltHotKeyOfCommand(id);
  // A command without a key sends nothing to the station.
  if (key == 0)
    return;
  // The document's hot keys are named "ALT" and the key.
  m_station.SendTimeAndSalesHotKey(std::string("ALT") + key, m_symbol);
}

// An Alt key with a command is used up here. Other keys go on to the base class, so the dialog's
// usual handling still gets them.
bool CTimeAndSalesDlg::PreTranslateMessage(const plat::KeyMessage &message) {
  if (message.message == kTnsWmSysKeyDown) {
    const int command = AltCommandOfHotKey(message.virtual_key);
    if (command != 0) {
      OnHotKeyCommand(command);
      return true;
    }
  }
  return CSizingDialog::PreTranslateMessage(message);
}

// "Keep Current" makes sense for today alone. For another day it is unchecked and disabled and the
// end picker is freed; for today the end picker is enabled only if the box is unchecked.
void CTimeAndSalesDlg::OnDateChanged() {
  plat::ControlSurface &s = Surface();
  plat::SystemTime date{};
  if (!s.GetDateTime(kDate, date))
    return;
  m_queryDate = date;
  const bool keepCurrent = s.GetCheck(kKeepCurrent) == plat::kBstChecked;
  if (IsQueryToday()) {
    s.Enable(kKeepCurrent, true);
    s.Enable(kEnd, !keepCurrent);
  } else {
    s.SetCheck(kKeepCurrent, plat::kBstUnchecked);
    s.Enable(kKeepCurrent, false);
    s.Enable(kEnd, true);
  }
}

void CTimeAndSalesDlg::ShowMenu(int button, const std::vector<plat::PopupMenuItem> &menu) {
  const plat::Rect at = HasSurface() ? Surface().GetControlScreenRect(button) : plat::Rect{};
  const int picked = Services().menus().TrackPopupMenuBelow(menu, at, GetSafeHwnd());
  // 0 means that the menu was closed without a choice. A picked id is dispatched as a command and
  // reaches the handler set in RegisterHandlers.
  if (picked != 0)
    Dispatch(plat::kWmCommand, plat::MakeWParam(picked, 0), 0);
}

// ---- TimeAndSalesView.

void CTimeAndSalesDlg::RefreshList(bool) { m_rows.Refresh(); }

// Called for the engine to lock or free the query controls. The flag is kept even without a
// surface, because the menus and SetModeControls read it. The end picker stays as it is under
// "Keep Current", and the box itself is touched only when the query is for today.
void CTimeAndSalesDlg::EnableQueryControls(bool enable) {
  m_queryControlsEnabled = enable;
  if (!HasSurface())
    return;
  plat::ControlSurface &s = Surface();
  const bool keepCurrent = s.GetCheck(kKeepCurrent) == plat::kBstChecked;
  if (!keepCurrent)
    s.Enable(kEnd, enable);
  for (int id : {kStart, kDate, kSymbol, kShowButton})
    s.Enable(id, enable);
  s.Enable(m_optionMode ? kOptionCenter : kStockCenter, enable);
  if (IsQueryToday())
    s.Enable(kKeepCurrent, enable);
}

void CTimeAndSalesDlg::ShowTotals(const std::string &vwap, const std::string &total, const std::string &percent) {
  if (!HasSurface())
    return;
  Surface().SetText(kVwap, vwap);
  Surface().SetText(kTotalVolume, total);
  Surface().SetText(kPercentVolume, percent);
}

bool CTimeAndSalesDlg::IsListAtTop() { return m_rows.TopRow() == 0; }

// Without a surface the answer is no.
bool CTimeAndSalesDlg::IsKeepCurrent() { return HasSurface() && Surface().GetCheck(kKeepCurrent) == plat::kBstChecked; }

void CTimeAndSalesDlg::ShowStartTime(const plat::SystemTime &start) {
  if (HasSurface())
    Surface().SetDateTime(kStart, &start);
}

void CTimeAndSalesDlg::MessageBox(const std::string &title, const std::string &text, Box box) {
  const uint32_t icon = box == Box::kError     ? plat::kMbIconError
                        : box == Box::kWarning ? plat::kMbIconWarning
                                               : plat::kMbIconInformation;
  if (m_inTimer) {
    // Shown once the timer's pass is over, so no pass runs inside the box.
    m_queuedBoxes.push_back({title, text, plat::kMbOk | icon});
    return;
  }
  CWndModel::MessageBox(text, title, plat::kMbOk | icon);
}

// Opens at once even during a timer pass, because the caller waits for the answer and it cannot be
// queued.
bool CTimeAndSalesDlg::AskYesNo(const std::string &title, const std::string &text) {
  return CWndModel::MessageBox(text, title, plat::kMbYesNo | plat::kMbIconQuestion) == plat::kIdYes;
}

bool CTimeAndSalesDlg::PutClipboardText(const std::string &text) {
  // Empty text is refused, so it does not replace what is already on the clipboard.
  if (text.empty())
    return false;
  return Services().clipboard().SetText(text);
}

// `path` is written only when a file was chosen; after a cancel it holds what the caller put
// there.
bool CTimeAndSalesDlg::ChooseExportFile(const std::string &defaultName, std::string &path) {
  const std::optional<std::string> chosen = m_station.ChooseTimeAndSalesExportFile(defaultName, GetSafeHwnd());
  if (!chosen)
    return false;
  path = *chosen;
  return true;
}

// Stores the name without looking at "RememberLastExchange". That flag counts when FillCenters
// decides whether to use it.
void CTimeAndSalesDlg::RememberMarketCenter(bool option, const std::string &name) {
  WriteSetting(option ? kTnsOptionCenterRow : kTnsStockCenterRow, name);
}

std::string CTimeAndSalesDlg::FindOptionUnderlying(const std::string &option) {
  return m_station.TimeAndSalesUnderlying(option);
}

// ---- The kind.

namespace {

// Needs the station and the window list from the context and gives null without them. The dialogs
// may be missing, and the window checks for that before each use.
CTimeAndSalesDlg *MakeTimeAndSalesDlg(const WindowContext &context, TimeAndSalesSetup setup) {
  TimeAndSalesStation *station = context.Find<TimeAndSalesStation>();
  CTimeAndSalesDlgVector *open = context.Find<CTimeAndSalesDlgVector>();
  if (!station || !open)
    return nullptr;
  return open->OpenWindow(std::make_unique<CTimeAndSalesDlg>(
      context.services, *station, context.Find<QuoteWatchKindsDialogs>(), *open, std::move(setup)));
}

// The layout's operations: the open windows, and a window reopened from its
// entry under its key (a key already open keeps its window).
WindowAnswer<std::vector<TimeAndSalesEntry>> TimeAndSalesLayout(WindowContext &context,
                                                                const LayoutRequest<TimeAndSalesEntry> &request) {
  CTimeAndSalesDlgVector *open = context.Find<CTimeAndSalesDlgVector>();
  if (!open)
    return {};
  // Answers with the number of open windows in `code`.
  if (std::holds_alternative<LayoutOpenWindows>(request))
    return {.opened = true, .code = static_cast<int>(open->size())};
  const auto *saved = std::get_if<LayoutOpenEntry<TimeAndSalesEntry>>(&request);
  // An entry that is not valid or has no key is refused before anything is opened.
  if (!saved || !saved->entry.valid || saved->key.empty())
    return {};
  if (open->FindByKey(saved->key))
    return {.opened = true};
  const TimeAndSalesEntry &entry = saved->entry;
  // The symbol and link are part of the setup, so OnInitDialog applies them and runs the first
  // query; no automatic query needs to be pending.
  TimeAndSalesSetup setup{.key = saved->key,
                          .symbol = entry.symbol,
                          .rect = {entry.pos.left, entry.pos.top, entry.pos.right, entry.pos.bottom},
                          .linkId = entry.linkId,
                          .autoShow = false};
  return {.opened = MakeTimeAndSalesDlg(context, std::move(setup)) != nullptr};
}

WindowAnswer<> OpenTimeAndSalesKind(WindowContext &context,
                                    const std::variant<std::string, TimeAndSalesOpen> &request) {
  CTimeAndSalesDlgVector *open = context.Find<CTimeAndSalesDlgVector>();
  if (!open)
    return {};
  TimeAndSalesOpen what;
  // A request that is a plain string is a symbol without a link.
  if (const TimeAndSalesOpen *asked = std::get_if<TimeAndSalesOpen>(&request))
    what = *asked;
  else
    what.symbol = std::get<std::string>(request);
  // A window that already has this link takes the new symbol, so no second one opens and the limit
  // does not matter. An empty link finds none and goes on to a new window.
  if (CTimeAndSalesDlg *linked = open->FindByLinkId(what.linkId)) {
    linked->ShowLinkedSymbol(what.symbol);
    return {.opened = true};
  }
  const std::string key = open->GetFreeWindowKey();
  if (key.empty()) {
    context.services.prompt().MessageBox(context.owner,
                                         "Maximum number of Time And Sales Windows are currently displayed.",
                                         CTimeAndSalesDlg::kCaption, plat::kMbOk | plat::kMbIconInformation);
    return {};
  }
  // Opened without a symbol, so nothing is queried during Create; the symbol and its link are
  // shown in the step below.
  CTimeAndSalesDlg *window = MakeTimeAndSalesDlg(context, {.key = key, .symbol = {}, .rect = {}, .linkId = {}});
  if (!window)
    return {};
  // The linked form also stores the link and turns "Keep Current" on.
  if (what.linkId.empty())
    window->ShowSymbol(what.symbol);
  else
    window->ShowSymbolEx(what.linkId, what.symbol);
  return {.opened = true};
}

void NotifyTimeAndSalesKind(WindowContext &context, WindowNote note, const std::string &) {
  // Other notes do not concern these windows.
  if (note != WindowNote::kTimeAndSalesRequery)
    return;
  if (CTimeAndSalesDlgVector *open = context.Find<CTimeAndSalesDlgVector>())
    open->RequeryAll();
}

} // namespace

// Lists the station and the window list as needed views. The dialogs are left out, since the
// windows can do without them.
void RegisterTimeAndSalesWindow(WindowKinds &kinds) {
  kinds.Add(kTimeAndSalesKind, {.open = &OpenTimeAndSalesKind,
                                .needs = NeedsViews<TimeAndSalesStation, CTimeAndSalesDlgVector>(),
                                .notify = &NotifyTimeAndSalesKind,
                                .layout = LayoutRow(kTimeAndSalesLayout, &TimeAndSalesLayout)});
}

} // namespace qel
