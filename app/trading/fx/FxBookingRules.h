#pragma once
// The rules of booking an over-the-counter currency trade: the two rows
// (currency and quantity) and the rate kept consistent, the non-dollar side
// of the booking, its price in the pair's own quotation and the checks of
// the booking's entries.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace qel {

// True for a currency quoted against the dollar (EUR/USD rather than USD/EUR).
using FxBookingUsdQuoted = std::function<bool(const std::string &currency)>;

// The two rows of the booking window.
struct FxBookingRows {
  std::string firstCurrency{};
  std::string secondCurrency{};
  double firstQuantity = 0;
  double secondQuantity = 0;
};

// The dollar and non-dollar amounts; both -1 when a currency is missing or
// neither is USD.
struct FxBookingAmounts {
  double usd = -1;
  double foreign = -1;
  bool operator==(const FxBookingAmounts &) const = default;
};
FxBookingAmounts FxBookingAmountsOf(const FxBookingRows &rows);

// American terms: dollars per unit of the other currency; European: units
// per dollar.
enum class FxBookingTerms { kNone, kAmerican, kEuropean };
// American when either currency is EUR, GBP, AUD or NZD; none while a
// currency is missing.
FxBookingTerms FxBookingDefaultTerms(const std::string &first, const std::string &second);

// Which of the three values is worked out again from the other two after a
// change: stamps are the New York times of the user's last change, 0 never.
enum class FxBookingTarget { kFirstQuantity, kSecondQuantity, kRate };
FxBookingTarget ChooseFxBookingTarget(int64_t firstStamp, int64_t secondStamp, int64_t rateStamp);

// The recomputed value; none when an input is missing (an amount of -1 or
// not above 0, a rate of 0).
std::optional<double> RecomputeFxBookingRate(const FxBookingRows &rows, FxBookingTerms terms);
std::optional<double> RecomputeFxBookingQuantity(const FxBookingRows &rows, double rate, FxBookingTerms terms,
                                                 bool first);

// The booking's non-dollar currency, side (of the contra) and quantity.
struct FxBookingSide {
  std::string currency{};
  std::string side{}; // "BUY" or "SL"
  double quantity = 0;
  bool operator==(const FxBookingSide &) const = default;
};
std::optional<FxBookingSide> ComputeFxBookingSide(const FxBookingRows &rows, bool flipped);

// "EUR/USD CURRENCY" or "USD/JPY CURRENCY".
std::string FxBookingSymbol(const std::string &currency, bool usdQuoted);
// The quote symbol of the pair, tier 5, with the chosen value date.
std::string FxBookingQuoteSymbol(const std::string &currency, bool usdQuoted, int32_t chosenDate);
// The rate in the pair's own quotation.
double FxBookingPrice(double rate, bool usdQuoted, FxBookingTerms terms);
// "SD-20260105 FQ-1000000.000000000 CN-FX_DEALER".
std::string FxBookingExtra(int32_t settlementDate, double quantity, const std::string &dealerAccount);

enum class FxBookingField {
  kNone,
  kFirstCurrency,
  kSecondCurrency,
  kFirstQuantity,
  kSecondQuantity,
  kAccount,
  kContra,
  kRate,
  kBranch
};
enum class FxBookingBox { kWindow, kError, kReported };
struct FxBookingRefusal {
  std::string text{};
  FxBookingField focus = FxBookingField::kNone;
  FxBookingBox box = FxBookingBox::kWindow;
  bool operator==(const FxBookingRefusal &) const = default;
};

// What the checks ask of the station.
class FxBookingAccounts {
public:
  virtual ~FxBookingAccounts() = default;
  // True when the account is stopped; the station has told the user.
  virtual bool IsAccountStopped(const std::string &account) = 0;
  // True when the contra's record carries the off-floor options mark.
  virtual bool IsOffFloorOptionsOnly(const std::string &contra) = 0;
};

struct FxBookingEntry {
  FxBookingRows rows{};
  bool flipped = false;
  std::string account{}; // the dealer account
  std::string contra{};
  std::string rateText{};
  bool branchInUse = false;
  std::string branch{}; // trimmed by the check when in use
};

// The checks in their order; the booking's side when it may go.
struct FxBookingChecked {
  FxBookingSide side{};
  double rate = 0;
};
std::optional<FxBookingRefusal> CheckFxBooking(FxBookingEntry &entry, FxBookingAccounts &accounts,
                                               FxBookingChecked &checked);

} // namespace qel
