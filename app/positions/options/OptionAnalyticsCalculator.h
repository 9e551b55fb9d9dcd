#pragma once
// Options priced by symbol for code without an option window of its own
// (the conditional orders, the option securities, the risk reports, the
// portfolio-margin cache): strike, expiry and kind from the symbol, interest
// rates from the nine rate quotes, dividends and short-sale rate from the
// option position store; a theoretical price at a given volatility, or the
// implied volatility and greeks at the option's market price. As a
// time-and-sales client it turns a stock's interval history into the stock's
// default (historical) volatility. User-interface thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "app/positions/options/OptionAnalytics.h"
#include "app/positions/options/OptionGreeks.h"
#include "app/positions/options/OptionSymbols.h"
#include "libdov/pubsub/ps5/Ps5Types.h"

namespace qel {

class COptionPositions;
class CTimeAndSalesProcessor;
class OptionAnalyticsHost;

class COptionAnalyticsCalculator : public dov::CTimeAndSalesClient, public COptionAnalytics {
public:
  COptionAnalyticsCalculator(OptionAnalyticsHost &host, COptionPositions &store);
  ~COptionAnalyticsCalculator() override;

  // 0 on success, 1 on failure (outputs then partly or wholly untouched).
  int CalculatePrice(const std::string &optionSymbol, double underlyingPrice, double volatilityPercent, double &value);
  int CalculateGreeks(const std::string &optionSymbol, double underlyingPrice, OptionGreeks &greeks);
  // 0 when the query was sent or one is pending for the symbol; -1 without
  // a service, symbol or intervals; else the service's refusal. The answer
  // sets the stock's default volatility in its dividends record.
  virtual int RequestHistoricalVolatility(std::string &requestId, const std::string &stock, int intervals, int option);

  void OnHistoricalIntervalTrade(const std::string &requestId, uint32_t intervalNumber, const std::string &topic,
                                 const dov::CTarv5IntervalData &interval) override;
  void OnHistoricalRequestCompletion(const std::string &requestId, int completion, uint8_t dataType) override;

  bool AreRatesLoaded() const { return m_ratesLoaded; }
  // Whether the rate curve has a point: asks the market's rates first when
  // they are not all loaded yet.
  bool HasRateCurve();
  size_t PendingRequests() const { return m_requestSymbols.size(); }
  const OptionModelRecord &GetDescription() const { return m_description; }

private:
  void ClearResults();
  void LoadInterestRates();
  void PrepareSymbol(const std::string &optionSymbol);
  // One volatility point at the option's remaining whole days; false when
  // the volatility is no positive number.
  bool SetExpiryVolatility(double volatilityPercent);

  OptionAnalyticsHost &m_host;
  COptionPositions &m_store;
  // The service it was attached to; used only while it still serves this
  // client (a service that goes first detaches its clients).
  CTimeAndSalesProcessor *m_timeAndSales = nullptr;
  std::string m_symbol;
  OptionModelRecord m_description;
  bool m_ratesLoaded = false;
  // Per request: the interval's price by its position in the history (the
  // frame's number, then the interval's key), so that ascending order is
  // time order.
  std::map<std::string, std::map<uint64_t, double>> m_intervalPrices;
  std::map<std::string, std::string> m_requestSymbols;
  std::map<std::string, std::string> m_symbolRequests;
};

// The security's own implied volatility (type-2 point-and-click security);
// for a symbol that is no option, the stock's stored volatility (also when
// the symbol is already filed as a stock); 0 without such a security.
double GetOptionImpliedVolatility(COptionPositions &store, const std::string &symbol);

// The one calculator that the station's program-wide users share, made by
// the first that asks and kept for the run. Owned by the option positions
// module.
class SharedOptionCalculator {
public:
  SharedOptionCalculator(OptionAnalyticsHost &host, COptionPositions &store) : m_host(host), m_store(store) {}
  COptionAnalyticsCalculator *Get();
  // Null until the first Get.
  COptionAnalyticsCalculator *Peek() const { return m_calculator.get(); }

private:
  OptionAnalyticsHost &m_host;
  COptionPositions &m_store;
  std::unique_ptr<COptionAnalyticsCalculator> m_calculator;
};

} // namespace qel
