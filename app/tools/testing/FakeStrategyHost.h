#pragma once
// Tests: a station for the strategy engine that records what the engine
// asks of it and answers what the test sets: the role fakes (one header per
// few roles) composed, for a test that drives the whole engine.
#include "app/tools/strategy/StrategyHost.h"
#include "app/tools/testing/FakeStrategyMachine.h"
#include "app/tools/testing/FakeStrategyNotices.h"
#include "app/tools/testing/FakeStrategyOrders.h"
#include "app/tools/testing/FakeStrategyScreens.h"
#include "app/tools/testing/FakeStrategyStation.h"

namespace qel {

// The whole station, made of the role fakes; every answer is a public field
// the test sets, every request is recorded in one.
class FakeStrategyHost : public StrategyHost,
                         public FakeStrategyStation,
                         public FakeStrategyRouterLink,
                         public FakeStrategyRoutes,
                         public RecordingStrategyNotices,
                         public FakeStrategyScreens,
                         public RecordingStrategyUploads,
                         public FakeStrategyOrderLimits,
                         public FakeStrategyMarketData,
                         public FakeStrategyParentOrders,
                         public FakeStrategyMachine {};

} // namespace qel
