#pragma once
// One account's share of the portfolio-margin cache: what its positions
// would be worth at eleven prices of each underlying (-15 % to +15 % in steps
// of 3), the worst of those per underlying and their sum, the account's
// portfolio-margin requirement (0 or negative). The prices, volatilities and
// theoretical values every account shares are the program-wide tables
// (`RiskPriceCache`), reached through the owner's host; the tables drain
// their queues into UpdateItem. User-interface thread only.
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace qel {

class CustomerPosition;
class CustomerPositionItem;
class RiskPriceCache;

// (underlying price, value) points, ascending by price, one per price;
// looked up by exact equality of the price.
using PMAPoints = std::vector<std::pair<double, double>>;

struct PMAWorstPoint {
  double price = 0;
  double loss = 0; // never above 0

  bool operator==(const PMAWorstPoint &) const = default;
};

class PMACache {
public:
  explicit PMACache(CustomerPosition &position) : m_position(position) {}
  PMACache(const PMACache &) = delete;
  PMACache &operator=(const PMACache &) = delete;

  // Rebuilds the item's eleven points in this account and moves the
  // underlying's curve, worst point and the requirement by the difference.
  void UpdateItem(CustomerPositionItem &item);
  void SetSymbolValue(const std::string &symbol, double price, double value);
  void AddUnderlyingValue(const std::string &symbol, double price, double change);
  // The account's summed value on the underlying at `price`, or at the next
  // point above it when that lies within 1 % (`price` then moves onto it);
  // 0 otherwise.
  double GetUnderlyingValue(const std::string &underlying, double &price) const;
  // The value recorded at exactly that price; 0 when none.
  double GetTheoreticalValue(const std::string &underlying, double price) const;
  // The underlying's prices moved: its symbols' and its own points go and its
  // worst point leaves the requirement; the items queued again rebuild them.
  void DropUnderlying(const std::string &underlying);
  // Logs the calculated against the market price of each symbol.
  void Dump();

  double GetRequirement() const { return m_requirement; }
  // (0, 0) when the underlying has none.
  PMAWorstPoint GetWorstPoint(const std::string &underlying) const;
  const std::map<std::string, std::vector<std::string>> &SymbolsByUnderlying() const { return m_symbolsByUnderlying; }
  const std::map<std::string, PMAPoints> &SymbolCurves() const { return m_symbolCurves; }
  const std::map<std::string, PMAPoints> &UnderlyingCurves() const { return m_underlyingCurves; }

private:
  RiskPriceCache *Tables();
  void RecomputeWorstPoint(const std::string &underlying);

  CustomerPosition &m_position;
  std::map<std::string, std::vector<std::string>> m_symbolsByUnderlying;
  std::map<std::string, PMAPoints> m_symbolCurves;
  std::map<std::string, PMAPoints> m_underlyingCurves;
  std::map<std::string, PMAWorstPoint> m_worstPoints;
  double m_requirement = 0;
};

// The point at exactly `price`, or null.
const std::pair<double, double> *FindPMAPoint(const PMAPoints &points, double price);
// Replaces the value of the point at exactly `price` or inserts the point in
// its sorted place; returns the point's previous value (0 when new).
double StorePMAPoint(PMAPoints &points, double price, double value);

} // namespace qel
