#pragma once
// The option model's greeks, and the calculator as the order tools that
// hedge options (the delta-neutral conditional order) reach it.
namespace qel {

class Security;

struct OptionGreeks {
  double impliedVolatility = 0; // percent
  double extra = 0;
  double theta = 0; // x 100, per calendar day of a contract
  double gamma = 0; // x 100
  double delta = 0; // fraction, -1..1, negative for puts
};

// The greeks of an option at an underlying price; 0 on success (the
// greeks are then filled), else they are left as they were.
class OptionGreeksCalculator {
public:
  virtual ~OptionGreeksCalculator() = default;
  virtual int CalculateGreeks(Security &option, double underlyingPrice, OptionGreeks &greeks) = 0;
};

} // namespace qel
