#pragma once
// A security of a kind whose feed has not given it a class of its own: it
// knows its kind and answers the base figures (0 for every quote).
#include "app/marketdata/securities/Security.h"

namespace qel {

class BasicSecurity : public Security {
public:
  BasicSecurity(const char *symbol, int kind) : Security(symbol), m_kind(kind) {}

  bool IsStock() const override { return m_kind == kKindStock; }
  bool IsOption() const override { return m_kind == kKindOption; }
  bool IsCurrency() const override { return m_kind == kKindCurrency; }
  bool IsMultileg() const override { return m_kind == kKindMultileg; }
  int GetType() const override { return m_kind; }
  double GetBid() const override { return 0; }
  double GetAsk() const override { return 0; }
  double GetLastTrade() const override { return 0; }
  double GetLast() const override { return 0; }
  double GetMid() const override { return 0; }
  std::string FormatQuoteDetail() const override { return {}; }

private:
  int m_kind;
};

} // namespace qel
