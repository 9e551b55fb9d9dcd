/*
 * Edits the nine points of the store's default rate curve and shows the market quote beside each.
 * On opening, the edits are filled through GetDefaultInterestRate; with Use Defaults checked they
 * are locked and follow the market quotes as these come in. A timer polls while at least one quote
 * is absent. The curve is written only on OK, after all nine edits have been read.
 */
#include "app/positions/windows/OptionAnalyticsInterestRateDlg.h"

#include <fmt/printf.h>

#include <optional>
#include <string>

#include "app/positions/options/OptionPositions.h"
#include "app/positions/windows/OptionInputDialogs.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

// Entry i belongs to kInterestRateSymbols[i], which supplies the days and the quote symbol, so
// both tables must keep the same order.
const COptionAnalyticsInterestRateDlg::Term COptionAnalyticsInterestRateDlg::kTerms[9] = {
    {"30 - Day", 2127, 2532},  {"60 - Day", 2128, 2533},  {"90 - Day", 2129, 2534},
    {"120 - Day", 2136, 2535}, {"180 - Day", 2138, 2536}, {"1 - Year", 2140, 2537},
    {"2 - Year", 2160, 2538},  {"3 - Year", 2163, 2539},  {"5 - Year", 2166, 2540}};

COptionAnalyticsInterestRateDlg::COptionAnalyticsInterestRateDlg(plat::WindowServices &services,
                                                                 COptionPositions &store)
    : CDialogModel(services, Template()), m_store(store) {
  OnCommand(kUseDefaults, [this] { OnUseDefaults(); });
}

double COptionAnalyticsInterestRateDlg::MarketRate(int term) {
  const double price = m_store.GetSecurityLastPrice(kInterestRateSymbols[term].symbol);
  // No price and a negative one both become 0, so callers need only test for a rate above 0.
  return price > 0 ? price : 0;
}

bool COptionAnalyticsInterestRateDlg::OnInitDialog() {
  CDialogModel::OnInitDialog();
  plat::ControlSurface &s = Surface();
  const bool useDefaults = m_store.UsesDefaultInterestRates();
  bool missing = false;
  for (int term = 0; term < 9; ++term) {
    const double rate = GetDefaultInterestRate(m_store, kInterestRateSymbols[term].days);
    s.SetText(kTerms[term].edit, rate > 0 ? FormatRateText(rate) : std::string());
    const double market = MarketRate(term);
    if (market > 0)
      s.SetText(kTerms[term].market, fmt::sprintf("[ %0.02lf ]", market));
    else
      missing = true;
    s.Enable(kTerms[term].edit, !useDefaults);
  }
  s.SetCheck(kUseDefaults, useDefaults ? plat::kBstChecked : plat::kBstUnchecked);
  // The timer runs only if a quote was absent; with all nine present at opening, the market column
  // is not refreshed.
  if (missing && SetTimer(kTimer, kTimerPeriodMs))
    m_timer = kTimer;
  return true;
}

void COptionAnalyticsInterestRateDlg::OnTimer(uintptr_t timerId) {
  if (timerId != kTimer)
    return;
  plat::ControlSurface &s = Surface();
  // Read from the check box and not the store, which learns of a change only on OK.
  const bool useDefaults = s.GetCheck(kUseDefaults) == plat::kBstChecked;
  bool missing = false;
  for (int term = 0; term < 9; ++term) {
    const double market = MarketRate(term);
    // An absent quote leaves the texts as they are and keeps the timer going; the terms that have
    // one are written again on each tick.
    if (market <= 0) {
      missing = true;
      continue;
    }
    s.SetText(kTerms[term].market, fmt::sprintf("[ %0.02lf ]", market));
    if (useDefaults)
      s.SetText(kTerms[term].edit, fmt::sprintf("%0.02lf", market));
  }
  if (!missing)
    StopTimer();
}

void COptionAnalyticsInterestRateDlg::OnUseDefaults() {
  plat::ControlSurface &s = Surface();
  const bool useDefaults = s.GetCheck(kUseDefaults) == plat::kBstChecked;
  for (int term = 0; term < 9; ++term) {
    // Unchecking leaves the market rates in the edits as a starting point for typing.
    if (useDefaults)
      s.SetText(kTerms[term].edit, FormatRateText(MarketRate(term)));
    s.Enable(kTerms[term].edit, !useDefaults);
  }
}

void COptionAnalyticsInterestRateDlg::OnOK() {
  plat::ControlSurface &s = Surface();
  // Every term is read before any is stored: one text that is no number
  // keeps the dialog open with all the curve as it was.
  double rates[9] = {};
  for (int term = 0; term < 9; ++term) {
    const std::optional<double> rate =
        ReadTypedNumber(s, kTerms[term].edit, "COptionAnalyticsInterestRateDlg", kTerms[term].label, false);
    if (!rate) {
      MessageBox(fmt::sprintf("The %s interest rate is not a valid number.", kTerms[term].label), "QEL",
                 plat::kMbOk | plat::kMbIconError);
      s.SetFocus(kTerms[term].edit);
      return;
    }
    rates[term] = *rate;
  }
  for (int term = 0; term < 9; ++term)
    m_store.SetInterestRatePoint(kInterestRateSymbols[term].days, rates[term]);
  m_store.SetUseDefaultInterestRates(s.GetCheck(kUseDefaults) == plat::kBstChecked);
  StopTimer();
  EndDialog(plat::kIdOk);
}

void COptionAnalyticsInterestRateDlg::OnCancel() {
  StopTimer();
  EndDialog(plat::kIdCancel);
}

void COptionAnalyticsInterestRateDlg::StopTimer() {
  // May be called with no timer running, as when all quotes were there at opening.
  if (m_timer)
    KillTimer(m_timer);
  m_timer = 0;
}

} // namespace qel
