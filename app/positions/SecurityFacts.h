#pragma once
// What the send path and the positions read of a security, as one snapshot
// taken when they ask. Callers keep the symbol, never the snapshot: after a
// box or a dialog they ask again, because quotes (and the security itself)
// may have changed meanwhile. Prices are 0 when unknown.
#include <cstdint>
#include <optional>
#include <string>

#include "app/marketdata/securities/TickTable.h"

namespace qel {

enum class SecurityFactsKind : uint8_t { kStock, kOption, kCurrency, kOther };

struct SecurityFacts {
  std::string symbol;
  SecurityFactsKind kind = SecurityFactsKind::kStock;
  double bid = 0;
  double ask = 0;
  double last = 0; // last sale, or the stored reference price when none
  double mid = 0;
  double mark = 0; // the price at which positions are marked
  double previousClose = 0;
  std::string currency = "USD";  // of the prices
  std::string effectiveCurrency; // of positions; empty: the price currency
  std::string isin;
  // Options.
  std::string underlying;
  double strike = 0;
  int putCall = 0;         // 1 call, 2 put
  double contractSize = 1; // an option's from its record (100 without); 0.01 for a pence listing
  double multiplier = 0;
  // A root's deliverable value per unit (0 unknown); read by the credit
  // step and the option paths of the positions.
  double stockValue = 0;
  // A currency security's ("EUR CURRENCY") quoted rate; 0 for others.
  double currencyRate = 0;
  // Stocks: exchange codes 0..11 of the best bid and offer (255 for none),
  // their names and the primary exchange's name.
  int bidExchangeCode = 255;
  int askExchangeCode = 255;
  std::string bidExchangeName;
  std::string askExchangeName;
  std::string primaryExchangeName;
  // Options: the exchange names of the best bid and offer.
  std::string optionBidExchange;
  std::string optionAskExchange;
  bool otcRestricted = false;
  std::string disclosureStatus;
  int64_t averageDailyVolume = 0;
  int32_t roundLot = 0; // the quote's lot, else 10, 100 or 1 by kind
  bool marketMakerQuoted = false;
  TickTable tickTable; // what RoundToTick rounds by
  int64_t bidSize = 0;
  int64_t askSize = 0;
  int64_t totalVolume = 0;

  bool IsStock() const { return kind == SecurityFactsKind::kStock; }
  bool IsOption() const { return kind == SecurityFactsKind::kOption; }
  bool IsCurrency() const { return kind == SecurityFactsKind::kCurrency; }
  const std::string &GetEffectiveCurrency() const { return effectiveCurrency.empty() ? currency : effectiveCurrency; }

  // The last price (the midpoint when there is none) brought within the
  // bid and the ask.
  double GetMarketPrice() const;
  // The ask for 'B', the bid for any other letter, falling back to the
  // security's other prices; 0 when none.
  double GetReferencePriceForSide(char side) const;
  // The price rounded to the security's tick for the side (the tick
  // table's rule); unchanged without one.
  double RoundToTick(double price, char side) const;
};

// Where the snapshots come from. FindOrAdd makes and subscribes a security
// that does not exist yet (kind 0: worked out from the symbol); nullopt when
// the symbol cannot be a security.
class SecurityFactsSource {
public:
  virtual ~SecurityFactsSource() = default;
  virtual std::optional<SecurityFacts> FindOrAdd(const std::string &symbol, const char *requester, int kind) = 0;
  virtual std::optional<SecurityFacts> Find(const std::string &symbol) = 0;
};

} // namespace qel
