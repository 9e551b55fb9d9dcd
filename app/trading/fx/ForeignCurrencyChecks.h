#pragma once
// The checks of a stock order priced in a foreign currency, in the ticket's
// order: instruction, quantity, symbol, price, the conversion into the
// stock's currency, the two currencies, customer, route, branch and the
// hedge's quantity.
#include <cstdint>
#include <optional>
#include <string>

#include "app/trading/fx/ForeignCurrencyConversion.h"

namespace qel {

enum class ForeignOrderField { kNone, kInstruction, kQuantity, kSymbol, kPrice, kCurrency, kCustomer, kRoute, kBranch };
enum class ForeignOrderBox { kPlain, kError };
struct ForeignOrderRefusal {
  std::string text{};
  ForeignOrderField focus = ForeignOrderField::kNone;
  ForeignOrderBox box = ForeignOrderBox::kPlain;
  bool operator==(const ForeignOrderRefusal &) const = default;
};

struct ForeignOrderEntry {
  std::string instruction{};
  std::string quantityText{};
  std::string symbol{};
  std::string priceText{}; // normalised by the check
  std::string customer{};
  std::string route{};
  bool branchInUse = false;
  std::string branch{}; // trimmed by the check when in use
};

// What the checks ask of the station.
class ForeignOrderStation {
public:
  virtual ~ForeignOrderStation() = default;
  virtual std::string ResolveDestination(const std::string &route, const std::string &symbol) = 0;
  virtual bool IsOffFloorOptionsOnly(const std::string &customer) = 0;
};

// The order's side text ("BUY", "SL", "SSHRT") and the hedge's quantity when
// the order may go.
struct ForeignOrderChecked {
  std::string sideText{};
  int32_t quantity = 0;
  std::string destination{};
  std::string convertedPrice{};
  int32_t hedgeQuantity = 0;
};

// The limit price alone, as typed: a limit, never a market price; the text
// becomes its normalised form when it passes.
std::optional<ForeignOrderRefusal> CheckForeignLimitPrice(std::string &priceText);

std::optional<ForeignOrderRefusal> CheckForeignCurrencyOrder(ForeignOrderEntry &entry,
                                                             const ForeignCurrencyConversion &conversion,
                                                             ForeignOrderStation &station,
                                                             ForeignOrderChecked &checked);

} // namespace qel
