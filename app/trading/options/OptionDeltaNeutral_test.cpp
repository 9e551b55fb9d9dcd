// The stock leg of a delta-neutral trade: shares, side and price by the
// option's side and kind, the price the delta is taken at, and the question.
#include "app/trading/options/OptionDeltaNeutral.h"

#include <gtest/gtest.h>

#include "app/trading/options/OptionChainRows.h"

namespace qel {
namespace {

// The counts follow from quantity x 100 x delta: 3 puts at -0.52 give 156, the sign dropped. In
// the last row 2,000,000,000 x 100 x 0.9 is beyond 32 bits, so the shares are 0 while side and
// price are still filled in. Without an option side it is the reverse: 500 shares, but no side and
// no price.
TEST(OptionDeltaNeutral, TheStockLegOffsetsTheOptionsDelta) {
  const struct {
    const char *what;
    DeltaNeutralInput input;
    DeltaNeutralLeg leg;
  } cases[] = {
      {"buy 10 calls", {'B', true, 10, 0.45, false, 50.10, 50.20}, {"SL", 450, 50.10}},
      {"buy 10 calls, short", {'B', true, 10, 0.45, true, 50.10, 50.20}, {"SSHRT", 450, 50.10}},
      {"sell 3 puts", {'S', false, 3, -0.52, false, 50.10, 50.20}, {"SL", 156, 50.10}},
      {"buy 3 puts", {'B', false, 3, -0.52, true, 50.10, 50.20}, {"BUY", 156, 50.20}},
      {"sell 7 calls, truncated", {'S', true, 7, 0.333, false, 50.10, 50.20}, {"BUY", 233, 50.20}},
      {"no delta", {'B', true, 10, 0, false, 50.10, 50.20}, {"SL", 0, 50.10}},
      {"no side", {0, true, 10, 0.5, false, 50.10, 50.20}, {"", 500, 0}},
      {"a count that does not fit", {'B', true, 2'000'000'000, 0.9, false, 1, 2}, {"SL", 0, 1}},
  };
  // Compares whole legs, prices included, exactly; this holds because the price is copied from the
  // input and not calculated.
  for (const auto &c : cases)
    EXPECT_EQ(PlanDeltaNeutralLeg(c.input), c.leg) << c.what;
}

TEST(OptionDeltaNeutral, AMarketOrderTakesItsDeltaAtTheRowsQuote) {
  // All four quotes differ, so reading the wrong column cannot pass unnoticed.
  OptionChainRow row;
  row.callBid = 2.5;
  row.callAsk = 2.6;
  row.putBid = 1.5;
  row.putAsk = 1.6;
  const struct {
    double ticket;
    char side;
    bool call;
    const OptionChainRow *row;
    double price;
  } cases[] = {{1.25, 'B', true, &row, 1.25}, {0, 'B', true, &row, 2.6},  {0, 'B', false, &row, 1.6},
               {0, 'S', true, &row, 2.5},     {0, 'S', false, &row, 1.5}, {0, 'B', true, nullptr, 0}};
  // Side and kind are printed on failure to tell the rows apart.
  for (const auto &c : cases)
    EXPECT_DOUBLE_EQ(DeltaNeutralOptionPrice(c.ticket, c.side, c.call, c.row), c.price) << c.side << c.call;
}

// Only the stock count is marked approximate, because it was truncated to whole shares.
TEST(OptionDeltaNeutral, TheQuestionNamesBothLegs) {
  EXPECT_EQ(
      DeltaNeutralQuestionText({.optionSide = "BUY",
                                .quantity = 10,
                                .optionSymbol = "IBM_CALL_20MAR26_100",
                                .optionPrice = "2.60",
                                .stockSide = "SL",
                                .shares = 450,
                                .stockSymbol = "IBM",
                                .stockPrice = "100.90"}),
      "Send Delta Neutral Trades?\r\n\r\nBUY 10 IBM_CALL_20MAR26_100 @ 2.60\r\nand\r\nSL 450 (approx) IBM @ 100.90");
}

} // namespace
} // namespace qel
