/*
 * Keeps a list of securities with their status remarks in step with a quote-watch filter. A timer
 * tick refills the filter's entries, works out the wanted symbols, follows the new ones and drops
 * the rest. Between ticks a followed security's notice comes back as kMsgSecurityChanged with a
 * number that m_byParameter turns into a symbol, and OnSecurityChange updates the rows. Choosing
 * another filter or scroll mode forgets what is followed, and the next tick builds it up again.
 * The opener, the layout and the window share one SecurityStatusAlertsOpen record, which is how a
 * second opening finds the first window.
 */
#include "app/marketdata/windows/SecurityStatusAlerts.h"

#include <algorithm>
#include <strings.h>

#include "app/foundation/SettingsTable.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/marketdata/securities/StockSecurity.h"
#include "app/marketdata/windows/SecurityStatusAlertsViews.h"
#include "app/marketdata/windows/StockQuoteWatch.h"
#include "app/ui/context/LayoutEntries.h"
#include "app/ui/context/WindowContext.h"
#include "app/ui/context/WindowKinds.h"
#include "libdov/log/BugOut.h"
#include "libdov/pubsub/common/Tarv3Records.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

constexpr const char *kSecurityStatusAlertsSource = "SecurityStatusAlerts.cpp";
constexpr const char *kSsaSection = CSecurityStatusAlerts::kSection;
constexpr TextSettingRow kSsaStartupFilterRow = TextRow(kSsaSection, "StartupFilter", "");
constexpr NumberSettingRow kSsaEnableScrollRow = NumberRow(kSsaSection, "EnableScroll", "1", 0, 1);
constexpr TextSettingRow kSsaFaceRow = TextRow(kSsaSection, "GridTypeFace", "Lucida Console");
// Tenths of a point: the default 80 is 8 points, and the range 10 to 720 is 1 to 72 points.
constexpr NumberSettingRow kSsaPointSizeRow = NumberRow(kSsaSection, "GridPointSize", "80", 10, 720);
constexpr NumberSettingRow kSsaBoldRow = FlagRow(kSsaSection, "GridFontBold", "0");
constexpr NumberSettingRow kSsaItalicRow = FlagRow(kSsaSection, "GridFontItalic", "0");
// A saved integrated quote watch ("IQW1" to "IQW15").
constexpr TextSettingRow kSsaWatchNameRow = TextRow("", "DisplayName", "");
// One text with the symbols parted by '|'. The section is left empty here because the reader names
// it, one per saved watch.
constexpr TextSettingRow kSsaWatchSymbolsRow = LongTextRow("", "Symbols", "");
constexpr int kSsaIntegratedWatches = 15;

plat::ListColumn SecurityStatusColumn(const char *title, int width) {
  plat::ListColumn column;
  column.title = title;
  column.width = width;
  return column;
}

std::string SecurityStatusWatchSection(int n) { return "IQW" + std::to_string(n); }

// Ignores letter case, so an opener's "tech" finds the entry "Tech".
bool SecurityStatusSameText(const std::string &a, const std::string &b) {
  return strcasecmp(a.c_str(), b.c_str()) == 0;
}

} // namespace

CSecurityStatusAlerts::CSecurityStatusAlerts(plat::WindowServices &services, SecurityStatusAlertsStation &station,
                                             CStockQuoteWatchVector *watches,
                                             std::shared_ptr<SecurityStatusAlertsOpen> open)
    : CSizingDialog(services, Template()), m_station(station), m_watches(watches), m_open(std::move(open)) {
  // The order matters: a column's index here is the number CellText hands to
  // SecurityStatusCellText and a header click hands to Sort.
  m_rows.columns = {SecurityStatusColumn("Symbol", 60), SecurityStatusColumn("Remark", 290),
                    SecurityStatusColumn("NYSE Side", 80), SecurityStatusColumn("NYSE Vol", 80),
                    SecurityStatusColumn("NYSE Time", 80)};
  // Recorded before Create runs, since the opener reads the window back from this record. The
  // destructor clears it again if Create fails.
  if (m_open)
    m_open->window = this;
  OnCommand(
      kFilter, [this] { OnFilterChange(); }, plat::kCbnSelChange);
  // The rows hold still while the trader picks from the filter's list.
  OnCommand(
      kFilter, [this] { KillTimer(kTimer); }, plat::kCbnDropDown);
  // The pause ends with a fresh full period, so the next tick comes a second after the list
  // closes.
  OnCommand(
      kFilter, [this] { SetTimer(kTimer, kTimerPeriodMs); }, plat::kCbnCloseUp);
  OnCommand(kCmdSetColors, [this] { OnSetColors(); });
  OnCommand(kCmdSetFont, [this] { OnSetFont(); });
  OnCommand(kCmdScrollUpdates, [this] { SetScrollUpdates(!m_rows.rows.IsScrollUpdates()); });
  OnCommand(kMenuSettings, [this] {
    const std::vector<plat::PopupMenuItem> menu = {
        {.id = kCmdSetColors, .label = "Set &Colors..."},
        {.id = kCmdSetFont, .label = "Set &Font..."},
        {.id = kCmdScrollUpdates,
         .label = "&Scroll Updates",
         .grayed = false,
         .popup = {},
         .checked = m_rows.rows.IsScrollUpdates()},
    };
    const plat::Rect at = HasSurface() ? Surface().GetControlScreenRect(kMenuSettings) : plat::Rect{};
    const int picked = Services().menus().TrackPopupMenuBelow(menu, at, GetSafeHwnd());
    // Zero means the menu was left without a pick. Any other id goes back through the window as a
    // command and reaches the handlers registered above.
    if (picked != 0)
      Dispatch(plat::kWmCommand, plat::MakeWParam(picked, 0), 0);
  });
  OnMessage(kMsgSecurityChanged, [this](plat::WParam, plat::LParam parameter) -> plat::LResult {
    // A notice still on its way when its symbol was dropped finds no entry and is ignored. The
    // aggregate topic is advised with parameter 0, which is never in the map, so its notices
    // change no row; the tick reads its statuses instead.
    const auto found = m_byParameter.find(static_cast<int64_t>(parameter));
    if (found != m_byParameter.end())
      OnSecurityChange(found->second);
    return 0;
  });
}

CSecurityStatusAlerts::~CSecurityStatusAlerts() {
  // Compares with this so that a window being freed can't clear the record of another one.
  if (m_open && m_open->window == this)
    m_open->window = nullptr;
}

const plat::DialogTemplate &CSecurityStatusAlerts::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.style = plat::kDsResizable;
    t.icon = kIcon;
    t.id = kIdd;
    t.caption = kCaption;
    t.cx = 400;
    t.cy = 180;
    using plat::ControlKind;
    using plat::Ctl;
    t.font_face = "MS Sans Serif";
    t.controls = {
        Ctl(kMenuSettings, ControlKind::kButton, "&Settings", 2, 1, 40, 11),
        Ctl(kList, ControlKind::kListView, "", 2, 14, 396, 146, plat::kCsBorder),
        Ctl(kFilterLabel, ControlKind::kStatic, "Filter By QuoteWatch (req'd)", 4, 166, 100, 8),
        Ctl(kFilter, ControlKind::kDropList, "", 106, 164, 292, 120, plat::kCsVScroll),
    };
    return t;
  }();
  return tmpl;
}

bool CSecurityStatusAlerts::OnInitDialog() {
  CSizingDialog::OnInitDialog();
  SizingHeader().AddControl(kList, 0, 100, 0, 100);
  SizingHeader().AddControl(kFilterLabel, 0, 0, 100, 100);
  SizingHeader().AddControl(kFilter, 0, 100, 100, 100);
  plat::ControlSurface &s = Surface();
  s.SetIcon(kIcon);
  s.AttachList(kList, &m_rows);
  LoadWindowPlacement(kSsaSection);
  RefillFilter();
  // Entry 0 is the blank one. The opener moves the selection afterwards through ApplyFilter, which
  // needs the entries already filled.
  s.SetCurSel(kFilter, 0);
  m_font.face = ReadSetting(kSsaFaceRow).substr(0, 31);
  m_font.pointSizeTenths = ReadSetting(kSsaPointSizeRow);
  m_font.bold = ReadSetting(kSsaBoldRow) != 0;
  m_font.italic = ReadSetting(kSsaItalicRow) != 0;
  ApplyLook();
  SetTimer(kTimer, kTimerPeriodMs);
  const int32_t scroll = ReadSetting(kSsaEnableScrollRow);
  // Also writes the setting back and resets the list. Nothing is followed yet at this point; that
  // starts with the first tick.
  SetScrollUpdates(scroll == 1);
  return true;
}

// Reads the station's colours anew, so it must run after the colour dialog as well as at the
// start. The rows take the colours even without a surface; the font needs one.
void CSecurityStatusAlerts::ApplyLook() {
  m_rows.back = m_station.StatusBackColor();
  m_rows.text = m_station.StatusTextColor();
  if (HasSurface()) {
    Surface().SetFont(kList, QuoteWatchFontSpec(m_font));
    Surface().Invalidate();
  }
  m_rows.Changed();
}

// Selects by text and restarts the following, without saving the choice: StartupFilter is written
// by OnFilterChange alone. When both the argument and the saved filter are empty, the blank entry
// 0 is taken.
void CSecurityStatusAlerts::ApplyFilter(const std::string &filter) {
  if (!HasSurface())
    return;
  const std::string wanted = filter.empty() ? ReadSetting(kSsaStartupFilterRow) : filter;
  plat::ControlSurface &s = Surface();
  int index = 0;
  if (!wanted.empty()) {
    index = -1;
    for (int i = 0; i < s.GetCount(kFilter); ++i)
      if (SecurityStatusSameText(s.GetItemText(kFilter, i), wanted)) {
        index = i;
        break;
      }
    // Leaves before ResetWatch, so an unknown name keeps the present selection, the followed
    // symbols and the rows.
    if (index < 0)
      return;
  }
  s.SetCurSel(kFilter, index);
  ResetWatch();
}

// Rebuilds the entries on each tick because watches can be opened, closed or renamed meanwhile.
// The order is the blank entry, the open stock watches, then the saved integrated ones.
void CSecurityStatusAlerts::RefillFilter() {
  plat::ControlSurface &s = Surface();
  const int current = s.GetCurSel(kFilter);
  // The selection is kept by text, since its index can shift when an entry before it comes or
  // goes. A name that has gone falls back to entry 0, the aggregate topic.
  const std::string kept = current < 0 ? std::string() : s.GetItemText(kFilter, current);
  s.ResetContent(kFilter);
  s.AddString(kFilter, "");
  if (m_watches)
    for (const CStockQuoteWatch *watch : m_watches->Watches())
      s.AddString(kFilter, watch->Name());
  for (int n = 1; n <= kSsaIntegratedWatches; ++n) {
    const std::string name = ReadSettingIn(kSsaWatchNameRow, SecurityStatusWatchSection(n));
    if (!name.empty())
      s.AddString(kFilter, name);
  }
  int select = 0;
  for (int i = 0; i < s.GetCount(kFilter); ++i)
    if (SecurityStatusSameText(s.GetItemText(kFilter, i), kept)) {
      select = i;
      break;
    }
  s.SetCurSel(kFilter, select);
}

// Gives the symbols the filter asks for now. It isn't a plain query: it also starts or stops
// listening to the aggregate topic and edits m_watched to match, so OnTick must look at m_watched
// after this call.
std::set<std::string> CSecurityStatusAlerts::WantedSymbols() {
  std::set<std::string> wanted;
  Securities *securities = m_station.StatusSecurities();
  if (!securities)
    return wanted;
  plat::ControlSurface &s = Surface();
  const int index = s.GetCurSel(kFilter);
  const std::string chosen = index < 0 ? std::string() : s.GetItemText(kFilter, index);
  Security *aggregate = securities->FindOrAddPNC(kAggregateSymbol, 1, nullptr);
  const bool aggregateWatched = std::find(m_watched.begin(), m_watched.end(), kAggregateSymbol) != m_watched.end();
  if (index <= 0) {
    if (!aggregate)
      return wanted;
    // The topic itself counts as wanted, or OnTick's last loop would drop it straight after it was
    // advised. Being in m_watched, it is also passed over by the loop that follows new symbols.
    wanted.insert(kAggregateSymbol);
    if (!aggregateWatched) {
      aggregate->AdvisePNC(GetSafeHwnd(), 0);
      m_watched.push_back(kAggregateSymbol);
    }
    const auto *stock = dynamic_cast<const StockSecurity *>(aggregate);
    // The status keys are the symbols. Without a stock record the set holds just the topic, and a
    // later tick tries again.
    if (const dov::Tarv3Security *record = stock ? stock->GetStockRecord() : nullptr)
      for (const dov::Tarv3XpressSecurityStatus *status : record->Statuses().Items())
        wanted.insert(status->GetKey());
    return wanted;
  }
  // A named watch is chosen, so the topic is given up here, with the PNC call that matches its
  // advise.
  if (aggregate && aggregateWatched) {
    aggregate->UnadvisePNC(GetSafeHwnd(), 0);
    m_watched.erase(std::remove(m_watched.begin(), m_watched.end(), kAggregateSymbol), m_watched.end());
  }
  // Saved integrated watches are searched first, so a name that an open stock watch also carries
  // yields the saved watch's symbols.
  for (int n = 1; n <= kSsaIntegratedWatches; ++n) {
    const std::string section = SecurityStatusWatchSection(n);
    if (ReadSettingIn(kSsaWatchNameRow, section) != chosen)
      continue;
    const std::string symbols = ReadSettingIn(kSsaWatchSymbolsRow, section);
    size_t start = 0;
    // With "IBM||MSFT", start 0 gives "IBM", start 4 gives an empty piece that is skipped, and
    // start 5 finds no further bar, gives "MSFT" and ends. The test is <= because a trailing bar
    // leaves start equal to the size, where substr still works and returns an empty text.
    while (start <= symbols.size()) {
      const size_t bar = symbols.find('|', start);
      const std::string symbol = symbols.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
      if (!symbol.empty())
        wanted.insert(symbol);
      if (bar == std::string::npos)
        break;
      start = bar + 1;
    }
    return wanted;
  }
  if (m_watches)
    if (const CStockQuoteWatch *watch = m_watches->FindByName(chosen)) {
      std::set<std::string> symbols;
      watch->GetSymbols(symbols);
      return symbols;
    }
  return wanted;
}

// Brings the followed symbols in line with the filter. The filter is refilled first because
// WantedSymbols reads its selection; new symbols are then followed, held-back notices served, and
// unwanted symbols dropped last.
void CSecurityStatusAlerts::OnTick() {
  if (!HasSurface() || m_closed)
    return;
  RefillFilter();
  const std::set<std::string> wanted = WantedSymbols();
  Securities *securities = m_station.StatusSecurities();
  for (const std::string &symbol : wanted) {
    if (!securities || symbol.empty() || std::find(m_watched.begin(), m_watched.end(), symbol) != m_watched.end())
      continue;
    Security *security = securities->FindOrAdd(symbol, nullptr, 0, false);
    if (!security)
      continue;
    // Numbers are not reused, even after ResetWatch. If IBM had 1 and MSFT 2, IBM followed again
    // gets 3, and a late notice for 1 matches nothing.
    const int64_t parameter = m_nextParameter++;
    // Entered before Advise, so a notice raised during that call would already find its symbol.
    m_byParameter[parameter] = symbol;
    security->Advise(GetSafeHwnd(), parameter);
    m_watched.push_back(symbol);
    // Reads the present state at once; otherwise a remark that was there before would stay unseen
    // until the security's next change.
    OnSecurityChange(symbol);
  }
  std::set<std::string> pending;
  // Emptied before the walk, so notices held back while these are served wait for the next tick
  // instead of lengthening this loop.
  pending.swap(m_pendingChanges);
  for (const std::string &symbol : pending)
    if (std::find(m_watched.begin(), m_watched.end(), symbol) != m_watched.end())
      OnSecurityChange(symbol);
  // A copy, because the loop erases from m_watched. Rows already shown for a dropped symbol stay
  // until ResetWatch.
  const std::vector<std::string> watched = m_watched;
  for (const std::string &symbol : watched)
    if (!wanted.count(symbol)) {
      Unlisten(symbol);
      m_watched.erase(std::remove(m_watched.begin(), m_watched.end(), symbol), m_watched.end());
    }
}

// Ends the listening for one symbol and clears its parameters, but leaves m_watched to the caller.
void CSecurityStatusAlerts::Unlisten(const std::string &symbol) {
  Securities *securities = m_station.StatusSecurities();
  if (!securities)
    return;
  if (symbol == kAggregateSymbol) {
    if (Security *aggregate = securities->FindOrAddPNC(kAggregateSymbol, 1, nullptr))
      aggregate->UnadvisePNC(GetSafeHwnd(), 0);
    return;
  }
  for (auto it = m_byParameter.begin(); it != m_byParameter.end();) {
    if (it->second != symbol) {
      ++it;
      continue;
    }
    // Find rather than FindOrAdd, so no security is made just to be left. The map entry goes even
    // when the security isn't found.
    if (Security *security = securities->Find(symbol, 0))
      security->Unadvise(GetSafeHwnd(), it->first);
    it = m_byParameter.erase(it);
  }
}

// Reads the security's remark and record into a fresh row and lets the rows decide what that
// changes. A call that arrives while another is at work is put aside by symbol, so several for one
// symbol become one update on the next tick.
void CSecurityStatusAlerts::OnSecurityChange(const std::string &symbol) {
  if (m_changing) {
    m_pendingChanges.insert(symbol);
    return;
  }
  m_changing = true;
  Securities *securities = m_station.StatusSecurities();
  Security *security = securities ? securities->Find(symbol, 0) : nullptr;
  if (security) {
    SecurityStatusRow fresh;
    fresh.symbol = symbol;
    fresh.remark = security->GetRemarks();
    const auto *stock = dynamic_cast<const StockSecurity *>(security);
    fresh.Fill(stock ? stock->GetStockRecord() : nullptr);
    // The list is redrawn just for a real change; a notice that alters nothing shown costs no
    // repaint.
    if (m_rows.rows.Update(fresh).kind != SecurityStatusChange::kNone)
      m_rows.Changed();
  }
  m_changing = false;
}

// Stops the listening before the lists are cleared, since Unlisten needs m_byParameter to know
// which parameters to withdraw.
void CSecurityStatusAlerts::ResetWatch() {
  const std::vector<std::string> watched = m_watched;
  for (const std::string &symbol : watched)
    Unlisten(symbol);
  m_watched.clear();
  m_byParameter.clear();
  m_pendingChanges.clear();
  m_rows.rows.Reset();
  m_rows.Changed();
}

void CSecurityStatusAlerts::SetScrollUpdates(bool on) {
  m_rows.rows.SetScrollUpdates(on);
  WriteSetting(kSsaEnableScrollRow, on ? 1 : 0);
  // The rows gathered in one mode don't carry over to the other, so the list starts again.
  ResetWatch();
}

void CSecurityStatusAlerts::OnFilterChange() {
  plat::ControlSurface &s = Surface();
  const int index = s.GetCurSel(kFilter);
  // The blank entry is stored as an empty text, which makes the next opening without a filter
  // start on the blank entry too.
  WriteSetting(kSsaStartupFilterRow, index < 0 ? std::string() : s.GetItemText(kFilter, index));
  ResetWatch();
}

void CSecurityStatusAlerts::OnSetColors() {
  m_station.EditStatusColors(GetSafeHwnd());
  ApplyLook();
}

void CSecurityStatusAlerts::OnSetFont() {
  // Rounds tenths to whole points for the dialog: 80 gives 8 and 85 gives 9. The choice goes back
  // as points times ten.
  plat::FontChoice choice{.face = m_font.face, .points = (m_font.pointSizeTenths + 5) / 10};
  if (!Services().fonts().ChooseFont(choice, GetSafeHwnd()))
    return;
  m_font.face = choice.face.substr(0, 31);
  m_font.pointSizeTenths = choice.points * 10;
  WriteQuoteWatchFont(kSsaSection, m_font);
  ApplyLook();
}

void CSecurityStatusAlerts::OnTimer(uintptr_t id) {
  if (id == kTimer)
    OnTick();
}

void CSecurityStatusAlerts::SaveLayout() { SaveWindowPlacement(kSsaSection); }

// Goes through DestroyWindow so that OnDestroy does the unfollowing and saves the placement.
void CSecurityStatusAlerts::OnCancel() { DestroyWindow(); }

void CSecurityStatusAlerts::OnDestroy() {
  // The flag makes this run once and turns away a late tick, which would follow the symbols again.
  // The placement is saved before the base class takes its turn.
  if (!m_closed) {
    m_closed = true;
    KillTimer(kTimer);
    ResetWatch();
    SaveLayout();
  }
  CSizingDialog::OnDestroy();
}

void CSecurityStatusAlerts::PostNcDestroy() {
  // Cleared before the base call because the window is set to delete itself; nothing here may
  // touch the object after that call.
  if (m_open && m_open->window == this)
    m_open->window = nullptr;
  CSizingDialog::PostNcDestroy();
}

std::string CSecurityStatusAlerts::Rows::CellText(int row, int column) const {
  const SecurityStatusRow *shown = row < 0 ? nullptr : rows.Shown(static_cast<size_t>(row));
  return shown ? SecurityStatusCellText(*shown, column) : std::string();
}

plat::CellLook CSecurityStatusAlerts::Rows::CellLookOf(int, int) const {
  plat::CellLook look;
  look.back = back;
  look.text = text;
  return look;
}

plat::ListHeaderLook CSecurityStatusAlerts::Rows::HeaderLook() const {
  plat::ListHeaderLook look;
  look.sort_column = rows.SortColumn();
  look.sort_ascending = rows.SortAscending();
  look.movable = true;
  return look;
}

void CSecurityStatusAlerts::Rows::OnListEvent(const plat::ListEvent &event) {
  if (event.kind != plat::ListEvent::kHeaderClick || event.column < 0)
    return;
  // A second click on the sort column turns its direction.
  const bool ascending = event.column == rows.SortColumn() ? !rows.SortAscending() : true;
  rows.Sort(event.column, ascending);
  NotifyHeaderChanged();
  NotifyReset();
}

// ---- The kind.

namespace {

// The layout's operations: whether the window is open, its placement saved
// into the section named, and the window opened.
WindowAnswer<> OpenSecurityStatusAlertsKind(WindowContext &context, const std::string &filter,
                                            const std::shared_ptr<SecurityStatusAlertsOpen> &open);

WindowAnswer<std::vector<NoLayoutEntry>>
SecurityStatusAlertsLayout(WindowContext &context, const LayoutRequest<NoLayoutEntry> &request,
                           const std::shared_ptr<SecurityStatusAlertsOpen> &open) {
  // Answers whether the window is open through code, 1 or 0; opened is true in both cases.
  if (std::holds_alternative<LayoutOpenWindows>(request))
    return {.opened = true, .code = open->window ? 1 : 0};
  if (std::holds_alternative<LayoutSave>(request)) {
    if (!open->window)
      return {};
    open->window->SaveLayout();
    return {.opened = true};
  }
  // The empty filter makes a new window take StartupFilter and leaves an open one's choice alone.
  if (std::holds_alternative<LayoutOpenEntry<NoLayoutEntry>>(request))
    return {.opened = OpenSecurityStatusAlertsKind(context, {}, open).opened};
  return {};
}

// Makes the window if there is none, then shows it and brings it to the front. Without the station
// nothing opens.
WindowAnswer<> OpenSecurityStatusAlertsKind(WindowContext &context, const std::string &filter,
                                            const std::shared_ptr<SecurityStatusAlertsOpen> &open) {
  SecurityStatusAlertsStation *station = context.Find<SecurityStatusAlertsStation>();
  if (!station)
    return {};
  const bool existed = open->window != nullptr;
  if (!existed) {
    auto *window = new CSecurityStatusAlerts(context.services, *station, context.Find<CStockQuoteWatchVector>(), open);
    window->SetAutoDelete(true);
    if (!window->Create(0)) {
      // Auto-delete is turned off before the explicit delete, so the object has a single owner
      // when it is freed. Its destructor empties the open record, and a later opening can try
      // again.
      window->SetAutoDelete(false);
      delete window;
      BugOutLog(1, kSecurityStatusAlertsSource, __LINE__, "OpenSecurityStatusAlerts() the window was not made");
      return {};
    }
  }
  CSecurityStatusAlerts *window = open->window;
  window->ShowWindow(plat::kSwShowNormal);
  if (window->HasSurface())
    window->Surface().BringToTop();
  // A new window needs a filter in any case; one already open changes just when the caller names a
  // filter.
  if (!existed || !filter.empty())
    window->ApplyFilter(filter);
  return {.opened = true};
}

} // namespace

void RegisterSecurityStatusAlertsWindow(WindowKinds &kinds) {
  // Both callbacks hold this one record, so a window opened by the kind is the one the layout
  // saves and reports.
  auto open = std::make_shared<SecurityStatusAlertsOpen>();
  kinds.Add(kSecurityStatusAlertsKind,
            {.open = [open](WindowContext &context,
                            const std::string &filter) { return OpenSecurityStatusAlertsKind(context, filter, open); },
             .needs = NeedsViews<SecurityStatusAlertsStation>(),
             .layout = LayoutRow(kSecurityStatusAlertsLayout,
                                 [open](WindowContext &context, const LayoutRequest<NoLayoutEntry> &request) {
                                   return SecurityStatusAlertsLayout(context, request, open);
                                 })});
}

} // namespace qel
