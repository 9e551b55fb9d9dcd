#pragma once
// What an order would do to its credit-limit position: the gross exposure if
// it fills, whether it loses when the market moves one way, its value after
// a stressed price move, and what it adds to the account's scenario profit
// and loss over a grid of moves. The credit check calls these on its own
// thread before an order goes; they read the position's values one at a
// time under their locks and write only the position's scenario grid and
// the account's scenario totals.
//
// Sides are the characters of the credit check: 'B' buys, anything else
// sells. A scenario index i is a move of i price steps (each 0.3 of a
// one-day move), or of i percent when the position has no step.
#include <cstdint>

#include "libdov/pubsub/ps6/Tarv6Account.h"
#include "libdov/pubsub/ps6/Tarv6Position.h"

namespace qel {

// Per unit, what a net short option position is charged: 20 % of the
// underlying plus the premium less the out-of-the-money amount, at least 10 %
// of the underlying (call) or of the strike (put); the premium when that
// comes out negative.
double ShortOptionMarginPerUnit(const dov::CTarv6PositionData &position);

// The larger side's gross value after every open order and this one (money
// x) fill; a net short option side is charged its margin instead.
double ExposureWithBuy(const dov::CTarv6PositionData &position, int32_t quantity, double money);
double ExposureWithSell(const dov::CTarv6PositionData &position, int32_t quantity, double money);

// Whether an order of side loses when the market moves in the direction of
// move (above 0 up, else down); quantity is added to the filled position.
bool IsOrderExposedToMove(const dov::CTarv6PositionData &position, double move, char side, int32_t quantity);

// The price after steps price steps (against the move for an inverse
// product); an option's intrinsic value at the stressed underlying.
double StressedPrice(const dov::CTarv6PositionData &position, int steps);

// The order's value after steps price steps: the stressed holding plus the
// order's cash, 0 when it would not fill (unless count is above 1). price 0
// or below is a market order; fallback stands in for its price. With the
// position's cost-only attribute (and ignore_cost_only false) a short stock
// holding counts ten times its stressed value.
double StressedOrderValue(const dov::CTarv6PositionData &position, int steps, char side, int32_t quantity, double price,
                          int count, double fallback, bool ignore_cost_only);

// Fills the position's scenario grid: from the server's scenario entries
// when it sent any, else indexes -10 to 10 of the position's own moves.
void BuildScenarioGrid(dov::CTarv6PositionData &position, char side, int32_t quantity, double price, int count,
                       double fallback, bool ignore_cost_only);

// Builds the position's grid and adds it into the account's totals; without
// accumulate the totals start afresh (the order totals hold this order's
// results, the server totals them on top of the server's scenario values).
void AddScenarioTotals(dov::CTarv6Account &account, dov::CTarv6PositionData *position, char side, int32_t quantity,
                       double price, bool accumulate, int count, double fallback);

} // namespace qel
