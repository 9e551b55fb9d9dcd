/*
 * Shows the option positions of one customer pair in one underlying as a grid of series with
 * theoretical values, deltas and totals, and keeps up to ten such windows in a list. A choice of
 * customer or underlying ends in ChooseCustomerPositions, which finds the position entries; quote
 * messages and edits mostly raise flags, and the one-second timer step turns those into a Refresh.
 * Refresh builds the rows, recalculates them at the model price and updates grid, totals and
 * charts. Subscriptions are made when an underlying is applied and given back before the next one
 * or before the window is destroyed. Each window writes its layout line under its own key, from
 * which the layout restore reopens it at the next start.
 */
#include "app/positions/windows/OptionPositionAnalyticsDlg.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <optional>
#include <utility>

#include "app/foundation/SettingsTable.h"
#include "app/foundation/SymbolUtil.h"
#include "app/foundation/TextUtil.h"
#include "app/foundation/windows/WindowList.h"
#include "app/marketdata/securities/Security.h"
#include "app/positions/options/OptionPositions.h"
#include "app/positions/options/OptionVolatilityHistory.h"
#include "app/positions/windows/OptionAnalyticsChoice.h"
#include "app/ui/context/WindowKinds.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NewYorkTime.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"
#include "libdov/text/OleDate.h"
#include "platform/ui/controls/DrawList.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {
namespace {

const char *const kOptionAnalyticsDlgSource = "OptionPositionAnalyticsDlg";

constexpr NumberSettingRow kOptionAnalyticsGridColorRow = NumberRow("PLWindow", "PLColor", "14811135", 0, 0xFFFFFF);
constexpr NumberSettingRow kOptionAnalyticsOnTopRow = FlagRow(kOptionPositionAnalyticsKind, "AlwaysOnTop", "0");
// Despite its key this number limits how many of these windows may be open;
// GetMaxOptionPositionAnalyticsWindows cuts it at ten.
constexpr NumberSettingRow kOptionAnalyticsExpireRow =
    NumberRow(kOptionPositionAnalyticsKind, "Expire", "5", INT32_MIN, INT32_MAX);
// The windows' layout lines, keyed "Window%ld".
constexpr TextSettingRow kOptionAnalyticsLineRow = TextRow(kOptionPositionAnalyticsKind, "");

constexpr int kOptionAnalyticsMaxWindows = 10;
constexpr plat::FileTime kOptionAnalyticsStep = plat::kFileTimePerSecond;
// The least time between two quote lines drawn at once, measured over all windows of the list
// together. Quotes that come sooner wait for the timer step.
constexpr plat::FileTime kOptionAnalyticsQuoteGap = plat::kFileTimePerSecond / 2;
constexpr plat::FileTime kOptionAnalyticsChartGap = 15 * plat::kFileTimePerSecond;
constexpr size_t kOptionAnalyticsQuoteLineMax = 511;

std::string OptionAnalyticsSlotKey(int n) { return "Window" + std::to_string(n); }

plat::FileTime OptionAnalyticsNow() { return dov::GetLocalNewYorkFileTime(); }

std::string OptionAnalyticsDividendAmount(double amount) {
  // Whole cents are shown with two decimals and finer amounts with six: 0.25 gives 25 cents and
  // "0.25", while 0.125 gives 12.5 cents and "0.125000".
  const double cents = amount * 100;
  char text[64];
  std::snprintf(text, sizeof text, cents == std::floor(cents) ? "%0.2lf" : "%lf", amount);
  return text;
}

} // namespace

// ---- the grid

COptionPositionAnalyticsDlg::GridSource::GridSource(COptionPositionAnalyticsDlg &owner) : m_owner(owner) {
  using plat::ColumnAlign;
  // The order of the columns is a contract: CellText switches on these indexes, the edits use 0, 1
  // and 5, and OnSize has one width share for each. A column added or moved here has to be changed
  // in those places too.
  m_columns = {{.title = "Volatility", .width = 45, .align = ColumnAlign::kLeft},
               {.title = "Call Position", .width = 60, .align = ColumnAlign::kRight},
               {.title = "Theo Value", .width = 110, .align = ColumnAlign::kRight},
               {.title = "Delta", .width = 60, .align = ColumnAlign::kRight},
               {.title = "Series", .width = 130, .align = ColumnAlign::kCenter},
               {.title = "Put Position", .width = 60, .align = ColumnAlign::kRight},
               {.title = "Theo Value", .width = 110, .align = ColumnAlign::kRight},
               {.title = "Delta", .width = 60, .align = ColumnAlign::kRight}};
}

// Without entries the count is zero whatever the series still holds. The cell methods and the
// edits check their row against this count, so they then refuse every row instead of following row
// pointers.
int COptionPositionAnalyticsDlg::GridSource::RowCount() const {
  return m_owner.m_entries ? static_cast<int>(m_owner.m_series.Rows().size()) : 0;
}

std::string COptionPositionAnalyticsDlg::GridSource::CellText(int row, int column) const {
  if (row < 0 || row >= RowCount())
    return {};
  return m_owner.CellText(*m_owner.m_series.Rows()[static_cast<size_t>(row)], column);
}

plat::CellLook COptionPositionAnalyticsDlg::GridSource::CellLookOf(int row, int /*column*/) const {
  plat::CellLook look;
  if (row >= 0 && row < RowCount())
    look.back = m_owner.m_series.Rows()[static_cast<size_t>(row)]->m_color;
  return look;
}

plat::ListSource::CellEditor COptionPositionAnalyticsDlg::GridSource::CellEditorOf(int /*row*/, int column) const {
  // The volatility is edited in place; the positions through their own edit.
  if (column == 0)
    return {CellEditor::Kind::kEdit, "0123456789.-", 63};
  return {};
}

void COptionPositionAnalyticsDlg::GridSource::OnCellEditEnd(int row, int column, const std::string &text,
                                                            bool cancelled) {
  if (column == 0 && !cancelled)
    m_owner.OnVolatilityEdited(row, text);
}

void COptionPositionAnalyticsDlg::GridSource::OnRowDoubleClick(int row, int column, bool /*onExpander*/) {
  m_owner.OnGridDoubleClick(row, column);
}

// Called from each OnSize, so the header is told only if a width really differs. Widths beyond the
// number of columns are ignored, and columns without a new width keep theirs.
void COptionPositionAnalyticsDlg::GridSource::SetWidths(const std::vector<int> &widths) {
  bool changed = false;
  for (size_t i = 0; i < widths.size() && i < m_columns.size(); ++i)
    if (m_columns[i].width != widths[i]) {
      m_columns[i].width = widths[i];
      changed = true;
    }
  if (changed)
    NotifyHeaderChanged();
}

std::string COptionPositionAnalyticsDlg::CellText(const CPositionEntry &row, int column) const {
  switch (column) {
  case 0: {
    std::string text = dov::FormatMoney2(row.m_volatility, true);
    if (row.m_star && text.size() < 63)
      text += "*";
    return text;
  }
  case 1:
    return dov::FormatWholeNumber(row.m_callContracts, true);
  case 2:
    return dov::FormatMoney2(row.m_callValue, true);
  case 3:
    // The entry holds the delta multiplied by the contract size of 100, so 5000 is shown as 50;
    // the put column does the same.
    return dov::FormatMoney2(row.m_callDelta / 100, false);
  case 4:
    return row.m_longDescription.empty() ? row.m_shortDescription : row.m_longDescription;
  case 5:
    return dov::FormatWholeNumber(row.m_putContracts, true);
  case 6:
    return dov::FormatMoney2(row.m_putValue, true);
  case 7:
    return dov::FormatMoney2(row.m_putDelta / 100, false);
  default:
    return {};
  }
}

// ---- the window

COptionPositionAnalyticsDlg::COptionPositionAnalyticsDlg(plat::WindowServices &services, Links links, std::string key,
                                                         const AnalyticsEntry &entry)
    : CSizingDialog(services, Template()), m_links(links), m_key(std::move(key)), m_initialUnderlying(entry.symbol),
      m_initialOptionCustomer(entry.account), m_initialEquityCustomer(entry.secondAccount), m_normal(entry.pos) {
  // Saved values are brought into range here: a sort mode other than by month becomes by strike,
  // and a range outside 1 to 5 becomes -1, which stands for all strikes. A saved range of 3 stays
  // 3, while 0 or 9 gives -1.
  m_series.m_sortMode =
      static_cast<uint8_t>(entry.field5 == OptionAnalyticsSeries::kSortByMonth ? OptionAnalyticsSeries::kSortByMonth
                                                                               : OptionAnalyticsSeries::kSortByStrike);
  m_series.m_upRange = static_cast<int16_t>(entry.field8 >= 1 && entry.field8 <= 5 ? entry.field8 : -1);
  m_series.m_downRange = static_cast<int16_t>(entry.field9 >= 1 && entry.field9 <= 5 ? entry.field9 : -1);
  // A position that is not complete becomes four zeros, which OnInitDialog takes as no saved
  // placement, leaving the window where it was created.
  if (!m_normal.Complete())
    m_normal = {0, 0, 0, 0};
  if (COptionPositions *store = m_links.station.AnalyticsStore())
    store->EnsureLoaded();
  // Both clocks start at the time of construction, so the first timer step comes after one second
  // and the first timed chart computation not before fifteen.
  m_lastStep = m_lastChart = OptionAnalyticsNow();
  BindHandlers();
}

// Covers a window that is deleted without passing through PostNcDestroy, which otherwise has
// already left the list and cleared the link.
COptionPositionAnalyticsDlg::~COptionPositionAnalyticsDlg() {
  if (m_links.list)
    m_links.list->Remove(this);
}

void COptionPositionAnalyticsDlg::BindHandlers() {
  OnMessage(kMsgSecurityChanged, [this](plat::WParam, plat::LParam) {
    OnQuoteChanged();
    return plat::LResult{0};
  });
  OnMessage(kMsgSecurityChangedPnc, [this](plat::WParam, plat::LParam) {
    // Only noted here; the next timer step gathers the rows again. A burst of option quotes thus
    // costs one refresh a second and not one for each message.
    m_pncChanged = true;
    return plat::LResult{0};
  });
  // The chart portions belong to the risk charts' computation; without one
  // under way the message is spent here.
  OnMessage(kMsgContinueChart, [this](plat::WParam, plat::LParam) {
    m_chart.ComputeChartData(false);
    return plat::LResult{0};
  });
  // The loop relies on the command numbers running without a gap from kUpFirst to kDownAll, with
  // the "all" command of each direction as the last of its group, as OnRange expects.
  for (int command = kUpFirst; command <= kDownAll; ++command)
    OnCommand(command, [this, command] { OnRange(command); });
  OnCommand(kSortByMonth, [this] { OnSort(kSortByMonth); });
  OnCommand(kSortByStrike, [this] { OnSort(kSortByStrike); });
  OnCommand(kInterestRates, [this] { OnRatesOrDividends(false); });
  OnCommand(kDividendsDialog, [this] { OnRatesOrDividends(true); });
  OnCommand(kProfitLoss, [this] { OnProfitLoss(); });
  OnCommand(kCalculator, [this] { OnCalculator(); });
  for (int button : {kSettingsMenu, kRangeMenu, kChartsMenu, kToolsMenu})
    OnCommand(button, [this, button] { ShowMenu(button); });
  OnCommand(kAdjustStock, [this] {
    if (!HasSurface())
      return;
    Surface().Show(kStockEdit, true);
    Surface().SetFocus(kStockEdit);
  });
  // Leaving the edit commits it just as Enter does. Both ways lead to CommitPositionEdit, which
  // clears m_editActive so that a second call does not adjust the position again.
  OnCommand(
      kPositionEdit, [this] { CommitPositionEdit(); }, plat::kEnKillFocus);
  OnCommand(
      kStockEdit, [this] { CommitStockEdit(); }, plat::kEnKillFocus);
  OnCommand(
      kOptionCustomer, [this] { OnOptionCustomerChange(); }, plat::kCbnSelChange);
  OnCommand(
      kEquityCustomer, [this] { OnEquityCustomerChange(); }, plat::kCbnSelChange);
  OnCommand(
      kUnderlying, [this] { OnUnderlyingChange(); }, plat::kCbnSelChange);
  OnCommand(
      kUnderlying, [this] { OnUnderlyingKillFocus(); }, plat::kCbnKillFocus);
  // While the user types, the list filling and the applying of an underlying hold back, so a
  // half-typed symbol is neither overwritten nor subscribed. Losing the focus ends this state.
  OnCommand(
      kUnderlying, [this] { m_typing = true; }, plat::kCbnEditChange);
}

bool COptionPositionAnalyticsDlg::OnInitDialog() {
  InitSizing(10);
  plat::ControlSurface &s = Surface();
  ControlInfo::Header &h = SizingHeader();
  h.AddControl(kQuoteLine, 0, 100, 0, 0);
  h.AddControl(kGrid, 0, 100, 0, 100);
  for (int id : {kNetDeltaLabel, kNetDelta, kNetCallsLabel, kNetCalls, kNetPutsLabel, kNetPuts, kOptionCustomerLabel,
                 kOptionCustomer, kEquityCustomerLabel, kEquityCustomer, kStockPositionLabel, kStockPosition,
                 kAdjustStock, kStockEdit, kTotalsGroup, kVolatilityNote})
    h.AddControl(id, 0, 0, 100, 100);
  h.AddControl(kDividends, 0, 100, 100, 100);
  h.AddControl(kDisclaimer, 0, 100, 100, 100);

  const plat::FontSpec bold{.face = "MS Sans Serif", .height = plat::PointFontPixels(80), .bold = true};
  s.SetFont(kQuoteLine, bold);
  s.SetFont(kUnderlying, bold);
  s.SetFont(kDisclaimer, {.face = "Small Fonts", .height = plat::PointFontPixels(70)});
  s.AttachList(kGrid, &m_grid);
  m_grid.m_back = static_cast<plat::ColorRef>(ReadSetting(kOptionAnalyticsGridColorRow));
  m_grid.Reset();
  s.SetIcon(4);

  // The menus take the constructor's choices as if the user chose them,
  // but the saved line stays as it is until the window has applied its
  // underlying: a line rewritten now, with the boxes still empty, would lose
  // the window at the next start if the underlying cannot be applied.
  m_initialising = true;
  // Turns the stored range back into its menu command: an up range of 2 sends kUpFirst + 1, from
  // which OnRange stores 2 again, and -1 sends kUpAll.
  const int16_t up = m_series.m_upRange, down = m_series.m_downRange;
  OnRange(up >= 1 && up <= 5 ? kUpFirst + up - 1 : kUpAll);
  OnRange(down >= 1 && down <= 5 ? kDownFirst + down - 1 : kDownAll);
  // OnSort toggles, so the mode is first flipped to the other one. A saved sort by month becomes
  // by strike here, the command sent is then kSortByStrike, and choosing the checked item switches
  // back to by month.
  m_series.m_sortMode = m_series.m_sortMode == OptionAnalyticsSeries::kSortByMonth
                            ? OptionAnalyticsSeries::kSortByStrike
                            : OptionAnalyticsSeries::kSortByMonth;
  OnSort(m_series.m_sortMode == OptionAnalyticsSeries::kSortByMonth ? kSortByMonth : kSortByStrike);
  m_initialising = false;

  s.SetTopMost(ReadSetting(kOptionAnalyticsOnTopRow) != 0);
  if (m_normal.left != 0 || m_normal.top != 0 || m_normal.right != 0 || m_normal.bottom != 0)
    s.SetPlacement(
        {.normal = {m_normal.left, m_normal.top, m_normal.right, m_normal.bottom}, .show_cmd = plat::kSwShowNormal});
  SetTimer(kTimerId, kTimerMs);
  const plat::Size client = s.GetClientSize();
  // Posted and not called, so the first layout pass runs after this method has returned and the
  // controls have their final state.
  PostMessage(plat::kWmSize, plat::kSizeRestored, static_cast<plat::LParam>(plat::MakeWParam(client.cx, client.cy)));

  // This comes after the menus are set and m_initialising is cleared, because choosing the
  // customers can apply the opening underlying, and that saves the layout line.
  FillCustomerLists();
  Refresh(false, false, false);
  // Asks for interest rates when the curve has no entry with both a positive day count and a
  // positive rate. An existing entry with a rate of zero does not count.
  if (COptionPositions *store = m_links.station.AnalyticsStore()) {
    bool anyRate = false;
    for (const auto &[days, rate] : store->InterestRateCurve())
      anyRate = anyRate || (days > 0 && rate > 0);
    if (!anyRate)
      OnRatesOrDividends(false);
  }
  return true;
}

// ---- the timer, quotes and refresh

void COptionPositionAnalyticsDlg::OnTimer(uintptr_t timerId) {
  if (timerId != kTimerId)
    return;
  const plat::FileTime now = OptionAnalyticsNow();
  // The timer may fire more often than once a second; ticks that come too early are dropped here.
  if (now - m_lastStep < kOptionAnalyticsStep)
    return;
  m_lastStep = now;
  // While a position is being edited the step does nothing, so the rows do not move under the
  // edit. The flags and the positions' mark stay set and are handled by the first step after the
  // edit has ended.
  if (m_editActive)
    return;
  bool changed = false;
  if (m_positions) {
    auto mark = m_positions->m_analyticsWindows.find(this);
    // A mark of 2 says that the positions changed since this window last looked. It is set back to
    // 0 here, so one change causes one refresh; each window has its own mark and does not take
    // away another's.
    if (mark != m_positions->m_analyticsWindows.end() && mark->second == 2) {
      mark->second = 0;
      changed = true;
    }
  }
  const bool chartDue = m_chart.Charts() != nullptr && now - m_lastChart >= kOptionAnalyticsChartGap;
  // With nothing changed, a refresh is made only for a chart that is pending and due. Otherwise
  // one is made in any case, but the rows are gathered anew only for a wanted refresh, changed
  // positions or option quotes; a postponed quote alone just recalculates them.
  if (!m_refreshWanted && !changed && !m_pncChanged && !m_quoteUpdatePending) {
    if (m_chart.IsPending() && chartDue) {
      m_lastChart = now;
      Refresh(false, true, false);
    }
  } else {
    if (m_quoteUpdatePending) {
      m_quoteUpdatePending = false;
      UpdateQuoteLine();
    }
    if (chartDue)
      m_lastChart = now;
    Refresh(m_refreshWanted || changed || m_pncChanged, chartDue, false);
    // The flags are cleared even if Refresh returned at once for lack of entries. Nothing is lost
    // by that, since ChooseCustomerPositions raises m_refreshWanted when it takes the entries of
    // an applied underlying.
    m_refreshWanted = false;
    m_pncChanged = false;
  }
  // Repeated at each step because accounts may become known after the window was opened, and the
  // opening choice of customer may have to wait for them.
  FillCustomerLists();
  plat::WindowPlacement placement;
  // Only the normal state is recorded, so a minimized or maximized window keeps its last normal
  // rectangle. Comparing with m_normal first avoids writing the settings each second.
  if (HasSurface() && Surface().GetPlacement(placement) && placement.show_cmd == plat::kSwShowNormal) {
    const LayoutPosition normal{placement.normal.left, placement.normal.top, placement.normal.right,
                                placement.normal.bottom};
    if (!(normal == m_normal)) {
      m_normal = normal;
      SaveSettings();
    }
  }
}

void COptionPositionAnalyticsDlg::OnQuoteChanged() {
  const plat::FileTime now = OptionAnalyticsNow();
  COptionPositionAnalyticsDlgVector *list = m_links.list;
  // The time of the last immediate update belongs to the list, so the windows share one allowance.
  // If one window draws at 10.0 seconds, a quote for another at 10.3 is left to that window's
  // timer step, and one at 10.6 is drawn at once.
  if (list && now - list->m_lastImmediateQuoteUpdate <= kOptionAnalyticsQuoteGap) {
    m_quoteUpdatePending = true;
    return;
  }
  UpdateQuoteLine();
  if (list)
    list->m_lastImmediateQuoteUpdate = now;
  m_refreshWanted = true;
}

Security *COptionPositionAnalyticsDlg::GetUnderlyingSecurity() {
  if (m_appliedUnderlying.empty())
    return nullptr;
  // This lookup can subscribe the symbol under this window's key. For that reason
  // UnsubscribeUnadvise works with the pointer kept in m_advised instead of calling this method.
  return m_links.quotes.UnderlyingSecurity(m_appliedUnderlying, m_key);
}

void COptionPositionAnalyticsDlg::UpdateQuoteLine() {
  Security *security = GetUnderlyingSecurity();
  if (!security || !HasSurface())
    return;
  plat::ControlSurface &s = Surface();
  const int tick = security->GetTickDirection();
  // Tick directions 0, 1 and 2 select the images 301, 302 and 303; with another value the picture
  // is hidden.
  s.Show(kTick, tick >= 0 && tick <= 2);
  if (tick >= 0 && tick <= 2)
    s.SetImage(kTick, 301 + tick);
  const double change = security->GetNetChange();
  s.SetTextColor(kQuoteLine, change > 0 ? 0xFF0000 : change < 0 ? 0x0000FF : 0x000000);
  const double last = security->GetLast(), bid = security->GetBid(), ask = security->GetAsk();
  // Each price is cut to 31 characters, and the finished line to kOptionAnalyticsQuoteLineMax, so
  // odd values cannot make the line grow without limit.
  const auto price = [](double value) { return dov::FormatPriceText(value).substr(0, 31); };
  const std::string changeText = (change > 0 ? "+" : "") + price(change);
  char text[1024];
  std::snprintf(text, sizeof text, "%s %s  %s  %ld  %s-%s  %ldx%ld  ", m_appliedUnderlying.c_str(), price(last).c_str(),
                changeText.c_str(), static_cast<long>(security->GetVolumeLots()), price(bid).c_str(),
                price(ask).c_str(), static_cast<long>(security->GetBidSize()),
                static_cast<long>(security->GetAskSize()));
  s.SetText(kQuoteLine, std::string(text).substr(0, kOptionAnalyticsQuoteLineMax));
  // The last price is used while it lies within bid and ask or when one side is missing; otherwise
  // the middle of the two. With bid 10.00 and ask 10.20, a last of 10.15 stays 10.15, while a last
  // of 10.50 gives 10.10. Refresh passes this price to Recalculate.
  m_modelPrice = (ask >= last && bid <= last) || bid <= 0 || ask <= 0 ? last : (bid + ask) / 2;
}

// forceGather goes to the building of the rows; startChart and chartNow go unchanged to the chart
// step at the end. Without entries or during a position edit nothing happens at all, the charts
// included.
void COptionPositionAnalyticsDlg::Refresh(bool forceGather, bool startChart, bool chartNow) {
  if (!m_entries || m_editActive)
    return;
  Security *underlying = GetUnderlyingSecurity();
  const double price = underlying ? underlying->GetLast() : 0;
  // The rows are built with the last price, while the values are calculated with m_modelPrice.
  // Building comes first, so that the recalculation and the stars work on the rows that will be
  // shown.
  m_series.BuildRows(
      forceGather,
      {.feed = m_links.station.AnalyticsChain(),
       .descriptions = m_links.station.AnalyticsStore() ? &m_links.station.AnalyticsStore()->Descriptions() : nullptr,
       .underlying = m_appliedUnderlying,
       .subscriber = m_key,
       .window = GetSafeHwnd()},
      price, *m_entries, m_links.station.RowColors());
  m_entries->Recalculate(m_modelPrice);
  // A volatility of the series' own that is not the underlying's default
  // carries the star.
  const double defaultVolatility = DefaultVolatility();
  // The tolerance keeps rounding from producing a star: with a default of 30, an own volatility of
  // 30.00000001 counts as equal and 31 gets the star. A row that follows the default has none.
  for (CPositionEntry *row : m_series.Rows())
    row->m_star = !row->m_defaultVolatility && std::fabs(row->m_volatility - defaultVolatility) >= 1e-7;
  int64_t calls = 0, puts = 0;
  // The totals run over all rows of the entries and not over those of the grid, so narrowing the
  // strike range does not change them.
  for (const auto &row : m_entries->m_rows) {
    calls += row->m_callContracts;
    puts += row->m_putContracts;
  }
  SetTotal(kNetDelta, m_entries->m_positionDelta);
  SetTotal(kNetCalls, static_cast<double>(calls));
  SetTotal(kNetPuts, static_cast<double>(puts));
  SetTotal(kStockPosition, m_entries->m_stockQuantity);
  UpdateDividendsText(false);
  UpdateList();
  // The risk charts' curves: started, computed at once or left pending.
  if (m_chart.Charts())
    m_chart.ChartStep(startChart, chartNow);
}

void COptionPositionAnalyticsDlg::SetTotal(int id, double value) {
  if (!HasSurface())
    return;
  const std::string text = dov::FormatWholeNumber(value, true);
  // Compared first, so an unchanged total is not written, and not repainted, at each refresh.
  if (Surface().GetText(id) != text)
    Surface().SetText(id, text);
}

void COptionPositionAnalyticsDlg::UpdateDividendsText(bool always) {
  COptionPositions *store = m_links.station.AnalyticsStore();
  C_Dividends *dividends =
      store && !m_appliedUnderlying.empty() ? store->FindStockDividends(m_appliedUnderlying) : nullptr;
  // Normally the text is rebuilt only when the record's version has risen above the one last
  // shown. ApplyUnderlying has already taken over the new record's version when it calls, so it
  // has to pass true to get the text drawn.
  if (!dividends || !HasSurface() || (!always && dividends->m_version <= m_dividendsVersion))
    return;
  m_dividendsVersion = dividends->m_version;
  std::string items;
  int count = 0;
  for (const C_Dividends::Slot &slot : dividends->m_slots) {
    // Slots without a date or an amount are passed over, and after four dividends the rest are
    // skipped. A slot whose date cannot be converted does not use up one of the four.
    if (slot.date <= 0 || slot.amount <= 0 || count == 4)
      continue;
    plat::SystemTime date;
    if (!dov::CalendarFromOleDate(slot.date, date))
      continue;
    char item[96];
    std::snprintf(item, sizeof item, "%02u/%02u/%04u %s", static_cast<unsigned>(date.wMonth),
                  static_cast<unsigned>(date.wDay), static_cast<unsigned>(date.wYear),
                  OptionAnalyticsDividendAmount(slot.amount).c_str());
    items += (count++ ? ", " : "") + std::string(item);
  }
  Surface().SetText(kDividends, count ? "Stock Dividends: " + items : kNoDividendsText);
}

void COptionPositionAnalyticsDlg::UpdateList() {
  for (const CPositionEntry *row : m_series.Rows())
    if (row->m_star && !m_noteShown && HasSurface()) {
      // The note explaining the star is shown with the first starred row and then stays for the
      // life of the window, even if the stars disappear.
      m_noteShown = true;
      Surface().Show(kVolatilityNote, true);
    }
  const int rows = m_grid.RowCount();
  m_grid.Reset();
  // The column widths follow a scroll bar that came or went.
  if (rows != m_shownRows && HasSurface()) {
    const plat::Size client = Surface().GetClientSize();
    PostMessage(plat::kWmSize, plat::kSizeRestored, static_cast<plat::LParam>(plat::MakeWParam(client.cx, client.cy)));
  }
  m_shownRows = rows;
}

// ---- sizing

void COptionPositionAnalyticsDlg::OnSize(int type, int cx, int cy) {
  if (m_editActive && HasSurface()) {
    // A resize drops an open position edit without committing it, since its place was worked out
    // from the old layout. The row is set to -1 before the edit is hidden, so a commit caused by
    // the loss of focus finds no row and changes nothing.
    m_editRow = m_editColumn = -1;
    Surface().Show(kPositionEdit, false);
    Surface().SetText(kPositionEdit, "");
    m_editActive = false;
  }
  if (type == plat::kSizeMinimized)
    return;
  CSizingDialog::OnSize(type, cx, cy);
  if (!HasSurface())
    return;
  plat::ControlSurface &s = Surface();
  const plat::Rect grid = s.GetControlRect(kGrid);
  const int h1 = s.GetControlRect(kUnderlying).Height();
  const int h2 = s.GetControlRect(kTotalsGroup).Height();
  const int width = std::max(cx - 7, 0);
  // Never over the totals below it (the menu's buttons share the top row).
  const int height = std::clamp(cy - h1 - h2 - 20, 0, std::max(s.GetControlRect(kTotalsGroup).top - grid.top - 2, 0));
  if (grid.Width() != width || grid.Height() != height)
    s.MoveControl(kGrid, {grid.left, grid.top, grid.left + width, grid.top + height});
  // The eight shares add up to 0.86, and 0.86 times 1.16 is 0.9976, so the columns together take
  // just under the grid's width less 7. Anyone changing one share has to keep that product at or
  // below one.
  const int whole = static_cast<int>(std::max(width - 7, 0) * 1.16);
  const double shares[8] = {0.08, 0.10, 0.12, 0.10, 0.14, 0.10, 0.12, 0.10};
  std::vector<int> widths;
  for (double share : shares)
    widths.push_back(static_cast<int>(whole * share));
  m_grid.SetWidths(widths);
}

// ---- the menu

std::vector<plat::PopupMenuItem> COptionPositionAnalyticsDlg::Menu(int menuButton) const {
  const bool byMonth = m_series.m_sortMode == OptionAnalyticsSeries::kSortByMonth;
  const auto range = [](int first, int all, int16_t value) {
    std::vector<plat::PopupMenuItem> items;
    // Item n carries the command first + n - 1, the inverse of what OnRange computes. A range
    // outside 1 to 5 puts the check mark on "All".
    for (int n = 1; n <= 5; ++n)
      items.push_back({.id = first + n - 1, .label = "&" + std::to_string(n), .checked = value == n});
    items.push_back({.id = all, .label = "&All", .checked = value < 1 || value > 5});
    return items;
  };
  switch (menuButton) {
  case kSettingsMenu:
    return {{.id = kSortByMonth, .label = "Sort by &Month", .checked = byMonth},
            {.id = kSortByStrike, .label = "Sort by Stri&ke", .checked = !byMonth},
            {.id = kInterestRates, .label = "Interest Rates"},
            {.id = kDividendsDialog, .label = "Dividends and Default Volatility"}};
  case kRangeMenu:
    return {{.id = 0, .label = "&Up", .popup = range(kUpFirst, kUpAll, m_series.m_upRange)},
            {.id = 0, .label = "&Down", .popup = range(kDownFirst, kDownAll, m_series.m_downRange)}};
  case kChartsMenu:
    return {{.id = kProfitLoss, .label = "Profit/Loss"}};
  case kToolsMenu:
    return {{.id = kCalculator, .label = "Calculator"}};
  default:
    return {};
  }
}

void COptionPositionAnalyticsDlg::ShowMenu(int button) {
  if (!HasSurface())
    return;
  const int chosen =
      Services().menus().TrackPopupMenuBelow(Menu(button), Surface().GetControlScreenRect(button), GetSafeHwnd());
  // The choice is sent through the same command path as a button click, so the handlers of
  // BindHandlers serve both. A result of 0 means that nothing was chosen, which is why the submenu
  // headings can carry 0.
  if (chosen > 0)
    Dispatch(plat::kWmCommand, plat::MakeWParam(chosen, plat::kBnClicked), 0);
}

void COptionPositionAnalyticsDlg::OnRange(int command) {
  if (command >= kUpFirst && command <= kUpAll)
    m_series.m_upRange = static_cast<int16_t>(command == kUpAll ? -1 : command - kUpFirst + 1);
  else if (command >= kDownFirst && command <= kDownAll)
    m_series.m_downRange = static_cast<int16_t>(command == kDownAll ? -1 : command - kDownFirst + 1);
  else
    return;
  m_refreshWanted = true;
  SaveSettings();
}

void COptionPositionAnalyticsDlg::OnSort(int command) {
  // A toggle pair: the checked item switches to the other order.
  const bool byMonth = m_series.m_sortMode == OptionAnalyticsSeries::kSortByMonth;
  // With the sort by month active, choosing month finds it checked and switches to strike;
  // choosing strike finds it unchecked and also switches to strike. Either item therefore changes
  // the order.
  const bool chosenChecked = command == kSortByMonth ? byMonth : !byMonth;
  const bool toMonth = command == kSortByMonth ? !chosenChecked : chosenChecked;
  m_series.m_sortMode = toMonth ? OptionAnalyticsSeries::kSortByMonth : OptionAnalyticsSeries::kSortByStrike;
  m_refreshWanted = true;
  SaveSettings();
}

void COptionPositionAnalyticsDlg::OnRatesOrDividends(bool dividends) {
  COptionPositionAnalyticsDlgVector *list = m_links.list;
  bool none = false;
  // The flag lives in the list, so one dialog of each sort can be run at a time for all windows
  // together. It is bound by reference and reset after the run, so the list has to outlive the
  // dialog. A window without a list uses a local flag that blocks nothing.
  bool &open = list ? (dividends ? list->m_dividendsDialogOpen : list->m_ratesDialogOpen) : none;
  if (open || !m_links.openers)
    return;
  open = true;
  const bool ran = dividends ? m_links.openers->RunDividends(m_appliedUnderlying) : m_links.openers->RunInterestRates();
  open = false;
  if (ran)
    if (COptionPositions *store = m_links.station.AnalyticsStore())
      store->NotifyOptionPositionListeners();
}

void COptionPositionAnalyticsDlg::OnProfitLoss() {
  // A window has one set of charts at most; while it is open the command does nothing.
  if (m_chart.Charts())
    return;
  if (m_links.charts)
    m_chart.OpenCharts(*m_links.charts);
}

C_Dividends *COptionPositionAnalyticsDlg::ChartDividends() {
  return m_entries ? m_entries->Get_StockDividends(m_appliedUnderlying) : nullptr;
}

double COptionPositionAnalyticsDlg::ChartPositionValueAt(double price, double volatilityShift, int32_t dayOffset,
                                                         double &delta) {
  // The delta is set before the check, so the caller gets zero for both results when there are no
  // entries.
  delta = 0;
  return m_entries ? m_entries->PositionValueAt(price, volatilityShift, dayOffset, delta) : 0;
}

// Posted, so that other messages can be handled between two portions of a long chart computation.
// The handler of kMsgContinueChart then computes the next one.
void COptionPositionAnalyticsDlg::PostChartStep() { PostMessage(kMsgContinueChart); }

// The calculator is opened under this window's key, the same key that Detach passes to
// CloseOwnedWindows, so it does not outlive the window that opened it.
void COptionPositionAnalyticsDlg::OnCalculator() {
  if (m_links.openers)
    m_links.openers->OpenCalculator(m_key, m_appliedUnderlying, m_modelPrice, DefaultVolatility());
}

double COptionPositionAnalyticsDlg::DefaultVolatility() const {
  COptionPositions *store = m_links.station.AnalyticsStore();
  const C_Dividends *dividends = store ? store->FindStockDividends(m_appliedUnderlying) : nullptr;
  // Zero stands for no dividend record. The volatility steps and the stars are both measured
  // against this value.
  return dividends ? dividends->m_defaultVolatility : 0;
}

// ---- edits

void COptionPositionAnalyticsDlg::OnVolatilityEdited(int row, const std::string &text) {
  // A blank text leaves the row's volatility as it was and is not read as zero. The row is checked
  // again because the grid may have been rebuilt since the edit began.
  if (!m_entries || row < 0 || row >= m_grid.RowCount() || TrimmedCopy(text).empty())
    return;
  const dov::NumberOr<double> volatility = dov::ReadPrice(text, "volatility");
  if (!volatility) {
    BugOutLog(2, kOptionAnalyticsDlgSource, __LINE__, "COptionPositionAnalyticsDlg::OnEndLabelEdit() %s",
              volatility.error().Describe().c_str());
    return;
  }
  // From here on the row has a volatility of its own. The values and the star change with the next
  // timer step and not at once.
  m_series.Rows()[static_cast<size_t>(row)]->SetOwnVolatility(*volatility);
  m_refreshWanted = true;
}

void COptionPositionAnalyticsDlg::OnGridDoubleClick(int row, int column) {
  // Only the two contract columns, 1 for calls and 5 for puts, open the edit, and not while an
  // adjustment is still being carried out.
  if (m_adjusting || (column != 1 && column != 5) || row < 0 || row >= m_grid.RowCount() || !HasSurface())
    return;
  plat::ControlSurface &s = Surface();
  const plat::Rect grid = s.GetControlRect(kGrid);
  int left = 5;
  // Adds up the widths of the columns to the left. With the constructor's widths, column 5 starts
  // at 5 + 45 + 60 + 110 + 60 + 130 = 410 from the grid's left edge; after OnSize the scaled
  // widths apply.
  for (int c = 0; c < column; ++c)
    left += m_grid.Columns()[static_cast<size_t>(c)].width;
  const int width = m_grid.Columns()[static_cast<size_t>(column)].width;
  const int rowHeight = 16;
  const int top = grid.top + (row + 2) * rowHeight + s.GetControlRect(kUnderlying).Height() - 5;
  s.MoveControl(kPositionEdit, {grid.left + left, top, grid.left + left + width, top + rowHeight + 1});
  s.SetText(kPositionEdit, "");
  s.Show(kPositionEdit, true);
  s.SetFocus(kPositionEdit);
  m_editRow = row;
  m_editColumn = column;
  // From now on the timer step and Refresh stand still until the edit is committed or dropped, so
  // m_editRow keeps pointing at the row that was clicked.
  m_editActive = true;
}

void COptionPositionAnalyticsDlg::CommitPositionEdit() {
  if (m_adjusting || !HasSurface())
    return;
  plat::ControlSurface &s = Surface();
  // Row, column and text are copied before the edit is hidden, because hiding it may cause a focus
  // loss that calls this method again and clears them.
  const int row = m_editRow, column = m_editColumn;
  const std::string text = TrimmedCopy(s.GetText(kPositionEdit));
  s.Show(kPositionEdit, false);
  s.SetText(kPositionEdit, "");
  m_editRow = m_editColumn = -1;
  // Reading and clearing m_editActive together decides which of two overlapping calls does the
  // work: the first to get here adjusts the position, and the other finds it false and leaves.
  const bool wasActive = m_editActive;
  m_editActive = false;
  if (!wasActive || row < 0 || !m_entries || row >= m_grid.RowCount())
    return;
  CPositionEntry &entry = *m_series.Rows()[static_cast<size_t>(row)];
  // Wanted even if the text turns out blank or unreadable, because refreshes were held back for as
  // long as the edit was open.
  m_refreshWanted = true;
  if (text.empty())
    return;
  const dov::NumberOr<int32_t> quantity = dov::ReadInt32(text, "option position");
  if (!quantity) {
    BugOutLog(2, kOptionAnalyticsDlgSource, __LINE__, "COptionPositionAnalyticsDlg::OnKillfocusEdit() %s",
              quantity.error().Describe().c_str());
    return;
  }
  const std::string &shortText = entry.m_shortDescription;
  const size_t blank = shortText.find(' ');
  if (shortText.empty() || blank == std::string::npos || blank == 0)
    return;
  std::string symbol = shortText;
  // The right is put in after the first word of the short description: "XYZ 50" becomes "XYZ CALL
  // 50" from column 1 and "XYZ PUT 50" from column 5. A description without a blank, or one that
  // begins with it, has been turned away above.
  symbol.insert(blank, column == 1 ? " CALL" : " PUT");
  // While this is set, OnClose, a new double click and a further commit do nothing, so the window
  // is not closed by the user in the middle of the call. The symbol is a copy, so it holds even if
  // the call replaces the rows.
  m_adjusting = true;
  m_links.station.AdjustCustomerPosition(m_appliedOptionCustomer, symbol, *quantity);
  m_adjusting = false;
}

void COptionPositionAnalyticsDlg::CommitStockEdit() {
  if (!HasSurface())
    return;
  const std::string text = TrimmedCopy(Surface().GetText(kStockEdit));
  Surface().Show(kStockEdit, false);
  Surface().SetText(kStockEdit, "");
  // A blank text means no change, whereas "0" is a quantity like any other and is passed on.
  if (!m_entries || text.empty())
    return;
  const dov::NumberOr<int32_t> quantity = dov::ReadInt32(text, "stock position");
  if (!quantity) {
    BugOutLog(2, kOptionAnalyticsDlgSource, __LINE__, "COptionPositionAnalyticsDlg::OnKillfocusStockEdit() %s",
              quantity.error().Describe().c_str());
    return;
  }
  m_refreshWanted = true;
  m_links.station.AdjustCustomerPosition(m_appliedOptionCustomer, m_entries->m_underlying, *quantity);
}

bool COptionPositionAnalyticsDlg::PreTranslateMessage(const plat::KeyMessage &message) {
  if (message.message != plat::kWmKeyDown)
    return CSizingDialog::PreTranslateMessage(message);
  // Enter is caught here for the two edits; passed on, it would reach OnOK and apply the
  // underlying instead of committing the number.
  if (message.virtual_key == plat::kVkReturn && message.control_id == kPositionEdit) {
    CommitPositionEdit();
    return true;
  }
  if (message.virtual_key == plat::kVkReturn && message.control_id == kStockEdit) {
    CommitStockEdit();
    return true;
  }
  const bool onGridOrButton = message.control_id == 0 || message.control_id == kGrid ||
                              message.control_id == kAdjustStock ||
                              (message.control_id >= kSettingsMenu && message.control_id <= kToolsMenu);
  // A letter typed while the grid or a button has the focus starts a new underlying: it replaces
  // the text in the box, and the caret is set behind it so that the next key continues the symbol.
  // The codes of the letter keys are the capital letters themselves.
  if (message.virtual_key >= 'A' && message.virtual_key <= 'Z' && onGridOrButton && HasSurface()) {
    const std::string letter(1, static_cast<char>(message.virtual_key));
    Surface().SetText(kUnderlying, letter);
    Surface().SetFocus(kUnderlying);
    Surface().SetSel(kUnderlying, 1, 1);
    // Set by hand so that the timer's list filling leaves the started symbol alone until the box
    // loses the focus.
    m_typing = true;
    return true;
  }
  return CSizingDialog::PreTranslateMessage(message);
}

// ---- customers and underlying

void COptionPositionAnalyticsDlg::FillCustomerLists() {
  if (!HasSurface())
    return;
  plat::ControlSurface &s = Surface();
  const auto add = [&s](int id, const std::string &name) {
    for (int i = 0; i < s.GetCount(id); ++i)
      if (s.GetItemText(id, i) == name)
        return i;
    // The index is looked up after adding, since a box that sorts its items need not put the new
    // one at the end.
    s.AddString(id, name);
    for (int i = 0; i < s.GetCount(id); ++i)
      if (s.GetItemText(id, i) == name)
        return i;
    return -1;
  };
  // The boxes only grow: a name once listed is not looked for again.
  for (const std::string &account : m_links.station.CustomerAccounts())
    if (!account.empty() && m_listedCustomers.insert(account).second) {
      add(kOptionCustomer, account);
      add(kEquityCustomer, account);
    }
  const auto selected = [&s](int id) -> std::optional<std::string> {
    const int at = s.GetCurSel(id);
    return at >= 0 ? std::optional<std::string>(s.GetItemText(id, at)) : std::nullopt;
  };
  // An optional keeps a box without a selection apart from one whose selected item is an empty
  // text.
  const std::optional<std::string> option = selected(kOptionCustomer);
  const std::optional<std::string> equity = selected(kEquityCustomer);
  // Both boxes settled and no opening choice left: nothing to choose.
  if (m_initialOptionCustomer.empty() && option && equity)
    return;
  const AnalyticsCustomers chosen = ChooseAnalyticsCustomers(
      {.initialOption = m_initialOptionCustomer,
       .initialEquity = m_initialEquityCustomer,
       .selectedOption = option,
       .selectedEquity = equity,
       .defaultOptionCustomer = m_links.station.DefaultOptionCustomer(),
       .firstOption = s.GetCount(kOptionCustomer) > 0 ? s.GetItemText(kOptionCustomer, 0) : std::string(),
       .firstEquity = s.GetCount(kEquityCustomer) > 0 ? s.GetItemText(kEquityCustomer, 0) : std::string()});
  // The opening choice is taken once.
  if (chosen.initialTaken)
    m_initialOptionCustomer.clear();
  // No customer can be chosen yet. The opening choice, if not taken, is kept, and the next timer
  // step tries again.
  if (chosen.option.empty())
    return;
  m_optionCustomer = chosen.option;
  m_equityCustomer = chosen.equity.empty() ? chosen.option : chosen.equity;
  s.SetCurSel(kOptionCustomer, add(kOptionCustomer, m_optionCustomer));
  s.SetCurSel(kEquityCustomer, add(kEquityCustomer, m_equityCustomer));
  // Win32 sends no change notification for a selection set by the program, so the handler is
  // called directly. It goes on to the option customer's handler, which covers both boxes.
  OnEquityCustomerChange();
}

void COptionPositionAnalyticsDlg::OnEquityCustomerChange() {
  if (!HasSurface())
    return;
  const int selected = Surface().GetCurSel(kEquityCustomer);
  m_equityCustomer = selected >= 0 ? Surface().GetItemText(kEquityCustomer, selected) : std::string();
  // The positions are found under a key made of both customers, so a new equity customer needs the
  // whole option customer path as well.
  OnOptionCustomerChange();
}

void COptionPositionAnalyticsDlg::StopListening() {
  if (m_positions)
    m_positions->RemoveWindow(this);
  // Cleared so that the timer no longer looks for a mark in positions this window has left. That
  // also makes a second call harmless.
  m_positions = nullptr;
}

void COptionPositionAnalyticsDlg::ChooseCustomerPositions() {
  COptionPositions *store = m_links.station.AnalyticsStore();
  if (!store || m_optionCustomer.empty())
    return;
  // Two different customers share one set of positions under a joined key: "A" and "B" give
  // "A___B". If the equity customer is empty or the same, the key stays empty and the option
  // customer's own positions are used.
  m_positionsKey = !m_equityCustomer.empty() && m_equityCustomer != m_optionCustomer
                       ? m_optionCustomer + "___" + m_equityCustomer
                       : std::string();
  // The old positions are left before m_positions is replaced; otherwise they would keep a pointer
  // to this window that nothing removes later.
  StopListening();
  m_positions = store->CustOptionPositions(m_positionsKey.empty() ? m_optionCustomer : m_positionsKey);
  if (!m_positions)
    return;
  m_positions->AddAnalyticsWindow(this);
  store->RefreshCustomerPositions(m_optionCustomer, "", m_positionsKey);
  // Under a joined key both customers have to be loaded into the same set, so the second refresh
  // names the equity customer but the same key.
  if (!m_positionsKey.empty())
    store->RefreshCustomerPositions(m_equityCustomer, "", m_positionsKey);
  if (!m_appliedUnderlying.empty()) {
    m_entries = m_positions->OptionPositionEntries(m_appliedUnderlying);
    m_appliedOptionCustomer = m_optionCustomer;
    m_refreshWanted = true;
  }
}

void COptionPositionAnalyticsDlg::OnOptionCustomerChange() {
  if (!HasSurface())
    return;
  const int selected = Surface().GetCurSel(kOptionCustomer);
  // The rows are pointers to position entries, so they are dropped together with m_entries before
  // new positions are chosen. Until then the grid counts no rows.
  m_series.ClearRows();
  m_entries = nullptr;
  m_appliedOptionCustomer.clear();
  if (selected < 0) {
    StopListening();
    m_optionCustomer.clear();
    m_positionsKey.clear();
  } else {
    m_optionCustomer = Surface().GetItemText(kOptionCustomer, selected);
    ChooseCustomerPositions();
  }
  m_grid.Reset();
  FillUnderlyingList();
  // Goes on with the item selected in the underlying box, so that a change of customer ends with
  // the entries for that underlying.
  OnUnderlyingChange();
}

void COptionPositionAnalyticsDlg::FillUnderlyingList() {
  if (!HasSurface() || m_typing || !m_positions || m_optionCustomer.empty())
    return;
  plat::ControlSurface &s = Surface();
  const auto has = [&s](const std::string &name) {
    for (int i = 0; i < s.GetCount(kUnderlying); ++i)
      if (s.GetItemText(kUnderlying, i) == name)
        return true;
    return false;
  };
  for (const auto &[underlying, entries] : m_positions->m_underlyings)
    if (!underlying.empty() && std::isalpha(static_cast<unsigned char>(underlying[0])) && !has(underlying))
      s.AddString(kUnderlying, underlying);
  // The underlying given at opening is used once and goes before what the positions offer, even if
  // the customer holds none of it. Afterwards an empty box takes its selected item or else its
  // first, and a text already there is kept.
  if (!m_initialUnderlying.empty()) {
    if (!has(m_initialUnderlying))
      s.AddString(kUnderlying, m_initialUnderlying);
    s.SelectString(kUnderlying, m_initialUnderlying);
    s.SetText(kUnderlying, m_initialUnderlying);
    m_initialUnderlying.clear();
  } else if (TrimmedCopy(s.GetText(kUnderlying)).empty() && s.GetCount(kUnderlying) > 0) {
    const int selected = s.GetCurSel(kUnderlying);
    s.SetText(kUnderlying, s.GetItemText(kUnderlying, selected >= 0 ? selected : 0));
  }
}

void COptionPositionAnalyticsDlg::OnUnderlyingChange() {
  if (!HasSurface() || m_typing)
    return;
  // The chosen item, not what the edit held before the choice.
  plat::ControlSurface &s = Surface();
  const int selected = s.GetCurSel(kUnderlying);
  const std::string item = selected >= 0 ? TrimmedCopy(s.GetItemText(kUnderlying, selected)) : std::string();
  // With nothing selected the rows and entries go, but the applied underlying and its
  // subscriptions stay as they are.
  if (item.empty()) {
    m_series.ClearRows();
    m_entries = nullptr;
    m_appliedOptionCustomer.clear();
    return;
  }
  s.SetText(kUnderlying, item);
  TakeUnderlying(item);
}

void COptionPositionAnalyticsDlg::OnUnderlyingKillFocus() {
  // Cleared first, because ApplyUnderlying does nothing while m_typing is set.
  m_typing = false;
  if (HasSurface())
    TakeUnderlying(Surface().GetText(kUnderlying));
}

// The text passed in only decides whether there is anything to apply; ApplyUnderlying reads the
// box itself, so callers have to put the symbol there first. A blank text drops the entries but
// leaves the earlier underlying subscribed.
void COptionPositionAnalyticsDlg::TakeUnderlying(const std::string &text) {
  StopListening();
  m_series.ClearRows();
  m_entries = nullptr;
  m_appliedOptionCustomer.clear();
  if (TrimmedCopy(text).empty())
    return;
  ApplyUnderlying();
  if (m_optionCustomer.empty())
    return;
  ChooseCustomerPositions();
}

// Applies the underlying even while no customer is known yet, so that a restored window shows
// quotes and keeps its symbol; ChooseCustomerPositions then simply returns.
void COptionPositionAnalyticsDlg::RestoreUnderlying(const std::string &underlying) {
  if (m_typing || !HasSurface())
    return;
  Surface().SetText(kUnderlying, underlying);
  ApplyUnderlying();
  ChooseCustomerPositions();
}

void COptionPositionAnalyticsDlg::ApplyUnderlying() {
  if (!HasSurface() || m_typing)
    return;
  plat::ControlSurface &s = Surface();
  std::string text = TrimmedCopy(s.GetText(kUnderlying));
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  s.SetText(kUnderlying, text);
  // The same symbol again leaves the subscriptions untouched. The comparison follows the trimming
  // and the change to capitals, so " xyz" equals an applied "XYZ".
  if (text == m_appliedUnderlying)
    return;
  if (!m_appliedUnderlying.empty())
    UnsubscribeUnadvise();
  s.SetText(kQuoteLine, "");
  s.Show(kTick, false);
  m_appliedUnderlying = text;
  m_dividendsVersion = 0;
  m_volatilityStep = 1;
  if (text.empty())
    return;
  if (COptionPositions *store = m_links.station.AnalyticsStore())
    if (C_Dividends *dividends = store->Get_StockDividends(text)) {
      m_dividendsVersion = dividends->m_version;
      if (dividends->m_defaultVolatility > 0) {
        // The step is a tenth of the default volatility in whole numbers, kept within 1 and 10: 35
        // gives 3, 5 gives 0 and so 1, and 150 gives 15 and so 10.
        m_volatilityStep = std::clamp(static_cast<int32_t>(dividends->m_defaultVolatility / 10), 1, 10);
      } else {
        // No volatility of its own: the history's 62 bars measure one; the
        // assumed one (and its step) holds until they come.
        if (!m_history)
          m_history =
              std::make_unique<OptionVolatilityHistory>(*store, [this](int32_t step) { m_volatilityStep = step; });
        m_history->Request(m_links.station.HistoryService(), text);
      }
    }
  UpdateDividendsText(true);
  if (Security *security = GetUnderlyingSecurity()) {
    security->Advise(GetSafeHwnd(), 0);
    // Remembered so that exactly this security is told when the underlying changes or the window
    // closes.
    m_advised = security;
  }
  if (Security *pnc = m_links.quotes.PointAndClickSecurity(text, m_key))
    pnc->AdvisePNC(GetSafeHwnd(), 0);
  bool listed = false;
  for (int i = 0; i < s.GetCount(kUnderlying) && !listed; ++i)
    listed = s.GetItemText(kUnderlying, i) == text;
  // Only a symbol new to this box is added to it and to the symbol history, so applying a listed
  // one again makes no second entry.
  if (!listed) {
    s.AddString(kUnderlying, text);
    m_links.station.AddToSymbolHistory(text);
  }
  s.SetSel(kUnderlying, 0, -1);
  UpdateQuoteLine();
  SaveSettings();
}

void COptionPositionAnalyticsDlg::UnsubscribeUnadvise() {
  if (m_appliedUnderlying.empty())
    return;
  Security *pnc = m_links.quotes.FindPointAndClick(m_appliedUnderlying);
  if (!pnc)
    return;
  // This window is still in the list and counts itself, so a count of 1 or less means that no
  // other window shows the symbol. It therefore has to be called before the window leaves the
  // list.
  const bool last = !m_links.station.IsSymbolInUseElsewhere(m_appliedUnderlying) &&
                    (!m_links.list || m_links.list->CountWindowsForSymbol(m_appliedUnderlying) <= 1);
  if (last)
    m_links.quotes.UnsubscribeOptionPositions(*pnc);
  BugOutLog(4, kOptionAnalyticsDlgSource, __LINE__,
            "COptionPositionAnalyticsDlg::UnsubscribeUnadvise('%s') Send Unadvise", m_appliedUnderlying.c_str());
  pnc->UnadvisePNC(GetSafeHwnd(), 0);
  // The security told then, not looked up again (which would subscribe it
  // anew).
  if (m_advised)
    m_advised->Unadvise(GetSafeHwnd(), 0);
  m_advised = nullptr;
  for (const std::string &symbol : m_series.SubscribedOptions()) {
    Security *option = m_links.quotes.FindPointAndClick(symbol);
    // The underlying's own security was told above and is passed over here, so it is not told
    // twice.
    if (!option || option == pnc)
      continue;
    const bool shownElsewhere = m_links.station.IsSymbolInUseElsewhere(symbol) ||
                                (m_links.list && m_links.list->CountWindowsForSymbol(symbol) > 1);
    // An option is unsubscribed only if this was the last window for the underlying and nothing
    // else shows that option. The notice to this window is withdrawn in either case.
    if (last && !shownElsewhere)
      m_links.quotes.UnsubscribeOptionPositions(*option);
    option->UnadvisePNC(GetSafeHwnd(), 0);
  }
  // Comes after the loop, which walks this very collection and whose window counts ask each window
  // for its subscribed options.
  m_series.ForgetSubscriptions();
}

// ---- the layout line and closing

AnalyticsEntry COptionPositionAnalyticsDlg::LayoutEntry() const {
  AnalyticsEntry e;
  e.pos = m_normal;
  e.field5 = m_series.m_sortMode;
  // While the window exists the boxes are the source, so a symbol that was typed but not yet
  // applied is saved too; without a surface the members serve.
  e.symbol = HasSurface() ? Surface().GetText(kUnderlying) : m_appliedUnderlying;
  e.account = HasSurface() ? Surface().GetText(kOptionCustomer) : m_optionCustomer;
  e.field8 = m_series.m_upRange;
  e.field9 = m_series.m_downRange;
  e.secondAccount = HasSurface() ? Surface().GetText(kEquityCustomer) : m_equityCustomer;
  e.valid = true;
  return e;
}

void COptionPositionAnalyticsDlg::SaveSettings() {
  // A window without a key has no line of its own to write.
  if (m_key.empty() || m_initialising)
    return;
  WriteSetting(kOptionAnalyticsLineRow, m_key, FormatAnalyticsEntry(LayoutEntry()));
}

void COptionPositionAnalyticsDlg::Detach() {
  StopListening();
  if (GetSafeHwnd())
    KillTimer(kTimerId);
  if (m_links.openers)
    m_links.openers->CloseOwnedWindows(m_key);
  m_chart.CloseCharts();
  // The history's callback holds a pointer to this window, so its request is cancelled before the
  // window goes.
  if (m_history)
    m_history->Cancel();
}

void COptionPositionAnalyticsDlg::OnClose() {
  if (m_adjusting)
    return;
  // A window closed by the user has its line blanked and is not reopened at the next start.
  // CloseFromList keeps the line, except when no underlying was ever applied.
  if (!m_key.empty())
    WriteSetting(kOptionAnalyticsLineRow, m_key, "");
  Detach();
  // Has to precede DestroyWindow, because the securities are told with this window's handle.
  UnsubscribeUnadvise();
  DestroyWindow();
}

void COptionPositionAnalyticsDlg::CloseFromList() {
  if (m_appliedUnderlying.empty() && !m_key.empty())
    WriteSetting(kOptionAnalyticsLineRow, m_key, "");
  Detach();
  UnsubscribeUnadvise();
  DestroyWindow();
}

void COptionPositionAnalyticsDlg::OnOK() {
  // Enter applies the typed underlying; the window stays.
  OnUnderlyingKillFocus();
}

void COptionPositionAnalyticsDlg::PostNcDestroy() {
  StopListening();
  if (m_links.list) {
    m_links.list->Remove(this);
    // Cleared so that the destructor does not turn to the list again. The base class comes last,
    // and no member is used after it, since it may delete the window.
    m_links.list = nullptr;
  }
  CSizingDialog::PostNcDestroy();
}

// ---- the list of open windows

COptionPositionAnalyticsDlgVector::~COptionPositionAnalyticsDlgVector() {
  // A window may outlive the list; without this its destructor would call Remove on a list that is
  // gone.
  for (COptionPositionAnalyticsDlg *window : m_windows)
    window->m_links.list = nullptr;
}

int COptionPositionAnalyticsDlgVector::GetMaxOptionPositionAnalyticsWindows() {
  // The default setting of 5 allows five windows, 25 is cut to ten, and zero or a negative number
  // allows none.
  return std::min<int>(ReadSetting(kOptionAnalyticsExpireRow), kOptionAnalyticsMaxWindows);
}

std::string COptionPositionAnalyticsDlgVector::GetFreeWindowName() const {
  const int limit = GetMaxOptionPositionAnalyticsWindows();
  for (int i = 0; i < limit; ++i) {
    const std::string name = OptionAnalyticsSlotKey(i);
    // Takes the lowest free slot: with Window0 and Window2 open the answer is Window1. An empty
    // name means that all slots within the limit are in use.
    if (!FindByKey(name))
      return name;
  }
  return {};
}

COptionPositionAnalyticsDlg *COptionPositionAnalyticsDlgVector::FindByKey(const std::string &key) const {
  for (COptionPositionAnalyticsDlg *window : m_windows)
    if (window->Key() == key)
      return window;
  return nullptr;
}

COptionPositionAnalyticsDlg *COptionPositionAnalyticsDlgVector::OpenOptionPositionAnalyticsWindow(
    std::unique_ptr<COptionPositionAnalyticsDlg> window) {
  if (!window)
    return nullptr;
  COptionPositionAnalyticsDlg *made = window.release();
  // Linked before the window is created, because its opening steps already use the list, for
  // instance the flag of the interest rate dialog.
  made->m_links.list = this;
  return CreateListedWindow(m_windows, made);
}

int COptionPositionAnalyticsDlgVector::CountWindowsForSymbol(const std::string &symbol) const {
  const bool option = IsOptionSymbol(symbol.c_str());
  return static_cast<int>(std::count_if(m_windows.begin(), m_windows.end(), [&](const COptionPositionAnalyticsDlg *w) {
    // An option is looked for among the series a window has subscribed, any other symbol is
    // compared with the applied underlying. UnsubscribeUnadvise relies on both.
    return option ? w->IsSubscribedOption(symbol) : w->AppliedUnderlying() == symbol;
  }));
}

void COptionPositionAnalyticsDlgVector::CloseAll() {
  while (!m_windows.empty()) {
    COptionPositionAnalyticsDlg *window = m_windows.front();
    window->CloseFromList();
    // A window without a surface never leaves by itself.
    if (!m_windows.empty() && m_windows.front() == window) {
      m_windows.erase(m_windows.begin());
      window->m_links.list = nullptr;
    }
  }
  m_windows.shrink_to_fit();
}

void COptionPositionAnalyticsDlgVector::Remove(COptionPositionAnalyticsDlg *window) { std::erase(m_windows, window); }

// ---- opening by kind

namespace {

const char *const kOptionAnalyticsMaximumText =
    "Maximum number of Option Position Analytics Windows are currently displayed.";

std::optional<COptionPositionAnalyticsDlg::Links> AnalyticsLinksOf(WindowContext &context) {
  auto *station = context.Find<OptionAnalyticsStation>();
  auto *quotes = context.Find<OptionAnalyticsQuotes>();
  auto *list = context.Find<COptionPositionAnalyticsDlgVector>();
  // Station, quotes and list are required. The openers and the charts may be null, and the window
  // checks for that before using them.
  if (!station || !quotes || !list)
    return std::nullopt;
  return COptionPositionAnalyticsDlg::Links{.station = *station,
                                            .quotes = *quotes,
                                            .openers = context.Find<OptionAnalyticsOpeners>(),
                                            .list = list,
                                            .charts = context.Find<OptionChartsOpener>()};
}

// The layout's restore: a saved line reopens its window under its own key.
WindowAnswer<std::vector<AnalyticsEntry>> OptionAnalyticsLayout(WindowContext &context,
                                                                const LayoutRequest<AnalyticsEntry> &request) {
  const std::optional<COptionPositionAnalyticsDlg::Links> links = AnalyticsLinksOf(context);
  const auto *saved = std::get_if<LayoutOpenEntry<AnalyticsEntry>>(&request);
  if (!links || !saved)
    return {};
  COptionPositionAnalyticsDlgVector *list = links->list;
  // A line is passed over if it is not valid, has no key, has a window open already under its key,
  // or if the limit is reached. No message is shown in these cases.
  if (!saved->entry.valid || saved->key.empty() || list->FindByKey(saved->key) ||
      static_cast<int>(list->Windows().size()) >=
          COptionPositionAnalyticsDlgVector::GetMaxOptionPositionAnalyticsWindows())
    return {};
  COptionPositionAnalyticsDlg *window = list->OpenOptionPositionAnalyticsWindow(
      std::make_unique<COptionPositionAnalyticsDlg>(context.services, *links, saved->key, saved->entry));
  if (window)
    window->RestoreUnderlying(saved->entry.symbol);
  return {.opened = window != nullptr};
}

WindowAnswer<> OpenOptionAnalyticsKind(WindowContext &context,
                                       const std::variant<std::string, OptionAnalyticsOpenRequest> &request) {
  const std::optional<COptionPositionAnalyticsDlg::Links> found = AnalyticsLinksOf(context);
  if (!found)
    return {};
  const COptionPositionAnalyticsDlg::Links &links = *found;
  COptionPositionAnalyticsDlgVector *list = links.list;
  OptionAnalyticsOpenRequest open;
  if (const auto *given = std::get_if<OptionAnalyticsOpenRequest>(&request))
    open = *given;
  else
    open.optionCustomer = std::get<std::string>(request);
  // The number of windows is checked as well as the slots, because a restored window may have a
  // key beyond the limit. With a limit of 5 and Window7 among five open windows a slot is free,
  // yet no further window is opened.
  const std::string key = static_cast<int>(list->Windows().size()) <
                                  COptionPositionAnalyticsDlgVector::GetMaxOptionPositionAnalyticsWindows()
                              ? list->GetFreeWindowName()
                              : std::string();
  if (key.empty()) {
    context.services.prompt().MessageBox(context.owner, kOptionAnalyticsMaximumText, "QEL",
                                         plat::kMbOk | plat::kMbIconError);
    return {.opened = false, .code = 2};
  }
  // A new window starts sorted by month, with ranges of 2 up and 2 down and without a saved place.
  const AnalyticsEntry entry{.pos = {0, 0, 0, 0},
                             .field5 = OptionAnalyticsSeries::kSortByMonth,
                             .symbol = open.underlying,
                             .account = open.optionCustomer,
                             .field8 = 2,
                             .field9 = 2,
                             .secondAccount = open.equityCustomer,
                             .valid = true};
  COptionPositionAnalyticsDlg *window = list->OpenOptionPositionAnalyticsWindow(
      std::make_unique<COptionPositionAnalyticsDlg>(context.services, links, key, entry));
  return {.opened = window != nullptr};
}

} // namespace

void RegisterOptionAnalyticsWindow(WindowKinds &kinds) {
  kinds.Add(kOptionAnalyticsWindowKind,
            {.open = &OpenOptionAnalyticsKind,
             .needs = NeedsViews<OptionAnalyticsStation, OptionAnalyticsQuotes, COptionPositionAnalyticsDlgVector>(),
             .shows =
                 [](WindowContext &context, const std::string &symbol) {
                   const auto *open = context.Find<COptionPositionAnalyticsDlgVector>();
                   return open && open->CountWindowsForSymbol(symbol) > 0;
                 },
             .layout = LayoutRow(kOptionAnalyticsLayout, &OptionAnalyticsLayout)});
}

} // namespace qel
