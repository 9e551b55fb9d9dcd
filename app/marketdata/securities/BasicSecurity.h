#pragma once
// A security of a kind whose feed has not given it a class of its own: it
// knows its kind and answers the base figures (0 for every quote).
#include "app/marketdata/securities/Security.h"

namespace qel {

class BasicSecurity : public Security {
public:
  BasicSecurity(const char *symbol, int kind) : Security(symbol), kind_(kind) {}

  bool IsStock() const override { return kind_ == kKindStock; }
  bool IsOption() const override { return kind_ == kKindOption; }
  bool IsCurrency() const override { return kind_ == kKindCurrency; }
  bool IsMultileg() const override { return kind_ == kKindMultileg; }
  int GetType() const override { return kind_; }
  double GetBid() const override { return 0; }
  double GetAsk() const override { return 0; }
  double GetLastTrade() const override { return 0; }
  double GetLast() const override { return 0; }
  double GetMid() const override { return 0; }
  std::string FormatQuoteDetail() const override { return {}; }

private:
  int kind_;
};

} // namespace qel
