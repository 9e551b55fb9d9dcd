#pragma once
// The stock leg of a delta-neutral option trade: the shares that offset the
// option order's delta, their side and price, and the trader's question.
#include <cstdint>
#include <string>

namespace qel {

struct OptionChainRow;

// The option order and the underlying's best prices.
struct DeltaNeutralInput {
  char optionSide = 0; // the first letter of the option's side text
  bool call = false;
  int32_t quantity = 0;
  double delta = 0; // the option's delta at its price; 0: none
  bool sellShort = false;
  double stockBid = 0;
  double stockAsk = 0;
};

// Buying calls or selling puts sells the stock at its bid ("SSHRT" when
// sold short, else "SL"); selling calls or buying puts buys it at its ask.
struct DeltaNeutralLeg {
  std::string side{}; // empty: no side
  int32_t shares = 0; // |quantity x 100 x delta|, truncated
  double price = 0;
  bool operator==(const DeltaNeutralLeg &) const = default;
};
DeltaNeutralLeg PlanDeltaNeutralLeg(const DeltaNeutralInput &input);

// The option price the delta is taken at: the ticket's price, else (a
// market order) the row's ask for a buy and its bid for a sell.
double DeltaNeutralOptionPrice(double ticketPrice, char optionSide, bool call, const OptionChainRow *row);

struct DeltaNeutralQuestion {
  std::string optionSide{};
  int32_t quantity = 0;
  std::string optionSymbol{};
  std::string optionPrice{};
  std::string stockSide{};
  int32_t shares = 0;
  std::string stockSymbol{};
  std::string stockPrice{};
};
// "Send Delta Neutral Trades?" with both legs, the shares marked " (approx)".
std::string DeltaNeutralQuestionText(const DeltaNeutralQuestion &question);

} // namespace qel
