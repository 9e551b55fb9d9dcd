#pragma once
// Tests: the station as a pair sees it, the role fakes composed, with the
// collection, the orders and the securities a pair test builds on.
#include "app/tools/pairs/PairServices.h"
#include "app/tools/pairs/testing/FakeArbOwner.h"
#include "app/tools/pairs/testing/FakePairCurrencies.h"
#include "app/tools/pairs/testing/FakePairNotices.h"
#include "app/tools/pairs/testing/FakePairOrder.h"
#include "app/tools/pairs/testing/FakePairRouter.h"
#include "app/tools/pairs/testing/FakePairSecurities.h"
#include "app/tools/pairs/testing/FakePairStation.h"

namespace qel {

// The whole station, made of the role fakes: answers from fields, requests
// recorded.
class FakePairHost : public PairHost,
                     public FakePairStationFacts,
                     public FakePairCurrencies,
                     public FakePairSecurities,
                     public FakePairCustomers,
                     public FakePairRouterLink,
                     public FakePairOrderChecks,
                     public RecordingPairNotices,
                     public FakePairClock {
public:
  // A pair's collection, templates and checks take the station as its roles.
  operator PairRoles() { return RolesOf(*this); }
};

} // namespace qel
