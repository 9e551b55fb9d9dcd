#pragma once
// The rules of a scale series: equal stock orders one price step apart, a
// buyer stepping down from a highest price and a seller up from a lowest.
// The series' prices, its money estimate, its field checks and the one
// credit check of the whole series before the first order leaves.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace dov {
class CreditCheckBatch;
}

namespace qel {

class BatchCreditChecker;
class SpreadLocalCredit;
class UserNotices;

// True for the sell sides ('2', '4', '5', '6'): each next price is higher.
bool IsScaleUpward(char side);
// "Highest Price :" for the buy sides, "Lowest Price :" for the sell sides.
std::string ScalePriceLabel(char side);

// The next price of the series as the send works it out: the increment (read
// again each time) added or taken off when it is above 0, then normalised.
// Empty when the next price would be invalid.
std::string NextScalePrice(const std::string &priceText, const std::string &incrementText, bool upward);
// The prices of up to `count` orders, stopping before the first invalid one.
std::vector<std::string> ScaleSeriesPrices(const std::string &startPrice, const std::string &incrementText, bool upward,
                                           int32_t count);
// The money estimate of the limits check: quantity × each order's price,
// the increment applied as typed.
double ScaleSeriesMoney(int32_t quantity, double startPrice, double increment, bool upward, int32_t count);
// The money price of the credit check: the last price, else the rounded
// midpoint, else the previous close.
double ScaleReferencePrice(double last, double roundedMid, double previousClose);

// The series' texts as the field checks leave them.
struct ScaleOrderFields {
  char side = 0;
  std::string quantityText{};
  std::string symbol{};
  std::string priceText{};  // as typed; the checks normalise it
  std::string numberText{}; // number of orders
  std::string incrementText{};
  std::string account{};
  bool branchInUse = false;
  std::string branch{};
  std::string descr{};
};

enum class ScaleOrderField { kNone, kBranch, kQuantity, kSymbol, kPrice, kNumber, kIncrement, kAccount, kDescr };
enum class ScaleRefusalBox { kError, kWarning };
struct ScaleOrderRefusal {
  std::string text{};
  ScaleOrderField focus = ScaleOrderField::kNone;
  ScaleRefusalBox box = ScaleRefusalBox::kError;
  bool operator==(const ScaleOrderRefusal &) const = default;
};

// The series' figures once the plain checks have passed.
struct ScaleSeriesFigures {
  int32_t quantity = 0;
  int32_t count = 0;
  int64_t totalQuantity = 0;
  double startPrice = 0;
  double increment = 0;
};

// The station's share and money limits of the whole series; a refusal has
// its text and focus.
using ScaleLimitsCheck = std::function<std::optional<ScaleOrderRefusal>(const ScaleSeriesFigures &figures)>;

// The checks of the ticket in their order: branch, side, quantity, symbol,
// price (`resolvedPrice` is the price after the live-price word and
// normalisation; empty: invalid), number of orders, the station's limits,
// increment, fractions, account. The texts are left trimmed and the price
// normalised.
std::optional<ScaleOrderRefusal> CheckScaleFields(ScaleOrderFields &fields, const std::string &resolvedPrice,
                                                  const ScaleLimitsCheck &limits, ScaleSeriesFigures &figures);

struct ScaleCreditRequest {
  std::string sideWord{};
  int32_t quantity = 0;
  std::string symbol{};
  std::string account{};
  std::string destination{};
  std::string branch{};
  std::string station{};
  double referencePrice = 0;
  std::vector<std::string> prices{}; // the series' valid prices
};

struct ScaleCreditPorts {
  BatchCreditChecker *server = nullptr; // null: no credit-limit processor
  SpreadLocalCredit &local;
  UserNotices &notices;
};

// The series' batch: one order per valid price, all at the reference price.
void BuildScaleCreditBatch(const ScaleCreditRequest &request, dov::CreditCheckBatch &batch);
// True when the series may go; refusals are shown and warnings sent as
// notices through the ports.
bool CheckScaleCredit(const ScaleCreditRequest &request, const ScaleCreditPorts &ports);

// The order text of one order of the series.
std::string ScaleOrderText(const std::string &sideWord, const std::string &quantityText, const std::string &symbol,
                           const std::string &priceText);
// The branch and extra text: branch, Descr, and "M-" Max Show replacing any
// "M" item.
std::string ScaleBranchExtra(const std::string &branch, const std::string &descr, const std::string &maxShow);

} // namespace qel
