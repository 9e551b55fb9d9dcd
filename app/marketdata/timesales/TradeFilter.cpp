/*
 * Decides for one trade at a time whether a filter drops it, and writes the same filter as title
 * text. The price, size and condition clauses run in that order and the first that objects drops
 * the trade, so a kept trade has passed each active one. A price or size clause is active only
 * with its switch on, a first bound above zero and a first operator.
 */
#include "app/marketdata/timesales/TradeFilter.h"

#include <fmt/printf.h>

#include <cmath>

namespace qel {
namespace {

// Both bounds are inclusive. An operator other than 'G' or 'L' meets nothing, so ClauseDrops asks
// IsBoundOperator before it applies a second bound.
template <typename T> bool MeetsBound(char op, T value, T bound) {
  return (op == 'G' && value >= bound) || (op == 'L' && value <= bound);
}

bool IsBoundOperator(char op) { return op == 'G' || op == 'L'; }

// One clause of two bounds; `near` says whether a value close enough to the
// first bound meets it (prices joined by "or").
template <typename T> bool ClauseDrops(T value, T bound1, char op1, char join, char op2, T bound2, bool near) {
  // With 'G' 10 and 'L' 20, 15 is kept, 9 fails the first bound and 21 the second. Without a
  // second operator the first bound decides alone.
  if (join == 'A') {
    if (!MeetsBound(op1, value, bound1))
      return true;
    return IsBoundOperator(op2) && !MeetsBound(op2, value, bound2);
  }
  if (join == 'O') {
    if (MeetsBound(op1, value, bound1) || near)
      return false;
    return IsBoundOperator(op2) && !MeetsBound(op2, value, bound2);
  }
  return !MeetsBound(op1, value, bound1);
}

bool TradeHasListedCondition(const TradeFilter &filter, const dov::CTarv5Trade &trade) {
  // Condition text takes precedence over the single letter: with the text "@" and sale condition
  // 'Z', only '@' is looked up.
  if (!trade.ExtraText.empty())
    return trade.ExtraText.find_first_of(filter.conditionText) != std::string::npos;
  // A trade without any condition matches no letter.
  if (trade.SaleCondition == 0)
    return false;
  return filter.conditionText.find(trade.SaleCondition) != std::string::npos;
}

std::string JoinWord(char join) { return join == 'A' ? "And" : "Or"; }

} // namespace

bool IsTradeFilteredOut(const TradeFilter &f, const dov::CTarv5Trade &trade) {
  if (f.priceOn && f.price1 > 0 && f.priceOp1) {
    // Lets 9.9999995 pass for 10; ClauseDrops uses it only when the bounds are joined by 'O'.
    const bool near = std::fabs(trade.Price - f.price1) <= 0.000001;
    if (ClauseDrops(trade.Price, f.price1, f.priceOp1, f.priceJoin, f.priceOp2, f.price2, near))
      return true;
  }
  if (f.sizeOn && f.size1 > 0 && f.sizeOp1) {
    if (ClauseDrops(trade.Volume, f.size1, f.sizeOp1, f.sizeJoin, f.sizeOp2, f.size2, false))
      return true;
  }
  if (f.conditionOn) {
    if (f.conditionText.empty())
      return f.conditionMode == 'I';
    const bool match = TradeHasListedCondition(f, trade);
    return f.conditionMode == 'E' ? match : !match;
  }
  return false;
}

std::string TimeAndSalesTitle(const std::string &symbol, const std::string &linkId, const TradeFilter &f) {
  std::string title = symbol + " - Time And Sales";
  if (!linkId.empty())
    title += " - Linked ID " + (linkId.size() > 6 ? linkId.substr(6) : std::string());
  std::string price, size;
  if (f.priceOn && f.price1 > 0) {
    price = fmt::sprintf(" Pr %c= %0.02lf ", f.priceOp1, f.price1);
    if (f.price2 > 0 && f.priceJoin && f.priceOp2)
      price += fmt::sprintf("%s %c= %0.02lf", JoinWord(f.priceJoin), f.priceOp2, f.price2);
  }
  if (f.sizeOn && f.size1 > 0) {
    size = fmt::sprintf(" Sz %c= %lu ", f.sizeOp1, static_cast<unsigned long>(f.size1));
    if (f.size2 > 0 && f.sizeJoin && f.sizeOp2)
      size += fmt::sprintf("%s %c= %lu", JoinWord(f.sizeJoin), f.sizeOp2, static_cast<unsigned long>(f.size2));
  }
  return title + price + size;
}

} // namespace qel
