/*
 * Works out the stock trade that offsets an option order's delta, picks the option price to take
 * that delta at, and words the question put to the trader. The three functions share no state; the
 * price comes first, since the caller needs it to get the delta that goes into the leg.
 */
#include "app/trading/options/OptionDeltaNeutral.h"

#include <cmath>
#include <limits>

#include <fmt/printf.h>

#include "app/trading/options/OptionChainRows.h"

namespace qel {

DeltaNeutralLeg PlanDeltaNeutralLeg(const DeltaNeutralInput &input) {
  DeltaNeutralLeg leg;
  // Multiplied as doubles, since quantity times 100 can overflow 32 bits. For example, 7 x 100 x
  // 0.333 is 233.1, cut to 233 shares.
  const double shares = std::trunc(std::fabs(static_cast<double>(input.quantity) * 100.0 * input.delta));
  // A share count that does not fit is no count: the trade is refused.
  leg.shares =
      std::isfinite(shares) && shares <= std::numeric_limits<int32_t>::max() ? static_cast<int32_t>(shares) : 0;
  const bool buy = input.optionSide == 'B';
  const bool sell = input.optionSide == 'S';
  if ((buy && input.call) || (sell && !input.call)) {
    leg.side = input.sellShort ? "SSHRT" : "SL";
    leg.price = input.stockBid;
  } else if ((sell && input.call) || (buy && !input.call)) {
    leg.side = "BUY";
    leg.price = input.stockAsk;
  }
  return leg;
}

double DeltaNeutralOptionPrice(double ticketPrice, char optionSide, bool call, const OptionChainRow *row) {
  // A ticket price of 0 means a market order; without a row to quote from, that 0 is handed back.
  if (ticketPrice != 0 || !row)
    return ticketPrice;
  if (optionSide == 'B')
    return call ? row->callAsk : row->putAsk;
  if (optionSide == 'S')
    return call ? row->callBid : row->putBid;
  return 0;
}

std::string DeltaNeutralQuestionText(const DeltaNeutralQuestion &q) {
  return fmt::sprintf("Send Delta Neutral Trades?\r\n\r\n%s %ld %s @ %s\r\nand\r\n%s %ld%s %s @ %s", q.optionSide,
                      static_cast<long>(q.quantity), q.optionSymbol, q.optionPrice, q.stockSide,
                      static_cast<long>(q.shares), " (approx)", q.stockSymbol, q.stockPrice);
}

} // namespace qel
