// The option chain window's menus and analytics tools: the menu buttons
// with their checks and greyed items, the display and chain commands, the
// risk charts of the position account, the calculator and the modal
// dialogs of the analytics inputs, the link to the account's positions, the
// underlying's dividends and the implied volatilities of the chain's quotes.
#include <fmt/printf.h>

#include <cmath>
#include <utility>

#include "app/positions/options/OptionPositions.h"
#include "app/trading/windows/OptionOrder.h"
#include "app/trading/windows/OptionPointNClick.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberText.h"
#include "libdov/text/OleDate.h"
#include "platform/core/Clock.h"

namespace qel {

namespace {

// Builds the option chain window's popup menus from the current setup and range, and binds the
// picked commands to the display switches, risk charts, calculator and inputs dialogs. A picked
// item comes back as a command message, so menu picks run through the handlers bound in
// BindMenuCommands. Charts, dividend text and volatility cells read the analytics store through
// version counters: a stored count is compared with the store's, and work is redone when the
// store's is higher. Timer-driven work and redraws share the dividend count and state, the last
// volatility check and the per-series volatility caches. Many paths first test for a missing
// store, tools object or drawing surface, since the window can run without them.
constexpr const char *kOptionPointNClickToolsSource = "app\\trading\\windows\\OptionPointNClickTools";
constexpr size_t kOptionPointNClickShownDividends = 4;
// Times here are in file time units of 100 nanoseconds, so one second is 10,000,000 of them.
constexpr int64_t kOptionPointNClickOneSecond = 10'000'000;

// The Range menu's commands and the number of strikes each keeps; -1 all.
struct OptionPointNClickRangeCommand {
  int id;
  int strikes;
  const char *label;
};
// Both range tables must hold exactly nine rows, because OptionPointNClickRangeItems takes a
// reference to an array of nine; another row needs the size changed there too. The same rows give
// the menu items and the command bindings, so a row's id and strike count cannot drift apart
// between the two.
constexpr OptionPointNClickRangeCommand kOptionPointNClickRangeUp[] = {
    {20137, 1, "&1"},   {20138, 2, "&2"},  {20139, 3, "&3"},  {20140, 4, "&4"},   {20068, 5, "&5"},
    {20313, 10, "1&0"}, {21060, 15, "15"}, {21061, 20, "20"}, {20069, -1, "&All"}};
constexpr OptionPointNClickRangeCommand kOptionPointNClickRangeDown[] = {
    {20070, 1, "&1"},   {20071, 2, "&2"},  {20072, 3, "&3"},  {20073, 4, "&4"},   {20074, 5, "&5"},
    {20314, 10, "1&0"}, {21058, 15, "15"}, {21059, 20, "20"}, {20075, -1, "&All"}};

// A range other than the menu's numbers shows as All.
std::vector<plat::PopupMenuItem> OptionPointNClickRangeItems(const OptionPointNClickRangeCommand (&commands)[9],
                                                             int range) {
  // The first pass has to finish before an item is built, since All may be checked only when no
  // row matches. A range of 10 checks the 10 item; a range of 7 matches no row and checks All,
  // though the model keeps its 7.
  bool listed = false;
  for (const OptionPointNClickRangeCommand &command : commands)
    listed = listed || command.strikes == range;
  std::vector<plat::PopupMenuItem> items;
  for (const OptionPointNClickRangeCommand &command : commands)
    items.push_back({.id = command.id,
                     .label = command.label,
                     .checked = listed ? command.strikes == range : command.strikes == -1});
  return items;
}

// The record's dated slots; the text keeps those above 0.
std::vector<OptionPointNClickDividend> OptionPointNClickDividendsOf(const C_Dividends &record) {
  std::vector<OptionPointNClickDividend> dividends;
  for (const C_Dividends::Slot &slot : record.m_slots) {
    plat::SystemTime date{};
    // Empty slots have a date of 0 and are dropped, as are dates that cannot be turned into a
    // calendar date. Amounts are not looked at here, so a dated slot with amount 0 still gets into
    // the list.
    if (slot.date > 0 && dov::CalendarFromOleDate(slot.date, date))
      dividends.push_back({.month = date.wMonth, .day = date.wDay, .year = date.wYear, .amount = slot.amount});
  }
  return dividends;
}

// Uses the same test as FormatOptionChainDividends, so it returns false exactly when that text
// says there are no dividends. The two conditions must be changed together, or m_dividendState
// would disagree with what is on screen.
bool OptionPointNClickAnyDividend(const std::vector<OptionPointNClickDividend> &dividends) {
  for (const OptionPointNClickDividend &d : dividends)
    if (d.month != 0 && d.amount > 0)
      return true;
  return false;
}

// The tolerance absorbs binary rounding of the product. 0.25 gives 25 hundredths and is whole, so
// it prints as 0.25; 0.125 gives 12.5, which is half a cent off, and prints as 0.125000.
bool OptionPointNClickWholeCents(double value) {
  const double hundredths = value * 100;
  return std::fabs(hundredths - std::round(hundredths)) < 0.00005;
}

// The quote of a volatility cell: (call bid, call ask, put bid, put ask).
int OptionPointNClickVolatilitySlot(int column) {
  // Slots 0 and 1 are the call's and 2 and 3 the put's; VolatilityCellText relies on that order to
  // tell call from put and to index its quotes. Other columns give -1 and end up as an empty cell.
  switch (column) {
  case 5:
    return 0;
  case 6:
    return 1;
  case 18:
    return 2;
  case 19:
    return 3;
  default:
    return -1;
  }
}

} // namespace

std::string FormatOptionChainDividends(const std::vector<OptionPointNClickDividend> &dividends) {
  std::string text;
  size_t shown = 0;
  for (const OptionPointNClickDividend &d : dividends) {
    // Skipped entries do not count towards the limit of four. With six payable dividends the first
    // four in record order are shown, whatever their dates. The negated comparison also drops an
    // amount that is not a number.
    if (d.month == 0 || !(d.amount > 0) || shown == kOptionPointNClickShownDividends)
      continue;
    const std::string amount =
        OptionPointNClickWholeCents(d.amount) ? fmt::sprintf("%0.2lf", d.amount) : fmt::sprintf("%lf", d.amount);
    text += (shown == 0 ? "Dividends:\n" : ", ") + fmt::sprintf("%02u/%02u/%04u %s", d.month, d.day, d.year, amount);
    ++shown;
  }
  return shown == 0 ? "\nNo Dividends For Stock" : text;
}

// A quote without a result has volatility 0 and delta 0 and reads "- / -". Delta is tested against
// 0 rather than for being positive, because a put's delta is negative and must still show.
std::string FormatOptionChainVolatilityCell(double volatility, double delta) {
  const std::string first = volatility > 0 ? dov::FormatMoney2(volatility, true) : "-";
  const std::string second = delta != 0 ? dov::FormatMoney2(delta, false) : "-";
  return first + " / " + second;
}

// ---- The risk charts' source.

std::string OptionPointNClickCharts::ChartUnderlying() { return m_window.SubscribedSymbol(); }

std::string OptionPointNClickCharts::ChartOptionCustomer() { return m_window.PositionAccount(); }

double OptionPointNClickCharts::ChartModelPrice() { return m_window.Model().UnderlyingPrice(); }

C_Dividends *OptionPointNClickCharts::ChartDividends() {
  OptionPointNClickAnalytics *analytics = m_window.AnalyticsView();
  return analytics && !ChartUnderlying().empty() ? analytics->Dividends(ChartUnderlying()) : nullptr;
}

double OptionPointNClickCharts::ChartPositionValueAt(double price, double volatilityShift, int32_t dayOffset,
                                                     double &delta) {
  // Cleared before the early return, so a caller that ignores the returned 0 does not read a delta
  // left from an earlier point.
  delta = 0;
  OptionPointNClickAnalytics *analytics = m_window.AnalyticsView();
  if (!analytics || !m_window.PositionsLinked() || !(price > 0))
    return 0;
  return analytics->PositionValueAt(ChartOptionCustomer(), ChartUnderlying(), price, volatilityShift, dayOffset, delta);
}

// Posting instead of calling lets the message loop run between steps, so the window keeps
// responding while the curves are computed. The handler bound in BindMenuCommands runs the next
// step.
void OptionPointNClickCharts::PostChartStep() { m_window.PostMessage(kChartStepMessage); }

void OptionPointNClickCharts::RefreshForCharts() { m_window.UpdatePositionAnalytics(true, true); }

// ---- The window's menus and tools.

void COptionPointNClick::BindMenuCommands() {
  // The loop variable is captured by value, since the handlers run long after the loop has ended.
  for (const int button : {kMenuSettings, kMenuRange, kMenuRiskCharts, kMenuAlerts, kMenuTools, kMenuStockRates})
    OnCommand(button, [this, button] { OnMenuButton(button); });
  OnCommand(kCmdSettingsBest, [this] { SetBestDisplay(true); });
  // All switches between all the exchanges and the best ones.
  OnCommand(kCmdSettingsAll, [this] { SetBestDisplay(!m_setup.best); });
  OnCommand(kCmdSettingsLast, [this] { SetShowLast(!m_setup.last); });
  OnCommand(kCmdSortByMonth, [this] { SetSortOrder(OptionChainSort::kByMonth); });
  OnCommand(kCmdSortByStrike, [this] { SetSortOrder(OptionChainSort::kByStrike); });
  // Each command changes one side only. The other side is read from the model when the command
  // runs, not when it is bound, so a later change to it is kept.
  for (const OptionPointNClickRangeCommand &command : kOptionPointNClickRangeUp)
    OnCommand(command.id, [this, strikes = command.strikes] { SetRange(strikes, m_model->Settings().rangeDown); });
  for (const OptionPointNClickRangeCommand &command : kOptionPointNClickRangeDown)
    OnCommand(command.id, [this, strikes = command.strikes] { SetRange(m_model->Settings().rangeUp, strikes); });
  OnCommand(kCmdProfitLoss, [this] { OnProfitLoss(); });
  OnCommand(kCmdCalculator, [this] { OnCalculator(); });
  for (const int id : {kCmdInterestRates, kCmdDividends, kCmdStockRates})
    OnCommand(id, [this, id] { OnInputsDialog(id); });
  OnMessage(kChartStepMessage, [this](plat::WParam, plat::LParam) {
    m_charts.computation.ComputeChartData(false);
    return plat::LResult{0};
  });
  // The callback holds a bare pointer to this window, so the chain source must not ask for cells
  // after the window is gone.
  m_chainSource->SetVolatilityCells(
      [this](const OptionChainRow &row, int column) { return VolatilityCellText(row, column); });
}

// Built anew for every opening, so checks and greyed items follow the setup at that moment and
// need no updating elsewhere.
std::vector<plat::PopupMenuItem> COptionPointNClick::Menu(int button) const {
  const OptionChainColumnSet &c = m_setup.columns;
  switch (button) {
  case kMenuSettings:
    return {
        {.id = kCmdSettingsBest, .label = "&Best", .checked = m_setup.best},
        {.id = kCmdSettingsAll, .label = "&All", .checked = !m_setup.best},
        {.id = kCmdSettingsLast, .label = "&Last", .checked = m_setup.last},
        {.id = 0, .label = ""},
        {.id = kCmdSortByMonth, .label = "Sort by &Month", .checked = m_setup.sort == OptionChainSort::kByMonth},
        {.id = kCmdSortByStrike, .label = "Sort by &Strike", .checked = m_setup.sort == OptionChainSort::kByStrike},
        {.id = 0, .label = ""},
        {.id = kCmdImpliedVolAndDelta, .label = "Implied Volatility and Delta", .checked = c.impliedVolAndDelta},
        {.id = kCmdOpenInterest, .label = "Open Interest", .checked = c.openInterest},
        {.id = kCmdVolume, .label = "Volume", .checked = c.volume},
        // The positions are the ticket's account's: not offered without it.
        {.id = kCmdPosition, .label = "Position", .grayed = !m_embedNewOrder, .checked = c.position},
        {.id = kCmdVolTheoPriceDelta,
         .label = "Volatility, Theoretical Price and Delta",
         .checked = c.volTheoPriceDelta},
        {.id = kCmdPositionSummary,
         .label = "Position Summary",
         .grayed = !m_embedNewOrder,
         .checked = m_setup.positionSummary},
        {.id = kCmdConvRevPrice, .label = "Rev / Conv Price", .checked = c.conversionPrice},
        {.id = kCmdConvRevSize, .label = "Rev / Conv Size", .grayed = !c.conversionPrice, .checked = c.conversionSize},
    };
  case kMenuRange:
    return {{.id = 0,
             .label = "Up",
             .popup = OptionPointNClickRangeItems(kOptionPointNClickRangeUp, m_model->Settings().rangeUp)},
            {.id = 0,
             .label = "Down",
             .popup = OptionPointNClickRangeItems(kOptionPointNClickRangeDown, m_model->Settings().rangeDown)}};
  case kMenuRiskCharts:
    return {{.id = kCmdProfitLoss, .label = "Profit/Loss"}};
  case kMenuAlerts:
    return {{.id = kCmdPriceAlertsManager, .label = "Price Alerts Manager"},
            {.id = kCmdCreateAlert, .label = "Create / Modify"},
            {.id = kCmdDeleteAlert, .label = "Delete"}};
  case kMenuTools:
    return {{.id = kCmdCalculator, .label = "Calculator"},
            {.id = kCmdInterestRates, .label = "Interest Rates"},
            {.id = kCmdDividends, .label = "Dividends and Default Volatility"}};
  case kMenuStockRates:
    return {{.id = kCmdStockRates, .label = "Stock Rates"}};
  default:
    return {};
  }
}

void COptionPointNClick::OnMenuButton(int button) {
  if (!HasSurface())
    return;
  const std::vector<plat::PopupMenuItem> menu = Menu(button);
  const int picked =
      Services().menus().TrackPopupMenuBelow(menu, Surface().GetControlScreenRect(button), GetSafeHwnd());
  // A pick of 0 means the menu was closed without a choice. Commands therefore need ids other than
  // 0, which is the id the empty-label entries and the submenu headings carry.
  if (picked != 0)
    Dispatch(plat::kWmCommand, plat::MakeWParam(picked, 0), 0);
}

// Runs the work a display needs when it is switched on; switching off does not belong here.
// RedoPositionDisplays calls it again for displays that are already on.
void COptionPointNClick::OnDisplaySwitchedOn(int command) {
  switch (command) {
  case kCmdImpliedVolAndDelta:
    // The volatilities need the analytics' inputs: without a rate the
    // trader is asked for the interest rates first.
    if (m_analytics) {
      // The checkpoints are loaded before the rate is asked for, so the dialog opens only if there
      // is still no positive rate after the load.
      m_analytics->LoadCheckpoints();
      if (!m_analytics->HasPositiveInterestRate())
        OnInputsDialog(kCmdInterestRates);
    }
    break;
  case kCmdPosition:
  case kCmdVolTheoPriceDelta:
    BindPositions();
    break;
  case kCmdPositionSummary:
    // RefreshDividends writes the text only while m_setup.positionSummary is set, so the setup
    // must be switched before this is called.
    if (!m_subscribed.empty())
      RefreshDividends();
    // The summary rebuilds over the next works whatever was bound.
    BindPositions();
    m_forcedRefresh = true;
    m_forcedRefreshTicks = kForcedRefreshTicks;
    break;
  default:
    break;
  }
}

// With neither the summary nor the position column on, it returns before the layout and the
// settings are touched.
void COptionPointNClick::RedoPositionDisplays() {
  // The summary's own step links the positions too.
  if (m_setup.positionSummary)
    OnDisplaySwitchedOn(kCmdPositionSummary);
  else if (m_setup.columns.position)
    OnDisplaySwitchedOn(kCmdPosition);
  else
    return;
  RelayOut();
  SaveWindowSettings();
}

// Starts the dividend display over for the current underlying. m_dividendCount holds the record
// version last taken, and m_dividendState becomes 1 when the text was shown without a payable
// dividend, which makes ShowDividends ask the quote.
void COptionPointNClick::RefreshDividends() {
  m_dividendCount = 0;
  m_dividendState = 0;
  C_Dividends *record = m_analytics && !m_subscribed.empty() ? m_analytics->Dividends(m_subscribed) : nullptr;
  if (!record)
    return;
  // Noted before the volatility is taken, so if that call raises the version, ShowDividends still
  // sees the record as newer. This and the default volatility are handled even while the summary
  // is hidden.
  m_dividendCount = record->m_version;
  if (!(record->m_defaultVolatility > 0))
    m_analytics->TakeUnderlyingVolatility(m_subscribed);
  if (!m_setup.positionSummary || !HasSurface())
    return;
  const std::vector<OptionPointNClickDividend> dividends = OptionPointNClickDividendsOf(*record);
  if (!OptionPointNClickAnyDividend(dividends))
    m_dividendState = 1;
  Surface().SetText(kDividends, FormatOptionChainDividends(dividends));
  Surface().Show(kDividends, m_embedNewOrder);
}

// Redraws the text for one of two reasons: no dividend was found and the stock now has a last
// price, or the record's version has passed the one last shown. With a count of 7, version 7
// returns and version 8 redraws.
void COptionPointNClick::ShowDividends() {
  C_Dividends *record = m_analytics && !m_subscribed.empty() ? m_analytics->Dividends(m_subscribed) : nullptr;
  if (!record || !HasSurface())
    return;
  // The quote projects a stock's dividends only once it trades: until then
  // a stock shown without any asks again.
  if (m_dividendState >= 1 && m_dividendState <= 9 && m_view.ChainFeed().ReadUnderlyingQuote(m_subscribed).last > 0) {
    // When the quote projects nothing, the stored record is shown again and the state stays as it
    // was, so the next call asks once more.
    if (C_Dividends *projected = m_analytics->DividendsFromQuote(m_subscribed))
      record = projected;
  } else if (m_dividendCount >= record->m_version) {
    return;
  }
  m_dividendCount = record->m_version;
  const std::vector<OptionPointNClickDividend> dividends = OptionPointNClickDividendsOf(*record);
  // Finding a payable dividend ends the asking; from then on only a higher version redraws the
  // text.
  if (OptionPointNClickAnyDividend(dividends))
    m_dividendState = 0;
  Surface().SetText(kDividends, FormatOptionChainDividends(dividends));
}

void COptionPointNClick::OnProfitLoss() {
  if (m_charts.computation.Charts())
    return;
  OptionChartsOpener *opener = m_tools ? m_tools->Charts() : nullptr;
  if (!opener)
    return;
  // Reached only once an opener is known, so positions are not bound for a chart that cannot open.
  // Binding comes before opening because ChartPositionValueAt returns 0 until the positions are
  // linked.
  BindPositions(kForcedRefreshTicks, true);
  m_lastRiskChart = static_cast<int64_t>(plat::GetSystemTimeAsFileTime());
  m_charts.computation.OpenCharts(*opener);
}

void COptionPointNClick::OnCalculator() {
  if (!m_tools)
    return;
  const C_Dividends *record = m_analytics && !m_subscribed.empty() ? m_analytics->Dividends(m_subscribed) : nullptr;
  // Without a store, a subscribed underlying or a record, the calculator is opened with volatility
  // 0.
  const double volatility = record ? record->m_defaultVolatility : 0;
  if (!m_tools->OpenCalculator(CalculatorOpener(), m_subscribed, m_model->UnderlyingPrice(), volatility))
    BugOutLog(3, kOptionPointNClickToolsSource, __LINE__, "COptionPointNClick::OnCalculator(%s) no calculator opened",
              m_subscribed.c_str());
}

// The calculators are kept by opener: the chain's keys are apart from the
// analytics windows' keys of the same names.
std::string COptionPointNClick::CalculatorOpener() const { return std::string(kSection) + " " + m_setup.key; }

// Serves both the Tools and Stock Rates menus and the rate prompt in OnDisplaySwitchedOn. A
// command other than the three runs nothing and is logged like a dialog that did not open.
void COptionPointNClick::OnInputsDialog(int command) {
  if (!m_tools)
    return;
  bool ran = false;
  if (command == kCmdInterestRates)
    ran = m_tools->RunInterestRates();
  else if (command == kCmdDividends)
    ran = m_tools->RunDividends(m_subscribed);
  else if (command == kCmdStockRates)
    ran = m_tools->RunStockRates();
  // The store marks the windows that follow positions changed, which their
  // next timer work takes up; the volatility cells follow the inputs'
  // version on their own.
  if (!ran)
    BugOutLog(3, kOptionPointNClickToolsSource, __LINE__, "COptionPointNClick::OnInputsDialog(%d) no dialog ran",
              command);
}

bool COptionPointNClick::TakeAnalyticsChange(int64_t now) {
  // Taken first and regardless of the store, so position changes are picked up even in a window
  // without analytics.
  bool changed = TakePositionChanges();
  if (!m_analytics)
    return changed;
  // Limits the version check to about once a second, however often the timer calls. A change
  // within that second is not lost, because the stored count still lags behind at the next check.
  if (m_setup.columns.impliedVolAndDelta && now - m_lastImpliedVolCheck > kOptionPointNClickOneSecond) {
    m_lastImpliedVolCheck = now;
    // Without a subscribed underlying the version is 0, which can never exceed the unsigned count,
    // so nothing is reported as changed.
    const uint32_t version = m_subscribed.empty() ? 0 : m_analytics->InputsVersion(m_subscribed);
    if (version > m_impliedVolCount) {
      // Once per new version: the cells work theirs out when redrawn.
      m_impliedVolCount = version;
      changed = true;
    }
  }
  return changed;
}

void COptionPointNClick::CloseCompanions() {
  m_charts.computation.CloseCharts();
  if (m_tools)
    m_tools->CloseCalculator(CalculatorOpener());
}

// Gives the text of one volatility cell, asking the model only when the cached result is out of
// date. Column 18, for example, is slot 2: the put's bid, kept in the third cache of the row's
// series.
std::string COptionPointNClick::VolatilityCellText(const OptionChainRow &row, int column) {
  const int slot = OptionPointNClickVolatilitySlot(column);
  if (slot < 0 || !m_analytics)
    return {};
  const bool call = slot < 2;
  const double quotes[] = {row.callBid, row.callAsk, row.putBid, row.putAsk};
  const double quote = quotes[slot];
  // The first access creates the series' four caches with known false, which forces a first
  // calculation. The reference stays valid if the map grows, but not if the entry is erased, so
  // nothing called below may clear the caches.
  OptionChainVolatilityCache &cache = m_volatilityCaches[row.series][static_cast<size_t>(slot)];
  const uint32_t version = m_analytics->InputsVersion(row.underlying);
  // Prices are compared with a small tolerance so that rounding noise does not start a new
  // calculation. A bid going from 1.25 to 1.30 does; repainting with the same quote, underlying
  // price and version reuses the result.
  if (!cache.known || version > cache.version || std::fabs(row.underlyingPrice - cache.underlyingPrice) > 0.0000001 ||
      std::fabs(quote - cache.quote) > 0.0000001) {
    // Cleared first because the model is not called for a quote of 0 or less, and the old delta
    // would otherwise stay beside a dash. That empty result is cached too, so a missing quote
    // costs nothing on later redraws.
    cache.delta = 0;
    cache.volatility = quote > 0 ? m_analytics->ImpliedVolatility(row, call, quote, cache.delta) : 0;
    cache.version = version;
    cache.underlyingPrice = row.underlyingPrice;
    cache.quote = quote;
    cache.known = true;
  }
  return FormatOptionChainVolatilityCell(cache.volatility, cache.delta);
}

} // namespace qel
