/*
 * Keeps the two quantities and the rate of a currency booking consistent, derives the booking's
 * non-dollar side, price and text fields, and checks the entries. FxBookingAmountsOf sorts the
 * rows into dollars and the other currency, and both recomputations build on it, so they work with
 * either row holding the dollars. CheckFxBooking gets the side from ComputeFxBookingSide and hands
 * it out with the parsed rate. Nothing is remembered between calls; questions about accounts go to
 * the FxBookingAccounts passed in.
 */
#include "app/trading/fx/FxBookingRules.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>

#include "app/foundation/TextUtil.h"
#include "app/foundation/Validators.h"
#include "libdov/text/NumberReaders.h"

namespace qel {

namespace {

constexpr const char *kFxBookingUsd = "USD";

// Exact and case-sensitive: "usd" passes the letter check below but does not count as dollars.
bool FxBookingIsUsd(const std::string &currency) { return currency == kFxBookingUsd; }

std::optional<std::string> FxBookingCurrencyRefusal(const std::string &currency) {
  if (currency.size() != 3)
    return "Currency must be 3 characters long.";
  for (const char c : currency) {
    // The cast is needed because std::isalpha is undefined for a negative char other than EOF.
    if (!std::isalpha(static_cast<unsigned char>(c)))
      return "Invalid currency is entered.  Currency may only contain letters.";
  }
  return std::nullopt;
}

// Digits and at most one point, so "1,2", "1.2.3", a sign or an exponent fail. Empty text passes
// here; CheckFxBooking refuses it beforehand.
bool FxBookingRateCharactersValid(const std::string &text) {
  int points = 0;
  for (const char c : text) {
    if (c == '.')
      ++points;
    else if (!std::isdigit(static_cast<unsigned char>(c)))
      return false;
  }
  return points <= 1;
}

} // namespace

FxBookingAmounts FxBookingAmountsOf(const FxBookingRows &rows) {
  if (rows.firstCurrency.empty() || rows.secondCurrency.empty())
    return {};
  if (FxBookingIsUsd(rows.firstCurrency))
    return {rows.firstQuantity, rows.secondQuantity};
  if (FxBookingIsUsd(rows.secondCurrency))
    return {rows.secondQuantity, rows.firstQuantity};
  return {};
}

FxBookingTerms FxBookingDefaultTerms(const std::string &first, const std::string &second) {
  if (first.empty() || second.empty())
    return FxBookingTerms::kNone;
  for (const char *american : {"EUR", "GBP", "AUD", "NZD"}) {
    if (first == american || second == american)
      return FxBookingTerms::kAmerican;
  }
  return FxBookingTerms::kEuropean;
}

// The oldest change gives way: stamps 100, 300 and 200 pick the first quantity. A stamp of 0
// counts as oldest, and the first row is tested first, so 0, 0, 200 also picks it. When the oldest
// non-zero stamp is shared, neither strict comparison holds and the rate is chosen.
FxBookingTarget ChooseFxBookingTarget(int64_t firstStamp, int64_t secondStamp, int64_t rateStamp) {
  if (firstStamp == 0 || (firstStamp < secondStamp && firstStamp < rateStamp))
    return FxBookingTarget::kFirstQuantity;
  if (secondStamp == 0 || (secondStamp < firstStamp && secondStamp < rateStamp))
    return FxBookingTarget::kSecondQuantity;
  return FxBookingTarget::kRate;
}

std::optional<double> RecomputeFxBookingRate(const FxBookingRows &rows, FxBookingTerms terms) {
  const FxBookingAmounts amounts = FxBookingAmountsOf(rows);
  // The negated comparisons also turn away NaN, and they keep a zero divisor out of the division
  // below.
  if (!(amounts.usd > 0) || !(amounts.foreign > 0) || terms == FxBookingTerms::kNone)
    return std::nullopt;
  return terms == FxBookingTerms::kAmerican ? amounts.usd / amounts.foreign : amounts.foreign / amounts.usd;
}

std::optional<double> RecomputeFxBookingQuantity(const FxBookingRows &rows, double rate, FxBookingTerms terms,
                                                 bool first) {
  const FxBookingAmounts amounts = FxBookingAmountsOf(rows);
  // Of the amounts only -1 is refused, because the row about to be filled may still be 0. The rate
  // must be finite and non-zero since two of the four formulas divide by it.
  if (amounts.usd == -1 || amounts.foreign == -1 || rate == 0 || !std::isfinite(rate) || terms == FxBookingTerms::kNone)
    return std::nullopt;
  const bool american = terms == FxBookingTerms::kAmerican;
  // The row worked out holds dollars when the other row holds the other
  // currency.
  const std::string &otherCurrency = first ? rows.secondCurrency : rows.firstCurrency;
  if (!FxBookingIsUsd(otherCurrency))
    return american ? rate * amounts.foreign : amounts.foreign / rate;
  // With 1200000 USD in the other row, a rate of 1.2 in American terms gives 1200000 / 1.2 =
  // 1000000; a rate of 0.8 in European terms gives 0.8 × 1200000 = 960000.
  return american ? amounts.usd / rate : rate * amounts.usd;
}

// The side is the contra's, so a currency in the first (buy) row gives "SL" and one in the second
// "BUY"; flipped swaps them. There is no side when both rows are dollars or neither is.
std::optional<FxBookingSide> ComputeFxBookingSide(const FxBookingRows &rows, bool flipped) {
  if (!FxBookingIsUsd(rows.firstCurrency) && FxBookingIsUsd(rows.secondCurrency))
    return FxBookingSide{rows.firstCurrency, flipped ? "BUY" : "SL", rows.firstQuantity};
  if (FxBookingIsUsd(rows.firstCurrency) && !FxBookingIsUsd(rows.secondCurrency) && !rows.secondCurrency.empty())
    return FxBookingSide{rows.secondCurrency, flipped ? "SL" : "BUY", rows.secondQuantity};
  return std::nullopt;
}

std::string FxBookingSymbol(const std::string &currency, bool usdQuoted) {
  return usdQuoted ? currency + "/USD CURRENCY" : "USD/" + currency + " CURRENCY";
}

std::string FxBookingQuoteSymbol(const std::string &currency, bool usdQuoted, int32_t chosenDate) {
  std::string symbol = (usdQuoted ? currency + "/USD" : "USD/" + currency) + "_Q5";
  if (chosenDate > 0) {
    char date[16];
    // 20260105 splits into 2026, 1 and 5, and the zero padding makes it "_20260105".
    std::snprintf(date, sizeof date, "_%04ld%02ld%02ld", static_cast<long>(chosenDate / 10000),
                  static_cast<long>(chosenDate / 100 % 100), static_cast<long>(chosenDate % 100));
    symbol += date;
  }
  return symbol;
}

double FxBookingPrice(double rate, bool usdQuoted, FxBookingTerms terms) {
  const bool american = terms == FxBookingTerms::kAmerican;
  // The rate is inverted when its terms disagree with the pair's quotation: 0.01 dollars per yen
  // becomes 100 for USD/JPY. kNone is handled like European.
  const bool inverse = usdQuoted ? !american : american;
  if (!inverse)
    return rate;
  return rate != 0 ? 1.0 / rate : 0;
}

std::string FxBookingExtra(int32_t settlementDate, double quantity, const std::string &dealerAccount) {
  char text[160];
  std::snprintf(text, sizeof text, "SD-%04ld%02ld%02ld FQ-%.09f CN-%s", static_cast<long>(settlementDate / 10000),
                static_cast<long>(settlementDate / 100 % 100), static_cast<long>(settlementDate % 100), quantity,
                dealerAccount.c_str());
  return text;
}

std::optional<FxBookingRefusal> CheckFxBooking(FxBookingEntry &entry, FxBookingAccounts &accounts,
                                               FxBookingChecked &checked) {
  using F = FxBookingField;
  const auto refuse = [](std::string text, F focus, FxBookingBox box = FxBookingBox::kWindow) {
    return std::optional<FxBookingRefusal>(FxBookingRefusal{std::move(text), focus, box});
  };
  const FxBookingRows &rows = entry.rows;
  if (rows.firstCurrency.empty())
    return refuse("Specify a buy currency.", F::kFirstCurrency);
  if (const std::optional<std::string> refusal = FxBookingCurrencyRefusal(rows.firstCurrency))
    return refuse(*refusal, F::kFirstCurrency, FxBookingBox::kError);
  if (rows.secondCurrency.empty())
    return refuse("Specify a sell currency.", F::kSecondCurrency);
  if (const std::optional<std::string> refusal = FxBookingCurrencyRefusal(rows.secondCurrency))
    return refuse(*refusal, F::kSecondCurrency, FxBookingBox::kError);
  if (rows.firstCurrency == rows.secondCurrency)
    return refuse("Buy currency must be different than sell currency.", F::kFirstCurrency);
  // Equal currencies are already refused, so a missing side here means that neither row is USD.
  const std::optional<FxBookingSide> side = ComputeFxBookingSide(rows, entry.flipped);
  if (!side)
    return refuse("Either buy currency or sell currency must be USD.", F::kFirstCurrency);
  // NaN fails the comparison and infinity the finite test. Exactly 1 is refused as well; 1.5
  // passes.
  if (!(rows.firstQuantity > 1) || !std::isfinite(rows.firstQuantity))
    return refuse("Specify a buy quantity.", F::kFirstQuantity);
  if (!(rows.secondQuantity > 1) || !std::isfinite(rows.secondQuantity))
    return refuse("Specify a sell quantity.", F::kSecondQuantity);
  if (side->quantity > static_cast<double>(std::numeric_limits<int32_t>::max()))
    return refuse("Quantity exceeds maximum allowed value.",
                  side->side == "BUY" ? F::kFirstQuantity : F::kSecondQuantity);
  if (entry.account.empty())
    return refuse("Specify a customer.", F::kAccount);
  if (const std::optional<std::string> refusal = CustomerRefusal(entry.account, false))
    return refuse(*refusal, F::kAccount, FxBookingBox::kError);
  // The refusal carries no text or focus because the station has already told the user.
  if (accounts.IsAccountStopped(entry.account))
    return refuse({}, F::kNone, FxBookingBox::kReported);
  if (entry.contra.empty())
    return refuse("Specify a contra.", F::kContra);
  if (entry.contra.size() > 15)
    return refuse("Maximum contra length exceeded.", F::kContra);
  if (accounts.IsAccountStopped(entry.contra))
    return refuse({}, F::kNone, FxBookingBox::kReported);
  if (entry.rateText.empty())
    return refuse("Specify an FX rate.", F::kRate);
  const dov::NumberOr<double> rate = dov::ReadNonNegativePrice(entry.rateText, "FX rate");
  if (!FxBookingRateCharactersValid(entry.rateText) || !rate)
    return refuse("Invalid FX rate is entered.  FX rate may only contain numbers.", F::kRate);
  // A rate of 0 would book a price of 0 or divide by it.
  if (!(*rate > 0))
    return refuse("Specify an FX rate.", F::kRate);
  if (entry.branchInUse) {
    // Trimming comes before the empty test so that a branch of blanks counts as missing; the
    // caller's entry keeps the trimmed text.
    entry.branch = TrimmedCopy(entry.branch);
    if (entry.branch.empty())
      return refuse("Specify Branch.", F::kBranch);
    if (const std::optional<std::string> refusal = BranchRefusal(entry.branch, false))
      return refuse(*refusal, F::kBranch, FxBookingBox::kError);
  }
  if (accounts.IsOffFloorOptionsOnly(entry.contra))
    return refuse("This customer account is only authorized\nto send Options orders in the off-floor account.",
                  F::kNone, FxBookingBox::kError);
  checked.side = *side;
  checked.rate = *rate;
  return std::nullopt;
}

} // namespace qel
