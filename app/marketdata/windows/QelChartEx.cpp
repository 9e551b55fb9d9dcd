/*
 * Runs the chart windows: CQelChartExVector lists the open ones, and each CQelChartEx turns its
 * controls into a data request, a model and a drawing. Changes of symbol, range, interval or
 * session meet in DoSubscribe, which drops the old subscription, asks for data and saves the
 * window's record. A created window deletes itself, and the list holds plain pointers, so a window
 * has to leave the list before it dies. OnTimer picks up what was put off: price updates, refused
 * requests and moved windows. The record under the window's key brings a chart back, so a close by
 * the user blanks it.
 */
#include "app/marketdata/windows/QelChartEx.h"

#include <fmt/printf.h>

#include <algorithm>
#include <cmath>
#include <exception>

#include "app/foundation/TextUtil.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/marketdata/windows/AltHotKeys.h"
#include "app/marketdata/windows/QelChartExViews.h"
#include "app/ui/context/LayoutEntries.h"
#include "app/ui/context/ToolWindowKinds.h"
#include "app/ui/context/WindowContext.h"
#include "app/ui/context/WindowKinds.h"
#include "app/ui/controls/ControlKitView.h"
#include "libdov/log/BugOut.h"
#include "libdov/settings/IniSettings.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"
#include "platform/core/Clock.h"
#include "platform/core/Profile.h"

namespace qel {

namespace {

constexpr const char *kQelChartSource = "QelChartsEx";
constexpr uint32_t kQelChartWmSysKeyDown = 0x0104;
constexpr int kQelChartMaxWindows = 15;
constexpr int kQelChartMaxSmaInterval = 1440;
// A quote-line refresh at most every half second, across all chart windows.
constexpr plat::FileTime kQelChartQuoteGap = 5'000'000;
// File times count in units of 100 nanoseconds, so this gap and the next are one second.
constexpr plat::FileTime kQelChartResubscribeGap = 10'000'000;
constexpr plat::FileTime kQelChartRetryGap = 10'000'000;
// Indexed by the tick direction, 0 to 2; UpdateQuoteLine checks the range before it reads this.
constexpr int kQelChartTickPictures[3] = {2, 1, 3};
// The position in this list is the range value itself: the combo box index goes straight into
// m_range and into the saved record.
const char *const kQelChartRanges[4] = {"IntraDay", "Daily", "Weekly", "Monthly"};
// The record saves the index, and the text is parsed for the minutes: index 3 is "15", hence
// 15-minute bars.
const char *const kQelChartIntervals[6] = {"1", "3", "5", "15", "30", "60"};
// Months proposed when a range is picked, indexed by the range: Weekly gives 12.
const int kQelChartRangeMonths[4] = {0, 6, 12, 36};

// A window setting read as a whole number within its bounds; a value past
// them is logged and the default kept.
int ReadQelChartSetting(const char *key, int fallback, int low, int high) {
  // The fallback goes in as text, so an absent key takes the same way through the range check as a
  // stored one.
  const std::string text = dov::GetIniString(CQelChartEx::kSection, key, std::to_string(fallback));
  const dov::NumberOr<int32_t> read = dov::ReadInt32InRange(text, key, low, high);
  if (!read) {
    BugOutLog(1, kQelChartSource, __LINE__, "CQelChartEx::OnInitDialog %s; %d kept", read.error().Describe().c_str(),
              fallback);
    return fallback;
  }
  return *read;
}

// Builds the quote line. Without a last price or a previous close the change reads "0", since the
// difference would be meaningless. A rise gets its "+" here.
std::string QelChartQuoteLineText(const Security &s) {
  const double last = s.GetLast(), previous = s.GetPreviousClose();
  const double change = last - previous;
  std::string changeText;
  if (last == 0 || previous == 0)
    changeText = "0";
  else if (change > 0)
    changeText = "+" + dov::FormatPriceText(change);
  else
    changeText = dov::FormatPriceText(change);
  // Volume is divided by 100, so 250,000 is shown as 2500.
  std::string text = fmt::sprintf("%s  %s  %s-%s  %ldx%ld  %s  H:%s  L:%s", dov::FormatPriceText(last), changeText,
                                  dov::FormatPriceText(s.GetBid()), dov::FormatPriceText(s.GetAsk()),
                                  static_cast<long>(s.GetBidSize()), static_cast<long>(s.GetAskSize()),
                                  std::to_string(s.GetVolume() / 100), dov::FormatPriceText(s.GetHigh()),
                                  dov::FormatPriceText(s.GetLow()));
  if (s.GetOpen() > 0)
    text += "  O:" + dov::FormatPriceTrimmed4(s.GetOpen());
  // Once there is a closing price it takes the place of the previous close, so the line has either
  // CL or PCL.
  if (s.GetClose() > 0)
    text += "  CL:" + dov::FormatPriceText(s.GetClose());
  else
    text += "  PCL:" + dov::FormatPriceText(previous);
  if (s.GetVwap() > 0)
    text += "  VP:" + dov::FormatPriceTrimmed4(s.GetVwap());
  if (text.size() > 255)
    text.resize(255);
  return text;
}

} // namespace

// The numbers in the entry's names count the fields of the record as FormatRecord writes them: 6
// is the link id, 7 the range, 8 the carried value, 10 to 13 the months, the interval index and
// the two flags. A change in the order there has to be made here too.
QelChartSetup QelChartSetupOf(const std::string &key, const ChartEntry &entry) {
  return QelChartSetup{.key = key,
                       .symbol = entry.symbol,
                       .rect = {entry.pos.left, entry.pos.top, entry.pos.right, entry.pos.bottom},
                       .range = entry.field7,
                       .linkId = entry.text6,
                       .carried = entry.field8,
                       .months = entry.field10to13[0],
                       .intervalIndex = entry.field10to13[1],
                       .prePostMarket = entry.field10to13[2] != 0,
                       .keepCurrent = entry.field10to13[3] != 0};
}

// ---- The list of open charts.

CQelChartExVector::CQelChartExVector(plat::WindowServices &services, QelChartStation &station, ControlKitView *kit)
    : m_services(services), m_station(station), m_kit(kit) {}

// The windows hold a reference to this list and use it while they are destroyed, so they must go
// first.
CQelChartExVector::~CQelChartExVector() { CloseAll(); }

// The setting is capped at 15: a stored 20 gives 15. Zero or less leaves no key free, and AddChart
// then opens nothing.
int CQelChartExVector::GetLimit() {
  return std::min(dov::GetIniInt(CQelChartEx::kSection, "Expire", 10), kQelChartMaxWindows);
}

// Gives the lowest free key: with Window0 and Window2 open the next is Window1. An empty result
// means the limit is reached.
std::string CQelChartExVector::GetFreeWindowKey() const {
  const int limit = GetLimit();
  for (long n = 0; n < limit; ++n) {
    const std::string key = fmt::sprintf("Window%ld", n);
    if (!FindByKey(key))
      return key;
  }
  return {};
}

CQelChartEx *CQelChartExVector::FindByKey(const std::string &key) const {
  for (CQelChartEx *window : m_windows)
    if (window->Key() == key)
      return window;
  return nullptr;
}

// Opens an intraday chart under a free key; null when the limit is reached or something throws.
// The all-zero rectangle tells OnInitDialog to leave the window where it is placed by default.
CQelChartEx *CQelChartExVector::AddChart(const std::string &linkId, const std::string &symbol) {
  try {
    std::string key = GetFreeWindowKey();
    if (key.empty())
      return nullptr;
    return OpenChart(QelChartSetup{.key = std::move(key),
                                   .symbol = symbol,
                                   .rect = {},
                                   .range = kChartIntraDay,
                                   .linkId = linkId,
                                   .carried = 0,
                                   .months = 0,
                                   .intervalIndex = 0,
                                   .prePostMarket = false,
                                   .keepCurrent = true});
  } catch (const std::exception &) {
    BugOutLog(4, kQelChartSource, __LINE__, "CQelChartExVector::AddChart() !!!Catch In AddChart()!!!");
  }
  return nullptr;
}

// The key names both the window and its saved record, so a second window under it would overwrite
// the first one's record. The limit is not checked here, only in AddChart by way of the key
// search.
CQelChartEx *CQelChartExVector::OpenChart(QelChartSetup setup) {
  if (setup.key.empty() || FindByKey(setup.key))
    return nullptr;
  return OpenChartWindow(std::make_unique<CQelChartEx>(m_services, m_station, m_kit, *this, std::move(setup)));
}

// The window is on the list and set to delete itself before Create runs, as OnInitDialog already
// subscribes and saves. Until Create succeeds the unique_ptr still owns it.
CQelChartEx *CQelChartExVector::OpenChartWindow(std::unique_ptr<CQelChartEx> window) {
  CQelChartEx *made = window.get();
  m_windows.push_back(made);
  made->m_listed = true;
  made->SetAutoDelete(true);
  if (!made->Create(0)) {
    // Never created: nothing deletes it but the pointer here.
    made->SetAutoDelete(false);
    // Cleared so that the destructor does not take the window off the list a second time.
    made->m_listed = false;
    Remove(made);
    m_services.prompt().MessageBox(0, "Cannot open chart window.", "", plat::kMbOk);
    return nullptr;
  }
  // From here the window owns itself; keeping the pointer would delete it twice.
  window.release();
  made->ShowWindow(plat::kSwShowNormal);
  return made;
}

// Only takes the pointer off the list and deletes nothing. A window that is not listed changes
// nothing.
void CQelChartExVector::Remove(CQelChartEx *window) {
  m_windows.erase(std::remove(m_windows.begin(), m_windows.end(), window), m_windows.end());
}

void CQelChartExVector::SetLinkedSymbol(const std::string &linkId, const std::string &symbol) {
  // Goes over a copy, because SetSymbol subscribes and calls into the station, and a change of
  // m_windows during that would break the loop.
  const std::vector<CQelChartEx *> windows = m_windows;
  for (CQelChartEx *window : windows)
    if (window->LinkId() == linkId)
      window->SetSymbol(symbol);
}

// Takes each window off the list before destroying it, which lets the loop end and keeps the
// window's own clean-up from removing it again. Unlike CloseByUser it leaves the records of charts
// that were subscribed, so those can be reopened.
void CQelChartExVector::CloseAll() {
  while (!m_windows.empty()) {
    CQelChartEx *window = m_windows.front();
    // A chart that never got as far as a request leaves no record behind.
    if (!window->m_subscribedOnce)
      dov::WriteIniString(CQelChartEx::kSection, window->Key(), "");
    // Has to come before DestroyWindow, since the security is released by the window's handle.
    window->Unsubscribe();
    window->m_closing = true;
    Remove(window);
    window->m_listed = false;
    // A window with a handle is destroyed the regular way, which ends in its self-deletion; one
    // without a handle gets no such messages and is deleted directly.
    if (window->GetSafeHwnd() != 0)
      window->DestroyWindow();
    else if (window->AutoDelete())
      delete window;
  }
}

// ---- The window.

CQelChartEx::CQelChartEx(plat::WindowServices &services, QelChartStation &station, ControlKitView *kit,
                         CQelChartExVector &open, QelChartSetup setup)
    : CSizingDialog(services, Template()), m_station(station), m_kit(kit), m_open(open), m_data(*this),
      m_key(std::move(setup.key)), m_symbol(std::move(setup.symbol)), m_linkId(std::move(setup.linkId)),
      m_normal(setup.rect), m_range(setup.range), m_carried(setup.carried), m_months(setup.months),
      m_intervalIndex(setup.intervalIndex), m_prePost(setup.prePostMarket), m_keepCurrent(setup.keepCurrent),
      m_monthsEdit(services) {
  m_quoteLine.Attach(*this, kQuoteLine);
  m_pin.Attach(*this, kPin);
  m_monthsEdit.Attach(*this, kMonths);
  m_chart.Attach(*this, kChart);
  OnCommand(kSubscribe, [this] { OnEnter(); });
  OnCommand(
      kSymbol, [this] { OnSymbolPicked(); }, plat::kCbnSelChange);
  OnCommand(
      kRange, [this] { OnRangeChange(); }, plat::kCbnSelChange);
  OnCommand(
      kInterval, [this] { OnIntervalChange(); }, plat::kCbnSelChange);
  OnCommand(
      kMonths, [this] { OnMonthsKillFocus(); }, plat::kEnKillFocus);
  OnCommand(kPrePost, [this] { OnPrePost(); });
  OnCommand(kKeepCurrent, [this] { OnKeepCurrent(); });
  OnCommand(kPin, [this] { OnPin(); });
  OnCommand(kVerticalLegend, [this] { OnVerticalLegend(); });
  OnCommand(kTrend, [this] { ToggleIndicator(kChartTrend); });
  OnCommand(kSma, [this] { ToggleIndicator(kChartSma); });
  OnCommand(
      kSmaInterval, [this] { OnSmaIntervalKillFocus(); }, plat::kEnKillFocus);
  // Registers one handler for each Alt command that has a key. The key is captured by value,
  // because the loop variable is gone when the handler runs; the symbol is read at the time of the
  // key press.
  for (int command = kAltFirst; command <= kAltLast; ++command)
    if (const char key = AltHotKeyOfCommand(command))
      OnCommand(command, [this, key] { m_station.SendHotKeyOrder(std::string("ALT") + key, m_symbol); });
  OnMessage(kMsgSecurityChanged, [this](plat::WParam, plat::LParam) -> plat::LResult {
    OnPriceChange();
    return 0;
  });
}

CQelChartEx::~CQelChartEx() {
  // The service forgets this window once more, whatever happened before.
  m_data.Unsubscribe();
  // Reached with m_listed still set only when the window was not destroyed through PostNcDestroy
  // or CloseAll.
  if (m_listed)
    m_open.Remove(this);
}

// Checks the range first, so a wrong number answers false instead of reading past the array.
bool CQelChartEx::IndicatorOn(int indicator) const {
  return indicator >= kChartTrend && indicator <= kChartVwap && m_data.Settings().indicators[indicator];
}

// Only looks up and never adds; null without a kit, without securities or for an empty symbol.
// DoSubscribe is the place where a missing security is added.
Security *CQelChartEx::FindSecurity(const std::string &symbol) const {
  Securities *securities = m_kit ? m_kit->GetSecurities() : nullptr;
  if (!securities || symbol.empty())
    return nullptr;
  return securities->Find(symbol, kKindStock);
}

// The first six characters of the link id are left out, so an id of eight characters shows its
// last two. Shorter ids are not shown.
std::string CQelChartEx::Caption() const {
  std::string title = m_symbol + " - Chart";
  if (m_linkId.size() > 6)
    title += " - Linked ID " + m_linkId.substr(6);
  return title;
}

// Starts from the settings in force, so the average's interval and the indicators, which are set
// elsewhere, are kept.
void CQelChartEx::ApplySettings() {
  ChartSettings settings = m_data.Settings();
  settings.range = m_range;
  settings.barMinutes = m_barMinutes;
  settings.prePostMarket = m_prePost;
  settings.keepCurrent = m_keepCurrent;
  m_data.Configure(settings);
}

// Works in a fixed order: stored settings, placement, list contents, range controls, and the
// subscription last, because DoSubscribe reads the symbol and the months back from the controls.
bool CQelChartEx::OnInitDialog() {
  CSizingDialog::OnInitDialog();
  plat::ControlSurface &s = Surface();
  auto &sizing = SizingHeader();
  sizing.AddControl(kQuoteLine, 0, 100, 0, 0);
  sizing.AddControl(kPin, 100, 100, 0, 0);
  s.SetIcon(kIcon);

  m_look.showTable = ReadQelChartSetting("ShowTableAnnotation", 1, 0, 1) != 0;
  m_look.verticalTable = ReadQelChartSetting("VerticalTable", 0, 0, 1) != 0;
  s.SetCheck(kVerticalLegend, m_look.verticalTable ? plat::kBstChecked : plat::kBstUnchecked);
  m_look.plotMethod = ReadQelChartSetting("PlotMethod", 11, 0, 0xFFFF);
  m_look.specificPlotMode = ReadQelChartSetting("SpecificPlotMode", 4, 0, 0xFFFF);
  // Read before the indicators, since switching the average on writes this interval into its edit.
  m_data.SetSmaInterval(ReadQelChartSetting("SMAInterval", 5, 1, kQelChartMaxSmaInterval));
  s.SetText(kSmaInterval, std::to_string(m_data.Settings().smaInterval));
  const std::string path = dov::GetIniPath();
  // A null value removes the key, so these two no longer stand beside the "Indicators" setting
  // read next.
  plat::WritePrivateProfileString(kSection, "ShowTrend", nullptr, path);
  plat::WritePrivateProfileString(kSection, "ShowSMA", nullptr, path);
  ReadIndicators();

  const bool onTop = dov::GetIniInt(kSection, "AlwaysOnTop", 0) > 0;
  // OnPin takes the state from the pin's check and writes it back to the setting, so the pin must
  // be set from the setting first.
  m_pin.SetPinned(onTop);
  OnPin();
  s.SetTopMost(onTop);

  // A rectangle of zeros means no saved position. Otherwise the current placement is read first
  // and only its normal rectangle replaced, which keeps the other fields.
  if (m_normal.left != 0 || m_normal.top != 0 || m_normal.right != 0 || m_normal.bottom != 0) {
    plat::WindowPlacement placement;
    if (s.GetPlacement(placement)) {
      placement.normal = m_normal;
      s.SetPlacement(placement);
    }
  }
  const plat::FontSpec font{"MS Sans Serif", plat::PointFontPixels(80), true, false, false};
  s.SetFont(kQuoteLine, font);
  s.SetFont(kSymbol, font);

  s.ResetContent(kSymbol);
  m_symbols.clear();
  if (m_kit)
    for (const std::string &symbol : m_kit->SymbolHistory())
      if (!symbol.empty() && std::find(m_symbols.begin(), m_symbols.end(), symbol) == m_symbols.end()) {
        // m_symbols mirrors the combo box without repeats; DoSubscribe looks in it to decide
        // whether a symbol is new.
        m_symbols.push_back(symbol);
        s.AddString(kSymbol, symbol);
      }
  s.SetText(kSymbol, m_symbol);
  s.ResetContent(kRange);
  for (const char *range : kQelChartRanges)
    s.AddString(kRange, range);
  s.ResetContent(kInterval);
  for (const char *interval : kQelChartIntervals)
    s.AddString(kInterval, interval);

  // Must come before ResetRangeControls, which uses m_range as an array index.
  if (m_range < kChartIntraDay || m_range > kChartMonthly)
    m_range = kChartIntraDay;
  s.SetCurSel(kRange, m_range);
  // The saved fields outlive the reset of the range controls.
  const int months = m_months, intervalIndex = m_intervalIndex;
  const bool keepCurrent = m_keepCurrent, prePost = m_prePost;
  ResetRangeControls();
  // The reset clears this flag for the longer ranges; putting it back keeps the saved choice in
  // the record.
  m_keepCurrent = keepCurrent;
  if (m_range == kChartIntraDay) {
    s.SetCheck(kKeepCurrent, keepCurrent ? plat::kBstChecked : plat::kBstUnchecked);
    s.SetCheck(kPrePost, prePost ? plat::kBstChecked : plat::kBstUnchecked);
    // An index outside 0 to 5 keeps the one-minute bars set by the reset. Index 4 selects "30" and
    // gives 30-minute bars.
    if (intervalIndex >= 0 && intervalIndex < 6) {
      m_intervalIndex = intervalIndex;
      s.SetCurSel(kInterval, intervalIndex);
      m_barMinutes = std::stoi(kQelChartIntervals[intervalIndex]);
    }
  } else {
    m_months = months;
    m_monthsEdit.SetValue(months);
  }
  m_prePost = prePost;
  ApplySettings();

  LayoutChart();
  Redraw();
  if (!m_symbol.empty())
    DoSubscribe();
  else
    s.SetTitle(Caption());
  SetTimer(kTimer, kTimerPeriodMs);
  return true;
}

// Reads one flag character at positions 0, 2 and 4: "1,1,0" switches on the trend and the average
// and leaves VWAP alone. Only an indicator that is off is toggled, since toggling one that is on
// would switch it off. A wrong separator ends the reading, and flags already taken stay.
void CQelChartEx::ReadIndicators() {
  const std::string text = dov::GetIniString(kSection, "Indicators", "1,1,0");
  for (size_t k = 0, at = 0; k < 3 && at < text.size(); ++k, at += 2) {
    if (text[at] == '1' && !IndicatorOn(static_cast<int>(k)))
      ToggleIndicator(static_cast<int>(k));
    if (at + 1 < text.size() && text[at + 1] != ',') {
      BugOutLog(2, kQelChartSource, __LINE__, "CQelChartEx::OnInitDialog Error parsing indicators");
      break;
    }
  }
}

// Brings the controls to the defaults of m_range, which must be a valid index: one-minute bars,
// and for Weekly 12 months. A longer range also loses "keep current", and its intraday controls
// are hidden. Callers that want saved values put them back afterwards.
void CQelChartEx::ResetRangeControls() {
  if (!HasSurface())
    return;
  plat::ControlSurface &s = Surface();
  const bool intraday = m_range == kChartIntraDay;
  s.SetText(kIntervalLabel, intraday ? "Minutes" : "Months");
  s.Enable(kMonths, !intraday);
  s.Show(kMonths, !intraday);
  m_monthsEdit.SetValue(kQelChartRangeMonths[m_range]);
  s.SetCurSel(kInterval, 0);
  m_barMinutes = 1;
  m_intervalIndex = 0;
  if (!intraday) {
    s.SetCheck(kKeepCurrent, plat::kBstUnchecked);
    m_keepCurrent = false;
  }
  for (const int id : {kKeepCurrent, kPrePost, kInterval})
    s.Show(id, intraday);
}

// The one way to a new request: it takes the symbol from the control, drops the old subscription,
// listens to the security, asks the feed and draws what is there. Empty and refused symbols leave
// early, before anything is requested or saved. Exceptions end in the log.
void CQelChartEx::DoSubscribe() {
  try {
    plat::ControlSurface &s = Surface();
    std::string typed = TrimmedCopy(s.GetText(kSymbol));
    if (typed.size() > static_cast<size_t>(kSymbolLimit))
      typed.resize(kSymbolLimit);
    m_symbol = typed;
    s.SetText(kSymbol, m_symbol);
    BugOutLog(4, kQelChartSource, __LINE__, "CQelChartEx::DoSubscribe('%s')", m_symbol.c_str());
    // Works on m_previousSymbol, the symbol of the last request, and so must run before that is
    // replaced below.
    Unsubscribe();
    ShowChart(m_data.LoadData());
    s.SetTitle(Caption());
    if (m_symbol.empty()) {
      // An empty previous symbol also stops the retries in OnTimer and makes the next Unsubscribe
      // do nothing.
      m_previousSymbol.clear();
      return;
    }
    // A symbol holding the list separators of the station's records is not
    // charted: it would split the saved record.
    if (m_symbol.find_first_of(",|") != std::string::npos) {
      BugOutLog(1, kQelChartSource, __LINE__, "CQelChartEx::DoSubscribe('%s') refused: ',' or '|' in the symbol",
                m_symbol.c_str());
      m_previousSymbol.clear();
      return;
    }
    // Registers under the window's handle and 0, the same pair Unsubscribe takes back. Without a
    // kit or securities the chart is still requested, just without price messages.
    if (Securities *securities = m_kit ? m_kit->GetSecurities() : nullptr)
      if (Security *security = securities->FindOrAdd(m_symbol, m_key.c_str(), kKindStock, false))
        security->Advise(GetSafeHwnd(), 0);
    const uint32_t mask = m_station.IsNasdaqSymbol(m_symbol) || m_symbol.find('-') != std::string::npos ? 2048 : 1024;
    if (m_range < kChartIntraDay || m_range > kChartMonthly)
      m_range = kChartIntraDay;
    int months = 0;
    if (m_range != kChartIntraDay) {
      const double typedMonths = m_monthsEdit.GetValue();
      // Months outside 0 to 36 count as 0 and fractions are cut off: 6.9 asks for 6, 40 for 0. An
      // intraday chart sends 0.
      months = typedMonths >= 0 && typedMonths <= 36 ? static_cast<int>(typedMonths) : 0;
    }
    ApplySettings();
    // Remembers the number sent, so that the edit is rewritten when Subscribe hands back a
    // different one.
    const int asked = months;
    // Kept for OnTimer, which repeats the request with the same mask.
    m_mask = mask;
    ChartFeed *feed = m_station.ChartDataFeed();
    // A service that is not connected yet refuses: asked again on the timer
    // until it answers, so a chart restored at the start fills once the
    // service is up.
    m_requestRefused = m_data.Subscribe(feed, m_symbol, mask, months) != 0 && feed != nullptr;
    // Starts the waiting time for the first retry.
    m_lastRequestTry = plat::GetSystemTimeAsFileTime();
    if (m_range != kChartIntraDay && months != asked)
      m_monthsEdit.SetValue(months);
    ShowChart(m_data.LoadData());
    // From now on CloseAll leaves the record in place.
    m_subscribedOnce = true;
    m_previousSymbol = m_symbol;
    // A new symbol goes into the combo box and the station's history; a known one is added to
    // neither again.
    if (std::find(m_symbols.begin(), m_symbols.end(), m_symbol) == m_symbols.end()) {
      m_symbols.push_back(m_symbol);
      s.AddString(kSymbol, m_symbol);
      m_station.AddToSymbolHistory(m_symbol);
    }
    s.SetSel(kSymbol, 0, -1);
    LayoutChart();
    if (!m_linkId.empty())
      m_station.FollowLinkedSymbol(m_linkId, m_symbol);
    UpdateQuoteLine();
    s.Invalidate();
    // Saved last, so the record holds the trimmed symbol that was really requested.
    SaveWindowRecord();
  } catch (const std::exception &) {
    BugOutLog(4, kQelChartSource, __LINE__, "CQelChartEx::DoSubscribe !!!Catch!!!");
  }
}

// Uses the previous symbol because m_symbol may already hold the new one. Does nothing before the
// first request.
void CQelChartEx::Unsubscribe() {
  if (m_previousSymbol.empty())
    return;
  m_data.Unsubscribe();
  if (Security *security = FindSecurity(m_previousSymbol))
    security->Unadvise(GetSafeHwnd(), 0);
}

// Goes through the symbol control, since DoSubscribe reads the symbol from there; setting m_symbol
// alone would have no effect.
void CQelChartEx::SetSymbol(const std::string &symbol) {
  if (!HasSurface())
    return;
  Surface().SetText(kSymbol, symbol);
  OnEnter();
}

void CQelChartEx::OnEnter() { DoSubscribe(); }

void CQelChartEx::OnSymbolPicked() {
  plat::ControlSurface &s = Surface();
  const int picked = s.GetCurSel(kSymbol);
  // A Windows combo box reports the change before its edit part shows the pick, so the text is set
  // here for DoSubscribe to read.
  if (picked >= 0)
    s.SetText(kSymbol, s.GetItemText(kSymbol, picked));
  OnEnter();
}

void CQelChartEx::OnRangeChange() {
  const int picked = Surface().GetCurSel(kRange);
  m_range = picked >= kChartIntraDay && picked <= kChartMonthly ? picked : kChartIntraDay;
  dov::WriteIniInt(kSection, "ComboRange", m_range);
  // Comes before DoSubscribe, which takes the months from the edit that this resets.
  ResetRangeControls();
  DoSubscribe();
}

void CQelChartEx::OnIntervalChange() {
  plat::ControlSurface &s = Surface();
  const int picked = s.GetCurSel(kInterval);
  if (picked < 0 || picked >= 6)
    return;
  m_barMinutes = std::stoi(s.GetItemText(kInterval, picked));
  m_intervalIndex = picked;
  DoSubscribe();
  // DoSubscribe saves as well, but not when it leaves early for an empty or refused symbol; this
  // keeps the interval in that case too.
  SaveWindowRecord();
}

// Subscribes first, as that may correct the number in the edit, and then keeps what the edit
// shows. A number outside 0 to 36 leaves m_months as it was. The second save is needed because the
// one in DoSubscribe still wrote the old months.
void CQelChartEx::OnMonthsKillFocus() {
  DoSubscribe();
  const double typed = m_monthsEdit.GetValue();
  m_months = m_range == kChartIntraDay ? 0 : typed >= 0 && typed <= 36 ? static_cast<int>(typed) : m_months;
  SaveWindowRecord();
}

void CQelChartEx::OnPrePost() {
  // Only stored here; DoSubscribe passes it on to the data through ApplySettings.
  m_prePost = Surface().GetCheck(kPrePost) == plat::kBstChecked;
  DoSubscribe();
  SaveWindowRecord();
}

void CQelChartEx::OnKeepCurrent() {
  m_keepCurrent = Surface().GetCheck(kKeepCurrent) == plat::kBstChecked;
  DoSubscribe();
  SaveWindowRecord();
}

void CQelChartEx::OnPin() {
  const bool on = Surface().GetCheck(kPin) == plat::kBstChecked;
  dov::WriteIniInt(kSection, "AlwaysOnTop", on ? 1 : 0);
  m_pin.SetPinned(on);
  Surface().SetTopMost(on);
}

// Changes the drawing only, so the model is drawn again without a new request.
void CQelChartEx::OnVerticalLegend() {
  const bool vertical = Surface().GetCheck(kVerticalLegend) == plat::kBstChecked;
  if (vertical == m_look.verticalTable)
    return;
  m_look.verticalTable = vertical;
  Redraw();
}

// The data holds the state, and the check boxes are set from it afterwards, so a menu pick and a
// click leave them equal. VWAP has no check box set here. The interval edit is shown only while
// the average is on.
void CQelChartEx::ToggleIndicator(int indicator) {
  if (indicator < kChartTrend || indicator > kChartVwap)
    return;
  m_data.ToggleIndicator(indicator);
  const bool on = IndicatorOn(indicator);
  if (HasSurface()) {
    plat::ControlSurface &s = Surface();
    if (indicator == kChartTrend)
      s.SetCheck(kTrend, on ? plat::kBstChecked : plat::kBstUnchecked);
    if (indicator == kChartSma) {
      s.SetCheck(kSma, on ? plat::kBstChecked : plat::kBstUnchecked);
      s.Show(kSmaInterval, on);
      s.SetText(kSmaInterval, std::to_string(m_data.Settings().smaInterval));
    }
  }
  ShowChart(m_data.LoadData());
}

void CQelChartEx::OnSmaIntervalKillFocus() {
  plat::ControlSurface &s = Surface();
  const int old = m_data.Settings().smaInterval;
  const dov::NumberOr<int32_t> typed =
      dov::ReadInt32InRange(s.GetText(kSmaInterval), "SMA interval", 1, kQelChartMaxSmaInterval);
  if (!typed) {
    BugOutLog(2, kQelChartSource, __LINE__, "CQelChartEx::OnKillFocusSMAInterval %s", typed.error().Describe().c_str());
    // Text that is no number from 1 to 1440 is replaced by the interval in force.
    s.SetText(kSmaInterval, std::to_string(old));
    return;
  }
  // Set before a new request, so the request is made with the new interval. Going from 5 to 20
  // subscribes again; going from 20 to 5 works with the data at hand.
  m_data.SetSmaInterval(*typed);
  // A longer average needs more history.
  if (*typed > old)
    DoSubscribe();
  ShowChart(m_data.LoadData());
}

void CQelChartEx::OnIndicatorMenu() {
  std::vector<plat::PopupMenuItem> items = {
      {.id = 1, .label = "Trend", .checked = IndicatorOn(kChartTrend)},
      {.id = 2, .label = "Simple Moving Average", .checked = IndicatorOn(kChartSma)},
      {.id = 3, .label = "VWAP", .checked = IndicatorOn(kChartVwap)},
  };
  const std::vector<plat::PopupMenuItem> menu = {{.id = 0, .label = "Indicators", .popup = std::move(items)}};
  const plat::Rect at = HasSurface() ? Surface().GetControlScreenRect(kChart) : plat::Rect{};
  const int picked = Services().menus().TrackPopupMenu(menu, at.left, at.top, GetSafeHwnd());
  // The menu ids are one above the indicator numbers, because 0 means nothing was picked: id 2 is
  // the average, indicator 1.
  if (picked > 0)
    ToggleIndicator(picked - 1);
}

void CQelChartEx::ShowCursorTable(int x) {
  if (!HasSurface() || !Surface().HasControl(kChart))
    return;
  const QelChartGeometry geometry = QelChartGeometryOf(m_model, Surface().GetControlRect(kChart).Width());
  const double at = geometry.AxisAt(x);
  // Written as a negation so that a position that is not a number is turned away too.
  if (!(at >= 0) || at >= static_cast<double>(m_model.PointCount()))
    return;
  // Kept in m_cells, so a later full Redraw shows the table for the same point.
  m_cells = QelChartCursorCells(m_model, static_cast<size_t>(at), m_range == kChartIntraDay, m_look.decimals);
  const std::vector<plat::DrawItem> cells =
      QelChartTableItems(m_look, m_cells, Surface().GetControlRect(kChart).Width());
  // The change goes into the stored drawing as well as to the control; updating just the table
  // items avoids building the whole chart at each mouse move.
  m_drawing.Apply(cells);
  Surface().UpdateDrawItems(kChart, cells);
}

void CQelChartEx::UpdateQuoteLine() {
  Security *security = FindSecurity(m_symbol);
  if (!security || !HasSurface())
    return;
  plat::ControlSurface &s = Surface();
  const int tick = security->GetTickDirection();
  // Also guards the index into the picture table; any other direction hides the picture.
  if (tick >= 0 && tick <= 2) {
    s.Show(kTick, true);
    s.SetImage(kTick, kQelChartTickPictures[tick]);
  } else {
    s.Show(kTick, false);
  }
  const double last = security->GetLast(), previous = security->GetPreviousClose();
  const double change = last == 0 || previous == 0 ? 0 : last - previous;
  // Blue for a rise, red for a fall, black for no change. A missing last price or previous close
  // counts as no change, as in the line's text.
  m_quoteLine.m_crText = change > 0 ? plat::Rgb(0, 0, 255) : change < 0 ? plat::Rgb(255, 0, 0) : plat::Rgb(0, 0, 0);
  m_quoteLine.SetText(QelChartQuoteLineText(*security));
}

void CQelChartEx::OnPriceChange() {
  const plat::FileTime now = plat::GetSystemTimeAsFileTime();
  // The time stamp belongs to the list and not to the window, so a refresh in one chart holds back
  // the others as well. A change 0.3 s after any chart's refresh is only marked and drawn by
  // OnTimer.
  if (now - m_open.m_lastQuoteRefresh <= kQelChartQuoteGap) {
    // Shown at the next timer tick, so the last change is never lost.
    m_quotePending = true;
    return;
  }
  m_open.m_lastQuoteRefresh = now;
  m_quotePending = false;
  UpdateQuoteLine();
}

void CQelChartEx::ShowChart(const ChartModel &model) {
  m_model = model;
  Redraw();
}

// Builds the full drawing from the model, the look and the last cursor cells, for the control's
// present size. Does nothing until the chart control exists.
void CQelChartEx::Redraw() {
  if (!HasSurface() || !Surface().HasControl(kChart))
    return;
  const plat::Rect rect = Surface().GetControlRect(kChart);
  m_drawing = DrawQelChart(m_model, m_look, rect.Width(), rect.Height(), m_cells);
  Surface().SetDrawList(kChart, m_drawing);
}

void CQelChartEx::LayoutChart() {
  if (!HasSurface() || !Surface().HasControl(kChart))
    return;
  plat::ControlSurface &s = Surface();
  const plat::Size client = s.GetClientSize();
  // Below the controls row, over the rest of the client area.
  int top = 0;
  for (const int id : {kSymbolGroup, kRangeGroup, kQuoteLine})
    top = std::max(top, s.GetControlRect(id).bottom);
  // The chart starts 4 below the lowest of the three controls and is at least 1 high: with bottoms
  // at 40, 40 and 60 it starts at 64, and a client height of 50 gives it a bottom of 65.
  top += 4;
  s.MoveControl(kChart, plat::Rect{0, top, client.cx, std::max(client.cy, top + 1)});
}

void CQelChartEx::OnSize(int type, int cx, int cy) {
  if (type != plat::kSizeMinimized)
    CSizingDialog::OnSize(type, cx, cy);
  LayoutChart();
  Redraw();
}

void CQelChartEx::OnTimer(uintptr_t) {
  const plat::FileTime now = plat::GetSystemTimeAsFileTime();
  if (m_data.TakePendingResubscribe()) {
    // The data's flag is handed over once, so it is kept here until the gap has passed; several
    // wishes within a second become one request.
    m_resubscribePending = true;
  }
  if (m_resubscribePending && now - m_lastResubscribe > kQelChartResubscribeGap) {
    m_lastResubscribe = now;
    m_resubscribePending = false;
    DoSubscribe();
  }
  if (m_requestRefused && !m_previousSymbol.empty() && now - m_lastRequestTry >= kQelChartRetryGap) {
    // Stamped before the attempt, so failed attempts are spaced out too.
    m_lastRequestTry = now;
    int months = m_range == kChartIntraDay ? 0 : m_months;
    if (m_range != kChartIntraDay && HasSurface()) {
      const double typed = m_monthsEdit.GetValue();
      months = typed >= 0 && typed <= 36 ? static_cast<int>(typed) : 0;
    }
    ApplySettings();
    // Asks the data directly and not through DoSubscribe, which would take up a symbol the user is
    // still typing. The last requested symbol is repeated with its mask.
    if (m_data.Subscribe(m_station.ChartDataFeed(), m_previousSymbol, m_mask, months) == 0) {
      m_requestRefused = false;
      BugOutLog(2, kQelChartSource, __LINE__, "CQelChartEx::OnTimer() '%s' requested again", m_previousSymbol.c_str());
    }
  }
  if (m_quotePending && now - m_open.m_lastQuoteRefresh > kQelChartQuoteGap) {
    m_open.m_lastQuoteRefresh = now;
    m_quotePending = false;
    UpdateQuoteLine();
  }
  if (!HasSurface())
    return;
  plat::WindowPlacement placement;
  // Compares the normal rectangle, so a moved or resized window is noticed here and the record is
  // written only when something changed.
  if (Surface().GetPlacement(placement) && placement.normal != m_normal) {
    m_normal = placement.normal;
    SaveWindowRecord();
  }
}

// Writes thirteen fields parted by commas, the ninth a fixed 0. An unlinked intraday chart of IBM
// with 15-minute bars and both flags on gives "10,20,500,400,IBM,,0,0,0,0,3,1,1". The symbol must
// not contain a comma, which DoSubscribe checks.
std::string CQelChartEx::FormatRecord() const {
  return fmt::sprintf("%ld,%ld,%ld,%ld,%s,%s,%u,%ld,%ld,%ld,%ld,%ld,%ld", static_cast<long>(m_normal.left),
                      static_cast<long>(m_normal.top), static_cast<long>(m_normal.right),
                      static_cast<long>(m_normal.bottom), m_symbol, m_linkId, static_cast<unsigned>(m_range), m_carried,
                      0L, static_cast<long>(m_months), static_cast<long>(m_intervalIndex), m_prePost ? 1L : 0L,
                      m_keepCurrent ? 1L : 0L);
}

void CQelChartEx::SaveWindowRecord() {
  if (m_key.empty())
    return;
  dov::WriteIniString(kSection, m_key, FormatRecord());
}

// Keys pressed with Alt arrive as system key messages. One that belongs to a hot key is sent on as
// its command, which reaches the handlers set in the constructor, and true keeps it from further
// handling.
bool CQelChartEx::PreTranslateMessage(const plat::KeyMessage &message) {
  if (message.message == kQelChartWmSysKeyDown)
    if (const int command = AltCommandOfHotKey(message.virtual_key)) {
      Dispatch(plat::kWmCommand, plat::MakeWParam(command, 0), 0);
      return true;
    }
  return CSizingDialog::PreTranslateMessage(message);
}

void CQelChartEx::CloseByUser() {
  m_closing = true;
  m_data.SetClosing(true);
  // Blanks the record so the chart does not come back. The timer is stopped below before the
  // window goes, as a tick could write the record again.
  dov::WriteIniString(kSection, m_key, "");
  // Needs the window's handle, so it runs before DestroyWindow.
  Unsubscribe();
  KillTimer(kTimer);
  DestroyWindow();
}

// These settings are shared by all charts, not part of a window's record, so the chart closed last
// decides them. The indicators are written in the form ReadIndicators expects.
void CQelChartEx::SaveChartSettings() {
  dov::WriteIniInt(kSection, "ShowTableAnnotation", m_look.showTable ? 1 : 0);
  dov::WriteIniInt(kSection, "VerticalTable", m_look.verticalTable ? 1 : 0);
  dov::WriteIniString(kSection, "Indicators",
                      fmt::sprintf("%d,%d,%d", IndicatorOn(kChartTrend) ? 1 : 0, IndicatorOn(kChartSma) ? 1 : 0,
                                   IndicatorOn(kChartVwap) ? 1 : 0));
  dov::WriteIniInt(kSection, "PlotMethod", m_look.plotMethod);
  if (m_look.plotMethod == 11)
    dov::WriteIniInt(kSection, "SpecificPlotMode", m_look.specificPlotMode);
}

void CQelChartEx::OnDestroy() {
  KillTimer(kTimer);
  // Saved here because both CloseByUser and CloseAll come through the window's destruction.
  SaveChartSettings();
  m_data.SetClosing(true);
  CSizingDialog::OnDestroy();
}

// Leaves the list before the base class runs, since that may delete this object; nothing of it may
// be touched after that call.
void CQelChartEx::PostNcDestroy() {
  m_closing = true;
  if (m_listed) {
    m_listed = false;
    m_open.Remove(this);
  }
  CSizingDialog::PostNcDestroy();
}

bool CQelChartEx::ChartControl::OnMouseMove(int x, int) {
  m_owner.ShowCursorTable(x);
  return false;
}

bool CQelChartEx::ChartControl::OnRButtonDown() {
  m_owner.OnIndicatorMenu();
  return true;
}

// ---- Opening by kind.

namespace {

// The layout's operations: the open windows (which save themselves as they
// close), and a chart reopened from its entry under its key.
WindowAnswer<std::vector<ChartEntry>> QelChartLayout(WindowContext &context, const LayoutRequest<ChartEntry> &request) {
  CQelChartExVector *open = context.Find<CQelChartExVector>();
  if (!open)
    return {};
  // Both requests only get the number of open charts, as the records are already in the settings.
  if (std::holds_alternative<LayoutOpenWindows>(request) || std::holds_alternative<LayoutSave>(request))
    return {.opened = true, .code = static_cast<int>(open->size())};
  const auto *saved = std::get_if<LayoutOpenEntry<ChartEntry>>(&request);
  if (!saved || !saved->entry.valid || saved->key.empty())
    return {};
  // Restore Layout closed the open charts before; a key still open keeps
  // its window.
  if (open->FindByKey(saved->key))
    return {.opened = true};
  return {.opened = open->OpenChart(QelChartSetupOf(saved->key, saved->entry)) != nullptr};
}

// A chart of the symbol.
WindowAnswer<> OpenQelChartKind(WindowContext &context, const std::string &symbol) {
  CQelChartExVector *open = context.Find<CQelChartExVector>();
  if (!open)
    return {};
  // Opens without a link id; the answer is false when the limit is reached or the window cannot be
  // created.
  return {.opened = open->AddChart("", TrimmedCopy(symbol)) != nullptr};
}

} // namespace

// Ties the kind to its open and layout functions. Both look up the chart list in the context,
// which is why it is named as needed here.
void RegisterQelChartWindow(WindowKinds &kinds) {
  kinds.Add(kQelChartKind, {.open = &OpenQelChartKind,
                            .needs = NeedsViews<CQelChartExVector>(),
                            .layout = LayoutRow(kChartLayout, &QelChartLayout)});
}

} // namespace qel
