#include "app/trading/fx/FxBookingRules.h"

#include <functional>
#include <gtest/gtest.h>
#include <set>

namespace qel {
namespace {

TEST(FxBookingRules, RecomputeFollowsTheOldestChange) {
  // USD first, EUR second, American terms: 1200000 USD, then the rate 1.2:
  // the second quantity (never changed) becomes 1000000.
  FxBookingRows rows{"USD", "EUR", 1200000, 0};
  // The 0 stamp outranks 100, although the first quantity is the older of the two values actually
  // entered.
  EXPECT_EQ(ChooseFxBookingTarget(100, 0, 200), FxBookingTarget::kSecondQuantity);
  // The other row holds dollars, so American terms divide: 1200000 / 1.2.
  rows.secondQuantity = *RecomputeFxBookingQuantity(rows, 1.2, FxBookingTerms::kAmerican, false);
  EXPECT_DOUBLE_EQ(rows.secondQuantity, 1000000);
  // The second quantity changed to 2000000: the first (changed before the
  // rate) is worked out again.
  rows.secondQuantity = 2000000;
  // 100 is below both 300 and 200, so the first row is the one to replace.
  EXPECT_EQ(ChooseFxBookingTarget(100, 300, 200), FxBookingTarget::kFirstQuantity);
  // Now the other row holds EUR, so the same terms multiply: 1.2 × 2000000.
  EXPECT_DOUBLE_EQ(*RecomputeFxBookingQuantity(rows, 1.2, FxBookingTerms::kAmerican, true), 2400000);
  // Both quantities entered and the rate never: the rate.
  EXPECT_EQ(ChooseFxBookingTarget(100, 300, 0), FxBookingTarget::kRate);
  EXPECT_DOUBLE_EQ(*RecomputeFxBookingRate({"USD", "EUR", 2400000, 2000000}, FxBookingTerms::kAmerican), 1.2);
  // The same amounts under European terms give EUR per dollar, the reciprocal of 1.2.
  EXPECT_DOUBLE_EQ(*RecomputeFxBookingRate({"USD", "EUR", 2400000, 2000000}, FxBookingTerms::kEuropean), 2.0 / 2.4);
}

// The rows cover the four formulas: which one applies depends on the terms and on whether the row
// being filled holds the dollars, not on whether it is the first or the second.
TEST(FxBookingRules, RecomputeFormulasPerRowAndTerms) {
  struct Case {
    FxBookingRows rows;
    FxBookingTerms terms;
    bool first;
    double rate;
    std::optional<double> result;
  };
  using T = FxBookingTerms;
  // The first two cases fill the same yen row from 1000000 USD: European terms multiply by 110.5,
  // American terms divide by 0.01. The third fills a dollar row instead, so European terms divide:
  // 110500000 / 110.5.
  const Case cases[] = {
      {{"JPY", "USD", 0, 1000000}, T::kEuropean, true, 110.5, 110500000},
      {{"JPY", "USD", 0, 1000000}, T::kAmerican, true, 0.01, 100000000},
      {{"USD", "JPY", 0, 110500000}, T::kEuropean, true, 110.5, 1000000},
      {{"USD", "JPY", 1000000, 0}, T::kEuropean, false, 110.5, 110500000},
      {{"EUR", "USD", 1000000, 0}, T::kAmerican, false, 1.2, 1200000},
      // Missing inputs leave the target alone.
      {{"EUR", "USD", 1000000, 0}, T::kAmerican, false, 0, std::nullopt},
      {{"EUR", "", 1000000, 0}, T::kAmerican, false, 1.2, std::nullopt},
      {{"EUR", "JPY", 1000000, 0}, T::kAmerican, false, 1.2, std::nullopt},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.rows.firstCurrency + "/" + c.rows.secondCurrency);
    const std::optional<double> result = RecomputeFxBookingQuantity(c.rows, c.rate, c.terms, c.first);
    // This has to stop the test on a mismatch, because the comparison below dereferences c.result
    // after looking only at result.
    ASSERT_EQ(result.has_value(), c.result.has_value());
    // A tolerance is used because rates such as 0.01 and 1.2 have no exact binary form.
    if (result)
      EXPECT_NEAR(*result, *c.result, 1e-6);
  }
  // Unlike the quantity, the rate needs both amounts above 0, so an empty dollar row gives none.
  EXPECT_FALSE(RecomputeFxBookingRate({"USD", "EUR", 0, 100}, FxBookingTerms::kAmerican));
}

TEST(FxBookingRules, DefaultTermsSideSymbolAndPrice) {
  EXPECT_EQ(FxBookingDefaultTerms("EUR", "USD"), FxBookingTerms::kAmerican);
  EXPECT_EQ(FxBookingDefaultTerms("USD", "NZD"), FxBookingTerms::kAmerican);
  EXPECT_EQ(FxBookingDefaultTerms("JPY", "USD"), FxBookingTerms::kEuropean);
  // A missing currency wins over the default, which would otherwise be European for a pair without
  // EUR, GBP, AUD or NZD.
  EXPECT_EQ(FxBookingDefaultTerms("", "USD"), FxBookingTerms::kNone);
  // EUR labelled BUY in the first row: the contra sells EUR.
  EXPECT_EQ(ComputeFxBookingSide({"EUR", "USD", 5, 6}, false), (FxBookingSide{"EUR", "SL", 5}));
  EXPECT_EQ(ComputeFxBookingSide({"EUR", "USD", 5, 6}, true), (FxBookingSide{"EUR", "BUY", 5}));
  EXPECT_EQ(ComputeFxBookingSide({"USD", "JPY", 5, 6}, false), (FxBookingSide{"JPY", "BUY", 6}));
  EXPECT_EQ(ComputeFxBookingSide({"USD", "JPY", 5, 6}, true), (FxBookingSide{"JPY", "SL", 6}));
  // Without USD in either row there is no single non-dollar side to book.
  EXPECT_FALSE(ComputeFxBookingSide({"EUR", "JPY", 5, 6}, false));
  EXPECT_EQ(FxBookingSymbol("EUR", true), "EUR/USD CURRENCY");
  EXPECT_EQ(FxBookingSymbol("JPY", false), "USD/JPY CURRENCY");
  EXPECT_EQ(FxBookingQuoteSymbol("JPY", false, 0), "USD/JPY_Q5");
  EXPECT_EQ(FxBookingQuoteSymbol("EUR", true, 20260105), "EUR/USD_Q5_20260105");
  EXPECT_DOUBLE_EQ(FxBookingPrice(110.5, false, FxBookingTerms::kEuropean), 110.5);
  // Dollars per yen against a pair quoted in yen per dollar: the price is the reciprocal, about
  // 110.5.
  EXPECT_DOUBLE_EQ(FxBookingPrice(0.00905, false, FxBookingTerms::kAmerican), 1 / 0.00905);
  EXPECT_DOUBLE_EQ(FxBookingPrice(1.2, true, FxBookingTerms::kAmerican), 1.2);
  // The opposite mismatch: 0.8 EUR per dollar is booked as 1.25 dollars per EUR.
  EXPECT_DOUBLE_EQ(FxBookingPrice(0.8, true, FxBookingTerms::kEuropean), 1 / 0.8);
  EXPECT_EQ(FxBookingExtra(20260105, 1000000, "FX_DEALER"), "SD-20260105 FQ-1000000.000000000 CN-FX_DEALER");
}

// Answers the two account questions from memory. No account is stopped until a case adds its name
// to the set, and one fixed contra name carries the off-floor mark.
class FxBookingRulesAccounts : public FxBookingAccounts {
public:
  bool IsAccountStopped(const std::string &account) override { return stopped.count(account) != 0; }
  bool IsOffFloorOptionsOnly(const std::string &contra) override { return contra == "OFFFLOOR"; }
  std::set<std::string> stopped{};
};

// Passes the checks as it stands, so a refusal in a case comes from that case's own change. The
// amounts agree with the rate: 1000000 EUR × 1.2 = 1200000 USD. No branch is in use.
FxBookingEntry FxBookingRulesGoodEntry() {
  FxBookingEntry entry;
  entry.rows = {"EUR", "USD", 1000000, 1200000};
  entry.account = "FX_DEALER";
  entry.contra = "CONTRA1";
  entry.rateText = "1.2";
  return entry;
}

// The cases are listed in the order in which CheckFxBooking tests. Some changes break a later rule
// too: EUR in both rows also leaves no dollar side, yet the message about equal currencies must
// come first.
TEST(FxBookingRules, ChecksRefuseInOrder) {
  struct Case {
    std::function<void(FxBookingEntry &, FxBookingRulesAccounts &)> change;
    const char *text;
    FxBookingField focus;
    FxBookingBox box;
  };
  using F = FxBookingField;
  using B = FxBookingBox;
  // The limits are tried at their edge: a quantity of exactly 1 is refused, and the long contra
  // has 16 characters against the 15 allowed. The stopped cases expect empty text, since the
  // station does the telling.
  const Case cases[] = {
      {[](FxBookingEntry &e, auto &) { e.rows.firstCurrency.clear(); }, "Specify a buy currency.", F::kFirstCurrency,
       B::kWindow},
      {[](FxBookingEntry &e, auto &) { e.rows.firstCurrency = "EU"; }, "Currency must be 3 characters long.",
       F::kFirstCurrency, B::kError},
      {[](FxBookingEntry &e, auto &) { e.rows.secondCurrency.clear(); }, "Specify a sell currency.", F::kSecondCurrency,
       B::kWindow},
      {[](FxBookingEntry &e, auto &) { e.rows.secondCurrency = "US1"; },
       "Invalid currency is entered.  Currency may only contain letters.", F::kSecondCurrency, B::kError},
      {[](FxBookingEntry &e, auto &) { e.rows.secondCurrency = "EUR"; },
       "Buy currency must be different than sell currency.", F::kFirstCurrency, B::kWindow},
      {[](FxBookingEntry &e, auto &) { e.rows.secondCurrency = "JPY"; },
       "Either buy currency or sell currency must be USD.", F::kFirstCurrency, B::kWindow},
      {[](FxBookingEntry &e, auto &) { e.rows.firstQuantity = 1; }, "Specify a buy quantity.", F::kFirstQuantity,
       B::kWindow},
      {[](FxBookingEntry &e, auto &) { e.rows.secondQuantity = 1; }, "Specify a sell quantity.", F::kSecondQuantity,
       B::kWindow},
      {[](FxBookingEntry &e, auto &) { e.rows.firstQuantity = 3e9; }, "Quantity exceeds maximum allowed value.",
       F::kSecondQuantity, B::kWindow},
      {[](FxBookingEntry &e, auto &) { e.account.clear(); }, "Specify a customer.", F::kAccount, B::kWindow},
      {[](FxBookingEntry &, FxBookingRulesAccounts &a) { a.stopped.insert("FX_DEALER"); }, "", F::kNone, B::kReported},
      {[](FxBookingEntry &e, auto &) { e.contra.clear(); }, "Specify a contra.", F::kContra, B::kWindow},
      {[](FxBookingEntry &e, auto &) { e.contra = "ABCDEFGHIJKLMNOP"; }, "Maximum contra length exceeded.", F::kContra,
       B::kWindow},
      {[](FxBookingEntry &, FxBookingRulesAccounts &a) { a.stopped.insert("CONTRA1"); }, "", F::kNone, B::kReported},
      {[](FxBookingEntry &e, auto &) { e.rateText.clear(); }, "Specify an FX rate.", F::kRate, B::kWindow},
      {[](FxBookingEntry &e, auto &) { e.rateText = "1,2"; },
       "Invalid FX rate is entered.  FX rate may only contain numbers.", F::kRate, B::kWindow},
      {[](FxBookingEntry &e, auto &) { e.rateText = "1.2.3"; },
       "Invalid FX rate is entered.  FX rate may only contain numbers.", F::kRate, B::kWindow},
      {[](FxBookingEntry &e, auto &) { e.rateText = "0"; }, "Specify an FX rate.", F::kRate, B::kWindow},
      {[](FxBookingEntry &e, auto &) { e.branchInUse = true; }, "Specify Branch.", F::kBranch, B::kWindow},
      {[](FxBookingEntry &e, auto &) { e.contra = "OFFFLOOR"; },
       "This customer account is only authorized\nto send Options orders in the off-floor account.", F::kNone,
       B::kError},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    // Entry and accounts are built afresh in the loop, so a stopped account or a cleared field
    // cannot leak into the next case.
    FxBookingEntry entry = FxBookingRulesGoodEntry();
    FxBookingRulesAccounts accounts;
    c.change(entry, accounts);
    FxBookingChecked checked;
    const std::optional<FxBookingRefusal> refusal = CheckFxBooking(entry, accounts, checked);
    // Ends the test when nothing was refused, before the lines below dereference the refusal.
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->text, c.text);
    EXPECT_EQ(refusal->focus, c.focus);
    EXPECT_EQ(refusal->box, c.box);
  }
}

TEST(FxBookingRules, GoodBookingGivesItsSideAndRate) {
  FxBookingEntry entry = FxBookingRulesGoodEntry();
  // Just above the limit of 1, and no longer in line with the rate: the checks do not compare the
  // quantities with it.
  entry.rows.firstQuantity = 1.5;
  entry.branchInUse = true;
  // The blanks show that the check writes the trimmed branch back into the entry.
  entry.branch = " AB1 ";
  FxBookingRulesAccounts accounts;
  FxBookingChecked checked;
  EXPECT_FALSE(CheckFxBooking(entry, accounts, checked));
  EXPECT_EQ(checked.side, (FxBookingSide{"EUR", "SL", 1.5}));
  EXPECT_DOUBLE_EQ(checked.rate, 1.2);
  EXPECT_EQ(entry.branch, "AB1");
}

} // namespace
} // namespace qel
