/*
 * Joins the role fakes into one object, so a test can set answers and read recorded calls in one
 * place while the actions reach it through their role interfaces. The fakes that inherit
 * BlotterFakeRecord virtually share a single copy of its log and answers, so entries made by
 * different roles stand in call order.
 */
#pragma once
// Tests: the blotter's role fakes composed as one document, for a test that
// drives actions of several parts; Roles() hands them to olvBusinessLogic.
#include "app/blotter/logic/BlotterLogicHost.h"
#include "app/blotter/logic/testing/FakeBlotterDeskRoles.h"
#include "app/blotter/logic/testing/FakeBlotterGroupRoles.h"
#include "app/blotter/logic/testing/FakeBlotterOrderChanges.h"
#include "app/blotter/logic/testing/FakeBlotterOrderFacts.h"
#include "app/blotter/logic/testing/FakeBlotterStrategyRoles.h"
#include "app/blotter/logic/testing/FakeBlotterTraderAnswers.h"
#include "app/blotter/logic/testing/FakeBlotterWindowRoles.h"

namespace qel {

// BlotterFakeRecord has to stay a virtual base in the fakes listed here: with a plain base there
// would be several logs, and naming calls or answerYes on this object would be ambiguous.
class FakeBlotterLogicHost : public FakeBlotterOrderChanges,
                             public FakeBlotterOrderFacts,
                             public FakeBlotterTraderAnswers,
                             public FakeBlotterGroupRows,
                             public FakeBlotterCancels,
                             public FakeBlotterSpreads,
                             public FakeBlotterAllocationDesk,
                             public FakeBlotterAccountChanges,
                             public FakeBlotterStreetFills,
                             public FakeBlotterStrategies,
                             public FakeBlotterChildMarkets,
                             public FakeBlotterStrategyAdjusts,
                             public FakeBlotterRowWindows,
                             public FakeBlotterOptionalWindows,
                             public BlotterLogicHost {
public:
  BlotterLogicRoles Roles() { return RolesOf(*this); }
};

} // namespace qel
