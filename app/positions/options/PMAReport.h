#pragma once
// The station's own risk analysis of accounts and account groups: what their
// positions gain or lose when each underlying moves by volatility-sized
// steps or by 5 % and 15 %, what time decay costs over the coming days, the
// worst loss within 15 % of the current prices, the day's actual P/L, the
// premium potential and the net delta. Options are valued with the shared
// calculator. DoCalc rebuilds every table from the current positions; the
// window over the report reads them right after, and paints the symbols of
// the error set. User-interface thread only.
#include <map>
#include <set>
#include <string>
#include <vector>

namespace qel {

class CustomerPosition;
class CustomerPositionCollection;
class PMAReportServices;

// One symbol held, summed over the report's positions.
struct RiskPositionTotals {
  double startQuantity = 0;
  double currentQuantity = 0; // start quantity + today's net quantity
  double multiplier = 0;      // of the first position that holds the symbol
  double startMoney = 0;      // -startMoney / (multiplier x startQuantity) is the previous close
  double todayMoney = 0;      // sales add, purchases subtract
  bool operator==(const RiskPositionTotals &) const = default;
};

using RiskValues = std::map<std::string, double>;
using RiskVectors = std::map<std::string, std::vector<double>>;

// Every table of one computation, keyed by symbol text in byte order. A
// value never stored reads as 0 or an empty vector.
struct RiskReportResults {
  // Stress points: 0-12 are -6 .. +6 volatility steps, 13 -15 %, 14 -5 %,
  // 15 +5 %, 16 +15 % (mirrored for an inverse underlying); 6 is the price.
  static constexpr int kPoints = 17;
  static constexpr int kCentre = 6;

  // Per item.
  std::map<std::string, RiskPositionTotals> totals;
  std::map<std::string, std::string> underlyingOf;
  RiskValues itemLastPrice;
  RiskVectors itemPrices;
  RiskVectors thetaPrices; // one per theta date
  RiskValues delta;
  RiskVectors profitLossChanges;
  RiskVectors dayLosses; // one per day step
  RiskValues netDelta;
  RiskValues actualProfitLoss;
  RiskValues premiumPotential;

  // Per underlying.
  std::map<std::string, std::set<std::string>> itemsOf;
  RiskValues underlyingLastPrice;
  RiskValues volatility; // percent
  RiskVectors stressPrices;
  RiskVectors underlyingLoss;
  RiskValues worstLoss;
  RiskValues underlyingActualProfitLoss;
  RiskValues underlyingPremiumPotential;
  RiskValues underlyingNetDelta;
  RiskVectors underlyingDayLosses;

  RiskValues deliverableMultiplier; // by option root

  // Report totals.
  std::vector<double> spxStressPrices;
  std::vector<double> netExposure;
  std::vector<double> dayStepTotals;
  double totalWorstLoss = 0;
  double totalActualProfitLoss = 0;

  std::set<std::string> underlyings; // drives the volatility look-ups
  std::set<std::string> errorSymbols;
};

class CPMAReport {
public:
  // Fixes the theta dates: the New York time now plus each day step.
  CPMAReport(PMAReportServices &services, CustomerPositionCollection &positions);
  CPMAReport(const CPMAReport &) = delete;
  CPMAReport &operator=(const CPMAReport &) = delete;

  // An account, or a group as "GROUP - " and its name, joins the report once;
  // its position is taken now (none when the collection has none yet).
  void AddAccount(const std::string &account);
  void AddGroup(const std::string &group);
  void DoCalc();

  const RiskReportResults &Results() const { return m_results; }
  const std::string &GetTitle() const { return m_title; }
  const std::vector<std::string> &GetNames() const { return m_names; }
  const std::vector<CustomerPosition *> &GetPositions() const { return m_positions; }
  const std::vector<int> &GetDaySteps() const { return m_daySteps; }
  const std::vector<double> &GetThetaDates() const { return m_thetaDates; }

  // The stress points of a price X with one volatility step s = v X /
  // (sqrt(252) 100); inverse mirrors them.
  static std::vector<double> StressPoints(double price, double volatilityPercent, bool inverse);
  // Products whose price moves against the market; SPX never is one.
  static bool IsInverseUnderlying(const std::string &symbol);
  // The volatility (percent) taken when none can be had, by last price.
  static double FallbackVolatility(double lastPrice);

private:
  void Add(const std::string &name, CustomerPosition *position);
  void GatherPositions();
  void FindUnderlyings();
  void FindDeliverableMultipliers();
  void FindLastPrices();
  void FindVolatilities();
  void ComputeSpx();
  void PriceItems();
  void PriceItem(const std::string &item, const std::string &underlying, double volatility,
                 const std::vector<double> &stress, double now);
  void ComputeItemFigures();
  void ComputeSums();
  void Error(const std::string &symbol) { m_results.errorSymbols.insert(symbol); }

  PMAReportServices &m_services;
  CustomerPositionCollection &m_collection;
  std::vector<std::string> m_names;
  std::vector<CustomerPosition *> m_positions;
  std::vector<int> m_daySteps;
  std::vector<double> m_thetaDates;
  std::string m_title;
  RiskReportResults m_results;
};

// The option symbol's text before its first '_' (all of it without one).
std::string GetOptionRoot(const std::string &symbol);
// The integer part of (x x 100 + 0.5), divided by 100.
double RoundToCents(double x);
// Per-item figures summed per underlying, through the item's underlying.
RiskValues SumByUnderlying(const RiskValues &perItem, const std::map<std::string, std::string> &underlyingOf);
// Element-wise sums: a result has the length of the first vector met, and a
// vector adds only where both have a value.
RiskVectors SumVectorsByUnderlying(const RiskVectors &perItem, const std::map<std::string, std::string> &underlyingOf);
std::vector<double> SumVectors(const RiskVectors &vectors);
double SumValues(const RiskValues &values);

} // namespace qel
