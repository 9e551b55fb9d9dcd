/*
 * Rounds a price by the rule the table holds: a stock price goes to the tick of the band it falls
 * in, an option price to a step chosen by flags and price level. Round picks the path, and the
 * stock path calls back into StockBand for its tick. A table without a rule hands prices back
 * unchanged.
 */
#include "app/marketdata/securities/TickTable.h"

#include <algorithm>
#include <span>

#include "app/foundation/OrderTicketUtil.h"

namespace qel {
namespace {

constexpr uint32_t kTickPennyFlag = 0x20;
constexpr uint32_t kTickPennyBelowThreeFlag = 0x10;

double RoundStockToBand(const TickTable &table, double price, char side) {
  const dov::PriceTierLookup band = table.StockBand(price);
  if (!band.found || band.tickSize <= 0 || 1 / band.tickSize <= 1)
    return price;
  switch (side) {
  case 'B':
  case 'M':
    return RoundToTick(price, static_cast<float>(band.tickSize), band.decimals, false);
  case 'P':
  case 'S':
  case 'T':
  case 'X':
    return RoundToTick(price, static_cast<float>(band.tickSize), band.decimals, true);
  default:
    return price;
  }
}

// In thousandths, so that a step is a whole number.
double RoundOptionToStep(uint32_t flags, double price, char side) {
  int64_t step;
  // This flag is tested first, so it wins when both are set.
  if (flags & kTickPennyFlag)
    step = 10;
  else if (flags & kTickPennyBelowThreeFlag)
    step = price < 3 ? 10 : 50;
  else
    step = price < 3 ? 50 : 100;
  // The added half thousandth makes the cut round to the nearest thousandth. With neither flag
  // set, 2.93 becomes 2930, step 50, remainder 30: 'B' gives 2.90, 'S' and other sides 2.95.
  const int64_t b = static_cast<int64_t>((price + 0.0005) * 1000);
  const int64_t r = b % step;
  if (side == 'B')
    return static_cast<double>(b - r) / 1000;
  if (side == 'S')
    return static_cast<double>(r == 0 ? b : b + step - r) / 1000;
  // Exactly half a step goes up: a remainder of 25 is not below 25.0.
  return static_cast<double>(r < step / 2.0 ? b - r : b + step - r) / 1000;
}

} // namespace

TickTable TickTable::ForStockTier(const std::vector<dov::PriceTierBand> &tier) {
  TickTable table;
  // Checked before the size is narrowed and the bands are copied into the fixed array; the table
  // returned here still has Rule::kNone.
  if (tier.empty() || tier.size() > kMaxBands)
    return table;
  table.rule = Rule::kStockTier;
  table.bandCount = static_cast<uint8_t>(tier.size());
  std::copy(tier.begin(), tier.end(), table.bands.begin());
  return table;
}

dov::PriceTierLookup TickTable::StockBand(double price) const {
  if (rule != Rule::kStockTier)
    return {};
  return dov::LookupPriceTierBand(std::span<const dov::PriceTierBand>(bands.data(), bandCount), price);
}

double TickTable::Round(double price, char side) const {
  switch (rule) {
  case Rule::kStockTier:
    return RoundStockToBand(*this, price, side);
  case Rule::kOption:
    return RoundOptionToStep(optionFlags, price, side);
  case Rule::kNone:
    break;
  }
  return price;
}

bool TickTable::operator==(const TickTable &other) const {
  // The counts must match before the bands are compared; array slots past bandCount play no part.
  return rule == other.rule && optionFlags == other.optionFlags && bandCount == other.bandCount &&
         std::equal(bands.begin(), bands.begin() + bandCount, other.bands.begin());
}

} // namespace qel
