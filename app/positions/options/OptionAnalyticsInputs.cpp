// The analytics that load the option position store's inputs, and the
// stocks' dividend records.
#include "app/positions/options/OptionAnalytics.h"

#include <limits>

#include "app/positions/options/OptionPositions.h"

namespace qel {

// ---- CImpliedVolatilityWithOptionPositionAnalyticsDlgInterestAndDividends ----

CImpliedVolatilityWithOptionPositionAnalyticsDlgInterestAndDividends::
    CImpliedVolatilityWithOptionPositionAnalyticsDlgInterestAndDividends(COptionPositions &store)
    : m_store(store) {}

// Refills the curve and the dividends only when the store holds newer versions or the symbol
// differs; otherwise the inputs of the previous call stay in use. Returns false only for an empty
// symbol.
bool CImpliedVolatilityWithOptionPositionAnalyticsDlgInterestAndDividends::LoadRatesAndDividends(
    const std::string &symbol) {
  if (symbol.empty())
    return false;
  // Loading comes before the versions are read, so the comparison below works on the loaded store.
  m_store.EnsureLoaded();
  // A stock without a record is no error: it counts as version 0 and simply brings no dividends.
  const C_Dividends *record = FindStockDividendsRecord(m_store, symbol);
  const uint32_t ratesVersion = m_store.GetRatesVersion();
  const uint32_t dividendsVersion = record ? static_cast<uint32_t>(record->m_version) : 0;
  // Another symbol always reloads: its dividends (or their absence) are not
  // those of the symbol loaded before.
  if (ratesVersion > m_ratesVersion || symbol != m_symbol || (record && dividendsVersion > m_dividendsVersion)) {
    // This also drops volatility points set by the caller, so they have to be set again after a
    // reload.
    ResetInputs();
    for (const auto &[days, ratePercent] : m_store.InterestRateCurve())
      if (days != 0 && ratePercent > 0 && days <= static_cast<uint32_t>(std::numeric_limits<int32_t>::max()))
        SetInterestRate(static_cast<int32_t>(days), ratePercent);
    if (record)
      for (const C_Dividends::Slot &slot : record->m_slots)
        if (slot.date > 0 && slot.amount > 0)
          AddDividend(slot.date, slot.amount);
    m_ratesVersion = ratesVersion;
    m_dividendsVersion = dividendsVersion;
    m_symbol = symbol;
  }
  // Read on each call, outside the version check, so a changed short-sale rate takes effect
  // without a reload.
  m_stockRate = m_store.GetShortSaleStockRate(symbol);
  return true;
}

double CImpliedVolatilityWithOptionPositionAnalyticsDlgInterestAndDividends::ImpliedVolatility(
    const std::string &symbol, double underlyingPrice, double strike, double expiryDate, int32_t kind,
    double optionPrice, double &delta) {
  // Delta is cleared along with the result, so a refused call does not leave the caller with an
  // earlier figure.
  if (!LoadRatesAndDividends(symbol)) {
    delta = 0;
    return 0;
  }
  return COptionAnalytics::ImpliedVolatility(underlyingPrice, strike, expiryDate, kind, optionPrice, delta);
}

// ---- Dividends records ----

C_Dividends *FindStockDividendsRecord(COptionPositions &store, const std::string &stock) {
  // The store's own record wins over one found in the positions.
  if (C_Dividends *record = store.FindStockDividends(stock))
    return record;
  return store.FindStockDividendsInPositions(stock);
}

C_Dividends *GetStockDividendsRecord(COptionPositions &store, const std::string &stock) {
  // An empty symbol names no stock: no record is made for it.
  if (stock.empty())
    return nullptr;
  if (C_Dividends *record = FindStockDividendsRecord(store, stock))
    return record;
  // Reached only when neither lookup found a record, so repeated calls return the one made first.
  return store.Get_StockDividends(stock);
}

} // namespace qel
