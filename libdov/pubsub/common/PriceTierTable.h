#pragma once
// The tick size and decimals of each price tier of the stock market, from a
// given price upward. The stock quote server sends the table as text; every
// stock quote record names its tier (TS).
//
// Text form: entries "id|lowest price|tick size|decimals;" with nothing
// between them, e.g. "2|0|0.0001|4;2|1|0.01|2;".
#include <map>
#include <ostream>
#include <span>
#include <string>
#include <vector>

namespace dov {

struct PriceTierBand {
  float lowestPrice = 0;
  float tickSize = 0;
  int32_t decimals = 0;
  bool operator==(const PriceTierBand &) const = default;
};

void PrintTo(const PriceTierBand &band, std::ostream *os);

struct PriceTierLookup {
  double tickSize = 0;
  int32_t decimals = 0;
  bool found = false;
};

// The band with the highest lowest price not above the price (the last
// matching band in list order). Found when tick and decimals are above 0.
PriceTierLookup LookupPriceTierBand(std::span<const PriceTierBand> bands, double price);

class PriceTierTable {
public:
  // Replaces the whole table with the entries of the text, which is
  // consumed (left empty). Entries without an id, price or tick, or with
  // decimals not above 0, are dropped. True when the table holds a tier.
  bool Parse(std::string &text);
  // Tiers in ascending id, bands in arrival order; floats as "%g".
  void Format(std::string &out) const;
  // LookupPriceTierBand over the tier's bands; none for an unknown tier.
  PriceTierLookup Lookup(int32_t tierId, double price) const;

  bool empty() const { return m_tiers.empty(); }
  const std::map<int32_t, std::vector<PriceTierBand>> &Tiers() const { return m_tiers; }

private:
  std::map<int32_t, std::vector<PriceTierBand>> m_tiers;
};

} // namespace dov
