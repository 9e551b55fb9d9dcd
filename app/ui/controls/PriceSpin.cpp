/*
 * Steps the edit beside an up-down control. OnReflectedNotify takes the notice, finds the buddy
 * and calls the subclass's OnDeltaPos, which reads the buddy's value and writes the stepped one
 * back. The text before and after then decides whether the window is told and the stepped callback
 * runs. Price spins can work from plain text alone, while the quantity and percentage spins do
 * nothing unless the buddy's model is of the type they need.
 */
#include "app/ui/controls/PriceSpin.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "app/foundation/TextUtil.h"
#include "app/marketdata/securities/Security.h"
#include "app/ui/controls/PriceEdit.h"
#include "app/ui/controls/QuantityEdit.h"
#include "libdov/text/NumberReaders.h"

namespace qel {

namespace {

bool Holds(const std::string &text, const char *word) { return text.find(word) != std::string::npos; }

} // namespace

// Reads the buddy from the dialog's template; 0 stands for none, also when the window is no dialog
// or the control is not on the surface.
int CSpinModel::GetBuddy() const {
  const auto *dialog = dynamic_cast<const plat::CDialogModel *>(Window());
  const plat::ControlTemplate *spin = dialog ? dialog->Template().Find(GetDlgCtrlID()) : nullptr;
  if (!spin || spin->buddy == 0 || !Surface().HasControl(spin->buddy))
    return 0;
  return spin->buddy;
}

bool CSpinModel::OnReflectedNotify(const plat::NotifyHeader &header, plat::LParam lparam, plat::LResult &result) {
  if (header.code != plat::kUdnDeltaPos)
    return false;
  result = 0;
  const int buddy = GetBuddy();
  if (buddy == 0)
    return true;
  const std::string before = Surface().GetText(buddy);
  OnDeltaPos(buddy, reinterpret_cast<const plat::NmUpDown *>(lparam)->delta < 0);
  // Stops when the step has taken away the window or the buddy, as the code below uses both. The
  // same check follows the change notice, whose handling may do so too.
  if (!Window() || !Window()->HasSurface() || !Surface().HasControl(buddy))
    return true;
  const bool changed = Surface().GetText(buddy) != before;
  if (changed)
    Window()->NotifyTextChanged(buddy);
  if (!Window()->HasSurface() || !Surface().HasControl(buddy))
    return true;
  Surface().SetFocus(buddy);
  // Runs last, after the window was told and the focus moved, and not for a step that left the
  // text as it was.
  if (changed && m_stepped)
    m_stepped();
  return true;
}

std::optional<std::string> StepByLeadingDigit(const std::string &text, bool up) {
  const std::string trimmed = TrimmedCopy(text);
  double value = 0;
  if (!trimmed.empty()) {
    const dov::NumberOr<double> read = dov::ReadNonNegativePrice(trimmed, "spin amount");
    if (!read)
      return std::nullopt;
    value = *read;
  }
  const size_t point = trimmed.find('.');
  const int decimals = point == std::string::npos ? 0 : static_cast<int>(trimmed.size() - point - 1);
  double step = std::pow(10.0, -decimals);
  // Below 1 the step stays 1, which also keeps log10 away from 0. For 250000, log10 is about 5.4,
  // so the step is 10^5.
  if (decimals == 0 && value >= 1)
    step = std::pow(10.0, std::floor(std::log10(value)));
  const double next = std::max(0.0, value + (up ? step : -step));
  char shown[64];
  std::snprintf(shown, sizeof shown, "%.*f", decimals, next);
  return std::string(shown);
}

void CPriceSpin::OnDeltaPos(int buddy, bool up) {
  if (m_leadingDigit) {
    if (const std::optional<std::string> next = StepByLeadingDigit(Surface().GetText(buddy), up))
      Surface().SetText(buddy, *next);
    return;
  }
  if (auto *numeric = BuddyModel<CFloatEdit>(buddy)) {
    const double step = numeric->m_nDecimals > 0 ? std::pow(10.0, -numeric->m_nDecimals) : 1;
    const double p = numeric->GetValue() + (up ? step : -step);
    numeric->SetValueChecked(std::max(0.0, p));
    return;
  }
  const std::string text = Surface().GetText(buddy);
  double p = LeadingPrice(text);
  Security *security = nullptr;
  char side = 0;
  bool allow_negative = false;
  if (auto *price = BuddyModel<CPriceEdit>(buddy)) {
    security = price->m_pSecurity;
    side = price->m_cSide;
    allow_negative = price->m_bAllowNegative;
  }
  if (security) {
    // A market text has no number of its own, so a quote becomes the base: with a bid of 9.98 and
    // side 'S', one step down gives 9.97.
    if (Holds(text, "MKT")) {
      if (Holds(text, "BID") || side == 'S')
        p = security->GetBid();
      else if (Holds(text, "ASK") || side == 'B')
        p = security->GetAsk();
      else if (Holds(text, "LAST"))
        p = security->GetLast();
      else
        p = security->GetMid();
    } else if (Holds(text, "BID")) {
      p = security->GetBid();
    } else if (Holds(text, "ASK")) {
      p = security->GetAsk();
    } else if (Holds(text, "LAST")) {
      p = security->GetLast();
    } else if (Holds(text, "MID")) {
      p = security->GetMid();
    }
  }
  double tick = 0.01;
  int decimals = 2;
  // A stock with a '-' in its symbol keeps 0.01 and two decimals. Otherwise the tier table is
  // asked before the general tick, and an answer of 0 or less is passed over.
  if (security && !(security->IsStock() && security->GetSymbol().find('-') != std::string::npos)) {
    double t = 0;
    int d = 0;
    if ((security->GetTierTickSize(p, t, d) && t > 0) || (security->GetTickSize(p, t, d) && t > 0)) {
      tick = t;
      decimals = d;
    }
  }
  // The step is held at 0 before the security rounds it.
  double result = p + (up ? tick : -tick);
  if (result < 0 && !allow_negative)
    result = 0;
  if (security)
    result = security->RoundPriceForSide(result, 0);
  std::string shown = FormatPriceToDecimals(result, decimals);
  // The text was rebuilt from the number alone, so its order words are added back, in this list's
  // order.
  for (const char *word : {"STP", "OB", "CLO", "WOW"})
    if (Holds(text, word))
      shown += std::string(" ") + word;
  Surface().SetText(buddy, shown);
}

void COptionPriceSpin::OnDeltaPos(int buddy, bool up) {
  const double p = LeadingPrice(Surface().GetText(buddy));
  // At 3.00 the tick of the side moved to.
  const double step = p < 3.00 ? m_below3 : p > 3.00 ? m_from3 : up ? m_from3 : m_below3;
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", std::max(0.0, p + (up ? step : -step)));
  Surface().SetText(buddy, text);
}

void CQuantitySpin::OnDeltaPos(int buddy, bool up) {
  auto *quantity = BuddyModel<CQuantityEdit>(buddy);
  if (!quantity)
    return;
  double v = quantity->GetValue() + (up ? quantity->m_dStep : -quantity->m_dStep);
  v = std::max(0.0, v);
  // Applied after the floor at 0, so a lower bound of 100 lifts 0 to 100.
  if (m_nMin != -1)
    v = std::max(v, static_cast<double>(m_nMin));
  if (m_nMax != -1)
    v = std::min(v, static_cast<double>(m_nMax));
  quantity->SetValueChecked(v);
}

void CAggressionPercentSpin::OnDeltaPos(int buddy, bool up) {
  auto *edit = BuddyModel<CFloatEdit>(buddy);
  if (!edit)
    return;
  // Counts in quarters: 10.10 is 40.4, which goes up to 41 (10.25) or down to 40 (10.00).
  const double q = 4 * edit->GetValue();
  double n = std::floor(q + 0.5);
  // Within just under 0.01 of a quarter counts as on it: 10.005 gives 40.02 and moves to a
  // neighbouring quarter.
  if (std::fabs(n - q) < 0.039999)
    n += up ? 1 : -1; // on a quarter: the next one
  else
    n = up ? std::ceil(q) : std::floor(q); // off the grid: snap toward the arrow
  edit->SetValueChecked(std::max(0.0, n * 0.25));
}

void CAggressionPercentEdit::PreSubclassWindow() {
  // Set before SetValue so that the first text shown already follows them: 10 appears as "10.00".
  m_nDecimals = 2;
  m_bAllowNegative = 0;
  SetValue(m_dValue);
}

} // namespace qel
