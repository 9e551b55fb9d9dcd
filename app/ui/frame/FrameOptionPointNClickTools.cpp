/*
 * Gives the option chain windows their figures from the option position store and opens the rate,
 * dividend and calculator dialogs through the frame's ports. The store may be null, and the
 * figures then fall back to zero, false or null. Implied volatilities come from an analytics
 * object that is built on the first valid request and kept for the later ones.
 * TakeUnderlyingVolatility() is the one method here that writes a figure into a store record
 * itself.
 */
#include "app/ui/frame/FrameOptionPointNClickTools.h"

#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/securities/OptionSecurity.h"
#include "app/marketdata/securities/Securities.h"
#include "app/positions/options/OptionAnalytics.h"
#include "app/positions/options/OptionPositions.h"
#include "app/positions/windows/OptionInputDialogs.h"
#include "app/trading/options/OptionChainRows.h"
#include "app/ui/frame/BarDocFrame.h"
#include "libdov/log/BugOut.h"

namespace qel {

FrameOptionPointNClickTools::FrameOptionPointNClickTools(FramePorts &ports, QuoteSources &quotes,
                                                         COptionPositions *store)
    : m_ports(ports), m_quotes(quotes), m_store(store) {}

// Defaulted here, where the analytics type that m_analytics points to is complete, as deleting it
// requires.
FrameOptionPointNClickTools::~FrameOptionPointNClickTools() = default;

void FrameOptionPointNClickTools::LoadCheckpoints() {
  if (m_store)
    m_store->EnsureLoaded();
}

bool FrameOptionPointNClickTools::HasPositiveInterestRate() {
  if (!m_store)
    return false;
  // One rate above zero anywhere on the curve is enough. An empty curve, or one with only zero and
  // negative rates, gives false.
  for (const auto &[days, rate] : m_store->InterestRateCurve())
    if (rate > 0)
      return true;
  return false;
}

double FrameOptionPointNClickTools::PositionValueAt(const std::string &account, const std::string &underlying,
                                                    double price, double volatilityShift, int32_t dayOffset,
                                                    double &delta) {
  // Cleared first, so the caller doesn't read an old delta when the account or the underlying has
  // no entries. A returned 0 can therefore mean "no position" as well as a value of zero.
  delta = 0;
  CCustOptionPositions *positions = m_store ? m_store->FindCustOptionPositions(account) : nullptr;
  COptionPositionEntries *entries = positions ? positions->FindOptionPositionEntries(underlying) : nullptr;
  return entries ? entries->PositionValueAt(price, volatilityShift, dayOffset, delta) : 0;
}

C_Dividends *FrameOptionPointNClickTools::Dividends(const std::string &underlying) {
  // An empty underlying is turned away before the store is asked, so no record is looked up under
  // a blank name.
  return m_store && !underlying.empty() ? m_store->Get_StockDividends(underlying) : nullptr;
}

C_Dividends *FrameOptionPointNClickTools::DividendsFromQuote(const std::string &underlying) {
  return m_store && !underlying.empty() ? m_store->FindStockDividendsInPositions(underlying) : nullptr;
}

void FrameOptionPointNClickTools::TakeUnderlyingVolatility(const std::string &underlying) {
  C_Dividends *record = Dividends(underlying);
  Securities *securities = m_quotes.GetSecurities();
  if (!record || !securities)
    return;
  // Only a security the chain already follows: none is made for this.
  const auto *security = dynamic_cast<const OptionSecurity *>(securities->FindPNC(underlying.c_str(), kKindOption));
  // The cast gives null for a missing security or one of another type, and that counts as
  // volatility 0. Only a figure above 0 is stored, so a failed calculation leaves the record's
  // earlier default in place.
  const double volatility = security ? security->CalcImpliedVolatility() : 0;
  if (volatility > 0)
    record->m_defaultVolatility = volatility;
}

uint32_t FrameOptionPointNClickTools::InputsVersion(const std::string &underlying) {
  // Without a store the version stays 0, so a caller comparing versions sees no change.
  return m_store ? m_store->GetInputsVersion(underlying) : 0;
}

double FrameOptionPointNClickTools::ImpliedVolatility(const OptionChainRow &row, bool call, double price,
                                                      double &delta) {
  delta = 0;
  // Written as !(price > 0) so that a NaN price is turned away along with zero and negative ones;
  // price <= 0 would let NaN through.
  if (!m_store || row.underlying.empty() || !(price > 0))
    return 0;
  double expiry = 0;
  // A row whose expiry can't be worked out also ends with volatility 0 and delta 0.
  if (!ChainRowExpiryDate(row, expiry))
    return 0;
  // Built from *m_store, which the test above has shown to be non-null. Later calls reuse the same
  // object for whatever row they ask about.
  if (!m_analytics)
    m_analytics = std::make_unique<CImpliedVolatilityWithOptionPositionAnalyticsDlgInterestAndDividends>(*m_store);
  return m_analytics->ImpliedVolatility(row.underlying, row.underlyingPrice, row.strike, expiry, call ? 'C' : 'P',
                                        price, delta);
}

bool FrameOptionPointNClickTools::RunInterestRates() { return m_ports.Open(kInterestRateDlgKind).opened; }

bool FrameOptionPointNClickTools::RunDividends(const std::string &underlying) {
  return m_ports.Open(kDividendsDlgKind, underlying).opened;
}

bool FrameOptionPointNClickTools::RunStockRates() { return m_ports.Open(kShortSaleStockRateDlgKind).opened; }

bool FrameOptionPointNClickTools::OpenCalculator(const std::string &opener, const std::string &underlying, double price,
                                                 double volatility) {
  const OptionCalculatorRequest request{
      .opener = opener, .underlying = underlying, .price = price, .volatility = volatility};
  return m_ports.Open(kCalculatorDlgKind, request).opened;
}

void FrameOptionPointNClickTools::CloseCalculator(const std::string &opener) {
  // Closing goes through the same window kind as opening, with the close flag set and the opener's
  // name to say whose calculator is meant. The result isn't looked at.
  m_ports.Open(kCalculatorDlgKind, {.opener = opener, .close = true});
}

OptionChartsOpener *FrameOptionPointNClickTools::Charts() { return m_ports.Context().Find<OptionChartsOpener>(); }

} // namespace qel
