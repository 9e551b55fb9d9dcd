/*
 * Prices a call and a put from typed figures or, in the other mode, derives volatilities from
 * their prices. OnInitDialog prefills the fields, SetMode decides which of them are inputs, and
 * Calculate reads them, feeds the pricing members and writes the results back. Those members keep
 * their state between calls, so each run has to reset them, load rates and dividends, and set a
 * volatility before ComputeGreeks. The implied mode repeats the last two steps for the put and the
 * call, and must show one side's Greeks before computing the other's.
 */
#include "app/positions/windows/OptionAnalyticsCalculatorDlg.h"

#include <fmt/printf.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

#include "app/foundation/TextUtil.h"
#include "app/positions/options/OptionPositions.h"
#include "app/positions/options/OptionSymbols.h"
#include "app/positions/windows/OptionInputDialogs.h"
#include "libdov/text/NewYorkTime.h"
#include "libdov/text/OleDate.h"
#include "platform/ui/controls/DateTimePicker.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

constexpr const char *kCalculatorDlgSource = "COptionAnalyticsCalculatorDlg";
constexpr int kCalculatorDlgGreekIds[] = {
    COptionAnalyticsCalculatorDlg::kCallDelta, COptionAnalyticsCalculatorDlg::kPutDelta,
    COptionAnalyticsCalculatorDlg::kCallGamma, COptionAnalyticsCalculatorDlg::kPutGamma,
    COptionAnalyticsCalculatorDlg::kCallTheta, COptionAnalyticsCalculatorDlg::kPutTheta};

// Four decimals for rates, volatilities, dividends and Greeks; the option prices use the
// two-decimal form below.
std::string CalculatorDlgFigure(double value) { return fmt::sprintf("%0.04lf", value); }
std::string CalculatorDlgPrice(double value) { return fmt::sprintf("%0.02lf", value); }

} // namespace

// The control ids aren't consecutive for the later dividend rows, hence tables instead of a first
// id plus the row. The same index in the date and the amount table means the same dividend.
const int COptionAnalyticsCalculatorDlg::kRateIds[kRateTerms] = {2485, 2486, 2487, 2488, 2489, 2490, 2491, 2492, 2493};
const int COptionAnalyticsCalculatorDlg::kDividendDateIds[kDividendRows] = {2494, 2495, 2496, 2497, 2498, 2499,
                                                                            2500, 2501, 2502, 2516, 2518, 2522};
const int COptionAnalyticsCalculatorDlg::kDividendAmountIds[kDividendRows] = {2503, 2504, 2505, 2506, 2507, 2508,
                                                                              2509, 2510, 2511, 2517, 2521, 2523};

COptionAnalyticsCalculatorDlg::COptionAnalyticsCalculatorDlg(plat::WindowServices &services, COptionPositions *store,
                                                             OptionCalculatorWindows *windows, std::string underlying,
                                                             double stockPrice, double volatility)
    : CDialogModel(services, Template()), m_store(store), m_windows(windows), m_underlying(std::move(underlying)),
      m_stockPrice(stockPrice), m_openingVolatility(volatility) {
  OnCommand(kCalculate, [this] { Calculate(); });
  OnCommand(kModePrice, [this] { SetMode(false); });
  OnCommand(kModeImplied, [this] { SetMode(true); });
  // Rows 0 .. 8 carry their ex-date down; the last three do not.
  for (int row = 0; row < 9; ++row)
    OnNotify(kDividendDateIds[row], plat::kDtnDateTimeChange, [this, row](const plat::NotifyHeader &, plat::LParam) {
      // The row is captured by value, since the handler runs long after the loop has ended.
      OnDividendDateChanged(row);
      return plat::LResult{0};
    });
}

COptionAnalyticsCalculatorDlg::~COptionAnalyticsCalculatorDlg() {
  if (m_windows)
    m_windows->Forget(this);
}

// Clearing the pointer here keeps the destructor from reporting the window a second time; a window
// destroyed without this call is still reported there.
void COptionAnalyticsCalculatorDlg::OnDestroy() {
  if (m_windows)
    m_windows->Forget(this);
  m_windows = nullptr;
}

bool COptionAnalyticsCalculatorDlg::OnInitDialog() {
  CDialogModel::OnInitDialog();
  plat::ControlSurface &s = Surface();
  s.SetIcon(kIcon);
  s.SetCheck(kModePrice, plat::kBstChecked);
  s.SetCheck(kModeImplied, plat::kBstUnchecked);
  SetMode(false);
  // This month's standard expiry at the time of day now, also when that
  // day has passed.
  plat::SystemTime now;
  double expiry = 0;
  if (dov::GetNewYorkSystemTime(now) && OptionSymbolDescriptions::StandardExpiryDate(now.wYear, now.wMonth, expiry)) {
    plat::SystemTime day;
    if (dov::CalendarFromOleDate(expiry, day)) {
      // The expiry supplies only the day, so the time of day is filled in before the picker is
      // set.
      day.wHour = now.wHour;
      day.wMinute = now.wMinute;
      day.wSecond = now.wSecond;
      s.SetDateTime(kExpiration, &day);
    }
  }
  s.SetText(kStockPrice, CalculatorDlgFigure(m_stockPrice));
  s.SetText(kVolatility, CalculatorDlgFigure(m_openingVolatility));
  if (m_store) {
    for (int term = 0; term < kRateTerms; ++term) {
      // The term indexes both the symbol table and the rate fields, so the two must keep the same
      // order. Without a positive default rate the field is left as it is.
      const double rate = GetDefaultInterestRate(*m_store, kInterestRateSymbols[term].days);
      if (rate > 0)
        s.SetText(kRateIds[term], CalculatorDlgFigure(rate));
    }
    // Without an underlying the record stays null and the loop below doesn't run.
    C_Dividends *record = m_underlying.empty() ? nullptr : FindStockDividendsRecord(*m_store, m_underlying);
    int row = 0;
    // Slot and row advance separately, so unused slots leave no gaps: dividends in slots 0 and 2
    // land in rows 0 and 1.
    for (int slot = 0; record && slot < C_Dividends::kSlots && row < kDividendRows; ++slot) {
      const C_Dividends::Slot &dividend = record->m_slots[slot];
      if (dividend.date <= 0 || dividend.amount <= 0)
        continue;
      ShowPickerDate(s, kDividendDateIds[row], dividend.date);
      s.SetText(kDividendAmountIds[row], CalculatorDlgFigure(dividend.amount));
      ++row;
    }
  }
  return true;
}

// Swaps the roles of the fields: implied mode opens the two prices for typing and locks the
// volatilities, which become results. The one volatility field then belongs to the call, and the
// put gets a field of its own.
void COptionAnalyticsCalculatorDlg::SetMode(bool implied) {
  m_impliedMode = implied;
  plat::ControlSurface &s = Surface();
  s.SetText(kVolatilityLabel, implied ? "Call Volatility:" : "Volatility:");
  s.Enable(kVolatility, !implied);
  s.Show(kPutVolatilityLabel, implied);
  s.Show(kPutVolatility, implied);
  if (implied) {
    s.SetText(kPutVolatility, "0");
    s.Enable(kPutVolatility, false);
  }
  s.Enable(kCallPrice, implied);
  s.Enable(kPutPrice, implied);
}

void COptionAnalyticsCalculatorDlg::OnDividendDateChanged(int row) {
  plat::ControlSurface &s = Surface();
  plat::SystemTime date;
  if (!s.GetDateTime(kDividendDateIds[row], date))
    return;
  // Copies the date down until a row with an amount, which is taken as already filled in. If row 2
  // changes and row 5 has an amount, rows 3 and 4 take the date and the rest stay. The copy may
  // run into the last three rows, though those don't start one themselves.
  for (int next = row + 1; next < kDividendRows; ++next) {
    const std::optional<double> amount =
        ReadTypedNumber(s, kDividendAmountIds[next], kCalculatorDlgSource, "dividend amount", true);
    if (amount && *amount > 0)
      break;
    s.SetDateTime(kDividendDateIds[next], &date);
  }
}

// On failure it tells the user, moves the focus to the field and leaves value unchanged, so
// callers only have to return.
bool COptionAnalyticsCalculatorDlg::Read(int id, const char *field, double &value, bool nonNegative) {
  const std::optional<double> read = ReadTypedNumber(Surface(), id, kCalculatorDlgSource, field, nonNegative);
  if (!read) {
    MessageBox(fmt::sprintf("The %s is not a valid number.", field), "QEL", plat::kMbOk | plat::kMbIconError);
    Surface().SetFocus(id);
    return false;
  }
  value = *read;
  return true;
}

double COptionAnalyticsCalculatorDlg::ReadExpiration() {
  plat::SystemTime value;
  double day = 0;
  if (!Surface().GetDateTime(kExpiration, value) ||
      !dov::OleDateFromCalendar(value.wYear, value.wMonth, value.wDay, day))
    return 0;
  // The time becomes a fraction of a day: 18:00 adds 64800 / 86400 = 0.75.
  return day + (value.wHour * 3600.0 + value.wMinute * 60.0 + value.wSecond) / 86400.0;
}

// Fills only the side selected by comparing the two prices: stock at 105 and strike at 100 give a
// call of 5.00 with a delta of 100. The Greeks of the other side keep the zeros Calculate has just
// written.
void COptionAnalyticsCalculatorDlg::ShowIntrinsic(double stockPrice, double strike) {
  plat::ControlSurface &s = Surface();
  if (stockPrice > strike) {
    s.SetText(kCallPrice, CalculatorDlgPrice(stockPrice - strike));
    s.SetText(kCallDelta, "100");
    s.SetText(kCallGamma, "0");
    s.SetText(kCallTheta, "0");
    return;
  }
  s.SetText(kPutPrice, CalculatorDlgPrice(strike - stockPrice));
  s.SetText(kPutDelta, "-100");
  s.SetText(kPutGamma, "0");
  s.SetText(kPutTheta, "0");
}

// Stops at the first unreadable field, which can leave the members partly loaded. The caller then
// gives up, and the next Calculate resets them before use.
bool COptionAnalyticsCalculatorDlg::LoadInputs() {
  for (int term = 0; term < kRateTerms; ++term) {
    double rate = 0;
    if (!Read(kRateIds[term], "interest rate", rate, false))
      return false;
    if (rate > 0)
      SetInterestRate(static_cast<int32_t>(kInterestRateSymbols[term].days), rate);
  }
  for (int row = 0; row < kDividendRows; ++row) {
    double amount = 0;
    if (!Read(kDividendAmountIds[row], "dividend amount", amount, true))
      return false;
    // The date is read only for rows with an amount, because rows without one may hold a date that
    // was merely copied down.
    if (amount > 0)
      AddDividend(ReadPickerDay(Surface(), kDividendDateIds[row]), amount);
  }
  // A blank field is allowed and keeps the rate that ResetInputs left; Read is called only when
  // there is text to check.
  if (!TrimmedCopy(Surface().GetText(kShortStockRate)).empty()) {
    double stockRate = 0;
    if (!Read(kShortStockRate, "short stock rate", stockRate, false))
      return false;
    m_stockRate = stockRate;
  }
  return true;
}

void COptionAnalyticsCalculatorDlg::Calculate() {
  plat::ControlSurface &s = Surface();
  for (const int id : kCalculatorDlgGreekIds)
    s.SetText(id, "0");
  // The two results this mode computes go back to 0 first.
  static constexpr int kImpliedIds[] = {kVolatility, kPutVolatility};
  static constexpr int kPriceIds[] = {kCallPrice, kPutPrice};
  // Both tables need the same length: the conditional then yields an array the loop can walk,
  // while different lengths would decay to pointers and not compile.
  for (const int id : m_impliedMode ? kImpliedIds : kPriceIds)
    s.SetText(id, "0");
  // Comes before anything is read into the model, so rates and dividends of an earlier run can't
  // mix with this one.
  ResetInputs();
  m_exerciseStyle = 'A';
  double stockPrice = 0;
  double strike = 0;
  if (!Read(kStockPrice, "stock price", stockPrice, true) || !Read(kStrike, "strike price", strike, true))
    return;
  const double expiry = ReadExpiration();
  if (stockPrice <= 0 || strike <= 0)
    return;
  // With a day or less to go no model is run, and rates and dividends aren't read at all, so a bad
  // entry there raises no message.
  if (expiry - m_valuationDate <= 1) {
    ShowIntrinsic(stockPrice, strike);
    return;
  }
  if (!LoadInputs())
    return;
  // Truncated to whole days: 10.7 gives 10. The check above ensures that it is at least 1.
  const int32_t days = static_cast<int32_t>(expiry - m_valuationDate);
  if (m_impliedMode) {
    double putPrice = 0;
    double callPrice = 0;
    if (!Read(kPutPrice, "put price", putPrice, true) || !Read(kCallPrice, "call price", callPrice, true))
      return;
    double delta = 0;
    // A price of 0 skips that side, so the put or the call can be worked out alone.
    if (putPrice > 0) {
      const double v = ImpliedVolatility(stockPrice, strike, expiry, 'P', putPrice, delta);
      if (v > 0) {
        s.SetText(kPutVolatility, CalculatorDlgFigure(v));
        // The volatility just found has to be set before the Greeks, which are computed from it.
        // If none was found, the put's fields stay at 0.
        SetVolatility(days, v);
        if (ComputeGreeks(stockPrice, strike, expiry)) {
          s.SetText(kPutDelta, CalculatorDlgFigure(m_putDelta));
          s.SetText(kPutGamma, CalculatorDlgFigure(m_putGamma));
          s.SetText(kPutTheta, CalculatorDlgFigure(m_putTheta));
        }
      }
    }
    if (callPrice > 0) {
      const double v = ImpliedVolatility(stockPrice, strike, expiry, 'C', callPrice, delta);
      if (v > 0) {
        s.SetText(kVolatility, CalculatorDlgFigure(v));
        // Replaces the put's volatility for the same number of days, so the Greeks that follow
        // belong to the call's own price.
        SetVolatility(days, v);
        if (ComputeGreeks(stockPrice, strike, expiry)) {
          s.SetText(kCallDelta, CalculatorDlgFigure(m_callDelta));
          s.SetText(kCallGamma, CalculatorDlgFigure(m_callGamma));
          s.SetText(kCallTheta, CalculatorDlgFigure(m_callTheta));
        }
      }
    }
    return;
  }
  double volatility = 0;
  // Unreadable text brings a message from Read, while a volatility of 0 ends the run quietly with
  // the results at 0.
  if (!Read(kVolatility, "volatility", volatility, true) || volatility <= 0)
    return;
  SetVolatility(days, volatility);
  // On failure the results stay at the zeros written at the start, so no figures of an earlier run
  // remain on show.
  if (!ComputeGreeks(stockPrice, strike, expiry))
    return;
  s.SetText(kCallPrice, CalculatorDlgPrice(m_callValue));
  s.SetText(kPutPrice, CalculatorDlgPrice(m_putValue));
  s.SetText(kCallDelta, CalculatorDlgFigure(m_callDelta));
  s.SetText(kPutDelta, CalculatorDlgFigure(m_putDelta));
  s.SetText(kCallGamma, CalculatorDlgFigure(m_callGamma));
  s.SetText(kPutGamma, CalculatorDlgFigure(m_putGamma));
  s.SetText(kCallTheta, CalculatorDlgFigure(m_callTheta));
  s.SetText(kPutTheta, CalculatorDlgFigure(m_putTheta));
}

} // namespace qel
