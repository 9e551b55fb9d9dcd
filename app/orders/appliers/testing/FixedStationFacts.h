/*
 * Answers the appliers' station questions from two plain members, identity and startup, which a
 * test may change between calls.
 */
#pragma once
// A station whose identity and start-up mode a test sets.
#include <string>

#include "app/orders/appliers/OrderAppliers.h"

namespace qel {

class FixedStationFacts : public StationFacts {
public:
  FixedStationFacts() = default;
  explicit FixedStationFacts(ApplierIdentity fixed) : identity(std::move(fixed)) {}
  // Returned by reference into identity, so a caller that keeps the reference sees later changes.
  const std::string &StationId() const override { return identity.stationId; }
  const std::string &Branch() const override { return identity.branch; }
  const std::string &Trader() const override { return identity.trader; }
  bool IsStartupMode() const override { return startup; }

  ApplierIdentity identity;
  bool startup = false;
};

} // namespace qel
