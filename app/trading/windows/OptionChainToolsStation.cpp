/*
 * Answers the chain windows' analytics from the option positions store and opens their dialogs and
 * calculators through the window port. The store may be null, and the methods here that use it
 * directly then do nothing or answer 0, false or null. Dividend records are handed out as
 * pointers, and TakeUnderlyingVolatility writes its figure through such a pointer.
 */
#include "app/trading/windows/OptionChainToolsStation.h"

#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/securities/OptionSecurity.h"
#include "app/marketdata/securities/Securities.h"
#include "app/positions/options/OptionPositions.h"
#include "app/ui/context/OptionInputKinds.h"
#include "app/ui/context/WindowArea.h"
#include "libdov/log/BugOut.h"

namespace qel {

// The references and pointers are kept as given, so what they point to must outlive this object.
OptionChainToolsStation::OptionChainToolsStation(AreaWindows &windows, QuoteSources &quotes, COptionPositions *store,
                                                 OptionChartsOpener *charts)
    : m_windows(windows), m_quotes(quotes), m_store(store), m_charts(charts), m_volatility(store) {}

void OptionChainToolsStation::LoadCheckpoints() {
  if (m_store)
    m_store->EnsureLoaded();
}

bool OptionChainToolsStation::HasPositiveInterestRate() {
  if (!m_store)
    return false;
  // One positive rate anywhere on the curve is enough: rates of 0, 0 and 4.5 give true, while an
  // empty curve gives false.
  for (const auto &[days, rate] : m_store->InterestRateCurve())
    if (rate > 0)
      return true;
  return false;
}

double OptionChainToolsStation::PositionValueAt(const std::string &account, const std::string &underlying, double price,
                                                double volatilityShift, int32_t dayOffset, double &delta) {
  // Cleared first, so delta is 0 whenever the store, the account or the underlying isn't found.
  // The returned 0 alone doesn't tell a missing position from one worth nothing.
  delta = 0;
  CCustOptionPositions *positions = m_store ? m_store->FindCustOptionPositions(account) : nullptr;
  COptionPositionEntries *entries = positions ? positions->FindOptionPositionEntries(underlying) : nullptr;
  return entries ? entries->PositionValueAt(price, volatilityShift, dayOffset, delta) : 0;
}

C_Dividends *OptionChainToolsStation::Dividends(const std::string &underlying) {
  return m_store && !underlying.empty() ? m_store->Get_StockDividends(underlying) : nullptr;
}

C_Dividends *OptionChainToolsStation::DividendsFromQuote(const std::string &underlying) {
  return m_store && !underlying.empty() ? m_store->FindStockDividendsInPositions(underlying) : nullptr;
}

void OptionChainToolsStation::TakeUnderlyingVolatility(const std::string &underlying) {
  C_Dividends *record = Dividends(underlying);
  Securities *securities = m_quotes.GetSecurities();
  if (!record || !securities)
    return;
  // Only a security the chain already follows: none is made for this.
  const auto *security = dynamic_cast<const OptionSecurity *>(securities->FindPNC(underlying.c_str(), kKindOption));
  // A missing security, or one of another type, counts as 0. Only a positive figure is written
  // below, so otherwise the record keeps the default volatility it had.
  const double volatility = security ? security->CalcImpliedVolatility() : 0;
  if (volatility > 0)
    record->m_defaultVolatility = volatility;
}

uint32_t OptionChainToolsStation::InputsVersion(const std::string &underlying) {
  return m_store ? m_store->GetInputsVersion(underlying) : 0;
}

double OptionChainToolsStation::ImpliedVolatility(const OptionChainRow &row, bool call, double price, double &delta) {
  delta = 0;
  // Written as a negation so that a NaN price is turned away along with zero and negative ones;
  // delta is already 0 by then.
  if (!(price > 0))
    return 0;
  return m_volatility.ImpliedVolatility(row, call, price, delta);
}

bool OptionChainToolsStation::RunInterestRates() { return m_windows.Open(kInterestRateDlgKind).opened; }

bool OptionChainToolsStation::RunDividends(const std::string &underlying) {
  return m_windows.Open(kDividendsDlgKind, underlying).opened;
}

bool OptionChainToolsStation::RunStockRates() { return m_windows.Open(kShortSaleStockRateDlgKind).opened; }

bool OptionChainToolsStation::OpenCalculator(const std::string &opener, const std::string &underlying, double price,
                                             double volatility) {
  const OptionCalculatorRequest request{
      .opener = opener, .underlying = underlying, .price = price, .volatility = volatility};
  return m_windows.Open(kCalculatorDlgKind, request).opened;
}

void OptionChainToolsStation::CloseCalculator(const std::string &opener) {
  // Closing goes through the same Open call with close set. The opener is the only field that
  // tells which calculator is meant, so it must be the text given to OpenCalculator.
  m_windows.Open(kCalculatorDlgKind, {.opener = opener, .close = true});
}

OptionChartsOpener *OptionChainToolsStation::Charts() { return m_charts; }

} // namespace qel
