/*
 * Pins down how CreditCheckBatch orders its contents, what a CreditCheckResult keeps across Start,
 * and how the code predicates sort result codes.
 */
#include "libdov/credit/CreditCheckRecords.h"

#include <gtest/gtest.h>
#include <vector>

namespace dov {
namespace {

TEST(CreditCheckBatchTest, ByCustomerKeepsTheOrderAddedWithinACustomer) {
  CreditCheckBatch batch;
  batch.AddOrder("BUY", 100, "IBM", 10, "A", "NYSE");
  batch.AddOrder("SL", 200, "MSFT", 20, "B");
  batch.AddOrder("SSHRT", 300, "AAPL", 30, "A");
  std::vector<int32_t> quantities;
  for (const auto &[customer, order] : batch.ByCustomer())
    quantities.push_back(order.m_quantity);
  // A's 100 and 300 come before B's 200 although B's order was added between them: customers are
  // sorted, and each customer's orders stay in the order added.
  EXPECT_EQ(quantities, (std::vector<int32_t>{100, 300, 200}));
  EXPECT_EQ(batch.BySymbol().begin()->second.GetSymbol(), "AAPL");
  EXPECT_EQ(batch.ByCustomer().begin()->second.GetExtra(), "NYSE");
  EXPECT_EQ(batch.ByCustomer().rbegin()->second.GetExtra(), "");
  EXPECT_EQ(batch.size(), 3u);
}

TEST(CreditCheckResultTest, StartKeepsReasonAndDetail) {
  CreditCheckResult result{5, 6, "X", "Y", "reason", "detail"};
  result.Start("ACCT", "IBM");
  // Start clears the two numbers (5 and 6 become 0) but leaves reason and detail, so a reused
  // result still carries its earlier texts.
  EXPECT_EQ(result, (CreditCheckResult{0, 0, "IBM", "ACCT", "reason", "detail"}));
}

TEST(CreditCheckCodesTest, FailureNotPassedAndLimitCodes) {
  EXPECT_FALSE(IsCreditCheckFailure(1));
  EXPECT_FALSE(IsCreditCheckFailure(-1));
  EXPECT_FALSE(IsCreditCheckFailure(-2));
  EXPECT_TRUE(IsCreditCheckFailure(-3));
  // 0 counts as a failure here; 1 is the pass, and -1 and -2 are neither failures nor passes.
  EXPECT_TRUE(IsCreditCheckFailure(0));
  EXPECT_TRUE(IsCreditCheckNotPassed(-1));
  EXPECT_FALSE(IsCreditCheckNotPassed(1));
  const std::vector<int> withLimit = {-1, -9, -15, -16, -18, -19, -23, -25, -30, -34, -37, -40};
  for (int code : withLimit)
    EXPECT_TRUE(CreditCheckCodeHasLimit(code)) << code;
  const std::vector<int> without = {1, 0, -10, -14, -17, -20, -24, -31, -35, -36, -41, -46};
  for (int code : without)
    EXPECT_FALSE(CreditCheckCodeHasLimit(code)) << code;
}

} // namespace
} // namespace dov
