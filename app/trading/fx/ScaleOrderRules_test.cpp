#include "app/trading/fx/ScaleOrderRules.h"

#include <gtest/gtest.h>

#include "app/trading/fx/testing/FakeFxCredit.h"

namespace qel {
namespace {

TEST(ScaleOrderRules, SeriesPricesStepFromTheStartPrice) {
  struct Case {
    const char *start;
    const char *increment;
    bool upward;
    int32_t count;
    std::vector<std::string> prices;
  };
  const Case cases[] = {
      {"10", "0.25", false, 5, {"10", "9.75", "9.5", "9.25", "9"}},
      {"10", "0.25", true, 3, {"10", "10.25", "10.5"}},
      {"10", "0", false, 3, {"10", "10", "10"}},
      // A negative increment above -1 takes no step when sending.
      {"10", "-0.5", false, 3, {"10", "10", "10"}},
      // The buyer's prices would reach 0: the series stops before.
      {"0.5", "0.25", false, 4, {"0.5", "0.25"}},
      // No price is worked out after the last order.
      {"0.25", "0.25", false, 1, {"0.25"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.start) + " by " + c.increment);
    EXPECT_EQ(ScaleSeriesPrices(NextScalePrice(c.start, "0", c.upward), c.increment, c.upward, c.count), c.prices);
  }
}

TEST(ScaleOrderRules, MoneyEstimateAppliesTheIncrementAsTyped) {
  EXPECT_DOUBLE_EQ(ScaleSeriesMoney(100, 10, 0.25, false, 5), 100 * (10 + 9.75 + 9.5 + 9.25 + 9));
  // A negative increment moves a buyer's estimate upwards.
  EXPECT_DOUBLE_EQ(ScaleSeriesMoney(100, 10, -0.5, false, 2), 100 * (10 + 10.5));
  EXPECT_DOUBLE_EQ(ScaleSeriesMoney(100, 10, 0.25, true, 0), 0);
}

TEST(ScaleOrderRules, ReferencePriceFallsBackInOrder) {
  EXPECT_DOUBLE_EQ(ScaleReferencePrice(12, 11, 10), 12);
  EXPECT_DOUBLE_EQ(ScaleReferencePrice(0, 11, 10), 11);
  EXPECT_DOUBLE_EQ(ScaleReferencePrice(0, 0, 10), 10);
  EXPECT_DOUBLE_EQ(ScaleReferencePrice(0, 0, 0), 0);
}

ScaleOrderFields ScaleRulesGoodFields() {
  ScaleOrderFields fields;
  fields.side = '1';
  fields.quantityText = "100";
  fields.symbol = " IBM ";
  fields.priceText = "10";
  fields.numberText = "5";
  fields.incrementText = "0.25";
  fields.account = " ACCT1 ";
  return fields;
}

TEST(ScaleOrderRules, FieldChecksRefuseInOrderWithTheirTexts) {
  struct Case {
    std::function<void(ScaleOrderFields &, std::string &)> change;
    std::string text;
    ScaleOrderField focus;
  };
  using F = ScaleOrderField;
  const Case cases[] = {
      {[](ScaleOrderFields &f, std::string &) { f.branchInUse = true; }, "Missing Branch", F::kBranch},
      {[](ScaleOrderFields &f, std::string &) { f.branchInUse = true, f.branch = "ABCDE"; },
       "Maximum Branch length exceeded.", F::kBranch},
      {[](ScaleOrderFields &f, std::string &) { f.side = 0; }, "Instruction must be specified.", F::kNone},
      {[](ScaleOrderFields &f, std::string &) { f.quantityText = "0"; }, "Invalid Quantity.", F::kQuantity},
      {[](ScaleOrderFields &f, std::string &) { f.quantityText = "12x"; }, "Invalid Quantity.", F::kQuantity},
      {[](ScaleOrderFields &f, std::string &) { f.quantityText = "99999999999"; }, "Invalid Quantity.", F::kQuantity},
      {[](ScaleOrderFields &f, std::string &) { f.symbol = "  "; }, "Symbol must be specified.", F::kSymbol},
      {[](ScaleOrderFields &f, std::string &) { f.symbol = "ABCDEFGHIJKLMNOPQRST"; }, "Maximum Symbol length exceeded.",
       F::kSymbol},
      {[](ScaleOrderFields &f, std::string &) { f.symbol = "RY-T/A"; }, "", F::kNone},
      {[](ScaleOrderFields &f, std::string &) { f.priceText = " "; }, "Price must be specified.", F::kPrice},
      {[](ScaleOrderFields &, std::string &p) { p.clear(); }, "Invalid Price.", F::kNone},
      {[](ScaleOrderFields &f, std::string &p) { f.priceText = p = "MKT CLO"; }, "Scale Orders may not be sent at MKT.",
       F::kNone},
      {[](ScaleOrderFields &f, std::string &) { f.numberText = "five"; }, "Invalid Number of Orders.", F::kNumber},
      {[](ScaleOrderFields &f, std::string &) { f.incrementText = "-0.5"; }, "Invalid Increment.", F::kIncrement},
      {[](ScaleOrderFields &f, std::string &) { f.incrementText = "1/4"; },
       "Please enter a decimal number.  Fractions not allowed.", F::kIncrement},
      {[](ScaleOrderFields &f, std::string &) { f.account = " "; }, "Customer must be specified.", F::kAccount},
      {[](ScaleOrderFields &f, std::string &) { f.account = "ACCT.1"; },
       "Invalid Customer is entered.  Customer may only contain letters, numbers, underscores, and dashes.",
       F::kAccount},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    ScaleOrderFields fields = ScaleRulesGoodFields();
    std::string resolved = "10";
    c.change(fields, resolved);
    ScaleSeriesFigures figures;
    const std::optional<ScaleOrderRefusal> refusal = CheckScaleFields(fields, resolved, {}, figures);
    if (c.text.empty()) {
      EXPECT_FALSE(refusal);
      continue;
    }
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->text, c.text);
    EXPECT_EQ(refusal->focus, c.focus);
  }
}

TEST(ScaleOrderRules, GoodFieldsGiveTheSeriesFiguresAndTrimmedTexts) {
  ScaleOrderFields fields = ScaleRulesGoodFields();
  ScaleSeriesFigures seen;
  const ScaleLimitsCheck limits = [&](const ScaleSeriesFigures &figures) -> std::optional<ScaleOrderRefusal> {
    seen = figures;
    return std::nullopt;
  };
  ScaleSeriesFigures figures;
  EXPECT_FALSE(CheckScaleFields(fields, "10", limits, figures));
  EXPECT_EQ(seen.totalQuantity, 500);
  EXPECT_EQ(figures.count, 5);
  EXPECT_DOUBLE_EQ(figures.increment, 0.25);
  EXPECT_EQ(fields.symbol, "IBM");
  EXPECT_EQ(fields.account, "ACCT1");
  // A total past 32 bits is carried whole to the share limit.
  fields = ScaleRulesGoodFields();
  fields.quantityText = "2000000000";
  fields.numberText = "3";
  EXPECT_FALSE(CheckScaleFields(fields, "10", limits, figures));
  EXPECT_EQ(seen.totalQuantity, 6000000000LL);
}

TEST(ScaleOrderRules, StationLimitsRefuseBeforeTheIncrementCheck) {
  ScaleOrderFields fields = ScaleRulesGoodFields();
  fields.incrementText = "-1";
  const ScaleLimitsCheck limits = [](const ScaleSeriesFigures &) -> std::optional<ScaleOrderRefusal> {
    return ScaleOrderRefusal{"Total scale order quantity exceeds your limit.", ScaleOrderField::kNumber};
  };
  ScaleSeriesFigures figures;
  const std::optional<ScaleOrderRefusal> refusal = CheckScaleFields(fields, "10", limits, figures);
  ASSERT_TRUE(refusal);
  EXPECT_EQ(refusal->text, "Total scale order quantity exceeds your limit.");
}

ScaleCreditRequest ScaleRulesCreditRequest() {
  ScaleCreditRequest request;
  request.sideWord = "BUY";
  request.quantity = 100;
  request.symbol = "IBM";
  request.account = "ACCT1";
  request.destination = "NSDQ";
  request.referencePrice = 0;
  request.prices = {"10", "9.75", "9.50"};
  return request;
}

TEST(ScaleOrderRules, CreditBatchHoldsOneOrderPerValidPriceAtTheReferencePrice) {
  dov::CreditCheckBatch batch;
  ScaleCreditRequest request = ScaleRulesCreditRequest();
  request.referencePrice = 12.5;
  BuildScaleCreditBatch(request, batch);
  ASSERT_EQ(batch.size(), 3u);
  for (const auto &[symbol, order] : batch.BySymbol()) {
    EXPECT_EQ(symbol, "IBM");
    EXPECT_DOUBLE_EQ(order.m_price, 12.5);
    EXPECT_EQ(order.m_quantity, 100);
    EXPECT_EQ(order.GetExtra(), "NSDQ");
  }
}

TEST(ScaleOrderRules, ServerCreditCodesDecideAndNotify) {
  struct Case {
    int code;
    bool passes;
    bool notice;
    const char *text;
  };
  const Case cases[] = {
      {1, true, false, ""},
      {-1, true, true, "Tarv6 (QEL) SCALE Credit Check: limit 5000."},
      {-2, true, true, "Tarv6 (QEL) SCALE Credit Check: limit 5000."},
      {-3, false, true, "Tarv6 (QEL) SCALE Credit Check Error: limit 5000."},
      {0, false, true, "Tarv6 (QEL) SCALE Credit Check Error: limit 5000."},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.code);
    FakeFxCreditServer server;
    server.code = c.code;
    FakeFxLocalCredit local;
    FakeFxNotices notices;
    EXPECT_EQ(CheckScaleCredit(ScaleRulesCreditRequest(), {&server, local, notices}), c.passes);
    EXPECT_EQ(server.flagsSeen, std::vector<uint32_t>{1u});
    EXPECT_EQ(notices.notices, c.notice ? std::vector<std::string>{c.text} : std::vector<std::string>{});
    // An error shows the notice text itself; a warning shows nothing.
    EXPECT_EQ(notices.boxes, c.passes ? std::vector<std::string>{} : std::vector<std::string>{c.text});
  }
}

TEST(ScaleOrderRules, LocalCreditRefusesOnlyEstablishingSeries) {
  struct Case {
    int verdict;
    bool establishing;
    bool passes;
    bool box;
    const char *start;
  };
  const Case cases[] = {
      {1, true, true, false, ""},
      {2, true, true, false, ""},
      {3, true, false, true, "You have exceeded your credit limit"},
      {4, true, false, true, "You are approaching your credit limit in this account, and we are unable"},
      // A sell series that only reduces a position passes even on 3.
      {3, false, true, false, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.verdict);
    FakeFxLocalCredit local;
    local.verdict = c.verdict;
    local.establishing = c.establishing;
    FakeFxNotices notices;
    FakeFxCreditServer down;
    down.connected = false;
    EXPECT_EQ(CheckScaleCredit(ScaleRulesCreditRequest(), {&down, local, notices}), c.passes);
    EXPECT_TRUE(down.batchSizes.empty());
    ASSERT_EQ(notices.boxes.size(), c.box ? 1u : 0u);
    if (c.box) {
      // The box shows the message without the notice's prefix.
      EXPECT_EQ(notices.boxes[0].rfind(c.start, 0), 0u) << notices.boxes[0];
      EXPECT_NE(notices.boxes[0].find("detail"), std::string::npos);
      ASSERT_EQ(notices.notices.size(), 1u);
      EXPECT_EQ(notices.notices[0].rfind("QEL SCALE Credit Check Error: ", 0), 0u);
    }
  }
}

TEST(ScaleOrderRules, OrderTextAndBranchExtra) {
  EXPECT_EQ(ScaleOrderText("BUY", "100", "IBM", "9.75"), "\n\nBUY\n100 IBM 9.75\nDAY ");
  EXPECT_EQ(ScaleBranchExtra("AB12", "", ""), "AB12");
  EXPECT_EQ(ScaleBranchExtra("AB12", "X1 3", ""), "AB12 X1 3");
  EXPECT_EQ(ScaleBranchExtra("AB12", "M-50 X1", " 200 "), "AB12 X1 M-200");
  EXPECT_EQ(ScaleBranchExtra("", "", "200"), "M-200");
}

TEST(ScaleOrderRules, SideDecidesDirectionAndLabel) {
  for (const char side : {'1', '3'}) {
    EXPECT_FALSE(IsScaleUpward(side));
    EXPECT_EQ(ScalePriceLabel(side), "Highest Price :");
  }
  for (const char side : {'2', '4', '5', '6'}) {
    EXPECT_TRUE(IsScaleUpward(side));
    EXPECT_EQ(ScalePriceLabel(side), "Lowest Price :");
  }
}

} // namespace
} // namespace qel
