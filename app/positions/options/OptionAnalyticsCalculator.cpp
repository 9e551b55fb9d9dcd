/*
 * Prices options by symbol and turns a stock's bar history into its default volatility. Each
 * calculation loads missing interest rates, then PrepareSymbol replaces the strike, expiry, kind,
 * dividends and stock rate of the symbol before, and the inherited analytics do the pricing.
 * Because that state lives in the object, a calculation overwrites the inputs and results of the
 * last one. History requests run beside this: bars gather under their request id until completion,
 * which writes the volatility into the stock's dividends record and frees the symbol for another
 * request.
 */
#include "app/positions/options/OptionAnalyticsCalculator.h"

#include <cmath>
#include <vector>

#include "app/marketdata/securities/OptionSecurity.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/timesales/TimeAndSalesProcessor.h"
#include "app/positions/options/OptionAnalyticsHost.h"
#include "app/positions/options/OptionPositions.h"
#include "app/positions/options/OptionVolatilityHistory.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/OleDate.h"

namespace qel {

namespace {

constexpr const char *kCalculatorSource = "OptionAnalyticsCalculatorDlg";

bool IsPositiveCalculatorInput(double value) { return std::isfinite(value) && value > 0; }

// Null when the host has no securities list or the symbol is empty, so callers must check the
// result.
Security *FindOrAddCalculatorSecurity(OptionAnalyticsHost &host, const std::string &symbol) {
  Securities *securities = host.GetSecurities();
  return securities && !symbol.empty() ? securities->FindOrAdd(symbol, nullptr, 0, false) : nullptr;
}

} // namespace

COptionAnalyticsCalculator::COptionAnalyticsCalculator(OptionAnalyticsHost &host, COptionPositions &store)
    : m_host(host), m_store(store) {
  m_exerciseStyle = 'A';
  // Files the rate symbols right away, so that their securities exist before the first calculation
  // asks for a last price.
  for (const InterestRateSymbol &rate : kInterestRateSymbols)
    FindOrAddCalculatorSecurity(m_host, rate.symbol);
  m_timeAndSales = m_host.GetTimeAndSalesProcessor();
  if (!m_timeAndSales) {
    BugOutLog(1, kCalculatorSource, __LINE__,
              "COptionAnalyticsCalculator::COptionAnalyticsCalculator: Could not InitTimeAndSalesClient.");
    // Without the processor the object still prices options; only history requests are refused.
    return;
  }
  m_timeAndSales->Attach(this);
}

COptionAnalyticsCalculator::~COptionAnalyticsCalculator() {
  // The request maps go first: a callback made while the client is being removed would then find
  // its request unknown and be ignored.
  m_intervalPrices.clear();
  m_requestSymbols.clear();
  m_symbolRequests.clear();
  // Removes this client before its members are destroyed, so the service keeps no pointer to a
  // dead object.
  if (dov::CTimeAndSalesService *service = GetService())
    service->RemoveClient(this);
  ClearInputs();
}

void COptionAnalyticsCalculator::ClearResults() {
  m_putExtra = m_callExtra = 0;
  m_putTheta = m_callTheta = 0;
  m_putGamma = m_callGamma = 0;
  m_putDelta = m_callDelta = 0;
  m_putValue = m_callValue = 0;
}

// Rates that did arrive are kept even if others are missing, so a partial curve can already price.
// Once all are in, later calls return at once.
void COptionAnalyticsCalculator::LoadInterestRates() {
  if (m_ratesLoaded)
    return;
  // Assumes success; a single missing rate in the loop takes it back.
  m_ratesLoaded = true;
  for (const InterestRateSymbol &rate : kInterestRateSymbols) {
    Security *security = FindOrAddCalculatorSecurity(m_host, rate.symbol);
    const double percent = security ? security->GetLast() : 0;
    // The rate symbol's last is 0 while it has none: that rate is missing and
    // all nine are asked again on the next calculation. A rate below zero is
    // a rate.
    if (!std::isfinite(percent) || percent == 0 || !SetInterestRate(static_cast<int32_t>(rate.days), percent))
      m_ratesLoaded = false;
  }
}

// One rate is enough for true, which is the least that ComputeGreeks and ImpliedVolatility ask
// for.
bool COptionAnalyticsCalculator::HasRateCurve() {
  LoadInterestRates();
  return !m_interestRatePoints.empty();
}

// Must run before SetExpiryVolatility and the pricing calls, which read the expiry, strike and
// kind from m_description.
void COptionAnalyticsCalculator::PrepareSymbol(const std::string &optionSymbol) {
  std::string underlying;
  // The security's own underlying comes first; the one from the description is only the fallback.
  if (Security *security = FindOrAddCalculatorSecurity(m_host, optionSymbol))
    underlying = security->GetUnderlyingSymbol();
  m_description = m_store.Descriptions().LookupOptionModel(optionSymbol);
  if (underlying.empty())
    underlying = m_description.underlying;

  // The object is reused from symbol to symbol, so the previous underlying's dividends must not
  // stay behind.
  m_dividends.clear();
  if (!underlying.empty())
    if (const C_Dividends *record = GetStockDividendsRecord(m_store, underlying))
      for (const C_Dividends::Slot &slot : record->m_slots)
        if (slot.date > 0 && slot.amount > 0)
          AddDividend(slot.date, slot.amount);
  m_stockRate = m_store.GetShortSaleStockRate(underlying);
  m_symbol = optionSymbol;
}

bool COptionAnalyticsCalculator::SetExpiryVolatility(double volatilityPercent) {
  // Leaves exactly one point on success and none on failure, in which case ComputeGreeks would
  // refuse to run.
  m_volatilityPoints.clear();
  if (!IsPositiveCalculatorInput(volatilityPercent))
    return false;
  // With expiry 45030 and a valuation date of 45000.6 the point lands at 29 days.
  const double days = std::trunc(m_description.expiryDate - m_valuationDate);
  // A date that is no number, or decades away, describes no option.
  if (!std::isfinite(days) || days < -1e6 || days > 1e6)
    return false;
  return SetVolatility(static_cast<int32_t>(days), volatilityPercent);
}

// Clears the old results first, then needs rates, a described option and a positive volatility in
// percent. The caller's value is written only on success.
int COptionAnalyticsCalculator::CalculatePrice(const std::string &optionSymbol, double underlyingPrice,
                                               double volatilityPercent, double &value) {
  ClearResults();
  m_exerciseStyle = 'A';
  LoadInterestRates();
  PrepareSymbol(optionSymbol);
  if (!IsPositiveCalculatorInput(underlyingPrice) || !SetExpiryVolatility(volatilityPercent))
    return 1;
  if (!ComputeGreeks(underlyingPrice, m_description.strike, m_description.expiryDate))
    return 1;
  // Both sides were priced together; this picks the one the symbol stands for.
  const double computed = m_description.kind == 'C' ? m_callValue : m_putValue;
  if (!std::isfinite(computed))
    return 1;
  // Callers take 0 for "no value"; a worthless option is still priced.
  value = computed == 0 ? 1e-10 : computed;
  return 0;
}

// Works in two passes: the market's mid price gives an implied volatility, and that volatility is
// then fed back through ComputeGreeks for the full set of greeks.
int COptionAnalyticsCalculator::CalculateGreeks(const std::string &optionSymbol, double underlyingPrice,
                                                OptionGreeks &greeks) {
  ClearResults();
  // Taken afresh so that the days counted in SetExpiryVolatility start from the same clock that
  // ImpliedVolatility reads.
  m_valuationDate = dov::GetNewYorkOleDate();
  m_exerciseStyle = 'A';
  LoadInterestRates();
  PrepareSymbol(optionSymbol);
  Security *security = FindOrAddCalculatorSecurity(m_host, optionSymbol);
  if (!security || !IsPositiveCalculatorInput(underlyingPrice))
    return 1;
  // Without a positive mid there is no price to solve for, and the greeks are left untouched.
  const double mid = security->GetMid();
  if (!IsPositiveCalculatorInput(mid))
    return 1;
  // Required by the call but not used further; the delta reported comes from the second pass.
  double delta = 0;
  const double implied = ImpliedVolatility(underlyingPrice, m_description.strike, m_description.expiryDate,
                                           m_description.kind, mid, delta);
  if (!IsPositiveCalculatorInput(implied))
    return 1;
  // Written before the second pass, so it remains set even if that pass fails and 1 is returned.
  greeks.impliedVolatility = implied;
  if (!SetExpiryVolatility(implied) || !ComputeGreeks(underlyingPrice, m_description.strike, m_description.expiryDate))
    return 1;
  const bool put = m_description.kind == 'P';
  // Undoes the contract scaling for delta alone: 55 goes out as 0.55, while gamma, theta and extra
  // stay per contract.
  greeks.delta = (put ? m_putDelta : m_callDelta) / 100;
  greeks.gamma = put ? m_putGamma : m_callGamma;
  greeks.theta = put ? m_putTheta : m_callTheta;
  greeks.extra = put ? m_putExtra : m_callExtra;
  return 0;
}

int COptionAnalyticsCalculator::RequestHistoricalVolatility(std::string &requestId, const std::string &stock,
                                                            int intervals, int option) {
  // A symbol has at most one request pending; a second caller gets the id of the first, whatever
  // intervals or option it asked for.
  auto pending = m_symbolRequests.find(stock);
  if (pending != m_symbolRequests.end()) {
    requestId = pending->second;
    return 0;
  }
  // A service that went first has detached this client.
  if (!m_timeAndSales || !GetService() || stock.empty() || intervals <= 0)
    return -1;
  const int result = m_timeAndSales->RequestIntervalTrades(requestId, stock, static_cast<unsigned long>(intervals),
                                                           this, static_cast<unsigned long>(option));
  // Only a query that went out is pending: a refused one would otherwise
  // block the symbol for the rest of the run.
  if (result == 0) {
    // Kept in both directions: id to stock for the callbacks, stock to id for the check above.
    m_requestSymbols[requestId] = stock;
    m_symbolRequests[stock] = requestId;
  }
  return result;
}

// Collects one bar of a pending request; bars for unknown ids are dropped. A bar that arrives
// again at the same position replaces the earlier close instead of adding to the series.
void COptionAnalyticsCalculator::OnHistoricalIntervalTrade(const std::string &requestId, uint32_t intervalNumber,
                                                           const std::string &,
                                                           const dov::CTarv5IntervalData &interval) {
  if (m_requestSymbols.count(requestId) == 0)
    return;
  // The volatility is that of the bars' closes.
  m_intervalPrices[requestId][IntervalBarPosition(intervalNumber, interval)] = interval.Close();
}

// Ends the request whatever the completion code. The stock's default volatility changes only if
// bars arrived and a volatility could be computed from them; otherwise the old one stays.
void COptionAnalyticsCalculator::OnHistoricalRequestCompletion(const std::string &requestId, int, uint8_t) {
  auto prices = m_intervalPrices.find(requestId);
  auto symbol = m_requestSymbols.find(requestId);
  if (prices != m_intervalPrices.end() && !prices->second.empty() && symbol != m_requestSymbols.end()) {
    if (C_Dividends *record = GetStockDividendsRecord(m_store, symbol->second)) {
      if (const std::optional<double> volatility = HistoricalVolatility(prices->second))
        record->m_defaultVolatility = *volatility;
    }
  }
  // Cleanup happens outside the test above, so a request without bars or result also stops
  // blocking its symbol.
  if (prices != m_intervalPrices.end())
    m_intervalPrices.erase(prices);
  if (symbol != m_requestSymbols.end()) {
    auto reverse = m_symbolRequests.find(symbol->second);
    // Removed only if the stock still maps to this very request, so an entry that belongs to
    // another id survives.
    if (reverse != m_symbolRequests.end() && reverse->second == requestId)
      m_symbolRequests.erase(reverse);
    // Comes last because the lookups above still read the stock's name through this iterator.
    m_requestSymbols.erase(symbol);
  }
}

// Returns 0 for an empty symbol, a host without securities or a security that cannot be had, so 0
// means no volatility is known.
double GetOptionImpliedVolatility(COptionPositions &store, const std::string &symbol) {
  Securities *securities = store.Host().GetSecurities();
  if (!securities || symbol.empty())
    return 0;
  Security *security = securities->FindOrAddPNC(symbol, kKindOption, nullptr);
  if (!security)
    return 0;
  // The object's real type decides, not the kind asked for, since the list may hand back a
  // security filed earlier as something else.
  if (const auto *option = dynamic_cast<const OptionSecurity *>(security))
    return option->CalcImpliedVolatility();
  // Filed as a stock before anyone asked for its volatility: what the
  // option security would have given first, the volatility kept with it.
  const C_Dividends *record = FindStockDividendsRecord(store, symbol);
  // Only looks the record up, unlike GetStockDividendsRecord, so a mere query does not add an
  // empty record to the store.
  return record ? record->m_defaultVolatility : 0;
}

// Builds the calculator on the first call and returns the same object afterwards. The holder keeps
// ownership, so callers must not delete the pointer or use it after the holder is gone.
COptionAnalyticsCalculator *SharedOptionCalculator::Get() {
  if (!m_calculator)
    m_calculator = std::make_unique<COptionAnalyticsCalculator>(m_host, m_store);
  return m_calculator.get();
}

} // namespace qel
