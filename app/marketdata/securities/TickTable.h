#pragma once
// The ticks a security's prices round to, as a value a snapshot can carry:
// a stock's bands of its price tier, or an option's increment flags. The
// securities round through it too, so a snapshot rounds exactly as its
// security does.
#include <array>
#include <cstdint>
#include <vector>

#include "libdov/pubsub/common/PriceTierTable.h"

namespace qel {

struct TickTable {
  enum class Rule : uint8_t {
    kNone,      // prices stay as given
    kStockTier, // the bands of the stock's price tier
    kOption,    // the option increments of the flags
  };
  // A tier of more bands than this is kept by no stock quote server we
  // know; such a tier rounds nothing rather than round by a cut table.
  static constexpr size_t kMaxBands = 8;

  Rule rule = Rule::kNone;
  uint8_t bandCount = 0;
  uint32_t optionFlags = 0;
  std::array<dov::PriceTierBand, kMaxBands> bands{};

  static TickTable ForStockTier(const std::vector<dov::PriceTierBand> &tier);
  static TickTable ForOption(uint32_t incrementFlags) {
    return TickTable{.rule = Rule::kOption, .optionFlags = incrementFlags};
  }

  // A stock rounds 'B' and 'M' down and 'P', 'S', 'T' and 'X' up to its
  // band's tick (other sides, a tick of 1 or more and a price in no band
  // stay); an option rounds 'B' down, 'S' up and other sides to the nearest
  // step.
  double Round(double price, char side) const;
  // The stock band of the price; not found for other rules.
  dov::PriceTierLookup StockBand(double price) const;

  bool operator==(const TickTable &other) const;
};

} // namespace qel
