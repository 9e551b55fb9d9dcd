/*
 * Values all positions of the chosen accounts and groups at a set of stressed underlying prices
 * and at a few later dates, then sums the results by underlying and over the whole selection.
 * DoCalc runs the steps in a fixed order, and each step reads the maps in m_results that earlier
 * ones filled, keyed by item, underlying or option root. A figure that can't be had is usually
 * logged, passed to Error and then left out or replaced by a fallback, so one bad symbol does not
 * stop the report. The shared calculator's valuation date is changed while options are priced and
 * has to be set back before the next item.
 */
#include "app/positions/options/PMAReport.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string_view>

#include <fmt/printf.h>

#include "app/foundation/SymbolUtil.h"
#include "app/foundation/TextUtil.h"
#include "app/marketdata/securities/Security.h"
#include "app/positions/CustomerPosition.h"
#include "app/positions/options/OptionAnalyticsCalculator.h"
#include "app/positions/options/PMAReportServices.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NewYorkTime.h"
#include "libdov/text/OleDate.h"

namespace qel {

namespace {

constexpr char kRiskLogSource[] = "PMA";
constexpr char kRiskSpx[] = "SPX";
// In percent, like the other volatilities here, since StressPoints divides by 100.
constexpr double kRiskSpxFallbackVolatility = 23;
// A point counts for the worst loss within 15 % of the price (with room for
// the rounding of the 15 % points themselves).
constexpr double kRiskWorstLossReach = 0.15001;

// Underlyings whose stress points are mirrored around the price. The size is written by hand: with
// fewer names than that the rest would be empty entries, which an empty symbol would match.
constexpr std::array<std::string_view, 28> kRiskInverseUnderlyings = {
    "VIX",   "VXAZN", "VXAPL", "VXGS",  "VXGOG", "VXIBM", "EVZ", "GVZ", "OVX", "VXEEM",
    "VXSLV", "VXFXI", "VXGDX", "VXEWZ", "VXXLE", "SRVX",  "BVZ", "VXD", "VXN", "VXO",
    "VXV",   "VPD",   "VPN",   "VXZ",   "VVIX",  "UVXY",  "VXX", "SPXU"};

// The test for having a price, volatility or multiplier at all: NaN, infinity, 0 and negative
// numbers all count as missing.
bool IsUsableRiskFigure(double value) { return std::isfinite(value) && value > 0; }

// A missing key reads as 0 and is not inserted, as operator[] would do. Callers can't tell a
// missing figure from a stored 0.
double ValueOr0(const RiskValues &values, const std::string &key) {
  const auto it = values.find(key);
  return it == values.end() ? 0 : it->second;
}

// Returns a pointer into the map, or null when the key is absent. It stays valid while other keys
// are added, as std::map does not move its elements.
template <typename Map> const typename Map::mapped_type *FindIn(const Map &map, const std::string &key) {
  const auto it = map.find(key);
  return it == map.end() ? nullptr : &it->second;
}

// Adds only over the common length and never lengthens the sum, so the target must have its full
// size beforehand.
void AddInto(std::vector<double> &sum, const std::vector<double> &add) {
  const size_t n = std::min(sum.size(), add.size());
  for (size_t i = 0; i < n; ++i)
    sum[i] += add[i];
}

} // namespace

// ---- free functions ---------------------------------------------------------------

std::string GetOptionRoot(const std::string &symbol) { return symbol.substr(0, symbol.find('_')); }

// For values from 0 up this adds half a cent and cuts off the rest: 1.236 becomes 124.1, then 124,
// then 1.24.
double RoundToCents(double x) { return std::trunc(x * 100 + 0.5) / 100; }

// Items with no known underlying are left out. An underlying none of whose items has a value gets
// no entry, rather than a 0.
RiskValues SumByUnderlying(const RiskValues &perItem, const std::map<std::string, std::string> &underlyingOf) {
  RiskValues sums;
  for (const auto &[item, value] : perItem) {
    if (const std::string *underlying = FindIn(underlyingOf, item))
      sums[*underlying] += value;
  }
  return sums;
}

RiskVectors SumVectorsByUnderlying(const RiskVectors &perItem, const std::map<std::string, std::string> &underlyingOf) {
  RiskVectors sums;
  for (const auto &[item, vector] : perItem) {
    const std::string *underlying = FindIn(underlyingOf, item);
    if (!underlying)
      continue;
    // The first vector of an underlying is copied in and sets the length of its sum. The flag
    // keeps that vector from being added a second time.
    const auto [it, fresh] = sums.try_emplace(*underlying, vector);
    if (!fresh)
      AddInto(it->second, vector);
  }
  return sums;
}

// Starts from a copy of the first vector, because AddInto could add nothing to an empty one. No
// vectors at all give an empty result.
std::vector<double> SumVectors(const RiskVectors &vectors) {
  std::vector<double> sum;
  bool first = true;
  for (const auto &[key, vector] : vectors) {
    if (first)
      sum = vector;
    else
      AddInto(sum, vector);
    first = false;
  }
  return sum;
}

double SumValues(const RiskValues &values) {
  double sum = 0;
  for (const auto &[key, value] : values)
    sum += value;
  return sum;
}

// ---- the report ------------------------------------------------------------------

CPMAReport::CPMAReport(PMAReportServices &services, CustomerPositionCollection &positions)
    : m_services(services), m_collection(positions), m_daySteps{1, 3, 10, 30} {
  // Fixed while the window stays open: a refresh hours later still values
  // the first step at the opening time plus one day.
  const double opened = dov::GetNewYorkOleDate();
  // OLE dates count in days, so adding the number of days gives the date directly.
  for (int days : m_daySteps)
    m_thetaDates.push_back(opened + days);
}

// Names and positions are parallel lists, and a name that is already present is ignored. The
// position may be null when the lookup found nothing: the name then still shows in the title, and
// GatherPositions skips the entry.
void CPMAReport::Add(const std::string &name, CustomerPosition *position) {
  if (std::find(m_names.begin(), m_names.end(), name) != m_names.end())
    return;
  m_names.push_back(name);
  m_positions.push_back(position);
}

void CPMAReport::AddAccount(const std::string &account) { Add(account, m_collection.FindCustomer(account.c_str())); }

// The prefix keeps a group apart from an account of the same name, which would otherwise be
// dropped as a duplicate.
void CPMAReport::AddGroup(const std::string &group) { Add("GROUP - " + group, m_collection.FindGroup(group)); }

// Points 0 to 12 lie at steps of one day's standard deviation, taking 252 trading days a year,
// with the price itself at kCentre. At a price of 100 and a volatility of 20 a step is about 1.26.
// Points 13 to 16 are fixed moves of 15 and 5 %. An inverse underlying gets each move with the
// opposite sign, so that one index stands for the same scenario everywhere when ComputeSums adds
// underlyings index by index.
std::vector<double> CPMAReport::StressPoints(double price, double volatilityPercent, bool inverse) {
  const double step = volatilityPercent * price / (std::sqrt(252.0) * 100);
  const double sign = inverse ? -1 : 1;
  std::vector<double> points(RiskReportResults::kPoints);
  for (int i = 0; i <= 12; ++i)
    points[i] = price + sign * (i - RiskReportResults::kCentre) * step;
  points[13] = price * (inverse ? 1.15 : 0.85);
  points[14] = price * (inverse ? 1.05 : 0.95);
  points[15] = price * (inverse ? 0.95 : 1.05);
  points[16] = price * (inverse ? 0.85 : 1.15);
  return points;
}

bool CPMAReport::IsInverseUnderlying(const std::string &symbol) {
  return std::find(kRiskInverseUnderlyings.begin(), kRiskInverseUnderlyings.end(), symbol) !=
         kRiskInverseUnderlyings.end();
}

// The lower the price, the higher the assumed volatility in percent. The limits belong to the
// lower band, so exactly 25 gives 33.3. A missing price arrives as 0 and gives 100.
double CPMAReport::FallbackVolatility(double lastPrice) {
  if (lastPrice > 25)
    return 20;
  if (lastPrice > 10)
    return 33.3;
  if (lastPrice > 5)
    return 50;
  return 100;
}

void CPMAReport::DoCalc() {
  // Without a calculator or any selection the earlier results and title are left as they are.
  if (!m_services.GetSharedCalculator() || m_positions.empty())
    return;
  // Later steps add to what they find, such as the totals and the worst loss, so a refresh has to
  // start from empty results or it would count everything twice.
  m_results = RiskReportResults();
  plat::SystemTime now;
  dov::GetNewYorkSystemTime(now);
  m_title = fmt::sprintf("QEL Risk Analysis - %s - as of %02i:%02i:%02i", JoinTrimmedStrings(m_names, "|", true),
                         now.wHour, now.wMinute, now.wSecond);
  // The order matters: totals supply the items, the underlyings group them, and the fallback
  // volatility needs the last prices. The stress points below need both prices and volatilities.
  GatherPositions();
  FindUnderlyings();
  FindDeliverableMultipliers();
  FindLastPrices();
  FindVolatilities();
  for (const auto &[underlying, items] : m_results.itemsOf) {
    const bool inverse = underlying != kRiskSpx && IsInverseUnderlying(underlying);
    // A missing last price reads as 0 and puts all the points of that underlying at 0.
    m_results.stressPrices[underlying] = StressPoints(ValueOr0(m_results.underlyingLastPrice, underlying),
                                                      ValueOr0(m_results.volatility, underlying), inverse);
  }
  ComputeSpx();
  // Prices at the stress points come first, the figures of each item are worked out from them, and
  // the sums are taken last.
  PriceItems();
  ComputeItemFigures();
  ComputeSums();
}

void CPMAReport::GatherPositions() {
  for (CustomerPosition *position : m_positions) {
    if (!position)
      continue;
    for (const auto &[symbol, held] : position->Items()) {
      CustomerPositionItem &item = *held;
      const double start = static_cast<double>(item.GetStartQuantity());
      // The quantity held now is the one at the start of the day plus today's net trades: 100 at
      // the start and -30 today give 70.
      const double current = start + static_cast<double>(item.GetTodayNetQuantity());
      const double startMoney = item.GetStartMoney();
      const double todayMoney = item.GetTodayMoney(1);
      const auto [it, fresh] = m_results.totals.try_emplace(symbol);
      RiskPositionTotals &totals = it->second;
      if (fresh) {
        totals = {start, current, item.GetMultiplier(), startMoney, todayMoney};
        // The item stays in the report with its zero multiplier. Its market value then comes out
        // as 0 and only its cash counts.
        if (totals.multiplier == 0) {
          BugOutLog(3, kRiskLogSource, __LINE__, "CPMAReport::DoCalc: Multiplier for %s is zero", symbol.c_str());
          Error(symbol);
        }
        continue;
      }
      // The same symbol in another account, or in a group beside one of its
      // accounts: the multiplier stays the first one's.
      totals.startQuantity += start;
      totals.currentQuantity += current;
      totals.startMoney += startMoney;
      totals.todayMoney += todayMoney;
    }
  }
}

void CPMAReport::FindUnderlyings() {
  for (const auto &[item, totals] : m_results.totals) {
    // Anything that is not an option is its own underlying. So is an option whose security can't
    // be found, but that one is not put into the underlyings set, so no volatility is looked up
    // for it.
    std::string underlying = item;
    if (IsOptionSymbol(item.c_str())) {
      if (const Security *security = m_services.FindOrAdd(item, 0)) {
        underlying = security->GetUnderlyingSymbol();
        // With no underlying given by the security, the part of the symbol before the first
        // underscore is used: XYZ_CALL_JAN27_100 gives XYZ.
        if (underlying.empty())
          underlying = GetOptionRoot(item);
        m_results.underlyings.insert(underlying);
      } else {
        BugOutLog(3, kRiskLogSource, __LINE__, "CPMAReport::DoCalc: Couldn't get security for '%s'", item.c_str());
        Error(item);
      }
    } else {
      m_results.underlyings.insert(underlying);
    }
    // Each item gets an entry here, which the later steps rely on when they read underlyingOf with
    // operator[].
    m_results.underlyingOf[item] = underlying;
    m_results.itemsOf[underlying].insert(item);
  }
}

void CPMAReport::FindDeliverableMultipliers() {
  for (const auto &[item, totals] : m_results.totals) {
    if (!IsOptionSymbol(item.c_str()))
      continue;
    const std::string root = GetOptionRoot(item);
    // The multiplier belongs to the root, so the first option of a root looks it up and the others
    // share the result, including a failed one.
    if (m_results.deliverableMultiplier.count(root))
      continue;
    const Security *security = m_services.FindOrAdd(root, 2);
    const double deliverable = security ? m_services.GetStockValue(*security) : 0;
    if (IsUsableRiskFigure(deliverable)) {
      m_results.deliverableMultiplier[root] = deliverable;
      continue;
    }
    BugOutLog(3, kRiskLogSource, __LINE__, "CPMAReport::DoCalc: Couldn't get deliverable multiplier for '%s'",
              item.c_str());
    Error(item);
    // A multiplier of 1 leaves the underlying price unchanged. Storing it also means that the
    // failure is logged once per root and not for each of its options.
    m_results.deliverableMultiplier[root] = 1;
  }
}

void CPMAReport::FindLastPrices() {
  for (const auto &[item, totals] : m_results.totals) {
    const std::string &underlying = m_results.underlyingOf[item];
    const Security *security = m_services.FindOrAdd(item, 0);
    if (!security) {
      BugOutLog(3, kRiskLogSource, __LINE__, "CPMAReport::DoCalc: Couldn't get security for '%s'", item.c_str());
      Error(item);
      // The underlying is marked along with the item, because its sums would include the item's
      // figure.
      Error(underlying);
      continue;
    }
    const double price = security->GetMarkPrice();
    // An option without a mark is kept at 0: that is no error.
    if (IsUsableRiskFigure(price) || (price == 0 && security->IsOption())) {
      m_results.itemLastPrice[item] = price;
      continue;
    }
    BugOutLog(3, kRiskLogSource, __LINE__, "CPMAReport::DoCalc: Couldn't get last price for '%s'", item.c_str());
    Error(item);
    Error(underlying);
  }
  // A second round is needed since an underlying may not be held itself: with only options on XYZ
  // in the account, XYZ is not among the totals.
  for (const auto &[underlying, items] : m_results.itemsOf) {
    const Security *security = m_services.FindOrAdd(underlying, 0);
    if (!security) {
      BugOutLog(3, kRiskLogSource, __LINE__, "CPMAReport::DoCalc: Couldn't get security for '%s'", underlying.c_str());
      Error(underlying);
      continue;
    }
    const double price = security->GetMarkPrice();
    if (IsUsableRiskFigure(price)) {
      // Only usable prices are stored. Readers go through ValueOr0, so for them a missing one is
      // 0.
      m_results.underlyingLastPrice[underlying] = price;
      continue;
    }
    BugOutLog(3, kRiskLogSource, __LINE__, "CPMAReport::DoCalc: Couldn't get last price for '%s'", underlying.c_str());
    Error(underlying);
  }
}

void CPMAReport::FindVolatilities() {
  for (const std::string &underlying : m_results.underlyings) {
    double volatility = 0;
    const Security *security = m_services.FindOrAddPNC(underlying, 2);
    if (security && m_services.CalcImpliedVolatility(*security, volatility) && IsUsableRiskFigure(volatility)) {
      m_results.volatility[underlying] = volatility;
      continue;
    }
    BugOutLog(3, kRiskLogSource, __LINE__, "CPMAReport::DoCalc: Couldn't get volatility for '%s'", underlying.c_str());
    Error(underlying);
    // The fallback depends on the last price found in the step before: an underlying at 12 is
    // given 33.3.
    m_results.volatility[underlying] = FallbackVolatility(ValueOr0(m_results.underlyingLastPrice, underlying));
  }
}

// SPX gets its stress points whether or not it is held. Without a security or a price they stay
// empty, while a missing volatility is replaced by the fixed one and the points are still made.
void CPMAReport::ComputeSpx() {
  const Security *spx = m_services.FindOrAdd(kRiskSpx, 0);
  if (!spx) {
    BugOutLog(3, kRiskLogSource, __LINE__, "CPMAReport::DoCalc: Couldn't get security for '%s'", kRiskSpx);
    Error(kRiskSpx);
    return;
  }
  const double price = spx->GetMarkPrice();
  if (!IsUsableRiskFigure(price)) {
    BugOutLog(3, kRiskLogSource, __LINE__, "CPMAReport::DoCalc: Couldn't get last price for '%s'", kRiskSpx);
    Error(kRiskSpx);
    return;
  }
  double volatility = 0;
  const Security *index = m_services.FindOrAdd(kRiskSpx, 2);
  if (!index || !m_services.CalcImpliedVolatility(*index, volatility) || !IsUsableRiskFigure(volatility)) {
    BugOutLog(3, kRiskLogSource, __LINE__, "CPMAReport::DoCalc: Couldn't get volatility for '%s'", kRiskSpx);
    Error(kRiskSpx);
    volatility = kRiskSpxFallbackVolatility;
  }
  m_results.spxStressPrices = StressPoints(price, volatility, false);
}

void CPMAReport::PriceItems() {
  for (const auto &[underlying, stress] : m_results.stressPrices) {
    if (stress.size() != RiskReportResults::kPoints) {
      BugOutLog(3, kRiskLogSource, __LINE__, "CPMAReport::DoCalc: Wrong number of price points for '%s'",
                underlying.c_str());
      Error(underlying);
      continue;
    }
    const double now = dov::GetNewYorkOleDate();
    // The calculator is shared and keeps its valuation date between calls, so the date is set
    // before any option of this underlying is priced.
    if (RiskOptionPricer *pricer = m_services.GetSharedCalculator())
      pricer->SetValuationDate(now);
    const double volatility = ValueOr0(m_results.volatility, underlying);
    for (const std::string &item : m_results.itemsOf[underlying])
      PriceItem(item, underlying, volatility, stress, now);
  }
}

// Fills an item's price at each stress point, its price at the centre on each later date, and its
// delta. Calculator calls return 0 on success.
void CPMAReport::PriceItem(const std::string &item, const std::string &underlying, double volatility,
                           const std::vector<double> &stress, double now) {
  const double centre = stress[RiskReportResults::kCentre];
  std::vector<double> prices(RiskReportResults::kPoints, 0);
  std::vector<double> theta(m_thetaDates.size(), 0);
  double delta = 1;
  RiskOptionPricer *pricer = m_services.GetSharedCalculator();
  if (!IsOptionSymbol(item.c_str()) || !pricer) {
    // Whatever is not an option is worth the underlying's price itself. Time does not change that,
    // so its later values all equal the centre and its day losses come out as 0; its delta stays
    // 1.
    prices = stress;
    theta.assign(m_thetaDates.size(), centre);
  } else {
    const double *root = FindIn(m_results.deliverableMultiplier, GetOptionRoot(item));
    // The option is priced on the underlying price times the root's deliverable multiplier: with
    // 10 and a stress point of 85 the calculator is given 850.
    const double ct = root ? *root : 1;
    OptionGreeks greeks;
    // When the greeks can't be calculated, the delta becomes 0 and the option adds nothing to the
    // net delta.
    delta = pricer->CalculateGreeks(item, ct * centre, greeks) == 0 ? greeks.delta : 0;
    for (size_t i = 0; i < stress.size(); ++i) {
      double value = 0;
      // A point that can't be priced keeps its initial 0, and both the item and the underlying are
      // marked. The remaining points are still tried.
      if (pricer->CalculatePrice(item, ct * stress[i], volatility, value) == 0) {
        prices[i] = value;
        continue;
      }
      BugOutLog(3, kRiskLogSource, __LINE__,
                "CPMAReport::DoCalc: Couldn't calc price of '%s' (vol=%f,underlying price=%f)", item.c_str(),
                volatility, stress[i]);
      Error(item);
      Error(underlying);
    }
    for (size_t k = 0; k < m_thetaDates.size(); ++k) {
      // Only the date moves here; price and volatility stay at the centre, so the difference from
      // today's value is the effect of time alone.
      pricer->SetValuationDate(m_thetaDates[k]);
      double value = 0;
      if (pricer->CalculatePrice(item, ct * centre, volatility, value) == 0) {
        theta[k] = value;
        continue;
      }
      BugOutLog(3, kRiskLogSource, __LINE__,
                "CPMAReport::DoCalc: Couldn't calc theta price of '%s' (vol=%f,underlying price=%f,date=%i)",
                item.c_str(), volatility, centre, static_cast<int>(k));
      Error(item);
      Error(underlying);
    }
    // Puts the date back to now. The next item priced with the shared calculator would otherwise
    // be valued at the last of the later dates.
    pricer->SetValuationDate(now);
  }
  m_results.itemPrices[item] = std::move(prices);
  m_results.thetaPrices[item] = std::move(theta);
  m_results.delta[item] = delta;
}

void CPMAReport::ComputeItemFigures() {
  constexpr int kPoints = RiskReportResults::kPoints;
  constexpr int kCentre = RiskReportResults::kCentre;
  for (const auto &[item, totals] : m_results.totals) {
    const std::string &underlying = m_results.underlyingOf[item];
    // An item that was never priced is marked and skipped, so it adds nothing to the losses or the
    // sums.
    const std::vector<double> *prices = FindIn(m_results.itemPrices, item);
    if (!prices || prices->size() != kPoints) {
      BugOutLog(3, kRiskLogSource, __LINE__, "CPMAReport::DoCalc: Wrong number of price points for itemPrices '%s'",
                item.c_str());
      Error(item);
      Error(underlying);
      continue;
    }
    // The first item of an underlying creates a vector of zeros, and the others find it and add to
    // it.
    const auto [lossIt, fresh] = m_results.underlyingLoss.try_emplace(underlying, kPoints, 0.0);
    std::vector<double> &loss = lossIt->second;
    if (loss.size() != kPoints) {
      BugOutLog(3, kRiskLogSource, __LINE__, "CPMAReport::DoCalc: Wrong number of price points for underlyingLoss '%s'",
                underlying.c_str());
      Error(underlying);
      continue;
    }
    const double q = totals.currentQuantity;
    const double m = totals.multiplier;
    // Cash carries its sign, with money paid out negative, so adding it to the market value gives
    // the profit or loss.
    const double cash = totals.todayMoney + totals.startMoney;
    const std::vector<double> &E = *prices;
    std::vector<double> value(kPoints);
    for (int i = 0; i < kPoints; ++i)
      value[i] = m * E[i] * q + cash;

    std::vector<double> dayLoss;
    for (double theta : m_results.thetaPrices[item])
      dayLoss.push_back((theta - E[kCentre]) * m * q);

    // A stock shares its symbol with its options' root: only an option
    // takes the root's deliverable multiplier.
    double dm = 1;
    if (IsOptionSymbol(item.c_str())) {
      const double root = ValueOr0(m_results.deliverableMultiplier, GetOptionRoot(item));
      dm = root != 0 ? root : 1;
    }
    std::vector<double> changes(kPoints);
    for (int i = 0; i < kPoints; ++i) {
      // Measured from the centre point, so the cash cancels out. These are changes from the
      // present value, not the profit since the purchase.
      changes[i] = value[i] - value[kCentre];
      loss[i] += changes[i];
    }
    const double last = ValueOr0(m_results.itemLastPrice, item);
    m_results.profitLossChanges[item] = std::move(changes);
    m_results.dayLosses[item] = std::move(dayLoss);
    // In units of the underlying: 2 contracts with a delta of 0.5, a multiplier of 100 and a
    // deliverable multiplier of 1 give 100.
    m_results.netDelta[item] = q * ValueOr0(m_results.delta, item) * m * dm;
    // Uses the market's last price and not the calculated one. Where none was found it counts as
    // 0, which leaves only the cash.
    m_results.actualProfitLoss[item] = m * last * q + cash;
    // What the position would gain if the market price moved to the calculated one, with both
    // taken in whole cents first. Calculated 5.236 against a last of 5.10 gives 0.14 x 100 x 2 =
    // 28.
    m_results.premiumPotential[item] = (RoundToCents(E[kCentre]) - RoundToCents(last)) * m * q;
  }
  for (const auto &[item, totals] : m_results.totals)
    BugOutLog(3, kRiskLogSource, __LINE__, "CPMAReport::DoCalc: ActualPL\t%s\t%f", item.c_str(),
              ValueOr0(m_results.actualProfitLoss, item));
}

void CPMAReport::ComputeSums() {
  RiskReportResults &r = m_results;
  r.underlyingActualProfitLoss = SumByUnderlying(r.actualProfitLoss, r.underlyingOf);
  r.underlyingPremiumPotential = SumByUnderlying(r.premiumPotential, r.underlyingOf);
  r.underlyingNetDelta = SumByUnderlying(r.netDelta, r.underlyingOf);
  r.underlyingDayLosses = SumVectorsByUnderlying(r.dayLosses, r.underlyingOf);
  // Built from the sums by underlying, so the total agrees with the rows it stands under.
  r.totalActualProfitLoss = SumValues(r.underlyingActualProfitLoss);
  r.dayStepTotals = SumVectors(r.underlyingDayLosses);

  // Sized before the loop, because AddInto adds only to elements that are already there.
  r.netExposure.assign(RiskReportResults::kPoints, 0);
  for (const auto &[underlying, loss] : r.underlyingLoss) {
    const double price = ValueOr0(r.underlyingLastPrice, underlying);
    const std::vector<double> *stress = FindIn(r.stressPrices, underlying);
    // Starts at infinity so that the first point in reach replaces it. The centre is in reach with
    // a change of 0, so the result is a loss or 0, never a gain.
    double worst = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < loss.size(); ++i) {
      const double point = stress && i < stress->size() ? (*stress)[i] : 0;
      // The distance of the point as a fraction of the price. At a price of 100 the fixed point at
      // 85 gives 0.15 and counts. With a volatility of 60 a step is about 3.78, so three steps
      // away counts and four, at 15.1 %, does not. Without a price every point counts.
      const double reach = price != 0 ? (price - point) / price : 0;
      if (std::fabs(reach) <= kRiskWorstLossReach)
        worst = std::min(worst, loss[i]);
    }
    if (std::isinf(worst))
      worst = 0;
    r.worstLoss[underlying] = worst;
    // Adds each underlying's own worst point, as if all of them came at once. The net exposure
    // below adds the same scenario across underlyings instead, so gains in one offset losses in
    // another.
    r.totalWorstLoss += worst;
    AddInto(r.netExposure, loss);
  }
}

} // namespace qel
