/*
 * Shows, edits and stores the dividends and default volatility of one stock at a time. Show sets
 * m_symbol and loads the controls from the store; Update reads the controls and writes them back
 * under that symbol. The check boxes can change the store at once, without waiting for OK. When a
 * stock has no price yet, a timer may poll for one and then load the dividends again; it is
 * stopped before the dialog ends.
 */
#include "app/positions/windows/OptionAnalyticsDividendsDlg.h"

#include <fmt/printf.h>

#include <optional>
#include <string>
#include <utility>

#include "app/foundation/TextUtil.h"
#include "app/positions/options/OptionPositions.h"
#include "app/positions/windows/OptionInputDialogs.h"
#include "libdov/text/OleDate.h"
#include "platform/ui/controls/DateTimePicker.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

constexpr const char *kDividendsDlgSource = "COptionAnalyticsDividendsDlg";

} // namespace

// Both arrays are indexed by row, and the ids are not in numeric order, so a row's controls must
// be found through them and never by adding the row to a first id.
const int COptionAnalyticsDividendsDlg::kDateIds[kRows] = {2165, 2172, 2174, 2169, 2176, 2178,
                                                           2171, 2180, 2182, 2184, 2185, 2187};
const int COptionAnalyticsDividendsDlg::kAmountIds[kRows] = {2141, 2142, 2143, 2145, 2147, 2149,
                                                             2152, 2155, 2158, 2161, 2164, 2183};

COptionAnalyticsDividendsDlg::COptionAnalyticsDividendsDlg(plat::WindowServices &services, COptionPositions &store,
                                                           std::string symbol)
    : CDialogModel(services, Template()), m_store(store), m_symbol(std::move(symbol)) {
  OnCommand(
      kSymbol, [this] { OnSymbolTyped(); }, plat::kCbnEditChange);
  OnCommand(
      kSymbol, [this] { OnSymbolChosen(); }, plat::kCbnSelChange);
  OnCommand(kUpdate, [this] { Update(); });
  OnCommand(kNoDividends, [this] { OnNoDividends(); });
  OnCommand(kUseProjected, [this] { OnUseProjected(); });
  for (int row = 0; row < kRows; ++row)
    OnNotify(kDateIds[row], plat::kDtnDateTimeChange, [this, row](const plat::NotifyHeader &, plat::LParam) {
      OnDateChanged(row);
      return plat::LResult{0};
    });
}

bool COptionAnalyticsDividendsDlg::OnInitDialog() {
  CDialogModel::OnInitDialog();
  plat::ControlSurface &s = Surface();
  s.SetCheck(kUseProjected, plat::kBstUnchecked);
  // The store keeps one record per stock: each is listed once.
  for (const auto &[stock, record] : m_store.Dividends())
    if (record)
      s.AddString(kSymbol, stock);
  s.SetText(kSymbol, m_symbol);
  if (!m_symbol.empty())
    Show(m_symbol);
  return true;
}

void COptionAnalyticsDividendsDlg::ClearRow(int row) {
  plat::ControlSurface &s = Surface();
  ShowPickerDate(s, kDateIds[row], dov::GetNewYorkOleDay());
  s.SetText(kAmountIds[row], {});
}

void COptionAnalyticsDividendsDlg::EnableRows(bool enable) {
  plat::ControlSurface &s = Surface();
  for (int row = 0; row < kRows; ++row) {
    s.Enable(kDateIds[row], enable);
    s.Enable(kAmountIds[row], enable);
  }
}

void COptionAnalyticsDividendsDlg::StartTimerUnlessPriced() {
  // A wait already running keeps its tick count, and a stock that has a price needs no wait.
  if (m_timer || m_store.GetSecurityLastPrice(m_symbol) > 0)
    return;
  m_ticks = 0;
  if (SetTimer(kTimer, kTimerPeriodMs))
    m_timer = kTimer;
}

void COptionAnalyticsDividendsDlg::StopTimer() {
  if (m_timer)
    KillTimer(m_timer);
  m_timer = 0;
  m_ticks = 0;
}

void COptionAnalyticsDividendsDlg::Show(const std::string &symbol, bool mayWait) {
  m_symbol = symbol;
  plat::ControlSurface &s = Surface();
  C_Dividends *record = m_store.FindStockDividends(symbol);
  if (!record) {
    record = m_store.FindStockDividendsInPositions(symbol);
    s.SetCheck(kUseProjected, plat::kBstChecked);
    if (mayWait)
      StartTimerUnlessPriced();
  }
  for (int row = 0; row < kRows; ++row) {
    const C_Dividends::Slot *slot = record ? &record->m_slots[row] : nullptr;
    // A slot counts only with both a date and an amount; otherwise the row shows today's New York
    // date and no amount, which also covers a stock without a record.
    if (slot && slot->date > 0 && slot->amount > 0) {
      ShowPickerDate(s, kDateIds[row], slot->date);
      s.SetText(kAmountIds[row], FormatAmountText(slot->amount));
    } else {
      ClearRow(row);
    }
  }
  s.SetText(kVolatility, record && record->m_defaultVolatility > 0 ? FormatVolatilityText(record->m_defaultVolatility)
                                                                   : std::string());
  // The store has the last word on the check box, and the rows can be edited just when the box
  // ends up unchecked.
  const bool projected = m_store.HasFeedDividends(symbol);
  s.SetCheck(kUseProjected, projected ? plat::kBstChecked : plat::kBstUnchecked);
  EnableRows(!projected);
}

void COptionAnalyticsDividendsDlg::OnSymbolTyped() {
  // Runs at each edit of the text, so typing ABC shows A, AB and ABC in turn; blank text keeps the
  // stock shown before.
  const std::string symbol = TrimmedCopy(Surface().GetText(kSymbol));
  if (!symbol.empty())
    Show(symbol);
}

void COptionAnalyticsDividendsDlg::OnSymbolChosen() {
  plat::ControlSurface &s = Surface();
  // A combo box reports a new selection before its edit text follows, so the item is read by
  // index; the text serves only when no item is selected.
  const int index = s.GetCurSel(kSymbol);
  const std::string symbol = index >= 0 ? s.GetItemText(kSymbol, index) : TrimmedCopy(s.GetText(kSymbol));
  if (!symbol.empty())
    Show(symbol);
}

bool COptionAnalyticsDividendsDlg::AmountIsPositive(int row) const {
  const std::optional<double> amount =
      ReadTypedNumber(Surface(), kAmountIds[row], kDividendsDlgSource, "dividend amount", true);
  return amount && *amount > 0;
}

void COptionAnalyticsDividendsDlg::OnDateChanged(int row) {
  if (row >= kRows - 1)
    return;
  plat::ControlSurface &s = Surface();
  plat::SystemTime date;
  if (!s.GetDateTime(kDateIds[row], date))
    return;
  // The date runs down to the first row that has an amount: after a change in row 2, with no
  // positive amount in rows 3 and 4 and 0.25 in row 5, rows 3 and 4 take the date, while row 5 and
  // those below keep theirs.
  for (int next = row + 1; next < kRows && !AmountIsPositive(next); ++next)
    s.SetDateTime(kDateIds[next], &date);
}

bool COptionAnalyticsDividendsDlg::Update() {
  // With no stock there is nothing to store; true lets OK close the dialog.
  if (m_symbol.empty())
    return true;
  plat::ControlSurface &s = Surface();
  // Everything typed is read before anything is stored: a refused number
  // leaves the stock's record as it was.
  double amounts[kRows] = {};
  for (int row = 0; row < kRows; ++row) {
    const std::optional<double> amount =
        ReadTypedNumber(s, kAmountIds[row], kDividendsDlgSource, "dividend amount", true);
    if (!amount) {
      MessageBox(fmt::sprintf("The dividend amount of row %d is not a valid number.", row + 1), "QEL",
                 plat::kMbOk | plat::kMbIconError);
      s.SetFocus(kAmountIds[row]);
      return false;
    }
    amounts[row] = *amount;
  }
  const std::optional<double> volatility =
      ReadTypedNumber(s, kVolatility, kDividendsDlgSource, "default volatility", true);
  if (!volatility) {
    MessageBox("The default volatility is not a valid number.", "QEL", plat::kMbOk | plat::kMbIconError);
    s.SetFocus(kVolatility);
    return false;
  }
  C_Dividends *record = m_store.Get_StockDividends(m_symbol);
  if (!record)
    return true;
  for (int row = 0; row < kRows; ++row)
    record->SetDividend(row, ReadPickerDay(s, kDateIds[row]), amounts[row]);
  record->m_defaultVolatility = *volatility;
  return true;
}

void COptionAnalyticsDividendsDlg::OnNoDividends() {
  plat::ControlSurface &s = Surface();
  if (s.GetCheck(kNoDividends) == plat::kBstChecked) {
    for (int row = 0; row < kRows; ++row)
      ClearRow(row);
    EnableRows(false);
    m_store.UnmarkFeedDividends(m_symbol);
    s.SetCheck(kUseProjected, plat::kBstUnchecked);
    s.Enable(kUseProjected, false);
    // Update reads the controls, so it must follow the clearing of the rows to store them as
    // cleared.
    Update();
    return;
  }
  s.Enable(kUseProjected, true);
  EnableRows(s.GetCheck(kUseProjected) != plat::kBstChecked);
}

void COptionAnalyticsDividendsDlg::OnUseProjected() {
  if (m_symbol.empty())
    return;
  plat::ControlSurface &s = Surface();
  if (s.GetCheck(kUseProjected) == plat::kBstChecked) {
    m_store.FindStockDividendsInPositions(m_symbol);
    Show(m_symbol);
    StartTimerUnlessPriced();
    EnableRows(false);
    return;
  }
  m_store.UnmarkFeedDividends(m_symbol);
  EnableRows(true);
}

void COptionAnalyticsDividendsDlg::OnTimer(uintptr_t timerId) {
  if (timerId != kTimer)
    return;
  if (!m_timer || m_symbol.empty() || Surface().GetCheck(kUseProjected) != plat::kBstChecked) {
    StopTimer();
    return;
  }
  // m_ticks grows by one per tick from 0, so 121 ticks pass without a price and the next one,
  // about 122 seconds in, gives up.
  if (m_store.GetSecurityLastPrice(m_symbol) > 0 || m_ticks > kMaxTicks) {
    StopTimer();
    m_store.FindStockDividendsInPositions(m_symbol);
    // false keeps Show from starting a new wait when this one ended without a price.
    Show(m_symbol, false);
    return;
  }
  ++m_ticks;
}

void COptionAnalyticsDividendsDlg::OnOK() {
  if (!Update())
    return;
  StopTimer();
  EndDialog(plat::kIdOk);
}

void COptionAnalyticsDividendsDlg::OnCancel() {
  // Cancel undoes nothing: what the Update button or the check boxes have stored stays.
  StopTimer();
  EndDialog(plat::kIdCancel);
}

} // namespace qel
