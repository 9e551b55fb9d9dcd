#pragma once
// Tests: a securities collection whose securities have a last price and,
// for an option, an underlying (the interest-rate symbols' last prices are
// their rates). FindOrAdd makes a security without prices and records every
// symbol asked for.
#include <string>

#include "app/marketdata/securities/testing/FakeSecurities.h"

namespace qel {

class PricedSecurity : public FakeSecurity {
public:
  using FakeSecurity::FakeSecurity;
  std::string GetUnderlyingSymbol() const override { return underlying; }
  std::string underlying;
};

using PricedSecurities = FakeSecuritiesOf<PricedSecurity>;

} // namespace qel
